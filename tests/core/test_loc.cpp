// The lookup lists on a fresh database: search by part of the name, the row handed back
// through the shared dataset, abandoning, "&Incluir", and a caller's code field whose
// exit rule falls back on the list.

#include "core/db/campo.h"
#include "core/db/dataset.h"
#include "core/loc/acesso_loc.h"
#include "core/menus/menus_modulos.h"
#include "core/menus/registro_formularios.h"
#include "core/ui/modal.h"
#include "core/usecundaria.h"
#include "parties/loc/tfcidadeloc.h"
#include "parties/loc/tfclloc.h"
#include "support/dialogos_teste.h"
#include "support/pressao_botao.h"
#include "test_modulos_comum.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <memory>

using namespace vx;
using vx::teste::DialogosTeste;

namespace {

class Loc : public vx::teste::ModulosBanco {
protected:
    void SetUp() override
    {
        ModulosBanco::SetUp();
        cl = std::make_unique<TFClLoc>();
        cid = std::make_unique<TFCidadeLoc>();
    }
    void TearDown() override
    {
        cl.reset();
        cid.reset();
        Administrador = false;
        ModulosBanco::TearDown();
    }

    void cliente(int codigo, const char *nome, bool pj, int flag = 1)
    {
        outra().executa(QStringLiteral("insert into CLIENTE (CODIGO, NOME, PJ, FLAG, CIDADE, UF) values (?, ?, ?, ?, ?, ?)"),
                        {codigo, QString::fromUtf8(nome), pj ? QStringLiteral("Sim") : QStringLiteral("Não"), flag,
                         QStringLiteral("FORTALEZA"), QStringLiteral("CE")});
    }
    void clientes()
    {
        cliente(1, "JOAO DA SILVA", false);
        cliente(2, "ANA SILVA", false);
        cliente(3, "SILVA & FILHOS LTDA", true);
        cliente(4, "MARIA SILVANA", false);
        cliente(5, "PEDRO SILVA", false, 3);  // deleted
        cliente(6, "CARLOS 100% PAGO", false);
        cliente(7, "CARLOS 1000 PAGO", false);
        cliente(8, "D'AVILA MOTTA", false);
    }

    // Clients 1..quantos named "CLIENTE " and their code padded to that many digits.
    void clientesNumerados(int quantos, int digitos)
    {
        outra().executa(QStringLiteral("execute block (n integer = ?, d integer = ?) as declare i integer = 1; begin "
                                       "while (i <= n) do begin insert into CLIENTE (CODIGO, NOME, PJ, FLAG) values "
                                       "(:i, 'CLIENTE ' || lpad(:i, :d, '0'), 'Não', 1); i = i + 1; end end"),
                        {quantos, digitos});
    }

    // The names of the dataset's rows, in order (its current row left where it is: a move
    // while a list is up is a choice).
    static QStringList nomes(db::DataSet *ds, const char *campo = "NOME")
    {
        QStringList r;
        if (!ds->active())
            return r;
        const int i = ds->indiceCampo(QString::fromLatin1(campo));
        for (int linha = 0; linha < ds->recordCount(); ++linha)
            r << ds->valorEm(linha, i).toString();
        return r;
    }
    static void busca(FormLoc &f, const QString &texto)
    {
        f.EdLoc->setFocus();
        f.EdLoc->clear();
        // Typed key by key (accented letters too).
        for (const QChar ch : texto)
            QTest::sendKeyEvent(QTest::Click, f.EdLoc, Qt::Key_unknown, QString(ch), Qt::NoModifier);
        f.BtnBusca->click();
    }

    std::unique_ptr<TFClLoc> cl;
    std::unique_ptr<TFCidadeLoc> cid;
};


TEST_F(Loc, BuscaPorParteDoNomeDoTipoEscolhidoEmOrdemDeNome)
{
    clientes();
    struct Caso {
        bool pj;
        const char *texto;
        QStringList esperados;
        // The row whose name begins with the text, the first row of an empty search (none:
        // nullptr).
        const char *escolhido;
    } casos[] = {
        // Natural persons containing SILVA, deleted ones left out, legal persons too; none
        // begins with SILVA, so none is chosen.
        {false, "silva", {"ANA SILVA", "JOAO DA SILVA", "MARIA SILVANA"}, nullptr},
        {true, "SILVA", {"SILVA & FILHOS LTDA"}, "SILVA & FILHOS LTDA"},
        {false, "JOAO", {"JOAO DA SILVA"}, "JOAO DA SILVA"},
        // An empty search lists every client of the kind, the first chosen.
        {false, "", {"ANA SILVA", "CARLOS 100% PAGO", "CARLOS 1000 PAGO", "D'AVILA MOTTA", "JOAO DA SILVA", "MARIA SILVANA"},
         "ANA SILVA"},
        // What is typed is a plain text: "%" and "'" are characters like any other.
        {false, "100%", {"CARLOS 100% PAGO"}, nullptr},
        {false, "D'AV", {"D'AVILA MOTTA"}, "D'AVILA MOTTA"},
        {false, "XYZ", {}, nullptr},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.texto);
        cl->PessoaJuridica = c.pj;
        DialogosTeste d;
        d.espera<TFClLoc>([&](TFClLoc &f) {
            busca(f, QString::fromUtf8(c.texto));
            EXPECT_EQ(f.EdLoc->text(), QString::fromUtf8(c.texto).toUpper());
            EXPECT_EQ(nomes(f.dataSet()), c.esperados);
            EXPECT_EQ(f.DBGrid1->model()->rowCount(), c.esperados.size());
            // A row whose name begins with the text, or the first of an empty search: chosen,
            // "&Exportar" takes the focus; none: nothing chosen nor shown selected, back to
            // the search text.
            EXPECT_EQ(f.BtnExportar->isEnabled(), !c.esperados.isEmpty());
            EXPECT_EQ(f.linhaEscolhida(), c.escolhido != nullptr);
            EXPECT_EQ(QApplication::focusWidget(), c.escolhido ? static_cast<QWidget *>(f.BtnExportar) : f.EdLoc);
            if (c.escolhido) {
                EXPECT_EQ(f.dataSet()->campo(QStringLiteral("NOME")).asString(), QString::fromUtf8(c.escolhido));
            }
            EXPECT_EQ(f.DBGrid1->selectionModel()->hasSelection(), c.escolhido != nullptr);
            f.BtnAbandonar->click();
        });
        EXPECT_EQ(ExecutaModal(*cl), FormLoc::Abandonado);
        // Abandoning leaves the dataset as the search left it.
        EXPECT_EQ(nomes(FModulePA->IBDSCliente), c.esperados);
    }
    EXPECT_TRUE(msgs.vazio());
}

