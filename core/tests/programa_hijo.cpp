// The program as a shop starts it, in a process of its own with a configured
// shop's database, leaving by the path its argument names:
//   salir    Ctrl+Q on the main window, the leaving question answered Yes;
//   cerrar   the main window's close, answered Yes;
//   primera  a first start: it ends after the settings screens;
//   segunda  another copy holds the till: this one is refused;
//   abierta  the event loop ends with the main window still open.
// Its exit code is the program's; every message goes to stderr.
#include "core/Arranque.h"
#include "core/Esquema.h"
#include "core/Programa.h"
#include "platform/Mensajes.h"
#include "platform/Regional.h"
#include "platform/Sistema.h"
#include "testsupport/Entorno.h"
#include "testsupport/ProgramaPrueba.h"

#include <QApplication>
#include <QMainWindow>
#include <QTimer>
#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QString modo = app.arguments().value(1);
    EntornoPrueba entorno;
    // The date format a configured shop has, whatever the machine's locale.
    Regional::GuardaFormatoFechaCorta(QStringLiteral("dd/MM/yyyy"));
    {
        Conexion c;
        c.Open(entorno.carpeta() + QStringLiteral("Torvanela.mdb"));
        CreaEsquema(c);
        if (modo != QLatin1String("primera")) {
            LlenaParametros(c);
            LlenaParametrosHard(c);
        }
        c.Close();
    }
    InstalaRespuestas([](const QString& texto, int, const QString&) {
        std::fprintf(stderr, "MSG %s\n", texto.toUtf8().constData());
        return vbYes;
    });
    InstalaPantallasPrimeraEjecucion([](const QString& pantalla) {
        std::fprintf(stderr, "PANTALLA %s\n", pantalla.toUtf8().constData());
    });
    if (modo == QLatin1String("segunda"))
        Sistema::AdquiereInstanciaUnica(); // the copy already running
    QTimer::singleShot(0, [modo] {
        QMainWindow* ventana = VentanaPrincipal();
        if (!ventana)
            return;
        ventana->show();
        if (modo == QLatin1String("salir")) {
            if (!QTest::qWaitForWindowActive(ventana))
                std::fprintf(stderr, "la ventana principal no se activa\n");
            QTest::keyClick(ventana, Qt::Key_Q, Qt::ControlModifier);
        }
        else if (modo == QLatin1String("abierta"))
            QCoreApplication::exit(0);
        else
            ventana->close();
    });
    return EjecutaPrograma();
}
