// The bill of raw materials: the cost worked out by hand against the stored one, adding,
// replacing and removing items, the refusals with their messages, the codes as stored, the
// printed composition and the composition lookup list.

#include "catalogue/compos.h"
#include "catalogue/compos_custo.h"
#include "catalogue/compos_dados.h"
#include "catalogue/compos_relatorio.h"
#include "core/modulos/modulos.h"
#include "reporting/pagina.h"
#include "support/confere_pagina.h"
#include "support/valores_longos.h"
#include "test_compos_comum.h"

#include <QPushButton>
#include <QTest>

using namespace vx;
using vx::teste::DialogosTeste;
using vx::teste::Fx;

// The cost formula on values whose rounding shows: item values and the unit cost go to
// four decimals with a half going to the even digit; shown with two, halves away from zero.
TEST(ComposCusto, CalculadoAMaoEmPontoFixo)
{
    using composicao::ItemCusto;
    // Amounts are written as text with a decimal comma and turned into fixed point by Fx, so no
    // binary fraction blurs a half. The sum, total and unit cost are compared as numbers, mostrado
    // as the text on the screen.
    struct Caso {
        const char *descricao;
        QList<ItemCusto> itens;
        const char *elet, *mao, *outros, *quant;
        const char *soma, *total, *unitario, *mostrado;
    } casos[] = {
        // 2 x 3,50 + 0,5 x 10,00 = 12; + 1 + 4 = 17; 17 / 3 = 5,66666.. -> 5,6667 -> "5,67".
        {"worked example", {{Fx("2"), Fx("3,5")}, {Fx("0,5"), Fx("10")}}, "1", "4", "0", "3", "12", "17", "5,6667", "5,67"},
        // 0,0001 x 0,5 = 0,00005 -> 0 (even); 0,0003 x 0,5 = 0,00015 -> 0,0002 (even).
        {"item halves to even", {{Fx("0,0001"), Fx("0,5")}, {Fx("0,0003"), Fx("0,5")}}, "0", "0", "0", "1", "0,0002",
         "0,0002", "0,0002", "0,00"},
        // 1,2345 x 3,3333 = 4,11495885 -> 4,1150.
        {"item above the half", {{Fx("1,2345"), Fx("3,3333")}}, "0", "0", "0", "1", "4,115", "4,115", "4,115", "4,12"},
        // 0,0005 / 2 = 0,00025 -> 0,0002 (even); shown 0,00.
        {"unit cost halves to even", {}, "0,0005", "0", "0", "2", "0", "0,0005", "0,0002", "0,00"},
        // 0,0007 / 2 = 0,00035 -> 0,0004; 2,345 shown as 2,35 (half away from zero).
        {"unit cost half up to even", {}, "0,0007", "0", "0", "2", "0", "0,0007", "0,0004", "0,00"},
        {"shown half away", {}, "4,69", "0", "0", "2", "0", "4,69", "2,345", "2,35"},
        // No items: the three costs over the quantity.
        {"costs alone", {}, "1", "2", "3", "4", "0", "6", "1,5", "1,50"},
    };
    // The two roundings are checked apart: unitario holds four decimals, DuasCasas then makes the
    // text. The value 2,345 tells the rules apart, since half to even would show 2,34 and half
    // away from zero shows 2,35.
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.descricao);
        const composicao::Custo r = composicao::CalculaCusto(c.itens, Fx(c.elet), Fx(c.mao), Fx(c.outros), Fx(c.quant));
        EXPECT_EQ(r.somaItens, Fx(c.soma));
        EXPECT_EQ(r.total, Fx(c.total));
        EXPECT_EQ(r.unitario, Fx(c.unitario));
        EXPECT_EQ(composicao::DuasCasas(r.unitario), QString::fromLatin1(c.mostrado));
    }
}

namespace {

// Each test starts with one product, P1, and two raw materials priced 3,50 and 10,00, both in the
// same colour and type. The helpers drive the form through its fields and the focus, as a user
// would, and the queries read back what was stored.
class Compos : public vx::teste::Composicao {
protected:
    void SetUp() override
    {
        Composicao::SetUp();
        corPA(QStringLiteral("001"), QStringLiteral("PRETO"));
        // The codes come from the registers, so they are kept for the stock rows below and for the
        // expected texts, which insert them instead of assuming a number.
        tipo = tipoPA(QStringLiteral("SAPATO"));
        marrom = corMP(QStringLiteral("MARROM"));
        liso = tipoMP(QStringLiteral("LISO"));
        estoquePA(QStringLiteral("P1"), QStringLiteral("SAPATO SOCIAL"), QStringLiteral("001"), tipo);
        estoqueMP(QStringLiteral("MP1"), QStringLiteral("COURO"), marrom, liso, QStringLiteral("Não"), 3.5, {100});
        estoqueMP(QStringLiteral("MP2"), QStringLiteral("SOLA"), marrom, liso, QStringLiteral("Não"), 10, {100});
    }

