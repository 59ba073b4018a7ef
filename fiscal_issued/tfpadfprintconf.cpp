/*
 * Arranges the entries of four print blocks of an issued document and prints them with a preview.
 * Each block is a Pagina with a left list (origem) and a right list (destino), filled by carrega
 * from df::CarregaBloco. Buttons and double clicks change the lists on screen only; BtnListarClick
 * stores them with df::CongelaBloco just before printing. A block whose layout already belongs to
 * the document has doDocumento set, which locks its editing until that layout is deleted. FormShow
 * empties the number and reloads the blocks, and it ends both listing and full deletion.
 */
#include "fiscal_issued/tfpadfprintconf.h"

#include "ui_TFPADFPrintConf.h"

#include "core/mensagens.h"
#include "core/usecundaria.h"
#include "fiscal_issued/df_regras.h"
#include "fiscal_issued/impressao_df.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>

namespace vx {

TFPADFPrintConf::TFPADFPrintConf(QWidget *pai) : FormBase(pai), ui(new Ui::TFPADFPrintConf)
{
    ui->setupUi(this);
    EdDocFiscal = ui->EdDocFiscal;
    PagCtrl = ui->PagCtrl;
    BtnAnt = ui->BtnAnt;
    BtnProx = ui->BtnProx;
    BtnNovo = ui->BtnNovo;
    BtnExcluir = ui->BtnExcluir;
    BtnListar = ui->BtnListar;
    BtnAbandonar = ui->BtnAbandonar;
    configuraCampos();
    defineBotaoAbandonar(BtnAbandonar);
    isentaSaida(BtnNovo);
    const std::pair<const char *, const char *> blocos[] = {
        {"PADF1", "Cabeçalho"}, {"Rec", "Duplicatas"}, {"PADFItem", "Produtos"}, {"PADF2", "Rodapé"}};
    for (const auto &[bloco, nome] : blocos) {
        // The block name is part of the widget names: "Rec" finds LBoxRecOrigem, SBtnRecP1,
        // BtnRecExc and EdRecStr. It is also the key given to the df functions, so the form's
        // widgets and this table must be renamed together.
        const QString b = QString::fromLatin1(bloco);
        Pagina p;
        p.bloco = b;
        p.nome = QString::fromUtf8(nome);
        p.origem = findChild<QListWidget *>(QStringLiteral("LBox%1Origem").arg(b));
        p.destino = findChild<QListWidget *>(QStringLiteral("LBox%1Destino").arg(b));
        auto botao = [&](const char *s) { return findChild<QPushButton *>(QStringLiteral("SBtn%1%2").arg(b, QLatin1String(s))); };
        p.p1 = botao("P1");
        p.v1 = botao("V1");
        p.pt = botao("PT");
        p.vt = botao("VT");
        p.troca = botao("Troca");
        p.str = botao("Str");
        p.exc = findChild<QPushButton *>(QStringLiteral("Btn%1Exc").arg(b));
        p.texto = findChild<QLineEdit *>(QStringLiteral("Ed%1Str").arg(b));
        paginas << p;
    }
    for (int i = 0; i < paginas.size(); ++i) {
        // The handlers keep the index and look the page up at each click, so they do not depend on
        // where the list stores its elements. The pages must keep their order after this.
        auto pag = [this, i]() -> Pagina & { return paginas[i]; };
        const Pagina &p = paginas[i];
        connect(p.p1, &QPushButton::clicked, this, [=] { move(pag(), true, false); });
        connect(p.v1, &QPushButton::clicked, this, [=] { move(pag(), false, false); });
        connect(p.pt, &QPushButton::clicked, this, [=] { move(pag(), true, true); });
        connect(p.vt, &QPushButton::clicked, this, [=] { move(pag(), false, true); });
        connect(p.troca, &QPushButton::clicked, this, [=] { SBtnTrocaClick(pag()); });
        connect(p.str, &QPushButton::clicked, this, [=] { SBtnStrClick(pag()); });
        connect(p.exc, &QPushButton::clicked, this, [=] { BtnExcClick(pag()); });
        connect(p.origem, &QListWidget::itemDoubleClicked, this, [=] { LBoxDblClick(pag(), pag().origem); });
        connect(p.destino, &QListWidget::itemDoubleClicked, this, [=] { LBoxDblClick(pag(), pag().destino); });
    }
    acaoSaida(ui->PnlDocFiscal, [this] { return PnlDocFiscalExit(); });
    acaoSaida(EdDocFiscal, [this] { return PnlDocFiscalExit(); });
    // A swap belongs to the page where it was started, so changing page drops it.
    connect(PagCtrl, &QTabWidget::currentChanged, this, [this](int i) {
        trocaPendente_.clear();
        BtnAnt->setEnabled(i > 0);
        BtnProx->setEnabled(i < PagCtrl->count() - 1);
    });
    connect(BtnAnt, &QPushButton::clicked, this, [this] { PagCtrl->setCurrentIndex(qMax(0, PagCtrl->currentIndex() - 1)); });
    connect(BtnProx, &QPushButton::clicked, this,
            [this] { PagCtrl->setCurrentIndex(qMin(PagCtrl->count() - 1, PagCtrl->currentIndex() + 1)); });
    connect(BtnNovo, &QPushButton::clicked, this, [this] { FormShow(); });
    connect(BtnExcluir, &QPushButton::clicked, this, [this] { BtnExcluirClick(); });
    connect(BtnListar, &QPushButton::clicked, this, [this] { BtnListarClick(); });
    connect(BtnAbandonar, &QPushButton::clicked, this, [this] { reject(); });
}

TFPADFPrintConf::~TFPADFPrintConf()
{
    delete ui;
}

void TFPADFPrintConf::showEvent(QShowEvent *e)
{
    FormBase::showEvent(e);
    FormShow();
}

QString TFPADFPrintConf::numero() const
{
    return EdDocFiscal->text().trimmed();
}

// Returns the form to a state with no document: first page, no number, no pending swap and freshly
// loaded blocks.
void TFPADFPrintConf::FormShow()
{
    BtnExcluir->setEnabled(false);
    PagCtrl->setCurrentIndex(0);
    // currentChanged is not emitted when the first page is already showing, so the two buttons are
    // set here as well, and the pending swap is cleared below for the same reason.
    BtnAnt->setEnabled(false);
    BtnProx->setEnabled(true);
    // Must come before the loop, because carrega asks for the block of whatever number the field
    // holds.
    EdDocFiscal->clear();
    for (Pagina &p : paginas) {
        p.texto->clear();
        carrega(p);
    }
    trocaPendente_.clear();
    EdDocFiscal->setFocus();
}

void TFPADFPrintConf::carrega(Pagina &p, bool todosDireita)
{
    const df::ListasBloco l = df::CarregaBloco(numero(), p.bloco, todosDireita);
    // With nothing to show, the user is told and the lists, the buttons and doDocumento stay as
    // they were.
    if (l.vazio) {
        MsgErro(QStringLiteral("Impressão : PADF\rNão localizado informações para essa listagem.\r\r"
                               "Para maiores informações entre em contato com seu distribuidor."));
        return;
    }
    p.doDocumento = l.doDocumento;
    p.origem->clear();
    p.destino->clear();
    p.origem->addItems(l.esquerda);
    p.destino->addItems(l.direita);
    // Editing and deleting exclude each other: a layout of the document can only be deleted, and
    // one not yet stored can only be edited.
    for (QPushButton *b : {p.p1, p.v1, p.pt, p.vt, p.troca, p.str})
        b->setEnabled(!l.doDocumento);
    p.exc->setEnabled(l.doDocumento);
}

bool TFPADFPrintConf::PnlDocFiscalExit()
{
    const QString t = EdDocFiscal->text().trimmed();
    // An empty number is accepted and loads nothing, so the pages keep what they show.
    if (t.isEmpty())
        return true;
    if (!ValidaInteiro(t, true))
        return false;
    if (t.toLongLong() == 0) {
        MsgErro(QStringLiteral("Tem que ser informado número do documento fiscal"));
        return false;
    }
    const QString n = df::PreencheNumero(t);
    // The filled number is written back before the blocks are loaded, since carrega reads it from
    // the field through numero().
    EdDocFiscal->setText(n);
    if (!df::NumeroNoAIDF(n)) {
        MsgErro(QStringLiteral("Documento fiscal não informado no AIDF"));
        FormShow();
        return false;
    }
    if (!df::AbreDocumento(n)) {
        MsgErro(QStringLiteral("Documento fiscal não localizado"));
        FormShow();
        return false;
    }
    BtnExcluir->setEnabled(df::DocumentoReconfigurado(n));
    for (Pagina &p : paginas)
        carrega(p);
    PagCtrl->setCurrentIndex(0);
    return true;
}

void TFPADFPrintConf::move(Pagina &p, bool paraDireita, bool todos)
{
    if (p.doDocumento)
        return;
    // Moving everything does not go item by item: the block is loaded again with its entries on
    // the side asked for, so swaps and typed contents not yet stored are discarded.
    if (todos) {
        carrega(p, paraDireita);
        return;
    }
    QListWidget *de = paraDireita ? p.origem : p.destino;
    QListWidget *para = paraDireita ? p.destino : p.origem;
    if (de->count() == 0) {
        MsgCuidado(QStringLiteral("Não existem mais itens a serem transferidos"));
        return;
    }
    QListWidgetItem *item = de->currentItem();
    if (!item) {
        MsgCuidado(paraDireita ? QStringLiteral("Tem que ser indicado o item a ser transferido")
                               : QStringLiteral("Tem que ser indicado o item a ser tranferido"));
        return;
    }
    QString texto = item->text();
    // Going back to the left, an entry returns as the first part that PartesEntrada gives, or
    // whole when that part is empty.
    if (!paraDireita)
        texto = df::PartesEntrada(texto).first.isEmpty() ? texto : df::PartesEntrada(texto).first;
    // takeItem hands the item over to the caller, hence the delete. The text was copied beforehand
    // because the item is gone after this line.
    delete de->takeItem(de->row(item));
    para->addItem(texto);
}

// First half of a swap: it only remembers the selected left entry and its page. The double click
// handled in LBoxDblClick completes it.
void TFPADFPrintConf::SBtnTrocaClick(Pagina &p)
{
    if (p.doDocumento)
        return;
    if (p.origem->count() == 0) {
        MsgCuidado(QStringLiteral("Não existem mais itens a serem transferidos"));
        return;
    }
    if (!p.origem->currentItem()) {
        MsgCuidado(QStringLiteral("Tem que ser indicado o item a ser transferido"));
        return;
    }
    // The text is kept instead of the item, so nothing dangles if the entry is moved before the
    // double click.
    trocaPendente_ = p.origem->currentItem()->text();
    paginaTroca_ = PagCtrl->currentIndex();
    MsgInformacao(QStringLiteral("Dê um clique duplo no item que irá substituir \"") + trocaPendente_ + QLatin1Char('"'));
}

void TFPADFPrintConf::SBtnStrClick(Pagina &p)
{
    if (p.doDocumento)
        return;
    if (p.texto->text().isEmpty()) {
        MsgCuidado(QStringLiteral("Tem que ser digitado o conteúdo que irá substituir o item"));
        return;
    }
    if (p.origem->count() == 0) {
        MsgCuidado(QStringLiteral("Não existem mais itens a serem transferidos"));
        return;
    }
    QListWidgetItem *item = p.origem->currentItem();
    if (!item) {
        MsgCuidado(QStringLiteral("Tem que ser indicado o item a ser transferido"));
        return;
    }
    // For the item A and the typed text X the right list receives A --> 0000 - "X". This is built
    // before the item is deleted on the next line.
    p.destino->addItem(item->text() + QStringLiteral(" --> 0000 - \"") + p.texto->text() + QLatin1Char('"'));
    delete p.origem->takeItem(p.origem->row(item));
    p.texto->clear();
}

void TFPADFPrintConf::LBoxDblClick(Pagina &p, QListWidget *lista)
{
    if (p.doDocumento)
        return;
    // A pending swap takes the double click only on the page where it began; otherwise the click
    // moves a single item.
    if (!trocaPendente_.isEmpty() && paginaTroca_ == PagCtrl->currentIndex() && lista->currentItem()) {
        const QString b = df::PartesEntrada(lista->currentItem()->text()).first.isEmpty()
                              ? lista->currentItem()->text()
                              : df::PartesEntrada(lista->currentItem()->text()).first;
        // The remembered entry is searched again, as it may have left the list meanwhile. In that
        // case nothing is added, but the pending swap still ends.
        const QList<QListWidgetItem *> achados = p.origem->findItems(trocaPendente_, Qt::MatchExactly);
        if (!achados.isEmpty()) {
            // With A remembered and B double-clicked, the right list receives A --> B and A leaves
            // the left one. B stays where it is.
            p.destino->addItem(trocaPendente_ + QStringLiteral(" --> ") + b);
            delete p.origem->takeItem(p.origem->row(achados.front()));
        }
        trocaPendente_.clear();
        return;
    }
    move(p, lista == p.origem, false);
}

void TFPADFPrintConf::BtnExcClick(Pagina &p)
{
    const QString n = numero();
    if (n.isEmpty() || df::LayoutDocumento(n, p.bloco).empty())
        return;
    if (!MsgSimNao(QStringLiteral("Número do Doc. Fiscal  : ") + n + QStringLiteral("\rImpressão : PADF\rGuia : ") + p.nome
                   + QStringLiteral("\r\rConfirma Exclusão ?")))
        return;
    // Given a block, this deletes the layout of that page alone; BtnExcluirClick leaves the block
    // out to delete for the whole document.
    df::ExcluiConfiguracao(n, p.bloco);
    // carrega sets this button too, but not when it returns early for an empty block, so it is
    // updated here first.
    p.exc->setEnabled(!df::LayoutDocumento(n, p.bloco).empty());
    carrega(p);
    // Asked again because the other blocks may still have layouts of their own.
    BtnExcluir->setEnabled(df::DocumentoReconfigurado(n));
    p.origem->setFocus();
}

void TFPADFPrintConf::BtnExcluirClick()
{
    const QString n = numero();
    if (n.isEmpty() || !df::DocumentoReconfigurado(n))
        return;
    if (!MsgSimNao(QStringLiteral("Número do Doc. Fiscal  : ") + n + QStringLiteral("\rImpressão : PADF\r\rConfirma Exclusão ?")))
        return;
    df::ExcluiConfiguracao(n);
    FormShow();
}

void TFPADFPrintConf::BtnListarClick()
{
    const QString n = numero();
    if (n.isEmpty() || !df::AbreDocumento(n)) {
        MsgErro(QStringLiteral("Documento fiscal não localizado"));
        EdDocFiscal->setFocus();
        return;
    }
    // The number is captured by value, so the print does not depend on the field. The lists are
    // read when the callback runs, which is why FormShow has to wait until after the call.
    df::ImprimeComPrevia([this, n] {
        for (Pagina &p : paginas) {
            QStringList esquerda, direita;
            for (int i = 0; i < p.origem->count(); ++i)
                esquerda << p.origem->item(i)->text();
            for (int i = 0; i < p.destino->count(); ++i)
                direita << p.destino->item(i)->text();
            // Storing comes before printing because ImprimeBlocoConfigurado receives just the
            // number and the block, not the lists. A layout that is already the document's is not
            // written again, and setting doDocumento keeps that true if the callback runs twice.
            if (!p.doDocumento)
                df::CongelaBloco(n, p.bloco, esquerda, direita);
            p.doDocumento = true;
            p.exc->setEnabled(true);
            df::ImprimeBlocoConfigurado(n, p.bloco);
        }
    });
    FormShow();
}

} // namespace vx
