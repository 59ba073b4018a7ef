// The colour- and type-entry rules: what a typed code becomes, what is found, when the
// lookup list opens and what choosing or abandoning there gives.

#include "core/usecundaria_dados.h"
#include "catalogue/confere_cor_tipo.h"
#include "catalogue/corloc.h"
#include "catalogue/tipcalcloc.h"
#include "test_cor_comum.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace vx;
using vx::teste::DialogosTeste;

namespace {

class ConfereCorTipo : public vx::teste::Catalogo {
protected:
    void SetUp() override
    {
        Catalogo::SetUp();
        cor(QStringLiteral("007"), QStringLiteral("AZUL"));
        cor(QStringLiteral("012"), QStringLiteral("VERMELHO"));
        cor(QStringLiteral("015"), QStringLiteral("ROXO"), 3);  // deleted
        corComposta(QStringLiteral("E05"), QStringLiteral("MESCLA"), QStringLiteral("G1"));
        corComposta(QStringLiteral("E05"), QStringLiteral("MESCLA"), QStringLiteral("G2"));
        corComposta(QStringLiteral("E07"), QStringLiteral("LISTRADA"), QStringLiteral("G1"), 0, 3);  // deleted
        salto = tipo(QStringLiteral("SALTO"));
        rasteira = tipo(QStringLiteral("RASTEIRA"));
    }

    // What the user does in the list when it opens.
    enum class NaLista { NaoAbre, Abandona, Escolhe };

    // Shows the list's state on opening, then abandons it or searches and exports the row
    // named escolha.
    template <class Lista>
    void lista(DialogosTeste &d, NaLista acao, int linhasAoAbrir, const QString &escolha)
    {
        if (acao == NaLista::NaoAbre)
            return;
        d.espera<Lista>([=](Lista &f) {
            EXPECT_EQ(f.DBGrid1->model()->rowCount(), linhasAoAbrir);
            EXPECT_EQ(f.BtnExportar->isEnabled(), linhasAoAbrir > 0);
            if (acao == NaLista::Abandona) {
                f.BtnAbandonar->click();
                return;
            }
            f.EdLoc->setText(escolha);
            f.BtnBusca->click();
            ASSERT_EQ(f.dataSet()->recordCount(), 1);
            f.BtnExportar->click();
        });
    }

    QString salto, rasteira;
};


TEST_F(ConfereCorTipo, CodigoDeCor)
{
    struct Caso {
        const char *digitado;
        bool grade;
        bool lote;
        NaLista naLista;
        int linhasAoAbrir;
        const char *escolha;
        bool aceito;
        const char *codigo;
        const char *nome;
        const char *mensagem;
    } casos[] = {
        // Numbers are filled with zeros to three digits.
        {"7", false, false, NaLista::NaoAbre, 0, "", true, "007", "AZUL", ""},
        {" 12", false, false, NaLista::NaoAbre, 0, "", true, "012", "VERMELHO", ""},
        // A composite colour, typed in lower case, in a grid form with lots in use; it exists
        // for two grids under one name and is found once.
        {"e5", true, true, NaLista::NaoAbre, 0, "", true, "E05", "MESCLA", ""},
        // The same code without the grid, or without lots: nothing found, the list opens
        // empty and is abandoned.
        {"E5", false, true, NaLista::Abandona, 0, "", false, "E5", "", ""},
        {"E05", true, false, NaLista::Abandona, 0, "", false, "E05", "", ""},
        // A deleted composite colour is not found either.
        {"E07", true, true, NaLista::Abandona, 0, "", false, "E07", "", ""},
        // "E" without a number.
        {"E", true, true, NaLista::NaoAbre, 0, "", false, "E", "", "Cor especial informada não é válida."},
        {"EX", false, false, NaLista::NaoAbre, 0, "", false, "EX", "", "Cor especial informada não é válida."},
        // Neither a number nor "E".
        {"X1", false, false, NaLista::NaoAbre, 0, "", false, "X1", "", "O número informado não é um inteiro válido."},
        // A deleted colour: the list, where the user finds another.
        {"15", false, false, NaLista::Escolhe, 0, "AZ", true, "007", "AZUL", ""},
        // Nothing typed: the list shows what the last search left (the one row found above).
        {"", false, false, NaLista::Escolhe, 1, "VERM", true, "012", "VERMELHO", ""},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.digitado);
        lotes(c.lote);
        msgs.limpa();
        QLineEdit codigo, nome;
        codigo.setText(QString::fromUtf8(c.digitado));
        {
            DialogosTeste d;
            lista<TFCorLoc>(d, c.naLista, c.linhasAoAbrir, QString::fromUtf8(c.escolha));
            EXPECT_EQ(ConfereCodCor(&codigo, &nome, c.grade), c.aceito);
        }
        EXPECT_EQ(codigo.text(), QString::fromUtf8(c.codigo));
        EXPECT_EQ(nome.text(), QString::fromUtf8(c.nome));
        EXPECT_EQ(msgs.textos().join(QLatin1Char('\n')), QString::fromUtf8(c.mensagem));
        if (c.aceito) {
            // The row found is left current.
            EXPECT_EQ(FModulePA->IBDSCor->campo(QStringLiteral("CODIGO")).asString(), QString::fromUtf8(c.codigo));
        }
    }
}

