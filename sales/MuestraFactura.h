#pragma once
#include <QString>

// Shows an invoice just made in the invoice window, a child window of the
// main window that stays open on its own: its number, year and series are
// written into it and it is told to refresh. Nothing opens when `numero` is
// not an invoice number (the empty text or "Error" of a refused invoice), nor
// when the program has no main window or no invoice window. True when shown.
bool MuestraFactura(const QString& numero, const QString& anho, bool abono);
