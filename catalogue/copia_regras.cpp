/*
 * Writes the copies requested by a Pedido. CopiaProduto first has leOrigem read the origin's stock
 * row, and its composition when asked for, into plain rows in memory, and then walks the colour
 * and type pairs. For each pair a GravacaoConjunta groups the writes: gravaProduto fills the stock
 * row, gravaComposicao replaces the composition, and one confirmation closes both. The stock row
 * comes first because the composition takes its product code and description from it. A pair that
 * is skipped or meets a conflict becomes a notice, and the walk goes on.
 */
#include "catalogue/copia_regras.h"

#include "catalogue/compos_dados.h"
#include "core/modulos/modulos.h"
#include "core/usecundaria.h"
#include "core/db/gravacao_conjunta.h"

#include <QCoreApplication>
#include <QHash>
#include <QList>
#include <QVariant>

namespace vx::copia {

using estoque::Material;

QString EntradaLista(const QString &codigo, const QString &nome)
{
    // The fixed width of the code is what lets CodigoDaEntrada find it again: "7" is padded to "7
    // " before the " - ", and the first three characters, trimmed, give back "7".
    return CompletaTexto(false, codigo, QStringLiteral(" "), 3) + QStringLiteral(" - ")
           + CompletaTexto(false, nome, QStringLiteral(" "), 15);
}

QString CodigoDaEntrada(const QString &entrada)
{
    return entrada.left(3).trimmed();
}

namespace {

// A row's values by column name.
using Linha = QHash<QString, QVariant>;

// Values are copied out so that they outlive the dataset, which is closed or opened again for
// other rows. Keys are put in upper case whatever the dataset reports, as copiaColunas looks them
// up that way.
Linha leLinha(db::DataSet *ds)
{
    Linha l;
    for (int i = 0; i < ds->contagemCampos(); ++i)
        l.insert(ds->nomeCampo(i).toUpper(), ds->valor(i));
    return l;
}

// Names must be in upper case and present in origem: QHash::value gives an invalid QVariant for an
// unknown key, not an error.
void copiaColunas(db::DataSet *destino, const Linha &origem, std::initializer_list<const char *> colunas)
{
    for (const char *c : colunas)
        destino->campo(QLatin1String(c)).setValor(origem.value(QLatin1String(c)));
}

QString texto(db::DataSet *ds, const char *campo)
{
    return ds->campo(QLatin1String(campo)).asString();
}

// Only the exact text "Sim" means grid; an empty field counts as without.
bool comGrade(db::DataSet *ds)
{
    return texto(ds, "GRADE") == QLatin1String("Sim");
}

const QString Dez = QStringLiteral("          ");

QString grade(bool comGradeNoEstoque)
{
    return comGradeNoEstoque ? QStringLiteral("Produto já lançado com grade.") : QStringLiteral("Produto já lançado sem grade.");
}

// The origin's stock row and, when copied too, its composition's header and items.
ResultadoRegra leOrigem(const Pedido &p, Linha &origem, Linha &cabecalho, QList<Linha> &itens)
{
    db::DataSet *mv = FModule->IBDSMaiorValor;
    mv->close();
    mv->limpaParametros();
    QStringList sql = estoque::SelectComNomes(QStringLiteral("PAEstoque"), Material::ProdutoAcabado);
    sql << QStringLiteral("and a.CodProd = cast(:CODPROD as varchar(60))")
        << QStringLiteral("and a.CodCor = cast(:CODCOR as varchar(60))")
        << QStringLiteral("and a.CodTipo = cast(:CODTIPO as varchar(60))");
    mv->setSql(sql);
    mv->setParametro(QStringLiteral("CODPROD"), p.origem.codProd);
    mv->setParametro(QStringLiteral("CODCOR"), p.origem.codCor);
    mv->setParametro(QStringLiteral("CODTIPO"), p.origem.codTipo);
    mv->open();
    if (mv->isEmpty()) {
        // Gone since it was checked: there is nothing to copy from.
        mv->close();
        return ResultadoRegra::recusa(QStringLiteral("Não localizado produto no estoque."), TipoMsg::Informacao);
    }
    origem = leLinha(mv);
    mv->close();
    if (!p.composicao)
        return ResultadoRegra();
    db::DataSet *cab = FModulePA2->IBDSPACompos;
    composicao::AbreCabecalho(cab, p.origem);
    // Refusing here cancels the whole copy, even the stock rows asked for with it, as nothing has
    // been written yet.
    if (cab->isEmpty()) {
        return ResultadoRegra::recusa(QStringLiteral("Produto não tem composição registrada.\r\rCópia cancelada!"));
    }
    cabecalho = leLinha(cab);
    db::DataSet *it = FModulePA2->IBDSPAComposItem;
    composicao::AbreItensComposicao(it, cab->campo(QStringLiteral("CODIGO")).asInteger());
    if (it->isEmpty()) {
        return ResultadoRegra::recusa(QStringLiteral("Composição não tem itens vinculados.\r\rCópia cancelada!"));
    }
    for (it->first(); !it->eof(); it->next())
        itens << leLinha(it);
    return ResultadoRegra();
}

// The destination's stock row made or rewritten from the origin's.
void gravaProduto(db::GravacaoConjunta &g, db::DataSet *est, const Linha &origem, const Pedido &p, const ChaveItem &destino)
{
    if (est->isEmpty())
        est->append();
    else
        est->edit();
    est->campo(QStringLiteral("CODPROD")).setAsString(destino.codProd);
    est->campo(QStringLiteral("PROD")).setAsString(p.descDestino.trimmed());
    copiaColunas(est, origem, {"UNID", "DESCR1", "DESCR2", "DESCR3", "DESCR4", "DESCR5", "VRCUSTO",
                               "VRVENDA", "CFOP", "CODCONT", "ESTMIN", "ESTMAX", "CF"});
    est->campo(QStringLiteral("CODCOR")).setAsString(destino.codCor);
    est->campo(QStringLiteral("CODTIPO")).setAsString(destino.codTipo);
    // GRADE goes along too, so a new row gets the origin's grid kind.
    copiaColunas(est, origem, {"NCM", "PESOBRUTO", "PESOLIQ", "CST", "SCT_ECF", "ATIPOICMS",
                               "AICMSAGRE", "AICMSALIQ", "CODICMS", "CODIPI", "GRADE"});
    g.grava(est);
}

// The destination's composition, any old one marked deleted, made from the origin's.
void gravaComposicao(db::GravacaoConjunta &g, db::DataSet *est, db::DataSet *cab, db::DataSet *it, const ChaveItem &produto,
                     const Linha &cabecalho, const QList<Linha> &itens)
{
    composicao::AbreCabecalho(cab, produto);
    // Opens the headers again after each one is marked, until none is left. The loop can end only
    // if AbreCabecalho leaves marked headers out.
    while (!cab->isEmpty()) {
        cab->first();
        g.marcaExcluido(cab);
        composicao::AbreCabecalho(cab, produto);
    }
    cab->append();
    cab->campo(QStringLiteral("CODPROD")).setAsString(produto.codProd);
    // Taken from the stock row and not from the request, so a copy of the composition alone keeps
    // the description already in stock.
    cab->campo(QStringLiteral("PROD")).setAsString(texto(est, "PROD"));
    cab->campo(QStringLiteral("CODCOR")).setAsString(produto.codCor);
    cab->campo(QStringLiteral("CODTIPO")).setAsString(produto.codTipo);
    copiaColunas(cab, cabecalho, {"QUANT", "VRELET", "VRMAOOBRA", "VROUTROS", "VRUNIT"});
    g.grava(cab);
    // The items need the new header's code, which is read only after the header has been written.
    const int codigo = cab->campo(QStringLiteral("CODIGO")).asInteger();
    composicao::AbreItensComposicao(it, codigo);
    for (const Linha &i : itens) {
        it->append();
        it->campo(QStringLiteral("CODPACOMPOS")).setAsInteger(codigo);
        copiaColunas(it, i, {"CODPROD", "PROD", "CODCOR", "CODTIPO", "QUANT", "VRUNIT"});
        g.grava(it);
    }
}

} // namespace

ResultadoRegraCom<QList<ResultadoRegra>> CopiaProduto(const Pedido &p, const std::function<void(int, int)> &progresso)
{
    QList<ResultadoRegra> avisos;
    // Two colours and three types make 6 destinations. An empty list makes 0: once the origin is
    // read, the loops do nothing and the result is done, without notices.
    const int total = int(p.cores.size() * p.tipos.size());
    if (progresso)
        progresso(total, 0);

    // The origin's stock row and composition, read once for every destination.
    Linha origem, cabecalho;
    QList<Linha> itens;
    // Having the values in memory also allows the origin to be one of the destinations: its
    // composition is marked deleted and made again from them.
    if (ResultadoRegra r = leOrigem(p, origem, cabecalho, itens); !r)
        return r;

    const QString codDestino = p.codDestino.trimmed();
    int feitos = 0;
    // Must run once on every path through the loop body, or the bar stops short of total.
    // processEvents lets the window repaint but also delivers input, so the caller has to block
    // its own controls.
    auto avanca = [&] {
        ++feitos;
        if (progresso)
            progresso(total, feitos);
        QCoreApplication::processEvents();
    };

    for (const QString &entradaCor : p.cores) {
        for (const QString &entradaTipo : p.tipos) {
            const ChaveItem destino{codDestino, CodigoDaEntrada(entradaCor), CodigoDaEntrada(entradaTipo)};
            // A new group for each pair, so undoing one leaves those already confirmed alone.
            db::GravacaoConjunta g;
            db::DataSet *est = g.conjunto(FModulePA->IBDSPAEstoque);
            db::DataSet *cab = g.conjunto(FModulePA2->IBDSPACompos);
            db::DataSet *it = g.conjunto(FModulePA2->IBDSPAComposItem);
            try {
                estoque::AbreItem(est, QStringLiteral("PAEstoque"), Material::ProdutoAcabado, destino);
                const auto cabecalhoAviso = [&] {
                    return QStringLiteral("Produto : ") + texto(est, "CODPROD") + QStringLiteral(" - ")
                           + texto(est, "PROD") + QStringLiteral("\rCor : ") + texto(est, "CODCOR") + Dez
                           + QStringLiteral("Tipo : ") + texto(est, "CODTIPO") + QStringLiteral("\r\r");
                };
                // An existing row of the other grid kind is skipped, not converted. Nothing has
                // been written for this pair yet.
                if (!est->isEmpty() && comGrade(est) != p.comGrade) {
                    avisos << ResultadoRegra::recusa(cabecalhoAviso() + grade(comGrade(est)), TipoMsg::Cuidado);
                    avanca();
                    continue;
                }
                if (p.produto) {
                    gravaProduto(g, est, origem, p, destino);
                } else if (est->isEmpty()) {
                    // A composition alone needs a stock row to belong to; the notice uses the
                    // request's texts because est has no row.
                    avisos << ResultadoRegra::recusa(QStringLiteral("Produto : ") + codDestino + QStringLiteral(" - ")
                                                              + p.descDestino + QStringLiteral("\rCor : ") + entradaCor + Dez
                                                              + QStringLiteral("Tipo : ") + entradaTipo
                                                              + QStringLiteral("\r\rProduto não cadastrado no estoque."),
                                                          TipoMsg::Cuidado);
                    avanca();
                    continue;
                }
                if (p.composicao)
                    gravaComposicao(g, est, cab, it, ChaveItem{texto(est, "CODPROD"), destino.codCor, destino.codTipo},
                                    cabecalho, itens);
                g.confirma();
            } catch (const db::RegistroAlterado &) {
                // The stock row and the composition of this pair are undone together, and the walk
                // goes on. Only RegistroAlterado is handled; another exception would leave the
                // function.
                g.desfaz();
                avisos << ResultadoRegra::conflito(
                    QStringLiteral("Registro alterado ou excluído por outro usuário.\r\r") + QStringLiteral("Produto : ") + codDestino
                    + QStringLiteral("\rCor : ") + entradaCor + Dez + QStringLiteral("Tipo : ") + entradaTipo
                    + QStringLiteral("\r\rA cópia deste item não foi gravada."));
            }
            avanca();
        }
    }
    return ResultadoRegraCom<QList<ResultadoRegra>>::feitoCom(avisos);
}

} // namespace vx::copia
