/*
 * Gathers what a printed ticket or till closing needs into plain structs, so that printing works
 * on copies and not on open recordsets or globals. LeeDatosTicket reads in stages, company,
 * header, then lines, and moves `leido` on after each, so a failure still hands back what was read
 * before it. The other database readers catch nothing and leave an ErrorBD to their caller.
 */
#include "core/DatosImpresion.h"

#include "core/ConfiguracionAplicacion.h"
#include "core/DesgloseIVA.h"
#include "core/Esquema.h"
#include "core/GeneralDatos.h"
#include "platform/Recordset.h"

#include <algorithm>

namespace {

// Null becomes an empty string, for columns where the two need not be told apart.
QString texto(const Recordset& rs, const char* campo)
{
    const QVariant v = rs.Campo(QString::fromLatin1(campo));
    return v.isNull() ? QString() : v.toString();
}

// Keeps Null apart from a stored empty text: Null gives no value, "" gives a value that is empty.
std::optional<QString> textoNulable(const Recordset& rs, const char* campo)
{
    const QVariant v = rs.Campo(QString::fromLatin1(campo));
    if (v.isNull())
        return std::nullopt;
    return v.toString();
}

} // namespace

// A copy by value: settings changed afterwards do not alter the one already taken.
AjustesTicket AjustesTicketActuales()
{
    AjustesTicket a;
    a.numCaja = gbytNumCaja;
    a.opcionTicket = gstrOpcionTicket;
    a.opcionCIF = gstrOpcionCIF;
    a.opcionIVA = gstrOpcionIVA;
    a.fraseFinal = gstrFraseFinal;
    a.fraseFinal2 = gstrFraseFinal2;
    a.dtoTicket = gblnDtoTicket;
    a.separacionArt = gblnSeparacionArt;
    a.ivaDesglosado = gblnIVADesglosado;
    return a;
}

