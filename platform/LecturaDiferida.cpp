#include "LecturaDiferida.h"

#include "Conexion.h"
#include "FuncionesSQLite.h"
#include "LecturaPostgres.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <future>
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

// Whether SQLite sorts the statement's rows whole before its first one and
// the sort is the bulk of the work: only then does reading page 1's rows
// first with LIMIT (a bounded sort) bring page 1 sooner. Rows that come in
// order from an index come at once anyway; and with a grouping, or a
// subquery made whole first, LIMIT would only do that work twice.
bool ordenaAlFinal(sqlite3* h, const QString& sql)
{
    const QByteArray texto = (QStringLiteral("EXPLAIN QUERY PLAN ") + sql).toUtf8();
    sqlite3_stmt* plan = nullptr;
    bool ordena = false, agrupa = false;
    if (sqlite3_prepare_v2(h, texto.constData(), int(texto.size()), &plan, nullptr) == SQLITE_OK && plan) {
        while (sqlite3_step(plan) == SQLITE_ROW) {
            const QByteArray paso(reinterpret_cast<const char*>(sqlite3_column_text(plan, 3)));
            ordena = ordena || paso == "USE TEMP B-TREE FOR ORDER BY";
            agrupa = agrupa || paso.contains("GROUP BY") || paso.contains("DISTINCT") || paso.startsWith("MATERIALIZE");
        }
    }
    sqlite3_finalize(plan);
    return ordena && !agrupa;
}

// Page 1's rows, read first with LIMIT. Rows asked of a cursor at a time
// follow: the server works out each block whole before it sends any of it,
// so the first is as small.
constexpr int kPrimerBloque = 100;
constexpr int kBloque = 1000;

} // namespace

// Page 1's rows are read first with LIMIT, which the engine serves from a
// bounded sort (on SQLite, where that is what keeps page 1 waiting), then
// the whole query over the same snapshot, which begins to be worked out
// while page 1 is drawn: on the server, as a cursor; on SQLite, its first
// step (where the whole sort is done) on a thread of its own. Its first
// rows, the same ones, are checked and dropped.
// The rows come one of three ways, by engine: the SQLite statement stepped
// by hand; the server's rows pulled one by one, from a cursor a block at a
// time (or from the statement itself, if no cursor takes it); or, for column
// types the latter does not read, Qt's driver.
struct LecturaDiferida::Estado {
    QString sql;
    std::unique_ptr<Conexion> conexion;
    std::weak_ptr<Conexion::SesionGuardada> guardado; // where the session waits for the next report
    sqlite3_stmt* sentencia = nullptr;
    bool filaLista = false;      // the statement stands on a row not yet taken
    std::future<int> primerPaso; // the statement's first step, under way on its thread
    std::unique_ptr<LectorPostgres> servidor;
    std::vector<std::vector<QVariant>> primeras; // page 1's rows, read first with LIMIT
    size_t servidas = 0;                          // of them, given
    int porComprobar = 0; // the whole query's first rows, the same ones again: checked and dropped
    bool cursor = false; // the server's rows come through a cursor, a block at a time
    int pedidas = 0;     // rows asked for in the block in course
    int enBloque = 0;    // rows read of it
    std::unique_ptr<QSqlQuery> consulta;
};

LecturaDiferida::LecturaDiferida(const QString& origen, const QString& sql)
    : LecturaDiferida(origen, sql, {})
{
}

LecturaDiferida::LecturaDiferida(Conexion& programa, const QString& sql)
    : LecturaDiferida(programa.origen(), sql, programa.SesionLectura())
{
}

LecturaDiferida::LecturaDiferida(const QString& origen, const QString& sql,
                                 std::weak_ptr<Conexion::SesionGuardada> guardado)
    : m(std::make_unique<Estado>())
{
    Conexion::CompruebaValores({sql}); // a NUL would cut the statement short
    m->sql = sql;
    m->guardado = std::move(guardado);
    QSqlError error;
    if (const auto sitio = m->guardado.lock(); sitio && *sitio) {
        m->conexion = std::move(*sitio);
        if (empieza(error)) {
            sinFilasCierra();
            return;
        }
        // The server may have ended the kept session meanwhile: the query
        // runs once more on a new one, which also words a failure of its own.
        cierra();
        error = QSqlError();
    }
    m->conexion = std::make_unique<Conexion>();
    m->conexion->Open(origen);
    if (empieza(error)) {
        sinFilasCierra();
        return;
    }
    const ErrorBD e = m->conexion->TraduceError(error, sql);
    cierra();
    throw e;
}

