// Sales price tables: the first item makes the table, items only for stock variants,
// repricing, removing, deleting the table with its items, the price lookup of the order
// forms, the table list and the listing.

#include "catalogue/corloc.h"
#include "catalogue/tabela.h"
#include "catalogue/tabela_rel.h"
#include "catalogue/tabela_regras.h"
#include "core/db/erro_banco.h"
#include "core/modulos/modulo_dados.h"
#include "catalogue/tabelaloc.h"
#include "core/modulos/tfmodulepa2.h"
#include "catalogue/tfpaprodloc.h"
#include "test_cor_comum.h"

#include "support/confere_pagina.h"
#include "support/valores_longos.h"

#include <QGroupBox>
#include <QPushButton>

using namespace vx;
using vx::teste::DialogosTeste;

namespace {

// The stock the tests rely on: P1 in two colours of one type, so its variant must be typed, and P2
// in a single variant, which the form can fill in by itself. BOTA exists as a type but not for P1,
// which gives a combination that is valid in its parts and absent from the stock.
class TabelasDeVenda : public vx::teste::Catalogo {
protected:
    void SetUp() override
    {
        Catalogo::SetUp();
        cor(QStringLiteral("001"), QStringLiteral("PRETO"));
        cor(QStringLiteral("002"), QStringLiteral("BRANCO"));
        salto = tipo(QStringLiteral("SALTO"));
        bota = tipo(QStringLiteral("BOTA"));
        produto(QStringLiteral("P1"), QStringLiteral("SANDALIA"), QStringLiteral("001"), salto);
        produto(QStringLiteral("P1"), QStringLiteral("SANDALIA"), QStringLiteral("002"), salto);
        produto(QStringLiteral("P2"), QStringLiteral("TENIS"), QStringLiteral("001"), bota);
    }

    // An item typed and added (colour and type only when given).
    void item(TFPATabela &f, const char *produto, const char *cor, const QString &tipo, const char *preco)
    {
        digita(f.EdCodProd, QString::fromLatin1(produto));
        // Moving the focus is what makes the form look up the product. For a product with one
        // variant this also fills the colour and type, which is why callers may leave them out.
        sai(f.EdCodProd, f.EdCodCor);
        if (cor) {
            digita(f.EdCodCor, QString::fromLatin1(cor));
            sai(f.EdCodCor, f.EdCodTipo);
        }
        // The test is for a null string, so QString() skips the field while an empty but non-null
        // text would still be typed.
        if (!tipo.isNull()) {
            digita(f.EdCodTipo, tipo);
            sai(f.EdCodTipo, f.REdVrVenda);
        }
        digita(f.REdVrVenda, QString::fromLatin1(preco));
        sai(f.REdVrVenda, f.BtnAcresc);
        f.BtnAcresc->click();
    }
    // Live items: table|product|colour|type|price.
    QStringList itens()
    {
        // FLAG 3 marks a deleted row. The cast shows the price with the column's four decimals, so
        // 20 reads as 20.0000, and the ordering makes the expected lists independent of the order
        // of insertion.
        return coluna(QStringLiteral("select CODTABELA || '|' || CODPROD || '|' || CODCOR || '|' || CODTIPO || '|' || "
                                     "cast(VRVENDA as varchar(20)) from PATABELAITEM where FLAG <> 3 "
                                     "order by CODPROD, CODCOR"));
    }

