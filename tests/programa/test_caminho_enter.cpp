// Every form of the menus walked by Enter alone, from the field it opens on to its main
// button, in the whole program.
//
// A form with a path of its own (caminho.h: the fields typed, the rows read back, the same
// entry by mouse giving the same rows) is walked by its path in Modo::Enter, which stops on
// a control the user cannot see.  Every other form of the menus (the reports and lists,
// which store nothing) is walked here: from its first field Enter after Enter, typing the
// value of the table where a field needs one, until the focus reaches its main button,
// which Enter presses.  The walk fails on a stop where the focused control is not shown,
// disabled or without room, on any other button met before the main one (Enter would
// press it), and when Enter goes round the form without reaching the main button.  What a
// report opens (its preview, a printer) is closed.  Each walk writes its stops to
// test-data/caminhos-enter/<name>.txt in the build folder.
//
// One more test holds that every form of the menus is walked: by a path or here.

#include "caminho_programa.h"

#include "core/mensagens.h"
#include "core/menus/itens_menu.h"
#include "core/menus/menus_principais.h"
#include "core/menus/registro_formularios.h"
#include "core/principal/tfprincipal.h"
#include "core/ui/modal.h"
#include "programa/programa_montado.h"
#include "support/captura_previa.h"
#include "support/dialogos_teste.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSet>
#include <QTest>

#include <gtest/gtest.h>

using namespace vx;
using namespace vx::teste::caminho;

