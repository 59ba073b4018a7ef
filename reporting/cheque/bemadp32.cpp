/*
 * Turns the values of one cheque into a call to the printer library and the library's number codes
 * into messages. TBemaDP32 holds the values and opens the port at the first print, then keeps it
 * open for later cheques until it is destroyed. It works through the BibliotecaDP32 interface, so
 * its own driver and a library given by the caller behave alike to it. The driver checks the
 * values and writes one record per cheque to the port, while the simulator only logs the calls and
 * gives preset answers.
 */
#include "reporting/cheque/bemadp32.h"

#include "core/arquivoini.h"
#include "core/mensagens.h"
#include "core/texto1252.h"
#include "reporting/texto/tplpt.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>

namespace vx {

QString ArquivoConfiguracaoDP32()
{
    QString pasta = ArquivoIni(ArquivoIniPrograma()).leTexto(QStringLiteral("BemaDP32"), QStringLiteral("Pasta")).trimmed();
    if (pasta.isEmpty())
        pasta = QCoreApplication::applicationDirPath();
    return QDir(pasta).filePath(QStringLiteral("BemaDP32.ini"));
}

// ---------------------------------------------------------------------------------------
// The driver

DriverDP32::DriverDP32(const QString &arquivoConfiguracao) : m_config(arquivoConfiguracao) {}

DriverDP32::~DriverDP32() = default;

int DriverDP32::Bematech_DP_IniciaPorta(const QString &Porta)
{
    const QString destino = ResolvePorta(Porta);
    if (destino.isEmpty())
        return 0;
    auto porta = std::make_unique<QFile>(destino);
    // Append keeps the cheques already in the target when the port is a plain file.
    if (!porta->open(QIODevice::WriteOnly | QIODevice::Append))
        return 0;
    // The member is replaced only after a successful open, so a failed call leaves an earlier open
    // port as it was.
    m_porta = std::move(porta);
    return 1;
}

int DriverDP32::Bematech_DP_ImprimeCheque(const QString &Banco, const QString &Valor, const QString &Favorecido,
                                          const QString &Cidade, const QString &Data, const char *)
{
    // The port is checked before the values: with no open port the answer is 0 even when the bank
    // or the amount is bad.
    if (!m_porta || !m_porta->isOpen())
        return 0;
    static const QRegularExpression reBanco(QStringLiteral("^[0-9]{3}$"));
    static const QRegularExpression reData(QStringLiteral("^([0-9]{2})([0-9]{2})([0-9]{1,4})$"));
    if (!reBanco.match(Banco).hasMatch())
        return -2;
    bool ok = false;
    // The text is parsed only to check it; the record carries Valor as it was received.
    const Fixo valor = Fixo::deTexto(Valor, &ok);
    if (!ok || valor <= Fixo(0))
        return -2;
    // The groups are day, month and year: "05032024" gives 5, 3 and 2024. "31022024" fits the
    // pattern but is refused, because QDate finds no 31 February.
    const QRegularExpressionMatch d = reData.match(Data);
    if (!d.hasMatch() || !QDate(d.captured(3).toInt(), d.captured(2).toInt(), d.captured(1).toInt()).isValid())
        return -2;
    const QString config = m_config.isEmpty() ? ArquivoConfiguracaoDP32() : m_config;
    if (!ArquivoIni(config).existeSecao(Banco))
        return -3;

    // A tab inside a name would shift the fields after it, and a line break would end the record
    // early.
    auto limpa = [](QString s) {
        for (QChar &c : s)
            if (c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
                c = QLatin1Char(' ');
        return s;
    };
    const QStringList campos{QStringLiteral("CHQ"), Banco, Valor, limpa(Favorecido), limpa(Cidade), Data};
    const QByteArray registro = ParaCp1252(campos.join(QLatin1Char('\t'))) + QByteArrayLiteral("\r\n");
    // The flush pushes the record out of QFile's buffer now, so a write error shows up in this
    // cheque's result and not at closing.
    if (m_porta->write(registro) != registro.size() || !m_porta->flush())
        return 0;
    return 1;
}

int DriverDP32::Bematech_DP_FechaPorta()
{
    if (!m_porta)
        return 0;
    m_porta->close();
    m_porta.reset();
    return 1;
}

// ---------------------------------------------------------------------------------------
// The simulator

QStringList SimuladorDP32::funcoes() const
{
    QStringList r;
    for (const Chamada &c : chamadas)
        r << c.funcao;
    return r;
}

int SimuladorDP32::Bematech_DP_IniciaPorta(const QString &Porta)
{
    chamadas.append({QStringLiteral("IniciaPorta"), {Porta}, true});
    return retornoIniciaPorta;
}

int SimuladorDP32::Bematech_DP_ImprimeCheque(const QString &Banco, const QString &Valor, const QString &Favorecido,
                                             const QString &Cidade, const QString &Data, const char *Sexto)
{
    // Of the sixth argument only whether it was null is recorded.
    chamadas.append({QStringLiteral("ImprimeCheque"), {Banco, Valor, Favorecido, Cidade, Data}, Sexto == nullptr});
    // With retornosImprime {0, -3} the first two calls give 0 and -3, and the third gives
    // retornoImprime.
    if (!retornosImprime.isEmpty())
        return retornosImprime.takeFirst();
    return retornoImprime;
}

int SimuladorDP32::Bematech_DP_FechaPorta()
{
    chamadas.append({QStringLiteral("FechaPorta"), {}, true});
    return retornoFechaPorta;
}

// ---------------------------------------------------------------------------------------
// The component

TBemaDP32::TBemaDP32(QObject *owner, BibliotecaDP32 *biblioteca) : QObject(owner)
{
    // m_propria owns only a driver made here. A library passed in belongs to the caller and must
    // outlive this object, whose destructor may still close the port through it.
    if (!biblioteca) {
        m_propria = std::make_unique<DriverDP32>();
        biblioteca = m_propria.get();
    }
    m_biblioteca = biblioteca;
}

TBemaDP32::~TBemaDP32()
{
    // Closes only a port this object opened; a failure can only be warned about here.
    if (m_portaAberta && m_biblioteca->Bematech_DP_FechaPorta() == 0)
        MsgCuidado(QStringLiteral("Problemas ao tentar liberar a Porta.\rNova impressão de cheque poder ser inviável"));
}

QString TBemaDP32::StrZero(const QString &Texto, int N)
{
    // Pads but never cuts: "7" to width 3 gives "007", while "2024" to width 2 stays "2024".
    return Texto.trimmed().rightJustified(N, QLatin1Char('0'));
}

void TBemaDP32::SetBanco(const QString &Value)
{
    static const QRegularExpression reCodigo(QStringLiteral("^[0-9]{1,3}$"));
    const QString t = Value.trimmed();
    // An invalid code is only noted here; the refusal comes from Imprime. "12" becomes "012",
    // while "1234" stays as typed with m_bancoValido false.
    m_bancoValido = reCodigo.match(t).hasMatch();
    m_banco = m_bancoValido ? StrZero(t, 3) : t;
}

QString TBemaDP32::TiraAcento(const QString &Texto)
{
    // The two strings are read in parallel, the letter at a position in the first becoming the one
    // at the same position in the second, so they must stay equal in length and order.
    static const QString de = QStringLiteral("ÇçÁÄÀÃÂáäàãâÉËÈÊéëèêÍÏÌÎíïìîÓÖÒÕÔóöòõôÚÜÙÛúüùû");
    static const QString para = QStringLiteral("CcAAAAAaaaaaEEEEeeeeIIIIiiiiOOOOOoooooUUUUuuuu");
    QString r = Texto;
    for (QChar &c : r) {
        const int i = int(de.indexOf(c));
        if (i >= 0)
            c = para.at(i);
    }
    return r;
}

QString TBemaDP32::textoData() const
{
    // The count is a least width, not a cut: the year 2024 prints as "2024" under all three
    // settings.
    const int digitos = m_digAno == TECh_DigAno::da1 ? 1 : m_digAno == TECh_DigAno::da2 ? 2 : 4;
    return StrZero(QString::number(m_data.day()), 2) + StrZero(QString::number(m_data.month()), 2)
           + StrZero(QString::number(m_data.year()), digitos);
}

QString TBemaDP32::textoValor() const
{
    return m_valor.formata(QStringLiteral("###,###,##0.00"));
}

bool TBemaDP32::PerguntaPosicionado()
{
    for (;;) {
        const BotaoMsg r = MsgPergunta(TipoMsg::Confirmacao, QStringLiteral("Cheque posicionado na impressora \"DP20 Plus\"?"),
                                       {BotaoMsg::Sim, BotaoMsg::Nao, BotaoMsg::Cancelar});
        if (r == BotaoMsg::Sim)
            return true;
        if (r == BotaoMsg::Cancelar)
            return false;
    }
}

bool TBemaDP32::Imprimir()
{
    return Imprimir(&TBemaDP32::PerguntaPosicionado);
}

bool TBemaDP32::Imprimir(const std::function<bool()> &posicionado)
{
    return MostraResultado(Imprime(posicionado));
}

// Checks run from bank code to port to operator's question to printing, so nobody is asked to
// place a cheque that could not be sent. A refusal with empty text means stop without a message.
ResultadoRegra TBemaDP32::Imprime(const std::function<bool()> &posicionado)
{
    const QString cancelada = QStringLiteral("Impressão do cheque cancelada");
    if (!m_bancoValido)
        return ResultadoRegra::recusa(QStringLiteral("Código de banco inválido: \"") + m_banco + QStringLiteral("\"\r") + cancelada);

    if (!m_portaAberta) {
        const QString config = m_config.isEmpty() ? ArquivoConfiguracaoDP32() : m_config;
        // The driver must look up the bank sections in the same file the port name comes from. A
        // library passed in leaves m_propria null, the cast gives null, and that library is not
        // told the path.
        if (auto *driver = dynamic_cast<DriverDP32 *>(m_propria.get()))
            driver->defineArquivoConfiguracao(config);
        m_porta = ArquivoIni(config).leTexto(QStringLiteral("Sistema"), QStringLiteral("Port"));
        ResultadoRegra porta;
        if (m_porta.isEmpty())
            porta = ResultadoRegra::recusa(QStringLiteral("Arquivo \"BemaDP32.ini\" não localizado\r") + cancelada);
        else if (m_biblioteca->Bematech_DP_IniciaPorta(m_porta) != 0)
            m_portaAberta = true;
        else
            porta = ResultadoRegra::recusa(QStringLiteral("Erro ao abrir a porta ") + m_porta.toUpper() + QStringLiteral("\r") + cancelada);
        // m_portaAberta stays false, so the next print reads the settings and tries the port
        // again. The specific reason in porta is joined to this general one.
        if (!m_portaAberta)
            return ResultadoRegra::recusa(QStringLiteral("Impressora não está on-line\r") + cancelada).depoisDe(porta);
    }

    // An empty function counts as no question. Giving up here leaves the port open for the next
    // cheque.
    if (m_solicitar && posicionado && !posicionado())
        return ResultadoRegra::recusa(QString());

    // Only the payee loses its accents; the city goes as entered.
    const int retorno = m_biblioteca->Bematech_DP_ImprimeCheque(m_banco, textoValor(), TiraAcento(m_nominal),
                                                                m_cidade, textoData(), nullptr);
    if (retorno == 1)
        return ResultadoRegra();
    // With the messages off, or for a code not listed here, the refusal below carries no text.
    if (m_mostrarRetorno) {
        if (retorno == -3)
            return ResultadoRegra::recusa(QStringLiteral("Banco não localizado no arquivo \"BemaDP32.ini\"\r") + cancelada);
        if (retorno == -2)
            return ResultadoRegra::recusa(QStringLiteral("Parâmetro inválido\r") + cancelada);
        if (retorno == 0)
            return ResultadoRegra::recusa(QStringLiteral("Erro de comunicação com a impressora\r") + cancelada);
    }
    return ResultadoRegra::recusa(QString());
}

TBemaDP32 &BemaDP32()
{
    // Owned by the application object, so the first call must come after that object is made, and
    // no call may come after it is gone.
    static TBemaDP32 *instancia = new TBemaDP32(QCoreApplication::instance());
    return *instancia;
}

} // namespace vx
