// The state files and the NF-e request from a database an earlier program kept, brought up to
// date by `vorelix-newdb --atualiza`, against the same documents typed into a new database:
// SISIF.TXT, DIEF.TXT, the SEFAZ-CE files (two layouts) and the NF-e requests of the two big
// documents come out byte for byte the same.
//
// The documents: in each item table (issued, received raw material, received miscellaneous
// material) one of 417 items, whose records cross the places where the record key's bytes
// stop sorting as the record numbers do, and one of 12 stored after it; three items of the
// big one deleted and entered again once the second was stored (they may take the freed
// places); and a month of small received and issued documents entered one after another.
// The new database gets each document's items in the order the earlier program listed
// them: the order the table keeps them in before the entry order existed (and before an
// earlier upgrade numbered them on the record key), the entry order after.

#include "core/controle.h"
#include "core/db/conexao.h"
#include "core/db/transacao.h"
#include "core/modulos/modulos.h"
#include "core/relogio.h"
#include "core/schema/atualizacao.h"
#include "core/schema/catalogo.h"
#include "core/schema/comando_newdb.h"
#include "core/usecundaria_dados.h"
#include "fiscal_files/dief_regras.h"
#include "fiscal_files/sefaz_ce_regras.h"
#include "fiscal_files/sisif_regras.h"
#include "fiscal_issued/nfe_troca.h"
#include "fiscal_issued/transmissor_simulado.h"
#include "support/banco_antigo.h"
#include "support/banco_teste.h"
#include "support/gravador_mensagens.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace vx::teste {
namespace {

constexpr int ItensGrande = 417;
constexpr int ItensPequeno = 12;

QString sqlUtf8(const char *s) { return QString::fromUtf8(s); }

// The statements of a data entry, in a transaction committed at each confirma() (and at the
// end): a row lands in the same place as with a commit of its own, at a fraction of the cost.
class Lote {
public:
    explicit Lote(db::Conexao &c) : c_(c), tr_(&c) { tr_.inicia(); }
    ~Lote()
    {
        if (tr_.ativa())
            tr_.commit();
    }
    void executa(const QString &sql, const QVariantList &params = {}) { c_.executa(tr_, sql, params); }
    void confirma()
    {
        tr_.commit();
        tr_.inicia();
    }
    db::Conexao &conexao() { return c_; }

private:
    db::Conexao &c_;
    db::Transacao tr_;
};

void insere(Lote &c, const char *tabela, const QStringList &cols, const QVariantList &vals)
{
    QStringList marcas;
    for (int i = 0; i < cols.size(); ++i)
        marcas << QStringLiteral("?");
    c.executa(QStringLiteral("insert into %1 (%2) values (%3)")
                  .arg(QString::fromLatin1(tabela), cols.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", "))),
              vals);
}

