#pragma once
#include "Conexion.h"
#include "LiteralesSQL.h"

#include <QDateTime>
#include <QVariant>

// What the recordset's reads by key and its look-up of a row by its key
// share: a value of a row as the literal its column is compared with.
// A value as an SQL literal, to compare a column with.
inline QString LiteralValor(const QVariant& v, const Dialecto& d)
{
    switch (v.typeId()) {
    case QMetaType::QDate:
        return d.Fecha(v.toDate());
    case QMetaType::QDateTime: {
        // To the millisecond: a key of whole seconds would read the row again.
        const QDateTime m = v.toDateTime();
        QString t = d.FechaHora(m);
        if (m.time().msec() != 0)
            t.insert(t.size() - 1, m.toString(QStringLiteral(".zzz")));
        return t;
    }
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QMetaType::Double:
    case QMetaType::Float: // the shortest text that reads back as the same number
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return v.toString();
    default:
        // Texts, and numbers beyond a double's digits, which the server hands
        // over as their exact text and compares with the column's own type.
        return LiteralSQL(v.toString());
    }
}
