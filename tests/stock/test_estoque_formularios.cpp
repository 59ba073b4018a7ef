// The stock movement forms driven as a user drives them: entries that create a product and
// add to its day row, the checks of the fields, exits refused by a slot, the deletion
// lists, and the definitive deletion with its two questions and its full-access rule.

#include "core/usecundaria_dados.h"
#include "catalogue/test_compos_comum.h"
#include "core/controle.h"
#include "core/menus/menus_principais.h"
#include "core/menus/registro_formularios.h"
#include "catalogue/tfmdprodloc.h"
#include "catalogue/tfpaprodloc.h"
#include "stock/entrada_estoque.h"
#include "stock/exclusao_estoque.h"
#include "stock/movimento_regras.h"
#include "stock/registro_estoque.h"
#include "stock/saida_estoque.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableView>

#include <functional>
#include <memory>
#include <vector>

using namespace vx;
using vx::teste::DialogosTeste;
using vx::teste::Fx;

namespace {

using vx::teste::Mostrado;

class FormsEstoque : public vx::teste::Composicao {
protected:
    void SetUp() override
    {
        Composicao::SetUp();
        corPA(QStringLiteral("007"), QStringLiteral("AZUL"));
        tipo = tipoPA(QStringLiteral("SAPATO"));
    }

    static QPushButton *botao(QWidget *f, const char *nome) { return campo<QPushButton>(f, nome); }
    static QStringList linhasDaGrade(QTableView *g)
    {
        QStringList r;
        const QAbstractItemModel *m = g->model();
        for (int i = 0; i < m->rowCount(); ++i) {
            QStringList cels;
            for (int j = 0; j < m->columnCount(); ++j)
                if (!g->isColumnHidden(j))
                    cels << m->index(i, j).data().toString();
            r << cels.join(QLatin1Char('|'));
        }
        return r;
    }
    static QStringList titulosDaGrade(QTableView *g)
    {
        QStringList r;
        for (int j = 0; j < g->model()->columnCount(); ++j)
            if (!g->isColumnHidden(j))
                r << g->model()->headerData(j, Qt::Horizontal).toString();
        return r;
    }

