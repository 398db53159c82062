/*
 * Gives a new controller for its class name, in any letter case, and null for other names.
 */
#include "PluginTeln.h"
#include "ClsTelnImpl.h"

void PluginTeln::Enlaza(const EnlacePrograma& programa)
{
    AdoptaEnlace(programa);
}

QObject* PluginTeln::Crea(const QString& progId)
{
    if (progId.compare(QLatin1String("Teln.ClsTeln"), Qt::CaseInsensitive) == 0)
        return new ClsTelnImpl;
    return nullptr;
}
