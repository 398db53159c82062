#pragma once
// The rules that decide what an article row holds: prices derived from the
// purchase price or freed of their taxes, the final price shown, the
// article codes, and the delisting statement. No widgets.
#include "platform/Conexion.h"

#include <QDate>
#include <QString>

// The sale price proposed for a purchase price: the coefficient (a
// percentage) added, rounded to whole units or to cents.
double PrecioDesdeCompra(double compra, double coeficiente, bool redondeo);
// A price that carried VAT and surcharge (percentages) with both taken out, to cents.
double SinImpuestos(double precio, double iva, double re);
// The final price of a stored row: each tax rounded to cents, then the sum.
double PvpFinalFila(double precio, double iva, double re);
// The final price previewed while typing: both taxes at once, to cents.
double PvpFinalTecleo(double precio, double iva, double re);

// A code in the shop's code mask ("000000"): a code of digits gets its
// leading zeros, any other code is left as it is.
QString CodigoConFormato(const QString& codigo, const QString& mascara);
// The next automatic code: the highest value among the codes made of digits
// only, plus one (1 for none). Codes of other forms and widths do not get in
// its way. Throws ErrorBD.
qint64 SiguienteCodigoArticulo(Conexion& conexion);

// The delisting of an article: BAJA 'S' with today's date, or 'N' with no date.
QString SentenciaBaja(const QString& codigo, bool baja, const QDate& hoy, const Dialecto& dialecto);
