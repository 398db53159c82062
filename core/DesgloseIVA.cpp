#include "core/DesgloseIVA.h"

#include "platform/Conexion.h"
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

bool contiene(const std::vector<Importe>& v, const Importe& t)
{
    return std::find(v.begin(), v.end(), t) != v.end();
}

// The rates that give the line's stored tax: the shop's, or else whole
// percentages, or else halves; at worst the ratio itself to the hundredth.
std::vector<Importe> candidatas(const LineaIVA& l, const std::vector<Importe>& tasasTienda)
{
    std::vector<Importe> r;
    for (const Importe& t : tasasTienda)
        if (cuota(l.importe, t) == l.iva && !contiene(r, t))
            r.push_back(t);
    if (!r.empty())
        return r;
    for (const qint64 paso : {10000LL, 5000LL}) {
        for (qint64 d = 0; d <= 1000000; d += paso)
            if (cuota(l.importe, Importe::DeDiezmilesimas(d)) == l.iva)
                r.push_back(Importe::DeDiezmilesimas(d));
        if (!r.empty())
            return r;
    }
    const Entero cociente = Entero(l.iva.diezmilesimas()) * 1000000 / l.importe.diezmilesimas();
    r.push_back(Importe::DeDiezmilesimas(qint64(cociente)).Redondea(2));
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

std::vector<TramoIVA> DesgloseIVA(const std::vector<LineaIVA>& lineas, const std::vector<Importe>& tasasTienda)
{
    // First the rates the document is known to have: kept on a line, or the
    // only one that fits a line; then each other line, on its own.
    std::vector<std::vector<Importe>> opciones(lineas.size());
    std::vector<std::optional<Importe>> tasaDe(lineas.size());
    std::vector<Importe> conocidas;
    for (size_t i = 0; i < lineas.size(); ++i) {
        const LineaIVA& l = lineas[i];
        if (l.importe.esCero())
            continue;
        if (l.tasaIVA)
            tasaDe[i] = *l.tasaIVA;
        else if ((opciones[i] = candidatas(l, tasasTienda)).size() == 1)
            tasaDe[i] = opciones[i].front();
        if (tasaDe[i])
            conocidas.push_back(*tasaDe[i]);
    }
    for (size_t i = 0; i < lineas.size(); ++i) {
        if (tasaDe[i] || opciones[i].empty())
            continue;
        std::vector<Importe> vistas;
        for (const Importe& t : opciones[i])
            if (contiene(conocidas, t))
                vistas.push_back(t);
        tasaDe[i] = masCercana(lineas[i], vistas.empty() ? opciones[i] : vistas);
    }

    std::vector<TramoIVA> tramos;
    std::vector<bool> reComun; // every line of the rate keeps the same surcharge percentage
    for (size_t i = 0; i < lineas.size(); ++i) {
        if (!tasaDe[i])
            continue;
        const LineaIVA& l = lineas[i];
        auto tramo = std::find_if(tramos.begin(), tramos.end(), [&](const TramoIVA& t) { return t.tasa == *tasaDe[i]; });
        if (tramo == tramos.end()) {
            tramo = tramos.insert(tramos.end(), TramoIVA{*tasaDe[i], {}, {}, {}, l.tasaRE});
            reComun.push_back(true);
        }
        const size_t n = size_t(tramo - tramos.begin());
        reComun[n] = reComun[n] && l.tasaRE && tramo->tasaRE == l.tasaRE;
        tramo->base += (l.importe * l.cantidad).Redondea(2);
        tramo->iva += (l.iva * l.cantidad).Redondea(2);
        tramo->re += (l.re * l.cantidad).Redondea(2);
    }
    for (size_t n = 0; n < tramos.size(); ++n)
        if (!reComun[n])
            tramos[n].tasaRE.reset();
    std::sort(tramos.begin(), tramos.end(), [](const TramoIVA& a, const TramoIVA& b) { return a.tasa > b.tasa; });
    return tramos;
}

bool FaltaTasa(const std::vector<LineaIVA>& lineas)
{
    return std::any_of(lineas.begin(), lineas.end(), [](const LineaIVA& l) { return !l.tasaIVA; });
}

std::vector<Importe> LeeTasasIVA(Conexion& c)
{
    std::vector<Importe> r;
    for (const auto& fila : c.Consulta(QStringLiteral("select distinct IVA from TIPOS_IVA where IVA is not null")).filas)
        r.push_back(Importe::DeColumna(fila[0]));
    return r;
}

std::optional<Importe> TasaGuardada(const Recordset& rs, const QString& columna)
{
    if (!rs.TieneCampo(columna))
        return std::nullopt;
    const QVariant v = rs.Campo(columna);
    if (v.isNull())
        return std::nullopt;
    return Importe::DeColumna(v);
}

QString TextoTasa(const Importe& tasa)
{
    return Formato::Numero(tasa.aDouble(), QString());
}
