// Listing layouts and label sheets: loading a layout, the cells of a sheet, the page
// break, the alignment codes, and drawing on a painter in device units.

#include "reporting/etiquetas/listagem.h"

#include "core/db/dataset.h"
#include "core/db/transacao.h"
#include "support/banco_teste.h"
#include "support/gravador_mensagens.h"
#include "support/qt_impressao.h"

#include <QCoreApplication>
#include <QFont>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <memory>

using namespace vx;

namespace {

// A canvas that writes down what is drawn; every character is 7 units wide.
struct TelaGravada : TelaEtiquetas
{
    // Texts are kept as "x,y text" and page breaks as "pagina", in call order, so comparing one
    // list checks positions, order and breaks together.
    QStringList ops;
    // A fixed width keeps the expected positions free of the installed fonts: "BB" is 14 wide, so
    // centring moves it 7 to the left.
    int larguraTexto(const QString &t) override { return 7 * int(t.size()); }
    void desenhaTexto(int x, int y, const QString &t) override { ops << QStringLiteral("%1,%2 %3").arg(x).arg(y).arg(t); }
    void novaPagina() override { ops << QStringLiteral("pagina"); }
};

// Sets just the position, the alignment code and the text; the other members keep their defaults.
ItemListagem item(int x, int y, int l, const char *texto)
{
    ItemListagem i;
    i.X = x;
    i.Y = y;
    i.L = l;
    i.Campo = QString::fromLatin1(texto);
    return i;
}


// Seven labels go onto a sheet of 3 x 2 cells, so the last one has to open a second page.
TEST(EtiquetaFolha, CellsAlignmentAndThePageBreak)
{
    TelaGravada tela;
    // 3 labels per row, 2 rows per sheet, cells 100 and 50 units apart.
    FolhaEtiquetas folha(tela, 3, 2, 100, 50, 1, 1);
    // Codes 1, 2 and 3 put the left end, the middle and the right end of the text at X. Codes 4
    // and 0 draw nothing, so "nunca" is missing from the expected list.
    const std::vector<ItemListagem> itens{item(10, 5, 1, "A"), item(40, 20, 2, "BB"), item(90, 30, 3, "CCC"),
                                          item(60, 40, 4, "nunca"), item(60, 40, 0, "nunca")};
    for (int n = 0; n < 7; ++n)
        folha.imprimeEtiqueta(itens);

    QStringList esperado;
    // Builds the three texts of one cell, counting columns and rows from 1. Cell (2,2) adds 100
    // and 50: A at 110,55, BB at 40 - 7 + 100 = 133,70 and CCC at 90 - 21 + 100 = 169,80.
    auto celula = [&](int col, int lin) {
        const int dx = 100 * (col - 1), dy = 50 * (lin - 1);
        esperado << QStringLiteral("%1,%2 A").arg(10 + dx).arg(5 + dy)
                 << QStringLiteral("%1,%2 BB").arg(40 - 7 + dx).arg(20 + dy)
                 << QStringLiteral("%1,%2 CCC").arg(90 - 21 + dx).arg(30 + dy);
    };
    // Labels run along a row before going down to the next one.
    celula(1, 1);
    celula(2, 1);
    celula(3, 1);
    celula(1, 2);
    celula(2, 2);
    celula(3, 2);
    esperado << QStringLiteral("pagina");   // the seventh label opens the second page
    celula(1, 1);
    EXPECT_EQ(tela.ops, esperado);
    // coluna() and linha() give the cell the next label will take, not the one just printed.
    EXPECT_EQ(folha.coluna(), 2);
    EXPECT_EQ(folha.linha(), 1);
}

// The page break waits for the next label: moving past the last cell resets the position, but
// novaPagina is not called until something is printed there.
TEST(EtiquetaFolha, AFullLastSheetFeedsNoEmptyPage)
{
    TelaGravada tela;
    FolhaEtiquetas folha(tela, 2, 1, 100, 50, 1, 1);
    folha.imprimeEtiqueta({item(0, 0, 1, "x")});
    folha.imprimeEtiqueta({item(0, 0, 1, "y")});
    // The walk is on the next page's first cell, but nothing was started for it.
    EXPECT_EQ(folha.linha(), 1);
    EXPECT_EQ(folha.coluna(), 1);
    EXPECT_EQ(tela.ops, (QStringList{QStringLiteral("0,0 x"), QStringLiteral("100,0 y")}));
}

// Rows and columns outside the sheet are brought to the nearest valid cell, each on its own: row 7
// of 6 becomes 6, column 0 becomes 1.
TEST(EtiquetaFolha, StartCellIsKeptOnTheSheet)
{
    TelaGravada tela;
    const struct {
        int linha, coluna, linhaEsperada, colunaEsperada;
    } casos[] = {
        {7, 0, 6, 1}, {3, 2, 3, 2}, {-1, 9, 1, 3}, {6, 3, 6, 3},
    };
    for (const auto &c : casos) {
        FolhaEtiquetas f(tela, 3, 6, 100, 50, c.linha, c.coluna);
        EXPECT_EQ(f.linha(), c.linhaEsperada) << c.linha;
        EXPECT_EQ(f.coluna(), c.colunaEsperada) << c.coluna;
    }
    // Starting on the last cell: the second label is on a new page.
    FolhaEtiquetas f(tela, 3, 6, 100, 50, 6, 3);
    // Column 3 adds 2 x 100 and row 6 adds 5 x 50, which takes the point 1,2 to 201,252. The
    // folhas built in the loop printed nothing, so tela.ops is still empty here.
    f.imprimeEtiqueta({item(1, 2, 1, "a")});
    f.imprimeEtiqueta({item(1, 2, 1, "b")});
    EXPECT_EQ(tela.ops, (QStringList{QStringLiteral("201,252 a"), QStringLiteral("pagina"), QStringLiteral("1,2 b")}));
}

// QPainter places text given at a point by its baseline, while the items give the top left corner;
// real pixels show that TelaPainter makes up the difference.
TEST(EtiquetaTela, TextIsDrawnWithItsTopLeftAtThePoint)
{
    QImage imagem(400, 200, QImage::Format_RGB32);
    // A new QImage has undefined pixels, so it must be filled before dark ones can be looked for.
    imagem.fill(Qt::white);
    {
        // The inner block ends the painter before the image is read.
        QPainter p(&imagem);
        QFont fonte = p.font();
        // A size in pixels does not depend on the resolution of the image.
        fonte.setPixelSize(20);
        p.setFont(fonte);
        TelaPainter tela(p);
        // Two columns of 200 units in a single row, so the second label is moved by 200 in x and
        // stays at the same height.
        FolhaEtiquetas folha(tela, 2, 1, 200, 0, 1, 1);
        folha.imprimeEtiqueta({item(50, 60, 1, "MMMM")});
        folha.imprimeEtiqueta({item(150, 60, 3, "MMMM")});   // ends at x 150 of the second cell: 350
    }
    // Tells whether a dark pixel lies in the area; x1 and y1 are outside it.
    auto escuro = [&](int x0, int x1, int y0, int y1) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (qGray(imagem.pixel(x, y)) < 128)
                    return true;
        return false;
    };
    EXPECT_FALSE(escuro(0, 400, 0, 60));     // nothing above the items' line
    EXPECT_TRUE(escuro(50, 120, 60, 85));    // first label: text starts at x 50
    // The area stops just short of x 50, and the one at the right starts at 352, to leave room for
    // softened glyph edges.
    EXPECT_FALSE(escuro(0, 49, 0, 200));
    EXPECT_TRUE(escuro(280, 350, 60, 85));   // second label: text ends at x 350
    EXPECT_FALSE(escuro(352, 400, 0, 200));
}