    // The codes that tipo returned for the two types; the tests compare with these because the
    // codes are not fixed in advance.
    QString salto, bota;
};


TEST_F(TabelasDeVenda, PrimeiroItemCriaATabelaEOsItensSaoDoEstoque)
{
    TFPATabela f;
    // Filled inside the dialog handler and used after the form closes, to check what reached the
    // database.
    QString codigo;
    DialogosTeste d;
    // The handler is only set up here; it runs once ExecutaModal below shows the form. It captures
    // by reference, so the form and the variables must outlive that call.
    d.espera([&](QDialog &) {
        EXPECT_FALSE(f.BtnExcluir->isEnabled());
        EXPECT_FALSE(f.BtnList->isEnabled());
        EXPECT_EQ(f.REdVrVenda->text(), QStringLiteral("0,00"));
        // No code: a new table; the items need a description first.
        sai(f.EdCodigo, f.EdDescr);
        // The product field refuses the focus while the description is empty and sends it back, so
        // no item can be started for a table without a name.
        f.EdCodProd->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(msgs.textos(), QStringList{"Tem que ser informado descrição"});
        EXPECT_TRUE(f.EdDescr->hasFocus());
        msgs.limpa();
        digita(f.EdDescr, QStringLiteral("varejo"));

        // A product in one variant brings its colour and type.
        f.EdCodProd->setFocus(Qt::TabFocusReason);
        // Typed in lower case on purpose: the lookup must still find P2.
        digita(f.EdCodProd, QStringLiteral("p2"));
        sai(f.EdCodProd, f.EdCodCor);
        EXPECT_EQ(f.EdProd->text(), QStringLiteral("TENIS"));
        EXPECT_EQ(f.EdCodCor->text(), QStringLiteral("001"));
        EXPECT_EQ(f.EdCor->text(), QStringLiteral("PRETO"));
        EXPECT_EQ(f.EdCodTipo->text(), bota);
        EXPECT_EQ(f.EdTipo->text(), QStringLiteral("BOTA"));
        digita(f.REdVrVenda, QStringLiteral("10,5"));
        sai(f.REdVrVenda, f.BtnAcresc);
        EXPECT_EQ(f.REdVrVenda->text(), QStringLiteral("10,50"));
        // Until this click there is no table row. Adding the first item writes the table and the
        // item, and the form then shows the new code.
        f.BtnAcresc->click();
        // The code the database gave the new table.
        codigo = f.EdCodigo->text();
        EXPECT_FALSE(codigo.isEmpty());
        // The product is cleared and focused again so that the next item can be typed straight
        // away.
        EXPECT_TRUE(f.EdCodProd->text().isEmpty());
        EXPECT_TRUE(f.EdCodProd->hasFocus());
        EXPECT_TRUE(f.BtnEliminar->isEnabled());

        // A product in two variants: colour and type typed (the colour with its zeros).
        digita(f.EdCodProd, QStringLiteral("P1"));
        // With two variants of P1 in stock the form cannot choose, so the colour and type stay
        // empty.
        sai(f.EdCodProd, f.EdCodCor);
        EXPECT_TRUE(f.EdCodCor->text().isEmpty());
        EXPECT_TRUE(f.EdCodTipo->text().isEmpty());
        digita(f.EdCodCor, QStringLiteral("2"));
        sai(f.EdCodCor, f.EdCodTipo);
        EXPECT_EQ(f.EdCodCor->text(), QStringLiteral("002"));
        EXPECT_EQ(f.EdCor->text(), QStringLiteral("BRANCO"));
        digita(f.EdCodTipo, salto);
        sai(f.EdCodTipo, f.REdVrVenda);
        digita(f.REdVrVenda, QStringLiteral("20"));
        sai(f.REdVrVenda, f.BtnAcresc);
        f.BtnAcresc->click();
        // The same variant again: repriced.
        item(f, "P2", nullptr, QString(), "12");
        // Still two rows: the second entry of P2 changed its price from 10,50 to 12,00 and added
        // no duplicate.
        EXPECT_EQ(linhasGrade(f.DBGrid1), (QStringList{"P2|TENIS|PRETO|BOTA|12,00", "P1|SANDALIA|BRANCO|SALTO|20,00"}));

        // Product, colour and type each exist, but not together in the stock.
        item(f, "P1", "1", bota, "5");
        // P1 is stocked in colour 001 with SALTO only, so the combination with BOTA is refused
        // although product, colour and type are each found.
        EXPECT_EQ(msgs.textos(), QStringList{"Não existe registro do produto com cor e tipo informado"});
        EXPECT_TRUE(f.EdCodProd->hasFocus());
        msgs.limpa();
        // A field missing (the grid has the focus in between: leaving for it checks nothing).
        for (QLineEdit *e : {f.EdCodTipo, f.EdCodCor, f.EdCodProd}) {
            // Every round refills the three fields and then clears one, so exactly one is missing
            // at the click. Setting the texts directly while the grid has the focus avoids the
            // lookups that leaving a field would run.
            f.DBGrid1->setFocus(Qt::TabFocusReason);
            f.EdCodProd->setText(QStringLiteral("P2"));
            f.EdCodCor->setText(QStringLiteral("001"));
            f.EdCodTipo->setText(bota);
            e->clear();
            // Enabled by hand so that the click reaches the handler's own checks whatever state
            // the form left the button in.
            f.BtnAcresc->setEnabled(true);
            f.BtnAcresc->click();
            EXPECT_TRUE(e->hasFocus());
        }
        // The messages of the three rounds pile up, so they come in the order of the loop: type,
        // colour, product.
        EXPECT_EQ(msgs.textos(), (QStringList{"Tem que ser informado tipo", "Tem que ser informado cor",
                                              "Tem que ser informado código"}));
        // The focus leaves the edit fields first, so closing the form does not set off a field's
        // check.
        f.DBGrid1->setFocus(Qt::TabFocusReason);
        f.BtnAbandonar->click();
    });
    ExecutaModal(f);
    // The description was typed in lower case and is stored in capitals.
    EXPECT_EQ(coluna(QStringLiteral("select CODIGO || '|' || DESCR from PATABELA where FLAG <> 3")),
              QStringList{codigo + QStringLiteral("|VAREJO")});
    // Two items and no third: the refused combination and the three incomplete entries wrote
    // nothing.
    EXPECT_EQ(itens(), (QStringList{codigo + QStringLiteral("|P1|002|%1|20.0000").arg(salto),
                                    codigo + QStringLiteral("|P2|001|%1|12.0000").arg(bota)}));
    // The price order entry reads.
    EXPECT_EQ(FModulePA2->PrecoTabela(codigo, QStringLiteral("P2"), QStringLiteral("001"), bota), Fixo(12));
    // This variant is in the stock but has no item in the table, so the lookup gives a default
    // Fixo instead of failing.
    EXPECT_EQ(FModulePA2->PrecoTabela(codigo, QStringLiteral("P1"), QStringLiteral("001"), salto), Fixo());
}

// Takes one table through its whole life in a single session of the form. The steps depend on one
// another: the row counts and the final message build on the item added and the description
// changed earlier.
TEST_F(TabelasDeVenda, CarregaRenomeiaEliminaEExclui)
{
    executa(QStringLiteral("insert into PATABELA (DESCR, FLAG) values ('ATACADO', 1)"));
    // The database assigns the code, and the highest one belongs to the row just inserted.
    const QString codigo = valorNoBanco(QStringLiteral("select max(CODIGO) from PATABELA")).toString();
    for (const char *c : {"P1|001|SALTO|30", "P1|002|SALTO|31"}) {
        const QStringList p = QString::fromLatin1(c).split(QLatin1Char('|'));
        // The fourth part of "P1|001|SALTO|30" is the price 30; the type's name is exchanged for
        // its code, since the items store codes.
        executa(QStringLiteral("insert into PATABELAITEM (CODTABELA, CODPROD, CODCOR, CODTIPO, VRVENDA, FLAG) "
                               "values (?, ?, ?, ?, ?, 1)"),
                {codigo.toInt(), p[0], p[1], p[2] == QLatin1String("SALTO") ? salto : bota, p[3].toInt()});
    }
    TFPATabela f;
    DialogosTeste d;
    // Two handlers are chained: this one drives the price table form, and the one at the end
    // answers the search list that opens in the middle of it, when code 999 is not found.
    d.espera([&](QDialog &) {
         // A code not found: the list (abandoned), the focus stays.
         digita(f.EdCodigo, QStringLiteral("999"));
         sai(f.EdCodigo, f.EdDescr);
         ASSERT_TRUE(vx::teste::AtivaJanela(&f));
         // The focus comes back through the event loop after the list closes, so the test waits up
         // to two seconds instead of checking at once.
         EXPECT_TRUE(QTest::qWaitFor([&] { return f.EdCodigo->hasFocus(); }, 2000));
         // The table's code: its description and items.
         digita(f.EdCodigo, codigo);
         sai(f.EdCodigo, f.EdDescr);
         EXPECT_EQ(f.EdDescr->text(), QStringLiteral("ATACADO"));
         EXPECT_TRUE(f.BtnExcluir->isEnabled());
         EXPECT_TRUE(f.BtnList->isEnabled());
         EXPECT_EQ(f.DBGrid1->model()->rowCount(), 2);
         // A description typed is written with the next item.
         digita(f.EdDescr, QStringLiteral("ATACADO 2"));
         f.EdCodProd->setFocus(Qt::TabFocusReason);
         // Brings the table to three items and saves the new description along with the item. The
         // later counts and the text of the confirmation rely on both.
         item(f, "P2", nullptr, QString(), "7");

         // Removing an item: refused, then confirmed.
         f.DBGrid1->setFocus();
         f.DBGrid1->selectRow(0);
         // The answers are used in order: the first click is refused and removes nothing, the
         // second is confirmed. Three items less one gives the two expected below; had the refusal
         // been ignored there would be one.
         msgs.responde({BotaoMsg::Nao, BotaoMsg::Sim});
         f.BtnEliminar->click();
         f.BtnEliminar->click();
         EXPECT_EQ(f.DBGrid1->model()->rowCount(), 2);
         EXPECT_TRUE(f.BtnEliminar->isEnabled());
         // Row 0 is the item P1 in colour 001. value(0) gives an empty text when no message was
         // shown, so the comparison fails cleanly instead of reading past the end.
         EXPECT_EQ(msgs.textos().value(0),
                   QStringLiteral("Produto : P1 - SANDALIA\rCor : 001 - PRETO\rTipo : %1 - SALTO\r\rConfirma Exclusão ?")
                       .arg(salto));
         msgs.limpa();

         // The table and its items.
         msgs.responde(BotaoMsg::Sim);
         f.BtnExcluir->click();
         EXPECT_EQ(msgs.textos(),
                   QStringList{QStringLiteral("Código : %1\rDescrição : ATACADO 2\r\r"
                                              "Confirma a exclusão da tabela de venda e seus itens ?")
                                   .arg(codigo)});
         EXPECT_TRUE(f.EdCodigo->text().isEmpty());
         msgs.limpa();
         // Deleting the table emptied the code. The button is enabled by hand so that the click
         // reaches the check for a missing code.
         f.BtnExcluir->setEnabled(true);
         f.BtnExcluir->click();
         EXPECT_EQ(msgs.textos(), QStringList{"Tem que ser informado o código"});
         f.BtnAbandonar->click();
     }).espera<TFPATabelaLoc>([&](TFPATabelaLoc &l) {
        // Nothing has been searched yet, so there is nothing to export.
        EXPECT_FALSE(l.BtnExportar->isEnabled());
        digita(l.EdLoc, QStringLiteral("ATAC"));
        l.BtnBusca->click();
        // The description is still ATACADO here, because the list opens before the handler above
        // renames the table.
        EXPECT_EQ(linhasGrade(l.DBGrid1), QStringList{codigo + QStringLiteral("|ATACADO")});
        l.BtnAbandonar->click();
    });
    ExecutaModal(f);
    // Deleting marks the row with FLAG 3 and keeps it, with the description last saved.
    EXPECT_EQ(coluna(QStringLiteral("select DESCR || '|' || FLAG from PATABELA")), QStringList{"ATACADO 2|3"});
    // One distinct value covers both the item removed on its own and those deleted along with the
    // table.
    EXPECT_EQ(coluna(QStringLiteral("select distinct FLAG from PATABELAITEM")), QStringList{"3"});
    // The rows still exist, so this shows that the price lookup ignores deleted ones.
    EXPECT_EQ(FModulePA2->PrecoTabela(codigo, QStringLiteral("P1"), QStringLiteral("002"), salto), Fixo());
}

// Typing a composite colour must not fill the field as a plain one does; the form falls back to
// the colour list, and that list does not offer it either.
TEST_F(TabelasDeVenda, CorCompostaNaoEhAceita)
{
    lotes(true);
    corComposta(QStringLiteral("E05"), QStringLiteral("MESCLA"), QStringLiteral("G1"));
    TFPATabela f;
    DialogosTeste d;
    d.espera([&](QDialog &) {
         digita(f.EdDescr, QStringLiteral("X"));
         f.EdCodProd->setFocus(Qt::TabFocusReason);
         digita(f.EdCodProd, QStringLiteral("P1"));
         sai(f.EdCodProd, f.EdCodCor);
         digita(f.EdCodCor, QStringLiteral("E05"));
         // Leaving the field with E05 opens the colour list, which the second handler answers
         // before this call's work is over.
         sai(f.EdCodCor, f.EdCodTipo);
         f.BtnAbandonar->click();
     }).espera<TFCorLoc>([&](TFCorLoc &l) {
        // No row at all: the composite colour is absent from what the user may pick for this
        // product.
        EXPECT_EQ(l.DBGrid1->model()->rowCount(), 0);
        l.BtnAbandonar->click();
    });
    ExecutaModal(f);
}

// Prints the same table twice in one session, so the two documents differ only in the answer about
// colour and type. The previews are captured and read item by item.
TEST_F(TabelasDeVenda, ListagemComOuSemCorETipo)
{
    executa(QStringLiteral("insert into PATABELA (DESCR, FLAG) values ('BALCAO', 1)"));
    const QString codigo = valorNoBanco(QStringLiteral("select max(CODIGO) from PATABELA")).toString();
    executa(QStringLiteral("insert into PATABELAITEM (CODTABELA, CODPROD, CODCOR, CODTIPO, VRVENDA, FLAG) "
                           "values (?, 'P2', '001', ?, 1234.5, 1)"),
            {codigo.toInt(), bota});
    TFPATabela f;
    vx::teste::CapturaPrevia previa;
    DialogosTeste d;
    d.espera([&](QDialog &) {
        digita(f.EdCodigo, codigo);
        sai(f.EdCodigo, f.EdDescr);
        // The first listing is answered yes and the second no, which makes document 0 the one with
        // colour and type and document 1 the one without.
        msgs.responde({BotaoMsg::Sim, BotaoMsg::Nao});
        f.BtnList->click();
        f.BtnList->click();
        f.BtnAbandonar->click();
    });
    ExecutaModal(f);
    // Stops here if a listing is missing, since the checks below index both documents.
    ASSERT_EQ(previa.documentos.size(), 2);
    EXPECT_EQ(previa.documentos[0].titulo, QStringLiteral("Demandas para Licitação"));
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(previa.textos(QStringLiteral("QRDBTxtCodTabela"), i), QStringList{codigo});
        EXPECT_EQ(previa.textos(QStringLiteral("QRDBTxtTabela"), i), QStringList{"BALCAO"});
        EXPECT_EQ(previa.textos(QStringLiteral("QRLblCodProd"), i), QStringList{"Cód. Prod."});
        EXPECT_EQ(previa.textos(QStringLiteral("QRDBTxtCodProd"), i), QStringList{"P2"});
        EXPECT_EQ(previa.textos(QStringLiteral("QRDBTxtProd"), i), QStringList{"TENIS"});
        EXPECT_EQ(previa.textos(QStringLiteral("QRDBTxtVrVenda"), i), QStringList{"1.234,50"});
        const auto valor = previa.itens(QStringLiteral("QRDBTxtVrVenda"), i);
        // The alignment is read from the first entry, so there must be exactly one before it is
        // touched.
        ASSERT_EQ(valor.size(), 1);
        EXPECT_TRUE(valor[0].alinhamento & Qt::AlignRight);
    }
    // With colour and type, then without: titles and values blank.
    EXPECT_EQ(previa.textos(QStringLiteral("QRLblCor"), 0), QStringList{"Cor"});
    EXPECT_EQ(previa.textos(QStringLiteral("QRDBTxtCor"), 0), QStringList{"PRETO"});
    EXPECT_EQ(previa.textos(QStringLiteral("QRDBTxtTipo"), 0), QStringList{"BOTA"});
    for (const char *e : {"QRLblCor", "QRLblTipo", "QRDBTxtCor", "QRDBTxtTipo"}) {
        const QStringList t = previa.textos(QString::fromLatin1(e), 1);
        // A blank column may be left out of the page or printed as one empty text; both count as
        // blank.
        EXPECT_TRUE(t.isEmpty() || t == QStringList{QString()}) << e << ": " << t.join(QLatin1Char(',')).toStdString();
    }
    // The question comes up at every listing: the first answer is not remembered.
    EXPECT_EQ(msgs.textos(), (QStringList{"Deseja mostrar cor e tipo?", "Deseja mostrar cor e tipo?"}));
}

