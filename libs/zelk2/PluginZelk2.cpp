/*
 * Hands the program's binding to AdoptaEnlace and creates the object a progId names, ignoring
 * case; an unknown name gives null.
 */
#include "PluginZelk2.h"
#include "ClsCombosImpl.h"
#include "ClsGen2Impl.h"

void PluginZelk2::Enlaza(const EnlacePrograma& programa)
{
    AdoptaEnlace(programa);
}

QObject* PluginZelk2::Crea(const QString& progId)
{
    if (progId.compare(QLatin1String("Zelk2.ClsCombos"), Qt::CaseInsensitive) == 0)
        return new ClsCombosImpl;
    if (progId.compare(QLatin1String("Zelk2.ClsGen2"), Qt::CaseInsensitive) == 0)
        return new ClsGen2Impl;
    return nullptr;
}
