#pragma once
// A barcode scanner is a keyboard that types a code's characters in a burst
// and ends with Enter. This is the one place that tells a scan from a person
// at the keyboard, for the whole program:
//
// - a scan is at least kCaracteresEscaneo characters, each arriving within
//   kPausaEscaneoMs of the one before, closed by Enter within that time of
//   the last one;
// - anything else is a person: a lone Enter, Space or Esc, a letter typed
//   on its own, a quantity and its Enter typed by hand.
//
// What a scan does:
// - in a screen that takes scans (Recibe), the screen gets the code, the
//   characters the scanner typed into one of its boxes taken back out;
// - while a message box or a window marked with RetieneEscaneos (the
//   checkout, the total window) is in front of that screen, the scan never
//   reaches that window: neither its characters (a letter that names a
//   button, a Space) nor its Enter answer it. The scan is held and handed to
//   the screen, in the order scanned, once nothing is in front of it any
//   more. Other windows (a look-up, the help) take a scan as typing;
// - with no such screen open a message box is never answered by a scan
//   either; the scan is dropped with a beep.
//
// In a window where a typed character acts instead of going into a box (a
// message box, the total window, a button), a character that may start a
// scan waits kPausaEscaneoMs before it acts, so that a person's key still
// does what it always did.
#include <QString>
#include <functional>

class QWidget;

inline constexpr int kCaracteresEscaneo = 4;
inline constexpr int kPausaEscaneoMs = 50;

// `pantalla` takes the scans made while it is shown: `accion` gets each
// code as the scanner read it (blanks included), one at a time and never
// while another window is in front of the screen. Until `pantalla` goes or
// SueltaEscaneos(pantalla). The rule is installed for the program if it was not.
void RecibeEscaneos(QWidget* pantalla, std::function<void(const QString& codigo)> accion);
void SueltaEscaneos(QWidget* pantalla);

// A scan made while `ventana` is in front of a screen that takes scans is
// held for that screen, never typed into `ventana` nor answering it.
void RetieneEscaneos(QWidget* ventana);

// Installs the rule for the whole program; once is enough, again does nothing.
void InstalaEscaneo();

// The clock keys are timed by, in milliseconds, for tests that play a
// scanner and a hand on a clock of their own; nullptr: the real one. Keys
// that carry the keyboard's own time are timed by it all the same.
void FijaRelojEscaneo(std::function<qint64()> reloj);

// The scans held for `pantalla` and not yet handed over.
int EscaneosRetenidos(QWidget* pantalla);
