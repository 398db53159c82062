#include "catalogue/VentanaHija.h"

#include "core/GeneralMod.h"
#include "core/Pantallas.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>

QWidget* AbreVentanaHija(const QString& nombre)
{
    QMdiArea* area = VentanaPrincipal() ? VentanaPrincipal()->findChild<QMdiArea*>() : nullptr;
    if (area) {
        for (QMdiSubWindow* s : area->subWindowList()) {
            if (s->widget() && s->widget()->objectName() == nombre) {
                area->setActiveSubWindow(s);
                s->widget()->setFocus();
                return s->widget();
            }
        }
    }
    else {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->objectName() == nombre && w->isVisible()) {
                w->activateWindow();
                w->setFocus();
                return w;
            }
        }
    }
    QWidget* w = CreaPantalla(nombre);
    if (!w)
        return nullptr;
    if (area) {
        QMdiSubWindow* s = area->addSubWindow(w);
        s->setAttribute(Qt::WA_DeleteOnClose);
        s->show();
        area->setActiveSubWindow(s);
    } else {
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->show();
    }
    w->setFocus();
    return w;
}
