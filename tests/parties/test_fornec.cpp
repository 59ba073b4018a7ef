// Suppliers: insertion of legal and natural persons with the tax-number rules and the
// duplicate check, alteration and deletion, the city rule and the supplier lookup list.

#include "core/usecundaria_dados.h"
#include "test_cliente_apoio.h"
#include "test_fornecfunc_apoio.h"

#include "core/usecundaria.h"
#include "parties/fornecalt.h"
#include "parties/fornecfunc_campos.h"
#include "parties/fornecinc.h"
#include "support/escolha_lista.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTableView>

using namespace vx;
using vx::teste::DialogosTeste;

namespace {

using vx::teste::CNPJ_A;
using vx::teste::CNPJ_B;
using vx::teste::CPF_A;
using vx::teste::CPF_B;

// The tests share one pattern: seed rows with fornecedor(), queue the dialog steps in a
// DialogosTeste, then call ExecutaModal, which runs the form while the steps act on it. Steps
// chained with espera answer nested dialogs in the order these open, so the chain must match the
// order of the actions in the first step. Database rows are checked after the form has closed.
class Fornec : public vx::teste::FornecFuncBanco {
protected:
    // A supplier written by another station.
    void fornecedor(int codigo, const QString &nome, bool pj, const QString &cnpj, const QString &cpf, int flag = 1,
                    const QString &fant = QString())
    {
        // Rows of both kinds get IDENT, CEL, CGF and SUFRAMA, although a form handles only those
        // of its own kind. The alteration tests rely on this to show that the other kind's columns
        // keep their values. FLAG 1 is an active supplier and 3 a deleted one.
        executa(QStringLiteral("insert into FORNEC (CODIGO, NOME, FANT, PJ, CNPJ, CPF, FLAG, CIDADE, UF, IDENT, CEL, "
                               "CGF, SUFRAMA, PARTNER) values (?, ?, ?, ?, ?, ?, ?, 'Fortaleza', 'CE', 'ID-1', "
                               "'85 9999', 'CGF-1', 'SUF-1', 'Não')"),
                {codigo, nome, fant, pj ? QStringLiteral("Sim") : QStringLiteral("Não"), cnpj, cpf, flag});
    }

    // The city list's step: searches the city and hands back the row of that state.
    static auto escolheCidade(const QString &cidade, const QString &uf)
    {
        // Captured by value because the step runs later, inside ExecutaModal, when the strings
        // passed in are already gone.
        return [cidade, uf](TFCidadeLoc &l) {
            l.EdLoc->setText(cidade);
            l.BtnBusca->click();
            // The search goes by name alone, so the row is also positioned by state before it is
            // exported; BtnExportar hands back the current row.
            EXPECT_TRUE(l.dataSet()->locate(QStringLiteral("UF"), {uf}));
            l.BtnExportar->click();
        };
    }

