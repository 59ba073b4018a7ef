// The split of a composite-colour line into its component colours.

#include "sales/cor_composta_regras.h"
#include "test_vendas_comum.h"

#include <gtest/gtest.h>

using namespace vx;
using namespace vx::vendas;

namespace {

struct Comp {
    const char *nome;
    const char *perc;
    std::vector<int> permitidos;   // empty: every slot
};

std::vector<ComponenteCor> componentes(const std::vector<Comp> &cs)
{
    std::vector<ComponenteCor> r;
    int cod = 1;
    for (const Comp &c : cs) {
        ComponenteCor x;
        x.codCor = QString::number(cod++).rightJustified(3, QLatin1Char('0'));
        x.cor = QString::fromUtf8(c.nome);
        x.percentual = Fixo::deTexto(QString::fromUtf8(c.perc));
        if (!c.permitidos.empty()) {
            x.permitido.fill(false);
            for (int s : c.permitidos)
                x.permitido[s - 1] = true;
        }
        r.push_back(x);
    }
    return r;
}

QtSlots fatias(const std::vector<const char *> &qs)
{
    QtSlots r{};
    for (size_t i = 0; i < qs.size(); ++i)
        r[i] = Fixo::deTexto(QString::fromUtf8(qs[i]));
    return r;
}

// The quantities of each component in the first `n` slots, as text ("3 2").
std::vector<QString> resultado(const std::vector<LinhaComponente> &ls, int n)
{
    std::vector<QString> r;
    for (const LinhaComponente &l : ls) {
        QStringList s;
        for (int i = 0; i < n; ++i)
            s << l.pqt[i].paraTexto();
        r.push_back(l.cor + QLatin1Char(':') + s.join(QLatin1Char(' ')));
    }
    return r;
}

struct Caso {
    const char *nome;
    std::vector<const char *> pedido;
    std::vector<Comp> comps;
    std::vector<const char *> esperado;
};

void PrintTo(const Caso &c, std::ostream *os)
{
    *os << c.nome;
}

class DivisaoCor : public ::testing::TestWithParam<Caso> {};

TEST_P(DivisaoCor, CadaSlotDivididoComoCalculadoAMao)
{
    const Caso &c = GetParam();
    const auto ls = DivideCorComposta(fatias(c.pedido), componentes(c.comps));
    std::vector<QString> esperado;
    for (const char *e : c.esperado)
        esperado.push_back(QString::fromUtf8(e));
    EXPECT_EQ(resultado(ls, int(c.pedido.size())), esperado);
    // Every slot keeps its ordered total and no component goes below zero.
    const QtSlots ped = fatias(c.pedido);
    for (int n = 0; n < SlotsCor; ++n) {
        Fixo s;
        for (const LinhaComponente &l : ls) {
            EXPECT_GE(l.pqt[n], Fixo()) << l.cor.toStdString() << " slot " << n + 1;
            s += l.pqt[n];
        }
        EXPECT_EQ(s, ped[n]) << "slot " << n + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Casos, DivisaoCor,
    ::testing::Values(
        // 2,5 each rounds to 2; the unit left goes to the first name.
        Caso{"MeioMeio", {"5"}, {{"A", "50", {}}, {"B", "50", {}}}, {"A:3", "B:2"}},
        // 3,5 -> 4, 2,1 -> 2, 1,4 -> 1: nothing to spread.
        Caso{"CinquentaTrintaVinte", {"7"}, {{"A", "50", {}}, {"B", "30", {}}, {"C", "20", {}}}, {"A:4", "B:2", "C:1"}},
        Caso{"TresTercos", {"10"}, {{"A", "33,33", {}}, {"B", "33,33", {}}, {"C", "33,33", {}}}, {"A:4", "B:3", "C:3"}},
        // B only in slots 3 and 4: its share of slots 1-2 goes to A, its loss back to its
        // own slots, and the excess is trimmed from the first name.
        Caso{"Restrito",
             {"2", "2", "10", "10"},
             {{"A", "50", {}}, {"B", "30", {3, 4}}, {"C", "20", {}}},
             {"A:2 2 4 4", "B:0 0 4 4", "C:0 0 2 2"}},
        // A fraction below one unit used to be looked at again without end: it now goes to
        // the first component allowed in the slot.
        Caso{"FracaoNaoRepete", {"2,5", "0,5"}, {{"A", "50", {}}, {"B", "50", {}}}, {"A:1,5 0,5", "B:1 0"}},
        // A component allowed in one slot only, whose whole loss lands there: the trimming
        // never takes a slot below zero.
        Caso{"TrimSemNegativo", {"10", "10", "10"}, {{"A", "90", {3}}, {"B", "10", {}}}, {"A:0 0 10", "B:10 10 0"}},
        // A whole quantity split into whole quantities summing to it.
        Caso{"Inteiros", {"13", "1", "0", "29"}, {{"A", "45", {}}, {"B", "35", {}}, {"C", "20", {}}},
             {"A:5 1 0 13", "B:5 0 0 10", "C:3 0 0 6"}},
        // Components of 0 % are left out.
        Caso{"ZeroPorCento", {"4"}, {{"A", "0", {}}, {"B", "100", {}}}, {"B:4"}}),
    [](const ::testing::TestParamInfo<Caso> &i) { return std::string(i.param.nome); });

TEST(DivisaoCorSlots, SlotSemComponentePermitidoFicaSemQuantidade)
{
    // No component may take slot 2: its quantity is lost, the others are whole.
    const auto ls = DivideCorComposta(fatias({"4", "3"}), componentes({{"A", "50", {1}}, {"B", "50", {1}}}));
    ASSERT_EQ(ls.size(), 2u);
    EXPECT_EQ(ls[0].pqt[0] + ls[1].pqt[0], Fixo(4));
    EXPECT_EQ(ls[0].pqt[1] + ls[1].pqt[1], Fixo());
}

class CorCompostaBanco : public teste::Vendas {
protected:
    void cor(int id, const QString &codigo, const QString &grade, const QString &nome)
    {
        insere("CORGRADE", {"ID", "CODIGO", "TIPO", "GRADE", "FLAG"}, {id, codigo, nome, grade, 1});
    }
    void componente(int idCor, const QString &codCor, const QString &nome, const QString &perc, int flag = 1)
    {
        insere("CORGRADECOR", {"CODGRADE", "CODCOR", "COR", "QUANT", "FLAG"}, {idCor, codCor, nome, perc, flag});
    }
};

TEST_F(CorCompostaBanco, LeComponentesPorNomeComRestricoes)
{
    cor(1, "E01", "G1", "MESCLA");
    componente(1, "002", "PRETO", "60");
    componente(1, "001", "BRANCO", "40");
    componente(1, "003", "AZUL", "10", 3);   // deleted
    insere("CORGRADECORTAM", {"CODGRADE", "CODCOR", "TAM2", "TAM3", "FLAG"}, {1, "002", "X", "X", 1});
    const auto comps = LeCorComposta("E01", "G1");
    ASSERT_TRUE(comps.has_value());
    ASSERT_EQ(comps->size(), 2u);
    EXPECT_EQ((*comps)[0].cor, "BRANCO");
    EXPECT_TRUE((*comps)[0].permitido[0]);
    EXPECT_EQ((*comps)[1].cor, "PRETO");
    EXPECT_EQ((*comps)[1].percentual, Fixo(60));
    EXPECT_FALSE((*comps)[1].permitido[0]);
    EXPECT_TRUE((*comps)[1].permitido[1]);
    EXPECT_TRUE((*comps)[1].permitido[2]);
    EXPECT_FALSE((*comps)[1].permitido[3]);
    EXPECT_TRUE(msgs.mensagens().isEmpty());
}

TEST_F(CorCompostaBanco, CorSemDefinicaoNaGradeAvisa)
{
    cor(1, "E01", "G1", "MESCLA");
    EXPECT_FALSE(LeCorComposta("E01", "G2").has_value());
    EXPECT_TRUE(msgs.mensagens().isEmpty());
    EXPECT_EQ(MsgCorCompostaNaoLocalizada(" E01", "G2 "),
              QStringLiteral("Não localizada a cor composta E01 com a grade G2\r\rGeração do lote cancelada"));
}

} // namespace
