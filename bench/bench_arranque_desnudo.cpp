// The bare side of bench_arranque: a Qt main window shown, then the process
// ends as soon as its event loop runs.
#include <QApplication>
#include <QMainWindow>
#include <QTimer>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow ventana;
    ventana.resize(648, 460);
    ventana.show();
    QTimer::singleShot(0, &app, &QCoreApplication::quit);
    return app.exec();
}
