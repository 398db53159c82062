#include "platform/ErrorFichero.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>
#include <cerrno>
#include <cstring>

namespace {

// Whether the system's text is its own sentence for that error number (Qt
// writes a few of them itself, in English).
bool diceQue(const QString& textoSistema, int codigo)
{
    return !textoSistema.isEmpty() && textoSistema.contains(QString::fromLocal8Bit(std::strerror(codigo)), Qt::CaseInsensitive);
}

// The first folder on the way to `carpeta` that does not exist or is not a
// folder, or an empty text when every one is there.
QString primerTramoQueFalta(const QString& carpeta, bool* noEsCarpeta)
{
    QString camino;
    const QStringList tramos = QDir::cleanPath(carpeta).split(QLatin1Char('/'));
    for (qsizetype i = 0; i < tramos.size(); ++i) {
        camino += (i == 0 ? QString() : QStringLiteral("/")) + tramos[i];
        if (camino.isEmpty())
            continue; // the root of an absolute path
        const QFileInfo info(camino);
        if (!info.exists()) {
            *noEsCarpeta = false;
            return camino;
        }
        if (!info.isDir()) {
            *noEsCarpeta = true;
            return camino;
        }
    }
    return {};
}

} // namespace

QString MotivoErrorFichero(const QString& ruta, bool escribir, int codigo, const QString& textoSistema)
{
    const QFileInfo fichero(ruta);
    const QString carpeta = fichero.absolutePath();
    const QString nativa = QDir::toNativeSeparators(carpeta);
    if (codigo == ENOSPC || codigo == EDQUOT || diceQue(textoSistema, ENOSPC) || diceQue(textoSistema, EDQUOT)
        || (escribir && QStorageInfo(carpeta).isValid() && QStorageInfo(carpeta).bytesAvailable() == 0))
        return QStringLiteral("el disco está lleno. Libere espacio en el disco de la carpeta %1 y repita la operación.")
            .arg(nativa);
    bool noEsCarpeta = false;
    const QString falta = primerTramoQueFalta(carpeta, &noEsCarpeta);
    if (!falta.isEmpty())
        return noEsCarpeta ? QStringLiteral("%1 no es una carpeta, sino un fichero.").arg(QDir::toNativeSeparators(falta))
                           : QStringLiteral("la carpeta %1 no existe.").arg(QDir::toNativeSeparators(falta));
    if (fichero.isDir())
        return QStringLiteral("ese nombre es el de una carpeta, no el de un fichero.");
    if (!escribir && !fichero.exists())
        return QStringLiteral("el fichero no existe en la carpeta %1.").arg(nativa);
    const bool sinPermiso = escribir ? (fichero.exists() ? !fichero.isWritable() : !QFileInfo(carpeta).isWritable())
                                     : !fichero.isReadable();
    if (sinPermiso || codigo == EACCES || codigo == EPERM || codigo == EROFS || diceQue(textoSistema, EACCES)
        || diceQue(textoSistema, EROFS))
        return escribir ? QStringLiteral("este usuario no tiene permiso para escribir en la carpeta %1 o en el fichero.")
                              .arg(nativa)
                        : QStringLiteral("este usuario no tiene permiso para leer el fichero.");
    return QStringLiteral("el motivo no se conoce (el sistema dice: %1).").arg(textoSistema);
}
