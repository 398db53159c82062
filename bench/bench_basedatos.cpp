// Times our database layer (Conexion + Recordset) against the bare SQLite C
// API doing the same work on a twin file opened with the same settings, so
// that the cost of the layer shows as a ratio. Prints figures; asserts nothing.

#include "platform/Conexion.h"
#include "platform/LiteralesSQL.h"
#include "platform/Recordset.h"

#include <QCoreApplication>
#include <QDir>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QStringList>
#include <QTemporaryDir>
#include <QtGlobal>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Reloj = std::chrono::steady_clock;

// leeOpciones keeps busquedas and filas at ten times transacciones, and main leans on that: phase
// 1 leaves N rows, or 2N with detalle, and rellena then adds keys up to filas. Setting the two
// apart could leave more rows in the table than filas says.
struct Opciones {
    int transacciones = 10000; // one-row transactions
    int busquedas = 100000;    // look-ups by primary key
    int filas = 100000;        // rows of the walked recordset
    int vueltas = 3;           // rounds of the in-memory phases; the best counts
    bool detalle = false;      // also time the pieces that explain a ratio
    QString carpeta;           // where the two files go; a temporary folder by default
};

// What a phase read, so that both sides can be checked to have done the same work.
struct Cuenta {
    long long filas = 0;
    long long enteros = 0;
    double importes = 0;
    long long letras = 0; // text length read; kept only so the reads are not optimised away

    // One row read: its integers, the length of its texts and its amount.
    void anota(long long enterosFila, long long letrasFila, double importe)
    {
        ++filas;
        enteros += enterosFila;
        letras += letrasFila;
        importes += importe;
    }

    // The text lengths stay out of the comparison because the sides measure them in different
    // units: QString::size counts UTF-16 units, sqlite3_column_bytes counts UTF-8 bytes. The í, º
    // and é of a name take two bytes each, so its byte length is three more. The amounts are sums
    // of doubles, hence the margin of half a cent.
    bool operator==(const Cuenta& o) const
    {
        return filas == o.filas && enteros == o.enteros && std::fabs(importes - o.importes) < 0.005;
    }
};

// The time of one run of a phase and what that run read. The two travel together, so that the
// count printed or compared belongs to the run whose time was kept.
struct Medida {
    double ms = 0;
    Cuenta cuenta;
};

// ---------------------------------------------------------------------------
// The rows: the same values on both sides.

const char* const kTabla = "CREATE TABLE T (ID INTEGER NOT NULL, CODIGO VARCHAR(20) NOT NULL, NOMBRE VARCHAR(60), "
                           "PRECIO NUMERIC(19,4), STOCK INTEGER, CONSTRAINT \"PK_T\" PRIMARY KEY (ID))";

// Pads the number with zeros to seven digits: 42 gives A0000042.
QString codigo(int id) { return QStringLiteral("A%1").arg(id, 7, 10, QLatin1Char('0')); }
// Accents and an apostrophe, as shop data has them.
QString nombre(int id) { return QStringLiteral("Artículo d'ejemplo nº %1 (café)").arg(id); }
// Runs from 0.00 to 999.99 and then repeats: 123456 leaves 23456, which gives 234.56. With never
// more than two decimals, the text form sqlInsercion writes loses nothing against the double that
// insertaDirecto binds.
double precio(int id) { return double(id % 100000) / 100.0; }
int stock(int id) { return id % 97; }

// The whole row as SQL text, for the variants that send text. The name holds an apostrophe, which
// would end a plainly quoted literal, so both texts pass through LiteralSQL. The two are put in by
// a single arg call, before the price and the stock; a percent sign followed by a digit in either
// would be taken for a placeholder by those later calls.
QString sqlInsercion(int id)
{
    return QStringLiteral("INSERT INTO T (ID, CODIGO, NOMBRE, PRECIO, STOCK) VALUES (%1, %2, %3, %4, %5)")
        .arg(id)
        .arg(LiteralSQL(codigo(id)), LiteralSQL(nombre(id)))
        .arg(QString::number(precio(id), 'f', 2))
        .arg(stock(id));
}

QString sqlBusqueda(int id) { return QStringLiteral("SELECT NOMBRE, PRECIO FROM T WHERE ID = %1").arg(id); }