TEST_F(Loc, ExportarDevolveALinhaEscolhidaNaGrade)
{
    clientes();
    DialogosTeste d;
    d.espera<TFClLoc>([&](TFClLoc &f) {
        busca(f, QStringLiteral("SILVA"));
        // No name begins with SILVA: nothing chosen until the user picks a line.
        QTableView *g = f.DBGrid1;
        const QRect r = g->visualRect(g->model()->index(1, 1));
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, r.center());
        EXPECT_EQ(f.dataSet()->campo(QStringLiteral("NOME")).asString(), QStringLiteral("JOAO DA SILVA"));
        f.BtnExportar->setFocus();
        QTest::keyClick(f.BtnExportar, Qt::Key_Return);
    });
    EXPECT_EQ(ExecutaModal(*cl), FormLoc::Escolhido);
    EXPECT_EQ(FModulePA->IBDSCliente->campo(QStringLiteral("CODIGO")).asInteger(), 1);

    // The grid's columns and captions.
    const QAbstractItemModel *m = cl->DBGrid1->model();
    ASSERT_EQ(m->columnCount(), 15);
    EXPECT_EQ(m->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Nome"));
    EXPECT_EQ(m->headerData(10, Qt::Horizontal).toString(), QStringLiteral("Obs"));
    EXPECT_EQ(m->headerData(11, Qt::Horizontal).toString(), QStringLiteral("Cód.Vend."));
    EXPECT_EQ(m->headerData(14, Qt::Horizontal).toString(), QStringLiteral("PJ"));
}

// The keyboard in a list: Enter goes from the search text to "&Fazer Busca", searches, and
// takes the row the search put first among those whose name begins with the text.  A search
// where no name begins with it chooses nothing: Enter searches again and "&Exportar",
// however pressed, leaves the list open, until the user moves to a line of the grid (then
// Enter or Alt+E takes it).  The text kept from the last use is typed over; a list opened by
// a key begins with it.
TEST_F(Loc, EnterSoLevaALinhaQueComecaComODigitadoOuAQueOUsuarioEscolheu)
{
    db::DataSet *ds = FModuleSif->IBDSMunic;
    auto tecla = [](Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k); };
    auto digita = [](const char *t) { QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(t)); };
    struct Caso {
        const char *nome;
        std::function<void(TFCidadeLoc &)> passo;
        const char *cidade, *uf;   // the row taken (nullptr: none, the list abandoned)
    } casos[] = {
        {"the row whose name begins with the text, not the first row of the search",
         [&](TFCidadeLoc &) {
             digita("russas");
             tecla(Qt::Key_Return);
             tecla(Qt::Key_Return);
             tecla(Qt::Key_Return);
         },
         "RUSSAS", "CE"},
        {"no name begins with the text: Enter and Exportar leave the list open",
         [&](TFCidadeLoc &f) {
             digita("rato");
             for (int i = 0; i < 6; ++i)
                 tecla(Qt::Key_Return);
             EXPECT_TRUE(f.isVisible());
             EXPECT_FALSE(f.linhaEscolhida());
             EXPECT_EQ(QApplication::focusWidget(), f.EdLoc);
             EXPECT_TRUE(f.BtnExportar->isEnabled());
             f.BtnExportar->click();
             EXPECT_TRUE(f.isVisible());
             // ... the focus on the lines: the user moves to the third one and takes it.
             EXPECT_EQ(QApplication::focusWidget(), f.DBGrid1);
             tecla(Qt::Key_Down);
             tecla(Qt::Key_Down);
             EXPECT_TRUE(f.linhaEscolhida());
             tecla(Qt::Key_Return);
             tecla(Qt::Key_Return);
         },
         "FRANCISCO MORATO", "SP"},
        {"the row the user moves to in the grid, taken by Alt+E",
         [&](TFCidadeLoc &f) {
             digita("rato");
             tecla(Qt::Key_Return);
             tecla(Qt::Key_Return);
             f.DBGrid1->setFocus(Qt::MouseFocusReason);
             tecla(Qt::Key_Down);
             tecla(Qt::Key_Down);
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_E, Qt::AltModifier);
             vx::teste::EsperaCliquesAnimados();
         },
         "FRANCISCO MORATO", "SP"},
        {"a list opened by a key begins its search with it", [&](TFCidadeLoc &f) {
             EXPECT_EQ(f.EdLoc->text(), QStringLiteral("C"));
             digita("rato");
             tecla(Qt::Key_Return);
             tecla(Qt::Key_Return);
             EXPECT_EQ(f.EdLoc->text(), QStringLiteral("CRATO"));
             tecla(Qt::Key_Return);
         },
         "CRATO", "CE"},
        {"the text kept from the last search is typed over", [&](TFCidadeLoc &f) {
             EXPECT_EQ(f.EdLoc->text(), QStringLiteral("CRATO"));
             digita("sobral");
             EXPECT_EQ(f.EdLoc->text(), QStringLiteral("SOBRAL"));
             tecla(Qt::Key_Escape);
         },
         nullptr, nullptr},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        if (QString::fromLatin1(c.nome).startsWith(QStringLiteral("a list opened")))
            cid->iniciaBusca(QStringLiteral("c"));
        DialogosTeste d;
        d.espera<TFCidadeLoc>(c.passo);
        const int r = ExecutaModal(*cid);
        if (!c.cidade) {
            EXPECT_EQ(r, FormLoc::Abandonado);
            continue;
        }
        EXPECT_EQ(r, FormLoc::Escolhido);
        EXPECT_EQ(ds->campo(QStringLiteral("CIDADE")).asString(), QString::fromUtf8(c.cidade));
        EXPECT_EQ(ds->campo(QStringLiteral("UF")).asString(), QString::fromLatin1(c.uf));
    }
}

// An empty search lists every row: "&Exportar" takes the focus and hands back the first one,
// by Enter on it or by Alt+E.
TEST_F(Loc, BuscaVaziaEntregaAPrimeiraLinhaPeloTeclado)
{
    clientes();
    cl->PessoaJuridica = false;
    for (const bool atalho : {false, true}) {
        SCOPED_TRACE(atalho ? "Alt+E" : "Enter");
        DialogosTeste d;
        d.espera<TFClLoc>([&](TFClLoc &f) {
            f.EdLoc->setFocus();
            f.EdLoc->clear();
            QTest::keyClick(f.EdLoc, Qt::Key_Return);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            ASSERT_EQ(QApplication::focusWidget(), f.BtnExportar);
            if (atalho) {
                QTest::keyClick(f.BtnExportar, Qt::Key_E, Qt::AltModifier);
                vx::teste::EsperaCliquesAnimados();
            } else {
                QTest::keyClick(f.BtnExportar, Qt::Key_Return);
            }
            if (f.isVisible())
                f.BtnAbandonar->click();
        });
        ASSERT_EQ(ExecutaModal(*cl), FormLoc::Escolhido);
        EXPECT_EQ(cl->dataSet()->campo(QStringLiteral("NOME")).asString(), QStringLiteral("ANA SILVA"));
    }
}

