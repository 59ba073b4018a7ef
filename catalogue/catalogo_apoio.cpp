/*
 * Helper functions for forms: they wire line edits and widgets to callbacks, run queries, look up
 * products and lay out size slots. The event helpers share one filter class that hands each event
 * to a lambda. Product lookup tries the typed code first and falls back to a modal list, leaving
 * the result as the dataset's current row, which the display helpers then read. Several functions
 * work on datasets held by the global FModulePA, so that module must exist before they are called.
 */
#include "catalogue/catalogo_apoio.h"

#include "core/db/dataset.h"
#include "core/loc/formloc.h"
#include "core/modulos/tfmodulepa.h"
#include "core/ui/modal.h"
#include "catalogue/regras_estoque.h"
#include "catalogue/tfpaprodloc.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>

namespace vx::catalogo {

void CaixaAlta(QLineEdit *ed)
{
    // textEdited fires only for user edits, so the setText below does not call this lambda again.
    QObject::connect(ed, &QLineEdit::textEdited, ed, [ed](const QString &t) {
        const QString maiusculo = t.toUpper();
        if (maiusculo == t)
            return;
        // setText moves the cursor to the end; saving and restoring the position lets the user
        // type in the middle of the text.
        const int pos = ed->cursorPosition();
        ed->setText(maiusculo);
        ed->setCursorPosition(pos);
    });
}

void AbreConsulta(db::DataSet *ds, const QStringList &sql)
{
    ds->close();
    ds->setSql(sql);
    ds->open();
}

namespace {

QList<QRadioButton *> botoes(const QGroupBox *grupo)
{
    // Only direct children count, and their order in the child list defines the option index used
    // by Opcao and DefineOpcao.
    return grupo->findChildren<QRadioButton *>(QString(), Qt::FindDirectChildrenOnly);
}

// Runs a function on one kind of event of a widget.
class Vigia : public QObject {
public:
    // The watched widget becomes the parent, so the filter is deleted along with it.
    Vigia(QObject *alvo, std::function<bool(QEvent *)> f) : QObject(alvo), f_(std::move(f)) {}
    bool eventFilter(QObject *, QEvent *e) override { return f_(e); }

private:
    std::function<bool(QEvent *)> f_;
};

} // namespace

int Opcao(const QGroupBox *grupo)
{
    const auto lista = botoes(grupo);
    for (int i = 0; i < lista.size(); ++i)
        if (lista.at(i)->isChecked())
            return i;
    return -1;
}

void DefineOpcao(QGroupBox *grupo, int indice)
{
    const auto lista = botoes(grupo);
    if (indice >= 0 && indice < lista.size()) {
        lista.at(indice)->setChecked(true);
        return;
    }
    // An out-of-range index such as -1 clears the group. Qt won't let the checked button of an
    // exclusive group be unchecked, so exclusivity is lifted around the change.
    for (QRadioButton *b : lista) {
        b->setAutoExclusive(false);
        b->setChecked(false);
        b->setAutoExclusive(true);
    }
}

void AoApagar(QWidget *w, std::function<void()> acao)
{
    w->installEventFilter(new Vigia(w, [acao](QEvent *e) {
        if (e->type() != QEvent::KeyPress)
            return false;
        auto *k = static_cast<QKeyEvent *>(e);
        if (k->key() != Qt::Key_Delete)
            return false;
        acao();
        // Returning true consumes the key, so the widget itself does not act on Delete.
        return true;
    }));
}

void AoEntrar(QWidget *w, std::function<void()> acao)
{
    w->installEventFilter(new Vigia(w, [acao](QEvent *e) {
        if (e->type() == QEvent::FocusIn)
            acao();
        return false;
    }));
}

void AoDuploClique(QWidget *w, std::function<void()> acao)
{
    QWidget *alvo = w;
    // Scroll areas receive mouse events on their viewport, so a filter on the area itself would
    // miss the double click.
    if (auto *area = qobject_cast<QAbstractScrollArea *>(w))
        alvo = area->viewport();
    alvo->installEventFilter(new Vigia(alvo, [acao](QEvent *e) {
        if (e->type() == QEvent::MouseButtonDblClick)
            acao();
        return false;
    }));
}

bool AchaProduto(const QLineEdit *codigo, db::DataSet *ds, const std::function<void(const QString &)> &abre,
                 const std::function<FormLoc *()> &lista)
{
    const QString t = codigo->text().trimmed();
    if (!t.isEmpty()) {
        abre(t);
        if (!ds->isEmpty())
            return true;
    }
    // Reached when the code is blank or found no rows. The dataset is checked after the choice
    // too, so true means there is a row to read.
    return ExecutaModal(*lista()) == FormLoc::Escolhido && ds->active() && !ds->isEmpty();
}

bool AchaProdutoPA(const QLineEdit *codigo, QWidget *form)
{
    db::DataSet *pa = FModulePA->IBDSPAEstoque;
    const auto abre = [pa](const QString &cod) {
        estoque::AbreProduto(pa, QStringLiteral("PAEstoque"), estoque::Material::ProdutoAcabado, cod);
    };
    return AchaProduto(codigo, pa, abre, [form] { return GaranteFPAProdLoc(form); });
}

void MostraProdutoPA(db::DataSet *ds, QLineEdit *codProd, QLineEdit *prod, QLineEdit *codCor, QLineEdit *codTipo)
{
    auto texto = [ds](const char *c) { return ds->campo(QLatin1String(c)).asString(); };
    codProd->setText(texto("CODPROD"));
    prod->setText(texto("PROD"));
    // With several rows the colour and type are still undecided, so both fields are left blank.
    if (ds->recordCount() == 1) {
        codCor->setText(texto("CODCOR"));
        codTipo->setText(texto("CODTIPO"));
    } else {
        codCor->clear();
        codTipo->clear();
    }
}

bool HaOutraVariante(db::DataSet *ds)
{
    // On row 1 of 3 this gives 1, the second row; on row 3 it gives 3, which is out of range, so
    // the answer is false. Only that next row is compared, so rows with the same CODPROD must be
    // adjacent.
    const int proxima = ds->recNo();  // 0-based index of the next row
    if (proxima <= 0 || proxima >= ds->recordCount())
        return false;
    return ds->valorEm(proxima, ds->indiceCampo(QStringLiteral("CODPROD"))).toString()
           == ds->campo(QStringLiteral("CODPROD")).asString();
}

void MostraNome(QLineEdit *codigo, QLineEdit *nome, const std::function<bool(const QString &, QString &)> &le)
{
    QString lido;
    if (codigo->text().trimmed().isEmpty()) {
        nome->clear();
    } else if (le(codigo->text(), lido)) {
        nome->setText(lido);
    } else {
        nome->clear();
        // A code that can't be read sends the focus back to its field for correction.
        codigo->setFocus();
    }
}

bool NomesTamanho::usado(int slot) const
{
    // value() yields an empty string past the end of a list, so a short list simply counts as
    // unused.
    return !serie1.value(slot).trimmed().isEmpty() || !serie2.value(slot).trimmed().isEmpty();
}

int NomesTamanho::usados() const
{
    int n = 0;
    for (int i = 0; i < SLOTS; ++i)
        if (usado(i))
            ++n;
    return n;
}

NomesTamanho LeNomesDosTamanhos()
{
    NomesTamanho n;
    db::DataSet *ds = FModulePA->IBDSTamanho;
    AbreConsulta(ds, {QStringLiteral("select * from Tamanho"), QStringLiteral("where Flag <> 3")});
    const bool tem = !ds->isEmpty();
    // Fields count from 1 and lists from 0: ITAM1 lands at index 0. Without a row, blanks are
    // added so both lists still hold SLOTS entries.
    for (int i = 1; i <= SLOTS; ++i) {
        n.serie1 << (tem ? ds->campo(QStringLiteral("ITAM%1").arg(i)).asString() : QString());
        n.serie2 << (tem ? ds->campo(QStringLiteral("ATAM%1").arg(i)).asString() : QString());
    }
    return n;
}

void LimpaAposVazio(const QList<QLineEdit *> &serie)
{
    // The first blank ends the series: "P", "", "G" becomes "P", "", "".
    bool vazio = false;
    for (QLineEdit *ed : serie) {
        if (vazio)
            ed->clear();
        else if (ed->text().trimmed().isEmpty())
            vazio = true;
    }
}

int PassoSlot(const QWidget *edicao)
{
    return edicao ? qMax(LARGURA_SLOT, qMax(edicao->minimumWidth(), edicao->width()) + 2) : LARGURA_SLOT;
}

int LarguraPainelSlots(int visiveis, int passo)
{
    // The slots start 4 in and end 2 short of their step: the same margin on both sides,
    // so the last one is never cut.
    return qMax(108, 4 + passo * qMax(1, visiveis) + 2);
}

QString TextoDecimal(Fixo v)
{
    return v.paraTexto();
}

} // namespace vx::catalogo
