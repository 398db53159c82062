/*
 * Makes the barcode control for two program names, matched without regard to case, and answers
 * null to any other.
 */
#include "PluginVarbex.h"
#include "VarbexCtrl.h"

void PluginVarbex::Enlaza(const EnlacePrograma& programa)
{
    AdoptaEnlace(programa);
}

QObject* PluginVarbex::Crea(const QString& progId)
{
    if (progId.compare(QLatin1String("VarbexLibCtl.Varbex"), Qt::CaseInsensitive) == 0
        || progId.compare(QLatin1String("VARBEX.VarbexCtrl.1"), Qt::CaseInsensitive) == 0)
        return new CVarbexCtrl;
    return nullptr;
}
