/*
 * Inserts a town through gConexion and hands back the name for the lists.
 */
#include "core/LocalidadesDatos.h"

#include "core/ConfiguracionAplicacion.h"
#include "core/GeneralDatos.h"
#include "platform/Conexion.h"

std::optional<QString> AnadeLocalidad(const QString& localidad)
{
    // Trimmed again because the cut can end on a blank: 39 letters, a space and more give 39
    // characters.
    const QString nombre = localidad.trimmed().left(40).trimmed();
    if (nombre.isEmpty())
        return std::nullopt;
    try {
        gConexion->Execute(QStringLiteral("insert into LOCALIDADES (LOCALIDAD) values (") + LiteralSQL(nombre.toUpper()) + QLatin1Char(')'));
        return nombre;
    } catch (const ErrorBD& e) {
        MuestraErrorCapturado(e);
        return std::nullopt;
    }
}
