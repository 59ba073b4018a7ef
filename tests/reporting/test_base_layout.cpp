// Stored layouts: how the report base finds, chooses and applies a report's stored layout,
// and how layouts are saved and deleted.

#include "apoio_relatorio.h"
#include "test_base_apoio.h"

#include "reporting/base/TFLocPadraoNewLayout.h"
#include "reporting/base/desenho.h"
#include "support/dialogos_teste.h"

#include <QApplication>
#include <QDialog>
#include <QListWidget>
#include <QTimer>

#include "reporting/TFRPadrao.h"

#include <gtest/gtest.h>

using namespace vx;
using namespace vx::rel;
using namespace vx::teste;

namespace {

// Gives the first item on page one that came from the named component, or an empty ItemPagina when
// that component printed nothing there. A missing element therefore fails a comparison as an empty
// text instead of stopping the run. The report must have been prepared, because Primeira() takes
// the first page without asking whether there is one.
ItemPagina item(const Relatorio &r, const QString &origem)
{
    const QList<ItemPagina> itens = Primeira(r).itensDe(origem);
    return itens.isEmpty() ? ItemPagina() : itens.first();
}

// Reads the report code as printed in the footer. When a stored layout was applied the text ends
// in "-M" and the layout's Codigo, so comparing it checks what reached the page, while
// SufixoLayout() tells what the report object holds.
QString codigoImpresso(const Relatorio &r)
{
    return item(r, QStringLiteral("QRLblRelName")).texto;
}

// Copies the chooser's entries as plain texts, because the tests compare them after prepara() has
// returned and the dialog has been closed.
QStringList entradas(const QListWidget *l)
{
    QStringList r;
    for (int i = 0; i < l->count(); ++i)
        r << l->item(i)->text();
    return r;
}

// Everything a page shows, item by item, but the footer (whose code carries the layout).
QStringList retrato(const Documento &d)
{
    // Each string starts with the component's name and a bar, which lets a test pick out one
    // component's lines. Positions and sizes are written with one decimal, so tiny floating point
    // differences between two runs do not count as changes.
    QStringList r;
    for (const Pagina &p : d.paginas)
        for (const ItemPagina &i : p.itens)
            if (i.origem != QLatin1String("QRLblRelName"))
                r << QStringLiteral("%1|%2|%3,%4,%5,%6|%7|%8")
                         .arg(i.origem, i.texto)
                         .arg(i.ret.left(), 0, 'f', 1)
                         .arg(i.ret.top(), 0, 'f', 1)
                         .arg(i.ret.width(), 0, 'f', 1)
                         .arg(i.ret.height(), 0, 'f', 1)
                         .arg(i.fonte.toString(), i.cor.name());
    return r;
}

// Builds one object row for insereObjeto(). The geometry is read by index as left, top, width,
// height, so it needs four values; note that width comes before height here, while the insert into
// NewLayoutObject lists Height first. Caption and enabled state keep their defaults, so a test
// that depends on them sets them itself.
ObjetoLayout linha(const QString &nome, QList<int> geometria, const QString &fonte = QStringLiteral("Arial"),
                   int tamanho = 10, bool negrito = false)
{
    ObjetoLayout o;
    o.nome = nome;
    o.fonte = fonte;
    o.tamanhoFonte = tamanho;
    o.negrito = negrito;
    o.alinhamento = QStringLiteral("Esquerda");
    o.esquerda = geometria[0];
    o.topo = geometria[1];
    o.largura = geometria[2];
    o.altura = geometria[3];
    return o;
}

} // namespace

// Adds nothing to BancoRelatorios; it gives the tests about applying layouts a suite name of their
// own. Googletest builds a new fixture for each test, so layouts stored by one are not seen by the
// next.
class LayoutSalvoAplicacao : public BancoRelatorios
{
};

