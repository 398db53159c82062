// Times a till closing through the program's own code (the sums per payment
// method, then the closing rows, the closed tickets and the cleared float in
// one transaction) against the bare SQLite C API running the same statements
// on the same file. Prints both times and the ratio; asserts nothing.
//
//     bench_cierre [tickets] [vueltas]     (defaults: 100000 tickets, 5 rounds)

#include "core/ConfiguracionAplicacion.h"
#include "core/Esquema.h"
#include "platform/Conexion.h"
#include "till/CierreCajaDatos.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Cronometro = std::chrono::steady_clock;
constexpr int Caja = 1;
constexpr int FormasPago = 5;

// The pending tickets of one till spread over five methods, one in eight a
// pay-out; a second till's tickets that the closing must leave alone.
void llena(Conexion& c, int tickets)
{
    for (int f = 3; f <= FormasPago; ++f)
        c.Execute(QStringLiteral("INSERT INTO FORMAS_PAGO (COD_FORMA_PAGO, DESCRIPCION) VALUES (%1, 'Forma %1')").arg(f));
    c.Execute(QStringLiteral("INSERT INTO APERTURA (NUM_CAJA, APERTURA) VALUES (1, 150)"));
    c.BeginTrans();
    QSqlQuery q(c.baseDatos());
    q.prepare(QStringLiteral("INSERT INTO TICKETS (ANHO, NUM_CAJA, NUM_TICKET, FECHA, DESCRIPCION, COD_DEPENDIENTE, "
                             "COD_FORMA_PAGO, COD_CLIENTE, TOTAL_TICKET, PAGADO, VALE_DTO, TIPO, ESTADO) "
                             "VALUES (2026, ?, ?, '2026-03-07 10:00:00', 'Venta', 0, ?, 1, ?, ?, 0, ?, 'P')"));
    for (int i = 1; i <= tickets + tickets / 10; ++i) {
        const double total = double(i % 5000) / 100.0 + 0.05;
        q.addBindValue(i <= tickets ? Caja : 2);
        q.addBindValue(i);
        q.addBindValue(i % FormasPago + 1);
        q.addBindValue(total);
        q.addBindValue(total);
        q.addBindValue(i % 8 == 0 ? QStringLiteral("P") : QStringLiteral("C"));
        if (!q.exec())
            throw std::runtime_error("no se pudo llenar la base de datos");
    }
    c.CommitTrans();
}

// Untimed: the tickets pending again and the float back, with no closing stored.
void reabre(Conexion& c)
{
    c.Execute(QStringLiteral("DELETE FROM CIERRE_CAJA"));
    c.Execute(QStringLiteral("UPDATE TICKETS SET ESTADO = 'P'"));
    c.Execute(QStringLiteral("UPDATE APERTURA SET APERTURA = 150 WHERE NUM_CAJA = 1"));
}

double ms(Cronometro::time_point desde)
{
    return std::chrono::duration<double, std::milli>(Cronometro::now() - desde).count();
}

double nuestro(Conexion& c, int vuelta)
{
    const auto t0 = Cronometro::now();
    std::vector<FilaCierre> filas = CargaCierre(c, Caja);
    for (FilaCierre& f : filas)
        f.caja = f.total;
    GrabaCierre(c, Caja, QDateTime(QDate(2026, 3, 7), QTime(21, vuelta)), filas);
    return ms(t0);
}

void ejecuta(sqlite3* db, const char* sql)
{
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string texto = error ? error : "?";
        sqlite3_free(error);
        throw std::runtime_error(texto);
    }
}

