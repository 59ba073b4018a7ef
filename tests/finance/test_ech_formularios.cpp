// The cheque and account forms driven as a user would: a cheque saved from the entry form
// and offered to the cheque printer, its amount checked, cleared in the clearing form; a
// run with a gap refused from the run form; a bank code filled to three digits.

#include "core/controle.h"
#include "finance/ech_regras.h"
#include "finance/financeiro_regras.h"
#include "finance/tfccinc.h"
#include "finance/tfechinc.h"
#include "sales/test_vendas_comum.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include "finance/ech_relatorio.h"
#include "support/captura_previa.h"
#include "support/confere_pagina.h"
#include "support/valores_longos.h"

using namespace vx;
using vx::teste::DialogosTeste;

namespace {

// Keeps a copy of every cheque handed to it and answers with a default-constructed result, so a
// test can count and read what would have gone to the printer without one being attached.
class ImpressoraGravada : public cheques::ImpressoraCheque {
public:
    ResultadoRegra imprimir(const cheques::ChequeImpressora &c) override
    {
        recebidos.push_back(c);
        return ResultadoRegra();
    }
    std::vector<cheques::ChequeImpressora> recebidos;
};

// The rows inserted here hang together: account 500 belongs to bank 001 at agency 0042, and
// supplier 5 is the payee. The forms look these up when a field is left, so changing a value here
// changes what the tests must expect on screen.
class EChForms : public teste::Vendas {
protected:
    void SetUp() override
    {
        Vendas::SetUp();
        insere("BANCO", {"CODIGO", "BANCO", "FLAG"}, {"001", "BANCO UM", 1});
        insere("CC", {"CONTA", "CODBANCO", "BANCO", "AGENCIA", "TITULAR", "FLAG"}, {"500", "001", "BANCO UM", "0042", "EMPRESA", 1});
        insere("FORNEC", {"CODIGO", "NOME", "PJ", "FLAG"}, {5, "CURTUME BOA VISTA", "Sim", 1});
        // The fixture keeps its own share of the recorder, so the cheques can still be read after
        // the form has closed. It is new for each test, so the count starts at zero.
        impressora = std::make_shared<ImpressoraGravada>();
        cheques::InstalaImpressoraCheque(impressora);
    }
    void TearDown() override
    {
        // Uninstalled so that a later test does not print into this test's recorder.
        cheques::InstalaImpressoraCheque(nullptr);
        Vendas::TearDown();
    }
    // Sends one key click per character instead of calling setText, so the field's own key
    // handling, mask and validation take part. The mouse reason leaves the field's selection as it
    // is, where a tab into an unmasked QLineEdit would select everything. Callers therefore call
    // selectAll first when the typed text has to replace what is there.
    static void digita(QLineEdit *campo, const QString &texto)
    {
        campo->setFocus(Qt::MouseFocusReason);
        for (const QChar ch : texto)
            QTest::sendKeyEvent(QTest::Click, campo, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
    // Moving the focus away is what makes the field just left complete its text and look up its
    // row. The checks on filled-in fields therefore come after this call, not straight after the
    // typing.
    static void vaiPara(QWidget *destino) { destino->setFocus(Qt::TabFocusReason); }
    // The number is the stored form with its dot, such as 000.123, and is bound as a parameter,
    // while cols goes into the SQL text as it stands. No live row gives an empty list, on which
    // value(i) yields an invalid QVariant instead of failing on the index.
    QVariantList cheque(const char *numero, const QString &cols)
    {
        const auto l = outra().linhas(QStringLiteral("select %1 from ECh where Flag <> 3 and CodBanco = '001' and Conta = '500' "
                                                     "and Cheque = ?")
                                          .arg(cols),
                                      {QString::fromLatin1(numero)});
        return l.empty() ? QVariantList() : l.front();
    }
    std::shared_ptr<ImpressoraGravada> impressora;
};

TEST_F(EChForms, ChequeGravadoEImpressoNaImpressoraDeCheques)
{
    Controle::GravaNoControle(QStringLiteral("DP20PLUSECH"), QStringLiteral("Sim"));
    msgs.responde(BotaoMsg::Sim);   // "Deseja imprimir cheque ?"
    TFEChInc form;
    DialogosTeste d;
    // The steps are registered before ExecutaModal because that call does not return until the
    // form closes; they run while it is open, and the final click on BtnAbandonar ends it. Use
    // EXPECT in here, not ASSERT: a failed ASSERT would return from the lambda before that click.
    d.espera<TFEChInc>([&](TFEChInc &f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Cheque Emitido"));
        digita(f.EdConta, QStringLiteral("500"));
        vaiPara(f.MEdCheque);
        EXPECT_EQ(f.EdCodBanco->text(), QStringLiteral("001"));
        EXPECT_EQ(f.EdAgencia->text(), QStringLiteral("0042"));
        digita(f.MEdCheque, QStringLiteral("123"));
        vaiPara(f.MEdData);
        // Typed as 123, the number is filled with zeros to six digits and dotted when the field is
        // left.
        EXPECT_EQ(f.MEdCheque->text(), QStringLiteral("000.123"));
        // A negative amount is refused at the field, naming it; the focus waits on it.
        f.EdValor->selectAll();
        digita(f.EdValor, QStringLiteral("-10"));
        vaiPara(f.EdCodFornec);
        // Messages are checked by their place in the list: 0 is the negative amount, 1 the zero
        // amount, 2 the print question. A further message in between would shift them.
        EXPECT_EQ(msgs.textos().value(0), QStringLiteral("Valor informado em \"Valor do Cheque\" não pode ser negativo."));
        EXPECT_TRUE(f.EdValor->hasFocus());
        // An amount of 0 the field takes, the save refuses.
        f.EdValor->selectAll();
        digita(f.EdValor, QStringLiteral("0"));
        vaiPara(f.EdCodFornec);
        digita(f.EdCodFornec, QStringLiteral("5"));
        vaiPara(f.EdObs);
        EXPECT_EQ(f.EdFornec->text(), QStringLiteral("CURTUME BOA VISTA"));
        f.BtnGravar->click();
        EXPECT_EQ(msgs.textos().value(1), QStringLiteral("Valor do cheque tem que ser diferente de \"0,00\""));
        // No row yet: the refused save must not have left a part of the cheque behind.
        EXPECT_TRUE(cheque("000.123", "Valor").isEmpty());
        f.EdValor->selectAll();
        digita(f.EdValor, QStringLiteral("250,5"));
        vaiPara(f.EdObs);
        f.BtnGravar->click();
        // The emptied account field shows that the save went through and the form is ready for
        // another cheque.
        EXPECT_TRUE(f.EdConta->text().isEmpty());
        f.BtnAbandonar->click();
    });
    ExecutaModal(form);
    EXPECT_EQ(msgs.textos().value(2), QStringLiteral("Deseja imprimir cheque ?"));
    const QVariantList l = cheque("000.123", "Valor, RepFornec, CodFornec, Fornec, Baixa, DtCad");
    ASSERT_FALSE(l.isEmpty());
    // Compared as Fixo, so 250,5 and a stored 250,50 count as the same amount.
    EXPECT_EQ(FixoDe(l.value(0)), Fixo::deTexto(QStringLiteral("250,5")));
    EXPECT_EQ(l.value(1).toString().trimmed(), QStringLiteral("Sim"));
    EXPECT_EQ(l.value(2).toInt(), 5);
    EXPECT_EQ(l.value(4).toString().trimmed(), QStringLiteral("Não"));
    // No step types this date, so it has to come from the test's own clock.
    EXPECT_EQ(l.value(5).toDate(), QDate(2024, 5, 17));
    ASSERT_EQ(impressora->recebidos.size(), 1u);
    EXPECT_EQ(impressora->recebidos[0].banco, QStringLiteral("001"));
    EXPECT_EQ(impressora->recebidos[0].nominal, QStringLiteral("CURTUME BOA VISTA"));
}

TEST_F(EChForms, BaixaNoFormularioDeCompensacao)
{
    // Saved through the rule and not the entry form, so no print question comes up. The values are
    // positional and must follow the order of the struct's fields; the false, 0 and name stand for
    // a payee who is not a registered supplier.
    cheques::DadosECh dados{"001", "BANCO UM", "0042", "EMPRESA", "500", "000.007", QDate(2024, 5, 2), Fixo(80), false, 0,
                            "OUTRO FAVORECIDO", false, QString()};
    ASSERT_EQ(teste::Mostrado(cheques::GravaECh(dados)), ResultadoRegra::Feito);
    TFEChBaixa form;
    DialogosTeste d;
    d.espera<TFEChBaixa>([&](TFEChBaixa &f) {
        digita(f.EdConta, QStringLiteral("500"));
        vaiPara(f.MEdCheque);
        digita(f.MEdCheque, QStringLiteral("7"));
        vaiPara(f.MEdDtComp);
        EXPECT_EQ(f.EdOutros->text(), QStringLiteral("OUTRO FAVORECIDO"));
        EXPECT_TRUE(f.RBtnOutros->isChecked());
        // The field has a mask, so the typing must begin at its first position: 160524 then falls
        // into the slots as 16/05/24.
        f.MEdDtComp->setCursorPosition(0);
        for (const QChar ch : QStringLiteral("160524"))
            QTest::sendKeyEvent(QTest::Click, f.MEdDtComp, Qt::Key_unknown, QString(ch), Qt::NoModifier);
        EXPECT_EQ(f.MEdDtComp->text(), QStringLiteral("16/05/24"));
        vaiPara(f.EdObs);
        // Checked first because click() on a disabled button does nothing, and the failure would
        // only show later as a row not cleared.
        EXPECT_TRUE(f.BtnGravar->isEnabled());
        f.BtnGravar->click();
        f.BtnAbandonar->click();
    });
    ExecutaModal(form);
    EXPECT_TRUE(msgs.vazio()) << msgs.textos().join('|').toStdString();
    const QVariantList l = cheque("000.007", "Baixa, DtComp");
    EXPECT_EQ(l.value(0).toString().trimmed(), QStringLiteral("Sim"));
    EXPECT_EQ(l.value(1).toDate(), QDate(2024, 5, 16));
}

TEST_F(EChForms, RunComFalhaNaSequenciaRecusado)
{
    Controle::GravaNoControle(QStringLiteral("DP20PLUSECH"), QStringLiteral("Sim"));
    // Cheque 000.002 is left out, so the run from 1 to 3 has a gap.
    for (const char *n : {"000.001", "000.003"}) {
        cheques::DadosECh dados{"001", "BANCO UM", "0042", "EMPRESA", "500", QString::fromLatin1(n), QDate(2024, 5, 2), Fixo(80),
                                false, 0, "X", false, QString()};
        ASSERT_EQ(teste::Mostrado(cheques::GravaECh(dados)), ResultadoRegra::Feito);
    }
    TFEChPrint form;
    DialogosTeste d;
    d.espera<TFEChPrint>([&](TFEChPrint &f) {
        digita(f.EdConta, QStringLiteral("500"));
        vaiPara(f.MEdInicial);
        digita(f.MEdInicial, QStringLiteral("1"));
        vaiPara(f.MEdFinal);
        EXPECT_EQ(f.MEdInicial->text(), QStringLiteral("000.001"));
        digita(f.MEdFinal, QStringLiteral("3"));
        vaiPara(f.BtnListar);
        f.BtnListar->click();
        EXPECT_TRUE(f.EdConta->text().isEmpty());
        f.BtnAbandonar->click();
    });
    ExecutaModal(form);
    EXPECT_EQ(msgs.unica(), QStringLiteral("Não existe seqüencial correto entre o cheque inicial e final."));
    // Cheque 000.001 exists, yet it was not sent either: the sequence is checked before the first
    // cheque is printed.
    EXPECT_TRUE(impressora->recebidos.empty());
}

TEST_F(EChForms, ContaComCodigoDoBancoCompletado)
{
    msgs.responde(BotaoMsg::Sim);   // "Deseja incluir nova Conta Corrente?"
    TFCCInc form;
    DialogosTeste d;
    d.espera<TFCCInc>([&](TFCCInc &f) {
        digita(f.EdConta, QStringLiteral("77-x"));
        vaiPara(f.EdCodBanco);
        // Typed as 1, the code becomes 001 on leaving the field, and only that form matches the
        // bank row.
        digita(f.EdCodBanco, QStringLiteral("1"));
        vaiPara(f.EdAgencia);
        EXPECT_EQ(f.EdCodBanco->text(), QStringLiteral("001"));
        EXPECT_EQ(f.EdBanco->text(), QStringLiteral("BANCO UM"));
        digita(f.EdAgencia, QStringLiteral("9"));
        digita(f.EdTitular, QStringLiteral("fulano"));
        f.BtnGravar->click();
        f.BtnAbandonar->click();
    });
    ExecutaModal(form);
    EXPECT_EQ(msgs.unica(), QStringLiteral("Deseja incluir nova Conta Corrente?"));
    // Typed as 77-x and fulano, the account and holder are stored in capitals, so the query looks
    // for 77-X.
    const auto l = outra().linhas("select CodBanco, Banco, Titular from CC where Flag <> 3 and Conta = '77-X'");
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(l[0].value(0).toString(), QStringLiteral("001"));
    EXPECT_EQ(l[0].value(2).toString(), QStringLiteral("FULANO"));
}

// ---------------------------------------------------------------------------------------
// The issued-cheque report, analytic and synthetic, of every position, through its dialog,
// and the current-account list, with long real-world values: names as long as their
// columns, seven-digit cheque numbers and supplier codes, amounts of 9.999.999,99, December
// dates.  Nothing is cut, runs over another text or leaves the page.

TEST_F(EChForms, RelatoriosComValoresLongosCabemNaPagina)
{
    namespace longo = teste::longo;
    executa("update EMPRESA set RAZAOSOC = ?", {longo::EmpresaLonga()});
    // The values given in dados are those the test depends on; LinhaLonga supplies the rest of the
    // row, and variante keeps the two rows apart.
    auto insereLongo = [this](const char *tabela, const QVariantMap &dados, int variante) {
        const longo::Linha l = longo::LinhaLonga(QString::fromLatin1(tabela), dados, variante);
        insere(QString::fromLatin1(tabela), l.colunas, l.valores);
    };
    // One cheque is cleared and the other is not, so reports that filter on clearing have a row to
    // show.
    for (int k = 0; k < 2; ++k) {
        insereLongo("ECH", {{"CODBANCO", "001"}, {"CHEQUE", k ? "1234567" : "7654321"}, {"BAIXA", k ? "Sim" : "Não"},
                            {"REPFORNEC", "Sim"}, {"FORNECPJ", "Sim"}, {"CONTA", "500"}},
                    k);
        insereLongo("CC", {{"CODBANCO", "001"}, {"CONTA", k ? "123456789012345" : "987654321098765"}}, k);
    }
    // Must exist before the first report is run, as it collects each document in the order of the
    // clicks.
    teste::CapturaPrevia previa;
    QStringList casos;
    {
        TFRelECh f;
        f.show();
        for (int pos = 0; pos < f.RGrpPosition.size(); ++pos)
            for (int descr = 0; descr < 2; ++descr) {
                f.RGrpPosition[pos]->setChecked(true);
                f.RGrpDescr[descr]->setChecked(true);
                f.BtnPesquisar->click();
                casos << QStringLiteral("cheques emitidos, posição %1, %2").arg(pos).arg(descr ? "sintético" : "analítico");
                // Each click must yield exactly one document, which keeps casos[i] naming
                // documentos[i] in the check below. If none came, the messages shown tell why.
                ASSERT_EQ(previa.documentos.size(), casos.size()) << msgs.textos().join(QLatin1Char('|')).toStdString();
            }
        f.close();
    }
    {
        TFRelCC f;
        f.show();
        f.BtnPesquisar->click();
        casos << QStringLiteral("contas correntes");
        ASSERT_EQ(previa.documentos.size(), casos.size()) << msgs.textos().join(QLatin1Char('|')).toStdString();
        f.close();
    }
    TFRCC margens;   // the finance reports share their margins
    for (int i = 0; i < casos.size(); ++i) {
        SCOPED_TRACE(casos[i].toStdString());
        const QStringList problemas = teste::ConferePagina(margens).problemas(previa.documentos[i]);
        EXPECT_TRUE(problemas.isEmpty()) << problemas.join(QLatin1Char('\n')).toStdString();
    }
    // Guards the page check itself: the longest amount must have reached the first report whole,
    // otherwise a page without it would pass as well.
    EXPECT_TRUE(previa.todos(0).contains(QStringLiteral("9.999.999,99")));
}

} // namespace
