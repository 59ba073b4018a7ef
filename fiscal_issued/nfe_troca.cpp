// The NF-e exchange: the formats of its files, the wait, and the request operations.
#include "fiscal_issued/nfe_troca.h"
#include "fiscal_issued/nfe_troca_interno.h"

#include "core/controle.h"
#include "core/db/campo.h"
#include "core/db/conexao.h"
#include "core/db/dataset.h"
#include "core/db/fixo.h"
#include "core/gravacao_arquivo.h"
#include "core/mensagens.h"
#include "core/modulos/modulo_dados.h"
#include "core/modulos/modulos.h"
#include "core/texto1252.h"
#include "core/usecundaria_dados.h"
#include "core/ui/modal.h"
#include "core/db/transacao.h"
#include "core/dono_vez.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QThread>

#include <algorithm>
#include <utility>

namespace vx::nfe {

namespace {

// Held as plain char text and converted with fromUtf8 in Executa, so the accents come out right
// only while this source is stored as UTF-8.
const char *const MsgAguardando = "Resposta do Tarvion-MD ainda não recebido.\r\rPor favor, verifique se Tarvion-MD "
                                  "está ativo.\r\rPermanece aguardando?";

// On text that is not an integer the target keeps its old value; LePedido relies on this to leave
// the operation at its default.
bool nfeInteiro(const QString &v, int *saida)
{
    bool ok = false;
    const int n = v.trimmed().toInt(&ok);
    if (ok)
        *saida = n;
    return ok;
}

// Events are handled once and then the thread sleeps for the whole interval, so the windows do not
// respond during the sleep. A long interval would be felt as a freeze.
void nfeEsperaPadrao(int ms)
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    QThread::msleep(static_cast<unsigned long>(ms));
}

QString nfeDinheiro(Fixo v) { return v.arredonda(2).paraTexto(2); }
QString nfeQuant(Fixo v) { return v.arredonda(4).paraTexto(4); }

} // namespace

// --- Status and response ------------------------------------------------------------------

QString StatusDescr(int codigo)
{
    // The codes form three families: 0 to 19 for emission and what follows it, the hundreds for
    // cancellation and the two hundreds for number ranges. The first four steps share their
    // wording, so 3, 103 and 203 read the same. The value -1 has a text apart from unknown codes.
    switch (codigo) {
    case 0: case 100: case 200: return QStringLiteral("Não criado XML");
    case 1: case 101: case 201: return QStringLiteral("Criado XML");
    case 2: case 102: case 202: return QStringLiteral("Não assinado");
    case 3: case 103: case 203: return QStringLiteral("Assinado");
    case 4: return QStringLiteral("Não validado");
    case 5: return QStringLiteral("Validado");
    case 6: return QStringLiteral("Lote não criado");
    case 7: return QStringLiteral("Lote criado");
    case 8: return QStringLiteral("Lote não enviado");
    case 9: return QStringLiteral("Lote enviado");
    case 10: return QStringLiteral("Lote não aceito");
    case 11: return QStringLiteral("Lote aceita");
    case 12: return QStringLiteral("Consulta não feita");
    case 13: return QStringLiteral("Consulta feita");
    case 14: return QStringLiteral("NF não aceita");
    case 15: return QStringLiteral("NF aceita");
    case 16: return QStringLiteral("NF aceita: Arquivo XML do e-mail não criado");
    case 17: return QStringLiteral("NF aceita: Arquivo XML do e-mail criado");
    case 18: return QStringLiteral("NF aceita: e-mail não enviado");
    case 19: return QStringLiteral("NF aceita: e-mail enviado");
    case 108: case 208: return QStringLiteral("Não enviado");
    case 109: case 209: return QStringLiteral("Enviado");
    case 114: return QStringLiteral("Cancelamento não aceito");
    case 115: return QStringLiteral("Cancelamento aceito");
    case 214: return QStringLiteral("Inutilização não aceita");
    case 215: return QStringLiteral("Inutilização aceita");
    case -1: return QStringLiteral("Status não inicializado");
    default: return QStringLiteral("Status não esperado");
    }
}

bool StatusRecusado(int codigo)
{
    // Only the final "not accepted" codes count. Steps still unfinished, such as 8 (batch not
    // sent), are not refusals here, and AvaliaResposta refuses them just when errors were counted.
    return codigo == 10 || codigo == 14 || codigo == 114 || codigo == 214;
}

