#pragma once
#include "platform/Objetos.h"

#include <QObject>

// The library Varbex32: makes the barcode control, under the name the menu
// screen uses and under its own.
class PluginVarbex : public QObject, public FabricaObjetos {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID FabricaObjetos_iid FILE "varbex32.json")
    Q_INTERFACES(FabricaObjetos)
public:
    void Enlaza(const EnlacePrograma& programa) override;
    QObject* Crea(const QString& progId) override;
};
