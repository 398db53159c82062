// Expenses paid out of the till: the dialog's checks and its one write, with
// and without printing, and F11 on the sale screen driven with keys.
#include "CobroPrueba.h"
#include "testsupport/Teclado.h"

#include "core/InicioMDIFrm.h"
#include "core/ListaBuscada.h"
#include "core/Pantallas.h"
#include "core/ReservaCaja.h"
#include "platform/CandadoCaja.h"
#include "sales/VentasFrm.h"
#include "sales/VentasGastoFrm.h"
#include "testsupport/Escaner.h"
#include "testsupport/ProgramaPrueba.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QStatusBar>

namespace {

// The dialog on ticket n of 2026, loaded as it opens (shown, not run modally).
std::unique_ptr<VentasGastoFrm> abreGasto(int numero)
{
    auto d = std::make_unique<VentasGastoFrm>();
    d->mstrAnho = QStringLiteral("2026");
    d->mlngNumTic = numero;
    d->show();
    QCoreApplication::processEvents();
    return d;
}

QString descripcion(int numero) { return TiendaCobro::columna(numero, "DESCRIPCION").toString(); }

} // namespace

class TestGasto : public QObject {
    Q_OBJECT

    std::unique_ptr<TiendaCobro> tienda;
    std::unique_ptr<GuionMensajes> guion;

private slots:
    void initTestCase() { QVERIFY(CargaBibliotecasCobro()); }
    void init()
    {
        QFETCH(QString, motor);
        tienda = std::make_unique<TiendaCobro>(motor);
        guion = std::make_unique<GuionMensajes>();
        TiendaCobro::ticket(2026, 7);
    }
    void cleanup()
    {
        guion.reset();
        tienda.reset();
        gblnImprimirTickets = false;
        gblnPreguntaImprimirTicket = false;
    }

    // Opening: the defaults with their names chosen, "0,00" and "General";
    // clerk 0 is in no list.
    void carga_data() { QTest::addColumn<QString>("motor"); FilasPorMotor(); }
    void carga()
    {
        auto d = abreGasto(7);
        QCOMPARE(d->TxtOb[0]->text(), QString("0,00"));
        QCOMPARE(d->TxtOb[4]->text(), QString("General"));
        QCOMPARE(d->TxtOb[1]->text(), QString("3"));
        QCOMPARE(d->CmbDep->currentText(), QString("LUIS"));
        QCOMPARE(d->CmbCodFPago->currentText(), QString("1"));
        QVERIFY(!d->CmbFPago->currentText().isEmpty());
        QCOMPARE(d->CmbCodCli->currentText(), QString("1"));
        QCOMPARE(d->CmbCodDep->findText("0"), -1);
        QCOMPARE(QApplication::focusWidget(), d->TxtOb[0]);
        QCOMPARE(d->TxtOb[0]->selectedText(), QString("0,00"));
    }

    // On a till another program holds (taken while the server connection was
    // lost) Aceptar pays nothing out, however often it is pressed.
    void cajaDeOtroPuesto_data() { QTest::addColumn<QString>("motor"); FilasPorMotor(); }
    void cajaDeOtroPuesto()
    {
        Conexion otroPuesto;
        otroPuesto.Open(tienda->bd.origen());
        CandadoCaja suyo;
        QVERIFY(suyo.Toma(otroPuesto, 1));
        QVERIFY(!ReservaCajaAlArrancar());
        const auto suelta = qScopeGuard([&] { LiberaCaja(); suyo.Suelta(&otroPuesto); });
        auto d = abreGasto(7);
        d->TxtOb[0]->setText("5");
        for (int vez = 0; vez < 2; ++vez)
            d->BtnAceptar->click();
        QCOMPARE(descripcion(7), QString("EN GENERACION"));
        QCOMPARE(guion->textos, QStringList(3, QStringLiteral("La caja 1 ya está en uso en otro puesto.")));
        QVERIFY(d->Resultado().isEmpty());
    }

