#include "catalogue/ProcesoPrecios.h"

#include "core/GeneralMod.h"
#include "platform/Conexion.h"
#include "platform/Mensajes.h"
#include "platform/Recordset.h"
#include "platform/Transaccion.h"

#include <QElapsedTimer>

std::optional<QString> CondicionSeleccion(const Dialecto& d, const SeleccionArticulos& s, const QString& mensajeLongitud)
{
    if (s.todos)
        return QStringLiteral("1 = 1");
    if (s.desde.isEmpty() || s.hasta.isEmpty()) {
        MsgBox(QStringLiteral("Seleccione Desde-Hasta."), vbExclamation, QStringLiteral("Faltan datos"));
        return std::nullopt;
    }
    if (s.desde.size() != s.hasta.size()) {
        MsgBox(mensajeLongitud, vbInformation);
        return std::nullopt;
    }
    return d.PrefijoEntre(QStringLiteral("COD_ARTICULO"), s.desde, s.hasta);
}

ResultadoProceso ProcesoPrecios::Ejecuta(Conexion& c, const QString& condicion, const CalculaPrecio& calcula)
{
    ResultadoProceso r;
    const auto sigue = [this](const ErrorBD& e) { return SiError ? SiError(e) : false; };

    Recordset rs;
    try {
        rs.Open(QStringLiteral("select COD_ARTICULO, PRECIO_VENTA  from ARTICULOS where %1 order by COD_ARTICULO").arg(condicion), c);
    } catch (const ErrorBD& e) {
        r.cancelado = !sigue(e);
        return r;
    }
    r.seleccionados = rs.RecordCount();
    if (r.seleccionados == 0)
        MsgBox(QStringLiteral("No se ha seleccionado ningún dato."), vbInformation);

    try {
        Transaccion t(c);
        QElapsedTimer reloj;
        reloj.start();
        int procesado = 0;
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
            ++procesado;
            if (Progreso && (procesado == 1 || procesado == r.seleccionados || reloj.elapsed() >= 100)) {
                Progreso(procesado, r.seleccionados);
                reloj.restart();
            }
            try {
                const std::optional<Importe> nuevo = calcula(rs.Campo(1));
                if (!nuevo)
                    continue;
                r.actualizados += c.Execute(QStringLiteral("update ARTICULOS   set PRECIO_VENTA = %1 where COD_ARTICULO = %2")
                                                .arg(nuevo->SQL(), LiteralSQL(rs.Campo(0).toString())));
            } catch (const ErrorBD& e) {
                if (Progreso)
                    Progreso(procesado, r.seleccionados); // the article the question is about
                if (!sigue(e)) {
                    r.cancelado = true;
                    r.actualizados = 0;
                    return r; // the guard rolls the whole run back
                }
                ++r.omitidos;
            }
        }
        t.Confirma();
    } catch (const ErrorBD& e) {
        // The transaction could not begin or commit: nothing was kept.
        sigue(e);
        r.cancelado = true;
        r.actualizados = 0;
    }
    return r;
}

CalculaPrecio CambioPorcentaje(double porcentaje, bool aumento)
{
    return [porcentaje, aumento](const QVariant& precio) -> std::optional<Importe> {
        if (precio.isNull())
            return std::nullopt; // a price that is not there stays not there
        const double p = Importe::DeColumna(precio).aDouble();
        return Importe::DeDouble(AplicaPorcentaje(p, porcentaje, aumento, true));
    };
}

CalculaPrecio CambioIVA(double ivaActual, double ivaNuevo)
{
    return [ivaActual, ivaNuevo](const QVariant& precio) -> std::optional<Importe> {
        if (precio.isNull())
            throw ErrorBD(94, QStringLiteral("Uso no válido de Null"));
        const double f = AplicaPorcentaje(Importe::DeColumna(precio).aDouble(), ivaActual, true, true);
        return Importe::DeDouble(AplicaPorcentajeIncluido(f, ivaNuevo, false, true));
    };
}

QString MensajeFinProceso(const ResultadoProceso& r)
{
    QString m = QStringLiteral("Proceso terminado. Los precios han sido actualizados.\r\n\r\nUn total de %1 artículos han sido modificados.")
                    .arg(r.actualizados);
    if (r.omitidos > 0)
        m += QStringLiteral("\r\n%1 artículos no se han modificado por errores.").arg(r.omitidos);
    return m;
}
