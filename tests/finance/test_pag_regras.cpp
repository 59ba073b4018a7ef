// Payables: the derived values worked out by hand, the whole key (number and supplier) on
// every write, the settlement cases and the partial payments that add up per day and
// settle the payable when the user agrees.

#include "finance/financeiro_regras.h"
#include "finance/pag_regras.h"
#include "sales/test_vendas_comum.h"

namespace vx::pagar {
namespace {

// The settle question as the settlement form asks it.
bool perguntaBaixa()
{
    // Handed to AcrescentaParcial and EliminaParcial as a callback, so the rule decides whether to
    // ask. The tests look for the same constant in msgs.textos(), which ties both sides to one
    // wording.
    return MsgSimNao(QString::fromUtf8(MsgPergBaixaParcial));
}

// A payable is addressed by Codigo and CodFornec together. A row whose Flag is 3 counts as
// deleted: the readers below filter it out, and tests that need it query the table directly.
class Pagar : public teste::Vendas {
protected:
    // With the default value this passes the entry checks, so a test can spoil one field to
    // provoke a refusal. Due on 10 May 2024, 1000,00 at 3 % a month carries 1,00 of interest a
    // day.
    DadosPag dados(const QString &codigo, int fornec, const char *valor = "1000,00")
    {
        DadosPag d;
        d.codigo = codigo;
        d.codFornec = fornec;
        d.fornec = QStringLiteral("FORNECEDOR %1").arg(fornec);
        d.tipo = QStringLiteral("DUPLICATA");
        d.dtDoc = QDate(2024, 5, 1);
        d.dtVenc = QDate(2024, 5, 10);
        d.valor = F(valor);
        d.jrMes = F("3");
        return d;
    }
    // ASSERT_EQ needs a void function and on failure leaves only this helper, so the calling test
    // runs on. The streamed message texts then show why the save was refused.
    void novo(const QString &codigo, int fornec, const char *valor = "1000,00")
    {
        ASSERT_EQ(teste::Mostrado(GravaPag(dados(codigo, fornec, valor))), ResultadoRegra::Feito) << msgs.textos().join('|').toStdString();
    }
    // cols goes into the SQL as plain text, so pass only literal column names; the key is bound.
    // Without a live row the list is empty and value(0) gives an invalid QVariant instead of
    // failing, so test absence with isEmpty().
    QVariantList linha(const QString &codigo, int fornec, const QString &cols)
    {
        const auto l = outra().linhas(QStringLiteral("select %1 from Pag where Flag <> 3 and Codigo = ? and CodFornec = ?")
                                          .arg(cols),
                                      {codigo, fornec});
        return l.empty() ? QVariantList() : l.front();
    }
    // cond is pasted after "and", so an "or" inside it needs its own brackets to keep the Flag
    // filter effective. p supplies one value for each ? in cond.
    int vivos(const QString &tabela, const QString &cond, const QVariantList &p)
    {
        return valorNoBanco(QStringLiteral("select count(*) from %1 where Flag <> 3 and %2").arg(tabela, cond), p).toInt();
    }
};

// Daily interest is value x monthly rate / 100 / 30: 250,00 at 1,5 % gives 0,125, expected as
// 0,13. The penalty is computed but stays out of the net amount: 1000,00 with a 100 % discount
// nets 0,00 despite a penalty of 20,00. Signs follow the value, so -300,00 less a discount of
// -30,00 nets -270,00.
TEST(ValoresPagamento, CalculadosAMao)
{
    struct Caso {
        const char *valor, *jrMes, *multa, *desc, *juro, *vrMulta, *vrDesc, *liq;
    } const casos[] = {
        {"1000,00", "3", "0", "0", "1,00", "0,00", "0,00", "1000,00"},
        {"1000,00", "0", "2", "100", "0,00", "20,00", "1000,00", "0,00"},
        {"250,00", "1,5", "0", "0", "0,13", "0,00", "0,00", "250,00"},
        {"-300,00", "3", "10", "10", "-0,30", "-30,00", "-30,00", "-270,00"},
        // 30,16 % of 6.054.866,86 is 1.826.147,844976: cents once, not a four-decimal step first
        {"6054866,86", "0", "0", "30,16", "0,00", "0,00", "1826147,84", "4228719,02"},
        // 7,48 at 2 % a month is 0,0049866 a day: 0,00 (the percentage is not rounded to cents first)
        {"7,48", "2", "0", "0", "0,00", "0,00", "0,00", "7,48"},
    };
    for (const Caso &c : casos) {
        const auto f = [](const char *t) { return Fixo::deTexto(QString::fromLatin1(t)); };
        // An extra rounding step would shift the last two cases by one cent: 1.826.147,844976
        // would become ,8450 and then ,85, and 2 / 30 taken as 0,07 would give 0,005236, so 0,01
        // instead of 0,00.
        const ValoresPag v = CalculaValores(f(c.valor), f(c.jrMes), f(c.multa), f(c.desc));
        EXPECT_EQ(v.vrJuro, f(c.juro)) << c.valor << " " << c.jrMes;
        EXPECT_EQ(v.vrMulta, f(c.vrMulta)) << c.valor;
        EXPECT_EQ(v.vrDesc, f(c.vrDesc)) << c.valor;
        EXPECT_EQ(v.vrLiq, f(c.liq)) << c.valor;
    }
}

// Interest is the days from the due date times the daily amount, and the payment is net plus
// interest less what is already on account. At 2,00 a day on 500,00, five days late gives 10,00
// and 510,00.
TEST(ValoresPagamento, BaixaPorDiasDeAtrasoEAdiantamento)
{
    struct Caso {
        QDate pgto;
        const char *total;
        int atraso;
        const char *juro, *pago;
    } const casos[] = {
        {QDate(2024, 5, 15), "0", 5, "10,00", "510,00"},      // late
        {QDate(2024, 5, 5), "0", -5, "-10,00", "490,00"},     // early: negative interest, no floor
        {QDate(2024, 5, 10), "0", 0, "0,00", "500,00"},       // on the due date
        {QDate(2024, 5, 10), "200", 0, "0,00", "300,00"},     // on account already
    };
    for (const Caso &c : casos) {
        const ValoresBaixa b = CalculaBaixa(c.pgto, QDate(2024, 5, 10), Fixo(2), Fixo(500),
                                            Fixo::deTexto(QString::fromLatin1(c.total)));
        EXPECT_EQ(b.atraso, c.atraso) << c.pgto.toString().toStdString();
        EXPECT_EQ(b.jrPgto, Fixo::deTexto(QString::fromLatin1(c.juro))) << c.pgto.toString().toStdString();
        EXPECT_EQ(b.vrPgto, Fixo::deTexto(QString::fromLatin1(c.pago))) << c.pgto.toString().toStdString();
    }
    // A typed amount gives back the interest of the previous step.
    EXPECT_EQ(JuroDoValorPago(Fixo(510), Fixo(500), Fixo()), Fixo(10));
    // The interest is worked back as typed amount plus total on account less net: 300 + 200 - 500
    // = 0, where ignoring the 200 would give -200.
    EXPECT_EQ(JuroDoValorPago(Fixo(300), Fixo(500), Fixo(200)), Fixo());
}

// A query that matched on the number alone would touch both rows here. Supplier 2 also gets a
// partial payment, so the deletion is checked against Pag and PagPC alike.
TEST_F(Pagar, UmNumeroDeDoisFornecedoresSaoDuasContasEExcluirUmaGuardaAOutra)
{
    novo("NF 100", 1);
    novo("NF 100", 2, "700,00");
    EXPECT_EQ(vivos("Pag", "Codigo = 'NF 100'", {}), 2);
    ASSERT_EQ(teste::Mostrado(AcrescentaParcial("NF 100", 2, QDate(2024, 5, 12), Fixo(100), perguntaBaixa)), ResultadoRegra::Feito);
    msgs.limpa();

    // Supplier 1's payable goes with nothing of supplier 2's.
    ASSERT_EQ(teste::Mostrado(ExcluiPag("NF 100", 1)), ResultadoRegra::Feito);
    EXPECT_TRUE(linha("NF 100", 1, "Valor").isEmpty());
    EXPECT_EQ(FixoDe(linha("NF 100", 2, "Valor").value(0)), Fixo(700));
    EXPECT_EQ(vivos("PagPC", "CodDoc = 'NF 100' and CodFornec = 2", {}), 1);
    EXPECT_EQ(valorNoBanco("select count(*) from Pag where Flag = 3 and Codigo = 'NF 100' and CodFornec = 1").toInt(), 1);
}

// A1 is locked by its settlement and B1 by a non-zero VrConta. Either state alone must block both
// saving and deleting.
TEST_F(Pagar, ContaPagaOuComValorPorContaNaoEGravadaDeNovoAbertaNemExcluida)
{
    novo("A1", 1);
    novo("B1", 1);
    // 15 May is five days past due: 5 x 1,00 of interest, so 1000 + 5 = 1005 paid.
    ASSERT_EQ(teste::Mostrado(BaixaPag("A1", 1, true, QDate(2024, 5, 15), Fixo(5), Fixo(1005))), ResultadoRegra::Feito);
    ASSERT_EQ(teste::Mostrado(AcrescentaParcial("B1", 1, QDate(2024, 5, 12), Fixo(100), perguntaBaixa)), ResultadoRegra::Feito);
    msgs.limpa();

    struct Caso {
        const char *codigo, *motivo;
    } const casos[] = {{"A1", "Documento já foi dado baixa.  "}, {"B1", "Documento já recebeu valor por conta.  "}};
    for (const Caso &c : casos) {
        msgs.limpa();
        EXPECT_EQ(teste::Mostrado(GravaPag(dados(c.codigo, 1, "999,00"))), ResultadoRegra::Recusado) << c.codigo;
        EXPECT_EQ(msgs.unica(), QString::fromUtf8(c.motivo) + QStringLiteral("Alteração negada."));
        msgs.limpa();
        EXPECT_EQ(teste::Mostrado(ExcluiPag(c.codigo, 1)), ResultadoRegra::Recusado) << c.codigo;
        EXPECT_EQ(msgs.unica(), QString::fromUtf8(c.motivo) + QStringLiteral("Exclusão negada."));
        // The refused save carried 999,00 and a deleted row would not be found at all, so reading
        // 1000 rules out both writes.
        EXPECT_EQ(FixoDe(linha(c.codigo, 1, "Valor").value(0)), Fixo(1000)) << c.codigo;
    }
    EXPECT_EQ(linha("A1", 1, "Baixa").value(0).toString().trimmed(), QStringLiteral("Sim"));
    EXPECT_EQ(FixoDe(linha("B1", 1, "VrConta").value(0)), Fixo(100));
    EXPECT_EQ(vivos("PagPC", "CodDoc = 'B1'", {}), 1);
    // The entry form's refusal on load.
    EXPECT_EQ(MotivoPagBloqueado("Sim", Fixo()), QStringLiteral("Documento já foi dado baixa.  Alteração negada."));
    EXPECT_EQ(MotivoPagBloqueado("Não", Fixo(1)), QStringLiteral("Documento já recebeu valor por conta.  Alteração negada."));
    EXPECT_EQ(MotivoPagBloqueado("Não", Fixo()), QString());
}

// The UdHum read before the edit goes to GravaPag as the expected stamp. The direct update
// replaces it, so the save must return Conflito and leave both the old value and the other
// station's remark in place.
TEST_F(Pagar, GravacaoSobreLinhaMudadaEmOutraEstacaoEConflito)
{
    novo("C1", 3);
    const QString carimbo = linha("C1", 3, "UdHum").value(0).toString();
    executa("update Pag set Obs = 'OUTRA', UdHum = 'X' where Codigo = 'C1' and CodFornec = 3");
    DadosPag d = dados("C1", 3, "50,00");
    EXPECT_EQ(teste::Mostrado(GravaPag(d, carimbo)), ResultadoRegra::Conflito);
    EXPECT_EQ(FixoDe(linha("C1", 3, "Valor").value(0)), Fixo(1000));
    EXPECT_EQ(linha("C1", 3, "Obs").value(0).toString(), QStringLiteral("OUTRA"));
}

TEST_F(Pagar, EntradaRecusaSemTipoEValorZero)
{
    DadosPag d = dados("D1", 1, "0");
    EXPECT_EQ(teste::Mostrado(GravaPag(d)), ResultadoRegra::Recusado);
    EXPECT_EQ(msgs.unica(), QStringLiteral("Valor do documento tem que ser diferente de \"0,00\""));
    msgs.limpa();
    // Rebuilt from the defaults so that the value is valid again and the missing type is the only
    // cause of refusal.
    d = dados("D1", 1);
    d.tipo.clear();
    EXPECT_EQ(teste::Mostrado(GravaPag(d)), ResultadoRegra::Recusado);
    EXPECT_EQ(msgs.unica(), QStringLiteral("Tem que ser informado o tipo de documento."));
    EXPECT_EQ(vivos("Pag", "Codigo = 'D1'", {}), 0);
    // A negative value is a payable like the others.
    novo("D2", 1, "-10,00");
    EXPECT_EQ(linha("D2", 1, "Baixa, VrConta, DtCad").value(0).toString().trimmed(), QStringLiteral("Não"));
    EXPECT_EQ(linha("D2", 1, "DtCad").value(0).toDate(), QDate(2024, 5, 17));
}

// PagPC keeps one live row per payable and day: 100 and then 150 on 12 May become a single row of
// 250, and VrConta carries the same total.
TEST_F(Pagar, DuasParciaisNoMesmoDiaSomamNaLinhaDoDia)
{
    novo("E1", 1);
    ASSERT_EQ(teste::Mostrado(AcrescentaParcial("E1", 1, QDate(2024, 5, 12), Fixo(100), perguntaBaixa)), ResultadoRegra::Feito);
    ASSERT_EQ(teste::Mostrado(AcrescentaParcial("E1", 1, QDate(2024, 5, 12), Fixo(150), perguntaBaixa)), ResultadoRegra::Feito);
    const std::vector<Parcial> p = Parciais("E1", 1);
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].valor, Fixo(250));
    EXPECT_EQ(FixoDe(linha("E1", 1, "VrConta").value(0)), Fixo(250));
    EXPECT_EQ(msgs.textos().last(), QStringLiteral("Valor do documento : 1.000,00\rTotal dado p/Conta : 250,00\r\r"
                                                   "Vr. Bruto Restante : 750,00"));
}

