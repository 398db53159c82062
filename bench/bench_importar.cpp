// Times the import of articles through the program's own code (the file read
// and decoded, each line checked, bound inserts in blocks under savepoints, one
// transaction) against a bare loop: the same file split by hand and every
// line bound into one prepared insert, in one transaction. Both engines when
// TORVANELA_TEST_PG names a server. Prints both times and the ratio; asserts
// nothing.
//
//     bench_importar [articulos]     (default 100000)

#include "Medida.h"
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

double importaDesnudo(Conexion& c, const QString& ruta)
{
    const auto t0 = Cronometro::now();
    QFile f(ruta);
    f.open(QIODevice::ReadOnly);
    const QString texto = QString::fromUtf8(f.readAll());
    QSqlDatabase db = c.baseDatos();
    QSqlQuery q(db);
    q.exec(QStringLiteral("BEGIN"));
    QSqlQuery ins(db);
    ins.prepare(QStringLiteral("insert into ARTICULOS (%1) values (?,?,?,?,?,?,?,?,?)").arg(kColumnas.join(',')));
    for (const QString& linea : texto.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
        const QStringList p = linea.split(QLatin1Char(';'));
        for (int i = 0; i < 8; ++i)
            ins.bindValue(i, p[i]);
        ins.bindValue(8, QDate::fromString(p[8], QStringLiteral("d/MM/yyyy")));
        if (!ins.exec())
            throw ErrorBD(-1, ins.lastError().text());
    }
    q.exec(QStringLiteral("COMMIT"));
    return MsDesde(t0);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int n = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100000;
    CuentaMensajes();
    std::printf("Importación de %d artículos (ms)\n", n);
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
            desnudo = std::min(desnudo, importaDesnudo(c, ruta));
            c.Execute(QStringLiteral("delete from ARTICULOS"));
            programa = std::min(programa, importaPrograma(c, ruta));
        }
        const auto filas = c.Consulta(QStringLiteral("select count(*) from ARTICULOS"));
        if (filas.filas[0][0].toInt() != n)
            throw ErrorBD(-1, QStringLiteral("faltan artículos"));
        std::printf("%-10s  %10.0f  %10.0f  %5.2fx%s\n", qPrintable(motor), programa, desnudo, programa / desnudo,
                    programa / desnudo <= 2.0 ? "" : "  (por encima de 2x)");
    });
}
