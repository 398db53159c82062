// Times the ticket browsers' first page against the bare engine running the
// same query for the first page, on SQLite and, when TORVANELA_TEST_PG holds
// a server URL, on PostgreSQL: the date browser listing a year from a date
// on, and the article browser's default count of one article's tickets.
// "Until the first page is shown" is the list read, the grid set up and the
// screen painted. Prints both times and the ratio; asserts nothing.
//
//     bench_tickets [--tickets N] [--vueltas K]   (defaults: 1000000 tickets, 3 rounds)

#include "Desnuda.h"
#include "Medida.h"

#include "platform/Conexion.h"
#include "till/TicketsFrm.h"
#include "till/TicketsPorArticuloFrm.h"
#include "till/TicketsVerDatos.h"

#include <QApplication>
#include <QLineEdit>

#include <libpq-fe.h>
#include <sqlite3.h>

#include <algorithm>
#include <vector>

namespace {

constexpr int Anhos = 3;      // 2024 to 2026
constexpr int Cajas = 3;
constexpr int Articulos = 1000;
constexpr int PrimeraPagina = 40; // rows a grid shows at first

// N tickets spread over three years and three tills, numbered within each,
// dated through the year in number order, each with two lines; made by the
// engine itself from a counter so that a million rows take seconds.
void llena(Conexion& c, const QString& motor, int tickets)
{
    const bool pg = motor != QLatin1String("sqlite");
    const int porGrupo = std::max(1, tickets / (Anhos * Cajas));
    const QString alta = c.dialecto().Fecha(QDate(2024, 1, 1));
    c.Execute(QStringLiteral("INSERT INTO FORMAS_PAGO (COD_FORMA_PAGO, DESCRIPCION) VALUES (3, 'Tarjeta')"));
    c.Execute(QStringLiteral("INSERT INTO TIPOS_IVA (COD_IVA, DESCRIPCION, IVA, RE) VALUES (1, 'General', 21, 5.2)"));
    c.Execute(QStringLiteral("INSERT INTO ARTICULOS (COD_ARTICULO, DESCRIPCION, PRECIO_VENTA, DTO, STOCK, STOCK_MIN, COD_IVA, "
                             "BAJA, FECHA_ALTA) WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                             "SELECT 'A' || i, 'Artículo ' || i, 1, 0, 0, 0, 1, 'N', %2 FROM n")
                  .arg(Articulos - 1)
                  .arg(alta));
    // i -> group g = i / porGrupo: year 2024 + g / 3, till 1 + g % 3, number i % porGrupo + 1.
    const QString anho = QStringLiteral("(2024 + (i / %1) / %2)").arg(porGrupo).arg(Cajas);
    const QString caja = QStringLiteral("(1 + (i / %1) % %2)").arg(porGrupo).arg(Cajas);
    const QString numero = QStringLiteral("(i % %1 + 1)").arg(porGrupo);
    const QString dia = QStringLiteral("((i % %1) * 364 / %1)").arg(porGrupo);
    const QString fecha = pg ? QStringLiteral("(make_date(%1, 1, 1) + %2)::timestamp + interval '10 hours'").arg(anho, dia)
                             : QStringLiteral("datetime(printf('%04d-01-01', %1), '+' || %2 || ' days', '+10 hours')").arg(anho, dia);
    const QString contador = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ")
                                 .arg(porGrupo * Anhos * Cajas - 1);
    c.Execute(QStringLiteral("INSERT INTO TICKETS (ANHO, NUM_CAJA, NUM_TICKET, FECHA, DESCRIPCION, COD_DEPENDIENTE, "
                             "COD_FORMA_PAGO, COD_CLIENTE, TOTAL_TICKET, PAGADO, VALE_DTO, TIPO, ESTADO) ")
              + contador
              + QStringLiteral("SELECT %1, %2, %3, %4, 'Ticket', 1, 1 + i % 2 * 2, 1, 2.42, 2.42, 0, 'C', 'C' FROM n")
                    .arg(anho, caja, numero, fecha));
    // Two different articles a ticket: the second only where it is not the first.
    const QString primero = QStringLiteral("i % %1").arg(Articulos);
    const QString segundo = QStringLiteral("(i * 7 + 3) % %1").arg(Articulos);
    for (const QString& condicion : {QStringLiteral("1 = 1"), QStringLiteral("(%1) <> (%2)").arg(segundo, primero)})
        c.Execute(QStringLiteral("INSERT INTO TICKETS_ARTICULOS (ANHO, NUM_CAJA, NUM_TICKET, COD_ARTICULO, DESCRIPCION, "
                                 "CANTIDAD, IMPORTE, IMPORTE_IVA, IMPORTE_RE, DTO, IMPORTE_TOTAL, ORDEN) ")
                  + contador
                  + QStringLiteral("SELECT %1, %2, %3, 'A' || (%4), 'x', 1, 1, 0.21, 0, 0, 1.21, 0 FROM n WHERE %5")
                        .arg(anho, caja, numero, condicion == QLatin1String("1 = 1") ? primero : segundo, condicion));
    c.Execute(QStringLiteral("ANALYZE"));
}

// The bare engine: the statement run and its first page of rows read.
long long primeraPaginaSQLite(sqlite3* db, const QString& sql)
{
    const QByteArray texto = sql.toUtf8();
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, texto.constData(), int(texto.size()), &st, nullptr) != SQLITE_OK) {
        ++g_mensajes;
        std::fprintf(stderr, "falló: %s\n", sqlite3_errmsg(db));
        return 0;
    }
    long long leidos = 0;
    for (int f = 0; f < PrimeraPagina && sqlite3_step(st) == SQLITE_ROW; ++f)
        for (int i = 0; i < sqlite3_column_count(st); ++i)
            leidos += sqlite3_column_bytes(st, i);
    sqlite3_finalize(st);
    return leidos;
}

