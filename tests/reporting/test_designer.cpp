// The layout designer and its property editor: finding a report by its footer code,
// walking its bands and elements, editing them on the live report, and saving, replacing
// and deleting stored layouts that the report base then applies.

#include "test_base_apoio.h"
#include "widget_teste.h"

#include "core/menus/registro_formularios.h"
#include "reporting/base/codigo_relatorio.h"
#include "reporting/base/desenho.h"
#include "reporting/designer/TFRPadraoNewLayout.h"
#include "reporting/designer/registro_designer.h"
#include "reporting/designer/visao_layout.h"
#include "support/dialogos_teste.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace vx;
using namespace vx::rel;
using namespace vx::teste;

namespace {

// Fails quietly for the caller: after a bad code the form may hold no report or still hold the
// previous one, so a test that goes on to use FormRelatorio() asserts on it first.
void mostra(TFRPadraoNewLayout &f, const QString &codigo)
{
    WidgetDe<QLineEdit>(f, "EdRelatorio")->setText(codigo);
    WidgetDe<QToolButton>(f, "BtnBuscar")->click();
}

// Gives an empty string when nothing is selected, so seleciona() can compare names even before a
// report is shown.
QString nomeSelecionado(const TFRPadraoNewLayout &f)
{
    return f.selecionado() ? f.selecionado()->objectName() : QString();
}

// Walks forward until the item of that name is selected.
void seleciona(TFRPadraoNewLayout &f, const QString &nome)
{
    // The bound keeps an unknown name from looping forever. The walk is a cycle, so with n items n
    // - 1 steps reach any of them; the loop allows n + 1.
    const int n = int(f.itensPasseio().size());
    for (int i = 0; i <= n && nomeSelecionado(f) != nome; ++i)
        f.BtnNextClick();
    // A fatal assertion in a helper ends the helper alone. The calling test goes on, with whatever
    // item the walk stopped at.
    ASSERT_EQ(nomeSelecionado(f), nome);
}

// Keeps the order of the list, so comparing two results checks the order of the walk as well as
// its members.
QStringList nomes(const QList<QObject *> &l)
{
    QStringList r;
    for (QObject *o : l)
        r << o->objectName();
    return r;
}

// Every item of the live report as a stored row would hold it.
QStringList estado(TFRPadraoNewLayout &f)
{
    // Tests take this list before and after an action and compare the two, so a change to one
    // captured property of one item is enough to make them differ. The chained arg() calls fill
    // the lowest place numbers still open: the five texts take %1 to %5, the four numbers %6 to %9
    // and the last three %10 to %12. Reordering the calls would swap values without an error.
    QStringList r;
    for (QObject *o : f.itensPasseio()) {
        const ObjetoLayout l = CapturaObjeto(o);
        r << QStringLiteral("%1|%2|%3|%4|%5|%6,%7,%8,%9|%10|%11|%12")
                 .arg(l.nome, l.caption, SimNao(l.habilitado), l.fonte, QString::number(l.tamanhoFonte))
                 .arg(l.esquerda)
                 .arg(l.topo)
                 .arg(l.largura)
                 .arg(l.altura)
                 .arg(l.alinhamento, SimNao(l.negrito), SimNao(l.autoTamanho));
    }
    // The last line holds what belongs to the report and not to an item: its font family and four
    // margins.
    const Margens m = f.FormRelatorio()->margens();
    r << QStringLiteral("%1 %2 %3 %4 %5").arg(f.FormRelatorio()->fonte().family()).arg(m.superior).arg(m.inferior)
             .arg(m.esquerda).arg(m.direita);
    return r;
}

// Bands B1 (objects added bottom first) and B2 (no objects) after the base's bands.
class RelCiclo : public TFRPadraoRel
{
public:
    // The object name given here is what the report's code is computed from in the walk test,
    // while the fixture registers the class under TFRCiclo.
    explicit RelCiclo(QObject *dono = nullptr) : TFRPadraoRel(dono, QStringLiteral("FRCiclo"))
    {
        // O2 is created first and lies further left (0 against 90), but O1 is higher (top 2
        // against 20). An order by creation or by left edge would give O2, O1, so the O1, O2 the
        // walk test expects can come from the top edge alone.
        Banda *b1 = criaBanda(TipoBanda::Detalhe, QStringLiteral("B1"), 40);
        b1->criaRotulo(QStringLiteral("O2"), QRectF(0, 20, 50, 16), QStringLiteral("dois"));
        b1->criaRotulo(QStringLiteral("O1"), QRectF(90, 2, 50, 16), QStringLiteral("um"));
        // An empty band makes the walk step from a band straight to whatever follows it, with no
        // element between.
        criaBanda(TipoBanda::Sumario, QStringLiteral("B2"), 20);
    }
};

// Everything a page shows, item by item, but the footer code (which carries the layout).
QStringList retrato(const Documento &d, const QString &origem)
{
    // Coordinates are written with one decimal, so rounding noise in the layout arithmetic does
    // not make two equal pages differ. Items from all pages go into one list, in page order.
    QStringList r;
    for (const Pagina &p : d.paginas)
        for (const ItemPagina &i : p.itens)
            if (i.origem == origem)
                r << QStringLiteral("%1|%2,%3,%4,%5|%6|%7")
                         .arg(i.texto)
                         .arg(i.ret.left(), 0, 'f', 1)
                         .arg(i.ret.top(), 0, 'f', 1)
                         .arg(i.ret.width(), 0, 'f', 1)
                         .arg(i.ret.height(), 0, 'f', 1)
                         .arg(i.fonte.toString(), i.cor.name());
    return r;
}

// Lists each origin once, in order of first appearance. Two documents give equal lists when the
// same objects were drawn and first came up in the same order.
QStringList origens(const Documento &d)
{
    QStringList r;
    for (const Pagina &p : d.paginas)
        for (const ItemPagina &i : p.itens)
            if (!r.contains(i.origem))
                r << i.origem;
    return r;
}

} // namespace

