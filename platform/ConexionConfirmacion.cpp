// The transaction: its savepoints on the server, its id, and what became of
// a COMMIT whose answer was lost.
#include "Conexion.h"
#include "ConexionInterna.h"
#include "LecturaPostgres.h"
#include "LiteralesSQL.h"

#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <libpq-fe.h>
#include <utility>

// A statement after its transaction was lost with the session, before the
// code that began it has ended it.
const QString kTransaccionPerdida = QStringLiteral(
    "La operación en curso se perdió con la conexión con el servidor de la base de datos y no se ha grabado nada de "
    "ella: repítala.");

// On PostgreSQL a failed statement spoils the whole transaction; a savepoint
// before each statement keeps it usable, as on SQLite. The previous
// savepoint is released in the same round trip as the new one is set.
//
// Before the transaction's first write the same round trip takes its id on
// the server (which the write would have it take anyway), so that a COMMIT
// whose answer is lost can be asked about without a round trip of its own.
void Conexion::ponPuntoSeguro(bool conId)
{
    if (!(m_enTransaccion && m_dialecto.motor() == Motor::PostgreSQL))
        return;
    conId = conId && m_idTransaccion.isEmpty();
    QString sql = m_puntoAbierto ? QStringLiteral("RELEASE SAVEPOINT torvanela_sp; SAVEPOINT torvanela_sp")
                                 : QStringLiteral("SAVEPOINT torvanela_sp");
    if (conId) {
        // Straight through the client library, which hands over every
        // statement's result (Qt's driver only the first).
        if (PGconn* pg = ManejadorPostgres(baseDatos())) {
            if (PQstatus(pg) == CONNECTION_OK && !PQisBusy(pg)
                && PQsendQuery(pg, (sql + QStringLiteral("; select pg_current_xact_id()::text")).toUtf8().constData())) {
                bool bien = true;
                QString id;
                while (PGresult* r = PQgetResult(pg)) {
                    const ExecStatusType estado = PQresultStatus(r);
                    if (estado == PGRES_TUPLES_OK)
                        id = QString::fromLatin1(PQgetvalue(r, 0, 0));
                    else if (estado != PGRES_COMMAND_OK)
                        bien = false;
                    PQclear(r);
                }
                if (bien && !id.isEmpty()) {
                    m_puntoAbierto = true;
                    m_idTransaccion = id;
                }
                return;
            }
        }
    }
    if (QSqlQuery(baseDatos()).exec(sql))
        m_puntoAbierto = true;
}

void Conexion::vuelveAlPuntoSeguro()
{
    if (m_puntoAbierto && m_enTransaccion)
        QSqlQuery(baseDatos()).exec(QStringLiteral("ROLLBACK TO SAVEPOINT torvanela_sp"));
}

void Conexion::BeginTrans(bool instantanea)
{
    if (m_transaccionPerdida)
        throw ErrorBD(3704, kTransaccionPerdida);
    if (m_enTransaccion)
        throw ErrorBD(3033, QStringLiteral("Ya hay una transacción en curso."));
    // IMMEDIATE takes the write lock at once, so two tills never deadlock
    // upgrading a read lock; no one else writes until it ends, so every read
    // sees one state of the database. The server needs to be asked for that.
    // On the server, in the same round trip: a transaction of the program
    // left idle (the program hangs) is ended with its session after a
    // while, and its locks with it. (Only the program's own transactions:
    // a report read apart keeps its snapshot while the user reads it.)
    const QString inactividad = QStringLiteral("; SET LOCAL idle_in_transaction_session_timeout = '%1s'").arg(InactividadTransaccionS);
    Execute(m_dialecto.motor() == Motor::SQLite ? QStringLiteral("BEGIN IMMEDIATE")
            : instantanea                       ? QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ") + inactividad
                                                : QStringLiteral("BEGIN") + inactividad);
    m_enTransaccion = true;
    m_puntoAbierto = false;
    m_idTransaccion.clear();
    m_escrituraSinId = false;
}

