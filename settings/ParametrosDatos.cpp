/*
 * Checks the program's parameters and stores them as the single row of PARAMETROS plus two
 * settings kept on this computer. CompruebaParametros is meant to run first and gives the first
 * complaint as text for the user; SentenciaParametros then converts each value to an SQL literal
 * and throws ErrorBD for one it cannot convert. GrabaParametros joins the row and the local
 * settings in one save, and changes the matching globals only once the transaction is confirmed.
 */
#include "settings/ParametrosDatos.h"

#include "core/ClaveMod.h"
#include "core/ConfiguracionAplicacion.h"
#include "core/GeneralDatos.h"
#include "platform/Ajustes.h"
#include "platform/Conexion.h"
#include "platform/Formato.h"
#include "platform/Transaccion.h"
#include "core/FilaUnica.h"

#include <QRegularExpression>
#include <QStringList>

namespace {
// The quotes are part of the result, which goes into the statement as it is.
QString siNo(bool valor)
{
    return valor ? QStringLiteral("'S'") : QStringLiteral("'N'");
}

// A label size in centimetres, typed with the regional separator, as an
// amount with two decimals.
QString medidaSQL(const QString& texto, const char* campo)
{
    const QString literal = ImporteSQL(texto);
    // An empty literal means the text could not be read as an amount; passed on, it would leave a
    // column without a value in the statement.
    if (literal.isEmpty())
        throw ErrorBD(13, QStringLiteral("No coinciden los tipos (%1: \"%2\")").arg(QLatin1String(campo), texto));
    return literal;
}

// Text that cannot be read as a number counts as not zero, so the answer means something only
// after the number checks have passed.
bool esCero(const QString& texto)
{
    double v = 0;
    return LeeNumero(texto, &v) && v == 0;
}

// The result of SaveSetting is passed back because GrabaParametros gives up the whole save when a
// setting cannot be written.
bool escribeAjuste(const char* clave, bool valor)
{
    return SaveSetting(QStringLiteral("Config"), QLatin1String(clave), valor ? QStringLiteral("1") : QStringLiteral("0"));
}
}

// Position i names the column for acceso[i], so this order must match the one in which the values
// are filled. Swapping two names would store one permission under another without any error.
const std::array<const char*, 12>& ColumnasAcceso()
{
    static const std::array<const char*, 12> columnas{
        "ACCESO_ARTICULOS", "ACCESO_CLIENTES", "ACCESO_EXPORTAR",    "ACCESO_INFORMES",
        "ACCESO_VER_TICKETS", "ACCESO_ENTRADA_MERCANCIA", "ACCESO_VENTAS", "ACCESO_CAJA",
        "ACCESO_VER_CAJAS", "ACCESO_PROVEEDORES", "ACCESO_SOLOVENTAS", "ACCESO_ANULAR_FACTURAS"};
    return columnas;
}

