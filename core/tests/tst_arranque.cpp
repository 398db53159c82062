/*
 * Runs the whole start-up, Main, against a real database and checks its result, the messages, the
 * screens asked for, the window's place and the configuration globals. Most tests begin with
 * preparaBase, where a first start creates the schema and its traces are cleared; they then fill
 * the parameter tables and saved settings and call Main again. Several starts share one process,
 * so termina has to come between them: the window, the held till, the connection and the
 * single-instance lock would otherwise carry over into the next one.
 */
#include "core/Arranque.h"
#include "core/AccesoFrm.h"
#include "core/ClaveMod.h"
#include "core/ConfiguracionAplicacion.h"
#include "core/GeneralMod.h"
#include "core/Esquema.h"
#include "core/ReservaCaja.h"
#include "platform/Ajustes.h"
#include "platform/AvisoEspera.h"
#include "platform/Transaccion.h"
#include "platform/Regional.h"
#include "platform/Sistema.h"
#include "testsupport/Entorno.h"
#include "testsupport/ProgramaPrueba.h"

#include <QFile>
#include <QGuiApplication>
#include <QSettings>
#include <QLockFile>
#include <QMainWindow>
#include <QStandardPaths>
#include <QScreen>
#include <QTest>

#include <sys/stat.h>

namespace {

// The port goes inside quotes but the parameters are spliced in as raw SQL, so a caller passes
// either Null or a literal with its own quotes, such as '9'. The row belongs to till 1, the number
// start-up uses when no other is saved.
void llenaParametrosHard(Conexion& c, const QString& puerto = QStringLiteral("LPT1"), const QString& parametros = QStringLiteral("Null"))
{
    c.Execute(QStringLiteral("insert into PARAMETROS_HARD (NUM_CAJA, PUERTO_IMPRESION, PARAMETROS_PUERTO_IMPRESION, "
                             "PUERTO_CAJON, CAJON_1, CAJON_2) values (1, '%1', %2, 'Sin Cajón', '27', '112')")
                  .arg(puerto, parametros));
}

} // namespace

class TestArranque : public QObject {
    Q_OBJECT

    std::unique_ptr<EntornoPrueba> entorno;
    std::unique_ptr<GuionMensajes> guion;
    // The test's own access to the database, apart from the program's gConexion. It stays usable
    // after termina has closed the program's side.
    std::unique_ptr<BaseDatosPrueba> bd;
    // Names of the first-start screens in the order start-up asked for them; no real screen opens.
    QStringList pantallas;
    // Paths of the programs start-up tried to launch; the installed launcher records them and runs
    // nothing.
    QStringList lanzados;

    // A database with the schema the program makes, on the row's engine.
    Conexion& preparaBase()
    {
        // Reads the current data row, so a test that calls this needs a data function with a
        // "motor" column.
        QFETCH(QString, motor);
        bd = std::make_unique<BaseDatosPrueba>(motor, entorno->carpeta());
        // SQLite needs no setting, as start-up then uses the file in the environment's folder.
        // Another engine has to be named in the settings before Main, or the schema would be made
        // in that file instead.
        if (motor != QStringLiteral("sqlite"))
            SaveSetting(QStringLiteral("Config"), QStringLiteral("BaseDatos"), bd->origen());
        // The program creates the schema on its first connection.
        InstalaPantallasPrimeraEjecucion(nullptr);
        // The result is of no interest here: on an empty database the start ends after the
        // first-start screens, and only the schema it leaves behind matters.
        const ResultadoArranque r = Main();
        Q_UNUSED(r);
        termina();
        // Assigning directly would build the new recorder first and destroy the old one after it,
        // and that would take the new answerer away.
        guion.reset(); // the old answerer uninstalls itself when it goes
        guion = std::make_unique<GuionMensajes>();
        InstalaPantallasPrimeraEjecucion([this](const QString& p) { pantallas << p; });
        return bd->conexion();
    }

