// The order lookup list searched by part of a client's name: the rows and their order are
// those of the plain search (every order whose client name contains the text, by name and
// newest first), whatever the names around them, while the search starts reading where the
// first name found lies in the list's order.

#include "core/db/campo.h"
#include "core/db/conexao.h"
#include "core/db/dataset.h"
#include "core/db/parametros_sql.h"
#include "core/modulos/modulos.h"
#include "core/schema/catalogo.h"
#include "core/ui/modal.h"
#include "sales/pedido_loc.h"
#include "support/dialogos_teste.h"
#include "test_vendas_comum.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>

#include <algorithm>

using namespace vx;
using vx::teste::DialogosTeste;

namespace {

class PedidoLoc : public vx::teste::Vendas {
protected:
    int dia = 0;
    // An order of the client named so, each a day older than the one before (no two alike in
    // the list's order).
    void pedidoDe(const QString &codigo, const QVariant &cliente, bool grade = false, int flag = 1)
    {
        insere(QStringLiteral("PAPED"), {"CODIGO", "DTPEDIDO", "GRADE", "CLIENTE", "FLAG"},
               {codigo, QDate(2024, 5, 17).addDays(-(++dia)), grade ? "Sim" : "Não", cliente, flag});
    }

    // The rows of the plain search, without any help from the table of names.
    QStringList esperados(const QString &texto)
    {
        QStringList r;
        for (const QVariantList &l : outra().linhas(
                 QStringLiteral("select CODIGO from PAPED where Flag <> 3 and Grade <> 'Sim' "
                                "and upper(Cliente) like cast(? as varchar(250)) escape '\\' order by Cliente, DtPedido desc"),
                 {FormLoc::padraoBusca(texto)}))
            r << l[0].toString();
        return r;
    }

    static QStringList codigos(db::DataSet *ds)
    {
        QStringList r;
        if (!ds->active())
            return r;
        for (ds->first(); !ds->eof(); ds->next())
            r << ds->campo(QStringLiteral("CODIGO")).asString().trimmed();
        return r;
    }
};

TEST_F(PedidoLoc, BuscaPorParteDoNomeTrazAsMesmasLinhasNaMesmaOrdem)
{
    const char *const nomes[] = {"ANA MARIA SOUZA", "MARIA", "MARIA ", "MARIANA", "JOSE MARIA", "ZELIA MARIA",
                                 "maria minúscula", "MARCOS", "ÁUREA MARIA", "ROSA", "BEATRIZ", "100% MARIA", "MARIA_B"};
    int n = 0;
    for (int vez = 0; vez < 2; ++vez)
        for (const char *nome : nomes)
            pedidoDe(QString::number(++n), QString::fromUtf8(nome));
    pedidoDe(QStringLiteral("90"), QVariant());
    // Left out by the list's own conditions.
    pedidoDe(QStringLiteral("91"), QStringLiteral("MARIA"), true);
    pedidoDe(QStringLiteral("92"), QStringLiteral("MARIA"), false, 3);
    // A name changed after the order was entered (by another station).
    pedidoDe(QStringLiteral("93"), QStringLiteral("ROSA"));
    executa(QStringLiteral("update PAPED set CLIENTE = 'ROSA MARIA' where CODIGO = '93'"));

    struct Caso {
        const char *texto;
        int quantos;   // how many the plain search finds (a check on the data above)
    } casos[] = {
        {"MARIA", 21}, {"ARIA ", 6}, {"MARIA_", 2}, {"100%", 2}, {"ANA", 4},   {"Á", 2},
        {"ROSA", 3},   {"M", 23},    {"", 27},      {"XYZ", 0},  {"ZELIA", 2}, {" ", 15},
    };
    auto *lista = new TFPAPedLoc();
    std::unique_ptr<TFPAPedLoc> dona(lista);
    lista->ComGrade = false;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.texto);
        const QString texto = QString::fromUtf8(c.texto);
        const QStringList esperado = esperados(texto.toUpper());
        EXPECT_EQ(esperado.size(), c.quantos);
        DialogosTeste d;
        d.espera<TFPAPedLoc>([&](TFPAPedLoc &f) {
            f.EdLoc->setFocus();
            f.EdLoc->clear();
            for (const QChar ch : texto)
                QTest::sendKeyEvent(QTest::Click, f.EdLoc, Qt::Key_unknown, QString(ch), Qt::NoModifier);
            f.BtnBusca->click();
            EXPECT_EQ(codigos(f.dataSet()), esperado);
            EXPECT_EQ(f.BtnExportar->isEnabled(), !esperado.isEmpty());
            // Read through the order's index, a name's rows after another's: no sort.
            const QString plano = outra().plano(db::TraduzParametros(f.dataSet()->textoSql()).sql);
            EXPECT_TRUE(plano.contains(QStringLiteral("PAPED ORDER IX_PAPED_ORDEM1"))) << plano.toStdString();
            EXPECT_FALSE(plano.contains(QStringLiteral("SORT"))) << plano.toStdString();
            // Through the names found: those holding the trigrams of the text (checked against the
            // names, so a name that differs only by trailing blanks is found), else every name.
            EXPECT_EQ(f.dataSet()->textoSql().contains(QStringLiteral("TRI_PAPED")), texto.size() >= 3);
            EXPECT_EQ(f.dataSet()->textoSql().contains(QStringLiteral("NM_PAPED")), !texto.isEmpty());
            f.BtnAbandonar->click();
        });
        EXPECT_EQ(ExecutaModal(*lista), FormLoc::Abandonado);
        // Abandoning leaves every column of the same rows.
        EXPECT_EQ(codigos(FModulePA->IBDSPAPed), esperado);
    }
    EXPECT_TRUE(msgs.vazio());
}

