// The few calls of libpq that the program makes itself (reading a server's
// rows as they come), bound on first use. libpq and what it brings with it
// (TLS, Kerberos, LDAP) then load only when a server connection is opened,
// through the database driver, and a shop on its SQLite file does not wait
// for them at every start-up.
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <postgres_ext.h>

#include <dlfcn.h>

// Defined here for this library only: nothing outside it sees these names.
#pragma GCC visibility push(hidden)
#include <libpq-fe.h>
#pragma GCC visibility pop

namespace {

void* libpq()
{
    // The driver has loaded it by the time a server's rows are read: this
    // only takes the same copy.
    static void* const biblioteca = dlopen("libpq.so.5", RTLD_NOW | RTLD_LOCAL);
    return biblioteca;
}

template <class Funcion>
Funcion busca(const char* nombre)
{
    void* f = libpq() ? dlsym(libpq(), nombre) : nullptr;
    if (!f) {
        std::fprintf(stderr, "No se puede cargar %s de libpq: %s\n", nombre, dlerror());
        std::abort();
    }
    return reinterpret_cast<Funcion>(f);
}

} // namespace

#define LIBPQ_DIFERIDA(Tipo, nombre, parametros, argumentos)                                                         \
    extern "C" __attribute__((visibility("hidden"))) Tipo nombre parametros                                          \
    {                                                                                                                 \
        static const auto real = busca<Tipo(*) parametros>(#nombre);                                                  \
        return real argumentos;                                                                                       \
    }

LIBPQ_DIFERIDA(int, PQcancel, (PGcancel * cancel, char* errbuf, int errbufsize), (cancel, errbuf, errbufsize))
LIBPQ_DIFERIDA(void, PQclear, (PGresult * res), (res))
LIBPQ_DIFERIDA(int, PQconsumeInput, (PGconn * conn), (conn))
LIBPQ_DIFERIDA(char*, PQerrorMessage, (const PGconn* conn), (conn))
LIBPQ_DIFERIDA(char*, PQfname, (const PGresult* res, int field_num), (res, field_num))
LIBPQ_DIFERIDA(void, PQfreeCancel, (PGcancel * cancel), (cancel))
LIBPQ_DIFERIDA(Oid, PQftype, (const PGresult* res, int field_num), (res, field_num))
LIBPQ_DIFERIDA(PGcancel*, PQgetCancel, (PGconn * conn), (conn))
LIBPQ_DIFERIDA(PGresult*, PQgetResult, (PGconn * conn), (conn))
LIBPQ_DIFERIDA(int, PQgetisnull, (const PGresult* res, int tup_num, int field_num), (res, tup_num, field_num))
LIBPQ_DIFERIDA(int, PQgetlength, (const PGresult* res, int tup_num, int field_num), (res, tup_num, field_num))
LIBPQ_DIFERIDA(char*, PQgetvalue, (const PGresult* res, int tup_num, int field_num), (res, tup_num, field_num))
LIBPQ_DIFERIDA(int, PQisBusy, (PGconn * conn), (conn))
LIBPQ_DIFERIDA(int, PQnfields, (const PGresult* res), (res))
LIBPQ_DIFERIDA(char*, PQresultErrorField, (const PGresult* res, int fieldcode), (res, fieldcode))
LIBPQ_DIFERIDA(char*, PQresultErrorMessage, (const PGresult* res), (res))
LIBPQ_DIFERIDA(ExecStatusType, PQresultStatus, (const PGresult* res), (res))
LIBPQ_DIFERIDA(int, PQsendQuery, (PGconn * conn, const char* query), (conn, query))
LIBPQ_DIFERIDA(int, PQsetSingleRowMode, (PGconn * conn), (conn))
LIBPQ_DIFERIDA(int, PQserverVersion, (const PGconn* conn), (conn))
LIBPQ_DIFERIDA(ConnStatusType, PQstatus, (const PGconn* conn), (conn))
LIBPQ_DIFERIDA(PGTransactionStatusType, PQtransactionStatus, (const PGconn* conn), (conn))
