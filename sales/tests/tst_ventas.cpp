#include "Venta.h"

#include "testsupport/Escaner.h"
#include "core/GeneralMod.h"
#include "core/ReservaCaja.h"
#include "platform/CandadoCaja.h"
#include "platform/Formato.h"
#include "platform/Importe.h"
#include "sales/ArticulosBuscarFrm.h"
#include "sales/TicketsMod.h"
#include "sales/VentasFrm.h"
#include "testsupport/PlanConsulta.h"
#include "testsupport/Teclado.h"
#include "testsupport/SesionCortada.h"

#include <QApplication>
#include <QScopeGuard>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <future>
#include <thread>

namespace {

QLineEdit* descripcion(VentasFrm& w) { return w.findChild<QLineEdit*>("TxtDescripcion"); }
QString total(VentasFrm& w) { return w.findChild<QLabel*>("LblTotal")->text(); }
QTableView* grid(VentasFrm& w) { return w.findChild<QTableView*>("DBGridDatos"); }
int lineas(VentasFrm& w) { return grid(w)->model()->rowCount(); }
// A cell as the grid shows it.
QString texto(VentasFrm& w, int fila, int columna)
{
    auto* delegado = qobject_cast<QStyledItemDelegate*>(grid(w)->itemDelegateForColumn(columna));
    return delegado->displayText(grid(w)->model()->data(grid(w)->model()->index(fila, columna), Qt::EditRole), QLocale());
}
QString codigoFila(VentasFrm& w, int fila) { return grid(w)->model()->data(grid(w)->model()->index(fila, 0)).toString(); }

QString titulo(int numero)
{
    return QStringLiteral("Ventas  --  Año actual: 2026  --  Ticket actual: %1").arg(numero);
}

// Rings up a line the way a cashier does: code, Enter, quantity, Enter.
void anota(const QString& codigo, const QString& cantidad)
{
    teclea(codigo);
    pulsa(Qt::Key_Return);
    teclea(cantidad);
    pulsa(Qt::Key_Return);
}

} // namespace

class TestVentas : public QObject {
    Q_OBJECT

    // The screen shown as the menu shows it; one that closes at once is not waited for.
    std::unique_ptr<VentasFrm> abre(const QString& anho = QString(), const QString& numero = QString())
    {
        auto w = std::make_unique<VentasFrm>();
        w->mEstrAnhoTicket = anho;
        w->mEstrNumTicket = numero;
        w->show();
        if (w->TicketAbierto() && !QTest::qWaitForWindowActive(w.get()))
            qWarning("sin ventana activa");
        QCoreApplication::processEvents();
        return w;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(CargaBibliotecaCodigos());
        UsaRelojEscaner();
    }

    // Numbering per till and year, and an unsold empty ticket gives its number back.
    void numeracion_data() { QTest::addColumn<QString>("motor"); FilasPorMotor(); }
    void numeracion()
    {
        QFETCH(QString, motor);
        Tienda t(motor);
        GuionMensajes guion;
        Tienda::ticket(2025, 9, "Ticket Nº: 9");
        {
            auto w = abre();
            QCOMPARE(w->windowTitle(), titulo(1));
            QCOMPARE(total(*w), QString("0,00"));
            QCOMPARE(Tienda::cuenta("TICKETS", "ANHO = 2026 and NUM_TICKET = 1 and DESCRIPCION = 'EN GENERACION'"), 1);
            pulsa(Qt::Key_Escape);
            QVERIFY(!w->isVisible());
            QCOMPARE(Tienda::cuenta("TICKETS", "ANHO = 2026"), 0);
        }
        QCOMPARE(abre()->windowTitle(), titulo(1));
        QCOMPARE(Tienda::cuenta("TICKETS", "ANHO = 2026"), 1); // left open: a placeholder stays
        gConexion->Execute("DELETE FROM TICKETS WHERE ANHO = 2026");
        Tienda::ticket(2026, 5, "Ticket Nº: 5");
        QCOMPARE(abre()->windowTitle(), titulo(6));
        gbytNumCaja = 2;
        QCOMPARE(abre()->windowTitle(), titulo(1));
        QVERIFY(guion.textos.isEmpty());
    }

    // A ticket left by a crash: its lines go back to stock and its number is
    // used again; one left in an earlier year goes as well.
    void reparacion_data() { QTest::addColumn<QString>("motor"); FilasPorMotor(); }
    void reparacion()
    {
        QFETCH(QString, motor);
        Tienda t(motor);
        GuionMensajes guion;
        for (const char* c : {"A", "B", "C"})
            t.articulo(c, c, 1, 10);
        Tienda::ticket(2025, 80);
        Tienda::linea(2025, 80, "C", 4, 1);
        Tienda::ticket(2026, 7, "Ticket Nº: 7");
        Tienda::ticket(2026, 8);
        Tienda::linea(2026, 8, "A", 1, 1);
        Tienda::linea(2026, 8, "B", 2, 2);
        Tienda::linea(2026, 8, "C", 3, 3);

        auto w = abre();
        QCOMPARE(guion.textos.size(), 1);
        QVERIFY(guion.textos[0].startsWith("ATENCIÓN: Se ha encontrado un ticket sin cerrar"));
        QCOMPARE(w->windowTitle(), titulo(8));
        QCOMPARE(lineas(*w), 0);
        QCOMPARE(total(*w), QString("0,00"));
        for (const char* c : {"A", "B", "C"})
            QCOMPARE(Tienda::stock(c), 10);
        QCOMPARE(Tienda::cuenta("TICKETS", "ANHO = 2025"), 0);
        QCOMPARE(Tienda::cuenta("TICKETS_ARTICULOS"), 0);
        QCOMPARE(Tienda::cuenta("TICKETS", "ANHO = 2026 and NUM_TICKET = 8"), 1);
    }

