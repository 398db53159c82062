#pragma once
// The ticket of this till as the sale screen opens, leaves and moves on:
// the last ticket of the year, the placeholders left by an abnormal end and
// their repair, the next number, and the clearing of an unsold ticket. Data
// code over gConexion; no widgets.
#include <QList>
#include <QString>
#include <optional>

struct ClaveTicket {
    QString anho;
    qint32 numero = 0;
};

// What the opening finds for this till in year strAnho: the last ticket of
// the year (none when the year has no ticket yet), whether it is a
// placeholder, and the placeholders that cannot be used again: those of this
// till left in earlier years. When the year's numbers end in several
// placeholders, `ultimo` is the lowest of them, the one to use again, and
// the others above it are among `anteriores`, to go.
struct EstadoCaja {
    std::optional<qint32> ultimo;
    bool ultimoEnGeneracion = false;
    QList<ClaveTicket> anteriores;
};
EstadoCaja LeeEstadoCaja(const QString& strAnho); // throws ErrorBD
// The statement that finds this till's placeholders left in years before
// strAnho (ANHO, NUM_TICKET), in no order.
QString SqlEnGeneracionAnteriores(const QString& strAnho);

// The next ticket number of this till in year strAnho (NuevoCodigo), or 0
// when it could not be had (the user has been told).
qint32 NuevoNumeroTicket(const QString& strAnho);

// The next ticket number of this till in year strAnho taken with its
// placeholder row written, in one step that looks again when that number has
// just been taken; 0 when no ticket could be had (the user has been told).
qint32 CreaSiguienteTicket(const QString& strAnho);

// True when ticket lngNumTicket of year strAnho and this till exists and is
// not a placeholder. Throws ErrorBD.
bool ExisteTicketCerrado(const QString& strAnho, qint32 lngNumTicket);

// In one transaction: every line of each ticket of `vaciar` and of `borrar`
// removed with its quantity given back to stock, and the header rows of
// `borrar` deleted (the rows of `vaciar` stay). A failure rolls all of it
// back, tells "Un error impidió eliminar los datos del ticket: ..." and
// answers false.
bool EliminaDatosTickets(const QList<ClaveTicket>& vaciar, const QList<ClaveTicket>& borrar = {});

// Deletes the header row of an unsold ticket without lines, outside any
// transaction; on failure tells "Un error impidió eliminar los datos del
// ticket: ..." and answers false (the row stays for the next opening to repair).
bool BorraTicket(const QString& strAnho, qint32 lngNumTicket);
