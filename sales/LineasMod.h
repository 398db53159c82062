#pragma once
// The lines of the ticket being rung up: the article as the sale screen
// takes it, the amounts of a line, writing a line with its stock move in one
// transaction, removing one, the lines set and the ticket's total. Data code
// over gConexion; no widgets.
#include "sales/BDMod.h"

#include <QString>
#include <optional>

// An article as the sale screen takes it for a line.
struct ArticuloVenta {
    QString descripcion;
    Importe precioVenta;
    qint32 stockMin = 0;
    qint32 stock = 0;
    double dto = 0; // percentage
    qint32 codIva = 0;
};

// Reads the article; when it has no row tells "Este artículo no existe.",
// when withdrawn "Ese artículo está dado de Baja.", and answers false with
// `articulo` untouched. Database errors are thrown (ErrorBD).
bool LeeArticuloVenta(const QString& strCodArticulo, ArticuloVenta& articulo);

// The per-unit amounts of a line at that price and discount, with the
// rates of VAT type intCodIVA. A VAT type without a row throws ErrorBD.
ImportesLinea ImportesDeLinea(qint32 intCodIVA, const Importe& precio, double dto);

// A line as it is written.
struct LineaTicket {
    QString anho;
    qint32 numTicket = 0;
    QString codArticulo;
    QString descripcion;
    qint32 cantidad = 0;
    double dto = 0; // percentage
    ImportesLinea importes;
};

// True when the ticket already holds a line of that article. Throws ErrorBD.
bool ExisteLinea(const QString& strAnho, qint32 lngNumTicket, const QString& strCodArticulo);
// The quantity of the article's line on the ticket as stored; none when the
// ticket has no line of it. Throws ErrorBD.
std::optional<qint32> CantidadLinea(const QString& strAnho, qint32 lngNumTicket, const QString& strCodArticulo);

// What became of a line's write.
enum class Grabacion { Grabada, NoGrabada, Incierta };

// A line's write, with the quantity of the article's line on the ticket
// before it (none: no line). Only this till writes this ticket's lines (their
// key holds the till), so the line as stored tells whether the write is in.
struct EscrituraLinea {
    LineaTicket linea;
    std::optional<qint32> antes;
    // Reads the line again, telling no one: Grabada or NoGrabada, Incierta
    // while it cannot be read.
    Grabacion Averigua() const;
};

// Writes the line in its own transaction, with its ORDEN the ticket's next
// entry number, takes its quantity out of stock and stamps the article's
// last sale date; with `sumar` the quantity is added to the article's line
// already on the ticket, which keeps everything else. All or nothing: when
// any step fails (the next ORDEN, the stock move, a statement) nothing of the
// line stays, the user has been told, and the answer is NoGrabada. When the
// answer to its COMMIT is lost, the user is told so and the line as then
// stored decides; Incierta while it cannot be read, `escritura` then holding
// what Averigua needs to tell later.
Grabacion EscribeLinea(const LineaTicket& linea, bool sumar, EscrituraLinea& escritura);
// The same, true when the line is known to be stored.
bool GrabaLinea(const LineaTicket& linea, bool sumar);

// Removes the article's line in its own transaction, giving the quantity
// back to stock; on failure rolls back, tells the user (the database error
// box, unless the stock move already told) and answers false.
bool BorraLinea(const QString& strAnho, qint32 lngNumTicket, const QString& strCodArticulo, qint32 intCantidad);

// The lines set of a ticket as the sale screen's grid shows it: COD_ARTICULO,
// DESCRIPCION, IMPORTE_TOTAL, DTO, CANTIDAD and TOTAL (unit amount times
// quantity), ordered by `orden` (a column of the lines table).
QString SqlLineasTicket(const QString& strAnho, qint32 lngNumTicket, const QString& orden);

// The total of lines already read (a set with CANTIDAD and IMPORTE_TOTAL, such
// as SqlLineasTicket's): each line's quantity times its unit amount rounded
// to the cent, summed; no value when there are no lines. The current line
// stays where it is. A set without those columns throws ErrorBD.
std::optional<Importe> TotalLineas(const Recordset& lineas);
// The same for the ticket's lines as they are stored. Throws ErrorBD.
std::optional<Importe> TotalTicket(const QString& strAnho, qint32 lngNumTicket);
