#pragma once
// The shared procedures that need no widget: SQL literals, amount and
// percentage arithmetic, VAT look-ups, the text-ticket columns and the
// database error reporters (their boxes go through MsgBox). Data code
// includes this; screens include core/GeneralMod.h, which brings both halves.
#include "platform/ErrorBD.h"
#include "platform/LiteralesSQL.h" // ComillaSQL, LiteralSQL, TextoSQL

#include <QString>
#include <QVariant>

class Conexion;

// The program's connection (gConexion); ErrorBD 3704 when it is closed.
Conexion& conexionAbierta();

// ---- SQL literals ----------------------------------------------------------

// The amount literal: two decimals and a point ("12,5" -> "12.50",
// "1.234,5" -> "1234.50", -3 -> "-3.00"). The text is read with the regional
// separators (LeeNumero); a text that is not a number (a paste, a lone comma,
// the empty text) gives "" so that the statement fails visibly and nothing of
// the text reaches SQL. Texts are read as typed ("12.5" is not a number under
// the decimal comma); amounts held as numbers take the double form.
QString ImporteSQL(const QString& importe);
QString ImporteSQL(const char* importe);
QString ImporteSQL(double importe);

// ---- Text tickets ----------------------------------------------------------

// The text right-aligned in `ancho` columns; with esImporte it is first read
// as a regional number and written "#,##0.00" (a text that is not a number
// stays as it is). A text wider than `ancho` comes back whole.
QString AjustaDerecha(const QString& texto, bool esImporte, int ancho);
// The same for an amount held as a number.
QString AjustaDerecha(double importe, int ancho);

// ---- Database error reporters ----------------------------------------------
// Both read the pending error (Err, platform/ErrorBD.h) and leave it pending.
// A handler that caught an ErrorBD records it first: Err::Set(e).

// Appends its reading of the pending error to `mensaje` and shows one box:
// with soloMensaje the text alone under the program's title; otherwise
// "Se produjo un error: " and the text, under "Error con la Base de Datos".
void MuestraErrorBD(bool soloMensaje, QString& mensaje);
void MuestraErrorBD(bool soloMensaje, const QString& mensaje = QString());

// False when no error is pending. Otherwise true, after telling the user in
// one box unless `silencioso`.
bool HayErrorBD(bool silencioso);

// For an error just caught: record it as pending, report it, and clear it
// once shown, so that no error stays pending after its box.
// HayErrorBD's box ("Se ha producido un error: ...").
void AvisaErrorBD(const ErrorBD& e);
// MuestraErrorBD's box under "Error con la Base de Datos".
void MuestraErrorCapturado(const ErrorBD& e);
// MuestraErrorBD's message-only box: `texto` followed by the description.
void MuestraErrorCapturado(const QString& texto, const ErrorBD& e);
// A failure that is not the database's, shown in the same box.
void MuestraFallo(const QString& descripcion);

// ---- Amount arithmetic -----------------------------------------------------

// The value rounded half away from zero to `decimales` decimals through its
// decimal text of 15 significant digits (RedondeaImporte, platform/Importe.h):
// 2.345 -> 2.35, 1.005 -> 1.01, -2.345 -> -2.35, 2.5 with 0 decimals -> 3,
// 0.65 - 0.65 * 0.9 -> 0.07.
double Redondea(double valor, int decimales);

// precio plus (sumar) or minus the percentage of it; rounded to cents when
// `redondear`, then worked out exactly from the price and the rate read to
// four decimals (Importe::Por), as the price runs' statements work it.
double AplicaPorcentaje(double precio, double porcentaje, bool sumar, bool redondear);
// The same for a percentage already contained in the price: taking it off
// gives the amount before it (116 with 16 -> 100), exactly when rounded. A percentage of -100, which
// leaves nothing to work it out from, gives the price unchanged.
double AplicaPorcentajeIncluido(double precio, double porcentaje, bool sumar, bool redondear);
// parte * 100 / total, snapped by RedondeaMedio when `redondear`. A total of
// 0 has no percentage to give and gives 0.
double CalculaPorcentaje(double parte, double total, bool redondear);
// A rate snapped for printed tickets: to one decimal first, then tenths 4 to 6
// make a half (7.4 -> 7.5) and any other tenths are dropped (12.7 -> 12,
// 15.96 -> 16 because it rounds to 16.0).
double RedondeaMedio(double valor);

// The VAT and surcharge percentages of a VAT type. A code that does not
// exist shows "No se ha encontrado el IVA" / "...el RE" and gives 0. A code
// that is not a whole number, a rate without value and database errors are
// thrown to the caller as ErrorBD.
double BuscaIVA(const QString& codIva);
double BuscaRE(const QString& codIva);
