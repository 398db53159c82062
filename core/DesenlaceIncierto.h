#pragma once
// An operation that ends in one COMMIT and whose answer was lost with the
// server (Conexion::EsIncierta): what became of it is asked again, while the
// user wants to, once the server is back. Asked with no transaction open.
#include "platform/Conexion.h"
#include "platform/ErrorBD.h"

#include <optional>

// Tells the user that it is not yet known whether the operation was saved
// and offers to ask the server again; each Yes asks it (for a few seconds
// at most). Grabada or NoGrabada as soon as the server tells; Incierta when
// the user stops asking, or at once when there is nothing to ask it by.
Conexion::Desenlace AveriguaDesenlace(Conexion& c);

// For an operation that failed with `e`: nothing when it was saved all the
// same (an outcome not known, which the server then told as saved), so that
// the caller goes on as after its commit; otherwise the error to report: `e`
// itself, or, once the server told it was not saved, one that says so.
std::optional<ErrorBD> ErrorSiNoGrabada(Conexion& c, const ErrorBD& e);
