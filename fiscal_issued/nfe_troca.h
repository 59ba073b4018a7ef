#pragma once
// The NF-e exchange with the outside transmitter program (Tarvion-MD).  The system never
// signs or transmits an NF-e itself: each operation writes a request file, hands it to the
// transmitter through its input folder, waits for the response file in its output folder,
// reads it, records the outcome on the document and tells the user.
//
// Files are Windows-1252 text, one record per line ended by CR LF; a line is a
// four-character record code followed at once by its value.  A response is taken only once
// it is whole (ExaminaResposta: a status record, every line ended by CR LF, its size holding
// still over a short pause, at most LimiteResposta).  A rejection status (10, 14, 114, 214)
// is a failure even when no error line came.
//
// The protocol.  The transmitter's file names are fixed, so one request is out for the
// whole company at a time, and a request belongs to the company, not to the station that
// wrote it, until its answer is recorded:
//
//   NFE_SOLICITACAO   one row per request handed over (document, kind, station, user, when
//                     sent).  SITUACAO 'A' (out) from before the request reaches the
//                     transmitter until its answer is recorded ('R', with the answer and who
//                     recorded it) or it is given up: 'D' (a full-access user discarded it
//                     after a question naming the document, or its answer could not be told
//                     from another's) while the transmitter may still answer it, until that
//                     answer is read ('R') or a full-access user confirms the transmitter
//                     never processed it ('N'); 'N' at once for a request discarded while its
//                     file was still in In (never taken).  At most one row is 'A'.
//   NFE_TROCA row 1   the step lock (VezTroca): held only for one step, a few moments, never
//                     while the user waits.  Every file of the transmitter's folders is
//                     touched only in a step.
//   In/NFE_SOLIC.TXT.<id>   request <id> written whole, not yet handed over
//   In/NFE_SOLIC.TXT        the request handed over (the transmitter's)
//   Out/NFE_RESP.TXT        the transmitter's answer
//   Out/NFE_RESP.TXT.<id>   the answer taken for request <id>, being recorded
//
// Every look of every station, for its own request or for its turn, is one step, which
// first brings the exchange up to date, then (when nothing is out) hands over:
//   1. the request out ('A'), if any: its prepared file, still in In, is handed over (its
//      station stopped before doing it); an answer in Out that is whole is recorded:
//      - one with a status of the request's kind of operation that names the request's
//        document (or a number of its range) is its answer; so is one that names no
//        document (a rejection), but only while no given-up request ('D') the status fits
//        may still be answered: then it is nobody's for sure, and is kept as a row of its
//        own, recorded against neither, the request out given up as 'D' too and its user
//        told with both documents named.  Its answer is taken (renamed to
//        NFE_RESP.TXT.<id>), recorded on the document and on the row in one transaction,
//        then removed;
//      - any other is a late answer to an earlier request: one naming a document is recorded
//        against that document's latest given-up request of its kind (else its latest
//        request, only kept; with no request of that document, kept as a row of its own, and
//        said), one naming none against the one given-up request its status fits (with more
//        than one, against none of them), then removed; the request out keeps waiting.  It is
//        taken first as NFE_RESP.TXT.<the row it goes to>;
//      - an answer kept against none (a doubt) is the answer of one of the requests given up
//        before it was read whose kind of operation its status fits: in the transaction that
//        records any answer, a confirmation that a request was never processed, or another
//        doubt, a doubt left with one such request not yet answered, or k doubts of the same
//        bytes that only k requests may have, are recorded on them (the doubt's row settled,
//        'S', naming where it went),
//        and those documents may be sent again; requests that k doubts alone may answer are
//        nobody else's;
//      a file taken for a row that is recorded, or prepared for a request never recorded, is
//      left from a step that stopped half-way, and removed; one taken for a row not
//      recorded is put back as NFE_RESP.TXT, to be read again;
//   2. with no request out: an answer still in Out is a late one (recorded as above; one that
//      was recorded already (its bytes on a request of its document, and no request of that
//      document given up: otherwise it is that request's answer, however like an earlier
//      one), or that names nothing to record, is said and removed); a request
//      file in In is nobody's (its request was discarded) and removed; then, unless a
//      request of the same operation on the same document (or range) may still be answered
//      ('D': the request is refused, naming it, until a full-access user confirms it was
//      never processed), the new request is written as In/NFE_SOLIC.TXT.<id>, its row
//      inserted and committed, and the file renamed to In/NFE_SOLIC.TXT.
// A station that finds another's request out waits with the same looks and "keep waiting?"
// question as for its own answer, naming the station and the document, and reads that answer
// when it comes; a station asking again for what is out (the same operation on the same
// document) waits for that request's answer instead of sending it again.  Stopping to wait,
// a station closed or killed, a lost connection or a server restart never release a request:
// only its answer does, or an explicit discard.  Where a step stops half-way (the station
// killed, the connection lost), the next step of any station finishes or undoes it:
//   - prepared file written, row not committed: nothing was handed over; the file is removed;
//   - row committed, file not renamed: the next step renames it (the request goes);
//   - answer taken, not recorded: the engine undoes the transaction; the next step records
//     the taken answer;
//   - recorded, file not removed: the next step removes it (its request is no longer out).
// An answer is recorded on the document it answers and never deleted unread.  An issue is
// never requested again once its authorisation is recorded, while a request about the
// document is out (it is answered first, then the document read again), or while an issue
// request of it may still be answered.

