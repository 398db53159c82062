/*
 * Copies the two configuration rows and some per-user settings into the program's global
 * variables. CargaParametrosAplicacion makes each setting a step of its own: a reader that meets a
 * bad value throws FalloParametro, the loop reports it and carries on, so a bad column costs just
 * its own setting, which keeps the value it had. CargaParametrosHardware falls back to fixed
 * values instead, and speaks up only for the till number. Both expect the recordset to stand on a
 * row, which the caller checks first.
 */
#include "core/CargaParametros.h"

#include "core/ClaveMod.h"
#include "core/ConfiguracionAplicacion.h"
#include "platform/Ajustes.h"
#include "platform/Mensajes.h"

#include <functional>
#include <limits>

namespace {

// Thrown by the readers below for one unusable setting and caught by the loop in
// CargaParametrosAplicacion; a reader used outside that loop would let it escape.
struct FalloParametro {
    QString descripcion;
};

// Turns the ErrorBD of a missing column into a FalloParametro. Left as it was, the error would
// pass by the loop's catch and abandon the remaining settings.
QVariant columna(const Recordset& rs, const QString& nombre)
{
    try {
        return rs.Campo(nombre);
    } catch (const ErrorBD& e) {
        throw FalloParametro{e.Description};
    }
}

// Just a capital "S" is true; "N", "s" and an empty text are false. Null counts as a failure,
// unlike in leeTexto, where it reads as an empty text.
bool leeIndicador(const Recordset& rs, const QString& nombre)
{
    const QVariant v = columna(rs, nombre);
    if (v.isNull())
        throw FalloParametro{QStringLiteral("Uso no válido de Null (%1)").arg(nombre)};
    return v.toString() == QLatin1String("S");
}

QString leeTexto(const Recordset& rs, const QString& nombre)
{
    const QVariant v = columna(rs, nombre);
    return v.isNull() ? QString() : v.toString();
}

// Reads the text as a decimal and rounds halves away from zero: "2.4" gives 2, "2.5" gives 3 and
// "-2.5" gives -3. Entero sets the accepted range, while the result is an int in either case. An
// empty text is a type failure, not 0.
template <typename Entero>
int leeEntero(const QString& texto, const QString& nombre)
{
    bool ok = false;
    const double valor = texto.trimmed().toDouble(&ok);
    if (!ok)
        throw FalloParametro{QStringLiteral("No coinciden los tipos (%1)").arg(nombre)};
    const double redondeado = std::round(valor);
    // Checked after rounding, so for 16 bits 32767.4 fits and 32767.5 overflows, and before the
    // cast, since converting a double that does not fit an int is undefined.
    if (redondeado < std::numeric_limits<Entero>::min() || redondeado > std::numeric_limits<Entero>::max())
        throw FalloParametro{QStringLiteral("Desbordamiento (%1)").arg(nombre)};
    return int(redondeado);
}

int leeNumero16(const QString& texto, const QString& nombre)
{
    return leeEntero<qint16>(texto, nombre);
}

int leeNumero(const Recordset& rs, const QString& nombre)
{
    const QVariant v = columna(rs, nombre);
    // Null is refused instead of read as 0, so the variable keeps its earlier value.
    if (v.isNull())
        throw FalloParametro{QStringLiteral("Uso no válido de Null (%1)").arg(nombre)};
    return leeNumero16(v.toString(), nombre);
}

// A per-user yes/no value: "0" is False, any other number True.
bool leeSiNoAjuste(const QString& clave, const QString& defecto)
{
    const QString texto = GetSetting(QStringLiteral("Config"), clave, defecto);
    bool ok = false;
    // Goes through a decimal, so "0.0" is also false and "-1" is true; a letter such as "S" is a
    // failure here, unlike in the table's columns.
    const double valor = texto.trimmed().toDouble(&ok);
    if (!ok)
        throw FalloParametro{QStringLiteral("No coinciden los tipos (%1)").arg(clave)};
    return valor != 0;
}

// Shows two boxes per failed setting, so three bad columns give six boxes in a row.
void informaFallo(const FalloParametro& f)
{
    MsgBox(QStringLiteral("ATENCIÓN: No se encontró un parámetro de configuración de la aplicación. Es posible que "
                          "tenga una versión incorrecta del programa y que alguna opción no funcione correctamente, "
                          "pero puede seguir trabajando con normalidad."),
           vbOKOnly);
    MsgBox(QStringLiteral("El error concreto fue: ") + f.descripcion, vbOKOnly);
}

} // namespace

