#pragma once
#include "Mensajes.h"

#include <QChar>
#include <QObject>
#include <QString>
#include <QtPlugin>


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

// The root object of every library plugin. The program and its libraries
// share the one platform library of the program folder, so a library's
// message boxes, clock, settings and regional separators are the program's.
class FabricaObjetos {
public:
    virtual ~FabricaObjetos() = default;
    // A new object of the class, or nullptr when the library does not make it.
    virtual QObject* Crea(const QString& progId) = 0;
};
#define FabricaObjetos_iid "Torvanela.FabricaObjetos/1.0"
Q_DECLARE_INTERFACE(FabricaObjetos, FabricaObjetos_iid)

// Inside a library: makes the class known by its ProgID as the library loads,
// in the library's .cpp of that class:
//     REGISTRA_OBJETO(ClsCombosImpl, "Zelk2.ClsCombos")
// The library's root object (made by torvanela_plugin) creates what is
// registered.
using CreadorObjeto = QObject* (*)();
bool registraObjeto(const char* progId, CreadorObjeto crea);
// A new object of a registered class; nullptr when none has that ProgID.
QObject* creaRegistrado(const QString& progId);
#define REGISTRA_OBJETO(Clase, progId)                                                                 \
    namespace {                                                                                        \
    const bool registrado##Clase = registraObjeto(progId, []() -> QObject* { return new Clase; });  \
    }
