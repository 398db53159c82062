#include "testsupport/Teclado.h"
#include "CobroPrueba.h"

#include "platform/Formato.h"
#include "sales/CobroMod.h"
#include "sales/DisplayFrm.h"
#include "sales/VentasCobrarFrm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

QStringList elementos(const QComboBox* c)
{
    QStringList r;
    for (int i = 0; i < c->count(); ++i)
        r << c->itemText(i);
    return r;
}


// Makes every insert into FACTURAS fail in the database itself.
void bloqueaFacturas(const QString& motor)
{
    fallaAlEscribir(*gConexion, motor, QStringLiteral("FACTURAS"), QStringLiteral("INSERT"), QStringLiteral("facturas bloqueadas"));
}

} // namespace

class TestCobro : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(CargaBibliotecasCobro()); }

    // The lists, the defaults, the amounts and the choices as the dialog opens.
    void carga_data() { QTest::addColumn<QString>("motor"); FilasPorMotor(); }
    void carga()
    {
        QFETCH(QString, motor);
        TiendaCobro t(motor);
        GuionMensajes guion;
        {
            auto w = AbreCobro();
            QCOMPARE(elementos(w->CmbDep), (QStringList{"ANA", "LUIS"})); // clerk 0 is never offered
            QCOMPARE(elementos(w->CmbCodDep), (QStringList{"5", "3"}));
            QCOMPARE(elementos(w->CmbCodFPago), (QStringList{"1", "2", "3"}));
            // The customers are not read whole: only the default one is shown.
            QCOMPARE(elementos(w->CmbCodCli), QStringList{"1"});
            QCOMPARE(w->CmbDep->currentText(), QString("LUIS"));
            QCOMPARE(w->CmbFPago->currentText(), QString("CONTADO"));
            QCOMPARE(w->CmbCli->currentText(), QString("VARIOS "));
            QCOMPARE(w->TxtOb[1]->text(), QString("3"));
            QCOMPARE(w->LblTotal->text(), QString("12,30"));
            QCOMPARE(w->TxtOb[0]->text(), QString("12,30"));
            QCOMPARE(w->LblCambio->text(), QString("0,00"));
            QVERIFY(w->TxtOb[4]->isHidden());
            QVERIFY(w->LblTotal2->isHidden());
            QVERIFY(!w->ChkFactura->isHidden());
            QCOMPARE(foco(), w->TxtOb[0]);
            QVERIFY(w->mstrNumFactura.isEmpty());
        }
        {
            // A default that is not in its list selects nothing and says nothing.
            gstrClienteDefecto = QStringLiteral("99");
            auto w = AbreCobro(true, QStringLiteral("12,30"), 41, true);
            QVERIFY(!w->TxtOb[4]->isHidden());
            QVERIFY(!w->LblTotal2->isHidden());
            QCOMPARE(foco(), w->TxtOb[4]);
            QVERIFY(w->ChkFactura->isHidden());
            QCOMPARE(w->CmbCli->currentIndex(), -1);
            QVERIFY(w->TxtOb[3]->text().isEmpty());
        }
        QVERIFY2(guion.textos.isEmpty(), qPrintable(guion.textos.join(" | ")));
    }

    // The change follows every edit of the amount tendered and of the voucher.
    void cambio_data()
    {
        QTest::addColumn<bool>("vale");
        QTest::addColumn<QString>("textoVale");     // null: not touched
        QTest::addColumn<QString>("entregado");     // null: not touched
        QTest::addColumn<QString>("cambio");
        QTest::addColumn<QString>("totalConVale");
        QTest::addColumn<QString>("cajaEntregado");
        QTest::newRow("entrega 20") << false << QString() << "20" << "7,70" << "0,00" << "20";
        QTest::newRow("entrega menor: cambio negativo") << false << QString() << "10" << "-2,30" << "0,00" << "10";
        QTest::newRow("entrega vacía: el total") << false << QString() << "" << "12,30" << "0,00" << "";
        QTest::newRow("texto que no es número: nada") << false << QString() << "1,2,3" << "0,00" << "0,00" << "1,2,3";
        QTest::newRow("vale 5") << true << "5" << QString() << "0,00" << "7,30" << "7,30";
        QTest::newRow("vale 5, entrega 10") << true << "5" << "10" << "2,70" << "7,30" << "10";
        QTest::newRow("vale 5, entrega vacía") << true << "5" << "" << "7,30" << "7,30" << "";
        QTest::newRow("vale vacío: nada se recalcula") << true << "" << "20" << "0,00" << "0,00" << "20";
    }
    void cambio()
    {
        QFETCH(bool, vale);
        QFETCH(QString, textoVale);
        QFETCH(QString, entregado);
        QFETCH(QString, cambio);
        QFETCH(QString, totalConVale);
        QFETCH(QString, cajaEntregado);
        TiendaCobro t(QStringLiteral("sqlite"));
        GuionMensajes guion;
        auto w = AbreCobro(vale);
        if (!textoVale.isNull())
            escribe(w->TxtOb[4], textoVale);
        if (!entregado.isNull()) {
            // A paste is not filtered: the change rule must not read it.
            w->TxtOb[0]->setFocus();
            w->TxtOb[0]->selectAll();
            w->TxtOb[0]->insert(entregado);
        }
        QCOMPARE(w->LblCambio->text(), cambio);
        QCOMPARE(w->LblTotal2->text(), totalConVale);
        QCOMPARE(w->TxtOb[0]->text(), cajaEntregado);
        // Leaving the box writes a number in its format and leaves other text alone.
        w->TxtOb[1]->setFocus();
        double n = 0;
        QCOMPARE(w->TxtOb[0]->text(),
                 LeeNumero(cajaEntregado, &n) ? Formato::Numero(n, "#,##0.00") : cajaEntregado);
        QVERIFY2(guion.textos.isEmpty(), qPrintable(guion.textos.join(" | ")));
    }

    // Codes typed and names chosen follow each other; a chosen clerk stays
    // the current clerk even when the checkout is cancelled.
    void codigos_data() { QTest::addColumn<QString>("motor"); FilasPorMotor(); }
    void codigos()
    {
        QFETCH(QString, motor);
        TiendaCobro t(motor);
        GuionMensajes guion;
        auto w = AbreCobro();
        pulsa(Qt::Key_F2);
        QCOMPARE(foco(), w->TxtOb[1]);
        teclea("99");
        pulsa(Qt::Key_Return);
        QCOMPARE(guion.textos, QStringList{"No se encontró el código."});
        QVERIFY(w->TxtOb[1]->text().isEmpty());
        QCOMPARE(w->CmbDep->currentIndex(), -1);
        QCOMPARE(foco(), w->TxtOb[1]);
        teclea("5");
        pulsa(Qt::Key_Return);
        QCOMPARE(w->CmbDep->currentText(), QString("ANA"));
        QCOMPARE(foco(), w->CmbDep);
        QCOMPARE(gstrDependienteActual, QString("5"));
        pulsa(Qt::Key_Return);
        QCOMPARE(foco(), w->TxtOb[2]);
        w->CmbFPago->setCurrentIndex(2);
        QCOMPARE(w->TxtOb[2]->text(), QString("3"));
        QCOMPARE(w->CmbCodFPago->currentText(), QString("3"));
        w->CmbCli->setFocus();
        pulsa(Qt::Key_Return);
        QCOMPARE(foco(), w->BtnAceptar);
        // Letters never reach a code box.
        w->TxtOb[3]->setFocus();
        w->TxtOb[3]->selectAll();
        teclea("x2");
        QCOMPARE(w->TxtOb[3]->text(), QString("2"));
        // Leaving a box with a code that is not there is refused as well.
        escribe(w->TxtOb[2], "8");
        w->TxtOb[3]->setFocus();
        QCOMPARE(guion.textos.size(), 2);
        QVERIFY(w->TxtOb[2]->text().isEmpty());
        QTRY_COMPARE(foco(), w->TxtOb[2]);
        pulsa(Qt::Key_Escape);
        QVERIFY(w->isHidden());
        QVERIFY(w->ImporteEntregado().isEmpty());
        QCOMPARE(gstrDependienteActual, QString("5"));
        QCOMPARE(AbreCobro()->CmbDep->currentText(), QString("ANA"));
    }

    // The choices' keys; no invoice can be asked for while its choice is hidden.
    void opciones_data()
    {
        QTest::addColumn<bool>("modificando");
        QTest::newRow("venta") << false;
        QTest::newRow("modificando un ticket") << true;
    }
    void opciones()
    {
        QFETCH(bool, modificando);
        TiendaCobro t(QStringLiteral("sqlite"));
        GuionMensajes guion;
        auto w = AbreCobro(false, QStringLiteral("12,30"), 41, modificando);
        pulsa(Qt::Key_F3);
        QCOMPARE(w->FacturaPedida(), !modificando);
        pulsa(Qt::Key_F3);
        QVERIFY(!w->FacturaPedida());
        pulsa(Qt::Key_F4);
        QVERIFY(w->Abono());
        QCOMPARE(w->FacturaPedida(), !modificando);
        w->ChkAbono->click();
        w->ChkAbono->click();
        QCOMPARE(w->FacturaPedida(), !modificando);
        pulsa(Qt::Key_F6);
        QVERIFY(w->ChkRegalo->isChecked());
        QCOMPARE(foco(), w->TxtOb[0]);
        QVERIFY2(guion.textos.isEmpty(), qPrintable(guion.textos.join(" | ")));
    }

    // Esc, Cancelar and the window's close button all cancel.
    void cancelar_data()
    {
        QTest::addColumn<int>("como");
        QTest::newRow("Esc") << 0;
        QTest::newRow("Cancelar") << 1;
        QTest::newRow("cerrar la ventana") << 2;
    }
    void cancelar()
    {
        QFETCH(int, como);
        TiendaCobro t(QStringLiteral("sqlite"));
        GuionMensajes guion;
        TiendaCobro::porCobrar(41);
        auto w = AbreCobro();
        if (como == 0)
            pulsa(Qt::Key_Escape);
        else if (como == 1)
            w->BtnCancelar->click();
        else
            QVERIFY(w->close());
        QVERIFY(w->isHidden());
        QVERIFY(w->ImporteEntregado().isEmpty());
        QCOMPARE(TiendaCobro::columna(41, "DESCRIPCION").toString(), QString("EN GENERACION"));
        QVERIFY2(guion.textos.isEmpty(), qPrintable(guion.textos.join(" | ")));
    }

    // Aceptar stores the sale, or the sale and its voucher set, as the cashier left them.
    void acepta_data() { FilasPorMotorYCaso("vale", "venta", "vale"); }
    void acepta()
    {
        QFETCH(QString, motor);
        QFETCH(bool, vale);
        TiendaCobro t(motor);
        GuionMensajes guion;
        gbytNumCaja = 2;
        TiendaCobro::porCobrar(41);
        TiendaCobro::porCobrar(50); // another ticket stays as it is
        auto w = AbreCobro(vale);
        if (vale) {
            teclea("5");
            pulsa(Qt::Key_Return);
            QCOMPARE(w->TxtOb[0]->text(), QString("7,30"));
        } else {
            teclea("20");
        }
        pulsa(Qt::Key_Return);
        QCOMPARE(foco(), w->BtnAceptar);
        pulsa(Qt::Key_Return);
        QVERIFY2(guion.textos.isEmpty(), qPrintable(guion.textos.join(" | ")));
        QVERIFY(w->isHidden());
        QCOMPARE(w->ImporteEntregado(), vale ? QString("7,30") : QString("20,00"));
        QCOMPARE(w->Cambio(), vale ? QString("0,00") : QString("7,70"));

        QCOMPARE(TiendaCobro::columna(41, "DESCRIPCION").toString(), QString("Ticket Nº: 41"));
        QCOMPARE(TiendaCobro::columna(41, "COD_FORMA_PAGO").toInt(), 1);
        QCOMPARE(TiendaCobro::columna(41, "COD_DEPENDIENTE").toInt(), 3);
        QCOMPARE(TiendaCobro::columna(41, "COD_CLIENTE").toInt(), 1);
        QCOMPARE(TiendaCobro::importe(41, "TOTAL_TICKET"), 12.30);
        QCOMPARE(TiendaCobro::importe(41, "PAGADO"), vale ? 7.30 : 20.0);
        QCOMPARE(TiendaCobro::importe(41, "VALE_DTO"), vale ? 5.0 : 0.0);
        QCOMPARE(TiendaCobro::columna(41, "TIPO").toString(), QString("C"));
        QCOMPARE(TiendaCobro::columna(41, "ESTADO").toString(), QString("P"));
        QCOMPARE(TiendaCobro::columna(41, "FECHA").toString().left(16).replace('T', ' '), QString("2026-03-10 10:30"));
        QCOMPARE(TiendaCobro::columna(50, "DESCRIPCION").toString(), QString("EN GENERACION"));
        if (vale) {
            QCOMPARE(TiendaCobro::columna(42, "DESCRIPCION").toString(), QString("Corrección Caja por Vale Dto"));
            QCOMPARE(TiendaCobro::columna(42, "COD_FORMA_PAGO").toInt(), 1);
            QCOMPARE(TiendaCobro::importe(42, "TOTAL_TICKET"), -5.0);
            QCOMPARE(TiendaCobro::importe(42, "PAGADO"), -5.0);
            QCOMPARE(TiendaCobro::importe(42, "VALE_DTO"), 0.0);
            QCOMPARE(TiendaCobro::columna(43, "DESCRIPCION").toString(), QString("Vale de Compra"));
            QCOMPARE(TiendaCobro::columna(43, "COD_FORMA_PAGO").toInt(), 2);
            QCOMPARE(TiendaCobro::importe(43, "TOTAL_TICKET"), 5.0);
            QCOMPARE(TiendaCobro::importe(43, "PAGADO"), 5.0);
            QCOMPARE(TiendaCobro::columna(43, "COD_CLIENTE").toInt(), 1);
            QCOMPARE(TiendaCobro::columna(43, "COD_DEPENDIENTE").toInt(), 3);
        }
        QCOMPARE(Tienda::cuenta("TICKETS"), vale ? 4 : 2);
    }

    // Refusals and failures before the commit store nothing and keep the dialog open.
    void rechazos_data()
    {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QString>("mensaje");
        for (const QString& m : MotoresDePrueba()) {
            QTest::newRow(qPrintable(m + " entrega vacía")) << m << "entrega vacía" << "No puede quedar ningún campo vacío.";
            QTest::newRow(qPrintable(m + " vale vacío")) << m << "vale vacío" << "No puede quedar ningún campo vacío.";
            QTest::newRow(qPrintable(m + " año nuevo")) << m << "año nuevo" << "ATENCIÓN: El año con el que se ha grabado";
            QTest::newRow(qPrintable(m + " sin fila del ticket")) << m << "sin fila" << "Se produjo un error: El ticket 41";
            QTest::newRow(qPrintable(m + " número del vale ocupado")) << m << "ocupado" << "Se produjo un error intentando crear un ticket";
            // A paste bypasses the box's key filter: the amount is read before anything is written.
            QTest::newRow(qPrintable(m + " vale pegado")) << m << "vale pegado" << "El importe del vale (5x) no es un importe válido.";
        }
    }
    void rechazos()
    {
        QFETCH(QString, motor);
        QFETCH(QString, caso);
        QFETCH(QString, mensaje);
        TiendaCobro t(motor);
        GuionMensajes guion;
        if (caso != QStringLiteral("sin fila"))
            TiendaCobro::porCobrar(41);
        if (caso == QStringLiteral("ocupado"))
            Tienda::ticket(2026, 42, QStringLiteral("Ticket Nº: 42"));
        auto w = AbreCobro(caso == QStringLiteral("vale vacío") || caso == QStringLiteral("ocupado") || caso == QStringLiteral("vale pegado"));
        if (caso == QStringLiteral("entrega vacía"))
            escribe(w->TxtOb[0], QString());
        if (caso == QStringLiteral("vale vacío"))
            escribe(w->TxtOb[4], QString());
        if (caso == QStringLiteral("vale pegado"))
            w->TxtOb[4]->setText(QStringLiteral("5x"));
        if (caso == QStringLiteral("año nuevo"))
            Reloj::Fija(QDateTime(QDate(2027, 1, 1), QTime(0, 5)));
        w->BtnAceptar->click();
        QVERIFY(!guion.textos.isEmpty());
        QVERIFY2(guion.textos[0].startsWith(mensaje), qPrintable(guion.textos.join(" | ")));
        QVERIFY(w->isVisible());
        QVERIFY(!w->ImporteEntregado().isEmpty() || caso == QStringLiteral("entrega vacía"));
        // Nothing stored: the placeholder and every other row are as before.
        if (caso != QStringLiteral("sin fila"))
            QCOMPARE(TiendaCobro::columna(41, "DESCRIPCION").toString(), QString("EN GENERACION"));
        QCOMPARE(Tienda::cuenta("TICKETS", "DESCRIPCION = 'Ticket Nº: 41'"), 0);
        QCOMPARE(Tienda::cuenta("TICKETS", "NUM_TICKET = 43"), 0);
        QCOMPARE(Tienda::cuenta("TICKETS"), caso == QStringLiteral("sin fila") ? 0 : caso == QStringLiteral("ocupado") ? 2 : 1);
    }

    // A voucher amount pasted with a minus sign is refused before anything is
    // written, and its SQL could never turn the sign into a comment.
    void valeNegado_data() { QTest::addColumn<QString>("motor"); FilasPorMotor(); }
    void valeNegado()
    {
        QFETCH(QString, motor);
        TiendaCobro t(motor);
        GuionMensajes guion;
        TiendaCobro::porCobrar(41);
        Tienda::ticket(2026, 30, QStringLiteral("Ticket Nº: 30"));
        DatosCobro d{QStringLiteral("2026"), 41, "1", "3", "1", Importe::DeCentimos(1230), Importe::DeCentimos(1230),
                     Importe::DeCentimos(-500), true};
        QVERIFY(!SqlCorreccionVale(d, Reloj::Ahora()).contains("--"));
        QVERIFY(!GrabaCobro(d));
        QCOMPARE(guion.textos, QStringList{"El importe del vale no puede ser negativo."});
        QCOMPARE(TiendaCobro::columna(41, "DESCRIPCION").toString(), QString("EN GENERACION"));
        QCOMPARE(Tienda::cuenta("TICKETS"), 2);
    }

    // Amounts and codes pasted or typed into checkout that cannot be stored
    // as they stand: each refused in plain words, nothing written, the dialog
    // still open. A code typed without Enter is checked, not replaced by the
    // entry chosen before.
    void importesYCodigos_data()
    {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<bool>("vale");
        QTest::addColumn<int>("caja");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("mensaje");
        struct Caso {
            const char* nombre;
            bool vale;
            int caja;
            const char* texto;
            const char* mensaje;
        };
        const Caso casos[] = {
            {"entrega negativa", false, 0, "-3", "El importe entregado no puede ser negativo."},
            {"entrega en texto", false, 0, "doce", "El importe entregado (doce) no es un importe válido."},
            {"entrega con comilla", false, 0, "1'0", "El importe entregado (1'0) no es un importe válido."},
            {"vale negativo", true, 4, "-5", "El importe del vale no puede ser negativo."},
            {"vale sobre el total", true, 4, "1.234,56", "El importe del vale (1.234,56) no puede ser mayor que el total del ticket (12,30)."},
            {"vale con exponente", true, 4, "1e3", "El importe del vale (1e3) no es un importe válido."},
            {"vale en texto", true, 4, "cinco", "El importe del vale (cinco) no es un importe válido."},
            {"dependiente sin Intro", false, 1, "99", "No se encontró el código."},
            {"forma de pago sin Intro", false, 2, "7", "No se encontró el código."},
            {"cliente sin Intro", false, 3, "x", "No se encontró el código."},
        };
        for (const QString& m : MotoresDePrueba())
            for (const Caso& c : casos)
                QTest::newRow(qPrintable(m + QLatin1Char(' ') + QString::fromUtf8(c.nombre)))
                    << m << c.vale << c.caja << QString::fromUtf8(c.texto) << QString::fromUtf8(c.mensaje);
    }
    void importesYCodigos()
    {
        QFETCH(QString, motor);
        QFETCH(bool, vale);
        QFETCH(int, caja);
        QFETCH(QString, texto);
        QFETCH(QString, mensaje);
        TiendaCobro t(motor);
        GuionMensajes guion;
        TiendaCobro::porCobrar(41);
        auto w = AbreCobro(vale);
        w->TxtOb[caja]->setText(texto); // a paste passes the key filter
        w->BtnAceptar->click();
        QVERIFY2(guion.textos.value(0).startsWith(mensaje), qPrintable(guion.textos.join(" | ")));
        QVERIFY(w->isVisible());
        QCOMPARE(TiendaCobro::columna(41, "DESCRIPCION").toString(), QString("EN GENERACION"));
        QCOMPARE(Tienda::cuenta("TICKETS"), 1);
    }

    // Amounts beyond what the columns hold are refused by name, whatever box
    // they came from; the largest the boxes can hold is stored and formatted
    // whole.
    void importesEnormes()
    {
        DatosCobro d{QStringLiteral("2026"), 41, "1", "3", "1", {}, {}, {}, false};
        QCOMPARE(LeeImportesCobro("12,30", "100000000000000", "0,00", d), QStringLiteral("El importe entregado es demasiado grande."));
        QCOMPARE(LeeImportesCobro("-100000000000000", "20", "0,00", d), QStringLiteral("El total del ticket es demasiado grande."));
        d.valeDto = true;
        QCOMPARE(LeeImportesCobro("12,30", "20", "99999999999999999999", d), QStringLiteral("El importe del vale es demasiado grande."));
        QCOMPARE(LeeImportesCobro("12,30", "20", "12,30", d), QString());
        QCOMPARE(RechazoImportesCobro(d), QString());
        QCOMPARE(d.vale, Importe::DeCentimos(1230));
        d.entregado = Importe::DeCentimos(100000000000000LL * 100);
        QCOMPARE(RechazoImportesCobro(d), QStringLiteral("El importe entregado es demasiado grande."));
    }
    // The longest whole amount the box holds keeps its text; as the change
    // it would give is no till's, it is refused by name and nothing is stored.
    void entregaLargaEntera_data() { QTest::addColumn<QString>("motor"); FilasPorMotor(); }
    void entregaLargaEntera()
    {
        QFETCH(QString, motor);
        TiendaCobro t(motor);
        GuionMensajes guion;
        TiendaCobro::porCobrar(41);
        auto w = AbreCobro();
        escribe(w->TxtOb[0], QStringLiteral("999999999999"));
        pulsa(Qt::Key_Return);
        QCOMPARE(w->TxtOb[0]->text(), QStringLiteral("999999999999"));
        w->BtnAceptar->click();
        QCOMPARE(guion.textos.size(), 1);
        QVERIFY2(guion.textos[0].startsWith(QStringLiteral("El importe entregado (%1) daría un cambio de")
                                                .arg(Importe::DeCentimos(99999999999900LL).Formatea())),
                 qPrintable(guion.textos[0]));
        QVERIFY(w->isVisible());
        QCOMPARE(TiendaCobro::columna(41, "DESCRIPCION").toString(), QString("EN GENERACION"));
    }

    // An amount tendered that can only be a slip (a code read into it, a
    // key pressed too often) gives change beyond any till's cash and is
    // refused naming it; change up to the bound is a payment, and a ticket
    // of returns pays its refund whatever its size.
    void entregaQueNoEsUnPago_data()
    {
        QTest::addColumn<qint64>("total");
        QTest::addColumn<qint64>("vale");
        QTest::addColumn<qint64>("entregado");
        QTest::addColumn<bool>("rechazado");
        QTest::newRow("código leído") << 1532LL << 0LL << 84123000018400LL << true;
        QTest::newRow("cambio en el límite") << 1532LL << 0LL << 1001532LL << false;
        QTest::newRow("cambio pasado el límite") << 1532LL << 0LL << 1001533LL << true;
        QTest::newRow("con vale en el límite") << 10000LL << 5000LL << 1005000LL << false;
        QTest::newRow("con vale pasado el límite") << 10000LL << 5000LL << 1005001LL << true;
        QTest::newRow("devolución grande") << -1500000LL << 0LL << 0LL << false;
    }
    void entregaQueNoEsUnPago()
    {
        QFETCH(qint64, total);
        QFETCH(qint64, vale);
        QFETCH(qint64, entregado);
        QFETCH(bool, rechazado);
        DatosCobro d{QStringLiteral("2026"), 41, "1", "3", "1", Importe::DeCentimos(total), Importe::DeCentimos(entregado),
                     Importe::DeCentimos(vale), vale != 0};
        const QString rechazo = RechazoImportesCobro(d);
        QCOMPARE(!rechazo.isEmpty(), rechazado);
        if (rechazado)
            QVERIFY2(rechazo.startsWith(QStringLiteral("El importe entregado (%1)").arg(d.entregado.Formatea())), qPrintable(rechazo));
    }

    // A code typed without Enter is the one stored.
    void codigoTecleadoSinIntro_data() { QTest::addColumn<QString>("motor"); FilasPorMotor(); }
    void codigoTecleadoSinIntro()
    {
        QFETCH(QString, motor);
        TiendaCobro t(motor);
        GuionMensajes guion;
        TiendaCobro::porCobrar(41);
        auto w = AbreCobro();
        escribe(w->TxtOb[1], QStringLiteral("5"));
        escribe(w->TxtOb[3], QStringLiteral("2"));
        w->BtnAceptar->click();
        QVERIFY2(guion.textos.isEmpty(), qPrintable(guion.textos.join(" | ")));
        QCOMPARE(TiendaCobro::columna(41, "COD_DEPENDIENTE").toInt(), 5);
        QCOMPARE(TiendaCobro::columna(41, "COD_CLIENTE").toInt(), 2);
    }

    // What follows the commit, as the settings and the cashier's choices ask.
    void trasGrabar_data()
    {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<bool>("imprimir");
        QTest::addColumn<int>("pregunta");     // 0 not asked, vbYes, vbNo
        QTest::addColumn<bool>("copia");
        QTest::addColumn<bool>("regalo");
        QTest::addColumn<bool>("mostrarTotal");
        QTest::addColumn<int>("factura");      // 0 none, 1 "A", 2 "B"
        QTest::addColumn<int>("impresos");
        QTest::addColumn<bool>("ventanaTotal");
        QTest::addColumn<QString>("numFactura");
        for (const QString& m : MotoresDePrueba()) {
            const auto fila = [&](const char* n) -> QTestData& {
                return QTest::newRow(qPrintable(m + QLatin1Char(' ') + QString::fromUtf8(n))) << m;
            };
            fila("nada que imprimir") << false << 0 << false << false << false << 0 << 0 << false << "";
            fila("sin imprimir, total y factura siguen") << false << 0 << false << false << true << 1 << 0 << true << "1";
            fila("impreso una vez") << true << 0 << false << false << false << 0 << 1 << false << "";
            fila("copia regalo") << true << 0 << true << true << false << 0 << 2 << false << "";
            fila("pregunta sí") << true << int(vbYes) << false << false << true << 2 << 1 << true << "1";
            fila("pregunta no: ni total ni factura") << true << int(vbNo) << true << false << true << 1 << 0 << false << "";
        }
    }
    void trasGrabar()
    {
        QFETCH(QString, motor);
        QFETCH(bool, imprimir);
        QFETCH(int, pregunta);
        QFETCH(bool, copia);
        QFETCH(bool, regalo);
        QFETCH(bool, mostrarTotal);
        QFETCH(int, factura);
        QFETCH(int, impresos);
        QFETCH(bool, ventanaTotal);
        QFETCH(QString, numFactura);
        TiendaCobro t(motor);
        GuionMensajes guion;
        ImpresoraGrabada impresora;
        gstrPuertoImpresion = QStringLiteral("USB");
        gblnImprimirTickets = imprimir;
        gblnPreguntaImprimirTicket = pregunta != 0;
        gblnImprimirCopiaTicket = copia;
        gblnMostrarTotal = mostrarTotal;
        if (pregunta)
            guion.Responde(pregunta);
        TiendaCobro::porCobrar(41);
        auto w = AbreCobro();
        escribe(w->TxtOb[0], "20");
        w->ChkRegalo->setChecked(regalo);
        w->ChkFactura->setChecked(factura != 0);
        w->ChkAbono->setChecked(factura == 2);
        QStringList totalVisto;
        if (mostrarTotal)
            AlAbrirModal([&](QWidget* m) {
                auto* d = qobject_cast<DisplayFrm*>(m);
                if (!d)
                    return;
                totalVisto << d->LblTotal->text() << d->LblCambio->text();
                QTest::keyClick(d, Qt::Key_F1); // not a character: stays open
                QTest::keyClick(d, Qt::Key_Right);
                QVERIFY(d->isVisible());
                QTest::keyClick(d, Qt::Key_Return);
            });
        w->BtnAceptar->click();
        QVERIFY(w->isHidden());
        QCOMPARE(w->ImporteEntregado(), QString("20,00"));
        QCOMPARE(guion.textos, pregunta ? QStringList{"¿Imprimir ticket?"} : QStringList());
        QCOMPARE(int(impresora.trabajos.size()), impresos);
        for (size_t i = 0; i < impresora.trabajos.size(); ++i) {
            QCOMPARE(impresora.texto(i).contains("REGALO"), regalo);
            QVERIFY(impresora.texto(i).contains("41"));
        }
        QCOMPARE(totalVisto, ventanaTotal ? (QStringList{"12,30", "7,70"}) : QStringList());
        QCOMPARE(w->mstrNumFactura, numFactura);
        if (!numFactura.isEmpty()) {
            QCOMPARE(Tienda::cuenta("FACTURAS"), 1);
            QCOMPARE(Tienda::valor("select SERIE from FACTURAS").toString(), factura == 2 ? QString("B") : QString("A"));
            QCOMPARE(Tienda::valor("select NUM_TICKET from FACTURAS").toInt(), 41);
        } else {
            QCOMPARE(Tienda::cuenta("FACTURAS"), 0);
        }
        QCOMPARE(TiendaCobro::columna(41, "DESCRIPCION").toString(), QString("Ticket Nº: 41"));
    }

    // Printed as text when the ticket printer is not "USB".
    void imprimeTexto()
    {
        TiendaCobro t(QStringLiteral("sqlite"));
        GuionMensajes guion;
        gblnImprimirTickets = true;
        TiendaCobro::porCobrar(41);
        auto w = AbreCobro();
        w->BtnAceptar->click();
        QVERIFY(w->isHidden());
        QVERIFY(t.impreso().contains("41"));
        QVERIFY2(guion.textos.isEmpty(), qPrintable(guion.textos.join(" | ")));
    }

    // Once the sale is committed the checkout is accepted, even when the
    // invoice then fails: the sale is never left for a cancel to throw away.
    void fallaTrasConfirmar_data() { QTest::addColumn<QString>("motor"); FilasPorMotor(); }
    void fallaTrasConfirmar()
    {
        QFETCH(QString, motor);
        TiendaCobro t(motor);
        GuionMensajes guion;
        TiendaCobro::porCobrar(41);
        bloqueaFacturas(motor);
        auto w = AbreCobro();
        w->ChkFactura->setChecked(true);
        w->BtnAceptar->click();
        QCOMPARE(guion.textos.size(), 1);
        QVERIFY(guion.textos[0].startsWith("Se produjo un error intentando crear una factura: "));
        QVERIFY(w->isHidden());
        QVERIFY(!w->ImporteEntregado().isEmpty());
        QVERIFY(w->mstrNumFactura.isEmpty());
        QCOMPARE(TiendaCobro::columna(41, "DESCRIPCION").toString(), QString("Ticket Nº: 41"));
    }
    // A ticket of returns has a negative total: the money goes back to the
    // customer. Enter, Enter charges it as it is offered; a tendered amount
    // between the refund and zero is taken; one below the refund is not.
    void devolucion_data()
    {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<QString>("entregado"); // null: as offered
        QTest::addColumn<QString>("cambio");
        QTest::addColumn<QString>("mensaje");   // empty: stored
        for (const QString& m : MotoresDePrueba()) {
            QTest::newRow(qPrintable(m + " como se ofrece")) << m << QString() << "0,00" << QString();
            QTest::newRow(qPrintable(m + " nada entregado")) << m << "0" << "5,00" << QString();
            QTest::newRow(qPrintable(m + " parte")) << m << "-2,50" << "2,50" << QString();
            QTest::newRow(qPrintable(m + " más que la devolución"))
                << m << "-7" << "-2,00" << "El importe entregado no puede ser negativo.";
        }
    }
    void devolucion()
    {
        QFETCH(QString, motor);
        QFETCH(QString, entregado);
        QFETCH(QString, cambio);
        QFETCH(QString, mensaje);
        TiendaCobro t(motor);
        GuionMensajes guion;
        TiendaCobro::porCobrar(41);
        auto w = AbreCobro(false, QStringLiteral("-5,00"));
        QCOMPARE(w->TxtOb[0]->text(), QStringLiteral("-5,00"));
        if (!entregado.isNull())
            w->TxtOb[0]->setText(entregado); // the minus comes only by paste
        QCOMPARE(w->LblCambio->text(), cambio);
        pulsa(Qt::Key_Return);
        QCOMPARE(foco(), w->BtnAceptar);
        pulsa(Qt::Key_Return);
        if (mensaje.isEmpty()) {
            QVERIFY2(guion.textos.isEmpty(), qPrintable(guion.textos.join(" | ")));
            QVERIFY(w->isHidden());
            QCOMPARE(TiendaCobro::columna(41, "DESCRIPCION").toString(), QString("Ticket Nº: 41"));
            QCOMPARE(Importe::DeColumna(TiendaCobro::columna(41, "TOTAL_TICKET")), Importe::DeCentimos(-500));
            QCOMPARE(Importe::DeColumna(TiendaCobro::columna(41, "PAGADO")),
                     *Importe::Lee(entregado.isNull() ? QStringLiteral("-5") : entregado));
        } else {
            QCOMPARE(guion.textos, QStringList{mensaje});
            QVERIFY(w->isVisible());
            QCOMPARE(TiendaCobro::columna(41, "DESCRIPCION").toString(), QString("EN GENERACION"));
        }
    }

    // A voucher typed with more than two decimals is held to the cent as it
    // is stored: what is left to pay, the amount tendered offered and the
    // change agree with the stored voucher, so the set adds up to the total.
    void valeConMilesimas_data() { QTest::addColumn<QString>("motor"); FilasPorMotor(); }
    void valeConMilesimas()
    {
        QFETCH(QString, motor);
        TiendaCobro t(motor);
        GuionMensajes guion;
        TiendaCobro::porCobrar(41);
        auto w = AbreCobro(true);
        teclea("5,555");
        QCOMPARE(w->LblTotal2->text(), QStringLiteral("6,74"));
        QCOMPARE(w->TxtOb[0]->text(), QStringLiteral("6,74"));
        QCOMPARE(w->LblCambio->text(), QStringLiteral("0,00"));
        w->BtnAceptar->click(); // as Alt+A straight from the voucher box: the focus stays there
        QVERIFY2(guion.textos.isEmpty(), qPrintable(guion.textos.join(" | ")));
        QVERIFY(w->isHidden());
        const Importe vale = Importe::DeColumna(TiendaCobro::columna(41, "VALE_DTO"));
        QCOMPARE(vale, Importe::DeCentimos(556));
        QCOMPARE(Importe::DeColumna(TiendaCobro::columna(41, "PAGADO")) + vale,
                 Importe::DeColumna(TiendaCobro::columna(41, "TOTAL_TICKET")));
    }

    // A total too long for the amount box with its thousands points: the
    // amount tendered starts as the whole total (or the whole total less the
    // voucher), never a copy cut to the box, and is stored to the cent.
    void totalLargo_data() { FilasPorMotorYCaso("vale", "venta", "vale"); }
    void totalLargo()
    {
        QFETCH(QString, motor);
        QFETCH(bool, vale);
        TiendaCobro t(motor);
        GuionMensajes guion;
        TiendaCobro::porCobrar(41);
        auto w = AbreCobro(vale, QStringLiteral("1.234.567.890,12"));
        QCOMPARE(w->LblTotal->text(), QStringLiteral("1.234.567.890,12"));
        if (vale) {
            teclea("0,01");
            pulsa(Qt::Key_Return);
        }
        const QString aPagar = vale ? QStringLiteral("1.234.567.890,11") : QStringLiteral("1.234.567.890,12");
        QCOMPARE(w->TxtOb[0]->text(), aPagar);
        QCOMPARE(w->LblCambio->text(), QStringLiteral("0,00"));
        w->BtnAceptar->click();
        QVERIFY2(guion.textos.isEmpty(), qPrintable(guion.textos.join(" | ")));
        QVERIFY(w->isHidden());
        QCOMPARE(Importe::DeColumna(TiendaCobro::columna(41, "TOTAL_TICKET")), Importe::DeCentimos(123456789012));
        QCOMPARE(Importe::DeColumna(TiendaCobro::columna(41, "PAGADO")), Importe::DeCentimos(vale ? 123456789011 : 123456789012));
    }
};

QTEST_MAIN(TestCobro)
#include "tst_cobro.moc"
