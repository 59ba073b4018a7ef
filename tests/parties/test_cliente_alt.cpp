// Alteration and deletion of clients: loading by code or from the list of the form's kind,
// what is saved back (and what cannot change), going back to the code, the soft delete,
// and a row that vanished meanwhile.

#include "test_cliente_apoio.h"

#include "core/modulos/modulo_dados.h"
#include "parties/cliente_alt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>

using namespace vx;
using namespace vx::teste;

namespace {

class ClienteAlteracao : public ClientesBanco {
protected:
    void SetUp() override
    {
        ClientesBanco::SetUp();
        executa(QStringLiteral("insert into CLTIPO (CODIGO, TIPO, FLAG) values (2, 'ATACADO', 1)"));
        executa(QStringLiteral("insert into CLTIPO (CODIGO, TIPO, FLAG) values (3, 'VAREJO', 1)"));
        funcionario(7, QStringLiteral("ANA VENDEDORA"), QStringLiteral("Vendedor(a)"));
        funcionario(8, QStringLiteral("BIA VENDEDORA"), QStringLiteral("Vendedor(a)"));
        // A legal person with every column of its kind.
        executa(QStringLiteral(
                    "insert into CLIENTE (CODIGO, NOME, FANT, PJ, CNPJ, CGF, SUFRAMA, SIMPLES, TIPO, ENDER, COMP, BAIRRO, "
                    "CIDADE, UF, CEP, CEL, FONE, FAX, EMAIL, HP, CODVEND, VEND, CONT1, CONT2, OBS, LIMITE, FLAG, UDHUM) "
                    "values (50, 'ACME LTDA', 'ACME', 'Sim', ?, 'CGF-1', 'SUF-1', 'Sim', 'VAREJO', 'RUA A', 'SALA 1', "
                    "'CENTRO', 'Fortaleza', 'CE', '60.000-000', '85 1', '85 2', '85 3', 'a@acme.com', 'www.acme.com', 7, "
                    "'ANA VENDEDORA', 'JOAO', 'PEDRO', 'linha', 1234567.89, 1, 'X')"),
                {CNPJ_A});
        // A married natural person whose type no longer exists.
        executa(QStringLiteral(
                    "insert into CLIENTE (CODIGO, NOME, PJ, CPF, IDENT, CGF, ESTCIVIL, CONJUGE, TIPO, CIDADE, UF, DTNASC, "
                    "NCIDADE, NUF, LIMITE, FLAG, UDHUM) values (60, 'JOSE DA SILVA', 'Não', ?, 'ID-9', 'CGF-2', "
                    "'Casado(a)', 'MARIA DA SILVA', 'EXTINTO', 'Caucaia', 'CE', '1985-03-15', 'Recife', 'PE', 0, 1, 'X')"),
                {CPF_A});
        cliente({61, QStringLiteral("ANA SOUZA"), false, CPF_B});
    }

