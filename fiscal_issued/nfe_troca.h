#pragma once
// The NF-e exchange with the outside transmitter program (Tarvion-MD).  The system never
// signs or transmits an NF-e itself: each operation writes a request file, copies it into
// the transmitter's input folder, waits for the response file in its output folder, reads
// it and tells the user the outcome.
//
// Files are Windows-1252 text, one record per line ended by CR LF; a line is a
// four-character record code followed at once by its value.
//
// Beyond the plain exchange:
// - one request is in flight for the whole company: the file names are the transmitter's and
//   fixed, so a station first takes the exchange's turn (VezTroca: a row locked in the
//   database by a transaction of its own, held for the time of one request, released when
//   its answer is taken or given up; it dies with a killed station's connection).  While
//   another station holds it, the exchange waits with the same looks and "keep waiting?"
//   question as for an answer, naming who holds it;
// - an answer is used only when the document it says it processed ("9980") is the
//   request's; any other answer records nothing and says so;
// - a response is taken only once it is whole (ExaminaResposta: a status record, every line
//   ended by CR LF, its size holding still over a short pause, at most LimiteResposta).
//   Until then the exchange waits exactly as for a response that has not come; one that
//   never becomes whole, or is larger than LimiteResposta, is an error naming the file,
//   nothing is recorded and the file is left where it is;
// - a rejection status (10, 14, 114, 214) is a failure even when no error line came;
// - when the user stops waiting, the request is remembered as pending: before the next
//   request its late response is read, shown and recorded on its document;
// - every failure (copy, missing folder, unreadable response) is said to the user, with
//   where the folders are set and how to send the document again when nothing was sent.

#include "core/db/transacao.h"
#include "core/resultado_regra.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace vx::db {
class Conexao;
class DataSet;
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
// "0601").
struct PedidoNFe {
    int operacao = 0;
    QString numero;
    QString inicial, final_;
};
PedidoNFe LePedido(const QStringList &linhas);
// Empty when the response is for the request: it names no processed document, or the one it
// names ("9980", compared as a number) is the request's document or lies in its range.  Else
// the reason, to tell the user.
QString ConfereDocumento(const RespostaNFe &r, const PedidoNFe &pedido);

// The exchange's turn for the whole company, held in the database (table NFE_TROCA) on a
// transaction of its own of the given connection, so the rest of the station's work goes on.
class VezTroca {
public:
    explicit VezTroca(db::Conexao *conexao) : conexao_(conexao) {}
    ~VezTroca();   // released
    VezTroca(const VezTroca &) = delete;
    VezTroca &operator=(const VezTroca &) = delete;

    enum class Tentativa {
        Tomada,    // held now (or already)
        Ocupada,   // another station holds it: *texto says who and since when
        Falha,     // the database refused: *texto says why
    };
    // One try, without waiting.  On Tomada the holder (user, station) is recorded for the
    // stations that will wait.
    Tentativa tenta(const QString &usuario, const QString &estacao, QString *texto);
    void solta();
    bool tomada() const;

private:
    db::Conexao *conexao_;
    std::unique_ptr<db::Transacao> tr_;
};

// A request the user stopped waiting for: kept beside the local request file until its
// response is read.
struct Pendente {
    Operacao operacao = Operacao::Emissao;
    QString numero;                    // document number (first number for an inutilisation)
    QString final_;                    // last number (inutilisation)
    QString justificativa;
};

class TQUELTANFe {
public:
    explicit TQUELTANFe(const QString &cnpj);
    ~TQUELTANFe();

    // Asks for the transmitter program and stores its In/Out folders; true when stored.
    bool ConfigPastas();
    // Modo 0: request folder; 1: response folder (asks for the program while empty).
    QString GetPasta(int modo);
    // Hands the local request over, waits and reads the response; true when accepted.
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

    // --- Seams (tests) ---
    // Folder of the local request file and of the pending note (default: the program's).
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
    // The connection the exchange's turn is taken on (default: the program's), and who this
    // station is, as the waiting stations are told (default: the logged user and the
    // machine's name).
    db::Conexao *conexaoVez = nullptr;
    QString usuario;
    QString estacao;
    // When set, the request and response folders in place of the settings (stations run
    // side by side in one test program).
    QString pastaEntrada, pastaSaida;

    // The local request file's path.
    QString ArquivoLocal() const;
    QString ArquivoPendente() const;

private:
    bool Envia(const Pendente &p, const QStringList &linhas);
    // The wait of the exchange, for its turn and for its answer: before each look the
    // window messages go through (or antesDeOlhar runs), then olha looks and says whether the
    // wait is over; every seventh look that did not end it asks continua whether to keep
    // waiting, and a pause of intervaloMs follows each look.  True when a look ended the
    // wait, false when continua said to stop.
    bool Aguarda(const std::function<bool()> &olha, const std::function<bool()> &continua);
    // Waits for the exchange's turn with the looks and question of the answer's wait; false
    // (told to the user) when the database refused or the user stopped waiting.
    bool TomaVez();
    // The hand-over and wait, with the turn held.
    bool Troca(const QString &arquivoLocal);
    bool ResolvePendente(const Pendente &nova);
    enum class Leitura { Ausente, Incompleta, Lida, Falha, Outra };
    // One look at the response file: Lida (removed, *d set) only when it is whole; a whole
    // answer about another document than the request's is Outra (removed, the reason in
    // *falha).
    Leitura LeRespostaInteira(const QString &caminho, const PedidoNFe &pedido, ResultadoRegra *d, QString *falha);
    void Registra(const Pendente &p, bool aceito);

    db::DataSet *munic_ = nullptr;
    QString cnpj_;
    QString rua_;
    QString numero_;
    bool aguardando_ = false;   // handed over, no answer read yet
    std::unique_ptr<VezTroca> vez_;
};

// The refusal message for a cancellation or inutilisation justification (trimmed first);
// empty when it has from 15 to 255 characters.
QString MotivoJustificativa(const QString &justificativa);

// EMPRESA.CNPJ as stored (the value of the first and last record of every request).
QString CNPJEmpresa();

// Pending note (read and write).
bool LePendente(const QString &arquivo, Pendente *p);
bool GravaPendente(const QString &arquivo, const Pendente &p);

// Records an accepted inutilisation range (an earlier row of the same range is replaced).
// Refuses (message, false) a first number above the last or a range holding a number in use.
bool ConfereFaixaInutil(const QString &inicial, const QString &final_);
bool GravaInutilizacao(const QString &inicial, const QString &final_, const QString &justificativa);
// Marks the document's NF-e as cancelled (OPERACAO "08").
void MarcaCancelada(const QString &numero);

// The listing's cancel action once the justification was confirmed: the justification is
// stored on the document, the cancellation requested, and OPERACAO "08" recorded only when
// the transmitter accepts it.
bool CancelaDocumento(TQUELTANFe &t, const QString &numero, const QString &justificativa);
// The listing's DANFE reprint: PRINT "Sim" recorded when the transmitter accepts it.
bool ReimprimeDANFE(TQUELTANFe &t, const QString &numero);
// The listing's e-mail resend: the address kept as the client's (when it changed), then sent.
bool ReenviaEmail(TQUELTANFe &t, const QString &numero, const QString &email);
// The inutilisation action: justification and range checked, the range confirmed, requested,
// and recorded only when the transmitter accepts it.
bool InutilizaFaixa(TQUELTANFe &t, const QString &inicial, const QString &final_, const QString &justificativa);

} // namespace vx::nfe
