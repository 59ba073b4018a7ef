/*
 * Gives text fields their typing rules and keeps a city and its state matched to a row of MUNIC.
 * RegraCidade is reached by two routes, a key pressed in the city and the form's exit rule, and
 * both end in busca(), which queries FModuleSif->IBDSMunic and falls back on the list FCidadeLoc.
 * That dataset is the meeting point: whether the query or the list found the row, the pair is
 * copied from it.
 */
#include "parties/fornecfunc_campos.h"

#include "core/db/dataset.h"
#include "core/modulos/modulos.h"
#include "core/ui/formbase.h"
#include "core/ui/modal.h"
#include "core/usecundaria.h"
#include "parties/loc/tfcidadeloc.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace vx::fornecfunc {

namespace {

void forcaCaixa(QLineEdit *campo, bool maiuscula)
{
    // textEdited is emitted for the user's edits but not by setText, so the rewrite below does not
    // call this again. setText moves the cursor to the end, hence the saved position.
    QObject::connect(campo, &QLineEdit::textEdited, campo, [campo, maiuscula](const QString &t) {
        const QString novo = maiuscula ? t.toUpper() : t.toLower();
        if (novo == t)
            return;
        const int pos = campo->cursorPosition();
        campo->setText(novo);
        campo->setCursorPosition(pos);
    });
}

} // namespace

bool EntradaDoUsuario(const QEvent *evento)
{
    if (evento->type() != QEvent::FocusIn)
        return false;
    const auto razao = static_cast<const QFocusEvent *>(evento)->reason();
    return razao != Qt::ActiveWindowFocusReason && razao != Qt::PopupFocusReason;
}

void ExcluirSegueGravar(const QObject *objeto, const QEvent *evento, QPushButton *gravar,
                        QPushButton *excluir)
{
    // EnabledChange arrives after the state has changed, so isEnabled() is already the new one.
    // Nothing here disables excluir; the form does that on its reset.
    if (excluir && objeto == gravar && evento->type() == QEvent::EnabledChange && gravar->isEnabled())
        excluir->setEnabled(true);
}

void Maiusculas(QLineEdit *campo)
{
    forcaCaixa(campo, true);
}

void Minusculas(QLineEdit *campo)
{
    forcaCaixa(campo, false);
}

QString SimNao(bool sim)
{
    return sim ? QStringLiteral("Sim") : QStringLiteral("Não");
}

bool EhSim(const QString &texto)
{
    return texto.trimmed() == QLatin1String("Sim");
}

QString TextoMascara(const QLineEdit *campo)
{
    return campo ? VazioSeMascara(campo->text()) : QString();
}

// ---------------------------------------------------------------------------------------

RegraCidade::RegraCidade(FormBase *form, QLineEdit *cidade, QLineEdit *uf)
    : QObject(form), form_(form), cidade_(cidade), uf_(uf)
{
    cidade->installEventFilter(this);
    form->acaoSaida(cidade, [this] { return saida(); });
}

bool RegraCidade::saida()
{
    if (cidade_->text().trimmed().isEmpty()) {
        uf_->clear();
        return true;
    }
    return busca();
}

bool RegraCidade::busca(const QString *inicioBusca)
{
    db::DataSet *ds = FModuleSif->IBDSMunic;
    ds->close();
    ds->setSql(QStringList{QStringLiteral("select * from Munic"), QStringLiteral("where Cidade = :CIDADE"),
                           QStringLiteral("and UF = :UF")});
    ds->setParametro(QStringLiteral("CIDADE"), cidade_->text());
    ds->setParametro(QStringLiteral("UF"), uf_->text());
    ds->open();
    if (ds->isEmpty()) {
        if (!FCidadeLoc)
            FCidadeLoc = new TFCidadeLoc(form_);
        if (inicioBusca)
            FCidadeLoc->iniciaBusca(*inicioBusca);
        // Without a choice both fields stay as they are, and false makes the exit rule refuse.
        if (ExecutaModal(*FCidadeLoc) != FormLoc::Escolhido) {
            if (form_ && form_->isVisible())
                cidade_->setFocus();
            return false;
        }
    }
    cidade_->setText(ds->campo(QStringLiteral("CIDADE")).asString());
    uf_->setText(ds->campo(QStringLiteral("UF")).asString());
    return true;
}

bool RegraCidade::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto != cidade_ || evento->type() != QEvent::KeyPress)
        return QObject::eventFilter(objeto, evento);
    auto *tecla = static_cast<QKeyEvent *>(evento);
    const bool apaga = tecla->key() == Qt::Key_Backspace || tecla->key() == Qt::Key_Space;
    const QString texto = tecla->text();
    const bool caractere = !texto.isEmpty() && texto.at(0).isPrint();
    if (!apaga && !caractere)
        return false;  // editing and form keys keep their meaning
    // Tested before the erasing below, so Ctrl+Backspace does not empty the pair. Shift is not in
    // the mask: a capital letter still searches.
    if (tecla->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;  // shortcuts (copy, the buttons' accelerators)
    if (apaga) {
        cidade_->clear();
        uf_->clear();
    }
    // A list this key opens searches with it: the first letter of the city's name (an
    // erasing key begins with nothing).
    const QString inicio = apaga ? QString() : texto;
    // The result is ignored because the key is swallowed either way; the edit itself never
    // receives the character.
    busca(&inicio);
    return true;
}

} // namespace vx::fornecfunc