    // The placeholders of earlier years come in year and number order, this
    // till's only; on SQLite found through the index on the description:
    // walking the till's earlier tickets in number order instead makes the
    // opening grow with the shop's history.
    void enGeneracionAnteriores_data() { QTest::addColumn<QString>("motor"); FilasPorMotor(); }
    void enGeneracionAnteriores()
    {
        QFETCH(QString, motor);
        Tienda t(motor);
        for (const auto& [anho, numero] : {std::pair{2024, 5}, {2023, 9}, {2025, 1}, {2024, 2}, {2026, 3}})
            Tienda::ticket(anho, numero);
        Tienda::ticket(2024, 3, "Ticket Nº: 3");
        gbytNumCaja = 2;
        Tienda::ticket(2024, 1);
        gbytNumCaja = 1;
        QStringList hallados;
        for (const ClaveTicket& c : LeeEstadoCaja(QStringLiteral("2026")).anteriores)
            hallados << c.anho + '/' + QString::number(c.numero);
        QCOMPARE(hallados, (QStringList{"2023/9", "2024/2", "2024/5", "2025/1"}));
        // SQLite plans without statistics; the server's plan follows its own
        // and is not asked for here.
        if (motor == QLatin1String("sqlite")) {
            const QString plan = PlanConsulta(*gConexion, SqlEnGeneracionAnteriores(QStringLiteral("2026")));
            QVERIFY2(plan.contains("IX_TICKETS_CAJA_DESCRIPCION_ANHO") && !plan.contains("TEMP B-TREE"), qPrintable(plan));
        }
    }

    // No ticket can be written: the cashier is told and the screen closes.
    void sinTicket_data() { QTest::addColumn<QString>("motor"); FilasPorMotor(); }
    void sinTicket()
    {
        QFETCH(QString, motor);
        Tienda t(motor);
        GuionMensajes guion;
        gConexion->Execute("DELETE FROM FORMAS_PAGO WHERE COD_FORMA_PAGO = 1");
        auto w = abre();
        QCoreApplication::processEvents();
        QVERIFY(!w->isVisible());
        QVERIFY(!w->TicketAbierto());
        QCOMPARE(guion.textos.size(), 2);
        QVERIFY(guion.textos[0].startsWith("Se produjo un error intentando crear un ticket: "));
        QCOMPARE(guion.textos[1], QString("No se ha podido crear el ticket. La pantalla de ventas se cerrará."));
        QCOMPARE(Tienda::cuenta("TICKETS"), 0);
    }

    // Modify mode takes only a ticket of this till and year, and Esc keeps it open.
    void modificar_data() { QTest::addColumn<QString>("motor"); FilasPorMotor(); }
    void modificar()
    {
        QFETCH(QString, motor);
        Tienda t(motor);
        GuionMensajes guion;
        t.articulo("A", "A", 1, 10);
        Tienda::ticket(2025, 4, "Ticket Nº: 4");
        Tienda::ticket(2026, 4, "Ticket Nº: 4");
        Tienda::linea(2026, 4, "A", 2, 1);
        for (const auto& [anho, numero] : {std::pair{"2025", "4"}, {"2026", "5"}, {"", "4"}}) {
            auto w = abre(anho, numero);
            QCoreApplication::processEvents();
            QVERIFY2(!w->isVisible(), numero);
            QCOMPARE(guion.textos.last(), QString("Sólo se puede modificar un ticket de esta caja y del año actual."));
        }
        QCOMPARE(Tienda::cuenta("TICKETS"), 2);

        guion.textos.clear();
        auto w = abre("2026", "4");
        QCOMPARE(w->windowTitle(), titulo(4));
        QCOMPARE(lineas(*w), 1);
        QVERIFY(w->findChild<QGroupBox*>("FraCab")->title().endsWith("(Modificando el Ticket)"));
        pulsa(Qt::Key_Escape);
        QVERIFY(w->isVisible());
        QVERIFY(guion.textos.last().startsWith("No puede salir del ticket actual sin cobrarlo"));
        w->close(); // leaving in modify mode removes nothing
        QVERIFY(!w->isVisible());
        QVERIFY(w->mEstrNumTicket.isEmpty());
        QCOMPARE(Tienda::cuenta("TICKETS_ARTICULOS"), 1);
        QCOMPARE(Tienda::cuenta("TICKETS"), 2);
    }

