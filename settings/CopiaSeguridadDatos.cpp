#include "settings/CopiaSeguridadDatos.h"

#include "platform/Formato.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QUrl>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <unistd.h>

namespace {

QString nombreTemporal(const QString& destino)
{
    const QFileInfo info(destino);
    return info.absolutePath() + QLatin1Char('/') + QLatin1String(PrefijoTemporalCopia)
           + QString::number(::getpid()) + QLatin1Char('-')
           + QString::number(QRandomGenerator::global()->generate(), 16) + QStringLiteral(".tmp");
}

// Removes the temporary files of copies whose process has ended (killed, or
// this one after a failure that could not clean up).
void quitaRestos(const QString& carpeta)
{
    const QDir dir(carpeta);
    const QStringList restos = dir.entryList({QLatin1String(PrefijoTemporalCopia) + QLatin1Char('*')},
                                             QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& nombre : restos) {
        const qint64 pid = nombre.mid(int(qstrlen(PrefijoTemporalCopia))).section(QLatin1Char('-'), 0, 0).toLongLong();
        const bool vivo = pid > 0 && pid != ::getpid() && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
        if (!vivo)
            QFile::remove(dir.filePath(nombre));
    }
}

[[noreturn]] void falla(const QString& temporal, const QString& descripcion)
{
    QFile::remove(temporal);
    throw ErrorBD(-1, descripcion);
}

void sincroniza(const QString& ruta, bool carpeta)
{
    const int fd = ::open(QFile::encodeName(ruta).constData(), carpeta ? O_RDONLY | O_DIRECTORY : O_RDWR);
    if (fd < 0)
        throw ErrorBD(-1, QStringLiteral("No se puede abrir %1 para asegurar la copia en el disco.").arg(ruta));
    const int r = ::fsync(fd);
    ::close(fd);
    if (r != 0 && !carpeta)
        throw ErrorBD(-1, QStringLiteral("No se pudo asegurar la copia en el disco (%1).").arg(ruta));
}

// The temporary file, whole, becomes the copy in one step.
void confirma(const QString& temporal, const QString& destino)
{
    try {
        sincroniza(temporal, false);
    } catch (const ErrorBD& e) {
        falla(temporal, e.Description);
    }
    if (std::rename(QFile::encodeName(temporal).constData(), QFile::encodeName(destino).constData()) != 0)
        falla(temporal, QStringLiteral("No se pudo dar a la copia el nombre %1: %2")
                            .arg(destino, QString::fromLocal8Bit(std::strerror(errno))));
    sincroniza(QFileInfo(destino).absolutePath(), true);
}

QString errorSQLite(sqlite3* db)
{
    return QString::fromUtf8(db ? sqlite3_errmsg(db) : "sin memoria");
}

} // namespace

QString NombreCopia(const QDate& dia, const Conexion& c)
{
    return QStringLiteral("Torvanela") + Formato::Fecha(dia, QStringLiteral("ddmmyy"))
           + (c.dialecto().motor() == Motor::SQLite ? QStringLiteral(".mdb") : QStringLiteral(".backup"));
}

QString CarpetaCopias()
{
    return QDir::homePath() + QLatin1Char('/');
}