#include "core/db/transacao.h"
#include "core/dono_vez.h"
#include "core/resultado_regra.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace vx::db {
class Conexao;
class DataSet;
class GravacaoConjunta;
}

namespace vx::nfe {

// The status text of a status code.
QString StatusDescr(int codigo);
// Statuses that say the transmitter did not accept the request.
bool StatusRecusado(int codigo);

// What a response file says.
struct RespostaNFe {
    QString resultado;                 // "0002"
    int erros = 0;                     // "0100", lowered by a status 16-19
    QString textosErro;                // "01xx" lines, each as \r\r"text"
    bool temStatus = false;
    int status = -1;                   // "0620"
    QString processada;                // "9980"
    QString disponiveis = QStringLiteral("0");   // "9990"
};
// Reads the lines of a response.  The error count starts at 0 and only a "0100" line sets it;
// it is settled after the whole file was read, so the order of the count and status lines
// does not matter; a line that matches no record is ignored.  False (with the reason in
// *falha) when a count or status is not an integer.
bool LeResposta(const QStringList &linhas, RespostaNFe *r, QString *falha = nullptr);
// How much of a response file has arrived.
enum class EstadoResposta {
    Incompleta,   // not (yet) a whole response
    Inteira,      // whole: its records can be taken
    Ilegivel,     // whole in form, but a count or status is not a number
};
// Judges the bytes of a response file; a whole one is read into *r (Ilegivel: the reason in
// *falha).  Whole: every line ended by CR LF (the last one too) and a status record there;
// the lines are those LinhasResposta gives, so the check and the reading never differ.  The
// number of error lines says nothing about wholeness (the count governs the outcome).
EstadoResposta ExaminaResposta(const QByteArray &bytes, RespostaNFe *r = nullptr, QString *falha = nullptr);
// Responses beyond this size are never read (no answer of the transmitter comes near it).
constexpr qint64 LimiteResposta = 1024 * 1024;
// What a response comes to: done (the request accepted) with its message as a notice, or
// refused with its message as an error.
ResultadoRegra AvaliaResposta(const RespostaNFe &r);

// Windows-1252, CR LF; line breaks inside a value are replaced by a blank so that every
// record stays on its line.
QByteArray BytesSolicitacao(const QStringList &linhas);
// The lines of a file: split at every CR LF only (a bare CR or LF stays inside its line, as
// part of the value); the text after the last CR LF, if any, is a last line.
QStringList LinhasResposta(const QByteArray &bytes);
// A folder setting as a path of this platform: "\" becomes "/", doubled separators collapse.
QString CaminhoNaPasta(const QString &pasta, const QString &arquivo);

// Value forms of the request records.
QString Dinheiro2(const QString &valor);      // "1234,50"
QString Quantidade4(const QString &valor);    // "2,0000"
QString DataCurta(const QVariant &data);      // "dd/mm/yy"

// The request operations.
enum class Operacao { Emissao = 1, Cancelamento = 2, Inutilizacao = 3, Danfe = 4, Email = 5 };

// What a request asks about: its operation ("0002"), its document ("0500") or range ("0600",
// "0601"), and its justification ("0520").
struct PedidoNFe {
    int operacao = 0;
    QString numero;
    QString inicial, final_;
    QString justificativa;
};
PedidoNFe LePedido(const QStringList &linhas);
// Empty when the response is for the request: it names no processed document, or the one it
// names ("9980", compared as a number) is the request's document or lies in its range.  Else
// the reason, to tell the user.
QString ConfereDocumento(const RespostaNFe &r, const PedidoNFe &pedido);
// Whether a response's status can be the answer to an operation: the steps of an issue (also
// those of a DANFE print and an e-mail) are 0 to 19, those of a cancellation 100 to 115, those
// of an inutilisation 200 to 215; a status of no range (or none) fits any operation.
bool StatusDaOperacao(const RespostaNFe &r, Operacao op);

// The exchange's step lock for the whole company, held in the database (row 1 of NFE_TROCA
// locked by a no-wait transaction of its own on the given connection, so the rest of the
// station's work goes on), for the moments of one step.  Taking it records this station as
// its holder (core/dono_vez.h, VezTrocaNFe), so that a station finding it busy is told who
// holds it and since when.
class VezTroca {
public:
    explicit VezTroca(db::Conexao *conexao) : conexao_(conexao) {}
    // Who this station is in the holder's record (default: NomeEstacao() and the logged user).
    void defineQuem(const QString &estacao, const QString &usuario)
    {
        estacao_ = estacao;
        usuario_ = usuario;
    }
    ~VezTroca();   // released
    VezTroca(const VezTroca &) = delete;
    VezTroca &operator=(const VezTroca &) = delete;