// Gives each test its own designer, already on screen, on top of the database and message helpers
// of the base fixture. Tests drive it through its widgets by object name, so renaming a widget in
// the form breaks them.
class Designer : public BancoRelatorios
{
protected:
    void SetUp() override
    {
        // The base goes first, so the report class is registered and the form built on an
        // environment that is already set up. TearDown undoes the steps in reverse.
        BancoRelatorios::SetUp();
        RegistraRelatorio<RelCiclo>(QStringLiteral("TFRCiclo"));
        f = std::make_unique<TFRPadraoNewLayout>();
        f->show();
    }
    void TearDown() override
    {
        // The form has to go here. Left to the unique_ptr's own destructor it would outlive
        // TearDown, and so be destroyed after the registration and the base fixture's resources
        // were gone.
        f.reset();
        RemoveRegistroRelatorio(QStringLiteral("TFRCiclo"));
        BancoRelatorios::TearDown();
    }

    // Counts the rows not marked with Flag 3, the mark that takes a row out of use without
    // removing it. A row whose Flag is null is not counted either, since the comparison is then
    // unknown. The table name is pasted into the text because SQL cannot bind it as a parameter.
    int ativos(const QString &tabela)
    {
        return valor(QStringLiteral("select count(*) from %1 where Flag <> 3").arg(tabela)).toInt();
    }
    // Sets the default box on each call, so salva("A") clears a tick left by a loaded layout. The
    // button must be enabled: click() on a disabled button does nothing, and the save would be
    // skipped without a message.
    void salva(const QString &nome, bool padrao = false)
    {
        WidgetDe<QLineEdit>(*f, "EdNewName")->setText(nome);
        WidgetDe<QCheckBox>(*f, "ChBoxRelDefault")->setChecked(padrao);
        WidgetDe<QToolButton>(*f, "SBtnSalvar")->click();
    }

    // Built anew in SetUp, so neither selection nor loaded layout carries over from one test to
    // the next.
    std::unique_ptr<TFRPadraoNewLayout> f;
};

TEST(DesignerRegistro, OItemDoMenuAbreODesigner)
{
    // Has to come before the first check, which expects the name to be unregistered at this point;
    // otherwise an earlier registration could hide that RegistraFormulariosLayout() did nothing.
    SubstituiRegistroForm guarda(QStringLiteral("TFRPadraoNewLayout"));
    EXPECT_FALSE(FormRegistrado(QStringLiteral("TFRPadraoNewLayout")));
    RegistraFormulariosLayout();
    ASSERT_EQ(TipoRegistroDoForm(QStringLiteral("TFRPadraoNewLayout")), TipoRegistro::Form);
    // The factory hands back a plain QDialog pointer. The unique_ptr deletes it, and the
    // dynamic_cast below proves which class was really built.
    std::unique_ptr<QDialog> d(FabricaDoForm(QStringLiteral("TFRPadraoNewLayout"))(nullptr, AjustesAbertura()));
    EXPECT_NE(dynamic_cast<TFRPadraoNewLayout *>(d.get()), nullptr);
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Novo Layout"));
}

TEST_F(Designer, OCodigoMostraORelatorioDoBanco)
{
    // Four spellings of one code: with dots, without them, with a dash but no layout number after
    // it, and in lower case. All must lead to the same report.
    for (const char *codigo : {"F.636.E61.624", "F636E61624", "F.636.E61.624-", "f.636.e61.624"}) {
        mostra(*f, QString::fromLatin1(codigo));
        ASSERT_NE(f->FormRelatorio(), nullptr) << codigo;
        EXPECT_NE(dynamic_cast<RelBancoTeste *>(f->FormRelatorio()), nullptr);
        EXPECT_EQ(f->FormRelatorio()->objectName(), QStringLiteral("FRBanco"));
        // The box is normalised only in case and trailing dash: f.636.e61.624 becomes
        // F.636.E61.624, while F636E61624 stays without dots.
        EXPECT_EQ(WidgetDe<QLineEdit>(*f, "EdRelatorio")->text(), QString::fromLatin1(codigo).toUpper().remove(
                                                               QRegularExpression(QStringLiteral("-$"))));
        // The first band is selected and the report is on screen.
        EXPECT_EQ(nomeSelecionado(*f), QStringLiteral("PageHeaderBandPadrao"));
        // The form and the view each expose a selection; both must point to the same object, or
        // the editor would describe one item while another is highlighted.
        EXPECT_EQ(f->visao()->selecao(), f->selecionado());
        EXPECT_EQ(WidgetDe<QScrollArea>(*f, "ScrRelatorio")->widget(), f->visao());
        // No layout was loaded with the report, so there is nothing to delete and no name to show.
        EXPECT_FALSE(WidgetDe<QToolButton>(*f, "SBtnExcluir")->isEnabled());
        EXPECT_TRUE(WidgetDe<QLineEdit>(*f, "EdNewName")->text().isEmpty());
    }
    // The page footer is never listed.
    EXPECT_FALSE(nomes(f->itensPasseio()).contains(QStringLiteral("PageFooterBandPadrao")));
    EXPECT_FALSE(nomes(f->itensPasseio()).contains(QStringLiteral("QRLblRelName")));
    EXPECT_TRUE(msgs.vazio());
}

