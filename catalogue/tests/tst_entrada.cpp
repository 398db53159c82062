// The goods receipt: what a receipt writes (and, when a statement fails,
// does not), the relative undo, and the labels of the last entry printed on
// a timer through a fake label printer.
#include "TiendaPrueba.h"

#include "catalogue/EntradaArticulosFrm.h"
#include "testsupport/Escaner.h"
#include "core/Pantallas.h"

#include <QLabel>
#include <QPointer>
#include <QLineEdit>

class TestEntrada : public QObject {
    Q_OBJECT

    struct Pantalla {
        EntradaArticulosFrm w;
        QStringList etiquetas; // "code|description|price" of every label printed
        QString falloEn;       // the label that fails, as its number from 1
        Pantalla()
        {
            w.mPausaEtiquetaMs = 0;
            w.mImprimeEtiqueta = [this](const QString& c, const QString& d, const Importe& p) {
                etiquetas << QStringLiteral("%1|%2|%3").arg(c, d, p.SQL());
                return QString::number(etiquetas.size()) == falloEn ? QStringLiteral("La impresora no responde.") : QString();
            };
            w.show();
        }
        QLineEdit* caja(int i)
        {
            for (QLineEdit* e : w.findChildren<QLineEdit*>(QStringLiteral("TxtOb")))
                if (e->property("Index").toInt() == i)
                    return e;
            return nullptr;
        }
        QString ultima(int i)
        {
            for (QLabel* l : w.findChildren<QLabel*>(QStringLiteral("LblUltima")))
                if (l->property("Index").toInt() == i)
                    return l->text();
            return {};
        }
        QString texto(const char* nombre) { return w.findChild<QLineEdit*>(QLatin1String(nombre))->text(); }
        void escribe(int i, const QString& texto)
        {
            caja(i)->setFocus();
            QTest::keyClick(caja(i), Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(caja(i), Qt::Key_Backspace);
            QTest::keyClicks(caja(i), texto);
        }
        // Code, Enter, new prices, quantity, Enter: the quick path.
        void recibe(const QString& codigo, const QString& cantidad, const QString& compra = {}, const QString& venta = {})
        {
            escribe(0, codigo);
            pausa();
            QTest::keyClick(caja(0), Qt::Key_Return);
            escribe(1, compra);
            escribe(2, venta);
            escribe(3, cantidad);
            pausa();
            QTest::keyClick(caja(3), Qt::Key_Return);
        }
        // Typed by hand: the pause of a hand before Enter, never a scan.
        static void pausa() { PausaDeMano(); }
        static void escanea(const QString& codigo) { Escanea(QApplication::focusWidget(), codigo); }
        QLabel* etiqueta(const char* nombre, int indice = -1)
        {
            for (QLabel* l : w.findChildren<QLabel*>(QLatin1String(nombre)))
                if (indice < 0 || l->property("Index").toInt() == indice)
                    return l;
            return nullptr;
        }
        void tecla(Qt::Key k) { QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &w, k); }
    };

