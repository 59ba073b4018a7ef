// The per-client kilogram conversions: client, product and type found or chosen, the
// values shown with three decimals, a new conversion, a change, the delete asked for by a
// zero value, and the refusals.

#include "catalogue/tipcalcloc.h"
#include "catalogue/unid_kg.h"
#include "core/modulos/tfmodulepa2.h"
#include "parties/loc/tfclloc.h"
#include "catalogue/tfpaprodloc.h"
#include "test_cor_comum.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>

using namespace vx;
using vx::teste::DialogosTeste;

namespace {

class Conversoes : public vx::teste::Catalogo {
protected:
    void SetUp() override
    {
        Catalogo::SetUp();
        cliente(10, QStringLiteral("ACME LTDA"), true);
        cliente(11, QStringLiteral("JOSE DA SILVA"), false);
        salto = tipo(QStringLiteral("SALTO"));
        bota = tipo(QStringLiteral("BOTA"));
        produto(QStringLiteral("P1"), QStringLiteral("SANDALIA"), QStringLiteral("001"), salto);
        produto(QStringLiteral("P2"), QStringLiteral("TENIS"), QStringLiteral("001"), salto);
        produto(QStringLiteral("P2"), QStringLiteral("TENIS"), QStringLiteral("001"), bota);
    }

    // Client and product typed and left, then into the data group.
    static void preenche(ConversaoKg &f, const char *cliente, const char *produto)
    {
        f.ChBoxCliente->setFocus(Qt::TabFocusReason);
        f.EdCodCliente->setFocus(Qt::TabFocusReason);
        digita(f.EdCodCliente, QString::fromLatin1(cliente));
        sai(f.EdCodCliente, f.EdCodProd);
        digita(f.EdCodProd, QString::fromLatin1(produto));
        sai(f.EdCodProd, f.EdCodTipo);
        (f.NEdArea ? f.NEdArea : f.NEdPeso)->setFocus(Qt::TabFocusReason);
    }
    QStringList conversoes(const char *tabela, const char *valores)
    {
        return coluna(QStringLiteral("select CODCLIENTE || '|' || CLIENTE || '|' || CODPROD || '|' || CODTIPO || '|' || %1 "
                                     "|| '|' || FLAG from %2 order by FLAG")
                          .arg(QLatin1String(valores), QLatin1String(tabela)));
    }

