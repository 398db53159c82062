// Times a till closing through the program's own code (the sums per payment
// method as the screen loads them, then the closing rows, the closed tickets
// and the cleared float in one transaction) against the bare engine running
// the statements of the closing (the float, the grouped sums, the rows, the
// two updates in one transaction) through its own library, on every engine
// at hand. Prints both times and the ratio; asserts nothing.
//
//     bench_cierre [tickets] [vueltas]     (defaults: 100000 tickets, 5 rounds)

#include "Desnuda.h"

#include "till/CierreCajaDatos.h"

#include <QSqlQuery>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <vector>

namespace {

constexpr int Caja = 1;
constexpr int FormasPago = 5;

// The pending tickets of one till spread over five methods, one in eight a
// pay-out; a tenth as many of a second till that the closing must leave alone.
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
    c.Execute(QStringLiteral("UPDATE TICKETS SET ESTADO = 'P' WHERE ESTADO <> 'P'"));
    c.Execute(QStringLiteral("UPDATE APERTURA SET APERTURA = 150 WHERE NUM_CAJA = 1"));
}

double nuestro(Conexion& c, int vuelta)
{
    const auto t0 = Cronometro::now();
    std::vector<FilaCierre> filas = CargaCierre(c, Caja);
    for (FilaCierre& f : filas)
        f.caja = f.total;
    if (!GrabaCierre(c, Caja, QDateTime(QDate(2026, 3, 7), QTime(21, vuelta)), filas))
        throw ErrorBD(0, QStringLiteral("el cierre no se grabó"));
    return MsDesde(t0);
}

double desnudo(Conexion& c, Desnuda& d, int vuelta)
{
    const QString fecha = c.dialecto().FechaHora(QDateTime(QDate(2026, 3, 7), QTime(22, vuelta)));
    const auto t0 = Cronometro::now();
    d.consulta(QStringLiteral("select APERTURA from APERTURA where NUM_CAJA = 1"));
    d.consulta(QStringLiteral("select T.COD_FORMA_PAGO, FP.DESCRIPCION,"
                              " Sum(CASE WHEN T.TIPO = 'C' THEN T.TOTAL_TICKET ELSE 0 END),"
                              " Sum(CASE WHEN T.TIPO = 'P' THEN T.TOTAL_TICKET ELSE 0 END)"
                              " from TICKETS T, FORMAS_PAGO FP where T.NUM_CAJA = 1 and T.ESTADO = 'P'"
                              " and T.COD_FORMA_PAGO = FP.COD_FORMA_PAGO group by T.COD_FORMA_PAGO, FP.DESCRIPCION"
                              " order by T.COD_FORMA_PAGO"));
    d.ejecuta(d.comienzo());
    for (int f = 1; f <= FormasPago; ++f)
        d.ejecuta(QStringLiteral("insert into CIERRE_CAJA (NUM_CAJA, FECHA, COD_FORMA_PAGO, DESCRIPCION, APERTURA, COBROS, "
                                 "PAGOS, TOTAL, CAJA) values (1, %1, %2, 'Forma', 0.00, 1000.00, 10.00, 990.00, 990.00)")
                      .arg(fecha)
                      .arg(f));
    d.ejecuta(QStringLiteral("update TICKETS set ESTADO = 'C' where NUM_CAJA = 1 and ESTADO = 'P'"));
    d.ejecuta(QStringLiteral("update APERTURA set APERTURA = 0 where NUM_CAJA = 1"));
    d.ejecuta(QStringLiteral("COMMIT"));
    return MsDesde(t0);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (!PreparaMedida(app))
        return 2;
    const int tickets = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int vueltas = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    std::printf("Cierre de caja, %d tickets pendientes en %d formas de pago (mediana de %d vueltas)\n", tickets,
                FormasPago, vueltas);
    std::printf("%-10s %12s %12s %8s\n", "motor", "programa ms", "desnudo ms", "razón");
    return MideEnCadaMotor([&](const QString& motor) {
        BaseMedida base(motor);
        if (!base.valida())
            return;
        llena(*gConexion, tickets);
        const std::unique_ptr<Desnuda> desnuda = AbreDesnuda(motor, base.origen());
        std::vector<double> nuestros, desnudos;
        for (int v = 0; v < vueltas; ++v) {
            reabre(*gConexion);
            nuestros.push_back(nuestro(*gConexion, v));
            reabre(*gConexion);
            desnudos.push_back(desnudo(*gConexion, *desnuda, v));
        }
        const double a = Mediana(nuestros), b = Mediana(desnudos);
        std::printf("%-10s %12.1f %12.1f %8.2f  (objetivo <= 1,3x: %s)\n", qPrintable(motor), a, b, a / b,
                    a / b <= 1.3 ? "cumple" : "NO cumple");
    });
}
