#pragma once
// The VAT of a ticket or an invoice rate by rate, from its stored lines. A
// line keeps the VAT and surcharge percentages it was sold at, and those are
// its rates. Lines stored before lines kept them were given, once, the rates
// of their article's VAT type where their amounts fit those (the updater);
// the others have only their unit amounts rounded to the cent, and their
// rate is told from them, among the shop's VAT types first, never from the
// order the lines come in (see DesgloseIVA). Every sum is exact: each line's
// amount times its quantity to the cent, then added, as the document's
// totals are.
#include "platform/Importe.h"

#include <optional>
#include <vector>

class Recordset;

// One line: its quantity, its unit amounts and the percentages it keeps.
struct LineaIVA {
    qint64 cantidad = 0;
    Importe importe, iva, re;
    std::optional<Importe> tasaIVA, tasaRE; // none on lines stored before lines kept them
};

// One rate of a document: the percentage and what the lines at it add up to.
struct TramoIVA {
    Importe tasa; // percent: 21 is 21 %
    Importe base, iva, re;
    // The surcharge percentage, when every line at this rate keeps the same one.
    std::optional<Importe> tasaRE;
};

// One entry per rate, highest rate first. Lines with no net amount carry no
// rate and are left out; no lines (or none priced) give no entry.
//
// A line without a kept rate takes one of the shop's VAT rates
// (`tasasTienda`) that gives its stored tax; where none does, a whole
// percentage that does (or else a half, or else its own ratio to the
// hundredth). When only one fits, that is its rate. When several fit (small
// amounts: 0,04 gives 0,00 at 10 % as at 4 %), it takes the rate another
// line of the document is known to have (kept, or the only one that fits),
// the nearest to its own ratio of tax to net; with none of those, the
// candidate nearest that ratio; a tie goes to the higher rate. Lines that
// could be at several rates never decide for each other, so the answer is
// the same in any order.
std::vector<TramoIVA> DesgloseIVA(const std::vector<LineaIVA>& lineas, const std::vector<Importe>& tasasTienda = {});

// Whether a line keeps no rate, so that the shop's rates are needed.
bool FaltaTasa(const std::vector<LineaIVA>& lineas);
// The shop's VAT rates (TIPOS_IVA), each once. Throws ErrorBD.
class Conexion;
std::vector<Importe> LeeTasasIVA(Conexion& c);

// A percentage a line keeps, as read from a set of lines; none when the
// column is Null or the set has no such column (a database whose lines
// predate it).
std::optional<Importe> TasaGuardada(const Recordset& rs, const QString& columna);

// The rate as a document writes it: the regional number with only the
// decimals it has ("21", "10,5").
QString TextoTasa(const Importe& tasa);