    // Product, colour, type and quantity typed, the focus entering the composition panel.
    void produto(TFPACompos &f, const QString &cod, const QString &cor, const QString &tp, const QString &qt)
    {
        // Each vai leaves the field just typed, so its exit rule runs before the next field is
        // filled. Typing all the fields first would skip the lookups that fill the names and
        // rewrite the codes.
        digita(campo(&f, "EdCodProdPA"), cod);
        vai(campo(&f, "EdCodCorPA"));
        digita(campo(&f, "EdCodCorPA"), cor);
        vai(campo(&f, "EdCodTipoPA"));
        digita(campo(&f, "EdCodTipoPA"), tp);
        vai(campo(&f, "IEdQtPA"));
        // A null qt keeps the quantity the stored composition brought.
        if (!qt.isNull())
            digita(campo(&f, "IEdQtPA"), qt);
        // Moving to the first cost leaves the quantity and enters the panel, where the product and
        // quantity are checked and a stored composition is brought in.
        vai(campo(&f, "REdVrElet"));
    }
    // Starts in the field where produto left the focus. The last cost is typed but not left: its
    // exit runs when the next step moves the focus.
    void custos(TFPACompos &f, const QString &elet, const QString &mao, const QString &outros)
    {
        digita(campo(&f, "REdVrElet"), elet);
        vai(campo(&f, "REdVrMaoObra"));
        digita(campo(&f, "REdVrMaoObra"), mao);
        vai(campo(&f, "REdVrOutros"));
        digita(campo(&f, "REdVrOutros"), outros);
    }
    // A raw material added with "Acrescentar".
    void acrescenta(TFPACompos &f, const QString &cod, const QString &cor, const QString &tp, const QString &qt)
    {
        digita(campo(&f, "EdCodProdMP"), cod);
        vai(campo(&f, "EdCodCorMP"));
        digita(campo(&f, "EdCodCorMP"), cor);
        vai(campo(&f, "EdCodTipoMP"));
        digita(campo(&f, "EdCodTipoMP"), tp);
        vai(campo(&f, "IEdQtMP"));
        digita(campo(&f, "IEdQtMP"), qt);
        // The focus moves to the button first because click() does not take it, and the quantity
        // would otherwise never be left. A click on a disabled button does nothing, hence the
        // check. A failed ASSERT returns only from this helper, not from the test that called it.
        auto *b = campo<QPushButton>(&f, "BtnAcresc");
        vai(b);
        ASSERT_TRUE(b->isEnabled());
        b->click();
    }

    // Leaves out items marked deleted and those under a deleted header. The order by product code
    // makes the result comparable as a list, whatever order the items were added in.
    QStringList itensGravados()
    {
        return linhas(QStringLiteral("select i.CODPROD, i.CODCOR, i.CODTIPO, i.QUANT, i.VRUNIT from PACOMPOSITEM i "
                                     "join PACOMPOS c on c.CODIGO = i.CODPACOMPOS "
                                     "where i.FLAG <> 3 and c.FLAG <> 3 order by i.CODPROD"));
    }
    // The product code alone finds the row, which is enough while each product tested here has one
    // stock row not marked deleted.
    QString custoEstoque(const QString &cod = QStringLiteral("P1"))
    {
        return texto(valor(QStringLiteral("select VRCUSTO from PAESTOQUE where CODPROD = ? and FLAG <> 3"), {cod}));
    }