TEST_F(Loc, MostradaComOQueOChamadorSelecionou)
{
    clientes();
    db::DataSet *ds = FModulePA->IBDSCliente;
    struct Caso {
        const char *descricao;
        int codigo;
        bool exportar;
    } casos[] = {
        {"a code that found the client", 4, true},
        {"a code that found nothing", 99, false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.descricao);
        ds->close();
        ds->setSql(QStringList{QStringLiteral("select * from Cliente"), QStringLiteral("where Flag <> 3"),
                               QStringLiteral("and Codigo = :CODIGO")});
        ds->setParametro(QStringLiteral("CODIGO"), c.codigo);
        ds->open();
        DialogosTeste d;
        d.espera<TFClLoc>([&](TFClLoc &f) {
            // The list does not search by itself.
            EXPECT_EQ(f.DBGrid1->model()->rowCount(), c.exportar ? 1 : 0);
            EXPECT_EQ(f.BtnExportar->isEnabled(), c.exportar);
            EXPECT_TRUE(f.EdLoc->hasFocus());
            if (c.exportar)
                f.BtnExportar->click();
            else
                QTest::keyClick(f.EdLoc, Qt::Key_Escape);
        });
        EXPECT_EQ(ExecutaModal(*cl), c.exportar ? FormLoc::Escolhido : FormLoc::Abandonado);
        if (c.exportar) {
            EXPECT_EQ(ds->campo(QStringLiteral("NOME")).asString(), QStringLiteral("MARIA SILVANA"));
        }
    }
}

TEST_F(Loc, IncluirAbreOFormularioDoTipoEFechaSemEscolha)
{
    Administrador = true;  // a user with full access
    SubstituiRegistroForm pf(QStringLiteral("TFClPFInc"));
    SubstituiRegistroForm pj(QStringLiteral("TFCLPJInc"));
    QStringList abertos;
    for (const QString &classe : {QStringLiteral("TFClPFInc"), QStringLiteral("TFCLPJInc")})
        RegistraForm(classe, [&abertos, classe](QWidget *pai, const AjustesAbertura &) -> QDialog * {
            abertos << classe;
            auto *f = new QDialog(pai);
            f->setObjectName(classe);
            return f;
        });

    for (bool juridica : {true, false}) {
        SCOPED_TRACE(juridica);
        cl->PessoaJuridica = juridica;
        DialogosTeste d;
        d.espera<TFClLoc>([&](TFClLoc &f) {
             ASSERT_NE(f.BtnIncluir, nullptr);
             EXPECT_TRUE(f.BtnIncluir->isEnabled());
             f.BtnIncluir->click();
         })
            .espera([&](QDialog &inc) {
                EXPECT_EQ(inc.objectName(), juridica ? QStringLiteral("TFCLPJInc") : QStringLiteral("TFClPFInc"));
                inc.accept();  // the client was saved
            });
        EXPECT_EQ(ExecutaModal(*cl), FormLoc::Abandonado);
    }
    EXPECT_EQ(abertos, (QStringList{QStringLiteral("TFCLPJInc"), QStringLiteral("TFClPFInc")}));

    // Without the insertion form the button is off.
    RemoveRegistroForm(QStringLiteral("TFClPFInc"));
    DialogosTeste d;
    d.espera<TFClLoc>([&](TFClLoc &f) {
        EXPECT_FALSE(f.BtnIncluir->isEnabled());
        f.BtnAbandonar->click();
    });
    EXPECT_EQ(ExecutaModal(*cl), FormLoc::Abandonado);
}

TEST_F(Loc, CidadesPorParteDoNomeComAcentosEmOrdemDeCidadeEUF)
{
    db::DataSet *ds = FModuleSif->IBDSMunic;
    DialogosTeste d;
    d.espera<TFCidadeLoc>([&](TFCidadeLoc &f) {
        EXPECT_EQ(f.BtnIncluir, nullptr);
        EXPECT_FALSE(f.BtnExportar->isEnabled());  // nothing selected yet

        // Every city with an empty search.
        busca(f, QString());
        EXPECT_EQ(ds->recordCount(), valorNoBanco(QStringLiteral("select count(*) from MUNIC")).toInt());

        // The municipalities are stored as the official list spells them.
        busca(f, QStringLiteral("são josé do"));
        const QStringList cidades = nomes(ds, "CIDADE");
        ASSERT_FALSE(cidades.isEmpty());
        for (const QString &c : cidades)
            EXPECT_TRUE(c.toUpper().contains(QStringLiteral("SÃO JOSÉ DO"))) << c.toStdString();
        QStringList ordenadas = cidades;
        std::sort(ordenadas.begin(), ordenadas.end());
        EXPECT_EQ(cidades, ordenadas);

        busca(f, QStringLiteral("fortaleza"));
        ASSERT_TRUE(ds->locate(QStringLiteral("UF"), {QStringLiteral("CE")}));
        f.BtnExportar->click();
    });
    EXPECT_EQ(ExecutaModal(*cid), FormLoc::Escolhido);
    EXPECT_EQ(ds->campo(QStringLiteral("CIDADE")).asString(), QStringLiteral("FORTALEZA"));
    EXPECT_EQ(ds->campo(QStringLiteral("UF")).asString(), QStringLiteral("CE"));
    // The list's selection followed the dataset.
    EXPECT_EQ(cid->DBGrid1->currentIndex().row(), ds->recNo() - 1);
}


// A form with a client code field, as the registers that ask for a client have it: the
// code is looked up when the field is left; nothing found (or no code) shows the list.
class ChamadorTeste : public FormBase {
public:
    ChamadorTeste()
    {
        auto *l = new QVBoxLayout(this);
        for (QLineEdit **e : {&EdCodCli, &EdNomeCli}) {
            *e = new QLineEdit(this);
            l->addWidget(*e);
        }
        EdCodCli->setObjectName(QStringLiteral("EdCodCli"));
        EdNomeCli->setObjectName(QStringLiteral("EdNomeCli"));
        BtnAbandonar = new QPushButton(QStringLiteral("&Abandonar"), this);
        l->addWidget(BtnAbandonar);
        connect(BtnAbandonar, &QPushButton::clicked, this, [this] { done(3); });
        defineBotaoAbandonar(BtnAbandonar);
        regraSaida(EdCodCli, [this] { return EdCodCliExit(); });
    }

    bool EdCodCliExit()
    {
        ++regras;
        db::DataSet *ds = FModulePA->IBDSCliente;
        ds->close();
        ds->setSql(QStringList{QStringLiteral("select * from Cliente"), QStringLiteral("where Flag <> 3"),
                               QStringLiteral("and PJ = 'Não'"), QStringLiteral("and Codigo = :CODIGO")});
        bool ok = false;
        const int codigo = EdCodCli->text().trimmed().toInt(&ok);
        ds->setParametro(QStringLiteral("CODIGO"), ok ? codigo : -1);
        ds->open();
        if (ds->isEmpty()) {
            FClLoc->PessoaJuridica = false;
            if (ExecutaModal(*FClLoc) != FormLoc::Escolhido) {
                EdNomeCli->clear();
                return false;
            }
        }
        EdCodCli->setText(ds->campo(QStringLiteral("CODIGO")).asString());
        EdNomeCli->setText(ds->campo(QStringLiteral("NOME")).asString());
        return true;
    }

    QLineEdit *EdCodCli, *EdNomeCli;
    QPushButton *BtnAbandonar;
    int regras = 0;
};


