#include "core/AccesoFrm.h"
#include "core/Arranque.h"
#include "core/AyudaFrm.h"
#include "core/ConfiguracionAplicacion.h"
#include "core/Esquema.h"
#include "core/FechaLarga.h"
#include "core/IndicadoresTeclado.h"
#include "core/InicioMDIFrm.h"
#include "core/Menufrm.h"
#include "core/Pantallas.h"
#include "platform/Ajustes.h"
#include "platform/Recordset.h"
#include "platform/Regional.h"
#include "platform/Reloj.h"
#include "platform/Sistema.h"
#include "testsupport/Entorno.h"
#include "testsupport/ProgramaPrueba.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

namespace {

// The screens the menu screen's buttons open, and how the menus open them.
const QStringList kHijas{"EntradaArticulosFrm", "ArticulosFrm", "ClientesFrm", "ProveedoresFrm", "InfVentasFrm"};
// A name in this list gets a DialogoFalso and must leave no MDI child behind, while one in kHijas
// gets a plain widget that must stay open as a child. Moving a name between the lists changes what
// teclasDelMenu expects of it.
const QStringList kModales{"AperturaCajaFrm", "VentasFrm", "CierreCajaFrm", "CopiaSeguridadFrm"};

// A modal screen that closes itself as soon as it is shown.
class DialogoFalso : public QDialog {
public:
    void showEvent(QShowEvent* e) override
    {
        QDialog::showEvent(e);
        // The accept waits for the event loop instead of running inside the show event, so a
        // caller blocked in exec() gets control back without any user.
        QTimer::singleShot(0, this, &QDialog::accept);
    }
};

// Answers the modal windows the program opens in the middle of a key press:
// the password prompt (typing `clave`, or Esc when it is null) and the help
// window (Esc), recording what it saw.
class Respondedor : public QObject {
public:
    QString clave;        // typed at every try; null: Esc
    QStringList intentos; // typed first, one per try, before `clave`
    int preguntas = 0;    // tries seen
    // Both lists grow with each help window seen: one page number, and the titles of all its tabs.
    // A second window therefore appends the same titles again.
    QList<int> paginasAyuda;
    QStringList titulosAyuda;
    Respondedor()
    {
        // The key press that opens a modal window doesn't return until the window closes, so the
        // answer has to come from a timer running in that window's own event loop. Create the
        // Respondedor before pressing the key.
        m_timer.setInterval(5);
        connect(&m_timer, &QTimer::timeout, this, [this] { responde(); });
        m_timer.start();
    }

private:
    // Each tick handles at most one modal window, and leaves alone any that is neither the
    // password prompt nor the help. A prompt that stays open after a wrong password is met again
    // on a later tick and counts as a new try.
    void responde()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* acceso = qobject_cast<AccesoFrm*>(modal)) {
            ++preguntas;
            auto* caja = acceso->findChild<QLineEdit*>(QStringLiteral("TxtClave"));
            const QString texto = intentos.isEmpty() ? clave : intentos.takeFirst();
            // Null and empty differ here: a null text cancels with Esc, while an empty one that
            // isn't null would type nothing and still press Return.
            if (texto.isNull()) {
                QTest::keyClick(caja, Qt::Key_Escape);
            } else {
                QTest::keyClicks(caja, texto);
                QTest::keyClick(caja, Qt::Key_Return);
            }
        } else if (auto* ayuda = qobject_cast<AyudaFrm*>(modal)) {
            // The page and the tab titles must be read before the Esc below, which closes the
            // window.
            paginasAyuda << ayuda->pagina();
            auto* tab = ayuda->findChild<QTabWidget*>(QStringLiteral("Tab"));
            for (int i = 0; i < tab->count(); ++i)
                titulosAyuda << tab->tabText(i);
            QTest::keyClick(ayuda, Qt::Key_Escape);
        }
    }
    QTimer m_timer;
};

// The argument is everything that follows "from", so it may carry a condition, as in "ARTICULOS
// where BAJA = 'S'". It reads through gConexion and so needs a started program.
int cuenta(const QString& sql)
{
    Recordset rs(QStringLiteral("select count(*) as N from ") + sql, *gConexion);
    return rs.Campo(QStringLiteral("N")).toInt();
}

} // namespace

// Qt Test runs each private slot as a test, with init and cleanup around every data row, and takes
// the rows from the slot of the same name ending in _data. State that must not pass from one test
// to the next belongs in those two slots.
class TestMenu : public QObject {
    Q_OBJECT

    std::unique_ptr<EntornoPrueba> entorno;
    // Holds the database the program is started on. cleanup resets gConexion before this, so that
    // no connection is left on a database already gone.
    std::unique_ptr<BaseDatosPrueba> bd;
    std::unique_ptr<GuionMensajes> guion; // no real message box ever blocks a test
    QStringList abiertas; // every screen created, in order

    GuionMensajes& nuevoGuion()
    {
        // The old script is destroyed before the new one is built. With the assignment alone, the
        // new one would be constructed first and the old one's destructor would run after it.
        guion.reset();
        guion = std::make_unique<GuionMensajes>();
        return *guion;
    }

    // Null while there is no main window, which registraFalsas checks for. menu() makes no such
    // check, so call it only after arranca.
    InicioMDIFrm* ventana() { return qobject_cast<InicioMDIFrm*>(VentanaPrincipal()); }
    Menufrm* menu() { return ventana()->menuPrincipal(); }

