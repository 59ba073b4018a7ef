// The size grids: the slots shown by the size names, quantities and their total, the
// kind and the name series (INF), saving, loading, deleting, and the grid lookup list.

#include "catalogue/grade.h"
#include "catalogue/gradeloc.h"
#include "test_cor_comum.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

using namespace vx;
using vx::teste::DialogosTeste;

namespace {

// Drives the size-grid form and its lookup list as a user would, against the test database. A test
// first stores size names or grid rows, then queues a script in DialogosTeste, and ExecutaModal
// opens the form and lets the script type, leave fields and click. Leaving a field is what loads a
// code or recomputes the total, so the scripts move the focus between typing and checking. What
// was stored is read back with SQL once the form has closed, and the message texts are compared as
// a whole list.
class Grades : public vx::teste::Catalogo {
protected:
    // Series 1 names slots 1..n1, series 2 slots 1..n2.
    void nomes(int n1, int n2)
    {
        // One UPDATE without a condition sets all thirty names, so nothing stays from an earlier
        // call in the same test. With n1 = 2 and n2 = 1, ITAM1 is '31', ITAM2 is '32', ATAM1 is
        // '1', and the other slots get an empty name.
        QStringList sets;
        for (int i = 1; i <= 15; ++i) {
            sets << QStringLiteral("ITAM%1 = '%2'").arg(i).arg(i <= n1 ? QString::number(30 + i) : QString());
            sets << QStringLiteral("ATAM%1 = '%2'").arg(i).arg(i <= n2 ? QString::number(i) : QString());
        }
        executa(QStringLiteral("update TAMANHO set ") + sets.join(QStringLiteral(", ")));
    }
    // Reads the fifteen fields in slot order, hidden ones included, so a quantity left in a slot
    // the user cannot see still shows up in a comparison.
    static QStringList quantidades(const TFGrade &f)
    {
        QStringList r;
        for (QLineEdit *e : f.EdQt)
            r << e->text();
        return r;
    }
    // Gives the label of the checked button, or a null string when none is checked, so a
    // comparison with a label then fails.
    static QString escolha(const QGroupBox *g)
    {
        for (QRadioButton *b : g->findChildren<QRadioButton *>())
            if (b->isChecked())
                return b->text();
        return QString();
    }
    // The focus is moved first because click() alone does not move it, and the field being left
    // would not be processed. A text that matches no button does nothing, and the mistake shows up
    // only in later checks.
    void clica(QGroupBox *g, const char *texto)
    {
        for (QRadioButton *b : g->findChildren<QRadioButton *>())
            if (b->text() == QLatin1String(texto)) {
                b->setFocus(Qt::TabFocusReason);
                b->click();
            }
    }
    // The stored grid: ABERTA|INF|QT1;...;QT15 of the live row.
    QStringList grade(const char *codigo)
    {
        // A null quantity is turned into '-', since joining a null with || would make the whole
        // result null. The cast keeps the stored decimals, so 2 reads as 2.0000. Rows with FLAG 3
        // are left out, as that is how a deleted grid stays in the table.
        QStringList qts;
        for (int i = 1; i <= 15; ++i)
            qts << QStringLiteral("coalesce(cast(QT%1 as varchar(20)), '-')").arg(i);
        return coluna(QStringLiteral("select ABERTA || '|' || INF || '|' || %1 from GRADE where FLAG <> 3 and CODIGO = ?")
                          .arg(qts.join(QStringLiteral(" || ';' || "))),
                      {QString::fromLatin1(codigo)});
    }
};

// Pads a list with empty texts up to the fifteen slots; vazias({}) is what a form without
// quantities shows.
QStringList vazias(QStringList inicio)
{
    while (inicio.size() < 15)
        inicio << QString();
    return inicio;
}


TEST_F(Grades, SlotsVisiveisPelosNomesEPainelCentrado)
{
    struct Caso {
        int n1, n2;
        int visiveis;
    } casos[] = {
        {0, 0, 0},
        {2, 1, 2},
        {10, 12, 12},
        {15, 15, 15},
    };
    // The names are stored before a new form is built for each case, so no form carries over the
    // slots of the case before.
    for (const Caso &c : casos) {
        SCOPED_TRACE(testing::Message() << c.n1 << "/" << c.n2);
        nomes(c.n1, c.n2);
        TFGrade f;
        DialogosTeste d;
        d.espera([&](QDialog &) {
            // 36 pixels per slot, or the width of a slot's field and 2 where a quantity of
            // four digits needs more in the form's font.
            const int passo = qMax(36, f.EdQt[0]->width() + 2);
            EXPECT_GE(f.EdQt[0]->width(), f.EdQt[0]->fontMetrics().horizontalAdvance(QStringLiteral("9999")));
            int visiveis = 0;
            for (int i = 0; i < 15; ++i) {
                // A slot shows when either series names it, hence the larger count: with 10 and 12
                // names, slots 11 and 12 show with an empty first label.
                EXPECT_EQ(f.EdQt[i]->isVisible(), i < qMax(c.n1, c.n2));
                if (f.EdQt[i]->isVisible()) {
                    ++visiveis;
                    // The two names over the slot's field, a step per slot.
                    EXPECT_EQ(f.LblITam[i]->text(), i < c.n1 ? QString::number(31 + i) : QString());
                    EXPECT_EQ(f.LblATam[i]->text(), i < c.n2 ? QString::number(i + 1) : QString());
                    EXPECT_EQ(f.EdQt[i]->x(), 4 + passo * i);
                }
            }
            EXPECT_EQ(visiveis, c.visiveis);
            // With a step of 36, fifteen slots give 4 + 540 + 2 = 546. Two slots would give 78, so
            // the floor of 108 applies, as it does with no slot at all, which is measured as one.
            const int largura = qMax(108, 4 + passo * qMax(1, c.visiveis) + 2);
            EXPECT_EQ(f.PnlGrade->width(), largura);
            // The position is mapped to the form because x() is relative to the panel's own
            // parent. The halving is an integer division, so an odd remainder drops half a pixel.
            EXPECT_EQ(f.PnlGrade->mapTo(&f, QPoint(0, 0)).x(), (f.width() - largura) / 2);
            f.BtnAbandonar->click();
        });
        ExecutaModal(f);
    }
}

TEST_F(Grades, GravaCarregaEReescreve)
{
    nomes(6, 6);
    TFGrade f;
    DialogosTeste d;
    d.espera([&](QDialog &) {
        EXPECT_EQ(f.EdTotal->text(), QStringLiteral("0"));
        EXPECT_EQ(escolha(f.RGrpTipo), QStringLiteral("Fechada"));
        EXPECT_EQ(escolha(f.RGrpTam), QStringLiteral("Tam 001"));
        EXPECT_FALSE(f.BtnGravar->isEnabled());
        EXPECT_FALSE(f.BtnExcluir->isEnabled());

        // A new code: what an empty row reads as.
        digita(f.EdCodigo, QStringLiteral("g1"));
        sai(f.EdCodigo, f.EdQt[0]);
        EXPECT_EQ(f.EdCodigo->text(), QStringLiteral("G1"));
        EXPECT_EQ(escolha(f.RGrpTipo), QStringLiteral("Fechada"));
        EXPECT_EQ(escolha(f.RGrpTam), QStringLiteral("Tam 002"));
        EXPECT_TRUE(f.EdTotal->text().isEmpty());
        EXPECT_FALSE(f.BtnExcluir->isEnabled());

        // The total follows the quantities.
        digita(f.EdQt[0], QStringLiteral("2"));
        // The total is recomputed when the field is left, not while typing, so each check comes
        // after moving on to another field.
        sai(f.EdQt[0], f.EdQt[1]);
        EXPECT_EQ(f.EdTotal->text(), QStringLiteral("2"));
        digita(f.EdQt[1], QStringLiteral("3"));
        sai(f.EdQt[1], f.EdQt[3]);
        EXPECT_EQ(f.EdTotal->text(), QStringLiteral("5"));
        // A decimal comma without a leading digit is accepted: 2 + 3 + 0,5 = 5,5. Slot 3 is
        // skipped on purpose, to see it stored as null and not as zero.
        digita(f.EdQt[3], QStringLiteral(",5"));
        sai(f.EdQt[3], f.EdQt[4]);
        EXPECT_EQ(f.EdTotal->text(), QStringLiteral("5,5"));
        EXPECT_EQ(f.SomaQtGrade(), Fixo::deTexto(QStringLiteral("5,5")));
        // Loading the new code moved the choice to "Tam 002", so it has to be set back here for
        // INF to be stored as 'Sim'.
        clica(f.RGrpTam, "Tam 001");
        EXPECT_TRUE(f.BtnGravar->isEnabled());
        f.BtnGravar->click();
        // Reset.
        EXPECT_TRUE(f.EdCodigo->text().isEmpty());
        EXPECT_EQ(f.EdTotal->text(), QStringLiteral("0"));
        EXPECT_EQ(quantidades(f), vazias({}));
        EXPECT_TRUE(f.EdCodigo->hasFocus());
    });
    ExecutaModal(f);
    EXPECT_EQ(grade("G1"), QStringList{"Não|Sim|2.0000;3.0000;-;0.5000;-;-;-;-;-;-;-;-;-;-;-"});

    // Loaded again: its kind, series, total and quantities; saving it as open empties it.
    executa(QStringLiteral("update GRADE set INF = 'Não', QT15 = 4 where CODIGO = 'G1'"));  // a hidden slot counts
    // The same form object is opened a second time, with its own script, so what the first run
    // left in it is also put to the test.
    DialogosTeste d2;
    d2.espera([&](QDialog &) {
        digita(f.EdCodigo, QStringLiteral("G1"));
        sai(f.EdCodigo, f.EdQt[0]);
        EXPECT_EQ(escolha(f.RGrpTam), QStringLiteral("Tam 002"));
        // 2 + 3 + 0,5 + 4 = 9,5. Only six slots are named, so the 4 in slot 15 is in the total
        // without being on screen.
        EXPECT_EQ(f.EdTotal->text(), QStringLiteral("9,5"));
        // A stored quantity is shown whole, though only two characters are typed.
        EXPECT_EQ(quantidades(f), vazias({"2", "3", "", "0,5"}).mid(0, 14) + QStringList{"4"});
        EXPECT_TRUE(f.BtnExcluir->isEnabled());
        EXPECT_TRUE(f.BtnGravar->isEnabled());
        // Replacing 3 by 1 gives 2 + 1 + 0,5 + 4 = 7,5: the total is the sum of the current
        // fields, with the hidden slot still in it.
        digita(f.EdQt[1], QStringLiteral("1"));
        sai(f.EdQt[1], f.EdQt[2]);
        EXPECT_EQ(f.EdTotal->text(), QStringLiteral("7,5"));

        clica(f.RGrpTipo, "Aberta");
        // Moving the focus on after choosing "Aberta" comes before the check; by then all fifteen
        // quantities are empty, the hidden one too, and the total is empty, not "0".
        f.EdQt[0]->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(quantidades(f), vazias({}));
        EXPECT_TRUE(f.EdTotal->text().isEmpty());
        f.BtnGravar->click();
        f.BtnAbandonar->click();
    });
    ExecutaModal(f);
    EXPECT_EQ(grade("G1"), QStringList{"Sim|Não|-;-;-;-;-;-;-;-;-;-;-;-;-;-;-"});
    // A single row shows that the second save rewrote the stored grid instead of adding another
    // with the same code.
    EXPECT_EQ(valorNoBanco(QStringLiteral("select count(*) from GRADE")).toInt(), 1);
    // Each save said what it stored.
    EXPECT_EQ(msgs.textos(), (QStringList{"Código da grade : G1\r\rRegistro gravado.", "Código da grade : G1\r\rRegistro gravado."}));
}

TEST_F(Grades, RecusasEExclusao)
{
    nomes(4, 0);
    executa(QStringLiteral("insert into GRADE (CODIGO, ABERTA, INF, QT1, FLAG) values ('P', 'Não', 'Sim', 1, 1)"));
    TFGrade f;
    DialogosTeste d;
    d.espera([&](QDialog &) {
        // No code.
        digita(f.EdQt[0], QStringLiteral("1"));
        f.BtnGravar->click();
        EXPECT_EQ(msgs.textos(), QStringList{"Tem que ser informado o código da grade."});
        EXPECT_TRUE(f.EdCodigo->hasFocus());
        msgs.limpa();

        // A quantity that is not a number keeps the focus; the total stays.
        digita(f.EdCodigo, QStringLiteral("X"));
        sai(f.EdCodigo, f.EdQt[0]);
        digita(f.EdQt[0], QStringLiteral("1"));
        sai(f.EdQt[0], f.EdQt[1]);
        // Two characters fit the field, so "1-" can be typed and is refused only when the field is
        // left.
        digita(f.EdQt[1], QStringLiteral("1-"));
        sai(f.EdQt[1], f.EdQt[2]);
        EXPECT_EQ(msgs.textos(), QStringList{"O número informado não é um real válido."});
        EXPECT_TRUE(f.EdQt[1]->hasFocus());
        EXPECT_EQ(f.EdTotal->text(), QStringLiteral("1"));
        // Nor is it saved by a click that comes before the field is left.
        msgs.limpa();
        // click() leaves the focus in the field, so the check made on leaving it does not run;
        // saving has to check the quantities itself.
        f.BtnGravar->click();
        EXPECT_EQ(msgs.textos(), QStringList{"O número informado não é um real válido."});
        msgs.limpa();
        digita(f.EdQt[1], QString());
        // At most two characters are typed.
        digita(f.EdQt[2], QStringLiteral("123"));
        EXPECT_EQ(f.EdQt[2]->text(), QStringLiteral("12"));
        digita(f.EdQt[2], QString());

        // Delete: not confirmed, then confirmed; the form is reset either way.
        digita(f.EdCodigo, QStringLiteral("P"));
        sai(f.EdCodigo, f.EdQt[0]);
        ASSERT_TRUE(f.BtnExcluir->isEnabled());
        // The answer is queued before the click, because the question is asked and answered while
        // click() runs.
        msgs.responde(BotaoMsg::Nao);
        f.BtnExcluir->click();
        EXPECT_TRUE(f.EdCodigo->text().isEmpty());
        EXPECT_FALSE(f.BtnExcluir->isEnabled());
        digita(f.EdCodigo, QStringLiteral("P"));
        sai(f.EdCodigo, f.EdQt[0]);
        msgs.responde(BotaoMsg::Sim);
        f.BtnExcluir->click();
        f.BtnAbandonar->click();
    });
    ExecutaModal(f);
    EXPECT_EQ(msgs.textos(), (QStringList{QStringLiteral("Código da grade : P\r\rConfirma Exclusão ?"),
                                          QStringLiteral("Código da grade : P\r\rConfirma Exclusão ?")}));
    // Deleting keeps the row and sets its FLAG to 3, so code and flag joined read "P3". The code
    // X, typed earlier but refused, left no row.
    EXPECT_EQ(coluna(QStringLiteral("select CODIGO || FLAG from GRADE")), QStringList{"P3"});
}

TEST_F(Grades, ListaPorParteDoCodigo)
{
    for (const char *c : {"AB1", "XAB", "C2"})
        executa(QStringLiteral("insert into GRADE (CODIGO, ABERTA, INF, QT1, QT2, FLAG) values (?, 'Não', 'Sim', 1, 2, 1)"),
                {QString::fromLatin1(c)});
    DialogosTeste d;
    d.espera<TFGradeLoc>([&](TFGradeLoc &f) {
        EXPECT_EQ(f.BtnIncluir, nullptr);
        digita(f.EdLoc, QStringLiteral("ab"));
        f.BtnBusca->click();
        // "ab" finds AB1 and XAB but not C2: the search ignores the case typed and matches any
        // part of the code.
        const QStringList linhas = linhasGrade(f.DBGrid1);
        ASSERT_EQ(linhas.size(), 2);
        EXPECT_TRUE(linhas[0].startsWith(QStringLiteral("AB1|1|2|"))) << linhas[0].toStdString();
        // After the quantities come ABERTA, INF and the total, here 1 + 2 = 3. The code is column
        // 0, so column 15 is the fifteenth quantity.
        EXPECT_TRUE(linhas[1].endsWith(QStringLiteral("|Não|Sim|3"))) << linhas[1].toStdString();
        EXPECT_EQ(f.DBGrid1->model()->headerData(15, Qt::Horizontal).toString(), QStringLiteral("Qt15"));
        f.BtnExportar->click();
    });
    EXPECT_EQ(ExecutaModal(*FGradeLoc), FormLoc::Escolhido);
}

} // namespace
