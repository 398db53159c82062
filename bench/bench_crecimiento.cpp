// Grows a shop's database to 10,000 and 100,000 tickets (and, with --millon,
// to 1,000,000): 5 lines each over three years, every ticket invoiced, as
// many articles and customers, a tenth as many suppliers and towns, all in
// one transaction of set-based inserts. On each size it times the lists and
// look-ups that must not grow with the data against the bare engine running
// the statement of the same page: the invoice register's first page, the
// customer list's first and last page and its find by tax id, the article
// look-up with an empty text, the ticket browsers by date and by article and
// what the sale screen reads when it opens. Prints program and bare times,
// their ratio and the process's peak memory during each operation. Asserts
// nothing.
//
//   bench_crecimiento [--tickets N[,N...]] [--millon] [--datos CARPETA]
//
// With --datos the grown databases are kept (SQLite: a file in that folder;
// the server: a database "crecimiento_N") and later runs use them again,
// after making the indexes they lack as the program's start does.

#include "Desnuda.h"
#include "Medida.h"

#include "core/CompruebaVersion.h"
#include "invoices/FacturasDatos.h"
#include "masterdata/BuscarDatos.h"
#include "masterdata/ClientesFrm.h"
#include "platform/Recordset.h"
#include "sales/ArticulosBuscarFrm.h"
#include "sales/BDMod.h"
#include "sales/TicketsMod.h"
#include "till/TicketsVerDatos.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QUrl>

#include <fstream>
#include <optional>
#include <string>

