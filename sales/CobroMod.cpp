#include "sales/CobroMod.h"

#include "core/ConfiguracionAplicacion.h"
#include "core/GeneralMod.h"
#include "platform/Formato.h"
#include "platform/Importe.h"
#include "platform/Mensajes.h"
#include "platform/Reloj.h"
#include "sales/BDMod.h"

namespace {

// A code from the lists goes into SQL bare, so it must be a whole number;
// anything else leaves the statement without a value and it fails.
QString codigo(const QString& texto)
{
    bool ok = false;
    const qint64 valor = texto.trimmed().toLongLong(&ok);
    return ok ? QString::number(valor) : QString();
}

QString inicio(const QDateTime& momento)
{
    return QStringLiteral("update ") + TablaTickets + QStringLiteral("   set FECHA = ") + gConexion->dialecto().FechaHora(momento);
}

QString personas(const DatosCobro& d)
{
    return QStringLiteral("     , COD_DEPENDIENTE = ") + codigo(d.codDependiente) + QStringLiteral("     , COD_CLIENTE = ")
        + codigo(d.codCliente);
}

QString clave(const DatosCobro& d, qint32 numero)
{
    return QStringLiteral("     , TIPO = 'C'     , ESTADO = 'P'") + DondeTicket(d.anho, numero);
}

QString valeNegado(const QString& vale)
{
    double v = 0;
    return LeeNumero(vale, &v) ? ImporteSQL(-v) : QString();
}

// A statement that changed no row stored nothing: the ticket row is missing.
void exigeUnaFila(int filas, qint32 numero)
{
    if (filas != 1)
        throw ErrorBD(-1, QStringLiteral("El ticket %1 no se encontró al grabar el cobro (filas cambiadas: %2).")
                              .arg(numero)
                              .arg(filas));
}

struct FalloCreaTicket {};

std::optional<double> lee(const QString& texto)
{
    double v = 0;
    if (!LeeNumero(texto, &v))
        return std::nullopt;
    return v;
}

} // namespace

QString SqlVentaCobro(const DatosCobro& d, const QDateTime& momento)
{
    return inicio(momento) + QStringLiteral("     , DESCRIPCION = 'Ticket Nº: ") + QString::number(d.numTicket) + QLatin1Char('\'')
        + QStringLiteral("     , COD_FORMA_PAGO = ") + codigo(d.codFormaPago) + personas(d)
        + QStringLiteral("     , TOTAL_TICKET = ") + ImporteSQL(d.total) + QStringLiteral("     , PAGADO = ")
        + ImporteSQL(d.entregado) + QStringLiteral("     , VALE_DTO = ") + ImporteSQL(d.vale) + clave(d, d.numTicket);
}

QString SqlCorreccionVale(const DatosCobro& d, const QDateTime& momento)
{
    return inicio(momento) + QStringLiteral("     , DESCRIPCION = 'Corrección Caja por Vale Dto'")
        + QStringLiteral("     , COD_FORMA_PAGO = ") + codigo(d.codFormaPago) + personas(d)
        + QStringLiteral("     , TOTAL_TICKET = ") + valeNegado(d.vale) + QStringLiteral("     , PAGADO = ")
        + valeNegado(d.vale) + clave(d, d.numTicket + 1);
}

QString SqlValeCompra(const DatosCobro& d, const QDateTime& momento)
{
    return inicio(momento) + QStringLiteral("     , DESCRIPCION = 'Vale de Compra'") + QStringLiteral("     , COD_FORMA_PAGO = 2")
        + personas(d) + QStringLiteral("     , TOTAL_TICKET = ") + ImporteSQL(d.vale) + QStringLiteral("     , PAGADO = ")
        + ImporteSQL(d.vale) + clave(d, d.numTicket + 2);
}

namespace {

// What is wrong with an amount that does not read, named as the cashier knows it.
QString importeIlegible(const QString& nombre, const QString& texto)
{
    double v = 0;
    if (LeeNumero(texto, &v))
        return QStringLiteral("%1 es demasiado grande.").arg(nombre);
    return QStringLiteral("%1 (%2) no es un importe válido. Escriba una cantidad como 20,00.").arg(nombre, texto);
}

} // namespace

QString RechazoImportesCobro(const DatosCobro& d)
{
    const std::optional<Importe> total = Importe::Lee(d.total);
    if (!total)
        return importeIlegible(QStringLiteral("El total del ticket"), d.total);
    // The voucher first: the amount tendered follows from it on screen.
    if (d.valeDto) {
        const std::optional<Importe> vale = Importe::Lee(d.vale);
        if (!vale)
            return importeIlegible(QStringLiteral("El importe del vale"), d.vale);
        if (*vale < Importe())
            return QStringLiteral("El importe del vale no puede ser negativo.");
        if (*vale > *total)
            return QStringLiteral("El importe del vale (%1) no puede ser mayor que el total del ticket (%2).")
                .arg(vale->Formatea(), total->Formatea());
    }
    const std::optional<Importe> entregado = Importe::Lee(d.entregado);
    if (!entregado)
        return importeIlegible(QStringLiteral("El importe entregado"), d.entregado);
    if (*entregado < Importe())
        return QStringLiteral("El importe entregado no puede ser negativo.");
    return {};
}

bool GrabaCobro(const DatosCobro& d, const ObservadorCobro& observador)
{
    if (const QString rechazo = RechazoImportesCobro(d); !rechazo.isEmpty()) {
        MsgBox(rechazo, vbExclamation);
        return false;
    }
    try {
        gConexion->BeginTrans();
        exigeUnaFila(gConexion->Execute(SqlVentaCobro(d, Reloj::Ahora())), d.numTicket);
        if (d.valeDto) {
            if (!CreaTicket(d.anho, d.numTicket + 1))
                throw FalloCreaTicket{};
            exigeUnaFila(gConexion->Execute(SqlCorreccionVale(d, Reloj::Ahora())), d.numTicket + 1);
            if (!CreaTicket(d.anho, d.numTicket + 2))
                throw FalloCreaTicket{};
            exigeUnaFila(gConexion->Execute(SqlValeCompra(d, Reloj::Ahora())), d.numTicket + 2);
        }
        if (observador)
            observador(FaseCobro::Escrito);
        gConexion->CommitTrans();
    } catch (const ErrorBD& e) {
        gConexion->Deshaz();
        MuestraErrorCapturado(e);
        return false;
    } catch (const FalloCreaTicket&) {
        gConexion->Deshaz();
        MuestraErrorBD(false);
        return false;
    }
    if (observador)
        observador(FaseCobro::Confirmado);
    return true;
}

std::optional<double> ImporteAPagar(const QString& total, const QString& vale)
{
    const auto t = lee(total);
    const auto v = lee(vale);
    if (!t || !v)
        return std::nullopt;
    return Redondea(*t - *v, 2);
}

std::optional<double> CambioCobro(const QString& entregado, const QString& total, const QString& vale)
{
    const auto aPagar = ImporteAPagar(total, vale);
    if (!aPagar)
        return std::nullopt;
    if (entregado.isEmpty())
        return aPagar;
    const auto e = lee(entregado);
    if (!e)
        return std::nullopt;
    return Redondea(*e - *aPagar, 2);
}
