/*
 * Declares the Qt plugin class that links the library to the program and creates its objects by
 * name.
 */
#pragma once
#include "platform/Objetos.h"

#include <QObject>

// The library Teln: makes "Teln.ClsTeln".
class PluginTeln : public QObject, public FabricaObjetos {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID FabricaObjetos_iid FILE "teln.json")
    Q_INTERFACES(FabricaObjetos)
public:
    void Enlaza(const EnlacePrograma& programa) override;
    QObject* Crea(const QString& progId) override;
};
