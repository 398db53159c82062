/*
 * Runs the main window of the point-of-sale program: an MDI area with a menu bar, a status bar and
 * a menu screen that stays open behind the other windows. Menu clicks and the menu screen's
 * buttons end in the same place, ejecuta, which looks up the row of kEntradas by menu and index,
 * applies the access checks and then opens a child, runs a modal screen or performs an action of
 * its own. Activation of child windows is followed in menuActivado, which decides between bringing
 * the next child forward and turning the others into icons. An application-wide event filter
 * settles who gets an Alt+letter, the active child or the menu bar.
 */
#include "core/InicioMDIFrm.h"

#include "core/AcercaDeFrm.h"
#include "core/Arranque.h"
#include "core/AyudaFrm.h"
#include "core/BajaStockCero.h"
#include "core/CajonMod.h"
#include "core/AccesoFrm.h"
#include "core/ConfiguracionAplicacion.h"
#include "core/FechaLarga.h"
#include "core/GeneralMod.h"
#include "core/IndicadoresTeclado.h"
#include "core/InicializarFrm.h"
#include "core/Menufrm.h"
#include "core/Pantalla.h"
#include "core/Pantallas.h"
#include "core/ReservaCaja.h"
#include "platform/ErrorBD.h"
#include "platform/Mensajes.h"
#include "platform/Reloj.h"
#include "platform/Sistema.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QEventLoop>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStatusBar>
#include <QTabBar>
#include <QTimer>

// How an entry opens what it names.
enum class AperturaMenu { Hija, Modal, Propia, Separador };

// One row of the menu table. The pair menu and indice identifies an entry, and indice is an
// identifier with gaps, not a position. A null pantalla marks a row that opens no registered
// screen, a null tecla one without a shortcut, and separators carry a null titulo as well.
struct EntradaMenu {
    Menu menu;
    int indice;
    const char* titulo;
    const char* tecla;
    const char* pantalla;
    AperturaMenu apertura;
};

namespace {
namespace A = EntradaAplicacion;

// One title of the menu bar. The nombre becomes the menu's object name, and creaMenus adds "Item"
// to it to name the entries inside.
struct Barra {
    Menu menu;
    const char* titulo;
    const char* nombre;
};

// The menu bar, in order.
const Barra kBarra[] = {
    {Menu::Aplicacion, "&Aplicación", "MenuAplicacion"}, {Menu::Datos, "&Datos", "MenuDatos"},
    {Menu::Movimientos, "&Movimientos", "MenuMovimientos"}, {Menu::Informes, "&Informes", "MenuInformes"},
    {Menu::Otros, "&Otros", "MenuOtros"}, {Menu::Listados, "&Listados", "MenuListados"},
    {Menu::Copia, "&Copia...", "MenuCopia"}, {Menu::Ventana, "&Ventana", "MenuVentana"},
    {Menu::Ayuda, "Ay&uda", "MenuAyuda"},
};

constexpr auto H = AperturaMenu::Hija;
constexpr auto M = AperturaMenu::Modal;
constexpr auto P = AperturaMenu::Propia;
// Besides filling the last column of kEntradas, S is what creaMenus and buscaEntrada compare
// against to tell a separator from an entry.
constexpr auto S = AperturaMenu::Separador;
}

