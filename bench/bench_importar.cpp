// Times the import and the export of articles through the program's own code
// against the bare engine through its C library (sqlite3, libpq). Import: the
// file read and decoded, each line checked, bound inserts in blocks under
// savepoints, one transaction; bare: the same file split by hand and every
// line bound into one prepared insert, in one transaction. Export: the
// program's query written to a file as the export writes it; bare: the same
// select with every value written as the engine gives its text. Both engines
// when TORVANELA_TEST_PG names a server. Prints both times and the ratio;
// asserts nothing.
//
//     bench_importar [articulos]     (default 100000)
//     bench_importar --exportar 10000,100000,1000000
//                    the export alone, at each size in turn: the table grown
//                    by set-based inserts instead of imported

#include "Desnuda.h"
#include "Medida.h"
#include "settings/ExportarDatos.h"
#include "settings/FicheroTraspaso.h"
#include "settings/ImportarDatos.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdlib>

namespace {

const QStringList kColumnas{"COD_ARTICULO", "DESCRIPCION", "PRECIO_COMPRA", "PRECIO_VENTA", "DTO",
                            "STOCK",        "STOCK_MIN",   "COD_IVA",       "FECHA_ALTA"};

QString escribeFichero(const QString& carpeta, int n)
{
    const QString ruta = FicheroTraspaso(carpeta, QStringLiteral("ARTICULOS"));
    QFile f(ruta);
    if (!f.open(QIODevice::WriteOnly))
        throw ErrorBD(-1, QStringLiteral("no se puede escribir ") + ruta);
    QByteArray bloque;
    for (int i = 1; i <= n; ++i) {
        bloque += QStringLiteral("A%1;Artículo número %1 de O'Neil;%2.25;%3.5;%4;%5;2;1;%6/03/2025\r\n")
                      .arg(i)
                      .arg(i % 100)
                      .arg(i % 300 + 1)
                      .arg(i % 20)
                      .arg(i % 50)
                      .arg(i % 28 + 1)
                      .toUtf8();
        if (bloque.size() > (1 << 20)) {
            f.write(bloque);
            bloque.clear();
        }
    }
    f.write(bloque);
    return ruta;
}

double importaPrograma(Conexion& c, const QString& ruta)
{
    QList<CampoImportacion> campos;
    for (const QString& col : kColumnas)
        for (const CampoImportacion& x : CamposImportables(QStringLiteral("ARTICULOS"), {}))
            if (x.columna == col)
                campos << x;
    const auto t0 = Cronometro::now();
    const ResultadoImportacion r =
        ImportaFichero(c, ruta, QStringLiteral("ARTICULOS"), campos, QStringLiteral(";"), ModoErrorImportacion::Cancelar);
    const double ms = MsDesde(t0);
    if (!r.fallos.isEmpty())
        throw r.fallos[0].error;
    return ms;
}

// Each line split at ";" and bound as the engine's text, the date turned to
// ISO first, through one prepared insert in one transaction.
double importaDesnudo(const QString& motor, const QString& origen, const QString& ruta)
{
    const QString sql = QStringLiteral("insert into ARTICULOS (%1) values (%2)")
                            .arg(kColumnas.join(','),
                                 motor == QLatin1String("sqlite") ? QStringLiteral("?,?,?,?,?,?,?,?,?")
                                                                  : QStringLiteral("$1,$2,$3,$4,$5,$6,$7,$8,$9"));
    const auto t0 = Cronometro::now();
    QFile f(ruta);
    f.open(QIODevice::ReadOnly);
    const QString texto = QString::fromUtf8(f.readAll());
    const auto valores = [](const QString& linea) {
        QList<QByteArray> v;
        const QStringList p = linea.split(QLatin1Char(';'));
        for (int i = 0; i < 8; ++i)
            v << p[i].toUtf8();
        v << QDate::fromString(p[8], QStringLiteral("d/MM/yyyy")).toString(Qt::ISODate).toUtf8();
        return v;
    };
    if (motor == QLatin1String("sqlite")) {
        sqlite3* db = nullptr;
        sqlite3_open(QFile::encodeName(origen).constData(), &db);
        RegistraFuncionesSQLite(db); // the description's index is in the names' collation
        sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA foreign_keys=ON; BEGIN IMMEDIATE",
                     nullptr, nullptr, nullptr);
        sqlite3_stmt* st = nullptr;
        const QByteArray u = sql.toUtf8();
        sqlite3_prepare_v2(db, u.constData(), int(u.size()), &st, nullptr);
        for (const QString& linea : texto.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
            const QList<QByteArray> v = valores(linea);
            for (int i = 0; i < 9; ++i)
                sqlite3_bind_text(st, i + 1, v[i].constData(), int(v[i].size()), SQLITE_TRANSIENT);
            if (sqlite3_step(st) != SQLITE_DONE)
                throw ErrorBD(-1, QString::fromUtf8(sqlite3_errmsg(db)));
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    } else {
        PGconn* pg = ConectaPG(origen);
        PQclear(PQexec(pg, "BEGIN"));
        PQclear(PQprepare(pg, "ins", sql.toUtf8().constData(), 9, nullptr));
        for (const QString& linea : texto.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
            const QList<QByteArray> v = valores(linea);
            const char* p[9];
            for (int i = 0; i < 9; ++i)
                p[i] = v[i].constData();
            PGresult* r = PQexecPrepared(pg, "ins", 9, p, nullptr, nullptr, 0);
            if (PQresultStatus(r) != PGRES_COMMAND_OK)
                throw ErrorBD(-1, QString::fromUtf8(PQerrorMessage(pg)));
            PQclear(r);
        }
        PQclear(PQexec(pg, "COMMIT"));
        PQfinish(pg);
    }
    return MsDesde(t0);
}

const QStringList kColumnasExportadas{"COD_ARTICULO", "DESCRIPCION", "PRECIO_COMPRA", "PRECIO_VENTA", "DTO",
                                      "STOCK",        "STOCK_MIN",   "COD_IVA",       "FECHA_ALTA"};

double exportaPrograma(Conexion& c, const QString& ruta)
{
    const PeticionExportacion p{QStringLiteral("ARTICULOS"), kColumnasExportadas, {}, QString(), QStringLiteral(";"), false};
    const auto t0 = Cronometro::now();
    Exporta(c, p, ruta);
    return MsDesde(t0);
}

// The same select, each value as the engine's text, joined by ";" and ended
// by CR LF, written through a buffered file.
double exportaDesnudo(const QString& motor, const QString& origen, const QString& ruta)
{
    const QByteArray sql = QStringLiteral("select %1 from ARTICULOS").arg(kColumnasExportadas.join(',')).toUtf8();
    const auto t0 = Cronometro::now();
    std::FILE* f = std::fopen(QFile::encodeName(ruta).constData(), "wb");
    if (motor == QLatin1String("sqlite")) {
        sqlite3* db = nullptr;
        sqlite3_open(QFile::encodeName(origen).constData(), &db);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &st, nullptr);
        const int n = sqlite3_column_count(st);
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int i = 0; i < n; ++i) {
                if (i)
                    std::fputc(';', f);
                std::fwrite(sqlite3_column_text(st, i), 1, size_t(sqlite3_column_bytes(st, i)), f);
            }
            std::fputs("\r\n", f);
        }
        sqlite3_finalize(st);
        sqlite3_close(db);
    } else {
        PGconn* pg = ConectaPG(origen);
        PGresult* r = PQexec(pg, sql.constData());
        for (int fila = 0; fila < PQntuples(r); ++fila) {
            for (int i = 0; i < PQnfields(r); ++i) {
                if (i)
                    std::fputc(';', f);
                std::fwrite(PQgetvalue(r, fila, i), 1, size_t(PQgetlength(r, fila, i)), f);
            }
            std::fputs("\r\n", f);
        }
        PQclear(r);
        PQfinish(pg);
    }
    std::fclose(f);
    return MsDesde(t0);
}

