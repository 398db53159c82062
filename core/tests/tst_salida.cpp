// The program leaves cleanly by every way out: each row starts it in a
// process of its own (programa_hijo), leaves it that way and expects exit
// code 0 after the message that way shows.
#include <QCoreApplication>
#include <QProcess>
#include <QTest>

class TestSalida : public QObject {
    Q_OBJECT

private slots:
    void sale_data()
    {
        QTest::addColumn<QString>("modo");
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("Salir (Ctrl+Q)") << "salir" << "¿Seguro que desea salir de la aplicación?";
        QTest::newRow("cierre de la ventana") << "cerrar" << "¿Seguro que desea salir de la aplicación?";
        QTest::newRow("fin de la primera ejecución") << "primera" << "es la primera vez que se arranca";
        QTest::newRow("segunda copia rechazada") << "segunda" << "No está permitido ejecutar dos aplicaciones iguales";
        QTest::newRow("ventana principal abierta") << "abierta" << QString();
    }
    void sale()
    {
        QFETCH(QString, modo);
        QFETCH(QString, mensaje);
        QProcess programa;
        programa.start(QCoreApplication::applicationDirPath() + QStringLiteral("/programa_hijo"), {modo});
        QVERIFY2(programa.waitForFinished(60000), "el programa no termina");
        const QString salida = QString::fromUtf8(programa.readAllStandardError());
        QVERIFY2(programa.exitStatus() == QProcess::NormalExit, qPrintable(salida));
        QVERIFY2(programa.exitCode() == 0, qPrintable(QStringLiteral("código %1\n").arg(programa.exitCode()) + salida));
        QVERIFY2(salida.contains(mensaje), qPrintable(salida));
    }
};

QTEST_GUILESS_MAIN(TestSalida)
#include "tst_salida.moc"
