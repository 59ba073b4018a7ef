// The modal seam and its scripted test stand-in.

#include "core/ui/formbase.h"
#include "core/ui/modal.h"
#include "support/dialogos_teste.h"
#include "support/qt_impressao.h"
#include "support/teclas_adiante.h"

#include <QApplication>
#include <QDateTime>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>
#include <gtest/gtest-spi.h>

#include <functional>

#include <utime.h>

using namespace vx;
using vx::teste::DialogosTeste;

namespace {

// A small dialog as the forms have them: an edit and the two buttons.
class DialogoNome : public FormBase {
    Q_OBJECT
public:
    explicit DialogoNome(QWidget *pai = nullptr) : FormBase(pai)
    {
        setWindowTitle(QStringLiteral("Nome"));
        EdNome = new QLineEdit(this);
        EdNome->setObjectName(QStringLiteral("EdNome"));
        BtnOK = new QPushButton(QStringLiteral("&OK"), this);
        BtnAbandonar = new QPushButton(QStringLiteral("&Abandonar"), this);
        connect(BtnOK, &QPushButton::clicked, this, &QDialog::accept);
        connect(BtnAbandonar, &QPushButton::clicked, this, &QDialog::reject);
        defineBotaoAbandonar(BtnAbandonar);
    }
    QLineEdit *EdNome;
    QPushButton *BtnOK, *BtnAbandonar;
    bool mostrado = false;

protected:
    void showEvent(QShowEvent *e) override
    {
        mostrado = true;
        FormBase::showEvent(e);
    }
};

class OutroDialogo : public QDialog {
    Q_OBJECT
};

} // namespace

TEST(ModalSeam, PassoConduzODialogoComoUmUsuario)
{
    DialogosTeste dialogos;
    dialogos.espera<DialogoNome>([](DialogoNome &d) {
        EXPECT_TRUE(d.mostrado);
        EXPECT_TRUE(d.isVisible());
        EXPECT_TRUE(d.isModal());
        EXPECT_EQ(QApplication::activeWindow(), &d);
        d.EdNome->setFocus();
        QTest::keyClicks(d.EdNome, QStringLiteral("MARIA"));
        QTest::keyClick(d.EdNome, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), d.BtnOK);
        QTest::keyClick(d.BtnOK, Qt::Key_Return);
    });
    DialogoNome d;
    EXPECT_EQ(ExecutaModal(d), QDialog::Accepted);
    EXPECT_EQ(d.EdNome->text(), QStringLiteral("MARIA"));
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(dialogos.vistos(), QStringList{QStringLiteral("DialogoNome")});
    EXPECT_EQ(dialogos.pendentes(), 0);
}

TEST(ModalSeam, ResultadoDoDoneEDialogoDeixadoAberto)
{
    DialogosTeste dialogos;
    DialogoNome d;
    dialogos.fecha(3);
    EXPECT_EQ(ExecutaModal(d), 3);
    // The same dialog shown again (the lookup lists live for the whole run): a step that
    // leaves it open gets it closed as rejected.
    dialogos.espera([](QDialog &) {});
    EXPECT_EQ(ExecutaModal(d), QDialog::Rejected);
    EXPECT_FALSE(d.isVisible());
    dialogos.espera([](QDialog &dlg) { static_cast<DialogoNome &>(dlg).BtnAbandonar->click(); });
    EXPECT_EQ(ExecutaModal(d), QDialog::Rejected);
    EXPECT_EQ(dialogos.vistos().size(), 3);
}

TEST(ModalSeam, DialogoAbertoDeDentroDeOutroSegueAOrdemDoRoteiro)
{
    DialogosTeste dialogos;
    int interno = -1;
    dialogos
        .espera<DialogoNome>([&](DialogoNome &externo) {
            DialogoNome segundo(&externo);
            interno = ExecutaModal(segundo);
            // Back in the first dialog once the second is gone.
            EXPECT_TRUE(teste::AtivaJanela(&externo));
            externo.accept();
        })
        .espera<DialogoNome>([](DialogoNome &segundo) { segundo.done(1); });
    DialogoNome primeiro;
    EXPECT_EQ(ExecutaModal(primeiro), QDialog::Accepted);
    EXPECT_EQ(interno, 1);
}

