// More menu forms entered by Enter alone under a real X server (tests/scripts/teclado_x.sh):
// the fiscal registers of one row (transmitter, accountant), the employee's alteration, the
// compositions and the production by composition, and the received fiscal documents.  Each is entered three times in one run of the program
// by Enter alone from its first field, and the stored rows are read back after every entry,
// so that a register of one row shows what each entry wrote, not only the last.  The values
// are those the whole-program paths enter by mouse (tests/programa), which store the same rows.

#include "teclado_x/teclado_x_comum.h"

#include "core/modulos/tfmodule.h"
#include "support/cadastros_teste.h"

namespace vx::teste {
namespace {

// A form entered by Enter three times, with the rows the query must give after each entry.
struct FormACadaEntrada {
    const char *item;
    const char *botao;
    QStringList preparo;
    QList<QList<QPair<QString, QString>>> entradas;
    QString consulta;
    QList<QStringList> gravadoApos;   // one list of rows per entry
};

class TecladoXEnterACadaEntrada : public TecladoX, public ::testing::WithParamInterface<FormACadaEntrada> {};

TEST_P(TecladoXEnterACadaEntrada, TresEntradasPorEnterCadaUmaGravada)
{
    const FormACadaEntrada &f = GetParam();
    ASSERT_EQ(f.entradas.size(), f.gravadoApos.size());
    entraPorEnter(f.item, f.botao, f.preparo, f.entradas, [&](int i) {
        const QStringList linhas = NaGui([&] { return LinhasDe(banco_.conexao(), f.consulta); });
        EXPECT_EQ(linhas.join(QLatin1Char('\n')).toStdString(), f.gravadoApos.at(i).join(QLatin1Char('\n')).toStdString())
            << "after entry " << (i + 1) << ": " << f.consulta.toStdString();
    });
}

using Valores = QList<QPair<QString, QString>>;

// The transmitter: its identifier kind (the group's checked button; Right picks the next
// kind), the identifier, name, contact, street, city from the list its first letter opens,
// and the postal code.
Valores Transmissor(const char *tipo, const char *ident, const char *razao, const char *contato, const char *ender,
                    const char *cidade, const char *cep)
{
    Valores r{{QStringLiteral("MEdIdent"), QLatin1String(ident)},   {QStringLiteral("EdRazaoSoc"), QLatin1String(razao)},
              {QStringLiteral("EdContato"), QLatin1String(contato)}, {QStringLiteral("EdEnder"), QLatin1String(ender)},
              {QStringLiteral("EdCidade"), QLatin1String(cidade)},   {QStringLiteral("MEdCEP"), QLatin1String(cep)}};
    if (*tipo)
        r.prepend({QStringLiteral("RGrpIdent0"), QLatin1String(tipo)});
    return r;
}

Valores Contabilista(const char *ident, const char *loja, const char *razao, const char *crc, const char *ender,
                     const char *cidade, const char *cep)
{
    return {{QStringLiteral("MEdCPF_CNPJ"), QLatin1String(ident)}, {QStringLiteral("EdCodEmp"), QLatin1String(loja)},
            {QStringLiteral("EdRazaoSoc"), QLatin1String(razao)},  {QStringLiteral("EdCRC"), QLatin1String(crc)},
            {QStringLiteral("EdEnder"), QLatin1String(ender)},     {QStringLiteral("EdCidade"), QLatin1String(cidade)},
            {QStringLiteral("MEdCEP"), QLatin1String(cep)}};
}

// An employee brought by his code, his street, first commission and hours changed.
Valores AlteraFuncionario(const char *codigo, const char *ender, const char *comiss, const char *horas)
{
    return {{QStringLiteral("EdCodigo"), QLatin1String(codigo)},
            {QStringLiteral("EdEnder"), QLatin1String(ender)},
            {QStringLiteral("EdComiss1"), QLatin1String(comiss)},
            {QStringLiteral("EdHsMes"), QLatin1String(horas)}};
}

QString FuncionarioCompleto(int codigo, const char *nome)
{
    return QStringLiteral("insert into FUNCION (CODIGO, NOME, CARGO, COMISS1, ENDER, ESTCIVIL, BASE, HSMES, SALARIO, COMISS2, "
                          "SINDIC, INSS, VRINSS, PERIC, INSALUB, QTFILHO, DEPEND, FLAG) values (%1, '%2', 'Vendedor(a)', 5, "
                          "'RUA A 1', 'Solteiro(a)', 'Semanal', 44, 1000, 0, 'Sim', 'Sim', 0, 'Não', '0,0', 0, 0, 1)")
        .arg(codigo)
        .arg(QLatin1String(nome));
}

const QString funcionarioUmCompleto = QStringLiteral(
    "update FUNCION set ENDER = 'RUA A 1', ESTCIVIL = 'Solteiro(a)', BASE = 'Semanal', HSMES = 44, SALARIO = 1000, "
    "COMISS2 = 0, SINDIC = 'Sim', INSS = 'Sim', VRINSS = 0, PERIC = 'Não', INSALUB = '0,0', QTFILHO = 0, DEPEND = 0 "
    "where CODIGO = 1");

INSTANTIATE_TEST_SUITE_P(
    RegistrosFiscais, TecladoXEnterACadaEntrada,
    ::testing::Values(
        // The first entry as by mouse (path Transmissor); the second changes the name and the
        // city; the third the identifier's kind to CNPJ, which clears the identifier typed.
        FormACadaEntrada{"MenuOutrosTransm", "BtnGravar", {},
                         {Transmissor("", "061234567", "escritorio alfa", "maria", "rua c", "sobral\n\n\n", "62010000"),
                          Transmissor("", "067654321", "escritorio beta", "jose", "rua d", "{BackSpace}crato\n\n\n", "63100000"),
                          Transmissor("{Right}", "11222333000181", "escritorio gama", "ana", "rua e", "{BackSpace}fortaleza\n\n\n",
                                      "60010000")},
                         QStringLiteral("select TIPO, IDENTIFIC, RAZAOSOC, CONTATO, ENDER, CIDADE, UF, CEP, FLAG from TRANSMISSOR "
                                        "where FLAG <> 3"),
                         {{QStringLiteral("0|06.123.456-7|ESCRITORIO ALFA|MARIA|RUA C|SOBRAL|CE|62.010-000|1")},
                          {QStringLiteral("0|06.765.432-1|ESCRITORIO BETA|JOSE|RUA D|CRATO|CE|63.100-000|2")},
                          {QStringLiteral("1|11.222.333/0001-81|ESCRITORIO GAMA|ANA|RUA E|FORTALEZA|CE|60.010-000|2")}}},
        FormACadaEntrada{"MenuOutrosCont", "BtnGravar", {},
                         {Contabilista("11222333000181", "1", "contabil ltda", "ce123", "rua d 4", "sobral\n\n\n", "62010000"),
                          Contabilista("11444777000161", "12", "contas sa", "ce456", "rua e 5", "{BackSpace}crato\n\n\n", "63100000"),
                          Contabilista("11222333000181", "3", "contabil ltda", "ce789", "rua f 6", "{BackSpace}fortaleza\n\n\n",
                                       "60010000")},
                         QStringLiteral("select TIPO, IDENTIFIC, LOJA, RAZAOSOC, CRC, ENDER, CIDADE, UF, CEP from CONTABILISTA "
                                        "where FLAG <> 3"),
                         {{QStringLiteral("0|11.222.333/0001-81|01|CONTABIL LTDA|CE123|RUA D 4|SOBRAL|CE|62.010-000")},
                          {QStringLiteral("0|11.444.777/0001-61|12|CONTAS SA|CE456|RUA E 5|CRATO|CE|63.100-000")},
                          {QStringLiteral("0|11.222.333/0001-81|03|CONTABIL LTDA|CE789|RUA F 6|FORTALEZA|CE|60.010-000")}}},
        // The first as by mouse (path FuncionarioAlteracao), then two more employees.
        FormACadaEntrada{"MenuPAFuncionAlt", "BtnGravar",
                         CadastrosComuns() + QStringList{funcionarioUmCompleto, FuncionarioCompleto(2, "COSTUREIRA DOIS"),
                                                         FuncionarioCompleto(3, "CORTADOR TRES")},
                         {AlteraFuncionario("1", "rua b 2", "6", "40"), AlteraFuncionario("2", "rua c 3", "7,5", "36"),
                          AlteraFuncionario("3", "rua d 4", "0", "44")},
                         QStringLiteral("select CODIGO, NOME, ENDER, CARGO, cast(SALARIO * 100 as integer), cast(COMISS1 * 100 as integer), BASE, HSMES, "
                                        "SINDIC, INSS, PERIC "
                                        "from FUNCION order by CODIGO"),
                         {{QStringLiteral("1|VENDEDOR UM|RUA B 2|Vendedor(a)|100000|600|Semanal|40|Sim|Sim|Não"),
                           QStringLiteral("2|COSTUREIRA DOIS|RUA A 1|Vendedor(a)|100000|500|Semanal|44|Sim|Sim|Não"),
                           QStringLiteral("3|CORTADOR TRES|RUA A 1|Vendedor(a)|100000|500|Semanal|44|Sim|Sim|Não")},
                          {QStringLiteral("1|VENDEDOR UM|RUA B 2|Vendedor(a)|100000|600|Semanal|40|Sim|Sim|Não"),
                           QStringLiteral("2|COSTUREIRA DOIS|RUA C 3|Vendedor(a)|100000|750|Semanal|36|Sim|Sim|Não"),
                           QStringLiteral("3|CORTADOR TRES|RUA A 1|Vendedor(a)|100000|500|Semanal|44|Sim|Sim|Não")},
                          {QStringLiteral("1|VENDEDOR UM|RUA B 2|Vendedor(a)|100000|600|Semanal|40|Sim|Sim|Não"),
                           QStringLiteral("2|COSTUREIRA DOIS|RUA C 3|Vendedor(a)|100000|750|Semanal|36|Sim|Sim|Não"),
                           QStringLiteral("3|CORTADOR TRES|RUA D 4|Vendedor(a)|100000|0|Semanal|44|Sim|Sim|Não")}}}),
    [](const ::testing::TestParamInfo<FormACadaEntrada> &i) { return std::string(i.param.item).substr(4); });

// Without grid; finished products P1 (colour 001, type 1, 10 pairs) and P2 (colour 002); raw
// materials M1 (leather at 12,00) and M2 (sole at 3,00), 100 of each, in colour 01 and type 1.
const QStringList estoqueDaComposicao = CadastrosComuns() + QStringList{
    QStringLiteral("update CONTROLE set GRADE = 'Não'"),
    QStringLiteral("insert into PAESTOQUE (CODPROD, PROD, CODCOR, CODTIPO, QT1, UNID, VRCUSTO, VRVENDA, COMISS, ESTMIN, "
                   "ESTMAX, GRADE, FLAG) values ('P1', 'SAPATO SOCIAL', '001', '1', 10, 'PR', 30, 50, 0, 0, 100, 'Não', 1)"),
    QStringLiteral("insert into PAESTOQUE (CODPROD, PROD, CODCOR, CODTIPO, QT1, UNID, VRCUSTO, VRVENDA, COMISS, ESTMIN, "
                   "ESTMAX, GRADE, FLAG) values ('P2', 'BOTA', '002', '1', 0, 'PR', 0, 80, 0, 0, 100, 'Não', 1)"),
    QStringLiteral("insert into MPCOR (CODIGO, TIPO, FLAG) values (1, 'MARROM', 1)"),
    QStringLiteral("insert into MPTIPO (CODIGO, TIPO, FLAG) values (1, 'VAQUETA', 1)"),
    QStringLiteral("insert into MPESTOQUE (CODPROD, PROD, CODCOR, CODTIPO, QT1, UNID, VRCOMPRA, ESTMIN, ESTMAX, GRADE, FLAG) "
                   "values ('M1', 'COURO', 1, 1, 100, 'M2', 12, 0, 0, 'Não', 1)"),
    QStringLiteral("insert into MPESTOQUE (CODPROD, PROD, CODCOR, CODTIPO, QT1, UNID, VRCOMPRA, ESTMIN, ESTMAX, GRADE, FLAG) "
                   "values ('M2', 'SOLA', 1, 1, 100, 'PR', 3, 0, 0, 'Não', 1)")};

// P1's composition for 10 pairs: energy 5,00, labour 20,00, two of M1 at 12,00 (4,90 a pair).
const QStringList composicaoDeP1 = estoqueDaComposicao + QStringList{
    QStringLiteral("insert into PACOMPOS (CODPROD, PROD, CODCOR, CODTIPO, QUANT, VRELET, VRMAOOBRA, VROUTROS, VRUNIT, FLAG) "
                   "values ('P1', 'SAPATO SOCIAL', '001', '1', 10, 5, 20, 0, 4.9, 1)"),
    QStringLiteral("insert into PACOMPOSITEM (CODPACOMPOS, CODPROD, PROD, CODCOR, CODTIPO, QUANT, VRUNIT, FLAG) "
                   "select CODIGO, 'M1', 'COURO', '01', '1', 2, 12, 1 from PACOMPOS")};

// A composition: the product, its quantity and costs, one raw material added by Enter on
// "Acrescentar", then Enter on to "Gravar".
Valores Composicao(const char *produto, const char *quant, const char *energia, const char *maoDeObra, const char *materia,
                   const char *quantMateria)
{
    Valores r{{QStringLiteral("EdCodProdPA"), QLatin1String(produto)}, {QStringLiteral("IEdQtPA"), QLatin1String(quant)}};
    if (*energia)
        r.append({QStringLiteral("REdVrElet"), QLatin1String(energia)});
    r.append({{QStringLiteral("REdVrMaoObra"), QLatin1String(maoDeObra)},
              {QStringLiteral("EdCodProdMP"), QLatin1String(materia)},
              {QStringLiteral("IEdQtMP"), QLatin1String(quantMateria)},
              {QStringLiteral("BtnAcresc"), QString()}});
    return r;
}

// Each composition with its items, the unit cost and the product's cost, in cents.
const QString composicoesGravadas = QStringLiteral(
    "select c.CODPROD, c.CODCOR, cast(c.QUANT as integer), cast(c.VRELET * 100 as integer), cast(c.VRMAOOBRA * 100 as integer), "
    "cast(c.VRUNIT * 100 as integer), cast(e.VRCUSTO * 100 as integer), i.CODPROD, cast(i.QUANT * 100 as integer), "
    "cast(i.VRUNIT * 100 as integer) from PACOMPOS c join PAESTOQUE e on (e.CODPROD = c.CODPROD and e.CODCOR = c.CODCOR and "
    "e.CODTIPO = c.CODTIPO) left join PACOMPOSITEM i on (i.CODPACOMPOS = c.CODIGO and i.FLAG <> 3) where c.FLAG <> 3 "
    "order by c.CODPROD, i.CODPROD");

// The production of P1 by its composition, and what it moved: the day's production, the
// stock of P1 and of its leather (two for ten pairs).
const QString producaoGravada = QStringLiteral(
    "select p.CODPROD, p.CODCOR, p.DTLANC, cast(p.QUANT as integer), cast(e.QT1 as integer), cast(e.QT2 as integer), "
    "cast(m.QT1 * 100 as integer) from PACOMPOSENT p join PAESTOQUE e on e.CODPROD = p.CODPROD join MPESTOQUE m on "
    "m.CODPROD = 'M1' where p.FLAG <> 3");

Valores Producao(const char *quant)
{
    return {{QStringLiteral("EdCodProd"), QStringLiteral("p1")}, {QStringLiteral("IEdQt"), QLatin1String(quant)}};
}

Valores ProducaoPorTamanho(const char *qt1, const char *qt2)
{
    return {{QStringLiteral("EdCodProd"), QStringLiteral("p1")}, {QStringLiteral("EdQt1"), QLatin1String(qt1)},
            {QStringLiteral("EdQt2"), QLatin1String(qt2)}};
}

// The production entered by one quantity from the menu item of either grid setting.
FormACadaEntrada ProducaoSemGrade(const char *item, const QString &grade)
{
    return FormACadaEntrada{item, "BtnGravar",
                            composicaoDeP1 + QStringList{QStringLiteral("update CONTROLE set GRADE = '%1'").arg(grade)},
                            {Producao("5"), Producao("3"), Producao("2")},
                            producaoGravada,
                            {{QStringLiteral("P1|001|2024-05-17|5|15|<null>|9900")},
                             {QStringLiteral("P1|001|2024-05-17|8|18|<null>|9840")},
                             {QStringLiteral("P1|001|2024-05-17|10|20|<null>|9800")}}};
}

// The same by size, the product kept by size (the leather still taken as one quantity).
FormACadaEntrada ProducaoComGrade(const char *item, const QString &grade)
{
    return FormACadaEntrada{item, "BtnGravar",
                            composicaoDeP1 + QStringList{QStringLiteral("update CONTROLE set GRADE = '%1'").arg(grade),
                                                         QStringLiteral("update PAESTOQUE set GRADE = 'Sim', QT2 = 0")},
                            {ProducaoPorTamanho("3", "2"), ProducaoPorTamanho("1", ""), ProducaoPorTamanho("", "4")},
                            producaoGravada,
                            {{QStringLiteral("P1|001|2024-05-17|5|13|2|9900")},
                             {QStringLiteral("P1|001|2024-05-17|6|14|2|9880")},
                             {QStringLiteral("P1|001|2024-05-17|10|14|6|9800")}}};
}

INSTANTIATE_TEST_SUITE_P(
    Composicoes, TecladoXEnterACadaEntrada,
    ::testing::Values(
        // A new composition as by mouse (path ComposicaoNova, one raw material), the same
        // changed (path ComposicaoAlterada), and one for another product.
        FormACadaEntrada{"MenuPAEstComposCompos", "BtnGravar", estoqueDaComposicao,
                         {Composicao("p1", "10", "5", "20", "m1", "2"), Composicao("p1", "20", "", "30", "m2", "1"),
                          Composicao("p2", "5", "1", "4", "m1", "1")},
                         composicoesGravadas,
                         {{QStringLiteral("P1|001|10|500|2000|490|490|M1|200|1200")},
                          {QStringLiteral("P1|001|20|500|3000|310|310|M1|200|1200"),
                           QStringLiteral("P1|001|20|500|3000|310|310|M2|100|300")},
                          {QStringLiteral("P1|001|20|500|3000|310|310|M1|200|1200"),
                           QStringLiteral("P1|001|20|500|3000|310|310|M2|100|300"),
                           QStringLiteral("P2|002|5|100|400|340|340|M1|100|1200")}}},
        ProducaoSemGrade("MenuPAEstComposEnt", QStringLiteral("Não")),
        ProducaoSemGrade("MenuPAEstComposEntSNSG", QStringLiteral("Two")),
        ProducaoComGrade("MenuPAEstComposEntSNCG", QStringLiteral("Two"))),
    [](const ::testing::TestParamInfo<FormACadaEntrada> &i) { return std::string(i.param.item).substr(4); });

// Raw material M1 bought from supplier 1, who has the address and taxpayer number a
// document requires; the miscellaneous material LIXA likewise; the purchase's CFOP in use.
const QStringList compraDeMateriais = CadastrosComuns() + QStringList{
    QStringLiteral("update CONTROLE set GRADE = 'Não'"),
    QStringLiteral("insert into MPCOR (CODIGO, TIPO, FLAG) values (1, 'MARROM', 1)"),
    QStringLiteral("insert into MPTIPO (CODIGO, TIPO, FLAG) values (1, 'VAQUETA', 1)"),
    QStringLiteral("insert into MPESTOQUE (CODPROD, PROD, CODCOR, CODTIPO, QT1, UNID, VRCOMPRA, ESTMIN, ESTMAX, GRADE, FLAG) "
                   "values ('M1', 'COURO', 1, 1, 100, 'M2', 12, 0, 0, 'Não', 1)"),
    QStringLiteral("insert into MDESTOQUE (CODPROD, PROD, CODFORNEC, UNID, VRCOMPRA, FLAG) values ('LIXA', 'LIXA 120', 1, "
                   "'UN', 2, 1)"),
    QStringLiteral("update FORNEC set ENDER = 'AV. DO COURO, 200', BAIRRO = 'CENTRO', CGF = '06.123.456-7', "
                   "FAX = '(85) 3222-0000' where CODIGO = 1"),
    QStringLiteral("update CFOP set UTIL = 'Sim', ALIQPJ = 17, ALIQPF = 17 where CODIGO = '1.101'")};

// A received document by Enter: its key (number, the supplier by CNPJ), the decimals, the
// CFOP of the first data and the model, one item, one instalment, the carrier and a remark,
// the pages one after the other by Enter on "&Próximo".
Valores DocumentoRecebido(const char *numero, const char *produto, const char *quant, const char *preco, const char *total,
                          const char *obs)
{
    return {{QStringLiteral("EdCodigo"), QLatin1String(numero)},
            {QStringLiteral("MEdCNPJ_CPF"), QStringLiteral("11444777000161")},
            {QStringLiteral("CBoxModelo"), QStringLiteral("01")},
            {QStringLiteral("SpEdQtDec"), QStringLiteral("{ctrl+a}2")},
            {QStringLiteral("BtnProx"), QString()},
            {QStringLiteral("MEdCFOPDF"), QStringLiteral("1101")},
            {QStringLiteral("EdCodProd"), QLatin1String(produto)},
            {QStringLiteral("REdQuant"), QLatin1String(quant)},
            {QStringLiteral("REdVrBruto"), QLatin1String(preco)},
            {QStringLiteral("REdVrLiq"), QLatin1String(preco)},
            {QStringLiteral("BtnPAcresc"), QString()},
            {QStringLiteral("(Lançar outro item"), QStringLiteral("{alt+n}")},
            {QStringLiteral("REdValorPag"), QLatin1String(total)},
            {QStringLiteral("BtnDAcresc"), QString()},
            {QStringLiteral("(Lançar outra duplicata"), QStringLiteral("{alt+n}")},
            {QStringLiteral("EdTransp"), QStringLiteral("PROPRIO")},
            {QStringLiteral("MmObs"), QLatin1String(obs)}};
}

INSTANTIATE_TEST_SUITE_P(
    DocumentosRecebidos, TecladoXEnterACadaEntrada,
    ::testing::Values(
        // The first as by mouse (path DocFiscalRecebidoGravado, without the weights).
        FormACadaEntrada{"MenuMPPedDFRec", "BtnGravar", compraDeMateriais,
                         {DocumentoRecebido("123", "M1", "10", "12", "120", "LOTE 9\n"),
                          DocumentoRecebido("124", "M1", "5", "11", "55", ""),
                          DocumentoRecebido("125", "M1", "1", "12,5", "12,5", "DEVOLVER{shift+Return}CAIXAS\n")},
                         QStringLiteral("select d.CODIGO, d.CNPJ_CPF, d.MODELO, d.CFOP, d.CODFORNEC, cast(d.VALOR * 100 as integer), "
                                        "d.TRANSP, d.OBS1, d.QTDEC, i.CODPROD, cast(i.QUANT as integer), "
                                        "cast(i.VRLIQ * 100 as integer), p.CODIGO, cast(p.VALOR * 100 as integer) from MPDF d "
                                        "join MPDFITEM i on i.CODDF = d.CODIGO left join PAG p on p.CODVINC = d.CODIGO "
                                        "order by d.CODIGO"),
                         {{QStringLiteral("0000000123|11.444.777/0001-61|01|1.101|1|12000|PROPRIO|LOTE 9|2|M1|10|1200|0000000123/|12000")},
                          {QStringLiteral("0000000123|11.444.777/0001-61|01|1.101|1|12000|PROPRIO|LOTE 9|2|M1|10|1200|0000000123/|12000"),
                           QStringLiteral("0000000124|11.444.777/0001-61|01|1.101|1|5500|PROPRIO||2|M1|5|1100|0000000124/|5500")},
                          {QStringLiteral("0000000123|11.444.777/0001-61|01|1.101|1|12000|PROPRIO|LOTE 9|2|M1|10|1200|0000000123/|12000"),
                           QStringLiteral("0000000124|11.444.777/0001-61|01|1.101|1|5500|PROPRIO||2|M1|5|1100|0000000124/|5500"),
                           QStringLiteral("0000000125|11.444.777/0001-61|01|1.101|1|1250|PROPRIO|DEVOLVER\nCAIXAS|2|M1|1|1250|"
                                          "0000000125/|1250")}}},
        // The first as by mouse (path DocFiscalRecebidoMDGravado).
        FormACadaEntrada{"MenuMDEstMDDFR", "BtnGravar", compraDeMateriais,
                         {DocumentoRecebido("77", "LIXA", "10", "2", "20", "MATERIAL DE LIMPEZA\n"),
                          DocumentoRecebido("78", "LIXA", "4", "2,5", "10", ""),
                          DocumentoRecebido("79", "LIXA", "1", "3", "3", "URGENTE\n")},
                         QStringLiteral("select d.CODIGO, d.CNPJ_CPF, d.MODELO, d.CFOP, d.CODFORNEC, d.FAX, "
                                        "cast(d.VALOR * 100 as integer), d.TRANSP, d.OBS1, d.QTDEC, i.CODPROD, "
                                        "cast(i.QUANT as integer), cast(i.VRLIQ * 100 as integer), p.CODIGO, "
                                        "cast(p.VALOR * 100 as integer) from MDDF d join MDDFITEM i on i.CODDF = d.CODIGO "
                                        "left join PAG p on p.CODVINC = d.CODIGO order by d.CODIGO"),
                         {{QStringLiteral("0000000077|11.444.777/0001-61|01|1.101|1|(85) 3222-0000|2000|PROPRIO|"
                                          "MATERIAL DE LIMPEZA|2|LIXA|10|200|0000000077/|2000")},
                          {QStringLiteral("0000000077|11.444.777/0001-61|01|1.101|1|(85) 3222-0000|2000|PROPRIO|"
                                          "MATERIAL DE LIMPEZA|2|LIXA|10|200|0000000077/|2000"),
                           QStringLiteral("0000000078|11.444.777/0001-61|01|1.101|1|(85) 3222-0000|1000|PROPRIO||2|LIXA|4|250|"
                                          "0000000078/|1000")},
                          {QStringLiteral("0000000077|11.444.777/0001-61|01|1.101|1|(85) 3222-0000|2000|PROPRIO|"
                                          "MATERIAL DE LIMPEZA|2|LIXA|10|200|0000000077/|2000"),
                           QStringLiteral("0000000078|11.444.777/0001-61|01|1.101|1|(85) 3222-0000|1000|PROPRIO||2|LIXA|4|250|"
                                          "0000000078/|1000"),
                           QStringLiteral("0000000079|11.444.777/0001-61|01|1.101|1|(85) 3222-0000|300|PROPRIO|URGENTE|2|LIXA|1|"
                                          "300|0000000079/|300")}}}),
    [](const ::testing::TestParamInfo<FormACadaEntrada> &i) { return std::string(i.param.item).substr(4); });

} // namespace
} // namespace vx::teste
