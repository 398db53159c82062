/*
 * Turns the ticked boxes into delete statements and builds the clauses that reset articles. A
 * selection is widened by CasillasArrastradas, checked by CompruebaSeleccion and run by
 * BorraSeleccion, which does not check it again. The article resets only build text;
 * ReiniciaArticulos executes it.
 */
#include "core/ReinicioDatos.h"
#include "platform/Conexion.h"
#include "platform/Transaccion.h"

QList<int> CasillasArrastradas(int casilla)
{
    // Each list is already complete, so the caller need not follow it further: suppliers bring
    // articles, and also the sales and invoices that articles bring.
    switch (casilla) {
    case CasArticulos: return {CasVentas, CasFacturas};
    case CasClientes: return {CasVentas, CasFacturas};
    case CasProveedores: return {CasArticulos, CasVentas, CasFacturas};
    case CasVentas: return {CasFacturas};
    default: return {};
    }
}

QString CompruebaSeleccion(const SeleccionReinicio& s)
{
    // Each test looks one link down the chain and the first failure wins: suppliers and articles
    // ticked without sales are refused here, over the articles. An empty selection passes.
    if (s[CasArticulos] && !s[CasVentas])
        return QStringLiteral("Si quiere borrar los Artículos necesitará también borrar las Ventas, ya que contienen información relacionada.");
    if (s[CasClientes] && !s[CasVentas])
        return QStringLiteral("Si quiere borrar los Clientes necesitará también borrar las Ventas, ya que contienen información relacionada.");
    if (s[CasProveedores] && !s[CasArticulos])
        return QStringLiteral("Si quiere borrar los Proveedores necesitará también borrar los Artículos, ya que contienen información relacionada.");
    if (s[CasVentas] && !s[CasFacturas])
        return QStringLiteral("Si quiere borrar las Ventas necesitará también borrar las Facturas, ya que contienen información relacionada.");
    return QString();
}

QStringList SentenciasBorrado(const SeleccionReinicio& s)
{
    const QString borra = QStringLiteral("delete from ");
    QStringList r;
    // The order follows the dependencies, not the box indexes: invoices have the highest index but
    // go first.
    if (s[CasFacturas])
        r << borra + QStringLiteral("FACTURAS");
    if (s[CasVentas])
        for (const char* t : {"TICKETS_ARTICULOS_B", "TICKETS_ARTICULOS", "TICKETS_B", "TICKETS", "CIERRE_CAJA"})
            r << borra + QLatin1String(t);
    if (s[CasArticulos])
        r << borra + QStringLiteral("ARTICULOS");
    if (s[CasProveedores])
        r << borra + QStringLiteral("PROVEEDORES");
    if (s[CasClientes])
        r << borra + QStringLiteral("CLIENTES where COD_CLIENTE <> 1");
    return r;
}

void BorraSeleccion(Conexion& c, const SeleccionReinicio& s)
{
    // If a statement throws, Confirma is never reached and the transaction ends unconfirmed.
    Transaccion t(c);
    for (const QString& sql : SentenciasBorrado(s))
        c.Execute(sql);
    t.Confirma();
}

ReinicioArticulos ReinicioStocks()
{
    return {QStringLiteral("¿Seguro que desea poner a CERO el stock de todos los artículos?"), QStringLiteral("STOCK = 0")};
}

ReinicioArticulos ReinicioEstadisticas()
{
    return {QStringLiteral("¿Seguro que desea poner a CERO las estadísticas de todos los artículos?"),
            QStringLiteral("FECHA_ULTIMO_STOCK_0 = Null, FECHA_ULTIMO_STOCK_MIN = Null, FECHA_ULTIMA_COMPRA = Null, FECHA_ULTIMA_VENTA = Null")};
}

ReinicioArticulos ReinicioBajas()
{
    // The clause brings its own where, so the row count covers only articles that were marked.
    return {QStringLiteral("¿Seguro que desea quitar la BAJA de todos los artículos?"),
            QStringLiteral("BAJA = 'N', FECHA_BAJA = Null where BAJA = 'S'")};
}

ReinicioArticulos ReinicioIVA(const QString& descripcionIva, int codIva)
{
    // Both %1 take the same code: 3 gives "COD_IVA = 3 where COD_IVA <> 3". The description goes
    // only into the question, never into the SQL.
    return {QStringLiteral("¿Seguro que desea cambiar el IVA de todos los artículos? Se le pondrá a todos los artículos el IVA '")
                + descripcionIva + QStringLiteral("' y, los que no lo tuvieran ya, verán alterado su PVP"),
            QStringLiteral("COD_IVA = %1 where COD_IVA <> %1").arg(codIva)};
}

int ReiniciaArticulos(Conexion& c, const QString& clausula)
{
    // The clause is pasted in as SQL; without a where it changes every article.
    return c.Execute(QStringLiteral("update ARTICULOS set ") + clausula);
}
