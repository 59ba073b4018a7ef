// The received-document histories: suppliers chosen by a name range whose end takes in the
// names beginning with it (typed text only as parameters), deleted documents and items never
// listed, each supplier's documents newest first with footers whose sum is the grand total,
// a document's value equal to the document's own calculated total, one product at two
// prices on two lines, selection by the document's city, and the dialogs' mode switch and
// empty-selection message.

#include "core/db/dataset.h"
#include "core/menus/registro_formularios.h"
#include "core/modulos/tfmodulepa.h"
#include "core/modulos/tfmodulesif.h"
#include "core/ui/modal.h"
#include "purchasing/df_recebido_regras.h"
#include "purchasing/registro_compras.h"
#include "purchasing/rel_historico_df.h"
#include "sales/test_vendas_comum.h"
#include "support/captura_previa.h"
#include "support/confere_pagina.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace vx;
using relhist::Modo;
using vx::teste::DialogosTeste;

namespace {

class RelHistoricoDF : public teste::Vendas {
protected:
    void SetUp() override
    {
        Vendas::SetUp();
        recebido::InstalaCalculados();
        executa("update CONTROLE set DIEFREGIME = '01'");
        fornec(7, "ALFA COUROS", "FORTALEZA", "CE");
        fornec(8, "BETA SOLADOS", "CRATO", "CE");
        fornec(9, "CURTUME NORTE", "RECIFE", "PE");
        fornec(10, "DELTA METAIS", "FORTALEZA", "CE");
        // Supplier 7: three documents (the first with substitution ICMS and freight).
        doc("0000000001", 7, QDate(2024, 5, 2), "1000", "100", "50", "30", "FORTALEZA", "CE");
        doc("0000000002", 7, QDate(2024, 5, 20), "500", "0", "0", "0", "FORTALEZA", "CE");
        doc("0000000003", 7, QDate(2024, 6, 1), "300", "0", "0", "0", "FORTALEZA", "CE");
        // Supplier 8 bought through a document written in another city.
        doc("0000000004", 8, QDate(2024, 5, 5), "200", "0", "0", "0", "RECIFE", "PE");
        doc("0000000005", 9, QDate(2024, 5, 6), "200", "0", "0", "0", "RECIFE", "PE");
        // Supplier 10 has only a deleted document.
        doc("0000000006", 10, QDate(2024, 5, 7), "900", "0", "0", "0", "FORTALEZA", "CE", 3);
        item("0000000001", 7, "10", "COURO", "10", "90");
        item("0000000001", 7, "20", "SOLA", "5", "2");
        item("0000000001", 7, "30", "APAGADO", "1", "1", 3);
        item("0000000002", 7, "10", "COURO", "4", "95");
        item("0000000004", 8, "10", "COURO", "1", "90");
        item("0000000006", 10, "10", "COURO", "100", "90");
    }
    void fornec(int codigo, const char *nome, const char *cidade, const char *uf)
    {
        insere("FORNEC", {"CODIGO", "NOME", "CIDADE", "UF", "PJ", "FLAG"}, {codigo, nome, cidade, uf, "Sim", 1});
    }
    void doc(const char *codigo, int fornec, const QDate &entrada, const char *valor, const char *desconto,
             const char *aVrIcms, const char *frete, const char *cidade, const char *uf, int flag = 1)
    {
        insere("MPDF",
               {"CODIGO", "CODFORNEC", "MODELO", "FORNEC", "CNPJ_CPF", "DTEMISSAO", "DTENT", "VALOR", "VRDESCONT", "AVRICMS",
                "VRFRETE", "CIDADE", "UF", "QTDEC", "FLAG"},
               {codigo, fornec, "01", QStringLiteral("FORNECEDOR %1").arg(fornec), QStringLiteral("CNPJ-%1").arg(fornec),
                entrada, entrada, valor, desconto, aVrIcms, frete, cidade, uf, 2, flag});
    }
    void item(const char *doc, int fornec, const char *codProd, const char *prod, const char *quant, const char *liq,
              int flag = 1)
    {
        insere("MPDFITEM", {"CODDF", "CODFORNEC", "MODELO", "CODPROD", "PROD", "UNID", "QUANT", "VRLIQ", "VRBRUTO", "FLAG"},
               {doc, fornec, "01", codProd, prod, "UN", quant, liq, liq, flag});
    }
    static QStringList coluna(db::DataSet *ds, const char *campo)
    {
        QStringList r;
        for (ds->first(); !ds->eof(); ds->next())
            r << ds->campo(QString::fromLatin1(campo)).asString();
        ds->first();
        return r;
    }
    static QStringList textos(const rel::Relatorio &r, const char *origem)
    {
        QStringList t;
        for (const rel::Pagina &p : r.documento().paginas)
            for (const rel::ItemPagina &i : p.itensDe(QString::fromLatin1(origem)))
                t << i.texto;
        return t;
    }
    static Fixo soma(const QStringList &valores)
    {
        Fixo s;
        for (QString v : valores)
            s += Fixo::deTexto(v.remove('.'));
        return s;
    }
    // The document's own calculated total, as the received-document form shows it.
    QString vrDFDoDocumento(const char *codigo)
    {
        db::DataSet *ds = FModuleSif->IBDSMPDF;
        ds->close();
        ds->limpaParametros();
        ds->setSql(QStringLiteral("select * from MPDF where Codigo = :C"));
        ds->setParametro(QStringLiteral("C"), QString::fromLatin1(codigo));
        ds->open();
        const QString v = ds->campo(QStringLiteral("VrDF")).asFixo().formata(QStringLiteral("###,###,##0.00"));
        ds->close();
        return v;
    }
    static void semProblemas(rel::Relatorio &r)
    {
        teste::ConferePagina confere(r);
        const QStringList p = confere.problemas(r.documento());
        EXPECT_TRUE(p.isEmpty()) << r.objectName().toStdString() << "\n" << p.join('\n').toStdString();
    }
};


TEST_F(RelHistoricoDF, FornecedoresPorFaixaComFimEstendidoEParametros)
{
    // A name whose letter after the end of the range is accented.
    fornec(11, "BÉTULA CALÇADOS", "SOBRAL", "CE");
    doc("0000000007", 11, QDate(2024, 4, 7), "100", "0", "0", "0", "SOBRAL", "CE");
    struct Caso {
        const char *nome;
        relhist::Filtro f;
        QStringList esperado;
    } const casos[] = {
        // The end "B" takes in "BETA SOLADOS" and "BÉTULA CALÇADOS"; DELTA has only a deleted
        // document.
        {"A a B", {Modo::Nome, "A", "B", {}, {}, {}}, {"7", "8", "11"}},
        {"B a B", {Modo::Nome, "B", "B", {}, {}, {}}, {"8", "11"}},
        {"só o fim", {Modo::Nome, {}, "ALFA", {}, {}, {}}, {"7"}},
        {"só o início", {Modo::Nome, "BETA", {}, {}, {}, {}}, {"8", "11", "9"}},
        {"sem faixa", {Modo::Nome, {}, {}, {}, {}, {}}, {"7", "8", "11", "9"}},
        {"entrada em junho", {Modo::Nome, {}, {}, {}, QDate(2024, 6, 1), QDate(2024, 6, 30)}, {"7"}},
        {"cidade do cadastro", {Modo::CidadeUF, "CRATO", "CRATO", {}, {}, {}}, {"8"}},
        {"uf", {Modo::CidadeUF, {}, {}, "PE", {}, {}}, {"9"}},
        {"uf só vale por cidade", {Modo::Nome, {}, {}, "PE", {}, {}}, {"7", "8", "11", "9"}},
        {"texto com aspas", {Modo::CidadeUF, {}, {}, "X' or '1'='1", {}, {}}, {}},
        {"nome com aspas", {Modo::Nome, "Z' or '1'='1", {}, {}, {}, {}}, {}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(relhist::SelecionaFornecedores(c.f), !c.esperado.isEmpty());
        EXPECT_EQ(coluna(FModulePA->IBDSFornec, "CODIGO"), c.esperado);
    }
}

TEST_F(RelHistoricoDF, HistoricoDoFornecedorMaisNovoPrimeiroETotalGeralDosRodapes)
{
    ASSERT_TRUE(relhist::SelecionaFornecedores({}));
    TFRMPDFHist r;
    ASSERT_TRUE(r.prepara());
    EXPECT_EQ(textos(r, "QRDBTxtNOME"), (QStringList{"ALFA COUROS", "BETA SOLADOS", "CURTUME NORTE"}));
    // Newest entry first within each supplier.
    EXPECT_EQ(textos(r, "QRDBTxtDocCODIGO"), (QStringList{"0000000003", "0000000002", "0000000001", "0000000004", "0000000005"}));
    // The document's value is the document's own total: 1000 - 100 + 50 + 30.
    const QStringList vrDF = textos(r, "QRDBTxtDocVrDF");
    ASSERT_EQ(vrDF.size(), 5);
    EXPECT_EQ(vrDF[2], QStringLiteral("980,00"));
    EXPECT_EQ(vrDF[2], vrDFDoDocumento("0000000001"));
    EXPECT_EQ(textos(r, "QRLblVrDF"), (QStringList{"1.780,00", "200,00", "200,00"}));
    EXPECT_EQ(textos(r, "QRLblValor"), (QStringList{"1.800,00", "200,00", "200,00"}));
    // Each grand total is the sum of its footers.
    for (const auto &[rodape, geral] : {std::pair<const char *, const char *>{"QRLblValor", "QRLblTtlValor"},
                                        {"QRLblVrDescont", "QRLblTtlVrDescont"},
                                        {"QRLblVrLiqDF", "QRLblTtlVrLiqDF"},
                                        {"QRLblVrDF", "QRLblTtlVrDF"}}) {
        const QStringList g = textos(r, geral);
        ASSERT_EQ(g.size(), 1) << geral;
        EXPECT_EQ(soma(textos(r, rodape)).formata(QStringLiteral("###,###,##0.00")), g[0]) << geral;
    }
    EXPECT_EQ(textos(r, "QRLblTtlVrDF"), QStringList{"2.180,00"});
    // A second preparation (printing from the preview) starts again from zero.
    ASSERT_TRUE(r.prepara());
    EXPECT_EQ(textos(r, "QRLblTtlVrDF"), QStringList{"2.180,00"});
    semProblemas(r);
}

TEST_F(RelHistoricoDF, ProdutoSinteticoEAnalitico)
{
    TFRMPDFProd sint;
    ASSERT_TRUE(relhist::SelecionaProdutos(sint.IBDSMPDFItem.get(), {}, false));
    ASSERT_TRUE(sint.prepara());
    // COURO at 90 twice (documents 1 and 4), at 95 once: two lines; deleted rows left out.
    EXPECT_EQ(textos(sint, "QRDBTxtPROD"), (QStringList{"COURO", "COURO", "SOLA"}));
    EXPECT_EQ(textos(sint, "QRDBTxtQUANT"), (QStringList{"11,00", "4,00", "5,00"}));
    EXPECT_EQ(textos(sint, "QRLblVrTotal"), (QStringList{"990,00", "380,00", "10,00"}));
    EXPECT_EQ(textos(sint, "QRLblTtlGeral"), QStringList{"Total Geral : 1.380,00"});
    ASSERT_TRUE(sint.prepara());
    EXPECT_EQ(textos(sint, "QRLblTtlGeral"), QStringList{"Total Geral : 1.380,00"});
    semProblemas(sint);

    TFRMPDFProd2 anal;
    ASSERT_TRUE(relhist::SelecionaProdutos(anal.IBDSMPDFItem.get(), {}, true));
    ASSERT_TRUE(anal.prepara());
    // One line per product, price and document, newest entry first.
    EXPECT_EQ(textos(anal, "QRDBTxtDocCODIGO"), (QStringList{"0000000004", "0000000001", "0000000002", "0000000001"}));
    EXPECT_EQ(textos(anal, "QRDBTxtQUANT"), (QStringList{"1,00", "10,00", "4,00", "5,00"}));
    // The document's value includes its substitution ICMS, as the document shows it.
    const QStringList vrDF = textos(anal, "QRLblVrDF");
    ASSERT_EQ(vrDF.size(), 4);
    EXPECT_EQ(vrDF[1], vrDFDoDocumento("0000000001"));
    EXPECT_EQ(vrDF[1], QStringLiteral("980,00"));
    EXPECT_EQ(textos(anal, "QRLblTtlGeral"), QStringList{"Total Geral : 1.380,00"});
    semProblemas(anal);

    // By city: the document's city, not the supplier register's.
    TFRMPDFProd cidade;
    ASSERT_TRUE(relhist::SelecionaProdutos(cidade.IBDSMPDFItem.get(), {Modo::CidadeUF, "RECIFE", "RECIFE", {}, {}, {}}, false));
    EXPECT_EQ(coluna(cidade.IBDSMPDFItem.get(), "QUANT"), QStringList{"1"});
    // A product range ending in "C" takes in COURO; typed quotes select nothing.
    EXPECT_TRUE(relhist::SelecionaProdutos(cidade.IBDSMPDFItem.get(), {Modo::Nome, {}, "C", {}, {}, {}}, false));
    EXPECT_EQ(coluna(cidade.IBDSMPDFItem.get(), "PROD"), (QStringList{"COURO", "COURO"}));
    EXPECT_FALSE(relhist::SelecionaProdutos(cidade.IBDSMPDFItem.get(), {Modo::Nome, "Z' or '1'='1", {}, {}, {}, {}}, false));
}

TEST_F(RelHistoricoDF, DialogoTrocaOModoEVoltaAoInicio)
{
    teste::CapturaPrevia captura;
    TFRelMPDFHist form;
    DialogosTeste d;
    d.espera<TFRelMPDFHist>([this](TFRelMPDFHist &f) {
        EXPECT_TRUE(f.RGrpTipo0->isChecked());
        EXPECT_FALSE(f.CBoxUF->isVisible());
        EXPECT_EQ(f.GrpBoxTipo->title(), QStringLiteral("Fornecedor"));
        f.MEdInicial->setText(QStringLiteral("01/01/20"));
        f.MEdFinal->setText(QStringLiteral("31/01/20"));
        f.BtnPesquisar->click();
        EXPECT_EQ(msgs.textos(), QStringList{QString::fromUtf8(relhist::MsgNadaEncontrado)});
        msgs.limpa();
        // By city and state, with empty dates.
        f.RGrpTipo1->click();
        EXPECT_TRUE(f.CBoxUF->isVisible());
        EXPECT_EQ(f.GrpBoxTipo->title(), QStringLiteral("Cidade - UF"));
        f.CBoxUF->setCurrentText(QStringLiteral("PE"));
        f.MEdInicial->clear();
        f.MEdFinal->clear();
        f.BtnPesquisar->click();
        EXPECT_TRUE(msgs.textos().isEmpty()) << msgs.textos().join('|').toStdString();
        // Shown afresh: by supplier, no state.
        EXPECT_TRUE(f.RGrpTipo0->isChecked());
        EXPECT_FALSE(f.CBoxUF->isVisible());
        EXPECT_EQ(f.CBoxUF->currentIndex(), 0);
        f.done(0);
    });
    ExecutaModal(form);
    ASSERT_EQ(captura.documentos.size(), 1);
    EXPECT_EQ(captura.textos(QStringLiteral("QRDBTxtNOME")), QStringList{"CURTUME NORTE"});
}

TEST_F(RelHistoricoDF, DialogoDoProdutoSinteticoPorPadrao)
{
    teste::CapturaPrevia captura;
    TFRelMPDFProd form;
    DialogosTeste d;
    d.espera<TFRelMPDFProd>([](TFRelMPDFProd &f) {
        EXPECT_TRUE(f.RGrpTipo21->isChecked());
        EXPECT_EQ(f.GrpBoxTipo->title(), QStringLiteral("Produto"));
        f.MEdInicial->clear();
        f.MEdFinal->clear();
        f.EdFinal->setText(QStringLiteral("C"));
        f.BtnPesquisar->click();
        // Shown afresh after the report: summary again, the range cleared.
        EXPECT_TRUE(f.RGrpTipo21->isChecked());
        EXPECT_TRUE(f.EdFinal->text().isEmpty());
        f.RGrpTipo20->setChecked(true);
        f.MEdInicial->clear();
        f.MEdFinal->clear();
        f.EdFinal->setText(QStringLiteral("C"));
        f.BtnPesquisar->click();
        f.done(0);
    });
    ExecutaModal(form);
    ASSERT_EQ(captura.documentos.size(), 2);
    EXPECT_EQ(captura.textos(QStringLiteral("QRLblTtlGeral")), QStringList{"Total Geral : 1.370,00"});
    EXPECT_EQ(captura.textos(QStringLiteral("QRLblVrDF"), 1).size(), 3);
}

TEST_F(RelHistoricoDF, MenusDosHistoricos)
{
    RegistraFormulariosCompras();
    for (const char *n : {"TFRelMPDFHist", "TFRelMPDFProd"})
        EXPECT_TRUE(FormRegistrado(QString::fromLatin1(n))) << n;
}

} // namespace
