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
// - a response is taken only once it is whole (RespostaInteira: every line a record of the
//   response layout ended by CR LF, its status and error-count records there, as many error
//   records as the count says, and its size holding still over a short pause).  Until then
//   the exchange waits exactly as for a response that has not come; one that never becomes
//   whole, or is larger than LimiteResposta, is an error naming the file, nothing is
//   recorded and the file is left where it is;
// - a rejection status (10, 14, 114, 214) is a failure even when no error line came;
// - when the user stops waiting, the request is remembered as pending: before the next
//   request its late response is read, shown and recorded on its document;
// - every failure (copy, missing folder, unreadable response) is said to the user.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

namespace vx::db {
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
// Reads the lines of a response.  The error count is settled after the whole file was read,
// so the order of the count and status lines does not matter.  False (with the reason in
// *falha) when a count or status is not an integer.
bool LeResposta(const QStringList &linhas, RespostaNFe *r, QString *falha = nullptr);
// How much of a response file has arrived.
enum class EstadoResposta {
    Incompleta,   // not (yet) a whole response
    Inteira,      // whole: its records can be taken
    Ilegivel,     // whole in form, but a count or status is not a number
};
// Judges the bytes of a response file; a whole one is read into *r (Ilegivel: the reason in
// *falha).
EstadoResposta ExaminaResposta(const QByteArray &bytes, RespostaNFe *r = nullptr, QString *falha = nullptr);
// Responses beyond this size are never read (no answer of the transmitter comes near it).
constexpr qint64 LimiteResposta = 1024 * 1024;
// The message shown for a response and whether the request succeeded.
struct Desfecho {
    bool aceito = false;
    bool erro = false;   // shown as an error (else as information)
    QString texto;
};
Desfecho AvaliaResposta(const RespostaNFe &r);

// Windows-1252, CR LF; line breaks inside a value are replaced by a blank so that every
// record stays on its line.
QByteArray BytesSolicitacao(const QStringList &linhas);
QStringList LinhasResposta(const QByteArray &bytes);
// A folder setting as a path of this platform: "\" becomes "/", doubled separators collapse.
QString CaminhoNaPasta(const QString &pasta, const QString &arquivo);

// Value forms of the request records.
QString Dinheiro2(const QString &valor);      // "1234,50"
QString Quantidade4(const QString &valor);    // "2,0000"
QString DataCurta(const QVariant &data);      // "dd/mm/yy"

// The request operations.
enum class Operacao { Emissao = 1, Cancelamento = 2, Inutilizacao = 3, Danfe = 4, Email = 5 };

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

    // The local request file's path.
    QString ArquivoLocal() const;
    QString ArquivoPendente() const;

private:
    bool Envia(const Pendente &p, const QStringList &linhas);
    bool ResolvePendente(const Pendente &nova);
    enum class Leitura { Ausente, Incompleta, Lida, Falha };
    // One look at the response file: Lida (removed, *d set) only when it is whole.
    Leitura LeRespostaInteira(const QString &caminho, Desfecho *d, QString *falha);
    void Registra(const Pendente &p, bool aceito);

    db::DataSet *munic_ = nullptr;
    QString cnpj_;
    QString rua_;
    QString numero_;
    bool aguardando_ = false;   // handed over, no answer read yet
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
