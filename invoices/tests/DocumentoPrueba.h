/*
 * Writes tickets and invoices straight into the tables through gConexion, which must be open, and
 * records a report's drawing so that tests can compare its texts. TicketVendido comes first with
 * the ticket and its lines, then FacturaDe adds the invoice that points to it by year, till and
 * number. For output, GrabaVisor prints the viewer's report to a recording and TextosGrabados
 * picks the texts out of it.
 */
#pragma once
// A shop with invoiced tickets for the invoice screens' tests, and a reader
// of what a viewer's report draws.
#include "sales/tests/CobroPrueba.h"

#include "platform/Informe.h"
#include "platform/VisorInforme.h"

// A sold ticket of till `caja` with its lines: (code, description,
// quantity, unit net, VAT, surcharge, unit total).
struct LineaPrueba {
    // Read as Latin-1, while the description is read as UTF-8 and may hold accents, as in "Lápiz".
    const char* codigo;
    const char* descripcion;
    int cantidad;
    // All for one unit: 1 net with 0.21 VAT and no surcharge gives a total of 1.21. Nothing here
    // adds them up, so the caller gives a total that fits.
    double importe, iva, re, total;
};

// With an empty list it leaves a ticket without lines and a total of 0.
inline void TicketVendido(int anho, int caja, int numero, int cliente, int formaPago, std::initializer_list<LineaPrueba> lineas,
                          const QDate& fecha = QDate(2026, 3, 10))
{
    // The total starts at 0 because the lines do not exist yet. Each arg call fills the lowest
    // place marker left, so the calls follow the numbering; %3 puts the ticket number in both its
    // column and the description.
    gConexion->Execute(QStringLiteral("INSERT INTO TICKETS (ANHO, NUM_CAJA, NUM_TICKET, FECHA, DESCRIPCION, COD_DEPENDIENTE, "
                                      "COD_FORMA_PAGO, COD_CLIENTE, TOTAL_TICKET, PAGADO, VALE_DTO, TIPO, ESTADO) "
                                      "VALUES (%1, %2, %3, %4, 'Ticket Nº: %3', 3, %5, %6, 0, 0, 0, 'C', 'P')")
                           .arg(anho)
                           .arg(caja)
                           .arg(numero)
                           .arg(gConexion->dialecto().FechaHora(QDateTime(fecha, QTime(12, 0))))
                           .arg(formaPago)
                           .arg(cliente));
    // Numbers the lines from 1 in the order given.
    int orden = 0;
    for (const LineaPrueba& l : lineas)
        gConexion->Execute(QStringLiteral("INSERT INTO TICKETS_ARTICULOS (ANHO, NUM_CAJA, NUM_TICKET, COD_ARTICULO, DESCRIPCION, "
                                          "CANTIDAD, IMPORTE, IMPORTE_IVA, IMPORTE_RE, DTO, IMPORTE_TOTAL, ORDEN) "
                                          "VALUES (%1, %2, %3, '%4', '%5', %6, %7, %8, %9, 0, %10, %11)")
                               .arg(anho)
                               .arg(caja)
                               .arg(numero)
                               .arg(QLatin1String(l.codigo), QString::fromUtf8(l.descripcion))
                               .arg(l.cantidad)
                               .arg(l.importe, 0, 'f', 2)
                               .arg(l.iva, 0, 'f', 2)
                               .arg(l.re, 0, 'f', 2)
                               .arg(l.total, 0, 'f', 2)
                               .arg(++orden));
    // Takes the total from the stored lines, quantity times unit total: 2 at 1.21 and 5 at 2.42
    // make 14.52. COALESCE gives 0 where there are no lines and SUM would be Null.
    gConexion->Execute(QStringLiteral("UPDATE TICKETS SET TOTAL_TICKET = (SELECT COALESCE(SUM(CANTIDAD * IMPORTE_TOTAL), 0) FROM "
                                      "TICKETS_ARTICULOS A WHERE A.ANHO = %1 AND A.NUM_CAJA = %2 AND A.NUM_TICKET = %3) "
                                      "WHERE ANHO = %1 AND NUM_CAJA = %2 AND NUM_TICKET = %3")
                           .arg(anho)
                           .arg(caja)
                           .arg(numero));
}

// An invoice row of a ticket, as CreaFactura leaves it.
inline void FacturaDe(int anho, int numero, const char* serie, int caja, int ticket, const QDate& fecha = QDate(2026, 3, 10))
{
    // The one year given serves for both the invoice and its ticket. The row is written as given,
    // with no check that the ticket exists or that the number follows the last one.
    gConexion->Execute(QStringLiteral("INSERT INTO FACTURAS (ANHO, NUM_FACTURA, SERIE, FECHA_FACTURA, NUM_CAJA, NUM_TICKET) "
                                      "VALUES (%1, %2, '%3', %4, %5, %6)")
                           .arg(anho)
                           .arg(numero)
                           .arg(QLatin1String(serie), gConexion->dialecto().Fecha(fecha))
                           .arg(caja)
                           .arg(ticket));
}

// What the viewer's report draws, every page.
inline GrabacionPagina GrabaVisor(VisorInforme* visor)
{
    GrabacionPagina g;
    // Without a viewer or a report the recording stays empty, so a test fails on its comparison
    // instead of crashing here.
    if (!visor || !visor->informe())
        return g;
    // The canvas writes into g through the pointer, so g has to be declared before it.
    LienzoGrabacion lienzo(&g);
    visor->informe()->Imprime(lienzo);
    return g;
}

// Keeps the order of drawing and does not tell where one page ends.
inline QStringList TextosGrabados(const GrabacionPagina& g)
{
    QStringList r;
    // Only texts drawn within a width count; every other kind of stroke is passed over.
    for (const auto& t : g.trazos)
        if (t.clase == GrabacionPagina::Trazo::Clase::TextoEnAncho)
            r << t.texto;
    return r;
}
