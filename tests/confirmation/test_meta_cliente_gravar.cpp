// The client target per month as the user types it: leaving the month shows that month's
// stored target for correction, and "Gravar" stores what the user then typed, for a month
// already stored and for a new one.

#include "confirmation/metas.h"
#include "sales/test_vendas_comum.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace vx;
using vx::teste::DialogosTeste;

namespace {

class MetaClienteGravar : public teste::Vendas {
protected:
    void SetUp() override
    {
        Vendas::SetUp();
        insere("CLIENTE", {"CODIGO", "NOME", "CNPJ", "PJ", "FLAG"}, {5, "CALCADOS CINCO LTDA", "11.222.333/0001-81", "Sim", 1});
        insere("METACLIENTE", {"CODCLIENTE", "COMPET", "META", "DESCONT", "FLAG"}, {5, "202404", "1000", "2", 1});
    }
};


TEST_F(MetaClienteGravar, GravarGuardaAMetaDigitadaNoMesExistenteENoNovo)
{
    struct Caso {
        const char *mes, *metaMostrada, *descMostrado, *meta, *desc;
    } const casos[] = {
        {"042024", "1000,00", "2,00", "1500", "3"},   // the stored month, corrected
        {"052024", "0,00", "0,00", "800", "4"},       // a month with no target yet
    };
    // "Deseja continuar no mesmo cliente?": yes after the first, no after the second.
    msgs.responde({BotaoMsg::Sim, BotaoMsg::Nao});
    TFMetaCliente form;
    DialogosTeste d;
    d.espera<TFMetaCliente>([&](TFMetaCliente &f) {
        ASSERT_TRUE(f.ChBoxPJ->isChecked());
        teste::DigitaNoCampo(f.EdCodigo, QStringLiteral("5"));
        ASSERT_TRUE(teste::SaiDoCampo(f.EdCodigo));
        EXPECT_EQ(f.EdNome->text(), QStringLiteral("CALCADOS CINCO LTDA"));
        for (const Caso &c : casos) {
            SCOPED_TRACE(c.mes);
            teste::DigitaNoCampo(f.MEdCompet, QString::fromLatin1(c.mes));
            ASSERT_TRUE(teste::SaiDoCampo(f.MEdCompet));
            EXPECT_EQ(f.EdMeta->text(), QString::fromLatin1(c.metaMostrada));
            EXPECT_EQ(f.EdTaxa->text(), QString::fromLatin1(c.descMostrado));
            teste::DigitaNoCampo(f.EdMeta, QString::fromLatin1(c.meta));
            ASSERT_TRUE(teste::SaiDoCampo(f.EdMeta));
            teste::DigitaNoCampo(f.EdTaxa, QString::fromLatin1(c.desc));
            ASSERT_TRUE(teste::SaiDoCampo(f.EdTaxa, f.BtnGravar));
            ASSERT_TRUE(f.BtnGravar->isEnabled());
            f.BtnGravar->click();
        }
        f.BtnAband->click();
    });
    ExecutaModal(form);
    EXPECT_EQ(msgs.textos(), (QStringList{QStringLiteral("Deseja continuar no mesmo cliente?"),
                                          QStringLiteral("Deseja continuar no mesmo cliente?")}));
    QStringList linhas;
    for (const QVariantList &l : outra().linhas(
             "select Compet, cast(Meta as varchar(20)), cast(Descont as varchar(20)) from MetaCliente "
             "where Flag <> 3 and CodCliente = 5 order by Compet"))
        linhas << l.value(0).toString() + '|' + l.value(1).toString() + '|' + l.value(2).toString();
    EXPECT_EQ(linhas, (QStringList{"202404|1500.00|3.00", "202405|800.00|4.00"}));
}

// The client list opened from the code field and abandoned (an empty code, an unknown one;
// by Esc, by a click on its abandon button, or closed) leaves the form as it was: the
// client then typed shows its stored month's target.
TEST_F(MetaClienteGravar, ListaAbandonadaNaoPerdeAMetaDoMes)
{
    enum class Abandono { Fecha, Esc, Clique };
    struct Caso {
        const char *primeiro;
        Abandono abandono;
    } const casos[] = {{"", Abandono::Fecha}, {"99", Abandono::Fecha}, {"", Abandono::Esc},
                       {"99", Abandono::Esc}, {"", Abandono::Clique}, {"99", Abandono::Clique}};
    for (const Caso &c : casos) {
        const char *primeiro = c.primeiro;
        SCOPED_TRACE(std::string(primeiro) + (c.abandono == Abandono::Esc ? " Esc" : c.abandono == Abandono::Clique ? " click" : " closed"));
        msgs.limpa();
        msgs.responde({BotaoMsg::Nao});
        TFMetaCliente form;
        DialogosTeste d;
        d.espera<TFMetaCliente>([&](TFMetaCliente &f) {
            teste::DigitaNoCampo(f.EdCodigo, QStringLiteral("5"));
            ASSERT_TRUE(teste::SaiDoCampo(f.EdCodigo));
            // Back to the code: the list opens and is abandoned.
            teste::DigitaNoCampo(f.EdCodigo, QString::fromLatin1(primeiro));
            teste::SaiDoCampo(f.EdCodigo);
            // The window below the list active again, as the window system leaves it.
            ASSERT_TRUE(teste::AtivaJanela(&f));
            EXPECT_EQ(QApplication::focusWidget(), f.EdCodigo);
            teste::DigitaNoCampo(f.EdCodigo, QStringLiteral("5"));
            ASSERT_TRUE(teste::SaiDoCampo(f.EdCodigo));
            EXPECT_EQ(f.EdNome->text(), QStringLiteral("CALCADOS CINCO LTDA"));
            teste::DigitaNoCampo(f.MEdCompet, QStringLiteral("042024"));
            ASSERT_TRUE(teste::SaiDoCampo(f.MEdCompet));
            EXPECT_EQ(f.EdMeta->text(), QStringLiteral("1000,00"));
            EXPECT_EQ(f.EdTaxa->text(), QStringLiteral("2,00"));
            // Stored again as shown: the same values.
            ASSERT_TRUE(teste::SaiDoCampo(f.EdMeta));
            ASSERT_TRUE(teste::SaiDoCampo(f.EdTaxa, f.BtnGravar));
            f.BtnGravar->click();
            f.BtnAband->click();
        });
        d.espera([&](QDialog &lista) {
            switch (c.abandono) {
            case Abandono::Fecha: lista.reject(); break;
            case Abandono::Esc:
                QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &lista, Qt::Key_Escape);
                break;
            case Abandono::Clique:
                if (auto *b = lista.findChild<QPushButton *>(QStringLiteral("BtnAbandonar")))
                    QTest::mouseClick(b, Qt::LeftButton);
                else
                    ADD_FAILURE() << "the list has no abandon button";
                break;
            }
            EXPECT_FALSE(lista.isVisible());
        });
        ExecutaModal(form);
        EXPECT_EQ(outra().linhas("select cast(Meta as varchar(20)), cast(Descont as varchar(20)) from MetaCliente "
                                 "where Flag <> 3 and CodCliente = 5 and Compet = '202404'"),
                  (std::vector<QVariantList>{{"1000.00", "2.00"}}));
    }
}

} // namespace