// Every entry of every menu: the screen it opens and how.
static const EntradaMenu kEntradas[] = {
    {Menu::Aplicacion, A::Datos, "Datos de la &Empresa", nullptr, "DatosEmpresaFrm", M},
    {Menu::Aplicacion, A::Config, "Configuración &Aplicación", "Ctrl+A", "ParametrosFrm", M},
    {Menu::Aplicacion, A::Config2, "Config. Impresora/Cajón/&Display", nullptr, "ParametrosHardFrm", M},
    {Menu::Aplicacion, -1, nullptr, nullptr, nullptr, S},
    {Menu::Aplicacion, A::Impresora, "Configurar &Impresora Informes", "Ctrl+I", nullptr, P},
    {Menu::Aplicacion, A::Facturas, "Configurar &Facturas", "Ctrl+F", "ParametrosFacturasFrm", M},
    {Menu::Aplicacion, -1, nullptr, nullptr, nullptr, S},
    {Menu::Aplicacion, A::AbrirCajon, "Abrir &Cajón", "Ctrl+J", nullptr, P},
    {Menu::Aplicacion, -1, nullptr, nullptr, nullptr, S},
    {Menu::Aplicacion, A::Salir, "&Salir", "Ctrl+Q", nullptr, P},

    {Menu::Datos, 0, "&Articulos", nullptr, "ArticulosFrm", H},
    {Menu::Datos, 5, "&Clientes", nullptr, "ClientesFrm", H},
    {Menu::Datos, 7, "&Proveedores", nullptr, "ProveedoresFrm", H},
    {Menu::Datos, 10, "&Dependientes", nullptr, "DependientesFrm", H},
    {Menu::Datos, 15, "&Formas de Pago", nullptr, "FormasPagoFrm", H},
    {Menu::Datos, 20, "&Localidades", nullptr, "LocalidadesFrm", H},
    {Menu::Datos, 25, "Pro&vincias", nullptr, "ProvinciasFrm", H},
    {Menu::Datos, 30, "&Tipos IVA", nullptr, "TiposIVAFrm", H},
    {Menu::Datos, 35, nullptr, nullptr, nullptr, S},
    {Menu::Datos, 40, "&Modificar Precios Venta", nullptr, "ArticulosPreciosFrm", H},
    {Menu::Datos, 45, "Modificar &IVA de Precios Venta", nullptr, "ArticulosPreciosIVAFrm", H},
    {Menu::Datos, 50, "Dar Baja por &Stock Cero", nullptr, nullptr, P},
    {Menu::Datos, 55, nullptr, nullptr, nullptr, S},
    // No letter: the data reset is reached only on purpose, never by a
    // letter typed into the menu.
    {Menu::Datos, 60, "Borrar Datos...", nullptr, nullptr, P},

    {Menu::Movimientos, 0, "&Apertura de Caja", nullptr, "AperturaCajaFrm", M},
    {Menu::Movimientos, 5, "&Entrada de Mercancía", nullptr, "EntradaArticulosFrm", H},
    {Menu::Movimientos, 10, "&Ventas", nullptr, "VentasFrm", M},
    {Menu::Movimientos, 15, "&Cierre de Caja", nullptr, "CierreCajaFrm", M},
    {Menu::Movimientos, 20, "Anular &Ultima Factura", nullptr, "FacturasAnularFrm", H},

    {Menu::Informes, 10, "Imprimir &Tickets Antiguos", nullptr, "TicketsFrm", H},
    {Menu::Informes, 15, "Buscar Tickets de un &Artículo", nullptr, "TicketsPorArticuloFrm", H},
    {Menu::Informes, 20, "Ver Cierres de &Caja", nullptr, "CierreCajaVerFrm", H},
    {Menu::Informes, 25, "Buscar &Facturas", nullptr, "FacturasFrm", H},

    {Menu::Otros, 0, "Generar Códigos de &Barras", nullptr, "ArticulosGeneraCodBarrasFrm", H},
    {Menu::Otros, 15, nullptr, nullptr, nullptr, S},
    {Menu::Otros, 20, "&Importar Datos", nullptr, "ImportarFrm", H},
    {Menu::Otros, 25, "&Exportar Datos", nullptr, "ExportarFrm", H},

    {Menu::Listados, 0, "&Artículos/Stock", nullptr, "InfInventarioFrm", H},
    {Menu::Listados, 5, "&Clientes", nullptr, "InfClientesFrm", H},
    {Menu::Listados, 10, "&Proveedores", nullptr, "InfProveedoresFrm", H},
    {Menu::Listados, 15, "&Ventas", nullptr, "InfVentasFrm", H},
    {Menu::Listados, 17, "&Estadística de Venta/Rentabilidad", nullptr, "InfStatsFrm", H},
    {Menu::Listados, 18, "Ventas por &Dependiente", nullptr, "InfVentasComercialFrm", H},
    {Menu::Listados, 20, nullptr, nullptr, nullptr, S},
    {Menu::Listados, 25, "&Imprimir Factura", nullptr, "InfFacturaFrm", H},

    {Menu::Copia, 0, "&Copia...", nullptr, "CopiaSeguridadFrm", M},

    {Menu::Ventana, 0, "&Horizontal", nullptr, nullptr, P},
    {Menu::Ventana, 1, "&Vertical", nullptr, nullptr, P},
    {Menu::Ventana, 2, "&Organizar", nullptr, nullptr, P},
    {Menu::Ventana, 3, nullptr, nullptr, nullptr, S},
    {Menu::Ventana, 4, "&Cerrar todas", nullptr, nullptr, P},

    {Menu::Ayuda, 0, "&Ayuda       F1", nullptr, nullptr, P},
    {Menu::Ayuda, 5, nullptr, nullptr, nullptr, S},
    {Menu::Ayuda, 10, "Acerca &de...", nullptr, nullptr, P},
};

