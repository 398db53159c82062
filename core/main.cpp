#include "core/Programa.h"

#include "platform/Fuentes.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    SustituyeFuentes();
    return EjecutaPrograma();
}
