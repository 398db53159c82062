#include "CobroPrueba.h"

#include "core/Arranque.h"
#include "testsupport/Escaner.h"
#include "core/InicioMDIFrm.h"
#include "core/Pantallas.h"
#include "core/ReservaCaja.h"
#include "platform/CandadoCaja.h"
#include "platform/Ajustes.h"
#include "sales/VentasCobrarFrm.h"
#include "sales/VentasFrm.h"
#include "testsupport/ProgramaPrueba.h"
#include "testsupport/SesionCortada.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString titulo(int numero)
{
    return QStringLiteral("Ventas  --  Año actual: 2026  --  Ticket actual: %1").arg(numero);
}

// Charges the open checkout: the amount tendered (and voucher first), the
// invoice choices, then Enter to Aceptar and Enter again.
void cobra(const QString& entregado, const QString& vale = QString(), bool factura = false, bool abono = false,
           bool cancela = false, bool* valeVisible = nullptr)
{
    AlAbrirModal([=](QWidget* m) {
        auto* c = qobject_cast<VentasCobrarFrm*>(m);
        QVERIFY(c);
        if (valeVisible)
            *valeVisible = !c->TxtOb[4]->isHidden();
        if (!vale.isEmpty()) {
            c->TxtOb[4]->setFocus();
            c->TxtOb[4]->selectAll();
            QTest::keyClicks(c->TxtOb[4], vale);
            PausaDeMano(); // typed by hand: never a scan
            QTest::keyClick(c->TxtOb[4], Qt::Key_Return);
        }
        c->ChkFactura->setChecked(factura);
        c->ChkAbono->setChecked(abono);
        if (cancela) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            return;
        }
        c->TxtOb[0]->setFocus();
        c->TxtOb[0]->selectAll();
        QTest::keyClicks(c->TxtOb[0], entregado);
        PausaDeMano();
        QTest::keyClick(c->TxtOb[0], Qt::Key_Return);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
}

} // namespace

class TestCobroVenta : public QObject {
    Q_OBJECT

    std::unique_ptr<TiendaCobro> tienda;
    std::unique_ptr<GuionMensajes> guion;
    FacturaFalsa* factura = nullptr;

    InicioMDIFrm* principal() { return qobject_cast<InicioMDIFrm*>(VentanaPrincipal()); }
    QString panel() { return principal()->Panel(1)->text(); }

    // The program started on a shop's database, as the cashier finds it.
    void arranca(const QString& motor)
    {
        ArrancaTiendaCobro(motor, tienda, guion);
        if (QTest::currentTestFailed())
            return;
        factura = nullptr;
        FacturaFalsa::vistas.clear();
        RegistraPantalla(QStringLiteral("InfFacturaFrm"), [this] { return factura = new FacturaFalsa; });
    }

    std::unique_ptr<VentasFrm> abre(const QString& numero = QString())
    {
        auto w = std::make_unique<VentasFrm>(principal());
        w->mEstrAnhoTicket = numero.isEmpty() ? QString() : QStringLiteral("2026");
        w->mEstrNumTicket = numero;
        w->show();
        QApplication::setActiveWindow(w.get());
        if (!QTest::qWaitForWindowActive(w.get()))
            qWarning("sin ventana activa");
        QCoreApplication::processEvents();
        pantalla = w.get();
        return w;
    }

    // Lines put on the screen's current ticket.
    static void lineas(VentasFrm& w)
    {
        Tienda::linea(2026, w.mlngNumTic, QStringLiteral("A"), 2, 1);
        Tienda::linea(2026, w.mlngNumTic, QStringLiteral("B"), 1, 2);
        w.RefrescaLineas(true);
    }

    QWidget* pantalla = nullptr;
    void tecla(Qt::Key k)
    {
        // Back on the sale screen, as after a dialog closes.
        QApplication::setActiveWindow(pantalla);
        QWidget* foco = pantalla->focusWidget();
        QTest::keyClick(foco ? foco : pantalla, k);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(CargaBibliotecasCobro());
        UsaRelojEscaner();
    }
    void cleanup()
    {
        QuitaPantalla(QStringLiteral("InfFacturaFrm"));
        delete VentanaPrincipal();
        gConexion.reset();
        Sistema::LiberaInstanciaUnica();
        guion.reset();
        tienda.reset();
    }

