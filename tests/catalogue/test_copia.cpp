// Product copy: exactly the stock rows and compositions it writes, what an existing row
// keeps, the destinations skipped with their warnings, the refusals that copy nothing, and
// the form with its destination lists.

#include "catalogue/copia.h"
#include "catalogue/copia_regras.h"
#include "core/modulos/modulos.h"
#include "test_compos_comum.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>

using namespace vx;
using vx::teste::DialogosTeste;

namespace {

// Fixture for the copy tests. SetUp stores only colours and types, so each test builds its own
// stock and composition rows, runs the copy and then compares whole rows as text. Those reads go
// through outra(), the connection that stands for another station, not through the copy's own data
// modules.
class Copia : public vx::teste::Composicao {
protected:
    void SetUp() override
    {
        // The base must run first: it makes the fresh database and the lookup lists, and the
        // inserts below need that database.
        Composicao::SetUp();
        corPA(QStringLiteral("001"), QStringLiteral("PRETO"));
        corPA(QStringLiteral("002"), QStringLiteral("AZUL"));
        // The database hands out the type codes and tipoPA() reads them back, so expectations are
        // built from t1 and t2 and never from fixed numbers. The colour codes above are chosen by
        // the test itself.
        t1 = tipoPA(QStringLiteral("SAPATO"));
        t2 = tipoPA(QStringLiteral("SANDALIA"));
        mpCor = corMP(QStringLiteral("MARROM"));
        mpTipo = tipoMP(QStringLiteral("LISO"));
    }

    // The origin A/001/t1 with all its master data and stock of its own.
    void origem(const QString &grade = QStringLiteral("Não"))
    {
        // Columns and values pair up by position. QT1 7, COMISS 3 and ICMS 17 are filled so that a
        // test can see them stay behind with the origin; the other values are those mestre()
        // spells out, so a change here needs the same change there.
        insere(QStringLiteral("PAESTOQUE"),
               {"CODPROD", "PROD", "DESCR1", "DESCR2", "CODCOR", "CODTIPO", "QT1", "UNID", "VRCUSTO", "VRVENDA",
                "COMISS", "ICMS", "ESTMIN", "ESTMAX", "CFOP", "CODCONT", "CST", "SCT_ECF", "NCM", "ATIPOICMS",
                "AICMSAGRE", "AICMSALIQ", "CODICMS", "CODIPI", "CF", "PESOBRUTO", "PESOLIQ", "GRADE", "FLAG"},
               {"A", "SAPATO A", "LINHA 1", "LINHA 2", "001", t1, 7, "PR", 5.5, 9.9, 3, 17, 1, 50, "5.101", "C1",
                "000", "T17", "6403", "02", 1.5, 17, "01", "02", "CF1", 1.2, 1.1, grade, 1});
    }
    // The origin's composition: header 12 with two items.
    int composicaoOrigem()
    {
        // After the quantity 12 come electricity 1, labour 2, others 3 and unit value 4.5, all
        // different, so that swapped columns would show in composicoes() as something other than
        // "12|1|2|3|4.5".
        const int c = composicao(QStringLiteral("A"), QStringLiteral("SAPATO A"), QStringLiteral("001"), t1, 12, 1, 2,
                                 3, 4.5);
        // The colour is the text "01", with its leading zero, while M2 takes the code of a
        // registered colour. The copy has to carry both over as they stand.
        item(c, QStringLiteral("M1"), QStringLiteral("COURO"), QStringLiteral("01"), QString::number(mpTipo), 0.75, 2);
        item(c, QStringLiteral("M2"), QStringLiteral("SOLA"), QString::number(mpCor), QString::number(mpTipo), 1, 3);
        return c;
    }

