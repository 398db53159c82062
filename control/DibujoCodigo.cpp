/*
 * Turns a list of encoded modules into filled rectangles and a line of text on a QPainter, in
 * units of 0.02 mm. DibujaCodigo works from the outside in: background, border, room for the text,
 * then a module width, and last the bars and the text. The modules are first merged into runs, and
 * the same run widths serve both to measure the symbol and to draw it, so the two must stay in
 * step.
 */
#include "DibujoCodigo.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

struct Tramo {
    bool oscuro;
    int modulos;
};

// Merges neighbouring equal modules, so 1,1,0,1 becomes dark 2, light 1, dark 1. A bar is then one
// rectangle, which the bar reduction narrows once instead of once per module.
std::vector<Tramo> tramos(const std::vector<bool>& modulos)
{
    std::vector<Tramo> r;
    for (bool m : modulos) {
        if (!r.empty() && r.back().oscuro == m)
            ++r.back().modulos;
        else
            r.push_back({m, 1});
    }
    return r;
}

} // namespace

QColor ColorOle(quint32 color)
{
    // The top bit marks a system colour, whose index is the low byte: 0x8000000F gives 15.
    // Otherwise red is the lowest byte, so 0x000080FF is red 255, green 128, blue 0.
    if (color & 0x80000000u) {
        // The few system colours a stored control may carry, as a light desktop shows them.
        switch (color & 0xFF) {
        case 5: return Qt::white;                 // window
        case 8: case 18: return Qt::black;        // window text, button text
        case 15: return QColor(240, 240, 240);    // button face
        case 16: return QColor(160, 160, 160);    // button shadow
        default: return QColor(240, 240, 240);
        }
    }
    return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

QFont FuenteDibujo(const QFont& fuente)
{
    QFont f = fuente;
    const QString familia = fuente.family();
    // The two named faces are replaced even when installed, other faces only when missing. If no
    // substitute is installed either, the family stays as it was.
    if (familia.compare(QLatin1String("MS Sans Serif"), Qt::CaseInsensitive) == 0
        || familia.compare(QLatin1String("Small Fonts"), Qt::CaseInsensitive) == 0
        || !QFontDatabase::hasFamily(familia)) {
        const QStringList cercanas{QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans"), QStringLiteral("Arial")};
        for (const QString& c : cercanas)
            if (QFontDatabase::hasFamily(c)) {
                f.setFamily(c);
                break;
            }
    }
    return f;
}

void DibujaCodigo(QPainter& pintor, double ancho, double alto, const QFont& fuente, const BarcodeParams& p,
                  const Codificacion& c)
{
    const TipoCodigo* tipo = TipoPorNumero(p.tipo);
    if (!tipo || ancho <= 0 || alto <= 0)
        return;
    const QColor tinta = ColorOle(p.colorTinta);
    pintor.save();
    pintor.setRenderHint(QPainter::Antialiasing, false);
    pintor.setPen(Qt::NoPen);
    if (!(p.indicadores & Transparente))
        pintor.fillRect(QRectF(0, 0, ancho, alto), ColorOle(p.colorFondo));

    // Border, BorderSize points wide (the record holds half of it).
    const double borde = std::clamp(p.borde * 2 * UnidadesPorPunto, 0.0, std::min(ancho, alto) / 2);
    if (borde > 0) {
        // Two nested rectangles in one path leave the inner one unfilled under the odd-even rule,
        // so a transparent symbol keeps its open middle.
        QPainterPath marco;
        marco.addRect(QRectF(0, 0, ancho, alto));
        marco.addRect(QRectF(borde, borde, ancho - 2 * borde, alto - 2 * borde));
        pintor.fillPath(marco, tinta);
    }
    const QRectF interior(borde, borde, ancho - 2 * borde, alto - 2 * borde);

    // The text line under the bars.
    const int espaciadoLetras = p.espaciado & 0xFF;
    const int relacion = (p.espaciado >> 8) & 0xFF;
    const int xMils = (p.espaciado >> 16) & 0xFFFF;
    QFont letra = FuenteDibujo(fuente);
    // A pixel here is one unit, so points are converted by hand: 10 points give 176.
    letra.setPixelSize(std::max(1, int(std::lround(fuente.pointSizeF() * UnidadesPorPunto))));
    if (espaciadoLetras > 0)
        letra.setLetterSpacing(QFont::PercentageSpacing, 100 + espaciadoLetras);
    pintor.setFont(letra);
    const QFontMetricsF medidas = pintor.fontMetrics();
    const bool conTexto = p.mostrarTexto && !c.texto.isEmpty();
    const double altoTexto = conTexto ? medidas.height() : 0;
    const double separacion = conTexto ? p.separacionTexto * UnidadesPorPunto : 0;
    // The text stays at the bottom and the gap alters the bars: with a height of 1000 and a text
    // of 150, a gap of 50 leaves bars of 800, and a gap of -50 gives bars of 900 that run into the
    // text.
    const double altoBarras = std::max(1.0, interior.height() - altoTexto - separacion);

    // Module width: the quiet zones and the bars share the width, unless X is given.
    const bool margenes = p.indicadores & MargenesLibres;
    const int margenIzq = margenes ? tipo->margenIzquierdo : 0;
    const int margenDer = margenes ? tipo->margenDerecho : 0;
    const std::vector<Tramo> barras = tramos(c.modulos);
    const auto anchoTramo = [&](const Tramo& t) {
        // A ratio of 25 makes a wide run 2.5 modules; single-module runs stay 1.
        return tipo->dosAnchos && relacion > 0 && t.modulos > 1 ? relacion / 10.0 : double(t.modulos);
    };
    double modulosTotales = margenIzq + margenDer;
    for (const Tramo& t : barras)
        modulosTotales += anchoTramo(t);
    if (modulosTotales <= 0) {
        pintor.restore();
        return;
    }
    // 13 mils are 0.3302 mm, or 16.51 units. A given X is not fitted to the box: the symbol starts
    // at the left and may end short of the edge or past it.
    const double x = xMils > 0 ? xMils * 0.0254 / 0.02 : interior.width() / modulosTotales;

    const double portadora = (p.indicadores & Portadoras) ? std::min(2 * x, altoBarras / 4) : 0;
    const double anchoSimbolo = modulosTotales * x;
    if (portadora > 0) {
        pintor.fillRect(QRectF(interior.left(), interior.top(), anchoSimbolo, portadora), tinta);
        pintor.fillRect(QRectF(interior.left(), interior.top() + altoBarras - portadora, anchoSimbolo, portadora), tinta);
    }
    // Half the reduction comes off each side while the position advances by the full width, so
    // bars keep their centres: with x 10 and 20 percent, a single bar is 8 wide and starts 1
    // further in. A negative value widens.
    const double reduccion = x * p.reduccion / 100.0;
    double posicion = interior.left() + margenIzq * x;
    const double inicioBarras = posicion;
    for (const Tramo& t : barras) {
        const double w = anchoTramo(t) * x;
        if (t.oscuro && w - reduccion > 0)
            pintor.fillRect(QRectF(posicion + reduccion / 2, interior.top() + portadora, w - reduccion, altoBarras - 2 * portadora),
                            tinta);
        posicion += w;
    }
    const double finBarras = posicion;

    if (conTexto) {
        pintor.setPen(tinta);
        const double base = interior.top() + altoBarras + separacion + medidas.ascent();
        const double anchoLinea = medidas.horizontalAdvance(c.texto);
        pintor.drawText(QPointF((inicioBarras + finBarras - anchoLinea) / 2, base), c.texto);
        // The marks that keep the quiet zones of EAN symbols free.
        if (margenes && (p.tipo == 0 || p.tipo == 1)) {
            pintor.drawText(QPointF(finBarras + x, base), QStringLiteral(">"));
            if (p.tipo == 1)
                pintor.drawText(QPointF(inicioBarras - x - medidas.horizontalAdvance(QLatin1Char('<')), base), QStringLiteral("<"));
        }
    }
    pintor.restore();
}
