#pragma once
// A barcode scanner is a keyboard that types a code's characters and ends
// with Enter. This is the one place that tells a scan from a person at the
// keyboard, for the whole program. It judges what was typed and where, with
// the keys timed by the keyboard's own time stamps where they carry them (by
// when they are read otherwise), never by when a busy program got to them.
//
// A run is the characters typed into one control with no other key between
// them; dead keys (^ ` ´ ¨) and an input method's text are characters of it
// as the scanner typed them. A scanner lets go of each key before the next
// and never repeats one, so the run starts afresh after
// - a key held down: repeating (as the desktop marks it) more than
//   kSilencioMs after it went down, or still down when the next one goes
//   down (a person's key just before a scan stays the person's);
// - a pause longer than kSilencioMs: what came before it acts as a
//   person's. A loaded machine or a scanner can stall that long inside a
//   code all the same, so it is kept as the head the stall left, for up to
//   kParonMaximoMs, and judged with the run that follows it in the same
//   control.
// Closed by Enter within kParonMaximoMs, the run (with the head a stall
// left) is judged once: timing decides where it clearly tells, what is
// typed where it cannot.
// - A code may start at its first key, or after a pause longer than
//   kPausaEscaneoMs and than the code's own pace by half of that. The end
//   that is a code of the catalogue of the screen taking scans is a scan;
//   failing one, the end with a sound EAN-13, EAN-8 or UPC-A check digit.
//   Either at a scanner's pace, a stall or two aside (up to a third of its
//   pauses): such a code is a scan across the stalls in it, wherever it
//   lands. Of several of a kind, the latest start: the characters before it
//   are the person's (the quantity or price typed), keep every digit, and
//   stay in their box or act as typed; but keys that came at a scanner's
//   pace from an earlier start of such a code are that code's. A person's
//   key just before a scan and a stall inside a code on a loaded machine
//   look alike: what is typed tells them apart;
// - with no code in it, timing parts it at its last pause far out of the
//   pace of the keys after it (as long as a code's start), when those come
//   at a scanner's pace from the very next one. With Enter within
//   kSilencioMs of its last key, the end from there (or the whole run,
//   unparted) is a scan when it has kCaracteresEscaneo characters or more,
//   half of its pauses within kPausaEscaneoMs (a scanner), or
//   kCaracteresCodigo or more, half of them within kPausaLentaMs (a slow
//   scanner: no one keeps that pace typing);
// - at a person's pace throughout it is a scan only when it is a code of
//   kCaracteresCodigo characters or more and longer than the box it went
//   into (no hand types that into a quantity), or kCaracteresCodigo digits
//   closed within kSilencioMs where no one types a code (a message box, a
//   window marked with NadieTecleaCodigos: the checkout and its amount
//   tendered, the total window).
// A pace counts a run's pauses and the one before its Enter. Anything else
// is a person: a lone Enter, Space or Esc, a letter, a key held down, a
// quantity or a price typed by hand (too long for its box included: the box
// refuses it), a number typed into a look-up. A quantity or a price never
// takes its digits from a code of the catalogue or with a sound check
// digit; a stall inside a code that is neither parts it like a person's
// keys before a scan.
//
// What a scan does:
// - in a screen that takes scans (Recibe), the screen gets the code, the
//   characters the scanner typed into one of its boxes taken back out;
// - while any other window is in front of that screen (a message box, a
//   notice its opening shows, the checkout, a look-up, the new-customer
//   window, a list's popup, the total window), the scan never reaches that
//   window: neither its characters nor its Enter act there. It is held and
//   handed to the screen, in the order scanned, once nothing is in front of
//   it and the screen is idle: its opening done, back in its own event
//   loop, no wait notice up and no transaction open;
// - with no such screen open a message box is never answered by a scan
//   either; the scan is dropped with a beep. Elsewhere a scan is typing.
//
// In a control where a typed character acts instead of going into a box (a
// button, a list, the total window) in a message box or in front of a
// screen that takes scans, characters wait until they are known to be a
// person's: a key that is no character, Enter closing no scan, or
// kSilencioMs with no key.
#include <QString>
#include <functional>

class QWidget;

inline constexpr int kCaracteresEscaneo = 4;
inline constexpr int kCaracteresCodigo = 8;
inline constexpr int kPausaEscaneoMs = 50;
inline constexpr int kPausaLentaMs = 90;
inline constexpr int kSilencioMs = 300;
inline constexpr int kParonMaximoMs = 1000;

// `pantalla` takes the scans made while it is shown: `accion` gets each
// code as the scanner read it (blanks included), one at a time and never
// while another window is in front of the screen. `esCodigo` tells a code
// of its catalogue (blanks trimmed); without it only a check digit tells a
// code. Until `pantalla` goes or SueltaEscaneos(pantalla). The rule is
// installed for the program if it was not.
void RecibeEscaneos(QWidget* pantalla, std::function<void(const QString& codigo)> accion,
                    std::function<bool(const QString& codigo)> esCodigo = nullptr);
void SueltaEscaneos(QWidget* pantalla);

// `ventana` is where no one types a code: a run of kCaracteresCodigo digits
// closed by Enter there is a scan at whatever pace.
void NadieTecleaCodigos(QWidget* ventana);

// Installs the rule for the whole program; once is enough, again does nothing.
void InstalaEscaneo();

// The clock keys are timed by, in milliseconds, for tests that play a
// scanner and a hand on a clock of their own; nullptr: the real one. Keys
// that carry the keyboard's own time are timed by it all the same; the
// silence that lets a held character act is measured on this clock.
void FijaRelojEscaneo(std::function<qint64()> reloj);

// The scans held for `pantalla` and not yet handed over.
int EscaneosRetenidos(QWidget* pantalla);
