#include "fiscal_files/registro_fixo.h"

#include "core/controle.h"
#include "core/falha_arquivo.h"
#include "core/texto1252.h"

#include <QDir>
#include <QTemporaryFile>

#include <algorithm>
#include <cerrno>

namespace vx::fixo {

namespace {

// The unscaled digits of |v| with `casas` decimals (Fixo holds four).
QString digitosFixo(Fixo v, int casas)
{
    QString d;
    if (casas <= 4) {
        const Fixo r = v.abs().arredonda(casas);
        qint64 b = r.bruto();
        for (int k = casas; k < 4; ++k)
            b /= 10;
        d = QString::number(b);
    } else {
        d = QString::number(v.abs().bruto()) + QString(casas - 4, QLatin1Char('0'));
    }
    return d;
}

// As "%1.<casas>f" writes it with the separator taken out: at least one integer digit, so
// -0,01 is "-001" and reaches the field as 000000000-001.
QString numeroForma(Fixo v, int casas, int largura)
{
    const bool negativo = v.arredonda(std::min(casas, 4)) < Fixo();
    const QString d = (negativo ? QStringLiteral("-") : QString()) +
                      digitosFixo(v, casas).rightJustified(casas + 1, QLatin1Char('0'));
    return Digitos(d, largura);
}

} // namespace

// --- Reading a row -------------------------------------------------------------------------

QString TextoDe(const Reg &r, const char *coluna)
{
    const QVariant v = r.value(QLatin1String(coluna));
    return v.isNull() ? QString() : v.toString();
}

Fixo ValorDe(const Reg &r, const char *coluna)
{
    return FixoDe(r.value(QLatin1String(coluna)));
}

int InteiroDe(const Reg &r, const char *coluna)
{
    return TextoDe(r, coluna).trimmed().toInt();
}

QDate DataDe(const Reg &r, const char *coluna)
{
    const QVariant v = r.value(QLatin1String(coluna));
    return v.isNull() ? QDate() : v.toDate();
}

// --- Field forms ------------------------------------------------------------------------

QString Texto(const QString &v, int largura)
{
    return v.left(largura).leftJustified(largura, QLatin1Char(' '));
}

QString TextoAntes(const QString &v, int largura)
{
    return v.left(largura).rightJustified(largura, QLatin1Char(' '));
}

QString Digitos(const QString &v, int largura)
{
    return v.trimmed().left(largura).rightJustified(largura, QLatin1Char('0'));
}

QString Zeros(int largura)
{
    return QString(largura, QLatin1Char('0'));
}

QString Brancos(int largura)
{
    return QString(largura, QLatin1Char(' '));
}

QString Dinheiro(Fixo v, int largura)
{
    return numeroForma(v, 2, largura);
}

QString Decimal(Fixo v, int casas, int largura)
{
    return numeroForma(v, casas, largura);
}

QString Data(const QDate &d)
{
    return d.isValid() ? d.toString(QStringLiteral("yyyyMMdd")) : Zeros(8);
}

QString Fecha(const QString &corpo, int numero)
{
    return Texto(corpo, 292) + Digitos(QString::number(numero), 8);
}

// --- Remittance ---------------------------------------------------------------------------

void Periodo(Remessa r, const QDate &mes, QDate *ini, QDate *fim)
{
    const QDate dia1(mes.year(), mes.month(), 1);
    *ini = r == Remessa::SegundaQuinzena ? dia1.addDays(15) : dia1;
    *fim = r == Remessa::PrimeiraQuinzena ? dia1.addDays(14) : QDate(mes.year(), mes.month(), mes.daysInMonth());
}

// --- The file ------------------------------------------------------------------------------

ArquivoTemporario::ArquivoTemporario(const QString &pasta, const QString &nome)
    : m_troca(std::make_unique<arquivos::TrocaArquivos>(pasta)), m_nome(nome), m_destino(QDir(pasta).filePath(nome))
{
}

ArquivoTemporario::~ArquivoTemporario() = default;

bool ArquivoTemporario::abre()
{
    return m_troca->novo(m_nome);
}

void ArquivoTemporario::escreve(const QString &linha)
{
    QByteArray b = ParaCp1252(linha);
    b += "\r\n";
    if (m_reservando) {
        errno = 0;
        if (m_reserva->write(b) != b.size())
            throw arquivos::ErroGravacao(MensagemFalhaGravacao(m_reserva->fileName(), errno));
        m_tamanhosReserva.push_back(int(b.size()));
    } else {
        m_troca->escreve(b);
    }
    ++m_linhas;
}

void ArquivoTemporario::iniciaReserva()
{
    m_reserva = std::make_unique<QTemporaryFile>(QDir::temp().filePath(QLatin1Char('~') + m_nome + QStringLiteral(".XXXXXX")));
    errno = 0;
    if (!m_reserva->open())
        throw arquivos::ErroGravacao(MensagemFalhaCriacao(m_reserva->fileTemplate(), errno));
    m_tamanhosReserva.clear();
    m_linhasAntesReserva = m_linhas;
    m_reservando = true;
}

void ArquivoTemporario::fechaReserva()
{
    m_reservando = false;
    m_linhas = m_linhasAntesReserva;
}

void ArquivoTemporario::juntaReserva(bool numeradas)
{
    const int desloc = m_linhas - m_linhasAntesReserva;
    errno = 0;
    if (!m_reserva->flush() || !m_reserva->seek(0))
        throw arquivos::ErroGravacao(MensagemFalhaGravacao(m_reserva->fileName(), errno));
    QByteArray bloco;
    constexpr int TamanhoBloco = 1 << 20;
    bloco.reserve(TamanhoBloco + 4096);
    for (const int tamanho : m_tamanhosReserva) {
        const qsizetype de = bloco.size();
        bloco.resize(de + tamanho);
        if (m_reserva->read(bloco.data() + de, tamanho) != tamanho)
            throw arquivos::ErroGravacao(MensagemFalhaGravacao(m_reserva->fileName(), errno));
        // The number: the eight characters before the line's CR LF.
        if (numeradas && desloc != 0 && tamanho >= 10) {
            char *num = bloco.data() + de + tamanho - 10;
            qint64 n = 0;
            for (int k = 0; k < 8; ++k)
                n = n * 10 + (num[k] >= '0' && num[k] <= '9' ? num[k] - '0' : 0);
            n += desloc;
            for (int k = 7; k >= 0; --k, n /= 10)
                num[k] = char('0' + n % 10);
        }
        if (bloco.size() >= TamanhoBloco) {
            m_troca->escreve(bloco);
            bloco.resize(0);
        }
    }
    if (!bloco.isEmpty())
        m_troca->escreve(bloco);
    m_linhas += int(m_tamanhosReserva.size());
    m_tamanhosReserva.clear();
    m_reserva.reset();
}

bool ArquivoTemporario::fecha()
{
    return m_troca->fecha();
}

QString ArquivoTemporario::erro() const
{
    return m_troca->erro();
}

ResultadoRegra Conclui(ArquivoTemporario &arq, saldo::Gerador g, Remessa r, const QDate &mes, db::Conexao *cx)
{
    arquivos::TrocaArquivos &troca = arq.troca();
    bool noLugar = false;
    auto poe = [&] {
        noLugar = troca.poeNoLugar();
        return noLugar;
    };
    ResultadoRegra s;
    try {
        if (r == Remessa::PrimeiraQuinzena)
            poe();
        else
            s = saldo::ApuraEGrava(g, r == Remessa::Mes ? saldo::Remessa::Mes : saldo::Remessa::SegundaQuinzena, mes,
                                   nullptr, cx, poe);
    } catch (...) {
        // The carry was not stored: the old file comes back.
        if (noLugar)
            troca.desfaz();
        throw;
    }
    // A refused or conflicting carry: the old file stays (put back when it had moved).
    if (!s && !s.mensagem.isEmpty())
        return s;
    if (!noLugar)
        return ResultadoRegra::recusa(troca.erro() + QStringLiteral("\r\rO arquivo anterior e o saldo do ICMS do mês foram mantidos."));
    troca.confirma();
    return ResultadoRegra();
}

std::unique_ptr<ArquivoTemporario> AbreArquivo(Remessa r, const QString &pasta, const QString &nome, QString *destino,
                                               QString *erro)
{
    // The balance needs the fiscal unit: refuse before anything is written.
    if (r != Remessa::PrimeiraQuinzena && Controle::decimal(QStringLiteral("UFIRUF")) <= Fixo()) {
        *erro = QString::fromUtf8(saldo::MsgUfirZero);
        return nullptr;
    }
    const QDir dir(pasta);
    if (pasta.trimmed().isEmpty() || !dir.exists()) {
        *erro = QStringLiteral("Pasta de destino inválida.");
        return nullptr;
    }
    *destino = dir.filePath(nome);
    auto arq = std::make_unique<ArquivoTemporario>(pasta, nome);
    if (!arq->abre()) {
        *erro = arq->erro();
        return nullptr;
    }
    return arq;
}

} // namespace vx::fixo
