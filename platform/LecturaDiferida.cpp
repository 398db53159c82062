#include "LecturaDiferida.h"

#include "Conexion.h"
#include "FuncionesSQLite.h"
#include "LecturaPostgres.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <sqlite3.h>

namespace {

sqlite3* manejadorSQLite(const QSqlDatabase& db)
{
    const QVariant h = db.driver() ? db.driver()->handle() : QVariant();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(h.data());
}

QSqlError errorSQLite(sqlite3* h)
{
    return QSqlError(QString(), QString::fromUtf8(sqlite3_errmsg(h)), QSqlError::StatementError,
                     QString::number(sqlite3_extended_errcode(h)));
}

// Rows asked of a cursor at a time. The server works out each block whole
// before it sends any of it, so the first is about a page's rows.
constexpr int kPrimerBloque = 100;
constexpr int kBloque = 1000;

} // namespace

// One of three ways to the rows, by engine: the SQLite statement stepped
// by hand; the server's rows pulled one by one, from a cursor a block at a
// time (or from the statement itself, if no cursor takes it); or, for column
// types the latter does not read, Qt's driver.
struct LecturaDiferida::Estado {
    QString sql;
    Conexion conexion;
    sqlite3_stmt* sentencia = nullptr;
    bool filaLista = false; // the statement stands on a row not yet taken
    std::unique_ptr<LectorPostgres> servidor;
    bool cursor = false; // the server's rows come through a cursor, a block at a time
    int pedidas = 0;     // rows asked for in the block in course
    int enBloque = 0;    // rows read of it
    std::unique_ptr<QSqlQuery> consulta;
};

LecturaDiferida::LecturaDiferida(const QString& origen, const QString& sql)
    : m(std::make_unique<Estado>())
{
    Conexion::CompruebaValores({sql}); // a NUL would cut the statement short
    m->sql = sql;
    m->conexion.Open(origen);
    QSqlError error;
    if (empieza(error)) {
        if (!m->sentencia && !m->servidor && !m->consulta)
            cierra(); // no rows: nothing to keep open
        return;
    }
    const ErrorBD e = m->conexion.TraduceError(error, sql);
    cierra();
    throw e;
}

// Runs the query up to its first row; false, with the error, when it failed.
bool LecturaDiferida::empieza(QSqlError& error)
{
    const QSqlDatabase db = m->conexion.baseDatos();
    if (sqlite3* h = manejadorSQLite(db)) {
        const QByteArray texto = m->sql.toUtf8();
        int rc = sqlite3_prepare_v2(h, texto.constData(), int(texto.size()), &m->sentencia, nullptr);
        if (rc == SQLITE_OK && m->sentencia) {
            rc = sqlite3_step(m->sentencia);
            m->filaLista = rc == SQLITE_ROW;
        }
        if (rc != SQLITE_ROW && rc != SQLITE_DONE && rc != SQLITE_OK) {
            error = errorSQLite(h);
            return false;
        }
        if (!m->filaLista && m->sentencia) { // no rows: nothing to keep open
            sqlite3_finalize(m->sentencia);
            m->sentencia = nullptr;
        }
        return true;
    }
    // On the server the rows come through a cursor, which the planner plans
    // for its first rows as it plans a query with LIMIT: page 1 then waits
    // for its own rows, not for the whole result to be joined and sorted.
    // (Qt's statements are done with before the rows are read: the driver
    // takes whatever the session still sends when one of them goes.)
    const auto ejecuta = [&db](const QString& sentencia) { return QSqlQuery(db).exec(sentencia); };
    if (ejecuta(QStringLiteral("BEGIN")) && ejecuta(QStringLiteral("DECLARE torvanela_informe NO SCROLL CURSOR FOR ") + m->sql)) {
        m->cursor = true;
        const LecturaPostgres inicio = siguienteBloque(error);
        if (inicio != LecturaPostgres::NoDisponible)
            return inicio == LecturaPostgres::Hecha;
        m->cursor = false;
    }
    // A statement no cursor takes (or that fails, told in its own words by
    // running it as it stands), read as it comes.
    ejecuta(QStringLiteral("ROLLBACK"));
    m->servidor = std::make_unique<LectorPostgres>(db);
    const LecturaPostgres inicio = m->servidor->Empieza(m->sql, nullptr, error);
    if (inicio == LecturaPostgres::Hecha)
        return true;
    m->servidor.reset();
    if (inicio == LecturaPostgres::Fallida)
        return false;
    // A column type read only by Qt's driver.
    m->consulta = std::make_unique<QSqlQuery>(db);
    m->consulta->setForwardOnly(true);
    if (m->consulta->exec(m->sql))
        return true;
    error = m->consulta->lastError();
    m->consulta.reset();
    return false;
}

// The cursor's next rows.
LecturaPostgres LecturaDiferida::siguienteBloque(QSqlError& error)
{
    m->pedidas = m->pedidas ? kBloque : kPrimerBloque;
    m->enBloque = 0;
    m->servidor = std::make_unique<LectorPostgres>(m->conexion.baseDatos());
    const LecturaPostgres r = m->servidor->Empieza(QStringLiteral("FETCH %1 FROM torvanela_informe").arg(m->pedidas), nullptr, error);
    if (r != LecturaPostgres::Hecha)
        m->servidor.reset();
    return r;
}

LecturaDiferida::~LecturaDiferida()
{
    cierra();
}

bool LecturaDiferida::Abierta() const
{
    return m->conexion.State() == Conexion::Abierta;
}

void LecturaDiferida::cierra()
{
    if (m->sentencia)
        sqlite3_finalize(m->sentencia);
    m->sentencia = nullptr;
    m->filaLista = false;
    m->servidor.reset();
    m->consulta.reset();
    m->conexion.Close();
}

bool LecturaDiferida::Siguiente(std::vector<QVariant>& fila)
{
    QSqlError error;
    if (m->sentencia) {
        const int rc = m->filaLista ? SQLITE_ROW : sqlite3_step(m->sentencia);
        m->filaLista = false;
        if (rc == SQLITE_ROW) {
            LeeFilaSQLite(m->sentencia, fila);
            return true;
        }
        if (rc != SQLITE_DONE)
            error = errorSQLite(sqlite3_db_handle(m->sentencia));
    } else if (m->servidor) {
        for (;;) {
            if (m->servidor->Siguiente(fila, error)) {
                ++m->enBloque;
                return true;
            }
            // A cursor's block read whole: the next one.
            if (m->servidor->Fallo() || !m->cursor || m->enBloque < m->pedidas)
                break;
            const LecturaPostgres siguiente = siguienteBloque(error);
            if (siguiente == LecturaPostgres::NoDisponible)
                error = QSqlError(QString(), QStringLiteral("Se ha perdido la conexión con el servidor."),
                                  QSqlError::ConnectionError, QStringLiteral("08006"));
            if (siguiente != LecturaPostgres::Hecha)
                break;
        }
    } else if (m->consulta) {
        if (m->consulta->next()) {
            const int n = m->consulta->record().count();
            fila.resize(size_t(n));
            for (int i = 0; i < n; ++i)
                fila[size_t(i)] = m->consulta->value(i);
            return true;
        }
        error = m->consulta->lastError();
    } else {
        cierra();
        return false;
    }
    if (error.type() == QSqlError::NoError) {
        cierra();
        return false;
    }
    const ErrorBD e = m->conexion.TraduceError(error, m->sql);
    cierra();
    throw e;
}