// The same work with the bare API: the opening float, the one grouped sum,
// then the inserts and updates in one transaction.
double desnudo(sqlite3* db, int vuelta)
{
    const auto t0 = Cronometro::now();
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "select APERTURA from APERTURA where NUM_CAJA = 1", -1, &st, nullptr);
    const double apertura = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_double(st, 0) : 0;
    sqlite3_finalize(st);

    struct Fila {
        int cod;
        std::string nombre;
        double cobros, pagos;
    };
    std::vector<Fila> filas;
    sqlite3_prepare_v2(db,
                       "select T.COD_FORMA_PAGO, FP.DESCRIPCION,"
                       " Sum(CASE WHEN T.TIPO = 'C' THEN T.TOTAL_TICKET ELSE 0 END),"
                       " Sum(CASE WHEN T.TIPO = 'P' THEN T.TOTAL_TICKET ELSE 0 END)"
                       " from TICKETS T, FORMAS_PAGO FP where T.NUM_CAJA = 1 and T.ESTADO = 'P'"
                       " and T.COD_FORMA_PAGO = FP.COD_FORMA_PAGO group by T.COD_FORMA_PAGO, FP.DESCRIPCION"
                       " order by T.COD_FORMA_PAGO",
                       -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW)
        filas.push_back({sqlite3_column_int(st, 0), reinterpret_cast<const char*>(sqlite3_column_text(st, 1)),
                         sqlite3_column_double(st, 2), sqlite3_column_double(st, 3)});
    sqlite3_finalize(st);

    ejecuta(db, "BEGIN IMMEDIATE");
    sqlite3_prepare_v2(db, "insert into CIERRE_CAJA (NUM_CAJA, FECHA, COD_FORMA_PAGO, DESCRIPCION, APERTURA, COBROS, "
                           "PAGOS, TOTAL, CAJA) values (1, ?, ?, ?, ?, ?, ?, ?, ?)",
                       -1, &st, nullptr);
    char fecha[32];
    std::snprintf(fecha, sizeof fecha, "2026-03-07 22:%02d:00", vuelta);
    for (const Fila& f : filas) {
        const double ap = f.cod == 1 ? apertura : 0;
        const double total = ap + f.cobros - f.pagos;
        sqlite3_bind_text(st, 1, fecha, -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(st, 2, f.cod);
        sqlite3_bind_text(st, 3, f.nombre.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(st, 4, ap);
        sqlite3_bind_double(st, 5, f.cobros);
        sqlite3_bind_double(st, 6, f.pagos);
        sqlite3_bind_double(st, 7, total);
        sqlite3_bind_double(st, 8, total);
        if (sqlite3_step(st) != SQLITE_DONE)
            throw std::runtime_error(sqlite3_errmsg(db));
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    ejecuta(db, "update TICKETS set ESTADO = 'C' where NUM_CAJA = 1 and ESTADO = 'P'");
    ejecuta(db, "update APERTURA set APERTURA = 0 where NUM_CAJA = 1");
    ejecuta(db, "COMMIT");
    return ms(t0);
}

double mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int tickets = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int vueltas = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    QTemporaryDir carpeta;
    const QString archivo = carpeta.path() + QStringLiteral("/Torvanela.mdb");
    try {
        gConexion = std::make_unique<Conexion>();
        gConexion->Open(archivo);
        CreaEsquema(*gConexion);
        llena(*gConexion, tickets);

        sqlite3* db = nullptr;
        if (sqlite3_open(archivo.toUtf8().constData(), &db) != SQLITE_OK)
            throw std::runtime_error("no se pudo abrir la base de datos");
        sqlite3_busy_timeout(db, 10000);
        ejecuta(db, "PRAGMA journal_mode=WAL");
        ejecuta(db, "PRAGMA synchronous=FULL");
        ejecuta(db, "PRAGMA foreign_keys=ON");

        std::vector<double> nuestros, desnudos;
        for (int v = 0; v < vueltas; ++v) {
            reabre(*gConexion);
            nuestros.push_back(nuestro(*gConexion, v));
            reabre(*gConexion);
            desnudos.push_back(desnudo(db, v));
        }
        sqlite3_close(db);
        gConexion.reset();

        const double a = mediana(nuestros);
        const double b = mediana(desnudos);
        std::printf("Cierre de caja, %d tickets pendientes en %d formas de pago (SQLite, mediana de %d vueltas)\n",
                    tickets, FormasPago, vueltas);
        std::printf("  programa:    %9.2f ms\n", a);
        std::printf("  SQL desnudo: %9.2f ms\n", b);
        std::printf("  relación:    %9.2fx  (objetivo <= 2x: %s)\n", a / b, a / b <= 2 ? "cumple" : "NO cumple");
    } catch (const ErrorBD& e) {
        std::fprintf(stderr, "Error de base de datos: %s\n", qPrintable(e.Description));
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Error: %s\n", e.what());
        return 1;
    }
    return 0;
}
