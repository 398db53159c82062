#include "testsupport/Teclado.h"
#include "CobroPrueba.h"

#include "core/ListaBuscada.h"
#include "sales/CobroClientes.h"
#include "sales/VentasCobrarFrm.h"
#include "sales/VentasCobrarNuevoCliFrm.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

std::unique_ptr<VentasCobrarNuevoCliFrm> abre()
{
    auto w = std::make_unique<VentasCobrarNuevoCliFrm>();
    w->show();
    if (!QTest::qWaitForWindowActive(w.get()))
        qWarning("sin ventana activa");
    return w;
}


QVariant cliente(int codigo, const char* columna)
{
    return Tienda::valor(QStringLiteral("select %1 from CLIENTES where COD_CLIENTE = %2").arg(QLatin1String(columna)).arg(codigo));
}

// Makes every change of an existing customer fail in the database itself.
void bloqueaCambios(const QString& motor)
{
    fallaAlEscribir(*gConexion, motor, QStringLiteral("CLIENTES"), QStringLiteral("UPDATE"), QStringLiteral("clientes bloqueados"));
}

} // namespace

class TestCobroCliente : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(CargaBibliotecasCobro()); }

    // A customer typed in full, apostrophes included, is stored under the
    // code of the moment; the repeated tax id only warns.
    void crea_data() { QTest::addColumn<QString>("motor"); FilasPorMotor(); }
    void crea()
    {
        QFETCH(QString, motor);
        TiendaCobro t(motor);
        GuionMensajes guion;
        auto w = abre();
        QCOMPARE(w->windowTitle(), QString("Crear un NUEVO CLIENTE"));
        QCOMPARE(w->TxtOb[0]->text(), QString("4"));
        QCOMPARE(w->TxtOb[3]->text(), QString("10/03/2026"));
        QCOMPARE(w->LblOb[2]->text(), QString("CIF"));
        escribe(w->TxtOb[1], "D'Angelo Muñoz");
        escribe(w->TxtPres[3], "Lucía 2");
        escribe(w->TxtOb[2], "11111111A");
        escribe(w->TxtPres[1], "C/ O'Donnell, 5");
        QCOMPARE(guion.textos, QStringList{"Ese CIF ya existe."});
        escribe(w->TxtPres[2], "28a001");
        escribe(w->TxtPres[7], "LUCIA@Ejemplo.ES");
        escribe(w->TxtPres[0], "Prefiere\nfactura");
        QCOMPARE(w->TxtPres[7]->property("text").toString(), QString("lucia@ejemplo.es"));
        // Another till takes code 4 meanwhile: the save takes the next one.
        gConexion->Execute(QStringLiteral("INSERT INTO CLIENTES (COD_CLIENTE, APELLIDOS, CIF, FECHA_ALTA) VALUES (4, 'OTRA CAJA', 'X', %1)")
                               .arg(gConexion->dialecto().Fecha(QDate(2026, 3, 10))));
        QTest::keyClick(w->TxtOb[3], Qt::Key_Return);
        QCOMPARE(guion.textos.size(), 1);
        QVERIFY(w->isHidden());
        QVERIFY(w->mblnNuevo);
        QCOMPARE(w->Codigo(), QString("5"));
        QCOMPARE(cliente(5, "APELLIDOS").toString(), QString("D'Angelo Muñoz"));
        QCOMPARE(cliente(5, "NOMBRE").toString(), QString("Lucía 2"));
        QCOMPARE(cliente(5, "CIF").toString(), QString("11111111A"));
        QCOMPARE(cliente(5, "DIRECCION").toString(), QString("C/ O'Donnell, 5"));
        QCOMPARE(cliente(5, "COD_POSTAL").toString(), QString("28001"));
        QCOMPARE(cliente(5, "MAIL").toString(), QString("lucia@ejemplo.es"));
        QCOMPARE(cliente(5, "COMENTARIOS").toString(), QString("Prefiere\nfactura"));
        QCOMPARE(cliente(5, "FECHA_ALTA").toString().left(10), QString("2026-03-10"));
        QVERIFY(cliente(5, "LOCALIDAD").isNull());
        QVERIFY(cliente(5, "PROVINCIA").isNull());
        QVERIFY(cliente(5, "TLFN1").isNull());
    }

    // The checks that keep the cashier in a box or stop the save.
    void rechazos_data() { QTest::addColumn<QString>("motor"); FilasPorMotor(); }
    void rechazos()
    {
        QFETCH(QString, motor);
        TiendaCobro t(motor);
        GuionMensajes guion;
        auto w = abre();
        escribe(w->TxtOb[0], "2");
        w->TxtOb[1]->setFocus();
        QCOMPARE(guion.textos.takeFirst(), QString("Ese código ya existe."));
        QTRY_COMPARE(QApplication::focusWidget(), w->TxtOb[0]);
        QCOMPARE(w->TxtOb[0]->text(), QString("2"));
        escribe(w->TxtOb[0], "9");
        escribe(w->TxtOb[3], "31/02/2026");
        w->TxtOb[1]->setFocus();
        QCOMPARE(guion.textos.takeFirst(), QString("Esa fecha no es válida."));
        QTRY_COMPARE(QApplication::focusWidget(), w->TxtOb[3]);
        escribe(w->TxtOb[3], "7-3-2026"); // the date filter turns "-" into "/"
        QCOMPARE(w->TxtOb[3]->text(), QString("7/3/2026"));
        w->TxtOb[2]->setFocus();
        QCOMPARE(w->TxtOb[3]->text(), QString("07/03/2026"));
        w->BtnAceptar->click();
        QCOMPARE(guion.textos, QStringList{"El campo Apellidos/RS está vacío. Ningún campo amarillo puede quedar vacío."});
        QCOMPARE(guion.titulos.last(), QString("Faltan datos"));
        QCOMPARE(QApplication::focusWidget(), w->TxtOb[1]);
        QVERIFY(w->isVisible());
        QCOMPARE(Tienda::cuenta("CLIENTES"), 3);
    }

    // A failed save leaves nothing behind and the dialog open; no sound
    // code, no customer.
    void fallos_data() { QTest::addColumn<QString>("motor"); FilasPorMotor(); }
    void fallos()
    {
        QFETCH(QString, motor);
        TiendaCobro t(motor);
        GuionMensajes guion;
        auto w = abre();
        escribe(w->TxtOb[1], "PEREZ");
        escribe(w->TxtOb[2], "9");
        bloqueaCambios(motor);
        w->BtnAceptar->click();
        QTRY_COMPARE(guion.textos.size(), 1);
        QVERIFY(w->isVisible());
        QVERIFY(!w->mblnNuevo);
        QCOMPARE(w->Codigo(), QString("4")); // the code that was tried
        QCOMPARE(Tienda::cuenta("CLIENTES"), 3);

        gConexion->Execute(QStringLiteral("INSERT INTO CLIENTES (COD_CLIENTE, APELLIDOS, CIF, FECHA_ALTA) VALUES (2147483647, 'ÚLTIMO', 'Z', %1)")
                               .arg(gConexion->dialecto().Fecha(QDate(2026, 3, 10))));
        w->BtnAceptar->click();
        QTRY_COMPARE(guion.textos.size(), 2);
        QVERIFY(guion.textos[1].startsWith("Error intentando calcular el siguiente código"));
        QVERIFY(w->isVisible());
        QCOMPARE(Tienda::cuenta("CLIENTES", "COD_CLIENTE = 0"), 0);
        QCOMPARE(Tienda::cuenta("CLIENTES"), 4);
    }

    // The next code past what the code box shows: the box shows none, never
    // one cut to another customer's, and "C&rear" stores nothing, naming it.
    void codigoQueNoCabe_data() { QTest::addColumn<QString>("motor"); FilasPorMotor(); }
    void codigoQueNoCabe()
    {
        QFETCH(QString, motor);
        TiendaCobro t(motor);
        GuionMensajes guion;
        gConexion->Execute(QStringLiteral("INSERT INTO CLIENTES (COD_CLIENTE, APELLIDOS, CIF, FECHA_ALTA) VALUES (999999, 'ÚLTIMO', 'Z', %1)")
                               .arg(gConexion->dialecto().Fecha(QDate(2026, 3, 10))));
        auto w = abre();
        QCOMPARE(w->TxtOb[0]->text(), QString());
        escribe(w->TxtOb[1], "PEREZ");
        escribe(w->TxtOb[2], "9");
        w->BtnAceptar->click();
        QTRY_COMPARE(guion.textos.size(), 1);
        QCOMPARE(guion.textos[0], QString("No se ha creado el cliente. El siguiente código sería el 1000000, que tiene más de 6 "
                                          "cifras y no cabe en la casilla «Código». Dé de alta el cliente en la pantalla de "
                                          "clientes, con un código libre."));
        QVERIFY(w->isVisible());
        QVERIFY(!w->mblnNuevo);
        QCOMPARE(w->TxtOb[0]->text(), QString());
        QCOMPARE(Tienda::cuenta("CLIENTES"), 4);
        QVERIFY(!gConexion->EnTransaccion());
    }

    // Towns: none is read at opening, they are found as the cashier types;
    // "N" adds one in capitals that stays even when the customer is not
    // created; a double click on the label clears the choice.
    void localidades_data() { QTest::addColumn<QString>("motor"); FilasPorMotor(); }
    void localidades()
    {
        QFETCH(QString, motor);
        TiendaCobro t(motor);
        GuionMensajes guion;
        gConexion->Execute("INSERT INTO LOCALIDADES (LOCALIDAD) VALUES ('SORIA')");
        gConexion->Execute("INSERT INTO PROVINCIAS (PROVINCIA) VALUES ('SORIA')");
        gConexion->Execute("INSERT INTO PROVINCIAS (PROVINCIA) VALUES ('ÁVILA')");
        {
            auto w = abre();
            QCOMPARE(w->CmbLocalidad->count(), 0);
            QCOMPARE(w->CmbLocalidad->currentText(), QString());
            QCOMPARE(w->CmbProvincia->currentIndex(), -1);
            guion.Escribe("Villa d'Arriba");
            w->BtnCmb0->click();
            QCOMPARE(guion.preguntas, QStringList{"¿Nombre del elemento a añadir?"});
            QCOMPARE(w->CmbLocalidad->currentText(), QString("Villa d'Arriba"));
            guion.Escribe("soria");
            w->BtnCmb0->click(); // already there: told, list unchanged
            QCOMPARE(guion.textos.size(), 1);
            QCOMPARE(w->CmbLocalidad->count(), 1);
            w->CmbProvincia->setCurrentIndex(0);
            QTest::mouseDClick(w->findChildren<QLabel*>("Lbls")[1], Qt::LeftButton);
            QCOMPARE(w->CmbProvincia->currentIndex(), -1);
            escribe(w->TxtOb[1], "RUIZ");
            escribe(w->TxtOb[2], "8");
            w->BtnAceptar->click();
            QVERIFY(w->mblnNuevo);
            QCOMPARE(cliente(4, "LOCALIDAD").toString(), QString("Villa d'Arriba"));
            QVERIFY(cliente(4, "PROVINCIA").isNull());
        }
        {
            auto w = abre();
            QCOMPARE(w->CmbLocalidad->currentIndex(), -1);
            guion.Escribe("Otra");
            w->BtnCmb0->click();
            QVERIFY(w->close());
            QVERIFY(!w->mblnNuevo);
        }
        {
            // Part of a name typed, in any case, is the first town it
            // begins; the one stored when the customer is created.
            auto w = abre();
            eligeEnLista(w->CmbLocalidad, "vIlLa");
            QCOMPARE(w->CmbLocalidad->currentText(), QString("VILLA D'ARRIBA"));
            escribe(w->TxtOb[1], "PÉREZ");
            escribe(w->TxtOb[2], "9");
            w->CmbLocalidad->setFocus();
            w->CmbLocalidad->lineEdit()->selectAll();
            Teclea(foco(), "sor"); // not picked: Crear shows the first found, and stores it once seen
            w->BtnAceptar->click();
            QVERIFY(!w->mblnNuevo);
            QCOMPARE(w->CmbLocalidad->currentText(), QString("SORIA"));
            w->BtnAceptar->click();
            QVERIFY(w->mblnNuevo);
            QCOMPARE(cliente(5, "LOCALIDAD").toString(), QString("SORIA"));
        }
        QCOMPARE(Tienda::cuenta("LOCALIDADES", "LOCALIDAD = 'OTRA'"), 1);
        QCOMPARE(Tienda::cuenta("LOCALIDADES", "LOCALIDAD = 'VILLA D''ARRIBA'"), 1);
        QCOMPARE(Tienda::cuenta("CLIENTES"), 5);
    }

    // With many customers none is read at opening (the list shows the
    // default one alone); part of a name typed, in any case, with or without
    // its accents, offers at most a look-up's rows; the customer picked, or
    // the first found for a name typed and not picked, or the one of a code
    // typed, is the one charged.
    void clienteBuscado_data()
    {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<int>("modo"); // 0 picked, 1 typed and not picked, 2 its code
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("filas");
        QTest::addColumn<int>("codigo");
        for (const QString& m : MotoresDePrueba()) {
            const QByteArray p = m.toLatin1() + ": ";
            QTest::newRow(p + "varios elegido") << m << 0 << "gArCíA" << int(ListaBuscada::kFilas) << 100;
            QTest::newRow(p + "uno elegido") << m << 0 << "garcia cLIENTE 07" << 1 << 107;
            QTest::newRow(p + "sin acento") << m << 0 << "alvarez r" << 1 << 90;
            QTest::newRow(p + "tecleado sin elegir") << m << 1 << "muñoz íñ" << 1 << 91;
            QTest::newRow(p + "por código") << m << 2 << "103" << 1 << 103;
        }
    }
    void clienteBuscado()
    {
        QFETCH(QString, motor);
        QFETCH(int, modo);
        QFETCH(QString, texto);
        QFETCH(int, filas);
        QFETCH(int, codigo);
        TiendaCobro t(motor);
        GuionMensajes guion;
        TiendaCobro::muchosClientes();
        TiendaCobro::porCobrar(41);
        auto w = AbreCobro();
        QCOMPARE(w->CmbCli->count(), 1);
        QCOMPARE(w->CmbCli->currentText(), QString("VARIOS "));
        QCOMPARE(w->TxtOb[3]->text(), QString("1"));
        if (modo == 0) {
            eligeEnLista(w->CmbCli, texto);
        } else if (modo == 1) {
            w->CmbCli->setFocus();
            w->CmbCli->lineEdit()->selectAll();
            Teclea(foco(), texto);
        } else {
            escribe(w->TxtOb[3], texto);
            pulsa(Qt::Key_Return);
            QCOMPARE(foco(), w->CmbCli);
        }
        QCOMPARE(w->CmbCli->count(), filas);
        if (modo == 1) {
            // A name typed and not picked is shown whole before it is charged.
            w->BtnAceptar->click();
            QVERIFY(w->isVisible());
            QCOMPARE(w->TxtOb[3]->text(), QString::number(codigo));
            QCOMPARE(TiendaCobro::columna(41, "COD_CLIENTE").toInt(), 1);
        }
        w->BtnAceptar->click();
        QVERIFY2(guion.textos.isEmpty(), qPrintable(guion.textos.join(" | ")));
        QCOMPARE(TiendaCobro::columna(41, "COD_CLIENTE").toInt(), codigo);
        QCOMPARE(w->TxtOb[3]->text(), QString::number(codigo));
    }

    // Ctrl+N in checkout: the new customer becomes the checkout's customer.
    void desdeCobro_data() { QTest::addColumn<QString>("motor"); FilasPorMotor(); }
    void desdeCobro()
    {
        QFETCH(QString, motor);
        TiendaCobro t(motor);
        GuionMensajes guion;
        const auto cobro = AbreCobro(false, QStringLiteral("5,00"), 1);
        VentasCobrarFrm& c = *cobro;
        QVERIFY(QTest::qWaitForWindowActive(&c));
        const int clientes = c.CmbCli->count();
        AlAbrirModal([](QWidget* m) { m->close(); });
        QTest::keyClick(c.TxtOb[0], Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(c.CmbCli->count(), clientes);
        QCOMPARE(c.TxtOb[3]->text(), QString("1"));
        AlAbrirModal([](QWidget* m) {
            auto* n = qobject_cast<VentasCobrarNuevoCliFrm*>(m);
            QVERIFY(n);
            escribe(n->TxtOb[1], "NUEVO");
            escribe(n->TxtPres[3], "Cliente");
            escribe(n->TxtOb[2], "7");
            n->BtnAceptar->click();
        });
        QApplication::setActiveWindow(&c);
        QTest::keyClick(c.TxtOb[0], Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(c.TxtOb[3]->text(), QString("4"));
        // The new customer is looked up by its code, as one typed.
        QCOMPARE(c.CmbCli->count(), 1);
        QCOMPARE(c.CmbCli->currentText(), QString("NUEVO Cliente"));
        QCOMPARE(c.CmbCodCli->currentText(), QString("4"));
        QCOMPARE(c.focusWidget(), c.BtnAceptar);
        QVERIFY(guion.textos.isEmpty());
    }
};

QTEST_MAIN(TestCobroCliente)
#include "tst_cobro_cliente.moc"