// A fixed pseudo-random order of keys, the same for both sides.
struct Claves {
    // The maximum must be 1 or more, since siguiente divides by it; entero refuses smaller values
    // before they get this far.
    explicit Claves(int maximo) : m_maximo(unsigned(maximo)) {}
    int siguiente()
    {
        // Unsigned arithmetic wraps at 2^32, which is part of the sequence and not an overflow
        // error. From 12345 the first state is 87628868.
        m_estado = m_estado * 1664525u + 1013904223u;
        // The low bits of such a generator repeat after very few steps, so the lowest eight are
        // dropped before the remainder. The 1 added turns 0..maximum-1 into the table's keys:
        // state 87628868 gives 342300, and with 100000 rows the key 42301.
        return int((m_estado >> 8) % m_maximo) + 1;
    }
    unsigned m_estado = 12345u;
    unsigned m_maximo;
};

// n look-ups of keys in that order, `busca` reading the row of one key into
// the count.
template <class F>
Cuenta buscaClaves(int n, int filasTabla, F&& busca)
{
    Cuenta c;
    // A new generator on each call, so every round and every variant asks for the same keys in the
    // same order. The keys 1 to filasTabla must all be in the table: a look-up that finds no row
    // is simply not counted.
    Claves claves(filasTabla);
    for (int i = 0; i < n; ++i)
        busca(claves.siguiente(), c);
    return c;
}

// ---------------------------------------------------------------------------
// The bare engine.

