#include "core/DesgloseIVA.h"

#include "platform/Formato.h"
#include "platform/Recordset.h"

#include <algorithm>

namespace {

using Entero = __int128;

Entero absoluto(Entero v) { return v < 0 ? -v : v; }

// The tax of `base` at `tasa` percent, to the cent, as a line's tax was.
Importe cuota(Importe base, Importe tasa)
{
    return base.Porcentaje(tasa.aDouble());
}

// How far `tasa` is from the line's own ratio of tax to net (scaled, to compare).
Entero distancia(const LineaIVA& l, Importe tasa)
{
    return absoluto(Entero(tasa.diezmilesimas()) * l.importe.diezmilesimas() - Entero(l.iva.diezmilesimas()) * 1000000);
}

// The rates that give the line's stored tax: the shop's, or else whole
// percentages, or else halves; at worst the ratio itself to the hundredth.
std::vector<Importe> candidatas(const LineaIVA& l, const std::vector<Importe>& tasas)
{
    std::vector<Importe> r;
    for (const Importe& t : tasas)
        if (cuota(l.importe, t) == l.iva)
            r.push_back(t);
    for (const qint64 paso : {10000LL, 5000LL}) {
        if (!r.empty())
            return r;
        for (qint64 d = 0; d <= 1000000; d += paso)
            if (cuota(l.importe, Importe::DeDiezmilesimas(d)) == l.iva)
                r.push_back(Importe::DeDiezmilesimas(d));
    }
    if (r.empty()) {
        const Entero cociente = Entero(l.iva.diezmilesimas()) * 1000000 / l.importe.diezmilesimas();
        r.push_back(Importe::DeDiezmilesimas(qint64(cociente)).Redondea(2));
    }
    return r;
}

Importe masCercana(const LineaIVA& l, const std::vector<Importe>& opciones)
{
    return *std::min_element(opciones.begin(), opciones.end(), [&l](const Importe& a, const Importe& b) {
        const Entero da = distancia(l, a), db = distancia(l, b);
        return da != db ? da < db : a > b;
    });
}

} // namespace

std::vector<Importe> LeeTasasIVA(Conexion& c)
{
    std::vector<Importe> r;
    Recordset rs(QStringLiteral("select distinct IVA from TIPOS_IVA"), c);
    for (; !rs.Eof(); rs.MoveNext())
        if (!rs.Campo(QStringLiteral("IVA")).isNull())
            r.push_back(Importe::DeColumna(rs.Campo(QStringLiteral("IVA"))));
    return r;
}

std::vector<TramoIVA> DesgloseIVA(const std::vector<LineaIVA>& lineas, const std::vector<Importe>& tasas)
{
    // First the lines only one rate explains, then the others, each taking a
    // rate already seen when one fits.
    std::vector<std::vector<Importe>> opciones(lineas.size());
    std::vector<std::optional<Importe>> tasaDe(lineas.size());
    std::vector<Importe> vistas;
    for (size_t i = 0; i < lineas.size(); ++i) {
        if (lineas[i].importe.esCero())
            continue;
        opciones[i] = candidatas(lineas[i], tasas);
        if (opciones[i].size() == 1) {
            tasaDe[i] = opciones[i].front();
            vistas.push_back(*tasaDe[i]);
        }
    }
    for (size_t i = 0; i < lineas.size(); ++i) {
        if (opciones[i].size() < 2)
            continue;
        std::vector<Importe> yaVistas;
        for (const Importe& t : opciones[i])
            if (std::find(vistas.begin(), vistas.end(), t) != vistas.end())
                yaVistas.push_back(t);
        tasaDe[i] = masCercana(lineas[i], yaVistas.empty() ? opciones[i] : yaVistas);
        vistas.push_back(*tasaDe[i]);
    }

    std::vector<TramoIVA> tramos;
    for (size_t i = 0; i < lineas.size(); ++i) {
        if (!tasaDe[i])
            continue;
        auto tramo = std::find_if(tramos.begin(), tramos.end(), [&](const TramoIVA& t) { return t.tasa == *tasaDe[i]; });
        if (tramo == tramos.end())
            tramo = tramos.insert(tramos.end(), TramoIVA{*tasaDe[i], {}, {}, {}});
        const LineaIVA& l = lineas[i];
        tramo->base += (l.importe * l.cantidad).Redondea(2);
        tramo->iva += (l.iva * l.cantidad).Redondea(2);
        tramo->re += (l.re * l.cantidad).Redondea(2);
    }
    std::sort(tramos.begin(), tramos.end(), [](const TramoIVA& a, const TramoIVA& b) { return a.tasa > b.tasa; });
    return tramos;
}

QString TextoTasa(const Importe& tasa)
{
    return Formato::Numero(tasa.aDouble(), QString());
}
