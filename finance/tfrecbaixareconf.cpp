/*
 * Runs two look-alike forms that list the rows of one date, let the user tick them and write the
 * ticks back. The shared base holds all the behaviour; each derived form only builds its own
 * widgets, points the base at them and then calls configura. Leaving the date field fills linhas_,
 * ticking changes linhas_ and the grid together, and confirming hands the whole vector to the
 * rules. Grid row r stands for linhas_[r], so the grid has to be redrawn whenever the vector is
 * replaced by another list of rows.
 */
#include "finance/tfrecbaixareconf.h"

#include "ui_TFRChBaixaReconf.h"
#include "ui_TFRecBaixaReconf.h"

#include "core/db/fixo.h"
#include "core/mensagens.h"
#include "core/relogio.h"
#include "core/schema/catalogo.h"
#include "core/usecundaria.h"
#include "core/usecundaria_dados.h"
#include "finance/financeiro_regras.h"
#include "finance/rec_campos.h"

#include <QCoreApplication>
#include <QHash>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>

namespace vx {

FormReconf::FormReconf(reconf::Tipo tipo, QWidget *pai) : FormBase(pai), tipo_(tipo) {}

// Needs the widget pointers already set, as it uses them without a test. That is why the derived
// constructors call it and the base constructor, which runs while they are still null, does not.
void FormReconf::configura()
{
    reccampos::MascaraData(MEdDtPgto);
    DBGrid1->setAlternatingRowColors(true);
    DBGrid1->installEventFilter(this);
    defineBotaoAbandonar(BtnAbandonar);
    isentaSaida(BtnNovo);
    connect(BtnAbandonar, &QPushButton::clicked, this, &QDialog::reject);
    regraSaida(MEdDtPgto, [this] { return ValidaData(MEdDtPgto->text(), true); });
    acaoSaida(MEdDtPgto, [this] { return MEdDtPgtoExit(); });
    // Only column 0 carries the tick; a click in another column just moves the current cell.
    connect(DBGrid1, &QTableWidget::cellClicked, this, [this](int linha, int coluna) {
        if (coluna == 0)
            alterna(linha);
    });
    connect(BtnConf, &QPushButton::clicked, this, [this] { BtnConfClick(); });
    connect(BtnNovo, &QPushButton::clicked, this, [this] { FormShow(); });
    FormShow();
}

// Takes the space bar before the table sees it. Left to itself, Qt would toggle the check box of
// the item without changing linhas_, and the confirmation would not know of the tick. Returning
// true ends the event here; other keys go on to the base form.
bool FormReconf::eventFilter(QObject *o, QEvent *e)
{
    if (o == DBGrid1 && e->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(e)->key() == Qt::Key_Space
        && DBGrid1->currentColumn() == 0) {
        alterna(DBGrid1->currentRow());
        return true;
    }
    return FormBase::eventFilter(o, e);
}

// Brings the form back to its start: run at set-up, by BtnNovo and after a full confirmation.
// Clearing the table also drops its captions, which mostraLinhas sets again, and BtnConf stays off
// until a date has given rows.
void FormReconf::FormShow()
{
    PBar->setValue(0);
    linhas_.clear();
    DBGrid1->clear();
    DBGrid1->setRowCount(0);
    BtnConf->setEnabled(false);
    reccampos::PoeDataNoCampo(MEdDtPgto, HojeLocal());
    MEdDtPgto->setFocus();
}

// Captions are tried in order: the fixed text above for settlements, then the label in the
// catalogue, then the bare column name when the table, the column or its label is missing.
QStringList FormReconf::titulos(const QStringList &cols) const
{
    // The list's own captions; the other columns keep their field's caption.
    static const QHash<QString, QString> proprios{
        {QStringLiteral("VRPGTO"), QStringLiteral("Vr.Pgto")},     {QStringLiteral("DTPGTO"), QStringLiteral("Dt.Pgto")},
        {QStringLiteral("CODCLIENTE"), QStringLiteral("Cód.Cliente")}, {QStringLiteral("CODVINC"), QStringLiteral("Cód.Vinc.")},
        {QStringLiteral("DTDOC"), QStringLiteral("Dt.Doc.")},      {QStringLiteral("CODVEND"), QStringLiteral("Cód.Vend.")},
        {QStringLiteral("DTVENC"), QStringLiteral("Dt.Venc.")},    {QStringLiteral("JRMES"), QStringLiteral("Jr.Mês")},
        {QStringLiteral("VRJURO"), QStringLiteral("Vr.Juro")},     {QStringLiteral("VRCONTA"), QStringLiteral("Vr.Conta")},
        {QStringLiteral("VRJRPGTO"), QStringLiteral("Vr.Jr.Pgto")}, {QStringLiteral("DESCONT"), QStringLiteral("Desconto")}};
    const bool recebimento = tipo_ == reconf::Tipo::Recebimento;
    const schema::Tabela *t = schema::TabelaDoCatalogo(recebimento ? QStringLiteral("REC") : QStringLiteral("RCH"));
    QStringList r;
    for (const QString &c : cols) {
        if (recebimento && proprios.contains(c)) {
            r << proprios.value(c);
            continue;
        }
        const schema::Coluna *col = t ? t->coluna(c) : nullptr;
        r << (col && !col->rotulo.isEmpty() ? col->rotulo : c);
    }
    return r;
}

void FormReconf::mostraLinhas()
{
    // Shows at most the first 23 columns for settlements or 16 for cheques; mid simply returns
    // fewer when the list is shorter.
    const QStringList cols = reconf::ColunasReconf(tipo_).mid(0, tipo_ == reconf::Tipo::Recebimento ? 23 : 16);
    DBGrid1->setColumnCount(cols.size());
    DBGrid1->setHorizontalHeaderLabels(titulos(cols));
    DBGrid1->setRowCount(int(linhas_.size()));
    for (int r = 0; r < int(linhas_.size()); ++r) {
        const reconf::LinhaReconf &l = linhas_[size_t(r)];
        for (int c = 0; c < cols.size(); ++c) {
            const QVariant v = l.colunas.value(cols[c]);
            QString t = v.toString();
            if (v.typeId() == QMetaType::QDate)
                t = v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
            else if (v.canConvert<Fixo>() && v.userType() == qMetaTypeId<Fixo>())
                t = financeiro::TextoValorMilhar(v.value<Fixo>());
            auto *item = new QTableWidgetItem(t);
            if (c == 0)
                item->setCheckState(l.reconf ? Qt::Checked : Qt::Unchecked);
            DBGrid1->setItem(r, c, item);
        }
    }
}

bool FormReconf::MEdDtPgtoExit()
{
    linhas_ = reconf::ListaReconf(tipo_, reccampos::DataDoCampo(MEdDtPgto), reconf::UsuarioReconf(UsuarioAtual));
    if (linhas_.empty()) {
        MsgInformacao(QStringLiteral("Não foi encontrado registro com os dados solicitado.  Tente novamente."));
        return false;
    }
    PBar->setMaximum(int(linhas_.size()));
    PBar->setValue(int(linhas_.size()));
    mostraLinhas();
    DBGrid1->setCurrentCell(0, 0);
    BtnConf->setEnabled(true);
    return true;
}

// Ignores a row outside the list, such as the -1 Qt gives when there is no current cell. The box
// is set from linhas_ instead of being flipped, so it ends up right even if the table toggled the
// item itself on the same click.
void FormReconf::alterna(int linha)
{
    if (linha < 0 || linha >= int(linhas_.size()))
        return;
    linhas_[size_t(linha)].reconf = !linhas_[size_t(linha)].reconf;
    if (QTableWidgetItem *it = DBGrid1->item(linha, 0))
        it->setCheckState(linhas_[size_t(linha)].reconf ? Qt::Checked : Qt::Unchecked);
}

// Whatever ConfirmaReconf returns are the rows it could not locate. If 10 were listed and 2 come
// back, the grid is redrawn with those 2 and the error shown; an empty result resets the form for
// another date.
void FormReconf::BtnConfClick()
{
    PBar->setMaximum(int(linhas_.size()));
    const std::vector<reconf::LinhaReconf> resto =
        reconf::ConfirmaReconf(tipo_, linhas_, reconf::UsuarioReconf(UsuarioAtual), HojeLocal());
    PBar->setValue(int(linhas_.size()));
    if (!resto.empty()) {
        linhas_ = resto;
        mostraLinhas();
        MsgErro(tipo_ == reconf::Tipo::Recebimento ? QStringLiteral("Falha na localização deste(s) documento(s)!")
                                                    : QStringLiteral("Falha na localização deste(s) cheque(s)!"));
        return;
    }
    FormShow();
}

TFRecBaixaReconf::TFRecBaixaReconf(QWidget *pai)
    : FormReconf(reconf::Tipo::Recebimento, pai), ui(new Ui::TFRecBaixaReconf)
{
    // The order matters: setupUi creates the widgets, the base pointers are then bound to them,
    // and configura comes last because it connects through those pointers.
    ui->setupUi(this);
    MEdDtPgto = ui->MEdDtPgto; DBGrid1 = ui->DBGrid1; BtnConf = ui->BtnConf; BtnNovo = ui->BtnNovo;
    BtnAbandonar = ui->BtnAbandonar; PBar = ui->PBar;
    configura();
}

TFRecBaixaReconf::~TFRecBaixaReconf()
{
    delete ui;
}

TFRChBaixaReconf::TFRChBaixaReconf(QWidget *pai)
    : FormReconf(reconf::Tipo::Cheque, pai), ui(new Ui::TFRChBaixaReconf)
{
    ui->setupUi(this);
    MEdDtPgto = ui->MEdDtPgto; DBGrid1 = ui->DBGrid1; BtnConf = ui->BtnConf; BtnNovo = ui->BtnNovo;
    BtnAbandonar = ui->BtnAbandonar; PBar = ui->PBar;
    configura();
}

TFRChBaixaReconf::~TFRChBaixaReconf()
{
    delete ui;
}

} // namespace vx
