/*
 * Takes a fresh customer code and writes the new row within a single transaction, so a failure
 * halfway leaves no partial customer. The row is inserted with its required columns and the
 * optional ones are then filled in by separate updates. Messages about a code that is too long or
 * a database error wait until the transaction object is gone, so no box holds it open.
 */
#include "sales/CobroClientes.h"

#include "core/CifrasCodigo.h"
#include "core/ConfiguracionAplicacion.h"
#include "core/GeneralDatos.h"
#include "core/ObjetosSoporte.h"
#include "platform/Mensajes.h"
#include "platform/Transaccion.h"

#include <utility>

namespace {
void inserta(const NuevoCliente& c, const QString& cod)
{
    gConexion->Execute(QStringLiteral("insert into ") + QStringLiteral("CLIENTES") + QStringLiteral("       (")
                       + QStringLiteral("COD_CLIENTE,APELLIDOS,CIF,FECHA_ALTA") + QStringLiteral(") values (") + cod
                       + QLatin1Char(',') + LiteralSQL(c.apellidos) + QLatin1Char(',') + LiteralSQL(c.cif)
                       + QLatin1Char(',') + gConexion->dialecto().Fecha(c.fechaAlta) + QLatin1Char(')'));
    // Column names go into the SQL bare, so they must stay constants; only the values come from
    // the user, and they pass through TextoSQL.
    const std::pair<const char*, const QString*> opcionales[] = {
        {"COMENTARIOS", &c.comentarios}, {"DIRECCION", &c.direccion}, {"COD_POSTAL", &c.codPostal},
        {"NOMBRE", &c.nombre},           {"TLFN1", &c.tlfn1},         {"TLFN2", &c.tlfn2},
        {"FAX", &c.fax},                 {"MAIL", &c.mail},           {"LOCALIDAD", &c.localidad},
        {"PROVINCIA", &c.provincia}};
    for (const auto& [columna, valor] : opcionales)
        gConexion->Execute(QStringLiteral("update ") + QStringLiteral("CLIENTES") + QStringLiteral("   set ")
                           + QLatin1String(columna) + QStringLiteral(" = ") + TextoSQL(*valor) + QStringLiteral(" where ")
                           + QStringLiteral("COD_CLIENTE") + QStringLiteral(" = ") + cod);
}
}

std::optional<qint32> GrabaNuevoCliente(const NuevoCliente& c, qint32* intentado)
{
    // Carries the rejected code out of the try block to the message below.
    qint32 sinCabida = 0;
    try {
        Transaccion t(*gConexion);
        const qint32 codigo = gclsGen2->NuevoCodigo(*gConexion, QStringLiteral("COD_CLIENTE"), QStringLiteral("CLIENTES"));
        // Set before any check, so the caller learns the code even when the insert fails; it is
        // left untouched if NuevoCodigo throws.
        if (intentado)
            *intentado = codigo;
        if (codigo <= 0) // told by NuevoCodigo; a customer 0 is never stored
            return std::nullopt;
        // A code the customer boxes would show cut is never stored: a save
        // from one of them would name another customer.
        if (CodigoCabe(codigo, CifrasCodigoTercero)) {
            inserta(c, QString::number(codigo));
            // The code is answered only after the commit; every other way out leaves t
            // unconfirmed.
            t.Confirma();
            return codigo;
        }
        sinCabida = codigo;
    } catch (const ErrorBD& e) {
        // Unwinding has already destroyed t here, so the error is shown with the transaction over.
        AvisaErrorBD(e);
        return std::nullopt;
    }
    // Told once the transaction is over.
    MsgBox(QStringLiteral("No se ha creado el cliente. ") + SiguienteCodigoNoCabe(sinCabida, CifrasCodigoTercero, QStringLiteral("Código"))
               + QStringLiteral(" Dé de alta el cliente en la pantalla de clientes, con un código libre."),
           vbExclamation);
    return std::nullopt;
}
