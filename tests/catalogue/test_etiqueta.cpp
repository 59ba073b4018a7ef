// Product labels: the product fields, the layout's items with the label's values (the size
// asked, amounts with separators), the cells on the sheets and the page changes, the fonts
// of the two models, and the refusals.

#include "catalogue/etiqueta.h"
#include "core/modulos/modulos.h"
#include "reporting/saida_impressao.h"
#include "test_compos_comum.h"

#include <QInputDialog>
#include <QPrintDialog>
#include <QPushButton>
#include <QSpinBox>

using namespace vx;
using vx::teste::DialogosTeste;

namespace {

// Writes down what is drawn; every character is 7 units wide.
struct TelaGravada : TelaEtiquetaProduto {
    // The list belongs to the fixture, not to the canvas. The form receives the canvas as a
    // unique_ptr and may destroy it, and the record must still be readable afterwards.
    QStringList *ops;
    // The last font written down, compared so that setting the same font again adds no line.
    QString fonte;
    explicit TelaGravada(QStringList *o) : ops(o) {}
    void inicia(const QString &t) override { *ops << QStringLiteral("inicia ") + t; }
    // Written down when it changes.
    void defineFonte(const QString &f, int p) override
    {
        const QString op = QStringLiteral("fonte %1 %2").arg(f).arg(p);
        if (op != fonte)
            *ops << op;
        fonte = op;
    }
    void termina() override { *ops << QStringLiteral("termina"); }
    // A fixed width makes right-aligned positions predictable: "1.234,50" has 8 characters and so
    // takes 56 units.
    int larguraTexto(const QString &t) override { return 7 * int(t.size()); }
    void desenhaTexto(int x, int y, const QString &t) override { *ops << QStringLiteral("%1,%2 %3").arg(x).arg(y).arg(t); }
    void novaPagina() override { *ops << QStringLiteral("pagina"); }
};

class Etiqueta : public vx::teste::Composicao {
protected:
    void SetUp() override
    {
        Composicao::SetUp();
        corPA(QStringLiteral("001"), QStringLiteral("PRETO"));
        corPA(QStringLiteral("002"), QStringLiteral("AZUL"));
        tipo = tipoPA(QStringLiteral("SAPATO"));
        // P1 has a single stock row, which lets the form fill colour and type from the product
        // code alone. A second row would leave them for the user to choose.
        insere(QStringLiteral("PAESTOQUE"), {"CODPROD", "PROD", "CODCOR", "CODTIPO", "VRVENDA", "GRADE", "FLAG"},
               {"P1", "SAPATO SOCIAL", "001", tipo, 1234.5, "Não", 1});
        // The same company and printer names are written in the LISTAGEM rows by itemLayout; the
        // two places must agree for the layout to be found.
        Controle::GravaNoControle(QStringLiteral("Empresa"), QStringLiteral("EMP1"));
        Controle::GravaNoControle(QStringLiteral("Impressora"), QStringLiteral("HP"));
        // A sheet has 3 columns and 2 rows, with cells 100 units apart across and 50 down. The
        // cell in column 3, row 2 is therefore shifted by 200 and 50.
        Controle::GravaNoControle(QStringLiteral("PAEtiqQtCol"), 3);
        Controle::GravaNoControle(QStringLiteral("PAEtiqQtLin"), 2);
        Controle::GravaNoControle(QStringLiteral("PAEtiqX2Col"), 100);
        Controle::GravaNoControle(QStringLiteral("PAEtiqY2Lin"), 50);
    }
    // The model number also names the layout: model 1 reads the items stored under PAEtiq1.
    void modelo(const QString &m) { Controle::GravaNoControle(QStringLiteral("PAEtiqMod"), m); }
    void itemLayout(const QString &impressao, const QString &tabela, const QString &campo, const QString &tp, int x,
                    int y, int l)
    {
        // One row is one item of the label: where its value comes from, which field, its format
        // and its position inside a cell.
        insere(QStringLiteral("LISTAGEM"), {"EMPRESA", "IMPRESSORA", "IMPRESSAO", "TABELA", "CAMPO", "TIPO", "X", "Y", "L"},
               {"EMP1", "HP", impressao, tabela, campo, tp, x, y, l});
    }