    // The product's type code is handled as text and the raw material's codes as numbers, so the
    // latter need QString::number before they are typed.
    QString tipo;
    int marrom = 0, liso = 0;
};


// Three units cost (2 x 3,50 + 0,5 x 10,00 + 1 + 4) / 3 = 17 / 3 = 5,6667, shown and stored as
// 5,67. Gravar is not pressed in this test, yet the header, the items and the stock row are all
// expected to be written.
TEST_F(Compos, ExemploGravaOCustoUnitarioNoCabecalhoENoEstoque)
{
    TFPACompos f;
    abre(f, [&] {
        // Lower case and a colour without its zeros are typed on purpose, to see both rewritten as
        // stored.
        produto(f, QStringLiteral("p1"), QStringLiteral("1"), tipo, QStringLiteral("3"));
        // The product found: code upper case, colour with three digits, names.
        EXPECT_EQ(campo(&f, "EdCodProdPA")->text(), QStringLiteral("P1"));
        EXPECT_EQ(campo(&f, "EdProdPA")->text(), QStringLiteral("SAPATO SOCIAL"));
        EXPECT_EQ(campo(&f, "EdCodCorPA")->text(), QStringLiteral("001"));
        EXPECT_EQ(campo(&f, "EdTipoCorPA")->text(), QStringLiteral("PRETO"));
        EXPECT_EQ(campo(&f, "EdTipoDescrPA")->text(), QStringLiteral("SAPATO"));
        custos(f, QStringLiteral("1"), QStringLiteral("4"), QStringLiteral("0"));
        // Typed as 1: leaving the field puts it in money format.
        EXPECT_EQ(campo(&f, "REdVrElet")->text(), QStringLiteral("1,00"));
        EXPECT_TRUE(campo<QPushButton>(&f, "BtnGravar")->isEnabled());

        acrescenta(f, QStringLiteral("MP1"), QString::number(marrom), QString::number(liso), QStringLiteral("2"));
        EXPECT_EQ(campo(&f, "EdCodProdMP")->text(), QString());  // ready for the next item
        EXPECT_EQ(foco(), campo(&f, "EdCodProdMP"));
        acrescenta(f, QStringLiteral("MP2"), QString::number(marrom), QString::number(liso), QStringLiteral("0,5"));

        EXPECT_EQ(campo(&f, "REdVrUnit")->text(), QStringLiteral("5,67"));
        EXPECT_EQ(campo(&f, "REdVrTotal")->text(), QStringLiteral("17,00"));
        // Quantity, unit value and item value come first, then the raw material with its names.
        // The colour is expected as the literal 01, so this holds while marrom gets code 1, the
        // first in its register; the type is inserted from liso.
        EXPECT_EQ(linhasGrade(campo<QTableView>(&f, "DBGrid1")),
                  (QStringList{QStringLiteral("2|3,50|7,00|MP1|COURO|01|MARROM|%1|LISO").arg(liso),
                               QStringLiteral("0,5|10,00|5,00|MP2|SOLA|01|MARROM|%1|LISO").arg(liso)}));
        EXPECT_TRUE(campo<QPushButton>(&f, "BtnEliminar")->isEnabled());
    });
    // No message may appear on the way; if one does, its text is printed with the failure.
    EXPECT_TRUE(msgs.vazio()) << msgs.textos().join(QLatin1Char('\n')).toStdString();
    // Stored with two decimals in the header and the product's stock row.
    EXPECT_EQ(linhas(QStringLiteral("select CODPROD, PROD, CODCOR, CODTIPO, QUANT, VRELET, VRMAOOBRA, VROUTROS, VRUNIT "
                                    "from PACOMPOS where FLAG <> 3")),
              QStringList{QStringLiteral("P1|SAPATO SOCIAL|001|%1|3|1|4|0|5.67").arg(tipo)});
    // The same rounded cost must be in both places, the composition's header and the product's
    // stock row.
    EXPECT_EQ(custoEstoque(), QStringLiteral("5.67"));
    // A raw-material colour typed 1 is stored "01".
    EXPECT_EQ(itensGravados(), (QStringList{QStringLiteral("MP1|01|%1|2|3.5").arg(liso),
                                            QStringLiteral("MP2|01|%1|0.5|10").arg(liso)}));
}

// The items added, Enter from the empty raw material goes on to "Gravar", past the item's
// fields (whose lists an empty code would open) and its buttons, and Enter there saves the
// composition; Tab does the same.  A click into the item's colour still looks the empty code
// up (its list).
TEST_F(Compos, EnterDaMateriaPrimaVaziaChegaAoGravar)
{
    // Both keys run the same path. The tables are emptied first, items before headers, so the
    // second round does not find the composition saved by the first and start from its values.
    for (const Qt::Key tecla : {Qt::Key_Return, Qt::Key_Tab}) {
        SCOPED_TRACE(tecla == Qt::Key_Return ? "Enter" : "Tab");
        executa(QStringLiteral("delete from PACOMPOSITEM"));
        executa(QStringLiteral("delete from PACOMPOS"));
        TFPACompos f;
        QStringList paradas;
        abre(f, [&] {
            produto(f, QStringLiteral("p1"), QStringLiteral("1"), tipo, QStringLiteral("3"));
            custos(f, QStringLiteral("1"), QStringLiteral("4"), QStringLiteral("0"));
            acrescenta(f, QStringLiteral("MP1"), QString::number(marrom), QString::number(liso), QStringLiteral("2"));
            // The starting point of the test: adding an item leaves the focus on the empty
            // raw-material code.
            ASSERT_EQ(foco(), campo(&f, "EdCodProdMP"));
            QTest::keyClick(foco(), tecla);
            paradas << (foco() ? foco()->objectName() : QString());
            // The second key is Enter in both rounds, since it is the button that is being pressed
            // now. The form then starts again at the product code.
            QTest::keyClick(foco(), Qt::Key_Return);
            paradas << (foco() ? foco()->objectName() : QString());
        });
        // Checked outside the callback: a failed ASSERT in there leaves only the callback, and the
        // short list of stops then fails here.
        EXPECT_EQ(paradas, (QStringList{QStringLiteral("BtnGravar"), QStringLiteral("EdCodProdPA")}));
        EXPECT_TRUE(msgs.vazio()) << msgs.textos().join(QLatin1Char('\n')).toStdString();
        msgs.limpa();
        // (2 x 3,50 + 1 + 4) / 3 = 4,00.
        EXPECT_EQ(linhas(QStringLiteral("select QUANT, VRELET, VRMAOOBRA, VRUNIT from PACOMPOS where FLAG <> 3")),
                  QStringList{QStringLiteral("3|1|4|4")});
    }
}

// The unit cost stored equals the one worked out by hand for compositions whose item
// values and division need rounding.
TEST_F(Compos, CustoGravadoIgualAoCalculadoAMao)
{
    // A price with four decimals, so that quantity times price needs rounding before the division.
    estoqueMP(QStringLiteral("MP3"), QStringLiteral("LINHA"), marrom, liso, QStringLiteral("Não"), 3.3333, {100});
    struct Caso {
        const char *qtPA;
        const char *qtMP3;
        const char *custoEsperado;  // by hand
    } casos[] = {
        // 1,2345 x 3,3333 = 4,11495885 -> 4,1150; / 7 = 0,58785.. -> "0,59".
        {"7", "1,2345", "0.59"},
        // 0,15 x 3,3333 = 0,499995 -> 0,5000; / 0,4 = 1,25 -> "1,25".
        {"0,4", "0,15", "1.25"},
    };
    int n = 0;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.qtPA);
        // Each case gets its own product, PX1 and PX2, so no case finds the composition stored by
        // the one before.
        const QString cod = QStringLiteral("PX%1").arg(++n);
        estoquePA(cod, QStringLiteral("PRODUTO"), QStringLiteral("001"), tipo);
        TFPACompos f;
        abre(f, [&] {
            produto(f, cod, QStringLiteral("001"), tipo, QString::fromLatin1(c.qtPA));
            // Goes past the three costs without typing them. They stay at zero, and the unit cost
            // is the item's value over the quantity alone.
            vai(campo(&f, "EdCodProdMP"));
            acrescenta(f, QStringLiteral("MP3"), QString::number(marrom), QString::number(liso),
                       QString::fromLatin1(c.qtMP3));
        });
        // Read from the database with a decimal point, so the rounding to two decimals is seen as
        // stored and not as the form shows it.
        EXPECT_EQ(texto(valor(QStringLiteral("select VRUNIT from PACOMPOS where CODPROD = ? and FLAG <> 3"), {cod})),
                  QString::fromLatin1(c.custoEsperado));
        EXPECT_EQ(custoEstoque(cod), QString::fromLatin1(c.custoEsperado));
    }
    EXPECT_TRUE(msgs.vazio()) << msgs.textos().join(QLatin1Char('\n')).toStdString();
}

