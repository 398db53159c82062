#pragma once
// A numeric code and the box that shows it. A code with more digits than its
// box shows cut there, and a save or a delete made from the box would name
// another row; so such a code is refused where it enters: the numbering of
// new codes and the import. No widget here.
#include <QString>
#include <QtGlobal>

// The "Código" box of customers and suppliers: their screens and the
// checkout's new customer.
inline constexpr int CifrasCodigoTercero = 6;

// Whether `codigo` shows whole in a box of `cifras` characters.
bool CodigoCabe(qint64 codigo, int cifras);

// What the user reads when the next code of a numbering would not fit the
// box `casilla` (its caption) of `cifras` characters; the caller adds what
// the user can do.
QString SiguienteCodigoNoCabe(qint64 codigo, int cifras, const QString& casilla);
