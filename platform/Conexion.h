#pragma once
#include "Dialecto.h"
#include "ErrorBD.h"
#include <QSqlDatabase>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

struct EsperaFichero;

// The one database connection: an SQLite file, or a PostgreSQL server given
// as "postgresql://user:password@host:port/db".
//
// Beside Conexion.cpp (opening, a lost session opened anew, statements run
// and rows read), each of its jobs is a file of its own: the program's SQL
// functions on SQLite (FuncionesSQLite.cpp), engine errors told in the
// program's words (ConexionErrores.cpp), which reference a write broke
// (ConexionRelacion.cpp), what a statement leaves behind, told from its text
// (ConexionAlcance.cpp), the transaction with the fate of a COMMIT whose
// answer was lost (ConexionConfirmacion.cpp), and the wait for the file
// another till holds (ConexionEspera.cpp). ConexionInterna.h is what they
// share.
class Conexion {
public:
    // How long a statement waits for a row or table another till holds
    // before it fails with the busy-database message, so that a till never
    // freezes without a word behind a long write of another. On the file
    // database a wait past a second puts up a notice that says so.
    static constexpr int EsperaBloqueoMs = 5000;
    // How long opening a server session waits for the server to answer.
    static constexpr int EsperaConexionS = 10;
    // How long the server lets a transaction of this program (BeginTrans)
    // sit idle before it ends its session: the program never waits on
    // anyone with a transaction open, so one idle that long belongs to a
    // program that hangs, and its locks hold the other tills.
    static constexpr int InactividadTransaccionS = 60;
    // A session whose other end has gone silent (a machine off or cut from
    // the network) is found dead, by either side, after about this long.
    static constexpr int SilencioRedS = 60;

    enum Estado { Cerrada = 0, Abierta = 1 };

    Conexion();
    ~Conexion();
    Conexion(const Conexion&) = delete;
    Conexion& operator=(const Conexion&) = delete;

    // Opens the SQLite file or the server URL; throws ErrorBD on failure.
    void Open(const QString& origen);
    // Closes it for good: no statement runs until it is opened again. (A
    // server session lost under the program is not closed: the next action
    // opens it anew, however many tries that takes.)
    void Close();
    // Abierta from Open to Close, a server session lost meanwhile included
    // (the next statement opens it anew).
    int State() const;

    // Runs a statement; returns the rows it changed; throws ErrorBD.
    int Execute(const QString& sql);
    // The same with "?" placeholders bound to `valores` in order, so that a
    // typed text is stored exactly as it stands (a Null QVariant is Null).
    int Execute(const QString& sql, const QVariantList& valores);
    // Throws the ErrorBD that Execute throws when a text value holds a NUL,
    // for code that binds values to statements of its own.
    static void CompruebaValores(const QVariantList& valores);
    // Runs a statement; on failure records the error (Err) and returns -1.
    int EjecutaSinError(const QString& sql);

    // `instantanea`: every statement of the transaction sees the database as
    // it stood at its first one (a snapshot), whatever other tills commit
    // meanwhile; a row another till changed since makes the writing of it
    // fail as a busy database. For work that must write exactly what it read.
    //
    // A transaction whose server session was lost is gone with it, and so is
    // what it wrote. Until the code that began it ends it (RollbackTrans, or
    // CommitTrans, which then fails), every statement on this connection is
    // refused, so that nothing meant for that transaction is written on its
    // own in autocommit on the new session.
    //
    // A COMMIT whose answer the server never gave (the session lost just
    // after sending it) has an unknown outcome: the session is opened anew
    // and the server is asked what became of the transaction. Committed, and
    // CommitTrans returns as after any commit; rolled back, and it throws
    // the lost-session error that asks to repeat the operation; still not
    // known, and it throws one that asks to check before repeating.
    //
    // That last error is told by EsIncierta, and the server can be asked
    // again later, once it can be reached (AveriguaIncierta).
    void BeginTrans(bool instantanea = false);
    void CommitTrans();
    void RollbackTrans();
    // Rolls back the transaction in course, if any, ignoring a failure of
    // the rollback itself: the caller is already handling the error that
    // made it undo, and that is the one worth reporting.
    void Deshaz() noexcept;
    bool EnTransaccion() const { return m_enTransaccion; }

    // What became of a write whose answer was lost with the session.
    enum class Desenlace { Grabada, NoGrabada, Incierta };
    // Whether the error says that what became of a write could not be told:
    // the server may have stored it or not. Every caller tells it by this.
    static bool EsIncierta(const ErrorBD& e);
    // Asks the server again, for up to EsperaBloqueoMs, what became of the
    // last write that ended with that error (the id of its transaction is
    // kept), opening the session anew when it was lost. Incierta while the
    // server cannot be reached or cannot tell yet, and for a write whose
    // transaction had no id to ask by.
    Desenlace AveriguaIncierta();
    // Whether that last write has a transaction id to ask by.
    bool IncertidumbreAveriguable() const { return !m_idIncierta.isEmpty(); }

    // Called after a lost server connection has been opened anew, to put
    // back what lived in the old session (its locks).
    void AlReconectar(std::function<void(Conexion&)> accion) { m_alReconectar = std::move(accion); }

    const Dialecto& dialecto() const { return m_dialecto; }
    QSqlDatabase baseDatos() const;
    // The session, for code that runs statements of its own on it (prepared
    // ones, a record of column types): opened anew first when the server was
    // lost. Throws ErrorBD as Execute would before running anything: closed
    // connection, a server still out of reach, a lost transaction not ended.
    // Their failures go through TraduceError, which notes a lost session so
    // that the next action opens it anew.
    QSqlDatabase Sesion();
    QString origen() const { return m_origen; }
    // Whether a second connection opened from `origen` reaches the same
    // database: one in memory, or the temporary one of an empty name, is
    // the opening connection's alone.
    static bool OrigenCompartido(const QString& origen);