    QString tipo;
};

// The stock forms registered as the program registers them, for one test.
class RegistroReal {
public:
    RegistroReal()
    {
        for (const char *c : {"TFPAEntInc", "TFMPEntInc", "TFMDEntInc", "TFPASaidaInc", "TFMPSaidaInc",
                              "TFMDSaidaInc", "TFPAEntExc", "TFMPEntExc", "TFMDEntExc", "TFPASaidaExc",
                              "TFMPSaidaExc", "TFMDSaidaExc", "TFPAEstExc", "TFMPEstExc", "TFMDEstExc", "TFMPCor",
                              "TFMPTipo"})
            guardas_.push_back(std::make_unique<SubstituiRegistroForm>(QString::fromLatin1(c)));
        RegistraFormulariosEstoque();
    }

private:
    std::vector<std::unique_ptr<SubstituiRegistroForm>> guardas_;
};


TEST_F(FormsEstoque, EntradaSemGradeCriaOProdutoEDepoisSomaNaLinhaDoDia)
{
    TFPAEntInc f;
    f.ComGrade = false;
    msgs.responde(BotaoMsg::Sim);
    abre(f, [&] {
        EXPECT_EQ(campo(&f, "MEdDtLanc")->text(), QStringLiteral("17/05/24"));
        EXPECT_EQ(foco(), campo(&f, "MEdDtLanc"));
        EXPECT_TRUE(campo(&f, "IEdQt")->isVisible());
        EXPECT_FALSE(f.findChild<QWidget *>(QStringLiteral("PnlQuant"))->isVisible());
        EXPECT_FALSE(botao(&f, "BtnGravar")->isEnabled());
        // A product not in stock: "Deseja incluir novo Produto?" Yes keeps the code.
        digita(campo(&f, "EdCodProd"), QStringLiteral("p1"));
        vai(campo(&f, "EdProd"));
        EXPECT_EQ(campo(&f, "EdCodProd")->text(), QStringLiteral("P1"));
        digita(campo(&f, "EdProd"), QStringLiteral("sapato social"));
        digita(campo(&f, "EdCodCor"), QStringLiteral("7"));
        vai(campo(&f, "EdCodTipo"));
        EXPECT_EQ(campo(&f, "EdCodCor")->text(), QStringLiteral("007"));
        EXPECT_EQ(campo(&f, "EdTipoCor")->text(), QStringLiteral("AZUL"));
        digita(campo(&f, "EdCodTipo"), tipo);
        // Entering the data panel asks nothing more: the product was answered as new.
        vai(campo(&f, "EdDescr"));
        EXPECT_EQ(campo(&f, "EdTipCalc")->text(), QStringLiteral("SAPATO"));
        digita(campo(&f, "EdDescr"), QStringLiteral("couro legitimo"));
        f.findChild<QComboBox *>(QStringLiteral("CBoxUnid"))->setCurrentText(QStringLiteral("PR"));
        f.findChild<QComboBox *>(QStringLiteral("CBoxCST1"))->setCurrentIndex(1);
        f.findChild<QComboBox *>(QStringLiteral("CBoxCST2"))->setCurrentIndex(12);   // 101
        f.findChild<QComboBox *>(QStringLiteral("CBoxSCT_ECF"))->setCurrentIndex(6);  // I
        digita(campo(&f, "IEdQt"), QStringLiteral("5"));
        ASSERT_TRUE(botao(&f, "BtnGravar")->isEnabled());
        botao(&f, "BtnGravar")->click();
        // Cleared for the next entry.
        EXPECT_EQ(campo(&f, "EdCodProd")->text(), QString());
        EXPECT_EQ(campo(&f, "IEdQt")->text(), QStringLiteral("0"));
        EXPECT_EQ(campo(&f, "EdPesoBruto")->text(), QStringLiteral("0,000"));
        EXPECT_FALSE(botao(&f, "BtnGravar")->isEnabled());
        EXPECT_EQ(foco(), campo(&f, "MEdDtLanc"));

        // The same item again: found by its code, with its only variant, straight to the
        // quantity with the master data loaded.
        digita(campo(&f, "EdCodProd"), QStringLiteral("P1"));
        vai(campo(&f, "EdProd"));
        EXPECT_EQ(foco(), campo(&f, "IEdQt"));
        EXPECT_EQ(campo(&f, "EdProd")->text(), QStringLiteral("SAPATO SOCIAL"));
        EXPECT_EQ(campo(&f, "EdCodCor")->text(), QStringLiteral("007"));
        EXPECT_EQ(campo(&f, "EdDescr")->text(), QStringLiteral("COURO LEGITIMO"));
        EXPECT_EQ(campo(&f, "IEdEstAtual")->text(), QStringLiteral("5,000"));
        EXPECT_EQ(f.findChild<QComboBox *>(QStringLiteral("CBoxCST2"))->currentText().left(3), QStringLiteral("101"));
        EXPECT_EQ(f.findChild<QComboBox *>(QStringLiteral("CBoxSCT_ECF"))->currentText().left(1), QStringLiteral("I"));
        digita(campo(&f, "IEdQt"), QStringLiteral("3"));
        botao(&f, "BtnGravar")->click();
    });
    EXPECT_EQ(msgs.textos(),
              (QStringList{QStringLiteral("Deseja incluir novo Produto?"),
                           QStringLiteral("Estoque atingiu o máximo.\r\rEstoque geral atual : 5\rEstoque máximo : 0"),
                           QStringLiteral("Estoque atingiu o máximo.\r\rEstoque geral atual : 8\rEstoque máximo : 0")}));
    EXPECT_EQ(linhas(QStringLiteral("select CODPROD, PROD, CODCOR, CODTIPO, QT1, DTLANC, GRADE from PAENT")),
              QStringList{QStringLiteral("P1|SAPATO SOCIAL|007|%1|8|2024-05-17|Não").arg(tipo)});
    EXPECT_EQ(linhas(QStringLiteral("select PROD, DESCR1, UNID, CST, SCT_ECF, QT1, QT2, DTENT, QTENT, GRADE "
                                    "from PAESTOQUE")),
              QStringList{QStringLiteral("SAPATO SOCIAL|COURO LEGITIMO|PR|0101|I|8|<null>|2024-05-17|8|Não")});
}

// A new product typed as a typist types it, each field left by Tab or by Enter: the code
// not in stock asks "Deseja incluir novo Produto?" once; answered Yes, the colour, the type
// and the way into the data panel ask nothing more, and the entry saved is the product
// typed.  A product in stock named with a colour and type it has not yet is asked about
// once, on entering the panel.
TEST_F(FormsEstoque, ProdutoNovoPerguntadoUmaVezPorEntrada)
{
    const QString outroTipo = tipoPA(QStringLiteral("BOTA"));
    estoquePA(QStringLiteral("P1"), QStringLiteral("SAPATO SOCIAL"), QStringLiteral("007"), tipo, QStringLiteral("Não"),
              {5}, 0, 0);
    estoquePA(QStringLiteral("P1"), QStringLiteral("SAPATO SOCIAL"), QStringLiteral("007"), QStringLiteral("999"),
              QStringLiteral("Não"), {5}, 0, 0);
    struct Caso {
        const char *nome;
        Qt::Key fim;
        const char *codigo;
    } const casos[] = {
        {"new product, Tab", Qt::Key_Tab, "PN1"},
        {"new product, Enter", Qt::Key_Return, "PN2"},
        {"new variant of a product in stock, Tab", Qt::Key_Tab, "P1"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        const QString codigo = QString::fromLatin1(c.codigo);
        msgs.limpa();
        msgs.responde(BotaoMsg::Sim);   // "Deseja incluir novo Produto?", however often it is asked
        TFPAEntInc f;
        f.ComGrade = false;
        abre(f, [&] {
            auto tecla = [&](const char *nome, const QString &texto) {
                ASSERT_EQ(foco(), campo(&f, nome)) << "typing " << nome;
                QTest::keyClicks(foco(), texto);
                QTest::keyClick(foco(), c.fim);
            };
            campo(&f, "EdCodProd")->setFocus(Qt::TabFocusReason);
            tecla("EdCodProd", codigo);
            // P1 has two variants: its name shown, the colour and type left to the user.
            tecla("EdProd", codigo == QLatin1String("P1") ? QString() : QStringLiteral("TENIS NOVO"));
            tecla("EdCodCor", QStringLiteral("7"));
            tecla("EdCodTipo", outroTipo);
            // In the data panel now; the quantity and the save.
            digita(campo(&f, "IEdQt"), QStringLiteral("2"));
            QTest::mouseClick(botao(&f, "BtnGravar"), Qt::LeftButton);
        });
        EXPECT_EQ(msgs.textos().count(QStringLiteral("Deseja incluir novo Produto?")), 1) << msgs.textos().join(" | ").toStdString();
        EXPECT_EQ(linhas(QStringLiteral("select CODCOR, CODTIPO, QT1 from PAESTOQUE where CODPROD = ? and CODTIPO = ?"),
                         {codigo, outroTipo}),
                  QStringList{QStringLiteral("007|%1|2").arg(outroTipo)});
    }
}

TEST_F(FormsEstoque, EntradaRecusaOutroTipoDeGradeEMaximoAbaixoDoMinimo)
{
    estoquePA(QStringLiteral("PG"), QStringLiteral("TENIS"), QStringLiteral("007"), tipo, QStringLiteral("Sim"));
    estoquePA(QStringLiteral("PS"), QStringLiteral("BOTA"), QStringLiteral("007"), tipo, QStringLiteral("Não"));
    TFPAEntInc f;
    f.ComGrade = false;
    abre(f, [&] {
        digita(campo(&f, "EdCodProd"), QStringLiteral("PG"));
        vai(campo(&f, "EdProd"));
        // The panel refused the variant kept per slot, and the form was cleared.
        EXPECT_EQ(campo(&f, "EdCodProd")->text(), QString());
        EXPECT_EQ(foco(), campo(&f, "MEdDtLanc"));

        digita(campo(&f, "EdCodProd"), QStringLiteral("PS"));
        vai(campo(&f, "EdProd"));
        ASSERT_EQ(foco(), campo(&f, "IEdQt"));
        digita(campo(&f, "IEdEstMin"), QStringLiteral("10"));
        vai(campo(&f, "IEdEstMax"));
        EXPECT_EQ(campo(&f, "IEdEstMin")->text(), QStringLiteral("10,000"));
        EXPECT_EQ(campo(&f, "IEdEstMax")->text(), QStringLiteral("10,000"));   // copied from the minimum
        digita(campo(&f, "IEdEstMax"), QStringLiteral("5"));
        vai(campo(&f, "EdCF"));
        EXPECT_EQ(foco(), campo(&f, "IEdEstMax"));
    });
    EXPECT_EQ(msgs.textos(), (QStringList{QStringLiteral("Produto já lançado com grade."),
                                          QStringLiteral("Estoque Máximo não pode ser inferior ao Estoque Mínimo.")}));
    EXPECT_EQ(msgs.mensagens().value(0).tipo, TipoMsg::Cuidado);
    EXPECT_EQ(coluna(QStringLiteral("select count(*) from PAENT")), QStringList{"0"});
}

// What the entry stores is what its fields show: a description as long as its column, not
// one character more typed; a commission and the ICMS factor and rate within their
// NUMERIC(9,2) columns (9.999.999,99, typed so), more refused on leaving, naming the field; a
// quantity typed "1e15" refused, not taken as an entry of nothing.  The save then stores
// each value as typed, and no column refuses it.
TEST_F(FormsEstoque, EntradaGuardaOQueOsCamposMostram)
{
    estoquePA(QStringLiteral("PS"), QStringLiteral("BOTA"), QStringLiteral("007"), tipo, QStringLiteral("Não"));
    const QString nome = QStringLiteral("BOTA DE COURO LEGITIMO CANO ALTO FEMININA");   // 41 characters
    ASSERT_EQ(nome.size(), 41);
    msgs.responde(BotaoMsg::Sim);   // the typed description kept
    TFPAEntInc f;
    f.ComGrade = false;
    abre(f, [&] {
        digita(campo(&f, "EdCodProd"), QStringLiteral("PS"));
        vai(campo(&f, "EdProd"));
        campo(&f, "EdProd")->selectAll();
        digita(campo(&f, "EdProd"), nome);
        EXPECT_EQ(campo(&f, "EdProd")->text(), nome.left(40));
        vai(campo(&f, "IEdQt"));
        struct Caso {
            const char *campo;
            const char *recusado;
            const char *mensagem;
            const char *aceito;
            const char *fica;
        } const casos[] = {
            // The commission takes its column's largest value as it is written, thousands grouped
            // and decimals, and keeps it without the grouping.
            {"REdComiss", "10000000", "Valor informado em \"Comissão (%)\" excede o limite permitido.", "9.999.999,99",
             "9999999,99"},
            {"REdAICMSAgre", "10000000", "Valor informado em \"Fator\" excede o limite permitido.", "9999999.99",
             "9999999,99"},
            {"REdAICMSAliq", "1e15", "Valor informado em \"Alíq.\" não é um número válido.", "12,5", "12,50"},
            // An oversized quantity is refused naming the field.
            {"IEdQt", "100000000000000", "Valor informado em \"Quant.\" excede o limite permitido.", "2", "2"},
            {"IEdQt", "1e15", "Valor informado em \"Quant.\" não é um número válido.", "2", "2"},
        };
        for (const Caso &c : casos) {
            SCOPED_TRACE(c.campo);
            QLineEdit *e = campo(&f, c.campo);
            msgs.limpa();
            e->setFocus();
            e->selectAll();
            digita(e, QString::fromLatin1(c.recusado));
            vai(campo(&f, "EdCF"));
            EXPECT_EQ(msgs.textos(), QStringList{QString::fromUtf8(c.mensagem)});
            EXPECT_EQ(foco(), e);
            e->selectAll();
            digita(e, QString::fromLatin1(c.aceito));
            vai(campo(&f, "EdCF"));
            EXPECT_EQ(e->text(), QString::fromLatin1(c.fica));
        }
        msgs.limpa();
        botao(&f, "BtnGravar")->click();
    });
    // The stock level message only: no column refused a value.
    EXPECT_EQ(msgs.textos().size(), 1) << msgs.textos().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(linhas(QStringLiteral("select PROD, COMISS, AICMSAGRE, AICMSALIQ, QT1 from PAESTOQUE")),
              QStringList{nome.left(40) + QStringLiteral("|9999999.99|9999999.99|12.5|2")});
    EXPECT_EQ(linhas(QStringLiteral("select PROD, QT1 from PAENT")), QStringList{nome.left(40) + QStringLiteral("|2")});
}

// Down on the entry's combos opens the list on the value the combo shows, whichever combo:
// the unit (no longer changed in place), the tax codes (whose list begins with an empty line),
// the one a stored product loaded.  Down in the list then Enter takes the next line, the
// focus stays on the combo, and the save stores what the combos show.
TEST_F(FormsEstoque, BaixoAbreAListaDoComboNoValorQueEleMostra)
{
    estoquePA(QStringLiteral("P1"), QStringLiteral("SAPATO SOCIAL"), QStringLiteral("007"), tipo, QStringLiteral("Não"),
              {5}, 0, 0);
    executa(QStringLiteral("update PAESTOQUE set UNID = 'PR', CST = '0101', SCT_ECF = null"));
    QApplication::setEffectEnabled(Qt::UI_AnimateCombo, false);
    struct Caso {
        const char *combo;
        const char *mostrado;   // what the combo shows, and the line marked when its list opens
        const char *escolhido;  // after Down in the list and Enter
    } const casos[] = {
        {"CBoxUnid", "PR", "UN"},
        {"CBoxCST1", "0 - Nacional", "1 - Estrangeira - importação direta"},
        {"CBoxCST2", "101 - Tributada pelo Simples Nacional com permissão de crédito",
         "102 - Tributada pelo Simples Nacional sem permissão de crédito"},
        {"CBoxSCT_ECF", "", "T17 - Tributada integralmente com 17%"},
    };
    TFPAEntInc f;
    f.ComGrade = false;
    abre(f, [&] {
        digita(campo(&f, "EdCodProd"), QStringLiteral("P1"));
        vai(campo(&f, "EdCodCor"));
        ASSERT_EQ(foco(), campo(&f, "IEdQt"));
        for (const Caso &c : casos) {
            SCOPED_TRACE(c.combo);
            auto *combo = f.findChild<QComboBox *>(QLatin1String(c.combo));
            ASSERT_TRUE(combo);
            combo->setFocus(Qt::TabFocusReason);
            EXPECT_EQ(combo->currentText(), QString::fromUtf8(c.mostrado));
            QTest::keyClick(combo, Qt::Key_Down);
            QAbstractItemView *lista = combo->view();
            ASSERT_TRUE(lista->isVisible()) << "Down did not open the list";
            EXPECT_EQ(combo->currentText(), QString::fromUtf8(c.mostrado));
            EXPECT_EQ(lista->currentIndex().data().toString(), QString::fromUtf8(c.mostrado));
            QTest::keyClick(lista, Qt::Key_Down);
            QTest::keyClick(lista, Qt::Key_Return);
            QCoreApplication::processEvents();
            EXPECT_FALSE(lista->isVisible());
            EXPECT_EQ(combo->currentText(), QString::fromUtf8(c.escolhido));
            EXPECT_EQ(f.focusWidget(), combo);
        }
        vai(campo(&f, "IEdQt"));
        campo(&f, "IEdQt")->selectAll();
        digita(campo(&f, "IEdQt"), QStringLiteral("1"));
        botao(&f, "BtnGravar")->click();
    });
    EXPECT_EQ(linhas(QStringLiteral("select UNID, CST, SCT_ECF, QT1 from PAESTOQUE")), QStringList{"UN|1102|T17|6"});
}

// A new product's entry without a colour: refused; when no colour is registered at all, the
// refusal says where colours are made.
TEST_F(FormsEstoque, EntradaSemCorDizOndeCadastrarQuandoNaoHaNenhuma)
{
    struct Caso {
        bool semCores;
        const char *mensagem;
    } const casos[] = {
        {false, "Tem que ser informado cor"},
        {true, "Tem que ser informado cor\r\rNenhuma cor está cadastrada.  As cores são cadastradas em "
               "Outros > Configuração > Cor..."},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.semCores ? "no colour registered" : "colours registered");
        if (c.semCores)
            executa(QStringLiteral("delete from COR"));
        msgs.limpa();
        msgs.responde(BotaoMsg::Sim);   // "Deseja incluir novo Produto?"
        TFPAEntInc f;
        f.ComGrade = false;
        abre(f, [&] {
            digita(campo(&f, "EdCodProd"), QStringLiteral("PN"));
            vai(campo(&f, "EdDescr"));
            EXPECT_EQ(foco(), campo(&f, "EdCodCor"));
        });
        EXPECT_EQ(msgs.textos(), (QStringList{QStringLiteral("Deseja incluir novo Produto?"), QString::fromUtf8(c.mensagem)}));
    }
}

TEST_F(FormsEstoque, CorCompostaEDigitosNormalizados)
{
    Controle::GravaNoControle(QStringLiteral("LOTE"), QStringLiteral("Sim"));
    executa(QStringLiteral("insert into CORGRADE (CODIGO, TIPO, GRADE, QUANT, FLAG) values ('E07', 'MESCLA', '1', 100, 1)"));
    TFPAEntInc f;
    f.ComGrade = true;
    abre(f, [&] {
        // (EdProd has no rule of its own: leaving the colour for it runs only the colour's.)
        digita(campo(&f, "EdCodCor"), QStringLiteral("e7"));
        vai(campo(&f, "EdProd"));
        EXPECT_EQ(campo(&f, "EdCodCor")->text(), QStringLiteral("E07"));
        EXPECT_EQ(campo(&f, "EdTipoCor")->text(), QStringLiteral("MESCLA"));
        digita(campo(&f, "EdCodCor"), QStringLiteral("7"));
        vai(campo(&f, "EdProd"));
        EXPECT_EQ(campo(&f, "EdCodCor")->text(), QStringLiteral("007"));
        EXPECT_EQ(campo(&f, "EdTipoCor")->text(), QStringLiteral("AZUL"));
        digita(campo(&f, "EdCodCor"), QStringLiteral("EX"));
        vai(campo(&f, "EdProd"));
        EXPECT_EQ(foco(), campo(&f, "EdCodCor"));
        // With the grid the slots named by either series are shown.
        EXPECT_FALSE(campo(&f, "IEdQt")->isVisible());
        EXPECT_TRUE(campo(&f, "EdQt15")->isVisible());
        EXPECT_EQ(f.findChild<QLabel *>(QStringLiteral("LblITam3"))->text(), QStringLiteral("19"));
    });
    EXPECT_EQ(msgs.textos(), QStringList{QStringLiteral("Cor especial informada não é válida.")});
}

TEST_F(FormsEstoque, EntradaDeMateriaPrimaPorFornecedorComAsOpcoesDaLinhaDeProducao)
{
    const int cor = corMP(QStringLiteral("MARROM"));
    const int tp = tipoMP(QStringLiteral("LISO"));
    executa(QStringLiteral("insert into FORNEC (CODIGO, NOME, PJ, FLAG) values (5, 'CURTUME SUL', 'Sim', 1)"));
    estoqueMP(QStringLiteral("M1"), QStringLiteral("COURO"), cor, tp, QStringLiteral("Não"), 0, {1});
    TFMPEntInc f;
    f.ComGrade = false;
    abre(f, [&] {
        digita(campo(&f, "EdCodProd"), QStringLiteral("M1"));
        vai(campo(&f, "EdProd"));
        // Product, colour and type found: the supplier is asked for next.
        EXPECT_EQ(foco(), campo(&f, "EdCodFornec"));
        EXPECT_EQ(campo(&f, "EdCodCor")->text(), QString::number(cor));
        digita(campo(&f, "EdCodFornec"), QStringLiteral("5"));
        vai(campo(&f, "EdObs"));
        EXPECT_EQ(campo(&f, "EdFornec")->text(), QStringLiteral("CURTUME SUL"));
        digita(campo(&f, "EdObs"), QStringLiteral("nota 12"));
        vai(campo(&f, "REdVrCompra"));
        auto *indiv = f.findChild<QCheckBox *>(QStringLiteral("ChBoxLPIndiv"));
        auto *pa = f.findChild<QCheckBox *>(QStringLiteral("ChBoxLPPA"));
        EXPECT_FALSE(pa->isEnabled());
        indiv->setChecked(true);
        EXPECT_TRUE(pa->isEnabled());
        pa->setChecked(true);
        digita(campo(&f, "IEdQt"), QStringLiteral("2,5"));
        botao(&f, "BtnGravar")->click();
    });
    EXPECT_EQ(linhas(QStringLiteral("select CODFORNEC, FORNEC, PJ, OBS, QT1 from MPENT")),
              QStringList{"5|CURTUME SUL|Sim|NOTA 12|2.5"});
    EXPECT_EQ(linhas(QStringLiteral("select QT1, LPINDIV, LPPA from MPESTOQUE")), QStringList{"3.5|Sim|Sim"});
}

TEST_F(FormsEstoque, SaidaDoEstoqueDoTamanhoZeraEUmaAMaisRecusaNomeandoOTamanho)
{
    estoquePA(QStringLiteral("P1"), QStringLiteral("SAPATO SOCIAL"), QStringLiteral("007"), tipo, QStringLiteral("Sim"),
              {0, 0, 4}, 0, 0);
    TFPASaidaInc f;
    f.ComGrade = true;
    abre(f, [&] {
        for (const char *quant : {"4", "1"}) {
            digita(campo(&f, "EdCodProd"), QStringLiteral("P1"));
            vai(campo(&f, "EdCodCor"));
            // Straight to the first slot, the stock row shown.
            EXPECT_EQ(foco(), campo(&f, "EdQt1"));
            EXPECT_EQ(campo(&f, "EdTipoCor")->text(), QStringLiteral("AZUL"));
            digita(campo(&f, "EdQt3"), QString::fromLatin1(quant));
            ASSERT_TRUE(botao(&f, "BtnGravar")->isEnabled());
            botao(&f, "BtnGravar")->click();
            EXPECT_EQ(campo(&f, "EdCodProd")->text(), QString());
        }
    });
    EXPECT_EQ(msgs.textos(),
              (QStringList{QStringLiteral("Estoque atingiu o mínimo.\r\rEstoque geral atual : 0\rEstoque mínimo : 0"),
                           QStringLiteral("Estoque atual no tamanho 19/34 : 0\rQuantidade informada : 1\r\r"
                                          "Quantidade informada é maior que estoque atual.  Saida cancelada.")}));
    EXPECT_EQ(linhas(QStringLiteral("select QT3, QTSAIDA, DTSAIDA from PAESTOQUE")), QStringList{"0|4|2024-05-17"});
    EXPECT_EQ(linhas(QStringLiteral("select QT1, QT3, GRADE from PASAIDA")), QStringList{"<null>|4|Sim"});
}

TEST_F(FormsEstoque, SaidaSemGradeAvisaOMinimoNaIgualdade)
{
    estoquePA(QStringLiteral("P1"), QStringLiteral("SAPATO SOCIAL"), QStringLiteral("007"), tipo, QStringLiteral("Não"),
              {8}, 5, 0);
    TFPASaidaInc f;
    f.ComGrade = false;
    abre(f, [&] {
        digita(campo(&f, "EdCodProd"), QStringLiteral("P1"));
        vai(campo(&f, "EdCodCor"));
        EXPECT_EQ(foco(), campo(&f, "IEdQt"));
        EXPECT_EQ(campo(&f, "IEdEstAtual")->text(), QStringLiteral("8,000"));
        digita(campo(&f, "IEdQt"), QStringLiteral("3"));
        botao(&f, "BtnGravar")->click();
    });
    EXPECT_EQ(msgs.textos(),
              QStringList{QStringLiteral("Estoque atingiu o mínimo.\r\rEstoque geral atual : 5\rEstoque mínimo : 5")});
    EXPECT_EQ(msgs.mensagens().value(0).tipo, TipoMsg::Cuidado);
    EXPECT_EQ(coluna(QStringLiteral("select QT1 from PAESTOQUE")), QStringList{"5"});
}


// A refused exit names the quantity as the user typed it, decimals and all.
TEST_F(FormsEstoque, SaidaRecusadaMostraAQuantidadeComoDigitada)
{
    estoquePA(QStringLiteral("P1"), QStringLiteral("SAPATO SOCIAL"), QStringLiteral("007"), tipo, QStringLiteral("Não"),
              {5}, 0, 0);
    estoquePA(QStringLiteral("P2"), QStringLiteral("TENIS"), QStringLiteral("007"), tipo, QStringLiteral("Sim"),
              {0, 3}, 0, 0);
    struct Caso {
        const char *prod;
        bool grade;
        const char *campo, *digitado;
        QString msg;
    } const casos[] = {
        {"P1", false, "IEdQt", "7,50",
         QStringLiteral("Estoque atual : 5\rQuantidade informada : 7,50\r\r"
                        "Quantidade informada é maior que estoque atual.  Saida cancelada.")},
        {"P2", true, "EdQt2", "3.50",
         QStringLiteral("Estoque atual no tamanho 18/33 : 3\rQuantidade informada : 3,50\r\r"
                        "Quantidade informada é maior que estoque atual.  Saida cancelada.")},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.campo);
        msgs.limpa();
        TFPASaidaInc f;
        f.ComGrade = c.grade;
        abre(f, [&] {
            digita(campo(&f, "EdCodProd"), QString::fromLatin1(c.prod));
            vai(campo(&f, "EdCodCor"));
            EXPECT_EQ(foco(), campo(&f, c.grade ? "EdQt1" : "IEdQt"));
            digita(campo(&f, c.campo), QString::fromLatin1(c.digitado));
            botao(&f, "BtnGravar")->click();
        });
        EXPECT_EQ(msgs.textos(), QStringList{c.msg});
    }
    EXPECT_EQ(coluna(QStringLiteral("select count(*) from PASAIDA")), QStringList{"0"});
}