    // Ringing up: the code mask, the Enter chain, the stored amounts, the
    // repeated article, the grid and the total.
    void anotarLineas_data() { QTest::addColumn<QString>("motor"); FilasPorMotor(); }
    void anotarLineas()
    {
        QFETCH(QString, motor);
        Tienda t(motor);
        GuionMensajes guion;
        gstrFormatoArt = "000000";
        t.articulo("000042", "Galletas", 10, 20, 0, 1, 10);
        t.articulo("B'1", "Agua", 0.99, 20, 0, 2);
        auto w = abre();
        QCOMPARE(foco(), caja(*w, 0));

        teclea("42");
        pulsa(Qt::Key_Return);
        QCOMPARE(caja(*w, 0)->text(), QString("000042"));
        QCOMPARE(descripcion(*w)->text(), QString("Galletas"));
        QCOMPARE(caja(*w, 1)->text(), QString("10,00"));
        QCOMPARE(caja(*w, 2)->text(), QString("10"));
        QCOMPARE(foco(), caja(*w, 3)); // prices fixed: straight to the quantity
        teclea("2");
        pulsa(Qt::Key_Return);
        QCOMPARE(foco(), caja(*w, 0));
        QCOMPARE(caja(*w, 0)->text(), QString());
        QCOMPARE(caja(*w, 3)->text(), QString("1"));
        QCOMPARE(lineas(*w), 1);
        QCOMPARE(total(*w), QString("22,72"));
        QCOMPARE(Tienda::stock("000042"), 18);
        // The grid: unit price with VAT, quantity and line total in their formats.
        QCOMPARE((QStringList{texto(*w, 0, 0), texto(*w, 0, 2), texto(*w, 0, 4), texto(*w, 0, 5)}),
                 (QStringList{"000042", "11,36", "2", "22,72"}));

        anota("B'1", "3");
        QCOMPARE(lineas(*w), 2);
        QCOMPARE(total(*w), QString("26,32"));
        QCOMPARE(Tienda::valor("select ORDEN from TICKETS_ARTICULOS where COD_ARTICULO = 'B''1'").toInt(), 2);
        QCOMPARE(Tienda::valor("select DESCRIPCION from TICKETS_ARTICULOS where COD_ARTICULO = 'B''1'").toString(), QString("Agua"));

        // Again, adding to the line; then again, declining.
        anota("42", "3");
        QCOMPARE(guion.textos.last(), QString("El artículo ya está grabado en el ticket actual. ¿Desea añadir la cantidad al total?"));
        QCOMPARE(Tienda::valor("select CANTIDAD from TICKETS_ARTICULOS where COD_ARTICULO = '000042'").toInt(), 5);
        QCOMPARE(Tienda::stock("000042"), 15);
        QCOMPARE(total(*w), QString("60,40"));
        guion.Responde(vbNo);
        anota("42", "4");
        QCOMPARE(Tienda::valor("select CANTIDAD from TICKETS_ARTICULOS where COD_ARTICULO = '000042'").toInt(), 5);
        QCOMPARE(caja(*w, 0)->text(), QString("000042"));
        QCOMPARE(caja(*w, 3)->text(), QString("4"));
        QCOMPARE(foco(), caja(*w, 0));
        QCOMPARE(guion.textos.size(), 2);

        // The same code again after a line, left with Tab: it is looked up anew.
        caja(*w, 0)->clear();
        caja(*w, 3)->setText("1");
        anota("B'1", "1");
        teclea("B'1");
        pulsa(Qt::Key_Tab);
        QCOMPARE(descripcion(*w)->text(), QString("Agua"));
    }

    // Prices changeable: description, price and discount are typed too, and
    // the description holds what the lines table can.
    void preciosModificables_data() { QTest::addColumn<QString>("motor"); FilasPorMotor(); }
    void preciosModificables()
    {
        QFETCH(QString, motor);
        Tienda t(motor);
        GuionMensajes guion;
        gblnPrecioModificable = true;
        t.articulo("7", "Pan", 1, 20);
        auto w = abre();
        QCOMPARE(descripcion(*w)->maxLength(), 50);
        teclea("7");
        pulsa(Qt::Key_Return);
        QCOMPARE(foco(), descripcion(*w));
        teclea(QString(60, QLatin1Char('x')));
        QCOMPARE(descripcion(*w)->text().size(), 50);
        PausaDeMano(); // typed by hand: a pause before Enter, never a scan
        pulsa(Qt::Key_Return);
        QCOMPARE(foco(), caja(*w, 1));
        teclea("2.5"); // the point is the regional comma
        QCOMPARE(caja(*w, 1)->text(), QString("2,5"));
        pulsa(Qt::Key_Return);
        QCOMPARE(foco(), caja(*w, 2));
        teclea("10");
        pulsa(Qt::Key_Return);
        QCOMPARE(foco(), caja(*w, 3));
        teclea("2");
        pulsa(Qt::Key_Return);
        QCOMPARE(guion.textos, QStringList());
        // 2,50 less 10 % is 2,25; VAT 0,47; surcharge 0,12.
        QCOMPARE(Redondea(Tienda::valor("select IMPORTE_TOTAL from TICKETS_ARTICULOS").toDouble(), 2), 2.84);
        QCOMPARE(Tienda::valor("select DESCRIPCION from TICKETS_ARTICULOS").toString(), QString(50, QLatin1Char('x')));
    }

    // The server session lost while the sale screen is open: the next line
    // is written on the session opened anew, once, and the screen goes on.
    void lineaTrasPerderElServidor_data() { QTest::addColumn<QString>("motor"); FilasPorMotor(); }
    void lineaTrasPerderElServidor()
    {
        QFETCH(QString, motor);
        if (motor != QLatin1String("postgresql"))
            return; // only a server session can be lost
        Tienda t(motor);
        GuionMensajes guion;
        t.articulo("A", "Lápiz", 1, 10);
        t.articulo("B", "Goma", 2, 10);
        auto w = abre();
        anota("A", "1");
        Conexion admin;
        admin.Open(t.bd.origen());
        QVERIFY(CortaSesion(*gConexion, admin));
        anota("B", "2");
        const auto cuenta = [&](const QString& sql) { return admin.Consulta(sql).filas[0][0].toInt(); };
        QCOMPARE(cuenta(QStringLiteral("select count(*) from TICKETS_ARTICULOS where COD_ARTICULO = 'B'")), 1);
        QCOMPARE(cuenta(QStringLiteral("select sum(CANTIDAD) from TICKETS_ARTICULOS")), 3);
        QCOMPARE(cuenta(QStringLiteral("select STOCK from ARTICULOS where COD_ARTICULO = 'B'")), 8);
        // The loss met a read outside any transaction: nothing to tell.
        QVERIFY2(guion.textos.isEmpty(), qPrintable(guion.textos.join(" | ")));
    }

