// Times the commit of a checkout through the program's own code against the
// bare statements it amounts to, on SQLite and (when TORVANELA_TEST_PG holds
// a server URL) on PostgreSQL. One sale is a 5-line ticket charged as a
// discount-voucher sale (the sale row, the correction and the voucher in one
// transaction) and then invoiced. Prints figures; asserts nothing.
//
//   bench_cobro [--ventas N]      (default 300 sales per side and engine)

#include "Medida.h"

#include "sales/BDFacturas.h"
#include "sales/CobroMod.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <QUuid>

#include <memory>

namespace {

const QString kAnho = QStringLiteral("2026");
// Each side works on its own till, so both can use the same ticket numbers without touching each
// other's rows.
constexpr int kCajaPrograma = 1;
constexpr int kCajaDesnuda = 2;

// The other side: a connection of its own, the statements as text, nothing else.
class Desnuda {
public:
    // The UUID gives every instance its own Qt connection name; reusing a name would replace the
    // connection already registered under it. For SQLite `origen` is the database file name,
    // otherwise it is read as a server URL.
    Desnuda(const QString& origen, bool sqlite)
        : m_nombre(QStringLiteral("desnuda-") + QUuid::createUuid().toString(QUuid::WithoutBraces)), m_sqlite(sqlite)
    {
        QSqlDatabase db;
        if (sqlite) {
            db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_nombre);
            db.setDatabaseName(origen);
        } else {
            const QUrl url(origen);
            db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_nombre);
            db.setHostName(url.host());
            // 5432 applies only when the URL carries no port.
            db.setPort(url.port(5432));
            db.setUserName(url.userName());
            db.setPassword(url.password());
            // The URL path starts with a slash that is not part of the database name, so "/tienda"
            // becomes "tienda".
            db.setDatabaseName(url.path().mid(1));
        }
        if (!db.open())
            std::fprintf(stderr, "no se pudo abrir: %s\n", qPrintable(db.lastError().text()));
        m_q = std::make_unique<QSqlQuery>(db);
        // SQLite keeps foreign key enforcement and the synchronous level per connection, so this
        // connection has to set them itself. With WAL, FULL syncs the log at each commit, and that
        // cost is part of what is timed.
        if (sqlite)
            for (const char* p : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL", "PRAGMA foreign_keys=ON"})
                ejecuta(QString::fromLatin1(p));
    }
    ~Desnuda()
    {
        // Qt wants no query or handle left on a connection when it is removed, so the query goes
        // first. The `false` below fetches the handle without reopening it, and that temporary is
        // gone before removeDatabase runs.
        m_q.reset();
        QSqlDatabase::database(m_nombre, false).close();
        QSqlDatabase::removeDatabase(m_nombre);
    }
    bool ejecuta(const QString& sql)
    {
        if (m_q->exec(sql))
            return true;
        std::fprintf(stderr, "falló: %s\n  %s\n", qPrintable(sql), qPrintable(m_q->lastError().text()));
        return false;
    }
    // Returns the first column of the first row, or 0 when there is no row or the value is NULL.
    // Max over an empty table yields one NULL row, so the first invoice number comes out as 0 + 1
    // = 1.
    int numero(const QString& sql)
    {
        m_q->exec(sql);
        return m_q->next() ? m_q->value(0).toInt() : 0;
    }
    bool sqlite() const { return m_sqlite; }

private:
    QString m_nombre;
    bool m_sqlite;
    std::unique_ptr<QSqlQuery> m_q;
};

