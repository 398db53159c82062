/*
 * Prepares the application, then runs the dialog modally until it closes; the exit code is 0
 * whatever the user chose.
 */
#include "setup/ConfigFrm.h"

#include "platform/Fuentes.h"
#include "platform/Idioma.h"
#include "platform/TextoTecleado.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Config"));
    SustituyeFuentes();
    InstalaRechazoControles();
    TraduceQt();
    ConfigFrm ventana;
    ventana.exec();
    return 0;
}