    // Returns the process to its state before a start. The window goes while the connection is
    // still open, the till is released before the connection is dropped, and the instance lock is
    // freed so that the next Main is not refused as a second copy.
    void termina()
    {
        if (QMainWindow* v = VentanaPrincipal())
            delete v;
        LiberaCaja();
        gConexion.reset();
        Sistema::LiberaInstanciaUnica();
        ReiniciaConfiguracion();
        MarcaClaveIlegible(false);
    }

private slots:
    void init()
    {
        entorno = std::make_unique<EntornoPrueba>();
        // Start-up goes on only with a four-digit year in the short date; without this line the
        // tests would stop at the regional check instead of reaching what they examine.
        Regional::GuardaFormatoFechaCorta(QStringLiteral("dd/MM/yyyy"));
        guion = std::make_unique<GuionMensajes>();
        pantallas.clear();
        lanzados.clear();
        InstalaPantallasPrimeraEjecucion([this](const QString& p) { pantallas << p; });
        // Answering true makes the launch count as done, so start-up follows its normal path.
        Sistema::InstalaLanzador([this](const QString& ruta) { lanzados << ruta; return true; });
    }
    void cleanup()
    {
        // The program's connection must be closed before the test database is released, and the
        // environment that holds its folder goes after both.
        termina();
        bd.reset();
        guion.reset();
        entorno.reset();
        Sistema::InstalaLanzador(nullptr);
        InstalaPantallasPrimeraEjecucion(nullptr);
    }