TEST_F(Compos, MateriaPrimaRepetidaSubstituiOItemEEliminarRecalcula)
{
    // The stored header agrees with its items: (1 x 2 + 1 x 8 + 1 + 1) / 2 = 6. Any other cost
    // seen later comes from the changes made in the form.
    const int c = composicao(QStringLiteral("P1"), QStringLiteral("SAPATO SOCIAL"), QStringLiteral("001"), tipo, 2, 1,
                             1, 0, 6);
    // An item saved earlier with the colour as the stock row gives it ("5", not "05").
    item(c, QStringLiteral("MP1"), QStringLiteral("COURO"), QString::number(marrom), QString::number(liso), 1, 2);
    item(c, QStringLiteral("MP2"), QStringLiteral("SOLA"), QString::number(marrom), QString::number(liso), 1, 8);
    // The price rises from 2 to 4 after the item was saved. If the replaced item kept the old
    // price, the unit cost would be (3 x 2 + 8 + 2) / 2 = 8 instead of 11.
    executa(QStringLiteral("update MPESTOQUE set VRCOMPRA = 4 where CODPROD = 'MP1'"));

    TFPACompos f;
    abre(f, [&] {
        produto(f, QStringLiteral("P1"), QStringLiteral("001"), tipo, QString());
        // The stored composition comes back: quantity, costs, its items.
        EXPECT_EQ(campo(&f, "IEdQtPA")->text(), QStringLiteral("2"));
        EXPECT_EQ(campo(&f, "REdVrElet")->text(), QStringLiteral("1,00"));
        EXPECT_EQ(campo<QTableView>(&f, "DBGrid1")->model()->rowCount(), 2);
        // Added again (colour typed with its zero): the item is replaced, with today's value.
        acrescenta(f, QStringLiteral("MP1"), ZeroEsquerda(QString::number(marrom), 2), QString::number(liso),
                   QStringLiteral("3"));
        // Still two rows: the colour typed with a zero in front must match the item saved without
        // it. A third row would leave the old MP1 in the sum, giving (2 + 12 + 8 + 2) / 2 = 12.
        EXPECT_EQ(campo<QTableView>(&f, "DBGrid1")->model()->rowCount(), 2);
        // (3 x 4 + 1 x 8 + 1 + 1) / 2 = 11.
        EXPECT_EQ(campo(&f, "REdVrUnit")->text(), QStringLiteral("11,00"));

        // Removing both items leaves the header: (1 + 1) / 2 = 1.
        for (int i = 0; i < 2; ++i) {
            // The answer is queued before the click because the question opens, and is answered,
            // inside it. Each round removes whichever item is then selected, so two rounds empty
            // the list.
            msgs.responde(BotaoMsg::Sim);
            campo<QPushButton>(&f, "BtnEliminar")->click();
        }
        EXPECT_EQ(campo(&f, "REdVrUnit")->text(), QStringLiteral("1,00"));
        // With no items left there is nothing to remove and nothing to list.
        EXPECT_FALSE(campo<QPushButton>(&f, "BtnEliminar")->isEnabled());
        EXPECT_FALSE(campo<QPushButton>(&f, "BtnListar")->isEnabled());
    });
    // An ASSERT, since the lines below index the messages.
    ASSERT_EQ(msgs.mensagens().size(), 2);
    EXPECT_EQ(msgs.mensagens()[0].tipo, TipoMsg::Confirmacao);
    EXPECT_EQ(msgs.mensagens()[0].texto,
              QStringLiteral("Produto : MP1 - COURO\rCor : %1 - MARROM\rTipo : %2 - LISO\r\rConfirma Exclusão ?")
                  .arg(ZeroEsquerda(QString::number(marrom), 2))
                  .arg(liso));
    EXPECT_EQ(coluna(QStringLiteral("select count(*) from PACOMPOSITEM where FLAG <> 3")), QStringList{"0"});
    // Removing marks the row and does not delete it. Exactly two are marked, so the earlier
    // replacement of MP1 did not leave a third one behind.
    EXPECT_EQ(coluna(QStringLiteral("select count(*) from PACOMPOSITEM where FLAG = 3")), QStringList{"2"});
    EXPECT_EQ(coluna(QStringLiteral("select VRUNIT from PACOMPOS where FLAG <> 3")), QStringList{"1"});
    // The product's stock row follows the last removal too, down to the costs alone.
    EXPECT_EQ(custoEstoque(), QStringLiteral("1"));
}