    // A second session to the same server, for reading a report's rows
    // apart, kept from one report to the next: a new session costs the
    // server a process of its own and its first plans a read of the
    // catalogue. The kept one closes with this connection. Empty on SQLite,
    // where a connection costs little to open.
    using SesionGuardada = std::unique_ptr<Conexion>;
    std::weak_ptr<SesionGuardada> SesionLectura();

    // Runs a query and hands back every row (client-side cursor).
    struct Resultado {
        QStringList campos;
        std::vector<std::vector<QVariant>> filas;
    };
    Resultado Consulta(const QString& sql, int maxFilas = 0);
    // The same, but a statement the engine refuses as it is written (a
    // column it does not know, a syntax it does not take) hands back nothing
    // instead of throwing; any other failure (a lost session, a busy table)
    // throws as Consulta does.
    std::optional<Resultado> ConsultaSiValida(const QString& sql);
    // Runs a query and hands each row to `lector` as the engine yields it,
    // keeping none, until the rows end or it answers false; the row may be
    // taken (moved from). For more rows than memory should hold. Throws
    // ErrorBD; a server session lost after the first row is reported, as
    // the rows cannot be handed over again from the start.
    using LectorFilas = std::function<bool(std::vector<QVariant>&)>;
    void Recorre(const QString& sql, const LectorFilas& lector);
    // Rows handed over as whole results (Consulta) so far, on every
    // connection of the process: what a benchmark reads to tell how much a
    // step read.
    static quint64 FilasLeidas();
    // Whether the error is another till holding the database or a row past
    // the wait, on either engine.
    static bool EsOcupada(const ErrorBD& e);

    // Names of the tables and of the columns of one table.
    QStringList Tablas();
    QStringList Columnas(const QString& tabla);

    // The ErrorBD that Execute would throw for this failure, for code that
    // runs its own prepared statements and savepoints on the connection, with
    // nothing run through Execute in that transaction. `sql` names the
    // statement's table; on SQLite a broken reference is looked up by running
    // it once more, so pass it with its values written in. Reading the error
    // may set this connection's savepoint inside the caller's, which the caller
    // then releases or rolls back: the connection is left believing none is set.
    ErrorBD TraduceError(const class QSqlError& error, const QString& sql);

private:
    void abre(const QString& origen);
    bool sesionAbierta() const;
    void cierra();
    int ejecuta(const QString& sql, const QVariantList* valores);
    // Before any statement: refuses one while a lost transaction is not
    // ended, refuses one on a connection closed for good, and opens a lost
    // server session anew.
    void aseguraSesion();
    // The session has ended under the program: the next statement opens it
    // anew; a transaction in course is lost with it. (Queries of the caller's
    // may still stand on the old session: it is closed only on reopening.)
    void marcaPerdida();
    ErrorBD traduce(const class QSqlError& error, const QString& sql);
    QString describeFkSQLite(const QString& sql);
    // `conId`: the same round trip also takes the server's id of the
    // transaction, if not yet taken, for CommitTrans to ask its fate by.
    void ponPuntoSeguro(bool conId = false);
    // What the server says of the transaction once its COMMIT was cut off:
    // returns when it was committed, throws otherwise.
    void averiguaConfirmacion(const QString& id, const class QSqlError& error);
    // The server's word on the transaction `id` (pg_xact_status), waiting up
    // to EsperaBloqueoMs while it is still "in progress" (the server has not
    // yet seen the old session gone); empty when it cannot be asked.
    QString estadoTransaccion(const QString& id);
    // The error of a write whose fate is not known; `id`: its transaction's,
    // kept for AveriguaIncierta (empty: none to ask by).
    ErrorBD incierta(const class QSqlError& error, const QString& id);
    void vuelveAlPuntoSeguro();
    // The session was lost under a statement: opened anew, so that one that
    // leaves nothing behind is run again. Throws where it may not be: inside
    // a transaction, gone with the old session (the action is repeated from
    // its start); one that cannot run in a transaction (`sinTransaccion`),
    // done or not, told as not known even while the server is out of reach.
    void trasSesionPerdida(const class QSqlError& error, bool sinTransaccion);
    // A lost server connection: whether the error says so, and opening it
    // anew (ErrorBD when the server still cannot be reached).
    // `rechazada`, when given, is set instead of throwing when the engine
    // refuses the statement as written.
    void recorre(const QString& sql, const LectorFilas& lector, QStringList* campos, bool* rechazada = nullptr);
    void leeFilas(class QSqlQuery& q, const LectorFilas& lector, QStringList* campos);
    bool seHaPerdido(const class QSqlError& error);
    void reconecta();

    QString m_nombre;
    QString m_origen;
    Dialecto m_dialecto;
    bool m_enTransaccion = false;
    bool m_puntoAbierto = false; // a savepoint of this transaction exists (PostgreSQL)
    bool m_perdida = false;      // the server connection was lost and is not back yet
    bool m_transaccionPerdida = false; // lost with its session, and its guard has not ended it
    QString m_idTransaccion;     // the server's id of the transaction in course, once taken
    bool m_escrituraSinId = false; // the transaction may have written before its id was taken
    QString m_idIncierta;        // the transaction of the last write whose fate was not known
    std::function<void(Conexion&)> m_alReconectar;
    std::shared_ptr<SesionGuardada> m_sesionLectura;
    std::shared_ptr<EsperaFichero> m_esperaFichero; // the file database's wait for another till
};
