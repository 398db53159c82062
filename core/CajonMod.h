#pragma once
// The cash drawer and the serial-port test of start-up.
#include <QByteArray>
#include <QString>
#include <array>
#include <optional>

// Opens the till's drawer: sends the configured codes (gstrCodigosCajon 1 to
// 5, each a number 0 to 255 or "" for none) as raw bytes followed by CR LF to
// the drawer's port (gstrPuertoCajon), or to the ticket printer's output when
// the drawer hangs off the printer ("Impresora"). Does nothing for
// "Sin Cajón". Reports its own failures and never fails to its caller.
void AbreCajon();

// The bytes AbreCajon sends: one byte per non-empty code, then 13, 10.
// std::nullopt, with the reason in *error, when a code is not a whole number
// from 0 to 255.
std::optional<QByteArray> BytesCajon(const std::array<QString, 6>& codigos, QString* error = nullptr);

// Opens the serial port "COM<numPuerto>" with settings such as "9600,N,8,1"
// and closes it again. False, with the reason in *error, when it cannot.
bool PruebaPuerto(int numPuerto, const QString& configuracion, QString* error = nullptr);

// The one-time notice about a drawer on a page printer is given once per run;
// tests start a new run.
void ReiniciaAvisosCajon();
