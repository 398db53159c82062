/*
 * Builds the application object before the three set-up calls, then returns EjecutaPrograma's exit
 * code.
 */
#include "core/Programa.h"

#include "platform/Fuentes.h"
#include "platform/Idioma.h"
#include "platform/TextoTecleado.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    SustituyeFuentes();
    InstalaRechazoControles();
    TraduceQt();
    return EjecutaPrograma();
}
