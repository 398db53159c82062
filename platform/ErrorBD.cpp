/*
 * Keeps the pending database error as three values that each Set replaces together and Clear
 * returns to zero and empty texts.
 */
#include "ErrorBD.h"

namespace {
long g_numero = 0;
QString g_descripcion;
QString g_detalle;
}

namespace Err {
long Number() { return g_numero; }
QString Description() { return g_descripcion; }
QString Detalle() { return g_detalle; }
void Set(long numero, const QString& descripcion, const QString& detalle)
{
    g_numero = numero;
    g_descripcion = descripcion;
    g_detalle = detalle;
}
void Set(const ErrorBD& e) { Set(e.Number, e.Description, e.Detalle); }
void Clear() { Set(0, QString()); }
}