TEST_F(Designer, CodigosErradosDaoSuasMensagens)
{
    // Two kinds of failure. A malformed code is refused before anything changes: F.636.E61.62 has
    // nine significant characters, an odd number, and the MX suffix has no number after the M. A
    // well-formed code that leads to no report, or an empty one, resets the form.
    const struct {
        const char *codigo;
        const char *mensagem;
        bool limpa;  // the form goes back to its start
    } casos[] = {
        {"F.636.E61.62", "A quantidade de dígitos significativos têm que ser par", false},
        {"F.636.E61.624-MX", "Dígito de controle inválido", false},
        {"F.636.E61.634", "Relatório não localizado!", true},  // FRBancn: no such report
        {"", "Relatório não localizado!", true},
    };
    for (const auto &c : casos) {
        // Shows a good report before each bad code. Without it, a report that was kept and a form
        // that was cleared could not be told apart.
        mostra(*f, QStringLiteral("F.636.E61.624"));
        ASSERT_NE(f->FormRelatorio(), nullptr);
        // Drops earlier messages, so that unica() answers for the bad code alone.
        msgs.limpa();
        mostra(*f, QString::fromLatin1(c.codigo));
        EXPECT_EQ(msgs.unica(), QString::fromUtf8(c.mensagem)) << c.codigo;
        if (c.limpa) {
            EXPECT_EQ(f->FormRelatorio(), nullptr) << c.codigo;
            EXPECT_TRUE(WidgetDe<QLineEdit>(*f, "EdRelatorio")->text().isEmpty());
            EXPECT_NE(WidgetDe<QScrollArea>(*f, "ScrRelatorio")->widget(), f->visao());
        } else {
            // Nothing new shown; the report on screen stays.
            EXPECT_NE(f->FormRelatorio(), nullptr) << c.codigo;
        }
    }
    // Only the characters of a code can be typed.
    QLineEdit *ed = WidgetDe<QLineEdit>(*f, "EdRelatorio");
    // Keys are sent one by one because setText() is not checked by a QLineEdit validator. Of
    // f.6x3-mZ7 the x and the Z are dropped, and f and m become capitals: F.63-M7.
    ed->clear();
    ed->setFocus();
    QTest::keyClicks(ed, QStringLiteral("f.6x3-mZ7"));
    EXPECT_EQ(ed->text(), QStringLiteral("F.63-M7"));
}

TEST_F(Designer, OPasseioEUmCicloDeBandasEObjetos)
{
    // The code is computed from the object name, so this test does not depend on a literal that
    // would have to be kept in step with it.
    mostra(*f, CodigoIdentificacao(QStringLiteral("FRCiclo")));
    ASSERT_NE(f->FormRelatorio(), nullptr);
    // What the base class brings to every report built this way: each band is followed by its own
    // elements. RelCiclo adds four items, which makes a cycle of eleven.
    const QStringList base{QStringLiteral("PageHeaderBandPadrao"), QStringLiteral("QRSysDataData"),
                           QStringLiteral("QRLblTitulo"), QStringLiteral("QRSysDataPag"),
                           QStringLiteral("TitleBandPadrao"), QStringLiteral("QRDBTxtRazaoSoc"),
                           QStringLiteral("QRLblFoneFax")};
    const QStringList ciclo{QStringLiteral("B1"), QStringLiteral("O1"), QStringLiteral("O2"), QStringLiteral("B2")};
    EXPECT_EQ(nomes(f->itensPasseio()), base + ciclo);

    seleciona(*f, QStringLiteral("B1"));
    // Starts with the item already selected, so four clicks give five names. The fourth leaves B2,
    // the last item, and wraps round to the first band.
    QStringList adiante{nomeSelecionado(*f)};
    for (int i = 0; i < 4; ++i) {
        WidgetDe<QToolButton>(*f, "BtnNext")->click();
        adiante << nomeSelecionado(*f);
    }
    EXPECT_EQ(adiante, (QStringList{QStringLiteral("B1"), QStringLiteral("O1"), QStringLiteral("O2"), QStringLiteral("B2"),
                                    QStringLiteral("PageHeaderBandPadrao")}));
    // The selection is now on the first band, so the first click back wraps to B2. Going back from
    // B1 reaches QRLblFoneFax, the last element of the band before it, and not that band itself.
    QStringList atras;
    for (int i = 0; i < 6; ++i) {
        WidgetDe<QToolButton>(*f, "BtnPrior")->click();
        atras << nomeSelecionado(*f);
    }
    EXPECT_EQ(atras, (QStringList{QStringLiteral("B2"), QStringLiteral("O2"), QStringLiteral("O1"), QStringLiteral("B1"),
                                  QStringLiteral("QRLblFoneFax"), QStringLiteral("QRDBTxtRazaoSoc")}));
    EXPECT_EQ(WidgetDe<QLabel>(*f, "LblObjectName")->text(), QStringLiteral("QRDBTxtRazaoSoc"));
}

