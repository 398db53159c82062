// Times, on the file database, a delete the file refuses for a reference
// (a ticket that still has lines, an article and a customer with sales) at a
// million lines: how long the program's connection held the file's write
// lock while it refused the delete and told which reference refused it,
// against one bare DELETE of the same row (sqlite3 on a connection of its
// own, refused as well). The hold is told by the engine itself: from the
// start of the first statement that writes to the end of the one after which
// no write transaction is left open. Each side runs once a round, in turns;
// the median counts. Asserts nothing.
//
//     bench_referencia_rechazada [lineas [vueltas]]     (defaults: 1000000, 5)

#include "Medida.h"

#include "platform/Conexion.h"
#include "platform/FuncionesSQLite.h"

#include <QSqlDriver>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <sqlite3.h>
#include <vector>

namespace {

// Five lines a ticket over a thousand articles; every other ticket is of
// customer 2.
void llena(Conexion& c, int lineas)
{
    const Dialecto& d = c.dialecto();
    const QString alta = d.Fecha(QDate(2025, 1, 1));
    const int tickets = std::max(1, lineas / 5);
    const auto serie = [](int n) {
        return QStringLiteral("WITH RECURSIVE S(N) AS (SELECT 1 UNION ALL SELECT N + 1 FROM S WHERE N < %1) ").arg(n);
    };
    c.BeginTrans();
    c.Execute(QStringLiteral("INSERT INTO TIPOS_IVA (COD_IVA, DESCRIPCION, IVA, RE) VALUES (1, 'General', 21, 0)"));
    c.Execute(QStringLiteral("INSERT INTO CLIENTES (COD_CLIENTE, APELLIDOS, CIF, FECHA_ALTA, BAJA) VALUES (2, 'Cliente', '', %1, 'N')")
                  .arg(alta));
    c.Execute(serie(1000) + QStringLiteral("INSERT INTO ARTICULOS (COD_ARTICULO, DESCRIPCION, PRECIO_VENTA, DTO, STOCK, "
                                           "STOCK_MIN, COD_IVA, FECHA_ALTA) SELECT 'A' || N, 'Articulo', 1, 0, 0, 0, 1, %1 FROM S")
                  .arg(alta));
    c.Execute(serie(tickets) + QStringLiteral("INSERT INTO TICKETS (ANHO, NUM_CAJA, NUM_TICKET, FECHA, DESCRIPCION, COD_DEPENDIENTE, "
                                              "COD_FORMA_PAGO, COD_CLIENTE, TOTAL_TICKET, PAGADO, VALE_DTO, TIPO, ESTADO) "
                                              "SELECT 2026, 1, N, %1, 'Ticket', 0, 1, 1 + N % 2, 0, 0, 0, 'C', 'P' FROM S")
                  .arg(d.Fecha(QDate(2026, 1, 1))));
    c.Execute(serie(tickets) + QStringLiteral(
        "INSERT INTO TICKETS_ARTICULOS (ANHO, NUM_CAJA, NUM_TICKET, COD_ARTICULO, DESCRIPCION, CANTIDAD, IMPORTE, "
        "IMPORTE_IVA, IMPORTE_RE, DTO, IMPORTE_TOTAL, ORDEN) "
        "SELECT 2026, 1, N, 'A' || ((N * 5 + L.K) % 1000 + 1), 'Articulo', 1, 1, 0.21, 0, 0, 1.21, L.K "
        "FROM S, (SELECT 1 AS K UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4 UNION ALL SELECT 5) L"));
    c.CommitTrans();
    c.Execute(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
}

// The write lock one connection holds, told by the engine: it is taken by
// the first statement that writes, and let go once a statement ends with no
// write transaction left open (a refused statement on its own, or the
// savepoint it was tried again under, released). The longest stretch since
// Reinicia.
class Retencion {
public:
    explicit Retencion(sqlite3* db) : m_db(db)
    {
        sqlite3_trace_v2(m_db, SQLITE_TRACE_STMT | SQLITE_TRACE_PROFILE, &Retencion::traza, this);
    }
    ~Retencion() { sqlite3_trace_v2(m_db, 0, nullptr, nullptr); }
    Retencion(const Retencion&) = delete;
    Retencion& operator=(const Retencion&) = delete;
    void Reinicia()
    {
        m_maximo = 0;
        m_desde.reset();
    }
    double MaximoMs() const { return m_maximo; }

private:
    static int traza(unsigned tipo, void* dato, void* p, void*)
    {
        auto& r = *static_cast<Retencion*>(dato);
        if (tipo == SQLITE_TRACE_STMT && !r.m_desde && !sqlite3_stmt_readonly(static_cast<sqlite3_stmt*>(p)))
            r.m_desde = Cronometro::now();
        else if (tipo == SQLITE_TRACE_PROFILE && r.m_desde && sqlite3_txn_state(r.m_db, nullptr) != SQLITE_TXN_WRITE) {
            r.m_maximo = std::max(r.m_maximo, MsDesde(*r.m_desde));
            r.m_desde.reset();
        }
        return 0;
    }

    sqlite3* m_db;
    double m_maximo = 0;
    std::optional<Cronometro::time_point> m_desde;
};

sqlite3* manejador(const QSqlDatabase& db)
{
    const QVariant h = db.driver()->handle();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(h.data());
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (!PreparaMedida(app))
        return 2;
    const int lineas = argc > 1 ? std::atoi(argv[1]) : 1000000;
    const int vueltas = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    qputenv("MEDIDA_MOTOR", "sqlite"); // only the file is held whole by one write
    std::printf("Borrado rechazado por una relación sobre %d líneas, mediana de %d vueltas: lo que el programa retiene el "
                "fichero al rechazarlo y decir qué relación lo rechaza, contra un DELETE desnudo de la misma fila\n",
                lineas, vueltas);
    // razón: the program's hold of the file over the bare DELETE.
    std::printf("%-20s %12s %12s %12s %8s\n", "borrado", "programa ms", "retenido ms", "desnudo ms", "razón");
    return MideEnCadaMotor([&](const QString& motor) {
        BaseMedida base(motor);
        if (!base.valida())
            return;
        Conexion& c = *gConexion;
        llena(c, lineas);

        sqlite3* desnuda = nullptr;
        sqlite3_open(QFile::encodeName(base.origen()).constData(), &desnuda);
        sqlite3_busy_timeout(desnuda, 10000);
        RegistraFuncionesSQLite(desnuda); // what the indexes on folded names call
        for (const char* p : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL", "PRAGMA foreign_keys=ON"})
            sqlite3_exec(desnuda, p, nullptr, nullptr, nullptr);
        Retencion nuestra(manejador(c.baseDatos()));

        const std::pair<const char*, QString> casos[] = {
            {"ticket con líneas", QStringLiteral("DELETE FROM TICKETS WHERE ANHO = 2026 AND NUM_CAJA = 1 AND NUM_TICKET = %1")
                                      .arg(std::max(1, lineas / 10))},
            {"artículo vendido", QStringLiteral("DELETE FROM ARTICULOS WHERE COD_ARTICULO = 'A500'")},
            {"cliente con ventas", QStringLiteral("DELETE FROM CLIENTES WHERE COD_CLIENTE = 2")},
        };
        for (const auto& [nombre, sql] : casos) {
            std::vector<double> nuestros, retenidos, desnudos;
            for (int v = 0; v < vueltas; ++v) {
                nuestra.Reinicia();
                auto t0 = Cronometro::now();
                try {
                    c.Execute(sql);
                    std::fprintf(stderr, "%s: no se ha rechazado\n", nombre);
                    ++g_mensajes;
                } catch (const ErrorBD& e) {
                    if (!e.Description.contains(QLatin1String("FK_"))) {
                        std::fprintf(stderr, "%s: %s\n", nombre, qPrintable(e.Description));
                        ++g_mensajes;
                    }
                }
                nuestros.push_back(MsDesde(t0));
                retenidos.push_back(nuestra.MaximoMs());

                const QByteArray texto = sql.toUtf8();
                t0 = Cronometro::now();
                const int rc = sqlite3_exec(desnuda, texto.constData(), nullptr, nullptr, nullptr);
                desnudos.push_back(MsDesde(t0));
                if (rc != SQLITE_CONSTRAINT) {
                    std::fprintf(stderr, "%s: el desnudo devolvió %d\n", nombre, rc);
                    ++g_mensajes;
                }
            }
            const double retenido = Mediana(retenidos), desnudo = Mediana(desnudos);
            std::printf("%-20s %12.3f %12.3f %12.3f %8.2f\n", nombre, Mediana(nuestros), retenido, desnudo,
                        desnudo > 0 ? retenido / desnudo : 0.0);
        }
        sqlite3_close(desnuda);
    });
}
