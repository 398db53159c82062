/*
 * Reads, writes, removes and totals the lines of a ticket through gConexion. EscribeLinea does the
 * main work: it notes the quantity held before, then changes the line, the stock and the article's
 * last sale date in one transaction. Only a failure of the commit itself leads to Averigua, which
 * compares the stored quantity with the expected one. The functions that write or remove lines
 * show database errors themselves, while the plain reads and totals let ErrorBD pass to their
 * caller.
 */
#include "sales/LineasMod.h"

#include "core/ConfiguracionAplicacion.h"
#include "core/Esquema.h"
#include "core/GeneralDatos.h"
#include "core/ObjetosSoporte.h"
#include "platform/Mensajes.h"
#include "platform/Recordset.h"
#include "platform/Reloj.h"
#include "platform/Transaccion.h"

namespace {

// Extends the where clause of DondeTicket, so the result goes straight after the table name in a
// select or an update. The article code is text and goes in as a quoted literal.
QString dondeLinea(const QString& anho, qint32 numero, const QString& codigo)
{
    return DondeTicket(anho, numero) + QStringLiteral("   and COD_ARTICULO = ") + LiteralSQL(codigo);
}

} // namespace

bool LeeArticuloVenta(const QString& strCodArticulo, ArticuloVenta& articulo)
{
    Recordset rs;
    // The refusal has been told by then, and no field of `articulo` is assigned before this test
    // passes.
    if (!AbreArticuloVendible(strCodArticulo, QStringLiteral("DESCRIPCION, PRECIO_VENTA, STOCK_MIN, STOCK, DTO, COD_IVA"), rs))
        return false;
    articulo.descripcion = rs.Campo(QStringLiteral("DESCRIPCION")).toString();
    articulo.precioVenta = Importe::DeColumna(rs.Campo(QStringLiteral("PRECIO_VENTA")));
    articulo.stockMin = rs.Campo(QStringLiteral("STOCK_MIN")).toInt();
    articulo.stock = rs.Campo(QStringLiteral("STOCK")).toInt();
    articulo.dto = rs.Campo(QStringLiteral("DTO")).toDouble();
    articulo.codIva = rs.Campo(QStringLiteral("COD_IVA")).toInt();
    return true;
}

ImportesLinea ImportesDeLinea(qint32 intCodIVA, const Importe& precio, double dto)
{
    // There is no Eof test here: a VAT type without a row shows up as the ErrorBD raised when its
    // rates are read.
    Recordset rs(QStringLiteral("select IVA, RE from TIPOS_IVA where COD_IVA = ") + QString::number(intCodIVA), *gConexion);
    return CalculaImportesLinea(precio, dto, rs.Campo(QStringLiteral("IVA")).toDouble(), rs.Campo(QStringLiteral("RE")).toDouble());
}

bool ExisteLinea(const QString& strAnho, qint32 lngNumTicket, const QString& strCodArticulo)
{
    return CantidadLinea(strAnho, lngNumTicket, strCodArticulo).has_value();
}

std::optional<qint32> CantidadLinea(const QString& strAnho, qint32 lngNumTicket, const QString& strCodArticulo)
{
    Recordset rs(QStringLiteral("select CANTIDAD  from ") + TablaLineas + dondeLinea(strAnho, lngNumTicket, strCodArticulo),
                 *gConexion);
    // No line and a line of quantity 0 are different answers: ExisteLinea is true for the second.
    if (rs.Eof())
        return std::nullopt;
    return rs.Campo(QStringLiteral("CANTIDAD")).toInt();
}

Grabacion EscrituraLinea::Averigua() const
{
    try {
        const std::optional<qint32> ahora = CantidadLinea(linea.anho, linea.numTicket, linea.codArticulo);
        // With 2 before and 3 written, a stored 5 means Grabada and a stored 2 means NoGrabada.
        // For a new line `antes` is empty and counts as 0, so the stored quantity must equal the
        // one written. A line that is not there is NoGrabada whatever the sum.
        return ahora && *ahora == antes.value_or(0) + linea.cantidad ? Grabacion::Grabada : Grabacion::NoGrabada;
    } catch (const ErrorBD&) {
        return Grabacion::Incierta;
    }
}