// Neither stored row may be used: A belongs to another report and B is marked deleted. Both are
// defaults with a left margin of 33, so if either were picked by mistake the last check would read
// 33 instead of the designed 10.
TEST_F(LayoutSalvoAplicacao, SemLayoutOuComOutrosRelatoriosImprimeComoDesenhado)
{
    insereLayout(QStringLiteral("A"), true, QStringLiteral("CLIENTE"), QStringLiteral("Arial"), {10, 20, 33, 10});
    const int apagado = insereLayout(QStringLiteral("B"), true, QStringLiteral("BANCO"), QStringLiteral("Arial"), {10, 20, 33, 10});
    // Flag 3 is how a row is marked deleted; it stays in the table, so the search for layouts has
    // to filter it out.
    outra().executa(QStringLiteral("update NewLayout set Flag = 3 where Codigo = ?"), {apagado});

    DialogosTeste dialogos;  // no chooser
    RelBancoTeste r;
    ASSERT_TRUE(r.prepara());
    EXPECT_EQ(codigoImpresso(r), QStringLiteral("F.636.E61.624"));
    // LayoutAplicado() says that the layout step was completed, not that a layout was found: it is
    // true here with an empty suffix, whereas a failed read leaves it false.
    EXPECT_TRUE(r.LayoutAplicado());
    EXPECT_TRUE(r.SufixoLayout().isEmpty());
    EXPECT_DOUBLE_EQ(r.margens().esquerda, 10);
}

// A layout marked as default is taken without opening the chooser. The cases also fix the tie:
// with A and C both marked, A wins by name.
TEST_F(LayoutSalvoAplicacao, OPadraoEAplicadoSemPerguntar)
{
    const struct {
        std::initializer_list<bool> padroes;  // of A, B, C
        const char *aplicado;
    } casos[] = {
        {{false, true, false}, "B"},
        {{true, false, true}, "A"},  // several marked: the first by name wins
    };
    for (const auto &c : casos) {
        // The rows of the previous case must go, or its marks would take part in this one. Codes
        // differ from round to round, which is why the expected one is looked up by name in
        // codigos.
        outra().executa(QStringLiteral("delete from NewLayout"));
        QHash<QString, int> codigos;
        int k = 0;
        for (bool padrao : c.padroes) {
            // k is raised here, before the margins below use it, so the layouts get different left
            // margins: A has 11, B has 12 and C has 13. The expected value further down follows
            // the same sum, for B 10 + 1 + 1 = 12.
            const QString nome = QString(QChar('A' + k++));
            codigos[nome] = insereLayout(nome, padrao, QStringLiteral("BANCO"), QStringLiteral("Arial"),
                                         {10, 20, 10 + k, 10});
        }
        DialogosTeste dialogos;  // no chooser
        RelBancoTeste r;
        ASSERT_TRUE(r.prepara());
        const int codigo = codigos.value(QString::fromLatin1(c.aplicado));
        EXPECT_EQ(r.SufixoLayout(), QStringLiteral("-M%1").arg(codigo));
        EXPECT_EQ(codigoImpresso(r), QStringLiteral("F.636.E61.624-M%1").arg(codigo));
        // The layout's margins came with it.
        EXPECT_DOUBLE_EQ(r.margens().esquerda, 10 + 1 + (c.aplicado[0] - 'A'));
    }
}

// With layouts stored but none marked as default, the user is asked. A, B and C belong to this
// report; D is stored for CLIENTE and must not appear in the list.
TEST_F(LayoutSalvoAplicacao, OEscolhedorApareceQuandoHaVariosSemPadrao)
{
    const int a = insereLayout(QStringLiteral("A"));
    const int b = insereLayout(QStringLiteral("B"));
    insereLayout(QStringLiteral("C"));
    const int outro = insereLayout(QStringLiteral("D"), false, QStringLiteral("CLIENTE"));
    Q_UNUSED(outro);
    ASSERT_GT(b, a);

    // Row 0 of the chooser is the report as designed and the stored layouts follow by name, so row
    // 1 is A and row 2 is B. With -1 the handler leaves the initial row 0 selected, hence the
    // empty suffix.
    const struct {
        int linha;             // the entry selected before closing; -1 closes at once
        QString sufixo;
    } casos[] = {
        {-1, QString()},
        {2, QStringLiteral("-M%1").arg(b)},
        {1, QStringLiteral("-M%1").arg(a)},
    };
    for (const auto &c : casos) {
        QStringList vistas;
        // Neither a valid row nor the -1 Qt gives for no selection, so a handler that never ran
        // cannot pass the check for row 0.
        int selecionada = -2;
        DialogosTeste dialogos;
        // The handler has to be in place before prepara() is called, since the chooser opens
        // inside that call and prepara() goes on only once it is closed.
        dialogos.espera<TFLocPadraoNewLayout>([&](TFLocPadraoNewLayout &f) {
            vistas = entradas(f.LBoxLayout());
            selecionada = f.LBoxLayout()->currentRow();
            if (c.linha >= 0)
                f.LBoxLayout()->setCurrentRow(c.linha);
            f.accept();
        });
        // A new report for each case, because a report object keeps its first choice and would not
        // ask again.
        RelBancoTeste r;
        ASSERT_TRUE(r.prepara());
        EXPECT_EQ(vistas, (QStringList{QStringLiteral("Layout Padrão"), QStringLiteral("A"), QStringLiteral("B"),
                                       QStringLiteral("C")}));
        EXPECT_EQ(selecionada, 0);
        EXPECT_EQ(r.SufixoLayout(), c.sufixo);
        EXPECT_EQ(codigoImpresso(r), QStringLiteral("F.636.E61.624") + c.sufixo);
    }

    // One layout that is not the default: asked all the same, with two entries.
    outra().executa(QStringLiteral("delete from NewLayout where Nome <> 'A'"));
    // The delete also removed CLIENTE's D, so A is the one layout left. A single layout without
    // the mark is still not applied on its own.
    QStringList vistas;
    DialogosTeste dialogos;
    dialogos.espera<TFLocPadraoNewLayout>([&](TFLocPadraoNewLayout &f) {
        vistas = entradas(f.LBoxLayout());
        f.reject();  // however it is closed, the selection counts
    });
    RelBancoTeste r;
    ASSERT_TRUE(r.prepara());
    EXPECT_EQ(vistas, (QStringList{QStringLiteral("Layout Padrão"), QStringLiteral("A")}));
    // Row 0 was still selected when the dialog was rejected, so the report prints as designed.
    EXPECT_TRUE(r.SufixoLayout().isEmpty());
}