    // Starts the program on a database of the engine given, as a shop would.
    void arranca(const QString& motor = QStringLiteral("sqlite"), const QString& impresora = QStringLiteral("LPT1"),
                 const QString& cajon = QStringLiteral("Sin Cajón"))
    {
        // The schema and both sets of parameters must be in place before the main window starts,
        // because start-up already works with them, for instance to open the ports of the printer
        // and the drawer.
        bd = std::make_unique<BaseDatosPrueba>(motor, entorno->carpeta());
        CreaEsquema(bd->conexion());
        LlenaParametros(bd->conexion());
        LlenaParametrosHard(bd->conexion(), impresora, cajon);
        ArrancaVentanaPrincipal(motor, bd->origen());
        // A failed check inside a helper returns only from that helper, so the failure has to be
        // asked for here before the window is used.
        if (QTest::currentTestFailed())
            return;
        QVERIFY(QTest::qWaitForWindowActive(ventana()));
        // Key presses go to the focused widget, so the window is made active and the menu screen
        // given the focus. Tests can then press a key straight after arranca.
        QApplication::setActiveWindow(ventana());
        menu()->setFocus();
    }

    // Each factory captures the name by value, because it runs long after the loop has ended, and
    // notes it before building the screen. Entries already on show don't follow a registration by
    // themselves, hence the call to ActualizaEntradas when the window exists.
    void registraFalsas()
    {
        for (const QString& n : kHijas)
            RegistraPantalla(n, [this, n] { abiertas << n; return new QWidget; });
        for (const QString& n : kModales)
            RegistraPantalla(n, [this, n] { abiertas << n; return new DialogoFalso; });
        if (ventana())
            ventana()->ActualizaEntradas();
    }

    QStringList hijasAbiertas()
    {
        QStringList r;
        for (QMdiSubWindow* s : ventana()->areaMDI()->subWindowList())
            if (s->widget() && s->widget() != menu())
                r << s->widget()->objectName();
        return r;
    }

    // The key goes to whatever has the focus, as it would for a user, and to the menu screen when
    // nothing has it. Tests that have opened a child go back to the menu screen and focus it
    // before pressing a menu key.
    void tecla(int k, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        QWidget* foco = QApplication::focusWidget() ? QApplication::focusWidget() : menu();
        QTest::keyClick(foco, Qt::Key(k), m);
    }

private slots:
    void init()
    {
        entorno = std::make_unique<EntornoPrueba>();
        // The script is in place before anything else can show a message.
        nuevoGuion();
        ReiniciaConfiguracion();
        Regional::GuardaFormatoFechaCorta(QStringLiteral("dd/MM/yyyy"));
        // Expected texts depend on this moment: the long date and 09:41 in the status bar, and
        // 2026-12-10 as the FECHA_BAJA written by bajaPorStockCero.
        Reloj::Fija(QDateTime(QDate(2026, 12, 10), QTime(9, 41)));
        InstalaPantallasPrimeraEjecucion(nullptr);
        abiertas.clear();
        // Without these names registered, their entries start disabled, which
        // entradasSinPantallaDeshabilitadas relies on. Tests that need the screens call
        // registraFalsas.
        for (const QString& n : kHijas + kModales)
            QuitaPantalla(n);
    }
    void cleanup()
    {
        // The window goes first, while the connection, the database and the message script are
        // still there for anything it does on the way out. Deleting a null window is harmless, so
        // tests that never start the program need no special case.
        delete VentanaPrincipal();
        gConexion.reset();
        Sistema::LiberaInstanciaUnica();
        ReiniciaConfiguracion();
        for (const QString& n : kHijas + kModales)
            QuitaPantalla(n);
        bd.reset();
        guion.reset();
        entorno.reset();
        // An invalid date replaces the moment fixed by init or by the test, so that it doesn't
        // outlast the test.
        Reloj::Fija(QDateTime());
    }

    // The rows cover weekday names with accents and days of one digit, which take no leading zero:
    // 1 January 2025 gives "Miércoles, 1 de Enero de 2025".
    void fechaLarga_data()
    {
        QTest::addColumn<QDate>("fecha");
        QTest::addColumn<QString>("texto");
        QTest::newRow("jueves") << QDate(2026, 12, 10) << "Jueves, 10 de Diciembre de 2026";
        QTest::newRow("miércoles") << QDate(2025, 1, 1) << "Miércoles, 1 de Enero de 2025";
        QTest::newRow("sábado") << QDate(2026, 3, 7) << "Sábado, 7 de Marzo de 2026";
        QTest::newRow("domingo") << QDate(2026, 9, 20) << "Domingo, 20 de Septiembre de 2026";
    }
    void fechaLarga()
    {
        QFETCH(QDate, fecha);
        QFETCH(QString, texto);
        QCOMPARE(FechaLarga(fecha), texto);
    }