    enum class Tentativa {
        Tomada,    // held now (or already)
        Ocupada,   // another station holds it
        Falha,     // the database refused: *texto says why
    };
    // One try, without waiting.
    Tentativa tenta(QString *texto);
    void solta();
    bool tomada() const;
    // Still held: its transaction answers (false once the connection was lost).
    bool confirma();
    // The lock's transaction (reads in it see what is committed).
    db::Transacao *transacao() const { return tr_.get(); }

private:
    db::Conexao *conexao_;
    QString estacao_, usuario_;
    std::unique_ptr<db::Transacao> tr_;
    std::unique_ptr<PosseVez> posse_;   // the holder's lease, renewed while held
};

// A request: its operation and what it is about.
struct Solicitacao {
    Operacao operacao = Operacao::Emissao;
    QString numero;                    // document number (first number for an inutilisation)
    QString final_;                    // last number (inutilisation)
    QString justificativa;             // cancellation and inutilisation
};
// A request as its row in NFE_SOLICITACAO keeps it.
struct SolicitacaoRegistrada : Solicitacao {
    qint64 id = 0;
    QString usuario, estacao;
    QDateTime enviada;
    QChar situacao;                    // 'A' out, 'R' answered, 'D' given up (may still be answered),
                                       // 'N' given up, never processed; 'S' an answer kept against
                                       // no request, later recorded on its own
    bool aceita = false;               // 'R': the transmitter accepted it
    QString mensagem;                  // 'R': what its answer told the user
    QString por;                       // who recorded the answer or discarded it
};
// "a emissão da NF-e 000123", "a inutilização das NF-e 20 a 25", ... (for the messages).
QString DescricaoSolicitacao(const Solicitacao &s);
// Records on the document what an accepted answer to the request says (issue and DANFE:
// PRINT "Sim"; cancellation: OPERACAO "08"; inutilisation: its NFE_INUTILIZAR row), in the
// caller's set of writes.
void RegistraNoDocumento(db::GravacaoConjunta &g, const Solicitacao &s);

class TQUELTANFe {
public:
    explicit TQUELTANFe(const QString &cnpj);
    ~TQUELTANFe();

    // Asks for the transmitter program and stores its In/Out folders; true when stored.
    bool ConfigPastas();
    // Modo 0: request folder; 1: response folder (asks for the program while empty).
    QString GetPasta(int modo);
    // Hands the request file over (its operation and document read from its records), waits
    // for and records its answer; true when the transmitter accepted it.
    bool EnviaSolic(const QString &arquivoLocal);

