// The price runs: which articles a group takes, the bulk change by a
// percentage typed with the regional comma, the VAT change, and what a
// failed article does to the run (Yes: the others are kept; No: nothing is).
#include "TiendaPrueba.h"

#include "catalogue/ArticulosPreciosFrm.h"
#include "catalogue/ArticulosPreciosIVAFrm.h"
#include "catalogue/ProcesoPrecios.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

class TestProcesoPrecios : public QObject {
    Q_OBJECT

    static QLineEdit* caja(QWidget& w, const char* nombre, int indice)
    {
        for (QLineEdit* e : w.findChildren<QLineEdit*>(QLatin1String(nombre)))
            if (e->property("Index").toInt() == indice)
                return e;
        return nullptr;
    }
    static void escribe(QLineEdit* e, const QString& texto)
    {
        e->setFocus();
        QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(e, Qt::Key_Backspace);
        QTest::keyClicks(e, texto);
    }
    static void todos(QWidget& w)
    {
        for (QRadioButton* o : w.findChildren<QRadioButton*>(QStringLiteral("Opt")))
            if (o->property("Index").toInt() == 1)
                QTest::mouseClick(o, Qt::LeftButton, {}, QPoint(6, o->height() / 2));
    }

private slots:
    // A group compares the first n characters of the code as text, on both
    // engines alike; a text with an apostrophe is only a text.
    void grupos_data()
    {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<QString>("desde");
        QTest::addColumn<QString>("hasta");
        QTest::addColumn<QStringList>("cambiados");
        for (const QString& m : MotoresDePrueba()) {
            QTest::newRow(qPrintable(m + " 100-499")) << m << "100" << "499" << QStringList{"1000", "25", "250", "4999"};
            QTest::newRow(qPrintable(m + " 01-03")) << m << "01" << "03" << QStringList{"010", "025"};
            QTest::newRow(qPrintable(m + " mayusculas")) << m << "A" << "A" << QStringList{"A1"};
            QTest::newRow(qPrintable(m + " apostrofo")) << m << "O'" << "O'" << QStringList{"O'B"};
        }
    }
    void grupos()
    {
        QFETCH(QString, motor);
        QFETCH(QString, desde);
        QFETCH(QString, hasta);
        QFETCH(QStringList, cambiados);
        TiendaPrueba t(motor);
        GuionMensajes guion;
        const QStringList codigos{"1000", "25", "250", "4999", "500", "099", "010", "025", "A1", "a1", "O'B"};
        for (const QString& c : codigos)
            t.articulo(c, 10);
        const std::optional<QString> condicion = CondicionSeleccion(t.d(), {false, desde, hasta}, QStringLiteral("largo"));
        QVERIFY(condicion);
        ProcesoPrecios p;
        const ResultadoProceso r = p.Ejecuta(*gConexion, *condicion, CambioPorcentaje(10, true));
        QCOMPARE(r.actualizados, int(cambiados.size()));
        for (const QString& c : codigos) {
            QString cod = c;
            QCOMPARE(t.precio(cod.replace("'", "''")), cambiados.contains(c) ? QStringLiteral("11.00") : QStringLiteral("10.00"));
        }
        QVERIFY(guion.textos.isEmpty());
    }

    // Typed on the screen: the comma percentage, each new price worked out in
    // the program to the cent, and the count of the articles changed.
    void porcentajes_data()
    {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<QString>("tecleado");
        QTest::addColumn<bool>("aumento");
        QTest::addColumn<QStringList>("precios"); // of 9.99, 10 and 0.05
        for (const QString& m : MotoresDePrueba()) {
            QTest::newRow(qPrintable(m + " aumento 10")) << m << "10" << true << QStringList{"10.99", "11.00", "0.06"};
            QTest::newRow(qPrintable(m + " disminucion 10")) << m << "10" << false << QStringList{"8.99", "9.00", "0.05"};
            QTest::newRow(qPrintable(m + " coma")) << m << "2,5" << true << QStringList{"10.24", "10.25", "0.05"};
            QTest::newRow(qPrintable(m + " punto tecleado")) << m << "2.5" << true << QStringList{"10.24", "10.25", "0.05"};
            QTest::newRow(qPrintable(m + " medio")) << m << "0,5" << false << QStringList{"9.94", "9.95", "0.05"};
        }
    }
    void porcentajes()
    {
        QFETCH(QString, motor);
        QFETCH(QString, tecleado);
        QFETCH(bool, aumento);
        QFETCH(QStringList, precios);
        TiendaPrueba t(motor);
        t.articulo(QStringLiteral("A"), 9.99);
        t.articulo(QStringLiteral("B"), 10, 1, 0, QStringLiteral("S"));
        t.articulo(QStringLiteral("C"), 0.05);
        GuionMensajes guion;
        ArticulosPreciosFrm w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        todos(w);
        escribe(w.findChild<QLineEdit*>(QStringLiteral("TxtCtd")), tecleado);
        QTest::mouseClick(w.findChild<QPushButton*>(aumento ? QStringLiteral("BtnAumen") : QStringLiteral("BtnDismin")), Qt::LeftButton);
        QCOMPARE(QStringList({t.precio("A"), t.precio("B"), t.precio("C")}), precios);
        QCOMPARE(guion.textos.size(), 2);
        QCOMPARE(guion.textos[0], QStringLiteral("¿Seguro que desea empezar el proceso?"));
        QCOMPARE(guion.textos[1], QStringLiteral("Proceso terminado. Los precios han sido actualizados.\r\n\r\n"
                                                 "Un total de 3 artículos han sido modificados."));
        QCOMPARE(w.findChild<QLabel*>(QStringLiteral("LblMsg"))->text(), QStringLiteral("Proceso Terminado"));
    }