    static QString fila(TiendaPrueba& t, const char* columnas)
    {
        Recordset rs(QStringLiteral("select %1 from ARTICULOS where COD_ARTICULO = 'O''B'").arg(QLatin1String(columnas)), t.c());
        const QStringList nombres = QString::fromLatin1(columnas).split(QStringLiteral(", "));
        QStringList r;
        for (int i = 0; i < rs.FieldCount(); ++i) {
            const QVariant v = rs.Campo(i);
            r << (v.isNull()                                   ? QStringLiteral("Null")
                  : nombres[i].startsWith(QLatin1String("PRECIO")) ? Importe::DeColumna(v).SQL()
                  : nombres[i].startsWith(QLatin1String("FECHA"))  ? v.toDate().toString(Qt::ISODate)
                                                                   : v.toString());
        }
        return r.join('|');
    }
    static void articulo(TiendaPrueba& t)
    {
        t.articulo(QStringLiteral("O'B"), 10, 1, 5, QStringLiteral("S"));
    }

private slots:
    void initTestCase() { UsaRelojEscaner(); }
    void recepcion_data()
    {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<QString>("cantidad");
        QTest::addColumn<QString>("compra");
        QTest::addColumn<QString>("venta");
        QTest::addColumn<QString>("esperado"); // STOCK|BAJA|PRECIO_COMPRA|PRECIO_VENTA
        for (const QString& m : MotoresDePrueba()) {
            QTest::newRow(qPrintable(m + " sin precios")) << m << "3" << "" << "" << "8|N|1.00|10.00";
            QTest::newRow(qPrintable(m + " solo venta")) << m << "3" << "" << "12,5" << "8|N|1.00|12.50";
            QTest::newRow(qPrintable(m + " ambos")) << m << "1" << "0,75" << "9" << "6|N|0.75|9.00";
            // Prices are kept to the cent, as the article screen keeps them.
            QTest::newRow(qPrintable(m + " tres decimales")) << m << "1" << "0,755" << "12,345" << "6|N|0.76|12.35";
            QTest::newRow(qPrintable(m + " cero")) << m << "0" << "" << "" << "5|N|1.00|10.00";
            QTest::newRow(qPrintable(m + " negativa")) << m << "-3" << "" << "" << "2|N|1.00|10.00";
            QTest::newRow(qPrintable(m + " fuera de 16 bits")) << m << "40000" << "" << "" << "5|S|1.00|10.00";
        }
    }
    // A receipt adds the quantity, stamps the purchase date, makes the
    // article active and stores the prices typed; a quantity beyond 16 bits
    // changes nothing. The code carries an apostrophe all the way.
    void recepcion()
    {
        QFETCH(QString, motor);
        QFETCH(QString, cantidad);
        QFETCH(QString, compra);
        QFETCH(QString, venta);
        QFETCH(QString, esperado);
        TiendaPrueba t(motor);
        articulo(t);
        GuionMensajes guion;
        Pantalla p;
        QVERIFY(QTest::qWaitForWindowActive(&p.w));
        p.escribe(0, QStringLiteral("O'B"));
        QTest::keyClick(p.caja(0), Qt::Key_Return);
        QCOMPARE(p.texto("TxtDescripcion"), QStringLiteral("ART O'B"));
        QCOMPARE(p.texto("TxtStock"), QStringLiteral("5"));
        QCOMPARE(p.w.findChild<QLabel*>(QStringLiteral("LblPFinal"))->text(), QStringLiteral("--> 12,62"));
        QCOMPARE(QApplication::focusWidget(), p.caja(3));
        p.recibe(QStringLiteral("O'B"), cantidad, compra, venta);
        QCOMPARE(fila(t, "STOCK, BAJA, PRECIO_COMPRA, PRECIO_VENTA"), esperado);
        const bool grabada = cantidad != QLatin1String("40000");
        QCOMPARE(t.valor(QStringLiteral("select FECHA_ULTIMA_COMPRA from ARTICULOS")).toDate(),
                 grabada ? QDate(2026, 3, 7) : QDate());
        QCOMPARE(p.ultima(1), grabada ? QStringLiteral("O'B") : QString());
        QCOMPARE(p.ultima(2), grabada ? cantidad : QString());
        QCOMPARE(p.caja(3)->text(), grabada ? QString() : cantidad);
        QCOMPARE(guion.textos.size(), grabada ? 0 : 1);
        QVERIFY(!gConexion->EnTransaccion());
    }