TEST_F(Loc, CampoDeCodigoUsaAListaENaoAChamaAoSairParaAbandonar)
{
    clientes();
    FClLoc = cl.get();
    ChamadorTeste chamador;
    DialogosTeste d;
    d.espera<ChamadorTeste>([&](ChamadorTeste &f) {
         f.EdCodCli->setFocus();
         // Towards the abandon button: no rule, no list.
         QTest::keyClicks(f.EdCodCli, QStringLiteral("77"));
         f.BtnAbandonar->setFocus(Qt::TabFocusReason);
         EXPECT_EQ(f.regras, 0);

         // A code that exists: filled without the list.
         f.EdCodCli->setFocus(Qt::TabFocusReason);
         f.EdCodCli->setText(QStringLiteral("2"));
         f.EdNomeCli->setFocus(Qt::TabFocusReason);
         EXPECT_EQ(f.regras, 1);
         EXPECT_EQ(f.EdNomeCli->text(), QStringLiteral("ANA SILVA"));

         // A code of a deleted client: the list, the user searches and picks.
         f.EdCodCli->setFocus(Qt::TabFocusReason);
         f.EdCodCli->setText(QStringLiteral("5"));
         f.EdNomeCli->setFocus(Qt::TabFocusReason);
         EXPECT_EQ(f.regras, 2);
         EXPECT_EQ(f.EdCodCli->text(), QStringLiteral("4"));
         EXPECT_EQ(f.EdNomeCli->text(), QStringLiteral("MARIA SILVANA"));

         // The list abandoned: the focus goes back to the code.
         ASSERT_TRUE(vx::teste::AtivaJanela(&f));
         f.EdCodCli->setFocus(Qt::TabFocusReason);
         f.EdCodCli->clear();
         f.EdNomeCli->setFocus(Qt::TabFocusReason);
         EXPECT_EQ(f.regras, 3);
         // (once the caller's window is active again)
         EXPECT_TRUE(QTest::qWaitFor([&] { return f.EdCodCli->hasFocus(); }, 2000));
         EXPECT_TRUE(f.EdNomeCli->text().isEmpty());
         f.BtnAbandonar->click();
     })
        .espera<TFClLoc>([&](TFClLoc &f) {
            EXPECT_FALSE(f.BtnExportar->isEnabled());
            busca(f, QStringLiteral("MARIA S"));
            QTest::keyClick(f.BtnExportar, Qt::Key_Return);
        })
        .espera<TFClLoc>([&](TFClLoc &f) { QTest::keyClick(f.EdLoc, Qt::Key_Escape); });
    EXPECT_EQ(ExecutaModal(chamador), 3);
    FClLoc = nullptr;
    EXPECT_TRUE(msgs.vazio());
}


// A double click on a line of the grid.
void clicaDuasVezes(QTableView *g, int linha, int coluna = 1)
{
    const QPoint p = g->visualRect(g->model()->index(linha, coluna)).center();
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, p);
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, p);
}


TEST_F(Loc, BuscaTrazSoAsColunasDaGradeEAEscolhaTrazALinhaInteira)
{
    clientes();
    outra().executa(QStringLiteral("update CLIENTE set CPF = '123.456.789-09', OBS = 'bom pagador' where CODIGO = 1"));
    db::DataSet *ds = FModulePA->IBDSCliente;
    DialogosTeste d;
    d.espera<TFClLoc>([&](TFClLoc &f) {
        busca(f, QStringLiteral("SILVA"));
        // The search holds the key and the grid's columns, nothing else.
        EXPECT_NE(ds->procuraCampo(QStringLiteral("CODIGO")), nullptr);
        EXPECT_NE(ds->procuraCampo(QStringLiteral("OBS")), nullptr);
        EXPECT_EQ(ds->procuraCampo(QStringLiteral("CPF")), nullptr);
        EXPECT_EQ(ds->procuraCampo(QStringLiteral("CONJUGE")), nullptr);
        // A double click chooses the line.
        clicaDuasVezes(f.DBGrid1, 1);
    });
    EXPECT_EQ(ExecutaModal(*cl), FormLoc::Escolhido);
    // The chosen row, whole, is the dataset's current row.
    EXPECT_EQ(ds->recordCount(), 1);
    EXPECT_EQ(ds->campo(QStringLiteral("CODIGO")).asInteger(), 1);
    EXPECT_EQ(ds->campo(QStringLiteral("NOME")).asString(), QStringLiteral("JOAO DA SILVA"));
    EXPECT_EQ(ds->campo(QStringLiteral("CPF")).asString(), QStringLiteral("123.456.789-09"));
    EXPECT_EQ(ds->campo(QStringLiteral("PJ")).asString(), QStringLiteral("Não"));
    // ... and can be written back (the register's statements name every column).
    ds->edit();
    ds->campo(QStringLiteral("OBS")).setAsString(QStringLiteral("alterado"));
    ds->post();
    EXPECT_EQ(ds->linhasAfetadas(), 1);
    EXPECT_EQ(valorNoBanco(QStringLiteral("select OBS from CLIENTE where CODIGO = 1")).toString(), QStringLiteral("alterado"));

    // Abandoned: the search's rows stay, now with every column, on the same row.
    DialogosTeste d2;
    d2.espera<TFClLoc>([&](TFClLoc &f) {
        busca(f, QStringLiteral("SILVA"));
        ds->setRecNo(3);
        QTest::keyClick(f.EdLoc, Qt::Key_Escape);
    });
    EXPECT_EQ(ExecutaModal(*cl), FormLoc::Abandonado);
    EXPECT_EQ(ds->recNo(), 3);
    EXPECT_EQ(ds->campo(QStringLiteral("CPF")).asString(), QString());
    EXPECT_EQ(nomes(ds), (QStringList{"ANA SILVA", "JOAO DA SILVA", "MARIA SILVANA"}));
    ASSERT_TRUE(ds->locate(QStringLiteral("CODIGO"), {1}));
    EXPECT_EQ(ds->campo(QStringLiteral("CPF")).asString(), QStringLiteral("123.456.789-09"));
    EXPECT_TRUE(msgs.vazio());
}

TEST_F(Loc, EscolhaDeClienteExcluidoEmOutraEstacaoAvisaEFicaNaLista)
{
    clientes();
    db::DataSet *ds = FModulePA->IBDSCliente;
    DialogosTeste d;
    d.espera<TFClLoc>([&](TFClLoc &f) {
        busca(f, QStringLiteral("SILVA"));
        ASSERT_EQ(nomes(ds), (QStringList{"ANA SILVA", "JOAO DA SILVA", "MARIA SILVANA"}));
        QTest::mouseClick(f.DBGrid1->viewport(), Qt::LeftButton, {},
                          f.DBGrid1->visualRect(f.DBGrid1->model()->index(0, 1)).center());
        // Another station deletes ANA meanwhile.
        outra().executa(QStringLiteral("update CLIENTE set FLAG = 3 where CODIGO = 2"));
        f.BtnExportar->click();
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(msgs.textos(), (QStringList{QStringLiteral(
                                      "O registro escolhido não está mais cadastrado: foi excluído ou alterado em outra estação.")}));
        // The search again, without her.
        EXPECT_EQ(nomes(ds), (QStringList{"JOAO DA SILVA", "MARIA SILVANA"}));
        EXPECT_EQ(f.DBGrid1->model()->rowCount(), 2);
        clicaDuasVezes(f.DBGrid1, 1);
    });
    EXPECT_EQ(ExecutaModal(*cl), FormLoc::Escolhido);
    EXPECT_EQ(ds->campo(QStringLiteral("CODIGO")).asInteger(), 4);
}

