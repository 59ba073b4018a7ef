// Employees: insertion and alteration with the field rules (reals, integers, dates, CPF,
// marital status, pay bases, hazard pay and social security), the second commission rate by
// the commission scheme, deletion, and the employee / salesperson lookup list.

#include "test_fornecfunc_apoio.h"

#include "core/controle.h"
#include "parties/funcalt.h"
#include "parties/funcinc.h"
#include "parties/funcloc.h"
#include "support/escolha_lista.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

using namespace vx;
using vx::teste::DialogosTeste;

namespace {

// Each test seeds rows through another station's connection, scripts its dialogs in a
// DialogosTeste, then runs the form with ExecutaModal. The script drives the fields and ends by
// closing the form, after which most tests read FUNCION back through that other connection, so
// they see what was really stored. Messages collect in msgs, and unica() expects exactly one,
// which is why a test clears msgs before provoking another. FLAG runs through the tests: 1 after
// insertion, 2 after alteration, 3 after deletion.
class Func : public vx::teste::FornecFuncBanco {
protected:
    // An employee written by another station.
    void funcionario(int codigo, const QString &nome, const QString &cargo, int flag = 1)
    {
        // AlteracaoCarregaEGravaDeVolta relies on these fixed values: 1000.5 must show as
        // "1000,50", 1.25 as "1,25", 7.5 as "7,50" and the text '20,' as "20,00". CONJUGE and OBS
        // are left out and so start null, which the deletion test needs for OBS.
        executa(QStringLiteral("insert into FUNCION (CODIGO, NOME, CARGO, FLAG, ESTCIVIL, CIDADE, UF, BASE, HSMES, "
                               "SALARIO, COMISS1, COMISS2, SINDIC, INSS, VRINSS, PERIC, INSALUB, CTPSUF, DTNASC, "
                               "QTFILHO, DEPEND) values (?, ?, ?, ?, 'Casado(a)', 'Fortaleza', 'CE', 'Semanal', 40, "
                               "1000.5, 2, 1.25, 'Não', 'Não', 7.5, 'Não', '20,', 'CE', '1985-03-15', 1, 0)"),
                {codigo, nome, cargo, flag});
    }
    void cargo(int codigo, const QString &nome)
    {
        executa(QStringLiteral("insert into CARGO (CODIGO, NOME, FLAG) values (?, ?, 1)"), {codigo, nome});
    }
    // The column name is pasted into the SQL because a name cannot be a bound parameter, so pass
    // only literals. The cast makes decimals compare as text, such as "1500.50". A null also comes
    // back as "", so a test that must tell null from empty uses valor().isNull() instead.
    QString coluna(int codigo, const char *c)
    {
        return texto(QStringLiteral("select cast(%1 as varchar(80)) from FUNCION where CODIGO = ?").arg(QLatin1String(c)),
                     {codigo});
    }
    // Picks by exact text. The ASSERT leaves only this helper when the text is missing, and the
    // calling test goes on. setCurrentIndex sends currentIndexChanged, not activated, and sends
    // nothing if the item is already current.
    static void escolhe(QComboBox *cb, const QString &texto)
    {
        const int i = cb->findText(texto);
        ASSERT_GE(i, 0) << texto.toStdString();
        cb->setCurrentIndex(i);
    }
    // Selects the old text first so that the keys replace it. With digita the text would be typed
    // into a default such as "0,00", so use this one for number fields that are already filled.
    static void preenche(QLineEdit *campo, const QString &texto)
    {
        campo->setFocus(Qt::MouseFocusReason);
        campo->selectAll();
        for (const QChar ch : texto)
            QTest::sendKeyEvent(QTest::Click, campo, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
};


// Fills both pages as a user would, saves once, then checks three things: the blank form left
// behind, the single message, and the stored row column by column.
TEST_F(Func, InclusaoGravaCadaColunaEDeixaOFormularioVazio)
{
    cargo(5, QStringLiteral("COSTUREIRA"));
    TFFuncInc form;
    DialogosTeste d;
    d.espera<TFFuncInc>([&](TFFuncInc &f) {
         EXPECT_EQ(f.windowTitle(), QStringLiteral("Funcionário"));
         EXPECT_TRUE(f.EdNome->hasFocus());
         EXPECT_EQ(f.PagCtrl->currentIndex(), 0);
         EXPECT_FALSE(f.BtnGravar->isEnabled());
         // One role is the row seeded above and the other is Vendedor(a), which the fresh database
         // already holds. A new default role would change this count.
         EXPECT_EQ(f.CBoxCargo->count(), 2);  // the roles, in name order
         EXPECT_EQ(f.CBoxCargo->itemText(0), QStringLiteral("COSTUREIRA"));
         // A new employee starts on the default role.
         EXPECT_EQ(f.CBoxCargo->currentText(), QStringLiteral("Vendedor(a)"));
         // Typed in lower case and expected back as JOANA D'ARC, so the upper-casing is covered
         // too. The apostrophe checks that the name survives the trip through the SQL.
         digita(f.EdNome, QStringLiteral("joana d'arc"));
         escolhe(f.CBoxEstCivil, QStringLiteral("Casado(a)"));
         EXPECT_TRUE(f.EdConjuge->isEnabled());
         digita(f.EdConjuge, QStringLiteral("pedro"));
         digita(f.EdEnder, QStringLiteral("rua b"));
         f.EdNCidade->setFocus(Qt::TabFocusReason);
         // The key opens the city list while this handler is still running, and the TFCidadeLoc
         // handler further down answers it. The city and state chosen there are in the fields by
         // the time the texts are checked.
         QTest::keyClick(f.EdNCidade, Qt::Key_S);  // the city list
         // hasFocus() holds only in the active window, so the form must be active again after the
         // list closes, or the focus checks below would fail for the wrong reason.
         ASSERT_TRUE(vx::teste::AtivaJanela(&f));
         EXPECT_EQ(f.EdNCidade->text(), QStringLiteral("SOBRAL"));
         EXPECT_EQ(f.EdNUF->text(), QStringLiteral("CE"));
         // Only digits are typed here and in the CPF, and the field adds the separators: 150385 is
         // saved as 1985-03-15, and 52998224725 as 529.982.247-25.
         digita(f.MEdDtNasc, QStringLiteral("150385"));
         digita(f.MEdCPF, QStringLiteral("52998224725"));
         digita(f.EdPai, QStringLiteral("jose"));
         vaiPara(f.BtnGravar);
         // From the father's name on to the second page.
         EXPECT_EQ(f.PagCtrl->currentIndex(), 1);
         EXPECT_TRUE(f.EdReduz->hasFocus());
         digita(f.EdReduz, QStringLiteral("joana"));
         escolhe(f.CBoxCargo, QStringLiteral("COSTUREIRA"));
         escolhe(f.CBoxCTPSUF, QStringLiteral("CE"));
         // Typed with a point, while the second rate below uses a comma: both are accepted.
         // Leaving the field rewrites the text with a comma and two decimals.
         preenche(f.EdSalario, QStringLiteral("1500.5"));
         vaiPara(f.EdComiss1);
         EXPECT_EQ(f.EdSalario->text(), QStringLiteral("1500,50"));
         preenche(f.EdComiss1, QStringLiteral("3"));
         preenche(f.EdComiss2, QStringLiteral("1,5"));
         vaiPara(f.MEdCBO);
         // setChecked sends toggled but not clicked, so the form must react to the change of state
         // itself. The new basis proposes 8 hours, and the 6 typed over them is what must reach
         // HSMES.
         f.RBtnDiaria->setChecked(true);
         EXPECT_EQ(f.EdHsMes->text(), QStringLiteral("8"));
         preenche(f.EdHsMes, QStringLiteral("6"));
         vaiPara(f.MEdCBO);
         // Six digits are typed but the field holds five: the row is expected to have 1-23.45,
         // with the 6 dropped.
         digita(f.MEdCBO, QStringLiteral("123456"));
         f.RBtnSindicNao->setChecked(true);
         f.RBtnINSSNao->setChecked(true);
         EXPECT_TRUE(f.EdVrINSS->isEnabled());
         preenche(f.EdVrINSS, QStringLiteral("8"));
         preenche(f.EdInsalub, QStringLiteral("20"));
         digita(f.MEdDtAdm, QStringLiteral("020124"));
         preenche(f.EdQtFilho, QStringLiteral("2"));
         digita(f.EdObs, QStringLiteral("obs"));
         vaiPara(f.EdDepend);
         // Nothing may have complained so far. A stray message would also spoil the unica() check
         // after the form closes, where only the save message is expected.
         EXPECT_TRUE(msgs.vazio()) << msgs.textos().join(QLatin1Char('|')).toStdString();
         f.BtnGravar->click();

         // Afresh, without the last employee's choices.
         EXPECT_EQ(f.PagCtrl->currentIndex(), 0);
         EXPECT_TRUE(f.EdNome->hasFocus());
         EXPECT_TRUE(f.EdNome->text().isEmpty());
         EXPECT_EQ(f.CBoxEstCivil->currentText(), QStringLiteral("Solteiro(a)"));
         EXPECT_FALSE(f.EdConjuge->isEnabled());
         EXPECT_EQ(f.CBoxCargo->currentText(), QStringLiteral("Vendedor(a)"));
         EXPECT_EQ(f.CBoxCTPSUF->currentIndex(), -1);
         EXPECT_EQ(f.EdSalario->text(), QStringLiteral("0,00"));
         EXPECT_EQ(f.EdInsalub->text(), QStringLiteral("0,00"));
         EXPECT_EQ(f.EdQtFilho->text(), QStringLiteral("0"));
         EXPECT_TRUE(f.RBtnMensal->isChecked());
         EXPECT_EQ(f.EdHsMes->text(), QStringLiteral("220"));
         EXPECT_EQ(f.LblHsMes->text(), QStringLiteral("Horas Mensal"));
         EXPECT_TRUE(f.RBtnSindicSim->isChecked());
         EXPECT_TRUE(f.RBtnPericNao->isChecked());
         EXPECT_TRUE(f.RBtnINSSNao->isChecked());  // kept
         EXPECT_FALSE(f.BtnGravar->isEnabled());
         f.BtnAbandonar->click();
     })
        .espera<TFCidadeLoc>([](TFCidadeLoc &l) {
            // Runs nested inside the form's handler, at the moment the key opens the list.
            // Exporting hands the found city over to the form and ends the list.
            l.EdLoc->setText(QStringLiteral("SOBRAL"));
            l.BtnBusca->click();
            l.BtnExportar->click();
        });
    ExecutaModal(form);
    // The database starts without employees, so the highest code is the one just given. If nothing
    // was saved, max() is null, toInt() makes it 0, and the ASSERT stops the test.
    const int cod = inteiro(QStringLiteral("select max(CODIGO) from FUNCION"));
    ASSERT_GT(cod, 0);
    // What was saved is told before the form goes blank.
    EXPECT_EQ(msgs.unica(), QStringLiteral("Código : %1\rNome : JOANA D'ARC\rCargo : COSTUREIRA\r\rFuncionário incluído.").arg(cod));
    EXPECT_EQ(FModulePA->IBDSFuncion->campo(QStringLiteral("CODIGO")).asInteger(), cod);
    // Expected text of each column after the cast, where "" stands for null as well. CIDADE and UF
    // must stay empty: the city picked belongs to NCIDADE and NUF only. INSALUB is stored as text,
    // so the 20 typed becomes "20," while the numeric columns keep two decimals.
    struct {
        const char *coluna;
        const char *esperado;
    } colunas[] = {
        {"NOME", "JOANA D'ARC"}, {"ESTCIVIL", "Casado(a)"}, {"CONJUGE", "PEDRO"}, {"ENDER", "RUA B"},
        {"NCIDADE", "SOBRAL"}, {"NUF", "CE"}, {"CIDADE", ""}, {"UF", ""}, {"DTNASC", "1985-03-15"},
        {"CPF", "529.982.247-25"}, {"PAI", "JOSE"}, {"REDUZ", "JOANA"}, {"CARGO", "COSTUREIRA"}, {"CTPSUF", "CE"},
        {"SALARIO", "1500.50"}, {"COMISS1", "3.00"}, {"COMISS2", "1.50"}, {"BASE", "Diária"}, {"HSMES", "6"},
        {"CBO", "1-23.45"}, {"SINDIC", "Não"}, {"INSS", "Não"}, {"VRINSS", "8.00"}, {"PERIC", "Não"},
        {"INSALUB", "20,"}, {"DTADM", "2024-01-02"}, {"QTFILHO", "2"}, {"DEPEND", "0"}, {"OBS", "OBS"},
        {"PIS", ""}, {"CEP", ""}, {"FLAG", "1"},
    };
    for (const auto &c : colunas)
        EXPECT_EQ(coluna(cod, c.coluna), QString::fromUtf8(c.esperado)) << c.coluna;
}

TEST_F(Func, SegundaComissaoSoNosEsquemas000E002)
{
    struct Caso {
        const char *tipo;
        bool visivel;
    } casos[] = {{"000", true}, {"002", true}, {"102", false}, {"001", false}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.tipo);
        // Written before the form is built, so the scheme is in force whenever the form reads it.
        Controle::GravaNoControle(QStringLiteral("TIPOCOMISS"), QString::fromLatin1(c.tipo));
        TFFuncInc form;
        DialogosTeste d;
        d.espera<TFFuncInc>([&](TFFuncInc &f) {
            // isVisible() is false for any widget on a hidden page, so without this step the
            // visible cases would fail whatever the scheme.
            f.PagCtrl->setCurrentIndex(1);
            EXPECT_EQ(f.EdComiss2->isVisible(), c.visivel);
            // The scheme code doubles as the employee's name. The four rows pile up in the same
            // database, and the name is how the query below finds the row of this case.
            digita(f.EdNome, QString::fromLatin1(c.tipo));
            // The rate is set even where the field is hidden. The null expected for 102 and 001
            // therefore has to come from the saving rule and not from an empty field.
            f.EdComiss2->setText(QStringLiteral("4,00"));
            f.BtnGravar->click();
            f.BtnAbandonar->click();
        });
        ExecutaModal(form);
        const QVariant comiss2 = valor(QStringLiteral("select cast(COMISS2 as varchar(20)) from FUNCION where NOME = ?"),
                                       {QString::fromLatin1(c.tipo)});
        if (c.visivel)
            EXPECT_EQ(comiss2.toString(), QStringLiteral("4.00"));
        else
            EXPECT_TRUE(comiss2.isNull());
    }
}

TEST_F(Func, CamposRecusadosAoSair)
{
    // Members are pointers into FormFunc because the form does not exist yet when the table is
    // built. The bad CPF differs from the valid one of the insertion test only in its last digit.
    // 310224 is 31 February, and 180524 is refused only while the system date the form sees is
    // before 18 May 2024.
    struct Caso {
        QLineEdit *FormFunc::*campo;
        const char *texto;
        const char *mensagem;
    } casos[] = {
        {&FormFunc::EdSalario, "", "É preciso ser informado um real válido."},
        {&FormFunc::EdComiss1, ",", "Valor informado em \"Comissão\" não é um número válido."},
        {&FormFunc::EdComiss1, "10000000", "Valor informado em \"Comissão\" excede o limite permitido."},
        {&FormFunc::EdQtFilho, "", "É preciso ser informado um inteiro válido."},
        {&FormFunc::EdDepend, "1x", "O número informado não é um inteiro válido."},
        {&FormFunc::EdHsMes, "", "É preciso ser informado um inteiro válido."},
        {&FormFunc::MEdDtNasc, "310224", "Data inválida."},
        {&FormFunc::MEdDtAdm, "180524", "Data não pode ser superior a data do sistema."},
        {&FormFunc::MEdCPF, "52998224726", "CPF inválido."},
    };
    TFFuncInc form;
    DialogosTeste d;
    d.espera<TFFuncInc>([&](TFFuncInc &f) {
        for (const Caso &c : casos) {
            SCOPED_TRACE(c.texto);
            msgs.limpa();
            QLineEdit *campo = f.*c.campo;
            // A field on a hidden page cannot take the focus, so the page that holds it is brought
            // forward first. Without the focus there would be no leaving, and the rule would not
            // run.
            for (int i = 0; i < f.PagCtrl->count(); ++i)
                if (f.PagCtrl->widget(i)->isAncestorOf(campo))
                    f.PagCtrl->setCurrentIndex(i);
            campo->setFocus(Qt::TabFocusReason);
            // digita adds to what is there, so the default has to go first. The cases with an
            // empty text type nothing and leave the field blank.
            campo->clear();
            digita(campo, QString::fromLatin1(c.texto));
            vaiPara(f.EdNome == campo ? f.EdEnder : f.EdNome);
            EXPECT_EQ(msgs.unica(), QString::fromUtf8(c.mensagem));
            EXPECT_TRUE(campo->hasFocus());
            // "Gravar" refuses it too.
            f.BtnGravar->setEnabled(true);
            // click() does not move the focus, so the second message comes from the check made on
            // saving and not from leaving the field. That gives two in all: one on leaving, one on
            // saving.
            f.BtnGravar->click();
            EXPECT_EQ(msgs.mensagens().size(), 2);
            // Put right for the next case.
            campo->clear();
            // The number fields refuse an empty text on leaving, so they get a valid zero back.
            // Otherwise the move to the next case would raise a message of its own. The dates and
            // the CPF may stay empty.
            if (c.campo == &FormFunc::EdSalario || c.campo == &FormFunc::EdComiss1)
                campo->setText(QStringLiteral("0,00"));
            else if (c.campo == &FormFunc::EdQtFilho || c.campo == &FormFunc::EdDepend || c.campo == &FormFunc::EdHsMes)
                campo->setText(QStringLiteral("0"));
        }
        f.BtnAbandonar->click();
    });
    ExecutaModal(form);
    // Every case also tried to save, and none of those attempts may have left a row.
    EXPECT_EQ(inteiro(QStringLiteral("select count(*) from FUNCION")), 0);
}

TEST_F(Func, BasesEscolhasQueSeExcluemEEstadoCivil)
{
    TFFuncInc form;
    DialogosTeste d;
    d.espera<TFFuncInc>([&](TFFuncInc &f) {
        // Hours proposed by each basis and whether they can be edited: by the hour they are fixed
        // at 1. Mensal, the basis of a blank form, comes last so that its click is a real change
        // of choice.
        struct Caso {
            QRadioButton *botao;
            const char *legenda;
            const char *horas;
            bool habilitado;
        } casos[] = {
            {f.RBtnHora, "Hora", "1", false},           {f.RBtnDiaria, "Horas Diária", "8", true},
            {f.RBtnSemanal, "Horas Semanal", "44", true}, {f.RBtnQuinzenal, "Horas Quinzenal", "110", true},
            {f.RBtnMensal, "Horas Mensal", "220", true},
        };
        for (const Caso &c : casos) {
            SCOPED_TRACE(c.legenda);
            // 99 is no basis's default, so the hours checked below can only come from the click.
            f.EdHsMes->setText(QStringLiteral("99"));
            c.botao->click();
            EXPECT_EQ(f.LblHsMes->text(), QString::fromUtf8(c.legenda));
            EXPECT_EQ(f.EdHsMes->text(), QString::fromLatin1(c.horas));
            EXPECT_EQ(f.EdHsMes->isEnabled(), c.habilitado);
        }
        // Starts from a value other than zero so that the reset shows. Choosing hazard pay zeroes
        // and locks this percentage, and going back to RBtnPericNao unlocks it. The social
        // security amount below follows the same pattern with RBtnINSSSim.
        f.EdInsalub->setText(QStringLiteral("20,00"));
        f.RBtnPericSim->click();
        EXPECT_EQ(f.EdInsalub->text(), QStringLiteral("0,00"));
        EXPECT_FALSE(f.EdInsalub->isEnabled());
        f.RBtnPericNao->click();
        EXPECT_TRUE(f.EdInsalub->isEnabled());
        f.RBtnINSSNao->click();
        f.EdVrINSS->setText(QStringLiteral("9,00"));
        f.RBtnINSSSim->click();
        EXPECT_EQ(f.EdVrINSS->text(), QStringLiteral("0,00"));
        EXPECT_FALSE(f.EdVrINSS->isEnabled());

        // Only a married employee has a spouse: moving to another marital status must both erase
        // the name and lock the field, so that no old name is saved.
        escolhe(f.CBoxEstCivil, QStringLiteral("Casado(a)"));
        f.EdConjuge->setText(QStringLiteral("MARIA"));
        escolhe(f.CBoxEstCivil, QStringLiteral("Viuvo(a)"));
        EXPECT_TRUE(f.EdConjuge->text().isEmpty());
        EXPECT_FALSE(f.EdConjuge->isEnabled());
        f.BtnAbandonar->click();
    });
    ExecutaModal(form);
}

TEST_F(Func, AlteracaoCarregaEGravaDeVolta)
{
    funcionario(7, QStringLiteral("ANA"), QStringLiteral("Vendedor(a)"));
    // An unknown basis falls back to monthly, whose own default is 220. The stored 180 differs on
    // purpose: if the load set the basis after the hours, 220 would overwrite it and the check
    // would fail.
    executa(QStringLiteral("update FUNCION set BASE = 'Qualquer', HSMES = 180 where CODIGO = 7"));
    TFFuncAlt form;
    DialogosTeste d;
    d.espera<TFFuncAlt>([&](TFFuncAlt &f) {
        EXPECT_TRUE(f.EdCodigo->hasFocus());
        EXPECT_FALSE(f.BtnExcluir->isEnabled());
        digita(f.EdCodigo, QStringLiteral("7"));
        // Leaving the code field is what loads the employee, so every check below depends on this
        // move.
        vaiPara(f.EdNome);
        EXPECT_TRUE(msgs.vazio()) << msgs.textos().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(f.EdNome->text(), QStringLiteral("ANA"));
        EXPECT_EQ(f.CBoxEstCivil->currentText(), QStringLiteral("Casado(a)"));
        EXPECT_TRUE(f.EdConjuge->isEnabled());
        EXPECT_EQ(f.MEdDtNasc->text(), QStringLiteral("15/03/85"));
        EXPECT_EQ(f.CBoxCargo->currentText(), QStringLiteral("Vendedor(a)"));
        EXPECT_EQ(f.CBoxCTPSUF->currentText(), QStringLiteral("CE"));
        // Any other basis loads as monthly, with its stored hours.
        EXPECT_TRUE(f.RBtnMensal->isChecked());
        EXPECT_EQ(f.EdHsMes->text(), QStringLiteral("180"));
        EXPECT_EQ(f.EdSalario->text(), QStringLiteral("1000,50"));
        EXPECT_EQ(f.EdComiss2->text(), QStringLiteral("1,25"));
        EXPECT_EQ(f.EdVrINSS->text(), QStringLiteral("7,50"));
        EXPECT_TRUE(f.EdVrINSS->isEnabled());
        EXPECT_EQ(f.EdInsalub->text(), QStringLiteral("20,00"));
        EXPECT_TRUE(f.RBtnSindicNao->isChecked());
        EXPECT_TRUE(f.BtnGravar->isEnabled());
        EXPECT_TRUE(f.BtnExcluir->isEnabled());
        // An empty rate is accepted here and saved empty.
        f.PagCtrl->setCurrentIndex(1);
        f.EdComiss1->clear();
        // clear() alone does not run the rule for leaving a field. The field must gain the focus
        // and then lose it.
        f.EdComiss1->setFocus(Qt::TabFocusReason);
        vaiPara(f.EdSalario);
        EXPECT_TRUE(msgs.vazio());
        // The click replaces the loaded 180 hours with 110, the default of this basis, and 110 is
        // what must be saved.
        f.RBtnQuinzenal->click();
        f.BtnGravar->click();
        EXPECT_TRUE(f.EdCodigo->text().isEmpty());
        EXPECT_TRUE(f.EdCodigo->hasFocus());
        f.BtnAbandonar->click();
    });
    ExecutaModal(form);
    EXPECT_EQ(msgs.unica(), QStringLiteral("Código : 7\rNome : ANA\rCargo : Vendedor(a)\r\rFuncionário alterado."));
    // Read with valor, since coluna would give "" for null and hide the difference. INSALUB below
    // checks the round trip: "20," is loaded as "20,00" and saved as "20," again.
    EXPECT_TRUE(valor(QStringLiteral("select COMISS1 from FUNCION where CODIGO = 7")).isNull());
    EXPECT_EQ(coluna(7, "BASE"), QStringLiteral("Quinzenal"));
    EXPECT_EQ(coluna(7, "HSMES"), QStringLiteral("110"));
    EXPECT_EQ(coluna(7, "INSALUB"), QStringLiteral("20,"));
    EXPECT_EQ(coluna(7, "DTNASC"), QStringLiteral("1985-03-15"));
    EXPECT_EQ(coluna(7, "FLAG"), QStringLiteral("2"));
}

TEST_F(Func, AlteracaoSemCodigoUsaAListaDeTodosOsFuncionarios)
{
    funcionario(8, QStringLiteral("BRUNO"), QStringLiteral("COSTUREIRA"));
    executa(QStringLiteral("update FUNCION set INSALUB = 'x' where CODIGO = 8"));
    // If the form did not switch this off, the list would hold salespeople only. BRUNO is a
    // COSTUREIRA, so the search would find nobody.
    FFuncLoc->SoVendedor = true;  // left by another caller
    TFFuncAlt form;
    DialogosTeste d;
    d.espera<TFFuncAlt>([&](TFFuncAlt &f) {
         // Leaving the code empty opens the list, whose handler below picks the only employee. The
         // code is therefore already filled when this call returns.
         vaiPara(f.EdNome);
         EXPECT_EQ(f.EdCodigo->text(), QStringLiteral("8"));
         // What the column holds is not a percentage: the load goes on.
         EXPECT_EQ(f.EdInsalub->text(), QStringLiteral("0,00"));
         f.BtnAbandonar->click();
     })
        .espera<TFFuncLoc>([](TFFuncLoc &l) {
            EXPECT_FALSE(l.SoVendedor);
            l.EdLoc->clear();
            l.BtnBusca->click();
            EXPECT_EQ(l.dataSet()->recordCount(), 1);
            vx::teste::EscolheLinha(l);
        });
    ExecutaModal(form);
}

TEST_F(Func, ExclusaoEAlteracaoDeQuemJaFoiExcluido)
{
    funcionario(9, QStringLiteral("CARLA"), QStringLiteral("COSTUREIRA"));
    funcionario(10, QStringLiteral("DIEGO"), QStringLiteral("COSTUREIRA"));
    // Answers the confirmation asked by BtnExcluir, and so has to be set before the click.
    msgs.responde(BotaoMsg::Sim);
    TFFuncAlt form;
    DialogosTeste d;
    d.espera<TFFuncAlt>([&](TFFuncAlt &f) {
        digita(f.EdCodigo, QStringLiteral("9"));
        vaiPara(f.EdNome);
        f.BtnExcluir->click();
        EXPECT_EQ(msgs.unica(), QStringLiteral("Funcionário : CARLA\r\rConfirma Exclusão ?"));
        EXPECT_TRUE(f.EdCodigo->hasFocus());
        EXPECT_FALSE(f.BtnExcluir->isEnabled());

        msgs.limpa();
        digita(f.EdCodigo, QStringLiteral("10"));
        vaiPara(f.EdNome);
        // Another station deletes the employee between the load and the save. The save must then
        // fail and leave the row alone, which the null OBS at the end proves.
        executa(QStringLiteral("update FUNCION set FLAG = 3 where CODIGO = 10"));
        f.EdObs->setText(QStringLiteral("NOVA"));
        f.BtnGravar->click();
        EXPECT_EQ(msgs.unica(), QStringLiteral("Falha na tentativa de atualização"));
        EXPECT_TRUE(f.EdCodigo->hasFocus());
        f.BtnAbandonar->click();
    });
    ExecutaModal(form);
    // Deletion only marks the row: it stays in FUNCION with FLAG 3.
    EXPECT_EQ(coluna(9, "FLAG"), QStringLiteral("3"));
    EXPECT_TRUE(valor(QStringLiteral("select OBS from FUNCION where CODIGO = 10")).isNull());
}

TEST_F(Func, ListaDeVendedoresSoComOCargoVendedor)
{
    // All four share SOUZA, so the search text matches everyone and only the filters tell them
    // apart. CAIO is deleted and must be missing from both lists, while BIA appears only when
    // SoVendedor is off.
    funcionario(1, QStringLiteral("ANA SOUZA"), QStringLiteral("Vendedor(a)"));
    funcionario(2, QStringLiteral("BIA SOUZA"), QStringLiteral("COSTUREIRA"));
    funcionario(3, QStringLiteral("CAIO SOUZA"), QStringLiteral("Vendedor(a)"), 3);
    funcionario(4, QStringLiteral("DANI SOUZA"), QStringLiteral("Vendedor(a)"));
    struct Caso {
        bool soVendedor;
        QStringList nomes;
    } casos[] = {
        {true, {QStringLiteral("ANA SOUZA"), QStringLiteral("DANI SOUZA")}},
        {false, {QStringLiteral("ANA SOUZA"), QStringLiteral("BIA SOUZA"), QStringLiteral("DANI SOUZA")}},
    };
    for (const Caso &c : casos) {
        FFuncLoc->SoVendedor = c.soVendedor;
        DialogosTeste d;
        d.espera<TFFuncLoc>([&](TFFuncLoc &l) {
            EXPECT_EQ(l.windowTitle(), QStringLiteral("Funcionário"));
            EXPECT_EQ(l.BtnIncluir, nullptr);
            // The same FFuncLoc serves both cases, so the text of the first search has to go
            // before digita adds to it.
            l.EdLoc->clear();
            digita(l.EdLoc, QStringLiteral("souza"));
            l.BtnBusca->click();
            QStringList nomes;
            for (l.dataSet()->first(); !l.dataSet()->eof(); l.dataSet()->next())
                nomes << l.dataSet()->campo(QStringLiteral("NOME")).asString();
            EXPECT_EQ(nomes, c.nomes);
            l.BtnAbandonar->click();
        });
        ExecutaModal(*FFuncLoc);
    }
}

TEST_F(Func, VendedorPeloCodigoSoComOCargoVendedor)
{
    funcionario(1, QStringLiteral("ANA"), QStringLiteral("Vendedor(a)"));
    funcionario(2, QStringLiteral("BIA"), QStringLiteral("COSTUREIRA"));
    funcionario(3, QStringLiteral("CAIO"), QStringLiteral("Vendedor(a)"), 3);
    FFuncLoc->SoVendedor = false;
    // A salesperson's code: found without the list.
    EXPECT_TRUE(BuscaVendedor(QStringLiteral("1")));
    EXPECT_EQ(FModulePA->IBDSFuncion->campo(QStringLiteral("NOME")).asString(), QStringLiteral("ANA"));
    // Not a salesperson, deleted, or no code: the list of salespeople.
    for (const char *codigo : {"2", "3", ""}) {
        SCOPED_TRACE(codigo);
        DialogosTeste d;
        d.espera<TFFuncLoc>([codigo](TFFuncLoc &l) {
            EXPECT_TRUE(l.SoVendedor);
            if (*codigo) {  // the code found nobody
                EXPECT_FALSE(l.BtnExportar->isEnabled());
            }
            l.EdLoc->clear();
            l.BtnBusca->click();
            EXPECT_EQ(l.dataSet()->recordCount(), 1);
            vx::teste::EscolheLinha(l);
        });
        EXPECT_TRUE(BuscaVendedor(QString::fromLatin1(codigo)));
        EXPECT_EQ(FModulePA->IBDSFuncion->campo(QStringLiteral("CODIGO")).asInteger(), 1);
    }
    DialogosTeste d;
    // Abandoning the list makes the lookup return false, without a message. The "x" is not a
    // number and is answered by the message alone, so exactly one message is expected for the two
    // calls.
    d.espera<TFFuncLoc>([](TFFuncLoc &l) { l.BtnAbandonar->click(); });
    EXPECT_FALSE(BuscaVendedor(QStringLiteral("2")));
    EXPECT_FALSE(BuscaVendedor(QStringLiteral("x")));
    EXPECT_EQ(msgs.unica(), QStringLiteral("O número informado não é um inteiro válido."));
}

// An employee saved as the user saves him, by Enter on "Gravar" with only his name typed:
// he has the default role, "Vendedor(a)", so the orders find him as a salesperson; the user
// is told what was saved.  With no role registered at all, the save is refused and says
// where roles are made.
TEST_F(Func, NovoFuncionarioGravadoPorEnterTemOCargoPadrao)
{
    // The order matters: the second case empties CARGO for the rest of the test, so the case that
    // needs the default role goes first.
    struct Caso {
        bool semCargos;
        const char *mensagem;   // %1: the code given
    } casos[] = {
        {false, "Código : %1\rNome : RITA\rCargo : Vendedor(a)\r\rFuncionário incluído."},
        {true, "Tem que ser informado cargo.\r\rOs cargos são cadastrados em Funcionário > Cargo..."},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.semCargos ? "no role registered" : "the new database's roles");
        msgs.limpa();
        if (c.semCargos)
            executa(QStringLiteral("delete from CARGO"));
        // Counted per case, since the employee saved by the first case is still there in the
        // second: the refused save is compared with 1, not with 0.
        const int antes = inteiro(QStringLiteral("select count(*) from FUNCION"));
        TFFuncInc form;
        DialogosTeste d;
        d.espera<TFFuncInc>([&](TFFuncInc &f) {
            digita(f.EdNome, QStringLiteral("rita"));
            f.BtnGravar->setFocus(Qt::TabFocusReason);
            QTest::keyClick(f.BtnGravar, Qt::Key_Return);
            f.BtnAbandonar->click();
        });
        ExecutaModal(form);
        if (c.semCargos) {
            EXPECT_EQ(msgs.unica(), QString::fromUtf8(c.mensagem));
            EXPECT_EQ(inteiro(QStringLiteral("select count(*) from FUNCION")), antes);
            continue;
        }
        const int cod = inteiro(QStringLiteral("select max(CODIGO) from FUNCION"));
        EXPECT_EQ(msgs.unica(), QString::fromUtf8(c.mensagem).arg(cod));
        EXPECT_EQ(coluna(cod, "CARGO"), QStringLiteral("Vendedor(a)"));
        // The order's salesperson lookup finds him by his code.
        EXPECT_TRUE(BuscaVendedor(QString::number(cod)));
        EXPECT_EQ(FModulePA->IBDSFuncion->campo(QStringLiteral("NOME")).asString(), QStringLiteral("RITA"));
    }
}

} // namespace
