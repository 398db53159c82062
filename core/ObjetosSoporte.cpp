/*
 * Creates three plugin objects on demand and keeps one of each for the whole program. The
 * functions give null on failure, while the gclsX wrappers, which hold nothing themselves, call
 * those functions at each use and throw instead.
 */
#include "ObjetosSoporte.h"

#include "platform/ErrorBD.h"
#include "platform/Objetos.h"

#include <QCoreApplication>
#include <QPointer>

namespace {
// Made once; owned by the application object, so it goes before the plugins
// are unloaded at exit.
template <class Interfaz>
Interfaz* unico(QPointer<QObject>& objeto, const char* progId)
{
    if (!objeto) {
        objeto = CreaObjeto(QString::fromLatin1(progId));
        if (objeto && QCoreApplication::instance())
            objeto->setParent(QCoreApplication::instance());
    }
    // An object that does not implement the interface also gives null.
    return objeto ? qobject_cast<Interfaz*>(objeto.data()) : nullptr;
}

// A QPointer empties itself when its object is destroyed, so a stale address is never handed out.
QPointer<QObject> g_teln;
QPointer<QObject> g_combos;
QPointer<QObject> g_gen2;
}

ClsTeln* Teln() { return unico<ClsTeln>(g_teln, "Teln.ClsTeln"); }
ClsCombos* Combos() { return unico<ClsCombos>(g_combos, "Zelk2.ClsCombos"); }
ClsGen2* Gen2() { return unico<ClsGen2>(g_gen2, "Zelk2.ClsGen2"); }

template <class Interfaz, Interfaz* (*Crea)()>
Interfaz* ObjetoSoporte<Interfaz, Crea>::operator->() const
{
    if (Interfaz* objeto = Crea())
        return objeto;
    throw ErrorBD(429, QStringLiteral("El componente no puede crear el objeto."));
}

// The operator's body is in this source, so each wrapper type used elsewhere must be instantiated
// here.
template struct ObjetoSoporte<ClsTeln, Teln>;
template struct ObjetoSoporte<ClsCombos, Combos>;
template struct ObjetoSoporte<ClsGen2, Gen2>;

const ObjetoSoporte<ClsTeln, Teln> gclsTeln;
const ObjetoSoporte<ClsCombos, Combos> gclsCombos;
const ObjetoSoporte<ClsGen2, Gen2> gclsGen2;
