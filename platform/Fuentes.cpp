#include "platform/Fuentes.h"

#include <QFont>

void SustituyeFuentes()
{
    // Faces of the packages the program installs (fonts-dejavu-core,
    // fonts-liberation2). Tahoma is the narrow cut of a Verdana-like face, so
    // it takes DejaVu Sans' condensed cut; MS Sans Serif is close to Arial.
    static const struct {
        const char* pedida;
        const char* instalada;
    } kSustitutas[] = {
        {"Tahoma", "DejaVu Sans Condensed"},  {"Verdana", "DejaVu Sans"},
        {"MS Sans Serif", "Liberation Sans"}, {"Arial", "Liberation Sans"},
        {"Times New Roman", "Liberation Serif"}, {"Courier New", "Liberation Mono"},
    };
    for (const auto& s : kSustitutas)
        QFont::insertSubstitution(QString::fromLatin1(s.pedida), QString::fromLatin1(s.instalada));
}

QFont FuenteDiseno(const QString& cara, int puntos, int peso)
{
    return QFont(QFont::substitute(cara), puntos, peso);
}