    // What is refused before the question, and No to the question.
    void rechazos_data()
    {
        QTest::addColumn<QString>("desde");
        QTest::addColumn<QString>("hasta");
        QTest::addColumn<QString>("porcentaje");
        QTest::addColumn<QString>("mensaje");
        QTest::addColumn<QString>("boton");
        QTest::newRow("vacio") << "1" << "2" << "" << "Introduzca un tanto por ciento a aplicar" << "";
        QTest::newRow("separador solo") << "1" << "2" << "," << "Introduzca un tanto por ciento a aplicar" << "";
        QTest::newRow("cero") << "1" << "2" << "0" << "Aplicar un 0% no modificará nada." << "";
        QTest::newRow("cero con decimales") << "1" << "2" << "0,00" << "Aplicar un 0% no modificará nada." << "";
        QTest::newRow("sin grupo") << "" << "2" << "5" << "Seleccione Desde-Hasta." << "";
        QTest::newRow("largos distintos") << "100" << "1000" << "5"
                                          << "Los grupos deben ser del mismo número de cifras, por ejemplo desde 100 a 499." << "";
        QTest::newRow("respuesta no") << "1" << "2" << "5" << "¿Seguro que desea empezar el proceso?" << "";
        // A decrease beyond the whole price would leave prices below zero.
        QTest::newRow("disminucion de mas del 100") << "1" << "2" << "150"
                                                    << "No se puede aplicar una disminución de más del 100%." << "BtnDismin";
        QTest::newRow("disminucion del 100") << "1" << "2" << "100" << "¿Seguro que desea empezar el proceso?" << "BtnDismin";
    }
    void rechazos()
    {
        QFETCH(QString, desde);
        QFETCH(QString, hasta);
        QFETCH(QString, porcentaje);
        QFETCH(QString, mensaje);
        QFETCH(QString, boton);
        TiendaPrueba t(QStringLiteral("sqlite"));
        t.articulo(QStringLiteral("1"), 10);
        GuionMensajes guion;
        guion.Responde(vbNo);
        ArticulosPreciosFrm w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        escribe(caja(w, "TxtOb", 1), desde);
        escribe(caja(w, "TxtOb", 2), hasta);
        escribe(w.findChild<QLineEdit*>(QStringLiteral("TxtCtd")), porcentaje);
        QTest::mouseClick(w.findChild<QPushButton*>(boton.isEmpty() ? QStringLiteral("BtnAumen") : boton), Qt::LeftButton);
        QCOMPARE(guion.textos, QStringList{mensaje});
        QCOMPARE(t.precio("1"), QStringLiteral("10.00"));
    }

