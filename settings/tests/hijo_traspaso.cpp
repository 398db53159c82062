// A child process for the reliability tests of the import and the backup,
// killed by the test at chosen moments. It says "empieza" on its standard
// output once its connection is open, then:
//
//     hijo_traspaso importa <origen> <fichero> <modo 0-2>   imports ARTICULOS
//     hijo_traspaso ventas <origen> <caja>                   rings up sales until killed
//     hijo_traspaso copia <origen> <destino>                 copies the SQLite file, or the
//                                                            server's database (a URL)
//
// A failure writes "fallo", its description and, after a line "--", its
// details on the standard output (the standard error may carry Qt's notes).
#include "platform/Conexion.h"
#include "platform/Transaccion.h"
#include "settings/CopiaSeguridadDatos.h"
#include "settings/ImportarDatos.h"

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

namespace {

void empieza()
{
    std::printf("empieza\n");
    std::fflush(stdout);
}

// One sale: the header, one to five lines, and the stock taken from each
// article, all or nothing. The header's description holds its line count so
// that a copy can be checked for whole tickets.
void vende(Conexion& c, int caja, int numero)
{
    Transaccion t(c);
    const int lineas = numero % 5 + 1;
    c.Execute(QStringLiteral("insert into TICKETS (ANHO, NUM_CAJA, NUM_TICKET, FECHA, DESCRIPCION, COD_DEPENDIENTE, "
                             "COD_FORMA_PAGO, COD_CLIENTE, TOTAL_TICKET, PAGADO, VALE_DTO, TIPO, ESTADO) values "
                             "(2025, %1, %2, %3, 'L%4', 1, 1, 1, %4, %4, 0, 'C', 'P')")
                  .arg(caja)
                  .arg(numero)
                  .arg(c.dialecto().FechaHora(QDateTime(QDate(2025, 3, 7), QTime(10, 0))))
                  .arg(lineas));
    for (int l = 1; l <= lineas; ++l) {
        const QString articulo = QStringLiteral("P%1").arg(l);
        c.Execute(QStringLiteral("insert into TICKETS_ARTICULOS (ANHO, NUM_CAJA, NUM_TICKET, COD_ARTICULO, DESCRIPCION, "
                                 "CANTIDAD, IMPORTE, IMPORTE_IVA, IMPORTE_RE, DTO, IMPORTE_TOTAL, ORDEN) values "
                                 "(2025, %1, %2, '%3', 'Prueba', %4, 1, 0, 0, 0, 1, %4)")
                      .arg(caja)
                      .arg(numero)
                      .arg(articulo)
                      .arg(l));
        c.Execute(QStringLiteral("update ARTICULOS set STOCK = STOCK - %1 where COD_ARTICULO = '%2'").arg(l).arg(articulo));
    }
    t.Confirma();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() < 4)
        return 2;
    try {
        if (a[1] == QLatin1String("copia")) {
            empieza();
            if (a[2].startsWith(QLatin1String("postgresql://")))
                CopiaPostgreSQL(a[2], a[3]);
            else
                CopiaSQLite(a[2], a[3]);
            return 0;
        }
        Conexion c;
        c.Open(a[2]);
        if (a[1] == QLatin1String("importa") && a.size() == 5) {
            QList<CampoImportacion> campos = CamposImportables(QStringLiteral("ARTICULOS"), {});
            campos.removeAt(7); // COD_PROVEEDOR
            empieza();
            ImportaFichero(c, a[3], QStringLiteral("ARTICULOS"), campos, QStringLiteral(";"),
                           ModoErrorImportacion(a[4].toInt()));
            return 0;
        }
        if (a[1] == QLatin1String("ventas")) {
            empieza();
            for (int n = 1;; ++n)
                vende(c, a[3].toInt(), n);
        }
    } catch (const ErrorBD& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.Description));
        std::printf("fallo\n%s\n--\n%s\n", e.Description.toUtf8().constData(), e.Detalle.toUtf8().constData());
        return 1;
    }
    return 2;
}
