/*
 * Sets up the main data module and the session services around it. The constructor makes the
 * program's connection, resolves the catalogue's datasets and transactions and binds the shared
 * events; the destructor undoes this in an order the connection can bear. FechaTransacoes sweeps
 * the transactions of every module alive. The fiscal-document helpers work through datasets of
 * FModuleSif and FModulePA, so they need CriaModulos to have run, and they may move those shared
 * datasets to another row.
 */
#include "core/modulos/tfmodule.h"

#include "core/arquivoini.h"
#include "core/db/campo.h"
#include "core/modulos/modulos.h"
#include "core/usecundaria_dados.h"

#include <algorithm>
#include <iterator>

namespace vx {

TFModule *FModule = nullptr;

// The base class is constructed before m_conexao, so the new connection travels through the base
// constructor and is adopted in the body.
TFModule::TFModule() : ModuloDados(QStringLiteral("FModule"), new db::Conexao)
{
    m_conexao.reset(conexao());
    IBDbMaster = m_conexao.get();
    // A name the catalogue lacks for this module throws std::logic_error here, so these strings
    // must change together with the catalogue.
    IBDSControle = dsCatalogo("IBDSControle");
    IBDSListagem = dsCatalogo("IBDSListagem");
    IBDSEmpresa = dsCatalogo("IBDSEmpresa");
    IBDSSenha = dsCatalogo("IBDSSenha");
    IBDSAcesso = dsCatalogo("IBDSAcesso");
    IBDSPRNLPT = dsCatalogo("IBDSPRNLPT");
    IBDSMovBck = dsCatalogo("IBDSMovBck");
    IBDSNewLayout = dsCatalogo("IBDSNewLayout");
    IBDSNewLayoutObject = dsCatalogo("IBDSNewLayoutObject");
    IBTrControle = trCatalogo("IBTrControle");
    IBTrListagem = trCatalogo("IBTrListagem");
    IBTrEmpresa = trCatalogo("IBTrEmpresa");
    IBTrSenha = trCatalogo("IBTrSenha");
    IBTrAcesso = trCatalogo("IBTrAcesso");
    IBTrPRNLPT = trCatalogo("IBTrPRNLPT");
    IBTrMovBck = trCatalogo("IBTrMovBck");
    IBTrNewLayout = trCatalogo("IBTrNewLayout");
    IBTrNewLayoutObject = trCatalogo("IBTrNewLayoutObject");

    // The scratch query: no table, no statements; its users set the select each time.
    IBTrMaiorValor = adicionaTransacao(QStringLiteral("IBTrMaiorValor"));
    // Added before ligaEventos, which gives a dataset without a table only the open and close
    // events.
    IBDSMaiorValor = adicionaDataSet(QStringLiteral("IBDSMaiorValor"), IBTrMaiorValor);

    Manipuladores m;
    m.antesAbrir = [this](db::DataSet &d) { IBDSControleBeforeOpen(d); };
    m.depoisFechar = [this](db::DataSet &d) { IBDSControleAfterClose(d); };
    m.depoisGravar = [this](db::DataSet &d) { IBDSControleAfterPost(d); };
    m.depoisIncluir = [this](db::DataSet &d) { IBDSNewLayoutAfterInsert(d); };
    m.depoisEditar = [this](db::DataSet &d) { IBDSNewLayoutAfterEdit(d); };
    m.antesExcluir = [this](db::DataSet &d) { IBDSNewLayoutBeforeDelete(d); };
    // The two report-layout datasets are left out: they are stamped, so their delete is a row
    // marked and posted, and the after-post handler commits that.
    ligaEventos(m, {IBDSControle, IBDSListagem, IBDSEmpresa, IBDSSenha, IBDSAcesso, IBDSPRNLPT, IBDSMovBck});
}

// m_conexao belongs to this class and would be destroyed before the base destructor runs, so the
// datasets cannot be left for the base to free.
TFModule::~TFModule()
{
    // Every dataset and transaction of this module goes before the connection they use.
    liberaConjuntos();
    IBDbMaster = nullptr;
    m_conexao.reset();
}

// One handler serves many datasets, whatever dataset its name carries: the one acted on is the
// argument.
void TFModule::IBDSControleBeforeOpen(db::DataSet &DataSet) { antesDeAbrir(DataSet); }
void TFModule::IBDSControleAfterClose(db::DataSet &DataSet) { depoisDeFechar(DataSet); }
void TFModule::IBDSControleAfterPost(db::DataSet &DataSet) { depoisDeGravar(DataSet); }
void TFModule::IBDSNewLayoutAfterInsert(db::DataSet &DataSet) { depoisDeIncluir(DataSet); }
void TFModule::IBDSNewLayoutAfterEdit(db::DataSet &DataSet) { depoisDeEditar(DataSet); }
void TFModule::IBDSNewLayoutBeforeDelete(db::DataSet &DataSet) { antesDeExcluir(DataSet); }

void TFModule::FechaTransacoes()
{
    // This module first, then the others in the order FModulePA, FModulePA2, FModuleDoc,
    // FModuleSif, FModuleMP, FModuleMD, then any other data module alive (reports).
    static const char *const ordem[] = {"FModule", "FModulePA", "FModulePA2", "FModuleDoc",
                                         "FModuleSif", "FModuleMP", "FModuleMD"};
    // In creation order, which differs from the order wanted: FModulePA2 is created seventh but is
    // swept third.
    std::vector<ModuloDados *> vivos = modulos();
    std::vector<ModuloDados *> emOrdem;
    // Matching by instance name means a module not created yet, as before the login, is passed
    // over without touching its null pointer.
    for (const char *nome : ordem) {
        for (ModuloDados *m : vivos)
            if (m->instancia() == QLatin1String(nome))
                emOrdem.push_back(m);
    }
    for (ModuloDados *m : vivos)
        if (std::find(emOrdem.begin(), emOrdem.end(), m) == emOrdem.end())
            emOrdem.push_back(m);

    // Compared by pointer, so only this module's own four transactions are spared.
    const db::Transacao *ficam[] = {IBTrControle, IBTrEmpresa, IBTrAcesso, IBTrSenha};
    for (ModuloDados *m : emOrdem) {
        for (db::Transacao *t : m->transacoes()) {
            if (std::find(std::begin(ficam), std::end(ficam), t) != std::end(ficam))
                continue;
            // Posted rows survive this, since the after-post handler has already committed them;
            // writes not yet committed are lost.
            if (t->ativa())
                t->rollback();
        }
    }
}

void TFModule::Conecta(const QString &Caminho, const QString &Senha)
{
    Conecta(Caminho, QStringLiteral("SYSDBA"), Senha);
}

void TFModule::Conecta(const QString &Caminho, const QString &Usuario, const QString &Senha)
{
    IBDbMaster->conecta(Caminho, Usuario, Senha);
}

QString TFModule::UsuarioBanco(const QString &CaminhoIni)
{
    // Trimmed, so a User key holding only spaces also gives SYSDBA.
    const QString u = ArquivoIni(CaminhoIni).leTexto(QStringLiteral("DatabaseName"), QStringLiteral("User")).trimmed();
    return u.isEmpty() ? QStringLiteral("SYSDBA") : u;
}

QString TFModule::SenhaBanco(const QString &CaminhoIni)
{
    return ArquivoIni(CaminhoIni).leTexto(QStringLiteral("DatabaseName"), QStringLiteral("Password"),
                                          QStringLiteral("plumtrees"));
}

// --- Issued fiscal documents ------------------------------------------------------------------

QString TFModule::CodClienteDF(const QString &CodDF)
{
    db::DataSet *ds = FModuleSif->IBDSPADF;
    // The tests run left to right, so the field is read only from an open dataset that has a row.
    // A match saves the query but returns the row as it was last read.
    const bool naLinha = ds->active() && !ds->isEmpty() && ds->campo(QStringLiteral("CODIGO")).asString() == CodDF;
    if (!naLinha) {
        // Closing rolls the transaction back through the after-close event and opening starts a
        // new one, so the row is read afresh.
        ds->close();
        ds->limpaParametros();
        // The flag test on AIDF sits in the join: in the where clause it would drop a document
        // that has no live AIDF row. A document marked FLAG 3 is not found.
        ds->setSql(QStringList{QStringLiteral("select a.*, b.Serie, b.SerieNum from PADF a"),
                               QStringLiteral("left join AIDF b on ( b.CodDF = a.Codigo and b.Flag <> 3 )"),
                               QStringLiteral("where a.Flag <> 3"), QStringLiteral("and a.Codigo = cast(:N as varchar(10))")});
        ds->setParametro(QStringLiteral("N"), CodDF);
        ds->open();
    }
    if (ds->isEmpty())
        return QString();
    return ds->campo(QStringLiteral("CODCLIENTE")).asString();
}

namespace {

// FModulePA's client dataset on the client (read again unless it stands on it already).
db::DataSet *clienteDoEmail(const QString &CodCliente)
{
    db::DataSet *ds = FModulePA->IBDSCliente;
    // Compared as text after trimming: " 15 " matches a row with code 15, while "015" does not and
    // goes on to the query, which converts it to 15 and finds the same client.
    const bool naLinha = ds->active() && !ds->isEmpty()
                         && ds->campo(QStringLiteral("CODIGO")).asString() == CodCliente.trimmed();
    if (!naLinha) {
        bool ok = false;
        const int codigo = CodCliente.trimmed().toInt(&ok);
        ds->close();
        ds->limpaParametros();
        ds->setSql(QStringList{QStringLiteral("select * from Cliente"), QStringLiteral("where Flag <> 3"),
                               QStringLiteral("and Codigo = :C")});
        // Text that is not an integer, the empty string included, asks for code -1, so the query
        // still runs and the caller can test isEmpty on an open dataset.
        ds->setParametro(QStringLiteral("C"), ok ? QVariant(codigo) : QVariant(-1));
        ds->open();
    }
    return ds;
}

} // namespace

QString TFModule::EmailCliente(const QString &CodCliente)
{
    db::DataSet *ds = clienteDoEmail(CodCliente);
    return ds->isEmpty() ? QString() : ds->campo(QStringLiteral("EMAIL")).asString();
}

void TFModule::GravaEmailCliente(const QString &CodCliente, const QString &Email)
{
    db::DataSet *ds = clienteDoEmail(CodCliente);
    // Leaving before edit() when there is no such client or nothing changes avoids a needless
    // write and commit.
    if (ds->isEmpty() || ds->campo(QStringLiteral("EMAIL")).asString() == Email)
        return;
    ds->edit();
    ds->campo(QStringLiteral("EMAIL")).setAsString(Email);
    // The after-post event commits this at once. If another station changed the row meanwhile, the
    // base tells the user; nothing is returned to the caller.
    ds->post();
}

} // namespace vx