    // Aceptar's checks and write: what reaches the row, or the message that
    // keeps the dialog open with the row untouched.
    void acepta_data()
    {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<QString>("importe");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("dependiente"); // the current clerk at opening
        QTest::addColumn<QString>("mensaje");     // "" when accepted
        QTest::addColumn<QString>("total");       // TOTAL_TICKET and PAGADO as stored
        QTest::addColumn<QString>("guardado");    // DESCRIPCION as stored
        struct Caso {
            const char *nombre, *importe, *texto, *dependiente, *mensaje, *total, *guardado;
        };
        const Caso casos[] = {
            {"coma decimal", "12,5", "Café", "3", "", "12.50", "Gasto: Café"},
            {"miles", "1.234,5", "General", "3", "", "1234.50", "Gasto: General"},
            {"negativo", "-5", "Devolución", "5", "", "-5.00", "Gasto: Devolución"},
            {"apóstrofo", "3", "Cheque d'Or", "3", "", "3.00", "Gasto: Cheque d'Or"},
            {"veinte letras", "1", "12345678901234567890", "3", "", "1.00", "Gasto: 12345678901234567890"},
            {"cero", "0,00", "General", "3", "Ha introducido 0.00 como gasto.", "0.00", "EN GENERACION"},
            {"separador solo", ",", "General", "3", "El importe introducido no es válido.", "0.00", "EN GENERACION"},
            {"importe vacío", "", "General", "3", "No puede quedar ningún campo vacío.", "0.00", "EN GENERACION"},
            {"texto vacío", "4", "", "3", "No puede quedar ningún campo vacío.", "0.00", "EN GENERACION"},
            {"dependiente inexistente", "4", "General", "99", "No se encontró el código.", "0.00", "EN GENERACION"},
        };
        for (const QString& m : MotoresDePrueba())
            for (const Caso& c : casos)
                QTest::newRow(qPrintable(m + ' ' + c.nombre))
                    << m << QString::fromUtf8(c.importe) << QString::fromUtf8(c.texto) << QString::fromUtf8(c.dependiente)
                    << QString::fromUtf8(c.mensaje) << QString::fromUtf8(c.total) << QString::fromUtf8(c.guardado);
    }
    void acepta()
    {
        QFETCH(QString, importe);
        QFETCH(QString, texto);
        QFETCH(QString, dependiente);
        QFETCH(QString, mensaje);
        QFETCH(QString, total);
        QFETCH(QString, guardado);
        gstrDependienteActual = dependiente;
        auto d = abreGasto(7);
        d->TxtOb[0]->setText(importe);
        d->TxtOb[4]->setText(texto);
        d->BtnAceptar_Click();
        QCOMPARE(guion->textos, mensaje.isEmpty() ? QStringList() : QStringList{mensaje});
        QCOMPARE(d->isVisible(), !mensaje.isEmpty());
        QCOMPARE(d->Resultado().isEmpty(), !mensaje.isEmpty());
        QCOMPARE(descripcion(7), guardado);
        QCOMPARE(QString::number(TiendaCobro::importe(7, "TOTAL_TICKET"), 'f', 2), total);
        QCOMPARE(QString::number(TiendaCobro::importe(7, "PAGADO"), 'f', 2), total);
        if (mensaje.isEmpty()) {
            QCOMPARE(TiendaCobro::columna(7, "TIPO").toString(), QString("P"));
            QCOMPARE(TiendaCobro::columna(7, "ESTADO").toString(), QString("P"));
            QCOMPARE(TiendaCobro::columna(7, "COD_DEPENDIENTE").toInt(), dependiente.toInt());
            QCOMPARE(TiendaCobro::columna(7, "COD_FORMA_PAGO").toInt(), 1);
            QCOMPARE(TiendaCobro::columna(7, "COD_CLIENTE").toInt(), 1);
            QCOMPARE(d->Resultado(), d->TxtOb[0]->text());
        }
    }

