/*
 * Builds the SQL text of the sales, statistics, inventory and customer or supplier reports; it
 * runs no query itself. Callers pass their filters and the number of the chosen order button, and
 * get back a complete select. ConsultaVentasDependiente adds conditions and an order of its own
 * and leaves the rest to ConsultaVentas, while OrdenVentas supplies sort lists that fit the
 * aliases used there. Syntax that depends on the database comes from the dialect of gConexion, so
 * the connection must exist before these functions are called.
 */
#include "invoices/InformesDatos.h"

#include "core/ConfiguracionAplicacion.h"
#include "core/GeneralDatos.h"

namespace {

// Asked of gConexion at each call and not stored, so the text follows the connection in use.
const Dialecto& dialecto() { return gConexion->dialecto(); }

// Surname, space, first name, for queries that name CLIENTES as C. COALESCE is needed because
// joining a Null first name with || would make the whole name Null in standard SQL.
QString nombreCliente() { return QStringLiteral("C.APELLIDOS || ' ' || COALESCE(C.NOMBRE, '')"); }

} // namespace

// Sort list for ConsultaVentas: 1 by customer, 2 by payment method, 3 by clerk, anything else by
// ticket alone. The first three put their column before the ticket order, which keeps the lines of
// a ticket together.
QString OrdenVentas(int boton)
{
    // A ticket's article closes the order: a report's rows must never tie.
    const QString ticket = QStringLiteral("T.ANHO, T.NUM_TICKET, TA.DESCRIPCION, TA.COD_ARTICULO");
    switch (boton) {
    // The parentheses make the joined name a single operand for whatever the dialect wraps around
    // it.
    case 1: return dialecto().OrdenSinMayusculas(QLatin1Char('(') + nombreCliente() + QLatin1Char(')')) + QStringLiteral(", ") + ticket;
    case 2: return dialecto().OrdenSinMayusculas(QStringLiteral("FP.DESCRIPCION")) + QStringLiteral(", ") + ticket;
    case 3: return dialecto().OrdenSinMayusculas(QStringLiteral("D.NOMBRE")) + QStringLiteral(", ") + ticket;
    default: return ticket;
    }
}

// One row per ticket line of this till within the dates. The left join keeps a ticket without
// lines as one row with Null article columns, whereas the inner joins drop a ticket whose
// customer, clerk or payment method is not found. The amount of a line is multiplied by its
// quantity, so 3 at 2.50 gives a TOTAL of 7.50. `orden` must not be empty, since "order by" is
// written regardless.
QString ConsultaVentas(const QDate& desde, const QDate& hasta, const QString& condicion, const QString& orden)
{
    QString sql = QStringLiteral(
                      "select T.NUM_TICKET, T.FECHA, T.DESCRIPCION As DESC_TICKET, T.TOTAL_TICKET, T.TIPO,"
                      " %1 As CLIENTE, D.NOMBRE As DEPENDIENTE, FP.DESCRIPCION As FORMA_PAGO,"
                      " TA.COD_ARTICULO, TA.DESCRIPCION As DESC_ART, TA.CANTIDAD, TA.IMPORTE_TOTAL As IMPORTE,"
                      " Round(TA.CANTIDAD * TA.IMPORTE_TOTAL, 2) As TOTAL, T.ANHO"
                      " from TICKETS T"
                      " left outer join TICKETS_ARTICULOS TA on T.NUM_TICKET = TA.NUM_TICKET and T.NUM_CAJA = TA.NUM_CAJA"
                      " and T.ANHO = TA.ANHO"
                      " inner join CLIENTES C on C.COD_CLIENTE = T.COD_CLIENTE"
                      " inner join DEPENDIENTES D on D.COD_DEPENDIENTE = T.COD_DEPENDIENTE"
                      " inner join FORMAS_PAGO FP on FP.COD_FORMA_PAGO = T.COD_FORMA_PAGO"
                      " where T.NUM_CAJA = %2 and %3")
                      .arg(nombreCliente())
                      .arg(gbytNumCaja)
                      .arg(dialecto().EntreDias(QStringLiteral("T.FECHA"), desde, hasta));
    // Joined with "and" as it stands, so a condition containing "or" has to bring its own
    // parentheses.
    if (!condicion.isEmpty())
        sql += QStringLiteral(" and ") + condicion;
    return sql + QStringLiteral(" order by ") + orden;
}