TEST_F(Compos, EliminarSemConfirmacaoMantemOItem)
{
    const int c = composicao(QStringLiteral("P1"), QStringLiteral("SAPATO SOCIAL"), QStringLiteral("001"), tipo, 1);
    item(c, QStringLiteral("MP1"), QStringLiteral("COURO"), QString::number(marrom), QString::number(liso), 1, 2);
    TFPACompos f;
    abre(f, [&] {
        produto(f, QStringLiteral("P1"), QStringLiteral("001"), tipo, QStringLiteral("1"));
        // The answer No must leave the item both in the grid and in the table; the row count in
        // the form alone would not show a row marked behind it.
        msgs.responde(BotaoMsg::Nao);
        campo<QPushButton>(&f, "BtnEliminar")->click();
        EXPECT_EQ(campo<QTableView>(&f, "DBGrid1")->model()->rowCount(), 1);
    });
    EXPECT_EQ(coluna(QStringLiteral("select count(*) from PACOMPOSITEM where FLAG <> 3")), QStringList{"1"});
}

// A composition may consist of costs only: (1 + 2 + 3) / 4 = 1,5 goes to the header and to the
// stock row.
TEST_F(Compos, GravarSemItensGravaOCustoEReiniciaOFormulario)
{
    TFPACompos f;
    abre(f, [&] {
        produto(f, QStringLiteral("P1"), QStringLiteral("001"), tipo, QStringLiteral("4"));
        custos(f, QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"));
        auto *gravar = campo<QPushButton>(&f, "BtnGravar");
        // Leaves the last cost field before the click, so its value counts in the calculation.
        vai(gravar);
        gravar->click();
        // Shown afresh.
        EXPECT_EQ(campo(&f, "EdCodProdPA")->text(), QString());
        EXPECT_EQ(campo(&f, "IEdQtPA")->text(), QStringLiteral("0"));
        EXPECT_EQ(campo(&f, "REdVrElet")->text(), QStringLiteral("0,00"));
        // Nothing is left to save or calculate, but a new composition can be started.
        EXPECT_FALSE(gravar->isEnabled());
        EXPECT_FALSE(campo<QPushButton>(&f, "BtnCalc")->isEnabled());
        EXPECT_TRUE(campo<QPushButton>(&f, "BtnNovo")->isEnabled());
        EXPECT_EQ(foco(), campo(&f, "EdCodProdPA"));
    });
    EXPECT_TRUE(msgs.vazio()) << msgs.textos().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(linhas(QStringLiteral("select QUANT, VRELET, VRMAOOBRA, VROUTROS, VRUNIT from PACOMPOS where FLAG <> 3")),
              QStringList{QStringLiteral("4|1|2|3|1.5")});
    EXPECT_EQ(custoEstoque(), QStringLiteral("1.5"));
}

TEST_F(Compos, RecusasComAsMensagens)
{
    // Each case is a path through the form, the exact messages it must cause and the field that
    // must hold the focus afterwards, so the user lands where the mistake can be mended.
    struct Caso {
        const char *descricao;
        std::function<void(TFPACompos &)> passo;
        QStringList mensagens;
        const char *foco;
    } casos[] = {
        {"no product on entering the quantity",
         [&](TFPACompos &f) {
             campo<QPushButton>(&f, "BtnNovo")->setFocus();
             vai(campo(&f, "IEdQtPA"));
         },
         {"Tem que ser informado produto"}, "EdCodProdPA"},
        {"no quantity on entering the panel",
         [&](TFPACompos &f) { produto(f, QStringLiteral("P1"), QStringLiteral("001"), tipo, QStringLiteral("0")); },
         {"Tem que ser informado quantidade"}, "IEdQtPA"},
        {"a product without stock row",
         [&](TFPACompos &f) {
             // The colour is registered, so the colour field accepts it. Only the stock lookup,
             // made on entering the quantity, can refuse: P1 has a row in colour 001 and none in
             // 002.
             corPA(QStringLiteral("002"), QStringLiteral("AZUL"));
             digita(campo(&f, "EdCodProdPA"), QStringLiteral("P1"));
             vai(campo(&f, "EdCodCorPA"));
             digita(campo(&f, "EdCodCorPA"), QStringLiteral("002"));
             vai(campo(&f, "EdCodTipoPA"));
             vai(campo(&f, "IEdQtPA"));
         },
         {"Não localizado produto no estoque."}, "EdCodProdPA"},
        {"a composite colour",
         [&](TFPACompos &f) {
             digita(campo(&f, "EdCodProdPA"), QStringLiteral("P1"));
             vai(campo(&f, "EdCodCorPA"));
             // The letter makes the code no whole number, and the refusal keeps the focus in the
             // colour field itself.
             digita(campo(&f, "EdCodCorPA"), QStringLiteral("E05"));
             vai(campo(&f, "EdCodTipoPA"));
         },
         {"O número informado não é um inteiro válido."}, "EdCodCorPA"},
        {"a raw material not in stock in that colour",
         [&](TFPACompos &f) {
             produto(f, QStringLiteral("P1"), QStringLiteral("001"), tipo, QStringLiteral("1"));
             // Registered as a raw-material colour but with no stock row for MP1, so the refusal
             // comes from the stock lookup and sends the focus back to the code.
             const int azul = corMP(QStringLiteral("AZUL"));
             digita(campo(&f, "EdCodProdMP"), QStringLiteral("MP1"));
             vai(campo(&f, "EdCodCorMP"));
             digita(campo(&f, "EdCodCorMP"), QString::number(azul));
             vai(campo(&f, "EdCodTipoMP"));
             vai(campo(&f, "IEdQtMP"));
         },
         {"Matéria prima não localizada"}, "EdCodProdMP"},
        {"a raw material without colour",
         [&](TFPACompos &f) {
             produto(f, QStringLiteral("P1"), QStringLiteral("001"), tipo, QStringLiteral("1"));
             campo<QPushButton>(&f, "BtnNovo")->setFocus();
             vai(campo(&f, "IEdQtMP"));
         },
         {"Tem que ser informado produto"}, "EdCodProdMP"},
    };
    // A new form and an empty message list for each case, so neither a typed value nor a message
    // carries over to the next.
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.descricao);
        msgs.limpa();
        TFPACompos f;
        abre(f, [&] {
            c.passo(f);
            // Compared while the form is still open, since the focus means nothing after it
            // closes.
            EXPECT_EQ(foco(), f.findChild<QWidget *>(QString::fromLatin1(c.foco)));
        });
        // The whole list is compared, so a second message after the refusal fails the case as
        // well.
        EXPECT_EQ(msgs.textos(), c.mensagens);
    }
    // Nothing was saved.
    EXPECT_EQ(coluna(QStringLiteral("select count(*) from PACOMPOS")), QStringList{"0"});
}

