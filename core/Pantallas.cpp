/*
 * Keeps one map from screen name to factory, which registering, removing, querying and creating
 * all share through fabricas().
 */
#include "core/Pantallas.h"

#include <QHash>
#include <QWidget>

namespace {
// Built on first use: registrations run during static initialisation, in no
// particular order across files.
QHash<QString, FabricaPantalla>& fabricas()
{
    static QHash<QString, FabricaPantalla> mapa;
    return mapa;
}
}

void RegistraPantalla(const QString& nombre, FabricaPantalla fabrica)
{
    // An empty function erases the name instead of being stored, so CreaPantalla can call whatever
    // it finds.
    if (fabrica)
        fabricas().insert(nombre, std::move(fabrica));
    else
        fabricas().remove(nombre);
}

void QuitaPantalla(const QString& nombre)
{
    fabricas().remove(nombre);
}

bool PantallaRegistrada(const QString& nombre)
{
    return fabricas().contains(nombre);
}

QWidget* CreaPantalla(const QString& nombre)
{
    const auto it = fabricas().constFind(nombre);
    if (it == fabricas().constEnd())
        return nullptr;
    QWidget* w = (*it)();
    if (w && w->objectName().isEmpty())
        w->setObjectName(nombre);
    return w;
}

QStringList PantallasRegistradas()
{
    QStringList nombres = fabricas().keys();
    // QHash gives its keys in no fixed order.
    nombres.sort();
    return nombres;
}
