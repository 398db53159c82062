/*
 * Reads, creates and overwrites a till's opening float with one SQL statement each, all on the
 * caller's connection.
 */
#include "till/AperturaDatos.h"

#include "core/GeneralDatos.h"
#include "platform/Recordset.h"
#include "core/DatosImpresion.h"

std::optional<double> LeeApertura(Conexion& c, int numCaja)
{
    Recordset rs(QStringLiteral("select APERTURA from APERTURA where NUM_CAJA = %1").arg(numCaja), c);
    if (rs.Eof())
        return std::nullopt;
    return Redondea(LeeImporte(rs.Campo(QStringLiteral("APERTURA"))), 2);
}

void CreaApertura(Conexion& c, int numCaja)
{
    c.Execute(QStringLiteral("insert into APERTURA (NUM_CAJA, APERTURA) values (%1,0)").arg(numCaja));
}

// An update adds no row: for a till without one it changes nothing, so CreaApertura has to come
// first.
void GrabaApertura(Conexion& c, int numCaja, double apertura)
{
    c.Execute(QStringLiteral("update APERTURA set APERTURA = ") + ImporteSQL(apertura)
              + QStringLiteral(" where NUM_CAJA = %1").arg(numCaja));
}
