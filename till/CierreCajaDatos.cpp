#include "till/CierreCajaDatos.h"

#include "core/GeneralDatos.h"
#include "platform/Recordset.h"
#include "platform/Transaccion.h"
#include "till/AperturaDatos.h"

#include <algorithm>
#include <map>

namespace {

const int FormaPagoApertura = 1; // cash, where the float lies

QString nombreFormaPago(Conexion& c, int codigo)
{
    Recordset rs(QStringLiteral("select DESCRIPCION from FORMAS_PAGO where COD_FORMA_PAGO = %1").arg(codigo), c);
    return rs.Eof() ? QString() : rs.Campo(QStringLiteral("DESCRIPCION")).toString();
}

} // namespace

Importe TotalFila(const FilaCierre& f)
{
    return (f.apertura + f.cobros - f.pagos).Redondea(2);
}

std::vector<FilaCierre> CargaCierre(Conexion& c, int numCaja)
{
    const Importe apertura = LeeApertura(c, numCaja).value_or(Importe());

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
        f.cobros = Importe::DeColumna(rs.Campo(QStringLiteral("COBROS"))).Redondea(2);
        f.pagos = Importe::DeColumna(rs.Campo(QStringLiteral("PAGOS"))).Redondea(2);
        filas.push_back(f);
    }

    auto efectivo = std::find_if(filas.begin(), filas.end(),
                                 [](const FilaCierre& f) { return f.codFormaPago == FormaPagoApertura; });
    if (efectivo == filas.end() && !apertura.esCero()) {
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

namespace {

// The pending tickets of a till as the closing is about to close them: how
// many, and their sums per payment method (only methods that have a
// FORMAS_PAGO row, as the loaded rows have; the others are closed all the same).
struct Pendientes {
    std::map<int, std::pair<Importe, Importe>> sumas; // method -> takings, pay-outs
    long long cuantos = 0;
};

Pendientes leePendientes(Conexion& c, int numCaja)
{
    Recordset rs(QStringLiteral("select FP.COD_FORMA_PAGO, count(*) As CUANTOS,"
                                " Sum(CASE WHEN T.TIPO = 'C' THEN T.TOTAL_TICKET ELSE 0 END) As COBROS,"
                                " Sum(CASE WHEN T.TIPO = 'P' THEN T.TOTAL_TICKET ELSE 0 END) As PAGOS"
                                "  from TICKETS T left join FORMAS_PAGO FP on FP.COD_FORMA_PAGO = T.COD_FORMA_PAGO"
                                " where T.NUM_CAJA = %1 and T.ESTADO = 'P'"
                                " group by FP.COD_FORMA_PAGO")
                     .arg(numCaja),
                 c);
    Pendientes p;
    for (; !rs.Eof(); rs.MoveNext()) {
        p.cuantos += rs.Campo(QStringLiteral("CUANTOS")).toLongLong();
        const QVariant forma = rs.Campo(QStringLiteral("COD_FORMA_PAGO"));
        if (!forma.isNull())
            p.sumas[forma.toInt()] = {Importe::DeColumna(rs.Campo(QStringLiteral("COBROS"))).Redondea(2),
                                      Importe::DeColumna(rs.Campo(QStringLiteral("PAGOS"))).Redondea(2)};
    }
    return p;
}

bool mismoImporte(const Importe& a, const Importe& b) { return a.Redondea(2) == b.Redondea(2); }

// Whether what the screen showed is still what is pending: the same sums per
// method and the same float. Methods whose sums are both 0 change no money and
// are left out on both sides (the float's own row of method 1 is one of them).
bool coincide(const std::vector<FilaCierre>& filas, const Pendientes& p, const Importe& apertura)
{
    std::map<int, std::pair<Importe, Importe>> mostradas;
    Importe aperturaMostrada;
    for (const FilaCierre& f : filas) {
        aperturaMostrada += f.apertura;
        if (!mismoImporte(f.cobros, {}) || !mismoImporte(f.pagos, {}))
            mostradas[f.codFormaPago] = {f.cobros, f.pagos};
    }
    if (!mismoImporte(aperturaMostrada, apertura))
        return false;
    size_t distintas = 0;
    for (const auto& [forma, suma] : p.sumas) {
        if (mismoImporte(suma.first, {}) && mismoImporte(suma.second, {}))
            continue;
        ++distintas;
        auto m = mostradas.find(forma);
        if (m == mostradas.end() || !mismoImporte(m->second.first, suma.first)
            || !mismoImporte(m->second.second, suma.second))
            return false;
    }
    return distintas == mostradas.size();
}

} // namespace

bool GrabaCierre(Conexion& c, int numCaja, const QDateTime& momento, const std::vector<FilaCierre>& filas)
{
    const QString fecha = c.dialecto().FechaHora(momento);
    // Every statement below sees the same pending tickets: a ticket another
    // program charges meanwhile is neither summed nor closed, and stays
    // pending for the next closing.
    Transaccion t(c, true);
    // Read again inside the transaction: the sums the screen showed were read
    // before it, and a ticket charged since would be closed without being in
    // any closing.
    const Pendientes pendientes = leePendientes(c, numCaja);
    if (!coincide(filas, pendientes, LeeApertura(c, numCaja).value_or(Importe())))
        return false;
    for (const FilaCierre& f : filas)
        c.Execute(QStringLiteral("insert into CIERRE_CAJA"
                                 " (NUM_CAJA, FECHA, COD_FORMA_PAGO, DESCRIPCION, APERTURA, COBROS, PAGOS, TOTAL, CAJA)"
                                 " values (%1,%2,%3,%4,")
                      .arg(QString::number(numCaja), fecha, QString::number(f.codFormaPago), LiteralSQL(f.descripcion))
                  + QStringList{f.apertura.Redondea(2).SQL(), f.cobros.Redondea(2).SQL(), f.pagos.Redondea(2).SQL(),
                                f.total.Redondea(2).SQL(), f.caja.Redondea(2).SQL()}.join(QLatin1Char(','))
                  + QLatin1Char(')'));
    const int cerrados = c.Execute(QStringLiteral("update TICKETS set ESTADO = 'C' where NUM_CAJA = %1 and ESTADO = 'P'")
                                       .arg(numCaja));
    if (cerrados != pendientes.cuantos)
        return false; // cannot be within one state of the database; nothing is kept
    c.Execute(QStringLiteral("update APERTURA set APERTURA = 0 where NUM_CAJA = %1").arg(numCaja));
    t.Confirma();
    return true;
}
