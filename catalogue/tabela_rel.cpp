/*
 * Lays out a printed listing of price table items and binds it to the two datasets of FModulePA2.
 * The constructor builds a header band, with the table's code and description above the column
 * titles, and a detail band for the item fields. Before printing, antesImprimir finds the type and
 * colour components by name and empties them when MostraCorTipo is false, so the names given in
 * the constructor must match those it looks up.
 */
#include "catalogue/tabela_rel.h"

#include "core/db/dataset.h"
#include "core/modulos/tfmodulepa2.h"
#include "reporting/fontes.h"

namespace vx {

using namespace rel;

namespace {
constexpr double ALTURA_TEXTO = 13;
}

TFRPATabela::TFRPATabela(QObject *dono, bool mostraCorTipo)
    : TFRPadraoRel(dono, QStringLiteral("FRPATabela")), MostraCorTipo(mostraCorTipo)
{
    defineTitulo(QStringLiteral("Demandas para Licitação"));
    defineImprimeVazio(false);
    // Without the data module both pointers are null, and the layout is still built but bound to
    // no data.
    db::DataSet *tabela = FModulePA2 ? FModulePA2->IBDSTabela : nullptr;
    db::DataSet *itens = FModulePA2 ? FModulePA2->IBDSTabelaItem : nullptr;
    defineFonteDados(itens);
    const QFont rotulo = FonteRelatorio(QStringLiteral("Arial"), 8, true);
    const QFont dado = FonteRelatorio(QStringLiteral("Arial"), 8);

    // Two lines of text share this band: the second starts at 22 and is 13 high, so it ends at 35,
    // within the height of 40.
    Banda *cab = criaBanda(TipoBanda::CabecalhoColuna, QStringLiteral("ColumnHeaderBand1"), 40);
    cab->moldura().base = true;
    auto titulo = [&](const char *nome, double x, double y, double w, const QString &texto) {
        Rotulo *l = cab->criaRotulo(QString::fromLatin1(nome), QRectF(x, y, w, ALTURA_TEXTO), texto);
        l->defineFonte(rotulo);
        return l;
    };
    titulo("QRLblCodTabela", 0, 2, 70, QStringLiteral("Cód. Tabela"));
    cab->criaCampo(QStringLiteral("QRDBTxtCodTabela"), QRectF(72, 2, 60, ALTURA_TEXTO), tabela, QStringLiteral("CODIGO"))
        ->defineFonte(dado);
    titulo("QRLblTabela", 150, 2, 50, QStringLiteral("Tabela"));
    cab->criaCampo(QStringLiteral("QRDBTxtTabela"), QRectF(202, 2, 300, ALTURA_TEXTO), tabela, QStringLiteral("DESCR"))
        ->defineFonte(dado);
    titulo("QRLblCodProd", 0, 22, 95, QStringLiteral("Cód. Prod."));
    titulo("QRLblProd", 100, 22, 235, QStringLiteral("Produto"));
    titulo("QRLblTipo", 340, 22, 110, QStringLiteral("Tipo"));
    titulo("QRLblCor", 455, 22, 110, QStringLiteral("Cor"));
    titulo("QRLblValor", 620, 22, 98, QStringLiteral("Valor"))->defineAlinhamento(Alinhamento::Direita);

    Banda *det = criaBanda(TipoBanda::Detalhe, QStringLiteral("DetailBand1"), 16);
    // Each field repeats the x and width of its title, so values stand under their headings:
    // Produto spans 100 to 335 and Tipo starts at 340.
    auto campo = [&](const char *nome, double x, double w, const char *coluna) {
        CampoBD *c = det->criaCampo(QString::fromLatin1(nome), QRectF(x, 1, w, ALTURA_TEXTO), itens,
                                    QString::fromLatin1(coluna));
        c->defineFonte(dado);
        return c;
    };
    campo("QRDBTxtCodProd", 0, 95, "CODPROD");
    campo("QRDBTxtProd", 100, 235, "PROD");
    campo("QRDBTxtTipo", 340, 110, "TIPO");
    campo("QRDBTxtCor", 455, 110, "COR");
    campo("QRDBTxtVrVenda", 620, 98, "VRVENDA")->defineAlinhamento(Alinhamento::Direita);
}

void TFRPATabela::antesImprimir(bool &imprime)
{
    // The base class decides first; if it refuses the print, the columns are left untouched.
    TFRPadraoRel::antesImprimir(imprime);
    if (!imprime || MostraCorTipo)
        return;
    for (const char *nome : {"QRLblTipo", "QRLblCor"})
        if (auto *l = componente<Rotulo>(QString::fromLatin1(nome)))
            l->defineCaption(QString());
    // The fields stay in the band without a data source, so the other columns keep their
    // positions.
    for (const char *nome : {"QRDBTxtTipo", "QRDBTxtCor"})
        if (auto *c = componente<CampoBD>(QString::fromLatin1(nome)))
            c->defineFonteDados(nullptr);
}

} // namespace vx