TEST_F(Pagar, ParciaisQueAtingemOuPassamOValor)
{
    // On a yes the total moves from VrConta to VrPgto, and what exceeds the value becomes
    // interest: 600 + 500 against 1000 gives 1100 paid with 100 in VrJrPgto. On a no the 1100
    // stays in VrConta and the payable stays open.
    struct Caso {
        const char *codigo;
        std::vector<int> valores;
        BotaoMsg resposta;
        const char *baixa;
        int vrConta, vrPgto, vrJr;
        const char *fim;   // end of the information message ("" when settled)
    } const casos[] = {
        {"F1", {600, 400}, BotaoMsg::Sim, "Sim", 0, 1000, 0, ""},
        {"F2", {600, 500}, BotaoMsg::Sim, "Sim", 0, 1100, 100, ""},
        {"F3", {600, 500}, BotaoMsg::Nao, "Não", 1100, 0, 0, "Valor dado p/Conta ultrapassou valor do Documento : 100,00"},
    };
    for (const Caso &c : casos) {
        novo(c.codigo, 1);
        msgs.limpa();
        ASSERT_EQ(teste::Mostrado(AcrescentaParcial(c.codigo, 1, QDate(2024, 5, 11), Fixo(c.valores[0]), perguntaBaixa)), ResultadoRegra::Feito);
        // The reply is meant for the second payment, the one that brings the total to 1000 or
        // more, so it is set only after the first has gone through.
        msgs.responde(c.resposta);
        ASSERT_EQ(teste::Mostrado(AcrescentaParcial(c.codigo, 1, QDate(2024, 5, 12), Fixo(c.valores[1]), perguntaBaixa)), ResultadoRegra::Feito);
        EXPECT_TRUE(msgs.textos().contains(QString::fromUtf8(MsgPergBaixaParcial))) << c.codigo;
        const QVariantList l = linha(c.codigo, 1, "Baixa, VrConta, VrPgto, VrJrPgto, DtPgto");
        EXPECT_EQ(l.value(0).toString().trimmed(), QString::fromUtf8(c.baixa)) << c.codigo;
        EXPECT_EQ(FixoDe(l.value(1)), Fixo(c.vrConta)) << c.codigo;
        EXPECT_EQ(FixoDe(l.value(2)), Fixo(c.vrPgto)) << c.codigo;
        EXPECT_EQ(FixoDe(l.value(3)), Fixo(c.vrJr)) << c.codigo;
        // A settled payable takes the date of the payment that reached the value, 12 May, not that
        // of the first one on 11 May.
        if (QString::fromUtf8(c.baixa) == QStringLiteral("Sim"))
            EXPECT_EQ(l.value(4).toDate(), QDate(2024, 5, 12)) << c.codigo;
        else
            EXPECT_TRUE(msgs.textos().last().endsWith(QString::fromUtf8(c.fim))) << c.codigo;
    }
}

