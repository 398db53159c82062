#include "Objetos.h"
#include "Regional.h"
#include "Sistema.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibrary>
#include <QPluginLoader>

namespace {
// One per copy of this code: the program's and one in each library.
const char g_estaCopia = 0;
std::function<QChar()> g_separadorDecimal;

EnlacePrograma enlaceDeEstaCopia()
{
    EnlacePrograma e;
    e.mensaje = [](const QString& texto, int botones, const QString& titulo) { return MsgBox(texto, botones, titulo); };
    e.separadorDecimal = [] { return Regional::SeparadorDecimal(); };
    e.origen = &g_estaCopia;
    return e;
}

bool haceClase(const QJsonObject& metadatos, const QString& progId)
{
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
        if (!haceClase(cargador.metaData(), progId))
            continue;
        QObject* raiz = cargador.instance();
        auto* fabrica = qobject_cast<FabricaObjetos*>(raiz);
        if (!fabrica) {
            MsgBox(QStringLiteral("No se pudo crear el objeto %1: la biblioteca %2 no se puede cargar (%3).")
                       .arg(progId, archivo.fileName(), raiz ? QStringLiteral("no es una biblioteca del programa") : cargador.errorString()),
                   vbCritical);
            return nullptr;
        }
        fabrica->Enlaza(enlaceDeEstaCopia());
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

void AdoptaEnlace(const EnlacePrograma& programa)
{
    if (programa.origen == &g_estaCopia)
        return; // the program's own code: its boxes are already the program's
    InstalaRespuestas(programa.mensaje);
    g_separadorDecimal = programa.separadorDecimal;
}

QChar SeparadorDecimalPrograma()
{
    return g_separadorDecimal ? g_separadorDecimal() : Regional::SeparadorDecimal();
}
