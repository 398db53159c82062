// Times the program's start-up to its main window against a bare Qt window:
// each side a process of its own, started anew a number of times, from the
// process's start to its window shown and the event loop running, plus its
// exit. The program (bench_arranque_programa) starts as main() starts it, on a
// configured shop's SQLite database in a program folder that holds the build's
// libraries; it is run once first with "--fases", printing what each step of
// start-up took. Prints the best and the median of each side and the ratio of
// the bests; asserts nothing.
//
//     bench_arranque [veces]     (default 15)

#include "Medida.h"
#include "testsupport/ProcesoHijo.h"
#include "testsupport/ProgramaPrueba.h"

#include <QDir>
#include <QProcess>
#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

double mide(const QString& programa, const QStringList& argumentos)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    const auto t0 = Cronometro::now();
    p.start(programa, argumentos);
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        ++g_mensajes;
        std::fprintf(stderr, "%s no terminó bien\n", qPrintable(programa));
    }
    return MsDesde(t0);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int veces = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QString compilada = CarpetaProgramaCompilada();
    EntornoPrueba entorno; // the children inherit its program folder
    for (const QFileInfo& f : QDir(compilada).entryInfoList(QDir::Files))
        QFile::link(f.absoluteFilePath(), entorno.carpeta() + f.fileName());
    {
        Conexion c;
        c.Open(entorno.carpeta() + QStringLiteral("Torvanela.mdb"));
        CreaEsquema(c);
        LlenaParametros(c);
        LlenaParametrosHard(c);
    }
    // The short-date format the set-up leaves for the shop's user; without it
    // start-up stops at the regional check on a machine in another locale.
    Regional::GuardaFormatoFechaCorta(QStringLiteral("dd/MM/yyyy"));
    qputenv("BENCH_ARRANQUE_AJUSTES", QFile::encodeName(QDir(entorno.carpeta() + QStringLiteral("../ajustes")).absolutePath()));

    const QString programaBench = QCoreApplication::applicationDirPath() + QStringLiteral("/bench_arranque_programa");
    const QString desnudo = QCoreApplication::applicationDirPath() + QStringLiteral("/bench_arranque_desnudo");
    mide(programaBench, {QStringLiteral("--fases")});
    std::vector<double> programa, ventana;
    for (int i = 0; i < veces; ++i) { // in turns, so that both see the same machine
        ventana.push_back(mide(desnudo, {}));
        programa.push_back(mide(programaBench, {}));
    }
    std::sort(programa.begin(), programa.end());
    std::sort(ventana.begin(), ventana.end());
    std::printf("Arranque hasta la ventana principal, %d veces (ms)\n", veces);
    std::printf("%-10s  %8s  %8s\n", "", "mejor", "mediana");
    std::printf("%-10s  %8.1f  %8.1f\n", "programa", programa.front(), programa[programa.size() / 2]);
    std::printf("%-10s  %8.1f  %8.1f\n", "ventana Qt", ventana.front(), ventana[ventana.size() / 2]);
    const double ratio = programa.front() / ventana.front();
    std::printf("ratio %.2fx%s\n", ratio, ratio <= 1.5 ? "" : "  (por encima de 1.5x)");
    if (g_mensajes)
        std::printf("¡%d mensajes durante la medida! Las cifras no valen.\n", g_mensajes);
    return g_mensajes ? 1 : 0;
}
