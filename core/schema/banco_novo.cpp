#include "core/schema/banco_novo.h"

#include "core/db/conexao.h"
#include "core/db/transacao.h"
#include "core/schema/catalogo.h"
#include "core/schema/semente.h"

#include <QFile>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace vx::schema {

namespace {

// The kind of object a DDL statement makes ("TABLE", "INDEX" for "CREATE DESCENDING INDEX"),
// else its first two words.
QString tipoComando(const QString &sql)
{
    static const QStringList tipos = {QStringLiteral("SEQUENCE"), QStringLiteral("GENERATOR"), QStringLiteral("DOMAIN"),
                                      QStringLiteral("TABLE"),    QStringLiteral("TRIGGER"),   QStringLiteral("INDEX"),
                                      QStringLiteral("VIEW"),     QStringLiteral("PROCEDURE"), QStringLiteral("EXCEPTION")};
    const QStringList palavras = sql.simplified().toUpper().split(QLatin1Char(' '));
    for (int i = 0; i < std::min<qsizetype>(4, palavras.size()); ++i)
        if (tipos.contains(palavras.at(i)))
            return palavras.at(i);
    return palavras.mid(0, 2).join(QLatin1Char(' '));
}

// The name a new local database has while it is being made.
QString nomeProvisorio(const QString &caminho)
{
    return caminho + QStringLiteral(".criando");
}

} // namespace

void CriaBancoNovo(const QString &caminho, const QString &senha,
                   const std::function<void(vx::db::Conexao &)> &complemento,
                   const std::function<void(int, int)> &progresso)
{
    const QString usuario = QStringLiteral("SYSDBA");
    const bool local = vx::db::Conexao::caminhoLocal(caminho);
    if (local && QFileInfo(caminho).isDir())
        throw vx::db::ErroBanco(QStringLiteral("%1 é uma pasta; informe o nome do arquivo do banco novo dentro dela "
                                               "(por exemplo %2).")
                                    .arg(caminho, QDir(caminho).filePath(QStringLiteral("VORELIX.FDB"))));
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
            // The statements of one kind (the generators, the tables, the triggers, the
            // indexes) in one transaction each: a commit of metadata costs far more than a
            // statement, and each kind uses only objects of the kinds before it, committed
            // by then.  The indexes come after the seed rows, built once from them (as a
            // restore builds them) instead of kept row by row.
            const QStringList comandos = Ddl();
            QStringList indices, outros;
            for (const QString &c : comandos)
                (tipoComando(c) == QLatin1String("INDEX") ? indices : outros) << c;
            const int total = comandos.size() + 1;
            int feitos = 0;
            auto executaPorTipo = [&](const QStringList &lista) {
                vx::db::Transacao tr(&con, QStringLiteral("banco novo"));
                QString tipoAtual;
                for (const QString &c : lista) {
                    const QString tipo = tipoComando(c);
                    if (tr.ativa() && tipo != tipoAtual)
                        tr.commit();
                    if (!tr.ativa())
                        tr.inicia();
                    tipoAtual = tipo;
                    con.executa(tr, c);
                    if (progresso)
                        progresso(++feitos, total);
                }
                if (tr.ativa())
                    tr.commit();
            };
            executaPorTipo(outros);
            Semeia(con);
            if (progresso)
                progresso(++feitos, total);
            executaPorTipo(indices);
            if (complemento)
                complemento(con);
            con.desconecta();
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
