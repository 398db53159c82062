// The connection itself: opening and closing it, a lost server session
// opened anew, statements run and rows read. Its other jobs are files of
// their own (Conexion.h names them).
#include "Conexion.h"
#include "ConexionInterna.h"
#include "FuncionesSQLite.h"
#include "LecturaPostgres.h"
#include "LiteralesSQL.h"
#include "VersionServidor.h"

#include <QFile>
#include <QScopeGuard>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUrl>
#include <QUuid>
#include <algorithm>
#include <atomic>
#include <fcntl.h>
#include <libpq-fe.h>
#include <sqlite3.h>
#include <unistd.h>
#include <utility>

namespace {

sqlite3* manejadorSQLite(const QSqlDatabase& db)
{
    const QVariant h = db.driver()->handle();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(h.data());
}

// The server's version as server_version_num gives it (150004), 0 unknown.
int versionServidor(const QSqlDatabase& db)
{
    PGconn* pg = ManejadorPostgres(db);
    return pg ? PQserverVersion(pg) : 0;
}

void registraFunciones(QSqlDatabase& db)
{
    if (sqlite3* handle = manejadorSQLite(db))
        RegistraFuncionesSQLite(handle);
}

int g_versionFingida = 0; // tests: the server's version as if it were this

const QString kNoConecta = QStringLiteral(
    "No se puede conectar con el servidor de la base de datos. Compruebe que el servidor y la red funcionan y que "
    "los datos de la conexión son correctos.");

} // namespace

Conexion::Conexion()
    : m_nombre(QStringLiteral("torvanela-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
{
}

Conexion::~Conexion()
{
    Close();
}

QSqlDatabase Conexion::baseDatos() const
{
    return QSqlDatabase::database(m_nombre, false);
}

void VersionServidor::Finge(int version)
{
    g_versionFingida = version;
}

bool Conexion::OrigenCompartido(const QString& origen)
{
    return !origen.isEmpty() && origen != QLatin1String(":memory:") && !origen.contains(QLatin1String("mode=memory"));
}

void Conexion::Open(const QString& origen)
{
    Close();
    abre(origen);
}

void Conexion::abre(const QString& origen)
{
    m_origen = origen;
    if (origen.startsWith(QLatin1String("postgresql://")) || origen.startsWith(QLatin1String("postgres://"))) {
        const QUrl url(origen);
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_nombre);
        db.setHostName(url.host());
        db.setPort(url.port(5432));
        db.setUserName(url.userName());
        db.setPassword(url.password());
        db.setDatabaseName(url.path().mid(1));
        // A server whose machine is off is given up after a while, as a busy
        // one is, instead of holding the till for the system's network wait;
        // one that goes silent later is found out by the keepalives.
        db.setConnectOptions(QStringLiteral("connect_timeout=%1;keepalives=1;keepalives_idle=%2;keepalives_interval=%3;"
                                            "keepalives_count=%4")
                                 .arg(EsperaConexionS)
                                 .arg(SilencioRedS / 2)
                                 .arg(SilencioRedS / 6)
                                 .arg(3));
        m_dialecto = Dialecto(Motor::PostgreSQL);
        if (!db.open()) {
            const QString texto = db.lastError().text();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(m_nombre);
            throw ErrorBD(-1, kNoConecta, texto);
        }
        // A server too old to be asked about a lost COMMIT is refused before
        // anything is written through it (libpq knows its version from the
        // opening, without a round trip).
        const int version = g_versionFingida ? g_versionFingida : versionServidor(db);
        if (version > 0 && version < VersionServidor::Minima) {
            db = QSqlDatabase();
            cierra();
            throw ErrorBD(-1, QStringLiteral("El servidor de la base de datos es PostgreSQL %1, y este programa necesita la "
                                             "versión %2 o posterior. Actualice el servidor o avise a quien lo administra.")
                                  .arg(QString::number(version / 10000), QString::number(VersionServidor::Minima / 10000)));
        }
        // One round trip. Without JIT: the server would compile every plan
        // it costs high before its first row (some 70 ms for a year's
        // report), and what this program asks is waited on row by row. (A
        // server built without JIT has no such setting: nothing to set.)
        // The server ends this session when this machine stops answering
        // (its keepalives), so that a machine cut off does not hold the
        // other tills behind its locks for hours (see also BeginTrans).
        QSqlQuery(db).exec(QStringLiteral("select set_config('client_min_messages', 'warning', false),"
                                          " set_config('datestyle', 'ISO, YMD', false),"
                                          " set_config('lock_timeout', '%1', false),"
                                          " set_config('tcp_keepalives_idle', '%2', false),"
                                          " set_config('tcp_keepalives_interval', '%3', false),"
                                          " set_config('tcp_keepalives_count', '3', false),"
                                          " set_config('tcp_user_timeout', '%4', false),"
                                          " (select set_config(name, 'off', false) from pg_settings where name = 'jit')")
                               .arg(EsperaBloqueoMs)
                               .arg(SilencioRedS / 2)
                               .arg(SilencioRedS / 6)
                               .arg(SilencioRedS * 1000));
        return;
    }

    // A new database file is made for this user only before the engine opens
    // it; its journal files take the same mode from it.
    if (!origen.isEmpty() && origen != QLatin1String(":memory:") && !origen.startsWith(QLatin1String("file:"))) {
        const QByteArray ruta = QFile::encodeName(origen);
        const int fd = ::open(ruta.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0)
            ::close(fd);
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_nombre);
    db.setDatabaseName(origen);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(EsperaBloqueoMs));
    m_dialecto = Dialecto(Motor::SQLite);
    if (!db.open()) {
        const QSqlError error = db.lastError();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_nombre);
        throw conExplicacion(Motor::SQLite, QString::number(SQLITE_CANTOPEN), error.text(), -1);
    }
    registraFunciones(db);
    // In place of the driver's plain busy timeout (the same bound), a wait
    // that tells the cashier when it lasts.
    if (sqlite3* h = manejadorSQLite(db))
        EsperaFicheroOcupado(h, m_esperaFichero);
    QSqlError error;
    {
        QSqlQuery q(db);
        // WAL lets the other tills read while one writes; FULL so that a sale
        // survives a power cut.
        for (const char* pragma : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL", "PRAGMA foreign_keys=ON"})
            if (!q.exec(QString::fromLatin1(pragma))) {
                error = q.lastError();
                break;
            }
    }
    if (error.isValid()) {
        db = QSqlDatabase();
        cierra();
        throw conExplicacion(Motor::SQLite, error.nativeErrorCode(), error.text(), -1);
    }
}

