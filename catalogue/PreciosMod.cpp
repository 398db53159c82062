#include "catalogue/PreciosMod.h"

#include "core/GeneralMod.h"
#include "platform/Conexion.h"
#include "platform/Formato.h"
#include "platform/Recordset.h"
#include "platform/Reloj.h"
#include "platform/Transaccion.h"
#include "sales/BDMod.h"

#include <QDate>

double PrecioVentaDeCompra(double precioCompra, double coeficiente, bool redondeo)
{
    // The sum is taken exactly before the one rounding the rule asks for.
    const double pv = Redondea(precioCompra * coeficiente * 0.01, 4) + precioCompra;
    return Redondea(pv, redondeo ? 0 : 2);
}

double QuitaImpuestos(double precio, double iva, double re)
{
    return AplicaPorcentajeIncluido(precio, iva + re, false, true);
}

double PrecioFinal(double precioVenta, double iva, double re)
{
    return Redondea(precioVenta + Redondea(precioVenta * iva / 100, 2) + Redondea(precioVenta * re / 100, 2), 2);
}

double PrecioFinalTecleado(double precioVenta, double iva, double re)
{
    return AplicaPorcentaje(precioVenta, iva + re, true, true);
}

QString SumaUnoDigitos(const QString& digitos)
{
    QString r = digitos;
    int i = r.size() - 1;
    for (; i >= 0; --i) {
        if (r[i] == QLatin1Char('9')) {
            r[i] = QLatin1Char('0');
        } else {
            r[i] = QChar(r[i].unicode() + 1);
            break;
        }
    }
    if (i < 0)
        r.prepend(QLatin1Char('1'));
    while (r.size() > 1 && r.startsWith(QLatin1Char('0')))
        r.remove(0, 1);
    return r;
}

QString SiguienteCodigoArticulo(Conexion& c)
{
    // Leading zeros are taken off before comparing, then the longer value is
    // the greater and values of one length compare digit by digit: the
    // highest number, whatever the widths the codes were typed with. An
    // automatic code has at most nine digits (the box takes no more): longer
    // numbers, such as a product's own barcode kept as its code, are not in
    // that series and would make every proposal one the box cannot hold.
    const Dialecto& d = c.dialecto();
    const QString valor = QStringLiteral("ltrim(COD_ARTICULO, '0')");
    Recordset rs(QStringLiteral("select %1 as VALOR from ARTICULOS where %2 and length(%1) <= 9 "
                                "order by length(%1) desc, %3 desc limit 1")
                     .arg(valor, d.SoloDigitos(QStringLiteral("COD_ARTICULO")), d.PrefijoTexto(valor, 20)),
                 c);
    return SumaUnoDigitos(rs.Eof() ? QString() : rs.Campo(0).toString());
}

QString CodigoAutomatico::Codigo(Conexion& c, const QString& mascara)
{
    if (!m_codigo)
        m_codigo = SiguienteCodigoArticulo(c);
    return FormateaCodigoArticulo(*m_codigo, mascara);
}

namespace {
std::optional<QDate> LeeFecha(const QString& texto)
{
    for (const char* forma : {"dd/MM/yyyy", "d/M/yyyy"}) {
        const QDate f = QDate::fromString(texto.trimmed(), QLatin1String(forma));
        if (f.isValid())
            return f;
    }
    return std::nullopt;
}

bool LeeEntero(const QString& texto, qint64* valor)
{
    bool ok = false;
    const qint64 v = texto.trimmed().toLongLong(&ok);
    if (ok && valor)
        *valor = v;
    return ok && v >= -2147483648LL && v <= 2147483647LL;
}

QString Importe2(const QString& texto)
{
    double v = 0;
    LeeNumero(texto, &v);
    return Formato::DecimalRedondeado(v, 4);
}
}

