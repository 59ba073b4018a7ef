// One step of the NF-e exchange, with the step lock held (the protocol is described in
// nfe_troca.h): the requests as rows of NFE_SOLICITACAO, the transmitter's files, and each
// answer recorded on its own document.
#include "fiscal_issued/nfe_troca.h"
#include "fiscal_issued/nfe_troca_interno.h"

#include "core/db/conexao.h"
#include "core/db/erro_banco.h"
#include "core/db/gravacao_conjunta.h"
#include "core/dono_vez.h"
#include "core/falha_arquivo.h"
#include "core/relogio.h"
#include "core/texto1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace vx::nfe {

namespace {

const QString ColunasSolicitacao =
    QStringLiteral("ID, OPERACAO, DOCUMENTO, FINAL, JUSTIFICATIVA, USUARIO, ESTACAO, ENVIADA, SITUACAO, ACEITA, "
                   "MENSAGEM, POR, RESPOSTA");

struct LinhaPasso {
    SolicitacaoRegistrada s;
    QString resposta;
};

LinhaPasso psLinha(const QVariantList &l)
{
    LinhaPasso r;
    SolicitacaoRegistrada &s = r.s;
    s.id = l.value(0).toLongLong();
    const int op = l.value(1).toInt();
    s.operacao = op >= 1 && op <= 5 ? static_cast<Operacao>(op) : Operacao::Emissao;
    s.numero = l.value(2).toString().trimmed();
    if (s.operacao == Operacao::Inutilizacao && !l.value(3).isNull())
        s.final_ = QString::number(l.value(3).toLongLong());
    s.justificativa = l.value(4).toString();
    s.usuario = l.value(5).toString().trimmed();
    s.estacao = l.value(6).toString().trimmed();
    s.enviada = l.value(7).toDateTime();
    const QString situacao = l.value(8).toString().trimmed();
    s.situacao = situacao.isEmpty() ? QChar() : situacao.at(0);
    s.aceita = l.value(9).toInt() == 1;
    s.mensagem = l.value(10).toString();
    s.por = l.value(11).toString().trimmed();
    r.resposta = l.value(12).toString();
    return r;
}

// What the request asks about, as ConfereDocumento reads it.
PedidoNFe psPedido(const Solicitacao &s)
{
    PedidoNFe p;
    p.operacao = static_cast<int>(s.operacao);
    if (s.operacao == Operacao::Inutilizacao) {
        p.inicial = s.numero.trimmed();
        p.final_ = s.final_.trimmed();
    } else {
        p.numero = s.numero.trimmed();
    }
    return p;
}

// The same operation on the same document (or range): its answer answers both.
bool psMesma(const Solicitacao &a, const Solicitacao &b)
{
    qulonglong x = 0, y = 0;
    auto mesmoNumero = [&](const QString &u, const QString &v) {
        return interno::NumeroDoc(u, &x) && interno::NumeroDoc(v, &y) ? x == y : u.trimmed() == v.trimmed();
    };
    return a.operacao == b.operacao && mesmoNumero(a.numero, b.numero) &&
           (a.operacao != Operacao::Inutilizacao || mesmoNumero(a.final_, b.final_));
}

// The operation a status belongs to, for an answer no request is known for.
Operacao psOperacaoDoStatus(const RespostaNFe &r)
{
    if (r.temStatus && r.status >= 100 && r.status <= 115)
        return Operacao::Cancelamento;
    if (r.temStatus && r.status >= 200 && r.status <= 215)
        return Operacao::Inutilizacao;
    return Operacao::Emissao;
}

QVariant psNumero(const QString &t)
{
    qulonglong n = 0;
    return interno::NumeroDoc(t, &n) ? QVariant(qlonglong(n)) : QVariant(QMetaType(QMetaType::LongLong));
}

// An answer kept as a row of its own (no request it answers for sure), in the set of writes.
void psGuardaAvulsa(db::GravacaoConjunta &g, qint64 id, const Solicitacao &alvo, const QString &por, bool aceita,
                    const QString &mensagem, const QString &texto)
{
    g.executa(QStringLiteral("insert into NFE_SOLICITACAO (ID, OPERACAO, DOCUMENTO, INICIAL, FINAL, JUSTIFICATIVA, "
                             "SITUACAO, RESPONDIDA, POR, ACEITA, MENSAGEM, RESPOSTA) "
                             "values (?, ?, ?, ?, ?, ?, 'R', ?, ?, ?, ?, ?)"),
              {id, static_cast<int>(alvo.operacao), alvo.numero.left(10), psNumero(alvo.numero),
               psNumero(alvo.operacao == Operacao::Inutilizacao ? alvo.final_ : alvo.numero), alvo.justificativa.left(255),
               AgoraLocal(), por, aceita ? 1 : 0, mensagem, texto});
}

// An answer naming no document kept as a row of its own while more than one request could be
// its own (a doubt): its row, its bytes as read, when and by whom it was read.
struct DuvidaPasso {
    qint64 id = 0;
    QString texto;
    RespostaNFe r;
    QDateTime respondida;
    QString por;
};

// Which doubts can now belong to one request only, as (doubt, request) pairs.  The transmitter
// answers each request once, and a doubt is the answer of one of the requests given up ('D')
// before it was read (a lower ID) whose kind of operation its status fits, unless that request
// was answered since (its own answer read, or confirmed never processed).  A doubt left with
// one such request is that request's answer.  A set of k requests that k doubts alone may
// answer is answered by them all, so no other doubt is an answer of any of them; and when
// those k answers are the same bytes, each is recorded on one of them (which one cannot
// change what is recorded).  Answers of different bytes over the same requests stay doubts.
std::vector<std::pair<qint64, qint64>> psAtribui(const std::vector<DuvidaPasso> &duvidas,
                                                 const std::vector<SolicitacaoRegistrada> &pendentes)
{
    std::vector<std::pair<qint64, qint64>> feitos;
    std::set<qint64> respondidas, atribuidas;
    std::map<qint64, std::set<qint64>> excluidas;   // by doubt: requests other doubts answer
    std::map<qint64, const DuvidaPasso *> porId;
    for (const DuvidaPasso &d : duvidas)
        porId[d.id] = &d;
    auto atribui = [&](qint64 duvida, qint64 pedido) {
        feitos.emplace_back(duvida, pedido);
        atribuidas.insert(duvida);
        respondidas.insert(pedido);
    };
    for (bool mudou = true; mudou;) {
        mudou = false;
        std::map<qint64, std::set<qint64>> c;
        for (const DuvidaPasso &d : duvidas) {
            if (atribuidas.count(d.id))
                continue;
            std::set<qint64> &dela = c[d.id];
            for (const SolicitacaoRegistrada &s : pendentes)
                if (s.id < d.id && !respondidas.count(s.id) && !excluidas[d.id].count(s.id) && StatusDaOperacao(d.r, s.operacao))
                    dela.insert(s.id);
        }
        for (const auto &[id, dela] : c)
            if (dela.size() == 1) {
                atribui(id, *dela.begin());
                mudou = true;
                break;
            }
        if (mudou)
            continue;
        for (const auto &[id, dela] : c) {
            if (dela.empty())
                continue;
            std::vector<qint64> dentro;   // the doubts that can only answer requests of `dela`
            for (const auto &[outra, suas] : c)
                if (!suas.empty() && std::includes(dela.begin(), dela.end(), suas.begin(), suas.end()))
                    dentro.push_back(outra);
            if (dentro.size() != dela.size())
                continue;
            const bool iguais = std::all_of(dentro.begin(), dentro.end(),
                                            [&](qint64 x) { return porId[x]->texto == porId[dentro.front()]->texto; });
            if (iguais) {
                // Each doubt on a request of its own set (one pairing exists: k doubts, k requests).
                std::map<qint64, qint64> par;   // request -> doubt
                std::function<bool(qint64, std::set<qint64> &)> casa = [&](qint64 duvida, std::set<qint64> &vistos) {
                    for (qint64 x : c[duvida])
                        if (vistos.insert(x).second && (!par.count(x) || casa(par[x], vistos))) {
                            par[x] = duvida;
                            return true;
                        }
                    return false;
                };
                bool todas = true;
                for (qint64 x : dentro) {
                    std::set<qint64> vistos;
                    todas = todas && casa(x, vistos);
                }
                if (!todas)
                    continue;
                for (const auto &[pedido, duvida] : par)
                    atribui(duvida, pedido);
                mudou = true;
                break;
            }
            for (const auto &[outra, suas] : c)
                if (std::find(dentro.begin(), dentro.end(), outra) == dentro.end())
                    for (qint64 x : dela)
                        mudou = excluidas[outra].insert(x).second || mudou;
            if (mudou)
                break;
        }
    }
    return feitos;
}

// "a emissão da NF-e 000001 (descartada por ANA (BALCAO))".
QString psDescartada(const SolicitacaoRegistrada &d)
{
    return DescricaoSolicitacao(d) + QStringLiteral(" (descartada por ") + d.por + QLatin1Char(')');
}

} // namespace