void Conexion::Close()
{
    m_perdida = false;
    m_transaccionPerdida = false;
    cierra();
}

void Conexion::cierra()
{
    m_sesionLectura.reset();
    if (QSqlDatabase::contains(m_nombre)) {
        {
            QSqlDatabase db = QSqlDatabase::database(m_nombre, false);
            if (m_enTransaccion && db.isOpen())
                QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
            db.close();
        }
        QSqlDatabase::removeDatabase(m_nombre);
    }
    m_enTransaccion = false;
    m_puntoAbierto = false;
}

std::weak_ptr<Conexion::SesionGuardada> Conexion::SesionLectura()
{
    if (m_dialecto.motor() != Motor::PostgreSQL || !sesionAbierta())
        return {};
    if (!m_sesionLectura)
        m_sesionLectura = std::make_shared<SesionGuardada>();
    return m_sesionLectura;
}

int Conexion::State() const
{
    return m_perdida || sesionAbierta() ? Abierta : Cerrada;
}

bool Conexion::sesionAbierta() const
{
    return QSqlDatabase::contains(m_nombre) && baseDatos().isOpen();
}

namespace {

const QString kCerrada = QStringLiteral("La conexión con la base de datos está cerrada.");

void enTransaccionPropia(Conexion& c, const std::function<void()>& hacer)
{
    // A write sent on its own and answered by nobody might have been stored
    // or not, and sent again it could be stored twice: in a transaction of
    // its own, its COMMIT is asked about as any other's.
    c.BeginTrans();
    try {
        hacer();
        c.CommitTrans();
    } catch (...) {
        c.Deshaz();
        throw;
    }
}

} // namespace

