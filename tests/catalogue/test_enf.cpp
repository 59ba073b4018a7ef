// The trim lookup lists and the type list: searched by name, "&Incluir" opens the
// register and the list stays open with what the register left.

#include "core/usecundaria_dados.h"
#include "catalogue/enfloc.h"
#include "catalogue/tipcalcloc.h"
#include "test_cor_comum.h"

#include <QPushButton>

using namespace vx;
using vx::teste::DialogosTeste;

namespace {

// Adds nothing to the common set-up; it only gives these tests a suite name of their own.
class ListasEnfeiteETipo : public vx::teste::Catalogo {};


TEST_F(ListasEnfeiteETipo, BuscaEIncluir)
{
    // A user with full access (the list's "&Incluir" asks for the register's rights).
    struct AcessoTotal {
        // The rights are a global flag. The destructor clears it however the test ends, so later
        // tests in the same process do not inherit full access.
        AcessoTotal() { Administrador = true; }
        ~AcessoTotal() { Administrador = false; }
    } acessoTotal;
    executa(QStringLiteral("insert into ENFCOR (CODIGO, TIPO, FLAG) values ('001', 'DOURADO', 1)"));
    executa(QStringLiteral("insert into ENFCOR (CODIGO, TIPO, FLAG) values ('002', 'PRATA', 1)"));
    // OURO VELHO also contains "our" but has FLAG 3, so the search must leave it out. DOURADO
    // shows that the text is matched inside the name too.
    executa(QStringLiteral("insert into ENFCOR (CODIGO, TIPO, FLAG) values ('003', 'OURO VELHO', 3)"));
    executa(QStringLiteral("insert into ENFTIPO (TIPO, FLAG) values ('LACO', 1)"));
    tipo(QStringLiteral("SALTO"));
    struct Caso {
        const char *nome;
        FormLoc *lista;
        const char *busca;
        QStringList achados;     // CODIGO-less: the names found
        const char *cadastro;    // the register "&Incluir" opens
        const char *novo;        // the name typed there
        QStringList depois;      // the names the list shows afterwards
    } casos[] = {
        {"cores de enfeite", FEnfCorLoc, "our", {"DOURADO"}, "vx::TFEnfCorInc", "BRONZE", {"BRONZE", "DOURADO", "PRATA"}},
        {"tipos de enfeite", FEnfTipoLoc, "la", {"LACO"}, "vx::TFEnfTipo", "FIVELA", {"FIVELA", "LACO"}},
        {"tipos", FTipCalcLoc, "sal", {"SALTO"}, "vx::TFTipCalc", "BOTA", {"BOTA", "SALTO"}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        auto nomes = [&] {
            QStringList r;
            // Drops the first column and keeps the rest: "001|DOURADO" becomes "DOURADO".
            for (const QString &l : linhasGrade(c.lista->DBGrid1))
                r << l.section(QLatin1Char('|'), 1);
            return r;
        };
        DialogosTeste d;
        d.espera([&](QDialog &) {
             digita(c.lista->EdLoc, QString::fromLatin1(c.busca));
             c.lista->BtnBusca->click();
             EXPECT_EQ(nomes(), c.achados);
             // The register opens and closes inside this click, served by the second step, so the
             // lines below see the list after the new row was saved.
             c.lista->BtnIncluir->click();
             EXPECT_TRUE(c.lista->isVisible());
             // The search text no longer limits the list: PRATA appears although "our" does not
             // match it.
             EXPECT_EQ(nomes(), c.depois);
             c.lista->BtnAbandonar->click();
         }).espera([&](QDialog &cad) {
            EXPECT_STREQ(cad.metaObject()->className(), c.cadastro);
            // Not each register has a code field; where there is none, the search gives null and
            // only the name is typed.
            auto *codigo = cad.findChild<QLineEdit *>(QStringLiteral("EdCodigo"));
            if (codigo) {
                codigo->setFocus();
                codigo->setText(QStringLiteral("4"));
            }
            auto *nome = cad.findChild<QLineEdit *>(QStringLiteral("EdTipo"));
            nome->setFocus();
            nome->setText(QString::fromLatin1(c.novo));
            cad.findChild<QPushButton *>(QStringLiteral("BtnGravar"))->click();
            cad.findChild<QPushButton *>(QStringLiteral("BtnAbandonar"))->click();
        });
        // The list ends as abandoned even though the register stored a row, since no row was
        // chosen from it.
        EXPECT_EQ(ExecutaModal(*c.lista), FormLoc::Abandonado);
    }
    // The code typed as 4 is stored with three digits.
    EXPECT_EQ(coluna(QStringLiteral("select CODIGO from ENFCOR where TIPO = 'BRONZE'")), QStringList{"004"});
    // Each register said what it stored.
    EXPECT_EQ(msgs.textos(), (QStringList{"Cor : 004 - BRONZE\r\rRegistro gravado.", "Tipo de Enfeite : FIVELA\r\rRegistro gravado.",
                                          "Tipo de Calçado : BOTA\r\rRegistro gravado."}));
}

} // namespace
