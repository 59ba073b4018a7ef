// Keys typed by a real keyboard, through a real X server, into the lookup fields of the
// program's own forms: a key every 30 ms (xdotool; --intervalo=MS for another pace), with the lists and questions shown as
// the program shows them (exec), on a fresh copy of the test database with a few clients,
// products and banks.  Run by hand under Xvfb (bench/mede_teclado_x.sh), not by CTest.
//
// Each try types a name where a list opens, Enter three times (to the search, to the
// list's "&Exportar", to take the row), and goes on typing in the field that follows:
//
//   cidade    the natural-person client form: a city typed into "Cidade" (its first
//             letter opens the city list), then the CEP;
//   fornecedor  the same on the supplier form;
//   vendedor  the order form: Enter in the empty salesperson code, a salesperson's name in
//             the list;
//   grade     the order form with grids: a grid's code typed on the grid combo ("GA", where
//             "G12" also begins with "G");
//   cliente   the order form: Enter in the empty client code, a client's name in the list,
//             then the order's observation;
//   produto   the order form: Enter in the empty product code, a product's name, then the
//             unit, Enter, and the unit price;
//   banco     the bank register: Enter in the empty code, a bank's name, then a new name;
//   pergunta  the bank register: a code not registered and, at once, the new bank's name;
//             the question "Deseja incluir novo Banco" is answered with Alt+S once it is
//             up;
//   resposta  the bank register: a code not registered, the question answered with Alt+S
//             once it is up, and the new bank's name typed at once after the answer (while
//             the box closes and the field's rule goes on).
//   procurar  the database location: Alt+P opens its file chooser ("Procurar...") and, typed
//             on at once, the beginning of a file's name (its completion list opens on it),
//             the rest of the name and Enter;
//   transmissor  the NF-e step's chooser of the transmitter, opened over the issued document
//             as the step opens it: a path typed ahead of it, the completion list opening on
//             the program's name, the rest and Enter; the question that confirms the folder
//             answered with Alt+S once it is up.  The chooser's keys lost or sent to the form
//             beneath (its "Nº do Doc. Fiscal" changed, the form closed) are counted.
//
// What is counted per try: the keys lost (characters missing from, or foreign to, the
// list's search text and the field typed after it), a row taken whose name does not begin
// with what was typed, and a list or question left open when the keys are over.  The
// figures are given by entry of the form in the run (each try is the form's next entry,
// made ready as after a save): the first, the second, the third, and the later ones.
//
//     bench_teclado_x [TENTATIVAS] [--lento=MS] [--intervalo=MS] [CENARIO...]
//
// --lento=MS makes every statement wait MS milliseconds first, as on a busy server: the keys
// struck while a field looks something up wait for the program.

#include "app/main_programa.h"
#include "core/db/conexao.h"
#include "core/db/dataset.h"
#include "core/loc/formloc.h"
#include "core/modulos/modulos.h"
#include "core/modulos/tfmodule.h"
#include "core/modulos/tfmoduledoc.h"
#include "core/modulos/tfmodulepa.h"
#include "core/configbd/tfconfigbd.h"
#include "core/controle.h"
#include "core/principal/programa.h"
#include "core/ui/formbase.h"
#include "core/ui/modal.h"
#include "core/usecundaria_dados.h"
#include "parties/bancoinc.h"
#include "parties/bancoloc.h"
#include "parties/cliente_inc.h"
#include "parties/fornecinc.h"
#include "parties/funcloc.h"
#include "parties/loc/tfcidadeloc.h"
#include "parties/loc/tfclloc.h"
#include "catalogue/tfpaprodloc.h"
#include "fiscal_issued/nfe_troca.h"
#include "fiscal_issued/padf_inc_form.h"
#include "sales/pedido_inc.h"
#include "support/banco_teste.h"
#include "support/nome_tecla.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

using namespace vx;

