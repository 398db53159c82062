#pragma once
// The bare engines a bench measures the program against: each engine's own C
// library (sqlite3, libpq) fed the statement texts the program would send,
// reading every value of every row. A failure counts as a message (Medida.h).
#include "Medida.h"
#include "platform/FuncionesSQLite.h"

#include <QFile>
#include <QString>
#include <QUrl>

#include <libpq-fe.h>
#include <sqlite3.h>

class Desnuda {
public:
    virtual ~Desnuda() = default;
    virtual void ejecuta(const QString& sql) = 0;
    // Runs a query and reads every value of every row, as the program does.
    virtual long long consulta(const QString& sql) = 0;
    virtual QString comienzo() const = 0;
};

class DesnudaSQLite : public Desnuda {
public:
    explicit DesnudaSQLite(const QString& archivo)
    {
        sqlite3_open(QFile::encodeName(archivo).constData(), &m_db);
        sqlite3_busy_timeout(m_db, 10000);
        // The names' collation the program's indexes and orders use.
        RegistraFuncionesSQLite(m_db);
        for (const char* p : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL", "PRAGMA foreign_keys=ON"})
            consulta(QString::fromLatin1(p));
    }
    ~DesnudaSQLite() override { sqlite3_close(m_db); }
    void ejecuta(const QString& sql) override { consulta(sql); }
    long long consulta(const QString& sql) override
    {
        const QByteArray texto = sql.toUtf8();
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(m_db, texto.constData(), int(texto.size()), &st, nullptr) != SQLITE_OK) {
            falla(sql);
            return 0;
        }
        long long leidos = 0;
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW)
            for (int i = 0; i < sqlite3_column_count(st); ++i) {
                if (sqlite3_column_type(st, i) == SQLITE_TEXT)
                    leidos += sqlite3_column_bytes(st, i);
                else
                    leidos += sqlite3_column_int64(st, i);
            }
        if (rc != SQLITE_DONE)
            falla(sql);
        sqlite3_finalize(st);
        return leidos;
    }
    QString comienzo() const override { return QStringLiteral("BEGIN IMMEDIATE"); }

private:
    void falla(const QString& sql)
    {
        ++g_mensajes;
        std::fprintf(stderr, "falló: %s\n  %s\n", qPrintable(sql), sqlite3_errmsg(m_db));
    }
    sqlite3* m_db = nullptr;
};

// A libpq connection to the server a bench database's origin names
// ("postgresql://user@host:port/db").
inline PGconn* ConectaPG(const QString& origen)
{
    const QUrl url(origen);
    const QString conninfo = QStringLiteral("host=%1 port=%2 user=%3 dbname=%4")
                                 .arg(url.host())
                                 .arg(url.port(5432))
                                 .arg(url.userName(), url.path().mid(1));
    return PQconnectdb(conninfo.toUtf8().constData());
}

class DesnudaPG : public Desnuda {
public:
    explicit DesnudaPG(const QString& origen)
        : m_pg(ConectaPG(origen))
    {
        consulta(QStringLiteral("SET datestyle TO ISO, YMD"));
    }
    ~DesnudaPG() override { PQfinish(m_pg); }
    void ejecuta(const QString& sql) override { consulta(sql); }
    long long consulta(const QString& sql) override
    {
        PGresult* r = PQexec(m_pg, sql.toUtf8().constData());
        const ExecStatusType estado = PQresultStatus(r);
        long long leidos = 0;
        if (estado != PGRES_TUPLES_OK && estado != PGRES_COMMAND_OK) {
            ++g_mensajes;
            std::fprintf(stderr, "falló: %s\n  %s\n", qPrintable(sql), PQerrorMessage(m_pg));
        } else {
            for (int f = 0; f < PQntuples(r); ++f)
                for (int c = 0; c < PQnfields(r); ++c)
                    leidos += PQgetlength(r, f, c);
        }
        PQclear(r);
        return leidos;
    }
    QString comienzo() const override { return QStringLiteral("BEGIN"); }

private:
    PGconn* m_pg = nullptr;
};


// The bare engine of a bench database.
inline std::unique_ptr<Desnuda> AbreDesnuda(const QString& motor, const QString& origen)
{
    if (motor == QLatin1String("sqlite"))
        return std::make_unique<DesnudaSQLite>(origen);
    return std::make_unique<DesnudaPG>(origen);
}