    // One article fails: Yes keeps the others and says which were skipped,
    // No rolls the whole run back. While the question is asked the run is
    // under way: neither "Salir", closing, nor a second run can act.
    void articuloQueFalla_data()
    {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<bool>("continua");
        for (const QString& m : MotoresDePrueba()) {
            QTest::newRow(qPrintable(m + " si")) << m << true;
            QTest::newRow(qPrintable(m + " no")) << m << false;
        }
    }
    void articuloQueFalla()
    {
        QFETCH(QString, motor);
        QFETCH(bool, continua);
        TiendaPrueba t(motor);
        for (const char* c : {"A", "B", "C"})
            t.articulo(QString::fromLatin1(c), 10);
        t.fallaAlActualizar(QStringLiteral("B"), QStringLiteral("PRECIO_VENTA"));
        ArticulosPreciosFrm w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        todos(w);
        escribe(w.findChild<QLineEdit*>(QStringLiteral("TxtCtd")), QStringLiteral("10"));

        QStringList textos;
        bool enMarchaAlPreguntar = false, sigueAbierta = false, botonesParados = false;
        QString progreso;
        InstalaRespuestas([&](const QString& texto, int, const QString&) {
            textos << texto;
            if (texto == QStringLiteral("¿Desea continuar el proceso igualmente?")) {
                enMarchaAlPreguntar = w.EnMarcha();
                progreso = w.findChild<QLabel*>(QStringLiteral("LblMsg"))->text();
                QMetaObject::invokeMethod(&w, "BtnSalir_Click");
                w.close();
                w.ModificaPrecios(true);
                sigueAbierta = w.isVisible();
                botonesParados = !w.findChild<QPushButton*>(QStringLiteral("BtnAumen"))->isEnabled()
                                 && !w.findChild<QPushButton*>(QStringLiteral("BtnSalir"))->isEnabled();
                return continua ? vbYes : vbNo;
            }
            return vbYes;
        });
        QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("BtnAumen")), Qt::LeftButton);
        InstalaRespuestas(nullptr);

        QVERIFY(enMarchaAlPreguntar);
        QCOMPARE(progreso, QStringLiteral("Procesando artículo 2 de 3"));
        QVERIFY(sigueAbierta);
        QVERIFY(botonesParados);
        QVERIFY(!w.EnMarcha());
        QVERIFY(w.findChild<QPushButton*>(QStringLiteral("BtnAumen"))->isEnabled());
        QCOMPARE(textos.size(), continua ? 4 : 3);
        QVERIFY(textos[1].startsWith(QStringLiteral("Se produjo un error: ")));
        QCOMPARE(t.precio("B"), QStringLiteral("10.00"));
        if (continua) {
            QCOMPARE(t.precio("A"), QStringLiteral("11.00"));
            QCOMPARE(t.precio("C"), QStringLiteral("11.00"));
            QCOMPARE(textos[3], QStringLiteral("Proceso terminado. Los precios han sido actualizados.\r\n\r\n"
                                               "Un total de 2 artículos han sido modificados.\r\n"
                                               "1 artículos no se han modificado por errores."));
        } else {
            QCOMPARE(t.precio("A"), QStringLiteral("10.00"));
            QCOMPARE(t.precio("C"), QStringLiteral("10.00"));
            QVERIFY(w.mResultado.cancelado);
        }
        QVERIFY(!gConexion->EnTransaccion());
    }

    // The VAT change keeps the final price: the typed rates only, whatever
    // the article's own type and surcharge.
    void cambioIVA_data()
    {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<QString>("actual");
        QTest::addColumn<QString>("nuevo");
        QTest::addColumn<double>("precio");
        QTest::addColumn<QString>("esperado");
        for (const QString& m : MotoresDePrueba()) {
            QTest::newRow(qPrintable(m + " 18 a 21")) << m << "18" << "21" << 16.95 << "16.53";
            QTest::newRow(qPrintable(m + " iguales")) << m << "21" << "21" << 10.0 << "10.00";
            QTest::newRow(qPrintable(m + " a cero")) << m << "21" << "0" << 10.0 << "12.10";
            QTest::newRow(qPrintable(m + " con coma")) << m << "10" << "5,5" << 10.0 << "10.43";
        }
    }
    void cambioIVA()
    {
        QFETCH(QString, motor);
        QFETCH(QString, actual);
        QFETCH(QString, nuevo);
        QFETCH(double, precio);
        QFETCH(QString, esperado);
        TiendaPrueba t(motor);
        t.articulo(QStringLiteral("X"), precio, 2);
        GuionMensajes guion;
        ArticulosPreciosIVAFrm w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        todos(w);
        escribe(caja(w, "TxtValor", 0), actual);
        escribe(caja(w, "TxtValor", 1), nuevo);
        QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("BtnAplicar")), Qt::LeftButton);
        QCOMPARE(t.precio("X"), esperado);
        QCOMPARE(guion.textos.first(), QStringLiteral("¿Seguro que desea empezar el proceso? No es reversible."));
    }

    void cambioIVASinValores()
    {
        TiendaPrueba t(QStringLiteral("sqlite"));
        GuionMensajes guion;
        ArticulosPreciosIVAFrm w;
        escribe(caja(w, "TxtValor", 0), QStringLiteral("21"));
        w.BtnAplicar_Click();
        QCOMPARE(guion.textos, QStringList{QStringLiteral("Introduzca ambos valores del IVA")});
    }
};

QTEST_MAIN(TestProcesoPrecios)
#include "tst_procesoprecios.moc"