// Untimed: ticket n of a till with its placeholder and five lines.
void preparaTicket(int caja, int n)
{
    // One string fills three columns at once (year, till, ticket), which is why the value lists
    // below have fewer markers than columns.
    const QString clave = QStringLiteral("%1, %2, %3").arg(kAnho).arg(caja).arg(n);
    gConexion->Execute(QStringLiteral("insert into TICKETS (ANHO, NUM_CAJA, NUM_TICKET, FECHA, DESCRIPCION, COD_DEPENDIENTE, "
                                      "COD_FORMA_PAGO, COD_CLIENTE, TOTAL_TICKET, PAGADO, VALE_DTO, TIPO, ESTADO) values (%1, %2, "
                                      "'EN GENERACION', 0, 1, 1, 0, 0, 0, 'C', 'P')")
                           .arg(clave, gConexion->dialecto().Fecha(Reloj::Hoy())));
    for (int l = 1; l <= 5; ++l)
        gConexion->Execute(QStringLiteral("insert into TICKETS_ARTICULOS (ANHO, NUM_CAJA, NUM_TICKET, COD_ARTICULO, DESCRIPCION, "
                                          "CANTIDAD, IMPORTE, IMPORTE_IVA, IMPORTE_RE, DTO, IMPORTE_TOTAL, ORDEN) values (%1, 'A%2', "
                                          "'Artículo %2', 1, 2, 0.42, 0, 0, 2.42, %2)")
                               .arg(clave)
                               .arg(l));
}

// The amounts agree with the prepared lines: 5 x 2.42 = 12.10, split into 7.10 and 5.00.
DatosCobro datos(int n)
{
    return {kAnho, n, QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("1"), Importe::DeCentimos(1210),
            Importe::DeCentimos(710), Importe::DeCentimos(500), true};
}

// The program: GrabaCobro and CreaFactura, as checkout calls them.
double programa(int n)
{
    // The calls below take no till argument; the till is chosen through this global, so it must be
    // set before each sale because the other side changes it.
    gbytNumCaja = kCajaPrograma;
    const auto t0 = Cronometro::now();
    // A failed charge short-circuits the invoice. CreaFactura returns text, and anything that does
    // not parse to a positive number counts as a failure in g_mensajes.
    if (!GrabaCobro(datos(n)) || CreaFactura(kAnho, QStringLiteral("A"), Reloj::Hoy(), n).toInt() <= 0)
        ++g_mensajes;
    return MsDesde(t0);
}

// The same statements sent bare, their texts built beforehand.
double desnuda(Desnuda& d, int n)
{
    // Set before the Sql* builders are called, since they are not given the till either.
    gbytNumCaja = kCajaDesnuda;
    const QDateTime ahora = Reloj::Ahora();
    const DatosCobro c = datos(n);
    const QString dialFecha = gConexion->dialecto().Fecha(Reloj::Hoy());
    const QString crea = QStringLiteral("insert into TICKETS       (ANHO, NUM_CAJA, NUM_TICKET, FECHA, DESCRIPCION,"
                                        "        COD_DEPENDIENTE, COD_FORMA_PAGO, COD_CLIENTE, TOTAL_TICKET, PAGADO, VALE_DTO, TIPO, ESTADO) "
                                        "values (%1,%2,%3,%4,'EN GENERACION',0,1,1,0,0,0,'C','P')");
    // The order matters: sale n is charged first, then placeholders n + 1 and n + 2 are each
    // inserted before the statement for the correction and the voucher. BEGIN IMMEDIATE takes
    // SQLite's write lock at the start instead of at the first write.
    const QStringList transaccion{
        d.sqlite() ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN"),
        SqlVentaCobro(c, ahora),
        crea.arg(kAnho).arg(kCajaDesnuda).arg(n + 1).arg(dialFecha),
        SqlCorreccionVale(c, ahora),
        crea.arg(kAnho).arg(kCajaDesnuda).arg(n + 2).arg(dialFecha),
        SqlValeCompra(c, ahora),
        QStringLiteral("COMMIT")};
    const QString existe = QStringLiteral("select NUM_FACTURA, SERIE, FECHA_FACTURA  from FACTURAS where ANHO = %1   and NUM_CAJA = %2"
                                          "   and NUM_TICKET = %3").arg(kAnho).arg(kCajaDesnuda).arg(n);
    // There is no till in the filter, so numbering runs over the invoices of both tills in the
    // series.
    const QString maximo = QStringLiteral("select Max(NUM_FACTURA) As NUM  from FACTURAS where ANHO = %1 and SERIE = 'A'").arg(kAnho);
    const QString factura = QStringLiteral("insert into FACTURAS       (ANHO, NUM_FACTURA, SERIE, FECHA_FACTURA, NUM_CAJA, NUM_TICKET) "
                                           "values (%1,%2,'A',%3,%4,%5)");

    // The clock starts once the texts exist; only the invoice insert is completed inside the timed
    // part, because its number depends on the query just before it.
    const auto t0 = Cronometro::now();
    for (const QString& sql : transaccion)
        d.ejecuta(sql);
    // The answer is not used; the lookup is sent only so that its cost is counted.
    d.numero(existe);
    const int siguiente = d.numero(maximo) + 1;
    d.ejecuta(factura.arg(kAnho).arg(siguiente).arg(dialFecha).arg(kCajaDesnuda).arg(n));
    return MsDesde(t0);
}

