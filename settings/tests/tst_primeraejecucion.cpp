// A new installation configured entirely through the program: start-up on a
// fresh database shows its first-run message and the three real screens,
// which are filled in with the keyboard and saved; the next start then
// reaches the main window with every setting loaded.
#include "core/Arranque.h"
#include "core/ClaveMod.h"
#include "masterdata/DatosEmpresaFrm.h"
#include "platform/Ajustes.h"
#include "platform/Regional.h"
#include "platform/Sistema.h"
#include "settings/ParametrosDatos.h"
#include "settings/ParametrosFrm.h"
#include "settings/ParametrosHardFrm.h"
#include "settings/tests/BaseAjustes.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QTest>

namespace {

// The company screen: name and tax id typed, Enter stores and closes.
void rellenaEmpresa(QDialog* d)
{
    QVERIFY(qobject_cast<DatosEmpresaFrm*>(d));
    QVERIFY(QTest::qWaitForWindowActive(d));
    escribe(Control<QLineEdit>(d, "Txts", 0), QStringLiteral("Mercería L'Àncora"));
    escribe(Control<QLineEdit>(d, "Txts", 2), QStringLiteral("B12345678"));
    QTest::keyClick(Control<QLineEdit>(d, "Txts", 2), Qt::Key_Return);
}

// The settings screen: a password typed twice, a closing phrase, then Grabar.
void rellenaParametros(QDialog* d)
{
    QVERIFY(qobject_cast<ParametrosFrm*>(d));
    QVERIFY(QTest::qWaitForWindowActive(d));
    escribe(Control<QLineEdit>(d, "Txts", 0), QStringLiteral("Tienda'1"));
    escribe(Control<QLineEdit>(d, "Txts", 1), QStringLiteral("Tienda'1"));
    escribe(Control<QLineEdit>(d, "Txts", 12), QStringLiteral("¡Hasta pronto, it's been a pleasure!"));
    Pulsa(Control<QPushButton>(d, "BtnGrabar"));
}

// The hardware screen: till 3, tickets drawn on the page printer, Enter.
void rellenaHardware(QDialog* d)
{
    QVERIFY(qobject_cast<ParametrosHardFrm*>(d));
    QVERIFY(QTest::qWaitForWindowActive(d));
    QComboBox* impresora = Control<QComboBox>(d, "CmbPuerto", 0);
    impresora->setFocus();
    for (int i = 0; i < 10 && impresora->currentText() != QLatin1String("USB"); ++i)
        QTest::keyClick(impresora, Qt::Key_Down);
    QCOMPARE(impresora->currentText(), QStringLiteral("USB"));
    escribe(Control<QLineEdit>(d, "Txts", 0), QStringLiteral("9"));
    escribe(Control<QLineEdit>(d, "Txts", 13), QStringLiteral("3"));
    QTest::keyClick(Control<QLineEdit>(d, "Txts", 13), Qt::Key_Return);
}

const QString kPrimeraVez = QStringLiteral(
    "Atención, es la primera vez que se arranca la aplicación. Introduzca a continuación los Parámetros Básicos de "
    "Configuración y vuelva a arrancar el programa.");
const QString kSinHardware = QStringLiteral(
    "Atención, no se ha configurado el hardware del puesto. Introduzca a continuación los Parámetros de "
    "Configuración y vuelva a arrancar el programa.");
const QString kHecho = QStringLiteral("Datos actualizados. Reinicie la aplicación para que los cambios surtan efecto.");
}

class TestPrimeraEjecucion : public QObject {
    Q_OBJECT

    std::unique_ptr<EntornoPrueba> entorno;
    std::unique_ptr<GuionMensajes> guion;
    std::unique_ptr<BaseDatosPrueba> bd;

    // An empty database on the row's engine, which start-up gives its schema.
    void preparaBase()
    {
        QFETCH(QString, motor);
        bd = std::make_unique<BaseDatosPrueba>(motor, entorno->carpeta());
        if (motor != QLatin1String("sqlite"))
            SaveSetting(QStringLiteral("Config"), QStringLiteral("BaseDatos"), bd->origen());
    }

    void termina()
    {
        delete VentanaPrincipal();
        gConexion.reset();
        Sistema::LiberaInstanciaUnica();
        ReiniciaConfiguracion();
    }

private slots:
    void initTestCase() { QVERIFY(PreparaListas()); }
    void init()
    {
        entorno = std::make_unique<EntornoPrueba>();
        Regional::GuardaFormatoFechaCorta(QStringLiteral("dd/MM/yyyy"));
        guion = std::make_unique<GuionMensajes>();
    }
    void cleanup()
    {
        termina();
        bd.reset();
        guion.reset();
        entorno.reset();
    }