    // The native mask is the state before the key takes effect, so a lock key flips its own bit.
    // Caps Lock with mask 0x00 turns mayus on, and Num Lock with 0x10 turns num off. Insert has no
    // bit and flips ins at each press. Without native state the mask is ignored, so 0x12 lights
    // nothing.
    void indicadoresDeTeclado_data()
    {
        QTest::addColumn<int>("tecla");
        QTest::addColumn<uint>("nativos");
        QTest::addColumn<bool>("hayNativos");
        QTest::addColumn<QList<bool>>("antes");   // num, mayus, ins
        QTest::addColumn<QList<bool>>("despues");
        const QList<bool> nada{false, false, false};
        QTest::newRow("X11 con Bloq Mayús") << int(Qt::Key_A) << 0x02u << true << nada << QList<bool>{false, true, false};
        QTest::newRow("X11 con Bloq Num") << int(Qt::Key_A) << 0x10u << true << nada << QList<bool>{true, false, false};
        QTest::newRow("X11 pulsando Bloq Mayús") << int(Qt::Key_CapsLock) << 0x00u << true << nada << QList<bool>{false, true, false};
        QTest::newRow("X11 soltando Bloq Num") << int(Qt::Key_NumLock) << 0x10u << true << QList<bool>{true, false, false} << nada;
        QTest::newRow("Insert cambia INS") << int(Qt::Key_Insert) << 0u << false << nada << QList<bool>{false, false, true};
        QTest::newRow("Insert otra vez") << int(Qt::Key_Insert) << 0u << false << QList<bool>{false, false, true} << nada;
        QTest::newRow("sin estado nativo nada cambia") << int(Qt::Key_CapsLock) << 0x12u << false << nada << nada;
    }
    void indicadoresDeTeclado()
    {
        QFETCH(int, tecla);
        QFETCH(uint, nativos);
        QFETCH(bool, hayNativos);
        QFETCH(QList<bool>, antes);
        QFETCH(QList<bool>, despues);
        const EstadoTeclado e = ActualizaEstadoTeclado({antes[0], antes[1], antes[2]}, tecla, nativos, hayNativos);
        QCOMPARE((QList<bool>{e.num, e.mayus, e.ins}), despues);
    }

    // Start-up opens the serial ports of the printer and the drawer once; a
    // port that does not exist goes unnoticed.
    void arranqueConPuertosSerieQueNoExisten()
    {
        // COM2 and COM3 are mapped to paths in the test folder where nothing exists, so the test
        // never touches a real port of the machine.
        SaveSetting(QStringLiteral("Dispositivos"), QStringLiteral("COM2"), entorno->carpeta() + QStringLiteral("no-hay-ttyS1"));
        SaveSetting(QStringLiteral("Dispositivos"), QStringLiteral("COM3"), entorno->carpeta() + QStringLiteral("no-hay-ttyS2"));
        arranca(QStringLiteral("sqlite"), QStringLiteral("COM2"), QStringLiteral("COM3"));
        QCOMPARE(guion->textos, QStringList());
        QCOMPARE(gstrPuertoImpresion, QStringLiteral("COM2"));
        // Trying the port must not leave an ordinary file under its name.
        QVERIFY(!QFile::exists(entorno->carpeta() + QStringLiteral("no-hay-ttyS1")));
    }

    void ventanaPrincipalYBarraDeEstado()
    {
        arranca();
        InicioMDIFrm* v = ventana();
        QCOMPARE(v->windowTitle(), QStringLiteral("Torvanela: Terminal Punto de Venta"));
        QStringList menus;
        for (QAction* a : v->menuBar()->actions())
            menus << a->text();
        QCOMPARE(menus, (QStringList{"&Aplicación", "&Datos", "&Movimientos", "&Informes", "&Otros", "&Listados",
                                     "&Copia...", "&Ventana", "Ay&uda"}));
        QStringList movimientos;
        // Position 2 is Movimientos, as the list of menus compared just above confirms.
        for (QAction* a : v->menuBar()->actions().at(2)->menu()->actions())
            movimientos << a->text();
        QCOMPARE(movimientos, (QStringList{"&Apertura de Caja", "&Entrada de Mercancía", "&Ventas", "&Cierre de Caja",
                                           "Anular &Ultima Factura"}));
        QCOMPARE(v->Panel(1)->text(), QString());
        QCOMPARE(v->Panel(2)->text(), QStringLiteral("Jueves, 10 de Diciembre de 2026"));
        QCOMPARE(v->Panel(3)->text(), QStringLiteral("09:41"));
        QCOMPARE(v->Panel(4)->text(), QStringLiteral("NÚM"));
        QCOMPARE(v->Panel(5)->text(), QStringLiteral("MAYÚS"));
        QCOMPARE(v->Panel(6)->text(), QStringLiteral("INS"));
        // INS follows the Insert key.
        QVERIFY(!v->Panel(6)->isEnabled());
        tecla(Qt::Key_Insert);
        QVERIFY(v->Panel(6)->isEnabled());
        // The date is written once; the clock follows.
        Reloj::Fija(QDateTime(QDate(2026, 12, 11), QTime(0, 5)));
        // The panel is refreshed by the window in its own time, so this waits for it. The new
        // moment is past midnight, which is what shows that the date panel keeps the day of the
        // start.
        QTRY_COMPARE(v->Panel(3)->text(), QStringLiteral("00:05"));
        QCOMPARE(v->Panel(2)->text(), QStringLiteral("Jueves, 10 de Diciembre de 2026"));
        // The sale screen writes the first panel.
        v->FijaTextoPanel(1, QStringLiteral("Último -> Gasto"));
        QCOMPARE(v->Panel(1)->text(), QStringLiteral("Último -> Gasto"));
    }

