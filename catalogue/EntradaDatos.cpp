/*
 * Reads an article, books or undoes a quantity on its stock, and works out the price and the count
 * of its labels. The reads use the connection they are given, while the two writers work on
 * gConexion, each in a transaction of its own that keeps nothing unless Confirma is reached. Two
 * parsers that touch no data turn typed text into bounded numbers.
 */
#include "catalogue/EntradaDatos.h"

#include "catalogue/PreciosMod.h"
#include "core/ConfiguracionAplicacion.h"
#include "core/GeneralDatos.h"
#include "platform/Conexion.h"
#include "platform/Formato.h"
#include "platform/Recordset.h"
#include "platform/Reloj.h"
#include "platform/Transaccion.h"
#include "sales/BDMod.h"

#include <cmath>

namespace {
// Shared by the reads and the update below; without it the update in GrabaEntrada would change
// every article.
QString Donde(const QString& codigo)
{
    return QStringLiteral(" where COD_ARTICULO = %1").arg(LiteralSQL(codigo));
}
}

std::optional<ArticuloEntrada> LeeArticuloEntrada(Conexion& c, const QString& codigo)
{
    Recordset rs(QStringLiteral("select DESCRIPCION, PRECIO_COMPRA, PRECIO_VENTA, STOCK, COD_IVA  from ARTICULOS") + Donde(codigo), c);
    if (rs.Eof())
        return std::nullopt;
    ArticuloEntrada a;
    a.descripcion = rs.Campo(0).toString();
    // A Null stays an invalid QVariant, so an article with no purchase price differs from one
    // priced at 0.
    a.precioCompra = rs.Campo(1).isNull() ? QVariant() : QVariant(Importe::DeColumna(rs.Campo(1)).aDouble());
    a.precioVenta = Importe::DeColumna(rs.Campo(2));
    a.stock = rs.Campo(3).toLongLong();
    a.codIva = rs.Campo(4).toString();
    return a;
}

std::optional<qint32> LeeCantidadEntrada(const QString& texto)
{
    bool ok = false;
    const int v = texto.trimmed().toInt(&ok);
    if (!ok || v < -32768 || v > 32767)
        return std::nullopt;
    return v;
}

bool GrabaEntrada(const QString& codigo, qint32 cantidad, const std::optional<Importe>& precioCompra,
                  const std::optional<Importe>& precioVenta)
{
    Transaccion t(*gConexion);
    // The stock moves inside the transaction, so it is dropped too when the update further down
    // throws.
    if (!ActualizaStock(codigo, cantidad))
        return false;
    QString sql = QStringLiteral("update ARTICULOS   set FECHA_ULTIMA_COMPRA = %1     , BAJA = 'N'")
                      .arg(gConexion->dialecto().Fecha(Reloj::Hoy()));
    // An absent price leaves its column untouched; a price of 0 is written.
    if (precioCompra)
        sql += QStringLiteral("   , PRECIO_COMPRA = ") + precioCompra->SQL();
    if (precioVenta)
        sql += QStringLiteral("   , PRECIO_VENTA = ") + precioVenta->SQL();
    gConexion->Execute(sql + Donde(codigo));
    t.Confirma();
    return true;
}

bool AnulaEntrada(const QString& codigo, qint32 cantidad)
{
    try {
        Transaccion t(*gConexion);
        // Only the quantity is taken back; the date and the prices stay. A stock of 10 with 5
        // received and 3 sold since stands at 12 and goes to 7.
        if (!ActualizaStock(codigo, -cantidad))
            return false;
        t.Confirma();
        return true;
    } catch (const ErrorBD& e) {
        MuestraErrorCapturado(e);
        return false;
    }
}

Importe PrecioEtiquetaArticulo(Conexion& c, const QString& codigo, const Importe& precioVenta)
{
    // Only the VAT type is read here: the sale price is the caller's, whatever the table holds.
    Recordset rs(QStringLiteral("select COD_IVA from ARTICULOS") + Donde(codigo), c);
    if (rs.Eof())
        throw ErrorBD(3021, QStringLiteral("Este artículo no existe."));
    const QString codIva = rs.Campo(0).toString();
    return Importe::DeDouble(PrecioFinal(precioVenta.aDouble(), BuscaIVA(codIva), BuscaRE(codIva)));
}

std::optional<int> LeeNumeroEtiquetas(const QString& respuesta)
{
    if (respuesta.isEmpty())
        return std::nullopt;
    double v = 0;
    if (!LeeNumero(respuesta, &v))
        return -1;
    // The first three figures: leading zeros (the quantity as it was typed
    // is the answer offered) are not figures, so "0012" is twelve, not one.
    QString cifras = respuesta.trimmed();
    while (cifras.size() > 1 && cifras.startsWith(QLatin1Char('0')))
        cifras.remove(0, 1);
    double tres = 0;
    if (!LeeNumero(cifras.left(3), &tres))
        return 0;
    const double n = std::trunc(tres);
    // "12345" was cut to 123 above; a negative answer such as "-5" ends as 0.
    return n < 1 ? 0 : int(std::min(n, 999.0));
}
