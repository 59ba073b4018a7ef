// The property editor of the layout designer: the report group (font, margins) and the
// object group (the selected band or element).  Filling it from the live report never
// applies anything back (EditorAtivo is false meanwhile); every change of a control
// applies its whole group to the live report and fills the editor again, so the controls
// always show what the report has.

#include "reporting/designer/TFRPadraoNewLayout.h"

#include "ui_TFRPadraoNewLayout.h"

#include "reporting/base/TFRPadraoRel.h"
#include "reporting/base/desenho.h"
#include "reporting/base/layout_salvo.h"
#include "reporting/designer/visao_layout.h"

#include <QLineEdit>

#include <cmath>

namespace vx::rel {

namespace {

// lround rounds halves away from zero: 10.5 becomes 11 and 10.4 becomes 10. The boxes hold whole
// numbers while the report measures in fractions.
int inteiro(double v)
{
    return int(std::lround(v));
}

// Sets the range first, so that the value is not cut by the range of the item before.
void defineSpin(QSpinBox *s, int minimo, int maximo, int valor)
{
    // An upper limit below the minimum collapses onto it: a range of 0 to -20 becomes 0 to 0,
    // which pins the box at 0 instead of giving it an inverted range.
    s->setRange(minimo, std::max(minimo, maximo));
    s->setValue(valor);
}

} // namespace

// textActivated, editingFinished and clicked are not emitted by setEditText or setChecked, but
// valueChanged, textChanged and currentIndexChanged also fire when code fills the controls. Those
// connections depend on the EditorAtivo test at the top of AplicaRelatorio and AplicaObjeto.
void TFRPadraoNewLayout::ligaEditor()
{
    auto relatorio = [this] { AplicaRelatorio(); };
    auto objeto = [this] { AplicaObjeto(0); };
    connect(ui->FontCBoxRel, &QComboBox::textActivated, this, relatorio);
    // A typed family is applied on Enter or when the box loses focus, not at each key, so typing a
    // name does not send its first letters to the report.
    connect(ui->FontCBoxRel->lineEdit(), &QLineEdit::editingFinished, this, relatorio);
    for (QSpinBox *s : {ui->SEdMarginTop, ui->SEdMarginBottom, ui->SEdMarginLeft, ui->SEdMarginRight})
        connect(s, &QSpinBox::valueChanged, this, relatorio);
    connect(ui->ChBoxRelDefault, &QCheckBox::clicked, this, objeto);

    // Applying refills the box from the label; end(false) then leaves the caret after the last
    // character with nothing selected, so that typing continues from there.
    connect(ui->EdObjectCaption, &QLineEdit::textChanged, this, [this] {
        AplicaObjeto(0);
        ui->EdObjectCaption->end(false);
    });
    connect(ui->FontCBoxObject, &QComboBox::textActivated, this, objeto);
    connect(ui->FontCBoxObject->lineEdit(), &QLineEdit::editingFinished, this, objeto);
    for (QCheckBox *c : {ui->ChBoxObjectEnabled, ui->ChBoxObjectBold, ui->ChBoxObjectItalic, ui->ChBoxObjectUnderLine,
                         ui->ChBoxObjectStrikeOut, ui->ChBoxAlignToBand, ui->ChBoxObjectAutoSize})
        connect(c, &QCheckBox::clicked, this, objeto);
    for (QSpinBox *s : {ui->SEdObjectSize, ui->SEdObjectLeft, ui->SEdObjectTop, ui->SEdObjectHeight, ui->SEdObjectWidth})
        connect(s, &QSpinBox::valueChanged, this, objeto);
    connect(ui->CBoxAlignment, &QComboBox::currentIndexChanged, this, objeto);
    // The order of this array is the contract with AplicaObjeto: the index plus one is its
    // Posicao, so the third button, right, sends 3. A button moved here needs its case in the
    // switch moved too.
    const QToolButton *posicao[] = {ui->SBtnPositionLeft, ui->SBtnPositionHorzCenter, ui->SBtnPositionRight,
                                    ui->SBtnPositionTop, ui->SBtnPositionVertCenter, ui->SBtnPositionBottom};
    for (int i = 0; i < 6; ++i)
        connect(posicao[i], &QToolButton::clicked, this, [this, i] { AplicaObjeto(i + 1); });
}

void TFRPadraoNewLayout::limpaEditor()
{
    // The previous state is put back at the end, rather than true, so clearing an inactive editor
    // does not activate it.
    const bool ativo = EditorAtivo;
    EditorAtivo = false;
    ui->EdObjectCaption->clear();
    ui->FontCBoxRel->setEditText(QString());
    ui->FontCBoxObject->setEditText(QString());
    // With no entry chosen the box text is empty, which AplicaObjeto would take as left alignment;
    // the lowered flag keeps that from reaching the selected item.
    ui->CBoxAlignment->setCurrentIndex(-1);
    for (QCheckBox *c : {ui->ChBoxRelDefault, ui->ChBoxObjectEnabled, ui->ChBoxObjectBold, ui->ChBoxObjectItalic,
                         ui->ChBoxObjectUnderLine, ui->ChBoxObjectStrikeOut, ui->ChBoxAlignToBand,
                         ui->ChBoxObjectAutoSize})
        c->setChecked(false);
    for (QSpinBox *s : {ui->SEdMarginTop, ui->SEdMarginBottom, ui->SEdMarginLeft, ui->SEdMarginRight,
                        ui->SEdObjectSize, ui->SEdObjectLeft, ui->SEdObjectTop, ui->SEdObjectHeight,
                        ui->SEdObjectWidth})
        s->setValue(s->minimum());
    ui->LblObjectName->clear();
    EditorAtivo = ativo;
}

// Leaves EditorAtivo true even when there is no report, so code that applies changes has to test
// formRelatorio_ as well as the flag.
void TFRPadraoNewLayout::CarregaRelatorio()
{
    EditorAtivo = false;
    if (TFRPadraoRel *r = formRelatorio_) {
        const Margens m = r->margens();
        // The limits are asked for again on each fill: h bounds the left and right margins, v the
        // top and bottom ones.
        const int h = MargemMaxima(*r, true);
        const int v = MargemMaxima(*r, false);
        defineSpin(ui->SEdMarginTop, 0, v, inteiro(m.superior));
        defineSpin(ui->SEdMarginBottom, 0, v, inteiro(m.inferior));
        defineSpin(ui->SEdMarginLeft, 0, h, inteiro(m.esquerda));
        defineSpin(ui->SEdMarginRight, 0, h, inteiro(m.direita));
        ui->FontCBoxRel->setEditText(r->fonte().family());
    }
    EditorAtivo = true;
}

// Reads the whole group whichever control changed, so an untouched margin is written back as its
// box shows it. The two reloads at the end lower and raise EditorAtivo themselves, so the signals
// they cause return at the first test.
void TFRPadraoNewLayout::AplicaRelatorio()
{
    TFRPadraoRel *r = formRelatorio_;
    if (!EditorAtivo || !r)
        return;
    Margens m;
    m.superior = ui->SEdMarginTop->value();
    m.inferior = ui->SEdMarginBottom->value();
    m.esquerda = ui->SEdMarginLeft->value();
    m.direita = ui->SEdMarginRight->value();
    r->defineMargens(LimitaMargens(*r, m));

    // A new report font goes to every text of the report; each can then be changed alone.
    const QString familia = ui->FontCBoxRel->currentText().trimmed();
    // A margin change also passes here with the family unchanged. Without the comparison it would
    // put the report's family over texts that had been given another one.
    if (!familia.isEmpty() && r->fonte().family() != familia) {
        QFont f = r->fonte();
        f.setFamily(familia);
        r->defineFonte(f);
        for (QObject *o : itensPasseio())
            if (auto *t = qobject_cast<ElementoTexto *>(o); t && t->fontePropria()) {
                // Changing a copy of the text's own font keeps its size and styles; the family
                // alone is replaced.
                QFont ft = t->fonte();
                ft.setFamily(familia);
                t->defineFonte(ft);
            }
    }
    // The view is refreshed before the boxes are refilled. The object group needs its refill too,
    // since the selected text may just have received the new family.
    visao_->atualiza();
    CarregaRelatorio();
    CarregaObjeto();
}

// Works in two passes: first it enables the controls that suit the kind of item, then it fills
// them with the item's values. With nothing selected neither branch of the second pass runs and
// the name stays empty.
void TFRPadraoNewLayout::CarregaObjeto()
{
    EditorAtivo = false;
    ui->LblObjectName->clear();
    QObject *o = selecionado();
    const ClasseComponente classe = ClasseDoComponente(o);
    const bool texto = EhTexto(classe);
    const bool banda = classe == ClasseComponente::Banda;

    ui->ChBoxObjectAutoSize->setEnabled(texto);
    ui->GrpFonte->setEnabled(texto);
    for (QWidget *w : {static_cast<QWidget *>(ui->FontCBoxObject), static_cast<QWidget *>(ui->ChBoxObjectBold),
                       static_cast<QWidget *>(ui->ChBoxObjectItalic), static_cast<QWidget *>(ui->ChBoxObjectUnderLine),
                       static_cast<QWidget *>(ui->ChBoxObjectStrikeOut), static_cast<QWidget *>(ui->SEdObjectSize),
                       static_cast<QWidget *>(ui->CBoxAlignment), static_cast<QWidget *>(ui->ChBoxAlignToBand)})
        w->setEnabled(texto);
    // The enabled state set here is read again by AplicaObjeto, which writes the caption only from
    // an enabled box. That keeps the substitute text below from being stored as a label's caption.
    const bool editavel = CaptionEditavel(o);
    ui->EdObjectCaption->setEnabled(editavel);
    if (!editavel)
        ui->EdObjectCaption->setText(TEXTO_SEM_CAPTION);
    // The engine places bands itself: of a band only the height and the enabled state
    // can change.
    for (QWidget *w : {static_cast<QWidget *>(ui->SEdObjectLeft), static_cast<QWidget *>(ui->SEdObjectTop),
                       static_cast<QWidget *>(ui->SEdObjectWidth), static_cast<QWidget *>(ui->SBtnPositionLeft),
                       static_cast<QWidget *>(ui->SBtnPositionHorzCenter), static_cast<QWidget *>(ui->SBtnPositionRight),
                       static_cast<QWidget *>(ui->SBtnPositionTop), static_cast<QWidget *>(ui->SBtnPositionVertCenter),
                       static_cast<QWidget *>(ui->SBtnPositionBottom)})
        w->setEnabled(o && !banda);
    ui->SEdObjectHeight->setEnabled(o != nullptr);
    ui->ChBoxObjectEnabled->setEnabled(o != nullptr);

    if (banda) {
        auto *b = static_cast<Banda *>(o);
        const QRectF g = GeometriaDesenho(b);
        // Rounded down so that the largest whole number offered still fits: a usable height of
        // 800.7 gives a limit of 800, where rounding to nearest would offer 801.
        const int alturaPagina = int(std::floor(AlturaUtil(*b->relatorio())));
        // These three boxes are disabled for a band and only display its place in the design,
        // hence the wide fixed range; AplicaObjeto does not read them for bands.
        defineSpin(ui->SEdObjectLeft, 0, 9999, inteiro(g.left()));
        defineSpin(ui->SEdObjectTop, 0, 9999, inteiro(g.top()));
        defineSpin(ui->SEdObjectWidth, 0, 9999, inteiro(g.width()));
        defineSpin(ui->SEdObjectHeight, 0, alturaPagina, inteiro(b->altura()));
        ui->ChBoxObjectEnabled->setChecked(b->habilitada());
    } else if (auto *e = qobject_cast<Elemento *>(o)) {
        const QRectF g = e->geometria();
        const int largura = int(std::floor(LarguraBanda(e->banda())));
        const int altura = int(std::floor(AlturaUtil(*e->relatorio())));
        const int w = inteiro(g.width());
        const int h = inteiro(g.height());
        // Size goes before position because the position limits use the size the boxes accepted.
        // In a band 700 wide, an item 200 wide may start at 0 to 500; one 900 wide is shown as
        // 700, which leaves 0 as its one possible left.
        defineSpin(ui->SEdObjectWidth, 1, largura, w);
        defineSpin(ui->SEdObjectHeight, 1, altura, h);
        defineSpin(ui->SEdObjectLeft, 0, largura - ui->SEdObjectWidth->value(), inteiro(g.left()));
        defineSpin(ui->SEdObjectTop, 0, altura - ui->SEdObjectHeight->value(), inteiro(g.top()));
        ui->ChBoxObjectEnabled->setChecked(e->habilitado());
        if (texto) {
            auto *t = static_cast<ElementoTexto *>(e);
            const QFont f = t->fonte();
            ui->FontCBoxObject->setEditText(f.family());
            ui->ChBoxObjectBold->setChecked(f.bold());
            ui->ChBoxObjectItalic->setChecked(f.italic());
            ui->ChBoxObjectUnderLine->setChecked(f.underline());
            ui->ChBoxObjectStrikeOut->setChecked(f.strikeOut());
            ui->SEdObjectSize->setValue(inteiro(f.pointSizeF()));
            // The entries of the box must stand in the order left, centre, right. AplicaObjeto
            // reads the choice back by its text, so order and wording both have to match the form.
            ui->CBoxAlignment->setCurrentIndex(t->alinhamento() == Alinhamento::Centro    ? 1
                                               : t->alinhamento() == Alinhamento::Direita ? 2
                                                                                          : 0);
            ui->ChBoxAlignToBand->setChecked(t->alinhaNaBanda());
            ui->ChBoxObjectAutoSize->setChecked(t->autoTamanho());
            if (editavel)
                ui->EdObjectCaption->setText(static_cast<Rotulo *>(e)->caption());
        }
    }
    if (o)
        ui->LblObjectName->setText(o->objectName());
    EditorAtivo = true;
}

// Writes the whole group to the selected item, then reloads it. A position button differs from a
// change in a box just by the Posicao it passes, so it also applies whatever the other controls
// show.
void TFRPadraoNewLayout::AplicaObjeto(int Posicao)
{
    // This test also ends the recursion: the reload at the bottom changes spin boxes, whose
    // signals come back here while the flag is down.
    if (!EditorAtivo || !formRelatorio_)
        return;
    QObject *o = selecionado();
    const ClasseComponente classe = ClasseDoComponente(o);
    // From here on the item is either a band or an element, which the static casts below rely on.
    if (classe == ClasseComponente::Nenhuma)
        return;

    if (classe == ClasseComponente::Banda) {
        auto *b = static_cast<Banda *>(o);
        b->defineAltura(LimitaAlturaBanda(b, ui->SEdObjectHeight->value()));
        b->defineHabilitada(ui->ChBoxObjectEnabled->isChecked());
    } else {
        auto *e = static_cast<Elemento *>(o);
        const bool texto = EhTexto(classe);
        if (texto) {
            auto *t = static_cast<ElementoTexto *>(e);
            QFont f = t->fonte();
            const QString familia = ui->FontCBoxObject->currentText().trimmed();
            // An emptied family box keeps the font the text already has.
            if (!familia.isEmpty())
                f.setFamily(familia);
            f.setBold(ui->ChBoxObjectBold->isChecked());
            f.setItalic(ui->ChBoxObjectItalic->isChecked());
            f.setUnderline(ui->ChBoxObjectUnderLine->isChecked());
            f.setStrikeOut(ui->ChBoxObjectStrikeOut->isChecked());
            f.setPointSize(LimitaTamanhoFonte(ui->SEdObjectSize->value()));
            t->defineFonte(f);
            // Any text other than these two, an empty one included, counts as left alignment.
            const QString a = ui->CBoxAlignment->currentText();
            t->defineAlinhamento(a == QLatin1String("Centralizada") ? Alinhamento::Centro
                                 : a == QLatin1String("Direita")    ? Alinhamento::Direita
                                                                    : Alinhamento::Esquerda);
            t->defineAlinhaNaBanda(ui->ChBoxAlignToBand->isChecked());
        }

        // Positioning places the item in its band by its size before the size boxes apply.
        QRectF g = e->geometria();
        // Moving keeps the size, so g still has the item's stored width and height when the switch
        // computes a position from them.
        g.moveLeft(ui->SEdObjectLeft->value());
        g.moveTop(ui->SEdObjectTop->value());
        const double largura = LarguraBanda(e->banda());
        const double altura = e->banda()->altura();
        switch (Posicao) {
        case 1: g.moveLeft(0); break;
        // Dropping the fraction gives whole positions that the boxes can show: an item 201 wide in
        // a band 700 wide is centred at 249, from 249.5, and set to the right at 499.
        case 2: g.moveLeft(std::trunc((largura - g.width()) / 2)); break;
        case 3: g.moveLeft(std::trunc(largura - g.width())); break;
        case 4: g.moveTop(0); break;
        case 5: g.moveTop(std::trunc((altura - g.height()) / 2)); break;
        case 6: g.moveTop(std::trunc(altura - g.height())); break;
        default: break;
        }
        // Setting height and width keeps the top left corner, so the position chosen above stands.
        g.setHeight(ui->SEdObjectHeight->value());
        g.setWidth(ui->SEdObjectWidth->value());
        // The limits are applied last, on position and size together; an item wider than its band
        // gets a negative left from cases 2 and 3, which must not be stored unchecked.
        e->defineGeometria(LimitaGeometria(e, g));
        if (texto)
            static_cast<ElementoTexto *>(e)->defineAutoTamanho(ui->ChBoxObjectAutoSize->isChecked());
        e->defineHabilitado(ui->ChBoxObjectEnabled->isChecked());
        if (classe == ClasseComponente::Rotulo && ui->EdObjectCaption->isEnabled())
            static_cast<Rotulo *>(e)->defineCaption(ui->EdObjectCaption->text());
    }
    // The reload shows what the item really holds after the limits, which may differ from what was
    // typed, and renews the position ranges for the new size.
    visao_->atualiza();
    CarregaObjeto();
}

} // namespace vx::rel
