/*
 * Looks up day and month names in two fixed tables; an invalid date gives an empty text.
 */
#include "core/FechaLarga.h"

#include <array>

QString FechaLarga(const QDate& fecha)
{
    static const std::array<const char*, 7> dias{"Lunes", "Martes", "Miércoles", "Jueves", "Viernes", "Sábado", "Domingo"};
    static const std::array<const char*, 12> meses{"Enero", "Febrero", "Marzo", "Abril", "Mayo", "Junio", "Julio",
                                                   "Agosto", "Septiembre", "Octubre", "Noviembre", "Diciembre"};
    // Qt counts Monday and January from 1, hence the minus one below; an invalid date's 0 would
    // index out of range.
    if (!fecha.isValid())
        return QString();
    return QStringLiteral("%1, %2 de %3 de %4")
        .arg(QString::fromUtf8(dias[size_t(fecha.dayOfWeek() - 1)]))
        .arg(fecha.day())
        .arg(QString::fromUtf8(meses[size_t(fecha.month() - 1)]))
        .arg(fecha.year(), 4, 10, QLatin1Char('0'));
}
