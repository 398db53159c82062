// The till closing: the sums per payment method, the one transaction that
// writes a closing, and the screen driven with keys.
#include "CajaPrueba.h"

#include "core/GeneralMod.h"
#include "platform/LienzoPagina.h"
#include "till/AperturaCajaFrm.h"
#include "till/CierreCajaDatos.h"
#include "till/CierreCajaFrm.h"
#include "till/CierresVerDatos.h"
#include "core/DatosImpresion.h"
#include "core/ImpresionMod.h"
#include "testsupport/PuenteCortable.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableWidget>
#include <QThread>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace {

struct Esperada {
    int cod;
    const char* nombre;
    double apertura, cobros, pagos, total;
};

void comparaFilas(const std::vector<FilaCierre>& filas, const std::vector<Esperada>& esperadas)
{
    QCOMPARE(filas.size(), esperadas.size());
    for (size_t i = 0; i < filas.size(); ++i) {
        QCOMPARE(filas[i].codFormaPago, esperadas[i].cod);
        QCOMPARE(filas[i].descripcion, QString::fromUtf8(esperadas[i].nombre));
        QCOMPARE(filas[i].apertura.aDouble(), esperadas[i].apertura);
        QCOMPARE(filas[i].cobros.aDouble(), esperadas[i].cobros);
        QCOMPARE(filas[i].pagos.aDouble(), esperadas[i].pagos);
        QCOMPARE(filas[i].total.aDouble(), esperadas[i].total);
        QCOMPARE(filas[i].caja.aDouble(), 0.0);
    }
}

const QDateTime Momento(QDate(2026, 3, 7), QTime(21, 30, 41));

} // namespace

class TestCierreCaja : public QObject {
    Q_OBJECT
    std::unique_ptr<CajaPrueba> caja;

    // Till 1 has sales and pay-outs in three methods, one of them named with an
    // apostrophe; a closed ticket and another till's ticket must not count.
    void dia()
    {
        caja->apertura(1, 150);
        caja->apertura(2, 40);
        caja->ticket(1, 1, 1, 10.5);
        caja->ticket(1, 2, 1, 20);
        caja->ticket(1, 3, 1, 5.25, "P");
        caja->ticket(1, 4, 3, 100);
        caja->ticket(1, 5, 4, 7, "P");
        caja->ticket(1, 6, 1, 999, "C", "C");
        caja->ticket(2, 1, 1, 50);
    }

    int pendientes(int numCaja)
    {
        return caja->cuenta(QStringLiteral("select count(*) from TICKETS where NUM_CAJA = %1 and ESTADO = 'P'").arg(numCaja));
    }
    double aperturaDe(int numCaja)
    {
        return Importe::DeColumna(caja->valor(QStringLiteral("select APERTURA from APERTURA where NUM_CAJA = %1").arg(numCaja))).aDouble();
    }
    int cierres() { return caja->cuenta(QStringLiteral("select count(*) from CIERRE_CAJA")); }

    void teclas(QWidget* w, const QString& texto)
    {
        for (QChar c : texto)
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w, c.toLatin1());
    }

