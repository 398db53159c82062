#pragma once
// The rules that decide what an article row holds: prices derived from one
// another and the automatic code. They know no widget; the article screen,
// goods receipt and the labels call them. Every amount is exact to the cent: each step rounds half away
// from zero through Redondea (core/GeneralMod.h), never in single precision.
#include <QString>
#include <QVariant>
#include <optional>

class Conexion;

// ---- Prices ----------------------------------------------------------------

// The sale price proposed for a purchase price: the purchase price plus
// `coeficiente` percent of it, rounded to whole units when `redondeo`, else
// to cents. Coefficient 10 and 50 give 55; 33 with rounding and 10 give 13;
// coefficient 0 gives the purchase price itself.
double PrecioVentaDeCompra(double precioCompra, double coeficiente, bool redondeo);

// A price that holds VAT and surcharge, freed of both: P - P*T/(T+100) with
// T = iva + re, to cents. 11.60 with VAT 16 gives 10.00, and again 8.62.
double QuitaImpuestos(double precio, double iva, double re);

// The final price of a stored sale price, as the article grid and every
// label show it: each tax rounded to cents on its own, then the sum.
// 10.00 with 21 and 5.2 gives 10.00 + 2.10 + 0.52 = 12.62.
double PrecioFinal(double precioVenta, double iva, double re);

// The preview beside a price being typed: the price plus both rates at once,
// rounded once. It may differ from PrecioFinal by a cent.
double PrecioFinalTecleado(double precioVenta, double iva, double re);

// ---- Codes -----------------------------------------------------------------

// A code typed into a code box is shaped by FormateaCodigoArticulo
// (sales/BDMod.h), the same rule the sale screen uses.

// The digits of a whole number plus one, of any length ("0099" gives "100",
// "" gives "1").
QString SumaUnoDigitos(const QString& digitos);

// The next automatic article code: the highest value among the codes made
// only of digits (leading zeros do not count, so "000124" is 124 and beats
// "99"), plus one; "1" for a table without such codes. Codes with other
// characters, and numbers of more than nine digits (beyond what the code box
// takes while proposing one), are left out. One query that returns one row.
// Throws ErrorBD.
QString SiguienteCodigoArticulo(Conexion& c);

// The next automatic code for one insert, read from the database once and
// then given again every time the code box gets the focus during that insert.
class CodigoAutomatico {
public:
    // The code formatted with the mask; read on the first call after Nuevo().
    QString Codigo(Conexion& c, const QString& mascara);
    // A new insert starts, or the code given proved taken: the next call
    // reads again.
    void Nuevo() { m_codigo.reset(); }

private:
    std::optional<QString> m_codigo;
};

