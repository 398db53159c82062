/*
 * Finds the program folder, holds the one-copy lock and starts other programs from that folder.
 * The lock and the replacement launcher sit in file-level variables, so both outlast the call that
 * sets them. ArrancaPrograma builds its path through CarpetaPrograma, so the environment override
 * moves the programs it starts as well.
 */
#include "Sistema.h"

#include <QCursor>
#include <QGuiApplication>
#include <QCoreApplication>
#include <QDir>
#include <QLockFile>
#include <QProcess>
#include <QStandardPaths>
#include <memory>

namespace {
std::unique_ptr<QLockFile> g_cerrojo;
Sistema::Lanzador g_lanzador;
}

namespace Sistema {

QString CarpetaPrograma()
{
    QString carpeta = qEnvironmentVariable("TORVANELA_PROGRAMA");
    if (carpeta.isEmpty())
        carpeta = QCoreApplication::applicationDirPath();
    if (!carpeta.endsWith(QLatin1Char('/')))
        carpeta += QLatin1Char('/');
    return carpeta;
}

bool AdquiereInstanciaUnica(const QString& nombre)
{
    QString carpeta = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (carpeta.isEmpty())
        carpeta = QDir::tempPath();
    auto cerrojo = std::make_unique<QLockFile>(carpeta + QLatin1Char('/') + nombre + QStringLiteral(".lock"));
    cerrojo->setStaleLockTime(0); // a copy that died leaves a stale lock, which is taken over
    // No wait: while another copy holds the lock the answer is an immediate false.
    if (!cerrojo->tryLock(0))
        return false;
    // Must outlive this call, since QLockFile unlocks when destroyed.
    g_cerrojo = std::move(cerrojo);
    return true;
}

void LiberaInstanciaUnica()
{
    g_cerrojo.reset();
}

bool ArrancaPrograma(const QString& nombre)
{
    const QString ruta = CarpetaPrograma() + nombre;
    if (g_lanzador)
        return g_lanzador(ruta);
    return QProcess::startDetached(ruta, {});
}

void InstalaLanzador(Lanzador lanzador)
{
    g_lanzador = std::move(lanzador);
}

} // namespace Sistema

CursorEspera::CursorEspera()
{
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

CursorEspera::~CursorEspera()
{
    QGuiApplication::restoreOverrideCursor();
}