class Directo {
public:
    explicit Directo(const QString& ruta)
    {
        const QByteArray r = QFile::encodeName(ruta);
        if (sqlite3_open_v2(r.constData(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
            falla("open");
        sqlite3_busy_timeout(m_db, 10000);
        for (const char* pragma : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL", "PRAGMA foreign_keys=ON"})
            ejecuta(pragma);
    }
    // A Sentencia refers to its Directo and must be gone first. In this program each one is a
    // local of a phase, while the Directo lives in main across all phases.
    ~Directo() { sqlite3_close_v2(m_db); }
    Directo(const Directo&) = delete;
    Directo& operator=(const Directo&) = delete;

    sqlite3* db() const { return m_db; }

    void ejecuta(const char* sql)
    {
        char* mensaje = nullptr;
        if (sqlite3_exec(m_db, sql, nullptr, nullptr, &mensaje) != SQLITE_OK) {
            // The message belongs to SQLite and has to be released with sqlite3_free, so its text
            // is copied before that and before the throw.
            const std::string texto = mensaje ? mensaje : "?";
            sqlite3_free(mensaje);
            throw std::runtime_error(std::string(sql) + ": " + texto);
        }
    }

    // The text comes from the connection's latest error, so this has to be called straight after
    // the call that failed, before another one on the same connection replaces it.
    [[noreturn]] void falla(const char* donde) const
    {
        throw std::runtime_error(std::string(donde) + ": " + sqlite3_errmsg(m_db));
    }

private:
    sqlite3* m_db = nullptr;
};

// A statement prepared once and reused, as a careful user of the C API writes it.
class Sentencia {
public:
    Sentencia(Directo& d, const char* sql) : m_d(d)
    {
        // The persistent flag tells SQLite that the statement will be kept for long and reused
        // many times, which affects where it takes its memory from. The length -1 means the text
        // is read up to its terminating zero.
        if (sqlite3_prepare_v3(d.db(), sql, -1, SQLITE_PREPARE_PERSISTENT, &m_st, nullptr) != SQLITE_OK)
            d.falla(sql);
    }
    ~Sentencia() { sqlite3_finalize(m_st); }
    Sentencia(const Sentencia&) = delete;
    Sentencia& operator=(const Sentencia&) = delete;

    sqlite3_stmt* st() const { return m_st; }
    // Returns SQLITE_ROW or SQLITE_DONE and nothing else; any other result throws. Callers can
    // therefore treat "not a row" as the end of the result.
    int paso()
    {
        const int rc = sqlite3_step(m_st);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE)
            m_d.falla("step");
        return rc;
    }
    void reinicia()
    {
        // A statement that has been stepped must be reset before values are bound again, or the
        // binding is refused. The reset also ends the read that a look-up leaves open when it
        // stops at its first row. Clearing the bindings turns all parameters back to NULL, so no
        // value carries over to the next use.
        sqlite3_reset(m_st);
        sqlite3_clear_bindings(m_st);
    }
    // For statements without parameters or rows to read, such as BEGIN and COMMIT: one step, then
    // ready for the next transaction.
    void soloUnaVez()
    {
        paso();
        reinicia();
    }

private:
    Directo& m_d;
    sqlite3_stmt* m_st = nullptr;
};

// Inserts one row through a statement whose five parameters follow the order ID, CODIGO, NOMBRE,
// PRECIO, STOCK. It opens no transaction: the caller does, and without one SQLite would commit
// each row by itself.
void insertaDirecto(Directo& d, Sentencia& ins, int id)
{
    const QByteArray c = codigo(id).toUtf8();
    const QByteArray n = nombre(id).toUtf8();
    sqlite3_bind_int(ins.st(), 1, id);
    // SQLITE_TRANSIENT makes SQLite take its own copy of the bytes, so the statement does not
    // depend on how long the local buffer lives.
    sqlite3_bind_text(ins.st(), 2, c.constData(), int(c.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(ins.st(), 3, n.constData(), int(n.size()), SQLITE_TRANSIENT);
    sqlite3_bind_double(ins.st(), 4, precio(id));
    sqlite3_bind_int(ins.st(), 5, stock(id));
    if (ins.paso() != SQLITE_DONE)
        d.falla("insert");
    ins.reinicia();
}

// Runs one statement given as text: prepared, stepped and finalised each time.
int pasoDeTexto(Directo& d, const QByteArray& sql, const std::function<void(sqlite3_stmt*)>& fila = {})
{
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(d.db(), sql.constData(), int(sql.size()), &st, nullptr) != SQLITE_OK)
        d.falla(sql.constData());
    int rc;
    // Rows are stepped through to the end even when no callback was given, since the statement
    // only counts as done on SQLITE_DONE.
    while ((rc = sqlite3_step(st)) == SQLITE_ROW)
        if (fila)
            fila(st);
    // Finalised before the result is looked at, so that a failed step does not leave the statement
    // open when falla throws.
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE)
        d.falla(sql.constData());
    return rc;
}

// ---------------------------------------------------------------------------
// Timing.

template <class F>
Medida mide(F&& f)
{
    Medida m;
    const auto t0 = Reloj::now();
    // Whatever the callable creates is also destroyed inside the timed span, so the closing of a
    // Recordset or the finalising of a local Sentencia counts as part of the work.
    m.cuenta = f();
    m.ms = std::chrono::duration<double, std::milli>(Reloj::now() - t0).count();
    return m;
}

template <class F>
Medida mejorDe(int vueltas, F&& f)
{
    Medida mejor;
    // Any real time is below infinity, so the first round is always kept; with at least one round
    // forced, the result is never left at this value.
    mejor.ms = std::numeric_limits<double>::infinity();
    for (int i = 0; i < std::max(1, vueltas); ++i) {
        const Medida m = mide(f);
        // The fastest round is the one least disturbed by other work on the machine, and its own
        // count is kept with it.
        if (m.ms < mejor.ms)
            mejor = m;
    }
    return mejor;
}

// The column widths have to match those in fila and detalle, or the figures no longer stand under
// their headings.
void cabecera()
{
    std::printf("%-44s %12s %12s %9s %10s\n", "", "layer ms", "bare ms", "ratio", "layer us/op");
}

void fila(const char* titulo, const Medida& capa, const Medida& directo, long long operaciones)
{
    // For example, 250 ms for the layer against 100 ms bare over 10000 operations prints 2.50x,
    // 25.00 us per operation and OVER 1.3x. The verdict is only text: neither it nor differing
    // data changes the exit status.
    const double ratio = capa.ms / directo.ms;
    std::printf("%-44s %12.1f %12.1f %8.2fx %10.2f   %s\n", titulo, capa.ms, directo.ms, ratio,
                capa.ms * 1000.0 / double(std::max(1LL, operaciones)), ratio <= 1.3 ? "within 1.3x" : "OVER 1.3x");
    if (!(capa.cuenta == directo.cuenta))
        std::printf("    !! the two sides read different data: %lld/%lld rows, sums %.2f/%.2f\n", capa.cuenta.filas,
                    directo.cuenta.filas, capa.cuenta.importes, directo.cuenta.importes);
}

// A line for one of the in-between pieces, measured against the same bare figure as the phase's
// main line. It does not compare counts, which is why a variant that only opens a Recordset can
// return a count with rows and no sums.
void detalle(const char* titulo, const Medida& m, const Medida& directo, long long operaciones)
{
    std::printf("    %-40s %12.1f %12s %8.2fx %10.2f\n", titulo, m.ms, "", m.ms / directo.ms,
                m.ms * 1000.0 / double(std::max(1LL, operaciones)));
}

// What Conexion::Consulta could do on SQLite: read the rows straight from
// the engine handle that Qt already holds, into the same QVariant rows,
// skipping QSqlQuery's own row cache. Measured only, for the report.
Conexion::Resultado consultaPorHandle(sqlite3* db, const QString& sql)
{
    Conexion::Resultado r;
    sqlite3_stmt* st = nullptr;
    const QByteArray texto = sql.toUtf8();
    if (sqlite3_prepare_v2(db, texto.constData(), int(texto.size()), &st, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
    const int n = sqlite3_column_count(st);
    for (int i = 0; i < n; ++i)
        r.campos << QString::fromUtf8(sqlite3_column_name(st, i));
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        std::vector<QVariant> fila;
        fila.reserve(size_t(n));
        for (int i = 0; i < n; ++i) {
            switch (sqlite3_column_type(st, i)) {
            case SQLITE_INTEGER: fila.emplace_back(qlonglong(sqlite3_column_int64(st, i))); break;
            case SQLITE_FLOAT: fila.emplace_back(sqlite3_column_double(st, i)); break;
            case SQLITE_NULL: fila.emplace_back(); break;
            default:
                fila.emplace_back(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)),
                                                    sqlite3_column_bytes(st, i)));
            }
        }
        r.filas.push_back(std::move(fila));
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE)
        throw std::runtime_error(sqlite3_errmsg(db));
    return r;
}

// The handle stays the property of the Qt connection: it must not be closed here and is only good
// while that connection is open.
sqlite3* handleDe(Conexion& cn)
{
    const QVariant h = cn.baseDatos().driver()->handle();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0)
        throw std::runtime_error("no sqlite3 handle");
    // The QVariant holds the pointer itself, so data() gives the address of a sqlite3*, which is
    // read through once more to get the handle.
    return *static_cast<sqlite3* const*>(h.data());
}

