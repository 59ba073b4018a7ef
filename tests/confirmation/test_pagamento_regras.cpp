// Paying a sale: documents and instalments (worked out by hand), the document on account,
// codes linked elsewhere, existing instalments never overwritten, cheques, and the
// cancel that deletes all linked rows or none.

#include "confirmation/pagamento_regras.h"
#include "core/db/campo.h"
#include "finance/financeiro_regras.h"
#include "sales/test_vendas_comum.h"

using vx::teste::Mostrado;

namespace vx::pagamento {
namespace {

// One sale, confirmation 02 of order 1520, worth 1000 and with nothing paid yet. Changing that
// amount means working out the expected instalments again.
class Pagamento : public teste::Vendas {
protected:
    void SetUp() override
    {
        Vendas::SetUp();
        pedido("1520", false);
        insere("PAPEDC", {"ID", "CODIGO", "CODPED", "DTCONF", "VRBRUTO", "VRLIQ", "FLAG"},
               {1, "02", "1520", QDate(2008, 3, 10), "1000", "1000", 1});
        // The confirmation code comes before the order here, while the link stored in Rec.CodVinc
        // puts the order first: 1520-02. Both must point at the PAPEDC row inserted above.
        venda = Venda{false, "02", "1520"};
        dados.tipo = "BOLETO";
        dados.dtDoc = QDate(2008, 3, 10);
        dados.cliente = "CLIENTE";
        dados.codCliente = 3;
    }
    struct Linha {
        QString codigo;
        QDate venc;
        QString valor;
    };
    std::vector<Linha> documentos(const QString &vinc = "1520-02")
    {
        std::vector<Linha> r;
        // Rows with Flag 3 count as deleted and are left out. Ordering by due date, then by code,
        // fixes the positions the tests index: the document on account, due first, comes before
        // the instalments.
        for (const QVariantList &l : outra().linhas("select Codigo, DtVenc, Valor from Rec where Flag <> 3 and CodVinc = ? "
                                                    "order by DtVenc, Codigo",
                                                    {vinc}))
            r.push_back({l[0].toString(), l[1].toDate(), FixoDe(l[2]).paraTexto(2)});
        return r;
    }
    Venda venda;
    DadosDoc dados;
};

TEST_F(Pagamento, TresParcelasDeMil)
{
    // No due date and no single value are given: both are worked out from the 1000 and the two
    // gaps of 30 days. 3 x 333,33 = 999,99, so the missing cent goes to the first instalment. The
    // dates count days, not months: 10/03 + 30 is 09/04, then 09/05, then 08/06.
    ASSERT_EQ(Mostrado(AcrescentaDocumentos(venda, dados, "1520/02", 3, QDate(), Fixo(), F("1000"), Fixo(), 30, 30)), ResultadoRegra::Feito);
    const auto d = documentos();
    ASSERT_EQ(d.size(), 3u);
    const Linha esperadas[] = {{"1520/02-1", QDate(2008, 4, 9), "333,34"},
                               {"1520/02-2", QDate(2008, 5, 9), "333,33"},
                               {"1520/02-3", QDate(2008, 6, 8), "333,33"}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(d[i].codigo, esperadas[i].codigo);
        EXPECT_EQ(d[i].venc, esperadas[i].venc);
        EXPECT_EQ(d[i].valor, esperadas[i].valor);
    }
    EXPECT_EQ(TotalDocumentos(venda), F("1000"));
    // The registration date is the test's current day, not the document date of 2008 given in
    // dados.
    EXPECT_EQ(valorNoBanco("select DtCad from Rec where Codigo = '1520/02-1'").toDate(), QDate(2024, 5, 17));
    EXPECT_TRUE(msgs.vazio());
}

TEST_F(Pagamento, PorContaMaisDuasParcelas)
{
    // 100,00 on account: the rest of 900,00 in two instalments.
    ASSERT_EQ(Mostrado(AcrescentaDocumentos(venda, dados, "1520/02", 2, QDate(), Fixo(), F("900"), F("100"), 30, 30)),
              ResultadoRegra::Feito);
    const auto d = documentos();
    ASSERT_EQ(d.size(), 3u);
    // The amount on account becomes a document of its own, with the suffix -PC and due on the
    // document date itself, so it sorts first. 900 / 2 leaves 450,00 for each instalment.
    EXPECT_EQ(d[0].codigo, QStringLiteral("1520/02-PC"));
    EXPECT_EQ(d[0].venc, QDate(2008, 3, 10));
    EXPECT_EQ(d[0].valor, QStringLiteral("100,00"));
    EXPECT_EQ(d[1].valor, QStringLiteral("450,00"));
    EXPECT_EQ(d[2].valor, QStringLiteral("450,00"));
    EXPECT_EQ(TotalDocumentos(venda), F("1000"));
}

TEST_F(Pagamento, CodigoDeOutraVendaRecusadoNadaGravado)
{
    // Takes the code of the second instalment for confirmation 01 of the same order. The link is
    // compared as a whole, so sharing order 1520 is not enough to reuse the document.
    insere("REC", {"CODIGO", "CODVINC", "TIPO", "CLIENTE", "VALOR", "VRCONTA", "BAIXA", "FLAG"},
           {"1520/02-2", "1520-01", "BOLETO", "OUTRO", "50", "0", "Não", 1});
    EXPECT_EQ(Mostrado(AcrescentaDocumentos(venda, dados, "1520/02", 3, QDate(), Fixo(), F("1000"), Fixo(), 30, 30)),
              ResultadoRegra::Recusado);
    EXPECT_EQ(msgs.unica(), QStringLiteral("Nº do Documento : 1520/02-2\rCliente : OUTRO\rValor : 50,00\r\r"
                                           "Documento informado já tem acerto vinculado !"));
    EXPECT_TRUE(documentos().empty());   // the first instalment was not written either
}

TEST_F(Pagamento, ParcelasExistentesNuncaSobrescritas)
{
    ASSERT_EQ(Mostrado(AcrescentaDocumentos(venda, dados, "1520/02", 2, QDate(), Fixo(), F("600"), Fixo(), 30, 30)), ResultadoRegra::Feito);
    // Rest 400,00 split again under the same code: refused, the 300,00 documents stay.
    EXPECT_EQ(Mostrado(AcrescentaDocumentos(venda, dados, "1520/02", 2, QDate(), Fixo(), F("400"), Fixo(), 30, 30)),
              ResultadoRegra::Recusado);
    // Here the documents belong to this very sale, yet a split is still refused at the first code
    // that exists.
    EXPECT_TRUE(msgs.unica().startsWith("Nº do Documento : 1520/02-1"));
    const auto d = documentos();
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d[0].valor, QStringLiteral("300,00"));
    // Another code adds up to the open amount.
    msgs.limpa();
    ASSERT_EQ(Mostrado(AcrescentaDocumentos(venda, dados, "1520/B", 2, QDate(), Fixo(), F("400"), Fixo(), 30, 30)), ResultadoRegra::Feito);
    EXPECT_EQ(TotalDocumentos(venda), F("1000"));
}

TEST_F(Pagamento, UmDocumentoAlteradoPeloCodigo)
{
    // With a count of 1 the due date and value are given outright, and the rest, the amount on
    // account and the gaps stay zero. In this case repeating a code is an edit: the second call
    // turns 400 into 1000 and moves the date instead of adding a row.
    ASSERT_EQ(Mostrado(AcrescentaDocumentos(venda, dados, "1520/02", 1, QDate(2008, 4, 1), F("400"), Fixo(), Fixo(), 0, 0)),
              ResultadoRegra::Feito);
    ASSERT_EQ(Mostrado(AcrescentaDocumentos(venda, dados, "1520/02", 1, QDate(2008, 4, 2), F("1000"), Fixo(), Fixo(), 0, 0)),
              ResultadoRegra::Feito);
    const auto d = documentos();
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0].valor, QStringLiteral("1000,00"));
    EXPECT_EQ(d[0].venc, QDate(2008, 4, 2));
    // A zero value and a missing type are refused.
    EXPECT_EQ(Mostrado(AcrescentaDocumentos(venda, dados, "X", 1, QDate(2008, 4, 2), Fixo(), Fixo(), Fixo(), 0, 0)), ResultadoRegra::Recusado);
    DadosDoc semTipo = dados;
    semTipo.tipo.clear();
    EXPECT_EQ(Mostrado(AcrescentaDocumentos(venda, semTipo, "X", 1, QDate(2008, 4, 2), F("1"), Fixo(), Fixo(), 0, 0)), ResultadoRegra::Recusado);
    EXPECT_EQ(msgs.textos(), (QStringList{"Tem que ser informado valor do documento", "Tem que ser informado o tipo de documento"}));
}