// The listing with and without colour and type, on a table and items as long as their
// columns (a 60-character company, a 20-character table, 15-character product codes,
// 40-character products, 15-character colours and types, prices of 9.999.999,99): nothing
// is cut, runs over another text or leaves the page.
TEST_F(TabelasDeVenda, ListagemComValoresLongosCabeNaPagina)
{
    namespace longo = vx::teste::longo;
    // No where clause: whatever company row the report reads has the long name.
    executa(QStringLiteral("update EMPRESA set RAZAOSOC = ?"), {longo::EmpresaLonga()});
    executa(QStringLiteral("insert into PATABELA (DESCR, FLAG) values (?, 1)"), {longo::TextoLongo(20, 3)});
    const QString codigo = valorNoBanco(QStringLiteral("select max(CODIGO) from PATABELA")).toString();
    // Texts that must appear uncut on the page: the table's code and, added in the loop, the two
    // product codes.
    QStringList inteiros{codigo};
    for (int k = 0; k < 2; ++k) {
        // With k = 0 this gives SND-1234560-PRT, exactly 15 characters.
        const QString prod = QStringLiteral("SND-123456%1-PRT").arg(k);
        // The colour codes 990 and 991 stay clear of 001 and 002, which the fixture already made.
        cor(QStringLiteral("99%1").arg(k), longo::TextoLongo(15, k));
        const QString t = tipo(longo::TextoLongo(15, 2 + k));
        produto(prod, longo::TextoLongo(40, 4 + k), QStringLiteral("99%1").arg(k), t);
        executa(QStringLiteral("insert into PATABELAITEM (CODTABELA, CODPROD, CODCOR, CODTIPO, VRVENDA, FLAG) "
                               "values (?, ?, ?, ?, ?, 1)"),
                {codigo.toInt(), prod, QStringLiteral("99%1").arg(k), t, longo::Quantia()});
        inteiros << prod;
    }
    TFPATabela f;
    vx::teste::CapturaPrevia previa;
    DialogosTeste d;
    d.espera([&](QDialog &) {
        digita(f.EdCodigo, codigo);
        sai(f.EdCodigo, f.EdDescr);
        msgs.responde({BotaoMsg::Sim, BotaoMsg::Nao});
        f.BtnList->click();
        f.BtnList->click();
        f.BtnAbandonar->click();
    });
    ExecutaModal(f);
    ASSERT_EQ(previa.documentos.size(), 2);
    // This report is never printed; it is there because the page check takes a report as well as
    // the document to examine.
    TFRPATabela margens;
    for (const rel::Documento &doc : previa.documentos) {
        // The two lists are joined so that a failure shows layout problems and cut codes together.
        const QStringList problemas = vx::teste::ConferePagina(margens).problemas(doc) + longo::Cortados(doc, inteiros);
        EXPECT_TRUE(problemas.isEmpty()) << problemas.join(QLatin1Char('\n')).toStdString();
    }
}