// Where the Part refuses an empty quantity, emptying the field and leaving it gives the
// real-number message and keeps the focus there; nothing becomes 0 behind the user's back.
TEST_F(FormsEstoque, QuantidadeEsvaziadaERecusada)
{
    executa(QStringLiteral("insert into FORNEC (CODIGO, NOME, PJ, FLAG) values (5, 'CURTUME SUL', 'Sim', 1)"));
    executa(QStringLiteral("insert into MDESTOQUE (CODPROD, PROD, PJ, CODFORNEC, FORNEC, QUANT, ESTMIN, FLAG) "
                           "values ('D1', 'FITA', 'Sim', 5, 'CURTUME SUL', 3, 0, 1)"));
    estoquePA(QStringLiteral("P1"), QStringLiteral("SAPATO SOCIAL"), QStringLiteral("007"), tipo, QStringLiteral("Não"),
              {5}, 0, 0);
    const QString msg = QStringLiteral("É preciso ser informado um real válido.");
    auto prepara = [&](QDialog &f, bool md) {
        if (md) {
            digita(campo(&f, "EdCodProd"), QStringLiteral("D1"));
            vai(campo(&f, "EdCodFornec"));
            digita(campo(&f, "EdCodFornec"), QStringLiteral("5"));
        } else {
            digita(campo(&f, "EdCodProd"), QStringLiteral("P1"));
            vai(campo(&f, "EdCodCor"));
        }
    };
    struct Caso {
        const char *nome;
        std::function<QDialog *()> faz;
        bool md;
        const char *quant, *depois;
    } const casos[] = {
        {"miscellaneous entry", [] { return new TFMDEntInc; }, true, "IEdQuant", "REdVrCompra"},
        {"miscellaneous exit", [] { return new TFMDSaidaInc; }, true, "IEdQuant", "EdCodProd"},
        {"finished-product exit", [] {
             auto *f = new TFPASaidaInc;
             f->ComGrade = false;
             return f;
         }, false, "IEdQt", "EdCodProd"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        msgs.limpa();
        std::unique_ptr<QDialog> f(c.faz());
        abre(*f, [&] {
            prepara(*f, c.md);
            QLineEdit *q = campo(f.get(), c.quant);
            vai(q);
            q->clear();
            vai(campo(f.get(), c.depois));
            EXPECT_EQ(foco(), q);
            EXPECT_EQ(q->text(), QString());
            EXPECT_EQ(msgs.textos().value(msgs.textos().size() - 1), msg);
            // Saving with the field still empty is refused the same way.
            msgs.limpa();
            botao(f.get(), "BtnGravar")->click();
            EXPECT_TRUE(msgs.textos().contains(msg)) << msgs.textos().join(" | ").toStdString();
        });
    }
    EXPECT_EQ(coluna(QStringLiteral("select count(*) from MDENT")), QStringList{"0"});
    EXPECT_EQ(coluna(QStringLiteral("select count(*) from MDSAIDA")), QStringList{"0"});
    EXPECT_EQ(coluna(QStringLiteral("select count(*) from PASAIDA")), QStringList{"0"});
}


TEST_F(FormsEstoque, ExclusaoDeEntradaMaiorQueOEstoqueRecusaNomeandoOPrimeiroTamanho)
{
    estoque::Entrada e;
    e.item = {QStringLiteral("P1"), QStringLiteral("007"), tipo, {}};
    e.dia = QDate(2024, 5, 16);
    e.prod = QStringLiteral("SAPATO SOCIAL");
    e.quant.comGrade = true;
    e.quant.porTamanho[1] = Fx("4");
    e.quant.porTamanho[2] = Fx("10");
    Mostrado(estoque::GravaEntrada(estoque::Familia::PA, e));
    executa(QStringLiteral("update PAESTOQUE set QT2 = 3, QT3 = 6"));
    msgs.limpa();
    msgs.responde({BotaoMsg::Nao, BotaoMsg::Sim});
    TFPAEntExc f;
    f.ComGrade = true;
    abre(f, [&] {
        auto *grade = f.findChild<QTableView *>(QStringLiteral("DBGrid1"));
        EXPECT_EQ(titulosDaGrade(grade).mid(7, 3), (QStringList{"17/32", "18/33", "19/34"}));
        EXPECT_EQ(linhasDaGrade(grade).size(), 1);
        ASSERT_TRUE(botao(&f, "BtnExcluir")->isEnabled());
        botao(&f, "BtnExcluir")->click();   // Não
        botao(&f, "BtnExcluir")->click();   // Sim: refused
        EXPECT_EQ(linhasDaGrade(grade).size(), 1);
    });
    const QString confirma = QStringLiteral("Dt. Lançamento : 16/05/24\rProduto : P1 - SAPATO SOCIAL\rCor : 007 - AZUL\r"
                                            "Tipo : %1 - SAPATO\r\rConfirma Exclusão ?")
                                 .arg(tipo);
    EXPECT_EQ(msgs.textos(),
              (QStringList{confirma, confirma,
                           QStringLiteral("Estoque atual no tamanho 18/33 : 3\rQuantidade informada : 4\r\r"
                                          "Quantidade atual do estoque é menor que a quantidade da entrada que será "
                                          "excluida.  Estorno no estoque cancelado.")}));
    EXPECT_EQ(linhas(QStringLiteral("select QT2, QT3 from PAESTOQUE")), QStringList{"3|6"});
    EXPECT_EQ(coluna(QStringLiteral("select FLAG from PAENT")), QStringList{"1"});
}

TEST_F(FormsEstoque, ExclusaoDeSaidaSemLinhaDeEstoqueAvisaEExcluiAMesmaAssim)
{
    estoquePA(QStringLiteral("P1"), QStringLiteral("SAPATO SOCIAL"), QStringLiteral("007"), tipo, QStringLiteral("Não"),
              {8}, 0, 0);
    estoque::Saida s;
    s.item = {QStringLiteral("P1"), QStringLiteral("007"), tipo, {}};
    s.dia = QDate(2024, 5, 17);
    s.prod = QStringLiteral("SAPATO SOCIAL");
    s.quant.unica = Fx("2");
    Mostrado(estoque::GravaSaida(estoque::Familia::PA, s));
    Mostrado(estoque::ExcluiEstoque(estoque::Familia::PA, s.item));
    msgs.limpa();
    msgs.responde(BotaoMsg::Sim);
    TFPASaidaExc f;
    f.ComGrade = false;
    abre(f, [&] {
        auto *grade = f.findChild<QTableView *>(QStringLiteral("DBGrid1"));
        EXPECT_EQ(linhasDaGrade(grade).size(), 1);
        botao(&f, "BtnExcluir")->click();
        EXPECT_TRUE(linhasDaGrade(grade).isEmpty());
        EXPECT_FALSE(botao(&f, "BtnExcluir")->isEnabled());
    });
    // The launch date as the screens show it.
    EXPECT_EQ(msgs.textos().value(0), QStringLiteral("Dt. Lançamento : 17/05/24\rProduto : P1 - SAPATO SOCIAL\r"
                                                     "Cor : 007 - AZUL\rTipo : %1 - SAPATO\r\rConfirma Exclusão ?")
                                          .arg(tipo));
    EXPECT_EQ(msgs.textos().value(1), QStringLiteral("Não localizado produto no estoque.  Estorno cancelado."));
    EXPECT_EQ(coluna(QStringLiteral("select FLAG from PASAIDA")), QStringList{"3"});
    EXPECT_EQ(linhas(QStringLiteral("select QT1, FLAG from PAESTOQUE")), QStringList{"6|3"});
}

TEST_F(FormsEstoque, ExclusaoDefinitivaPedeDuasVezesESoComAcessoTotal)
{
    estoquePA(QStringLiteral("P1"), QStringLiteral("SAPATO SOCIAL"), QStringLiteral("007"), tipo, QStringLiteral("Não"),
              {8}, 0, 0);
    executa(QStringLiteral("insert into MDESTOQUE (CODPROD, PROD, PJ, CODFORNEC, FORNEC, QUANT, FLAG) "
                           "values ('D1', 'FITA', 'Sim', 5, 'CURTUME SUL', 3, 1)"));
    RegistroReal registro;
    QWidget principal;
    GanchosMenu g;
    g.janela = [&principal] { return &principal; };
    g.fechaTransacoes = [] {};
    bool administrador = false;
    g.administrador = [&administrador] { return administrador; };
    ConfigMenu cfg;
    cfg.Grade = QStringLiteral("Não");
    g.controle = [cfg] { return cfg; };
    MenusPrincipais menus(g);
    menus.ConfiguraMenu(cfg, AcessoMenu::total());

    // Without full access the finished-product and raw-material deletions do not open.
    for (const char *item : {"MenuPAOutrosPAEstExc1", "MenuMPOutrosMPEstExc1"}) {
        msgs.limpa();
        menus.escolhe(QString::fromLatin1(item));
        EXPECT_EQ(msgs.textos(), QStringList{QStringLiteral("Usuário atual não tem acesso a essa rotina.")});
    }
    // The miscellaneous-material one opens for anybody; Não at either question keeps the row.
    msgs.limpa();
    msgs.responde({BotaoMsg::Nao, BotaoMsg::Sim, BotaoMsg::Nao});
    {
        DialogosTeste d;
        d.espera<TFMDEstExc>([&](TFMDEstExc &f) {
            botao(&f, "BtnExcluir")->click();
            botao(&f, "BtnExcluir")->click();
            EXPECT_EQ(linhasDaGrade(f.findChild<QTableView *>(QStringLiteral("DBGrdMD"))).size(), 1);
            f.reject();
        });
        menus.escolhe(QStringLiteral("MenuOutrosMDEstExc"));
    }
    const QString confirma = QStringLiteral("Produto : D1 - FITA\rFornecedor : 5 - CURTUME SUL\r\rConfirma Exclusão ?");
    const QString aviso = QStringLiteral("Atenção!!!\r\rVocê está preste a excluir definitivamente do estoque o produto "
                                         "abaixo:\r\rProduto : D1 - FITA\rFornecedor : 5 - CURTUME SUL\r\rDeseja continuar?");
    EXPECT_EQ(msgs.textos(), (QStringList{confirma, confirma, aviso}));
    EXPECT_EQ(coluna(QStringLiteral("select FLAG from MDESTOQUE")), QStringList{"1"});

    // With full access: Sim twice deletes the row, stock and all.
    administrador = true;
    msgs.limpa();
    msgs.responde({BotaoMsg::Sim, BotaoMsg::Sim});
    {
        DialogosTeste d;
        d.espera<TFPAEstExc>([&](TFPAEstExc &f) {
            EXPECT_FALSE(f.ComGrade);
            botao(&f, "BtnExcluir")->click();
            EXPECT_TRUE(linhasDaGrade(f.findChild<QTableView *>(QStringLiteral("DBGrid1"))).isEmpty());
            EXPECT_FALSE(botao(&f, "BtnExcluir")->isEnabled());
            f.reject();
        });
        menus.escolhe(QStringLiteral("MenuPAOutrosPAEstExc1"));
    }
    EXPECT_EQ(msgs.mensagens().value(1).tipo, TipoMsg::Cuidado);
    EXPECT_EQ(linhas(QStringLiteral("select QT1, FLAG from PAESTOQUE")), QStringList{"8|3"});
}

// "&Incluir" of the stock lists opens the entry form of their kind, laid out for the grid
// kind asked, and an entry made there is in stock.
TEST_F(FormsEstoque, IncluirDaListaAbreOFormularioDeEntrada)
{
    // A user with full access (the list's "&Incluir" asks for the register's rights).
    struct AcessoTotal {
        AcessoTotal() { Administrador = true; }
        ~AcessoTotal() { Administrador = false; }
    } acessoTotal;
    RegistroReal registro;
    TFPAProdLoc *l = GaranteFPAProdLoc(nullptr);
    l->PermiteIncluir = true;
    l->FiltraGrade = true;
    msgs.responde(BotaoMsg::Sim);   // "Produto com grade"
    DialogosTeste d;
    d.espera<TFPAProdLoc>([&](TFPAProdLoc &f) {
         ASSERT_TRUE(f.BtnIncluir->isEnabled());
         f.BtnIncluir->click();
         f.reject();
     })
        .espera<TFPAEntInc>([&](TFPAEntInc &f) {
            EXPECT_TRUE(f.ComGrade);
            EXPECT_EQ(f.height(), 505);
            // While the entry form is open the list offers no inclusion.
            EXPECT_FALSE(l->PermiteIncluir);
            f.reject();
        });
    ExecutaModal(*l);
    EXPECT_TRUE(l->PermiteIncluir);
    EXPECT_EQ(msgs.textos(), QStringList{QStringLiteral("Produto com grade")});

    // The miscellaneous-material list asks nothing; an entry saved there is in stock.
    executa(QStringLiteral("insert into FORNEC (CODIGO, NOME, PJ, FLAG) values (5, 'CURTUME SUL', 'Sim', 1)"));
    TFMDProdLoc *md = GaranteFMDProdLoc(nullptr);
    md->PermiteIncluir = true;
    msgs.limpa();
    msgs.responde(BotaoMsg::Sim);   // a new product, asked once
    DialogosTeste d2;
    d2.espera<TFMDProdLoc>([&](TFMDProdLoc &f) {
          f.BtnIncluir->click();
          f.reject();
      })
        .espera<TFMDEntInc>([&](TFMDEntInc &f) {
            digita(campo(&f, "EdCodProd"), QStringLiteral("d1"));
            vai(campo(&f, "EdProd"));
            digita(campo(&f, "EdProd"), QStringLiteral("fita"));
            digita(campo(&f, "EdCodFornec"), QStringLiteral("5"));
            vai(campo(&f, "IEdQuant"));
            EXPECT_EQ(campo(&f, "EdFornec")->text(), QStringLiteral("CURTUME SUL"));
            digita(campo(&f, "IEdQuant"), QStringLiteral("2,5"));
            campo<QPushButton>(&f, "BtnGravar")->click();
            f.reject();
        });
    ExecutaModal(*md);
    EXPECT_EQ(linhas(QStringLiteral("select CODPROD, PROD, PJ, CODFORNEC, FORNEC, QUANT, QTENT from MDESTOQUE")),
              QStringList{"D1|FITA|Sim|5|CURTUME SUL|2.5|2.5"});
    EXPECT_EQ(linhas(QStringLiteral("select CODPROD, CODFORNEC, QUANT, DTLANC from MDENT")),
              QStringList{"D1|5|2.5|2024-05-17"});
    EXPECT_EQ(msgs.textos().count(QStringLiteral("Deseja incluir novo Produto?")), 1);
}

// The menu items open the real forms with the grid flag and at the height their opening
// gives them (the layouts fit in it).
TEST_F(FormsEstoque, MenusAbremOsFormulariosNaAlturaDada)
{
    RegistroReal registro;
    QWidget principal;
    GanchosMenu g;
    g.janela = [&principal] { return &principal; };
    g.fechaTransacoes = [] {};
    g.administrador = [] { return true; };
    struct Caso {
        const char *modo, *item;
        bool grade;
        int altura;
        int caixaLP;   // GBoxRelLP: -1 none, 0 hidden, 1 shown
    } casos[] = {
        {"Two", "MenuPAEstEntCGI", true, 505, -1},   {"Two", "MenuPAEstEntSGI", false, 425, -1},
        {"Two", "MenuPAEstSaidaCGI", true, 505, -1}, {"Two", "MenuPAEstSaidaSGI", false, 425, -1},
        {"Two", "MenuMPEstEntCGI", true, 442, 0},    {"Two", "MenuMPEstEntSGI", false, 402, 1},
        {"Não", "MenuMPEstEntInc", false, 362, 0},   {"Two", "MenuMPEstSaidaCGI", true, 400, -1},
        {"Two", "MenuMPEstSaidaSGI", false, 320, -1},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.item);
        ConfigMenu cfg;
        cfg.Grade = QString::fromUtf8(c.modo);
        g.controle = [cfg] { return cfg; };
        MenusPrincipais menus(g);
        menus.ConfiguraMenu(cfg, AcessoMenu::total());
        menus.AplicaAcessoMenu(AcessoMenu::total());
        DialogosTeste d;
        d.espera([&](QDialog &f) {
            EXPECT_EQ(f.height(), c.altura);
            const bool grade = f.property("ComGrade").isValid() ? f.property("ComGrade").toBool() : c.grade;
            EXPECT_EQ(grade, c.grade);
            if (auto *e = dynamic_cast<EntradaEstoque *>(&f)) {
                EXPECT_EQ(e->ComGrade, c.grade);
            }
            if (auto *s = dynamic_cast<SaidaEstoque *>(&f)) {
                EXPECT_EQ(s->ComGrade, c.grade);
            }
            if (c.caixaLP >= 0) {
                EXPECT_EQ(f.findChild<QWidget *>(QStringLiteral("GBoxRelLP"))->isVisible(), c.caixaLP == 1);
            }
            f.reject();
        });
        menus.escolhe(QString::fromLatin1(c.item));
        EXPECT_EQ(d.pendentes(), 0);
    }
}