    // The server session lost while another program starts on this till and
    // takes it: the open screen writes nothing more on the till (neither the
    // next line, nor a checkout, nor the clearing on leaving), so the ticket
    // and its line stay whole for the program that holds the till now.
    void cajaTomadaDuranteLaPerdida_data() { QTest::addColumn<QString>("motor"); FilasPorMotor(); }
    void cajaTomadaDuranteLaPerdida()
    {
        QFETCH(QString, motor);
        if (motor != QLatin1String("postgresql"))
            return; // only a server session can be lost
        Tienda t(motor);
        GuionMensajes guion;
        t.articulo("A", "Lápiz", 1, 10);
        t.articulo("B", "Goma", 2, 10);
        QVERIFY(ReservaCajaAlArrancar());
        const auto suelta = qScopeGuard([] { LiberaCaja(); });
        auto w = abre();
        anota("A", "1");
        Conexion otroPuesto;
        otroPuesto.Open(t.bd.origen());
        QVERIFY(CortaSesion(*gConexion, otroPuesto));
        CandadoCaja suyo;
        QVERIFY(suyo.Toma(otroPuesto, 1));

        const QString enUso = QStringLiteral("La caja 1 ya está en uso en otro puesto.");
        teclea("B");
        pulsa(Qt::Key_Return); // the look-up finds the loss and is refused
        QVERIFY2(!guion.textos.isEmpty() && guion.textos.first().contains(enUso), qPrintable(guion.textos.join(" | ")));
        caja(*w, 0)->clear(); // the cashier types the line again
        anota("B", "2");
        QCOMPARE(otroPuesto.Consulta(QStringLiteral("select count(*) from TICKETS_ARTICULOS")).filas[0][0].toInt(), 1);
        pulsa(Qt::Key_F5);
        pulsa(Qt::Key_Escape);
        QVERIFY(!w->isVisible());
        for (const QString& texto : guion.textos)
            QVERIFY2(texto.contains(enUso), qPrintable(guion.textos.join(" | ")));
        const auto cuenta = [&](const QString& sql) { return otroPuesto.Consulta(sql).filas[0][0].toInt(); };
        QCOMPARE(cuenta(QStringLiteral("select count(*) from TICKETS_ARTICULOS")), 1);
        QCOMPARE(cuenta(QStringLiteral("select count(*) from TICKETS where DESCRIPCION = 'EN GENERACION'")), 1);
        QCOMPARE(cuenta(QStringLiteral("select STOCK from ARTICULOS where COD_ARTICULO = 'A'")), 9);
        QCOMPARE(cuenta(QStringLiteral("select STOCK from ARTICULOS where COD_ARTICULO = 'B'")), 10);
        suyo.Suelta(&otroPuesto);
    }

    // A program refused its till at start-up (another holds it) opens no
    // sale screen by any way, a ticket browser's "Modificar" included: the
    // opening would repair the other program's ticket being rung up.
    void cajaDeOtroPuestoNoAbreLaVenta_data() { QTest::addColumn<QString>("motor"); FilasPorMotor(); }
    void cajaDeOtroPuestoNoAbreLaVenta()
    {
        QFETCH(QString, motor);
        Tienda t(motor);
        GuionMensajes guion;
        t.articulo("A", "Lápiz", 1, 10);
        Tienda::ticket(2026, 4, "Ticket Nº: 4");
        Tienda::linea(2026, 4, "A", 1, 1);
        Tienda::ticket(2026, 5); // the other program's ticket, being rung up
        Tienda::linea(2026, 5, "A", 2, 1);
        Conexion otroPuesto;
        otroPuesto.Open(t.bd.origen());
        CandadoCaja suyo;
        QVERIFY(suyo.Toma(otroPuesto, 1));
        QVERIFY(!ReservaCajaAlArrancar());
        const auto suelta = qScopeGuard([&] { LiberaCaja(); suyo.Suelta(&otroPuesto); });
        for (const QString& numero : {QString(), QStringLiteral("4")}) {
            auto w = abre(numero.isEmpty() ? QString() : QStringLiteral("2026"), numero);
            QTRY_VERIFY(!w->isVisible());
        }
        QCOMPARE(guion.textos, QStringList(3, QStringLiteral("La caja 1 ya está en uso en otro puesto.")));
        QCOMPARE(Tienda::cuenta("TICKETS_ARTICULOS", "NUM_TICKET = 5"), 1);
        QCOMPARE(Tienda::cuenta("TICKETS", "NUM_TICKET = 5 and DESCRIPCION = 'EN GENERACION'"), 1);
        QCOMPARE(Tienda::cuenta("TICKETS"), 2);
        QCOMPARE(Tienda::stock("A"), 7);
    }

    // Leaving asks by the lines as stored: a line the list has not read yet
    // (its reading lost with the server) is asked about and given back.
    void salirConUnaLineaSinLeer_data() { QTest::addColumn<QString>("motor"); FilasPorMotor(); }
    void salirConUnaLineaSinLeer()
    {
        QFETCH(QString, motor);
        Tienda t(motor);
        GuionMensajes guion;
        t.articulo("A", "Lápiz", 1, 10);
        auto w = abre();
        Tienda::linea(2026, w->mlngNumTic, "A", 2, 1);
        guion.Responde(vbYes);
        pulsa(Qt::Key_Escape);
        QVERIFY(!w->isVisible());
        QCOMPARE(guion.textos, QStringList{"No ha grabado el ticket actual. Si sale perderá los datos. ¿Seguro que desea salir?"});
        QCOMPARE(Tienda::cuenta("TICKETS"), 0);
        QCOMPARE(Tienda::cuenta("TICKETS_ARTICULOS"), 0);
        QCOMPARE(Tienda::stock("A"), 10);
    }

