#pragma once
#include <QString>

// The per-user settings store of the program (the registry's place):
// application "Torvanela", sections such as "Config". Values are text.
QString GetSetting(const QString& seccion, const QString& clave, const QString& defecto = QString());
// Returns false when the store could not be written.
bool SaveSetting(const QString& seccion, const QString& clave, const QString& valor);
