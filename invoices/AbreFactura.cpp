/*
 * Brings up one invoice in the invoice window and works that window as a user would: it fills the
 * number, year and series controls, found by object name, then clicks the refresh button. The
 * three values must be in place before the click, and renaming one of those controls breaks the
 * lookup.
 */
#include "invoices/AbreFactura.h"

#include "core/GeneralMod.h"
#include "core/InicioMDIFrm.h"
#include "invoices/InfFacturaFrm.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>

InfFacturaFrm* MuestraInfFactura(const QString& numero, const QString& anho, const QString& serie)
{
    InfFacturaFrm* ventana = nullptr;
    if (auto* principal = qobject_cast<InicioMDIFrm*>(VentanaPrincipal())) {
        // One invoice window: an open one shows the next invoice, keeping
        // the user's choices of layout and title.
        for (QMdiSubWindow* marco : principal->areaMDI()->subWindowList())
            if ((ventana = qobject_cast<InfFacturaFrm*>(marco->widget()))) {
                principal->areaMDI()->setActiveSubWindow(marco);
                break;
            }
        // Still null only when no subwindow matched, since each failed cast in the loop resets the
        // pointer.
        if (!ventana) {
            ventana = new InfFacturaFrm;
            principal->areaMDI()->addSubWindow(ventana)->setAttribute(Qt::WA_DeleteOnClose);
        }
    } else {
        ventana = new InfFacturaFrm;
        ventana->setAttribute(Qt::WA_DeleteOnClose);
    }
    ventana->show();
    ventana->findChild<QLineEdit*>(QStringLiteral("TxtNumFac"))->setText(numero);
    ventana->findChild<QLineEdit*>(QStringLiteral("TxtAnho"))->setText(anho);
    auto* serieCmb = ventana->findChild<QComboBox*>(QStringLiteral("CmbSerie"));
    // A series missing from the combo gives -1, which leaves nothing selected.
    serieCmb->setCurrentIndex(serieCmb->findText(serie));
    ventana->findChild<QPushButton*>(QStringLiteral("BtnRefrescar"))->click();
    return ventana;
}
