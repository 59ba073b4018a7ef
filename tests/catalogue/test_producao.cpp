// Production entry by composition: the quantities moved out of raw-material stock and into
// finished-product stock per slot, the day rows written or added to, the refusals that
// write nothing (also when another station gets in the way half-way), and the form.

#include "catalogue/producao.h"
#include "catalogue/producao_regras.h"
#include "core/modulos/modulos.h"
#include "test_compos_comum.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

using namespace vx;
using vx::teste::DialogosTeste;
using vx::teste::Fx;

// Checks production entry in three layers: the consumption arithmetic alone, the rule
// LancaProducao on a test database, and the form TFPAComposEntInc on top of it. The fixture builds
// finished and raw-material stock and a composition; the entry is then run, and the tables and the
// messages are compared. Tests of refusals photograph the tables before and after, so a stray
// write in any of them is seen. Quantities are indexed from zero in the code but from one in the
// columns, so porTamanho[2] ends up in QT3.
TEST(ProducaoConsumo, ProporcaoPorTamanhoEUnica)
{
    producao::Quantidades q;
    q.comGrade = true;
    q.porTamanho[2] = Fx("4");
    q.porTamanho[4] = Fx("8");
    q.porTamanho[6] = Fx("0");
    // 4 x 0,75 / 12 = 0,25; 8 x 0,75 / 12 = 0,5; the zero slot consumes nothing.
    const auto c = producao::ConsumoPorSlot(q, Fx("0,75"), Fx("12"), true);
    EXPECT_EQ(c[2], Fx("0,25"));
    EXPECT_EQ(c[4], Fx("0,5"));
    EXPECT_EQ(c[6], Fixo());
    EXPECT_EQ(q.total(), Fx("12"));
    // The consumption is item x produced / composition quantity, kept to four decimals: 0,75 x 20
    // / 12 = 1,25. The last case produces as much as the composition is written for, so the item
    // quantity comes back unchanged.
    struct Caso {
        const char *item, *produzido, *composicao, *esperado;
    } casos[] = {
        {"0,75", "20", "12", "1,25"},
        {"1", "20", "12", "1,6667"},       // 1,66666..
        {"0,0001", "1", "2", "0"},         // 0,00005: a half goes to the even digit
        {"0,0003", "1", "2", "0,0002"},    // 0,00015
        {"0,75", "12", "12", "0,75"},
    };
    for (const Caso &k : casos) {
        SCOPED_TRACE(k.item);
        EXPECT_EQ(producao::ConsumoUnico(Fx(k.item), Fx(k.produzido), Fx(k.composicao)), Fx(k.esperado));
    }
    // Per slot a half goes away from zero: 1 x 0,0001 / 2 = 0,00005 -> 0,0001.
    producao::Quantidades u;
    u.comGrade = true;
    u.porTamanho[0] = Fx("1");
    // The same 0,00005 becomes 0 in ConsumoUnico and 0,0001 here. The two functions round halves
    // differently, so one cannot stand in for the other without changing stored stock by a
    // ten-thousandth.
    EXPECT_EQ(producao::ConsumoPorSlot(u, Fx("0,0001"), Fx("2"), false)[0], Fx("0,0001"));
    EXPECT_EQ(producao::NomeTamanho(QStringLiteral("19"), QStringLiteral("34")), QStringLiteral("19/34"));
    // With the first name missing, the second stands alone, without the slash.
    EXPECT_EQ(producao::NomeTamanho(QString(), QStringLiteral("34")), QStringLiteral("34"));
}

namespace {

// What becomes of the form after an entry: written, refused keeping the fields (a field to
// focus), refused or in conflict resetting it.
enum class FimLancamento { Gravado, RecusadoMantem, RecusadoLimpa };
// A refusal that names a field leaves the user's typing in place so that field can be corrected;
// one without a field means the entry is given up. The success test comes first, since an entry
// that was written may have no field either.
FimLancamento fimDoLancamento(const ResultadoRegraCom<QList<ResultadoRegra>> &r)
{
    if (r.feito())
        return FimLancamento::Gravado;
    return r.campo.isEmpty() ? FimLancamento::RecusadoLimpa : FimLancamento::RecusadoMantem;
}

// Holds the stock, the composition and the calls the entry tests share. SetUp registers one colour
// and one type for each side, finished product and raw material, and the tests build their own
// products from them.
class Producao : public vx::teste::Composicao {
protected:
    void SetUp() override
    {
        // The base fixture runs first, because the registrations below write to the database it
        // prepares.
        Composicao::SetUp();
        corPA(QStringLiteral("001"), QStringLiteral("PRETO"));
        tipo = tipoPA(QStringLiteral("SAPATO"));
        cor = corMP(QStringLiteral("MARROM"));
        tp = tipoMP(QStringLiteral("LISO"));
    }

