#include "settings/CopiaSeguridadDatos.h"

#include "platform/ErrorFichero.h"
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
#include <utility>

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

[[noreturn]] void falla(const QString& temporal, const QString& descripcion, const QString& detalle = {})
{
    if (!temporal.isEmpty())
        QFile::remove(temporal);
    throw ErrorBD(-1, descripcion, detalle);
}

// Why the copy could not be written at `destino`, in the program's words and
// with what to do; the system's or the tool's own text goes under the details.
[[noreturn]] void fallaFichero(const QString& temporal, const QString& destino, int codigo, const QString& sistema)
{
    QString motivo = MotivoErrorFichero(destino, true, codigo, sistema);
    // A full disk or a size limit says what to do already; the rest is about
    // the folder, which is this user's own.
    if (!motivo.endsWith(u"repita la operación."))
        motivo += QStringLiteral(" Las copias se guardan en la carpeta personal del usuario del equipo: pida a quien "
                                 "mantiene el equipo que la cree o le dé permiso para escribir en ella, y repita la "
                                 "copia.");
    falla(temporal,
          QStringLiteral("No se pudo guardar la copia de seguridad en el fichero %1: %2").arg(QDir::toNativeSeparators(destino), motivo),
          sistema);
}

QString errorSQLite(sqlite3* db)
{
    return QString::fromUtf8(db ? sqlite3_errmsg(db) : "out of memory");
}

QString textoSistema(int codigo)
{
    return QString::fromLocal8Bit(std::strerror(codigo));
}

// The temporary file is made here, before the engine or pg_dump write to it,
// so that a folder the copy cannot go to is told by its name, not by the
// hidden file's.
void creaTemporal(const QString& temporal, const QString& destino)
{
    const int fd = ::open(QFile::encodeName(temporal).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        const int codigo = errno;
        fallaFichero(QString(), destino, codigo, textoSistema(codigo));
    }
    ::close(fd);
}

void sincroniza(const QString& temporal, const QString& destino, const QString& ruta, bool carpeta)
{
    const int fd = ::open(QFile::encodeName(ruta).constData(), carpeta ? O_RDONLY | O_DIRECTORY : O_RDWR);
    if (fd < 0) {
        const int codigo = errno;
        if (carpeta)
            return; // the copy has its name: only the folder's entry is not forced to disk
        fallaFichero(temporal, destino, codigo, textoSistema(codigo));
    }
    const int r = ::fsync(fd);
    const int codigo = errno;
    ::close(fd);
    if (r != 0 && !carpeta)
        fallaFichero(temporal, destino, codigo, textoSistema(codigo));
}

// The temporary file, whole, becomes the copy in one step.
void confirma(const QString& temporal, const QString& destino)
{
    sincroniza(temporal, destino, temporal, false);
    if (std::rename(QFile::encodeName(temporal).constData(), QFile::encodeName(destino).constData()) != 0) {
        const int codigo = errno;
        fallaFichero(temporal, destino, codigo, textoSistema(codigo));
    }
    sincroniza(temporal, destino, QFileInfo(destino).absolutePath(), true);
}

// The database that cannot be read whole (not a database file, a disk that
// fails to read it), with the engine's own text under the details.
[[noreturn]] void fallaOrigen(const QString& temporal, const QString& origen, const QString& detalle)
{
    QFile::remove(temporal + QStringLiteral("-journal"));
    falla(temporal,
          QStringLiteral("No se pudo copiar la base de datos %1: no se puede leer entera. Compruebe que es el fichero de "
                         "la base de datos del programa y que su disco funciona bien, y repita la copia.")
              .arg(QDir::toNativeSeparators(origen)),
          detalle);
}

