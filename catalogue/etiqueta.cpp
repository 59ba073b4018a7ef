/*
 * Prints equal labels for one stock item. The exits fill in names for the typed codes, and
 * BtnListarClick then runs the job in a fixed order: open the stock row, choose the printer, load
 * the layout, replace its field references with values, and draw. The resolved layout is shared
 * through ItensListagem, which imprime walks once per label. Drawing goes through
 * TelaEtiquetaProduto, so the form does not depend on a real printer; inicia must come before
 * fonts and text, and termina after them.
 */
#include "catalogue/etiqueta.h"

#include "ui_TFRelPAEtiq.h"

#include "catalogue/catalogo_apoio.h"
#include "catalogue/compos_dados.h"
#include "catalogue/confere_cor_tipo.h"
#include "core/controle.h"
#include "core/mensagens.h"
#include "core/modulos/modulos.h"
#include "core/ui/modal.h"
#include "reporting/saida_impressao.h"

#include <QApplication>
#include <QInputDialog>
#include <QPainter>
#include <QPen>
#include <QPrintDialog>
#include <QPrinter>

namespace vx {

using estoque::ChaveItem;
using estoque::Material;

namespace {

// The printer's canvas in its device units.
class TelaImpressora : public TelaEtiquetaProduto {
public:
    explicit TelaImpressora(QPrinter &impressora) : impressora_(impressora) {}
    // Leaves motivo_ empty only when the painter began. After a failure tela_ stays null, so the
    // drawing methods below do nothing and larguraTexto gives 0.
    void inicia(const QString &titulo) override
    {
        impressora_.setDocName(titulo);
        motivo_ = rel::MotivoContraImpressora(impressora_);
        if (!motivo_.isEmpty())
            return;
        if (!pintor_.begin(&impressora_)) {
            motivo_ = impressora_.printerName().isEmpty()
                          ? QStringLiteral("A impressora padrão não aceitou o trabalho de impressão.")
                          : QStringLiteral("A impressora \"%1\" não aceitou o trabalho de impressão.").arg(impressora_.printerName());
            return;
        }
        // The pen is set after begin, which resets the painter's state. At the 600 units per inch
        // set in BtnListarClick, a width of 5 is about 0.2 mm.
        QPen caneta = pintor_.pen();
        caneta.setWidth(5);
        pintor_.setPen(caneta);
        tela_ = std::make_unique<TelaPainter>(pintor_, &impressora_);
    }
    void defineFonte(const QString &familia, int pontos) override
    {
        // A font set before the document begins is dropped, so callers choose it after inicia.
        if (pintor_.isActive())
            pintor_.setFont(QFont(familia, pontos));
    }
    void termina() override
    {
        if (pintor_.isActive())
            pintor_.end();
    }
    int larguraTexto(const QString &t) override { return tela_ ? tela_->larguraTexto(t) : 0; }
    void desenhaTexto(int x, int y, const QString &t) override
    {
        if (tela_)
            tela_->desenhaTexto(x, y, t);
    }
    void novaPagina() override
    {
        if (tela_)
            tela_->novaPagina();
    }

