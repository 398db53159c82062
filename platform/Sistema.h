#pragma once
#include <QString>
#include <functional>

// Process-level services: the program folder, the one-copy lock and
// starting the set-up program.
namespace Sistema {
// The folder of the executable, ending in "/" (TORVANELA_PROGRAMA overrides it).
QString CarpetaPrograma();

// True when this is the only running copy; the lock lives until exit.
bool AdquiereInstanciaUnica(const QString& nombre = QStringLiteral("Torvanela"));
void LiberaInstanciaUnica();

// Starts a program of the program folder without waiting. Tests replace the launcher.
bool ArrancaPrograma(const QString& nombre);
using Lanzador = std::function<bool(const QString& ruta)>;
void InstalaLanzador(Lanzador lanzador); // nullptr restores QProcess::startDetached
}

// The hourglass for the life of the object.
class CursorEspera {
public:
    CursorEspera();
    ~CursorEspera();
    CursorEspera(const CursorEspera&) = delete;
    CursorEspera& operator=(const CursorEspera&) = delete;
};

// Twips: 1440 to the inch, 567 to the centimetre, 15 to a pixel at 96 dpi.
namespace Twips {
constexpr int PorPixel = 15;
constexpr int PorCentimetro = 567;
inline int APixeles(int twips) { return twips / PorPixel; }
inline int DesdePixeles(int pixeles) { return pixeles * PorPixel; }
}
