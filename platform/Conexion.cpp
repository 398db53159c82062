#include "Conexion.h"
#include "FuncionesSQLite.h"
#include "Importe.h"
#include "LecturaPostgres.h"
#include "LiteralesSQL.h"
#include "VersionServidor.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "Formato.h"

#include <QCollator>
#include <QElapsedTimer>
#include <QThread>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUrl>
#include <QUuid>
#include <fcntl.h>
#include <libpq-fe.h>
#include <sqlite3.h>
#include <atomic>
#include <unistd.h>

namespace {

// Capitals of a text, accented letters included, for comparisons that ignore case.
void funcionMayus(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const auto* texto = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    const int largo = sqlite3_value_bytes(argv[0]);
    // Most texts are plain ASCII: capitals byte by byte, with no trip through
    // UTF-16, which is most of a search's time over a large table.
    bool ascii = true;
    for (int i = 0; i < largo && ascii; ++i)
        ascii = static_cast<unsigned char>(texto[i]) < 0x80;
    if (ascii) {
        char* mayus = static_cast<char*>(sqlite3_malloc(largo + 1));
        if (!mayus) {
            sqlite3_result_error_nomem(ctx);
            return;
        }
        for (int i = 0; i < largo; ++i)
            mayus[i] = (texto[i] >= 'a' && texto[i] <= 'z') ? char(texto[i] - 'a' + 'A') : texto[i];
        mayus[largo] = '\0';
        sqlite3_result_text(ctx, mayus, largo, sqlite3_free);
        return;
    }
    const QByteArray mayus = QString::fromUtf8(texto, largo).toUpper().toUtf8();
    sqlite3_result_text(ctx, mayus.constData(), int(mayus.size()), SQLITE_TRANSIENT);
}

// Letters, digits and spaces only: where the Spanish order ignoring case is
// the order of the capitals' codes (space, then digits, then letters).
bool alfanumericoAscii(const char* s, int n)
{
    for (int i = 0; i < n; ++i) {
        const char c = s[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' '))
            return false;
    }
    return true;
}

