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

#include <QLocale>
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
    if (gblnPrecioCodBarras && !(tamano->altoCm > MargenEtiquetaCm + AltoTextosEtiquetaCm))
        return QStringLiteral("La etiqueta es demasiado pequeña para el código de barras, la descripción y el precio: "
                              "debe medir más de %1 cm de alto.")
            .arg(QLocale(QLocale::Spanish).toString(MargenEtiquetaCm + AltoTextosEtiquetaCm));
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
    // Everything stays inside the label: the barcode from the margin to the
    // label's right edge, down to its bottom or, with the price, to the text
    // lines, which are laid out as on a sheet of labels.
    const double ancho = tamano->anchoCm - MargenEtiquetaCm;
    const double alto = tamano->altoCm - MargenEtiquetaCm;
    const double altoCodigo = gblnPrecioCodBarras ? alto - AltoTextosEtiquetaCm : alto;
    if (!lienzo.Dibujo(MargenEtiquetaCm, MargenEtiquetaCm, ancho, altoCodigo, dibujo))
        return falla();
    if (gblnPrecioCodBarras && !DibujaTextosEtiqueta(lienzo, MargenEtiquetaCm, MargenEtiquetaCm, ancho, alto, descripcion, precio))
        return falla();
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
