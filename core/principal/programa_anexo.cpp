#include "core/principal/programa_anexo.h"

#include "core/arquivoini.h"
#include "core/db/conexao.h"
#include "core/modulos/tfmodule.h"

#include <firebird/Interface.h>

#include <QDir>
#include <QFileInfo>

#include <mutex>
#include <string>
#include <thread>

namespace vx {

namespace {

// What the worker thread gets (plain bytes, copied before it starts) and what it leaves.
struct AnexoAntecipado
{
    std::thread trabalho;
    std::string caminho, usuario, senha;
    Firebird::IAttachment *anexo = nullptr;   // written by the worker, read after the join

    ~AnexoAntecipado()
    {
        // Only at the end of the process, when the program entry did not release it: the
        // thread must not outlive its object.  The attachment goes with the process.
        if (trabalho.joinable())
            trabalho.join();
    }
};

AnexoAntecipado &estado()
{
    static AnexoAntecipado a;
    return a;
}

// The worker: an attachment with the parameters the connection uses for a local file (the
// embedded engine, UTF8).  Nothing here may throw out of the thread.
void anexa(AnexoAntecipado *a)
{
    using namespace Firebird;
    IMaster *mestre = fb_get_master_interface();
    ThrowStatusWrapper st(mestre->getStatus());
    IXpbBuilder *dpb = nullptr;
    IProvider *prov = nullptr;
    try {
        dpb = mestre->getUtilInterface()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0);
        dpb->insertString(&st, isc_dpb_user_name, a->usuario.c_str());
        dpb->insertString(&st, isc_dpb_password, a->senha.c_str());
        dpb->insertString(&st, isc_dpb_lc_ctype, "UTF8");
        dpb->insertInt(&st, isc_dpb_sql_dialect, 3);
        dpb->insertTag(&st, isc_dpb_utf8_filename);
        dpb->insertString(&st, isc_dpb_config, "Providers=Engine12");
        prov = mestre->getDispatcher();
        a->anexo = prov->attachDatabase(&st, a->caminho.c_str(), dpb->getBufferLength(&st), dpb->getBuffer(&st));
    } catch (...) {
        // The program's own attach will meet the same failure and report it.
        a->anexo = nullptr;
    }
    if (prov)
        prov->release();
    if (dpb)
        dpb->dispose();
    st.dispose();
}

} // namespace

void iniciaAnexoAntecipado(const QString &pastaPrograma)
{
    AnexoAntecipado &a = estado();
    if (a.trabalho.joinable() || a.anexo)
        return;
    const QString caminhoIni = QDir(pastaPrograma).filePath(QStringLiteral("DatabaseName.INI"));
    if (!QFileInfo::exists(caminhoIni))
        return;
    const QString caminho = ArquivoIni(caminhoIni).leTexto(QStringLiteral("DatabaseName"), QStringLiteral("Path"));
    if (caminho.trimmed().isEmpty() || !db::Conexao::caminhoLocal(caminho))
        return;
    // The engine reads its lock folder once, when it first loads: chosen here, on this
    // thread, before the worker loads it.
    db::preparaPastaTravas();
    a.caminho = caminho.toUtf8().toStdString();
    a.usuario = "SYSDBA";
    a.senha = TFModule::SenhaBanco(caminhoIni).toUtf8().toStdString();
    a.trabalho = std::thread(anexa, &a);
}

void aguardaAnexoAntecipado()
{
    AnexoAntecipado &a = estado();
    if (a.trabalho.joinable())
        a.trabalho.join();
}

void liberaAnexoAntecipado()
{
    aguardaAnexoAntecipado();
    AnexoAntecipado &a = estado();
    if (!a.anexo)
        return;
    Firebird::ThrowStatusWrapper st(Firebird::fb_get_master_interface()->getStatus());
    try {
        a.anexo->detach(&st);   // releases the interface on success
    } catch (...) {
        a.anexo->release();
    }
    a.anexo = nullptr;
    st.dispose();
}

bool anexoAntecipadoAberto()
{
    aguardaAnexoAntecipado();
    return estado().anexo != nullptr;
}

} // namespace vx
