// The size names: the two series of the one TAMANHO row, kept consecutive, and the first
// save that appends the row.

#include "catalogue/tamanho.h"
#include "test_cor_comum.h"

#include <QPushButton>

using namespace vx;
using vx::teste::DialogosTeste;

namespace {

class Tamanhos : public vx::teste::Catalogo {
protected:
    QStringList serie(const char *prefixo)
    {
        QStringList colunas;
        for (int i = 1; i <= 15; ++i)
            colunas << QStringLiteral("coalesce(%1%2, '')").arg(QLatin1String(prefixo)).arg(i);
        return coluna(QStringLiteral("select %1 from TAMANHO where FLAG <> 3").arg(colunas.join(QStringLiteral(" || ';' || "))));
    }
    static QStringList textos(const QList<QLineEdit *> &eds)
    {
        QStringList r;
        for (QLineEdit *e : eds)
            r << e->text();
        return r;
    }
};

QStringList numeros(int de, int ate, int total = 15)
{
    QStringList r;
    for (int i = de; i <= ate; ++i)
        r << QString::number(i);
    while (r.size() < total)
        r << QString();
    return r;
}


TEST_F(Tamanhos, SerieEsvaziadaLimpaOsSeguintesEGravaARegraUnica)
{
    TFTamanho f;
    DialogosTeste d;
    d.espera([&](QDialog &) {
        // The seed names: 17..31 and 32..46.
        EXPECT_EQ(textos(f.EdITam), numeros(17, 31));
        EXPECT_EQ(textos(f.EdATam), numeros(32, 46));
        EXPECT_FALSE(f.BtnGravar->isEnabled());
        EXPECT_TRUE(f.EdITam[0]->hasFocus());

        // Emptying slot 3 of series 1 clears slots 4 to 15 of series 1 only; the focus goes
        // to slot 1 of series 2.
        digita(f.EdITam[2], QString());
        f.EdITam[3]->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(textos(f.EdITam), numeros(17, 18));
        EXPECT_EQ(textos(f.EdATam), numeros(32, 46));
        EXPECT_TRUE(f.EdATam[0]->hasFocus());
        EXPECT_TRUE(f.BtnGravar->isEnabled());

        // A name left in place keeps the focus moving normally.
        digita(f.EdATam[1], QStringLiteral("m"));
        f.EdATam[2]->setFocus(Qt::TabFocusReason);
        EXPECT_TRUE(f.EdATam[2]->hasFocus());
        // Emptying slot 5 of series 2: the focus goes to "Gravar", which is enabled.
        digita(f.EdATam[4], QStringLiteral(" "));
        f.EdATam[5]->setFocus(Qt::TabFocusReason);
        EXPECT_TRUE(f.BtnGravar->hasFocus());
        f.BtnGravar->click();
        // Shown afresh from the table.
        EXPECT_EQ(textos(f.EdITam), numeros(17, 18));
        EXPECT_FALSE(f.BtnGravar->isEnabled());
        f.BtnAbandonar->click();
    });
    ExecutaModal(f);
    EXPECT_EQ(serie("ITAM"), QStringList{numeros(17, 18).join(QLatin1Char(';'))});
    EXPECT_EQ(serie("ATAM"), QStringList{(QStringList{"32", "M", "34", "35"} + numeros(1, 0, 11)).join(QLatin1Char(';'))});
    EXPECT_EQ(valorNoBanco(QStringLiteral("select count(*) from TAMANHO")).toInt(), 1);
}

TEST_F(Tamanhos, SemLinhaAPrimeiraGravacaoIncluiADepoisReescreve)
{
    executa(QStringLiteral("delete from TAMANHO"));
    TFTamanho f;
    for (const char *nome : {"33", "34"}) {
        DialogosTeste d;
        d.espera([&](QDialog &) {
            EXPECT_EQ(textos(f.EdITam), numeros(1, 0));
            digita(f.EdITam[0], QString::fromLatin1(nome));
            // Series 2 left empty: the focus goes on to "Gravar" (enabled by the typing).
            f.EdATam[0]->setFocus(Qt::TabFocusReason);
            f.EdATam[1]->setFocus(Qt::TabFocusReason);
            EXPECT_TRUE(f.BtnGravar->hasFocus());
            f.BtnGravar->click();
            f.BtnAbandonar->click();
        });
        ExecutaModal(f);
        EXPECT_EQ(coluna(QStringLiteral("select ITAM1 from TAMANHO")), QStringList{nome});
        executa(QStringLiteral("update TAMANHO set ITAM1 = ''"));  // shown empty next time
    }
    EXPECT_EQ(valorNoBanco(QStringLiteral("select count(*) from TAMANHO")).toInt(), 1);
}

} // namespace
