/*
 * Turns a stored ticket, a till closing or an article's label into a print job. Tickets and
 * closings share one path: conexion() checks gConexion, a reader fetches the data, a builder lays
 * it out as a document, and envia() sends it as bytes to the port or dibuja() draws it on a
 * canvas. Those procedures show failures in message boxes, while ImprimeEtiqueta hands its own
 * back as text. The overloads without a canvas create one and pass it on.
 */
#include "till/ImpresionMod.h"
#include "core/GeneralDatos.h"

#include "core/ConfiguracionAplicacion.h"
#include "platform/Dispositivos.h"
#include "platform/ErrorBD.h"
#include "platform/LienzoPagina.h"
#include "platform/Mensajes.h"
#include "settings/ControlesAjustes.h"
#include "till/DatosImpresion.h"
#include "till/DatosEtiqueta.h"
#include "control/ImagenCodigo.h"
#include "core/GeneralPantallas.h"
#include "core/InicioMDIFrm.h"
#include "core/Menufrm.h"
#include "platform/Importe.h"

namespace {

int tamanoFuente()
{
    // Zero or a negative setting counts as not set and gives 7 points: body rows then print at 7
    // and heading rows, one point larger, at 8.
    return gintTamanoFuenteUSB > 0 ? gintTamanoFuenteUSB : 7;
}

FuentePagina FuenteCabecera()
{
    FuentePagina f;
    f.nombre = QStringLiteral("Arial");
    f.puntos = tamanoFuente() + 1;
    f.negrita = true;
    f.cursiva = true;
    return f;
}

// Fixed pitch, so that the 40 columns of the text ticket keep their places.
FuentePagina FuenteCuerpo()
{
    FuentePagina f;
    f.nombre = QStringLiteral("Courier New");
    f.puntos = tamanoFuente();
    return f;
}

void envia(const DocumentoTexto& documento)
{
    QString error;
    // One message at most: a failed send is reported first, and the document's own error is shown
    // when the send succeeded, so whatever could be built is printed before the user hears of it.
    if (!EscribeDispositivo(gstrPuertoImpresion, BytesImpresora(documento, gintLineasParaCorte), &error,
                            gstrParametrosPuertoImpresion))
        MuestraFallo(error);
    else if (!documento.error.isEmpty())
        MuestraFallo(documento.error);
}

// A printer that failed is told as a printing matter, not a database one.
void MuestraFalloImpresion(const QString& descripcion)
{
    MsgBox(descripcion, vbExclamation, QStringLiteral("Error de impresión"));
}

// Draws the rows in order and ends the job on every path, so that what was
// drawn before a failure still prints.
void dibuja(LienzoPagina& lienzo, const DocumentoPagina& documento)
{
    // Empty until the first row, so the first comparison always differs and a font is set before
    // any text; after that it is set again just where heading and body rows alternate.
    std::optional<FuentePagina> actual;
    for (const FilaPagina& fila : documento.filas) {
        const FuentePagina fuente = fila.cabecera ? FuenteCabecera() : FuenteCuerpo();
        if (actual != fuente) {
            lienzo.Fuente(fuente);
            actual = fuente;
        }
        // The height comes from the row's own number, not its place in the list: row 3 is drawn at
        // 3 * AltoFilaCm, and a skipped number leaves a blank row.
        if (!lienzo.Texto(0, fila.fila * AltoFilaCm, fila.texto)) {
            lienzo.Termina();
            MuestraFalloImpresion(lienzo.Error());
            return;
        }
    }
    lienzo.Termina();
    // Ending the job can itself fail, so the error is asked for again after Termina(). A print
    // error takes precedence over the document's own.
    if (!lienzo.Error().isEmpty()) {
        MuestraFalloImpresion(lienzo.Error());
        return;
    }
    if (!documento.error.isEmpty())
        MuestraFallo(documento.error);
}

// The connection stays owned by gConexion. On null the user has already been told, so callers just
// return.
Conexion* conexion()
{
    if (gConexion && gConexion->State() == Conexion::Abierta)
        return gConexion.get();
    MuestraFallo(QStringLiteral("La conexión con la base de datos está cerrada."));
    return nullptr;
}

// The rows of a closing; false when there are none to print (the user was told why).
bool leeCierre(const QString& fecha, std::vector<FilaCierre>& filas)
{
    Conexion* c = conexion();
    if (!c)
        return false;
    try {
        // Text that gives no valid date leaves filas empty, and so ends in the same "not found"
        // message as a closing without rows.
        const QDateTime momento = LeeFechaCierre(fecha);
        if (momento.isValid())
            filas = LeeFilasCierre(*c, gbytNumCaja, momento);
    } catch (const ErrorBD& e) {
        MuestraErrorCapturado(e);
        return false;
    }
    if (filas.empty()) {
        MsgBox(QStringLiteral("No se encontró el Cierre de Caja de fecha ") + fecha, vbInformation);
        return false;
    }
    return true;
}

} // namespace

