#include "core/schema/banco_novo.h"

#include "core/db/conexao.h"
#include "core/schema/catalogo.h"
#include "core/schema/semente.h"

#include <QFile>
#include <QFileInfo>

namespace vx::schema {

void criaBancoNovo(const QString &caminho, const QString &senha,
                   const std::function<void(vx::db::Conexao &)> &complemento)
{
    const QString usuario = QStringLiteral("SYSDBA");
    const bool local = vx::db::Conexao::caminhoLocal(caminho);
    if (local && QFileInfo::exists(caminho))
        throw vx::db::ErroBanco(QStringLiteral("O arquivo %1 já existe; um banco novo não é criado sobre ele.").arg(caminho));

    vx::db::Conexao::criaBanco(caminho, usuario, senha);
    // From here on the file is ours: whatever fails, it goes, so that no half-made database
    // is ever taken for a good one.
    try {
        vx::db::Conexao con;
        con.conecta(caminho, usuario, senha);
        for (const QString &comando : ddl())
            con.executa(comando);
        semeia(con);
        if (complemento)
            complemento(con);
        con.desconecta();
    } catch (...) {
        if (local)
            QFile::remove(caminho);
        throw;
    }
}

} // namespace vx::schema
