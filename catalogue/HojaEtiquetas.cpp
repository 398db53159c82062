#include "catalogue/HojaEtiquetas.h"

#include "catalogue/PreciosMod.h"
#include "core/DatosEtiqueta.h"
#include "platform/Conexion.h"
#include "platform/ErrorBD.h"
#include "platform/Formato.h"
#include "platform/LienzoPagina.h"
#include "platform/Recordset.h"

#include <QMap>
#include <QPicture>

namespace {
// The final price of a queue row: the rates of its VAT type, looked up once
// per type for the whole print.
Importe PrecioCola(Conexion& c, QMap<QString, std::pair<double, double>>& tipos, const EtiquetaCola& e)
{
    auto t = tipos.constFind(e.codIva);
    if (t == tipos.constEnd()) {
        bool ok = false;
        const int cod = e.codIva.toInt(&ok);
        if (!ok)
            throw ErrorBD(3021, QStringLiteral("No se ha encontrado el IVA del artículo %1.").arg(e.codigo));
        Recordset rs(QStringLiteral("select IVA, RE from TIPOS_IVA where COD_IVA = %1").arg(cod), c);
        if (rs.Eof())
            throw ErrorBD(3021, QStringLiteral("No se ha encontrado el IVA del artículo %1.").arg(e.codigo));
        t = tipos.insert(e.codIva, {Importe::DeColumna(rs.Campo(0)).aDouble(), Importe::DeColumna(rs.Campo(1)).aDouble()});
    }
    return Importe::DeDouble(PrecioFinal(e.precio.aDouble(), t->first, t->second));
}
}

QString ImprimeHojaEtiquetas(LienzoPagina& lienzo, QObject* control, Conexion& c, const HojaEtiquetas& hoja,
                             const std::vector<EtiquetaCola>& cola)
{
    if (hoja.filas < 1 || hoja.columnas < 1)
        return QStringLiteral("No tiene configurado el programa para impresión de etiquetas.");
    if (!control)
        return QStringLiteral("No está disponible el control de códigos de barras.");
    // A quantity is read as a 16-bit count: one beyond it (a slip in the
    // quantity editor) would keep the printer busy for ever; nothing starts.
    for (const EtiquetaCola& e : cola)
        if (e.cantidad > MaximoEtiquetasArticulo)
            return QStringLiteral("Desbordamiento: %1 etiquetas de %2 (el máximo es %3).")
                .arg(QString::number(e.cantidad), e.codigo, QString::number(MaximoEtiquetasArticulo));
    // The barcode takes the cell less 0.5 cm at the right and 1 cm below:
    // a smaller cell would draw it turned over, across the labels beside it.
    if (hoja.ancho <= 0.5 || hoja.alto <= 1)
        return QStringLiteral("Las etiquetas son demasiado pequeñas: deben medir más de 0,5 cm de ancho y más de 1 cm de alto.");
    // A sheet that reaches past the printable page would feed an extra sheet
    // for its last row (or print nothing at all), every label after it out of
    // its cell: nothing starts.
    const QSizeF area = lienzo.AreaImprimibleCm();
    const double derecha = hoja.margenIzq + hoja.columnas * hoja.ancho - 0.5;
    const double abajo = hoja.margenSup + hoja.filas * hoja.alto - (hoja.conPrecio ? 0 : 1);
    constexpr double Holgura = 1e-6; // sums of centimetres are not exact
    // Written so that a margin that is no number ("nan") fails too; a
    // negative one would put the first row or column off the page.
    if (!(hoja.margenSup >= 0 && hoja.margenIzq >= 0 && derecha <= area.width() + Holgura && abajo <= area.height() + Holgura))
        return QStringLiteral("Las etiquetas no caben en la página de la impresora (%1 × %2 cm): "
                              "revise los márgenes y el número de filas, o marque saltar la última fila.")
            .arg(Formato::Numero(area.width(), QStringLiteral("0.00")), Formato::Numero(area.height(), QStringLiteral("0.00")));
    const auto falla = [&lienzo](const QString& motivo) {
        lienzo.Cancela();
        return motivo;
    };

    QMap<QString, std::pair<double, double>> tipos;
    int fila = 1, columna = 0;
    for (const EtiquetaCola& e : cola) {
        if (e.cantidad <= 0)
            continue;
        Importe precio;
        try {
            precio = PrecioCola(c, tipos, e);
        } catch (const ErrorBD& err) {
            return falla(err.Description);
        }
        control->setProperty("Caption", e.codigo);
        const QPicture dibujo = control->property("picture").value<QPicture>();
        const int error = control->property("ErrorCode").toInt();
        if (error != 0 || dibujo.boundingRect().isEmpty())
            return falla(QStringLiteral("No se puede dibujar el código de barras de \"%1\" (error %2).").arg(e.codigo, QString::number(error)));

        for (int n = 0; n < e.cantidad; ++n) {
            if (columna == hoja.columnas) {
                columna = 1;
                if (fila < hoja.filas) {
                    ++fila;
                } else {
                    fila = 1;
                    if (!lienzo.NuevaPagina())
                        return falla(lienzo.Error());
                }
            } else {
                ++columna;
            }
            const double x = hoja.margenIzq + (columna - 1) * hoja.ancho;
            const double y = hoja.margenSup + (fila - 1) * hoja.alto;
            if (!lienzo.Dibujo(x, y, hoja.ancho - 0.5, hoja.alto - 1, dibujo))
                return falla(lienzo.Error());
            // Each line is cut at its cell's right edge: a long description
            // would run onto the next label's own text.
            if (hoja.conPrecio && !DibujaTextosEtiqueta(lienzo, x, y, hoja.ancho, hoja.alto, e.descripcion, precio))
                return falla(lienzo.Error());
        }
    }
    // Ending the job is where a refusing print queue or a full disk shows.
    lienzo.Termina();
    return lienzo.Error();
}
