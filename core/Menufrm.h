#pragma once
#include "core/Accesos.h"

#include <QList>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;

// The menu screen: laid over the main window's client area, seven big
// buttons for the daily work, each with its function key, and "Salir (ESC)".
// Each button runs the main window's menu entry, password gate included.
class Menufrm : public QWidget {
    Q_OBJECT
public:
    // How a button runs an entry of the main window's menus.
    using AbreEntrada = std::function<void(Menu menu, int indice)>;
    // `principal` is the main window the screen is laid over; `abre` runs
    // its menu entries.
    Menufrm(QWidget* principal, AbreEntrada abre);

    // Lays the screen over the main window: top left corner, the main
    // window's height less 1300 twips (0 when lower), bottom row placed.
    Q_INVOKABLE void Posiciona();
    // Enables each button whose screen exists.
    void ActualizaBotones();

    Q_INVOKABLE void BtnMenu_Click(int index);
    Q_INVOKABLE void BtnSalir_Click();

    QPushButton* boton(int index) const { return BtnMenu.value(index); }

    // The barcode control that label printing draws with (not shown): made
    // at its first use from the barcode library, loaded with the settings
    // stored with this screen, then black on white. Null when the library is
    // missing (the user was told).
    QObject* CtrlCodBarras();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void showEvent(QShowEvent* e) override;

private:
    bool teclaPulsada(int tecla, Qt::KeyboardModifiers modificadores);

    QWidget* m_principal;
    AbreEntrada m_abre;
    QList<QPushButton*> BtnMenu;
    QPushButton* BtnSalir;
    QLabel* LblTitulo;
    QObject* m_ctrlCodBarras = nullptr;
};