    // Stands for the code of the row just inserted, which holds only while new codes are higher
    // than those already seeded.
    int maiorCodigo() { return inteiro(QStringLiteral("select max(CODIGO) from FORNEC")); }
};


TEST_F(Fornec, InclusaoPessoaJuridicaGravaOsCamposELeOCodigoDoBanco)
{
    // Code 40 gives the insertion a number to exceed, and the different CNPJ keeps the duplicate
    // check from refusing the new supplier.
    fornecedor(40, QStringLiteral("OUTRO"), true, CNPJ_B, QString());
    TFFornecInc form;
    DialogosTeste d;
    d.espera<TFFornecInc>([&](TFFornecInc &f) {
         EXPECT_EQ(f.windowTitle(), QStringLiteral("Fornecedor - Pessoa Jurídica"));
         EXPECT_TRUE(f.MEdCNPJ->hasFocus());
         EXPECT_FALSE(f.BtnGravar->isEnabled());
         digita(f.MEdCNPJ, QStringLiteral("11222333000181"));
         // Moving to the next field is what triggers the check of the number. BtnGravar was off
         // until now and goes on once the CNPJ is accepted.
         vaiPara(f.EdCGF);
         EXPECT_TRUE(msgs.vazio());
         EXPECT_TRUE(f.BtnGravar->isEnabled());
         digita(f.EdCGF, QStringLiteral("06.123.456-7"));
         digita(f.EdNome, QStringLiteral("d'ávila calçados ltda"));
         digita(f.EdFant, QStringLiteral("d'ávila"));
         digita(f.EdEnder, QStringLiteral("rua a, 10"));
         digita(f.EdBairro, QStringLiteral("centro"));
         // The city: a letter opens the list, the choice fills city and state.
         f.EdCidade->setFocus(Qt::TabFocusReason);
         // The key press opens the city list as a nested modal dialog, answered by the second step
         // of the chain, so keyClick returns only after the list has closed. The letter itself
         // does not stay in the field: the text is the chosen city.
         QTest::keyClick(f.EdCidade, Qt::Key_F);
         EXPECT_EQ(f.EdCidade->text(), QStringLiteral("FORTALEZA"));
         EXPECT_EQ(f.EdUF->text(), QStringLiteral("CE"));
         // The nested list took the active window. A widget has keyboard focus only in the active
         // window, so the form is activated again before more typing and focus checks.
         ASSERT_TRUE(vx::teste::AtivaJanela(&f));
         digita(f.MEdCEP, QStringLiteral("60000000"));
         f.CkBoxParceiro->setChecked(true);
         // The e-mail follows its own rule, applied on leaving the field: lower case and no
         // accents, so "Calçados" becomes "calcados". The name and address are stored in upper
         // case with their accents kept.
         digita(f.EdEmail, QStringLiteral("Vendas@Calçados.com"));
         vaiPara(f.EdHP);
         EXPECT_EQ(f.EdEmail->text(), QStringLiteral("vendas@calcados.com"));
         digita(f.EdSUFRAMA, QStringLiteral("123"));
         f.BtnGravar->click();

         // The form afresh for the next supplier.
         EXPECT_TRUE(f.EdNome->text().isEmpty());
         EXPECT_TRUE(fornecfunc::TextoMascara(f.MEdCNPJ).isEmpty());
         EXPECT_TRUE(f.EdCidade->text().isEmpty());
         EXPECT_FALSE(f.CkBoxParceiro->isChecked());
         EXPECT_FALSE(f.BtnGravar->isEnabled());
         EXPECT_TRUE(f.MEdCNPJ->hasFocus());
         f.BtnAbandonar->click();
     })
        .espera<TFCidadeLoc>(escolheCidade(QStringLiteral("FORTALEZA"), QStringLiteral("CE")));
    ExecutaModal(form);
    EXPECT_TRUE(msgs.vazio()) << msgs.textos().join(QLatin1Char('|')).toStdString();

    const int codigo = maiorCodigo();
    EXPECT_GT(codigo, 40);
    // The database's code came back to the dataset.
    EXPECT_EQ(FModulePA->IBDSFornec->campo(QStringLiteral("CODIGO")).asInteger(), codigo);
    const QVariantList cod{codigo};
    // A column name cannot be a bound parameter, so it is placed in the SQL text, while the code
    // is bound as usual.
    auto col = [&](const char *c) {
        return texto(QStringLiteral("select %1 from FORNEC where CODIGO = ?").arg(QLatin1String(c)), cod);
    };
    EXPECT_EQ(col("NOME"), QStringLiteral("D'ÁVILA CALÇADOS LTDA"));
    EXPECT_EQ(col("FANT"), QStringLiteral("D'ÁVILA"));
    EXPECT_EQ(col("CNPJ"), CNPJ_A);
    EXPECT_EQ(col("CGF"), QStringLiteral("06.123.456-7"));
    EXPECT_EQ(col("ENDER"), QStringLiteral("RUA A, 10"));
    EXPECT_EQ(col("CIDADE"), QStringLiteral("FORTALEZA"));
    EXPECT_EQ(col("UF"), QStringLiteral("CE"));
    // Typed as 60000000 and stored with its separators, so comparisons against this column need
    // the masked form.
    EXPECT_EQ(col("CEP"), QStringLiteral("60.000-000"));
    EXPECT_EQ(col("PARTNER"), QStringLiteral("Sim"));
    EXPECT_EQ(col("EMAIL"), QStringLiteral("vendas@calcados.com"));
    EXPECT_EQ(col("SUFRAMA"), QStringLiteral("123"));
    EXPECT_EQ(col("PJ"), QStringLiteral("Sim"));
    EXPECT_EQ(col("FLAG"), QStringLiteral("1"));
    EXPECT_FALSE(col("UDHUM").isEmpty());
    // Only the legal person's columns were written.
    EXPECT_TRUE(valor(QStringLiteral("select CPF from FORNEC where CODIGO = ?"), cod).isNull());

    // Found by the lookup list by part of the name, apostrophe included.
    DialogosTeste l;
    l.espera<TFFornecLoc>([&](TFFornecLoc &loc) {
        loc.EdLoc->setText(QStringLiteral("D'ÁV"));
        loc.BtnBusca->click();
        EXPECT_EQ(loc.dataSet()->recordCount(), 1);
        loc.BtnExportar->click();
    });
    // FFornecLoc is a shared list object that keeps its kind between runs, so PessoaJuridica is
    // set before it is shown. Without that, the result would depend on whoever used it last.
    FFornecLoc->PessoaJuridica = true;
    EXPECT_EQ(ExecutaModal(*FFornecLoc), FormLoc::Escolhido);
    EXPECT_EQ(FModulePA->IBDSFornec->campo(QStringLiteral("CODIGO")).asInteger(), codigo);
}

// Two suppliers are saved in a row without a CPF. The second must be accepted although the first
// already holds the same empty value: an empty number is not a duplicate.
TEST_F(Fornec, InclusaoPessoaFisicaSemCPFGravaVazioESemDuplicidade)
{
    TFFornecFInc form;
    DialogosTeste d;
    d.espera<TFFornecFInc>([&](TFFornecFInc &f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Fornecedor - Pessoa Física"));
        EXPECT_TRUE(f.MEdCPF->hasFocus());
        // Saving resets the form and puts the focus back on the CPF, so the second name goes
        // through the same open form. The literals are UTF-8, hence fromUtf8 for the "ã".
        for (const char *nome : {"joão", "maria"}) {
            vaiPara(f.EdIdent);  // leaving an empty CPF: nothing checked
            digita(f.EdIdent, QStringLiteral("2002"));
            digita(f.EdNome, QString::fromUtf8(nome));
            digita(f.EdCel, QStringLiteral("85 98888"));
            f.BtnGravar->click();
            EXPECT_TRUE(f.MEdCPF->hasFocus());
        }
        f.BtnAbandonar->click();
    });
    ExecutaModal(form);
    EXPECT_TRUE(msgs.vazio()) << msgs.textos().join(QLatin1Char('|')).toStdString();
    // The natural person's form stores an empty CPF as an empty string. In SQL a null would not
    // match CPF = '', so this count also tells the two apart.
    EXPECT_EQ(inteiro(QStringLiteral("select count(*) from FORNEC where PJ = 'Não' and CPF = '' and IDENT = '2002' "
                                     "and CEL = '85 98888' and FLAG = 1")),
              2);
    // The inner query sorts by code so that the names are joined in the order they were saved.
    EXPECT_EQ(texto(QStringLiteral("select list(NOME, ',') from (select NOME from FORNEC order by CODIGO)")),
              QStringLiteral("JOÃO,MARIA"));
    // The natural person's form writes none of the legal person's columns.
    EXPECT_EQ(inteiro(QStringLiteral("select count(*) from FORNEC where FANT is null and CNPJ is null and CGF is null "
                                     "and SUFRAMA is null")),
              2);
}

// Each kind is tried with a wrong last digit and with too few digits, which give different
// messages. For 112223330001 the weighted sum 102 leaves 3 when divided by 11, giving 8; the next
// sum, 120, leaves 10, giving 1. The good ending is 81, so 82 is refused. For 529982247 the sums
// 295 and 347 leave 9 and 6, giving 25, so 26 is refused.
TEST_F(Fornec, NumeroComDigitosErradosEhRecusadoAoSairDoCampo)
{
    struct Caso {
        bool pj;
        const char *digitado;
        const char *mensagem;
    } casos[] = {
        {true, "11222333000182", "CNPJ inválido."},
        {true, "1122233300", "CNPJ incompleto. Digite novamente."},
        {false, "52998224726", "CPF inválido."},
        {false, "5299822", "CPF incompleto. Digite novamente."},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.digitado);
        msgs.limpa();
        // The kind decides the class at run time, so the form is held through the common base. The
        // step then takes a plain QDialog and reaches the fields through this pointer.
        std::unique_ptr<FormFornec> form;
        if (c.pj)
            form = std::make_unique<TFFornecInc>();
        else
            form = std::make_unique<TFFornecFInc>();
        QLineEdit *campo = nullptr;
        DialogosTeste d;
        d.espera([&](QDialog &) {
            FormFornec &f = *form;
            campo = c.pj ? f.MEdCNPJ : f.MEdCPF;
            digita(campo, QString::fromLatin1(c.digitado));
            vaiPara(c.pj ? f.EdCGF : f.EdIdent);
            EXPECT_EQ(msgs.unica(), QString::fromUtf8(c.mensagem));
            EXPECT_EQ(msgs.mensagens().value(0).tipo, TipoMsg::Erro);
            // The refused move puts the focus back on the number, so the user cannot get past it
            // to the next field.
            EXPECT_TRUE(campo->hasFocus());
            // "Gravar" does not save it either.
            f.BtnGravar->click();
            // The messages are not cleared in between: the first came from leaving the field, the
            // second from BtnGravar. The count staying at 2 below is what shows that BtnAbandonar
            // adds none.
            EXPECT_EQ(msgs.mensagens().size(), 2);
            // Towards "&Abandonar" nothing is checked.
            f.BtnAbandonar->setFocus(Qt::TabFocusReason);
            EXPECT_EQ(msgs.mensagens().size(), 2);
            f.BtnAbandonar->click();
        });
        ExecutaModal(*form);
        EXPECT_EQ(inteiro(QStringLiteral("select count(*) from FORNEC")), 0);
    }
}

