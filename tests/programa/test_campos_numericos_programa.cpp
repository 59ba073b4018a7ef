// Every numeric field of every form the menus open, made as the program makes it on a fresh
// database: typed its numeric column's largest value as it is written, thousands grouped
// ("9.999.999,99", two decimals at most), one more integer digit than its column
// holds, "1e15", a letter, "-1" and "0", key by key, and checked as a save checks it (the
// field's check, confereRegra).  The largest value is taken whole, every key of it.  What
// the field accepts is what was typed (its text reads as that number); what cannot be the
// number typed (too many digits, an exponent, a letter, a minus the field takes not) is
// refused with a message naming the field, never taken as another number.  On a form with a
// save button ("Gravar") each entry is then saved as the user saves it (a click on the
// button) and the field's column read back: a row the save wrote holds the number typed,
// a value refused reaches no row, no save ends in the database's "não cabe na coluna", and
// none is refused without naming what it refuses.
// A field that only shows its column's value (disabled, read-only) holds the largest one as it
// is written, not cut.  And every text field stored in a column of the catalogue takes no
// more characters than the column keeps.  The failures are reported per form.

#include "core/db/conexao.h"
#include "core/mensagens.h"
#include "support/responde_tudo.h"
#include "core/menus/registro_formularios.h"
#include "core/ui/campos.h"
#include "core/ui/formbase.h"
#include "core/schema/catalogo.h"
#include "core/ui/modal.h"
#include "programa/programa_montado.h"

#include <QAbstractButton>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <iterator>
#include <map>
#include <optional>
#include <vector>

using namespace vx;

namespace campos_numericos_programa {
namespace {

using Mensagens = teste::RespondeTudo;

struct Entrada {
    QString texto;
    bool impossivel;       // no number a column holds: must be refused
    bool inteira = false;  // the field must take every key of it
};

// The largest value of the field's numeric column as the user writes it: thousands grouped
// by ".", two decimals after "," (as many as the column keeps, when fewer).  Empty for a field
// without a numeric column of the catalogue, and for one that is no amount, quantity or rate.
QString MaiorValorEscrito(const FormBase &form, const QLineEdit *campo)
{
    const QString coluna = form.colunaDe(campo);
    const schema::Tabela *t = schema::TabelaDoCatalogo(coluna.section(QLatin1Char('.'), 0, 0));
    const schema::Coluna *c = t ? t->coluna(coluna.section(QLatin1Char('.'), 1)) : nullptr;
    if (!c || c->tipo == schema::TipoColuna::VarChar || c->tipo == schema::TipoColuna::Char)
        return QString();
    // Amounts, quantities and rates in cents; a weight or a code keeps the length its form
    // gives it.
    const FaixaColuna faixa = form.faixaDe(campo);
    const TipoCampo tipo = TipoDoCampo(campo);
    if (tipo != TipoCampo::Valor && tipo != TipoCampo::Quantidade && faixa.casas() != 2)
        return QString();
    QString inteiro = QString::number(faixa.maximo().parteInteira());
    for (qsizetype i = inteiro.size() - 3; i > 0; i -= 3)
        inteiro.insert(i, QLatin1Char('.'));
    const int casas = std::min(faixa.casas(), 2);
    if (casas <= 0)
        return inteiro;
    const QString texto = faixa.maximo().paraTexto(faixa.casas());
    return inteiro + QLatin1Char(',') + texto.mid(texto.indexOf(QLatin1Char(',')) + 1, casas);
}

// What is wrong with one field given one entry; empty when it behaved.  tomada: the entry as
// the field took it.
QString confere(FormBase &form, QLineEdit *campo, const Entrada &e, Mensagens &msgs, int *refusas, Entrada *tomadaFinal)
{
    msgs.textos.clear();
    form.semSaidas([&] { campo->setFocus(Qt::TabFocusReason); });
    campo->selectAll();
    campo->del();
    QTest::keyClicks(campo, e.texto);
    const QString digitado = campo->text();
    // A field that takes no more characters (its maximum length) refused the keys past it
    // as they were typed: what it took is what was typed.
    Entrada tomada = e;
    if (e.inteira && digitado != e.texto)
        return QStringLiteral("\"%1\" typed, the field took \"%2\" (its maximum length %3)")
            .arg(e.texto, digitado)
            .arg(campo->maxLength());
    if (digitado.size() < e.texto.size() && digitado.size() == campo->maxLength()) {
        tomada.texto = digitado;
        const std::optional<Fixo> v = ValorDigitado(digitado);
        tomada.impossivel = !v || !form.faixaDe(campo).contem(*v);
    }
    *tomadaFinal = tomada;
    const bool aceito = form.confereRegra(campo);
    const QString nome = NomeCampo(campo);
    QString erro;
    if (aceito) {
        if (tomada.impossivel) {
            erro = QStringLiteral("\"%1\" accepted as \"%2\"").arg(e.texto, campo->text());
        } else {
            // What the field holds now reads as what was typed.
            const std::optional<Fixo> tinha = ValorDigitado(tomada.texto);
            const std::optional<Fixo> ficou = ValorDigitado(campo->text());
            if (!ficou || !tinha || *ficou != *tinha)
                erro = QStringLiteral("\"%1\" typed, \"%2\" kept").arg(e.texto, campo->text());
        }
    } else {
        ++*refusas;
        bool nomeia = false;
        for (const QString &m : std::as_const(msgs.textos))
            nomeia = nomeia || m.contains(QLatin1Char('"') + nome + QLatin1Char('"'));
        // A field's own refusal of a value its column holds ("0" where the form asks for
        // one) is the form's rule; what cannot be a number must be refused naming it.
        if (tomada.impossivel && !nomeia)
            erro = QStringLiteral("\"%1\" (typed \"%2\") refused without naming \"%3\": %4")
                       .arg(e.texto, digitado, nome, msgs.textos.join(QStringLiteral(" | ")));
    }
    return erro;
}

// The save button of a form ("Gravar"), or none.
QAbstractButton *botaoGravar(FormBase &form)
{
    for (QAbstractButton *b : form.findChildren<QAbstractButton *>()) {
        const QString n = b->objectName();
        if (b->window() == &form && (n == QLatin1String("BtnGravar") || n == QLatin1String("SBtnGravar")
                                     || n == QLatin1String("BotaoGravar")))
            return b;
    }
    return nullptr;
}

class CamposNumericos : public ManipuladorModal {
public:
    explicit CamposNumericos(db::Conexao &banco) : anterior_(InstalaManipuladorModal(this)), banco_(banco) {}
    ~CamposNumericos() override { InstalaManipuladorModal(anterior_); }