// The client list keeps the distinct names and their trigrams beside the clients, and a search
// by part of the name walks the names found and reads their rows: the same rows in the same
// order as the plain search, for names found in the middle, with trailing blanks, in small
// letters, changed after they were entered, or with the pattern characters in them.
TEST_F(Loc, BuscaLimitadaPelosNomesAchadosTrazAsMesmasLinhas)
{
    const char *const nomes[] = {"ANA MARIA", "MARIA", "MARIA ", "MARIANA", "JOSE MARIA", "ZELIA MARIA", "maria lima",
                                 "MARCOS", "ÁUREA MARIA", "ROSA", "100% MARIA", "MARIA_B"};
    int codigo = 100;
    for (const char *nome : nomes)
        cliente(++codigo, nome, false);
    cliente(++codigo, "MARIA JURIDICA", true);
    cliente(++codigo, "MARIA EXCLUIDA", false, 3);
    cliente(++codigo, "ROSA", false);
    outra().executa(QStringLiteral("update CLIENTE set NOME = 'ROSA MARIA' where CODIGO = ?"), {codigo});
    auto esperados = [&](const QString &texto) {
        QStringList r;
        for (const QVariantList &l : outra().linhas(
                 QStringLiteral("select CODIGO from CLIENTE where Flag <> 3 and PJ = 'Não' "
                                "and upper(Nome) like cast(? as varchar(250)) escape '\\' order by Nome, CODIGO"),
                 {FormLoc::padraoBusca(texto)}))
            r << l[0].toString();
        return r;
    };
    struct Caso {
        const char *texto;
        int quantos;
    } casos[] = {{"MARIA", 11}, {"ARIA ", 2}, {"MARIA_", 1}, {"100%", 1}, {"Á", 1}, {"ROSA", 2}, {"XYZ", 0}, {"", 13}};
    cl->PessoaJuridica = false;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.texto);
        const QString texto = QString::fromUtf8(c.texto);
        const QStringList esperado = esperados(texto.toUpper());
        EXPECT_EQ(esperado.size(), c.quantos);
        DialogosTeste d;
        d.espera<TFClLoc>([&](TFClLoc &f) {
            busca(f, texto);
            QStringList achados;
            db::DataSet *ds = f.dataSet();
            for (ds->first(); !ds->eof(); ds->next())
                achados << ds->campo(QStringLiteral("CODIGO")).asString();
            // Names equal but for trailing blanks may come either way round: by code within them.
            EXPECT_EQ(achados.size(), esperado.size());
            QStringList emOrdem = achados;
            std::stable_sort(emOrdem.begin(), emOrdem.end(), [&](const QString &a, const QString &b) {
                return esperado.indexOf(a) < esperado.indexOf(b);
            });
            EXPECT_EQ(emOrdem, esperado);
            for (int i = 0; i < achados.size(); ++i) {
                const QString nomeAchado = outra().valor(QStringLiteral("select NOME from CLIENTE where CODIGO = ?"),
                                                         {achados[i]}).toString();
                const QString nomeEsperado = outra().valor(QStringLiteral("select NOME from CLIENTE where CODIGO = ?"),
                                                           {esperado.value(i)}).toString();
                EXPECT_EQ(nomeAchado.trimmed(), nomeEsperado.trimmed()) << i;
            }
            // Through the names found: those holding the trigrams of a text of three letters
            // or more (their spellings looked up in the names), else every name.
            EXPECT_EQ(ds->textoSql().contains(QStringLiteral("TRI_CLIENTE")), texto.size() >= 3);
            EXPECT_EQ(ds->textoSql().contains(QStringLiteral("NM_CLIENTE")), !texto.isEmpty());
            f.BtnAbandonar->click();
        });
        EXPECT_EQ(ExecutaModal(*cl), FormLoc::Abandonado);
    }
    EXPECT_TRUE(msgs.vazio());
}

// Many names found, spread over the alphabet: the same rows in the same order, read as the
// grid scrolls; and abandoning the list leaves every column of its row.
TEST_F(Loc, BuscaComMuitosNomesAchadosTrazAsMesmasLinhas)
{
    outra().executa(QStringLiteral(
        "execute block as declare i integer = 1; begin while (i <= 230) do begin "
        "insert into CLIENTE (CODIGO, NOME, PJ, FLAG, OBS) values (:i, iif(mod(:i, 2) = 0, 'JOAO ', 'ZE ') || :i || ' SILVA', "
        "'Não', 1, 'obs ' || :i); i = i + 1; end end"));
    QStringList esperado;
    for (const QVariantList &l : outra().linhas(QStringLiteral("select CODIGO from CLIENTE where Flag <> 3 and PJ = 'Não' "
                                                               "and upper(Nome) like '%SILVA%' order by Nome")))
        esperado << l[0].toString();
    ASSERT_GT(esperado.size(), 201);
    cl->PessoaJuridica = false;
    DialogosTeste d;
    d.espera<TFClLoc>([&](TFClLoc &f) {
        busca(f, QStringLiteral("SILVA"));
        db::DataSet *ds = f.dataSet();
        EXPECT_TRUE(ds->textoSql().contains(QStringLiteral("TRI_CLIENTE")));
        QStringList achados;
        for (ds->first(); !ds->eof(); ds->next())
            achados << ds->campo(QStringLiteral("CODIGO")).asString();
        EXPECT_EQ(achados, esperado);
        // No name begins with the text and the first page already sorts after it: the list
        // reads no further than that page to look for a row to stand on.
        busca(f, QStringLiteral("ILVA"));
        EXPECT_EQ(ds->linhasLidas(), FormLoc::LinhasPorLeitura);
        EXPECT_FALSE(f.DBGrid1->selectionModel()->hasSelection());
        // Nor when every name found sorts before the text but none begins with it.
        busca(f, QStringLiteral("SILVA"));
        EXPECT_EQ(ds->linhasLidas(), FormLoc::LinhasPorLeitura);
        EXPECT_FALSE(f.DBGrid1->selectionModel()->hasSelection());
        // Another station registers a name that begins with it, beyond the first page: the
        // list reads on to it and stands there.
        outra().executa(QStringLiteral("insert into CLIENTE (CODIGO, NOME, PJ, FLAG, OBS) values (900, 'SILVANA COSTA', 'Não', 1, 'obs 900')"));
        busca(f, QStringLiteral("SILVA"));
        EXPECT_GT(ds->linhasLidas(), FormLoc::LinhasPorLeitura);
        EXPECT_TRUE(f.DBGrid1->selectionModel()->hasSelection());
        EXPECT_EQ(ds->campo(QStringLiteral("NOME")).asString(), QStringLiteral("SILVANA COSTA"));
        f.BtnAbandonar->click();
    });
    EXPECT_EQ(ExecutaModal(*cl), FormLoc::Abandonado);
    db::DataSet *ds = cl->dataSet();
    ASSERT_TRUE(ds->active());
    EXPECT_EQ(ds->campo(QStringLiteral("OBS")).asString(), QStringLiteral("obs ") + ds->campo(QStringLiteral("CODIGO")).asString());
}