bool Conexion::seHaPerdido(const QSqlError& error)
{
    if (m_dialecto.motor() != Motor::PostgreSQL)
        return false;
    if (codigoDePerdida(error.nativeErrorCode()))
        return true;
    if (!error.nativeErrorCode().isEmpty())
        return false; // the server answered: the statement failed, not the session
    if (!baseDatos().isOpen())
        return true;
    // No code at all: ask the server something that cannot fail.
    vuelveAlPuntoSeguro();
    QSqlQuery sonda(baseDatos());
    if (sonda.exec(QStringLiteral("select 1")))
        return false;
    const QString nativo = sonda.lastError().nativeErrorCode();
    return nativo.isEmpty() || codigoDePerdida(nativo);
}

void Conexion::marcaPerdida()
{
    m_transaccionPerdida = m_transaccionPerdida || m_enTransaccion; // the server has rolled it back
    m_enTransaccion = false;
    m_puntoAbierto = false;
    m_perdida = true;
}

void Conexion::trasSesionPerdida(const QSqlError& error, bool sinTransaccion)
{
    const bool enTransaccion = m_enTransaccion;
    if (sinTransaccion && !enTransaccion) {
        // Done or not, and no id to ask its fate by: told so, whether or not
        // the server can be reached yet (the next statement opens it anew).
        try {
            reconecta();
        } catch (const ErrorBD&) {
        }
        throw incierta(error, {});
    }
    reconecta();
    if (enTransaccion)
        throw perdidaEnCurso(error);
}

void Conexion::reconecta()
{
    marcaPerdida();
    // The hook runs statements of its own on the new session: the lost
    // transaction refuses them only once it is back.
    const bool transaccionPerdida = std::exchange(m_transaccionPerdida, false);
    try {
        try {
            cierra();
            abre(m_origen);
        } catch (const ErrorBD& e) {
            cierra();
            throw ErrorBD(3704, QStringLiteral("Se ha perdido la conexión con el servidor de la base de datos y todavía "
                                               "no se puede recuperar. Compruebe que el servidor y la red funcionan y "
                                               "repita la operación."),
                          e.Detalle.isEmpty() ? e.Description : e.Detalle);
        }
        m_perdida = false;
        if (m_alReconectar)
            m_alReconectar(*this);
    } catch (...) {
        m_transaccionPerdida = transaccionPerdida;
        throw;
    }
    m_transaccionPerdida = transaccionPerdida;
}

void Conexion::aseguraSesion()
{
    if (m_transaccionPerdida)
        throw ErrorBD(3704, kTransaccionPerdida);
    if (m_perdida)
        reconecta();
    else if (!sesionAbierta())
        throw ErrorBD(3704, kCerrada);
}

QSqlDatabase Conexion::Sesion()
{
    aseguraSesion();
    m_escrituraSinId = m_escrituraSinId || m_enTransaccion; // the caller may write on it
    return baseDatos();
}

int Conexion::Execute(const QString& sql)
{
    return ejecuta(sql, nullptr);
}

void Conexion::CompruebaValores(const QVariantList& valores)
{
    if (std::any_of(valores.begin(), valores.end(), valorConNul))
        throw ErrorBD(-1, kTextoConControl);
}

int Conexion::Execute(const QString& sql, const QVariantList& valores)
{
    return ejecuta(sql, &valores);
}

int Conexion::ejecuta(const QString& sql, const QVariantList* valores)
{
    const auto finEspera = qScopeGuard([this] { TerminaEsperaFichero(m_esperaFichero); });
    if (tieneControl(sql))
        throw ErrorBD(-1, kTextoConControl);
    if (valores)
        CompruebaValores(*valores);
    aseguraSesion();
    const Alcance alcance = alcanceSinTransaccion(*this, sql);
    if (alcance == Alcance::Datos) {
        int filas = 0;
        enTransaccionPropia(*this, [&] { filas = ejecuta(sql, valores); });
        return filas;
    }
    ponPuntoSeguro(true);
    m_escrituraSinId = m_escrituraSinId || (m_enTransaccion && m_dialecto.motor() == Motor::PostgreSQL && m_idTransaccion.isEmpty());
    const auto corre = [this, &sql, valores](int& filas, QSqlError& error) {
        QSqlQuery q(baseDatos());
        bool bien = false;
        if (valores) {
            bien = q.prepare(sql);
            for (const QVariant& v : *valores)
                q.addBindValue(v);
            bien = bien && q.exec();
        } else {
            bien = q.exec(sql);
        }
        if (bien) {
            filas = q.numRowsAffected();
            return true;
        }
        error = q.lastError();
        return false;
    };
    int filas = 0;
    QSqlError error;
    if (corre(filas, error))
        return filas;
    if (seHaPerdido(error)) {
        // A statement that leaves nothing past its session is run again on
        // the new one. Inside a transaction what was open is gone with the
        // old session, and the action must be repeated from its start; one
        // that cannot run in a transaction may have been done or not.
        trasSesionPerdida(error, alcance == Alcance::SinTransaccion);
        if (corre(filas, error))
            return filas;
    }
    vuelveAlPuntoSeguro();
    throw traduce(error, sql);
}