// The articles from `desde` + 1 to `hasta`, in one statement: the same
// values the import's file holds, a date of March 2025 for each.
void creceArticulos(Conexion& c, const QString& motor, int desde, int hasta)
{
    const QString fecha = motor == QLatin1String("sqlite") ? QStringLiteral("date('2025-03-01', '+' || (i % 28) || ' days')")
                                                          : QStringLiteral("date '2025-03-01' + (i % 28)");
    c.Execute(QStringLiteral("insert into ARTICULOS (%1) with recursive n(i) as (select %2 union all select i + 1 from n "
                             "where i < %3) select 'A' || i, 'Artículo número ' || i || ' de O''Neil', (i % 100) + 0.25, "
                             "(i % 300 + 1) + 0.5, i % 20, i % 50, 2, 1, %4 from n")
                  .arg(kColumnas.join(','))
                  .arg(desde + 1)
                  .arg(hasta)
                  .arg(fecha));
}

// The export alone at each size, the table grown between them; the best of
// seven rounds up to 100,000 articles (a loaded machine makes short runs
// vary), of three beyond.
int soloExportar(const QList<int>& tamanos)
{
    std::printf("Exportación de artículos (ms), la mejor de varias vueltas\n");
    std::printf("%-10s  %9s  %10s  %10s  %6s\n", "motor", "artículos", "programa", "desnudo", "ratio");
    return MideEnCadaMotor([&](const QString& motor) {
        BaseMedida base(motor);
        if (!base.valida())
            return;
        Conexion& c = *gConexion;
        c.Execute(QStringLiteral("insert into TIPOS_IVA (COD_IVA, DESCRIPCION, IVA, RE) values (1, 'General', 21, 5.2)"));
        QTemporaryDir carpeta;
        const QString salida = carpeta.path() + QStringLiteral("/salida.txt");
        int hay = 0;
        for (const int n : tamanos) {
            creceArticulos(c, motor, hay, n);
            hay = n;
            if (motor != QLatin1String("sqlite"))
                c.Execute(QStringLiteral("analyze ARTICULOS"));
            double programa = 1e300, desnudo = 1e300;
            for (int vuelta = 0; vuelta < (n <= 100000 ? 7 : 3); ++vuelta) {
                desnudo = std::min(desnudo, exportaDesnudo(motor, base.origen(), salida));
                programa = std::min(programa, exportaPrograma(c, salida));
            }
            std::printf("%-10s  %9d  %10.0f  %10.0f  %5.2fx%s\n", qPrintable(motor), n, programa, desnudo,
                        programa / desnudo, programa / desnudo <= 1.5 ? "" : "  (por encima de 1,5x)");
            std::fflush(stdout);
        }
    });
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc > 2 && qstrcmp(argv[1], "--exportar") == 0) {
        CuentaMensajes();
        QList<int> tamanos;
        for (const QByteArray& t : QByteArray(argv[2]).split(','))
            tamanos << std::max(1, t.toInt());
        std::sort(tamanos.begin(), tamanos.end());
        return soloExportar(tamanos);
    }
    const int n = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100000;
    CuentaMensajes();
    std::printf("Importación y exportación de %d artículos (ms)\n", n);
    std::printf("%-10s  %10s  %10s  %6s\n", "motor", "programa", "desnudo", "ratio");
    return MideEnCadaMotor([&](const QString& motor) {
        BaseMedida base(motor);
        if (!base.valida())
            return;
        Conexion& c = *gConexion;
        c.Execute(QStringLiteral("insert into TIPOS_IVA (COD_IVA, DESCRIPCION, IVA, RE) values (1, 'General', 21, 5.2)"));
        QTemporaryDir carpeta;
        const QString ruta = escribeFichero(carpeta.path() + QLatin1Char('/'), n);
        // The better of two rounds each, the table emptied between them.
        double programa = 1e300, desnudo = 1e300;
        for (int vuelta = 0; vuelta < 2; ++vuelta) {
            c.Execute(QStringLiteral("delete from ARTICULOS"));
            desnudo = std::min(desnudo, importaDesnudo(motor, base.origen(), ruta));
            c.Execute(QStringLiteral("delete from ARTICULOS"));
            programa = std::min(programa, importaPrograma(c, ruta));
        }
        const auto filas = c.Consulta(QStringLiteral("select count(*) from ARTICULOS"));
        if (filas.filas[0][0].toInt() != n)
            throw ErrorBD(-1, QStringLiteral("faltan artículos"));
        std::printf("%-10s  %10.0f  %10.0f  %5.2fx%s  importar\n", qPrintable(motor), programa, desnudo,
                    programa / desnudo, programa / desnudo <= 2.0 ? "" : "  (por encima de 2x)");

        const QString salida = carpeta.path() + QStringLiteral("/salida.txt");
        programa = desnudo = 1e300;
        for (int vuelta = 0; vuelta < 3; ++vuelta) {
            desnudo = std::min(desnudo, exportaDesnudo(motor, base.origen(), salida));
            programa = std::min(programa, exportaPrograma(c, salida));
        }
        std::printf("%-10s  %10.0f  %10.0f  %5.2fx%s  exportar\n", qPrintable(motor), programa, desnudo,
                    programa / desnudo, programa / desnudo <= 2.0 ? "" : "  (por encima de 2x)");
    });
}