    // With many customers none is read at opening; the customer picked by
    // part of its name (any case, accents or not) or typed by code is the
    // one the pay-out is stored with.
    void clienteBuscado_data()
    {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<bool>("porCodigo");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("codigo");
        for (const QString& m : MotoresDePrueba()) {
            const QByteArray p = m.toLatin1() + ": ";
            QTest::newRow(p + "nombre") << m << false << "ÁlVaReZ" << 90;
            QTest::newRow(p + "sin acento") << m << false << "garcia CLIENTE 2" << 120;
            QTest::newRow(p + "código") << m << true << "91" << 91;
        }
    }
    void clienteBuscado()
    {
        QFETCH(bool, porCodigo);
        QFETCH(QString, texto);
        QFETCH(int, codigo);
        TiendaCobro::muchosClientes();
        auto d = abreGasto(7);
        QVERIFY(QTest::qWaitForWindowActive(d.get()));
        QCOMPARE(d->CmbCli->count(), 1);
        QCOMPARE(d->CmbCli->currentText(), QString("VARIOS "));
        if (porCodigo) {
            escribe(d->TxtOb[3], texto);
            pulsa(Qt::Key_Return);
        } else {
            eligeEnLista(d->CmbCli, texto);
            QVERIFY(d->CmbCli->count() <= ListaBuscada::kFilas);
        }
        QCOMPARE(d->TxtOb[3]->text(), QString::number(codigo));
        d->TxtOb[0]->setText("4,00");
        d->BtnAceptar_Click();
        QVERIFY2(guion->textos.isEmpty(), qPrintable(guion->textos.join(" | ")));
        QCOMPARE(TiendaCobro::columna(7, "COD_CLIENTE").toInt(), codigo);
    }

    // Typed with keys: 12,5 and Enter shows 12,50 and moves on; an unknown
    // code empties its box and keeps the focus; a name chosen writes its code;
    // F2 jumps to the clerk.
    void teclas_data() { QTest::addColumn<QString>("motor"); FilasPorMotor(); }
    void teclas()
    {
        auto d = abreGasto(7);
        QApplication::setActiveWindow(d.get());
        QVERIFY(QTest::qWaitForWindowActive(d.get()));
        d->TxtOb[0]->setFocus();
        d->TxtOb[0]->selectAll();
        QTest::keyClicks(d->TxtOb[0], "12.5");
        QTest::keyClick(d->TxtOb[0], Qt::Key_Return);
        QCOMPARE(d->TxtOb[0]->text(), QString("12,50"));
        QCOMPARE(QApplication::focusWidget(), d->TxtOb[4]);
        QTest::keyClick(d->TxtOb[4], Qt::Key_F2);
        QCOMPARE(QApplication::focusWidget(), d->TxtOb[1]);
        d->TxtOb[1]->selectAll();
        QTest::keyClicks(d->TxtOb[1], "42");
        QTest::keyClick(d->TxtOb[1], Qt::Key_Return);
        QCOMPARE(guion->textos, QStringList{"No se encontró el código."});
        QVERIFY(d->TxtOb[1]->text().isEmpty());
        QCOMPARE(d->CmbDep->currentIndex(), -1);
        QCOMPARE(QApplication::focusWidget(), d->TxtOb[1]);
        eligeEnLista(d->CmbCli, "o'nEi");
        QCOMPARE(d->CmbCli->currentText(), QString("O'NEILL Ana"));
        QCOMPARE(d->TxtOb[3]->text(), QString("3"));
        QCOMPARE(d->CmbCodCli->currentText(), QString("3"));
    }

