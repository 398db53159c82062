#pragma once
#include <QDate>
#include <QString>

// The date written out in Spanish with capitals, as the main window's status
// bar shows it: "Jueves, 10 de Diciembre de 2026". The names are our own, so
// the text is the same whatever the machine's locale.
QString FechaLarga(const QDate& fecha);