void ImprimeTicket(const QString& anho, long numTicket, bool regalo)
{
    Conexion* c = conexion();
    if (!c)
        return;
    const DatosTicket datos = LeeDatosTicket(*c, anho, gbytNumCaja, numTicket);
    envia(TextoTicket(datos, numTicket, regalo, AjustesTicketActuales()));
}

void ImprimeTicketUSB(LienzoPagina& lienzo, const QString& anho, long numTicket, bool regalo)
{
    Conexion* c = conexion();
    if (!c)
        return;
    const DatosTicket datos = LeeDatosTicket(*c, anho, gbytNumCaja, numTicket);
    dibuja(lienzo, PaginaTicket(datos, numTicket, regalo, AjustesTicketActuales(), gintLineasParaCorte));
}

void ImprimeTicketUSB(const QString& anho, long numTicket, bool regalo)
{
    const std::unique_ptr<LienzoPagina> lienzo = NuevoLienzoPagina();
    ImprimeTicketUSB(*lienzo, anho, numTicket, regalo);
}

void ImprimeCierreCaja(const QString& fecha)
{
    std::vector<FilaCierre> filas;
    if (!leeCierre(fecha, filas))
        return;
    // gConexion can be used directly from here on, because leeCierre returns true only after
    // finding it open. The company data goes into the text report; the page report is built
    // without it.
    std::optional<DatosEmpresa> empresa;
    try {
        empresa = LeeDatosEmpresa(*gConexion);
    } catch (const ErrorBD& e) {
        MuestraErrorCapturado(e);
        return;
    }
    envia(TextoCierreCaja(empresa, fecha, filas, AjustesTicketActuales()));
}

void ImprimeCierreCajaUSB(LienzoPagina& lienzo, const QString& fecha)
{
    std::vector<FilaCierre> filas;
    if (!leeCierre(fecha, filas))
        return;
    dibuja(lienzo, PaginaCierreCaja(fecha, filas, gintLineasParaCorte));
}

void ImprimeCierreCajaUSB(const QString& fecha)
{
    const std::unique_ptr<LienzoPagina> lienzo = NuevoLienzoPagina();
    ImprimeCierreCajaUSB(*lienzo, fecha);
}

// ---- Barcode labels ----------------------------------------------------------

QString ImprimeEtiqueta(LienzoPagina& lienzo, QObject* control, const QString& codigo, const QString& descripcion,
                        const Importe& precio)
{
    std::optional<TamanoEtiqueta> tamano;
    try {
        // Tested here instead of through conexion(), which would show a message box: the reason is
        // returned, and the caller would report it a second time.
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
    // Read after Caption is set, so that picture and error belong to this code. An empty picture
    // counts as a failure even when ErrorCode is 0.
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
    // Both lines go below the label's height: with altoCm at 3 they are drawn at 3.0 and 3.2, each
    // starting at 0.5.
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
    // Null when the main window, its menu or the control is missing; the other overload turns that
    // into its error text.
    QObject* control = principal && principal->menuPrincipal() ? principal->menuPrincipal()->CtrlCodBarras() : nullptr;
    const std::unique_ptr<LienzoPagina> lienzo = NuevoLienzoPagina();
    return ImprimeEtiqueta(*lienzo, control, codigo, descripcion, precio);
}
