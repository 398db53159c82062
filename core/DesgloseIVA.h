#pragma once
// The VAT of a ticket or an invoice rate by rate, worked out from its stored
// lines. A line keeps no rate of its own, only its unit amounts rounded to
// the cent, so each line's rate is the one that gives its stored tax: among
// the shop's VAT types first, then among whole (and half) percentages, the
// one nearest to the line's own ratio, preferring a rate another line of the
// document already shows. Every sum is exact: each line's amount times its
// quantity to the cent, then added, as the document's totals are.
#include "platform/Importe.h"

#include <vector>

class Conexion;

// One line: its quantity and its unit amounts.
struct LineaIVA {
    qint64 cantidad = 0;
    Importe importe, iva, re;
};

// One rate of a document: the percentage and what the lines at it add up to.
struct TramoIVA {
    Importe tasa; // percent: 21 is 21 %
    Importe base, iva, re;
};

// The distinct VAT percentages of TIPOS_IVA. Throws ErrorBD.
std::vector<Importe> LeeTasasIVA(Conexion& c);

// One entry per rate, highest rate first. Lines with no net amount carry no
// rate and are left out; no lines (or none priced) give no entry.
std::vector<TramoIVA> DesgloseIVA(const std::vector<LineaIVA>& lineas, const std::vector<Importe>& tasas);

// The rate as a document writes it: the regional number with only the
// decimals it has ("21", "10,5").
QString TextoTasa(const Importe& tasa);
