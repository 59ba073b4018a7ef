// The receivable settlement by keyboard alone: the number typed, then Enter through the
// proposed payment date and amount lands on "Gravar", and Enter there settles the document
// with what the screen showed.

#include "core/db/fixo.h"
#include "core/ui/modal.h"
#include "finance/tfrecbaixa.h"
#include "sales/test_vendas_comum.h"
#include "support/dialogos_teste.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace vx::teste {
namespace {

class RecBaixaTeclado : public teste::Vendas {
protected:
    void SetUp() override
    {
        Vendas::SetUp();
        // 1000,00 due 10/05/24: 1,00 a day, fine 20,00, discount 50,00.
        insere(QStringLiteral("REC"),
               {"CODIGO", "TIPO", "DTDOC", "PJ", "CODCLIENTE", "CLIENTE", "DTVENC", "VALOR", "JRMES", "VRJURO", "MULTA",
                "VRMULTA", "DESCONT", "VRDESC", "VRLIQ", "VRCONTA", "BAIXA", "UDHUM", "FLAG"},
               {"D1", "Duplicata", QDate(2024, 4, 10), "Sim", 7, "CLIENTE SETE", QDate(2024, 5, 10), "1000", "3", "1", "2",
                "20", "5", "50", "950", "0", "Não", "S1", 1});
    }
    static QWidget *foco() { return QApplication::focusWidget(); }
    static void enter() { QTest::keyClick(foco(), Qt::Key_Return); }
    teste::DialogosTeste dialogos;
};

TEST_F(RecBaixaTeclado, PropostaAceitaComEnterGrava)
{
    QString proposto, juro;
    dialogos.espera<TFRecBaixa>([&](TFRecBaixa &f) {
        ASSERT_EQ(foco(), f.EdCodigo);
        QTest::keyClicks(f.EdCodigo, "d1");
        enter();   // loads the document
        EXPECT_EQ(f.EdVrLiq->text(), QStringLiteral("950,00"));
        // Enter until the amount paid: the payment date left proposes it.
        for (int k = 0; k < 5 && foco() != f.EdVrPgto; ++k)
            enter();
        ASSERT_EQ(foco(), f.EdVrPgto);
        proposto = f.EdVrPgto->text();
        juro = f.EdJrPgto->text();
        EXPECT_NE(proposto, QStringLiteral("0,00"));
        enter();   // the amount accepted as proposed
        ASSERT_EQ(foco(), f.BtnGravar) << (foco() ? foco()->objectName().toStdString() : "");
        enter();   // "Gravar"
        EXPECT_TRUE(f.EdCodigo->text().isEmpty());
        f.reject();
    });
    TFRecBaixa f;
    ExecutaModal(f);
    EXPECT_TRUE(msgs.vazio()) << msgs.textos().join(" | ").toStdString();
    EXPECT_EQ(valorNoBanco("select Baixa from Rec where Codigo = 'D1'").toString(), QStringLiteral("Sim"));
    EXPECT_EQ(FixoDe(valorNoBanco("select VRPGTO from Rec where Codigo = 'D1'")).paraTexto(2), proposto);
    EXPECT_EQ(FixoDe(valorNoBanco("select VRJRPGTO from Rec where Codigo = 'D1'")).paraTexto(2), juro);
}

} // namespace
} // namespace vx::teste
