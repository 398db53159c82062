#pragma once
// What every screen does the same way, each in one line of its constructor:
//
//     instalaTeclaPrevia(this);                       // function keys first
//     alMostrarPorPrimeraVez(this, [this] { carga(); }); // load, then centre
//
// The wait cursor is CursorEspera (core/FiltrosTeclado.h) and a caught
// error is reported with MuestraErrorCapturado (core/GeneralMod.h). Every
// way out of a screen (Esc, Salir/Cerrar) calls CierraPantalla(this).
#include <functional>

class QWidget;

// The screen sees every key before the control that has the focus: it is
// installed as the event filter of itself and of every child it has now, so
// its eventFilter() must hand on what it does not take.
void instalaTeclaPrevia(QWidget* pantalla);

// Runs `accion` once, when the screen is first shown, then places the screen
// over the main window (CentraForm) unless `centrar` is false.
void alMostrarPorPrimeraVez(QWidget* pantalla, std::function<void()> accion, bool centrar = true);

// Gives the keyboard to the screen's first control that can take it (shown,
// enabled, reached by Tab), unless one of its controls holds it already: a
// code typed or scanned as soon as the screen opens, or Esc, reaches it
// without a click. The frame of a child window would give it to the first
// control of its chain even when that one is hidden (a list of codes kept
// beside its names), and then nobody has it. Run after the load on first
// show, and by the main window each time it brings a child screen forward.
void TomaElTeclado(QWidget* pantalla);

// Whether a modal window that closed is still giving the keyboard back to
// the window it came from (it tries again for a short while): a test waits
// for it to end before it looks at which window holds the keyboard.
bool TecladoPorDevolver();

// Closes a screen whichever way the user leaves it: a child screen closes
// the window that holds it in the main window, so no empty frame stays
// behind there or in the Ventana menu; any other screen closes itself. The
// screen's closeEvent still decides (a run under way may refuse); false when
// it refused.
bool CierraPantalla(QWidget* pantalla);