TEST_F(Fornec, DuplicidadeContaSoFornecedoresAtivosDoMesmoTipo)
{
    // Suppliers 10 and 12 are active and must block their numbers; 11 and 13 have FLAG 3, so their
    // numbers are free again. Row 14 is a natural person with a CNPJ filled in, a number held by a
    // row of the other kind.
    fornecedor(10, QStringLiteral("ALFA LTDA"), true, CNPJ_A, QString(), 1, QStringLiteral("ALFA"));
    fornecedor(11, QStringLiteral("BETA LTDA"), true, CNPJ_B, QString(), 3);  // deleted
    fornecedor(12, QStringLiteral("JOSE"), false, QString(), CPF_A);
    fornecedor(13, QStringLiteral("GAMA"), false, QString(), CPF_B, 3);       // deleted
    fornecedor(14, QStringLiteral("CNPJ NUMA PESSOA FISICA"), false, QStringLiteral("11.444.777/0001-61"), QString());
    struct Caso {
        bool pj;
        QString numero;
        QString aviso;  // empty: accepted
    } casos[] = {
        {true, CNPJ_A,
         QStringLiteral("Código : 10\rRazão Social : ALFA LTDA\rNome Fantasia : ALFA\rCidade : Fortaleza - CE\r\r"
                        "CNPJ já cadastrado. Nova inclusão negada")},
        {true, CNPJ_B, QString()},
        {false, CPF_A,
         QStringLiteral("Código : 12\rNome : JOSE\rCidade : Fortaleza - CE\r\rCPF já cadastrado. Nova inclusão negada")},
        {false, CPF_B, QString()},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.numero.toStdString());
        msgs.limpa();
        std::unique_ptr<FormFornec> form;
        if (c.pj)
            form = std::make_unique<TFFornecInc>();
        else
            form = std::make_unique<TFFornecFInc>();
        DialogosTeste d;
        d.espera([&](QDialog &) {
            FormFornec &f = *form;
            QLineEdit *campo = c.pj ? f.MEdCNPJ : f.MEdCPF;
            QLineEdit *seguinte = c.pj ? f.EdCGF : f.EdIdent;
            // Typed after the name: a refusal empties everything typed so far.
            digita(f.EdNome, QStringLiteral("NOVO ") + c.numero);
            // The constants carry their separators, so these are removed and only the digits are
            // typed.
            digita(campo, RemoveMascara(c.numero));
            vaiPara(seguinte);
            // An empty aviso means the number is free: no message, and the supplier is saved.
            // Otherwise the warning shows the existing supplier, and the form is emptied with
            // BtnGravar off and the focus back on the number.
            if (c.aviso.isEmpty()) {
                EXPECT_TRUE(msgs.vazio());
                f.BtnGravar->click();
            } else {
                EXPECT_EQ(msgs.unica(), c.aviso);
                EXPECT_EQ(msgs.mensagens().value(0).tipo, TipoMsg::Cuidado);
                EXPECT_TRUE(f.EdNome->text().isEmpty());
                EXPECT_TRUE(fornecfunc::TextoMascara(campo).isEmpty());
                EXPECT_FALSE(f.BtnGravar->isEnabled());
                EXPECT_TRUE(campo->hasFocus());
            }
            f.BtnAbandonar->click();
        });
        ExecutaModal(*form);
        // The name contains the number of the case, so the count finds only the row this case may
        // have added and leaves out the seeded ones.
        EXPECT_EQ(inteiro(QStringLiteral("select count(*) from FORNEC where NOME = ?"), {QStringLiteral("NOVO ") + c.numero}),
                  c.aviso.isEmpty() ? 1 : 0);
    }
}