// ---------------------------------------------------------------------------------------
// Deleting a table: one transaction for the table and all its items


class ExclusaoDeTabela : public TabelasDeVenda {
protected:
    // A table with `n` items (one statement); its code.
    int tabelaComItens(const QString &descr, int n)
    {
        // UDHUM gets a known text because the delete compares the stamp it is given with the one
        // in the row; the tests pass CARREGADO as the stamp seen when the table was loaded.
        executa(QStringLiteral("insert into PATABELA (DESCR, FLAG, UDHUM) values (?, 1, 'CARREGADO')"), {descr});
        const int codigo = valorNoBanco(QStringLiteral("select max(CODIGO) from PATABELA")).toInt();
        // The loop runs in the database, so thousands of items cost one call. The products are P0
        // to P(n-1), so with 3000 items P1999 is the 2,000th. Writing directly also bypasses the
        // form's stock check, which most of these codes would not pass.
        executa(QStringLiteral("execute block (T integer = ?, N integer = ?) as declare i integer = 0; begin "
                               "while (i < N) do begin "
                               "insert into PATABELAITEM (CODTABELA, CODPROD, CODCOR, CODTIPO, VRVENDA, FLAG) "
                               "values (:T, 'P' || :i, '001', '1', 10, 1); i = i + 1; end end"),
                {codigo, n});
        return codigo;
    }
    int vivos(int codigo)
    {
        return valorNoBanco(QStringLiteral("select count(*) from PATABELAITEM where CODTABELA = ? and FLAG <> 3"),
                            {codigo})
            .toInt();
    }
    int flagTabela(int codigo)
    {
        return valorNoBanco(QStringLiteral("select FLAG from PATABELA where CODIGO = ?"), {codigo}).toInt();
    }
};


