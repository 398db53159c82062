// One till of the invoice concurrency test: rings up, charges and invoices
// `cuantas` tickets on the shared database, as a till does at the counter.
// Arguments: the database (what Conexion::Open takes), the till number and
// how many sales. Prints each invoice number; any message the program would
// have shown goes to standard error and makes the exit code 1.
#include "core/ConfiguracionAplicacion.h"
#include "core/ObjetosSoporte.h"
#include "testsupport/ProcesoHijo.h"
#include "sales/BDFacturas.h"
#include "sales/BDMod.h"
#include "sales/CobroMod.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextStream>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4) {
        std::fprintf(stderr, "uso: factura_hijo <base de datos> <caja> <ventas>\n");
        return 2;
    }
    QStringList mensajes;
    PreparaHijo(QDateTime(QDate(2026, 3, 10), QTime(10, 0)), &mensajes);
    gbytNumCaja = args[2].toInt();
    const int ventas = args[3].toInt();
    const QString anho = QStringLiteral("2026");
    QTextStream salida(stdout);
    try {
        gConexion = std::make_unique<Conexion>();
        gConexion->Open(args[1]);
        for (int n = 1; n <= ventas && mensajes.isEmpty(); ++n) {
            if (!CreaTicket(anho, n))
                break;
            DatosCobro d{anho, n, QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("1"), Importe::DeCentimos(1000),
                         Importe::DeCentimos(1000), Importe(), false};
            if (!GrabaCobro(d))
                break;
            const QString numero = CreaFactura(anho, n % 4 == 0 ? QStringLiteral("B") : QStringLiteral("A"), Reloj::Hoy(), n);
            salida << numero << '\n';
        }
    } catch (const ErrorBD& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.Description));
        return 1;
    }
    salida.flush();
    gConexion.reset();
    return mensajes.isEmpty() ? 0 : 1;
}
