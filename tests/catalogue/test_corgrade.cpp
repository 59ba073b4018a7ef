// Composite colours: a code and a grid with components whose percentages add up to at most
// 100, the refusals with their messages, removing components, the slot limits and the list.

#include "catalogue/corgrade.h"
#include "catalogue/corgrade_tam.h"
#include "catalogue/corgradeloc.h"
#include "test_cor_comum.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>

using namespace vx;
using vx::teste::DialogosTeste;

namespace {

// The static helpers drive the form by focus changes and clicks, as a user would, because its
// rules run when a field is left. compostas() and componentes() read the tables directly, so what
// the form shows and what it stored are checked apart.
class CoresCompostas : public vx::teste::Catalogo {
protected:
    void SetUp() override
    {
        Catalogo::SetUp();
        cor(QStringLiteral("001"), QStringLiteral("PRETO"));
        cor(QStringLiteral("002"), QStringLiteral("BRANCO"));
        cor(QStringLiteral("003"), QStringLiteral("AZUL"));
        // G2 goes in before G1, so finding G1 as item 0 of the combo proves a sort and not the
        // order of insertion.
        for (const char *g : {"G2", "G1"})
            executa(QStringLiteral("insert into GRADE (CODIGO, ABERTA, INF, FLAG) values (?, 'Não', 'Sim', 1)"),
                    {QString::fromLatin1(g)});
    }