// Deletes a large table through the rule itself, without the form, beside a small one that must
// stay untouched.
TEST_F(ExclusaoDeTabela, TresMilItensMarcadosNumaSoTransacao)
{
    const int codigo = tabelaComItens(QStringLiteral("GRANDE"), 3000);
    const int outra = tabelaComItens(QStringLiteral("OUTRA"), 5);
    // One of the 3000 items is already deleted, so the rule should count 2999.
    executa(QStringLiteral("update PATABELAITEM set FLAG = 3 where CODTABELA = ? and CODPROD = 'P0'"), {codigo});

    const ResultadoRegraCom<int> r = tabela::ExcluiTabela(banco.conexao(), codigo, QStringLiteral("CARREGADO"), 1);
    EXPECT_EQ(r, ResultadoRegra::Feito);
    EXPECT_EQ(r.valor, 2999);   // the item deleted before is not counted again
    EXPECT_EQ(flagTabela(codigo), 3);
    EXPECT_EQ(vivos(codigo), 0);
    // The second table shows that the update is limited to the code given.
    EXPECT_EQ(vivos(outra), 5);
    EXPECT_EQ(flagTabela(outra), 1);
    // Marked with the stamp of a delete, as the data modules' deletes do.
    const QString carimbo =
        valorNoBanco(QStringLiteral("select UDHUM from PATABELAITEM where CODTABELA = ? and CODPROD = 'P17'"), {codigo})
            .toString();
    // The stamp is read back with a key that starts with the flag 3, and the plain text must hold
    // TESTE followed by the date and time, 20240517 10:30.
    EXPECT_EQ(Cripto(QStringLiteral("D"), carimbo, QStringLiteral("3") + NomeInternoApp),
              QStringLiteral("TESTE      20240517 10:30"));
    // The rule reports through its result and shows no message itself; that is left to the caller.
    EXPECT_TRUE(msgs.vazio());
}

