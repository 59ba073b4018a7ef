// A supplier's size names: loading a supplier (found, or chosen in the list filtered to
// the kind of supplier), the consecutive names, saving, saving again, deleting.

#include "catalogue/fornectam.h"
#include "parties/fornecloc.h"
#include "test_cor_comum.h"
#include "support/escolha_lista.h"

#include <QCheckBox>
#include <QPushButton>

using namespace vx;
using vx::teste::DialogosTeste;

namespace {

class TamanhosFornecedor : public vx::teste::Catalogo {
protected:
    void SetUp() override
    {
        Catalogo::SetUp();
        fornecedor(5, QStringLiteral("COUROS SA"), true);
        fornecedor(6, QStringLiteral("ANTONIO"), false);
    }
    QStringList linhas()
    {
        return coluna(QStringLiteral("select CODFORNEC || '|' || ITAM1 || ITAM2 || ITAM3 || '|' || ATAM1 || '|' || FLAG "
                                     "from FORNECTAM order by FLAG desc"));
    }
    static void carrega(TFFornecTam &f, const char *codigo)
    {
        // (Back from a list, the form is active again before the focus moves.)
        ASSERT_TRUE(vx::teste::AtivaJanela(&f));
        f.EdCodFornec->setFocus(Qt::TabFocusReason);
        digita(f.EdCodFornec, QString::fromLatin1(codigo));
        sai(f.EdCodFornec, f.EdITam[0]);
    }
};


TEST_F(TamanhosFornecedor, GravaReescreveEExclui)
{
    TFFornecTam f;
    DialogosTeste d;
    d.espera([&](QDialog &) {
        EXPECT_TRUE(f.ChBoxFornec->isChecked());
        EXPECT_TRUE(f.ChBoxFornec->hasFocus());
        // Names typed before a supplier is loaded cannot be saved.
        f.EdITam[0]->setText(QStringLiteral("X"));
        EXPECT_FALSE(f.BtnGravar->isEnabled());

        carrega(f, "5");
        EXPECT_EQ(f.EdFornec->text(), QStringLiteral("COUROS SA"));
        EXPECT_TRUE(f.EdITam[0]->text().isEmpty());
        EXPECT_FALSE(f.BtnExcluir->isEnabled());
        for (int i = 0; i < 5; ++i)
            digita(f.EdITam[i], QStringLiteral("p%1").arg(i));
        EXPECT_EQ(f.EdITam[4]->text(), QStringLiteral("P4"));
        // Emptying slot 2 of series 1 clears slots 3 on, and the focus goes to series 2.
        digita(f.EdITam[1], QString());
        f.EdITam[2]->setFocus(Qt::TabFocusReason);
        EXPECT_TRUE(f.EdITam[2]->text().isEmpty());
        EXPECT_TRUE(f.EdITam[4]->text().isEmpty());
        EXPECT_TRUE(f.EdATam[0]->hasFocus());
        digita(f.EdATam[0], QStringLiteral("A"));
        f.EdATam[1]->setFocus(Qt::TabFocusReason);
        // Series 2 ends: the focus goes on to "Gravar".
        f.EdATam[2]->setFocus(Qt::TabFocusReason);
        EXPECT_TRUE(f.BtnGravar->hasFocus());
        f.BtnGravar->click();
        EXPECT_TRUE(f.EdCodFornec->text().isEmpty());
        EXPECT_TRUE(f.ChBoxFornec->hasFocus());

        // Loaded again: its names, "Excluir" on; a second save edits the same row.
        carrega(f, "5");
        EXPECT_EQ(f.EdITam[0]->text(), QStringLiteral("P0"));
        EXPECT_EQ(f.EdATam[0]->text(), QStringLiteral("A"));
        EXPECT_TRUE(f.BtnExcluir->isEnabled());
        EXPECT_FALSE(f.BtnGravar->isEnabled());
        digita(f.EdITam[1], QStringLiteral("Q"));
        f.BtnGravar->click();
        EXPECT_EQ(linhas(), QStringList{"5|P0Q|A|2"});

        // Deleted (after "no"), then a new row beside the deleted one.
        carrega(f, "5");
        msgs.responde({BotaoMsg::Nao});
        f.BtnExcluir->click();
        carrega(f, "5");
        msgs.responde({BotaoMsg::Sim});
        f.BtnExcluir->click();
        carrega(f, "5");
        EXPECT_TRUE(f.EdITam[0]->text().isEmpty());
        digita(f.EdITam[0], QStringLiteral("Z"));
        f.BtnGravar->click();
        f.BtnAbandonar->click();
    });
    ExecutaModal(f);
    EXPECT_EQ(msgs.textos(), (QStringList{QStringLiteral("Fornecedor : 5 - COUROS SA\r\rConfirma Exclusão ?"),
                                          QStringLiteral("Fornecedor : 5 - COUROS SA\r\rConfirma Exclusão ?")}));
    EXPECT_EQ(linhas(), (QStringList{"5|P0Q|A|3", "5|Z||1"}));
}

TEST_F(TamanhosFornecedor, FornecedorDoOutroTipoAbreALista)
{
    TFFornecTam f;
    DialogosTeste d;
    d.espera([&](QDialog &) {
         // A natural-person supplier while "Fornec. P. J." is ticked: the list of legal persons.
         carrega(f, "6");
         EXPECT_EQ(f.EdCodFornec->text(), QStringLiteral("5"));
         EXPECT_EQ(f.EdFornec->text(), QStringLiteral("COUROS SA"));
         // Not an integer.
         carrega(f, "X");
         EXPECT_EQ(msgs.textos(), QStringList{"O número informado não é um inteiro válido."});
         EXPECT_TRUE(f.EdCodFornec->hasFocus());
         // Unticked: found.
         f.ChBoxFornec->setFocus(Qt::TabFocusReason);
         f.ChBoxFornec->setChecked(false);
         carrega(f, "6");
         EXPECT_EQ(f.EdFornec->text(), QStringLiteral("ANTONIO"));
         f.BtnAbandonar->click();
     }).espera<TFFornecLoc>([&](TFFornecLoc &l) {
        EXPECT_TRUE(l.PessoaJuridica);
        EXPECT_FALSE(l.BtnExportar->isEnabled());
        digita(l.EdLoc, QString());
        l.BtnBusca->click();
        EXPECT_EQ(l.dataSet()->recordCount(), 1);
        vx::teste::EscolheLinha(l, 0);
    });
    ExecutaModal(f);
}

} // namespace