// Prepares the same report object twice. The layout is chosen on the first call and kept, while
// the printed date and time are worked out again on the second.
TEST_F(LayoutSalvoAplicacao, EscolhidoUmaVezPorRelatorioEAHoraSeRenova)
{
    const int a = insereLayout(QStringLiteral("A"));
    DialogosTeste dialogos;
    dialogos.espera<TFLocPadraoNewLayout>([](TFLocPadraoNewLayout &f) {
        f.LBoxLayout()->setCurrentRow(1);
        f.accept();
    });
    RelBancoTeste r;
    ASSERT_TRUE(r.prepara());
    // The footer writes minutes, hour, two-digit year, month and day without separators: 14:35 on
    // 9 December 2026 gives 35 14 26 12 09. Seven minutes later only the first pair changes, from
    // 35 to 42.
    EXPECT_EQ(item(r, QStringLiteral("QRLblRelDateTime")).texto, QStringLiteral("3514261209"));
    // Printing from the preview prepares again: no new question, the same layout, the new time.
    InstalaRelogio([] { return AgoraRelatorio().addSecs(60 * 7); });
    ASSERT_TRUE(r.prepara());
    EXPECT_EQ(codigoImpresso(r), QStringLiteral("F.636.E61.624-M%1").arg(a));
    EXPECT_EQ(item(r, QStringLiteral("QRLblRelDateTime")).texto, QStringLiteral("4214261209"));
    // One dialog was seen over both calls, which proves that the second prepara() reused the
    // choice.
    EXPECT_EQ(dialogos.vistos().size(), 1);
}

