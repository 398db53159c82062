// The program half of the expense crash test: creates the sale screen's
// placeholder and records an expense on it through the program's own code,
// stopping for good at the moment asked for: "escrito" (the row written, not
// yet committed) or "confirmado" (committed, before printing). There it
// prints "FASE <ticket>" and waits to be killed.
// Arguments: the database (what Conexion::Open takes) and the moment.
#include "core/ConfiguracionAplicacion.h"
#include "sales/BDMod.h"
#include "sales/GastoMod.h"
#include "sales/TicketsMod.h"

#include "testsupport/ProcesoHijo.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3)
        return 2;
    PreparaHijo(QDateTime(QDate(2026, 3, 10), QTime(10, 30)));
    gbytNumCaja = 1;
    const FaseGasto parada = args[2] == QLatin1String("escrito") ? FaseGasto::Escrito : FaseGasto::Confirmado;
    try {
        gConexion = std::make_unique<Conexion>();
        gConexion->Open(args[1]);
        const QString anho = QStringLiteral("2026");
        const qint32 n = NuevoNumeroTicket(anho);
        if (n <= 0 || !CreaTicket(anho, n))
            return 3;
        DatosGasto d{anho, n, QStringLiteral("Taxi"), QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("1"),
                     Importe::DeCentimos(1250)};
        GrabaGasto(d, [&](FaseGasto fase) {
            if (fase != parada)
                return;
            EsperaMuerteEnFase(n);
        });
    } catch (const ErrorBD& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.Description));
    }
    return 4; // never reached the moment asked for
}