TQUELTANFe::Passo TQUELTANFe::Anda(const Solicitacao *s, const QByteArray &bytes, qint64 *meuId, qint64 descartar,
                                   qint64 naoProcessada)
{
    Passo p;
    VezTroca vez(Conexao());
    vez.defineQuem(Estacao(), Quem());
    QString texto;
    VezTroca::Tentativa t = VezTroca::Tentativa::Ocupada;
    // A step lasts moments: a busy lock is tried again for about a second, and once more
    // after ending a holder whose lease ran out (its program frozen or hung).
    for (int rodada = 0; rodada < 2 && t == VezTroca::Tentativa::Ocupada; ++rodada) {
        if (rodada == 1 && !EncerraDonoVencido(Conexao(), VezTrocaNFe))
            break;
        for (int tentativa = 0; tentativa < 40 && t == VezTroca::Tentativa::Ocupada; ++tentativa) {
            t = vez.tenta(&texto);
            if (t == VezTroca::Tentativa::Ocupada)
                QThread::msleep(25);
        }
    }
    if (t == VezTroca::Tentativa::Ocupada)
        return p;
    if (t == VezTroca::Tentativa::Tomada) {
        vez_ = &vez;
        try {
            PoeEmDia(p, s, bytes, meuId, descartar, naoProcessada);
        } catch (const std::exception &e) {
            const auto *eb = dynamic_cast<const db::ErroBanco *>(&e);
            texto = eb ? eb->mensagem() : QString::fromUtf8(e.what());
            t = VezTroca::Tentativa::Falha;
        }
        vez_ = nullptr;
    }
    if (t == VezTroca::Tentativa::Falha) {
        p.fim = Passo::Falha;
        p.mensagens << ResultadoRegra::recusa(
            QStringLiteral("Não foi possível consultar as solicitações ao Tarvion-MD no banco de dados:\r\r") + texto +
            (*meuId ? QStringLiteral("\r\rA solicitação enviada continua registrada: sua resposta será lida e registrada na "
                                     "próxima operação de NF-e de qualquer estação.")
             : p.talvezRegistrada
                 ? QStringLiteral("\r\rNão se sabe se a solicitação ficou registrada: se ficou, a próxima operação de NF-e de "
                                  "qualquer estação a entrega ao Tarvion-MD e registra sua resposta.")
                 : QStringLiteral("\r\rSolicitação não enviada.")));
    }
    return p;
}