    // Loads the client of the code by tabbing from the code into the data panel.
    static void carrega(ClienteAlt &f, const QString &codigo)
    {
        vaiPara(f.EdCodigo);
        f.EdCodigo->clear();
        digita(f.EdCodigo, codigo);
        vaiPara(f.campoDocumento());
    }
};


TEST_F(ClienteAlteracao, CarregaPeloCodigoGravaTudoDeVoltaSemMudarCodigoNemTipo)
{
    TFCLPJAlt form;
    DialogosTeste d;
    d.espera<TFCLPJAlt>([&](TFCLPJAlt &f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Cliente - Pessoa Jurídica"));
        EXPECT_TRUE(focado(f.EdCodigo));
        EXPECT_FALSE(f.BtnGravar->isEnabled());
        EXPECT_FALSE(f.BtnExcluir->isEnabled());
        EXPECT_FALSE(FClLoc->PessoaJuridica == false);  // the list set to legal persons on show
        // Typing the code alone is nothing to save.
        digita(f.EdCodigo, QStringLiteral("50"));
        EXPECT_FALSE(f.BtnGravar->isEnabled());
        vaiPara(f.MEdCNPJ);
        EXPECT_TRUE(msgs.vazio());
        EXPECT_EQ(f.EdCodigo->text(), QStringLiteral("50"));
        EXPECT_EQ(f.EdNome->text(), QStringLiteral("ACME LTDA"));
        EXPECT_EQ(f.EdFant->text(), QStringLiteral("ACME"));
        EXPECT_EQ(f.MEdCNPJ->text(), CNPJ_A);
        EXPECT_EQ(f.EdSUFRAMA->text(), QStringLiteral("SUF-1"));
        EXPECT_TRUE(f.ChBoxSimples->isChecked());
        EXPECT_EQ(f.tipoSelecionado(), QStringLiteral("VAREJO"));
        EXPECT_EQ(f.EdCidade->text(), QStringLiteral("Fortaleza"));
        EXPECT_EQ(f.EdUF->text(), QStringLiteral("CE"));
        EXPECT_EQ(f.MEdCEP->text(), QStringLiteral("60.000-000"));
        EXPECT_EQ(f.EdEmail->text(), QStringLiteral("a@acme.com"));
        EXPECT_EQ(f.EdCodVend->text(), QStringLiteral("7"));
        EXPECT_EQ(f.EdVend->text(), QStringLiteral("ANA VENDEDORA"));
        EXPECT_EQ(f.EdCont2->text(), QStringLiteral("PEDRO"));
        EXPECT_EQ(f.EdLimite->text(), QStringLiteral("1234567,89"));
        EXPECT_EQ(f.MmObs->toPlainText(), QStringLiteral("linha"));
        EXPECT_TRUE(f.BtnGravar->isEnabled());
        EXPECT_TRUE(f.BtnExcluir->isEnabled());

        // The CNPJ may become one another client has: no duplicate check here.
        executa(QStringLiteral("insert into CLIENTE (CODIGO, NOME, PJ, CNPJ, FLAG) values (70, 'OUTRA', 'Sim', ?, 1)"),
                {CNPJ_B});
        f.MEdCNPJ->clear();
        digita(f.MEdCNPJ, QStringLiteral("11444777000161"));
        vaiPara(f.EdCGF);
        EXPECT_TRUE(msgs.vazio());
        f.EdNome->setText(QStringLiteral("ACME D'ÁVILA"));
        f.ChBoxSimples->setChecked(false);
        // Another salesperson: looking it up ends the transaction the client dataset
        // shares with the employees; the save finds the client again.
        f.EdCodVend->clear();
        digita(f.EdCodVend, QStringLiteral("8"));
        vaiPara(f.EdCodTabela);
        EXPECT_EQ(f.EdVend->text(), QStringLiteral("BIA VENDEDORA"));
        f.BtnGravar->click();
        // Emptied for the next client, the focus on the code.
        EXPECT_TRUE(f.EdCodigo->text().isEmpty());
        EXPECT_TRUE(f.EdNome->text().isEmpty());
        EXPECT_FALSE(f.BtnGravar->isEnabled());
        EXPECT_FALSE(f.BtnExcluir->isEnabled());
        EXPECT_TRUE(focado(f.EdCodigo));
        f.BtnAbandonar->click();
    });
    ExecutaModal(form);
    EXPECT_TRUE(msgs.vazio());

    const std::vector<QVariantList> r = outra().linhas(
        QStringLiteral("select NOME, CNPJ, SIMPLES, PJ, FLAG, TIPO, CODVEND, cast(LIMITE as varchar(20)), OBS, FANT, "
                       "CONT2, VEND from CLIENTE where CODIGO = 50"));
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0][0].toString(), QStringLiteral("ACME D'ÁVILA"));
    EXPECT_EQ(r[0][1].toString(), CNPJ_B);
    EXPECT_EQ(r[0][2].toString(), QStringLiteral("Não"));
    EXPECT_EQ(r[0][3].toString(), QStringLiteral("Sim"));
    EXPECT_EQ(r[0][4].toInt(), 2);
    EXPECT_EQ(r[0][5].toString(), QStringLiteral("VAREJO"));
    EXPECT_EQ(r[0][6].toInt(), 8);
    EXPECT_EQ(r[0][7].toString(), QStringLiteral("1234567.89"));
    EXPECT_EQ(r[0][8].toString(), QStringLiteral("linha"));
    EXPECT_EQ(r[0][9].toString(), QStringLiteral("ACME"));
    EXPECT_EQ(r[0][10].toString(), QStringLiteral("PEDRO"));
    EXPECT_EQ(r[0][11].toString(), QStringLiteral("BIA VENDEDORA"));
    // The name with an apostrophe is found by it.
    EXPECT_EQ(inteiro(QStringLiteral("select CODIGO from CLIENTE where NOME = ?"), {QStringLiteral("ACME D'ÁVILA")}), 50);
}

