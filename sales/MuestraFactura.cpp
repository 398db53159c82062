#include "sales/MuestraFactura.h"

#include "core/GeneralMod.h"
#include "core/InicioMDIFrm.h"
#include "core/Pantallas.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>

bool MuestraFactura(const QString& numero, const QString& anho, bool abono)
{
    bool esNumero = false;
    if (numero.trimmed().toLongLong(&esNumero) <= 0 || !esNumero)
        return false;
    auto* principal = qobject_cast<InicioMDIFrm*>(VentanaPrincipal());
    if (!principal || !PantallaRegistrada(QStringLiteral("InfFacturaFrm")))
        return false;
    QWidget* ventana = CreaPantalla(QStringLiteral("InfFacturaFrm"));
    if (!ventana)
        return false;
    principal->areaMDI()->addSubWindow(ventana)->setAttribute(Qt::WA_DeleteOnClose);
    ventana->show();
    const auto pon = [ventana](const char* nombre, const QString& texto) {
        QWidget* control = ventana->findChild<QWidget*>(QLatin1String(nombre));
        if (auto* lista = qobject_cast<QComboBox*>(control))
            lista->setCurrentIndex(lista->findText(texto));
        else if (control)
            control->setProperty("text", texto);
    };
    pon("TxtNumFac", numero);
    pon("TxtAnho", anho);
    pon("CmbSerie", abono ? QStringLiteral("B") : QStringLiteral("A"));
    if (auto* refrescar = ventana->findChild<QAbstractButton*>(QStringLiteral("BtnRefrescar")))
        refrescar->click();
    return true;
}
