#include "catalogue/PreciosMod.h"

#include "core/GeneralDatos.h"
#include "platform/Conexion.h"
#include "platform/Formato.h"
#include "platform/Recordset.h"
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

