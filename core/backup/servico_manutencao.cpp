#include "core/backup/servico_manutencao.h"

#include "core/db/fb_interno.h"

#include <QRegularExpression>

using namespace Firebird;

namespace vx::backup {

using namespace vx::db::interno;

QStringList ExecutaServico(ServicoBanco &servico)
{
    QStringList linhas;
    servico.Attach();
    servico.ServiceStart();
    while (!servico.Eof()) {
        QString linha;
        if (servico.GetNextLine(linha) && !linha.trimmed().isEmpty())
            linhas << linha;
    }
    servico.Detach();
    return linhas;
}

void ServicoCopiaFisica::montaPedido(IXpbBuilder *pedido, const QString &nomeNoServidor)
{
    ThrowStatusWrapper &st = StatusDaThread();
    pedido->insertTag(&st, isc_action_svc_nbak);
    pedido->insertString(&st, isc_spb_dbname, nomeNoServidor.toUtf8().constData());
    pedido->insertString(&st, isc_spb_nbk_file, Arquivo.toUtf8().constData());
    pedido->insertInt(&st, isc_spb_nbk_level, 0);
}

void ServicoRestauracaoFisica::montaPedido(IXpbBuilder *pedido, const QString &nomeNoServidor)
{
    ThrowStatusWrapper &st = StatusDaThread();
    pedido->insertTag(&st, isc_action_svc_nrest);
    pedido->insertString(&st, isc_spb_dbname, nomeNoServidor.toUtf8().constData());
    pedido->insertString(&st, isc_spb_nbk_file, Arquivo.toUtf8().constData());
}

QStringList ErrosDeValidacao(ServicoValidacao &validacao)
{
    static const QString resumo = QStringLiteral("Summary of validation errors");
    QStringList linhas;
    try {
        linhas = ExecutaServico(validacao);
    } catch (const db::ErroBanco &e) {
        // What it found comes as the service's failure.
        if (!e.textoMotor().contains(resumo))
            throw;
        linhas = e.textoMotor().split(QLatin1Char('\n'));
    }
    static const QRegularExpression contagem(QStringLiteral("^-?\\s*Number of .* (errors|warnings)\\s*:\\s*(\\d+)$"));
    QStringList erros;
    for (const QString &l : linhas) {
        const QString linha = l.trimmed();
        if (linha.isEmpty() || linha.startsWith(resumo))
            continue;
        const QRegularExpressionMatch m = contagem.match(linha);
        if (!m.hasMatch() || (m.captured(1) == QLatin1String("errors") && m.captured(2).toInt() > 0))
            erros << linha.mid(linha.startsWith(QLatin1Char('-')) ? 1 : 0).trimmed();
    }
    return erros;
}

void ServicoRestauracaoDireta::montaPedido(IXpbBuilder *pedido, const QString &nomeNoServidor)
{
    ThrowStatusWrapper &st = StatusDaThread();
    pedido->insertTag(&st, isc_action_svc_restore);
    pedido->insertString(&st, isc_spb_bkp_file, BackupFile.toUtf8().constData());
    pedido->insertString(&st, isc_spb_dbname, nomeNoServidor.toUtf8().constData());
    pedido->insertInt(&st, isc_spb_options, Substitui ? isc_spb_res_replace : isc_spb_res_create);
}

void ServicoValidacao::montaPedido(IXpbBuilder *pedido, const QString &nomeNoServidor)
{
    ThrowStatusWrapper &st = StatusDaThread();
    pedido->insertTag(&st, isc_action_svc_repair);
    pedido->insertString(&st, isc_spb_dbname, nomeNoServidor.toUtf8().constData());
    pedido->insertInt(&st, isc_spb_options, isc_spb_rpr_validate_db | isc_spb_rpr_full);
}

void ServicoReabertura::montaPedido(IXpbBuilder *pedido, const QString &nomeNoServidor)
{
    ThrowStatusWrapper &st = StatusDaThread();
    pedido->insertTag(&st, isc_action_svc_properties);
    pedido->insertString(&st, isc_spb_dbname, nomeNoServidor.toUtf8().constData());
    const unsigned char normal = isc_spb_prp_sm_normal;
    pedido->insertBytes(&st, isc_spb_prp_online_mode, &normal, 1);
}

} // namespace vx::backup
