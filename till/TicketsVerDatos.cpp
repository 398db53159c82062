#include "till/TicketsVerDatos.h"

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
    // The quantity is worked out for each row the list shows, not by grouping
    // every line of the year: so the engine walks the tickets in number order
    // and stops at the rows asked for.
    QString lineas = QStringLiteral(" from TICKETS_ARTICULOS TA where TA.ANHO = T.ANHO and TA.NUM_CAJA = T.NUM_CAJA"
                                    " and TA.NUM_TICKET = T.NUM_TICKET");
    if (f.porArticulo)
        lineas += QStringLiteral(" and TA.COD_ARTICULO = ") + LiteralSQL(f.articulo);
    QString s = QStringLiteral("select T.NUM_TICKET, T.DESCRIPCION, T.FECHA, FP.DESCRIPCION As DESC_FP,"
                               " (select Sum(TA.CANTIDAD)") + lineas + QStringLiteral(") As CANTIDAD,"
                               " T.TOTAL_TICKET As IMPORTE, T.ESTADO, T.ANHO"
                               "  from TICKETS T inner join FORMAS_PAGO FP on FP.COD_FORMA_PAGO = T.COD_FORMA_PAGO"
                               " where T.NUM_CAJA = ")
        + QString::number(f.numCaja);
    if (f.porArticulo)
        s += QStringLiteral("   and exists (select 1") + lineas + QLatin1Char(')');
    else
        s += QStringLiteral("   and T.ANHO = ") + QString::number(f.desde.year()) + QStringLiteral("   and ")
            + d.EntreDias(QStringLiteral("T.FECHA"), f.desde, QDate(9999, 12, 31));
    if (f.porArticulo) {
        // Numbers start again each year, so the latest tickets are those of
        // the latest year first: by number alone last year's high numbers
        // would push this year's tickets out of the last ones listed.
        s += QStringLiteral(" order by T.ANHO Desc, T.NUM_TICKET Desc");
        if (f.cuantos)
            s += QStringLiteral(" LIMIT ") + QString::number(*f.cuantos);
    } else {
        s += QStringLiteral(" order by T.NUM_TICKET");
    }
    return s;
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
