/*
 * Drives AbreCajon through the global settings it reads (drawer port, printer port and codes) and
 * checks the bytes that reach a file or a pseudoterminal, and the boxes shown. Each test starts
 * from the codes that init sets, chooses a port, creates its GuionMensajes before the call so that
 * the boxes are recorded, and only then opens the drawer. Device names such as LPT1 or COM2 are
 * mapped to test paths with SaveSetting under "Dispositivos". The last test calls PruebaPuerto
 * instead, which reports through its result and not through a box.
 */
#include "core/CajonMod.h"
#include "core/ConfiguracionAplicacion.h"
#include "platform/Ajustes.h"
#include "platform/ErrorBD.h"
#include "testsupport/Entorno.h"
#include "testsupport/Pseudoterminal.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {
// A file that cannot be opened gives a marker text, so a comparison tells a missing file from an
// empty one.
QByteArray leeArchivo(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no existe>");
}
}

class TestCajon : public QObject {
    Q_OBJECT
    std::unique_ptr<EntornoPrueba> entorno;

    // The codes sit at indexes 1 to 5; index 0 stays empty and adds no byte.
    void codigos(std::array<QString, 6> c) { gstrCodigosCajon = c; }

private slots:
    void init()
    {
        entorno = std::make_unique<EntornoPrueba>();
        ReiniciaConfiguracion();
        // The page printer's notice comes once over several openings, so each test has to start
        // with none given.
        ReiniciaAvisosCajon();
        Err::Clear();
        codigos({"", "27", "112", "0", "128", "128"});
    }
    void cleanup() { entorno.reset(); }

    // The bytes that reach a file for each set of codes: raw, one byte a
    // code, then CR LF.
    void bytesEnviadosPorCodigos_data()
    {
        QTest::addColumn<QStringList>("codigos");
        QTest::addColumn<QByteArray>("esperado");
        // A code above 127 must leave as a single byte: 128 encoded as UTF-8 would be two, 194 and
        // 128.
        QTest::newRow("propuestos") << QStringList{"27", "112", "0", "128", "128"} << Bytes({27, 112, 0, 128, 128, 13, 10});
        // An empty code is skipped, not sent as 0: four codes and CR LF make six bytes.
        QTest::newRow("tercero vacío") << QStringList{"27", "112", "", "128", "128"} << Bytes({27, 112, 128, 128, 13, 10});
        QTest::newRow("todos vacíos") << QStringList{"", "", "", "", ""} << Bytes({13, 10});
        QTest::newRow("extremos") << QStringList{"0", "255", "", "", ""} << Bytes({0, 255, 13, 10});
    }
    void bytesEnviadosPorCodigos()
    {
        QFETCH(QStringList, codigos);
        QFETCH(QByteArray, esperado);
        std::array<QString, 6> c;
        // The list counts from 0 and the codes from 1, so codigos[0] goes to c[1]. The fetched
        // list hides the member function of the same name, hence the direct assignment below.
        for (int i = 0; i < 5; ++i)
            c[size_t(i + 1)] = codigos[i];
        gstrCodigosCajon = c;
        const QString salida = entorno->carpeta() + QStringLiteral("cajon.bin");
        gstrPuertoCajon = salida;
        GuionMensajes guion;
        AbreCajon();
        QCOMPARE(guion.textos, QStringList());
        QCOMPARE(leeArchivo(salida), esperado);
    }

    void sinCajonNoAbreNada()
    {
        gstrPuertoCajon = QStringLiteral("Sin Cajón");
        // A file printer is set as well, so that falling back to the printer would create this
        // file and fail the test.
        gstrPuertoImpresion = entorno->carpeta() + QStringLiteral("Impresion.txt");
        GuionMensajes guion;
        AbreCajon();
        QVERIFY(guion.textos.isEmpty());
        QVERIFY(!QFile::exists(gstrPuertoImpresion));
    }

    void enImpresoraDeArchivoReescribeElArchivo()
    {
        gstrPuertoCajon = QStringLiteral("Impresora");
        gstrPuertoImpresion = entorno->carpeta() + QStringLiteral("Impresion.txt");
        {
            // The inner block closes the file before the drawer opens it. The old text has 18
            // bytes and the codes 7, so opening without truncating would leave 11 old bytes
            // behind.
            QFile f(gstrPuertoImpresion);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("TICKET ANTERIOR\r\r\n");
        }
        GuionMensajes guion;
        AbreCajon();
        QVERIFY(guion.textos.isEmpty());
        QCOMPARE(leeArchivo(gstrPuertoImpresion), Bytes({27, 112, 0, 128, 128, 13, 10}));
    }

    void enImpresoraLPT1VaAlDispositivoDeLPT1()
    {
        const QString lp = entorno->carpeta() + QStringLiteral("lp0");
        SaveSetting(QStringLiteral("Dispositivos"), QStringLiteral("LPT1"), lp);
        gstrPuertoCajon = QStringLiteral("Impresora");
        gstrPuertoImpresion = QStringLiteral("LPT1");
        GuionMensajes guion;
        AbreCajon();
        QVERIFY(guion.textos.isEmpty());
        QCOMPARE(leeArchivo(lp), Bytes({27, 112, 0, 128, 128, 13, 10}));
    }