    // A statement that fails after the stock move leaves the article as it
    // was: stock, date, BAJA and prices; the boxes keep what was typed.
    void fallaTrasElStock_data() { QTest::addColumn<QString>("motor"); FilasPorMotor(); }
    void fallaTrasElStock()
    {
        QFETCH(QString, motor);
        TiendaPrueba t(motor);
        articulo(t);
        t.fallaAlActualizar(QStringLiteral("O'B"), QStringLiteral("FECHA_ULTIMA_COMPRA"));
        GuionMensajes guion;
        Pantalla p;
        QVERIFY(QTest::qWaitForWindowActive(&p.w));
        p.recibe(QStringLiteral("O'B"), QStringLiteral("4"), QStringLiteral("2"), QStringLiteral("20"));
        QCOMPARE(fila(t, "STOCK, BAJA, PRECIO_COMPRA, PRECIO_VENTA, FECHA_ULTIMA_COMPRA, FECHA_ULTIMO_STOCK_MIN"),
                 QStringLiteral("5|S|1.00|10.00|Null|Null"));
        QCOMPARE(guion.textos.size(), 1);
        QVERIFY(guion.textos[0].startsWith(QStringLiteral("Se produjo un error: ")));
        QCOMPARE(p.caja(3)->text(), QStringLiteral("4"));
        QCOMPARE(p.ultima(1), QString());
    }

    // F7 takes the quantity off the stock as it stands now: sales made at
    // another till since stay counted. Once only; a failed undo is kept.
    void anulacion_data() { QTest::addColumn<QString>("motor"); FilasPorMotor(); }
    void anulacion()
    {
        QFETCH(QString, motor);
        TiendaPrueba t(motor);
        articulo(t);
        GuionMensajes guion;
        Pantalla p;
        QVERIFY(QTest::qWaitForWindowActive(&p.w));
        p.recibe(QStringLiteral("O'B"), QStringLiteral("10"));
        QCOMPARE(t.stock(QStringLiteral("O''B")), 15);
        t.sql(QStringLiteral("UPDATE ARTICULOS SET STOCK = STOCK - 4")); // sold at another till
        guion.Responde(vbNo);
        p.tecla(Qt::Key_F7);
        QCOMPARE(t.stock(QStringLiteral("O''B")), 11);
        QCOMPARE(p.ultima(1), QStringLiteral("O'B"));
        guion.Responde(vbYes);
        p.tecla(Qt::Key_F7);
        QCOMPARE(t.stock(QStringLiteral("O''B")), 1);
        QCOMPARE(p.ultima(1), QString());
        p.tecla(Qt::Key_F7);
        QCOMPARE(t.stock(QStringLiteral("O''B")), 1);
        QTRY_COMPARE(guion.textos.size(), 2);

        // The article goes before the undo: the undo fails, is told, and the
        // entry stays to be tried again.
        t.articulo(QStringLiteral("B2"), 1, 1, 0);
        p.recibe(QStringLiteral("B2"), QStringLiteral("2"));
        t.sql(QStringLiteral("DELETE FROM ARTICULOS WHERE COD_ARTICULO = 'B2'"));
        guion.Responde(vbYes);
        p.tecla(Qt::Key_F7);
        QTRY_COMPARE(guion.textos.size(), 4);
        QVERIFY(guion.textos[3].startsWith(QStringLiteral("Se produjo un error intentando actualizar el stock: ")));
        QCOMPARE(p.ultima(1), QStringLiteral("B2"));
        QVERIFY(!gConexion->EnTransaccion());
    }