    // The server session lost with the checkout open while another program
    // takes this till: Aceptar stores nothing, the first time (the loss found)
    // nor when pressed again.
    void cobroConLaCajaTomada_data() { QTest::addColumn<QString>("motor"); FilasPorMotor(); }
    void cobroConLaCajaTomada()
    {
        QFETCH(QString, motor);
        if (motor != QLatin1String("postgresql"))
            return; // only a server session can be lost
        arranca(motor);
        auto w = abre();
        lineas(*w);
        Conexion otroPuesto;
        otroPuesto.Open(tienda->bd.origen());
        CandadoCaja suyo;
        bool tomada = false;
        AlAbrirModal([&](QWidget* m) {
            auto* c = qobject_cast<VentasCobrarFrm*>(m);
            QVERIFY(c);
            QVERIFY(CortaSesion(*gConexion, otroPuesto));
            tomada = suyo.Toma(otroPuesto, 1);
            for (int vez = 0; vez < 2; ++vez)
                c->BtnAceptar->click();
            c->close();
        });
        tecla(Qt::Key_F5);
        QVERIFY(tomada);
        QCOMPARE(TiendaCobro::columna(1, "DESCRIPCION").toString(), QString("EN GENERACION"));
        QCOMPARE(guion->textos.size(), 2);
        for (const QString& texto : guion->textos)
            QVERIFY2(texto.contains("La caja 1 ya está en uso en otro puesto."), qPrintable(texto));
        suyo.Suelta(&otroPuesto);
        LiberaCaja();
    }

    // The ticket is charged at the total of its lines as stored, also when
    // the screen's list was not read again after the last line was stored.
    void cobraLoGrabado_data() { QTest::addColumn<QString>("motor"); FilasPorMotor(); }
    void cobraLoGrabado()
    {
        QFETCH(QString, motor);
        arranca(motor);
        auto w = abre();
        lineas(*w);
        QCOMPARE(w->findChild<QLabel*>("LblTotal")->text(), QString("3,63"));
        gConexion->Execute("UPDATE TICKETS_ARTICULOS SET CANTIDAD = 4 WHERE COD_ARTICULO = 'B'"); // 3 more added
        ::cobra(QStringLiteral("20"));
        tecla(Qt::Key_F5);
        QCOMPARE(TiendaCobro::columna(1, "DESCRIPCION").toString(), QString("Ticket Nº: 1"));
        QCOMPARE(TiendaCobro::importe(1, "TOTAL_TICKET"), 7.26);
        QVERIFY2(guion->textos.isEmpty(), qPrintable(guion->textos.join(" | ")));
    }

    // F5 and F9 charge a ticket with lines and the screen moves on to the
    // next number, the amount and the change in the status bar.
    void cobra_data() { QTest::addColumn<QString>("motor"); FilasPorMotor(); }
    void cobra()
    {
        QFETCH(QString, motor);
        arranca(motor);
        auto w = abre();
        QCOMPARE(w->windowTitle(), titulo(1));
        bool abierto = false;
        QTimer::singleShot(0, [&] {
            if (QWidget* m = QApplication::activeModalWidget()) {
                abierto = true;
                m->close();
            }
        });
        tecla(Qt::Key_F5); // no lines: nothing opens
        tecla(Qt::Key_F9);
        QCoreApplication::processEvents();
        QVERIFY(!abierto);

        lineas(*w);
        ::cobra(QStringLiteral("20"));
        tecla(Qt::Key_F5);
        QVERIFY(panel().startsWith("Último -> Entrega: 20,00 - Cambio: "));
        QCOMPARE(TiendaCobro::columna(1, "DESCRIPCION").toString(), QString("Ticket Nº: 1"));
        QCOMPARE(w->windowTitle(), titulo(2));
        QVERIFY(!w->TieneLineas());

        lineas(*w);
        ::cobra(QString(), QStringLiteral("1"));
        tecla(Qt::Key_F9);
        QCOMPARE(TiendaCobro::importe(2, "VALE_DTO"), 1.0);
        QCOMPARE(TiendaCobro::columna(4, "DESCRIPCION").toString(), QString("Vale de Compra"));
        QCOMPARE(w->windowTitle(), titulo(5)); // the voucher set took two more numbers
        QVERIFY(panel().endsWith(" - Cambio: 0,00"));
        QVERIFY2(guion->textos.isEmpty(), qPrintable(guion->textos.join(" | ")));
    }