// The settings, the company and the registers the returns read, and the carry of the month
// before.
void cadastros(Lote &c)
{
    c.executa(QStringLiteral("update CONTROLE set UFIRUF = 100, DFEDEC = 2, DIEFREGIME = '01'"));
    c.executa(QStringLiteral("update EMPRESA set RAZAOSOC = ?, ENDER = ?, COMP = ?, BAIRRO = ?, CIDADE = ?, UF = ?, CEP = ?, "
                             "CGF = ?, FONE = ?, FAX = null, EMAIL = ?"),
              {sqlUtf8("CALÇADOS TESTE LTDA"), "AV. SANTOS DUMONT, 1500", "SALA 2", "ALDEOTA", "VILA DO TESTE", "CE",
               "60150-160", "06.123.456-7", "(85) 3224-1000", "fiscal@teste.com.br"});
    c.executa(QStringLiteral("insert into MUNIC (CODIGO, CIDADE, UF) values (1389, 'VILA DO TESTE', 'CE')"));
    c.executa(sqlUtf8("insert into UNID (UNID, PADRAO, SUBMULT, VALOR, FLAG) values ('DZ', 'UN', 'Não', 12, 1)"));
    insere(c, "TRANSMISSOR",
           {"IDENTIFIC", "TIPO", "RAZAOSOC", "CONTATO", "CARGO", "FONE", "ENDER", "NUMERO", "BAIRRO", "CEP", "CIDADE", "UF",
            "EMAIL", "FLAG"},
           {"12.345.678/0001-90", 1, sqlUtf8("TRANSMISSORA ÁGIL"), sqlUtf8("JOÃO"), "GERENTE", "(85) 3333-4444", "RUA A",
            "10", "CENTRO", "60000-000", "VILA DO TESTE", "CE", "t@x.com", 1});
    insere(c, "CONTABILISTA",
           {"IDENTIFIC", "TIPO", "CRC", "RAZAOSOC", "FONE", "ENDER", "NUMERO", "BAIRRO", "CEP", "CIDADE", "UF", "FLAG"},
           {"123.456.789-09", 1, "CE-012345/O-6", "MARIA CONTADORA", "(88) 3611-0000", "RUA B", "20", "CENTRO", "62010-000",
            "VILA DO TESTE", "CE", 1});
    insere(c, "SOCD", {"PERIODO", "COUTROS", "DOUTROS", "FLAG"}, {"202403", "5", "3", 1});
    insere(c, "SOCD", {"PERIODO", "CONDICAO", "VALOR", "FLAG"}, {"202402", "C", "50", 1});
}

// The item tables; a document is named by its table and CODDF.
enum class Tab { Emitido, MateriaPrima, MaterialDiverso };
const Tab todasAsTabelas[] = {Tab::Emitido, Tab::MateriaPrima, Tab::MaterialDiverso};

const char *nomeTabela(Tab t)
{
    switch (t) {
    case Tab::Emitido: return "PADFITEM";
    case Tab::MateriaPrima: return "MPDFITEM";
    case Tab::MaterialDiverso: return "MDDFITEM";
    }
    return "";
}

QString codigoDoc(Tab t, int n)
{
    return t == Tab::Emitido ? QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0')) : QStringLiteral("%1").arg(n, 10, 10, QLatin1Char('0'));
}

// The big and the small document of each table and the month's small ones (number: items).
constexpr int DocGrande = 100, DocPequeno = 101, PrimeiroDoMes = 110, DocsDoMes = 16;

int itensDoDoc(int n)
{
    return n == DocGrande ? ItensGrande : n == DocPequeno ? ItensPequeno : 1 + n % 4;
}

void cabecalho(Lote &c, Tab t, int n)
{
    const QString cod = codigoDoc(t, n);
    const QDate dia(2024, 3, 1 + n % 27);
    const QString valor = QStringLiteral("%1.50").arg(100 + n);
    switch (t) {
    case Tab::Emitido:
        insere(c, "PADF",
               {"CODIGO", "OPERACAO", "MODELO", "CFOP1", "DTEMISSAO", "DTSAIDA", "FATURA", "CLIENTE", "UF", "CONDCLIENTE",
                "CNPJ_CPF", "CGF", "NBASEICMS", "NVRICMS", "VALOR", "VRDESCONT", "FRETE", "SITUACAO", "FLAG"},
               {cod, n % 5 == 4 ? "01" : "03", "01", "5.101", dia, dia, 0, sqlUtf8("CLIENTE SÃO JOSÉ"), "CE", "1",
                "22.333.444/0001-55", "06.000.002-2", valor, "17", valor, "0", 0, "01", 1});
        insere(c, "AIDF", {"CODDF", "AIDFNUM", "AIDFANO", "SERIE", "SUBSERIE", "FORMULARIO", "FLAG"},
               {cod, n, 2024, "1", QVariant(), cod, 1});
        break;
    case Tab::MateriaPrima:
        insere(c, "MPDF",
               {"CODIGO", "OPERACAO", "MODELO", "CFOP", "DTEMISSAO", "DTENT", "FATURA", "CODFORNEC", "FORNEC", "UF",
                "CONDFORNEC", "CNPJ_CPF", "CGF", "CODICMS", "NBASEICMS", "NVRICMS", "VALOR", "VRDESCONT", "VROUTRAS",
                "VRFRETE", "VRSEGURO", "FRETE", "SITUACAO", "ITEM", "FLAG"},
               {cod, "01", "01", "1.101", dia, dia, 1, 5, sqlUtf8("FORNECEDOR ÚNICO"), "CE", "1", "11.222.333/0001-44",
                "06.000.001-1", "01", valor, "12", valor, "0", "0", "0", "0", 1, "01", "Sim", 1});
        break;
    case Tab::MaterialDiverso:
        insere(c, "MDDF",
               {"CODIGO", "OPERACAO", "MODELO", "CFOP", "DTEMISSAO", "DTENT", "CODFORNEC", "FORNEC", "UF", "CNPJ_CPF",
                "VALOR", "ITEM", "FLAG"},
               {cod, "01", "01", "1.556", dia, dia, 6, "PAPELARIA", "CE", "44.555.666/0001-77", valor, "Sim", 1});
        break;
    }
}

