#include "platform/Ajustes.h"
#include "platform/Dispositivos.h"
#include "testsupport/Entorno.h"
#include "testsupport/Pseudoterminal.h"

#include <QFile>
#include <QTest>
#include <cerrno>

class TestDispositivos : public QObject {
    Q_OBJECT
    std::unique_ptr<EntornoPrueba> entorno;

private slots:
    void init() { entorno = std::make_unique<EntornoPrueba>(); }
    void cleanup() { entorno.reset(); }

    void rutaDeCadaPuerto_data()
    {
        QTest::addColumn<QString>("puerto");
        QTest::addColumn<QString>("ruta");
        QTest::newRow("LPT1") << "LPT1" << "/dev/lp0";
        QTest::newRow("COM1") << "COM1" << "/dev/ttyS0";
        QTest::newRow("COM4") << "COM4" << "/dev/ttyS3";
        QTest::newRow("com2 minúsculas") << "com2" << "/dev/ttyS1";
        QTest::newRow("archivo") << "/tmp/Impresion.txt" << "/tmp/Impresion.txt";
        QTest::newRow("USB no es un puerto") << "USB" << "USB";
        QTest::newRow("COM10 no es un puerto") << "COM10" << "COM10";
        QTest::newRow("vacío") << "" << "";
    }
    void rutaDeCadaPuerto()
    {
        QFETCH(QString, puerto);
        QFETCH(QString, ruta);
        QCOMPARE(Dispositivos::Ruta(puerto), ruta);
    }

    void rutaCambiadaEnAjustes()
    {
        SaveSetting(QStringLiteral("Dispositivos"), QStringLiteral("COM2"), QStringLiteral("/dev/ttyUSB0"));
        SaveSetting(QStringLiteral("Dispositivos"), QStringLiteral("LPT1"), QStringLiteral("/dev/usb/lp1"));
        QCOMPARE(Dispositivos::Ruta(QStringLiteral("COM2")), QStringLiteral("/dev/ttyUSB0"));
        QCOMPARE(Dispositivos::Ruta(QStringLiteral("LPT1")), QStringLiteral("/dev/usb/lp1"));
        QCOMPARE(Dispositivos::Ruta(QStringLiteral("COM1")), QStringLiteral("/dev/ttyS0"));
    }

    void parametrosSerie_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("valido");
        QTest::addColumn<int>("baudios");
        QTest::addColumn<int>("paridad");
        QTest::addColumn<int>("datos");
        QTest::addColumn<int>("parada");
        QTest::newRow("9600,N,8,1") << "9600,N,8,1" << true << 9600 << int(QSerialPort::NoParity) << 8 << int(QSerialPort::OneStop);
        QTest::newRow("19200,e,7,2") << "19200,e,7,2" << true << 19200 << int(QSerialPort::EvenParity) << 7 << int(QSerialPort::TwoStop);
        QTest::newRow("4800,O,5,1.5") << "4800,O,5,1.5" << true << 4800 << int(QSerialPort::OddParity) << 5 << int(QSerialPort::OneAndHalfStop);
        QTest::newRow("vacío") << "" << false << 0 << 0 << 0 << 0;
        QTest::newRow("paridad X") << "9600,X,8,1" << false << 0 << 0 << 0 << 0;
        QTest::newRow("9 bits") << "9600,N,9,1" << false << 0 << 0 << 0 << 0;
        QTest::newRow("baudios letras") << "rápido,N,8,1" << false << 0 << 0 << 0 << 0;
        QTest::newRow("faltan partes") << "9600,N,8" << false << 0 << 0 << 0 << 0;
        QTest::newRow("3 de parada") << "9600,N,8,3" << false << 0 << 0 << 0 << 0;
    }
    void parametrosSerie()
    {
        QFETCH(QString, texto);
        QFETCH(bool, valido);
        const auto p = Dispositivos::LeeParametrosSerie(texto);
        QCOMPARE(p.has_value(), valido);
        if (!valido)
            return;
        QFETCH(int, baudios);
        QFETCH(int, paridad);
        QFETCH(int, datos);
        QFETCH(int, parada);
        QCOMPARE(p->baudios, baudios);
        QCOMPARE(int(p->paridad), paridad);
        QCOMPARE(int(p->bitsDatos), datos);
        QCOMPARE(int(p->bitsParada), parada);
    }

    void escribeBytesCrudosEnArchivoVaciandolo()
    {
        const QString ruta = entorno->carpeta() + QStringLiteral("Impresion.txt");
        {
            QFile f(ruta);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("un ticket anterior mucho más largo\r\n");
        }
        const QByteArray datos = Bytes({27, 112, 0, 128, 255, 13, 10});
        QString error;
        QVERIFY2(EscribeDispositivo(ruta, datos, &error), qPrintable(error));
        QFile f(ruta);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), datos);
    }

    void escribeEnPuertoSerieDelMapa()
    {
        Pseudoterminal pty;
        QVERIFY(!pty.esclavo.isEmpty());
        SaveSetting(QStringLiteral("Dispositivos"), QStringLiteral("COM3"), pty.esclavo);
        const QByteArray datos = Bytes({27, 112, 0, 128, 128, 13, 10});
        QString error;
        QVERIFY2(EscribeDispositivo(QStringLiteral("COM3"), datos, &error), qPrintable(error));
        QCOMPARE(pty.lee(datos.size()), datos);
    }

    void salidaQueNoSePuedeAbrir()
    {
        QString error;
        QVERIFY(!EscribeDispositivo(entorno->carpeta() + QStringLiteral("no/existe/salida.txt"), "x", &error));
        QVERIFY2(error.startsWith(QStringLiteral("No se pudo abrir «")), qPrintable(error));
        QVERIFY(!EscribeDispositivo(QString(), "x", &error));
        QVERIFY(!error.isEmpty());
    }

    void pruebaDePuertoSerie()
    {
        Pseudoterminal pty;
        QVERIFY(!pty.esclavo.isEmpty());
        SaveSetting(QStringLiteral("Dispositivos"), QStringLiteral("COM2"), pty.esclavo);
        QString error;
        QVERIFY2(Dispositivos::PruebaPuertoSerie(2, QStringLiteral("9600,N,8,1"), &error), qPrintable(error));

        QVERIFY(!Dispositivos::PruebaPuertoSerie(2, QStringLiteral("9600;N;8;1"), &error));
        QVERIFY(error.contains(QStringLiteral("9600;N;8;1")));
        QVERIFY(!Dispositivos::PruebaPuertoSerie(0, QStringLiteral("9600,N,8,1"), &error));

        SaveSetting(QStringLiteral("Dispositivos"), QStringLiteral("COM4"), entorno->carpeta() + QStringLiteral("no-hay-puerto"));
        QVERIFY(!Dispositivos::PruebaPuertoSerie(4, QStringLiteral("9600,N,8,1"), &error));
        QVERIFY(error.contains(QStringLiteral("COM4")));
    }
};

QTEST_GUILESS_MAIN(TestDispositivos)
#include "tst_dispositivos.moc"