// The deletion list of miscellaneous-material entries: found by the start of the name or
// by the launch date, in either order, and the row under the cursor is the one deleted.
TEST_F(FormsEstoque, ExclusaoDeEntradaProcuraPorNomeEPorData)
{
    auto entrada = [&](const char *cod, const char *prod, QDate dia, const char *quant) {
        estoque::Entrada e;
        e.item = {QString::fromLatin1(cod), {}, {}, QStringLiteral("5")};
        e.dia = dia;
        e.prod = QString::fromLatin1(prod);
        e.quant.unica = Fx(quant);
        e.linhaDia = {{QStringLiteral("PJ"), QStringLiteral("Sim")}, {QStringLiteral("FORNEC"), QStringLiteral("CURTUME SUL")}};
        Mostrado(estoque::GravaEntrada(estoque::Familia::MD, e));
    };
    entrada("D1", "FITA", QDate(2024, 5, 10), "2");
    entrada("D1", "FITA", QDate(2024, 5, 17), "3");
    entrada("D2", "AGULHA", QDate(2024, 5, 12), "7");
    msgs.limpa();
    msgs.responde(BotaoMsg::Sim);
    TFMDEntExc f;
    abre(f, [&] {
        auto *grade = f.findChild<QTableView *>(QStringLiteral("DBGrdMD"));
        EXPECT_EQ(titulosDaGrade(grade), (QStringList{"Dt. Lanç.", "Código", "Produto", "Cód. Fornec.", "Fornecedor", "Quant."}));
        EXPECT_EQ(linhasDaGrade(grade).size(), 3);
        EXPECT_EQ(foco(), campo(&f, "EdEntExc"));
        QTest::keyClicks(campo(&f, "EdEntExc"), QStringLiteral("fi"));
        EXPECT_EQ(FModuleMD->IBDSMDEnt->campo(QStringLiteral("PROD")).asString(), QStringLiteral("FITA"));
        // By date: newest first, the date field with today.
        f.findChild<QRadioButton *>(QStringLiteral("RBtnDtLanc"))->click();
        EXPECT_EQ(foco(), campo(&f, "MEdEntExc"));
        EXPECT_EQ(campo(&f, "MEdEntExc")->text(), QStringLiteral("17/05/24"));
        digita(campo(&f, "MEdEntExc"), QStringLiteral("100524"));
        vai(grade);
        EXPECT_EQ(FModuleMD->IBDSMDEnt->campo(QStringLiteral("DTLANC")).asDate(), QDate(2024, 5, 10));
        botao(&f, "BtnExcluir")->click();
        EXPECT_EQ(linhasDaGrade(grade).size(), 2);
    });
    EXPECT_EQ(msgs.textos().value(0), QStringLiteral("Dt. Lançamento : 10/05/24\rProduto : D1 - FITA\r"
                                                     "Fornecedor : 5 - CURTUME SUL\r\rConfirma Exclusão ?"));
    EXPECT_EQ(linhas(QStringLiteral("select DTLANC, FLAG from MDENT where CODPROD = 'D1' order by DTLANC")),
              (QStringList{"2024-05-10|3", "2024-05-17|1"}));
    EXPECT_EQ(linhas(QStringLiteral("select QUANT, DTENT, QTENT from MDESTOQUE where CODPROD = 'D1'")),
              QStringList{"3|2024-05-17|3"});
}

