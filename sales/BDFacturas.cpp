#include "sales/BDFacturas.h"

#include "core/ConfiguracionAplicacion.h"
#include "core/GeneralDatos.h"
#include "core/ObjetosSoporte.h"
#include "platform/Formato.h"
#include "platform/Mensajes.h"
#include "platform/Recordset.h"
#include "sales/BDMod.h"

namespace {

// Each clash on the number means another till has just stored an invoice,
// so a run of them only happens while many tills invoice at once.
constexpr int kIntentosNumero = 1000;

// The invoice the ticket already has: "Este ticket ya ha sido facturado..."
// is shown and true answered. Throws ErrorBD.
bool yaFacturado(const QString& anho, qint32 numTicket)
{
    Recordset rs(QStringLiteral("select NUM_FACTURA, SERIE, FECHA_FACTURA  from FACTURAS") + DondeTicket(anho, numTicket), *gConexion);
    if (rs.Eof())
        return false;
    MsgBox(QStringLiteral("Este ticket ya ha sido facturado con fecha ")
               + Formato::Formatea(rs.Campo(QStringLiteral("FECHA_FACTURA")), QStringLiteral("Short Date"))
               + QStringLiteral(" y nº de factura ") + rs.Campo(QStringLiteral("NUM_FACTURA")).toString()
               + QStringLiteral(" serie ") + rs.Campo(QStringLiteral("SERIE")).toString(),
           vbInformation);
    return true;
}

} // namespace

QString CreaFactura(const QString& strAnho, const QString& strSerie, const QDate& datFecha, qint32 lngNumTicket)
{
    const QString anhoFactura = QString::number(datFecha.year());
    if (anhoFactura != strAnho) {
        MsgBox(QStringLiteral("Este ticket pertenece al año ") + strAnho + QStringLiteral(" y no puede ser facturado en el año ")
                   + anhoFactura,
               vbInformation);
        return {};
    }
    const QString serie = LiteralSQL(strSerie);
    try {
        for (int intento = 1;; ++intento) {
            if (yaFacturado(strAnho, lngNumTicket))
                return QStringLiteral("Error");
            const qint32 numero = gclsGen2->NuevoCodigo(*gConexion, QStringLiteral("NUM_FACTURA"), QStringLiteral("FACTURAS"),
                                                        QStringLiteral("ANHO = ") + strAnho + QStringLiteral(" and SERIE = ")
                                                            + serie);
            if (numero <= 0)
                return {}; // NuevoCodigo has told the user; an invoice 0 is never stored
            try {
                gConexion->Execute(QStringLiteral("insert into ") + QStringLiteral("FACTURAS")
                                   + QStringLiteral("       (ANHO, NUM_FACTURA, SERIE, FECHA_FACTURA, NUM_CAJA, NUM_TICKET) ")
                                   + QStringLiteral("values (") + strAnho + QLatin1Char(',') + QString::number(numero)
                                   + QLatin1Char(',') + serie + QLatin1Char(',') + gConexion->dialecto().Fecha(datFecha)
                                   + QLatin1Char(',') + QString::number(gbytNumCaja) + QLatin1Char(',')
                                   + QString::number(lngNumTicket) + QLatin1Char(')'));
                return QString::number(numero);
            } catch (const ErrorBD& e) {
                // Another till stored that number (or this ticket's invoice)
                // in between: look again.
                if (!EsClaveDuplicada(e) || intento >= kIntentosNumero)
                    throw;
            }
        }
    } catch (const ErrorBD& e) {
        MuestraErrorCapturado(QStringLiteral("Se produjo un error intentando crear una factura: "), e);
        return {};
    }
}

bool AnulaFactura(const QString& strAnho, qint32 lngNumFactura, const QString& strSerie)
{
    try {
        gConexion->Execute(QStringLiteral("delete from ") + QStringLiteral("FACTURAS") + QStringLiteral(" where ANHO = ") + QString::number(strAnho.trimmed().toInt())
                           + QStringLiteral("   and NUM_FACTURA = ") + QString::number(lngNumFactura)
                           + QStringLiteral("   and SERIE = ") + LiteralSQL(strSerie));
        return true;
    } catch (const ErrorBD& e) {
        MuestraErrorCapturado(QStringLiteral("Se produjo un error intentando anular una factura: "), e);
        return false;
    }
}