long long primeraPaginaPG(PGconn* pg, const QString& sql)
{
    PGresult* r = PQexec(pg, sql.toUtf8().constData());
    long long leidos = 0;
    if (PQresultStatus(r) != PGRES_TUPLES_OK) {
        ++g_mensajes;
        std::fprintf(stderr, "falló: %s\n", PQerrorMessage(pg));
    } else {
        for (int f = 0; f < PQntuples(r) && f < PrimeraPagina; ++f)
            for (int i = 0; i < PQnfields(r); ++i)
                leidos += PQgetlength(r, f, i);
    }
    PQclear(r);
    return leidos;
}

double mejor(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

void informa(const char* que, double programa, double desnudo)
{
    std::printf("  %-34s programa %9.2f ms   desnudo %9.2f ms   relación %7.2fx  (objetivo <= 2x: %s)\n", que, programa,
                desnudo, programa / desnudo, programa / desnudo <= 2 ? "cumple" : "NO cumple");
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int tickets = 1000000;
    int vueltas = 3;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--tickets"))
            tickets = std::max(9, args[i + 1].toInt());
        else if (args[i] == QLatin1String("--vueltas"))
            vueltas = std::max(1, args[i + 1].toInt());
    }
    if (!PreparaMedida(app))
        return 1;
    gbytNumCaja = 1;
    return MideEnCadaMotor([&](const QString& motor) {
        BaseMedida bd(motor);
        if (!bd.valida())
            return;
        const auto t0 = Cronometro::now();
        llena(*gConexion, motor, tickets);
        std::printf("%s: %d tickets con dos líneas en %d cajas y %d años, llenados en %.1f s\n", qPrintable(motor), tickets,
                    Cajas, Anhos, MsDesde(t0) / 1000);

        sqlite3* db = nullptr;
        PGconn* pg = nullptr;
        if (motor == QLatin1String("sqlite")) {
            sqlite3_open(QFile::encodeName(bd.origen()).constData(), &db);
        } else {
            pg = ConectaPG(bd.origen());
        }
        const auto desnudo = [&](const QString& sql) {
            const auto t = Cronometro::now();
            if (db)
                primeraPaginaSQLite(db, sql);
            else
                primeraPaginaPG(pg, sql);
            return MsDesde(t);
        };

        TicketsFrm fecha;
        TicketsPorArticuloFrm articulo;
        fecha.show();
        articulo.show();
        QCoreApplication::processEvents();

        FiltroTickets porFecha;
        porFecha.numCaja = 1;
        porFecha.desde = QDate(2026, 12, 1);
        FiltroTickets porArticulo;
        porArticulo.numCaja = 1;
        porArticulo.porArticulo = true;
        porArticulo.articulo = QStringLiteral("A7");
        porArticulo.cuantos = 10;

        const struct {
            const char* nombre;
            TicketsFrm* pantalla;
            QString filtro;
            QString sql;
        } casos[] = {
            {"fechas, desde el 01/12/2026", &fecha, QStringLiteral("01/12/2026"), SqlTickets(gConexion->dialecto(), porFecha)},
            {"fechas, desde el 01/01/2026", &fecha, QStringLiteral("01/01/2026"),
             SqlTickets(gConexion->dialecto(), [&] { FiltroTickets f = porFecha; f.desde = QDate(2026, 1, 1); return f; }())},
            {"artículo A7, últimos 10", &articulo, QStringLiteral("A7"), SqlTickets(gConexion->dialecto(), porArticulo)},
        };
        for (const auto& c : casos) {
            std::vector<double> nuestros, desnudos;
            for (int v = 0; v < vueltas; ++v) {
                c.pantalla->TxtOb[0]->setText(c.filtro);
                const auto t = Cronometro::now();
                c.pantalla->CargaLista();
                c.pantalla->repaint(); // the first page on screen
                nuestros.push_back(MsDesde(t));
                desnudos.push_back(desnudo(c.sql));
            }
            informa(c.nombre, mejor(nuestros), mejor(desnudos));
            std::printf("  %-34s %d filas en la lista\n", "", c.pantalla->lista().RecordCount());
        }
        if (db)
            sqlite3_close(db);
        if (pg)
            PQfinish(pg);
    });
}
