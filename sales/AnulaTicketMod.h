#pragma once
// Annulling the last ticket this till finished: the ticket just below the
// current placeholder goes with its lines, its stock comes back and its
// invoice goes, all in one transaction, so that its number is used again.
// Data code over gConexion; no widgets.
#include <QList>
#include <QString>
#include <QtGlobal>
#include <optional>

// What a finished ticket is taken for, from its TIPO and DESCRIPCION.
enum class ClaseTicket {
    Gasto,  // TIPO 'P': only its row goes
    Venta,  // TIPO 'C' with "Ticket" in DESCRIPCION: its lines go back to stock
    Vale,   // the last row of a discount-voucher set: the set of three goes
};
ClaseTicket ClasificaTicket(const QString& tipo, const QString& descripcion);

// The tickets that go with the previous one (one, or the three of a voucher
// set, first one first) and the one whose lines give their stock back.
struct TicketsAnulados {
    QList<qint32> numeros;
    std::optional<qint32> conLineas;
};
TicketsAnulados TicketsDeAnulacion(ClaseTicket clase, qint32 lngAnterior);

// Annuls the ticket numbered lngActual - 1 of year strAnho and this till,
// with the current placeholder lngActual. Asks before an invoice of the
// annulled tickets is deleted (a voucher set's invoice is its first
// ticket's). True once committed: the caller then starts the next ticket,
// which takes the annulled number. False when there was nothing to annul
// ("No se ha encontrado ningún Ticket anterior..."), the cashier kept the
// invoice, or a failure was rolled back and reported ("Un error impidió
// anular el ticket: ...").
bool AnulaTicketAnterior(const QString& strAnho, qint32 lngActual);
