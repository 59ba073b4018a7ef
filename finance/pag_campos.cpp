/*
 * Moves values between form fields and the shared datasets of the data modules. Both lookups
 * follow one path: a typed code is queried exactly, and an empty or unmatched one opens a modal
 * list. Either way the chosen row stays current in the dataset, and PoeConta reads its account
 * from there, so it belongs after a successful PegaConta. The other functions turn text into
 * dates, amounts and cheque numbers and write them back in one fixed form.
 */
#include "finance/pag_campos.h"

#include "core/db/campo.h"
#include "core/db/dataset.h"
#include "core/loc/formloc.h"
#include "core/modulos/modulos.h"
#include "core/ui/campos.h"
#include "core/ui/modal.h"
#include "core/usecundaria.h"
#include "finance/financeiro_regras.h"
#include "finance/tfccloc.h"
#include "parties/fornecloc.h"

#include <QLineEdit>

namespace vx::financeiro::campos {

// Both fields are written only after a row is certain, so a false return leaves them as typed.
bool PegaFornecedor(QLineEdit *codigo, QLineEdit *nome, bool pj, QWidget *pai)
{
    const QString texto = codigo->text().trimmed();
    db::DataSet *ds = FModulePA->IBDSFornec;
    FornecLoc(pai).PessoaJuridica = pj;
    if (!texto.isEmpty()) {
        if (!ValidaInteiro(texto, true))
            return false;
        ds->close();
        ds->limpaParametros();
        ds->setSql(QStringList{QStringLiteral("select * from Fornec"), QStringLiteral("where Flag <> 3"),
                               QStringLiteral("and Codigo = :CODIGO"), QStringLiteral("and PJ = :PJ")});
        ds->setParametro(QStringLiteral("CODIGO"), texto.toInt());
        ds->setParametro(QStringLiteral("PJ"), pj ? QStringLiteral("Sim") : QStringLiteral("Não"));
        ds->open();
    }
    // The text is tested first because an empty code skipped the query, and ds may still hold the
    // rows of an earlier search.
    if (texto.isEmpty() || ds->isEmpty()) {
        if (ExecutaModal(FornecLoc(pai)) != FormLoc::Escolhido || !ds->active() || ds->isEmpty())
            return false;
    }
    codigo->setText(ds->campo(QStringLiteral("CODIGO")).asString());
    nome->setText(ds->campo(QStringLiteral("NOME")).asString());
    return true;
}

bool PegaConta(const QString &conta, QWidget *pai)
{
    db::DataSet *ds = FModuleDoc->IBDSCC;
    const QString texto = conta.trimmed();
    if (!texto.isEmpty()) {
        ds->close();
        ds->limpaParametros();
        // Should several banks have this account number, the sort makes the one with the lowest
        // CodBanco current.
        ds->setSql(QStringList{QStringLiteral("select * from CC"), QStringLiteral("where Flag <> 3"),
                               QStringLiteral("and Conta = :CONTA"), QStringLiteral("order by CodBanco")});
        ds->setParametro(QStringLiteral("CONTA"), texto.toUpper());
        ds->open();
    }
    if (texto.isEmpty() || ds->isEmpty()) {
        if (ExecutaModal(CcLoc(pai)) != FormLoc::Escolhido || !ds->active() || ds->isEmpty())
            return false;
    }
    return true;
}

QDate Data(const QLineEdit *campo)
{
    // The text is normalized first because the parse below needs a four-digit year, while PoeData
    // shows only two.
    const QString t = FormataData(campo->text(), 1, 0);
    return t.isEmpty() ? QDate() : QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
}

void PoeData(QLineEdit *campo, const QDate &data)
{
    campo->setText(data.isValid() ? data.toString(QStringLiteral("dd/MM/yy")) : QString());
}

void PoeValor(QLineEdit *campo, Fixo v)
{
    campo->setText(TextoValor(v));
}

bool SaiValor(QLineEdit *campo)
{
    const std::optional<Fixo> v = ValorConferido(campo);
    if (!v)
        return false;
    PoeValor(campo, *v);
    return true;
}

} // namespace vx::financeiro::campos

namespace vx::financeiro::campos {

// Does not check that a row is current. nomeada is left to the caller, as c is const.
void PoeConta(const CamposConta &c)
{
    db::DataSet *ds = FModuleDoc->IBDSCC;
    c.conta->setText(ds->campo(QStringLiteral("CONTA")).asString());
    c.codBanco->setText(ds->campo(QStringLiteral("CODBANCO")).asString());
    c.banco->setText(ds->campo(QStringLiteral("BANCO")).asString());
    c.agencia->setText(ds->campo(QStringLiteral("AGENCIA")).asString());
    c.titular->setText(ds->campo(QStringLiteral("TITULAR")).asString());
}

void NormalizaCheque(QLineEdit *campo, bool vazioEZero)
{
    QString digitos;
    for (const QChar ch : campo->text())
        if (ch.isDigit())
            digitos += ch;
    if (digitos.isEmpty() && !vazioEZero) {
        campo->clear();
        return;
    }
    // "12-3" becomes "000.123". With more than six digits FormataCheque returns "" and the field
    // keeps what was typed.
    const QString n = FormataCheque(digitos.isEmpty() ? QStringLiteral("0") : digitos);
    if (!n.isEmpty())
        campo->setText(n);
}

} // namespace vx::financeiro::campos
