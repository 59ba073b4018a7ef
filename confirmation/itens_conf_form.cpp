/*
 * Supports the item grids of the confirmation forms: it finds a form's size-slot edits by object
 * name, titles a grid, reads the slots' size names and writes an item as one grid row. The titles
 * and the row append the same slot and total columns after what the caller gives, so a row must
 * bring as many leading texts as there were leading titles.
 */
#include "confirmation/itens_conf_form.h"

namespace vx::confirmacao {

QLineEdit *EdQtConf(const QWidget *form, int n)
{
    // Null when the form has no edit of that name, so n must stay within the form's slots.
    return form->findChild<QLineEdit *>(QStringLiteral("EdQt%1").arg(n));
}

void ConfiguraGradeItensConf(QTableWidget *g, QStringList titulos)
{
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    for (int n = 1; n <= QtSlots; ++n)
        titulos << QStringLiteral("Qt%1").arg(n);
    titulos << QStringLiteral("Qt. Total") << QStringLiteral("Vr. Bruto") << QStringLiteral("Vr. Liq.")
            << QStringLiteral("Vr. Total");
    g->setColumnCount(titulos.size());
    g->setHorizontalHeaderLabels(titulos);
}

QStringList LeNomesTamanho(QStringList *iTam, QStringList *aTam)
{
    QStringList cols;
    for (int n = 1; n <= QtSlots; ++n)
        cols << QStringLiteral("ITam%1").arg(n) << QStringLiteral("ATam%1").arg(n);
    const auto nomes = FModule->conexao()->linhas(
        QStringLiteral("select ") + cols.join(QStringLiteral(", ")) + QStringLiteral(" from Tamanho where Flag <> 3"), {});
    QStringList r;
    for (int n = 1; n <= QtSlots; ++n) {
        QString i, a;
        if (!nomes.empty()) {
            // A slot takes two columns of the query: slot 3 is read from columns 4 and 5.
            i = nomes[0][2 * (n - 1)].toString().trimmed();
            a = nomes[0][2 * (n - 1) + 1].toString().trimmed();
        }
        r << (i.isEmpty() ? a : a.isEmpty() ? i : i + QLatin1Char('/') + a);
        if (iTam)
            *iTam << i;
        if (aTam)
            *aTam << a;
    }
    return r;
}

Fixo TotalQt(const Quantidades &qt)
{
    Fixo total;
    for (const Fixo &q : qt)
        total = total + q;
    return total;
}

void PreencheLinhaItemConf(QTableWidget *g, int linha, QStringList c, const Quantidades &qt, Fixo vrBruto, Fixo vrLiq)
{
    const Fixo total = TotalQt(qt);
    for (const Fixo &q : qt)
        c << (q.ehZero() ? QString() : q.paraTexto());
    // The net total comes from the whole quantity: 12 pieces at 2.5000 show 30.00.
    c << total.paraTexto() << vrBruto.paraTexto(2) << vrLiq.paraTexto(4)
      << calculos::MultiplicaPar(total, vrLiq).paraTexto(2);
    for (int j = 0; j < c.size(); ++j)
        g->setItem(linha, j, new QTableWidgetItem(c[j]));
}

} // namespace vx::confirmacao