// ---------------------------------------------------------------------------
// The three phases.

void fase1Transacciones(const Opciones& o, Conexion& cn, Directo& d)
{
    // Each commit waits for the disk, whose speed drifts over seconds; the
    // variants therefore take turns in small blocks, so that each one sees
    // the same disk. Each variant writes its own range of keys.
    struct Variante {
        const char* titulo;
        int primera; // first key
        std::function<void(int)> transaccion;
        double ms = 0;
    };
    const int n = o.transacciones;
    // Prepared once, outside the timed blocks, so the bare side pays only for binding and
    // stepping.
    Sentencia empieza(d, "BEGIN IMMEDIATE"), confirma(d, "COMMIT");
    Sentencia ins(d, "INSERT INTO T (ID, CODIGO, NOMBRE, PRECIO, STOCK) VALUES (?, ?, ?, ?, ?)");
    QSqlQuery q(cn.baseDatos());

    // The order matters: the warm-up and the results take index 0 as the layer and index 1 as the
    // bare engine, and whatever follows as detail. Layer and bare can share the keys 1 to n
    // because they write to different files; the two detail variants, again one on each file, use
    // n+1 to 2n.
    std::vector<Variante> variantes;
    variantes.push_back({"layer", 1, [&](int id) {
                             cn.BeginTrans();
                             cn.Execute(sqlInsercion(id));
                             cn.CommitTrans();
                         }});
    variantes.push_back({"bare", 1, [&](int id) {
                             empieza.soloUnaVez();
                             insertaDirecto(d, ins, id);
                             confirma.soloUnaVez();
                         }});
    if (o.detalle) {
        // The same text statements through the bare engine (prepared each
        // time) and through a bare QSqlQuery: what the engine costs, what Qt costs.
        variantes.push_back({"bare, text SQL prepared each time", n + 1, [&](int id) {
                                 d.ejecuta("BEGIN IMMEDIATE");
                                 pasoDeTexto(d, sqlInsercion(id).toUtf8());
                                 d.ejecuta("COMMIT");
                             }});
        variantes.push_back({"QSqlQuery, text SQL, no layer", n + 1, [&](int id) {
                                 q.exec(QStringLiteral("BEGIN IMMEDIATE"));
                                 if (!q.exec(sqlInsercion(id)))
                                     throw std::runtime_error("QSqlQuery insert failed");
                                 q.exec(QStringLiteral("COMMIT"));
                             }});
    }

    // A fresh file pays for growing its WAL on the first commits; both sides
    // get past that untimed, on keys that are removed afterwards.
    for (int i = 1; i <= 50; ++i)
        for (size_t k = 0; k < 2; ++k)
            variantes[k].transaccion(-i);
    // Left in place, the fifty negative keys would make the walk of phase 3 read filas + 50 rows.
    cn.Execute(QStringLiteral("DELETE FROM T WHERE ID < 0"));
    d.ejecuta("DELETE FROM T WHERE ID < 0");

    const int bloque = 50;
    for (int desde = 0; desde < n; desde += bloque) {
        const int hasta = std::min(n, desde + bloque);
        // With 10000 transactions there are 200 blocks, and every variant runs its fifty before
        // the next block begins. The offset i starts at 0, so a variant whose first key is 10001
        // ends at 20000.
        for (Variante& v : variantes) {
            const auto t0 = Reloj::now();
            for (int i = desde; i < hasta; ++i)
                v.transaccion(v.primera + i);
            v.ms += std::chrono::duration<double, std::milli>(Reloj::now() - t0).count();
        }
    }

    // Nothing is read back in this phase. Both sides carry this same count, so the comparison in
    // fila has nothing to report here.
    const Cuenta hechas{n, 0, 0, 0};
    const Medida directo{variantes[1].ms, hechas};
    char titulo[64];
    std::snprintf(titulo, sizeof titulo, "1. %d one-row transactions", n);
    fila(titulo, Medida{variantes[0].ms, hechas}, directo, n);
    for (size_t i = 2; i < variantes.size(); ++i)
        detalle(variantes[i].titulo, Medida{variantes[i].ms, hechas}, directo, n);
}

