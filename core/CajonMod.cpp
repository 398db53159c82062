#include "core/CajonMod.h"
#include "core/ConfiguracionAplicacion.h"
#include "core/GeneralDatos.h"
#include "platform/Dispositivos.h"
#include "platform/ErrorBD.h"
#include "platform/Mensajes.h"

namespace {
const QString kSinCajon = QStringLiteral("Sin Cajón");
const QString kImpresora = QStringLiteral("Impresora");
bool g_avisadoSinPuerto = false;

// Reports through the database error box, as every failure of the till's
// devices is; the error pending before is put back, so that a caller's own
// check of pending errors does not take this one for its own.
void informa(const QString& motivo)
{
    const long numero = Err::Number();
    const QString descripcion = Err::Description();
    const QString detalle = Err::Detalle();
    Err::Set(-1, motivo);
    MuestraErrorBD(false);
    Err::Set(numero, descripcion, detalle);
}
}

std::optional<QByteArray> BytesCajon(const std::array<QString, 6>& codigos, QString* error)
{
    QByteArray datos;
    for (size_t n = 1; n <= 5; ++n) {
        const QString& codigo = codigos[n];
        if (codigo.isEmpty())
            continue;
        bool ok = false;
        const int valor = codigo.toInt(&ok);
        if (!ok || valor < 0 || valor > 255) {
            if (error)
                *error = QStringLiteral("El código %1 del cajón («%2») no es un número entero de 0 a 255.").arg(n).arg(codigo);
            return std::nullopt;
        }
        datos.append(char(valor)); // one byte as it stands: 128 stays 128
    }
    datos.append("\r\n", 2);
    return datos;
}

void AbreCajon()
{
    if (gstrPuertoCajon == kSinCajon)
        return;
    QString salida = gstrPuertoCajon;
    if (gstrPuertoCajon == kImpresora) {
        // Tickets drawn on the page printer leave no port for the drawer's
        // codes; writing them to a file named "USB" would open nothing.
        if (gstrPuertoImpresion.contains(QLatin1String("USB"))) {
            if (!g_avisadoSinPuerto) {
                g_avisadoSinPuerto = true;
                MsgBox(QStringLiteral("El cajón está configurado en la impresora de tickets, pero los tickets se imprimen "
                                      "en la impresora de páginas (USB), que no tiene puerto para abrirlo. "
                                      "Revise la configuración del cajón."),
                       vbExclamation);
            }
            return;
        }
        salida = gstrPuertoImpresion;
    }
    QString error;
    const auto datos = BytesCajon(gstrCodigosCajon, &error);
    if (!datos) {
        informa(error);
        return;
    }
    const QString& parametros = salida == gstrPuertoCajon ? gstrParametrosPuertoCajon : gstrParametrosPuertoImpresion;
    if (!EscribeDispositivo(salida, *datos, &error, parametros))
        informa(error);
}

bool PruebaPuerto(int numPuerto, const QString& configuracion, QString* error)
{
    return Dispositivos::PruebaPuertoSerie(numPuerto, configuracion, error);
}

void ReiniciaAvisosCajon()
{
    g_avisadoSinPuerto = false;
}
