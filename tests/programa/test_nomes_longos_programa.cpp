// Every form the menus open, made as the program makes it on a fresh database at 1366x768,
// with the longest names the database keeps in every field that shows a client's, a
// salesperson's or a product's name (looked up beside its code, or the register's own name
// field): each shows the whole name in its own font, on every page of the form.  That the
// wider fields leave every form on the screen, with nothing over anything else, the check of
// every form (test_formularios_programa.cpp) sees.

#include "core/mensagens.h"
#include "support/responde_tudo.h"
#include "core/menus/registro_formularios.h"
#include "core/ui/modal.h"
#include "programa/programa_montado.h"
#include "support/confere_tela.h"
#include "support/valores_longos.h"

#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QStackedWidget>

#include <gtest/gtest.h>

#include <exception>

using namespace vx;

namespace nomes_longos_programa {
namespace {

using teste::RespondeTudo;

// A name of n characters out of a real one made longer.
QString nome(const QString &inicio, int n)
{
    QString r = inicio;
    while (r.size() < n)
        r += QStringLiteral(" ") + inicio;
    r.truncate(n);
    if (r.endsWith(QLatin1Char(' ')))
        r[r.size() - 1] = QLatin1Char('A');
    return r;
}

// The kinds of name, the fields that show them (by object name, "DBEd" and "FEd" read as
// "Ed"; a register's own name field by its form) and the names each must show whole.
struct TipoNome {
    const char *tipo;
    QRegularExpression campo;
    QRegularExpression form;   // empty: any form
    QStringList nomes;
};

const QList<TipoNome> &tiposNome()
{
    static const QList<TipoNome> t = {
        {"cliente", QRegularExpression(QStringLiteral("^EdCliente(Tr)?$")), QRegularExpression(),
         {nome(QStringLiteral("SAPATARIA BOM PASSO LTDA"), 50), teste::longo::TextoLongo(50), teste::longo::TextoLongo(50, 5)}},
        {"cliente", QRegularExpression(QStringLiteral("^EdNome$")),
         QRegularExpression(QStringLiteral("^(TFCLPJInc|TFCLPJAlt|TFClPFInc|TFClPFAlt)$")),
         {nome(QStringLiteral("SAPATARIA BOM PASSO LTDA"), 50), teste::longo::TextoLongo(50)}},
        {"vendedor", QRegularExpression(QStringLiteral("^EdVend(Tr)?$")), QRegularExpression(),
         {nome(QStringLiteral("MARIA VENDEDORA SILVA"), 40), teste::longo::TextoLongo(40, 7)}},
        {"vendedor", QRegularExpression(QStringLiteral("^EdNome$")), QRegularExpression(QStringLiteral("^(TFFuncInc|TFFuncAlt)$")),
         {nome(QStringLiteral("MARIA VENDEDORA SILVA"), 40), teste::longo::TextoLongo(40, 7)}},
        {"produto", QRegularExpression(QStringLiteral("^EdProd(PA|MP|Dest)?$")), QRegularExpression(),
         {nome(QStringLiteral("SANDÁLIA CONFORTO FEMININA"), 40), teste::longo::TextoLongo(40, 17)}},
    };
    return t;
}

// The name fields of the page the form shows now, filled with each name in turn; what is
// cut, one line each.  Every field seen goes into vistos.
QStringList cortesNaPagina(QDialog &form, QStringList &vistos)
{
    QStringList r;
    const QString classe = QString::fromLatin1(form.metaObject()->className()).section(QStringLiteral("::"), -1);
    for (QLineEdit *e : form.findChildren<QLineEdit *>()) {
        if (!e->isVisibleTo(&form) || e->width() <= 0)
            continue;
        QString n = e->objectName();
        if (n.startsWith(QLatin1String("DBEd")))
            n.remove(0, 2);
        else if (n.startsWith(QLatin1String("FEd")))
            n.remove(0, 1);
        for (const TipoNome &t : tiposNome()) {
            if (!t.campo.match(n).hasMatch() || (!t.form.pattern().isEmpty() && !t.form.match(classe).hasMatch()))
                continue;
            vistos << classe + QLatin1Char('.') + e->objectName();
            const QString antes = e->text();
            const int maximo = e->maxLength();
            for (const QString &valor : t.nomes) {
                e->setText(valor.left(maximo));
                for (const QString &c : teste::TextosCortados(form, {{e->objectName(), valor.left(maximo)}}))
                    r << QStringLiteral("%1 (%2): %3").arg(c, QLatin1String(t.tipo), valor);
            }
            e->setText(antes);
        }
    }
    return r;
}

// The form under test checked as soon as it is up, on each of its pages, then closed; any
// dialog it opens in turn is closed at once, and a chooser is abandoned.
class ConfereNomes : public ManipuladorModal {
public:
    ConfereNomes() : anterior_(InstalaManipuladorModal(this)) {}
    ~ConfereNomes() override { InstalaManipuladorModal(anterior_); }
    int executa(QDialog &dialogo) override
    {
        if (!aberto) {
            aberto = true;
            cortes << cortesNaPagina(dialogo, vistos);
            for (QStackedWidget *t : dialogo.findChildren<QStackedWidget *>()) {
                if (!t->isVisibleTo(&dialogo))
                    continue;
                const int atual = t->currentIndex();
                for (int i = 0; i < t->count(); ++i) {
                    if (i == atual)
                        continue;
                    t->setCurrentIndex(i);
                    for (int k = 0; k < 4; ++k)
                        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
                    cortes << cortesNaPagina(dialogo, vistos);
                }
                t->setCurrentIndex(atual);
            }
            cortes.removeDuplicates();
        }
        dialogo.reject();
        return QDialog::Rejected;
    }
    QString escolhe(const PedidoEscolha &) override { return QString(); }
    bool aberto = false;
    QStringList cortes;
    QStringList vistos;

private:
    ManipuladorModal *anterior_;
};

class NomesLongosPrograma : public teste::ProgramaMontado {};

TEST_F(NomesLongosPrograma, CadaCampoDeNomeMostraONomeInteiro)
{
    QStringList vistos;
    int abertos = 0;
    for (const QString &classe : FormsRegistrados()) {
        if (TipoRegistroDoForm(classe) != TipoRegistro::Form)
            continue;
        SCOPED_TRACE(classe.toStdString());
        RespondeTudo msgs;
        ConfereNomes modal;
        try {
            QPointer<QDialog> form = FabricaDoForm(classe)(principal_, AjustesAbertura{});
            ASSERT_TRUE(form);
            ExecutaModal(*form);
            delete form.data();
        } catch (const std::exception &e) {
            ADD_FAILURE() << "falhou: " << e.what();
            continue;
        }
        EXPECT_TRUE(modal.aberto) << "o formulário não se mostrou";
        EXPECT_TRUE(modal.cortes.isEmpty()) << modal.cortes.join("; ").toStdString();
        vistos << modal.vistos;
        ++abertos;
    }
    vistos.removeDuplicates();
    // The forms named in the issue are among those checked, and so are many others.
    for (const char *campo : {"TFPAPedInc.EdProd", "TFPAPedInc.EdCliente", "TFPAPedInc.EdVend", "TFPAConfP.EdVend",
                              "TFPAConfP.EdCliente", "TFPAConfT.EdVend", "TFPAConfT.EdCliente", "TFCLPJInc.EdNome"})
        EXPECT_TRUE(vistos.contains(QLatin1String(campo))) << campo;
    EXPECT_GT(abertos, 100);
    EXPECT_GT(vistos.size(), 60) << vistos.join(' ').toStdString();
    RecordProperty("campos", vistos.join(QLatin1Char(' ')).toStdString());
}

} // namespace
} // namespace nomes_longos_programa
