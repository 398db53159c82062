#include "core/DatosEtiqueta.h"

#include "platform/Importe.h"
#include "platform/LienzoPagina.h"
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

bool DibujaTextosEtiqueta(LienzoPagina& lienzo, double x, double y, double ancho, double alto, const QString& descripcion,
                          const Importe& precio)
{
    // The lines stand 0.3 cm apart: a type of 7 points fits a line in that.
    FuentePagina letra;
    letra.puntos = 7;
    lienzo.Fuente(letra);
    constexpr auto izquierda = LienzoPagina::Alineacion::Izquierda;
    return lienzo.TextoEnAncho(x, y + alto - 0.8, ancho, izquierda, descripcion)
        && lienzo.TextoEnAncho(x, y + alto - 0.5, ancho, izquierda,
                               QStringLiteral("Precio: ") + precio.Formatea(QStringLiteral("#,##0.00")));
}
