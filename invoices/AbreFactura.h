#pragma once
#include <QString>

class InfFacturaFrm;

// Shows an invoice in a new invoice window, a child of the main window
// (a window of its own when there is none), as the register and the
// cancelling screen open it. Returns the window.
InfFacturaFrm* MuestraInfFactura(const QString& numero, const QString& anho, const QString& serie);