TEST_F(ClienteAlteracao, CodigoDeOutroTipoNaoCarregaAbreALista)
{
    TFCLPJAlt form;
    DialogosTeste d;
    d.espera<TFCLPJAlt>([&](TFCLPJAlt &f) {
         // A natural person's code in the legal-person form: the list, abandoned.
         carrega(f, QStringLiteral("60"));
         EXPECT_TRUE(f.EdNome->text().isEmpty());
         EXPECT_TRUE(f.EdCodigo->text().isEmpty());
         EXPECT_TRUE(focado(f.EdCodigo));
         EXPECT_FALSE(f.BtnExcluir->isEnabled());
         // No code: the list at once; the client chosen is loaded and its code shown.
         carrega(f, QString());
         EXPECT_EQ(f.EdCodigo->text(), QStringLiteral("50"));
         EXPECT_EQ(f.EdNome->text(), QStringLiteral("ACME LTDA"));
         // Not a number: the message, the form emptied.
         carrega(f, QStringLiteral("5x"));
         EXPECT_EQ(msgs.unica(), QStringLiteral("O número informado não é um inteiro válido."));
         EXPECT_TRUE(f.EdCodigo->text().isEmpty());
         EXPECT_TRUE(f.EdNome->text().isEmpty());
         f.BtnAbandonar->click();
     })
        .espera<TFClLoc>([](TFClLoc &l) {
            EXPECT_TRUE(l.PessoaJuridica);
            EXPECT_EQ(l.DBGrid1->model()->rowCount(), 0);
            l.BtnAbandonar->click();
        })
        .espera<TFClLoc>(escolheNome<TFClLoc>(QStringLiteral("ACME"), QStringLiteral("ACME LTDA")));
    ExecutaModal(form);
}

TEST_F(ClienteAlteracao, VoltarAoCodigoDescartaOQueNaoFoiGravado)
{
    TFCLPJAlt form;
    DialogosTeste d;
    d.espera<TFCLPJAlt>([&](TFCLPJAlt &f) {
        carrega(f, QStringLiteral("50"));
        digita(f.EdFant, QStringLiteral("MUDOU"));
        vaiPara(f.EdCodigo);
        EXPECT_TRUE(f.EdFant->text().isEmpty());
        EXPECT_TRUE(f.EdCodigo->text().isEmpty());
        EXPECT_EQ(f.EdLimite->text(), QStringLiteral("0,00"));
        EXPECT_FALSE(f.BtnGravar->isEnabled());
        EXPECT_FALSE(f.BtnExcluir->isEnabled());
        f.BtnAbandonar->click();
    });
    ExecutaModal(form);
    EXPECT_EQ(texto(QStringLiteral("select FANT from CLIENTE where CODIGO = 50")), QStringLiteral("ACME"));
    EXPECT_EQ(inteiro(QStringLiteral("select FLAG from CLIENTE where CODIGO = 50")), 1);
}

TEST_F(ClienteAlteracao, ExcluirDeixaFlag3DepoisDaConfirmacao)
{
    TFCLPJAlt form;
    DialogosTeste d;
    d.espera<TFCLPJAlt>([&](TFCLPJAlt &f) {
         // No: nothing changes, the form is emptied.
         carrega(f, QStringLiteral("50"));
         f.EdNome->setText(QStringLiteral("NOME DIGITADO"));
         msgs.responde(BotaoMsg::Nao);
         f.BtnExcluir->click();
         EXPECT_EQ(msgs.unica(), QStringLiteral("Cliente : ACME LTDA\r\rConfirma Exclusão ?"));
         EXPECT_EQ(msgs.mensagens().first().tipo, TipoMsg::Confirmacao);
         EXPECT_TRUE(f.EdNome->text().isEmpty());
         EXPECT_EQ(inteiro(QStringLiteral("select FLAG from CLIENTE where CODIGO = 50")), 1);
         // Yes: the row stays, marked deleted (the confirmation names the client loaded,
         // whatever the fields looked up since).
         msgs.limpa();
         carrega(f, QStringLiteral("50"));
         f.EdCodVend->clear();
         digita(f.EdCodVend, QStringLiteral("7"));
         vaiPara(f.EdCodTabela);
         msgs.responde(BotaoMsg::Sim);
         f.BtnExcluir->click();
         EXPECT_EQ(msgs.unica(), QStringLiteral("Cliente : ACME LTDA\r\rConfirma Exclusão ?"));
         EXPECT_EQ(inteiro(QStringLiteral("select FLAG from CLIENTE where CODIGO = 50")), 3);
         EXPECT_TRUE(f.EdNome->text().isEmpty());
         EXPECT_TRUE(focado(f.EdCodigo));
         // The same code loads nothing now: the list opens.
         carrega(f, QStringLiteral("50"));
         EXPECT_TRUE(f.EdNome->text().isEmpty());
         f.BtnAbandonar->click();
     })
        .espera<TFClLoc>(abandona<TFClLoc>());
    ExecutaModal(form);
    EXPECT_EQ(inteiro(QStringLiteral("select count(*) from CLIENTE where CODIGO = 50")), 1);
}

