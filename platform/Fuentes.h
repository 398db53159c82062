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

class QThread;

// Reads the system's font list on a thread of its own from its construction,
// and waits for that thread when it goes. The list takes about as long to read
// as start-up takes to open the database and load the settings; meanwhile,
// the first screen then finds it ready, or waits only for what is left of it.
// Needs the QApplication, and must go before it.
class CargaFuentesEnParalelo {
public:
    CargaFuentesEnParalelo();
    ~CargaFuentesEnParalelo();
    CargaFuentesEnParalelo(const CargaFuentesEnParalelo&) = delete;
    CargaFuentesEnParalelo& operator=(const CargaFuentesEnParalelo&) = delete;

private:
    QThread* m_hilo;
};
