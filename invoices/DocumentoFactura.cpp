/*
 * Reads an invoice's row, its ticket and the ticket's lines from the database, and writes the
 * result onto the report layout. The invoice row yields the till and ticket number by which the
 * other readers find their rows, through one shared where clause. The sums worked out from the
 * lines then go, with the ticket's data, to the function that fills the layout. All queries run on
 * the global connection, and the footer, logo and tax caption come from global settings.
 */
#include "invoices/DocumentoFactura.h"

#include "core/ConfiguracionAplicacion.h"
#include "core/Esquema.h"
#include "core/GeneralMod.h"
#include "platform/Formato.h"

namespace {

QString texto(const Recordset& rs, const char* campo)
{
    return rs.Campo(QLatin1String(campo)).toString();
}

// The alias carries its own dot: "T." gives "T.ANHO = 2024", while an empty one leaves the columns
// bare for a query on a single unaliased table.
QString dondeTicket(const QString& alias, int anho, int caja, qint32 ticket)
{
    return QStringLiteral(" where %1ANHO = %2 and %1NUM_CAJA = %3 and %1NUM_TICKET = %4").arg(alias).arg(anho).arg(caja).arg(ticket);
}

// An object name the layout lacks is skipped silently, so a mistyped name shows up only as text
// that never changes.
void pon(FacturaRpt& rpt, const char* nombre, const QString& valor)
{
    if (ObjetoInforme* o = rpt.Objeto(QLatin1String(nombre)))
        o->setText(valor);
}

void suprime(FacturaRpt& rpt, const char* nombre, bool suprimido = true)
{
    if (ObjetoInforme* o = rpt.Objeto(QLatin1String(nombre)))
        o->setSuppressed(suprimido);
}

} // namespace

std::optional<FacturaGuardada> LeeFacturaGuardada(int anho, qint64 numero, const QString& serie)
{
    // The series goes in last, so a percent sign inside it cannot be taken for a placeholder by a
    // later arg().
    Recordset rs(QStringLiteral("select * from FACTURAS F where F.ANHO = %1 and F.NUM_FACTURA = %2 and F.SERIE = %3")
                     .arg(anho)
                     .arg(numero)
                     .arg(LiteralSQL(serie)),
                 *gConexion);
    if (rs.Eof())
        return std::nullopt;
    FacturaGuardada f;
    f.caja = rs.Campo(QStringLiteral("NUM_CAJA")).toInt();
    f.ticket = rs.Campo(QStringLiteral("NUM_TICKET")).toInt();
    f.fecha = rs.Campo(QStringLiteral("FECHA_FACTURA"));
    return f;
}

std::optional<TicketDocumento> LeeTicketDocumento(int anho, int caja, qint32 ticket)
{
    Recordset rs(QStringLiteral("select T.ANHO, T.NUM_CAJA, T.NUM_TICKET, T.FECHA,"
                                " C.COD_CLIENTE, C.APELLIDOS, C.NOMBRE, C.CIF, C.DIRECCION, C.COD_POSTAL, C.LOCALIDAD, C.PROVINCIA,"
                                " FP.DESCRIPCION As DESC_FP"
                                " from TICKETS T"
                                " inner join CLIENTES C on T.COD_CLIENTE = C.COD_CLIENTE"
                                " inner join FORMAS_PAGO FP on T.COD_FORMA_PAGO = FP.COD_FORMA_PAGO")
                     + dondeTicket(QStringLiteral("T."), anho, caja, ticket),
                 *gConexion);
    if (rs.Eof())
        return std::nullopt;
    TicketDocumento t;
    t.caja = rs.Campo(QStringLiteral("NUM_CAJA")).toInt();
    t.ticket = rs.Campo(QStringLiteral("NUM_TICKET")).toInt();
    t.fecha = rs.Campo(QStringLiteral("FECHA"));
    t.codCliente = texto(rs, "COD_CLIENTE");
    t.apellidos = texto(rs, "APELLIDOS");
    t.nombre = texto(rs, "NOMBRE");
    t.cif = texto(rs, "CIF");
    t.direccion = texto(rs, "DIRECCION");
    t.codPostal = texto(rs, "COD_POSTAL");
    t.localidad = texto(rs, "LOCALIDAD");
    t.provincia = texto(rs, "PROVINCIA");
    t.formaPago = texto(rs, "DESC_FP");
    return t;
}

// Rounding comes before adding: two lines that each come to 0.666 count as 0.67 + 0.67 = 1.34,
// where adding first would give 1.33.
TotalesDocumento LeeTotalesDocumento(int anho, int caja, qint32 ticket)
{
    // Summed here rather than by the engine, so that each line rounds
    // exactly to the cent on both engines. Every column: a database whose
    // lines predate their kept percentages still reads.
    Recordset rs(QStringLiteral("select * from TICKETS_ARTICULOS") + dondeTicket(QString(), anho, caja, ticket), *gConexion);
    TotalesDocumento t;
    std::vector<LineaIVA> lineas;
    for (; !rs.Eof(); rs.MoveNext()) {
        const LineaIVA l{rs.Campo(QStringLiteral("CANTIDAD")).toLongLong(), Importe::DeColumna(rs.Campo(QStringLiteral("IMPORTE"))),
                         Importe::DeColumna(rs.Campo(QStringLiteral("IMPORTE_IVA"))),
                         Importe::DeColumna(rs.Campo(QStringLiteral("IMPORTE_RE"))),
                         TasaGuardada(rs, QLatin1String(ColumnaPorcentajeIVA)), TasaGuardada(rs, QLatin1String(ColumnaPorcentajeRE))};
        // The unit amount is multiplied before it is rounded: 3 units at 0.333 make 0.999, so
        // 1.00, while rounding the unit first would give 0.99.
        t.bruto += (l.importe * l.cantidad).Redondea(2);
        t.iva += (l.iva * l.cantidad).Redondea(2);
        t.re += (l.re * l.cantidad).Redondea(2);
        // Taken from the line's own stored total, not from the three sums above.
        t.total += (Importe::DeColumna(rs.Campo(QStringLiteral("IMPORTE_TOTAL"))) * l.cantidad).Redondea(2);
        lineas.push_back(l);
    }
    rs.Close();
    // The table of rates is read only when FaltaTasa reports a gap in these lines; otherwise
    // DesgloseIVA gets an empty list and works from the rates kept on them.
    t.tramos = DesgloseIVA(lineas, FaltaTasa(lineas) ? LeeTasasIVA(*gConexion) : std::vector<Importe>{});
    return t;
}