void CargaParametrosAplicacion(const Recordset& rs)
{
    using Paso = std::function<void()>;
    // The name is captured by value because it is a parameter that is gone when the step runs. The
    // references stay valid: they lead to the global variable and to the recordset, and the steps
    // run before this function returns.
    const auto indicador = [&](bool& campo, const char* nombre) -> Paso {
        return [&campo, &rs, nombre] { campo = leeIndicador(rs, QString::fromLatin1(nombre)); };
    };
    const auto texto = [&](QString& campo, const char* nombre) -> Paso {
        return [&campo, &rs, nombre] { campo = leeTexto(rs, QString::fromLatin1(nombre)); };
    };
    const auto numero = [&](int& campo, const char* nombre) -> Paso {
        return [&campo, &rs, nombre] { campo = leeNumero(rs, QString::fromLatin1(nombre)); };
    };

    const Paso pasos[] = {
        [&] {
            // A printing option without value simply means "no".
            const QVariant v = columna(rs, QStringLiteral("OPCION_IMPRIMIR"));
            gblnOpcionImprimir = !v.isNull() && v.toString() == QLatin1String("S");
        },
        [&] {
            const auto clave = TransformaClave(false, leeTexto(rs, QStringLiteral("PALABRA_CLAVE")));
            // Set or cleared before the throw, so the mark is right even when the step fails and
            // gstrPalabraClave keeps its earlier value.
            MarcaClaveIlegible(!clave);
            if (!clave)
                throw FalloParametro{QString::fromUtf8(MensajeClaveIlegible)};
            gstrPalabraClave = *clave;
        },
        [&] {
            // A null becomes an empty text, which leeEntero refuses: it is reported and
            // gintMaxRows does not change.
            const QVariant v = columna(rs, QStringLiteral("MAXROWS"));
            // The settings screen takes up to six digits: a 16-bit reading
            // would refuse 32768 and more at every start and load every row.
            gintMaxRows = leeEntero<qint32>(v.isNull() ? QString() : v.toString(), QStringLiteral("MAXROWS"));
        },
        indicador(gblnImprimirTickets, "IMPRIMIR_TICKETS"),
        indicador(gblnMostrarTotal, "MOSTRAR_TOTAL"),
        indicador(gblnImprimirCopiaTicket, "IMPRIMIR_COPIA_TICKET"),
        [&] { gblnDtoTicket = leeSiNoAjuste(QStringLiteral("DtoTicket"), QStringLiteral("0")); },
        [&] { gblnSeparacionArt = leeSiNoAjuste(QStringLiteral("SeparacionArt"), QStringLiteral("1")); },
        indicador(gblnPreguntaImprimirTicket, "PREGUNTA_IMPRIMIR_TICKET"),
        indicador(gblnPrecioModificable, "PRECIO_MODIFICABLE"),
        indicador(gblnArqueoCiego, "ARQUEO_CIEGO"),
        indicador(gblnAnularTickets, "ANULAR_TICKETS"),
        indicador(gblnAvisarStock, "AVISAR_STOCK"),
        indicador(gblnPrecioCodBarras, "PRECIO_COD_BARRAS"),
        indicador(gblnCodArtAuto, "COD_ART_AUTO"),
        texto(gstrFormatoArt, "FORMATO_ART"),
        numero(gintCantidadVentaDefecto, "CANTIDAD_VENTA_DEFECTO"),
        texto(gstrFormaPagoDefecto, "FORMA_PAGO_DEFECTO"),
        [&] {
            // Both are set in one step, so a failed read leaves the default and the current value
            // as they were.
            gstrDependienteDefecto = leeTexto(rs, QStringLiteral("DEPENDIENTE_DEFECTO"));
            gstrDependienteActual = gstrDependienteDefecto;
        },
        texto(gstrClienteDefecto, "CLIENTE_DEFECTO"),
        numero(gintLineasParaCorte, "LINEAS_PARA_CORTE"),
        texto(gstrFraseFinal, "FRASE_FINAL"),
        texto(gstrFraseFinal2, "FRASE_FINAL_2"),
        texto(gstrOpcionIVA, "OPCION_IVA"),
        texto(gstrOpcionCIF, "OPCION_CIF"),
        texto(gstrOpcionTicket, "OPCION_TICKET"),
        indicador(gblnIVADesglosado, "IVA_DESGLOSADO"),
        texto(gstrFrasePieFactura, "FRASE_PIE_FACTURA"),
        indicador(gblnPieFactura, "PIE_FACTURA"),
        indicador(gblnLogoFactura, "LOGO_FACTURA"),
        indicador(gblnAccesoArticulos, "ACCESO_ARTICULOS"),
        indicador(gblnAccesoClientes, "ACCESO_CLIENTES"),
        indicador(gblnAccesoProveedores, "ACCESO_PROVEEDORES"),
        indicador(gblnAccesoExportar, "ACCESO_EXPORTAR"),
        indicador(gblnAccesoInformes, "ACCESO_INFORMES"),
        indicador(gblnAccesoVerTickets, "ACCESO_VER_TICKETS"),
        indicador(gblnAccesoEntradaMercancia, "ACCESO_ENTRADA_MERCANCIA"),
        indicador(gblnAccesoVentas, "ACCESO_VENTAS"),
        indicador(gblnAccesoCaja, "ACCESO_CAJA"),
        indicador(gblnAccesoVerCajas, "ACCESO_VER_CAJAS"),
        indicador(gblnAccesoSoloVentas, "ACCESO_SOLOVENTAS"),
        indicador(gblnAccesoAnularFacturas, "ACCESO_ANULAR_FACTURAS"),
    };
    for (const Paso& paso : pasos) {
        // The try sits inside the loop; around it, the first failure would skip all the settings
        // that follow.
        try {
            paso();
        } catch (const FalloParametro& f) {
            informaFallo(f);
        }
    }
    // These names are filled in after the loop, so they cover a null or empty column and also a
    // failed read that left the variable empty.
    if (gstrOpcionIVA.isEmpty())
        gstrOpcionIVA = QStringLiteral("IVA");
    if (gstrOpcionCIF.isEmpty())
        gstrOpcionCIF = QStringLiteral("CIF");
    if (gstrOpcionTicket.isEmpty())
        gstrOpcionTicket = QStringLiteral("Factura Simplificada");
}

