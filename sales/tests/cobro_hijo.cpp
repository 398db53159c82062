// The program half of the checkout crash test: rings up a discount-voucher
// sale of two lines through the program's own code and charges it, stopping
// for good at the moment asked for: "escrito" (every row written, not yet
// committed) or "confirmado" (committed, before the drawer and the ticket).
// There it prints "FASE <ticket>" and waits to be killed.
// Arguments: the database (what Conexion::Open takes) and the moment.
#include "core/ConfiguracionAplicacion.h"
#include "sales/BDMod.h"
#include "sales/CobroMod.h"
#include "sales/LineasMod.h"
#include "sales/TicketsMod.h"

#include "testsupport/ProcesoHijo.h"

#include <QCoreApplication>
#include <cstdio>

namespace {
LineaTicket linea(qint32 numero, const char* codigo, int cantidad)
{
    LineaTicket l;
    l.anho = QStringLiteral("2026");
    l.numTicket = numero;
    l.codArticulo = QLatin1String(codigo);
    l.descripcion = QLatin1String(codigo);
    l.cantidad = cantidad;
    l.importes = ImportesDeLinea(1, 1, 0);
    return l;
}
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3)
        return 2;
    PreparaHijo(QDateTime(QDate(2026, 3, 10), QTime(10, 30)));
    gbytNumCaja = 1;
    const FaseCobro parada = args[2] == QLatin1String("escrito") ? FaseCobro::Escrito : FaseCobro::Confirmado;
    try {
        gConexion = std::make_unique<Conexion>();
        gConexion->Open(args[1]);
        const QString anho = QStringLiteral("2026");
        const qint32 n = NuevoNumeroTicket(anho);
        if (n <= 0 || !CreaTicket(anho, n) || !GrabaLinea(linea(n, "A", 2), false) || !GrabaLinea(linea(n, "B", 3), false))
            return 3;
        DatosCobro d{anho, n, QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("1"), Importe::DeCentimos(1230),
                     Importe::DeCentimos(730), Importe::DeCentimos(500), true};
        GrabaCobro(d, [&](FaseCobro fase) {
            if (fase != parada)
                return;
            EsperaMuerteEnFase(n);
        });
    } catch (const ErrorBD& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.Description));
    }
    return 4; // never reached the moment asked for
}
