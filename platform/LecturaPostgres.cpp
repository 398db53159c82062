#include "LecturaPostgres.h"

#include <QDate>
#include <QDateTime>
#include <QSqlDriver>
#include <QTime>
#include <libpq-fe.h>

#include <cstdlib>
#include <cstring>
#include <optional>

namespace {

PGconn* manejador(const QSqlDatabase& db)
{
    const QVariant h = db.driver() ? db.driver()->handle() : QVariant();
    if (!h.isValid() || (qstrcmp(h.typeName(), "PGconn*") != 0 && qstrcmp(h.typeName(), "pg_conn*") != 0))
        return nullptr;
    return *static_cast<PGconn* const*>(h.data());
}

// The column types read here (by their server type number) and the type
// Qt's driver gives their values; any other type is left to the driver.
enum class Tipo { Logico, Largo, Entero, Doble, Numerico, Texto, Fecha, FechaHora, Hora };

std::optional<Tipo> tipoDe(Oid oid)
{
    switch (oid) {
    case 16: return Tipo::Logico;
    case 20: return Tipo::Largo;
    case 21: case 23: return Tipo::Entero;
    case 700: case 701: return Tipo::Doble;
    case 1700: return Tipo::Numerico;
    case 18: case 19: case 25: case 1042: case 1043: return Tipo::Texto;
    case 1082: return Tipo::Fecha;
    case 1114: return Tipo::FechaHora;
    case 1083: return Tipo::Hora;
    default: return std::nullopt;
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
    }
    return QMetaType();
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
    case Tipo::Doble:
    case Tipo::Numerico: {
        bool ok = false;
        const double d = QByteArray::fromRawData(v, largo).toDouble(&ok);
        return ok ? QVariant(d) : QVariant(QMetaType(QMetaType::Double));
    }
    case Tipo::Texto: return QVariant(QString::fromUtf8(v, largo));
    case Tipo::Fecha: return QVariant(QDate::fromString(QString::fromLatin1(v, largo), Qt::ISODate));
    case Tipo::FechaHora: return QVariant(QDateTime::fromString(QString::fromLatin1(v, largo), Qt::ISODate));
    case Tipo::Hora: return QVariant(QTime::fromString(QString::fromLatin1(v, largo), Qt::ISODateWithMs));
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
    m->pg = manejador(db);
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
    if (!tomaColumnas(r)) {
        PQclear(r);
        abandona(pg, m->enTransaccion);
        m->fin = true;
        return LecturaPostgres::NoDisponible;
    }
    if (campos)
        for (int i = 0; i < PQnfields(r); ++i)
            *campos << QString::fromUtf8(PQfname(r, i));
    m->primera = r;
    return LecturaPostgres::Hecha;
}

// The columns' types, from the first answer; false if one is not read here.
bool LectorPostgres::tomaColumnas(const pg_result* r)
{
    m->columnas.clear();
    for (int i = 0; i < PQnfields(r); ++i) {
        const std::optional<Tipo> tipo = tipoDe(PQftype(r, i));
        if (!tipo) {
            m->columnas.clear();
            return false;
        }
        m->columnas.push_back({*tipo, {}, {}});
    }
    return true;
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
    if (estado == PGRES_SINGLE_TUPLE && m->columnas.empty() && !tomaColumnas(r)) {
        PQclear(r);
        abandona(m->pg, m->enTransaccion);
        m->fin = true;
        error = QSqlError(QStringLiteral("Unable to create query"), QStringLiteral("Tipo de columna no admitido en la lectura."),
                          QSqlError::StatementError);
        m_fallo = true;
        return false;
    }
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
