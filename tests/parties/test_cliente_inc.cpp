// Insertion of clients, legal and natural persons: the fields saved with the code the
// database gave, the rules of the fields (CNPJ/CPF, duplicates, salesperson, price table,
// city, birth date, credit limit, spouse) and what enables "Gravar".

#include "test_cliente_apoio.h"

#include "core/usecundaria.h"
#include "parties/cliente_campos.h"
#include "parties/cliente_inc.h"
#include "support/escolha_lista.h"
#include "support/teclas_adiante.h"

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace vx;
using vx::teste::DialogosTeste;
using namespace vx::teste;

namespace {

class ClienteInclusao : public vx::teste::ClientesBanco {
protected:
    int maiorCodigo() { return inteiro(QStringLiteral("select max(CODIGO) from CLIENTE")); }
    int contaClientes() { return inteiro(QStringLiteral("select count(*) from CLIENTE")); }

    // The state of a form right after its reset.
    static void confereVazio(ClienteForm &f)
    {
        EXPECT_TRUE(f.EdNome->text().isEmpty());
        EXPECT_TRUE(SoMascara(f.campoDocumento()));
        EXPECT_TRUE(f.EdCidade->text().isEmpty());
        EXPECT_TRUE(f.EdUF->text().isEmpty());
        EXPECT_TRUE(f.EdVend->text().isEmpty());
        EXPECT_TRUE(f.MmObs->toPlainText().isEmpty());
        EXPECT_EQ(f.EdLimite->text(), QStringLiteral("0,00"));
        EXPECT_FALSE(f.BtnGravar->isEnabled());
        EXPECT_TRUE(focado(f.campoDocumento()));
        if (f.ChBoxSimples) {
            EXPECT_FALSE(f.ChBoxSimples->isChecked());
        }
        if (f.CBoxEstCivil) {
            EXPECT_EQ(f.CBoxEstCivil->currentText(), QStringLiteral("Solteiro(a)"));
            EXPECT_FALSE(f.PnlConj->isEnabled());
        }
    }
};


TEST_F(ClienteInclusao, PessoaJuridicaGravadaComOCodigoDoBancoEOFormularioVoltaVazio)
{
    funcionario(7, QStringLiteral("MARIA VENDEDORA"), QStringLiteral("Vendedor(a)"));
    tabelaPreco(3, QStringLiteral("ATACADO"));
    executa(QStringLiteral("insert into CLTIPO (CODIGO, TIPO, FLAG) values (2, 'ATACADO', 1)"));
    cliente({50, QStringLiteral("ANTIGO"), true, CNPJ_B});

    TFCLPJInc form;
    DialogosTeste d;
    d.espera<TFCLPJInc>([&](TFCLPJInc &f) {
         EXPECT_EQ(f.windowTitle(), QStringLiteral("Cliente - Pessoa Jurídica"));
         confereVazio(f);
         // The types in name order, the first one chosen.
         ASSERT_EQ(f.LBoxTipo->count(), 2);
         EXPECT_EQ(f.LBoxTipo->item(0)->text(), QStringLiteral("ATACADO"));
         EXPECT_EQ(f.tipoSelecionado(), QStringLiteral("ATACADO"));

         digita(f.MEdCNPJ, QStringLiteral("11222333000181"));
         vaiPara(f.EdCGF);
         EXPECT_TRUE(msgs.vazio());
         digita(f.EdCGF, QStringLiteral("06.123.456-7"));
         f.ChBoxSimples->setChecked(true);
         digita(f.EdNome, QStringLiteral("d'ávila calçados ltda"));
         EXPECT_EQ(f.EdNome->text(), QStringLiteral("D'ÁVILA CALÇADOS LTDA"));
         digita(f.EdFant, QStringLiteral("d'ávila"));
         digita(f.EdSUFRAMA, QStringLiteral("suf-9"));
         digita(f.EdEnder, QStringLiteral("rua a, 10"));
         digita(f.EdComp, QStringLiteral("sala 2"));
         f.LBoxTipo->setCurrentRow(1);
         digita(f.EdBairro, QStringLiteral("centro"));
         vaiPara(f.EdCidade);
         QTest::keyClick(f.EdCidade, Qt::Key_F);
         EXPECT_EQ(f.EdCidade->text(), QStringLiteral("FORTALEZA"));
         EXPECT_EQ(f.EdUF->text(), QStringLiteral("CE"));
         digita(f.MEdCEP, QStringLiteral("60000000"));
         digita(f.EdCel, QStringLiteral("85 9999-0000"));
         digita(f.EdFone, QStringLiteral("85 3222-0000"));
         digita(f.EdEmail, QStringLiteral("Vendas@Calçados.com"));
         digita(f.EdHP, QStringLiteral("www.Calçados.com"));
         EXPECT_EQ(f.EdEmail->text(), QStringLiteral("Vendas@Calcados.com"));
         digita(f.EdCodVend, QStringLiteral("7"));
         digita(f.EdCodTabela, QStringLiteral("3"));
         EXPECT_EQ(f.EdHP->text(), QStringLiteral("www.Calcados.com"));
         EXPECT_EQ(f.EdVend->text(), QStringLiteral("MARIA VENDEDORA"));
         digita(f.EdCont1, QStringLiteral("joão"));
         EXPECT_EQ(f.EdTabela->text(), QStringLiteral("ATACADO"));
         digita(f.EdCont2, QStringLiteral("josé"));
         f.EdLimite->selectAll();
         digita(f.EdLimite, QStringLiteral("1500"));
         f.MmObs->setFocus();
         EXPECT_EQ(f.EdLimite->text(), QStringLiteral("1500,00"));
         f.MmObs->setPlainText(QStringLiteral("linha 1\nlinha 2"));
         EXPECT_TRUE(msgs.vazio());

         f.BtnGravar->click();
         const int codigo = maiorCodigo();
         EXPECT_GT(codigo, 50);
         EXPECT_EQ(msgs.unica(), QStringLiteral("Código : %1\rRazão Social : D'ÁVILA CALÇADOS LTDA\rNome Fantasia : "
                                                "D'ÁVILA\rCNPJ : 11.222.333/0001-81\rCidade : FORTALEZA - CE")
                                     .arg(codigo));
         EXPECT_EQ(msgs.mensagens().first().tipo, TipoMsg::Informacao);
         confereVazio(f);
         f.BtnAbandonar->click();
     })
        .espera<TFCidadeLoc>(escolheCidade(QStringLiteral("FORTALEZA"), QStringLiteral("CE")));
    ExecutaModal(form);

    const std::vector<QVariantList> linhas = outra().linhas(
        QStringLiteral("select NOME, FANT, CNPJ, CGF, SUFRAMA, SIMPLES, TIPO, ENDER, COMP, BAIRRO, CIDADE, UF, CEP, CEL, "
                       "FONE, FAX, EMAIL, HP, CODVEND, VEND, CODTABELA, CONT1, CONT2, cast(LIMITE as varchar(20)), OBS, PJ, FLAG, CPF, "
                       "DTNASC, ESTCIVIL from CLIENTE where CODIGO = ?"),
        {maiorCodigo()});
    ASSERT_EQ(linhas.size(), 1u);
    const QVariantList &r = linhas.front();
    const QStringList esperado{QStringLiteral("D'ÁVILA CALÇADOS LTDA"), QStringLiteral("D'ÁVILA"), CNPJ_A,
                               QStringLiteral("06.123.456-7"), QStringLiteral("SUF-9"), QStringLiteral("Sim"),
                               QStringLiteral("PADRÃO"), QStringLiteral("RUA A, 10"), QStringLiteral("SALA 2"),
                               QStringLiteral("CENTRO"), QStringLiteral("FORTALEZA"), QStringLiteral("CE"),
                               QStringLiteral("60.000-000"), QStringLiteral("85 9999-0000"),
                               QStringLiteral("85 3222-0000"), QString(), QStringLiteral("Vendas@Calcados.com"),
                               QStringLiteral("www.Calcados.com"), QStringLiteral("7"),
                               QStringLiteral("MARIA VENDEDORA"), QStringLiteral("3"), QStringLiteral("JOÃO"),
                               QStringLiteral("JOSÉ"), QStringLiteral("1500.00")};
    for (int i = 0; i < esperado.size(); ++i)
        EXPECT_EQ(r[i].toString(), esperado[i]) << "column " << i;
    EXPECT_EQ(r[24].toString(), QStringLiteral("linha 1\nlinha 2"));
    EXPECT_EQ(r[25].toString(), QStringLiteral("Sim"));
    EXPECT_EQ(r[26].toInt(), 1);
    EXPECT_TRUE(r[27].isNull() || r[27].toString().isEmpty());
    EXPECT_TRUE(r[28].isNull());
    EXPECT_TRUE(r[29].isNull());
}

TEST_F(ClienteInclusao, NumeroDoDocumentoConferidoAoSairDoCampo)
{
    struct Caso {
        bool pj;
        const char *digitado;
        const char *mensagem;  // nullptr: accepted
    } casos[] = {
        {true, "11222333000181", nullptr},
        {true, "11222333", "CNPJ incompleto. Digite novamente."},
        {true, "11222333000182", "CNPJ inválido."},
        {true, "", nullptr},  // only the mask: nothing to check
        {false, "52998224725", nullptr},
        {false, "5299822", "CPF incompleto. Digite novamente."},
        {false, "52998224724", "CPF inválido."},
        {false, "", nullptr},
    };
    for (bool pj : {true, false}) {
        std::unique_ptr<ClienteInc> form;
        if (pj)
            form = std::make_unique<TFCLPJInc>();
        else
            form = std::make_unique<TFClPFInc>();
        DialogosTeste d;
        d.espera([&](QDialog &) {
            ClienteInc &f = *form;
            for (const Caso &c : casos) {
                if (c.pj != pj)
                    continue;
                SCOPED_TRACE(c.digitado);
                msgs.limpa();
                f.campoDocumento()->clear();
                digita(f.campoDocumento(), QString::fromLatin1(c.digitado));
                vaiPara(f.EdCGF);
                if (c.mensagem) {
                    EXPECT_EQ(msgs.unica(), QString::fromUtf8(c.mensagem));
                    EXPECT_EQ(msgs.mensagens().first().tipo, TipoMsg::Erro);
                    EXPECT_TRUE(focado(f.campoDocumento()));
                } else {
                    EXPECT_TRUE(msgs.vazio());
                    EXPECT_TRUE(focado(f.EdCGF));
                }
            }
            // Towards "&Abandonar" a wrong number is not checked: the user can always leave.
            msgs.limpa();
            f.campoDocumento()->clear();
            digita(f.campoDocumento(), QStringLiteral("1122"));
            vaiPara(f.BtnAbandonar);
            EXPECT_TRUE(msgs.vazio());
            f.BtnAbandonar->click();
        });
        EXPECT_EQ(ExecutaModal(*form), QDialog::Rejected);
    }
}

TEST_F(ClienteInclusao, DocumentoDuplicadoRecusadoAoSairEAoGravarSoEntreOsNaoExcluidosDoMesmoTipo)
{
    cliente({50, QStringLiteral("ACME"), true, CNPJ_A, 1, QStringLiteral("Caucaia"), QStringLiteral("CE"),
             QStringLiteral("ACME FANT")});
    cliente({51, QStringLiteral("EXCLUIDA"), true, CNPJ_B, 3});
    cliente({52, QStringLiteral("JOSE"), false, CPF_A, 1, QStringLiteral("Fortaleza"), QStringLiteral("CE")});
    // The other kind's column holding the number does not count.
    executa(QStringLiteral("insert into CLIENTE (CODIGO, NOME, PJ, CPF, FLAG) values (53, 'EMPRESA COM CPF', 'Sim', ?, 1)"),
            {CPF_B});

    TFCLPJInc pj;
    DialogosTeste d;
    d.espera<TFCLPJInc>([&](TFCLPJInc &f) {
        // Existing CNPJ: refused on leaving the field, the whole form emptied.
        digita(f.EdNome, QStringLiteral("NOVA"));
        f.MEdCNPJ->clear();
        digita(f.MEdCNPJ, QStringLiteral("11222333000181"));
        vaiPara(f.EdCGF);
        EXPECT_EQ(msgs.unica(), QStringLiteral("Código : 50\rRazão Social : ACME\rNome Fantasia : ACME FANT\rCidade : "
                                               "Caucaia - CE\r\rCNPJ já cadastrado. Nova inclusão negada"));
        EXPECT_EQ(msgs.mensagens().first().tipo, TipoMsg::Cuidado);
        EXPECT_TRUE(f.EdNome->text().isEmpty());
        EXPECT_TRUE(SoMascara(f.MEdCNPJ));
        EXPECT_TRUE(focado(f.MEdCNPJ));
        EXPECT_FALSE(f.BtnGravar->isEnabled());

        // The number of a deleted client is free again.
        msgs.limpa();
        digita(f.MEdCNPJ, QStringLiteral("11444777000161"));
        vaiPara(f.EdCGF);
        EXPECT_TRUE(msgs.vazio());
        digita(f.EdNome, QStringLiteral("REABERTA"));
        f.BtnGravar->click();
        EXPECT_EQ(msgs.mensagens().size(), 1);
        EXPECT_EQ(inteiro(QStringLiteral("select count(*) from CLIENTE where CNPJ = ? and FLAG <> 3"), {CNPJ_B}), 1);

        // Accepted on leaving, taken meanwhile by another station: refused at "Gravar".
        msgs.limpa();
        digita(f.MEdCNPJ, QStringLiteral("12345678000195"));
        vaiPara(f.EdCGF);
        EXPECT_TRUE(msgs.vazio());
        digita(f.EdNome, QStringLiteral("SEGUNDA"));
        cliente({60, QStringLiteral("OUTRA ESTACAO"), true, CNPJ_C});
        const int antes = inteiro(QStringLiteral("select count(*) from CLIENTE"));
        f.BtnGravar->click();
        EXPECT_EQ(msgs.unica(), QStringLiteral("Código : 60\rRazão Social : OUTRA ESTACAO\rNome Fantasia : \rCidade : "
                                               "Fortaleza - CE\r\rCNPJ já cadastrado. Nova inclusão negada"));
        EXPECT_EQ(inteiro(QStringLiteral("select count(*) from CLIENTE")), antes);
        EXPECT_TRUE(f.EdNome->text().isEmpty());
        f.BtnAbandonar->click();
    });
    ExecutaModal(pj);

    msgs.limpa();
    TFClPFInc pf;
    DialogosTeste d2;
    d2.espera<TFClPFInc>([&](TFClPFInc &f) {
        digita(f.MEdCPF, QStringLiteral("52998224725"));
        vaiPara(f.EdIdent);
        EXPECT_EQ(msgs.unica(), QStringLiteral("Código : 52\rNome : JOSE\rCidade : Fortaleza - CE\r\rCPF já cadastrado. "
                                               "Nova inclusão negada"));
        EXPECT_TRUE(focado(f.MEdCPF));
        // A CPF is compared with natural persons only.
        msgs.limpa();
        digita(f.MEdCPF, QStringLiteral("11144477735"));
        vaiPara(f.EdIdent);
        EXPECT_TRUE(msgs.vazio());
        EXPECT_TRUE(focado(f.EdIdent));
        f.BtnAbandonar->click();
    });
    ExecutaModal(pf);
}

TEST_F(ClienteInclusao, VendedorPeloCodigoOuPelaListaDeVendedores)
{
    funcionario(7, QStringLiteral("ANA VENDEDORA"), QStringLiteral("Vendedor(a)"));
    funcionario(8, QStringLiteral("BETO COSTURA"), QStringLiteral("Costureiro(a)"));
    funcionario(9, QStringLiteral("CARLA SAIU"), QStringLiteral("Vendedor(a)"), 3);
    FFuncLoc->SoVendedor = false;

    TFClPFInc form;
    DialogosTeste d;
    d.espera<TFClPFInc>([&](TFClPFInc &f) {
         EXPECT_TRUE(FFuncLoc->SoVendedor);  // set on show
         // An employee who is no salesperson: the list of salespeople, the choice fills.
         digita(f.EdCodVend, QStringLiteral("8"));
         vaiPara(f.EdCodTabela);
         EXPECT_EQ(f.EdCodVend->text(), QStringLiteral("7"));
         EXPECT_EQ(f.EdVend->text(), QStringLiteral("ANA VENDEDORA"));
         EXPECT_TRUE(focado(f.EdCodTabela));

         // A deleted salesperson: the list, abandoned: back on the code.
         f.EdCodVend->clear();
         digita(f.EdCodVend, QStringLiteral("9"));
         vaiPara(f.EdCodTabela);
         EXPECT_TRUE(focado(f.EdCodVend));
         EXPECT_EQ(f.EdCodVend->text(), QStringLiteral("9"));

         // Not a number.
         f.EdCodVend->clear();
         digita(f.EdCodVend, QStringLiteral("7a"));
         vaiPara(f.EdCodTabela);
         EXPECT_EQ(msgs.unica(), QStringLiteral("O número informado não é um inteiro válido."));
         EXPECT_TRUE(focado(f.EdCodVend));

         // A salesperson found directly; then emptied: the name goes too.
         f.EdCodVend->clear();
         digita(f.EdCodVend, QStringLiteral("7"));
         vaiPara(f.EdCodTabela);
         EXPECT_EQ(f.EdVend->text(), QStringLiteral("ANA VENDEDORA"));
         f.EdCodVend->clear();
         digita(f.EdCodVend, QString());
         vaiPara(f.EdCodTabela);
         EXPECT_TRUE(f.EdVend->text().isEmpty());
         f.BtnAbandonar->click();
     })
        .espera<TFFuncLoc>([](TFFuncLoc &l) {
            l.EdLoc->clear();
            l.BtnBusca->click();
            // Salespeople only, deleted ones left out.
            ASSERT_EQ(l.dataSet()->recordCount(), 1);
            EXPECT_EQ(l.dataSet()->campo(QStringLiteral("NOME")).asString(), QStringLiteral("ANA VENDEDORA"));
            EscolheLinha(l);
        })
        .espera<TFFuncLoc>(abandona<TFFuncLoc>());
    ExecutaModal(form);
}

TEST_F(ClienteInclusao, TabelaDePrecoPeloCodigoOuPelaLista)
{
    tabelaPreco(3, QStringLiteral("ATACADO"));
    tabelaPreco(4, QStringLiteral("VAREJO"), 3);
    // The price-table list comes with the price tables; here a list that hands back the
    // first table.
    int mostrada = 0;
    cliente::DefineListaTabelaPreco([&mostrada]() -> FormLoc * {
        ++mostrada;
        return nullptr;
    });
    TFCLPJInc form;
    DialogosTeste d;
    d.espera<TFCLPJInc>([&](TFCLPJInc &f) {
        digita(f.EdCodTabela, QStringLiteral("3"));
        vaiPara(f.EdCont1);
        EXPECT_EQ(f.EdTabela->text(), QStringLiteral("ATACADO"));
        EXPECT_EQ(mostrada, 0);
        // A deleted table: the list is asked for; without a choice the focus stays.
        f.EdCodTabela->clear();
        digita(f.EdCodTabela, QStringLiteral("4"));
        vaiPara(f.EdCont1);
        EXPECT_EQ(mostrada, 1);
        EXPECT_TRUE(focado(f.EdCodTabela));
        f.EdCodTabela->clear();
        vaiPara(f.EdCont1);
        EXPECT_TRUE(f.EdTabela->text().isEmpty());
        EXPECT_TRUE(focado(f.EdCont1));
        f.BtnAbandonar->click();
    });
    ExecutaModal(form);
    cliente::DefineListaTabelaPreco({});
}

TEST_F(ClienteInclusao, CidadeSoPelaListaOuPeloParDaTabelaDeMunicipios)
{
    TFClPFInc form;
    DialogosTeste d;
    d.espera<TFClPFInc>([&](TFClPFInc &f) {
         // A letter in an empty city opens the list; abandoned, the city stays empty.
         vaiPara(f.EdCidade);
         QTest::keyClick(f.EdCidade, Qt::Key_X);
         EXPECT_TRUE(f.EdCidade->text().isEmpty());
         EXPECT_TRUE(focado(f.EdCidade));
         // Chosen: city and state from the list.
         QTest::keyClick(f.EdCidade, Qt::Key_C);
         EXPECT_EQ(f.EdCidade->text(), QStringLiteral("CAUCAIA"));
         EXPECT_EQ(f.EdUF->text(), QStringLiteral("CE"));
         // A letter with a registered pair opens nothing and types nothing.
         QTest::keyClick(f.EdCidade, Qt::Key_B);
         EXPECT_EQ(f.EdCidade->text(), QStringLiteral("CAUCAIA"));
         // Backspace empties both and opens the list.
         QTest::keyClick(f.EdCidade, Qt::Key_Backspace);
         EXPECT_EQ(f.EdCidade->text(), QStringLiteral("FORTALEZA"));
         EXPECT_EQ(f.EdUF->text(), QStringLiteral("CE"));
         // Leaving with a registered pair: no list.
         vaiPara(f.MEdCEP);
         EXPECT_TRUE(focado(f.MEdCEP));
         // Leaving an emptied city empties the state.
         f.EdCidade->clear();
         vaiPara(f.EdCidade);
         vaiPara(f.MEdCEP);
         EXPECT_TRUE(f.EdUF->text().isEmpty());
         // The birthplace has the same rule with its own state.
         vaiPara(f.EdNCidade);
         QTest::keyClick(f.EdNCidade, Qt::Key_Space);
         EXPECT_EQ(f.EdNCidade->text(), QStringLiteral("RECIFE"));
         EXPECT_EQ(f.EdNUF->text(), QStringLiteral("PE"));
         EXPECT_TRUE(f.EdUF->text().isEmpty());
         EXPECT_TRUE(msgs.vazio());
         f.BtnAbandonar->click();
     })
        .espera<TFCidadeLoc>(abandona<TFCidadeLoc>())
        .espera<TFCidadeLoc>(escolheCidade(QStringLiteral("CAUCAIA"), QStringLiteral("CE")))
        .espera<TFCidadeLoc>(escolheCidade(QStringLiteral("FORTALEZA"), QStringLiteral("CE")))
        .espera<TFCidadeLoc>(escolheCidade(QStringLiteral("RECIFE"), QStringLiteral("PE")));
    ExecutaModal(form);
}

// A typist types ahead: the district, Tab, a city's name, Enter three times (to the list's
// search, to its "&Exportar", to take the city), Enter to leave the city, and the CEP.  The
// city field takes no typing: the name's first letter opens the city list and is the first
// letter of its search.  None of the keys struck while the program looked the city up,
// brought the list up and closed it is lost: the name is the list's search, whole; Enter
// takes the city whose name begins with it (CRATO of Ceará, not ARROIO DOS RATOS, the first
// city that holds "RATO"); the CEP follows.  Both while the keys wait for the program (all
// struck before it looked) and struck one every 30 ms.
TEST_F(ClienteInclusao, TeclasDigitadasAdianteChegamInteirasALista)
{
    for (const bool naFila : {true, false}) {
        SCOPED_TRACE(naFila ? "all queued before the lookup" : "a key every 30 ms");
        const QString teclas = QStringLiteral("CENTRO\tCRATO\r\r\r\r63100000");
        TFClPFInc form;
        std::unique_ptr<Datilografo> datilografo;
        QString buscaNaLista;
        DialogosTeste d;
        d.espera<TFClPFInc>([&](TFClPFInc &f) {
             vaiPara(f.EdBairro);
             {
                 // The lookups as slow as on a busy server: several keys are struck meanwhile.
                 BancoLento lento;
                 if (naFila)
                     TeclasNaFila(&f, teclas);
                 else
                     datilografo = std::make_unique<Datilografo>(&f, teclas);
                 if (datilografo)
                     datilografo->esperaTerminar();
                 for (int i = 0; i < 10; ++i)
                     QCoreApplication::processEvents();
             }
             EXPECT_EQ(f.EdBairro->text(), QStringLiteral("CENTRO"));
             EXPECT_EQ(f.EdCidade->text(), QStringLiteral("CRATO"));
             EXPECT_EQ(f.EdUF->text(), QStringLiteral("CE"));
             EXPECT_EQ(f.MEdCEP->text(), QStringLiteral("63.100-000"));
             EXPECT_TRUE(focado(f.MEdCEP));
             f.BtnAbandonar->click();
         })
            // The user's keys alone drive the list: it closes when Enter takes the city.
            .espera<TFCidadeLoc>([&](TFCidadeLoc &l) {
                EXPECT_TRUE(QTest::qWaitFor([&] { return !l.isVisible(); }, 5000));
                buscaNaLista = l.EdLoc->text();
            });
        ExecutaModal(form);
        EXPECT_EQ(buscaNaLista, QStringLiteral("CRATO"));
        EXPECT_TRUE(msgs.vazio());
    }
}

TEST_F(ClienteInclusao, LimiteDeCreditoComDuasCasasOuRecusado)
{
    struct Caso {
        const char *digitado;
        const char *resultado;
        const char *mensagem;
    } casos[] = {
        {"1500", "1500,00", nullptr},
        {"12.5", "12,50", nullptr},  // the full stop is typed as the decimal comma
        {"0,5", "0,50", nullptr},
        {"1234567,891", "1234567,89", nullptr},
        {"", "", "É preciso ser informado um real válido."},
        // What is no number is refused naming the field, never read as another number.
        {"12,5,0", "12,5,0", "Valor informado em \"Limite de Crédito\" não é um número válido."},
        {"abc", "abc", "Valor informado em \"Limite de Crédito\" não é um número válido."},
        {"1e15", "1e15", "Valor informado em \"Limite de Crédito\" não é um número válido."},
    };
    TFCLPJInc form;
    DialogosTeste d;
    d.espera<TFCLPJInc>([&](TFCLPJInc &f) {
        for (const Caso &c : casos) {
            SCOPED_TRACE(c.digitado);
            msgs.limpa();
            f.EdLimite->clear();
            digita(f.EdLimite, QString::fromLatin1(c.digitado));
            vaiPara(f.MmObs);
            EXPECT_EQ(f.EdLimite->text(), QString::fromLatin1(c.resultado));
            if (c.mensagem) {
                EXPECT_EQ(msgs.unica(), QString::fromUtf8(c.mensagem));
                EXPECT_TRUE(focado(f.EdLimite));
            } else {
                EXPECT_TRUE(msgs.vazio());
            }
        }
        f.EdLimite->setText(QStringLiteral("0,00"));
        f.BtnAbandonar->click();
    });
    ExecutaModal(form);
}

TEST_F(ClienteInclusao, PessoaFisicaComConjugeNaturalidadeENascimento)
{
    TFClPFInc form;
    DialogosTeste d;
    d.espera<TFClPFInc>([&](TFClPFInc &f) {
         EXPECT_EQ(f.windowTitle(), QStringLiteral("Cliente - Pessoa Física"));
         EXPECT_EQ(f.CBoxEstCivil->count(), 4);
         digita(f.MEdCPF, QStringLiteral("52998224725"));
         digita(f.EdIdent, QStringLiteral("2001-x"));
         digita(f.EdNome, QStringLiteral("josé d'ávila"));
         // The spouse only while married; another status empties it.
         f.CBoxEstCivil->setCurrentText(QStringLiteral("Casado(a)"));
         EXPECT_TRUE(f.PnlConj->isEnabled());
         digita(f.EdConjuge, QStringLiteral("ana"));
         f.CBoxEstCivil->setCurrentText(QStringLiteral("Viuvo(a)"));
         EXPECT_FALSE(f.PnlConj->isEnabled());
         EXPECT_TRUE(f.EdConjuge->text().isEmpty());
         f.CBoxEstCivil->setCurrentText(QStringLiteral("Casado(a)"));
         digita(f.EdConjuge, QStringLiteral("maria"));
         // Birth date: not valid, then after today (17/05/2024), then accepted.
         struct {
             const char *data;
             const char *mensagem;
         } datas[] = {{"310220", "Data inválida."},
                      {"180524", "Data não pode ser superior a data do sistema."},
                      {"150385", nullptr}};
         for (const auto &c : datas) {
             msgs.limpa();
             f.MEdDtNasc->clear();
             digita(f.MEdDtNasc, QString::fromLatin1(c.data));
             vaiPara(f.EdCodVend);
             if (c.mensagem) {
                 EXPECT_EQ(msgs.unica(), QString::fromUtf8(c.mensagem)) << c.data;
                 EXPECT_TRUE(focado(f.MEdDtNasc));
             } else {
                 EXPECT_TRUE(msgs.vazio());
             }
         }
         vaiPara(f.EdNCidade);
         QTest::keyClick(f.EdNCidade, Qt::Key_R);
         f.BtnGravar->click();
         const int codigo = inteiro(QStringLiteral("select max(CODIGO) from CLIENTE"));
         EXPECT_EQ(msgs.unica(),
                   QStringLiteral("Código : %1\rNome : JOSÉ D'ÁVILA\rCPF : 529.982.247-25\rCidade :  - ").arg(codigo));
         f.BtnAbandonar->click();
     })
        .espera<TFCidadeLoc>(escolheCidade(QStringLiteral("RECIFE"), QStringLiteral("PE")));
    ExecutaModal(form);

    const std::vector<QVariantList> r = outra().linhas(
        QStringLiteral("select NOME, CPF, IDENT, ESTCIVIL, CONJUGE, DTNASC, NCIDADE, NUF, PJ, CNPJ, SIMPLES, FANT, TIPO "
                       "from CLIENTE where NOME = ?"),
        {QStringLiteral("JOSÉ D'ÁVILA")});
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0][1].toString(), CPF_A);
    EXPECT_EQ(r[0][2].toString(), QStringLiteral("2001-X"));
    EXPECT_EQ(r[0][3].toString(), QStringLiteral("Casado(a)"));
    EXPECT_EQ(r[0][4].toString(), QStringLiteral("MARIA"));
    EXPECT_EQ(r[0][5].toDate(), QDate(1985, 3, 15));
    EXPECT_EQ(r[0][6].toString(), QStringLiteral("RECIFE"));
    EXPECT_EQ(r[0][7].toString(), QStringLiteral("PE"));
    EXPECT_EQ(r[0][8].toString(), QStringLiteral("Não"));
    // The legal person's columns stay empty for a natural person.
    EXPECT_TRUE(r[0][9].isNull());
    EXPECT_TRUE(r[0][10].isNull());
    EXPECT_TRUE(r[0][11].isNull());
    EXPECT_EQ(r[0][12].toString(), QStringLiteral("PADRÃO"));
}

