// CNPJs with letters typed in the client and supplier registers: the field takes them (lower
// case becoming capitals), checks their digits, stores them masked, the duplicate check finds
// them however they are typed, and the list reports print them.

#include "test_cliente_apoio.h"
#include "test_fornecfunc_apoio.h"

#include "core/usecundaria.h"
#include "parties/cliente_inc.h"
#include "parties/fornecinc.h"
#include "parties/rel_cliente.h"
#include "parties/rel_partes_dialogos.h"
#include "support/captura_previa.h"
#include "support/cnpj_teste.h"

#include <QPushButton>
#include <QRadioButton>

using namespace vx;
using namespace vx::teste;

namespace {

// Typed as the user types them; the message on leaving the field (none: accepted).
struct CasoCnpj {
    QString digitado;
    QString mensagem;
    // Compared with the field's text, the saved column and the printed reports, so it must be in
    // capitals and masked.
    QString gravado;   // the stored text when accepted
};

// Both fixtures run this same list. It has four accepted numbers followed by four refused ones,
// and the totals of 4 checked in the tests come from that: adding an accepted case means changing
// those totals too.
QList<CasoCnpj> casosCnpj()
{
    const QString invalido = QStringLiteral("CNPJ inválido.");
    // The first case is typed in lower case but expected in capitals. Among the refused ones,
    // left(12) keeps the twelve characters before the check digits and puts 00 after them, while
    // AB12CD34 stops at eight of the fourteen positions.
    return {
        {CnpjTeste(QStringLiteral("AB12CD340001")).toLower(), {}, CnpjTesteMascarado(QStringLiteral("AB12CD340001"))},
        {CnpjTeste(QStringLiteral("ZZZZZZZZ0001")), {}, CnpjTesteMascarado(QStringLiteral("ZZZZZZZZ0001"))},
        {CnpjTeste(QStringLiteral("0Q1W2E3R0002")), {}, CnpjTesteMascarado(QStringLiteral("0Q1W2E3R0002"))},
        {CnpjTeste(QStringLiteral("11222333000A")), {}, CnpjTesteMascarado(QStringLiteral("11222333000A"))},
        {CnpjTesteErrado(QStringLiteral("AB12CD340001")), invalido, {}},
        {CnpjTeste(QStringLiteral("AB12CD340001")).left(12) + QStringLiteral("00"), invalido, {}},
        {QStringLiteral("AB12CD34"), QStringLiteral("CNPJ incompleto. Digite novamente."), {}},
        // Letters where the check digits go are not taken: the number stays incomplete.
        {QStringLiteral("AB12CD340001XY"), QStringLiteral("CNPJ incompleto. Digite novamente."), {}},
    };
}

class CnpjAlfanumericoClientes : public ClientesBanco {};

// One form stays open for the whole test: the first pass saves the accepted numbers, and the
// second types them again in the same form to meet the duplicate check. The report is run
// afterwards on the rows left in the table.
TEST_F(CnpjAlfanumericoClientes, DigitadoConferidoGravadoDuplicadoEImpresso)
{
    const QList<CasoCnpj> casos = casosCnpj();
    TFCLPJInc form;
    DialogosTeste d;
    d.espera<TFCLPJInc>([&](TFCLPJInc &f) {
        int n = 0;
        for (const CasoCnpj &c : casos) {
            SCOPED_TRACE(c.digitado.toStdString());
            // Messages accumulate, so without this the checks for no message and for exactly one
            // would also count those of the previous case.
            msgs.limpa();
            // The form is reused, so whatever a refused number left in the field has to go before
            // the next one is typed.
            f.MEdCNPJ->clear();
            digita(f.MEdCNPJ, c.digitado);
            // Moving to another field is what sets off the check; a refusal puts the focus back on
            // MEdCNPJ.
            vaiPara(f.EdCGF);
            if (!c.mensagem.isEmpty()) {
                EXPECT_EQ(msgs.unica(), c.mensagem);
                EXPECT_TRUE(focado(f.MEdCNPJ));
                continue;
            }
            EXPECT_TRUE(msgs.vazio()) << msgs.textos().join('|').toStdString();
            EXPECT_EQ(f.MEdCNPJ->text(), c.gravado);
            // n advances only for accepted numbers, giving CLIENTE 1 to CLIENTE 4 in list order.
            // The second pass counts the same way to know which client each duplicate must name.
            digita(f.EdNome, QStringLiteral("CLIENTE %1").arg(++n));
            f.BtnGravar->click();
            // The list was empty before the click, so the single message is the one the save gave.
            EXPECT_EQ(msgs.mensagens().size(), 1);
            EXPECT_TRUE(msgs.textos().value(0).contains(QStringLiteral("CNPJ : ") + c.gravado));
            EXPECT_EQ(texto(QStringLiteral("select CNPJ from CLIENTE where NOME = ?"), {QStringLiteral("CLIENTE %1").arg(n)}),
                      c.gravado);
        }
        // Typed again, in either case: the duplicate check finds the stored client.
        n = 0;
        for (const CasoCnpj &c : casos) {
            if (!c.mensagem.isEmpty())
                continue;
            ++n;
            for (const QString &digitado : {c.digitado.toLower(), c.digitado.toUpper()}) {
                SCOPED_TRACE(digitado.toStdString());
                msgs.limpa();
                digita(f.MEdCNPJ, digitado);
                vaiPara(f.EdCGF);
                EXPECT_TRUE(msgs.unica().startsWith(QStringLiteral("Código : ")));
                // The \r after the number ends the name, so CLIENTE 1 could not be mistaken for a
                // CLIENTE 10.
                EXPECT_TRUE(msgs.unica().contains(QStringLiteral("Razão Social : CLIENTE %1\r").arg(n)));
                EXPECT_TRUE(msgs.unica().endsWith(QStringLiteral("CNPJ já cadastrado. Nova inclusão negada")));
                EXPECT_TRUE(focado(f.MEdCNPJ));
            }
        }
        f.BtnAbandonar->click();
    });
    ExecutaModal(form);
    EXPECT_EQ(inteiro(QStringLiteral("select count(*) from CLIENTE where NOME starting with 'CLIENTE '")), 4);

    // The list report prints them as stored.
    TFRelCJ rel;
    DialogosTeste d2;
    // Declared outside the callback because the captured documents are examined after the dialog
    // has closed.
    QList<rel::Documento> docs;
    d2.espera<TFRelCJ>([&](TFRelCJ &f) {
        f.RGrpTipo.at(1)->click();
        docs = CapturaPrevias([&] { f.BtnRelatorio->click(); });
        f.BtnAbandonar->click();
    });
    ExecutaModal(rel);
    ASSERT_EQ(docs.size(), 1);
    QStringList esperados;
    for (const CasoCnpj &c : casos)
        if (c.mensagem.isEmpty())
            esperados << c.gravado;
    // Comparing whole lists checks order as well: the report must print the four numbers in the
    // order they were saved, with no other CNPJ among them.
    EXPECT_EQ(ValoresDe(docs[0], QStringLiteral("QRDBTxtCNPJ")), esperados);
}

class CnpjAlfanumericoFornecedores : public FornecFuncBanco {};

// Same cases as for the clients, but each one gets a form of its own, so nothing typed or refused
// carries over to the next. Only n outlives the forms, to keep the supplier names distinct.
TEST_F(CnpjAlfanumericoFornecedores, DigitadoConferidoGravadoDuplicadoEImpresso)
{
    const QList<CasoCnpj> casos = casosCnpj();
    int n = 0;
    for (const CasoCnpj &c : casos) {
        SCOPED_TRACE(c.digitado.toStdString());
        msgs.limpa();
        TFFornecInc form;
        DialogosTeste d;
        d.espera<TFFornecInc>([&](TFFornecInc &f) {
            digita(f.MEdCNPJ, c.digitado);
            vaiPara(f.EdCGF);
            if (!c.mensagem.isEmpty()) {
                EXPECT_EQ(msgs.unica(), c.mensagem);
                EXPECT_TRUE(f.MEdCNPJ->hasFocus());
            } else {
                EXPECT_TRUE(msgs.vazio()) << msgs.textos().join('|').toStdString();
                EXPECT_EQ(f.MEdCNPJ->text(), c.gravado);
                digita(f.EdNome, QStringLiteral("FORNECEDOR %1").arg(++n));
                f.BtnGravar->click();
            }
            // Closes the form after a save and after a refusal alike; without it ExecutaModal
            // would not return and the loop would stop here.
            f.BtnAbandonar->click();
        });
        ExecutaModal(form);
        // n was advanced inside the callback, so it already names the supplier just saved.
        if (c.mensagem.isEmpty()) {
            EXPECT_EQ(texto(QStringLiteral("select CNPJ from FORNEC where NOME = ?"), {QStringLiteral("FORNECEDOR %1").arg(n)}),
                      c.gravado);
        }
    }
    // Counts the whole table, so it relies on FORNEC being empty when the test begins.
    EXPECT_EQ(inteiro(QStringLiteral("select count(*) from FORNEC")), 4);

    // The same numbers again, typed in lower case: refused as registered.
    n = 0;
    for (const CasoCnpj &c : casos) {
        if (!c.mensagem.isEmpty())
            continue;
        ++n;
        SCOPED_TRACE(c.digitado.toStdString());
        msgs.limpa();
        TFFornecInc form;
        DialogosTeste d;
        d.espera<TFFornecInc>([&](TFFornecInc &f) {
            // The name is filled in so that a blank one cannot be the reason the save is refused.
            digita(f.EdNome, QStringLiteral("REPETIDO"));
            digita(f.MEdCNPJ, c.digitado.toLower());
            vaiPara(f.EdCGF);
            EXPECT_TRUE(msgs.unica().contains(QStringLiteral("Razão Social : FORNECEDOR %1\r").arg(n)));
            EXPECT_TRUE(msgs.unica().endsWith(QStringLiteral("CNPJ já cadastrado. Nova inclusão negada")));
            // Save is pressed in spite of the refusal; the count after the loop, still 4, shows
            // that no row was written.
            f.BtnGravar->click();
            f.BtnAbandonar->click();
        });
        ExecutaModal(form);
    }
    EXPECT_EQ(inteiro(QStringLiteral("select count(*) from FORNEC")), 4);

    // The supplier list prints them.
    CapturaPrevia captura;
    TFRelFornecPJ rel;
    DialogosTeste d;
    d.espera<TFRelFornecPJ>([&](TFRelFornecPJ &f) {
        f.RBtnNome->click();
        f.BtnPesquisar->click();
        f.BtnAbandonar->click();
    });
    ExecutaModal(rel);
    // captura is created before the form runs, since the preview opens inside the callback, and is
    // read once the form has closed. Stopping here on a wrong count protects the access to
    // document 0.
    ASSERT_EQ(captura.documentos.size(), 1);
    const QStringList textos = captura.todos(0);
    for (const CasoCnpj &c : casos) {
        if (c.mensagem.isEmpty()) {
            // Only presence is checked: unlike the client report, order and additional texts do
            // not matter here.
            EXPECT_TRUE(textos.contains(c.gravado)) << c.gravado.toStdString();
        }
    }
}

} // namespace
