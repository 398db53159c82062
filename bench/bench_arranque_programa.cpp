// The program's side of bench_arranque: main() as the program has it, linked
// as the program is (its library and Qt, nothing of the tests), ending as soon
// as its event loop runs. Started by bench_arranque, whose test folder it
// uses: the program folder comes in TORVANELA_PROGRAMA, the settings folder in
// BENCH_ARRANQUE_AJUSTES. With "--fases" it prints when its QApplication,
// fonts, translation and main window were ready. Exits 1 when start-up did not
// reach a shown main window or showed a message: it timed something else.
#include "core/Arranque.h"
#include "core/Programa.h"
#include "platform/Fuentes.h"
#include "platform/Idioma.h"
#include "platform/Mensajes.h"
#include "platform/TextoTecleado.h"

#include <QApplication>
#include <QMainWindow>
#include <QSettings>
#include <QTimer>
#include <chrono>
#include <cstdio>

namespace {

using Cronometro = std::chrono::steady_clock;

double msDesde(Cronometro::time_point t0)
{
    return std::chrono::duration<double, std::milli>(Cronometro::now() - t0).count();
}

} // namespace

int main(int argc, char** argv)
{
    const QString ajustes = qEnvironmentVariable("BENCH_ARRANQUE_AJUSTES");
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, ajustes);
    QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope, ajustes + QStringLiteral("/sistema"));
    int mensajes = 0;
    InstalaRespuestas([&mensajes](const QString& texto, int, const QString&) {
        ++mensajes;
        std::fprintf(stderr, "mensaje: %s\n", qPrintable(texto));
        return int(vbOK);
    });
    const bool fases = argc > 1 && QByteArray(argv[1]) == "--fases";

    const auto t0 = Cronometro::now();
    QApplication app(argc, argv);
    const double tApp = msDesde(t0);
    SustituyeFuentes();
    const double tFuentes = msDesde(t0);
    InstalaRechazoControles();
    TraduceQt();
    const double tIdioma = msDesde(t0);
    bool mostrada = false;
    QTimer::singleShot(0, [&] {
        mostrada = VentanaPrincipal() && VentanaPrincipal()->isVisible();
        if (fases)
            std::printf("QApplication %.1f  fuentes %.1f  idioma %.1f  ventana %.1f ms\n", tApp, tFuentes, tIdioma,
                        msDesde(t0));
        QCoreApplication::exit(0);
    });
    const int codigo = EjecutaPrograma();
    return codigo != 0 || mensajes || !mostrada ? 1 : 0;
}
