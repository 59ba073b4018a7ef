/*
 * Builds and runs the queries for composition headers, their items and the colour and type names.
 * The opening functions leave the result as an open dataset belonging to the caller, and an empty
 * one is how they say that nothing matched. The name functions share the helper leNome and run on
 * the register datasets of the global modules FModulePA and FModuleMP, so a lookup replaces the
 * rows open there and needs the modules to exist.
 */
#include "catalogue/compos_dados.h"

#include "core/db/dataset.h"
#include "core/modulos/tfmodulemp.h"
#include "core/modulos/tfmodulepa.h"

namespace vx::composicao {

void AbreCabecalho(db::DataSet *ds, const ChaveItem &produto)
{
    ds->close();
    ds->limpaParametros();
    ds->setSql(QStringList{QStringLiteral("select * from PACompos"), QStringLiteral("where Flag <> 3"),
                           QStringLiteral("and CodProd = cast(:CODPROD as varchar(60))"),
                           QStringLiteral("and CodCor = cast(:CODCOR as varchar(60))"),
                           QStringLiteral("and CodTipo = cast(:CODTIPO as varchar(60))")});
    ds->setParametro(QStringLiteral("CODPROD"), produto.codProd.trimmed());
    ds->setParametro(QStringLiteral("CODCOR"), produto.codCor.trimmed());
    ds->setParametro(QStringLiteral("CODTIPO"), produto.codTipo.trimmed());
    ds->open();
}

void AbreCabecalhosProduto(db::DataSet *ds, const QString &codProd)
{
    ds->close();
    ds->limpaParametros();
    ds->setSql(QStringList{QStringLiteral("select * from PACompos"), QStringLiteral("where Flag <> 3"),
                           QStringLiteral("and CodProd = cast(:CODPROD as varchar(60))")});
    ds->setParametro(QStringLiteral("CODPROD"), codProd.trimmed());
    ds->open();
}

void AbreItensComposicao(db::DataSet *ds, int codCompos)
{
    ds->close();
    ds->limpaParametros();
    QStringList sql = estoque::SelectComNomes(QStringLiteral("PAComposItem"), estoque::Material::MateriaPrima);
    // The added text starts with "and", so the select from SelectComNomes must already have its
    // where clause; a, b and c are the table aliases it defines.
    sql << QStringLiteral("and a.CodPACompos = :CODPACOMPOS") << QStringLiteral("order by a.Prod, b.Tipo, c.Tipo");
    ds->setSql(sql);
    ds->setParametro(QStringLiteral("CODPACOMPOS"), codCompos);
    ds->open();
}

bool EstaNoCabecalho(db::DataSet *ds, const ChaveItem &produto)
{
    return estoque::EstaNoItem(ds, estoque::Material::ProdutoAcabado, produto);
}

namespace {

// condicao must use the parameter :CODIGO, the one name bound here. nome is emptied when no row
// matches, so an earlier name does not survive a failed lookup.
bool leNome(db::DataSet *ds, const QString &tabela, const QString &condicao, const QVariant &valor, QString &nome)
{
    ds->close();
    ds->limpaParametros();
    QStringList sql{QStringLiteral("select * from ") + tabela, QStringLiteral("where Flag <> 3")};
    if (valor.isValid()) {
        sql << QStringLiteral("and ") + condicao;
        ds->setParametro(QStringLiteral("CODIGO"), valor);
    } else {
        // No usable code: the impossible condition still opens the dataset, without rows, and the
        // test below reports not found.
        sql << QStringLiteral("and 1 = 0");
    }
    ds->setSql(sql);
    ds->open();
    if (ds->isEmpty()) {
        nome.clear();
        return false;
    }
    ds->first();
    nome = ds->campo(QStringLiteral("TIPO")).asString();
    return true;
}

// Empty, non-numeric or out-of-range text gives an invalid QVariant, which leNome turns into an
// empty result; " 07 " gives 7.
QVariant inteiro(const QString &codigo)
{
    bool ok = false;
    const int n = codigo.trimmed().toInt(&ok);
    return ok ? QVariant(n) : QVariant();
}

} // namespace

bool LeNomeCor(const QString &codigo, QString &nome)
{
    // A QVariant made from a string is valid even when the string is empty, so an empty colour
    // code is searched as text and does not take the "1 = 0" branch.
    return leNome(FModulePA->IBDSCor, QStringLiteral("Cor"), QStringLiteral("Codigo = cast(:CODIGO as varchar(60))"),
                  codigo.trimmed(), nome);
}

bool LeNomeTipo(const QString &codigo, QString &nome)
{
    // Type codes are digits compared as numbers: "01" names type 1.
    const QVariant n = inteiro(codigo);
    // The number goes back to text for the varchar comparison ("01", 1, "1"); an invalid n is
    // passed on as it is.
    return leNome(FModulePA->IBDSTipCalc, QStringLiteral("TipCalc"),
                  QStringLiteral("Codigo = cast(:CODIGO as varchar(11))"), n.isValid() ? QVariant(QString::number(n.toInt())) : n,
                  nome);
}

bool LeNomeCorMP(const QString &codigo, QString &nome)
{
    return leNome(FModuleMP->IBDSMPCor, QStringLiteral("MPCor"), QStringLiteral("Codigo = :CODIGO"), inteiro(codigo), nome);
}

bool LeNomeTipoMP(const QString &codigo, QString &nome)
{
    return leNome(FModuleMP->IBDSMPTipo, QStringLiteral("MPTipo"), QStringLiteral("Codigo = :CODIGO"), inteiro(codigo),
                  nome);
}

QString CabecalhoItem(db::DataSet *itens)
{
    auto t = [itens](const char *c) { return itens->campo(QLatin1String(c)).asString(); };
    return QStringLiteral("Produto : ") + t("CODPROD") + QStringLiteral(" - ") + t("PROD") + QStringLiteral("\r")
           + QStringLiteral("Cor : ") + t("CODCOR") + QStringLiteral(" - ") + t("COR") + QStringLiteral("\r")
           + QStringLiteral("Tipo : ") + t("CODTIPO") + QStringLiteral(" - ") + t("TIPO") + QStringLiteral("\r\r");
}

} // namespace vx::composicao