    QString salto, bota;
};


TEST_F(Conversoes, MetroQuadradoIncluiAlteraEExcluiComZero)
{
    TFClM2toKg f;
    DialogosTeste d;
    d.espera([&](QDialog &) {
        EXPECT_TRUE(f.ChBoxCliente->isChecked());
        EXPECT_TRUE(f.ChBoxCliente->hasFocus());
        EXPECT_EQ(f.NEdArea->text(), QStringLiteral("0,000"));
        EXPECT_FALSE(f.BtnGravar->isEnabled());
        // The product list may include products from here.
        EXPECT_TRUE(FPAProdLoc->PermiteIncluir);

        preenche(f, "10", "p1");
        EXPECT_EQ(f.EdCliente->text(), QStringLiteral("ACME LTDA"));
        EXPECT_EQ(f.EdCodProd->text(), QStringLiteral("P1"));
        EXPECT_EQ(f.EdProd->text(), QStringLiteral("SANDALIA"));
        // One variant: its type comes with the product.
        EXPECT_EQ(f.EdCodTipo->text(), salto);
        EXPECT_EQ(f.EdTipo->text(), QStringLiteral("SALTO"));
        EXPECT_EQ(f.NEdArea->text(), QStringLiteral("0,000"));
        digita(f.NEdArea, QStringLiteral("2.5"));
        EXPECT_EQ(f.NEdArea->text(), QStringLiteral("2,5"));
        sai(f.NEdArea, f.NEdPeso);
        EXPECT_EQ(f.NEdArea->text(), QStringLiteral("2,500"));
        digita(f.NEdPeso, QStringLiteral("1,2"));
        sai(f.NEdPeso, f.BtnGravar);
        f.BtnGravar->click();
        EXPECT_TRUE(f.EdCodCliente->text().isEmpty());
        EXPECT_TRUE(f.ChBoxCliente->hasFocus());

        // Read again: the stored values; a change is written to the same row.
        preenche(f, "10", "P1");
        EXPECT_EQ(f.NEdArea->text(), QStringLiteral("2,500"));
        EXPECT_EQ(f.NEdPeso->text(), QStringLiteral("1,200"));
        digita(f.NEdPeso, QStringLiteral("1,75"));
        sai(f.NEdPeso, f.BtnGravar);
        f.BtnGravar->click();

        // A zero weight asks whether to delete: No keeps it, Yes deletes it.
        for (BotaoMsg resposta : {BotaoMsg::Nao, BotaoMsg::Sim}) {
            preenche(f, "10", "P1");
            digita(f.NEdPeso, QStringLiteral("0"));
            sai(f.NEdPeso, f.BtnGravar);
            msgs.responde(resposta);
            f.BtnGravar->click();
            EXPECT_TRUE(f.EdCodCliente->text().isEmpty());
            EXPECT_EQ(conversoes("CLM2TOKG", "cast(AREA as varchar(20)) || '|' || cast(PESO as varchar(20))"),
                      QStringList{QStringLiteral("10|ACME LTDA|P1|%1|2.5000|1.7500|%2")
                                      .arg(salto)
                                      .arg(resposta == BotaoMsg::Nao ? 2 : 3)});
        }
        f.BtnAband->click();
    });
    ExecutaModal(f);
    const QString pergunta = QStringLiteral("Não foi informado a área e/ou o peso.\rCaso continue a gravação a conversão do "
                                            "cliente será excluida.\r\rDeseja excluir a conversão do cliente ?");
    EXPECT_EQ(msgs.textos(), (QStringList{pergunta, pergunta}));
}

TEST_F(Conversoes, UnidadeRecusas)
{
    TFClUntoKg f;
    DialogosTeste d;
    d.espera([&](QDialog &) {
         EXPECT_EQ(f.NEdArea, nullptr);
         // The data group needs a client.
         f.ChBoxCliente->setFocus(Qt::TabFocusReason);
         f.BtnAband->setFocus(Qt::TabFocusReason);
         f.NEdPeso->setFocus(Qt::TabFocusReason);
         EXPECT_EQ(msgs.textos(), QStringList{"Tem que ser informado o cliente"});
         EXPECT_TRUE(f.EdCodCliente->hasFocus());
         msgs.limpa();

         // A natural person while the legal-person box is ticked: not found, the list opens
         // (here abandoned).
         digita(f.EdCodCliente, QStringLiteral("11"));
         sai(f.EdCodCliente, f.EdCodProd);
         ASSERT_TRUE(vx::teste::AtivaJanela(&f));
         EXPECT_TRUE(QTest::qWaitFor([&] { return f.EdCodCliente->hasFocus(); }, 2000));
         // Back to the box to untick it (no list on the way); then it is found.
         f.ChBoxCliente->setFocus(Qt::TabFocusReason);
         f.ChBoxCliente->setChecked(false);
         f.EdCodCliente->setFocus(Qt::TabFocusReason);
         EXPECT_FALSE(FClLoc->PessoaJuridica);
         sai(f.EdCodCliente, f.EdCodProd);
         EXPECT_EQ(f.EdCliente->text(), QStringLiteral("JOSE DA SILVA"));

         // A product in two variants leaves the type to the user.
         digita(f.EdCodProd, QStringLiteral("P2"));
         sai(f.EdCodProd, f.EdCodTipo);
         EXPECT_TRUE(f.EdCodTipo->text().isEmpty());
         EXPECT_TRUE(f.EdTipo->text().isEmpty());
         digita(f.EdCodTipo, bota);
         sai(f.EdCodTipo, f.NEdPeso);
         EXPECT_EQ(f.EdTipo->text(), QStringLiteral("BOTA"));

         // A new conversion needs the weight.
         f.BtnGravar->setFocus(Qt::TabFocusReason);
         f.BtnGravar->setEnabled(true);
         f.BtnGravar->click();
         EXPECT_EQ(msgs.textos(), QStringList{"Tem que ser informado o peso"});
         EXPECT_TRUE(f.NEdPeso->hasFocus());
         digita(f.NEdPeso, QStringLiteral("0,5"));
         sai(f.NEdPeso, f.BtnGravar);
         f.BtnGravar->click();
         f.BtnAband->click();
     }).espera<TFClLoc>([&](TFClLoc &l) {
        EXPECT_TRUE(l.PessoaJuridica);
        EXPECT_FALSE(l.BtnExportar->isEnabled());
        l.BtnAbandonar->click();
    });
    ExecutaModal(f);
    EXPECT_EQ(conversoes("CLUNTOKG", "cast(PESO as varchar(20))"),
              QStringList{QStringLiteral("11|JOSE DA SILVA|P2|%1|0.5000|1").arg(bota)});
}

} // namespace
