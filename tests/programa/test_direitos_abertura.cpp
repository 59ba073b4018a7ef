// A register opened from another form (a cheque form's "Banco não localizado.  Deseja
// incluir novo banco ?", a lookup list's "&Incluir") asks for its own rights, as the menus
// do: a user holding no menu item that opens it is told "Usuário atual não tem acesso a
// essa rotina." and it does not open; with one of those items it opens.  One table over
// every such opening in the program, each driven as the user does it, on the forms and
// lists the program makes.

#include "confirmation/tfpaconfrch.h"
#include "core/loc/formloc.h"
#include "app/main_programa.h"
#include "core/mensagens.h"
#include "core/principal/programa.h"
#include "core/principal/tfprincipal.h"
#include "core/menus/menus_principais.h"
#include "core/menus/registro_formularios.h"
#include "core/modulos/modulos.h"
#include "core/relogio.h"
#include "core/ui/modal.h"
#include "core/usecundaria.h"
#include "core/usecundaria_dados.h"
#include "catalogue/corloc.h"
#include "catalogue/enfloc.h"
#include "catalogue/tipcalcloc.h"
#include "finance/tfrchinc.h"
#include "finance/tfrecbaixa.h"
#include "finance/troca_forms.h"
#include "parties/fornecloc.h"
#include "parties/historico_modulorel.h"
#include "parties/loc/tfclloc.h"
#include "catalogue/tfmdprodloc.h"
#include "catalogue/tfmpprodloc.h"
#include "catalogue/tfpaprodloc.h"
#include "support/banco_teste.h"
#include "support/dialogos_teste.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <functional>

using namespace vx;