std::optional<SolicitacaoRegistrada> TQUELTANFe::Aberta()
{
    const auto l = Conexao()->linhas(*vez_->transacao(),
                                     QStringLiteral("select %1 from NFE_SOLICITACAO where SITUACAO = 'A' order by ID")
                                         .arg(ColunasSolicitacao));
    if (l.empty())
        return std::nullopt;
    return psLinha(l.front()).s;
}

bool TQUELTANFe::Remove(const QString &caminho)
{
    // A file of the transmitter's folders is removed only while the step lock is still held.
    return !QFile::exists(caminho) || (vez_->confirma() && QFile::remove(caminho));
}

void TQUELTANFe::ArrumaSobras(Passo &p, const std::optional<SolicitacaoRegistrada> &aberta)
{
    // Only the names this program gives (a request's number after the transmitter's name,
    // and the file writer's temporary of one, "~NFE_SOLIC.TXT.<n>.xxxxxx.gerando"): whatever
    // else is there is none of its business.
    auto numero = [](const QString &sufixo) {
        qulonglong x = 0;
        return interno::NumeroDoc(sufixo, &x) ? sufixo : QString();
    };
    const QString prefixoSolic = interno::NomeSolic() + QLatin1Char('.');
    const QString prefixoResp = interno::NomeResp() + QLatin1Char('.');
    const QString idAberta = aberta ? QString::number(aberta->id) : QString();
    const QDir in(CaminhoNaPasta(pastaIn_, QString()));
    const QDir out(CaminhoNaPasta(pastaOut_, QString()));
    // Answers taken for a row other than the request out: removed once recorded; put back to
    // be read again when their step stopped before recording them.
    for (const QString &f : out.entryList({prefixoResp + QLatin1Char('*')}, QDir::Files)) {
        const QString id = numero(f.mid(prefixoResp.size()));
        if (id.isEmpty() || id == idAberta)
            continue;
        const auto l = Conexao()->linhas(*vez_->transacao(), QStringLiteral("select SITUACAO from NFE_SOLICITACAO where ID = ?"),
                                         {id.toLongLong()});
        const QString situacao = l.empty() ? QString() : l.front().value(0).toString().trimmed();
        if (situacao == QLatin1String("R") || situacao == QLatin1String("S")) {
            Remove(out.filePath(f));
            continue;
        }
        const QString resp = out.filePath(interno::NomeResp());
        if (!QFile::exists(resp) && vez_->confirma())
            QFile::rename(out.filePath(f), resp);
    }
    // A prepared request half written (its writer stopped): never handed over.  No writer of
    // one lives while the step lock is held elsewhere.
    for (const QString &f : in.entryList({QLatin1Char('~') + prefixoSolic + QLatin1Char('*')}, QDir::Files | QDir::Hidden))
        if (!numero(f.mid(prefixoSolic.size() + 1).section(QLatin1Char('.'), 0, 0)).isEmpty())
            Remove(in.filePath(f));
    for (const QString &f : in.entryList({prefixoSolic + QLatin1Char('*')}, QDir::Files)) {
        const QString id = numero(f.mid(prefixoSolic.size()));
        if (id.isEmpty())
            continue;
        if (id != idAberta) {
            // Prepared for a request never recorded: never handed over.
            Remove(in.filePath(f));
            continue;
        }
        // Recorded, not handed over: its station stopped there; it goes now.
        const QString req = in.filePath(interno::NomeSolic());
        QFile preparada(in.filePath(f));
        if (!vez_->confirma() || preparada.rename(req) || !QFile::exists(in.filePath(f)))
            continue;
        p.mensagens << ResultadoRegra::recusa(QStringLiteral("Não foi possível entregar ao Tarvion-MD ") +
                                              DescricaoSolicitacao(*aberta) + QStringLiteral(":\r\r") +
                                              MensagemFalhaGravacao(req));
    }
}

void TQUELTANFe::ConcluiDaLinha(Passo &p, qint64 id)
{
    const auto l = Conexao()->linhas(*vez_->transacao(),
                                     QStringLiteral("select %1 from NFE_SOLICITACAO where ID = ?").arg(ColunasSolicitacao), {id});
    p.fim = Passo::Concluido;
    if (l.empty())
        return;
    const SolicitacaoRegistrada r = psLinha(l.front()).s;
    if (r.situacao == QLatin1Char('D') && !r.mensagem.isEmpty()) {
        p.mensagens << ResultadoRegra::recusa(r.mensagem);   // given up when its answer could not be told apart
        return;
    }
    if (r.situacao == QLatin1Char('D') || r.situacao == QLatin1Char('N')) {
        p.mensagens << ResultadoRegra::recusa(QStringLiteral("A solicitação ao Tarvion-MD (") + DescricaoSolicitacao(r) +
                                              QStringLiteral(") foi descartada por ") + r.por +
                                              QStringLiteral(".\r\rNada foi registrado."));
        return;
    }
    p.aceito = r.aceita;
    p.mensagens << (r.aceita ? ResultadoRegra::feitoComAviso(r.mensagem) : ResultadoRegra::recusa(r.mensagem));
}