TEST_F(Pagar, RemoverAUltimaParcialVoltaATudoEmAberto)
{
    novo("G1", 1);
    ASSERT_EQ(teste::Mostrado(AcrescentaParcial("G1", 1, QDate(2024, 5, 12), Fixo(300), perguntaBaixa)), ResultadoRegra::Feito);
    msgs.limpa();
    // The partial payment is named by its day instead of an amount, which works because a day
    // holds one live row.
    ASSERT_EQ(teste::Mostrado(EliminaParcial("G1", 1, QDate(2024, 5, 12), perguntaBaixa)), ResultadoRegra::Feito);
    EXPECT_EQ(FixoDe(linha("G1", 1, "VrConta").value(0)), Fixo());
    EXPECT_TRUE(msgs.unica().endsWith(QStringLiteral("Vr. Bruto Restante : 1.000,00")));
    EXPECT_EQ(vivos("PagPC", "CodDoc = 'G1'", {}), 0);
    EXPECT_EQ(valorNoBanco("select count(*) from PagPC where Flag = 3 and CodDoc = 'G1'").toInt(), 1);
}

TEST_F(Pagar, BaixaInteiraRecusadaComParciaisEReabertaDepois)
{
    novo("H1", 1);
    novo("H1", 2);
    ASSERT_EQ(teste::Mostrado(AcrescentaParcial("H1", 2, QDate(2024, 5, 12), Fixo(100), perguntaBaixa)), ResultadoRegra::Feito);
    msgs.limpa();
    // Supplier 2's partial payment locks only its own payable.
    EXPECT_EQ(teste::Mostrado(BaixaPag("H1", 2, true, QDate(2024, 5, 15), Fixo(), Fixo(900))), ResultadoRegra::Conflito);
    EXPECT_EQ(linha("H1", 2, "Baixa").value(0).toString().trimmed(), QStringLiteral("Não"));
    msgs.limpa();
    // BaixaPag keeps the amount it is handed: five days at 1,00 would make 1005, yet the 1010
    // passed here is what must be stored. The false argument ends up as "Não" in PJ.
    ASSERT_EQ(teste::Mostrado(BaixaPag("H1", 1, false, QDate(2024, 5, 15), Fixo(10), Fixo(1010))), ResultadoRegra::Feito);
    QVariantList l = linha("H1", 1, "Baixa, PJ, VrPgto, VrJrPgto, DtPgto");
    EXPECT_EQ(l.value(0).toString().trimmed(), QStringLiteral("Sim"));
    EXPECT_EQ(l.value(1).toString().trimmed(), QStringLiteral("Não"));
    EXPECT_EQ(FixoDe(l.value(2)), Fixo(1010));
    EXPECT_EQ(l.value(4).toDate(), QDate(2024, 5, 15));
    // A settled payable takes no partial payment until it is opened again.
    EXPECT_EQ(teste::Mostrado(AcrescentaParcial("H1", 1, QDate(2024, 5, 16), Fixo(10), perguntaBaixa)), ResultadoRegra::Recusado);
    ASSERT_EQ(teste::Mostrado(ReabreBaixa("H1", 1)), ResultadoRegra::Feito);
    l = linha("H1", 1, "Baixa, VrPgto, DtPgto");
    EXPECT_EQ(l.value(0).toString().trimmed(), QStringLiteral("Não"));
    // Reopening must write NULL, not zero, so that no payment amount or date is left behind.
    EXPECT_TRUE(l.value(1).isNull());
    EXPECT_TRUE(l.value(2).isNull());
    // Gone meanwhile: the record routine's failure, nothing written.
    msgs.limpa();
    // A key that matches no payable is Recusado, unlike the Conflito given above for one that has
    // partial payments.
    EXPECT_EQ(teste::Mostrado(BaixaPag("NAO HA", 1, true, QDate(2024, 5, 15), Fixo(), Fixo(1))), ResultadoRegra::Recusado);
    EXPECT_EQ(msgs.unica(), QStringLiteral("Falha na tentativa de atualização"));
}

} // namespace
} // namespace vx::pagar
