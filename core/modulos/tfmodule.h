#pragma once
// The main data module FModule: the connection IBDbMaster of the whole program, the settings
// row, listing layouts, the company row, users and their menu rights, text-print layouts,
// the backup log, the stored report layouts, and the shared scratch dataset IBDSMaiorValor.
//
// Only the report layouts are stamped.  A delete through the settings, listing, company,
// users, rights, text-print and backup-log datasets is committed at once (those datasets
// have no delete statement but the users and rights ones, so the others refuse it).

#include "core/modulos/modulo_dados.h"

#include <memory>

namespace vx {

class TFModule : public ModuloDados
{
public:
    TFModule();
    ~TFModule() override;

    // The one connection; disconnected until the start-up connects it.
    db::Conexao *IBDbMaster = nullptr;

    // Datasets
    db::DataSet *IBDSControle = nullptr;
    db::DataSet *IBDSListagem = nullptr;
    db::DataSet *IBDSEmpresa = nullptr;
    db::DataSet *IBDSSenha = nullptr;
    db::DataSet *IBDSAcesso = nullptr;
    db::DataSet *IBDSPRNLPT = nullptr;
    db::DataSet *IBDSMovBck = nullptr;
    db::DataSet *IBDSNewLayout = nullptr;
    db::DataSet *IBDSNewLayoutObject = nullptr;
    db::DataSet *IBDSMaiorValor = nullptr;
    // Transactions
    db::Transacao *IBTrControle = nullptr;
    db::Transacao *IBTrListagem = nullptr;
    db::Transacao *IBTrEmpresa = nullptr;
    db::Transacao *IBTrSenha = nullptr;
    db::Transacao *IBTrAcesso = nullptr;
    db::Transacao *IBTrPRNLPT = nullptr;
    db::Transacao *IBTrMovBck = nullptr;
    db::Transacao *IBTrNewLayout = nullptr;
    db::Transacao *IBTrNewLayoutObject = nullptr;
    db::Transacao *IBTrMaiorValor = nullptr;

    // Ends every transaction of every data module (rolling it back and closing its
    // datasets), except those of the settings, company, rights and users, which stay open
    // for the whole session; run after each form opened from a menu, so that the next form
    // reads fresh data.
    void FechaTransacoes();

    // Opens IBDbMaster on the database (a local file or "host:path") as SYSDBA.
    void Conecta(const QString &Caminho, const QString &Senha);
    void Conecta(const QString &Caminho, const QString &Usuario, const QString &Senha);
    // The database password kept in DatabaseName.INI, section "DatabaseName", key
    // "Password"; "plumtrees" when the key is absent.
    static QString SenhaBanco(const QString &CaminhoIni);
    // The database login's user name: "User" of [DatabaseName], SYSDBA when absent (a
    // server installation may use an account of its own).
    static QString UsuarioBanco(const QString &CaminhoIni);

    // For the issued fiscal documents: the client code of document CodDF (FModuleSif's
    // document dataset left on it; "" when there is none), the client's e-mail and its
    // update (FModulePA's client dataset left on the client; the e-mail written only when it
    // differs).
    QString CodClienteDF(const QString &CodDF);
    QString EmailCliente(const QString &CodCliente);
    void GravaEmailCliente(const QString &CodCliente, const QString &Email);

    // Event handlers bound to the datasets.
    void IBDSControleBeforeOpen(db::DataSet &DataSet);
    void IBDSControleAfterClose(db::DataSet &DataSet);
    void IBDSControleAfterPost(db::DataSet &DataSet);
    void IBDSNewLayoutAfterInsert(db::DataSet &DataSet);
    void IBDSNewLayoutAfterEdit(db::DataSet &DataSet);
    void IBDSNewLayoutBeforeDelete(db::DataSet &DataSet);

private:
    std::unique_ptr<db::Conexao> m_conexao;
};

extern TFModule *FModule;

} // namespace vx