    // The product, colour and type named; "Listar" pressed with the print dialog accepted.
    void lista(TFRelPAEtiq &f, int qt, int linha, int coluna, const std::function<void(DialogosTeste &)> &mais = {})
    {
        // Only the product is typed. Colour and type are filled by the rule that runs on leaving
        // it, so this helper needs P1 to have one variant.
        digita(campo(&f, "EdCodProd"), QStringLiteral("P1"));
        vai(campo(&f, "EdCodCor"));
        vai(campo(&f, "EdCodTipo"));
        vai(campo<QSpinBox>(&f, "SEdQt"));
        campo<QSpinBox>(&f, "SEdQt")->setValue(qt);
        campo<QSpinBox>(&f, "SEdLin")->setValue(linha);
        campo<QSpinBox>(&f, "SEdCol")->setValue(coluna);
        DialogosTeste d;
        d.espera<QPrintDialog>([](QPrintDialog &p) {
            EXPECT_EQ(p.objectName(), QStringLiteral("PrtDlg"));
            p.accept();
        });
        // Steps for further dialogs are added after the print dialog's, in the order in which the
        // dialogs appear. With no function given, an empty std::function tests as false.
        if (mais)
            mais(d);
        // The whole listing runs inside this click, so the dialog steps held by d must be
        // registered before it and d must live until it returns.
        campo<QPushButton>(&f, "BtnListar")->click();
    }