    // Plain: header 12, item A 0,75, item B 1.
    int composicaoSimples(double estoqueA = 10, double estoqueB = 10)
    {
        // P1 starts with 5 in slot 1, a minimum of 0 and a maximum of 100, so producing 20 gives
        // 25 and sets off no stock warning.
        estoquePA(QStringLiteral("P1"), QStringLiteral("SAPATO SOCIAL"), QStringLiteral("001"), tipo,
                  QStringLiteral("Não"), {5}, 0, 100);
        estoqueMP(QStringLiteral("A"), QStringLiteral("COURO"), cor, tp, QStringLiteral("Não"), 1, {estoqueA});
        estoqueMP(QStringLiteral("B"), QStringLiteral("SOLA"), cor, tp, QStringLiteral("Não"), 1, {estoqueB});
        const int c = composicao(QStringLiteral("P1"), QStringLiteral("SAPATO SOCIAL"), QStringLiteral("001"), tipo, 12);
        // Item A carries its colour code through ZeroEsquerda while item B has the plain number.
        // Both must find their stock row, so the codes have to be matched by value and not as
        // text.
        item(c, QStringLiteral("A"), QStringLiteral("COURO"), ZeroEsquerda(QString::number(cor), 2), QString::number(tp),
             0.75, 1);
        item(c, QStringLiteral("B"), QStringLiteral("SOLA"), QString::number(cor), QString::number(tp), 1, 1);
        return c;
    }

    // The entry as the form runs it: the rule, then its messages shown in their order.
    ResultadoRegraCom<QList<ResultadoRegra>> lanca(const producao::Lancamento &l,
                                                   const std::function<void(int, int)> &progresso = {})
    {
        // The rule shows nothing itself: it returns its outcome and, in valor, the further
        // messages. Those are shown only when MostraResultado accepts the outcome, so a refusal
        // gives its own message alone.
        const ResultadoRegraCom<QList<ResultadoRegra>> r = producao::LancaProducao(l, progresso);
        if (MostraResultado(r))
            for (const ResultadoRegra &m : r.valor)
                MostraResultado(m);
        return r;
    }
    producao::Lancamento simples(const char *quant)
    {
        // Fills an entry for P1 without a grid. Grid tests pass "0" and then set comGrade and the
        // slots themselves.
        producao::Lancamento l;
        l.produto = {QStringLiteral("P1"), QStringLiteral("001"), tipo};
        l.descricao = QStringLiteral("SAPATO SOCIAL");
        l.quantidades.unica = Fx(quant);
        return l;
    }

    // Everything the entry may write, as another station sees it.
    QStringList fotografia()
    {
        // The rows of five tables are put in one flat list, each query with a fixed order, so two
        // photographs can be compared directly. The raw-material rows come first, which lets a
        // test pick one by its index. A new column written by the entry to the stock tables has to
        // be added here, or a stray change to it goes unseen.
        QStringList r;
        r << linhas(QStringLiteral("select CODPROD, QT1, QT3, QT5, QTSAIDA, DTSAIDA, UDHUM from MPESTOQUE order by CODPROD"));
        r << linhas(QStringLiteral("select CODPROD, QT1, QT3, QT5, QTENT, DTENT, UDHUM from PAESTOQUE order by CODPROD"));
        r << linhas(QStringLiteral("select * from MPSAIDA order by CODIGO"));
        r << linhas(QStringLiteral("select * from PAENT order by CODIGO"));
        r << linhas(QStringLiteral("select * from PACOMPOSENT order by CODIGO"));
        return r;
    }