std::optional<FaltaArticulo> CompruebaDatosArticulo(const DatosArticulo& a)
{
    const struct {
        const QString* valor;
        const char* caja;
    } requeridas[] = {{&a.codigo, "Código"},   {&a.descripcion, "Descripción"}, {&a.precioVenta, "Precio Venta"},
                      {&a.dto, "% Dto"},       {&a.stock, "Stock"},             {&a.stockMin, "Stock Mín."},
                      {&a.fechaAlta, "Fecha Alta"}, {&a.codIva, "IVA"}};
    for (const auto& r : requeridas) {
        if (r.valor->isEmpty()) {
            const QString caja = QString::fromUtf8(r.caja);
            return FaltaArticulo{QStringLiteral("El campo %1 está vacío. Ningún campo amarillo puede quedar vacío.").arg(caja),
                                 QStringLiteral("Faltan datos"), caja};
        }
    }
    // Text that slipped past the key filters (a paste) never reaches SQL.
    const auto noValido = [](const char* caja) {
        return FaltaArticulo{QStringLiteral("El campo %1 no es válido.").arg(QString::fromUtf8(caja)), QString(),
                             QString::fromUtf8(caja)};
    };
    double v = 0;
    if (!LeeNumero(a.precioVenta, &v))
        return noValido("Precio Venta");
    if (!LeeNumero(a.dto, &v))
        return noValido("% Dto");
    if (!LeeEntero(a.stock, nullptr))
        return noValido("Stock");
    if (!LeeEntero(a.stockMin, nullptr))
        return noValido("Stock Mín.");
    if (!LeeFecha(a.fechaAlta))
        return FaltaArticulo{QStringLiteral("Esa fecha no es válida."), QString(), QStringLiteral("Fecha Alta")};
    if (!LeeEntero(a.codIva, nullptr))
        return noValido("IVA");
    if (!a.precioCompra.isEmpty() && !LeeNumero(a.precioCompra, &v))
        return noValido("Precio Compra");
    if (!a.codProveedor.isEmpty() && !LeeEntero(a.codProveedor, nullptr))
        return noValido("Proveedor");
    return std::nullopt;
}

void GrabaArticulo(Conexion& c, const DatosArticulo& a, bool insertando, bool bajaGuardada)
{
    qint64 stock = 0, stockMin = 0, iva = 0, proveedor = 0;
    LeeEntero(a.codProveedor, &proveedor);
    LeeEntero(a.stock, &stock);
    LeeEntero(a.stockMin, &stockMin);
    LeeEntero(a.codIva, &iva);
    const QString fecha = c.dialecto().Fecha(LeeFecha(a.fechaAlta).value_or(QDate()));
    const QString donde = QStringLiteral(" where COD_ARTICULO = %1").arg(LiteralSQL(a.codigo));

    Transaccion t(c);
    if (insertando) {
        c.Execute(QStringLiteral("insert into ARTICULOS       (COD_ARTICULO,DESCRIPCION,PRECIO_VENTA,DTO,STOCK,STOCK_MIN,"
                                 "FECHA_ALTA,COD_IVA) values ('%1','%2',%3,%4,%5,%6,%7,%8)")
                      .arg(ComillaSQL(a.codigo), ComillaSQL(a.descripcion), Importe2(a.precioVenta), Importe2(a.dto))
                      .arg(stock).arg(stockMin).arg(fecha).arg(iva));
    } else {
        c.Execute(QStringLiteral("update ARTICULOS   set DESCRIPCION = '%1'     , PRECIO_VENTA = %2     , DTO = %3"
                                 "     , STOCK = %4     , STOCK_MIN = %5     , FECHA_ALTA = %6     , COD_IVA = %7")
                      .arg(ComillaSQL(a.descripcion), Importe2(a.precioVenta), Importe2(a.dto))
                      .arg(stock).arg(stockMin).arg(fecha).arg(iva) + donde);
    }
    c.Execute(QStringLiteral("update ARTICULOS   set PRECIO_COMPRA = %1")
                  .arg(a.precioCompra.isEmpty() ? QStringLiteral("Null") : Importe2(a.precioCompra)) + donde);
    c.Execute(QStringLiteral("update ARTICULOS   set COD_PROVEEDOR = %1")
                  .arg(a.codProveedor.isEmpty() ? QStringLiteral("Null") : QString::number(proveedor)) + donde);
    if (!insertando && a.baja != bajaGuardada) {
        c.Execute((a.baja ? QStringLiteral("update ARTICULOS   set BAJA = 'S'     , FECHA_BAJA = %1")
                                .arg(c.dialecto().Fecha(Reloj::Hoy()))
                          : QStringLiteral("update ARTICULOS   set BAJA = 'N'     , FECHA_BAJA = Null")) + donde);
    }
    t.Confirma();
}
