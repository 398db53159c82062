/*
 * Writes one value to an INI file, syncing before it reads the error status.
 */
#include "RegistroMod.h"

#include <QSettings>

namespace RegistroMod {
bool EscribeValorRegistro(const QString& archivo, const QString& nombre, const QString& valor)
{
    QSettings s(archivo, QSettings::IniFormat);
    s.setValue(nombre, valor);
    s.sync();
    return s.status() == QSettings::NoError;
}
}