    // A checkout told lost with the server connection may have been stored
    // all the same: leaving then keeps the sale and its lines whole, where
    // it would have cleared them as an unsold ticket.
    void salirTrasUnCobroGrabado_data() { QTest::addColumn<QString>("motor"); FilasPorMotor(); }
    void salirTrasUnCobroGrabado()
    {
        QFETCH(QString, motor);
        Tienda t(motor);
        GuionMensajes guion;
        t.articulo("A", "Lápiz", 1, 10);
        auto w = abre();
        anota("A", "1");
        QCOMPARE(lineas(*w), 1);
        gConexion->Execute("UPDATE TICKETS SET DESCRIPCION = 'Ticket Nº: 1', TOTAL_TICKET = 1.26, PAGADO = 2 "
                           "WHERE ANHO = 2026 AND NUM_TICKET = 1");
        guion.Responde(vbYes); // were it asked whether to lose the ticket
        pulsa(Qt::Key_Escape);
        QVERIFY(!w->isVisible());
        QCOMPARE(guion.textos, QStringList{"El ticket 1 ya está grabado: se conserva tal como está."});
        QCOMPARE(Tienda::cuenta("TICKETS", "ANHO = 2026 and NUM_TICKET = 1 and DESCRIPCION = 'Ticket Nº: 1'"), 1);
        QCOMPARE(Tienda::cuenta("TICKETS_ARTICULOS"), 1);
        QCOMPARE(Tienda::stock("A"), 9);
    }

    // A price or discount pasted that is not a number is named as such, as is
    // a discount of more than the whole price; nothing is written.
    void precioODescuentoQueNoEsNumero_data() { QTest::addColumn<QString>("motor"); FilasPorMotor(); }
    void precioODescuentoQueNoEsNumero()
    {
        QFETCH(QString, motor);
        Tienda t(motor);
        GuionMensajes guion;
        gblnPrecioModificable = true;
        t.articulo("7", "Pan", 1, 20);
        auto w = abre();
        const struct {
            int caja;
            const char* texto;
            const char* mensaje;
        } casos[] = {
            {1, "2,5-", "El precio (\"2,5-\") no es un número válido."},
            {1, "1.2.3,4,5", "El precio (\"1.2.3,4,5\") no es un número válido."},
            {2, "diez", "El descuento (\"diez\") no es un número válido."},
            {2, "5%", "El descuento (\"5%\") no es un número válido."},
            {2, "150", "El descuento no puede ser mayor del 100%."},
            {2, "100,5", "El descuento no puede ser mayor del 100%."},
        };
        for (const auto& c : casos) {
            caja(*w, 0)->setFocus();
            caja(*w, 0)->setText("7");
            pulsa(Qt::Key_Return);
            pulsa(Qt::Key_Return);
            caja(*w, 1)->setText("2,50");
            caja(*w, 2)->setText("0");
            caja(*w, c.caja)->setText(QString::fromUtf8(c.texto)); // a paste passes the key filter
            caja(*w, 3)->setText("1");
            w->BtnGrabar_Click();
            QVERIFY2(guion.textos.value(guion.textos.size() - 1).startsWith(QString::fromUtf8(c.mensaje)),
                     qPrintable(guion.textos.join(" | ")));
            QCOMPARE(foco(), caja(*w, c.caja));
            QCOMPARE(Tienda::cuenta("TICKETS_ARTICULOS"), 0);
        }
    }

    // Checks before anything is written: empty boxes, a quantity that is not
    // a whole number, an unknown or withdrawn article, the stock warnings.
    void comprobaciones_data() { QTest::addColumn<QString>("motor"); FilasPorMotor(); }
    void comprobaciones()
    {
        QFETCH(QString, motor);
        Tienda t(motor);
        GuionMensajes guion;
        gblnAvisarStock = true;
        t.articulo("A", "Poco", 1, 2, 0);
        t.articulo("B", "Justo", 1, 10, 3);
        t.articulo("Z", "Retirado", 1, 10, 0, 1, 0, "S");
        auto w = abre();

        teclea("Q");
        pulsa(Qt::Key_Return);
        QCOMPARE(guion.textos.last(), QString("Este artículo no existe.\nCódigo: «Q»"));
        QCOMPARE(foco(), caja(*w, 0));
        QCOMPARE(caja(*w, 0)->selectedText(), QString("Q"));
        teclea("Z");
        pulsa(Qt::Key_Return);
        QCOMPARE(guion.textos.last(), QString("Ese artículo está dado de Baja."));
        QCOMPARE(foco(), caja(*w, 0));

        caja(*w, 0)->clear();
        teclea("A");
        pulsa(Qt::Key_Return);
        caja(*w, 3)->clear();
        pulsa(Qt::Key_Return); // an empty box takes Enter as nothing
        w->BtnGrabar_Click();
        QCOMPARE(guion.textos.last(), QString("No puede quedar ningún campo vacío."));
        for (const QString& mala : {QString("5-"), QString("-")}) {
            caja(*w, 3)->setFocus();
            caja(*w, 3)->clear();
            teclea(mala);
            pulsa(Qt::Key_Return);
            QCOMPARE(guion.textos.last(), QString("La cantidad debe ser un número entero."));
        }

        guion.Responde(vbNo);
        caja(*w, 3)->setFocus();
        caja(*w, 3)->setText("5");
        pulsa(Qt::Key_Return);
        QCOMPARE(guion.textos.last(), QString("No dispone de tanto stock para ese artículo. ¿Seguro que la cantidad es correcta?"));
        QCOMPARE(Tienda::cuenta("TICKETS_ARTICULOS"), 0);
        QCOMPARE(Tienda::stock("A"), 2);

        caja(*w, 0)->setFocus();
        caja(*w, 0)->setText("B");
        pulsa(Qt::Key_Return);
        teclea("6");
        const int antes = guion.textos.size();
        pulsa(Qt::Key_Return);
        QCOMPARE(guion.textos.size(), antes); // 10 - 6 is above the minimum
        anota("B", "1"); // 4 - 1 reaches it
        QCOMPARE(guion.textos.mid(antes, 2),
                 (QStringList{"Ha alcanzado el stock mínimo para este artículo. Recuerde pedir más cantidad a su proveedor.",
                              "El artículo ya está grabado en el ticket actual. ¿Desea añadir la cantidad al total?"}));
        QCOMPARE(Tienda::stock("B"), 3);
    }