namespace {

// A form walked here: its main button and what is typed where a field needs it.
struct Passeio {
    const char *classe;    // the class the menu item names
    // The button Enter must reach and press: the first of the form's main flow (on a form
    // that makes a list, the one that adds to it).
    const char *botao;
    std::vector<std::pair<QString, QString>> valores = {};
    QStringList preparo = {};
};

const QString inventarioPA = QStringLiteral(
    "insert into PAINVENT (PERIODO, CODPROD, PROD, CODCOR, CODTIPO, UNID, QUANT, VALOR, FLAG) "
    "values ('202405', 'P1', 'SAPATO SOCIAL', '001', '1', 'PR', 10, 30, 1)");

const std::vector<Passeio> &passeios()
{
    static const std::vector<Passeio> tabela{
        // Reports of the general menu.
        {"TFRelBanco", "BtnPesquisar"},
        {"TFRelCF", "BtnPesquisar"},
        {"TFRelCJ", "BtnPesquisar"},
        {"TFRelCargo", "BtnRelatorio"},
        {"TFRelClHist", "BtnRelatorio", {{"EdCodigo", "1"}}},
        {"TFRelCliente", "BtnRelatorio"},
        {"TFRelElet", "BtnRelatorio"},
        {"TFRelFunc", "BtnRelatorio"},
        {"TFRelFuncComiss", "BtnRelatorio"},
        {"TFRelFuncComiss2", "BtnRelatorio"},
        {"TFRelFuncHist", "BtnRelatorio", {{"EdCodigo", "1"}}},
        {"TFRelInvent", "BtnRel"},
        {"TFRelLvApura", "BtnPesquisar"},
        {"TFRelLvEnt", "BtnPesquisar"},
        {"TFRelLvSaida", "BtnPesquisar"},
        {"TFRelMetaCliente", "BtnRelatorio"},
        {"TFRelMoviment", "BtnPesquisar"},
        {"TFRelPADF", "BtnRelatorio"},
        {"TFRelPADFCl", "BtnRelatorio", {{"EdCodCliente", "1"}}},
        {"TFRelPADFGIDEC", "BtnRelatorio"},
        {"TFRelPADFHist", "BtnPesquisar"},
        {"TFRelPADFProd", "BtnPesquisar"},
        {"TFRelRCh", "BtnPesquisar"},
        {"TFRelRChTroca", "BtnPesquisar"},
        {"TFRelRec", "BtnPesquisar"},
        {"TFRelRecRChTroca", "BtnPesquisar"},
        {"TFRelRecTroca", "BtnPesquisar"},
        {"TFRelTelec", "BtnRelatorio"},
        {"TFRelTransp", "BtnRelatorio"},
        // Finished product.
        {"TFRelPAAcomp", "BtnRelatorio"},
        {"TFRelPACor", "BtnPesquisar"},
        {"TFRelPAEnt", "BtnRelatorio"},
        {"TFRelPAEst", "BtnRelatorio"},
        {"TFRelPAEtiq", "BtnListar", {{"EdCodProd", "p1"}},
         {QStringLiteral("insert into PAESTOQUE (CODPROD, PROD, CODCOR, CODTIPO, QT1, UNID, VRCUSTO, VRVENDA, COMISS, ESTMIN, "
                         "ESTMAX, GRADE, FLAG) values ('P1', 'SAPATO SOCIAL', '001', '1', 100, 'PR', 30, 50, 0, 0, 0, 'Não', 1)")}},
        {"TFRelPAInvent", "BtnRel", {{"MEdPeriodo", "052024"}}, {inventarioPA}},
        {"TFRelPALP2", "BtnRel"},
        {"TFRelPAPed", "BtnRel"},
        {"TFRelPAPedConf", "BtnRel"},
        {"TFRelPAPedDev", "BtnRelatorio"},
        {"TFRelPASaida", "BtnRelatorio"},
        {"TFRelPATipo", "BtnPesquisar"},
        // Raw and miscellaneous material.
        {"TFRelCC", "BtnPesquisar"},
        {"TFRelECh", "BtnPesquisar"},
        {"TFRelFornecPF", "BtnPesquisar"},
        {"TFRelFornecPJ", "BtnPesquisar"},
        // The list of suppliers is made with "A&crescentar", then printed by its letter.
        {"TFRelFornecRef", "BtnAcrescentar", {{"EdCodFornec", "1"}}},
        {"TFRelMDDF", "BtnRelatorio"},
        {"TFRelMDDFFornec", "BtnRelatorio", {{"EdCodFornec", "1"}}},
        {"TFRelMDEnt", "BtnRelatorio"},
        {"TFRelMDEst", "BtnRelatorio"},
        {"TFRelMDInvent", "BtnRel", {{"MEdPeriodo", "052024"}}},
        {"TFRelMDSaida", "BtnRelatorio"},
        {"TFRelMPDF", "BtnRelatorio"},
        {"TFRelMPDFFornec", "BtnRelatorio", {{"EdCodFornec", "1"}}},
        {"TFRelMPDFHist", "BtnPesquisar"},
        {"TFRelMPDFProd", "BtnPesquisar"},
        {"TFRelMPEnt", "BtnRelatorio"},
        {"TFRelMPEst", "BtnRelatorio"},
        {"TFRelMPInvent", "BtnRel", {{"MEdPeriodo", "052024"}}},
        {"TFRelMPSaida", "BtnRelatorio"},
        {"TFRelPag", "BtnPesquisar"},
    };
    return tabela;
}

QString nomeClasse(const QObject *o)
{
    return QString::fromLatin1(o->metaObject()->className()).section(QStringLiteral("::"), -1);
}

QString nomeDe(const QWidget *w)
{
    if (!w)
        return QStringLiteral("(nothing)");
    return w->objectName().isEmpty() ? nomeClasse(w) : w->objectName();
}

bool ePushButton(const QWidget *w)
{
    return qobject_cast<const QAbstractButton *>(w) && !qobject_cast<const QCheckBox *>(w)
           && !qobject_cast<const QRadioButton *>(w);
}

// Answers "Não" where it may (no print, no preview asked), otherwise the last button, and
// keeps the texts for the report.
class Respostas : public CanalMensagens {
public:
    Respostas() : anterior_(InstalaCanalMensagens(this)) {}
    ~Respostas() override { InstalaCanalMensagens(anterior_); }
    BotaoMsg mostra(TipoMsg, const QString &texto, const QList<BotaoMsg> &botoes) override
    {
        textos << texto;
        if (botoes.contains(BotaoMsg::Nao))
            return BotaoMsg::Nao;
        return botoes.isEmpty() ? BotaoMsg::Ok : botoes.last();
    }
    QStringList textos;

private:
    CanalMensagens *anterior_;
};

// Walks the first dialog shown (the form) by Enter; every other dialog (a report's
// preview, a lookup list) is noted and closed, a file chooser given up.
class Passeador : public ManipuladorModal {
public:
    explicit Passeador(const Passeio &p) : passeio_(p), anterior_(InstalaManipuladorModal(this)) {}
    ~Passeador() override { InstalaManipuladorModal(anterior_); }