void TQUELTANFe::PoeEmDia(Passo &p, const Solicitacao *s, const QByteArray &bytes, qint64 *meuId, qint64 descartar,
                          qint64 naoProcessada)
{
    std::optional<SolicitacaoRegistrada> aberta = Aberta();
    ArrumaSobras(p, aberta);
    if (!p.mensagens.isEmpty()) {
        p.fim = Passo::Falha;
        return;
    }
    if (naoProcessada != 0) {
        // A full-access user said the transmitter never processed it: nothing more is waited for.
        // A doubt it was among the answers of may now have one request left: settled with it.
        if (!vez_->confirma())
            throw db::ErroBanco(db::MsgConexaoPerdida());
        db::GravacaoConjunta g(Conexao(), db::GravacaoConjunta::Leitura::Confirmada);
        QStringList acertos;
        try {
            g.executa(QStringLiteral("update NFE_SOLICITACAO set SITUACAO = 'N', RESPONDIDA = ?, POR = ? "
                                     "where ID = ? and SITUACAO = 'D'"),
                      {AgoraLocal(), Por(), naoProcessada});
            acertos = AcertaDuvidas(g);
            g.confirma();
        } catch (const db::RegistroAlterado &) {
            g.desfaz();
            p.mensagens << ResultadoRegra::recusa(QStringLiteral("A confirmação de que o Tarvion-MD não processou a solicitação "
                                                                 "não pôde ser registrada agora: ") +
                                                  g.mensagemConflito() + QStringLiteral("\r\rSolicitação não enviada."));
            p.fim = Passo::Falha;
            return;
        }
        for (const QString &a : acertos)
            p.mensagens << ResultadoRegra::feitoComAviso(a);
    }
    const QString resp = CaminhoNaPasta(pastaOut_, interno::NomeResp());
    if (*meuId != 0 && (!aberta || aberta->id != *meuId)) {
        ConcluiDaLinha(p, *meuId);   // answered or discarded by another station's step
        return;
    }
    bool emissaoAutorizada = false;   // the issue this call asks for, authorised by the answer read now
    if (aberta) {
        if (*meuId == 0 && s && psMesma(*s, *aberta))
            *meuId = aberta->id;   // asked again: its answer is this call's
        std::optional<ResultadoRegra> resposta = TomaResposta(p, *aberta);
        if (p.fim == Passo::Falha) {
            p.aberta = aberta;
            return;
        }
        if (!resposta) {
            if (descartar == aberta->id) {
                Descarta(p, *aberta);
                p.fim = Passo::Concluido;
                return;
            }
            p.aberta = aberta;
            p.fim = Passo::Aguarda;
            return;
        }
        if (aberta->id == *meuId) {
            p.mensagens << *resposta;
            p.fim = Passo::Concluido;
            p.aceito = resposta->feito();
            return;
        }
        if (aberta->estacao == Estacao()) {
            // This station's earlier request, which its user stopped waiting for.
            ResultadoRegra mostrado = *resposta;
            mostrado.mensagem = QStringLiteral("Resposta da solicitação anterior (documento ") + aberta->numero +
                                QStringLiteral("):\r\r") + resposta->mensagem;
            p.mensagens << mostrado;
        }
        emissaoAutorizada = s && s->operacao == Operacao::Emissao && aberta->operacao == Operacao::Emissao &&
                            psMesma(*s, *aberta) && resposta->feito();
    }
    if (descartar) {
        p.fim = Passo::Concluido;   // nothing out any more
        return;
    }
    // Nothing out: an answer still in Out came late (or was recorded by a step that stopped).
    QByteArray lidos;
    RespostaNFe r;
    QString falha;
    switch (LeArquivoResposta(resp, true, &lidos, &r, &falha)) {
    case Leitura::Ausente:
        break;
    case Leitura::Incompleta:
        // Being written: nothing may be handed over before it is read.
        p.respostaIncompleta = true;
        p.arquivoResposta = resp;
        p.fim = Passo::Aguarda;
        return;
    case Leitura::Falha:
        p.mensagens << ResultadoRegra::recusa(QStringLiteral("Resposta do Tarvion-MD ilegível:\r\r") + resp +
                                              QStringLiteral("\r\r") + falha +
                                              QStringLiteral("\r\rNada foi registrado.  O arquivo foi mantido na pasta."));
        p.fim = Passo::Falha;
        return;
    case Leitura::Inteira:
        if (!TomaRespostaAvulsa(p, lidos, r)) {
            p.fim = Passo::Aguarda;
            return;
        }
        break;
    }
    if (!s) {
        p.fim = Passo::Concluido;
        return;
    }
    Entrega(p, *s, bytes, meuId, emissaoAutorizada);
}

std::optional<ResultadoRegra> TQUELTANFe::TomaResposta(Passo &p, const SolicitacaoRegistrada &o)
{
    const QString resp = CaminhoNaPasta(pastaOut_, interno::NomeResp());
    const QString tomada = resp + QLatin1Char('.') + QString::number(o.id);
    for (;;) {
        QByteArray bytes;
        RespostaNFe r;
        QString falha;
        // Taken before and not recorded: its step stopped half-way.
        const bool jaTomada = QFile::exists(tomada);
        const Leitura l = LeArquivoResposta(jaTomada ? tomada : resp, !jaTomada, &bytes, &r, &falha);
        if (l == Leitura::Ausente)
            return std::nullopt;
        if (l == Leitura::Incompleta) {
            p.respostaIncompleta = true;
            p.arquivoResposta = resp;
            return std::nullopt;
        }
        if (l == Leitura::Falha) {
            p.mensagens << ResultadoRegra::recusa(QStringLiteral("Resposta do Tarvion-MD ilegível:\r\r") +
                                                  (jaTomada ? tomada : resp) + QStringLiteral("\r\r") + falha +
                                                  QStringLiteral("\r\rNada foi registrado.  O arquivo foi mantido na pasta."));
            p.fim = Passo::Falha;
            return std::nullopt;
        }
        // Its answer names its document (or none) and has a status of its kind of operation.
        // One that names none is a rejection nobody can tell apart while a request given up
        // may still be answered: it is recorded against none of them.
        const bool dela = ConfereDocumento(r, psPedido(o)).isEmpty() && StatusDaOperacao(r, o.operacao);
        if (!jaTomada && dela && r.processada.trimmed().isEmpty()) {
            const std::vector<SolicitacaoRegistrada> pendentes = Pendentes(r);
            if (!pendentes.empty())
                return TomaDuvida(p, o, bytes, r, pendentes);
        }
        if (!jaTomada && !dela) {
            // Another request's late answer: recorded on its own document; this one waits on.
            if (!TomaRespostaAvulsa(p, bytes, r))
                return std::nullopt;
            continue;
        }
        if (!jaTomada && (!vez_->confirma() || !QFile::rename(resp, tomada)))
            return std::nullopt;   // looked at again at the next step
        Marca("lida");
        const ResultadoRegra d = AvaliaResposta(r);
        db::GravacaoConjunta g(Conexao(), db::GravacaoConjunta::Leitura::Confirmada);
        try {
            const int n = g.executa(QStringLiteral("update NFE_SOLICITACAO set SITUACAO = 'R', RESPONDIDA = ?, POR = ?, "
                                                   "ACEITA = ?, MENSAGEM = ?, RESPOSTA = ? where ID = ? and SITUACAO = 'A'"),
                                    {AgoraLocal(), Por(), d.feito() ? 1 : 0, d.mensagem, DeCp1252(bytes), o.id});
            if (n == 1 && d.feito())
                RegistraNoDocumento(g, o);
            g.confirma();
        } catch (const db::RegistroAlterado &) {
            g.desfaz();
            p.mensagens << ResultadoRegra::recusa(
                QStringLiteral("A resposta do Tarvion-MD para ") + DescricaoSolicitacao(o) +
                QStringLiteral(" não pôde ser registrada agora: ") + g.mensagemConflito() +
                QStringLiteral("\r\rA resposta foi mantida e será registrada na próxima operação de NF-e."));
            p.fim = Passo::Falha;
            return std::nullopt;
        }
        Marca("gravada");
        Remove(tomada);
        return d;
    }
}

