#include "setup/ConfigFrm.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Config"));
    ConfigFrm ventana;
    ventana.exec();
    return 0;
}
