/*
 * Turns the text of line edits into amounts, dates and codes and back, so the forms that share it
 * accept and show them alike. The checks answer false when the content is refused, leaving it to
 * the form to keep the user on the field. The bank and salesperson lookups also read the database
 * or open a search, then take code and name from the row that search leaves current in the shared
 * data set.
 */
#include "finance/rec_campos.h"

#include "core/db/campo.h"
#include "core/db/conexao.h"
#include "core/db/dataset.h"
#include "core/loc/acesso_loc.h"
#include "core/loc/formloc.h"
#include "core/mensagens.h"
#include "core/modulos/modulos.h"
#include "core/ui/campos.h"
#include "core/ui/larguras.h"
#include "core/ui/modal.h"
#include "core/usecundaria.h"
#include "finance/financeiro_regras.h"
#include "parties/bancoinc.h"
#include "parties/bancoloc.h"
#include "parties/funcloc.h"

#include <QComboBox>
#include <QLineEdit>

namespace vx::reccampos {

void PoeValorNoCampo(QLineEdit *ed, Fixo v)
{
    ed->setText(financeiro::TextoValor(v));
}

// An untouched mask still yields its slashes, so emptiness is tested only after RemoveMascara. The
// year is completed by FormataData before QDate parses the text with a four-digit year.
QDate DataDoCampo(const QLineEdit *ed)
{
    if (RemoveMascara(ed->text()).isEmpty())
        return QDate();
    const QString f = FormataData(ed->text(), 1, 0);
    return f.isEmpty() ? QDate() : QDate::fromString(f, QStringLiteral("dd/MM/yyyy"));
}

void PoeDataNoCampo(QLineEdit *ed, const QDate &d)
{
    ed->setText(d.isValid() ? d.toString(QStringLiteral("dd/MM/yy")) : QString());
}

void MascaraData(QLineEdit *ed)
{
    ed->setInputMask(QStringLiteral("99/99/99;_"));
}

void MascaraCheque(QLineEdit *ed)
{
    ed->setInputMask(QStringLiteral("999.999;_"));
}

void CarregaTipos(QComboBox *cb, bool comTodos)
{
    cb->clear();
    if (comTodos)
        cb->addItem(QStringLiteral("Todos"));
    for (const QVariantList &l :
         FModule->conexao()->linhas(QStringLiteral("select Tipo from TipDoc where Flag <> 3 order by Tipo")))
        cb->addItem(l[0].toString());
    // Qt selects the first item added to an empty combo by itself; without the -1 that type would
    // look chosen by the user.
    cb->setCurrentIndex(comTodos ? 0 : -1);
    AjustaComboAoConteudo(cb);
}

// On refusal the typed text is left as it was.
bool SaidaValor(QLineEdit *ed)
{
    const std::optional<Fixo> v = ValorConferido(ed);
    if (!v)
        return false;
    PoeValorNoCampo(ed, *v);
    return true;
}

bool ConfereCodigoBanco(QLineEdit *codigo)
{
    const QString t = codigo->text().trimmed();
    if (t.isEmpty())
        return true;
    if (!ValidaInteiro(t, true))
        return false;
    codigo->setText(financeiro::FormataBanco(t));
    return true;
}

bool InformaBanco(QLineEdit *codigo, QLineEdit *nome, QWidget *pai, bool ofereceInclusao)
{
    db::DataSet *ds = FModuleDoc->IBDSBanco;
    const QString t = codigo->text().trimmed();
    bool achou = false;
    if (!t.isEmpty()) {
        if (!ValidaInteiro(t, true))
            return false;
        codigo->setText(financeiro::FormataBanco(t));
        // The search uses the text just padded, so a typed 1 is looked up as 001.
        const QVariant n = FModule->conexao()->valor(
            QStringLiteral("select Banco from Banco where Flag <> 3 and Codigo = cast(? as varchar(3))"), {codigo->text()});
        if (n.isValid()) {
            nome->setText(n.toString());
            return true;
        }
        // Answering no goes on to the bank list below.
        if (ofereceInclusao && MsgSimNao(QStringLiteral("Banco não localizado.  Deseja incluir novo banco ?"))) {
            // The bank register asks for its own right, as from the menus.
            AbreFormDeOutro<TFBancoInc>(pai);
            // The code is not taken from the register: the answer is false and the field has to be
            // confirmed again.
            return false;
        }
    }
    // The chosen bank is read from the current row of IBDSBanco, so the list's answer counts only
    // while that set is open and has rows.
    if (!achou && (ExecutaModal(BancoLoc(pai)) != FormLoc::Escolhido || !ds->active() || ds->isEmpty()))
        return false;
    codigo->setText(ds->campo(QStringLiteral("CODIGO")).asString());
    nome->setText(ds->campo(QStringLiteral("BANCO")).asString());
    return true;
}

bool InformaVendedor(QLineEdit *codigo, QLineEdit *nome, QWidget *pai)
{
    if (codigo->text().trimmed().isEmpty()) {
        nome->clear();
        return true;
    }
    if (!BuscaVendedor(codigo->text(), pai))
        return false;
    codigo->setText(FModulePA->IBDSFuncion->campo(QStringLiteral("CODIGO")).asString());
    nome->setText(FModulePA->IBDSFuncion->campo(QStringLiteral("NOME")).asString());
    return true;
}

} // namespace vx::reccampos
