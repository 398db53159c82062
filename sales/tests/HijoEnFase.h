#pragma once
// What the crash tests' program halves share: the arguments (the database,
// what Conexion::Open takes, and the moment: "escrito" or "confirmado"), till 1
// at 10:30 on 10 March 2026, a fresh ticket of 2026, and the stop for good at
// the moment asked for, where it prints "FASE <ticket>" and waits to be killed.
#include "core/ConfiguracionAplicacion.h"
#include "sales/BDMod.h"
#include "sales/TicketsMod.h"

#include "testsupport/ProcesoHijo.h"

#include <QCoreApplication>
#include <cstdio>
#include <functional>

// `graba` writes on the ticket through the program's own code, passing on
// the observer it is given; false when what comes before the write fails.
// Exit codes: 2 bad arguments, 3 the ticket not made, 4 the moment never reached.
template <typename Fase>
int HijoHastaFase(int argc, char** argv,
                  const std::function<bool(const QString& anho, qint32 numero, const std::function<void(Fase)>& alLlegar)>& graba)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3)
        return 2;
    PreparaHijo(QDateTime(QDate(2026, 3, 10), QTime(10, 30)));
    gbytNumCaja = 1;
    const Fase parada = args[2] == QLatin1String("escrito") ? Fase::Escrito : Fase::Confirmado;
    try {
        gConexion = std::make_unique<Conexion>();
        gConexion->Open(args[1]);
        const QString anho = QStringLiteral("2026");
        const qint32 n = NuevoNumeroTicket(anho);
        if (n <= 0 || !CreaTicket(anho, n))
            return 3;
        if (!graba(anho, n, [&](Fase fase) {
                if (fase == parada)
                    EsperaMuerteEnFase(n);
            }))
            return 3;
    } catch (const ErrorBD& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.Description));
    }
    return 4; // never reached the moment asked for
}
