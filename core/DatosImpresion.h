#pragma once
// Reading what tickets and closing reports print: the shop's data, a ticket
// with its clerk, payment method and lines, the rows of a closing, and the
// print settings of the settings record.
#include "core/TextoImpresion.h"

#include <QVariant>

class Conexion;

// The print settings as start-up loaded them.
AjustesTicket AjustesTicketActuales();

// A date column as read: a date and time on PostgreSQL, ISO text on SQLite.
QDateTime LeeMomento(const QVariant& valor);

// The first row of DATOS_EMPRESA, none when the table is empty. Throws ErrorBD.
std::optional<DatosEmpresa> LeeDatosEmpresa(Conexion& c);

// A ticket of one till, with its lines ordered by description. Never throws:
// a failure leaves the rest unread, with leido and errorLectura saying so.
DatosTicket LeeDatosTicket(Conexion& c, const QString& anho, int numCaja, qint64 numTicket);

// The rows of the closing of one till at one moment, ordered by the payment
// method's name. Throws ErrorBD.
std::vector<FilaCierre> LeeFilasCierre(Conexion& c, int numCaja, const QDateTime& fecha);