TEST_F(Pagamento, ChequesDeQuinhentosAcertamMil)
{
    DadosCheque c;
    c.codBanco = "001";
    c.banco = "BANCO";
    c.conta = "1234";
    c.cheque = "000.045";
    c.data = QDate(2008, 3, 10);
    c.valor = F("500");
    ASSERT_EQ(Mostrado(AcrescentaCheque(venda, c)), ResultadoRegra::Feito);
    c.cheque = "000.046";
    ASSERT_EQ(Mostrado(AcrescentaCheque(venda, c)), ResultadoRegra::Feito);
    EXPECT_EQ(TotalCheques(venda), F("1000"));
    // Zero refused; the same cheque for another sale refused.
    c.valor = Fixo();
    EXPECT_EQ(Mostrado(AcrescentaCheque(venda, c)), ResultadoRegra::Recusado);
    EXPECT_EQ(msgs.unica(), QStringLiteral("Valor do cheque tem que ser diferente de \"0,00\""));
    msgs.limpa();
    // Another confirmation of the same order, to which c, still cheque 000.046, is offered with a
    // value of 5. The total checked at the end would no longer be 1000 if the refused call had
    // changed the stored 500.
    insere("PAPEDC", {"ID", "CODIGO", "CODPED", "DTCONF", "FLAG"}, {2, "03", "1520", QDate(2008, 3, 10), 1});
    c.valor = F("5");
    EXPECT_EQ(Mostrado(AcrescentaCheque(Venda{false, "03", "1520"}, c)), ResultadoRegra::Recusado);
    EXPECT_TRUE(msgs.unica().endsWith("Cheque informado já tem acerto vinculado !"));
    EXPECT_EQ(TotalCheques(venda), F("1000"));
}

