#pragma once
#include "Mensajes.h"

#include <QChar>
#include <QObject>
#include <QString>
#include <QtPlugin>
#include <functional>

// Objects of the support libraries, created by class name (ProgID).
//
// Each library is a Qt plugin in the program folder. Its metadata names the
// classes it makes and its version, for example
//     {"ProgIDs": ["Zelk2.ClsCombos", "Zelk2.ClsGen2"], "Version": "1.0"}
// and its root object is a FabricaObjetos. Being in the program folder is
// what "registered" means; removing the file unregisters it.

// Creates a new object of the class `progId` (case ignored, as class names
// always were). The caller owns it. When no library of the program folder
// makes that class, or the library cannot be loaded, the user is told why and
// the result is nullptr.
QObject* CreaObjeto(const QString& progId);

// What a library takes from the program that loads it. A library carries its
// own copy of platform/, so without this its message boxes would not be the
// program's (nor answered by the test scripts) and it would not see the
// regional separators the program uses.
struct EnlacePrograma {
    RespuestaMsgBox mensaje;
    std::function<QChar()> separadorDecimal;
    const void* origen = nullptr; // tells the program's own copy apart
};

// The root object of every library plugin.
class FabricaObjetos {
public:
    virtual ~FabricaObjetos() = default;
    // Called by CreaObjeto before Crea; a library passes it to AdoptaEnlace.
    virtual void Enlaza(const EnlacePrograma& programa) = 0;
    // A new object of the class, or nullptr when the library does not make it.
    virtual QObject* Crea(const QString& progId) = 0;
};
#define FabricaObjetos_iid "Torvanela.FabricaObjetos/1.0"
Q_DECLARE_INTERFACE(FabricaObjetos, FabricaObjetos_iid)

// Inside a library: from now on its MsgBox shows (or scripts) the program's
// boxes, and SeparadorDecimalPrograma follows the program's setting.
void AdoptaEnlace(const EnlacePrograma& programa);
// The decimal separator of the program that loaded this code.
QChar SeparadorDecimalPrograma();
