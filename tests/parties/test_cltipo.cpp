// Client types: names added (duplicates too), the protected default type, deletion that
// marks the row and takes it out of every list of types.

#include "test_cliente_apoio.h"

#include "parties/cliente_inc.h"
#include "parties/cltipo.h"
#include <QLineEdit>

#include <QListWidget>
#include <QPushButton>
#include <QTableView>

using namespace vx;
using namespace vx::teste;

namespace {

// Drives the client type form through its own widgets and checks the outcome in the grid, in the
// recorded messages and in the CLTIPO table. Each test seeds its rows, hands DialogosTeste a
// callback for the form, and only then calls ExecutaModal, during which the callback works the
// open form. FLAG decides what is listed: rows with 1 appear, rows with 3 do not, and deletion
// turns 1 into 3. The helpers read the grid's first column and pick the row to delete through the
// dataset in FModulePA.
class ClTipo : public ClientesBanco {
protected:
    // The names in the grid, in order.
    static QStringList grade(TFClTipo &f)
    {
        QStringList r;
        const QAbstractItemModel *m = f.DBGrid1->model();
        for (int i = 0; i < m->rowCount(); ++i)
            r << m->data(m->index(i, 0)).toString();
        return r;
    }
    // Selects the row of that name in the grid and presses Delete there.
    static void exclui(TFClTipo &f, const QString &nome)
    {
        // The Delete key acts on the current row, so the dataset is moved to the name first. A
        // failed ASSERT leaves only this helper: the calling test goes on without the key having
        // been pressed.
        ASSERT_TRUE(FModulePA->IBDSClTipo->locate(QStringLiteral("TIPO"), {nome}));
        f.DBGrid1->setFocus();
        QTest::keyClick(f.DBGrid1, Qt::Key_Delete);
    }
};


TEST_F(ClTipo, IncluiNomesRepetidosTambemEAtualizaALista)
{
    executa(QStringLiteral("insert into CLTIPO (CODIGO, TIPO, FLAG) values (5, 'VAREJO', 1)"));
    // FLAG 3 is the mark deletion leaves, so ANTIGO must be missing from the grid from the start.
    executa(QStringLiteral("insert into CLTIPO (CODIGO, TIPO, FLAG) values (6, 'ANTIGO', 3)"));
    TFClTipo form;
    DialogosTeste d;
    d.espera<TFClTipo>([&](TFClTipo &f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Tipo de Cliente"));
        EXPECT_EQ(f.DBGrid1->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Descrição"));
        EXPECT_EQ(grade(f), (QStringList{QStringLiteral("PADRÃO"), QStringLiteral("VAREJO")}));
        EXPECT_TRUE(focado(f.EdTipo));
        EXPECT_FALSE(f.BtnGravar->isEnabled());
        digita(f.EdTipo, QStringLiteral("atacado"));
        EXPECT_EQ(f.EdTipo->text(), QStringLiteral("ATACADO"));
        EXPECT_TRUE(f.BtnGravar->isEnabled());
        f.BtnGravar->click();
        // ATACADO was added last yet comes first: the grid is in name order, not in order of
        // insertion.
        EXPECT_EQ(grade(f), (QStringList{QStringLiteral("ATACADO"), QStringLiteral("PADRÃO"), QStringLiteral("VAREJO")}));
        EXPECT_TRUE(f.EdTipo->text().isEmpty());
        EXPECT_FALSE(f.BtnGravar->isEnabled());
        // No duplicate check: a second VAREJO.
        digita(f.EdTipo, QStringLiteral("VAREJO"));
        f.BtnGravar->click();
        EXPECT_EQ(grade(f).count(QStringLiteral("VAREJO")), 2);
        f.BtnAbandonar->click();
    });
    ExecutaModal(form);
    // msgs is not cleared during the run, so it holds one confirmation for each of the two saves,
    // in order.
    EXPECT_EQ(msgs.textos(), (QStringList{QStringLiteral("Tipo de Cliente : ATACADO\r\rRegistro gravado."),
                                          QStringLiteral("Tipo de Cliente : VAREJO\r\rRegistro gravado.")}));
    EXPECT_EQ(inteiro(QStringLiteral("select count(*) from CLTIPO where TIPO = 'ATACADO' and FLAG = 1")), 1);
    EXPECT_EQ(inteiro(QStringLiteral("select count(*) from CLTIPO where TIPO = 'VAREJO' and FLAG = 1")), 2);
}

TEST_F(ClTipo, PadraoNaoSeExcluiOsOutrosFicamMarcadosComoExcluidos)
{
    // The default type refused whatever its name.
    executa(QStringLiteral("update CLTIPO set TIPO = 'GERAL' where CODIGO = 1"));
    executa(QStringLiteral("insert into CLTIPO (CODIGO, TIPO, FLAG) values (5, 'VAREJO', 1)"));
    cliente({50, QStringLiteral("LOJA"), true, CNPJ_A});
    executa(QStringLiteral("update CLIENTE set TIPO = 'VAREJO' where CODIGO = 50"));

    TFClTipo form;
    DialogosTeste d;
    d.espera<TFClTipo>([&](TFClTipo &f) {
        exclui(f, QStringLiteral("GERAL"));
        EXPECT_EQ(msgs.unica(), QStringLiteral("Tipo : GERAL\r\rTipo de cliente padrão.  Exclusão cancelada."));
        EXPECT_EQ(msgs.mensagens().first().tipo, TipoMsg::Cuidado);

        msgs.limpa();
        // The answer has to be set before the key press, because the confirmation is asked while
        // exclui is still running.
        msgs.responde(BotaoMsg::Nao);
        exclui(f, QStringLiteral("VAREJO"));
        EXPECT_EQ(msgs.unica(), QStringLiteral("Tipo de Cliente : VAREJO\r\rConfirma Exclusão ?"));
        // Answering no keeps both rows, GERAL and VAREJO.
        EXPECT_EQ(grade(f).size(), 2);

        msgs.limpa();
        msgs.responde(BotaoMsg::Sim);
        exclui(f, QStringLiteral("VAREJO"));
        EXPECT_EQ(grade(f), QStringList{QStringLiteral("GERAL")});
        f.BtnAbandonar->click();
    });
    ExecutaModal(form);
    EXPECT_EQ(inteiro(QStringLiteral("select FLAG from CLTIPO where CODIGO = 1")), 1);
    // The deleted type is still a row in the table, now with FLAG 3; only the mark changed.
    EXPECT_EQ(inteiro(QStringLiteral("select FLAG from CLTIPO where CODIGO = 5")), 3);
    // The client keeps the name; the client forms no longer offer it.
    EXPECT_EQ(texto(QStringLiteral("select TIPO from CLIENTE where CODIGO = 50")), QStringLiteral("VAREJO"));
    TFCLPJInc inc;
    DialogosTeste d2;
    d2.espera<TFCLPJInc>([&](TFCLPJInc &f) {
        // ASSERT rather than EXPECT, since item(0) of an empty list is null and the next line
        // would dereference it.
        ASSERT_EQ(f.LBoxTipo->count(), 1);
        EXPECT_EQ(f.LBoxTipo->item(0)->text(), QStringLiteral("GERAL"));
        f.BtnAbandonar->click();
    });
    ExecutaModal(inc);
}

} // namespace
