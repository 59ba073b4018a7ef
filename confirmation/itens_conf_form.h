#pragma once
// What the partial confirmation and the return forms share about their items: the item
// grid (titles, one column a size slot, the totals), the grid-mode fields and the size
// names, an item row as read from the database, the item the fields name and the item
// chosen by its product code.

#include "confirmation/conf_item_loc.h"
#include "confirmation/confirmacao_regras.h"
#include "core/db/conexao.h"
#include "core/db/fixo.h"
#include "core/mensagens.h"
#include "core/modulos/calculos.h"
#include "core/modulos/modulos.h"
#include "core/ui/modal.h"
#include "finance/financeiro_regras.h"

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QString>
#include <QStringList>
#include <QTableWidget>
#include <QVariantList>

#include <vector>

namespace vx::confirmacao {

// The size slot n's quantity edit ("EdQt<n>") of a form.
QLineEdit *EdQtConf(const QWidget *form, int n);

// Read-only rows, one selected at a time; the titles given first, then one column a size
// slot and "Qt. Total", "Vr. Bruto", "Vr. Liq.", "Vr. Total".
void ConfiguraGradeItensConf(QTableWidget *g, QStringList titulos);

// The size name of every slot, "ITam/ATam" or either alone when the other is empty; the
// two parts also into iTam and aTam when given.
QStringList LeNomesTamanho(QStringList *iTam = nullptr, QStringList *aTam = nullptr);

// The sum of an item's slot quantities.
Fixo TotalQt(const Quantidades &qt);

// Fills grid row linha: the leading columns c, then the slot quantities (blank when zero),
// the total quantity, the gross and net unit values and the net total.
void PreencheLinhaItemConf(QTableWidget *g, int linha, QStringList c, const Quantidades &qt, Fixo vrBruto, Fixo vrLiq);

// The grid-mode fields: the size panel and grid combo (filled with the grid codes) shown
// with grids, the unit without; the size slots without a name hidden, as edits and as grid
// columns (from colSlot1 on; colGrade is the grid's own column).  Answers the slot names.
template <class Ui>
QStringList ConfiguraModoGradeConf(Ui *ui, const QWidget *form, bool comGrade, int colGrade, int colSlot1,
                                   QStringList *iTam = nullptr, QStringList *aTam = nullptr)
{
    ui->CBoxGrade->clear();
    ui->PnlQuant->setVisible(comGrade);
    ui->CBoxGrade->setVisible(comGrade);
    ui->EdUnid->setVisible(!comGrade);
    if (comGrade) {
        ui->LblQtTotal->setText(QStringLiteral("Qt. Total de Grade"));
        ui->LblTLiqGr->setText(QStringLiteral("Total Líquido da Grade"));
        for (const QVariantList &r :
             FModule->conexao()->linhas(QStringLiteral("select Codigo from Grade where Flag <> 3 order by Codigo"), {}))
            ui->CBoxGrade->addItem(r[0].toString().trimmed());
    }
    const QStringList nomes = LeNomesTamanho(iTam, aTam);
    for (int n = 1; n <= QtSlots; ++n) {
        const bool sem = !comGrade || nomes[n - 1].isEmpty();
        EdQtConf(form, n)->setVisible(!sem);
        ui->DBGrdItemC->setColumnHidden(colSlot1 + n - 1, sem);
    }
    ui->DBGrdItemC->setColumnHidden(colGrade, !comGrade);
    return nomes;
}

// An item row read with the columns CodProd, Prod, CodCor, Cor, CodTipo, Tipo, Grade,
// Unid, VrBruto, VrLiq, and the slot quantities from column colQt on.
template <class Item>
void LeItemConf(Item &it, const QVariantList &r, int colQt)
{
    it.codProd = r[0].toString().trimmed();
    it.prod = r[1].toString();
    it.codCor = r[2].toString().trimmed();
    it.cor = r[3].toString();
    it.codTipo = r[4].toString().trimmed();
    it.tipo = r[5].toString();
    it.grade = r[6].toString().trimmed();
    it.unid = r[7].toString();
    it.vrBruto = FixoDe(r[8]);
    it.vrLiq = FixoDe(r[9]);
    for (int n = 0; n < QtSlots; ++n)
        it.qt[size_t(n)] = FixoDe(r[colQt + n]);
}

// The gross and net totals of a list of items (each unit value times its total quantity).
struct TotaisItensConf {
    Fixo bruto, liq;
};
template <class Item>
TotaisItensConf SomaItensConf(const std::vector<Item> &itens)
{
    TotaisItensConf t;
    for (const Item &it : itens) {
        const Fixo total = TotalQt(it.qt);
        t.bruto = t.bruto + (it.vrBruto * total).arredonda(4);
        t.liq = t.liq + calculos::MultiplicaPar(total, it.vrLiq);
    }
    return t;
}

// The item the product, colour, type (and, with grids, grid) fields name; nullptr when none.
template <class Item, class Ui>
const Item *ItemDaTelaConf(const std::vector<Item> &itens, Ui *ui, bool comGrade)
{
    const QString grade = ui->CBoxGrade->currentText().trimmed();
    for (const Item &it : itens)
        if (it.codProd.compare(ui->EdCodProd->text().trimmed(), Qt::CaseInsensitive) == 0
            && it.codCor.compare(ui->EdCodCor->text().trimmed(), Qt::CaseInsensitive) == 0
            && it.codTipo.compare(ui->EdCodTipo->text().trimmed(), Qt::CaseInsensitive) == 0
            && (!comGrade || it.grade.compare(grade, Qt::CaseInsensitive) == 0))
            return &it;
    return nullptr;
}

// The item's key fields must be given: the error and the focus on the first one empty.
template <class Ui>
bool ConfereChaveItemConf(Ui *ui, bool comGrade)
{
    const struct {
        QWidget *w;
        bool vazio;
        const char *nome;
    } obrigatorios[] = {{ui->EdCodProd, ui->EdCodProd->text().trimmed().isEmpty(), "produto"},
                        {ui->EdCodCor, ui->EdCodCor->text().trimmed().isEmpty(), "cor"},
                        {ui->EdCodTipo, ui->EdCodTipo->text().trimmed().isEmpty(), "tipo"},
                        {ui->CBoxGrade, comGrade && ui->CBoxGrade->currentText().trimmed().isEmpty(), "grade"}};
    for (const auto &o : obrigatorios)
        if (o.vazio) {
            MsgErro(QStringLiteral("Tem que ser informado ") + QString::fromUtf8(o.nome));
            o.w->setFocus();
            return false;
        }
    return true;
}

// Clears the item fields: codes and names, slot quantities, grid, quantity and unit values.
template <class Ui>
void LimpaCamposItemConf(Ui *ui, const QWidget *form)
{
    for (QLineEdit *e : {ui->EdCodProd, ui->EdProd, ui->EdCodCor, ui->EdTipoCor, ui->EdCodTipo, ui->EdTipo, ui->EdUnid})
        e->clear();
    for (int n = 1; n <= QtSlots; ++n)
        EdQtConf(form, n)->clear();
    ui->CBoxGrade->setCurrentIndex(-1);
    ui->IEdQt->setText(QStringLiteral("0"));
    ui->REdVrUnit->setText(QStringLiteral("0,00"));
    ui->REdVrliq->setText(QStringLiteral("0,0000"));
}

// Leaving the product field: the item with the typed code, else the one chosen in the item
// list (false when the list is abandoned).  The product is shown; its colour, type and grid
// too when the item was chosen in the list (the line the user picked carries them) or is the
// only item of that product, else they are cleared.  qtGradeDe gives the list's grid
// quantity of an item.
template <class Ui, class Item, class QtGradeDe>
bool SaidaProdutoConf(Ui *ui, QWidget *pai, bool comGrade, const std::vector<Item> &itens, QtGradeDe qtGradeDe)
{
    const QString cod = ui->EdCodProd->text().trimmed();
    const Item *achado = nullptr;
    bool daLista = false;
    if (!cod.isEmpty())
        for (const Item &it : itens)
            if (it.codProd.compare(cod, Qt::CaseInsensitive) == 0) {
                achado = &it;
                break;
            }
    if (!achado) {
        std::vector<LinhaItemLoc> linhas;
        for (const Item &it : itens) {
            const Fixo total = TotalQt(it.qt);
            linhas.push_back({it.codProd, it.codCor, it.codTipo, it.grade, it.prod, qtGradeDe(it), total, it.vrBruto,
                              it.vrLiq, calculos::MultiplicaPar(total, it.vrLiq)});
        }
        TFPAPedItemLoc loc(linhas, pai);
        if (ExecutaModal(loc) != QDialog::Accepted || loc.escolhido() < 0)
            return false;
        achado = &itens[size_t(loc.escolhido())];
        daLista = true;
    }
    const Item it = *achado;
    ui->EdCodProd->setText(it.codProd);
    ui->EdProd->setText(it.prod);
    int mesmos = 0;
    for (const Item &o : itens)
        mesmos += o.codProd == it.codProd ? 1 : 0;
    const bool completa = daLista || mesmos == 1;
    ui->EdCodCor->setText(completa ? it.codCor : QString());
    ui->EdTipoCor->setText(completa ? it.cor : QString());
    ui->EdCodTipo->setText(completa ? it.codTipo : QString());
    ui->EdTipo->setText(completa ? it.tipo : QString());
    ui->CBoxGrade->setCurrentIndex(completa && comGrade ? ui->CBoxGrade->findText(it.grade) : -1);
    return true;
}

} // namespace vx::confirmacao