    // The finished product's type code is kept as text and the raw material's colour and type
    // codes as numbers, as the registration helpers return them.
    QString tipo;
    int cor = 0, tp = 0;
};


TEST_F(Producao, ExemploSimplesMoveAsQuantidadesESomaNasLinhasDoDia)
{
    const int c = composicaoSimples();
    EXPECT_EQ(fimDoLancamento(lanca(simples("20"))), FimLancamento::Gravado);
    EXPECT_EQ(msgs.textos(), QStringList{QStringLiteral("Estoque Atual : 25")});
    EXPECT_EQ(msgs.mensagens().value(0).tipo, TipoMsg::Informacao);

    // A consumes 0,75 x 20 / 12 = 1,25, B 1 x 20 / 12 = 1,6667, both from slot 1.
    EXPECT_EQ(linhas(QStringLiteral("select CODPROD, QT1, QTSAIDA, DTSAIDA from MPESTOQUE order by CODPROD")),
              (QStringList{"A|8.75|1.25|2024-05-17", "B|8.3333|1.6667|2024-05-17"}));
    // The day row has QT1 alone filled, the other slots staying null, and the colour is written as
    // the plain number even for item A, whose composition line has it through ZeroEsquerda.
    EXPECT_EQ(linhas(QStringLiteral("select CODPROD, PROD, CODCOR, CODTIPO, QT1, QT2, DTLANC, GRADE, FLAG from MPSAIDA "
                                    "order by CODPROD")),
              (QStringList{QStringLiteral("A|COURO|%1|%2|1.25|<null>|2024-05-17|Não|1").arg(cor).arg(tp),
                           QStringLiteral("B|SOLA|%1|%2|1.6667|<null>|2024-05-17|Não|1").arg(cor).arg(tp)}));
    // This row ties the production to the composition through its code and keeps the quantity
    // produced, 20, not what was consumed.
    EXPECT_EQ(linhas(QStringLiteral("select CODPACOMPOS, CODPROD, PROD, CODCOR, CODTIPO, DTLANC, QUANT from PACOMPOSENT")),
              QStringList{QStringLiteral("%1|P1|SAPATO SOCIAL|001|%2|2024-05-17|20").arg(c).arg(tipo)});
    EXPECT_EQ(linhas(QStringLiteral("select CODPROD, PROD, CODCOR, CODTIPO, QT1, DTLANC, GRADE from PAENT")),
              QStringList{QStringLiteral("P1|SAPATO SOCIAL|001|%1|20|2024-05-17|<null>").arg(tipo)});
    // 5 in stock + 20 produced = 25, the figure the message gave.
    EXPECT_EQ(linhas(QStringLiteral("select QT1, QTENT, DTENT from PAESTOQUE")), QStringList{"25|20|2024-05-17"});

    // A second production the same day adds to the same day rows.
    msgs.limpa();
    // Producing 4 more consumes 0,75 x 4 / 12 = 0,25 of A and 4 / 12 = 0,3333 of B. For B, 1,6667
    // + 0,3333 is exactly 2, so here the two roundings cancel out and the stock ends at 8.
    EXPECT_EQ(fimDoLancamento(lanca(simples("4"))), FimLancamento::Gravado);
    EXPECT_EQ(linhas(QStringLiteral("select CODPROD, QT1 from MPSAIDA order by CODPROD")),
              (QStringList{"A|1.5", "B|2"}));   // + 0,25 and + 0,3333
    EXPECT_EQ(linhas(QStringLiteral("select CODPROD, QT1, QTSAIDA from MPESTOQUE order by CODPROD")),
              (QStringList{"A|8.5|1.5", "B|8|2"}));
    // One row with 24 instead of two with 20 and 4: the day's row is added to, here and in PAENT.
    EXPECT_EQ(coluna(QStringLiteral("select QUANT from PACOMPOSENT")), QStringList{"24"});
    EXPECT_EQ(coluna(QStringLiteral("select QT1 from PAENT")), QStringList{"24"});
    EXPECT_EQ(linhas(QStringLiteral("select QT1, QTENT from PAESTOQUE")), QStringList{"29|24"});
    EXPECT_EQ(msgs.textos(), QStringList{QStringLiteral("Estoque Atual : 29")});
}

TEST_F(Producao, ComGradeConsomePorTamanhoSoOQueTemGrade)
{
    estoquePA(QStringLiteral("P1"), QStringLiteral("SAPATO SOCIAL"), QStringLiteral("001"), tipo, QStringLiteral("Sim"),
              {0, 0, 1}, 0, 0);
    // A is kept per slot, B in slot 1 alone.
    estoqueMP(QStringLiteral("A"), QStringLiteral("COURO"), cor, tp, QStringLiteral("Sim"), 1, {0, 0, 1, 0, 1});
    estoqueMP(QStringLiteral("B"), QStringLiteral("SOLA"), cor, tp, QStringLiteral("Não"), 1, {1});
    const int c = composicao(QStringLiteral("P1"), QStringLiteral("SAPATO SOCIAL"), QStringLiteral("001"), tipo, 12);
    item(c, QStringLiteral("A"), QStringLiteral("COURO"), QString::number(cor), QString::number(tp), 0.75, 1);
    item(c, QStringLiteral("B"), QStringLiteral("SOLA"), QString::number(cor), QString::number(tp), 0.75, 1);

    // The single quantity stays at zero, because with a grid the quantities come from the slots.
    producao::Lancamento l = simples("0");
    l.quantidades.comGrade = true;
    l.quantidades.porTamanho[2] = Fx("4");
    l.quantidades.porTamanho[4] = Fx("8");
    l.quantidades.porTamanho[6] = Fx("0");   // typed 0: nothing moved there
    EXPECT_EQ(fimDoLancamento(lanca(l)), FimLancamento::Gravado);

    // A loses 0,25 from slot 3 and 0,5 from slot 5. B has no grid, so the 12 produced are taken
    // together: 0,75 x 12 / 12 = 0,75, all from slot 1, leaving 0,25.
    EXPECT_EQ(linhas(QStringLiteral("select CODPROD, QT1, QT3, QT5, QT7 from MPESTOQUE order by CODPROD")),
              (QStringList{"A|0|0.75|0.5|<null>", "B|0.25|<null>|<null>|<null>"}));
    // Slots without consumption stay null instead of becoming 0, and GRADE records how each raw
    // material is kept, not how the product is.
    EXPECT_EQ(linhas(QStringLiteral("select CODPROD, QT1, QT3, QT5, QT7, GRADE from MPSAIDA order by CODPROD")),
              (QStringList{"A|<null>|0.25|0.5|<null>|Sim", "B|0.75|<null>|<null>|<null>|Não"}));
    EXPECT_EQ(coluna(QStringLiteral("select QUANT from PACOMPOSENT")), QStringList{"12"});
    // The typed 0 of slot 7 is stored as null, like a slot that was left empty.
    EXPECT_EQ(linhas(QStringLiteral("select QT1, QT3, QT5, QT7 from PAENT")), QStringList{"<null>|4|8|<null>"});
    // Slot 3 had 1 and receives 4; slot 5 receives 8. The message counts all slots, 5 + 8 = 13,
    // while QTENT has just the 12 that came in.
    EXPECT_EQ(linhas(QStringLiteral("select QT3, QT5, QTENT from PAESTOQUE")), QStringList{"5|8|12"});
    // ESTMAX left at 0: any stock above the minimum has reached the maximum.
    EXPECT_EQ(msgs.textos(), QStringList{QStringLiteral("Estoque atingiu o máximo.\r\rEstoque geral atual : 13\r"
                                                        "Estoque máximo : 0")});
}

TEST_F(Producao, EstoqueExatoPassaEUmDecimoMilesimoAMaisRecusaSemGravar)
{
    // A needs exactly 1,25 for 20.
    composicaoSimples(1.25, 10);
    // Stock equal to the need is accepted: 1,25 - 1,25 leaves 0. The comparison must refuse only
    // when the need is greater.
    EXPECT_EQ(fimDoLancamento(lanca(simples("20"))), FimLancamento::Gravado);
    EXPECT_EQ(coluna(QStringLiteral("select QT1 from MPESTOQUE where CODPROD = 'A'")), QStringList{"0"});
    // A at the minimum (0): warned, the entry goes on.
    EXPECT_EQ(msgs.textos().value(0), QStringLiteral("Estoque atingiu o mínimo.\r\rEstoque geral atual : 0\r"
                                                     "Estoque mínimo : 0"));

    msgs.limpa();
    // 1,2499 is one step of the fourth decimal below the need of 1,25, the smallest shortage the
    // stored quantities can express.
    executa(QStringLiteral("update MPESTOQUE set QT1 = 1.2499 where CODPROD = 'A'"));
    // Taken after the update above, so that the test's own change does not count as a write of the
    // refused entry.
    const QStringList antes = fotografia();
    const ResultadoRegraCom<QList<ResultadoRegra>> r = lanca(simples("20"));
    // Nothing the user could correct in a field, so the outcome names none and the form would be
    // reset. The message repeats the colour code in the form the composition line has it, with
    // ZeroEsquerda for item A.
    EXPECT_EQ(fimDoLancamento(r), FimLancamento::RecusadoLimpa);
    EXPECT_EQ(msgs.textos(),
              QStringList{QStringLiteral("Produto : A - COURO\rCor : %1 - MARROM\rTipo : %2 - LISO\r\r"
                                         "Estoque atual : 1,2499\rQuantidade informada : 1,25\r\r"
                                         "Quantidade informada é maior que estoque atual de matéria prima.  "
                                         "Rotina cancelada.")
                              .arg(ZeroEsquerda(QString::number(cor), 2))
                              .arg(tp)});
    EXPECT_EQ(fotografia(), antes);
}

TEST_F(Producao, FaltaNoTamanhoNomeiaOTamanhoNasDuasSeries)
{
    estoquePA(QStringLiteral("P1"), QStringLiteral("SAPATO SOCIAL"), QStringLiteral("001"), tipo, QStringLiteral("Sim"));
    // Slot 3 has enough, 1 against 0,25, so the refusal has to come from slot 5, where 0,4 is less
    // than 8 x 0,75 / 12 = 0,5.
    estoqueMP(QStringLiteral("A"), QStringLiteral("COURO"), cor, tp, QStringLiteral("Sim"), 1, {0, 0, 1, 0, 0.4});
    const int c = composicao(QStringLiteral("P1"), QStringLiteral("SAPATO SOCIAL"), QStringLiteral("001"), tipo, 12);
    item(c, QStringLiteral("A"), QStringLiteral("COURO"), QString::number(cor), QString::number(tp), 0.75, 1);
    producao::Lancamento l = simples("0");
    l.quantidades.comGrade = true;
    l.quantidades.porTamanho[2] = Fx("4");
    l.quantidades.porTamanho[4] = Fx("8");
    const QStringList antes = fotografia();
    EXPECT_EQ(fimDoLancamento(lanca(l)), FimLancamento::RecusadoLimpa);
    // Slot 5 is named 21 in the first series and 36 in the second.
    EXPECT_EQ(msgs.textos(),
              QStringList{QStringLiteral("Produto : A - COURO\rCor : %1 - MARROM\rTipo : %2 - LISO\r\r"
                                         "Estoque atual no tamanho 21/36 : 0,4\rQuantidade informada : 0,5\r\r"
                                         "Quantidade informada é maior que estoque atual de matéria prima.  "
                                         "Rotina cancelada.")
                              .arg(cor)
                              .arg(tp)});
    // Slot 3 passed its check before slot 5 failed, and still nothing was taken from it: the
    // shortage of one slot refuses the entry as a whole.
    EXPECT_EQ(fotografia(), antes);
}

TEST_F(Producao, RecusasNaoGravamNada)
{
    composicaoSimples();
    estoquePA(QStringLiteral("PG"), QStringLiteral("SAPATO COM GRADE"), QStringLiteral("001"), tipo,
              QStringLiteral("Sim"));
    // Each product here lacks one thing: PG is kept by grid, PS has a composition but no finished
    // stock, P2 has an item Z without raw-material stock, and P3 has a composition quantity of 0,
    // which would be the divisor of the consumption. P9, used below, has no composition.
    composicao(QStringLiteral("PG"), QStringLiteral("SAPATO COM GRADE"), QStringLiteral("001"), tipo, 1);
    composicao(QStringLiteral("PS"), QStringLiteral("SEM ESTOQUE"), QStringLiteral("001"), tipo, 1);
    const int semMP = composicao(QStringLiteral("P2"), QStringLiteral("BOTA"), QStringLiteral("001"), tipo, 1);
    estoquePA(QStringLiteral("P2"), QStringLiteral("BOTA"), QStringLiteral("001"), tipo);
    item(semMP, QStringLiteral("A"), QStringLiteral("COURO"), QString::number(cor), QString::number(tp), 1, 1);
    item(semMP, QStringLiteral("Z"), QStringLiteral("FIVELA"), QString::number(cor), QString::number(tp), 1, 1);
    const int semQuant = composicao(QStringLiteral("P3"), QStringLiteral("CHINELO"), QStringLiteral("001"), tipo, 0);
    estoquePA(QStringLiteral("P3"), QStringLiteral("CHINELO"), QStringLiteral("001"), tipo);
    item(semQuant, QStringLiteral("A"), QStringLiteral("COURO"), QString::number(cor), QString::number(tp), 1, 1);

    // The cases tell the two kinds of refusal apart as well as their texts, since the form keeps
    // or clears its fields accordingly.
    struct Caso {
        const char *produto;
        bool grade;
        const char *quant;
        FimLancamento resultado;
        QString mensagem;
    } casos[] = {
        {"P9", false, "1", FimLancamento::RecusadoMantem, "Falha na localização da composição do produto"},
        {"PS", false, "1", FimLancamento::RecusadoMantem,
         "Produto não localizado no estoque de produto acabado.  Rotina cancelada."},
        {"PG", false, "1", FimLancamento::RecusadoLimpa, "Produto lançado com grade."},
        {"P1", true, "1", FimLancamento::RecusadoLimpa, "Produto lançado sem grade."},
        {"P1", false, "0", FimLancamento::RecusadoMantem, "Tem que ser informado quantidade"},
        {"P2", false, "1", FimLancamento::RecusadoLimpa,
         QStringLiteral("Produto : Z - FIVELA\rCor : %1 - MARROM\rTipo : %2 - LISO\r\r"
                        "Produto não localizado no estoque de matéria prima.\r\rRotina cancelada.")
             .arg(cor)
             .arg(tp)},
        {"P3", false, "1", FimLancamento::RecusadoMantem,
         "Composição do produto sem quantidade informada.\r\rRotina cancelada."},
    };
    // A single photograph covers all the cases: none may write, so the tables must still match it
    // after the last one, and the order of the cases does not matter.
    const QStringList antes = fotografia();
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.produto);
        msgs.limpa();
        producao::Lancamento l = simples(c.quant);
        l.produto.codProd = QString::fromLatin1(c.produto);
        l.quantidades.comGrade = c.grade;
        // With a grid the quantity goes to slot 1, so P1 is refused for being entered by grid and
        // not for lacking a quantity.
        if (c.grade)
            l.quantidades.porTamanho[0] = Fx(c.quant);
        EXPECT_EQ(fimDoLancamento(lanca(l)), c.resultado);
        // Comparing the whole list also shows that a refusal stops at its first reason. P2's item
        // A is in stock, so the message is about Z alone.
        EXPECT_EQ(msgs.textos(), QStringList{c.mensagem});
    }
    EXPECT_EQ(fotografia(), antes);
}

