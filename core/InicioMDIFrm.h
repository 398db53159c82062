#pragma once
// The program's main window: the menu bar through which every screen is
// reached, the status bar, and the MDI area where child screens and the menu
// screen live. Menu entries whose screen is not registered yet (see
// core/Pantallas.h) stay disabled. While a child screen is active, its own
// Alt letters (a button's, a label's…) win over the menu bar's.
#include "core/Accesos.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>

class Menufrm;
class QAction;
class QKeyEvent;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
struct EstadoTeclado;
struct EntradaMenu;

class InicioMDIFrm : public QMainWindow {
    Q_OBJECT
public:
    explicit InicioMDIFrm(QWidget* parent = nullptr);
    ~InicioMDIFrm() override;
    QMdiArea* areaMDI() const { return m_area; }
    Menufrm* menuPrincipal() const { return m_menu; }

    // Each runs the entry of its menu with that index, password gate
    // included; an index with no entry, or whose screen does not exist yet,
    // does nothing. The menu screen's buttons call the first two.
    Q_INVOKABLE void MenuDatosItem_Click(int Index);
    Q_INVOKABLE void MenuMovimientosItem_Click(int Index);
    Q_INVOKABLE void MenuOtrosItem_Click(int Index);
    Q_INVOKABLE void MenuInformesItem_Click(int Index);
    Q_INVOKABLE void MenuListadosItem_Click(int Index);
    Q_INVOKABLE void MenuVentanaItem_Click(int Index);
    Q_INVOKABLE void MenuAyudaItem_Click(int Index);
    // The Aplicación menu, by EntradaAplicacion.
    Q_INVOKABLE void MenuAplicacion_Click(int entrada);
    Q_INVOKABLE void MenuCopia_Click();

    // The status bar's panels, 1 to 6: 1 free text (the sale screen writes
    // its last change there), 2 the long date, 3 the clock, 4 "NÚM",
    // 5 "MAYÚS", 6 "INS" (enabled while the state is on).
    QLabel* Panel(int panel) const;
    void FijaTextoPanel(int panel, const QString& texto);

    // The menu action of an entry (tests and screens that need to know
    // whether it is enabled), or nullptr.
    QAction* Accion(Menu menu, int indice) const;
    // Enables exactly the entries whose screens exist.
    void ActualizaEntradas();
    // Brings the menu screen to the front.
    void MuestraMenu();
    // Shows a child screen: the one already open comes to the front instead
    // of a second copy. The screen, or nullptr when it cannot be made.
    QWidget* AbreHija(const QString& pantalla);

protected:
    void closeEvent(QCloseEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void creaMenus();
    void creaBarraEstado();
    void ejecuta(const EntradaMenu& e);
    void ejecuta(Menu menu, int indice);
    void abreModal(const QString& pantalla);
    void accionPropia(Menu menu, int indice);
    void configuraImpresora();
    void bajaStockCero();
    void cierraTodas();
    void organizaIconos();
    void llenaMenuVentana();
    void traeAlFrente(QMdiSubWindow* ventana);
    bool letraDeHija(QObject* objeto, QKeyEvent* tecla);
    void muestraReloj();
    void muestraTeclado(const EstadoTeclado& estado);
    void menuActivado(QMdiSubWindow* ventana);

    QMdiArea* m_area;
    Menufrm* m_menu = nullptr;
    QMdiSubWindow* m_subMenu = nullptr;
    QPointer<QMdiSubWindow> m_hijaDelante; // the child last activated
    QMenu* m_menuVentana = nullptr;
    QList<QAction*> m_accionesVentanas;
    QList<QLabel*> m_paneles;
    QHash<QPair<int, int>, QAction*> m_acciones;
};