// Item k of document n: its values come from k alone, and neither the codes nor the names
// sort in entry order.
void insereItem(Lote &c, Tab t, int n, int k)
{
    const QString cod = codigoDoc(t, n);
    const QString prod = QStringLiteral("P%1").arg(k * 389 % 1009, 4, 10, QLatin1Char('0'));
    const QString nome = QStringLiteral("ITEM-%1").arg(k);
    const QString unid = k % 5 == 0 ? QStringLiteral("DZ") : t == Tab::Emitido ? QStringLiteral("PR") : QStringLiteral("UN");
    const QString quant = QString::number(1 + k % 7);
    const QString vr = QStringLiteral("%1.%2").arg(10 + k % 13).arg(k % 100, 2, 10, QLatin1Char('0'));
    const QString base = QStringLiteral("%1.00").arg(10 + k % 50);
    const QString codIcms = k % 4 == 0 ? QStringLiteral("02") : QStringLiteral("01");
    switch (t) {
    case Tab::Emitido:
        insere(c, "PADFITEM",
               {"CODDF", "CODPROD", "PROD", "UNID", "QUANT", "VRBRUTO", "VRLIQ", "CFOP", "CST", "CODICMS", "NBASEICMS", "NICMS",
                "FLAG"},
               {cod, prod, nome, unid, quant, vr, vr, "5.101", "000", codIcms, base, "17", 1});
        break;
    case Tab::MateriaPrima:
        insere(c, "MPDFITEM",
               {"CODDF", "CODFORNEC", "MODELO", "CODPROD", "PROD", "UNID", "QUANT", "VRBRUTO", "VRLIQ", "CFOP", "CODICMS",
                "NBASEICMS", "NICMS", "FLAG"},
               {cod, 5, "01", prod, nome, unid, quant, vr, vr, "1.101", codIcms, base, "17", 1});
        break;
    case Tab::MaterialDiverso:
        insere(c, "MDDFITEM", {"CODDF", "CODFORNEC", "CODPROD", "PROD", "UNID", "QUANT", "VRBRUTO", "VRLIQ", "CFOP", "CODICMS", "FLAG"},
               {cod, 6, prod, nome, unid, quant, vr, vr, "1.556", codIcms, 1});
        break;
    }
}

// One item as the listing names it.
struct Item {
    Tab tab;
    int doc;
    int k;
};

