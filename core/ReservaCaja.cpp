#include "core/ReservaCaja.h"

#include "core/ConfiguracionAplicacion.h"
#include "platform/CandadoCaja.h"
#include "platform/Conexion.h"
#include "platform/Mensajes.h"

namespace {

bool g_enUsoEnOtroPuesto = false;
QString g_motivoCerrada;

QString textoEnUso()
{
    return QStringLiteral("La caja %1 ya está en uso en otro puesto.").arg(gbytNumCaja);
}

} // namespace

CandadoCaja& CandadoDeCaja()
{
    static CandadoCaja candado;
    return candado;
}

bool ReservaCajaAlArrancar()
{
    try {
        g_enUsoEnOtroPuesto = !gConexion || !CandadoDeCaja().Toma(*gConexion, gbytNumCaja);
        // A server session opened anew after a loss takes the till again. When
        // another program took it meanwhile (or that cannot be known), this one
        // goes on without the till's screens and the statement that found the
        // loss is not run: both programs would number, repair and charge the
        // same tickets.
        if (gConexion)
            gConexion->AlReconectar([](Conexion& c) {
                bool tomada = false;
                try {
                    tomada = CandadoDeCaja().Renueva(c);
                } catch (const ErrorBD&) {
                }
                if (tomada)
                    return;
                g_enUsoEnOtroPuesto = true;
                throw ErrorBD(-1, textoEnUso()
                                      + QStringLiteral(" Se perdió la conexión con el servidor y otro puesto la ha "
                                                       "tomado mientras tanto: no se ha grabado nada más en esta caja."));
            });
        if (g_enUsoEnOtroPuesto)
            MsgBox(textoEnUso(), vbExclamation);
    } catch (const ErrorBD& e) {
        // Not knowing whether another program holds it is not holding it.
        g_enUsoEnOtroPuesto = true;
        MsgBox(QStringLiteral("No se pudo comprobar si la caja %1 está en uso en otro puesto: %2")
                   .arg(QString::number(gbytNumCaja), e.Description),
               vbExclamation, QString(), e.Detalle);
    }
    return !g_enUsoEnOtroPuesto;
}

bool PuedeAbrirPantalla(const QString& pantalla)
{
    static const QStringList deCaja = {QStringLiteral("VentasFrm"), QStringLiteral("CierreCajaFrm"),
                                       QStringLiteral("AperturaCajaFrm")};
    return !deCaja.contains(pantalla) || PuedeEscribirEnCaja();
}

void CierraCaja(const QString& motivo, const QString& detalles)
{
    g_motivoCerrada = motivo;
    MsgBox(motivo, vbExclamation, QString(), detalles);
}

bool PuedeEscribirEnCaja()
{
    if (!g_motivoCerrada.isEmpty()) {
        MsgBox(g_motivoCerrada, vbExclamation);
        return false;
    }
    if (!g_enUsoEnOtroPuesto)
        return true;
    MsgBox(textoEnUso(), vbExclamation);
    return false;
}

void LiberaCaja()
{
    CandadoDeCaja().Suelta(gConexion.get());
    g_enUsoEnOtroPuesto = false;
    g_motivoCerrada.clear();
}
