// The raw-material colour and type registers: each save a new row with the database's
// code (the same name twice gives two rows), Delete with its confirmation, the list.

#include "core/modulos/modulos.h"
#include "stock/tfmpcor.h"
#include "test_estoque_comum.h"

#include <QPushButton>
#include <QTest>

using namespace vx;
using vx::teste::DialogosTeste;

namespace {

// Puts the two register forms through one script, an entry of registros for each, and checks the
// grid, the messages and the stored rows. The fixture supplies the message recorder msgs, the row
// maker registro and the connection outra. Each pass starts from one row, BEGE, adds CINZA twice
// and deletes BEGE, so two rows of the same name must be left.
class CadastrosMP : public vx::teste::Estoque {
protected:
    // Rows with FLAG 3 count as deleted and are left out. The order by CODIGO keeps the list
    // fixed, so it can be compared as a whole. Both tables keep the name in TIPO, the colour
    // register too.
    QStringList vivos(const char *tabela)
    {
        QStringList r;
        for (const QVariantList &l : outra().linhas(
                 QStringLiteral("select TIPO from %1 where FLAG <> 3 order by CODIGO").arg(QLatin1String(tabela))))
            r << l.value(0).toString();
        return r;
    }
};


TEST_F(CadastrosMP, GravaNovasLinhasEExcluiComConfirmacao)
{
    struct Registro {
        const char *tabela;
        std::function<CadastroMP *()> cria;
        const char *coluna;
        const char *prefixo;
    } registros[] = {
        {"MPCOR", [] { return new TFMPCor; }, "Descrição", "Cor : "},
        {"MPTIPO", [] { return new TFMPTipo; }, "Tipo", "Tipo de Calçado : "},
    };
    for (const Registro &r : registros) {
        SCOPED_TRACE(r.tabela);
        msgs.limpa();
        registro(r.tabela, QStringLiteral("BEGE"));
        std::unique_ptr<CadastroMP> f(r.cria());
        DialogosTeste d;
        // The steps are only queued here and run once ExecutaModal opens the form, so d has to be
        // set up first; the click on BtnAbandonar at the end lets ExecutaModal return.
        d.espera([&](QDialog &) {
            EXPECT_FALSE(f->BtnGravar->isEnabled());
            EXPECT_TRUE(f->EdTipo->hasFocus());
            EXPECT_EQ(titulos(f->DBGrid1), QStringList{QString::fromUtf8(r.coluna)});
            for (int i = 0; i < 2; ++i) {
                QTest::keyClicks(f->EdTipo, QStringLiteral("cinza"));
                EXPECT_EQ(f->EdTipo->text(), QStringLiteral("CINZA"));
                ASSERT_TRUE(f->BtnGravar->isEnabled());
                f->BtnGravar->click();
                // Shown afresh.
                EXPECT_EQ(f->EdTipo->text(), QString());
                EXPECT_FALSE(f->BtnGravar->isEnabled());
            }
            EXPECT_EQ(linhasGrade(f->DBGrid1), (QStringList{"BEGE", "CINZA", "CINZA"}));
            // Delete on the first row: not confirmed, then confirmed.
            f->DBGrid1->setFocus();
            f->DBGrid1->selectRow(0);
            // The answers are used in order: the first Delete gets No and keeps BEGE, the second
            // gets Yes. Both messages name BEGE, so the selection must stay on row 0 after the
            // refusal.
            msgs.responde({BotaoMsg::Nao, BotaoMsg::Sim});
            QTest::keyClick(f->DBGrid1, Qt::Key_Delete);
            QTest::keyClick(f->DBGrid1, Qt::Key_Delete);
            EXPECT_EQ(linhasGrade(f->DBGrid1), (QStringList{"CINZA", "CINZA"}));
            f->BtnAbandonar->click();
        });
        ExecutaModal(*f);
        EXPECT_EQ(vivos(r.tabela), (QStringList{"CINZA", "CINZA"}));
        // Each save said what it stored before the form went blank.
        const QString gravado = QString::fromUtf8(r.prefixo) + QStringLiteral("CINZA\r\rRegistro gravado.");
        EXPECT_EQ(msgs.textos(), (QStringList{gravado, gravado,
                                              QString::fromUtf8(r.prefixo) + QStringLiteral("BEGE\r\rConfirma Exclusão ?"),
                                              QString::fromUtf8(r.prefixo) + QStringLiteral("BEGE\r\rConfirma Exclusão ?")}));
    }
}

} // namespace