    // Another till holds the file past the wait's bound as a scan rings up
    // the article waiting in the entry: its line is refused with the
    // database's message, and nothing is lost. The article stays in the
    // entry and the scan waits behind it: both are rung up once the cashier
    // rings the article up again, or with the next scan.
    void escaneoConLaBaseOcupada_data()
    {
        QTest::addColumn<bool>("escanea");
        QTest::newRow("Intro del cajero") << false;
        QTest::newRow("otro escaneo") << true;
    }
    void escaneoConLaBaseOcupada()
    {
        QFETCH(bool, escanea);
        Tienda t(QStringLiteral("sqlite"));
        GuionMensajes guion;
        const QString a = QStringLiteral("8410001000011"), b = QStringLiteral("8410001000028"), c = QStringLiteral("8410001000035");
        t.articulo(a, "Leche", 1, 10);
        t.articulo(b, "Pan", 1, 10);
        t.articulo(c, "Queso", 1, 10);
        auto w = abre();
        Escanea(foco(), a);
        QCOMPARE(caja(*w, 0)->text(), a);

        std::promise<void> tomada;
        std::thread otra([&tomada, origen = t.bd.origen()] {
            Conexion otro;
            otro.Open(origen);
            otro.BeginTrans(); // the file's write lock
            tomada.set_value();
            std::this_thread::sleep_for(std::chrono::seconds(7));
            otro.Deshaz();
        });
        const auto suelta = qScopeGuard([&otra] {
            if (otra.joinable())
                otra.join();
        });
        tomada.get_future().wait();
        Escanea(foco(), b);
        QCOMPARE(guion.textos.size(), 1);
        QVERIFY2(guion.textos[0].endsWith(QStringLiteral("La base de datos está ocupada por otro puesto: no se ha grabado nada. "
                                                         "Espere unos segundos y repita la operación.")),
                 qPrintable(guion.textos[0]));
        QCOMPARE(caja(*w, 0)->text(), a);
        QCOMPARE(LineasGrabadas(), QString());
        otra.join();

        if (escanea) {
            Escanea(foco(), c);
            QCOMPARE(caja(*w, 0)->text(), c);
        } else {
            for (int i = 0; i < 4 && !caja(*w, 0)->text().isEmpty(); ++i) {
                PausaDeMano();
                pulsa(Qt::Key_Return);
            }
            QVERIFY(caja(*w, 0)->text().isEmpty());
        }
        QCOMPARE(LineasGrabadas(), QStringLiteral("1:%1x1 1:%2x1").arg(a, b));
        QCOMPARE(guion.textos.size(), 1);
    }

    // F3 rings up the article waiting in the entry before the look-up's pick
    // takes its place; when its line is refused the article stays, and no
    // look-up opens to take its place. The next F3 opens it.
    void buscarConUnaLineaRechazada_data() { QTest::addColumn<QString>("motor"); FilasPorMotor(); }
    void buscarConUnaLineaRechazada()
    {
        QFETCH(QString, motor);
        Tienda t(motor);
        GuionMensajes guion;
        t.articulo("A", "Lápiz", 1, 10);
        auto w = abre();
        teclea("A");
        pulsa(Qt::Key_Return);
        teclea("-");
        int busquedas = 0;
        QTimer vigia;
        QObject::connect(&vigia, &QTimer::timeout, [&busquedas] {
            if (auto* buscar = qobject_cast<ArticulosBuscarFrm*>(QApplication::activeModalWidget()); buscar && buscar->isVisible()) {
                ++busquedas;
                buscar->reject();
            }
        });
        vigia.start(5);
        pulsa(Qt::Key_F3);
        QCOMPARE(guion.textos, QStringList{QStringLiteral("La cantidad debe ser un número entero.")});
        QCOMPARE(busquedas, 0);
        QCOMPARE(caja(*w, 0)->text(), QStringLiteral("A"));
        QCOMPARE(caja(*w, 3)->text(), QStringLiteral("-"));
        pulsa(Qt::Key_F3);
        QCOMPARE(busquedas, 1);
        QCOMPARE(guion.textos.size(), 1);
        QCOMPARE(Tienda::cuenta("TICKETS_ARTICULOS"), 0);
    }

