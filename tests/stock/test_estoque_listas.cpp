// The stock lookup lists: the searches with their grid-kind switches, the names of colour
// and type, the stock total column, "&Incluir" opening the entry form of the kind and
// leaving the list open, and the raw-material colour and type lists.

#include "core/usecundaria_dados.h"
#include "core/controle.h"
#include "core/menus/registro_formularios.h"
#include "core/modulos/modulos.h"
#include "core/ui/modal.h"
#include "catalogue/tfmdprodloc.h"
#include "catalogue/tfmpcorloc.h"
#include "catalogue/tfmpprodloc.h"
#include "catalogue/tfmptipoloc.h"
#include "catalogue/tfpaprodloc.h"
#include "test_estoque_comum.h"

#include <QGroupBox>
#include <QPushButton>

using namespace vx;
using vx::teste::DialogosTeste;

namespace {

// Drives the modal stock lookup lists against rows inserted straight into the tables, and checks
// what the grid and its dataset hold and what closing returns. The fixture seeds two colours, one
// type and five finished-product rows; tests for the other lists add their own. The handlers must
// be queued on DialogosTeste before ExecutaModal, because that call returns only once a handler
// has clicked a closing button. The list forms are shared pointers that keep their switches
// between openings, so a test sets the ones it depends on before opening.
class ListasEstoque : public vx::teste::Estoque {
protected:
    void SetUp() override
    {
        Estoque::SetUp();
        executa(QStringLiteral("insert into COR (CODIGO, TIPO, FLAG) values ('001', 'PRETO', 1)"));
        executa(QStringLiteral("insert into COR (CODIGO, TIPO, FLAG) values ('002', 'AZUL', 1)"));
        executa(QStringLiteral("insert into TIPCALC (TIPO, FLAG) values ('SAPATO', 1)"));
        // The insert above gives no CODIGO, so the code of SAPATO is read back here. The highest
        // code is the right one because that row was inserted last.
        tipo = valorNoBanco(QStringLiteral("select max(CODIGO) from TIPCALC")).toString();
        const QStringList cols{"CODPROD", "PROD", "CODCOR", "CODTIPO", "QT1", "QT2", "GRADE", "FLAG"};
        // P1 has one row per colour, so a search that finds it gives two lines. Code 001 is PRETO
        // and 002 is AZUL, which makes order by colour name differ from order by colour code.
        insere("PAESTOQUE", cols, {"P1", "SAPATO SOCIAL", "001", tipo, 2, 3, "Sim", 1});
        insere("PAESTOQUE", cols, {"P1", "SAPATO SOCIAL", "002", tipo, 1, 0, "Sim", 1});
        insere("PAESTOQUE", cols, {"P2", "SANDALIA", "001", tipo, 4, 0, "Não", 1});
        insere("PAESTOQUE", cols, {"P3", "SAPATO VELHO", "001", tipo, 1, 0, "Não", 3});   // deleted
        // Holds SAPATO in the middle of the name and has no stock: finding it shows that the
        // search matches anywhere in the name and that zero quantity doesn't hide a product.
        insere("PAESTOQUE", cols, {"P4", "BOTA SAPATONA", "001", tipo, 0, 0, "Não", 1});
    }
    QString tipo;
};


TEST_F(ListasEstoque, ProdutoAcabadoPorNomeComOsFiltrosDeGrade)
{
    struct Caso {
        // grade counts only when filtra is true. With {true, false, "SA"} both P1 rows contain SA
        // but are dropped for having GRADE "Sim", leaving P4 and P2.
        bool filtra, grade;
        const char *texto;
        QStringList linhas;
    } casos[] = {
        // Every grid kind; deleted rows out; by name, then colour name.
        {false, false, "sapato", {"BOTA SAPATONA|PRETO", "SAPATO SOCIAL|AZUL", "SAPATO SOCIAL|PRETO"}},
        {true, true, "SAPATO", {"SAPATO SOCIAL|AZUL", "SAPATO SOCIAL|PRETO"}},
        {true, false, "SA", {"BOTA SAPATONA|PRETO", "SANDALIA|PRETO"}},
        {false, true, "XYZ", {}},
        // An empty search lists every live product, in the same order.
        {false, false, "", {"BOTA SAPATONA|PRETO", "SANDALIA|PRETO", "SAPATO SOCIAL|AZUL", "SAPATO SOCIAL|PRETO"}},
    };
    TFPAProdLoc *l = FPAProdLoc;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.texto);
        l->FiltraGrade = c.filtra;
        l->ComGrade = c.grade;
        DialogosTeste d;
        // Runs while ExecutaModal below is blocking, so it has to end with a click that closes the
        // list.
        d.espera<TFPAProdLoc>([&](TFPAProdLoc &f) {
            busca(f, QString::fromLatin1(c.texto));
            QStringList nomes;
            db::DataSet *ds = FModulePA->IBDSPAEstoque;
            // Reads the dataset behind the list rather than the grid, so the check doesn't depend
            // on which columns are shown.
            for (ds->first(); !ds->eof(); ds->next())
                nomes << ds->campo(QStringLiteral("PROD")).asString() + QLatin1Char('|')
                             + ds->campo(QStringLiteral("COR")).asString();
            EXPECT_EQ(nomes, c.linhas);
            // With no rows found there is nothing to choose, so the button that accepts a row must
            // be off.
            EXPECT_EQ(f.BtnExportar->isEnabled(), !c.linhas.isEmpty());
            f.BtnAbandonar->click();
        });
        EXPECT_EQ(ExecutaModal(*l), FormLoc::Abandonado);
    }
}