TEST_F(Designer, OItemSelecionadoApareceDestacado)
{
    mostra(*f, QStringLiteral("F.636.E61.624"));
    // Below the page header (40), the title (55) and the column header (20), at the right
    // end of the detail band, where it has no element.
    const QPoint ponto(4 + 700, 4 + 40 + 55 + 20 + 9);
    // Draws the view afresh on each call, so the pixel shows the selection as it is at that
    // moment. With the offsets above, the point is x 704, y 128.
    auto cor = [&] { return f->visao()->grab().toImage().pixelColor(ponto); };
    EXPECT_EQ(cor(), QColor(Qt::white));
    seleciona(*f, QStringLiteral("QRBndDetalhe"));
    EXPECT_EQ(cor(), VisaoLayout::corDestaque());
    EXPECT_EQ(VisaoLayout::corDestaque(), QColor(0xDD, 0xDD, 0x00));
    // Moving one item on must clear the band again; a view that repainted just the newly selected
    // item would leave the old highlight behind.
    f->BtnNextClick();
    EXPECT_EQ(cor(), QColor(Qt::white));
    // The highlight is the view's: the band keeps its own colour.
    EXPECT_EQ(f->FormRelatorio()->componente<Banda>(QStringLiteral("QRBndDetalhe"))->cor(), QColor(Qt::white));
}

TEST_F(Designer, SoRotulosComunsTemOCaptionEditavel)
{
    mostra(*f, QStringLiteral("F.636.E61.624"));
    QLineEdit *caption = WidgetDe<QLineEdit>(*f, "EdObjectCaption");
    // Two labels of the base, a database text, a band and a shape: being a label is not enough to
    // make the caption editable. The box shows a placeholder for them, which must not be taken for
    // the item's caption.
    for (const char *nome : {"QRLblTitulo", "QRLblFoneFax", "QRDBTxtNome", "QRBndDetalhe", "QRShpLinha"}) {
        seleciona(*f, QString::fromLatin1(nome));
        EXPECT_FALSE(caption->isEnabled()) << nome;
        EXPECT_EQ(caption->text(), QStringLiteral("Desabilitado...")) << nome;
    }
    seleciona(*f, QStringLiteral("QRLblNome"));
    EXPECT_TRUE(caption->isEnabled());
    EXPECT_EQ(caption->text(), QStringLiteral("Nome"));
    // The edit is live: setting the text of the box changes the label on the report at once, with
    // no separate step to apply it.
    caption->setText(QStringLiteral("Nome do banco"));
    EXPECT_EQ(f->FormRelatorio()->componente<Rotulo>(QStringLiteral("QRLblNome"))->caption(),
              QStringLiteral("Nome do banco"));
}

TEST_F(Designer, OEditorMostraOQueCabeACadaClasse)
{
    mostra(*f, QStringLiteral("F.636.E61.624"));
    // Returns the enabled ones of a sample of editor widgets, in the order listed here, which the
    // expected lists below must follow. isEnabled() is also false for a widget whose parent is
    // disabled.
    auto habilitados = [this] {
        QStringList r;
        for (const char *n : {"GrpFonte", "FontCBoxObject", "CBoxAlignment", "ChBoxAlignToBand", "ChBoxObjectAutoSize",
                              "SEdObjectLeft", "SEdObjectHeight", "SBtnPositionLeft", "ChBoxObjectEnabled"})
            if (f->findChild<QWidget *>(QString::fromLatin1(n))->isEnabled())
                r << QString::fromLatin1(n);
        return r;
    };
    const QStringList todos{QStringLiteral("GrpFonte"), QStringLiteral("FontCBoxObject"), QStringLiteral("CBoxAlignment"),
                            QStringLiteral("ChBoxAlignToBand"), QStringLiteral("ChBoxObjectAutoSize"),
                            QStringLiteral("SEdObjectLeft"), QStringLiteral("SEdObjectHeight"),
                            QStringLiteral("SBtnPositionLeft"), QStringLiteral("ChBoxObjectEnabled")};
    // A database text uses the whole sample. Its values, font Arial, left 80 and width 200, show
    // that the boxes were filled from the item and not merely enabled.
    seleciona(*f, QStringLiteral("QRDBTxtNome"));
    EXPECT_EQ(habilitados(), todos);
    EXPECT_EQ(WidgetDe<QFontComboBox>(*f, "FontCBoxObject")->currentText(), QStringLiteral("Arial"));
    EXPECT_EQ(WidgetDe<QSpinBox>(*f, "SEdObjectLeft")->value(), 80);
    EXPECT_EQ(WidgetDe<QSpinBox>(*f, "SEdObjectWidth")->value(), 200);
    // A shape has no text, so the font, alignment and automatic size controls go, while position,
    // size and enabled state stay.
    seleciona(*f, QStringLiteral("QRShpLinha"));
    EXPECT_EQ(habilitados(), (QStringList{QStringLiteral("SEdObjectLeft"), QStringLiteral("SEdObjectHeight"),
                                          QStringLiteral("SBtnPositionLeft"), QStringLiteral("ChBoxObjectEnabled")}));
    // A band: only its height and enabled state can change.
    seleciona(*f, QStringLiteral("QRBndDetalhe"));
    EXPECT_EQ(habilitados(), (QStringList{QStringLiteral("SEdObjectHeight"), QStringLiteral("ChBoxObjectEnabled")}));
    // Both edits must reach the live band directly. The box starts ticked for an enabled band, so
    // one click unticks it and disables the band.
    WidgetDe<QSpinBox>(*f, "SEdObjectHeight")->setValue(25);
    WidgetDe<QCheckBox>(*f, "ChBoxObjectEnabled")->click();
    const Banda *detalhe = f->FormRelatorio()->componente<Banda>(QStringLiteral("QRBndDetalhe"));
    EXPECT_DOUBLE_EQ(detalhe->altura(), 25);
    EXPECT_FALSE(detalhe->habilitada());
}

