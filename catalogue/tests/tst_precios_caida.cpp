// A bulk price change killed outright (SIGKILL) in the middle of its run and
// right after its commit: every article then holds its old price or its new
// one, all old or all new, never raised twice; and the count the end message
// gives equals the rows that changed.
#include "TiendaPrueba.h"

#include "platform/AvisoEspera.h"
#include "platform/Transaccion.h"
#include "sales/BDMod.h"

#include <QProcess>

class TestPreciosCaida : public QObject {
    Q_OBJECT

private slots:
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
};

QTEST_MAIN(TestPreciosCaida)
#include "tst_precios_caida.moc"
