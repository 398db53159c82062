/*
 * Composes the SQL for a ticket's placeholder row, its lines and the stock behind them, runs it on
 * gConexion, and works out line amounts and article codes without the database. Taking a line off
 * deletes its row first and passes the quantity to the stock move only when exactly one row went.
 * Where the dialect offers a shared lock, the stock move waits out a price run before it reports
 * an article as missing. Nothing here commits, so a false answer has to reach whoever holds the
 * transaction.
 */
#include "sales/BDMod.h"

#include "core/ConfiguracionAplicacion.h"
#include "core/GeneralDatos.h"
#include "platform/AvisoEspera.h"
#include "platform/Conexion.h"
#include "platform/Formato.h"
#include "platform/Mensajes.h"
#include "platform/Recordset.h"
#include "platform/Reloj.h"

namespace {

QString hoy()
{
    return gConexion->dialecto().Fecha(Reloj::Hoy());
}

QString dondeArticulo(const QString& codigo)
{
    return QStringLiteral(" where COD_ARTICULO = ") + LiteralSQL(codigo);
}

// Only 0 to 9 count: a sign, a space, a decimal point or a digit of another script answers false,
// and so does an empty text.
bool soloDigitos(const QString& texto)
{
    if (texto.isEmpty())
        return false;
    for (QChar c : texto)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

} // namespace

bool EsClaveDuplicada(const ErrorBD& e)
{
    // The clash is known by the constraint's name in the error text, so it depends on primary keys
    // being named with PK_ in capitals.
    return e.Description.contains(QLatin1String("PK_"));
}

void InsertaTicketEnGeneracion(const QString& strAnho, qint32 lngNumTicket)
{
    // The arg calls bind to the values text alone. A year that is not a number is written as 0.
    // The date and the description go in through one call, so a % inside either is not taken for a
    // placeholder.
    gConexion->Execute(QStringLiteral("insert into ") + TablaTickets
                       + QStringLiteral("       (ANHO, NUM_CAJA, NUM_TICKET, FECHA, DESCRIPCION,"
                                        "        COD_DEPENDIENTE, COD_FORMA_PAGO, COD_CLIENTE, TOTAL_TICKET, PAGADO, VALE_DTO, TIPO, ESTADO) ")
                       + QStringLiteral("values (%1,%2,%3,%4,%5,0,1,1,0,0,0,'C','P')")
                             .arg(strAnho.toInt())
                             .arg(gbytNumCaja)
                             .arg(lngNumTicket)
                             .arg(hoy(), LiteralSQL(DescripcionEnGeneracion)));
}

bool CreaTicket(const QString& strAnho, qint32 lngNumTicket)
{
    try {
        InsertaTicketEnGeneracion(strAnho, lngNumTicket);
        return true;
    } catch (const ErrorBD& e) {
        MuestraErrorCapturado(QStringLiteral("Se produjo un error intentando crear un ticket: "), e);
        return false;
    }
}

namespace {

const QString kCambioPreciosSinTerminar = QStringLiteral(
    "Se están cambiando los precios en otro puesto y el cambio todavía no ha terminado: no se ha grabado nada de esta "
    "operación. Espere a que termine el cambio de precios y repita la operación.");

// A price run holds every article it changes until it commits, longer at a
// large catalogue than a statement waits for a row: the move waits for the
// run instead, saying so, for a while at most (a run left hanging on another
// machine must not hold the till), and holds the run's key shared until its
// own transaction ends, so that no run starts under it.
void esperaCambioPrecios(const QString& consulta)
{
    // Asking is also taking: a true answer means this query has just got the key shared, so there
    // is nothing more to lock afterwards.
    const auto libre = [&consulta] { return gConexion->Consulta(consulta).filas.at(0).at(0).toBool(); };
    if (libre())
        return;
    // Built only after the first try fails, so a move that meets no price run shows no notice.
    AvisoEspera aviso(QStringLiteral("Esperando a que termine el cambio de precios…"));
    while (!libre()) {
        // The throw ends in ActualizaStock's catch, which shows this text and answers false.
        if (aviso.Vencida())
            throw ErrorBD(-1, kCambioPreciosSinTerminar);
        aviso.Espera(200);
    }
}

} // namespace

bool ActualizaStock(const QString& strCodArticulo, qint32 intCantidad)
{
    try {
        // One relative statement, so that two tills moving the same article
        // both count; the dates are judged on the stock as this move leaves it.
        const QString nuevo = QStringLiteral("STOCK + ") + QString::number(intCantidad);
        // The sum is repeated instead of reading STOCK, because in standard SQL the right-hand
        // sides of an update see the row as it was. With STOCK 5, STOCK_MIN 2 and intCantidad -3
        // the new stock is 2: 2 <= 2 stamps the minimum's date, while 2 <= 0 fails and the other
        // date keeps its value.
        const auto fecha = [&](const char* columna, const QString& limite) {
            return QStringLiteral(", %1 = case when %2 <= %3 then %4 else %1 end")
                .arg(QLatin1String(columna), nuevo, limite, hoy());
        };
        const QString mueve = QStringLiteral("update ARTICULOS   set STOCK = ") + nuevo
                              + fecha("FECHA_ULTIMO_STOCK_MIN", QStringLiteral("STOCK_MIN"))
                              + fecha("FECHA_ULTIMO_STOCK_0", QStringLiteral("0")) + dondeArticulo(strCodArticulo);
        // The run's key is taken shared by the move's own statement when it
        // is free (no round trip of its own); a move that changed nothing
        // met a run, or an article that is not there, and is told apart.
        const QString bloqueo = gConexion->dialecto().BloqueoCompartido(ClaveCambioPrecios);
        int filas = 0;
        // With no lock text from the dialect there is no key to wait for, and the move runs once
        // as it is.
        if (bloqueo.isEmpty()) {
            filas = gConexion->Execute(mueve);
        } else {
            // The lock query has to be SELECT and one condition: without its first word it is
            // added to the move's where. Q_ASSERT checks that start in debug builds only.
            static const QString select = QStringLiteral("SELECT ");
            Q_ASSERT(bloqueo.startsWith(select, Qt::CaseInsensitive));
            filas = gConexion->Execute(mueve + QStringLiteral(" and ") + bloqueo.mid(select.size()));
            // No row changed leaves two causes. The wait returns at once if the key is free, and
            // by then the key is held, so the second run needs no lock condition: if it also
            // changes nothing, the article is not there.
            if (filas == 0) {
                esperaCambioPrecios(bloqueo);
                filas = gConexion->Execute(mueve);
            }
        }
        if (filas != 1)
            throw ErrorBD(-1, QStringLiteral("El artículo ") + strCodArticulo + QStringLiteral(" no existe."));
        return true;
    } catch (const ErrorBD& e) {
        MuestraErrorCapturado(QStringLiteral("Se produjo un error intentando actualizar el stock: "), e);
        return false;
    }
}

bool AbreArticuloVendible(const QString& strCodArticulo, const QString& columnas, Recordset& rs)
{
    // BAJA is added after the caller's columns, so columnas must name at least one. On true, rs is
    // left on the article's row for the caller to read.
    rs.Open(QStringLiteral("select ") + columnas + QStringLiteral(", BAJA  from ARTICULOS") + dondeArticulo(strCodArticulo),
            *gConexion);
    if (rs.Eof()) {
        MsgBox(QStringLiteral("Este artículo no existe.\nCódigo: «%1»").arg(strCodArticulo), vbOKOnly | vbExclamation);
        return false;
    }
    // Only the exact text S counts as withdrawn; any other value lets the article be sold.
    if (rs.Campo(QStringLiteral("BAJA")).toString() == QLatin1String("S")) {
        MsgBox(QStringLiteral("Ese artículo está dado de Baja."), vbInformation);
        return false;
    }
    return true;
}

bool EsCodigoArticulo(const QString& codigo)
{
    if (!gConexion)
        return false;
    try {
        return !gConexion->Consulta(QStringLiteral("select COD_ARTICULO from ARTICULOS") + dondeArticulo(codigo), 1)
                    .filas.empty();
    } catch (const ErrorBD&) {
        return false;
    }
}

bool CompruebaArticulo(const QString& strCodArticulo, QString& strDescripcion)
{
    Recordset rs;
    if (!AbreArticuloVendible(strCodArticulo, QStringLiteral("DESCRIPCION"), rs))
        return false;
    strDescripcion = rs.Campo(QStringLiteral("DESCRIPCION")).toString();
    return true;
}

QString CondicionCaja(const QString& strAnho)
{
    // Carries no "where", so that it can be joined to other conditions. The year goes in as a
    // number, not as quoted text.
    return QStringLiteral("ANHO = %1   and NUM_CAJA = %2").arg(strAnho.toInt()).arg(gbytNumCaja);
}

QString CondicionTicket(const QString& strAnho, qint32 lngNumTicket)
{
    return CondicionCaja(strAnho) + QStringLiteral("   and NUM_TICKET = ") + QString::number(lngNumTicket);
}

QString DondeTicket(const QString& strAnho, qint32 lngNumTicket)
{
    return QStringLiteral(" where ") + CondicionTicket(strAnho, lngNumTicket);
}

bool QuitaLinea(const QString& strAnho, qint32 lngNumTicket, const QString& strCodArticulo, qint32 intCantidad)
{
    try {
        // A line already gone (a list on screen not yet read again) gives no
        // stock back a second time.
        if (gConexion->Execute(QStringLiteral("delete from ") + TablaLineas + DondeTicket(strAnho, lngNumTicket)
                               + QStringLiteral("   and COD_ARTICULO = ") + LiteralSQL(strCodArticulo))
            != 1)
            return false;
    } catch (const ErrorBD& e) {
        MuestraErrorCapturado(QStringLiteral("Se produjo un error intentando quitar la línea: "), e);
        return false;
    }
    // The line is already deleted at this point. If the stock move fails, the false answer is what
    // lets a caller with a transaction roll the deletion back too.
    return ActualizaStock(strCodArticulo, intCantidad);
}

bool QuitaLineasTicket(const QString& strAnho, qint32 lngNumTicket)
{
    Recordset rs(QStringLiteral("select COD_ARTICULO, CANTIDAD  from ") + TablaLineas + DondeTicket(strAnho, lngNumTicket),
                 *gConexion);
    // Stops at the first failure with the earlier lines already removed; only the caller's
    // rollback brings them back. CANTIDAD is passed with its sign, so a negative line takes stock
    // away.
    for (; !rs.Eof(); rs.MoveNext())
        if (!QuitaLinea(strAnho, lngNumTicket, rs.Campo(QStringLiteral("COD_ARTICULO")).toString(),
                        rs.Campo(QStringLiteral("CANTIDAD")).toInt()))
            return false;
    return true;
}

ImportesLinea CalculaImportesLinea(const Importe& precio, double dto, double iva, double re)
{
    ImportesLinea r;
    // VAT and surcharge are both worked out on the discounted price, not one on top of the other.
    // Price 10.00, dto 10, iva 21 and re 5 give a discount of 1.00, importe 9.00, VAT 1.89,
    // surcharge 0.45 and total 11.34.
    const Importe descuento = precio.Porcentaje(dto);
    r.importe = (precio - descuento).Redondea(2);
    r.importeIVA = r.importe.Porcentaje(iva);
    r.importeRE = r.importe.Porcentaje(re);
    r.importeTotal = (r.importe + r.importeIVA + r.importeRE).Redondea(2);
    r.porcentajeIVA = Importe::DeDouble(iva);
    r.porcentajeRE = Importe::DeDouble(re);
    return r;
}

QString FormateaCodigoArticulo(const QString& codigo, const QString& mascara)
{
    // A code as long as the mask is also left alone: with "0000", 1234 stays and 123 goes on to be
    // shaped.
    if (mascara.isEmpty() || !soloDigitos(codigo) || codigo.size() >= mascara.size())
        return codigo;
    bool soloCeros = true;
    for (QChar c : mascara)
        soloCeros = soloCeros && c == QLatin1Char('0');
    if (soloCeros)
        return codigo.rightJustified(mascara.size(), QLatin1Char('0'));
    // A mask with anything besides zeros is applied as a number format; the checks above ensure
    // that the code is all digits.
    return Formato::Numero(codigo.toDouble(), mascara);
}
