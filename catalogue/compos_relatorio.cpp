/*
 * Lays out the printed composition on A4. The constructor makes the bands and binds them to two
 * datasets of FModulePA2, and criaColunas fills them from tables of column descriptions, so a
 * column is moved or added by changing a table row. No query is run here: the caller has to have
 * the wanted header and items open in those datasets.
 */
#include "catalogue/compos_relatorio.h"

#include "core/modulos/tfmodulepa2.h"

namespace vx {

using namespace rel;

namespace {

const QString FormatoValor = QStringLiteral("###,###,##0.00");

// One printed column: nome completes the control names, campo is the dataset field, and valor
// marks a numeric column, aligned to the right.
struct Coluna {
    const char *nome;
    const char *caption;
    const char *campo;
    double esquerda;
    double largura;
    bool valor;
};

// The two bands may be the same one, as in the header, or differ, as for the items; a null rotulos
// gives data fields without captions.
void criaColunas(Banda *rotulos, Banda *valores, double topoRotulo, double topoValor, db::FonteDados *fonte,
                 const QList<Coluna> &colunas)
{
    for (const Coluna &c : colunas) {
        const QString nome = QString::fromLatin1(c.nome);
        if (rotulos) {
            Rotulo *r = rotulos->criaRotulo(QStringLiteral("QRLbl") + nome, QRectF(c.esquerda, topoRotulo, c.largura, 16),
                                            QString::fromUtf8(c.caption));
            if (c.valor)
                r->defineAlinhamento(Alinhamento::Direita);
        }
        // Amounts with the money pattern; quantities as they are.
        const QString campo = QString::fromLatin1(c.campo);
        // The comparison is case-sensitive, so a quantity column must name its field exactly QUANT
        // to stay out of the money pattern.
        const bool dinheiro = c.valor && campo != QLatin1String("QUANT");
        CampoBD *f = valores->criaCampo(QStringLiteral("QRDBTxt") + nome, QRectF(c.esquerda, topoValor, c.largura, 16),
                                        fonte, campo, dinheiro ? FormatoValor : QString());
        if (c.valor)
            f->defineAlinhamento(Alinhamento::Direita);
    }
}

Banda *separador(Banda *b)
{
    b->defineCor(QColor(0xC0, 0xC0, 0xC0));
    return b;
}

} // namespace

TFRPACompos::TFRPACompos(QObject *dono) : TFRPadraoRel(dono, QStringLiteral("FRPACompos"))
{
    defineTitulo(QStringLiteral("Composição do Produto Acabado"));
    definePapel(Papel::A4);
    db::DataSet *cab = FModulePA2 ? FModulePA2->IBDSPACompos : nullptr;
    db::DataSet *itens = FModulePA2 ? FModulePA2->IBDSPAComposItem : nullptr;

    // The header: product, colour and type, then quantity, unit cost, total and the three costs.
    QRBndCompos = criaBanda(TipoBanda::Detalhe, QStringLiteral("QRBndCompos"), 80);
    criaColunas(QRBndCompos, QRBndCompos, 2, 20, cab,
                {{"CodProd", "Cód. Produto", "CODPROD", 0, 115, false},
                 {"Prod", "Produto", "PROD", 120, 315, false},
                 {"CodCor", "Cód. Cor", "CODCOR", 440, 70, false},
                 {"CodTipo", "Cód. Tipo", "CODTIPO", 515, 70, false}});
    // Second line of the header: captions 16 high at 42 end at 58, just above the values at 60,
    // which end at 76 inside the band of 80.
    criaColunas(QRBndCompos, QRBndCompos, 42, 60, cab,
                {{"Quant", "Quantidade", "QUANT", 0, 100, true},
                 {"VrUnit", "Vr. Unitário", "VRUNIT", 105, 100, true},
                 {"VrTotal", "Valor Total", "VrTotal", 210, 110, true},
                 {"VrElet", "Energia Elétrica", "VRELET", 325, 120, true},
                 {"VrMaoObra", "Mão-de-Obra", "VRMAOOBRA", 450, 120, true},
                 {"VrOutros", "Outros", "VROUTROS", 575, 120, true}});
    QRBndSeparaCompos = separador(QRBndCompos->criaFilha(QStringLiteral("QRBndSeparaCompos"), 8));

    // The items, in the order of the item list.
    QRSubItens = criaSubDetalhe(QStringLiteral("QRSubItens"), 20, itens);
    Banda *cabItens = QRSubItens->criaCabecalho(QStringLiteral("QRBndCabItens"), 20);
    // Captions go to the heading band and values to the item band, so both can use top 2, ending
    // at 18 within a height of 20.
    criaColunas(cabItens, QRSubItens, 2, 2, itens,
                {{"ItemCodProd", "Cód. Produto", "CODPROD", 0, 115, false},
                 {"ItemProd", "Produto", "PROD", 120, 235, false},
                 {"ItemCodCor", "Cód. Cor", "CODCOR", 360, 60, false},
                 {"ItemCodTipo", "Cód. Tipo", "CODTIPO", 425, 60, false},
                 {"ItemQuant", "Quantidade", "QUANT", 490, 70, true},
                 {"ItemVrUnit", "Vr. Unitário", "VRUNIT", 565, 70, true},
                 {"ItemVrTotal", "Valor Total", "VrTotal", 640, 78, true}});
    QRBndSeparaItens = separador(QRSubItens->criaRodape(QStringLiteral("QRBndSeparaItens"), 8));
}

} // namespace vx
