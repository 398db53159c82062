#pragma once
#include <QDateTime>

// The program's one clock; tests fix it.
namespace Reloj {
QDateTime Ahora();
QDate Hoy();
void Fija(const QDateTime& momento); // an invalid value goes back to the real clock
}
