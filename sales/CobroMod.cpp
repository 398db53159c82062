#include "sales/CobroMod.h"

#include "core/ConfiguracionAplicacion.h"
#include "core/GeneralDatos.h"
#include "platform/Formato.h"
#include "platform/Importe.h"
#include "platform/Mensajes.h"
#include "platform/Reloj.h"
#include "platform/Transaccion.h"
#include "sales/BDMod.h"

#include <algorithm>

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

// Checkout stores its amounts to the cent.
QString aCentimos(Importe i)
{
    return i.Redondea(2).SQL();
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

// What is to pay, to the cent: the total less the voucher as it is stored
// (to the cent), so that what is paid and the voucher add up to the total.
std::optional<Importe> aPagar(const QString& total, const QString& vale)
{
    const auto t = Importe::Lee(total);
    const auto v = Importe::Lee(vale);
    if (!t || !v)
        return std::nullopt;
    return (*t - v->Redondea(2)).Redondea(2);
}

} // namespace

QString SqlVentaCobro(const DatosCobro& d, const QDateTime& momento)
{
    return inicio(momento) + QStringLiteral("     , DESCRIPCION = 'Ticket Nº: ") + QString::number(d.numTicket) + QLatin1Char('\'')
        + QStringLiteral("     , COD_FORMA_PAGO = ") + codigo(d.codFormaPago) + personas(d)
        + QStringLiteral("     , TOTAL_TICKET = ") + aCentimos(d.total) + QStringLiteral("     , PAGADO = ")
        + aCentimos(d.entregado) + QStringLiteral("     , VALE_DTO = ") + aCentimos(d.vale) + clave(d, d.numTicket);
}

QString SqlCorreccionVale(const DatosCobro& d, const QDateTime& momento)
{
    return inicio(momento) + QStringLiteral("     , DESCRIPCION = 'Corrección Caja por Vale Dto'")
        + QStringLiteral("     , COD_FORMA_PAGO = ") + codigo(d.codFormaPago) + personas(d)
        + QStringLiteral("     , TOTAL_TICKET = ") + aCentimos(-d.vale) + QStringLiteral("     , PAGADO = ")
        + aCentimos(-d.vale) + clave(d, d.numTicket + 1);
}

QString SqlValeCompra(const DatosCobro& d, const QDateTime& momento)
{
    return inicio(momento) + QStringLiteral("     , DESCRIPCION = 'Vale de Compra'") + QStringLiteral("     , COD_FORMA_PAGO = 2")
        + personas(d) + QStringLiteral("     , TOTAL_TICKET = ") + aCentimos(d.vale) + QStringLiteral("     , PAGADO = ")
        + aCentimos(d.vale) + clave(d, d.numTicket + 2);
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

QString LeeImportesCobro(const QString& total, const QString& entregado, const QString& vale, DatosCobro& d)
{
    const std::optional<Importe> t = Importe::Lee(total);
    if (!t)
        return importeIlegible(QStringLiteral("El total del ticket"), total);
    d.total = *t;
    // The voucher first: the amount tendered follows from it on screen.
    d.vale = Importe();
    if (d.valeDto) {
        const std::optional<Importe> v = Importe::Lee(vale);
        if (!v)
            return importeIlegible(QStringLiteral("El importe del vale"), vale);
        d.vale = *v;
    }
    const std::optional<Importe> e = Importe::Lee(entregado);
    if (!e)
        return importeIlegible(QStringLiteral("El importe entregado"), entregado);
    d.entregado = *e;
    return {};
}

QString RechazoImportesCobro(const DatosCobro& d)
{
    // What the screen could not hold either: the columns keep 15 whole digits.
    const Importe limite = Importe::DeCentimos(100000000000000LL * 100);
    auto fuera = [&limite](Importe i) { return i >= limite || -i >= limite; };
    if (fuera(d.total))
        return QStringLiteral("El total del ticket es demasiado grande.");
    if (d.valeDto) {
        if (fuera(d.vale))
            return QStringLiteral("El importe del vale es demasiado grande.");
        if (d.vale < Importe())
            return QStringLiteral("El importe del vale no puede ser negativo.");
        if (d.vale > d.total)
            return QStringLiteral("El importe del vale (%1) no puede ser mayor que el total del ticket (%2).")
                .arg(d.vale.Formatea(), d.total.Formatea());
    }
    if (fuera(d.entregado))
        return QStringLiteral("El importe entregado es demasiado grande.");
    // A ticket of returns (a negative total) gives money back: the amount
    // tendered may then be negative, down to the refund itself.
    if (d.entregado < Importe() && d.entregado < d.total - d.vale)
        return QStringLiteral("El importe entregado no puede ser negativo.");
    // Change no till holds can only come of a slip: a barcode read into the
    // amount, a key pressed too often. What is to pay counts from nothing on
    // a ticket of returns, whose refund is no change.
    const Importe aPagar = std::max(d.total - d.vale, Importe());
    if (d.entregado - aPagar > CambioMaximoCobro)
        return QStringLiteral("El importe entregado (%1) daría un cambio de %2, mucho más del dinero que hay en una caja: "
                              "parece un código leído por el escáner o un error al teclear. Escriba el importe que "
                              "entrega el cliente.")
            .arg(d.entregado.Formatea(), (d.entregado - aPagar).Formatea());
    return {};
}

bool GrabaCobro(const DatosCobro& d, const ObservadorCobro& observador)
{
    if (const QString rechazo = RechazoImportesCobro(d); !rechazo.isEmpty()) {
        MsgBox(rechazo, vbExclamation);
        return false;
    }
    try {
        Transaccion t(*gConexion);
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
        t.Confirma();
    } catch (const ErrorBD& e) {
        MuestraErrorCapturado(e);
        return false;
    } catch (const FalloCreaTicket&) {
        MuestraErrorBD(false);
        return false;
    }
    if (observador)
        observador(FaseCobro::Confirmado);
    return true;
}

std::optional<Importe> ImporteAPagar(const QString& total, const QString& vale)
{
    return aPagar(total, vale);
}

std::optional<Importe> CambioCobro(const QString& entregado, const QString& total, const QString& vale)
{
    const auto debe = aPagar(total, vale);
    if (!debe)
        return std::nullopt;
    if (entregado.isEmpty())
        return debe;
    const auto e = Importe::Lee(entregado);
    if (!e)
        return std::nullopt;
    return (*e - *debe).Redondea(2);
}
