// Times the first start over a history of sale lines stored without their
// rates: every line given its article's rates a batch at a time
// (CompletaTasasLineas), then the index of the lines left without one built. Meanwhile another
// till sells on its own connection, a line every 20 ms; its longest wait
// for one line is what the start holds the tills, its waits of more than a
// second and the lines it was refused are counted. Then a later start, the
// whole schema check (CompruebaVersion), and the same check once every line
// has a rate: what the lines no rate fits still add to a start (a whole
// start of the program is what bench_arranque times).
// Asserts nothing.
//
//     bench_tasas_lineas [lineas [lote [cada [tramos]]]]
//
// Defaults: 1000000 lines, the program's batch, one line in 50 that no rate
// of its article fits (`cada` 2: every other ticket's fourth line and the
// articles of every other ticket changed type, half the lines), all of one
// till's year (`tramos` 28 shares the tickets among seven years of four
// tills). The later starts are the best of three.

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
void llena(Conexion& c, int lineas, int cada, int tramos)
{
    const Dialecto& d = c.dialecto();
    c.Execute(QStringLiteral("INSERT INTO TIPOS_IVA (COD_IVA, DESCRIPCION, IVA, RE) VALUES (1, 'General', 21, 0)"));
    c.Execute(QStringLiteral("INSERT INTO TIPOS_IVA (COD_IVA, DESCRIPCION, IVA, RE) VALUES (2, 'Reducido', 10, 0)"));
    for (const auto& [codigo, tipo] : {std::pair{"A1", 1}, std::pair{"A2", 2}, std::pair{"A3", 1}, std::pair{"A4", 2}})
        c.Execute(QStringLiteral("INSERT INTO ARTICULOS (COD_ARTICULO, DESCRIPCION, PRECIO_VENTA, DTO, STOCK, STOCK_MIN, "
                                 "COD_IVA, FECHA_ALTA) VALUES ('%1', '%1', 1, 0, 0, 0, %2, %3)")
                      .arg(QLatin1String(codigo)).arg(tipo).arg(d.Fecha(QDate(2025, 1, 1))));
    const int tickets = std::max(1, lineas / 4 / tramos);
    for (int k = 0; k < tramos; ++k) {
        const int anho = 2025 - k / 4, caja = 1 + k % 4;
        const QString serie = QStringLiteral("WITH RECURSIVE S(N) AS (SELECT 1 UNION ALL SELECT N + 1 FROM S WHERE N < %1) ").arg(tickets);
        c.Execute(serie + QStringLiteral("INSERT INTO TICKETS (ANHO, NUM_CAJA, NUM_TICKET, FECHA, DESCRIPCION, COD_DEPENDIENTE, "
                                         "COD_FORMA_PAGO, COD_CLIENTE, TOTAL_TICKET, PAGADO, VALE_DTO, TIPO, ESTADO) "
                                         "SELECT %2, %3, N, %1, 'Ticket', 0, 1, 1, 0, 0, 0, 'C', 'P' FROM S")
                              .arg(d.Fecha(QDate(anho, 1, 1))).arg(anho).arg(caja));
        c.Execute(serie + QStringLiteral(
            "INSERT INTO TICKETS_ARTICULOS (ANHO, NUM_CAJA, NUM_TICKET, COD_ARTICULO, DESCRIPCION, CANTIDAD, IMPORTE, "
            "IMPORTE_IVA, IMPORTE_RE, DTO, IMPORTE_TOTAL, ORDEN) "
            "SELECT %2, %3, N, L.C, L.C, 1, L.I, CASE WHEN %1 THEN L.O WHEN L.C = 'A4' AND N % 50 = 0 THEN 0.18 ELSE L.V END, "
            "0, 0, L.I + L.V, 1 "
            "FROM S, (SELECT 'A1' AS C, 1.50 AS I, 0.32 AS V, 0.15 AS O UNION ALL SELECT 'A2', 2.00, 0.20, 0.42 "
            "UNION ALL SELECT 'A3', 0.35, 0.07, 0.04 UNION ALL SELECT 'A4', 1.00, 0.10, 0.21) L")
                              .arg(cada == 2 ? QStringLiteral("N % 2 = 0") : QStringLiteral("1 = 0"))
                              .arg(anho).arg(caja));
    }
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
    const int tramos = argc > 4 ? std::max(1, std::atoi(argv[4])) : 1;
    // The notice the start shows, on the console: no window here.
    InstalaAvisoEspera([](const QString& texto) { std::fprintf(stderr, "aviso: %s\n", qPrintable(texto)); });
    std::printf("Primer arranque sobre %d líneas sin tipos (una de cada %d sin tipo que le cuadre) de %d años de caja: índice, "
                "tipos por lotes, la espera más larga de otra caja, sus esperas de más de 1 s y sus líneas rechazadas; después, "
                "un arranque siguiente entero y uno con todas las líneas con tipo\n", lineas, cada, tramos);
    std::printf("%-10s %10s %10s %12s %12s %14s %8s %10s %14s %12s %8s\n", "motor", "índice ms", "tipos ms", "con tipo", "sin tipo",
                "espera máx ms", "> 1 s", "rechazos", "siguiente ms", "con tipo ms", "de más ms");
    return MideEnCadaMotor([&](const QString& motor) {
        BaseMedida base(motor);
        if (!base.valida())
            return;
        Conexion& c = *gConexion;
        c.Execute(QStringLiteral("DROP INDEX \"%1\"").arg(QLatin1String(IndiceLineasSinTasa)));
        llena(c, lineas, cada, tramos);
        // The other till's ticket, whose lines it sells.
        c.Execute(QStringLiteral("INSERT INTO TICKETS (ANHO, NUM_CAJA, NUM_TICKET, FECHA, DESCRIPCION, COD_DEPENDIENTE, "
                                 "COD_FORMA_PAGO, COD_CLIENTE, TOTAL_TICKET, PAGADO, VALE_DTO, TIPO, ESTADO) "
                                 "VALUES (2026, 2, 1, %1, 'Ticket', 0, 1, 1, 0, 0, 0, 'C', 'P')")
                      .arg(c.dialecto().Fecha(QDate(2026, 3, 10))));

        std::atomic<bool> fin{false};
        std::atomic<double> esperaMax{0};
        std::atomic<int> esperasLargas{0};
        std::atomic<int> rechazos{0};
        std::thread otraCaja([&] {
            Conexion caja;
            caja.Open(base.origen());
            for (int n = 1; !fin; ++n) {
                const auto t0 = Cronometro::now();
                try {
                caja.Execute(QStringLiteral("INSERT INTO TICKETS_ARTICULOS (ANHO, NUM_CAJA, NUM_TICKET, COD_ARTICULO, DESCRIPCION, "
                                            "CANTIDAD, IMPORTE, IMPORTE_IVA, IMPORTE_RE, DTO, IMPORTE_TOTAL, ORDEN, %1, %2) "
                                            "VALUES (2026, 2, 1, 'A1', 'A1', %3, 1, 0.21, 0, 0, 1.21, %3, 21, 0)")
                                 .arg(QLatin1String(ColumnaPorcentajeIVA), QLatin1String(ColumnaPorcentajeRE))
                                 .arg(n));
                caja.Execute(QStringLiteral("DELETE FROM TICKETS_ARTICULOS WHERE ANHO = 2026 AND NUM_CAJA = 2 AND CANTIDAD = %1").arg(n));
                } catch (const ErrorBD&) {
                    ++rechazos;
                }
                const double espera = MsDesde(t0);
                esperaMax = std::max(esperaMax.load(), espera);
                if (espera > 1000)
                    ++esperasLargas;
                QThread::msleep(20);
            }
        });

        // In the start's order: the lines walked by their key, then the
        // indexes, the one of the lines without a rate among them.
        auto t0 = Cronometro::now();
        if (lote > 0)
            CompletaTasasLineas(c, lote);
        else
            CompletaTasasLineas(c);
        const double tipos = MsDesde(t0);
        t0 = Cronometro::now();
        AseguraIndices(c);
        const double indice = MsDesde(t0);
        fin = true;
        otraCaja.join();
        // A later start, as the program makes it: the columns and indexes
        // looked for, the lines without a rate walked on from where the
        // first start left them.
        SaveSetting(QStringLiteral("Config"), QStringLiteral("Version"), QLatin1String(VersionEsquemaActual));
        const auto mejorDeTres = [] {
            double mejor = 0;
            for (int i = 0; i < 3; ++i) {
                const auto t = Cronometro::now();
                CompruebaVersion();
                mejor = i == 0 ? MsDesde(t) : std::min(mejor, MsDesde(t));
            }
            return mejor;
        };
        const double despues = mejorDeTres();

        const auto cuenta = [&c](const char* condicion) {
            return c.Consulta(QStringLiteral("select count(*) from TICKETS_ARTICULOS where ANHO < 2026 and %1")
                                  .arg(QLatin1String(condicion))).filas[0][0].toLongLong();
        };
        const qint64 conTipo = cuenta("PORCENTAJE_IVA is not null"), sinTipo = cuenta("PORCENTAJE_IVA is null");
        // The same start once no line lacks a rate (the lines no rate fits
        // given one by hand): the floor a later start is held to.
        c.Execute(QStringLiteral("UPDATE TICKETS_ARTICULOS SET PORCENTAJE_IVA = 0 WHERE PORCENTAJE_IVA IS NULL"));
        const double todas = mejorDeTres();
        std::printf("%-10s %10.0f %10.0f %12lld %12lld %14.0f %8d %10d %14.1f %12.1f %10.1f\n", qPrintable(motor), indice, tipos,
                    conTipo, sinTipo, esperaMax.load(), esperasLargas.load(), rechazos.load(), despues, todas, despues - todas);
    });
}