TEST_F(Compos, SemLinhaDeEstoqueOCustoFicaSoNoCabecalho)
{
    // Quantity 1, energy cost 5 and one item of 1 x 2, so the unit cost worked out is 5 + 2 = 7.
    const int c = composicao(QStringLiteral("P1"), QStringLiteral("SAPATO SOCIAL"), QStringLiteral("001"), tipo, 1, 5);
    item(c, QStringLiteral("MP1"), QStringLiteral("COURO"), QString::number(marrom), QString::number(liso), 1, 2);
    TFPACompos f;
    abre(f, [&] {
        produto(f, QStringLiteral("P1"), QStringLiteral("001"), tipo, QStringLiteral("1"));
        // The stock row goes away at another station.
        executa(QStringLiteral("update PAESTOQUE set FLAG = 3"));
        // The row was marked deleted after the form had found the product, so the calculation has
        // to look for it again when it writes the cost.
        auto *calc = campo<QPushButton>(&f, "BtnCalc");
        ASSERT_TRUE(calc->isEnabled());
        calc->click();
    });
    EXPECT_EQ(msgs.textos(), QStringList{QStringLiteral("Erro na localização do produto acabado no estoque.\r\r"
                                                        "Valor de custo não pode ser atualizado automaticamente.")});
    // The failed stock update does not hold back the header, which keeps the new cost of 7.
    EXPECT_EQ(coluna(QStringLiteral("select VRUNIT from PACOMPOS")), QStringList{"7"});
}

