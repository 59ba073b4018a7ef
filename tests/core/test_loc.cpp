// The lookup lists on a fresh database: search by part of the name, the row handed back
// through the shared dataset, abandoning, "&Incluir", and a caller's code field whose
// exit rule falls back on the list.

#include "core/db/campo.h"
#include "core/db/dataset.h"
#include "core/menus/registro_formularios.h"
#include "core/ui/modal.h"
#include "parties/loc/tfcidadeloc.h"
#include "parties/loc/tfclloc.h"
#include "support/dialogos_teste.h"
#include "test_modulos_comum.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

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

    // The names of the dataset's rows, in order.
    static QStringList nomes(db::DataSet *ds, const char *campo = "NOME")
    {
        QStringList r;
        if (!ds->active())
            return r;
        const int atual = ds->recNo();
        for (ds->first(); !ds->eof(); ds->next())
            r << ds->campo(QString::fromLatin1(campo)).asString();
        if (atual > 0)
            ds->setRecNo(atual);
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

} // namespace

TEST_F(Loc, BuscaPorParteDoNomeDoTipoEscolhidoEmOrdemDeNome)
{
    clientes();
    struct Caso {
        bool pj;
        const char *texto;
        QStringList esperados;
    } casos[] = {
        // Natural persons containing SILVA, deleted ones left out, legal persons too.
        {false, "silva", {"ANA SILVA", "JOAO DA SILVA", "MARIA SILVANA"}},
        {true, "SILVA", {"SILVA & FILHOS LTDA"}},
        // An empty search lists every client of the kind.
        {false, "", {"ANA SILVA", "CARLOS 100% PAGO", "CARLOS 1000 PAGO", "D'AVILA MOTTA", "JOAO DA SILVA", "MARIA SILVANA"}},
        // What is typed is a plain text: "%" and "'" are characters like any other.
        {false, "100%", {"CARLOS 100% PAGO"}},
        {false, "D'AV", {"D'AVILA MOTTA"}},
        {false, "XYZ", {}},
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
            // Rows found: "&Exportar" takes the focus; none: back to the search text.
            EXPECT_EQ(f.BtnExportar->isEnabled(), !c.esperados.isEmpty());
            EXPECT_EQ(QApplication::focusWidget(), c.esperados.isEmpty() ? static_cast<QWidget *>(f.EdLoc) : f.BtnExportar);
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
        // Enter on "&Exportar" would hand back the first row; the user picks the second.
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
    SubstituiRegistroForm pf(QStringLiteral("TFClPFInc"));
    SubstituiRegistroForm pj(QStringLiteral("TFCLPJInc"));
    QStringList abertos;
    for (const QString &classe : {QStringLiteral("TFClPFInc"), QStringLiteral("TFCLPJInc")})
        registraForm(classe, [&abertos, classe](QWidget *pai, const AjustesAbertura &) -> QDialog * {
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
    removeRegistroForm(QStringLiteral("TFClPFInc"));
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

namespace {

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

} // namespace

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
         ASSERT_TRUE(vx::teste::ativaJanela(&f));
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
            busca(f, QStringLiteral("SILVANA"));
            QTest::keyClick(f.BtnExportar, Qt::Key_Return);
        })
        .espera<TFClLoc>([&](TFClLoc &f) { QTest::keyClick(f.EdLoc, Qt::Key_Escape); });
    EXPECT_EQ(ExecutaModal(chamador), 3);
    FClLoc = nullptr;
    EXPECT_TRUE(msgs.vazio());
}