std::vector<SolicitacaoRegistrada> TQUELTANFe::Pendentes(const RespostaNFe &r)
{
    std::vector<SolicitacaoRegistrada> v;
    for (const QVariantList &l :
         Conexao()->linhas(*vez_->transacao(),
                           QStringLiteral("select %1 from NFE_SOLICITACAO where SITUACAO = 'D' order by ID desc").arg(ColunasSolicitacao))) {
        const SolicitacaoRegistrada d = psLinha(l).s;
        if (StatusDaOperacao(r, d.operacao))
            v.push_back(d);
    }
    return v;
}

QStringList TQUELTANFe::AcertaDuvidas(db::GravacaoConjunta &g)
{
    // The few open rows found by the situation's index and sorted, not by walking every
    // request's key in order ("ID + 0").
    std::vector<DuvidaPasso> duvidas;
    for (const QVariantList &l : g.linhas(QStringLiteral("select ID, RESPOSTA, RESPONDIDA, POR from NFE_SOLICITACAO "
                                                         "where INICIAL is null and SITUACAO = 'R' order by ID + 0"))) {
        DuvidaPasso d;
        d.id = l.value(0).toLongLong();
        d.texto = l.value(1).toString();
        d.respondida = l.value(2).toDateTime();
        d.por = l.value(3).toString().trimmed();
        // Only answers that name nothing: one naming a number of no request is nobody's.
        if (ExaminaResposta(ParaCp1252(d.texto), &d.r) == EstadoResposta::Inteira && d.r.processada.trimmed().isEmpty())
            duvidas.push_back(d);
    }
    if (duvidas.empty())
        return {};
    std::vector<SolicitacaoRegistrada> pendentes;
    for (const QVariantList &l : g.linhas(
             QStringLiteral("select %1 from NFE_SOLICITACAO where SITUACAO = 'D' order by ID + 0").arg(ColunasSolicitacao)))
        pendentes.push_back(psLinha(l).s);
    QStringList avisos;
    for (const auto &[idDuvida, idPedido] : psAtribui(duvidas, pendentes)) {
        const DuvidaPasso &d = *std::find_if(duvidas.begin(), duvidas.end(), [id = idDuvida](const DuvidaPasso &x) { return x.id == id; });
        const SolicitacaoRegistrada &s =
            *std::find_if(pendentes.begin(), pendentes.end(), [id = idPedido](const SolicitacaoRegistrada &x) { return x.id == id; });
        const ResultadoRegra res = AvaliaResposta(d.r);
        const QString aviso = QStringLiteral("A resposta do Tarvion-MD que não citava documento, lida em ") +
                              d.respondida.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")) + QStringLiteral(" por ") + d.por +
                              QStringLiteral(", só pode ser a resposta para ") + DescricaoSolicitacao(s) +
                              QStringLiteral(", e foi registrada nela:\r\r") + res.mensagem +
                              (res.feito() ? QString() : QStringLiteral("\r\rEssa solicitação já pode ser enviada de novo."));
        // The answer moves to its own request, as read then; the row that held it stays
        // (settled, 'S', saying where it went), so that a step that stopped before removing
        // the answer's taken file finds it recorded.
        if (g.executa(QStringLiteral("update NFE_SOLICITACAO set SITUACAO = 'R', RESPONDIDA = ?, POR = ?, ACEITA = ?, "
                                     "MENSAGEM = ?, RESPOSTA = ? where ID = ? and SITUACAO = 'D'"),
                      {d.respondida, d.por, res.feito() ? 1 : 0, res.mensagem, d.texto, s.id}) != 1 ||
            g.executa(QStringLiteral("update NFE_SOLICITACAO set SITUACAO = 'S', MENSAGEM = ? "
                                     "where ID = ? and SITUACAO = 'R' and INICIAL is null"),
                      {aviso, d.id}) != 1)
            throw db::ErroBanco(QStringLiteral("as solicitações ao Tarvion-MD mudaram durante o registro de uma resposta"));
        if (res.feito())
            RegistraNoDocumento(g, s);
        avisos << aviso;
    }
    return avisos;
}