// The documents as a user enters them over time: in each table the big one, then the small
// one; the month's documents one after another; then three items of the big ones and the
// first item of every fourth document of the month deleted and entered again.
void entraComoOUsuario(Lote &c)
{
    for (Tab t : todasAsTabelas) {
        for (int n : {DocGrande, DocPequeno}) {
            cabecalho(c, t, n);
            for (int k = 1; k <= itensDoDoc(n); ++k)
                insereItem(c, t, n, k);
        }
    }
    for (int i = 0; i < DocsDoMes; ++i) {
        const int n = PrimeiroDoMes + i;
        for (Tab t : {Tab::MateriaPrima, Tab::Emitido}) {
            cabecalho(c, t, n);
            for (int k = 1; k <= itensDoDoc(n); ++k)
                insereItem(c, t, n, k);
        }
    }
    c.confirma();
    std::vector<Item> deNovo;
    for (Tab t : todasAsTabelas)
        for (int k : {3, 200, 301})
            deNovo.push_back({t, DocGrande, k});
    for (int i = 0; i < DocsDoMes; i += 4)
        for (Tab t : {Tab::MateriaPrima, Tab::Emitido})
            deNovo.push_back({t, PrimeiroDoMes + i, 1});
    for (const Item &it : deNovo)
        c.executa(QStringLiteral("delete from %1 where CODDF = ? and PROD = ?").arg(QString::fromLatin1(nomeTabela(it.tab))),
                  {codigoDoc(it.tab, it.doc), QStringLiteral("ITEM-%1").arg(it.k)});
    c.confirma();
    // Read once more: the deleted records are cleared and their places free.
    for (Tab t : todasAsTabelas)
        c.conexao().valor(QStringLiteral("select count(*) from %1").arg(QString::fromLatin1(nomeTabela(t))));
    for (const Item &it : deNovo)
        insereItem(c, it.tab, it.doc, it.k);
    c.confirma();
}

// The items in the order the program listed them: `ordem` empty is a plain scan.
std::vector<Item> listagem(db::Conexao &c, const QString &ordem)
{
    std::vector<Item> r;
    for (Tab t : todasAsTabelas) {
        for (const QVariantList &l :
             c.linhas(QStringLiteral("select CODDF, PROD from %1 %2").arg(QString::fromLatin1(nomeTabela(t)), ordem))) {
            Item it{t, l[0].toString().trimmed().toInt(), l[1].toString().section(QLatin1Char('-'), 1).toInt()};
            r.push_back(it);
        }
    }
    return r;
}

// What versions 5 to 9 ran on the stored items: numbers given out sorted on the record key.
void numeraPelaChave(db::Conexao &c)
{
    for (Tab t : todasAsTabelas) {
        const QString tabela = QString::fromLatin1(nomeTabela(t));
        c.executa(QStringLiteral("update %1 set SEQ = null").arg(tabela));
        c.executa(QStringLiteral("alter sequence GEN_%1_SEQ restart with 0").arg(tabela));
        c.executa(QStringLiteral("update %1 set SEQ = next value for GEN_%1_SEQ order by RDB$DB_KEY").arg(tabela));
    }
}

struct Versao {
    const char *nome;
    int versao;           // <= 0: that many before this program's
    bool numeradaPelaChave;
};

