#pragma once
// Printing an article's barcode label.
#include <QString>

class Importe;
class LienzoPagina;
class QObject;

// One article's barcode label, as a print job of its own: the barcode of
// `codigo` drawn by the menu screen's barcode control, stretched into the
// label, and, when PRECIO_COD_BARRAS asks for them, the description and
// "Precio: " with the price under it, laid out as on a sheet of labels
// (DibujaTextosEtiqueta): everything inside the label, from the margin
// MargenEtiquetaCm, none over another. Nothing is drawn unless the control
// could draw the code, and a job that was started is always ended. Returns
// the reason when the label could not be printed, for the caller's
// "Se produjo un error: "; empty when it printed or when the installation has
// no label size (the user was told that).
QString ImprimeEtiqueta(const QString& codigo, const QString& descripcion, const Importe& precio);
// The same on a canvas of the caller's, with the control given.
QString ImprimeEtiqueta(LienzoPagina& lienzo, QObject* control, const QString& codigo, const QString& descripcion,
                        const Importe& precio);
