/*
 * Checks a barcode by one weighted sum over its digits, check digit included.
 */
#include "core/DigitoControl.h"

bool DigitoControlCorrecto(const QString& codigo)
{
    const qsizetype largo = codigo.size();
    if (largo != 8 && largo != 12 && largo != 13)
        return false;
    int suma = 0;
    for (qsizetype i = 0; i < largo; ++i) {
        const QChar c = codigo.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        // Weights 3 and 1 alternate leftwards from the digit before the check digit.
        const qsizetype desdeElFinal = largo - 1 - i;
        suma += (c.unicode() - '0') * (desdeElFinal % 2 == 1 ? 3 : 1);
    }
    // The check digit weighs 1 and rounds the sum up to a ten: 96385074 gives 90, so it passes.
    return suma % 10 == 0;
}
