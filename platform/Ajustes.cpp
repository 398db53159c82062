/*
 * Keeps text settings in a per-user INI file, through a QSettings object that each read or save
 * makes anew.
 */
#include "Ajustes.h"
#include <QFile>
#include <QSettings>

namespace {
QSettings almacen()
{
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Torvanela"), QStringLiteral("Torvanela"));
}
}

QString GetSetting(const QString& seccion, const QString& clave, const QString& defecto)
{
    QSettings s = almacen();
    const QVariant v = s.value(seccion + QLatin1Char('/') + clave);
    // The default stands in only for a missing key; one saved empty comes back empty.
    return v.isValid() ? v.toString() : defecto;
}

bool SaveSetting(const QString& seccion, const QString& clave, const QString& valor)
{
    QSettings s = almacen();
    s.setValue(seccion + QLatin1Char('/') + clave, valor);
    // Writes the file now, so that status() below can tell of a failed write.
    s.sync();
    // The store holds the server's address with its password: this user only.
    QFile::setPermissions(s.fileName(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return s.status() == QSettings::NoError;
}
