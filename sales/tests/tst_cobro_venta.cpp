#include "CobroPrueba.h"

#include "core/Arranque.h"
#include "testsupport/Escaner.h"
#include "core/InicioMDIFrm.h"
#include "core/Pantallas.h"
#include "core/ReservaCaja.h"
#include "platform/CandadoCaja.h"
#include "platform/Ajustes.h"
#include "sales/ArticulosBuscarFrm.h"
#include "sales/VentasCobrarFrm.h"
#include "sales/VentasFrm.h"
#include "sales/VentasGastoFrm.h"
#include "testsupport/ProgramaPrueba.h"
#include "testsupport/SesionCortada.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Counts the checkouts that open, and closes each at once: where none may open.
struct CobrosCerrados {
    int abiertos = 0;
    QTimer vigia;
    CobrosCerrados()
    {
        QObject::connect(&vigia, &QTimer::timeout, [this] {
            if (auto* c = qobject_cast<VentasCobrarFrm*>(QApplication::activeModalWidget()); c && c->isVisible()) {
                ++abiertos;
                c->reject();
            }
        });
        vigia.start(5);
    }
};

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

    // A sale screen on `motor` with three articles in stock, one unit a scan.
    std::unique_ptr<VentasFrm> abreConTresArticulos(const QString& motor)
    {
        arranca(motor);
        gintCantidadVentaDefecto = 1;
        tienda->articulo(QStringLiteral("8410001000011"), QStringLiteral("Leche"), 10, 50, 0, 3);
        tienda->articulo(QStringLiteral("8410001000028"), QStringLiteral("Pan"), 5, 50, 0, 3);
        tienda->articulo(QStringLiteral("8410001000035"), QStringLiteral("Queso curado 500 g"), 2, 50, 0, 3);
        return abre();
    }

    // Lines put on the screen's current ticket.
    static void lineas(VentasFrm& w)
    {
        Tienda::linea(2026, w.mlngNumTic, QStringLiteral("A"), 2, 1);
        Tienda::linea(2026, w.mlngNumTic, QStringLiteral("B"), 1, 2);
        w.RefrescaLineas(true);
    }

    static QString lineasGrabadas() { return LineasGrabadas(); }
    static QWidget* foco() { return QApplication::focusWidget(); }
    // Enter by the cashier's hand in the box with the caret.
    void pulsaIntro()
    {
        PausaDeMano();
        tecla(Qt::Key_Return);
    }

    QWidget* pantalla = nullptr;
    // F3, and in the look-up: the description searched for (if any) and its
    // first row marked, a code scanned while it is up (if any), then Esc.
    void buscaConF3(const QString& descripcion, const QString& escaneado = QString())
    {
        bool hecho = false;
        AlAbrirModal([&hecho, descripcion, escaneado](QWidget* m) {
            QVERIFY(qobject_cast<ArticulosBuscarFrm*>(m));
            if (!descripcion.isEmpty()) {
                QTest::keyClick(m->focusWidget(), Qt::Key_Tab);
                TecleaAMano(m->focusWidget(), descripcion);
                PausaDeMano();
                QTest::keyClick(m->focusWidget(), Qt::Key_Return);
            }
            if (!escaneado.isEmpty())
                Escanea(m->focusWidget(), escaneado); // held behind the look-up
            QTest::keyClick(m->focusWidget(), Qt::Key_Escape);
            hecho = true;
        });
        tecla(Qt::Key_F3);
        QTRY_VERIFY(hecho);
    }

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

    // At the default settings the last article scanned waits in the entry:
    // F5 and F9 ring it up, with the quantity typed for it, before they
    // charge. Three scans and F5 charge three articles.
    void cobraLaEntrada_data() { FilasPorMotorYCaso("vale", "F5", "F9"); }
    void cobraLaEntrada()
    {
        QFETCH(QString, motor);
        QFETCH(bool, vale);
        auto w = abreConTresArticulos(motor);
        QLineEdit* cantidad = caja(*w, 3);
        Escanea(foco(), QStringLiteral("8410001000011"));
        Escanea(foco(), QStringLiteral("8410001000028"));
        cantidad->selectAll();
        TecleaAMano(cantidad, QStringLiteral("3"));
        Escanea(foco(), QStringLiteral("8410001000035"));
        cantidad->selectAll();
        TecleaAMano(cantidad, QStringLiteral("2"));
        QCOMPARE(caja(*w, 0)->text(), QStringLiteral("8410001000035"));

        ::cobra(QStringLiteral("50"), vale ? QStringLiteral("1") : QString());
        tecla(vale ? Qt::Key_F9 : Qt::Key_F5);
        QVERIFY2(guion->textos.isEmpty(), qPrintable(guion->textos.join(" | ")));
        QCOMPARE(lineasGrabadas(), QStringLiteral("1:8410001000011x1 1:8410001000028x3 1:8410001000035x2"));
        QCOMPARE(TiendaCobro::importe(1, "TOTAL_TICKET"), 31.9);
        QCOMPARE(TiendaCobro::importe(1, "PAGADO"), 50.0);
        QCOMPARE(Tienda::stock(QStringLiteral("8410001000035")), 48);
        QCOMPARE(w->windowTitle(), titulo(vale ? 4 : 2));
        QCOMPARE(caja(*w, 0)->text(), QString());
    }

    // F3 with an article waiting in the entry rings it up first: the
    // look-up's pick, or its Esc, takes the entry's place.
    void buscarConLaEntrada_data() { QTest::addColumn<QString>("motor"); FilasPorMotor(); }
    void buscarConLaEntrada()
    {
        QFETCH(QString, motor);
        auto w = abreConTresArticulos(motor);
        Escanea(foco(), QStringLiteral("8410001000011"));
        Escanea(foco(), QStringLiteral("8410001000028"));
        QCOMPARE(caja(*w, 0)->text(), QStringLiteral("8410001000028"));
        bool buscada = false;
        QTimer::singleShot(0, [&buscada] {
            QTRY_VERIFY(QApplication::activeModalWidget());
            buscada = true;
            QApplication::activeModalWidget()->close(); // the look-up left with nothing picked
        });
        tecla(Qt::Key_F3);
        QTRY_VERIFY(buscada);
        QVERIFY2(guion->textos.isEmpty(), qPrintable(guion->textos.join(" | ")));
        QCOMPARE(lineasGrabadas(), QStringLiteral("1:8410001000011x1 1:8410001000028x1"));
    }

    // The look-up's pick waits in the entry as a scan does: a scan made while
    // the look-up is up is held, and once it is handed over it rings the pick
    // up first. Leaving the look-up without a pick brings back the code last
    // picked, which a scan then replaces without ringing it up again.
    void escaneoTrasBuscar_data() { QTest::addColumn<QString>("motor"); FilasPorMotor(); }
    void escaneoTrasBuscar()
    {
        QFETCH(QString, motor);
        auto w = abreConTresArticulos(motor);
        buscaConF3(QStringLiteral("pan"), QStringLiteral("8410001000011"));
        QTRY_COMPARE(caja(*w, 0)->text(), QStringLiteral("8410001000011"));
        QCOMPARE(lineasGrabadas(), QStringLiteral("1:8410001000028x1"));
        buscaConF3(QString(), QStringLiteral("8410001000035"));
        QTRY_COMPARE(caja(*w, 0)->text(), QStringLiteral("8410001000035"));
        QCOMPARE(lineasGrabadas(), QStringLiteral("1:8410001000028x1 1:8410001000011x1"));
        QVERIFY2(guion->textos.isEmpty(), qPrintable(guion->textos.join(" | ")));
    }

    // The look-up left without a pick brings back the code last picked, which
    // nothing has looked up since: F5 and F9 look it up as its Enter would,
    // then ring it up and charge, or say why not and open no checkout.
    void cobraElCodigoDevueltoPorBuscar_data()
    {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<bool>("vale");
        QTest::addColumn<bool>("baja");
        for (const QString& m : MotoresDePrueba()) {
            QTest::newRow(qPrintable(m + " F5")) << m << false << false;
            QTest::newRow(qPrintable(m + " F9")) << m << true << false;
            QTest::newRow(qPrintable(m + " F5 dado de baja")) << m << false << true;
        }
    }
    void cobraElCodigoDevueltoPorBuscar()
    {
        QFETCH(QString, motor);
        QFETCH(bool, vale);
        QFETCH(bool, baja);
        const QString pan = QStringLiteral("8410001000028");
        auto w = abreConTresArticulos(motor);
        // Ticket 1: the bread picked and charged.
        buscaConF3(QStringLiteral("pan"));
        QTRY_COMPARE(caja(*w, 0)->text(), pan);
        ::cobra(QStringLiteral("20"));
        tecla(Qt::Key_F5);
        QCOMPARE(TiendaCobro::columna(1, "DESCRIPCION").toString(), QStringLiteral("Ticket Nº: 1"));
        // Ticket 2: the look-up left at once; its code is back in the entry.
        QTRY_VERIFY(foco());
        buscaConF3(QString());
        QCOMPARE(caja(*w, 0)->text(), pan);
        QVERIFY2(guion->textos.isEmpty(), qPrintable(guion->textos.join(" | ")));

        if (baja) {
            gConexion->Execute(QStringLiteral("UPDATE ARTICULOS SET BAJA = 'S' WHERE COD_ARTICULO = '%1'").arg(pan));
            CobrosCerrados cobros;
            tecla(Qt::Key_F5);
            QCOMPARE(cobros.abiertos, 0);
            QCOMPARE(guion->textos, QStringList{QStringLiteral("Ese artículo está dado de Baja.")});
            QCOMPARE(lineasGrabadas(), QStringLiteral("1:%1x1").arg(pan));
            QCOMPARE(TiendaCobro::columna(2, "DESCRIPCION").toString(), QStringLiteral("EN GENERACION"));
            return;
        }
        ::cobra(QStringLiteral("20"), vale ? QStringLiteral("1") : QString());
        tecla(vale ? Qt::Key_F9 : Qt::Key_F5);
        QVERIFY2(guion->textos.isEmpty(), qPrintable(guion->textos.join(" | ")));
        QCOMPARE(lineasGrabadas(), QStringLiteral("1:%1x1 2:%1x1").arg(pan));
        QCOMPARE(TiendaCobro::columna(2, "DESCRIPCION").toString(), QStringLiteral("Ticket Nº: 2"));
        QCOMPARE(TiendaCobro::importe(2, "TOTAL_TICKET"), 5.5);
    }

    // An entry that cannot be rung up is told and no checkout opens: the
    // cashier's No to a question, then the same entry again; an article
    // waiting in the entry outlives an expense, and goes on the next ticket.
    void entradaSinAnotar_data() { QTest::addColumn<QString>("motor"); FilasPorMotor(); }
    void entradaSinAnotar()
    {
        QFETCH(QString, motor);
        arranca(motor);
        gintCantidadVentaDefecto = 1;
        gblnAvisarStock = true;
        tienda->articulo(QStringLiteral("8410001000011"), QStringLiteral("Leche"), 10, 50, 0, 3);
        tienda->articulo(QStringLiteral("8410001000042"), QStringLiteral("Agotado"), 1, 0, 0, 3);
        auto w = abre();
        CobrosCerrados cobros;
        Escanea(foco(), QStringLiteral("8410001000011"));
        Escanea(foco(), QStringLiteral("8410001000042"));
        guion->Responde(vbNo);
        tecla(Qt::Key_F5);
        tecla(Qt::Key_F5);
        const QString sinStock = QStringLiteral("No dispone de tanto stock para ese artículo. ¿Seguro que la cantidad es correcta?");
        QCOMPARE(guion->textos, (QStringList{sinStock, QStringLiteral("El artículo «8410001000042» no se ha añadido al ticket. "
                                                                      "Añádalo o borre su código antes de cobrar.")}));
        // A quantity that cannot be is told by its own rule.
        caja(*w, 3)->setFocus();
        caja(*w, 3)->selectAll();
        TecleaAMano(caja(*w, 3), QStringLiteral("-"));
        tecla(Qt::Key_F9);
        QCOMPARE(guion->textos.value(2), QStringLiteral("La cantidad debe ser un número entero."));
        QCOMPARE(cobros.abiertos, 0);
        QCOMPARE(lineasGrabadas(), QStringLiteral("1:8410001000011x1"));
        QCOMPARE(caja(*w, 0)->text(), QStringLiteral("8410001000042"));
        // The cashier sells it after all, and charges.
        caja(*w, 3)->selectAll();
        TecleaAMano(caja(*w, 3), QStringLiteral("1"));
        guion->Responde(vbYes);
        pulsaIntro();
        cobros.vigia.stop();
        ::cobra(QStringLiteral("20"));
        tecla(Qt::Key_F5);
        QCOMPARE(lineasGrabadas(), QStringLiteral("1:8410001000011x1 1:8410001000042x1"));
        QCOMPARE(TiendaCobro::columna(1, "DESCRIPCION").toString(), QStringLiteral("Ticket Nº: 1"));

        // Ticket 2: an article waits in the entry as an expense is paid out.
        QTRY_VERIFY(foco()); // the keyboard back after the checkout
        Escanea(foco(), QStringLiteral("8410001000011"));
        AlAbrirModal([](QWidget* m) {
            auto* g = qobject_cast<VentasGastoFrm*>(m);
            QVERIFY(g);
            QTest::keyClicks(g->TxtOb[0], "7,5");
            PausaDeMano();
            QTest::keyClick(g->TxtOb[0], Qt::Key_Return);
            QTest::keyClicks(QApplication::focusWidget(), "Taxi");
            PausaDeMano();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        });
        tecla(Qt::Key_F11);
        QCOMPARE(TiendaCobro::columna(2, "DESCRIPCION").toString(), QStringLiteral("Gasto: Taxi"));
        QCOMPARE(w->windowTitle(), titulo(3));
        QCOMPARE(caja(*w, 0)->text(), QStringLiteral("8410001000011"));
        ::cobra(QStringLiteral("20"));
        tecla(Qt::Key_F5);
        QCOMPARE(lineasGrabadas(), QStringLiteral("1:8410001000011x1 1:8410001000042x1 3:8410001000011x1"));
        QCOMPARE(guion->textos.size(), 4);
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
