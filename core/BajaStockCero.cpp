/*
 * Withdraws active articles without stock in a single update, writing the date in the connection's
 * own dialect; a null STOCK does not match.
 */
#include "core/BajaStockCero.h"
#include "platform/Conexion.h"

int DaBajaStockCero(Conexion& c, const QDate& hoy)
{
    return c.Execute(QStringLiteral("update ARTICULOS"
                                    "   set BAJA = 'S'"
                                    "     , FECHA_BAJA = %1"
                                    " where BAJA = 'N'"
                                    "   and STOCK <= 0")
                         .arg(c.dialecto().Fecha(hoy)));
}
