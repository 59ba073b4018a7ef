/*
 * Builds DIEF.TXT line by line: the Reg functions turn database rows into record text, and
 * GeracaoDief reads the period and writes the records in the file's order. Gera drives it through
 * company and accountant, documents (after their products, when items are asked for), consumption
 * bills, the month's other debits and credits when the request closes the month, cancelled
 * documents and the FIM line. The cancelled lines are gathered while the issued documents are
 * read, so they can be written only after that pass.
 */
#include "fiscal_files/dief_regras.h"

#include "core/controle.h"
#include "core/db/campo.h"
#include "core/db/tabela_memoria.h"
#include "core/modulos/modulos.h"
#include "core/modulos/tfmodulesif.h"
#include "core/usecundaria.h"
#include "fiscal_files/geracao_fixa.h"
#include "fiscal_files/saldo_icms.h"
#include "fiscal_files/tabelas_fiscais.h"
#include "fiscal_files/leitura_periodo.h"
#include "fiscal_files/registro_fixo.h"
#include "core/troca_arquivos.h"
#include "purchasing/contas_consumo_regras.h"

#include <QDir>

#include <optional>

namespace vx::dief {

using namespace fixo;


QString Regime(const QString &regime)
{
    return Digitos(regime, 2);
}

bool RegimeSimplificado(const QString &regime)
{
    const QString r = Regime(regime);
    return r == QLatin1String("07") || r == QLatin1String("08");
}

QString RegEMP(const Reg &e, const Configuracao &cfg, const QDate &ini, const QDate &fim, const QString &finalidade,
               const QString &motivo, const Reg &t)
{
    // The identification is led by one more than TIPO: TIPO 0 with 123 gives 1123. A blank TIPO
    // counts as 0, which is what toInt gives for it.
    const QString transmissor =
        QString::number(TextoDe(t, "TIPO").trimmed().toInt() + 1) + RemoveMascara(TextoDe(t, "IDENTIFIC"));
    return QStringLiteral("EMP") + Texto(RemoveMascara(TextoDe(e, "CGF")), 9) + Texto(RemoveAcento(TextoDe(e, "RAZAOSOC")), 60) +
           Regime(cfg.regime) + Data(ini) + Data(fim) + QStringLiteral("1") + Texto(finalidade.left(2), 2) +
           Texto(motivo.left(2), 2) + Texto(RemoveAcento(RemoveMascara(cfg.ipi)), 1) + Texto(RemoveAcento(cfg.subst), 1) +
           Texto(RemoveAcento(cfg.fdi), 1) + Dinheiro(cfg.fdiPerc, 5) + Data(cfg.fdiVenc) + Texto(transmissor, 20) +
           Texto(RemoveAcento(TextoDe(e, "EMAIL")), 50) + QStringLiteral("400");
}

QString RegCTD(const Reg &c, const QString &codMunic)
{
    // TIPO moves by two here, not by one as for the transmitter in RegEMP: 0 gives 2. left(1)
    // holds the field to one character, so the name after it stays in place.
    return QStringLiteral("CTD") + Texto(RemoveMascara(TextoDe(c, "IDENTIFIC")), 14) +
           QString::number(TextoDe(c, "TIPO").trimmed().toInt() + 2).left(1) + Texto(RemoveAcento(TextoDe(c, "RAZAOSOC")), 40) +
           Texto(RemoveAcento(RemoveMascara(TextoDe(c, "CRC"))), 15) + Texto(RemoveAcento(TextoDe(c, "ENDER")), 40) +
           Texto(TextoDe(c, "NUMERO"), 5) + Texto(RemoveAcento(TextoDe(c, "COMP")), 20) + Texto(RemoveAcento(TextoDe(c, "BAIRRO")), 15) +
           Digitos(RemoveMascara(TextoDe(c, "CEP")), 8) + Digitos(codMunic, 5) + Texto(TextoDe(c, "UF"), 2) +
           Texto(RemoveAcento(TextoDe(c, "EMAIL")), 50) + TextoAntes(RemoveMascara(TextoDe(c, "FONE")), 12) +
           TextoAntes(RemoveMascara(TextoDe(c, "FAX")), 12);
}

QString RegPRD(const QString &codProd, const QString &prod, const QString &unid)
{
    // The widths add up to the 116 given to the line: 3 + 30 + 60 + 2 + 1 + 20.
    Linha l(116);
    l.literal(QLatin1String("PRD")).textoSemAcento(codProd, 30).textoSemAcento(prod, 60).textoSemAcento(unid, 2);
    l.literal(QLatin1String("1")).brancos(20);
    return l.fim();
}

// Without a SOCD row there are no records at all, the carried credit (OCR12) included. Regimes 07
// and 08 get no OCR or ODB lines, only DED03. A zero amount writes no line, so the list can also
// be empty for a row that exists.
QStringList RegsOutros(const Reg &s, Fixo creditoAnterior, const QString &regime)
{
    QStringList l;
    if (s.isEmpty())
        return l;
    if (!RegimeSimplificado(regime)) {
        const std::pair<const char *, Fixo> ocr[] = {
            {"OCR01", ValorDe(s, "CPRESUMIDO")}, {"OCR02", ValorDe(s, "CICMSANT")},    {"OCR03", ValorDe(s, "CDIFALIQ")},
            {"OCR04", ValorDe(s, "CTRANSFERIDO")}, {"OCR06", ValorDe(s, "CRESTIND")}, {"OCR08", ValorDe(s, "CICMSIMPDIF")},
            {"OCR12", creditoAnterior},      {"OCR91", ValorDe(s, "COUTROS")},     {"OCR92", ValorDe(s, "EDOUTROS")},
        };
        for (const auto &[codigo, valor] : ocr)
            if (!valor.ehZero())
                l << QLatin1String(codigo) + Dinheiro(valor) + Brancos(100);
        // These two share the record ODB99, so they stay out of the list below: 10.00 and 5.50
        // give one line of 15.50.
        const Fixo ecMerc = ValorDe(s, "ECMERCDET"), ecOutros = ValorDe(s, "ECOUTROS");
        const std::pair<const char *, Fixo> odb[] = {
            {"ODB02", ValorDe(s, "DDIFALIQ")},     {"ODB03", ValorDe(s, "DTRANFCRED")}, {"ODB06", ValorDe(s, "ECSAIDANTRIB")},
            {"ODB07", ValorDe(s, "ECBENSATIVO")}, {"ODB98", ValorDe(s, "DOUTROS")},
        };
        for (const auto &[codigo, valor] : odb)
            if (!valor.ehZero())
                l << QLatin1String(codigo) + Dinheiro(valor);
        if (!ecMerc.ehZero() || !ecOutros.ehZero())
            l << QStringLiteral("ODB99") + Dinheiro(ecMerc + ecOutros);
    }
    const Fixo incentivo = ValorDe(s, "CINCETFISCAL");
    if (!incentivo.ehZero())
        l << QStringLiteral("DED03") + Dinheiro(incentivo);
    return l;
}

// A numeric model loses its leading zeros: "06" gives 6, the form RegCFC has in its literal. Text
// that is no number, or a negative one, is kept as it stands.
QString Modelo(const QString &modelo)
{
    bool ok = false;
    const int n = modelo.trimmed().toInt(&ok);
    return Texto(ok && n >= 0 ? QString::number(n) : modelo, 2);
}

namespace {

// The columns of an issued document's AIDF row its records read, by their number (once per
// document).
namespace ca {
// Each name is the position of its column in the list below: AIDFNUM is 1, the second there. The
// two lists must change together, or a field reads its neighbour's column; the other column enums
// work the same way.
enum : int { AIDFANO, AIDFNUM, FORMULARIO, AIDFSERIE, AIDFSUBSE };
}

const Colunas &colunasAidf()
{
    thread_local const Colunas c{"AIDFANO", "AIDFNUM", "FORMULARIO", "AIDFSERIE", "AIDFSUBSE"};
    return c;
}

// The same for the columns of a document's header its records read (DOC, PAR and the
// choice of the records written).
namespace ch {
enum : int { OPERACAO, MODELO, CODIGO, CFOP, CFOP1, DTEMISSAO, DTENT, DTSAIDA, CONDFORNEC, CONDCLIENTE, CNPJ_CPF, CGF,
             FORNEC, CLIENTE, UF, ITEM, REFMOTIVO, CODICMS };
}

const Colunas &colunasCabecalho()
{
    thread_local const Colunas c{"OPERACAO",   "MODELO",      "CODIGO",   "CFOP",   "CFOP1",  "DTEMISSAO",
                                 "DTENT",      "DTSAIDA",     "CONDFORNEC", "CONDCLIENTE", "CNPJ_CPF", "CGF",
                                 "FORNEC",     "CLIENTE",     "UF",       "ITEM",   "REFMOTIVO", "CODICMS"};
    return c;
}

// Eleven zeros stand for a document without an AIDF row. Otherwise the number is brought to five
// digits before the year goes in front, so its length does not move the year.
QString numeroAidfDief(const Reg &aidf)
{
    if (aidf.isEmpty())
        return Zeros(11);
    const Colunas &a = colunasAidf();
    return Digitos(a.texto(aidf, ca::AIDFANO).trimmed() + Digitos(a.texto(aidf, ca::AIDFNUM), 5), 11);
}

QString semPontoD(const QString &s)
{
    return RemoveCaracter(s, QStringLiteral("."));
}

} // namespace

namespace {

// The columns of an item the item record reads, by their number.
namespace ci {
enum : int { ATIPOICMS, VRBRUTO, VRLIQ, CST, CODPROD, QUANT, NBASEICMS, NVRICMS, ABASEICMS, AVRICMS, CODICMS, BASEIPI,
             IVRIPI, OVRIPI, NVRIPI, CODIPI };
}

const Colunas &colunasItem()
{
    thread_local const Colunas c{"ATIPOICMS", "VRBRUTO", "VRLIQ", "CST", "CODPROD", "QUANT", "NBASEICMS", "NVRICMS",
                                 "ABASEICMS", "AVRICMS", "CODICMS", "BASEIPI", "IVRIPI", "OVRIPI", "NVRIPI", "CODIPI"};
    return c;
}

// The same for the sums (a list of its own: the sums also read documents' headers).
namespace cs {
enum : int { ATIPOICMS, ABASEICMS, AVRICMS, CODICMS, QUANT, VRLIQ };
}

const Colunas &colunasSoma()
{
    thread_local const Colunas c{"ATIPOICMS", "ABASEICMS", "AVRICMS", "CODICMS", "QUANT", "VRLIQ"};
    return c;
}

} // namespace

// ATIPOICMS decides where AVRICMS goes: 03 adds it, with its base, to the ST sums, 07 to the
// retained amount, other values nowhere. The exempt sum is tested apart, on CODICMS, so one row
// can add to both.
void SomaItem(Totais &t, const Reg &item)
{
    const Colunas &c = colunasSoma();
    QString guardaTipo, guardaCodigo;
    const QStringView tipo = QStringView(c.textoEm(item, cs::ATIPOICMS, guardaTipo)).trimmed();
    if (tipo == QLatin1String("03")) {
        t.stBase += c.fixo(item, cs::ABASEICMS);
        t.stValor += c.fixo(item, cs::AVRICMS);
    } else if (tipo == QLatin1String("07")) {
        t.retido += c.fixo(item, cs::AVRICMS);
    }
    // The product is added unrounded and RegTOT rounds the sum once: three items of 1 x 0.333 make
    // 0.999, written as 1.00, where rounding each would make 0.99.
    if (QStringView(c.textoEm(item, cs::CODICMS, guardaCodigo)).trimmed() == QLatin1String("02"))
        t.isento += c.fixo(item, cs::QUANT) * c.fixo(item, cs::VRLIQ);
}

// Both kinds fill the same columns: a received document has 10 blanks where an issued one has
// series and subseries (5 + 5), and its last 20 zeros stand where the issued one repeats its form
// number twice (10 + 10).
QString RegDOC(Tipo t, const Reg &d, const Reg &a)
{
    const Colunas &c = colunasCabecalho();
    Linha l(130);
    l.literal(QLatin1String("DOC")).texto(c.texto(d, ch::OPERACAO), 2).texto(Modelo(c.texto(d, ch::MODELO)), -1);
    if (t == Tipo::Recebido) {
        const QString cod = Digitos(c.texto(d, ch::CODIGO), 10);
        l.brancos(10).texto(cod, -1).texto(cod, -1).digitos(semPontoD(c.texto(d, ch::CFOP)), 5);
        l.data(c.data(d, ch::DTEMISSAO)).data(c.data(d, ch::DTENT)).literal(QLatin1String(" ")).zeros(11);
        l.literal(QLatin1String("00")).zeros(20);
        return l.fim();
    }
    const Colunas &ac = colunasAidf();
    const QString form = Digitos(ac.texto(a, ca::FORMULARIO), 10);
    l.texto(ac.texto(a, ca::AIDFSERIE).left(3), 5).texto(ac.texto(a, ca::AIDFSUBSE).left(3), 5).texto(form, -1).texto(form, -1);
    l.digitos(semPontoD(c.texto(d, ch::CFOP1)), 5).data(c.data(d, ch::DTEMISSAO)).data(c.data(d, ch::DTSAIDA));
    l.literal(QLatin1String("0")).texto(numeroAidfDief(a), -1).literal(QLatin1String("02")).texto(form, -1).texto(form, -1);
    return l.fim();
}

// Quantity and prices are written in the unit of the conversion, tax bases and amounts
// unconverted. The caller has to check conv.valida first; it is not looked at here.
QString RegITE(Tipo t, const Reg &it, int ordem, const QString &operacao, const ConversaoUnid &conv)
{
    const Colunas &c = colunasItem();
    const QString op = operacao.trimmed();
    // Tax codes are written for operations 01 and 02, and the others get 00 in both places. The
    // CST works the other way: it needs an issued document of operation 03.
    const bool codigos = op == QLatin1String("01") || op == QLatin1String("02");
    // Each text field written before the next is read (g holds one that is not a text).
    QString g;
    // Same test as in SomaItem, so the items' ST columns and the ST sums of the TOT record take in
    // the same rows.
    const bool st = QStringView(c.textoEm(it, ci::ATIPOICMS, g)).trimmed() == QLatin1String("03");
    // Gross less net price fills one of the last two columns, by its sign. Before conversion,
    // 10.00 gross and 9.50 net give 0.50 and 0, while 10.00 and 10.25 give 0 and 0.25.
    const Fixo d = conv.valorUnitario(c.fixo(it, ci::VRBRUTO) - c.fixo(it, ci::VRLIQ));
    // Written field by field into the line (a record per item: a text per field cost more
    // than the rest of the record).
    Linha r(280);
    r.literal(QLatin1String("ITE")).numero(ordem, 4);
    r.textoSemAcento(c.textoEm(it, ci::CODPROD, g), 30);
    r.decimal(conv.quantidade(c.fixo(it, ci::QUANT)), 8, 17).decimal(conv.valorUnitario(c.fixo(it, ci::VRLIQ)), 6, 15);
    if (t == Tipo::Emitido && op == QLatin1String("03"))
        r.textoSemAcento(c.textoEm(it, ci::CST, g), 3);
    else
        r.brancos(3);
    r.dinheiro(c.fixo(it, ci::NBASEICMS)).dinheiro(c.fixo(it, ci::NVRICMS));
    r.dinheiro(st ? c.fixo(it, ci::ABASEICMS) : Fixo()).dinheiro(st ? c.fixo(it, ci::AVRICMS) : Fixo());
    if (codigos)
        r.digitos(c.textoEm(it, ci::CODICMS, g), 2);
    else
        r.literal(QLatin1String("00"));
    r.dinheiro(c.fixo(it, ci::BASEIPI)).dinheiro(c.fixo(it, ci::IVRIPI));
    r.dinheiro(c.fixo(it, ci::OVRIPI)).dinheiro(c.fixo(it, ci::NVRIPI));
    if (codigos)
        r.digitos(c.textoEm(it, ci::CODIPI, g), 2);
    else
        r.literal(QLatin1String("00"));
    r.decimal(d >= Fixo() ? d : Fixo(), 6, 15).decimal(d < Fixo() ? -d : Fixo(), 6, 15);
    return r.fim();
}

QString RegPAR(Tipo t, const Reg &d)
{
    const bool rec = t == Tipo::Recebido;
    const Colunas &c = colunasCabecalho();
    Linha l(120);
    l.literal(QLatin1String("PAR")).digitos(c.texto(d, rec ? ch::CONDFORNEC : ch::CONDCLIENTE), 2);
    l.textoSemMascara(c.texto(d, ch::CNPJ_CPF), 14).textoSemMascara(c.texto(d, ch::CGF), 20);
    l.textoSemAcento(c.texto(d, rec ? ch::FORNEC : ch::CLIENTE), 60).texto(c.texto(d, ch::UF), 2).zeros(14);
    return l.fim();
}

// A missing end takes the value of the other: REFDOCFIM 15 alone gives 15 to 15. With neither, the
// document's own CODIGO is both. escreveDocumento writes this record only when REFMOTIVO is
// filled.
QString RegREF(const Reg &d)
{
    QString ini = TextoDe(d, "REFDOCINI").trimmed(), fim = TextoDe(d, "REFDOCFIM").trimmed();
    if (ini.isEmpty() && fim.isEmpty())
        ini = fim = TextoDe(d, "CODIGO").trimmed();
    else if (ini.isEmpty())
        ini = fim;
    else if (fim.isEmpty())
        fim = ini;
    return QStringLiteral("REF") + Modelo(TextoDe(d, "MODELO")) + Brancos(10) + Digitos(ini, 10) + Digitos(fim, 10) +
           Digitos(TextoDe(d, "REFMOTIVO"), 2) + Zeros(11) + Texto(RemoveMascara(TextoDe(d, "REFOBS")), 100) +
           QStringLiteral("00") + Zeros(20);
}

namespace {

// The columns of a document's header its totals record reads, by their number (once per
// document).
namespace cdoc {
enum : int { VALOR, FRETE, VRFRETE, VROUTRAS, VRDESCONT, OPERACAO, NVRIPI, VRSEGURO, NBASEICMS, NVRICMS, BASEIPI,
             IVRIPI, OVRIPI };
}

const Colunas &colunasDocumento()
{
    thread_local const Colunas c{"VALOR",    "FRETE",     "VRFRETE", "VROUTRAS", "VRDESCONT", "OPERACAO", "NVRIPI",
                                 "VRSEGURO", "NBASEICMS", "NVRICMS", "BASEIPI",  "IVRIPI",    "OVRIPI"};
    return c;
}

} // namespace

// Freight counts only when FRETE is 1, and ST only for received documents or operation 03. With
// VALOR 1000, FRETE 1, freight 50, others 10, discount 30, nothing retained, ST 40, IPI 20 and
// insurance 5, a received document gives 1095 and an issued one of operation 01 gives 1055.
Fixo TotalDocumento(Tipo t, const Reg &d, const Totais &tt)
{
    const Colunas &c = colunasDocumento();
    Fixo total = c.fixo(d, cdoc::VALOR);
    if (c.texto(d, cdoc::FRETE).trimmed().toInt() == 1)
        total += c.fixo(d, cdoc::VRFRETE);
    total += c.fixo(d, cdoc::VROUTRAS);
    total -= c.fixo(d, cdoc::VRDESCONT);
    total += tt.retido;
    if (t == Tipo::Recebido || c.texto(d, cdoc::OPERACAO).trimmed() == QLatin1String("03"))
        total += tt.stValor;
    total += c.fixo(d, cdoc::NVRIPI);
    total += c.fixo(d, cdoc::VRSEGURO);
    return total;
}

// Seventeen amounts in a fixed order, the fifth from TotalDocumento. The freight is written
// whatever FRETE says, so the columns need not add up to that total.
QString RegTOT(Tipo t, const Reg &d, const Totais &tt, Fixo vrOutros)
{
    const Colunas &c = colunasDocumento();
    auto v = [&](int k) { return c.fixo(d, k); };
    Linha l(230);
    l.literal(QLatin1String("TOT")).dinheiro(v(cdoc::VALOR)).dinheiro(v(cdoc::VRFRETE)).dinheiro(v(cdoc::VROUTRAS));
    l.dinheiro(v(cdoc::VRDESCONT)).dinheiro(TotalDocumento(t, d, tt)).dinheiro(tt.retido);
    l.dinheiro(v(cdoc::NBASEICMS)).dinheiro(v(cdoc::NVRICMS)).dinheiro(tt.isento.arredonda(2)).dinheiro(vrOutros);
    l.dinheiro(tt.stBase).dinheiro(tt.stValor).dinheiro(v(cdoc::BASEIPI)).dinheiro(v(cdoc::IVRIPI));
    l.dinheiro(v(cdoc::OVRIPI)).dinheiro(v(cdoc::NVRIPI)).dinheiro(v(cdoc::VRSEGURO));
    return l.fim();
}

// Laid out like a received document in RegDOC, with operation 02 fixed. Only the place after the
// dates differs: it has FRETE plus one, held to one digit, so a blank FRETE gives 1.
QString RegDOC02(const Reg &tr)
{
    const QString cod = Digitos(TextoDe(tr, "CODIGO"), 10);
    return QStringLiteral("DOC02") + Modelo(TextoDe(tr, "MODELO")) + Brancos(10) + cod + cod +
           Digitos(semPontoD(TextoDe(tr, "CFOP")), 5) + Data(tr.value("DTEMISSAO").toDate()) + Data(tr.value("DTENT").toDate()) +
           QString::number(TextoDe(tr, "FRETE").trimmed().toInt() + 1).left(1) + Zeros(11) + QStringLiteral("00") + Zeros(20);
}

// The literal holds the record, the code 02 and the model, 6 for electricity and 22 for
// telecommunication. The blank after the 6 keeps both at seven characters, so the fields behind do
// not move.
QString RegCFC(bool energia, const Reg &c)
{
    const QString cod = Digitos(TextoDe(c, "CODIGO"), 10);
    return (energia ? QStringLiteral("CFC026 ") : QStringLiteral("CFC0222")) + Brancos(10) + cod + cod +
           QStringLiteral("0000") + Digitos(semPontoD(TextoDe(c, "CFOP")), 5) + Data(c.value("DTEMISSAO").toDate()) +
           Data(c.value("DTCONT").toDate()) + Zeros(11) + QStringLiteral("00") + Zeros(20);
}

QString RegPAR01(const Reg &c)
{
    return QStringLiteral("PAR01") + Texto(RemoveMascara(TextoDe(c, "CNPJ_CPF")), 14) + Texto(RemoveMascara(TextoDe(c, "CGF")), 20) +
           Texto(RemoveAcento(TextoDe(c, "FORNEC")), 60) + Texto(TextoDe(c, "UF"), 2) + Zeros(14);
}

// Fills the seventeen amounts of RegTOT for a bill, the last nine with zeros. f2, f5 and f6 are
// numbered by their place with TOT as the first, so they stand where RegTOT puts value, discount
// and total.
QString RegTOTConta(Fixo f2, Fixo f5, Fixo f6, Fixo base, Fixo icms)
{
    const QString z = Dinheiro(Fixo());
    return QStringLiteral("TOT") + Dinheiro(f2) + z + z + Dinheiro(f5) + Dinheiro(f6) + z + Dinheiro(base) + Dinheiro(icms) +
           z.repeated(9);
}

QString RegDCE02(const Reg &d, const Reg &a)
{
    const QString form = Digitos(TextoDe(a, "FORMULARIO"), 10);
    return QStringLiteral("DCE02") + Texto(QString::number(TextoDe(d, "SITUACAO").trimmed().toInt()), 1) + form + form + form +
           form + Modelo(TextoDe(d, "MODELO")) + Texto(TextoDe(a, "AIDFSERIE").left(5), 5) + Texto(TextoDe(a, "AIDFSUBSE").left(5), 5) +
           numeroAidfDief(a);
}

QString RegFIM(const Reg &e, int linhas)
{
    return QStringLiteral("FIM") + Texto(RemoveMascara(TextoDe(e, "CGF")), 9) + Digitos(QString::number(linhas), 10);
}

// Items add three steps because escreveProdutosEDocumentos moves the progress on five times and
// escreveDocumentos twice.
int Passos(fixo::Remessa r, bool itens)
{
    return (r == fixo::Remessa::PrimeiraQuinzena ? 8 : 12) + (itens ? 3 : 0);
}

namespace {

// One generation of the file: what every phase reads and writes, and the progress shown.
// Each phase writes its records in the file's order; a failure throws ErroGeracao.
class GeracaoDief : public fixo::Geracao
{
public:
    // The settings are read once, before any record is written, so the whole file is made with one
    // set of values. dec_ goes into each reading of documents and into VrOutros.
    GeracaoDief(const Pedido &pedido, const fixo::Progresso &progresso, fixo::ArquivoTemporario &arq, const QDate &ini,
                const QDate &fim)
        : Geracao(progresso, arq, ini, fim), pedido_(pedido)
    {
        cfg_.regime = Controle::TextoDoControle(QStringLiteral("DIEFRegime"));
        cfg_.ipi = Controle::TextoDoControle(QStringLiteral("DIEFIPI"));
        cfg_.subst = Controle::TextoDoControle(QStringLiteral("DIEFSubst"));
        cfg_.fdi = Controle::TextoDoControle(QStringLiteral("DIEFFDI"));
        cfg_.fdiPerc = Controle::DecimalDoControle(QStringLiteral("DIEFFDIPerc"));
        cfg_.fdiVenc = Controle::DataDoControle(QStringLiteral("DIEFFDIVenc"));
        dec_ = Controle::InteiroDoControle(QStringLiteral("DFEDec"));
    }

