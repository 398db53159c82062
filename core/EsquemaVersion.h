#pragma once
// The schema version recorded in the database itself, so that every till
// sharing the database sees the same one. It lives in the one-row table
// VERSION_ESQUEMA, which is not one of the business tables.
#include "platform/Conexion.h"

#include <QString>

inline const char* const TablaVersionEsquema = "VERSION_ESQUEMA";

// The recorded version; an empty text when the database has no record.
// Throws ErrorBD when the record cannot be read.
QString LeeVersionEsquema(Conexion& c);

// Records the version, creating the table when it is missing. Throws ErrorBD.
void GrabaVersionEsquema(Conexion& c, const QString& version);