TEST_F(ClienteAlteracao, RegistroExcluidoPorOutraEstacaoNaoEGravado)
{
    TFCLPJAlt form;
    DialogosTeste d;
    d.espera<TFCLPJAlt>([&](TFCLPJAlt &f) {
        carrega(f, QStringLiteral("50"));
        f.EdFant->setText(QStringLiteral("NOVO"));
        executa(QStringLiteral("update CLIENTE set FLAG = 3 where CODIGO = 50"));
        f.BtnGravar->click();
        EXPECT_EQ(msgs.unica(), QStringLiteral("Falha na tentativa de atualização"));
        EXPECT_TRUE(f.EdCodigo->text().isEmpty());
        EXPECT_TRUE(focado(f.EdCodigo));
        f.BtnAbandonar->click();
    });
    ExecutaModal(form);
    EXPECT_EQ(texto(QStringLiteral("select FANT from CLIENTE where CODIGO = 50")), QStringLiteral("ACME"));
}

// Two stations edit client 50: the other one saves first (through its own connection, as
// its form would: new values and a new stamp).  This form's save is refused with the data
// modules' message and the other station's values stay, also when both stamps are equal
// (the same user name within the same minute).  The delete is refused the same way.
TEST_F(ClienteAlteracao, SegundaEstacaoAGravarEAvisadaEOsValoresDaPrimeiraFicam)
{
    struct Caso
    {
        const char *nome;
        QString carimbo;   // the other station's stamp
        bool exclui;       // this form deletes instead of saving
        QString mensagem;
    };
    const Caso casos[] = {
        {"outro carimbo", QStringLiteral("OUTRA ESTACAO"), false, MsgRegistroAlteradoPorOutro()},
        {"mesmo carimbo", CarimboUDHUM(2), false, MsgRegistroAlteradoPorOutro()},
        {"exclusão", QStringLiteral("OUTRA ESTACAO"), true, MsgExclusaoNaoFeita()},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        msgs.limpa();
        executa(QStringLiteral("update CLIENTE set NOME = 'ACME LTDA', FANT = 'ACME', FLAG = 2, UDHUM = ? "
                               "where CODIGO = 50"),
                {CarimboUDHUM(2)});
        TFCLPJAlt form;
        DialogosTeste d;
        d.espera<TFCLPJAlt>([&](TFCLPJAlt &f) {
            carrega(f, QStringLiteral("50"));
            ASSERT_EQ(f.EdNome->text(), QStringLiteral("ACME LTDA"));
            f.EdNome->setText(QStringLiteral("DESTA ESTACAO"));
            executa(QStringLiteral("update CLIENTE set FANT = 'DA OUTRA', FLAG = 2, UDHUM = ? where CODIGO = 50"),
                    {c.carimbo});
            if (c.exclui) {
                msgs.responde(BotaoMsg::Sim);
                f.BtnExcluir->click();
                ASSERT_EQ(msgs.textos().size(), 2);
                EXPECT_EQ(msgs.textos().at(1), c.mensagem);
            } else {
                f.BtnGravar->click();
                EXPECT_EQ(msgs.unica(), c.mensagem);
            }
            EXPECT_TRUE(f.EdCodigo->text().isEmpty());
            f.BtnAbandonar->click();
        });
        ExecutaModal(form);
        const std::vector<QVariantList> r =
            outra().linhas(QStringLiteral("select NOME, FANT, FLAG from CLIENTE where CODIGO = 50"));
        ASSERT_EQ(r.size(), 1u);
        EXPECT_EQ(r[0][0].toString(), QStringLiteral("ACME LTDA"));
        EXPECT_EQ(r[0][1].toString(), QStringLiteral("DA OUTRA"));
        EXPECT_EQ(r[0][2].toInt(), 2);
    }
}

