// Times a bulk price change of every article through the program's run
// engine (the selection counted, the check that no price ends at zero, one
// UPDATE, the commit) against the bare engine running the same UPDATE in one
// transaction through its own library. The program's time bounds how long
// the rows stay locked for the other tills. Each side runs once a round, in
// turns; the median counts. Asserts nothing.
//
// With --rechazado one article in the middle refuses its new price (a
// trigger), the run is told to go on without it, and the figures are the
// whole run, and its pass after the answer, against the bare engine writing
// every other article in one transaction.
//
//     bench_precios [articulos [vueltas]] [--rechazado]     (defaults: 100000, 3)

#include "Desnuda.h"

#include "catalogue/ProcesoPrecios.h"
#include "platform/Conexion.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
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

double mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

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
    if (conRechazo)
        std::printf("%-10s %12s %14s %12s %8s\n", "motor", "programa ms", "tras responder", "desnudo ms", "razón");
    else
        std::printf("%-10s %12s %12s %8s\n", "motor", "programa ms", "desnudo ms", "razón");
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

        std::vector<double> nuestros, trasRespuesta, desnudos;
        for (int v = 0; v < vueltas; ++v) {
            auto t0 = Cronometro::now();
            Cronometro::time_point respondido{};
            ProcesoPrecios proceso;
            proceso.SiError = [&](const ErrorBD&) {
                respondido = Cronometro::now();
                return true;
            };
            const ResultadoProceso r = proceso.Ejecuta(*gConexion, QStringLiteral("1 = 1"), cambio);
            nuestros.push_back(MsDesde(t0));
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
        const double a = mediana(nuestros), b = mediana(desnudos);
        if (conRechazo)
            std::printf("%-10s %12.0f %14.0f %12.0f %8.2f\n", qPrintable(motor), a, mediana(trasRespuesta), b,
                        mediana(trasRespuesta) / b);
        else
            std::printf("%-10s %12.0f %12.0f %8.2f\n", qPrintable(motor), a, b, a / b);
    });
}
