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
    auto* ventana = new InfFacturaFrm;
    if (auto* principal = qobject_cast<InicioMDIFrm*>(VentanaPrincipal()))
        principal->areaMDI()->addSubWindow(ventana)->setAttribute(Qt::WA_DeleteOnClose);
    else
        ventana->setAttribute(Qt::WA_DeleteOnClose);
    ventana->show();
    ventana->findChild<QLineEdit*>(QStringLiteral("TxtNumFac"))->setText(numero);
    ventana->findChild<QLineEdit*>(QStringLiteral("TxtAnho"))->setText(anho);
    auto* serieCmb = ventana->findChild<QComboBox*>(QStringLiteral("CmbSerie"));
    serieCmb->setCurrentIndex(serieCmb->findText(serie));
    ventana->findChild<QPushButton*>(QStringLiteral("BtnRefrescar"))->click();
    return ventana;
}