    void etiquetas_data()
    {
        QTest::addColumn<QString>("respuesta");
        QTest::addColumn<int>("impresas");
        QTest::addColumn<QString>("mensaje");
        const QString aviso = QStringLiteral("Debe escribir un número de etiquetas entre 1 y 999.");
        QTest::newRow("cinco") << "5" << 5 << "";
        QTest::newRow("vacia") << "" << 0 << "";
        QTest::newRow("cero") << "0" << 0 << "";
        QTest::newRow("negativa") << "-2" << 0 << "";
        QTest::newRow("letras") << "abc" << 0 << aviso;
        QTest::newRow("exponente") << "1e9" << 0 << aviso;
        QTest::newRow("tres cifras de cuatro") << "1500" << 150 << "";
        // Leading zeros are no figures: "0005" is five labels, not none.
        QTest::newRow("ceros delante") << "0005" << 5 << "";
    }
    // F8: the count read from at most three characters, the price from the
    // new sale price and the article's stored VAT type (21 + 5.2).
    void etiquetas()
    {
        QFETCH(QString, respuesta);
        QFETCH(int, impresas);
        QFETCH(QString, mensaje);
        TiendaPrueba t(QStringLiteral("sqlite"));
        articulo(t);
        GuionMensajes guion;
        Pantalla p;
        QVERIFY(QTest::qWaitForWindowActive(&p.w));
        p.tecla(Qt::Key_F8); // no last entry: nothing asked
        QVERIFY(guion.preguntas.isEmpty());
        p.recibe(QStringLiteral("O'B"), QStringLiteral("3"), QString(), QStringLiteral("10"));
        guion.Escribe(respuesta);
        p.tecla(Qt::Key_F8);
        QTRY_VERIFY(!p.w.ImprimiendoEtiquetas());
        QCOMPARE(guion.preguntas, QStringList{QStringLiteral("Seleccione la cantidad de etiquetas que desea imprimir")});
        QCOMPARE(p.etiquetas.size(), impresas);
        if (impresas > 0)
            QCOMPARE(p.etiquetas.first(), QStringLiteral("O'B|ART O'B|12.62"));
        QCOMPARE(guion.textos, mensaje.isEmpty() ? QStringList() : QStringList{mensaje});
    }

    // "&Añadir" pressed by its key while the code box still holds a code
    // that was not looked up (typed over the article shown) books that code
    // with its own description and price, never the previous article's; the
    // code takes its mask first.
    void anadirSinConfirmarElCodigo_data()
    {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<QString>("mascara");
        QTest::addColumn<QString>("tecleado");
        for (const QString& m : MotoresDePrueba()) {
            QTest::newRow(qPrintable(m + " sin máscara")) << m << QString() << QStringLiteral("000042");
            QTest::newRow(qPrintable(m + " con máscara")) << m << QStringLiteral("000000") << QStringLiteral("42");
        }
    }
    void anadirSinConfirmarElCodigo()
    {
        QFETCH(QString, motor);
        QFETCH(QString, mascara);
        QFETCH(QString, tecleado);
        TiendaPrueba t(motor);
        articulo(t);
        t.articulo(QStringLiteral("000042"), 20, 2, 1);
        gstrFormatoArt = mascara;
        GuionMensajes guion;
        Pantalla p;
        QVERIFY(QTest::qWaitForWindowActive(&p.w));
        p.escribe(0, QStringLiteral("O'B"));
        QTest::keyClick(p.caja(0), Qt::Key_Return);
        p.escribe(3, QStringLiteral("4"));
        p.escribe(0, tecleado);
        QTest::keyClick(p.caja(0), Qt::Key_A, Qt::AltModifier);
        QTRY_COMPARE(t.stock(QStringLiteral("000042")), 5); // a button's key clicks it a moment later
        gstrFormatoArt.clear();
        QVERIFY2(guion.textos.isEmpty(), qPrintable(guion.textos.join('|')));
        QCOMPARE(t.stock(QStringLiteral("O''B")), 5);
        QCOMPARE(p.ultima(1), QStringLiteral("000042"));
        QCOMPARE(p.ultima(3), QStringLiteral("ART 000042"));
        guion.Escribe(QStringLiteral("1"));
        p.tecla(Qt::Key_F8);
        QTRY_VERIFY(!p.w.ImprimiendoEtiquetas());
        QCOMPARE(p.etiquetas, QStringList{QStringLiteral("000042|ART 000042|22.00")});
    }

    // A label that fails stops the run at once, is told, and the screen stays.
    void etiquetaQueFalla()
    {
        TiendaPrueba t(QStringLiteral("sqlite"));
        articulo(t);
        GuionMensajes guion;
        Pantalla p;
        p.falloEn = QStringLiteral("2");
        QVERIFY(QTest::qWaitForWindowActive(&p.w));
        p.recibe(QStringLiteral("O'B"), QStringLiteral("3"));
        guion.Escribe(QStringLiteral("6"));
        p.tecla(Qt::Key_F8);
        QTRY_VERIFY(!p.w.ImprimiendoEtiquetas());
        QTest::qWait(20);
        QCOMPARE(p.etiquetas.size(), 2);
        QCOMPARE(guion.textos, QStringList{QStringLiteral("Se produjo un error: La impresora no responde.")});
        QVERIFY(p.w.isVisible());
    }

