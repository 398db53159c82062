#pragma once
// The one-row settings tables (PARAMETROS, PARAMETROS_HARD, DATOS_EMPRESA):
// read the first row, and write it back with one statement that inserts the
// row when the table was empty and otherwise sets every row, since nothing
// keys them.
#include "platform/LiteralesSQL.h" // TextoSQL, for the callers building the literals

#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <optional>

class Conexion;

// The first row of the table, its columns keyed in upper case; nullopt when
// the table has no row. Throws ErrorBD.
std::optional<QVariantMap> LeeFilaUnica(Conexion& conexion, const QString& tabla);

// Whether the table holds no row at this moment. A write asks again inside its
// transaction rather than trusting what its screen saw at load: by then
// another till may have saved the first row (an insert would add a second
// one) or the row may have gone (an update would set nothing and the screen
// would still say it saved). Throws ErrorBD.
bool SinFilaUnica(Conexion& conexion, const QString& tabla);

// "insert into T (c1,c2) values (v1,v2)" or "update T set c1=v1, c2=v2"
// (no where clause). `literales` are SQL literals already, one per column.
QString SentenciaFilaUnica(const QString& tabla, const QStringList& columnas, const QStringList& literales, bool insertar);

// A whole number typed in a digits-only box as a bare SQL number; "Null" when
// empty. A paste can bypass a key filter, so anything that is not a plain
// whole number throws ErrorBD instead of reaching the statement.
QString EnteroSQL(const QString& texto, const QString& campo);
