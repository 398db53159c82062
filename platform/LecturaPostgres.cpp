#include "LecturaPostgres.h"

#include <QDate>
#include <QDateTime>
#include <QSqlDriver>
#include <QTime>
#include <libpq-fe.h>

#include <cstdlib>
#include <cstring>

PGconn* ManejadorPostgres(const QSqlDatabase& db)
{
    const QVariant h = db.driver() ? db.driver()->handle() : QVariant();
    if (!h.isValid() || (qstrcmp(h.typeName(), "PGconn*") != 0 && qstrcmp(h.typeName(), "pg_conn*") != 0))
        return nullptr;
    return *static_cast<PGconn* const*>(h.data());
}

namespace {

// The column types read here (by their server type number) and the type
// Qt's driver gives their values. Any other type is read as the server's
// text, and `void` (a function run for its effect, such as taking a lock) as
// Null: a query that has run is never sent again to be read another way.
enum class Tipo { Logico, Largo, Entero, Doble, Numerico, Texto, Fecha, FechaHora, Hora, Nada };

Tipo tipoDe(Oid oid)
{
    switch (oid) {
    case 16: return Tipo::Logico;
    case 20: return Tipo::Largo;
    case 21: case 23: return Tipo::Entero;
    case 700: case 701: return Tipo::Doble;
    case 1700: return Tipo::Numerico;
    case 1082: return Tipo::Fecha;
    case 1114: return Tipo::FechaHora;
    case 1083: return Tipo::Hora;
    case 2278: return Tipo::Nada;
    default: return Tipo::Texto;
    }
}

QMetaType metaDe(Tipo t)
{
    switch (t) {
    case Tipo::Logico: return QMetaType(QMetaType::Bool);
    case Tipo::Largo: return QMetaType(QMetaType::LongLong);
    case Tipo::Entero: return QMetaType(QMetaType::Int);
    case Tipo::Doble: case Tipo::Numerico: return QMetaType(QMetaType::Double);
    case Tipo::Texto: return QMetaType(QMetaType::QString);
    case Tipo::Fecha: return QMetaType(QMetaType::QDate);
    case Tipo::FechaHora: return QMetaType(QMetaType::QDateTime);
    case Tipo::Hora: return QMetaType(QMetaType::QTime);
    case Tipo::Nada: break;
    }
    return QMetaType();
}

// The significant digits of a number as the server writes it ("-0012.3400"
// has 4: leading and trailing zeros do not count).
int digitosSignificativos(const char* v, int largo)
{
    int primero = -1, ultimo = -1, n = 0;
    for (int i = 0; i < largo; ++i) {
        if (v[i] < '0' || v[i] > '9')
            continue;
        if (v[i] != '0') {
            if (primero < 0)
                primero = n;
            ultimo = n;
        }
        ++n;
    }
    // Digits between the first and last non-zero ones, the point aside.
    return primero < 0 ? 0 : ultimo - primero + 1;
}

struct Columna {
    Tipo tipo;
    // Dates are slow to make and repeat from row to row (the lines of one
    // ticket): the last text read and its value are kept.
    QByteArray ultimo;
    QVariant valor;
};

QVariant valorDe(Tipo tipo, const char* v, int largo)
{
    switch (tipo) {
    case Tipo::Logico: return QVariant(v[0] == 't');
    case Tipo::Largo: // unsigned when not negative, as the driver has it
        return v[0] == '-' ? QVariant(qlonglong(std::strtoll(v, nullptr, 10))) : QVariant(qulonglong(std::strtoull(v, nullptr, 10)));
    case Tipo::Entero: return QVariant(int(std::strtol(v, nullptr, 10)));
    case Tipo::Numerico:
        // A double holds 15 significant digits: a NUMERIC with more (a price
        // of 999999999999999.9999) is handed over as its exact text, as Qt's
        // driver does in its high-precision mode, so that it is written back
        // (a key to read on from, a file exported) as it is stored.
        if (digitosSignificativos(v, largo) > 15)
            return QVariant(QString::fromLatin1(v, largo));
        [[fallthrough]];
    case Tipo::Doble: {
        bool ok = false;
        const double d = QByteArray::fromRawData(v, largo).toDouble(&ok);
        return ok ? QVariant(d) : QVariant(QMetaType(QMetaType::Double));
    }
    case Tipo::Texto: return QVariant(QString::fromUtf8(v, largo));
    case Tipo::Fecha: return QVariant(QDate::fromString(QString::fromLatin1(v, largo), Qt::ISODate));
    case Tipo::FechaHora: return QVariant(QDateTime::fromString(QString::fromLatin1(v, largo), Qt::ISODate));
    case Tipo::Hora: return QVariant(QTime::fromString(QString::fromLatin1(v, largo), Qt::ISODateWithMs));
    case Tipo::Nada: return QVariant();
    }
    return QVariant();
}

QVariant convierte(Columna& c, const char* v, int largo)
{
    if (c.tipo != Tipo::Fecha && c.tipo != Tipo::FechaHora && c.tipo != Tipo::Hora)
        return valorDe(c.tipo, v, largo);
    if (c.valor.isValid() && c.ultimo.size() == largo && std::memcmp(c.ultimo.constData(), v, size_t(largo)) == 0)
        return c.valor;
    c.ultimo = QByteArray(v, largo);
    c.valor = valorDe(c.tipo, v, largo);
    return c.valor;
}

// Takes whatever the server still sends, so that the session is free for
// the next statement; outside a transaction it asks the server to stop
// first (inside one, a cancelled statement would spoil the transaction).
void abandona(PGconn* pg, bool enTransaccion)
{
    if (PGcancel* c = enTransaccion ? nullptr : PQgetCancel(pg)) {
        char motivo[256];
        PQcancel(c, motivo, int(sizeof motivo));
        PQfreeCancel(c);
    }
    while (PGresult* r = PQgetResult(pg))
        PQclear(r);
}

QSqlError errorDe(PGconn* pg, const PGresult* r)
{
    // Worded as Qt's driver words it, so that it reads the same however the rows were read.
    const QString estado = QString::fromLatin1(r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr);
    const QString texto = QString::fromUtf8(r ? PQresultErrorMessage(r) : PQerrorMessage(pg)) + QStringLiteral("(%1)").arg(estado);
    return QSqlError(QStringLiteral("Unable to create query"), texto, QSqlError::StatementError, estado);
}

} // namespace