// Compares a report printed as designed with the same report under a stored layout that moves,
// restyles or resizes three of its components.
TEST_F(LayoutSalvoAplicacao, MoveERestilizaOsElementosDoLayout)
{
    // The reference has to be prepared before the layout is stored; the layout is marked as
    // default, so a report prepared later would take it too.
    RelBancoTeste desenhado;
    ASSERT_TRUE(desenhado.prepara());

    const int codigo = insereLayout(QStringLiteral("NOVO"), true);
    // Names in another letter case still match; a row marked deleted and a row of no
    // component are ignored.
    insereObjeto(codigo, linha(QStringLiteral("qrdbtxtnome"), {300, 2, 250, 18}, QStringLiteral("Courier New"), 12, true));
    ObjetoLayout centro = linha(QStringLiteral("QRLblTotal"), {10, 6, 100, 16});
    centro.alinhamento = QStringLiteral("Direita");
    // linha() sets no caption, so the designed text is given again here to keep the label's
    // wording while its alignment changes.
    centro.caption = QStringLiteral("Total");
    insereObjeto(codigo, centro);
    // Flag 3 marks this row deleted. Were it applied, the code field would move from 0 to 500,
    // which the last check of the test would notice.
    insereObjeto(codigo, linha(QStringLiteral("QRDBTxtCodigo"), {500, 0, 60, 16}), 3);
    insereObjeto(codigo, linha(QStringLiteral("QRLblNaoExiste"), {0, 0, 10, 10}));
    // For the band the value that matters is the last one: the height goes from the designed 18 to
    // 30.
    ObjetoLayout banda = linha(QStringLiteral("QRBndDetalhe"), {0, 0, 718, 30});
    banda.habilitado = true;
    insereObjeto(codigo, banda);

    RelBancoTeste r;
    ASSERT_TRUE(r.prepara());
    ASSERT_EQ(r.SufixoLayout(), QStringLiteral("-M%1").arg(codigo));

    const QList<ItemPagina> nomes = Primeira(r).itensDe(QStringLiteral("QRDBTxtNome"));
    ASSERT_EQ(nomes.size(), 3);
    const QList<ItemPagina> nomesAntes = Primeira(desenhado).itensDe(QStringLiteral("QRDBTxtNome"));
    // The field was designed at 80 and the layout puts it at 300, hence 220. Taking the difference
    // between two printouts leaves the page margin out of the sum, as it is the same in both.
    EXPECT_NEAR(nomes[0].ret.left() - nomesAntes[0].ret.left(), 220, 0.01);
    EXPECT_NEAR(nomes[0].ret.width(), 250, 0.01);
    EXPECT_EQ(nomes[0].fonte.family(), QStringLiteral("Courier New"));
    EXPECT_EQ(nomes[0].fonte.pointSize(), 12);
    EXPECT_TRUE(nomes[0].fonte.bold());
    // The detail band is now 30 high: the second row starts 30 below the first.
    EXPECT_NEAR(nomes[1].ret.top() - nomes[0].ret.top(), 30, 0.01);
    EXPECT_EQ(item(r, QStringLiteral("QRLblTotal")).alinhamento, Qt::AlignRight);

    // Nothing else moved or changed: the code's element and the header stand as designed.
    const QStringList antes = retrato(desenhado.documento());
    const QStringList depois = retrato(r.documento());
    // Keeps the lines of one component. The bar is part of the prefix so that a name does not also
    // match a longer name that begins with it.
    auto de = [](const QStringList &l, const QString &origem) {
        QStringList r;
        for (const QString &s : l)
            if (s.startsWith(origem + QLatin1Char('|')))
                r << s;
        return r;
    };
    // QRLblTitulo, QRSysDataData and QRDBTxtRazaoSoc are not created by RelBancoTeste, so this
    // also covers elements the report base brings along. They have no row in the layout and must
    // print exactly as before.
    for (const char *inalterado : {"QRLblCodigo", "QRLblNome", "QRLblTitulo", "QRSysDataData", "QRDBTxtRazaoSoc"})
        EXPECT_EQ(de(depois, QString::fromLatin1(inalterado)), de(antes, QString::fromLatin1(inalterado))) << inalterado;
    // The code field cannot go through the comparison above: the taller detail band moves its
    // second and third rows down. Its left position on the first row is enough to show that the
    // deleted row was ignored.
    const QList<ItemPagina> codigos = Primeira(r).itensDe(QStringLiteral("QRDBTxtCodigo"));
    ASSERT_FALSE(codigos.isEmpty());
    EXPECT_NEAR(codigos[0].ret.left(), Primeira(desenhado).itensDe(QStringLiteral("QRDBTxtCodigo"))[0].ret.left(), 0.01);
}

