#include "fiscal_issued/nfe_troca.h"

#include "core/controle.h"
#include "core/db/campo.h"
#include "core/db/conexao.h"
#include "core/db/dataset.h"
#include "core/db/fixo.h"
#include "core/mensagens.h"
#include "core/modulos/modulo_dados.h"
#include "core/modulos/modulos.h"
#include "core/texto1252.h"
#include "core/ui/modal.h"
#include "fiscal_issued/impressao_df.h"
#include "core/db/gravacao_conjunta.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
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

// Writes bytes under a temporary name and renames them over the target.
bool nfeGravaInteiro(const QString &caminho, const QByteArray &bytes, QString *falha)
{
    const QString temp = caminho + QStringLiteral(".tmp");
    QFile::remove(temp);
    QFile f(temp);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.flush()) {
        if (falha)
            *falha = f.errorString();
        f.close();
        QFile::remove(temp);
        return false;
    }
    f.close();
    if (QFile::exists(caminho) && !QFile::remove(caminho)) {
        if (falha)
            *falha = QStringLiteral("não foi possível substituir o arquivo existente");
        QFile::remove(temp);
        return false;
    }
    if (!QFile::rename(temp, caminho)) {
        if (falha)
            *falha = QStringLiteral("não foi possível renomear o arquivo temporário");
        QFile::remove(temp);
        return false;
    }
    return true;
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
    if (!bytes.endsWith("\r\n"))
        return EstadoResposta::Incompleta;
    const QList<QByteArray> linhas = bytes.left(bytes.size() - 1).split('\n');   // each keeps its CR
    int contagem = -1, textosErro = 0;
    bool temStatus = false, numeros = true;
    for (QByteArray l : linhas) {
        if (!l.endsWith('\r'))
            return EstadoResposta::Incompleta;   // a bare LF: not the layout
        l.chop(1);
        if (l.size() < 4 || !std::all_of(l.begin(), l.begin() + 4, [](char c) { return c >= '0' && c <= '9'; }))
            return EstadoResposta::Incompleta;   // a line of the layout starts with its four-digit code
        if (l.startsWith("0100")) {
            bool ok = false;
            contagem = QString::fromLatin1(l.mid(4)).trimmed().toInt(&ok);
            numeros = numeros && ok;
        } else if (l.startsWith("01")) {
            ++textosErro;
        } else if (l.startsWith("0620")) {
            temStatus = true;
        }
    }
    // Its status and its error count there, and as many error records as the count says.
    if (!temStatus || (numeros && (contagem < 0 || contagem != textosErro)))
        return EstadoResposta::Incompleta;
    RespostaNFe lida;
    if (!numeros || !LeResposta(LinhasResposta(bytes), &lida, falha)) {
        if (falha && falha->isEmpty())
            *falha = QStringLiteral("número de erros inválido");
        return EstadoResposta::Ilegivel;
    }
    if (r)
        *r = lida;
    return EstadoResposta::Inteira;
}

Desfecho AvaliaResposta(const RespostaNFe &r)
{
    Desfecho d;
    const QString status = QStringLiteral("Status da NF-e: ") +
                           (r.temStatus ? QString::number(r.status) + QStringLiteral(" - ") + StatusDescr(r.status)
                                        : QStringLiteral("Status não processado"));
    if (r.erros > 0) {
        d.erro = true;
        d.texto = status + QStringLiteral("\r\rTotal de erros: ") + QString::number(r.erros) +
                  QStringLiteral("\r\rMessagens de erros: ") + r.textosErro;
        return d;
    }
    if (r.temStatus && StatusRecusado(r.status)) {
        // Not accepted, even with no error line: never recorded as done.
        d.erro = true;
        d.texto = status + (r.textosErro.isEmpty() ? QString() : QStringLiteral("\r\rMessagens de erros: ") + r.textosErro);
        return d;
    }
    d.aceito = true;
    QString extra;
    if (r.resultado == QLatin1String("0001"))
        extra = QStringLiteral("Nota fiscal processada: ") + r.processada + QStringLiteral("\rNF-e disponíveis: ") +
                r.disponiveis;
    d.texto = status + QStringLiteral("\r") + extra;
    return d;
}

// --- File forms ---------------------------------------------------------------------------

QByteArray BytesSolicitacao(const QStringList &linhas)
{
    QByteArray b;
    for (QString l : linhas) {
        l.replace(QLatin1String("\r\n"), QLatin1String(" "));
        l.replace(QLatin1Char('\r'), QLatin1Char(' '));
        l.replace(QLatin1Char('\n'), QLatin1Char(' '));
        b += paraCp1252(l);
        b += "\r\n";
    }
    return b;
}

QStringList LinhasResposta(const QByteArray &bytes)
{
    QString t = deCp1252(bytes);
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList l = t.split(QLatin1Char('\n'));
    if (!l.isEmpty() && l.last().isEmpty())
        l.removeLast();
    return l;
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

// --- The exchange -------------------------------------------------------------------------

TQUELTANFe::TQUELTANFe(const QString &cnpj)
    : pastaLocal(QCoreApplication::applicationDirPath()), espera(nfeEsperaPadrao), cnpj_(cnpj)
{
}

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
    Controle::gravaNFeIn(CaminhoNaPasta(pasta, QStringLiteral("In")) + QLatin1Char('/'));
    Controle::gravaNFeOut(CaminhoNaPasta(pasta, QStringLiteral("Out")) + QLatin1Char('/'));
    return true;
}