// Reads each line as a four-character code with its value behind it. Unknown codes are skipped, a
// repeated code overwrites the earlier value, and error texts add up. On false the result may be
// half filled and must not be used.
bool LeResposta(const QStringList &linhas, RespostaNFe *r, QString *falha)
{
    *r = RespostaNFe();
    bool temContagem = false;
    for (const QString &l : linhas) {
        const QString valor = l.mid(4);
        if (l.startsWith(QLatin1String("0002"))) {
            r->resultado = valor;
        } else if (l.startsWith(QLatin1String("01")) && l.mid(2, 2) == QLatin1String("00")) {
            // The 0100 line carries the error count and is tested before the general 01 case; in
            // the other order the count would be taken for an error text.
            if (!nfeInteiro(valor, &r->erros)) {
                if (falha)
                    *falha = QStringLiteral("número de erros inválido: \"%1\"").arg(valor);
                return false;
            }
            temContagem = true;
        } else if (l.startsWith(QLatin1String("01"))) {
            // Any other code starting with 01 is one error message, quoted and set off by a blank
            // line for the message box.
            r->textosErro += QStringLiteral("\r\r\"") + valor + QLatin1Char('"');
        } else if (l.startsWith(QLatin1String("0620"))) {
            if (!nfeInteiro(valor, &r->status)) {
                if (falha)
                    *falha = QStringLiteral("status inválido: \"%1\"").arg(valor);
                return false;
            }
            r->temStatus = true;
        } else if (l.startsWith(QLatin1String("99")) && l.mid(2, 2) == QLatin1String("80")) {
            r->processada = valor;
        } else if (l.startsWith(QLatin1String("99")) && l.mid(2, 2) == QLatin1String("90")) {
            r->disponiveis = valor;
        }
    }
    Q_UNUSED(temContagem);
    // Settled once the whole file was read: a status 16-19 (accepted, only the e-mail
    // failed) forgives one error whatever the order of the lines.
    if (r->temStatus && r->status >= 16 && r->status <= 19 && r->erros > 0)
        r->erros -= 1;
    // With status 18 and one counted error the count is now 0 and AvaliaResposta reports the note
    // as done; with two errors one remains and the answer is still a refusal.
    return true;
}

// Tells an answer still being written from one that is whole but malformed. Incompleta means look
// again later; Ilegivel means the text is complete but a number in it cannot be read. The record
// is filled only for Inteira and the reason only for Ilegivel.
EstadoResposta ExaminaResposta(const QByteArray &bytes, RespostaNFe *r, QString *falha)
{
    // Every line ended by CR LF: a response cut inside a line is not whole.
    if (bytes.isEmpty() || !bytes.endsWith("\r\n"))
        return EstadoResposta::Incompleta;
    const QStringList linhas = LinhasResposta(bytes);
    // Its status there: the transmitter writes it once it has finished the request.
    const bool temStatus = std::any_of(linhas.begin(), linhas.end(),
                                       [](const QString &l) { return l.startsWith(QLatin1String("0620")); });
    if (!temStatus)
        return EstadoResposta::Incompleta;
    // Parsed into a local record, so the caller's own is untouched when the parse stops halfway.
    RespostaNFe lida;
    QString motivo;
    if (!LeResposta(linhas, &lida, &motivo)) {
        if (falha)
            *falha = motivo;
        return EstadoResposta::Ilegivel;
    }
    if (r)
        *r = lida;
    return EstadoResposta::Inteira;
}

// Turns an answer into the rule result in a fixed order: counted errors refuse first, then a
// refused status, and the rest is done with a notice. The status text heads the message in all
// three cases.
ResultadoRegra AvaliaResposta(const RespostaNFe &r)
{
    const QString status = QStringLiteral("Status da NF-e: ") +
                           (r.temStatus ? QString::number(r.status) + QStringLiteral(" - ") + StatusDescr(r.status)
                                        : QStringLiteral("Status não processado"));
    if (r.erros > 0)
        return ResultadoRegra::recusa(status + QStringLiteral("\r\rTotal de erros: ") + QString::number(r.erros) +
                                      QStringLiteral("\r\rMessagens de erros: ") + r.textosErro);
    if (r.temStatus && StatusRecusado(r.status)) {
        // Not accepted, even with no error line: never recorded as done.
        return ResultadoRegra::recusa(
            status + (r.textosErro.isEmpty() ? QString() : QStringLiteral("\r\rMessagens de erros: ") + r.textosErro));
    }
    QString extra;
    // The processed number and the count of notes left are shown only for result "0001", compared
    // as text with its leading zeros.
    if (r.resultado == QLatin1String("0001"))
        extra = QStringLiteral("Nota fiscal processada: ") + r.processada + QStringLiteral("\rNF-e disponíveis: ") +
                r.disponiveis;
    return ResultadoRegra::feitoComAviso(status + QStringLiteral("\r") + extra);
}

// --- File forms ---------------------------------------------------------------------------