TEST_F(Compos, RelatorioNoModeloDePagina)
{
    // The stored unit cost of 5,67 does not follow from the items below: 7,00 + 617,25 + 5 over 3
    // would be about 209,75. The page must therefore print the value in the header and not work it
    // out again.
    const int c = composicao(QStringLiteral("P1"), QStringLiteral("SAPATO SOCIAL"), QStringLiteral("001"), tipo, 3, 1,
                             4, 0, 5.67);
    item(c, QStringLiteral("MP1"), QStringLiteral("COURO"), QStringLiteral("01"), QString::number(liso), 2, 3.5);
    item(c, QStringLiteral("MP2"), QStringLiteral("SOLA"), QStringLiteral("01"), QString::number(liso), 0.5, 1234.5);
    // The report reads the datasets of the module, so the header and then the items of composition
    // c are opened before it is prepared.
    composicao::AbreCabecalho(FModulePA2->IBDSPACompos, {QStringLiteral("P1"), QStringLiteral("001"), tipo});
    composicao::AbreItensComposicao(FModulePA2->IBDSPAComposItem, c);

    TFRPACompos r;
    ASSERT_TRUE(r.prepara());
    const rel::Documento &doc = r.documento();
    // The page is indexed next, so the count has to hold first.
    ASSERT_EQ(doc.quantidadePaginas(), 1);
    const rel::Pagina &p = doc.paginas[0];
    auto um = [&](const char *origem) {
        const QList<rel::ItemPagina> l = p.itensDe(QString::fromLatin1(origem));
        return l.isEmpty() ? QStringLiteral("<none>") : l[0].texto;
    };
    // Gives the texts of every band that prints the field, in page order, so the comparison covers
    // the order of the items too.
    auto todos = [&](const char *origem) {
        QStringList t;
        for (const rel::ItemPagina &i : p.itensDe(QString::fromLatin1(origem)))
            t << i.texto;
        return t;
    };
    EXPECT_EQ(doc.titulo, QStringLiteral("Composição do Produto Acabado"));
    EXPECT_EQ(um("QRLblCodProd"), QStringLiteral("Cód. Produto"));
    EXPECT_EQ(um("QRDBTxtCodProd"), QStringLiteral("P1"));
    EXPECT_EQ(um("QRDBTxtProd"), QStringLiteral("SAPATO SOCIAL"));
    EXPECT_EQ(um("QRDBTxtQuant"), QStringLiteral("3"));
    EXPECT_EQ(um("QRDBTxtVrUnit"), QStringLiteral("5,67"));
    // The total on paper is the quantity times the cost already rounded, so it can differ by a
    // cent from the form: there the same 17 / 3 shows 17,00.
    EXPECT_EQ(um("QRDBTxtVrTotal"), QStringLiteral("17,01"));  // 3 x 5,67
    EXPECT_EQ(um("QRDBTxtVrElet"), QStringLiteral("1,00"));
    EXPECT_EQ(um("QRDBTxtVrMaoObra"), QStringLiteral("4,00"));
    EXPECT_EQ(um("QRLblVrElet"), QStringLiteral("Energia Elétrica"));
    // One band per item, in the order of the list (by raw-material name).
    EXPECT_EQ(todos("QRDBTxtItemCodProd"), (QStringList{"MP1", "MP2"}));
    EXPECT_EQ(todos("QRDBTxtItemQuant"), (QStringList{"2", "0,5"}));
    // The second price has four digits before the comma to show the thousands separator; its item
    // value is 0,5 x 1.234,50 = 617,25.
    EXPECT_EQ(todos("QRDBTxtItemVrUnit"), (QStringList{"3,50", "1.234,50"}));
    EXPECT_EQ(todos("QRDBTxtItemVrTotal"), (QStringList{"7,00", "617,25"}));
    EXPECT_EQ(todos("QRLblItemVrTotal"), QStringList{"Valor Total"});
    // The grey separators after the header and after the items.
    QStringList bandas;
    // Separators carry no text to look for, so they are found by the names of the bands printed.
    for (const rel::BandaImpressa &b : p.bandas)
        bandas << b.nome;
    EXPECT_TRUE(bandas.contains(QStringLiteral("QRBndSeparaCompos")));
    EXPECT_TRUE(bandas.contains(QStringLiteral("QRBndSeparaItens")));
}

// Runs the listing twice with the same stored composition, once going on with it and once not.
TEST_F(Compos, ListarMostraORelatorioEPerguntaSeContinua)
{
    const int c = composicao(QStringLiteral("P1"), QStringLiteral("SAPATO SOCIAL"), QStringLiteral("001"), tipo, 1);
    item(c, QStringLiteral("MP1"), QStringLiteral("COURO"), QString::number(marrom), QString::number(liso), 1, 2);
    for (bool continua : {true, false}) {
        SCOPED_TRACE(continua);
        msgs.limpa();
        TFPACompos f;
        QStringList mostrados;
        // Takes the place of showing the report: it notes which report was asked for and whether
        // as a preview, and nothing is opened or printed.
        f.mostraRelatorio = [&](rel::TFRPadraoRel &r, bool previa) {
            mostrados << r.objectName() + (previa ? QStringLiteral(" previa") : QStringLiteral(" impressa"));
        };
        abre(f, [&] {
            produto(f, QStringLiteral("P1"), QStringLiteral("001"), tipo, QStringLiteral("1"));
            // Both questions come up within the one click, so both answers are queued beforehand,
            // in the order asked: preview first, then whether to go on.
            msgs.responde({BotaoMsg::Sim, continua ? BotaoMsg::Sim : BotaoMsg::Nao});
            auto *listar = campo<QPushButton>(&f, "BtnListar");
            ASSERT_TRUE(listar->isEnabled());
            listar->click();
            // Going on keeps the product and waits for the next raw material; otherwise the form
            // is blank again and waits for a product.
            EXPECT_EQ(foco(), continua ? campo(&f, "EdCodProdMP") : campo(&f, "EdCodProdPA"));
            EXPECT_EQ(campo(&f, "EdCodProdPA")->text(), continua ? QStringLiteral("P1") : QString());
        });
        // Exactly one entry, so the report is shown once per click and as a preview, following the
        // first answer.
        EXPECT_EQ(mostrados, QStringList{QStringLiteral("FRPACompos previa")});
        EXPECT_EQ(msgs.textos(), (QStringList{QStringLiteral("Deseja fazer Preview antes da listagem?"),
                                              QStringLiteral("Deseja continuar na mesma composição?")}));
    }
}

