#pragma once
#include <QString>

// The short-date format the program needs, checked and written for the
// current user and for the users created from now on.
namespace FormatoRegional {
// The format written by the set-up.
inline const QString FormatoCorrecto = QStringLiteral("dd/MM/yyyy");

// 1 January 2000 in the user's current short-date format.
QString FechaDePrueba();
// True when that sample shows two-digit day and month, a four-digit year and "/".
bool EsCorrecta(const QString& muestra);

struct Resultado {
    bool usuarioActual = false;
    bool usuariosNuevos = false;
};
// Writes the right format for the current user and for new users; says which write held.
Resultado Establece();
}
