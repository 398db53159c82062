#pragma once
// The condition the find dialog hands back to a maintenance screen, built
// without any widget so that it can be checked on both engines.
#include "platform/Dialecto.h"

#include <QDate>
#include <QString>

enum class ComparaTexto { Contiene, Igual, Distinto };

// A field counts as a date when its column name starts with "FECHA".
bool EsCampoFecha(const QString& columna);

// "<y> <condition>" (y is "where" or "and"): a text compared ignoring case
// and accents, as text whatever the column's type; a date compared by its
// day with one of "<", "<=", "=", ">=", ">", "<>".
QString CondicionTexto(const QString& y, const QString& columna, const QString& valor, ComparaTexto comparacion,
                       const Dialecto& dialecto);
QString CondicionFecha(const QString& y, const QString& columna, const QString& operador, const QDate& fecha,
                       const Dialecto& dialecto);