TEST_F(ListasEstoque, ColunaDeEstoqueSoComBaixaNaConfirmacao)
{
    for (bool baixa : {false, true}) {
        SCOPED_TRACE(baixa);
        // Written before the list opens, as the columns are expected to follow the parameter's
        // value at that opening.
        Controle::GravaNoControle(QStringLiteral("PAConfBaixa"), baixa ? QStringLiteral("Sim") : QStringLiteral("Não"));
        DialogosTeste d;
        d.espera<TFPAProdLoc>([&](TFPAProdLoc &f) {
            busca(f, QStringLiteral("SANDALIA"));
            const QStringList esperado{QStringLiteral("Código"), QStringLiteral("Produto"), QStringLiteral("Cód. Cor"),
                                       QStringLiteral("Cor"), QStringLiteral("Cód.Tipo"), QStringLiteral("Tipo")};
            EXPECT_EQ(titulos(f.DBGrid1), baixa ? QStringList{QStringLiteral("Qt. Estoque")} + esperado : esperado);
            // The leading 4 is P2's QT1 plus QT2, 4 + 0. value(0) gives an empty string when the
            // grid has no rows, so a failed search shows up as a mismatch and not as an
            // out-of-range access.
            EXPECT_EQ(linhasGrade(f.DBGrid1).value(0),
                      (baixa ? QStringLiteral("4|") : QString()) + QStringLiteral("P2|SANDALIA|001|PRETO|%1|SAPATO").arg(tipo));
            f.BtnExportar->click();
        });
        EXPECT_EQ(ExecutaModal(*FPAProdLoc), FormLoc::Escolhido);
        // Read after the list has closed: the choice reaches the caller through the dataset, which
        // stays on the chosen row.
        EXPECT_EQ(FModulePA->IBDSPAEstoque->campo(QStringLiteral("CODPROD")).asString(), QStringLiteral("P2"));
    }
}