    void enPuertoSerieLlegaAlDispositivo()
    {
        Pseudoterminal pty;
        QVERIFY(!pty.esclavo.isEmpty());
        SaveSetting(QStringLiteral("Dispositivos"), QStringLiteral("COM2"), pty.esclavo);
        gstrPuertoCajon = QStringLiteral("COM2");
        GuionMensajes guion;
        AbreCajon();
        QVERIFY(guion.textos.isEmpty());
        // Five codes and CR LF are 7 bytes. A terminal that turned LF into CR LF would end them in
        // 13, 13 and fail here.
        QCOMPARE(pty.lee(7), Bytes({27, 112, 0, 128, 128, 13, 10}));
    }

    // Every failure ends in one database error box and leaves nothing half
    // written; the caller goes on.
    void fallosSeInformanSinEscribir_data()
    {
        QTest::addColumn<QString>("puerto");
        QTest::addColumn<QString>("codigo3");
        QTest::addColumn<QString>("fragmento");
        QTest::newRow("código 300") << "cajon.bin" << "300" << "«300»";
        QTest::newRow("código con letras") << "cajon.bin" << "1a" << "«1a»";
        QTest::newRow("código negativo") << "cajon.bin" << "-1" << "«-1»";
        QTest::newRow("puerto vacío") << "" << "0" << "No se ha indicado";
        QTest::newRow("carpeta inexistente") << "no/hay/carpeta.bin" << "0" << "No se pudo abrir";
    }
    void fallosSeInformanSinEscribir()
    {
        QFETCH(QString, puerto);
        QFETCH(QString, codigo3);
        QFETCH(QString, fragmento);
        // Only the third code changes, so a bad one comes after two good ones; the file must still
        // not exist, not even with those two bytes.
        gstrCodigosCajon[3] = codigo3;
        // An empty port has to stay empty: with the folder put before it, it would be a path and
        // another failure.
        gstrPuertoCajon = puerto.isEmpty() ? QString() : entorno->carpeta() + puerto;
        Err::Set(7, QStringLiteral("error anterior"));
        GuionMensajes guion;
        AbreCajon();
        // The count comes first because a failed QCOMPARE leaves the function, before index 0 of
        // an empty list is read.
        QCOMPARE(guion.textos.size(), 1);
        QVERIFY2(guion.textos[0].startsWith(QStringLiteral("Se produjo un error: ")), qPrintable(guion.textos[0]));
        QVERIFY2(guion.textos[0].contains(fragmento), qPrintable(guion.textos[0]));
        QCOMPARE(guion.titulos[0], QStringLiteral("Error con la Base de Datos"));
        QVERIFY(!QFile::exists(entorno->carpeta() + QStringLiteral("cajon.bin")));
        // The caller's own pending error is left as it was.
        QCOMPARE(Err::Number(), 7L);
        QCOMPARE(Err::Description(), QStringLiteral("error anterior"));
    }

    void cajonEnImpresoraDePaginasAvisaUnaVez()
    {
        // "USB" taken as a file name would be relative to the current folder, so the test moves
        // into its own folder and looks there. The old folder is restored before the checks, since
        // a failing one returns at once.
        const QString antes = QDir::currentPath();
        QDir::setCurrent(entorno->carpeta());
        gstrPuertoCajon = QStringLiteral("Impresora");
        gstrPuertoImpresion = QStringLiteral("USB");
        GuionMensajes guion;
        AbreCajon();
        AbreCajon();
        QDir::setCurrent(antes);
        QCOMPARE(guion.textos.size(), 1);
        QVERIFY(guion.textos[0].contains(QStringLiteral("USB")));
        QVERIFY(!QFile::exists(entorno->carpeta() + QStringLiteral("USB")));
    }

    void pruebaDePuerto()
    {
        Pseudoterminal pty;
        SaveSetting(QStringLiteral("Dispositivos"), QStringLiteral("COM1"), pty.esclavo);
        QString error;
        QVERIFY2(PruebaPuerto(1, QStringLiteral("9600,N,8,1"), &error), qPrintable(error));
        QVERIFY(!PruebaPuerto(1, QStringLiteral("nada"), &error));
        // The settings text is the one accepted above, so what makes this call fail is the device
        // path, where nothing was created.
        SaveSetting(QStringLiteral("Dispositivos"), QStringLiteral("COM2"), entorno->carpeta() + QStringLiteral("sin-puerto"));
        QVERIFY(!PruebaPuerto(2, QStringLiteral("9600,N,8,1"), &error));
    }
};

// The class is defined in a .cpp file, so its moc output is included below it; the test slots are
// found through that metadata.
QTEST_MAIN(TestCajon)
#include "tst_cajon.moc"