namespace {

// Milliseconds between two keys struck.
int IntervaloTeclas = 30;

// Characters to insert or delete to turn one text into the other.
int Diferenca(const QString &a, const QString &b)
{
    std::vector<int> linha(size_t(b.size()) + 1);
    for (int j = 0; j <= b.size(); ++j)
        linha[size_t(j)] = j;
    for (int i = 1; i <= a.size(); ++i) {
        int diagonal = linha[0];
        linha[0] = i;
        for (int j = 1; j <= b.size(); ++j) {
            const int acima = linha[size_t(j)];
            linha[size_t(j)] = a.at(i - 1) == b.at(j - 1) ? diagonal : std::min(linha[size_t(j)], linha[size_t(j - 1)]) + 1;
            diagonal = acima;
        }
    }
    return linha[size_t(b.size())];
}

QString SoDigitosDe(const QString &t)
{
    QString r;
    for (const QChar c : t)
        if (c.isDigit())
            r += c;
    return r;
}

// xdotool's command for the keys, one every IntervaloTeclas ms: each character as its key
// ('\n' and '\t' as Return and Tab, the marks of a path by their names), "{alt+p}" as written.
QStringList ArgumentosXdotool(const QString &teclas)
{
    QStringList args{QStringLiteral("key"), QStringLiteral("--delay"), QString::number(IntervaloTeclas)};
    for (int i = 0; i < teclas.size(); ++i) {
        const QChar c = teclas.at(i);
        const int fim = c == QLatin1Char('{') ? teclas.indexOf(QLatin1Char('}'), i) : -1;
        if (fim > i) {
            args << teclas.mid(i + 1, fim - i - 1);
            i = fim;
            continue;
        }
        switch (c.unicode()) {
        case '\n': args << QStringLiteral("Return"); break;
        case '\t': args << QStringLiteral("Tab"); break;
        case ' ': args << QStringLiteral("space"); break;
        case '/': args << QStringLiteral("slash"); break;
        case '.': args << QStringLiteral("period"); break;
        case '-': args << QStringLiteral("minus"); break;
        case '_': args << QStringLiteral("underscore"); break;
        default: args << QString(c); break;
        }
    }
    return args;
}

// One try: what to do before the keys, the keys, and what came of them.
struct Tentativa {
    std::function<QWidget *()> prepara;   // the field the keys start in
    std::function<void()> abre;           // as the keys start: opens the window they are for
    QString teclas;
    bool respondeSim = false;             // the question answered with Alt+S once up
    QString aposResposta;                 // typed right after the answer
    std::function<void(int &perdidas, bool &errada)> confere;
};

// What came of the tries of one entry of the form (the first, second, third, or later).
struct Contagem {
    int tentativas = 0, perdidas = 0, erradas = 0, abertas = 0, comPerda = 0;
    // Tries that never ended (the keys' tool stuck, or the form never given the keyboard
    // back): the run stops at the first.
    int paradas = 0;
};

struct Cenario {
    QString nome;
    QDialog *form = nullptr;
    std::function<Tentativa(int)> tentativa;
    int tentativas = 0;
    Contagem porEntrada[4];
    QStringList exemplos;
};

// The modal window in front other than the form (a list, a question), or none.
QWidget *ModalNaFrente(QDialog *form)
{
    QWidget *w = QApplication::activeModalWidget();
    return w && w != form && w->isVisible() ? w : nullptr;
}

// Which window and field each key reached ("TFCidadeLoc/EdLoc:F"), in the order the program
// read them, and which window held the keyboard between them ("teclado>Cidades"): the path of
// a failing try's keys.
class CaminhoTeclas : public QObject {
public:
    CaminhoTeclas()
    {
        qApp->installEventFilter(this);
        connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow *j) {
            passos_ << QStringLiteral("teclado>") + (j ? j->objectName() : QStringLiteral("-"));
        });
    }
    ~CaminhoTeclas() override { qApp->removeEventFilter(this); }
    CaminhoTeclas(const CaminhoTeclas &) = delete;
    CaminhoTeclas &operator=(const CaminhoTeclas &) = delete;

    void limpa()
    {
        passos_.clear();
        janelas_.clear();
        ultimo_ = nullptr;
        primeiroTempo_ = 0;
    }
    QString texto() const { return passos_.join(QLatin1Char(' ')); }
    // The keys that reached a field of janela.
    int em(const QWidget *janela) const { return int(std::count(janelas_.begin(), janelas_.end(), janela)); }

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        if (evento->type() != QEvent::KeyPress || !objeto->isWidgetType())
            return false;
        auto *w = static_cast<QWidget *>(objeto);
        const auto *k = static_cast<QKeyEvent *>(evento);
        // A key is sent to the focus widget and then up to its parents: noted where it
        // arrived first (the next key may be made at the same address).
        if (evento == ultimo_ && k->timestamp() == ultimoTempo_ && ultimoCampo_ && w != ultimoCampo_
            && w->isAncestorOf(ultimoCampo_))
            return false;
        ultimo_ = evento;
        ultimoTempo_ = k->timestamp();
        ultimoCampo_ = w;
        QString tecla = teste::NomeDaTecla(*k);
        if (k->modifiers() & Qt::AltModifier)
            tecla = QStringLiteral("Alt+") + tecla;
        auto nome = [](const QObject *o) {
            return o->objectName().isEmpty() ? QString::fromLatin1(o->metaObject()->className()) : o->objectName();
        };
        // With the X server's time of the stroke, from the try's first key: the pace the
        // program was typed at.
        if (primeiroTempo_ == 0)
            primeiroTempo_ = k->timestamp();
        passos_ << nome(w->window()) + QLatin1Char('/') + nome(w) + QLatin1Char(':') + tecla + QLatin1Char('@')
                       + QString::number(qint64(k->timestamp()) - qint64(primeiroTempo_));
        janelas_.push_back(w->window());
        return false;
    }

private:
    QStringList passos_;
    std::vector<const QWidget *> janelas_;   // compared only, never read
    const QEvent *ultimo_ = nullptr;
    quint64 ultimoTempo_ = 0;
    quint64 primeiroTempo_ = 0;
    QPointer<QWidget> ultimoCampo_;
};

void ImprimeResultados(const std::vector<Cenario> &cenarios)
{
    std::printf("%d ms por tecla\n", IntervaloTeclas);
    std::printf("%-12s %-8s %10s %15s %19s %14s %16s %8s\n", "lista", "entrada", "tentativas", "teclas_perdidas",
                "tentativas_c/_perda", "linhas_erradas", "deixadas_abertas", "paradas");
    const char *entradas[] = {"1a", "2a", "3a", "4a+"};
    for (const Cenario &c : cenarios) {
        for (int e = 0; e < 4; ++e) {
            const Contagem &n = c.porEntrada[e];
            if (n.tentativas > 0)
                std::printf("%-12s %-8s %10d %15d %19d %14d %16d %8d\n", qPrintable(c.nome), entradas[e], n.tentativas,
                            n.perdidas, n.comPerda, n.erradas, n.abertas, n.paradas);
        }
        for (const QString &e : c.exemplos)
            std::printf("    %s: %s\n", qPrintable(c.nome), qPrintable(e));
    }
    std::fflush(stdout);
}

