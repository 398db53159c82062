/*
 * Keeps the two separators in memory for the whole process, while the short-date format is looked
 * up afresh on each call, so a newly saved one is seen by the next.
 */
#include "Regional.h"
#include <QDir>
#include <QLocale>
#include <QSettings>

namespace {
QChar g_decimal = QLatin1Char(',');
QChar g_miles = QLatin1Char('.');

QSettings regional()
{
    // Built in the return itself, as a QSettings can't be copied.
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Torvanela"), QStringLiteral("Regional"));
}
}

namespace Regional {
QChar SeparadorDecimal() { return g_decimal; }
QChar SeparadorMiles() { return g_miles; }
void FijaSeparadores(QChar decimal, QChar miles)
{
    g_decimal = decimal;
    g_miles = miles;
}

QString FormatoFechaCorta()
{
    QSettings s = regional();
    // Empty counts as unset: storing an empty format falls back to the new users' file, then the
    // locale.
    const QString propio = s.value(QStringLiteral("sShortDate")).toString();
    if (!propio.isEmpty())
        return propio;
    QSettings nuevos(ArchivoUsuariosNuevos(), QSettings::IniFormat);
    const QString comun = nuevos.value(QStringLiteral("sShortDate")).toString();
    if (!comun.isEmpty())
        return comun;
    return QLocale::system().dateFormat(QLocale::ShortFormat);
}

bool GuardaFormatoFechaCorta(const QString& formato)
{
    QSettings s = regional();
    s.setValue(QStringLiteral("sShortDate"), formato);
    // setValue alone may leave the write for later; status tells of a failed one only after this.
    s.sync();
    return s.status() == QSettings::NoError;
}

QString ArchivoUsuariosNuevos()
{
    const QString ruta = qEnvironmentVariable("TORVANELA_REGIONAL_COMUN");
    return ruta.isEmpty() ? QStringLiteral("/etc/xdg/Torvanela/Regional.ini") : ruta;
}
}