// What a report dialog set before preparing (a total written into a label, a band hidden
// by the user's choice) stays; the layout still moves and restyles those elements, and
// sets captions and enabled states the program left as designed.
TEST_F(LayoutSalvoAplicacao, NaoDesfazOQueOProgramaDefiniu)
{
    const int codigo = insereLayout(QStringLiteral("NOVO"), true);
    // Starts from rows that repeat the design and alters four of them, so any other difference
    // seen later does not come from the layout. The row for QRLblTotal still carries the caption
    // "Total", which competes with the text the program writes below.
    for (ObjetoLayout o : objetosDoDesenho()) {
        if (o.nome == QLatin1String("QRLblTotal")) {
            o.esquerda = 400;
            o.negrito = true;
        } else if (o.nome == QLatin1String("QRLblNome")) {
            o.caption = QStringLiteral("Nome do banco");
        } else if (o.nome == QLatin1String("QRDBTxtCodigo")) {
            o.habilitado = false;
        } else if (o.nome == QLatin1String("QRBndCabecalho")) {
            o.altura = 30;
        }
        insereObjeto(codigo, o);
    }

    RelBancoTeste r;
    // These four settings must come before prepara(), which is where the layout is applied. Each
    // contradicts the stored row: another caption, a band off that is stored as on, height 0
    // against 30, and a label off that is stored as on.
    r.componente<Rotulo>(QStringLiteral("QRLblTotal"))->defineCaption(QStringLiteral("Total: 3 bancos"));
    r.componente<Banda>(QStringLiteral("QRBndSumario"))->defineHabilitada(false);
    r.componente<Banda>(QStringLiteral("QRBndCabecalho"))->defineAltura(0);
    r.componente<Rotulo>(QStringLiteral("QRLblCodigo"))->defineHabilitado(false);
    ASSERT_TRUE(r.prepara());
    ASSERT_FALSE(r.SufixoLayout().isEmpty());

    // Kept as the program set them.
    EXPECT_EQ(r.componente<Rotulo>(QStringLiteral("QRLblTotal"))->caption(), QStringLiteral("Total: 3 bancos"));
    EXPECT_FALSE(r.componente<Banda>(QStringLiteral("QRBndSumario"))->habilitada());
    // Zero counts as a height set by the program, not as a missing value to be filled with the
    // layout's 30.
    EXPECT_DOUBLE_EQ(r.componente<Banda>(QStringLiteral("QRBndCabecalho"))->altura(), 0);
    EXPECT_FALSE(r.componente<Rotulo>(QStringLiteral("QRLblCodigo"))->habilitado());
    EXPECT_TRUE(Primeira(r).itensDe(QStringLiteral("QRLblTotal")).isEmpty());  // its band is off
    // Geometry and font come from the layout all the same.
    EXPECT_DOUBLE_EQ(r.componente<Rotulo>(QStringLiteral("QRLblTotal"))->esquerda(), 400);
    EXPECT_TRUE(r.componente<Rotulo>(QStringLiteral("QRLblTotal"))->fonte().bold());
    // What the program did not touch takes the layout's caption and enabled state.
    EXPECT_EQ(r.componente<Rotulo>(QStringLiteral("QRLblNome"))->caption(), QStringLiteral("Nome do banco"));
    // The program left this field alone, so the layout's disabled state holds and the field prints
    // no item.
    EXPECT_TRUE(Primeira(r).itensDe(QStringLiteral("QRDBTxtCodigo")).isEmpty());

    // The same layout on a report the program left alone applies all of it.
    RelBancoTeste livre;
    // The counterpart with the same stored rows: without program settings the header takes the
    // layout's 30 and the total label prints with its band.
    ASSERT_TRUE(livre.prepara());
    EXPECT_DOUBLE_EQ(livre.componente<Banda>(QStringLiteral("QRBndCabecalho"))->altura(), 30);
    EXPECT_EQ(item(livre, QStringLiteral("QRLblTotal")).texto, QStringLiteral("Total"));
}

// Stored numbers are not trusted to fit the page. The margins are limited first, and the element
// is then limited to the width they leave.
TEST_F(LayoutSalvoAplicacao, ValoresForaDaPaginaSaoLimitados)
{
    // The list is top, bottom, left, right. Top 500 and left 300 exceed their limits, bottom -5 is
    // below zero, and right 10 is valid and must pass through unchanged.
    const int codigo = insereLayout(QStringLiteral("NOVO"), true, QStringLiteral("BANCO"), QStringLiteral("Arial"),
                                    {500, -5, 300, 10});
    insereObjeto(codigo, linha(QStringLiteral("QRDBTxtNome"), {5000, -20, 9000, 0}, QStringLiteral("Arial"), 500));
    RelBancoTeste r;
    ASSERT_TRUE(r.prepara());
    // A margin may take at most half of what is left after reserving 50 of the page. For the
    // height that is 247 / 2, cut to the whole number 123; for the width 160 / 2 = 80. Even with
    // both opposite margins at the limit, at least 50 remains to print on.
    const Margens m = r.margens();
    EXPECT_DOUBLE_EQ(m.superior, 123);   // (297 - 50) / 2
    EXPECT_DOUBLE_EQ(m.inferior, 0);
    EXPECT_DOUBLE_EQ(m.esquerda, 80);    // (210 - 50) / 2
    EXPECT_DOUBLE_EQ(m.direita, 10);
    const Elemento *nome = r.componente<Elemento>(QStringLiteral("QRDBTxtNome"));
    // Has to be read after prepara(), because the usable width depends on the limited margins. The
    // stored width of 9000 is cut to this whole number, and an element that fills the width can
    // only start at 0, whatever left position was stored.
    const double largura = std::floor(r.larguraUtil());
    EXPECT_DOUBLE_EQ(nome->largura(), largura);
    EXPECT_DOUBLE_EQ(nome->esquerda(), 0);
    EXPECT_DOUBLE_EQ(nome->topo(), 0);
    EXPECT_DOUBLE_EQ(nome->altura(), 1);
    // The cast holds because QRDBTxtNome is created with criaCampo(), which makes a text element.
    // The stored size of 500 ends at the maximum, while a height of 0 was raised to 1.
    EXPECT_EQ(static_cast<const ElementoTexto *>(nome)->fonte().pointSize(), TAMANHO_FONTE_MAXIMO);
}

