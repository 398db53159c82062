#pragma once
// Today's copy of the shop's database, made while the shop goes on working:
// SQLite through its online backup (a consistent snapshot from a connection
// of its own), PostgreSQL through pg_dump. Either is written under a
// temporary name in the target folder, flushed to disk and only then renamed
// to the copy's name, so a failed or killed copy never leaves a half file
// under that name nor spoils an earlier copy of the same day.
#include "platform/Conexion.h"

#include <QDate>
#include <QString>

// The copy's file name: "Torvanela" + ddmmyy + ".mdb" for the SQLite file,
// ".backup" for a PostgreSQL dump in pg_dump's custom format.
QString NombreCopia(const QDate& dia, const Conexion& c);

// Where copies go: the user's home folder, ending in "/".
QString CarpetaCopias();

// Copies the database of `c` to `carpeta` + `nombre`, replacing an earlier
// copy of that name only once the new one is whole. Leftover temporary files
// of a copy that was killed are removed first. Throws ErrorBD with a Spanish
// description on failure; the connection `c` is not touched.
void HazCopiaSeguridad(Conexion& c, const QString& carpeta, const QString& nombre);

// The two ways, for tests: the SQLite file at `origen`, or the server at the
// URL `origen`, to the file `destino` by way of a temporary file beside it.
void CopiaSQLite(const QString& origen, const QString& destino);
void CopiaPostgreSQL(const QString& origen, const QString& destino);

// The temporary files of copies under way or killed in a folder start so.
inline const char* const PrefijoTemporalCopia = ".TorvanelaCopia-";