// Stops at the first complaint, and an empty result means everything passed. The tests for empty
// boxes come before the number tests, so a blank maximum of records is reported as empty and not
// as a bad number.
QString CompruebaParametros(const ValoresParametros& v)
{
    if (v.repeticion != v.palabraClave)
        return QStringLiteral("La palabra clave no coincide con la repetición.");
    // Only whether the word can be transformed matters here. SentenciaParametros transforms it
    // again for storing and throws if that fails.
    if (!TransformaClave(true, v.palabraClave))
        return QString::fromUtf8(MensajeClaveNoAdmitida);
    if (v.maxRows.isEmpty())
        return QStringLiteral("El campo 'Nº máximo de registros' no puede quedar vacío.");
    if (v.cantidadVenta.isEmpty())
        return QStringLiteral("El campo 'Cantidad Venta por defecto' no puede quedar vacío.");
    if (v.lineasCorte.isEmpty())
        return QStringLiteral("El campo 'Líneas a añadir para corte del ticket' no puede quedar vacío.");
    for (const QString& p : v.papel)
        if (p.isEmpty())
            return QStringLiteral("Los campos de Tipo de Papel no pueden quedar vacíos.");
    // What each number box must hold, said before saving: the statement would
    // refuse it with a type error that names no box.
    const auto entero = [](const QString& texto) {
        // Uses the same conversion as SentenciaParametros, so a box that passes here will not be
        // refused there. The column name is left empty because the error's text is thrown away.
        try {
            EnteroSQL(texto, QString());
            return true;
        } catch (const ErrorBD&) {
            return false;
        }
    };
    // Holds pointers to the strings inside `v`, not copies, each with the name the message shows
    // for its box.
    const std::pair<const QString*, const char*> enteros[] = {
        {&v.maxRows, "Nº máximo de registros"},
        {&v.cantidadVenta, "Cantidad Venta por defecto"},
        {&v.lineasCorte, "Líneas a añadir para corte del ticket"},
        {&v.papel[0], "Filas del Tipo de Papel"},
        {&v.papel[1], "Columnas del Tipo de Papel"},
        {&v.dependiente, "Dependiente por defecto"},
        {&v.formaPago, "Forma de pago por defecto"},
        {&v.cliente, "Cliente por defecto"},
    };
    for (const auto& [texto, nombre] : enteros)
        if (!entero(*texto))
            return QStringLiteral("El campo '%1' debe ser un número entero escrito solo con cifras (no \"%2\").")
                .arg(QString::fromUtf8(nombre), *texto);
    // Width and height may carry decimals, so they are read as numbers here and stay out of the
    // whole-number list above.
    const std::pair<const QString*, const char*> medidas[] = {
        {&v.papel[2], "Ancho del Tipo de Papel"},
        {&v.papel[3], "Alto del Tipo de Papel"},
    };
    // The boxes take no sign when typed, but a pasted one would store a label
    // of negative size.
    for (const auto& [texto, nombre] : medidas)
        if (double cm = 0; !LeeNumero(*texto, &cm) || cm < 0)
            return QStringLiteral("El campo '%1' debe ser una medida en centímetros, como 2,50 (no \"%2\").")
                .arg(QString::fromUtf8(nombre), *texto);
    // Zero is a valid whole number and passes the loop above, so rows and columns need this test
    // of their own.
    if (esCero(v.papel[0]) || esCero(v.papel[1]))
        return QStringLiteral("Filas y columnas no pueden ser 0.");
    // The box drops every typed key but "0"; a pasted mask of other digits
    // would turn each code typed at the sale screen into another code.
    if (v.codArtAuto && !QRegularExpression(QStringLiteral("^0*$")).match(v.formatoArt).hasMatch())
        return QStringLiteral("El campo 'Formato' solo admite ceros, uno por cada cifra del código (no \"%1\").")
            .arg(v.formatoArt);
    return QString();
}

QString NotaCodigosAutonumericos()
{
    return QStringLiteral(
        "Ha seleccionado usted el uso de códigos autonuméricos. Tenga en cuenta que una vez elegido el formato (6 "
        "números, 8 números, etc.) no debería cambiarlo si quiere que el programa se comporte correctamente. Si más "
        "adelante desea alterar el formato autonumérico lo mejor es que lo desactive para evitar un comportamiento "
        "errático.");
}

