/*
 * Takes the two sizes from the first PARAMETROS row and gives none rather than a half-filled size,
 * so a Null is never passed on as 0.
 */
#include "till/DatosEtiqueta.h"

#include "platform/Recordset.h"

std::optional<TamanoEtiqueta> LeeTamanoEtiqueta(Conexion& c)
{
    Recordset rs(QStringLiteral("select PAPEL_ANCHO, PAPEL_ALTO from PARAMETROS"), c);
    if (rs.Eof())
        return std::nullopt;
    const QVariant ancho = rs.Campo(QStringLiteral("PAPEL_ANCHO"));
    const QVariant alto = rs.Campo(QStringLiteral("PAPEL_ALTO"));
    if (ancho.isNull() || alto.isNull())
        return std::nullopt;
    return TamanoEtiqueta{ancho.toDouble(), alto.toDouble()};
}