    // A scan made while the minimum-stock notice is up is rung up once the
    // notice goes: the scanner's Enter does not answer the notice and its
    // code is not lost; the cashier's own Enter still answers it.
    void escaneoConElAvisoDeStockMinimo_data() { QTest::addColumn<QString>("motor"); FilasPorMotor(); }
    void escaneoConElAvisoDeStockMinimo()
    {
        QFETCH(QString, motor);
        Tienda t(motor);
        GuionMensajes guion;
        gblnAvisarStock = true;
        t.articulo("B", "Justo", 1, 4, 3);
        t.articulo("8410001000123", "Galletas", 2, 50, 0);
        auto w = abre();
        bool arribaTrasElEscaneo = false;
        bool cerradaPorElCajero = false;
        InstalaRespuestas([&](const QString& texto, int, const QString&) {
            guion.textos << texto;
            // The notice as the cashier sees it, holding the keyboard: the scan lands in it.
            QMessageBox aviso(QMessageBox::Information, QString(), texto, QMessageBox::Ok, w.get());
            aviso.setWindowModality(Qt::ApplicationModal);
            aviso.show();
            QTest::keyClicks(&aviso, "8410001000123");
            QTest::keyClick(&aviso, Qt::Key_Return);
            arribaTrasElEscaneo = aviso.isVisible();
            QTest::keyClick(&aviso, Qt::Key_Return);
            cerradaPorElCajero = !aviso.isVisible();
            return vbOK;
        });
        anota("B", "1");
        QCOMPARE(guion.textos,
                 QStringList{"Ha alcanzado el stock mínimo para este artículo. Recuerde pedir más cantidad a su proveedor."});
        QVERIFY(arribaTrasElEscaneo);
        QVERIFY(cerradaPorElCajero);
        QCOMPARE(Tienda::stock("B"), 3);
        // The scanned article stands in the entry as after any scan: the
        // quantity's Enter rings it up.
        QTRY_COMPARE(caja(*w, 0)->text(), QString("8410001000123"));
        QCOMPARE(descripcion(*w)->text(), QString("Galletas"));
        QTRY_COMPARE(foco(), caja(*w, 3)); // once the window has the keyboard back
        pulsa(Qt::Key_Return);
        QCOMPARE(lineas(*w), 2);
        QCOMPARE(Tienda::stock("8410001000123"), 49);
        QCOMPARE(guion.textos.size(), 1);
    }

    // A quantity typed beyond what a line holds is refused before any
    // question: nothing is written. The largest quantity a line holds still
    // goes through.
    void cantidadFueraDeRango_data() { QTest::addColumn<QString>("motor"); FilasPorMotor(); }
    void cantidadFueraDeRango()
    {
        QFETCH(QString, motor);
        Tienda t(motor);
        GuionMensajes guion;
        gblnAvisarStock = true;
        t.articulo("A", "Agua", 1, 10, 0);
        auto w = abre();
        for (const QString& mala : {QString("841000"), QString("32768"), QString("-32769")}) {
            caja(*w, 0)->setFocus();
            caja(*w, 0)->clear();
            teclea("A");
            pulsa(Qt::Key_Return);
            QCOMPARE(foco(), caja(*w, 3));
            caja(*w, 3)->selectAll();
            teclea(mala);
            PausaDeMano(); // typed by hand, never a scan
            guion.textos.clear();
            pulsa(Qt::Key_Return);
            QCOMPARE(guion.textos, QStringList{"La cantidad debe estar entre -32.768 y 32.767."});
            QCOMPARE(foco(), caja(*w, 3));
            QCOMPARE(Tienda::cuenta("TICKETS_ARTICULOS"), 0);
            QCOMPARE(Tienda::stock("A"), 10);
        }
        caja(*w, 3)->selectAll();
        teclea("32767");
        PausaDeMano();
        guion.textos.clear();
        pulsa(Qt::Key_Return);
        QCOMPARE(guion.textos, QStringList{"No dispone de tanto stock para ese artículo. ¿Seguro que la cantidad es correcta?"});
        QCOMPARE(Tienda::cuenta("TICKETS_ARTICULOS"), 1);
        QCOMPARE(Tienda::stock("A"), 10 - 32767);
    }