// Opens the caller's recordset and leaves it open for the caller to walk. PRECIO is the engine's
// plain product, with no rounding in the query.
void AbreLineasDocumento(Recordset& rs, int anho, int caja, qint32 ticket)
{
    rs.Open(QStringLiteral("select COD_ARTICULO, DESCRIPCION, CANTIDAD, IMPORTE, (CANTIDAD * IMPORTE) As PRECIO"
                           " from TICKETS_ARTICULOS TA")
                + dondeTicket(QStringLiteral("TA."), anho, caja, ticket) + QStringLiteral(" order by TA.DESCRIPCION"),
            *gConexion);
}

// Captions are set from general to specific, so the order of the writes matters where one object
// is written twice.
void RellenaDocumento(FacturaRpt& rpt, const TicketDocumento& t, const TotalesDocumento& tot, bool porcentajeIVA)
{
    pon(rpt, "TxtCli1", t.apellidos + QLatin1Char(' ') + t.nombre);
    pon(rpt, "TxtCli2", t.direccion);
    pon(rpt, "TxtCli3", t.codPostal + QLatin1Char(' ') + t.localidad);
    pon(rpt, "TxtCli4", t.provincia);
    pon(rpt, "TxtCli5", QStringLiteral("CIF: ") + t.cif);
    // Till and ticket are joined as text, not added: till 3 with ticket 125 reads "3125".
    pon(rpt, "TxtNumAlb", QString::number(t.caja) + QString::number(t.ticket));
    pon(rpt, "TxtNumCli", t.codCliente);
    pon(rpt, "TxtFPago", t.formaPago);
    pon(rpt, "TxtPie", gblnPieFactura ? gstrFrasePieFactura : QStringLiteral(" "));

    // The logo and the issuer's texts exclude each other: using the logo hides the six texts and
    // reveals the picture, while the other branch leaves the picture as the layout has it.
    if (gblnLogoFactura) {
        for (const char* n : {"TxtEmisor", "TxtProv1", "TxtProv2", "TxtProv3", "TxtProv4", "TxtProv5"})
            suprime(rpt, n);
        suprime(rpt, "PicLogo", false);
    } else {
        Recordset rs(QStringLiteral("select * from DATOS_EMPRESA"), *gConexion);
        // Without a company row the issuer's objects keep the layout's own text.
        if (!rs.Eof()) {
            pon(rpt, "TxtProv1", texto(rs, "NOMBRE"));
            pon(rpt, "TxtProv2", texto(rs, "DIRECCION"));
            pon(rpt, "TxtProv3", texto(rs, "COD_POSTAL") + QLatin1Char(' ') + texto(rs, "LOCALIDAD"));
            pon(rpt, "TxtProv4", texto(rs, "PROVINCIA"));
            pon(rpt, "TxtProv5", QStringLiteral("CIF: ") + texto(rs, "CIF"));
        }
    }

    // Default caption, which stands when there are several rates or none, or when no percentage is
    // asked for; a single rate overwrites it below.
    pon(rpt, "LblIVA", gstrOpcionIVA);
    pon(rpt, "TxtTotal", tot.bruto.Formatea());
    if (porcentajeIVA && tot.tramos.size() > 1) {
        // The tax word alone over the sum of the rates' taxes.
        std::vector<FilaDesgloseIVA> filas;
        // Inside this loop `t` is a rate's sums and hides the ticket parameter of the same name. A
        // rate without surcharge gets an empty cell rather than a zero.
        for (const TramoIVA& t : tot.tramos)
            filas.push_back({QStringLiteral("IVA ") + TextoTasa(t.tasa) + QStringLiteral(" %"), t.base.Formatea(), t.iva.Formatea(),
                             t.re.esCero() ? QString() : t.re.Formatea()});
        rpt.DesglosaTotales(filas);
    } else if (porcentajeIVA && tot.tramos.size() == 1) {
        pon(rpt, "LblIVA", QStringLiteral("IVA ") + TextoTasa(tot.tramos.front().tasa) + QStringLiteral(" %"));
    }
    pon(rpt, "TxtIVA", tot.iva.Formatea());
    // With no surcharge both caption and amount are hidden, so no zero is printed.
    if (tot.re.esCero()) {
        suprime(rpt, "LblRE");
        suprime(rpt, "TxtRE");
    } else {
        pon(rpt, "TxtRE", tot.re.Formatea());
    }
    pon(rpt, "TxtTotalFac", tot.total.Formatea());
}
