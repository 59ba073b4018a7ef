// The fiscal registers driven through their handlers: the transmitter's and accountant's one
// row (appended, then edited), their identifier and required-field checks, and the other
// credits and debits of a month saved without touching the month's carry.

#include "core/db/dataset.h"
#include "core/modulos/modulos.h"
#include "core/modulos/tfmodulesif.h"
#include "fiscal_files/registros_fiscais.h"
#include "fiscal_files/registros_fiscais_regras.h"
#include "sales/test_vendas_comum.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace vx;

namespace {

// A NUMERIC column as the database layer gives it (a Fixo) as a double.
double numRegT(const QVariant &v)
{
    return v.userType() == qMetaTypeId<Fixo>() ? v.value<Fixo>().paraDouble() : v.toDouble();
}

class RegistrosFiscaisTeste : public teste::Vendas {
protected:
    // Fills what the two forms share, through their common base, and leaves out the identifier and
    // the phone. Each test types the identifier itself, so after this call it is still a missing
    // required field.
    void preencheTransmissor(TFCadastroFiscal &f)
    {
        f.EdRazaoSoc->setText(QStringLiteral("ESCRITORIO ALFA"));
        // The contact, CRC and shop fields are reached through pointers tested for null, because
        // the base type does not promise that the form at hand has created them.
        if (f.EdContato)
            f.EdContato->setText(QStringLiteral("MARIA"));
        if (f.EdCRC)
            f.EdCRC->setText(QStringLiteral("CE-012345"));
        if (f.EdCodEmp)
            f.EdCodEmp->setText(QStringLiteral("07"));
        f.EdEnder->setText(QStringLiteral("RUA C"));
        f.EdCidade->setText(QStringLiteral("FORTALEZA"));
        f.EdUF->setText(QStringLiteral("CE"));
        f.MEdCEP->setText(QStringLiteral("60.125-100"));
    }
    QVariant noBanco(const char *sql) { return valorNoBanco(QString::fromUtf8(sql)); }
};


// Follows one row through two saves. The first appends it with Flag 1 and Tipo 0. The second
// changes the kind of identifier and must find the same row, leaving Flag 2 and Tipo 1.
TEST_F(RegistrosFiscaisTeste, TransmissorVazioAcrescentaDepoisAltera)
{
    TFTransmissor f;
    f.FormShow();
    EXPECT_TRUE(f.RGrpIdent[0]->isChecked());
    EXPECT_EQ(f.LblIdent->text(), QStringLiteral("CGF"));
    EXPECT_EQ(f.EdRazaoSoc->text(), QString());
    EXPECT_FALSE(f.BtnGravar->isEnabled());

    // An empty CGF passes its exit, but the save refuses it.
    EXPECT_TRUE(f.MEdIdentExit());
    // With everything else filled, the missing CGF is the one thing left for the save to refuse,
    // so the exact message list below holds.
    preencheTransmissor(f);
    f.BtnGravarClick();
    EXPECT_EQ(msgs.textos(), QStringList{QStringLiteral("Tem que ser informado \"CGF\" do transmissor.")});
    EXPECT_EQ(noBanco("select count(*) from Transmissor").toInt(), 0);

    // The recorder keeps earlier messages. Without this the refusal above would still be in the
    // list and the check for an empty one would fail.
    msgs.limpa();
    f.MEdIdent->setText(QStringLiteral("06.123.456-7"));
    EXPECT_TRUE(f.MEdIdentExit());
    f.BtnGravarClick();
    EXPECT_EQ(msgs.textos(), QStringList());
    // The expected values sit in the where clause, so a count of 1 checks them together. Fone = ''
    // also shows that an untouched field is stored as empty text, since a null would not match.
    EXPECT_EQ(noBanco("select count(*) from Transmissor where Flag = 1 and Tipo = 0 and Identific = '06.123.456-7'"
                      " and Fone = '' and CEP = '60.125-100' and Cidade = 'FORTALEZA'")
                  .toInt(),
              1);

    // Shown again from the row; the kind changed to CNPJ edits the same row (key rewritten).
    EXPECT_EQ(f.MEdIdent->text(), QStringLiteral("06.123.456-7"));
    f.RGrpIdentClick(1);
    EXPECT_EQ(f.MEdIdent->text(), QStringLiteral("../-"));   // cleared: only the mask's literals
    EXPECT_EQ(f.LblIdent->text(), QStringLiteral("CNPJ"));
    f.MEdIdent->setText(QStringLiteral("11.222.333/0001-81"));
    EXPECT_TRUE(f.MEdIdentExit());
    f.BtnGravarClick();
    EXPECT_EQ(msgs.textos(), QStringList());
    // Counted without a filter on purpose: had the changed identifier led to a second row, this
    // would give 2 even though the filtered count below still gave 1.
    EXPECT_EQ(noBanco("select count(*) from Transmissor").toInt(), 1);
    EXPECT_EQ(noBanco("select count(*) from Transmissor where Flag = 2 and Tipo = 1 and Identific = '11.222.333/0001-81'")
                  .toInt(),
              1);
}

TEST_F(RegistrosFiscaisTeste, IdentificadoresConferidosAoSair)
{
    // An accepted case carries an empty message, so the loop compares both fields the same way for
    // every row. The refused CNPJ fails on its last check digit alone: the weighted sum of the
    // first 13 digits is 120, 120 mod 11 is 10, and 11 - 10 gives 1, not 2. A CGF holding only the
    // mask's literals counts as empty and passes.
    struct Caso {
        registros::Ident ident;
        const char *texto;
        bool aceito;
        const char *msg;
    } const casos[] = {
        {registros::Ident::CGF, "06.123.456-", false, "CGF incompleto. Digite novamente."},   // 8 digits
        {registros::Ident::CGF, "06.123.456-7", true, ""},
        {registros::Ident::CGF, "  .   .   - ", true, ""},
        {registros::Ident::CNPJ, "11.222.333/0001-82", false, "CNPJ inválido."},
        {registros::Ident::CPF, "529.982.247-25", true, ""},
    };
    for (const Caso &c : casos) {
        const ResultadoRegra r = registros::ConfereIdent(c.ident, QString::fromLatin1(c.texto));
        EXPECT_EQ(r.feito(), c.aceito) << c.texto;
        EXPECT_EQ(r.mensagem, QString::fromUtf8(c.msg)) << c.texto;
    }
}

// Covers the shop number's own exit check, then the order in which the save reports missing
// fields, one message at a time.
TEST_F(RegistrosFiscaisTeste, ContabilistaLojaComDoisDigitosEObrigatorios)
{
    TFContabilista f;
    f.FormShow();
    EXPECT_EQ(f.LblIdent->text(), QStringLiteral("CNPJ"));
    // A shop must be numeric, so "A7" is refused, while a single digit is accepted and padded to
    // two.
    f.EdCodEmp->setText(QStringLiteral("A7"));
    EXPECT_FALSE(f.EdCodEmpExit());
    f.EdCodEmp->setText(QStringLiteral("7"));
    EXPECT_TRUE(f.EdCodEmpExit());
    EXPECT_EQ(f.EdCodEmp->text(), QStringLiteral("07"));

    preencheTransmissor(f);
    // Cleared after the fill, which has just put "07" there. The identifier is empty too, yet one
    // message is expected: the shop is checked before the CNPJ.
    f.EdCodEmp->clear();
    msgs.limpa();
    f.BtnGravarClick();
    EXPECT_EQ(msgs.textos(), QStringList{QStringLiteral("Tem que ser informado \"Loja\" do contabilista.")});
    // The exit handler is not called after this, yet the row is expected with Loja = '07', so the
    // save has to pad the number as well.
    f.EdCodEmp->setText(QStringLiteral("7"));
    f.MEdIdent->setText(QStringLiteral("11.222.333/0001-81"));
    f.EdCRC->clear();
    msgs.limpa();
    f.BtnGravarClick();
    EXPECT_EQ(msgs.textos(), QStringList{QStringLiteral("Tem que ser informado \"CRC\" do contabilista.")});
    f.EdCRC->setText(QStringLiteral(" "));   // blanks count as filled
    msgs.limpa();
    f.BtnGravarClick();
    EXPECT_EQ(msgs.textos(), QStringList());
    EXPECT_EQ(noBanco("select count(*) from Contabilista where Loja = '07' and Tipo = 0 and Flag = 1").toInt(), 1);
}

TEST_F(RegistrosFiscaisTeste, ValoresDigitados)
{
    // Typed key by key into a credit and checked as leaving it does.
    struct Caso {
        const char *digitado;
        bool aceito;
        // The text left in the field after the check. A refused value stays as typed, apart from a
        // point already turned into a comma, so the user can correct it.
        const char *fica;
        // Null means that no message may appear, which the loop turns into an empty list.
        const char *mensagem;
    } const casos[] = {
        {"1.234,56", true, "1234,56", nullptr},   // thousands grouped as written, the grouping dropped on leaving
        {"1.2,5", false, "1,2,5", "Valor informado em \"Presumido\" não é um número válido."},   // not a grouping: a second comma
        {"1234,5", true, "1234,50", nullptr},
        {"12.5", true, "12,50", nullptr},
        {"", false, "", "É preciso ser informado um real válido."},
        {"0", true, "0,00", nullptr},
        {"1e15", false, "1e15", "Valor informado em \"Presumido\" não é um número válido."},
        {"999999999999999", false, "999999999999999", "Valor informado em \"Presumido\" excede o limite permitido."},
    };
    TFSOCD f;
    f.FormShow();
    QLineEdit *e = f.valores.value("CPRESUMIDO");
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.digitado);
        e->clear();
        // Sent as key presses because setText would bypass the field's key handling, where a typed
        // point can become a comma. The clear above is needed since the keys add to what is
        // already there.
        QTest::keyClicks(e, QString::fromLatin1(c.digitado));
        msgs.limpa();
        EXPECT_EQ(f.confereRegra(e), c.aceito);
        EXPECT_EQ(e->text(), QString::fromLatin1(c.fica));
        EXPECT_EQ(msgs.textos(), c.mensagem ? QStringList{QString::fromUtf8(c.mensagem)} : QStringList());
    }
    // The period is year then month, the form in which SOCD stores it. An impossible month gives
    // an empty text.
    EXPECT_EQ(registros::PeriodoDeMesAno(QStringLiteral("05/2024")), QStringLiteral("202405"));
    EXPECT_EQ(registros::PeriodoDeMesAno(QStringLiteral("13/2024")), QString());
}

