#include "FormatoRegional.h"
#include "RegistroMod.h"

#include "platform/Regional.h"

#include <QDate>
#include <QLocale>

namespace FormatoRegional {
QString FechaDePrueba()
{
    // Spanish names, so that a format with month names reads as the user sees it.
    return QLocale(QLocale::Spanish, QLocale::Spain).toString(QDate(2000, 1, 1), Regional::FormatoFechaCorta());
}

bool EsCorrecta(const QString& muestra)
{
    return muestra == QLatin1String("01/01/2000");
}

Resultado Establece()
{
    Resultado r;
    r.usuarioActual = Regional::GuardaFormatoFechaCorta(FormatoCorrecto);
    r.usuariosNuevos = RegistroMod::EscribeValorRegistro(Regional::ArchivoUsuariosNuevos(),
                                                         QStringLiteral("sShortDate"), FormatoCorrecto);
    return r;
}
}