// Filling the editor from an item never applies anything back to the item.
TEST_F(Designer, PreencherOEditorNaoMudaORelatorio)
{
    mostra(*f, QStringLiteral("F.636.E61.624"));
    // Taken before any step, since each selection rewrites the editor's boxes, and setting a box
    // by program can raise the same change signals as an edit by hand.
    const QStringList antes = estado(*f);
    const int n = int(f->itensPasseio().size());
    // Goes more than once round the cycle in each direction, so each item is loaded both ways and
    // both wraps are crossed. From the first item, n + 2 steps forward and n + 3 back end on the
    // last one.
    for (int i = 0; i < n + 2; ++i)
        f->BtnNextClick();
    for (int i = 0; i < n + 3; ++i)
        f->BtnPriorClick();
    // The last line of estado() holds the report's font and margins, so a change to these by the
    // reload would show too.
    f->CarregaRelatorio();
    EXPECT_EQ(estado(*f), antes);
}

TEST_F(Designer, BotoesDePosicaoNaBanda)
{
    mostra(*f, QStringLiteral("F.636.E61.624"));
    seleciona(*f, QStringLiteral("QRLblTotal"));  // 100 wide, 16 high, in a band 718 wide and 24 high
    // Stays valid through the clicks, which change the element in place and do not rebuild the
    // report.
    const Elemento *total = f->FormRelatorio()->componente<Elemento>(QStringLiteral("QRLblTotal"));
    // The cases run in order on one label, each starting where the last one left it. Across:
    // centre (718 - 100) / 2 = 309, right 718 - 100 = 618. Down: bottom 24 - 16 = 8, centre (24 -
    // 16) / 2 = 4. A horizontal button must leave the top alone, and a vertical one the left.
    const struct {
        const char *botao;
        double esquerda, topo;
    } casos[] = {
        {"SBtnPositionHorzCenter", 309, 4}, {"SBtnPositionRight", 618, 4}, {"SBtnPositionLeft", 0, 4},
        {"SBtnPositionBottom", 0, 8},       {"SBtnPositionVertCenter", 0, 4}, {"SBtnPositionTop", 0, 0},
    };
    for (const auto &c : casos) {
        WidgetDe<QToolButton>(*f, c.botao)->click();
        EXPECT_DOUBLE_EQ(total->esquerda(), c.esquerda) << c.botao;
        EXPECT_DOUBLE_EQ(total->topo(), c.topo) << c.botao;
        // The boxes show what the item has.
        EXPECT_EQ(WidgetDe<QSpinBox>(*f, "SEdObjectLeft")->value(), int(c.esquerda)) << c.botao;
    }
}

TEST_F(Designer, MargensPosicoesETamanhosCabemNaPagina)
{
    mostra(*f, QStringLiteral("F.636.E61.624"));
    EXPECT_EQ(WidgetDe<QSpinBox>(*f, "SEdMarginLeft")->maximum(), 80);
    EXPECT_EQ(WidgetDe<QSpinBox>(*f, "SEdMarginTop")->maximum(), 123);
    // QSpinBox cuts a value above its maximum down to it, so 500 becomes 80, and the report must
    // receive the cut value.
    WidgetDe<QSpinBox>(*f, "SEdMarginLeft")->setValue(500);
    EXPECT_DOUBLE_EQ(f->FormRelatorio()->margens().esquerda, 80);
    WidgetDe<QSpinBox>(*f, "SEdMarginLeft")->setValue(15);
    EXPECT_DOUBLE_EQ(f->FormRelatorio()->margens().esquerda, 15);

    seleciona(*f, QStringLiteral("QRLblTotal"));
    // Read after the margin change, because the usable width depends on the margins. It is rounded
    // down as the boxes hold whole numbers; rounding up would allow a position just past the edge.
    const int largura = int(std::floor(f->FormRelatorio()->larguraUtil()));
    EXPECT_EQ(WidgetDe<QSpinBox>(*f, "SEdObjectWidth")->maximum(), largura);
    // The limit for the left edge depends on the item's width: the label is 100 wide, so it may
    // start at most 100 before the right edge.
    EXPECT_EQ(WidgetDe<QSpinBox>(*f, "SEdObjectLeft")->maximum(), largura - 100);
    WidgetDe<QToolButton>(*f, "SBtnPositionRight")->click();
    // Wider at the right edge: the item moves left to stay on the page.
    WidgetDe<QSpinBox>(*f, "SEdObjectWidth")->setValue(200);
    const Elemento *total = f->FormRelatorio()->componente<Elemento>(QStringLiteral("QRLblTotal"));
    EXPECT_DOUBLE_EQ(total->largura(), 200);
    // The left edge had been at the limit for a width of 100. Doubling the width without moving
    // the label would push it 100 past the edge.
    EXPECT_DOUBLE_EQ(total->esquerda(), largura - 200);
    // The font size has its own upper limit and is cut in the same way.
    WidgetDe<QSpinBox>(*f, "SEdObjectSize")->setValue(500);
    EXPECT_EQ(static_cast<const ElementoTexto *>(total)->fonte().pointSize(), TAMANHO_FONTE_MAXIMO);
}

