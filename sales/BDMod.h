#pragma once
// The ticket data operations of the sale counter: creating a ticket's
// placeholder row, moving an article's stock, checking an article, taking a
// line off a ticket, and the per-unit amounts of a ticket line. They work on
// gConexion and open no transaction of their own: a caller that holds one
// gets their statements inside it. Those that trap their own errors tell the
// user and answer false, so a caller holding a transaction looks at the
// answer to decide between commit and rollback (the box itself waits for
// the transaction's end: see Transaccion).
#include "platform/Importe.h"
#include "platform/Recordset.h"
#include <QString>
#include <QtGlobal>

// The tables of the tickets and of their lines.
inline const QString TablaTickets = QStringLiteral("TICKETS");
inline const QString TablaLineas = QStringLiteral("TICKETS_ARTICULOS");
// DESCRIPCION of a ticket still being rung up.
inline const QString DescripcionEnGeneracion = QStringLiteral("EN GENERACION");
// The key a price run holds for its whole transaction (Dialecto::
// BloqueoTransaccion), which every stock move waits for.
inline const QString ClaveCambioPrecios = QStringLiteral("ARTICULOS/PRECIOS");

// True when the error is a clash on a table's primary key.
bool EsClaveDuplicada(const ErrorBD& e);

// The placeholder row of CreaTicket, written or ErrorBD thrown.
void InsertaTicketEnGeneracion(const QString& strAnho, qint32 lngNumTicket);

// Writes the placeholder row of ticket lngNumTicket of year strAnho and this
// till (clerk 0, payment method 1, customer 1, amounts 0, TIPO 'C', ESTADO
// 'P', today's date). On failure tells "Se produjo un error intentando crear
// un ticket: ..." and answers false.
bool CreaTicket(const QString& strAnho, qint32 lngNumTicket);

// Adds intCantidad (negative takes stock away) to the article's STOCK and, in
// the same statement, stamps today on FECHA_ULTIMO_STOCK_MIN when the new
// stock is at or below its minimum, and on FECHA_ULTIMO_STOCK_0 when at or
// below 0. While a price run holds the articles it first waits for the run
// to end, saying "Esperando a que termine el cambio de precios…", instead of
// failing when the database's wait runs out; a run that has not ended after
// the notice's bound (AvisoEspera::Vencida) fails the move, saying so. On
// failure (an article with no row included) tells "Se produjo un error
// intentando actualizar el stock: ..." and answers false.
bool ActualizaStock(const QString& strCodArticulo, qint32 intCantidad);

// True when the article exists and is not withdrawn; strDescripcion then gets
// its DESCRIPCION. Otherwise tells "Este artículo no existe." or "Ese artículo
// está dado de Baja." and leaves strDescripcion alone. Database errors are
// thrown (ErrorBD).
bool CompruebaArticulo(const QString& strCodArticulo, QString& strDescripcion);

// True when an article of that code is stored, withdrawn or not: one read
// by the key, which a scan at the counter asks of each code it may hold.
// False when the database cannot tell (no connection, an error), unsaid.
bool EsCodigoArticulo(const QString& codigo);

// Opens the article's row with the given columns and tells whether it can be
// sold, with the same two messages as CompruebaArticulo. Throws ErrorBD.
bool AbreArticuloVendible(const QString& strCodArticulo, const QString& columnas, Recordset& rs);

// Deletes the article's line from ticket lngNumTicket of year strAnho and
// this till and gives intCantidad back to its stock. True when both were
// done. A failed delete tells "Se produjo un error intentando quitar la
// línea: ..." and a failed stock move has told the user; a line already gone
// (a list not yet read again) answers false without a word.
bool QuitaLinea(const QString& strAnho, qint32 lngNumTicket, const QString& strCodArticulo, qint32 intCantidad);

// Removes every line of the ticket, each with its stock given back (as
// QuitaLinea). False when a removal failed; an error reading the lines is
// thrown (ErrorBD).
bool QuitaLineasTicket(const QString& strAnho, qint32 lngNumTicket);

// "ANHO = … and NUM_CAJA = <this till>": the tickets of this till in a year
// (the year read as a number).
QString CondicionCaja(const QString& strAnho);
// CondicionCaja and "and NUM_TICKET = …": the key of a ticket of this till,
// for its header, lines or invoice; DondeTicket puts " where " before it.
QString CondicionTicket(const QString& strAnho, qint32 lngNumTicket);
QString DondeTicket(const QString& strAnho, qint32 lngNumTicket);

// The per-unit amounts of a ticket line, each rounded to the cent in this
// order: the discount amount (not stored), IMPORTE (net of discount),
// IMPORTE_IVA, IMPORTE_RE and IMPORTE_TOTAL (their sum); and the VAT and
// surcharge percentages they were worked out at, which the line keeps.
struct ImportesLinea {
    Importe importe;
    Importe importeIVA;
    Importe importeRE;
    Importe importeTotal;
    Importe porcentajeIVA;
    Importe porcentajeRE;
};
// precio is the unit price without VAT, dto the discount percentage, iva and
// re the percentages of the article's VAT type.
ImportesLinea CalculaImportesLinea(const Importe& precio, double dto, double iva, double re);

// The code typed, shaped by the article-code mask (setting FORMATO_ART): a
// mask of zeros pads a code of digits with leading zeros to its length
// ("000000": 42 -> 000042); a longer code, or one that is not all digits,
// stays as typed. An empty mask leaves the code alone.
QString FormateaCodigoArticulo(const QString& codigo, const QString& mascara);
