// The sale screen when the answer to a line's COMMIT is lost: the
// connection cut, through a relay, just after the COMMIT reached the server
// (the line is stored) or just before (it is not). The screen shows what
// the database holds and says only what is true, so that the cashier never
// rings a stored line twice nor misses one that was not.
#include "CobroPrueba.h"

#include "sales/VentasCobrarFrm.h"
#include "sales/VentasFrm.h"
#include "testsupport/Escaner.h"
#include "testsupport/PuenteCortable.h"
#include "testsupport/Teclado.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTableView>
#include <QTimer>
#include <QUrl>

namespace {

QString total(VentasFrm& w) { return w.findChild<QLabel*>("LblTotal")->text(); }
int lineas(VentasFrm& w) { return w.findChild<QTableView*>("DBGridDatos")->model()->rowCount(); }

} // namespace

class TestConfirmacionCortada : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(CargaBibliotecasCobro()); }

    void lineaDeVenta_data() { FilasDeConfirmacionCortada(); }
    void lineaDeVenta()
    {
        QFETCH(bool, llega);
        Tienda t(QStringLiteral("postgresql"));
        t.articulo("A", "Agua", 10, 10, 0, 2);
        PuenteCortable puente(t.bd.origen());
        gConexion->Open(puente.origen());
        GuionMensajes guion;
        auto w = std::make_unique<VentasFrm>();
        w->show();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));

        teclea("A");
        pulsa(Qt::Key_Return);
        teclea("2");
        puente.Arma(llega ? PuenteCortable::Corte::TrasConfirmar : PuenteCortable::Corte::AntesDeConfirmar);
        pulsa(Qt::Key_Return);
        QTRY_VERIFY(puente.Cortado()); // the relay lets the server finish with the cut session

        Conexion& otra = t.bd.conexion();
        const auto cuenta = [&](const QString& sql) { return otra.Consulta(sql).filas[0][0].toInt(); };
        QCOMPARE(cuenta(QStringLiteral("select coalesce(sum(CANTIDAD), 0) from TICKETS_ARTICULOS")), llega ? 2 : 0);
        QCOMPARE(cuenta(QStringLiteral("select STOCK from ARTICULOS")), llega ? 8 : 10);
        QCOMPARE(lineas(*w), llega ? 1 : 0);
        QCOMPARE(total(*w), llega ? QStringLiteral("24,20") : QStringLiteral("0,00"));
        if (llega) {
            QVERIFY2(guion.textos.isEmpty(), qPrintable(guion.textos.join(" | ")));
        } else {
            QCOMPARE(guion.textos.size(), 1);
            QVERIFY2(guion.textos[0].contains(QStringLiteral("no se ha grabado: repítala")), qPrintable(guion.textos[0]));
            // Repeated as told: stored once.
            auto* codigo = w->findChild<QGroupBox*>("FraCab")->findChildren<QLineEdit*>("TxtOb").first();
            codigo->clear();
            codigo->setFocus();
            teclea("A");
            pulsa(Qt::Key_Return);
            teclea("2");
            pulsa(Qt::Key_Return);
            QCOMPARE(cuenta(QStringLiteral("select sum(CANTIDAD) from TICKETS_ARTICULOS")), 2);
            QCOMPARE(cuenta(QStringLiteral("select STOCK from ARTICULOS")), 8);
            QCOMPARE(total(*w), QStringLiteral("24,20"));
        }
        w.reset();
        gConexion->Close();
    }

    // The server cannot be asked what became of the COMMIT (it lets no new
    // session in until the cashier has read the message): the line is
    // stored, new or added to the article's line, and the screen takes it
    // as stored: it shows it, with the total the checkout will charge, and
    // F5 goes to the checkout without ringing it up again nor saying it was
    // not added.
    void lineaDeVentaIncierta_data()
    {
        QTest::addColumn<QString>("primero");
        QTest::addColumn<int>("cantidad");
        QTest::addColumn<QString>("esperado");
        if (!HayServidorDePrueba())
            return;
        QTest::newRow("línea nueva") << QStringLiteral("B") << 4 << QStringLiteral("26,62");
        QTest::newRow("cantidad sumada") << QStringLiteral("A") << 4 << QStringLiteral("48,40");
    }
    void lineaDeVentaIncierta()
    {
        QFETCH(QString, primero);
        QFETCH(int, cantidad);
        QFETCH(QString, esperado);
        Tienda t(QStringLiteral("postgresql"));
        t.articulo("A", "Agua", 10, 10, 0, 2);
        t.articulo("B", "Pan", 1, 10, 0, 2);
        PuenteCortable puente(t.bd.origen());
        gConexion->Open(puente.origen());
        Conexion servidor;
        servidor.Open(qEnvironmentVariable("TORVANELA_TEST_PG"));
        const auto admite = [&servidor, base = QUrl(t.bd.origen()).path().mid(1)](bool si) {
            servidor.Execute(QStringLiteral("ALTER DATABASE %1 ALLOW_CONNECTIONS %2").arg(base, si ? "true" : "false"));
        };
        const QString sumar = QStringLiteral("El artículo ya está grabado en el ticket actual. ¿Desea añadir la cantidad al total?");
        QStringList textos;
        InstalaRespuestas([&](const QString& texto, int, const QString&) {
            textos << texto;
            if (texto == sumar)
                return int(vbYes);
            admite(true); // the server is back by the time the cashier has read it
            return int(vbOK);
        });
        const auto fin = qScopeGuard([&] {
            InstalaRespuestas(nullptr);
            admite(true);
        });
        auto w = std::make_unique<VentasFrm>();
        w->show();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));

        const QStringList codigos{primero, QStringLiteral("A")};
        for (int i = 0; i < codigos.size(); ++i) {
            teclea(codigos[i]);
            pulsa(Qt::Key_Return);
            teclea("2");
            if (i == 1) { // the second line's answer is lost
                puente.Arma(PuenteCortable::Corte::TrasConfirmar);
                admite(false);
            }
            pulsa(Qt::Key_Return);
        }
        QTRY_VERIFY(puente.Cortado());
        textos.removeAll(sumar);
        QCOMPARE(textos.size(), 1);
        QVERIFY2(textos[0].contains(QStringLiteral("no se ha podido saber si la operación en curso quedó grabada")),
                 qPrintable(textos[0]));
        Conexion& otra = t.bd.conexion();
        const auto suma = [&otra] { return otra.Consulta(QStringLiteral("select sum(CANTIDAD) from TICKETS_ARTICULOS")).filas[0][0].toInt(); };
        QCOMPARE(suma(), cantidad);
        QCOMPARE(lineas(*w), primero == QLatin1String("A") ? 1 : 2);
        QCOMPARE(total(*w), esperado);

        // F5 goes to the checkout on the lines as stored.
        QString cobrado;
        QTimer::singleShot(0, [&cobrado] {
            QTRY_VERIFY(qobject_cast<VentasCobrarFrm*>(QApplication::activeModalWidget()));
            auto* cobro = qobject_cast<VentasCobrarFrm*>(QApplication::activeModalWidget());
            cobrado = cobro->mstrTotalVenta;
            cobro->reject();
        });
        pulsa(Qt::Key_F5);
        QCOMPARE(cobrado, esperado);
        QVERIFY2(textos.size() == 1, qPrintable(textos.join(" | ")));
        QCOMPARE(suma(), cantidad);
        w.reset();
        gConexion->Close();
    }

    // The answer to a line's COMMIT lost after the server stored it, and no
    // new session let in for a moment after: what became of the line cannot
    // be known. F5, the quantity's Enter and the next scan each read the
    // line again before anything else: while it cannot be read the cashier
    // is told so and nothing more happens (the scan waits); once it can, the
    // line is stored, once, and the screen goes on as after any line.
    void lineaInciertaHastaQueVuelve_data()
    {
        QTest::addColumn<QString>("accion");
        if (!HayServidorDePrueba())
            return;
        for (const char* accion : {"F5", "Intro", "escaneo"})
            QTest::newRow(accion) << QString::fromLatin1(accion);
    }
    void lineaInciertaHastaQueVuelve()
    {
        QFETCH(QString, accion);
        UsaRelojEscaner();
        const auto reloj = qScopeGuard([] { FijaRelojEscaneo(nullptr); });
        const QString a = QStringLiteral("8410001000011"), b = QStringLiteral("8410001000028"),
                      c = QStringLiteral("8410001000035");
        Tienda t(QStringLiteral("postgresql"));
        t.articulo(a, "Agua", 10, 10, 0, 2);
        t.articulo(b, "Pan", 1, 10, 0, 2);
        t.articulo(c, "Sal", 1, 10, 0, 2);
        PuenteCortable puente(t.bd.origen());
        gConexion->Open(puente.origen());
        GuionMensajes guion;
        auto w = std::make_unique<VentasFrm>();
        w->show();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        // Each checkout that opens, with the total it would charge, and closed.
        QStringList cobros;
        QTimer vigia;
        QObject::connect(&vigia, &QTimer::timeout, [&cobros] {
            if (auto* cobro = qobject_cast<VentasCobrarFrm*>(QApplication::activeModalWidget()); cobro && cobro->isVisible()) {
                cobros << cobro->mstrTotalVenta;
                cobro->reject();
            }
        });
        vigia.start(5);

        Escanea(foco(), a);
        caja(*w, 3)->selectAll();
        TecleaAMano(foco(), QStringLiteral("2"));
        puente.Arma(PuenteCortable::Corte::TrasConfirmar);
        puente.Admite(false);
        pulsa(Qt::Key_Return);
        QTRY_VERIFY(puente.Cortado());
        QVERIFY2(guion.textos.value(0).contains(QStringLiteral("no se ha podido saber si la operación en curso quedó grabada")),
                 qPrintable(guion.textos.join(" | ")));
        const qsizetype dichos = guion.textos.size();

        const auto actua = [&](const QString& escaneo) {
            PausaDeMano();
            if (accion == QLatin1String("F5")) {
                pulsa(Qt::Key_F5);
            } else if (accion == QLatin1String("Intro")) {
                caja(*w, 3)->setFocus();
                pulsa(Qt::Key_Return);
            } else {
                Escanea(foco(), escaneo);
            }
        };
        actua(b); // the server still lets no one in
        const QString sinSaber = QStringLiteral("Aún no se sabe si el artículo «%1» quedó añadido al ticket: no se puede leer la base "
                                                "de datos. Espere unos segundos y repita la operación.")
                                     .arg(a);
        QCOMPARE(guion.textos.mid(dichos), QStringList{sinSaber});
        QCOMPARE(cobros, QStringList());
        QCOMPARE(caja(*w, 0)->text(), a);

        puente.Admite(true);
        actua(c);
        QVERIFY2(guion.textos.size() == dichos + 1, qPrintable(guion.textos.join(" | ")));
        Conexion& otra = t.bd.conexion();
        const auto lineas = [&otra] {
            QStringList r;
            for (const auto& f : otra.Consulta(QStringLiteral("select COD_ARTICULO, CANTIDAD from TICKETS_ARTICULOS order by ORDEN")).filas)
                r << f[0].toString() + QLatin1Char('x') + f[1].toString();
            return r.join(QLatin1Char(' '));
        };
        if (accion == QLatin1String("escaneo")) {
            QCOMPARE(lineas(), QStringLiteral("%1x2 %2x1").arg(a, b));
            QCOMPARE(caja(*w, 0)->text(), c);
        } else {
            QCOMPARE(lineas(), QStringLiteral("%1x2").arg(a));
            QCOMPARE(caja(*w, 0)->text(), QString());
        }
        QCOMPARE(cobros, accion == QLatin1String("F5") ? QStringList{QStringLiteral("24,20")} : QStringList());
        QCOMPARE(total(*w), accion == QLatin1String("escaneo") ? QStringLiteral("25,41") : QStringLiteral("24,20"));
        w.reset();
        gConexion->Close();
    }
};

QTEST_MAIN(TestConfirmacionCortada)
#include "tst_confirmacion_cortada.moc"
