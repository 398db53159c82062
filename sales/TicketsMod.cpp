#include "sales/TicketsMod.h"

#include "core/ConfiguracionAplicacion.h"
#include "core/GeneralDatos.h"
#include "core/ObjetosSoporte.h"
#include "platform/Recordset.h"
#include "platform/Transaccion.h"
#include "sales/BDMod.h"

#include <algorithm>
#include <utility>

namespace {

const QString kErrorEliminar = QStringLiteral("Un error impidió eliminar los datos del ticket: ");

} // namespace

QString SqlEnGeneracionAnteriores(const QString& strAnho)
{
    // In no order: asked for in year and number order, SQLite walks every
    // earlier ticket of the till in that order instead of going straight to
    // the placeholders by their description. The few found are put in order
    // by whoever reads them.
    return QStringLiteral("select ANHO, NUM_TICKET  from ") + TablaTickets + QStringLiteral(" where NUM_CAJA = ")
        + QString::number(gbytNumCaja) + QStringLiteral("   and ANHO < ") + QString::number(strAnho.toInt())
        + QStringLiteral("   and DESCRIPCION = '") + DescripcionEnGeneracion + QLatin1Char('\'');
}

EstadoCaja LeeEstadoCaja(const QString& strAnho)
{
    EstadoCaja estado;
    const QString caja = CondicionCaja(strAnho);
    Recordset ultimo(QStringLiteral("select NUM_TICKET, DESCRIPCION  from ") + TablaTickets + QStringLiteral(" where ") + caja
                         + QStringLiteral("   and NUM_TICKET =        (select Max(NUM_TICKET)          from ") + TablaTickets
                         + QStringLiteral("         where ") + caja + QLatin1Char(')'),
                     *gConexion);
    if (!ultimo.Eof()) {
        estado.ultimo = ultimo.Campo(QStringLiteral("NUM_TICKET")).toInt();
        estado.ultimoEnGeneracion = ultimo.Campo(QStringLiteral("DESCRIPCION")).toString() == DescripcionEnGeneracion;
    }
    if (estado.ultimoEnGeneracion) {
        // Placeholders may end the year's numbers in a run (one left stray
        // under the last by an earlier fault): the lowest of them is used
        // again and the rest go, so that no number is left unsold between
        // two sold ones.
        Recordset sueltos(QStringLiteral("select NUM_TICKET  from ") + TablaTickets + QStringLiteral(" where ") + caja
                              + QStringLiteral("   and DESCRIPCION = ") + LiteralSQL(DescripcionEnGeneracion)
                              + QStringLiteral("   and NUM_TICKET > (select coalesce(Max(NUM_TICKET), 0)          from ")
                              + TablaTickets + QStringLiteral("         where ") + caja
                              + QStringLiteral("           and DESCRIPCION <> ") + LiteralSQL(DescripcionEnGeneracion)
                              + QStringLiteral(") order by NUM_TICKET"),
                          *gConexion);
        if (!sueltos.Eof()) {
            estado.ultimo = sueltos.Campo(0).toInt();
            for (sueltos.MoveNext(); !sueltos.Eof(); sueltos.MoveNext())
                estado.anteriores.append({strAnho, sueltos.Campo(0).toInt()});
        }
    }
    // A placeholder left on the last day of a year is never the last ticket
    // of a later year, so it is looked for on its own.
    Recordset anteriores(SqlEnGeneracionAnteriores(strAnho), *gConexion);
    for (; !anteriores.Eof(); anteriores.MoveNext())
        estado.anteriores.append({anteriores.Campo(QStringLiteral("ANHO")).toString(),
                                  anteriores.Campo(QStringLiteral("NUM_TICKET")).toInt()});
    std::sort(estado.anteriores.begin(), estado.anteriores.end(), [](const ClaveTicket& a, const ClaveTicket& b) {
        return std::pair(a.anho.toInt(), a.numero) < std::pair(b.anho.toInt(), b.numero);
    });
    return estado;
}

qint32 NuevoNumeroTicket(const QString& strAnho)
{
    try {
        return gclsGen2->NuevoCodigo(*gConexion, QStringLiteral("NUM_TICKET"), TablaTickets, CondicionCaja(strAnho));
    } catch (const ErrorBD& e) { // the library could not be loaded
        AvisaErrorBD(e);
        return 0;
    }
}

qint32 CreaSiguienteTicket(const QString& strAnho)
{
    // A clash means the number was taken between reading the highest and
    // writing the row; a run of them only while something else writes
    // tickets of this till.
    const int intentos = 100;
    for (int intento = 1;; ++intento) {
        const qint32 numero = NuevoNumeroTicket(strAnho);
        if (numero <= 0)
            return 0;
        try {
            InsertaTicketEnGeneracion(strAnho, numero);
            return numero;
        } catch (const ErrorBD& e) {
            if (!EsClaveDuplicada(e) || intento >= intentos) {
                MuestraErrorCapturado(QStringLiteral("Se produjo un error intentando crear un ticket: "), e);
                return 0;
            }
        }
    }
}

bool ExisteTicketCerrado(const QString& strAnho, qint32 lngNumTicket)
{
    Recordset rs(QStringLiteral("select DESCRIPCION  from ") + TablaTickets + DondeTicket(strAnho, lngNumTicket), *gConexion);
    return !rs.Eof() && rs.Campo(QStringLiteral("DESCRIPCION")).toString() != DescripcionEnGeneracion;
}

namespace {
// A line removal that failed and has told why.
struct FalloEliminar {};
} // namespace

bool EliminaDatosTickets(const QList<ClaveTicket>& vaciar, const QList<ClaveTicket>& borrar)
{
    try {
        Transaccion tr(*gConexion);
        bool hecho = true;
        for (const ClaveTicket& t : vaciar)
            if (hecho)
                hecho = QuitaLineasTicket(t.anho, t.numero);
        for (const ClaveTicket& t : borrar) {
            if (!hecho)
                break;
            hecho = QuitaLineasTicket(t.anho, t.numero);
            if (hecho)
                gConexion->Execute(QStringLiteral("delete from ") + TablaTickets + DondeTicket(t.anho, t.numero));
        }
        if (!hecho)
            throw FalloEliminar{}; // undone before the failure is told
        tr.Confirma();
        return true;
    } catch (const ErrorBD& e) {
        MuestraErrorCapturado(kErrorEliminar, e);
        return false;
    } catch (const FalloEliminar&) {
        Err::Clear(); // the removal has told its own failure
        MuestraErrorBD(true, kErrorEliminar);
        return false;
    }
}

bool BorraTicket(const QString& strAnho, qint32 lngNumTicket)
{
    try {
        gConexion->Execute(QStringLiteral("delete from ") + TablaTickets + DondeTicket(strAnho, lngNumTicket));
        return true;
    } catch (const ErrorBD& e) {
        MuestraErrorCapturado(kErrorEliminar, e);
        return false;
    }
}
