/*
 * Makes objects by ProgID across the plugin boundary. The program's side searches the program
 * folder in file name order and asks the first library whose metadata lists the ProgID. The
 * library's side keeps a table of creator functions, which must be filled before an object is
 * requested from it.
 */
#include "Objetos.h"
#include "Regional.h"
#include "Sistema.h"

#include <QDir>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibrary>
#include <QPluginLoader>

namespace {
QHash<QString, CreadorObjeto>& registro()
{
    // Built on first call, so registrations run by static initialisers in other .cpp files find it
    // ready whatever their order.
    static QHash<QString, CreadorObjeto> r; // keyed by the ProgID in upper case
    return r;
}

bool haceClase(const QJsonObject& metadatos, const QString& progId)
{
    // Absent keys give an empty array, hence no match.
    const QJsonArray clases = metadatos.value(QStringLiteral("MetaData")).toObject().value(QStringLiteral("ProgIDs")).toArray();
    for (const QJsonValue& c : clases)
        if (c.toString().compare(progId, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}
}

QObject* CreaObjeto(const QString& progId)
{
    const QString carpeta = Sistema::CarpetaPrograma();
    const QFileInfoList archivos = QDir(carpeta).entryInfoList(QDir::Files, QDir::Name);
    for (const QFileInfo& archivo : archivos) {
        if (!QLibrary::isLibrary(archivo.fileName()))
            continue;
        QPluginLoader cargador(archivo.absoluteFilePath());
        // Metadata is read without loading the library, so those that don't match never run code.
        if (!haceClase(cargador.metaData(), progId))
            continue;
        QObject* raiz = cargador.instance();
        auto* fabrica = qobject_cast<FabricaObjetos*>(raiz);
        if (!fabrica) {
            MsgBox(QStringLiteral("No se pudo crear el objeto %1: la biblioteca %2 no se puede cargar (%3).")
                       .arg(progId, archivo.fileName(), raiz ? QStringLiteral("no es una biblioteca del programa") : cargador.errorString()),
                   vbCritical);
            // The first match decides; later libraries aren't tried.
            return nullptr;
        }
        if (QObject* objeto = fabrica->Crea(progId))
            return objeto;
        MsgBox(QStringLiteral("No se pudo crear el objeto %1: la biblioteca %2 no lo proporciona.").arg(progId, archivo.fileName()),
               vbCritical);
        return nullptr;
    }
    MsgBox(QStringLiteral("No se pudo crear el objeto %1: ninguna biblioteca de la carpeta del programa (%2) lo proporciona.")
               .arg(progId, QDir::toNativeSeparators(carpeta)),
           vbCritical);
    return nullptr;
}

bool registraObjeto(const char* progId, CreadorObjeto crea)
{
    // Registering a ProgID again replaces its creator.
    registro().insert(QString::fromLatin1(progId).toUpper(), crea);
    // The result lets REGISTRA_OBJETO register through a constant's initialiser.
    return true;
}

QObject* creaRegistrado(const QString& progId)
{
    const CreadorObjeto crea = registro().value(progId.toUpper());
    return crea ? crea() : nullptr;
}