// Fills T up to `hasta` rows in one transaction on both sides (not timed).
void rellena(int desde, int hasta, Conexion& cn, Directo& d)
{
    if (desde > hasta)
        return;
    // A single transaction for all the rows, so the disk is waited for once at the commit and not
    // once per row. Both files must receive the same keys, since the later phases compare what is
    // read from them.
    cn.BeginTrans();
    for (int id = desde; id <= hasta; ++id)
        cn.Execute(sqlInsercion(id));
    cn.CommitTrans();

    Sentencia ins(d, "INSERT INTO T (ID, CODIGO, NOMBRE, PRECIO, STOCK) VALUES (?, ?, ?, ?, ?)");
    d.ejecuta("BEGIN IMMEDIATE");
    for (int id = desde; id <= hasta; ++id)
        insertaDirecto(d, ins, id);
    d.ejecuta("COMMIT");
}

void fase2Busquedas(const Opciones& o, int filasTabla, Conexion& cn, Directo& d)
{
    const int n = o.busquedas;
    // Each look-up goes the whole way a screen would: the SQL text is built, a Recordset is opened
    // on it and the two fields are read by name.
    const Medida capa = mejorDe(o.vueltas, [&] {
        return buscaClaves(n, filasTabla, [&](int id, Cuenta& c) {
            Recordset rs(sqlBusqueda(id), cn);
            if (!rs.Eof())
                c.anota(id, rs.Campo(QStringLiteral("NOMBRE")).toString().size(), rs.Campo(QStringLiteral("PRECIO")).toDouble());
        });
    });

    Sentencia busca(d, "SELECT NOMBRE, PRECIO FROM T WHERE ID = ?");
    const Medida directo = mejorDe(o.vueltas, [&] {
        return buscaClaves(n, filasTabla, [&](int id, Cuenta& c) {
            sqlite3_bind_int(busca.st(), 1, id);
            // The pointer test adds 1 only for a NULL name, which these rows never have; it makes
            // the fetched text take part in the result. One step is enough because the key is
            // unique, and reinicia then ends the unfinished read.
            if (busca.paso() == SQLITE_ROW)
                c.anota(id, sqlite3_column_bytes(busca.st(), 0) + (sqlite3_column_text(busca.st(), 0) ? 0 : 1),
                        sqlite3_column_double(busca.st(), 1));
            busca.reinicia();
        });
    });

    char titulo[64];
    std::snprintf(titulo, sizeof titulo, "2. %d look-ups by primary key", n);
    fila(titulo, capa, directo, n);

    if (!o.detalle)
        return;
    // Same engine and same rows as the bare side, but with the text built and parsed for every
    // key. What it adds over the bare figure is the price of sending SQL as text.
    const Medida texto = mejorDe(o.vueltas, [&] {
        return buscaClaves(n, filasTabla, [&](int id, Cuenta& c) {
            pasoDeTexto(d, sqlBusqueda(id).toUtf8(), [&](sqlite3_stmt* st) {
                c.anota(id, sqlite3_column_bytes(st, 0), sqlite3_column_double(st, 1));
            });
        });
    });
    detalle("bare, text SQL prepared each time", texto, directo, n);
    const Medida qtTexto = mejorDe(o.vueltas, [&] {
        QSqlQuery q(cn.baseDatos());
        // Has to be set before the query runs. It tells Qt that rows will only be read forwards,
        // so it need not keep those already passed.
        q.setForwardOnly(true);
        return buscaClaves(n, filasTabla, [&](int id, Cuenta& c) {
            if (q.exec(sqlBusqueda(id)) && q.next())
                c.anota(id, q.value(0).toString().size(), q.value(1).toDouble());
        });
    });
    detalle("QSqlQuery, text SQL, no layer", qtTexto, directo, n);
    // Against the previous variant this drops the building and parsing of the text, which leaves
    // mostly what Qt adds around binding, stepping and reading.
    const Medida qtPreparada = mejorDe(o.vueltas, [&] {
        QSqlQuery q(cn.baseDatos());
        q.setForwardOnly(true);
        q.prepare(QStringLiteral("SELECT NOMBRE, PRECIO FROM T WHERE ID = ?"));
        return buscaClaves(n, filasTabla, [&](int id, Cuenta& c) {
            q.bindValue(0, id);
            if (q.exec() && q.next())
                c.anota(id, q.value(0).toString().size(), q.value(1).toDouble());
        });
    });
    detalle("QSqlQuery prepared once, bound key", qtPreparada, directo, n);
    // The first row of a result read whole, as the two ways below return it.
    const auto anotaPrimera = [](int id, const Conexion::Resultado& r, Cuenta& c) {
        if (!r.filas.empty())
            c.anota(id, r.filas[0][0].toString().size(), r.filas[0][1].toDouble());
    };
    const Medida consulta = mejorDe(o.vueltas, [&] {
        return buscaClaves(n, filasTabla, [&](int id, Cuenta& c) { anotaPrimera(id, cn.Consulta(sqlBusqueda(id)), c); });
    });
    detalle("Conexion::Consulta, no Recordset", consulta, directo, n);
    sqlite3* h = handleDe(cn);
    const Medida propuesta = mejorDe(o.vueltas, [&] {
        return buscaClaves(n, filasTabla, [&](int id, Cuenta& c) { anotaPrimera(id, consultaPorHandle(h, sqlBusqueda(id)), c); });
    });
    detalle("text SQL read from Qt's handle (proposal)", propuesta, directo, n);
}

