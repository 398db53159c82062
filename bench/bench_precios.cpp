// Times a bulk price change of every article through the program's run
// engine (the selection counted, the check that no price ends at zero, one
// UPDATE, the commit) against the bare engine running the same UPDATE in one
// transaction through its own library. A connection of its own watches the
// tills' key meanwhile, as a till's stock move meets it, every few
// milliseconds: the longest stretch it was held is what a till may wait.
// Each side runs once a round, in turns; the median counts. Asserts nothing.
//
// With --rechazado one article in the middle refuses its new price (a
// trigger), the run is told to go on without it, and the figures are the
// whole run, its pass after the answer and the key's longest hold, against
// the bare engine writing every other article in one transaction.
//
//     bench_precios [articulos [vueltas]] [--rechazado]     (defaults: 100000, 3)

#include "Desnuda.h"

#include "catalogue/ProcesoPrecios.h"
#include "platform/Conexion.h"
#include "sales/BDMod.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace {

void llena(Conexion& c, int articulos)
{
    c.Execute(QStringLiteral("INSERT INTO TIPOS_IVA (COD_IVA, DESCRIPCION, IVA, RE) VALUES (1, 'General', 21, 5.2)"));
    const bool sqlite = c.dialecto().motor() == Motor::SQLite;
    c.Execute(QStringLiteral("WITH RECURSIVE S(N) AS (SELECT 1 UNION ALL SELECT N + 1 FROM S WHERE N < %1) "
                             "INSERT INTO ARTICULOS (COD_ARTICULO, DESCRIPCION, PRECIO_VENTA, DTO, STOCK, STOCK_MIN, "
                             "COD_IVA, BAJA, FECHA_ALTA) SELECT %2, 'Articulo', (N % 9999) / 100.0 + 0.01, 0, 0, 0, 1, 'N', %3 FROM S")
                  .arg(articulos)
                  .arg(sqlite ? QStringLiteral("printf('%07d', N)") : QStringLiteral("lpad(N::text, 7, '0')"),
                       c.dialecto().Fecha(QDate(2026, 1, 1))));
}

// Every update that writes `codigo`'s price fails, as a refused article's would.
void rechaza(Conexion& c, const QString& codigo)
{
    if (c.dialecto().motor() == Motor::SQLite) {
        c.Execute(QStringLiteral("CREATE TRIGGER RECHAZA BEFORE UPDATE OF PRECIO_VENTA ON ARTICULOS WHEN NEW.COD_ARTICULO = '%1' "
                                 "BEGIN SELECT RAISE(ABORT, 'rechazado'); END")
                      .arg(codigo));
        return;
    }
    c.Execute(QStringLiteral("CREATE FUNCTION rechaza() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'rechazado'; END $$ "
                             "LANGUAGE plpgsql"));
    c.Execute(QStringLiteral("CREATE TRIGGER RECHAZA BEFORE UPDATE OF PRECIO_VENTA ON ARTICULOS FOR EACH ROW "
                             "WHEN (NEW.COD_ARTICULO = '%1') EXECUTE FUNCTION rechaza()")
                  .arg(codigo));
}

