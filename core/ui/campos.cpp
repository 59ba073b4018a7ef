#include "campos.h"

#include "core/db/fixo.h"
#include "core/mensagens.h"
#include "core/ui/larguras.h"
#include "core/usecundaria.h"

#include <QEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRegularExpression>

#include <algorithm>
#include <functional>
#include <limits>

namespace vx {

TipoCampo TipoDoCampo(const QWidget *campo)
{
    if (!campo || !qobject_cast<const QLineEdit *>(campo))
        return TipoCampo::Comum;
    const QString nome = campo->objectName();
    if (nome.startsWith(QLatin1String("IEd")))
        return TipoCampo::Quantidade;
    if (nome.startsWith(QLatin1String("REd")))
        return TipoCampo::Valor;
    if (nome.startsWith(QLatin1String("MEd")))
        return TipoCampo::Mascara;
    return TipoCampo::Comum;
}

ValidadorNumerico::ValidadorNumerico(QObject *pai, bool negativo)
    : QValidator(pai), negativo_(negativo)
{
}

namespace {

// A number typed with its thousands grouped, as far as it has been typed: "9.999.", "9.999.99",
// "9.999.999,9".  The separators before the last one group thousands.
bool agrupamentoParcial(const QString &t)
{
    static const QRegularExpression forma(QStringLiteral("^-?[0-9]{1,3}(\\.[0-9]{3})*(\\.[0-9]{0,3}|,[0-9]*)$"));
    return forma.match(t).hasMatch();
}

} // namespace

QValidator::State ValidadorNumerico::validate(QString &texto, int &) const
{
    // One separator is the decimal one, whichever key typed it ("." or ","); once a second
    // one is typed, those before it group thousands, "." ("9.999.999,99" typed as it is
    // written), when the digits between them are groups of three.
    qsizetype separadores = 0, ultimo = -1;
    for (qsizetype i = 0; i < texto.size(); ++i)
        if (texto.at(i) == QLatin1Char('.') || texto.at(i) == QLatin1Char(',')) {
            ++separadores;
            ultimo = i;
        }
    QString agrupado = texto;
    for (qsizetype i = 0; i < ultimo; ++i)
        if (agrupado.at(i) == QLatin1Char(','))
            agrupado[i] = QLatin1Char('.');
    if (separadores > 1 && agrupamentoParcial(agrupado))
        texto = agrupado;
    else
        texto.replace(QLatin1Char('.'), QLatin1Char(','));
    // Every key stays where it was typed: a letter, an exponent or a minus the field does
    // not take is refused when the field is left, naming it, rather than dropped here
    // while the rest of what was typed makes another number ("1e15" would read "115").
    static const QRegularExpression numero(QStringLiteral("^-?[0-9]*(,[0-9]*)?$"));
    const bool forma = numero.match(texto).hasMatch() || ValorDigitado(texto).has_value();
    return forma && (negativo_ || !texto.startsWith(QLatin1Char('-'))) ? Acceptable : Intermediate;
}

namespace {

// The text of a typed number with "," as its separator, its thousands no longer grouped and
// the blanks around it gone: a lone "." is the decimal separator (what the field's validator
// does as the user types); "." groups thousands before a "," ("1.234,56") or when there are
// two or more of them in groups of three ("9.999.999").  A text that is no number keeps its
// separators, to be refused as it was typed.
QString normalizaNumero(const QString &texto)
{
    static const QRegularExpression agrupado(QStringLiteral("^-?[0-9]{1,3}(\\.[0-9]{3})+(,[0-9]*)?$"));
    QString t = texto.trimmed();
    const bool virgula = t.contains(QLatin1Char(','));
    if ((virgula || t.count(QLatin1Char('.')) > 1) && agrupado.match(t).hasMatch())
        t.remove(QLatin1Char('.'));
    else if (!virgula)
        t.replace(QLatin1Char('.'), QLatin1Char(','));
    return t;
}

} // namespace

QString FormataDuasCasas(const QString &texto, bool *ok)
{
    static const QRegularExpression forma(QStringLiteral("^[+-]?([0-9]+(,[0-9]*)?|,[0-9]+)$"));
    const QString t = normalizaNumero(texto);
    bool lido = forma.match(t).hasMatch();
    if (ok)
        *ok = lido;
    if (!lido)
        return texto;
    // Exactly, as far as a Fixo holds it (a double would change the last digits of a long
    // amount); a text with more decimals, or too large, as a real.
    if (const std::optional<Fixo> v = ValorDigitado(t); v && !t.contains(QLatin1Char('+')))
        return v->arredonda(2).paraTexto(2);
    const double v = LeReal(t, &lido);
    if (ok)
        *ok = lido;
    return lido ? FormataValor(2, v) : texto;
}

namespace {
const char *const PropriedadeRecusaVazio = "vxRecusaVazio";
}

void RecusaVazio(QLineEdit *campo, bool sim)
{
    if (campo)
        campo->setProperty(PropriedadeRecusaVazio, sim);
}

bool VazioRecusado(const QLineEdit *campo)
{
    return campo && campo->property(PropriedadeRecusaVazio).toBool();
}

void DesagrupaNumero(QLineEdit *campo)
{
    if (!campo || !campo->text().contains(QLatin1Char('.')))
        return;
    const QString t = normalizaNumero(campo->text());
    if (!t.contains(QLatin1Char('.')) && ValorDigitado(t) && t != campo->text())
        campo->setText(t);
}

void AjustaCampoNumerico(QLineEdit *campo)
{
    DesagrupaNumero(campo);
    switch (TipoDoCampo(campo)) {
    case TipoCampo::Quantidade:
        if (campo->text().trimmed().isEmpty() && !VazioRecusado(campo))
            campo->setText(QStringLiteral("0"));
        break;
    case TipoCampo::Valor:
        if (campo->text().trimmed().isEmpty()) {
            campo->setText(QStringLiteral("0,00"));
        } else {
            bool ok = false;
            const QString formatado = FormataDuasCasas(campo->text(), &ok);
            if (ok && formatado != campo->text())
                campo->setText(formatado);
        }
        break;
    case TipoCampo::Comum:
    case TipoCampo::Mascara:
        break;
    }
}

namespace {

bool formaDeNumero(const QString &t)
{
    // ASCII digits only (\d would take any script's); "." groups thousands before a ",".
    static const QRegularExpression forma(
        QStringLiteral("^-?([0-9]+(,[0-9]*)?|,[0-9]+|[0-9]{1,3}(\\.[0-9]{3})+(,[0-9]*)?)$"));
    return forma.match(t).hasMatch();
}

} // namespace

std::optional<Fixo> ValorDigitado(const QString &texto)
{
    const QString t = normalizaNumero(texto);
    if (t.isEmpty())
        return Fixo();
    if (!formaDeNumero(t))
        return std::nullopt;
    const int virgula = int(t.indexOf(QLatin1Char(',')));
    if (virgula >= 0 && t.size() - virgula - 1 > Fixo::CASAS)
        return std::nullopt;
    bool ok = false;
    const Fixo v = Fixo::deTexto(t, &ok);
    if (!ok)
        return std::nullopt;
    return v;
}

Fixo ValorDoCampo(const QLineEdit *campo)
{
    if (!campo)
        return Fixo();
    if (const std::optional<Fixo> v = ValorDigitado(campo->text()))
        return *v;
    // A number the program wrote with more decimals than a Fixo keeps (a weight read as a
    // real) is read rounded, as the column stores it.
    const QString t = normalizaNumero(campo->text());
    bool ok = false;
    const Fixo v = formaDeNumero(t) ? Fixo::deTexto(t, &ok) : Fixo();
    return ok ? v : Fixo();
}

std::optional<Fixo> ValorConferido(const QLineEdit *campo)
{
    const QString motivo = MotivoValorDoCampo(campo, FaixaColuna::QualquerFixo(), true);
    if (!motivo.isEmpty()) {
        MsgErro(motivo);
        return std::nullopt;
    }
    return ValorDoCampo(campo);
}

bool RegravaValor(QLineEdit *campo, int casas, bool vazioZero)
{
    if (campo->text().trimmed().isEmpty() && !vazioZero)
        return ValidaReal(QString(), true);
    const std::optional<Fixo> v = ValorConferido(campo);
    if (!v)
        return false;
    campo->setText(v->paraTexto(casas));
    return true;
}

bool NumeroCabeNaColuna(const QString &texto, const FaixaColuna &faixa)
{
    const QString t = normalizaNumero(texto);
    if (Fixo::excedeFaixa(t))
        return false;
    bool ok = false;
    const Fixo v = Fixo::deTexto(t, &ok);
    return !ok || faixa.contem(v);
}

QString MotivoValorDoCampo(const QLineEdit *campo, const FaixaColuna &faixa, bool negativo)
{
    const QString t = normalizaNumero(campo->text());
    if (t.isEmpty())
        return QString();
    if (formaDeNumero(t) && !NumeroCabeNaColuna(t, faixa))
        return MsgForaDaFaixa(campo);
    const std::optional<Fixo> v = ValorDigitado(t);
    if (!v && formaDeNumero(t))
        return QStringLiteral("Valor informado em \"%1\" tem mais de %2 casas decimais.").arg(NomeCampo(campo)).arg(Fixo::CASAS);
    if (!v)
        return QStringLiteral("Valor informado em \"%1\" não é um número válido.").arg(NomeCampo(campo));
    if (v->bruto() < 0 && !negativo)
        return QStringLiteral("Valor informado em \"%1\" não pode ser negativo.").arg(NomeCampo(campo));
    return QString();
}

namespace {

QString nomeCampo(QString rotulo)
{
    rotulo.remove(QLatin1Char('&'));
    rotulo = rotulo.trimmed();
    if (rotulo.endsWith(QLatin1Char(':')))
        rotulo.chop(1);
    return rotulo.trimmed();
}

} // namespace

QString NomeCampo(const QWidget *campo)
{
    if (!campo)
        return QString();
    if (const QWidget *janela = campo->window()) {
        const auto rotulos = janela->findChildren<QLabel *>();
        for (const QLabel *l : rotulos)
            if (l->buddy() == campo) {
                return nomeCampo(l->text());
            }
    }
    // A label named after the field, with or without the field's kind ("LblREdComiss",
    // "LblComiss").
    QString semTipo = campo->objectName();
    static const QRegularExpression tipo(QStringLiteral("^(DBLkupCBox|CBox|ChBox|RBtn|REd|IEd|MEd|Ed)(?=[A-Z0-9_])"));
    semTipo.remove(tipo);
    if (const QWidget *janela = campo->window())
        for (const QString &n : {campo->objectName(), semTipo})
            if (const QLabel *l = janela->findChild<QLabel *>(QStringLiteral("Lbl") + n))
                if (!nomeCampo(l->text()).isEmpty())
                    return nomeCampo(l->text());
    // The label just before the field in its row.
    if (const QWidget *pai = campo->parentWidget())
        if (const QLayout *layout = pai->layout()) {
            const QLabel *anterior = nullptr;
            std::function<const QLabel *(const QLayout *)> procura = [&](const QLayout *lay) -> const QLabel * {
                for (int i = 0; i < lay->count(); ++i) {
                    QLayoutItem *it = lay->itemAt(i);
                    if (QLayout *sub = it->layout()) {
                        if (const QLabel *l = procura(sub))
                            return l;
                    } else if (QWidget *w = it->widget()) {
                        if (w == campo)
                            return anterior ? anterior : nullptr;
                        if (auto *l = qobject_cast<QLabel *>(w); l && !nomeCampo(l->text()).isEmpty())
                            anterior = l;
                    }
                }
                return nullptr;
            };
            if (const QLabel *l = procura(layout))
                return nomeCampo(l->text());
        }
    return semTipo;
}

QString MsgForaDaFaixa(const QWidget *campo)
{
    return QStringLiteral("Valor informado em \"%1\" excede o limite permitido.").arg(NomeCampo(campo));
}

bool SoMascara(const QLineEdit *campo)
{
    if (campo->inputMask().isEmpty())
        return campo->text().trimmed().isEmpty();
    return VazioSeMascara(campo->text()).isEmpty();
}

QString TextoSemMascara(const QLineEdit *campo)
{
    return SoMascara(campo) ? QString() : campo->text().trimmed();
}

int PrimeiraPosicaoLivre(const QLineEdit *campo)
{
    const QString mascara = campo->inputMask();
    if (mascara.isEmpty())
        return -1;
    // The mask's positions (QLineEdit::setInputMask): meta characters take none, "\\" makes
    // the next character a literal, ";" starts the blank character.
    static const QString editaveis = QStringLiteral("AaNnXx90Dd#HhBb");
    static const QString metas = QStringLiteral("<>!{}[]");
    QList<bool> editavel;
    QChar branco = QLatin1Char(' ');
    bool escape = false;
    for (int i = 0; i < mascara.size(); ++i) {
        const QChar c = mascara.at(i);
        if (escape) {
            editavel << false;
            escape = false;
        } else if (c == QLatin1Char('\\')) {
            escape = true;
        } else if (c == QLatin1Char(';')) {
            if (i + 1 < mascara.size())
                branco = mascara.at(i + 1);
            break;
        } else if (!metas.contains(c)) {
            editavel << editaveis.contains(c);
        }
    }
    const QString mostrado = campo->displayText();
    for (int i = 0; i < editavel.size() && i < mostrado.size(); ++i)
        if (editavel.at(i) && mostrado.at(i) == branco)
            return i;
    return -1;
}

namespace {

// Moves the cursor of a masked edit back to its first blank when it stands past it.
void voltaAoPrimeiroBranco(QLineEdit *campo)
{
    if (campo->inputMask().isEmpty() || campo->hasSelectedText())
        return;
    const int livre = PrimeiraPosicaoLivre(campo);
    if (livre >= 0 && campo->cursorPosition() > livre)
        campo->setCursorPosition(livre);
}

class GuiaCursorMascara : public QObject {
public:
    explicit GuiaCursorMascara(QLineEdit *campo) : QObject(campo), campo_(campo)
    {
        setObjectName(QStringLiteral("vx_guiaCursorMascara"));
        campo->installEventFilter(this);
        // A text the program sets (even the same one) moves the cursor to its end, where
        // typing would go nowhere; an emptied field whose cursor stood there already signals
        // no move, only the new text.
        connect(campo, &QLineEdit::cursorPositionChanged, this, [this] {
            if (campo_->hasFocus() && !campo_->isModified())
                voltaAoPrimeiroBranco(campo_);
        });
        connect(campo, &QLineEdit::textChanged, this, [this] {
            if (campo_->hasFocus() && !campo_->isModified() && SoMascara(campo_))
                voltaAoPrimeiroBranco(campo_);
        });
    }

    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        if (objeto != campo_)
            return false;
        if (evento->type() == QEvent::MouseButtonRelease) {
            if (static_cast<QMouseEvent *>(evento)->button() == Qt::LeftButton)
                voltaAoPrimeiroBranco(campo_);
        } else if (evento->type() == QEvent::FocusIn) {
            // Tab, Backtab and shortcuts: the edit itself goes to the first blank; a click
            // places the cursor when it is released.
            switch (static_cast<QFocusEvent *>(evento)->reason()) {
            case Qt::TabFocusReason:
            case Qt::BacktabFocusReason:
            case Qt::ShortcutFocusReason:
            case Qt::MouseFocusReason:
                break;
            default:
                voltaAoPrimeiroBranco(campo_);
                break;
            }
        }
        return false;
    }

private:
    QLineEdit *campo_;
};

} // namespace