class Bancada : public QObject {
public:
    Bancada(std::vector<Cenario> &cenarios, int vezes) : cenarios_(cenarios), vezes_(vezes) {}

    // A try that has not ended after this long is stuck (a window the keys did not expect):
    // said, and the run ends.
    void vigia()
    {
        auto *t = new QTimer(this);
        connect(t, &QTimer::timeout, this, [this] {
            if (relogioTentativa_.isValid() && relogioTentativa_.elapsed() > 20000) {
                para(QStringLiteral("tentativa parada"), 3);
            }
        });
        t->start(1000);
    }

    void comeca()
    {
        if (indice_ >= int(cenarios_.size())) {
            QCoreApplication::exit(0);
            return;
        }
        Cenario &c = cenarios_[size_t(indice_)];
        c.form->move(40, 40);
        QTimer::singleShot(200, this, [this] { proxima(); });
        ExecutaModal(*c.form);
    }

private:
    Cenario &atual() { return cenarios_[size_t(indice_)]; }

    // The try under way never ended: counted, with what was in front and the keys' path, and
    // the run ends with the figures so far.
    [[noreturn]] void para(const QString &motivo, int codigo)
    {
        Cenario &c = cenarios_[size_t(std::min(indice_, int(cenarios_.size()) - 1))];
        QWidget *w = ModalNaFrente(c.form);
        auto *m = qobject_cast<QMessageBox *>(w);
        const QString nota = QStringLiteral("%1 (na frente: %2 %3)")
                                 .arg(motivo, w ? QString::fromLatin1(w->metaObject()->className()) : QStringLiteral("nada"),
                                      m ? m->text() : QString());
        std::fprintf(stderr, "%s: %s\n", qPrintable(c.nome), qPrintable(nota));
        Contagem &n = c.porEntrada[std::min(c.tentativas, 3)];
        ++n.tentativas;
        ++n.paradas;
        c.exemplos << QStringLiteral("entrada %1: %2; teclas: %3").arg(c.tentativas + 1).arg(nota, caminho_.texto());
        ImprimeResultados(cenarios_);
        std::fflush(nullptr);
        std::_Exit(codigo);
    }

    void proxima()
    {
        if (qEnvironmentVariableIsSet("VX_BANCADA_DEPURA"))
            std::fprintf(stderr, "proxima %s %d\n", qPrintable(atual().nome), atual().tentativas);
        Cenario &c = atual();
        if (c.tentativas >= vezes_) {
            c.form->done(QDialog::Rejected);
            ++indice_;
            QTimer::singleShot(0, this, [this] { comeca(); });
            return;
        }
        relogioTentativa_.start();
        caminho_.limpa();
        t_ = c.tentativa(c.tentativas);
        c.form->activateWindow();
        c.form->raise();
        // Made ready as the program makes a form ready after a save: no field is left by it.
        QWidget *campo = nullptr;
        auto prepara = [this, &campo] {
            campo = t_.prepara();
            campo->setFocus(Qt::OtherFocusReason);
        };
        if (auto *f = qobject_cast<FormBase *>(c.form))
            f->semSaidas(prepara);
        else
            prepara();
        relogio_.start();
        esperaFoco(campo);
    }

    // Typing starts once the window system gives the form the keyboard.
    void esperaFoco(QWidget *campo)
    {
        if (QGuiApplication::focusWindow() == atual().form->windowHandle() && campo->hasFocus()) {
            QTimer::singleShot(100, this, [this] { digita(); });
            return;
        }
        if (relogio_.elapsed() > 5000) {
            para(QStringLiteral("o formulário não recebeu o teclado"), 2);
        }
        QTimer::singleShot(20, this, [this, campo] { esperaFoco(campo); });
    }

    void digita()
    {
        if (qEnvironmentVariableIsSet("VX_BANCADA_DEPURA"))
            std::fprintf(stderr, "digita %s\n", qPrintable(t_.teclas));
        auto *p = new QProcess(this);
        connect(p, &QProcess::finished, this, [this, p] {
            p->deleteLater();
            relogio_.start();
            if (t_.respondeSim)
                esperaPergunta();
            else
                assenta();
        });
        p->start(QStringLiteral("xdotool"), ArgumentosXdotool(t_.teclas));
        // The window opened while the keys are struck (its own loop runs the rest of the try).
        if (t_.abre)
            QTimer::singleShot(0, this, [this] {
                // A copy: the try is replaced by the next one if this one is given up while
                // the window is up.
                const std::function<void()> abre = t_.abre;
                abrindo_ = true;
                abre();
                abrindo_ = false;
            });
    }

    void esperaPergunta()
    {
        if (qobject_cast<QMessageBox *>(ModalNaFrente(atual().form)) || relogio_.elapsed() > 3000) {
            auto *p = new QProcess(this);
            connect(p, &QProcess::finished, this, [this, p] {
                p->deleteLater();
                relogio_.start();
                assenta();
            });
            QStringList args = ArgumentosXdotool(t_.aposResposta);
            args.insert(3, QStringLiteral("alt+s"));
            p->start(QStringLiteral("xdotool"), args);
            return;
        }
        QTimer::singleShot(20, this, [this] { esperaPergunta(); });
    }