namespace {
// The mnemonic an Alt+letter key press stands for; empty for any other key.
QKeySequence letraAlt(const QKeyEvent* tecla)
{
    // The keypad flag is masked out so that a digit typed there with Alt still counts. Any further
    // modifier, as in Ctrl+Alt+V, gives an empty sequence and leaves the key to Qt.
    if ((tecla->modifiers() & ~Qt::KeypadModifier) != Qt::AltModifier)
        return {};
    const int k = tecla->key();
    // Qt numbers its non-character keys above 0xFFFF (F1 is 0x01000030), so the range test rejects
    // them and also keeps the conversion to char16_t from cutting off bits. Alt+V has key 0x56,
    // passes, and yields the same sequence as QKeySequence::mnemonic("&Ventas").
    if (k <= 0 || k > 0xFFFF || !QChar(char16_t(k)).isLetterOrNumber())
        return {};
    return QKeySequence(QKeyCombination(Qt::AltModifier, Qt::Key(k)));
}

// A control of a screen that a letter reaches, as Qt reaches it: a button,
// a label's box, a group box or one tab of a tab bar.
struct DestinoLetra {
    QWidget* control;
    // Position of the tab within the bar; it stays -1 for every control that is not a tab bar.
    int pestana = -1;
};

// Collects, through all levels of the screen, what answers to the letter. Text without an
// ampersand gives an empty mnemonic, which cannot equal a real letter. Controls on a tab page that
// is not showing are not visible, so the same letter may be reused on another page without a
// clash.
QList<DestinoLetra> destinosDeLetra(QWidget* pantalla, const QKeySequence& letra)
{
    QList<DestinoLetra> r;
    for (QWidget* w : pantalla->findChildren<QWidget*>()) {
        if (!w->isVisible() || !w->isEnabled())
            continue;
        if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            if (QKeySequence::mnemonic(b->text()) == letra)
                r.append({b});
        } else if (auto* l = qobject_cast<QLabel*>(w)) {
            // The label itself is stored, not its buddy; focoDe and actuaLetra make the step to
            // the buddy later. A disabled buddy rules the label out, since the letter would lead
            // nowhere.
            if (l->buddy() && l->buddy()->isEnabled() && QKeySequence::mnemonic(l->text()) == letra)
                r.append({l});
        } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
            if (QKeySequence::mnemonic(g->title()) == letra)
                r.append({g});
        } else if (auto* t = qobject_cast<QTabBar*>(w)) {
            // A tab bar can contribute several targets, one for each enabled tab with this letter,
            // so the tab's position is stored along with the bar.
            for (int i = 0; i < t->count(); ++i)
                if (t->isTabEnabled(i) && QKeySequence::mnemonic(t->tabText(i)) == letra)
                    r.append({t, i});
        }
    }
    return r;
}

// Where the focus goes when a letter only points at a control.
QWidget* focoDe(const DestinoLetra& d)
{
    if (auto* l = qobject_cast<QLabel*>(d.control))
        return l->buddy();
    if (auto* g = qobject_cast<QGroupBox*>(d.control)) {
        // A checkable group box can hold the focus itself, on its check mark. Any other one hands
        // it to the first control inside that the Tab key could reach.
        if (g->isCheckable())
            return g;
        // The focus chain is a ring through the whole window, so the walk also meets controls
        // outside the group, which isAncestorOf skips, and it ends on coming back to g. A group
        // with nothing to focus gives null, which callers must test for.
        for (QWidget* w = g->nextInFocusChain(); w && w != g; w = w->nextInFocusChain())
            if (g->isAncestorOf(w) && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus))
                return w;
        return nullptr;
    }
    return d.control;
}

// Does what Qt does with a control's own letter: one control acts (a
// button is pressed, a label's box takes the caret, a tab is shown); when
// several share the letter, each press takes the caret to the next.
void actuaLetra(const QList<DestinoLetra>& destinos)
{
    // The list must not be empty: the single-target branch takes first() without a check, and
    // letraDeHija returns before calling when there is no target.
    if (destinos.size() > 1) {
        QWidget* foco = QApplication::focusWidget();
        int actual = -1;
        for (int i = 0; i < destinos.size(); ++i)
            if (foco && focoDe(destinos[i]) == foco)
                actual = i;
        // With no target focused, actual is -1 and the first one is chosen. With three targets and
        // the focus on the last, (2 + 1) % 3 gives 0, so the round starts again.
        if (QWidget* w = focoDe(destinos[(actual + 1) % destinos.size()]))
            w->setFocus(Qt::ShortcutFocusReason);
        return;
    }
    const DestinoLetra& d = destinos.first();
    if (auto* t = qobject_cast<QTabBar*>(d.control)) {
        t->setCurrentIndex(d.pestana);
    } else if (auto* b = qobject_cast<QAbstractButton*>(d.control)) {
        // animateClick presses the button now and releases it a moment later, so the button's
        // click handler runs after this key event has been dealt with and not inside the event
        // filter.
        b->animateClick();
    } else if (auto* g = qobject_cast<QGroupBox*>(d.control); g && g->isCheckable()) {
        // The letter toggles the check mark, as a click on the title would. Group boxes without a
        // check mark fail this condition and go on to the next branch, which focuses a control
        // inside them.
        g->setChecked(!g->isChecked());
        g->setFocus(Qt::ShortcutFocusReason);
    } else if (QWidget* w = focoDe(d)) {
        if (w->focusPolicy() != Qt::NoFocus)
            w->setFocus(Qt::ShortcutFocusReason);
        // Buttons with a letter of their own were handled above. Here w is a button only as a
        // label's buddy or as the first control inside a group box, and it is then pressed as well
        // as focused.
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            b->animateClick();
    }
}

// Finds the row for a menu and index, or null. Separators are skipped even if their index is asked
// for: Menu::Datos with 35 gives null, so no caller can run one. The pointer refers to the static
// table and stays valid for the whole run.
const EntradaMenu* buscaEntrada(Menu menu, int indice)
{
    for (const auto& e : kEntradas)
        if (e.menu == menu && e.indice == indice && e.apertura != S)
            return &e;
    return nullptr;
}