namespace {

class PassaSomenteLeitura : public QObject {
public:
    explicit PassaSomenteLeitura(QLineEdit *campo) : QObject(campo), campo_(campo), politica_(campo->focusPolicy())
    {
        setObjectName(QStringLiteral("vx_passaSomenteLeitura"));
        campo->installEventFilter(this);
        aplica();
    }

    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        if (objeto == campo_ && evento->type() == QEvent::ReadOnlyChange)
            aplica();
        return false;
    }

private:
    void aplica()
    {
        if (politica_ == Qt::NoFocus)
            return;
        campo_->setFocusPolicy(campo_->isReadOnly() ? Qt::ClickFocus : politica_);
    }

    QLineEdit *campo_;
    Qt::FocusPolicy politica_;
};

} // namespace

void PassaSeSomenteLeitura(QLineEdit *campo)
{
    if (campo->findChild<PassaSomenteLeitura *>(QStringLiteral("vx_passaSomenteLeitura"), Qt::FindDirectChildrenOnly))
        return;
    new PassaSomenteLeitura(campo);
}

void GuiaCursorNaMascara(QLineEdit *campo)
{
    if (campo->findChild<GuiaCursorMascara *>(QStringLiteral("vx_guiaCursorMascara"), Qt::FindDirectChildrenOnly))
        return;
    new GuiaCursorMascara(campo);
}