    // Entries and buttons of screens that do not exist yet are disabled and
    // open nothing; registering the screen enables them.
    void entradasSinPantallaDeshabilitadas()
    {
        arranca();
        InicioMDIFrm* v = ventana();
        QVERIFY(!v->Accion(Menu::Datos, 0)->isEnabled());
        QVERIFY(!menu()->boton(4)->isEnabled());
        QVERIFY(!v->Accion(Menu::Movimientos, 10)->isEnabled());
        QVERIFY(!v->Accion(Menu::Copia, 0)->isEnabled());
        // Entries the core carries itself are always there.
        QVERIFY(v->Accion(Menu::Datos, 50)->isEnabled());
        QVERIFY(v->Accion(Menu::Datos, 60)->isEnabled());
        QVERIFY(v->Accion(Menu::Aplicacion, EntradaAplicacion::AbrirCajon)->isEnabled());
        QVERIFY(v->Accion(Menu::Ayuda, 10)->isEnabled());
        tecla(Qt::Key_F5);
        // Calling the handler directly passes over the disabled entry, so this shows that the
        // handler itself opens nothing when the screen isn't registered.
        v->MenuDatosItem_Click(0);
        QCOMPARE(abiertas, QStringList());

        registraFalsas();
        QVERIFY(v->Accion(Menu::Datos, 0)->isEnabled());
        QVERIFY(menu()->boton(4)->isEnabled());
        tecla(Qt::Key_F5);
        QCOMPARE(abiertas, QStringList{"ArticulosFrm"});
    }

    // An empty name means that the key opens none of the registered screens. Shift with F2 and
    // Ctrl with F11 act like the plain key, but Alt with F11 opens nothing.
    void teclasDelMenu_data()
    {
        QTest::addColumn<int>("tecla");
        QTest::addColumn<int>("modificadores");
        QTest::addColumn<QString>("abre");
        QTest::newRow("F9") << int(Qt::Key_F9) << 0 << "AperturaCajaFrm";
        QTest::newRow("F2") << int(Qt::Key_F2) << 0 << "EntradaArticulosFrm";
        QTest::newRow("Mayús+F2") << int(Qt::Key_F2) << int(Qt::ShiftModifier) << "EntradaArticulosFrm";
        QTest::newRow("F3") << int(Qt::Key_F3) << 0 << "VentasFrm";
        QTest::newRow("F11") << int(Qt::Key_F11) << 0 << "CierreCajaFrm";
        QTest::newRow("Ctrl+F11") << int(Qt::Key_F11) << int(Qt::ControlModifier) << "CierreCajaFrm";
        QTest::newRow("Alt+F11") << int(Qt::Key_F11) << int(Qt::AltModifier) << "";
        QTest::newRow("F5") << int(Qt::Key_F5) << 0 << "ArticulosFrm";
        QTest::newRow("F6") << int(Qt::Key_F6) << 0 << "ClientesFrm";
        QTest::newRow("F7") << int(Qt::Key_F7) << 0 << "ProveedoresFrm";
        QTest::newRow("F4") << int(Qt::Key_F4) << 0 << "";
        QTest::newRow("F8") << int(Qt::Key_F8) << 0 << "";
        QTest::newRow("F10") << int(Qt::Key_F10) << 0 << "";
        QTest::newRow("F12") << int(Qt::Key_F12) << 0 << "";
        QTest::newRow("Ctrl+B") << int(Qt::Key_B) << int(Qt::ControlModifier) << "";
    }
    void teclasDelMenu()
    {
        QFETCH(int, tecla);
        QFETCH(int, modificadores);
        QFETCH(QString, abre);
        arranca();
        registraFalsas();
        // The fetched variable hides the method of the same name, hence the explicit this.
        this->tecla(tecla, Qt::KeyboardModifiers(modificadores));
        QCOMPARE(abiertas, abre.isEmpty() ? QStringList() : QStringList{abre});
        QCOMPARE(hijasAbiertas(), kHijas.contains(abre) ? QStringList{abre} : QStringList());
        // Billing mode B is not built: no banner, no mode label.
        QVERIFY(!menu()->findChild<QLabel*>(QStringLiteral("LblAviso")));
        QVERIFY(!menu()->findChild<QLabel*>(QStringLiteral("LblInfo")));
    }

    void ayudaConF1()
    {
        arranca();
        Respondedor r;
        tecla(Qt::Key_F1);
        QCOMPARE(r.paginasAyuda, QList<int>{0});
        // The titles are compared after the first window only, because the later ones add to the
        // same list.
        QCOMPARE(r.titulosAyuda,
                 (QStringList{"&General", "&Teclado", "&Mantenimientos", "Entrada de &Artículos", "&Venta", "C&ierre de Caja",
                              "A&rtículos", "Códigos de &Barras", "Adjudicación de Có&digos", "Imprimir Códigos de Barra&s",
                              "Configuración (&1)", "Configuración (&2)", "Impresión de Tic&kets", "&Listados",
                              "Empleo de Vales de Com&pra", "Gast&os", "Configuración del &Hardware",
                              "Apertura de Caja &Facturas"}));
        QVERIFY(!QApplication::activeModalWidget());
        MuestraAyuda(16);
        QCOMPARE(r.paginasAyuda, (QList<int>{0, 16}));
        // The help entry of the menu opens on the first page.
        ventana()->Accion(Menu::Ayuda, 0)->trigger();
        QCOMPARE(r.paginasAyuda, (QList<int>{0, 16, 0}));
    }

