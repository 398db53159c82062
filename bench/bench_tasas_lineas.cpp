// Times the first start over a history of sale lines stored without their
// rates: the index of those lines built, then every line given its
// article's rates a batch at a time (CompletaTasasLineas). Meanwhile another
// till sells on its own connection, a line every 20 ms; its longest wait
// for one line is what the start holds the tills, and a line it was refused
// is counted. Then a later start, the whole schema check (CompruebaVersion).
// Asserts nothing.
//
//     bench_tasas_lineas [lineas [lote [cada]]]
//
// Defaults: 1000000 lines, the program's batch, one line in 50 that no rate
// of its article fits (`cada` 2: every other ticket's fourth line and the
// articles of every other ticket changed type, half the lines).

#include "Medida.h"

#include "core/CompruebaVersion.h"
#include "core/Esquema.h"
#include "platform/Ajustes.h"
#include "platform/AvisoEspera.h"

#include <QThread>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <thread>

namespace {

// Four lines a ticket: three whose tax is their article's rate, and one in
// fifty whose tax no rate of its article gives; with `cada` 2, every line of
// every other ticket was sold at the other type's rate.
void llena(Conexion& c, int lineas, int cada)
{
    const Dialecto& d = c.dialecto();
    c.Execute(QStringLiteral("INSERT INTO TIPOS_IVA (COD_IVA, DESCRIPCION, IVA, RE) VALUES (1, 'General', 21, 0)"));
    c.Execute(QStringLiteral("INSERT INTO TIPOS_IVA (COD_IVA, DESCRIPCION, IVA, RE) VALUES (2, 'Reducido', 10, 0)"));
    for (const auto& [codigo, tipo] : {std::pair{"A1", 1}, std::pair{"A2", 2}, std::pair{"A3", 1}, std::pair{"A4", 2}})
        c.Execute(QStringLiteral("INSERT INTO ARTICULOS (COD_ARTICULO, DESCRIPCION, PRECIO_VENTA, DTO, STOCK, STOCK_MIN, "
                                 "COD_IVA, FECHA_ALTA) VALUES ('%1', '%1', 1, 0, 0, 0, %2, %3)")
                      .arg(QLatin1String(codigo)).arg(tipo).arg(d.Fecha(QDate(2025, 1, 1))));
    const int tickets = std::max(1, lineas / 4);
    const QString serie = QStringLiteral("WITH RECURSIVE S(N) AS (SELECT 1 UNION ALL SELECT N + 1 FROM S WHERE N < %1) ").arg(tickets);
    c.Execute(serie + QStringLiteral("INSERT INTO TICKETS (ANHO, NUM_CAJA, NUM_TICKET, FECHA, DESCRIPCION, COD_DEPENDIENTE, "
                                     "COD_FORMA_PAGO, COD_CLIENTE, TOTAL_TICKET, PAGADO, VALE_DTO, TIPO, ESTADO) "
                                     "SELECT 2025, 1, N, %1, 'Ticket', 0, 1, 1, 0, 0, 0, 'C', 'P' FROM S")
                          .arg(d.Fecha(QDate(2025, 1, 1))));
    c.Execute(serie + QStringLiteral(
        "INSERT INTO TICKETS_ARTICULOS (ANHO, NUM_CAJA, NUM_TICKET, COD_ARTICULO, DESCRIPCION, CANTIDAD, IMPORTE, "
        "IMPORTE_IVA, IMPORTE_RE, DTO, IMPORTE_TOTAL, ORDEN) "
        "SELECT 2025, 1, N, L.C, L.C, 1, L.I, CASE WHEN %1 THEN L.O WHEN L.C = 'A4' AND N % 50 = 0 THEN 0.18 ELSE L.V END, "
        "0, 0, L.I + L.V, 1 "
        "FROM S, (SELECT 'A1' AS C, 1.50 AS I, 0.32 AS V, 0.15 AS O UNION ALL SELECT 'A2', 2.00, 0.20, 0.42 "
        "UNION ALL SELECT 'A3', 0.35, 0.07, 0.04 UNION ALL SELECT 'A4', 1.00, 0.10, 0.21) L")
                          .arg(cada == 2 ? QStringLiteral("N % 2 = 0") : QStringLiteral("1 = 0")));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (!PreparaMedida(app))
        return 2;
    const int lineas = argc > 1 ? std::atoi(argv[1]) : 1000000;
    const int lote = argc > 2 ? std::atoi(argv[2]) : 0;
    const int cada = argc > 3 ? std::atoi(argv[3]) : 50;
    // The notice the start shows, on the console: no window here.
    InstalaAvisoEspera([](const QString& texto) { std::fprintf(stderr, "aviso: %s\n", qPrintable(texto)); });
    std::printf("Primer arranque sobre %d líneas sin tipos (una de cada %d sin tipo que le cuadre): índice, tipos por lotes, "
                "la espera más larga de otra caja y sus líneas rechazadas; después, un arranque siguiente entero\n", lineas, cada);
    std::printf("%-10s %10s %10s %12s %12s %14s %10s %14s\n", "motor", "índice ms", "tipos ms", "con tipo", "sin tipo", "espera máx ms",
                "rechazos", "siguiente ms");
    return MideEnCadaMotor([&](const QString& motor) {
        BaseMedida base(motor);
        if (!base.valida())
            return;
        Conexion& c = *gConexion;
        c.Execute(QStringLiteral("DROP INDEX \"%1\"").arg(QLatin1String(IndiceLineasSinTasa)));
        llena(c, lineas, cada);

        std::atomic<bool> fin{false};
        std::atomic<double> esperaMax{0};
        std::atomic<int> rechazos{0};
        std::thread otraCaja([&] {
            Conexion caja;
            caja.Open(base.origen());
            caja.Execute(QStringLiteral("INSERT INTO TICKETS (ANHO, NUM_CAJA, NUM_TICKET, FECHA, DESCRIPCION, COD_DEPENDIENTE, "
                                        "COD_FORMA_PAGO, COD_CLIENTE, TOTAL_TICKET, PAGADO, VALE_DTO, TIPO, ESTADO) "
                                        "VALUES (2026, 2, 1, %1, 'Ticket', 0, 1, 1, 0, 0, 0, 'C', 'P')")
                             .arg(caja.dialecto().Fecha(QDate(2026, 3, 10))));
            for (int n = 1; !fin; ++n) {
                const auto t0 = Cronometro::now();
                try {
                caja.Execute(QStringLiteral("INSERT INTO TICKETS_ARTICULOS (ANHO, NUM_CAJA, NUM_TICKET, COD_ARTICULO, DESCRIPCION, "
                                            "CANTIDAD, IMPORTE, IMPORTE_IVA, IMPORTE_RE, DTO, IMPORTE_TOTAL, ORDEN, %1, %2) "
                                            "VALUES (2026, 2, 1, 'A1', 'A1', %3, 1, 0.21, 0, 0, 1.21, %3, 21, 0)")
                                 .arg(QLatin1String(ColumnaPorcentajeIVA), QLatin1String(ColumnaPorcentajeRE))
                                 .arg(n));
                caja.Execute(QStringLiteral("DELETE FROM TICKETS_ARTICULOS WHERE NUM_CAJA = 2 AND CANTIDAD = %1").arg(n));
                } catch (const ErrorBD&) {
                    ++rechazos;
                }
                esperaMax = std::max(esperaMax.load(), MsDesde(t0));
                QThread::msleep(20);
            }
        });

        auto t0 = Cronometro::now();
        AseguraIndices(c);
        const double indice = MsDesde(t0);
        t0 = Cronometro::now();
        if (lote > 0)
            CompletaTasasLineas(c, lote);
        else
            CompletaTasasLineas(c);
        const double tipos = MsDesde(t0);
        fin = true;
        otraCaja.join();
        // A later start, as the program makes it: the columns and indexes
        // looked for, the lines without a rate walked on from where the
        // first start left them.
        SaveSetting(QStringLiteral("Config"), QStringLiteral("Version"), QLatin1String(VersionEsquemaActual));
        t0 = Cronometro::now();
        CompruebaVersion();
        const double despues = MsDesde(t0);

        const auto cuenta = [&c](const char* condicion) {
            return c.Consulta(QStringLiteral("select count(*) from TICKETS_ARTICULOS where NUM_CAJA = 1 and %1")
                                  .arg(QLatin1String(condicion))).filas[0][0].toLongLong();
        };
        std::printf("%-10s %10.0f %10.0f %12lld %12lld %14.0f %10d %14.0f\n", qPrintable(motor), indice, tipos,
                    cuenta("PORCENTAJE_IVA is not null"), cuenta("PORCENTAJE_IVA is null"), esperaMax.load(), rechazos.load(), despues);
    });
}
