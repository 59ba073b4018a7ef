// The target registers: a save overwrites the row of the same key, refuses what cannot be a
// target, and never overwrites or deletes a row another station changed meanwhile.

#include "confirmation/metas_regras.h"
#include "core/db/dataset.h"
#include "core/modulos/tfmodulepa2.h"
#include "sales/test_vendas_comum.h"

namespace vx::metas {
namespace {

// Fixture for the register rules called directly, with no form. Each test builds a Meta, passes it
// to GravaMeta, ConfereMeta or ExcluiMeta, and then reads the table back in SQL, so the stored row
// is checked and not only the returned result.
class Metas : public teste::Vendas {
protected:
    // The condition goes into the SQL text as it stands. The default leaves out rows with Flag 3,
    // the mark a delete sets; pass "1 = 1" to count those too.
    int conta(const char *tabela, const char *cond = "Flag <> 3")
    {
        return valorNoBanco(QStringLiteral("select count(*) from %1 where %2").arg(QLatin1String(tabela), QLatin1String(cond)))
            .toInt();
    }
    // Code and month stay empty where the table's key has no use for them: Comiss takes neither,
    // Vend only the code, Vend2 and Cliente both. The month is given as typed, "04/2024", not in
    // the stored form "202404".
    static Meta meta(Tabela t, const char *cod, const char *mes, const char *valor, const char *taxa)
    {
        return Meta{t, QString::fromLatin1(cod), QString::fromLatin1(mes), F(valor), F(taxa)};
    }
};

TEST_F(Metas, MesAno)
{
    // The stored form puts the year first, so text order is also date order. A month that does not
    // exist converts to an empty string.
    EXPECT_EQ(CompetDeMesAno("03/2007"), QStringLiteral("200703"));
    EXPECT_EQ(CompetDeMesAno("13/2007"), QString());
    EXPECT_EQ(MesAnoDeCompet("200703"), QStringLiteral("03/2007"));
    // The clock stands on 17/05/2024: this month is accepted, the next one refused.
    EXPECT_TRUE(ValidaMesAno("05/2024").feito());
    EXPECT_TRUE(ValidaMesAno("12/2023").feito());
    EXPECT_TRUE(ValidaMesAno("05/2024").mensagem.isEmpty());
    const ResultadoRegra futuro = ValidaMesAno("06/2024");
    EXPECT_EQ(futuro, ResultadoRegra::Recusado);
    EXPECT_EQ(futuro.mensagem, QStringLiteral("Data não pode ser superior a data do sistema."));
    EXPECT_EQ(futuro.tipoMsg, TipoMsg::Erro);
    // "13/2024" would also come after the current month, so this case holds only if validity is
    // judged before the comparison with the clock.
    for (const char *invalido : {"  /    ", "13/2024", "00/2024"}) {
        const ResultadoRegra r = ValidaMesAno(invalido);
        EXPECT_EQ(r, ResultadoRegra::Recusado) << invalido;
        EXPECT_EQ(r.mensagem, QStringLiteral("Data inválida.")) << invalido;
    }
    // The rule hands its message back in the result and shows nothing itself.
    EXPECT_TRUE(msgs.vazio());
}

TEST_F(Metas, MesmaChaveSubstituiOutraAcrescenta)
{
    // For Comiss the amount itself is the key: "1000" and "1000,00" are one row, "2000" is
    // another. In Cliente the amount is not part of the key, so going from 1000 to 1500 in the
    // same month still replaces the row.
    struct Caso {
        Tabela t;
        const char *tabela;
        Meta primeira, mesmaChave, outraChave;
    } const casos[] = {
        {Tabela::Comiss, "METACOMISS", meta(Tabela::Comiss, "", "", "1000", "2"), meta(Tabela::Comiss, "", "", "1000,00", "3"),
         meta(Tabela::Comiss, "", "", "2000", "4")},
        {Tabela::Vend, "METAVEND", meta(Tabela::Vend, "7", "", "1000", "2"), meta(Tabela::Vend, "7", "", "1000", "3"),
         meta(Tabela::Vend, "8", "", "1000", "4")},
        {Tabela::Vend2, "METAVEND2", meta(Tabela::Vend2, "7", "04/2024", "1000", "2"),
         meta(Tabela::Vend2, "7", "04/2024", "1000", "3"), meta(Tabela::Vend2, "7", "05/2024", "1000", "4")},
        {Tabela::Cliente, "METACLIENTE", meta(Tabela::Cliente, "5", "04/2024", "1000", "2"),
         meta(Tabela::Cliente, "5", "04/2024", "1500", "3"), meta(Tabela::Cliente, "5", "05/2024", "0", "4")},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.tabela);
        EXPECT_EQ(GravaMeta(c.primeira), ResultadoRegra::Feito);
        EXPECT_EQ(GravaMeta(c.mesmaChave), ResultadoRegra::Feito);
        EXPECT_EQ(conta(c.tabela), 1);
        // The client table keeps its rate in Descont, the other three in Comiss.
        const char *coluna = c.t == Tabela::Cliente ? "Descont" : "Comiss";
        // There is no where clause, so this must run while the table holds a single row, before
        // the other key is saved. The rate 3 shows that the second save won.
        EXPECT_EQ(valorNoBanco(QStringLiteral("select cast(%1 as varchar(20)) from %2").arg(QLatin1String(coluna), QLatin1String(c.tabela)))
                      .toString(),
                  QStringLiteral("3.00"));
        EXPECT_EQ(GravaMeta(c.outraChave), ResultadoRegra::Feito);   // a target amount of 0,00 is a target too
        EXPECT_EQ(conta(c.tabela), 2);
        EXPECT_TRUE(msgs.vazio()) << msgs.textos().join('\n').toStdString();
    }
    // Rate 4 belongs only to the row saved under the other key, typed as 05/2024.
    EXPECT_EQ(valorNoBanco("select Compet from MetaVend2 where Comiss = 4").toString(), QStringLiteral("202405"));
}

TEST_F(Metas, RecusasNadaGravam)
{
    // Each case breaks one rule only, which is why a single refusal is expected below.
    struct Caso {
        Meta m;
        const char *mensagem;
        const char *campo;
    } const casos[] = {
        {meta(Tabela::Cliente, "5", "05/2024", "1000", "0"), "Tem que ser informado desconto", "taxa"},
        {meta(Tabela::Cliente, "", "05/2024", "1000", "5"), "Tem que ser informado cliente", "codigo"},
        {meta(Tabela::Comiss, "", "", "1000", "0"), "Tem que ser informada a comissão", "taxa"},
        {meta(Tabela::Vend, "7", "", "1000", "0"), "Tem que ser informado comissão", "taxa"},
        {meta(Tabela::Vend2, "7", "05/2024", "1000", "0"), "Tem que ser informado comissão", "taxa"},
        {meta(Tabela::Vend, "", "", "1000", "2"), "Tem que ser informado vendedor(a)", "codigo"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.mensagem);
        const QList<ResultadoRegra> r = ConfereMeta(c.m);
        ASSERT_EQ(r.size(), 1);
        EXPECT_EQ(r[0], ResultadoRegra::Recusado);
        EXPECT_EQ(r[0].mensagem, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(r[0].campo, QString::fromLatin1(c.campo));
        // The save has to repeat the check by itself and return the same message and field, since
        // a caller may not have called ConfereMeta first.
        const ResultadoRegra g = GravaMeta(c.m);
        EXPECT_EQ(g, ResultadoRegra::Recusado);
        EXPECT_EQ(g.mensagem, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(g.campo, QString::fromLatin1(c.campo));
    }
    // A future month: the date message, then the field's, which names the field.
    for (const Meta &m : {meta(Tabela::Cliente, "5", "06/2024", "1000", "5"), meta(Tabela::Vend2, "7", "06/2024", "1000", "5")}) {
        const QList<ResultadoRegra> r = ConfereMeta(m);
        ASSERT_EQ(r.size(), 2);
        EXPECT_EQ(r[0].mensagem, "Data não pode ser superior a data do sistema.");
        EXPECT_EQ(r[1].mensagem, "Tem que ser informado Mês/Ano");
        EXPECT_EQ(r[1].campo, "mesAno");
        EXPECT_EQ(GravaMeta(m), ResultadoRegra::Recusado);
    }
    EXPECT_TRUE(msgs.vazio());
    // Counting with "1 = 1" takes in rows marked as deleted, so zero proves that no row was
    // written at all.
    for (const char *t : {"METACLIENTE", "METACOMISS", "METAVEND", "METAVEND2"})
        EXPECT_EQ(conta(t, "1 = 1"), 0) << t;
}

TEST_F(Metas, LinhaMudadaEmOutraEstacaoNaoESobrescritaNemExcluida)
{
    for (Tabela t : {Tabela::Vend, Tabela::Vend2, Tabela::Comiss, Tabela::Cliente}) {
        const char *tabela = t == Tabela::Vend ? "MetaVend" : t == Tabela::Vend2 ? "MetaVend2" : t == Tabela::Comiss ? "MetaComiss"
                                                                                                                  : "MetaCliente";
        SCOPED_TRACE(tabela);
        const Meta m = meta(t, "7", "04/2024", "1000", "2");
        ASSERT_EQ(GravaMeta(m), ResultadoRegra::Feito);
        // The form shows the row...
        db::DataSet *ds = SelecionaMetas(m);
        ASSERT_EQ(ds->recordCount(), 1);
        // The snapshot must be taken before the update below. It is what the save and the delete
        // get to tell whether the row is still the one the user saw.
        const LinhaCarregada vista = LinhaCarregada::de(*ds);
        const int codigo = ds->campo("CODIGO").asInteger();
        // ...another station changes it...
        const char *coluna = t == Tabela::Cliente ? "Descont" : "Comiss";
        // Plain SQL stands in for the other station: it changes the rate and UDHUM without passing
        // through GravaMeta.
        executa(QStringLiteral("update %1 set %2 = 9, UDHUM = 'OUTRA' where Codigo = ?").arg(QLatin1String(tabela), QLatin1String(coluna)),
                {codigo});
        // ...and neither the save nor the delete of this station goes over it.
        Meta nova = m;
        nova.taxa = F("5");
        EXPECT_EQ(teste::Mostrado(GravaMeta(nova, vista)), ResultadoRegra::Conflito);
        // One conflict gives exactly one message. The list is emptied afterwards so that the
        // delete's message is counted on its own.
        EXPECT_EQ(msgs.mensagens().size(), 1);
        msgs.limpa();
        // The rows are read again, but the old snapshot is still the one passed, so the delete
        // must be refused even though the current row has just been loaded.
        SelecionaMetas(m);
        EXPECT_EQ(teste::Mostrado(ExcluiMeta(t, codigo, vista)), ResultadoRegra::Conflito);
        EXPECT_EQ(msgs.mensagens().size(), 1);
        msgs.limpa();
        // "9.00/1" means the other station's rate survived, not the 5 tried here, and the row is
        // not marked as deleted.
        EXPECT_EQ(valorNoBanco(QStringLiteral("select %1 || '/' || Flag from %2").arg(QLatin1String(coluna), QLatin1String(tabela)))
                      .toString(),
                  QStringLiteral("9.00/1"));

        // Shown afresh, the delete marks the row and keeps it.
        ds = SelecionaMetas(m);
        EXPECT_EQ(ExcluiMeta(t, codigo, LinhaCarregada::de(*ds)), ResultadoRegra::Feito);
        // The row is still in the table with Flag 3, while SelecionaMetas no longer returns it.
        EXPECT_EQ(valorNoBanco(QStringLiteral("select Flag from %1").arg(QLatin1String(tabela))).toInt(), 3);
        EXPECT_EQ(SelecionaMetas(m)->recordCount(), 0);
        EXPECT_TRUE(msgs.vazio()) << msgs.textos().join('\n').toStdString();
    }
}

TEST_F(Metas, PerguntaDeExclusao)
{
    ASSERT_EQ(GravaMeta(meta(Tabela::Cliente, "5", "04/2024", "12345.6", "2.5")), ResultadoRegra::Feito);
    // The month is left empty here, and the row of 04/2024 is still selected.
    db::DataSet *ds = SelecionaMetas(meta(Tabela::Cliente, "5", "", "0", "0"));
    // The question is built from the dataset's current row: 12345.6 is shown as 12.345,60 and the
    // stored 202404 as 04/2024.
    EXPECT_EQ(PerguntaExclusao(Tabela::Cliente, *ds),
              QStringLiteral("Competência : 04/2024\rMeta : 12.345,60\rDesconto : 2,50\r\rConfirma Exclusão ?"));
    ASSERT_EQ(GravaMeta(meta(Tabela::Comiss, "", "", "800", "4")), ResultadoRegra::Feito);
    ds = SelecionaMetas(meta(Tabela::Comiss, "", "", "0", "0"));
    // Comiss has no month, so that line drops out and the rate is labelled as commission.
    EXPECT_EQ(PerguntaExclusao(Tabela::Comiss, *ds), QStringLiteral("Meta : 800,00\rComissão : 4,00\r\rConfirma Exclusão ?"));
}

} // namespace
} // namespace vx::metas
