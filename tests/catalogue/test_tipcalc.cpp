// The product-type register and its twin, the trim-type register: each save adds a type
// with a code the database gives; Delete marks the row deleted after a confirmation.

#include "catalogue/enf.h"
#include "catalogue/tipcalc.h"
#include "test_cor_comum.h"

#include <QPushButton>

using namespace vx;
using vx::teste::DialogosTeste;

namespace {
// Runs one scenario on two registers through their common base, CadastroTipo: a blank name, three
// saves, then a delete refused and a delete confirmed. The steps are handed to DialogosTeste first
// and run while ExecutaModal has the dialog open. Once it closes, the table and the recorded
// messages are checked. Both passes share msgs, so each pass clears it first.
class CadastroDeTipo : public vx::teste::Catalogo {};

TEST_F(CadastroDeTipo, CadaGravacaoIncluiUmTipo)
{
    struct Registro {
        const char *tabela;
        std::function<CadastroTipo *()> cria;
        QString exclusao;
    } registros[] = {
        {"TIPCALC", [] { return new TFTipCalc; }, QStringLiteral("Tipo de Calçado : ")},
        {"ENFTIPO", [] { return new TFEnfTipo; }, QStringLiteral("Tipo de Enfeite : ")},
    };
    for (const Registro &r : registros) {
        SCOPED_TRACE(r.tabela);
        msgs.limpa();
        std::unique_ptr<CadastroTipo> f(r.cria());
        DialogosTeste d;
        d.espera([&](QDialog &) {
            EXPECT_FALSE(f->BtnGravar->isEnabled());
            EXPECT_TRUE(f->EdTipo->hasFocus());
            // Blanks alone do not count as a name, so saving stays disabled.
            digita(f->EdTipo, QStringLiteral("  "));
            EXPECT_FALSE(f->BtnGravar->isEnabled());
            // The same name twice gives two types.
            for (int i = 0; i < 2; ++i) {
                digita(f->EdTipo, QStringLiteral("salto"));
                EXPECT_TRUE(f->BtnGravar->isEnabled());
                f->BtnGravar->click();
                EXPECT_TRUE(f->EdTipo->text().isEmpty());
                EXPECT_FALSE(f->BtnGravar->isEnabled());
            }
            digita(f->EdTipo, QStringLiteral("BOTA"));
            f->BtnGravar->click();
            // Typed last, BOTA is still listed first: the grid goes by name, and "salto" was
            // stored in capitals.
            EXPECT_EQ(linhasGrade(f->DBGrid1), (QStringList{"BOTA", "SALTO", "SALTO"}));

            // Delete: refused, then confirmed.
            f->DBGrid1->setFocus();
            f->DBGrid1->selectRow(0);
            // The answer is set before the key press because keyClick returns only after the key
            // has been handled, question included.
            msgs.responde({BotaoMsg::Nao});
            QTest::keyClick(f->DBGrid1, Qt::Key_Delete);
            f->DBGrid1->selectRow(0);
            msgs.responde({BotaoMsg::Sim});
            QTest::keyClick(f->DBGrid1, Qt::Key_Delete);
            EXPECT_EQ(linhasGrade(f->DBGrid1), (QStringList{"SALTO", "SALTO"}));
            f->BtnAbandonar->click();
        });
        ExecutaModal(*f);
        const auto linhas = outra().linhas(
            QStringLiteral("select CODIGO, TIPO, FLAG from %1 order by CODIGO").arg(QLatin1String(r.tabela)));
        // Still three rows after the delete, since BOTA leaves the grid but not the table. A
        // mismatch ends the test here, before the rows are indexed.
        ASSERT_EQ(linhas.size(), 3u);
        QSet<QString> codigos;
        for (const QVariantList &l : linhas) {
            // Codes are numbers the database gave.
            bool ok = false;
            l[0].toString().toInt(&ok);
            EXPECT_TRUE(ok) << l[0].toString().toStdString();
            codigos << l[0].toString();
            // Only the confirmed delete sets FLAG to 3; both SALTO rows keep 1.
            EXPECT_EQ(l[2].toInt(), l[1].toString() == QLatin1String("BOTA") ? 3 : 1);
        }
        // Three distinct codes, so the two SALTO rows did not share one.
        EXPECT_EQ(codigos.size(), 3);
        // Each save said what it stored.
        const auto gravado = [&r](const char *nome) {
            return r.exclusao + QString::fromLatin1(nome) + QStringLiteral("\r\rRegistro gravado.");
        };
        // Five messages in order: three saves, then the same question twice, as the refused delete
        // asked it too.
        EXPECT_EQ(msgs.textos(), (QStringList{gravado("SALTO"), gravado("SALTO"), gravado("BOTA"),
                                              r.exclusao + QStringLiteral("BOTA\r\rConfirma Exclusão ?"),
                                              r.exclusao + QStringLiteral("BOTA\r\rConfirma Exclusão ?")}));
    }
}

} // namespace