TEST_F(ListasEstoque, IncluirProdutoAcabadoPerguntaAGradeEFicaAberta)
{
    // A user with full access (the list's "&Incluir" asks for the register's rights).
    struct AcessoTotal {
        AcessoTotal() { Administrador = true; }
        // Runs on any way out of the test, so the full access doesn't leak into the tests that
        // follow.
        ~AcessoTotal() { Administrador = false; }
    } acessoTotal;
    SubstituiRegistroForm reg(QStringLiteral("TFPAEntInc"));
    TFPAProdLoc *l = FPAProdLoc;
    // Inclusion is allowed here, so the button found disabled below can be put down to the missing
    // entry form and not to this switch.
    l->PermiteIncluir = true;
    l->FiltraGrade = false;
    l->ComGrade = false;
    // Without the entry form the button is off.
    {
        DialogosTeste d;
        d.espera<TFPAProdLoc>([](TFPAProdLoc &f) {
            EXPECT_FALSE(f.BtnIncluir->isEnabled());
            f.BtnAbandonar->click();
        });
        ExecutaModal(*l);
    }
    // Declared outside the loop because the registered factory holds it by reference and adds to
    // it at each opening.
    QList<std::pair<bool, int>> abertos;
    // Stands in for the real entry form: a bare dialog that notes the grid kind it was asked to
    // open with. It sets no size, so the height checked later comes from the code that opens it.
    RegistraForm(QStringLiteral("TFPAEntInc"), [&](QWidget *pai, const AjustesAbertura &a) -> QDialog * {
        auto *f = new QDialog(pai);
        f->setObjectName(QStringLiteral("TFPAEntInc"));
        abertos << std::make_pair(a.Grade, 0);
        return f;
    });
    // One opening of the entry form per case. A filtered list asks for the grid kind and the
    // answer decides; an unfiltered one takes ComGrade without asking. Height is 505 with grid and
    // 425 without.
    struct Caso {
        bool filtra;
        BotaoMsg resposta;   // Cancelar: not asked
        bool grade;
        int altura;
    } casos[] = {
        {true, BotaoMsg::Sim, true, 505},
        {true, BotaoMsg::Nao, false, 425},
        {false, BotaoMsg::Cancelar, false, 425},   // not asked: the opener's grid kind
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.altura);
        msgs.limpa();
        // Set again for each case because an inclusion changes the list: it leaves FiltraGrade
        // true, and the third case would then ask a question it expects not to see.
        l->PermiteIncluir = true;
        l->FiltraGrade = c.filtra;
        l->ComGrade = false;
        // An answer is queued only where the question is expected.
        if (c.resposta != BotaoMsg::Cancelar)
            msgs.responde(c.resposta);
        DialogosTeste d;
        d.espera<TFPAProdLoc>([&](TFPAProdLoc &f) {
             ASSERT_TRUE(f.BtnIncluir->isEnabled());
             // The entry form opens and closes inside this click, handled by the second espera, so
             // the next line already sees the list as it is after the inclusion.
             f.BtnIncluir->click();
             // Still open after the entry form.
             EXPECT_TRUE(f.isVisible());
             f.BtnAbandonar->click();
         })
            .espera([&](QDialog &e) {
                EXPECT_EQ(e.objectName(), QStringLiteral("TFPAEntInc"));
                EXPECT_EQ(e.height(), c.altura);
                e.accept();
            });
        EXPECT_EQ(ExecutaModal(*l), FormLoc::Abandonado);
        EXPECT_EQ(abertos.last().first, c.grade);
        // Compares the whole list of messages, so an extra question fails as well as a missing
        // one.
        EXPECT_EQ(msgs.textos(), c.resposta == BotaoMsg::Cancelar ? QStringList{} : QStringList{"Produto com grade"});
        // After an inclusion the list is restricted, with inclusion.
        EXPECT_TRUE(l->PermiteIncluir);
        EXPECT_TRUE(l->FiltraGrade);
    }
}

TEST_F(ListasEstoque, MateriaPrimaTodasAsGradesOuSoUma)
{
    const int marrom = registro("MPCOR", QStringLiteral("MARROM"));
    const int liso = registro("MPTIPO", QStringLiteral("LISO"));
    const QStringList cols{"CODPROD", "PROD", "CODCOR", "CODTIPO", "GRADE", "FLAG"};
    insere("MPESTOQUE", cols, {"M1", "COURO", marrom, liso, "Sim", 1});
    insere("MPESTOQUE", cols, {"M2", "COURO SINTETICO", marrom, liso, "Não", 1});
    insere("MPESTOQUE", cols, {"M3", "COURO VELHO", marrom, liso, "Não", 3});
    // todas overrides grade: {true, false} still lists M1, which has a grid. With todas false,
    // grade picks one kind, M1 for true and M2 for false. M3 has FLAG 3 and is never expected.
    struct Caso {
        bool todas, grade;
        QStringList codigos;
    } casos[] = {{true, false, {"M1", "M2"}}, {false, true, {"M1"}}, {false, false, {"M2"}}};
    for (const Caso &c : casos) {
        FMPProdLoc->TodasGrades = c.todas;
        FMPProdLoc->ComGrade = c.grade;
        DialogosTeste d;
        d.espera<TFMPProdLoc>([&](TFMPProdLoc &f) {
            busca(f, QStringLiteral("couro"));
            QStringList codigos;
            for (const QString &linha : linhasGrade(f.DBGrid1))
                codigos << linha.section(QLatin1Char('|'), 0, 0);
            EXPECT_EQ(codigos, c.codigos);
            // Takes everything from the fourth field on, the colour name, type code and type name,
            // which are the same for M1 and M2, so it holds whichever comes first.
            EXPECT_EQ(linhasGrade(f.DBGrid1).value(0).section(QLatin1Char('|'), 3),
                      QStringLiteral("MARROM|%1|LISO").arg(liso));
            f.BtnAbandonar->click();
        });
        ExecutaModal(*FMPProdLoc);
    }
    EXPECT_EQ(titulos(FMPProdLoc->DBGrid1),
              (QStringList{"Código", "Produto", "Cód. Cor", "Cor", "Cód. Tipo", "Tipo"}));
}