    // F5 opens the article screen by name when the program has one, and
    // does nothing while it has none.
    void pantallaDeArticulos()
    {
        TiendaPrueba t(QStringLiteral("sqlite"));
        GuionMensajes guion;
        Pantalla p;
        QVERIFY(QTest::qWaitForWindowActive(&p.w));
        QuitaPantalla(QStringLiteral("ArticulosFrm"));
        p.tecla(Qt::Key_F5);
        for (QWidget* w : QApplication::topLevelWidgets())
            QVERIFY(w->objectName() != QLatin1String("ArticulosFrm"));
        int creadas = 0;
        QPointer<QWidget> creada;
        RegistraPantalla(QStringLiteral("ArticulosFrm"), [&] {
            ++creadas;
            auto* w = new QWidget;
            w->setObjectName(QStringLiteral("ArticulosFrm"));
            creada = w;
            return w;
        });
        p.caja(0)->setFocus();
        p.tecla(Qt::Key_F5);
        QuitaPantalla(QStringLiteral("ArticulosFrm"));
        QCOMPARE(creadas, 1);
        QVERIFY(creada && creada->isVisible());
        delete creada;
        QVERIFY(guion.textos.isEmpty());
    }

    void codigoInexistenteYVacios()
    {
        TiendaPrueba t(QStringLiteral("sqlite"));
        articulo(t);
        GuionMensajes guion;
        Pantalla p;
        QVERIFY(QTest::qWaitForWindowActive(&p.w));
        // Enter in an empty code box moves on; Enter in the quantity refuses.
        QTest::keyClick(p.caja(0), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), p.caja(3));
        QTest::keyClick(p.caja(3), Qt::Key_Return);
        p.escribe(0, QStringLiteral("NO'EXISTE"));
        p.pausa();
        QTest::keyClick(p.caja(0), Qt::Key_Return);
        QCOMPARE(guion.textos, QStringList({QStringLiteral("No puede quedar ningún campo amarillo vacío."),
                                            QStringLiteral("Este artículo no existe.\nCódigo: «NO'EXISTE»")}));
        QCOMPARE(p.caja(0)->text(), QString());
        QCOMPARE(QApplication::focusWidget(), p.caja(0));

