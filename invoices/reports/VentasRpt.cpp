/*
 * Builds both sales listings with one constructor, whose flag adds an outer clerk group and picks
 * the second set of column positions. Rows arrive flat, one per article line with the ticket's
 * data repeated, so the ticket group header prints that data once and the detail section prints
 * the lines. Ticket amounts and sums come from the small functions at the top, which turn the sign
 * of money paid out. Groups are registered from the outside in, because the sections refer to them
 * by index.
 */
#include "invoices/reports/VentasRpt.h"

#include "invoices/reports/PiezasInforme.h"
#include "platform/Importe.h"

using namespace PiezasInforme;

namespace {

// Positions of the columns in each row, used as indexes below, so a change in the query's column
// order has to be made here too.
enum Col { NumTicket, Fecha, DescTicket, TotalTicket, Tipo, Cliente, Dependiente, FormaPago, CodArticulo, DescArt, Cantidad,
           ImporteUd, Total, Anho };

const QString kImporte = QStringLiteral("#,##0.00");
const QString kEntero = QStringLiteral("#,##0");

// Amounts are read as Importe so that the sign change, the rounding and the subtraction are done
// before anything becomes a double.
Importe importe(const FilaInforme& f, int col) { return Importe::DeColumna(f[size_t(col)]); }
// Type "P" marks money paid out; any other type counts as a sale.
bool esPago(const FilaInforme& f) { return f[Tipo].toString() == QLatin1String("P"); }

// The ticket total, negated for money paid out.
QVariant totalTick(const FilaInforme& f)
{
    // A ticket total of 25.00 gives -25.00 for type "P" and 25.00 otherwise. Null is tested first
    // so that a missing total stays Null.
    return f[TotalTicket].isNull() ? QVariant() : QVariant((esPago(f) ? -importe(f, TotalTicket) : importe(f, TotalTicket)).aDouble());
}
// Money paid out, per row.
Importe pagos(const FilaInforme& f) { return esPago(f) ? importe(f, TotalTicket) : Importe(); }
// What a row adds to the sales: its line total to the cent, less money paid out.
QVariant neto(const FilaInforme& f) { return (importe(f, Total).Redondea(2) - pagos(f)).aDouble(); }

} // namespace

