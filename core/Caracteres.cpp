/*
 * Counts and cuts texts by code point, stepping over a surrogate pair as one; an unpaired
 * surrogate also counts as one.
 */
#include "core/Caracteres.h"

namespace {

// Where the character that starts at `i` ends.
qsizetype siguiente(const QString& t, qsizetype i)
{
    return t.at(i).isHighSurrogate() && i + 1 < t.size() && t.at(i + 1).isLowSurrogate() ? i + 2 : i + 1;
}

} // namespace

qsizetype Caracteres(const QString& texto)
{
    qsizetype n = 0;
    for (qsizetype i = 0; i < texto.size(); i = siguiente(texto, i))
        ++n;
    return n;
}

QString CortaCaracteres(const QString& texto, qsizetype maximo)
{
    qsizetype i = 0;
    // A maximum of 0 or less gives an empty text.
    for (qsizetype n = 0; i < texto.size() && n < maximo; ++n)
        i = siguiente(texto, i);
    return texto.left(i);
}
