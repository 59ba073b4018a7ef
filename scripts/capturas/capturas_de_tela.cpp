// vorelix-capturas: the screenshots of docs/screenshots/ (run by scripts/capturas-de-tela.sh,
// offscreen; never part of the test suite).
//
// It goes through a company's first day as a new user meets it: the first run of ./run.sh
// (scripts/primeira-execucao.sh on a folder of its own, its terminal output drawn as an
// image), the settings file it writes, a setting changed with vorelix-config, then the
// program itself on that database (the first user, the login, the backup reminder, the main
// window at 1366 x 768) and the main forms of the business road, each opened as its menu item
// opens it, a file chooser, a question over a form and a report preview.  Each picture is a
// PNG named after its step.
//
//   vorelix-capturas PASTA_DE_SAIDA PASTA_DAS_FERRAMENTAS

#include "core/acesso/tfsenhaacesso.h"
#include "app/main_programa.h"
#include "core/mensagens.h"
#include "core/menus/registro_formularios.h"
#include "core/principal/tfprincipal.h"
#include "core/ui/modal.h"
#include "core/usecundaria_dados.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <memory>

using namespace vx;

namespace {

QString pastaSaida;
int falhas = 0;

void salva(const QImage &imagem, const QString &nome)
{
    const QString arquivo = QDir(pastaSaida).filePath(nome + QStringLiteral(".png"));
    // 256 colours are plenty for windows and text, and keep the files small.
    const QImage pequena = imagem.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
    if (!pequena.save(arquivo, "PNG", 0)) {
        std::fprintf(stderr, "não foi possível gravar %s\n", qPrintable(arquivo));
        ++falhas;
        return;
    }
    std::printf("%s\n", qPrintable(arquivo));
}

// A window as the user sees it, with the windows that stand over it in their places.
QImage retrato(QWidget *janela, const QList<QWidget *> &sobre = {})
{
    // A window larger than the one under it is pictured whole, over a plain background.
    QRect area = janela->geometry();
    for (QWidget *w : sobre)
        area |= w->geometry();
    QImage base(area.size(), QImage::Format_RGB32);
    base.fill(QColor(0x5a, 0x6e, 0x82));
    QPainter p(&base);
    p.drawPixmap(janela->geometry().topLeft() - area.topLeft(), janela->grab());
    for (QWidget *w : sobre)
        p.drawPixmap(w->geometry().topLeft() - area.topLeft(), w->grab());
    return base;
}

// Typing as a user types: one key at a time into the field with the focus (a form may act on
// typed text only).
void digita(QLineEdit *e, const QString &texto)
{
    e->setFocus();
    e->clear();
    for (const QChar c : texto) {
        QKeyEvent aperta(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(e, &aperta);
        QKeyEvent solta(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(e, &solta);
    }
}

void enter(QWidget *w)
{
    QKeyEvent aperta(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QCoreApplication::sendEvent(w, &aperta);
}

// A text drawn as a terminal (dark) or as a text editor (light).
QImage imagemTexto(const QString &titulo, const QStringList &linhas, bool terminal)
{
    QFont fonte = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fonte.setPointSize(10);
    const QFontMetrics fm(fonte);
    int largura = fm.horizontalAdvance(titulo) + 40;
    for (const QString &l : linhas)
        largura = std::max(largura, fm.horizontalAdvance(l) + 32);
    const int barra = fm.height() + 12;
    QImage img(largura, barra + fm.lineSpacing() * int(linhas.size()) + 24, QImage::Format_RGB32);
    img.fill(terminal ? QColor(0x1e, 0x1e, 0x1e) : QColor(0xfd, 0xfd, 0xfa));
    QPainter p(&img);
    p.fillRect(QRect(0, 0, img.width(), barra), terminal ? QColor(0x3a, 0x3a, 0x3a) : QColor(0xe4, 0xe4, 0xe0));
    p.setFont(fonte);
    p.setPen(terminal ? QColor(0xdd, 0xdd, 0xdd) : QColor(0x30, 0x30, 0x30));
    p.drawText(QRect(16, 0, img.width() - 32, barra), Qt::AlignVCenter | Qt::AlignLeft, titulo);
    int y = barra + 12 + fm.ascent();
    for (const QString &l : linhas) {
        QColor cor = terminal ? QColor(0xe8, 0xe8, 0xe8) : QColor(0x20, 0x20, 0x20);
        if (l.startsWith(QLatin1Char('$')))
            cor = QColor(0x8a, 0xe2, 0x34);
        else if (l.startsWith(QLatin1Char('#')))
            cor = terminal ? QColor(0xa0, 0xa0, 0xa0) : QColor(0x2e, 0x6b, 0x30);
        else if (l.startsWith(QLatin1Char('[')))
            cor = QColor(0x1f, 0x4e, 0x9a);
        p.setPen(cor);
        p.drawText(16, y, l);
        y += fm.lineSpacing();
    }
    return img;
}

struct Execucao {
    QStringList linhas;
    int codigo = -1;
};

Execucao roda(const QString &programa, const QStringList &args)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(programa, args);
    Execucao e;
    if (!p.waitForFinished(300000))
        return e;
    e.codigo = p.exitCode();
    e.linhas = QString::fromUtf8(p.readAll()).split(QLatin1Char('\n'));
    while (!e.linhas.isEmpty() && e.linhas.last().isEmpty())
        e.linhas.removeLast();
    return e;
}

// The part of the settings file a new user reads first: how it is used, then a few settings,
// the CFOPs and the payment forms.
QStringList trechoConfiguracoes(const QString &arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QStringList todas = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    QStringList r;
    int i = 0;
    while (i < todas.size() && !todas[i].startsWith(QLatin1String("[CONTROLE]")))
        r << todas[i++];
    r << todas.value(i) << QString();
    for (const char *coluna : {"UFIRUF", "LOTE", "GRADE", "NFE_USE"}) {
        const QString chave = QStringLiteral("# %1: ").arg(QString::fromLatin1(coluna));
        int k = int(todas.indexOf(QRegularExpression(QStringLiteral("^") + QRegularExpression::escape(chave) + QStringLiteral(".*"))));
        while (k >= 0 && k < todas.size() && !todas[k].isEmpty())
            r << todas[k++];
        r << QString();
    }
    r << QStringLiteral("# (...)") << QString();
    const int cfop = int(todas.indexOf(QStringLiteral("[CFOP]")));
    for (int k = cfop; k >= 0 && k < cfop + 15 && k < todas.size(); ++k)
        r << todas[k];
    r << QStringLiteral("# (...)") << QString();
    const int fpgto = int(todas.indexOf(QStringLiteral("[FPGTO]")));
    for (int k = fpgto; k >= 0 && k < todas.size(); ++k)
        r << todas[k];
    return r;
}

// One form of the road: its class as the menus name it, how the menu item opens it, the
// name of its picture and what is done on it before the picture (a click, a typed value).
struct PassoForm {
    QString classe;
    AjustesAbertura ajustes;
    QString nome;
    std::function<void(QDialog &)> prepara;
    // A dialog it opens in turn (a chooser, a question), pictured over it.
    std::function<void(QDialog &)> abreOutro;
    QString nomeOutro;
};

QList<PassoForm> passosDaEstrada()
{
    AjustesAbertura grade;
    grade.Grade = true;
    auto digita = [](const char *campo, const char *texto) {
        return [campo, texto](QDialog &d) {
            if (auto *e = d.findChild<QLineEdit *>(QString::fromLatin1(campo)))
                e->setText(QString::fromUtf8(texto));
        };
    };
    return {
        {QStringLiteral("TFCLPJInc"), {}, QStringLiteral("10-cliente-pessoa-juridica"), {}, {}, {}},
        {QStringLiteral("TFPAPedInc"), grade, QStringLiteral("11-pedido-com-grade"), {}, {}, {}},
        {QStringLiteral("TFPALotGerar"), grade, QStringLiteral("12-lote"), digita("IEdLote", "120"), {}, {}},
        {QStringLiteral("TFPAConfT"), grade, QStringLiteral("13-confirmacao-total"), {}, {}, {}},
        {QStringLiteral("TFPADFInc"), {}, QStringLiteral("14-documento-fiscal-emitido"), {}, {}, {}},
        {QStringLiteral("TFCFOP"), {}, QStringLiteral("15-cfop-em-uso"), {}, {}, {}},
        {QStringLiteral("TFRecInc"), {}, QStringLiteral("16-conta-a-receber"), {}, {}, {}},
        {QStringLiteral("TFRecBaixa"), {}, QStringLiteral("17-baixa-de-recebimento"), {}, {}, {}},
        {QStringLiteral("TFMPDFInc"), {}, QStringLiteral("18-documento-fiscal-recebido"), {}, {}, {}},
        {QStringLiteral("TFPagInc"), {}, QStringLiteral("19-conta-a-pagar"), {}, {}, {}},
        {QStringLiteral("TFSISIF"), {}, QStringLiteral("20-sisif"), {}, {}, {}},
        {QStringLiteral("TFDIEF"), {}, QStringLiteral("21-dief"), {}, {}, {}},
        {QStringLiteral("TFRelLvSaida"), {}, QStringLiteral("22-livro-de-saidas"), {}, {}, {}},
        {QStringLiteral("TFBackup"), {}, QStringLiteral("23-backup"), {},
         [](QDialog &d) {
             if (auto *b = d.findChild<QAbstractButton *>(QStringLiteral("SBtnPath")))
                 b->click();
         },
         QStringLiteral("24-escolha-de-arquivo")},
        {QStringLiteral("TFFPgto"), {}, QStringLiteral("25-formas-de-pagamento"), {},
         [](QDialog &) { MsgSimNao(QStringLiteral("Deseja listar a confirmação?")); }, QStringLiteral("26-pergunta-centrada")},
        {QStringLiteral("TFRelBanco"), {}, QStringLiteral("27-relatorio-de-bancos"), {},
         [](QDialog &d) {
             if (auto *b = d.findChild<QAbstractButton *>(QStringLiteral("BtnPesquisar")))
                 b->click();
         },
         QStringLiteral("28-visualizacao-do-relatorio")},
    };
}

// Drives the program once it runs: answers the first-user and login dialogs, pictures what
// comes, then opens the forms of the road one by one.  A watch timer looks at what is in
// front every few milliseconds (it runs inside every dialog's own event loop).
class Roteiro : public QObject
{
public:
    explicit Roteiro(TFPrincipal &principal)
        : QObject(&principal), principal_(&principal), passos_(passosDaEstrada())
    {
        vigia_.setInterval(60);
        connect(&vigia_, &QTimer::timeout, this, &Roteiro::olha);
        vigia_.start();
        // Whatever happens, the program ends.
        QTimer::singleShot(300000, qApp, [] {
            std::fprintf(stderr, "tempo esgotado\n");
            ++falhas;
            QCoreApplication::exit(1);
        });
    }

private:
    void olha()
    {
        QWidget *frente = QApplication::activeModalWidget();
        if (auto *f = qobject_cast<TFFirstLogin *>(frente)) {
            if (QApplication::activeWindow() != f) {
                f->activateWindow();
                return;
            }
            if (f->Edit1()->text().isEmpty()) {
                f->Edit1()->setText(QStringLiteral("ANA"));
                f->MaskEdit1()->setText(QStringLiteral("s3nha"));
                f->MaskEdit2()->setText(QStringLiteral("s3nha"));
                return;   // painted with the values at the next look
            }
            salva(retrato(f), QStringLiteral("04-primeiro-usuario"));
            f->BtnGravar()->click();
            return;
        }
        if (auto *s = qobject_cast<TFSenhaAcesso *>(frente)) {
            // Focus moves, and the fields' exit rules run, only in the active window.
            if (QApplication::activeWindow() != s) {
                s->activateWindow();
                return;
            }
            if (s->Edit1()->text().isEmpty()) {
                digita(s->Edit1(), QStringLiteral("ANA"));
                enter(s->Edit1());
                digita(s->MaskEdit1(), QStringLiteral("s3nha"));
                enter(s->MaskEdit1());
                return;
            }
            salva(retrato(s), QStringLiteral("05-login"));
            s->BotaoOk()->click();
            return;
        }
        if (auto *caixa = qobject_cast<QMessageBox *>(frente)) {
            QWidget *dono = caixa->parentWidget() ? caixa->parentWidget()->window() : nullptr;
            QString nome = nomeCaixa_;
            if (nome.isEmpty()) {
                // The first box of the run is the backup reminder; any other one is pictured
                // and named, and counts as a failure of the run.
                nome = caixasSoltas_++ == 0 ? QStringLiteral("06-lembrete-de-backup")
                                            : QStringLiteral("mensagem-inesperada-%1").arg(caixasSoltas_);
                if (caixasSoltas_ > 1) {
                    std::fprintf(stderr, "mensagem inesperada: %s\n", qPrintable(caixa->text()));
                    ++falhas;
                }
            }
            nomeCaixa_.clear();
            salva(dono ? retrato(dono, {caixa}) : retrato(caixa), nome);
            // The last button: "OK" or "Não".
            const QList<QAbstractButton *> botoes = caixa->buttons();
            QAbstractButton *escape = caixa->escapeButton();
            (escape ? escape : botoes.last())->click();
            return;
        }
        if (auto *escolha = qobject_cast<QFileDialog *>(frente)) {
            if (++olhadasEscolha_ < 8)   // the folder is read in the background
                return;
            olhadasEscolha_ = 0;
            QWidget *dono = escolha->parentWidget() ? escolha->parentWidget()->window() : nullptr;
            salva(dono ? retrato(dono, {escolha}) : retrato(escolha), nomeOutro_);
            escolha->reject();
            return;
        }
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->isVisible() && QString::fromLatin1(w->metaObject()->className()).endsWith(QLatin1String("TFRPadrao"))) {
                if (++olhadasPrevia_ < 15)
                    return;
                olhadasPrevia_ = 0;
                w->resize(1366, 740);
                QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
                salva(retrato(w), nomeOutro_);
                w->close();
                return;
            }
        }
        if (form_ && frente == form_) {
            if (++olhadasForm_ < 4)
                return;
            olhadasForm_ = 0;
            salva(retrato(form_), passoAtual_.nome);
            if (passoAtual_.abreOutro && !outroAberto_) {
                outroAberto_ = true;
                nomeOutro_ = passoAtual_.nomeOutro;
                nomeCaixa_ = passoAtual_.nomeOutro;
                QPointer<QDialog> f = form_;
                QTimer::singleShot(0, this, [this, f] {
                    if (f)
                        passoAtual_.abreOutro(*f);
                    if (f)
                        f->reject();
                });
                return;
            }
            if (!outroAberto_)
                form_->reject();
            return;
        }
        // The main window after the login: pictured, then the road.
        if (!frente && !naEstrada_ && !UsuarioAtual.isEmpty() && principal_ && principal_->isVisible()) {
            if (++olhadasPrincipal_ < 10)
                return;
            naEstrada_ = true;
            principal_->resize(1366, 768);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            salva(retrato(principal_), QStringLiteral("07-janela-principal"));
            QTimer::singleShot(0, this, &Roteiro::proximoForm);
        }
    }

    void proximoForm()
    {
        if (passos_.isEmpty()) {
            vigia_.stop();
            QCoreApplication::exit(falhas ? 1 : 0);
            return;
        }
        passoAtual_ = passos_.takeFirst();
        outroAberto_ = false;
        if (!FormRegistrado(passoAtual_.classe)) {
            std::fprintf(stderr, "formulário não registrado: %s\n", qPrintable(passoAtual_.classe));
            ++falhas;
            QTimer::singleShot(0, this, &Roteiro::proximoForm);
            return;
        }
        QDialog *f = FabricaDoForm(passoAtual_.classe)(principal_, passoAtual_.ajustes);
        form_ = f;
        if (passoAtual_.prepara)
            passoAtual_.prepara(*f);
        ExecutaModal(*f);
        delete f;
        form_ = nullptr;
        QTimer::singleShot(0, this, &Roteiro::proximoForm);
    }

    QPointer<TFPrincipal> principal_;
    QList<PassoForm> passos_;
    PassoForm passoAtual_;
    QPointer<QDialog> form_;
    QTimer vigia_;
    bool naEstrada_ = false;
    bool outroAberto_ = false;
    int olhadasForm_ = 0, olhadasPrincipal_ = 0, olhadasEscolha_ = 0, olhadasPrevia_ = 0, caixasSoltas_ = 0;
    QString nomeOutro_, nomeCaixa_;
};

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "uso: vorelix-capturas PASTA_DE_SAIDA PASTA_DAS_FERRAMENTAS\n");
        return 2;
    }
    pastaSaida = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    const QString ferramentas = QDir(QString::fromLocal8Bit(argv[2])).absolutePath();
    QDir().mkpath(pastaSaida);
    QTemporaryDir pasta;
    const QString programa = pasta.path();

    // The first run, as ./run.sh makes it, then a setting changed with the tool.
    const Execucao primeira = roda(QStringLiteral("bash"), {QStringLiteral("scripts/primeira-execucao.sh"), programa, ferramentas});
    if (primeira.codigo != 0) {
        std::fprintf(stderr, "%s\n", qPrintable(primeira.linhas.join(QLatin1Char('\n'))));
        return 1;
    }
    const QString banco = QDir(programa).filePath(QStringLiteral("dados/VORELIX.FDB"));
    const QString arquivo = QDir(programa).filePath(QStringLiteral("dados/configuracao-empresa.ini"));
    const Execucao ajuste = roda(QDir(ferramentas).filePath(QStringLiteral("vorelix-config")),
                                 {banco, QStringLiteral("UFIRUF=6,0297"), QStringLiteral("GRADE=Two")});
    const Execucao mostra = roda(QDir(ferramentas).filePath(QStringLiteral("vorelix-config")), {banco});
    // Paths as the README shows them.
    auto comoNoLeiame = [&](QStringList linhas) {
        for (QString &l : linhas)
            l.replace(programa, QStringLiteral("…/build/bin")).replace(ferramentas, QStringLiteral("…/build/bin"));
        return linhas;
    };

    OpcoesPrograma o;
    o.pastaPrograma = programa;
    o.antesDoLaco = [&](TFPrincipal &principal) {
        salva(imagemTexto(QStringLiteral("./run.sh (primeira execução)"),
                          QStringList{QStringLiteral("$ ./run.sh")} + comoNoLeiame(primeira.linhas), true),
              QStringLiteral("01-primeira-execucao"));
        salva(imagemTexto(QStringLiteral("build/bin/dados/configuracao-empresa.ini"), trechoConfiguracoes(arquivo), false),
              QStringLiteral("02-arquivo-de-configuracoes"));
        QStringList linhasAjuste{QStringLiteral("$ build/bin/vorelix-config build/bin/dados/VORELIX.FDB UFIRUF=6,0297 GRADE=Two")};
        linhasAjuste << comoNoLeiame(ajuste.linhas) << QStringLiteral("$ build/bin/vorelix-config build/bin/dados/VORELIX.FDB | grep -E '^(UFIRUF|GRADE|LOTE) ='");
        for (const QString &l : mostra.linhas)
            if (l.startsWith(QLatin1String("UFIRUF =")) || l.startsWith(QLatin1String("GRADE =")) || l.startsWith(QLatin1String("LOTE =")))
                linhasAjuste << l;
        salva(imagemTexto(QStringLiteral("vorelix-config"), linhasAjuste, true), QStringLiteral("03-vorelix-config"));
        new Roteiro(principal);   // goes with the main form
    };
    const int r = ProgramaVorelix(argc, argv, o);
    return r != 0 || falhas ? 1 : 0;
}