// Builds the text of an insert or an update from the same list of columns. Values travel as
// literals inside the statement, not as bound parameters, so each one has to go through TextoSQL,
// EnteroSQL, medidaSQL or siNo before it reaches `pon`.
QString SentenciaParametros(const ValoresParametros& v, bool insertar)
{
    // A word that cannot be transformed stops the statement here, so a caller that skipped
    // CompruebaParametros still cannot store it.
    const std::optional<QString> clave = TransformaClave(true, v.palabraClave);
    if (!clave)
        throw ErrorBD(5, QString::fromUtf8(MensajeClaveNoAdmitida));

    QStringList columnas;
    QStringList literales;
    // Adds to both lists at once, so a column and its literal share the same position: codArtAuto
    // set to true adds COD_ART_AUTO to one and 'S' to the other.
    const auto pon = [&](const char* columna, const QString& literal) {
        columnas << QLatin1String(columna);
        literales << literal;
    };
    pon("PALABRA_CLAVE", TextoSQL(*clave));
    pon("MAXROWS", EnteroSQL(v.maxRows, QStringLiteral("MAXROWS")));
    pon("IMPRIMIR_TICKETS", siNo(v.imprimirTickets));
    pon("MOSTRAR_TOTAL", siNo(v.mostrarTotal));
    pon("IMPRIMIR_COPIA_TICKET", siNo(v.copiaTicket));
    pon("PREGUNTA_IMPRIMIR_TICKET", siNo(v.preguntaImprimir));
    pon("PRECIO_MODIFICABLE", siNo(v.precioModificable));
    pon("ARQUEO_CIEGO", siNo(v.arqueoCiego));
    pon("ANULAR_TICKETS", siNo(v.anularTickets));
    pon("AVISAR_STOCK", siNo(v.avisarStock));
    pon("PRECIO_COD_BARRAS", siNo(v.precioCodBarras));
    pon("COD_ART_AUTO", siNo(v.codArtAuto));
    // Written whatever codArtAuto says, so turning automatic codes off does not by itself drop the
    // mask.
    pon("FORMATO_ART", TextoSQL(v.formatoArt));
    pon("CANTIDAD_VENTA_DEFECTO", EnteroSQL(v.cantidadVenta, QStringLiteral("CANTIDAD_VENTA_DEFECTO")));
    pon("DEPENDIENTE_DEFECTO", EnteroSQL(v.dependiente, QStringLiteral("DEPENDIENTE_DEFECTO")));
    pon("FORMA_PAGO_DEFECTO", EnteroSQL(v.formaPago, QStringLiteral("FORMA_PAGO_DEFECTO")));
    pon("CLIENTE_DEFECTO", EnteroSQL(v.cliente, QStringLiteral("CLIENTE_DEFECTO")));
    pon("PAPEL_FILAS", EnteroSQL(v.papel[0], QStringLiteral("PAPEL_FILAS")));
    pon("PAPEL_COL", EnteroSQL(v.papel[1], QStringLiteral("PAPEL_COL")));
    pon("PAPEL_ANCHO", medidaSQL(v.papel[2], "PAPEL_ANCHO"));
    pon("PAPEL_ALTO", medidaSQL(v.papel[3], "PAPEL_ALTO"));
    pon("LINEAS_PARA_CORTE", EnteroSQL(v.lineasCorte, QStringLiteral("LINEAS_PARA_CORTE")));
    pon("FRASE_FINAL", TextoSQL(v.fraseFinal));
    pon("FRASE_FINAL_2", TextoSQL(v.fraseFinal2));
    pon("OPCION_IVA", TextoSQL(v.opcionIVA));
    pon("OPCION_CIF", TextoSQL(v.opcionCIF));
    pon("IVA_DESGLOSADO", siNo(v.ivaDesglosado));
    pon("OPCION_TICKET", TextoSQL(v.opcionTicket));
    for (size_t i = 0; i < v.acceso.size(); ++i)
        pon(ColumnasAcceso()[i], siNo(v.acceso[i]));
    // The invoice footer and logo belong to the invoice settings, which an
    // update leaves alone. A new row starts them as "no" rather than Null:
    // start-up reports a flag without value on every start.
    if (insertar) {
        pon("PIE_FACTURA", siNo(false));
        pon("LOGO_FACTURA", siNo(false));
    }
    return SentenciaFilaUnica(QStringLiteral("PARAMETROS"), columnas, literales, insertar);
}

void GrabaParametros(Conexion& conexion, const ValoresParametros& v)
{
    Transaccion t(conexion);
    // Whether the row exists is asked after the transaction has begun: with no row the statement
    // is an insert, otherwise an update.
    conexion.Execute(SentenciaParametros(v, SinFilaUnica(conexion, QStringLiteral("PARAMETROS"))));
    // The local settings are written before the confirmation, so a failure here throws while the
    // row is still unconfirmed.
    if (!escribeAjuste("DtoTicket", v.dtoTicket) || !escribeAjuste("SeparacionArt", v.separacionArt))
        throw ErrorBD(75, QStringLiteral("No se pudo escribir la configuración del equipo (DtoTicket, SeparacionArt)."));
    t.Confirma();
    // The running program takes the new values only now; an error in any earlier step leaves these
    // globals as they were.
    gblnDtoTicket = v.dtoTicket;
    gblnSeparacionArt = v.separacionArt;
}
