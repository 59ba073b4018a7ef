// vorelix-config: shows and changes the company's settings of a database (the settings row
// CONTROLE, the CFOPs in use with their rates, the payment forms), in the documented form of
// the settings file (core/schema/configuracao_empresa.h).
//
//   vorelix-config BANCO                    the settings of the database, as a settings file
//   vorelix-config BANCO COLUNA=valor ...   changes CONTROLE columns
//   vorelix-config BANCO --aplica ARQUIVO   writes the settings of a file
//   vorelix-config --modelo [ARQUIVO]       the settings file of a new company
//   options: --usuario USUARIO (SYSDBA), --senha SENHA (masterkey)
//
// Every change is one transaction.  With the program open on a local database the tool
// hands its request to the program (core/configuracao/canal_configuracao.h), which reads the
// new settings at its next login, as it does with any change of the settings row.

#include "core/configuracao/canal_configuracao.h"
#include "core/db/conexao.h"
#include "core/db/erro_banco.h"
#include "core/gravacao_arquivo.h"
#include "core/schema/configuracao_empresa.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTextStream>

#include <exception>

namespace {

const char *const Uso =
    "uso: vorelix-config BANCO                      mostra as configurações do banco\n"
    "     vorelix-config BANCO COLUNA=valor ...     altera configurações da tabela CONTROLE\n"
    "     vorelix-config BANCO --aplica ARQUIVO     grava as configurações de um arquivo\n"
    "     vorelix-config --modelo [ARQUIVO]         escreve o arquivo de configurações de uma empresa nova\n"
    "opções: --usuario USUARIO (padrão SYSDBA), --senha SENHA (padrão masterkey)\n";

struct Pedido {
    QString banco, usuario = QStringLiteral("SYSDBA"), senha = QStringLiteral("masterkey");
    QString aplica;
    QStringList ajustes;
    bool modelo = false;
    QString arquivoModelo;
};

bool leArgumentos(const QStringList &args, Pedido &p)
{
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        auto valor = [&](const char *nome, QString &destino) {
            const QString n = QString::fromLatin1(nome);
            if (a == n && i + 1 < args.size()) {
                destino = args[++i];
                return true;
            }
            if (a.startsWith(n + QLatin1Char('='))) {
                destino = a.mid(n.size() + 1);
                return true;
            }
            return false;
        };
        if (valor("--usuario", p.usuario) || valor("--senha", p.senha) || valor("--aplica", p.aplica))
            continue;
        if (a == QLatin1String("--modelo")) {
            p.modelo = true;
            continue;
        }
        if (a.startsWith(QLatin1String("--")))
            return false;
        if (p.modelo && p.arquivoModelo.isEmpty())
            p.arquivoModelo = a;
        else if (!p.modelo && p.banco.isEmpty())
            p.banco = a;
        else if (!p.modelo && a.contains(QLatin1Char('=')))
            p.ajustes << a;
        else
            return false;
    }
    if (p.modelo)
        return p.banco.isEmpty() && p.ajustes.isEmpty() && p.aplica.isEmpty();
    return !p.banco.isEmpty() && (p.aplica.isEmpty() || p.ajustes.isEmpty());
}

// The settings file of a new company, written whole or not at all.
int escreveModelo(const QString &arquivo, QTextStream &out, QTextStream &err)
{
    const QByteArray texto = vx::schema::TextoEmpresaNova().toUtf8();
    if (arquivo.isEmpty()) {
        out << QString::fromUtf8(texto);
        return 0;
    }
    const vx::ResultadoRegra r = vx::GravaArquivo(arquivo, texto);
    if (!r) {
        err << r.mensagem << "\n";
        return 1;
    }
    return 0;
}

void mostraAlteracoes(const QStringList &feito, QTextStream &out)
{
    if (feito.isEmpty()) {
        out << "Nenhuma configuração mudou: o banco já tinha os valores dados.\n";
        return;
    }
    for (const QString &l : feito)
        out << l << "\n";
    out << "Gravado (" << feito.size() << " alteração(ões)); o programa aberto lê as configurações no próximo login.\n";
}

} // namespace

namespace {
int executa(int argc, char **argv);
}

int main(int argc, char **argv)
{
    const int resultado = executa(argc, argv);
    vx::db::EncerraProcesso(resultado);
}

namespace {
int executa(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    Pedido p;
    if (!leArgumentos(app.arguments().mid(1), p)) {
        err << Uso;
        return 2;
    }
    try {
        if (p.modelo)
            return escreveModelo(p.arquivoModelo, out, err);

        // Read and checked here first, so that a mistake is told the same way whoever writes.
        QString texto, origem;
        vx::schema::ConfiguracaoEmpresa cfg;
        const bool altera = !p.aplica.isEmpty() || !p.ajustes.isEmpty();
        if (!p.aplica.isEmpty()) {
            cfg = vx::schema::LeArquivoConfiguracao(p.aplica);
            QFile f(p.aplica);
            f.open(QIODevice::ReadOnly);
            texto = QString::fromUtf8(f.readAll());
            origem = p.aplica;
        } else if (!p.ajustes.isEmpty()) {
            cfg = vx::schema::LeAjustes(p.ajustes);
            texto = QStringLiteral("[CONTROLE]\n") + p.ajustes.join(QLatin1Char('\n')) + QLatin1Char('\n');
        }
        if (vx::db::Conexao::caminhoLocal(p.banco) && !QFileInfo::exists(p.banco)) {
            err << "O banco " << p.banco << " não existe.\n";
            return 1;
        }

        // The program holding the database answers for it.
        const auto resposta = altera ? vx::configuracao::PedeAplicar(p.banco, texto, origem)
                                     : vx::configuracao::PedeMostrar(p.banco);
        if (resposta) {
            if (!resposta->ok) {
                err << resposta->erro << "\n";
                return 1;
            }
            if (altera)
                mostraAlteracoes(resposta->alteracoes, out);
            else
                out << resposta->texto;
            return 0;
        }

        vx::db::Conexao con;
        try {
            con.conecta(p.banco, p.usuario, p.senha);
        } catch (const vx::db::ErroBanco &e) {
            err << vx::db::MensagemFalhaAbertura(p.banco, e).replace(QLatin1Char('\r'), QLatin1Char('\n')) << "\n";
            return 1;
        }
        if (altera)
            mostraAlteracoes(vx::schema::AplicaConfiguracao(con, cfg), out);
        else
            out << vx::schema::TextoConfiguracao(con);
        con.desconecta();
    } catch (const vx::schema::ErroConfiguracao &e) {
        err << e.mensagem() << "\n";
        return 1;
    } catch (const vx::db::ErroBanco &e) {
        err << e.mensagem() << "\n";
        return 1;
    } catch (const std::exception &e) {
        err << QString::fromUtf8(e.what()) << "\n";
        return 1;
    }
    return 0;
}

} // namespace
