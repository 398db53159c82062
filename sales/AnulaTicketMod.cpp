/*
 * Deletes the ticket numbered one below the current one, together with its invoices and the
 * current placeholder row. The work runs in two stages: first the ticket is read, classified and
 * expanded into the list of numbers that go with it, and the user confirms each invoice; only then
 * does one transaction make the changes. A refusal or a failed read in the first stage leaves the
 * database untouched.
 */
#include "sales/AnulaTicketMod.h"

#include "core/ConfiguracionAplicacion.h"
#include "core/GeneralDatos.h"
#include "platform/Mensajes.h"
#include "platform/Recordset.h"
#include "platform/Transaccion.h"
#include "sales/BDMod.h"

namespace {

// numTicket is the key for the later delete; numFactura only fills the question put to the user.
struct Factura {
    qint32 numTicket = 0;
    QString numFactura;
};

// The invoices of the tickets about to go. Throws ErrorBD.
QList<Factura> facturasDe(const QString& anho, const QList<qint32>& tickets)
{
    QStringList numeros;
    for (qint32 n : tickets)
        numeros << QString::number(n);
    Recordset rs(QStringLiteral("select NUM_TICKET, NUM_FACTURA  from FACTURAS where ") + CondicionCaja(anho)
                     + QStringLiteral("   and NUM_TICKET in (") + numeros.join(QLatin1Char(',')) + QStringLiteral(") order by NUM_TICKET"),
                 *gConexion);
    QList<Factura> r;
    for (; !rs.Eof(); rs.MoveNext())
        r.append({rs.Campo(QStringLiteral("NUM_TICKET")).toInt(), rs.Campo(QStringLiteral("NUM_FACTURA")).toString()});
    return r;
}

// Carries no data: it turns a false from QuitaLineasTicket into an exception, so that this failure
// leaves the transaction block just as an ErrorBD does.
struct FalloQuitaLinea {};

} // namespace

// The type is tested first, so a 'P' row stays Gasto even with "Ticket" in its description.
// Whatever matches neither test becomes Vale, which removes three numbers rather than one.
ClaseTicket ClasificaTicket(const QString& tipo, const QString& descripcion)
{
    if (tipo == QLatin1String("P"))
        return ClaseTicket::Gasto;
    if (descripcion.contains(QLatin1String("Ticket"), Qt::CaseSensitive))
        return ClaseTicket::Venta;
    return ClaseTicket::Vale;
}

// With 120 as the previous ticket, Gasto gives {120} and no lines, Venta gives {120} with the
// lines of 120, and Vale gives {118, 119, 120} with the lines of 118.
TicketsAnulados TicketsDeAnulacion(ClaseTicket clase, qint32 lngAnterior)
{
    switch (clase) {
    case ClaseTicket::Gasto: return {{lngAnterior}, std::nullopt};
    case ClaseTicket::Venta: return {{lngAnterior}, lngAnterior};
    case ClaseTicket::Vale: return {{lngAnterior - 2, lngAnterior - 1, lngAnterior}, lngAnterior - 2};
    }
    return {};
}

bool AnulaTicketAnterior(const QString& strAnho, qint32 lngActual)
{
    // Passing through a number drops blanks, and text that is not a number becomes 0, so only
    // digits or a sign reach the SQL.
    const QString anho = QString::number(strAnho.trimmed().toInt());
    const qint32 anterior = lngActual - 1;

    // The ticket is found and every question answered before anything changes.
    TicketsAnulados anulados;
    QList<Factura> facturas;
    try {
        // A row in another ESTADO counts as not found and gives the same message as a missing one.
        Recordset rs(QStringLiteral("select NUM_TICKET, DESCRIPCION, TIPO") + QStringLiteral("  from ") + TablaTickets
                         + DondeTicket(anho, anterior) + QStringLiteral("   and ESTADO = 'P'"),
                     *gConexion);
        if (rs.Eof()) {
            MsgBox(QStringLiteral("No se ha encontrado ningún Ticket anterior al actual desde el último Cierre de Caja."),
                   vbInformation);
            return false;
        }
        const ClaseTicket clase = ClasificaTicket(rs.Campo(QStringLiteral("TIPO")).toString(),
                                                  rs.Campo(QStringLiteral("DESCRIPCION")).toString());
        rs.Close();
        anulados = TicketsDeAnulacion(clase, anterior);
        facturas = facturasDe(anho, anulados.numeros);
    } catch (const ErrorBD& e) {
        MuestraErrorCapturado(e);
        return false;
    }
    // Asked before the transaction starts, so no open box holds it up. No is the default button,
    // and one refusal abandons the whole set.
    for (const Factura& f : facturas)
        if (MsgBox(QStringLiteral("ATENCIÓN: Ese ticket está facturado con el Nº de factura ") + f.numFactura + QLatin1Char('.')
                       + QStringLiteral("\r\n") + QStringLiteral("¿Seguro que desea anularlo (la factura se borrará)?"),
                   vbYesNo | vbDefaultButton2)
            != vbYes)
            return false;

    try {
        Transaccion t(*gConexion);
        // Gasto has no conLineas and skips this step.
        if (anulados.conLineas && !QuitaLineasTicket(anho, *anulados.conLineas))
            throw FalloQuitaLinea{};
        for (const Factura& f : facturas)
            gConexion->Execute(QStringLiteral("delete from ") + QStringLiteral("FACTURAS") + DondeTicket(anho, f.numTicket));
        for (qint32 n : anulados.numeros)
            gConexion->Execute(QStringLiteral("delete from ") + TablaTickets + DondeTicket(anho, n));
        // The placeholder goes too: with lngActual 121, a Venta deletes rows 120 and 121, a Vale
        // 118 to 121.
        gConexion->Execute(QStringLiteral("delete from ") + TablaTickets + DondeTicket(anho, lngActual));
        t.Confirma();
        return true;
    } catch (const ErrorBD& e) {
        MuestraErrorCapturado(QStringLiteral("Un error impidió anular el ticket: "), e);
    } catch (const FalloQuitaLinea&) {
        MuestraErrorBD(true, QStringLiteral("Un error impidió anular el ticket: "));
    }
    return false;
}