namespace {

// The peak resident memory is set back to what is resident now, so that the
// peak read after an operation is that operation's.
void reiniciaPico()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

double picoMiB()
{
    std::ifstream estado("/proc/self/status");
    std::string linea;
    while (std::getline(estado, linea))
        if (linea.rfind("VmHWM:", 0) == 0)
            return std::stod(linea.substr(6)) / 1024.0;
    return 0;
}

// The rows 1..n of a recursive sequence, the same on both engines.
QString serie(long long n)
{
    return QStringLiteral("with recursive s(i) as (select 1 union all select i + 1 from s where i < %1) ").arg(n);
}

// The tickets' days run from the first of January two years back to the 9th
// of March of this year, the clock's today: most tickets of every till lie in
// earlier years.
const int kDias = 365 + 365 + 68;

void crece(bool lite, int n)
{
    Conexion& c = *gConexion;
    const Dialecto& d = c.dialecto();
    const auto diaDe = [&](const char* i) {
        return lite ? QStringLiteral("date('2024-01-01', '+' || ((%1 - 1) * %2 / %3) || ' days')").arg(QLatin1String(i)).arg(kDias).arg(n)
                    : QStringLiteral("(DATE '2024-01-01' + ((%1 - 1) * %2 / %3))").arg(QLatin1String(i)).arg(kDias).arg(n);
    };
    const QString dia = diaDe("s.i");
    const QString hoy = d.Fecha(QDate(2026, 1, 1));
    const int decimo = std::max(1, n / 10);
    c.BeginTrans();
    c.Execute(QStringLiteral("insert into TIPOS_IVA (COD_IVA, DESCRIPCION, IVA, RE) values (1, 'General', 21, 5.2)"));
    c.Execute(serie(decimo) + QStringLiteral("insert into LOCALIDADES (LOCALIDAD) select 'LOCALIDAD ' || s.i from s"));
    c.Execute(serie(decimo) + QStringLiteral("insert into PROVEEDORES (COD_PROVEEDOR, RAZON_SOCIAL, CIF, FECHA_ALTA, BAJA)"
                                             " select s.i, 'PROVEEDOR ' || ((s.i % 65521) * 7919 % %1), 'P' || s.i, %2, 'N' from s").arg(decimo).arg(hoy));
    c.Execute(serie(n) + QStringLiteral("insert into ARTICULOS (COD_ARTICULO, DESCRIPCION, PRECIO_COMPRA, PRECIO_VENTA, DTO, STOCK,"
                                        " STOCK_MIN, COD_IVA, COD_PROVEEDOR, BAJA, FECHA_ALTA)"
                                        " select 'A' || s.i, 'ARTICULO ' || ((s.i % 65521) * 7919 % %1), 5, 12.5, 0, 100, 1, 1, 1 + s.i % %2, 'N', %3 from s")
                             .arg(n).arg(decimo).arg(hoy));
    c.Execute(serie(n) + QStringLiteral("insert into CLIENTES (COD_CLIENTE, APELLIDOS, NOMBRE, CIF, LOCALIDAD, FECHA_ALTA, BAJA)"
                                        " select s.i + 1, 'APELLIDO ' || ((s.i % 65521) * 7907 % %1), 'NOMBRE ' || (s.i % 97), 'B' || s.i,"
                                        " 'LOCALIDAD ' || (1 + s.i % %2), %3, 'N' from s")
                             .arg(n).arg(decimo).arg(hoy));
    // A ticket's year is its day's; its number is its place in the sequence.
    c.Execute(serie(n) + QStringLiteral("insert into TICKETS (ANHO, NUM_CAJA, NUM_TICKET, FECHA, DESCRIPCION, COD_DEPENDIENTE,"
                                        " COD_FORMA_PAGO, COD_CLIENTE, TOTAL_TICKET, PAGADO, VALE_DTO, TIPO, ESTADO)"
                                        " select %1, 1 + s.i % 4, s.i, %2, 'TICKET ' || s.i, 1, 1, 2 + s.i % %3, 62.5, 62.5, 0, 'N', 'C' from s")
                             .arg(d.Anho(dia), dia).arg(n));
    c.Execute(serie(5LL * n) + QStringLiteral("insert into TICKETS_ARTICULOS (ANHO, NUM_CAJA, NUM_TICKET, COD_ARTICULO, DESCRIPCION,"
                                              " CANTIDAD, IMPORTE, IMPORTE_IVA, IMPORTE_RE, DTO, IMPORTE_TOTAL, ORDEN)"
                                              " select %2, 1 + t % 4, t, 'A' || (1 + (t * 5 + k) % %1), 'ARTICULO', 1, 12.5, 2.63, 0, 0, 12.5, k"
                                              " from (select (s.i - 1) / 5 + 1 as t, (s.i - 1) % 5 as k from s) l")
                                   .arg(n).arg(d.Anho(diaDe("t"))));
    c.Execute(serie(n) + QStringLiteral("insert into FACTURAS (ANHO, NUM_FACTURA, SERIE, FECHA_FACTURA, NUM_CAJA, NUM_TICKET)"
                                        " select %2, s.i, 'A', %1, 1 + s.i % 4, s.i from s")
                             .arg(dia, d.Anho(dia)));
    c.CommitTrans();
    // The server's own statistics, as its autovacuum keeps them; a shop's
    // SQLite file has none.
    if (!lite)
        c.Execute(QStringLiteral("analyze"));
}

// The database one size is measured on: a new one grown for this run, or,
// with a folder for the data, one kept from an earlier run (grown there the
// first time) with the indexes it lacks made as the program's start makes them.
class BaseCrecida {
public:
    BaseCrecida(const QString& motor, int n, const QString& datos)
    {
        const bool lite = motor == QLatin1String("sqlite");
        if (datos.isEmpty()) {
            m_nueva = std::make_unique<BaseMedida>(motor);
            if (!m_nueva->valida())
                return;
            m_origen = m_nueva->origen();
            crecer(lite, n);
            return;
        }
        m_entorno.emplace();
        if (lite) {
            QDir().mkpath(datos);
            m_origen = QDir(datos).absoluteFilePath(QStringLiteral("crecimiento_%1.sqlite").arg(n));
        } else {
            const QString servidor = qEnvironmentVariable("TORVANELA_TEST_PG");
            if (servidor.isEmpty()) {
                std::printf("%-10s  no disponible\n", qPrintable(motor));
                return;
            }
            const QString nombre = QStringLiteral("crecimiento_%1").arg(n);
            Conexion admin;
            admin.Open(servidor);
            if (admin.Consulta(QStringLiteral("select 1 from pg_database where datname = '%1'").arg(nombre)).filas.empty())
                admin.Execute(QStringLiteral("CREATE DATABASE %1").arg(nombre));
            QUrl url(servidor);
            url.setPath(QLatin1Char('/') + nombre);
            m_origen = url.toString();
        }
        gConexion = std::make_unique<Conexion>();
        gConexion->Open(m_origen);
        if (BaseDatosVacia(*gConexion)) {
            CreaEsquema(*gConexion);
            crecer(lite, n);
            return;
        }
        const auto t0 = Cronometro::now();
        AseguraIndices(*gConexion);
        if (!lite)
            gConexion->Execute(QStringLiteral("analyze"));
        std::printf("%s: %d tickets guardados; índices que faltaban hechos en %.0f ms\n", qPrintable(motor), n, MsDesde(t0));
    }
    ~BaseCrecida()
    {
        if (!m_nueva)
            gConexion.reset();
    }
    bool valida() const { return !m_origen.isEmpty(); }
    QString origen() const { return m_origen; }

private:
    void crecer(bool lite, int n)
    {
        const auto t0 = Cronometro::now();
        crece(lite, n);
        std::printf("%s: %d tickets, %d líneas, %d facturas, %d artículos, %d clientes (crecida en %.0f ms)\n",
                    lite ? "sqlite" : "postgresql", n, 5 * n, n, n, n, MsDesde(t0));
    }