    QString tipo;
    QStringList ops;
};


// With one variant the product code fills colour and type; with a second one the same step must
// clear them and not keep the earlier values.
TEST_F(Etiqueta, UmaVarianteEnchCorETipoVariasLimpam)
{
    TFRelPAEtiq f;
    abre(f, [&] {
        EXPECT_EQ(campo<QSpinBox>(&f, "SEdQt")->value(), 1);
        EXPECT_EQ(campo<QSpinBox>(&f, "SEdLin")->value(), 1);
        EXPECT_EQ(campo<QSpinBox>(&f, "SEdCol")->value(), 1);
        // Typed in lower case and still found as P1.
        digita(campo(&f, "EdCodProd"), QStringLiteral("p1"));
        vai(campo(&f, "EdCodCor"));
        EXPECT_EQ(campo(&f, "EdProd")->text(), QStringLiteral("SAPATO SOCIAL"));
        EXPECT_EQ(campo(&f, "EdCodCor")->text(), QStringLiteral("001"));
        EXPECT_EQ(campo(&f, "EdTipoCor")->text(), QStringLiteral("PRETO"));
        EXPECT_EQ(campo(&f, "EdCodTipo")->text(), tipo);
        EXPECT_EQ(campo(&f, "EdTipCalc")->text(), QStringLiteral("SAPATO"));

        // A second colour of the product: the user chooses.
        estoquePA(QStringLiteral("P1"), QStringLiteral("SAPATO SOCIAL"), QStringLiteral("002"), tipo);
        digita(campo(&f, "EdCodProd"), QStringLiteral("P1"));
        campo<QPushButton>(&f, "BtnAbandonar")->setFocus();   // no rule towards it
        // The focus returns to the code so that leaving it for the colour runs its rule once more,
        // now with two stock rows.
        campo(&f, "EdCodProd")->setFocus();
        vai(campo(&f, "EdCodCor"));
        EXPECT_EQ(campo(&f, "EdCodCor")->text(), QString());
        // The type is emptied as well, although both stock rows have the same one.
        EXPECT_EQ(campo(&f, "EdCodTipo")->text(), QString());
        EXPECT_EQ(campo(&f, "EdTipoCor")->text(), QString());
    });
    EXPECT_TRUE(msgs.vazio());
}

// 10 labels on a sheet of 3 x 2 from row 2, column 3: the first fills the last cell, the
// page changes, 6 fill the next page and 3 the first row of the one after.
TEST_F(Etiqueta, Modelo0NasCelulasDaFolha)
{
    modelo(QStringLiteral("0"));
    itemLayout(QStringLiteral("PAEtiq0"), QStringLiteral("Tabela"), QStringLiteral("CODPROD"), QString(), 10, 5, 1);
    // The price ends at x and does not start there: 60 less its width of 56 puts its first
    // character at 4.
    itemLayout(QStringLiteral("PAEtiq0"), QStringLiteral("Tabela"), QStringLiteral("VRVENDA"), QStringLiteral("CF"), 60,
               20, 3);
    TFRelPAEtiq f;
    // The form asks this function for its canvas, so the label is recorded in ops and nothing goes
    // to a printer.
    f.criaTela = [this](QPrinter &) { return std::make_unique<TelaGravada>(&ops); };
    abre(f, [&] {
        lista(f, 10, 2, 3);
        // Shown afresh.
        EXPECT_EQ(campo(&f, "EdCodProd")->text(), QString());
        EXPECT_TRUE(campo<QPushButton>(&f, "BtnListar")->isEnabled());
    });
    EXPECT_TRUE(msgs.vazio()) << msgs.textos().join(QLatin1Char('\n')).toStdString();
    // The font appears once for the twenty texts, because the canvas writes it down only when it
    // changes.
    QStringList esperado{QStringLiteral("inicia Etiqueta - Produto Acabado"), QStringLiteral("fonte Courier New 8")};
    // Adds the two lines of one label. For column 3, row 2 they are "210,55 P1" and "204,70
    // 1.234,50".
    auto celula = [&](int col, int lin) {
        const int dx = 100 * (col - 1), dy = 50 * (lin - 1);
        esperado << QStringLiteral("%1,%2 P1").arg(10 + dx).arg(5 + dy)
                 << QStringLiteral("%1,%2 1.234,50").arg(60 - 7 * 8 + dx).arg(20 + dy);
    };
    celula(3, 2);
    esperado << QStringLiteral("pagina");
    // Cells are filled along the row first, then down, so the column is the inner loop.
    for (int lin = 1; lin <= 2; ++lin)
        for (int col = 1; col <= 3; ++col)
            celula(col, lin);
    esperado << QStringLiteral("pagina");
    for (int col = 1; col <= 3; ++col)
        celula(col, 1);
    esperado << QStringLiteral("termina");
    EXPECT_EQ(ops, esperado);
}

// The size is asked once for the listing and confirmed; a refusal brings the question back with
// the text already typed.
TEST_F(Etiqueta, Modelo1PerguntaOTamanhoEUsaAsFontesDaEmpresa)
{
    modelo(QStringLiteral("1"));
    const QString l = QStringLiteral("PAEtiq1");
    itemLayout(l, QStringLiteral("Empresa"), QStringLiteral("NOMEFANT"), QString(), 0, 0, 1);
    itemLayout(l, QStringLiteral("Label"), QStringLiteral("Tamanho"), QString(), 0, 10, 1);
    // The same item a second time: only the first one is replaced by the size, and this one prints
    // its own name.
    itemLayout(l, QStringLiteral("Label"), QStringLiteral("Tamanho"), QString(), 50, 10, 1);
    itemLayout(l, QStringLiteral("Tabela"), QStringLiteral("PROD"), QString(), 0, 20, 1);
    // An item of this kind has no value to look up; the field name itself is the text printed.
    itemLayout(l, QStringLiteral("Texto"), QStringLiteral("REF."), QString(), 0, 30, 1);
    TFRelPAEtiq f;
    f.criaTela = [this](QPrinter &) { return std::make_unique<TelaGravada>(&ops); };
    abre(f, [&] {
        // One answer for each confirmation. They are set before the listing starts, since both
        // questions come up inside it.
        msgs.responde({BotaoMsg::Nao, BotaoMsg::Sim});
        lista(f, 1, 1, 1, [](DialogosTeste &d) {
            // Typed, then not confirmed: asked again, the text kept; cancelled: still kept.
            d.espera<QInputDialog>([](QInputDialog &i) {
                 EXPECT_EQ(i.windowTitle(), QStringLiteral("Tamanho"));
                 EXPECT_EQ(i.labelText(), QStringLiteral("Tamanho para a etiqueta"));
                 EXPECT_EQ(i.textValue(), QString());
                 i.setTextValue(QStringLiteral("38"));
                 i.accept();
             }).espera<QInputDialog>([](QInputDialog &i) {
                EXPECT_EQ(i.textValue(), QStringLiteral("38"));
                i.setTextValue(QStringLiteral("40"));
                // The 40 is dropped with the cancelled dialog, so the second confirmation and the
                // label still use 38.
                i.reject();
            });
        });
    });
    EXPECT_EQ(msgs.textos(),
              (QStringList{QStringLiteral("O tamanho deseja para a listagem da etiqueta é \"38\" ?"),
                           QStringLiteral("O tamanho deseja para a listagem da etiqueta é \"38\" ?")}));
    // The company's name has a larger font of its own, and the font goes back to 10 before the
    // next item. The last Label item shows its name where the first shows 38.
    EXPECT_EQ(ops, (QStringList{QStringLiteral("inicia Etiqueta - Produto Acabado"), QStringLiteral("fonte Arial 14"),
                                QStringLiteral("0,0 NOME FANTASIA"), QStringLiteral("fonte Arial 10"),
                                QStringLiteral("0,10 38"), QStringLiteral("50,10 Tamanho"),
                                QStringLiteral("0,20 SAPATO SOCIAL"), QStringLiteral("0,30 REF."),
                                QStringLiteral("termina")}));
}

// The layout exists, so the empty record comes from the model and not from missing items: the size
// is asked and confirmed, but not even the start of a print job is written down.
TEST_F(Etiqueta, OutroModeloPerguntaOTamanhoENaoImprime)
{
    modelo(QStringLiteral("2"));
    itemLayout(QStringLiteral("PAEtiq2"), QStringLiteral("Label"), QStringLiteral("Tamanho"), QString(), 0, 0, 1);
    TFRelPAEtiq f;
    f.criaTela = [this](QPrinter &) { return std::make_unique<TelaGravada>(&ops); };
    abre(f, [&] {
        msgs.responde(BotaoMsg::Sim);
        // The dialog is accepted with nothing typed, and the empty size is put to the user for
        // confirmation like any other.
        lista(f, 1, 1, 1, [](DialogosTeste &d) { d.espera<QInputDialog>([](QInputDialog &i) { i.accept(); }); });
    });
    EXPECT_EQ(msgs.textos(), QStringList{QStringLiteral("O tamanho deseja para a listagem da etiqueta é \"\" ?")});
    EXPECT_TRUE(ops.isEmpty());
}

TEST_F(Etiqueta, Recusas)
{
    // No layout row is written in this test. The first three cases stop before the layout is
    // looked for, and only the last gets that far.
    modelo(QStringLiteral("0"));
    struct Caso {
        const char *descricao;
        std::function<void(TFRelPAEtiq &)> passo;
        QStringList mensagens;
        bool listarHabilitado;
    } casos[] = {
        {"no colour",
         [&](TFRelPAEtiq &f) {
             digita(campo(&f, "EdCodProd"), QStringLiteral("P1"));
             vai(campo(&f, "EdCodCor"));
             campo(&f, "EdCodCor")->clear();
             campo<QPushButton>(&f, "BtnAbandonar")->setFocus();   // leaves the colour without its rule
             campo<QPushButton>(&f, "BtnListar")->click();
             // The message is about the colour, but the focus goes to the product code, where the
             // choice of a variant begins.
             EXPECT_EQ(foco(), campo(&f, "EdCodProd"));
         },
         {"Tem que ser informado cor"}, true},
        {"no stock row",
         [&](TFRelPAEtiq &f) {
             digita(campo(&f, "EdCodProd"), QStringLiteral("P1"));
             vai(campo(&f, "EdCodCor"));
             // Colour 002 is registered but P1 has no stock row in it, so the refusal concerns the
             // combination and not the colour.
             campo(&f, "EdCodCor")->setText(QStringLiteral("002"));
             campo<QPushButton>(&f, "BtnListar")->click();
         },
         {"Não localizado produto no estoque."}, true},
        {"print dialog cancelled",
         [&](TFRelPAEtiq &f) {
             digita(campo(&f, "EdCodProd"), QStringLiteral("P1"));
             vai(campo(&f, "EdCodCor"));
             DialogosTeste d;
             // Cancelling is the user's own choice: no message follows and the button stays
             // enabled.
             d.espera<QPrintDialog>([](QPrintDialog &p) { p.reject(); });
             campo<QPushButton>(&f, "BtnListar")->click();
         },
         {}, true},
        {"no layout",
         [&](TFRelPAEtiq &f) { lista(f, 1, 1, 1); },
         {QStringLiteral("Impressão : PAEtiq0\rImpressora Padrão do \"%1\" : HP\r"
                         "Não localizado informações para essa listagem.\r\r"
                         "Para maiores informações entre em contato com seu distribuidor.")
              .arg(QCoreApplication::applicationName())},
         false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.descricao);
        msgs.limpa();
        ops.clear();
        // A new form for each case, since the last one leaves its button disabled.
        TFRelPAEtiq f;
        f.criaTela = [this](QPrinter &) { return std::make_unique<TelaGravada>(&ops); };
        abre(f, [&] {
            c.passo(f);
            // Checked while the form is still open, after the step has run to its end.
            EXPECT_EQ(campo<QPushButton>(&f, "BtnListar")->isEnabled(), c.listarHabilitado);
        });
        EXPECT_EQ(msgs.textos(), c.mensagens);
        EXPECT_TRUE(ops.isEmpty());
    }
}

// The printer chosen in the print dialog is not there any more (or there is none): the
// labels say why instead of printing nothing.
TEST_F(Etiqueta, SemImpressoraDizOMotivo)
{
    modelo(QStringLiteral("0"));
    itemLayout(QStringLiteral("PAEtiq0"), QStringLiteral("Tabela"), QStringLiteral("CODPROD"), QString(), 10, 5, 1);
    // Replaces the list of installed printers with an empty one, so the result does not depend on
    // the computer running the test.
    rel::InstalaImpressorasInstaladas([] { return QStringList(); });
    struct Restaura {
        // An empty function takes the replacement away. Being in a destructor, it also runs when
        // the test ends early, and later tests do not find themselves without printers.
        ~Restaura() { rel::InstalaImpressorasInstaladas({}); }
    } restaura;
    TFRelPAEtiq f;   // the real printer canvas
    // The print dialog is still accepted and the layout is present, so the refusal comes from
    // starting the print job.
    abre(f, [&] { lista(f, 1, 1, 1); });
    EXPECT_EQ(msgs.textos(), QStringList{"Não foi possível iniciar a impressão.\r\r"
                                         "Nenhuma impressora está instalada neste computador."});
}

} // namespace
