#pragma once
// Reads a query's rows straight from the PostgreSQL client library, one row
// at a time as the server sends them, for queries too large to read through
// Qt's driver: it builds each value through a general parser (dates through
// the time-zone functions of the C library, row by row) and costs several
// times the server's own work. Values come out as the driver gives them.
#include <QSqlDatabase>
#include <QSqlError>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <vector>

enum class LecturaPostgres {
    Hecha,       // every row read, or the reader stopped
    NoDisponible, // nothing read (not PostgreSQL, the session busy, a column type it does not read): read it the usual way
    Fallida,     // the query failed: the error is set as Qt's driver sets it
};

LecturaPostgres LeePostgres(const QSqlDatabase& db, const QString& sql, const std::function<bool(std::vector<QVariant>&)>& lector,
                            QStringList* campos, QSqlError& error);
