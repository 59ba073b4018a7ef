// The payable forms and report driven as a user would: a settled payable refused on load,
// partial payments keeping "Baixar Documento" locked, and the report listing under each
// payable only the partial payments of its own supplier.

#include "finance/financeiro_regras.h"
#include "finance/pag_relatorio.h"
#include "finance/tfpagbaixa.h"
#include "core/loc/formloc.h"
#include "finance/tfpaginc.h"
#include "sales/test_vendas_comum.h"
#include "support/confere_pagina.h"
#include "support/pressao_botao.h"
#include "support/teclas_adiante.h"
#include "support/valores_longos.h"

#include <QCheckBox>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

#include <memory>

namespace vx::teste {
namespace {

class PagForms : public teste::Vendas {
protected:
    void SetUp() override
    {
        Vendas::SetUp();
        insere("FORNEC", {"CODIGO", "NOME", "PJ", "FLAG"}, {5, "CURTUME BOA VISTA", "Sim", 1});
        insere("FORNEC", {"CODIGO", "NOME", "PJ", "FLAG"}, {6, "SOLADOS NORTE", "Sim", 1});
        insere("TIPDOC", {"TIPO", "FLAG"}, {"DUPLICATA", 1});
    }
    void pag(const char *cod, int fornec, const char *baixa, const char *vrConta, const char *valor = "1000")
    {
        insere("PAG", {"CODIGO", "CODFORNEC", "FORNEC", "PJ", "TIPO", "DTDOC", "DTVENC", "VALOR", "VRJURO", "VRLIQ", "VRCONTA",
                       "BAIXA", "FLAG"},
               {cod, fornec, fornec == 5 ? "CURTUME BOA VISTA" : "SOLADOS NORTE", "Sim", "DUPLICATA", QDate(2024, 5, 1),
                QDate(2024, 5, 10), valor, "1", valor, vrConta, baixa, 1});
    }
    static void digita(QLineEdit *campo, const QString &texto)
    {
        campo->setFocus(Qt::MouseFocusReason);
        for (const QChar ch : texto)
            QTest::sendKeyEvent(QTest::Click, campo, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
    static void vaiPara(QWidget *destino) { destino->setFocus(Qt::TabFocusReason); }
};

TEST_F(PagForms, PagamentoBaixadoOuComValorPorContaRecusadoAoCarregar)
{
    pag("NF1", 5, "Sim", "0");
    pag("NF2", 5, "Não", "100");
    pag("NF3", 5, "Não", "0");
    struct Caso {
        const char *codigo, *msg;
    } const casos[] = {{"NF1", "Documento já foi dado baixa.  Alteração negada."},
                       {"NF2", "Documento já recebeu valor por conta.  Alteração negada."},
                       {"NF3", nullptr}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.codigo);
        msgs.limpa();
        TFPagInc form;
        DialogosTeste d;
        d.espera<TFPagInc>([&](TFPagInc &f) {
            digita(f.EdCodigo, QString::fromLatin1(c.codigo));
            vaiPara(f.EdCodFornec);
            digita(f.EdCodFornec, QStringLiteral("5"));
            vaiPara(f.CBoxTipo);
            if (c.msg) {
                EXPECT_TRUE(f.EdCodigo->text().isEmpty());
                EXPECT_FALSE(f.BtnExcluir->isEnabled());
            } else {
                EXPECT_EQ(f.EdFornec->text(), QStringLiteral("CURTUME BOA VISTA"));
                EXPECT_EQ(f.CBoxTipo->currentText(), QStringLiteral("DUPLICATA"));
                EXPECT_EQ(f.EdValor->text(), QStringLiteral("1000,00"));
                EXPECT_TRUE(f.BtnExcluir->isEnabled());
            }
            f.BtnAbandonar->click();
        });
        ExecutaModal(form);
        if (c.msg)
            EXPECT_EQ(msgs.unica(), QString::fromUtf8(c.msg));
        else
            EXPECT_TRUE(msgs.vazio()) << msgs.textos().join('|').toStdString();
    }
}

// An amount beyond what its column holds is refused on leaving the field with a message
// naming the field, and refused again by the save: the stored payable keeps its value.
TEST_F(PagForms, ValorAlemDoLimiteRecusadoNadaGravado)
{
    pag("NF3", 5, "Não", "0");
    for (const char *campo : {"EdValor", "EdJrMes", "EdMulta", "EdDescont"}) {
        SCOPED_TRACE(campo);
        msgs.limpa();
        TFPagInc form;
        DialogosTeste d;
        d.espera<TFPagInc>([&](TFPagInc &f) {
            digita(f.EdCodigo, QStringLiteral("NF3"));
            vaiPara(f.EdCodFornec);
            digita(f.EdCodFornec, QStringLiteral("5"));
            vaiPara(f.CBoxTipo);
            ASSERT_EQ(f.EdValor->text(), QStringLiteral("1000,00"));
            QLineEdit *e = f.findChild<QLineEdit *>(QLatin1String(campo));
            e->setFocus();
            e->selectAll();
            QTest::keyClicks(e, QStringLiteral("1000000000000000"));
            QTest::keyClick(e, Qt::Key_Tab);
            EXPECT_TRUE(e->hasFocus());
            ASSERT_EQ(msgs.textos().size(), 1);
            EXPECT_TRUE(msgs.unica().startsWith(QStringLiteral("Valor informado em \""))) << msgs.unica().toStdString();
            EXPECT_TRUE(msgs.unica().endsWith(QStringLiteral("\" excede o limite permitido.")));
            f.BtnGravar->setEnabled(true);
            f.BtnGravar->click();
            EXPECT_EQ(msgs.textos().size(), 2);
            f.reject();
        });
        ExecutaModal(form);
        const std::vector<QVariantList> r =
            outra().linhas(QStringLiteral("select VALOR, JRMES, MULTA, DESCONT from PAG where CODIGO = 'NF3' and FLAG <> 3"));
        ASSERT_EQ(r.size(), 1u);
        EXPECT_EQ(FixoDe(r[0][0]), Fixo(1000));
        for (int k = 1; k < 4; ++k)
            EXPECT_EQ(FixoDe(r[0][k]), Fixo()) << k;
    }
}

TEST_F(PagForms, ParciaisTravamBaixarDocumento)
{
    pag("NF4", 5, "Não", "300");
    insere("PAGPC", {"CODDOC", "CODFORNEC", "DATA", "VALOR", "FLAG"}, {"NF4", 5, QDate(2024, 5, 12), "300", 1});
    pag("NF4", 6, "Não", "0", "700");   // the same number at another supplier: no partial payment
    struct Caso {
        const char *fornec;
        bool travado;
        const char *restante;
    } const casos[] = {{"5", true, "700,00"}, {"6", false, "700,00"}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.fornec);
        TFPagBaixa form;
        DialogosTeste d;
        d.espera<TFPagBaixa>([&](TFPagBaixa &f) {
            digita(f.EdCodigo, QStringLiteral("NF4"));
            vaiPara(f.EdCodFornec);
            digita(f.EdCodFornec, QString::fromLatin1(c.fornec));
            vaiPara(f.RBtnBaixar);
            EXPECT_EQ(f.EdVrRest->text(), QString::fromLatin1(c.restante));
            EXPECT_EQ(f.DBGrdPagPC->rowCount(), c.travado ? 1 : 0);
            f.RBtnBaixar->click();
            EXPECT_EQ(f.RBtnBaixar->isChecked(), !c.travado);
            EXPECT_EQ(f.RBtnConta->isChecked(), c.travado);
            EXPECT_EQ(f.PnBaixa->isEnabled(), !c.travado);
            EXPECT_EQ(f.BtnEliminar->isEnabled(), c.travado);
            f.BtnAbandonar->click();
        });
        ExecutaModal(form);
    }
    EXPECT_TRUE(msgs.vazio()) << msgs.textos().join('|').toStdString();
}

// A typist types ahead in the settlement: Enter on the empty payable number opens the list
// of payables, and the supplier's name typed straight on is the list's search, whole (none
// of it lost while the number was looked up and the list came up).  The payable chosen
// there is loaded.  Both while the keys wait for the program and struck one every 30 ms.
// The list opened again takes the new name typed ahead as its search.
TEST_F(PagForms, TeclasDigitadasAposONumeroChegamInteirasALista)
{
    pag("NF3", 5, "Não", "0");
    pag("NF9", 6, "Não", "0");
    for (const bool naFila : {true, false}) {
        SCOPED_TRACE(naFila ? "all queued before the lookup" : "a key every 30 ms");
        const QString teclas = QStringLiteral("\rCURTUME");
        std::unique_ptr<Datilografo> datilografo;
        auto esperaTeclas = [&] {
            if (datilografo)
                datilografo->esperaTerminar();
            for (int i = 0; i < 10; ++i)
                QCoreApplication::processEvents();
        };
        QString busca, buscaDeNovo;
        TFPagBaixa form;
        DialogosTeste d;
        d.espera<TFPagBaixa>([&](TFPagBaixa &f) {
             AtivaJanela(&f);
             f.EdCodigo->setFocus(Qt::TabFocusReason);
             {
                 // The lookups as slow as on a busy server: several keys are struck meanwhile.
                 BancoLento lento;
                 if (naFila)
                     TeclasNaFila(&f, teclas);
                 else
                     datilografo = std::make_unique<Datilografo>(&f, teclas);
                 esperaTeclas();
             }
             EXPECT_EQ(f.EdCodigo->text(), QStringLiteral("NF3"));
             EXPECT_EQ(f.EdFornec->text(), QStringLiteral("CURTUME BOA VISTA"));
             // Back to an empty number: the list once more, another name typed ahead.
             f.BtnAbandonar->setFocus();
             f.EdCodigo->clear();
             f.EdCodigo->setFocus(Qt::TabFocusReason);
             datilografo.reset();
             TeclasNaFila(&f, QStringLiteral("\rSOLADOS"));
             esperaTeclas();
             EXPECT_EQ(f.EdCodigo->text(), QStringLiteral("NF9"));
             EXPECT_EQ(f.EdFornec->text(), QStringLiteral("SOLADOS NORTE"));
             f.BtnAbandonar->click();
         })
            .espera([&](QDialog &l) {
                esperaTeclas();
                auto &lista = dynamic_cast<FormLoc &>(l);
                busca = lista.EdLoc->text();
                lista.BtnBusca->click();
                lista.BtnExportar->click();
            })
            .espera([&](QDialog &l) {
                esperaTeclas();
                auto &lista = dynamic_cast<FormLoc &>(l);
                buscaDeNovo = lista.EdLoc->text();
                lista.BtnBusca->click();
                lista.BtnExportar->click();
            });
        ExecutaModal(form);
        EXPECT_EQ(busca, QStringLiteral("CURTUME"));
        EXPECT_EQ(buscaDeNovo, QStringLiteral("SOLADOS"));
    }
    EXPECT_TRUE(msgs.vazio()) << msgs.textos().join('|').toStdString();
}

// A payable typed by Enter from field to field and saved, "Gravar" pressed each way the
// user presses it: the form starts again at the document number, empty; Enter on the empty
// number goes to the payables (their list), never to the supplier's field and list.
TEST_F(PagForms, DepoisDeGravarOEnterComecaPeloNumero)
{
    pag("NF3", 5, "Não", "0");
    for (const ModoPressao &modo : ModosPressao) {
        if (modo.modo == Pressao::Acelerador)
            continue;   // "Gravar" has no letter
        SCOPED_TRACE(modo.nome);
        msgs.limpa();
        msgs.responde(BotaoMsg::Sim);   // "Deseja incluir novo Pagamento?"
        const QString numero = QStringLiteral("NX") + QString::number(int(modo.modo));
        QString focoAposGravar, textoAposGravar, listaAberta;
        TFPagInc form;
        DialogosTeste d;
        d.espera<TFPagInc>([&](TFPagInc &f) {
             AtivaJanela(&f);
             auto enter = [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); };
             auto digitaAqui = [](const QString &t) {
                 for (const QChar c : t)
                     QTest::keyClick(QApplication::focusWidget(), char(c.unicode()));
             };
             ASSERT_EQ(QApplication::focusWidget(), f.EdCodigo);
             digitaAqui(numero);
             enter();                                        // to "Pessoa Jurídica"
             enter();                                        // to the supplier
             digitaAqui(QStringLiteral("5"));
             enter();                                        // the new payable offered; the type
             ASSERT_EQ(QApplication::focusWidget(), f.CBoxTipo);
             QTest::keyClick(f.CBoxTipo, Qt::Key_Down);      // the list opens on the type shown
             QTest::keyClick(f.CBoxTipo->view(), Qt::Key_Down);
             QTest::keyClick(f.CBoxTipo->view(), Qt::Key_Return);
             enter();
             enter();                                        // the dates
             enter();
             digitaAqui(QStringLiteral("300"));
             for (int i = 0; i < 5; ++i)                     // value, interest, fine, discount, remark
                 enter();
             ASSERT_EQ(QApplication::focusWidget(), f.BtnGravar);
             Pressiona(f.BtnGravar, modo.modo);
             focoAposGravar = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
             textoAposGravar = f.EdCodigo->text();
             enter();                                        // on the empty number
             f.BtnAbandonar->click();
         })
            .espera([&](QDialog &l) {
                listaAberta = QString::fromLatin1(l.metaObject()->className());
                l.reject();
            });
        ExecutaModal(form);
        EXPECT_EQ(focoAposGravar, QStringLiteral("EdCodigo"));
        EXPECT_EQ(textoAposGravar, QString());
        EXPECT_EQ(listaAberta, QStringLiteral("vx::TFPagLoc")) << "Enter on the empty number opened another list";
        const std::vector<QVariantList> r = outra().linhas(
            QStringLiteral("select CODFORNEC, VALOR from PAG where CODIGO = '%1' and FLAG <> 3").arg(numero));
        ASSERT_EQ(r.size(), 1u);
        EXPECT_EQ(FixoDe(r[0][1]), Fixo(300));
    }
}

TEST(RelatorioPagamento, CondicoesDoDialogo)
{
    using namespace financeiro::relpag;
    struct Caso {
        Filtro f;
        const char *condicao;   // the line after "where Flag <> 3" ("" : none)
        const char *ordem;
    } const casos[] = {
        {{"", "", 1, 0, "", ""}, "and Baixa <> 'Sim'", "order by DtVenc, Codigo"},
        {{"", "", 0, 4, "A", "B"}, "and Fornec between 'A' and 'Bzzz'", "order by DtVenc, Fornec"},
        {{"", "", 3, 3, "7", ""}, "and CodFornec >= 7 and Baixa <> 'Sim' and VrConta <> 0", "order by DtVenc, CodFornec"},
        {{"01/05/24", "", 2, 6, "", ""}, "and DtVenc >= '05/01/2024' and Baixa = 'Sim'", "order by DtVenc, DtPgto"},
        {{"", "", 0, 0, "", ""}, "", "order by DtVenc, Codigo"},
    };
    for (const Caso &c : casos) {
        const QStringList sql = Sql(c.f);
        ASSERT_GE(sql.size(), 3);
        EXPECT_EQ(sql.first(), QStringLiteral("select * from Pag"));
        EXPECT_EQ(sql.last(), QString::fromLatin1(c.ordem));
        const QString cond = sql.size() == 4 ? sql.at(2).simplified() : QString();
        EXPECT_EQ(cond, QString::fromLatin1(c.condicao));
    }
}

TEST_F(PagForms, RelatorioTotaisEParciaisDoFornecedor)
{
    pag("X", 5, "Não", "300");
    insere("PAGPC", {"CODDOC", "CODFORNEC", "DATA", "VALOR", "FLAG"}, {"X", 5, QDate(2024, 5, 12), "300", 1});
    pag("X", 6, "Não", "0", "700");
    pag("Y", 6, "Sim", "0", "200");
    executa("update Pag set VrPgto = 210 where Codigo = 'Y'");
    db::DataSet *ds = FModuleDoc->IBDSPag;
    ds->close();
    ds->setSql(QStringList{"select * from Pag", "where Flag <> 3", "order by Codigo, CodFornec"});
    ds->open();
    const financeiro::relpag::Totais t = financeiro::relpag::Soma(ds);
    EXPECT_EQ(t.porConta, Fixo(300));    // on account of the open X of supplier 5
    EXPECT_EQ(t.emAberto, Fixo(1400));   // its remaining 700 + the net 700 of supplier 6's X
    EXPECT_EQ(t.pago, Fixo(210));
    EXPECT_EQ(t.geral(), Fixo(1910));

    TFRPag r;
    ASSERT_TRUE(r.prepara());
    // Each payable line is followed by its own partial payments.
    QStringList linhas;
    for (const rel::Pagina &p : r.documento().paginas)
        for (const rel::ItemPagina &i : p.itens)
            if (i.tipo == rel::TipoItem::Texto && (i.texto == QStringLiteral("CURTUME BOA VISTA") || i.texto == QStringLiteral("SOLADOS NORTE")
                                                    || i.texto == QStringLiteral("Valor dado por conta")))
                linhas << i.texto;
    EXPECT_EQ(linhas, (QStringList{"CURTUME BOA VISTA", "Valor dado por conta", "SOLADOS NORTE", "SOLADOS NORTE"}));
    teste::ConferePagina confere(r);
    const QStringList problemas = confere.problemas(r.documento());
    EXPECT_TRUE(problemas.isEmpty()) << problemas.join('\n').toStdString();
}

// Amounts of 9.999.999,99 in every amount field, rates of 100 %, a long supplier name and
// remark: each shows whole in its field, in the analytic and in the synthetic report.
TEST_F(PagForms, RelatorioComValoresLongosCabeNaPagina)
{
    pag("X", 5, "Não", "9999999.99", "9999999.99");
    executa("update Pag set FORNEC = ?, OBS = ?, VRDESC = 9999999.99, VRJURO = 9999999.99, VRMULTA = 9999999.99, "
            "VRJRPGTO = 9999999.99, VRPGTO = 9999999.99, DESCONT = 100, JRMES = 100, MULTA = 100, DTPGTO = ?",
            {teste::longo::TextoLongo(40), teste::longo::TextoLongo(52, 3), QDate(2025, 12, 28)});
    db::DataSet *ds = FModuleDoc->IBDSPag;
    ds->close();
    ds->setSql(QStringList{"select * from Pag", "where Flag <> 3", "order by Codigo, CodFornec"});
    ds->open();
    for (bool sintetico : {false, true}) {
        SCOPED_TRACE(sintetico ? "sintético" : "analítico");
        TFRPag r(nullptr, sintetico);
        ASSERT_TRUE(r.prepara());
        QStringList valores;
        for (const rel::Pagina &p : r.documento().paginas)
            for (const rel::ItemPagina &i : p.itens)
                if (i.texto == QStringLiteral("9.999.999,99"))
                    valores << i.origem;
        EXPECT_GE(valores.size(), sintetico ? 4 : 8) << valores.join(' ').toStdString();
        const QStringList problemas = teste::ConferePagina(r).problemas(r.documento());
        EXPECT_TRUE(problemas.isEmpty()) << problemas.join('\n').toStdString();
    }
}

} // namespace
} // namespace vx::teste