    int executa(QDialog &dialogo) override
    {
        if (emForm_) {
            // A lookup list or dialog a field's check opened: closed at once.
            dialogo.reject();
            return QDialog::Rejected;
        }
        emForm_ = true;
        auto *form = qobject_cast<FormBase *>(&dialogo);
        if (form && AtivaJanela(&dialogo))
            varre(*form);
        dialogo.reject();
        emForm_ = false;
        return QDialog::Rejected;
    }
    QString escolhe(const PedidoEscolha &) override { return QString(); }

    QStringList falhas;
    int campos = 0;
    int maiores = 0;   // fields given their column's largest value
    int textos = 0;
    int entradas = 0;
    int refusas = 0;
    // The saves: pressed, those that wrote the field's column, those whose database refused
    // a value ("não cabe na coluna"); the forms where one wrote.
    int gravacoes = 0;
    int gravadas = 0;
    int naoCabe = 0;
    bool formComGravar = false;
    bool formGravou = false;

private:
    static bool AtivaJanela(QDialog *d)
    {
        d->activateWindow();
        return QTest::qWaitForWindowActive(d, 5000);
    }

    void varre(FormBase &form)
    {
        Mensagens msgs;
        for (QLineEdit *campo : form.camposNumericos()) {
            if (!campo || campo->window() != &form)
                continue;
            mostraPagina(form, campo);
            if (!campo->isVisibleTo(&form) || !campo->isEnabled() || campo->isReadOnly()) {
                // A field that only shows its column's value shows the largest one whole.
                const QString maior = campo->isVisibleTo(&form) ? MaiorValorEscrito(form, campo) : QString();
                if (campo->maxLength() < maior.size())
                    falhas << QStringLiteral("%1 (shown only): holds %2 characters, its column's \"%3\" is cut")
                                  .arg(campo->objectName())
                                  .arg(campo->maxLength())
                                  .arg(maior);
                continue;
            }
            ++campos;
            const QString antes = campo->text();
            const int digitos = form.faixaDe(campo).digitosInteiros();
            const QString maior = MaiorValorEscrito(form, campo);
            maiores += maior.isEmpty() ? 0 : 1;
            const Entrada entradas[] = {
                {maior.isEmpty() ? QStringLiteral("0") : maior, false, !maior.isEmpty()},
                {QString(digitos + 1, QLatin1Char('9')), true},
                {QStringLiteral("1e15"), true},
                {QStringLiteral("a"), true},
                {QStringLiteral("-1"), !negativoPermitido(campo)},
                {QStringLiteral("0"), false},
            };
            for (const Entrada &e : entradas) {
                if (!form.isVisible() || !campo->isVisible())
                    break;
                ++this->entradas;
                Entrada tomada = e;
                const QString erro = confere(form, campo, e, msgs, &refusas, &tomada);
                if (!erro.isEmpty())
                    falhas << campo->objectName() + QStringLiteral(": ") + erro;
                grava(form, campo, e, tomada, msgs);
            }
            form.semSaidas([&] { campo->setText(antes); });
        }
        for (QLineEdit *campo : form.findChildren<QLineEdit *>())
            confereTexto(form, campo);
    }

