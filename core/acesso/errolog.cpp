/*
 * Turns an error message and the state of the active window into enciphered records and appends
 * them to the log file. GravaErro and RegistraErro both go through gravaNoArquivo, which gathers
 * all the lines in one buffer and hands them to the file writer in a single call. The record
 * builders bring most values to a fixed width before CodificaCampo enciphers them and puts the
 * length in front. The only state kept between calls is the path set by DefineArquivoErroLog.
 */
#include "core/acesso/errolog.h"

#include "core/db/campo.h"
#include "core/db/conexao.h"
#include "core/db/dataset.h"
#include "core/gravacao_arquivo.h"
#include "core/mensagens.h"
#include "core/modulos/tfmodule.h"
#include "core/relogio.h"
#include "core/usecundaria.h"
#include "core/usecundaria_dados.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>


namespace vx {

namespace {

QString caminhoDefinido;

QString completa(const QString &v, int n)
{
    return CompletaTexto(false, v, QStringLiteral(" "), n);
}

QString completaEsquerda(const QString &v, int n)
{
    return CompletaTexto(true, v, QStringLiteral(" "), n);
}

// Both words take five characters, "True" with one blank added, so the length of the field does
// not tell them apart.
QString logico(bool v)
{
    return completa(v ? QStringLiteral("True") : QStringLiteral("False"), 5);
}

// The company row, when it can be read; an error while logging an error is not news.
struct Empresa {
    QString RAZAOSOC, ENDER, COMP, BAIRRO, CIDADE, UF, CEP, CNPJ, CGF, FONE, FAX, EMAIL;
};

// Uses the data set shared through FModule, opening it when closed and leaving it open. Without a
// module, a connection or a row the texts stay empty, and registroEmpresa still writes every field
// of the header.
Empresa leEmpresa()
{
    Empresa e;
    try {
        if (!FModule || !FModule->IBDSEmpresa || !FModule->IBDbMaster || !FModule->IBDbMaster->conectado())
            return e;
        db::DataSet *ds = FModule->IBDSEmpresa;
        if (!ds->active())
            ds->open();
        if (ds->isEmpty())
            return e;
        auto c = [ds](const char *nome) { return ds->campo(QString::fromLatin1(nome)).asString(); };
        e.RAZAOSOC = c("RAZAOSOC");
        e.ENDER = c("ENDER");
        e.COMP = c("COMP");
        e.BAIRRO = c("BAIRRO");
        e.CIDADE = c("CIDADE");
        e.UF = c("UF");
        e.CEP = c("CEP");
        e.CNPJ = c("CNPJ");
        e.CGF = c("CGF");
        e.FONE = c("FONE");
        e.FAX = c("FAX");
        e.EMAIL = c("EMAIL");
    } catch (...) {
        // A fresh Empresa, because e may already hold some columns when a later one throws: the
        // header gets the whole row or nothing.
        return Empresa();
    }
    return e;
}

// The fields carry no names, so a reader of the log knows them by position: changing their order
// here changes the file layout.
QString registroEmpresa()
{
    const Empresa e = leEmpresa();
    QString r = QStringLiteral("00");
    r += CodificaCampo(completa(QCoreApplication::applicationName(), 30));
    r += CodificaCampo(completa(RemoveMascara(e.CNPJ), 14));
    r += CodificaCampo(completa(RemoveMascara(e.CGF), 9));
    r += CodificaCampo(completa(RemoveAcento(e.RAZAOSOC), 60));
    r += CodificaCampo(completa(RemoveAcento(e.ENDER), 40));
    r += CodificaCampo(completa(RemoveAcento(e.COMP), 20));
    r += CodificaCampo(completa(RemoveAcento(e.BAIRRO), 30));
    r += CodificaCampo(completa(RemoveAcento(e.CIDADE), 30));
    // The state goes in as read, with no padding, so its length prefix follows the stored text.
    r += CodificaCampo(e.UF);
    r += CodificaCampo(ZeroEsquerda(RemoveMascara(e.CEP), 8));
    r += CodificaCampo(completaEsquerda(RemoveMascara(e.FONE), 12));
    r += CodificaCampo(completaEsquerda(RemoveMascara(e.FAX), 12));
    r += CodificaCampo(completa(RemoveAcento(e.EMAIL), 60));
    return r;
}

QString registroErro(const QString &mensagem, QWidget *janela, QWidget *foco)
{
    // A single reading of the clock serves both fields; two readings around midnight could pair
    // the old date with the new time.
    const QDateTime agora = AgoraLocal();
    QString r = QStringLiteral("10");
    r += CodificaCampo(completa(QStringLiteral("1.1"), 10));
    r += CodificaCampo(completa(VersaoArquivo(), 20));
    r += CodificaCampo(FormataData(agora.date().toString(QStringLiteral("dd/MM/yyyy")), 0, 2));
    r += CodificaCampo(FormataHora(agora.time().toString(QStringLiteral("hh:mm:ss")), 1));
    r += CodificaCampo(completa(UsuarioAtual, 15));
    r += CodificaCampo(completa(janela ? janela->objectName() : QString(), 40));
    r += CodificaCampo(completa(foco ? foco->objectName() : QString(), 40));
    // The message has no fixed width: it is written at its own length, up to the limit of
    // CodificaCampo.
    r += CodificaCampo(mensagem);
    return r;
}

// A control of the window itself: not a part of another control (the edit of a combo or
// spin box, the viewport of a list), not one of Qt's own helpers, not inside another window.
bool controleDaJanela(QWidget *w, QWidget *janela)
{
    // findChildren also returns the widgets of dialogs whose parent is this window; their window()
    // is the dialog, which keeps them out.
    if (w->window() != janela || w->objectName().startsWith(QLatin1String("qt_")))
        return false;
    // The climb starts at the parent, so a combo box passes while the edit inside it meets the
    // combo on the way up and is refused.
    for (QWidget *p = w->parentWidget(); p && p != janela; p = p->parentWidget())
        if (qobject_cast<QComboBox *>(p) || qobject_cast<QAbstractSpinBox *>(p)
            || qobject_cast<QAbstractItemView *>(p))
            return false;
    return true;
}

// The name alone is enough: an edit called "MEdCEP" is logged as type 21 even with no input mask
// set.
bool ehMascarada(const QLineEdit *ed)
{
    const QString nome = ed->objectName();
    return !ed->inputMask().isEmpty() || nome.startsWith(QLatin1String("MEd"))
           || nome.startsWith(QLatin1String("MaskEdit"));
}

// The order of this list matters, since registroControle logs the position of the ticked button in
// it. The search goes down through nested widgets but leaves out buttons that belong to another
// window.
QList<QRadioButton *> botoesDoGrupo(QGroupBox *g)
{
    QList<QRadioButton *> r;
    for (QRadioButton *b : g->findChildren<QRadioButton *>())
        if (b->window() == g->window())
            r << b;
    return r;
}

// With several rows selected only the first index of the selection is logged; with none the text
// is empty.
QString linhaSelecionada(QAbstractItemView *lista)
{
    QItemSelectionModel *sel = lista->selectionModel();
    if (!sel)
        return QString();
    const QModelIndexList linhas = sel->selectedIndexes();
    if (linhas.isEmpty())
        return QString();
    return linhas.first().data(Qt::DisplayRole).toString();
}

// The record of one control, or "" when its kind gives none.
QString registroControle(QWidget *w)
{
    const QString nome = completa(w->objectName(), 20);
    const QString hab = logico(w->isEnabled());
    const QString vis = logico(w->isVisible());
    if (auto *ed = qobject_cast<QLineEdit *>(w)) {
        const QString tipo = ehMascarada(ed) ? QStringLiteral("21") : QStringLiteral("20");
        return tipo + CodificaCampo(nome) + CodificaCampo(hab) + CodificaCampo(completa(ed->text(), 255))
               + CodificaCampo(vis);
    }
    if (auto *cb = qobject_cast<QComboBox *>(w))
        return QStringLiteral("22") + CodificaCampo(nome) + CodificaCampo(hab)
               + CodificaCampo(completa(cb->currentText(), 255)) + CodificaCampo(vis);
    if (auto *g = qobject_cast<QGroupBox *>(w)) {
        const QList<QRadioButton *> botoes = botoesDoGrupo(g);
        // A group box that merely frames other controls has no index to log; those controls get
        // records of their own.
        if (botoes.isEmpty())
            return QString();
        // Counted from 0, so the third button ticked gives 2; -1 remains when none is ticked.
        int indice = -1;
        for (int i = 0; i < botoes.size(); ++i)
            if (botoes[i]->isChecked()) {
                indice = i;
                break;
            }
        return QStringLiteral("23") + CodificaCampo(nome) + CodificaCampo(hab)
               + CodificaCampo(ZeroEsquerda(QString::number(indice), 3)) + CodificaCampo(vis);
    }
    if (qobject_cast<QPushButton *>(w))
        return QStringLiteral("24") + CodificaCampo(nome) + CodificaCampo(hab) + CodificaCampo(vis);
    // Types 25 and 26 put the state before the enabled flag, while 20 to 23 put the enabled flag
    // first. A reader must follow the order of each type.
    if (auto *ch = qobject_cast<QCheckBox *>(w))
        return QStringLiteral("25") + CodificaCampo(nome) + CodificaCampo(logico(ch->isChecked()))
               + CodificaCampo(hab) + CodificaCampo(vis);
    if (auto *lista = qobject_cast<QListView *>(w))
        return QStringLiteral("26") + CodificaCampo(nome) + CodificaCampo(completa(linhaSelecionada(lista), 255))
               + CodificaCampo(hab) + CodificaCampo(vis);
    if (qobject_cast<QToolButton *>(w))
        return QStringLiteral("27") + CodificaCampo(nome) + CodificaCampo(hab) + CodificaCampo(vis);
    // Labels and frames end here, and so do radio buttons, which are logged only through the index
    // of their group.
    return QString();
}

void escreveLinha(QByteArray &bytes, const QString &registro)
{
    // Enciphered fields are hexadecimal: the line is plain ASCII.
    bytes += registro.toLatin1();
    bytes += "\r\n";
}

// The records of the error appended whole through the file writer; the reason when they
// could not be (the log then as it was).
QString gravaNoArquivo(const QString &mensagem)
{
    // Either may be null, for instance while another program is in front. The error record then
    // carries an empty name in that place, and without a window no control records follow it.
    QWidget *janela = QApplication::activeWindow();
    QWidget *foco = QApplication::focusWidget();

    const QString arquivo = ArquivoErroLog();
    QByteArray bytes;
    // The test is for existence, not size: a file that is there but empty gets no header.
    if (!QFile::exists(arquivo))
        escreveLinha(bytes, registroEmpresa());
    escreveLinha(bytes, registroErro(mensagem, janela, foco));
    if (janela) {
        const QList<QWidget *> controles = janela->findChildren<QWidget *>();
        for (QWidget *w : controles) {
            if (!controleDaJanela(w, janela))
                continue;
            const QString r = registroControle(w);
            if (!r.isEmpty())
                escreveLinha(bytes, r);
        }
    }
    // An empty text means that the records were written; GravaErro tests for that.
    return AcrescentaAoArquivo(arquivo, bytes).mensagem;
}

} // namespace

QString CodificaCampo(const QString &valor)
{
    // The width is three hexadecimal digits: a value is cut to what fits in 0xFFF enciphered
    // characters (a header of 3 and two per character: 2,046 characters), so that a reader
    // of the log always finds where the field ends.
    constexpr int MaxCifrado = 0xFFF;
    QString texto = valor.left((MaxCifrado - 3) / 2);
    QString cifrado = Cripto(QStringLiteral("C"), texto, ChaveLogErro);
    // At two digits per character the first cut already fits; the loop shortens the text further
    // should the cipher ever give more.
    while (cifrado.size() > MaxCifrado && !texto.isEmpty()) {
        texto.chop(1);
        cifrado = Cripto(QStringLiteral("C"), texto, ChaveLogErro);
    }
    // rightJustified fills short numbers but does not cut long ones, so it is the limit above that
    // holds the prefix to three digits. A 5-character value gives 13 enciphered characters and the
    // prefix "00D".
    return QString::number(cifrado.size(), 16).toUpper().rightJustified(3, QLatin1Char('0')) + cifrado;
}

QString ArquivoErroLog()
{
    if (!caminhoDefinido.isEmpty())
        return caminhoDefinido;
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("ErroSystem.GES"));
}

void DefineArquivoErroLog(const QString &caminho)
{
    caminhoDefinido = caminho;
}

// The reason returned by gravaNoArquivo is dropped and exceptions stop here, so a caller cannot
// tell whether the record was written. That lets it be called from code already dealing with a
// failure.
void RegistraErro(const QString &mensagem, const QString &detalhe)
{
    try {
        gravaNoArquivo(detalhe.isEmpty() ? mensagem : mensagem + QStringLiteral("\r\r") + detalhe);
    } catch (...) {
    }
}

// The log is written before the message box opens. The box would otherwise become the active
// window, and its controls would be logged in place of those the user was working with.
void GravaErro(const QString &mensagem, const QString &detalhe)
{
    QString naoRegistrado;
    try {
        naoRegistrado = gravaNoArquivo(detalhe.isEmpty() ? mensagem : mensagem + QStringLiteral("\r\r") + detalhe);
    } catch (...) {
        // The user still hears of the error below.
    }
    if (naoRegistrado.isEmpty())
        ShowMessage(mensagem);
    else
        ShowMessage(mensagem + QStringLiteral("\r\r(O erro não foi registrado no log: ") + naoRegistrado + QLatin1Char(')'));
}

} // namespace vx
