// The received-document forms driven offscreen as a user would: the number filled with
// zeros, the identification checks, items and instalments stored as they are added, the
// totals of the form, the save questions and the cancel of a new document.

#include "core/menus/registro_formularios.h"
#include "core/ui/modal.h"
#include "purchasing/df_recebido_regras.h"
#include "purchasing/registro_compras.h"
#include "parties/fornecloc.h"
#include "purchasing/tfdfrecebido.h"
#include "sales/test_vendas_comum.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

using namespace vx;
using vx::teste::DialogosTeste;

namespace {

// Kept in its masked form, because SetUp registers the supplier under this exact text and
// identifica types it back. The keyboard test types the same fourteen digits without punctuation.
const QString CnpjForn = QStringLiteral("11.222.333/0001-81");

// Every test but the menu one queues a lambda for the form's class and then calls ExecutaModal,
// which blocks while the lambda drives the form. The lambda has to close the form with done(0) for
// the call to return, and database checks placed after it see the state left by the closing.
class DFRecForms : public teste::Vendas {
protected:
    void SetUp() override
    {
        Vendas::SetUp();
        recebido::InstalaCalculados();
        // DIEFREGIME is stored as one digit, without the leading zero. The totals test relies on
        // it when it expects RTVrOutros to equal the whole document value.
        executa("update CONTROLE set DFEDEC = 2, DIEFREGIME = '7'");
        // Code 7 is what the stored instalments are later searched by, and PJ "Sim" makes the
        // legal person's rate apply in the CFOP test.
        insere("FORNEC", {"CODIGO", "NOME", "ENDER", "BAIRRO", "CIDADE", "UF", "CEP", "CNPJ", "CGF", "PJ", "FLAG"},
               {7, "CURTUME BOA VISTA", "RUA A, 10", "CENTRO", "FORTALEZA", "CE", "60.000-000", CnpjForn, "0601", "Sim", 1});
    }
    // Number and supplier typed, identification accepted, decimals panel left.
    void identifica(TFDFRecebido &f, const QString &numero)
    {
        // The exit handlers are called directly, so no focus moves here. Where the form has a
        // model box the caller must select a model first, since PnlDFExit refuses a document
        // without one.
        f.EdCodigo->setText(numero);
        EXPECT_TRUE(f.EdCodigoExit());
        f.MEdCNPJ_CPF->setText(CnpjForn);
        EXPECT_TRUE(f.MEdCNPJ_CPFExit());
        // A failed ASSERT returns from this helper only. The calling lambda goes on with an
        // unidentified document, so the messages printed here are the ones to read first.
        ASSERT_TRUE(f.PnlDFExit()) << msgs.textos().join('|').toStdString();
        f.PnQtDecExit();
    }
    void item(TFDFRecebido &f, const char *prod, const char *quant, const char *liq)
    {
        f.EdCodProd->setText(QString::fromLatin1(prod));
        // The colour edit is null in the miscellaneous-material form, so this one test guards both
        // the colour and the type code.
        if (f.EdCodCor) {
            f.EdCodCor->setText(QStringLiteral("1"));
            f.EdCodTipo->setText(QStringLiteral("2"));
        }
        f.EdProd->setText(QStringLiteral("PRODUTO"));
        // Quantity and both unit values are set before the exit handler runs, because it works out
        // the totals from them: 3 at 10,50 gives the 31,50 checked later.
        f.REdQuant->setText(QString::fromLatin1(quant));
        f.REdVrLiq->setText(QString::fromLatin1(liq));
        f.REdVrBruto->setText(QString::fromLatin1(liq));
        EXPECT_TRUE(f.REdQuantExit(f.REdVrLiq));
        // The rate is typed as non-zero on purpose, since a zero rate would be replaced by the one
        // registered for the CFOP.
        f.REdNICMS->setText(QStringLiteral("17"));
        EXPECT_TRUE(f.REdQuantExit(f.REdNICMS));
        // The answer is queued before the click, because the question is asked while the click is
        // still being handled.
        msgs.responde(BotaoMsg::Nao);   // "Lançar outro item ?"
        f.BtnPAcresc->click();
    }
    void duplicata(TFDFRecebido &f, const char *sufixo, const char *valor)
    {
        // The field must hold just the document prefix at this point: "0000000042/" plus "1" gives
        // instalment "0000000042/1". Leftover text would end up inside the code.
        f.EdCodigoPag->setText(f.EdCodigoPag->text() + QString::fromLatin1(sufixo));
        f.REdValorPag->setText(QString::fromLatin1(valor));
        msgs.responde(BotaoMsg::Nao);   // "Lançar outra duplicata ?"
        f.BtnDAcresc->click();
        // An answer still pending means the add was refused before its closing question. It would
        // then be taken by the next, unrelated question.
        EXPECT_EQ(msgs.pendentes(), 0) << msgs.textos().join('|').toStdString();
    }
    // The helper adds no filter of its own: the caller's SQL must exclude Flag 3 to count live
    // rows only. Some callers leave the filter out to count every row.
    int vivos(const char *sql) { return valorNoBanco(QString::fromUtf8(sql)).toInt(); }
};


// Each case leaves exactly one of the three requirements unmet and expects exactly one message, so
// an extra or different complaint fails too. A number of "0" counts as not given.
TEST_F(DFRecForms, IdentificacaoNaOrdemENumeroComZeros)
{
    TFMPDFInc form;
    DialogosTeste d;
    d.espera<TFMPDFInc>([this](TFMPDFInc &f) {
        struct Caso {
            const char *numero;
            bool cnpj;
            int modelo;
            const char *msg;
        } const casos[] = {
            {"0", true, 1, "Tem que ser informado número do documento fiscal"},
            {"123", false, 1, "Tem que ser informado CNPJ do fornecedor"},
            {"123", true, -1, "Tem que ser informado modelo do documento fiscal"},
        };
        for (const Caso &c : casos) {
            // Clearing the messages keeps each comparison limited to the current case.
            msgs.limpa();
            f.EdCodigo->setText(QString::fromLatin1(c.numero));
            f.MEdCNPJ_CPF->setText(c.cnpj ? CnpjForn : QString());
            f.CBoxModelo->setCurrentIndex(c.modelo);
            EXPECT_FALSE(f.PnlDFExit());
            EXPECT_EQ(msgs.textos(), QStringList{QString::fromUtf8(c.msg)});
        }
        f.CBoxModelo->setCurrentIndex(1);
        f.EdCodigo->setText(QStringLiteral("123"));
        EXPECT_TRUE(f.EdCodigoExit());
        // The number is filled to ten digits, so "123" gets seven zeros in front. Stored rows are
        // searched by this padded form.
        EXPECT_EQ(f.EdCodigo->text(), QStringLiteral("0000000123"));
        f.done(0);
    });
    ExecutaModal(form);
}

// Items and instalments reach the database while the header does not exist yet, and the header is
// written only by an accepted save. The amounts build on each other, so changing one item changes
// nearly all the figures below.
TEST_F(DFRecForms, DocumentoNovoComItensEDuplicatasGravado)
{
    TFMPDFInc form;
    DialogosTeste d;
    d.espera<TFMPDFInc>([this](TFMPDFInc &f) {
        f.CBoxModelo->setCurrentIndex(1);
        identifica(f, QStringLiteral("42"));
        EXPECT_EQ(f.FEdNome->text(), QStringLiteral("CURTUME BOA VISTA"));
        // Identification prepares the instalment code as the padded number and a slash, and the
        // user adds only the suffix.
        EXPECT_EQ(f.EdCodigoPag->text(), QStringLiteral("0000000042/"));
        item(f, "P", "3", "10,50");
        EXPECT_EQ(f.REdNBaseICMS->text(), QStringLiteral("0,00"));   // cleared after the add
        // The item is already stored under the padded number before any save. Its ICMS base is 3 x
        // 10,50 = 31,50.
        EXPECT_EQ(vivos("select count(*) from MPDFItem where Flag <> 3 and CodDF = '0000000042' and NBaseICMS = 31.5"), 1);
        item(f, "Q", "1", "968,50");
        // 31,50 from the first item plus 968,50 from the second.
        EXPECT_EQ(f.RTValor->text(), QStringLiteral("1000,00"));
        // Freight and a 10 % discount in percent.
        f.REdVrFrete->setText(QStringLiteral("20"));
        EXPECT_TRUE(f.REdQuantExit(f.REdVrFrete));
        f.REdDescont->setText(QStringLiteral("10"));
        EXPECT_TRUE(f.REdQuantExit(f.REdDescont));
        // 10 % of the 1000,00 in items is 100,00, which leaves 900,00 net. The freight of 20 is
        // added after the discount and is not reduced by it, giving 920,00.
        EXPECT_EQ(f.REdVrDescont->text(), QStringLiteral("100,00"));
        EXPECT_EQ(f.RTVrLiqDF->text(), QStringLiteral("900,00"));
        EXPECT_EQ(f.RTVrDF->text(), QStringLiteral("920,00"));
        EXPECT_EQ(f.RTVrOutros->text(), QStringLiteral("920,00"));   // regime "7" counts as "07"
        EXPECT_EQ(f.RTNBaseICMS->text(), QStringLiteral("900,00"));  // the discount on the bases
        // The daily interest follows the value.
        f.REdJrMes->setText(QStringLiteral("3"));
        EXPECT_TRUE(f.REdQuantExit(f.REdJrMes));
        f.REdValorPag->setText(QStringLiteral("1000"));
        EXPECT_TRUE(f.REdQuantExit(f.REdValorPag));
        // 3 % a month on 1000 is 30,00, and a thirtieth of that is 1,00 a day.
        EXPECT_EQ(f.REdVrJuro->text(), QStringLiteral("1,00"));
        // The code goes back to the bare prefix so that the helper's suffix lands directly after
        // the slash.
        f.EdCodigoPag->setText(QStringLiteral("0000000042/"));
        // One cent short of the 920,00 total, the smallest difference that must still raise the
        // question on saving.
        duplicata(f, "1", "919,99");
        EXPECT_EQ(vivos("select count(*) from Pag where Flag <> 3 and CodVinc = '0000000042' and CodFornec = 7"
                        " and Tipo = 'Duplicata' and Baixa = 'Não'"),
                  1);
        // Save: the instalments differ from the total, so the user is asked; "Não" keeps the form.
        f.MEdCFOPDF->setText(QStringLiteral("1.101"));
        // Earlier questions are dropped so that the count of one below covers this save alone.
        msgs.limpa();
        msgs.responde(BotaoMsg::Nao);
        f.BtnGravarClick();
        ASSERT_EQ(msgs.textos().size(), 1);
        EXPECT_TRUE(msgs.textos().front().startsWith(QStringLiteral("Valor total da(s) duplicata(s) : 919,99")));
        // Counted without a Flag filter: after "Não" there must be no header row at all, not even
        // one marked as deleted.
        EXPECT_EQ(vivos("select count(*) from MPDF"), 0);
        msgs.responde(BotaoMsg::Sim);
        f.BtnGravarClick();
        f.done(0);
    });
    ExecutaModal(form);
    // Valor keeps the sum of the items, 1000, and not the 920 of the document. VrDescont holds the
    // amount of 100 and not the 10 % typed.
    EXPECT_EQ(vivos("select count(*) from MPDF where Flag <> 3 and Codigo = '0000000042' and Item = 'Sim' and Util = 'Sim'"
                    " and Valor = 1000 and VrDescont = 100 and QtDec = 2"),
              1);
}

// Closing an unsaved document that already has stored rows asks first. "Não" keeps form and rows,
// while "Sim" removes items and instalments together.
TEST_F(DFRecForms, FecharDocumentoNovoComItensPerguntaEExcluiJuntos)
{
    TFMPDFInc form;
    DialogosTeste d;
    d.espera<TFMPDFInc>([this](TFMPDFInc &f) {
        f.CBoxModelo->setCurrentIndex(1);
        identifica(f, QStringLiteral("42"));
        item(f, "P", "1", "10");
        duplicata(f, "1", "10");
        msgs.limpa();
        msgs.responde(BotaoMsg::Nao);
        f.done(0);
        EXPECT_EQ(msgs.textos(), QStringList{QStringLiteral("Deseja cancelar documento atual e excluir dados já armazenados ?")});
        // The item must survive the refused cancel. The second done(0) below works because the
        // first one left the form open.
        EXPECT_EQ(vivos("select count(*) from MPDFItem where Flag <> 3"), 1);
        msgs.responde(BotaoMsg::Sim);
        f.done(0);
    });
    ExecutaModal(form);
    EXPECT_EQ(vivos("select count(*) from MPDFItem where Flag <> 3"), 0);
    EXPECT_EQ(vivos("select count(*) from Pag where Flag <> 3"), 0);
}

TEST_F(DFRecForms, SobrasDeLancamentoInterrompidoOferecidasNaProximaVez)
{
    // The leftover is made through the rules, with no form involved. Its key is written as the
    // form builds it, with padded number and masked CNPJ, otherwise identification would not find
    // it.
    recebido::ChaveDoc c;
    c.codigo = QStringLiteral("0000000042");
    c.cnpjCpf = CnpjForn;
    c.modelo = QStringLiteral("01");
    c.codFornec = 7;
    recebido::Item i;
    i.codProd = QStringLiteral("P");
    i.quant = Fixo(1);
    i.vrLiq = Fixo(10);
    // Without this stored item the question would never come up, so the test stops here if the add
    // fails.
    ASSERT_EQ(recebido::AcrescentaItem(c, i, 2), ResultadoRegra::Feito);
    TFMPDFInc form;
    DialogosTeste d;
    d.espera<TFMPDFInc>([this](TFMPDFInc &f) {
        f.CBoxModelo->setCurrentIndex(1);
        // Queued before identifica, because the question is raised during identification.
        msgs.responde(BotaoMsg::Sim);
        identifica(f, QStringLiteral("42"));
        ASSERT_EQ(msgs.textos().size(), 1);
        EXPECT_TRUE(msgs.textos().front().contains(QStringLiteral("Deseja excluí-los ?")));
        f.done(0);
    });
    ExecutaModal(form);
    EXPECT_EQ(vivos("select count(*) from MPDFItem where Flag <> 3"), 0);
}

// A payable settled in finance meanwhile: the form shows the refusal of its change (the
// instalment typed stays) and of the document's removal on closing (the form stays open).
TEST_F(DFRecForms, DuplicataQuitadaNoFinanceiroRecusadaPeloFormulario)
{
    TFMPDFInc form;
    DialogosTeste d;
    d.espera<TFMPDFInc>([this](TFMPDFInc &f) {
        f.CBoxModelo->setCurrentIndex(1);
        identifica(f, QStringLiteral("42"));
        duplicata(f, "1", "500");
        // The row is settled directly in the database, so the form can learn of it only by reading
        // the row again when it changes or removes the instalment.
        executa("update Pag set Baixa = 'Sim' where Codigo = '0000000042/1'");
        msgs.limpa();
        // The same code is typed again, which makes this a change of the stored instalment. No
        // answer is queued, because a refusal comes before the question about another one.
        f.EdCodigoPag->setText(QStringLiteral("0000000042/1"));
        f.REdValorPag->setText(QStringLiteral("700"));
        f.BtnDAcresc->click();
        ASSERT_EQ(msgs.mensagens().size(), 1) << msgs.textos().join('|').toStdString();
        EXPECT_EQ(msgs.mensagens()[0].texto, QString::fromUtf8(recebido::MsgPagQuitado));
        EXPECT_EQ(msgs.mensagens()[0].tipo, TipoMsg::Erro);
        EXPECT_EQ(f.EdCodigoPag->text(), QStringLiteral("0000000042/1"));
        msgs.limpa();
        msgs.responde(BotaoMsg::Sim);
        f.done(0);
        EXPECT_EQ(msgs.textos(), (QStringList{QStringLiteral("Deseja cancelar documento atual e excluir dados já armazenados ?"),
                                              QString::fromUtf8(recebido::MsgPagQuitado)}));
        // The user agreed to cancel, but the removal was refused, so done(0) must not close the
        // form.
        EXPECT_TRUE(f.isVisible());
        // Reopening the payable lets the next cancel succeed. Without it the form would stay open
        // and ExecutaModal would not return.
        executa("update Pag set Baixa = 'Não' where Codigo = '0000000042/1'");
        msgs.responde(BotaoMsg::Sim);
        f.done(0);
    });
    ExecutaModal(form);
    EXPECT_EQ(vivos("select count(*) from Pag where Flag <> 3"), 0);
}

TEST_F(DFRecForms, MaterialDiversoComSuasPropriasDuplicatas)
{
    TFMDDFInc form;
    DialogosTeste d;
    d.espera<TFMDDFInc>([this](TFMDDFInc &f) {
        EXPECT_EQ(f.EdCodCor, nullptr);
        identifica(f, QStringLiteral("42"));
        item(f, "M1", "2", "5");
        // The instalment equals the item total, 2 x 5 = 10, so the save has no difference to ask
        // about and no answer is queued.
        duplicata(f, "1", "10");
        f.MEdCFOPDF->setText(QStringLiteral("1.101"));
        f.BtnGravarClick();
        f.done(0);
    });
    ExecutaModal(form);
    EXPECT_EQ(vivos("select count(*) from MDDF where Flag <> 3 and Codigo = '0000000042'"), 1);
    EXPECT_EQ(vivos("select count(*) from MDDFItem where Flag <> 3 and CodDF = '0000000042'"), 1);
    // Both kinds of document keep their instalments in Pag, and OrigVinc tells them apart. The
    // pair of counts proves the row belongs to this kind and to no other.
    EXPECT_EQ(vivos("select count(*) from Pag where Flag <> 3 and OrigVinc = 'MD'"), 1);
    EXPECT_EQ(vivos("select count(*) from Pag where Flag <> 3 and OrigVinc starting with 'MP'"), 0);
}

// By keyboard the miscellaneous-material form goes from the CNPJ to the person-kind check
// box (the model is not in its panel), which looks nothing up: leaving the panel does.  A
// registered supplier identifies the document and the decimals are asked; an unknown one
// shows the supplier list, and leaving it without a choice keeps the document unidentified
// with the focus back on the CNPJ.
TEST_F(DFRecForms, MaterialDiversoPeloTecladoIdentificadoComSeuFornecedor)
{
    // Both numbers have valid check digits, so the second case fails because no supplier is found
    // and not because the number is malformed.
    const struct Caso {
        const char *cnpj;
        bool cadastrado;
    } casos[] = {{"11222333000181", true}, {"11444777000161", false}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.cnpj);
        msgs.limpa();
        TFMDDFInc form;
        DialogosTeste d;
        d.espera<TFMDDFInc>([&c](TFMDDFInc &f) {
            teste::DigitaNoCampo(f.EdCodigo, QStringLiteral("42"));
            // Real key presses make the exit handlers run through focus changes, which the direct
            // calls in identifica do not cover.
            QTest::keyClick(f.EdCodigo, Qt::Key_Tab);
            teste::DigitaNoCampo(f.MEdCNPJ_CPF, QString::fromLatin1(c.cnpj));
            QTest::keyClick(f.MEdCNPJ_CPF, Qt::Key_Tab);
            // If the focus were anywhere else, the next Tab would not leave the panel and the
            // checks below would test something different.
            ASSERT_EQ(QApplication::focusWidget(), f.ChBoxPJ);
            QTest::keyClick(f.ChBoxPJ, Qt::Key_Tab);
            if (c.cadastrado) {
                EXPECT_EQ(f.FEdNome->text(), QStringLiteral("CURTUME BOA VISTA"));
                EXPECT_EQ(f.FEdCodFornec->text(), QStringLiteral("7"));
                EXPECT_TRUE(f.PnQtDec->isVisible());
                EXPECT_EQ(QApplication::focusWidget(), f.SpEdQtDec);
            } else {
                EXPECT_EQ(f.FEdNome->text(), QString());
                EXPECT_FALSE(f.PnQtDec->isVisible());
                // This asks the form for its own focus child and not the application for the
                // active one.
                EXPECT_EQ(f.focusWidget(), f.MEdCNPJ_CPF);
            }
            f.done(0);
        });
        // The list is expected only for the unknown supplier, and it is queued after the form
        // because it opens from inside the form.
        if (!c.cadastrado)
            d.espera<TFFornecLoc>([](TFFornecLoc &l) { l.reject(); });
        ExecutaModal(form);
        EXPECT_EQ(msgs.textos(), QStringList());
    }
}