bool InteiroOuVazio(const QLineEdit *campo)
{
    const QString t = campo->text().trimmed();
    return t.isEmpty() || ValidaInteiro(t, true);
}

QString TextoMaisLargo(const QLineEdit *campo)
{
    const int maximo = campo->maxLength() > 0 && campo->maxLength() < 32767 ? campo->maxLength() : 0;
    auto ate = [maximo](const QString &v) {
        if (maximo <= 0 || v.size() <= maximo)
            return v;
        QString r = v.right(maximo);
        while (!r.isEmpty() && !r.at(0).isDigit())
            r.remove(0, 1);
        return r;
    };
    switch (TipoDoCampo(campo)) {
    case TipoCampo::Valor:
        return ate(QStringLiteral("9.999.999,99"));
    case TipoCampo::Quantidade:
        return ate(campo->objectName().startsWith(QLatin1String("IEdEst")) ? QStringLiteral("9.999.999,999")
                                                                           : QStringLiteral("9.999.999"));
    case TipoCampo::Mascara: {
        // The mask full: digits and letters at their widest, its literal characters.
        const QString mascara = campo->inputMask().section(QLatin1Char(';'), 0, 0);
        QString r;
        for (qsizetype i = 0; i < mascara.size(); ++i) {
            const QChar c = mascara.at(i);
            if (c == QLatin1Char('\\') && i + 1 < mascara.size())
                r += mascara.at(++i);
            else if (QStringLiteral("90#DdHhBb").contains(c))
                r += QLatin1Char('8');
            else if (QStringLiteral("AaNnXx").contains(c))
                r += QLatin1Char('M');
            else if (!QStringLiteral("<>!{}[]").contains(c))
                r += c;
        }
        return r;
    }
    case TipoCampo::Comum:
        break;
    }
    // The quantity of one size in a grid of sizes ("EdQt1".."EdQt15").
    static const QRegularExpression tamanho(QStringLiteral("^EdQt\\d+$"));
    if (tamanho.match(campo->objectName()).hasMatch())
        return ate(QStringLiteral("9999"));
    if (const int caracteres = CaracteresDoNome(campo); caracteres > 0)
        return NomeComprido(maximo > 0 ? std::min(caracteres, maximo) : caracteres);
    // The plain edits of the forms ("Ed...", "DBEd...", "FEd..."), so that a row that gives a
    // long name its room never squeezes the code beside it: a code or number its seven
    // digits (fewer when it takes fewer), a CNPJ or CPF its shape, an amount "9.999.999,99",
    // any other text its first eight characters.
    QString nome = campo->objectName();
    if (nome.startsWith(QLatin1String("DBEd")))
        nome.remove(0, 2);
    else if (nome.startsWith(QLatin1String("FEd")))
        nome.remove(0, 1);
    if (!nome.startsWith(QLatin1String("Ed")))
        return QString();
    if (nome.startsWith(QLatin1String("EdCod")) || nome.startsWith(QLatin1String("EdNum"))
        || nome.startsWith(QLatin1String("EdNr")))
        return maximo > 0 && maximo <= 20 ? QString(std::min(maximo, 7), QLatin1Char('8')) : QString();
    if (nome.contains(QLatin1String("CNPJ"), Qt::CaseInsensitive))
        return ate(QStringLiteral("88.888.888/8888-88"));
    if (nome.contains(QLatin1String("CPF"), Qt::CaseInsensitive))
        return ate(QStringLiteral("888.888.888-88"));
    static const QRegularExpression quantia(QStringLiteral("^Ed(Vr|Valor|Total)"));
    if (quantia.match(nome).hasMatch())
        return ate(QStringLiteral("9.999.999,99"));
    return QStringLiteral("CALÇADOS").left(maximo > 0 ? std::min(maximo, 8) : 8);
}