class ArquivosDoBancoAtualizado : public ::testing::TestWithParam<Versao> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pasta.isValid());
        InstalaRelogio([] { return QDateTime(QDate(2024, 5, 17), QTime(10, 30, 15)); });
        UsuarioAtual = QStringLiteral("TESTE");
    }
    void TearDown() override
    {
        DestroiModulos();
        InstalaRelogio({});
        UsuarioAtual.clear();
    }

    using Arquivos = QMap<QString, QByteArray>;

    // Every file of the month from the database at `caminho`, by name.
    Arquivos gera(const QString &caminho, const QString &nome)
    {
        Arquivos r;
        const QDir raiz(pasta.path());
        raiz.mkpath(nome);
        const QDir dir(raiz.filePath(nome));
        CriaModulos();
        FModule->Conecta(caminho, QStringLiteral("masterkey"));
        auto guarda = [&](const QString &sub) {
            const QDir d(dir.filePath(sub));
            for (const QString &f : d.entryList(QDir::Files | QDir::Hidden)) {
                QFile a(d.filePath(f));
                EXPECT_TRUE(a.open(QIODevice::ReadOnly)) << f.toStdString();
                r[sub + QLatin1Char('/') + f] = a.readAll();
            }
        };

        dir.mkpath(QStringLiteral("sisif"));
        sisif::Pedido ps;
        ps.pasta = dir.filePath(QStringLiteral("sisif"));
        ps.finalidade = QStringLiteral("01");
        ps.remessa = sisif::Remessa::Mes;
        ps.mes = QDate(2024, 3, 1);
        ps.itens = true;
        const ResultadoRegraCom<sisif::Gerado> rs = sisif::Gera(ps);
        EXPECT_TRUE(rs.feito()) << rs.mensagem.toStdString() << msgs.textos().join('|').toStdString();
        guarda(QStringLiteral("sisif"));

        dir.mkpath(QStringLiteral("dief"));
        dief::Pedido pd;
        pd.pasta = dir.filePath(QStringLiteral("dief"));
        pd.finalidade = QStringLiteral("01");
        pd.motivo = QStringLiteral("01");
        pd.remessa = sisif::Remessa::Mes;
        pd.mes = QDate(2024, 3, 1);
        pd.itens = true;
        const ResultadoRegraCom<dief::Gerado> rd = dief::Gera(pd);
        EXPECT_TRUE(rd.feito()) << rd.mensagem.toStdString() << msgs.textos().join('|').toStdString();
        guarda(QStringLiteral("dief"));

        for (int layout : {1, 2}) {
            const QString sub = QStringLiteral("sefaz%1").arg(layout);
            dir.mkpath(sub);
            sefaz::FonteSefazBanco fonte;
            sefaz::PedidoSefaz pz;
            pz.pasta = dir.filePath(sub);
            pz.layout = layout;
            pz.inicio = QDate(2024, 3, 1);
            pz.fim = QDate(2024, 3, 31);
            const ResultadoRegraCom<sefaz::GeradosSefaz> rz = sefaz::GeraArquivos(fonte, pz);
            EXPECT_TRUE(rz.feito()) << rz.mensagem.toStdString();
            guarda(sub);
        }

        // The NF-e requests of the big and the small issued document.
        dir.mkpath(QStringLiteral("in"));
        dir.mkpath(QStringLiteral("out"));
        Controle::GravaNFeIn(dir.filePath(QStringLiteral("in")) + QLatin1Char('/'));
        Controle::GravaNFeOut(dir.filePath(QStringLiteral("out")) + QLatin1Char('/'));
        nfe::TQUELTANFe t(QStringLiteral("11.222.333/0001-44"));
        t.pastaLocal = dir.path();
        TransmissorSimulado transmissor(dir.filePath(QStringLiteral("in")), dir.filePath(QStringLiteral("out")));
        transmissor.liga(t);
        for (int n : {DocGrande, DocPequeno}) {
            transmissor.roteiro({nfe::BytesSolicitacao({"01000", "062015"})});
            EXPECT_TRUE(t.EmiteNFe(codigoDoc(Tab::Emitido, n))) << msgs.textos().join('|').toStdString();
        }
        for (int i = 0; i < transmissor.recebidas.size(); ++i)
            r[QStringLiteral("nfe/%1").arg(i)] = transmissor.recebidas[i];
        EXPECT_EQ(transmissor.recebidas.size(), 2);
        DestroiModulos();
        return r;
    }

    QTemporaryDir pasta;
    GravadorMensagens msgs;
};

// How two files differ, line by line: the count and the first one.
std::string diferenca(const QByteArray &a, const QByteArray &b)
{
    const QList<QByteArray> la = a.split('\n'), lb = b.split('\n');
    int diferentes = 0;
    QByteArray primeira;
    for (int i = 0; i < std::max(la.size(), lb.size()); ++i) {
        const QByteArray x = la.value(i), y = lb.value(i);
        if (x != y && diferentes++ == 0)
            primeira = "linha " + QByteArray::number(i + 1) + ":\n  atualizado " + x + "\n  novo       " + y;
    }
    return QStringLiteral("%1 de %2 linhas diferem; ").arg(diferentes).arg(la.size()).toStdString() + primeira.toStdString();
}