    // The column's values now (a null as none), in order.
    std::vector<std::optional<Fixo>> valoresDa(const QString &tabela, const QString &coluna)
    {
        std::vector<std::optional<Fixo>> r;
        for (const QVariantList &l : banco_.linhas(QStringLiteral("select %1 from %2").arg(coluna, tabela)))
            r.push_back(l.value(0).isNull() ? std::nullopt : std::optional<Fixo>(FixoDe(l.value(0))));
        std::sort(r.begin(), r.end());
        return r;
    }

    // The entry the field holds, saved with the form's button as the user saves, and the
    // field's column read back: a row written holds what was typed; no row is written for a
    // value refused; the database refuses no value.
    void grava(FormBase &form, QLineEdit *campo, const Entrada &digitada, const Entrada &tomada, Mensagens &msgs)
    {
        QAbstractButton *gravar = botaoGravar(form);
        const QString tabelaColuna = form.colunaDe(campo);
        if (!gravar || tabelaColuna.isEmpty() || !form.isVisible() || !gravar->isVisible() || !gravar->isEnabled()
            || !campo->isVisible())
            return;
        const QString tabela = tabelaColuna.section(QLatin1Char('.'), 0, 0);
        const QString coluna = tabelaColuna.section(QLatin1Char('.'), 1);
        if (!schema::TabelaDoCatalogo(tabela))
            return;
        const auto antes = valoresDa(tabela, coluna);
        msgs.textos.clear();
        ++gravacoes;
        formComGravar = true;
        QTest::mouseClick(gravar, Qt::LeftButton);
        const auto depois = valoresDa(tabela, coluna);
        std::vector<std::optional<Fixo>> novos;
        std::set_difference(depois.begin(), depois.end(), antes.begin(), antes.end(), std::back_inserter(novos));
        for (const QString &m : std::as_const(msgs.textos)) {
            if (m.contains(QStringLiteral("não cabe na coluna"))) {
                ++naoCabe;
                falhas << QStringLiteral("%1: \"%2\" saved: %3").arg(campo->objectName(), digitada.texto, m);
            }
            // A refusal names what it refuses.
            if (m == QLatin1String(ErroEstouro::MsgPadrao))
                falhas << QStringLiteral("%1: \"%2\" saved, refused naming nothing: %3")
                              .arg(campo->objectName(), digitada.texto, m);
        }
        if (novos.empty())
            return;
        ++gravadas;
        formGravou = true;
        const std::optional<Fixo> tinha = tomada.impossivel ? std::nullopt : ValorDigitado(tomada.texto);
        if (!tinha || std::find(novos.begin(), novos.end(), tinha) == novos.end()) {
            QStringList lidos;
            for (const std::optional<Fixo> &v : novos)
                lidos << (v ? v->paraTexto() : QStringLiteral("<null>"));
            falhas << QStringLiteral("%1: \"%2\" typed, %3 stored in %4")
                          .arg(campo->objectName(), digitada.texto, lidos.join(QLatin1Char(',')), tabelaColuna);
        }
    }

    // A text field with its column: one character more than the column keeps, typed, is
    // not taken.
    void confereTexto(FormBase &form, QLineEdit *campo)
    {
        const QString coluna = form.colunaDe(campo);
        const schema::Tabela *t = schema::TabelaDoCatalogo(coluna.section(QLatin1Char('.'), 0, 0));
        const schema::Coluna *c = t ? t->coluna(coluna.section(QLatin1Char('.'), 1)) : nullptr;
        if (!c || c->tamanho <= 0 || form.camposNumericos().contains(campo) || !campo->inputMask().isEmpty())
            return;
        mostraPagina(form, campo);
        if (campo->window() != &form || !campo->isVisibleTo(&form) || !campo->isEnabled() || campo->isReadOnly())
            return;
        ++textos;
        const QString antes = campo->text();
        form.semSaidas([&] {
            campo->setFocus(Qt::TabFocusReason);
            campo->selectAll();
            campo->del();
        });
        QTest::keyClicks(campo, QString(c->tamanho + 1, QLatin1Char('A')));
        if (campo->text().size() > c->tamanho)
            falhas << QStringLiteral("%1: %2 characters kept, %3 holds %4")
                          .arg(campo->objectName())
                          .arg(campo->text().size())
                          .arg(coluna)
                          .arg(c->tamanho);
        form.semSaidas([&] { campo->setText(antes); });
    }

