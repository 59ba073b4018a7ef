#include "core/troca_arquivos.h"

#include "core/dono_vez.h"

#include "core/db/conexao.h"
#include "core/db/erro_banco.h"
#include "core/db/gravacao_conjunta.h"
#include "core/db/transacao.h"
#include "core/falha_arquivo.h"
#include "core/gravacao_arquivo.h"
#include "core/modulos/modulos.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <map>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vx::arquivos {

const char *const MsgPassoOcupado =
    "Outra estação está gravando arquivos fiscais ou numerando documentos neste momento.\r\r"
    "Tente de novo em alguns instantes.";

namespace {

QByteArray nomeTroca(const QString &caminho)
{
    return QFile::encodeName(caminho);
}

bool existeTroca(const QString &caminho)
{
    struct stat s {};
    return ::lstat(nomeTroca(caminho).constData(), &s) == 0;
}

// A free hidden name for the old file of `destino`.
QString nomeAnterior(const QString &destino)
{
    static const char letras[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    const QFileInfo fi(destino);
    for (;;) {
        QString meio(6, QLatin1Char('x'));
        for (QChar &c : meio)
            c = QLatin1Char(letras[QRandomGenerator::global()->bounded(int(sizeof letras - 1))]);
        const QString nome = fi.absoluteDir().filePath(QLatin1Char('~') + fi.fileName() + QLatin1Char('.') + meio
                                                       + QStringLiteral(".anterior"));
        if (!existeTroca(nome))
            return nome;
    }
}

void sincronizaPastaTroca(const QString &pasta)
{
    const int fd = ::open(nomeTroca(pasta).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

db::Conexao *conexaoPadrao(db::Conexao *c)
{
    return c ? c : (FModule ? FModule->IBDbMaster : nullptr);
}


// The content hash of the file at `caminho` (SHA-256, in hex): empty when there is no file
// there; false when it is there but cannot be read.
bool hashArquivo(const QString &caminho, QString *hash)
{
    hash->clear();
    if (!existeTroca(caminho))
        return true;
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    QCryptographicHash h(QCryptographicHash::Sha256);
    if (!h.addData(&f))
        return false;
    *hash = QString::fromLatin1(h.result().toHex());
    return true;
}

// One file of a step as recorded.
struct Entrada {
    QString arquivo, temporario, anterior, identidade, hash;
};

// What the final name of an entry holds now.
enum class NoNome {
    Vazio,      // nothing
    DoPasso,    // what the step wrote
    Outro,      // the old file, or a file another step or program wrote after it
    Ilegivel,   // a file that cannot be read: left for a later try
};

NoNome oQueHaNoNome(const Entrada &e)
{
    if (!existeTroca(e.arquivo))
        return NoNome::Vazio;
    if (e.hash.isEmpty()) {
        // A step recorded before its contents were: the identity of the file it wrote.
        return !e.identidade.isEmpty() && IdentidadeArquivo(e.arquivo) == e.identidade ? NoNome::DoPasso : NoNome::Outro;
    }
    QString h;
    if (!hashArquivo(e.arquivo, &h))
        return NoNome::Ilegivel;
    return h == e.hash ? NoNome::DoPasso : NoNome::Outro;
}

bool removeSeHouver(const QString &caminho)
{
    return caminho.isEmpty() || !existeTroca(caminho) || ::unlink(nomeTroca(caminho).constData()) == 0 || errno == ENOENT;
}

// The old file back at its name (or no file, when there was none), the new one and its
// temporary gone; but only where the name still holds what the step wrote (or nothing): a
// file another step or program put there after it stays, and the old copy goes.  False when
// a file could not be touched (the folder gone, a file unreadable): the record stays for a
// later try.
bool desfazEntrada(const Entrada &e)
{
    const NoNome no = oQueHaNoNome(e);
    if (no == NoNome::Ilegivel)
        return false;
    const bool doPasso = no == NoNome::DoPasso || no == NoNome::Vazio;
    if (!e.anterior.isEmpty() && existeTroca(e.anterior)) {
        // Also when both names are links to the old file (killed between the link and the
        // rename): the rename then does nothing and the hidden name is removed.
        if (doPasso && std::rename(nomeTroca(e.anterior).constData(), nomeTroca(e.arquivo).constData()) != 0)
            return false;
        if (!removeSeHouver(e.anterior))
            return false;
    } else if (e.anterior.isEmpty() && no == NoNome::DoPasso) {
        // No old file, and the new one took the name: the name goes, as it was.
        if (!removeSeHouver(e.arquivo))
            return false;
    }
    return removeSeHouver(e.temporario);
}

// After the step's commit: only the hidden old files (and a temporary, should one be left).
bool concluiEntrada(const Entrada &e)
{
    return removeSeHouver(e.anterior) && removeSeHouver(e.temporario);
}

// Whether this station sees the files of a step: the step's own station always does (its
// folder there or not); another only when something the step left is there (a folder of the
// same name may be a folder of its own disk, where the step's files never were).
bool veOPasso(const QString &estacao, bool concluido, const std::vector<Entrada> &entradas)
{
    for (const Entrada &e : entradas)
        if (!QFileInfo(QFileInfo(e.arquivo).absolutePath()).isDir())
            return false;
    if (estacao == NomeEstacao())
        return true;
    for (const Entrada &e : entradas) {
        if (existeTroca(e.temporario) || (!e.anterior.isEmpty() && existeTroca(e.anterior)))
            return true;
        if (!concluido && oQueHaNoNome(e) == NoNome::DoPasso)
            return true;
    }
    return false;
}

// The unfinished steps of every station in the record, settled.  The caller holds the
// settings row: no step of any station runs meanwhile, so a step without its end was left by
// a station that died (or lost its connection) in it.
int retoma(db::Conexao &c)
{
    const auto linhas = c.linhas(QStringLiteral("select ID, SEQ, ESTACAO, ARQUIVO, TEMPORARIO, ANTERIOR, IDENTIDADE, HASH "
                                                "from TROCAARQ order by ID, SEQ"));
    struct Passo {
        QString estacao;
        bool concluido = false;
        std::vector<Entrada> entradas;
    };
    std::map<qint64, Passo> passos;
    for (const QVariantList &l : linhas) {
        Passo &p = passos[l[0].toLongLong()];
        p.estacao = l[2].toString();
        if (l[1].toInt() == 0)
            p.concluido = true;
        else
            p.entradas.push_back({l[3].toString(), l[4].toString(), l[5].toString(), l[6].toString(), l[7].toString()});
    }
    int resolvidos = 0;
    for (const auto &[id, p] : passos) {
        if (!veOPasso(p.estacao, p.concluido, p.entradas))
            continue;
        bool ok = true;
        // Backwards, so each name gets back exactly what it held.
        for (auto it = p.entradas.rbegin(); it != p.entradas.rend(); ++it)
            ok = (p.concluido ? concluiEntrada(*it) : desfazEntrada(*it)) && ok;
        if (!ok)
            continue;
        for (const Entrada &e : p.entradas)
            sincronizaPastaTroca(QFileInfo(e.arquivo).absolutePath());
        c.executa(QStringLiteral("delete from TROCAARQ where ID = ?"), {id});
        ++resolvidos;
    }
    return resolvidos;
}

} // namespace

ErroGravacao::ErroGravacao(const QString &mensagem) : std::runtime_error(mensagem.toStdString()), mensagem_(mensagem) {}

QString MsgPassoOcupadoEm(const QString &pasta, db::Conexao *conexao)
{
    db::Conexao *c = conexaoPadrao(conexao);
    if (!c || !c->conectado())
        return QString::fromUtf8(MsgPassoOcupado);
    QString aviso;
    try {
        // The steps under way (recorded, without their end): the one in this folder first.
        const auto linhas = c->linhas(QStringLiteral("select t.ESTACAO, t.DESDE, t.PASTA from TROCAARQ t "
                                                     "where t.SEQ = 1 and not exists (select 1 from TROCAARQ f "
                                                     "where f.ID = t.ID and f.SEQ = 0) order by t.ID desc"));
        const QString propria = QDir::cleanPath(QFileInfo(pasta).absoluteFilePath());
        const QVariantList *achada = nullptr;
        for (const QVariantList &l : linhas) {
            if (QDir::cleanPath(l[2].toString()) == propria) {
                achada = &l;
                break;
            }
            if (!achada)
                achada = &l;
        }
        if (achada) {
            const QVariantList &l = *achada;
            aviso = QStringLiteral("A estação \"%1\" está gravando arquivos fiscais na pasta \"%2\" desde %3.\r\r"
                                   "Tente de novo quando ela terminar.")
                        .arg(l[0].toString().trimmed(), QDir::toNativeSeparators(l[2].toString()),
                             l[1].toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")));
        }
    } catch (const db::ErroBanco &) {
    }
    return aviso.isEmpty() ? QString::fromUtf8(MsgPassoOcupado) : aviso;
}

int RetomaTrocasInterrompidas(db::Conexao *conexao)
{
    db::Conexao *c = conexaoPadrao(conexao);
    if (!c || !c->conectado())
        return 0;
    try {
        // Nearly always nothing: no lock is taken for it.
        if (c->valor(QStringLiteral("select count(*) from TROCAARQ")).toInt() == 0)
            return 0;
        db::Transacao trava(c, QStringLiteral("IBTrRetomaTroca"));
        trava.setIsolamento(db::Transacao::Isolamento::LeituraConfirmada);
        trava.setSemEspera(true);
        trava.inicia();
        c->linhas(trava, QStringLiteral("select Empresa from Controle with lock"));
        const int n = retoma(*c);
        trava.rollback();
        return n;
    } catch (const db::ErroBanco &) {
        // Held by a step running now (of this station or another): settled next time.
        return 0;
    }
}

// --- The set --------------------------------------------------------------------------------

struct TrocaArquivos::Arquivo {
    std::unique_ptr<GravadorArquivo> gravador;
    QCryptographicHash conteudo{QCryptographicHash::Sha256};   // of what is written
    QString hash;             // of the new file, once closed
    QString hashAnterior;     // of the old file, when there is one
    QString destino;          // the final name (a link resolved)
    QString anterior;         // the hidden name of the old file, when there is one
    bool reservado = false;   // the old file has its hidden name too
    bool movido = false;      // the old file was moved (no hard links there), not linked
    bool posto = false;       // the new file has the final name
};

TrocaArquivos::TrocaArquivos(const QString &pasta) : pasta_(pasta) {}

TrocaArquivos::~TrocaArquivos()
{
    if (noLugar_ && !deixado_)
        desfaz();
    removeTemporarios();
}

bool TrocaArquivos::novo(const QString &nome)
{
    if (pasta_.trimmed().isEmpty()) {
        erro_ = QStringLiteral("Não foi possível criar o arquivo \"%1\": a pasta de destino não foi informada.").arg(nome);
        return false;
    }
    auto a = std::make_unique<Arquivo>();
    a->gravador = std::make_unique<GravadorArquivo>(QDir(pasta_).filePath(nome));
    if (!a->gravador->abre()) {
        erro_ = a->gravador->erro();
        return false;
    }
    a->destino = a->gravador->destino();
    arquivos_.push_back(std::move(a));
    return true;
}

void TrocaArquivos::escreve(const QByteArray &bytes)
{
    Arquivo &a = *arquivos_.back();
    if (!a.gravador->escreve(bytes))
        throw ErroGravacao(a.gravador->erro());
    a.conteudo.addData(bytes);
}

bool TrocaArquivos::doUltimo(bool feito)
{
    if (!feito)
        erro_ = arquivos_.back()->gravador->erro();
    return feito;
}

bool TrocaArquivos::sincroniza()
{
    return doUltimo(arquivos_.back()->gravador->sincroniza());
}

bool TrocaArquivos::fecha()
{
    return doUltimo(arquivos_.back()->gravador->fecha());
}

bool TrocaArquivos::registra(db::Conexao *conexao)
{
    db::Transacao tr(conexao, QStringLiteral("IBTrRegistraTroca"));
    tr.setIsolamento(db::Transacao::Isolamento::LeituraConfirmada);
    tr.inicia();
    // The transaction's number: unique in the database for good.
    id_ = conexao->linhas(tr, QStringLiteral("select current_transaction from rdb$database")).front()[0].toLongLong();
    std::vector<QVariantList> linhas;
    int seq = 0;
    for (const auto &a : arquivos_) {
        linhas.push_back({id_, ++seq, NomeEstacao(), QFileInfo(a->destino).absolutePath(), a->destino,
                          a->gravador->temporario(), a->anterior, a->gravador->identidade(), a->hash, a->hashAnterior});
    }
    conexao->executaCada(tr,
                         QStringLiteral("insert into TROCAARQ (ID, SEQ, ESTACAO, PASTA, ARQUIVO, TEMPORARIO, ANTERIOR, "
                                        "IDENTIDADE, HASH, HASHANTERIOR, DESDE) "
                                        "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, current_timestamp)"),
                         linhas);
    if (const int e = FalhaInjetada(PassoGravacao::Registro, arquivos_.front()->destino)) {
        tr.rollback();
        id_ = 0;
        erro_ = QStringLiteral("Não foi possível registrar no banco de dados a troca do arquivo \"%1\" (erro nº %2).")
                    .arg(QDir::toNativeSeparators(arquivos_.front()->destino))
                    .arg(e);
        return false;
    }
    tr.commit();
    return true;
}

void TrocaArquivos::removeRegistro()
{
    if (id_ == 0 || !conexao_)
        return;
    try {
        conexao_->executa(QStringLiteral("delete from TROCAARQ where ID = ? and SEQ > 0"), {id_});
    } catch (const db::ErroBanco &) {
        // Left for the next run, which reads the same files as they are now.
    }
    id_ = 0;
}

bool TrocaArquivos::poeNoLugar(db::GravacaoConjunta &passo)
{
    conexao_ = passo.conexao();
    // One set's step at a time, at any station: the settings row, as the document numbering
    // and the month's carry hold it.
    passo.bloqueia({QStringLiteral("select Empresa from Controle"), QStringLiteral("with lock")}, {});
    retoma(*conexao_);

    for (auto &a : arquivos_) {
        a->hash = QString::fromLatin1(a->conteudo.result().toHex());
        const QFileInfo fi(a->destino);
        if (fi.exists() && fi.isFile()) {
            a->anterior = nomeAnterior(a->destino);
            if (!hashArquivo(a->destino, &a->hashAnterior)) {
                erro_ = QStringLiteral("Não foi possível substituir o arquivo \"%1\": %2.")
                            .arg(QDir::toNativeSeparators(a->destino), MotivoFalhaGravacao(a->destino, EACCES));
                return false;
            }
        }
    }
    if (!registra(conexao_))
        return false;

    auto falha = [&](const Arquivo &a, int e) {
        erro_ = QStringLiteral("Não foi possível substituir o arquivo \"%1\": %2.")
                    .arg(QDir::toNativeSeparators(a.destino), MotivoFalhaGravacao(a.destino, e));
        noLugar_ = true;
        desfaz();
        return false;
    };
    for (auto &a : arquivos_) {
        const QByteArray final = nomeTroca(a->destino);
        if (!a->anterior.isEmpty()) {
            int e = FalhaInjetada(PassoGravacao::Reserva, a->destino);
            if (e == 0 && ::link(final.constData(), nomeTroca(a->anterior).constData()) != 0)
                e = errno;
            if (e == EPERM || e == EXDEV || e == ENOTSUP || e == EMLINK || e == ENOSYS) {
                // No hard links here: the old file is moved aside (the record covers the
                // moment the final name is empty).
                e = std::rename(final.constData(), nomeTroca(a->anterior).constData()) == 0 ? 0 : errno;
                a->movido = e == 0;
            }
            if (e != 0)
                return falha(*a, e);
            a->reservado = true;
        }
        int e = FalhaInjetada(PassoGravacao::Renomeacao, a->destino);
        if (e == 0 && std::rename(nomeTroca(a->gravador->temporario()).constData(), final.constData()) != 0)
            e = errno;
        if (e != 0)
            return falha(*a, e);
        a->posto = true;
        a->gravador->marcaPosto();
    }
    if (const int e = FalhaInjetada(PassoGravacao::SincroniaPasta, arquivos_.front()->destino))
        return falha(*arquivos_.front(), e);
    sincronizaPastas();
    noLugar_ = true;
    // The step's end, committed with the change that goes with the files.
    passo.executa(QStringLiteral("insert into TROCAARQ (ID, SEQ, ESTACAO, PASTA, DESDE) values (?, 0, ?, ?, current_timestamp)"),
                  {id_, NomeEstacao(), QFileInfo(arquivos_.front()->destino).absolutePath()});
    return true;
}

bool TrocaArquivos::confirma(db::GravacaoConjunta &passo)
{
    if (const int e = FalhaInjetada(PassoGravacao::Confirmacao, arquivos_.front()->destino)) {
        // The files first, while the settings row is held: no other step meanwhile.
        desfaz();
        passo.desfaz();
        erro_ = QStringLiteral("Não foi possível gravar no banco de dados o que acompanha o arquivo \"%1\" (erro nº %2).")
                    .arg(QDir::toNativeSeparators(arquivos_.front()->destino))
                    .arg(e);
        return false;
    }
    try {
        passo.confirma();
    } catch (...) {
        // Whether the commit happened is for the next run to read from the record.
        deixado_ = true;
        throw;
    }
    noLugar_ = false;
    if (FalhaInjetada(PassoGravacao::Limpeza, arquivos_.front()->destino) != 0)
        return true;   // the hidden files and the record stay for the next run
    for (auto &a : arquivos_) {
        if (!a->anterior.isEmpty() && a->reservado)
            ::unlink(nomeTroca(a->anterior).constData());
        a->anterior.clear();
    }
    if (id_ != 0) {
        try {
            conexao_->executa(QStringLiteral("delete from TROCAARQ where ID = ?"), {id_});
        } catch (const db::ErroBanco &) {
        }
        id_ = 0;
    }
    return true;
}

void TrocaArquivos::desfaz()
{
    // Backwards, so each name gets back exactly what it held; as a step left by a kill is
    // undone, so that a file another program put at a name meanwhile stays.
    for (auto it = arquivos_.rbegin(); it != arquivos_.rend(); ++it) {
        Arquivo &a = **it;
        const Entrada e{a.destino, a.posto ? QString() : a.gravador->temporario(), a.reservado ? a.anterior : QString(),
                        a.gravador->identidade(), a.hash};
        if (a.reservado || a.posto) {
            if (!desfazEntrada(e) && a.reservado)
                desfazEntrada(e);   // once more: a rename the system refused for a moment
        }
        a.reservado = false;
        a.posto = false;
        a.anterior.clear();
    }
    sincronizaPastas();
    removeRegistro();
    noLugar_ = false;
}

void TrocaArquivos::sincronizaPastas() const
{
    QStringList pastas;
    for (const auto &a : arquivos_) {
        const QString p = QFileInfo(a->destino).absolutePath();
        if (!pastas.contains(p)) {
            pastas << p;
            sincronizaPastaTroca(p);
        }
    }
}

void TrocaArquivos::removeTemporarios()
{
    // The writers remove their temporaries unless placed.
    arquivos_.clear();
}

QStringList TrocaArquivos::caminhos() const
{
    QStringList l;
    for (const auto &a : arquivos_)
        l << a->destino;
    return l;
}

} // namespace vx::arquivos
