/*
 * Builds the engine's maintenance requests and runs them to their end. Each montaPedido fills the
 * start request with an action tag and its arguments, while attaching, starting and polling stay
 * in ServicoBanco, driven here by ExecutaServico. ErrosDeValidacao sits on top: it runs the full
 * validation, reduces its text to a list of errors and, when that text is inconclusive, runs a
 * second service on the same database.
 */
#include "core/backup/servico_manutencao.h"

#include "core/db/fb_interno.h"

#include <QRegularExpression>

using namespace Firebird;

namespace vx::backup {

using namespace vx::db::interno;

QStringList ExecutaServico(ServicoBanco &servico)
{
    QStringList linhas;
    // Attach stays outside the try: when it throws there is no started service to let go here, and
    // the error goes straight to the caller.
    servico.Attach();
    try {
        servico.ServiceStart();
        // Only Eof ends the loop. A false from GetNextLine may just mean that the poll timed out
        // before a line was complete.
        while (!servico.Eof()) {
            QString linha;
            if (servico.GetNextLine(linha) && !linha.trimmed().isEmpty())
                linhas << linha;
        }
    } catch (...) {
        servico.Detach();   // a failed service leaves nothing attached behind it
        throw;
    }
    servico.Detach();
    return linhas;
}

void ServicoCopiaFisica::montaPedido(IXpbBuilder *pedido, const QString &nomeNoServidor)
{
    ThrowStatusWrapper &st = StatusDaThread();
    // The action tag goes in first, because the engine reads the items after it as arguments of
    // that action.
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

namespace {

// The service's lines, or the failure it ended with: that is how it says what it found.
QStringList linhasDaValidacao(ServicoValidacao &validacao, const QString &resumo)
{
    try {
        return ExecutaServico(validacao);
    } catch (const db::ErroBanco &e) {
        // Only a failure whose text carries the summary's title is a validation result; any other,
        // such as a refused login, goes on to the caller.
        if (!e.textoMotor().contains(resumo))
            throw;
        return e.textoMotor().split(QLatin1Char('\n'));
    }
}

} // namespace

QStringList ErrosDeValidacao(ServicoValidacao &validacao)
{
    static const QString resumo = QStringLiteral("Summary of validation errors");
    static const QRegularExpression contagem(QStringLiteral("^-?\\s*Number of .* (errors|warnings)\\s*:\\s*(\\d+)$"));
    QStringList erros;
    // True only while the title is the last non-blank line seen; any line after it clears the
    // flag.
    bool soOResumo = false;
    for (const QString &l : linhasDaValidacao(validacao, resumo)) {
        const QString linha = l.trimmed();
        if (linha.isEmpty())
            continue;
        if (linha.startsWith(resumo)) {
            soOResumo = true;
            continue;
        }
        soOResumo = false;
        const QRegularExpressionMatch m = contagem.match(linha);
        // "Number of data page errors : 1" is kept, while a count of 0 errors or any count of
        // warnings is dropped. A line that doesn't fit the pattern is kept too, so unknown wording
        // is reported rather than lost.
        if (!m.hasMatch() || (m.captured(1) == QLatin1String("errors") && m.captured(2).toInt() > 0))
            erros << linha.mid(linha.startsWith(QLatin1Char('-')) ? 1 : 0).trimmed();
    }
    if (!soOResumo)
        return erros;
    // The summary's title came alone.  That is what warnings alone give, and also, now and
    // then on a loaded machine, errors whose counts were lost on the way to this program.
    // The validation of the tables and indexes tells them apart: its listing names each error.
    ServicoValidacaoEmUso emUso;
    // The first service is already detached by now, whether it ended normally or by failing, so
    // this one doesn't compete with it for the database.
    emUso.DatabaseName = validacao.DatabaseName;
    emUso.usuario = validacao.usuario;
    emUso.senha = validacao.senha;
    for (const QString &l : ExecutaServico(emUso)) {
        const QString linha = l.trimmed();
        // Cuts through the first space: "10:15:02.31 Error: x" gives "Error: x". Without a space
        // indexOf gives -1 and the whole line stays.
        if (linha.contains(QLatin1String("ERRORS found")) || linha.contains(QLatin1String("Error:")))
            erros << linha.mid(linha.indexOf(QLatin1Char(' ')) + 1).trimmed();   // without its time
    }
    return erros;
}

void ServicoValidacaoEmUso::montaPedido(IXpbBuilder *pedido, const QString &nomeNoServidor)
{
    ThrowStatusWrapper &st = StatusDaThread();
    pedido->insertTag(&st, isc_action_svc_validate);
    pedido->insertString(&st, isc_spb_dbname, nomeNoServidor.toUtf8().constData());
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
    // insertBytes takes an address and a length, so the one-byte mode needs a variable of its own.
    const unsigned char normal = isc_spb_prp_sm_normal;
    pedido->insertBytes(&st, isc_spb_prp_online_mode, &normal, 1);
}

} // namespace vx::backup