// Sales grouped by clerk, with an optional lowest ticket total and an optional clerk. Button 1
// sorts by customer within the clerk; any other value sorts by ticket.
QString ConsultaVentasDependiente(const QDate& desde, const QDate& hasta, const QString& minimo, const QString& dependiente, int boton)
{
    QStringList condiciones;
    // Compares the total of the whole ticket, so a ticket that qualifies brings all its lines, the
    // cheap ones included.
    if (!minimo.trimmed().isEmpty())
        condiciones << QStringLiteral("T.TOTAL_TICKET >= ") + NumeroSQL(minimo);
    if (!dependiente.trimmed().isEmpty())
        condiciones << QStringLiteral("T.COD_DEPENDIENTE = ") + NumeroSQL(dependiente);
    // The clerk groups come sorted by name from the query itself.
    const QString orden = dialecto().OrdenSinMayusculas(QStringLiteral("D.NOMBRE")) + QStringLiteral(", ")
        + OrdenVentas(boton == 1 ? 1 : 0);
    // With neither filter given the join yields an empty text, which ConsultaVentas takes as no
    // condition.
    return ConsultaVentas(desde, hasta, condiciones.join(QStringLiteral(" and ")), orden);
}

// Sales are summed per article in the inner select before the join, so the purchase price
// multiplies the total quantity. With 10 units sold for 35.00 and a purchase price of 2.00, the
// cost is 20.00 and the profit 15.00. The price is the one now in ARTICULOS, not one stored with
// the sale. Articles whose quantities add up to 0, such as 2 sold and 2 returned, are left out.
QString ConsultaEstadisticas(const QDate& desde, const QDate& hasta, bool sinCompra, int boton)
{
    QString sql = QStringLiteral(
                      "select A.COD_ARTICULO, A.DESCRIPCION, (A.PRECIO_COMPRA * V.CTD_VENDIDA) As TOTAL_COMPRADO,"
                      " V.IMPORTE_VENDIDO As TOTAL_VENDIDO,"
                      " (V.IMPORTE_VENDIDO - (A.PRECIO_COMPRA * V.CTD_VENDIDA)) As RENTABILIDAD, V.CTD_VENDIDA As UNIDADES"
                      " from ARTICULOS A inner join ("
                      "select TA.COD_ARTICULO, Sum(TA.CANTIDAD) As CTD_VENDIDA,"
                      " Sum(Round(TA.CANTIDAD * TA.IMPORTE_TOTAL, 2)) As IMPORTE_VENDIDO"
                      " from TICKETS T inner join TICKETS_ARTICULOS TA on T.ANHO = TA.ANHO and T.NUM_CAJA = TA.NUM_CAJA"
                      " and T.NUM_TICKET = TA.NUM_TICKET"
                      " where T.NUM_CAJA = %1 and %2"
                      " group by TA.COD_ARTICULO) V on A.COD_ARTICULO = V.COD_ARTICULO"
                      " where V.CTD_VENDIDA <> 0")
                      .arg(gbytNumCaja)
                      .arg(dialecto().EntreDias(QStringLiteral("T.FECHA"), desde, hasta));
    // True leaves out the articles without a purchase price, whose cost and profit would come out
    // Null.
    if (sinCompra)
        sql += QStringLiteral(" and A.PRECIO_COMPRA Is Not Null");
    // Button 1 puts the fewest units first; otherwise the description rules. The article code
    // settles ties in both.
    return sql + QStringLiteral(" order by ")
        + (boton == 1 ? QStringLiteral("V.CTD_VENDIDA, A.COD_ARTICULO")
                      : dialecto().OrdenSinMayusculas(QStringLiteral("A.DESCRIPCION")) + QStringLiteral(", A.COD_ARTICULO"));
}