TEST_F(ConfereCorTipo, ListaDeCoresComCompostasSoComGradeELotes)
{
    // The list's search adds the composite colours only for a grid form with lots in use.
    cor(QStringLiteral("020"), QStringLiteral("MEL"));
    struct Caso {
        bool comGrade;
        bool lote;
        QStringList linhas;
    } casos[] = {
        {true, true, {"020|MEL", "E05|MESCLA", "012|VERMELHO"}},
        {false, true, {"020|MEL", "012|VERMELHO"}},
        {true, false, {"020|MEL", "012|VERMELHO"}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.linhas.join(QLatin1Char(',')).toStdString());
        lotes(c.lote);
        FCorLoc->ComGrade = c.comGrade;
        DialogosTeste d;
        d.espera<TFCorLoc>([&](TFCorLoc &f) {
            f.EdLoc->setText(QStringLiteral("me"));  // searched in upper case
            f.BtnBusca->click();
            EXPECT_EQ(linhasGrade(f.DBGrid1), c.linhas);
            f.BtnAbandonar->click();
        });
        ExecutaModal(*FCorLoc);
    }
}

TEST_F(ConfereCorTipo, CodigoDeTipo)
{
    struct Caso {
        QString digitado;
        NaLista naLista;
        QString escolha;
        bool aceito;
        QString codigo;
        QString nome;
        QString mensagem;
    } casos[] = {
        {salto, NaLista::NaoAbre, {}, true, salto, QStringLiteral("SALTO"), {}},
        // Compared as a number: leading zeros do not matter.
        {QStringLiteral("00") + rasteira, NaLista::NaoAbre, {}, true, rasteira, QStringLiteral("RASTEIRA"), {}},
        {QStringLiteral("A"), NaLista::NaoAbre, {}, false, QStringLiteral("A"), {},
         QStringLiteral("O número informado não é um inteiro válido.")},
        {QStringLiteral("99"), NaLista::Abandona, {}, false, QStringLiteral("99"), {}, {}},
        {QString(), NaLista::Escolhe, QStringLiteral("RAST"), true, rasteira, QStringLiteral("RASTEIRA"), {}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.digitado.toStdString());
        msgs.limpa();
        QLineEdit codigo, nome;
        codigo.setText(c.digitado);
        {
            DialogosTeste d;
            lista<TFTipCalcLoc>(d, c.naLista, 0, c.escolha);
            EXPECT_EQ(ConfereCodTipo(&codigo, &nome), c.aceito);
        }
        EXPECT_EQ(codigo.text(), c.codigo);
        EXPECT_EQ(nome.text(), c.nome);
        EXPECT_EQ(msgs.textos().join(QLatin1Char('\n')), c.mensagem);
    }
}

TEST_F(ConfereCorTipo, IncluirAbreOCadastroEDeixaAListaAberta)
{
    // A user with full access (the list's "&Incluir" asks for the register's rights).
    struct AcessoTotal {
        AcessoTotal() { Administrador = true; }
        ~AcessoTotal() { Administrador = false; }
    } acessoTotal;
    // After "&Incluir" the list answers the keyboard: "&Exportar" has the focus and Enter
    // hands back the current row of what the register left (its list of colours, on its
    // first line, shown selected).
    DialogosTeste d;
    d.espera<TFCorLoc>([&](TFCorLoc &f) {
         f.EdLoc->setText(QStringLiteral("NADA"));
         f.BtnBusca->click();
         EXPECT_FALSE(f.BtnExportar->isEnabled());
         f.BtnIncluir->click();
         EXPECT_TRUE(f.isVisible());
         // The grid shows the register's last list (all colours by name).
         EXPECT_EQ(linhasGrade(f.DBGrid1), (QStringList{"007|AZUL", "030|CINZA", "012|VERMELHO"}));
         EXPECT_TRUE(f.BtnExportar->isEnabled());
         EXPECT_EQ(f.DBGrid1->selectionModel()->selectedRows().value(0).row(), 0);
         ASSERT_EQ(f.focusWidget(), f.BtnExportar);
         QTest::keyClick(f.BtnExportar, Qt::Key_Return);
         if (f.isVisible())
             f.BtnAbandonar->click();
     }).espera([&](QDialog &cad) {
        EXPECT_STREQ(cad.metaObject()->className(), "vx::TFCor");
        auto *codigo = cad.findChild<QLineEdit *>(QStringLiteral("EdCodigo"));
        auto *nome = cad.findChild<QLineEdit *>(QStringLiteral("EdTipo"));
        codigo->setFocus();
        codigo->setText(QStringLiteral("30"));
        nome->setFocus();
        nome->setText(QStringLiteral("CINZA"));
        cad.findChild<QPushButton *>(QStringLiteral("BtnGravar"))->click();
        cad.findChild<QPushButton *>(QStringLiteral("BtnAbandonar"))->click();
    });
    EXPECT_EQ(ExecutaModal(*FCorLoc), FormLoc::Escolhido);
    EXPECT_EQ(FModulePA->IBDSCor->campo(QStringLiteral("CODIGO")).asString(), QStringLiteral("007"));
    // The register said what it stored.
    EXPECT_EQ(msgs.textos(), QStringList{QStringLiteral("Cor : 030 - CINZA\r\rRegistro gravado.")});
}

} // namespace