    // The page of a page control that holds the field, brought up (when it can be).
    static void mostraPagina(FormBase &form, QWidget *campo)
    {
        for (QWidget *p = campo; p && p != &form; p = p->parentWidget()) {
            QWidget *pilha = p->parentWidget();
            if (auto *paginas = qobject_cast<QTabWidget *>(pilha ? pilha->parentWidget() : nullptr)) {
                const int i = paginas->indexOf(p);
                if (i >= 0 && paginas->isTabEnabled(i))
                    form.semSaidas([&] { paginas->setCurrentIndex(i); });
            }
        }
    }

    static bool negativoPermitido(const QLineEdit *campo)
    {
        const auto *v = qobject_cast<const ValidadorNumerico *>(campo->validator());
        return v && v->negativoPermitido();
    }

    bool emForm_ = false;
    ManipuladorModal *anterior_;
    db::Conexao &banco_;
};

class CamposNumericosPrograma : public teste::ProgramaMontado {};

TEST_F(CamposNumericosPrograma, CadaCampoNumericoRecusaOQueNaoPodeSerODigitadoNomeandoOCampo)
{
    std::map<QString, QStringList> porForm;
    int forms = 0, campos = 0, maiores = 0, entradas = 0, refusas = 0, textos = 0;
    int formsComGravar = 0, formsGravados = 0, gravacoes = 0, gravadas = 0, naoCabe = 0;
    for (const QString &classe : FormsRegistrados()) {
        if (TipoRegistroDoForm(classe) != TipoRegistro::Form)
            continue;
        for (const bool grade : {false, true}) {
            if (grade && !(AjustesAceitos(classe) & AceitaGrade))
                continue;
            AjustesAbertura ajustes;
            ajustes.Grade = grade;
            CamposNumericos varredura(banco_.conexao());
            Mensagens msgs;   // what opening the form says
            try {
                QPointer<QDialog> form = FabricaDoForm(classe)(principal_, ajustes);
                ASSERT_TRUE(form);
                ExecutaModal(*form);
                delete form.data();
            } catch (const std::exception &e) {
                ADD_FAILURE() << classe.toStdString() << ": " << e.what();
                continue;
            }
            ++forms;
            campos += varredura.campos;
            maiores += varredura.maiores;
            textos += varredura.textos;
            entradas += varredura.entradas;
            refusas += varredura.refusas;
            formsComGravar += varredura.formComGravar ? 1 : 0;
            formsGravados += varredura.formGravou ? 1 : 0;
            gravacoes += varredura.gravacoes;
            gravadas += varredura.gravadas;
            naoCabe += varredura.naoCabe;
            if (!varredura.falhas.isEmpty())
                porForm[classe + (grade ? QStringLiteral(" (grade)") : QString())] << varredura.falhas;
        }
    }
    for (const auto &[form, falhas] : porForm)
        ADD_FAILURE() << form.toStdString() << ":\n  " << falhas.join(QStringLiteral("\n  ")).toStdString();
    RecordProperty("forms", forms);
    RecordProperty("campos", campos);
    RecordProperty("entradas", entradas);
    RecordProperty("recusas", refusas);
    RecordProperty("textos", textos);
    RecordProperty("forms_com_gravar", formsComGravar);
    RecordProperty("forms_gravados", formsGravados);
    RecordProperty("gravacoes", gravacoes);
    RecordProperty("gravadas", gravadas);
    RecordProperty("nao_cabe", naoCabe);
    std::printf("%d forms, %d numeric fields (%d typed their column's largest value), %d entries, %d refused; %d text "
                "fields\n",
                forms, campos, maiores, entradas, refusas, textos);
    std::printf("\"Gravar\" pressed after %d entries on %d forms: %d wrote the field's column (on %d forms); "
                "%d \"não cabe na coluna\"\n",
                gravacoes, formsComGravar, gravadas, formsGravados, naoCabe);
    EXPECT_GT(forms, 100);
    EXPECT_GT(campos, 100);
}

} // namespace
} // namespace campos_numericos_programa