TEST_F(ListasEstoque, IncluirMateriaPrimaComoOMenuAbre)
{
    // A user with full access (the list's "&Incluir" asks for the register's rights).
    struct AcessoTotal {
        AcessoTotal() { Administrador = true; }
        ~AcessoTotal() { Administrador = false; }
    } acessoTotal;
    SubstituiRegistroForm reg(QStringLiteral("TFMPEntInc"));
    QList<bool> grades;
    // The group box is created under the name the opening code is expected to look for, so that
    // showing or hiding it can be checked on a bare dialog.
    RegistraForm(QStringLiteral("TFMPEntInc"), [&](QWidget *pai, const AjustesAbertura &a) -> QDialog * {
        auto *f = new QDialog(pai);
        auto *caixa = new QGroupBox(f);
        caixa->setObjectName(QStringLiteral("GBoxRelLP"));
        grades << a.Grade;
        return f;
    });
    // Height and group box follow ModoGrade: 442 hidden for "Sim", 402 shown for "Two", 362 hidden
    // for "Não". The question is asked when the list shows all grid kinds, so the last case queues
    // no answer.
    struct Caso {
        const char *modo;
        bool todas;
        BotaoMsg resposta;
        int altura;
        bool caixa;
    } casos[] = {
        {"Sim", true, BotaoMsg::Sim, 442, false},
        {"Two", true, BotaoMsg::Nao, 402, true},
        {"Não", false, BotaoMsg::Cancelar, 362, false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.modo);
        // fromUtf8 is needed for the accented "Não".
        ModoGrade = QString::fromUtf8(c.modo);
        msgs.limpa();
        FMPProdLoc->PermiteIncluir = true;
        FMPProdLoc->TodasGrades = c.todas;
        FMPProdLoc->ComGrade = false;
        if (c.resposta != BotaoMsg::Cancelar)
            msgs.responde(c.resposta);
        DialogosTeste d;
        d.espera<TFMPProdLoc>([&](TFMPProdLoc &f) {
             f.BtnIncluir->click();
             f.BtnAbandonar->click();
         })
            .espera([&](QDialog &e) {
                EXPECT_EQ(e.height(), c.altura);
                // isVisibleTo asks whether the box would show along with the dialog, so the result
                // doesn't depend on the dialog being on screen at that moment.
                EXPECT_EQ(e.findChild<QGroupBox *>(QStringLiteral("GBoxRelLP"))->isVisibleTo(&e), c.caixa);
                e.accept();
            });
        ExecutaModal(*FMPProdLoc);
        // The third case starts with TodasGrades false, so it is the inclusion that turns it on.
        EXPECT_TRUE(FMPProdLoc->TodasGrades);
        EXPECT_TRUE(FMPProdLoc->PermiteIncluir);
    }
    // ModoGrade is global; clearing it keeps the last case's "Não" from reaching other tests.
    ModoGrade.clear();
    // Also proves that the form opened exactly once per case: Sim gives true, Nao gives false, and
    // the unasked case takes ComGrade, false.
    EXPECT_EQ(grades, (QList<bool>{true, false, false}));
}