TEST_F(ClienteAlteracao, PessoaFisicaGuardaOConjugeEOTipoExtintoViraOPrimeiro)
{
    TFClPFAlt form;
    DialogosTeste d;
    d.espera<TFClPFAlt>([&](TFClPFAlt &f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Cliente - Pessoa Física"));
        EXPECT_FALSE(FClLoc->PessoaJuridica);
        carrega(f, QStringLiteral("60"));
        EXPECT_EQ(f.MEdCPF->text(), CPF_A);
        EXPECT_EQ(f.CBoxEstCivil->currentText(), QStringLiteral("Casado(a)"));
        EXPECT_EQ(f.EdConjuge->text(), QStringLiteral("MARIA DA SILVA"));
        // Shown, not editable until "Casado(a)" is chosen again.
        EXPECT_FALSE(f.PnlConj->isEnabled());
        EXPECT_EQ(f.MEdDtNasc->text(), QStringLiteral("15/03/85"));
        EXPECT_EQ(f.EdNCidade->text(), QStringLiteral("Recife"));
        EXPECT_EQ(f.EdNUF->text(), QStringLiteral("PE"));
        EXPECT_EQ(f.EdLimite->text(), QStringLiteral("0,00"));
        // The stored type is gone: the first type is selected.
        EXPECT_EQ(f.tipoSelecionado(), QStringLiteral("ATACADO"));
        digita(f.EdIdent, QStringLiteral("-2"));
        f.BtnGravar->click();
        f.BtnAbandonar->click();
    });
    ExecutaModal(form);
    const std::vector<QVariantList> r = outra().linhas(
        QStringLiteral("select CONJUGE, TIPO, IDENT, DTNASC, ESTCIVIL, PJ, FLAG from CLIENTE where CODIGO = 60"));
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0][0].toString(), QStringLiteral("MARIA DA SILVA"));
    EXPECT_EQ(r[0][1].toString(), QStringLiteral("ATACADO"));
    EXPECT_EQ(r[0][2].toString(), QStringLiteral("ID-9-2"));
    EXPECT_EQ(r[0][3].toDate(), QDate(1985, 3, 15));
    EXPECT_EQ(r[0][4].toString(), QStringLiteral("Casado(a)"));
    EXPECT_EQ(r[0][5].toString(), QStringLiteral("Não"));
    EXPECT_EQ(r[0][6].toInt(), 2);
}

TEST_F(ClienteAlteracao, CPFErradoConferidoMesmoAoIrParaAbandonar)
{
    TFClPFAlt form;
    DialogosTeste d;
    d.espera<TFClPFAlt>([&](TFClPFAlt &f) {
        carrega(f, QStringLiteral("61"));
        f.MEdCPF->clear();
        digita(f.MEdCPF, QStringLiteral("52998224724"));
        vaiPara(f.BtnAbandonar);
        EXPECT_EQ(msgs.unica(), QStringLiteral("CPF inválido."));
        EXPECT_TRUE(focado(f.MEdCPF));
        // Another client's CPF is accepted (no duplicate check when altering).
        msgs.limpa();
        f.MEdCPF->clear();
        digita(f.MEdCPF, QStringLiteral("52998224725"));
        vaiPara(f.EdIdent);
        EXPECT_TRUE(msgs.vazio());
        // Esc leaves whatever the fields hold.
        f.MEdCPF->clear();
        digita(f.MEdCPF, QStringLiteral("1"));
        QTest::keyClick(f.MEdCPF, Qt::Key_Escape);
        EXPECT_TRUE(msgs.vazio());
    });
    EXPECT_EQ(ExecutaModal(form), QDialog::Rejected);
    EXPECT_EQ(texto(QStringLiteral("select CPF from CLIENTE where CODIGO = 61")), CPF_B);
}

} // namespace
