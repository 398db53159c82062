#pragma once
// The size of one barcode label, from the settings record.
#include <optional>

class Conexion;

struct TamanoEtiqueta {
    double anchoCm = 0; // PAPEL_ANCHO
    double altoCm = 0;  // PAPEL_ALTO
};

// None when PARAMETROS has no row or either size is Null: the installation
// is not set up for labels. Throws ErrorBD.
std::optional<TamanoEtiqueta> LeeTamanoEtiqueta(Conexion& c);