// Keys the user typed ahead while a key of a field opened a dialog (a lookup list opened by
// a letter): the window system queued them for the window below, which the dialog blocks.
// They reach the dialog's field whole, in order; those the dialog leaves unread when it
// closes go back to the window below, to the field with the focus there.
TEST(ModalSeam, TeclasDigitadasAdianteChegamAoDialogoOuVoltam)
{
    struct Caso {
        const char *nome;
        bool dialogoLe;          // the dialog runs (reads its keys) before closing
        const char *noDialogo;   // its field's text when it closes
        const char *noForm;      // the form's field afterwards
    } const casos[] = {
        {"read by the dialog", true, "YZ1", ""},
        {"closed before reading", false, "", "YZ1"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        DialogoNome form;
        QString noDialogo = QStringLiteral("?");
        // "X" in the form's field opens the dialog (and is spent doing it).
        struct AbreComX : QObject {
            std::function<void()> abre;
            bool eventFilter(QObject *, QEvent *e) override
            {
                if (e->type() != QEvent::KeyPress || static_cast<QKeyEvent *>(e)->text() != QLatin1String("X"))
                    return false;
                abre();
                return true;
            }
        } filtro;
        filtro.abre = [&] {
            DialogoNome lista(&form);
            ExecutaModal(lista);
        };
        // The dialog shown, then read (events processed) or closed at once.
        struct LeOuFecha : ManipuladorModal {
            bool le = false;
            QString texto;
            int executa(QDialog &d) override
            {
                if (le)
                    for (int i = 0; i < 10; ++i)
                        QCoreApplication::processEvents();
                texto = static_cast<DialogoNome &>(d).EdNome->text();
                return QDialog::Rejected;
            }
            QString escolhe(const PedidoEscolha &) override { return QString(); }
        };
        DialogosTeste dialogos;
        dialogos.espera<DialogoNome>([&](DialogoNome &f) {
            f.EdNome->installEventFilter(&filtro);
            f.EdNome->setFocus();
            LeOuFecha lista;
            lista.le = c.dialogoLe;
            ManipuladorModal *anterior = InstalaManipuladorModal(&lista);
            teste::TeclasNaFila(&f, QStringLiteral("XYZ1"));
            for (int i = 0; i < 10; ++i)
                QCoreApplication::processEvents();
            InstalaManipuladorModal(anterior);
            noDialogo = lista.texto;
            EXPECT_EQ(f.EdNome->text(), QString::fromLatin1(c.noForm));
            f.reject();
        });
        ExecutaModal(form);
        EXPECT_EQ(noDialogo, QString::fromLatin1(c.noDialogo));
        EXPECT_EQ(dialogos.pendentes(), 0);
    }
}

TEST(ModalSeam, SemManipuladorODialogoRodaComExec)
{
    DialogoNome d;
    bool estavaModal = false;
    QTimer::singleShot(0, &d, [&] {
        estavaModal = QApplication::activeModalWidget() == &d;
        d.done(4);
    });
    EXPECT_EQ(ExecutaModal(d), 4);
    EXPECT_TRUE(estavaModal);
    EXPECT_FALSE(d.isVisible());
}

TEST(ModalSeam, EscolhasDeArquivoEPastaRespondidasPeloRoteiro)
{
    DialogosTeste dialogos;
    dialogos.respondeEscolha(QStringLiteral("/dados/BASE.FDB"))
        .respondeEscolha(QString())
        .respondeEscolha(QStringLiteral("/copias"))
        .respondeEscolha(QStringLiteral("/copias/backup.zip"));
    EXPECT_EQ(EscolheArquivo(nullptr, QStringLiteral("Banco de Dados"), QStringLiteral("/dados"),
                             QStringLiteral("Arquivos FireBird (*.fdb);;Todos os Arquivos (*)")),
              QStringLiteral("/dados/BASE.FDB"));
    EXPECT_EQ(EscolheArquivo(nullptr, QStringLiteral("Arquivo INI")), QString());
    EXPECT_EQ(EscolhePasta(nullptr, QStringLiteral("Pasta")), QStringLiteral("/copias"));
    EXPECT_EQ(EscolheArquivoGravar(nullptr, QStringLiteral("Backup"), QStringLiteral("/copias/x.zip")),
              QStringLiteral("/copias/backup.zip"));
    ASSERT_EQ(dialogos.pedidos().size(), 4);
    EXPECT_EQ(dialogos.pedidos()[0].tipo, TipoEscolha::AbrirArquivo);
    EXPECT_EQ(dialogos.pedidos()[0].inicial, QStringLiteral("/dados"));
    EXPECT_EQ(dialogos.pedidos()[0].filtro, QStringLiteral("Arquivos FireBird (*.fdb);;Todos os Arquivos (*)"));
    EXPECT_EQ(dialogos.pedidos()[2].tipo, TipoEscolha::Pasta);
    EXPECT_EQ(dialogos.pedidos()[3].tipo, TipoEscolha::GravarArquivo);
}

TEST(ModalSeam, EscolhaComFiltroDizQualEntradaFicouSelecionada)
{
    const QString filtro = QStringLiteral("Texto (*.txt);;Planilha (*.xls);;Todos (*)");
    {
        DialogosTeste dialogos;
        dialogos.respondeEscolha(QStringLiteral("/tmp/a"), QStringLiteral("Texto (*.txt)"))
            .respondeEscolha(QStringLiteral("/tmp/b"))
            .respondeEscolha(QString(), QStringLiteral("Todos (*)"));
        const Escolha a = EscolheArquivoGravarComFiltro(nullptr, QStringLiteral("Exportar"), QStringLiteral("/tmp/r"),
                                                         filtro, QStringLiteral("Planilha (*.xls)"));
        EXPECT_EQ(a.caminho, QStringLiteral("/tmp/a"));
        EXPECT_EQ(a.filtro, QStringLiteral("Texto (*.txt)"));
        // The user kept the entry the chooser came with.
        const Escolha b = EscolheArquivoGravarComFiltro(nullptr, QStringLiteral("Exportar"), QStringLiteral("/tmp/r"),
                                                         filtro, QStringLiteral("Planilha (*.xls)"));
        EXPECT_EQ(b.caminho, QStringLiteral("/tmp/b"));
        EXPECT_EQ(b.filtro, QStringLiteral("Planilha (*.xls)"));
        EXPECT_TRUE(EscolheArquivoGravarComFiltro(nullptr, QString(), QString(), filtro, QString()).caminho.isEmpty());
        ASSERT_EQ(dialogos.pedidos().size(), 3);
        EXPECT_EQ(dialogos.pedidos()[0].tipo, TipoEscolha::GravarArquivo);
        EXPECT_EQ(dialogos.pedidos()[0].filtroInicial, QStringLiteral("Planilha (*.xls)"));
        EXPECT_EQ(dialogos.pedidos()[0].inicial, QStringLiteral("/tmp/r"));
    }
    // A handler that only answers with paths: the entry the chooser started with, the
    // first one when none was named.
    struct SoCaminho : ManipuladorModal {
        int executa(QDialog &) override { return QDialog::Rejected; }
        QString escolhe(const PedidoEscolha &) override { return QStringLiteral("/tmp/c"); }
    } soCaminho;
    ManipuladorModal *anterior = InstalaManipuladorModal(&soCaminho);
    const Escolha c = EscolheArquivoGravarComFiltro(nullptr, QString(), QString(), filtro, QStringLiteral("Todos (*)"));
    const Escolha d = EscolheArquivoGravarComFiltro(nullptr, QString(), QString(), filtro, QString());
    InstalaManipuladorModal(anterior);
    EXPECT_EQ(c.caminho, QStringLiteral("/tmp/c"));
    EXPECT_EQ(c.filtro, QStringLiteral("Todos (*)"));
    EXPECT_EQ(d.filtro, QStringLiteral("Texto (*.txt)"));
}

TEST(ModalRoteiro, DialogoInesperadoFalhaOTesteEERejeitado)
{
    DialogoNome d;
    int resultado = -1;
    EXPECT_NONFATAL_FAILURE(
        {
            DialogosTeste dialogos;
            resultado = ExecutaModal(d);
        },
        "unexpected dialog: DialogoNome \"Nome\"");
    EXPECT_EQ(resultado, QDialog::Rejected);
    EXPECT_FALSE(d.isVisible());

    // A chooser where a dialog was expected, and the other way round.
    EXPECT_NONFATAL_FAILURE(
        {
            DialogosTeste dialogos;
            dialogos.fecha(1).respondeEscolha(QStringLiteral("/x"));
            EXPECT_EQ(EscolhePasta(nullptr, QStringLiteral("Pasta")), QString());
            EXPECT_EQ(ExecutaModal(d), 1);
            EXPECT_EQ(EscolhePasta(nullptr, QStringLiteral("Pasta")), QStringLiteral("/x"));
        },
        "unexpected chooser (folder): \"Pasta\"");
}

TEST(ModalRoteiro, DialogoDeOutraClasseFalhaOTeste)
{
    OutroDialogo outro;
    bool passoRodou = false;
    int resultado = -1;
    EXPECT_NONFATAL_FAILURE(
        {
            DialogosTeste dialogos;
            dialogos.espera<DialogoNome>([&](DialogoNome &) { passoRodou = true; });
            resultado = ExecutaModal(outro);
        },
        "expected a DialogoNome dialog, got a OutroDialogo");
    EXPECT_FALSE(passoRodou);
    EXPECT_EQ(resultado, QDialog::Rejected);
}

TEST(ModalRoteiro, PassosNaoUsadosFalhamOTeste)
{
    EXPECT_NONFATAL_FAILURE(
        {
            DialogosTeste dialogos;
            dialogos.fecha(1).respondeEscolha(QStringLiteral("/x"));
        },
        "expected dialogs or choosers that never opened: 2");
}

TEST(ModalRoteiro, DevolveOManipuladorAnterior)
{
    DialogosTeste externo;
    {
        DialogosTeste interno;
        interno.fecha(7);
        DialogoNome d;
        EXPECT_EQ(ExecutaModal(d), 7);
    }
    externo.fecha(5);
    DialogoNome d;
    EXPECT_EQ(ExecutaModal(d), 5);
    EXPECT_EQ(externo.vistos().size(), 1);
}

#include "test_ui_modal.moc"

// The real chooser speaks Portuguese whatever the system's language: its labels and buttons,
// and the columns of the files (no "Folder", no month names of another language).
TEST(ModalSeam, EscolhaDeArquivoRealEmPortugues)
{
    QTemporaryDir pasta;
    ASSERT_TRUE(QDir(pasta.path()).mkdir(QStringLiteral("sub")));
    {
        QFile f(pasta.filePath(QStringLiteral("dados.txt")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(2048, 'x'));
    }
    // Both dated on a day of their own (midday, local time), not today's: the check below
    // must not depend on the day the test runs, nor fail when the clock passes midnight.
    const QDateTime dataFixa(QDate(2021, 2, 3), QTime(12, 0));
    for (const QString &nome : {QStringLiteral("sub"), QStringLiteral("dados.txt")}) {
        utimbuf tempos{};
        tempos.actime = tempos.modtime = time_t(dataFixa.toSecsSinceEpoch());
        ASSERT_EQ(::utime(QFile::encodeName(pasta.filePath(nome)).constData(), &tempos), 0) << nome.toStdString();
    }
    QFileDialog *visto = nullptr;
    QStringList rotulos, cabecalhos, colunasPasta, colunasArquivo, aninhados;
    QString aceitar, gravado;
    QTimer relogio;
    relogio.setInterval(20);
    QObject::connect(&relogio, &QTimer::timeout, [&] {
        QWidget *ativo = QApplication::activeModalWidget();
        if (visto) {
            // Qt's chooser may open a box of its own (an overwrite question when the old
            // name was still in the field): answer it, note it, and try again; the test
            // fails on the note instead of waiting for ever.
            if (ativo && ativo != visto) {
                if (auto *l = ativo->findChild<QLabel *>())
                    aninhados << l->text();
                else
                    aninhados << ativo->metaObject()->className();
                if (auto *dlg = qobject_cast<QDialog *>(ativo))
                    dlg->reject();
                else
                    ativo->close();
                return;
            }
            if (!visto->isVisible())
                return;
            auto *nome = visto->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            if (nome && nome->text() != QLatin1String("novo.txt")) {
                // Typed into the name field, as the user does: selectFile() leaves a
                // focused field as it is.
                nome->setText(QStringLiteral("novo.txt"));
                return;
            }
            if (aninhados.size() > 3) {
                visto->reject();
                return;
            }
            QMetaObject::invokeMethod(visto, "accept", Qt::QueuedConnection);
            return;
        }
        auto *d = qobject_cast<QFileDialog *>(ativo);
        if (!d || !d->isVisible())
            return;
        QAbstractItemModel *m = d->proxyModel();
        if (!m)
            return;
        // The folder is read in the background: wait for both entries.
        auto *arquivos = d->findChild<QFileSystemModel *>();
        if (!arquivos)
            return;
        QModelIndex linhaPasta, linhaArquivo;
        const QModelIndex dir = static_cast<QSortFilterProxyModel *>(m)->mapFromSource(arquivos->index(pasta.path()));
        for (int i = 0; i < m->rowCount(dir); ++i) {
            const QString nome = m->index(i, 0, dir).data().toString();
            if (nome == QLatin1String("sub"))
                linhaPasta = m->index(i, 0, dir);
            else if (nome == QLatin1String("dados.txt"))
                linhaArquivo = m->index(i, 0, dir);
        }
        if (!linhaPasta.isValid() || !linhaArquivo.isValid())
            return;
        visto = d;
        for (const char *n : {"lookInLabel", "fileNameLabel", "fileTypeLabel"})
            if (auto *l = d->findChild<QLabel *>(QString::fromLatin1(n)))
                rotulos << l->text();
        for (int c = 0; c < 4; ++c)
            cabecalhos << m->headerData(c, Qt::Horizontal).toString();
        for (int c = 1; c < 4; ++c) {
            colunasPasta << m->index(linhaPasta.row(), c, dir).data().toString();
            colunasArquivo << m->index(linhaArquivo.row(), c, dir).data().toString();
        }
        if (auto *b = d->findChild<QDialogButtonBox *>())
            if (QPushButton *ok = b->button(QDialogButtonBox::Save))
                aceitar = ok->text();
        // The name is typed and the chooser accepted on the next ticks, once the field
        // really holds it.
    });
    relogio.start();
    gravado = EscolheArquivoGravar(nullptr, QStringLiteral("Exportar"), pasta.filePath(QStringLiteral("dados.txt")),
                                   QStringLiteral("Arquivo Texto (*.txt)"));
    relogio.stop();
    ASSERT_NE(visto, nullptr);
    EXPECT_TRUE(aninhados.isEmpty()) << aninhados.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(gravado, pasta.filePath(QStringLiteral("novo.txt")));
    EXPECT_EQ(rotulos, (QStringList{"Examinar:", "Nome do arquivo:", "Arquivos do tipo:"}));
    EXPECT_EQ(cabecalhos, (QStringList{"Nome", "Tamanho", "Tipo", "Modificado em"}));
    EXPECT_EQ(aceitar, QStringLiteral("&Salvar"));
    const QString dia = dataFixa.toString(QStringLiteral("dd/MM/yyyy"));
    ASSERT_EQ(colunasPasta.size(), 3);
    EXPECT_EQ(colunasPasta[0], QString());
    EXPECT_EQ(colunasPasta[1], QStringLiteral("Pasta"));
    EXPECT_TRUE(colunasPasta[2].startsWith(dia)) << colunasPasta[2].toStdString();
    EXPECT_EQ(colunasArquivo[0], QStringLiteral("2,0 KB"));
    EXPECT_EQ(colunasArquivo[1], QStringLiteral("Arquivo TXT"));
    EXPECT_TRUE(colunasArquivo[2].startsWith(dia)) << colunasArquivo[2].toStdString();
}
