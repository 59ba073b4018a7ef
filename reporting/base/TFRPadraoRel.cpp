/*
 * Builds the bands that derived reports share and, at the start of a preparation, applies a stored
 * layout and fills those bands. The constructor makes the design; antesImprimir then calls
 * RelBeforePrint, which runs AplicaLayout first and sets the footer, the company data and the
 * title afterwards, so these win over the layout. layoutAplicado_ keeps a successful lookup from
 * being repeated, and sufixoLayout_ carries the chosen layout into the printed code. A database
 * error while reading the layout or the company is shown to the user and sets imprime to false,
 * which cancels the preparation.
 */
#include "reporting/base/TFRPadraoRel.h"

#include "core/db/dataset.h"
#include "core/db/erro_banco.h"
#include "core/mensagens.h"
#include "core/modulos/tfmodule.h"
#include "core/ui/modal.h"
#include "reporting/base/TFLocPadraoNewLayout.h"
#include "reporting/base/codigo_relatorio.h"
#include "reporting/base/layout_salvo.h"
#include "reporting/base/registro_relatorios.h"
#include "reporting/fontes.h"

#include <QApplication>
#include <QListWidget>

#include <memory>

namespace vx::rel {

namespace {

const QColor COR_TEXTO_JANELA = QColor(Qt::black);

// Tests the module, then its connection object, then the connection itself, since a report can
// exist while there is no data module.
bool bancoConectado()
{
    return FModule && FModule->IBDbMaster && FModule->IBDbMaster->conectado();
}

void linhaVermelhaNaBase(Banda *b)
{
    Moldura &m = b->moldura();
    m.base = true;
    m.cor = Qt::red;
    m.largura = 1;
}

// Called by the constructor and again after a stored layout, which may have moved the label or
// changed its font; a label that no longer exists is skipped.
void estiloRodape(Rotulo *l)
{
    if (!l)
        return;
    l->defineCorFonte(COR_TEXTO_JANELA);
    l->defineTopo(2);
    l->defineAltura(9);
    l->defineFonte(FonteRelatorio(QStringLiteral("Courier New"), 6));
}

} // namespace

TFRPadraoRel::TFRPadraoRel(QObject *dono, const QString &nome) : Relatorio(dono, nome)
{
    defineTitulo(QStringLiteral("RPadraoRel"));
    definePapel(Papel::A4);
    defineOrientacao(Orientacao::Retrato);
    defineMargens(Margens{10, 20, 10, 10});
    defineFonte(FonteRelatorio(QStringLiteral("Arial"), 10));
    defineCabecalhoPrimeiraPagina(true);
    defineRodapeUltimaPagina(true);
    defineImprimeVazio(true);

    TitleBandPadrao = criaBanda(TipoBanda::Titulo, QStringLiteral("TitleBandPadrao"), 55);
    linhaVermelhaNaBase(TitleBandPadrao);
    // Without a data module the field starts with no data source; preencheEmpresa gives it the
    // current one at each preparation.
    QRDBTxtRazaoSoc = TitleBandPadrao->criaCampo(QStringLiteral("QRDBTxtRazaoSoc"), QRectF(279, 6, 160, 19),
                                                 FModule ? FModule->IBDSEmpresa : nullptr,
                                                 QStringLiteral("RAZAOSOC"));
    QRDBTxtRazaoSoc->defineFonte(FonteRelatorio(QStringLiteral("Arial"), 12, true));
    QRLblFoneFax = TitleBandPadrao->criaRotulo(QStringLiteral("QRLblFoneFax"), QRectF(299, 30, 120, 16));
    QRLblFoneFax->defineFonte(FonteRelatorio(QStringLiteral("Arial"), 10, true));
    for (ElementoTexto *t : {static_cast<ElementoTexto *>(QRDBTxtRazaoSoc.data()),
                             static_cast<ElementoTexto *>(QRLblFoneFax.data())}) {
        t->defineAlinhamento(Alinhamento::Centro);
        t->defineAlinhaNaBanda(true);
        t->defineAutoTamanho(true);
    }

    PageHeaderBandPadrao = criaBanda(TipoBanda::CabecalhoPagina, QStringLiteral("PageHeaderBandPadrao"), 40);
    linhaVermelhaNaBase(PageHeaderBandPadrao);
    QRLblTitulo = PageHeaderBandPadrao->criaRotulo(QStringLiteral("QRLblTitulo"), QRectF(0, 8, 300, 22));
    QRLblTitulo->defineFonte(FonteRelatorio(QStringLiteral("Times New Roman"), 14, true, true));
    QRLblTitulo->defineCorFonte(Qt::red);
    QRLblTitulo->defineAlinhaNaBanda(true);
    QRLblTitulo->defineAutoTamanho(true);
    // Date and page number one above the other at the right, clear of a long title.
    QRSysDataData = PageHeaderBandPadrao->criaDadoSistema(QStringLiteral("QRSysDataData"), QRectF(608, 4, 110, 16),
                                                         TipoDadoSistema::Data, QStringLiteral("Data : "));
    QRSysDataData->defineAlinhamento(Alinhamento::Direita);
    QRSysDataPag = PageHeaderBandPadrao->criaDadoSistema(QStringLiteral("QRSysDataPag"), QRectF(608, 20, 110, 16),
                                                        TipoDadoSistema::Pagina, QStringLiteral("Página : "));
    QRSysDataPag->defineAlinhamento(Alinhamento::Direita);
    for (DadoSistema *d : {QRSysDataData.data(), QRSysDataPag.data()}) {
        d->defineAlinhaNaBanda(true);
        d->defineAutoTamanho(true);
    }

    PageFooterBandPadrao = criaBanda(TipoBanda::RodapePagina, QStringLiteral("PageFooterBandPadrao"), 13);
    QRLblRelName = PageFooterBandPadrao->criaRotulo(QStringLiteral("QRLblRelName"), QRectF(608, 2, 110, 9));
    QRLblRelName->defineAlinhamento(Alinhamento::Direita);
    QRLblRelDateTime = PageFooterBandPadrao->criaRotulo(QStringLiteral("QRLblRelDateTime"), QRectF(0, 2, 60, 9));
    QRLblRelDateTime->defineAlinhamento(Alinhamento::Esquerda);
    for (Rotulo *l : {QRLblRelName.data(), QRLblRelDateTime.data()}) {
        estiloRodape(l);
        l->defineAlinhaNaBanda(true);
        l->defineAutoTamanho(true);
    }
}

TFRPadraoRel::~TFRPadraoRel() = default;

QString TFRPadraoRel::CodigoRelatorio() const
{
    return CodigoIdentificacao(objectName()) + sufixoLayout_;
}

void TFRPadraoRel::antesImprimir(bool &imprime)
{
    RelBeforePrint(imprime);
    // A preparation the base has refused does not reach the inherited handler.
    if (imprime)
        Relatorio::antesImprimir(imprime);
}

void TFRPadraoRel::RelBeforePrint(bool &imprime)
{
    try {
        AplicaLayout();
    } catch (const db::ErroBanco &e) {
        // Not applied: the next preparation looks again, and this one does not print a
        // report that claims a design it did not get.
        layoutAplicado_ = false;
        sufixoLayout_.clear();
        MsgErro(QStringLiteral("Não foi possível ler o layout do relatório.\n%1").arg(e.mensagem()));
        imprime = false;
        return;
    }

    // The footer is the same on every report, whatever a stored layout says.
    if (PageFooterBandPadrao) {
        PageFooterBandPadrao->defineAltura(13);
        PageFooterBandPadrao->defineCor(Qt::white);
    }
    estiloRodape(QRLblRelName);
    estiloRodape(QRLblRelDateTime);
    if (QRLblRelName)
        QRLblRelName->defineCaption(CodigoRelatorio());
    // Minutes come before the hour: at 14:35 the text begins with 3514, followed by year, month
    // and day in two digits each.
    if (QRLblRelDateTime)
        QRLblRelDateTime->defineCaption(momento().toString(QStringLiteral("mmHHyyMMdd")));

    try {
        preencheEmpresa();
    } catch (const db::ErroBanco &e) {
        MsgErro(QStringLiteral("Não foi possível ler os dados da empresa.\n%1").arg(e.mensagem()));
        imprime = false;
        return;
    }
    if (QRLblTitulo)
        QRLblTitulo->defineCaption(titulo());
}

void TFRPadraoRel::preencheEmpresa()
{
    // The company dataset of the data module alive now (the report may outlive a module).
    db::DataSet *empresa = FModule ? FModule->IBDSEmpresa : nullptr;
    if (QRDBTxtRazaoSoc)
        QRDBTxtRazaoSoc->defineFonteDados(empresa);
    QString fone;
    QString fax;
    if (empresa && bancoConectado()) {
        if (!empresa->active())
            empresa->open();
        // A dataset left past its last row has no current company to read, so it goes back to the
        // first; an empty one has no row to go to and is left alone.
        if (empresa->eof() && !empresa->isEmpty())
            empresa->first();
        if (!empresa->isEmpty()) {
            fone = empresa->campo(QStringLiteral("FONE")).asString();
            fax = empresa->campo(QStringLiteral("FAX")).asString();
        }
    }
    // A blank fax leaves the telephone alone, without the " / " separator.
    if (QRLblFoneFax)
        QRLblFoneFax->defineCaption(fax.trimmed().isEmpty() ? fone : fone + QStringLiteral(" / ") + fax);
}

void TFRPadraoRel::AplicaLayout()
{
    if (layoutAplicado_)
        return;
    sufixoLayout_.clear();
    // Set before the lookup, so that having no connection or no stored layout also counts as done
    // and the report stays as designed. RelBeforePrint clears it again when the database raises an
    // error.
    layoutAplicado_ = true;
    if (!bancoConectado())
        return;

    const QString padrao = ChaveLayout(objectName());
    const QList<LayoutRelatorio> layouts = LeLayouts(padrao);
    if (layouts.isEmpty())
        return;

    // The entries of the chooser and the layout each stands for (-1: as designed).  A
    // default layout is the only entry, and is used without asking.
    QStringList entradas{LAYOUT_PADRAO};
    // Runs parallel to entradas. With layouts A and B and no default, the lists become
    // {LAYOUT_PADRAO, A, B} and {-1, 0, 1}, so picking the third entry gives layout 1. If B is the
    // default they shrink to {B} and {1}, and escolha stays 0.
    QList<int> indices{-1};
    for (int i = 0; i < layouts.size(); ++i) {
        if (layouts[i].layoutDefault) {
            entradas = QStringList{layouts[i].nome};
            indices = QList<int>{i};
            break;
        }
        entradas << layouts[i].nome;
        indices << i;
    }
    int escolha = 0;
    if (entradas.size() > 1) {
        // Over the preview being prepared (or the calling window), and the preview back on
        // top afterwards: it must not end up behind the main window.
        QWidget *dono = janelaPrevia() ? janelaPrevia() : QApplication::activeWindow();
        TFLocPadraoNewLayout chooser(dono);
        chooser.preenche(entradas);
        ExecutaModal(chooser);
        // indiceEscolhido can return -1, and the lower limit of 0 then means the first entry, the
        // report as designed.
        escolha = std::max(0, chooser.indiceEscolhido());
        if (QWidget *previa = janelaPrevia(); previa && previa->isVisible()) {
            previa->raise();
            previa->activateWindow();
        }
    }
    const int indice = indices.value(escolha, -1);
    if (indice < 0)
        return;

    LayoutRelatorio layout = layouts[indice];
    // The objects are read only for the layout chosen, into a copy of its entry in the list.
    LeObjetos(layout);
    // The report as designed, to tell what the program has set on this one since.
    std::unique_ptr<TFRPadraoRel> desenho(CriaRelatorio(QLatin1Char('T') + objectName()));
    // The class asked for is "T" plus the object name, so "FRBanco" becomes "TFRBanco". When no
    // report comes back, an empty state is passed instead of the design's.
    const EstadoDesenho estado = desenho ? EstadoDesenho::de(*desenho) : EstadoDesenho();
    AplicaLayoutRelatorio(*this, layout, &estado);
    // Set last, so a failure on the way leaves no suffix for a layout that was not fully applied;
    // a codigo of 7 gives "-M7".
    sufixoLayout_ = QStringLiteral("-M") + QString::number(layout.codigo);
}

} // namespace vx::rel