int CaracteresDoNome(const QLineEdit *campo)
{
    bool ok = false;
    const int dado = campo->property("vx_caracteres").toInt(&ok);
    if (ok && dado > 0)
        return dado;
    // Data-aware edits ("DBEdProd") and the forms' own prefixes ("FEdCliente") are told by
    // the rest of the name.
    QString nome = campo->objectName();
    if (nome.startsWith(QLatin1String("DBEd")))
        nome.remove(0, 2);
    else if (nome.startsWith(QLatin1String("FEd")))
        nome.remove(0, 1);
    // The names shown beside their codes: a client's, a salesperson's (the other party's of
    // an exchange too: "Tr"), a product's (finished, raw material, the one a copy goes to).
    static const QRegularExpression cliente(QStringLiteral("^EdCliente(Tr)?$"));
    static const QRegularExpression vendedor(QStringLiteral("^EdVend(Tr)?$"));
    static const QRegularExpression produto(QStringLiteral("^EdProd(PA|MP|Dest)?$"));
    if (cliente.match(nome).hasMatch())
        return CaracteresNomeCliente;
    if (vendedor.match(nome).hasMatch())
        return CaracteresNomeVendedor;
    if (produto.match(nome).hasMatch())
        return CaracteresNomeProduto;
    return 0;
}

void AjustaLarguraCampo(QLineEdit *campo)
{
    AjustaLarguraCampo(campo, TextoMaisLargo(campo));
}

} // namespace vx