    int executa(QDialog &dialogo) override
    {
        if (aberto_) {
            paradas << QStringLiteral("(%1 opened and closed)").arg(nomeClasse(&dialogo));
            dialogo.reject();
            return QDialog::Rejected;
        }
        aberto_ = true;
        anda(dialogo);
        if (dialogo.isVisible())
            dialogo.reject();
        return dialogo.result();
    }
    QString escolhe(const PedidoEscolha &) override { return QString(); }

    bool aberto_ = false;
    bool pressionado = false;
    QStringList paradas;

private:
    void anda(QDialog &d)
    {
        teste::AtivaJanela(&d);
        QSet<QString> digitados;
        QHash<QWidget *, int> vezes;
        for (int passo = 0; passo < 150 && d.isVisible(); ++passo) {
            if (QApplication::activeWindow() != &d)
                teste::AtivaJanela(&d);
            QWidget *w = QApplication::focusWidget();
            // The control itself, not the line edit inside a spin box or combo.
            for (QWidget *p = w; p && p != &d; p = p->parentWidget())
                if (p->focusProxy() == w || qobject_cast<QComboBox *>(p))
                    w = p;
            if (!w || w->window() != &d) {
                ADD_FAILURE() << passeio_.classe << ": after " << paradas.value(paradas.size() - 1).toStdString()
                              << " the focus left the form (" << nomeDe(w).toStdString() << ")";
                return;
            }
            const bool semEspaco = w->width() <= 0 || w->height() <= 0 || w->visibleRegion().isEmpty();
            if (!w->isVisible() || !w->isEnabled() || semEspaco) {
                ADD_FAILURE() << passeio_.classe << ": the focus stops on " << nomeDe(w).toStdString()
                              << (!w->isVisible() ? ", not shown" : !w->isEnabled() ? ", disabled" : ", without room");
                paradas << nomeDe(w) + QStringLiteral(" (not seen)");
                return;
            }
            if (ePushButton(w)) {
                if (w->objectName() != QLatin1String(passeio_.botao)) {
                    ADD_FAILURE() << passeio_.classe << ": Enter meets " << nomeDe(w).toStdString() << " before "
                                  << passeio_.botao << " (it would press it)";
                    paradas << nomeDe(w);
                    return;
                }
                paradas << nomeDe(w) + QStringLiteral(" [pressed]");
                pressionado = true;
                QTest::keyClick(w, Qt::Key_Return);
                QCoreApplication::processEvents();
                // Still open: the focus stays where the user sees it, once the form is active
                // again (a preview or list it opened has closed).
                if (d.isVisible()) {
                    teste::AtivaJanela(&d);
                    QWidget *foco = d.focusWidget();
                    paradas << QStringLiteral("(then the focus on %1)").arg(nomeDe(foco));
                    if (!foco || !foco->isVisible() || !foco->isEnabled() || foco->visibleRegion().isEmpty())
                        ADD_FAILURE() << passeio_.classe << ": after " << passeio_.botao << " the focus is on "
                                      << nomeDe(foco).toStdString() << ", which the user cannot see";
                }
                return;
            }
            if (++vezes[w] > 2) {
                ADD_FAILURE() << passeio_.classe << ": Enter goes round the form and never reaches " << passeio_.botao
                              << "; stops: " << paradas.join(QStringLiteral(" > ")).toStdString();
                return;
            }
            paradas << nomeDe(w);
            // The value the field needs, typed over what it holds, once.
            for (const auto &[campo, texto] : passeio_.valores) {
                if (campo != w->objectName() || digitados.contains(campo))
                    continue;
                digitados.insert(campo);
                if (auto *ed = qobject_cast<QLineEdit *>(w))
                    ed->selectAll();
                for (const QChar c : texto)
                    QTest::keyClick(QApplication::focusWidget(), char(c.unicode()));
                paradas.last() += QStringLiteral(" \"") + texto + QLatin1Char('"');
            }
            // Enter only, a memo too: Enter on its empty last line leaves it.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QCoreApplication::processEvents();
        }
        if (!pressionado && d.isVisible())
            ADD_FAILURE() << passeio_.classe << ": Enter never reached " << passeio_.botao;
    }