QByteArray BytesSolicitacao(const QStringList &linhas)
{
    // A line break inside a value would start a false record in the file, so breaks become blanks.
    // The CR LF pair is replaced first, which makes it one blank; handled singly it would become
    // two.
    QByteArray b;
    for (QString l : linhas) {
        l.replace(QLatin1String("\r\n"), QLatin1String(" "));
        l.replace(QLatin1Char('\r'), QLatin1Char(' '));
        l.replace(QLatin1Char('\n'), QLatin1Char(' '));
        b += ParaCp1252(l);
        b += "\r\n";
    }
    return b;
}

// The reverse of BytesSolicitacao. "a", CR LF, "b", CR LF splits into "a", "b" and an empty tail,
// which is dropped. Blank lines in the middle stay, and empty input gives an empty list.
QStringList LinhasResposta(const QByteArray &bytes)
{
    const QString t = DeCp1252(bytes);
    QStringList l = t.split(QLatin1String("\r\n"));
    if (!l.isEmpty() && l.last().isEmpty())
        l.removeLast();   // nothing after the last line end
    return l;
}

// Recovers from a request's own lines what identifies it, so a stored file can be sent or checked
// without the Solicitacao that made it. Numbers are trimmed, while the justification is kept
// exactly as written.
PedidoNFe LePedido(const QStringList &linhas)
{
    PedidoNFe p;
    for (const QString &l : linhas) {
        const QString valor = l.mid(4);
        if (l.startsWith(QLatin1String("0002")))
            nfeInteiro(valor, &p.operacao);
        else if (l.startsWith(QLatin1String("0500")))
            p.numero = valor.trimmed();
        else if (l.startsWith(QLatin1String("0600")))
            p.inicial = valor.trimmed();
        else if (l.startsWith(QLatin1String("0601")))
            p.final_ = valor.trimmed();
        else if (l.startsWith(QLatin1String("0520")))
            p.justificativa = valor;
    }
    return p;
}

// Checks that the answer is about the document asked for. Empty text means it fits; otherwise the
// text is the message to show.
QString ConfereDocumento(const RespostaNFe &r, const PedidoNFe &pedido)
{
    const QString processada = r.processada.trimmed();
    if (processada.isEmpty())
        return QString();   // names no document: the turn makes it this request's
    // A request with a first number but no single number is a range.
    const bool faixa = pedido.numero.isEmpty() && !pedido.inicial.isEmpty();
    const QString doPedido = faixa ? pedido.inicial + QStringLiteral(" a ") + pedido.final_ : pedido.numero;
    qulonglong n = 0, ini = 0, fin = 0;
    bool confere = false;
    // Compared as numbers, so "000123" fits a request for "123". For a range of 10 to 20 an answer
    // naming 15 fits and 21 does not. A processed value that is not made of digits fits nothing.
    if (interno::NumeroDoc(processada, &n)) {
        if (faixa)
            confere = interno::NumeroDoc(pedido.inicial, &ini) && interno::NumeroDoc(pedido.final_, &fin) && n >= ini && n <= fin;
        else
            confere = interno::NumeroDoc(pedido.numero, &ini) && n == ini;
    }
    if (confere)
        return QString();
    return QStringLiteral("A resposta do Tarvion-MD é de outro documento: ela diz ter processado a nota fiscal ") +
           processada + QStringLiteral(", e a solicitação era ") + (faixa ? QStringLiteral("da faixa ") : QStringLiteral("do documento ")) +
           (doPedido.isEmpty() ? QStringLiteral("sem número") : doPedido) + QLatin1Char('.');
}

QString CaminhoNaPasta(const QString &pasta, const QString &arquivo)
{
    // Accepts folders typed with backslashes and with or without a final one: "C:\TMD\In\" and
    // "a.txt" give "C:/TMD/In/a.txt". With an empty file name cleanPath drops the last slash and
    // the folder itself remains, which Executa uses for its folder check.
    QString p = pasta.trimmed();
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QDir::cleanPath(p + QLatin1Char('/') + arquivo);
}

QString Dinheiro2(const QString &valor) { return nfeDinheiro(Fixo::deTexto(valor)); }
QString Quantidade4(const QString &valor) { return nfeQuant(Fixo::deTexto(valor)); }

QString DataCurta(const QVariant &data)
{
    const QDate d = data.toDate();
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yy")) : QString();
}

// Empty text means the justification is acceptable. The length is counted after trimming, so
// padding with blanks does not help; 15 and 255 characters pass, 14 and 256 do not.
QString MotivoJustificativa(const QString &justificativa)
{
    const QString j = justificativa.trimmed();
    if (j.size() < 15)
        return QStringLiteral("A justificativa tem que ter no mínimo 15 caracteres.\rFoi digitado ") +
               QString::number(j.size()) + QStringLiteral(" caracteres.\r\rPor favor, refaça a justificativa!");
    if (j.size() > 255)
        return QStringLiteral("A justificativa só pode ter 255 caracteres.\rFoi digitado ") + QString::number(j.size()) +
               QStringLiteral(" caracteres.\r\rPor favor, refaça a justificativa!");
    return QString();
}