// A layout that cannot be read stops the printing; the report does not fall back to its designed
// form, which the user could mistake for the chosen one.
TEST_F(LayoutSalvoAplicacao, ErroAoLerOLayoutNaoImprime)
{
    const int codigo = insereLayout(QStringLiteral("A"), true);
    // The object row goes in while the column still exists, since insereObjeto() names Caption in
    // its insert.
    insereObjeto(codigo, linha(QStringLiteral("QRLblTotal"), {0, 4, 100, 16}));
    // A database without a column the program reads.
    outra().executa(QStringLiteral("alter table NewLayoutObject drop Caption"));
    RelBancoTeste r;
    EXPECT_FALSE(r.prepara());
    EXPECT_EQ(msgs.mensagens().size(), 1);
    // Compares the fixed opening of the message and leaves the rest open. value(0) gives an empty
    // string if no message came, so the check fails without reading past the list.
    EXPECT_TRUE(msgs.textos().value(0).startsWith(QStringLiteral("Não foi possível ler o layout do relatório.")));
    EXPECT_FALSE(r.LayoutAplicado());
}

// ----------------------------------------------------------------------------------------

class LayoutSalvoGravacao : public BancoRelatorios
{
protected:
    // Counts the rows not marked deleted. The condition is pasted into the SQL text, so it must be
    // a complete expression without parameters; the default "1 = 1" keeps the "and" valid. The
    // query runs on the test's own connection and therefore sees what the save has committed.
    int ativos(const QString &tabela, const QString &condicao = QStringLiteral("1 = 1"))
    {
        return valor(QStringLiteral("select count(*) from %1 where Flag <> 3 and %2").arg(tabela, condicao)).toInt();
    }
    // A complete layout equal to the design, ready for GravaLayout(), which fills in codigo. Mind
    // the two similar names: the argument padrao goes to layoutDefault, while the field l.padrao
    // holds the report's key, "BANCO".
    LayoutRelatorio novo(const QString &nome, bool padrao = false)
    {
        LayoutRelatorio l;
        l.padrao = QStringLiteral("BANCO");
        l.nome = nome;
        l.layoutDefault = padrao;
        l.fonte = QStringLiteral("Arial");
        l.margemSuperior = 10;
        l.margemInferior = 20;
        l.margemEsquerda = 10;
        l.margemDireita = 10;
        l.objetos = objetosDoDesenho();
        return l;
    }
};

