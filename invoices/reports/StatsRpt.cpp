/*
 * Lays out the whole listing in the constructor: title, column headings, one detail line per row,
 * totals and page footer. Headings, fields and totals repeat the same left and right edges, so
 * moving a column means changing all of its lines. Each total is registered with AnadeSuma and the
 * index it returns goes straight to the Suma field that prints it.
 */
#include "invoices/reports/StatsRpt.h"

#include "invoices/reports/PiezasInforme.h"

using namespace PiezasInforme;

StatsRpt::StatsRpt()
{
    using T = SeccionInforme::Tipo;
    // Positions of the columns in each row, so the order has to match the query's. It is not the
    // printing order: Unidades comes last here but is printed before Rentabilidad.
    enum { Codigo, Descripcion, Comprado, Vendido, Rentabilidad, Unidades };
    // Amounts show two decimals, units none; each total uses the format of its column.
    const QString imp = QStringLiteral("#,##0.00"), ent = QStringLiteral("#,##0");
    margenesMm = QMarginsF(10, 10, 10, 10);
    auto& cab = AnadeSeccion(T::CabeceraInforme, QStringLiteral("Section1"), 1089);
    Texto(*this, cab, QStringLiteral("TxtTitulo"), QStringLiteral("Estadísticas de Venta y Rentabilidad"), 114, 10089, 0, Arial(18), A::Centro);
    Texto(*this, cab, QStringLiteral("TxtFecha"), QStringLiteral("entre las fechas"), 114, 10089, 627, Arial(10), A::Centro);
    auto& pag = AnadeSeccion(T::CabeceraPagina, QStringLiteral("Section2"), 401);
    const FuentePagina h = Arial(9, true), n = Arial(9);
    // Headings over text columns keep the default left alignment, those over figures are set right
    // to stand above the digits.
    Texto(*this, pag, QString(), QStringLiteral("COD. ARTÍCULO"), 57, 1881, 171, h);
    Texto(*this, pag, QString(), QStringLiteral("DESCRIPCIÓN"), 1938, 5928, 171, h);
    Texto(*this, pag, QString(), QStringLiteral("COMPRADO"), 5985, 7182, 171, h, A::Derecha);
    Texto(*this, pag, QString(), QStringLiteral("VENDIDO"), 7239, 8379, 171, h, A::Derecha);
    Texto(*this, pag, QString(), QStringLiteral("CANT."), 8436, 9063, 171, h, A::Derecha);
    Texto(*this, pag, QString(), QStringLiteral("RENTABIL."), 9120, 10146, 171, h, A::Derecha);
    auto& det = AnadeSeccion(T::Detalle, QStringLiteral("Section3"), 230);
    // Starts at 57 and ends at 1881, the edges of its heading; the next column begins 57 twips
    // further on, at 1938.
    Campo(*this, det, QStringLiteral("FldCodigo"), Codigo, 57, 1881, 0, n);
    Campo(*this, det, QStringLiteral("FldDescripcion"), Descripcion, 1938, 5928, 0, n);
    Campo(*this, det, QStringLiteral("FldComprado"), Comprado, 5985, 7182, 0, n, imp);
    Campo(*this, det, QStringLiteral("FldVendido"), Vendido, 7239, 8379, 0, n, imp);
    Campo(*this, det, QStringLiteral("FldUnidades"), Unidades, 8436, 9063, 0, n, ent);
    Campo(*this, det, QStringLiteral("FldRentabilidad"), Rentabilidad, 9120, 10146, 0, n, imp);
    auto& pie = AnadeSeccion(T::PieInforme, QStringLiteral("Section4"), 390);
    Texto(*this, pie, QString(), QStringLiteral("Total de artículos entre las fechas"), 2337, 5871, 114, h);
    // The third value, -1, ties the sum to no group, so it runs over the whole report.
    Suma(*this, pie, QStringLiteral("SumaComprado"), AnadeSuma({Comprado, {}, -1, false}), 5985, 7182, 114, h, imp);
    Suma(*this, pie, QStringLiteral("SumaVendido"), AnadeSuma({Vendido, {}, -1, false}), 7239, 8379, 114, h, imp);
    Suma(*this, pie, QStringLiteral("SumaUnidades"), AnadeSuma({Unidades, {}, -1, false}), 8436, 9063, 114, h, ent);
    Suma(*this, pie, QStringLiteral("SumaRentabilidad"), AnadeSuma({Rentabilidad, {}, -1, false}), 9120, 10146, 114, h, imp);
    auto& pp = AnadeSeccion(T::PiePagina, QStringLiteral("Section5"), 314);
    // The -1 leaves out the print date; only the page number, the slash and the page count are
    // placed.
    PiePagina(*this, pp, 57, 10, -1, 9120, 9576, 9747);
}