void fase3Recorrido(const Opciones& o, Conexion& cn, Directo& d)
{
    const QString sql = QStringLiteral("SELECT * FROM T");
    // The names are made once, outside the timed code, so the walk pays for finding a field by
    // name and not for building the name on every row.
    const QString cId = QStringLiteral("ID"), cCodigo = QStringLiteral("CODIGO"), cNombre = QStringLiteral("NOMBRE"),
                  cPrecio = QStringLiteral("PRECIO"), cStock = QStringLiteral("STOCK");
    // Screens read fields by name; that is what is timed.
    const Medida capa = mejorDe(o.vueltas, [&] {
        Cuenta c;
        Recordset rs(sql, cn);
        while (!rs.Eof()) {
            c.anota(rs.Campo(cId).toLongLong() + rs.Campo(cStock).toInt(),
                    rs.Campo(cCodigo).toString().size() + rs.Campo(cNombre).toString().size(), rs.Campo(cPrecio).toDouble());
            rs.MoveNext();
        }
        return c;
    });

    const Medida directo = mejorDe(o.vueltas, [&] {
        Cuenta c;
        // Prepared inside the timed code, as the Recordset on the other side is opened inside its
        // own. The positions used below follow the column order of kTabla: 0 ID, 1 CODIGO, 2
        // NOMBRE, 3 PRECIO, 4 STOCK.
        Sentencia todo(d, "SELECT * FROM T");
        sqlite3_stmt* st = todo.st();
        while (todo.paso() == SQLITE_ROW) {
            ++c.filas;
            c.enteros += sqlite3_column_int64(st, 0) + sqlite3_column_int(st, 4);
            sqlite3_column_text(st, 1);
            sqlite3_column_text(st, 2);
            c.letras += sqlite3_column_bytes(st, 1) + sqlite3_column_bytes(st, 2);
            c.importes += sqlite3_column_double(st, 3);
        }
        return c;
    });

    char titulo[64];
    std::snprintf(titulo, sizeof titulo, "3. recordset walk over %d rows", o.filas);
    fila(titulo, capa, directo, o.filas);

    if (!o.detalle)
        return;
    const Medida porIndice = mejorDe(o.vueltas, [&] {
        Cuenta c;
        Recordset rs(sql, cn);
        while (!rs.Eof()) {
            c.anota(rs.Campo(0).toLongLong() + rs.Campo(4).toInt(), rs.Campo(1).toString().size() + rs.Campo(2).toString().size(),
                    rs.Campo(3).toDouble());
            rs.MoveNext();
        }
        return c;
    });
    detalle("Recordset, fields by index", porIndice, directo, o.filas);
    const Medida soloAbrir = mejorDe(o.vueltas, [&] {
        Recordset rs(sql, cn);
        // No field is read, so only the row count is filled in. The gap between this and the full
        // walk is what moving through the rows and reading their fields costs.
        return Cuenta{rs.RecordCount(), 0, 0, 0};
    });
    detalle("Recordset Open only (fetch and copy)", soloAbrir, directo, o.filas);
    const Medida qt = mejorDe(o.vueltas, [&] {
        Cuenta c;
        QSqlQuery q(cn.baseDatos());
        q.setForwardOnly(true);
        q.exec(sql);
        while (q.next())
            c.anota(q.value(0).toLongLong() + q.value(4).toInt(), q.value(1).toString().size() + q.value(2).toString().size(),
                    q.value(3).toDouble());
        return c;
    });
    detalle("QSqlQuery forward-only, no layer", qt, directo, o.filas);
    // The bare walk plus the conversion of both texts from UTF-8, which any code handing out
    // QString has to pay.
    const Medida directoQString = mejorDe(o.vueltas, [&] {
        Cuenta c;
        Sentencia todo(d, "SELECT * FROM T");
        sqlite3_stmt* st = todo.st();
        while (todo.paso() == SQLITE_ROW) {
            ++c.filas;
            c.enteros += sqlite3_column_int64(st, 0) + sqlite3_column_int(st, 4);
            for (int i : {1, 2}) {
                const QString s = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)),
                                                    sqlite3_column_bytes(st, i));
                c.letras += s.size();
            }
            c.importes += sqlite3_column_double(st, 3);
        }
        return c;
    });
    detalle("bare, texts turned into QString", directoQString, directo, o.filas);
    sqlite3* h = handleDe(cn);
    const Medida propuesta = mejorDe(o.vueltas, [&] {
        Cuenta c;
        // The whole table is held in memory as QVariant rows before the first one is added up,
        // unlike the bare walk, which keeps one row at a time.
        const auto r = consultaPorHandle(h, sql);
        for (const auto& f : r.filas)
            c.anota(f[0].toLongLong() + f[4].toInt(), f[1].toString().size() + f[2].toString().size(), f[3].toDouble());
        return c;
    });
    detalle("rows read from Qt's handle (proposal)", propuesta, directo, o.filas);
}

