/*
 * Hands out a screen by name along one of two routes: the main window's AbreHija when that window
 * exists, otherwise a search of the visible top-level windows before a standalone one is created.
 */
#include "catalogue/VentanaHija.h"

#include "core/GeneralMod.h"
#include "core/InicioMDIFrm.h"
#include "core/Pantallas.h"

#include <QApplication>
#include <QWidget>

QWidget* AbreVentanaHija(const QString& nombre)
{
    // Inside the main window it opens as the menus open it, frame and fit included.
    if (auto* principal = qobject_cast<InicioMDIFrm*>(VentanaPrincipal())) {
        QWidget* w = principal->AbreHija(nombre);
        if (w)
            w->setFocus();
        return w;
    }
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == nombre && w->isVisible()) {
            w->activateWindow();
            w->setFocus();
            return w;
        }
    }
    QWidget* w = CreaPantalla(nombre);
    if (!w)
        return nullptr;
    // Closing the window deletes it, so a caller must not keep the pointer past that.
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->show();
    w->setFocus();
    return w;
}