// Follows one layout through its life. Its Flag is 1 after the first save, 2 after being saved
// again, and 3 once deleted.
TEST_F(LayoutSalvoGravacao, GravaSubstituiEExclui)
{
    LayoutRelatorio l = novo(QStringLiteral("NOVO"));
    QString erro;
    ASSERT_TRUE(GravaLayout(l, &erro)) << erro.toStdString();
    const int codigo = l.codigo;
    ASSERT_GT(codigo, 0);
    const int objetos = int(l.objetos.size());
    EXPECT_EQ(ativos(QStringLiteral("NewLayoutObject"), QStringLiteral("CodNewLayout = %1").arg(codigo)), objetos);
    EXPECT_EQ(valor(QStringLiteral("select Flag from NewLayout where Codigo = ?"), {codigo}).toInt(), 1);

    // Saved again under its name: the same row, new values, new object rows (the old ones
    // stay in the table marked deleted).
    LayoutRelatorio outra = novo(QStringLiteral("NOVO"));
    // The local variable hides the fixture's outra() in this test; the queries go through valor(),
    // which still reaches the other connection.
    outra.margemEsquerda = 25;
    outra.objetos.removeLast();
    ASSERT_TRUE(GravaLayout(outra, &erro)) << erro.toStdString();
    EXPECT_EQ(outra.codigo, codigo);
    EXPECT_EQ(ativos(QStringLiteral("NewLayout")), 1);
    EXPECT_EQ(valor(QStringLiteral("select MarginLeft from NewLayout where Codigo = ?"), {codigo}).toInt(), 25);
    EXPECT_EQ(valor(QStringLiteral("select Flag from NewLayout where Codigo = ?"), {codigo}).toInt(), 2);
    // With n objects at first, the second save leaves n - 1 active rows and the n old ones marked
    // 3, so the table holds 2n - 1 rows in all.
    EXPECT_EQ(ativos(QStringLiteral("NewLayoutObject")), objetos - 1);
    EXPECT_EQ(valor(QStringLiteral("select count(*) from NewLayoutObject where Flag = 3")).toInt(), objetos);

    LayoutRelatorio lido;
    ASSERT_TRUE(LeLayoutPorNome(QStringLiteral("BANCO"), QStringLiteral("NOVO"), &lido));
    EXPECT_EQ(lido.codigo, codigo);
    EXPECT_EQ(lido.objetos.size(), objetos - 1);

    // Both the report's key and the name have to match. The two misses must leave NOVO untouched,
    // or the third call could not report it as deleted.
    EXPECT_EQ(ExcluiLayout(QStringLiteral("BANCO"), QStringLiteral("OUTRO")), ResultadoExclusao::NaoEncontrado);
    EXPECT_EQ(ExcluiLayout(QStringLiteral("CLIENTE"), QStringLiteral("NOVO")), ResultadoExclusao::NaoEncontrado);
    EXPECT_EQ(ExcluiLayout(QStringLiteral("BANCO"), QStringLiteral("NOVO")), ResultadoExclusao::Excluido);
    EXPECT_EQ(ativos(QStringLiteral("NewLayout")), 0);
    EXPECT_EQ(ativos(QStringLiteral("NewLayoutObject")), 0);
    EXPECT_EQ(valor(QStringLiteral("select count(*) from NewLayout")).toInt(), 1);  // marked, not removed
    EXPECT_FALSE(LeLayoutPorCodigo(QStringLiteral("BANCO"), codigo, &lido));
}

// A report has at most one marked layout after a marked save: storing B with the mark changes A to
// "Não" in the same step.
TEST_F(LayoutSalvoGravacao, MarcarPadraoTiraAMarcaDosOutrosDoRelatorio)
{
    LayoutRelatorio a = novo(QStringLiteral("A"), true);
    ASSERT_TRUE(GravaLayout(a));
    const int cliente = insereLayout(QStringLiteral("X"), true, QStringLiteral("CLIENTE"));
    LayoutRelatorio b = novo(QStringLiteral("B"), true);
    ASSERT_TRUE(GravaLayout(b));
    auto padrao = [this](int codigo) {
        return valor(QStringLiteral("select LayoutDefault from NewLayout where Codigo = ?"), {codigo}).toString();
    };
    EXPECT_EQ(padrao(a.codigo), QStringLiteral("Não"));
    EXPECT_EQ(padrao(b.codigo), QStringLiteral("Sim"));
    EXPECT_EQ(padrao(cliente), QStringLiteral("Sim"));  // another report's mark stays
    // Saving without the mark leaves the others alone.
    LayoutRelatorio c = novo(QStringLiteral("C"));
    ASSERT_TRUE(GravaLayout(c));
    EXPECT_EQ(padrao(b.codigo), QStringLiteral("Sim"));
}