// The engine's failure while copying: on the copy's file (a full disk, a
// file over the size limit) told as the file errors are, or on reading the
// database; the engine's own text under the details.
[[noreturn]] void fallaSQLite(const QString& temporal, const QString& origen, const QString& destino, sqlite3* copia,
                              int rc)
{
    const QString detalle = errorSQLite(copia);
    if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED)
        falla(temporal,
              QStringLiteral("No se pudo copiar la base de datos %1: otra caja la tiene ocupada desde hace más de cinco "
                             "segundos. Repita la copia dentro de un momento.")
                  .arg(QDir::toNativeSeparators(origen)),
              detalle);
    const int extendido = copia ? sqlite3_extended_errcode(copia) : rc;
    int codigo = copia ? sqlite3_system_errno(copia) : 0;
    if ((rc & 0xff) == SQLITE_FULL && codigo == 0)
        codigo = ENOSPC;
    const bool escritura = (rc & 0xff) == SQLITE_FULL || (rc & 0xff) == SQLITE_CANTOPEN || (rc & 0xff) == SQLITE_READONLY
                           || ((rc & 0xff) == SQLITE_IOERR && extendido != SQLITE_IOERR_READ
                               && extendido != SQLITE_IOERR_SHORT_READ);
    if (!escritura)
        fallaOrigen(temporal, origen, detalle);
    QFile::remove(temporal + QStringLiteral("-journal"));
    fallaFichero(temporal, destino, codigo, detalle);
}