    // A large amount typed to the box's limit: once shown with its thousands
    // separators it no longer fits the twelve keys the box takes, and it must
    // still be stored and handed back as typed, never cut short.
    void importeLargo_data()
    {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<QString>("teclas");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("mostrado");
        for (const QString& m : MotoresDePrueba()) {
            QTest::newRow(qPrintable(m + " diez cifras")) << m << "1234567890" << "1234567890.00" << "1.234.567.890,00";
            QTest::newRow(qPrintable(m + " doce cifras")) << m << "123456789012" << "123456789012.00" << "123.456.789.012,00";
            QTest::newRow(qPrintable(m + " con decimales")) << m << "123456789,55" << "123456789.55" << "123.456.789,55";
            QTest::newRow(qPrintable(m + " cabe")) << m << "9876543,1" << "9876543.10" << "9.876.543,10";
        }
    }
    void importeLargo()
    {
        QFETCH(QString, teclas);
        QFETCH(QString, total);
        QFETCH(QString, mostrado);
        auto d = abreGasto(7);
        QApplication::setActiveWindow(d.get());
        QVERIFY(QTest::qWaitForWindowActive(d.get()));
        d->TxtOb[0]->setFocus();
        d->TxtOb[0]->selectAll();
        QTest::keyClicks(d->TxtOb[0], teclas);
        QTest::keyClick(d->TxtOb[0], Qt::Key_Return);
        QCOMPARE(d->TxtOb[0]->text(), mostrado);
        d->BtnAceptar_Click();
        QCOMPARE(guion->textos, QStringList());
        QCOMPARE(QString::number(TiendaCobro::importe(7, "TOTAL_TICKET"), 'f', 2), total);
        QCOMPARE(d->Resultado(), mostrado);
    }

    // Esc and the window's own close leave an empty result and write nothing.
    void cancela_data() { FilasPorMotorYCaso("marco", "Esc", "marco"); }
    void cancela()
    {
        QFETCH(bool, marco);
        auto d = abreGasto(7);
        d->TxtOb[0]->setText(QStringLiteral("8"));
        if (marco)
            d->close();
        else
            QTest::keyClick(d->TxtOb[0], Qt::Key_Escape);
        QVERIFY(!d->isVisible());
        QVERIFY(d->Resultado().isEmpty());
        QCOMPARE(descripcion(7), QString("EN GENERACION"));
    }

    // Printing as the settings say; a print that fails after the write is
    // reported and the expense still ends as recorded.
    void imprime_data()
    {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<bool>("imprimir");
        QTest::addColumn<bool>("pregunta");
        QTest::addColumn<int>("respuesta");
        QTest::addColumn<bool>("falla");
        QTest::addColumn<bool>("impreso");
        for (const QString& m : MotoresDePrueba()) {
            QTest::newRow(qPrintable(m + " sin imprimir")) << m << false << true << int(vbYes) << false << false;
            QTest::newRow(qPrintable(m + " imprime")) << m << true << false << int(vbYes) << false << true;
            QTest::newRow(qPrintable(m + " pregunta sí")) << m << true << true << int(vbYes) << false << true;
            QTest::newRow(qPrintable(m + " pregunta no")) << m << true << true << int(vbNo) << false << false;
            QTest::newRow(qPrintable(m + " impresora rota")) << m << true << false << int(vbYes) << true << false;
        }
    }
    void imprime()
    {
        QFETCH(bool, imprimir);
        QFETCH(bool, pregunta);
        QFETCH(int, respuesta);
        QFETCH(bool, falla);
        QFETCH(bool, impreso);
        gblnImprimirTickets = imprimir;
        gblnPreguntaImprimirTicket = pregunta;
        if (falla)
            gstrPuertoImpresion = Sistema::CarpetaPrograma(); // a folder cannot be written as a file
        guion->Responde(respuesta);
        auto d = abreGasto(7);
        d->TxtOb[0]->setText(QStringLiteral("2,40"));
        d->TxtOb[4]->setText(QStringLiteral("Sellos"));
        d->BtnAceptar_Click();
        QCOMPARE(guion->textos.contains("¿Imprimir ticket?"), imprimir && pregunta);
        QCOMPARE(TiendaCobro::impreso().contains("2,40"), impreso);
        QCOMPARE(guion->titulos.contains("Error con la Base de Datos"), falla);
        QVERIFY(!d->isVisible());
        QCOMPARE(d->Resultado(), QString("2,40"));
        QCOMPARE(descripcion(7), QString("Gasto: Sellos"));
    }

    // The placeholder gone (another way of leaving took it): the update
    // changes no row, which is reported and never taken as done.
    void sinFila_data() { QTest::addColumn<QString>("motor"); FilasPorMotor(); }
    void sinFila()
    {
        auto d = abreGasto(8);
        d->TxtOb[0]->setText(QStringLiteral("5"));
        d->BtnAceptar_Click();
        QCOMPARE(guion->titulos, QStringList{"Error con la Base de Datos"});
        QVERIFY(d->isVisible());
        QVERIFY(d->Resultado().isEmpty());
        QCOMPARE(Tienda::cuenta("TICKETS", "NUM_TICKET = 8"), 0);
    }
};