    std::optional<EntornoPrueba> m_entorno;
    std::unique_ptr<BaseMedida> m_nueva;
    QString m_origen;
};

struct Medicion {
    double programa = 0, desnudo = 0, pico = 0;
};

void linea(const char* que, const Medicion& m)
{
    std::printf("  %-34s programa %9.2f ms   motor %9.2f ms   %6.2fx   pico %6.1f MiB\n", que, m.programa, m.desnudo,
                m.programa / std::max(m.desnudo, 0.001), m.pico);
}

// The best of three: the program's operation, then the bare statement, then
// (untimed) what the operation left running behind it, so that it does not
// weigh on the next round.
Medicion mideDos(const std::function<void()>& programa, const std::function<void()>& desnudo,
                 const std::function<void()>& despues = {})
{
    Medicion m{1e18, 1e18, 0};
    for (int vuelta = 0; vuelta < 3; ++vuelta) {
        reiniciaPico();
        auto t0 = Cronometro::now();
        programa();
        m.programa = std::min(m.programa, MsDesde(t0));
        m.pico = std::max(m.pico, picoMiB());
        t0 = Cronometro::now();
        desnudo();
        m.desnudo = std::min(m.desnudo, MsDesde(t0));
        if (despues)
            despues();
    }
    return m;
}

// A list's first page as a screen shows it: opened and its rows read.
void primeraPagina(Recordset& rs, const QString& sql, const QStringList& clave, int filas)
{
    rs.ClaveFilas = clave;
    rs.Open(sql, *gConexion);
    for (int i = 0; i < filas && i < rs.FilasConocidas(); ++i)
        rs.Fila(i);
}

void mide(const QString& motor, int n, const QString& datos)
{
    gintMaxRows = 0;
    gbytNumCaja = 1;
    BaseCrecida base(motor, n, datos);
    if (!base.valida())
        return;
    const bool lite = motor == QLatin1String("sqlite");
    std::unique_ptr<Desnuda> desnuda;
    if (lite)
        desnuda = std::make_unique<DesnudaSQLite>(base.origen());
    else
        desnuda = std::make_unique<DesnudaPG>(base.origen());
    const Dialecto& d = gConexion->dialecto();

    // The invoice register of till 1 over the whole year: its first 30 rows,
    // which come in the first block the list reads, of 100 rows, as in the
    // lists below; the bare engine reading only the 30 shown is printed too.
    const QString registro = ConsultaRegistroFacturas(QDate(2026, 1, 1), QDate(2026, 12, 31), QStringLiteral("A"), QString(), QString());
    Recordset rs;
    linea("registro de facturas, 1ª página", mideDos([&] { primeraPagina(rs, registro, ClaveListaFacturas(), 30); },
                                                     [&] { desnuda->consulta(registro + QStringLiteral(" limit 100")); }));
    {
        double treinta = 1e18;
        for (int vuelta = 0; vuelta < 3; ++vuelta) {
            const auto t0 = Cronometro::now();
            desnuda->consulta(registro + QStringLiteral(" limit 30"));
            treinta = std::min(treinta, MsDesde(t0));
        }
        std::printf("  %-34s motor, sólo las 30 filas que se ven: %.2f ms\n", "", treinta);
    }
    {
        reiniciaPico();
        const auto t0 = Cronometro::now();
        const int cuenta = rs.RecordCount();
        std::printf("  %-34s programa %9.2f ms   (%d facturas)\n", "  su cuenta, después", MsDesde(t0), cuenta);
    }

    // The customer list: the screen opened until its status line shows, then its last row.
    const QString ordenNombre = d.OrdenSinMayusculas(QStringLiteral("APELLIDOS")) + QStringLiteral(", ")
        + d.OrdenSinMayusculas(QStringLiteral("NOMBRE"));
    const QString ordenAlReves = d.OrdenSinMayusculas(QStringLiteral("APELLIDOS")) + QStringLiteral(" desc, ")
        + d.OrdenSinMayusculas(QStringLiteral("NOMBRE")) + QStringLiteral(" desc, COD_CLIENTE desc");
    std::unique_ptr<ClientesFrm> clientes;
    // The count the screen takes on a connection of its own once the page
    // shows, waited for between rounds: the time from the bare read to its
    // landing.
    double llegada = 0;
    const auto esperaCuenta = [&] {
        const auto t0 = Cronometro::now();
        QLabel* estado = clientes->findChild<QLabel*>(QStringLiteral("LblDatos"));
        while (estado->text().endsWith(QStringLiteral("…")) && MsDesde(t0) < 60000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        llegada = std::max(llegada, MsDesde(t0));
    };
    Medicion m = mideDos(
        [&] {
            clientes = std::make_unique<ClientesFrm>();
            clientes->resize(900, 600);
            clientes->show();
            QLabel* estado = clientes->findChild<QLabel*>(QStringLiteral("LblDatos"));
            while (!estado->text().startsWith(QLatin1String(" Registro")))
                QCoreApplication::processEvents();
        },
        [&] { desnuda->consulta(QStringLiteral("select * from CLIENTES order by ") + ordenNombre + QStringLiteral(", COD_CLIENTE limit 100")); },
        esperaCuenta);
    linea("clientes, 1ª página", m);
    std::printf("  %-34s su cuenta, de fondo, llega %.0f ms después como mucho\n", "", llegada);
    m = mideDos(
        [&] {
            clientes->BtnDatos_Click(0);
            clientes->BtnDatos_Click(3);
            QCoreApplication::processEvents();
        },
        [&] { desnuda->consulta(QStringLiteral("select * from CLIENTES order by ") + ordenAlReves + QStringLiteral(" limit 100")); });
    linea("clientes, ir al último", m);
    std::printf("  %-34s %d filas retenidas como mucho (de %d)\n", "", clientes->recordset().MaximoFilasRetenidas(), n + 1);

    // The find dialog's conditions on the customers screen, each until its
    // first page shows: the tax id of a customer in the middle, equal and
    // contained, and a surname contained and equal.
    struct Busqueda {
        const char* que;
        const char* columna;
        QString valor;
        ComparaTexto compara;
    };
    const QString cif = QStringLiteral("b%1").arg(n / 2);
    const QString apellido = QStringLiteral("apellido %1").arg(n / 3);
    for (const Busqueda& b : {Busqueda{"buscar CIF Igual", "CIF", cif, ComparaTexto::Igual},
                              Busqueda{"buscar CIF Contiene", "CIF", cif, ComparaTexto::Contiene},
                              Busqueda{"buscar apellidos Igual", "APELLIDOS", apellido, ComparaTexto::Igual},
                              Busqueda{"buscar apellidos Contiene", "APELLIDOS", apellido, ComparaTexto::Contiene}}) {
        const QString condicion = CondicionTexto(QStringLiteral("where"), QLatin1String(b.columna), b.valor, b.compara, d);
        linea(b.que, mideDos(
                         [&] {
                             clientes->AplicaBusqueda(condicion);
                             QCoreApplication::processEvents();
                         },
                         [&] {
                             desnuda->consulta(QStringLiteral("select * from CLIENTES ") + condicion + QStringLiteral(" order by ")
                                               + ordenNombre + QStringLiteral(", COD_CLIENTE limit 100"));
                         }));
        std::printf("  %-34s %d hallados\n", "", clientes->recordset().RecordCount());
    }
    clientes.reset();

    // What the sale screen reads of its till when it opens: this year's last
    // ticket and the placeholders left in earlier years.
    const QString caja = CondicionCaja(QStringLiteral("2026"));
    linea("apertura de la pantalla de ventas",
          mideDos([] { LeeEstadoCaja(QStringLiteral("2026")); },
                  [&] {
                      desnuda->consulta(QStringLiteral("select NUM_TICKET, DESCRIPCION from TICKETS where ") + caja
                                        + QStringLiteral(" and NUM_TICKET = (select Max(NUM_TICKET) from TICKETS where ") + caja
                                        + QLatin1Char(')'));
                      desnuda->consulta(QStringLiteral("select ANHO, NUM_TICKET from TICKETS where NUM_CAJA = 1 and ANHO < 2026"
                                                       " and DESCRIPCION = 'EN GENERACION'"));
                  }));

    // The article look-up with nothing typed.
    const QString articulos = SqlBuscaArticulos(QStringLiteral("DESCRIPCION"), QString(), false);
    Recordset ra;
    linea("búsqueda de artículos, texto vacío", mideDos([&] { primeraPagina(ra, articulos, {QStringLiteral("COD_ARTICULO")}, 30); },
                                                        [&] { desnuda->consulta(articulos + QStringLiteral(" limit 100")); }));

    // The ticket browser by date, from the first day of the year.
    FiltroTickets f;
    f.numCaja = 1;
    f.desde = QDate(2026, 1, 1);
    const QString tickets = SqlTickets(d, f);
    Recordset rt;
    linea("tickets por fecha, 1ª página", mideDos([&] { primeraPagina(rt, tickets, ClaveTickets(), 30); },
                                                  [&] { desnuda->consulta(tickets + QStringLiteral(" limit 100")); }));

    // The ticket browser by article, its default ten latest tickets, for an
    // article sold in five tickets over the three years.
    FiltroTickets fa;
    fa.numCaja = 1;
    fa.porArticulo = true;
    fa.articulo = QStringLiteral("A%1").arg(n / 2 + 1);
    fa.cuantos = 10;
    const QString porArticulo = SqlTickets(d, fa);
    Recordset rp;
    linea("tickets por artículo, 1ª página", mideDos([&] { primeraPagina(rp, porArticulo, ClaveTickets(), 10); },
                                                     [&] { desnuda->consulta(porArticulo); }));
    std::printf("  %-34s %d tickets\n", "", rp.RecordCount());
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QList<int> tamanos{10000, 100000};
    QString datos;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--tickets") && i + 1 < args.size()) {
            tamanos.clear();
            for (const QString& t : args[++i].split(QLatin1Char(',')))
                tamanos << std::max(100, t.toInt());
        } else if (args[i] == QLatin1String("--millon")) {
            tamanos << 1000000;
        } else if (args[i] == QLatin1String("--datos") && i + 1 < args.size()) {
            datos = args[++i];
        }
    }
    if (!PreparaMedida(app) || !Teln() || !Combos())
        return 1;
    return MideEnCadaMotor([&](const QString& motor) {
        for (int n : tamanos)
            mide(motor, n, datos);
    });
}
