#pragma once
// What the four client forms share: their fields, the rules each field applies when the
// user leaves it, the reset, and how the fields are written to and read from a client row.
//
// The forms come in two kinds (legal persons with a CNPJ, natural persons with a CPF) and
// two uses (insertion, alteration); the fields of the other kind are absent (nullptr).
// A form made in Designer derives from ClienteInc or ClienteAlt, runs setupUi and then
// ligaCampos(), which finds its widgets by name.
//
// Field rules (run when the field is left for another control of the form, never towards
// "&Abandonar"; a refusal puts the focus back on the field):
//   - CNPJ / CPF: the check digits when the field holds a number (insertion: then the
//     duplicate check);
//   - birth date: a date not after today;
//   - salesperson code: an employee whose role is "Vendedor(a)", else the employee list;
//   - price-table code: a table not deleted, else the price-table list;
//   - city (and birthplace): the pair city/state of the municipalities table;
//   - e-mail and site: accents removed;
//   - credit limit: a number, rewritten with two decimals.

#include "core/ui/formbase.h"

#include <QPointer>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace vx {

namespace db {
class DataSet;
}

class ClienteForm : public FormBase
{
    Q_OBJECT
public:
    ~ClienteForm() override;

    // True in the legal-person forms.
    bool pessoaJuridica() const { return pj_; }

    // The fields (names as in the forms).  Legal persons only:
    QLineEdit *MEdCNPJ = nullptr;
    QLineEdit *EdFant = nullptr;
    QLineEdit *EdSUFRAMA = nullptr;
    QLineEdit *EdCont2 = nullptr;
    QCheckBox *ChBoxSimples = nullptr;
    // Natural persons only:
    QLineEdit *MEdCPF = nullptr;
    QLineEdit *EdIdent = nullptr;
    QComboBox *CBoxEstCivil = nullptr;
    QWidget *PnlConj = nullptr;
    QLineEdit *EdConjuge = nullptr;
    QLineEdit *MEdDtNasc = nullptr;
    QLineEdit *EdNCidade = nullptr;
    QLineEdit *EdNUF = nullptr;
    // Both kinds:
    QLineEdit *EdNome = nullptr;
    QLineEdit *EdCGF = nullptr;
    QListWidget *LBoxTipo = nullptr;
    QLineEdit *EdEnder = nullptr;
    QLineEdit *EdComp = nullptr;
    QLineEdit *EdBairro = nullptr;
    QLineEdit *EdCidade = nullptr;
    QLineEdit *EdUF = nullptr;
    QLineEdit *MEdCEP = nullptr;
    QLineEdit *EdFone = nullptr;
    QLineEdit *EdFax = nullptr;
    QLineEdit *EdCel = nullptr;
    QLineEdit *EdEmail = nullptr;
    QLineEdit *EdHP = nullptr;
    QLineEdit *EdCont1 = nullptr;
    QLineEdit *EdCodVend = nullptr;
    QLineEdit *EdVend = nullptr;
    QLineEdit *EdCodTabela = nullptr;
    QLineEdit *EdTabela = nullptr;
    QLineEdit *EdLimite = nullptr;
    QPlainTextEdit *MmObs = nullptr;
    QPushButton *BtnGravar = nullptr;
    QPushButton *BtnAbandonar = nullptr;

    // The CNPJ field of a legal person, the CPF field of a natural person.
    QLineEdit *campoDocumento() const { return pj_ ? MEdCNPJ : MEdCPF; }
    // The type selected in the list ("" when the list is empty).
    QString tipoSelecionado() const;

    // Handlers.
    virtual void FormShow();
    virtual void LimpaCampos();
    bool MEdCNPJExit();                 // also the CPF field's rule
    bool MEdDtNascExit();
    void CBoxEstCivilChange();
    bool EdCodVendExit();
    bool EdCodTabelaExit();
    bool EdEmailExit();                 // also the site's rule
    bool EdLimiteExit();
    virtual void BtnGravarClick() = 0;

protected:
    ClienteForm(QWidget *pai, bool pj);

    // After setupUi: finds the fields, gives them their case, masks and rules.
    void ligaCampos();
    // The field the reset puts the focus on.
    virtual QWidget *campoInicial() const;
    // After the check digits of a valid CNPJ/CPF (insertion: the duplicate check); false
    // refuses the field.
    virtual bool documentoValido() { return true; }

    // Fills the type list from the types not deleted (FormShow).
    void preencheTipos();
    // Selects the type by name: the last entry equal to it, else the first entry.
    void selecionaTipo(const QString &tipo);
    // Sets the columns of the current row (in insert or edit) from the fields.
    void gravaColunas(db::DataSet &ds);
    // gravaColunas and the post of the row; a failure cancels the edit and goes on up.
    void postaColunas(db::DataSet &ds);
    // Fills the fields from the current row.
    void carregaColunas(db::DataSet &ds);
    // The fields whose rules a save runs again, as the value it writes depends on them
    // (a limit or a date that does not read would not reach the row).  False after a
    // refusal.
    bool confereParaGravar();

    void showEvent(QShowEvent *evento) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

    bool preenchendo_ = false;

private:
    // The form's child of that name; a Designer form without it is a programming error.
    template <class W>
    W *procura(const char *nome);

    bool pj_;
};

} // namespace vx
