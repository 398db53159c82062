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
    const QString lleno =
        QStringLiteral("el disco está lleno. Libere espacio en el disco de la carpeta %1 y repita la operación.").arg(nativa);
    const QString sinPermisoEscribir =
        QStringLiteral("este usuario no tiene permiso para escribir en la carpeta %1 o en el fichero.").arg(nativa);
    // The system's own number says it first; what the folder looks like only
    // stands in when no number came (a folder that reports no free space, as
    // some system folders do, is not full when the system said "no permission").
    if (codigo == ENOSPC || codigo == EDQUOT || diceQue(textoSistema, ENOSPC) || diceQue(textoSistema, EDQUOT))
        return lleno;
    if (codigo == EFBIG || diceQue(textoSistema, EFBIG))
        return QStringLiteral("el fichero ha llegado al mayor tamaño que el sistema deja escribir a este programa. "
                              "Guárdelo en otro disco, o pida a quien mantiene el equipo que quite ese límite, y repita "
                              "la operación.");
    if (escribir && (codigo == EACCES || codigo == EPERM || codigo == EROFS))
        return sinPermisoEscribir;
    if (escribir && QStorageInfo(carpeta).isValid() && QStorageInfo(carpeta).bytesAvailable() == 0)
        return lleno;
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
        return escribir ? sinPermisoEscribir : QStringLiteral("este usuario no tiene permiso para leer el fichero.");
    // The system's own words go under the message's details.
    return escribir ? QStringLiteral("el sistema no lo deja escribir, por un motivo que no se conoce. Compruebe el disco "
                                     "de la carpeta %1 y repita la operación.")
                          .arg(nativa)
                    : QStringLiteral("el sistema no lo deja leer, por un motivo que no se conoce. Compruebe el disco "
                                     "de la carpeta %1 y repita la operación.")
                          .arg(nativa);
}
