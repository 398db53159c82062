#pragma once
// Storing an expense paid out of the till: the sale screen's current ticket,
// still an empty placeholder, becomes a pay-out ticket (TIPO 'P', ESTADO 'P')
// in one statement and one transaction on gConexion. Data code; no widgets.
#include "platform/Importe.h"

#include <QDateTime>
#include <QString>
#include <functional>

struct DatosGasto {
    QString anho;          // ANHO of the ticket row
    qint32 numTicket = 0;  // its NUM_TICKET (this till's)
    QString descripcion;   // as typed; stored after "Gasto: "
    QString codFormaPago;  // the codes of the entries chosen in the lists
    QString codDependiente;
    QString codCliente;
    Importe importe;       // TOTAL_TICKET and PAGADO
};

// The one statement, FECHA taken from `momento`. Codes go in as parsed whole
// numbers and the description with its apostrophes doubled.
QString SqlGasto(const DatosGasto& d, const QDateTime& momento);

// Where a pay-out stands, for an observer that must act at that moment: the
// row written but not committed, and committed.
enum class FaseGasto { Escrito, Confirmado };
using ObservadorGasto = std::function<void(FaseGasto)>;

// Writes the pay-out. A statement that changes no row (the placeholder is
// gone) is a failure, never taken as done. On any failure nothing is kept,
// the user sees the database error box and the answer is false.
bool GrabaGasto(const DatosGasto& d, const ObservadorGasto& observador = {});