// The expected values hold only with a system date in May 2024: the form opens on that month and
// refuses June as later.
TEST_F(RegistrosFiscaisTeste, MesSemLinhaMostraZerosEGravarAcrescentaSemTransporte)
{
    TFSOCD f;
    f.FormShow();
    EXPECT_EQ(f.MEdMesAno->text(), QStringLiteral("05/2024"));
    // The month's check: a month after this one or no month at all is refused, nothing loaded.
    for (const auto &[mes, msg] : {std::pair{"06/2024", "Data não pode ser superior a data do sistema."},
                                   std::pair{"13/2024", "Data inválida."}}) {
        f.MEdMesAno->setText(QString::fromLatin1(mes));
        EXPECT_FALSE(f.confereRegra(f.MEdMesAno)) << mes;
        EXPECT_EQ(msgs.textos(), QStringList{QString::fromUtf8(msg)}) << mes;
        msgs.limpa();
    }
    f.MEdMesAno->setText(QStringLiteral("04/2024"));
    // Leaving the month field loads the month. April has no row, so the amounts show as zero and
    // no condition is selected.
    ASSERT_TRUE(f.MEdMesAnoExit());
    EXPECT_EQ(f.EdValor->text(), QStringLiteral("0,00"));
    EXPECT_EQ(f.valores.value("CPRESUMIDO")->text(), QStringLiteral("0,00"));
    EXPECT_EQ(f.CBoxCondicao->currentIndex(), -1);
    QLineEdit *c = f.valores.value("COUTROS");
    c->setText(QStringLiteral("1234,5"));
    // One exit handler serves the amount fields and is told which one was left, here COUTROS.
    EXPECT_TRUE(f.EdCPresumidoExit(c));
    EXPECT_EQ(c->text(), QStringLiteral("1234,50"));
    f.BtnGravarClick();
    EXPECT_EQ(msgs.textos(), QStringList());
    const auto l = outra().linhas(QStringLiteral("select Valor, Condicao, COutros, Flag from SOCD where Periodo = '202404'"));
    ASSERT_EQ(l.size(), 1u);
    // The form showed 0,00 for the carry, but the new row must hold null there: saving the other
    // amounts must not invent a carry of zero.
    EXPECT_TRUE(l.front().at(0).isNull());
    EXPECT_TRUE(l.front().at(1).isNull());
    EXPECT_EQ(numRegT(l.front().at(2)), 1234.5);
    EXPECT_EQ(f.MEdMesAno->text(), QStringLiteral("05/2024"));   // reset
}

