// Issued cheques and bank accounts: the print record byte for byte, the split of the
// amount in words, the whole key on every write, and the numbered run (one account of
// one bank, no gap, a layout or the cheque printer, a printer failure stopping it).

#include "reporting/texto/imprimeprnlpt.h"
#include "reporting/texto/tplpt.h"

#include <QTemporaryDir>
#include "core/controle.h"
#include "finance/ech_regras.h"
#include "finance/financeiro_regras.h"
#include "sales/test_vendas_comum.h"

#include <memory>
#include "finance/ech_relatorio.h"

namespace vx::cheques {
namespace {

// Drives the cheque rules against a database fixture, with this fake standing in for the cheque
// printer so that no device is needed. The fixture installs the fake, the tests store cheques
// through GravaECh, and the printing rules then hand each cheque to imprimir, which keeps a copy
// for the assertions. A cheque is recorded before the position question is asked, so recebidos
// also holds those that were refused. An empty recebidos therefore proves that the rules stopped
// before they reached the printer. The tests of the pure functions, such as the split of the words
// and the report SQL, run without the fixture.
class ImpressoraFalsa : public ImpressoraCheque {
public:
    ResultadoRegra imprimir(const ChequeImpressora &c) override
    {
        // Recording comes first so that falhaNo can be compared with the size, which is then at
        // least 1.
        recebidos.push_back(c);
        // Like the cheque printer: the position answer first; giving up prints nothing.
        if (c.posicionado && !c.posicionado())
            return ResultadoRegra::recusa(QString());
        // With falhaNo = 2 the first call leaves size 1 and succeeds, and the second leaves size 2
        // and is refused. The refusal has an empty text, so a run that it stops has no message to
        // show.
        return int(recebidos.size()) != falhaNo ? ResultadoRegra() : ResultadoRegra::recusa(QString());
    }
    std::vector<ChequeImpressora> recebidos;
    // The count is the size of recebidos, not a separate counter, so cheques recorded earlier in
    // the same test count towards it.
    int falhaNo = 0;   // the call (from 1) that fails; 0 none
};

// Fixture for the tests that need stored cheques. It shares ownership of the fake with the
// installed printer, so a test can set falhaNo and read recebidos while the rules use the same
// object.
class Cheques : public teste::Vendas {
protected:
    void SetUp() override
    {
        Vendas::SetUp();
        impressora = std::make_shared<ImpressoraFalsa>();
        InstalaImpressoraCheque(impressora);
    }
    void TearDown() override
    {
        // The installed printer is global to the rules, so it is removed here; otherwise the next
        // test would print into this test's fake.
        InstalaImpressoraCheque(nullptr);
        Vendas::TearDown();
    }
    // Builds a cheque that is valid apart from what the caller varies. Bank, account and number
    // are parameters because together they are the key; the bank name is derived from the code, so
    // "237" gives "BANCO 237", a text that later shows where a stored name came from.
    DadosECh dados(const QString &banco, const QString &conta, const QString &cheque, const char *valor = "100,00")
    {
        DadosECh d;
        d.codBanco = banco;
        d.banco = QStringLiteral("BANCO ") + banco;
        d.agencia = QStringLiteral("0001");
        d.titular = QStringLiteral("EMPRESA");
        d.conta = conta;
        d.cheque = cheque;
        d.data = QDate(2024, 5, 20);
        d.valor = F(valor);
        d.codFornec = 7;
        d.fornec = QStringLiteral("FORNECEDOR SETE");
        return d;
    }
    // An ASSERT inside a helper leaves only the helper: the calling test goes on after a failed
    // store, though it is already marked as failed.
    void novo(const QString &banco, const QString &conta, const QString &cheque, const char *valor = "100,00")
    {
        ASSERT_EQ(teste::Mostrado(GravaECh(dados(banco, conta, cheque, valor))), ResultadoRegra::Feito) << msgs.textos().join('|').toStdString();
    }
    // Reads the live row of one whole key; Flag 3 marks a deleted one. The column list is put in
    // as text because column names cannot be bound, while the key values are bound. No row gives
    // an empty list, on which value(i) returns an invalid QVariant instead of failing.
    QVariantList linha(const QString &banco, const QString &conta, const QString &cheque, const QString &cols)
    {
        const auto l = outra().linhas(
            QStringLiteral("select %1 from ECh where Flag <> 3 and CodBanco = ? and Conta = ? and Cheque = ?").arg(cols),
            {banco, conta, cheque});
        return l.empty() ? QVariantList() : l.front();
    }
    std::shared_ptr<ImpressoraFalsa> impressora;
};

// The first line takes at most 65 characters of text and the split falls on a blank where there is
// one. Each line that has text ends in one added blank, so a line can reach 66 characters, and an
// unused second line stays empty without a blank.
TEST(ExtensoDoCheque, DivisaoEmDuasLinhas)
{
    const QString a64 = QString(63, 'A') + QLatin1Char('B');             // 64 characters, no blank
    const QString b65 = QString(64, 'C') + QStringLiteral(" FIM");        // character 65 a blank
    // Nine times 8 characters plus 3 make 75. The blanks fall on characters 64 and 72, so the cut
    // is at 64 and the ninth word moves whole to the second line.
    const QString c = QStringLiteral("PALAVRA ").repeated(9) + QStringLiteral("FIM");   // 75 characters
    struct Caso {
        QString texto, l1, l2;
    } const casos[] = {
        {a64, a64 + QLatin1Char(' '), QString()},
        {b65, QString(64, 'C') + QLatin1Char(' '), QStringLiteral("FIM ")},
        // The last blank at or before character 65 is the one after the eighth word.
        {c, QStringLiteral("PALAVRA ").repeated(8), QStringLiteral("PALAVRA FIM ")},
        {QStringLiteral("  Dez Reais  "), QStringLiteral("Dez Reais "), QString()},
        // No blank in the first 65 characters: cut there.
        {QString(70, 'X'), QString(65, 'X') + QLatin1Char(' '), QString(5, 'X') + QLatin1Char(' ')},
    };
    for (const Caso &k : casos) {
        const LinhasExtenso l = DivideExtenso(k.texto);
        EXPECT_EQ(l.linha1, k.l1) << k.texto.toStdString();
        EXPECT_EQ(l.linha2, k.l2) << k.texto.toStdString();
    }
}

TEST(ExtensoDoCheque, RegistroDeImpressaoByteAByte)
{
    const RegistroCheque r = MontaRegistro(Fixo::deTexto(QStringLiteral("1234,5")), QDate(2024, 3, 7)).valor;
    EXPECT_EQ(r.valorSerq, QStringLiteral("### 1.234,50 ###"));
    const QString palavras = QStringLiteral("Um Mil e Duzentos e Trinta e Quatro Reais e Cinqüenta Centavos");
    EXPECT_EQ(r.vrExt1, palavras + QLatin1Char(' '));
    EXPECT_EQ(r.vrExt2, QString());
    // The words take 62 characters and their closing blank makes 63, so two asterisks fill the
    // line to 65.
    EXPECT_EQ(r.vrExtAst1, palavras + QLatin1Char(' ') + QString(65 - palavras.size() - 1, '*'));
    EXPECT_EQ(r.vrExtAst1.size(), 65);
    // An unused second line is still filled, with 100 asterisks.
    EXPECT_EQ(r.vrExtAst2, QString(100, '*'));
    EXPECT_EQ(r.dia, QStringLiteral("07"));
    EXPECT_EQ(r.mes, QStringLiteral("03"));
    EXPECT_EQ(r.mesExt, QStringLiteral("Março"));
    EXPECT_EQ(r.ano2C, QStringLiteral("24"));
    EXPECT_EQ(r.ano4C, QStringLiteral("2024"));

    // Words over two lines: split at the last blank before character 66, both filled.
    const RegistroCheque d = MontaRegistro(Fixo::deTexto(QStringLiteral("987654,32")), QDate(2025, 12, 31)).valor;
    const QString todas = ValorExtenso(QStringLiteral("987654,32"), 1);
    // Guards the checks below: shorter words would fit on one line, and the second would be empty
    // with no closing blank.
    ASSERT_GE(todas.size(), 65);
    // Joining the lines must give back the whole text. A word cut in two would show here, because
    // the closing blank of the first line would stand inside it.
    EXPECT_EQ((d.vrExt1 + d.vrExt2).simplified(), todas.simplified());
    EXPECT_LE(d.vrExt1.size(), 66);
    EXPECT_TRUE(d.vrExt1.endsWith(QLatin1Char(' ')) && d.vrExt2.endsWith(QLatin1Char(' ')));
    // leftJustified pads but does not shorten by default, so a first line of 66 characters would
    // be kept as it is.
    EXPECT_EQ(d.vrExtAst1, d.vrExt1.leftJustified(65, '*'));
    // The filler is counted from the second line with its closing blank, so the total is 100.
    EXPECT_EQ(d.vrExtAst2, d.vrExt2 + QString(100 - d.vrExt2.size(), '*'));
    EXPECT_EQ(d.mesExt, QStringLiteral("Dezembro"));
    EXPECT_EQ(d.ano2C, QStringLiteral("25"));
}

TEST_F(Cheques, RegistroDoChequeGravadoTrazEmpresaEValores)
{
    // City and state are not part of DadosECh; the print record takes them from the company row,
    // which therefore has to be filled before the record is built.
    executa("update Empresa set Cidade = 'FORTALEZA', UF = 'CE'");
    novo("001", "1234-5", "000.010", "1234,50");
    // The result owns the record set through a unique_ptr, so it is moved out of the temporary
    // result and lives until the test ends.
    const std::unique_ptr<db::Conjunto> r = std::move(RegistroImpressao("001", "1234-5", "000.010").valor);
    ASSERT_EQ(r->recordCount(), 1);
    EXPECT_EQ(r->campo(QStringLiteral("Cidade")).asString(), QStringLiteral("FORTALEZA"));
    EXPECT_EQ(r->campo(QStringLiteral("UF")).asString(), QStringLiteral("CE"));
    EXPECT_EQ(r->campo(QStringLiteral("Fornec")).asString(), QStringLiteral("FORNECEDOR SETE"));
    EXPECT_EQ(r->campo(QStringLiteral("ValorSerq")).asString(), QStringLiteral("### 1.234,50 ###"));
    EXPECT_EQ(r->campo(QStringLiteral("Dia")).asString(), QStringLiteral("20"));
    EXPECT_EQ(r->campo(QStringLiteral("MesExt")).asString(), QStringLiteral("Maio"));
    EXPECT_EQ(r->campo(QStringLiteral("Ano4C")).asString(), QStringLiteral("2024"));
    // The words of 1.234,50 fit on the first line, which leaves the second all asterisks.
    EXPECT_EQ(r->campo(QStringLiteral("VrExtAst2")).asString(), QString(100, '*'));
}

// Follows one cheque through refusal, storing, clearing and the undoing of the clearing. The order
// matters: each step checks the state that the step before left in the row.
TEST_F(Cheques, ValorTemQueSerMaiorQueZeroEChequeCompensadoNaoMuda)
{
    struct Caso {
        const char *valor, *msg;
    } const casos[] = {{"0", "Valor do cheque tem que ser diferente de \"0,00\""},
                       {"-5,00", "Valor do cheque tem que ser maior que \"0,00\""}};
    for (const Caso &c : casos) {
        // unica() is read for a single message, so the messages of earlier steps are cleared
        // before each refusal.
        msgs.limpa();
        EXPECT_EQ(teste::Mostrado(GravaECh(dados("001", "1", "000.001", c.valor))), ResultadoRegra::Recusado) << c.valor;
        EXPECT_EQ(msgs.unica(), QString::fromUtf8(c.msg));
    }
    // A refused amount leaves no row behind, not even one without a value.
    EXPECT_TRUE(linha("001", "1", "000.001", "Valor").isEmpty());

    novo("001", "1", "000.001");
    // Giving a clearing date settles the cheque: Baixa becomes "Sim", DtComp takes the date and
    // the remark is stored in capitals, "ok" as "OK".
    ASSERT_EQ(teste::Mostrado(BaixaECh("001", "1", "000.001", QDate(2024, 5, 17), "ok")), ResultadoRegra::Feito);
    msgs.limpa();
    EXPECT_EQ(teste::Mostrado(GravaECh(dados("001", "1", "000.001", "999,00"))), ResultadoRegra::Recusado);
    EXPECT_EQ(msgs.unica(), QStringLiteral("Cheque foi dado baixa.  Alteração negada."));
    msgs.limpa();
    // A cleared cheque can be neither altered nor deleted; the row read next is still live.
    EXPECT_EQ(teste::Mostrado(ExcluiECh("001", "1", "000.001")), ResultadoRegra::Recusado);
    QVariantList l = linha("001", "1", "000.001", "Valor, Baixa, DtComp, Obs");
    EXPECT_EQ(l.value(1).toString().trimmed(), QStringLiteral("Sim"));
    EXPECT_EQ(l.value(2).toDate(), QDate(2024, 5, 17));
    EXPECT_EQ(l.value(3).toString(), QStringLiteral("OK"));
    // Out of clearing: the remark stays.
    ASSERT_EQ(teste::Mostrado(BaixaECh("001", "1", "000.001", std::nullopt, "outra")), ResultadoRegra::Feito);
    // Clearing with no date undoes it: Baixa returns to "Não" and DtComp to null. The remark
    // "outra" passed with that call is not stored.
    l = linha("001", "1", "000.001", "Baixa, DtComp, Obs");
    EXPECT_EQ(l.value(0).toString().trimmed(), QStringLiteral("Não"));
    EXPECT_TRUE(l.value(1).isNull());
    EXPECT_EQ(l.value(2).toString(), QStringLiteral("OK"));
    // Gone: the clearing's failure message.
    msgs.limpa();
    EXPECT_EQ(teste::Mostrado(BaixaECh("001", "1", "000.999", QDate(2024, 5, 17), "")), ResultadoRegra::Recusado);
    EXPECT_EQ(msgs.unica(), QStringLiteral("Falha na tentativa de gravação. Tente novamente."));
}

// Only the bank differs between the two keys. A delete that matched account and number alone would
// take both rows, and the first cheque's 10,00 would be gone.
TEST_F(Cheques, MesmoNumeroEmDoisBancosSaoDoisCheques)
{
    novo("001", "77", "000.005", "10,00");
    novo("237", "77", "000.005", "20,00");
    ASSERT_EQ(teste::Mostrado(ExcluiECh("237", "77", "000.005")), ResultadoRegra::Feito);
    EXPECT_EQ(FixoDe(linha("001", "77", "000.005", "Valor").value(0)), Fixo(10));
    EXPECT_TRUE(linha("237", "77", "000.005", "Valor").isEmpty());
}

TEST_F(Cheques, RunNaImpressoraDeChequesSoDoBancoPedido)
{
    // This setting sends the run to the cheque printer; without it the rules look for the bank's
    // text layout.
    Controle::GravaNoControle(QStringLiteral("DP20PLUSECH"), QStringLiteral("Sim"));
    // Both banks get the same account and numbers, so a run that forgot to filter by bank would
    // find six cheques instead of three.
    for (const char *n : {"000.120", "000.121", "000.122"}) {
        novo("001", "500", QString::fromLatin1(n));
        novo("237", "500", QString::fromLatin1(n));
    }
    std::vector<int> progresso;
    // The limits are given as typed, "120" and "122", and find the stored numbers "000.120" to
    // "000.122".
    const ResultadoRegraCom<RunImpresso> r = ImprimeRun("001", "500", "120", "122", [&](int feitos, int) { progresso.push_back(feitos); });
    EXPECT_EQ(r, ResultadoRegra::Feito);
    EXPECT_EQ(r.valor.impressos, 3);
    // The size is asserted before the loop, since a loop over an empty list would check nothing
    // and pass.
    ASSERT_EQ(impressora->recebidos.size(), 3u);
    for (const ChequeImpressora &c : impressora->recebidos) {
        EXPECT_EQ(c.banco, QStringLiteral("001"));
        EXPECT_EQ(c.nominal, QStringLiteral("FORNECEDOR SETE"));
        EXPECT_EQ(c.valor, Fixo(100));
    }
    // Progress is reported once for each cheque, with the number done so far.
    EXPECT_EQ(progresso, (std::vector<int>{1, 2, 3}));
}

// The position question belongs to the form: the rules hand its answer to the printer for
// each cheque and show or ask nothing themselves; giving up ends the run.
TEST_F(Cheques, PosicaoDoChequeRespondidaPeloFormulario)
{
    Controle::GravaNoControle(QStringLiteral("DP20PLUSECH"), QStringLiteral("Sim"));
    for (const char *n : {"000.120", "000.121", "000.122"})
        novo("001", "500", QString::fromLatin1(n));
    msgs.limpa();
    int perguntas = 0;
    EXPECT_EQ(ImprimeCheque("001", "500", "000.121", [&] { ++perguntas; return true; }), ResultadoRegra::Feito);
    EXPECT_EQ(perguntas, 1);
    // Giving up is a refusal of the single print too, and it still costs exactly one question.
    EXPECT_EQ(ImprimeCheque("001", "500", "000.121", [&] { ++perguntas; return false; }), ResultadoRegra::Recusado);
    EXPECT_EQ(perguntas, 2);

    std::vector<bool> respostas{true, false, true};
    // perguntas stands at 2 here, so the first two questions read answers 0 and 1. The count of 4
    // afterwards shows that the refusal on 000.121 ended the run before 000.122 was asked about.
    const ResultadoRegraCom<RunImpresso> r = ImprimeRun("001", "500", "120", "122", {}, [&] { return respostas[perguntas++ - 2]; });
    EXPECT_EQ(perguntas, 4);
    EXPECT_TRUE(r.valor.interrompido);
    // Only 000.120 counts as printed; the cheque whose position was refused does not.
    EXPECT_EQ(r.valor.impressos, 1);
    EXPECT_EQ(r.mensagem, QString());
    EXPECT_TRUE(msgs.vazio()) << msgs.textos().join('|').toStdString();
}

// An amount too large to write in words: the cheque does not go to the printer, and the
// form reads why (the words would have read "Zero").
TEST_F(Cheques, ValorSemExtensoNaoImprime)
{
    Controle::GravaNoControle(QStringLiteral("DP20PLUSECH"), QStringLiteral("Sim"));
    // The amount is one cent above the limit in the message. Storing accepts it; only printing
    // needs the words and refuses.
    novo("001", "500", "000.130", "1000000000,00");
    msgs.limpa();
    EXPECT_EQ(teste::Mostrado(ImprimeCheque("001", "500", "000.130", [] { return true; })), ResultadoRegra::Recusado);
    EXPECT_EQ(msgs.unica(), QStringLiteral("Valor máximo válido \"999.999.999,99\""));
    // The fake records a cheque before it asks anything, so an empty list means that the printer
    // was not called at all.
    EXPECT_TRUE(impressora->recebidos.empty());
}

TEST_F(Cheques, RunRecusadoOuInterrompido)
{
    // 000.122 is left out on purpose, to make the gap, and 000.124 is cleared next: it exists but
    // does not count for the sequence.
    for (const char *n : {"000.120", "000.121", "000.123", "000.124"})
        novo("001", "500", QString::fromLatin1(n));
    ASSERT_EQ(teste::Mostrado(BaixaECh("001", "500", "000.124", QDate(2024, 5, 17), "")), ResultadoRegra::Feito);
    msgs.limpa();

    // Text layout without the bank's layout: nothing starts.
    EXPECT_EQ(teste::Mostrado(ImprimeRun("001", "500", "120", "121")), ResultadoRegra::Recusado);
    // This case has to come before the setting below, which would choose the cheque printer and
    // make the layout unnecessary.
    EXPECT_EQ(msgs.unica(), QStringLiteral("Não foi possível encontrar um modo de impressão solicitado."));

    Controle::GravaNoControle(QStringLiteral("DP20PLUSECH"), QStringLiteral("Sim"));
    struct Caso {
        const char *ini, *fim, *msg;
    } const casos[] = {
        {"120", "123", "Não existe seqüencial correto entre o cheque inicial e final."},   // 122 missing
        {"123", "124", "Não existe seqüencial correto entre o cheque inicial e final."},   // 124 cleared
        {"121", "120", "Não foi encontrado registro com os dados solicitado.  Tente novamente."},
        {"", "121", "Tem que ser informado o Cheque inicial e final"},
    };
    for (const Caso &c : casos) {
        msgs.limpa();
        EXPECT_EQ(teste::Mostrado(ImprimeRun("001", "500", QString::fromLatin1(c.ini), QString::fromLatin1(c.fim))),
                  ResultadoRegra::Recusado)
            << c.ini << "-" << c.fim;
        EXPECT_EQ(msgs.unica(), QString::fromUtf8(c.msg)) << c.ini << "-" << c.fim;
    }
    // The whole range is checked before the first cheque goes out: 120 and 121 were good in the
    // range 120 to 123, yet neither was printed.
    EXPECT_TRUE(impressora->recebidos.empty());

    // The printer refuses the second cheque: the run stops there.
    impressora->falhaNo = 2;
    msgs.limpa();
    const ResultadoRegraCom<RunImpresso> r = ImprimeRun("001", "500", "120", "121");
    // The second cheque was handed over and refused, so the fake holds two while impressos counts
    // one.
    EXPECT_TRUE(r.valor.interrompido);
    EXPECT_EQ(r.valor.impressos, 1);
    EXPECT_EQ(impressora->recebidos.size(), 2u);
}

// The bank's text layout on a printer port that cannot be opened: the reason is told once
// and the run ends there, as on the cheque printer.
TEST_F(Cheques, RunNoLayoutDeTextoParaNaPrimeiraFalha)
{
    for (const char *n : {"000.120", "000.121", "000.122"})
        novo("001", "500", QString::fromLatin1(n));
    // The layout is found by its name, ECh followed by the bank code, here bank 001. The cheque
    // printer setting is not made in this test, so the run takes the text path.
    executa("insert into PRNLPT (EMPRESA, IMPRESSAO, TABELA, CAMPO, TIPO, LIN, COL) "
            "values ('ALL', 'ECh001', 'ECh', 'Valor', 'V', 1, 1)");
    QTemporaryDir pasta;
    TPLPT prn;
    // Starts from the program's own environment and replaces only the printer, port and settings
    // file. The lambda refers to prn and pasta, so it must not stay installed after they are gone.
    InstalaAmbienteLPT([&] {
        AmbienteLPT a = AmbienteLPTPrograma();
        a.impressora = &prn;
        a.portaPadrao = pasta.filePath("sem/porta");
        a.arquivoIni = pasta.filePath("DatabaseName.INI");
        return a;
    });
    // Declared after prn and pasta and so destroyed before them, also when an ASSERT leaves the
    // test early.
    struct Restaura {
        ~Restaura() { InstalaAmbienteLPT({}); }
    } restaura;
    msgs.limpa();
    const ResultadoRegraCom<RunImpresso> r = ImprimeRun("001", "500", "120", "122");
    // The refusal is shown once here, as a form would do; the single message counted below means
    // that the run had not already shown it itself.
    teste::Mostrado(r);
    EXPECT_TRUE(r.valor.interrompido);
    EXPECT_EQ(r.valor.impressos, 0);
    ASSERT_EQ(msgs.textos().size(), 1) << msgs.textos().join(" | ").toStdString();
    EXPECT_TRUE(msgs.unica().contains(QStringLiteral("não existe"))) << msgs.unica().toStdString();
}

// Saving finds the account by number alone, while deleting takes number and bank. "12-x" is stored
// as "12-X", so the second save meets the same row and changes its bank to 237 instead of adding
// another.
TEST_F(Cheques, ContaGravadaPeloNumeroEExcluidaPelaChaveInteira)
{
    ASSERT_EQ(teste::Mostrado(GravaCC({"12-x", "001", "BANCO UM", "ag1", "fulano"})), ResultadoRegra::Feito);
    // The same number again moves the account (the form names an account by number).
    ASSERT_EQ(teste::Mostrado(GravaCC({"12-X", "237", "BANCO DOIS", "AG2", "FULANO"})), ResultadoRegra::Feito);
    auto l = outra().linhas("select CodBanco, Agencia, Titular from CC where Flag <> 3 and Conta = '12-X'");
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(l[0].value(0).toString(), QStringLiteral("237"));
    novo("237", "12-X", "000.001");
    ASSERT_EQ(teste::Mostrado(ExcluiCC("12-X", "237")), ResultadoRegra::Feito);
    // The count covers the whole table, so a row left under the old bank would show as well.
    EXPECT_EQ(valorNoBanco("select count(*) from CC where Flag <> 3").toInt(), 0);
    // Its cheques keep their copied bank data.
    EXPECT_EQ(linha("237", "12-X", "000.001", "Banco").value(0).toString(), QStringLiteral("BANCO 237"));
}

TEST(RelatorioChequeEmitido, CondicoesEOrdens)
{
    using namespace financeiro::relech;
    // In these cases the third field chooses by clearing: 0 takes both, 1 the uncleared, 2 the
    // cleared. The fourth sets the order after Data and the column that the last two limit: 1 the
    // cheque number, 3 the supplier. Dates typed as day/month/year become month/day/year, so
    // "01/05/24" gives '05/01/2024'. The "zzz" after the upper cheque number also lets in numbers
    // that begin with it.
    struct Caso {
        Filtro f;
        const char *condicao, *ordem;
    } const casos[] = {
        {{"", "", 1, 1, "", ""}, "and Baixa <> 'Sim'", "order by Data, Cheque, CodBanco"},
        {{"", "", 0, 1, "000.120", "000.125"}, "and Cheque between '000.120' and '000.125zzz'", "order by Data, Cheque, CodBanco"},
        {{"01/05/24", "31/05/24", 2, 3, "7", "7"}, "and CodFornec between 7 and 7 and Data between '05/01/2024' and '05/31/2024' and Baixa = 'Sim'",
         "order by Data, CodFornec, Cheque, CodBanco"},
        {{"", "", 0, 0, "", ""}, "", "order by Data, CodBanco, Cheque"},
    };
    for (const Caso &c : casos) {
        const QStringList sql = Sql(c.f);
        EXPECT_EQ(sql.first(), QStringLiteral("select * from ECh"));
        EXPECT_EQ(sql.last(), QString::fromLatin1(c.ordem));
        // The condition is the third of four entries; a list of any other size is taken as having
        // none, which is what the empty filter expects.
        EXPECT_EQ(sql.size() == 4 ? sql.at(2).simplified() : QString(), QString::fromLatin1(c.condicao)) << c.condicao;
    }
    EXPECT_EQ(SqlCC(3).last(), QStringLiteral("order by Titular, Banco, Conta"));
    EXPECT_EQ(SqlCC(1).last(), QStringLiteral("order by CodBanco, Titular, Conta"));
}

} // namespace
} // namespace vx::cheques
