#pragma once
// The database error reporters of core/GeneralMod read the pending error.
// These hand them an error just caught and clear it once shown, so that no
// error stays pending after its box.
#include "platform/ErrorBD.h"

#include <QString>

// HayErrorBD's box: "Se ha producido un error: ..." and its reading of key
// and relation errors.
void AvisaErrorBD(const ErrorBD& e);
// MuestraErrorBD's box under "Error con la Base de Datos".
void MuestraErrorCapturado(const ErrorBD& e);
// MuestraErrorBD's message-only box: `texto`, the error's description and the
// reporter's reading of key and relation errors.
void MuestraErrorCapturado(const QString& texto, const ErrorBD& e);