// Another station changes the second raw material's stock row after the check: the first
// item's writes are undone with the rest.
TEST_F(Producao, OutraEstacaoNoMeioDesfazTudo)
{
    composicaoSimples();
    const QStringList antes = fotografia();
    bool mexeu = false;
    const ResultadoRegraCom<QList<ResultadoRegra>> r = lanca(simples("20"), [&](int maximo, int posicao) {
        // The progress callback is used as a way into the middle of the entry: half of the maximum
        // is where checking ends and writing begins. A change to how the progress is counted would
        // move this point. The flag keeps the update from being made twice if the position is
        // reported again.
        if (posicao == maximo / 2 && !mexeu) {   // the checks are done
            mexeu = true;
            executa(QStringLiteral("update MPESTOQUE set QT1 = QT1 + 1 where CODPROD = 'B'"));
        }
    });
    EXPECT_TRUE(mexeu);
    // The conflict counts as a refusal without a field, so the form would be reset, and the user
    // is told that nothing was saved.
    EXPECT_EQ(fimDoLancamento(r), FimLancamento::RecusadoLimpa);
    EXPECT_EQ(msgs.textos(), QStringList{QStringLiteral("Registro alterado ou excluído por outro usuário.\r\r"
                                                        "A entrada de produção não foi gravada.")});
    QStringList esperado = antes;
    // Only the other station's change is there.
    esperado[1] = esperado[1].replace(QStringLiteral("B|10|"), QStringLiteral("B|11|"));
    EXPECT_EQ(fotografia(), esperado);
    EXPECT_EQ(coluna(QStringLiteral("select count(*) from MPSAIDA")), QStringList{"0"});
}