// Names that hold one trigram of the search text each, but not the text, do not make the
// first page of a search read more: before any of them, and with a thousand of each (every
// trigram of "MARIA" held by well over a page of names, sorting before the MARIAs), the search
// reads about the same rows and finds the same ones.
TEST_F(Loc, NomesDensosNaoFazemABuscaLerMais)
{
    auto insere = [&](const char *prefixo, int primeiro, int quantos) {
        outra().executa(QStringLiteral("execute block (p varchar(20) = ?, a integer = ?, n integer = ?) as "
                                       "declare i integer = 0; begin while (i < n) do begin "
                                       "insert into CLIENTE (CODIGO, NOME, PJ, FLAG) values (:a + :i, :p || ' ' || lpad(:i, 4, '0'), "
                                       "'Não', 1); i = i + 1; end end"),
                        {QString::fromLatin1(prefixo), primeiro, quantos});
    };
    insere("MARIA", 1, 150);
    db::Conexao &c = *FModulePA->IBDSCliente->conexao();
    const QString lidas = QStringLiteral("select r.MON$RECORD_SEQ_READS + r.MON$RECORD_IDX_READS from MON$RECORD_STATS r "
                                         "join MON$ATTACHMENTS a on a.MON$STAT_ID = r.MON$STAT_ID "
                                         "where a.MON$ATTACHMENT_ID = current_connection");
    cl->PessoaJuridica = false;
    auto primeiraPagina = [&](qint64 &linhasLidas) {
        QStringList achados;
        DialogosTeste d;
        d.espera<TFClLoc>([&](TFClLoc &f) {
            busca(f, QStringLiteral("MARIA"));   // statements prepared
            const qint64 antes = c.valor(lidas).toLongLong();
            busca(f, QStringLiteral("MARIA"));
            linhasLidas = c.valor(lidas).toLongLong() - antes;
            db::DataSet *ds = f.dataSet();
            EXPECT_EQ(ds->linhasLidas(), FormLoc::LinhasPorLeitura);
            for (int i = 0; i < ds->linhasLidas(); ++i)
                achados << ds->valorEm(i, ds->indiceCampo(QStringLiteral("NOME"))).toString();
            f.BtnAbandonar->click();
        });
        EXPECT_EQ(ExecutaModal(*cl), FormLoc::Abandonado);
        return achados;
    };
    qint64 poucos = 0, densos = 0;
    const QStringList antes = primeiraPagina(poucos);
    ASSERT_EQ(antes.size(), FormLoc::LinhasPorLeitura);
    EXPECT_EQ(antes.first(), QStringLiteral("MARIA 0000"));
    insere("MARCOS", 1001, 1000);    // MAR
    insere("ARIANE", 2001, 1000);    // ARI
    insere("GLORIA", 3001, 1000);    // RIA
    insere("AMARILDO", 4001, 1000);  // MAR and ARI
    insere("MARIO", 5001, 1000);     // MAR and ARI
    insere("HILARIA", 6001, 1000);   // ARI and RIA
    EXPECT_EQ(primeiraPagina(densos), antes);
    EXPECT_LT(densos, poucos + poucos / 2) << "linhas lidas: " << poucos << " e " << densos;
    EXPECT_TRUE(msgs.vazio());
}

// The client list of one kind walks only the names of that kind: a thousand companies named
// MARIA cost the persons' list searching "MARIA" nothing when no person is named so, and the
// few persons it shows when some are; every search (by three letters or more, or fewer) finds
// the rows of the plain search of its kind, a client given the other kind among them.
TEST_F(Loc, BuscaDeUmTipoDeClienteSoAndaPelosNomesDesseTipo)
{
    outra().executa(QStringLiteral("execute block as declare i integer = 0; begin while (i < 1000) do begin "
                                   "insert into CLIENTE (CODIGO, NOME, PJ, FLAG) values (1000 + :i, 'MARIA ' || lpad(:i, 4, '0'), "
                                   "'Sim', 1); i = i + 1; end end"));
    db::Conexao &c = *FModulePA->IBDSCliente->conexao();
    const QString lidas = QStringLiteral("select r.MON$RECORD_SEQ_READS + r.MON$RECORD_IDX_READS from MON$RECORD_STATS r "
                                         "join MON$ATTACHMENTS a on a.MON$STAT_ID = r.MON$STAT_ID "
                                         "where a.MON$ATTACHMENT_ID = current_connection");
    auto esperados = [&](bool pj, const QString &texto) {
        QStringList r;
        for (const QVariantList &l : outra().linhas(
                 QStringLiteral("select CODIGO from CLIENTE where Flag <> 3 and PJ = ? "
                                "and upper(Nome) like cast(? as varchar(250)) escape '\\' order by Nome, CODIGO"),
                 {pj ? QStringLiteral("Sim") : QStringLiteral("Não"), FormLoc::padraoBusca(texto)}))
            r << l[0].toString();
        return r;
    };
    // The rows a search finds and the records the second run of it reads (its statements
    // prepared by the first).
    auto procura = [&](bool pj, const QString &texto, qint64 &linhasLidas) {
        QStringList achados;
        cl->PessoaJuridica = pj;
        DialogosTeste d;
        d.espera<TFClLoc>([&](TFClLoc &f) {
            busca(f, texto);
            const qint64 antes = c.valor(lidas).toLongLong();
            busca(f, texto);
            linhasLidas = c.valor(lidas).toLongLong() - antes;
            db::DataSet *ds = f.dataSet();
            for (int i = 0; i < ds->recordCount(); ++i)
                achados << ds->valorEm(i, ds->indiceCampo(QStringLiteral("CODIGO"))).toString();
            f.BtnAbandonar->click();
        });
        EXPECT_EQ(ExecutaModal(*cl), FormLoc::Abandonado);
        return achados;
    };
    struct Caso {
        const char *texto;
        bool pj;
        int quantos;
        qint64 maximoLidas;   // records read at most: none for no row, a few per row shown
    };
    auto confere = [&](const std::vector<Caso> &casos) {
        for (const Caso &k : casos) {
            SCOPED_TRACE(std::string(k.texto) + (k.pj ? " PJ" : " PF"));
            qint64 n = 0;
            const QStringList achados = procura(k.pj, QString::fromUtf8(k.texto), n);
            EXPECT_EQ(achados, esperados(k.pj, QString::fromUtf8(k.texto)));
            EXPECT_EQ(achados.size(), k.quantos);
            if (k.maximoLidas >= 0) {
                EXPECT_LE(n, k.maximoLidas) << "linhas lidas";
            }
        }
    };
    confere({{"MARIA", false, 0, 5}, {"ARIA 05", false, 0, 5}, {"MA", false, 0, 5}, {"ARIA 050", true, 10, -1}});
    // Three persons among the companies' names, and a company that becomes a person.
    cliente(5001, "MARIA 0500 B", false);
    cliente(5002, "MARIA 0999 B", false);
    cliente(5003, "ANA MARIA", false);
    outra().executa(QStringLiteral("update CLIENTE set PJ = 'Não' where CODIGO = 1700"));
    confere({{"MARIA", false, 4, 40}, {"ARIA 0", false, 3, 40}, {"MA", false, 4, 40}, {"MARIA 07", true, 99, -1},
             {"ARIA 0500", true, 1, -1}});
    EXPECT_TRUE(msgs.vazio());
}