bool GrabaLinea(const LineaTicket& linea, bool sumar)
{
    EscrituraLinea escritura;
    // Incierta gives false too, so false does not prove that the line is absent. A caller that
    // must tell the two apart uses EscribeLinea and keeps its `escritura`.
    return EscribeLinea(linea, sumar, escritura) == Grabacion::Grabada;
}

Grabacion EscribeLinea(const LineaTicket& l, bool sumar, EscrituraLinea& escritura)
{
    // What the line holds before the write tells, after it, whether the
    // write is stored.
    escritura = {l, std::nullopt};
    // A reference into `escritura`, so the quantity read below is also what the caller's copy
    // holds for a later Averigua.
    std::optional<qint32>& antes = escritura.antes;
    // Tells a failed commit, whose outcome is in doubt, from an earlier failure, after which
    // nothing can have been stored.
    bool confirmando = false;
    try {
        // For the same reason the next entry number can be had before the transaction.
        qint32 orden = 0;
        if (sumar) {
            antes = CantidadLinea(l.anho, l.numTicket, l.codArticulo);
        } else {
            orden = gclsGen2->NuevoCodigo(*gConexion, QStringLiteral("ORDEN"), TablaLineas, CondicionTicket(l.anho, l.numTicket));
            if (orden <= 0) // NuevoCodigo has told why; nothing is written with a made-up order
                return Grabacion::NoGrabada;
        }
        // Leaving this block by a return or an exception before Confirma undoes every statement
        // since this point.
        Transaccion t(*gConexion);
        if (sumar) {
            // The sum is done by the database on the stored value. A negative quantity gives
            // "CANTIDAD + -2", which is still valid SQL.
            gConexion->Execute(QStringLiteral("update ") + TablaLineas + QStringLiteral("   set CANTIDAD = CANTIDAD + ")
                               + QString::number(l.cantidad) + dondeLinea(l.anho, l.numTicket, l.codArticulo));
        } else {
            // The values must follow the order of the column list, with the two percentage columns
            // last in both. Each arg call works on its own literal before the pieces are joined,
            // so a "%1" typed in a description stays as it is. Amounts are rounded to the cent,
            // the percentages are not.
            gConexion->Execute(
                QStringLiteral("insert into ") + TablaLineas
                + QStringLiteral("       (ANHO, NUM_CAJA, NUM_TICKET, COD_ARTICULO, DESCRIPCION, CANTIDAD,"
                                 "        IMPORTE, IMPORTE_IVA, IMPORTE_RE, DTO, IMPORTE_TOTAL, ORDEN, %1, %2) values (")
                      .arg(QLatin1String(ColumnaPorcentajeIVA), QLatin1String(ColumnaPorcentajeRE))
                + QStringLiteral("%1,%2,%3,").arg(l.anho.toInt()).arg(gbytNumCaja).arg(l.numTicket) + LiteralSQL(l.codArticulo)
                + QLatin1Char(',') + LiteralSQL(l.descripcion) + QLatin1Char(',') + QString::number(l.cantidad)
                + QLatin1Char(',') + l.importes.importe.Redondea(2).SQL() + QLatin1Char(',') + l.importes.importeIVA.Redondea(2).SQL()
                + QLatin1Char(',') + l.importes.importeRE.Redondea(2).SQL() + QLatin1Char(',') + ImporteSQL(l.dto)
                + QLatin1Char(',') + l.importes.importeTotal.Redondea(2).SQL() + QLatin1Char(',') + QString::number(orden)
                + QLatin1Char(',') + l.importes.porcentajeIVA.SQL() + QLatin1Char(',') + l.importes.porcentajeRE.SQL()
                + QLatin1Char(')'));
        }
        // A line never stays without its stock move: sales and stock agree.
        if (!ActualizaStock(l.codArticulo, -l.cantidad))
            return Grabacion::NoGrabada;
        // Inside the transaction, so the date is undone together with the line if the commit
        // fails.
        gConexion->Execute(QStringLiteral("update ARTICULOS   set FECHA_ULTIMA_VENTA = ")
                           + gConexion->dialecto().Fecha(Reloj::Hoy()) + QStringLiteral(" where COD_ARTICULO = ")
                           + LiteralSQL(l.codArticulo));
        // Must stay directly before Confirma: set any earlier, a failed statement would be taken
        // for a commit in doubt.
        confirmando = true;
        t.Confirma();
        return Grabacion::Grabada;
    } catch (const ErrorBD& e) {
        // The transaction object is already destroyed when a handler runs, so no transaction stays
        // open behind the box and Averigua reads what is really stored.
        AvisaErrorBD(e);
        // A COMMIT whose answer was lost may have been stored all the same:
        // the line as it is stored now says, once the user has read why.
        return confirmando ? escritura.Averigua() : Grabacion::NoGrabada;
    }
}