// A miscellaneous material sold by two suppliers: its code alone names no supplier, the
// supplier typed then picks the stock row the exit comes from.
TEST_F(FormsEstoque, SaidaDeMaterialDiversoPeloFornecedor)
{
    executa(QStringLiteral("insert into FORNEC (CODIGO, NOME, PJ, FLAG) values (5, 'CURTUME SUL', 'Sim', 1)"));
    executa(QStringLiteral("insert into FORNEC (CODIGO, NOME, PJ, FLAG) values (6, 'AVIAMENTOS', 'Sim', 1)"));
    for (const char *forn : {"5", "6"})
        executa(QStringLiteral("insert into MDESTOQUE (CODPROD, PROD, PJ, CODFORNEC, FORNEC, QUANT, ESTMIN, FLAG) "
                               "values ('D1', 'FITA', 'Sim', ?, ?, ?, 0, 1)"),
                {QString::fromLatin1(forn), forn[0] == '5' ? QStringLiteral("CURTUME SUL") : QStringLiteral("AVIAMENTOS"),
                 forn[0] == '5' ? 3 : 10});
    TFMDSaidaInc f;
    abre(f, [&] {
        digita(campo(&f, "EdCodProd"), QStringLiteral("d1"));
        vai(campo(&f, "EdProd"));
        EXPECT_EQ(foco(), f.findChild<QCheckBox *>(QStringLiteral("ChBoxPJ")));
        EXPECT_EQ(campo(&f, "EdProd")->text(), QStringLiteral("FITA"));
        EXPECT_EQ(campo(&f, "EdCodFornec")->text(), QString());
        digita(campo(&f, "EdCodFornec"), QStringLiteral("6"));
        vai(campo(&f, "IEdQuant"));
        EXPECT_EQ(campo(&f, "EdFornec")->text(), QStringLiteral("AVIAMENTOS"));
        EXPECT_EQ(campo(&f, "IEdEstAtual")->text(), QStringLiteral("10,000"));
        digita(campo(&f, "IEdQuant"), QStringLiteral("4"));
        botao(&f, "BtnGravar")->click();
    });
    EXPECT_EQ(msgs.textos(), QStringList{});
    EXPECT_EQ(linhas(QStringLiteral("select CODFORNEC, QUANT, QTSAIDA from MDESTOQUE order by CODFORNEC")),
              (QStringList{"5|3|<null>", "6|6|4"}));
    EXPECT_EQ(linhas(QStringLiteral("select CODPROD, PROD, PJ, CODFORNEC, FORNEC, QUANT, DTLANC from MDSAIDA")),
              QStringList{"D1|FITA|Sim|6|AVIAMENTOS|4|2024-05-17"});
}

} // namespace