TEST_F(DFRecForms, CabecalhoSemItemRecusadoETaxaDoCFOP)
{
    // A stored header with ITEM "Não" is what makes the form refuse number 77.
    insere("MPDF", {"CODIGO", "MODELO", "CNPJ_CPF", "CODFORNEC", "ITEM", "UTIL", "FLAG"},
           {"0000000077", "01", CnpjForn, 7, "Não", "Sim", 1});
    // The two rates differ so that the result shows which one was taken: 17,00 for a legal person,
    // where a natural person would give 12,00.
    insere("CFOP", {"CODIGO", "UTIL", "ALIQPJ", "ALIQPF", "FLAG"}, {"1.101", "Sim", "17", "12", 1});
    TFMPDFInc form;
    DialogosTeste d;
    d.espera<TFMPDFInc>([this](TFMPDFInc &f) {
        f.CBoxModelo->setCurrentIndex(1);
        // The number's own exit is not called here, so leaving the CNPJ and the panel must be
        // enough to match "77" with the stored "0000000077".
        f.EdCodigo->setText(QStringLiteral("77"));
        f.MEdCNPJ_CPF->setText(CnpjForn);
        EXPECT_TRUE(f.MEdCNPJ_CPFExit());
        EXPECT_FALSE(f.PnlDFExit());
        EXPECT_EQ(msgs.textos(), QStringList{QStringLiteral("Documento fiscal já lançado sem item")});
        EXPECT_TRUE(f.EdCodigo->text().isEmpty());   // the form was reset
        // The model is selected again after the reset, since identifica does not do it in this
        // fixture.
        f.CBoxModelo->setCurrentIndex(1);
        identifica(f, QStringLiteral("78"));
        // A zero rate takes the CFOP's rate for a legal person; IPI rate 100 gives the base.
        f.MEdCFOPDF->setText(QStringLiteral("1.101"));
        f.REdNBaseICMS->setText(QStringLiteral("100"));
        f.REdNICMS->setText(QStringLiteral("0"));
        EXPECT_TRUE(f.REdQuantExit(f.REdNICMS));
        EXPECT_EQ(f.REdNICMS->text(), QStringLiteral("17,00"));
        // 17 % of the base of 100.
        EXPECT_EQ(f.REdNVrICMS->text(), QStringLiteral("17,00"));
        f.REdBaseIPI->setText(QStringLiteral("80"));
        f.REdNIPI->setText(QStringLiteral("100"));
        EXPECT_TRUE(f.REdQuantExit(f.REdNIPI));
        EXPECT_EQ(f.REdNVrIPI->text(), QStringLiteral("80,00"));
        f.done(0);
    });
    ExecutaModal(form);
}

TEST_F(DFRecForms, MenusAbremOsDoisFormularios)
{
    RegistraFormulariosCompras();
    // The forms are found by name at run time, so a mistyped or missing registration would show up
    // here and not when compiling.
    EXPECT_TRUE(FormRegistrado(QStringLiteral("TFMPDFInc")));
    EXPECT_TRUE(FormRegistrado(QStringLiteral("TFMDDFInc")));
}

} // namespace