TEST_F(Designer, AFonteDoRelatorioVaiParaTodosOsTextos)
{
    mostra(*f, QStringLiteral("F.636.E61.624"));
    seleciona(*f, QStringLiteral("QRLblTotal"));
    QFontComboBox *fonteObjeto = WidgetDe<QFontComboBox>(*f, "FontCBoxObject");
    // setEditText() does not raise the activated signal of a choice from the list, so the test
    // applies the value itself.
    fonteObjeto->setEditText(QStringLiteral("Times New Roman"));
    f->AplicaObjeto(0);
    auto fonte = [this](const char *nome) {
        return f->FormRelatorio()->componente<ElementoTexto>(QString::fromLatin1(nome))->fonte().family();
    };
    EXPECT_EQ(fonte("QRLblTotal"), QStringLiteral("Times New Roman"));

    // Choosing the font the report has already changes nothing.
    QFontComboBox *fonteRel = WidgetDe<QFontComboBox>(*f, "FontCBoxRel");
    EXPECT_EQ(fonteRel->currentText(), QStringLiteral("Arial"));
    // The label now has a font other than the report's. If applying an unchanged report font still
    // went through the texts, the label would fall back to Arial here.
    f->AplicaRelatorio();
    EXPECT_EQ(fonte("QRLblTotal"), QStringLiteral("Times New Roman"));
    // Another font changes every text, its own font or not.
    fonteRel->setEditText(QStringLiteral("Courier New"));
    f->AplicaRelatorio();
    for (const char *nome : {"QRLblTotal", "QRDBTxtNome", "QRLblTitulo", "QRDBTxtRazaoSoc", "QRSysDataPag"})
        EXPECT_EQ(fonte(nome), QStringLiteral("Courier New")) << nome;
    // The editor shows the selected label, so its font box has to be refreshed when the report
    // font changes the label from outside.
    EXPECT_EQ(fonteObjeto->currentText(), QStringLiteral("Courier New"));
    // The title keeps its styles.
    const QFont titulo = f->FormRelatorio()->componente<ElementoTexto>(QStringLiteral("QRLblTitulo"))->fonte();
    EXPECT_TRUE(titulo.bold() && titulo.italic());
}

// ----------------------------------------------------------------------------------------
// Saving, loading, replacing, deleting

TEST_F(Designer, LayoutDesenhadoGravadoEAplicadoPeloRelatorio)
{
    // Makes three kinds of change on two objects, position and bold on one and caption on the
    // other, so the printed pages can later be checked for these and for nothing else.
    mostra(*f, QStringLiteral("F.636.E61.624"));
    seleciona(*f, QStringLiteral("QRDBTxtNome"));
    WidgetDe<QSpinBox>(*f, "SEdObjectLeft")->setValue(300);
    WidgetDe<QCheckBox>(*f, "ChBoxObjectBold")->click();
    seleciona(*f, QStringLiteral("QRLblNome"));
    WidgetDe<QLineEdit>(*f, "EdObjectCaption")->setText(QStringLiteral("Nome do banco"));
    // Saved as the default, which is what lets the report apply it further down without anyone
    // choosing it.
    salva(QStringLiteral("NOVO"), true);
    ASSERT_TRUE(msgs.vazio()) << msgs.textos().join(QLatin1Char('|')).toStdString();

    // After a save the form is back at its start with the report hidden.
    EXPECT_EQ(f->FormRelatorio(), nullptr);
    EXPECT_NE(WidgetDe<QScrollArea>(*f, "ScrRelatorio")->widget(), f->visao());
    EXPECT_TRUE(WidgetDe<QLineEdit>(*f, "EdRelatorio")->text().isEmpty());
    EXPECT_FALSE(WidgetDe<QToolButton>(*f, "SBtnSalvar")->isEnabled());
    EXPECT_EQ(ativos(QStringLiteral("NewLayout")), 1);
    // The number is given out by the save, so it is read back by name to build the expected footer
    // code.
    const int codigo = valor(QStringLiteral("select Codigo from NewLayout where Nome = 'NOVO'")).toInt();
    // The save stores a row for each object of the design, not just for the two that were changed.
    EXPECT_EQ(ativos(QStringLiteral("NewLayoutObject")), objetosDoDesenho().size());

    // The baseline is prepared while the modules are gone, so it shows the report as designed,
    // without the stored layout. The modules must be created and connected again before the second
    // report, which has to find the layout.
    DestroiModulos();
    RelBancoTeste desenhado;
    ASSERT_TRUE(desenhado.prepara());
    CriaModulos();
    FModule->Conecta(banco.caminho(), QStringLiteral("masterkey"));
    DialogosTeste dialogos;  // the default: no chooser
    RelBancoTeste r;
    ASSERT_TRUE(r.prepara());
    // value(0) gives an empty item when the list has none, so a missing footer code fails as a
    // text mismatch instead of an invalid access.
    EXPECT_EQ(r.documento().paginas.first().itensDe(QStringLiteral("QRLblRelName")).value(0).texto,
              QStringLiteral("F.636.E61.624-M%1").arg(codigo));

    // Exactly the changed objects moved or changed.
    const QStringList mudados{QStringLiteral("QRDBTxtNome"), QStringLiteral("QRLblNome"), QStringLiteral("QRLblRelName"),
                              QStringLiteral("QRDBTxtRazaoSoc"), QStringLiteral("QRLblFoneFax")};
    // The loop goes through the origins of the new document, so it could not notice an object that
    // had vanished from it; this comparison does.
    ASSERT_EQ(origens(r.documento()), origens(desenhado.documento()));
    for (const QString &o : origens(r.documento()))
        if (!mudados.contains(o)) {
            EXPECT_EQ(retrato(r.documento(), o), retrato(desenhado.documento(), o)) << o.toStdString();
        }
    const QList<ItemPagina> nomes = r.documento().paginas.first().itensDe(QStringLiteral("QRDBTxtNome"));
    const QList<ItemPagina> nomesAntes = desenhado.documento().paginas.first().itensDe(QStringLiteral("QRDBTxtNome"));
    // Fatal, because the loop indexes both lists with the same counter.
    ASSERT_EQ(nomes.size(), nomesAntes.size());
    for (int i = 0; i < nomes.size(); ++i) {
        // The left edge went from 80 to 300, so each printed name moves by 220 and keeps its top,
        // width and height.
        EXPECT_EQ(nomes[i].ret, nomesAntes[i].ret.translated(220, 0));
        EXPECT_TRUE(nomes[i].fonte.bold());
        EXPECT_EQ(nomes[i].texto, nomesAntes[i].texto);
    }
    EXPECT_EQ(r.documento().paginas.first().itensDe(QStringLiteral("QRLblNome")).value(0).texto,
              QStringLiteral("Nome do banco"));
}