void CopiaSQLite(const QString& origen, const QString& destino)
{
    quitaRestos(QFileInfo(destino).absolutePath());
    const QString temporal = nombreTemporal(destino);
    if (!QFileInfo::exists(origen))
        falla(temporal, QStringLiteral("No se encuentra la base de datos %1.").arg(origen));

    sqlite3* fuente = nullptr;
    sqlite3* copia = nullptr;
    QString error;
    if (sqlite3_open_v2(QFile::encodeName(origen).constData(), &fuente, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        error = QStringLiteral("No se puede abrir la base de datos: ") + errorSQLite(fuente);
    } else if (sqlite3_open_v2(QFile::encodeName(temporal).constData(), &copia,
                               SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        error = QStringLiteral("No se puede crear la copia: ") + errorSQLite(copia);
    } else {
        sqlite3_busy_timeout(fuente, 10000);
        // One step copies every page under one read transaction: a snapshot
        // of whole transactions, while the tills go on writing in the WAL.
        sqlite3_backup* paso = sqlite3_backup_init(copia, "main", fuente, "main");
        if (!paso) {
            error = errorSQLite(copia);
        } else {
            int rc = SQLITE_OK;
            for (int intento = 0; intento < 50; ++intento) {
                rc = sqlite3_backup_step(paso, -1);
                if (rc != SQLITE_BUSY && rc != SQLITE_LOCKED)
                    break;
                sqlite3_sleep(100);
            }
            sqlite3_backup_finish(paso);
            if (rc != SQLITE_DONE)
                error = errorSQLite(copia);
            // The copy stands alone as one file, without a WAL beside it.
            else if (sqlite3_exec(copia, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr) != SQLITE_OK)
                error = errorSQLite(copia);
        }
    }
    sqlite3_close_v2(copia);
    sqlite3_close_v2(fuente);
    if (!error.isEmpty()) {
        QFile::remove(temporal + QStringLiteral("-journal"));
        falla(temporal, QStringLiteral("No se pudo copiar la base de datos: ") + error);
    }
    confirma(temporal, destino);
}

void CopiaPostgreSQL(const QString& origen, const QString& destino)
{
    quitaRestos(QFileInfo(destino).absolutePath());
    const QString temporal = nombreTemporal(destino);
    const QUrl url(origen);
    QProcess volcado;
    // The password goes in the child's environment: a command line can be
    // read by every user of the machine.
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    if (!url.password().isEmpty())
        entorno.insert(QStringLiteral("PGPASSWORD"), url.password());
    else
        entorno.remove(QStringLiteral("PGPASSWORD"));
    // A server that does not answer is reported instead of waited for.
    if (!entorno.contains(QStringLiteral("PGCONNECT_TIMEOUT")))
        entorno.insert(QStringLiteral("PGCONNECT_TIMEOUT"), QStringLiteral("15"));
    volcado.setProcessEnvironment(entorno);
    volcado.setProgram(QStringLiteral("pg_dump"));
    volcado.setArguments({QStringLiteral("--format=custom"), QStringLiteral("--no-password"),
                          QStringLiteral("--file=") + temporal, QStringLiteral("--host=") + url.host(),
                          QStringLiteral("--port=") + QString::number(url.port(5432)),
                          QStringLiteral("--username=") + url.userName(), QStringLiteral("--dbname=") + url.path().mid(1)});
    volcado.start();
    if (!volcado.waitForStarted(-1))
        falla(temporal, QStringLiteral("No se encontró el programa pg_dump, que copia la base de datos del servidor. "
                                       "Instale el cliente de PostgreSQL y vuelva a intentarlo. (%1)")
                            .arg(volcado.errorString()));
    volcado.waitForFinished(-1);
    if (volcado.exitStatus() != QProcess::NormalExit || volcado.exitCode() != 0) {
        const QString salida = QString::fromLocal8Bit(volcado.readAllStandardError()).trimmed();
        falla(temporal, QStringLiteral("pg_dump no pudo copiar la base de datos: %1")
                            .arg(salida.isEmpty() ? volcado.errorString() : salida));
    }
    if (!QFileInfo::exists(temporal))
        falla(temporal, QStringLiteral("pg_dump terminó sin escribir la copia."));
    confirma(temporal, destino);
}

void HazCopiaSeguridad(Conexion& c, const QString& carpeta, const QString& nombre)
{
    const QString destino = carpeta + nombre;
    if (c.dialecto().motor() == Motor::SQLite)
        CopiaSQLite(c.origen(), destino);
    else
        CopiaPostgreSQL(c.origen(), destino);
}
