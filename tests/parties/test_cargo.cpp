// The registers of roles and document types: names added, the Delete key in the grid, the
// default rows that cannot be deleted.

#include "test_fornecfunc_apoio.h"

#include "parties/cargo.h"
#include "parties/tipdoc.h"

#include <QPushButton>
#include <QTableView>

using namespace vx;
using vx::teste::DialogosTeste;

namespace {

// Both registers are tested through their common base CadastroNomes, so one pair of helpers serves
// the role form and the document type form alike.
class CadastrosDeNomes : public vx::teste::FornecFuncBanco {
protected:
    // The names shown in the grid, in order.
    static QStringList grade(const CadastroNomes &f)
    {
        QStringList r;
        const QAbstractItemModel *m = f.DBGrid1->model();
        for (int i = 0; i < m->rowCount(); ++i)
            r << m->index(i, 0).data().toString();
        return r;
    }
    // Picks the grid row of that name and presses Delete.
    static void exclui(CadastroNomes &f, const QString &nome)
    {
        const QAbstractItemModel *m = f.DBGrid1->model();
        // The row is looked up by its exact text in column 0; if a name occurs twice, the first
        // row is taken.
        for (int i = 0; i < m->rowCount(); ++i)
            if (m->index(i, 0).data().toString() == nome) {
                // The key goes to the grid and acts on its selected row, so focus and selection
                // come first. The return follows at once because a confirmed deletion changes the
                // rows this loop is counting.
                f.DBGrid1->setFocus();
                f.DBGrid1->selectRow(i);
                QTest::keyClick(f.DBGrid1, Qt::Key_Delete);
                return;
            }
        // Reached only when no row matched. The failure is not fatal, so the caller goes on and
        // its message checks fail as well.
        ADD_FAILURE() << "no row " << nome.toStdString();
    }
};


TEST_F(CadastrosDeNomes, CargoIncluidoELeituraDoCodigo)
{
    TFCargo form;
    DialogosTeste d;
    // These steps are only registered here; they run once ExecutaModal opens the form, and the
    // closing click on BtnAbandonar lets that call return.
    d.espera<TFCargo>([&](TFCargo &f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Cargo"));
        EXPECT_EQ(f.DBGrid1->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Cargo"));
        EXPECT_EQ(grade(f), QStringList{QStringLiteral("Vendedor(a)")});
        EXPECT_TRUE(f.EdNome->hasFocus());
        EXPECT_FALSE(f.BtnGravar->isEnabled());
        digita(f.EdNome, QStringLiteral("   "));
        EXPECT_FALSE(f.BtnGravar->isEnabled());  // blanks are no name
        f.EdNome->clear();
        // Typed in lower case and with an apostrophe: the name must come out in upper case, and
        // the quote must survive the insert.
        digita(f.EdNome, QStringLiteral("costureira d'ouro"));
        EXPECT_TRUE(f.BtnGravar->isEnabled());
        f.BtnGravar->click();
        EXPECT_TRUE(f.EdNome->text().isEmpty());
        EXPECT_FALSE(f.BtnGravar->isEnabled());
        EXPECT_EQ(grade(f), (QStringList{QStringLiteral("COSTUREIRA D'OURO"), QStringLiteral("Vendedor(a)")}));
        f.BtnAbandonar->click();
    });
    ExecutaModal(form);
    EXPECT_EQ(msgs.textos(), QStringList{QStringLiteral("Cargo : COSTUREIRA D'OURO\r\rRegistro gravado.")});
    EXPECT_EQ(inteiro(QStringLiteral("select count(*) from CARGO where NOME = 'COSTUREIRA D''OURO' and FLAG = 1")), 1);
    // The code the database gave came back with the row.
    EXPECT_TRUE(FModulePA->IBDSCargo->locate(QStringLiteral("NOME"), {QStringLiteral("COSTUREIRA D'OURO")}));
    // The code is not known beforehand, so the dataset's value is compared with the one the table
    // holds.
    EXPECT_EQ(FModulePA->IBDSCargo->campo(QStringLiteral("CODIGO")).asInteger(),
              inteiro(QStringLiteral("select CODIGO from CARGO where NOME = 'COSTUREIRA D''OURO'")));
}

TEST_F(CadastrosDeNomes, ExclusaoPeloTecladoProtegeOsPadroes)
{
    // Neither of these two rows is a default one, so they are the cases where Delete leads to a
    // question instead of a warning.
    executa(QStringLiteral("insert into CARGO (CODIGO, NOME, FLAG) values (2, 'CORTADOR', 1)"));
    executa(QStringLiteral("insert into TIPDOC (CODIGO, TIPO, FLAG) values (4, 'CHEQUE', 1)"));
    struct Caso {
        bool cargo;
        QString nome;
        QString aviso;         // protected: the warning
        QString confirmacao;   // otherwise: the question
    } casos[] = {
        {true, QStringLiteral("Vendedor(a)"), QStringLiteral("Cargo : Vendedor(a)\r\rCargo padrão.  Exclusão cancelada."), {}},
        {true, QStringLiteral("CORTADOR"), {}, QStringLiteral("Cargo : CORTADOR\r\rConfirma Exclusão ?")},
        {false, QStringLiteral("Duplicata"),
         QStringLiteral("Tipo : Duplicata\r\rTipo de documento padrão.  Exclusão cancelada."), {}},
        {false, QStringLiteral("Boleto"), QStringLiteral("Tipo : Boleto\r\rTipo de documento padrão.  Exclusão cancelada."), {}},
        {false, QStringLiteral("Promissória"),
         QStringLiteral("Tipo : Promissória\r\rTipo de documento padrão.  Exclusão cancelada."), {}},
        {false, QStringLiteral("CHEQUE"), {}, QStringLiteral("Tipo do Documento : CHEQUE\r\rConfirma Exclusão ?")},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome.toStdString());
        // No has to come before Yes: after Yes the row has left the grid and a second round could
        // not find it.
        for (BotaoMsg resposta : {BotaoMsg::Nao, BotaoMsg::Sim}) {
            msgs.limpa();
            // An answer is prepared only where a question is expected; a protected row gives the
            // same warning in both rounds.
            if (c.aviso.isEmpty())
                msgs.responde(resposta);
            // A new form for each answer, held by its base type so that the steps below suit
            // either register.
            std::unique_ptr<CadastroNomes> form;
            if (c.cargo)
                form = std::make_unique<TFCargo>();
            else
                form = std::make_unique<TFTipDoc>();
            DialogosTeste d;
            d.espera([&](QDialog &) {
                exclui(*form, c.nome);
                EXPECT_EQ(msgs.unica(), c.aviso.isEmpty() ? c.confirmacao : c.aviso);
                EXPECT_EQ(msgs.mensagens().value(0).tipo, c.aviso.isEmpty() ? TipoMsg::Confirmacao : TipoMsg::Cuidado);
                // The grid shows what is left.
                EXPECT_EQ(grade(*form).contains(c.nome), !(c.aviso.isEmpty() && resposta == BotaoMsg::Sim));
                form->BtnAbandonar->click();
            });
            ExecutaModal(*form);
            const QString sql = c.cargo ? QStringLiteral("select FLAG from CARGO where NOME = ?")
                                        : QStringLiteral("select FLAG from TIPDOC where TIPO = ?");
            // Deletion leaves the row in the table with FLAG 3; a refused or protected one keeps
            // FLAG 1.
            EXPECT_EQ(inteiro(sql, {c.nome}), c.aviso.isEmpty() && resposta == BotaoMsg::Sim ? 3 : 1);
        }
    }
}

TEST_F(CadastrosDeNomes, TipoDeDocumentoIncluidoDuasVezesExisteDuasVezes)
{
    TFTipDoc form;
    DialogosTeste d;
    d.espera<TFTipDoc>([&](TFTipDoc &f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Tipo de Documento"));
        EXPECT_EQ(f.DBGrid1->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Descrição"));
        EXPECT_EQ(grade(f), (QStringList{QStringLiteral("Boleto"), QStringLiteral("Duplicata"), QStringLiteral("Promissória")}));
        // The same name is saved twice within one opening of the form, and the second save must be
        // neither refused nor merged with the first.
        for (int i = 0; i < 2; ++i) {
            digita(f.EdTipo, QStringLiteral("carnê"));
            f.BtnGravar->click();
        }
        EXPECT_EQ(grade(f).count(QStringLiteral("CARNÊ")), 2);
        f.BtnAbandonar->click();
    });
    ExecutaModal(form);
    EXPECT_EQ(msgs.textos(), QStringList(2, QStringLiteral("Tipo do Documento : CARNÊ\r\rRegistro gravado.")));
    EXPECT_EQ(inteiro(QStringLiteral("select count(*) from TIPDOC where TIPO = 'CARNÊ' and FLAG = 1")), 2);
    // Three default types plus the two new ones make 5; had both new rows shared a code, the count
    // would be 4.
    EXPECT_EQ(inteiro(QStringLiteral("select count(distinct CODIGO) from TIPDOC")), 5);
}

} // namespace
