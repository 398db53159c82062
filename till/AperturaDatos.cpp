#include "till/AperturaDatos.h"

#include "core/GeneralDatos.h"
#include "platform/Recordset.h"

std::optional<Importe> LeeApertura(Conexion& c, int numCaja)
{
    Recordset rs(QStringLiteral("select APERTURA from APERTURA where NUM_CAJA = %1").arg(numCaja), c);
    if (rs.Eof())
        return std::nullopt;
    return Importe::DeColumna(rs.Campo(QStringLiteral("APERTURA"))).Redondea(2);
}

void CreaApertura(Conexion& c, int numCaja)
{
    c.Execute(QStringLiteral("insert into APERTURA (NUM_CAJA, APERTURA) values (%1,0)").arg(numCaja));
}

void GrabaApertura(Conexion& c, int numCaja, const Importe& apertura)
{
    c.Execute(QStringLiteral("update APERTURA set APERTURA = ") + apertura.Redondea(2).SQL()
              + QStringLiteral(" where NUM_CAJA = %1").arg(numCaja));
}