    // Removing lines, moving through them and ordering them by a column.
    void lineasDelGrid_data() { QTest::addColumn<QString>("motor"); FilasPorMotor(); }
    void lineasDelGrid()
    {
        QFETCH(QString, motor);
        Tienda t(motor);
        GuionMensajes guion;
        t.articulo("1", "Zumo", 1, 10);
        t.articulo("2", "agua", 2, 10);
        t.articulo("3", "Leche", 3, 10);
        auto w = abre();
        QVERIFY(!w->findChild<QPushButton*>("BtnBorrar")->isEnabled());
        anota("1", "1");
        anota("2", "-2");
        anota("3", "3");
        QCOMPARE(Tienda::stock("2"), 12);
        QCOMPARE(lineas(*w), 3);
        QCOMPARE(codigoFila(*w, grid(*w)->currentIndex().row()), QString("3")); // the line just added
        pulsa(Qt::Key_Up);
        pulsa(Qt::Key_Up);
        pulsa(Qt::Key_Up);
        QCOMPARE(grid(*w)->currentIndex().row(), 0);
        pulsa(Qt::Key_Down);
        pulsa(Qt::Key_Down);
        pulsa(Qt::Key_Down);
        QCOMPARE(grid(*w)->currentIndex().row(), 2);

        // A click on "Descripcion" orders by it, without regard to case; "Total" changes nothing.
        grid(*w)->horizontalHeader()->sectionClicked(1);
        QCOMPARE((QStringList{codigoFila(*w, 0), codigoFila(*w, 1), codigoFila(*w, 2)}), (QStringList{"2", "3", "1"}));
        grid(*w)->horizontalHeader()->sectionClicked(5);
        QCOMPARE(codigoFila(*w, 0), QString("2"));

        // Ctrl+Del takes the current line (the return of "agua") off: its stock goes down again.
        pulsa(Qt::Key_Up);
        pulsa(Qt::Key_Up);
        QCOMPARE(codigoFila(*w, grid(*w)->currentIndex().row()), QString("2"));
        pulsa(Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(lineas(*w), 2);
        QCOMPARE(Tienda::stock("2"), 10);
        QCOMPARE(total(*w), QString("12,63")); // 1,26 + 3 x 3,79
        QCOMPARE(codigoFila(*w, 0), QString("3")); // still by description
        QVERIFY(guion.textos.isEmpty());

        // Leaving with lines: No stays, Yes gives every line back and frees the number.
        guion.Responde(vbNo);
        pulsa(Qt::Key_Escape);
        QVERIFY(w->isVisible());
        QCOMPARE(guion.textos.last(), QString("No ha grabado el ticket actual. Si sale perderá los datos. ¿Seguro que desea salir?"));
        QCOMPARE(guion.botones.last(), vbYesNo | vbQuestion | vbDefaultButton2);
        pulsa(Qt::Key_Escape);
        QVERIFY(!w->isVisible());
        QCOMPARE(Tienda::stock("1"), 10);
        QCOMPARE(Tienda::stock("3"), 10);
        QCOMPARE(Tienda::cuenta("TICKETS"), 0);
        QCOMPARE(Tienda::cuenta("TICKETS_ARTICULOS"), 0);
    }

    // An article whose price, with its thousands points, is longer than the
    // price box (or whose discount is longer than the discount box): the line
    // is rung up at the whole price and discount, never at ones cut to the box.
    void precioLargo_data()
    {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<bool>("modificable");
        QTest::addColumn<double>("precio");
        QTest::addColumn<double>("dto");
        QTest::addColumn<double>("importe"); // per unit, before VAT
        for (const QString& m : MotoresDePrueba())
            for (bool modificable : {false, true}) {
                const QString fila = m + (modificable ? " precio modificable" : " precio fijo");
                QTest::newRow(qPrintable(fila + " 123.456,78")) << m << modificable << 123456.78 << 0.0 << 123456.78;
                QTest::newRow(qPrintable(fila + " 1.234.567,89")) << m << modificable << 1234567.89 << 0.0 << 1234567.89;
                QTest::newRow(qPrintable(fila + " dto 12,345")) << m << modificable << 1000.0 << 12.345 << 876.55;
            }
    }
    void precioLargo()
    {
        QFETCH(QString, motor);
        QFETCH(bool, modificable);
        QFETCH(double, precio);
        QFETCH(double, dto);
        QFETCH(double, importe);
        Tienda t(motor);
        GuionMensajes guion;
        gblnPrecioModificable = modificable;
        t.articulo("9", "Caja fuerte", precio, 5, 0, 3); // 10 % VAT
        // A discount of three decimals, as a file import can leave it.
        gConexion->Execute(QStringLiteral("update ARTICULOS set DTO = %1").arg(dto, 0, 'f', 3));
        auto w = abre();
        teclea("9");
        pulsa(Qt::Key_Return);
        QCOMPARE(caja(*w, 1)->text(), Formato::Numero(precio, "#,##0.00"));
        caja(*w, 3)->setFocus();
        pulsa(Qt::Key_Return);
        QVERIFY2(guion.textos.isEmpty(), qPrintable(guion.textos.join(" | ")));
        QCOMPARE(Importe::DeColumna(Tienda::valor("select IMPORTE from TICKETS_ARTICULOS")), Importe::DeDouble(importe));
        QCOMPARE(total(*w), Formato::Numero(Redondea(importe * 1.1, 2), "#,##0.00"));
    }

    // F3 brings the article picked in the look-up into the code box.
    void buscarConF3_data() { QTest::addColumn<QString>("motor"); FilasPorMotor(); }
    void buscarConF3()
    {
        QFETCH(QString, motor);
        Tienda t(motor);
        GuionMensajes guion;
        gblnCodArtAuto = true;
        t.articulo("100", "Camisa azul", 20, 5);
        t.articulo("200", "Camisa roja", 20, 5);
        auto w = abre();
        teclea("1x"); // automatic codes: the letter is dropped once the box holds text
        QCOMPARE(caja(*w, 0)->text(), QString("1"));
        QTimer::singleShot(0, [] {
            auto* buscar = qobject_cast<ArticulosBuscarFrm*>(QApplication::activeModalWidget());
            if (!buscar || !QTest::qWaitForWindowActive(buscar)) {
                qWarning("sin búsqueda");
                if (QApplication::activeModalWidget())
                    QApplication::activeModalWidget()->close();
                return;
            }
            auto tecla = [buscar](Qt::Key k) { QTest::keyClick(buscar->focusWidget(), k); };
            tecla(Qt::Key_Tab);
            QTest::keyClicks(buscar->focusWidget(), "AZUL");
            PausaDeMano(); // typed by hand: never a scan
            tecla(Qt::Key_Return);
            tecla(Qt::Key_Escape);
        });
        pulsa(Qt::Key_F3);
        QCOMPARE(caja(*w, 0)->text(), QString("100"));
        QCOMPARE(w->focusWidget(), caja(*w, 0));
        QTest::keyClick(caja(*w, 0), Qt::Key_Return);
        QCOMPARE(descripcion(*w)->text(), QString("Camisa azul"));
    }
};

QTEST_MAIN(TestVentas)
#include "tst_ventas.moc"
