/*
 * Declares the Qt plugin that receives the program's binding and makes the library's objects by
 * name.
 */
#pragma once
#include "platform/Objetos.h"

#include <QObject>

// The library Zelk2: makes "Zelk2.ClsCombos" and "Zelk2.ClsGen2".
class PluginZelk2 : public QObject, public FabricaObjetos {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID FabricaObjetos_iid FILE "zelk2.json")
    Q_INTERFACES(FabricaObjetos)
public:
    void Enlaza(const EnlacePrograma& programa) override;
    QObject* Crea(const QString& progId) override;
};
