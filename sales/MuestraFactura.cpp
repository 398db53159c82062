/*
 * Works the invoice window through the object names of its controls, without knowing its class:
 * the number is checked, the window obtained, three fields filled and the refresh button clicked.
 */
#include "sales/MuestraFactura.h"

#include "core/GeneralMod.h"
#include "core/InicioMDIFrm.h"
#include "core/Pantallas.h"

#include <QAbstractButton>
#include <QComboBox>

QWidget* MuestraFactura(const QString& numero, const QString& anho, const QString& serie)
{
    bool esNumero = false;
    if (numero.trimmed().toLongLong(&esNumero) <= 0 || !esNumero)
        return nullptr;
    const QString pantalla = QStringLiteral("InfFacturaFrm");
    if (!PantallaRegistrada(pantalla))
        return nullptr;
    QWidget* ventana = nullptr;
    if (auto* principal = qobject_cast<InicioMDIFrm*>(VentanaPrincipal())) {
        ventana = principal->AbreHija(pantalla);
    } else if ((ventana = CreaPantalla(pantalla))) {
        // Nothing else owns this window, so it frees itself on closing and the returned pointer is
        // then dead.
        ventana->setAttribute(Qt::WA_DeleteOnClose);
        ventana->show();
    }
    if (!ventana)
        return nullptr;
    // A control that is not found is skipped; a text missing from a list leaves it with nothing
    // selected.
    const auto pon = [ventana](const char* nombre, const QString& texto) {
        QWidget* control = ventana->findChild<QWidget*>(QLatin1String(nombre));
        if (auto* lista = qobject_cast<QComboBox*>(control))
            lista->setCurrentIndex(lista->findText(texto));
        else if (control)
            control->setProperty("text", texto);
    };
    // The fields must be filled before the click.
    pon("TxtNumFac", numero);
    pon("TxtAnho", anho);
    pon("CmbSerie", serie);
    if (auto* refrescar = ventana->findChild<QAbstractButton*>(QStringLiteral("BtnRefrescar")))
        refrescar->click();
    return ventana;
}