// Nothing is written when the table was changed or deleted at another station since it
// was shown, nor when the database stops the statement half-way through the items.
TEST_F(ExclusaoDeTabela, RecusaOuFalhaNaoDeixaNadaPelaMetade)
{
    struct Caso
    {
        const char *nome;
        QString outra;       // what happens before the delete (%1: the table's code)
        bool lanca;          // the database refuses: thrown, nothing written
        int flagFinal;
    };
    // The trigger case must stay last: the trigger remains in the database once created and would
    // also act on the tables of later cases. Final flags 2 and 3 come from the other station's
    // update, and 1 is the flag the table started with.
    const Caso casos[] = {
        {"tabela alterada", "update PATABELA set DESCR = 'NOVA', UDHUM = 'OUTRA', FLAG = 2 where CODIGO = %1", false, 2},
        {"tabela excluída", "update PATABELA set FLAG = 3, UDHUM = 'OUTRA' where CODIGO = %1", false, 3},
        // A trigger that refuses the 2,000th item: the items before it are undone too.
        {"falha no meio", "create trigger TG_PARA for PATABELAITEM before update as begin "
                          "if (new.CODPROD = 'P1999' and new.FLAG = 3) then exception EX_PARA; end",
         true, 1},
    };
    // The trigger names this exception, so it has to exist before the trigger is created.
    executa(QStringLiteral("create exception EX_PARA 'parou'"));
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        msgs.limpa();
        // A new table for each case, so what one case did to its table cannot affect the next.
        const int codigo = tabelaComItens(QStringLiteral("T"), 3000);
        // The trigger's text has no place for the code, so arg is applied just to the statements
        // that do.
        executa(c.outra.contains(QLatin1String("%1")) ? c.outra.arg(codigo) : c.outra);
        if (c.lanca) {
            // A database error is passed on as an exception; it is not turned into a conflict
            // result.
            EXPECT_THROW(tabela::ExcluiTabela(banco.conexao(), codigo, QStringLiteral("CARREGADO"), 1), db::ErroBanco);
        } else {
            const ResultadoRegra r = tabela::ExcluiTabela(banco.conexao(), codigo, QStringLiteral("CARREGADO"), 1);
            // Both changed tables carry a stamp other than CARREGADO, and an altered table gets
            // the same refusal as a deleted one.
            EXPECT_EQ(r, ResultadoRegra::Conflito);
            EXPECT_EQ(r.mensagem, MsgExclusaoNaoFeita());
            EXPECT_EQ(r.tipoMsg, TipoMsg::Erro);
            EXPECT_TRUE(msgs.vazio());
        }
        EXPECT_EQ(flagTabela(codigo), c.flagFinal);
        // All items are still live, even where the other station deleted the table, since its
        // statement touched the table row alone. In the trigger case this shows the rollback of
        // items marked before the failure.
        EXPECT_EQ(vivos(codigo), 3000);
    }
}

