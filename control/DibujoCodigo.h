#pragma once
// Draws an encoded symbol with QPainter: zint gives the modules, the layout
// (quiet zones and their marks, bearers, border, text gap, bar reduction,
// wide/narrow ratio, the control's font) is ours.
#include "BarcodeParams.h"
#include "TiposCodigo.h"

#include <QColor>
#include <QFont>

class QPainter;

// Units of the engine's rectangle (0.02 mm) in a typographic point.
constexpr double UnidadesPorPunto = 25.4 / 72.0 / 0.02;

// An OLE colour (0x00BBGGRR, or a system colour with the top bit set).
QColor ColorOle(quint32 color);

// The face the text is drawn with: the stored face when installed, else a
// close one (the old screen faces are not installed here).
QFont FuenteDibujo(const QFont& fuente);

// Draws the symbol upright into (0, 0, ancho, alto) of the painter, whose
// coordinates are the engine's units.
void DibujaCodigo(QPainter& pintor, double ancho, double alto, const QFont& fuente, const BarcodeParams& p,
                  const Codificacion& c);