    // The program reads the last keys; a list or question still open then is left open
    // by the keys: counted, and closed.
    void assenta()
    {
        if (qEnvironmentVariableIsSet("VX_BANCADA_DEPURA"))
            std::fprintf(stderr, "assenta %lld %s\n", relogio_.elapsed(),
                         ModalNaFrente(atual().form) ? ModalNaFrente(atual().form)->metaObject()->className() : "-");
        // A list or chooser still up may still be waiting for the window manager to give it the
        // keyboard (the program holds the keys for it up to 5 s): left open only after that.
        if (relogio_.elapsed() < 600 || (ModalNaFrente(atual().form) && relogio_.elapsed() < 8000)) {
            QTimer::singleShot(50, this, [this] { assenta(); });
            return;
        }
        // The windows are closed but what opened them has not returned yet (it stores what
        // was chosen after its last window closed): what the try stored is read once it has.
        if (abrindo_ && !ModalNaFrente(atual().form) && relogio_.elapsed() < 8000) {
            if (!esperouAbre_)
                std::fprintf(stderr, "%s: entrada %d: as janelas fechadas, a abertura ainda em curso após %lld ms\n",
                             qPrintable(atual().nome), atual().tentativas + 1, relogio_.elapsed());
            esperouAbre_ = true;
            QTimer::singleShot(50, this, [this] { assenta(); });
            return;
        }
        if (esperouAbre_)
            std::fprintf(stderr, "%s: entrada %d: a abertura voltou após %lld ms%s\n", qPrintable(atual().nome),
                         atual().tentativas + 1, relogio_.elapsed(), abrindo_ ? " (não voltou)" : "");
        esperouAbre_ = false;
        Cenario &c = atual();
        bool aberta = false;
        while (QWidget *w = ModalNaFrente(c.form)) {
            if (!aberta) {
                QString nota = QString::fromLatin1(w->metaObject()->className());
                if (auto *l = qobject_cast<FormLoc *>(w))
                    nota += QStringLiteral(" busca \"%1\"").arg(l->EdLoc->text());
                if (auto *m = qobject_cast<QMessageBox *>(w))
                    nota += QStringLiteral(" \"%1\"").arg(m->text());
                exemplo_ = QStringLiteral("aberta: ") + nota;
            }
            aberta = true;
            if (auto *d = qobject_cast<QDialog *>(w))
                d->done(QDialog::Rejected);
            else
                w->close();
            QCoreApplication::processEvents();
        }
        int perdidas = 0;
        bool errada = false;
        if (!aberta)
            t_.confere(perdidas, errada);
        Contagem &n = c.porEntrada[std::min(c.tentativas, 3)];
        ++c.tentativas;
        ++n.tentativas;
        n.perdidas += perdidas;
        n.comPerda += perdidas > 0 ? 1 : 0;
        n.erradas += errada ? 1 : 0;
        n.abertas += aberta ? 1 : 0;
        if ((perdidas || errada || aberta) && c.exemplos.size() < 5)
            c.exemplos << QStringLiteral("entrada %1: %2; teclas: %3").arg(c.tentativas).arg(exemplo_, caminho_.texto());
        QTimer::singleShot(50, this, [this] { proxima(); });
    }

public:
    QString exemplo_;
    int teclasEm(const QWidget *janela) const { return caminho_.em(janela); }

private:
    std::vector<Cenario> &cenarios_;
    int vezes_;
    int indice_ = 0;
    Tentativa t_;
    // The try's window-opening function is running (its nested loops run the rest of the try).
    bool abrindo_ = false;
    bool esperouAbre_ = false;
    QElapsedTimer relogio_;
    QElapsedTimer relogioTentativa_;
    CaminhoTeclas caminho_;
};

Bancada *bancada = nullptr;

void Anota(const QString &texto)
{
    if (bancada)
        bancada->exemplo_ = texto;
}

// The keys of this try that reached a field of janela.
int TeclasEm(const QWidget *janela)
{
    return bancada ? bancada->teclasEm(janela) : 0;
}

template <class W = QLineEdit>
W *Campo(QWidget *f, const char *nome)
{
    W *w = f->findChild<W *>(QString::fromLatin1(nome));
    if (!w) {
        std::fprintf(stderr, "sem o campo %s\n", nome);
        std::exit(2);
    }
    return w;
}

