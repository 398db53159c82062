// Times a bulk price change of every article through the program's run
// engine (the selection counted, the check that no price ends at zero, one
// UPDATE, the commit) against the bare engine running the same UPDATE in one
// transaction through its own library. The program's time bounds how long
// the rows stay locked for the other tills. Each side runs once a round, in
// turns; the median counts. Asserts nothing.
//
//     bench_precios [articulos [vueltas]]     (defaults: 100000, 3)

#include "Desnuda.h"

#include "catalogue/ProcesoPrecios.h"
#include "platform/Conexion.h"

#include <QSqlQuery>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <vector>

namespace {

void llena(Conexion& c, int articulos)
{
    c.Execute(QStringLiteral("INSERT INTO TIPOS_IVA (COD_IVA, DESCRIPCION, IVA, RE) VALUES (1, 'General', 21, 5.2)"));
    c.BeginTrans();
    QSqlQuery q(c.baseDatos());
    q.prepare(QStringLiteral("INSERT INTO ARTICULOS (COD_ARTICULO, DESCRIPCION, PRECIO_VENTA, DTO, STOCK, STOCK_MIN, "
                             "COD_IVA, BAJA, FECHA_ALTA) VALUES (?, 'Articulo', ?, 0, 0, 0, 1, 'N', '2026-01-01')"));
    for (int i = 1; i <= articulos; ++i) {
        q.addBindValue(QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0')));
        q.addBindValue(double(i % 9999) / 100.0 + 0.01);
        if (!q.exec())
            throw std::runtime_error("no se pudo llenar la base de datos");
    }
    c.CommitTrans();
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
    const int articulos = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int vueltas = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    std::printf("Cambio de precios (+10 %%) de %d artículos, mediana de %d vueltas\n", articulos, vueltas);
    std::printf("%-10s %12s %12s %8s\n", "motor", "programa ms", "desnudo ms", "razón");
    return MideEnCadaMotor([&](const QString& motor) {
        BaseMedida base(motor);
        if (!base.valida())
            return;
        llena(*gConexion, articulos);
        const std::unique_ptr<Desnuda> desnuda = AbreDesnuda(motor, base.origen());
        // The statement the program sends, with the engine's own rounding on
        // the bare side (the file database there has no program functions).
        const QString sentencia = QStringLiteral(
            "update ARTICULOS set PRECIO_VENTA = round(PRECIO_VENTA + 10.0000 / 100 * PRECIO_VENTA, 2)"
            " where (1 = 1) and PRECIO_VENTA is not null");

        std::vector<double> nuestros, desnudos;
        for (int v = 0; v < vueltas; ++v) {
            auto t0 = Cronometro::now();
            ProcesoPrecios proceso;
            const ResultadoProceso r = proceso.Ejecuta(*gConexion, QStringLiteral("1 = 1"), CambioPorcentaje(10, true));
            nuestros.push_back(MsDesde(t0));
            if (r.actualizados != articulos || r.cancelado)
                throw ErrorBD(0, QStringLiteral("el proceso cambió %1 artículos").arg(r.actualizados));

            t0 = Cronometro::now();
            desnuda->ejecuta(desnuda->comienzo());
            desnuda->ejecuta(sentencia);
            desnuda->ejecuta(QStringLiteral("COMMIT"));
            desnudos.push_back(MsDesde(t0));
        }
        const double a = mediana(nuestros), b = mediana(desnudos);
        std::printf("%-10s %12.0f %12.0f %8.2f\n", qPrintable(motor), a, b, a / b);
    });
}
