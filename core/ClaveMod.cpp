#include "core/ClaveMod.h"

namespace {
// Windows-1252 from 0x80 to 0x9F; the rest of the code page is Latin-1. The
// five codes the page leaves undefined stand for the control characters of
// the same number, so that every code from 0 to 255 has one character.
constexpr char16_t cp1252Alto[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

QChar caracterDeCodigo(int codigo)
{
    return codigo >= 0x80 && codigo < 0xA0 ? QChar(cp1252Alto[codigo - 0x80]) : QChar(char16_t(codigo));
}

// The Windows-1252 code of a character, or -1 when the page has none.
int codigoDeCaracter(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return u;
    for (int i = 0; i < 32; ++i)
        if (cp1252Alto[i] == u)
            return 0x80 + i;
    return -1;
}
}

std::optional<QString> TransformaClave(bool modo, const QString& texto)
{
    QString resultado;
    resultado.reserve(texto.size());
    for (qsizetype i = 1; i <= texto.size(); ++i) {
        const int codigo = codigoDeCaracter(texto.at(i - 1));
        if (codigo < 0 || (modo && (codigo < 0x20 || codigo == 0x7F)))
            return std::nullopt;
        // Storing lowers odd positions and raises even ones; reading undoes it.
        const bool baja = (i % 2 == 1) == modo;
        const int nuevo = baja ? codigo - int(i) : codigo + int(i);
        // A NUL would cut the text short on its way to the database.
        if (nuevo < 1 || nuevo > 255)
            return std::nullopt;
        resultado += caracterDeCodigo(nuevo);
    }
    return resultado;
}

namespace {
bool g_claveIlegible = false;
}

void MarcaClaveIlegible(bool ilegible)
{
    g_claveIlegible = ilegible;
}

bool ClaveIlegible()
{
    return g_claveIlegible;
}