// The check on leaving the field covers only that moment. With several stations on one database
// the number can be taken before the save, so BtnGravar has to look again, and a duplicate found
// then empties the form just as it does on leaving the field.
TEST_F(Fornec, DuplicidadeConferidaDeNovoAoGravar)
{
    TFFornecInc form;
    DialogosTeste d;
    d.espera<TFFornecInc>([&](TFFornecInc &f) {
        digita(f.MEdCNPJ, QStringLiteral("11222333000181"));
        vaiPara(f.EdCGF);
        digita(f.EdNome, QStringLiteral("SEGUNDO"));
        EXPECT_TRUE(msgs.vazio());
        // Meanwhile another station registers the same CNPJ.
        fornecedor(20, QStringLiteral("PRIMEIRO"), true, CNPJ_A, QString(), 1, QStringLiteral("P"));
        f.BtnGravar->click();
        // Only the ending is compared, because the message begins with the data of the supplier
        // already registered.
        EXPECT_TRUE(msgs.unica().endsWith(QStringLiteral("CNPJ já cadastrado. Nova inclusão negada")));
        EXPECT_TRUE(f.EdNome->text().isEmpty());
        f.BtnAbandonar->click();
    });
    ExecutaModal(form);
    // The one row is the other station's PRIMEIRO; SEGUNDO was not written.
    EXPECT_EQ(inteiro(QStringLiteral("select count(*) from FORNEC")), 1);
}

