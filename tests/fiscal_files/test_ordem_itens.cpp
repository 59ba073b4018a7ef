// The items of a document come out in the order they were entered, whatever order the
// database keeps them in: a 30-item issued document stored in a scrambled physical order
// writes its items 0001..0030 in entry order in SISIF.TXT, DIEF.TXT, the SEFAZ-CE exit file
// and the NF-e request.  And the writers of the item tables number the rows in the order
// the user adds them.

#include "core/controle.h"
#include "core/db/conexao.h"
#include "fiscal_files/dief_regras.h"
#include "fiscal_files/sefaz_ce_regras.h"
#include "fiscal_files/sisif_regras.h"
#include "fiscal_files/test_sisif_comum.h"
#include "fiscal_issued/nfe_troca.h"
#include "fiscal_issued/padf_linhas.h"
#include "support/gravador_mensagens.h"
#include "fiscal_issued/transmissor_simulado.h"
#include "purchasing/df_recebido_regras.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace vx::teste {
namespace {

constexpr int ItensOrdem = 30;

// The product code of the item entered k-th: neither the codes nor the names (below) sort
// in entry order, so a file that orders its items by either is told apart.
QString codigoItem(int entrada) { return QStringLiteral("P%1").arg(entrada * 7 % 31, 2, 10, QLatin1Char('0')); }

class OrdemDosItens : public BancoRetornos {
protected:
    // Item k (1..30) was entered k-th; the rows are stored in another order (as a reload of
    // the database can leave them), so the physical order tells nothing.
    void documento()
    {
        insere("PADF",
               {"CODIGO", "OPERACAO", "MODELO", "CFOP1", "DTEMISSAO", "DTSAIDA", "CLIENTE", "UF", "CNPJ_CPF", "VALOR", "FLAG"},
               {"000020", "03", "01", "5.101", QDate(2024, 3, 12), QDate(2024, 3, 12), "CLIENTE", "CE",
                "22.333.444/0001-55", "300", 1});
        insere("AIDF", {"CODDF", "AIDFNUM", "AIDFANO", "FORMULARIO", "FLAG"}, {"000020", 1, 2024, "000020", 1});
        for (int i = 0; i < ItensOrdem; ++i) {
            const int entrada = (i * 7) % ItensOrdem + 1;   // 1, 8, 15, 22, 29, 6, ...
            insere("PADFITEM",
                   {"CODDF", "CODPROD", "PROD", "UNID", "QUANT", "VRBRUTO", "VRLIQ", "CFOP", "CST", "CODICMS", "SEQ", "FLAG"},
                   {"000020", codigoItem(entrada), QStringLiteral("PRODUTO %1").arg(ItensOrdem + 1 - entrada), "PR", "1", "10",
                    "10", "5.101", "000", "01", entrada, 1});
        }
    }
    static QStringList esperados()
    {
        QStringList l;
        for (int k = 1; k <= ItensOrdem; ++k)
            l << codigoItem(k);
        return l;
    }
    QStringList linhas(const QString &arquivo)
    {
        QFile f(QDir(pasta.path()).filePath(arquivo));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QStringList l = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"));
        l.removeAll(QString());
        return l;
    }
};

TEST_F(OrdemDosItens, TrintaItensNaOrdemDeEntradaEmTodosOsArquivos)
{
    documento();
    // The rows really are stored out of entry order.
    QStringList fisica;
    for (const QVariantList &r : outra().linhas(QStringLiteral("select CodProd from PADFItem order by rdb$db_key")))
        fisica << r[0].toString();
    ASSERT_NE(fisica, esperados());

    // SISIF: records 60 numbered 0001..0030, the code at 7-36.
    sisif::Pedido ps = pedido(sisif::Remessa::PrimeiraQuinzena, true);
    ASSERT_TRUE(sisif::Gera(ps).feito());
    QStringList sisif;
    for (const QString &l : linhas(QStringLiteral("SISIF.TXT")))
        if (l.startsWith(QLatin1String("60"))) {
            EXPECT_EQ(l.mid(2, 4), QStringLiteral("%1").arg(sisif.size() + 1, 4, 10, QLatin1Char('0')));
            sisif << l.mid(6, 30).trimmed();
        }
    EXPECT_EQ(sisif, esperados());

    // DIEF: ITE numbered 0001..0030, the code after the number.
    dief::Pedido pd;
    pd.pasta = pasta.path();
    pd.finalidade = QStringLiteral("01");
    pd.motivo = QStringLiteral("01");
    pd.remessa = sisif::Remessa::PrimeiraQuinzena;
    pd.mes = QDate(2024, 3, 1);
    pd.itens = true;
    ASSERT_TRUE(dief::Gera(pd).feito());
    QStringList dief;
    for (const QString &l : linhas(QStringLiteral("DIEF.TXT")))
        if (l.startsWith(QLatin1String("ITE"))) {
            EXPECT_EQ(l.mid(3, 4), QStringLiteral("%1").arg(dief.size() + 1, 4, 10, QLatin1Char('0')));
            dief << l.mid(7, 30).trimmed();
        }
    EXPECT_EQ(dief, esperados());

    // SEFAZ-CE: the exit file's lines (layout 2: the description "code-name" is field 5).
    sefaz::FonteSefazBanco fonte;
    sefaz::PedidoSefaz pz;
    pz.pasta = pasta.path();
    pz.layout = 2;
    pz.inicio = QDate(2024, 3, 1);
    pz.fim = QDate(2024, 3, 31);
    const ResultadoRegraCom<sefaz::GeradosSefaz> rz = sefaz::GeraArquivos(fonte, pz);
    ASSERT_TRUE(rz.feito()) << rz.mensagem.toStdString();
    QStringList sefaz;
    for (const QString &l : linhas(QStringLiteral("ItemSaida.txt")))
        sefaz << l.split(QLatin1Char('\t')).value(4).section(QLatin1Char('-'), 0, 0);
    EXPECT_EQ(sefaz, esperados());

    // The NF-e request: one "3000" record per item.
    ASSERT_TRUE(QDir(pasta.path()).mkpath(QStringLiteral("in")));
    ASSERT_TRUE(QDir(pasta.path()).mkpath(QStringLiteral("out")));
    Controle::GravaNFeIn(pasta.path() + QStringLiteral("/in/"));
    Controle::GravaNFeOut(pasta.path() + QStringLiteral("/out/"));
    nfe::TQUELTANFe t(QStringLiteral("11.222.333/0001-44"));
    t.pastaLocal = pasta.path();
    TransmissorSimulado transmissor(pasta.path() + QStringLiteral("/in"), pasta.path() + QStringLiteral("/out"));
    transmissor.liga(t);
    transmissor.roteiro({nfe::BytesSolicitacao({"01000", "062015"})});
    ASSERT_TRUE(t.EmiteNFe(QStringLiteral("000020"))) << msgs.textos().join('|').toStdString();
    ASSERT_EQ(transmissor.recebidas.size(), 1);
    QStringList nfe;
    for (const QString &l : nfe::LinhasResposta(transmissor.recebidas[0]))
        if (l.startsWith(QLatin1String("3000")))
            nfe << l.mid(4);
    EXPECT_EQ(nfe, esperados());
}

// The writers number the rows as the user adds them: the hand-entered issued document and
// the received document, each given its items in an order unlike their codes.
TEST_F(OrdemDosItens, EscritoresNumeramNaOrdemEmQueOsItensChegam)
{
    ins("update CONTROLE set DFECODIGO = 6, DFEQTITEM = 50");
    FModule->IBDSControle->close();
    const QStringList ordem{"Z9", "A1", "M5", "B2"};
    for (const QString &cod : ordem) {
        df::ItemDF it;
        it.codProd = cod;
        it.prod = QStringLiteral("PRODUTO ") + cod;
        it.codCor = QStringLiteral("001");
        it.codTipo = QStringLiteral("001");
        it.unid = QStringLiteral("PR");
        it.v.quant = Fixo(1);
        it.v.vrLiq = Fixo(10);
        it.v.vrBruto = Fixo(10);
        df::LimiteLinhas limite;
        limite.maximo = 50;
        ASSERT_EQ(Mostrado(df::GravaItem(QStringLiteral("000030"), it, limite, true)), ResultadoRegra::Feito) << cod.toStdString();
    }
    QStringList emitidos;
    for (const QVariantList &r : outra().linhas(QStringLiteral("select CodProd from PADFItem where CodDF = '000030' order by Seq")))
        emitidos << r[0].toString();
    EXPECT_EQ(emitidos, ordem);

    recebido::ChaveDoc c;
    c.codigo = QStringLiteral("0000000900");
    c.codFornec = 5;
    c.modelo = QStringLiteral("01");
    for (const QString &cod : ordem) {
        recebido::Item i;
        i.codProd = cod;
        i.prod = QStringLiteral("MATERIAL ") + cod;
        i.unid = QStringLiteral("UN");
        i.quant = Fixo(1);
        i.vrLiq = Fixo(2);
        i.vrBruto = Fixo(2);
        ASSERT_EQ(recebido::AcrescentaItem(c, i, 2), ResultadoRegra::Feito) << cod.toStdString();
    }
    QStringList recebidos;
    for (const QVariantList &r :
         outra().linhas(QStringLiteral("select CodProd from MPDFItem where CodDF = '0000000900' order by Seq")))
        recebidos << r[0].toString();
    EXPECT_EQ(recebidos, ordem);
}

// Each issued document goes once, with its live AIDF row read with it: none (an empty
// form number), one, a deleted one beside the live one, and two live ones (the document is
// still written once, with one of them).
TEST_F(OrdemDosItens, CadaDocumentoEmitidoUmaVezComSuaLinhaAIDF)
{
    struct Aidf { const char *formulario; int flag; };
    const struct { const char *codigo; std::vector<Aidf> aidf; } docs[] = {
        {"000031", {{"000111", 1}}},
        {"000032", {}},
        {"000033", {{"000999", 3}, {"000222", 2}}},
        {"000034", {{"000333", 1}, {"000444", 1}}},
    };
    for (const auto &d : docs) {
        insere("PADF",
               {"CODIGO", "OPERACAO", "MODELO", "CFOP1", "DTEMISSAO", "DTSAIDA", "CLIENTE", "UF", "CNPJ_CPF", "VALOR", "FLAG"},
               {d.codigo, "03", "01", "5.101", QDate(2024, 3, 12), QDate(2024, 3, 12), "CLIENTE", "CE", "22.333.444/0001-55",
                "100", 1});
        insere("PADFITEM",
               {"CODDF", "CODPROD", "PROD", "UNID", "QUANT", "VRBRUTO", "VRLIQ", "CFOP", "CST", "CODICMS", "SEQ", "FLAG"},
               {d.codigo, "P01", "PRODUTO", "PR", "1", "100", "100", "5.101", "000", "01", 1, 1});
        for (const Aidf &a : d.aidf)
            insere("AIDF", {"CODDF", "AIDFNUM", "AIDFANO", "FORMULARIO", "FLAG"}, {d.codigo, 1, 2024, a.formulario, a.flag});
    }
    ASSERT_TRUE(sisif::Gera(pedido(sisif::Remessa::PrimeiraQuinzena, true)).feito());
    QStringList docs40;
    QList<int> formularios;
    for (const QString &l : linhas(QStringLiteral("SISIF.TXT"))) {
        if (l.startsWith(QLatin1String("40")))
            docs40 << l;
        if (l.startsWith(QLatin1String("6602")))
            formularios << l.mid(10, 10).toInt();
    }
    EXPECT_EQ(docs40.size(), 4);
    ASSERT_EQ(formularios.size(), 4);
    EXPECT_EQ(formularios[0], 111);
    EXPECT_EQ(formularios[1], 0);
    EXPECT_EQ(formularios[2], 222);
    EXPECT_TRUE(formularios[3] == 333 || formularios[3] == 444) << formularios[3];

    // DIEF: one DCE per document as well.
    dief::Pedido pd;
    pd.pasta = pasta.path();
    pd.finalidade = QStringLiteral("01");
    pd.motivo = QStringLiteral("01");
    pd.remessa = sisif::Remessa::PrimeiraQuinzena;
    pd.mes = QDate(2024, 3, 1);
    pd.itens = true;
    ASSERT_TRUE(dief::Gera(pd).feito());
    int ite = 0;
    for (const QString &l : linhas(QStringLiteral("DIEF.TXT")))
        if (l.startsWith(QLatin1String("ITE")))
            ++ite;
    EXPECT_EQ(ite, 4);
}

} // namespace
} // namespace vx::teste