// Tells whether a status belongs to the family of the given operation, so an answer to a
// cancellation is not taken as one to an emission. For example, 14 suits an emission but not a
// cancellation, and 115 the reverse. No status, or one outside the known ranges such as 50, proves
// nothing and passes.
bool StatusDaOperacao(const RespostaNFe &r, Operacao op)
{
    if (!r.temStatus)
        return true;
    auto dentro = [&r](int de, int ate) { return r.status >= de && r.status <= ate; };
    if (dentro(0, 19))
        return op == Operacao::Emissao || op == Operacao::Danfe || op == Operacao::Email;
    if (dentro(100, 115))
        return op == Operacao::Cancelamento;
    if (dentro(200, 215))
        return op == Operacao::Inutilizacao;
    return true;
}

// The phrase starts with a lower-case article because callers place it inside a sentence, after
// "enviou" or "Não foi possível enviar".
QString DescricaoSolicitacao(const Solicitacao &s)
{
    const QString n = s.numero.trimmed();
    switch (s.operacao) {
    case Operacao::Emissao:
        return QStringLiteral("a emissão da NF-e ") + n;
    case Operacao::Cancelamento:
        return QStringLiteral("o cancelamento da NF-e ") + n;
    case Operacao::Inutilizacao:
        return QStringLiteral("a inutilização das NF-e ") + n + QStringLiteral(" a ") + s.final_.trimmed();
    case Operacao::Danfe:
        return QStringLiteral("a impressão do DANFE da NF-e ") + n;
    case Operacao::Email:
        return QStringLiteral("o envio por e-mail da NF-e ") + n;
    }
    // Reached when the operation holds a value outside the enumeration, which a cast from a stored
    // number can produce.
    return QStringLiteral("a solicitação do documento ") + n;
}

// --- What both halves share ---------------------------------------------------------------

namespace interno {

bool GravaArquivoInteiro(const QString &caminho, const QByteArray &bytes, QString *falha)
{
    const ResultadoRegra r = GravaArquivo(caminho, bytes);
    if (!r && falha)
        *falha = r.mensagem;
    return r.feito();
}

// Digits alone are accepted, so a sign or a letter makes the text no document number. A value too
// large for 64 bits also returns false, and by then the output has been overwritten; callers must
// use it only on true.
bool NumeroDoc(const QString &t, qulonglong *n)
{
    const QString v = t.trimmed();
    if (v.isEmpty() || !std::all_of(v.begin(), v.end(), [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }))
        return false;
    bool ok = false;
    *n = v.toULongLong(&ok);
    return ok;
}

// Builds the closing advice of a failure message: the menu path for repeating the operation,
// preceded by the folder settings when the folders may be to blame. Callers pass false when
// another station or request was the cause.
QString ComoReenviar(Operacao op, bool culpaDasPastas)
{
    QString onde;
    switch (op) {
    case Operacao::Emissao:
        onde = QStringLiteral("abra o documento em Pedido > Documento Fiscal Emitido e grave-o de novo: o programa "
                              "pergunta \"Emitir NF-e ?\".");
        break;
    case Operacao::Danfe:
        onde = QStringLiteral("abra o documento em Pedido > Documento Fiscal Emitido: o programa pergunta "
                              "\"Deseja reimprimir DANFE ?\".");
        break;
    case Operacao::Cancelamento:
        onde = QStringLiteral("use Outros > Escrituração Fiscal > Cancelar NF-e.");
        break;
    case Operacao::Inutilizacao:
        onde = QStringLiteral("use Outros > Escrituração Fiscal > Inutilizar NF-e.");
        break;
    case Operacao::Email:
        onde = QStringLiteral("use Outros > Escrituração Fiscal > Reenviar e-mail da NF-e.");
        break;
    }
    const QString pastas = culpaDasPastas
        ? QStringLiteral("\r\rAs pastas In e Out do Tarvion-MD são as configurações NFE_IN e NFE_OUT da empresa: "
                         "corrija-as com vorelix-config BANCO NFE_IN=pasta NFE_OUT=pasta, ou deixe-as vazias para "
                         "que o programa peça o endereço do Tarvion-MD no próximo envio.")
        : QString();
    return pastas + QStringLiteral("\r\rPara enviar a solicitação depois, ") + onde;
}

} // namespace interno

// --- The step lock -------------------------------------------------------------------------

VezTroca::~VezTroca() { solta(); }

// The turn is held exactly as long as its transaction is active; there is no separate flag to keep
// in step.
bool VezTroca::tomada() const { return tr_ && tr_->ativa(); }