    // A cancelled checkout changes nothing; with the invoice asked for the
    // cashier is told no invoice was made.
    void cancelado_data() { QTest::addColumn<QString>("motor"); FilasPorMotor(); }
    void cancelado()
    {
        QFETCH(QString, motor);
        arranca(motor);
        auto w = abre();
        lineas(*w);
        principal()->FijaTextoPanel(1, QStringLiteral("antes"));
        ::cobra(QString(), QString(), false, false, true);
        tecla(Qt::Key_F5);
        QVERIFY(guion->textos.isEmpty());
        ::cobra(QString(), QString(), true, false, true);
        tecla(Qt::Key_F5);
        QCOMPARE(guion->textos, QStringList{"No se pudo generar la factura solicitada."});
        QCOMPARE(panel(), QString("antes"));
        QCOMPARE(w->windowTitle(), titulo(1));
        QVERIFY(w->TieneLineas());
        QCOMPARE(TiendaCobro::columna(1, "DESCRIPCION").toString(), QString("EN GENERACION"));
    }

    // An invoice made closes the sale screen, frees the new ticket's number
    // and opens the invoice window on it.
    void facturada_data() { FilasPorMotorYCaso("abono", "A", "B"); }
    void facturada()
    {
        QFETCH(QString, motor);
        QFETCH(bool, abono);
        arranca(motor);
        auto w = abre();
        lineas(*w);
        ::cobra(QStringLiteral("20"), QString(), true, abono);
        tecla(Qt::Key_F5);
        QVERIFY2(guion->textos.isEmpty(), qPrintable(guion->textos.join(" | ")));
        QVERIFY(!w->isVisible());
        QCOMPARE(Tienda::cuenta("TICKETS"), 1); // the next ticket's placeholder went with the screen
        QCOMPARE(Tienda::cuenta("FACTURAS", abono ? "SERIE = 'B' and NUM_TICKET = 1" : "SERIE = 'A' and NUM_TICKET = 1"), 1);
        QVERIFY(factura);
        QVERIFY(!FacturaFalsa::vistas.isEmpty());
        QCOMPARE(FacturaFalsa::vistas.last(), abono ? QString("1 2026 B") : QString("1 2026 A"));
        QCOMPARE(principal()->areaMDI()->activeSubWindow()->widget(), factura);
    }

    // An invoice that fails after the sale is stored: the cashier is told,
    // the sale stands and the screen goes on with the next ticket.
    void facturaFallida_data() { QTest::addColumn<QString>("motor"); FilasPorMotor(); }
    void facturaFallida()
    {
        QFETCH(QString, motor);
        arranca(motor);
        gConexion->Execute("DROP TABLE FACTURAS");
        auto w = abre();
        lineas(*w);
        ::cobra(QStringLiteral("20"), QString(), true);
        tecla(Qt::Key_F5);
        QCOMPARE(guion->textos.size(), 2);
        QVERIFY(guion->textos[0].startsWith("Se produjo un error intentando crear una factura: "));
        QCOMPARE(guion->textos[1], QString("No se pudo generar la factura solicitada."));
        QVERIFY(w->isVisible());
        QCOMPARE(w->windowTitle(), titulo(2));
        QCOMPARE(TiendaCobro::columna(1, "DESCRIPCION").toString(), QString("Ticket Nº: 1"));
        QVERIFY(!factura);
    }

    // Modify mode: F9 opens an ordinary checkout, and charging ends the mode.
    void modificando_data() { QTest::addColumn<QString>("motor"); FilasPorMotor(); }
    void modificando()
    {
        QFETCH(QString, motor);
        arranca(motor);
        TiendaCobro::porCobrar(7);
        gConexion->Execute("UPDATE TICKETS SET DESCRIPCION = 'Ticket Nº: 7' WHERE NUM_TICKET = 7");
        auto w = abre(QStringLiteral("7"));
        QVERIFY(w->ModoModificar());
        bool valeVisible = true;
        ::cobra(QStringLiteral("30"), QString(), false, false, false, &valeVisible);
        tecla(Qt::Key_F9);
        QVERIFY(!valeVisible);
        QVERIFY(!w->ModoModificar());
        QCOMPARE(TiendaCobro::importe(7, "PAGADO"), 30.0);
        QCOMPARE(Tienda::cuenta("TICKETS"), 2);
        QCOMPARE(w->windowTitle(), titulo(8));
        QVERIFY(guion->textos.isEmpty());
    }
};

QTEST_MAIN(TestCobroVenta)
#include "tst_cobro_venta.moc"