TEST_F(ClienteInclusao, OQueHabilitaGravar)
{
    executa(QStringLiteral("insert into CLTIPO (CODIGO, TIPO, FLAG) values (2, 'VAREJO', 1)"));
    TFCLPJInc pj;
    DialogosTeste d;
    d.espera<TFCLPJInc>([&](TFCLPJInc &f) {
        // E-mail, site, observation and "Simples Nacional" alone do not.
        digita(f.EdEmail, QStringLiteral("a@b.com"));
        digita(f.EdHP, QStringLiteral("www.b.com"));
        f.MmObs->setPlainText(QStringLiteral("obs"));
        f.ChBoxSimples->setChecked(true);
        EXPECT_FALSE(f.BtnGravar->isEnabled());
        // A click in the type list does.
        const QRect r = f.LBoxTipo->visualItemRect(f.LBoxTipo->item(1));
        QTest::mouseClick(f.LBoxTipo->viewport(), Qt::LeftButton, {}, r.center());
        EXPECT_TRUE(f.BtnGravar->isEnabled());
        EXPECT_EQ(f.tipoSelecionado(), QStringLiteral("VAREJO"));
        f.BtnAbandonar->click();
    });
    ExecutaModal(pj);

    TFClPFInc pf;
    DialogosTeste d2;
    d2.espera<TFClPFInc>([&](TFClPFInc &f) {
        f.CBoxEstCivil->setCurrentIndex(2);
        EXPECT_TRUE(f.BtnGravar->isEnabled());
        f.BtnAbandonar->click();
    });
    ExecutaModal(pf);
}

