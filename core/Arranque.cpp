/*
 * Takes the program from process start to a visible main window, and closes it down again on exit.
 * Main runs its steps in a fixed order because each feeds the next: gstrRuta must be set before
 * ConectaBD builds the SQLite path, and gConexion must be open before the parameter tables are
 * read. A step that cannot go on tells the user and ends with Termina; the full path creates the
 * window and returns Continua. SalirAplicacion writes the window's place under the same keys that
 * restauraVentana reads at the next start.
 */
#include "core/Arranque.h"

#include "core/CajonMod.h"
#include "core/CargaParametros.h"
#include "core/CompruebaVersion.h"
#include "core/ConfiguracionAplicacion.h"
#include "core/Esquema.h"
#include "core/FiltrosTeclado.h"
#include "core/GeneralPantallas.h"
#include "core/InicioMDIFrm.h"
#include "core/Pantallas.h"
#include "core/ReservaCaja.h"
#include "platform/Ajustes.h"
#include "platform/Mensajes.h"
#include "platform/Recordset.h"
#include "platform/Sistema.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QPointer>
#include <QSqlDatabase>

namespace {

// Becomes null by itself when the window is destroyed, which WA_DeleteOnClose makes happen on
// closing, so no reader is left with a dangling pointer.
QPointer<InicioMDIFrm> g_ventana;
// The real screens, each shown modally until it is closed, saved or not. A
// test may install its own recorder, or nothing at all (nullptr).
MuestraPantallaPrimeraEjecucion g_pantallasPrimeraEjecucion = [](const QString& nombre) {
    // The screen is owned here and destroyed once exec returns; a widget that is not a QDialog is
    // created and dropped without being shown.
    std::unique_ptr<QWidget> pantalla(CreaPantalla(nombre));
    if (auto* dialogo = qobject_cast<QDialog*>(pantalla.get()))
        dialogo->exec();
};

const QString kConfig = QStringLiteral("Config");

const QString kSinColumnasDeVenta = QStringLiteral(
    "No se ha podido actualizar la base de datos: a las líneas de los tickets les faltan las columnas de los tipos de "
    "IVA y recargo, y sin ellas no se puede grabar ninguna venta. Este puesto no abrirá la venta, la apertura ni el "
    "cierre de caja hasta que se actualice; el resto del programa se puede usar. Para actualizarla, cierre el programa y "
    "vuelva a arrancarlo cuando los demás puestos no estén usando la base de datos.");

void arrancaConfig()
{
    Sistema::ArrancaPrograma(QStringLiteral("config"));
}

void muestraPantalla(const QString& nombre)
{
    // Calling an empty std::function would throw, so an installed nullptr is tested for here.
    if (g_pantallasPrimeraEjecucion)
        g_pantallasPrimeraEjecucion(nombre);
}

// For a PARAMETROS table without rows. The screens run one at a time, and Main ends afterwards
// whatever was saved, so the values are read at the next start.
void primeraEjecucionA()
{
    MsgBox(QStringLiteral("Atención, es la primera vez que se arranca la aplicación. Introduzca a continuación los "
                          "Parámetros Básicos de Configuración y vuelva a arrancar el programa."),
           vbInformation, QStringLiteral("Primera ejecución - CONFIGURACIÓN"));
    muestraPantalla(QStringLiteral("DatosEmpresaFrm"));
    muestraPantalla(QStringLiteral("ParametrosFrm"));
    muestraPantalla(QStringLiteral("ParametrosHardFrm"));
}

// Reached when PARAMETROS has a row but PARAMETROS_HARD has none, hence the single screen.
void primeraEjecucionB()
{
    MsgBox(QStringLiteral("Atención, no se ha configurado el hardware del puesto. Introduzca a continuación los "
                          "Parámetros de Configuración y vuelva a arrancar el programa."),
           vbInformation, QStringLiteral("Primera ejecución - CONFIGURACIÓN"));
    muestraPantalla(QStringLiteral("ParametrosHardFrm"));
}

// Text that is not a whole number, such as "" or "12.5", gives the default instead of 0.
int ajusteEntero(const QString& clave, int defecto)
{
    bool ok = false;
    const int v = GetSetting(kConfig, clave, QString::number(defecto)).trimmed().toInt(&ok);
    return ok ? v : defecto;
}

void restauraVentana(QMainWindow& ventana)
{
    // The codes are those SalirAplicacion writes: 1 minimized, 2 maximized, 0 normal. Any other
    // number is treated as normal, the one case that uses the saved place and size.
    switch (ajusteEntero(QStringLiteral("Estado"), 0)) {
    case 1:
        ventana.showMinimized();
        break;
    case 2:
        ventana.showMaximized();
        break;
    default:
        // Place and size are stored in twips and converted both ways. At 15 twips to the pixel,
        // the default size of 9720 by 6900 is 648 by 460 pixels.
        ventana.move(Twips::APixeles(ajusteEntero(QStringLiteral("EstadoLeft"), 0)),
                     Twips::APixeles(ajusteEntero(QStringLiteral("EstadoTop"), 0)));
        ventana.resize(Twips::APixeles(ajusteEntero(QStringLiteral("EstadoWidth"), 9720)),
                       Twips::APixeles(ajusteEntero(QStringLiteral("EstadoHeight"), 6900)));
        // A place kept on a larger display, or off its edge, is brought
        // inside this one, frame included once the window manager framed it.
        MeteEnPantalla(&ventana);
        ventana.showNormal();
        MantenEnPantallaAlAbrir(&ventana);
        break;
    }
}

// What start-up derives from the ticket printer's setting; a value that does
// not convert keeps the earlier one and start-up goes on silently.
void ajustaImpresoras()
{
    // The serial ports of the printer and the drawer are opened and closed
    // once; a port that fails is skipped without a word (printing reports it).
    const auto pruebaPuerto = [](const QString& puerto, const QString& parametros) {
        const int numero = puerto.isEmpty() ? -1 : puerto.back().digitValue();
        // digitValue gives -1 for a character that is not a digit, so a name ending in a letter is
        // skipped just like an empty one.
        if (numero > 0)
            PruebaPuerto(numero, parametros);
    };
    if (gstrPuertoImpresion.contains(QLatin1String("COM"))) {
        pruebaPuerto(gstrPuertoImpresion, gstrParametrosPuertoImpresion);
    } else if (gstrPuertoImpresion.contains(QLatin1String("USB"))) {
        // For a USB printer the parameters field holds a font size, not serial settings: empty
        // gives 7, "9" gives 9, and "abc" leaves the size as it was.
        if (gstrParametrosPuertoImpresion.isEmpty()) {
            gintTamanoFuenteUSB = 7;
        } else {
            bool ok = false;
            const int tamano = gstrParametrosPuertoImpresion.trimmed().toInt(&ok);
            if (ok)
                gintTamanoFuenteUSB = tamano;
        }
    } else if (gstrPuertoImpresion == QLatin1String("Archivo Texto")) {
        // From here on the variable holds a file path instead of the choice "Archivo Texto".
        // Folder and name are joined without a separator, so gstrRuta has to end in one.
        gstrPuertoImpresion = gstrRuta
            + (gstrParametrosPuertoImpresion.isEmpty() ? QStringLiteral("Impresion.txt") : gstrParametrosPuertoImpresion);
    }
    if (gstrPuertoCajon.contains(QLatin1String("COM")))
        pruebaPuerto(gstrPuertoCajon, gstrParametrosPuertoCajon);
}

} // namespace