TEST_P(ArquivosDoBancoAtualizado, SaemIguaisAosDeUmBancoNovoComOsMesmosDocumentos)
{
    const Versao v = GetParam();
    const int versao = v.versao > 0 ? v.versao : schema::VersaoAtual() + v.versao;
    ASSERT_LT(versao, schema::VersaoAtual());

    // The database the earlier program kept, and the order it listed the items in.
    const QString antigo = QDir(pasta.path()).filePath(QStringLiteral("ANTIGO.FDB"));
    CopiaBancoNaVersao(versao, antigo);
    std::vector<Item> listados;
    {
        db::Conexao c;
        c.conecta(antigo, QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
        {
            Lote l(c);
            cadastros(l);
            entraComoOUsuario(l);
        }
        const bool temOrdem = versao >= 5;
        listados = listagem(c, temOrdem && !v.numeradaPelaChave ? QStringLiteral("order by SEQ") : QString());
        if (!temOrdem) {
            // Numbering them on the record key would reorder them: the files would show it.
            const std::vector<Item> pelaChave = listagem(c, QStringLiteral("order by RDB$DB_KEY"));
            ASSERT_FALSE(std::equal(listados.begin(), listados.end(), pelaChave.begin(),
                                    [](const Item &a, const Item &b) { return a.doc == b.doc && a.k == b.k; }));
        }
        if (v.numeradaPelaChave) {
            ASSERT_TRUE(temOrdem);
            // Before the version whose data migration mends them.
            ASSERT_LT(versao, schema::TabelaDoCatalogo(QStringLiteral("PADFITEM"))->migracoes.value(0).versao);
            numeraPelaChave(c);
            // The earlier upgrade really scrambled them.
            const std::vector<Item> pelaChave = listagem(c, QStringLiteral("order by SEQ"));
            ASSERT_FALSE(std::equal(listados.begin(), listados.end(), pelaChave.begin(),
                                    [](const Item &a, const Item &b) { return a.doc == b.doc && a.k == b.k; }));
        }
    }
    // Upgraded, and upgraded again (nothing to do).
    for (int vez = 0; vez < 2; ++vez) {
        QString out, err;
        QTextStream so(&out), se(&err);
        ASSERT_EQ(schema::ExecutaNewdb({QStringLiteral("--atualiza"), antigo}, so, se), 0) << err.toStdString();
    }

    // The same documents typed into a new database, each one's items in the listed order.
    BancoTeste novo;
    {
        Lote l(novo.conexao());
        cadastros(l);
        for (Tab t : todasAsTabelas) {
            for (int n : {DocGrande, DocPequeno})
                cabecalho(l, t, n);
        }
        for (int i = 0; i < DocsDoMes; ++i)
            for (Tab t : {Tab::MateriaPrima, Tab::Emitido})
                cabecalho(l, t, PrimeiroDoMes + i);
        for (const Item &it : listados)
            insereItem(l, it.tab, it.doc, it.k);
    }
    novo.conexao().desconecta();

    const Arquivos doAtualizado = gera(antigo, QStringLiteral("atualizado"));
    const Arquivos doNovo = gera(novo.caminho(), QStringLiteral("novo"));
    EXPECT_EQ(doAtualizado.keys(), doNovo.keys());
    // SISIF, DIEF, the three SEFAZ-CE files of each layout, two NF-e requests.
    EXPECT_EQ(doNovo.size(), 1 + 1 + 3 + 3 + 2) << doNovo.keys().join(' ').toStdString();
    for (auto it = doNovo.cbegin(); it != doNovo.cend(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        EXPECT_GE(it.value().count("ITEM-"), ItensPequeno) << it.value().left(400).toStdString();
        EXPECT_TRUE(doAtualizado.value(it.key()) == it.value()) << diferenca(doAtualizado.value(it.key()), it.value());
    }
}

INSTANTIATE_TEST_SUITE_P(Versoes, ArquivosDoBancoAtualizado,
                         ::testing::Values(
                             // Before the entry order existed (and its amounts stored as DOUBLE).
                             Versao{"Primeira", 1, false},
                             // Upgraded by a version that numbered the stored items on the record key.
                             Versao{"NumeradaPelaChave", 8, true},
                             // The previous landed version.
                             Versao{"Anterior", -1, false}),
                         [](const ::testing::TestParamInfo<Versao> &i) { return std::string(i.param.nome); });

} // namespace
} // namespace vx::teste
