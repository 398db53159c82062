/*
 * Turns the current ticket's row into a pay-out: SqlGasto builds the update, and GrabaGasto runs
 * it and commits only when exactly one row changed. A code that is no number ends in the same
 * error box as a database failure, since the statement is built inside the try.
 */
#include "sales/GastoMod.h"

#include "core/ConfiguracionAplicacion.h"
#include "core/GeneralDatos.h"
#include "platform/Reloj.h"
#include "platform/Transaccion.h"
#include "sales/BDMod.h"

namespace {

// A code from the lists goes into SQL bare, so it must be a whole number.
QString codigo(const QString& texto)
{
    // Parsing and printing again normalises the text: " 07 " goes in as 7, while "" or "3a"
    // throws.
    bool ok = false;
    const qint64 valor = texto.trimmed().toLongLong(&ok);
    if (!ok)
        throw ErrorBD(-1, QStringLiteral("El código \"%1\" no es válido.").arg(texto));
    return QString::number(valor);
}

} // namespace

QString SqlGasto(const DatosGasto& d, const QDateTime& momento)
{
    // One rounded text serves both TOTAL_TICKET and PAGADO, so the two columns cannot differ.
    const QString importe = d.importe.Redondea(2).SQL();
    return QStringLiteral("update ") + TablaTickets + QStringLiteral("   set FECHA = ") + gConexion->dialecto().FechaHora(momento)
        + QStringLiteral("     , DESCRIPCION = ") + LiteralSQL(QStringLiteral("Gasto: ") + d.descripcion)
        + QStringLiteral("     , COD_FORMA_PAGO = ") + codigo(d.codFormaPago)
        + QStringLiteral("     , COD_DEPENDIENTE = ") + codigo(d.codDependiente)
        + QStringLiteral("     , COD_CLIENTE = ") + codigo(d.codCliente)
        + QStringLiteral("     , TOTAL_TICKET = ") + importe + QStringLiteral("     , PAGADO = ") + importe
        + QStringLiteral("     , TIPO = 'P'     , ESTADO = 'P'") + DondeTicket(d.anho, d.numTicket);
}

bool GrabaGasto(const DatosGasto& d, const ObservadorGasto& observador)
{
    try {
        Transaccion t(*gConexion);
        const int filas = gConexion->Execute(SqlGasto(d, Reloj::Ahora()));
        if (filas != 1)
            throw ErrorBD(-1, QStringLiteral("El ticket %1 no se encontró al grabar el gasto (filas cambiadas: %2).")
                                  .arg(d.numTicket)
                                  .arg(filas));
        if (observador)
            observador(FaseGasto::Escrito);
        t.Confirma();
    } catch (const ErrorBD& e) {
        MuestraErrorCapturado(e);
        return false;
    }
    // Outside the try: the row is already committed, so an error thrown by the observer must not
    // turn into false.
    if (observador)
        observador(FaseGasto::Confirmado);
    return true;
}