void Dados(db::Conexao &c)
{
    auto executa = [&c](const QString &sql, const QVariantList &p = {}) { c.executa(sql, p); };
    executa(QStringLiteral("insert into FUNCION (CODIGO, NOME, CARGO, FLAG) values (1, 'VERA VENDEDORA', 'Vendedor(a)', 1)"));
    executa(QStringLiteral("insert into FUNCION (CODIGO, NOME, CARGO, FLAG) values (2, 'VALDO VENDEDOR', 'Vendedor(a)', 1)"));
    executa(QStringLiteral("insert into FUNCION (CODIGO, NOME, CARGO, FLAG) values (3, 'VALERIA VENDAS', 'Vendedor(a)', 1)"));
    for (const char *g : {"G12", "G34", "GA", "GB"})
        executa(QStringLiteral("insert into GRADE (CODIGO, INF, ABERTA, QT1, QT2, QT3, QT4, FLAG) values (?, 'Sim', 'Não', 3, 3, 3, 3, 1)"),
                {QString::fromLatin1(g)});
    const char *clientes[] = {"MARIA DAS DORES", "ANA MARIA", "MARIANA SOUZA", "JOSE MARIA", "ANTONIO CARLOS", "ANA PAULA",
                              "PAULO ROBERTO", "LOJA CENTRAL", "CENTRAL CALCADOS", "SAPATARIA DO CENTRO"};
    int codigo = 1;
    for (const char *n : clientes)
        executa(QStringLiteral("insert into CLIENTE (CODIGO, NOME, PJ, FLAG) values (?, ?, 'Sim', 1)"),
                {codigo++, QString::fromLatin1(n)});
    executa(QStringLiteral("insert into FPGTO (CODIGO, DESCR, TXFINANC, FLAG) values (9, 'A VISTA', 0, 1)"));
    executa(QStringLiteral("insert into COR (CODIGO, TIPO, FLAG) values ('007', 'AZUL', 1)"));
    executa(QStringLiteral("insert into TIPCALC (CODIGO, TIPO, FLAG) values ('1', 'SAPATO', 1)"));
    const char *produtos[][2] = {{"P1", "TENIS CORRIDA"}, {"P2", "SAPATO SOCIAL"}, {"P3", "SANDALIA"},
                                 {"P4", "BOTA"},          {"P5", "TENIS INFANTIL"}, {"P6", "CHINELO"}};
    for (const auto &p : produtos)
        executa(QStringLiteral("insert into PAESTOQUE (CODPROD, PROD, CODCOR, CODTIPO, GRADE, UNID, VRVENDA, QT1, FLAG) "
                               "values (?, ?, '007', '1', 'Não', 'PR', 10, 500, 1)"),
                {QString::fromLatin1(p[0]), QString::fromLatin1(p[1])});
    const char *bancos[][2] = {{"001", "BANCO DO BRASIL"}, {"104", "CAIXA ECONOMICA FEDERAL"}, {"237", "BRADESCO"},
                               {"341", "ITAU UNIBANCO"},   {"033", "SANTANDER"},              {"756", "SICOOB"}};
    for (const auto &b : bancos)
        executa(QStringLiteral("insert into BANCO (CODIGO, BANCO, FLAG) values (?, ?, 1)"),
                {QString::fromLatin1(b[0]), QString::fromLatin1(b[1])});
}

// The order's header filled as a user leaves it (salesperson, payment, sale type; the client
// too when comCliente), so that the product's fields may be entered.
void CabecalhoPedido(TFPAPedInc &pedido, bool comCliente)
{
    Campo(&pedido, "EdCodVend")->setText(QStringLiteral("1"));
    Campo(&pedido, "EdVend")->setText(QStringLiteral("VERA VENDEDORA"));
    auto *p = Campo<QComboBox>(&pedido, "DBLkupCBoxFPgto");
    p->setCurrentIndex(p->findData(9));
    auto *t = Campo<QComboBox>(&pedido, "DBLkupCBoxPAPedTipo");
    t->setCurrentIndex(std::max(0, t->count() - 1));
    if (comCliente) {
        Campo(&pedido, "EdCodCliente")->setText(QStringLiteral("1"));
        Campo(&pedido, "EdCliente")->setText(QStringLiteral("MARIA DAS DORES"));
    }
}

Cenario FazCenario(const QString &nome, QDialog &form, std::function<Tentativa(int)> tentativa)
{
    Cenario c;
    c.nome = nome;
    c.form = &form;
    c.tentativa = std::move(tentativa);
    return c;
}

// Try i types the (i mod n)th of valores.
Cenario FazCenario(const QString &nome, QDialog &form, const QStringList &valores,
                   std::function<Tentativa(const QString &)> tentativa)
{
    return FazCenario(nome, form, [valores, tentativa](int i) { return tentativa(valores.at(i % valores.size())); });
}

// A city typed into "Cidade" of form (its first letter opens the city list), Enter through
// the list, and the CEP.
Cenario CenarioCidade(const QString &nome, QDialog &form)
{
    return FazCenario(nome, form, [&form](int i) {
        static const char *cidades[][2] = {{"CRATO", "CE"},  {"FORTALEZA", "CE"}, {"SOBRAL", "CE"}, {"IGUATU", "CE"},
                                            {"CAUCAIA", "CE"}, {"RUSSAS", "CE"},    {"PACATUBA", "CE"}, {"ARACATI", "CE"}};
        const QString nome = QString::fromLatin1(cidades[i % 8][0]);
        const QString uf = QString::fromLatin1(cidades[i % 8][1]);
        const QString cep = QStringLiteral("6%1").arg(1234567 + i * 7, 7, 10, QLatin1Char('0')).left(8);
        Tentativa t;
        t.prepara = [&form] {
            Campo(&form, "EdCidade")->clear();
            Campo(&form, "EdUF")->clear();
            Campo(&form, "MEdCEP")->clear();
            return Campo(&form, "EdCidade");
        };
        t.teclas = nome + QStringLiteral("\n\n\n\n") + cep;
        t.confere = [&form, nome, uf, cep](int &perdidas, bool &errada) {
            const QString busca = FCidadeLoc->EdLoc->text();
            const QString cidade = Campo(&form, "EdCidade")->text();
            const QString cepLido = SoDigitosDe(Campo(&form, "MEdCEP")->text());
            perdidas = Diferenca(nome, busca) + Diferenca(cep, cepLido);
            errada = !cidade.toUpper().startsWith(nome) || Campo(&form, "EdUF")->text() != uf;
            Anota(QStringLiteral("%1 -> busca \"%2\", cidade \"%3\"/%4, CEP \"%5\"")
                      .arg(nome, busca, cidade, Campo(&form, "EdUF")->text(), cepLido));
        };
        return t;
    });
}