    // Request records.
    void SeparaNumero(const QString &endereco);
    QString CodMunicIBGE(const QString &uf, const QString &cidade);
    // The document and its items from the datasets (header positioned on the document).
    bool EmiteNFe(db::DataSet *munic, db::DataSet *padf, db::DataSet *itens);
    // The document read by number through the fiscal data module.
    bool EmiteNFe(const QString &numero);
    bool ImprimeDANFE(const QString &numero);
    bool CancelaNFe(const QString &numero, const QString &justificativa);
    bool InutilizaNFe(const QString &inicial, const QString &final_, const QString &justificativa);
    bool EnviaEmailNFe(const QString &numero);

    // The records of a request (without writing it), for the tests and the builders.
    QStringList LinhasEmissao(db::DataSet *padf, db::DataSet *itens, const QString &ibge, const QString &email);
    QStringList Moldura(Operacao op, const QStringList &registros) const;

    QString Rua() const { return rua_; }
    QString NumeroCasa() const { return numero_; }

    // --- Seams (tests and benches) ---
    // Folder of the local request file (default: the program's).
    QString pastaLocal;
    // Interval between looks, and the short settle pause before a found response is read.
    int intervaloMs = 7000;
    int assentaMs = 300;
    // Pauses for the given time, letting window messages through.
    std::function<void(int ms)> espera;
    // Runs before every look for the response (default: lets window messages through).
    std::function<void()> antesDeOlhar;
    // Picks the transmitter program (default: the file dialog).
    std::function<QString()> escolhePrograma;
    // The station's connection, on which the exchange takes its steps and records answers
    // (default: the data modules'), and who this station is, as the rows and the waiting
    // stations name it (default: the logged user and the machine's name).
    db::Conexao *conexaoEstacao = nullptr;
    QString usuario;
    QString estacao;
    // When set, the request and response folders in place of the settings (stations run
    // side by side in one test program).
    QString pastaEntrada, pastaSaida;
    // Called at the moments a step can be cut (a station killed there): "preparada" (the
    // request written whole in In, its row not yet), "registrada" (its row committed, not
    // yet handed over), "entregue", "lida" (an answer taken, not yet recorded), "gravada"
    // (recorded, its file not yet removed).
    std::function<void(const char *momento)> aoPasso;

    // The local request file's path.
    QString ArquivoLocal() const;

private:
    // The outcome of one step.
    struct Passo;
    enum class Leitura { Ausente, Incompleta, Inteira, Falha };