TEST_F(Loc, GradeLeAsLinhasAoRolarENaoTodasDeUmaVez)
{
    clientesNumerados(250, 3);
    db::DataSet *ds = FModulePA->IBDSCliente;
    DialogosTeste d;
    d.espera<TFClLoc>([&](TFClLoc &f) {
        QTableView *g = f.DBGrid1;
        g->resize(g->width(), 200);
        busca(f, QString());
        QAbstractItemModel *m = g->model();
        EXPECT_EQ(m->rowCount(), FormLoc::LinhasPorLeitura);
        EXPECT_EQ(ds->linhasLidas(), FormLoc::LinhasPorLeitura);
        EXPECT_EQ(m->index(0, 1).data().toString(), QStringLiteral("CLIENTE 001"));
        int reinicios = 0, inseridas = 0;
        QObject::connect(m, &QAbstractItemModel::modelReset, [&] { ++reinicios; });
        QObject::connect(m, &QAbstractItemModel::rowsInserted,
                         [&](const QModelIndex &, int a, int b) { inseridas += b - a + 1; });
        // Scrolled to the end: the next rows come in, the selection and the scroll stay.
        const int selecionada = g->currentIndex().row();
        g->verticalScrollBar()->setValue(g->verticalScrollBar()->maximum());
        QApplication::processEvents();
        EXPECT_EQ(m->rowCount(), 2 * FormLoc::LinhasPorLeitura);
        EXPECT_EQ(inseridas, FormLoc::LinhasPorLeitura);
        EXPECT_EQ(reinicios, 0);
        EXPECT_EQ(g->currentIndex().row(), selecionada);
        EXPECT_EQ(m->index(199, 1).data().toString(), QStringLiteral("CLIENTE 200"));
        // Moving the dataset past what was read reads on, and the grid follows.
        ds->last();
        EXPECT_EQ(m->rowCount(), 250);
        EXPECT_EQ(g->currentIndex().row(), 249);
        f.BtnAbandonar->click();
    });
    EXPECT_EQ(ExecutaModal(*cl), FormLoc::Abandonado);
}

// Going down the list by the Down key: past the last row read, the next rows come in and the
// key moves on to them; Enter on "&Exportar" hands back the row stood on.  Whether the grid
// shows a few rows (scrolled as the key goes) or every row of the first page at once.
TEST_F(Loc, SetaParaBaixoPassaDaUltimaLinhaLida)
{
    clientesNumerados(250, 3);
    db::DataSet *ds = FModulePA->IBDSCliente;
    for (const bool todasAVista : {false, true}) {
        SCOPED_TRACE(todasAVista ? "every row of the page in view" : "a few rows in view");
        DialogosTeste d;
        d.espera<TFClLoc>([&](TFClLoc &f) {
            QTableView *g = f.DBGrid1;
            busca(f, QString());
            ASSERT_EQ(g->model()->rowCount(), FormLoc::LinhasPorLeitura);
            if (todasAVista) {
                g->verticalHeader()->setMinimumSectionSize(1);
                g->verticalHeader()->setDefaultSectionSize(std::max(1, (g->viewport()->height() - 4) / FormLoc::LinhasPorLeitura));
            } else {
                g->resize(g->width(), 200);
            }
            QApplication::processEvents();
            g->setFocus();
            QTest::keyClick(g, Qt::Key_Home, Qt::ControlModifier);
            ASSERT_EQ(g->currentIndex().row(), 0);
            for (int i = 0; i < FormLoc::LinhasPorLeitura; ++i)
                QTest::keyClick(g, Qt::Key_Down);
            EXPECT_EQ(g->currentIndex().row(), FormLoc::LinhasPorLeitura);
            EXPECT_EQ(ds->campo(QStringLiteral("NOME")).asString(), QStringLiteral("CLIENTE 101"));
            QTest::keyClick(g, Qt::Key_E, Qt::AltModifier);
            vx::teste::EsperaCliquesAnimados();   // the button's pressed look, then its click
            if (f.isVisible())
                f.BtnAbandonar->click();
        });
        ASSERT_EQ(ExecutaModal(*cl), FormLoc::Escolhido);
        EXPECT_EQ(ds->campo(QStringLiteral("NOME")).asString(), QStringLiteral("CLIENTE 101"));
    }
}

// A list many pages long: Ctrl+End reads every row left in one step and stands on the last,
// Ctrl+Home goes back to the first; dragging the scroll bar's handle to its end reaches the
// last row in a few reads, not one per page.
TEST_F(Loc, FimDaListaAlcancadoSemUmaLeituraPorPagina)
{
    clientesNumerados(1000, 4);
    db::DataSet *ds = FModulePA->IBDSCliente;
    DialogosTeste d;
    d.espera<TFClLoc>([&](TFClLoc &f) {
        QTableView *g = f.DBGrid1;
        g->resize(g->width(), 200);
        QAbstractItemModel *m = g->model();
        int insercoes = 0;
        QObject::connect(m, &QAbstractItemModel::rowsInserted, [&] { ++insercoes; });
        busca(f, QString());
        ASSERT_EQ(m->rowCount(), FormLoc::LinhasPorLeitura);
        g->setFocus();
        QTest::keyClick(g, Qt::Key_End, Qt::ControlModifier);
        EXPECT_EQ(m->rowCount(), 1000);
        EXPECT_EQ(insercoes, 1);
        EXPECT_EQ(g->currentIndex().row(), 999);
        EXPECT_EQ(ds->recNo(), 1000);
        EXPECT_EQ(ds->campo(QStringLiteral("NOME")).asString(), QStringLiteral("CLIENTE 1000"));
        QTest::keyClick(g, Qt::Key_Home, Qt::ControlModifier);
        EXPECT_EQ(g->currentIndex().row(), 0);
        EXPECT_EQ(ds->campo(QStringLiteral("NOME")).asString(), QStringLiteral("CLIENTE 0001"));

        // Searched again: the handle dragged to the end, step by step as the user holds it.
        busca(f, QString());
        ASSERT_EQ(m->rowCount(), FormLoc::LinhasPorLeitura);
        insercoes = 0;
        QScrollBar *b = g->verticalScrollBar();
        b->setSliderDown(true);
        for (int antes = -1; antes != m->rowCount();) {
            antes = m->rowCount();
            b->setValue(b->maximum());
            QApplication::processEvents();
        }
        b->setSliderDown(false);
        EXPECT_EQ(m->rowCount(), 1000);
        EXPECT_LE(insercoes, 4);
        EXPECT_EQ(m->index(999, 1).data().toString(), QStringLiteral("CLIENTE 1000"));
        f.BtnAbandonar->click();
    });
    EXPECT_EQ(ExecutaModal(*cl), FormLoc::Abandonado);
}

