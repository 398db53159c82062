#include "till/CierreCajaDatos.h"

#include "core/GeneralMod.h"
#include "platform/Recordset.h"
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
    Recordset rs(QStringLiteral("select T.COD_FORMA_PAGO, FP.DESCRIPCION,")
                     + QStringLiteral(" Sum(CASE WHEN T.TIPO = 'C' THEN T.TOTAL_TICKET ELSE 0 END) As COBROS,")
                     + QStringLiteral(" Sum(CASE WHEN T.TIPO = 'P' THEN T.TOTAL_TICKET ELSE 0 END) As PAGOS")
                     + QStringLiteral("  from ") + QStringLiteral("TICKETS") + QStringLiteral(" T,")
                     + QStringLiteral("FORMAS_PAGO FP")
                     + QStringLiteral(" where T.NUM_CAJA = %1").arg(numCaja)
                     + QStringLiteral("   and T.ESTADO = 'P'")
                     + QStringLiteral("   and T.COD_FORMA_PAGO = FP.COD_FORMA_PAGO")
                     + QStringLiteral(" group by T.COD_FORMA_PAGO, FP.DESCRIPCION")
                     + QStringLiteral(" order by T.COD_FORMA_PAGO"),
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
    c.BeginTrans();
    try {
        for (const FilaCierre& f : filas)
            c.Execute(QStringLiteral("insert into ") + QStringLiteral("CIERRE_CAJA")
                      + QStringLiteral("       (NUM_CAJA, FECHA, COD_FORMA_PAGO, DESCRIPCION,")
                      + QStringLiteral("        APERTURA, COBROS, PAGOS, TOTAL, CAJA) ")
                      + QStringLiteral("values (%1,%2,%3,'%4',").arg(numCaja).arg(fecha).arg(f.codFormaPago)
                            .arg(ComillaSQL(f.descripcion))
                      + QStringLiteral("         ") + ImporteSQL(f.apertura) + QLatin1Char(',') + ImporteSQL(f.cobros)
                      + QLatin1Char(',') + QStringLiteral("         ") + ImporteSQL(f.pagos) + QLatin1Char(',')
                      + ImporteSQL(f.total) + QLatin1Char(',') + ImporteSQL(f.caja) + QLatin1Char(')'));
        c.Execute(QStringLiteral("update ") + QStringLiteral("TICKETS") + QStringLiteral("   set ESTADO = 'C'")
                  + QStringLiteral(" where NUM_CAJA = %1").arg(numCaja) + QStringLiteral("   and ESTADO = 'P'"));
        c.Execute(QStringLiteral("update ") + QStringLiteral("APERTURA") + QStringLiteral("   set APERTURA = 0")
                  + QStringLiteral(" where NUM_CAJA = %1").arg(numCaja));
        c.CommitTrans();
    } catch (const ErrorBD&) {
        c.Deshaz();
        throw;
    }
}
