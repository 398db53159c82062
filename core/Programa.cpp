#include "core/Programa.h"

#include "core/Arranque.h"
#include "core/ConfiguracionAplicacion.h"
#include "platform/Precarga.h"
#include "platform/Sistema.h"

#include <QApplication>
#include <QMainWindow>

namespace {

// What start-up or the run left behind goes while the QApplication is still
// there: a database connection or a window left to the exit handlers would
// be torn down after Qt's own globals, and the process would crash on its way
// out. The first start and a refused copy end with the connection open; a
// closed main window is only queued for deletion when the loop ends.
void liberaPrograma()
{
    delete VentanaPrincipal();
    gConexion.reset();
    Sistema::LiberaInstanciaUnica();
}

} // namespace

int EjecutaPrograma()
{
    // The fonts are read while start-up opens the database and loads the
    // settings, which need none.
    PrecargaArranque precarga;
    QApplication::setApplicationName(QStringLiteral("Torvanela"));
    // The program ends through SalirAplicacion, not when a dialog closes.
    QApplication::setQuitOnLastWindowClosed(false);
    const int codigo = Main() == ResultadoArranque::Termina ? 0 : QApplication::exec();
    liberaPrograma();
    return codigo;
}
