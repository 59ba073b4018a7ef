/*
 * Edits two series of size names held in a single database row. Showing the form fills the fields
 * and keeps a copy of the loaded row; leaving a field trims its series and steers the focus;
 * saving reads the row again and writes only if it still matches that copy.
 */
#include "catalogue/tamanho.h"

#include "ui_TFTamanho.h"

#include "catalogue/catalogo_apoio.h"
#include "core/db/dataset.h"
#include "core/modulos/tfmodulepa.h"

namespace vx {

TFTamanho::TFTamanho(QWidget *pai) : FormBase(pai), ui(new Ui::TFTamanho)
{
    ui->setupUi(this);
    defineTabelas({QStringLiteral("TAMANHO")});
    BtnGravar = ui->BtnGravar;
    BtnAbandonar = ui->BtnAbandonar;
    for (int i = 1; i <= catalogo::SLOTS; ++i) {
        // The fields are found by object name, so setupUi must have run; slot 1 lands at index 0.
        EdITam << findChild<QLineEdit *>(QStringLiteral("EdITam%1").arg(i));
        EdATam << findChild<QLineEdit *>(QStringLiteral("EdATam%1").arg(i));
    }
    for (QLineEdit *ed : EdITam + EdATam)
        catalogo::CaixaAlta(ed);
    for (QLineEdit *ed : EdITam)
        acaoSaida(ed, [this, ed] { return EdITamExit(ed); });
    for (QLineEdit *ed : EdATam)
        acaoSaida(ed, [this, ed] { return EdATamExit(ed); });
    defineBotaoAbandonar(BtnAbandonar);
    defineBotaoGravar(BtnGravar);
    connect(BtnGravar, &QPushButton::clicked, this, [this] { BtnGravarClick(); });
    connect(BtnAbandonar, &QPushButton::clicked, this, [this] { done(Rejected); });
}

TFTamanho::~TFTamanho()
{
    delete ui;
}

void TFTamanho::showEvent(QShowEvent *e)
{
    FormBase::showEvent(e);
    FormShow();
}

void TFTamanho::FormShow()
{
    for (QLineEdit *ed : EdITam + EdATam)
        ed->clear();
    const catalogo::NomesTamanho nomes = catalogo::LeNomesDosTamanhos();
    for (int i = 0; i < catalogo::SLOTS; ++i) {
        EdITam[i]->setText(nomes.serie1.at(i));
        EdATam[i]->setText(nomes.serie2.at(i));
    }
    carregada_ = LinhaCarregada::de(*FModulePA->IBDSTamanho);
    reiniciaEdicao();
    EdITam.first()->setFocus();
}

bool TFTamanho::EdITamExit(QLineEdit *campo)
{
    catalogo::LimpaAposVazio(EdITam);
    // The clearing above can also empty this very field: with slot 3 empty, a name typed in slot 5
    // is wiped and the focus moves on to series 2.
    if (campo->text().trimmed().isEmpty())
        EdATam.first()->setFocus();
    return true;
}

bool TFTamanho::EdATamExit(QLineEdit *campo)
{
    catalogo::LimpaAposVazio(EdATam);
    if (campo->text().trimmed().isEmpty()) {
        // A disabled button cannot take the focus, so the abandon button receives it instead.
        if (BtnGravar->isEnabled())
            BtnGravar->setFocus();
        else
            BtnAbandonar->setFocus();
    }
    return true;
}

void TFTamanho::BtnGravarClick()
{
    db::DataSet *ds = FModulePA->IBDSTamanho;
    // Reopening the query makes the check below compare against the row as the database holds it
    // now.
    catalogo::AbreConsulta(ds, {QStringLiteral("select * from Tamanho"), QStringLiteral("where Flag <> 3")});
    if (!ConfereLinhaCarregada(ds, carregada_)) {
        // On a mismatch the current names are loaded again, replacing what was typed, and nothing
        // is written.
        FormShow();
        return;
    }
    if (ds->isEmpty())
        ds->append();
    else
        ds->edit();
    for (int i = 0; i < catalogo::SLOTS; ++i) {
        ds->campo(QStringLiteral("ITAM%1").arg(i + 1)).setAsString(EdITam[i]->text().trimmed());
        ds->campo(QStringLiteral("ATAM%1").arg(i + 1)).setAsString(EdATam[i]->text().trimmed());
    }
    ds->post();
    // Reloading renews carregada_, so a second save is compared with the row just written.
    FormShow();
}

} // namespace vx