// A failure half-way (an object row the table refuses) leaves the stored layout as it was.
TEST_F(LayoutSalvoGravacao, GravacaoETudoOuNada)
{
    LayoutRelatorio l = novo(QStringLiteral("NOVO"));
    ASSERT_TRUE(GravaLayout(l));
    const int codigo = l.codigo;
    // A snapshot of the object rows as one string, in the order of their codes. Rows with any Flag
    // are included, so an old row left marked as deleted by the failed save would show up as a
    // difference.
    const QVariant antes = valor(QStringLiteral("select list(Nome || ':' || PosLeft || ':' || Flag, ',') from "
                                                "(select Nome, PosLeft, Flag from NewLayoutObject order by Codigo)"));
    const int linhas = valor(QStringLiteral("select count(*) from NewLayoutObject")).toInt();

    // The database refuses one object row, in the middle of the layout.
    outra().executa(QStringLiteral("create exception E_RECUSADO 'linha recusada'"));
    outra().executa(QStringLiteral("create trigger T_RECUSA for NewLayoutObject before insert as begin "
                                   "if (new.PosLeft = 777) then exception E_RECUSADO; end"));
    LayoutRelatorio quebrado = novo(QStringLiteral("NOVO"));
    quebrado.margemEsquerda = 30;
    quebrado.objetos.first().esquerda = 70;
    // The refused row is neither the first nor the last, so part of the save may already be
    // written when the error comes and has to be undone.
    quebrado.objetos[5].esquerda = 777;
    QString erro;
    EXPECT_FALSE(GravaLayout(quebrado, &erro));
    EXPECT_TRUE(erro.contains(QStringLiteral("linha recusada"))) << erro.toStdString();
    // The caller's structure gets no code from a failed save, although a layout with that name
    // exists.
    EXPECT_EQ(quebrado.codigo, 0);
    EXPECT_EQ(valor(QStringLiteral("select MarginLeft from NewLayout where Codigo = ?"), {codigo}).toInt(), 10);
    EXPECT_EQ(valor(QStringLiteral("select count(*) from NewLayoutObject")).toInt(), linhas);
    EXPECT_EQ(valor(QStringLiteral("select list(Nome || ':' || PosLeft || ':' || Flag, ',') from "
                                   "(select Nome, PosLeft, Flag from NewLayoutObject order by Codigo)")),
              antes);

    // A new layout that fails leaves no row either.
    LayoutRelatorio outro = novo(QStringLiteral("OUTRO"));
    // Here the refusal comes on the last object of a layout with a new name, so the layout's own
    // row must be undone as well; the count stays at the one row of NOVO.
    outro.objetos.last().esquerda = 777;
    EXPECT_FALSE(GravaLayout(outro));
    EXPECT_EQ(valor(QStringLiteral("select count(*) from NewLayout")).toInt(), 1);
}

// Checks who owns which window when the chooser opens during a preview, and that the preview is in
// front again afterwards. With a wrong owner a window could open behind the one the user is
// working in.
TEST_F(LayoutSalvoAplicacao, EscolhedorSobreAPreviaQueVoltaAFrenteDepois)
{
    insereLayout(QStringLiteral("A"));
    // The main window and the report dialog that calls the preview.
    QWidget principal;
    principal.show();
    QDialog dialogo(&principal);
    dialogo.show();
    dialogo.activateWindow();

    QWidget *donoEscolhedor = nullptr;
    DialogosTeste dialogos;
    dialogos.espera<TFLocPadraoNewLayout>([&](TFLocPadraoNewLayout &f) {
        donoEscolhedor = f.parentWidget();
        f.LBoxLayout()->setCurrentRow(1);
        f.accept();
    });
    // After Preview() returns this pointer is compared but not followed, as the closed preview may
    // no longer exist.
    TFRPadrao *previa = nullptr;
    QWidget *donoPrevia = nullptr;
    QWidget *ativaDepois = nullptr;
    QTimer vigia;
    // Preview() returns only after its window is closed, so a timer has to watch from inside the
    // event loop and close it.
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *p = qobject_cast<TFRPadrao *>(w);
            // Earlier ticks are passed over, including those while the report is still being
            // prepared or the chooser is open. The preview counts as ready once it is visible and
            // its document has content.
            if (p && p->isVisible() && !p->preparando() && p->relatorio() && !p->relatorio()->documento().vazio()) {
                previa = p;
                donoPrevia = p->parentWidget();
                // The active window must be noted before the close button is pressed on the next
                // line, which takes the preview away.
                ativaDepois = QApplication::activeWindow();
                p->SBtnCloseClick();
            }
        }
    });
    vigia.start(2);
    RelBancoTeste r;
    r.Preview(&dialogo);
    vigia.stop();

    ASSERT_NE(previa, nullptr);
    // The preview belongs to the calling dialog, the chooser to the preview, and the
    // preview is the active window once the layout was chosen.
    EXPECT_EQ(donoPrevia, static_cast<QWidget *>(&dialogo));
    EXPECT_EQ(donoEscolhedor, static_cast<QWidget *>(previa));
    EXPECT_EQ(ativaDepois, static_cast<QWidget *>(previa));
    EXPECT_FALSE(r.SufixoLayout().isEmpty());
}
