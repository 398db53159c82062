#pragma once
// Creating the libraries' objects in a test exactly as the program does: by
// class name, from the plugins of the build's program folder.
#include "platform/Objetos.h"

#include <QCoreApplication>
#include <QDir>
#include <memory>

// The build's program folder: TORVANELA_PROGRAMA as CTest sets it, or the
// folder beside the tests' own. Read once, before EntornoPrueba points the
// variable at a temporary folder.
inline QString CarpetaBibliotecas()
{
    static const QString carpeta = [] {
        const QString c = qEnvironmentVariable("TORVANELA_PROGRAMA");
        return c.isEmpty() ? QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/../programa")).absolutePath() : c;
    }();
    return carpeta;
}

template <class Interfaz>
Interfaz* CreaDeBiblioteca(const QString& progId, std::unique_ptr<QObject>& dueno)
{
    const QByteArray antes = qgetenv("TORVANELA_PROGRAMA");
    qputenv("TORVANELA_PROGRAMA", QFile::encodeName(CarpetaBibliotecas()));
    dueno.reset(CreaObjeto(progId));
    qputenv("TORVANELA_PROGRAMA", antes);
    return qobject_cast<Interfaz*>(dueno.get());
}