// MARGEN is the gain as a percentage of the purchase price: bought at 8 and sold at 10 gives
// 25.00. A price of 0 yields 0 instead of a division by zero, and a Null price falls to the ELSE
// and gives Null. The left join keeps articles without a supplier, and "where 1 = 1" lets the
// range be added with "and".
QString ConsultaInventario(const QString& desde, const QString& hasta, int boton)
{
    QString sql = QStringLiteral(
        "select A.COD_ARTICULO, A.DESCRIPCION, A.PRECIO_COMPRA, A.PRECIO_VENTA,"
        " Round(CASE WHEN A.PRECIO_COMPRA = 0 THEN 0"
        " ELSE (A.PRECIO_VENTA - A.PRECIO_COMPRA) * 100.0 / A.PRECIO_COMPRA END, 2) As MARGEN,"
        " A.STOCK, A.STOCK_MIN, A.FECHA_ALTA, A.FECHA_BAJA, P.RAZON_SOCIAL As PROVEEDOR"
        " from ARTICULOS A left outer join PROVEEDORES P on A.COD_PROVEEDOR = P.COD_PROVEEDOR"
        " where 1 = 1");
    // The code range needs both ends; with one of them empty, the whole stock is listed.
    if (!desde.isEmpty() && !hasta.isEmpty())
        sql += QStringLiteral(" and ") + dialecto().PrefijoEntre(QStringLiteral("A.COD_ARTICULO"), desde, hasta);
    // Indexed by button: 0 code, 1 description, 2 stock, 3 supplier. A new order goes in at its
    // button's position, and the bound of 4 in the return must grow with it.
    const QString ordenes[] = {QStringLiteral("A.COD_ARTICULO"),
                               dialecto().OrdenSinMayusculas(QStringLiteral("A.DESCRIPCION")) + QStringLiteral(", A.COD_ARTICULO"),
                               QStringLiteral("A.STOCK, A.COD_ARTICULO"),
                               // articles without a supplier first
                               dialecto().OrdenNulosPrimero(dialecto().OrdenSinMayusculas(QStringLiteral("P.RAZON_SOCIAL")))
                                   + QStringLiteral(", A.COD_ARTICULO")};
    // A button outside 0 to 3 falls back to 1, the description, and so does not read past the
    // array.
    return sql + QStringLiteral(" order by ") + ordenes[boton >= 0 && boton < 4 ? boton : 1];
}

// One query for suppliers or customers. Suppliers get a blank NOMBRE, so both forms have the same
// number of columns in the same places, although the first two differ in name.
QString ConsultaTerceros(bool proveedores, const QString& desde, const QString& hasta, int boton)
{
    const QString codigo = proveedores ? QStringLiteral("COD_PROVEEDOR") : QStringLiteral("COD_CLIENTE");
    QString sql = proveedores ? QStringLiteral("select COD_PROVEEDOR, RAZON_SOCIAL, ' ' As NOMBRE,")
                              : QStringLiteral("select COD_CLIENTE, APELLIDOS, NOMBRE,");
    sql += QStringLiteral(" CIF, DIRECCION, LOCALIDAD, PROVINCIA, TLFN1 As TELEFONO, FAX, FECHA_ALTA from ")
        + (proveedores ? QStringLiteral("PROVEEDORES") : QStringLiteral("CLIENTES"));
    // Both ends are needed and both are included; with one left blank, everyone is listed.
    if (!desde.trimmed().isEmpty() && !hasta.trimmed().isEmpty())
        sql += QStringLiteral(" where %1 Between %2 and %3").arg(codigo, NumeroSQL(desde), NumeroSQL(hasta));
    // Order by code unless button 1 (name) or 2 (town) is chosen; those two end with the code, so
    // equal names or towns keep a fixed order.
    QString orden = codigo;
    if (boton == 1)
        orden = proveedores ? dialecto().OrdenSinMayusculas(QStringLiteral("RAZON_SOCIAL")) + QStringLiteral(", COD_PROVEEDOR")
                            : dialecto().OrdenSinMayusculas(QStringLiteral("APELLIDOS")) + QStringLiteral(", ")
                                  + dialecto().OrdenNulosPrimero(dialecto().OrdenSinMayusculas(QStringLiteral("NOMBRE")))
                                  + QStringLiteral(", COD_CLIENTE");
    else if (boton == 2) // parties without a town first
        orden = dialecto().OrdenNulosPrimero(dialecto().OrdenSinMayusculas(QStringLiteral("LOCALIDAD"))) + QStringLiteral(", ") + codigo;
    return sql + QStringLiteral(" order by ") + orden;
}