TEST_F(Designer, OCodigoComSufixoCarregaOLayout)
{
    mostra(*f, QStringLiteral("F.636.E61.624"));
    seleciona(*f, QStringLiteral("QRDBTxtNome"));
    WidgetDe<QSpinBox>(*f, "SEdObjectLeft")->setValue(300);
    WidgetDe<QSpinBox>(*f, "SEdMarginLeft")->setValue(20);
    salva(QStringLiteral("NOVO"), true);
    const int codigo = valor(QStringLiteral("select Codigo from NewLayout where Nome = 'NOVO'")).toInt();
    // A stored layout that exists but belongs to another report, used below to check that the
    // number alone is not enough to load it.
    const int deOutro = insereLayout(QStringLiteral("OUTRO"), false, QStringLiteral("CLIENTE"));

    mostra(*f, QStringLiteral("F.636.E61.624-M%1").arg(codigo));
    ASSERT_NE(f->FormRelatorio(), nullptr);
    // The suffix selects the layout and is then dropped from the box, while the layout's name,
    // default mark and margins fill their own fields.
    EXPECT_EQ(WidgetDe<QLineEdit>(*f, "EdRelatorio")->text(), QStringLiteral("F.636.E61.624"));
    EXPECT_EQ(WidgetDe<QLineEdit>(*f, "EdNewName")->text(), QStringLiteral("NOVO"));
    EXPECT_TRUE(WidgetDe<QCheckBox>(*f, "ChBoxRelDefault")->isChecked());
    EXPECT_TRUE(WidgetDe<QToolButton>(*f, "SBtnExcluir")->isEnabled());
    EXPECT_EQ(WidgetDe<QSpinBox>(*f, "SEdMarginLeft")->value(), 20);
    EXPECT_DOUBLE_EQ(f->FormRelatorio()->componente<Elemento>(QStringLiteral("QRDBTxtNome"))->esquerda(), 300);
    EXPECT_EQ(nomeSelecionado(*f), QStringLiteral("PageHeaderBandPadrao"));

    // A layout of another report, or one deleted, shows the report as designed.
    for (int l : {deOutro, codigo + 1000}) {
        // Both numbers are well formed, so neither is an error: the report opens with the left
        // edge back at its designed 80, deletion disabled and no message.
        mostra(*f, QStringLiteral("F.636.E61.624-M%1").arg(l));
        ASSERT_NE(f->FormRelatorio(), nullptr);
        EXPECT_FALSE(WidgetDe<QToolButton>(*f, "SBtnExcluir")->isEnabled());
        EXPECT_TRUE(WidgetDe<QLineEdit>(*f, "EdNewName")->text().isEmpty());
        EXPECT_DOUBLE_EQ(f->FormRelatorio()->componente<Elemento>(QStringLiteral("QRDBTxtNome"))->esquerda(), 80);
    }
    EXPECT_TRUE(msgs.vazio()) << msgs.textos().join(QLatin1Char('|')).toStdString();
}

