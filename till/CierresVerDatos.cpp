/*
 * Builds the query that lists a till's stored closings and works out the sums shown under it. Both
 * take their where clause from condicion, so a filter changed there changes the rows and their
 * totals alike.
 */
#include "till/CierresVerDatos.h"

#include "platform/Conexion.h"
#include "platform/Importe.h"
#include "platform/Recordset.h"
#include "platform/Regional.h"

namespace {

// By day on both engines, and the closing's index on (NUM_CAJA, FECHA) still serves.
QString condicion(const Dialecto& d, const FiltroCierres& f)
{
    QString s = QStringLiteral(" where NUM_CAJA = ") + QString::number(f.numCaja) + QStringLiteral(" and ")
        + d.EntreDias(QStringLiteral("FECHA"), f.desde, f.hasta);
    if (f.formaPago)
        s += QStringLiteral(" and COD_FORMA_PAGO = ") + QString::number(*f.formaPago);
    return s;
}

} // namespace

QString SqlCierres(const Dialecto& d, const FiltroCierres& f)
{
    // DESCUADRE is negative when the drawer is short: 95 counted against 100 expected gives -5.
    return QStringLiteral("select FECHA, DESCRIPCION, APERTURA, COBROS, PAGOS, TOTAL, CAJA, (CAJA - TOTAL) As DESCUADRE"
                          "  from CIERRE_CAJA")
        + condicion(d, f) + QStringLiteral(" order by FECHA, DESCRIPCION");
}

QStringList SumasCierres(Conexion& c, const FiltroCierres& f)
{
    Recordset rs(QStringLiteral("select Sum(APERTURA), Sum(COBROS), Sum(PAGOS),"
                                "       Sum(TOTAL), Sum(CAJA),"
                                "       Sum(CAJA - TOTAL)"
                                "  from CIERRE_CAJA")
                     + condicion(c.dialecto(), f),
                 c);
    QStringList sumas;
    for (int i = 0; i < 6; ++i) {
        // Sum over no rows yields nulls, not zeros; each null becomes a zero amount, so the caller
        // gets six texts in the order of the select.
        const QVariant v = rs.Eof() ? QVariant() : rs.Campo(i);
        sumas << (v.isNull() ? Importe() : Importe::DeColumna(v).Redondea(2)).Formatea();
    }
    return sumas;
}

QString TextoCierreGuardado(const QDateTime& fecha)
{
    return fecha.date().toString(Regional::FormatoFechaCorta()) + fecha.time().toString(QStringLiteral(" HH:mm:ss"));
}
