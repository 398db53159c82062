#include "till/TicketsVerDatos.h"

#include "core/Esquema.h"
#include "core/GeneralDatos.h"
#include "platform/Conexion.h"
#include "platform/LiteralesSQL.h"
#include "platform/Recordset.h"

namespace {

// The key of one ticket of a till, its columns named after `tabla.` when given.
QString clave(int numCaja, int anho, qint32 numTicket, const QString& tabla = QString())
{
    return QStringLiteral(" where %4ANHO = %1   and %4NUM_CAJA = %2   and %4NUM_TICKET = %3")
        .arg(anho)
        .arg(numCaja)
        .arg(numTicket)
        .arg(tabla);
}

} // namespace

QString SqlTickets(const Dialecto& d, const FiltroTickets& f)
{
    if (f.porArticulo) {
        // Read from the article's own lines of this till, in the order of
        // their index (a ticket holds one line per article), and joined to
        // their tickets: the latest come at once however few the article's
        // sales and however long the till's history, where walking the
        // till's tickets for those that hold it went through all of them.
        // Numbers start again each year, so the latest tickets are those of
        // the latest year first: by number alone last year's high numbers
        // would push this year's tickets out of the last ones listed.
        QString s = QStringLiteral("select TA.NUM_TICKET, T.DESCRIPCION, T.FECHA, FP.DESCRIPCION As DESC_FP,"
                                   " TA.CANTIDAD As CANTIDAD, T.TOTAL_TICKET As IMPORTE, T.ESTADO, TA.ANHO"
                                   "  from TICKETS_ARTICULOS TA"
                                   " inner join TICKETS T on T.ANHO = TA.ANHO and T.NUM_CAJA = TA.NUM_CAJA and T.NUM_TICKET = TA.NUM_TICKET"
                                   " inner join FORMAS_PAGO FP on FP.COD_FORMA_PAGO = T.COD_FORMA_PAGO"
                                   " where TA.COD_ARTICULO = %1   and TA.NUM_CAJA = %2"
                                   " order by TA.ANHO Desc, TA.NUM_TICKET Desc")
                        .arg(LiteralSQL(f.articulo), QString::number(f.numCaja));
        if (f.cuantos)
            s += QStringLiteral(" LIMIT ") + QString::number(*f.cuantos);
        return s;
    }
    // The quantity is worked out for each row the list shows, not by grouping
    // every line of the year: so the engine walks the tickets in number order
    // and stops at the rows asked for. SQLite, which keeps no statistics, is
    // told to walk the till's year in number order, the date read from the
    // same index: left alone it takes the index by date and sorts every
    // ticket since the date first, the whole year from the 1st of January.
    // From a recent date the walk passes over the year's earlier entries of
    // that index only, never their rows.
    return QStringLiteral("select T.NUM_TICKET, T.DESCRIPCION, T.FECHA, FP.DESCRIPCION As DESC_FP,"
                          " (select Sum(TA.CANTIDAD) from TICKETS_ARTICULOS TA where TA.ANHO = T.ANHO"
                          " and TA.NUM_CAJA = T.NUM_CAJA and TA.NUM_TICKET = T.NUM_TICKET) As CANTIDAD,"
                          " T.TOTAL_TICKET As IMPORTE, T.ESTADO, T.ANHO"
                          "  from TICKETS T%4 inner join FORMAS_PAGO FP on FP.COD_FORMA_PAGO = T.COD_FORMA_PAGO"
                          " where T.NUM_CAJA = %1   and T.ANHO = %2   and %3"
                          " order by T.NUM_TICKET")
        .arg(QString::number(f.numCaja), QString::number(f.desde.year()),
             d.EntreDias(QStringLiteral("T.FECHA"), f.desde, QDate(9999, 12, 31)),
             d.PorIndice(QLatin1String(IndiceTicketsPorNumero)));
}

FilaTicket LeeFilaTicket(const QVariant& anho, const QVariant& numTicket, const QVariant& estado, const QVariant& cantidad)
{
    FilaTicket f;
    f.anho = anho.toInt();
    f.numTicket = numTicket.toInt();
    f.estado = estado.toString().trimmed();
    f.conLineas = !cantidad.isNull();
    return f;
}

BotonesTicket ReglasFila(const FilaTicket& fila, bool facturado, int anhoActual)
{
    BotonesTicket b;
    if (!fila.conLineas || fila.anho != anhoActual)
        return b;
    b.factura = !facturado;
    b.modificar = fila.estado != QLatin1String("C");
    return b;
}

bool TieneFactura(Conexion& c, int numCaja, int anho, qint32 numTicket)
{
    Recordset rs(QStringLiteral("select ANHO from FACTURAS") + clave(numCaja, anho, numTicket), c);
    return !rs.Eof();
}

bool TicketModificable(Conexion& c, int numCaja, int anho, qint32 numTicket, int anhoActual)
{
    if (anho != anhoActual)
        return false;
    Recordset rs(QStringLiteral("select T.ESTADO, (select count(*) from TICKETS_ARTICULOS TA"
                                " where TA.ANHO = T.ANHO and TA.NUM_CAJA = T.NUM_CAJA and TA.NUM_TICKET = T.NUM_TICKET) As LINEAS"
                                "  from TICKETS T")
                     + clave(numCaja, anho, numTicket, QStringLiteral("T.")),
                 c);
    return !rs.Eof() && rs.Campo(0).toString().trimmed() == QLatin1String("P") && rs.Campo(1).toInt() > 0;
}
