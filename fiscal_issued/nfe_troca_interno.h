#pragma once
// What the two halves of the NF-e exchange share: nfe_troca.cpp (the formats, the wait, the
// operations) and nfe_passo.cpp (one step of the protocol described in nfe_troca.h).

#include "fiscal_issued/nfe_troca.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace vx::nfe::interno {

// The transmitter's fixed file names.
inline QString NomeSolic() { return QStringLiteral("NFE_SOLIC.TXT"); }
inline QString NomeResp() { return QStringLiteral("NFE_RESP.TXT"); }

// Writes a file whole through the program's file writer (core/gravacao_arquivo.h); false,
// with *falha the sentence naming the file and the cause, when it failed, the target
// untouched.  Every file of the exchange is written here.
bool GravaArquivoInteiro(const QString &caminho, const QByteArray &bytes, QString *falha);

// A document number as a number (leading zeros and blanks aside); false when it is not one.
bool NumeroDoc(const QString &t, qulonglong *n);

// How the request is made again, for a request not sent; with culpaDasPastas, where the
// folders are set first (not for a full disk, no fault of theirs).
QString ComoReenviar(Operacao op, bool culpaDasPastas = true);

} // namespace vx::nfe::interno

namespace vx::nfe {

// The outcome of one step of the exchange.
struct TQUELTANFe::Passo {
    enum Fim {
        Ocupado,     // the step lock stayed busy: nothing done, look again
        Aguarda,     // a request is out, unanswered (aberta), or a late answer is being written
        Entregue,    // this call's request was handed over now
        Concluido,   // this call is over: aceito says how
        Falha,       // this call cannot go on: the messages say why
    };
    Fim fim = Ocupado;
    bool aceito = false;
    std::optional<SolicitacaoRegistrada> aberta;   // the request out, when any
    std::optional<SolicitacaoRegistrada> pendente; // refused: a given-up request of the same
                                                   // operation and document may still be answered
    bool respostaIncompleta = false;               // what sits in Out is not whole yet
    bool talvezRegistrada = false;                  // a failure came while the request's row was being written
    QString arquivoResposta;                        // its path
    QList<ResultadoRegra> mensagens;                // shown, in order, once the lock is let go
};

} // namespace vx::nfe
