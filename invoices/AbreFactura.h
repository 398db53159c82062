#pragma once
#include <QString>

class InfFacturaFrm;

// Shows an invoice in the invoice window, a child of the main window (the
// one already open, else a new one; a window of its own when there is no
// main window), as the register and the cancelling screen open it.
// Returns the window.
InfFacturaFrm* MuestraInfFactura(const QString& numero, const QString& anho, const QString& serie);
