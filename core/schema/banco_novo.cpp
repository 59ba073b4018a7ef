#include "core/schema/banco_novo.h"

#include "core/db/conexao.h"
#include "core/schema/catalogo.h"
#include "core/schema/semente.h"

#include <QFile>
#include <QFileInfo>

namespace vx::schema {

QString nomeProvisorio(const QString &caminho)
{
    return caminho + QStringLiteral(".criando");
}

void criaBancoNovo(const QString &caminho, const QString &senha,
                   const std::function<void(vx::db::Conexao &)> &complemento,
                   const std::function<void(int, int)> &progresso)
{
    const QString usuario = QStringLiteral("SYSDBA");
    const bool local = vx::db::Conexao::caminhoLocal(caminho);
    if (local && QFileInfo::exists(caminho))
        throw vx::db::ErroBanco(QStringLiteral("O arquivo %1 já existe; um banco novo não é criado sobre ele.").arg(caminho));

    // A local database is made under a name of its own and takes its name only when whole;
    // what a killed run left under that name goes first.  Made without synchronous writes
    // (each of the hundreds of statements would wait for the disk), it gets them for good
    // before it is given its name.
    const QString destino = local ? nomeProvisorio(caminho) : caminho;
    if (local && QFileInfo::exists(destino) && !QFile::remove(destino))
        throw vx::db::ErroBanco(
            QStringLiteral("Não foi possível remover %1, deixado por uma criação interrompida.").arg(destino));
    vx::db::Conexao::criaBanco(destino, usuario, senha, false);
    // From here on the file is ours: whatever fails, it goes, so that no half-made database
    // is ever taken for a good one.
    try {
        {
            vx::db::Conexao con;
            con.conecta(destino, usuario, senha);
            const QStringList comandos = ddl();
            const int total = comandos.size() + 1;
            for (int i = 0; i < comandos.size(); ++i) {
                con.executa(comandos.at(i));
                if (progresso)
                    progresso(i + 1, total);
            }
            semeia(con);
            if (complemento)
                complemento(con);
            con.desconecta();
            if (progresso)
                progresso(total, total);
        }
        vx::db::Conexao::ligaEscritaForcada(destino, usuario, senha);
        if (local && !QFile::rename(destino, caminho))
            throw vx::db::ErroBanco(QStringLiteral("Não foi possível dar ao banco novo o nome %1.").arg(caminho));
    } catch (...) {
        if (local)
            QFile::remove(destino);
        throw;
    }
}

} // namespace vx::schema
