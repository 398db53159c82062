#include "ErrorBD.h"

namespace {
long g_numero = 0;
QString g_descripcion;
}

namespace Err {
long Number() { return g_numero; }
QString Description() { return g_descripcion; }
void Set(long numero, const QString& descripcion)
{
    g_numero = numero;
    g_descripcion = descripcion;
}
void Set(const ErrorBD& e) { Set(e.Number, e.Description); }
void Clear() { Set(0, QString()); }
}