private slots:
    void init()
    {
        QFETCH(QString, motor);
        caja = std::make_unique<CajaPrueba>(motor);
        Reloj::Fija(Momento);
        gstrPuertoImpresion = caja->archivo();
    }
    void cleanup()
    {
        caja.reset();
        gblnArqueoCiego = false;
        InstalaFabricaLienzo(nullptr);
    }

    void sumasPorFormaDePago_data() { QTest::addColumn<QString>("motor"); FilasPorMotor(); }
    void sumasPorFormaDePago()
    {
        dia();
        comparaFilas(CargaCierre(caja->bd.conexion(), 1), {{1, "Efectivo", 150, 30.5, 5.25, 175.25},
                                                           {3, "Tarjeta", 0, 100, 0, 100},
                                                           {4, "Cheque d'Or", 0, 0, 7, -7}});
        comparaFilas(CargaCierre(caja->bd.conexion(), 2), {{1, "Efectivo", 40, 50, 0, 90}});
        comparaFilas(CargaCierre(caja->bd.conexion(), 3), {});
    }

    // The float is money in the drawer: with no cash ticket pending it still
    // gets the row of method 1, so the closing records what it clears.
    void aperturaSinTicketsEnEfectivo_data() { QTest::addColumn<QString>("motor"); FilasPorMotor(); }
    void aperturaSinTicketsEnEfectivo()
    {
        caja->apertura(1, 80);
        caja->ticket(1, 1, 3, 12);
        comparaFilas(CargaCierre(caja->bd.conexion(), 1), {{1, "Efectivo", 80, 0, 0, 80}, {3, "Tarjeta", 0, 12, 0, 12}});
        caja->sql("UPDATE APERTURA SET APERTURA = 0");
        comparaFilas(CargaCierre(caja->bd.conexion(), 1), {{3, "Tarjeta", 0, 12, 0, 12}});
    }

    void cierreEnUnaTransaccion_data() { QTest::addColumn<QString>("motor"); FilasPorMotor(); }
    void cierreEnUnaTransaccion()
    {
        dia();
        Conexion& c = caja->bd.conexion();
        std::vector<FilaCierre> filas = CargaCierre(c, 1);
        filas[0].caja = Importe::DeDouble(170);
        filas[2].caja = Importe::DeDouble(-7);
        const QDateTime momento(QDate(2026, 3, 7), QTime(21, 30));
        QVERIFY(GrabaCierre(c, 1, momento, filas));
        QVERIFY(!c.EnTransaccion());
        QCOMPARE(pendientes(1), 0);
        QCOMPARE(pendientes(2), 1);
        QCOMPARE(aperturaDe(1), 0.0);
        QCOMPARE(aperturaDe(2), 40.0);
        // Read back as the report reads it: by the method's name.
        const std::vector<FilaCierre> leidas = LeeFilasCierre(c, 1, momento);
        QCOMPARE(leidas.size(), size_t(3));
        QCOMPARE(leidas[0].descripcion, QStringLiteral("Cheque d'Or"));
        QCOMPARE(leidas[0].caja.aDouble(), -7.0);
        QCOMPARE(leidas[1].descripcion, QStringLiteral("Efectivo"));
        QCOMPARE(leidas[1].apertura.aDouble(), 150.0);
        QCOMPARE(leidas[1].cobros.aDouble(), 30.5);
        QCOMPARE(leidas[1].total.aDouble(), 175.25);
        QCOMPARE(leidas[1].caja.aDouble(), 170.0);
        // The next closing finds nothing new.
        QVERIFY(CargaCierre(c, 1).empty());
    }

    // A statement that fails half-way leaves nothing of the closing behind.
    void cierreQueFallaSeDeshace_data() { QTest::addColumn<QString>("motor"); FilasPorMotor(); }
    void cierreQueFallaSeDeshace()
    {
        dia();
        Conexion& c = caja->bd.conexion();
        std::vector<FilaCierre> filas = CargaCierre(c, 1);
        filas.insert(filas.begin() + 1, FilaDeCierre(99, QStringLiteral("Borrada"), 0, 0, 0, 0, 1));
        QVERIFY_THROWS_EXCEPTION(ErrorBD, GrabaCierre(c, 1, Momento, filas));
        QVERIFY(!c.EnTransaccion());
        QCOMPARE(cierres(), 0);
        QCOMPARE(pendientes(1), 5);
        QCOMPARE(aperturaDe(1), 150.0);
        // The connection goes on working.
        filas.erase(filas.begin() + 1);
        QVERIFY(GrabaCierre(c, 1, Momento, filas));
        QCOMPARE(cierres(), 3);
    }

    // Whatever changes the pending money of the till between reading the sums
    // and saving them makes the save write nothing; read again, it closes, and
    // every ticket charged ends in exactly one closing. A change on another
    // till does not stop it.
    void cierreSoloDeLoContado_data() { QTest::addColumn<QString>("motor"); FilasPorMotor(); }
    void cierreSoloDeLoContado()
    {
        struct Caso {
            const char* nombre;
            std::function<void()> cambio;
            bool grabaSinReleer;
        };
        int siguiente = 10;
        const std::vector<Caso> casos = {
            {"cobrado", [&] { caja->ticket(1, siguiente++, 1, 7); }, false},
            {"pago", [&] { caja->ticket(1, siguiente++, 4, 3, "P"); }, false},
            {"otra forma", [&] { caja->ticket(1, siguiente++, 3, 0.01); }, false},
            {"anulado", [&] { caja->sql("UPDATE TICKETS SET ESTADO = 'A' WHERE NUM_CAJA = 1 AND NUM_TICKET = 2"); }, false},
            {"apertura", [&] { caja->sql("UPDATE APERTURA SET APERTURA = 155 WHERE NUM_CAJA = 1"); }, false},
            {"otra caja", [&] { caja->ticket(2, siguiente++, 1, 9); }, true},
        };
        Conexion& c = caja->bd.conexion();
        for (const Caso& caso : casos) {
            dia();
            std::vector<FilaCierre> filas = CargaCierre(c, 1);
            caso.cambio();
            const int antes = cierres();
            QCOMPARE(GrabaCierre(c, 1, Momento, filas), caso.grabaSinReleer);
            QVERIFY(!c.EnTransaccion());
            if (!caso.grabaSinReleer) {
                QCOMPARE(cierres(), antes);
                QVERIFY2(pendientes(1) > 0, caso.nombre);
                filas = CargaCierre(c, 1);
                QVERIFY2(GrabaCierre(c, 1, Momento.addSecs(60 * siguiente), filas), caso.nombre);
            }
            QCOMPARE(pendientes(1), 0);
            // Every ticket of till 1 closed is in the closings' takings and pay-outs.
            const double tickets = Importe::DeColumna(caja->valor(QStringLiteral(
                "select sum(CASE WHEN TIPO = 'C' THEN TOTAL_TICKET ELSE -TOTAL_TICKET END) from TICKETS"
                " where NUM_CAJA = 1 and ESTADO = 'C'"))).aDouble();
            const double cerrado = Importe::DeColumna(caja->valor(
                QStringLiteral("select sum(COBROS - PAGOS) from CIERRE_CAJA where NUM_CAJA = 1"))).aDouble();
            QVERIFY2(qAbs(tickets - cerrado - 999) < 0.001, caso.nombre); // 999: closed before any closing
            caja->sql("DELETE FROM TICKETS");
            caja->sql("DELETE FROM CIERRE_CAJA");
            caja->sql("DELETE FROM APERTURA");
        }
    }

    // A ticket the same till's number charges from another program while the
    // closing writes (after it has summed inside its transaction, before it
    // closes the tickets) is neither in this closing nor closed by it: the
    // closing stands, and the ticket waits for the next one. The closing is
    // held on its first row by a lock of another session while the ticket is
    // charged and committed.
    void cobroMientrasSeGraba_data() { QTest::addColumn<QString>("motor"); FilasPorMotor(); }
    void cobroMientrasSeGraba()
    {
        QFETCH(QString, motor);
        if (motor == QLatin1String("sqlite"))
            return; // no other program writes there while the closing holds the write lock
        dia();
        Conexion& c = caja->bd.conexion();
        const std::vector<FilaCierre> filas = CargaCierre(c, 1);
        const QString origen = caja->bd.origen();
        std::mutex m;
        std::condition_variable cv;
        bool tomado = false;
        QString fallo = QStringLiteral("sin terminar");
        std::thread otro([&] {
            try {
                Conexion candado, cobro;
                candado.Open(origen);
                cobro.Open(origen);
                candado.BeginTrans();
                candado.Execute(QStringLiteral("LOCK TABLE CIERRE_CAJA IN EXCLUSIVE MODE"));
                {
                    std::lock_guard<std::mutex> l(m);
                    tomado = true;
                }
                cv.notify_all();
                bool espera = false;
                for (int i = 0; i < 3000 && !espera; ++i) { // until the closing waits for the lock
                    Recordset rs(QStringLiteral("select count(*) from pg_locks where not granted and database = "
                                                "(select oid from pg_database where datname = current_database())"),
                                 cobro);
                    espera = rs.Campo(0).toInt() > 0;
                    if (!espera)
                        QThread::msleep(10);
                }
                if (!espera)
                    throw ErrorBD(-1, QStringLiteral("El cierre no esperó al bloqueo."));
                cobro.Execute(QStringLiteral("INSERT INTO TICKETS (ANHO, NUM_CAJA, NUM_TICKET, FECHA, DESCRIPCION, COD_DEPENDIENTE, "
                                             "COD_FORMA_PAGO, COD_CLIENTE, TOTAL_TICKET, PAGADO, VALE_DTO, TIPO, ESTADO) "
                                             "VALUES (2026, 1, 7, %1, 'Venta', 1, 1, 1, 33, 33, 0, 'C', 'P')")
                                  .arg(cobro.dialecto().FechaHora(Momento)));
                candado.CommitTrans();
                fallo.clear();
            } catch (const ErrorBD& e) {
                fallo = e.Description;
            }
        });
        {
            std::unique_lock<std::mutex> l(m);
            cv.wait(l, [&] { return tomado; });
        }
        bool grabado = false;
        QString falloCierre;
        try {
            grabado = GrabaCierre(c, 1, Momento, filas);
        } catch (const ErrorBD& e) {
            falloCierre = e.Description;
        }
        otro.join();
        QVERIFY2(fallo.isEmpty(), qPrintable(fallo));
        QVERIFY2(falloCierre.isEmpty(), qPrintable(falloCierre));
        QVERIFY(grabado);
        QCOMPARE(caja->cuenta(QStringLiteral("select count(*) from TICKETS where NUM_CAJA = 1 and ESTADO = 'P'")), 1);
        QCOMPARE(caja->cuenta(QStringLiteral("select NUM_TICKET from TICKETS where NUM_CAJA = 1 and ESTADO = 'P'")), 7);
        QCOMPARE(Importe::DeColumna(caja->valor(QStringLiteral("select sum(COBROS) from CIERRE_CAJA where NUM_CAJA = 1"))), Importe::DeCentimos(13050));
        QCOMPARE(aperturaDe(1), 0.0);
    }

    // On the screen: the cashier is told, sees the new sums with what was
    // already counted kept, and closes with a second F12.
    void cierreConCobroEntretanto_data() { QTest::addColumn<QString>("motor"); FilasPorMotor(); }
    void cierreConCobroEntretanto()
    {
        dia();
        GuionMensajes guion;
        CierreCajaFrm w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        auto* flx = w.findChild<QTableWidget*>(QStringLiteral("Flx"));
        flx->setCurrentCell(0, CierreCajaFrm::ColCaja);
        teclas(&w, QStringLiteral("170"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        caja->ticket(1, 7, 1, 7);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F12);
        QCOMPARE(guion.textos.size(), 2);
        QVERIFY2(guion.textos[1].startsWith(QStringLiteral("Se han cobrado tickets mientras se hacía el cierre.")), qPrintable(guion.textos.join('|')));
        QVERIFY(w.isVisible());
        QCOMPARE(cierres(), 0);
        QCOMPARE(flx->item(0, CierreCajaFrm::ColCobros)->text(), QStringLiteral("37,50"));
        QCOMPARE(flx->item(0, CierreCajaFrm::ColCaja)->text(), QStringLiteral("170,00"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F12);
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QCOMPARE(pendientes(1), 0);
        QCOMPARE(Importe::DeColumna(caja->valor(QStringLiteral("select COBROS from CIERRE_CAJA where COD_FORMA_PAGO = 1"))).aDouble(), 37.5);
    }

    // Counts typed per row with Enter moving down, F12 to close: the closing is
    // stored, the report printed on the ticket printer and the screen closed.
    void cierreDesdeLaPantalla_data() { QTest::addColumn<QString>("motor"); FilasPorMotor(); }
    void cierreDesdeLaPantalla()
    {
        dia();
        GuionMensajes guion;
        CierreCajaFrm w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        auto* flx = w.findChild<QTableWidget*>(QStringLiteral("Flx"));
        auto* editor = w.findChild<QLineEdit*>(QStringLiteral("TxtValor"));
        QCOMPARE(flx->rowCount(), 3);
        QCOMPARE(flx->item(0, CierreCajaFrm::ColApertura)->text(), QStringLiteral("150,00"));
        QCOMPARE(flx->item(0, CierreCajaFrm::ColTotal)->text(), QStringLiteral("175,25"));
        QCOMPARE(flx->item(2, CierreCajaFrm::ColTotal)->text(), QStringLiteral("-7,00"));
        QCOMPARE(flx->currentColumn(), int(CierreCajaFrm::ColCaja));
        QCOMPARE(flx->item(0, 0)->background().color(), QColor(217, 238, 255));

        // A digit starts a fresh count; Enter moves to the next row's count.
        QTest::keyClick(flx, Qt::Key_1);
        QVERIFY(editor->isVisible());
        QCOMPARE(editor->text(), QStringLiteral("1"));
        teclas(&w, QStringLiteral("70"));
        QTest::keyClick(editor, Qt::Key_Return);
        QCOMPARE(flx->item(0, CierreCajaFrm::ColCaja)->text(), QStringLiteral("170,00"));
        QCOMPARE(flx->currentRow(), 1);
        QVERIFY(editor->isVisible());
        QCOMPARE(editor->selectedText(), QStringLiteral("0,00"));
        QCOMPARE(flx->item(0, 0)->background().color(), QColor(Qt::white));
        teclas(&w, QStringLiteral("100.5"));
        QTest::keyClick(editor, Qt::Key_Return);
        teclas(&w, QStringLiteral("-7"));
        QTest::keyClick(editor, Qt::Key_Return);
        // Enter on the last row goes to the close button.
        QCOMPARE(QApplication::focusWidget(), w.findChild<QPushButton*>(QStringLiteral("BtnAceptar")));
        QVERIFY(!editor->isVisible());
        const auto totales = w.findChildren<QLabel*>(QStringLiteral("LblTotal"));
        QCOMPARE(totales[4]->text(), QStringLiteral("263,50"));
        QCOMPARE(totales[3]->text(), QStringLiteral("268,25"));

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F12);
        QCOMPARE(guion.textos.value(0), QStringLiteral("¿Seguro que desea Cerrar Caja?"));
        QCOMPARE(guion.botones.value(0), int(vbYesNo | vbDefaultButton2));
        QCOMPARE(guion.textos.size(), 1);
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QCOMPARE(cierres(), 3);
        QCOMPARE(pendientes(1), 0);
        QCOMPARE(aperturaDe(1), 0.0);
        QCOMPARE(Importe::DeColumna(caja->valor(QStringLiteral("select CAJA from CIERRE_CAJA where COD_FORMA_PAGO = 3"))).aDouble(), 100.5);
        QCOMPARE(LeeMomento(caja->valor(QStringLiteral("select max(FECHA) from CIERRE_CAJA"))),
                 QDateTime(QDate(2026, 3, 7), QTime(21, 30)));
        const QByteArray informe = caja->impreso();
        QVERIFY2(informe.startsWith(" Cierre de Caja -- 07/03/2026 21:30:00\r\r\n"), informe.constData());
        QVERIFY(informe.contains("   175,25      170,00            5,25\r\r\n"));
        QVERIFY(informe.contains("Cheque d'Or\r\r\n"));
    }

    // The report is found whatever the machine's short date: a two-digit year
    // (the Spanish locale's own "d/M/yy") is this century's, both when the
    // closing prints and when the browser reprints it.
    void informeConCualquierFechaCorta_data() { QTest::addColumn<QString>("motor"); FilasPorMotor(); }
    void informeConCualquierFechaCorta()
    {
        const struct {
            const char* formato;
            const char* titulo;
        } casos[] = {
            {"d/M/yy", " Cierre de Caja -- 7/3/26 21:30:00"},
            {"dd.MM.yy", " Cierre de Caja -- 07.03.26 21:30:00"},
            {"yy-MM-dd", " Cierre de Caja -- 26-03-07 21:30:00"},
            {"M/d/yyyy", " Cierre de Caja -- 3/7/2026 21:30:00"},
        };
        int numero = 0;
        for (const auto& caso : casos) {
            Regional::GuardaFormatoFechaCorta(QString::fromLatin1(caso.formato));
            caja->ticket(1, ++numero, 1, 10);
            QFile::remove(caja->archivo());
            GuionMensajes guion;
            {
                CierreCajaFrm w;
                w.show();
                QVERIFY(QTest::qWaitForWindowActive(&w));
                QTest::keyClick(w.findChild<QTableWidget*>(QStringLiteral("Flx")), Qt::Key_F12);
                QCOMPARE(w.result(), int(QDialog::Accepted));
            }
            QCOMPARE(guion.textos, QStringList{"¿Seguro que desea Cerrar Caja?"});
            const QByteArray titulo = QByteArray(caso.titulo) + "\r\r\n";
            QVERIFY2(caja->impreso().startsWith(titulo), caja->impreso().constData());

            // The browser names the stored closing the same way.
            QFile::remove(caja->archivo());
            const QDateTime guardado = LeeMomento(caja->valor(QStringLiteral("select max(FECHA) from CIERRE_CAJA")));
            ImprimeCierreCaja(TextoCierreGuardado(guardado));
            QCOMPARE(guion.textos.size(), 1);
            QVERIFY2(caja->impreso().startsWith(titulo), caja->impreso().constData());
            caja->sql("DELETE FROM CIERRE_CAJA");
        }
    }

    // Esc in the editor keeps the cell; a value left without Enter is not
    // committed, not even by F12; a second Esc leaves without closing.
    void edicionSinConfirmar_data() { QTest::addColumn<QString>("motor"); FilasPorMotor(); }
    void edicionSinConfirmar()
    {
        dia();
        GuionMensajes guion;
        guion.Responde(vbOK); // the error below
        guion.Responde(vbNo); // the first question to close
        CierreCajaFrm w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        auto* flx = w.findChild<QTableWidget*>(QStringLiteral("Flx"));
        auto* editor = w.findChild<QLineEdit*>(QStringLiteral("TxtValor"));

        // Any other key opens the editor with the old value selected.
        QTest::keyClick(flx, Qt::Key_Space);
        QVERIFY(editor->isVisible());
        QCOMPARE(editor->selectedText(), QStringLiteral("0,00"));
        teclas(&w, QStringLiteral("55"));
        QTest::keyClick(editor, Qt::Key_Escape);
        QVERIFY(!editor->isVisible());
        QVERIFY(w.isVisible());
        QCOMPARE(flx->item(0, CierreCajaFrm::ColCaja)->text(), QStringLiteral("0,00"));

        // A lone minus sign is not an amount: told, nothing changes, the editor stays.
        QTest::keyClick(flx, Qt::Key_Minus);
        editor->setText(QStringLiteral("-"));
        QTest::keyClick(editor, Qt::Key_Return);
        QCOMPARE(guion.textos.size(), 1);
        QVERIFY(guion.textos[0].startsWith(QLatin1String("Se produjo un error: ")));
        QVERIFY(editor->isVisible());
        QCOMPARE(flx->currentRow(), 0);

        // F12 with 33 typed but not committed: the question is refused here...
        editor->setText(QStringLiteral("33"));
        QTest::keyClick(editor, Qt::Key_F12);
        QCOMPARE(guion.textos.size(), 2);
        QCOMPARE(cierres(), 0);
        // ...and asked again with Yes: the count stored is the cell's, 0.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F12);
        QCOMPARE(cierres(), 3);
        QCOMPARE(Importe::DeColumna(caja->valor(QStringLiteral("select CAJA from CIERRE_CAJA where COD_FORMA_PAGO = 1"))).aDouble(), 0.0);
    }

    void escapeCierraSinGrabar_data() { QTest::addColumn<QString>("motor"); FilasPorMotor(); }
    void escapeCierraSinGrabar()
    {
        dia();
        GuionMensajes guion;
        CierreCajaFrm w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        auto* flx = w.findChild<QTableWidget*>(QStringLiteral("Flx"));
        QTest::keyClick(flx, Qt::Key_5);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(w.isVisible());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QCOMPARE(w.result(), int(QDialog::Rejected));
        QVERIFY(!w.isVisible());
        QCOMPARE(cierres(), 0);
        QCOMPARE(pendientes(1), 5);
    }

    // Nothing pending: told once, the close button disabled, keys answer
    // "No hay datos." and F12 does nothing.
    void sinTicketsPendientes_data() { QTest::addColumn<QString>("motor"); FilasPorMotor(); }
    void sinTicketsPendientes()
    {
        caja->apertura(1, 0);
        GuionMensajes guion;
        CierreCajaFrm w;
        QCOMPARE(guion.textos, QStringList{"No hay nuevos datos desde el último Cierre. No es necesario realizar un nuevo Cierre."});
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QVERIFY(!w.findChild<QPushButton*>(QStringLiteral("BtnAceptar"))->isEnabled());
        auto* flx = w.findChild<QTableWidget*>(QStringLiteral("Flx"));
        QTest::keyClick(flx, Qt::Key_7);
        QCOMPARE(guion.textos.value(1), QStringLiteral("No hay datos."));
        QTest::keyClick(flx, Qt::Key_F12);
        QCOMPARE(guion.textos.size(), 2);
        QCOMPARE(cierres(), 0);
    }

    // A screen whose rows could not be read is told so and cannot close.
    void falloAlCargar_data() { QTest::addColumn<QString>("motor"); FilasPorMotor(); }
    void falloAlCargar()
    {
        dia();
        gConexion->Close();
        GuionMensajes guion;
        CierreCajaFrm w;
        QCOMPARE(guion.textos.size(), 1);
        QVERIFY(guion.textos[0].startsWith(QLatin1String("Se produjo un error: ")));
        QVERIFY(!w.findChild<QPushButton*>(QStringLiteral("BtnAceptar"))->isEnabled());
        w.BtnAceptar_Click();
        QCOMPARE(guion.textos.size(), 1);
    }

    // A failure while closing: told, rolled back, the screen stays as it was.
    void falloAlCerrarDejaLaPantalla_data() { QTest::addColumn<QString>("motor"); FilasPorMotor(); }
    void falloAlCerrarDejaLaPantalla()
    {
        dia();
        GuionMensajes guion;
        CierreCajaFrm w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        caja->sql("DROP TABLE APERTURA");
        QTest::keyClick(w.findChild<QTableWidget*>(QStringLiteral("Flx")), Qt::Key_F12);
        QCOMPARE(guion.textos.size(), 2);
        QVERIFY(guion.textos[1].startsWith(QLatin1String("Se produjo un error: ")));
        QCOMPARE(guion.titulos[1], QStringLiteral("Error con la Base de Datos"));
        QVERIFY(w.isVisible());
        QCOMPARE(cierres(), 0);
        QCOMPARE(pendientes(1), 5);
        QVERIFY(caja->impreso().isEmpty());
    }

    // The closing's COMMIT cut after it reached the server (or before), the
    // server out of reach for a moment: asked again once it is back, a
    // stored closing is taken as made (its report printed, the screen
    // closed) and one not stored is told as not made; never the error that
    // leaves the screen open over a closing already made.
    void cierreConRespuestaPerdida_data() { FilasDeConfirmacionCortada(); }
    void cierreConRespuestaPerdida()
    {
        QFETCH(bool, llega);
        dia();
        PuenteCortable puente(caja->bd.origen());
        gConexion->Open(puente.origen());
        RespuestasConServidorDeVuelta respuestas(puente);
        const QStringList& textos = respuestas.textos;
        CierreCajaFrm w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        puente.Arma(llega ? PuenteCortable::Corte::TrasConfirmar : PuenteCortable::Corte::AntesDeConfirmar);
        puente.Admite(false);
        QTest::keyClick(w.findChild<QTableWidget*>(QStringLiteral("Flx")), Qt::Key_F12);
        QTRY_VERIFY(puente.Cortado()); // the relay lets the server finish with the cut session
        puente.Admite(true);

        QCOMPARE(textos.size(), llega ? 2 : 3);
        QCOMPARE(textos[0], QStringLiteral("¿Seguro que desea Cerrar Caja?"));
        QVERIFY2(textos[1].contains(RespuestasConServidorDeVuelta::kPregunta), qPrintable(textos[1]));
        QCOMPARE(cierres(), llega ? 3 : 0);
        QCOMPARE(pendientes(1), llega ? 0 : 5);
        if (llega) {
            QCOMPARE(w.result(), int(QDialog::Accepted));
            QVERIFY(caja->impreso().startsWith(" Cierre de Caja -- 07/03/2026 21:30:00\r\r\n"));
        } else {
            QVERIFY2(textos[2].contains(QStringLiteral("no llegó a grabarse: repítala")), qPrintable(textos[2]));
            QVERIFY(w.isVisible());
            QVERIFY(caja->impreso().isEmpty());
        }
        w.close();
        gConexion->Close();
    }

    // A whole day: the float typed on opening, two sales, the closing with its
    // report; the next opening shows the float cleared.
    void unDiaDeCaja_data() { QTest::addColumn<QString>("motor"); FilasPorMotor(); }
    void unDiaDeCaja()
    {
        GuionMensajes guion;
        {
            AperturaCajaFrm apertura;
            apertura.show();
            QVERIFY(QTest::qWaitForWindowActive(&apertura));
            QTest::keyClicks(apertura.findChild<QLineEdit*>(QStringLiteral("TxtOb")), QStringLiteral("150"));
            QTest::keyClick(apertura.findChild<QLineEdit*>(QStringLiteral("TxtOb")), Qt::Key_Return);
            QCOMPARE(apertura.result(), int(QDialog::Accepted));
        }
        caja->ticket(1, 1, 1, 12.1);
        caja->ticket(1, 2, 3, 30);
        {
            CierreCajaFrm cierre;
            cierre.show();
            QVERIFY(QTest::qWaitForWindowActive(&cierre));
            QTest::keyClick(cierre.findChild<QTableWidget*>(QStringLiteral("Flx")), Qt::Key_F12);
            QCOMPARE(cierre.result(), int(QDialog::Accepted));
        }
        QVERIFY(caja->impreso().contains("    12,10        0,00          150,00\r\r\n"));
        QVERIFY(caja->impreso().contains("   162,10        0,00          162,10\r\r\n"));
        AperturaCajaFrm otra;
        QCOMPARE(otra.findChild<QLineEdit*>(QStringLiteral("TxtOb"))->text(), QStringLiteral("0"));
        QCOMPARE(guion.textos, QStringList{"¿Seguro que desea Cerrar Caja?"});
    }

    // Blind count: takings, pay-outs and totals hidden with their totals, the
    // counted total where the takings total stood; all still stored and
    // printed, here on the page printer.
    void arqueoCiego_data() { QTest::addColumn<QString>("motor"); FilasPorMotor(); }
    void arqueoCiego()
    {
        dia();
        gblnArqueoCiego = true;
        gstrPuertoImpresion = QStringLiteral("USB");
        GrabacionPagina g;
        InstalaFabricaLienzo([&g] { return std::make_unique<LienzoGrabacion>(&g); });
        GuionMensajes guion;
        CierreCajaFrm w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        auto* flx = w.findChild<QTableWidget*>(QStringLiteral("Flx"));
        for (int c : {CierreCajaFrm::ColCobros, CierreCajaFrm::ColPagos, CierreCajaFrm::ColTotal})
            QVERIFY(flx->isColumnHidden(c));
        QVERIFY(!flx->isColumnHidden(CierreCajaFrm::ColCaja));
        const auto totales = w.findChildren<QLabel*>(QStringLiteral("LblTotal"));
        QVERIFY(totales[0]->isVisible() && totales[4]->isVisible());
        QVERIFY(!totales[1]->isVisible() && !totales[2]->isVisible() && !totales[3]->isVisible());
        QCOMPARE(totales[4]->x(), totales[1]->x());

        QTest::keyClick(flx, Qt::Key_F12);
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QCOMPARE(Importe::DeColumna(caja->valor(QStringLiteral("select COBROS from CIERRE_CAJA where COD_FORMA_PAGO = 1"))).aDouble(), 30.5);
        QCOMPARE(g.terminaciones, 1);
        QCOMPARE(g.trazos.front().texto, QStringLiteral(" Cierre de Caja -- 07/03/2026 21:30:00"));
        bool conCobros = false;
        for (const auto& t : g.trazos)
            conCobros = conCobros || t.texto == QStringLiteral("    30,50        5,25          150,00");
        QVERIFY(conCobros);
    }
};

QTEST_MAIN(TestCierreCaja)
#include "tst_cierrecaja.moc"