        // Leaving the box looks the code up too, also after another article
        // was shown.
        t.articulo(QStringLiteral("000042"), 3);
        gstrFormatoArt = QStringLiteral("000000");
        p.escribe(0, QStringLiteral("O'B"));
        QTest::keyClick(p.caja(0), Qt::Key_Tab);
        QCOMPARE(p.texto("TxtDescripcion"), QStringLiteral("ART O'B"));
        p.escribe(0, QStringLiteral("42"));
        QTest::keyClick(p.caja(0), Qt::Key_Tab);
        QCOMPARE(p.caja(0)->text(), QStringLiteral("000042"));
        QCOMPARE(p.texto("TxtDescripcion"), QStringLiteral("ART 000042"));
        QCOMPARE(guion.textos.size(), 2);
    }

    // Scans follow the counter's rule: a scan in Cantidad books the article
    // shown as it stands (its quantity as typed) and takes the code as the
    // next article; an entry refused is not booked again by the next scan,
    // which starts a fresh entry; blanks around a code are dropped.
    void escaneos_data() { QTest::addColumn<QString>("motor"); FilasPorMotor(); }
    void escaneos()
    {
        QFETCH(QString, motor);
        TiendaPrueba t(motor);
        for (const char* c : {"8410001000011", "8410001000028", "8410001000035"})
            t.articulo(QLatin1String(c), 2, 1, 10);
        GuionMensajes guion;
        Pantalla p;
        QVERIFY(QTest::qWaitForWindowActive(&p.w));
        Pantalla::escanea(QStringLiteral(" 8410001000011 "));
        QCOMPARE(p.caja(0)->text(), QStringLiteral("8410001000011"));
        QCOMPARE(QApplication::focusWidget(), p.caja(3));
        p.pausa();
        TecleaAMano(p.caja(3), QStringLiteral("24"));
        p.pausa();
        Pantalla::escanea(QStringLiteral("8410001000028"));
        QCOMPARE(t.stock(QStringLiteral("8410001000011")), 34);
        QCOMPARE(p.ultima(1), QStringLiteral("8410001000011"));
        QCOMPARE(p.ultima(2), QStringLiteral("24"));
        QCOMPARE(p.caja(0)->text(), QStringLiteral("8410001000028"));
        QCOMPARE(p.caja(3)->text(), QString()); // the scan's digits are no quantity
        QCOMPARE(QApplication::focusWidget(), p.caja(3));
        // No quantity typed: refused and told, naming the article left
        // unbooked, then the next scan starts afresh.
        Pantalla::escanea(QStringLiteral("8410001000035"));
        QCOMPARE(guion.textos, QStringList{QStringLiteral("No puede quedar ningún campo amarillo vacío.\n"
                                                          "No se ha dado entrada al artículo «8410001000028» "
                                                          "(ART 8410001000028).")});
        QCOMPARE(p.caja(0)->text(), QStringLiteral("8410001000035"));
        QCOMPARE(t.stock(QStringLiteral("8410001000028")), 10);
        p.pausa();
        QTest::keyClicks(p.caja(3), QStringLiteral("5"));
        p.pausa();
        QTest::keyClick(p.caja(3), Qt::Key_Return);
        QCOMPARE(t.stock(QStringLiteral("8410001000035")), 15);
        QCOMPARE(guion.textos.size(), 1);
    }

    // The last entry reads article and quantity each under its own caption,
    // and a long name shows from its start in the Desc box.
    void ultimaEntradaYDescripcion()
    {
        TiendaPrueba t(QStringLiteral("sqlite"));
        articulo(t);
        t.sql(QStringLiteral("UPDATE ARTICULOS SET DESCRIPCION = 'Galletas María de desayuno tostadas 800 g caja familiar'"));
        GuionMensajes guion;
        Pantalla p;
        QVERIFY(QTest::qWaitForWindowActive(&p.w));
        p.recibe(QStringLiteral("O'B"), QStringLiteral("24"));
        p.escribe(0, QStringLiteral("O'B"));
        p.pausa();
        QTest::keyClick(p.caja(0), Qt::Key_Return);
        auto* desc = p.w.findChild<QLineEdit*>(QStringLiteral("TxtDescripcion"));
        QVERIFY(desc->fontMetrics().horizontalAdvance(desc->text()) > desc->width()); // longer than the box
        QCOMPARE(desc->cursorPosition(), 0); // the box shows the part around its caret

        QCOMPARE(p.ultima(0), QStringLiteral("Última Entrada -"));
        QLabel* art = p.etiqueta("LblUltimaArt");
        QLabel* ctd = p.etiqueta("LblUltimaCtd");
        QLabel* codigo = p.etiqueta("LblUltima", 1);
        QLabel* cantidad = p.etiqueta("LblUltima", 2);
        QVERIFY(art && ctd);
        QCOMPARE(art->text(), QStringLiteral("Art:"));
        QCOMPARE(ctd->text(), QStringLiteral("Ctd:"));
        QCOMPARE(codigo->text(), QStringLiteral("O'B"));
        QCOMPARE(cantidad->text(), QStringLiteral("24"));
        const auto x = [&](QWidget* l) { return l->mapTo(&p.w, QPoint()).x(); };
        // Left to right: caption, code, caption, quantity, none over another.
        QVERIFY(x(art) + art->width() <= x(codigo));
        QVERIFY(x(codigo) + codigo->width() <= x(ctd));
        QVERIFY(x(ctd) + ctd->width() <= x(cantidad));
        QVERIFY(guion.textos.isEmpty());
    }
};

QTEST_MAIN(TestEntrada)
#include "tst_entrada.moc"
