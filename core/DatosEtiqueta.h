#pragma once
// The size of one barcode label, from the settings record.
#include <optional>

class Conexion;
class Importe;
class LienzoPagina;
class QString;

struct TamanoEtiqueta {
    double anchoCm = 0; // PAPEL_ANCHO
    double altoCm = 0;  // PAPEL_ALTO
};

// Where the barcode starts on a label, in cm from its top-left corner.
constexpr double MargenEtiquetaCm = 0.5;

// None when PARAMETROS has no row, either size is Null, or a size leaves no
// room for the barcode: the installation is not set up for labels. Throws ErrorBD.
std::optional<TamanoEtiqueta> LeeTamanoEtiqueta(Conexion& c);

// The room the two text lines take at the bottom of a label, in cm.
constexpr double AltoTextosEtiquetaCm = 1;

// The text lines of a label whose top-left corner is (x, y) and whose size
// is ancho × alto cm, as every label prints them: the description, then
// "Precio: " and the price, in the label's bottom AltoTextosEtiquetaCm, in a
// type small enough that neither line runs into the other, each cut at the
// label's right edge. False when the canvas could not draw them (the reason
// in its Error()).
bool DibujaTextosEtiqueta(LienzoPagina& lienzo, double x, double y, double ancho, double alto, const QString& descripcion,
                          const Importe& precio);