    // With a password set, each entry asks exactly where its settings say.
    void puertasConClave()
    {
        arranca();
        registraFalsas();
        // The password and its switches are set in the globals once the program has started, not
        // through the parameters in the database.
        gstrPalabraClave = QStringLiteral("Clave1");
        gblnAccesoSoloVentas = true;
        Respondedor r;
        r.clave = QStringLiteral("Clave1");

        tecla(Qt::Key_F3); // the sale screen listens to ACCESO_VENTAS alone
        tecla(Qt::Key_F9); // the opening float never asks
        QCOMPARE(r.preguntas, 0);
        QCOMPARE(abiertas, (QStringList{"VentasFrm", "AperturaCajaFrm"}));

        // The menu screen needs the focus again, or F5 would go to whichever widget got it after
        // the earlier screens.
        ventana()->MuestraMenu();
        menu()->setFocus();
        tecla(Qt::Key_F5);
        QCOMPARE(r.preguntas, 1);
        QCOMPARE(abiertas.last(), QStringLiteral("ArticulosFrm"));

        // A cancelled prompt opens nothing.
        r.clave = QString();
        ventana()->MenuDatosItem_Click(5);
        QCOMPARE(r.preguntas, 2);
        // Still three: the sale, the opening float and the articles. The cancelled prompt added to
        // the questions but not to the screens.
        QCOMPARE(abiertas.size(), 3);

        // The reports ask once, before the report opens.
        r.clave = QStringLiteral("Clave1");
        ventana()->Accion(Menu::Listados, 15)->trigger();
        QCOMPARE(r.preguntas, 3);
        QCOMPARE(abiertas.last(), QStringLiteral("InfVentasFrm"));

        // Never-asking entries.
        ventana()->Accion(Menu::Copia, 0)->trigger();
        ventana()->Accion(Menu::Aplicacion, EntradaAplicacion::AbrirCajon)->trigger();
        QCOMPARE(r.preguntas, 3);
        QCOMPARE(abiertas.last(), QStringLiteral("CopiaSeguridadFrm"));

        // The wrong letter case is refused: the prompt stays until cancelled.
        gblnAccesoSoloVentas = false;
        gblnAccesoVentas = true;
        GuionMensajes& guion = nuevoGuion();
        // Three tries take the count from 3 to 6: "clave1" fails on case, "Clave1 " on its
        // trailing blank, and then the list is empty and the null clave presses Esc. Only the two
        // wrong ones produce a message, which is why the script was renewed to start from an empty
        // list.
        r.intentos = QStringList{QStringLiteral("clave1"), QStringLiteral("Clave1 ")};
        r.clave = QString();
        ventana()->MuestraMenu();
        menu()->setFocus();
        tecla(Qt::Key_F3);
        QCOMPARE(guion.textos, QStringList(2, QStringLiteral("Contraseña no válida, vuelva a intentarlo.")));
        QCOMPARE(r.preguntas, 6);
        // The one sale screen is the one opened by the first F3.
        QCOMPARE(abiertas.count(QStringLiteral("VentasFrm")), 1);
    }

    void ventanasHijas()
    {
        arranca();
        registraFalsas();
        tecla(Qt::Key_F5);
        ventana()->MuestraMenu();
        menu()->setFocus();
        tecla(Qt::Key_F6);
        QCOMPARE(hijasAbiertas(), (QStringList{"ArticulosFrm", "ClientesFrm"}));
        // Coming back to the menu screen turns the others into icons.
        ventana()->MuestraMenu();
        for (QMdiSubWindow* s : ventana()->areaMDI()->subWindowList())
            if (s->widget() != menu())
                QVERIFY(s->isMinimized());
        // An open child comes to the front instead of a second copy.
        ventana()->MenuDatosItem_Click(0);
        // The factory would have added a third name if it had run again, so the unchanged list
        // proves that the open child was reused.
        QCOMPARE(abiertas, (QStringList{"ArticulosFrm", "ClientesFrm"}));
        QCOMPARE(ventana()->areaMDI()->activeSubWindow()->widget()->objectName(), QStringLiteral("ArticulosFrm"));

        ventana()->Accion(Menu::Ventana, 4)->trigger(); // "&Cerrar todas"
        // Widgets released with deleteLater go only when their deferred deletion is delivered.
        // Forcing it here keeps closed children out of the lists checked next.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(hijasAbiertas(), QStringList());
        QCOMPARE(ventana()->areaMDI()->subWindowList().size(), 1);
        QVERIFY(menu()->isVisible());
        QVERIFY(ventana()->isVisible());
    }

