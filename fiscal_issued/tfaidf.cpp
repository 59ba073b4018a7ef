/*
 * Takes an authorisation, a seal, a form number and a range of document numbers from the user and
 * has df::GeraAIDF write the rows. The rules set in the constructor check and format each field as
 * it is left, and BtnGerarClick runs them again before reading the fields. Progress comes back
 * through a callback while the generation runs. FormShow gives the blank starting state both on
 * showing and after a successful run.
 */
#include "fiscal_issued/tfaidf.h"

#include "ui_TFAIDF.h"

#include "core/mensagens.h"
#include "core/usecundaria.h"
#include "fiscal_issued/df_regras.h"

#include <QLineEdit>
#include <QCoreApplication>
#include <QProgressBar>
#include <QPushButton>

namespace vx {

TFAIDF::TFAIDF(QWidget *pai) : FormBase(pai), ui(new Ui::TFAIDF)
{
    // The public pointers are aliases of controls that setupUi creates, so they hold nothing
    // usable before this point.
    ui->setupUi(this);
    EdAIDFNum = ui->EdAIDFNum;
    EdAIDFAno = ui->EdAIDFAno;
    EdAIDFSerie = ui->EdAIDFSerie;
    EdAIDFSubse = ui->EdAIDFSubse;
    EdSerieNum = ui->EdSerieNum;
    EdSerie = ui->EdSerie;
    EdSubSerie = ui->EdSubSerie;
    EdFormulario = ui->EdFormulario;
    EdInicial = ui->EdInicial;
    EdFinal = ui->EdFinal;
    PBarAIDF = ui->PBarAIDF;
    BtnGerar = ui->BtnGerar;
    BtnAbandonar = ui->BtnAbandonar;
    configuraCampos();
    defineBotaoAbandonar(BtnAbandonar);
    // The fields the generation's refusals name.
    const std::pair<const char *, QLineEdit *> nomes[] = {
        {"número do AIDF", EdAIDFNum},         {"ano do AIDF", EdAIDFAno},
        {"número inicial do documento fiscal", EdInicial}, {"número final do documento fiscal", EdFinal},
        {"série do selo fiscal", EdSerie},     {"número do selo fiscal", EdSerieNum},
        {"número do formulário", EdFormulario}};
    for (const auto &[nome, e] : nomes)
        nomeiaCampo(QString::fromUtf8(nome), {e});
    for (QLineEdit *e : {EdAIDFSerie, EdAIDFSubse, EdSerie, EdSubSerie})
        connect(e, &QLineEdit::textEdited, e, [e](const QString &t) {
            // setText moves the cursor to the end, so without restoring it a letter typed in the
            // middle would throw the user out of place. It emits textChanged but not textEdited,
            // so this handler does not call itself.
            const int pos = e->cursorPosition();
            e->setText(t.toUpper());
            e->setCursorPosition(pos);
        });
    auto digitos = [](QLineEdit *e) { return SoDigitos(e->text(), true); };
    regraSaida(EdAIDFNum, [=] {
        if (!digitos(EdAIDFNum))
            return false;
        // A blank number passes and stays blank instead of being padded into a number.
        if (!EdAIDFNum->text().trimmed().isEmpty())
            EdAIDFNum->setText(ZeroEsquerda(EdAIDFNum->text().trimmed(), 7));
        return true;
    });
    regraSaida(EdAIDFAno, [=] {
        if (!digitos(EdAIDFAno))
            return false;
        // Blank passes here too; "24" is refused and "2024" accepted.
        if (!EdAIDFAno->text().trimmed().isEmpty() && EdAIDFAno->text().trimmed().size() != 4) {
            MsgErro(QStringLiteral("Ano do AIDF tem que ter quatro digitos."));
            return false;
        }
        return true;
    });
    regraSaida(EdSerieNum, [=] { return digitos(EdSerieNum); });
    auto preenche = [](QLineEdit *e) {
        if (!e->text().trimmed().isEmpty())
            e->setText(df::PreencheNumero(e->text()));
    };
    regraSaida(EdFormulario, [=] {
        if (!digitos(EdFormulario))
            return false;
        preenche(EdFormulario);
        return true;
    });
    regraSaida(EdInicial, [=] {
        if (!digitos(EdInicial))
            return false;
        preenche(EdInicial);
        return true;
    });
    // Leaving the first number proposes it as the form number, which the user may then
    // change: "Gerar" takes the form number as shown.
    acaoSaida(EdInicial, [=] {
        // A blank first number leaves the form number as it is.
        if (!EdInicial->text().trimmed().isEmpty())
            EdFormulario->setText(EdInicial->text());
        return true;
    });
    regraSaida(EdFinal, [=] {
        if (!digitos(EdFinal))
            return false;
        preenche(EdFinal);
        return true;
    });
    connect(BtnGerar, &QPushButton::clicked, this, [this] { BtnGerarClick(); });
    connect(BtnAbandonar, &QPushButton::clicked, this, [this] { reject(); });
}

TFAIDF::~TFAIDF()
{
    delete ui;
}

void TFAIDF::showEvent(QShowEvent *e)
{
    FormBase::showEvent(e);
    FormShow();
}

void TFAIDF::FormShow()
{
    BtnGerar->setEnabled(true);
    PBarAIDF->setValue(0);
    limpaEdicoes();
    EdAIDFNum->setFocus();
}

void TFAIDF::BtnGerarClick()
{
    // The enabled state doubles as a running flag, so a direct call during a generation returns at
    // once.
    if (!BtnGerar->isEnabled() || !confereRegras())
        return;
    // The values are matched by position and are all strings, so their order must stay that of
    // FaixaAIDF's fields. The seal's number comes after its series and subseries.
    df::FaixaAIDF f{EdAIDFNum->text(), EdAIDFAno->text(), EdAIDFSerie->text(), EdAIDFSubse->text(), EdSerie->text(),
                    EdSubSerie->text(), EdSerieNum->text(), EdFormulario->text(), EdInicial->text(), EdFinal->text()};
    BtnGerar->setEnabled(false);
    // From 100 to 150 the maximum is 50. A range of one number would give 0, and a bar from 0 to 0
    // shows as busy, hence the minimum of 1.
    PBarAIDF->setRange(0, int(qMax<qint64>(1, EdFinal->text().toLongLong() - EdInicial->text().toLongLong())));
    // The bar follows the numbers as they are written.
    const ResultadoRegra r = df::GeraAIDF(f, nullptr, [this](qint64 escritos) {
        // The count can pass the maximum, which is the difference of the two numbers, so it is
        // held there before being narrowed to int.
        PBarAIDF->setValue(int(qMin<qint64>(escritos, PBarAIDF->maximum())));
        // Lets the bar repaint during the run while clicks and keys wait until it is over.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    // Enabled again before the result is looked at, so a refusal leaves the user able to correct
    // and retry.
    BtnGerar->setEnabled(true);
    if (!MostraResultado(r)) {
        Foca(r);
        return;
    }
    PBarAIDF->setValue(PBarAIDF->maximum());
    FormShow();
}

} // namespace vx