// What pg_dump wrote on failing, read in its own (untranslated) words, told
// in the program's: the copy's file, the server, or the tool itself.
[[noreturn]] void fallaPgDump(const QString& temporal, const QString& destino, const QUrl& url, const QString& salida)
{
    const auto dice = [&](std::initializer_list<const char*> frases) {
        for (const char* f : frases)
            if (salida.contains(QLatin1String(f), Qt::CaseInsensitive))
                return true;
        return false;
    };
    if (dice({"output file", "could not write", "could not close", "could not open"})) {
        // pg_dump names only its system error's text, untranslated as it
        // was asked to write it (this program's own may be in Spanish).
        static const std::pair<const char*, int> errores[] = {
            {"No space left on device", ENOSPC}, {"Disk quota exceeded", EDQUOT}, {"File too large", EFBIG},
            {"Permission denied", EACCES},       {"Read-only file system", EROFS}, {"No such file or directory", ENOENT},
            {"Not a directory", ENOTDIR}};
        int codigo = 0;
        for (const auto& [texto, numero] : errores)
            if (salida.contains(QLatin1String(texto), Qt::CaseInsensitive))
                codigo = numero;
        fallaFichero(temporal, destino, codigo, salida);
    }
    const QString servidor = url.host() + QLatin1Char(':') + QString::number(url.port(5432));
    const QString base = url.path().mid(1);
    if (dice({"version mismatch"}))
        falla(temporal,
              QStringLiteral("No se pudo copiar la base de datos del servidor %1: el programa pg_dump de este equipo es "
                             "más antiguo que el servidor. Instale el cliente de PostgreSQL de la versión del servidor "
                             "(o una posterior) y repita la copia.")
                  .arg(servidor),
              salida);
    if (!dice({"FATAL:  database", "authentication failed", "no password supplied", "permission denied"})
        && dice({"could not connect", "connection to server", "server closed the connection", "terminating connection",
                 "connection refused", "timeout expired", "no connection to the server", "could not receive data",
                 "could not send data", "SSL SYSCALL", "shutting down", "starting up", "in recovery mode",
                 "connection reset", "Connection timed out", "could not translate host name", "No route to host"}))
        falla(temporal,
              QStringLiteral("No se pudo copiar la base de datos: se perdió la conexión con el servidor %1, o no "
                             "responde. Compruebe que el servidor está en marcha y que este equipo llega a él por la "
                             "red, y repita la copia; la copia anterior del día, si la hay, sigue como estaba.")
                  .arg(servidor),
              salida);
    falla(temporal,
          QStringLiteral("No se pudo copiar la base de datos %1 del servidor %2: el servidor no la dejó copiar. "
                         "Compruebe que la base de datos existe y que su usuario puede leerla entera, y repita la "
                         "copia; el motivo exacto está en los detalles de este mensaje.")
              .arg(base, servidor),
          salida);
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
        falla(QString(), QStringLiteral("No se encuentra la base de datos %1.").arg(origen));
    creaTemporal(temporal, destino);

    sqlite3* fuente = nullptr;
    sqlite3* copia = nullptr;
    QString errorFuente;
    int rc = SQLITE_OK;
    if ((rc = sqlite3_open_v2(QFile::encodeName(origen).constData(), &fuente, SQLITE_OPEN_READWRITE, nullptr))
        != SQLITE_OK) {
        errorFuente = errorSQLite(fuente);
    } else if ((rc = sqlite3_open_v2(QFile::encodeName(temporal).constData(), &copia, SQLITE_OPEN_READWRITE, nullptr))
               == SQLITE_OK) {
        sqlite3_busy_timeout(fuente, 10000);
        // One step copies every page under one read transaction: a snapshot
        // of whole transactions, while the tills go on writing in the WAL.
        sqlite3_backup* paso = sqlite3_backup_init(copia, "main", fuente, "main");
        if (!paso) {
            rc = sqlite3_errcode(copia);
        } else {
            for (int intento = 0; intento < 50; ++intento) {
                rc = sqlite3_backup_step(paso, -1);
                if (rc != SQLITE_BUSY && rc != SQLITE_LOCKED)
                    break;
                sqlite3_sleep(100);
            }
            sqlite3_backup_finish(paso);
            // The copy stands alone as one file, without a WAL beside it.
            if (rc == SQLITE_DONE)
                rc = sqlite3_exec(copia, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
        }
    }
    if (!errorFuente.isEmpty()) {
        sqlite3_close_v2(copia);
        sqlite3_close_v2(fuente);
        fallaOrigen(temporal, origen, errorFuente);
    }
    if (rc != SQLITE_OK) {
        try {
            fallaSQLite(temporal, origen, destino, copia, rc);
        } catch (...) {
            sqlite3_close_v2(copia);
            sqlite3_close_v2(fuente);
            throw;
        }
    }
    sqlite3_close_v2(copia);
    sqlite3_close_v2(fuente);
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
    // Its messages in its own untranslated words, which the failure reads.
    entorno.insert(QStringLiteral("LC_MESSAGES"), QStringLiteral("C"));
    entorno.remove(QStringLiteral("LC_ALL"));
    entorno.remove(QStringLiteral("LANGUAGE"));
    volcado.setProcessEnvironment(entorno);
    volcado.setProgram(QStringLiteral("pg_dump"));
    volcado.setArguments({QStringLiteral("--format=custom"), QStringLiteral("--no-password"),
                          QStringLiteral("--file=") + temporal, QStringLiteral("--host=") + url.host(),
                          QStringLiteral("--port=") + QString::number(url.port(5432)),
                          QStringLiteral("--username=") + url.userName(), QStringLiteral("--dbname=") + url.path().mid(1)});
    creaTemporal(temporal, destino);
    volcado.start();
    if (!volcado.waitForStarted(-1))
        falla(temporal,
              QStringLiteral("No se encontró el programa pg_dump, que copia la base de datos del servidor. "
                             "Instale el cliente de PostgreSQL y vuelva a intentarlo."),
              volcado.errorString());
    volcado.waitForFinished(-1);
    if (volcado.exitStatus() != QProcess::NormalExit || volcado.exitCode() != 0) {
        const QString salida = QString::fromLocal8Bit(volcado.readAllStandardError()).trimmed();
        fallaPgDump(temporal, destino, url, salida.isEmpty() ? volcado.errorString() : salida);
    }
    if (QFileInfo(temporal).size() == 0)
        falla(temporal, QStringLiteral("pg_dump terminó sin escribir la copia. Repita la copia; si vuelve a pasar, "
                                       "avise a quien mantiene el equipo."));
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
