#pragma once
#include <QString>

// Every apostrophe doubled, so that a typed text can stand between
// apostrophes in SQL.
inline QString ComillaSQL(const QString& texto)
{
    QString r = texto;
    return r.replace(QLatin1Char('\''), QStringLiteral("''"));
}