struct LectorPostgres::Estado {
    PGconn* pg = nullptr;
    bool enTransaccion = false;
    PGresult* primera = nullptr; // the first row, read by Empieza and not yet taken
    bool fin = true;             // nothing more comes from the server
    std::vector<Columna> columnas;
};

LectorPostgres::LectorPostgres(const QSqlDatabase& db)
    : m(std::make_unique<Estado>())
{
    m->pg = ManejadorPostgres(db);
}

LectorPostgres::~LectorPostgres()
{
    if (m->primera)
        PQclear(m->primera);
    if (!m->fin)
        abandona(m->pg, m->enTransaccion);
}

LecturaPostgres LectorPostgres::Envia(const QString& sql)
{
    PGconn* pg = m->pg;
    if (!pg || PQstatus(pg) != CONNECTION_OK || PQisBusy(pg))
        return LecturaPostgres::NoDisponible;
    m->enTransaccion = PQtransactionStatus(pg) == PQTRANS_INTRANS;
    if (!PQsendQuery(pg, sql.toUtf8().constData()))
        return LecturaPostgres::NoDisponible;
    m->fin = false;
    if (!PQsetSingleRowMode(pg)) {
        abandona(pg, m->enTransaccion);
        m->fin = true;
        return LecturaPostgres::NoDisponible;
    }
    return LecturaPostgres::Hecha;
}