    // Within each menu every entry has a letter of its own, but the data
    // reset, which no letter reaches: Alt+D, D opens Dependientes, and no
    // letter typed into the Datos menu opens the reset.
    void letrasDeLosMenus()
    {
        arranca();
        RegistraPantalla(QStringLiteral("DependientesFrm"), [this] {
            abiertas << QStringLiteral("DependientesFrm");
            return new QWidget;
        });
        // This name is in neither kHijas nor kModales, so init and cleanup don't remove it. The
        // guard does, even when a failed check leaves the test early.
        const auto quita = qScopeGuard([] { QuitaPantalla(QStringLiteral("DependientesFrm")); });
        ventana()->ActualizaEntradas();
        for (QAction* barra : ventana()->menuBar()->actions()) {
            if (!barra->menu())
                continue;
            QStringList letras;
            for (QAction* a : barra->menu()->actions()) {
                if (a->isSeparator())
                    continue;
                // The sequence includes Alt, so "&Datos" gives Alt+D, and it is empty when the
                // text has no marked letter. Letters are compared within one menu only, as the
                // list starts empty for each.
                const QKeySequence letra = QKeySequence::mnemonic(a->text());
                if (a->text() == QStringLiteral("Borrar Datos...")) {
                    QVERIFY(letra.isEmpty());
                    continue;
                }
                QVERIFY2(!letra.isEmpty(), qPrintable(a->text() + QStringLiteral(" no tiene letra")));
                QVERIFY2(!letras.contains(letra.toString()), qPrintable(a->text() + QStringLiteral(" repite ") + letra.toString()));
                letras << letra.toString();
            }
        }

        // Any modal screen (the reset) that a letter opened is recorded and closed.
        QStringList modales;
        // A modal screen would block the key press that opened it, so it has to be closed from a
        // timer. The timer is declared after the list it writes to and is therefore destroyed
        // before it.
        QTimer vigia;
        connect(&vigia, &QTimer::timeout, this, [&modales] {
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                modales << d->objectName();
                d->reject();
            }
        });
        vigia.start(10);
        // The reset opens only from its entry: a letter that reached the
        // entry is seen as it is pressed, however late the window came.
        QSignalSpy reinicio(ventana()->Accion(Menu::Datos, 60), &QAction::triggered);
        // One round: bring back the menu screen, open Datos with Alt+D, press the letter, then
        // close whatever is left so that the next round starts from the same state. A failed check
        // in here leaves only the lambda, so the loop below asks whether the test has failed.
        const auto tecleaEnDatos = [this](int letra) {
            ventana()->MuestraMenu();
            menu()->setFocus();
            tecla(Qt::Key_D, Qt::AltModifier);
            QTRY_VERIFY(QApplication::activePopupWidget());
            auto* datos = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            QVERIFY(datos);
            QCOMPARE(datos->objectName(), QStringLiteral("MenuDatos"));
            QTest::keyClick(datos, Qt::Key(letra));
            QCoreApplication::processEvents();
            // A letter that opened nothing (an entry whose screen is not
            // there) leaves the menu: Esc closes it and leaves the bar.
            while (QWidget* abierto = QApplication::activePopupWidget())
                QTest::keyClick(abierto, Qt::Key_Escape);
            // The bar can keep an entry selected after its menu has closed, and would then take
            // the next key for itself.
            if (ventana()->menuBar()->activeAction())
                QTest::keyClick(ventana()->menuBar(), Qt::Key_Escape);
            QApplication::setActiveWindow(ventana());
            QTRY_VERIFY(QApplication::activeWindow() == ventana());
        };
        tecleaEnDatos(Qt::Key_D);
        QCOMPARE(abiertas, QStringList{QStringLiteral("DependientesFrm")});
        // The key codes from A to Z are consecutive, so this tries all 26 letters, D included for
        // a second time.
        for (int letra = Qt::Key_A; letra <= Qt::Key_Z; ++letra) {
            tecleaEnDatos(letra);
            if (QTest::currentTestFailed())
                return;
        }
        QCOMPARE(reinicio.count(), 0);
        QVERIFY2(!modales.contains(QStringLiteral("InicializarFrm")), qPrintable(modales.join(QStringLiteral(", "))));
    }

    // A maximised child that the menu screen covers comes back from the
    // Ventana menu maximised, in front and with the keyboard.
    void ventanaTraeLaHijaAlFrente()
    {
        arranca();
        registraFalsas();
        ventana()->Accion(Menu::Listados, 15)->trigger();
        QMdiArea* area = ventana()->areaMDI();
        QMdiSubWindow* informe = area->activeSubWindow();
        QVERIFY(informe && informe->widget()->objectName() == QStringLiteral("InfVentasFrm"));
        // The title is what identifies the entry in the Ventana menu further down.
        informe->widget()->setWindowTitle(QStringLiteral("Listado de Ventas"));
        auto* caja = new QLineEdit(informe->widget());
        caja->show();
        informe->showMaximized();
        ventana()->MuestraMenu();
        QCoreApplication::processEvents();
        // The last window in stacking order is the topmost. This makes sure the report really is
        // covered before the menu is asked to bring it back.
        QVERIFY(area->subWindowList(QMdiArea::StackingOrder).last() != informe);

        auto* menuVentana = ventana()->findChild<QMenu*>(QStringLiteral("MenuVentana"));
        // Emitting the signal by hand lets the menu prepare its window entries without popping up
        // and blocking the test. The entry is then matched by the end of its text, so anything
        // placed before the title doesn't matter.
        emit menuVentana->aboutToShow();
        QAction* entrada = nullptr;
        for (QAction* a : menuVentana->actions())
            if (a->isCheckable() && a->text().endsWith(QStringLiteral("Listado de Ventas")))
                entrada = a;
        QVERIFY(entrada);
        entrada->trigger();
        QCoreApplication::processEvents();
        QVERIFY(!informe->isMinimized());
        QVERIFY(informe->isMaximized());
        QVERIFY(informe->isVisible());
        QCOMPARE(area->activeSubWindow(), informe);
        QCOMPARE(area->subWindowList(QMdiArea::StackingOrder).last(), informe);
        QCOMPARE(QApplication::focusWidget(), caja);
    }

    // Two reports open maximised: closing the front one with its "&Cerrar"
    // (Alt+C) leaves the other in front, maximised and with the keyboard,
    // never the menu screen's buttons over its dates and options.
    void cerrarUnInformeDejaElOtroDelante()
    {
        arranca();
        registraFalsas(); // the menu bar's "&Copia" takes C too
        QMdiArea* area = ventana()->areaMDI();
        // Finds the MDI frame around the screen of that name, or null when it isn't open.
        const auto marco = [area](const char* nombre) -> QMdiSubWindow* {
            for (QMdiSubWindow* s : area->subWindowList())
                if (s->widget() && s->widget()->objectName() == QLatin1String(nombre))
                    return s;
            return nullptr;
        };
        ventana()->Accion(Menu::Listados, 5)->trigger();
        ventana()->Accion(Menu::Listados, 10)->trigger();
        QPointer<QMdiSubWindow> clientes = marco("InfClientesFrm");
        QPointer<QMdiSubWindow> proveedores = marco("InfProveedoresFrm");
        QVERIFY(clientes && proveedores);
        QTRY_VERIFY(proveedores->isMaximized());
        QCOMPARE(area->activeSubWindow(), proveedores.data());

        tecla(Qt::Key_C, Qt::AltModifier);
        QTRY_VERIFY(!proveedores);
        QTRY_COMPARE(area->subWindowList(QMdiArea::StackingOrder).last(), clientes.data());
        QCOMPARE(area->activeSubWindow(), clientes.data());
        QVERIFY(clientes->isMaximized() && !clientes->isMinimized());
        // Being in front isn't enough: the focus must be inside the remaining report, or the
        // second Alt+C wouldn't reach its button.
        QVERIFY(QApplication::focusWidget() && clientes->isAncestorOf(QApplication::focusWidget()));

        // Closed too, the menu screen is what is left.
        tecla(Qt::Key_C, Qt::AltModifier);
        QTRY_VERIFY(!clientes);
        QCOMPARE(area->activeSubWindow(), menu()->parentWidget());
    }

    void menuSigueLaAlturaDeLaVentana()
    {
        arranca();
        ventana()->resize(ventana()->width(), 600);
        // The height is worked out in twips, 15 to the pixel. For a window 600 pixels high, 9000
        // less 1300 leaves 7700, about 513 pixels. The real height is read back, because the
        // window system may not grant the 600 asked for.
        QCOMPARE(menu()->height(), Twips::APixeles(Twips::DesdePixeles(ventana()->height()) - 1300));
        QCOMPARE(menu()->parentWidget()->pos(), QPoint(0, 0));
        auto* salir = menu()->findChild<QPushButton*>(QStringLiteral("BtnSalir"));
        // QRect::bottom() is the last row inside the rectangle, so one is added to get the edge
        // before the 20 twips of margin.
        QCOMPARE(salir->geometry().bottom() + 1 + Twips::APixeles(20), menu()->height());
    }

    void abrirCajonConCtrlJ()
    {
        arranca();
        // An ordinary file takes the place of the port, so that the bytes sent can be read back.
        gstrPuertoCajon = entorno->carpeta() + QStringLiteral("cajon.bin");
        // Position 0 is empty and adds no byte. The other five are decimal codes of one byte each:
        // 27, 112, 0, 128 and 128 become 1b 70 00 80 80, and a carriage return and line feed end
        // the sequence.
        gstrCodigosCajon = {"", "27", "112", "0", "128", "128"};
        tecla(Qt::Key_J, Qt::ControlModifier);
        QFile f(gstrPuertoCajon);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The length is given because the third byte is zero, where a plain C string would end.
        // Five codes and the line ending make 7.
        QCOMPARE(f.readAll(), QByteArray("\x1b\x70\x00\x80\x80\r\n", 7));
    }

    void bajaPorStockCero_data()
    {
        QTest::addColumn<QString>("motor");
        FilasPorMotor();
    }
    void bajaPorStockCero()
    {
        QFETCH(QString, motor);
        arranca(motor);
        Conexion& c = *gConexion;
        // Each engine writes dates its own way, so the literal comes from the dialect. That is
        // also why %4 and %5 stand without quotes in the template, where they can take a date or
        // Null alike.
        const QString alta = c.dialecto().Fecha(QDate(2026, 1, 5));
        c.Execute(QStringLiteral("INSERT INTO TIPOS_IVA (COD_IVA, DESCRIPCION, IVA, RE) VALUES (1, 'General', 21, 5.2)"));
        const QString fila = QStringLiteral("INSERT INTO ARTICULOS (COD_ARTICULO, DESCRIPCION, PRECIO_VENTA, DTO, STOCK, STOCK_MIN, "
                                            "COD_IVA, BAJA, FECHA_ALTA, FECHA_BAJA) VALUES ('%1', 'x', 1, 0, %2, 0, 1, '%3', %4, %5)");
        // A1 has stock and must stay. A2 is already withdrawn, with its own date. A3, with
        // negative stock, and A4, with none, are the two to be marked.
        c.Execute(fila.arg("A1").arg(5).arg("N", alta, "Null"));
        c.Execute(fila.arg("A2").arg(0).arg("S", alta, alta));
        c.Execute(fila.arg("A3").arg(-2).arg("N", alta, "Null"));
        c.Execute(fila.arg("A4").arg(0).arg("N", alta, "Null"));

        GuionMensajes& guion = nuevoGuion();
        // Only one answer is queued, for the first question. The later runs queue none and the
        // action goes ahead.
        guion.Responde(vbNo);
        ventana()->Accion(Menu::Datos, 50)->trigger();
        QCOMPARE(guion.textos, QStringList{QStringLiteral("Esta acción marcará como baja todos los artículos con Stock 0 o "
                                                          "inferior. ¿Seguro que desea realizar la acción?")});
        QCOMPARE(guion.botones[0], int(vbYesNo));
        QCOMPARE(cuenta(QStringLiteral("ARTICULOS where BAJA = 'S'")), 1);

        ventana()->Accion(Menu::Datos, 50)->trigger();
        // Messages add up over the runs: 0 is the refused question, 1 the accepted one and 2 this
        // total. The third run adds 3 and 4, and the failing one 5 and 6, hence seven in the end.
        QCOMPARE(guion.textos.value(2), QStringLiteral("Total de datos modificados: 2"));
        QCOMPARE(guion.botones.value(2), int(vbInformation));
        Recordset rs(QStringLiteral("select COD_ARTICULO, FECHA_BAJA from ARTICULOS where BAJA = 'S' order by COD_ARTICULO"), c);
        QStringList bajas;
        for (; !rs.Eof(); rs.MoveNext())
            bajas << rs.Campo("COD_ARTICULO").toString() + QLatin1Char(' ') + rs.Campo("FECHA_BAJA").toDate().toString(Qt::ISODate);
        // A2 keeps its date of January, so articles already withdrawn are not written again. A3
        // and A4 carry the fixed date of the test, and they are the 2 reported.
        QCOMPARE(bajas, (QStringList{"A2 2026-01-05", "A3 2026-12-10", "A4 2026-12-10"}));

        ventana()->Accion(Menu::Datos, 50)->trigger();
        QCOMPARE(guion.textos.value(4), QStringLiteral("Total de datos modificados: 0"));

        // A failed statement is reported, and the program goes on.
        c.Execute(QStringLiteral("ALTER TABLE ARTICULOS RENAME TO ARTICULOS_FUERA"));
        ventana()->Accion(Menu::Datos, 50)->trigger();
        QCOMPARE(guion.textos.size(), 7);
        QVERIFY2(guion.textos[6].startsWith(QStringLiteral("Se produjo un error: ")), qPrintable(guion.textos[6]));
        QCOMPARE(guion.titulos[6], QStringLiteral("Error con la Base de Datos"));
        QVERIFY(ventana()->isVisible());
    }

    void salirConNoYConSi()
    {
        arranca();
        ventana()->resize(700, 500);
        ventana()->move(30, 40);
        ventana()->MenuDatosItem_Click(0); // nothing registered: stays on the menu
        // The menu screen is moved out of place on purpose: after the No it must be back at the
        // origin.
        menu()->parentWidget()->move(50, 50);
        GuionMensajes& guion = nuevoGuion();
        guion.Responde(vbNo);
        menu()->setFocus();
        tecla(Qt::Key_Escape);
        QCOMPARE(guion.textos, QStringList{QStringLiteral("¿Seguro que desea salir de la aplicación?")});
        QCOMPARE(guion.botones[0], int(vbQuestion | vbYesNo));
        QVERIFY(ventana()->isVisible());
        QVERIFY(gConexion);
        QCOMPARE(menu()->parentWidget()->pos(), QPoint(0, 0));

        // Position and size are taken before leaving, from x() and y(), which count the window
        // frame. geometry() would give the position without it.
        const QRect geometria(ventana()->x(), ventana()->y(), ventana()->width(), ventana()->height());
        menu()->setFocus();
        // No answer is queued this time and the program goes through with leaving: it closes its
        // connection and stores the window's place.
        tecla(Qt::Key_Escape);
        QCOMPARE(guion.textos.size(), 2);
        QVERIFY(!gConexion);
        const auto ajuste = [](const char* clave) { return GetSetting(QStringLiteral("Config"), QLatin1String(clave)); };
        QCOMPARE(ajuste("Estado"), QStringLiteral("0"));
        // Positions and sizes are stored in twips, 15 to the pixel, so a width of 700 pixels is
        // kept as 10500.
        QCOMPARE(ajuste("EstadoLeft"), QString::number(geometria.x() * 15));
        QCOMPARE(ajuste("EstadoTop"), QString::number(geometria.y() * 15));
        QCOMPARE(ajuste("EstadoWidth"), QString::number(geometria.width() * 15));
        QCOMPARE(ajuste("EstadoHeight"), QString::number(geometria.height() * 15));
    }
};

// Supplies a main function with a QApplication, which the widgets need. The moc output is included
// below because the class with Q_OBJECT is defined in a source file and not in a header.
QTEST_MAIN(TestMenu)
#include "tst_menu.moc"