void Conexion::CommitTrans()
{
    if (std::exchange(m_transaccionPerdida, false))
        throw ErrorBD(3704, kTransaccionPerdida); // ends it: nothing of it was kept
    if (!m_enTransaccion)
        throw ErrorBD(3034, QStringLiteral("No hay ninguna transacción en curso."));
    const QString confirma = QStringLiteral("COMMIT");
    if (m_dialecto.motor() != Motor::PostgreSQL) {
        m_enTransaccion = false;
        try {
            Execute(confirma);
        } catch (...) {
            if (sesionAbierta())
                QSqlQuery(baseDatos()).exec(QStringLiteral("ROLLBACK"));
            throw;
        }
        return;
    }
    // Its id, unless it is known or nothing was written: writes made on the
    // session itself (prepared statements) come without it.
    m_enTransaccion = false;
    QString id = m_idTransaccion;
    if (id.isEmpty() && m_escrituraSinId) {
        QSqlQuery q(baseDatos());
        if (q.exec(QStringLiteral("select coalesce(pg_current_xact_id_if_assigned()::text, '')")) && q.next()) {
            id = q.value(0).toString();
        } else if (const QSqlError e = q.lastError(); seHaPerdido(e)) {
            reconecta(); // the transaction is gone with its session: nothing of it was kept
            throw perdidaEnCurso(e);
        } else {
            id = QStringLiteral("?"); // not known: the outcome of a lost COMMIT could not be told
        }
    }
    QSqlError error;
    {
        QSqlQuery q(baseDatos());
        if (q.exec(confirma))
            return;
        error = q.lastError();
    }
    if (!seHaPerdido(error)) {
        if (sesionAbierta())
            QSqlQuery(baseDatos()).exec(QStringLiteral("ROLLBACK"));
        throw traduce(error, confirma);
    }
    // A COMMIT is never sent again: on a new session it would commit nothing
    // and say it had. What the first one did is asked instead.
    averiguaConfirmacion(id, error);
}

void Conexion::averiguaConfirmacion(const QString& id, const QSqlError& error)
{
    const QString porPreguntar = id == QLatin1String("?") ? QString() : id; // "?": not known
    try {
        reconecta();
    } catch (const ErrorBD&) {
        throw incierta(error, porPreguntar); // asked again once the server is back
    }
    if (id.isEmpty())
        return; // nothing was written: nothing was lost
    const QString estado = porPreguntar.isEmpty() ? QString() : estadoTransaccion(porPreguntar);
    if (estado == QLatin1String("committed"))
        return;
    if (estado == QLatin1String("aborted"))
        throw perdidaEnCurso(error);
    throw incierta(error, porPreguntar);
}

QString Conexion::estadoTransaccion(const QString& id)
{
    // The server ends the old session's transaction as soon as it sees the
    // session gone, a moment after: until then it is still "in progress".
    QElapsedTimer reloj;
    reloj.start();
    for (;;) {
        QString estado;
        QSqlQuery q(baseDatos());
        if (q.exec(QStringLiteral("select pg_xact_status(%1::xid8)").arg(LiteralSQL(id))) && q.next())
            estado = q.value(0).toString();
        else if (seHaPerdido(q.lastError()))
            marcaPerdida(); // the next ask opens it anew
        if (estado != QLatin1String("in progress") || reloj.elapsed() > EsperaBloqueoMs)
            return estado;
        QThread::msleep(20);
    }
}

ErrorBD Conexion::incierta(const QSqlError& error, const QString& id)
{
    m_idIncierta = id;
    return resultadoIncierto(error);
}

Conexion::Desenlace Conexion::AveriguaIncierta()
{
    if (m_idIncierta.isEmpty())
        return Desenlace::Incierta;
    try {
        aseguraSesion();
    } catch (const ErrorBD&) {
        return Desenlace::Incierta; // the server is still out of reach
    }
    const QString estado = estadoTransaccion(m_idIncierta);
    if (estado == QLatin1String("committed"))
        return Desenlace::Grabada;
    if (estado == QLatin1String("aborted"))
        return Desenlace::NoGrabada;
    return Desenlace::Incierta;
}

void Conexion::RollbackTrans()
{
    if (std::exchange(m_transaccionPerdida, false))
        return; // the server undid it when the session ended
    if (!m_enTransaccion)
        throw ErrorBD(3034, QStringLiteral("No hay ninguna transacción en curso."));
    m_enTransaccion = false;
    Execute(QStringLiteral("ROLLBACK"));
}

void Conexion::Deshaz() noexcept
{
    try {
        if (m_enTransaccion || m_transaccionPerdida)
            RollbackTrans();
    } catch (...) {
    }
}
