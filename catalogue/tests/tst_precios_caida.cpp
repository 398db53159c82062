// A bulk price change killed outright (SIGKILL) in the middle of its run and
// right after its commit: every article then holds its old price or its new
// one, all old or all new, never raised twice; and the count the end message
// gives equals the rows that changed.
#include "TiendaPrueba.h"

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
};

QTEST_MAIN(TestPreciosCaida)
#include "tst_precios_caida.moc"
