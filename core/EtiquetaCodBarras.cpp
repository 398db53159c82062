#include "core/EtiquetaCodBarras.h"

#include "control/ImagenCodigo.h"
#include "core/ConfiguracionAplicacion.h"
#include "core/GeneralPantallas.h"
#include "core/InicioMDIFrm.h"
#include "core/Menufrm.h"
#include "platform/ErrorBD.h"
#include "platform/Importe.h"
#include "platform/LienzoPagina.h"
#include "platform/Mensajes.h"
#include "core/DatosEtiqueta.h"

#include <memory>

QString ImprimeEtiqueta(LienzoPagina& lienzo, QObject* control, const QString& codigo, const QString& descripcion,
                        const Importe& precio)
{
    std::optional<TamanoEtiqueta> tamano;
    try {
        Conexion* c = gConexion && gConexion->State() == Conexion::Abierta ? gConexion.get() : nullptr;
        if (!c)
            return QStringLiteral("La conexión con la base de datos está cerrada.");
        tamano = LeeTamanoEtiqueta(*c);
    } catch (const ErrorBD& e) {
        return e.Description;
    }
    if (!tamano) {
        MsgBox(QStringLiteral("No tiene configurado el programa para impresión de etiquetas."), vbInformation);
        return {};
    }
    if (!control)
        return QStringLiteral("No está disponible el control de códigos de barras.");

    // The picture is taken before anything is drawn, so that a code the
    // control cannot draw starts no print job.
    control->setProperty("Caption", codigo);
    const QPicture dibujo = control->property("picture").value<QPicture>();
    const int error = control->property("ErrorCode").toInt();
    if (error != 0 || dibujo.boundingRect().isEmpty())
        return QStringLiteral("No se puede dibujar el código de barras de \"%1\" (error %2).").arg(codigo, QString::number(error));

    const auto falla = [&lienzo] { // ends the job and gives its error, if any
        lienzo.Termina();
        return lienzo.Error();
    };
    if (!lienzo.Dibujo(MargenEtiquetaCm, MargenEtiquetaCm, tamano->anchoCm - MargenEtiquetaCm, tamano->altoCm - MargenEtiquetaCm,
                       dibujo))
        return falla();
    if (gblnPrecioCodBarras) {
        if (!lienzo.Texto(0.5, tamano->altoCm, descripcion))
            return falla();
        if (!lienzo.Texto(0.5, tamano->altoCm + 0.2, QStringLiteral("Precio: ") + precio.Formatea(QStringLiteral("#,##0.00"))))
            return falla();
    }
    // Ending the job is where a full disk or a refusing print queue shows.
    return falla();
}

QString ImprimeEtiqueta(const QString& codigo, const QString& descripcion, const Importe& precio)
{
    auto* principal = qobject_cast<InicioMDIFrm*>(VentanaPrincipal());
    QObject* control = principal && principal->menuPrincipal() ? principal->menuPrincipal()->CtrlCodBarras() : nullptr;
    const std::unique_ptr<LienzoPagina> lienzo = NuevoLienzoPagina();
    return ImprimeEtiqueta(*lienzo, control, codigo, descripcion, precio);
}