    QString motivoFalha() const override { return motivo_; }

private:
    QPrinter &impressora_;
    QPainter pintor_;
    // Declared after pintor_, so it is destroyed first and does not outlive the painter it was
    // given.
    std::unique_ptr<TelaPainter> tela_;
    QString motivo_;
};

} // namespace

TFRelPAEtiq::TFRelPAEtiq(QWidget *pai) : FormBase(pai), ui(new Ui::TFRelPAEtiq)
{
    ui->setupUi(this);
    configuraCampos();
    defineBotaoAbandonar(ui->BtnAbandonar);
    for (QLineEdit *ed : {ui->EdCodProd, ui->EdCodCor, ui->EdCodTipo})
        catalogo::CaixaAlta(ed);
    acaoSaida(ui->EdCodProd, [this] { return EdCodProdExit(); });
    regraSaida(ui->EdCodCor, [this] { return CodCorValido(ui->EdCodCor); });
    acaoSaida(ui->EdCodCor, [this] { return EdCodCorExit(); });
    regraSaida(ui->EdCodTipo, [this] { return CodTipoValido(ui->EdCodTipo); });
    acaoSaida(ui->EdCodTipo, [this] { return EdCodTipoExit(); });
    connect(ui->BtnListar, &QPushButton::clicked, this, [this] { semSaidas([this] { BtnListarClick(); }); });
    connect(ui->BtnAbandonar, &QPushButton::clicked, this, [this] { reject(); });
    criaTela = [](QPrinter &p) -> std::unique_ptr<TelaEtiquetaProduto> { return std::make_unique<TelaImpressora>(p); };
}

TFRelPAEtiq::~TFRelPAEtiq()
{
    delete ui;
}

void TFRelPAEtiq::showEvent(QShowEvent *e)
{
    FormBase::showEvent(e);
    FormShow();
}

void TFRelPAEtiq::FormShow()
{
    ui->PBarQtEtiq->setValue(0);
    for (QLineEdit *ed : {ui->EdCodProd, ui->EdProd, ui->EdCodCor, ui->EdTipoCor, ui->EdCodTipo, ui->EdTipCalc})
        ed->clear();
    ui->SEdQt->setValue(1);
    ui->SEdLin->setValue(1);
    ui->SEdCol->setValue(1);
    ui->EdCodProd->setFocus();
}

bool TFRelPAEtiq::EdCodProdExit()
{
    db::DataSet *pa = FModulePA->IBDSPAEstoque;
    if (!catalogo::AchaProdutoPA(ui->EdCodProd, this))
        return false;
    // A product in a single colour and type needs no more.
    catalogo::MostraProdutoPA(pa, ui->EdCodProd, ui->EdProd, ui->EdCodCor, ui->EdCodTipo);
    // The call above may have filled in the colour and type codes without their exits running, so
    // their names are looked up here.
    catalogo::MostraNome(ui->EdCodCor, ui->EdTipoCor, composicao::LeNomeCor);
    catalogo::MostraNome(ui->EdCodTipo, ui->EdTipCalc, composicao::LeNomeTipo);
    return true;
}

bool TFRelPAEtiq::EdCodCorExit()
{
    return ConfereCodCor(ui->EdCodCor, ui->EdTipoCor, false);
}

bool TFRelPAEtiq::EdCodTipoExit()
{
    return ConfereCodTipo(ui->EdCodTipo, ui->EdTipCalc);
}

// The items of the loaded layout with the values of this label: the size asked once, the
// stock row's fields.
bool TFRelPAEtiq::resolveItens()
{
    db::DataSet *pa = FModulePA->IBDSPAEstoque;
    bool tamanhoPedido = false;
    QString tamanho;
    for (ItemListagem &item : ItensListagem) {
        if (item.Tabela == QLatin1String("Label") && item.Campo == QLatin1String("Tamanho")) {
            if (tamanhoPedido)
                continue;
            tamanhoPedido = true;
            // Repeats until the user confirms the size. Cancelling the box keeps the previous
            // text: type 42, answer no, cancel the reopened box, and the question is again about
            // 42. Cancelling at the first box asks about an empty size.
            do {
                QInputDialog caixa(this);
                caixa.setObjectName(QStringLiteral("InputTamanho"));
                caixa.setWindowTitle(QStringLiteral("Tamanho"));
                caixa.setLabelText(QStringLiteral("Tamanho para a etiqueta"));
                caixa.setTextValue(tamanho);
                if (ExecutaModal(caixa) == QDialog::Accepted)
                    tamanho = caixa.textValue();
            } while (!MsgSimNao(QStringLiteral("O tamanho deseja para a listagem da etiqueta é \"") + tamanho
                                + QStringLiteral("\" ?")));
            item.Campo = tamanho;
        } else if (item.Tabela == QLatin1String("Tabela")) {
            // Campo names a stock column before this step and holds the text to print after it, so
            // a loaded layout can be resolved only once. The stock row must already be open. A CF
            // item gets two decimals and grouped thousands; other items keep the column's plain
            // text.
            const db::Campo &c = pa->campo(item.Campo);
            item.Campo = item.Tipo == QLatin1String("CF") ? c.asFixo().formata(QStringLiteral("#,##0.00")) : c.asString();
        }
    }
    return true;
}

void TFRelPAEtiq::BtnListarClick()
{
    // The button doubles as a busy flag: it goes off just below, and a call arriving while one of
    // the dialogs is open ends here.
    if (!ui->BtnListar->isEnabled())
        return;
    ui->BtnListar->setEnabled(false);
    // Used when a run stops early: unlike FormShow, it keeps what was typed so the user can
    // correct it.
    auto volta = [this] {
        ui->BtnListar->setEnabled(true);
        ui->EdCodProd->setFocus();
    };
    const struct {
        QLineEdit *campo;
        const char *nome;
    } campos[] = {{ui->EdCodProd, "produto"}, {ui->EdCodCor, "cor"}, {ui->EdCodTipo, "tipo"}};
    // The first empty field in the order product, colour, type is the one reported; blanks alone
    // count as empty.
    for (const auto &c : campos)
        if (c.campo->text().trimmed().isEmpty()) {
            MsgErro(QStringLiteral("Tem que ser informado ") + QLatin1String(c.nome));
            volta();
            return;
        }
    db::DataSet *pa = FModulePA->IBDSPAEstoque;
    // Opens the row for exactly these three codes; resolveItens later reads its columns, so
    // nothing may move this dataset in between.
    estoque::AbreItem(pa, QStringLiteral("PAEstoque"), Material::ProdutoAcabado,
                      ChaveItem{ui->EdCodProd->text().trimmed(), ui->EdCodCor->text().trimmed(),
                                ui->EdCodTipo->text().trimmed()});
    if (pa->isEmpty()) {
        MsgInformacao(QStringLiteral("Não localizado produto no estoque."));
        volta();
        return;
    }
    // The printer object is kept between runs, so a choice made in the dialog carries over to the
    // next one.
    if (!impressora_) {
        impressora_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
        // Label layouts give positions in 1/600 inch, on any printer.
        impressora_->setResolution(600);
    }
    {
        QPrintDialog PrtDlg(impressora_.get(), this);
        PrtDlg.setObjectName(QStringLiteral("PrtDlg"));
        if (ExecutaModal(PrtDlg) != QDialog::Accepted) {
            volta();
            return;
        }
    }
    // The whole setting names the layout, but only its first character picks the model: 1A loads
    // PAEtiq1A and prints with ImprimeModelo1.
    const QString modelo = Controle::TextoDoControle(QStringLiteral("PAEtiqMod"));
    if (!CarregaListagem(QStringLiteral("PAEtiq") + modelo))
        return;  // the missing layout was told; nothing to print with
    resolveItens();

    // The sheet draws on this canvas, so the canvas is declared first and destroyed last.
    std::unique_ptr<TelaEtiquetaProduto> tela = criaTela(*impressora_);
    FolhaEtiquetas folha(*tela, Controle::InteiroDoControle(QStringLiteral("PAEtiqQtCol")),
                         Controle::InteiroDoControle(QStringLiteral("PAEtiqQtLin")), Controle::InteiroDoControle(QStringLiteral("PAEtiqX2Col")),
                         Controle::InteiroDoControle(QStringLiteral("PAEtiqY2Lin")), ui->SEdLin->value(), ui->SEdCol->value());
    if (modelo.startsWith(QLatin1Char('0')))
        ImprimeModelo0(folha, *tela);
    else if (modelo.startsWith(QLatin1Char('1')))
        ImprimeModelo1(folha, *tela);
    // Also reached when the document could not begin, since the print methods report nothing back;
    // the fields are cleared either way.
    ui->BtnListar->setEnabled(true);
    FormShow();
}

void TFRelPAEtiq::imprime(FolhaEtiquetas &folha, TelaEtiquetaProduto &tela,
                          const std::function<void(const ItemListagem &)> &fonte)
{
    ui->PBarQtEtiq->setMaximum(ui->SEdQt->value());
    ui->PBarQtEtiq->setValue(0);
    // With a quantity of 3 and a layout of 4 items, this draws 12 items and advances 3 times,
    // after the last label too. The progress bar counts finished labels.
    for (int n = 0; n < ui->SEdQt->value(); ++n) {
        for (const ItemListagem &item : ItensListagem) {
            // An empty function means one font for the whole run, set by the caller beforehand.
            if (fonte)
                fonte(item);
            folha.desenhaItem(item);
        }
        folha.avanca();
        ui->PBarQtEtiq->setValue(n + 1);
    }
}

bool TFRelPAEtiq::iniciaDocumento(TelaEtiquetaProduto &tela)
{
    tela.inicia(QStringLiteral("Etiqueta - Produto Acabado"));
    // inicia returns nothing, so its outcome is read from the reason it left behind.
    const QString motivo = tela.motivoFalha();
    if (motivo.isEmpty())
        return true;
    MsgErro(QStringLiteral("Não foi possível iniciar a impressão.\r\r") + motivo);
    return false;
}

void TFRelPAEtiq::ImprimeModelo0(FolhaEtiquetas &folha, TelaEtiquetaProduto &tela)
{
    if (!iniciaDocumento(tela))
        return;
    tela.defineFonte(QStringLiteral("Courier New"), 8);
    imprime(folha, tela, {});
    tela.termina();
}

void TFRelPAEtiq::ImprimeModelo1(FolhaEtiquetas &folha, TelaEtiquetaProduto &tela)
{
    if (!iniciaDocumento(tela))
        return;
    // The font is set again before every item, because the size depends on the table the item
    // comes from.
    imprime(folha, tela, [&tela](const ItemListagem &item) {
        tela.defineFonte(QStringLiteral("Arial"), item.Tabela == QLatin1String("Empresa") ? 14 : 10);
    });
    tela.termina();
}

} // namespace vx
