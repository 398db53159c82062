#pragma once
#include "platform/Recordset.h"

// Fills the settings record from the first row of PARAMETROS and the two
// per-user values read among them. A setting that cannot be read is
// reported (two messages) and loading goes on with the next one.
void CargaParametrosAplicacion(const Recordset& parametros);

// Fills the machine and hardware settings: the per-user values CoefVenta,
// CoefVentaRedondeo and NumCaja, then the first row of PARAMETROS_HARD.
void CargaParametrosHardware(const Recordset& parametrosHard);
