// The bare side of bench_arranque: a Qt main window with what the program's
// main window draws, built with nothing of the program: a menu bar of nine
// menus, a status bar of six panels, and a menu screen of eight buttons, seven
// of them in bold Verdana with the light blue a style sheet gives them. It is
// shown, then the process ends as soon as its event loop runs, as the
// program's side ends: through exit(), so that the window's first paint is
// done, as the program's is. quit() would close the window before it was ever
// painted.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow ventana;
    ventana.resize(648, 460);
    for (const char* titulo : {"&Aplicación", "&Datos", "&Movimientos", "&Informes", "&Otros", "&Listados", "&Copia",
                               "&Ventana", "A&yuda"}) {
        QMenu* menu = ventana.menuBar()->addMenu(QString::fromUtf8(titulo));
        for (int i = 1; i <= 6; ++i)
            menu->addAction(QStringLiteral("Entrada %1").arg(i))->setShortcut(QKeySequence(QStringLiteral("Ctrl+F%1").arg(i)));
    }
    for (int i = 1; i <= 6; ++i) {
        auto* panel = new QLabel(i == 1 ? QString() : QStringLiteral("Panel %1").arg(i));
        panel->setFrameShape(QFrame::StyledPanel);
        panel->setFrameShadow(QFrame::Sunken);
        if (i == 1)
            ventana.statusBar()->addWidget(panel, 1);
        else
            ventana.statusBar()->addPermanentWidget(panel);
    }
    auto* menu = new QWidget;
    QFont negrita(QStringLiteral("Verdana"), 10, QFont::Bold);
    for (int i = 0; i < 7; ++i) {
        auto* boton = new QPushButton(QStringLiteral("Botón de\nmenú (F%1)").arg(i + 2), menu);
        boton->setGeometry(20 + (i % 4) * 150, 60 + (i / 4) * 110, 140, 90);
        boton->setFont(negrita);
        boton->setStyleSheet(QStringLiteral("QPushButton { background-color: rgb(217, 238, 255); }"));
    }
    auto* salir = new QPushButton(QStringLiteral("Salir (ESC)"), menu);
    salir->setGeometry(470, 300, 108, 51);
    auto* titulo = new QLabel(QStringLiteral("Programa para TPVs"), menu);
    titulo->setFont(QFont(QStringLiteral("Arial"), 12, QFont::Bold));
    titulo->move(20, 20);
    ventana.setCentralWidget(menu);
    ventana.show();
    QTimer::singleShot(0, &app, [] { QCoreApplication::exit(0); });
    return app.exec();
}
