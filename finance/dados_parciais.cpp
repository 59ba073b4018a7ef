/*
 * Reads the partial payments of a date range and hands them out as plain lists of values. The
 * constructor pairs each dataset with a transaction and ties both to the module's open and close
 * handlers. An opening method then sets the statement, binds its parameters and opens the dataset,
 * after which linhas reads it through and closes it, so each reading needs a new opening.
 */
#include "finance/dados_parciais.h"

#include "core/db/campo.h"
#include "core/db/dataset.h"
#include "core/modulos/modulos.h"

namespace vx {

// Without a connection it takes FModule's, so FModule must already exist in that case.
DadosParciais::DadosParciais(db::Conexao *conexao)
    : ModuloDados(QStringLiteral("FModuleRelParciais"), conexao ? conexao : FModule->conexao())
{
    IBTrRecPC = adicionaTransacao(QStringLiteral("IBTrRecPC"));
    IBDSRecPC = adicionaDataSet(QStringLiteral("IBDSRecPC"), IBTrRecPC);
    IBTrPagPC = adicionaTransacao(QStringLiteral("IBTrPagPC"));
    IBDSPagPC = adicionaDataSet(QStringLiteral("IBDSPagPC"), IBTrPagPC);
    Manipuladores m;
    m.antesAbrir = [this](db::DataSet &d) { antesDeAbrir(d); };
    m.depoisFechar = [this](db::DataSet &d) { depoisDeFechar(d); };
    ligaEventos(m, {});
}

// :CODVEND is in the text only when porVendedor is true; whoever runs the statement must bind it
// in just that case, as abreRecPC does.
QStringList DadosParciais::SqlRecPC(bool porVendedor)
{
    QStringList sql{QStringLiteral("select a.CodDoc, a.Data, a.Valor, b.Tipo, b.DtVenc, b.VrLiq, b.Valor as VrDoc, b.VrConta,"),
                    QStringLiteral("b.Baixa, b.CodVend, b.Vend from RecPC a"),
                    QStringLiteral("join Rec b on( a.Data between :INICIAL and :FINAL"),
                    QStringLiteral("and a.CodDoc = b.Codigo )"), QStringLiteral("where a.Flag <> 3 and b.Flag <> 3")};
    if (porVendedor)
        sql << QStringLiteral("and b.CodVend = :CODVEND");
    sql << QStringLiteral("order by a.CodDoc, a.Data");
    return sql;
}

QStringList DadosParciais::SqlPagPC()
{
    // A payable's number is unique per supplier only: the join names both.
    return {QStringLiteral("select a.CodDoc, a.Data, a.Valor, b.Tipo, b.DtVenc, b.VrLiq, b.Valor as VrDoc, b.VrConta,"),
            QStringLiteral("b.Baixa, a.CodFornec, b.Fornec from PagPC a"),
            QStringLiteral("join Pag b on( a.Data between :INICIAL and :FINAL"),
            QStringLiteral("and a.CodDoc = b.Codigo and a.CodFornec = b.CodFornec )"),
            QStringLiteral("where a.Flag <> 3 and b.Flag <> 3"), QStringLiteral("order by a.CodDoc, a.CodFornec, a.Data")};
}

void DadosParciais::abreRecPC(const QDate &inicial, const QDate &final_, std::optional<int> codVend)
{
    db::DataSet *ds = IBDSRecPC;
    ds->close();
    // Drops the values of an earlier opening, so a :CODVEND bound then does not linger when this
    // one covers all salespeople.
    ds->limpaParametros();
    ds->setSql(SqlRecPC(codVend.has_value()));
    ds->setParametro(QStringLiteral("INICIAL"), inicial);
    ds->setParametro(QStringLiteral("FINAL"), final_);
    if (codVend)
        ds->setParametro(QStringLiteral("CODVEND"), *codVend);
    ds->open();
}

void DadosParciais::abrePagPC(const QDate &inicial, const QDate &final_)
{
    db::DataSet *ds = IBDSPagPC;
    ds->close();
    ds->limpaParametros();
    ds->setSql(SqlPagPC());
    ds->setParametro(QStringLiteral("INICIAL"), inicial);
    ds->setParametro(QStringLiteral("FINAL"), final_);
    ds->open();
}

// Starts at the first row wherever the cursor stood, and closes the dataset at the end, which
// fires its after-close handler.
std::vector<QVariantList> DadosParciais::linhas(db::DataSet *ds)
{
    std::vector<QVariantList> r;
    const int n = ds->contagemCampos();
    for (ds->first(); !ds->eof(); ds->next()) {
        QVariantList l;
        for (int i = 0; i < n; ++i)
            l << ds->campo(i).valor();
        r.push_back(l);
    }
    ds->close();
    return r;
}

} // namespace vx
