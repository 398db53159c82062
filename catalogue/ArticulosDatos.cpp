#include "catalogue/ArticulosDatos.h"

#include "core/GeneralMod.h"
#include "platform/LiteralesSQL.h"
#include "platform/Recordset.h"

#include <QRegularExpression>

double PrecioDesdeCompra(double compra, double coeficiente, bool redondeo)
{
    return Redondea(compra * coeficiente * 0.01 + compra, redondeo ? 0 : 2);
}

double SinImpuestos(double precio, double iva, double re)
{
    const double t = iva + re;
    return Redondea(precio - precio * t / (t + 100), 2);
}

double PvpFinalFila(double precio, double iva, double re)
{
    return Redondea(precio + Redondea(precio * iva / 100, 2) + Redondea(precio * re / 100, 2), 2);
}

double PvpFinalTecleo(double precio, double iva, double re)
{
    return Redondea(precio + precio * (iva + re) / 100, 2);
}

QString CodigoConFormato(const QString& codigo, const QString& mascara)
{
    static const QRegularExpression digitos(QStringLiteral("^\\d+$"));
    if (mascara.isEmpty() || !digitos.match(codigo).hasMatch())
        return codigo;
    QString sinCeros = codigo;
    while (sinCeros.size() > 1 && sinCeros.startsWith(QLatin1Char('0')))
        sinCeros.remove(0, 1);
    return sinCeros.rightJustified(mascara.size(), QLatin1Char('0'));
}

qint64 SiguienteCodigoArticulo(Conexion& conexion)
{
    const Dialecto& d = conexion.dialecto();
    // Up to 18 digits: what a 64-bit integer holds.
    Recordset rs(QStringLiteral("select max(CAST(COD_ARTICULO AS BIGINT)) from ARTICULOS where %1 and length(COD_ARTICULO) <= 18")
                     .arg(d.SoloDigitos(QStringLiteral("COD_ARTICULO"))),
                 conexion);
    const QVariant maximo = rs.Eof() ? QVariant() : rs.Campo(0);
    return maximo.isNull() ? 1 : maximo.toLongLong() + 1;
}

QString SentenciaBaja(const QString& codigo, bool baja, const QDate& hoy, const Dialecto& dialecto)
{
    return QStringLiteral("update ARTICULOS set BAJA = %1, FECHA_BAJA = %2 where COD_ARTICULO = '%3'")
        .arg(baja ? QStringLiteral("'S'") : QStringLiteral("'N'"), baja ? dialecto.Fecha(hoy) : QStringLiteral("Null"),
             ComillaSQL(codigo));
}