// Four city lists are queued, in this order: abandoned on the first S, SOBRAL chosen on the
// second, abandoned after Backspace, abandoned on leaving an unregistered city. Adding or removing
// an action that opens the list shifts the answers of all later ones.
TEST_F(Fornec, RegraDaCidade)
{
    TFFornecFInc form;
    DialogosTeste d;
    d.espera<TFFornecFInc>([&](TFFornecFInc &f) {
         QLineEdit *cid = f.EdCidade;
         // A letter on an empty city opens the list; abandoned: nothing typed, focus kept.
         cid->setFocus(Qt::TabFocusReason);
         QTest::keyClick(cid, Qt::Key_S);
         EXPECT_TRUE(cid->text().isEmpty());
         EXPECT_TRUE(f.EdUF->text().isEmpty());
         ASSERT_TRUE(vx::teste::AtivaJanela(&f));
         EXPECT_TRUE(cid->hasFocus());
         // Chosen in the list.
         QTest::keyClick(cid, Qt::Key_S);
         EXPECT_EQ(cid->text(), QStringLiteral("SOBRAL"));
         EXPECT_EQ(f.EdUF->text(), QStringLiteral("CE"));
         // A letter on a registered pair changes nothing and opens nothing.
         QTest::keyClick(cid, Qt::Key_X);
         // No list is queued for this key. One opening here would use up the answer meant for
         // Backspace.
         EXPECT_EQ(cid->text(), QStringLiteral("SOBRAL"));
         // Backspace empties city and state, then the list (abandoned).
         QTest::keyClick(cid, Qt::Key_Backspace);
         EXPECT_TRUE(cid->text().isEmpty());
         EXPECT_TRUE(f.EdUF->text().isEmpty());
         // Leaving an empty city empties the state.
         ASSERT_TRUE(vx::teste::AtivaJanela(&f));
         // A state without a city, set directly so that no key rule runs, to show that leaving the
         // field clears it.
         f.EdUF->setText(QStringLiteral("XX"));
         vaiPara(f.MEdCEP);
         EXPECT_TRUE(f.EdUF->text().isEmpty());
         // A city that is not a registered pair (changed with Delete) brings the list back on
         // leaving; abandoned, the focus stays.
         cid->setFocus(Qt::TabFocusReason);
         // setText sends no key press, so the rule for letters does not open the list here; the
         // pair is checked only on leaving the field.
         cid->setText(QStringLiteral("Sobra"));
         f.EdUF->setText(QStringLiteral("CE"));
         vaiPara(f.MEdCEP);
         // focusWidget gives the form's own focus child even while its window is not active. After
         // a nested list has closed, hasFocus could be false for that reason alone.
         EXPECT_EQ(f.focusWidget(), cid);
         f.BtnAbandonar->click();
     })
        .espera<TFCidadeLoc>([](TFCidadeLoc &l) { l.BtnAbandonar->click(); })
        .espera<TFCidadeLoc>(escolheCidade(QStringLiteral("SOBRAL"), QStringLiteral("CE")))
        .espera<TFCidadeLoc>([](TFCidadeLoc &l) { l.BtnAbandonar->click(); })
        .espera<TFCidadeLoc>([](TFCidadeLoc &l) { l.BtnAbandonar->click(); });
    ExecutaModal(form);
    EXPECT_TRUE(msgs.vazio());
}

TEST_F(Fornec, AlteracaoCarregaPeloCodigoGravaSoColunasDoTipo)
{
    fornecedor(30, QStringLiteral("ALFA LTDA"), true, CNPJ_A, QString(), 1, QStringLiteral("ALFA"));
    // A CPF on a legal person's row is a marker: the form for legal persons does not write that
    // column, so 999 must still be there after the save.
    executa(QStringLiteral("update FORNEC set CPF = '999', CEP = '60.111-222', PARTNER = 'Sim' where CODIGO = 30"));
    TFFornecAlt form;
    DialogosTeste d;
    d.espera<TFFornecAlt>([&](TFFornecAlt &f) {
        EXPECT_TRUE(f.EdCodigo->hasFocus());
        EXPECT_FALSE(f.BtnGravar->isEnabled());
        EXPECT_FALSE(f.BtnExcluir->isEnabled());
        digita(f.EdCodigo, QStringLiteral("30"));
        // Leaving the code field loads the supplier, and only then are BtnGravar and BtnExcluir
        // enabled.
        vaiPara(f.MEdCNPJ);
        EXPECT_EQ(f.EdNome->text(), QStringLiteral("ALFA LTDA"));
        EXPECT_EQ(f.MEdCNPJ->text(), CNPJ_A);
        EXPECT_EQ(f.MEdCEP->text(), QStringLiteral("60.111-222"));
        EXPECT_EQ(f.EdSUFRAMA->text(), QStringLiteral("SUF-1"));
        EXPECT_TRUE(f.CkBoxParceiro->isChecked());
        EXPECT_TRUE(f.BtnGravar->isEnabled());
        EXPECT_TRUE(f.BtnExcluir->isEnabled());
        // The loaded name is selected so that typing replaces it instead of adding to it.
        f.EdNome->selectAll();
        digita(f.EdNome, QStringLiteral("alfa s/a"));
        f.CkBoxParceiro->setChecked(false);
        f.MEdCEP->clear();
        f.BtnGravar->click();
        EXPECT_TRUE(f.EdCodigo->text().isEmpty());
        EXPECT_TRUE(f.EdNome->text().isEmpty());
        EXPECT_TRUE(f.EdCodigo->hasFocus());
        EXPECT_FALSE(f.BtnExcluir->isEnabled());
        f.BtnAbandonar->click();
    });
    ExecutaModal(form);
    EXPECT_TRUE(msgs.vazio()) << msgs.textos().join(QLatin1Char('|')).toStdString();
    // Joining with a null gives null in SQL, so this comparison also shows that the cleared CEP
    // was stored as an empty string. FLAG goes from 1 to 2 on alteration, while CPF, IDENT and CEL
    // keep their seeded values.
    EXPECT_EQ(texto(QStringLiteral("select NOME || '|' || PARTNER || '|' || CEP || '|' || FLAG || '|' || PJ || '|' || CPF "
                                   "|| '|' || IDENT || '|' || CEL from FORNEC where CODIGO = 30")),
              QStringLiteral("ALFA S/A|Não||2|Sim|999|ID-1|85 9999"));
}