    void segundaCopiaSeRechazaSinTocarNada()
    {
        // Takes the same lock file the program uses, as another running copy would. A zero wait
        // makes the attempt succeed or fail at once.
        QLockFile otraCopia(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) + QStringLiteral("/Torvanela.lock"));
        QVERIFY(otraCopia.tryLock(0));
        QCOMPARE(Main(), ResultadoArranque::Termina);
        QCOMPARE(guion->textos, QStringList{QStringLiteral("No está permitido ejecutar dos aplicaciones iguales, ya que pueden perderse tickets.")});
        // With no connection and no file, the refusal is shown to come before any work on the
        // database.
        QVERIFY(!gConexion);
        QVERIFY(!QFile::exists(entorno->carpeta() + QStringLiteral("Torvanela.mdb")));
    }

    void fechaCortaSinAnhoCompletoArrancaConfig()
    {
        // The two-digit year replaces the format set in init and is the only thing wrong with this
        // start.
        Regional::GuardaFormatoFechaCorta(QStringLiteral("dd/MM/yy"));
        QCOMPARE(Main(), ResultadoArranque::Termina);
        QCOMPARE(guion->textos.size(), 1);
        QVERIFY(guion->textos[0].startsWith(QStringLiteral("No tiene usted configurado correctamente el equipo. Tiene mal la configuración regional.")));
        // The configuration program is looked for in the application's folder, and is launched
        // once.
        QCOMPARE(lanzados, QStringList{entorno->carpeta() + QStringLiteral("config")});
        QVERIFY(!gConexion);
        QVERIFY(!QFile::exists(entorno->carpeta() + QStringLiteral("Torvanela.mdb")));
    }

    void baseNuevaPasaPorLasTresPantallas_data()
    {
        QTest::addColumn<QString>("motor");
        FilasPorMotor();
    }
    void baseNuevaPasaPorLasTresPantallas()
    {
        Conexion& c = preparaBase();
        // The screens save their rows; the run ends all the same.
        InstalaPantallasPrimeraEjecucion([&](const QString& p) {
            // This handler replaces the one preparaBase installed, so it has to record the names
            // as well as fill the tables.
            pantallas << p;
            if (p == QStringLiteral("ParametrosFrm"))
                LlenaParametros(c);
            if (p == QStringLiteral("ParametrosHardFrm"))
                llenaParametrosHard(c);
        });
        // The schema exists but holds no parameters: the empty table, not an absent file, is what
        // marks a first start here.
        QCOMPARE(c.Consulta(QStringLiteral("select * from PARAMETROS")).filas.size(), size_t(0));
        QCOMPARE(Main(), ResultadoArranque::Termina);
        QCOMPARE(guion->titulos.value(0), QStringLiteral("Primera ejecución - CONFIGURACIÓN"));
        QVERIFY(guion->textos.value(0).startsWith(QStringLiteral("Atención, es la primera vez que se arranca la aplicación.")));
        // The order counts as well as the names: the shop's data, then the parameters, then this
        // till's hardware.
        QCOMPARE(pantallas, (QStringList{"DatosEmpresaFrm", "ParametrosFrm", "ParametrosHardFrm"}));
        QVERIFY(!VentanaPrincipal());
        // Clears the ended start, so that the second one depends on the stored rows alone.
        termina();

        // The next start finds the rows and reaches the main window.
        QCOMPARE(Main(), ResultadoArranque::Continua);
        QVERIFY(VentanaPrincipal());
    }

    void sinHardwarePasaSoloPorSuPantalla_data()
    {
        QTest::addColumn<QString>("motor");
        FilasPorMotor();
    }
    void sinHardwarePasaSoloPorSuPantalla()
    {
        Conexion& c = preparaBase();
        // Only the general parameters are filled. With PARAMETROS_HARD empty, start-up skips the
        // two earlier screens and asks for the hardware alone.
        LlenaParametros(c);
        QCOMPARE(Main(), ResultadoArranque::Termina);
        QVERIFY2(guion->textos.value(0).startsWith(QStringLiteral("Atención, no se ha configurado el hardware del puesto.")), qPrintable(guion->textos.join("|")));
        QCOMPARE(pantallas, QStringList{"ParametrosHardFrm"});
        QVERIFY(!VentanaPrincipal());
    }

    void ventanaVuelveDondeSeDejo_data()
    {
        QTest::addColumn<QString>("motor");
        FilasPorMotor();
    }
    void ventanaVuelveDondeSeDejo()
    {
        Conexion& c = preparaBase();
        LlenaParametros(c);
        llenaParametrosHard(c);

        // No saved geometry: normal, at 0,0, 9720 x 6900 twips.
        QCOMPARE(Main(), ResultadoArranque::Continua);
        QMainWindow* v = VentanaPrincipal();
        QVERIFY(v);
        QVERIFY(!v->isMaximized() && !v->isMinimized());
        // Places are kept in twips, 15 to the pixel: 9720 / 15 = 648 wide and 6900 / 15 = 460
        // high.
        QCOMPARE(v->size(), QSize(9720 / 15, 6900 / 15));
        QCOMPARE(v->pos(), QPoint(0, 0));
        QVERIFY(guion->textos.isEmpty());

        // Leaving while minimised stores state 1; the next start opens minimised.
        v->showMinimized();
        // Leaving is what stores the state and the place; termina only deletes the window.
        SalirAplicacion();
        QCOMPARE(GetSetting(QStringLiteral("Config"), QStringLiteral("Estado")), QStringLiteral("1"));
        QVERIFY(!GetSetting(QStringLiteral("Config"), QStringLiteral("EstadoWidth")).isEmpty());
        termina();
        QCOMPARE(Main(), ResultadoArranque::Continua);
        QVERIFY(VentanaPrincipal()->isMinimized());
        termina();

        // State 2 opens maximised; the saved place is not applied.
        SaveSetting(QStringLiteral("Config"), QStringLiteral("Estado"), QStringLiteral("2"));
        SaveSetting(QStringLiteral("Config"), QStringLiteral("EstadoLeft"), QStringLiteral("1500"));
        SaveSetting(QStringLiteral("Config"), QStringLiteral("EstadoWidth"), QStringLiteral("3000"));
        QCOMPARE(Main(), ResultadoArranque::Continua);
        QVERIFY(VentanaPrincipal()->isMaximized());

        // State 0 applies the saved place.
        termina();
        // The left and width saved for the maximised case are still there: 1500 / 15 = 100 and
        // 3000 / 15 = 200 pixels. The top added below gives 300 / 15 = 20.
        SaveSetting(QStringLiteral("Config"), QStringLiteral("Estado"), QStringLiteral("0"));
        SaveSetting(QStringLiteral("Config"), QStringLiteral("EstadoTop"), QStringLiteral("300"));
        QCOMPARE(Main(), ResultadoArranque::Continua);
        QCOMPARE(VentanaPrincipal()->pos(), QPoint(100, 20));
        QCOMPARE(VentanaPrincipal()->width(), 200);
    }

    // A place kept on a larger display, or off this one's edge, is brought
    // inside this display's available area, frame and all.
    void ventanaGuardadaSeMeteEnLaPantalla_data()
    {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<int>("izquierda");
        QTest::addColumn<int>("arriba");
        QTest::addColumn<int>("ancho");
        QTest::addColumn<int>("alto");
        // The rows are built from the display the test runs on, so they overflow it whatever its
        // size. The pixels are turned into twips, the unit of the saved settings.
        const QSize pantalla = QGuiApplication::primaryScreen()->availableGeometry().size();
        const int w = pantalla.width() * 15;
        const int h = pantalla.height() * 15;
        for (const QString& motor : MotoresDePrueba()) {
            const QByteArray m = motor.toUtf8();
            // Larger than the available area by 256 pixels across and 32 down, so the size itself
            // has to shrink.
            QTest::newRow(m + " mayor que la pantalla") << motor << 0 << 0 << w + 256 * 15 << h + 32 * 15;
            // The corner lies 100 pixels from the right edge and 50 from the bottom, while the
            // window is 648 by 460: most of it would be out of view.
            QTest::newRow(m + " fuera por la derecha y abajo") << motor << w - 100 * 15 << h - 50 * 15 << 9720 << 6900;
            // Negative places, about 266 pixels left of the display and 133 above it, where the
            // title bar could not be reached.
            QTest::newRow(m + " fuera por la izquierda y arriba") << motor << -4000 << -2000 << 9720 << 6900;
        }
    }
    void ventanaGuardadaSeMeteEnLaPantalla()
    {
        QFETCH(int, izquierda);
        QFETCH(int, arriba);
        QFETCH(int, ancho);
        QFETCH(int, alto);
        Conexion& c = preparaBase();
        LlenaParametros(c);
        llenaParametrosHard(c);
        SaveSetting(QStringLiteral("Config"), QStringLiteral("Estado"), QStringLiteral("0"));
        SaveSetting(QStringLiteral("Config"), QStringLiteral("EstadoLeft"), QString::number(izquierda));
        SaveSetting(QStringLiteral("Config"), QStringLiteral("EstadoTop"), QString::number(arriba));
        SaveSetting(QStringLiteral("Config"), QStringLiteral("EstadoWidth"), QString::number(ancho));
        SaveSetting(QStringLiteral("Config"), QStringLiteral("EstadoHeight"), QString::number(alto));
        QCOMPARE(Main(), ResultadoArranque::Continua);
        QMainWindow* v = VentanaPrincipal();
        QVERIFY(v);
        // The frame's measures are known only once the window is on screen; before that,
        // frameGeometry could leave out the title bar.
        QVERIFY(QTest::qWaitForWindowExposed(v));
        QCoreApplication::processEvents();
        const QRect zona = v->screen()->availableGeometry();
        const QRect marco = v->frameGeometry();
        QVERIFY2(zona.contains(marco), qPrintable(QStringLiteral("ventana en %1,%2 %3x%4; pantalla %5x%6")
                                                      .arg(marco.x()).arg(marco.y()).arg(marco.width()).arg(marco.height())
                                                      .arg(zona.width()).arg(zona.height())));
        // A place that fits keeps its size.
        if (ancho / 15 + 50 < zona.width() && alto / 15 + 50 < zona.height())
            QCOMPARE(v->size(), QSize(ancho / 15, alto / 15));
        // A window manager frames the window once shown and moves it to do
        // so: it is brought inside again, title bar and all.
        v->move(zona.right() - 40, zona.bottom() - 30);
        // The window comes back in answer to events after the move, not within it, so the
        // condition is polled until it holds or the time runs out.
        QTRY_VERIFY2(zona.contains(v->frameGeometry()), qPrintable(QStringLiteral("tras enmarcarla en %1,%2").arg(v->x()).arg(v->y())));
    }

    void ajustesIlegiblesSeAvisanYLaCargaSigue_data()
    {
        QTest::addColumn<QString>("motor");
        FilasPorMotor();
    }
    void ajustesIlegiblesSeAvisanYLaCargaSigue()
    {
        Conexion& c = preparaBase();
        // A mix of readable values, Null flags and a lower-case 's', so one start shows both what
        // is reported and what is quietly taken as false.
        LlenaParametros(c, {{"ARQUEO_CIEGO", "Null"}, {"ACCESO_CAJA", "'S'"}, {"OPCION_IMPRIMIR", "Null"},
                            {"OPCION_IVA", "'IGIC'"}, {"OPCION_TICKET", "''"}, {"DEPENDIENTE_DEFECTO", "3"},
                            {"IMPRIMIR_TICKETS", "'s'"}, {"MOSTRAR_TOTAL", "'S'"}});
        // Dropping the column makes its reading fail outright, unlike a column that is there and
        // holds Null.
        c.Execute(QStringLiteral("alter table PARAMETROS drop column IVA_DESGLOSADO"));
        llenaParametrosHard(c, QStringLiteral("USB"));

        QCOMPARE(Main(), ResultadoArranque::Continua);
        // One pair of messages for the missing column, one for the flag without value.
        QCOMPARE(guion->textos.size(), 4);
        // Each failure gives a notice followed by its detail, so the notices stand at 0 and 2 and
        // the details at 1 and 3.
        for (int i : {0, 2})
            QVERIFY(guion->textos[i].startsWith(QStringLiteral("ATENCIÓN: No se encontró un parámetro de configuración")));
        QVERIFY(guion->textos[1].startsWith(QStringLiteral("El error concreto fue: ")));
        // The dropped column is reported in the second pair, so the flag without a value was met
        // before it.
        QVERIFY(guion->textos[3].contains(QStringLiteral("IVA_DESGLOSADO")));
        QCOMPARE(guion->titulos[0], QStringLiteral("Torvanela"));
        QCOMPARE(guion->botones[0], int(vbOKOnly));

        QVERIFY(!gblnArqueoCiego);
        QVERIFY(gblnAccesoCaja); // loading went on after the failures
        QVERIFY(!gblnIVADesglosado);
        // This flag and ARQUEO_CIEGO are both Null and both end false, yet a single pair of
        // messages covers Null values: not every Null is reported.
        QVERIFY(!gblnOpcionImprimir);
        QVERIFY(!gblnImprimirTickets); // 's' is not 'S'
        QVERIFY(gblnMostrarTotal);
        QCOMPARE(gstrOpcionIVA, QStringLiteral("IGIC"));
        QCOMPARE(gstrOpcionCIF, QStringLiteral("CIF"));
        QCOMPARE(gstrOpcionTicket, QStringLiteral("Factura Simplificada"));
        QCOMPARE(gstrDependienteActual, QStringLiteral("3"));
        QCOMPARE(gbytNumCaja, 1);
        QVERIFY(gblnSeparacionArt);
        QVERIFY(!gblnDtoTicket);
        QCOMPARE(gstrPalabraClave, QString());
        // A USB printer whose parameters are Null gets font size 7.
        QCOMPARE(gintTamanoFuenteUSB, 7);
    }

    // The settings screen takes up to six digits for the grids' row limit;
    // start-up reads every one of them without a word.
    void limiteDeFilasDeSeisCifras_data()
    {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<int>("maximo");
        // 32768 is the first number a signed 16-bit integer cannot hold, and 999999 is the largest
        // of six digits.
        for (const QString& motor : MotoresDePrueba())
            for (int maximo : {32768, 999999})
                QTest::addRow("%s %d", qPrintable(motor), maximo) << motor << maximo;
    }
    void limiteDeFilasDeSeisCifras()
    {
        QFETCH(int, maximo);
        Conexion& c = preparaBase();
        LlenaParametros(c, {{QStringLiteral("MAXROWS"), QString::number(maximo)}});
        llenaParametrosHard(c);
        QCOMPARE(Main(), ResultadoArranque::Continua);
        // Checked apart from the value, since start-up reports a setting it cannot read and still
        // continues.
        QCOMPARE(guion->textos, QStringList());
        QCOMPARE(gintMaxRows, maximo);
    }

    // A stored password that cannot be read keeps the guarded entries shut and
    // says how to set a new one; it never lets everyone in.
    void claveIlegibleCierraLasPuertas_data()
    {
        QTest::addColumn<QString>("motor");
        FilasPorMotor();
    }
    void claveIlegibleCierraLasPuertas()
    {
        Conexion& c = preparaBase();
        // Reading takes 2 from the second character, and 2 - 2 = 0 is a code the transform
        // refuses, so the whole password counts as unreadable.
        const QString ilegible = QStringLiteral("a") + QChar(2); // reads back as a NUL
        LlenaParametros(c, {{"PALABRA_CLAVE", LiteralSQL(ilegible)}});
        llenaParametrosHard(c);

        QCOMPARE(Main(), ResultadoArranque::Continua);
        QVERIFY2(guion->textos.join(QLatin1Char('|')).contains(QString::fromUtf8(MensajeClaveIlegible)),
                 qPrintable(guion->textos.join(QLatin1Char('|'))));
        QVERIFY(ClaveIlegible());
        // Drops the start-up messages, so that the next check sees only what PideClave says.
        guion->textos.clear();
        // The refusal comes without opening the dialog: no key strokes are queued here, so an open
        // one would wait for ever.
        QVERIFY(!PideClave());
        QCOMPARE(guion->textos, QStringList{QString::fromUtf8(MensajeClaveIlegible)});
    }

    // The database the program makes and the settings store that may hold a
    // server password are this user's alone, and stay so as they are written.
    void archivosSoloDelUsuario()
    {
        // Read and write for the owner and nothing else. The umask set below would leave an
        // ordinary new file readable by everyone, so these permissions have to come from the
        // program.
        const QFileDevice::Permissions propios = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
        // Qt reports the current user's rights next to the owner's. They are masked out, since for
        // the owner they merely repeat the same bits.
        const auto soloPropios = [&](const QString& ruta) {
            const QFileDevice::Permissions p = QFile::permissions(ruta)
                & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
            return p == propios;
        };
        ::umask(022);
        InstalaPantallasPrimeraEjecucion(nullptr);
        QCOMPARE(Main(), ResultadoArranque::Termina); // a new database: the first-start screens
        const QString base = gstrRuta + QStringLiteral("Torvanela.mdb");
        QVERIFY(QFile::exists(base));
        QVERIFY2(soloPropios(base), qPrintable(QString::number(int(QFile::permissions(base)), 16)));
        // Lets go of the program's connection before the test opens the same file on its own.
        gConexion.reset();
        Conexion c;
        c.Open(base);
        // A write brings the write-ahead files into being if the database uses them; they hold
        // data too, so they are checked whenever they exist.
        c.Execute(QStringLiteral("insert into PROVINCIAS (PROVINCIA) values ('X')"));
        for (const QString& sufijo : {QStringLiteral("-wal"), QStringLiteral("-shm")})
            if (QFile::exists(base + sufijo))
                QVERIFY2(soloPropios(base + sufijo), qPrintable(sufijo));
        c.Close();
        SaveSetting(QStringLiteral("Config"), QStringLiteral("BaseDatos"), QStringLiteral("postgresql://u:secreto@h/db"));
        // This object is made only to learn the path of the settings file.
        const QString ajustes = QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Torvanela"),
                                          QStringLiteral("Torvanela")).fileName();
        QVERIFY2(soloPropios(ajustes), qPrintable(ajustes));
        // Saving again rewrites the file, and the rewritten one must be just as closed.
        SaveSetting(QStringLiteral("Config"), QStringLiteral("NumCaja"), QStringLiteral("2"));
        QVERIFY(soloPropios(ajustes));
    }

    // The sale lines lack the columns of their rates and another session
    // holds them past the wait (told while it lasts): the program opens,
    // says why this till cannot sell, and keeps its sale screen shut.
    void esquemaSinActualizarNoAbreLaVenta_data()
    {
        QTest::addColumn<QString>("motor");
        FilasPorMotor();
    }
    void esquemaSinActualizarNoAbreLaVenta()
    {
        QFETCH(QString, motor);
        Conexion& c = preparaBase();
        LlenaParametros(c);
        llenaParametrosHard(c);
        // The index goes first because it depends on the columns: SQLite refuses to drop a column
        // that an index uses.
        c.Execute(QStringLiteral("DROP INDEX \"%1\"").arg(QLatin1String(IndiceLineasSinTasa)));
        for (const char* columna : {ColumnaPorcentajeIVA, ColumnaPorcentajeRE})
            c.Execute(QStringLiteral("ALTER TABLE TICKETS_ARTICULOS DROP COLUMN %1").arg(QLatin1String(columna)));
        // A report of the back office holding the lines (on the file, any
        // write holds the whole database).
        Conexion otra;
        otra.Open(bd->origen());
        // The transaction stays open for the whole of Main, so the lock outlasts start-up's wait.
        otra.BeginTrans();
        // On SQLite a delete takes the write lock even when it matches no row. On PostgreSQL this
        // lock mode conflicts only with the exclusive one that ALTER TABLE needs, so ordinary
        // reads and writes still pass and only the schema change has to wait.
        otra.Execute(motor == QLatin1String("sqlite") ? QStringLiteral("delete from TICKETS_ARTICULOS where NUM_CAJA = -1")
                                                      : QStringLiteral("LOCK TABLE TICKETS_ARTICULOS IN ACCESS SHARE MODE"));
        QStringList avisos;
        InstalaAvisoEspera([&avisos](const QString& texto) { avisos << texto; }, 1);
        // The result is kept and compared later. A failed comparison returns at once, and would
        // leave the notice handler installed with a reference to a local list.
        const ResultadoArranque r = Main();
        InstalaAvisoEspera(nullptr);
        otra.RollbackTrans();

        QCOMPARE(r, ResultadoArranque::Continua);
        // On the file, each statement that waits for it past a second says
        // so as well.
        avisos.removeAll(QStringLiteral("Esperando a que otro puesto termine de grabar…"));
        QCOMPARE(avisos, QStringList{QStringLiteral("Esperando a que otro puesto deje libres las líneas de los tickets para "
                                                    "actualizar la base de datos…")});
        // One box: what this till will not do and what it will; the engine's
        // answer and the statement under its details.
        const QString motivo = QStringLiteral(
            "No se ha podido actualizar la base de datos: a las líneas de los tickets les faltan las columnas de los tipos de "
            "IVA y recargo, y sin ellas no se puede grabar ninguna venta. Este puesto no abrirá la venta, la apertura ni el "
            "cierre de caja hasta que se actualice; el resto del programa se puede usar. Para actualizarla, cierre el programa y "
            "vuelva a arrancarlo cuando los demás puestos no estén usando la base de datos.");
        QCOMPARE(guion->textos, QStringList{motivo});
        // The expected statement is asked of the dialect, as its wording depends on the engine. It
        // names the VAT column, so the update stopped at the first of the two.
        QVERIFY2(guion->detalles.value(0).contains(QStringLiteral("La última consulta ejecutada fue: ")
                                                   + c.dialecto().AnadeColumna(QStringLiteral("TICKETS_ARTICULOS"),
                                                                               QLatin1String(ColumnaPorcentajeIVA),
                                                                               c.dialecto().TipoMoneda())),
                 qPrintable(guion->detalles.value(0)));
        guion->textos.clear();
        QVERIFY(!PuedeAbrirPantalla(QStringLiteral("VentasFrm")));
        QCOMPARE(guion->textos, QStringList{motivo});
        // The block is per screen: one that stores no sale still opens.
        QVERIFY(PuedeAbrirPantalla(QStringLiteral("ArticulosFrm")));
    }

    // A stored till number start-up cannot use falls back to till 1 and says so.
    void numeroDeCajaGuardado_data()
    {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<QString>("guardado");
        QTest::addColumn<int>("caja");
        // An expected till of -1 marks a refused text. 255 is the highest number accepted and 256
        // the first refused; "-0" and "1e3" are refused although a lenient numeric reading would
        // take them.
        for (const QString& m : MotoresDePrueba()) {
            QTest::newRow(qPrintable(m + " 7")) << m << "7" << 7;
            QTest::newRow(qPrintable(m + " 255")) << m << "255" << 255;
            QTest::newRow(qPrintable(m + " 256")) << m << "256" << -1;
            QTest::newRow(qPrintable(m + " -0")) << m << "-0" << -1;
            QTest::newRow(qPrintable(m + " 1e3")) << m << "1e3" << -1;
            QTest::newRow(qPrintable(m + " letras")) << m << "dos" << -1;
        }
    }
    void numeroDeCajaGuardado()
    {
        QFETCH(QString, guardado);
        QFETCH(int, caja);
        Conexion& c = preparaBase();
        LlenaParametros(c);
        llenaParametrosHard(c);
        SaveSetting(QStringLiteral("Config"), QStringLiteral("NumCaja"), guardado);
        QCOMPARE(Main(), ResultadoArranque::Continua);
        QCOMPARE(gbytNumCaja, caja < 0 ? 1 : caja);
        const QString aviso = QStringLiteral("El Nº de Caja guardado en la configuración de este puesto (\"%1\") no es válido").arg(guardado);
        // Compares both ways: a refused number must be quoted in the notice, and an accepted one
        // must bring no such notice.
        QCOMPARE(guion->textos.join(QLatin1Char('|')).contains(aviso), caja < 0);
    }

    void impresoraDeTicketsDeriva_data()
    {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<QString>("puerto");
        QTest::addColumn<QString>("parametros");
        QTest::addColumn<QString>("puertoFinal");
        QTest::addColumn<int>("tamano");
        // These rows use SQLite alone, since what is derived depends on the stored port and
        // parameters and not on the engine. In "puertoFinal" the @ marks the environment's folder,
        // which does not exist yet when the rows are built.
        QTest::newRow("usb con tamaño") << "sqlite" << "USB" << "'9'" << "USB" << 9;
        // A size that is not a number gives 0, not the 7 that a Null gives.
        QTest::newRow("usb ilegible") << "sqlite" << "USB" << "'grande'" << "USB" << 0;
        // For a text file the parameters hold the file name, with Impresion.txt when they are
        // Null.
        QTest::newRow("archivo por defecto") << "sqlite" << "Archivo Texto" << "Null" << "@Impresion.txt" << 0;
        QTest::newRow("archivo propio") << "sqlite" << "Archivo Texto" << "'tiques.txt'" << "@tiques.txt" << 0;
        QTest::newRow("lpt") << "sqlite" << "LPT1" << "Null" << "LPT1" << 0;
        // A serial port that is not there keeps its name and brings no message at start-up.
        QTest::newRow("com inexistente") << "sqlite" << "COM4" << "'9600,N,8,1'" << "COM4" << 0;
    }
    void impresoraDeTicketsDeriva()
    {
        QFETCH(QString, puerto);
        QFETCH(QString, parametros);
        QFETCH(QString, puertoFinal);
        QFETCH(int, tamano);
        Conexion& c = preparaBase();
        LlenaParametros(c);
        llenaParametrosHard(c, puerto, parametros);
        QCOMPARE(Main(), ResultadoArranque::Continua);
        // Puts this run's folder in place of the mark; the names without one, such as LPT1, pass
        // unchanged.
        QCOMPARE(gstrPuertoImpresion, puertoFinal.replace(QLatin1Char('@'), entorno->carpeta()));
        QCOMPARE(gintTamanoFuenteUSB, tamano);
        QVERIFY(guion->textos.isEmpty());
    }
};

QTEST_MAIN(TestArranque)
#include "tst_arranque.moc"
