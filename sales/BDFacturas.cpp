#include "sales/BDFacturas.h"

#include "core/ConfiguracionAplicacion.h"
#include "core/GeneralDatos.h"
#include "core/ObjetosSoporte.h"
#include "platform/Formato.h"
#include "platform/Mensajes.h"
#include "platform/Recordset.h"
#include "platform/Transaccion.h"
#include "sales/BDMod.h"

#include <optional>

namespace {

// Each clash on the number means another till has just stored an invoice,
// so a run of them only happens while many tills invoice at once.
constexpr int kIntentosNumero = 1000;

// The message for a ticket that already has an invoice, or nothing. Throws ErrorBD.
std::optional<QString> facturaExistente(const QString& anho, qint32 numTicket)
{
    Recordset rs(QStringLiteral("select NUM_FACTURA, SERIE, FECHA_FACTURA  from FACTURAS") + DondeTicket(anho, numTicket), *gConexion);
    if (rs.Eof())
        return std::nullopt;
    return QStringLiteral("Este ticket ya ha sido facturado con fecha ")
        + Formato::Formatea(rs.Campo(QStringLiteral("FECHA_FACTURA")), QStringLiteral("Short Date"))
        + QStringLiteral(" y nº de factura ") + rs.Campo(QStringLiteral("NUM_FACTURA")).toString() + QStringLiteral(" serie ")
        + rs.Campo(QStringLiteral("SERIE")).toString();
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
            std::optional<QString> yaFacturado;
            {
                // The test, the next number and the insert hold the lock of
                // the year and series, which the cancelling of the last
                // invoice takes as well.
                Transaccion t(*gConexion);
                BloqueaNumeracionFacturas(strAnho, strSerie);
                yaFacturado = facturaExistente(strAnho, lngNumTicket);
                if (!yaFacturado) {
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
                        t.Confirma();
                        return QString::number(numero);
                    } catch (const ErrorBD& e) {
                        // A till without the lock stored that number (or this
                        // ticket's invoice) in between: look again.
                        if (!EsClaveDuplicada(e) || intento >= kIntentosNumero)
                            throw;
                        continue;
                    }
                }
            }
            // Told once the transaction is over, so no box holds the lock.
            MsgBox(*yaFacturado, vbInformation);
            return QStringLiteral("Error");
        }
    } catch (const ErrorBD& e) {
        MuestraErrorCapturado(QStringLiteral("Se produjo un error intentando crear una factura: "), e);
        return {};
    }
}

void BloqueaNumeracionFacturas(const QString& strAnho, const QString& strSerie)
{
    const QString sql = gConexion->dialecto().BloqueoTransaccion(QStringLiteral("FACTURAS/") + QString::number(strAnho.trimmed().toInt())
                                                                 + QLatin1Char('/') + strSerie.trimmed());
    if (!sql.isEmpty())
        gConexion->Consulta(sql);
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
