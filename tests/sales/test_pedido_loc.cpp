// The order lookup list searched by part of a client's name: the rows and their order are
// those of the plain search (every order whose client name contains the text, by name and
// newest first), whatever the names around them, while the search starts reading where the
// first name found lies in the list's order.

#include "core/db/campo.h"
#include "core/db/conexao.h"
#include "core/db/dataset.h"
#include "core/db/parametros_sql.h"
#include "core/modulos/modulos.h"
#include "core/ui/modal.h"
#include "sales/pedido_loc.h"
#include "support/dialogos_teste.h"
#include "test_vendas_comum.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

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

} // namespace
