#include "core/modulos/tfmodule.h"

#include "core/arquivoini.h"

#include <algorithm>
#include <iterator>

namespace vx {

TFModule *FModule = nullptr;

TFModule::TFModule() : ModuloDados(QStringLiteral("FModule"), new db::Conexao)
{
    m_conexao.reset(conexao());
    IBDbMaster = m_conexao.get();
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
    IBDSMaiorValor = adicionaDataSet(QStringLiteral("IBDSMaiorValor"), IBTrMaiorValor);

    Manipuladores m;
    m.antesAbrir = [this](db::DataSet &d) { IBDSControleBeforeOpen(d); };
    m.depoisFechar = [this](db::DataSet &d) { IBDSControleAfterClose(d); };
    m.depoisGravar = [this](db::DataSet &d) { IBDSControleAfterPost(d); };
    m.depoisIncluir = [this](db::DataSet &d) { IBDSNewLayoutAfterInsert(d); };
    m.depoisEditar = [this](db::DataSet &d) { IBDSNewLayoutAfterEdit(d); };
    m.antesExcluir = [this](db::DataSet &d) { IBDSNewLayoutBeforeDelete(d); };
    ligaEventos(m, {IBDSControle, IBDSListagem, IBDSEmpresa, IBDSSenha, IBDSAcesso, IBDSPRNLPT, IBDSMovBck});
}

TFModule::~TFModule()
{
    // Every dataset and transaction of this module goes before the connection they use.
    liberaConjuntos();
    IBDbMaster = nullptr;
    m_conexao.reset();
}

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
    std::vector<ModuloDados *> vivos = modulos();
    std::vector<ModuloDados *> emOrdem;
    for (const char *nome : ordem) {
        for (ModuloDados *m : vivos)
            if (m->instancia() == QLatin1String(nome))
                emOrdem.push_back(m);
    }
    for (ModuloDados *m : vivos)
        if (std::find(emOrdem.begin(), emOrdem.end(), m) == emOrdem.end())
            emOrdem.push_back(m);

    const db::Transacao *ficam[] = {IBTrControle, IBTrEmpresa, IBTrAcesso, IBTrSenha};
    for (ModuloDados *m : emOrdem) {
        for (db::Transacao *t : m->transacoes()) {
            if (std::find(std::begin(ficam), std::end(ficam), t) != std::end(ficam))
                continue;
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
    const QString u = ArquivoIni(CaminhoIni).leTexto(QStringLiteral("DatabaseName"), QStringLiteral("User")).trimmed();
    return u.isEmpty() ? QStringLiteral("SYSDBA") : u;
}

QString TFModule::SenhaBanco(const QString &CaminhoIni)
{
    return ArquivoIni(CaminhoIni).leTexto(QStringLiteral("DatabaseName"), QStringLiteral("Password"),
                                          QStringLiteral("plumtrees"));
}

} // namespace vx
