/*
 * Answers the fixed moment while it is valid, else the system clock.
 */
#include "Reloj.h"

namespace {
QDateTime g_fijo;
}

namespace Reloj {
QDateTime Ahora() { return g_fijo.isValid() ? g_fijo : QDateTime::currentDateTime(); }
QDate Hoy() { return Ahora().date(); }
void Fija(const QDateTime& momento) { g_fijo = momento; }
}
