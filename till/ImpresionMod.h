#pragma once
// Printing of tickets and till-closing reports, on the ticket printer (text
// lines to a port or a text file) or on the page printer (ticket printer
// setting "USB"). A caller picks the page procedure when gstrPuertoImpresion
// is exactly "USB" and the text procedure otherwise.
//
// Every procedure only reads the database, reports its own failures to the
// user (MuestraErrorBD) and returns normally: a sale or a closing committed
// before printing is never undone by a failed print. The till is always
// gbytNumCaja.
#include <QString>

class LienzoPagina;

// One stored ticket: its year (ANHO) as text, its number and whether it is a
// gift ticket (no prices, no amounts tendered).
void ImprimeTicket(const QString& anho, long numTicket, bool regalo);
void ImprimeTicketUSB(const QString& anho, long numTicket, bool regalo);

// The report of one till closing, named by its FECHA as text in the regional
// short-date form followed by the time ("07/03/2026 14:05:00").
void ImprimeCierreCaja(const QString& fecha);
void ImprimeCierreCajaUSB(const QString& fecha);

// The page procedures on a canvas of the caller's (a PDF, a recording); the
// ones above draw on the page printer (platform/LienzoPagina).
void ImprimeTicketUSB(LienzoPagina& lienzo, const QString& anho, long numTicket, bool regalo);
void ImprimeCierreCajaUSB(LienzoPagina& lienzo, const QString& fecha);

// One article's barcode label, as a print job of its own: the barcode of
// `codigo` drawn by the menu screen's barcode control, stretched into the
// label, and, when PRECIO_COD_BARRAS asks for them, the description and
// "Precio: " with the price under it. Nothing is drawn unless the control
// could draw the code, and a job that was started is always ended. Returns
// the reason when the label could not be printed, for the caller's
// "Se produjo un error: "; empty when it printed or when the installation has
// no label size (the user was told that).
class Importe;
class QObject;
QString ImprimeEtiqueta(const QString& codigo, const QString& descripcion, const Importe& precio);
// The same on a canvas of the caller's, with the control given.
QString ImprimeEtiqueta(LienzoPagina& lienzo, QObject* control, const QString& codigo, const QString& descripcion,
                        const Importe& precio);