TEST_F(Loc, ColunasComALarguraDoConteudo)
{
    const QString juazeiro = QStringLiteral("JUAZEIRO DO NORTE");
    outra().executa(QStringLiteral("insert into CLIENTE (CODIGO, NOME, PJ, FLAG, CIDADE, UF, OBS) values (1, 'ANA', 'Não', 1, ?, 'CE', ?)"),
                    {juazeiro, QString(1000, QLatin1Char('W'))});
    DialogosTeste d;
    d.espera<TFClLoc>([&](TFClLoc &f) {
        busca(f, QString());
        QTableView *g = f.DBGrid1;
        const QAbstractItemModel *m = g->model();
        int cidade = -1, uf = -1, obs = -1;
        for (int c = 0; c < m->columnCount(); ++c) {
            const QString t = m->headerData(c, Qt::Horizontal).toString();
            if (t == QLatin1String("Cidade"))
                cidade = c;
            else if (t == QLatin1String("UF"))
                uf = c;
            else if (t == QLatin1String("Obs"))
                obs = c;
        }
        ASSERT_GE(cidade, 0);
        ASSERT_GE(uf, 0);
        ASSERT_GE(obs, 0);
        // The whole city shows; a two-letter state takes less; a long observation is
        // bounded so the other columns stay in view.
        EXPECT_GE(g->columnWidth(cidade), g->fontMetrics().horizontalAdvance(juazeiro));
        EXPECT_LT(g->columnWidth(uf), g->columnWidth(cidade));
        EXPECT_LT(g->columnWidth(obs), g->fontMetrics().horizontalAdvance(QString(100, QLatin1Char('W'))));
        // Every caption fits its column.
        for (int c = 0; c < m->columnCount(); ++c)
            EXPECT_GE(g->columnWidth(c), g->horizontalHeader()->fontMetrics().horizontalAdvance(
                                             m->headerData(c, Qt::Horizontal).toString()))
                << c;
        f.BtnAbandonar->click();
    });
    EXPECT_EQ(ExecutaModal(*cl), FormLoc::Abandonado);
}

TEST(AcessoLoc, FormDaListaSoComODireitoDeUmItemQueOAbre)
{
    struct Caso {
        const char *classe;
        QStringList itens;
        bool total;
        bool esperado;
    } casos[] = {
        {"TFClPFInc", {"MenuPAClientePFInc"}, false, true},
        {"TFCLPJInc", {"MenuPAClientePFInc"}, false, false},
        {"tfclpjinc", {"MenuPAClientePJInc"}, false, true},
        // Any of the items that open the form grants it.
        {"TFFornecInc", {"MenuMDFornecPJInc"}, false, true},
        {"TFFornecFInc", {"MenuMDFornecPJInc"}, false, false},
        {"TFPAEntInc", {"MenuPAEstEntCGI"}, false, true},
        {"TFCor", {"MenuOutrosCor"}, false, true},
        {"TFCor", {"MenuOutros"}, false, false},
        // A form that no menu item opens: full access only.
        {"TFEnfTipo", {"MenuOutrosCor"}, false, false},
        {"TFEnfTipo", {}, true, true},
        // An item only the administrator opens grants nothing, even when it was granted.
        {"TFUsuario", {"MenuOutrosUsuario"}, false, false},
        {"TFPAEstExc", {"MenuPAOutrosPAEstExcCG", "MenuPAOutrosPAEstExcSG"}, false, false},
        {"TFUsuario", {}, true, true},
        {"TFCLPJInc", {}, true, true},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.classe);
        const AcessoMenu a = c.total ? AcessoMenu::total() : AcessoMenu::deNomes(c.itens);
        EXPECT_EQ(AcessoAoForm(a, false, QString::fromLatin1(c.classe)), c.esperado);
    }
}

TEST_F(Loc, IncluirSemDireitoAoFormularioAvisaENaoOAbre)
{
    SubstituiRegistroForm pf(QStringLiteral("TFClPFInc"));
    SubstituiRegistroForm pj(QStringLiteral("TFCLPJInc"));
    QStringList abertos;
    for (const QString &classe : {QStringLiteral("TFClPFInc"), QStringLiteral("TFCLPJInc")})
        RegistraForm(classe, [&abertos, classe](QWidget *pai, const AjustesAbertura &) -> QDialog * {
            abertos << classe;
            auto *f = new QDialog(pai);
            f->setObjectName(classe);
            return f;
        });
    // A common user with the right to include natural persons only.
    const QString usuario = Cripto(QStringLiteral("C"), QStringLiteral("MARIA"), ChaveUsuario);
    outra().executa(QStringLiteral("insert into SENHA (CODIGO, USUARIO, SENHA, ACESSO) values (?, ?, ?, ?)"),
                    {2, usuario, Cripto(QStringLiteral("C"), QStringLiteral("123"), ChaveUsuario), QStringLiteral("comum")});
    outra().executa(QStringLiteral("insert into ACESSO (USUARIO, MENU) values (?, ?)"),
                    {usuario, AcessoMenu::cifraItem(QStringLiteral("MenuPAClientePFInc"))});
    Administrador = false;
    db::DataSet *s = FModule->IBDSSenha;
    if (!s->active())
        s->open();
    ASSERT_TRUE(s->locate(QStringLiteral("USUARIO"), {usuario}));

    struct Caso {
        bool juridica;
        bool permitido;
    } casos[] = {{false, true}, {true, false}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.juridica);
        cl->PessoaJuridica = c.juridica;
        abertos.clear();
        msgs.limpa();
        DialogosTeste d;
        d.espera<TFClLoc>([&](TFClLoc &f) {
            busca(f, QString());
            f.BtnIncluir->click();
            if (!c.permitido) {
                // Refused as the menus refuse it; the list stays for a search.
                EXPECT_EQ(msgs.textos(), QStringList{QStringLiteral("Usuário atual não tem acesso a essa rotina.")});
                EXPECT_TRUE(f.isVisible());
                f.BtnAbandonar->click();
            }
        });
        if (c.permitido)
            d.espera([&](QDialog &inc) {
                // The register finds the clients' dataset with every column.
                EXPECT_NE(FModulePA->IBDSCliente->procuraCampo(QStringLiteral("CPF")), nullptr);
                inc.accept();
            });
        EXPECT_EQ(ExecutaModal(*cl), FormLoc::Abandonado);
        EXPECT_EQ(abertos, c.permitido ? QStringList{QStringLiteral("TFClPFInc")} : QStringList{});
    }
    Administrador = false;
}

} // namespace