TEST_F(RegistrosFiscaisTeste, GravarMesComTransporteGuardaOTransporte)
{
    // The month starts with a debit carry of 25,5 and one amount of the user, so the save has
    // something to keep and something to change.
    insere("SOCD", {"PERIODO", "VALOR", "CONDICAO", "DOUTROS", "UDHUM", "FLAG"}, {"202403", "25,5", "D", "3", "X", 1});
    TFSOCD f;
    f.FormShow();
    f.MEdMesAno->setText(QStringLiteral("03/2024"));
    ASSERT_TRUE(f.MEdMesAnoExit());
    EXPECT_EQ(f.EdValor->text(), QStringLiteral("25,50"));
    EXPECT_EQ(f.CBoxCondicao->currentText(), QStringLiteral("Débito ( - )"));
    EXPECT_EQ(f.valores.value("DOUTROS")->text(), QStringLiteral("3,00"));
    QLineEdit *d = f.valores.value("DOUTROS");
    d->setText(QStringLiteral("1,2,5"));
    EXPECT_FALSE(f.EdCPresumidoExit(d));
    msgs.limpa();
    // Typed over the refused text and saved without another exit, so the save itself must read "4"
    // as the amount.
    d->setText(QStringLiteral("4"));
    f.BtnGravarClick();
    EXPECT_EQ(msgs.textos(), QStringList());
    const auto l = outra().linhas(QStringLiteral("select Valor, Condicao, DOutros, Flag from SOCD where Periodo = '202403'"));
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(numRegT(l.front().at(0)), 25.5);
    EXPECT_EQ(l.front().at(1).toString(), QStringLiteral("D"));
    EXPECT_EQ(numRegT(l.front().at(2)), 4.0);
    // Flag goes from the inserted 1 to 2, the mark of an edited row, while the carry columns above
    // stay as they were.
    EXPECT_EQ(l.front().at(3).toInt(), 2);
}