// Loads layouts from a real test database. The loader gets its datasets from the installed
// environment, and the tests read the result in the globals ItensListagem and QtItensListagem.
class EtiquetaListagem : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto &cx = banco.conexao();
        // The rows of LISTAGEM are matched against this company and this printer.
        cx.executa(QStringLiteral("update CONTROLE set EMPRESA = ?, IMPRESSORA = ?"),
                   {QStringLiteral("Loja"), QStringLiteral("Argox")});
        cx.executa(QStringLiteral("update EMPRESA set NOMEFANT = ?"), {QStringLiteral("Calçados Vorelix")});
        tr = std::make_unique<db::Transacao>(&cx);
        // The layout dataset has its own transaction, so rolling it back on close does not touch
        // the one that controle and empresa are open in.
        trListagem = std::make_unique<db::Transacao>(&cx);
        listagem = std::make_unique<db::DataSet>(&cx, trListagem.get(), QStringLiteral("IBDSListagem"));
        // As the data module does: each load reads the rows as they are now.
        listagem->afterClose = [this](db::DataSet &) {
            if (trListagem->ativa())
                trListagem->rollback();
        };
        controle = std::make_unique<db::DataSet>(&cx, tr.get(), QStringLiteral("IBDSControle"));
        controle->setSql(QStringLiteral("select * from CONTROLE"));
        controle->open();
        empresa = std::make_unique<db::DataSet>(&cx, tr.get(), QStringLiteral("IBDSEmpresa"));
        empresa->setSql(QStringLiteral("select * from EMPRESA"));
        empresa->open();
        // The environment hands out plain pointers to datasets the fixture owns, so it must be
        // taken away again in TearDown, before they are destroyed.
        InstalaAmbienteListagem([this] {
            AmbienteListagem a;
            a.listagem = listagem.get();
            a.controle = controle.get();
            a.empresa = empresa.get();
            a.tituloAplicacao = QStringLiteral("Vorelix 4.0 Summit");
            return a;
        });
    }
    void TearDown() override { InstalaAmbienteListagem({}); }

    // Adds one layout row. Without a precisao the column gets a null, which descreve() shows as an
    // empty text.
    void insere(const char *empresa, const char *impressora, const char *impressao, const char *tabela,
                const char *campo, double x, double y, int l, const QVariant &precisao = QVariant())
    {
        banco.conexao().executa(
            QStringLiteral("insert into LISTAGEM (EMPRESA, IMPRESSORA, IMPRESSAO, TABELA, CAMPO, TIPO, PRECISAO, X, Y, L)"
                           " values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {QString::fromLatin1(empresa), QString::fromLatin1(impressora), QString::fromLatin1(impressao),
             QString::fromLatin1(tabela), QString::fromLatin1(campo), QStringLiteral("T"), precisao, x, y, l});
    }

    // Members are destroyed from the last to the first: the datasets go before their transactions,
    // and these before the database.
    teste::BancoTeste banco;
    std::unique_ptr<db::Transacao> tr, trListagem;
    std::unique_ptr<db::DataSet> listagem, controle, empresa;
    teste::GravadorMensagens msgs;
};