// ---------------------------------------------------------------------------

int entero(const QString& texto, const char* opcion)
{
    bool ok = false;
    const int n = texto.toInt(&ok);
    // toInt also fails on an empty text, on forms such as 1e4 and on numbers too large for an int.
    // All of them end the program with status 2, so the phases never see a count below 1.
    if (!ok || n < 1) {
        std::fprintf(stderr, "%s needs a whole number of 1 or more\n", opcion);
        std::exit(2);
    }
    return n;
}

Opciones leeOpciones(const QStringList& args)
{
    Opciones o;
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        const bool hayValor = i + 1 < args.size();
        if (a == QLatin1String("--filas") && hayValor) {
            // The value is consumed here by moving the index on. For example, --filas 2000 gives
            // 2000 transactions, 20000 look-ups and 20000 rows. An option that needs a value but
            // comes last fails the hayValor test and ends in the usage text.
            o.transacciones = entero(args[++i], "--filas");
            o.busquedas = o.filas = o.transacciones * 10;
        } else if (a == QLatin1String("--vueltas") && hayValor) {
            o.vueltas = entero(args[++i], "--vueltas");
        } else if (a == QLatin1String("--carpeta") && hayValor) {
            o.carpeta = args[++i];
        } else if (a == QLatin1String("--detalle")) {
            o.detalle = true;
        } else {
            std::fprintf(stderr,
                         "usage: bench_basedatos [--filas N] [--vueltas K] [--carpeta DIR] [--detalle]\n"
                         "  --filas N     N one-row transactions, 10*N look-ups, a walk over 10*N rows (default 10000)\n"
                         "  --vueltas K   rounds of the look-up and walk phases; the best counts (default 3)\n"
                         "  --carpeta DIR folder for the two database files (default: a temporary folder)\n"
                         "  --detalle     also time the pieces between the layer and the bare engine\n");
            std::exit(a == QLatin1String("--help") || a == QLatin1String("-h") ? 0 : 2);
        }
    }
    return o;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const Opciones o = leeOpciones(app.arguments());

    // Declared outside the block that fills it, because its destructor deletes the folder: it must
    // outlive both databases, which are closed at the end of the try block. A folder given with
    // --carpeta is not deleted, and its files remain.
    std::unique_ptr<QTemporaryDir> temporal;
    QString carpeta = o.carpeta;
    if (carpeta.isEmpty()) {
        temporal = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/bench_basedatos-XXXXXX"));
        if (!temporal->isValid()) {
            std::fprintf(stderr, "cannot create a temporary folder\n");
            return 1;
        }
        carpeta = temporal->path();
    }
    QDir dir(carpeta);
    if (!dir.exists() && !dir.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(carpeta));
        return 1;
    }
    const QString rutaCapa = dir.filePath(QStringLiteral("capa.db"));
    const QString rutaDirecto = dir.filePath(QStringLiteral("directo.db"));
    // A folder given by the user may hold the files of an earlier run. Creating T would fail on an
    // old database, and a leftover WAL does not belong to a new one, so each database goes
    // together with its companions.
    for (const QString& ruta : {rutaCapa, rutaDirecto})
        for (const char* sufijo : {"", "-wal", "-shm"})
            QFile::remove(ruta + QLatin1String(sufijo));

    try {
        Conexion cn;
        cn.Open(rutaCapa);
        cn.Execute(QString::fromLatin1(kTabla));
        Directo d(rutaDirecto);
        d.ejecuta(kTabla);

        std::printf("Database layer (Conexion + Recordset) against the bare SQLite C API\n");
        std::printf("SQLite %s, Qt %s, WAL, synchronous=FULL, foreign_keys=ON; files in %s\n", sqlite3_libversion(),
                    qVersion(), qPrintable(QDir::toNativeSeparators(carpeta)));
        std::printf("look-ups and walk: best of %d rounds; the bare side reuses prepared statements\n\n", o.vueltas);
        cabecera();

        fase1Transacciones(o, cn, d);
        // The walk reads the whole table, so phase 1 (twice over with the
        // detail rows) is topped up to exactly the walk's row count.
        const int yaHay = o.transacciones * (o.detalle ? 2 : 1);
        // With the defaults this adds the keys 10001 to 100000, or 20001 to 100000 with --detalle,
        // so that both files hold every key from 1 to filas, as the look-ups need.
        rellena(yaHay + 1, o.filas, cn, d);
        fase2Busquedas(o, o.filas, cn, d);
        fase3Recorrido(o, cn, d);
    } catch (const ErrorBD& e) {
        std::fprintf(stderr, "database layer error %ld: %s\n", e.Number, qPrintable(e.Description));
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "error: %s\n", e.what());
        return 1;
    }
    return 0;
}
