// Times the invoice register over many invoices until its first page shows,
// against the bare query reading its first page of rows, and one invoice of
// 30 lines rendered to PDF, on SQLite and (when TORVANELA_TEST_PG holds a
// server URL) on PostgreSQL. Prints figures; asserts nothing.
//
//   bench_facturas [--facturas N]      (default 1000000)

#include "Medida.h"

#include "invoices/FacturasDatos.h"
#include "invoices/FacturasFrm.h"
#include "invoices/reports/FacturaRpt.h"
#include "invoices/DocumentoFactura.h"
#include "platform/Recordset.h"

#include <QApplication>
#include <QSqlQuery>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>

namespace {

// N tickets of till 1 across 2026, each with its invoice, made by the engine.
void Siembra(int n, bool sqlite)
{
    // Both engines must offer the numbers 1 to N as a column i of s, so that the inserts below can
    // share one select list. SQLite gets them from a recursive query put in front of the insert,
    // PostgreSQL from generate_series put behind the select; the piece an engine does not use is
    // empty.
    const QString filas = sqlite ? QStringLiteral("with recursive s(i) as (select 1 union all select i + 1 from s where i < %1) ").arg(n)
                                 : QString();
    const QString desde = sqlite ? QStringLiteral(" from s") : QStringLiteral(" from generate_series(1, %1) as s(i)").arg(n);
    // The remainder keeps each date inside 2026, in step with the fixed ANHO of the inserts: i =
    // 364 gives 31 December and i = 365 starts again at 1 January.
    const QString fecha = sqlite ? QStringLiteral("date('2026-01-01', '+' || (i % 365) || ' days')")
                                 : QStringLiteral("date '2026-01-01' + (i % 365)");
    // The tax type and the article go in first because the rows that follow name them by their
    // codes.
    gConexion->Execute(QStringLiteral("insert into TIPOS_IVA (COD_IVA, DESCRIPCION, IVA, RE) values (1, 'General', 21, 0)"));
    gConexion->Execute(QStringLiteral("insert into ARTICULOS (COD_ARTICULO, DESCRIPCION, PRECIO_VENTA, DTO, STOCK, STOCK_MIN, COD_IVA, BAJA, FECHA_ALTA) "
                                      "values ('A', 'Lápiz', 1, 0, 0, 0, 1, 'N', %1)").arg(gConexion->dialecto().Fecha(QDate(2026, 1, 1))));
    gConexion->Execute(filas + QStringLiteral("insert into TICKETS (ANHO, NUM_CAJA, NUM_TICKET, FECHA, DESCRIPCION, COD_DEPENDIENTE, "
                                              "COD_FORMA_PAGO, COD_CLIENTE, TOTAL_TICKET, PAGADO, VALE_DTO, TIPO, ESTADO) "
                                              "select 2026, 1, i, %1, 'Ticket', 0, 1, 1, 12.1, 12.1, 0, 'C', 'P'").arg(fecha) + desde);
    // The amounts are per unit and agree with the ticket's total: 1 plus 21 % is 1.21, and 10
    // units make the 12.1 stored in TICKETS.
    gConexion->Execute(filas + QStringLiteral("insert into TICKETS_ARTICULOS (ANHO, NUM_CAJA, NUM_TICKET, COD_ARTICULO, DESCRIPCION, "
                                              "CANTIDAD, IMPORTE, IMPORTE_IVA, IMPORTE_RE, DTO, IMPORTE_TOTAL, ORDEN) "
                                              "select 2026, 1, i, 'A', 'Lápiz', 10, 1, 0.21, 0, 0, 1.21, 1") + desde);
    // Invoice i belongs to ticket i. The series is the one MideRegistro's bare query asks for.
    gConexion->Execute(filas + QStringLiteral("insert into FACTURAS (ANHO, NUM_FACTURA, SERIE, FECHA_FACTURA, NUM_CAJA, NUM_TICKET) "
                                              "select 2026, i, 'A', %1, 1, i").arg(fecha) + desde);
    // Refreshes the planner's statistics after the bulk load, before anything is timed.
    gConexion->Execute(QStringLiteral("ANALYZE"));
}

// The form is built, shown and given its dates before the clock starts, so the program's figure
// holds only the accepted search and the painting of the grid.
void MideRegistro(int n)
{
    FacturasFrm f;
    f.show();
    const auto cajas = f.findChildren<QLineEdit*>(QStringLiteral("TxtOb"));
    cajas[0]->setText(QStringLiteral("01/01/2026"));
    cajas[1]->setText(QStringLiteral("31/12/2026"));
    const auto t0 = Cronometro::now();
    f.BtnAceptar_Click();
    // repaint paints at once, where update would only queue the work and leave it out of the time.
    f.findChild<QTableView*>(QStringLiteral("DBGridDatos"))->viewport()->repaint();
    const double programa = MsDesde(t0);

    const QString sql = ConsultaRegistroFacturas(QDate(2026, 1, 1), QDate(2026, 12, 31), QStringLiteral("A"), {}, {});
    const auto t1 = Cronometro::now();
    QSqlQuery q(gConexion->baseDatos());
    // Has to be set before exec; it spares Qt from keeping rows already passed.
    q.setForwardOnly(true);
    q.exec(sql);
    for (int i = 0; i < 30 && q.next(); ++i)
        q.value(0);
    const double desnuda = MsDesde(t1);
    std::printf("  registro, %d facturas: primera página %.0f ms; consulta desnuda (30 filas) %.0f ms; %.1f x\n", n, programa,
                desnuda, programa / std::max(desnuda, 0.001));
}

// Gives ticket 1 thirty lines in place of its single one, then times the whole way from reading
// the document to the finished PDF. It relies on Siembra having made that ticket.
void MidePdf()
{
    // The number alone is enough to pick the ticket, as every seeded line is of till 1 and 2026.
    gConexion->Execute(QStringLiteral("delete from TICKETS_ARTICULOS where NUM_TICKET = 1"));
    for (int i = 1; i <= 30; ++i) {
        gConexion->Execute(QStringLiteral("insert into ARTICULOS (COD_ARTICULO, DESCRIPCION, PRECIO_VENTA, DTO, STOCK, STOCK_MIN, COD_IVA, BAJA, FECHA_ALTA) "
                                          "values ('P%1', 'Artículo %1', 1, 0, 0, 0, 1, 'N', %2)").arg(i).arg(gConexion->dialecto().Fecha(QDate(2026, 1, 1))));
        // One arg fills each %1, so round 7 writes article P7, 'Artículo 7' and ORDEN 7. The tax
        // is 21 % of 1.5, 0.315, rounded to 0.32.
        gConexion->Execute(QStringLiteral("insert into TICKETS_ARTICULOS (ANHO, NUM_CAJA, NUM_TICKET, COD_ARTICULO, DESCRIPCION, "
                                          "CANTIDAD, IMPORTE, IMPORTE_IVA, IMPORTE_RE, DTO, IMPORTE_TOTAL, ORDEN) "
                                          "values (2026, 1, 1, 'P%1', 'Artículo %1', 2, 1.5, 0.32, 0, 0, 1.82, %1)").arg(i));
    }
    QTemporaryDir dir;
    const auto t0 = Cronometro::now();
    FacturaRpt rpt;
    Recordset lineas;
    AbreLineasDocumento(lineas, 2026, 1, 1);
    rpt.Datos(lineas);
    // The dereference needs the ticket to exist; only its lines were deleted above.
    RellenaDocumento(rpt, *LeeTicketDocumento(2026, 1, 1), LeeTotalesDocumento(2026, 1, 1), true);
    LienzoImpresora pdf(dir.filePath(QStringLiteral("factura.pdf")));
    const bool bien = rpt.Imprime(pdf);
    pdf.Termina();
    std::printf("  factura de 30 líneas a PDF: %.0f ms%s\n", MsDesde(t0), bien ? "" : " (falló)");
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    int n = 1000000;
    const QStringList args = app.arguments();
    const int i = args.indexOf(QStringLiteral("--facturas"));
    // A flag with no value after it leaves the default, and text that is not a number reads as 0
    // and is raised to 1, so ticket 1 is there for MidePdf.
    if (i >= 0 && i + 1 < args.size())
        n = std::max(1, args[i + 1].toInt());
    if (!PreparaMedida(app))
        return 1;
    gbytNumCaja = 1;
    return MideEnCadaMotor([n](const QString& motor) {
        BaseMedida base(motor);
        if (!base.valida())
            return;
        std::printf("%s\n", qPrintable(motor));
        const auto t0 = Cronometro::now();
        Siembra(n, motor == QLatin1String("sqlite"));
        std::printf("  (datos sembrados en %.0f ms)\n", MsDesde(t0));
        // The register is timed first, on the data as seeded, since MidePdf alters ticket 1 and
        // adds articles.
        MideRegistro(n);
        MidePdf();
    });
}
