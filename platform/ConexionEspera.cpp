// A till that finds the file held by another (a sale, a start) waits for it
// up to the bound, and says so once the wait passes a second.
#include "Conexion.h"
#include "AvisoEspera.h"
#include "ConexionInterna.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <iterator>
#include <memory>
#include <sqlite3.h>

struct EsperaFichero {
    QElapsedTimer desde; // since the statement began to wait
    std::unique_ptr<AvisoEspera> aviso;
};

namespace {

constexpr int kAvisoTrasMs = 1000;

// The notice is a window: only the screens' thread shows one (a count or a
// report read apart waits in silence).
bool enHiloDePantalla()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app && app->thread() == QThread::currentThread() && app->inherits("QApplication");
}

// Called by SQLite each time the file is found held, `veces` the times
// before for the same statement: nonzero to try again. It runs inside the
// engine's call on this connection, which must not be entered again: the
// notice is shown without handling any event (no timer, no queued call, no
// key can reach the connection meanwhile), and only its own pixels are
// painted (a list's rows waiting to be painted would be read).
int esperaFichero(void* dato, int veces)
{
    auto& espera = *static_cast<std::shared_ptr<EsperaFichero>*>(dato);
    EsperaFichero& e = *espera;
    if (veces == 0) {
        e.aviso.reset();
        e.desde.start();
    }
    const qint64 pasado = e.desde.elapsed();
    if (pasado >= Conexion::EsperaBloqueoMs) {
        e.aviso.reset(); // the busy-database error comes next
        return 0;
    }
    if (pasado >= kAvisoTrasMs && !e.aviso && enHiloDePantalla()) {
        e.aviso = std::make_unique<AvisoEspera>(
            QStringLiteral("Esperando a que otro puesto termine de grabar…"), AvisoEspera::SinAtenderEventos);
        // Whatever ran the statement, the notice goes at the latest when
        // the program is back in its event loop.
        QTimer::singleShot(0, [debil = std::weak_ptr<EsperaFichero>(espera)] {
            if (const auto e = debil.lock())
                e->aviso.reset();
        });
    }
    // Short sleeps first, as the engine's own wait does: most holds are a
    // sale's few milliseconds.
    static constexpr int pausas[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50};
    const int pausa = veces < int(std::size(pausas)) ? pausas[veces] : 100;
    QThread::msleep(ulong(std::min<qint64>(pausa, Conexion::EsperaBloqueoMs - pasado)));
    return 1;
}

} // namespace

void EsperaFicheroOcupado(sqlite3* manejador, std::shared_ptr<EsperaFichero>& espera)
{
    espera = std::make_shared<EsperaFichero>();
    sqlite3_busy_handler(manejador, esperaFichero, &espera);
}

void TerminaEsperaFichero(const std::shared_ptr<EsperaFichero>& espera)
{
    if (espera)
        espera->aviso.reset();
}