TEST_F(Fornec, AlteracaoPessoaFisicaNaoTocaColunasDaJuridica)
{
    fornecedor(31, QStringLiteral("JOSE"), false, QString(), CPF_A);
    TFFornecFAlt form;
    DialogosTeste d;
    d.espera<TFFornecFAlt>([&](TFFornecFAlt &f) {
        digita(f.EdCodigo, QStringLiteral("31"));
        vaiPara(f.MEdCPF);
        EXPECT_EQ(f.MEdCPF->text(), CPF_A);
        EXPECT_EQ(f.EdIdent->text(), QStringLiteral("ID-1"));
        f.EdCel->setText(QStringLiteral("85 1234"));
        f.BtnGravar->click();
        f.BtnAbandonar->click();
    });
    ExecutaModal(form);
    // CGF and SUFRAMA still hold the seeded values: the natural person's form wrote CEL and left
    // the legal person's columns alone.
    EXPECT_EQ(texto(QStringLiteral("select CEL || '|' || CGF || '|' || SUFRAMA || '|' || PJ from FORNEC where CODIGO = 31")),
              QStringLiteral("85 1234|CGF-1|SUF-1|Não"));
}

// Alteration is stricter than insertion here: moving to BtnAbandonar still checks the number,
// whereas the insertion forms let that move pass. Esc is the way out with a wrong number in the
// field.
TEST_F(Fornec, AlteracaoConfereDigitosMesmoAoIrParaAbandonar)
{
    fornecedor(40, QStringLiteral("ALFA LTDA"), true, CNPJ_A, QString());
    fornecedor(41, QStringLiteral("JOSE"), false, QString(), CPF_A);
    struct Caso {
        bool pj;
        const char *codigo;
        const char *errado;
        const char *mensagem;
        const char *outroValido;   // another supplier's number: accepted when altering
    } casos[] = {
        {true, "40", "11222333000182", "CNPJ inválido.", "11444777000161"},
        {true, "40", "1122233300", "CNPJ incompleto. Digite novamente.", "11444777000161"},
        {false, "41", "52998224726", "CPF inválido.", "11144477735"},
        {false, "41", "5299822", "CPF incompleto. Digite novamente.", "11144477735"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.errado);
        msgs.limpa();
        std::unique_ptr<FormFornec> form;
        if (c.pj)
            form = std::make_unique<TFFornecAlt>();
        else
            form = std::make_unique<TFFornecFAlt>();
        DialogosTeste d;
        d.espera([&](QDialog &) {
            FormFornec &f = *form;
            QLineEdit *campo = c.pj ? f.MEdCNPJ : f.MEdCPF;
            digita(f.EdCodigo, QString::fromLatin1(c.codigo));
            vaiPara(campo);
            // Without a loaded supplier the checks below would mean nothing, so the step stops
            // here if the code did not load.
            ASSERT_FALSE(f.EdNome->text().isEmpty());
            campo->clear();
            digita(campo, QString::fromLatin1(c.errado));
            // On the way to "&Abandonar" the check digits are checked all the same.
            vaiPara(f.BtnAbandonar);
            EXPECT_EQ(msgs.unica(), QString::fromUtf8(c.mensagem));
            EXPECT_EQ(msgs.mensagens().value(0).tipo, TipoMsg::Erro);
            EXPECT_TRUE(campo->hasFocus());
            // A good number goes to "&Abandonar" without a word.
            msgs.limpa();
            campo->clear();
            digita(campo, QString::fromLatin1(c.outroValido));
            vaiPara(f.BtnAbandonar);
            EXPECT_TRUE(msgs.vazio()) << msgs.textos().join(QLatin1Char('|')).toStdString();
            EXPECT_TRUE(f.BtnAbandonar->hasFocus());
            // Esc leaves whatever the field holds.
            campo->clear();
            digita(campo, QString::fromLatin1(c.errado));
            QTest::keyClick(campo, Qt::Key_Escape);
            EXPECT_TRUE(msgs.vazio()) << msgs.textos().join(QLatin1Char('|')).toStdString();
        });
        // Esc closes the form itself, so no step clicks BtnAbandonar, and the result is Rejected.
        EXPECT_EQ(ExecutaModal(*form), QDialog::Rejected);
    }
    // Nothing was saved.
    EXPECT_EQ(texto(QStringLiteral("select CNPJ from FORNEC where CODIGO = 40")), CNPJ_A);
    EXPECT_EQ(texto(QStringLiteral("select CPF from FORNEC where CODIGO = 41")), CPF_A);
}

