#pragma once
#include <QString>

class QWidget;

// Shows an invoice in the invoice window: the one already open among the main
// window's children, else a new one (a window of its own when the program has
// no main window). Its number, year and series ("A", or "B" for a credit
// invoice) are written into it and it is told to refresh. Nothing opens when
// `numero` is not an invoice number (the empty text or "Error" of a refused
// invoice) or the program has no invoice window. The window, or nullptr.
QWidget* MuestraFactura(const QString& numero, const QString& anho, const QString& serie);
