#include "invoices/FacturasDatos.h"

#include "core/ConfiguracionAplicacion.h"
#include "core/DesenlaceIncierto.h"
#include "core/Esquema.h"
#include "core/GeneralDatos.h"
#include "platform/Recordset.h"
#include "platform/Transaccion.h"
#include "sales/BDFacturas.h"


namespace {

// Invoices of this till and series meeting `condicion`. The quantity is the
// sum of the ticket's lines (of `articulo` only, when given), worked out for
// each row the list shows rather than by grouping every line in range: so
// the engine walks the invoices in number order and stops at the rows asked.
// SQLite is told the index to walk: it would read and sort every invoice in
// the range of dates first, a whole year before a page of it.
QString ConsultaFacturas(const QString& serie, QString condicion, const QString& articulo, int limite)
{
    const QString lineas = QStringLiteral(" from TICKETS_ARTICULOS TA where TA.ANHO = T.ANHO and TA.NUM_CAJA = T.NUM_CAJA"
                                          " and TA.NUM_TICKET = T.NUM_TICKET")
                           + (articulo.isEmpty() ? QString() : QStringLiteral(" and TA.COD_ARTICULO = %1").arg(LiteralSQL(articulo)));
    if (!articulo.isEmpty())
        condicion += QStringLiteral(" and exists (select 1") + lineas + QLatin1Char(')');
    QString sql = QStringLiteral(
                      "select F.NUM_FACTURA, T.NUM_TICKET, T.DESCRIPCION, F.FECHA_FACTURA as FECHA,"
                      " C.APELLIDOS || ' ' || COALESCE(C.NOMBRE, '') as CLIENTE,"
                      " (select SUM(TA.CANTIDAD)%1) as CANTIDAD,"
                      " T.TOTAL_TICKET as IMPORTE, F.ANHO"
                      " from FACTURAS F%5"
                      " inner join TICKETS T on T.ANHO = F.ANHO and T.NUM_CAJA = F.NUM_CAJA and T.NUM_TICKET = F.NUM_TICKET"
                      " inner join CLIENTES C on C.COD_CLIENTE = T.COD_CLIENTE"
                      " where F.SERIE = %2 and F.NUM_CAJA = %3 and %4"
                      " order by F.NUM_FACTURA desc, F.ANHO desc")
                      .arg(lineas, LiteralSQL(serie), QString::number(gbytNumCaja), condicion,
                           gConexion->dialecto().PorIndice(QLatin1String(IndiceFacturasPorNumero)));
    if (limite > 0)
        sql += QStringLiteral(" limit %1").arg(limite);
    return sql;
}

} // namespace

QString ConsultaRegistroFacturas(const QDate& desde, const QDate& hasta, const QString& serie, const QString& articulo,
                                 const QString& cliente)
{
    QString condicion = gConexion->dialecto().EntreDias(QStringLiteral("F.FECHA_FACTURA"), desde, hasta);
    if (!cliente.trimmed().isEmpty())
        condicion += QStringLiteral(" and T.COD_CLIENTE = %1").arg(NumeroSQL(cliente));
    return ConsultaFacturas(serie, condicion, articulo, 0);
}

QString ConsultaUltimasFacturas(int anho, const QString& serie)
{
    return ConsultaFacturas(serie, QStringLiteral("F.ANHO = %1").arg(anho), QString(), 5);
}

ResultadoAnulacion AnulaUltimaFactura(int anho, qint64 numero, const QString& serie, int caja, qint64 ticket)
{
    try {
        Transaccion t(*gConexion);
        BloqueaNumeracionFacturas(QString::number(anho), serie);
        const QString donde = QStringLiteral(" where ANHO = %1 and SERIE = %2").arg(anho).arg(LiteralSQL(serie));
        Recordset rs(QStringLiteral("select NUM_FACTURA, NUM_CAJA, NUM_TICKET from FACTURAS") + donde
                         + QStringLiteral(" order by NUM_FACTURA desc limit 1"),
                     *gConexion);
        if (rs.Eof() || rs.Campo(QStringLiteral("NUM_FACTURA")).toLongLong() != numero
            || rs.Campo(QStringLiteral("NUM_CAJA")).toInt() != caja || rs.Campo(QStringLiteral("NUM_TICKET")).toLongLong() != ticket)
            return ResultadoAnulacion::YaNoEsLaUltima;
        if (gConexion->Execute(QStringLiteral("delete from FACTURAS") + donde
                               + QStringLiteral(" and NUM_FACTURA = %1 and NUM_CAJA = %2 and NUM_TICKET = %3").arg(numero).arg(caja).arg(ticket))
            != 1)
            return ResultadoAnulacion::YaNoEsLaUltima;
        t.Confirma();
        return ResultadoAnulacion::Anulada;
    } catch (const ErrorBD& e) {
        // A cancelling whose commit's answer was lost may stand all the same.
        const std::optional<ErrorBD> fallo = ErrorSiNoGrabada(*gConexion, e);
        if (!fallo)
            return ResultadoAnulacion::Anulada;
        MuestraErrorCapturado(QStringLiteral("Se produjo un error intentando anular una factura: "), *fallo);
        return ResultadoAnulacion::Error;
    }
}
