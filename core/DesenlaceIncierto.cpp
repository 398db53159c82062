/*
 * Settles an operation whose COMMIT answer was lost: ErrorSiNoGrabada hands any other error
 * straight back, and for an uncertain one turns the outcome of AveriguaDesenlace's question loop
 * into an error or none.
 */
#include "core/DesenlaceIncierto.h"

#include "platform/Mensajes.h"
#include "platform/Sistema.h"

Conexion::Desenlace AveriguaDesenlace(Conexion& c)
{
    if (!c.IncertidumbreAveriguable())
        return Conexion::Desenlace::Incierta; // nothing to ask the server by: asking again would tell nothing
    const QString pregunta = QStringLiteral(
        "Se ha perdido la conexión con el servidor de la base de datos justo al grabar, y todavía no se sabe si la "
        "operación quedó grabada.\r\n\r\n¿Desea comprobarlo de nuevo? Conteste Sí cuando el servidor y la red vuelvan a "
        "funcionar.");
    while (MsgBox(pregunta, vbYesNo | vbQuestion, QStringLiteral("Error con la Base de Datos")) == vbYes) {
        // Lives for one pass of the loop, so the wait cursor is gone before the question shows
        // again.
        CursorEspera espera;
        const Conexion::Desenlace d = c.AveriguaIncierta();
        if (d != Conexion::Desenlace::Incierta)
            return d;
    }
    return Conexion::Desenlace::Incierta;
}

std::optional<ErrorBD> ErrorSiNoGrabada(Conexion& c, const ErrorBD& e)
{
    if (!Conexion::EsIncierta(e))
        return e;
    switch (AveriguaDesenlace(c)) {
    case Conexion::Desenlace::Grabada:
        return std::nullopt;
    case Conexion::Desenlace::NoGrabada:
        // Number and detail stay those of `e`; only the message changes.
        return ErrorBD(e.Number,
                       QStringLiteral("Se ha perdido la conexión con el servidor de la base de datos al grabar, y la "
                                      "operación no llegó a grabarse: repítala."),
                       e.Detalle);
    case Conexion::Desenlace::Incierta:
        break;
    }
    // Still unknown: `e` goes back unchanged, so EsIncierta still holds for it.
    return e;
}
