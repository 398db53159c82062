/*
 * Each function places the error in Err before calling a reporter that takes no error argument,
 * and empties Err afterwards.
 */
#include "sales/ErrorCapturado.h"

#include "core/GeneralMod.h"

void AvisaErrorBD(const ErrorBD& e)
{
    Err::Set(e);
    HayErrorBD(false);
    Err::Clear();
}

void MuestraErrorCapturado(const ErrorBD& e)
{
    Err::Set(e);
    MuestraErrorBD(false);
    Err::Clear();
}

void MuestraErrorCapturado(const QString& texto, const ErrorBD& e)
{
    Err::Set(e);
    MuestraErrorBD(true, texto + e.Description);
    Err::Clear();
}