bool BorraLinea(const QString& strAnho, qint32 lngNumTicket, const QString& strCodArticulo, qint32 intCantidad)
{
    try {
        Transaccion t(*gConexion);
        // Returning without Confirma undoes whatever part of the removal was done.
        if (!QuitaLinea(strAnho, lngNumTicket, strCodArticulo, intCantidad))
            return false;
        t.Confirma();
        return true;
    } catch (const ErrorBD& e) {
        AvisaErrorBD(e);
        return false;
    }
}

QString SqlLineasTicket(const QString& strAnho, qint32 lngNumTicket, const QString& orden)
{
    // TOTAL is the database's own product and is not rounded here; TotalLineas ignores it and
    // works from CANTIDAD and IMPORTE_TOTAL. `orden` enters the SQL as it stands, so it must be a
    // column name.
    return QStringLiteral("select COD_ARTICULO, DESCRIPCION, IMPORTE_TOTAL, DTO, CANTIDAD, "
                          "(IMPORTE_TOTAL * CANTIDAD) As TOTAL  from ")
        + TablaLineas + DondeTicket(strAnho, lngNumTicket) + QStringLiteral(" order by ")
        // Descriptions order as names do, without regard to case.
        + (orden.compare(QLatin1String("DESCRIPCION"), Qt::CaseInsensitive) == 0
               ? gConexion->dialecto().OrdenSinMayusculas(QStringLiteral("DESCRIPCION"))
               : orden);
}

std::optional<Importe> TotalTicket(const QString& strAnho, qint32 lngNumTicket)
{
    return TotalLineas(Recordset(QStringLiteral("select CANTIDAD, IMPORTE_TOTAL  from ") + TablaLineas
                                     + DondeTicket(strAnho, lngNumTicket),
                                 *gConexion));
}

std::optional<Importe> TotalLineas(const Recordset& lineas)
{
    if (lineas.RecordCount() == 0)
        return std::nullopt;
    // The positions are looked up once, and the rows are then read by index, without moving
    // through the set.
    const int cantidad = lineas.IndiceCampo(QStringLiteral("CANTIDAD"));
    const int unitario = lineas.IndiceCampo(QStringLiteral("IMPORTE_TOTAL"));
    if (cantidad < 0 || unitario < 0)
        throw ErrorBD(3265, QStringLiteral("Las líneas no tienen CANTIDAD e IMPORTE_TOTAL."));
    // Amounts read back are held to the cent (SQLite keeps them as binary doubles).
    Importe total;
    for (int i = 0; i < lineas.RecordCount(); ++i) {
        const auto& fila = lineas.Fila(i);
        // The unit amount is rounded before it is multiplied: 0.333 counts as 0.33, so three of
        // them add 0.99 and not 1.00.
        total += (Importe::DeColumna(fila[size_t(unitario)]).Redondea(2) * fila[size_t(cantidad)].toLongLong()).Redondea(2);
    }
    return total.Redondea(2);
}
