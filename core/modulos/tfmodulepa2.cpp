/*
 * Wires a second group of finished-product datasets and answers price-table questions. A client
 * price is found in two steps: PrecoCliente opens the client and reads its table code, then
 * PrecoTabela queries that table for the product, colour and type. DescrTabela gives the table's
 * description. The lookups work through shared datasets, IBDSTabela here, IBDSCliente in FModulePA
 * and IBDSMaiorValor in FModule, and leave them open, so both other modules must exist first and a
 * caller cannot count on its own query surviving there.
 */
#include "core/modulos/tfmodulepa2.h"

#include "core/modulos/calculos.h"
#include "core/modulos/tfmodule.h"
#include "core/modulos/tfmodulepa.h"
#include "core/usecundaria_dados.h"

#include <QRegularExpression>

namespace vx {

// TFModuleSif takes the client conversion datasets from this pointer, so it must be set before a
// kilogram factor is calculated.
TFModulePA2 *FModulePA2 = nullptr;

TFModulePA2::TFModulePA2(db::Conexao *conexao) : ModuloDados(QStringLiteral("FModulePA2"), conexao)
{
    IBDSPACompos = dsCatalogo("IBDSPACompos");
    IBDSPAComposItem = dsCatalogo("IBDSPAComposItem");
    IBDSPAComposEnt = dsCatalogo("IBDSPAComposEnt");
    IBDSClM2toKg = dsCatalogo("IBDSClM2toKg");
    IBDSClUntoKg = dsCatalogo("IBDSClUntoKg");
    IBDSEnfCor = dsCatalogo("IBDSEnfCor");
    IBDSEnfTipo = dsCatalogo("IBDSEnfTipo");
    IBDSTabela = dsCatalogo("IBDSTabela");
    IBDSTabelaItem = dsCatalogo("IBDSTabelaItem");
    IBDSMetaComiss = dsCatalogo("IBDSMetaComiss");
    IBDSMetaVend = dsCatalogo("IBDSMetaVend");
    IBDSMetaCliente = dsCatalogo("IBDSMetaCliente");
    IBDSMetaVend2 = dsCatalogo("IBDSMetaVend2");
    IBDSPAPedItemD = dsCatalogo("IBDSPAPedItemD");
    IBDSCorGradeCorTam = dsCatalogo("IBDSCorGradeCorTam");
    IBDSPAPedItemPCP = dsCatalogo("IBDSPAPedItemPCP");
    IBDSPAPedPCP = dsCatalogo("IBDSPAPedPCP");
    IBTrPACompos = trCatalogo("IBTrPACompos");
    IBTrPAComposItem = trCatalogo("IBTrPAComposItem");
    IBTrPAComposEnt = trCatalogo("IBTrPAComposEnt");
    IBTrClM2toKg = trCatalogo("IBTrClM2toKg");
    IBTrClUntoKg = trCatalogo("IBTrClUntoKg");
    IBTrEnfCor = trCatalogo("IBTrEnfCor");
    IBTrEnfTipo = trCatalogo("IBTrEnfTipo");
    IBTrTabela = trCatalogo("IBTrTabela");
    IBTrTabelaItem = trCatalogo("IBTrTabelaItem");
    IBTrMetaComiss = trCatalogo("IBTrMetaComiss");
    IBTrMetaVend = trCatalogo("IBTrMetaVend");
    IBTrMetaCliente = trCatalogo("IBTrMetaCliente");
    IBTrMetaVend2 = trCatalogo("IBTrMetaVend2");
    IBTrPAPedItemD = trCatalogo("IBTrPAPedItemD");
    IBTrCorGradeCorTam = trCatalogo("IBTrCorGradeCorTam");
    IBTrPAPedItemPCP = trCatalogo("IBTrPAPedItemPCP");
    IBTrPAPedPCP = trCatalogo("IBTrPAPedPCP");

    Manipuladores m;
    // The composition dataset lends its name to handlers that act on the dataset passed in d.
    m.antesAbrir = [this](db::DataSet &d) { IBDSPAComposBeforeOpen(d); };
    m.depoisFechar = [this](db::DataSet &d) { IBDSPAComposAfterClose(d); };
    m.depoisGravar = [this](db::DataSet &d) { IBDSPAComposAfterPost(d); };
    m.depoisIncluir = [this](db::DataSet &d) { IBDSPAComposAfterInsert(d); };
    m.depoisEditar = [this](db::DataSet &d) { IBDSPAComposAfterEdit(d); };
    m.antesExcluir = [this](db::DataSet &d) { IBDSPAComposBeforeDelete(d); };
    // A sales target's delete removes the row (its statements name it by the code alone);
    // committing right after the delete gives it one outcome, whatever the form does next.
    ligaEventos(m, {IBDSMetaVend});
    IBDSPAPedItemD->onCalcFields = [this](db::DataSet &d) { IBDSPAPedItemDCalcFields(d); };
    // Production-order items take a separate handler because their first flag differs from that of
    // the returned items.
    IBDSPAPedItemPCP->onCalcFields = [this](db::DataSet &d) { IBDSPAPedItemPCPCalcFields(d); };
    IBDSPACompos->onCalcFields = [this](db::DataSet &d) { IBDSPAComposCalcFields(d); };
    // The composition, its items and its entries share one calculation, so CalculaComposicao has
    // to cope with the fields of three datasets.
    IBDSPAComposItem->onCalcFields = [this](db::DataSet &d) { IBDSPAComposCalcFields(d); };
    IBDSPAComposEnt->onCalcFields = [this](db::DataSet &d) { IBDSPAComposCalcFields(d); };
    IBDSMetaCliente->onCalcFields = [this](db::DataSet &d) { IBDSMetaClienteCalcFields(d); };
}

void TFModulePA2::IBDSPAComposBeforeOpen(db::DataSet &DataSet) { antesDeAbrir(DataSet); }
void TFModulePA2::IBDSPAComposAfterClose(db::DataSet &DataSet) { depoisDeFechar(DataSet); }
void TFModulePA2::IBDSPAComposAfterPost(db::DataSet &DataSet) { depoisDeGravar(DataSet); }
void TFModulePA2::IBDSPAComposAfterInsert(db::DataSet &DataSet) { depoisDeIncluir(DataSet); }
void TFModulePA2::IBDSPAComposAfterEdit(db::DataSet &DataSet) { depoisDeEditar(DataSet); }
void TFModulePA2::IBDSPAComposBeforeDelete(db::DataSet &DataSet) { antesDeExcluir(DataSet); }

void TFModulePA2::IBDSPAPedItemDCalcFields(db::DataSet &DataSet) { calculos::CalculaItemPedido(DataSet, true, true); }
void TFModulePA2::IBDSPAPedItemPCPCalcFields(db::DataSet &DataSet) { calculos::CalculaItemPedido(DataSet, false, true); }
void TFModulePA2::IBDSPAComposCalcFields(db::DataSet &DataSet) { calculos::CalculaComposicao(DataSet); }
// The field names are given here, unlike in the other calculated-field calls, so renaming either
// field means changing this line too.
void TFModulePA2::IBDSMetaClienteCalcFields(db::DataSet &DataSet) { calculos::CalculaCompetencia(DataSet, "SCompet", "Compet"); }

namespace {

// A code made of spaces alone counts as blank, so it ends a lookup before any query is sent.
bool vazio(const QString &s)
{
    return s.trimmed().isEmpty();
}

// Integer codes: a text that is not an integer names no row.
bool codigoInteiro(const QString &s)
{
    // Accepts an optional sign and one to nine digits with blanks around them: " 12 " passes,
    // "12a" and "1234567890" do not. Nine digits stop at 999999999, which fits a 32-bit integer.
    // The pattern is built once, being static.
    static const QRegularExpression inteiro(QStringLiteral("^\\s*[+-]?[0-9]{1,9}\\s*$"));
    return inteiro.match(s).hasMatch();
}

} // namespace

QString TFModulePA2::DescrTabela(const QString &CodTabela)
{
    if (vazio(CodTabela) || !codigoInteiro(CodTabela))
        return QString();
    // Compares the current row's code as text. "7" and " 7 " reuse an open row 7, while "07" is a
    // different text and merely costs another query. A reused row is not read again, so a change
    // made elsewhere since it was opened does not show.
    const bool jaEsta = IBDSTabela->active() && !IBDSTabela->isEmpty()
                        && IBDSTabela->campo(QStringLiteral("CODIGO")).asString() == CodTabela.trimmed();
    if (!jaEsta) {
        // The dataset is closed before its statement is replaced; whatever query it held is lost
        // to other users of IBDSTabela.
        IBDSTabela->close();
        IBDSTabela->setSql(QStringList{QStringLiteral("select * from PATabela"), QStringLiteral("where Flag <> 3"),
                                       QStringLiteral("and Codigo = ") + InteiroSql(CodTabela)});
        IBDSTabela->open();
    }
    // An unknown table and a table with an empty description both give an empty text.
    return IBDSTabela->isEmpty() ? QString() : IBDSTabela->campo(QStringLiteral("DESCR")).asString();
}

Fixo TFModulePA2::PrecoCliente(const QString &CodCliente, const QString &CodProd, const QString &CodCor,
                               const QString &CodTipo)
{
    // The client code must be an integer because it enters the statement as a number; the other
    // three codes are matched as quoted text. Refusing them here spares the client query when the
    // price query could not succeed.
    if (vazio(CodCliente) || vazio(CodProd) || vazio(CodCor) || vazio(CodTipo) || !codigoInteiro(CodCliente))
        return Fixo();
    db::DataSet *cli = FModulePA->IBDSCliente;
    const bool jaEsta = cli->active() && !cli->isEmpty()
                        && cli->campo(QStringLiteral("CODIGO")).asString() == CodCliente.trimmed();
    if (!jaEsta) {
        // Closing the clients ends the transaction they share with the employees, so a lookup for
        // another client also closes IBDSFuncion. When the right client is already current, this
        // is avoided.
        cli->close();
        cli->setSql(QStringList{QStringLiteral("select * from Cliente"), QStringLiteral("where Flag <> 3"),
                                QStringLiteral("and Codigo = ") + InteiroSql(CodCliente)});
        cli->open();
    }
    if (cli->isEmpty())
        return Fixo();
    // The code is copied out of the row first, then passed on; a client without a table yields 0,
    // with no fallback to another table.
    const QString tabela = cli->campo(QStringLiteral("CODTABELA")).asString();
    if (vazio(tabela))
        return Fixo();
    // PrecoTabela repeats the checks because it can also be called directly, and it tests here for
    // the first time that the client's table code is an integer.
    return PrecoTabela(tabela, CodProd, CodCor, CodTipo);
}

Fixo TFModulePA2::PrecoTabela(const QString &CodTabela, const QString &CodProd, const QString &CodCor,
                              const QString &CodTipo)
{
    if (vazio(CodTabela) || vazio(CodProd) || vazio(CodCor) || vazio(CodTipo) || !codigoInteiro(CodTabela))
        return Fixo();
    db::DataSet *mv = FModule->IBDSMaiorValor;
    // This scratch dataset belongs to FModule and is reopened on each call, with no reuse of an
    // earlier result. A caller that holds another result in it must read that result before asking
    // for a price.
    mv->close();
    mv->setSql(QStringList{QStringLiteral("select VrVenda from PATabelaItem"), QStringLiteral("where Flag <> 3"),
                           QStringLiteral("and CodTabela = ") + InteiroSql(CodTabela),
                           QStringLiteral("and CodProd = ") + AspasSql(CodProd),
                           QStringLiteral("and CodCor = ") + AspasSql(CodCor),
                           QStringLiteral("and CodTipo = ") + AspasSql(CodTipo)});
    mv->open();
    // A stored price of zero and a product missing from the table look the same to the caller.
    return mv->isEmpty() ? Fixo() : mv->campo(QStringLiteral("VRVENDA")).asFixo();
}

} // namespace vx