// Enter in the empty salesperson code of the order, a name in the list, Enter through it.
Cenario CenarioVendedor(TFPAPedInc &pedido)
{
    const QStringList nomes{QStringLiteral("VERA"), QStringLiteral("VALDO"), QStringLiteral("VERA VEND"), QStringLiteral("VAL")};
    return FazCenario(QStringLiteral("vendedor"), pedido, nomes, [&pedido](const QString &nome) {
        Tentativa t;
        t.prepara = [&pedido] {
            pedido.LimpaPedido(false);
            CabecalhoPedido(pedido, false);
            Campo(&pedido, "EdCodVend")->clear();
            Campo(&pedido, "EdVend")->clear();
            return Campo(&pedido, "EdCodVend");
        };
        t.teclas = QStringLiteral("\n") + nome + QStringLiteral("\n\n\n");
        t.confere = [&pedido, nome](int &perdidas, bool &errada) {
            const QString busca = FFuncLoc->EdLoc->text();
            const QString escolhido = Campo(&pedido, "EdVend")->text();
            perdidas = Diferenca(nome, busca);
            errada = !escolhido.startsWith(nome);
            Anota(QStringLiteral("%1 -> busca \"%2\", vendedor(a) \"%3\"").arg(nome, busca, escolhido));
        };
        return t;
    });
}

// A grid's code typed on the grid combo of the order (with grids): "GA" must not stop at
// "G12", the first grid that begins with its "G".
Cenario CenarioGrade(TFPAPedInc &pedido)
{
    const QStringList grades{QStringLiteral("GA"), QStringLiteral("G12"), QStringLiteral("GB"), QStringLiteral("G34")};
    return FazCenario(QStringLiteral("grade"), pedido, grades, [&pedido](const QString &grade) {
        Tentativa t;
        t.prepara = [&pedido] {
            CabecalhoPedido(pedido, true);
            Campo(&pedido, "EdCodProd")->setText(QStringLiteral("P1"));
            Campo(&pedido, "EdCodCor")->setText(QStringLiteral("007"));
            Campo(&pedido, "EdCodTipo")->setText(QStringLiteral("1"));
            auto *g = Campo<QComboBox>(&pedido, "CBoxGrade");
            g->setCurrentIndex(-1);
            return g;
        };
        t.teclas = grade;
        t.confere = [&pedido, grade](int &perdidas, bool &errada) {
            const QString escolhida = Campo<QComboBox>(&pedido, "CBoxGrade")->currentText();
            perdidas = 0;
            errada = escolhida != grade;
            Anota(QStringLiteral("%1 -> grade \"%2\"").arg(grade, escolhida));
        };
        return t;
    });
}

// Enter in the empty client code of the order, a client's name in the list, Enter through
// it, and the order's observation.
Cenario CenarioCliente(TFPAPedInc &pedido)
{
    return FazCenario(QStringLiteral("cliente"), pedido, [&pedido](int i) {
        static const char *nomes[] = {"MARIA", "ANA", "PAULO", "CENTRAL", "LOJA", "JOSE"};
        const QString nome = QString::fromLatin1(nomes[i % 6]);
        const QString obs = QStringLiteral("OBS%1").arg(i);
        Tentativa t;
        t.prepara = [&pedido] {
            pedido.LimpaPedido(false);
            CabecalhoPedido(pedido, false);
            Campo(&pedido, "EdCodCliente")->clear();
            Campo(&pedido, "EdCliente")->clear();
            return Campo(&pedido, "EdCodCliente");
        };
        t.teclas = QStringLiteral("\n") + nome + QStringLiteral("\n\n\n") + obs;
        t.confere = [&pedido, nome, obs](int &perdidas, bool &errada) {
            const QString busca = FClLoc->EdLoc->text();
            const QString escolhido = Campo(&pedido, "EdCliente")->text();
            const QString obsLida = Campo(&pedido, "EdObs")->text();
            perdidas = Diferenca(nome, busca) + Diferenca(obs, obsLida);
            errada = !escolhido.startsWith(nome);
            Anota(QStringLiteral("%1 -> busca \"%2\", cliente \"%3\", obs \"%4\"").arg(nome, busca, escolhido, obsLida));
        };
        return t;
    });
}

// Enter in the empty product code of the order, a product's name in the list, Enter through
// it and the unit, and the unit price.
Cenario CenarioProduto(TFPAPedInc &pedido)
{
    return FazCenario(QStringLiteral("produto"), pedido, [&pedido](int i) {
        static const char *nomes[] = {"TENIS", "SAPATO", "SANDALIA", "BOTA", "CHINELO"};
        const QString nome = QString::fromLatin1(nomes[i % 5]);
        const QString preco = QString::number(11 + i % 80);
        Tentativa t;
        t.prepara = [&pedido] {
            pedido.LimpaPedido(false);
            CabecalhoPedido(pedido, true);
            pedido.LimpaItem();
            return Campo(&pedido, "EdCodProd");
        };
        t.teclas = QStringLiteral("\n") + nome + QStringLiteral("\n\n\n\n") + preco;
        t.confere = [&pedido, nome, preco](int &perdidas, bool &errada) {
            const QString busca = FPAProdLoc->EdLoc->text();
            const QString escolhido = Campo(&pedido, "EdProd")->text();
            const QString precoLido = Campo(&pedido, "REdVrUnit")->text();
            perdidas = Diferenca(nome, busca) + Diferenca(preco, precoLido);
            errada = !escolhido.startsWith(nome);
            Anota(QStringLiteral("%1 -> busca \"%2\", produto \"%3\", preço \"%4\"").arg(nome, busca, escolhido, precoLido));
        };
        return t;
    });
}