// The search is on the name as stored: the text typed is upper case, so a name a register
// kept in lower case is not found by its letters (an empty search still lists it), on each
// of the three product lists.
TEST_F(ListasEstoque, NomeGuardadoEmMinusculasSoPeloQueEstaGuardado)
{
    const int marrom = registro("MPCOR", QStringLiteral("MARROM"));
    const int liso = registro("MPTIPO", QStringLiteral("LISO"));
    insere("PAESTOQUE", {"CODPROD", "PROD", "CODCOR", "CODTIPO", "GRADE", "FLAG"}, {"P9", "sapatilha", "001", tipo, "Não", 1});
    const QStringList colsMP{"CODPROD", "PROD", "CODCOR", "CODTIPO", "GRADE", "FLAG"};
    insere("MPESTOQUE", colsMP, {"M1", "COURO", marrom, liso, "Não", 1});
    insere("MPESTOQUE", colsMP, {"M2", "couro cru", marrom, liso, "Não", 1});
    const QStringList colsMD{"CODPROD", "PROD", "CODFORNEC", "QUANT", "FLAG"};
    insere("MDESTOQUE", colsMD, {"D1", "LIXA", 1, 3, 1});
    insere("MDESTOQUE", colsMD, {"D2", "lixa fina", 1, 3, 1});
    // Opens both lists to all grid kinds, since an earlier test may have left them restricted and
    // the expected codes mix kinds.
    FPAProdLoc->FiltraGrade = false;
    FMPProdLoc->TodasGrades = true;
    struct Caso {
        const char *lista;
        FormLoc *l;
        const char *texto;
        // Sorted codes, one per grid line. "sapat" is searched as SAPAT and gives P1 twice, for
        // its two colours, and P4; P9, stored as sapatilha, comes up only in the empty search.
        QStringList codigos;
    } const casos[] = {
        {"finished product", FPAProdLoc, "sapat", {"P1", "P1", "P4"}},
        {"finished product, every row", FPAProdLoc, "", {"P1", "P1", "P2", "P4", "P9"}},
        {"raw material", FMPProdLoc, "couro", {"M1"}},
        {"miscellaneous", FMDProdLoc, "lixa", {"D1"}},
        {"miscellaneous, every row", FMDProdLoc, "", {"D1", "D2"}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.lista);
        QStringList codigos;
        DialogosTeste d;
        // Accepts any dialog, as the class of the list changes from case to case.
        d.espera([&](QDialog &) {
            busca(*c.l, QString::fromLatin1(c.texto));
            // The column is found by its title because its position varies: the finished-product
            // list may have the stock total in front of it.
            const int codigo = int(titulos(c.l->DBGrid1).indexOf(QStringLiteral("Código")));
            for (const QString &linha : linhasGrade(c.l->DBGrid1))
                codigos << linha.section(QLatin1Char('|'), codigo, codigo);
            c.l->BtnAbandonar->click();
        });
        ExecutaModal(*c.l);
        // The lists order by name; sorting here leaves the comparison to which rows were found.
        codigos.sort();
        EXPECT_EQ(codigos, c.codigos);
    }
}

TEST_F(ListasEstoque, MaterialDiversoECoresETiposDeMateriaPrima)
{
    // Inserted ahead of D1, so the expected order can't come from the order of insertion.
    insere("MDESTOQUE", {"CODPROD", "PROD", "CODFORNEC", "QUANT", "FLAG"}, {"D2", "PAPEL A4", 1, 3, 1});
    insere("MDESTOQUE", {"CODPROD", "PROD", "CODFORNEC", "QUANT", "FLAG"}, {"D1", "CANETA", 1, 3, 1});
    insere("MDESTOQUE", {"CODPROD", "PROD", "CODFORNEC", "QUANT", "FLAG"}, {"D3", "PAPEL VELHO", 1, 3, 3});
    const int marrom = registro("MPCOR", QStringLiteral("MARROM"));
    registro("MPCOR", QStringLiteral("MARFIM"));
    // The third argument is the FLAG; 3 marks the colour as deleted, so "mar" must not bring
    // MARINHO.
    registro("MPCOR", QStringLiteral("MARINHO"), 3);
    const int liso = registro("MPTIPO", QStringLiteral("LISO"));

    // Opens a list, searches, copies the grid lines while it is still open, then accepts the
    // current row. Needs at least one match, as the accepting button is off on an empty result.
    auto lista = [&](FormLoc &l, const QString &texto) {
        QStringList r;
        DialogosTeste d;
        d.espera([&](QDialog &) {
            busca(l, texto);
            r = linhasGrade(l.DBGrid1);
            l.BtnExportar->click();
        });
        ExecutaModal(l);
        return r;
    };
    EXPECT_EQ(lista(*FMDProdLoc, QStringLiteral("")), (QStringList{"D1|CANETA", "D2|PAPEL A4"}));
    // MARFIM was registered right after MARROM, hence marrom + 1, yet it comes first because the
    // list goes by name.
    EXPECT_EQ(lista(*FMPCorLoc, QStringLiteral("mar")),
              (QStringList{QStringLiteral("%1|MARFIM").arg(marrom + 1), QStringLiteral("%1|MARROM").arg(marrom)}));
    EXPECT_EQ(titulos(FMPCorLoc->DBGrid1), (QStringList{"Cód.", "Descrição"}));
    // The accepted row was the first one, so the dataset must still be on MARFIM after the list
    // has closed.
    EXPECT_EQ(FModuleMP->IBDSMPCor->campo(QStringLiteral("TIPO")).asString(), QStringLiteral("MARFIM"));
    EXPECT_EQ(lista(*FMPTipoLoc, QStringLiteral("L")), (QStringList{QStringLiteral("%1|LISO").arg(liso)}));
    EXPECT_EQ(titulos(FMPTipoLoc->DBGrid1), (QStringList{"Cód.", "Tipo"}));
    // The colour list has no inclusion button at all; code that handles lists in general must test
    // this pointer before using it.
    EXPECT_EQ(FMPCorLoc->BtnIncluir, nullptr);
}

} // namespace