// Sections, groups and sums are all set up here; the public constructors only choose the flag.
VentasRpt::VentasRpt(bool porDependiente)
{
    using T = SeccionInforme::Tipo;
    // Width before height, which turns the A4 sheet to landscape.
    papelMm = QSizeF(297, 210);
    margenesMm = QMarginsF(5, 10, 5, 10);
    // The clerk columns move right when the clerk heads a group of its own.
    const int d = porDependiente ? 1 : 0;

    auto& cabecera = AnadeSeccion(T::CabeceraInforme, QStringLiteral("Section1"), 879);
    Texto(*this, cabecera, QStringLiteral("TxtTitulo"),
          porDependiente ? QStringLiteral("Listado de Ventas por Dependiente") : QStringLiteral("Listado de Ventas"), 114, 14991, 0,
          Arial(18), A::Centro);
    Texto(*this, cabecera, QStringLiteral("TxtFecha"), QStringLiteral("entre"), 114, 14991, 528, Arial(10), A::Centro);

    auto& pagina = AnadeSeccion(T::CabeceraPagina, QStringLiteral("Section2"), 761);
    const FuentePagina h1 = Arial(10, true), h2 = Arial(9, true);
    // One heading with two sets of edges: index 0 for the plain listing, 1 for the one per clerk.
    // The variable d picks the set.
    struct Cab { const char* texto; int izq[2], der[2]; A a; };
    // The ticket fields below take their edges from this table by position, so its order matters.
    // FORMA PAGO, for example, starts at 11343 in the plain listing and at 10488 per clerk, using
    // the room DEPENDIENTE leaves.
    const Cab fila1[] = {{"Nº TICKET", {57, 570}, {1026, 1539}, A::Izquierda},
                         {"FECHA y HORA", {1140, 1653}, {3135, 3477}, A::Izquierda},
                         {"DESCRIPCIÓN", {3249, 3591}, {5814, 6042}, A::Izquierda},
                         {"CLIENTE", {5928, 6156}, {9348, 10431}, A::Izquierda},
                         {"DEPENDIENTE", {9405, 0}, {11229, 0}, A::Izquierda},
                         {"FORMA PAGO", {11343, 10488}, {13509, 13509}, A::Izquierda},
                         {"TOTAL", {13623, 13623}, {14649, 14649}, A::Derecha},
                         {"C/P", {14763, 14763}, {15105, 15105}, A::Izquierda}};
    // A left edge of 0 means the column does not exist in this listing. Only DEPENDIENTE has one,
    // in the per-clerk set; no real column starts at 0.
    for (const Cab& c : fila1)
        if (c.izq[d] > 0)
            Texto(*this, pagina, QString(), QString::fromUtf8(c.texto), c.izq[d], c.der[d], 171, h1, c.a);
    // Headings of the article lines, also used by position for the detail fields. The per-clerk
    // set is shifted 627 twips to the right at its first column and 456 from the right edge of the
    // second onwards.
    const Cab fila2[] = {{"ARTÍCULO", {2166, 2793}, {4266, 4893}, A::Izquierda},
                         {"DESCRIPCIÓN", {4389, 5016}, {8151, 8607}, A::Izquierda},
                         {"CTD", {8322, 8778}, {9006, 9462}, A::Derecha},
                         {"IMPORTE", {9177, 9633}, {10146, 10602}, A::Derecha},
                         {"TOTAL", {10317, 10773}, {11286, 11742}, A::Derecha}};
    for (const Cab& c : fila2)
        Texto(*this, pagina, QString(), QString::fromUtf8(c.texto), c.izq[d], c.der[d], 513, h2, c.a);

    const int cantidad = AnadeSuma({Cantidad, {}, -1, false});
    // Sums rows, not ticket totals: a sale with three lines carries its TotalTicket three times
    // and would be counted three times.
    const int ventas = AnadeSuma({-1, neto, -1, false});
    // Index of the ticket group: 0 when it is the only one, 1 when the clerk group is registered
    // before it. It has to follow the order of the AnadeGrupo calls.
    int grupoTicket = 0;
    if (porDependiente) {
        // Sorted by clerk name in the query, so arrival order makes the groups.
        const int grupo = AnadeGrupo({Dependiente, {}, false});
        // The same amount as the grand total, but tied to the clerk group, so it gives each
        // clerk's share.
        const int delDependiente = AnadeSuma({-1, neto, grupo, false});
        auto& cab = AnadeSeccion(T::CabeceraGrupo, QStringLiteral("Section8"), 350, grupo);
        Texto(*this, cab, QString(), QStringLiteral("DEPENDIENTE"), 171, 1700, 57, Arial(10, true));
        Campo(*this, cab, QStringLiteral("FldDependiente"), Dependiente, 1767, 5244, 57, Arial(10, true));
        auto& pie = AnadeSeccion(T::PieGrupo, QStringLiteral("Section9"), 445, grupo);
        Texto(*this, pie, QString(), QStringLiteral("TOTAL DEPENDIENTE"), 7695, 10000, 114, Arial(10, true));
        Suma(*this, pie, QStringLiteral("TotalDependiente"), delDependiente, 10146, 11115, 114, Arial(10, true), kImporte);
        grupoTicket = 1;
    }
    // One ticket: its year and number, so that equal numbers of two years
    // never merge.
    AnadeGrupo({-1, [](const FilaInforme& f) { return QVariant(f[Anho].toString() + QLatin1Char('/') + f[NumTicket].toString()); },
                false});
    // Printed in the group header, so the ticket's data appears once however many lines it has.
    auto& ticket = AnadeSeccion(T::CabeceraGrupo, QStringLiteral("Section6"), 259, grupoTicket);
    const FuentePagina t9 = Arial(9, true);
    Campo(*this, ticket, QStringLiteral("FldNumTicket"), NumTicket, fila1[0].izq[d], fila1[0].der[d], 0, t9, QString(), A::Izquierda);
    // Minutes are "nn", since "mm" is already the month.
    Campo(*this, ticket, QStringLiteral("FldFecha"), Fecha, fila1[1].izq[d], fila1[1].der[d], 0, t9, QStringLiteral("dd/mm/yyyy hh:nn:ss"));
    Campo(*this, ticket, QStringLiteral("FldDescTicket"), DescTicket, fila1[2].izq[d], fila1[2].der[d], 0, t9);
    Campo(*this, ticket, QStringLiteral("FldCliente"), Cliente, fila1[3].izq[d], fila1[3].der[d], 0, t9);
    // The per-clerk listing prints the name in its group header instead, and its column has no
    // edges in that set.
    if (!porDependiente)
        Campo(*this, ticket, QStringLiteral("FldDependiente"), Dependiente, fila1[4].izq[0], fila1[4].der[0], 0, t9);
    Campo(*this, ticket, QStringLiteral("FldFormaPago"), FormaPago, fila1[5].izq[d], fila1[5].der[d], 0, t9);
    Formula(*this, ticket, QStringLiteral("TotalTick"), totalTick, fila1[6].izq[d], fila1[6].der[d], 0, t9, kImporte);
    Campo(*this, ticket, QStringLiteral("FldTipo"), Tipo, fila1[7].izq[d], fila1[7].der[d], 0, t9);
    // An empty footer that only leaves 100 twips between one ticket and the next.
    AnadeSeccion(T::PieGrupo, QStringLiteral("Section7"), 100, grupoTicket);

    auto& detalle = AnadeSeccion(T::Detalle, QStringLiteral("Section3"), 208);
    // A ticket without lines shows its ticket line alone.
    detalle.suprimirSi = [](const FilaInforme& f) { return f[CodArticulo].isNull(); };
    const FuentePagina n9 = Arial(9);
    Campo(*this, detalle, QStringLiteral("FldCodArticulo"), CodArticulo, fila2[0].izq[d], fila2[0].der[d], 0, n9);
    Campo(*this, detalle, QStringLiteral("FldDescArt"), DescArt, fila2[1].izq[d], fila2[1].der[d], 0, n9);
    Campo(*this, detalle, QStringLiteral("FldCantidad"), Cantidad, fila2[2].izq[d], fila2[2].der[d], 0, n9, kEntero);
    Campo(*this, detalle, QStringLiteral("FldImporte"), ImporteUd, fila2[3].izq[d], fila2[3].der[d], 0, n9, kImporte);
    // Rounded to the cent as in neto, so the printed lines agree with what the sums add.
    Formula(*this, detalle, QStringLiteral("FldTotal"), [](const FilaInforme& f) { return Centimos(f[Total]); }, fila2[4].izq[d],
            fila2[4].der[d], 0, n9, kImporte);

    // Both sums printed here belong to no group and cover the whole report.
    auto& pie = AnadeSeccion(T::PieInforme, QStringLiteral("Section4"), 441);
    Texto(*this, pie, QString(), QStringLiteral("CTD TOTAL"), 8607, 9800, 171, h1);
    Suma(*this, pie, QStringLiteral("CtdTotal"), cantidad, 9800, 11000, 171, h1, kEntero);
    Texto(*this, pie, QString(), QStringLiteral("IMPORTE TOTAL"), 11400, 13100, 171, h1);
    Suma(*this, pie, QStringLiteral("TotalVentas"), ventas, 13224, 14649, 171, h1, kImporte);

    auto& piePagina = AnadeSeccion(T::PiePagina, QStringLiteral("Section5"), 344);
    // The print date stands at the left edge, from 114 to 1614, and the page numbers at the right,
    // around the slash at 14250.
    PiePagina(*this, piePagina, 114, 10, 114, 13509, 14250, 14421);
}
