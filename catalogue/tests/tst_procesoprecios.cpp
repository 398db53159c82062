// The price runs: which articles a group takes, the bulk change by a
// percentage typed with the regional comma, the VAT change, and what a
// failed article does to the run (Yes: the others are kept; No: nothing is).
#include "TiendaPrueba.h"

#include "catalogue/ArticulosPreciosFrm.h"
#include "catalogue/ArticulosPreciosIVAFrm.h"
#include "catalogue/ProcesoPrecios.h"
#include "core/GeneralDatos.h"
#include "platform/Mensajes.h"
#include "testsupport/Escucha.h"
#include "testsupport/PuenteCortable.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTimer>
#include <cmath>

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
            // One character each, as the engines count it, though the emoji
            // takes two UTF-16 units: a group of equal length, not refused.
            QTest::newRow(qPrintable(m + " emoji")) << m << "0" << QString::fromUtf8("\U0001F600")
                << QStringList{"1000", "25", "250", "4999", "500", "099", "010", "025", "A1", "a1", "O'B"};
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
        // A decrease of the whole price or more would leave prices at zero or below.
        const char* cienOMas = "No se puede aplicar una disminución del 100% o más: los precios quedarían a cero o en negativo.";
        QTest::newRow("disminucion de mas del 100") << "1" << "2" << "150" << cienOMas << "BtnDismin";
        QTest::newRow("disminucion del 100") << "1" << "2" << "100" << cienOMas << "BtnDismin";
        QTest::newRow("disminucion de casi el 100") << "1" << "2" << "99,99" << "¿Seguro que desea empezar el proceso?" << "BtnDismin";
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
        bool enTransaccionAlPreguntar = true;
        QString progreso;
        InstalaRespuestas([&](const QString& texto, int, const QString&) {
            textos << texto;
            if (texto == QStringLiteral("¿Desea continuar el proceso igualmente?")) {
                // The question waits on the user: the run's transaction, and
                // the key every till's stock move waits for, are not held.
                enTransaccionAlPreguntar = gConexion->EnTransaccion();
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
        QVERIFY(!enTransaccionAlPreguntar);
        QVERIFY(MensajesEnTransaccion().isEmpty());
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

    // Each price is changed from the one the article holds when it is
    // written: another till's change made after the selection was read is
    // raised too, whether the run writes every article in one statement or
    // article by article because one of them fails. The run is all or
    // nothing: No after that failure keeps neither this run's prices nor
    // anything half-done.
    void desdeElPrecioActual_data()
    {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<QString>("falla");     // the article that refuses its new price, if any
        QTest::addColumn<bool>("continua");     // the answer to the question after the failure
        QTest::addColumn<QStringList>("precios"); // of A (changed meanwhile to 20), B and C
        for (const QString& m : MotoresDePrueba()) {
            QTest::newRow(qPrintable(m + " de una vez")) << m << "" << true << QStringList{"22.00", "11.00", "11.00"};
            QTest::newRow(qPrintable(m + " uno a uno, si")) << m << "B" << true << QStringList{"22.00", "10.00", "11.00"};
            QTest::newRow(qPrintable(m + " uno a uno, no")) << m << "B" << false << QStringList{"20.00", "10.00", "10.00"};
        }
    }
    void desdeElPrecioActual()
    {
        QFETCH(QString, motor);
        QFETCH(QString, falla);
        QFETCH(bool, continua);
        QFETCH(QStringList, precios);
        TiendaPrueba t(motor);
        for (const char* c : {"A", "B", "C"})
            t.articulo(QString::fromLatin1(c), 10);
        if (!falla.isEmpty())
            fallaAlEscribir(t.c(), motor, QStringLiteral("ARTICULOS"), QStringLiteral("UPDATE OF PRECIO_VENTA"),
                            QStringLiteral("fallo de prueba"), QStringLiteral("NEW.COD_ARTICULO = '%1'").arg(falla));
        GuionMensajes guion;
        guion.Responde(vbOK); // the error
        guion.Responde(continua ? vbYes : vbNo);
        Conexion otra; // another till
        otra.Open(t.bd.origen());
        ProcesoPrecios p;
        int avisos = 0;
        p.Progreso = [&](int, int) {
            if (avisos++ == 0) // the selection has been read, nothing written yet
                otra.Execute(QStringLiteral("update ARTICULOS set PRECIO_VENTA = 20 where COD_ARTICULO = 'A'"));
        };
        p.SiError = [](const ErrorBD& e) {
            MsgBox(e.Description);
            return MsgBox(QStringLiteral("¿Desea continuar el proceso igualmente?"), vbYesNo) == vbYes;
        };
        const ResultadoProceso r = p.Ejecuta(*gConexion, QStringLiteral("1 = 1"), CambioPorcentaje(10, true));
        QCOMPARE(QStringList({t.precio("A"), t.precio("B"), t.precio("C")}), precios);
        QCOMPARE(r.cancelado, !continua);
        QCOMPARE(r.actualizados, continua ? (falla.isEmpty() ? 3 : 2) : 0);
        QCOMPARE(guion.textos.size(), falla.isEmpty() ? 0 : 2);
        QVERIFY(!gConexion->EnTransaccion());
    }

    // Once the user lets a refused article go, the run writes every other
    // article again in one statement that leaves it out, not article by
    // article while the tills wait on the run's key: the refused article
    // keeps its price, every other one takes its new price.
    void segundoPaseDeUnaVez_data()
    {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<bool>("iva");
        for (const QString& m : MotoresDePrueba()) {
            QTest::newRow(qPrintable(m + " porcentaje")) << m << false;
            QTest::newRow(qPrintable(m + " iva")) << m << true;
        }
    }
    void segundoPaseDeUnaVez()
    {
        QFETCH(QString, motor);
        QFETCH(bool, iva);
        TiendaPrueba t(motor);
        for (int i = 1; i <= 40; ++i)
            t.articulo(QStringLiteral("A%1").arg(i, 2, 10, QLatin1Char('0')), 10);
        t.fallaAlActualizar(QStringLiteral("A17"), QStringLiteral("PRECIO_VENTA"));
        Escucha escucha(t.bd);
        ProcesoPrecios p;
        int preguntas = 0;
        p.SiError = [&](const ErrorBD&) {
            ++preguntas;
            escucha.Olvida(); // what follows is the pass without the article
            return true;
        };
        // 10,00 plus 10 % and 10,00 at 21 % freed of 10 % are both 11,00.
        const ResultadoProceso r = p.Ejecuta(escucha.conexion, QStringLiteral("1 = 1"), iva ? CambioIVA(21, 10) : CambioPorcentaje(10, true));
        QCOMPARE(preguntas, 1);
        QVERIFY(!r.cancelado);
        QCOMPARE(r.actualizados, 39);
        QCOMPARE(r.omitidos, 1);
        const QStringList escrituras = escucha.Sentencias().filter(QStringLiteral("update ARTICULOS"), Qt::CaseInsensitive);
        QVERIFY2(escrituras.size() == 1, qPrintable(escrituras.join(QLatin1Char('\n'))));
        QVERIFY2(escrituras[0].contains(QStringLiteral("not in ('A17')")), qPrintable(escrituras[0]));
        QCOMPARE(t.valor(QStringLiteral("select count(*) from ARTICULOS where PRECIO_VENTA = 11")).toInt(), 39);
        QCOMPARE(t.precio(QStringLiteral("A17")), QStringLiteral("10.00"));
    }

    // Articles a trigger refuses are found by ranges of codes, each range
    // tried and rolled back, not by trying each article on its own: each is named with its place in the selection's code order,
    // wherever it stands (at either side of where one range of the search
    // ends and the next begins) and however many there are; every other
    // article takes its new price.
    void primerPasePorTramos_data()
    {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<bool>("iva");
        QTest::addColumn<int>("articulos");
        QTest::addColumn<QStringList>("rechazados"); // refusing their price, in code order
        for (const QString& m : MotoresDePrueba()) {
            QTest::newRow(qPrintable(m + " primero")) << m << false << 1000 << QStringList{"A00001"};
            QTest::newRow(qPrintable(m + " en medio")) << m << false << 1000 << QStringList{"A00517"};
            QTest::newRow(qPrintable(m + " ultimo")) << m << false << 1000 << QStringList{"A01000"};
            QTest::newRow(qPrintable(m + " varios")) << m << false << 1000
                                                     << QStringList{"A00001", "A00437", "A00438", "A00900", "A01000"};
            QTest::newRow(qPrintable(m + " iva")) << m << true << 1000 << QStringList{"A00300", "A00700"};
            QTest::newRow(qPrintable(m + " entre tramos")) << m << false << 12000 << QStringList{"A05000", "A05001", "A12000"};
        }
    }
    void primerPasePorTramos()
    {
        QFETCH(QString, motor);
        QFETCH(bool, iva);
        QFETCH(int, articulos);
        QFETCH(QStringList, rechazados);
        TiendaPrueba t(motor);
        // Codes outside the selection, before and after it in code order.
        for (const char* c : {"0001", "0002", "B001"})
            t.articulo(QString::fromLatin1(c), 10);
        t.sql(QStringLiteral("WITH RECURSIVE S(N) AS (SELECT 1 UNION ALL SELECT N + 1 FROM S WHERE N < %1) "
                             "INSERT INTO ARTICULOS (COD_ARTICULO, DESCRIPCION, PRECIO_VENTA, DTO, STOCK, STOCK_MIN, "
                             "COD_IVA, BAJA, FECHA_ALTA) SELECT %2, 'X', 10, 0, 0, 0, 1, 'N', %3 FROM S")
                  .arg(articulos)
                  .arg(t.d().motor() == Motor::SQLite ? QStringLiteral("'A' || printf('%05d', N)")
                                                      : QStringLiteral("'A' || lpad(N::text, 5, '0')"),
                       t.d().Fecha(QDate(2026, 1, 1))));
        fallaAlEscribir(t.c(), motor, QStringLiteral("ARTICULOS"), QStringLiteral("UPDATE OF PRECIO_VENTA"),
                            QStringLiteral("fallo de prueba"),
                            QStringLiteral("NEW.COD_ARTICULO in ('%1')").arg(rechazados.join(QStringLiteral("', '"))));
        const std::optional<QString> condicion = CondicionSeleccion(t.d(), {false, QStringLiteral("A"), QStringLiteral("A")}, {});
        QVERIFY(condicion);

        Escucha escucha(t.bd);
        ProcesoPrecios p;
        QPair<int, int> progreso;
        p.Progreso = [&](int procesado, int total) { progreso = {procesado, total}; };
        QStringList preguntas;      // "place/total error" of each question
        QStringList primerPase;     // the updates sent before the first question
        bool enTransaccion = false;
        p.SiError = [&](const ErrorBD& e) {
            if (preguntas.isEmpty())
                primerPase = escucha.Sentencias().filter(QStringLiteral("update ARTICULOS"), Qt::CaseInsensitive);
            enTransaccion = enTransaccion || escucha.conexion.EnTransaccion();
            // The trigger's text, in each engine's words.
            const bool rechazo = e.Description.contains(QStringLiteral("fallo de prueba"));
            preguntas << QStringLiteral("%1/%2 %3").arg(progreso.first).arg(progreso.second).arg(rechazo ? "rechazo" : e.Description);
            return true;
        };
        const ResultadoProceso r = p.Ejecuta(escucha.conexion, *condicion, iva ? CambioIVA(21, 10) : CambioPorcentaje(10, true));

        QStringList esperadas;
        for (const QString& c : rechazados)
            esperadas << QStringLiteral("%1/%2 rechazo").arg(c.mid(1).toInt()).arg(articulos);
        QCOMPARE(preguntas, esperadas);
        QVERIFY(!enTransaccion);
        QVERIFY(!r.cancelado);
        QCOMPARE(r.omitidos, int(rechazados.size()));
        QCOMPARE(r.actualizados, articulos - int(rechazados.size()));
        // Far fewer statements than articles found the refusals.
        QVERIFY2(primerPase.size() <= 25 * int(rechazados.size()) + 1, qPrintable(QString::number(primerPase.size())));
        QCOMPARE(t.valor(QStringLiteral("select count(*) from ARTICULOS where PRECIO_VENTA = 11")).toInt(), articulos - int(rechazados.size()));
        for (const QString& c : rechazados)
            QCOMPARE(t.precio(c), QStringLiteral("10.00"));
        QCOMPARE(QStringList({t.precio("0001"), t.precio("B001")}), QStringList({"10.00", "10.00"}));
    }

    // A new price past the largest amount is refused by reading it with the
    // run's own expression, before anything is written: named by its place,
    // and every other article changed by the one write.
    void rechazoLeido_data()
    {
        QTest::addColumn<QString>("motor");
        FilasPorMotor();
    }
    void rechazoLeido()
    {
        QFETCH(QString, motor);
        TiendaPrueba t(motor);
        for (const char* c : {"A", "B", "C"})
            t.articulo(QString::fromLatin1(c), 10);
        t.sql(QStringLiteral("update ARTICULOS set PRECIO_VENTA = 95000000000000 where COD_ARTICULO = 'B'"));
        GuionMensajes guion;
        Escucha escucha(t.bd);
        ProcesoPrecios p;
        QString lugar;
        p.Progreso = [&](int procesado, int total) { lugar = QStringLiteral("%1/%2").arg(procesado).arg(total); };
        QStringList preguntas;
        QStringList antes; // the writes sent before the question
        p.SiError = [&](const ErrorBD& e) {
            antes = escucha.Sentencias().filter(QStringLiteral("update ARTICULOS"), Qt::CaseInsensitive);
            preguntas << lugar + QLatin1Char(' ') + e.Description;
            return true;
        };
        const ResultadoProceso r = p.Ejecuta(escucha.conexion, QStringLiteral("1 = 1"), CambioPorcentaje(10, true));
        QVERIFY2(guion.textos.isEmpty(), qPrintable(guion.textos.join(" | ")));
        QCOMPARE(preguntas, QStringList{QStringLiteral("2/3 El precio nuevo del artículo B sería demasiado grande para guardarlo.")});
        QVERIFY2(antes.isEmpty(), qPrintable(antes.join(QLatin1Char('\n'))));
        QCOMPARE(r.actualizados, 2);
        QCOMPARE(QStringList({t.precio("A"), t.precio("B"), t.precio("C")}), QStringList({"11.00", "95000000000000.00", "11.00"}));
    }

    // The prices worked out by the statement are the ones the program works
    // out itself, to the cent, half away from zero, on both engines: the
    // percentage up and down and the VAT change, over prices with every
    // ending of the cents.
    void mismosCentimosQueElPrograma_data()
    {
        QTest::addColumn<QString>("motor");
        FilasPorMotor();
    }
    void mismosCentimosQueElPrograma()
    {
        QFETCH(QString, motor);
        TiendaPrueba t(motor);
        t.c().BeginTrans();
        std::vector<double> precios;
        for (int i = 1; i <= 400; ++i) {
            // Every ending of the cents, halves after a change among them,
            // and four decimals too; held as the program reads it back.
            const double p = Importe::DeDouble(i % 2 ? i * 0.05 : i * 0.37 + (i % 7) * 0.0025).aDouble();
            precios.push_back(p);
            t.sql(QStringLiteral("INSERT INTO ARTICULOS (COD_ARTICULO, DESCRIPCION, PRECIO_VENTA, DTO, STOCK, STOCK_MIN, "
                                 "COD_IVA, BAJA, FECHA_ALTA) VALUES ('%1', 'X', %2, 0, 0, 0, 1, 'N', %3)")
                      .arg(i, 4, 10, QLatin1Char('0'))
                      .arg(Importe::DeDouble(p).SQL(), t.d().Fecha(QDate(2026, 1, 1))));
        }
        t.c().CommitTrans();
        struct Caso {
            CambioPrecio cambio;
            std::function<double(double)> programa;
        };
        const std::vector<Caso> casos = {
            {CambioPorcentaje(10, true), [](double p) { return AplicaPorcentaje(p, 10, true, true); }},
            {CambioPorcentaje(10, false), [](double p) { return AplicaPorcentaje(p, 10, false, true); }},
            {CambioPorcentaje(2.5, true), [](double p) { return AplicaPorcentaje(p, 2.5, true, true); }},
            {CambioPorcentaje(12.5, false), [](double p) { return AplicaPorcentaje(p, 12.5, false, true); }},
            {CambioPorcentaje(7.3, true), [](double p) { return AplicaPorcentaje(p, 7.3, true, true); }},
            {CambioIVA(21, 10), [](double p) { return AplicaPorcentajeIncluido(AplicaPorcentaje(p, 21, true, true), 10, false, true); }},
            {CambioIVA(18, 5.5), [](double p) { return AplicaPorcentajeIncluido(AplicaPorcentaje(p, 18, true, true), 5.5, false, true); }},
        };
        for (size_t k = 0; k < casos.size(); ++k) {
            ProcesoPrecios proceso;
            QCOMPARE(proceso.Ejecuta(t.c(), QStringLiteral("1 = 1"), casos[k].cambio).actualizados, int(precios.size()));
            Recordset rs(QStringLiteral("select COD_ARTICULO, PRECIO_VENTA from ARTICULOS order by COD_ARTICULO"), t.c());
            for (size_t i = 0; i < precios.size(); ++i, rs.MoveNext()) {
                const double esperado = casos[k].programa(precios[i]);
                QCOMPARE(Importe::DeColumna(rs.Campo(1)).SQL(), Importe::DeDouble(esperado).SQL());
                precios[i] = Importe::DeDouble(esperado).aDouble();
            }
        }
    }

    // Every price up to 200,00 against every whole percentage, up and down:
    // the statement gives the exact decimal answer, the cents the server
    // works out, on both engines (0,65 less 90 % is 0,07, not 0,06).
    void tablaDePorcentajes_data()
    {
        QTest::addColumn<QString>("motor");
        FilasPorMotor();
    }
    void tablaDePorcentajes()
    {
        QFETCH(QString, motor);
        TiendaPrueba t(motor);
        // STOCK holds the price in cents, for the exact answer in whole numbers.
        t.sql(QStringLiteral("WITH RECURSIVE P(C) AS (SELECT 1 UNION ALL SELECT C + 1 FROM P WHERE C < 20000) "
                             "INSERT INTO ARTICULOS (COD_ARTICULO, DESCRIPCION, PRECIO_VENTA, DTO, STOCK, STOCK_MIN, "
                             "COD_IVA, BAJA, FECHA_ALTA) SELECT C || '', 'X', C / 100.0, 0, C, 0, 1, 'N', %1 FROM P")
                  .arg(t.d().Fecha(QDate(2026, 1, 1))));
        QCOMPARE(t.valor(QStringLiteral("select count(*) from ARTICULOS")).toInt(), 20000);
        for (int k = 1; k <= 100; ++k) {
            for (const bool aumento : {true, false}) {
                const QString nuevo = CambioPorcentaje(k, aumento).nuevoPrecio(t.d());
                // The new price in ten-thousandths is STOCK * (100 ± k): its
                // cents, half away from zero.
                const QString exacto = QStringLiteral("(STOCK * %1 + 50) / 100").arg(aumento ? 100 + k : 100 - k);
                Recordset rs(QStringLiteral("select STOCK, %1 from ARTICULOS where abs(%1 * 100 - %2) > 0.001 order by STOCK")
                                 .arg(nuevo, exacto),
                             t.c());
                QVERIFY2(rs.Eof(), qPrintable(QStringLiteral("%1,%2 %3 %4 %: %5")
                                                  .arg(rs.Eof() ? 0 : rs.Campo(0).toInt() / 100)
                                                  .arg(rs.Eof() ? 0 : rs.Campo(0).toInt() % 100, 2, 10, QLatin1Char('0'))
                                                  .arg(aumento ? "+" : "-")
                                                  .arg(k)
                                                  .arg(rs.Eof() ? QString() : rs.Campo(1).toString())));
            }
        }
    }

    // The program's own rounding gives the same cents over the same table,
    // and rounds amounts of more than seven digits as they stand.
    void redondeaComoElServidor()
    {
        QCOMPARE(AplicaPorcentaje(0.65, 90, false, true), 0.07);
        QCOMPARE(AplicaPorcentaje(72.50, 89, false, true), 7.98);
        QCOMPARE(AplicaPorcentaje(1.25, 98, false, true), 0.03);
        QCOMPARE(Redondea(123456.785, 2), 123456.79);
        QCOMPARE(Redondea(1234.5649, 2), 1234.56); // an amount kept to four decimals rounds as it stands
        QCOMPARE(Redondea(1000.0049, 2), 1000.0);
        QCOMPARE(Redondea(-0.005, 2), -0.01);
        QCOMPARE(Redondea(2.5, 0), 3.0);
        int distintos = 0;
        QString primero;
        for (qint64 c = 1; c <= 20000; ++c) {
            for (int k = 1; k <= 100; ++k) {
                for (const bool aumento : {true, false}) {
                    const qint64 exacto = (c * (aumento ? 100 + k : 100 - k) + 50) / 100;
                    const double programa = AplicaPorcentaje(double(c) / 100, k, aumento, true);
                    if (std::llround(programa * 100) != exacto && distintos++ == 0)
                        primero = QStringLiteral("%1 %2 %3 %: %4").arg(c).arg(aumento ? "+" : "-").arg(k).arg(programa);
                }
            }
        }
        QVERIFY2(distintos == 0, qPrintable(QStringLiteral("%1 distintos, el primero %2").arg(distintos).arg(primero)));
    }

    // A run whose session is lost, or that meets another till's lock or a
    // busy database, writes nothing and says so: no question, no article
    // written on its own outside the run, no "cancelled" in silence.
    void procesoPerdido_data()
    {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<QString>("causa");
        for (const QString& m : MotoresDePrueba()) {
            if (m == QLatin1String("postgresql")) {
                QTest::newRow(qPrintable(m + " sesion perdida")) << m << "perdida";
                // Article A refuses its price: the run, seeking which
                // articles refuse, meets B held; B is no refusal of its own.
                QTest::newRow(qPrintable(m + " rechazo y ocupada")) << m << "rechazo y ocupada";
            }
            QTest::newRow(qPrintable(m + " ocupada")) << m << "ocupada";
        }
    }
    void procesoPerdido()
    {
        QFETCH(QString, motor);
        QFETCH(QString, causa);
        TiendaPrueba t(motor);
        for (const char* c : {"A", "B", "C"})
            t.articulo(QString::fromLatin1(c), 10);
        Conexion otra; // another till
        otra.Open(t.bd.origen());
        if (causa == QLatin1String("perdida")) {
            // The session ends while the statement writes article B.
            t.sql(QStringLiteral("CREATE FUNCTION corta_prueba() RETURNS trigger AS $$ BEGIN "
                                 "PERFORM pg_terminate_backend(pg_backend_pid()); PERFORM pg_sleep(5); RETURN NEW; END $$ "
                                 "LANGUAGE plpgsql"));
            t.sql(QStringLiteral("CREATE TRIGGER CORTA_PRUEBA BEFORE UPDATE OF PRECIO_VENTA ON ARTICULOS FOR EACH ROW "
                                 "WHEN (NEW.COD_ARTICULO = 'B') EXECUTE FUNCTION corta_prueba()"));
        } else {
            if (causa == QLatin1String("rechazo y ocupada"))
                t.fallaAlActualizar(QStringLiteral("A"), QStringLiteral("PRECIO_VENTA"));
            otra.BeginTrans();
            otra.Execute(QStringLiteral("update ARTICULOS set STOCK = 1 where COD_ARTICULO = 'B'"));
        }
        GuionMensajes guion; // Yes to every question
        ArticulosPreciosFrm w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        todos(w);
        escribe(w.findChild<QLineEdit*>(QStringLiteral("TxtCtd")), QStringLiteral("10"));
        QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("BtnAumen")), Qt::LeftButton);
        if (otra.EnTransaccion())
            otra.RollbackTrans();

        Recordset rs(QStringLiteral("select count(*) from ARTICULOS where PRECIO_VENTA = 10"), otra);
        QCOMPARE(rs.Campo(0).toInt(), 3);
        QCOMPARE(guion.textos.size(), 2);
        QCOMPARE(guion.textos[0], QStringLiteral("¿Seguro que desea empezar el proceso?"));
        QVERIFY2(guion.textos[1].startsWith(QStringLiteral("El proceso no se ha hecho: no se ha modificado ningún precio.")),
                 qPrintable(guion.textos[1]));
        QCOMPARE(w.findChild<QLabel*>(QStringLiteral("LblMsg"))->text(), QStringLiteral("Proceso no realizado"));
        QVERIFY(w.mResultado.perdido);
        QCOMPARE(w.mResultado.actualizados, 0);
        QVERIFY(!gConexion->EnTransaccion());
    }

    // Signs pasted into the boxes (the keys take none) are refused naming the
    // box, before the question and before anything is written; a run that
    // would leave a price at zero is refused naming the article.
    void signosPegados_data()
    {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<QString>("pantalla");
        QTest::addColumn<QString>("boton");
        QTest::addColumn<QStringList>("cajas"); // pasted texts: TxtCtd, or TxtValor(0) and (1)
        QTest::addColumn<QString>("mensaje");
        const QString porcentaje = QStringLiteral("El tanto por ciento a aplicar debe ser un número positivo, escrito solo con cifras (no \"%1\").");
        const QString iva = QStringLiteral("El campo '%1' debe ser un número positivo o cero, escrito solo con cifras (no \"%2\").");
        const QString aCero = QStringLiteral("El proceso no se ha hecho: dejaría a cero o por debajo de cero el precio de venta del "
                                             "artículo A. No se ha modificado ningún precio.");
        for (const QString& m : MotoresDePrueba()) {
            QTest::newRow(qPrintable(m + " aumento negativo")) << m << "precios" << "BtnAumen" << QStringList{"-500"} << porcentaje.arg("-500");
            QTest::newRow(qPrintable(m + " disminucion negativa")) << m << "precios" << "BtnDismin" << QStringList{"-5"} << porcentaje.arg("-5");
            QTest::newRow(qPrintable(m + " decimal negativo")) << m << "precios" << "BtnAumen" << QStringList{"-0,5"} << porcentaje.arg("-0,5");
            QTest::newRow(qPrintable(m + " iva actual negativo")) << m << "iva" << "BtnAplicar" << QStringList{"-500", "21"}
                                                                  << iva.arg("Valor actual del IVA", "-500");
            QTest::newRow(qPrintable(m + " iva nuevo negativo")) << m << "iva" << "BtnAplicar" << QStringList{"21", "-500"}
                                                                 << iva.arg("Nuevo valor del IVA", "-500");
            QTest::newRow(qPrintable(m + " disminucion a cero")) << m << "precios" << "BtnDismin" << QStringList{"60"} << aCero;
            QTest::newRow(qPrintable(m + " iva a cero")) << m << "iva" << "BtnAplicar" << QStringList{"0", "300"} << aCero;
        }
    }
    void signosPegados()
    {
        QFETCH(QString, motor);
        QFETCH(QString, pantalla);
        QFETCH(QString, boton);
        QFETCH(QStringList, cajas);
        QFETCH(QString, mensaje);
        TiendaPrueba t(motor);
        t.articulo(QStringLiteral("A"), 0.01);
        t.articulo(QStringLiteral("B"), 2.50);
        GuionMensajes guion;
        guion.Responde(vbYes);
        std::unique_ptr<PantallaProcesoPrecios> w;
        if (pantalla == QLatin1String("precios")) {
            w = std::make_unique<ArticulosPreciosFrm>();
            w->findChild<QLineEdit*>(QStringLiteral("TxtCtd"))->setText(cajas[0]);
        } else {
            w = std::make_unique<ArticulosPreciosIVAFrm>();
            caja(*w, "TxtValor", 0)->setText(cajas[0]);
            caja(*w, "TxtValor", 1)->setText(cajas[1]);
        }
        w->show();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        todos(*w);
        QTest::mouseClick(w->findChild<QPushButton*>(boton), Qt::LeftButton);
        QCOMPARE(guion.textos.last(), mensaje);
        QCOMPARE(QStringList({t.precio("A"), t.precio("B")}), QStringList({"0.01", "2.50"}));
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

    // A run whose COMMIT's answer is lost (the connection cut just after the
    // COMMIT reached the server) is told as done, as it is, so that no one
    // runs it again and raises the prices twice; cut just before, nothing
    // was changed and the run says so.
    void confirmacionCortada_data() { FilasDeConfirmacionCortada(); }
    void confirmacionCortada()
    {
        QFETCH(QString, motor);
        QFETCH(bool, llega);
        TiendaPrueba t(motor);
        for (const char* c : {"A", "B", "C"})
            t.articulo(QString::fromLatin1(c), 10);
        PuenteCortable puente(t.bd.origen());
        gConexion->Open(puente.origen());
        GuionMensajes guion;
        ArticulosPreciosFrm w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        todos(w);
        escribe(w.findChild<QLineEdit*>(QStringLiteral("TxtCtd")), QStringLiteral("10"));
        puente.Arma(llega ? PuenteCortable::Corte::TrasConfirmar : PuenteCortable::Corte::AntesDeConfirmar);
        QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("BtnAumen")), Qt::LeftButton);
        QTRY_VERIFY(puente.Cortado()); // the relay lets the server finish with the cut session

        const QString precio = llega ? QStringLiteral("11.00") : QStringLiteral("10.00");
        QCOMPARE(QStringList({t.precio("A"), t.precio("B"), t.precio("C")}), QStringList({precio, precio, precio}));
        QCOMPARE(guion.textos.size(), 2);
        if (llega) {
            QCOMPARE(guion.textos[1], QStringLiteral("Proceso terminado. Los precios han sido actualizados.\r\n\r\n"
                                                     "Un total de 3 artículos han sido modificados."));
            QCOMPARE(w.findChild<QLabel*>(QStringLiteral("LblMsg"))->text(), QStringLiteral("Proceso Terminado"));
        } else {
            QVERIFY2(guion.textos[1].startsWith(QStringLiteral("El proceso no se ha hecho: no se ha modificado ningún precio."))
                         && guion.textos[1].contains(QStringLiteral("no se ha grabado")),
                     qPrintable(guion.textos[1]));
            QCOMPARE(w.findChild<QLabel*>(QStringLiteral("LblMsg"))->text(), QStringLiteral("Proceso no realizado"));
        }
        gConexion->Close();
    }

    // 12,000 articles, one refused by a trigger, the run's COMMIT cut after
    // it reached the server, and the server out of reach for a moment: the
    // run is never told as not done while that is not known. Asked again
    // once the server is back (a first ask before that still cannot tell),
    // it is told as done, with its count; not asked again, as not known;
    // a COMMIT that never reached the server, as not done. On both runs.
    void confirmacionIncierta_data()
    {
        QTest::addColumn<QString>("pantalla");
        QTest::addColumn<QString>("caso");
        if (!HayServidorDePrueba())
            return;
        for (const char* pantalla : {"precios", "iva"})
            for (const char* caso : {"vuelve", "no se pregunta", "no llega"})
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(pantalla), QLatin1String(caso))))
                    << QString::fromLatin1(pantalla) << QString::fromLatin1(caso);
    }
    void confirmacionIncierta()
    {
        QFETCH(QString, pantalla);
        QFETCH(QString, caso);
        constexpr int Articulos = 12000;
        TiendaPrueba t(QStringLiteral("postgresql"));
        t.sql(QStringLiteral("INSERT INTO ARTICULOS (COD_ARTICULO, DESCRIPCION, PRECIO_VENTA, DTO, STOCK, STOCK_MIN, COD_IVA, "
                             "BAJA, FECHA_ALTA) SELECT 'A' || lpad(N::text, 5, '0'), 'X', 10, 0, 100, 0, 1, 'N', %1 "
                             "FROM generate_series(1, %2) AS N")
                  .arg(t.d().Fecha(QDate(2026, 1, 1)))
                  .arg(Articulos));
        t.fallaAlActualizar(QStringLiteral("A07000"), QStringLiteral("PRECIO_VENTA"));
        PuenteCortable puente(t.bd.origen());
        gConexion->Open(puente.origen());

        const QString& comprobar = RespuestasConServidorDeVuelta::kPregunta;
        QStringList textos;
        int preguntas = 0;
        InstalaRespuestas([&](const QString& texto, int botones, const QString&) {
            textos << texto;
            if (!texto.contains(comprobar))
                return (botones & 7) == vbYesNo ? int(vbYes) : int(vbOK);
            if (caso == QLatin1String("no se pregunta"))
                return int(vbNo);
            if (++preguntas == 2 || caso == QLatin1String("no llega"))
                puente.Admite(true); // the server is back
            return int(vbYes);
        });
        const auto fin = qScopeGuard([] { InstalaRespuestas(nullptr); });

        std::unique_ptr<PantallaProcesoPrecios> w;
        if (pantalla == QLatin1String("precios"))
            w = std::make_unique<ArticulosPreciosFrm>();
        else
            w = std::make_unique<ArticulosPreciosIVAFrm>();
        w->show();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        todos(*w);
        if (pantalla == QLatin1String("precios")) {
            escribe(w->findChild<QLineEdit*>(QStringLiteral("TxtCtd")), QStringLiteral("10"));
        } else {
            escribe(caja(*w, "TxtValor", 0), QStringLiteral("10"));
            escribe(caja(*w, "TxtValor", 1), QStringLiteral("0"));
        }
        // Cut at the run's own COMMIT: the next once the tills' key is taken
        // for the write (the run repaints its progress before committing).
        const bool llega = caso != QLatin1String("no llega");
        QTimer armador;
        armador.callOnTimeout([&] {
            if (!puente.Sentencias().filter(QStringLiteral("pg_advisory_xact_lock")).isEmpty()) {
                puente.Arma(llega ? PuenteCortable::Corte::TrasConfirmar : PuenteCortable::Corte::AntesDeConfirmar);
                puente.Admite(false);
                armador.stop();
            }
        });
        armador.start(0);
        QTest::mouseClick(w->findChild<QPushButton*>(pantalla == QLatin1String("precios") ? "BtnAumen" : "BtnAplicar"),
                          Qt::LeftButton);
        QTRY_VERIFY(puente.Cortado());
        puente.Admite(true);

        const int nuevos = t.valor(QStringLiteral("select count(*) from ARTICULOS where PRECIO_VENTA = 11")).toInt();
        QCOMPARE(nuevos, llega ? Articulos - 1 : 0);
        QCOMPARE(t.precio(QStringLiteral("A07000")), QStringLiteral("10.00"));
        QCOMPARE(preguntas, caso == QLatin1String("vuelve") ? 2 : caso == QLatin1String("no llega") ? 1 : 0);
        QVERIFY2(textos.size() >= 2 && textos.contains(QStringLiteral("¿Desea continuar el proceso igualmente?")),
                 qPrintable(textos.join(" | ")));
        const QString dicho = textos.last();
        const QString lbl = w->findChild<QLabel*>(QStringLiteral("LblMsg"))->text();
        if (caso == QLatin1String("vuelve")) {
            QCOMPARE(dicho, QStringLiteral("Proceso terminado. Los precios han sido actualizados.\r\n\r\n"
                                           "Un total de 11999 artículos han sido modificados.\r\n"
                                           "1 artículos no se han modificado por errores."));
            QCOMPARE(lbl, QStringLiteral("Proceso Terminado"));
        } else if (caso == QLatin1String("no se pregunta")) {
            QVERIFY2(dicho.startsWith(QStringLiteral("No se ha podido saber si el proceso se ha hecho"))
                         && !dicho.contains(QStringLiteral("no se ha modificado ningún precio")),
                     qPrintable(dicho));
            QCOMPARE(lbl, QStringLiteral("Proceso sin confirmar"));
        } else {
            QVERIFY2(dicho.startsWith(QStringLiteral("El proceso no se ha hecho: no se ha modificado ningún precio.")),
                     qPrintable(dicho));
            QCOMPARE(lbl, QStringLiteral("Proceso no realizado"));
        }
        QVERIFY(!gConexion->EnTransaccion());
        w.reset();
        gConexion->Close();
    }
};

QTEST_MAIN(TestProcesoPrecios)
#include "tst_procesoprecios.moc"
