#pragma once
// Reads a query's rows straight from the PostgreSQL client library, one row
// at a time as the server sends them, rather than through Qt's driver, which
// builds each value through a general parser (dates through the time-zone
// functions of the C library, row by row) and costs several times the
// server's own work. Values come out as the driver gives them, but for a
// NUMERIC of more digits than a double holds, which comes as its exact text,
// and types the driver knows and this reader does not, which come as text; a
// statement that gives no rows is done, with none.
#include <QSqlDatabase>
#include <QSqlError>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

typedef struct pg_conn PGconn;

// The client library's session under Qt's PostgreSQL driver; nullptr for
// any other engine.
PGconn* ManejadorPostgres(const QSqlDatabase& db);

enum class LecturaPostgres {
    Hecha,       // every row read, or the reader stopped
    NoDisponible, // nothing sent (not PostgreSQL, the session busy): read it the usual way
    Fallida,     // the query failed: the error is set as Qt's driver sets it
};

LecturaPostgres LeePostgres(const QSqlDatabase& db, const QString& sql, const std::function<bool(std::vector<QVariant>&)>& lector,
                            QStringList* campos, QSqlError& error);

// The same, pulled: each row read from the server only when asked for, so
// that a caller can take a few rows now and the rest later. The server
// sends rows as it makes them and waits while they are not taken.
class LectorPostgres {
public:
    explicit LectorPostgres(const QSqlDatabase& db);
    // Asks the server to stop and takes what it still sends, if the rows
    // were not all read: the session is free again.
    ~LectorPostgres();
    LectorPostgres(const LectorPostgres&) = delete;
    LectorPostgres& operator=(const LectorPostgres&) = delete;

    // Sends the query and waits for its first row (or its end): Fallida with
    // the error when the query fails at once, NoDisponible as LeePostgres.
    LecturaPostgres Empieza(const QString& sql, QStringList* campos, QSqlError& error);
    // Only sends it, for the server to work on it meanwhile: its failure, if
    // any, comes with the first Siguiente. NoDisponible if it was not sent.
    LecturaPostgres Envia(const QString& sql);
    // The next row; false after the last one, or when reading failed
    // (Fallo(), with the error set).
    bool Siguiente(std::vector<QVariant>& fila, QSqlError& error);
    bool Fallo() const { return m_fallo; }
    // Whether Siguiente would have its answer without waiting for the server.
    bool Lista();
    // Asks the server to stop the query, even inside a transaction (which it
    // spoils), so that dropping the reader does not wait for the query's end.
    void Cancela();

private:
    void tomaColumnas(const struct pg_result* r);
    struct Estado;
    std::unique_ptr<Estado> m;
    bool m_fallo = false;
};
