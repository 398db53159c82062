// The till that cancels the last invoice again and again while others
// invoice, for the concurrency test. Arguments: the database (what
// Conexion::Open takes) and a file whose appearance ends the run. Prints
// "series number till ticket" for each invoice it cancelled; any message
// the program would have shown goes to standard error and makes the exit
// code 1.
#include "core/ConfiguracionAplicacion.h"
#include "invoices/FacturasDatos.h"
#include "platform/Mensajes.h"
#include "platform/Recordset.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>
#include <QThread>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "uso: anula_hijo <base de datos> <archivo de fin>\n");
        return 2;
    }
    bool mensajes = false;
    InstalaRespuestas([&](const QString& texto, int, const QString&) {
        mensajes = true;
        std::fprintf(stderr, "%s\n", qPrintable(texto));
        return int(vbOK);
    });
    QTextStream salida(stdout);
    try {
        gConexion = std::make_unique<Conexion>();
        gConexion->Open(args[1]);
        for (int vuelta = 0; vuelta < 100000 && !mensajes; ++vuelta) {
            const bool ultima = QFile::exists(args[2]);
            for (const QString serie : {QStringLiteral("A"), QStringLiteral("B")}) {
                Recordset rs(QStringLiteral("select NUM_FACTURA, NUM_CAJA, NUM_TICKET from FACTURAS where ANHO = 2026 and SERIE = '%1' "
                                            "order by NUM_FACTURA desc limit 1")
                                 .arg(serie),
                             *gConexion);
                if (rs.Eof())
                    continue;
                const qint64 numero = rs.Campo(0).toLongLong();
                const int caja = rs.Campo(1).toInt();
                const qint64 ticket = rs.Campo(2).toLongLong();
                if (AnulaUltimaFactura(2026, numero, serie, caja, ticket) == ResultadoAnulacion::Anulada)
                    salida << serie << ' ' << numero << ' ' << caja << ' ' << ticket << Qt::endl;
            }
            if (ultima)
                break;
            QThread::msleep(3);
        }
    } catch (const ErrorBD& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.Description));
        return 1;
    }
    gConexion.reset();
    return mensajes ? 1 : 0;
}
