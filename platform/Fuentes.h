#pragma once
#include <QFont>

// The faces the screens and page layouts name (Tahoma, Verdana, MS Sans Serif,
// Arial, Times New Roman, Courier New) are not installed here: each is
// mapped, once at start-up, to an installed face of close width, so sizes
// stay as they are written and nothing is measured against a missing face.
void SustituyeFuentes();

// The font a screen names by its designed face, asked for by the installed
// face that stands in for it. The same face is drawn either way, but a face
// that is not installed first sends the font engine through the system's whole
// fallback list, which costs milliseconds per face on the first screen shown.
QFont FuenteDiseno(const QString& cara, int puntos, int peso = QFont::Normal);