TEST_F(Producao, FormularioSemGradeLancaEReinicia)
{
    composicaoSimples();
    TFPAComposEntInc f;
    // ComGrade is set before the form is opened, as it decides whether the single quantity field
    // or the grid panel is shown.
    f.ComGrade = false;
    abre(f, [&] {
        EXPECT_FALSE(campo<QPushButton>(&f, "BtnGravar")->isEnabled());
        EXPECT_TRUE(campo(&f, "IEdQt")->isVisible());
        EXPECT_FALSE(f.findChild<QWidget *>(QStringLiteral("PnlGrade"))->isVisible());
        // Typed in lower case, the code must still find P1. The search runs when the field is
        // left, which is why the focus moves before the checks.
        digita(campo(&f, "EdCodProd"), QStringLiteral("p1"));
        vai(campo(&f, "EdCodCor"));
        // The composition found: its colour and type (the only variant), with names.
        EXPECT_EQ(campo(&f, "EdProd")->text(), QStringLiteral("SAPATO SOCIAL"));
        EXPECT_EQ(campo(&f, "EdCodCor")->text(), QStringLiteral("001"));
        EXPECT_EQ(campo(&f, "EdTipoCor")->text(), QStringLiteral("PRETO"));
        EXPECT_EQ(campo(&f, "EdTipCalc")->text(), QStringLiteral("SAPATO"));
        vai(campo(&f, "EdCodTipo"));
        vai(campo(&f, "IEdQt"));
        digita(campo(&f, "IEdQt"), QStringLiteral("20"));
        auto *gravar = campo<QPushButton>(&f, "BtnGravar");
        ASSERT_TRUE(gravar->isEnabled());
        // Moving to the button first makes the form take in the quantity field, so
        // QuantidadeProduzida can be read before anything is saved.
        vai(gravar);
        EXPECT_EQ(f.QuantidadeProduzida(), Fx("20"));
        gravar->click();
        // Reset for the next entry.
        EXPECT_EQ(campo(&f, "EdCodProd")->text(), QString());
        // The quantity goes back to "0" and not to empty, while the product code is emptied.
        EXPECT_EQ(campo(&f, "IEdQt")->text(), QStringLiteral("0"));
        EXPECT_FALSE(gravar->isEnabled());
        EXPECT_EQ(f.findChild<QProgressBar *>(QStringLiteral("PBarCompos"))->value(), 0);
        EXPECT_EQ(foco(), campo(&f, "EdCodProd"));
    });
    EXPECT_EQ(msgs.textos(), QStringList{QStringLiteral("Estoque Atual : 25")});
    EXPECT_EQ(coluna(QStringLiteral("select QT1 from PAESTOQUE")), QStringList{"25"});
    EXPECT_EQ(coluna(QStringLiteral("select QUANT from PACOMPOSENT")), QStringList{"20"});
}

