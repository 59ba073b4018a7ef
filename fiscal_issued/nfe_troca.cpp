#include "fiscal_issued/nfe_troca.h"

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
#include "fiscal_issued/impressao_df.h"
#include "core/db/gravacao_conjunta.h"
#include "core/db/transacao.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QThread>

#include <algorithm>

namespace vx::nfe {

namespace {

const char *const MsgAguardando = "Resposta do Tarvion-MD ainda não recebido.\r\rPor favor, verifique se Tarvion-MD "
                                  "está ativo.\r\rPermanece aguardando?";

QString nfeNomeArquivoSolic() { return QStringLiteral("NFE_SOLIC.TXT"); }
QString nfeNomeArquivoResp() { return QStringLiteral("NFE_RESP.TXT"); }

bool nfeInteiro(const QString &v, int *saida)
{
    bool ok = false;
    const int n = v.trimmed().toInt(&ok);
    if (ok)
        *saida = n;
    return ok;
}

// Writes bytes through the file writer (whole under a temporary name, then renamed over the
// target); falha gets the sentence naming the file and the cause.
bool nfeGravaInteiro(const QString &caminho, const QByteArray &bytes, QString *falha)
{
    const ResultadoRegra r = GravaArquivo(caminho, bytes);
    if (!r && falha)
        *falha = r.mensagem;
    return r.feito();
}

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
    return codigo == 10 || codigo == 14 || codigo == 114 || codigo == 214;
}

bool LeResposta(const QStringList &linhas, RespostaNFe *r, QString *falha)
{
    *r = RespostaNFe();
    bool temContagem = false;
    for (const QString &l : linhas) {
        const QString valor = l.mid(4);
        if (l.startsWith(QLatin1String("0002"))) {
            r->resultado = valor;
        } else if (l.startsWith(QLatin1String("01")) && l.mid(2, 2) == QLatin1String("00")) {
            if (!nfeInteiro(valor, &r->erros)) {
                if (falha)
                    *falha = QStringLiteral("número de erros inválido: \"%1\"").arg(valor);
                return false;
            }
            temContagem = true;
        } else if (l.startsWith(QLatin1String("01"))) {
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
    return true;
}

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
    if (r.resultado == QLatin1String("0001"))
        extra = QStringLiteral("Nota fiscal processada: ") + r.processada + QStringLiteral("\rNF-e disponíveis: ") +
                r.disponiveis;
    return ResultadoRegra::feitoComAviso(status + QStringLiteral("\r") + extra);
}

// --- File forms ---------------------------------------------------------------------------

QByteArray BytesSolicitacao(const QStringList &linhas)
{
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

QStringList LinhasResposta(const QByteArray &bytes)
{
    const QString t = DeCp1252(bytes);
    QStringList l = t.split(QLatin1String("\r\n"));
    if (!l.isEmpty() && l.last().isEmpty())
        l.removeLast();   // nothing after the last line end
    return l;
}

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
    }
    return p;
}

namespace {

// A document number as a number (leading zeros and blanks aside); false when it is not one.
bool nfeNumeroDoc(const QString &t, qulonglong *n)
{
    const QString v = t.trimmed();
    if (v.isEmpty() || !std::all_of(v.begin(), v.end(), [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }))
        return false;
    bool ok = false;
    *n = v.toULongLong(&ok);
    return ok;
}

} // namespace

QString ConfereDocumento(const RespostaNFe &r, const PedidoNFe &pedido)
{
    const QString processada = r.processada.trimmed();
    if (processada.isEmpty())
        return QString();   // names no document: the turn makes it this request's
    const bool faixa = pedido.numero.isEmpty() && !pedido.inicial.isEmpty();
    const QString doPedido = faixa ? pedido.inicial + QStringLiteral(" a ") + pedido.final_ : pedido.numero;
    qulonglong n = 0, ini = 0, fin = 0;
    bool confere = false;
    if (nfeNumeroDoc(processada, &n)) {
        if (faixa)
            confere = nfeNumeroDoc(pedido.inicial, &ini) && nfeNumeroDoc(pedido.final_, &fin) && n >= ini && n <= fin;
        else
            confere = nfeNumeroDoc(pedido.numero, &ini) && n == ini;
    }
    if (confere)
        return QString();
    return QStringLiteral("A resposta do Tarvion-MD é de outro documento: ela diz ter processado a nota fiscal ") +
           processada + QStringLiteral(", e a solicitação era ") + (faixa ? QStringLiteral("da faixa ") : QStringLiteral("do documento ")) +
           (doPedido.isEmpty() ? QStringLiteral("sem número") : doPedido) + QLatin1Char('.');
}

QString CaminhoNaPasta(const QString &pasta, const QString &arquivo)
{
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

// --- Pending note -------------------------------------------------------------------------

bool LePendente(const QString &arquivo, Pendente *p)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QStringList l = LinhasResposta(f.readAll());
    int op = 0;
    if (l.isEmpty() || !nfeInteiro(l.value(0), &op) || op < 1 || op > 5)
        return false;
    p->operacao = static_cast<Operacao>(op);
    p->numero = l.value(1);
    p->final_ = l.value(2);
    p->justificativa = l.value(3);
    return true;
}

bool GravaPendente(const QString &arquivo, const Pendente &p)
{
    return nfeGravaInteiro(arquivo,
                           BytesSolicitacao({QString::number(static_cast<int>(p.operacao)), p.numero, p.final_,
                                             p.justificativa}),
                           nullptr);
}

// --- The exchange's turn ------------------------------------------------------------------

VezTroca::~VezTroca() { solta(); }

bool VezTroca::tomada() const { return tr_ && tr_->ativa(); }

void VezTroca::solta()
{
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

VezTroca::Tentativa VezTroca::tenta(const QString &usuario, const QString &estacao, QString *texto)
{
    if (tomada())
        return Tentativa::Tomada;
    if (!conexao_ || !conexao_->conectado()) {
        *texto = QStringLiteral("sem conexão com o banco de dados");
        return Tentativa::Falha;
    }
    try {
        for (int vez = 0; vez < 2; ++vez) {
            tr_ = std::make_unique<db::Transacao>(conexao_, QStringLiteral("VezTrocaNFe"));
            tr_->setIsolamento(db::Transacao::Isolamento::LeituraConfirmada);
            tr_->setSemEspera(true);
            tr_->inicia();
            try {
                const auto linhas =
                    conexao_->linhas(*tr_, QStringLiteral("select ID from NFE_TROCA where ID = 1 with lock"));
                if (!linhas.empty())
                    break;
            } catch (const db::ErroBanco &e) {
                tr_->rollback();
                tr_.reset();
                if (!e.registroEmUso())
                    throw;
                // Held by another station: say who took it last.
                const auto quem = conexao_->linhas(
                    QStringLiteral("select USUARIO, ESTACAO, DESDE from NFE_TROCA where ID = 2"));
                if (quem.empty() || quem[0].value(1).toString().trimmed().isEmpty()) {
                    *texto = QStringLiteral("outra estação");
                } else {
                    const QVariantList &q = quem[0];
                    *texto = QStringLiteral("a estação ") + q.value(1).toString().trimmed() + QStringLiteral(" (usuário ") +
                             q.value(0).toString().trimmed() + QStringLiteral(", desde ") +
                             q.value(2).toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")) + QLatin1Char(')');
                }
                return Tentativa::Ocupada;
            }
            // The first use on this database: the turn's row is made (by one station; the
            // other's insert finds it there or fails on the key, and both lock it next).
            tr_->rollback();
            tr_.reset();
            try {
                conexao_->executa(QStringLiteral("insert into NFE_TROCA (ID) select 1 from RDB$DATABASE "
                                                 "where not exists (select 1 from NFE_TROCA where ID = 1)"));
            } catch (const db::ErroBanco &e) {
                if (!e.chaveDuplicada() && !e.registroEmUso())
                    throw;
            }
        }
        if (!tomada()) {
            *texto = QStringLiteral("a linha da vez da troca de NF-e (NFE_TROCA) não pôde ser criada");
            return Tentativa::Falha;
        }
        // Who holds it, for the stations that will wait (only the holder writes this row).
        conexao_->executa(QStringLiteral("update or insert into NFE_TROCA (ID, USUARIO, ESTACAO, DESDE) "
                                         "values (2, ?, ?, current_timestamp) matching (ID)"),
                          {usuario.left(31), estacao.left(100)});
        return Tentativa::Tomada;
    } catch (const std::exception &e) {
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

QString TQUELTANFe::ArquivoLocal() const { return CaminhoNaPasta(pastaLocal, nfeNomeArquivoSolic()); }
QString TQUELTANFe::ArquivoPendente() const { return CaminhoNaPasta(pastaLocal, QStringLiteral("NFE_PENDENTE.TXT")); }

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
    Controle::GravaNFeIn(CaminhoNaPasta(pasta, QStringLiteral("In")) + QLatin1Char('/'));
    Controle::GravaNFeOut(CaminhoNaPasta(pasta, QStringLiteral("Out")) + QLatin1Char('/'));
    return true;
}

QString TQUELTANFe::GetPasta(int modo)
{
    const QString fixa = (modo == 0 ? pastaEntrada : pastaSaida).trimmed();
    if (!fixa.isEmpty())
        return fixa;
    const QString coluna = modo == 0 ? QStringLiteral("NFe_In") : QStringLiteral("NFe_Out");
    QString p = Controle::TextoDoControle(coluna).trimmed();
    while (p.isEmpty()) {
        if (!ConfigPastas())
            return QString();
        p = Controle::TextoDoControle(coluna).trimmed();
    }
    return p;
}

TQUELTANFe::Leitura TQUELTANFe::LeRespostaInteira(const QString &caminho, const PedidoNFe &pedido, ResultadoRegra *d,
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
    const QByteArray bytes = f.read(LimiteResposta + 1);
    f.close();
    if (bytes.size() > LimiteResposta) {
        *falha = QStringLiteral("A resposta tem mais que o limite de %1 bytes.").arg(LimiteResposta);
        return Leitura::Falha;
    }
    RespostaNFe r;
    switch (ExaminaResposta(bytes, &r, falha)) {
    case EstadoResposta::Incompleta:
        return Leitura::Incompleta;
    case EstadoResposta::Ilegivel:
        return Leitura::Falha;
    case EstadoResposta::Inteira:
        break;
    }
    // Whole in form; taken only when nothing more is being added to it.
    espera(assentaMs);
    fi.refresh();
    if (!fi.exists() || fi.size() != bytes.size())
        return Leitura::Incompleta;
    QFile::remove(caminho);
    const QString outro = ConfereDocumento(r, pedido);
    if (!outro.isEmpty()) {
        *falha = outro;
        return Leitura::Outra;
    }
    *d = AvaliaResposta(r);
    return Leitura::Lida;
}

void TQUELTANFe::Registra(const Pendente &p, bool aceito)
{
    if (!aceito)
        return;
    switch (p.operacao) {
    case Operacao::Emissao:
    case Operacao::Danfe:
        df::MarcaImpresso(p.numero);
        break;
    case Operacao::Cancelamento:
        MarcaCancelada(p.numero);
        break;
    case Operacao::Inutilizacao:
        GravaInutilizacao(p.numero, p.final_, p.justificativa);
        break;
    case Operacao::Email:
        break;
    }
}

namespace {

PedidoNFe nfePedidoDe(const Pendente &p)
{
    PedidoNFe r;
    r.operacao = static_cast<int>(p.operacao);
    if (p.operacao == Operacao::Inutilizacao) {
        r.inicial = p.numero.trimmed();
        r.final_ = p.final_.trimmed();
    } else {
        r.numero = p.numero.trimmed();
    }
    return r;
}

// Where the folders are set and how the request is made again, for a request not sent.
QString nfeComoReenviar(int operacao, bool culpaDasPastas = true)
{
    QString onde;
    switch (static_cast<Operacao>(operacao)) {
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
    default:
        onde = QStringLiteral("faça de novo a operação que a enviou.");
        break;
    }
    const QString pastas = culpaDasPastas
        ? QStringLiteral("\r\rAs pastas In e Out do Tarvion-MD são as configurações NFE_IN e NFE_OUT da empresa: "
                         "corrija-as com vorelix-config BANCO NFE_IN=pasta NFE_OUT=pasta, ou deixe-as vazias para "
                         "que o programa peça o endereço do Tarvion-MD no próximo envio.")
        : QString();
    return pastas + QStringLiteral("\r\rPara enviar a solicitação depois, ") + onde;
}

} // namespace

// A late response to the request the user stopped waiting for is read, shown and recorded
// before anything new is handed over.  False when the new request must not go now.
bool TQUELTANFe::ResolvePendente(const Pendente &nova)
{
    Pendente p;
    if (!LePendente(ArquivoPendente(), &p))
        return true;
    const QString pastaOut = GetPasta(1);
    const QString pastaIn = GetPasta(0);
    if (pastaOut.isEmpty() || pastaIn.isEmpty())
        return false;
    const QString resp = CaminhoNaPasta(pastaOut, nfeNomeArquivoResp());
    ResultadoRegra d;
    QString falha;
    switch (LeRespostaInteira(resp, nfePedidoDe(p), &d, &falha)) {
    case Leitura::Lida: {
        QFile::remove(ArquivoPendente());
        ResultadoRegra mostrado = d;
        mostrado.mensagem = QStringLiteral("Resposta da solicitação anterior (documento ") + p.numero +
                            QStringLiteral("):\r\r") + d.mensagem;
        MostraResultado(mostrado);
        Registra(p, d.feito());
        return true;
    }
    case Leitura::Falha:
        // An answer that can never be taken: nothing recorded; the new request replaces it.
        MsgErro(QStringLiteral("Resposta do Tarvion-MD ilegível:\r\r") + resp + QStringLiteral("\r\r") + falha +
                QStringLiteral("\r\rNada foi registrado da solicitação anterior (documento ") + p.numero +
                QStringLiteral(")."));
        QFile::remove(ArquivoPendente());
        return true;
    case Leitura::Outra:
        // Not the answer it waits for: set aside, and the request is still unanswered.
        MsgErro(falha + QStringLiteral("\r\rNada foi registrado da solicitação anterior (documento ") + p.numero +
                QStringLiteral(")."));
        break;
    case Leitura::Incompleta:
        MsgErro(QStringLiteral("Resposta do Tarvion-MD incompleta:\r\r") + resp +
                QStringLiteral("\r\rNada foi registrado da solicitação anterior (documento ") + p.numero +
                QStringLiteral(")."));
        break;
    case Leitura::Ausente:
        break;
    }
    const QString req = CaminhoNaPasta(pastaIn, nfeNomeArquivoSolic());
    const bool mesmaEmissao = p.operacao == Operacao::Emissao && nova.operacao == Operacao::Emissao &&
                              p.numero.trimmed() == nova.numero.trimmed();
    if (mesmaEmissao && !QFile::exists(req)) {
        // The transmitter took that issue and has not answered: sending it again could
        // authorise the same NF-e twice.
        MsgErro(QStringLiteral("A emissão da NF-e ") + p.numero +
                QStringLiteral(" ainda aguarda resposta do Tarvion-MD.\r\rNova emissão negada até que a resposta seja recebida."));
        return false;
    }
    if (!MsgSimNao(QStringLiteral("A solicitação anterior ao Tarvion-MD (documento ") + p.numero +
                   QStringLiteral(") ainda não foi respondida.\r\rDescartar a solicitação anterior?")))
        return false;
    QFile::remove(ArquivoPendente());
    return true;
}

bool TQUELTANFe::Aguarda(const std::function<bool()> &olha, const std::function<bool()> &continua)
{
    int olhadas = 0;
    for (;;) {
        if (antesDeOlhar)
            antesDeOlhar();
        else
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        ++olhadas;
        if (olha())
            return true;
        if (olhadas == 7) {
            if (!continua())
                return false;
            olhadas = 0;
        }
        espera(intervaloMs);
    }
}

bool TQUELTANFe::TomaVez()
{
    if (!vez_)
        vez_ = std::make_unique<VezTroca>(conexaoVez ? conexaoVez : (FModule ? FModule->conexao() : nullptr));
    const QString quem = usuario.isEmpty() ? UsuarioAtual : usuario;
    const QString onde = estacao.isEmpty() ? QSysInfo::machineHostName() : estacao;
    QString texto;
    bool tomada = false;
    const bool fim = Aguarda(
        [&] {
            texto.clear();
            switch (vez_->tenta(quem, onde, &texto)) {
            case VezTroca::Tentativa::Tomada:
                tomada = true;
                return true;
            case VezTroca::Tentativa::Falha:
                MsgErro(QStringLiteral("Não foi possível reservar a vez da troca de NF-e no banco de dados:\r\r") + texto +
                        QStringLiteral("\r\rSolicitação não enviada."));
                return true;
            case VezTroca::Tentativa::Ocupada:
                break;
            }
            return false;
        },
        [&] {
            return MsgSimNao(QStringLiteral("Outra solicitação ao Tarvion-MD está em andamento: ") + texto +
                             QStringLiteral(".\r\rSó uma solicitação por vez pode ser enviada.\r\rPermanece aguardando?"));
        });
    // A "no" to waiting: nothing sent; the user asked to stop.
    return fim && tomada;
}

bool TQUELTANFe::EnviaSolic(const QString &arquivoLocal)
{
    // Taken here when a caller hands over a request file of its own.
    const bool minha = !(vez_ && vez_->tomada());
    if (minha && !TomaVez())
        return false;
    const bool ok = Troca(arquivoLocal);
    if (minha)
        vez_->solta();
    return ok;
}

bool TQUELTANFe::Troca(const QString &arquivoLocal)
{
    aguardando_ = false;
    QFile local(arquivoLocal);
    if (!local.open(QIODevice::ReadOnly)) {
        MsgErro(QStringLiteral("Não foi possível ler a solicitação:\r\r") + arquivoLocal + QStringLiteral("\r\r") + local.errorString());
        return false;
    }
    const QByteArray bytes = local.readAll();
    local.close();
    const PedidoNFe pedido = LePedido(LinhasResposta(bytes));

    const QString pastaIn = GetPasta(0);
    const QString pastaOut = GetPasta(1);
    if (pastaIn.isEmpty() || pastaOut.isEmpty()) {
        MsgErro(QStringLiteral("Pastas do Tarvion-MD não configuradas.\r\rSolicitação não enviada."));
        return false;
    }
    for (const QString &p : {pastaIn, pastaOut}) {
        if (!QFileInfo(CaminhoNaPasta(p, QString())).isDir()) {
            MsgErro(QStringLiteral("Pasta do Tarvion-MD não encontrada:\r\r") + p + QStringLiteral("\r\rSolicitação não enviada.") +
                    nfeComoReenviar(pedido.operacao));
            return false;
        }
    }
    const QString req = CaminhoNaPasta(pastaIn, nfeNomeArquivoSolic());
    const QString resp = CaminhoNaPasta(pastaOut, nfeNomeArquivoResp());
    // With the turn held, no other station's request is out: what is there is left over.
    QFile::remove(req);
    QFile::remove(resp);   // an answer left from an earlier request never counts

    QString falha;
    // Written under a temporary name and renamed, so the transmitter never takes half a request.
    if (!nfeGravaInteiro(req, bytes, &falha)) {
        // The folders' settings are blamed only when the folder refuses files (a full disk is
        // no fault of them).
        const bool culpaDasPastas = !QFileInfo(QFileInfo(req).absolutePath()).isWritable();
        MsgErro(QStringLiteral("Não foi possível copiar a solicitação para a pasta do Tarvion-MD:\r\r") + falha +
                QStringLiteral("\r\rSolicitação não enviada.") + nfeComoReenviar(pedido.operacao, culpaDasPastas));
        return false;
    }
    aguardando_ = true;

    bool aceito = false;
    Leitura l = Leitura::Ausente;
    Aguarda(
        [&] {
            ResultadoRegra d;
            l = LeRespostaInteira(resp, pedido, &d, &falha);
            if (l == Leitura::Lida) {
                aguardando_ = false;
                aceito = MostraResultado(d);
                return true;
            }
            if (l == Leitura::Falha) {
                aguardando_ = false;
                MsgErro(QStringLiteral("Resposta do Tarvion-MD ilegível:\r\r") + resp + QStringLiteral("\r\r") + falha +
                        QStringLiteral("\r\rNada foi registrado."));
                return true;
            }
            if (l == Leitura::Outra) {
                // This request stays unanswered (pending): its own answer is read before the next.
                MsgErro(falha + QStringLiteral("\r\rNada foi registrado."));
                return true;
            }
            // A response still being written waits exactly as one that has not come.
            return false;
        },
        [&] {
            if (MsgSimNao(QString::fromUtf8(MsgAguardando)))
                return true;
            if (l == Leitura::Incompleta)
                MsgErro(QStringLiteral("Resposta do Tarvion-MD incompleta:\r\r") + resp +
                        QStringLiteral("\r\rNada foi registrado.  O arquivo foi mantido na pasta."));
            return false;   // the caller keeps the request as pending
        });
    return aceito;
}

bool TQUELTANFe::Envia(const Pendente &p, const QStringList &linhas)
{
    // The turn first: the pending answer and the new request both use the fixed files.
    if (!TomaVez())
        return false;
    struct Solta {
        VezTroca *v;
        ~Solta() { v->solta(); }
    } solta{vez_.get()};
    if (!ResolvePendente(p))
        return false;
    QString falha;
    if (!nfeGravaInteiro(ArquivoLocal(), BytesSolicitacao(linhas), &falha)) {
        MsgErro(QStringLiteral("Não foi possível gravar a solicitação:\r\r") + falha);
        return false;
    }
    // Noted before handing over: if the user stops waiting, the late answer is still read.
    GravaPendente(ArquivoPendente(), p);
    const bool ok = Troca(ArquivoLocal());
    if (!aguardando_)
        QFile::remove(ArquivoPendente());
    return ok;
}

} // namespace vx::nfe