    // The copy as the form runs it: the rule, then its messages shown in their order; true
    // when it was not cancelled.
    bool copiaComoFormulario(const copia::Pedido &p, const std::function<void(int, int)> &progresso = {})
    {
        // The result has two levels: r itself says whether the copy was done or refused, and
        // r.valor holds one message for each destination that was passed over.
        const ResultadoRegraCom<QList<ResultadoRegra>> r = copia::CopiaProduto(p, progresso);
        // The outcome is shown first, and the warnings follow only if MostraResultado() lets the
        // flow go on.
        if (MostraResultado(r))
            for (const ResultadoRegra &m : r.valor)
                MostraResultado(m);
        // Skipped destinations do not make this false: a run that only gave warnings still counts
        // as done, which is why tests with skipped pairs assert true.
        return r.feito();
    }
    // Builds a request whose origin is always A/001/t1 and whose destination code is A again, so
    // only the colours and types vary. A test that wants another product code changes the request
    // afterwards.
    copia::Pedido pedido(const QStringList &cores, const QStringList &tipos, bool produto, bool comp)
    {
        copia::Pedido p;
        p.origem = {QStringLiteral("A"), QStringLiteral("001"), t1};
        p.codDestino = QStringLiteral("A");
        p.descDestino = QStringLiteral("SAPATO A");
        // The rule takes whole list entries, not bare codes, just as the form's list boxes hold
        // them. The names "COR" and "TIPO" are fillers, but they do come back in the text of a
        // warning.
        for (const QString &c : cores)
            p.cores << copia::EntradaLista(c, QStringLiteral("COR"));
        for (const QString &t : tipos)
            p.tipos << copia::EntradaLista(t, QStringLiteral("TIPO"));
        p.produto = produto;
        p.composicao = comp;
        return p;
    }

    // The master data written by the copy, per live stock row.
    QStringList mestres()
    {
        // Quantities, commission and ICMS are left out because new rows do not receive them; tests
        // check those apart. The fixed order by code, colour and type lets the result be compared
        // with a plain list.
        return linhas(QStringLiteral(
            "select CODPROD, PROD, CODCOR, CODTIPO, UNID, DESCR1, DESCR2, VRCUSTO, VRVENDA, ESTMIN, ESTMAX, CFOP, "
            "CODCONT, CST, SCT_ECF, NCM, ATIPOICMS, AICMSAGRE, AICMSALIQ, CODICMS, CODIPI, CF, PESOBRUTO, PESOLIQ, "
            "GRADE from PAESTOQUE where FLAG <> 3 order by CODPROD, CODCOR, CODTIPO"));
    }
    // The row mestres() should give for a copy of origem(), field by field in the order of that
    // select. It ends in "Não", so it fits only origins made without a grid.
    QString mestre(const QString &cod, const QString &prod, const QString &cor, const QString &tipo)
    {
        return QStringLiteral("%1|%2|%3|%4|PR|LINHA 1|LINHA 2|5.5|9.9|1|50|5.101|C1|000|T17|6403|02|1.5|17|01|02|CF1|1.2|"
                              "1.1|Não")
            .arg(cod, prod, cor, tipo);
    }
    // Live compositions with their items: "prod/cor/tipo quant elet mao outros unit: items".
    QStringList composicoes()
    {
        // Each live header becomes one string with its items behind it, so a copy that gets the
        // header right but loses or mixes up items still fails the comparison.
        QStringList r;
        for (const QVariantList &c : outra().linhas(QStringLiteral(
                 "select CODIGO, CODPROD, CODCOR, CODTIPO, QUANT, VRELET, VRMAOOBRA, VROUTROS, VRUNIT from PACOMPOS "
                 "where FLAG <> 3 order by CODPROD, CODCOR, CODTIPO"))) {
            QStringList partes;
            // Starts at 1 to leave out CODIGO, which is read only to find the items. Header codes
            // differ from copy to copy, and with them in the text equal compositions would not
            // compare equal.
            for (int i = 1; i < c.size(); ++i)
                partes << texto(c[i]);
            // Items are sorted by product code so that M1 comes before M2 whatever order the copy
            // wrote them in.
            const QStringList it = linhas(QStringLiteral("select CODPROD, CODCOR, CODTIPO, QUANT, VRUNIT from "
                                                         "PACOMPOSITEM where FLAG <> 3 and CODPACOMPOS = ? order by "
                                                         "CODPROD"),
                                          {c[0]});
            r << partes.join(QLatin1Char('|')) + QStringLiteral(": ") + it.join(QStringLiteral(", "));
        }
        return r;
    }