    // The company and the accountant; gives the company's record, which the last line names.
    Reg escreveCabecalho();
    // With items: the products first, then the documents, from one reading of the period
    // (the documents' lines wait in the file's reserve while their products are gathered);
    // the cancelled ones' lines are kept for their place near the end of the file.
    void escreveProdutosEDocumentos();
    void escreveDocumentos();
    void escreveContas();
    void escreveOutros(const QDate &mes);
    void escreveCancelados();

private:
    // Operation 08 marks a cancelled document. It is asked only of issued documents; a received
    // one is written whatever its operation.
    static bool cancelado(const Reg &cab)
    {
        return colunasCabecalho().texto(cab, ch::OPERACAO).trimmed() == QLatin1String("08");
    }
    void escreveDocumento(Tipo t, const Documento &d);
    // Keeps the line of an issued document when it is cancelled.
    void guardaCancelado(const Documento &d)
    {
        if (cancelado(d.cab))
            cancelados_ << RegDCE02(d.cab, d.aidf);
    }

    const Pedido &pedido_;
    Configuracao cfg_;
    int dec_ = 0;
    QStringList cancelados_;
};

Reg GeracaoDief::escreveCabecalho()
{
    const Reg transm = Primeiro(LeRegs(cx_, ColunasTransmissor, QStringLiteral("from Transmissor where Flag <> 3"), {}));
    const Reg contab = Primeiro(LeRegs(cx_, ColunasContabilista, QStringLiteral("from Contabilista where Flag <> 3"), {}));
    const Reg empresa = Primeiro(LeRegs(cx_, ColunasEmpresa, QStringLiteral("from Empresa"), {}));
    arq_.escreve(RegEMP(empresa, cfg_, ini_, fim_, pedido_.finalidade, pedido_.motivo, transm));
    proximoPasso();
    // Without an accountant there is no municipality to look up, so five letters X are passed for
    // the code and the CTD record is still written.
    arq_.escreve(RegCTD(contab, contab.isEmpty() ? QStringLiteral("XXXXX") : CodMunic(cx_, contab)));
    proximoPasso();
    return empresa;
}

// Products stand before the documents but are known only once all of these are read. The
// documents' lines are therefore held in the reserve, the PRD lines are written, and juntaReserva
// then brings the held lines in after them.
void GeracaoDief::escreveProdutosEDocumentos()
{
    TabelasFiscaisDaExecucao().CDSDFItem->esvazia();
    // A unit without a factor stops the file only after every document's products were
    // gathered: a product the table refuses is told first, wherever it is.
    QString semFator;
    // Makes the handler for one kind of document. t is copied because it is a parameter of this
    // outer lambda, gone when the handler runs; total and feito are references, so each call sees
    // their current values.
    auto comDocumento = [&](Tipo t, const int &total, int &feito) {
        return [&, t](const Documento &d) {
            // Runs for cancelled documents too, so their items count among the products although
            // they get no ITE record. A refusal stops the file at once.
            if (const ResultadoRegra r = IncluiProdutosDosItens(produtos_, unidades_, d.itens); !r)
                throw ErroGeracao{r.mensagem};
            if (t == Tipo::Emitido)
                guardaCancelado(d);
            // After the first unit without a factor no more documents are written, but the reading
            // goes on to gather products, and only that first message is kept.
            if (semFator.isEmpty() && (t == Tipo::Recebido || !cancelado(d.cab))) {
                try {
                    escreveDocumento(t, d);
                } catch (const ErroGeracao &e) {
                    semFator = e.texto;
                }
            }
            avanca(total, ++feito);
        };
    };
    arq_.iniciaReserva();
    int feito = 0;
    fixo::PercorreRecebidos(*leitura_, ini_, fim_, dec_, fixo::Partes::Completo,
                            comDocumento(Tipo::Recebido, nRecebidos_, feito), contaEm(nRecebidos_));
    proximoPasso();
    feito = 0;
    fixo::PercorreEmitidos(*leitura_, ini_, fim_, dec_, QString(), fixo::Partes::Completo,
                           comDocumento(Tipo::Emitido, nEmitidos_, feito), {}, contaEm(nEmitidos_));
    proximoPasso();
    arq_.fechaReserva();
    if (!semFator.isEmpty())
        throw ErroGeracao{semFator};
    produtos_.percorreNaTabela(
        [this](const QString &codProd, const QString &prod, const QString &unid) { arq_.escreve(RegPRD(codProd, prod, unid)); },
        [this](int total, int feitos) { avanca(total, feitos); });
    proximoPasso();
    arq_.juntaReserva(false);
    proximoPasso();
    proximoPasso();
}

// Writes DOC, the items when asked for, PAR, REF when there is a reason, and TOT. The item loop
// runs even when no ITE is wanted, because TOT needs the sums SomaItem gathers.
void GeracaoDief::escreveDocumento(Tipo t, const Documento &d)
{
    const Reg &c = d.cab;
    arq_.escreve(RegDOC(t, c, d.aidf));
    Totais tt;
    Fixo vrLiqDF;
    const Fixo vrOutros =
        VrOutros(t == Tipo::Recebido ? fixo::Tipo::Recebido : fixo::Tipo::Emitido, c, cfg_.regime, dec_, &vrLiqDF);
    const Colunas &cab = colunasCabecalho();
    const bool semItens = t == Tipo::Recebido && cab.texto(c, ch::ITEM).trimmed() != QLatin1String("Sim");
    if (semItens) {
        Reg cabecalho = c;
        // Without this code the header cannot enter the exempt sum as QUANT times VRLIQ; the
        // amount is set below from vrLiqDF, which VrOutros filled. ATIPOICMS stays, so ST and
        // retained amounts still come from the header.
        cabecalho.remove(QStringLiteral("CODICMS"));
        SomaItem(tt, cabecalho);
        if (cab.texto(c, ch::CODICMS).trimmed() == QLatin1String("02"))
            tt.isento = vrLiqDF;
    } else {
        const QString op = cab.texto(c, ch::OPERACAO);
        int n = 0;
        for (const Reg &it : d.itens) {
            SomaItem(tt, it);
            ++n;
            if (pedido_.itens) {
                const ConversaoUnid conv = ConversaoDoItem(unidades_, it);
                // Reached only when item records are wanted, so a file without items needs no
                // conversion factors.
                if (!conv.valida)
                    throw ErroGeracao{
                        MensagemSemFator(t == Tipo::Recebido ? fixo::Tipo::Recebido : fixo::Tipo::Emitido, c, it)};
                arq_.escreve(RegITE(t, it, n, op, conv));
            }
        }
    }
    arq_.escreve(RegPAR(t, c));
    if (!cab.texto(c, ch::REFMOTIVO).trimmed().isEmpty())
        arq_.escreve(RegREF(c));
    arq_.escreve(RegTOT(t, c, tt, vrOutros));
}

void GeracaoDief::escreveDocumentos()
{
    int feito = 0;
    fixo::PercorreRecebidos(
        *leitura_, ini_, fim_, dec_, fixo::Partes::Completo,
        [&](const Documento &d) {
            escreveDocumento(Tipo::Recebido, d);
            avanca(nRecebidos_, ++feito);
        },
        contaEm(nRecebidos_));
    proximoPasso();
    feito = 0;
    fixo::PercorreEmitidos(
        *leitura_, ini_, fim_, dec_, QString(), fixo::Partes::Completo,
        [&](const Documento &d) {
            guardaCancelado(d);
            if (!cancelado(d.cab))
                escreveDocumento(Tipo::Emitido, d);
            avanca(nEmitidos_, ++feito);
        },
        {}, contaEm(nEmitidos_));
    proximoPasso();
}

// Transport, telecommunication and electricity bills of the period.
void GeracaoDief::escreveContas()
{
    const QString regime = cfg_.regime;
    const std::vector<Reg> transportes =
        LeRegs(cx_, {"CODIGO", "MODELO", "CFOP", "DTEMISSAO", "DTENT", "FRETE", "CNPJ_CPF", "CGF", "FORNEC", "UF", "VALOR",
                     "DESCONT", "BASEICMS", "VRICMS"},
               QStringLiteral("from Transp where Flag <> 3 and DtEnt between ? and ? order by Codigo, CNPJ_CPF"), {ini_, fim_});
    int feito = 0;
    for (const Reg &t : transportes) {
        const contas::Calculados c =
            contas::Calcula(contas::Conta::Transporte, ValorDe(t, "VALOR"), ValorDe(t, "DESCONT"), ValorDe(t, "BASEICMS"), regime);
        arq_.escreve(RegDOC02(t));
        arq_.escreve(RegPAR01(t));
        // Transport puts the net value first and VALOR less the discount as the total: 200 with a
        // discount of 20 gives 180. Telecommunication puts VALOR first and the net as total;
        // electricity has VRCONSUMO first, no discount and VALOR as total.
        arq_.escreve(RegTOTConta(c.vrLiq, c.vrDescont, ValorDe(t, "VALOR") - c.vrDescont, ValorDe(t, "BASEICMS"), ValorDe(t, "VRICMS")));
        avanca(int(transportes.size()), ++feito);
    }
    proximoPasso();
    const QStringList colContas{"CODIGO", "CFOP", "DTEMISSAO", "DTCONT", "CNPJ_CPF", "CGF", "FORNEC", "UF", "VALOR",
                                "BASEICMS", "VRICMS"};
    const std::vector<Reg> telecs =
        LeRegs(cx_, QStringList(colContas) << "DESCONT",
               QStringLiteral("from Telec where Flag <> 3 and DtCont between ? and ? order by Codigo, CNPJ_CPF"), {ini_, fim_});
    feito = 0;
    for (const Reg &t : telecs) {
        const contas::Calculados c =
            contas::Calcula(contas::Conta::Telecom, ValorDe(t, "VALOR"), ValorDe(t, "DESCONT"), ValorDe(t, "BASEICMS"), regime);
        arq_.escreve(RegCFC(false, t));
        arq_.escreve(RegPAR01(t));
        arq_.escreve(RegTOTConta(ValorDe(t, "VALOR"), c.vrDescont, c.vrLiq, ValorDe(t, "BASEICMS"), ValorDe(t, "VRICMS")));
        avanca(int(telecs.size()), ++feito);
    }
    proximoPasso();
    const std::vector<Reg> elets =
        LeRegs(cx_, QStringList(colContas) << "VRCONSUMO",
               QStringLiteral("from Elet where Flag <> 3 and DtCont between ? and ? order by Codigo, CNPJ_CPF"), {ini_, fim_});
    feito = 0;
    for (const Reg &e : elets) {
        arq_.escreve(RegCFC(true, e));
        arq_.escreve(RegPAR01(e));
        arq_.escreve(RegTOTConta(ValorDe(e, "VRCONSUMO"), Fixo(), ValorDe(e, "VALOR"), ValorDe(e, "BASEICMS"), ValorDe(e, "VRICMS")));
        avanca(int(elets.size()), ++feito);
    }
    proximoPasso();
}

// The month's other debits and credits, with the credit carried from the month before.
void GeracaoDief::escreveOutros(const QDate &mes)
{
    const Reg socd =
        Primeiro(LeRegs(cx_, ColunasSocd, QStringLiteral("from SOCD where Flag <> 3 and Periodo = ?"), {saldo::Periodo(mes)}));
    Fixo debAnt, credAnt;
    // mes is the first day of its month, so one day less falls in the month before: 1 March gives
    // the last day of February. From a later day the carry would be read for the same month.
    saldo::LeTransporte(saldo::Periodo(mes.addDays(-1)), &debAnt, &credAnt, cx_);
    for (const QString &l : RegsOutros(socd, credAnt, cfg_.regime))
        arq_.escreve(l);
    proximoPasso();
}

void GeracaoDief::escreveCancelados()
{
    // Kept by the pass over the issued documents, in its order.
    int feito = 0;
    for (const QString &l : std::as_const(cancelados_)) {
        arq_.escreve(l);
        avanca(int(cancelados_.size()), ++feito);
    }
    // Shows the step as full even when nothing was cancelled and the loop never ran.
    avanca(nEmitidos_, nEmitidos_);
    proximoPasso();
}

} // namespace

// The phases run inside the function given to fixo::GeraArquivo, which supplies the file and the
// period's dates; an ErroGeracao from a phase leaves through it. Their order is the order of the
// records in the file.
ResultadoRegraCom<Gerado> Gera(const Pedido &pedido, const fixo::Progresso &progresso)
{
    const bool fechaMes = pedido.remessa != fixo::Remessa::PrimeiraQuinzena;
    const ResultadoRegraCom<fixo::ArquivoGerado> r = fixo::GeraArquivo(
        QStringLiteral("DIEF.TXT"), pedido.remessa, pedido.mes, pedido.pasta,
        [&](fixo::ArquivoTemporario &arq, const QDate &ini, const QDate &fim) {
            GeracaoDief g(pedido, progresso, arq, ini, fim);
            const Reg empresa = g.escreveCabecalho();
            g.contaDocumentos();
            if (pedido.itens)
                g.escreveProdutosEDocumentos();
            else
                g.escreveDocumentos();
            g.escreveContas();
            // Built from the year and month of the period's start, so it is the first of the month
            // for a second fortnight too, as escreveOutros needs.
            const QDate mes(ini.year(), ini.month(), 1);
            if (fechaMes)
                g.escreveOutros(mes);
            g.escreveCancelados();
            arq.escreve(RegFIM(empresa, arq.proxima()));
            g.proximoPasso();
            // Closed before Conclui gives the file its name, so an error in closing ends here and
            // the month's carry is not touched.
            if (!arq.fecha())
                throw ErroGeracao{arq.erro() + fixo::ArquivoESaldoMantidos()};

            // The file is complete: it takes its name together with the month's carry.
            const ResultadoRegra concluido = fixo::Conclui(arq, saldo::Gerador::DIEF, pedido.remessa, mes, g.conexao());
            if (concluido && fechaMes)
                g.proximoPasso();
            return concluido;
        });
    return ResultadoRegraCom<Gerado>(r, Gerado{r.valor.arquivo, r.valor.linhas});
}

} // namespace vx::dief