namespace {

// The rows a grid shows once the user has scrolled it to the end, as many times as it
// takes for no further row to come.
QStringList linhasAteOFim(QTableView *g, int coluna1, int coluna2)
{
    QScrollBar *b = g->verticalScrollBar();
    for (int antes = -1; antes != g->model()->rowCount();) {
        antes = g->model()->rowCount();
        QApplication::processEvents();
        b->setValue(b->maximum());
    }
    QStringList r;
    for (int i = 0; i < g->model()->rowCount(); ++i)
        r << g->model()->index(i, coluna1).data().toString() + QLatin1Char('/') + g->model()->index(i, coluna2).data().toString();
    return r;
}

// 252 exit rows (84 products in three colours whose names sort against their codes): the list
// shows its first page and the rest as it is scrolled; whole, it is ordered by the product's
// name, the colour's and type's names and the newest day, or by the newest day, then the
// names; a search by name reads on to its row.
TEST_F(FormsEstoque, ExclusaoDeSaidaLeAosPoucosNaOrdemDosNomes)
{
    corPA(QStringLiteral("001"), QStringLiteral("VERDE"));
    corPA(QStringLiteral("009"), QStringLiteral("AMARELO"));
    executa(QStringLiteral("execute block as declare i integer = 1; declare c integer; begin while (i <= 84) do begin c = 0; "
                           "while (c < 3) do begin "
                           "insert into PASAIDA (CODPROD, PROD, CODCOR, CODTIPO, QT1, DTLANC, GRADE, UDHUM, FLAG) values ('P' || :i, "
                           "'PRODUTO ' || lpad(mod(:i * 37, 101), 3, '0'), decode(:c, 0, '001', 1, '007', '009'), '%1', 1, "
                           "dateadd(day, mod(:i * 7 + :c * 11, 30), date '2024-01-01'), 'Não', 'U', 1); c = c + 1; end i = i + 1; end end")
                .arg(tipo));
    struct Linha {
        QString codProd, prod, codCor, cor;
        QDate dia;
    };
    const QMap<QString, QString> cores{{"001", "VERDE"}, {"007", "AZUL"}, {"009", "AMARELO"}};
    std::vector<Linha> todas;
    for (int i = 1; i <= 84; ++i)
        for (int c = 0; c < 3; ++c) {
            const QString cod = QStringList{"001", "007", "009"}[c];
            todas.push_back({QStringLiteral("P%1").arg(i), QStringLiteral("PRODUTO %1").arg((i * 37) % 101, 3, 10, QLatin1Char('0')),
                             cod, cores[cod], QDate(2024, 1, 1).addDays((i * 7 + c * 11) % 30)});
        }
    auto ordem = [&](const std::function<bool(const Linha &, const Linha &)> &antes) {
        std::vector<Linha> v = todas;
        std::sort(v.begin(), v.end(), antes);
        QStringList r;
        for (const Linha &l : v)
            r << l.codProd + QLatin1Char('/') + l.codCor;
        return r;
    };
    const QStringList porProduto = ordem([](const Linha &a, const Linha &b) {
        return a.prod != b.prod ? a.prod < b.prod : a.cor < b.cor;
    });
    const QStringList porData = ordem([](const Linha &a, const Linha &b) {
        return a.dia != b.dia ? a.dia > b.dia : a.prod != b.prod ? a.prod < b.prod : a.cor < b.cor;
    });
    TFPASaidaExc f;
    f.ComGrade = false;
    abre(f, [&] {
        auto *grade = f.findChild<QTableView *>(QStringLiteral("DBGrid1"));
        EXPECT_EQ(grade->model()->rowCount(), 100);
        EXPECT_EQ(linhasAteOFim(grade, 1, 3), porProduto);
        // The last product by name, beyond the first page of a list opened again.
        f.findChild<QRadioButton *>(QStringLiteral("RBtnDtLanc"))->click();
        EXPECT_EQ(grade->model()->rowCount(), 100);
        EXPECT_EQ(linhasAteOFim(grade, 1, 3), porData);
        f.findChild<QRadioButton *>(QStringLiteral("RBtnProduto"))->click();
        ASSERT_EQ(grade->model()->rowCount(), 100);
        QTest::keyClicks(campo(&f, "EdSaidaExc"), QStringLiteral("produto 100"));
        EXPECT_EQ(FModulePA->IBDSPASaida->campo(QStringLiteral("PROD")).asString(), QStringLiteral("PRODUTO 100"));
        EXPECT_EQ(FModulePA->IBDSPASaida->campo(QStringLiteral("COR")).asString(), QStringLiteral("AMARELO"));
    });
}

// 250 stock rows of finished products: the definitive deletion opens on the first page,
// reads on as the grid scrolls or the search text goes further, and after a deletion stands
// on the row that took the deleted one's place, every other row still listed in order.
TEST_F(FormsEstoque, ExclusaoDefinitivaLeAosPoucos)
{
    executa(QStringLiteral("execute block as declare i integer = 1; begin while (i <= 250) do begin "
                           "insert into PAESTOQUE (CODPROD, PROD, CODCOR, CODTIPO, GRADE, QT1, FLAG) values ('P' || :i, "
                           "'PRODUTO ' || lpad(mod(:i * 37, 251), 3, '0'), '007', '%1', 'Não', 1, 1); i = i + 1; end end")
                .arg(tipo));
    const QStringList porNome = coluna(QStringLiteral("select PROD from PAESTOQUE order by PROD"));
    ASSERT_EQ(porNome.size(), 250);
    db::DataSet *ds = FModulePA->IBDSPAEstoque;
    msgs.responde({BotaoMsg::Sim, BotaoMsg::Sim});
    TFPAEstExc f;
    f.ComGrade = false;
    abre(f, [&] {
        auto *grade = f.findChild<QTableView *>(QStringLiteral("DBGrid1"));
        EXPECT_EQ(ds->linhasLidas(), 100);
        EXPECT_EQ(grade->model()->rowCount(), 100);
        // The name typed lies beyond the first page: the list reads on to it.
        QTest::keyClicks(campo(&f, "EdExc"), QStringLiteral("produto 200"));
        EXPECT_EQ(ds->campo(QStringLiteral("PROD")).asString(), QStringLiteral("PRODUTO 200"));
        const int linha = ds->recNo();
        botao(&f, "BtnExcluir")->click();
        EXPECT_EQ(ds->recNo(), linha);
        EXPECT_EQ(ds->campo(QStringLiteral("PROD")).asString(), QStringLiteral("PRODUTO 201"));
        QStringList nomes;
        for (const QString &l : linhasAteOFim(grade, 3, 3))
            nomes << l.section(QLatin1Char('/'), 0, 0);
        QStringList restantes = porNome;
        restantes.removeOne(QStringLiteral("PRODUTO 200"));
        EXPECT_EQ(nomes, restantes);
    });
    EXPECT_EQ(coluna(QStringLiteral("select FLAG from PAESTOQUE where PROD = 'PRODUTO 200'")), QStringList{"3"});
}

} // namespace
