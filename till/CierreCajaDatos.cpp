#include "till/CierreCajaDatos.h"

#include "core/GeneralDatos.h"
#include "platform/Recordset.h"
#include "platform/Transaccion.h"
#include "till/AperturaDatos.h"
#include "till/DatosImpresion.h"

#include <algorithm>

namespace {

const int FormaPagoApertura = 1; // cash, where the float lies

QString nombreFormaPago(Conexion& c, int codigo)
{
    Recordset rs(QStringLiteral("select DESCRIPCION from FORMAS_PAGO where COD_FORMA_PAGO = %1").arg(codigo), c);
    return rs.Eof() ? QString() : rs.Campo(QStringLiteral("DESCRIPCION")).toString();
}

} // namespace

double TotalFila(const FilaCierre& f)
{
    return Redondea(f.apertura + f.cobros - f.pagos, 2);
}

std::vector<FilaCierre> CargaCierre(Conexion& c, int numCaja)
{
    const double apertura = LeeApertura(c, numCaja).value_or(0);

    // Both kinds summed in one pass over the till's pending tickets.
    Recordset rs(QStringLiteral("select T.COD_FORMA_PAGO, FP.DESCRIPCION,"
                                " Sum(CASE WHEN T.TIPO = 'C' THEN T.TOTAL_TICKET ELSE 0 END) As COBROS,"
                                " Sum(CASE WHEN T.TIPO = 'P' THEN T.TOTAL_TICKET ELSE 0 END) As PAGOS"
                                "  from TICKETS T, FORMAS_PAGO FP"
                                " where T.NUM_CAJA = %1"
                                "   and T.ESTADO = 'P'"
                                "   and T.COD_FORMA_PAGO = FP.COD_FORMA_PAGO"
                                " group by T.COD_FORMA_PAGO, FP.DESCRIPCION"
                                " order by T.COD_FORMA_PAGO")
                     .arg(numCaja),
                 c);
    std::vector<FilaCierre> filas;
    for (; !rs.Eof(); rs.MoveNext()) {
        FilaCierre f;
        f.codFormaPago = rs.Campo(QStringLiteral("COD_FORMA_PAGO")).toInt();
        f.descripcion = rs.Campo(QStringLiteral("DESCRIPCION")).toString();
        f.cobros = Redondea(LeeImporte(rs.Campo(QStringLiteral("COBROS"))), 2);
        f.pagos = Redondea(LeeImporte(rs.Campo(QStringLiteral("PAGOS"))), 2);
        filas.push_back(f);
    }

    auto efectivo = std::find_if(filas.begin(), filas.end(),
                                 [](const FilaCierre& f) { return f.codFormaPago == FormaPagoApertura; });
    if (efectivo == filas.end() && apertura != 0) {
        const QString nombre = nombreFormaPago(c, FormaPagoApertura);
        if (!nombre.isEmpty()) {
            FilaCierre f;
            f.codFormaPago = FormaPagoApertura;
            f.descripcion = nombre;
            efectivo = filas.insert(std::find_if(filas.begin(), filas.end(),
                                                 [](const FilaCierre& g) { return g.codFormaPago > FormaPagoApertura; }),
                                    f);
        }
    }
    if (efectivo != filas.end())
        efectivo->apertura = apertura;
    for (FilaCierre& f : filas)
        f.total = TotalFila(f);
    return filas;
}

void GrabaCierre(Conexion& c, int numCaja, const QDateTime& momento, const std::vector<FilaCierre>& filas)
{
    const QString fecha = c.dialecto().FechaHora(momento);
    Transaccion t(c);
    for (const FilaCierre& f : filas)
        c.Execute(QStringLiteral("insert into CIERRE_CAJA"
                                 " (NUM_CAJA, FECHA, COD_FORMA_PAGO, DESCRIPCION, APERTURA, COBROS, PAGOS, TOTAL, CAJA)"
                                 " values (%1,%2,%3,%4,")
                      .arg(QString::number(numCaja), fecha, QString::number(f.codFormaPago), LiteralSQL(f.descripcion))
                  + QStringList{ImporteSQL(f.apertura), ImporteSQL(f.cobros), ImporteSQL(f.pagos), ImporteSQL(f.total),
                                ImporteSQL(f.caja)}.join(QLatin1Char(','))
                  + QLatin1Char(')'));
    c.Execute(QStringLiteral("update TICKETS set ESTADO = 'C' where NUM_CAJA = %1 and ESTADO = 'P'").arg(numCaja));
    c.Execute(QStringLiteral("update APERTURA set APERTURA = 0 where NUM_CAJA = %1").arg(numCaja));
    t.Confirma();
}
