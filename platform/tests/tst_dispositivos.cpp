/*
 * Checks how port names turn into device paths, how the text of serial settings is parsed, and how
 * bytes reach a file or a serial port unchanged. Slots ending in _data fill the rows, and the slot
 * of the same name runs once per row. Where a serial port is needed, the test opens a
 * pseudo-terminal and maps a COM name to its slave side with SaveSetting, so name lookup, opening
 * and line setup run without hardware. That mapping has to be saved before the call under test.
 */
#include "platform/Ajustes.h"
#include "platform/Dispositivos.h"
#include "testsupport/Entorno.h"
#include "testsupport/Pseudoterminal.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <QFile>
#include <QTest>
#include <cerrno>

class TestDispositivos : public QObject {
    Q_OBJECT
    std::unique_ptr<EntornoPrueba> entorno;

private slots:
    // Qt Test runs this before each data row and cleanup after it, even when the row fails, so
    // entorno is never null inside a test.
    void init() { entorno = std::make_unique<EntornoPrueba>(); }
    void cleanup() { entorno.reset(); }

    void rutaDeCadaPuerto_data()
    {
        QTest::addColumn<QString>("puerto");
        QTest::addColumn<QString>("ruta");
        QTest::newRow("LPT1") << "LPT1" << "/dev/lp0";
        QTest::newRow("COM1") << "COM1" << "/dev/ttyS0";
        // COM names count from 1 and ttyS devices from 0, so COM4 is ttyS3.
        QTest::newRow("COM4") << "COM4" << "/dev/ttyS3";
        QTest::newRow("com2 minúsculas") << "com2" << "/dev/ttyS1";
        // Names match in any case, but a text that is no port comes back exactly as given,
        // capitals included, because it is used as a path.
        QTest::newRow("archivo") << "/tmp/Impresion.txt" << "/tmp/Impresion.txt";
        QTest::newRow("USB no es un puerto") << "USB" << "USB";
        // The whole name has to match: taking the first four characters would wrongly turn COM10
        // into /dev/ttyS0.
        QTest::newRow("COM10 no es un puerto") << "COM10" << "COM10";
        QTest::newRow("vacío") << "" << "";
    }
    void rutaDeCadaPuerto()
    {
        QFETCH(QString, puerto);
        QFETCH(QString, ruta);
        QCOMPARE(Dispositivos::Ruta(puerto), ruta);
    }

