#pragma once
// The invoice of a ticket: a FACTURAS row that gives one ticket of this till
// its number within the year and series. Invoice numbers are shared by every
// till on the database. Both operations work on gConexion, are called with no
// transaction open and report their own failures.
#include <QDate>
#include <QString>
#include <QtGlobal>

// Gives ticket lngNumTicket of year strAnho (this till) the next invoice
// number of that year and series ("A" normal, "B" rectifying), dated
// datFecha. Answers the number as text; "Error" when the ticket already has
// an invoice ("Este ticket ya ha sido facturado ..."); "" when the ticket's
// year is not the invoice's ("Este ticket pertenece al año ..."), when no
// number could be had, or after a database error ("Se produjo un error
// intentando crear una factura: ..."). When another till takes the same
// number first, a fresh number is taken and the insert tried again, so two
// tills never lose an invoice nor share a number.
QString CreaFactura(const QString& strAnho, const QString& strSerie, const QDate& datFecha, qint32 lngNumTicket);

// Deletes the invoice of that year, number and series. True when the
// statement ran, also when no row matched; false after a database error
// ("Se produjo un error intentando anular una factura: ...").
bool AnulaFactura(const QString& strAnho, qint32 lngNumFactura, const QString& strSerie);

// Inside a transaction on gConexion: waits for, then holds until the
// transaction ends, the lock of the invoice numbering of that year and
// series. Making an invoice and cancelling the last one both take it, so
// neither sees the other half done. Throws ErrorBD.
void BloqueaNumeracionFacturas(const QString& strAnho, const QString& strSerie);