// The tills' key watched from a connection of its own: on the server the
// shared key a stock move takes, on the file the write lock (BEGIN IMMEDIATE
// without waiting), tried every 2 ms. The longest stretch found held since
// the last Reinicia.
class VigiaClave {
public:
    VigiaClave(const QString& motor, const QString& origen)
    {
        if (motor == QLatin1String("sqlite")) {
            sqlite3_open(QFile::encodeName(origen).constData(), &m_sqlite);
            sqlite3_busy_timeout(m_sqlite, 0);
        } else {
            m_pg = ConectaPG(origen);
            m_prueba = gConexion->dialecto().BloqueoCompartido(ClaveCambioPrecios).toUtf8();
        }
        m_hilo = std::thread([this] { vigila(); });
    }
    ~VigiaClave()
    {
        m_fin = true;
        m_hilo.join();
        if (m_sqlite)
            sqlite3_close(m_sqlite);
        if (m_pg)
            PQfinish(m_pg);
    }
    void Reinicia()
    {
        std::lock_guard<std::mutex> l(m_mutex);
        m_maximo = 0;
        m_desde.reset();
    }
    double MaximoMs()
    {
        std::lock_guard<std::mutex> l(m_mutex);
        return std::max(m_maximo, m_desde ? MsDesde(*m_desde) : 0.0);
    }

private:
    bool libre()
    {
        if (m_sqlite) {
            if (sqlite3_exec(m_sqlite, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
                return false;
            sqlite3_exec(m_sqlite, "ROLLBACK", nullptr, nullptr, nullptr);
            return true;
        }
        PGresult* r = PQexec(m_pg, m_prueba.constData());
        const bool si = PQresultStatus(r) == PGRES_TUPLES_OK && PQgetvalue(r, 0, 0)[0] == 't';
        PQclear(r);
        return si;
    }
    void vigila()
    {
        while (!m_fin) {
            const auto t = Cronometro::now();
            const bool si = libre();
            {
                std::lock_guard<std::mutex> l(m_mutex);
                if (!si && !m_desde)
                    m_desde = t;
                else if (si && m_desde) {
                    m_maximo = std::max(m_maximo, MsDesde(*m_desde));
                    m_desde.reset();
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    sqlite3* m_sqlite = nullptr;
    PGconn* m_pg = nullptr;
    QByteArray m_prueba;
    std::thread m_hilo;
    std::atomic<bool> m_fin{false};
    std::mutex m_mutex;
    double m_maximo = 0;
    std::optional<Cronometro::time_point> m_desde;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (!PreparaMedida(app))
        return 2;
    std::vector<const char*> numeros;
    bool conRechazo = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--rechazado") == 0)
            conRechazo = true;
        else
            numeros.push_back(argv[i]);
    }
    const int articulos = numeros.size() > 0 ? std::atoi(numeros[0]) : 100000;
    const int vueltas = numeros.size() > 1 ? std::max(1, std::atoi(numeros[1])) : 3;
    std::printf("Cambio de precios (+10 %%) de %d artículos%s, mediana de %d vueltas\n", articulos,
                conRechazo ? ", uno rechazado" : "", vueltas);
    // razón: the key's longest hold over the bare UPDATE.
    if (conRechazo)
        std::printf("%-10s %12s %14s %10s %12s %8s\n", "motor", "programa ms", "tras responder", "clave ms", "desnudo ms",
                    "razón");
    else
        std::printf("%-10s %12s %10s %12s %8s\n", "motor", "programa ms", "clave ms", "desnudo ms", "razón");
    return MideEnCadaMotor([&](const QString& motor) {
        BaseMedida base(motor);
        if (!base.valida())
            return;
        llena(*gConexion, articulos);
        const QString rechazado = QStringLiteral("%1").arg(articulos / 2, 7, 10, QLatin1Char('0'));
        if (conRechazo)
            rechaza(*gConexion, rechazado);
        const std::unique_ptr<Desnuda> desnuda = AbreDesnuda(motor, base.origen());
        // The statement the program sends when it writes every article at once.
        const CambioPrecio cambio = CambioPorcentaje(10, true);
        const QString sentencia = QStringLiteral("update ARTICULOS set PRECIO_VENTA = %1 where (1 = 1)%2 and PRECIO_VENTA is not null")
                                      .arg(cambio.nuevoPrecio(gConexion->dialecto()),
                                           conRechazo ? QStringLiteral(" and COD_ARTICULO not in ('%1')").arg(rechazado) : QString());

        VigiaClave vigia(motor, base.origen());
        std::vector<double> nuestros, trasRespuesta, claves, desnudos;
        for (int v = 0; v < vueltas; ++v) {
            vigia.Reinicia();
            auto t0 = Cronometro::now();
            Cronometro::time_point respondido{};
            ProcesoPrecios proceso;
            proceso.SiError = [&](const ErrorBD&) {
                respondido = Cronometro::now();
                return true;
            };
            const ResultadoProceso r = proceso.Ejecuta(*gConexion, QStringLiteral("1 = 1"), cambio);
            nuestros.push_back(MsDesde(t0));
            claves.push_back(vigia.MaximoMs());
            if (conRechazo)
                trasRespuesta.push_back(MsDesde(respondido));
            if (r.actualizados != articulos - (conRechazo ? 1 : 0) || r.cancelado)
                throw ErrorBD(0, QStringLiteral("el proceso cambió %1 artículos").arg(r.actualizados));

            t0 = Cronometro::now();
            desnuda->ejecuta(desnuda->comienzo());
            desnuda->ejecuta(sentencia);
            desnuda->ejecuta(QStringLiteral("COMMIT"));
            desnudos.push_back(MsDesde(t0));
        }
        const double a = Mediana(nuestros), k = Mediana(claves), b = Mediana(desnudos);
        if (conRechazo)
            std::printf("%-10s %12.0f %14.0f %10.0f %12.0f %8.2f\n", qPrintable(motor), a, Mediana(trasRespuesta), k, b, k / b);
        else
            std::printf("%-10s %12.0f %10.0f %12.0f %8.2f\n", qPrintable(motor), a, k, b, k / b);
    });
}