    // The upper panel filled and the component panel entered.
    static void composta(TFCorGrade &f, const char *codigo, const char *nome, const char *grade)
    {
        // Leaving EdCodigo runs the code's rule: 5 becomes 05, and a stored code fills name and
        // grid. Name and grid are therefore set only after it.
        digita(f.EdCodigo, QString::fromLatin1(codigo));
        sai(f.EdCodigo, f.EdTipo);
        // A null name or grid keeps what the lookup of the code left there, which is how the tests
        // open a stored colour.
        if (nome)
            digita(f.EdTipo, QString::fromLatin1(nome));
        f.CBoxGrade->setFocus(Qt::TabFocusReason);
        if (grade)
            f.CBoxGrade->setCurrentIndex(f.CBoxGrade->findText(QString::fromLatin1(grade)));
        // This is the step that makes the form check the upper panel, so it must come last, once
        // code, name and grid are in place.
        f.EdCodCor->setFocus(Qt::TabFocusReason);
    }
    // A component typed and added.
    static void componente(TFCorGrade &f, const char *cor, const char *porcentagem)
    {
        digita(f.EdCodCor, QString::fromLatin1(cor));
        sai(f.EdCodCor, f.IEdQuant);
        digita(f.IEdQuant, QString::fromLatin1(porcentagem));
        // click() does not move the focus by itself. Without this line the percentage would not be
        // left, and its rule would not run before the component is added.
        f.BtnAcresc->setFocus(Qt::TabFocusReason);
        f.BtnAcresc->click();
    }
    // Live composite colours: CODIGO|TIPO|GRADE|QUANT.
    QStringList compostas()
    {
        // Removed rows keep their place in the table with FLAG 3, hence the filter. Ordering by
        // grid gives a fixed result when one code has two grids.
        return coluna(QStringLiteral("select CODIGO || '|' || TIPO || '|' || GRADE || '|' || cast(QUANT as integer) "
                                     "from CORGRADE where FLAG <> 3 order by GRADE"));
    }
    // Live components of a composite colour: CODCOR|COR|QUANT.
    QStringList componentes(const char *grade)
    {
        // CORGRADECOR points to its composite colour by ID, not by code, so the grid is reached
        // through the join. Two composite colours in the same grid would be mixed here; each test
        // keeps one per grid.
        return coluna(QStringLiteral("select c.CODCOR || '|' || c.COR || '|' || cast(c.QUANT as integer) from CORGRADECOR c "
                                     "join CORGRADE g on g.ID = c.CODGRADE where c.FLAG <> 3 and g.FLAG <> 3 "
                                     "and g.GRADE = ? order by c.CODCOR"),
                      {QString::fromLatin1(grade)});
    }
};

// The caller gives the total too, as in excede("60", "41", "101"), so the sum made by the form is
// compared with a fixed number and not with a second calculation.
QString excede(const char *existente, const char *informada, const char *total)
{
    return QStringLiteral("Porcentagem existente : %1\rPorcentagem informada : %2\rPorcentagem Total : %3\r\r"
                          "A porcentagem informada ultrapassa 100%")
        .arg(QLatin1String(existente), QLatin1String(informada), QLatin1String(total));
}


// Fills E05 with 60 + 40, then tries to pass the limit in two ways: with a new component and with
// a changed one.
TEST_F(CoresCompostas, ComponentesAteCemPorCento)
{
    TFCorGrade f;
    DialogosTeste d;
    // The steps must be registered before ExecutaModal, which holds the test until the form
    // closes. The click on BtnAband at their end is what lets it return.
    d.espera([&](QDialog &) {
        // The grids of the list, sorted; none chosen.
        ASSERT_EQ(f.CBoxGrade->count(), 2);
        EXPECT_EQ(f.CBoxGrade->itemText(0), QStringLiteral("G1"));
        EXPECT_EQ(f.CBoxGrade->currentIndex(), -1);

        composta(f, "5", "mescla", "G1");
        EXPECT_EQ(f.EdCodigo->text(), QStringLiteral("05"));
        EXPECT_TRUE(msgs.vazio());
        componente(f, "1", "60");
        // The component line is cleared for the next.
        EXPECT_TRUE(f.EdCodCor->text().isEmpty());
        EXPECT_EQ(f.IEdQuant->text(), QStringLiteral("0"));
        // click() does nothing on a disabled button, so the next component depends on the form
        // enabling it again once a colour is entered.
        EXPECT_FALSE(f.BtnAcresc->isEnabled());
        EXPECT_TRUE(f.EdCodCor->hasFocus());
        EXPECT_TRUE(f.BtnElim->isEnabled());
        componente(f, "2", "40");  // exactly 100
        // The grid sorts by name, BRANCO before PRETO, while componentes() sorts by code, so the
        // same two rows come in the opposite order after the form closes.
        EXPECT_EQ(linhasGrade(f.DBGrdCor), (QStringList{"002|BRANCO|40|", "001|PRETO|60|"}));

        // A third component would pass 100: refused, nothing written.
        componente(f, "3", "1");
        EXPECT_EQ(msgs.textos(), QStringList{excede("100", "1", "101")});
        EXPECT_TRUE(f.IEdQuant->hasFocus());
        // Messages pile up until cleared. Without this the next comparison would find both
        // refusals.
        msgs.limpa();

        // With components totalling 100 none can be changed, not even lowered: the existing
        // total counts the colour's own current percentage.
        componente(f, "1", "50");
        // The sum is 60 + 40 + 50 = 150, although replacing the 60 would leave only 50 + 40 = 90.
        EXPECT_EQ(msgs.textos(), QStringList{excede("100", "50", "150")});
        msgs.limpa();
        f.BtnAband->click();
    });
    ExecutaModal(f);
    // The form shows the code as 05 and the table keeps it as E05; the name typed in lower case is
    // stored in capitals.
    EXPECT_EQ(compostas(), QStringList{"E05|MESCLA|G1|100"});
    EXPECT_EQ(componentes("G1"), (QStringList{"001|PRETO|60", "002|BRANCO|40"}));
}

// A component is known by its colour code: adding the same colour again replaces its row, which is
// why only two rows remain after five attempts.
TEST_F(CoresCompostas, MudarUmComponenteContaSuaPorcentagemAtual)
{
    TFCorGrade f;
    DialogosTeste d;
    d.espera([&](QDialog &) {
        composta(f, "7", "duo", "G2");
        componente(f, "1", "30");
        componente(f, "2", "20");
        // PRETO again with 40: 50 existing + 40 is not above 100; it replaces its 30, and the
        // stored total becomes 20 + 40.
        componente(f, "1", "40");
        EXPECT_TRUE(msgs.vazio()) << msgs.textos().join(QLatin1Char('|')).toStdString();
        // Read while the form is still open: each accepted component is written at once, together
        // with the new total, and does not wait for the form to close.
        EXPECT_EQ(compostas(), QStringList{"E07|DUO|G2|60"});
        // Now 60 exist: PRETO with 41 would reach 101.
        componente(f, "1", "41");
        // Refused although the result would have been 41 + 20 = 61, since PRETO's present 40 is
        // counted as well.
        EXPECT_EQ(msgs.textos(), QStringList{excede("60", "41", "101")});
        msgs.limpa();
        // Up to exactly 100 is accepted: BRANCO with 40 gives 40 + 40.
        componente(f, "2", "40");
        EXPECT_TRUE(msgs.vazio()) << msgs.textos().join(QLatin1Char('|')).toStdString();
        f.BtnAband->click();
    });
    ExecutaModal(f);
    // The last change passed the check as 60 + 40 = 100, but BRANCO's 20 was replaced, so the
    // stored total is 40 + 40 = 80.
    EXPECT_EQ(compostas(), QStringList{"E07|DUO|G2|80"});
    EXPECT_EQ(componentes("G2"), (QStringList{"001|PRETO|40", "002|BRANCO|40"}));
}

// A composite colour is identified by code and grid together. The same form is opened twice: the
// first opening creates E05 in G2, and the second finds it through the list.
TEST_F(CoresCompostas, MesmoCodigoEmDuasGradesEALista)
{
    // The returned ID links the component row below to its composite colour. The total of 30
    // agrees with that single component.
    const int g1 = corComposta(QStringLiteral("E05"), QStringLiteral("MESCLA"), QStringLiteral("G1"), 30);
    executa(QStringLiteral("insert into CORGRADECOR (CODGRADE, CODCOR, COR, QUANT, FLAG) values (?, '001', 'PRETO', 30, 1)"),
            {g1});
    TFCorGrade f;
    DialogosTeste d;
    d.espera([&](QDialog &) {
        // The code found: its name and grid are shown.
        composta(f, "05", nullptr, nullptr);
        EXPECT_EQ(f.EdTipo->text(), QStringLiteral("MESCLA"));
        EXPECT_EQ(f.CBoxGrade->currentText(), QStringLiteral("G1"));
        EXPECT_EQ(linhasGrade(f.DBGrdCor), QStringList{"001|PRETO|30|"});
        // Another grid for the same code: a composite colour of its own.  (The component
        // code, left empty, would open the colour list: back to the upper panel by the grid.)
        f.DBGrdCor->setFocus(Qt::TabFocusReason);
        f.CBoxGrade->setFocus(Qt::TabFocusReason);
        f.CBoxGrade->setCurrentIndex(f.CBoxGrade->findText(QStringLiteral("G2")));
        f.EdCodCor->setFocus(Qt::TabFocusReason);
        EXPECT_TRUE(linhasGrade(f.DBGrdCor).isEmpty());
        // 100 is accepted because the 30 that E05 has in G1 does not count here: the limit holds
        // for one code in one grid.
        componente(f, "3", "100");
        f.BtnAband->click();
    })
        .espera([&](QDialog &) {
            // An empty code opens the list; the chosen row fills the upper panel.
            digita(f.EdCodigo, QString());
            // The list opens inside this call and is served by the third step while this one is
            // still running. The checks below therefore see the fields already filled by the
            // chosen row.
            sai(f.EdCodigo, f.EdTipo);
            EXPECT_EQ(f.EdCodigo->text(), QStringLiteral("05"));
            EXPECT_EQ(f.CBoxGrade->currentText(), QStringLiteral("G2"));
            f.BtnAband->click();
        })
        .espera<TFCorGradeLoc>([&](TFCorGradeLoc &l) {
            digita(l.EdLoc, QStringLiteral("mes"));
            l.BtnBusca->click();
            // The G2 row is there only because the first opening stored it, so the two openings
            // cannot change places.
            EXPECT_EQ(linhasGrade(l.DBGrid1), (QStringList{"E05|MESCLA|G1", "E05|MESCLA|G2"}));
            // Rows count from 0, so this is the G2 row that the second step expects to see.
            l.DBGrid1->selectRow(1);
            l.BtnExportar->click();
        });
    ExecutaModal(f);
    ExecutaModal(f);
    EXPECT_EQ(compostas(), (QStringList{"E05|MESCLA|G1|30", "E05|MESCLA|G2|100"}));
    EXPECT_EQ(componentes("G2"), QStringList{"003|AZUL|100"});
    EXPECT_TRUE(msgs.vazio()) << msgs.textos().join(QLatin1Char('\n')).toStdString();
}

// Nothing entered here may reach the tables; the last line checks that no composite colour was
// stored.
TEST_F(CoresCompostas, Recusas)
{
    TFCorGrade f;
    DialogosTeste d;
    d.espera([&](QDialog &) {
        // Entering the component panel with the upper panel incomplete.
        struct Caso {
            const char *codigo, *nome, *grade;
            const char *mensagem;
            QWidget *foco;
        } casos[] = {
            {"", "X", "G1", "Tem que ser informado cor composta", f.EdCodigo},
            {"7", "", "G1", "Tem que ser informado descritiva da cor composta", f.EdTipo},
            {"7", "X", nullptr, "Tem que ser informado grade", f.CBoxGrade},
        };
        for (const Caso &c : casos) {
            SCOPED_TRACE(c.mensagem);
            // Clears what the previous case left, so that each case has exactly one field missing.
            f.BtnNovo->click();
            // The fields are set directly, without leaving them, so the code's own rule does not
            // run and the missing field is met only by the check on entering the component panel.
            f.EdCodigo->setText(QString::fromLatin1(c.codigo));
            f.EdTipo->setText(QString::fromLatin1(c.nome));
            f.CBoxGrade->setCurrentIndex(c.grade ? f.CBoxGrade->findText(QString::fromLatin1(c.grade)) : -1);
            // (Leaving the code for "&Novo" runs no rule.)
            f.BtnNovo->setFocus(Qt::TabFocusReason);
            f.EdCodCor->setFocus(Qt::TabFocusReason);
            EXPECT_EQ(msgs.textos(), QStringList{QString::fromUtf8(c.mensagem)});
            EXPECT_TRUE(c.foco->hasFocus());
            msgs.limpa();
        }

        f.BtnNovo->click();
        // The upper panel is complete now, yet the table is still empty at the end: entering the
        // component panel does not by itself store the composite colour.
        composta(f, "8", "LISTRA", "G1");
        // A composite code is not a component, nor a code that is not a number.
        for (const char *codigo : {"E05", "1A"}) {
            digita(f.EdCodCor, QString::fromLatin1(codigo));
            sai(f.EdCodCor, f.IEdQuant);
            EXPECT_EQ(msgs.textos(), QStringList{"O número informado não é um inteiro válido."});
            EXPECT_TRUE(f.EdCodCor->hasFocus());
            msgs.limpa();
        }
        digita(f.EdCodCor, QString());
        // The button is disabled while no component is entered. It is enabled by hand to reach its
        // own check for a missing colour, and clicked without moving the focus, since leaving the
        // empty code would open the colour list.
        f.BtnAcresc->setEnabled(true);
        f.BtnAcresc->click();
        EXPECT_EQ(msgs.textos(), QStringList{"Tem que ser informado cor"});
        msgs.limpa();
        digita(f.EdCodCor, QStringLiteral("2"));
        sai(f.EdCodCor, f.IEdQuant);
        digita(f.IEdQuant, QStringLiteral("2,5"));
        f.BtnAcresc->setFocus(Qt::TabFocusReason);
        // Percentages are whole numbers, so 2,5 is refused as soon as the field is left, before
        // any click.
        EXPECT_EQ(msgs.textos(), QStringList{"O número informado não é um inteiro válido."});
        msgs.limpa();
        digita(f.IEdQuant, QString());  // an empty percentage becomes 0 when left
        f.BtnAcresc->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(f.IEdQuant->text(), QStringLiteral("0"));
        // 0 is a valid number for the field but not an acceptable quantity, so it is refused only
        // here.
        f.BtnAcresc->click();
        EXPECT_EQ(msgs.textos(), QStringList{"Tem que ser informado quantidade"});
        f.BtnAband->click();
    });
    ExecutaModal(f);
    EXPECT_TRUE(compostas().isEmpty());
}

TEST_F(CoresCompostas, EliminarRecalculaOTotal)
{
    // The stored total of 99 differs from 50 + 30 + 20 = 100, so a recount is visible even when
    // nothing is removed.
    const int id = corComposta(QStringLiteral("E09"), QStringLiteral("TRIO"), QStringLiteral("G1"), 99);
    for (const char *c : {"001|PRETO|50", "002|BRANCO|30", "003|AZUL|20"}) {
        const QStringList p = QString::fromLatin1(c).split(QLatin1Char('|'));
        executa(QStringLiteral("insert into CORGRADECOR (CODGRADE, CODCOR, COR, QUANT, FLAG) values (?, ?, ?, ?, 1)"),
                {id, p[0], p[1], p[2].toInt()});
    }
    TFCorGrade f;
    DialogosTeste d;
    d.espera([&](QDialog &) {
        composta(f, "9", nullptr, nullptr);
        // Rows by name: AZUL, BRANCO, PRETO.  Not confirmed: nothing removed, the total
        // follows the components all the same.
        f.DBGrdCor->selectRow(1);
        // The answer must be set before the click, because the question is asked and answered
        // inside it.
        msgs.responde(BotaoMsg::Nao);
        f.BtnElim->click();
        EXPECT_EQ(compostas(), QStringList{"E09|TRIO|G1|100"});
        f.DBGrdCor->selectRow(1);
        msgs.responde(BotaoMsg::Sim);
        f.BtnElim->click();
        EXPECT_EQ(linhasGrade(f.DBGrdCor), (QStringList{"003|AZUL|20|", "001|PRETO|50|"}));
        f.BtnAband->click();
    });
    ExecutaModal(f);
    // The question is asked once for each click, with the same text for the answer no and the
    // answer yes.
    EXPECT_EQ(msgs.textos(), (QStringList{QStringLiteral("Cor : 002 - BRANCO\r\rConfirma Exclusão ?"),
                                          QStringLiteral("Cor : 002 - BRANCO\r\rConfirma Exclusão ?")}));
    // Without BRANCO the recount gives 50 + 20 = 70.
    EXPECT_EQ(compostas(), QStringList{"E09|TRIO|G1|70"});
    EXPECT_EQ(componentes("G1"), (QStringList{"001|PRETO|50", "003|AZUL|20"}));
}

TEST_F(CoresCompostas, RestricaoDeTamanhos)
{
    // Sizes named in slots 1-4.
    executa(QStringLiteral("update TAMANHO set ITAM5 = '', ITAM6 = '', ITAM7 = '', ITAM8 = '', ITAM9 = '', ITAM10 = '', "
                           "ITAM11 = '', ITAM12 = '', ITAM13 = '', ITAM14 = '', ITAM15 = '', ATAM1 = '', ATAM2 = '', "
                           "ATAM3 = '', ATAM4 = '', ATAM5 = '', ATAM6 = '', ATAM7 = '', ATAM8 = '', ATAM9 = '', "
                           "ATAM10 = '', ATAM11 = '', ATAM12 = '', ATAM13 = '', ATAM14 = '', ATAM15 = ''"));
    const int id = corComposta(QStringLiteral("E01"), QStringLiteral("DUO"), QStringLiteral("G1"), 100);
    executa(QStringLiteral("insert into CORGRADECOR (CODGRADE, CODCOR, COR, QUANT, FLAG) values (?, '001', 'PRETO', 100, 1)"),
            {id});
    // FLAG is shown and not filtered, so a limit taken away can still be seen as a row with FLAG
    // 3.
    auto restricao = [&] {
        return coluna(QStringLiteral("select TAM1 || TAM2 || TAM3 || TAM4 || TAM5 || '|' || FLAG from CORGRADECORTAM "
                                     "where CODGRADE = ? and CODCOR = '001' order by CODIGO"),
                      {id});
    };
    TFCorGrade f;
    DialogosTeste d;
    d.espera([&](QDialog &) {
         composta(f, "1", nullptr, nullptr);
         EXPECT_FALSE(f.Restrito(0));
         // The click returns only when the size dialog has closed, so Restrito(0) already reflects
         // what was saved. The two clicks use the second and third steps in that order.
         f.BtnRestr->click();
         EXPECT_TRUE(f.Restrito(0));
         f.BtnRestr->click();
         EXPECT_FALSE(f.Restrito(0));
         f.BtnAband->click();
     })
        .espera<TFCorGradeCorTam>([&](TFCorGradeCorTam &r) {
            int visiveis = 0;
            for (QCheckBox *b : r.CBoxQt) {
                EXPECT_FALSE(b->isChecked());
                visiveis += b->isVisible();
            }
            // Only the boxes of the four named slots are shown; the others exist but stay hidden.
            EXPECT_EQ(visiveis, 4);
            EXPECT_EQ(r.PnlTam->width(), 150);
            EXPECT_TRUE(r.CBoxQt[0]->hasFocus());
            // Box 0 is TAM1 and box 2 is TAM3, so the stored slots read X, blank, X, blank, blank.
            r.CBoxQt[0]->setChecked(true);
            r.CBoxQt[2]->setChecked(true);
            r.BtnGravar->click();
            // Leaving with this button after saving does not undo the save: the next dialog finds
            // the limit stored.
            r.BtnAbandonar->click();
        })
        .espera<TFCorGradeCorTam>([&](TFCorGradeCorTam &r) {
            EXPECT_EQ(restricao(), QStringList{"X X  |1"});
            // Shown as stored; no box ticked takes the limit away.
            EXPECT_TRUE(r.CBoxQt[0]->isChecked());
            EXPECT_FALSE(r.CBoxQt[1]->isChecked());
            EXPECT_TRUE(r.CBoxQt[2]->isChecked());
            r.CBoxQt[0]->setChecked(false);
            r.CBoxQt[2]->setChecked(false);
            r.BtnGravar->click();
            r.BtnAbandonar->click();
        });
    ExecutaModal(f);
    // Taking the limit away changes only FLAG, from 1 to 3; the marks of the old limit stay in the
    // row.
    EXPECT_EQ(restricao(), QStringList{"X X  |3"});
}

} // namespace
