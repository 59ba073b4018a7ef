#pragma once
// TBemaDP32: prints one cheque at a time on the DP-20 Plus cheque printer.
//
// The program talks to the printer through three calls of a library layer of its own
// (BibliotecaDP32): open the port, print a cheque, close the port.  Their results are the
// ones the program relies on:
//
//   Bematech_DP_IniciaPorta(port)      non-zero: port opened; zero: failure
//   Bematech_DP_ImprimeCheque(...)     1 printed; 0 communication error; -2 invalid
//                                      parameter; -3 bank not found in the settings file;
//                                      any other value: not printed
//   Bematech_DP_FechaPorta()           zero: failure
//
// Two implementations: DriverDP32 sends the cheque to the configured port (a serial or USB
// device path, a port name of DatabaseName.INI's [PORTAS], or a file); SimuladorDP32
// records the calls and answers as told (tests, demonstrations).
//
// Settings file BemaDP32.ini, in the folder named by key "Pasta" of section "BemaDP32" of
// DatabaseName.INI (default: the program's folder):
//
//   [Sistema]
//   Port=/dev/ttyUSB0          the port the cheque printer hangs on
//   [001]                      one section per bank code the printer knows (keys are
//   Nome=Banco do Exemplo      free); a cheque of a bank without a section gives -3
//
// Device protocol of DriverDP32 (ours): each cheque is one line of Windows-1252 text
// ending in CR LF:  "CHQ" TAB bank TAB amount TAB payee TAB city TAB date, the amount as
// "1.234,56", the date as ddmm + year; tabs and line breaks inside the texts become
// blanks.  The printer (or the adapter in front of it) lays the cheque out by the bank.

#include "core/db/fixo.h"
#include "core/resultado_regra.h"

#include <QDate>
#include <QFile>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace vx {

enum class TECh_DigAno { da1, da2, da4 };

class BibliotecaDP32
{
public:
    virtual ~BibliotecaDP32() = default;
    virtual int Bematech_DP_IniciaPorta(const QString &Porta) = 0;
    // Sexto: always passed as a null pointer by the program.
    virtual int Bematech_DP_ImprimeCheque(const QString &Banco, const QString &Valor, const QString &Favorecido,
                                          const QString &Cidade, const QString &Data, const char *Sexto) = 0;
    virtual int Bematech_DP_FechaPorta() = 0;
};

// BemaDP32.ini of the installation.
QString ArquivoConfiguracaoDP32();

class DriverDP32 : public BibliotecaDP32
{
public:
    // arquivoConfiguracao: BemaDP32.ini (empty: ArquivoConfiguracaoDP32()).
    explicit DriverDP32(const QString &arquivoConfiguracao = QString());
    ~DriverDP32() override;

    int Bematech_DP_IniciaPorta(const QString &Porta) override;
    int Bematech_DP_ImprimeCheque(const QString &Banco, const QString &Valor, const QString &Favorecido,
                                  const QString &Cidade, const QString &Data, const char *Sexto) override;
    int Bematech_DP_FechaPorta() override;

    void defineArquivoConfiguracao(const QString &arquivo) { m_config = arquivo; }

private:
    QString m_config;
    std::unique_ptr<QFile> m_porta;
};

class SimuladorDP32 : public BibliotecaDP32
{
public:
    struct Chamada
    {
        QString funcao;          // "IniciaPorta", "ImprimeCheque", "FechaPorta"
        QStringList argumentos;
        bool sextoNulo = true;
    };

    int retornoIniciaPorta = 1;
    // Answers of ImprimeCheque in turn; when they run out, retornoImprime.
    QList<int> retornosImprime;
    int retornoImprime = 1;
    int retornoFechaPorta = 1;

    QList<Chamada> chamadas;
    QStringList funcoes() const;

    int Bematech_DP_IniciaPorta(const QString &Porta) override;
    int Bematech_DP_ImprimeCheque(const QString &Banco, const QString &Valor, const QString &Favorecido,
                                  const QString &Cidade, const QString &Data, const char *Sexto) override;
    int Bematech_DP_FechaPorta() override;
};

class TBemaDP32 : public QObject
{
    Q_OBJECT
public:
    // biblioteca: the library layer used (not owned); null: a DriverDP32 of its own.
    explicit TBemaDP32(QObject *owner = nullptr, BibliotecaDP32 *biblioteca = nullptr);
    ~TBemaDP32() override;

    // Bank code: one to three digits, read back with zeros in front ("1" -> "001").  Any
    // other text (a longer code, letters) is kept as given and refused by Imprimir, so that
    // it never turns into the code of another bank.
    QString Banco() const { return m_banco; }
    void SetBanco(const QString &Value);
    Fixo Valor() const { return m_valor; }
    void SetValor(Fixo Value) { m_valor = Value; }
    QString Nominal() const { return m_nominal; }
    void SetNominal(const QString &Value) { m_nominal = Value.trimmed(); }
    QString Cidade() const { return m_cidade; }
    void SetCidade(const QString &Value) { m_cidade = Value.trimmed(); }
    QDate Data() const { return m_data; }
    void SetData(const QDate &Value) { m_data = Value; }
    TECh_DigAno DigAno() const { return m_digAno; }
    void SetDigAno(TECh_DigAno Value) { m_digAno = Value; }
    bool MostrarRetorno() const { return m_mostrarRetorno; }
    void SetMostrarRetorno(bool Value) { m_mostrarRetorno = Value; }
    bool SolicitarPosicionarCh() const { return m_solicitar; }
    void SetSolicitarPosicionarCh(bool Value) { m_solicitar = Value; }

    // Prints one cheque from the current values; true when the printer took it.  With
    // SolicitarPosicionarCh, asks PerguntaPosicionado() once the port is open.
    bool Imprimir();
    // The same, with the question asked by the caller: posicionado() is called where
    // Imprimir() would ask (true: print; false: given up, nothing printed, no message).
    bool Imprimir(const std::function<bool()> &posicionado);
    // Imprimir for the rules: done when the printer took the cheque; else refused with the
    // messages Imprimir shows (none when the answer to posicionado() gave up, or when
    // MostrarRetorno is off and the printer refused).
    ResultadoRegra Imprime(const std::function<bool()> &posicionado);
    // "Cheque posicionado na impressora ...?" until the answer is Sim (true) or Cancelar
    // (false); Não asks again.
    static bool PerguntaPosicionado();

    static QString StrZero(const QString &Texto, int N);
    static QString TiraAcento(const QString &Texto);
    // The date as the printer takes it: dd, mm and the year with at least 1, 2 or 4 digits.
    QString textoData() const;
    QString textoValor() const;

    bool portaAberta() const { return m_portaAberta; }
    // BemaDP32.ini read by Imprimir (default ArquivoConfiguracaoDP32()).
    void defineArquivoConfiguracao(const QString &arquivo) { m_config = arquivo; }
    BibliotecaDP32 &biblioteca() { return *m_biblioteca; }

private:
    QString m_banco = QStringLiteral("000");
    bool m_bancoValido = true;
    Fixo m_valor;
    QString m_nominal;
    QString m_cidade;
    QDate m_data{1899, 12, 30};
    TECh_DigAno m_digAno = TECh_DigAno::da4;
    bool m_mostrarRetorno = true;
    bool m_solicitar = true;

    bool m_portaAberta = false;
    QString m_porta;
    QString m_config;
    std::unique_ptr<BibliotecaDP32> m_propria;
    BibliotecaDP32 *m_biblioteca;
};

// The one instance of the main data module (FModule->BemaDP32).
TBemaDP32 &BemaDP32();

} // namespace vx