// The form deletes by the stamp the table had when it was shown.
TEST_F(ExclusaoDeTabela, FormRecusaTabelaAlteradaEmOutraEstacao)
{
    const int codigo = tabelaComItens(QStringLiteral("ATACADO"), 3);
    TFPATabela f;
    DialogosTeste d;
    d.espera([&](QDialog &) {
        digita(f.EdCodigo, QString::number(codigo));
        sai(f.EdCodigo, f.EdDescr);
        // Confirms that the table was loaded, and its stamp with it, before the other station's
        // change is made.
        ASSERT_EQ(f.EdDescr->text(), QStringLiteral("ATACADO"));
        // Run while the form is open, so the row's stamp no longer matches the one the form holds.
        executa(QStringLiteral("update PATABELA set DESCR = 'DA OUTRA', UDHUM = 'OUTRA', FLAG = 2 where CODIGO = ?"),
                {codigo});
        msgs.responde(BotaoMsg::Sim);
        f.BtnExcluir->click();
        // The first message asks for confirmation and the second is the refusal; the count is
        // asserted because at(1) needs both.
        ASSERT_EQ(msgs.textos().size(), 2);
        EXPECT_EQ(msgs.textos().at(1), MsgExclusaoNaoFeita());
        f.BtnAbandonar->click();
    });
    ExecutaModal(f);
    // The flag 2 written by the other station survives, so the refused delete did not overwrite
    // its change.
    EXPECT_EQ(flagTabela(codigo), 2);
    EXPECT_EQ(vivos(codigo), 3);
}

} // namespace