// Key of m_acciones. The menu has to be part of it because indices repeat between menus: 0 is an
// entry in Datos, Movimientos, Otros and others.
QPair<int, int> clave(Menu menu, int indice)
{
    return {int(menu), indice};
}
}

// Builds the window in a fixed order: area, menus, status bar, then the menu screen, which needs
// the area to live in. Methods reached before that point, such as ActualizaEntradas, therefore
// test m_menu before using it. The application-wide key filter comes last, when what letraDeHija
// reads already exists.
InicioMDIFrm::InicioMDIFrm(QWidget* parent)
    : QMainWindow(parent)
    , m_area(new QMdiArea(this))
{
    setObjectName(QStringLiteral("InicioMDIFrm"));
    setWindowTitle(QStringLiteral("Torvanela: Terminal Punto de Venta"));
    m_area->setObjectName(QStringLiteral("AreaMDI"));
    setCentralWidget(m_area);
    // A click on the empty client area brings the menu screen back.
    m_area->viewport()->installEventFilter(this);

    creaMenus();
    creaBarraEstado();
    resize(Twips::APixeles(9720), Twips::APixeles(6900));

    // The menu screen reports its buttons as a menu and index, and they go through the same
    // methods as the menu bar, so the access checks in ejecuta apply to both. A menu other than
    // Movimientos is taken as Datos.
    m_menu = new Menufrm(this, [this](Menu menu, int indice) {
        if (menu == Menu::Movimientos)
            MenuMovimientosItem_Click(indice);
        else
            MenuDatosItem_Click(indice);
    });
    m_subMenu = m_area->addSubWindow(m_menu, Qt::FramelessWindowHint);
    m_subMenu->setObjectName(QStringLiteral("MenufrmVentana"));
    m_subMenu->installEventFilter(this); // the menu screen is never closed on its own
    connect(m_area, &QMdiArea::subWindowActivated, this, &InicioMDIFrm::menuActivado);
    m_subMenu->show();
    m_menu->Posiciona();
    // Every key press passes here first, so that a child's own letters win
    // over the menu bar's (letraDeHija).
    qApp->installEventFilter(this);
}

InicioMDIFrm::~InicioMDIFrm()
{
    // The application outlives this window and would go on passing it key events while it is being
    // torn down.
    qApp->removeEventFilter(this);
    // The area's children go after this object: they must not call back.
    disconnect(m_area, nullptr, this, nullptr);
    m_area->viewport()->removeEventFilter(this);
    m_subMenu->removeEventFilter(this);
}

// ---- Building ----------------------------------------------------------------

void InicioMDIFrm::creaMenus()
{
    for (const Barra& b : kBarra) {
        // The row of kEntradas for this title is not used to build it, but is still needed:
        // MenuCopia_Click finds the screen to open through it. Stored under index 0, the action is
        // also enabled or disabled by ActualizaEntradas. With no submenu to announce its opening,
        // that happens when this method ends and when another menu is opened.
        if (b.menu == Menu::Copia) {
            // A menu-bar entry of its own, without a submenu.
            QAction* a = menuBar()->addAction(QString::fromUtf8(b.titulo));
            a->setObjectName(QLatin1String(b.nombre));
            connect(a, &QAction::triggered, this, &InicioMDIFrm::MenuCopia_Click);
            m_acciones.insert(clave(Menu::Copia, 0), a);
            continue;
        }
        QMenu* menu = menuBar()->addMenu(QString::fromUtf8(b.titulo));
        menu->setObjectName(QLatin1String(b.nombre));
        for (const EntradaMenu& e : kEntradas) {
            if (e.menu != b.menu)
                continue;
            if (e.apertura == S) {
                menu->addSeparator();
                continue;
            }
            QAction* a = menu->addAction(QString::fromUtf8(e.titulo));
            // Entries of one menu share an object name, and the Index property tells them apart:
            // "Borrar Datos..." is MenuDatosItem with Index 60.
            a->setObjectName(QLatin1String(b.nombre) + QStringLiteral("Item"));
            a->setProperty("Index", e.indice);
            if (e.tecla)
                a->setShortcut(QKeySequence(QLatin1String(e.tecla)));
            const Menu m = e.menu;
            const int indice = e.indice;
            connect(a, &QAction::triggered, this, [this, m, indice] { ejecuta(m, indice); });
            m_acciones.insert(clave(e.menu, e.indice), a);
        }
        // Availability is worked out again at each opening, so a screen registered after start-up
        // becomes selectable without rebuilding the menu.
        connect(menu, &QMenu::aboutToShow, this, &InicioMDIFrm::ActualizaEntradas);
        if (b.menu == Menu::Ventana) {
            m_menuVentana = menu;
            connect(menu, &QMenu::aboutToShow, this, &InicioMDIFrm::llenaMenuVentana);
        }
    }
    // Sets the first state. Shortcuts work without opening a menu, so the actions must be right
    // before any aboutToShow arrives.
    ActualizaEntradas();
}

