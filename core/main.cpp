// Program entry.

#include <QApplication>
#include <QMainWindow>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vorelix 4.0 Summit"));
    QMainWindow janela;
    janela.setWindowTitle(QApplication::applicationName());
    janela.resize(800, 600);
    janela.show();
    return app.exec();
}
