// Received fiscal documents: totals and item taxes worked out by hand, and the writes of
// items and instalments (payables) on a fresh database, each named by the whole document
// (kind, number, supplier and, for raw material, model).

#include "purchasing/df_recebido_regras.h"
#include "sales/test_vendas_comum.h"

namespace vx::recebido {
namespace {

// Parses amounts as the tests write them, with a comma before the decimals, so "10,50" is ten and
// a half.
Fixo F(const char *t)
{
    return Fixo::deTexto(QString::fromUtf8(t));
}

// The helpers below only build keys, instalments and items in memory; nothing reaches the tables
// until a test hands them to one of the rules.
class Recebido : public teste::Vendas {
protected:
    // The defaults describe raw-material document 42 of supplier 7, model 01, and the number is
    // padded to "0000000042". Tests change one argument to get a neighbouring document that
    // differs in just that part of the key. The CNPJ is the same for every supplier code, so
    // telling suppliers apart here rests on codFornec.
    ChaveDoc chave(Tipo t = Tipo::MateriaPrima, int fornec = 7, const char *num = "42", const char *modelo = "01")
    {
        ChaveDoc c;
        c.tipo = t;
        c.codigo = PreencheCodigo(QString::fromLatin1(num));
        c.cnpjCpf = QStringLiteral("12.345.678/0001-95");
        c.modelo = QString::fromLatin1(modelo);
        c.codFornec = fornec;
        return c;
    }
    // The instalment number is the padded document number, a slash and the suffix, as in
    // "0000000042/1". Kind, supplier and model are not part of it, so two documents with the same
    // number produce the same instalment number for the same suffix.
    DadosDuplicata dup(const ChaveDoc &c, const char *sufixo, const char *valor, const char *juro = "0")
    {
        DadosDuplicata d;
        d.codigo = c.codigo + QStringLiteral("/") + QString::fromLatin1(sufixo);
        d.fornec = QStringLiteral("FORNECEDOR");
        d.dtDoc = QDate(2024, 5, 10);
        d.dtVenc = QDate(2024, 6, 10);
        d.valor = F(valor);
        d.jrMes = F(juro);
        return d;
    }
    // Net and gross unit values are set equal and the tax groups stay at their defaults, so only
    // quantity and price matter.
    Item item(const char *prod, int cor, int tipo, const char *quant, const char *liq)
    {
        Item i;
        i.codProd = QString::fromLatin1(prod);
        i.prod = QStringLiteral("PRODUTO");
        i.codCor = cor;
        i.codTipo = tipo;
        i.unid = QStringLiteral("UN");
        i.codIcms = QStringLiteral("01");
        i.quant = F(quant);
        i.vrLiq = i.vrBruto = F(liq);
        return i;
    }
    // Runs the count exactly as given. The condition on Flag has to be in the caller's SQL, which
    // is how some tests count deleted rows (Flag = 3) with it.
    int vivos(const QString &sql, const QVariantList &p)
    {
        return valorNoBanco(sql, p).toInt();
    }
};

TEST(DocRecebidoValores, NumeroComDezCaracteresERegimeComDoisDigitos)
{
    EXPECT_EQ(PreencheCodigo(QStringLiteral("123")), QStringLiteral("0000000123"));
    EXPECT_EQ(PreencheCodigo(QStringLiteral("42")), QStringLiteral("0000000042"));
    EXPECT_EQ(RegimeDoisDigitos(QStringLiteral("7")), QStringLiteral("07"));
    EXPECT_EQ(RegimeDoisDigitos(QStringLiteral("08")), QStringLiteral("08"));
}

// In every row the net is 1000 - 100 = 900 and the document total is 900 + 50 + 10 + 20 = 980.
// Only the "others" column depends on the regime and the bases: regimes 07 and 08 put the whole
// 980 there, even when bases are filled in. Under 01 with no aggregated or import base it is 900 -
// 600 = 300; once those bases are present it is their sum, 200 + 50 = 250, and not what is left of
// the net.
TEST(DocRecebidoValores, TotaisPorRegime)
{
    struct Caso {
        const char *regime, *aBase, *iBase, *nBase, *liq, *df, *outros;
    } const casos[] = {
        {"07", "0", "0", "0", "900,00", "980,00", "980,00"},
        {"7", "0", "0", "600", "900,00", "980,00", "980,00"},    // one digit counts as "07"
        {"08", "200", "0", "600", "900,00", "980,00", "980,00"},
        {"01", "0", "0", "600", "900,00", "980,00", "300,00"},   // products less discount less normal base
        {"01", "200", "0", "600", "900,00", "980,00", "200,00"}, // aggregated and import bases
        {"01", "200", "50", "600", "900,00", "980,00", "250,00"},
    };
    for (const Caso &c : casos) {
        Totais t;
        t.valor = F("1000");
        t.vrDescont = F("100");
        t.aVrIcms = F("50");
        t.nVrIpi = F("10");
        t.vrFrete = F("20");
        t.aBase = F(c.aBase);
        t.iBase = F(c.iBase);
        t.nBase = F(c.nBase);
        // The last argument is the number of decimals to round to, here and in the other
        // calculations.
        const Calculados r = TotalizaDF(t, QString::fromLatin1(c.regime), 2);
        EXPECT_EQ(r.vrLiqDF, F(c.liq)) << c.regime;
        EXPECT_EQ(r.vrDF, F(c.df)) << c.regime;
        EXPECT_EQ(r.vrOutros, F(c.outros)) << c.regime << " " << c.aBase << " " << c.iBase;
    }
}

TEST(DocRecebidoValores, ImpostosDoItem)
{
    Item i;
    i.quant = F("3");
    i.vrLiq = F("10,50");
    i.vrBruto = F("11");
    i.baseIpi = F("80");
    i.nIpi = F("100");
    i.oIpi = F("0");
    i.nBase = F("31,50");
    i.nAliq = F("17");
    const ValoresItem v = CalculaItem(i, 2);
    EXPECT_EQ(v.totalLiq, F("31,50"));
    EXPECT_EQ(v.totalBruto, F("33,00"));
    EXPECT_EQ(v.nVrIpi, F("80"));   // rate 100 gives the base itself
    EXPECT_EQ(v.oVrIpi, Fixo());    // rate 0 gives 0
    // 31,50 at 17% is 5,355, which rounds up to 5,36 at two decimals.
    EXPECT_EQ(v.nVrIcms, F("5,36"));
    // A zero base is replaced by the item's net total, while a base already filled in is kept,
    // even when it is smaller than the total.
    EXPECT_EQ(BaseNormalProposta(Fixo(), v.totalLiq), F("31,50"));
    EXPECT_EQ(BaseNormalProposta(F("20"), v.totalLiq), F("20"));
    // The same decimals serve before and after the header exists: 4 decimals keep 4.
    i.vrLiq = F("10,1234");
    EXPECT_EQ(CalculaItem(i, 4).totalLiq, F("30,3702"));
    EXPECT_EQ(CalculaItem(i, 2).totalLiq, F("30,37"));
}

// Both groups have a base but no rate, so their tax comes out as zero. Normalizing then clears the
// code together with the base, so that no half-filled group is stored.
TEST(DocRecebidoValores, ItemSemValorDeImpostoGuardaGruposVazios)
{
    Item i;
    i.quant = F("1");
    i.vrLiq = F("10");
    i.baseIpi = F("80");
    i.codIpi = QStringLiteral("01");
    i.aBase = F("50");
    i.aTipoIcms = QStringLiteral("03");
    const Item n = NormalizaItem(i, 2);
    EXPECT_TRUE(n.codIpi.isEmpty());
    EXPECT_EQ(n.baseIpi, Fixo());
    EXPECT_TRUE(n.aTipoIcms.isEmpty());
    EXPECT_EQ(n.aBase, Fixo());
}

// A 10% discount lowers the base from 1000 to 900 before the tax is worked out, giving 900 x 17% =
// 153. The products total must stay at 1000 because TotalizaDF subtracts the discount from it;
// lowering it here as well would take the discount twice.
TEST(DocRecebidoValores, DescontoGlobalNasBases)
{
    Item a;
    a.quant = F("1");
    a.vrLiq = F("1000");
    a.nBase = F("1000");
    a.nAliq = F("17");
    EXPECT_EQ(SomaItens({a}, F("10"), 2).t.nBase, F("900"));
    EXPECT_EQ(SomaItens({a}, F("10"), 2).t.nVrIcms, F("153"));
    EXPECT_EQ(SomaItens({a}, Fixo(), 2).t.nBase, F("1000"));
    EXPECT_EQ(SomaItens({a}, F("10"), 2).t.valor, F("1000"));   // products total untouched
    // The two conversions are inverses on the same total: 10% of 1000 is 100, and 100 out of 1000
    // is 10%.
    EXPECT_EQ(DescontoValor(F("10"), F("1000"), 2), F("100"));
    EXPECT_EQ(DescontoPercentual(F("100"), F("1000"), 2), F("10"));
}

TEST(DocRecebidoValores, ChecagensNaOrdemDoFormulario)
{
    // A number made only of zeros counts as missing, since padding turns an empty number into text
    // that is not empty.
    EXPECT_EQ(FaltaIdentificacao(Tipo::MateriaPrima, QStringLiteral("0000000000"), true, QStringLiteral("01")),
              QStringLiteral("número do documento fiscal"));
    EXPECT_EQ(FaltaIdentificacao(Tipo::MateriaPrima, QStringLiteral("1"), false, QString()),
              QStringLiteral("CNPJ do fornecedor"));
    EXPECT_EQ(FaltaIdentificacao(Tipo::MateriaPrima, QStringLiteral("1"), true, QString()),
              QStringLiteral("modelo do documento fiscal"));
    // Miscellaneous material is identified without a model, so an empty one is accepted for that
    // kind.
    EXPECT_EQ(FaltaIdentificacao(Tipo::MaterialDiverso, QStringLiteral("1"), true, QString()), QString());

    Cabecalho c;
    c.cnpjInformado = true;
    c.codigo = QStringLiteral("0000000001");
    // The expected names follow the order of the checks. The first six line up with the pointers
    // in campos; the last two, CFOP and issue date, are flags and are set separately in the loop.
    const char *ordem[] = {"condição do fornecedor", "nome do fornecedor", "endereço do fornecedor",
                           "cidade do fornecedor",   "estado do fornecedor", "modelo", "CFOP", "data de emissão"};
    QString *campos[] = {&c.condicao, &c.nome, &c.ender, &c.cidade, &c.uf, &c.modelo};
    // Each pass first expects the earliest field still missing, then fills just that one. After
    // pass k the first k + 1 fields are present, so a check moved out of order fails at its own
    // step.
    for (int k = 0; k < 8; ++k) {
        EXPECT_EQ(FaltaGravacao(c), QString::fromUtf8(ordem[k]));
        if (k < 6)
            *campos[k] = QStringLiteral("X");
        else if (k == 6)
            c.cfopInformado = true;
        else
            c.emissaoInformada = true;
    }
    EXPECT_EQ(FaltaGravacao(c), QString());
    // With everything else filled in, dropping the identification of someone who is not a company
    // brings the refusal back, now asking for a CPF.
    c.cnpjInformado = false;
    c.pj = false;
    EXPECT_EQ(FaltaGravacao(c), QStringLiteral("CPF do Fornecedor"));
    EXPECT_TRUE(DuplicatasDiferem(F("999,99"), F("1000"), 2));
    EXPECT_FALSE(DuplicatasDiferem(F("1000"), F("1000"), 2));
}

// The monthly rate is spread over 30 days: 3% of 1000 is 30 a month, so 1,00 a day. Doubling the
// value doubles it.
TEST(DocRecebidoValores, JuroDiaSegueValorEJuro)
{
    EXPECT_EQ(JuroDia(F("3"), F("1000"), 2), F("1,00"));
    EXPECT_EQ(JuroDia(F("3"), F("2000"), 2), F("2,00"));
    EXPECT_EQ(JuroDia(F("0"), F("1000"), 2), Fixo());
}

TEST_F(Recebido, MesmoProdutoCorETipoFazUmItem)
{
    const ChaveDoc c = chave();
    ASSERT_EQ(AcrescentaItem(c, item("P", 1, 2, "3", "10,50"), 2), ResultadoRegra::Feito);
    ASSERT_EQ(AcrescentaItem(c, item("P", 1, 2, "5", "9"), 2), ResultadoRegra::Feito);
    ASSERT_EQ(AcrescentaItem(c, item("P", 2, 2, "1", "1"), 2), ResultadoRegra::Feito);
    const auto itens = Itens(c);
    ASSERT_EQ(itens.size(), 2u);
    // The second write replaces the first, leaving 5 + 1 = 6; adding quantities up would give 9.
    // Summing both rows keeps the check independent of their order.
    EXPECT_EQ(itens[0].quant + itens[1].quant, F("6"));
    // The stored money is exact (fixed point in the table).
    EXPECT_EQ(valorNoBanco(QStringLiteral("select cast(VrLiq as varchar(30)) from MPDFItem where Flag <> 3 and CodCor = 1"))
                  .toString(),
              QStringLiteral("9.0000"));
    // Another model of the same number and supplier does not see them.
    EXPECT_TRUE(Itens(chave(Tipo::MateriaPrima, 7, "42", "55")).empty());
    // Colour is part of the item's identity, so removing P in colour 2 leaves P in colour 1.
    ASSERT_EQ(EliminaItem(c, QStringLiteral("P"), 2, 2), ResultadoRegra::Feito);
    EXPECT_EQ(Itens(c).size(), 1u);
}

// What the form checks before it writes is refused by the rule too, naming the field.
TEST_F(Recebido, SemProdutoNumeroOuValorRecusaNomeandoOCampo)
{
    const ChaveDoc c = chave();
    Item semProduto = item("P", 1, 2, "1", "10");
    // Blanks alone count as no product.
    semProduto.codProd = QStringLiteral("  ");
    DadosDuplicata semNumero = dup(c, "1", "10");
    semNumero.codigo = QString();
    // The rules run while this array is being built, so the loop only examines results already
    // returned.
    struct Caso {
        const char *nome;
        ResultadoRegra r;
        const char *msg, *campo;
    } const casos[] = {
        {"produto", AcrescentaItem(c, semProduto, 2), "Tem que ser informado produto", "EdCodProd"},
        {"número", AcrescentaDuplicata(c, semNumero, 2), "Tem que ser informado número da duplicata", "EdCodigoPag"},
        {"valor", AcrescentaDuplicata(c, dup(c, "1", "0"), 2), "Tem que ser informado valor da duplicata", "REdValorPag"},
    };
    for (const Caso &k : casos) {
        SCOPED_TRACE(k.nome);
        EXPECT_EQ(k.r, ResultadoRegra::Recusado);
        EXPECT_EQ(k.r.mensagem, QString::fromUtf8(k.msg));
        EXPECT_EQ(k.r.campo, QString::fromLatin1(k.campo));
    }
    // A refusal travels in the returned result; the rule shows no message itself and leaves both
    // tables without rows for the document.
    EXPECT_TRUE(msgs.vazio());
    EXPECT_TRUE(Itens(c).empty());
    EXPECT_TRUE(Duplicatas(c).empty());
}

TEST_F(Recebido, DuplicatasComoPagaveis)
{
    const ChaveDoc c = chave();
    ASSERT_EQ(AcrescentaDuplicata(c, dup(c, "1", "500", "3"), 2), ResultadoRegra::Feito);
    ASSERT_EQ(AcrescentaDuplicata(c, dup(c, "2", "500"), 2), ResultadoRegra::Feito);
    // An instalment is stored as an open payable: CodVinc holds the padded document number,
    // without the suffix, and Baixa starts as "Não".
    EXPECT_EQ(vivos(QStringLiteral("select count(*) from Pag where Flag <> 3 and CodVinc = ? and CodFornec = 7"
                                   " and Tipo = 'Duplicata' and Baixa = 'Não'"),
                    {QStringLiteral("0000000042")}),
              2);
    // Re-adding the first edits it, and the daily interest follows the new value.
    ASSERT_EQ(AcrescentaDuplicata(c, dup(c, "1", "1000", "3"), 2), ResultadoRegra::Feito);
    const auto d = Duplicatas(c);
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d[0].codigo, QStringLiteral("0000000042/1"));
    EXPECT_EQ(d[0].valor, F("1000"));
    // 3% of 1000 over 30 days is 1,00; interest left over from the first value of 500 would be
    // 0,50.
    EXPECT_EQ(d[0].vrJuro, F("1,00"));
    // Another supplier's document with the same number, and the miscellaneous twin, see none.
    EXPECT_TRUE(Duplicatas(chave(Tipo::MateriaPrima, 8)).empty());
    EXPECT_TRUE(Duplicatas(chave(Tipo::MaterialDiverso)).empty());
    EXPECT_TRUE(Duplicatas(chave(Tipo::MateriaPrima, 7, "42", "55")).empty());
}

// Instalment 1 is marked as settled, while 2 stays open but has a partial payment in PagPC. Either
// state is enough to block removal, and the document cannot be deleted while it holds them.
TEST_F(Recebido, QuitadaOuParcialNaoReabreNemSaiDoDocumento)
{
    const ChaveDoc c = chave();
    ASSERT_EQ(AcrescentaDuplicata(c, dup(c, "1", "500"), 2), ResultadoRegra::Feito);
    ASSERT_EQ(AcrescentaDuplicata(c, dup(c, "2", "500"), 2), ResultadoRegra::Feito);
    executa(QStringLiteral("update Pag set Baixa = 'Sim' where Codigo = '0000000042/1'"));
    insere(QStringLiteral("PAGPC"), {"CODDOC", "CODFORNEC", "DATA", "VALOR", "FLAG"},
           {QStringLiteral("0000000042/2"), 7, QDate(2024, 5, 1), QStringLiteral("100"), 1});
    // The four calls run in this order while the list is built, before the first pass of the loop.
    for (const ResultadoRegra &r : {AcrescentaDuplicata(c, dup(c, "1", "700"), 2),
                                    EliminaDuplicata(c, QStringLiteral("0000000042/1")),
                                    EliminaDuplicata(c, QStringLiteral("0000000042/2")), ExcluiDocumento(c)}) {
        EXPECT_EQ(r, ResultadoRegra::Recusado);
        EXPECT_EQ(r.mensagem, QString::fromUtf8(MsgPagQuitado));
        EXPECT_EQ(r.tipoMsg, TipoMsg::Erro);
    }
    EXPECT_TRUE(msgs.vazio());
    // The value still being 500 shows that the refused edit to 700 wrote nothing.
    EXPECT_EQ(vivos(QStringLiteral("select count(*) from Pag where Flag <> 3 and Baixa = 'Sim' and Valor = 500"), {}), 1);
    EXPECT_EQ(vivos(QStringLiteral("select count(*) from PagPC where Flag <> 3"), {}), 1);
}

// The two keys differ only in kind, so both build "0000000042/1". The second document is refused
// that number instead of overwriting the first one's payable, and suffix A gives it a free one.
TEST_F(Recebido, NumeroDeDuplicataDeOutroDocumentoRecusado)
{
    const ChaveDoc mpDoc = chave();
    const ChaveDoc md = chave(Tipo::MaterialDiverso);
    ASSERT_EQ(AcrescentaDuplicata(mpDoc, dup(mpDoc, "1", "500"), 2), ResultadoRegra::Feito);
    const ResultadoRegra r = AcrescentaDuplicata(md, dup(md, "1", "300"), 2);
    EXPECT_EQ(r, ResultadoRegra::Recusado);
    EXPECT_EQ(r.mensagem, QString::fromUtf8(MsgDuplicataOutroDoc));
    ASSERT_EQ(AcrescentaDuplicata(md, dup(md, "A", "300"), 2), ResultadoRegra::Feito);
    EXPECT_EQ(Duplicatas(md).size(), 1u);
    EXPECT_EQ(Duplicatas(mpDoc).front().valor, F("500"));
    // Deleting one kind's document leaves the other's payables.
    ASSERT_EQ(ExcluiDocumento(md), ResultadoRegra::Feito);
    EXPECT_EQ(Duplicatas(mpDoc).size(), 1u);
}

TEST_F(Recebido, SobrasDeDocumentoNaoGravadoSaoAchadasERemovidasJuntas)
{
    const ChaveDoc c = chave();
    ASSERT_EQ(AcrescentaItem(c, item("P", 1, 2, "1", "10"), 2), ResultadoRegra::Feito);
    ASSERT_EQ(AcrescentaDuplicata(c, dup(c, "1", "10"), 2), ResultadoRegra::Feito);
    // No header was saved for this document, so its item and instalment count as leftovers.
    const Sobras s = SobrasSemCabecalho(c);
    EXPECT_EQ(s.itens, 1);
    EXPECT_EQ(s.duplicatas, 1);
    EXPECT_TRUE(SobrasSemCabecalho(chave(Tipo::MateriaPrima, 8)).vazio());
    ASSERT_EQ(ExcluiDocumento(c), ResultadoRegra::Feito);
    EXPECT_TRUE(SobrasSemCabecalho(c).vazio());
    // Deletion is logical: the rows remain in the tables with Flag 3, which is why the live counts
    // filter on Flag <> 3.
    EXPECT_EQ(vivos(QStringLiteral("select count(*) from Pag where Flag = 3"), {}), 1);
    EXPECT_EQ(vivos(QStringLiteral("select count(*) from MPDFItem where Flag = 3"), {}), 1);
}

TEST_F(Recebido, TaxaPadraoDoCFOP)
{
    insere(QStringLiteral("CFOP"), {"CODIGO", "UTIL", "ALIQPJ", "ALIQPF", "FLAG"},
           {QStringLiteral("1.101"), QStringLiteral("Sim"), QStringLiteral("17"), QStringLiteral("12"), 1});
    // The blank mask " .   " counts as an empty first code, so the second code is looked up. The
    // last argument picks the company rate, 17, or the individual's, 12.
    EXPECT_EQ(AliqICMSCFOP(QStringLiteral(" .   "), QStringLiteral("1.101"), true), F("17"));
    EXPECT_EQ(AliqICMSCFOP(QStringLiteral("1.101"), QString(), false), F("12"));
    // A code that is not in the table gives zero, the same as no code.
    EXPECT_EQ(AliqICMSCFOP(QStringLiteral("2.101"), QString(), true), Fixo());
    EXPECT_EQ(AliqICMSCFOP(QString(), QString(), true), Fixo());
}

TEST_F(Recebido, PadraoDoEstoqueDeUmaLinhaDefinida)
{
    insere(QStringLiteral("MPESTOQUE"), {"CODPROD", "PROD", "CODCOR", "CODTIPO", "UNID", "VRCOMPRA", "CODICMS", "FLAG"},
           {QStringLiteral("P"), QStringLiteral("COURO"), 1, 2, QStringLiteral("M2"), QStringLiteral("12.5"), QStringLiteral("01"), 1});
    // Rows go in as 9, 3, 7 so that insertion order does not match the lowest code, and the price
    // equals the supplier code so that the value found reveals which row was chosen.
    for (int fornec : {9, 3, 7})
        insere(QStringLiteral("MDESTOQUE"), {"CODPROD", "PROD", "CODFORNEC", "UNID", "VRCOMPRA", "FLAG"},
               {QStringLiteral("M"), QStringLiteral("COLA"), fornec, QStringLiteral("LT"), QString::number(fornec), 1});
    Item i;
    ASSERT_TRUE(PadraoEstoque(chave(), QStringLiteral("P"), 1, 2, &i));
    EXPECT_EQ(i.vrLiq, F("12,50"));
    EXPECT_EQ(i.unid, QStringLiteral("M2"));
    // Raw material must match product, colour and type; there is no row for colour 2, so nothing
    // is proposed.
    EXPECT_FALSE(PadraoEstoque(chave(), QStringLiteral("P"), 2, 2, &i));
    struct Caso {
        int fornec;
        const char *valor;
    } const casos[] = {{7, "7"}, {3, "3"}, {5, "3"}};   // own supplier's row, else the lowest code
    for (const Caso &c : casos) {
        ASSERT_TRUE(PadraoEstoque(chave(Tipo::MaterialDiverso, c.fornec), QStringLiteral("M"), 0, 0, &i));
        EXPECT_EQ(i.vrLiq, F(c.valor)) << c.fornec;
    }
}

} // namespace
} // namespace vx::recebido