TEST_F(ClienteInclusao, ClientesDeMesmoNomeMostramCadaUmOSeuCodigo)
{
    TFCLPJInc form;
    DialogosTeste d;
    d.espera<TFCLPJInc>([&](TFCLPJInc &f) {
        QList<int> codigos;
        for (int i = 0; i < 2; ++i) {
            msgs.limpa();
            digita(f.EdNome, QStringLiteral("ZETA"));
            f.BtnGravar->click();
            codigos << inteiro(QStringLiteral("select max(CODIGO) from CLIENTE where NOME = 'ZETA'"));
            EXPECT_TRUE(msgs.unica().startsWith(QStringLiteral("Código : %1\r").arg(codigos.last())));
        }
        EXPECT_GT(codigos[1], codigos[0]);
        f.BtnAbandonar->click();
    });
    ExecutaModal(form);
    EXPECT_EQ(inteiro(QStringLiteral("select count(*) from CLIENTE where NOME = 'ZETA' and PJ = 'Sim' and FLAG = 1")), 2);
}

// A client without a name (nothing typed, or blanks) is not saved: "Gravar", pressed by a
// click, says which field is missing and puts the focus there; the form keeps what was typed.
TEST_F(ClienteInclusao, SemNomeNaoGravaENomeiaOCampo)
{
    struct Caso {
        bool pj;
        const char *documento, *nome, *rotulo;
    };
    const Caso casos[] = {{false, "52998224725", "", "Nome"},
                          {false, "52998224725", "   ", "Nome"},
                          {true, "11222333000181", "", "Razão Social"}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.rotulo) + " \"" + c.nome + "\"");
        const int antes = contaClientes();
        msgs.limpa();
        auto passo = [&](ClienteForm &f) {
            digita(f.campoDocumento(), QString::fromLatin1(c.documento));
            if (*c.nome)
                digita(f.EdNome, QString::fromLatin1(c.nome));
            digita(f.EdEnder, QStringLiteral("rua a, 10"));
            ASSERT_TRUE(f.BtnGravar->isEnabled());
            QTest::mouseClick(f.BtnGravar, Qt::LeftButton);
            EXPECT_EQ(msgs.unica(), QStringLiteral("Tem que ser informado \"%1\" do cliente.").arg(QString::fromUtf8(c.rotulo)));
            EXPECT_TRUE(focado(f.EdNome));
            EXPECT_EQ(f.EdEnder->text(), QStringLiteral("RUA A, 10"));
            f.BtnAbandonar->click();
        };
        DialogosTeste d;
        if (c.pj) {
            TFCLPJInc form;
            d.espera<TFCLPJInc>([&](TFCLPJInc &f) { passo(f); });
            ExecutaModal(form);
        } else {
            TFClPFInc form;
            d.espera<TFClPFInc>([&](TFClPFInc &f) { passo(f); });
            ExecutaModal(form);
        }
        EXPECT_EQ(contaClientes(), antes);
    }
}

} // namespace
