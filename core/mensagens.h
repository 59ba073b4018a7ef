#pragma once
// The one seam through which every message box and question of the system passes.
//
// The program installs a sink that shows QMessageBox dialogs with the Portuguese
// captions and buttons; tests install a recorder that keeps each message and answers
// questions from a script.  Routines never call QMessageBox themselves.

#include <QList>
#include <QString>

namespace vx {

enum class TipoMsg {
    Erro,         // caption "Erro"
    Cuidado,      // caption "Cuidado" (warning)
    Informacao,   // caption "Informação"
    Confirmacao,  // caption "Confirmação"
    Simples       // plain message box: the application title as caption, OK only
};

enum class BotaoMsg { Sim, Nao, Ok, Cancelar };

// Caption of a kind of message ("Erro", "Cuidado", "Informação", "Confirmação";
// empty for the plain box, which shows the application title).
QString TituloMsg(TipoMsg tipo);
// Text of a button ("&Sim", "&Não", "OK", "Cancelar").
QString TextoBotao(BotaoMsg botao);

// The body of a message as the box shows it.  Messages break lines with carriage returns;
// a line indented by four spaces is a command or a path to copy, which the box never
// breaks: a message holding one is given as rich text (`ricoTexto`), with that line kept
// whole and every other character shown as typed.
struct CorpoMensagem {
    QString texto;
    bool ricoTexto = false;
};
CorpoMensagem MontaCorpoMensagem(const QString &texto);

class CanalMensagens {
public:
    virtual ~CanalMensagens() = default;
    // Shows text as a message of the given kind with the given buttons and returns the
    // button pressed.  Closing the box counts as its last button.
    virtual BotaoMsg mostra(TipoMsg tipo, const QString &texto, const QList<BotaoMsg> &botoes) = 0;
};

// The installed sink; the GUI one unless another was installed.
CanalMensagens &CanalMensagensAtual();
// Installs a sink (not owned) and returns the previous one; nullptr restores the GUI sink.
CanalMensagens *InstalaCanalMensagens(CanalMensagens *canal);

// Conveniences; every one goes through the installed sink.
void MsgErro(const QString &texto);         // error dialog, OK
void MsgCuidado(const QString &texto);      // warning dialog, OK
void MsgInformacao(const QString &texto);   // information dialog, OK
void ShowMessage(const QString &texto);     // plain message box
// Question with "&Sim" and "&Não" (confirmation dialog unless another kind is given);
// true when the answer is "&Sim".
bool MsgSimNao(const QString &texto, TipoMsg tipo = TipoMsg::Confirmacao);
// Any other combination of buttons.
BotaoMsg MsgPergunta(TipoMsg tipo, const QString &texto, const QList<BotaoMsg> &botoes);

} // namespace vx
