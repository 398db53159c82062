#pragma once
#include <QString>
#include <functional>

class QMainWindow;

// How start-up ended: the main window is up and the event loop carries on,
// or the process must end now (second copy, bad regional format, no
// database, a first-run case).
enum class ResultadoArranque { Continua, Termina };

// The program's start: one copy only, the program folder, the regional date
// format, the database, its schema, every setting, the first-run screens and
// the main window where the user left it.
ResultadoArranque Main();

// (Re)opens gConexion on the configured database: the SQLite file
// Torvanela.mdb of the program folder (created with the full schema when
// missing) or the PostgreSQL server of the setting BaseDatos.
bool ConectaBD();

// Saves the main window's place, closes the connection and ends the program.
void SalirAplicacion();

// The main window once start-up has shown it.
QMainWindow* VentanaPrincipal();

// The first-run screens, shown modally one after another ("DatosEmpresaFrm",
// "ParametrosFrm", "ParametrosHardFrm"). By default the real screens are
// shown; tests install their own (nullptr shows nothing).
using MuestraPantallaPrimeraEjecucion = std::function<void(const QString& pantalla)>;
void InstalaPantallasPrimeraEjecucion(MuestraPantallaPrimeraEjecucion muestra);
