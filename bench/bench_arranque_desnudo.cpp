// The bare side of bench_arranque: a Qt main window shown, then the process
// ends as soon as its event loop runs, as the program's side ends: through
// exit(), so that the window's first paint is done, as the program's is.
// quit() would close the window before it was ever painted.
#include <QApplication>
#include <QMainWindow>
#include <QTimer>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow ventana;
    ventana.resize(648, 460);
    ventana.show();
    QTimer::singleShot(0, &app, [] { QCoreApplication::exit(0); });
    return app.exec();
}