// Capitals without the accents of vowels (the Ñ is a letter of its own),
// for comparisons that ignore case and accents.
void funcionPliega(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const auto* texto = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    const int n = sqlite3_value_bytes(argv[0]);
    // Plain ASCII, the usual case, is folded in place without a QString.
    if (std::all_of(texto, texto + n, [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        std::string r(texto, size_t(n));
        for (char& c : r)
            if (c >= 'a' && c <= 'z')
                c = char(c - 'a' + 'A');
        sqlite3_result_text(ctx, r.data(), n, SQLITE_TRANSIENT);
        return;
    }
    static const QString con = QStringLiteral("ÁÀÂÄÉÈÊËÍÌÎÏÓÒÔÖÚÙÛÜ");
    static const QString sin = QStringLiteral("AAAAEEEEIIIIOOOOUUUU");
    QString t = QString::fromUtf8(texto, n).toUpper();
    for (QChar& c : t)
        if (const int i = con.indexOf(c); i >= 0)
            c = sin[i];
    const QByteArray r = t.toUtf8();
    sqlite3_result_text(ctx, r.constData(), int(r.size()), SQLITE_TRANSIENT);
}

// A number rounded half away from zero to n decimals as the program rounds
// (RedondeaImporte): a price computed by a statement ends where the same
// price computed in the program, or on the server, would.
void funcionRedondea(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    sqlite3_result_double(ctx, RedondeaImporte(sqlite3_value_double(argv[0]), sqlite3_value_int(argv[1])));
}

// REDONDEA(importe, numerador, denominador, decimales): an amount of four
// decimals times a fraction, worked out in integers (Importe::Por), not
// through the binary double an expression would give.
void funcionRedondeaPor(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    for (int i = 0; i < 4; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) {
            sqlite3_result_null(ctx);
            return;
        }
    const Factor f{sqlite3_value_int64(argv[1]), sqlite3_value_int64(argv[2])};
    if (f.denominador <= 0) {
        sqlite3_result_error(ctx, "REDONDEA: divisor no positivo", -1);
        return;
    }
    const Importe importe = Importe::DeDouble(sqlite3_value_double(argv[0]));
    sqlite3_result_double(ctx, importe.Por(f, sqlite3_value_int(argv[3])).aDouble());
}

int colacionEs(void*, int n1, const void* s1, int n2, const void* s2)
{
    const auto* a1 = static_cast<const char*>(s1);
    const auto* a2 = static_cast<const char*>(s2);
    // Most names need no trip through the collator, the bulk of an ordered
    // search's time over a large table.
    if (alfanumericoAscii(a1, n1) && alfanumericoAscii(a2, n2)) {
        const auto mayus = [](char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; };
        for (int i = 0; i < n1 && i < n2; ++i) {
            const char c1 = mayus(a1[i]);
            const char c2 = mayus(a2[i]);
            if (c1 != c2)
                return c1 < c2 ? -1 : 1;
        }
        return n1 == n2 ? 0 : (n1 < n2 ? -1 : 1);
    }
    // One a thread: a list's rows may be counted on a connection of its own
    // in a worker thread while this thread sorts.
    thread_local QCollator colador = [] {
        QCollator c{QLocale(QLocale::Spanish, QLocale::Spain)};
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    const QString a = QString::fromUtf8(static_cast<const char*>(s1), n1);
    const QString b = QString::fromUtf8(static_cast<const char*>(s2), n2);
    const int r = colador.compare(a, b);
    if (r != 0)
        return r;
    return QString::compare(a.toUpper(), b.toUpper());
}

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

} // namespace

void RegistraFuncionesSQLite(sqlite3* handle)
{
    sqlite3_create_function_v2(handle, "MAYUS", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, funcionMayus,
                               nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(handle, "PLIEGA", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, funcionPliega,
                               nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(handle, "REDONDEA", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, funcionRedondea,
                               nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(handle, "REDONDEA", 4, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, funcionRedondeaPor,
                               nullptr, nullptr, nullptr);
    sqlite3_create_collation_v2(handle, "ES", SQLITE_UTF8, nullptr, colacionEs, nullptr);
}

void LeeFilaSQLite(sqlite3_stmt* st, std::vector<QVariant>& fila)
{
    const int n = sqlite3_column_count(st);
    fila.resize(size_t(n)); // the reader may have taken the last one
    for (int i = 0; i < n; ++i) {
        QVariant& v = fila[size_t(i)];
        switch (sqlite3_column_type(st, i)) {
        case SQLITE_INTEGER: v = qlonglong(sqlite3_column_int64(st, i)); break;
        case SQLITE_FLOAT: v = sqlite3_column_double(st, i); break;
        case SQLITE_TEXT:
            // As UTF-8, the way it is stored: Qt decodes it faster than SQLite.
            v = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)), sqlite3_column_bytes(st, i));
            break;
        case SQLITE_BLOB:
            v = QByteArray(static_cast<const char*>(sqlite3_column_blob(st, i)), sqlite3_column_bytes(st, i));
            break;
        default: v = QVariant(); break;
        }
    }
}

namespace {

ErrorBD conExplicacion(Motor motor, const QString& nativo, const QString& texto, long numero);

int g_versionFingida = 0; // tests: the server's version as if it were this

const QString kNoConecta = QStringLiteral(
    "No se puede conectar con el servidor de la base de datos. Compruebe que el servidor y la red funcionan y que "
    "los datos de la conexión son correctos.");

struct Destino {
    QString operacion; // INSERT, UPDATE, DELETE or empty
    QString tabla;     // upper case
};

Destino destinoDe(const QString& sql)
{
    static const QRegularExpression re(
        QStringLiteral(R"re(^\s*(INSERT\s+INTO|UPDATE|DELETE\s+FROM)\s+"?(\w+)"?)re"),
        QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(sql);
    if (!m.hasMatch())
        return {};
    return {m.captured(1).section(QLatin1Char(' '), 0, 0).simplified().toUpper(), m.captured(2).toUpper()};
}

QString textoDuplicado(const QString& tabla, const QString& restriccion)
{
    return QStringLiteral("Clave duplicada (%1): ya existe una fila con esos datos en la tabla %2.")
        .arg(restriccion.startsWith(QLatin1String("PK_")) ? restriccion : QStringLiteral("PK_") + tabla, tabla);
}

QString textoRelacion(const QString& restriccion, bool faltaPadre, const QString& tabla)
{
    if (faltaPadre)
        return QStringLiteral("No existe el registro padre que pide la relación (%1) en la tabla %2.")
            .arg(restriccion, tabla);
    return QStringLiteral("La fila tiene registros hijo por la relación (%1) de la tabla %2.")
        .arg(restriccion, tabla);
}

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

namespace {

const QString kCerrada = QStringLiteral("La conexión con la base de datos está cerrada.");

// Whether a server error is the session's end rather than the statement's:
// connection errors (08...), a server shut down or restarted (57P...), and
// a session the server ended for sitting idle in a transaction (25P03).
bool codigoDePerdida(const QString& nativo)
{
    return nativo.startsWith(QLatin1String("08")) || nativo.startsWith(QLatin1String("57P"))
        || nativo == QLatin1String("25P03");
}

const QString kOcupada = QStringLiteral(
    "La base de datos está ocupada por otro puesto: no se ha grabado nada. Espere unos segundos y repita la operación.");

// What the common conditions of the engines mean for the cashier, in a
// sentence that says what to do; the engine's own text goes to the details,
// for support. Empty for any other error, whose text is shown as it stands.
QString explicaCondicion(Motor motor, const QString& nativo)
{
    enum Condicion { Ninguna, SoloLectura, DiscoLleno, Ocupada, Perdida, NoAbre };
    Condicion c = Ninguna;
    if (motor == Motor::SQLite) {
        switch (nativo.toInt() & 0xFF) {
        case SQLITE_READONLY: c = SoloLectura; break;
        case SQLITE_FULL: c = DiscoLleno; break;
        case SQLITE_BUSY:
        case SQLITE_LOCKED: c = Ocupada; break;
        case SQLITE_CANTOPEN: c = NoAbre; break;
        default: break;
        }
    } else if (nativo == QLatin1String("25006")) {
        c = SoloLectura;
    } else if (nativo.startsWith(QLatin1String("53"))) {
        c = nativo == QLatin1String("53300") ? Ocupada : DiscoLleno;
    } else if (nativo == QLatin1String("55P03") || nativo == QLatin1String("40P01") || nativo == QLatin1String("40001")) {
        c = Ocupada;
    } else if (codigoDePerdida(nativo)) {
        c = Perdida;
    }
    switch (c) {
    case SoloLectura:
        return QStringLiteral("La base de datos solo se puede leer: no se ha grabado nada. Compruebe que el archivo de la "
                              "base de datos y su carpeta permiten escribir a este usuario, o avise a quien administra el servidor.");
    case DiscoLleno:
        return QStringLiteral("El disco de la base de datos está lleno: no se ha grabado nada. Libere espacio en el disco y "
                              "repita la operación.");
    case Ocupada:
        return kOcupada;
    case Perdida:
        return QStringLiteral("Se ha perdido la conexión con el servidor de la base de datos. Compruebe que el servidor y la "
                              "red funcionan y repita la operación.");
    case NoAbre:
        return QStringLiteral("No se puede abrir el archivo de la base de datos. Compruebe que existe y que este usuario "
                              "puede leerlo y escribirlo.");
    case Ninguna: break;
    }
    return {};
}

// A number beyond its column and a statement the engine cannot read, which a
// typed value brings about, told in the program's words. SQLite gives both
// the generic error code, so its own text says which it is.
QString explicaValorOSintaxis(Motor motor, const QString& nativo, const QString& texto)
{
    bool desborde = false;
    bool sintaxis = false;
    if (motor == Motor::SQLite) {
        if ((nativo.toInt() & 0xFF) == SQLITE_ERROR) {
            desborde = texto.contains(QLatin1String("integer overflow"));
            sintaxis = texto.contains(QLatin1String("syntax error")) || texto.contains(QLatin1String("unrecognized token"));
        }
    } else {
        desborde = nativo == QLatin1String("22003");
        sintaxis = nativo == QLatin1String("42601");
    }
    if (desborde)
        return QStringLiteral("Un número es demasiado grande para el dato de la base de datos que lo guarda o con el que "
                              "se compara: no se ha hecho nada. Escriba un número menor y repita la operación.");
    if (sintaxis)
        return QStringLiteral("La base de datos no ha podido leer la instrucción, que lleva algún carácter que no admite "
                              "(como los que puede dejar un texto pegado): no se ha hecho nada. Revise el texto escrito y "
                              "repita la operación.");
    return {};
}

// The engine's text and its code, as support reads them.
QString detalleMotor(const QString& nativo, const QString& texto)
{
    const QString t = texto.trimmed();
    return nativo.isEmpty() || t.contains(nativo) ? t : t + QStringLiteral(" [") + nativo + QLatin1Char(']');
}

ErrorBD conExplicacion(Motor motor, const QString& nativo, const QString& texto, long numero)
{
    QString explicacion = explicaCondicion(motor, nativo);
    if (explicacion.isEmpty())
        explicacion = explicaValorOSintaxis(motor, nativo, texto);
    if (explicacion.isEmpty())
        return ErrorBD(numero, texto);
    return ErrorBD(numero, explicacion, detalleMotor(nativo, texto));
}

// Typed text reaches SQL inside quotes, where a NUL (one a paste can bring)
// cuts the statement short and the engine answers in its own words. Other
// control codes are left to the statement: the stored form of the password
// holds some, and the printers drop them.
bool tieneControl(const QString& sql)
{
    return sql.contains(QChar(0));
}

const QString kTextoConControl = QStringLiteral(
    "El texto escrito contiene un carácter de control invisible (como los que puede dejar un texto pegado), que no se "
    "puede guardar. Bórrelo, escriba el texto de nuevo y repita la operación.");

// The same for a value bound to a statement: it never passes through the
// statement's text, and each engine takes a NUL in its own wrong way.
bool valorConNul(const QVariant& valor)
{
    return valor.typeId() == QMetaType::QString && valor.toString().contains(QChar(0));
}

// A session lost in the middle of an action: it is back, the action is not.
ErrorBD perdidaEnCurso(const QSqlError& error)
{
    return ErrorBD(3704, QStringLiteral("Se ha perdido la conexión con el servidor de la base de datos y se ha vuelto a "
                                        "conectar. La operación en curso no se ha grabado: repítala."),
                   detalleMotor(error.nativeErrorCode(), error.text()));
}

// A write whose answer was lost with the session, and what became of it
// could not be asked: the server may have stored it or not.
ErrorBD resultadoIncierto(const QSqlError& error)
{
    return ErrorBD(3704, QStringLiteral("Se ha perdido la conexión con el servidor de la base de datos justo al grabar, y no "
                                        "se ha podido saber si la operación en curso quedó grabada. Compruebe los datos "
                                        "antes de repetirla."),
                   detalleMotor(error.nativeErrorCode(), error.text()));
}

// What a statement run on its own leaves behind, which says what may be done
// with it when its answer is lost with the session.
enum class Alcance {
    Sesion,         // nothing past its session (a read, a session's setting or lock, BEGIN): run again on a new one
    Datos,          // it may change stored data: run in a transaction of its own, whose COMMIT is asked about
    SinTransaccion, // it may change stored data and cannot run in a transaction: never run twice
};

Alcance alcanceDe(const QString& sql)
{
    static const QRegularExpression primera(QStringLiteral(R"(^\s*(\w+))"));
    static const QRegularExpression cambia(
        QStringLiteral(R"(\b(INSERT|UPDATE|DELETE|MERGE|INTO|NEXTVAL|SETVAL|ANALYZE)\b)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression fuera(
        QStringLiteral(R"(^\s*(VACUUM|CREATE\s+DATABASE|DROP\s+DATABASE|ALTER\s+SYSTEM|REINDEX\s+DATABASE)\b|\bCONCURRENTLY\b)"),
        QRegularExpression::CaseInsensitiveOption);
    const QString verbo = primera.match(sql).captured(1).toUpper();
    static const QStringList soloSesion{QStringLiteral("BEGIN"), QStringLiteral("START"), QStringLiteral("ROLLBACK"),
                                        QStringLiteral("SET"), QStringLiteral("RESET"), QStringLiteral("SHOW")};
    if (soloSesion.contains(verbo))
        return Alcance::Sesion;
    static const QStringList lecturas{QStringLiteral("SELECT"), QStringLiteral("WITH"), QStringLiteral("VALUES"),
                                      QStringLiteral("TABLE"), QStringLiteral("EXPLAIN")};
    if (lecturas.contains(verbo) && !cambia.match(sql).hasMatch())
        return Alcance::Sesion;
    return fuera.match(sql).hasMatch() ? Alcance::SinTransaccion : Alcance::Datos;
}

// Sesion inside a transaction (its COMMIT is what is asked about) and on
// SQLite, where no answer is lost apart from its statement.
Alcance alcanceSinTransaccion(const Conexion& c, const QString& sql)
{
    if (c.EnTransaccion() || c.dialecto().motor() != Motor::PostgreSQL)
        return Alcance::Sesion;
    return alcanceDe(sql);
}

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

// A statement after its transaction was lost with the session, before the
// code that began it has ended it.
const QString kTransaccionPerdida = QStringLiteral(
    "La operación en curso se perdió con la conexión con el servidor de la base de datos y no se ha grabado nada de "
    "ella: repítala.");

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

ErrorBD Conexion::TraduceError(const QSqlError& error, const QString& sql)
{
    if (seHaPerdido(error)) {
        marcaPerdida();
        return ErrorBD(3704, explicaCondicion(Motor::PostgreSQL, QStringLiteral("08006")),
                       detalleMotor(error.nativeErrorCode(), error.text()));
    }
    const bool punto = m_puntoAbierto;
    ErrorBD e = traduce(error, sql);
    m_puntoAbierto = punto;
    return e;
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
        const bool enTransaccion = m_enTransaccion;
        reconecta();
        if (enTransaccion)
            throw perdidaEnCurso(error);
        if (alcance == Alcance::SinTransaccion)
            throw resultadoIncierto(error);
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

bool Conexion::EsOcupada(const ErrorBD& e) { return e.Description == kOcupada; }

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
        const bool enTransaccion = m_enTransaccion;
        reconecta();
        if (enTransaccion)
            throw perdidaEnCurso(error);
        if (alcance == Alcance::SinTransaccion)
            throw resultadoIncierto(error);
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
    const ErrorBD incierta = resultadoIncierto(error);
    try {
        reconecta();
    } catch (const ErrorBD&) {
        throw incierta;
    }
    if (id.isEmpty())
        return; // nothing was written: nothing was lost
    if (id == QLatin1String("?"))
        throw incierta;
    // The server ends the old session's transaction as soon as it sees the
    // session gone, a moment after: until then it is still "in progress".
    QElapsedTimer reloj;
    reloj.start();
    for (;;) {
        QString estado;
        QSqlQuery q(baseDatos());
        if (q.exec(QStringLiteral("select pg_xact_status(%1::xid8)").arg(LiteralSQL(id))) && q.next())
            estado = q.value(0).toString();
        if (estado == QLatin1String("committed"))
            return;
        if (estado == QLatin1String("aborted"))
            throw perdidaEnCurso(error);
        if (estado != QLatin1String("in progress") || reloj.elapsed() > EsperaBloqueoMs)
            throw incierta;
        QThread::msleep(20);
    }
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

ErrorBD Conexion::traduce(const QSqlError& error, const QString& sql)
{
    const QString nativo = error.nativeErrorCode();
    const QString texto = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    const Destino destino = destinoDe(sql);

    if (m_dialecto.motor() == Motor::SQLite) {
        const int codigo = nativo.toInt();
        if (codigo == SQLITE_CONSTRAINT_UNIQUE || codigo == SQLITE_CONSTRAINT_PRIMARYKEY) {
            // "UNIQUE constraint failed: TABLA.COL, ..."
            QString tabla = texto.section(QLatin1String(": "), 1).section(QLatin1Char('.'), 0, 0).toUpper();
            if (tabla.isEmpty())
                tabla = destino.tabla;
            return ErrorBD(-2147467259, textoDuplicado(tabla, QString()));
        }
        if (codigo == SQLITE_CONSTRAINT_FOREIGNKEY) {
            const QString descripcion = describeFkSQLite(sql);
            return ErrorBD(-2147467259, descripcion.isEmpty() ? texto : descripcion);
        }
        return conExplicacion(Motor::SQLite, nativo, texto, codigo ? codigo : -1);
    }

    // PostgreSQL: the SQLSTATE says what failed, whatever the server's language.
    static const QRegularExpression reNombre(QStringLiteral("\"([^\"]+)\""));
    QStringList nombres;
    for (auto it = reNombre.globalMatch(texto); it.hasNext();)
        nombres << it.next().captured(1);
    if (nativo == QLatin1String("23505")) {
        const QString restriccion = nombres.size() > 0 ? nombres[0] : QString();
        QString tabla = destino.tabla;
        if (restriccion.startsWith(QLatin1String("PK_")))
            tabla = restriccion.mid(3);
        return ErrorBD(-2147467259, textoDuplicado(tabla.toUpper(), restriccion));
    }
    if (nativo == QLatin1String("23503")) {
        QString restriccion;
        for (const QString& n : nombres)
            if (n.startsWith(QLatin1String("FK_")))
                restriccion = n;
        QString hija;
        if (!restriccion.isEmpty()) {
            try {
                const auto r = Consulta(QStringLiteral(
                    "select upper(conrelid::regclass::text) from pg_constraint where conname = %1").arg(LiteralSQL(restriccion)));
                if (!r.filas.empty())
                    hija = r.filas[0][0].toString().remove(QLatin1Char('"'));
            } catch (const ErrorBD&) {
            }
        }
        const bool faltaPadre = destino.operacion != QLatin1String("DELETE") && hija == destino.tabla;
        return ErrorBD(-2147467259, textoRelacion(restriccion, faltaPadre, hija.isEmpty() ? destino.tabla : hija));
    }
    return conExplicacion(Motor::PostgreSQL, nativo, texto, nativo.isEmpty() ? -1 : -2147467259);
}

QString Conexion::describeFkSQLite(const QString& sql)
{
    // SQLite does not say which reference failed: repeat the statement with
    // the check deferred, ask which rows break a reference, and undo it all.
    const Destino destino = destinoDe(sql);
    QSqlDatabase db = baseDatos();
    QSqlQuery q(db);
    struct Violacion { QString hija, padre; int fk; };
    QList<Violacion> violaciones;
    if (!q.exec(QStringLiteral("SAVEPOINT torvanela_fk")))
        return {};
    q.exec(QStringLiteral("PRAGMA defer_foreign_keys=ON"));
    if (q.exec(sql)) {
        QSqlQuery c(db);
        if (c.exec(QStringLiteral("PRAGMA foreign_key_check")))
            while (c.next())
                violaciones.append({c.value(0).toString().toUpper(), c.value(2).toString().toUpper(), c.value(3).toInt()});
    }
    q.exec(QStringLiteral("ROLLBACK TO torvanela_fk"));
    q.exec(QStringLiteral("RELEASE torvanela_fk"));
    q.exec(QStringLiteral("PRAGMA defer_foreign_keys=OFF"));

    const Violacion* elegida = nullptr;
    bool faltaPadre = false;
    for (const auto& v : violaciones) {
        if (destino.operacion != QLatin1String("DELETE") && v.hija == destino.tabla) {
            elegida = &v;
            faltaPadre = true;
            break;
        }
    }
    if (!elegida)
        for (const auto& v : violaciones)
            if (v.padre == destino.tabla) {
                elegida = &v;
                break;
            }
    if (!elegida)
        return {};

    // The reference's columns, then its declared name in the table's DDL.
    QStringList columnas;
    if (q.exec(QStringLiteral("PRAGMA foreign_key_list(\"%1\")").arg(elegida->hija)))
        while (q.next())
            if (q.value(0).toInt() == elegida->fk)
                columnas << q.value(3).toString().toUpper();
    QString ddl;
    if (q.exec(QStringLiteral("select sql from sqlite_master where type = 'table' and upper(name) = %1").arg(LiteralSQL(elegida->hija)))
        && q.next())
        ddl = q.value(0).toString();
    static const QRegularExpression reFk(
        QStringLiteral(R"re(CONSTRAINT\s+"?(\w+)"?\s+FOREIGN\s+KEY\s*\(([^)]*)\)\s*REFERENCES\s+"?(\w+)"?)re"),
        QRegularExpression::CaseInsensitiveOption);
    QString restriccion;
    for (auto it = reFk.globalMatch(ddl); it.hasNext();) {
        const auto m = it.next();
        QStringList cols;
        for (const QString& c : m.captured(2).split(QLatin1Char(',')))
            cols << c.trimmed().remove(QLatin1Char('"')).toUpper();
        if (m.captured(3).toUpper() == elegida->padre && (columnas.isEmpty() || cols == columnas)) {
            restriccion = m.captured(1);
            break;
        }
    }
    if (restriccion.isEmpty())
        restriccion = QStringLiteral("FK_%1__%2").arg(elegida->hija, elegida->padre);
    return textoRelacion(restriccion, faltaPadre, elegida->hija);
}