// Can be called repeatedly, and also serves the destructor, which is why errors from the rollback
// stop here. The ownership record is dropped before the transaction that backs it.
void VezTroca::solta()
{
    posse_.reset();
    if (!tr_)
        return;
    try {
        if (tr_->ativa())
            tr_->rollback();   // nothing was written in it: the lock alone goes
    } catch (const std::exception &) {
        // A lost connection has let the lock go already.
    }
    tr_.reset();
}

// Checks that a turn believed held is still real by querying through its own transaction, since a
// lost connection takes the lock with it. A false answer does not release anything; that is left
// to solta.
bool VezTroca::confirma()
{
    if (!tomada() || !conexao_ || !conexao_->conectado())
        return false;
    try {
        conexao_->linhas(*tr_, QStringLiteral("select ID from NFE_TROCA where ID = 1"));
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

// Tries to take the turn without blocking. The lock is a row held by the open transaction tr_, so
// on success that transaction must stay open until solta. Ocupada means another station has the
// row; Falha fills the text with the reason.
VezTroca::Tentativa VezTroca::tenta(QString *texto)
{
    if (tomada())
        return Tentativa::Tomada;
    if (!conexao_ || !conexao_->conectado()) {
        *texto = conexao_ && conexao_->perdida() ? db::MsgConexaoPerdida() : QStringLiteral("sem conexão com o banco de dados");
        return Tentativa::Falha;
    }
    try {
        // Two rounds are enough: on a new database the first finds no row and creates it, and the
        // second locks it. Normally the first round returns.
        for (int vez = 0; vez < 2; ++vez) {
            tr_ = std::make_unique<db::Transacao>(conexao_, QStringLiteral("VezTrocaNFe"));
            tr_->setIsolamento(db::Transacao::Isolamento::LeituraConfirmada);
            // No waiting: a row held elsewhere raises an error at once, which becomes Ocupada
            // below, where a waiting transaction would block the program. These settings must be
            // made before the transaction starts.
            tr_->setSemEspera(true);
            tr_->inicia();
            try {
                // An empty result means the row does not exist yet. A row that is taken shows up
                // as the exception below, not as an empty result.
                if (!conexao_->linhas(*tr_, SqlTomaERegistra(VezTrocaNFe, QStringLiteral("select ID from NFE_TROCA where ID = 1")),
                                      EstacaoEUsuario(estacao_, usuario_))
                         .empty()) {
                    posse_ = std::make_unique<PosseVez>(conexao_, VezTrocaNFe);
                    return Tentativa::Tomada;
                }
            } catch (const db::ErroBanco &e) {
                // The failed transaction is ended before the error is examined, so tomada does not
                // report a turn that was not obtained.
                tr_->rollback();
                tr_.reset();
                if (!e.registroEmUso())
                    throw;
                return Tentativa::Ocupada;
            }
            // The first use on this database: the lock's row is made (by one station; the
            // other's insert finds it there or fails on the key, and both lock it next).
            tr_->rollback();
            tr_.reset();
            try {
                // Runs without tr_, which was rolled back above, so the new row does not depend on
                // the lock's transaction, which ends in a rollback.
                conexao_->executa(QStringLiteral("insert into NFE_TROCA (ID) select 1 from RDB$DATABASE "
                                                 "where not exists (select 1 from NFE_TROCA where ID = 1)"));
            } catch (const db::ErroBanco &e) {
                // A duplicate key or a busy row means another station is creating the same row, so
                // the next round can go on and try to lock it.
                if (!e.chaveDuplicada() && !e.registroEmUso())
                    throw;
            }
        }
        *texto = QStringLiteral("a linha da vez da troca de NF-e (NFE_TROCA) não pôde ser criada");
        return Tentativa::Falha;
    } catch (const std::exception &e) {
        // Releases whatever was half taken before reporting, so a later tenta starts from nothing.
        solta();
        const auto *eb = dynamic_cast<const db::ErroBanco *>(&e);
        *texto = eb ? eb->mensagem() : QString::fromUtf8(e.what());
        return Tentativa::Falha;
    }
}

// --- The exchange -------------------------------------------------------------------------

TQUELTANFe::TQUELTANFe(const QString &cnpj)
    : pastaLocal(QCoreApplication::applicationDirPath()), espera(nfeEsperaPadrao), cnpj_(cnpj)
{
}

TQUELTANFe::~TQUELTANFe() = default;

QString TQUELTANFe::ArquivoLocal() const { return CaminhoNaPasta(pastaLocal, interno::NomeSolic()); }

db::Conexao *TQUELTANFe::Conexao() const
{
    // The station's own connection comes first, then the module's. The result can be null, which
    // tenta reports as no connection.
    return conexaoEstacao ? conexaoEstacao : (FModule ? FModule->conexao() : nullptr);
}

QString TQUELTANFe::Quem() const { return usuario.isEmpty() ? UsuarioAtual : usuario; }

QString TQUELTANFe::Estacao() const { return estacao.isEmpty() ? QSysInfo::machineHostName() : estacao; }

QString TQUELTANFe::Por() const { return Quem().left(31) + QStringLiteral(" (") + Estacao() + QLatin1Char(')'); }

void TQUELTANFe::Marca(const char *momento) const
{
    // The step hook is optional; with none set the call does nothing.
    if (aoPasso)
        aoPasso(momento);
}

// Asks where the transmitter's program is and derives both folders from its location: choosing
// C:/TMD/x.exe stores C:/TMD/In/ and C:/TMD/Out/. Answering no to the confirmation opens the
// choice again.
bool TQUELTANFe::ConfigPastas()
{
    QString pasta;
    for (;;) {
        const QString escolhido =
            escolhePrograma ? escolhePrograma()
                            : EscolheArquivo(nullptr, QStringLiteral("Configurando endereço do Tarvion-MD"),
                                             QStringLiteral("Endereço do Tarvion-MD"), QStringLiteral("TarvionMD (*.exe)"));
        // A cancelled dialog lets the user leave: nothing is stored and the caller says so.
        if (escolhido.trimmed().isEmpty())
            return false;
        pasta = QFileInfo(escolhido.trimmed()).absolutePath() + QLatin1Char('/');
        if (MsgSimNao(pasta + QStringLiteral("\r\rConfirma endereço do Tarvion-MD?")))
            break;
    }
    // CaminhoNaPasta removes the final slash, so it is put back before storing. Both folders are
    // written together, after the confirmation.
    Controle::GravaNFeIn(CaminhoNaPasta(pasta, QStringLiteral("In")) + QLatin1Char('/'));
    Controle::GravaNFeOut(CaminhoNaPasta(pasta, QStringLiteral("Out")) + QLatin1Char('/'));
    return true;
}

// Mode 0 is the In folder and any other value the Out folder. A folder set on the object wins over
// the stored one, and an empty result means the user gave up configuring.
QString TQUELTANFe::GetPasta(int modo)
{
    const QString fixa = (modo == 0 ? pastaEntrada : pastaSaida).trimmed();
    if (!fixa.isEmpty())
        return fixa;
    const QString coluna = modo == 0 ? QStringLiteral("NFe_In") : QStringLiteral("NFe_Out");
    QString p = Controle::TextoDoControle(coluna).trimmed();
    // ConfigPastas writes to the stored settings and returns no path, so the column is read again
    // after it. One pass through the dialog fills both columns, and the call for the other folder
    // then finds its value.
    while (p.isEmpty()) {
        if (!ConfigPastas())
            return QString();
        p = Controle::TextoDoControle(coluna).trimmed();
    }
    return p;
}

// The general wait: look, pause, look again, and ask the user from time to time. True means the
// look said the matter is over, not that it went well; false comes only from the user declining to
// go on.
bool TQUELTANFe::Aguarda(const std::function<bool()> &olha, const std::function<bool()> &continua)
{
    int olhadas = 0;
    for (;;) {
        // The hook takes the place of event handling, so when one is set nothing here keeps the
        // windows alive before a look.
        if (antesDeOlhar)
            antesDeOlhar();
        else
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        ++olhadas;
        if (olha())
            return true;
        // The question comes after seven fruitless looks, which in the first round means six
        // pauses. Saying yes restarts the count, and the pause below still happens before the next
        // look.
        if (olhadas == 7) {
            if (!continua())
                return false;
            olhadas = 0;
        }
        espera(intervaloMs);
    }
}

namespace {

// The keep-waiting question while another station holds the step lock, naming it and since
// when (it may have stopped answering); to a user with full access, after "Não", the way to
// end that station's connection.  True to keep waiting (the next look takes the turn when the
// holder was ended).
bool nfeAguardaAVez(db::Conexao *conexao, const Solicitacao &s, bool entregue)
{
    const std::optional<DonoVez> dono = LeDonoVez(conexao, VezTrocaNFe);
    // The holder is named, and ending its connection offered, only when the record points to
    // another station; otherwise the question speaks of a station without a name.
    const bool nomeado = dono && dono->outraEstacao();
    const QString oQue = QStringLiteral("a troca de NF-e com o Tarvion-MD");
    if (MsgSimNao(QStringLiteral("A troca de NF-e com o Tarvion-MD está ocupada ") +
                  (nomeado ? QStringLiteral("pela ") + DescreveDono(*dono) + QStringLiteral(".\r\r") + ComoSeLibera()
                           : QStringLiteral("por outra estação.")) +
                  QStringLiteral("\r\rPermanece aguardando?")))
        return true;
    if (nomeado && OfereceEncerrarDono(conexao, *dono, oQue))
        return true;
    // The wording depends on whether this request was already handed over. If it was, it stays
    // registered and its answer can still be read; if not, the user is told how to send it again.
    MsgInformacao(entregue ? QStringLiteral("A solicitação enviada continua registrada: sua resposta será lida e registrada "
                                            "na próxima operação de NF-e de qualquer estação.")
                           : QStringLiteral("Solicitação não enviada.") + interno::ComoReenviar(s.operacao, false));
    return false;
}

// Begins in lower case for use inside a sentence; the discard question in Executa replaces the
// first letter to open a sentence with it.
QString nfeQuemEnviou(const SolicitacaoRegistrada &o)
{
    return QStringLiteral("a estação ") + o.estacao.trimmed() + QStringLiteral(" (usuário ") + o.usuario.trimmed() +
           QStringLiteral(") enviou ") + DescricaoSolicitacao(o) + QStringLiteral(" em ") +
           o.enviada.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
}

} // namespace

// Carries one request from the folder checks to its answer. Anda does a single step of the
// exchange, olha repeats it and shows its messages, continua asks the user, and Aguarda drives the
// two. The result is true only when a step ended as Concluido and accepted.
bool TQUELTANFe::Executa(const Solicitacao &s, const QByteArray &bytes)
{
    pastaIn_ = GetPasta(0);
    pastaOut_ = GetPasta(1);
    if (pastaIn_.isEmpty() || pastaOut_.isEmpty()) {
        MsgErro(QStringLiteral("Pastas do Tarvion-MD não configuradas.\r\rSolicitação não enviada."));
        return false;
    }
    for (const QString &p : {pastaIn_, pastaOut_}) {
        // Both folders are checked before the first step, so a missing one stops the request while
        // nothing has been handed over.
        if (!QFileInfo(CaminhoNaPasta(p, QString())).isDir()) {
            MsgErro(QStringLiteral("Pasta do Tarvion-MD não encontrada:\r\r") + p + QStringLiteral("\r\rSolicitação não enviada.") +
                    interno::ComoReenviar(s.operacao));
            return false;
        }
    }

    // Zero until the request is handed over. Anda receives its address on each step, and the
    // questions below use it to tell this request from another station's.
    qint64 meuId = 0;
    bool aceito = false;
    Passo ultimo;
    // The id of a discarded request the user has just declared unprocessed. It is handed to one
    // step and cleared by the exchange, so a confirmation is not reused by a later look.
    qint64 naoProcessada = 0;
    QStringList mostradas;
    // True ends the wait for success and failure alike; aceito keeps the difference. False leaves
    // the next look to Aguarda.
    auto olha = [&] {
        // A request handed over in a look is looked for at once: a transmitter that answers
        // at the moment is read without a pause.
        for (int vez = 0; vez < 3; ++vez) {
            // Aguarda has already handled events before the first pass, so only the repeats need
            // it.
            if (vez > 0) {
                if (antesDeOlhar)
                    antesDeOlhar();
                else
                    QCoreApplication::processEvents(QEventLoop::AllEvents);
            }
            ultimo = Anda(&s, bytes, &meuId, 0, std::exchange(naoProcessada, 0));
            // This question is limited to the first pass, so one look asks it at most once. It
            // appears when a discarded request without a read answer blocks this one, and only to
            // a full-access user.
            if (ultimo.fim == Passo::Falha && ultimo.pendente && Administrador && vez == 0 &&
                MsgSimNao(QStringLiteral("Não foi possível enviar ") + DescricaoSolicitacao(s) + QStringLiteral(": ") +
                          nfeQuemEnviou(*ultimo.pendente) + QStringLiteral(", e a solicitação foi descartada por ") +
                          ultimo.pendente->por +
                          QStringLiteral(" sem que sua resposta fosse lida: o Tarvion-MD ainda pode respondê-la.\r\r"
                                         "Confirma que o Tarvion-MD não processou essa solicitação?"))) {
                // Given up for good: this request goes in the next step.
                naoProcessada = ultimo.pendente->id;
                // Goes back to Anda at once with the confirmed id, skipping the messages of the
                // step that failed.
                continue;
            }
            for (const ResultadoRegra &m : ultimo.mensagens) {
                // What a look finds again (a row another user still holds) is told once.
                if (mostradas.contains(m.mensagem))
                    continue;
                mostradas << m.mensagem;
                MostraResultado(m);
            }
            switch (ultimo.fim) {
            case Passo::Concluido:
                aceito = ultimo.aceito;
                return true;
            // A failure also ends the wait: its messages were shown above and aceito is still
            // false.
            case Passo::Falha:
                return true;
            // Just handed over: the next pass looks for the answer at once, without the pause.
            case Passo::Entregue:
                continue;
            case Passo::Ocupado:
            case Passo::Aguarda:
                return false;
            }
        }
        return false;
    };
    auto continua = [&] {
        // A busy turn is handled first and by itself, because the step did not get as far as
        // knowing which request is open.
        if (ultimo.fim == Passo::Ocupado)
            return nfeAguardaAVez(Conexao(), s, meuId != 0);
        // With no open request reported, or with the open one carrying this id, the wait is for
        // this request's own answer; otherwise another station's request is in the way.
        const bool minha = !ultimo.aberta || ultimo.aberta->id == meuId;
        const QString pergunta =
            minha ? QString::fromUtf8(MsgAguardando)
                  : QStringLiteral("Outra solicitação ao Tarvion-MD está em andamento: ") + nfeQuemEnviou(*ultimo.aberta) +
                        QStringLiteral(".\r\rSó uma solicitação por vez pode ser enviada.\r\rPermanece aguardando?");
        if (MsgSimNao(pergunta))
            return true;
        // Said only after the user stops waiting, since until then the file may still be completed
        // by the transmitter.
        if (ultimo.respostaIncompleta)
            MsgErro(QStringLiteral("Resposta do Tarvion-MD incompleta:\r\r") + ultimo.arquivoResposta +
                    QStringLiteral("\r\rNada foi registrado.  O arquivo foi mantido na pasta."));
        // Only a full-access user may give up a request out, and only by saying so.
        if (Administrador && ultimo.aberta &&
            MsgSimNao(QStringLiteral("Descartar a solicitação ao Tarvion-MD que aguarda resposta?\r\r") +
                      nfeQuemEnviou(*ultimo.aberta).replace(0, 1, QLatin1Char('A')) +
                      QStringLiteral(".\r\rUma resposta que chegar depois será registrada no documento que ela citar; "
                                     "uma rejeição, que não cita documento, não poderá ser registrada."))) {
            // A step with no request and no bytes: it is given the open request's id to discard
            // and has nothing of its own to send.
            const Passo d = Anda(nullptr, QByteArray(), &meuId, ultimo.aberta->id);
            for (const ResultadoRegra &m : d.mensagens)
                MostraResultado(m);
            // Another station's request given up: this one's goes at the next look.
            if (!minha && d.fim != Passo::Falha)
                return true;
        }
        if (!minha) {
            // Never handed over: nothing of it is out.
            MsgErro(QStringLiteral("Outra solicitação ao Tarvion-MD continua em andamento: ") + nfeQuemEnviou(*ultimo.aberta) +
                    QStringLiteral(".\r\rSolicitação não enviada.") + interno::ComoReenviar(s.operacao, false));
        }
        // Ends the wait with aceito false. The request's own record is not touched here, so an own
        // request that was not discarded stays open.
        return false;
    };
    // The returned value is ignored on purpose, as olha answers true for a failure too; aceito
    // holds the outcome.
    Aguarda(olha, continua);
    return aceito;
}

// Sends a request file that already exists. The bytes go out exactly as read, and the Solicitacao
// is rebuilt from them just to identify and describe the request.
bool TQUELTANFe::EnviaSolic(const QString &arquivoLocal)
{
    QFile local(arquivoLocal);
    if (!local.open(QIODevice::ReadOnly)) {
        MsgErro(QStringLiteral("Não foi possível ler a solicitação:\r\r") + arquivoLocal + QStringLiteral("\r\r") + local.errorString());
        return false;
    }
    const QByteArray bytes = local.readAll();
    local.close();
    const PedidoNFe pedido = LePedido(LinhasResposta(bytes));
    Solicitacao s;
    // The cast is made only for values 1 to 5; any other number leaves the operation at its
    // default.
    if (pedido.operacao >= 1 && pedido.operacao <= 5)
        s.operacao = static_cast<Operacao>(pedido.operacao);
    const bool faixa = s.operacao == Operacao::Inutilizacao;
    // A range request keeps its first number in 0600, not 0500, so numero is taken from there,
    // matching what InutilizaNFe sets.
    s.numero = faixa ? pedido.inicial : pedido.numero;
    s.final_ = faixa ? pedido.final_ : QString();
    s.justificativa = pedido.justificativa;
    return Executa(s, bytes);
}

// The common way out for the operations that build their own lines. The local copy is written
// first, and if that fails nothing reaches the exchange.
bool TQUELTANFe::Envia(const Solicitacao &s, const QStringList &linhas)
{
    // The local request stays in the program's folder after sending.
    const QByteArray bytes = BytesSolicitacao(linhas);
    QString falha;
    if (!interno::GravaArquivoInteiro(ArquivoLocal(), bytes, &falha)) {
        MsgErro(QStringLiteral("Não foi possível gravar a solicitação:\r\r") + falha);
        return false;
    }
    return Executa(s, bytes);
}

} // namespace vx::nfe
