#include "mensagens.h"

#include "core/ui/teclado_adiante.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QScreen>

#include <algorithm>

namespace vx {

QString TituloMsg(TipoMsg tipo)
{
    switch (tipo) {
    case TipoMsg::Erro: return QStringLiteral("Erro");
    case TipoMsg::Cuidado: return QStringLiteral("Cuidado");
    case TipoMsg::Informacao: return QStringLiteral("Informação");
    case TipoMsg::Confirmacao: return QStringLiteral("Confirmação");
    case TipoMsg::Simples: break;
    }
    return QString();
}

QString TextoBotao(BotaoMsg botao)
{
    switch (botao) {
    case BotaoMsg::Sim: return QStringLiteral("&Sim");
    case BotaoMsg::Nao: return QStringLiteral("&Não");
    case BotaoMsg::Ok: return QStringLiteral("OK");
    case BotaoMsg::Cancelar: return QStringLiteral("Cancelar");
    }
    return QString();
}

CorpoMensagem MontaCorpoMensagem(const QString &texto)
{
    // Messages use single carriage returns as line breaks.
    QString corpo = texto;
    corpo.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList linhas = corpo.split(QLatin1Char('\n'));
    const QString recuo = QStringLiteral("    ");
    bool temComando = false;
    for (const QString &l : linhas)
        if (l.startsWith(recuo) && !l.trimmed().isEmpty())
            temComando = true;
    if (!temComando)
        return {corpo, false};
    // A command is a block of its own whose line is never broken (a "white-space:pre" span
    // inside a paragraph still breaks, after each "/" of a path); the other lines as they are.
    const auto comando = [&](int i) { return i < linhas.size() && linhas.at(i).startsWith(recuo) && !linhas.at(i).trimmed().isEmpty(); };
    QString html;
    for (int i = 0; i < linhas.size(); ++i) {
        if (comando(i)) {
            html += QStringLiteral("<p style=\"white-space:pre; margin:0\">") + linhas.at(i).toHtmlEscaped() + QStringLiteral("</p>");
            continue;
        }
        html += linhas.at(i).toHtmlEscaped();
        if (i + 1 < linhas.size() && !comando(i + 1))
            html += QStringLiteral("<br>");
    }
    return {html, true};
}

namespace {

// The window a message belongs to: the modal form in front, else the active window, else
// the program's main window (under a window manager that gives no window the focus, or none
// at all, there is no active window).
QWidget *janelaDaMensagem()
{
    if (QWidget *w = QApplication::activeModalWidget())
        return w;
    if (QWidget *w = QApplication::activeWindow())
        return w;
    QWidget *maior = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && !w->isMinimized() && w->windowType() != Qt::ToolTip && w->windowType() != Qt::Popup
            && (!maior || w->width() * w->height() > maior->width() * maior->height()))
            maior = w;
    return maior;
}

// Places a box, once it has its size, over the middle of the window it belongs to (or of the
// screen), inside the screen.
class CentraNaJanela : public QObject {
public:
    CentraNaJanela(QWidget *caixa, QWidget *dono) : QObject(caixa), dono_(dono) { caixa->installEventFilter(this); }
    // The box sizes itself while and after it is shown (a user cannot resize it): it is
    // placed again whenever its size changes.
    bool eventFilter(QObject *o, QEvent *e) override
    {
        auto *caixa = qobject_cast<QWidget *>(o);
        if (caixa && (e->type() == QEvent::Show || (e->type() == QEvent::Resize && caixa->isVisible())))
            centra(*caixa);
        return false;
    }

private:
    void centra(QWidget &caixa)
    {
        QScreen *tela = dono_ ? dono_->screen() : caixa.screen();
        const QRect util = tela ? tela->availableGeometry() : QRect();
        const QRect base = dono_ ? dono_->window()->frameGeometry() : util;
        if (!base.isValid())
            return;
        const QSize tam = caixa.frameGeometry().size();
        QPoint p = base.center() - QPoint(tam.width() / 2, tam.height() / 2);
        if (util.isValid()) {
            p.setX(std::clamp(p.x(), util.left(), std::max(util.left(), util.right() - tam.width())));
            p.setY(std::clamp(p.y(), util.top(), std::max(util.top(), util.bottom() - tam.height())));
        }
        caixa.move(p);
    }
    QPointer<QWidget> dono_;
};

// The box and the keyboard.  It answers to Enter (its default button, or the one the user
// went to), Esc (its last button) and Alt with a button's letter; Tab and the arrows go from
// button to button, and once the user went to one, the space bar presses it too.  A key it
// does not take as an answer (a letter without Alt, the space bar before the user went to a
// button, any other character) answers nothing and is kept with the keys typed before the
// box appeared (teclado_adiante.h): given back, in the order typed, to the window they were
// typed in once the box is gone, with the keys struck after the answer (read while the box
// closes), once the rule that asked has gone on.
class CaixaMensagem : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