int Conexion::EjecutaSinError(const QString& sql)
{
    try {
        return Execute(sql);
    } catch (const ErrorBD& e) {
        Err::Set(e);
        return -1;
    }
}

namespace {

// Reads a query's rows straight from SQLite: Qt's driver builds and caches
// every value a second time, which makes walking a large recordset several
// times slower than the engine. Each row goes to `fila` as it is read, until
// it answers false. Returns false with the error on failure.
bool consultaDirecta(sqlite3* h, const QString& sql, const Conexion::LectorFilas& lector, QStringList* campos, QSqlError& error)
{
    const QByteArray texto = sql.toUtf8();
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(h, texto.constData(), int(texto.size()), &st, nullptr) != SQLITE_OK) {
        error = QSqlError(QString(), QString::fromUtf8(sqlite3_errmsg(h)), QSqlError::StatementError,
                          QString::number(sqlite3_extended_errcode(h)));
        return false;
    }
    const int n = sqlite3_column_count(st);
    if (campos)
        for (int i = 0; i < n; ++i)
            *campos << QString::fromUtf8(sqlite3_column_name(st, i));
    std::vector<QVariant> fila;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        LeeFilaSQLite(st, fila);
        if (!lector(fila)) {
            rc = SQLITE_DONE;
            break;
        }
    }
    if (rc != SQLITE_DONE) {
        error = QSqlError(QString(), QString::fromUtf8(sqlite3_errmsg(h)), QSqlError::StatementError,
                          QString::number(sqlite3_extended_errcode(h)));
        sqlite3_finalize(st);
        return false;
    }
    sqlite3_finalize(st);
    return true;
}

} // namespace

namespace {
// Rows handed over by whole results, for the benchmarks: counted once a
// statement, never on the rows' own path.
std::atomic<quint64> g_filasLeidas{0};
}

Conexion::Resultado Conexion::Consulta(const QString& sql, int maxFilas)
{
    Resultado r;
    recorre(sql, [&r, maxFilas](std::vector<QVariant>& fila) {
        if (maxFilas > 0 && int(r.filas.size()) >= maxFilas)
            return false;
        r.filas.push_back(std::move(fila));
        return true;
    }, &r.campos);
    g_filasLeidas.fetch_add(r.filas.size(), std::memory_order_relaxed);
    return r;
}

quint64 Conexion::FilasLeidas() { return g_filasLeidas.load(std::memory_order_relaxed); }

std::optional<Conexion::Resultado> Conexion::ConsultaSiValida(const QString& sql)
{
    Resultado r;
    bool rechazada = false;
    recorre(sql, [&r](std::vector<QVariant>& fila) {
        r.filas.push_back(std::move(fila));
        return true;
    }, &r.campos, &rechazada);
    if (rechazada)
        return std::nullopt;
    g_filasLeidas.fetch_add(r.filas.size(), std::memory_order_relaxed);
    return r;
}

void Conexion::Recorre(const QString& sql, const LectorFilas& lector)
{
    recorre(sql, lector, nullptr);
}

