// The stock rules: selecting an item (raw-material codes compared as numbers), the latest
// day of entries and exits kept on the stock row, the stock level messages, and writes
// that land together or not at all.

#include "core/modulos/modulos.h"
#include "core/relogio.h"
#include "core/db/gravacao_conjunta.h"
#include "catalogue/regras_estoque.h"
#include "test_estoque_comum.h"

using namespace vx;

namespace {

// Checks the stock rules with one raw material, M1, of quantity 5 and one finished product, P1, of
// quantity 2, both put there by SetUp; the expected values start from these. Writes go through the
// data modules' datasets inside a GravacaoConjunta, in the order conjunto, open the row, edit,
// change, grava, confirma. Results are read back with linha, which uses the other connection and
// so sees only what was confirmed.
class RegrasEstoque : public vx::teste::Estoque {
protected:
    void SetUp() override
    {
        Estoque::SetUp();
        cor = registro("MPCOR", QStringLiteral("MARROM"));
        tipo = registro("MPTIPO", QStringLiteral("LISO"));
        insere("MPESTOQUE", {"CODPROD", "PROD", "CODCOR", "CODTIPO", "QT1", "FLAG"}, {"M1", "COURO", cor, tipo, 5, 1});
        insere("PAESTOQUE", {"CODPROD", "PROD", "CODCOR", "CODTIPO", "QT1", "FLAG"}, {"P1", "SAPATO", "001", "1", 2, 1});
    }
    // Gives the first row of a query as one text joined by |, so a single comparison covers
    // several columns. A null shows as <null>, apart from an empty text, and a query without rows
    // gives an empty string.
    QString linha(const QString &sql)
    {
        QStringList r;
        const auto linhas = outra().linhas(sql);
        for (const QVariant &v : linhas.empty() ? QVariantList() : linhas.front())
            r << (v.isNull()                                        ? QStringLiteral("<null>")
                  : v.metaType() == QMetaType::fromType<Fixo>() ? v.value<Fixo>().paraTexto()
                                                                : v.toString());
        return r.join(QLatin1Char('|'));
    }
    int cor = 0, tipo = 0;
};


TEST_F(RegrasEstoque, ItemDeMateriaPrimaComCodigosComoNumeros)
{
    db::DataSet *ds = FModuleMP->IBDSMPEstoque;
    using estoque::Material;
    // The code is found as it is and when padded to two digits (a code 1 asked for as 01). The
    // next number has no row, and X, which is no number, must give an empty dataset and not an
    // error.
    struct Caso {
        QString cor;
        bool acha;
    } casos[] = {{QString::number(cor), true}, {ZeroEsquerda(QString::number(cor), 2), true},
                 {QString::number(cor + 1), false}, {QStringLiteral("X"), false}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.cor.toStdString());
        const estoque::ChaveItem k{QStringLiteral("M1"), c.cor, QString::number(tipo)};
        estoque::AbreItem(ds, QStringLiteral("MPEstoque"), Material::MateriaPrima, k);
        EXPECT_EQ(!ds->isEmpty(), c.acha);
        if (c.acha) {
            // The stock row was inserted with the colour's code alone, so the name has to come
            // from the MPCOR register.
            EXPECT_EQ(ds->campo(QStringLiteral("COR")).asString(), QStringLiteral("MARROM"));
            EXPECT_TRUE(estoque::EstaNoItem(ds, Material::MateriaPrima, k));
        }
    }
    // Raw-material codes compare as numbers, so 5 and 05 are the same; finished-product codes
    // compare as texts, so 5 and 005 are two codes.
    EXPECT_TRUE(estoque::MesmoCodigo(Material::MateriaPrima, QStringLiteral("5"), QStringLiteral("05")));
    EXPECT_FALSE(estoque::MesmoCodigo(Material::ProdutoAcabado, QStringLiteral("5"), QStringLiteral("005")));
}

