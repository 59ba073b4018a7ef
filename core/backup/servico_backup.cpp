#include "core/backup/servico_backup.h"

#include "core/db/conexao.h"
#include "core/db/fb_interno.h"
#include "core/falha_arquivo.h"
#include "core/gravacao_arquivo.h"
#include "core/temporarios.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace Firebird;

namespace vx::backup {

using namespace vx::db::interno;

namespace {

// Output of one poll: a line is at most a few hundred bytes, the rest is headroom.
constexpr unsigned TamanhoResposta = 16384;

unsigned short le16(const unsigned char *p)
{
    return static_cast<unsigned short>(p[0] | (p[1] << 8));
}

} // namespace

ServicoBanco::ServicoBanco() = default;

ServicoBanco::~ServicoBanco()
{
    Detach();
}

void ServicoBanco::localizacao(const QString &banco, QString &servico, QString &nomeNoServidor)
{
    const QString b = banco.trimmed();
    if (db::Conexao::caminhoLocal(b)) {
        servico = QStringLiteral("service_mgr");
        nomeNoServidor = b;
        return;
    }
    // "host:path", "host/port:path" or "inet://host[:port]/path".
    const int protocolo = b.indexOf(QLatin1String("://"));
    if (protocolo >= 0) {
        const int barra = b.indexOf(QLatin1Char('/'), protocolo + 3);
        if (barra < 0) {
            servico = b + QLatin1String("/service_mgr");
            nomeNoServidor.clear();
        } else {
            servico = b.left(barra + 1) + QLatin1String("service_mgr");
            nomeNoServidor = b.mid(barra + 1);
        }
        return;
    }
    const int doisPontos = b.indexOf(QLatin1Char(':'));
    servico = b.left(doisPontos) + QLatin1String(":service_mgr");
    nomeNoServidor = b.mid(doisPontos + 1);
}

void ServicoBanco::Attach()
{
    if (Active())
        return;
    QString servico;
    localizacao(DatabaseName, servico, m_nomeNoServidor);
    const bool local = db::Conexao::caminhoLocal(DatabaseName);
    if (local)
        db::PreparaPastaTravas();

    ThrowStatusWrapper &st = StatusDaThread();
    IXpbBuilder *spb = nullptr;
    IProvider *prov = nullptr;
    try {
        spb = Util()->getXpbBuilder(&st, IXpbBuilder::SPB_ATTACH, nullptr, 0);
        spb->insertString(&st, isc_spb_user_name, usuario.toUtf8().constData());
        spb->insertString(&st, isc_spb_password, senha.toUtf8().constData());
        spb->insertTag(&st, isc_spb_utf8_filename);
        // A local file is served by the engine inside this program, as the main connection
        // opens it, never by a server that may run on this machine.
        if (local)
            spb->insertString(&st, isc_spb_config, "Providers=Engine12");
        prov = Mestre()->getDispatcher();
        const QByteArray nome = servico.toUtf8();
        m_servico = prov->attachServiceManager(&st, nome.constData(), spb->getBufferLength(&st), spb->getBuffer(&st));
    } catch (const FbException &e) {
        SoltaInterface(prov);
        if (spb)
            spb->dispose();
        Lanca(e);
    }
    SoltaInterface(prov);
    spb->dispose();
}

void ServicoBanco::Detach() noexcept
{
    abandonaRecebido();
    saidaAbandonada();
    if (!m_servico)
        return;
    try {
        m_servico->detach(&StatusDaThread());
        m_servico = nullptr;
    } catch (...) {
        SoltaInterface(m_servico);
    }
    m_fim = true;
    m_pendente.clear();
}

void ServicoBanco::ServiceStart()
{
    if (!Active())
        throw db::ErroBanco(QStringLiteral("O serviço do banco de dados não está conectado."));
    ThrowStatusWrapper &st = StatusDaThread();
    IXpbBuilder *pedido = nullptr;
    try {
        pedido = Util()->getXpbBuilder(&st, IXpbBuilder::SPB_START, nullptr, 0);
        m_arquivoRecebido.clear();
        montaPedido(pedido, m_nomeNoServidor);
        if (Verbose && m_arquivoRecebido.isEmpty())
            pedido->insertTag(&st, isc_spb_verbose);
        m_pendente.clear();
        abandonaRecebido();
        m_recebidos = 0;
        m_avisado = 0;
        if (!m_arquivoRecebido.isEmpty()) {
            // Through the file writer, owner-only from its creation (the backup holds every row
            // of the database), held while it is written (the next backup removes it only when
            // this one was killed).
            OpcoesGravacao opcoes;
            opcoes.soDono = true;
            m_recebido = std::make_unique<GravadorArquivo>(m_arquivoRecebido, opcoes);
            if (!m_recebido->abre()) {
                const QString erro = m_recebido->erro();
                m_recebido.reset();
                throw db::ErroBanco(erro);
            }
        }
        m_fim = false;
        m_servico->start(&st, pedido->getBufferLength(&st), pedido->getBuffer(&st));
    } catch (const FbException &e) {
        m_fim = true;
        abandonaRecebido();
        if (pedido)
            pedido->dispose();
        Lanca(e);
    } catch (...) {
        m_fim = true;
        if (pedido)
            pedido->dispose();
        throw;
    }
    pedido->dispose();
}

void ServicoBanco::abandonaRecebido() noexcept
{
    if (!m_recebido)
        return;
    m_recebido.reset();   // the temporary goes with the writer
}

// One poll of a service whose output is a file: what arrived is appended to it; at the end
// of the output the file is completed and put under its name.
bool ServicoBanco::recebeBloco(QString &linha)
{
    const int espera = std::max(1, esperaMaxima);
    const unsigned char envio[] = {isc_info_svc_timeout, 4, 0,
                                   static_cast<unsigned char>(espera & 0xFF),
                                   static_cast<unsigned char>((espera >> 8) & 0xFF), 0, 0};
    const unsigned char pedido[] = {isc_info_svc_to_eof};
    std::vector<unsigned char> resposta(32768);
    try {
        m_servico->query(&StatusDaThread(), sizeof envio, envio, sizeof pedido, pedido, unsigned(resposta.size()),
                         resposta.data());
    } catch (const FbException &e) {
        m_fim = true;
        abandonaRecebido();
        Lanca(e);
    }

    bool maisDepois = false;
    qint64 chegou = 0;
    const unsigned char *p = resposta.data();
    const unsigned char *const fim = p + resposta.size();
    while (p < fim && *p != isc_info_end) {
        const unsigned char item = *p++;
        if (item == isc_info_svc_to_eof) {
            if (p + 2 > fim)
                break;
            const unsigned short n = le16(p);
            p += 2;
            if (p + n > fim)
                break;
            if (n > 0 && !m_recebido->escreve(reinterpret_cast<const char *>(p), n)) {
                const QString erro = m_recebido->erro();
                m_fim = true;
                abandonaRecebido();
                throw db::ErroBanco(erro);
            }
            chegou += n;
            p += n;
        } else if (item == isc_info_svc_timeout || item == isc_info_data_not_ready || item == isc_info_truncated) {
            maisDepois = true;
        } else {
            break;
        }
    }
    m_recebidos += chegou;
    if (chegou > 0 || maisDepois) {
        // A line now and then, for the window.
        if (m_recebidos - m_avisado < 1024 * 1024)
            return false;
        m_avisado = m_recebidos;
        linha = QStringLiteral("Recebidos %1 Kb").arg(m_recebidos / 1024);
        return true;
    }

    // The output is over: the file is whole.
    m_fim = true;
    if (m_recebidos == 0) {
        abandonaRecebido();
        throw db::ErroBanco(QStringLiteral("O servidor não enviou o backup de %1.").arg(DatabaseName));
    }
    // Written, synced and put under its name, or nothing of it.
    const bool gravou = m_recebido->conclui();
    const QString erro = m_recebido->erro();
    m_recebido.reset();
    if (!gravou)
        throw db::ErroBanco(erro);
    linha = QStringLiteral("Backup recebido : %1 Kb").arg((m_recebidos + 1023) / 1024);
    return true;
}

bool ServicoBanco::GetNextLine(QString &linha)
{
    if (m_fim || !Active())
        return false;
    if (m_recebido)
        return recebeBloco(linha);
    const int espera = std::max(1, esperaMaxima);
    const unsigned char envio[] = {isc_info_svc_timeout, 4, 0,
                                   static_cast<unsigned char>(espera & 0xFF),
                                   static_cast<unsigned char>((espera >> 8) & 0xFF), 0, 0};
    const unsigned char pedido[] = {isc_info_svc_line};
    unsigned char resposta[TamanhoResposta];
    try {
        m_servico->query(&StatusDaThread(), sizeof envio, envio, sizeof pedido, pedido, sizeof resposta, resposta);
    } catch (const FbException &e) {
        m_fim = true;
        saidaAbandonada();
        Lanca(e);
    }

    // The answer: the line item (possibly a part of a line when the wait ran out), then a
    // timeout or not-ready mark when the output goes on, and the end mark.
    bool parcial = false;
    bool recebido = false;
    QByteArray dados;
    const unsigned char *p = resposta;
    const unsigned char *const fim = resposta + sizeof resposta;
    while (p < fim && *p != isc_info_end) {
        const unsigned char item = *p++;
        if (item == isc_info_svc_line) {
            if (p + 2 > fim)
                break;
            const unsigned short n = le16(p);
            p += 2;
            if (p + n > fim)
                break;
            dados = QByteArray(reinterpret_cast<const char *>(p), n);
            recebido = true;
            p += n;
        } else if (item == isc_info_svc_timeout || item == isc_info_data_not_ready) {
            parcial = true;
        } else if (item == isc_info_truncated) {
            parcial = true;
        } else {
            break;   // nothing else was asked for
        }
    }
    m_pendente += dados;
    if (parcial)
        return false;
    if (!recebido || dados.isEmpty()) {
        // An empty line that is not a timeout: the output is over.
        m_fim = true;
        saidaCompleta();
        if (m_pendente.isEmpty())
            return false;
    }
    linha = QString::fromUtf8(m_pendente);
    while (!linha.isEmpty() && linha.back().isSpace())
        linha.chop(1);
    m_pendente.clear();
    return true;
}

void ServicoBackup::montaPedido(IXpbBuilder *pedido, const QString &nomeNoServidor)
{
    ThrowStatusWrapper &st = StatusDaThread();
    pedido->insertTag(&st, isc_action_svc_backup);
    pedido->insertString(&st, isc_spb_dbname, nomeNoServidor.toUtf8().constData());
    if (!ArquivoLocal.isEmpty()) {
        // "stdout": the engine hands the backup to this program through the connection.
        m_arquivoRecebido = ArquivoLocal;
        pedido->insertString(&st, isc_spb_bkp_file, "stdout");
    } else {
        for (const QString &arquivo : BackupFile)
            pedido->insertString(&st, isc_spb_bkp_file, arquivo.toUtf8().constData());
    }
    unsigned opcoes = 0;
    if (IgnoraLimbo)
        opcoes |= isc_spb_bkp_ignore_limbo;
    if (NaoTransportavel)
        opcoes |= isc_spb_bkp_non_transportable;
    if (opcoes)
        pedido->insertInt(&st, isc_spb_options, int(opcoes));
    // The engine refuses a factor of 0: 0 means its default, so the factor goes only when set.
    if (BlockingFactor > 0)
        pedido->insertInt(&st, isc_spb_bkp_factor, BlockingFactor);
}

ServicoRestauracao::~ServicoRestauracao()
{
    Detach();   // here, while saidaAbandonada is still this class's
}

void ServicoRestauracao::montaPedido(IXpbBuilder *pedido, const QString &nomeNoServidor)
{
    ThrowStatusWrapper &st = StatusDaThread();
    pedido->insertTag(&st, isc_action_svc_restore);
    for (const QString &arquivo : BackupFile)
        pedido->insertString(&st, isc_spb_bkp_file, arquivo.toUtf8().constData());
    QString nome = nomeNoServidor;
    m_destino.clear();
    m_temporario.clear();
    if (db::Conexao::caminhoLocal(DatabaseName)) {
        const QFileInfo fi(nomeNoServidor);
        if (fi.exists())
            throw db::ErroBanco(QStringLiteral("Não foi possível restaurar o banco de dados \"%1\": já existe um arquivo "
                                               "com esse nome.")
                                    .arg(nomeNoServidor));
        // What a killed restore to this name left: no process has it open.
        const QString prefixo = QLatin1Char('~') + fi.fileName() + QLatin1Char('.');
        RemoveTemporariosAbandonados(fi.absolutePath(), {prefixo + QStringLiteral("*.restaurando")});
        m_destino = fi.absoluteFilePath();
        m_temporario = fi.absoluteDir().filePath(prefixo + QUuid::createUuid().toString(QUuid::Id128).left(12)
                                                 + QStringLiteral(".restaurando"));
        nome = m_temporario;
    }
    pedido->insertString(&st, isc_spb_dbname, nome.toUtf8().constData());
    pedido->insertInt(&st, isc_spb_options, isc_spb_res_create);
    if (PageSize > 0)
        pedido->insertInt(&st, isc_spb_res_page_size, PageSize);
}

void ServicoRestauracao::saidaCompleta()
{
    if (m_temporario.isEmpty())
        return;
    const QString de = m_temporario;
    m_temporario.clear();
    // The whole database takes its name; an existing file of that name is never replaced.
    const QByteArray para = QFile::encodeName(m_destino);
    bool ok = ::link(QFile::encodeName(de).constData(), para.constData()) == 0;
    if (!ok && errno != EEXIST && !QFileInfo::exists(m_destino))
        ok = std::rename(QFile::encodeName(de).constData(), para.constData()) == 0;   // no hard links there
    if (!ok) {
        const int e = errno;
        QFile::remove(de);
        throw db::ErroBanco(QStringLiteral("Não foi possível dar ao banco restaurado o nome \"%1\": %2.")
                                .arg(m_destino, MotivoFalhaGravacao(m_destino, e)));
    }
    QFile::remove(de);
}

void ServicoRestauracao::saidaAbandonada() noexcept
{
    if (m_temporario.isEmpty())
        return;
    QFile::remove(m_temporario);
    m_temporario.clear();
}

} // namespace vx::backup
