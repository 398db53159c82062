#include "CuentaAparte.h"
#include "Conexion.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>
#include <memory>

namespace {

std::function<void(const QString&)> g_antes;

// The object the workers post their answers to: it lives in the
// user-interface thread until the application goes, after the application
// has waited for the global pool.
QObject* buzon()
{
    static QPointer<QObject> b;
    if (!b && QCoreApplication::instance())
        b = new QObject(QCoreApplication::instance());
    return b;
}

struct Entrega {
    QPointer<QObject> contexto;
    std::function<void(int)> alContar;
};

} // namespace

void AntesDeContarAparte(std::function<void(const QString& sql)> espera) { g_antes = std::move(espera); }

bool CuentaAparte(const QString& origen, const QString& sql, QObject* contexto, std::function<void(int)> alContar,
                  std::shared_ptr<const std::atomic<bool>> vigente)
{
    QObject* destino = buzon();
    if (!destino || !Conexion::OrigenCompartido(origen))
        return false;
    auto entrega = std::make_shared<Entrega>(Entrega{contexto, std::move(alContar)});
    auto antes = g_antes;
    QThreadPool::globalInstance()->start([origen, sql, destino, antes = std::move(antes), entrega = std::move(entrega),
                                          vigente = std::move(vigente)]() mutable {
        // Several lists opened in a row (a search typed letter by letter)
        // leave counts waiting for a thread that nobody wants any more.
        if (vigente && !*vigente)
            return;
        int total = -1;
        try {
            if (antes)
                antes(sql);
            // Qt's connections belong to the thread that made them: this one
            // is opened, used and closed here.
            Conexion conexion;
            conexion.Open(origen);
            const auto r = conexion.Consulta(sql);
            total = r.filas.empty() ? 0 : r.filas[0][0].toInt();
        } catch (...) {
            return;
        }
        // The context is looked at in its own thread only.
        QMetaObject::invokeMethod(destino, [entrega = std::move(entrega), total] {
            if (entrega->contexto && entrega->alContar)
                entrega->alContar(total);
        }, Qt::QueuedConnection);
    });
    return true;
}
