// The program half of the price-run crash test: raises every price by 10 %
// through the run engine and stops for good at the moment asked for:
// "enmarcha" (every article updated, nothing committed) or
// "confirmado" (the run committed). There it prints "FASE <count>" (the
// count of the end message when committed) and waits to be killed. With
// "espera" it prints "FASE <count>" at the first moment, keeps the run's
// transaction open for longer than a till waits for a row, then commits,
// prints "HECHO <count>" and ends.
// Arguments: the database (what Conexion::Open takes) and the moment.
#include "catalogue/ProcesoPrecios.h"
#include "core/ConfiguracionAplicacion.h"
#include "platform/Conexion.h"
#include "platform/Mensajes.h"
#include "platform/Regional.h"

#include <QCoreApplication>
#include <QThread>
#include <cstdio>
#include <unistd.h>

namespace {
[[noreturn]] void Espera(int n)
{
    std::printf("FASE %d\n", n);
    std::fflush(stdout);
    for (;;)
        pause();
}
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3)
        return 2;
    InstalaRespuestas([](const QString& texto, int, const QString&) {
        std::fprintf(stderr, "%s\n", qPrintable(texto));
        return int(vbNo);
    });
    Regional::FijaSeparadores(QLatin1Char(','), QLatin1Char('.'));
    const bool espera = args[2] == QLatin1String("espera");
    const bool enMarcha = espera || args[2] == QLatin1String("enmarcha");
    try {
        gConexion = std::make_unique<Conexion>();
        gConexion->Open(args[1]);
        ProcesoPrecios proceso;
        // Told last when every price has been written and nothing committed.
        proceso.Progreso = [&](int procesado, int total) {
            if (!enMarcha || procesado != total || total <= 1)
                return;
            if (!espera)
                Espera(procesado);
            std::printf("FASE %d\n", procesado);
            std::fflush(stdout);
            QThread::msleep(Conexion::EsperaBloqueoMs + 2000);
        };
        const ResultadoProceso r = proceso.Ejecuta(*gConexion, QStringLiteral("1 = 1"), CambioPorcentaje(10, true));
        if (espera && !r.cancelado) {
            std::printf("HECHO %d\n", r.actualizados);
            gConexion.reset(); // before the application goes
            return 0;
        }
        if (!enMarcha && !r.cancelado)
            Espera(r.actualizados);
    } catch (const ErrorBD& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.Description));
    }
    return 4; // never reached the moment asked for
}