void LecturaDiferida::sinFilasCierra()
{
    if (!m->sentencia && !m->servidor && !m->consulta && m->primeras.empty())
        cierra(true); // no rows: nothing to keep open
}

// The session, done with: kept for the next report while the program's
// connection keeps a place for it, or else closed.
void LecturaDiferida::suelta(bool guardar)
{
    if (!m->conexion)
        return;
    if (guardar) {
        // Ending the transaction ends the read's snapshot and its cursor.
        const auto sitio = m->guardado.lock();
        if (sitio && !*sitio && QSqlQuery(m->conexion->baseDatos()).exec(QStringLiteral("ROLLBACK"))) {
            *sitio = std::move(m->conexion);
            return;
        }
    }
    m->conexion->Close();
    m->conexion.reset();
}

// The query with LIMIT, on a line of its own, past any comment closing it.
QString LecturaDiferida::limitada() const
{
    return m->sql + QStringLiteral("\nLIMIT %1").arg(kPrimerBloque);
}

// Runs the query up to its first row, or reads page 1's rows and sets the
// rest under way; false, with the error, when it failed.
bool LecturaDiferida::empieza(QSqlError& error)
{
    const QSqlDatabase db = m->conexion->baseDatos();
    if (sqlite3* h = manejadorSQLite(db))
        return empiezaSQLite(h, error);
    return empiezaServidor(db, error);
}

