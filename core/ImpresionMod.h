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
