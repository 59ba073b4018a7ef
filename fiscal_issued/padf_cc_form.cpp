/*
 * Shows, edits and prints the correction letter of one document. The form keeps the letter as last
 * read in carta_, and atualiza rebuilds the fields, check boxes, grid and buttons from it; saving,
 * deleting and printing each end by calling it, except for a refused save, which leaves the typed
 * data in place. The rules and the writes belong to the functions of vx::df, whose refusals the
 * form shows, moving the focus to the named field after a refused save. The print reads the letter
 * again from the database by its number and places each label by coordinates in a single band.
 */
#include "fiscal_issued/padf_cc_form.h"

#include "ui_TFPADFCC.h"

#include "core/db/conexao.h"
#include "core/mensagens.h"
#include "core/modulos/modulos.h"
#include "core/relogio.h"
#include "core/ui/campos.h"
#include "core/usecundaria.h"
#include "reporting/fontes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <memory>

namespace vx {

// --- The print ------------------------------------------------------------------------------

TFRPADFCC::TFRPADFCC(const QString &numero, QObject *dono) : rel::Relatorio(dono, QStringLiteral("FRPADFCC"))
{
    using namespace rel;
    definePapel(Papel::Carta);
    defineOrientacao(Orientacao::Retrato);
    defineTitulo(QStringLiteral("Carta de Correção"));
    // The letter comes from the database and not from the form, so series, names or text typed but
    // not saved do not appear on paper.
    const df::CartaDF c = df::LeCarta(numero);
    db::Conexao *con = FModule->conexao();
    const auto emp = con->linhas(QStringLiteral("select Cidade, UF from Empresa"));
    const auto doc = con->linhas(QStringLiteral("select Cliente, Ender, Bairro, Cidade, UF from PADF "
                                                "where Flag <> 3 and Codigo = cast(? as varchar(10))"),
                                 {numero.trimmed()});
    // A missing company or document row becomes an empty list; reading any position of it gives a
    // blank, so the letter still prints with those places empty.
    const QVariantList e = emp.empty() ? QVariantList() : emp.front();
    const QVariantList d = doc.empty() ? QVariantList() : doc.front();
    auto t = [](const QVariantList &l, int i) { return l.value(i).toString().trimmed(); };

    // Positions on the right side are measured back from the usable width, so the stamp box and
    // the signature keep to the right edge if the paper or margins change.
    const double w = larguraUtil();
    const QFont normal = FonteRelatorio(QStringLiteral("Arial"), 9);
    const QFont negrito = FonteRelatorio(QStringLiteral("Arial"), 9, true);
    const QFont pequeno = FonteRelatorio(QStringLiteral("Arial"), 7);
    const QFont nomes = FonteRelatorio(QStringLiteral("Arial"), 6);
    // The whole letter sits in this one band. Its lowest item, the receipt box, ends at 780 + 110
    // = 890, so anything moved further down needs a taller band than 910.
    Banda *b = criaBanda(TipoBanda::Titulo, QStringLiteral("TitleBand1"), 910);
    // Creates a label 14 high and returns it, so a caller can go on to add a border or allow
    // several lines.
    auto rotulo = [b](const QString &nome, double x, double y, double larg, const QString &texto, const QFont &f,
                      Alinhamento a = Alinhamento::Esquerda) {
        Rotulo *r = b->criaRotulo(nome, QRectF(x, y, larg, 14), texto);
        r->defineFonte(f);
        r->defineAlinhamento(a);
        return r;
    };
    const QString data = c.dtCarta.isValid() ? DataExtenso(false, c.dtCarta) : QString();
    rotulo(QStringLiteral("QRLblLocalData"), 0, 10, w - 270, t(e, 0) + QStringLiteral("-") + t(e, 1) + QStringLiteral(", ") + data, normal);
    b->criaForma(QStringLiteral("QRShpCarimbo"), QRectF(w - 250, 0, 250, 100));
    rotulo(QStringLiteral("QRLblCarimbo"), w - 245, 4, 240, QStringLiteral(" Carimbo Padronizado do CNPJ "), pequeno, Alinhamento::Centro);
    rotulo(QStringLiteral("QRLblA"), 0, 110, 30, QStringLiteral("À"), negrito);
    rotulo(QStringLiteral("QRLblCliente"), 0, 126, w - 260, t(d, 0), normal);
    rotulo(QStringLiteral("QRLblEnder"), 0, 142, w - 260, t(d, 1) + QStringLiteral(" ") + t(d, 2), normal);
    rotulo(QStringLiteral("QRLblCidade"), 0, 158, w - 260, t(d, 3) + QStringLiteral("-") + t(d, 4), normal);
    rotulo(QStringLiteral("QRLblPrezado"), 0, 186, w, QStringLiteral("Prezado(s) Senhor(es)"), normal);
    rotulo(QStringLiteral("QRLblRef"), 0, 204, w,
           QStringLiteral("Ref. : Conferência de Documento Fiscal e Comunicação de Incorreções"), negrito);
    rotulo(QStringLiteral("QRLblNota"), 0, 222, w,
           QStringLiteral("Nossa Nota Fiscal Nº ") + numero.trimmed() + QStringLiteral(" da Série ") + c.serie
               + QStringLiteral(" de ") + (c.serieDt.isValid() ? c.serieDt.toString(QStringLiteral("dd/MM/yyyy")) : QString()),
           normal);
    rotulo(QStringLiteral("QRLblTexto1"), 0, 246, w,
           QStringLiteral("Em Atendimento às disposições da legislação fiscal, comunicamos que a nota fiscal em referência contém a(s)"),
           normal);
    rotulo(QStringLiteral("QRLblTexto2"), 0, 262, w,
           QStringLiteral("irregularidade(s) que abaixo apontamos, cuja correção solicitamos providenciar(em) :"), normal);
    // the 36 especificações in three groups of twelve
    const double g = w / 3;
    for (int k = 0; k < 3; ++k) {
        const double x = k * g;
        rotulo(QStringLiteral("QRLblCodigo%1").arg(k + 1), x, 288, 42, QStringLiteral("Código"), negrito);
        rotulo(QStringLiteral("QRLblEspecificacao%1").arg(k + 1), x + 46, 288, g - 48, QStringLiteral("Especificação"), negrito);
        for (int i = 0; i < 12; ++i) {
            // Codes run down each column: the second group (k = 1) at its fourth row (i = 3) gives
            // 12 + 3 + 1 = 16, printed at y = 304 + 45 = 349. The last row starts at 469 and ends
            // at 483, just above the corrections' heading at 492.
            const int espec = k * 12 + i + 1;
            const double y = 304 + i * 15;
            const bool marca = c.corrige(espec);
            const QString nn = ZeroEsquerda(QString::number(espec), 2);
            rotulo(QStringLiteral("QRLblMarca%1").arg(nn), x, y, 14, marca ? QStringLiteral("X") : QString(), negrito,
                   Alinhamento::Centro)
                ->moldura() = Moldura{true, true, true, true};
            rotulo(QStringLiteral("QRLblCod%1").arg(nn), x + 16, y, 26, nn, normal, Alinhamento::Centro);
            // A free especificação is named only when a correction uses it; otherwise its place
            // stays blank, without the dots the screen shows. Fixed names are printed whether
            // marked or not.
            const QString nome = espec >= 32 ? (marca ? df::NomeEspecificacao(espec, c.livres) : QString())
                                             : df::NomeEspecificacao(espec);
            rotulo(QStringLiteral("QRLblEspec%1").arg(nn), x + 46, y, g - 48, nome, nomes)->defineAutoTamanho(false);
        }
    }
    // the corrections, by especificação and code
    rotulo(QStringLiteral("QRLblCorrCodigo"), 0, 492, 50, QStringLiteral("Código"), negrito);
    rotulo(QStringLiteral("QRLblCorrTitulo"), 60, 492, w - 60, QStringLiteral("Retificações a Serem Consideradas"), negrito);
    // a correction takes up to 100 characters: two lines
    for (int i = 0; i < df::MaxCorrecoes; ++i) {
        const double y = 508 + i * 26;
        // All seven rows are created whatever the number of corrections; those past the end of the
        // list are printed empty, which also keeps the code from indexing beyond it.
        const bool tem = i < int(c.correcoes.size());
        rotulo(QStringLiteral("QRLblCorrCod%1").arg(i + 1), 0, y, 50,
               tem ? ZeroEsquerda(QString::number(c.correcoes[i].espec), 2) : QString(), normal, Alinhamento::Centro);
        Rotulo *obs = rotulo(QStringLiteral("QRLblCorrObs%1").arg(i + 1), 60, y, w - 60, tem ? c.correcoes[i].obs : QString(), pequeno);
        obs->defineAutoTamanho(false);
        obs->defineQuebraLinha(true);
        // A height of 24 fits the 26 between rows. The seventh row starts at 508 + 6 * 26 = 664
        // and ends at 688, clear of the closing text at 700.
        obs->defineAltura(24);
    }
    const QStringList fim{
        QStringLiteral("Para evitar-se qualquer sanção fiscal, solicitamos acusarem o recebimento desta, na cópia que a acompanha,"),
        QStringLiteral("devendo a via de V.Sa(s) ficar arquivada juntamente com a nota fiscal em questão."),
        QStringLiteral("Sem outro motivo para o momento, subscrevemo-nos"), QStringLiteral("Atenciosamente,")};
    // Four lines, 16 apart, end at 762, which leaves room before the receipt box at 780.
    for (int i = 0; i < fim.size(); ++i)
        rotulo(QStringLiteral("QRLblFinal%1").arg(i + 1), 0, 700 + i * 16, w, fim[i], normal);
    b->criaForma(QStringLiteral("QRShpRecibo"), QRectF(0, 780, 330, 110));
    rotulo(QStringLiteral("QRLblRecibo"), 6, 784, 200, QStringLiteral(" Recebi(emos) "), negrito);
    rotulo(QStringLiteral("QRLblLocalDataRec"), 6, 840, 318, QStringLiteral("(Local e Data)"), pequeno, Alinhamento::Centro);
    rotulo(QStringLiteral("QRLblAssinaturaRec"), 6, 870, 318, QStringLiteral("(Carimbo e Assinatura)"), pequeno,
           Alinhamento::Centro);
    // Only the top edge of this label's border is turned on, which gives the line to sign on above
    // the caption.
    rotulo(QStringLiteral("QRLblAssinatura"), w - 300, 870, 300, QStringLiteral("(Carimbo e Assinatura)"), pequeno,
           Alinhamento::Centro)
        ->moldura()
        .topo = true;
}

// --- The form -------------------------------------------------------------------------------

TFPADFCC::TFPADFCC(const QString &numero, QWidget *pai) : FormBase(pai), ui(new Ui::TFPADFCC)
{
    ui->setupUi(this);
    defineTabelas({QStringLiteral("PADFCC")});
    // The members are shortcuts to the widgets setupUi has just created; the form's ui still owns
    // the layout, so they must not be set earlier or deleted.
    EdCodigo = ui->EdCodigo;
    EdSerie = ui->EdSerie;
    MEdSerieDt = ui->MEdSerieDt;
    EdObs = ui->EdObs;
    CBoxEspec = ui->CBoxEspec;
    BtnGravar = ui->BtnGravar;
    BtnExcluir = ui->BtnExcluir;
    BtnImprimir = ui->BtnImprimir;
    BtnAbandonar = ui->BtnAbandonar;
    DBGrdCorrecoes = ui->DBGrdCorrecoes;
    EdCodigo->setText(numero.trimmed());
    configuraCampos();
    defineBotaoAbandonar(BtnAbandonar);
    isentaSaida(DBGrdCorrecoes);
    // The date may be left when it is still just the mask or is not in the future. An empty date
    // is therefore no obstacle to moving around the form; GravaCorrecao refuses it on saving.
    regraSaida(MEdSerieDt, [this] { return SoMascara(MEdSerieDt) || !DataFutura(MEdSerieDt->text(), true); });
    QList<QLineEdit *> maiusculas{EdSerie, EdObs};
    for (int n = 32; n <= 36; ++n)
        maiusculas << livre(n);
    // textEdited fires for the user's typing and not for setText, so replacing the text here does
    // not call this again. setText sends the cursor to the end, so its position is put back;
    // otherwise typing in the middle of a word would jump.
    for (QLineEdit *e : maiusculas)
        connect(e, &QLineEdit::textEdited, this, [e](const QString &t) {
            if (t != t.toUpper()) {
                const int p = e->cursorPosition();
                e->setText(t.toUpper());
                e->setCursorPosition(p);
            }
        });
    // Saving becomes possible once a text is typed, unless the letter already has seven
    // corrections. The count is from the last read, so another station's additions are caught only
    // by GravaCorrecao.
    connect(EdObs, &QLineEdit::textEdited, this, [this] {
        BtnGravar->setEnabled(int(carta_.correcoes.size()) < df::MaxCorrecoes);
    });
    connect(BtnGravar, &QPushButton::clicked, this, [this] { BtnGravarClick(); });
    connect(BtnExcluir, &QPushButton::clicked, this, [this] { BtnExcluirClick(); });
    connect(BtnImprimir, &QPushButton::clicked, this, [this] { BtnImprimirClick(); });
    connect(BtnAbandonar, &QPushButton::clicked, this, [this] { reject(); });
}

TFPADFCC::~TFPADFCC()
{
    delete ui;
}

// Finds the box by object name, EdEspec32 to EdEspec36. Callers use the result without a null
// test, so those five names must stay as they are in the form's design.
QLineEdit *TFPADFCC::livre(int n) const
{
    return findChild<QLineEdit *>(QStringLiteral("EdEspec%1").arg(n));
}

void TFPADFCC::showEvent(QShowEvent *e)
{
    FormBase::showEvent(e);
    // A form can receive several show events, for instance when hidden and shown again. Loading on
    // the first one only keeps later ones from wiping what the user has typed.
    if (!mostrado_) {
        mostrado_ = true;
        FormShow();
    }
}

void TFPADFCC::FormShow()
{
    atualiza();
    EdSerie->setFocus();
}

// Reads the letter afresh and rebuilds the screen from it, dropping any correction text and
// especificação still being entered. Run it after anything that may have changed the stored
// letter.
void TFPADFCC::atualiza()
{
    carta_ = df::LeCarta(EdCodigo->text());
    EdObs->clear();
    CBoxEspec->setCurrentIndex(-1);
    EdSerie->setText(carta_.serie);
    if (carta_.serieDt.isValid())
        MEdSerieDt->setText(carta_.serieDt.toString(QStringLiteral("dd/MM/yy")));
    for (int n = 32; n <= 36; ++n)
        livre(n)->setText(carta_.livres.value(n - 32));
    // Clearing EdObs above does not count as typing, so the button stays off until the user enters
    // a new text.
    BtnGravar->setEnabled(false);
    BtnExcluir->setEnabled(carta_.existe);
    BtnImprimir->setEnabled(carta_.existe);
    for (int e = 1; e <= df::QtEspecificacoes; ++e) {
        // The name uses two digits, as in CBxEspec07; an especificação without a box on the form
        // is skipped.
        auto *cb = findChild<QCheckBox *>(QStringLiteral("CBxEspec%1").arg(ZeroEsquerda(QString::number(e), 2)));
        const bool marca = carta_.corrige(e);
        if (cb) {
            cb->setChecked(marca);
            // Only the five free boxes get their caption here, the letter's name when used and the
            // dots when not; the fixed ones keep the caption they were designed with.
            if (e >= 32)
                cb->setText(QString::number(e) + QStringLiteral(" - ")
                            + (marca ? carta_.livres.value(e - 32) : QString::fromLatin1(df::EspecVazia)));
        }
        // A free name no correction uses is emptied even if the letter still holds one, so the
        // edit boxes agree with the check boxes.
        if (e >= 32 && !marca)
            livre(e)->clear();
    }
    DBGrdCorrecoes->setRowCount(0);
    for (const df::CorrecaoDF &c : carta_.correcoes) {
        const int r = DBGrdCorrecoes->rowCount();
        DBGrdCorrecoes->insertRow(r);
        auto *i0 = new QTableWidgetItem(ZeroEsquerda(QString::number(c.espec), 2) + QStringLiteral(" - ")
                                        + df::NomeEspecificacao(c.espec, carta_.livres));
        // The correction's own code travels hidden in the first cell. The visible text cannot
        // identify the row, since two corrections may name the same especificação.
        i0->setData(Qt::UserRole, c.codigo);
        DBGrdCorrecoes->setItem(r, 0, i0);
        DBGrdCorrecoes->setItem(r, 1, new QTableWidgetItem(c.obs));
    }
    if (DBGrdCorrecoes->rowCount() > 0)
        DBGrdCorrecoes->setCurrentCell(0, 0);
}

void TFPADFCC::BtnGravarClick()
{
    df::DadosCarta d;
    d.numero = EdCodigo->text();
    d.serie = EdSerie->text();
    // A date left as the bare mask becomes an invalid QDate, which GravaCorrecao refuses as
    // missing.
    d.serieDt = SoMascara(MEdSerieDt) ? QDate() : LeData(MEdSerieDt->text());
    for (int n = 32; n <= 36; ++n)
        d.livres[n - 32] = livre(n)->text();
    // The code is read from the first two characters of the chosen item, so "07 - Natureza da
    // Operação" gives 7; the list's items must keep that form. No choice gives 0, which is refused
    // as a missing especificação.
    const int espec = CBoxEspec->currentIndex() < 0 ? 0 : CBoxEspec->currentText().left(2).trimmed().toInt();
    const ResultadoRegra r = df::GravaCorrecao(d, espec, EdObs->text());
    // After a refusal or a conflict the form is not reloaded, so the user can correct the field
    // and save again without retyping.
    if (!MostraResultado(r)) {
        Foca(r);
        return;
    }
    atualiza();
    CBoxEspec->setFocus();
}

void TFPADFCC::BtnExcluirClick()
{
    const int r = DBGrdCorrecoes->currentRow();
    // With an empty grid there is no current row, and nothing is asked or deleted.
    if (r < 0 || !DBGrdCorrecoes->item(r, 0))
        return;
    const int codigo = DBGrdCorrecoes->item(r, 0)->data(Qt::UserRole).toInt();
    if (MsgSimNao(QStringLiteral("Especificação : ") + DBGrdCorrecoes->item(r, 0)->text() + QStringLiteral("\r")
                  + QStringLiteral("Observação : ") + DBGrdCorrecoes->item(r, 1)->text() + QStringLiteral("\r\r")
                  + QStringLiteral("Confirma Exclusão ?")))
        MostraResultado(df::ExcluiCorrecao(EdCodigo->text(), codigo));
    // Reloads whether the deletion was confirmed, declined or met a conflict; in the last case the
    // user sees what the letter now holds.
    atualiza();
    CBoxEspec->setFocus();
}

void TFPADFCC::BtnImprimirClick()
{
    auto r = std::make_unique<TFRPADFCC>(EdCodigo->text());
    r->Preview(this);
    // The report is released as soon as the preview returns, before the form reads the letter
    // again.
    r.reset();
    atualiza();
    CBoxEspec->setFocus();
}

} // namespace vx
