// Times a bulk price change through the program's run engine (the selection,
// one transaction, each new price worked out in the program and written by
// its own statement) against the same UPDATE statements run in one
// transaction straight on the engine, and prints a set-based UPDATE for
// reference. One run each, on every engine at hand; asserts nothing.
//
//     bench_precios [articulos]     (default 100000)

#include "Medida.h"

#include "catalogue/ProcesoPrecios.h"
#include "core/GeneralMod.h"
#include "platform/Conexion.h"
#include "platform/Recordset.h"

#include <QSqlDatabase>
#include <QSqlQuery>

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

// The statements the run sends, built from the prices as they stand now.
std::vector<QString> sentencias(Conexion& c)
{
    Recordset rs(QStringLiteral("select COD_ARTICULO, PRECIO_VENTA  from ARTICULOS order by COD_ARTICULO"), c);
    std::vector<QString> r;
    const CalculaPrecio calcula = CambioPorcentaje(10, true);
    for (; !rs.Eof(); rs.MoveNext())
        r.push_back(QStringLiteral("update ARTICULOS   set PRECIO_VENTA = %1 where COD_ARTICULO = '%2'")
                        .arg(calcula(rs.Campo(1))->SQL(), LiteralSQL(rs.Campo(0).toString())));
    return r;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (!PreparaMedida(app))
        return 2;
    const int articulos = argc > 1 ? std::atoi(argv[1]) : 100000;
    std::printf("Cambio de precios de %d artículos, una vuelta\n", articulos);
    std::printf("%-10s %12s %12s %8s %14s\n", "motor", "nuestro ms", "directo ms", "razón", "un UPDATE ms");
    return MideEnCadaMotor([&](const QString& motor) {
        BaseMedida base(motor);
        if (!base.valida())
            return;
        llena(*gConexion, articulos);

        auto t0 = Cronometro::now();
        ProcesoPrecios proceso;
        const ResultadoProceso r = proceso.Ejecuta(*gConexion, QStringLiteral("1 = 1"), CambioPorcentaje(10, true));
        const double nuestro = MsDesde(t0);
        if (r.actualizados != articulos || r.cancelado)
            throw ErrorBD(0, QStringLiteral("el proceso cambió %1 artículos").arg(r.actualizados));

        // The same statements, texts ready, run bare in one transaction.
        const std::vector<QString> lista = sentencias(*gConexion);
        QSqlDatabase db = gConexion->baseDatos();
        t0 = Cronometro::now();
        db.transaction();
        QSqlQuery q(db);
        for (const QString& s : lista)
            if (!q.exec(s))
                throw ErrorBD(0, QStringLiteral("falló una sentencia directa"));
        db.commit();
        const double directo = MsDesde(t0);

        t0 = Cronometro::now();
        gConexion->Execute(QStringLiteral("update ARTICULOS set PRECIO_VENTA = round(PRECIO_VENTA * 1.1, 2)"));
        const double conjunto = MsDesde(t0);

        std::printf("%-10s %12.0f %12.0f %8.2f %14.0f\n", qPrintable(motor), nuestro, directo, nuestro / directo, conjunto);
    });
}