// F11 on the sale screen, with the program started as a shop starts it.
class TestGastoVenta : public QObject {
    Q_OBJECT

    std::unique_ptr<TiendaCobro> tienda;
    std::unique_ptr<GuionMensajes> guion;

    InicioMDIFrm* principal() { return qobject_cast<InicioMDIFrm*>(VentanaPrincipal()); }

private slots:
    void initTestCase() { QVERIFY(CargaBibliotecasCobro()); }
    void cleanup()
    {
        delete VentanaPrincipal();
        gConexion.reset();
        Sistema::LiberaInstanciaUnica();
        guion.reset();
        tienda.reset();
    }

    void f11_data() { QTest::addColumn<QString>("motor"); FilasPorMotor(); }
    void f11()
    {
        QFETCH(QString, motor);
        ArrancaTiendaCobro(motor, tienda, guion);
        if (QTest::currentTestFailed())
            return;

        VentasFrm w(principal());
        w.show();
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QCoreApplication::processEvents();
        const auto tecla = [&w](Qt::Key k) {
            QApplication::setActiveWindow(&w);
            QTest::keyClick(w.focusWidget() ? w.focusWidget() : &w, k);
        };
        QCOMPARE(w.mlngNumTic, 1);

        // Cancelled: the same ticket stays.
        AlAbrirModal([](QWidget* m) { QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : m, Qt::Key_Escape); });
        tecla(Qt::Key_F11);
        QCOMPARE(w.mlngNumTic, 1);
        QCOMPARE(descripcion(1), QString("EN GENERACION"));

        // Recorded: typed amount, Enter to the description, Enter to Aceptar, Enter.
        AlAbrirModal([](QWidget* m) {
            auto* g = qobject_cast<VentasGastoFrm*>(m);
            QVERIFY(g);
            UsaRelojEscaner(); // the hand's pauses on the test's clock
            QTest::keyClicks(g->TxtOb[0], "7,5");
            QTest::keyClick(g->TxtOb[0], Qt::Key_Return);
            QTest::keyClicks(QApplication::focusWidget(), "Taxi");
            PausaDeMano(); // typed by hand: never a scan
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        });
        tecla(Qt::Key_F11);
        QCOMPARE(descripcion(1), QString("Gasto: Taxi"));
        QCOMPARE(TiendaCobro::importe(1, "TOTAL_TICKET"), 7.5);
        QCOMPARE(principal()->Panel(1)->text(), QString("Último -> Gasto"));
        QCOMPARE(w.mlngNumTic, 2);

        // A ticket with lines refuses it, also before the screen has read a
        // line stored (a reading lost with the server connection).
        const QString conLineas = QStringLiteral("Para introducir un Gasto no debe tener ningún artículo en la lista.");
        TiendaCobro::linea(2026, 2, QStringLiteral("A"), 1, 1);
        bool abierto = false;
        QTimer::singleShot(50, [&abierto] {
            if (QWidget* m = QApplication::activeModalWidget()) {
                abierto = true;
                m->close();
            }
        });
        tecla(Qt::Key_F11);
        QTest::qWait(100);
        QVERIFY(!abierto);
        QCOMPARE(guion->textos, QStringList{conLineas});
        w.RefrescaLineas(true);
        tecla(Qt::Key_F11);
        QCOMPARE(guion->textos, QStringList(2, conLineas));
        QCOMPARE(w.mlngNumTic, 2);
        QCOMPARE(descripcion(2), QString("EN GENERACION"));
    }
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    int r = 0;
    {
        TestGasto t;
        r |= QTest::qExec(&t, argc, argv);
    }
    {
        TestGastoVenta t;
        r |= QTest::qExec(&t, argc, argv);
    }
    return r;
}

#include "tst_gasto.moc"