    // Writes the local request file and runs the exchange.
    bool Envia(const Solicitacao &s, const QStringList &linhas);
    // The exchange of one request: its turn, the hand-over, the wait for its answer.
    bool Executa(const Solicitacao &s, const QByteArray &bytes);
    // The wait of the exchange: before each look the window messages go through (or
    // antesDeOlhar runs), then olha looks and says whether the wait is over; every seventh
    // look that did not end it asks continua whether to keep waiting, and a pause of
    // intervaloMs follows each look.  True when a look ended the wait, false when continua
    // said to stop.
    bool Aguarda(const std::function<bool()> &olha, const std::function<bool()> &continua);
    // One step with the step lock held (see the protocol above): brings the exchange up to
    // date and, when nothing is out and `s` is given, hands `s` over; with `descartar`, gives
    // up that request if it is still out; with `naoProcessada`, first records (a full-access
    // user confirmed it) that the transmitter never processed that given-up request.
    // *meuId: the request this call waits for (0 before it has one).
    Passo Anda(const Solicitacao *s, const QByteArray &bytes, qint64 *meuId, qint64 descartar = 0, qint64 naoProcessada = 0);
    void PoeEmDia(Passo &p, const Solicitacao *s, const QByteArray &bytes, qint64 *meuId, qint64 descartar,
                  qint64 naoProcessada);
    // This call's request, no longer out: its outcome as its row keeps it.
    void ConcluiDaLinha(Passo &p, qint64 id);
    // The request out ('A'), read in the step lock's transaction.
    std::optional<SolicitacaoRegistrada> Aberta();
    // Files left by a step that stopped half-way: removed, or (the request out's prepared
    // file) handed over.
    void ArrumaSobras(Passo &p, const std::optional<SolicitacaoRegistrada> &aberta);
    // The answer to the request out, recorded (with what it tells the user) when it came
    // whole; late answers to other requests found first are recorded on their own documents.
    std::optional<ResultadoRegra> TomaResposta(Passo &p, const SolicitacaoRegistrada &o);
    // A late answer (no request out it answers): recorded against the request of the
    // document it names, or kept as a row of its own; false when it could not be removed.
    bool TomaRespostaAvulsa(Passo &p, const QByteArray &bytes, const RespostaNFe &r);
    // The given-up requests ('D') the transmitter may still answer and whose kind of operation
    // the status fits, the latest first.
    std::vector<SolicitacaoRegistrada> Pendentes(const RespostaNFe &r);
    // An answer naming no document while the request out and given-up ones may be answered:
    // kept as a row of its own, the request out given up; what its user is told.  When earlier
    // doubts alone may answer every given-up one, it is the request out's answer after all.
    std::optional<ResultadoRegra> TomaDuvida(Passo &p, const SolicitacaoRegistrada &o, const QByteArray &bytes, const RespostaNFe &r,
                              const std::vector<SolicitacaoRegistrada> &pendentes);
    // The doubts (answers naming no document kept as rows of their own) that can now belong
    // to one request only, each recorded on it in the caller's set of writes: the request
    // answered ('R', with the doubt's bytes, when and by whom they were read), what it
    // accepted recorded on its document, the doubt's own row settled ('S', its message saying
    // where the answer went).  What to tell the user.
    QStringList AcertaDuvidas(db::GravacaoConjunta &g);
    // Takes the answer in Out as NFE_RESP.TXT.<id> (the row it is recorded on); false when
    // it stays where it is (the step lock lost, or the rename refused).
    bool TomaComo(qint64 id);
    // A set of writes refused by a row another station holds: undone, the answer taken as
    // NFE_RESP.TXT.<id> put back in its place, and what the user is told.
    ResultadoRegra Devolve(db::GravacaoConjunta &g, qint64 id);
    // The request refused while a given-up one of the same operation and document may still
    // be answered (p.pendente), or none.
    std::optional<SolicitacaoRegistrada> Pendente(const Solicitacao &s);
    void Entrega(Passo &p, const Solicitacao &s, const QByteArray &bytes, qint64 *meuId, bool emissaoAutorizada);
    void Descarta(Passo &p, const SolicitacaoRegistrada &o);
    // Removes a file of the transmitter's folders while the step lock is still held.
    bool Remove(const QString &caminho);
    // The response file at `caminho`: Inteira (bytes and response read) only when whole and,
    // with `assenta`, its size held still over the settle pause.
    Leitura LeArquivoResposta(const QString &caminho, bool assenta, QByteArray *bytes, RespostaNFe *r, QString *falha);
    db::Conexao *Conexao() const;
    QString Quem() const;
    QString Estacao() const;
    // "USUARIO (ESTACAO)": who recorded an answer or gave a request up.
    QString Por() const;
    void Marca(const char *momento) const;

    db::DataSet *munic_ = nullptr;
    QString cnpj_;
    QString rua_;
    QString numero_;
    QString pastaIn_, pastaOut_;   // resolved for the current exchange
    VezTroca *vez_ = nullptr;      // the step lock, while a step runs
};

// The refusal message for a cancellation or inutilisation justification (trimmed first);
// empty when it has from 15 to 255 characters.
QString MotivoJustificativa(const QString &justificativa);

// EMPRESA.CNPJ as stored (the value of the first and last record of every request).
QString CNPJEmpresa();

// Refuses (message, false) a first number above the last or a range holding a number in use.
bool ConfereFaixaInutil(const QString &inicial, const QString &final_);
// Records an accepted inutilisation range (an earlier row of the same range is replaced).
bool GravaInutilizacao(const QString &inicial, const QString &final_, const QString &justificativa);

// The listing's cancel action once the justification was confirmed: the justification is
// stored on the document, then the cancellation requested (OPERACAO "08" recorded by the
// exchange when the transmitter accepts it).
bool CancelaDocumento(TQUELTANFe &t, const QString &numero, const QString &justificativa);
// The listing's DANFE reprint (PRINT "Sim" recorded when the transmitter accepts it).
bool ReimprimeDANFE(TQUELTANFe &t, const QString &numero);
// The listing's e-mail resend: the address kept as the client's (when it changed), then sent.
bool ReenviaEmail(TQUELTANFe &t, const QString &numero, const QString &email);
// The inutilisation action: justification and range checked, the range confirmed, requested
// (the range recorded by the exchange when the transmitter accepts it).
bool InutilizaFaixa(TQUELTANFe &t, const QString &inicial, const QString &final_, const QString &justificativa);

} // namespace vx::nfe
