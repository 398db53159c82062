#pragma once
// The size of one barcode label, from the settings record.
#include <optional>

class Conexion;

struct TamanoEtiqueta {
    double anchoCm = 0; // PAPEL_ANCHO
    double altoCm = 0;  // PAPEL_ALTO
};

// Where the barcode starts on a label, in cm from its top-left corner.
constexpr double MargenEtiquetaCm = 0.5;

// None when PARAMETROS has no row, either size is Null, or a size leaves no
// room for the barcode: the installation is not set up for labels. Throws ErrorBD.
std::optional<TamanoEtiqueta> LeeTamanoEtiqueta(Conexion& c);