// Builds six panels, numbered from 1 in their object names and in Panel() but from 0 in m_paneles,
// so m_paneles[1] is Panel2. The first takes the spare width on the left; the rest are permanent
// widgets, which a temporary status message does not cover.
void InicioMDIFrm::creaBarraEstado()
{
    QStatusBar* barra = statusBar();
    barra->setObjectName(QStringLiteral("StbInicio"));
    barra->setSizeGripEnabled(true);
    for (int i = 1; i <= 6; ++i) {
        auto* panel = new QLabel;
        panel->setObjectName(QStringLiteral("Panel%1").arg(i));
        panel->setFrameShape(QFrame::StyledPanel);
        panel->setFrameShadow(QFrame::Sunken);
        panel->setContentsMargins(4, 0, 4, 0);
        panel->setMinimumWidth(1); // the panels never hold the window wider than the user makes it
        if (i >= 2)
            panel->setAlignment(Qt::AlignCenter);
        m_paneles << panel;
        if (i == 1)
            barra->addWidget(panel, 1);
        else
            barra->addPermanentWidget(panel);
    }
    // Written once: a program left running past midnight keeps the day it started.
    m_paneles[1]->setText(FechaLarga(Reloj::Hoy()));
    m_paneles[3]->setText(QStringLiteral("NÚM"));
    m_paneles[4]->setText(QStringLiteral("MAYÚS"));
    m_paneles[5]->setText(QStringLiteral("INS"));

    // Filled once by hand, since the timer first fires a second later. Ticking every second while
    // showing only hours and minutes keeps the display at most about a second behind the minute.
    muestraReloj();
    auto* reloj = new QTimer(this);
    reloj->setObjectName(QStringLiteral("TimerReloj"));
    connect(reloj, &QTimer::timeout, this, &InicioMDIFrm::muestraReloj);
    reloj->start(1000);

    auto* teclado = new IndicadoresTeclado(this);
    connect(teclado, &IndicadoresTeclado::cambiado, this, &InicioMDIFrm::muestraTeclado);
    // Shows the present state at once, without waiting for the first change signal.
    muestraTeclado(teclado->estado());
}

void InicioMDIFrm::muestraReloj()
{
    m_paneles[2]->setText(Reloj::Ahora().time().toString(QStringLiteral("HH:mm")));
}

void InicioMDIFrm::muestraTeclado(const EstadoTeclado& estado)
{
    // The texts stay the same; a key that is off is shown by its panel being greyed.
    m_paneles[3]->setEnabled(estado.num);
    m_paneles[4]->setEnabled(estado.mayus);
    m_paneles[5]->setEnabled(estado.ins);
}

// Takes the panel number from 1 to 6. Any other number gives null, because value() returns a
// default for a position outside the list: panel 0 asks for -1 and panel 7 for 6.
QLabel* InicioMDIFrm::Panel(int panel) const
{
    return m_paneles.value(panel - 1);
}

// Does nothing for a panel number that does not exist.
void InicioMDIFrm::FijaTextoPanel(int panel, const QString& texto)
{
    if (QLabel* l = Panel(panel))
        l->setText(texto);
}

// Gives null for an unknown index and for separators, which are not entered in m_acciones.
QAction* InicioMDIFrm::Accion(Menu menu, int indice) const
{
    return m_acciones.value(clave(menu, indice));
}

void InicioMDIFrm::ActualizaEntradas()
{
    // Only rows that name a screen are touched. Rows with an action of their own, such as "Abrir
    // &Cajón", stay as they are.
    for (const EntradaMenu& e : kEntradas)
        if (e.pantalla)
            if (QAction* a = Accion(e.menu, e.indice))
                a->setEnabled(PantallaRegistrada(QLatin1String(e.pantalla)));
    // The first call comes from creaMenus, before the constructor has created the menu screen.
    if (m_menu)
        m_menu->ActualizaBotones();
}

// ---- Menu actions ------------------------------------------------------------

void InicioMDIFrm::MenuDatosItem_Click(int Index) { ejecuta(Menu::Datos, Index); }
// Index in these methods is the indice column of kEntradas, not the position in the menu: 15 here
// is "&Cierre de Caja", although it is the fourth entry.
void InicioMDIFrm::MenuMovimientosItem_Click(int Index) { ejecuta(Menu::Movimientos, Index); }
void InicioMDIFrm::MenuOtrosItem_Click(int Index) { ejecuta(Menu::Otros, Index); }
void InicioMDIFrm::MenuInformesItem_Click(int Index) { ejecuta(Menu::Informes, Index); }
void InicioMDIFrm::MenuVentanaItem_Click(int Index) { ejecuta(Menu::Ventana, Index); }
void InicioMDIFrm::MenuAyudaItem_Click(int Index) { ejecuta(Menu::Ayuda, Index); }
void InicioMDIFrm::MenuAplicacion_Click(int entrada) { ejecuta(Menu::Aplicacion, entrada); }
void InicioMDIFrm::MenuCopia_Click() { ejecuta(Menu::Copia, 0); }

// Handles the reports menu apart from ejecuta because the order of the checks differs: here the
// password comes before the test for a registered screen. All its entries are child windows, so it
// calls AbreHija directly.
void InicioMDIFrm::MenuListadosItem_Click(int Index)
{
    // One password for the whole menu, asked before the entry is looked at.
    if (DebePedirClave(Menu::Listados, Index, AjustesAccesoActuales()) && !PideClave())
        return;
    if (const EntradaMenu* e = buscaEntrada(Menu::Listados, Index))
        if (PantallaRegistrada(QLatin1String(e->pantalla)))
            AbreHija(QLatin1String(e->pantalla));
}

