#pragma once
#include <QChar>
#include <QString>

// The regional conventions the program formats with: Spanish by default
// (decimal comma, thousands point, "dd/MM/yyyy"), whatever the machine's
// locale. The short-date format is the user's own setting, kept in our
// settings file, or the system locale's when the user has none.
namespace Regional {
QChar SeparadorDecimal();
QChar SeparadorMiles();
void FijaSeparadores(QChar decimal, QChar miles); // tests and set-up

// The user's short-date format in Qt notation ("dd/MM/yyyy").
QString FormatoFechaCorta();
// Writes the user's short-date format; false when it could not be stored.
bool GuardaFormatoFechaCorta(const QString& formato);
// Where new users take their format from (written by the set-up program).
QString ArchivoUsuariosNuevos();
}