bool TQUELTANFe::TomaComo(qint64 id)
{
    const QString resp = CaminhoNaPasta(pastaOut_, interno::NomeResp());
    if (!vez_->confirma() || !QFile::rename(resp, resp + QLatin1Char('.') + QString::number(id)))
        return false;
    Marca("lida");
    return true;
}

ResultadoRegra TQUELTANFe::Devolve(db::GravacaoConjunta &g, qint64 id)
{
    g.desfaz();
    const QString resp = CaminhoNaPasta(pastaOut_, interno::NomeResp());
    if (!QFile::exists(resp) && vez_->confirma())
        QFile::rename(resp + QLatin1Char('.') + QString::number(id), resp);
    return ResultadoRegra::recusa(QStringLiteral("Uma resposta do Tarvion-MD não pôde ser registrada agora: ") +
                                  g.mensagemConflito() +
                                  QStringLiteral("\r\rA resposta foi mantida e será registrada na próxima operação de NF-e."));
}

std::optional<ResultadoRegra> TQUELTANFe::TomaDuvida(Passo &p, const SolicitacaoRegistrada &o, const QByteArray &bytes,
                                                     const RespostaNFe &r, const std::vector<SolicitacaoRegistrada> &pendentes)
{
    const ResultadoRegra d = AvaliaResposta(r);
    const qint64 id = Conexao()->valor(QStringLiteral("select next value for GEN_NFE_SOLICITACAO_ID from RDB$DATABASE")).toLongLong();
    if (!TomaComo(id))
        return std::nullopt;   // looked at again at the next step
    QStringList quais;
    for (const SolicitacaoRegistrada &x : pendentes)
        quais << psDescartada(x);
    const QString aviso =
        QStringLiteral("A resposta do Tarvion-MD não cita documento, e mais de uma solicitação ainda pode ser respondida "
                       "por ela: ") +
        DescricaoSolicitacao(o) + QStringLiteral(" e ") + quais.join(QStringLiteral(" e ")) +
        QStringLiteral(".  Ela não foi registrada em nenhum documento.\r\r") + d.mensagem +
        QStringLiteral("\r\rNenhum desses documentos será enviado de novo ao Tarvion-MD até que a resposta dele seja lida, ou "
                       "que um usuário com acesso total confirme que o Tarvion-MD não processou a solicitação.");
    Solicitacao alvo;
    alvo.operacao = psOperacaoDoStatus(r);
    QStringList acertos;
    bool dela = false;
    db::GravacaoConjunta g(Conexao(), db::GravacaoConjunta::Leitura::Confirmada);
    try {
        psGuardaAvulsa(g, id, alvo, Por(), d.feito(), aviso, DeCp1252(bytes));
        g.executa(QStringLiteral("update NFE_SOLICITACAO set SITUACAO = 'D', RESPONDIDA = ?, POR = ?, MENSAGEM = ? "
                                 "where ID = ? and SITUACAO = 'A'"),
                  {AgoraLocal(), Por(), aviso, o.id});
        // The given-up requests may all be answered by earlier doubts: then it is this one's.
        acertos = AcertaDuvidas(g);
        const auto l = g.linhas(QStringLiteral("select SITUACAO from NFE_SOLICITACAO where ID = ?"), {o.id});
        dela = !l.empty() && l.front().value(0).toString().trimmed() == QLatin1String("R");
        g.confirma();
    } catch (const db::RegistroAlterado &) {
        p.mensagens << Devolve(g, id);
        p.fim = Passo::Falha;
        return std::nullopt;
    }
    Marca("gravada");
    Remove(CaminhoNaPasta(pastaOut_, interno::NomeResp()) + QLatin1Char('.') + QString::number(id));
    for (const QString &a : acertos)
        if (!dela || !a.contains(DescricaoSolicitacao(o) + QStringLiteral(", e foi registrada nela")))
            p.mensagens << ResultadoRegra::feitoComAviso(a);
    return dela ? d : ResultadoRegra::recusa(aviso);
}