void InicioMDIFrm::ejecuta(Menu menu, int indice)
{
    // Sends the reports menu to its own method, so an entry chosen in the menu bar and a direct
    // call to that method ask for the password in the same order.
    if (menu == Menu::Listados) {
        MenuListadosItem_Click(indice);
        return;
    }
    if (const EntradaMenu* e = buscaEntrada(menu, indice))
        ejecuta(*e);
}

// Runs a row through its checks in order: screen registered, screen allowed, password. The first
// that fails ends the call with nothing opened. Rows without a screen skip the first two, so
// "Borrar Datos..." depends on the password check alone.
void InicioMDIFrm::ejecuta(const EntradaMenu& e)
{
    // A screen that does not exist yet is not asked a password for.
    if (e.pantalla && !PantallaRegistrada(QLatin1String(e.pantalla)))
        return;
    // Tested ahead of the password, so that nobody types one for a screen that will be refused
    // anyway.
    if (e.pantalla && !PuedeAbrirPantalla(QLatin1String(e.pantalla)))
        return;
    if (DebePedirClave(e.menu, e.indice, AjustesAccesoActuales()) && !PideClave())
        return;
    switch (e.apertura) {
    case AperturaMenu::Hija:
        AbreHija(QLatin1String(e.pantalla));
        break;
    case AperturaMenu::Modal:
        abreModal(QLatin1String(e.pantalla));
        break;
    case AperturaMenu::Propia:
        accionPropia(e.menu, e.indice);
        break;
    // buscaEntrada does not return separators; the case is here so that the switch covers every
    // value of the enumeration.
    case AperturaMenu::Separador:
        break;
    }
}

// Opens a child screen, or brings forward the one already open, so there is one window for each
// screen name. Returns the screen, or null when CreaPantalla gives none.
QWidget* InicioMDIFrm::AbreHija(const QString& pantalla)
{
    for (QMdiSubWindow* s : m_area->subWindowList()) {
        // The match relies on a screen's objectName being the name it is created under; a screen
        // with a different one would be opened again on each call.
        if (s->widget() && s->widget()->objectName() == pantalla) {
            if (s->isMinimized())
                s->showNormal();
            m_area->setActiveSubWindow(s);
            TomaElTeclado(s->widget());
            return s->widget();
        }
    }
    QWidget* w = CreaPantalla(pantalla);
    if (!w)
        return nullptr;
    QMdiSubWindow* s = m_area->addSubWindow(w);
    // Closing destroys the window together with its screen, so it leaves subWindowList and the
    // next call creates a fresh one.
    s->setAttribute(Qt::WA_DeleteOnClose);
    s->show();
    CentraFormArriba(w, this); // where a child screen opens unless it places itself
    m_area->setActiveSubWindow(s);
    TomaElTeclado(w);
    return w;
}

void InicioMDIFrm::abreModal(const QString& pantalla)
{
    QWidget* w = CreaPantalla(pantalla);
    if (!w)
        return;
    if (auto* d = qobject_cast<QDialog*>(w)) {
        // The window flags are passed again because setParent with a parent alone would clear them
        // and embed the dialog in this window.
        d->setParent(this, d->windowFlags() | Qt::Dialog);
        d->exec();
        // exec leaves the dialog alive, so it is freed here. A dialog screen must not set
        // WA_DeleteOnClose, or exec would already have deleted it.
        delete d;
        return;
    }
    // A screen that is not a dialog is shown modally all the same, and this
    // waits until it has gone.
    QPointer<QWidget> vigilada = w;
    w->setParent(this, Qt::Window);
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->setWindowModality(Qt::ApplicationModal);
    QEventLoop espera;
    // Closing the screen destroys it through WA_DeleteOnClose, and its destruction ends the wait.
    // The connection has to exist before show, in case the screen closes itself while opening.
    connect(w, &QObject::destroyed, &espera, &QEventLoop::quit);
    w->show();
    // If the screen is already gone, quit came before the loop started and had no effect, and exec
    // would then wait for ever.
    if (vigilada)
        espera.exec();
}

// Carries out the rows marked Propia, those that open no registered screen. An index without a
// branch here does nothing.
void InicioMDIFrm::accionPropia(Menu menu, int indice)
{
    switch (menu) {
    case Menu::Aplicacion:
        // Salir only closes the window; the question and the actual leaving are in closeEvent, so
        // Ctrl+Q and the window's close button take the same path.
        if (indice == A::Impresora)
            configuraImpresora();
        else if (indice == A::AbrirCajon)
            AbreCajon();
        else if (indice == A::Salir)
            close();
        break;
    case Menu::Datos:
        if (indice == 50) {
            bajaStockCero();
        } else if (indice == 60) {
            // Created here directly and not through CreaPantalla, so it needs no registration.
            // Being a local object, it is destroyed when exec returns.
            InicializarFrm reinicio(this);
            reinicio.setWindowFlags(reinicio.windowFlags() | Qt::Dialog);
            reinicio.exec();
        }
        break;
    case Menu::Ventana:
        switch (indice) {
        case 0: m_area->tileSubWindows(); break;
        case 1: m_area->cascadeSubWindows(); break;
        case 2: organizaIconos(); break;
        case 4: cierraTodas(); break;
        default: break;
        }
        break;
    case Menu::Ayuda:
        if (indice == 0)
            MuestraAyuda(0);
        else if (indice == 10)
            MuestraAcercaDe();
        break;
    default:
        break;
    }
}