// Ctrl+End on the list of every order: the last row shown is the list's last, and every row
// read to reach it is the row the list reads page after page, in the same place: a client's
// orders of one day (the same place in the list's order) come as the order's index gives them,
// the first page's end falling among them.  The rows after the first page are read with the
// table in its stored order and sorted once, not each one looked up through the index.
TEST_F(PedidoLoc, CtrlEndLeOFimComAsMesmasLinhasNaMesmaOrdem)
{
    // 1,200 orders of 40 clients over 7 days, entered from the highest code down; the fourth
    // client's 30 orders all of one day, in the list's rows 91 to 120.  Some left out by the
    // list's own conditions, one without client, one without date.
    executa(QStringLiteral(
        "execute block as declare i integer = 1200; declare c integer; begin while (i > 0) do begin "
        "c = mod(i, 40); "
        "insert into PAPED (CODIGO, DTPEDIDO, GRADE, CLIENTE, VEND, VRBRUTO, VRLIQ, FLAG) values (:i, "
        "iif(:c = 3, date '2024-05-01', dateadd(mod(:i, 7) day to date '2024-05-01')), "
        "iif(mod(:i, 50) = 0, 'Sim', 'Não'), "
        "iif(:i = 777, null, 'CLIENTE ' || lpad(:c, 2, '0') || iif(:i = 555, ' ', '')), "
        "'VENDEDOR ' || mod(:i, 9), :i * 10, :i * 9, iif(mod(:i, 60) = 0, 3, 1)); "
        "i = i - 1; end end"));
    executa(QStringLiteral("update PAPED set DTPEDIDO = null where CODIGO = '888'"));
    // Names past the first page that the server orders by their bytes, the shorter one as if
    // padded with blanks: an accented letter after Z, a tab before the blank, short names.
    executa(QStringLiteral("update PAPED set CLIENTE = decode(CODIGO, '45', 'CLIENTE 05É', '125', 'CLIENTE 05É', "
                           "'85', 'CLIENTE 05Z', '165', 'CLIENTE 05 ' || ascii_char(9), '205', 'ZÉ', '245', 'Z', "
                           "'285', 'Z' || ascii_char(9), '325', 'Z ') where CODIGO in ('45', '85', '125', '165', '205', '245', '285', '325')"));

    db::Conexao &c = *FModulePA->IBDSPAPed->conexao();
    const QString contagem = QStringLiteral(
        "select r.MON$RECORD_IDX_READS, r.MON$RECORD_SEQ_READS, i.MON$PAGE_FETCHES from MON$ATTACHMENTS a "
        "join MON$RECORD_STATS r on r.MON$STAT_ID = a.MON$STAT_ID join MON$IO_STATS i on i.MON$STAT_ID = a.MON$STAT_ID "
        "where a.MON$ATTACHMENT_ID = current_connection");
    struct Leituras {
        qint64 indice, tabela, paginas;
    };
    auto leituras = [&] {
        const QVariantList l = c.linhas(contagem).at(0);
        return Leituras{l[0].toLongLong(), l[1].toLongLong(), l[2].toLongLong()};
    };
    auto textos = [](QTableView *g) {
        QStringList r;
        for (int i = 0; i < g->model()->rowCount(); ++i)
            r << g->model()->index(i, 0).data().toString().trimmed();
        return r;
    };

    TFPAPedLoc lista;
    lista.ComGrade = false;
    QStringList paginas, fim, planos;
    Leituras primeira{};
    DialogosTeste d;
    d.espera<TFPAPedLoc>([&](TFPAPedLoc &f) {
        db::DataSet *ds = f.dataSet();
        QTableView *g = f.DBGrid1;
        f.EdLoc->clear();
        f.BtnBusca->click();   // statements prepared
        // The rows as the list reads them page after page, going down.
        while (ds->buscaMais()) {
        }
        paginas = textos(g);
        // Searched again: one page read, then Ctrl+End.
        Leituras l0 = leituras();
        f.BtnBusca->click();
        Leituras l1 = leituras();
        primeira = {l1.indice - l0.indice, l1.tabela - l0.tabela, l1.paginas - l0.paginas};
        EXPECT_EQ(g->model()->rowCount(), FormLoc::LinhasPorLeitura);
        g->setFocus();
        const db::ObservadorPlanos outro = db::InstalaObservadorPlanos([&](const QString &, const QString &plano) {
            planos << plano;
        });
        QTest::keyClick(g, Qt::Key_End, Qt::ControlModifier);
        db::InstalaObservadorPlanos(outro);
        fim = textos(g);
        EXPECT_EQ(g->currentIndex().row(), fim.size() - 1);
        EXPECT_EQ(ds->recNo(), fim.size());
        EXPECT_EQ(ds->campo(QStringLiteral("CODIGO")).asString().trimmed(), paginas.value(paginas.size() - 1));
        f.BtnAbandonar->click();
    });
    EXPECT_EQ(ExecutaModal(lista), FormLoc::Abandonado);

    // The list's rows: every order it lists once, in its index's order.
    QStringList indice;
    for (const QVariantList &l : outra().linhas(
             QStringLiteral("select CODIGO from PAPED where Flag <> 3 and Grade <> 'Sim' and Cliente is not null order by ")
             + schema::OrdemIndexada(QStringLiteral("PAPED"), QStringLiteral("Cliente, DtPedido desc"))))
        indice << l[0].toString().trimmed();
    ASSERT_EQ(indice.size(), 1200 - 24 - 20 + 4 - 1);
    EXPECT_EQ(paginas, indice);
    // The fourth client's orders, all of one day, across the first page's end: as entered, not
    // by their codes.
    QStringList mesmoLugar;
    int primeiro = -1;
    for (int i = 0; i < paginas.size(); ++i) {
        if (paginas[i].toInt() % 40 != 3)
            continue;
        if (primeiro < 0)
            primeiro = i;
        mesmoLugar << paginas[i];
    }
    ASSERT_EQ(mesmoLugar.size(), 30);
    EXPECT_EQ(paginas.mid(primeiro, 30), mesmoLugar);
    EXPECT_LT(primeiro, FormLoc::LinhasPorLeitura - 1);
    EXPECT_GT(primeiro + 30, FormLoc::LinhasPorLeitura + 1);
    QStringList porCodigo = mesmoLugar;
    std::sort(porCodigo.begin(), porCodigo.end());
    EXPECT_NE(mesmoLugar, porCodigo);
    EXPECT_EQ(fim, paginas);
    // The first page reads a page; the rest is read in one statement as the table keeps the
    // rows, not each row looked up through the order's index, and sorted by the list (the
    // server sorts no whole rows).
    EXPECT_LE(primeira.indice + primeira.tabela, 2 * FormLoc::LinhasPorLeitura);
    // The table read whole in its stored order, no index of the order's columns walked first
    // to list the rows after the first page (a bitmap of nearly every entry).
    EXPECT_TRUE(std::any_of(planos.cbegin(), planos.cend(), [](const QString &p) {
        return p.contains(QStringLiteral("\"PAPED\"")) && !p.contains(QStringLiteral("IX_PAPED_ORDEM1"))
            && !p.contains(QStringLiteral("IX_PAPED_CHAVE")) && p.contains(QStringLiteral("Full Scan"))
            && !p.contains(QStringLiteral("Index"));
    })) << planos.join(QStringLiteral("\n")).toStdString();
    EXPECT_FALSE(std::any_of(planos.cbegin(), planos.cend(), [](const QString &p) {
        return p.contains(QStringLiteral("Sort"), Qt::CaseInsensitive);
    })) << planos.join(QStringLiteral("\n")).toStdString();
    EXPECT_TRUE(msgs.vazio());
}

