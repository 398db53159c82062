#pragma once
#include "platform/ErrorBD.h"

#include <QRegularExpression>
#include <QString>

// Every apostrophe doubled, so that a typed text can stand between
// apostrophes in SQL.
inline QString ComillaSQL(const QString& texto)
{
    QString r = texto;
    return r.replace(QLatin1Char('\''), QStringLiteral("''"));
}

// A text as an SQL literal: between apostrophes, every apostrophe inside
// doubled. Every text that goes into a statement goes through here.
inline QString LiteralSQL(const QString& texto)
{
    return QLatin1Char('\'') + ComillaSQL(texto) + QLatin1Char('\'');
}

// A typed text for a column that may be empty: "Null" when empty, otherwise
// its literal.
inline QString TextoSQL(const QString& texto)
{
    return texto.isEmpty() ? QStringLiteral("Null") : LiteralSQL(texto);
}

// A number typed as a code or key, checked before it goes into SQL unquoted
// (a paste bypasses the key filters); either decimal mark is read. Throws
// ErrorBD for anything that is not a number.
inline QString NumeroSQL(const QString& texto)
{
    static const QRegularExpression numero(QStringLiteral("^[+-]?\\d+(?:[.,]\\d+)?$"));
    const QString t = texto.trimmed();
    if (!numero.match(t).hasMatch())
        throw ErrorBD(13, QStringLiteral("No coinciden los tipos: '%1' no es un número.").arg(texto));
    return QString(t).replace(QLatin1Char(','), QLatin1Char('.'));
}