void InicioMDIFrm::configuraImpresora()
{
    // The platform's dialog chooses the default printer's settings; the
    // program keeps nothing of the choice itself.
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        MsgBox(QStringLiteral("No hay ninguna impresora instalada."), vbExclamation, QStringLiteral("Error de impresión"));
        return;
    }
    QPrinter impresora;
    QPrintDialog dialogo(&impresora, this);
    dialogo.setWindowTitle(QStringLiteral("Configurar impresora"));
    // The result is not looked at, so accepting and cancelling go the same way. Nothing is
    // printed: impresora exists only for the dialog and goes with it.
    dialogo.exec();
}

void InicioMDIFrm::bajaStockCero()
{
    if (MsgBox(QString::fromUtf8(PreguntaBajaStockCero), vbYesNo | vbDefaultButton1) != vbYes)
        return;
    int filas = 0;
    try {
        // Lives only inside the try block, so it has gone before either the error or the total is
        // shown.
        CursorEspera reloj;
        filas = DaBajaStockCero(*gConexion, Reloj::Hoy());
    } catch (const ErrorBD& e) {
        // A database error ends here without a total. Other kinds of exception are not caught.
        MuestraErrorCapturado(e);
        return;
    }
    MsgBox(QStringLiteral("Total de datos modificados: %1").arg(filas), vbInformation);
}

// ---- Window menu ----------------------------------------------------------------

void InicioMDIFrm::cierraTodas()
{
    // The list is a copy, so windows may leave the area during the loop. A child that refuses to
    // close simply stays.
    for (QMdiSubWindow* s : m_area->subWindowList())
        if (s != m_subMenu)
            s->close();
}

void InicioMDIFrm::organizaIconos()
{
    // Minimised child windows in a row along the bottom of the area.
    int x = 0;
    for (QMdiSubWindow* s : m_area->subWindowList()) {
        if (!s->isMinimized())
            continue;
        // Each icon starts where the previous one ended: with widths of 160 and 200, the first
        // three stand at 0, 160 and 360.
        s->move(x, m_area->viewport()->height() - s->height());
        x += s->width();
    }
}

void InicioMDIFrm::llenaMenuVentana()
{
    // Only the window entries of the last opening are deleted, which also takes them out of the
    // menu. The fixed entries from kEntradas are not in this list and stay.
    qDeleteAll(m_accionesVentanas);
    m_accionesVentanas.clear();
    const QList<QMdiSubWindow*> ventanas = m_area->subWindowList();
    if (!ventanas.isEmpty())
        m_accionesVentanas << m_menuVentana->addSeparator();
    int n = 1;
    for (QMdiSubWindow* s : ventanas) {
        const QString titulo = s->widget() ? s->widget()->windowTitle() : s->windowTitle();
        // The number serves as the entry's letter: the second window appears as "2" and its title,
        // and pressing 2 chooses it.
        QAction* a = m_menuVentana->addAction(QStringLiteral("&%1 %2").arg(n++).arg(titulo));
        a->setCheckable(true);
        a->setChecked(s == m_area->activeSubWindow());
        // The action lives until the menu is next opened, which may be longer than its window; the
        // guarded pointer turns null when the window is destroyed.
        QPointer<QMdiSubWindow> ventana = s;
        connect(a, &QAction::triggered, this, [this, ventana] {
            if (ventana)
                traeAlFrente(ventana);
        });
        m_accionesVentanas << a;
    }
}

// Shared by the Window menu and menuActivado. The window must not be null.
void InicioMDIFrm::traeAlFrente(QMdiSubWindow* ventana)
{
    // A window made an icon keeps whether it was maximised: it comes back
    // as it was, over every other window, the menu screen included.
    if (ventana->isMinimized()) {
        if (ventana->windowState() & Qt::WindowMaximized)
            ventana->showMaximized();
        else
            ventana->showNormal();
    }
    ventana->show();
    m_area->setActiveSubWindow(ventana);
    ventana->raise();
    if (ventana->widget())
        TomaElTeclado(ventana->widget());
}

// ---- Menu screen and leaving ------------------------------------------------------

void InicioMDIFrm::MuestraMenu()
{
    if (!m_subMenu)
        return;
    m_subMenu->showNormal();
    // If another window was active, this reaches menuActivado, which turns the remaining children
    // into icons.
    m_area->setActiveSubWindow(m_subMenu);
    m_subMenu->raise();
}

