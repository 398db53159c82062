#pragma once
// The plan an engine makes for a statement, its steps joined by " | ", so
// that a test can see which index a statement is read through: SQLite's
// EXPLAIN QUERY PLAN (without statistics, as a shop's file has none), or the
// server's EXPLAIN with sequential scans made dear, so that a test's small
// tables still show whether a condition can use an index at all.
#include "platform/Conexion.h"

#include <QStringList>

inline QString PlanConsulta(Conexion& c, const QString& sql)
{
    QStringList pasos;
    if (c.dialecto().motor() == Motor::SQLite) {
        for (const auto& fila : c.Consulta(QStringLiteral("EXPLAIN QUERY PLAN ") + sql).filas)
            pasos << fila[3].toString();
        return pasos.join(QStringLiteral(" | "));
    }
    c.Execute(QStringLiteral("SET enable_seqscan = off"));
    try {
        for (const auto& fila : c.Consulta(QStringLiteral("EXPLAIN ") + sql).filas)
            pasos << fila[0].toString().trimmed();
    } catch (...) {
        c.Execute(QStringLiteral("RESET enable_seqscan"));
        throw;
    }
    c.Execute(QStringLiteral("RESET enable_seqscan"));
    return pasos.join(QStringLiteral(" | "));
}
