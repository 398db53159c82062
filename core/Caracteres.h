#pragma once
// Lengths of texts as the columns count them: in characters (code points),
// so a character outside the first 65,536 (an emoji) counts once and is
// never split in two halves that no column could store.
#include <QString>

qsizetype Caracteres(const QString& texto);
// The first `maximo` characters of the text.
QString CortaCaracteres(const QString& texto, qsizetype maximo);