void mide(const QString& motor, int ventas)
{
    const BaseMedida bd(motor);
    if (!bd.valida())
        return;
    // Declared after `bd`, so it is destroyed first and its connection closes before the database
    // it points to is released.
    Desnuda d(bd.origen(), motor == QLatin1String("sqlite"));
    // The VAT rate goes in before the articles that refer to it by COD_IVA, and articles A1 to A5
    // are the codes the ticket lines use.
    gConexion->Execute(QStringLiteral("insert into TIPOS_IVA (COD_IVA, DESCRIPCION, IVA, RE) values (1, 'General', 21, 0)"));
    for (int l = 1; l <= 5; ++l)
        gConexion->Execute(QStringLiteral("insert into ARTICULOS (COD_ARTICULO, DESCRIPCION, PRECIO_VENTA, DTO, STOCK, STOCK_MIN, "
                                          "COD_IVA, BAJA, FECHA_ALTA) values ('A%1', 'Artículo %1', 2, 0, 1000, 0, 1, 'N', %2)")
                               .arg(l)
                               .arg(gConexion->dialecto().Fecha(Reloj::Hoy())));
    // Tickets are spaced by three because each sale also takes the next two numbers: sale 0 uses
    // 1, 2 and 3, and sale 1 starts at 4.
    for (int caja : {kCajaPrograma, kCajaDesnuda})
        for (int v = 0; v < ventas; ++v)
            preparaTicket(caja, 1 + 3 * v);
    // A few untimed sales each, so that both sides start warm.
    const int calentamiento = std::min(10, ventas / 10);
    double tPrograma = 0, tDesnuda = 0;
    for (int v = 0; v < ventas; ++v) {
        const int n = 1 + 3 * v;
        // Taking turns, so that both sides see the same disk and server.
        const double a = programa(n);
        const double b = desnuda(d, n);
        // With 300 sales the first 10 are left out and 290 count; with the minimum of 20, 2 are
        // left out and 18 count.
        if (v >= calentamiento) {
            tPrograma += a;
            tDesnuda += b;
        }
    }
    const int medidas = ventas - calentamiento;
    const double ratio = tPrograma / tDesnuda;
    std::printf("%-10s  %5d ventas   programa %8.3f ms/venta   sentencias %8.3f ms/venta   razón %.2f× %s\n",
                qPrintable(motor), medidas, tPrograma / medidas, tDesnuda / medidas, ratio,
                ratio <= 1.5 ? "(dentro de 1,5×)" : "(por encima de 1,5×)");
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int ventas = 300;
    const QStringList args = app.arguments();
    // Stops one short of the end so that a value always follows the option. Text that is not a
    // number converts to 0 and is raised to 20, which also keeps the divisor of the averages above
    // zero.
    for (int i = 1; i + 1 < args.size(); ++i)
        if (args[i] == QLatin1String("--ventas"))
            ventas = std::max(20, args[i + 1].toInt());
    if (!PreparaMedida(app))
        return 1;

    std::printf("Cobro de un ticket de 5 líneas con vale (venta, corrección y vale en una transacción) y su factura\n");
    return MideEnCadaMotor([&](const QString& motor) { mide(motor, ventas); });
}