TEST_F(Pagamento, CancelarApagaTudoOuNada)
{
    ASSERT_EQ(Mostrado(AcrescentaDocumentos(venda, dados, "1520/02", 2, QDate(), Fixo(), F("1000"), Fixo(), 30, 30)), ResultadoRegra::Feito);
    ASSERT_EQ(Mostrado(FechaPagamento(venda, F("0"), QStringLiteral("Documento"))), ResultadoRegra::Feito);
    // A receipt of 1,00 on the second document alone, in RecPC and in VrConta. Nothing was
    // received on the first one, so finding both afterwards shows that the cancel is all or
    // nothing.
    insere("RECPC", {"CODDOC", "DATA", "VALOR", "VRPC", "FORMAPGTO", "FLAG"}, {"1520/02-2", QDate(2008, 4, 1), "1", "0", "Dinheiro", 1});
    executa("update Rec set VrConta = 1 where Codigo = '1520/02-2'");
    // One document was partly paid: nothing is deleted.
    EXPECT_EQ(Mostrado(CancelaLancamentos(venda)), ResultadoRegra::Recusado);
    EXPECT_EQ(documentos().size(), 2u);
    EXPECT_TRUE(msgs.unica().endsWith("Documento já recebeu valor por conta.  Exclusão negada."));

    // Only VrConta goes back to zero and the RecPC row stays, which shows that the refusal looks
    // at VrConta. The cancel must then take the RecPC row along with the documents.
    executa("update Rec set VrConta = 0 where Codigo = '1520/02-2'");
    ASSERT_EQ(Mostrado(CancelaLancamentos(venda)), ResultadoRegra::Feito);
    EXPECT_TRUE(documentos().empty());
    EXPECT_EQ(valorNoBanco("select count(*) from RecPC where Flag <> 3").toInt(), 0);
    // The cancel leaves VrPC null in the confirmation but keeps the payment form given to
    // FechaPagamento.
    EXPECT_TRUE(valorNoBanco("select VrPC from PAPedC where Codigo = '02'").isNull());
    EXPECT_EQ(valorNoBanco("select FormaPgto from PAPedC where Codigo = '02'").toString(), QStringLiteral("Documento"));
}

} // namespace
} // namespace vx::pagamento
