#pragma once
#include <QString>

// Settings values written straight into a settings file of our own (INI),
// where a value must go to a store other than the program's usual one.
namespace RegistroMod {
// Writes one text value and makes sure it reached the file; false when the
// file could not be written (no rights, a folder in its place...).
bool EscribeValorRegistro(const QString& archivo, const QString& nombre, const QString& valor);
}