namespace {

const QString Recusa = QStringLiteral("Usuário atual não tem acesso a essa rotina.");

// Answers every question "Sim" and keeps the texts.
class RespondeSim : public CanalMensagens {
public:
    RespondeSim() : anterior_(InstalaCanalMensagens(this)) {}
    ~RespondeSim() override { InstalaCanalMensagens(anterior_); }
    BotaoMsg mostra(TipoMsg, const QString &texto, const QList<BotaoMsg> &botoes) override
    {
        textos << texto;
        return botoes.contains(BotaoMsg::Sim) ? BotaoMsg::Sim : (botoes.isEmpty() ? BotaoMsg::Ok : botoes.first());
    }
    QStringList textos;

private:
    CanalMensagens *anterior_;
};

// The first dialog is the form the user works in: the step drives it, then it is closed.
// Every dialog it opens in turn is noted by its class and closed at once.
class Abertura : public ManipuladorModal {
public:
    explicit Abertura(std::function<void(QDialog &)> passo)
        : passo_(std::move(passo)), anterior_(InstalaManipuladorModal(this))
    {
    }
    ~Abertura() override { InstalaManipuladorModal(anterior_); }
    int executa(QDialog &d) override
    {
        if (emUso_) {
            abertos << QString::fromLatin1(d.metaObject()->className()).section(QStringLiteral("::"), -1);
            d.reject();
            return QDialog::Rejected;
        }
        emUso_ = true;
        teste::AtivaJanela(&d);
        passo_(d);
        emUso_ = false;
        if (d.isVisible())
            d.reject();
        return d.result();
    }
    QString escolhe(const PedidoEscolha &) override { return QString(); }
    QStringList abertos;

private:
    std::function<void(QDialog &)> passo_;
    ManipuladorModal *anterior_;
    bool emUso_ = false;
};

// The user leaves the bank code with a code no bank has (the field's exit, as Tab does).
void bancoDesconhecido(QLineEdit *banco, QWidget *seguinte)
{
    banco->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(banco->hasFocus()) << "bank field not reachable";
    banco->setText(QStringLiteral("999"));
    seguinte->setFocus(Qt::TabFocusReason);
}

template <class F>
F &como(QDialog &d)
{
    return dynamic_cast<F &>(d);
}

void incluiNaLista(QDialog &d)
{
    auto &l = dynamic_cast<FormLoc &>(d);
    ASSERT_NE(l.BtnIncluir, nullptr);
    ASSERT_TRUE(l.BtnIncluir->isEnabled());
    l.BtnIncluir->click();
}

class DireitosAbertura : public ::testing::Test {
protected:
    void SetUp() override
    {
        CriaModulos();
        FModule->Conecta(banco_.caminho(), QStringLiteral("masterkey"));
        InstalaRelogio([] { return QDateTime(QDate(2024, 5, 17), QTime(10, 30, 15)); });
        principal_ = CriaFormulariosNucleo();
        CriaFormulariosSubsistemas(principal_);
        db::Conexao *c = FModule->conexao();
        c->executa(QStringLiteral("insert into PAPED (CODIGO, DTPEDIDO, GRADE, CLIENTE, VRBRUTO, VRLIQ, FLAG) "
                                  "values ('1520', '2024-05-17', 'Não', 'CLIENTE', 1000, 1000, 1)"));
        c->executa(QStringLiteral("insert into PAPEDC (ID, CODIGO, CODPED, DTCONF, VRBRUTO, VRLIQ, FLAG) "
                                  "values (1, '02', '1520', '2024-05-17', 1000, 1000, 1)"));
        c->executa(QStringLiteral("insert into CLIENTE (CODIGO, NOME, PJ, FLAG) values (7, 'CLIENTE 7', 'Sim', 1)"));
        c->executa(QStringLiteral("insert into FUNCION (CODIGO, NOME, CARGO, FLAG) values (3, 'VEND', 'Vendedor(a)', 1)"));
        // An ordinary user; each case gives him the menu items it needs.
        usuario_ = Cripto(QStringLiteral("C"), QStringLiteral("MARIA"), ChaveUsuario);
        c->executa(QStringLiteral("insert into SENHA (CODIGO, USUARIO, SENHA, ACESSO) values (?, ?, ?, ?)"),
                   {2, usuario_, Cripto(QStringLiteral("C"), QStringLiteral("123"), ChaveUsuario), QStringLiteral("comum")});
        UsuarioAtual = QStringLiteral("MARIA");
        Administrador = false;
    }
    void TearDown() override
    {
        Administrador = false;
        DestroiFormulariosSubsistemas();
        DestroiModuloRel();
        DestroiFormulariosNucleo();
        DestroiModulos();
        InstalaRelogio({});
        UsuarioAtual.clear();
    }

    // The user's rights become exactly these menu items.
    void direitos(const QStringList &itens)
    {
        db::Conexao *c = FModule->conexao();
        c->executa(QStringLiteral("delete from ACESSO"));
        for (const QString &i : itens)
            c->executa(QStringLiteral("insert into ACESSO (USUARIO, MENU) values (?, ?)"), {usuario_, AcessoMenu::cifraItem(i)});
        db::DataSet *s = FModule->IBDSSenha;
        s->close();
        s->open();
        ASSERT_TRUE(s->locate(QStringLiteral("USUARIO"), {usuario_}));
    }