void InicioMDIFrm::menuActivado(QMdiSubWindow* ventana)
{
    // Qt reports null when the area is left without an active window; there is nothing to arrange
    // then.
    if (!ventana)
        return;
    if (ventana != m_subMenu) {
        // Remembered so that, when the menu screen is next activated, it can be told whether this
        // child has just closed.
        m_hijaDelante = ventana;
        return;
    }
    // The menu screen takes the activation as the child in front closes,
    // which the cashier did not ask for: the next child comes to the front
    // as that one was, over the menu screen, and takes the keyboard.
    const QList<QMdiSubWindow*> pila = m_area->subWindowList(QMdiArea::StackingOrder);
    // A child missing from the area's list is one that is closing; one still listed means the user
    // went to the menu screen on purpose, and the loop at the end applies.
    if (m_hijaDelante && !pila.contains(m_hijaDelante)) {
        const bool maximizada = m_hijaDelante->windowState() & Qt::WindowMaximized;
        // The stacking order runs from the bottom up, so reading it backwards finds the topmost
        // child first. Hidden windows and icons are passed over: what the user put away is not
        // brought back.
        for (auto s = pila.crbegin(); s != pila.crend(); ++s) {
            if (*s == m_subMenu || (*s)->isHidden() || (*s)->isMinimized())
                continue;
            // Put off until control returns to the event loop, so that the closing and this
            // activation finish first. With the window itself as context, the call is dropped if
            // that window is destroyed meanwhile.
            QTimer::singleShot(0, *s, [this, siguiente = *s, maximizada] {
                if (maximizada)
                    siguiente->showMaximized();
                traeAlFrente(siguiente);
            });
            return;
        }
    }
    // Coming back to the menu screen tidies the other windows into icons.
    for (QMdiSubWindow* s : m_area->subWindowList())
        if (s != m_subMenu && !s->isMinimized())
            s->showMinimized();
}

void InicioMDIFrm::resizeEvent(QResizeEvent* evento)
{
    QMainWindow::resizeEvent(evento);
    // A resize may arrive before the menu screen exists.
    if (m_menu)
        m_menu->Posiciona();
}

// Gives an Alt+letter to the active child when the menu bar also claims it, and returns true if
// the key was taken. Take Alt+V in a screen with a "&Ver" button: "&Ventana" in the bar has the
// same letter, so the shortcut stage is accepted, the key comes back as a press, and the button is
// clicked.
bool InicioMDIFrm::letraDeHija(QObject* objeto, QKeyEvent* tecla)
{
    const QKeySequence letra = letraAlt(tecla);
    if (letra.isEmpty())
        return false;
    auto* w = qobject_cast<QWidget*>(objeto);
    QMdiSubWindow* hija = m_area->activeSubWindow();
    // Only keys sent to the active child or to something inside it count. Dialogs and the menu bar
    // lie outside it and keep their usual handling.
    if (!w || !hija || !hija->widget() || (w != hija && !hija->isAncestorOf(w)))
        return false;
    // Any other letter Qt already takes to the active child alone.
    bool enLaBarra = false;
    for (QAction* a : menuBar()->actions())
        enLaBarra = enLaBarra || (a->isVisible() && a->isEnabled() && QKeySequence::mnemonic(a->text()) == letra);
    if (!enLaBarra)
        return false;
    const QList<DestinoLetra> destinos = destinosDeLetra(hija->widget(), letra);
    if (destinos.isEmpty())
        return false;
    // Accepting the override keeps the menu bar from taking the key, which
    // then comes as a key press and acts on the child's control.
    tecla->accept();
    // The same key passes here twice, first as a shortcut override and then as a press. Acting on
    // both would press the button or move the focus twice.
    if (tecla->type() == QEvent::KeyPress)
        actuaLetra(destinos);
    return true;
}

// Serves three installations: the application, for keys; the menu screen's window, for closing;
// and the area's viewport, for clicks. Returning true stops the event there.
bool InicioMDIFrm::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::ShortcutOverride || evento->type() == QEvent::KeyPress) {
        return letraDeHija(objeto, static_cast<QKeyEvent*>(evento));
    }
    // The application-wide filter brings in the events of every object, so the rest are let
    // through at once.
    if (objeto != m_subMenu && objeto != m_area->viewport())
        return false;
    if (objeto == m_subMenu && evento->type() == QEvent::Close) {
        evento->ignore(); // only leaving the program closes the menu screen
        return true;
    }
    if (objeto == m_area->viewport() && evento->type() == QEvent::MouseButtonPress) {
        MuestraMenu();
        // The click is not consumed, so the area still handles it as usual.
        return false;
    }
    return QMainWindow::eventFilter(objeto, evento);
}

// Every way of closing the window passes through this question. Only a Yes accepts the event and
// calls SalirAplicacion.
void InicioMDIFrm::closeEvent(QCloseEvent* evento)
{
    if (MsgBox(QStringLiteral("¿Seguro que desea salir de la aplicación?"), vbQuestion | vbYesNo) == vbYes) {
        evento->accept();
        SalirAplicacion();
        return;
    }
    // After any other answer the program goes on, with the menu screen in front and back in the
    // top left corner of the area.
    evento->ignore();
    MuestraMenu();
    m_subMenu->move(0, 0);
}
