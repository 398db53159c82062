#pragma once
#include <QString>

// Why a file could not be read or written, as a Spanish sentence for the
// user: a missing folder, a path through something that is not a folder, a
// missing file, no permission, a full disk, a file over the size this
// process may write. `codigo` is the system's error number taken right after
// the failure (0 when unknown) and `textoSistema` its text, which the sentence
// never quotes: the caller puts it under the message's details.
QString MotivoErrorFichero(const QString& ruta, bool escribir, int codigo, const QString& textoSistema);