TEST_F(RegrasEstoque, UltimoDiaDoMovimento)
{
    const QDate dia(2024, 5, 17);
    // The quantity belongs to the stored day. A newer day, or none stored, brings 17 May and 7;
    // the same day replaces 3 with 7 and does not add up to 10; a movement older than the stored
    // day leaves 20 May and 3 untouched.
    struct Caso {
        const char *descricao;
        QDate data;     // DTENT before
        QString depois; // DTENT|QTENT after
    } casos[] = {
        {"no entry yet", QDate(), "2024-05-17|7"},
        {"an earlier day", QDate(2024, 5, 10), "2024-05-17|7"},
        {"the same day", dia, "2024-05-17|7"},
        {"a later day", QDate(2024, 5, 20), "2024-05-20|3"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.descricao);
        // P1 is the only row, so no where clause is needed; each case starts from QTENT 3 whatever
        // the one before left.
        executa(QStringLiteral("update PAESTOQUE set DTENT = ?, QTENT = 3"), {c.data.isValid() ? QVariant(c.data) : QVariant()});
        db::GravacaoConjunta g;
        db::DataSet *ds = g.conjunto(FModulePA->IBDSPAEstoque);
        estoque::AbreItem(ds, QStringLiteral("PAEstoque"), estoque::Material::ProdutoAcabado,
                          {QStringLiteral("P1"), QStringLiteral("001"), QStringLiteral("1")});
        ds->edit();
        estoque::AtualizaUltimoDia(ds, "DtEnt", "QtEnt", dia, Fixo(7));
        g.grava(ds);
        g.confirma();
        EXPECT_EQ(linha(QStringLiteral("select DTENT, QTENT from PAESTOQUE")), c.depois);
    }
}

TEST_F(RegrasEstoque, MensagensDoNivelDeEstoque)
{
    // The minimum is tested first and includes equality, then the maximum. With both at 0, a total
    // of 5 is above the minimum and reaches the maximum, so 0 is a real limit; a total of 0 meets
    // both and the minimum wins. Between the limits, as 5,25 within 2 and 10, only the current
    // stock is told.
    struct Caso {
        const char *total, *minimo, *maximo;
        TipoMsg tipo;
        QString texto;
    } casos[] = {
        {"2", "2", "10", TipoMsg::Cuidado, "Estoque no mínimo.\r\rEstoque geral atual : 2\rEstoque mínimo : 2"},
        {"12,5", "2", "10", TipoMsg::Informacao,
         "Estoque atingiu o máximo.\r\rEstoque geral atual : 12,5\rEstoque máximo : 10"},
        {"5", "0", "0", TipoMsg::Informacao, "Estoque atingiu o máximo.\r\rEstoque geral atual : 5\rEstoque máximo : 0"},
        {"0", "0", "0", TipoMsg::Cuidado, "Estoque no mínimo.\r\rEstoque geral atual : 0\rEstoque mínimo : 0"},
        {"5,25", "2", "10", TipoMsg::Informacao, "Estoque Atual : 5,25"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.total);
        msgs.limpa();
        estoque::MensagemEstoqueEntrada(Fixo::deTexto(QString::fromLatin1(c.total)),
                                        Fixo::deTexto(QString::fromLatin1(c.minimo)),
                                        Fixo::deTexto(QString::fromLatin1(c.maximo)));
        ASSERT_EQ(msgs.mensagens().size(), 1);
        EXPECT_EQ(msgs.mensagens()[0].tipo, c.tipo);
        EXPECT_EQ(msgs.mensagens()[0].texto, c.texto);
    }
    EXPECT_EQ(estoque::TextoMinimoSaida(Fixo(3), Fixo(3)),
              QStringLiteral("Estoque atingiu o mínimo.\r\rEstoque geral atual : 3\rEstoque mínimo : 3"));
    EXPECT_EQ(estoque::TextoMinimoSaida(Fixo(4), Fixo(3)), QString());
}