bool TQUELTANFe::TomaRespostaAvulsa(Passo &p, const QByteArray &bytes, const RespostaNFe &r)
{
    const QString resp = CaminhoNaPasta(pastaOut_, interno::NomeResp());
    const QString texto = DeCp1252(bytes);
    const ResultadoRegra d = AvaliaResposta(r);
    qulonglong n = 0;
    const bool comNumero = interno::NumeroDoc(r.processada, &n);
    // The requests of its number (or range) it may answer, the latest first.
    std::vector<LinhaPasso> candidatos;
    auto junta = [&](const QString &onde, const QVariantList &params) {
        for (const QVariantList &l : Conexao()->linhas(
                 *vez_->transacao(), QStringLiteral("select %1 from NFE_SOLICITACAO where %2").arg(ColunasSolicitacao, onde),
                 params)) {
            LinhaPasso c = psLinha(l);
            if (StatusDaOperacao(r, c.s.operacao))
                candidatos.push_back(c);
        }
    };
    if (comNumero) {
        junta(QStringLiteral("INICIAL = ? and OPERACAO <> 3"), {qlonglong(n)});
        junta(QStringLiteral("OPERACAO = 3 and INICIAL <= ? and FINAL >= ?"), {qlonglong(n), qlonglong(n)});
    }
    std::sort(candidatos.begin(), candidatos.end(), [](const LinhaPasso &a, const LinhaPasso &b) { return a.s.id > b.s.id; });
    // The request it answers: the latest one given up of its document; for one naming no
    // document, the only request given up its status fits (with more, none of them).
    std::optional<SolicitacaoRegistrada> respondida;
    std::vector<SolicitacaoRegistrada> duvida;
    if (comNumero) {
        for (const LinhaPasso &c : candidatos)
            if (c.s.situacao == QLatin1Char('D')) {
                respondida = c.s;
                break;
            }
    } else {
        duvida = Pendentes(r);
        if (duvida.size() == 1) {
            respondida = duvida.front();
            duvida.clear();
        }
    }
    // The same bytes already recorded for its document, and no request of it waiting for an
    // answer: recorded by a step that stopped before removing it.  While one waits, the same
    // answer again (a DANFE printed twice, a rejection repeated) is that request's own.
    if (!respondida)
        for (const LinhaPasso &c : candidatos)
            if (c.s.situacao == QLatin1Char('R') && c.resposta == texto)
                return Remove(resp);
    Solicitacao alvo;
    if (respondida) {
        alvo = *respondida;
    } else if (!candidatos.empty()) {
        alvo = candidatos.front().s;
    } else {
        alvo.operacao = psOperacaoDoStatus(r);
        alvo.numero = r.processada.trimmed();
        if (alvo.operacao == Operacao::Inutilizacao)
            alvo.final_ = alvo.numero;
    }
    // Recorded on the document it answers, when the company asked the transmitter about it.
    const bool registra = d.feito() && (respondida || !candidatos.empty());
    const qint64 id = respondida ? respondida->id
                                 : Conexao()->valor(QStringLiteral("select next value for GEN_NFE_SOLICITACAO_ID from RDB$DATABASE")).toLongLong();
    if (!TomaComo(id))
        return false;
    QStringList quais, acertos;
    for (const SolicitacaoRegistrada &x : duvida)
        quais << psDescartada(x);
    db::GravacaoConjunta g(Conexao(), db::GravacaoConjunta::Leitura::Confirmada);
    try {
        if (respondida) {
            g.executa(QStringLiteral("update NFE_SOLICITACAO set SITUACAO = 'R', RESPONDIDA = ?, POR = ?, ACEITA = ?, "
                                     "MENSAGEM = ?, RESPOSTA = ? where ID = ? and SITUACAO = 'D'"),
                      {AgoraLocal(), Por(), d.feito() ? 1 : 0, d.mensagem, texto, id});
        } else {
            // Kept as a row of its own, so that no answer is lost.
            psGuardaAvulsa(g, id, alvo, Por(), d.feito(), d.mensagem, texto);
        }
        if (registra)
            RegistraNoDocumento(g, alvo);
        // Read now, a request's own answer may leave a doubt with one request (and a doubt
        // more may close a set of them).
        acertos = AcertaDuvidas(g);
        g.confirma();
    } catch (const db::RegistroAlterado &) {
        p.mensagens << Devolve(g, id);
        return false;
    }
    Marca("gravada");
    ResultadoRegra mostrado = d;
    mostrado.mensagem = QStringLiteral("Resposta do Tarvion-MD a uma solicitação anterior") +
                        (comNumero || respondida ? QStringLiteral(" (") + DescricaoSolicitacao(alvo) + QLatin1Char(')') : QString()) +
                        QStringLiteral(":\r\r") + d.mensagem +
                        (quais.isEmpty() ? QString()
                                         : QStringLiteral("\r\rEla não cita documento, e mais de uma solicitação "
                                                          "ainda pode ser respondida por ela: ") +
                                               quais.join(QStringLiteral(" e ")) + QLatin1Char('.')) +
                        (registra ? QString() : QStringLiteral("\r\rNada foi registrado no documento."));
    for (const QString &a : acertos)
        mostrado.mensagem += QStringLiteral("\r\r") + a;
    p.mensagens << mostrado;
    return Remove(resp + QLatin1Char('.') + QString::number(id));
}

std::optional<SolicitacaoRegistrada> TQUELTANFe::Pendente(const Solicitacao &s)
{
    qulonglong ini = 0, fin = 0;
    if (!interno::NumeroDoc(s.numero, &ini))
        return std::nullopt;
    fin = ini;
    if (s.operacao == Operacao::Inutilizacao && !interno::NumeroDoc(s.final_, &fin))
        return std::nullopt;
    const auto l = Conexao()->linhas(*vez_->transacao(),
                                     QStringLiteral("select first 1 %1 from NFE_SOLICITACAO where SITUACAO = 'D' and OPERACAO = ? "
                                                    "and INICIAL <= ? and FINAL >= ? order by ID desc")
                                         .arg(ColunasSolicitacao),
                                     {static_cast<int>(s.operacao), qlonglong(fin), qlonglong(ini)});
    if (l.empty())
        return std::nullopt;
    return psLinha(l.front()).s;
}