// Has to be called before Main to affect a first run; the function stays installed for the rest of
// the process.
void InstalaPantallasPrimeraEjecucion(MuestraPantallaPrimeraEjecucion muestra)
{
    g_pantallasPrimeraEjecucion = std::move(muestra);
}

// Null until Main has created the window, and again after it is closed.
QMainWindow* VentanaPrincipal()
{
    return g_ventana;
}

bool ConectaBD()
{
    // Replaces any earlier connection at once. Both failure paths below reset the pointer, so
    // after a false answer gConexion is null and the earlier connection is not restored.
    gConexion = std::make_unique<Conexion>();
    const QString servidor = GetSetting(kConfig, QStringLiteral("BaseDatos"));
    const bool esSQLite = servidor.isEmpty();
    const QString origen = esSQLite ? gstrRuta + QStringLiteral("Torvanela.mdb") : servidor;
    const QString driver = esSQLite ? QStringLiteral("QSQLITE") : QStringLiteral("QPSQL");
    if (!QSqlDatabase::isDriverAvailable(driver)) {
        gConexion.reset();
        MsgBox(QStringLiteral("No tiene usted configurado correctamente el equipo. El driver ODBC no fue creado. A "
                              "continuación se ejecutará el programa de configuración."),
               vbCritical);
        arrancaConfig();
        return false;
    }
    // Has to be worked out before Open, because opening a missing SQLite file creates it and the
    // test would then find it.
    const bool nueva = esSQLite && !QFile::exists(origen);
    try {
        gConexion->Open(origen);
        // An existing database without tables, such as a newly created PostgreSQL one, also gets
        // the schema here.
        if (nueva || BaseDatosVacia(*gConexion))
            CreaEsquema(*gConexion);
        return true;
    } catch (const ErrorBD& e) {
        // The connection goes first, since Windows does not delete a file that is still open. A
        // database that existed before is left in place on failure, because nueva is false for it.
        gConexion.reset();
        if (nueva) // never leave a half-made database behind for the next start
            for (const QString& sufijo : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
                QFile::remove(origen + sufijo);
        MsgBox(QStringLiteral("Error intentando conectar con la BD. El error fue: ") + e.Description, vbCritical, QString(),
               e.Detalle);
        return false;
    }
}

ResultadoArranque Main()
{
    // Taken before anything else, so a second copy ends without touching the database;
    // SalirAplicacion gives it back.
    if (!Sistema::AdquiereInstanciaUnica()) {
        MsgBox(QStringLiteral("No está permitido ejecutar dos aplicaciones iguales, ya que pueden perderse tickets."),
               vbInformation);
        return ResultadoArranque::Termina;
    }
    gstrRuta = Sistema::CarpetaPrograma();

    if (!ConfiguracionRegionalCorrecta()) {
        MsgBox(QStringLiteral("No tiene usted configurado correctamente el equipo. Tiene mal la configuración "
                              "regional. A continuación se ejecutará el programa de configuración."),
               vbInformation);
        arrancaConfig();
        return ResultadoArranque::Termina;
    }

    if (!ConectaBD())
        return ResultadoArranque::Termina;

    try {
        QString porQue;
        // A false answer does not end start-up: it is kept, with its reason, until both parameter
        // tables are loaded, and then decides whether the till is reserved or closed.
        const bool esquemaAlDia = CompruebaVersion(&porQue);

        Recordset rs(QStringLiteral("select * from PARAMETROS"), *gConexion);
        if (rs.Eof()) {
            primeraEjecucionA();
            return ResultadoArranque::Termina;
        }
        CargaParametrosAplicacion(rs);

        // The recordset is reused, so the PARAMETROS row must have been fully read by now.
        rs.Open(QStringLiteral("select * from PARAMETROS_HARD"), *gConexion);
        if (rs.Eof()) {
            primeraEjecucionB();
            return ResultadoArranque::Termina;
        }
        CargaParametrosHardware(rs);
        // When refused the program goes on without the till's screens.
        if (esquemaAlDia)
            ReservaCajaAlArrancar();
        else
            CierraCaja(kSinColumnasDeVenta, porQue);
    } catch (const ErrorBD& e) {
        MsgBox(QStringLiteral("Error intentando conectar con la BD. El error fue: ") + e.Description, vbCritical, QString(),
               e.Detalle);
        gConexion.reset();
        return ResultadoArranque::Termina;
    }

    g_ventana = new InicioMDIFrm;
    g_ventana->setAttribute(Qt::WA_DeleteOnClose);
    restauraVentana(*g_ventana);
    // Depends on the printer and drawer settings that CargaParametrosHardware has just loaded.
    ajustaImpresoras();
    return ResultadoArranque::Continua;
}

void SalirAplicacion()
{
    if (g_ventana) {
        const Qt::WindowStates estado = g_ventana->windowState();
        // Minimized is tested first, so a window minimized from the maximized state is saved as 1.
        const int valor = estado.testFlag(Qt::WindowMinimized) ? 1 : estado.testFlag(Qt::WindowMaximized) ? 2 : 0;
        SaveSetting(kConfig, QStringLiteral("Estado"), QString::number(valor));
        // x and y include the window frame, as move expects, while width and height leave it out,
        // as resize expects; the pairs must stay matched or the window would drift at each start.
        SaveSetting(kConfig, QStringLiteral("EstadoTop"), QString::number(Twips::DesdePixeles(g_ventana->y())));
        SaveSetting(kConfig, QStringLiteral("EstadoLeft"), QString::number(Twips::DesdePixeles(g_ventana->x())));
        SaveSetting(kConfig, QStringLiteral("EstadoHeight"), QString::number(Twips::DesdePixeles(g_ventana->height())));
        SaveSetting(kConfig, QStringLiteral("EstadoWidth"), QString::number(Twips::DesdePixeles(g_ventana->width())));
    }
    // Comes before the connection is closed, so the database can still be reached here.
    LiberaCaja();
    if (gConexion) {
        // An error on closing is swallowed so that the instance lock is still released and the
        // exit still requested.
        try {
            gConexion->Close();
        } catch (...) {
        }
        gConexion.reset();
    }
    Sistema::LiberaInstanciaUnica();
    // Asks the event loop to finish and returns at once; code after a call to SalirAplicacion
    // still runs.
    QCoreApplication::exit(0);
}
