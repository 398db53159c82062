#pragma once
// The barcode engine: five functions over zint. The control calls GhNopzir
// anew before each of the others and passes the handle first.
//
// The rectangle is in 0.02 mm (left 0, top 0, right width, bottom height).
// For a rotated symbol (Orientation 1 or 2) it is given as the rotated box
// and handed back in the symbol's own frame (width along the bars), so that
// the caller's sizes stay those of the symbol whatever its orientation.
// Failures go into params->estado: 2 for an unknown type, zint's own error
// number (5 and up) otherwise; the same value is returned.
#include "BarcodeParams.h"

#include <QFont>
#include <QImage>
#include <QPicture>
#include <memory>

constexpr int LargoPatron = 1024;

int GhNopzir();
// 0 and the type's name, counts and nominal size in `info`; below 0: no such type.
int BarInfo(int motor, int tipo, BarcodeParams* info);
// A vector picture of the symbol, its coordinates in the rectangle's units.
// `patron` (LargoPatron bytes) receives the modules as '1' and '0'.
int BarCodem(int motor, RectCodigo* rect, const QFont& fuente, BarcodeParams* params, std::unique_ptr<QPicture>* metarchivo,
             char* patron);
// A bitmap of the symbol, one pixel per unit.
int BarCodeb(int motor, RectCodigo* rect, const QFont& fuente, BarcodeParams* params, std::unique_ptr<QImage>* mapa,
             char* patron);
// Writes the symbol to a file whose extension names the format: .png and
// .bmp (one pixel per unit) or .svg. Any other extension fails.
int BarCodef(int motor, RectCodigo* rect, const QFont& fuente, BarcodeParams* params, const QString& archivo);

// SVG of a picture drawn in the box `caja`, declared as `centesimasMm` in 0.01 mm.
QByteArray SvgDeImagen(const QPicture& imagen, const QRect& caja, const QSize& centesimasMm);