    // A saved path replaces the default of that one name; COM1, which has no setting here, keeps
    // /dev/ttyS0.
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
        // Parity and stop bits travel as int, so the rows cast the QSerialPort values and the test
        // casts the parsed ones before comparing.
        QTest::addColumn<int>("paridad");
        QTest::addColumn<int>("datos");
        QTest::addColumn<int>("parada");
        QTest::newRow("9600,N,8,1") << "9600,N,8,1" << true << 9600 << int(QSerialPort::NoParity) << 8 << int(QSerialPort::OneStop);
        QTest::newRow("19200,e,7,2") << "19200,e,7,2" << true << 19200 << int(QSerialPort::EvenParity) << 7 << int(QSerialPort::TwoStop);
        // One and a half stop bits are written with a dot, since a comma would split the text into
        // a fifth part.
        QTest::newRow("4800,O,5,1.5") << "4800,O,5,1.5" << true << 4800 << int(QSerialPort::OddParity) << 5 << int(QSerialPort::OneAndHalfStop);
        // In the rows that must be refused the zeros only fill the columns; the test returns
        // before it fetches them.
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
        // An empty optional must not be dereferenced, so a refused text ends the test here.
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
            // The block closes this file, which flushes the old text to disk before the write
            // under test opens the same path.
            QFile f(ruta);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("un ticket anterior mucho más largo\r\n");
        }
        // These values reveal unwanted conversions: 0 would end a C string, 128 and 255 would
        // change in a text encoding, and 13, 10 would show line end translation.
        const QByteArray datos = Bytes({27, 112, 0, 128, 255, 13, 10});
        QString error;
        QVERIFY2(EscribeDispositivo(ruta, datos, &error), qPrintable(error));
        QFile f(ruta);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The old text is longer than these seven bytes, so its tail would still be here if the
        // write did not empty the file first.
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

    // Every write to a serial port puts the configured settings on it first,
    // whatever the port had; a configuration that cannot be applied writes
    // nothing and says why.
    void escribeConLaConfiguracionDelPuerto_data()
    {
        QTest::addColumn<QString>("configuracion");
        // A termios speed constant to compare with cfgetospeed, or -1 when the write must be
        // refused.
        QTest::addColumn<int>("velocidad");
        QTest::addColumn<int>("paridad"); // the PARENB | PARODD | CMSPAR bits
        QTest::addColumn<bool>("dosParada");
        QTest::newRow("9600,N,8,1") << "9600,N,8,1" << int(B9600) << 0 << false;
        QTest::newRow("4800,E,7,2") << "4800,E,7,2" << int(B4800) << int(PARENB) << true;
        QTest::newRow("19200,O,8,1") << "19200,O,8,1" << int(B19200) << int(PARENB | PARODD) << false;
        // With CMSPAR the parity bit is fixed: PARODD set means mark, and PARODD clear, as in the
        // next row, means space.
        QTest::newRow("115200,M,7,1") << "115200,M,7,1" << int(B115200) << int(PARENB | PARODD | CMSPAR) << false;
        QTest::newRow("2400,S,8,1") << "2400,S,8,1" << int(B2400) << int(PARENB | CMSPAR) << false;
        QTest::newRow("velocidad rara") << "9601,N,8,1" << -1 << 0 << false;
        QTest::newRow("mal escrita") << "9600;N;8;1" << -1 << 0 << false;
    }
    void escribeConLaConfiguracionDelPuerto()
    {
        QFETCH(QString, configuracion);
        QFETCH(int, velocidad);
        QFETCH(int, paridad);
        QFETCH(bool, dosParada);
        Pseudoterminal pty;
        QVERIFY(!pty.esclavo.isEmpty());
        SaveSetting(QStringLiteral("Dispositivos"), QStringLiteral("COM3"), pty.esclavo);
        // The port left at another speed and with hardware flow control, as
        // another program might leave it: a printer that does not drive CTS
        // would then never get the bytes.
        const int fd = ::open(QFile::encodeName(pty.esclavo).constData(), O_RDWR | O_NOCTTY);
        // This descriptor stays open across the write, so the line settings can be set before it
        // and read back after it. O_NOCTTY keeps the terminal from becoming the controlling one of
        // the test process.
        QVERIFY(fd >= 0);
        termios t{};
        QCOMPARE(::tcgetattr(fd, &t), 0);
        ::cfsetospeed(&t, B1200);
        ::cfsetispeed(&t, B1200);
        t.c_cflag |= CRTSCTS;
        // No row asks for 1200 baud, so finding B1200 afterwards proves that the speed was not
        // touched.
        QCOMPARE(::tcsetattr(fd, TCSANOW, &t), 0);

        const QByteArray datos = Bytes({'T', 27, 112, 0, 13, 10});
        QString error;
        const bool escrito = EscribeDispositivo(QStringLiteral("COM3"), datos, &error, configuracion);
        QCOMPARE(::tcgetattr(fd, &t), 0);
        ::close(fd);
        if (velocidad < 0) {
            QVERIFY(!escrito);
            // The message has to quote the configuration as it was written, so the user can find
            // the wrong setting.
            QVERIFY2(error.contains(configuracion), qPrintable(error));
            QCOMPARE(::cfgetospeed(&t), speed_t(B1200));
            return;
        }
        QVERIFY2(escrito, qPrintable(error));
        QCOMPARE(pty.lee(datos.size()), datos); // raw: nothing added or translated
        QCOMPARE(int(::cfgetospeed(&t)), velocidad);
        QCOMPARE(bool(t.c_cflag & CSTOPB), dosParada);
        QVERIFY(!(t.c_cflag & CRTSCTS));
        // A pseudo-terminal always keeps 8 bits and no parity check (the
        // kernel puts CS8 back and clears PARENB); the kind of parity stays.
        QCOMPARE(int(t.c_cflag & (PARODD | CMSPAR)), paridad & int(PARODD | CMSPAR));
    }

    void salidaQueNoSePuedeAbrir()
    {
        QString error;
        // The parent folders do not exist and the write does not create them, so opening fails.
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
        // The port is given by number: 2 is looked up as COM2, which now leads to the
        // pseudo-terminal.
        QVERIFY2(Dispositivos::PruebaPuertoSerie(2, QStringLiteral("9600,N,8,1"), &error), qPrintable(error));

        QVERIFY(!Dispositivos::PruebaPuertoSerie(2, QStringLiteral("9600;N;8;1"), &error));
        QVERIFY(error.contains(QStringLiteral("9600;N;8;1")));
        // Port numbers start at 1, so 0 is refused even with a valid configuration.
        QVERIFY(!Dispositivos::PruebaPuertoSerie(0, QStringLiteral("9600,N,8,1"), &error));

        SaveSetting(QStringLiteral("Dispositivos"), QStringLiteral("COM4"), entorno->carpeta() + QStringLiteral("no-hay-puerto"));
        QVERIFY(!Dispositivos::PruebaPuertoSerie(4, QStringLiteral("9600,N,8,1"), &error));
        // The message must name the port the user chose, although what failed to open is the path
        // it maps to.
        QVERIFY(error.contains(QStringLiteral("COM4")));
    }
};

// The guiless main creates a QCoreApplication, so these tests run without a display.
QTEST_GUILESS_MAIN(TestDispositivos)
#include "tst_dispositivos.moc"
