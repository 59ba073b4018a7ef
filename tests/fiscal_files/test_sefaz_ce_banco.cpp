// The item files form on a database: the documents and inventories read from the live
// tables (deleted rows, documents without items and other months left out), the question,
// the final messages and the folder kept in the settings.

#include "core/controle.h"
#include "core/db/conexao.h"
#include "core/test_acesso_comum.h"
#include "core/test_modulos_comum.h"
#include "fiscal_files/sefaz_ce.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

namespace vx::teste {
namespace {

// Fixture for generating the files through the form. SetUp fills the tables with records that
// belong in March 2008 and others that must stay out, gera drives the form, and the tests compare
// the messages and the bytes read back by le. Rows added in SetUp reach the four tests, so a new
// live March row there changes the exact contents expected in GeraDoBancoComInventario.
class SefazBanco : public ModulosBanco {
protected:
    void SetUp() override
    {
        ModulosBanco::SetUp();
        ASSERT_TRUE(pasta.isValid());
        // One DZ is worth 12 UN and SUBMULT is "Não", so a quantity in DZ is multiplied by 12 and
        // its unit value divided by 12.
        ins("insert into UNID (UNID, PADRAO, SUBMULT, VALOR, FLAG) values ('DZ', 'UN', 'Não', 12, 1)");
        mpdf("12345", QDate(2008, 3, 6), "Sim", 1);
        mpdfItem("12345", "P7", "SOLADO", "DZ", "2", "10.5", 1);
        mpdfItem("12345", "PX", "APAGADO", "UN", "1", "1", 3);      // deleted item
        // Only the document is dropped from the item file: its product P9 is still expected in
        // Tabela.txt, and the number is named in the last message.
        mpdf("1234567", QDate(2008, 3, 7), "Sim", 1);              // number too long
        mpdfItem("1234567", "P9", "PALMILHA", "UN", "1", "3", 1);
        mpdf("222", QDate(2008, 3, 8), "Não", 1);                  // no items
        // A live item row exists for 222, so it is the "Não" in the document's ITEM column that
        // must keep it out.
        mpdfItem("222", "P5", "SEM ITEM", "UN", "1", "1", 1);
        mpdf("333", QDate(2008, 4, 1), "Sim", 1);                  // next month
        mpdfItem("333", "P6", "ABRIL", "UN", "1", "1", 1);
        mpdf("444", QDate(2008, 3, 9), "Sim", 3);                  // deleted
        mpdfItem("444", "P4", "APAGADO", "UN", "1", "1", 1);
        ins("insert into PADF (CODIGO, OPERACAO, MODELO, DTEMISSAO, UF, FLAG) values ('000010', '03', '01', ?, 'SP', 1)",
            {QDate(2008, 3, 10)});
        ins("insert into PADFITEM (CODDF, CODPROD, PROD, UNID, CODICMS, QUANT, VRLIQ, FLAG) "
            "values ('000010', 'SAP1', 'SAPATO', 'PR', '01', 12, 45.9, 1)");
        ins("insert into PAINVENT (PERIODO, CODPROD, PROD, UNID, QUANT, VALOR, FLAG) values ('200803', 'SAP1', 'SAPATO', 'PR', 10, 40, 1)");
        // Converted to units this is 3 x 12 = 36 at 24 / 12 = 2.00, the figures expected for
        // product 00004 in Inventario.txt.
        ins("insert into MPINVENT (PERIODO, CODPROD, PROD, UNID, QUANT, VALOR, FLAG) values ('200803', 'P7', 'SOLADO', 'DZ', 3, 24, 1)");
        // The value is not zero, so only the zero quantity can explain why P8 is missing from the
        // inventory.
        ins("insert into MPINVENT (PERIODO, CODPROD, PROD, UNID, QUANT, VALOR, FLAG) values ('200803', 'P8', 'ZERO', 'UN', 0, 24, 1)");
        ins("insert into MDINVENT (PERIODO, CODPROD, PROD, UNID, QUANT, VALOR, FLAG) values ('200804', 'P3', 'ABRIL', 'UN', 1, 1, 1)");
    }
    void ins(const char *sql, const QVariantList &params = {}) { outra().executa(QString::fromUtf8(sql), params); }
    // The issue date is fixed at 5 March and only the entry date varies. Document 333 is therefore
    // issued in March but entered on 1 April, and its absence shows that the month is chosen by
    // entry date, while the line written carries the issue date.
    void mpdf(const char *codigo, QDate entrada, const char *item, int flag)
    {
        ins("insert into MPDF (CODIGO, MODELO, CNPJ_CPF, CODFORNEC, OPERACAO, DTEMISSAO, DTENT, UF, ITEM, FLAG) "
            "values (?, '01', '1', 5, '01', ?, ?, 'CE', ?, ?)",
            {codigo, QDate(2008, 3, 5), entrada, item, flag});
    }
    // Supplier 5 and model 01 repeat the constants in mpdf. They must stay equal, because an item
    // is joined to its document by number, supplier and model together.
    void mpdfItem(const char *doc, const char *cod, const char *prod, const char *unid, const char *qt, const char *vr, int flag)
    {
        ins("insert into MPDFITEM (CODDF, CODFORNEC, MODELO, CODPROD, PROD, UNID, CODICMS, QUANT, VRLIQ, FLAG) "
            "values (?, 5, '01', ?, ?, ?, '01', ?, ?, ?)",
            {doc, cod, prod, unid, qt, vr, flag});
    }
    // A file that cannot be opened gives a marker instead of an empty array, so a missing file
    // cannot pass for an empty one in a comparison.
    QByteArray le(const char *nome)
    {
        QFile f(QDir(pasta.path()).filePath(QString::fromLatin1(nome)));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
    }
    // The months typed, the folder given, "Gerar" clicked; the question about the inventory
    // answered.
    void gera(TFSEFAZ_CE &f, bool inventario)
    {
        Digita(f.MEdInicial, QStringLiteral("032008"));
        Digita(f.MEdFinal, QStringLiteral("032008"));
        f.DirListBoxDest->setText(pasta.path());
        // The answer must be set before the click, since the question comes up while the click is
        // being handled.
        msgs.responde(inventario ? BotaoMsg::Sim : BotaoMsg::Nao);
        QTest::mouseClick(f.BtnGerar, Qt::LeftButton);
    }
    // Builds the expected message, with full paths in quotes, one per line. The list is taken by
    // value, so the loop changes only the local copy.
    QString lista(QStringList nomes)
    {
        for (QString &n : nomes)
            n = QLatin1Char('"') + QDir(pasta.path()).filePath(n) + QLatin1Char('"');
        return QStringLiteral("Arquivos gerados : \n\n") + nomes.join(QLatin1Char('\n'));
    }
    // Google Test builds a new fixture for each test, so a test starts with its own empty folder,
    // which is removed with the fixture.
    QTemporaryDir pasta;
};

TEST_F(SefazBanco, GeraDoBancoComInventario)
{
    TFSEFAZ_CE f;
    f.show();
    gera(f, true);
    // An ASSERT is needed here because the lines below index the list up to 2; on failure the
    // texts received are printed.
    ASSERT_EQ(msgs.textos().size(), 3) << msgs.textos().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(msgs.textos()[0], QStringLiteral("Deseja incluir o inventário"));
    EXPECT_EQ(msgs.textos()[1], lista({"Tabela.txt", "ItemEntrada.txt", "ItemSaida.txt", "Inventario.txt"}));
    EXPECT_EQ(msgs.textos()[2], QStringLiteral("Documentos não incluídos nos arquivos de itens (o número não cabe em seis "
                                               "dígitos):\n\nDF de matéria-prima nº 1234567 (fornecedor 5, modelo 01)"));
    // PALMILHA 00002, SAPATO 00003, SOLADO 00004; the quantity in dozens times 12, the
    // value divided by 12.
    const QByteArray pad(40 - 9, ' ');
    // The number is filled with zeros to six digits and the description with spaces to 40
    // characters. 2 DZ become 24 units, and 10.5 / 12 = 0.875 is rounded to 0.88, written as 88 in
    // the last digits.
    EXPECT_EQ(le("ItemEntrada.txt"), "012345   0503200800004P7-SOLADO" + pad + "000000240000000000000000088CE\r\n");
    EXPECT_EQ(le("ItemSaida.txt"), "000010   1003200800003SAP1-SAPATO" + QByteArray(40 - 11, ' ') + "000000120000000000000004590SP\r\n");
    // Products are numbered in order of name, not of code, so P9-PALMILHA comes before P7-SOLADO.
    // SOLADO is listed in UN because its DZ was converted.
    EXPECT_EQ(le("Tabela.txt"), "00002P9-PALMILHA" + QByteArray(40 - 11, ' ') + "UN 0\r\n"
                                "00003SAP1-SAPATO" + QByteArray(40 - 11, ' ') + "PR 0\r\n"
                                "00004P7-SOLADO" + pad + "UN 0\r\n");
    // The date is the last day of the period: 200803 gives 31032008. SAPATO keeps its 10 at 40.00.
    EXPECT_EQ(le("Inventario.txt"), QByteArray("0000331032008000000100000000000000004000\r\n"
                                               "0000431032008000000360000000000000000200\r\n"));
    EXPECT_EQ(Controle::TextoDoControle(QStringLiteral("SEFAZ_CEDest")), pasta.path());
    EXPECT_TRUE(f.BtnGerar->isEnabled());
}

TEST_F(SefazBanco, SemInventarioTresArquivos)
{
    TFSEFAZ_CE f;
    f.show();
    gera(f, false);
    // Index 0 is the question and index 1 the list of files; the message about document 1234567
    // may follow and is not checked here.
    ASSERT_GE(msgs.textos().size(), 2);
    EXPECT_EQ(msgs.textos()[1], lista({"Tabela.txt", "ItemEntrada.txt", "ItemSaida.txt"}));
    EXPECT_FALSE(QFile::exists(QDir(pasta.path()).filePath(QStringLiteral("Inventario.txt"))));
}

// Received documents of one number from several suppliers (or none) and models (or none):
// each document's lines carry its own items, an item whose supplier or model names no
// document of the number goes nowhere, and a missing supplier or model is one with no
// supplier or model.
TEST_F(SefazBanco, DocumentosDeUmNumeroLevamSoOsSeusItens)
{
    const QDate dia(2008, 3, 20);
    // An invalid QVariant is bound as SQL NULL, which stands here for a missing supplier or model.
    const QVariant nulo;
    // The number is the same for the documents of a table, 777 or 888, so only supplier and model
    // tell them apart. MDDF has no model in these inserts, so modelo is ignored there.
    auto doc = [&](const char *tabela, const QVariant &fornec, const QVariant &modelo) {
        if (QByteArray(tabela) == "MPDF")
            ins("insert into MPDF (CODIGO, MODELO, CNPJ_CPF, CODFORNEC, OPERACAO, DTEMISSAO, DTENT, UF, ITEM, FLAG) "
                "values ('777', ?, '1', ?, '01', ?, ?, 'CE', 'Sim', 1)",
                {modelo, fornec, dia, dia});
        else
            ins("insert into MDDF (CODIGO, CNPJ_CPF, CODFORNEC, OPERACAO, DTEMISSAO, DTENT, UF, ITEM, FLAG) "
                "values ('888', '1', ?, '01', ?, ?, 'CE', 'Sim', 1)",
                {fornec, dia, dia});
    };
    auto item = [&](const char *tabela, const QVariant &fornec, const QVariant &modelo, const char *cod) {
        if (QByteArray(tabela) == "MPDF")
            ins("insert into MPDFITEM (CODDF, CODFORNEC, MODELO, CODPROD, PROD, UNID, CODICMS, QUANT, VRLIQ, FLAG) "
                "values ('777', ?, ?, ?, 'ITEM', 'UN', '01', 1, 1, 1)",
                {fornec, modelo, cod});
        else
            ins("insert into MDDFITEM (CODDF, CODFORNEC, CODPROD, PROD, UNID, CODICMS, QUANT, VRLIQ, FLAG) "
                "values ('888', ?, ?, 'ITEM', 'UN', '01', 1, 1, 1)",
                {fornec, cod});
    };
    doc("MPDF", 5, "01");
    doc("MPDF", 6, "01");
    doc("MPDF", nulo, nulo);
    doc("MDDF", 7, nulo);
    doc("MDDF", nulo, nulo);
    struct {
        const char *tabela;
        QVariant fornec, modelo;
        const char *cod;
        // True when the item must appear in ItemEntrada.txt. D0 has an empty model and must join
        // the document with a NULL one, as C0 does. X5 has a known supplier but another model, X7
        // a supplier found only in MDDF, and X8 one found only in MPDF.
        bool vai;
    } itens[] = {
        {"MPDF", 5, "01", "A5", true},   {"MPDF", 6, "01", "B6", true},  {"MPDF", nulo, nulo, "C0", true},
        {"MPDF", nulo, "", "D0", true},  {"MPDF", 5, "02", "X5", false}, {"MPDF", 7, "01", "X7", false},
        {"MDDF", 7, nulo, "M7", true},   {"MDDF", nulo, nulo, "N0", true}, {"MDDF", 5, nulo, "X8", false},
    };
    for (const auto &i : itens)
        item(i.tabela, i.fornec, i.modelo, i.cod);

    TFSEFAZ_CE f;
    f.show();
    gera(f, false);
    const QList<QByteArray> linhas = le("ItemEntrada.txt").split('\n');
    for (const auto &i : itens) {
        const QByteArray desc = QByteArray(i.cod) + "-ITEM";
        // Counting, instead of just searching, also catches an item repeated under several
        // documents of the same number.
        const auto n = std::count_if(linhas.begin(), linhas.end(), [&](const QByteArray &l) { return l.contains(desc); });
        EXPECT_EQ(n, i.vai ? 1 : 0) << i.cod;
    }
    // The documents by number, then supplier (no supplier after every number).
    QByteArrayList ordem;
    for (const QByteArray &l : linhas)
        for (const char *c : {"A5", "B6", "C0", "D0", "M7", "N0"})
            if (l.contains(QByteArray(c) + "-ITEM"))
                ordem << c;
    // Number 777 comes before 888. Within 777 the suppliers run 5, 6, none, and C0 and D0 share
    // the last document; within 888 they run 7, none.
    EXPECT_EQ(ordem.join(' '), "A5 B6 C0 D0 M7 N0");
}

TEST_F(SefazBanco, PeriodoInicialInvalidoNaoPergunta)
{
    TFSEFAZ_CE f;
    f.show();
    // Month 13 does not exist, so the run must stop with this one message, before the inventory
    // question and before any file is written.
    f.MEdInicial->setText(QStringLiteral("13/2008"));
    f.DirListBoxDest->setText(pasta.path());
    f.BtnGerarClick();
    EXPECT_EQ(msgs.unica(), QStringLiteral("Período inicial inválido"));
    EXPECT_TRUE(QDir(pasta.path()).isEmpty());

    // A folder that does not exist is refused before the question.
    msgs.limpa();
    f.MEdInicial->setText(QStringLiteral("03/2008"));
    const QString naoExiste = QDir(pasta.path()).filePath(QStringLiteral("nao_existe"));
    f.DirListBoxDest->setText(naoExiste);
    f.BtnGerarClick();
    EXPECT_EQ(msgs.unica(), QStringLiteral("Pasta de destino inválida: a pasta \"%1\" não existe.").arg(naoExiste));
    // A refused run must leave the button usable, so the user can correct the folder and try
    // again.
    EXPECT_TRUE(f.BtnGerar->isEnabled());
}

} // namespace
} // namespace vx::teste