TEST_F(RegrasEstoque, GravacaoConjuntaTudoOuNada)
{
    // Takes 2 units out of M1 in one set: the stock goes from 5 to 3 and an exit row of 2 is
    // added. Confirming is left to the caller, so the same steps serve the undone and the
    // confirmed case.
    auto escreve = [&](db::GravacaoConjunta &g) {
        db::DataSet *mp = g.conjunto(FModuleMP->IBDSMPEstoque);
        estoque::AbreItem(mp, QStringLiteral("MPEstoque"), estoque::Material::MateriaPrima,
                          {QStringLiteral("M1"), QString::number(cor), QString::number(tipo)});
        mp->edit();
        estoque::SomaSlot(mp, 1, Fixo(-2));
        g.grava(mp);
        db::DataSet *sai = g.conjunto(FModuleMP->IBDSMPSaida);
        sai->open();
        sai->append();
        sai->campo(QStringLiteral("CODPROD")).setAsString(QStringLiteral("M1"));
        sai->campo(QStringLiteral("CODCOR")).setAsInteger(cor);
        sai->campo(QStringLiteral("CODTIPO")).setAsInteger(tipo);
        sai->campo(QStringLiteral("DTLANC")).setAsDate(QDate(2024, 5, 17));
        estoque::SomaSlot(sai, 1, Fixo(2));
        g.grava(sai);
        // Not seen by another station before the whole set is confirmed.
        EXPECT_EQ(linha(QStringLiteral("select QT1 from MPESTOQUE")), QStringLiteral("5"));
    };
    {
        db::GravacaoConjunta g;
        escreve(g);
    }   // not confirmed: undone
    EXPECT_EQ(linha(QStringLiteral("select QT1 from MPESTOQUE")), QStringLiteral("5"));
    EXPECT_EQ(linha(QStringLiteral("select count(*) from MPSAIDA")), QStringLiteral("0"));
    {
        db::GravacaoConjunta g;
        escreve(g);
        g.confirma();
    }
    // The edited stock row ends with FLAG 2, the newly added exit row with FLAG 1.
    EXPECT_EQ(linha(QStringLiteral("select QT1, FLAG from MPESTOQUE")), QStringLiteral("3|2"));
    EXPECT_EQ(linha(QStringLiteral("select QT1, FLAG from MPSAIDA")), QStringLiteral("2|1"));
    // Stamped as every write of the data modules is.
    const QString stamp = valorNoBanco(QStringLiteral("select UDHUM from MPSAIDA")).toString();
    EXPECT_FALSE(stamp.isEmpty());

    // A row changed at another station after it was read: the set gives up.
    db::GravacaoConjunta g;
    db::DataSet *mp = g.conjunto(FModuleMP->IBDSMPEstoque);
    estoque::AbreItem(mp, QStringLiteral("MPEstoque"), estoque::Material::MateriaPrima,
                      {QStringLiteral("M1"), QString::number(cor), QString::number(tipo)});
    // Has to come after AbreItem, which read QT1 as 3. Writing 3 - 1 = 2 would lose the other
    // station's 9, so grava throws and the 9 stays.
    executa(QStringLiteral("update MPESTOQUE set QT1 = 9"));
    mp->edit();
    estoque::SomaSlot(mp, 1, Fixo(-1));
    EXPECT_THROW(g.grava(mp), db::RegistroAlterado);
    g.desfaz();
    EXPECT_EQ(linha(QStringLiteral("select QT1 from MPESTOQUE")), QStringLiteral("9"));
}

TEST_F(RegrasEstoque, MarcaExcluidoComoAExclusaoDosModulos)
{
    db::GravacaoConjunta g;
    db::DataSet *pa = g.conjunto(FModulePA->IBDSPAEstoque);
    estoque::AbreProduto(pa, QStringLiteral("PAEstoque"), estoque::Material::ProdutoAcabado, QStringLiteral("P1"));
    ASSERT_FALSE(pa->isEmpty());
    // Deleting here sets FLAG to 3: the row stays in the table with its quantity of 2.
    g.marcaExcluido(pa);
    g.confirma();
    EXPECT_EQ(linha(QStringLiteral("select FLAG, QT1 from PAESTOQUE")), QStringLiteral("3|2"));
}

} // namespace