    void baseNuevaSeConfiguraEnteraYArranca_data()
    {
        QTest::addColumn<QString>("motor");
        FilasPorMotor();
    }
    void baseNuevaSeConfiguraEnteraYArranca()
    {
        preparaBase();
        ConductorModales conductor;
        conductor.al(QStringLiteral("DatosEmpresaFrm"), rellenaEmpresa);
        conductor.al(QStringLiteral("ParametrosFrm"), rellenaParametros);
        conductor.al(QStringLiteral("ParametrosHardFrm"), rellenaHardware);

        QCOMPARE(Main(), ResultadoArranque::Termina);
        QCOMPARE(conductor.abiertos, (QStringList{"DatosEmpresaFrm", "ParametrosFrm", "ParametrosHardFrm"}));
        QVERIFY(!VentanaPrincipal());
        QCOMPARE(guion->textos.value(0), kPrimeraVez);
        QCOMPARE(guion->titulos.value(0), QStringLiteral("Primera ejecución - CONFIGURACIÓN"));
        // The fresh database's built-in rows carry the names the settings propose: no error.
        QVERIFY(guion->textos.filter(QStringLiteral("Se produjo un error: ")).isEmpty());
        QVERIFY(guion->textos.value(1).startsWith(QStringLiteral("Ha seleccionado usted el uso de códigos autonuméricos.")));
        QCOMPARE(guion->textos.mid(2), (QStringList{kHecho, kHecho}));

        Conexion& c = bd->conexion();
        const auto empresa = c.Consulta(QStringLiteral("select NOMBRE, CIF, TLFN from DATOS_EMPRESA")).filas;
        QCOMPARE(empresa.size(), size_t(1));
        QCOMPARE(empresa[0][0].toString(), QStringLiteral("Mercería L'Àncora"));
        QCOMPARE(empresa[0][1].toString(), QStringLiteral("B12345678"));
        QVERIFY(empresa[0][2].isNull());
        QCOMPARE(c.Consulta(QStringLiteral("select NUM_CAJA from PARAMETROS_HARD")).filas.at(0).at(0).toInt(), 1);
        QCOMPARE(GetSetting(QStringLiteral("Config"), QStringLiteral("NumCaja")), QStringLiteral("3"));

        // The next start finds every row and loads what the screens stored.
        termina();
        guion.reset(); // the old answerer uninstalls itself when it goes
        guion = std::make_unique<GuionMensajes>();
        QCOMPARE(Main(), ResultadoArranque::Continua);
        QVERIFY(VentanaPrincipal());
        QVERIFY2(guion->textos.isEmpty(), qPrintable(guion->textos.join('|')));
        QCOMPARE(conductor.abiertos.size(), 3); // nothing modal on the way to the main window
        QCOMPARE(gbytNumCaja, 3);
        QCOMPARE(gstrPalabraClave, QStringLiteral("Tienda'1"));
        QCOMPARE(gstrFraseFinal2, QStringLiteral("¡Hasta pronto, it's been a pleasure!"));
        QCOMPARE(gstrFraseFinal, QStringLiteral("          Gracias por su visita"));
        QCOMPARE(gstrOpcionTicket, QStringLiteral("Factura Simplificada"));
        QCOMPARE(gintLineasParaCorte, 8);
        QVERIFY(gblnImprimirTickets && gblnMostrarTotal && gblnCodArtAuto && gblnAnularTickets);
        QCOMPARE(gstrFormatoArt, QStringLiteral("000000"));
        QCOMPARE(gstrPuertoImpresion, QStringLiteral("USB"));
        QCOMPARE(gintTamanoFuenteUSB, 9);
        QCOMPARE(gstrPuertoCajon, QStringLiteral("Sin Cajón"));
    }

    void sinHardwareSoloSuPantalla_data()
    {
        QTest::addColumn<QString>("motor");
        FilasPorMotor();
    }
    void sinHardwareSoloSuPantalla()
    {
        preparaBase();
        // A first start that stored only the settings; the hardware screen was left.
        {
            ConductorModales conductor; // every screen closed unanswered
            QCOMPARE(Main(), ResultadoArranque::Termina);
            termina();
        }
        ValoresParametros v;
        v.maxRows = v.cantidadVenta = v.lineasCorte = QStringLiteral("1");
        v.papel = {QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1")};
        GrabaParametros(bd->conexion(), v);
        guion.reset(); // the old answerer uninstalls itself when it goes
        guion = std::make_unique<GuionMensajes>();

        ConductorModales conductor;
        conductor.al(QStringLiteral("ParametrosHardFrm"), rellenaHardware);
        QCOMPARE(Main(), ResultadoArranque::Termina);
        QCOMPARE(conductor.abiertos, QStringList{"ParametrosHardFrm"});
        QCOMPARE(guion->textos, (QStringList{kSinHardware, kHecho}));
        QVERIFY(!VentanaPrincipal());
        QCOMPARE(bd->conexion().Consulta(QStringLiteral("select PUERTO_IMPRESION from PARAMETROS_HARD")).filas.size(), size_t(1));
        QCOMPARE(GetSetting(QStringLiteral("Config"), QStringLiteral("NumCaja")), QStringLiteral("3"));
    }
};

QTEST_MAIN(TestPrimeraEjecucion)
#include "tst_primeraejecucion.moc"
