#pragma once
// Sheets of barcode labels on the page printer: the queue's labels fill a
// grid of rows × columns of fixed cells, row by row, offset by the margins;
// a new sheet starts only with a label that no longer fits.
#include "platform/Importe.h"

#include <QString>
#include <vector>

class Conexion;
class LienzoPagina;
class QObject;

struct EtiquetaCola {
    QString codigo;
    QString descripcion;
    Importe precio; // without VAT
    int cantidad = 0;
    QString codIva;
};

struct HojaEtiquetas {
    int filas = 0;    // usable rows (the last one already left out when asked)
    int columnas = 0;
    double ancho = 0; // cell, cm
    double alto = 0;
    double margenSup = 0;
    double margenIzq = 0;
    bool conPrecio = false; // description and "Precio: " under the barcode
};

// The most labels of one queue row a print takes.
constexpr int MaximoEtiquetasArticulo = 32767;

// Prints every label of `cola` as one print job on `lienzo`, each barcode
// taken from the barcode control (`Caption` in, `picture` out) and its price
// with the VAT and surcharge of its VAT type (read on `c`). The sheet must
// have at least one row and one column, cells wider than 0.5 cm and taller
// than 1 cm, fit the canvas's printable page, and no queue row more labels
// than MaximoEtiquetasArticulo (else nothing starts). On the first failure the
// job is abandoned and the reason returned; empty when everything printed.
QString ImprimeHojaEtiquetas(LienzoPagina& lienzo, QObject* control, Conexion& c, const HojaEtiquetas& hoja,
                             const std::vector<EtiquetaCola>& cola);
