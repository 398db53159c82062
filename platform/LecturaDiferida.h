#pragma once
// A query's rows read only as they are asked for, on a connection of its own
// to the same database: the program's connection stays free, and outside any
// transaction, while a report takes the rows of its first page now and the
// rest later. The connection is done with once the last row is read, or with
// the reader: closed, or on the server kept for the next report when the
// reading ended well. Values are the ones Conexion::Recorre gives.
#include "Conexion.h"
#include "ErrorBD.h"

#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

enum class LecturaPostgres;
class QSqlDatabase;
class QSqlError;
struct sqlite3;

class LecturaDiferida {
public:
    // Opens the connection to `origen` (as Conexion::Open takes it) and runs
    // the query up to its first row, so that a query that fails throws
    // ErrorBD here, worded as Conexion words it.
    LecturaDiferida(const QString& origen, const QString& sql);
    // The same from the program's connection, on the server in a session
    // it keeps for reports: the one the last report left, if any.
    LecturaDiferida(Conexion& programa, const QString& sql);
    ~LecturaDiferida();
    LecturaDiferida(const LecturaDiferida&) = delete;
    LecturaDiferida& operator=(const LecturaDiferida&) = delete;

    // The next row; false after the last one. Throws ErrorBD when reading
    // fails. Either way the connection is done with then.
    bool Siguiente(std::vector<QVariant>& fila);
    // Whether rows are still to be given.
    bool Abierta() const;
    // Whether the engine has answered what was last asked of it, so that
    // the rows that follow come without waiting for its work.
    bool Lista() const;

private:
    LecturaDiferida(const QString& origen, const QString& sql, std::weak_ptr<Conexion::SesionGuardada> guardado);
    struct Estado;
    bool empieza(QSqlError& error);
    bool empiezaSQLite(sqlite3* h, QSqlError& error);
    bool empiezaServidor(const QSqlDatabase& db, QSqlError& error);
    QString limitada() const;
    bool leeFila(std::vector<QVariant>& fila, QSqlError& error);
    LecturaPostgres siguienteBloque(QSqlError& error, bool espera = true);
    void cierra(bool guardar = false);
    void sinFilasCierra();
    void suelta(bool guardar);
    std::unique_ptr<Estado> m;
};
