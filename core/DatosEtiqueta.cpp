#include "core/DatosEtiqueta.h"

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
    // The barcode takes the label less 0.5 cm each way: a smaller label has
    // no room for it and would print an empty or mirrored picture.
    const TamanoEtiqueta t{ancho.toDouble(), alto.toDouble()};
    if (!(t.anchoCm > MargenEtiquetaCm) || !(t.altoCm > MargenEtiquetaCm))
        return std::nullopt;
    return t;
}
