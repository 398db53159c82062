#include "core/Arranque.h"

#include "platform/Fuentes.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Torvanela"));
    SustituyeFuentes();
    // The program ends through SalirAplicacion, not when a dialog closes.
    QApplication::setQuitOnLastWindowClosed(false);
    if (Main() == ResultadoArranque::Termina)
        return 0;
    return app.exec();
}
