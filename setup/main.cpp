#include "setup/ConfigFrm.h"

#include "platform/Fuentes.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Config"));
    SustituyeFuentes();
    ConfigFrm ventana;
    ventana.exec();
    return 0;
}
