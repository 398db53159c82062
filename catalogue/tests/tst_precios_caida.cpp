// A bulk price change killed outright (SIGKILL) in the middle of its run and
// right after its commit: every article then holds its old price or its new
// one, all old or all new, never raised twice; and the count the end message
// gives equals the rows that changed. A till selling while a run goes on.
#include "TiendaPrueba.h"

#include "catalogue/ProcesoPrecios.h"
#include "core/ObjetosSoporte.h"
#include "platform/AvisoEspera.h"
#include "platform/Transaccion.h"
#include "sales/BDMod.h"
#include "sales/LineasMod.h"
#include "testsupport/ProcesoHijo.h"

#include <QProcess>

class TestPreciosCaida : public QObject {
    Q_OBJECT

private slots:
    // A till's line takes its entry number from the next-number library, a
    // plugin of the build's program folder: loaded once, before a test points
    // the program folder at its own.
    void initTestCase()
    {
        const QByteArray antes = qgetenv("TORVANELA_PROGRAMA");
        if (antes.isEmpty())
            qputenv("TORVANELA_PROGRAMA", QFile::encodeName(CarpetaProgramaCompilada()));
        QVERIFY(Gen2());
        qputenv("TORVANELA_PROGRAMA", antes);
    }

    void caida_data()
    {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<bool>("confirmado");
        for (const QString& m : MotoresDePrueba()) {
            QTest::newRow(qPrintable(m + " en marcha")) << m << false;
            QTest::newRow(qPrintable(m + " tras confirmar")) << m << true;
        }
    }
    void caida()
    {
        QFETCH(QString, motor);
        QFETCH(bool, confirmado);
        constexpr int Articulos = 300;
        TiendaPrueba t(motor);
        t.c().BeginTrans();
        for (int i = 1; i <= Articulos; ++i)
            t.articulo(QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0')), 10);
        t.c().CommitTrans();

        QProcess hijo;
        hijo.start(QCoreApplication::applicationDirPath() + QStringLiteral("/precios_hijo"),
                   {t.bd.origen(), confirmado ? QStringLiteral("confirmado") : QStringLiteral("enmarcha")});
        QByteArray salida;
        while (!salida.contains('\n') && hijo.waitForReadyRead(60000))
            salida += hijo.readAllStandardOutput();
        QVERIFY2(salida.startsWith("FASE "), (salida + hijo.readAllStandardError()).constData());
        hijo.kill();
        QVERIFY(hijo.waitForFinished());
        QCOMPARE(hijo.exitStatus(), QProcess::CrashExit);

        const auto cuenta = [&t](const char* precio) {
            return t.valor(QStringLiteral("select count(*) from ARTICULOS where PRECIO_VENTA = %1").arg(QLatin1String(precio))).toInt();
        };
        QCOMPARE(cuenta("10"), confirmado ? 0 : Articulos);
        QCOMPARE(cuenta("11"), confirmado ? Articulos : 0);
        QCOMPARE(salida.trimmed(), QByteArray("FASE ") + QByteArray::number(Articulos));
    }

    // A till ringing up an article while a price run on another machine holds
    // it (longer than a statement waits for a row) says it is waiting and
    // waits for the run to end, instead of refusing the line; the run is kept
    // whole. On SQLite the run holds the one file's write lock and a second
    // program on the file is refused after the wait as before: the file
    // database serves one till.
    void cajaEsperaAlCambioDePrecios_data() { FilaDelServidor(); }
    void cajaEsperaAlCambioDePrecios()
    {
        QFETCH(QString, motor);
        constexpr int Articulos = 300;
        TiendaPrueba t(motor);
        t.c().BeginTrans();
        for (int i = 1; i <= Articulos; ++i)
            t.articulo(QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0')), 10, 1, 5);
        t.c().CommitTrans();

        QProcess hijo;
        hijo.start(QCoreApplication::applicationDirPath() + QStringLiteral("/precios_hijo"),
                   {t.bd.origen(), QStringLiteral("espera")});
        QByteArray salida;
        while (!salida.contains('\n') && hijo.waitForReadyRead(60000))
            salida += hijo.readAllStandardOutput();
        QVERIFY2(salida.startsWith("FASE "), (salida + hijo.readAllStandardError()).constData());

        GuionMensajes guion;
        QStringList avisos;
        InstalaAvisoEspera([&avisos](const QString& texto) { avisos << texto; });
        bool vendido = false;
        {
            Transaccion venta(t.c());
            vendido = ActualizaStock(QStringLiteral("0001"), -1);
            if (vendido)
                venta.Confirma();
        }
        InstalaAvisoEspera(nullptr);
        QVERIFY2(vendido, qPrintable(guion.textos.join(" | ")));
        QVERIFY2(guion.textos.isEmpty(), qPrintable(guion.textos.join(" | ")));
        QCOMPARE(avisos, QStringList{QStringLiteral("Esperando a que termine el cambio de precios…")});
        QVERIFY(hijo.state() == QProcess::NotRunning || hijo.waitForFinished(60000));
        salida += hijo.readAllStandardOutput();
        QCOMPARE(hijo.exitCode(), 0);
        QVERIFY2(salida.contains("HECHO 300"), salida.constData());
        QCOMPARE(t.stock(QStringLiteral("0001")), 4);
        QCOMPARE(t.valor(QStringLiteral("select count(*) from ARTICULOS where PRECIO_VENTA = 11")).toInt(), Articulos);
    }

    // A run that meets an article a trigger refuses looks for it holding
    // neither the tills' key nor the database: a till rings up an article of
    // the selection at every step of that search (before the search has
    // reached the refused article too) and while the user is asked, and no
    // line waits or is refused. The refused article is named by its place,
    // every other article takes its new price, and every sale counts.
    void cajaVendeMientrasSeBuscaElRechazo_data()
    {
        QTest::addColumn<QString>("motor");
        FilasPorMotor();
    }
    void cajaVendeMientrasSeBuscaElRechazo()
    {
        QFETCH(QString, motor);
        constexpr int Articulos = 12000; // searched in more than one range
        TiendaPrueba t(motor);
        t.sql(QStringLiteral("WITH RECURSIVE S(N) AS (SELECT 1 UNION ALL SELECT N + 1 FROM S WHERE N < %1) "
                             "INSERT INTO ARTICULOS (COD_ARTICULO, DESCRIPCION, PRECIO_VENTA, DTO, STOCK, STOCK_MIN, "
                             "COD_IVA, BAJA, FECHA_ALTA) SELECT %2, 'X', 10, 0, 100, 0, 1, 'N', %3 FROM S")
                  .arg(Articulos)
                  .arg(t.d().motor() == Motor::SQLite ? QStringLiteral("'A' || printf('%05d', N)")
                                                      : QStringLiteral("'A' || lpad(N::text, 5, '0')"),
                       t.d().Fecha(QDate(2026, 1, 1))));
        t.fallaAlActualizar(QStringLiteral("A07000"), QStringLiteral("PRECIO_VENTA"));
        gbytNumCaja = 1;
        QVERIFY(CreaTicket(QStringLiteral("2026"), 1)); // the till, on the program's connection

        GuionMensajes guion;
        QStringList avisos;
        InstalaAvisoEspera([&avisos](const QString& texto) { avisos << texto; }, 300);
        int vendidas = 0;
        int fallidas = 0;
        const auto vende = [&] {
            LineaTicket l;
            l.anho = QStringLiteral("2026");
            l.numTicket = 1;
            l.codArticulo = QStringLiteral("A07001");
            l.descripcion = QStringLiteral("X");
            l.cantidad = 1;
            l.importes = ImportesDeLinea(1, Importe::DeCentimos(1000), 0);
            if (GrabaLinea(l, vendidas > 0))
                ++vendidas;
            else
                ++fallidas;
        };

        Conexion oficina; // the price run, on another machine
        oficina.Open(t.bd.origen());
        ProcesoPrecios p;
        int llamadas = 0;
        int antesDelRechazo = 0; // sales while the search had not reached it
        QStringList preguntas;
        QString lugar; // the last place told
        p.Progreso = [&](int procesado, int total) {
            lugar = QStringLiteral("%1/%2").arg(procesado).arg(total);
            // The first call comes before anything; once the question has
            // been answered, the one write holds the key.
            if (llamadas++ == 0 || !preguntas.isEmpty())
                return;
            vende();
            if (procesado < 7000 && total == Articulos)
                ++antesDelRechazo;
        };
        p.SiError = [&](const ErrorBD& e) {
            preguntas << lugar + QLatin1Char(' ') + e.Description;
            vende();
            return true;
        };
        const ResultadoProceso r = p.Ejecuta(oficina, QStringLiteral("1 = 1"), CambioPorcentaje(10, true));
        InstalaAvisoEspera(nullptr);

        QVERIFY2(fallidas == 0 && guion.textos.isEmpty(), qPrintable(guion.textos.join(" | ")));
        QVERIFY2(avisos.isEmpty(), qPrintable(avisos.join(" | ")));
        QVERIFY(antesDelRechazo > 0);
        QCOMPARE(preguntas.size(), 1);
        QVERIFY2(preguntas[0].startsWith(QStringLiteral("7000/12000 ")) && preguntas[0].contains(QStringLiteral("fallo de prueba")),
                 qPrintable(preguntas[0]));
        QVERIFY(!r.cancelado);
        QCOMPARE(r.actualizados, Articulos - 1);
        QCOMPARE(r.omitidos, 1);
        QCOMPARE(t.valor(QStringLiteral("select count(*) from ARTICULOS where PRECIO_VENTA = 11")).toInt(), Articulos - 1);
        QCOMPARE(t.precio(QStringLiteral("A07000")), QStringLiteral("10.00"));
        QCOMPARE(t.stock(QStringLiteral("A07001")), 100 - vendidas);
        QCOMPARE(t.valor(QStringLiteral("select sum(CANTIDAD) from %1").arg(TablaLineas)).toInt(), vendidas);
    }
};

QTEST_MAIN(TestPreciosCaida)
#include "tst_precios_caida.moc"