// The bank register made ready for the next bank.
std::function<QWidget *()> PreparaBanco(TFBancoInc &bancoInc)
{
    return [&bancoInc] {
        bancoInc.LimpaCampos();
        return Campo(&bancoInc, "EdCodigo");
    };
}

// Enter in the empty code of the bank register, a bank's name in the list, Enter through it,
// and a new name for the bank.
Cenario CenarioBanco(TFBancoInc &bancoInc)
{
    return FazCenario(QStringLiteral("banco"), bancoInc, [&bancoInc](int i) {
        static const char *nomes[] = {"BANCO", "CAIXA", "BRADESCO", "ITAU", "SANTANDER", "SICOOB"};
        const QString nome = QString::fromLatin1(nomes[i % 6]);
        const QString novo = QStringLiteral("NOVO NOME %1").arg(i);
        Tentativa t;
        t.prepara = PreparaBanco(bancoInc);
        t.teclas = QStringLiteral("\n") + nome + QStringLiteral("\n\n\n") + novo;
        t.confere = [&bancoInc, nome, novo](int &perdidas, bool &errada) {
            const QString busca = FBancoLoc->EdLoc->text();
            const QString escolhido = FModuleDoc->IBDSBanco->active() ? FModuleDoc->IBDSBanco->campo(QStringLiteral("BANCO")).asString() : QString();
            QString nomeLido = Campo(&bancoInc, "EdBanco")->text();
            // Typed after the name loaded (when the field did not select it).
            if (!escolhido.isEmpty() && nomeLido.startsWith(escolhido))
                nomeLido = nomeLido.mid(escolhido.size());
            perdidas = Diferenca(nome, busca) + Diferenca(novo, nomeLido);
            errada = !escolhido.startsWith(nome);
            Anota(QStringLiteral("%1 -> busca \"%2\", banco \"%3\", nome \"%4\"").arg(nome, busca, escolhido, nomeLido));
        };
        return t;
    });
}

// A code not registered in the bank register, the question answered with Alt+S once it is
// up, and the new bank's name: typed at once after the code (aposResposta false, "pergunta")
// or at once after the answer ("resposta").
Cenario CenarioPergunta(TFBancoInc &bancoInc, const QString &nomeCenario, bool aposResposta)
{
    return FazCenario(nomeCenario, bancoInc, [&bancoInc, aposResposta](int i) {
        const QString nome = (aposResposta ? QStringLiteral("BANCO DA PRACA %1") : QStringLiteral("BANCO DO POVO %1")).arg(i);
        const QString codigo = QStringLiteral("%1%2\n").arg(aposResposta ? 8 : 9).arg(i % 100, 2, 10, QLatin1Char('0'));
        Tentativa t;
        t.prepara = PreparaBanco(bancoInc);
        t.teclas = aposResposta ? codigo : codigo + nome;
        t.respondeSim = true;
        if (aposResposta)
            t.aposResposta = nome;
        t.confere = [&bancoInc, nome](int &perdidas, bool &errada) {
            const QString nomeLido = Campo(&bancoInc, "EdBanco")->text();
            perdidas = Diferenca(nome, nomeLido);
            errada = false;
            Anota(QStringLiteral("\"%1\" -> nome \"%2\"").arg(nome, nomeLido));
        };
        return t;
    });
}

// The database location's chooser: Alt+P ("Procurar...") and, typed on at once, a file's name
// in the folder it opens on (the completion list opens on "arq"), Enter.
Cenario CenarioProcurar(TFConfigBD &config, const QString &pasta)
{
    const QStringList nomes{QStringLiteral("arquivo1.fdb"), QStringLiteral("arquivo2.fdb"), QStringLiteral("arquivo3.fdb")};
    return FazCenario(QStringLiteral("procurar"), config, nomes, [&config, pasta](const QString &nome) {
        Tentativa t;
        t.prepara = [&config] {
            auto *ed = Campo(&config, "EdArquivo");
            ed->clear();
            return ed;
        };
        t.teclas = QStringLiteral("{alt+p}") + nome + QStringLiteral("\n");
        t.confere = [&config, nome, pasta](int &perdidas, bool &errada) {
            const QString lido = Campo(&config, "EdArquivo")->text();
            const QString esperado = QDir::cleanPath(QDir(pasta).filePath(nome));
            // Alt+P is the form's; every key after it is the chooser's.
            const int noForm = std::max(0, TeclasEm(&config) - 1);
            perdidas = Diferenca(esperado, lido) + noForm;
            errada = lido != esperado || !config.isVisible();
            Anota(QStringLiteral("%1 -> \"%2\", %3 tecla(s) no formulário%4")
                      .arg(nome, lido)
                      .arg(noForm)
                      .arg(config.isVisible() ? QString() : QStringLiteral(" (form closed)")));
        };
        return t;
    });
}

