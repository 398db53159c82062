/*
 * Builds the stock inventory: a heading, one line per article with its value at purchase price,
 * and closing totals of value and units. The value is not a query column: importeCompra works it
 * out from the row, and the same function feeds both the printed column and the final sum, so the
 * two rest on the same rounded amounts.
 */
#include "invoices/reports/InventarioRpt.h"

#include "invoices/reports/PiezasInforme.h"
#include "platform/Importe.h"

using namespace PiezasInforme;

namespace {
// Positions of the query's columns, used to index each row, so the order must match the query.
// StockMin, FechaAlta and FechaBaja are not printed but hold their places, which keeps Proveedor
// at 9.
enum { Codigo, Descripcion, PrecioCompra, PrecioVenta, Margen, Stock, StockMin, FechaAlta, FechaBaja, Proveedor };

// The stock's value at purchase price: 0 for a price of 0, nothing without a price.
QVariant importeCompra(const FilaInforme& f)
{
    if (f[PrecioCompra].isNull())
        return QVariant();
    const Importe precio = Importe::DeColumna(f[PrecioCompra]);
    if (precio.esCero())
        return 0.0;
    // The product is rounded once, after multiplying, and becomes a double only at the end: 1.333
    // x 4 = 5.332 gives 5.33. A Null stock converts to 0 and so gives a value of 0.
    return (precio * f[Stock].toLongLong()).Redondea(2).aDouble();
}
}

InventarioRpt::InventarioRpt()
{
    using T = SeccionInforme::Tipo;
    const QString imp = QStringLiteral("#,##0.00"), ent = QStringLiteral("#,##0");
    margenesMm = QMarginsF(10, 10, 10, 10);
    auto& cab = AnadeSeccion(T::CabeceraInforme, QStringLiteral("Section1"), 879);
    Texto(*this, cab, QStringLiteral("TxtTitulo"), QStringLiteral("Inventario"), 114, 10089, 0, Arial(18), A::Centro);
    Texto(*this, cab, QStringLiteral("TxtFecha"), QStringLiteral("para el año "), 114, 10089, 528, Arial(10), A::Centro);
    auto& pag = AnadeSeccion(T::CabeceraPagina, QStringLiteral("Section2"), 439);
    const FuentePagina h = Arial(8, true), n = Arial(8);
    Texto(*this, pag, QString(), QStringLiteral("COD. ARTÍCULO"), 57, 1767, 171, h);
    Texto(*this, pag, QString(), QStringLiteral("DESCRIPCIÓN"), 1824, 3819, 171, h);
    Texto(*this, pag, QString(), QStringLiteral("PROVEEDOR"), 3876, 5871, 171, h);
    Texto(*this, pag, QString(), QStringLiteral("P.COMPRA"), 5928, 6840, 171, h, A::Derecha);
    Texto(*this, pag, QString(), QStringLiteral("P.VENTA"), 6954, 7695, 171, h, A::Derecha);
    Texto(*this, pag, QString(), QStringLiteral("MARGEN"), 7809, 8607, 171, h, A::Derecha);
    Texto(*this, pag, QString(), QStringLiteral("STOCK"), 8664, 9291, 171, h, A::Derecha);
    Texto(*this, pag, QString(), QStringLiteral("VALOR"), 9348, 10146, 171, h, A::Derecha);
    auto& det = AnadeSeccion(T::Detalle, QStringLiteral("Section3"), 184);
    Campo(*this, det, QStringLiteral("FldCodigo"), Codigo, 57, 1767, 0, n);
    Campo(*this, det, QStringLiteral("FldDescripcion"), Descripcion, 1824, 3819, 0, n);
    Campo(*this, det, QStringLiteral("FldProveedor"), Proveedor, 3876, 5871, 0, n);
    Campo(*this, det, QStringLiteral("FldPrecioCompra"), PrecioCompra, 5928, 6840, 0, n, imp);
    Campo(*this, det, QStringLiteral("FldPrecioVenta"), PrecioVenta, 6954, 7695, 0, n, imp);
    Campo(*this, det, QStringLiteral("FldMargen"), Margen, 7809, 8607, 0, n, imp);
    Campo(*this, det, QStringLiteral("FldStock"), Stock, 8664, 9291, 0, n, ent);
    Formula(*this, det, QStringLiteral("ImporteCompra"), importeCompra, 9348, 10146, 0, n, imp);
    auto& pie = AnadeSeccion(T::PieInforme, QStringLiteral("Section4"), 441);
    const FuentePagina b = Arial(8, true);
    Texto(*this, pie, QString(), QStringLiteral("Valoración de Uds x Precio de Compra"), 1881, 5502, 114, b);
    // A sum takes its amounts from a function or from a column: here the column is -1 and
    // importeCompra is given, while SumaStock names the Stock column and passes no function.
    Suma(*this, pie, QStringLiteral("SumaValor"), AnadeSuma({-1, importeCompra, -1, false}), 5586, 6840, 114, b, imp);
    Texto(*this, pie, QString(), QStringLiteral("Total Uds:"), 7296, 8351, 114, b);
    Suma(*this, pie, QStringLiteral("SumaStock"), AnadeSuma({Stock, {}, -1, false}), 8436, 9291, 114, b, ent);
    auto& pp = AnadeSeccion(T::PiePagina, QStringLiteral("Section5"), 344);
    PiePagina(*this, pp, 114, 10, 114, 8607, 9348, 9519);
}
