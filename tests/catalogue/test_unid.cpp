// Units: a non-standard unit with its standard unit, kind and conversion value; the
// refusals; loading by the grid; the delete.

#include "catalogue/unid.h"
#include "core/modulos/tfmodulesif.h"
#include "test_cor_comum.h"

#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

using namespace vx;
using vx::teste::DialogosTeste;

namespace {

class Unidades : public vx::teste::Catalogo {
protected:
    static void opcao(QGroupBox *g, const char *texto)
    {
        for (QRadioButton *b : g->findChildren<QRadioButton *>())
            if (b->text() == QString::fromUtf8(texto))
                b->click();
    }
    static QString opcao(const QGroupBox *g)
    {
        for (QRadioButton *b : g->findChildren<QRadioButton *>())
            if (b->isChecked())
                return b->text();
        return QString();
    }
    QStringList unidades()
    {
        return coluna(QStringLiteral("select UNID || '|' || PADRAO || '|' || SUBMULT || '|' || cast(VALOR as varchar(20)) "
                                     "|| '|' || FLAG from UNID order by UNID"));
    }
};


TEST_F(Unidades, GravaECarrega)
{
    TFUnid f;
    DialogosTeste d;
    d.espera([&](QDialog &) {
        EXPECT_EQ(f.CBoxUnid->count(), 7);
        EXPECT_EQ(f.CBoxUnid->currentIndex(), -1);
        EXPECT_EQ(opcao(f.RGrpSubmult), QStringLiteral("Sim"));
        EXPECT_EQ(f.EdValor->text(), QStringLiteral("0,0000"));
        EXPECT_FALSE(f.BtnGravar->isEnabled());

        digita(f.EdUnid, QStringLiteral("cx"));
        sai(f.EdUnid, f.CBoxUnid);
        EXPECT_EQ(f.EdUnid->text(), QStringLiteral("CX"));
        f.CBoxUnid->setCurrentIndex(f.CBoxUnid->findText(QStringLiteral("UN")));
        opcao(f.RGrpSubmult, "Não");
        digita(f.EdValor, QStringLiteral("12.5"));  // "." is the decimal separator too
        sai(f.EdValor, f.EdUnid);
        EXPECT_EQ(f.EdValor->text(), QStringLiteral("12,5000"));
        f.BtnGravar->click();
        // Reset.
        EXPECT_TRUE(f.EdUnid->text().isEmpty());
        EXPECT_EQ(f.CBoxUnid->currentIndex(), -1);
        EXPECT_EQ(f.EdValor->text(), QStringLiteral("0,0000"));
        EXPECT_TRUE(f.EdUnid->hasFocus());

        // The unit typed again shows what was stored.
        digita(f.EdUnid, QStringLiteral("CX"));
        sai(f.EdUnid, f.CBoxUnid);
        EXPECT_EQ(f.CBoxUnid->currentText(), QStringLiteral("UN"));
        EXPECT_EQ(opcao(f.RGrpSubmult), QStringLiteral("Não"));
        EXPECT_EQ(f.EdValor->text(), QStringLiteral("12,5000"));
        // Saved again as a submultiple: the same row changes.
        opcao(f.RGrpSubmult, "Sim");
        f.BtnGravar->click();

        // A double click on the grid brings the unit into its field; leaving it loads it.
        f.DBGrid1->selectRow(0);
        QTest::mouseDClick(f.DBGrid1->viewport(), Qt::LeftButton, {},
                           f.DBGrid1->visualRect(f.DBGrid1->model()->index(0, 0)).center());
        EXPECT_EQ(f.EdUnid->text(), QStringLiteral("CX"));
        EXPECT_TRUE(f.EdUnid->hasFocus());
        sai(f.EdUnid, f.CBoxUnid);
        EXPECT_EQ(opcao(f.RGrpSubmult), QStringLiteral("Sim"));
        f.BtnAband->click();
    });
    ExecutaModal(f);
    EXPECT_EQ(unidades(), QStringList{"CX|UN|Sim|12.5000|2"});
    // As the conversions read it: one UN is 12,5 CX.
    EXPECT_DOUBLE_EQ(FModuleSif->FatorUnid(QStringLiteral("CX")), 1 / 12.5);
    // Each save says what it stored.
    EXPECT_EQ(msgs.textos(), (QStringList{"Nova Unidade : CX\r\rRegistro gravado.", "Nova Unidade : CX\r\rRegistro gravado."}));
}

TEST_F(Unidades, Recusas)
{
    TFUnid f;
    DialogosTeste d;
    d.espera([&](QDialog &) {
        sai(f.EdUnid, f.CBoxUnid);
        ASSERT_EQ(msgs.mensagens().size(), 1);
        EXPECT_EQ(msgs.mensagens()[0].tipo, TipoMsg::Cuidado);
        EXPECT_EQ(msgs.mensagens()[0].texto, QStringLiteral("Tem que ser informado a nova unidade"));
        EXPECT_TRUE(f.EdUnid->hasFocus());
        msgs.limpa();

        // A standard unit, typed in lower case.
        digita(f.EdUnid, QStringLiteral("un"));
        sai(f.EdUnid, f.CBoxUnid);
        EXPECT_EQ(msgs.textos(), QStringList{"Já existe unidade padrão com descrição informada na nova unidade"});
        ASSERT_EQ(msgs.mensagens()[0].tipo, TipoMsg::Erro);
        EXPECT_TRUE(f.EdUnid->hasFocus());
        msgs.limpa();
        // Nor is it stored by a click that comes first.
        f.BtnGravar->setEnabled(true);
        f.CBoxUnid->setCurrentIndex(0);
        f.EdValor->setText(QStringLiteral("2,0000"));
        f.BtnGravar->click();
        EXPECT_EQ(msgs.textos(), QStringList{"Já existe unidade padrão com descrição informada na nova unidade"});
        msgs.limpa();

        // What is missing, in order.
        digita(f.EdUnid, QStringLiteral("FD"));
        f.CBoxUnid->setCurrentIndex(-1);
        f.BtnGravar->click();
        f.CBoxUnid->setCurrentIndex(0);
        f.EdValor->setText(QStringLiteral("0,0000"));
        f.BtnGravar->click();
        // A second separator stays as typed, for the field to refuse, naming it.
        digita(f.EdValor, QStringLiteral("1,2,"));
        EXPECT_EQ(f.EdValor->text(), QStringLiteral("1,2,"));
        f.EdValor->setText(QStringLiteral("1,,2"));
        sai(f.EdValor, f.EdUnid);
        f.BtnAband->click();
    });
    ExecutaModal(f);
    EXPECT_EQ(msgs.textos(), (QStringList{"Tem que ser informado unidade padrão", "Tem que ser informado valor da correção",
                                          "Valor informado em \"Vr. Correção\" não é um número válido."}));
    EXPECT_TRUE(unidades().isEmpty());
}

TEST_F(Unidades, ExclusaoPelaGrade)
{
    executa(QStringLiteral("insert into UNID (UNID, PADRAO, SUBMULT, VALOR, FLAG) values ('DZ', 'UN', 'Não', 12, 1)"));
    TFUnid f;
    DialogosTeste d;
    d.espera([&](QDialog &) {
        digita(f.EdUnid, QStringLiteral("X"));
        f.DBGrid1->setFocus();  // towards the grid the unit is not checked
        msgs.responde({BotaoMsg::Nao, BotaoMsg::Sim});
        QTest::keyClick(f.DBGrid1, Qt::Key_Delete);
        EXPECT_EQ(f.DBGrid1->model()->rowCount(), 1);
        QTest::keyClick(f.DBGrid1, Qt::Key_Delete);
        EXPECT_EQ(f.DBGrid1->model()->rowCount(), 0);
        f.BtnAband->click();
    });
    ExecutaModal(f);
    EXPECT_EQ(msgs.textos(), (QStringList{QStringLiteral("Nova Unidade : DZ\r\rConfirma Exclusão ?"),
                                          QStringLiteral("Nova Unidade : DZ\r\rConfirma Exclusão ?")}));
    EXPECT_EQ(unidades(), QStringList{"DZ|UN|Não|12.0000|3"});
}

} // namespace