// The NF-e step's chooser of the transmitter over the issued-document form: the path typed
// ahead of it, Enter, the folder confirmed (Alt+S).  The form beneath keeps its number.
Cenario CenarioTransmissor(TFPADFInc &documento, const QString &pasta)
{
    const QStringList nomes{QStringLiteral("TarvionMD.exe"), QStringLiteral("TarvionMD-antigo.exe")};
    return FazCenario(QStringLiteral("transmissor"), documento, nomes, [&documento, pasta](const QString &nome) {
        auto numero = std::make_shared<QString>();
        Tentativa t;
        t.prepara = [&documento, numero] {
            Controle::GravaNFeIn(QString());
            Controle::GravaNFeOut(QString());
            auto *codigo = Campo(&documento, "EdCodigo");
            *numero = codigo->text();
            return static_cast<QWidget *>(QApplication::focusWidget() && QApplication::focusWidget()->window() == &documento
                                              ? QApplication::focusWidget()
                                              : codigo);
        };
        t.abre = [] { nfe::TQUELTANFe(QString()).ConfigPastas(); };
        t.teclas = QDir(pasta).filePath(nome) + QStringLiteral("\n");
        t.respondeSim = true;
        t.confere = [&documento, nome, pasta, numero](int &perdidas, bool &errada) {
            const QString in = Controle::TextoDoControle(QStringLiteral("NFe_In")).trimmed();
            const QString esperado = QDir(pasta).filePath(QStringLiteral("In")) + QLatin1Char('/');
            const QString codigo = Campo(&documento, "EdCodigo")->text();
            // Every key is the chooser's or the question's.
            const int noForm = TeclasEm(&documento);
            perdidas = Diferenca(esperado, in) + std::max(Diferenca(*numero, codigo), noForm);
            errada = in != esperado || codigo != *numero || !documento.isVisible();
            Anota(QStringLiteral("%1 -> pasta \"%2\", Nº do Doc. Fiscal \"%3\", %4 tecla(s) no formulário%5")
                      .arg(nome, in, codigo)
                      .arg(noForm)
                      .arg(documento.isVisible() ? QString() : QStringLiteral(" (form closed)")));
        };
        return t;
    });
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    IniciaAplicacao();
    // The forms are shown one after the other: none closing ends the run.
    app.setQuitOnLastWindowClosed(false);
    int vezes = 100;
    int lento = 0;
    QStringList escolhidos;
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        bool ok = false;
        const int n = a.toInt(&ok);
        if (a.startsWith(QStringLiteral("--lento=")))
            lento = a.mid(8).toInt();
        else if (a.startsWith(QStringLiteral("--intervalo=")))
            IntervaloTeclas = std::max(1, a.mid(12).toInt());
        else if (ok)
            vezes = n;
        else
            escolhidos << a;
    }
    // A busy server: every statement waits a while first, so that the keys struck while a
    // field looks something up wait for the program.
    if (lento > 0)
        db::InstalaAntesDoComando([lento] { std::this_thread::sleep_for(std::chrono::milliseconds(lento)); });

    teste::BancoTeste banco;
    Dados(banco.conexao());
    CriaModulos();
    FModule->Conecta(banco.caminho(), QStringLiteral("masterkey"));
    UsuarioAtual = QStringLiteral("BANCADA");
    Administrador = true;
    QWidget principal;
    CriaListasSubsistemas(&principal);

    TFClPFInc cliente;
    TFPAPedInc pedido;
    pedido.ComGrade = false;
    TFBancoInc bancoInc;
    TFFornecInc fornecedor;
    TFPAPedInc pedidoGrade;
    pedidoGrade.ComGrade = true;
    // The choosers' folder: the database files and the transmitter's program.
    QTemporaryDir pastaArquivos;
    for (const char *nome : {"arquivo1.fdb", "arquivo2.fdb", "arquivo3.fdb", "TarvionMD.exe", "TarvionMD-antigo.exe"}) {
        QFile f(QDir(pastaArquivos.path()).filePath(QString::fromLatin1(nome)));
        f.open(QIODevice::WriteOnly);
    }
    TFConfigBD configBD;
    configBD.PastaPrograma = pastaArquivos.path();
    TFPADFInc documento;

    std::vector<Cenario> cenarios;
    cenarios.push_back(CenarioCidade(QStringLiteral("cidade"), cliente));
    cenarios.push_back(CenarioCidade(QStringLiteral("fornecedor"), fornecedor));
    cenarios.push_back(CenarioCliente(pedido));
    cenarios.push_back(CenarioProduto(pedido));
    cenarios.push_back(CenarioVendedor(pedido));
    cenarios.push_back(CenarioGrade(pedidoGrade));
    cenarios.push_back(CenarioBanco(bancoInc));
    cenarios.push_back(CenarioPergunta(bancoInc, QStringLiteral("pergunta"), false));
    cenarios.push_back(CenarioPergunta(bancoInc, QStringLiteral("resposta"), true));
    cenarios.push_back(CenarioProcurar(configBD, pastaArquivos.path()));
    cenarios.push_back(CenarioTransmissor(documento, pastaArquivos.path()));
    if (!escolhidos.isEmpty())
        cenarios.erase(std::remove_if(cenarios.begin(), cenarios.end(),
                                      [&](const Cenario &c) { return !escolhidos.contains(c.nome); }),
                       cenarios.end());

    Bancada b(cenarios, vezes);
    bancada = &b;
    b.vigia();
    QTimer::singleShot(0, &b, [&b] { b.comeca(); });
    const int r = app.exec();
    ImprimeResultados(cenarios);
    bancada = nullptr;
    DestroiFormulariosSubsistemas();
    DestroiModulos();
    return r;
}