TEST_F(Producao, FormularioComGradeMostraOsTamanhosESomaTodasAsCasas)
{
    estoquePA(QStringLiteral("P1"), QStringLiteral("SAPATO SOCIAL"), QStringLiteral("001"), tipo, QStringLiteral("Sim"));
    // The raw material has no grid although the product has one, so the sum over the slots decides
    // how much leaves its slot 1.
    estoqueMP(QStringLiteral("A"), QStringLiteral("COURO"), cor, tp, QStringLiteral("Não"), 1, {10});
    const int c = composicao(QStringLiteral("P1"), QStringLiteral("SAPATO SOCIAL"), QStringLiteral("001"), tipo, 12);
    item(c, QStringLiteral("A"), QStringLiteral("COURO"), QString::number(cor), QString::number(tp), 0.75, 1);
    // Only the first three slots are named.
    executa(QStringLiteral("update TAMANHO set ITAM4 = null, ITAM5 = null, ITAM6 = null, ITAM7 = null, ITAM8 = null, "
                           "ITAM9 = null, ITAM10 = null, ITAM11 = null, ITAM12 = null, ITAM13 = null, ITAM14 = null, "
                           "ITAM15 = null, ATAM3 = null, ATAM4 = null, ATAM5 = null, ATAM6 = null, ATAM7 = null, "
                           "ATAM8 = null, ATAM9 = null, ATAM10 = null, ATAM11 = null, ATAM12 = null, ATAM13 = null, "
                           "ATAM14 = null, ATAM15 = null"));
    TFPAComposEntInc f;
    f.ComGrade = true;
    abre(f, [&] {
        EXPECT_FALSE(campo(&f, "IEdQt")->isVisible());
        // Slot 3 has a name in the first series and none in the second, and one name is enough to
        // show it. Slot 4 has neither and is hidden.
        EXPECT_TRUE(campo(&f, "EdQt3")->isVisible());
        EXPECT_FALSE(campo(&f, "EdQt4")->isVisible());
        EXPECT_EQ(f.findChild<QLabel *>(QStringLiteral("LblITam3"))->text(), QStringLiteral("19"));
        EXPECT_EQ(f.findChild<QLabel *>(QStringLiteral("LblATam2"))->text(), QStringLiteral("33"));
        EXPECT_EQ(f.findChild<QLabel *>(QStringLiteral("LblATam3"))->text(), QString());

        digita(campo(&f, "EdCodProd"), QStringLiteral("P1"));
        vai(campo(&f, "EdCodCor"));
        vai(campo(&f, "EdCodTipo"));
        vai(campo(&f, "EdQt1"));
        digita(campo(&f, "EdQt1"), QStringLiteral("4"));
        vai(campo(&f, "EdQt2"));
        digita(campo(&f, "EdQt2"), QStringLiteral("8"));
        vai(campo(&f, "EdQt3"));
        // 4 + 8 = 12, with slot 3 in focus and still empty.
        EXPECT_EQ(f.QuantidadeProduzida(), Fx("12"));
        // The last slot left empty still counts the others.
        vai(campo<QPushButton>(&f, "BtnGravar"));
        EXPECT_EQ(f.QuantidadeProduzida(), Fx("12"));
        campo<QPushButton>(&f, "BtnGravar")->click();
    });
    // The slot left empty is stored as null, not as 0.
    EXPECT_EQ(linhas(QStringLiteral("select QT1, QT2, QT3 from PAESTOQUE")), QStringList{"4|8|<null>"});
    // A has no grid: 0,75 x 12 / 12 from its slot 1.
    EXPECT_EQ(coluna(QStringLiteral("select QT1 from MPESTOQUE")), QStringList{"9.25"});
}

TEST_F(Producao, FormularioRecusaCamposVaziosEMantemOsCampos)
{
    composicaoSimples();
    TFPAComposEntInc f;
    abre(f, [&] {
        digita(campo(&f, "EdCodProd"), QStringLiteral("P1"));
        vai(campo(&f, "EdCodCor"));
        // Leaving the product code had filled in the colour, so it is emptied here to reach the
        // refusal for a missing colour.
        campo(&f, "EdCodCor")->clear();
        auto *gravar = campo<QPushButton>(&f, "BtnGravar");
        gravar->click();
        // The form puts the focus on the field the refusal names and keeps the product code. The
        // quantity was not typed either, but the colour is the one thing reported.
        EXPECT_EQ(foco(), campo(&f, "EdCodCor"));
        EXPECT_EQ(campo(&f, "EdCodProd")->text(), QStringLiteral("P1"));
    });
    EXPECT_EQ(msgs.textos(), QStringList{QStringLiteral("Tem que ser informado cor")});
    // The check comes before any write, so no production row exists after the refusal.
    EXPECT_EQ(coluna(QStringLiteral("select count(*) from PACOMPOSENT")), QStringList{"0"});
}

} // namespace
