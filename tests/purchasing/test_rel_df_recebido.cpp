// The received-document reports: selection by entry date with live rows only, typed
// filters as parameters, the check list's totals (the exempt column with each document's
// exempt value), the blocks with their items (a miscellaneous document's items of its own
// supplier only), the nature of operation, the supplier dialog's refusal of an empty code
// and the empty-selection message.

#include "core/db/dataset.h"
#include "core/menus/registro_formularios.h"
#include "core/relogio.h"
#include "core/ui/modal.h"
#include "parties/fornecloc.h"
#include "purchasing/df_recebido_regras.h"
#include "purchasing/registro_compras.h"
#include "purchasing/rel_df_recebido.h"
#include "sales/test_vendas_comum.h"
#include "support/captura_previa.h"
#include "support/confere_pagina.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

using namespace vx;
using vx::teste::DialogosTeste;

namespace {

// Sets up raw-material documents of two suppliers around May 2024 and follows them through
// selection, totals, printed pages and dialogs. relrec::Seleciona() leaves its result in a data
// set for each kind of material, which Documentos(), Soma() and the report classes read
// afterwards; select, sum, set the totals and prepare is therefore the order the tests keep.
// Miscellaneous documents are inserted only by the test that needs them.
class RelDFRec : public teste::Vendas {
protected:
    void SetUp() override
    {
        Vendas::SetUp();
        recebido::InstalaCalculados();
        // Regime 7 decides the figures expected from the totals: under it the other operations
        // equal the whole document value.
        executa("update CONTROLE set DFEDEC = 2, DIEFREGIME = '7'");
        // Suppliers 7 and 9 let the tests tell apart documents by supplier; the name of 7 is also
        // what the supplier dialog has to show for its code.
        insere("FORNEC", {"CODIGO", "NOME", "CNPJ", "PJ", "FLAG"}, {7, "CURTUME BOA VISTA", "11.222.333/0001-81", "Sim", 1});
        insere("FORNEC", {"CODIGO", "NOME", "CNPJ", "PJ", "FLAG"}, {9, "OUTRO CURTUME", "12.345.678/0001-95", "Sim", 1});
        // Raw material: 1 and 2 entered in May (2 issued in April), 3 entered in June, 4
        // deleted, 5 of another supplier.
        doc("MPDF", "0000000001", 7, QDate(2024, 5, 2), QDate(2024, 5, 3), "1000", "100", "1.101", "FORTALEZA", "CE", "25");
        // Issued on 20/04 but entered on 20/05, so it appears in May only when the entry date is
        // what counts. It is also the sole document with CFOP 2.101.
        doc("MPDF", "0000000002", 7, QDate(2024, 4, 20), QDate(2024, 5, 20), "500", "0", "2.101", "RECIFE", "PE", "0");
        doc("MPDF", "0000000003", 7, QDate(2024, 6, 1), QDate(2024, 6, 2), "300", "0", "1.101", "FORTALEZA", "CE", "0");
        // Entered in May but flagged 3, deleted, so its 999 must be in no list and no total.
        doc("MPDF", "0000000004", 7, QDate(2024, 5, 5), QDate(2024, 5, 5), "999", "0", "1.101", "FORTALEZA", "CE", "0", 3);
        doc("MPDF", "0000000005", 9, QDate(2024, 5, 6), QDate(2024, 5, 6), "200", "0", "1.101", "CRATO", "CE", "0");
        // Two live items and a deleted one, all on document 1. The other raw-material documents
        // have none, so any item printed for supplier 7 comes from here.
        item("MPDFITEM", "0000000001", 7, "COURO", "10", "90", 1);
        item("MPDFITEM", "0000000001", 7, "SOLA", "5", "2", 1);
        item("MPDFITEM", "0000000001", 7, "APAGADO", "1", "1", 3);
    }
    // Inserts one document into either document table. valor serves as both the value and the ICMS
    // base, the ICMS is 17 each time, and isento goes to the IPI column that the exempt total is
    // taken from. Supplier name and CNPJ are built from the supplier's code, so they differ from
    // those in FORNEC.
    void doc(const char *tabela, const char *codigo, int fornec, const QDate &emissao, const QDate &entrada,
             const char *valor, const char *desconto, const char *cfop, const char *cidade, const char *uf,
             const char *isento, int flag = 1, const char *operacao = "02")
    {
        QStringList cols{"CODIGO", "CNPJ_CPF", "CODFORNEC", "FORNEC", "DTEMISSAO", "DTENT", "VALOR", "VRDESCONT", "NBASEICMS",
                         "NVRICMS", "IVRIPI", "CFOP", "CIDADE", "UF", "OPERACAO", "QTDEC", "ITEM", "UTIL", "FLAG", "MODELO"};
        // Must keep the order of cols, value for column; the last two are the flag and the model.
        QVariantList vals{codigo, QStringLiteral("CNPJ-%1").arg(fornec), fornec, QStringLiteral("FORNECEDOR %1").arg(fornec),
                          emissao, entrada, valor, desconto, valor, "17", isento, cfop, cidade, uf, operacao, 2, "Sim",
                          "Sim", flag, "01"};
        insere(QString::fromLatin1(tabela), cols, vals);
    }
    // Inserts one item, tied to its document by number and supplier together. The net value also
    // fills the gross one.
    void item(const char *tabela, const char *doc, int fornec, const char *prod, const char *quant, const char *liq, int flag)
    {
        QStringList cols{"CODDF", "CODFORNEC", "CODPROD", "PROD", "UNID", "QUANT", "VRLIQ", "VRBRUTO", "FLAG"};
        QVariantList vals{doc, fornec, prod, QStringLiteral("PRODUTO ") + prod, "UN", quant, liq, liq, flag};
        // Model, colour and type are columns of the raw-material items alone, so a miscellaneous
        // item is inserted without them.
        if (QString::fromLatin1(tabela) == QLatin1String("MPDFITEM")) {
            cols << "MODELO" << "CODCOR" << "CODTIPO";
            vals << "01" << 1 << 2;
        }
        insere(QString::fromLatin1(tabela), cols, vals);
    }
    // Codes in the order the data set gives them, leaving the cursor on the first row for the
    // report that reads it next.
    static QStringList codigos(db::DataSet *ds)
    {
        QStringList r;
        for (ds->first(); !ds->eof(); ds->next())
            r << ds->campo(QStringLiteral("CODIGO")).asString();
        ds->first();
        return r;
    }
    // Needs a report already prepared; the page limits are taken from the report itself.
    static void semProblemas(rel::Relatorio &r)
    {
        teste::ConferePagina confere(r);
        const QStringList p = confere.problemas(r.documento());
        EXPECT_TRUE(p.isEmpty()) << r.objectName().toStdString() << "\n" << p.join('\n').toStdString();
    }
};


// An empty filter field sets no limit. With only the start 10/05 the June document 3 comes in;
// with only the end 10/05 documents 1 and 5 do; supplier 7 without dates gets its three live
// documents of any month. The city holding quotes matches nothing, as it is compared as plain
// text.
TEST_F(RelDFRec, SelecaoPorEntradaSoVivosEFiltrosComoParametros)
{
    using relrec::Filtro;
    const QDate maio1(2024, 5, 1), maio31(2024, 5, 31);
    struct Caso {
        const char *nome;
        Filtro f;
        QStringList esperado;
    } const casos[] = {
        // Entry dates, not issue dates: 2 was issued in April; 4 is deleted.
        {"maio", {recebido::Tipo::MateriaPrima, maio1, maio31, {}, {}, {}, {}}, {"0000000001", "0000000002", "0000000005"}},
        {"cfop", {recebido::Tipo::MateriaPrima, maio1, maio31, "2.101", {}, {}, {}}, {"0000000002"}},
        {"cidade e uf", {recebido::Tipo::MateriaPrima, maio1, maio31, {}, "FORTALEZA", "CE", {}}, {"0000000001"}},
        {"texto com aspas", {recebido::Tipo::MateriaPrima, maio1, maio31, {}, "X' or '1'='1", {}, {}}, {}},
        {"só o início", {recebido::Tipo::MateriaPrima, QDate(2024, 5, 10), {}, {}, {}, {}, {}}, {"0000000002", "0000000003"}},
        {"só o fim", {recebido::Tipo::MateriaPrima, {}, QDate(2024, 5, 10), {}, {}, {}, {}}, {"0000000001", "0000000005"}},
        {"fornecedor sem datas", {recebido::Tipo::MateriaPrima, {}, {}, {}, {}, {}, 7}, {"0000000001", "0000000002", "0000000003"}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(relrec::Seleciona(c.f), !c.esperado.isEmpty());
        // The order counts as well: document 2, entered on 20/05, comes before 5, entered on
        // 06/05, so the set does not run by entry date.
        EXPECT_EQ(codigos(relrec::Documentos(recebido::Tipo::MateriaPrima)), c.esperado);
    }
}

TEST_F(RelDFRec, ConferenciaComTotaisEIsentasDoDocumento)
{
    // The kind of material is left at its default, which is raw material, the same kind summed
    // below.
    relrec::Filtro f;
    f.inicio = QDate(2024, 5, 1);
    f.fim = QDate(2024, 5, 31);
    ASSERT_TRUE(relrec::Seleciona(f));
    int passos = 0;
    // Three documents fall in May (1, 2 and 5), and the progress callback must come once for each.
    const relrec::Totais t = relrec::Soma(recebido::Tipo::MateriaPrima, [&] { ++passos; });
    EXPECT_EQ(passos, 3);
    EXPECT_EQ(t.qtDoc, 3);
    // Regime 07: VrDF = products - discount + exempt IPI (1000 - 100 + 25, 500, 200).
    EXPECT_EQ(t.vrDF.paraTexto(2), QStringLiteral("1625,00"));
    // The base takes the values without discount or IPI: 1000 + 500 + 200 = 1700. Only document 1
    // has an exempt amount, 25, so that is the whole exempt total.
    EXPECT_EQ(t.nBase.paraTexto(2), QStringLiteral("1700,00"));
    EXPECT_EQ(t.isentas.paraTexto(2), QStringLiteral("25,00"));
    EXPECT_EQ(t.vrOutros.paraTexto(2), QStringLiteral("1625,00"));

    TFRMPDF r;
    // The check list prints the totals it is given, so they are set before prepara().
    r.defineTotais(t);
    ASSERT_TRUE(r.prepara());
    const QStringList textos = r.documento().paginas[0].textos();
    EXPECT_TRUE(textos.contains(QStringLiteral("Qt. Doc : 3")));
    EXPECT_TRUE(textos.contains(QStringLiteral("Insentas Ñ Trib.")));
    // Each document shows its own exempt amount on its line: 25,00 for the first and 0,00 for the
    // others, rather than one figure repeated.
    QStringList isentas;
    for (const rel::ItemPagina &i : r.documento().paginas[0].itensDe(QStringLiteral("QRDBTxtVrIsentaNTrib")))
        isentas << i.texto;
    EXPECT_EQ(isentas, (QStringList{"25,00", "0,00", "0,00"}));
    QStringList totais;
    // Totals as printed, now with the thousands dot. The ICMS is 3 x 17 = 51,00.
    for (const char *n : {"QRLblTotVrDF", "QRLblTotNBaseICMS", "QRLblTotNVrICMS", "QRLblTotIsentas", "QRLblTotVrOutros"})
        for (const rel::ItemPagina &i : r.documento().paginas[0].itensDe(QString::fromLatin1(n)))
            totais << i.texto;
    EXPECT_EQ(totais, (QStringList{"1.625,00", "1.700,00", "51,00", "25,00", "1.625,00"}));
    semProblemas(r);
}

// Checks that blocks hold just the items of their own document, for both kinds of material and
// with one number shared by two suppliers.
TEST_F(RelDFRec, ItensDoProprioDocumentoEFornecedor)
{
    // Miscellaneous material: number 10 from two suppliers, each with its own item.
    doc("MDDF", "0000000010", 7, QDate(2024, 5, 2), QDate(2024, 5, 3), "50", "0", "1.101", "FORTALEZA", "CE", "0", 1, "09");
    // Same number as the line above and another supplier: the pair of number and supplier tells
    // the two apart. The operations differ too, 09 and 77, so the printed nature shows whose
    // document it is.
    doc("MDDF", "0000000010", 9, QDate(2024, 5, 2), QDate(2024, 5, 3), "80", "0", "1.101", "CRATO", "CE", "0", 1, "77");
    item("MDDFITEM", "0000000010", 7, "LIXA", "5", "10", 1);
    item("MDDFITEM", "0000000010", 9, "COLA", "2", "40", 1);
    relrec::Filtro f;
    f.tipo = recebido::Tipo::MaterialDiverso;
    // No dates are set, so the supplier is the only limit.
    f.codFornec = 7;
    ASSERT_TRUE(relrec::Seleciona(f));
    TFRMDDFFornec2 r;
    ASSERT_TRUE(r.prepara());
    QStringList prods, nat;
    for (const rel::Pagina &p : r.documento().paginas) {
        for (const rel::ItemPagina &i : p.itensDe(QStringLiteral("QRDBTxtIt1")))
            prods << i.texto;
        for (const rel::ItemPagina &i : p.itensDe(QStringLiteral("QRLblNatOper")))
            nat << i.texto;
    }
    // COLA belongs to supplier 9's document of the same number; it would print here if items were
    // joined by number alone.
    EXPECT_EQ(prods, QStringList{"LIXA"});
    // Operation 09 printed as text, once, for the single document selected.
    EXPECT_EQ(nat, QStringList{"DF devolvidos"});
    semProblemas(r);
    // The check list of both suppliers' documents.
    relrec::Filtro todos;
    // With just the kind set, both documents numbered 10 are listed and counted separately, hence
    // "Qt. Doc : 2".
    todos.tipo = recebido::Tipo::MaterialDiverso;
    ASSERT_TRUE(relrec::Seleciona(todos));
    TFRMDDF lista;
    lista.defineTotais(relrec::Soma(recebido::Tipo::MaterialDiverso));
    ASSERT_TRUE(lista.prepara());
    EXPECT_TRUE(lista.documento().paginas[0].textos().contains(QStringLiteral("Qt. Doc : 2")));
    semProblemas(lista);

    // Raw material with items: the deleted item is never listed.
    relrec::Filtro m;
    // Supplier 7 has three live documents here, but only the first has items, so COURO and SOLA
    // are all that may print.
    m.codFornec = 7;
    ASSERT_TRUE(relrec::Seleciona(m));
    TFRMPDFFornec2 rm;
    ASSERT_TRUE(rm.prepara());
    prods.clear();
    for (const rel::Pagina &p : rm.documento().paginas)
        for (const rel::ItemPagina &i : p.itensDe(QStringLiteral("QRDBTxtIt1")))
            prods << i.texto;
    EXPECT_EQ(prods, (QStringList{"COURO", "SOLA"}));
    semProblemas(rm);
    // The layout without items, prepared from the selection already made for the previous report.
    TFRMPDFFornec sem;
    ASSERT_TRUE(sem.prepara());
    semProblemas(sem);
}

// Needs no fixture, since the text depends on the code alone. A code without a text of its own,
// such as 77, comes back unchanged.
TEST(RelDFRecValores, NaturezaDaOperacao)
{
    const std::pair<const char *, const char *> casos[] = {
        {"02", "Ent. mercadoria"}, {"08", "DF cancelados"}, {"09", "DF devolvidos"}, {"10", "DF extraviados"}, {"77", "77"}};
    for (const auto &[op, texto] : casos)
        EXPECT_EQ(relrec::NaturezaOperacao(QString::fromLatin1(op)), QString::fromUtf8(texto)) << op;
}

// Clicks the report button three times in one dialog; only the second, with a checked supplier,
// may open a preview.
TEST_F(RelDFRec, DialogoDoFornecedorRecusaCodigoVazio)
{
    teste::CapturaPrevia captura;
    TFRelMPDFFornec form;
    DialogosTeste d;
    d.espera<TFRelMPDFFornec>([this](TFRelMPDFFornec &f) {
        // Checks the choices the dialog opens with before anything is touched.
        EXPECT_TRUE(f.ChBoxPJ->isChecked());
        EXPECT_TRUE(f.RGrpTipo0->isChecked());
        // No supplier code: refused with a message, nothing selected.
        f.BtnRelatorio->click();
        EXPECT_EQ(msgs.textos(), QStringList{QString::fromUtf8(relrec::MsgSemFornecedor)});
        msgs.limpa();
        // Supplier 7 with both dates empty: every document of that supplier.
        f.EdCodFornec->setText(QStringLiteral("7"));
        // The exit handler is what looks the code up and fills in the name, so it is called by
        // hand after setText().
        ASSERT_TRUE(f.EdCodFornecExit());
        EXPECT_EQ(f.EdFornec->text(), QStringLiteral("CURTUME BOA VISTA"));
        // The dialog opens with dates filled in; clearing both removes the period limits from the
        // selection.
        f.MEdInicial->clear();
        f.MEdFinal->clear();
        f.BtnRelatorio->click();
        EXPECT_TRUE(msgs.textos().isEmpty()) << msgs.textos().join('|').toStdString();
        // After the report the dialog is shown afresh.
        EXPECT_TRUE(f.EdCodFornec->text().isEmpty());
        // Typing over a checked code names no supplier until checked again.
        f.EdCodFornec->setText(QStringLiteral("7"));
        ASSERT_TRUE(f.EdCodFornecExit());
        f.EdCodFornec->setText(QStringLiteral("9"));
        // setText() does not emit textEdited, so the signal is sent by hand to stand for the
        // user's typing. The exit handler is left out on purpose: code 9 exists, yet unchecked it
        // must be refused.
        emit f.EdCodFornec->textEdited(QStringLiteral("9"));
        f.BtnRelatorio->click();
        EXPECT_EQ(msgs.textos(), QStringList{QString::fromUtf8(relrec::MsgSemFornecedor)});
        f.done(0);
    });
    ExecutaModal(form);
    ASSERT_EQ(captura.documentos.size(), 1);
    // Document 3, entered in June, is in the list because no dates were given; document 5 is not,
    // being of supplier 9.
    EXPECT_EQ(captura.textos(QStringLiteral("QRDBTxtCODIGO")), (QStringList{"0000000001", "0000000002", "0000000003"}));
}

// First a period with no documents, which brings the message and no preview, then one from
// 01/05/24 to today. Unlike the supplier dialog, this one keeps what was typed after the report.
TEST_F(RelDFRec, DialogoDoPeriodoComMensagemSemRegistros)
{
    teste::CapturaPrevia captura;
    TFRelMPDF form;
    DialogosTeste d;
    d.espera<TFRelMPDF>([this](TFRelMPDF &f) {
        EXPECT_TRUE(f.RGrpTipo0->isChecked());
        EXPECT_EQ(f.MEdInicial->text(), HojeLocal().toString(QStringLiteral("dd/MM/yy")));
        f.MEdInicial->setText(QStringLiteral("01/01/20"));
        f.MEdFinal->setText(QStringLiteral("31/01/20"));
        f.BtnRelatorio->click();
        EXPECT_EQ(msgs.textos(), QStringList{QString::fromUtf8(relrec::MsgNadaEncontrado)});
        msgs.limpa();
        f.MEdInicial->setText(QStringLiteral("01/05/24"));
        // Today's date is taken from the clock, so the documents listed depend on the day it
        // shows.
        f.MEdFinal->setText(HojeLocal().toString(QStringLiteral("dd/MM/yy")));
        f.BtnRelatorio->click();
        EXPECT_TRUE(msgs.textos().isEmpty()) << msgs.textos().join('|').toStdString();
        EXPECT_EQ(f.MEdInicial->text(), QStringLiteral("01/05/24"));   // the filters stay
        EXPECT_EQ(f.Gauge1->value(), 0);
        f.done(0);
    });
    ExecutaModal(form);
    // The empty period opened nothing, so only the second click counts.
    ASSERT_EQ(captura.documentos.size(), 1);
    // Entered from 01/05/24 to today (the test clock's day).
    QStringList esperados;
    // Works out the expected list from the clock: a document counts if it had entered by today. On
    // 17/05/24, say, 1 and 5 are in and 2, entered on 20/05, is not. Document 3 is not among the
    // candidates, so the clock has to stand before 02/06/24 for this list to hold.
    for (const auto &[cod, dia] : {std::pair<const char *, QDate>{"0000000001", QDate(2024, 5, 3)},
                                   {"0000000002", QDate(2024, 5, 20)}, {"0000000005", QDate(2024, 5, 6)}})
        if (dia <= HojeLocal())
            esperados << QString::fromLatin1(cod);
    EXPECT_EQ(captura.textos(QStringLiteral("QRDBTxtCODIGO")), esperados);
    // The printed count follows the list just built instead of a fixed number, so both move
    // together with the clock.
    EXPECT_EQ(captura.textos(QStringLiteral("QRLblQtDoc")), QStringList{QStringLiteral("Qt. Doc : %1").arg(esperados.size())});
}

// Registration must make all four dialogs, by period and by supplier, available under their class
// names.
TEST_F(RelDFRec, MenusDosRelatorios)
{
    RegistraFormulariosCompras();
    for (const char *n : {"TFRelMPDF", "TFRelMDDF", "TFRelMPDFFornec", "TFRelMDDFFornec"})
        EXPECT_TRUE(FormRegistrado(QString::fromLatin1(n))) << n;
}

} // namespace
