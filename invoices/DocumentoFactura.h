#pragma once
// What the invoice and the delivery note read and write on their layout:
// the invoice row, the ticket with its customer and payment method, the
// totals and lines of the ticket (always TICKETS and TICKETS_ARTICULOS),
// and the shop. Data code: it knows the layout's object names, no widget.
// The readers throw ErrorBD.
#include "core/DesgloseIVA.h"
#include "invoices/reports/FacturaRpt.h"
#include "platform/Importe.h"
#include "platform/Recordset.h"

#include <QDate>
#include <QString>
#include <optional>

struct FacturaGuardada {
    int caja = 0;
    qint32 ticket = 0;
    QVariant fecha; // FECHA_FACTURA as read
};
std::optional<FacturaGuardada> LeeFacturaGuardada(int anho, qint64 numero, const QString& serie);

struct TicketDocumento {
    int caja = 0;
    qint32 ticket = 0;
    QVariant fecha;
    QString codCliente, apellidos, nombre, cif, direccion, codPostal, localidad, provincia, formaPago;
};
// No value when there is no such ticket, or its customer or payment method is missing.
std::optional<TicketDocumento> LeeTicketDocumento(int anho, int caja, qint32 ticket);

// Each line's amount rounded to the cent, then summed; the total is the sum
// of the rounded line totals. A ticket without lines gives zeros. `tramos`
// holds the same sums rate by rate.
struct TotalesDocumento {
    Importe bruto, iva, re, total;
    std::vector<TramoIVA> tramos;
};
TotalesDocumento LeeTotalesDocumento(int anho, int caja, qint32 ticket);

// The lines as the layout binds them: code, description, quantity, unit
// price, line amount; by description.
void AbreLineasDocumento(Recordset& rs, int anho, int caja, qint32 ticket);

// The customer block, the till-and-ticket number, the customer number, the
// payment method, the footer, the issuer (or the logo) and the totals. With
// `porcentajeIVA` the VAT caption shows the rate of the ticket's lines, or,
// when they are at several, the totals get a row per rate above them. Reads
// the shop's data when the logo is not used.
void RellenaDocumento(FacturaRpt& rpt, const TicketDocumento& t, const TotalesDocumento& tot, bool porcentajeIVA);
