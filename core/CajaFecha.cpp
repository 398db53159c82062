/*
 * Checks a typed date as its box is left, rewriting it in full or leaving the text untouched when
 * it cannot be read.
 */
#include "core/CajaFecha.h"

#include "platform/Formato.h"

#include <QLineEdit>

bool CompruebaCajaFecha(QLineEdit* caja, int botones)
{
    if (caja->text().isEmpty())
        return true;
    const std::optional<QDate> fecha = LeeFechaTecleada(caja->text());
    if (!fecha) {
        MsgBox(QStringLiteral("Esa fecha no es válida."), botones);
        return false;
    }
    caja->setText(Formato::Fecha(*fecha));
    return true;
}