QString TQUELTANFe::GetPasta(int modo)
{
    const QString coluna = modo == 0 ? QStringLiteral("NFe_In") : QStringLiteral("NFe_Out");
    QString p = Controle::texto(coluna).trimmed();
    while (p.isEmpty()) {
        if (!ConfigPastas())
            return QString();
        p = Controle::texto(coluna).trimmed();
    }
    return p;
}

TQUELTANFe::Leitura TQUELTANFe::LeRespostaInteira(const QString &caminho, Desfecho *d, QString *falha)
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
    Desfecho d;
    QString falha;
    switch (LeRespostaInteira(resp, &d, &falha)) {
    case Leitura::Lida: {
        QFile::remove(ArquivoPendente());
        const QString texto = QStringLiteral("Resposta da solicitação anterior (documento ") + p.numero +
                              QStringLiteral("):\r\r") + d.texto;
        if (d.erro)
            MsgErro(texto);
        else
            MsgInformacao(texto);
        Registra(p, d.aceito);
        return true;
    }
    case Leitura::Falha:
        // An answer that can never be taken: nothing recorded; the new request replaces it.
        MsgErro(QStringLiteral("Resposta do Tarvion-MD ilegível:\r\r") + resp + QStringLiteral("\r\r") + falha +
                QStringLiteral("\r\rNada foi registrado da solicitação anterior (documento ") + p.numero +
                QStringLiteral(")."));
        QFile::remove(ArquivoPendente());
        return true;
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

bool TQUELTANFe::EnviaSolic(const QString &arquivoLocal)
{
    const QString pastaIn = GetPasta(0);
    const QString pastaOut = GetPasta(1);
    if (pastaIn.isEmpty() || pastaOut.isEmpty()) {
        MsgErro(QStringLiteral("Pastas do Tarvion-MD não configuradas.\r\rSolicitação não enviada."));
        return false;
    }
    for (const QString &p : {pastaIn, pastaOut}) {
        if (!QFileInfo(CaminhoNaPasta(p, QString())).isDir()) {
            MsgErro(QStringLiteral("Pasta do Tarvion-MD não encontrada:\r\r") + p + QStringLiteral("\r\rSolicitação não enviada."));
            return false;
        }
    }
    const QString req = CaminhoNaPasta(pastaIn, nfeNomeArquivoSolic());
    const QString resp = CaminhoNaPasta(pastaOut, nfeNomeArquivoResp());
    aguardando_ = false;
    QFile::remove(req);
    QFile::remove(resp);   // an answer left from an earlier request never counts

    QFile local(arquivoLocal);
    if (!local.open(QIODevice::ReadOnly)) {
        MsgErro(QStringLiteral("Não foi possível ler a solicitação:\r\r") + arquivoLocal + QStringLiteral("\r\r") + local.errorString());
        return false;
    }
    const QByteArray bytes = local.readAll();
    local.close();
    QString falha;
    // Written under a temporary name and renamed, so the transmitter never takes half a request.
    if (!nfeGravaInteiro(req, bytes, &falha)) {
        MsgErro(QStringLiteral("Não foi possível copiar a solicitação para a pasta do Tarvion-MD:\r\r") + req +
                QStringLiteral("\r\r") + falha);
        return false;
    }
    aguardando_ = true;

    int olhadas = 0;
    for (;;) {
        if (antesDeOlhar)
            antesDeOlhar();
        else
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        ++olhadas;
        Desfecho d;
        const Leitura l = LeRespostaInteira(resp, &d, &falha);
        if (l == Leitura::Lida) {
            aguardando_ = false;
            if (d.erro)
                MsgErro(d.texto);
            else
                MsgInformacao(d.texto);
            return d.aceito;
        }
        if (l == Leitura::Falha) {
            aguardando_ = false;
            MsgErro(QStringLiteral("Resposta do Tarvion-MD ilegível:\r\r") + resp + QStringLiteral("\r\r") + falha +
                    QStringLiteral("\r\rNada foi registrado."));
            return false;
        }
        // A response still being written waits exactly as one that has not come.
        if (olhadas == 7) {
            if (!MsgSimNao(QString::fromUtf8(MsgAguardando))) {
                if (l == Leitura::Incompleta)
                    MsgErro(QStringLiteral("Resposta do Tarvion-MD incompleta:\r\r") + resp +
                            QStringLiteral("\r\rNada foi registrado.  O arquivo foi mantido na pasta."));
                return false;   // the caller keeps the request as pending
            }
            olhadas = 0;
        }
        espera(intervaloMs);
    }
}

bool TQUELTANFe::Envia(const Pendente &p, const QStringList &linhas)
{
    if (!ResolvePendente(p))
        return false;
    QString falha;
    if (!nfeGravaInteiro(ArquivoLocal(), BytesSolicitacao(linhas), &falha)) {
        MsgErro(QStringLiteral("Não foi possível gravar a solicitação:\r\r") + ArquivoLocal() + QStringLiteral("\r\r") + falha);
        return false;
    }
    // Noted before handing over: if the user stops waiting, the late answer is still read.
    GravaPendente(ArquivoPendente(), p);
    const bool ok = EnviaSolic(ArquivoLocal());
    if (!aguardando_)
        QFile::remove(ArquivoPendente());
    return ok;
}

} // namespace vx::nfe