    teste::BancoTeste banco_;
    QWidget *principal_ = nullptr;
    QString usuario_;
};

// Shows the form the user works in, with the step that drives it; the classes of the
// dialogs it opened.
using Mostra = std::function<QStringList(std::function<void(QDialog &)>)>;

// A form made by the registry as its menu item makes it.
Mostra menu(const char *classe)
{
    return [classe](std::function<void(QDialog &)> passo) {
        Abertura a(std::move(passo));
        QDialog *f = FabricaDoForm(QString::fromLatin1(classe))(nullptr, AjustesAbertura{});
        ExecutaModal(*f);
        delete f;
        return a.abertos;
    };
}

template <class F, class... Args>
Mostra direto(Args... args)
{
    return [args...](std::function<void(QDialog &)> passo) {
        Abertura a(std::move(passo));
        F f(args...);
        ExecutaModal(f);
        return a.abertos;
    };
}

template <class L>
Mostra lista(L *&global, std::function<void(L &)> ajusta = {})
{
    return [&global, ajusta](std::function<void(QDialog &)> passo) {
        if (!global) {
            ADD_FAILURE() << "list not made";
            return QStringList();
        }
        if (ajusta)
            ajusta(*global);
        Abertura a(std::move(passo));
        ExecutaModal(*global);
        return a.abertos;
    };
}

TEST_F(DireitosAbertura, RegistroAbertoDeOutroFormularioPedeSeuDireito)
{
    struct Caso {
        const char *abertoDe;   // where the user is, and what he does
        const char *alvo;       // the register it opens
        const char *item;       // a menu item that opens the register
        Mostra mostra;
        std::function<void(QDialog &)> passo;
    };
    auto bancoDe = [](auto campos) {
        return [campos](QDialog &d) {
            auto [banco, seguinte] = campos(d);
            bancoDesconhecido(banco, seguinte);
        };
    };
    auto paginaCheque = [](FormTroca &f, PaginaChTroca *ch) {
        // The exchange's client and salesperson come first, typed in their fields.
        f.EdCodClienteTr->setFocus(Qt::TabFocusReason);
        f.EdCodClienteTr->setText(QStringLiteral("7"));
        f.EdCodVendTr->setFocus(Qt::TabFocusReason);
        f.EdCodVendTr->setText(QStringLiteral("3"));
        f.EdObsTr->setFocus(Qt::TabFocusReason);
        if (auto *abas = f.findChild<QTabWidget *>())
            for (int i = 0; i < abas->count(); ++i)
                if (abas->widget(i)->isAncestorOf(ch->EdCodBanco))
                    abas->setCurrentIndex(i);
        return std::pair<QLineEdit *, QWidget *>(ch->EdCodBanco, ch->MEdCheque);
    };
    const Caso casos[] = {
        // The six cheque forms: an unknown bank, "Sim" to including it.
        {"TFRChInc, Banco", "TFBancoInc", "MenuPADocBanco", menu("TFRChInc"),
         bancoDe([](QDialog &d) {
             auto &f = como<TFRChInc>(d);
             return std::pair<QLineEdit *, QWidget *>(f.EdCodBanco, f.MEdCheque);
         })},
        {"TFPAConfRCh (pagamento em cheque), Banco", "TFBancoInc", "MenuMPDocBanco",
         direto<TFPAConfRCh>(false, QStringLiteral("02"), QStringLiteral("1520"), static_cast<QWidget *>(nullptr)),
         bancoDe([](QDialog &d) {
             auto &f = como<TFPAConfRCh>(d);
             return std::pair<QLineEdit *, QWidget *>(f.EdCodBanco, f.MEdCheque);
         })},
        {"TFRecBaixaRCh (baixa por conta em cheque), Banco", "TFBancoInc", "MenuMDDocBanco",
         direto<TFRecBaixaRCh>(QStringLiteral("10"), QDate(2024, 5, 17), Fixo::deTexto(QStringLiteral("100")),
                               static_cast<QWidget *>(nullptr)),
         bancoDe([](QDialog &d) {
             auto &f = como<TFRecBaixaRCh>(d);
             return std::pair<QLineEdit *, QWidget *>(f.EdCodBanco, f.MEdCheque);
         })},
        {"TFTrocaRCh (cheque a ser trocado), Banco", "TFBancoInc", "MenuPADocBanco",
         direto<TFTrocaRCh>(static_cast<QWidget *>(nullptr)), bancoDe([](QDialog &d) {
             auto &f = como<TFTrocaRCh>(d);
             return std::pair<QLineEdit *, QWidget *>(f.EdCodBanco, f.MEdCheque);
         })},
        {"TFRChTroca, Banco do cheque novo", "TFBancoInc", "MenuPADocBanco", menu("TFRChTroca"),
         bancoDe([paginaCheque](QDialog &d) {
             auto &f = como<TFRChTroca>(d);
             return paginaCheque(f, f.ch);
         })},
        {"TFRecRChTroca, Banco do cheque novo", "TFBancoInc", "MenuPADocBanco", menu("TFRecRChTroca"),
         bancoDe([paginaCheque](QDialog &d) {
             auto &f = como<TFRecRChTroca>(d);
             return paginaCheque(f, f.ch);
         })},
        // The lookup lists' "&Incluir".
        {"TFClLoc (pessoa jurídica), Incluir", "TFCLPJInc", "MenuPAClientePJInc",
         lista<TFClLoc>(FClLoc, [](TFClLoc &l) { l.PessoaJuridica = true; }), incluiNaLista},
        {"TFClLoc (pessoa física), Incluir", "TFClPFInc", "MenuPAClientePFInc",
         lista<TFClLoc>(FClLoc, [](TFClLoc &l) { l.PessoaJuridica = false; }), incluiNaLista},
        {"TFFornecLoc (pessoa jurídica), Incluir", "TFFornecInc", "MenuMPFornecInc",
         lista<TFFornecLoc>(FFornecLoc, [](TFFornecLoc &l) { l.PessoaJuridica = true; }), incluiNaLista},
        {"TFFornecLoc (pessoa física), Incluir", "TFFornecFInc", "MenuMDFornecPFInc",
         lista<TFFornecLoc>(FFornecLoc, [](TFFornecLoc &l) { l.PessoaJuridica = false; }), incluiNaLista},
        {"TFCorLoc, Incluir", "TFCor", "MenuOutrosCor", lista<TFCorLoc>(FCorLoc), incluiNaLista},
        {"TFTipCalcLoc, Incluir", "TFTipCalc", "MenuOutrosTC", lista<TFTipCalcLoc>(FTipCalcLoc), incluiNaLista},
        {"TFPAProdLoc, Incluir", "TFPAEntInc", "MenuPAEstEntInc",
         lista<TFPAProdLoc>(FPAProdLoc, [](TFPAProdLoc &l) { l.PermiteIncluir = true; }), incluiNaLista},
        {"TFMPProdLoc, Incluir", "TFMPEntInc", "MenuMPEstEntCGI",
         lista<TFMPProdLoc>(FMPProdLoc, [](TFMPProdLoc &l) { l.PermiteIncluir = true; }), incluiNaLista},
        {"TFMDProdLoc, Incluir", "TFMDEntInc", "MenuMDEstEntInc",
         lista<TFMDProdLoc>(FMDProdLoc, [](TFMDProdLoc &l) { l.PermiteIncluir = true; }), incluiNaLista},
        // Registers no menu item opens: full access only.
        {"TFEnfCorLoc, Incluir", "TFEnfCorInc", nullptr, lista<TFEnfCorLoc>(FEnfCorLoc), incluiNaLista},
        {"TFEnfTipoLoc, Incluir", "TFEnfTipo", nullptr, lista<TFEnfTipoLoc>(FEnfTipoLoc), incluiNaLista},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.abertoDe);
        const QString alvo = QString::fromLatin1(c.alvo);
        // Without a right to the register (every other item granted).
        {
            QStringList outros{QStringLiteral("MenuPAClientePFInc")};
            if (c.item)
                outros.removeAll(QString::fromLatin1(c.item));
            direitos(outros);
            RespondeSim msgs;
            const QStringList abertos = c.mostra(c.passo);
            EXPECT_FALSE(abertos.contains(alvo)) << abertos.join(", ").toStdString();
            EXPECT_TRUE(msgs.textos.contains(Recusa)) << msgs.textos.join(" | ").toStdString();
        }
        // With a menu item that opens it (or full access, for a register no item opens).
        {
            if (c.item) {
                direitos({QString::fromLatin1(c.item)});
            } else {
                direitos({});
                Administrador = true;
            }
            RespondeSim msgs;
            const QStringList abertos = c.mostra(c.passo);
            Administrador = false;
            EXPECT_TRUE(abertos.contains(alvo)) << abertos.join(", ").toStdString();
            EXPECT_FALSE(msgs.textos.contains(Recusa)) << msgs.textos.join(" | ").toStdString();
        }
    }
}

} // namespace
