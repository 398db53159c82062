#pragma once
// This program's hold on its till number: taken at start-up, given back on
// leaving. The till's screens (sale, closing, float) open only while it is
// held: two programs on one till number would number, repair and close each
// other's tickets.
#include <QString>

class CandadoCaja;

// Takes till gbytNumCaja on gConexion. False, the cashier told
// "La caja N ya está en uso en otro puesto.", when another program holds it;
// the program goes on without the till's screens.
bool ReservaCajaAlArrancar();

// Keeps the till's screens shut for this run, whether its number is held or
// not: the cashier is told `motivo` now and whenever one of them is asked for
// (a database this program could not bring up to date, where every sale line
// would fail); `detalles`, shown only on asking, the first time.
void CierraCaja(const QString& motivo, const QString& detalles = QString());

// True when `pantalla` may open: any screen but the till's, or the till's
// while its number is held (or was never asked for). Otherwise tells the
// cashier and answers false.
bool PuedeAbrirPantalla(const QString& pantalla);

// True while this program may write on its till's tickets: its number held
// (or never asked for). Otherwise tells the cashier and answers false, as
// after another program took the till while the server connection was lost.
bool PuedeEscribirEnCaja();

// The hold itself, for leaving and for a connection opened anew.
CandadoCaja& CandadoDeCaja();

// Gives the number back and forgets a refusal (leaving, tests).
void LiberaCaja();
