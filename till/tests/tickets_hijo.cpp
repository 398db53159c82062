// One till of the browsers' invoice concurrency test: sells `ventas` tickets
// and, after each sale, invoices the ticket sold before it from the date
// browser, as a till does between customers. Arguments: the database (what
// Conexion::Open takes), the till number and how many sales. Prints each
// invoice number; any message the program would have shown goes to standard
// error and makes the exit code 1.
#include "platform/Importe.h"
#include "core/ConfiguracionAplicacion.h"
#include "platform/Regional.h"
#include "testsupport/ProcesoHijo.h"
#include "sales/BDMod.h"
#include "sales/CobroMod.h"
#include "till/TicketsFrm.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTextStream>
#include <cstdio>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4)
        return 2;
    QStringList mensajes;
    PreparaHijo(QDateTime(QDate(2026, 3, 10), QTime(10, 0)), &mensajes);
    Regional::GuardaFormatoFechaCorta(QStringLiteral("dd/MM/yyyy"));
    gbytNumCaja = args[2].toInt();
    const int ventas = args[3].toInt();
    const QString anho = QStringLiteral("2026");
    try {
        gConexion = std::make_unique<Conexion>();
        gConexion->Open(args[1]);
        TicketsFrm navegador;
        navegador.show();
        QCoreApplication::processEvents();
        navegador.TxtOb[0]->setText(QStringLiteral("01/01/2026"));
        for (int n = 1; n <= ventas + 1 && mensajes.isEmpty(); ++n) {
            if (n <= ventas) {
                DatosCobro d{anho, n, QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("1"), Importe::DeCentimos(1000),
                             Importe::DeCentimos(1000), Importe(), false};
                if (!CreaTicket(anho, n) || !GrabaCobro(d))
                    break;
                gConexion->Execute(QStringLiteral("INSERT INTO TICKETS_ARTICULOS (ANHO, NUM_CAJA, NUM_TICKET, COD_ARTICULO, "
                                                  "DESCRIPCION, CANTIDAD, IMPORTE, IMPORTE_IVA, IMPORTE_RE, DTO, IMPORTE_TOTAL, "
                                                  "ORDEN) VALUES (2026, %1, %2, 'A', 'x', 1, 1, 0.21, 0, 0, 1.21, 0)")
                                       .arg(gbytNumCaja)
                                       .arg(n));
            }
            if (n == 1)
                continue;
            navegador.CargaLista();
            const Recordset& lista = navegador.lista();
            const int fila = n - 2; // the ticket sold before this one
            if (lista.RecordCount() <= fila)
                return 3;
            navegador.DBGridDatos->setCurrentIndex(navegador.DBGridDatos->model()->index(fila, 0));
            if (!navegador.BtnFactura->isEnabled())
                return 4;
            navegador.BtnFactura->click();
        }
    } catch (const ErrorBD& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.Description));
        return 1;
    }
    gConexion.reset();
    return mensajes.isEmpty() ? 0 : 1;
}