// Accepts a date-time, a date or text, and gives an invalid QDateTime for Null or text it cannot
// read. "2024-03-05 10:20" fails the first three formats and matches the fourth; "2024-03-05"
// matches none and falls to the ISO date, at midnight.
QDateTime LeeMomento(const QVariant& valor)
{
    if (valor.isNull())
        return QDateTime();
    if (valor.typeId() == QMetaType::QDateTime)
        return valor.toDateTime();
    if (valor.typeId() == QMetaType::QDate)
        return QDateTime(valor.toDate(), QTime(0, 0));
    const QString t = valor.toString().trimmed();
    for (const QString& formato : {QStringLiteral("yyyy-MM-dd HH:mm:ss"), QStringLiteral("yyyy-MM-ddTHH:mm:ss"),
                                   QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"), QStringLiteral("yyyy-MM-dd HH:mm")}) {
        const QDateTime m = QDateTime::fromString(t, formato);
        if (m.isValid())
            return m;
    }
    const QDate d = QDate::fromString(t, Qt::ISODate);
    return d.isValid() ? QDateTime(d, QTime(0, 0)) : QDateTime();
}

// Uses the first row only, and gives no value when the table is empty. EMAIL and WEB keep their
// Null; the other columns turn it into "".
std::optional<DatosEmpresa> LeeDatosEmpresa(Conexion& c)
{
    Recordset rs(QStringLiteral("select * from DATOS_EMPRESA"), c);
    if (rs.Eof())
        return std::nullopt;
    DatosEmpresa e;
    e.nombre = texto(rs, "NOMBRE");
    e.direccion = texto(rs, "DIRECCION");
    e.localidad = texto(rs, "LOCALIDAD");
    e.codPostal = texto(rs, "COD_POSTAL");
    e.provincia = texto(rs, "PROVINCIA");
    e.cif = texto(rs, "CIF");
    e.tlfn = texto(rs, "TLFN");
    e.email = textoNulable(rs, "EMAIL");
    e.web = textoNulable(rs, "WEB");
    return e;
}

// Database errors do not leave this function: the text goes to `errorLectura`, and `leido` names
// the last stage completed, so callers must look at it before trusting the rest.
DatosTicket LeeDatosTicket(Conexion& c, const QString& anho, int numCaja, qint64 numTicket)
{
    DatosTicket d;
    d.leido = DatosTicket::Nada;
    try {
        d.empresa = LeeDatosEmpresa(c);
        d.leido = DatosTicket::Empresa;

        // The year goes into the statement as a number, never as the text it came in.
        bool ok = false;
        // " 2024 " passes once trimmed; "24A" or an empty text does not. The ErrorBD thrown then
        // is caught below, so the company already read is still returned.
        const int ejercicio = anho.trimmed().toInt(&ok);
        if (!ok)
            throw ErrorBD(13, QStringLiteral("El año %1 del ticket no es un número.").arg(anho));
        // The key condition for one table alias: for "T", year 2024, till 1 and ticket 57 it gives
        // T.ANHO = 2024 and T.NUM_CAJA = 1 and T.NUM_TICKET = 57. It opens with a blank because it
        // is glued straight to the table list.
        const auto clave = [&](const QString& t) {
            return QStringLiteral(" where %1.ANHO = %2").arg(t).arg(ejercicio)
                + QStringLiteral("   and %1.NUM_CAJA = %2").arg(t).arg(numCaja)
                + QStringLiteral("   and %1.NUM_TICKET = %2").arg(t).arg(numTicket);
        };

        // These are inner joins: a ticket whose clerk or payment method has no row of its own
        // yields nothing, just like a ticket that does not exist.
        Recordset rs(QStringLiteral("select T.FECHA, T.DESCRIPCION, T.TOTAL_TICKET, T.PAGADO, T.VALE_DTO, D.NOMBRE,"
                                    " FP.DESCRIPCION As DESC_FP"
                                    "  from TICKETS T, DEPENDIENTES D, FORMAS_PAGO FP")
                         + clave(QStringLiteral("T"))
                         + QStringLiteral("   and T.COD_DEPENDIENTE = D.COD_DEPENDIENTE")
                         + QStringLiteral("   and T.COD_FORMA_PAGO = FP.COD_FORMA_PAGO"),
                     c);
        if (!rs.Eof()) {
            CabeceraTicket t;
            t.fecha = LeeMomento(rs.Campo(QStringLiteral("FECHA")));
            t.totalTicket = Importe::DeColumna(rs.Campo(QStringLiteral("TOTAL_TICKET")));
            t.pagado = Importe::DeColumna(rs.Campo(QStringLiteral("PAGADO")));
            t.valeDto = Importe::DeColumna(rs.Campo(QStringLiteral("VALE_DTO")));
            t.dependiente = texto(rs, "NOMBRE");
            t.formaPago = texto(rs, "DESC_FP");
            d.cabecera = t;
        }
        rs.Close();
        d.leido = DatosTicket::Cabecera;
        // With no header there are no lines to look for, so reading counts as complete: `leido` at
        // Lineas with an empty `cabecera` means not found, not failed.
        if (!d.cabecera) {
            d.leido = DatosTicket::Lineas;
            return d;
        }

        QString lineas = QStringLiteral("select TA.* from TICKETS_ARTICULOS TA") + clave(QStringLiteral("TA"))
            + QStringLiteral(" order by ") + c.dialecto().OrdenSinMayusculas(QStringLiteral("TA.DESCRIPCION"));
        rs.Open(lineas, c);
        for (; !rs.Eof(); rs.MoveNext()) {
            LineaImpresa l;
            l.codArticulo = texto(rs, "COD_ARTICULO");
            l.descripcion = texto(rs, "DESCRIPCION");
            l.cantidad = rs.Campo(QStringLiteral("CANTIDAD")).toLongLong();
            l.dto = Importe::DeColumna(rs.Campo(QStringLiteral("DTO"))).aDouble();
            l.importe = Importe::DeColumna(rs.Campo(QStringLiteral("IMPORTE")));
            l.importeIva = Importe::DeColumna(rs.Campo(QStringLiteral("IMPORTE_IVA")));
            l.importeTotal = Importe::DeColumna(rs.Campo(QStringLiteral("IMPORTE_TOTAL")));
            l.importeRe = Importe::DeColumna(rs.Campo(QStringLiteral("IMPORTE_RE")));
            // A line stored without its rates leaves these empty, which the check after the loop
            // relies on.
            l.tasaIva = TasaGuardada(rs, QLatin1String(ColumnaPorcentajeIVA));
            l.tasaRe = TasaGuardada(rs, QLatin1String(ColumnaPorcentajeRE));
            d.lineas.push_back(l);
        }
        rs.Close();
        // The VAT rates are fetched only if some line lacks its own; otherwise the query is
        // spared.
        if (std::any_of(d.lineas.begin(), d.lineas.end(), [](const LineaImpresa& l) { return !l.tasaIva; }))
            d.tasasIVA = LeeTasasIVA(c);
        // Set only after the rates are in: if reading them fails, `leido` stays at Cabecera
        // although `lineas` is already filled.
        d.leido = DatosTicket::Lineas;
    } catch (const ErrorBD& e) {
        d.errorLectura = e.Description;
    }
    return d;
}

// FECHA is compared for equality, so `fecha` must be the very moment stored with the closing; when
// nothing matches the result is empty.
std::vector<FilaCierre> LeeFilasCierre(Conexion& c, int numCaja, const QDateTime& fecha)
{
    std::vector<FilaCierre> r;
    Recordset rs(QStringLiteral("select * from CIERRE_CAJA where NUM_CAJA = %1").arg(numCaja)
                     + QStringLiteral("   and FECHA = ") + c.dialecto().FechaHora(fecha)
                     + QStringLiteral(" order by ") + c.dialecto().OrdenSinMayusculas(QStringLiteral("DESCRIPCION")),
                 c);
    for (; !rs.Eof(); rs.MoveNext()) {
        FilaCierre f;
        f.codFormaPago = rs.Campo(QStringLiteral("COD_FORMA_PAGO")).toInt();
        f.descripcion = texto(rs, "DESCRIPCION");
        f.apertura = Importe::DeColumna(rs.Campo(QStringLiteral("APERTURA")));
        f.cobros = Importe::DeColumna(rs.Campo(QStringLiteral("COBROS")));
        f.pagos = Importe::DeColumna(rs.Campo(QStringLiteral("PAGOS")));
        f.total = Importe::DeColumna(rs.Campo(QStringLiteral("TOTAL")));
        f.caja = Importe::DeColumna(rs.Campo(QStringLiteral("CAJA")));
        r.push_back(f);
    }
    return r;
}
