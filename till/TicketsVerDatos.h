#pragma once
// The tickets of one till as the ticket browsers list them and act on them:
// the list query of each browser, the rules that enable invoicing and
// modifying a listed ticket, and the checks made on the database as it is
// when a button is pressed. Data code; no widgets.
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

class Conexion;
class Dialecto;

// The list's columns, in this order: NUM_TICKET, DESCRIPCION, FECHA, DESC_FP,
// CANTIDAD (Null for a ticket without lines), IMPORTE, then ESTADO and ANHO,
// which the grids do not show.
struct FiltroTickets {
    int numCaja = 0;
    // The date browser: the tickets of the year of `desde`, from that day on,
    // lowest number first.
    QDate desde;
    // The article browser (when `porArticulo`): the tickets that hold the
    // article, of every year, latest first (latest year, then highest
    // number), at most `cuantos`.
    bool porArticulo = false;
    QString articulo;
    std::optional<int> cuantos;
};
QString SqlTickets(const Dialecto& d, const FiltroTickets& f);
// The columns that tell one row of that list from another.
inline QStringList ClaveTickets() { return {QStringLiteral("ANHO"), QStringLiteral("NUM_TICKET")}; }

// One listed ticket as the row rules read it.
struct FilaTicket {
    int anho = 0;
    qint32 numTicket = 0;
    QString estado;
    bool conLineas = false;
};
FilaTicket LeeFilaTicket(const QVariant& anho, const QVariant& numTicket, const QVariant& estado, const QVariant& cantidad);

struct BotonesTicket {
    bool factura = false;
    bool modificar = false;
};
// What a listed ticket allows: an invoice when it has lines and none yet, a
// modification when it is still pending ('P') with lines; neither for a
// ticket of a year other than `anhoActual` (the sale screen reopens tickets
// of the current year only).
BotonesTicket ReglasFila(const FilaTicket& fila, bool facturado, int anhoActual);

// True when the ticket already has an invoice, of either series. Throws ErrorBD.
bool TieneFactura(Conexion& c, int numCaja, int anho, qint32 numTicket);

// The ticket read again just before it is reopened: true when it still
// exists in this till and year `anhoActual`, is pending and has lines.
// Throws ErrorBD.
bool TicketModificable(Conexion& c, int numCaja, int anho, qint32 numTicket, int anhoActual);