void TQUELTANFe::Entrega(Passo &p, const Solicitacao &s, const QByteArray &bytes, qint64 *meuId, bool emissaoAutorizada)
{
    db::Conexao *c = Conexao();
    if (s.operacao == Operacao::Emissao) {
        // Never requested again once authorised: read now, after every answer was recorded.
        const auto l = c->linhas(*vez_->transacao(),
                                 QStringLiteral("select Print from PADF where Flag <> 3 and Codigo = cast(? as varchar(10))"),
                                 {s.numero.trimmed()});
        if (!l.empty() && l.front().value(0).toString().trimmed() == QLatin1String("Sim")) {
            p.fim = Passo::Concluido;
            p.aceito = emissaoAutorizada;
            if (!emissaoAutorizada)
                p.mensagens << ResultadoRegra::recusa(QStringLiteral("NF-e ") + s.numero.trimmed() +
                                                      QStringLiteral(" já emitida.\r\rEmissão não enviada novamente."));
            return;
        }
    }
    if (const std::optional<SolicitacaoRegistrada> pendente = Pendente(s)) {
        // Its answer may still come: sent again, the document could be answered twice.
        p.fim = Passo::Falha;
        p.pendente = pendente;
        p.mensagens << ResultadoRegra::recusa(
            QStringLiteral("Não foi possível enviar ") + DescricaoSolicitacao(s) + QStringLiteral(": ") +
            psDescartada(*pendente) + QStringLiteral(" ainda pode ser respondida pelo Tarvion-MD.\r\rSolicitação não enviada.  "
                                                     "Ela poderá ser enviada quando aquela resposta for lida, ou depois que um "
                                                     "usuário com acesso total confirmar, ao enviá-la, que o Tarvion-MD não "
                                                     "processou a solicitação descartada.") +
            interno::ComoReenviar(s.operacao, false));
        return;
    }
    const QString req = CaminhoNaPasta(pastaIn_, interno::NomeSolic());
    auto naoEnviada = [&](const QString &motivo) {
        // The folders' settings are blamed only when the folder refuses files (a full disk is
        // no fault of them).
        const bool culpaDasPastas = !QFileInfo(QFileInfo(req).absolutePath()).isWritable();
        p.fim = Passo::Falha;
        p.mensagens << ResultadoRegra::recusa(QStringLiteral("Não foi possível copiar a solicitação para a pasta do Tarvion-MD:\r\r") +
                                              motivo + QStringLiteral("\r\rSolicitação não enviada.") +
                                              interno::ComoReenviar(s.operacao, culpaDasPastas));
    };
    // A request file with no request out is nobody's (its request was discarded).
    Remove(req);
    const qint64 id = c->valor(QStringLiteral("select next value for GEN_NFE_SOLICITACAO_ID from RDB$DATABASE")).toLongLong();
    const QString preparada = req + QLatin1Char('.') + QString::number(id);
    QString falha;
    if (!interno::GravaArquivoInteiro(preparada, bytes, &falha)) {
        naoEnviada(falha);
        return;
    }
    Marca("preparada");
    if (!vez_->confirma())
        throw db::ErroBanco(db::MsgConexaoPerdida());
    // Committed before the request reaches the transmitter: from here on it is the company's.
    // A failure here leaves the prepared file: the next step hands it over when the row was
    // committed after all, and removes it when not.
    p.talvezRegistrada = true;
    c->executa(QStringLiteral("insert into NFE_SOLICITACAO (ID, OPERACAO, DOCUMENTO, INICIAL, FINAL, JUSTIFICATIVA, "
                              "USUARIO, ESTACAO, ENVIADA, SITUACAO) values (?, ?, ?, ?, ?, ?, ?, ?, ?, 'A')"),
               {id, static_cast<int>(s.operacao), s.numero.trimmed().left(10), psNumero(s.numero),
                psNumero(s.operacao == Operacao::Inutilizacao ? s.final_ : s.numero), s.justificativa.left(255),
                Quem().left(31), Estacao().left(100), AgoraLocal()});
    *meuId = id;
    p.talvezRegistrada = false;
    Marca("registrada");
    QFile arquivo(preparada);
    if (arquivo.rename(req) || !QFile::exists(preparada)) {
        Marca("entregue");
        p.fim = Passo::Entregue;
        return;
    }
    // Not handed over (the rename is whole or nothing): the request is taken back.
    falha = MensagemFalhaGravacao(req);
    if (c->executa(QStringLiteral("delete from NFE_SOLICITACAO where ID = ? and SITUACAO = 'A'"), {id}) == 1) {
        *meuId = 0;
        QFile::remove(preparada);
    }
    naoEnviada(falha);
}

void TQUELTANFe::Descarta(Passo &p, const SolicitacaoRegistrada &o)
{
    // Still in In: the transmitter never took it, and no answer will come; taken, it may
    // still be answered ('D' until its answer is read or it is confirmed never processed).
    const QString req = CaminhoNaPasta(pastaIn_, interno::NomeSolic());
    bool retirada = false;
    for (const QString &f : {req + QLatin1Char('.') + QString::number(o.id), req})
        retirada = (QFile::exists(f) && vez_->confirma() && QFile::remove(f)) || retirada;
    if (!vez_->confirma())
        throw db::ErroBanco(db::MsgConexaoPerdida());
    Conexao()->executa(QStringLiteral("update NFE_SOLICITACAO set SITUACAO = ?, RESPONDIDA = ?, POR = ? "
                                      "where ID = ? and SITUACAO = 'A'"),
                       {retirada ? QStringLiteral("N") : QStringLiteral("D"), AgoraLocal(), Por(), o.id});
    p.mensagens << ResultadoRegra::feitoComAviso(QStringLiteral("Solicitação ao Tarvion-MD descartada: ") +
                                                 DescricaoSolicitacao(o) + QLatin1Char('.'));
}

TQUELTANFe::Leitura TQUELTANFe::LeArquivoResposta(const QString &caminho, bool assenta, QByteArray *bytes, RespostaNFe *r,
                                                  QString *falha)
{
    QFileInfo fi(caminho);
    if (!fi.exists())
        return Leitura::Ausente;
    if (fi.size() > LimiteResposta) {
        *falha = QStringLiteral("A resposta tem %1 bytes, mais que o limite de %2 bytes.").arg(fi.size()).arg(LimiteResposta);
        return Leitura::Falha;
    }
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return Leitura::Incompleta;   // being written: looked at again
    *bytes = f.read(LimiteResposta + 1);
    f.close();
    if (bytes->size() > LimiteResposta) {
        *falha = QStringLiteral("A resposta tem mais que o limite de %1 bytes.").arg(LimiteResposta);
        return Leitura::Falha;
    }
    switch (ExaminaResposta(*bytes, r, falha)) {
    case EstadoResposta::Incompleta:
        return Leitura::Incompleta;
    case EstadoResposta::Ilegivel:
        return Leitura::Falha;
    case EstadoResposta::Inteira:
        break;
    }
    if (assenta) {
        // Whole in form; taken only when nothing more is being added to it.
        espera(assentaMs);
        fi.refresh();
        if (!fi.exists() || fi.size() != bytes->size())
            return Leitura::Incompleta;
    }
    return Leitura::Inteira;
}

} // namespace vx::nfe