    void vigia(QAbstractButton *botao) { botao->installEventFilter(this); }
    void defineAdiante(TeclasAdiante *adiante) { adiante_ = adiante; }

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        if ((evento->type() == QEvent::KeyPress || evento->type() == QEvent::KeyRelease)
            && retem(static_cast<QKeyEvent *>(evento)))
            return true;
        return QMessageBox::eventFilter(objeto, evento);
    }
    void keyPressEvent(QKeyEvent *evento) override
    {
        if (!retem(evento))
            QMessageBox::keyPressEvent(evento);
    }

private:
    // True when the key is no answer and is kept.
    bool retem(QKeyEvent *e)
    {
        if (e->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier))
            return false;   // a button's letter with Alt, Ctrl+C
        switch (e->key()) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
            if (e->type() == QEvent::KeyPress)
                focoDoUsuario_ = true;
            return false;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
            return false;
        case Qt::Key_Space:
            if (focoDoUsuario_)
                return false;
            break;
        default:
            if (e->text().isEmpty() || !e->text().at(0).isPrint())
                return false;
        }
        if (adiante_)
            adiante_->guarda(*e);
        return true;
    }

    TeclasAdiante *adiante_ = nullptr;
    bool focoDoUsuario_ = false;
};

class CanalGui : public CanalMensagens {
public:
    BotaoMsg mostra(TipoMsg tipo, const QString &texto, const QList<BotaoMsg> &botoes) override
    {
        QWidget *dono = janelaDaMensagem();
        CaixaMensagem caixa(dono);
        new CentraNaJanela(&caixa, dono);
        switch (tipo) {
        case TipoMsg::Erro: caixa.setIcon(QMessageBox::Critical); break;
        case TipoMsg::Cuidado: caixa.setIcon(QMessageBox::Warning); break;
        case TipoMsg::Informacao: caixa.setIcon(QMessageBox::Information); break;
        case TipoMsg::Confirmacao: caixa.setIcon(QMessageBox::Question); break;
        case TipoMsg::Simples: caixa.setIcon(QMessageBox::NoIcon); break;
        }
        QString titulo = TituloMsg(tipo);
        if (titulo.isEmpty())
            titulo = QApplication::applicationDisplayName();
        caixa.setWindowTitle(titulo);
        const CorpoMensagem corpo = MontaCorpoMensagem(texto);
        caixa.setTextFormat(corpo.ricoTexto ? Qt::RichText : Qt::PlainText);
        caixa.setText(corpo.texto);
        QList<QPair<QAbstractButton *, BotaoMsg>> mapa;
        const QList<BotaoMsg> lista = botoes.isEmpty() ? QList<BotaoMsg>{BotaoMsg::Ok} : botoes;
        for (BotaoMsg b : lista) {
            QMessageBox::ButtonRole papel = QMessageBox::AcceptRole;
            if (b == BotaoMsg::Nao) papel = QMessageBox::NoRole;
            else if (b == BotaoMsg::Sim) papel = QMessageBox::YesRole;
            else if (b == BotaoMsg::Cancelar) papel = QMessageBox::RejectRole;
            QPushButton *botao = caixa.addButton(TextoBotao(b), papel);
            caixa.vigia(botao);
            mapa.append({botao, b});
            if (mapa.size() == 1)
                caixa.setDefaultButton(botao);
        }
        caixa.setEscapeButton(mapa.last().first);
        TeclasAdiante adiante(&caixa, dono, TeclasAdiante::Modo::Devolve);
        caixa.defineAdiante(&adiante);
        ExecutaComTeclado(caixa);
        caixa.defineAdiante(nullptr);
        for (const auto &par : mapa)
            if (caixa.clickedButton() == par.first)
                return par.second;
        return lista.last();
    }
};

CanalGui &canalGui()
{
    static CanalGui canal;
    return canal;
}

CanalMensagens *g_canal = nullptr;

} // namespace

CanalMensagens &CanalMensagensAtual()
{
    return g_canal ? *g_canal : canalGui();
}

CanalMensagens *InstalaCanalMensagens(CanalMensagens *canal)
{
    CanalMensagens *anterior = g_canal;
    g_canal = canal;
    return anterior;
}

void MsgErro(const QString &texto) { CanalMensagensAtual().mostra(TipoMsg::Erro, texto, {BotaoMsg::Ok}); }
void MsgCuidado(const QString &texto) { CanalMensagensAtual().mostra(TipoMsg::Cuidado, texto, {BotaoMsg::Ok}); }
void MsgInformacao(const QString &texto) { CanalMensagensAtual().mostra(TipoMsg::Informacao, texto, {BotaoMsg::Ok}); }
void ShowMessage(const QString &texto) { CanalMensagensAtual().mostra(TipoMsg::Simples, texto, {BotaoMsg::Ok}); }

bool MsgSimNao(const QString &texto, TipoMsg tipo)
{
    return CanalMensagensAtual().mostra(tipo, texto, {BotaoMsg::Sim, BotaoMsg::Nao}) == BotaoMsg::Sim;
}

BotaoMsg MsgPergunta(TipoMsg tipo, const QString &texto, const QList<BotaoMsg> &botoes)
{
    return CanalMensagensAtual().mostra(tipo, texto, botoes);
}

} // namespace vx