// The composition's listing, pressed as the user does, on registers as long as their
// columns (a 60-character company, product codes as long as the form takes, 40-character
// products and raw materials, 15-character colours and types, costs adding up to
// 9.999.999,99): nothing is cut, runs over another text or leaves the page.
TEST_F(Compos, ListagemComValoresLongosCabeNaPagina)
{
    namespace longo = vx::teste::longo;
    // The company name is printed on the page as well, so its row gets a name of full length
    // before the report is made.
    executa(QStringLiteral("update EMPRESA set RAZAOSOC = ?"), {longo::EmpresaLonga()});
    const QString codigo = QStringLiteral("SND-12345-PRT");
    corPA(QStringLiteral("999"), longo::TextoLongo(15));
    const QString t = tipoPA(longo::TextoLongo(15, 1));
    const int cor = corMP(longo::TextoLongo(15, 2)), tp = tipoMP(longo::TextoLongo(15, 3));
    estoquePA(codigo, longo::TextoLongo(40, 4), QStringLiteral("999"), t);
    // Written with quantity 1, so the unit cost equals the total and both print at their full
    // width.
    const int c = composicao(codigo, longo::TextoLongo(40, 4), QStringLiteral("999"), t, 1, 33.33, 33.33, 33.33, 9999999.99);
    QStringList inteiros{codigo};
    for (int k = 0; k < 2; ++k) {
        const QString mp = QStringLiteral("MP-123456%1-CO").arg(k);
        estoqueMP(mp, longo::TextoLongo(40, 5 + k), cor, tp, QStringLiteral("Não"), 999.99, {100});
        // The items make 9999 x 999,99 = 9.998.900,01 and 1 x 999,99; with three costs of 33,33
        // the total is exactly 9.999.999,99, the value stored in the header above.
        item(c, mp, longo::TextoLongo(40, 5 + k), QString::number(cor), QString::number(tp), k ? 1 : 9999, 999.99);
        inteiros << mp;
    }
    TFPACompos f;
    QList<rel::Documento> docs;
    QStringList problemas;
    // The report is within reach only during this call, so the document is copied out and the page
    // checks are made here. A failed ASSERT leaves just the callback, and the count of documents
    // below then stops the test.
    f.mostraRelatorio = [&](rel::TFRPadraoRel &r, bool) {
        ASSERT_TRUE(r.prepara());
        docs << r.documento();
        // Two checks joined into one list: the layout of the page, and the product codes in
        // inteiros, which must not come out cut.
        problemas << vx::teste::ConferePagina(r).problemas(r.documento()) + longo::Cortados(r.documento(), inteiros);
    };
    abre(f, [&] {
        // A null quantity keeps the stored 1, so the totals stay those prepared above.
        produto(f, codigo, QStringLiteral("999"), t, QString());
        msgs.responde({BotaoMsg::Sim, BotaoMsg::Nao});
        campo<QPushButton>(&f, "BtnListar")->click();
    });
    // One document proves that the callback ran; without it an empty list of problems would pass
    // for a good page.
    ASSERT_EQ(docs.size(), 1);
    EXPECT_TRUE(problemas.isEmpty()) << problemas.join(QLatin1Char('\n')).toStdString();
}

TEST_F(Compos, ListaDeComposicoesBuscaPeloNome)
{
    // The rows go in out of order, colour 002 before 001, so the sorted result cannot come from
    // the order of insertion. TENIS must be left out by the search, and P9 by its FLAG of 3
    // although its name matches.
    composicao(QStringLiteral("P2"), QStringLiteral("TENIS"), QStringLiteral("001"), tipo, 1);
    composicao(QStringLiteral("P1"), QStringLiteral("SAPATO SOCIAL"), QStringLiteral("002"), tipo, 1);
    composicao(QStringLiteral("P1"), QStringLiteral("SAPATO SOCIAL"), QStringLiteral("001"), tipo, 1);
    executa(QStringLiteral("insert into PACOMPOS (CODPROD, PROD, CODCOR, CODTIPO, FLAG) values ('P9', 'SAPATO VELHO', "
                           "'001', '1', 3)"));
    DialogosTeste d;
    // Set up before the list opens, because ExecutaModal below does not return until the dialog
    // closes. The steps run on the open dialog, and the last click ends it.
    d.espera<TFPAComposLoc>([&](TFPAComposLoc &l) {
        // Nothing has been searched yet, so there is no row to choose.
        EXPECT_FALSE(l.BtnExportar->isEnabled());
        // This list has no button for including a row: it only looks up.
        EXPECT_EQ(l.BtnIncluir, nullptr);
        l.EdLoc->setText(QStringLiteral("SAPATO"));
        l.BtnBusca->click();
        EXPECT_EQ(linhasGrade(l.DBGrid1),
                  (QStringList{QStringLiteral("P1|SAPATO SOCIAL|001|%1").arg(tipo),
                               QStringLiteral("P1|SAPATO SOCIAL|002|%1").arg(tipo)}));
        EXPECT_EQ(l.DBGrid1->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Código"));
        // Chooses the row that is current after the search, the first of the two.
        l.BtnExportar->click();
    });
    EXPECT_EQ(ExecutaModal(*FPAComposLoc), FormLoc::Escolhido);
    // The choice reaches the caller through the module's dataset, left on the chosen row. P1
    // stands there in two colours, so it is the colour that tells which row was taken.
    EXPECT_EQ(FModulePA2->IBDSPACompos->campo(QStringLiteral("CODCOR")).asString(), QStringLiteral("001"));
}

} // namespace