LecturaPostgres LectorPostgres::Empieza(const QString& sql, QStringList* campos, QSqlError& error)
{
    if (const LecturaPostgres envio = Envia(sql); envio != LecturaPostgres::Hecha)
        return envio;
    PGconn* pg = m->pg;
    PGresult* r = PQgetResult(pg);
    if (!r) {
        m->fin = true;
        return LecturaPostgres::Hecha;
    }
    const ExecStatusType estado = PQresultStatus(r);
    if (estado == PGRES_COMMAND_OK) { // a statement that gives no rows, as Qt's driver takes it
        PQclear(r);
        while (PGresult* resto = PQgetResult(pg))
            PQclear(resto);
        m->fin = true;
        return LecturaPostgres::Hecha;
    }
    if (estado != PGRES_SINGLE_TUPLE && estado != PGRES_TUPLES_OK) {
        error = errorDe(pg, r);
        PQclear(r);
        while (PGresult* resto = PQgetResult(pg))
            PQclear(resto);
        m->fin = true;
        m_fallo = true;
        return LecturaPostgres::Fallida;
    }
    tomaColumnas(r);
    if (campos)
        for (int i = 0; i < PQnfields(r); ++i)
            *campos << QString::fromUtf8(PQfname(r, i));
    m->primera = r;
    return LecturaPostgres::Hecha;
}

// The columns' types, from the first answer.
void LectorPostgres::tomaColumnas(const pg_result* r)
{
    m->columnas.clear();
    for (int i = 0; i < PQnfields(r); ++i)
        m->columnas.push_back({tipoDe(PQftype(r, i)), {}, {}});
}

bool LectorPostgres::Lista()
{
    if (m->primera || m->fin)
        return true;
    return PQconsumeInput(m->pg) == 0 || !PQisBusy(m->pg); // a lost connection answers at once
}

void LectorPostgres::Cancela()
{
    if (m->fin)
        return;
    abandona(m->pg, false);
    m->fin = true;
}

bool LectorPostgres::Siguiente(std::vector<QVariant>& fila, QSqlError& error)
{
    if (m->fin && !m->primera)
        return false;
    PGresult* r = m->primera ? m->primera : PQgetResult(m->pg);
    m->primera = nullptr;
    const ExecStatusType estado = r ? PQresultStatus(r) : PGRES_TUPLES_OK;
    // The first answer to a query only sent: its columns come with it.
    if (estado == PGRES_SINGLE_TUPLE && m->columnas.empty())
        tomaColumnas(r);
    if (estado == PGRES_SINGLE_TUPLE) {
        fila.resize(m->columnas.size()); // the reader may have taken the last one
        for (int i = 0; i < int(m->columnas.size()); ++i) {
            Columna& c = m->columnas[size_t(i)];
            fila[size_t(i)] = PQgetisnull(r, 0, i) ? QVariant(metaDe(c.tipo)) : convierte(c, PQgetvalue(r, 0, i), PQgetlength(r, 0, i));
        }
        PQclear(r);
        return true;
    }
    if (estado != PGRES_TUPLES_OK && estado != PGRES_COMMAND_OK) {
        error = errorDe(m->pg, r);
        m_fallo = true;
    }
    if (r)
        PQclear(r);
    // After the last row (or the error) the server still ends the query.
    while (PGresult* resto = PQgetResult(m->pg))
        PQclear(resto);
    m->fin = true;
    return false;
}

LecturaPostgres LeePostgres(const QSqlDatabase& db, const QString& sql, const std::function<bool(std::vector<QVariant>&)>& lector,
                            QStringList* campos, QSqlError& error)
{
    LectorPostgres lectura(db);
    const LecturaPostgres inicio = lectura.Empieza(sql, campos, error);
    if (inicio != LecturaPostgres::Hecha)
        return inicio;
    std::vector<QVariant> fila;
    while (lectura.Siguiente(fila, error))
        if (!lector(fila))
            return LecturaPostgres::Hecha; // the rest is abandoned with the reader
    return lectura.Fallo() ? LecturaPostgres::Fallida : LecturaPostgres::Hecha;
}