// Three ways a code can fail to load directly: it belongs to the other kind, it is not an integer,
// or it is empty. The first and the last open the supplier list, so two lists are queued; the
// second gives only a message.
TEST_F(Fornec, CodigoDeOutroTipoOuInvalidoNaoCarrega)
{
    fornecedor(32, QStringLiteral("JOSE"), false, QString(), CPF_A);
    fornecedor(33, QStringLiteral("ALFA LTDA"), true, CNPJ_A, QString());
    TFFornecAlt form;
    DialogosTeste d;
    d.espera<TFFornecAlt>([&](TFFornecAlt &f) {
         // A natural person's code in the legal persons' form: the list, of legal persons.
         digita(f.EdCodigo, QStringLiteral("32"));
         vaiPara(f.MEdCNPJ);
         EXPECT_TRUE(f.EdNome->text().isEmpty());
         // The first list was abandoned, so nothing is loaded and the focus returns to the code
         // for another try.
         EXPECT_EQ(f.focusWidget(), f.EdCodigo);
         // Not an integer.
         ASSERT_TRUE(vx::teste::AtivaJanela(&f));
         digita(f.EdCodigo, QStringLiteral("3x"));
         vaiPara(f.MEdCNPJ);
         EXPECT_EQ(msgs.unica(), QStringLiteral("O número informado não é um inteiro válido."));
         EXPECT_TRUE(f.EdCodigo->hasFocus());
         // No code: the list at once; the supplier chosen there is loaded.
         f.EdCodigo->clear();
         vaiPara(f.MEdCNPJ);
         EXPECT_EQ(f.EdCodigo->text(), QStringLiteral("33"));
         EXPECT_EQ(f.EdNome->text(), QStringLiteral("ALFA LTDA"));
         f.BtnAbandonar->click();
     })
        .espera<TFFornecLoc>([](TFFornecLoc &l) {
            // The form sets the kind on the shared list before opening it, so a legal persons'
            // form offers legal persons.
            EXPECT_TRUE(l.PessoaJuridica);
            EXPECT_FALSE(l.BtnExportar->isEnabled());
            l.BtnBusca->click();
            EXPECT_EQ(l.dataSet()->recordCount(), 1);  // legal persons only
            l.BtnAbandonar->click();
        })
        .espera<TFFornecLoc>([](TFFornecLoc &l) {
            l.BtnBusca->click();
            vx::teste::EscolheLinha(l);
        });
    ExecutaModal(form);
}

TEST_F(Fornec, ExclusaoMarcaFlag3ComConfirmacao)
{
    fornecedor(34, QStringLiteral("ALFA LTDA"), true, CNPJ_A, QString(), 1, QStringLiteral("ALFA"));
    // "Não" comes first because it must leave FLAG at 1, which lets the same supplier serve for
    // the "Sim" round.
    for (BotaoMsg resposta : {BotaoMsg::Nao, BotaoMsg::Sim}) {
        SCOPED_TRACE(resposta == BotaoMsg::Sim ? "Sim" : "Não");
        msgs.limpa();
        // The answer is queued before BtnExcluir is clicked, since the question is asked and
        // answered during the click.
        msgs.responde(resposta);
        TFFornecAlt form;
        DialogosTeste d;
        d.espera<TFFornecAlt>([&](TFFornecAlt &f) {
            digita(f.EdCodigo, QStringLiteral("34"));
            vaiPara(f.MEdCNPJ);
            f.BtnExcluir->click();
            EXPECT_EQ(msgs.unica(), QStringLiteral("Razão Social : ALFA LTDA\rNome Fantasia : ALFA\rCidade : Fortaleza - "
                                                   "CE\r\rConfirma Exclusão ?"));
            // Reset either way.
            EXPECT_TRUE(f.EdCodigo->text().isEmpty());
            EXPECT_FALSE(f.BtnExcluir->isEnabled());
            f.BtnAbandonar->click();
        });
        ExecutaModal(form);
        EXPECT_EQ(inteiro(QStringLiteral("select FLAG from FORNEC where CODIGO = 34")),
                  resposta == BotaoMsg::Sim ? 3 : 1);
    }
    // The row stays; the lists no longer offer it.
    EXPECT_EQ(inteiro(QStringLiteral("select count(*) from FORNEC")), 1);
    FFornecLoc->PessoaJuridica = true;
    DialogosTeste l;
    l.espera<TFFornecLoc>([](TFFornecLoc &loc) {
        loc.BtnBusca->click();
        EXPECT_EQ(loc.dataSet()->recordCount(), 0);
        loc.BtnAbandonar->click();
    });
    ExecutaModal(*FFornecLoc);
}