void CargaParametrosHardware(const Recordset& rs)
{
    // A stored coefficient may carry either decimal mark.
    bool ok = false;
    const double coef = GetSetting(QStringLiteral("Config"), QStringLiteral("CoefVenta"), QStringLiteral("0"))
                            .trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    gsngCoefVenta = ok ? coef : 0;
    const int redondeo = GetSetting(QStringLiteral("Config"), QStringLiteral("CoefVentaRedondeo"), QStringLiteral("0")).toInt(&ok);
    gblnCoefVentaRedondeo = ok && redondeo != 0;
    // A till number that is not 0 to 255 falls back to till 1 rather than
    // stamping tickets with a number no other screen can show; the cashier is
    // told, for the fallback may well be another till's number.
    const QString guardada = GetSetting(QStringLiteral("Config"), QStringLiteral("NumCaja"), QStringLiteral("1"));
    const int caja = guardada.trimmed().toInt(&ok);
    // toInt accepts a sign, and "-0" would even pass the range test, so signs are refused apart. "
    // 7 " is till 7, while "300", "+5", "-0" and an empty text go to till 1.
    ok = ok && caja >= 0 && caja <= 255 && !guardada.trimmed().startsWith(QLatin1Char('-'))
        && !guardada.trimmed().startsWith(QLatin1Char('+'));
    gbytNumCaja = ok ? caja : 1;
    if (!ok)
        MsgBox(QStringLiteral("El Nº de Caja guardado en la configuración de este puesto (\"%1\") no es válido: se trabaja "
                              "como caja 1. Escriba el número correcto en la Configuración de Hardware y vuelva a "
                              "arrancar el programa.")
                   .arg(guardada),
               vbExclamation);

    // A missing column and a null both give an empty text without a word, so these variables are
    // overwritten on every load instead of keeping earlier values.
    const auto texto = [&rs](const char* nombre) {
        try {
            const QVariant v = rs.Campo(QString::fromLatin1(nombre));
            return v.isNull() ? QString() : v.toString();
        } catch (const ErrorBD&) {
            return QString();
        }
    };
    // ajustaImpresoras reads these four later, and may replace this one with a file path.
    gstrPuertoImpresion = texto("PUERTO_IMPRESION");
    gstrParametrosPuertoImpresion = texto("PARAMETROS_PUERTO_IMPRESION");
    gstrPuertoCajon = texto("PUERTO_CAJON");
    gstrParametrosPuertoCajon = texto("PARAMETROS_PUERTO_CAJON");
    // Slot 0 stays unused, as BytesCajon also counts from 1. The temporary behind constData lives
    // until the end of the statement, long enough for the call.
    for (int i = 1; i <= 5; ++i)
        gstrCodigosCajon[size_t(i)] = texto(QStringLiteral("CAJON_%1").arg(i).toLatin1().constData());
}
