/*
 * Builds the three printed client lists by placing labels and database fields on one detail band.
 * The base constructor sets the title, the data source and the band; each report's constructor
 * then walks a top position y down the band, calls linha for each row of pairs, and ends with
 * observacaoEFecho, which fixes the band's height. The layout is therefore complete once the
 * object is constructed. The positions passed in are starting points: linha shifts pairs to the
 * right and trims values to fit the band.
 */
#include "parties/rel_cliente_relatorios.h"

#include "core/modulos/modulos.h"
#include "reporting/fontes.h"

#include <algorithm>

namespace vx {

using namespace rel;

namespace {

// Height of one text row. linha does not return the next top, so the constructors add this to y
// themselves after each row.
constexpr double AlturaLinha = 15;
constexpr double EspacoRotulo = 5;   // between a label and its value
constexpr double EspacoPares = 8;    // between a value and the next label
const QString FormatoValor = QStringLiteral("###,###,##0.00");
// A salesperson's name on a line whose end is free: as wide as the band leaves.
constexpr double LarguraVendedor = 1000;

} // namespace

RelClienteBase::RelClienteBase(QObject *dono, const QString &nome, const QString &titulo)
    : TFRPadraoRel(dono, nome)
{
    defineTitulo(titulo);
    // Has to come before any call to linha or observacao, because both pass fonteDados() to the
    // fields they create.
    defineFonteDados(FModulePA ? FModulePA->IBDSCliente : nullptr);
    // A list with no client is not printed.
    defineImprimeVazio(false);
    // The height of 100 is provisional: fechaDetalhe replaces it once the rows are placed, with
    // 126 in TFRCJ for example.
    QRBndDetalhe = criaBanda(TipoBanda::Detalhe, QStringLiteral("QRBndDetalhe"), 100);
}

void RelClienteBase::linha(double topo, std::initializer_list<Par> pares)
{
    // Each label is as wide as its caption (with a small gap before the value); a pair
    // never starts before the end of the one before it, and no value runs past the band.
    const MedidaFonte medida(FonteRelatorio(QStringLiteral("Arial"), 8, true));
    const double largura = larguraColuna();
    double fim = 0;
    for (const Par &p : pares) {
        // Captions carry accented letters and are read as UTF-8; element names and columns are
        // read as Latin-1.
        const QString nome = QString::fromLatin1(p.nome);
        const QString caption = QString::fromUtf8(p.rotulo);
        // The first pair keeps its own x, since fim is still 0. Later ones move right when needed:
        // on the address line Cidade takes 280 + 40 + 200 = 520 if its caption fits and the band
        // is wide enough, so UF, asked for at 520, starts at 528, and CEP moves from 560 to 566.
        const double x = fim > 0 ? std::max(p.x, fim + EspacoPares) : p.x;
        double larguraRotulo = 0;
        // A width of 0 means no label, as for UF, and the value then starts at x itself. Otherwise
        // the given width is a minimum: a caption measured at 75 in a label of 70 gets 80.
        if (p.larguraRotulo > 0) {
            larguraRotulo = std::max(p.larguraRotulo, medida.largura(caption) + EspacoRotulo);
            Rotulo *l = QRBndDetalhe->criaRotulo(QStringLiteral("QRLbl") + nome,
                                                 QRectF(x, topo, larguraRotulo, AlturaLinha), caption);
            l->defineFonte(FonteRelatorio(QStringLiteral("Arial"), 8, true));
        }
        const double xValor = x + larguraRotulo;
        // Becomes 0 rather than negative when the label already reaches past the band. With
        // LarguraVendedor, a value starting at 380 gets largura - 380. Such a pair has to be the
        // last on its line, since one after it would start beyond the band.
        const double larguraValor = std::max(0.0, std::min(p.larguraValor, largura - xValor));
        const QString coluna = QString::fromLatin1(p.coluna);
        // The name given here lets a constructor find the field again later, as TFRCF does. The
        // column test is exact, so only "LIMITE" in capitals gets the number format.
        CampoBD *v = QRBndDetalhe->criaCampo(QStringLiteral("QRDBTxt") + nome,
                                             QRectF(xValor, topo, larguraValor, AlturaLinha),
                                             fonteDados(), coluna,
                                             coluna == QLatin1String("LIMITE") ? FormatoValor : QString());
        v->defineFonte(FonteRelatorio(QStringLiteral("Arial"), 8));
        fim = xValor + larguraValor;
    }
}

double RelClienteBase::endereco(double topo)
{
    linha(topo, {{"Ender", "Endereço", "ENDER", 0, 70, 300}, {"Comp", "Compl.", "COMP", 380, 40, 298}});
    linha(topo + AlturaLinha, {{"Bairro", "Bairro", "BAIRRO", 0, 70, 200},
                               {"Cidade", "Cidade", "CIDADE", 280, 40, 200},
                               {"UF", "", "UF", 520, 0, 30},
                               {"CEP", "CEP", "CEP", 560, 30, 100}});
    // Two rows of 15 were placed, so a topo of 32 gives 62.
    return topo + 2 * AlturaLinha;
}

void RelClienteBase::observacaoEFecho(double topo)
{
    observacao(topo);
    // The band ends 19 below the top of the observation: one row of 15 and 4 of space before the
    // closing line.
    fechaDetalhe(topo + AlturaLinha + 4);
}

void RelClienteBase::observacao(double topo)
{
    // The label is not measured as in linha. Its width of 70 is also the value's left edge and is
    // subtracted from the value's width, so the three change together.
    Rotulo *l = QRBndDetalhe->criaRotulo(QStringLiteral("QRLblObs"), QRectF(0, topo, 70, AlturaLinha),
                                         QStringLiteral("Observação"));
    l->defineFonte(FonteRelatorio(QStringLiteral("Arial"), 8, true));
    CampoBD *v = QRBndDetalhe->criaCampo(QStringLiteral("QRDBTxtObs"), QRectF(70, topo, larguraColuna() - 70, AlturaLinha),
                                         fonteDados(), QStringLiteral("OBS"));
    v->defineFonte(FonteRelatorio(QStringLiteral("Arial"), 8));
    v->defineQuebraLinha(true);
    v->defineEstica(true);
}

void RelClienteBase::fechaDetalhe(double altura)
{
    // Replaces the constructor's height, so it has to cover the rows already placed.
    QRBndDetalhe->defineAltura(altura);
    QRBndDetalhe->moldura().base = true;
}

// ---------------------------------------------------------------------------------------

TFRCJ::TFRCJ(QObject *dono) : RelClienteBase(dono, QStringLiteral("FRCJ"), QStringLiteral("Clientes Pessoa Jurídica"))
{
    // The tops run 2 and 17, then 32 and 47 for the address, then 62, 77 and 92. The observation
    // lands at 107 and the band is 126 high. Each top derives from the one before, so an added row
    // moves everything below it.
    double y = 2;
    linha(y, {{"Codigo", "Cód. Cliente", "CODIGO", 0, 70, 60}, {"Nome", "Razão Social", "NOME", 140, 70, 400}});
    y += AlturaLinha;
    linha(y, {{"Fant", "Nome Fantasia", "FANT", 0, 70, 300},
              {"CNPJ", "CNPJ", "CNPJ", 380, 30, 120},
              {"CGF", "CGF", "CGF", 540, 30, 148}});
    y += AlturaLinha;
    y = endereco(y);
    linha(y, {{"Fone", "Fone", "FONE", 0, 70, 120},
              {"Fax", "Fax", "FAX", 200, 30, 120},
              {"Cel", "Celular", "CEL", 360, 50, 120}});
    y += AlturaLinha;
    // The salesperson's whole name (40 characters) runs to the band's end.
    linha(y, {{"Tipo", "Tipo", "TIPO", 0, 70, 120},
              {"CodVend", "Cód. Vendedor", "CODVEND", 200, 70, 50},
              {"Vend", "Vendedor", "VEND", 330, 50, LarguraVendedor}});
    y += AlturaLinha;
    linha(y, {{"Limite", "Limite de Crédito", "LIMITE", 0, 90, 120}});
    observacaoEFecho(y + AlturaLinha);
}

TFRCF::TFRCF(QObject *dono) : RelClienteBase(dono, QStringLiteral("FRCF"), QStringLiteral("Clientes Pessoa Física"))
{
    // One row more than in TFRCJ: the observation lands at 122 and the band is 141 high.
    double y = 2;
    linha(y, {{"Codigo", "Cód. Cliente", "CODIGO", 0, 70, 60}, {"Nome", "Nome", "NOME", 140, 40, 400}});
    y += AlturaLinha;
    linha(y, {{"EstCivil", "Est. Civil", "ESTCIVIL", 0, 70, 90},
              {"Conjuge", "Conjunge", "CONJUGE", 170, 50, 300}});
    y += AlturaLinha;
    y = endereco(y);
    linha(y, {{"Fone", "Fone", "FONE", 0, 70, 120},
              {"Fax", "Fax", "FAX", 200, 30, 120},
              {"Cel", "Cel.", "CEL", 360, 30, 120}});
    y += AlturaLinha;
    // NUF is asked for at 410, just where the NCIDADE value ends, so linha moves it to at least
    // 418.
    linha(y, {{"DtNasc", "Dt. Nasc.", "DTNASC", 0, 70, 80},
              {"NCidade", "Natural", "NCIDADE", 160, 50, 200},
              {"NUF", "", "NUF", 410, 0, 30}});
    y += AlturaLinha;
    linha(y, {{"CPF", "CPF", "CPF", 0, 70, 100},
              {"Ident", "Identidade", "IDENT", 180, 60, 120},
              {"Tipo", "Tipo de Cliente", "TIPO", 370, 80, 120}});
    y += AlturaLinha;
    linha(y, {{"CodVend", "Cód. Vendedor", "CODVEND", 0, 70, 50},
              {"Vend", "Vendedor", "VEND", 130, 50, 250},
              {"Limite", "Limite de Crédito", "LIMITE", 440, 90, 120}});
    observacaoEFecho(y + AlturaLinha);
    // linha sets a format for LIMITE alone, so the date gets its format afterwards, through the
    // name linha built from "DtNasc". If that pair were renamed, the lookup would miss and the
    // format would be skipped.
    if (auto *nasc = componente<CampoBD>(QStringLiteral("QRDBTxtDtNasc")))
        nasc->defineFormato(QStringLiteral("dd/mm/yy"));
}

TFRCliente::TFRCliente(QObject *dono)
    : RelClienteBase(dono, QStringLiteral("FRCliente"), QStringLiteral("Cliente - Pessoa Física e Pessoa Jurídica"))
{
    // The address follows the first row directly, so it starts at 17 and gives back 47. The
    // observation lands at 107 and the band is 126 high.
    double y = 2;
    linha(y, {{"Codigo", "Código", "CODIGO", 0, 70, 60}, {"Nome", "Razão Social/Nome", "NOME", 140, 90, 400}});
    y += AlturaLinha;
    y = endereco(y);
    linha(y, {{"Fone", "Fone", "FONE", 0, 70, 120},
              {"Fax", "Fax", "FAX", 200, 30, 120},
              {"Cel", "Cel.", "CEL", 360, 30, 120},
              {"Cont1", "Contato", "CONT1", 520, 50, 148}});
    y += AlturaLinha;
    // Both kinds of client share this band, so the document columns of either kind sit side by
    // side on one row.
    linha(y, {{"CNPJ", "CNPJ", "CNPJ", 0, 70, 120},
              {"CGF", "CGF", "CGF", 200, 30, 140},
              {"CPF", "CPF", "CPF", 380, 30, 100},
              {"Ident", "Identidade", "IDENT", 520, 60, 138}});
    y += AlturaLinha;
    linha(y, {{"Tipo", "Tipo de Cliente", "TIPO", 0, 80, 110},
              {"CodVend", "Cód. Vendedor", "CODVEND", 200, 70, 50},
              {"Vend", "Vendedor", "VEND", 330, 50, LarguraVendedor}});
    y += AlturaLinha;
    linha(y, {{"Limite", "Limite de Crédito", "LIMITE", 0, 90, 120}});
    observacaoEFecho(y + AlturaLinha);
}

} // namespace vx