void Conexion::recorre(const QString& sql, const LectorFilas& lector, QStringList* campos, bool* rechazada)
{
    const auto finEspera = qScopeGuard([this] { TerminaEsperaFichero(m_esperaFichero); });
    // The statement itself refused: SQLite's plain error (an unknown column,
    // a syntax error), the server's class 42.
    const auto rechazo = [&](const QSqlError& e) {
        const QString nativo = e.nativeErrorCode();
        const bool escrita = m_dialecto.motor() == Motor::SQLite ? nativo.toInt() == SQLITE_ERROR : nativo.startsWith(QLatin1String("42"));
        if (rechazada && escrita)
            *rechazada = true;
        return rechazada && escrita;
    };
    if (tieneControl(sql))
        throw ErrorBD(-1, kTextoConControl);
    aseguraSesion();
    const Alcance alcance = alcanceSinTransaccion(*this, sql);
    if (alcance == Alcance::Datos) {
        enTransaccionPropia(*this, [&] { recorre(sql, lector, campos, rechazada); });
        return;
    }
    if (m_dialecto.motor() == Motor::SQLite) {
        if (sqlite3* h = manejadorSQLite(baseDatos())) {
            QSqlError error;
            if (!consultaDirecta(h, sql, lector, campos, error) && !rechazo(error))
                throw traduce(error, sql);
            return;
        }
    }
    // A statement that may write takes the transaction's id first, for its
    // COMMIT to be asked about.
    ponPuntoSeguro(m_enTransaccion && m_idTransaccion.isEmpty() && alcanceDe(sql) != Alcance::Sesion);
    QSqlError error;
    // Rows handed over one by one as the server sends them: a session lost
    // after the first of them cannot be read again from the start, or the
    // reader would take those rows twice.
    bool entregadas = false;
    const LecturaPostgres lectura = LeePostgres(baseDatos(), sql, [&](std::vector<QVariant>& fila) {
        entregadas = true;
        return lector(fila);
    }, campos, error);
    if (lectura == LecturaPostgres::Hecha)
        return;
    if (lectura == LecturaPostgres::Fallida) {
        const bool perdida = seHaPerdido(error);
        if (perdida && entregadas) {
            reconecta();
            throw perdidaEnCurso(error);
        }
        if (!perdida) {
            vuelveAlPuntoSeguro();
            if (rechazo(error))
                return;
            throw traduce(error, sql);
        }
    }
    ponPuntoSeguro(); // a lost session, or a session the direct reader could not use
    for (int intento = 0;; ++intento) {
        {
            QSqlQuery q(baseDatos());
            q.setForwardOnly(true);
            if (q.exec(sql)) {
                leeFilas(q, lector, campos);
                return;
            }
            error = q.lastError();
        }
        if (intento > 0 || !seHaPerdido(error))
            break;
        trasSesionPerdida(error, alcance == Alcance::SinTransaccion);
    }
    vuelveAlPuntoSeguro();
    if (rechazo(error))
        return;
    throw traduce(error, sql);
}

void Conexion::leeFilas(QSqlQuery& q, const LectorFilas& lector, QStringList* campos)
{
    const QSqlRecord registro = q.record();
    const int n = registro.count();
    if (campos)
        for (int i = 0; i < n; ++i)
            *campos << registro.fieldName(i);
    std::vector<QVariant> fila;
    while (q.next()) {
        fila.resize(size_t(n)); // the reader may have taken the last one
        for (int i = 0; i < n; ++i)
            fila[size_t(i)] = q.value(i);
        if (!lector(fila))
            return;
    }
}

QStringList Conexion::Tablas()
{
    QStringList r;
    const auto res = Consulta(m_dialecto.motor() == Motor::SQLite
        ? QStringLiteral("select name from sqlite_master where type = 'table' and name not like 'sqlite_%'")
        : QStringLiteral("select table_name from information_schema.tables where table_schema = current_schema()"));
    for (const auto& f : res.filas)
        r << f[0].toString().toUpper();
    return r;
}

QStringList Conexion::Columnas(const QString& tabla)
{
    QStringList r;
    if (m_dialecto.motor() == Motor::SQLite) {
        for (const auto& f : Consulta(QStringLiteral("PRAGMA table_info(\"%1\")").arg(tabla)).filas)
            r << f[1].toString().toUpper();
    } else {
        const auto res = Consulta(QStringLiteral(
            "select column_name from information_schema.columns where table_schema = current_schema() "
            "and upper(table_name) = %1 order by ordinal_position").arg(LiteralSQL(tabla.toUpper())));
        for (const auto& f : res.filas)
            r << f[0].toString().toUpper();
    }
    return r;
}