// The list reads only the grid's columns; the row chosen after Ctrl+End comes back whole, the
// columns the grid does not show as stored (an accented observation, a payment, a total by
// account), and so does every column of the rows read on the way.
TEST_F(PedidoLoc, EscolhaDepoisDeCtrlEndTrazAsColunasQueAGradeNaoMostra)
{
    executa(QStringLiteral(
        "execute block as declare i integer = 260; begin while (i > 0) do begin "
        "insert into PAPED (CODIGO, DTPEDIDO, GRADE, CLIENTE, PJ, CODPGTO, PGTO, VRPC, OBS, FLAG) values (:i, "
        "dateadd(mod(:i, 5) day to date '2024-05-01'), 'Não', 'CLIENTE ' || lpad(mod(:i, 13), 2, '0'), 'Não', "
        ":i + 1000, 'PAGAMENTO ' || :i, :i * 3, 'OBSERVAÇÃO ' || :i, 1); "
        "i = i - 1; end end"));
    TFPAPedLoc lista;
    lista.ComGrade = false;
    QString ultimo, colunas;
    int linhas = 0;
    DialogosTeste d;
    d.espera<TFPAPedLoc>([&](TFPAPedLoc &f) {
        db::DataSet *ds = f.dataSet();
        f.EdLoc->clear();
        f.BtnBusca->click();
        colunas = ds->textoSql().section(QLatin1Char('\n'), 0, 0);
        QTableView *g = f.DBGrid1;
        g->setFocus();
        QTest::keyClick(g, Qt::Key_End, Qt::ControlModifier);
        linhas = ds->linhasLidas();
        ultimo = ds->campo(QStringLiteral("CODIGO")).asString().trimmed();
        // Every row held, the grid's texts as stored, accented ones too.
        for (ds->first(); !ds->eof(); ds->next()) {
            const QString c = ds->campo(QStringLiteral("CODIGO")).asString().trimmed();
            ASSERT_EQ(ds->campo(QStringLiteral("PJ")).asString(), QStringLiteral("Não")) << c.toStdString();
            ASSERT_EQ(ds->campo(QStringLiteral("CLIENTE")).asString(),
                      QStringLiteral("CLIENTE %1").arg(c.toInt() % 13, 2, 10, QLatin1Char('0')));
        }
        ds->last();
        g->setFocus();
        QTest::keyClick(g, Qt::Key_End, Qt::ControlModifier);
        f.BtnExportar->setFocus();
        QTest::keyClick(f.BtnExportar, Qt::Key_Return);
    });
    EXPECT_EQ(ExecutaModal(lista), FormLoc::Escolhido);
    // The list read the grid's columns only (the check that makes this test mean something).
    EXPECT_FALSE(colunas.contains(QStringLiteral("OBS"))) << colunas.toStdString();
    EXPECT_FALSE(colunas.contains(QLatin1Char('*'))) << colunas.toStdString();
    EXPECT_EQ(linhas, 260);
    ASSERT_FALSE(ultimo.isEmpty());
    db::DataSet *ds = FModulePA->IBDSPAPed;
    ASSERT_TRUE(ds->active());
    EXPECT_EQ(ds->campo(QStringLiteral("CODIGO")).asString().trimmed(), ultimo);
    EXPECT_EQ(ds->campo(QStringLiteral("OBS")).asString(), QStringLiteral("OBSERVAÇÃO ") + ultimo);
    EXPECT_EQ(ds->campo(QStringLiteral("PGTO")).asString(), QStringLiteral("PAGAMENTO ") + ultimo);
    EXPECT_EQ(ds->campo(QStringLiteral("CODPGTO")).asInteger(), ultimo.toInt() + 1000);
    EXPECT_EQ(ds->campo(QStringLiteral("VRPC")).asFloat(), ultimo.toInt() * 3.0);
    EXPECT_EQ(ds->campo(QStringLiteral("GRADE")).asString(), QStringLiteral("Não"));
    EXPECT_TRUE(msgs.vazio());
}

} // namespace