bool LecturaDiferida::empiezaSQLite(sqlite3* h, QSqlError& error)
{
    const auto prepara = [h, this](const QString& sql) {
        const QByteArray texto = sql.toUtf8();
        sqlite3_finalize(m->sentencia);
        m->sentencia = nullptr;
        return sqlite3_prepare_v2(h, texto.constData(), int(texto.size()), &m->sentencia, nullptr);
    };
    // One read transaction for both statements: in WAL mode, one snapshot.
    if (ordenaAlFinal(h, m->sql) && sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK
        && prepara(limitada()) == SQLITE_OK && m->sentencia) {
        int rc;
        while ((rc = sqlite3_step(m->sentencia)) == SQLITE_ROW) {
            m->primeras.emplace_back();
            LeeFilaSQLite(m->sentencia, m->primeras.back());
        }
        if (rc == SQLITE_DONE && m->primeras.size() < size_t(kPrimerBloque)) {
            sqlite3_finalize(m->sentencia);
            m->sentencia = nullptr;
            suelta(true); // every row is in hand
            return true;
        }
        if (rc == SQLITE_DONE && prepara(m->sql) == SQLITE_OK && m->sentencia) {
            m->porComprobar = kPrimerBloque;
            sqlite3_stmt* sentencia = m->sentencia;
            // (Run when its row is asked for, should no thread be had.)
            m->primerPaso = std::async(std::launch::async | std::launch::deferred,
                                       [sentencia] { return sqlite3_step(sentencia); });
            return true;
        }
        m->primeras.clear();
    }
    // A statement read from its first row: one LIMIT does not speed up or
    // does not fit (or that fails, told in its own words as it stands).
    sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
    int rc = prepara(m->sql);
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

// A cursor alone is planned for its first rows too, but it sorts its whole
// result before the first row whenever no index gives the order, and never
// runs with parallel workers, as LIMIT does.
// (Qt's statements are done with before the rows are read: the driver
// takes whatever the session still sends when one of them goes.)
bool LecturaDiferida::empiezaServidor(const QSqlDatabase& db, QSqlError& error)
{
    const auto ejecuta = [&db](const QString& sentencia) { return QSqlQuery(db).exec(sentencia); };
    if (ejecuta(QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY"))) {
        const LecturaPostgres leidas = LeePostgres(
            db, limitada(),
            [this](std::vector<QVariant>& fila) {
                m->primeras.push_back(fila);
                return m->primeras.size() < size_t(kPrimerBloque);
            },
            nullptr, error);
        if (leidas == LecturaPostgres::Hecha) {
            if (m->primeras.size() < size_t(kPrimerBloque)) {
                suelta(true); // every row is in hand
                return true;
            }
            if (ejecuta(QStringLiteral("DECLARE torvanela_informe NO SCROLL CURSOR FOR ") + m->sql)) {
                m->cursor = true;
                m->porComprobar = kPrimerBloque;
                if (siguienteBloque(error, false) == LecturaPostgres::Hecha)
                    return true;
                m->cursor = false;
            }
        }
        m->primeras.clear();
        error = QSqlError();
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

// The cursor's next rows; without `espera`, only asked for.
LecturaPostgres LecturaDiferida::siguienteBloque(QSqlError& error, bool espera)
{
    m->pedidas = m->pedidas ? kBloque : kPrimerBloque;
    m->enBloque = 0;
    m->servidor = std::make_unique<LectorPostgres>(m->conexion->baseDatos());
    const QString fetch = QStringLiteral("FETCH %1 FROM torvanela_informe").arg(m->pedidas);
    const LecturaPostgres r = espera ? m->servidor->Empieza(fetch, nullptr, error) : m->servidor->Envia(fetch);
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
    return m->servidas < m->primeras.size() || (m->conexion && m->conexion->State() == Conexion::Abierta);
}

bool LecturaDiferida::Lista() const
{
    // The engine's answer, even with rows still in hand: a page takes
    // several rows, and one that began on them would wait for it midway.
    if (m->primerPaso.valid())
        return m->primerPaso.wait_for(std::chrono::seconds(0)) != std::future_status::timeout;
    return !m->servidor || m->servidor->Lista();
}

void LecturaDiferida::cierra(bool guardar)
{
    // A first step under way is stopped: the connection goes, no need to
    // wait for the sort's end. One not begun is dropped unrun.
    if (m->primerPaso.valid() && m->primerPaso.wait_for(std::chrono::seconds(0)) == std::future_status::timeout) {
        sqlite3_interrupt(sqlite3_db_handle(m->sentencia));
        m->primerPaso.wait();
    }
    m->primerPaso = {};
    if (m->sentencia)
        sqlite3_finalize(m->sentencia);
    m->sentencia = nullptr;
    m->filaLista = false;
    if (m->servidor)
        m->servidor->Cancela(); // the connection goes: no need to wait for the query's end
    m->servidor.reset();
    m->primeras.clear();
    m->servidas = 0;
    m->porComprobar = 0;
    m->cursor = false;
    m->pedidas = 0;
    m->enBloque = 0;
    m->consulta.reset();
    suelta(guardar);
}

bool LecturaDiferida::Siguiente(std::vector<QVariant>& fila)
{
    if (m->servidas < m->primeras.size()) {
        fila = m->primeras[m->servidas++];
        return true;
    }
    QSqlError error;
    while (leeFila(fila, error)) {
        if (m->porComprobar == 0)
            return true;
        // Over one snapshot and a total order, the whole query begins with
        // the rows already given; any other row would be lost or doubled.
        if (fila != m->primeras[size_t(kPrimerBloque - m->porComprobar)]) {
            error = QSqlError(QString(), QStringLiteral("El orden de las filas no es fijo: la lectura no puede seguir."),
                              QSqlError::StatementError);
            break;
        }
        if (--m->porComprobar == 0) {
            m->primeras.clear();
            m->servidas = 0;
        }
    }
    if (error.type() == QSqlError::NoError) {
        cierra(true);
        return false;
    }
    const ErrorBD e = m->conexion->TraduceError(error, m->sql);
    cierra();
    throw e;
}

// The engine's next row; false after the last one, or with the error set.
bool LecturaDiferida::leeFila(std::vector<QVariant>& fila, QSqlError& error)
{
    if (m->sentencia) {
        int rc;
        if (m->primerPaso.valid())
            rc = m->primerPaso.get();
        else
            rc = m->filaLista ? SQLITE_ROW : sqlite3_step(m->sentencia);
        m->filaLista = false;
        if (rc == SQLITE_ROW) {
            LeeFilaSQLite(m->sentencia, fila);
            return true;
        }
        if (rc != SQLITE_DONE)
            error = errorSQLite(sqlite3_db_handle(m->sentencia));
        return false;
    }
    if (m->servidor) {
        for (;;) {
            if (m->servidor->Siguiente(fila, error)) {
                ++m->enBloque;
                return true;
            }
            // A cursor's block read whole: the next one.
            if (m->servidor->Fallo() || !m->cursor || m->enBloque < m->pedidas)
                return false;
            const LecturaPostgres siguiente = siguienteBloque(error);
            if (siguiente == LecturaPostgres::NoDisponible)
                error = QSqlError(QString(), QStringLiteral("Se ha perdido la conexión con el servidor."),
                                  QSqlError::ConnectionError, QStringLiteral("08006"));
            if (siguiente != LecturaPostgres::Hecha)
                return false;
        }
    }
    if (m->consulta) {
        if (m->consulta->next()) {
            const int n = m->consulta->record().count();
            fila.resize(size_t(n));
            for (int i = 0; i < n; ++i)
                fila[size_t(i)] = m->consulta->value(i);
            return true;
        }
        error = m->consulta->lastError();
    }
    return false;
}
