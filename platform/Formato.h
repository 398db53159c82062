#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <QVariant>

#include <optional>

// The one formatter of numbers and dates the program shows and prints. It
// follows the regional separators of platform/Regional (by default "1.234,50"),
// never the system locale, and rounds half away from zero on the value's
// decimal text of 15 significant digits, so 2,345 shows as 2,35.
//
// Number masks: digits "0" (always shown) and "#" (shown when significant),
// "," anywhere in the whole part for thousands grouping, "." for the decimal
// separator: "#,##0.00", "0.00", "#,##0", "0", "0.", "0.0", "000000" (pads with
// leading zeros), "#,###", "#.00", "##", "#". Text before or after the digits
// is copied as it stands.
// Date masks: d, dd, m, mm, yy, yyyy, h, hh, n, nn (minutes), s, ss, and
// "Short Date" for the user's regional short date: "dd/mm/yyyy", "hh:nn",
// "ddmmyy", "dd/mm/yyyy hh:nn:ss".
namespace Formato {

QString Numero(double valor, const QString& mascara);
QString Fecha(const QDate& fecha, const QString& mascara = QStringLiteral("dd/mm/yyyy"));
QString Hora(const QTime& hora, const QString& mascara = QStringLiteral("hh:nn"));
QString FechaHora(const QDateTime& momento, const QString& mascara);

// One entry for every kind of value, as screens and printers hold them:
// numbers with a number mask, dates and times with a date mask; a text is
// read as a regional number (LeeNumero) and formatted, and a text that is
// not a number comes back unchanged. Null and the empty text give "".
QString Formatea(const QVariant& valor, const QString& mascara);

// The value rounded half away from zero to `decimales` decimals, as plain
// digits with a point and no grouping ("-2.35", "3"). This is the exact
// decimal step that Redondea and every mask rely on. Non-finite values
// give "".
QString DecimalRedondeado(double valor, int decimales);

}

// Reads a number typed in the regional format: optional blanks around it, an
// optional sign, digits with thousands separators only where they belong
// ("1.234,5"), and an optional decimal part. "12,5" is 12.5 and "1.234" is
// 1234 under the Spanish conventions; "12.5", "1,2,3", "", "abc" and "1e3"
// are not numbers. Returns false (and leaves *valor alone) when the text is
// not a number.
bool LeeNumero(const QString& texto, double* valor);

// Reads a date typed as day/month/year, the parts between "/", "." or "-"
// (one of them throughout) and blanks around it allowed: "7/3/2026",
// "07.03.26", "8-3-26". A two-digit year below 30 is of this century, any
// other of the last. No value when the text is no valid date.
std::optional<QDate> LeeFechaTecleada(const QString& texto);