// Writes the loaded items as "X,Y,L Tabela [Campo] Precisao"; with no precision the line ends in a
// blank.
QStringList descreve()
{
    QStringList r;
    for (int k = 0; k < QtItensListagem; ++k) {
        const ItemListagem &i = ItensListagem[size_t(k)];
        // The three texts go into one arg() call, so a percent sign inside one of them is not
        // taken as a place for the next.
        r << QStringLiteral("%1,%2,%3 %4 [%5] %6").arg(i.X).arg(i.Y).arg(i.L).arg(i.Tabela, i.Campo, i.Precisao);
    }
    return r;
}


// Controle and Empresa items come back with the value of the named column in Campo, while Texto
// and Tabela items keep what was stored. The row for "All" is not mixed in, since the company has
// a layout of its own, and the row of another printer is left out.
TEST_F(EtiquetaListagem, LoadsTheCompanysLayoutInPositionOrderWithSettingsAndCompanyTexts)
{
    // Rows go in out of order; they come back by Y and then X. 120.5 is read as 121 and 10.4 as
    // 10.
    insere("Loja", "Argox", "PAEtiq1", "Tabela", "REFERENCIA", 120.5, 40, 2, 2);
    insere("Loja", "Argox", "PAEtiq1", "Empresa", "NOMEFANT", 10, 10.4, 1);
    insere("Loja", "Argox", "PAEtiq1", "Controle", "IMPRESSORA", 300, 10, 3);
    insere("Loja", "Argox", "PAEtiq1", "Texto", "Ref.:", 5, 40, 1);
    insere("All", "Argox", "PAEtiq1", "Texto", "de todas", 0, 0, 1);
    insere("Loja", "Zebra", "PAEtiq1", "Texto", "outra impressora", 0, 0, 1);

    ASSERT_TRUE(CarregaListagem(QStringLiteral("PAEtiq1")));
    EXPECT_TRUE(msgs.vazio());
    // Ordered by the stored positions (10 before 10,4), read rounded.
    EXPECT_EQ(descreve(), (QStringList{QStringLiteral("300,10,3 Controle [Argox] "),
                                       QStringLiteral("10,10,1 Empresa [Calçados Vorelix] "),
                                       QStringLiteral("5,40,1 Texto [Ref.:] "),
                                       QStringLiteral("121,40,2 Tabela [REFERENCIA] 2")}));
}

TEST_F(EtiquetaListagem, AllServesEveryCompanyButOnlyInThatSpelling)
{
    insere("All", "Argox", "MDir1", "Texto", "geral", 1, 2, 1);
    insere("all", "Argox", "MDir2", "Texto", "minusculas", 1, 2, 1);

    ASSERT_TRUE(CarregaListagem(QStringLiteral("MDir1")));
    EXPECT_EQ(descreve(), QStringList{QStringLiteral("1,2,1 Texto [geral] ")});

    // With no rows found the load returns false, leaves no item of the earlier layout behind and
    // shows one message naming the layout, the application title and the printer.
    EXPECT_FALSE(CarregaListagem(QStringLiteral("MDir2")));
    EXPECT_EQ(QtItensListagem, 0);
    EXPECT_EQ(msgs.unica(), QStringLiteral("Impressão : MDir2\rImpressora Padrão do \"Vorelix 4.0 Summit\" : Argox\r"
                                           "Não localizado informações para essa listagem.\r\r"
                                           "Para maiores informações entre em contato com seu distribuidor."));
    EXPECT_FALSE(CarregaListagem(QStringLiteral("mdir1")));   // layout names are exact too
}

TEST_F(EtiquetaListagem, LongLayoutsAreLoadedWholeAndAMissingColumnIsAnError)
{
    // The 310 rows differ in X, so none can be taken for a repeat of another.
    for (int k = 0; k < 310; ++k)
        insere("Loja", "Argox", "Grande", "Texto", "t", k, 0, 1);
    ASSERT_TRUE(CarregaListagem(QStringLiteral("Grande")));
    EXPECT_EQ(QtItensListagem, 310);

    // A Controle item naming a column that CONTROLE lacks throws, unlike a missing layout, which
    // returns false.
    insere("Loja", "Argox", "Ruim", "Controle", "NAO_EXISTE", 0, 0, 1);
    EXPECT_THROW(CarregaListagem(QStringLiteral("Ruim")), db::ErroBanco);
}

} // namespace
