#pragma once
// What a key or an input method's text types, as the scan rule reads it
// (core/Escaneo.h), and the controls it types into.
#include <QString>

class QKeyEvent;
class QLineEdit;
class QWidget;

// A box a typed character goes into (and out of which a scan's characters
// are taken back); in any other control a character acts.
QLineEdit* CajaDeTexto(QWidget* w);
// A control a typed character goes into as text.
bool EscribeTexto(QWidget* w);

// The Shift a scanner holds for a capital letter, and the like.
bool EsModificador(int tecla);
bool EsIntro(const QKeyEvent* tecla);

// The character a key types, a blank and a dead key's sign included: what
// a scanner sends for a code. Empty for any other key.
QString CaracterDe(const QKeyEvent* tecla);

// An input method's text as the keys that made it were typed: a dead key
// and the next one make one letter (^ and A, Â; ^ and 1, ¹), which a code
// never holds.
QString ComoTecleado(const QString& compuesto);