// The supplier is loaded while active and marked deleted before the save. The alteration must not
// reach a row with FLAG 3: the user gets a message, the form is emptied and OBS stays null.
TEST_F(Fornec, AlteracaoDeFornecedorExcluidoNoMeioTempoEhRecusada)
{
    fornecedor(35, QStringLiteral("ALFA LTDA"), true, CNPJ_A, QString());
    TFFornecAlt form;
    DialogosTeste d;
    d.espera<TFFornecAlt>([&](TFFornecAlt &f) {
        digita(f.EdCodigo, QStringLiteral("35"));
        vaiPara(f.MEdCNPJ);
        f.EdObs->setText(QStringLiteral("X"));
        executa(QStringLiteral("update FORNEC set FLAG = 3 where CODIGO = 35"));
        f.BtnGravar->click();
        EXPECT_EQ(msgs.unica(), QStringLiteral("Falha na tentativa de alteração.  Tente novamente."));
        EXPECT_TRUE(f.EdCodigo->text().isEmpty());
        f.BtnAbandonar->click();
    });
    ExecutaModal(form);
    EXPECT_TRUE(valor(QStringLiteral("select OBS from FORNEC where CODIGO = 35")).isNull());
}

TEST_F(Fornec, ListaFiltraOTipoEIncluirAbreAInclusaoDoTipo)
{
    // A user with full access (the list's "&Incluir" asks for the register's rights).
    struct AcessoTotal {
        // Administrador is global, so the destructor turns it off again even when an ASSERT leaves
        // the test early. Otherwise later tests would run with full access.
        AcessoTotal() { Administrador = true; }
        ~AcessoTotal() { Administrador = false; }
    } acessoTotal;
    // The four names contain SILVA at different positions, so the search by part of the name
    // matches them all and the differences come from kind and FLAG: supplier 3 is deleted and must
    // not appear.
    fornecedor(1, QStringLiteral("SILVA COMERCIO"), true, CNPJ_A, QString());
    fornecedor(2, QStringLiteral("ANA SILVA"), false, QString(), CPF_A);
    fornecedor(3, QStringLiteral("JOAO SILVA"), false, QString(), QString(), 3);
    fornecedor(4, QStringLiteral("PEDRO SILVA"), false, QString(), QString());
    struct Caso {
        bool pj;
        QStringList nomes;
    } casos[] = {
        {true, {QStringLiteral("SILVA COMERCIO")}},
        {false, {QStringLiteral("ANA SILVA"), QStringLiteral("PEDRO SILVA")}},
    };
    for (const Caso &c : casos) {
        FFornecLoc->PessoaJuridica = c.pj;
        DialogosTeste d;
        d.espera<TFFornecLoc>([&](TFFornecLoc &l) {
             EXPECT_EQ(l.windowTitle(), QStringLiteral("Fornecedor"));
             digita(l.EdLoc, QStringLiteral("silva"));
             l.BtnBusca->click();
             QStringList nomes;
             for (l.dataSet()->first(); !l.dataSet()->eof(); l.dataSet()->next())
                 nomes << l.dataSet()->campo(QStringLiteral("NOME")).asString();
             EXPECT_EQ(nomes, c.nomes);
             l.BtnIncluir->click();
         })
            .espera([&](QDialog &inc) {
                // The class name tells which insertion form BtnIncluir opened; it must follow the
                // kind the list was set to.
                EXPECT_EQ(QString::fromLatin1(inc.metaObject()->className()),
                          c.pj ? QStringLiteral("vx::TFFornecInc") : QStringLiteral("vx::TFFornecFInc"));
                inc.reject();
            });
        // Rejecting the insertion form leaves nothing chosen, so the list ends as abandoned.
        EXPECT_EQ(ExecutaModal(*FFornecLoc), FormLoc::Abandonado);
    }
    const QAbstractItemModel *m = FFornecLoc->DBGrid1->model();
    // An ASSERT, because reading the header of column 20 below makes sense only if the grid has
    // its 22 columns.
    ASSERT_EQ(m->columnCount(), 22);
    EXPECT_EQ(m->headerData(20, Qt::Horizontal).toString(), QStringLiteral("Observação"));
}

} // namespace
