#pragma once
// The till closing's data: what the pending tickets of a till add up to per
// payment method, and the writing of one closing.
#include "core/TextoImpresion.h"

#include <QDateTime>
#include <vector>

class Conexion;

// One row per payment method of this till's pending tickets, in code order:
// takings (TIPO 'C') and pay-outs (TIPO 'P') summed, the opening float on the
// row of method 1, the expected total, nothing counted yet. The float is money
// in the drawer: when it is not 0 and no pending ticket used method 1, the row
// of method 1 is there all the same, so the closing records what it clears.
// Tickets whose method has no FORMAS_PAGO row give no row. Throws ErrorBD.
std::vector<FilaCierre> CargaCierre(Conexion& c, int numCaja);

// The expected total of a row: float + takings - pay-outs.
Importe TotalFila(const FilaCierre& f);

// In one transaction: one CIERRE_CAJA row per payment method at `momento`,
// the pending tickets that make up `filas` closed, the till's float back to 0.
// Returns false, with nothing written, when the pending tickets or the float no
// longer add up to `filas` (tickets charged since they were read): the caller
// reads them again. On a failure everything is rolled back and the ErrorBD is
// thrown again.
bool GrabaCierre(Conexion& c, int numCaja, const QDateTime& momento, const std::vector<FilaCierre>& filas);