    // Kept as text because the entries, the stock rows and the composition rows all take the type
    // code as text.
    QString t1, t2;
    int mpCor = 0, mpTipo = 0;
};


TEST(CopiaLista, EntradaComCodigoENomePreenchidos)
{
    // The code is filled to three places and the name to fifteen, with " - " between: "1" gives "1
    // ", and "SAPATO" gets nine blanks.
    EXPECT_EQ(copia::EntradaLista(QStringLiteral("1"), QStringLiteral("SAPATO")), QStringLiteral("1   - SAPATO         "));
    EXPECT_EQ(copia::EntradaLista(QStringLiteral("001"), QStringLiteral("PRETO")), QStringLiteral("001 - PRETO          "));
    // The way back must drop the filling as well, or "1  " would be looked up in place of "1".
    EXPECT_EQ(copia::CodigoDaEntrada(QStringLiteral("1   - SAPATO         ")), QStringLiteral("1"));
    EXPECT_EQ(copia::CodigoDaEntrada(QStringLiteral("E05 - MESCLA         ")), QStringLiteral("E05"));
}

// Origin A, colour 001, type 1; destination A in colours 001 and 002 and types 1 and 2,
// both boxes ticked: four stock rows with A's data and four compositions like A's.
TEST_F(Copia, QuatroDestinosComProdutoEComposicao)
{
    origem();
    const int c = composicaoOrigem();
    QList<std::pair<int, int>> passos;
    // Two colours by two types give four pairs, and one of them, 001/t1, is the origin itself. The
    // copy therefore writes over the row it reads from and replaces the composition it is copying.
    ASSERT_TRUE(copiaComoFormulario(pedido({"001", "002"}, {t1, t2}, true, true),
                                    [&](int maximo, int posicao) { passos << std::make_pair(maximo, posicao); }));
    EXPECT_TRUE(msgs.vazio()) << msgs.textos().join(QLatin1Char('\n')).toStdString();
    // Progress is reported once at 0 before any pair and once after each of the four, always with
    // the total as first number, so a bar can be set up from the first call.
    EXPECT_EQ(passos, (QList<std::pair<int, int>>{{4, 0}, {4, 1}, {4, 2}, {4, 3}, {4, 4}}));

    const QString a = QStringLiteral("A"), nome = QStringLiteral("SAPATO A");
    EXPECT_EQ(mestres(), (QStringList{mestre(a, nome, "001", t1), mestre(a, nome, "001", t2), mestre(a, nome, "002", t1),
                                      mestre(a, nome, "002", t2)}));
    // The origin keeps its own stock and commission; the new rows have none.
    EXPECT_EQ(linhas(QStringLiteral("select CODCOR, CODTIPO, QT1, COMISS, ICMS from PAESTOQUE where FLAG <> 3 "
                                    "order by CODCOR, CODTIPO")),
              (QStringList{QStringLiteral("001|%1|7|3|17").arg(t1), QStringLiteral("001|%1|<null>|<null>|<null>").arg(t2),
                           QStringLiteral("002|%1|<null>|<null>|<null>").arg(t1),
                           QStringLiteral("002|%1|<null>|<null>|<null>").arg(t2)}));
    // %1 is the material type, used by both items, and %2 the registered colour of M2; M1 keeps
    // its literal "01".
    const QString itens = QStringLiteral(": M1|01|%1|0.75|2, M2|%2|%1|1|3").arg(mpTipo).arg(mpCor);
    EXPECT_EQ(composicoes(),
              (QStringList{QStringLiteral("A|001|%1|12|1|2|3|4.5").arg(t1) + itens,
                           QStringLiteral("A|001|%1|12|1|2|3|4.5").arg(t2) + itens,
                           QStringLiteral("A|002|%1|12|1|2|3|4.5").arg(t1) + itens,
                           QStringLiteral("A|002|%1|12|1|2|3|4.5").arg(t2) + itens}));
    // The origin's own composition was replaced by a new header: every header code is new.
    EXPECT_EQ(coluna(QStringLiteral("select count(*) from PACOMPOS where FLAG <> 3 and CODIGO = ?"), {c}),
              QStringList{"0"});
    // The replaced header stays in the table with FLAG 3, the mark of a deleted row, which is why
    // the live queries filter on FLAG <> 3.
    EXPECT_EQ(coluna(QStringLiteral("select FLAG from PACOMPOS where CODIGO = ?"), {c}), QStringList{"3"});
}

// With only the product box, a row already there is updated in place: its master data is replaced
// while stock, commission and last entry stay its own.
TEST_F(Copia, SoProdutoSobreLinhaExistenteMantemQuantidadesEComissao)
{
    origem();
    // Each value differs from the origin's, so the check can tell a kept field from a copied one:
    // QT1 is 4 against 7, COMISS 5 against 3, VRVENDA 1 against 9.9.
    insere(QStringLiteral("PAESTOQUE"),
           {"CODPROD", "PROD", "DESCR1", "CODCOR", "CODTIPO", "QT1", "QT2", "COMISS", "VRVENDA", "DTENT", "QTENT",
            "GRADE", "FLAG"},
           {"A", "VELHO", "DESCR VELHA", "002", t1, 4, 6, 5, 1, QDate(2024, 1, 2), 4, "Não", 1});
    ASSERT_TRUE(copiaComoFormulario(pedido({"002"}, {t1}, true, false)));
    EXPECT_TRUE(msgs.vazio());
    // The first three fields now come from the origin (the price went from 1 to 9.9); the other
    // five are still those inserted above.
    EXPECT_EQ(linhas(QStringLiteral("select PROD, DESCR1, VRVENDA, QT1, QT2, COMISS, DTENT, QTENT from PAESTOQUE "
                                    "where CODCOR = '002'")),
              QStringList{"SAPATO A|LINHA 1|9.9|4|6|5|2024-01-02|4"});
    // Two rows are the origin and the updated destination. A third would mean the copy had added a
    // duplicate for 002/t1.
    EXPECT_EQ(coluna(QStringLiteral("select count(*) from PAESTOQUE")), QStringList{"2"});
    // The origin has no composition here, yet the copy is accepted, because that is only required
    // when the composition box is ticked.
    EXPECT_EQ(coluna(QStringLiteral("select count(*) from PACOMPOS")), QStringList{"0"});
}

// Without the product box the copy creates no stock row, so a pair without one cannot receive a
// composition: it is skipped with a warning, and the other pair goes on.
TEST_F(Copia, SoComposicaoPulaOParSemLinhaDeEstoqueESubstituiACompostaExistente)
{
    origem();
    composicaoOrigem();
    // 002/t1 exists with a composition of its own; 002/t2 has no stock row.
    estoquePA(QStringLiteral("A"), QStringLiteral("SAPATO A AZUL"), QStringLiteral("002"), t1);
    const int velha = composicao(QStringLiteral("A"), QStringLiteral("SAPATO A AZUL"), QStringLiteral("002"), t1, 1);
    ASSERT_TRUE(copiaComoFormulario(pedido({"002"}, {t1, t2}, false, true)));
    // The warning repeats the padded entries of the request. The type code is filled to three
    // places here too, since t2 comes from the database and its length is not fixed in the test.
    EXPECT_EQ(msgs.textos(),
              QStringList{QStringLiteral("Produto : A - SAPATO A\rCor : 002 - COR            ") + QStringLiteral("          ")
                          + QStringLiteral("Tipo : %1 - TIPO           \r\rProduto não cadastrado no estoque.")
                                .arg(CompletaTexto(false, t2, QStringLiteral(" "), 3))});
    // The message is a caution, not an error, in line with a copy that carried on.
    EXPECT_EQ(msgs.mensagens().value(0).tipo, TipoMsg::Cuidado);
    EXPECT_EQ(coluna(QStringLiteral("select FLAG from PACOMPOS where CODIGO = ?"), {velha}), QStringList{"3"});
    // The new header takes the destination's own description.
    EXPECT_EQ(linhas(QStringLiteral("select PROD, QUANT, VRUNIT from PACOMPOS where FLAG <> 3 and CODCOR = '002'")),
              QStringList{"SAPATO A AZUL|12|4.5"});
    EXPECT_EQ(coluna(QStringLiteral("select count(*) from PACOMPOS where FLAG <> 3 and CODTIPO = ?"), {t2}),
              QStringList{"0"});
    // The stock rows are untouched.
    EXPECT_EQ(coluna(QStringLiteral("select count(*) from PAESTOQUE")), QStringList{"2"});
}

// The origin has no grid and 002/t1 has one, so their rows cannot be merged. Only that pair is
// passed over, and 002/t2 is still copied.
TEST_F(Copia, DestinoDeOutraGradeEhPuladoComAviso)
{
    origem();
    composicaoOrigem();
    estoquePA(QStringLiteral("A"), QStringLiteral("SAPATO A GRADE"), QStringLiteral("002"), t1, QStringLiteral("Sim"));
    ASSERT_TRUE(copiaComoFormulario(pedido({"002"}, {t1, t2}, true, true)));
    // Unlike the warning for a missing stock row, this one shows the description of the row found,
    // "SAPATO A GRADE", and the bare colour and type codes.
    EXPECT_EQ(msgs.textos(),
              QStringList{QStringLiteral("Produto : A - SAPATO A GRADE\rCor : 002          Tipo : %1\r\r"
                                         "Produto já lançado com grade.")
                              .arg(t1)});
    // Skipped entirely: no data and no composition; the other pair was copied.
    EXPECT_EQ(coluna(QStringLiteral("select PROD from PAESTOQUE where CODCOR = '002' and CODTIPO = ?"), {t1}),
              QStringList{"SAPATO A GRADE"});
    // The one composition belongs to 002/t2, whose stock row was created in this same run: with
    // both boxes ticked, a pair that did not exist before still gets its composition.
    EXPECT_EQ(coluna(QStringLiteral("select count(*) from PACOMPOS where FLAG <> 3 and CODCOR = '002'")),
              QStringList{"1"});
}

// Colour and type are the origin's own; only the product code differs. That must give a second row
// and leave the origin as it was.
TEST_F(Copia, NovoCodigoCriaProdutoComADescricaoDigitada)
{
    origem();
    copia::Pedido p = pedido({"001"}, {t1}, true, false);
    p.codDestino = QStringLiteral(" B ");
    p.descDestino = QStringLiteral(" SAPATO B ");
    ASSERT_TRUE(copiaComoFormulario(p));
    EXPECT_EQ(mestres(), (QStringList{mestre(QStringLiteral("A"), QStringLiteral("SAPATO A"), "001", t1),
                                      mestre(QStringLiteral("B"), QStringLiteral("SAPATO B"), "001", t1)}));
}

TEST_F(Copia, RecusasNaoCopiamNada)
{
    origem();
    // The cases share one database and build on each other: the first needs the origin to have no
    // composition at all, and the second then adds a header without items. Their order cannot be
    // changed.
    struct Caso {
        const char *descricao;
        std::function<void()> prepara;
        QString mensagem;
    } casos[] = {
        {"no composition", [] {}, "Produto não tem composição registrada.\r\rCópia cancelada!"},
        {"a composition without items",
         [&] { composicao(QStringLiteral("A"), QStringLiteral("SAPATO A"), QStringLiteral("001"), t1, 1); },
         "Composição não tem itens vinculados.\r\rCópia cancelada!"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.descricao);
        msgs.limpa();
        c.prepara();
        // Taken after prepara(), so the header the second case adds belongs to the state that must
        // stay unchanged.
        const QStringList antes = mestres() + composicoes();
        // The product box ticked too: nothing at all is written.
        EXPECT_FALSE(copiaComoFormulario(pedido({"002"}, {t2}, true, true)));
        EXPECT_EQ(msgs.textos(), QStringList{c.mensagem});
        EXPECT_EQ(mestres() + composicoes(), antes);
    }
}

TEST_F(Copia, FormularioCopiaComAsListasDeDestino)
{
    origem();
    composicaoOrigem();
    TFPAEstCopia f;
    abre(f, [&] {
        EXPECT_TRUE(campo<QCheckBox>(&f, "ChBoxProd")->isChecked());
        EXPECT_FALSE(campo<QCheckBox>(&f, "ChBoxComp")->isChecked());
        // Typed in lower case, the code still finds product A. The lookup runs when the next line
        // moves the focus away, not while typing.
        digita(campo(&f, "EdCodProd"), QStringLiteral("a"));
        vai(campo(&f, "EdCodCor"));
        // One variant: its colour and type, with names; the destination starts as the origin.
        EXPECT_EQ(campo(&f, "EdCodCor")->text(), QStringLiteral("001"));
        EXPECT_EQ(campo(&f, "EdTipoCor")->text(), QStringLiteral("PRETO"));
        EXPECT_EQ(campo(&f, "EdTipCalc")->text(), QStringLiteral("SAPATO"));
        EXPECT_EQ(campo(&f, "EdCodProdDest")->text(), QStringLiteral("A"));
        // The focus is walked field by field because each exit rule does its part. The last step
        // asks for EdProdDest but ends in EdCodCorDest.
        vai(campo(&f, "EdCodTipo"));
        vai(campo(&f, "EdCodProdDest"));
        vai(campo(&f, "EdProdDest"));
        // The same code: its description, and on to the colours.
        EXPECT_EQ(campo(&f, "EdProdDest")->text(), QStringLiteral("SAPATO A"));
        EXPECT_EQ(foco(), campo(&f, "EdCodCorDest"));

        auto *corAcresc = campo<QPushButton>(&f, "BtnCorAcresc");
        auto *lista = campo<QListWidget>(&f, "LBoxCor");
        // "1" and "2" become 001 and 002. The third entry, "002", is then a duplicate and is
        // refused with a message, so three clicks leave two entries.
        for (const char *cor : {"1", "2", "002"}) {
            digita(campo(&f, "EdCodCorDest"), QString::fromLatin1(cor));
            vai(corAcresc);
            corAcresc->click();
        }
        EXPECT_EQ(lista->count(), 2);
        EXPECT_EQ(lista->item(1)->text(), QStringLiteral("002 - AZUL           "));
        EXPECT_EQ(foco(), campo(&f, "EdCodCorDest"));
        // Removing needs an entry chosen.
        auto *corElim = campo<QPushButton>(&f, "BtnCorElim");
        // Both the current row and the selection are cleared, so the click finds nothing chosen
        // and only gives a message.
        lista->setCurrentRow(-1);
        lista->clearSelection();
        corElim->click();
        lista->setCurrentRow(0);
        // The answer is set before the click because the question comes up during it. With "Não"
        // the entry stays and the count is still 2.
        msgs.responde(BotaoMsg::Nao);
        corElim->click();
        EXPECT_EQ(lista->count(), 2);
        // An empty colour towards its button goes on to the types.
        EXPECT_EQ(foco(), campo(&f, "EdCodCorDest"));
        digita(campo(&f, "EdCodCorDest"), QString());  // the refused "002" was left there
        vai(corAcresc);
        EXPECT_EQ(foco(), campo(&f, "EdCodTipoDest"));

        auto *tipoAcresc = campo<QPushButton>(&f, "BtnTipoAcresc");
        // Two types with the two colours in the list give four destinations, the origin among
        // them.
        for (const QString &t : {t1, t2}) {
            digita(campo(&f, "EdCodTipoDest"), t);
            vai(tipoAcresc);
            tipoAcresc->click();
        }
        // The product box has been ticked since the form opened, so this copy writes both stock
        // rows and compositions.
        campo<QCheckBox>(&f, "ChBoxComp")->setChecked(true);
        campo<QPushButton>(&f, "BtnCopiar")->click();
        // Shown afresh.
        EXPECT_EQ(campo(&f, "EdCodProd")->text(), QString());
        EXPECT_EQ(lista->count(), 0);
        EXPECT_TRUE(campo<QPushButton>(&f, "BtnCopiar")->isEnabled());
    });
    // These are all the messages of the whole session, in order; the successful copy adds none.
    EXPECT_EQ(msgs.textos(), (QStringList{QStringLiteral("Cor já informada"),
                                          QStringLiteral("Tem que ser indicado o item a excluido"),
                                          QStringLiteral("001 - PRETO          \r\rConfirma Exclusão ?")}));
    // The origin's row, written over by its own data, plus three new ones.
    EXPECT_EQ(coluna(QStringLiteral("select count(*) from PAESTOQUE where FLAG <> 3")), QStringList{"4"});
    EXPECT_EQ(coluna(QStringLiteral("select count(*) from PACOMPOS where FLAG <> 3")), QStringList{"4"});
    // Four new compositions of two items make 8. The other 2 belong to the origin's old header:
    // only the header was marked deleted, and its items keep their flag.
    EXPECT_EQ(coluna(QStringLiteral("select count(*) from PACOMPOSITEM where FLAG <> 3")), QStringList{"10"});
}

TEST_F(Copia, FormularioRecusas)
{
    origem();
    estoquePA(QStringLiteral("G"), QStringLiteral("SAPATO GRADE"), QStringLiteral("001"), t1, QStringLiteral("Sim"));
    // The origin named and the focus in the destination, ready for the lists.
    auto destino = [&](TFPAEstCopia &f) {
        digita(campo(&f, "EdCodProd"), QStringLiteral("A"));
        vai(campo(&f, "EdCodProdDest"));
    };
    // Each step gets the form as an argument because the loop below creates a new one for each
    // case.
    struct Caso {
        const char *descricao;
        std::function<void(TFPAEstCopia &)> passo;
        QStringList mensagens;
    } casos[] = {
        {"origin of the other grid kind",
         [&](TFPAEstCopia &f) {
             digita(campo(&f, "EdCodProd"), QStringLiteral("G"));
             vai(campo(&f, "EdCodProdDest"));
             EXPECT_EQ(campo(&f, "EdCodProd")->text(), QString());  // reset
             EXPECT_EQ(foco(), campo(&f, "EdCodProd"));
         },
         {"Produto já lançado com grade."}},
        {"no origin",
         [&](TFPAEstCopia &f) {
             // The focus first goes to another button, so the step into the destination does not
             // start from the origin fields. The form sends it back to the origin's code.
             campo<QPushButton>(&f, "BtnAband")->setFocus();
             vai(campo(&f, "EdCodProdDest"));
             EXPECT_EQ(foco(), campo(&f, "EdCodProd"));
         },
         {"Tem que ser informado produto de origem"}},
        {"no destination colour",
         [&](TFPAEstCopia &f) {
             // The types are missing as well, but only the colour is reported: the checks stop at
             // the first thing missing, and each of the next cases supplies one more.
             destino(f);
             campo<QPushButton>(&f, "BtnCopiar")->click();
             EXPECT_EQ(foco(), campo(&f, "EdCodCorDest"));
         },
         {"Não foi informada cor de destino"}},
        {"no destination type",
         [&](TFPAEstCopia &f) {
             destino(f);
             // Entries are put straight into the list box, in the format the form itself uses, to
             // get past the colour check without going through the entry fields.
             campo<QListWidget>(&f, "LBoxCor")->addItem(copia::EntradaLista("001", "PRETO"));
             campo<QPushButton>(&f, "BtnCopiar")->click();
         },
         {"Não foi informado tipo de destino"}},
        {"no kind of copy",
         [&](TFPAEstCopia &f) {
             destino(f);
             campo<QListWidget>(&f, "LBoxCor")->addItem(copia::EntradaLista("001", "PRETO"));
             campo<QListWidget>(&f, "LBoxTipo")->addItem(copia::EntradaLista(t2, "SANDALIA"));
             // The composition box starts unticked, so clearing this one leaves no kind of copy
             // chosen.
             campo<QCheckBox>(&f, "ChBoxProd")->setChecked(false);
             campo<QPushButton>(&f, "BtnCopiar")->click();
         },
         {"Não foi informado o tipo de cópia"}},
        {"no colour to add",
         [&](TFPAEstCopia &f) {
             destino(f);
             campo<QPushButton>(&f, "BtnCorAcresc")->click();
         },
         {"Tem que ser informada a cor"}},
        {"no type to add",
         [&](TFPAEstCopia &f) {
             destino(f);
             campo<QPushButton>(&f, "BtnTipoAcresc")->click();
         },
         {"Tem que ser informado o tipo"}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.descricao);
        msgs.limpa();
        // A new form for each case, so that list entries and ticks from one refusal cannot satisfy
        // a check in the next.
        TFPAEstCopia f;
        abre(f, [&] { c.passo(f); });
        EXPECT_EQ(msgs.textos(), c.mensagens);
    }
    // Still only the two rows inserted at the start, A and G: none of the refusals wrote to the
    // stock.
    EXPECT_EQ(coluna(QStringLiteral("select count(*) from PAESTOQUE")), QStringList{"2"});
}

} // namespace