    const Passeio &passeio_;
    ManipuladorModal *anterior_;
};

// The first menu item that opens the class, among those the menus offer.
QString itemDe(const MenusPrincipais &menus, const QString &classe)
{
    for (int m = 0; m < QuantidadeMenus; ++m) {
        const DefinicaoMenu &d = DefinicoesMenus()[m];
        for (int i = 0; i < d.quantidade; ++i)
            if (QLatin1String(d.itens[i].classe) == classe && menus.alcancavel(QString::fromLatin1(d.itens[i].nome)))
                return QString::fromLatin1(d.itens[i].nome);
    }
    return QString();
}

class CaminhoEnter : public CaminhoPrograma {};

TEST_P(CaminhoEnter, DoPrimeiroCampoAoBotaoPrincipal)
{
    const Passeio *p = nullptr;
    for (const Passeio &x : passeios())
        if (QLatin1String(x.classe) == std::get<0>(GetParam())->classe)
            p = &x;
    ASSERT_TRUE(p);
    const Caminho &c = *std::get<0>(GetParam());
    prepara(c);
    const QString item = itemDe(*principal_->Menus, c.classe);
    ASSERT_FALSE(item.isEmpty()) << c.classe.toStdString() << " is on no menu item";
    Caminho relatado = c;
    relatado.item = item;
    Respostas msgs;
    teste::CapturaPrevia previas;   // a report's preview, closed once its pages are made
    QStringList paradas;
    bool pressionado = false;
    {
        Passeador passeador(*p);
        principal_->Menus->escolhe(item);
        ASSERT_TRUE(passeador.aberto_) << item.toStdString() << " opened no form";
        paradas = passeador.paradas;
        pressionado = passeador.pressionado;
    }
    for (const rel::Documento &doc : previas.documentos)
        paradas << QStringLiteral("(preview of %1 page(s))").arg(doc.paginas.size());
    for (const QString &m : msgs.textos)
        paradas << QStringLiteral("(message: ") + QString(m).replace(QLatin1Char('\r'), QLatin1Char(' ')) + QLatin1Char(')');
    RelataCaminhoEnter(relatado, paradas);
    EXPECT_TRUE(pressionado) << p->classe << ": " << p->botao << " was not pressed by Enter; stops: "
                             << paradas.join(QStringLiteral(" > ")).toStdString();
}

// The walks as paths: the form's class as the name, no fields to follow.
std::vector<const Caminho *> caminhosDosPasseios()
{
    static std::vector<Caminho> tabela;
    if (tabela.empty()) {
        for (const Passeio &p : passeios()) {
            Caminho c;
            c.nome = QString::fromLatin1(p.classe) + QStringLiteral("_Enter");
            c.classe = QString::fromLatin1(p.classe);
            c.preparo = p.preparo;
            tabela.push_back(c);
        }
    }
    std::vector<const Caminho *> r;
    for (const Caminho &c : tabela)
        r.push_back(&c);
    return r;
}

INSTANTIATE_TEST_SUITE_P(Formularios, CaminhoEnter,
                         ::testing::Combine(::testing::ValuesIn(caminhosDosPasseios()), ::testing::Values(Modo::Enter)),
                         [](const ::testing::TestParamInfo<CaminhoEnter::ParamType> &i) {
                             return std::get<0>(i.param)->classe.toStdString();
                         });

class CaminhoEnterCobertura : public teste::ProgramaMontado {};

// Every form the menus open is walked by Enter: by a path of its own or by the walk above.
TEST_F(CaminhoEnterCobertura, CadaFormularioDoMenuEPercorridoPorEnter)
{
    QSet<QString> percorridos;
    for (const Caminho *c : CaminhosPorEnter())
        if (const ItemMenu *it = ItemMenuDe(c->item))
            percorridos.insert(QString::fromLatin1(it->classe));
    for (const Passeio &p : passeios())
        percorridos.insert(QString::fromLatin1(p.classe));
    QStringList faltam;
    for (int m = 0; m < QuantidadeMenus; ++m) {
        const DefinicaoMenu &d = DefinicoesMenus()[m];
        for (int i = 0; i < d.quantidade; ++i) {
            const QString classe = QString::fromLatin1(d.itens[i].classe);
            if (classe.isEmpty() || TipoRegistroDoForm(classe) != TipoRegistro::Form || percorridos.contains(classe)
                || faltam.contains(classe))
                continue;
            faltam << classe;
        }
    }
    EXPECT_TRUE(faltam.isEmpty()) << faltam.size() << " forms of the menus walked by Enter by nothing: "
                                  << faltam.join(QStringLiteral(", ")).toStdString();
}

} // namespace