TEST_F(Designer, SubstituirExcluirEMarcarPadrao)
{
    mostra(*f, QStringLiteral("F.636.E61.624"));
    salva(QStringLiteral("A"), true);
    // A save hides the report, so it has to be shown again before the next one.
    mostra(*f, QStringLiteral("F.636.E61.624"));
    salva(QStringLiteral("B"), true);
    auto padrao = [this](const char *nome) {
        return valor(QStringLiteral("select LayoutDefault from NewLayout where Flag <> 3 and Nome = ?"),
                     {QString::fromLatin1(nome)})
            .toString();
    };
    // Both were saved as default. Saving B took the mark from A, so the report is left with one
    // default layout.
    EXPECT_EQ(padrao("A"), QStringLiteral("Não"));
    EXPECT_EQ(padrao("B"), QStringLiteral("Sim"));

    // Saving under a name that exists replaces that layout.
    const int objetos = ativos(QStringLiteral("NewLayoutObject"));
    mostra(*f, QStringLiteral("F.636.E61.624"));
    WidgetDe<QSpinBox>(*f, "SEdMarginTop")->setValue(30);
    salva(QStringLiteral("A"));
    EXPECT_EQ(ativos(QStringLiteral("NewLayout")), 2);
    EXPECT_EQ(ativos(QStringLiteral("NewLayoutObject")), objetos);
    EXPECT_EQ(valor(QStringLiteral("select MarginTop from NewLayout where Flag <> 3 and Nome = 'A'")).toInt(), 30);

    // Read again after the replacement, so the test does not rely on a replaced layout keeping its
    // number.
    const int a = valor(QStringLiteral("select Codigo from NewLayout where Flag <> 3 and Nome = 'A'")).toInt();
    mostra(*f, QStringLiteral("F.636.E61.624-M%1").arg(a));
    ASSERT_TRUE(WidgetDe<QToolButton>(*f, "SBtnExcluir")->isEnabled());
    // Asked first: No keeps it.
    msgs.responde(BotaoMsg::Nao);
    WidgetDe<QToolButton>(*f, "SBtnExcluir")->click();
    EXPECT_EQ(msgs.unica(), QStringLiteral("Confirma a exclusão do layout A?"));
    EXPECT_EQ(ativos(QStringLiteral("NewLayout")), 2);
    msgs.limpa();
    // The answer has to be in place before the click, because the question is asked and answered
    // inside it.
    msgs.responde(BotaoMsg::Sim);
    WidgetDe<QToolButton>(*f, "SBtnExcluir")->click();
    EXPECT_EQ(ativos(QStringLiteral("NewLayout")), 1);
    // Deleting a layout must take its object rows out of use too, or they would stay active with
    // no layout to belong to.
    EXPECT_EQ(valor(QStringLiteral("select count(*) from NewLayoutObject where Flag <> 3 and CodNewLayout = ?"), {a})
                  .toInt(),
              0);
    EXPECT_FALSE(WidgetDe<QToolButton>(*f, "SBtnExcluir")->isEnabled());

    // A name no layout of the report has is refused without asking.
    msgs.limpa();
    WidgetDe<QLineEdit>(*f, "EdNewName")->setText(QStringLiteral("NENHUM"));
    // The handler is called directly because the button is disabled after the deletion and click()
    // would do nothing. The message is about the name and not about a missing report, so the
    // report is still shown after a deletion.
    f->SBtnExcluirClick();
    EXPECT_EQ(msgs.unica(), QStringLiteral("Layout não localizado!"));
    EXPECT_EQ(ativos(QStringLiteral("NewLayout")), 1);
}

TEST_F(Designer, GravarPedeRelatorioENome)
{
    // A name alone enables the button, even with no report shown, so the handler has to check for
    // the report itself.
    WidgetDe<QLineEdit>(*f, "EdNewName")->setText(QStringLiteral("NOVO"));
    EXPECT_TRUE(WidgetDe<QToolButton>(*f, "SBtnSalvar")->isEnabled());
    f->SBtnSalvarClick();
    EXPECT_EQ(msgs.unica(), QStringLiteral("É preciso mostrar um relatório antes de gravar ou excluir um layout."));
    msgs.limpa();
    mostra(*f, QStringLiteral("F.636.E61.624"));
    // A name made of blanks counts as no name. The refusal keeps the report on screen and writes
    // no row.
    salva(QStringLiteral("  "));
    EXPECT_EQ(msgs.unica(), QStringLiteral("Tem que ser informado um nome para o novo layout"));
    EXPECT_NE(f->FormRelatorio(), nullptr);
    EXPECT_EQ(ativos(QStringLiteral("NewLayout")), 0);
}

// A save the database refuses half-way says so, keeps the report on screen and leaves
// the stored layout of that name as it was.
TEST_F(Designer, GravacaoRecusadaNaoMudaNada)
{
    // Stores a first version of the layout, so the refused save below is a replacement and there
    // is something to lose.
    mostra(*f, QStringLiteral("F.636.E61.624"));
    salva(QStringLiteral("NOVO"));
    // Puts the rows into one text, ordered by Codigo. Flag is part of it and is not filtered on,
    // so an old row marked as deleted, or a new row left behind, would change the text.
    const QVariant antes = valor(QStringLiteral("select list(Nome || ':' || PosLeft || ':' || Flag, ',') from "
                                                "(select Nome, PosLeft, Flag from NewLayoutObject order by Codigo)"));
    outra().executa(QStringLiteral("create exception E_RECUSADO 'linha recusada'"));
    // Refuses one value of PosLeft and lets other rows through, so the save fails on a single
    // object and not at its start.
    outra().executa(QStringLiteral("create trigger T_RECUSA for NewLayoutObject before insert as begin "
                                   "if (new.PosLeft = 333) then exception E_RECUSADO; end"));
    mostra(*f, QStringLiteral("F.636.E61.624"));
    // Changes the layout's own row as well, so the test can tell whether that row is undone
    // together with the objects.
    WidgetDe<QSpinBox>(*f, "SEdMarginTop")->setValue(30);
    seleciona(*f, QStringLiteral("QRLblTotal"));
    // This is the value the trigger refuses.
    WidgetDe<QSpinBox>(*f, "SEdObjectLeft")->setValue(333);
    salva(QStringLiteral("NOVO"));
    // Compares just the beginning, which leaves the rest of the message free to vary.
    EXPECT_TRUE(msgs.unica().startsWith(QStringLiteral("O layout não foi gravado.")));
    EXPECT_NE(f->FormRelatorio(), nullptr);
    // The button stays enabled, so the save can be tried again with the edits still on screen.
    EXPECT_TRUE(WidgetDe<QToolButton>(*f, "SBtnSalvar")->isEnabled());
    // The stored margin is still 10, not the 30 set before the refused save.
    EXPECT_EQ(valor(QStringLiteral("select MarginTop from NewLayout where Nome = 'NOVO'")).toInt(), 10);
    EXPECT_EQ(valor(QStringLiteral("select list(Nome || ':' || PosLeft || ':' || Flag, ',') from "
                                   "(select Nome, PosLeft, Flag from NewLayoutObject order by Codigo)")),
              antes);
}