// The form holds the row as it was loaded, with UDHUM 'X' and no carry, while the table moves on
// underneath it.
TEST_F(RegistrosFiscaisTeste, CarryDeOutraEstacaoDuranteAEdicaoNaoEDesfeito)
{
    insere("SOCD", {"PERIODO", "DOUTROS", "UDHUM", "FLAG"}, {"202403", "3", "X", 1});
    TFSOCD f;
    f.FormShow();
    f.MEdMesAno->setText(QStringLiteral("03/2024"));
    ASSERT_TRUE(f.MEdMesAnoExit());
    // A return computed the month meanwhile.
    executa("update SOCD set Valor = 9, Condicao = 'C', UDHUM = 'GERADOR', Flag = 2");
    // A valid amount, so the row changed in the meantime is the one reason left for the save to
    // fail.
    f.valores.value("DOUTROS")->setText(QStringLiteral("4,00"));
    f.BtnGravarClick();
    ASSERT_EQ(msgs.textos().size(), 1);
    EXPECT_TRUE(msgs.textos().front().startsWith(QStringLiteral("Registro alterado ou excluído por outro usuário")));
    const auto l = outra().linhas(QStringLiteral("select Valor, Condicao, DOutros from SOCD where Periodo = '202403'"));
    EXPECT_EQ(numRegT(l.front().at(0)), 9.0);
    // The user's 4 is not written either: the save is refused as a whole, not merged with the
    // other station's change.
    EXPECT_EQ(numRegT(l.front().at(2)), 3.0);
}

} // namespace
