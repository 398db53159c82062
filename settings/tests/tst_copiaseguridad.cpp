#include "platform/FuncionesSQLite.h"
#include "platform/Reloj.h"
#include "platform/Transaccion.h"
#include "settings/CopiaSeguridadDatos.h"
#include "settings/CopiaSeguridadFrm.h"
#include "settings/tests/BaseAjustes.h"

#include "testsupport/SesionCortada.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// The rows of a copied SQLite file: its integrity check and the customers.
QStringList leeCopia(const QString& ruta)
{
    QStringList r;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(ruta).constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return {"<no abre>"};
    }
    // The names' indexes use the program's collation, as the program opens the file.
    RegistraFuncionesSQLite(db);
    for (const char* sql : {"PRAGMA integrity_check", "select APELLIDOS from CLIENTES order by COD_CLIENTE"}) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
            r << QString::fromUtf8(sqlite3_errmsg(db));
            continue;
        }
        while (sqlite3_step(st) == SQLITE_ROW)
            r << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return r;
}

QStringList temporales(const QString& carpeta)
{
    return QDir(carpeta).entryList({QLatin1String(PrefijoTemporalCopia) + "*"}, QDir::Files | QDir::Hidden);
}

void escribe(const QString& ruta, const QByteArray& bytes)
{
    QFile f(ruta);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

QByteArray lee(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no existe>");
}

// A home folder of the test's own, where copies go.
struct CasaPrueba {
    CasaPrueba() : antes(qgetenv("HOME")) { qputenv("HOME", QFile::encodeName(dir.path())); }
    ~CasaPrueba() { qputenv("HOME", antes); }
    QString carpeta() const { return dir.path() + "/"; }
    QTemporaryDir dir;
    QByteArray antes;
};

// A stand-in for pg_dump first in PATH: it records its arguments and the
// password it was given, and writes the copy (or fails when told).
struct PgDumpFalso {
    PgDumpFalso(const QByteArray& cuerpo) : antes(qgetenv("PATH"))
    {
        const QString ruta = dir.path() + "/pg_dump";
        escribe(ruta, "#!/bin/sh\n" + cuerpo);
        QFile::setPermissions(ruta, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("PATH", QFile::encodeName(dir.path()) + (cuerpo.isEmpty() ? QByteArray() : ":" + antes));
        if (cuerpo.isEmpty())
            QFile::remove(ruta);
    }
    ~PgDumpFalso() { qputenv("PATH", antes); }
    QTemporaryDir dir;
    QByteArray antes;
};

// What a copy run in a child process said on failing: its description and
// its details; both empty when it succeeded. `limite`, when given, is the
// largest file the child may write (with the signal that would kill it
// ignored, as the program's own process has it on a full quota).
struct FalloHijo {
    QString descripcion;
    QString detalle;
};

std::unique_ptr<QProcess> empiezaCopiaHija(const QString& origen, const QString& destino, rlim_t limite = 0)
{
    auto p = std::make_unique<QProcess>();
    p->setProgram(QStringLiteral(HIJO_TRASPASO));
    p->setArguments({"copia", origen, destino});
    if (limite)
        p->setChildProcessModifier([limite] {
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit r{};
            getrlimit(RLIMIT_FSIZE, &r);
            r.rlim_cur = limite;
            setrlimit(RLIMIT_FSIZE, &r);
        });
    p->start();
    return p->waitForStarted() ? std::move(p) : nullptr;
}

FalloHijo terminaCopiaHija(QProcess& p)
{
    p.waitForFinished(120000);
    if (p.exitCode() == 0)
        return {};
    const QString salida = QString::fromUtf8(p.readAllStandardOutput()).section(QStringLiteral("fallo\n"), 1).trimmed();
    if (salida.isEmpty())
        return {QString::fromLocal8Bit(p.readAllStandardError()), QStringLiteral("<sin fallo escrito>")};
    return {salida.section(QStringLiteral("\n--\n"), 0, 0), salida.section(QStringLiteral("\n--\n"), 1)};
}

// A folder no user may write in, root included: under a file (the system
// refuses it for everyone), or one the system itself keeps (sysfs takes no
// new file, whoever asks).
QString carpetaSinPermiso()
{
    return QStringLiteral("/sys/");
}

} // namespace

class TestCopiaSeguridad : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { Reloj::Fija(QDateTime()); }

    // The name is the day the screen opened, shown with its full path; the
    // copy is a whole database, the shop's connection stays open, and a
    // second copy the same day replaces the first.
    void copiaSQLiteDesdeLaPantalla()
    {
        BaseAjustes b(QStringLiteral("sqlite"));
        CasaPrueba casa;
        Reloj::Fija(QDateTime(QDate(2025, 3, 7), QTime(23, 59)));
        CopiaSeguridadFrm frm;
        const QString ruta = casa.carpeta() + "Torvanela070325.mdb";
        QCOMPARE(frm.rutaCopia(), ruta);
        QCOMPARE(frm.findChild<QLabel*>("LblNombre")->text(),
                 "El nombre del archivo para la copia de seguridad de hoy es: " + QDir::toNativeSeparators(ruta));
        Reloj::Fija(QDateTime(QDate(2025, 3, 8), QTime(0, 1)));
        frm.show();
        QVERIFY(QTest::qWaitForWindowActive(&frm));
        gConexion->Execute("insert into CLIENTES (COD_CLIENTE, APELLIDOS, CIF, FECHA_ALTA) values (2, 'Pérez', 'X', "
                           + gConexion->dialecto().Fecha(QDate(2025, 3, 7)) + ")");
        QTest::keyClick(&frm, Qt::Key_Return);
        QCOMPARE(b.guion.textos, QStringList{"La base de datos se copió correctamente."});
        QCOMPARE(leeCopia(ruta), (QStringList{"ok", "VARIOS", "Pérez"}));
        QVERIFY(!QFile::exists(ruta + "-wal"));
        QCOMPARE(gConexion->State(), int(Conexion::Abierta));
        gConexion->Execute("update CLIENTES set APELLIDOS = 'Gómez' where COD_CLIENTE = 2");
        QTest::keyClick(&frm, Qt::Key_Return);
        QCOMPARE(leeCopia(ruta), (QStringList{"ok", "VARIOS", "Gómez"}));
        QVERIFY(temporales(casa.carpeta()).isEmpty());
        QTest::keyClick(&frm, Qt::Key_Escape);
        QVERIFY(!frm.isVisible());
    }

    // A copy that fails leaves no temporary file and the earlier copy of the
    // day as it was; the screen says why.
    void unFalloDejaLaCopiaAnterior()
    {
        BaseAjustes b(QStringLiteral("sqlite"));
        CasaPrueba casa;
        const QString ruta = casa.carpeta() + "Torvanela070325.mdb";
        escribe(ruta, "copia buena de esta mañana");
        const QString basura = b.entorno.carpeta() + "Basura.mdb";
        escribe(basura, QByteArray(8192, 'x'));
        try {
            CopiaSQLite(basura, ruta);
            QFAIL("la copia de un fichero que no es una base de datos no debe salir bien");
        } catch (const ErrorBD& e) {
            QCOMPARE(e.Description, "No se pudo copiar la base de datos " + basura
                                        + ": no se puede leer entera. Compruebe que es el fichero de la base de datos "
                                          "del programa y que su disco funciona bien, y repita la copia.");
            QCOMPARE(e.Detalle, QStringLiteral("file is not a database"));
        }
        QCOMPARE(lee(ruta), QByteArray("copia buena de esta mañana"));
        QVERIFY(temporales(casa.carpeta()).isEmpty());

        // Through the screen, to a folder that does not exist.
        Reloj::Fija(QDateTime(QDate(2025, 3, 7), QTime(10, 0)));
        qputenv("HOME", QFile::encodeName(casa.carpeta() + "no/existe"));
        CopiaSeguridadFrm frm;
        frm.BtnGrabar_Click();
        QCOMPARE(b.guion.textos.size(), 1);
        QCOMPARE(b.guion.textos[0],
                 "Se produjo un error: No se pudo guardar la copia de seguridad en el fichero " + casa.carpeta()
                     + "no/existe/Torvanela070325.mdb: la carpeta " + casa.carpeta()
                     + "no no existe. Las copias se guardan en la carpeta personal del usuario del equipo: pida a "
                       "quien mantiene el equipo que la cree o le dé permiso para escribir en ella, y repita la copia.");
        QCOMPARE(b.guion.detalles[0], QString::fromLocal8Bit(std::strerror(ENOENT)));
        QCOMPARE(b.guion.titulos[0], QStringLiteral("Error con la Base de Datos"));
        QCOMPARE(gConexion->State(), int(Conexion::Abierta));
    }

    // A home folder the copy cannot be written in is named, with what to do,
    // on both engines; the system's or pg_dump's words (which name only the
    // hidden temporary file) go under the details. The day's earlier copy
    // stays and nothing is left behind.
    void carpetaQueNoSeEscribe_data()
    {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<QString>("casa");   // "%1": the test's own folder
        QTest::addColumn<QString>("motivo"); // "%1": the test's own folder
        for (const QString& m : MotoresDePrueba()) {
            QTest::newRow(qPrintable(m + " bajo un fichero"))
                << m << "%1un_fichero/copias/" << "%1un_fichero no es una carpeta, sino un fichero.";
            QTest::newRow(qPrintable(m + " sin permiso"))
                << m << carpetaSinPermiso()
                << "este usuario no tiene permiso para escribir en la carpeta " + QDir::cleanPath(carpetaSinPermiso())
                       + " o en el fichero.";
        }
    }
    void carpetaQueNoSeEscribe()
    {
        QFETCH(QString, motor);
        QFETCH(QString, casa);
        QFETCH(QString, motivo);
        BaseAjustes b(motor);
        CasaPrueba propia;
        escribe(propia.carpeta() + "un_fichero", "no soy una carpeta");
        casa = casa.arg(propia.carpeta());
        qputenv("HOME", QFile::encodeName(casa));
        Reloj::Fija(QDateTime(QDate(2025, 3, 7), QTime(10, 0)));
        CopiaSeguridadFrm frm;
        QCOMPARE(frm.rutaCopia().left(casa.size()), casa);
        frm.BtnGrabar_Click();
        QCOMPARE(b.guion.textos.size(), 1);
        QCOMPARE(b.guion.textos[0],
                 "Se produjo un error: No se pudo guardar la copia de seguridad en el fichero " + frm.rutaCopia() + ": "
                     + motivo.arg(propia.carpeta())
                     + " Las copias se guardan en la carpeta personal del usuario del equipo: pida a quien mantiene el "
                       "equipo que la cree o le dé permiso para escribir en ella, y repita la copia.");
        QVERIFY2(!b.guion.detalles[0].isEmpty(), "the system's words go under the details");
        QVERIFY(!b.guion.textos[0].contains(PrefijoTemporalCopia));
        QVERIFY(temporales(propia.carpeta()).isEmpty());
        QCOMPARE(gConexion->State(), int(Conexion::Abierta));
    }

    // A copy that outgrows what the process may write (a file-size limit;
    // a full disk is told the same way) says so in Spanish, with the
    // engine's or pg_dump's words under the details, and leaves the day's
    // earlier copy as it was. The copy runs in a child process that has the
    // limit.
    void copiaSobreElLimiteDeTamano_data()
    {
        QTest::addColumn<QString>("motor");
        FilasPorMotor();
    }
    void copiaSobreElLimiteDeTamano()
    {
        QFETCH(QString, motor);
        BaseAjustes b(motor);
        b.c().Execute("insert into CLIENTES (COD_CLIENTE, APELLIDOS, CIF, FECHA_ALTA) with recursive n(i) as (select 10 "
                      "union all select i + 1 from n where i < 3000) select i, 'Apellido largo de cliente ' || i, 'X', "
                      + b.c().dialecto().Fecha(QDate(2025, 3, 7)) + " from n");
        CasaPrueba casa;
        const QString ruta = casa.carpeta() + NombreCopia(QDate(2025, 3, 7), b.c());
        escribe(ruta, "copia buena de esta mañana");
        const auto hijo = empiezaCopiaHija(b.bd->origen(), ruta, 16384);
        QVERIFY(hijo);
        const FalloHijo fallo = terminaCopiaHija(*hijo);
        QCOMPARE(fallo.descripcion,
                 "No se pudo guardar la copia de seguridad en el fichero " + ruta
                     + ": el fichero ha llegado al mayor tamaño que el sistema deja escribir a este programa. Guárdelo "
                       "en otro disco, o pida a quien mantiene el equipo que quite ese límite, y repita la operación.");
        QVERIFY2(fallo.detalle.contains(motor == QLatin1String("sqlite") ? QStringLiteral("disk I/O error")
                                                                         : QStringLiteral("File too large")),
                 qPrintable(fallo.detalle));
        QCOMPARE(lee(ruta), QByteArray("copia buena de esta mañana"));
        QVERIFY(temporales(casa.carpeta()).isEmpty());

        // Without the limit the same copy is made.
        const auto libre = empiezaCopiaHija(b.bd->origen(), ruta);
        QVERIFY(libre);
        QCOMPARE(terminaCopiaHija(*libre).descripcion, QString());
        QVERIFY(lee(ruta).size() > 16384);
    }

    // The server cut off or not there: the program's sentence naming the
    // server, pg_dump's own words under the details; the earlier copy stays.
    void servidorCortadoDuranteLaCopia()
    {
        if (!MotoresDePrueba().contains(QStringLiteral("postgresql")))
            QSKIP("Needs the PostgreSQL server (TORVANELA_TEST_PG).");
        BaseAjustes b(QStringLiteral("postgresql"));
        CasaPrueba casa;
        const QString ruta = casa.carpeta() + "Torvanela070325.backup";
        escribe(ruta, "copia buena de esta mañana");
        const QUrl url(b.bd->origen());
        const QString servidor = url.host() + ":" + QString::number(url.port(5432));
        const QString cortado = "No se pudo copiar la base de datos: se perdió la conexión con el servidor %1, o no "
                                "responde. Compruebe que el servidor está en marcha y que este equipo llega a él por la "
                                "red, y repita la copia; la copia anterior del día, si la hay, sigue como estaba.";

        // Cut while pg_dump waits for a table another session holds.
        {
            Conexion otra;
            otra.Open(b.bd->origen());
            Transaccion t(otra);
            otra.Execute("lock table CLIENTES in access exclusive mode");
            const auto hijo = empiezaCopiaHija(b.bd->origen(), ruta);
            QVERIFY(hijo);
            const QString espera = "select pid from pg_stat_activity where application_name = 'pg_dump' and "
                                   "wait_event_type = 'Lock'";
            QVERIFY(QTest::qWaitFor([&] { return !b.c().Consulta(espera).filas.empty(); }, 30000));
            b.c().Consulta("select pg_terminate_backend(pid) from pg_stat_activity where application_name = 'pg_dump'");
            const FalloHijo fallo = terminaCopiaHija(*hijo);
            QCOMPARE(fallo.descripcion, cortado.arg(servidor));
            QVERIFY2(fallo.detalle.startsWith("pg_dump: "), qPrintable(fallo.detalle));
        }
        QCOMPARE(lee(ruta), QByteArray("copia buena de esta mañana"));
        QVERIFY(temporales(casa.carpeta()).isEmpty());

        // A server that is not there at all, through the screen.
        QUrl parado(url);
        parado.setPort(1);
        try {
            CopiaPostgreSQL(parado.toString(), ruta);
            QFAIL("no server, no copy");
        } catch (const ErrorBD& e) {
            QCOMPARE(e.Description, cortado.arg(url.host() + ":1"));
            QVERIFY2(e.Detalle.contains("Connection refused"), qPrintable(e.Detalle));
        }
        QCOMPARE(lee(ruta), QByteArray("copia buena de esta mañana"));
        QVERIFY(temporales(casa.carpeta()).isEmpty());
    }

    // The temporary file of a copy whose process is gone is removed by the
    // next copy; that of a process still running is left alone.
    void restosDeCopiasMatadas()
    {
        BaseAjustes b(QStringLiteral("sqlite"));
        CasaPrueba casa;
        QProcess vivo;
        vivo.start("sleep", {"30"});
        QVERIFY(vivo.waitForStarted());
        // No process has that number (above the kernel's largest).
        const QString restoMuerto = casa.carpeta() + PrefijoTemporalCopia + "2147483000-1.tmp";
        const QString restoVivo = casa.carpeta() + PrefijoTemporalCopia + QString::number(vivo.processId()) + "-2.tmp";
        escribe(restoMuerto, "a medias");
        escribe(restoVivo, "en curso");
        CopiaSQLite(b.bd->origen(), casa.carpeta() + "Torvanela070325.mdb");
        QCOMPARE(temporales(casa.carpeta()), QStringList{QFileInfo(restoVivo).fileName()});
        vivo.kill();
        vivo.waitForFinished();
    }

    void copiaPostgreSQL()
    {
        if (qEnvironmentVariableIsEmpty("TORVANELA_TEST_PG")) {
            if (!qEnvironmentVariableIsEmpty("CI"))
                QFAIL("CI sin servidor PostgreSQL: falta TORVANELA_TEST_PG");
            QSKIP("sin servidor PostgreSQL");
        }
        BaseAjustes b(QStringLiteral("postgresql"));
        CasaPrueba casa;
        Reloj::Fija(QDateTime(QDate(2025, 3, 7), QTime(9, 0)));
        CopiaSeguridadFrm frm;
        QCOMPARE(frm.rutaCopia(), casa.carpeta() + "Torvanela070325.backup");
        frm.BtnGrabar_Click();
        QCOMPARE(b.guion.textos, QStringList{"La base de datos se copió correctamente."});
        QProcess lista;
        lista.start("pg_restore", {"--list", frm.rutaCopia()});
        QVERIFY(lista.waitForFinished());
        QCOMPARE(lista.exitCode(), 0);
        QVERIFY(lista.readAllStandardOutput().contains("TABLE DATA public clientes"));

        // pg_dump fails: the database is named, pg_dump's own words go under
        // the details and the copy stays.
        const QByteArray antes = lee(frm.rutaCopia());
        QUrl malo(b.bd->origen());
        malo.setPath("/no_existe_esta_base");
        try {
            CopiaPostgreSQL(malo.toString(), frm.rutaCopia());
            QFAIL("una base que no existe no se copia");
        } catch (const ErrorBD& e) {
            QCOMPARE(e.Description, QStringLiteral("No se pudo copiar la base de datos no_existe_esta_base del servidor "
                                                   "%1:%2: el servidor no la dejó copiar. Compruebe que la base de "
                                                   "datos existe y que su usuario puede leerla entera, y repita la "
                                                   "copia; el motivo exacto está en los detalles de este mensaje.")
                                        .arg(malo.host())
                                        .arg(malo.port(5432)));
            QVERIFY2(e.Detalle.contains("no_existe_esta_base"), qPrintable(e.Detalle));
        }
        QCOMPARE(lee(frm.rutaCopia()), antes);
        QVERIFY(temporales(casa.carpeta()).isEmpty());
    }

    // The password reaches pg_dump in its environment, never on its command
    // line; a missing pg_dump is named in the message.
    void pgDumpSinClaveEnLaLineaYAusente()
    {
        QTemporaryDir destino;
        const QString ruta = destino.path() + "/Torvanela070325.backup";
        {
            PgDumpFalso falso(
                "echo \"$@\" > \"$(dirname \"$0\")/argumentos\"\n"
                "echo \"$PGPASSWORD\" > \"$(dirname \"$0\")/clave\"\n"
                "for a in \"$@\"; do case \"$a\" in --file=*) echo volcado > \"${a#--file=}\";; esac; done\n");
            CopiaPostgreSQL("postgresql://tienda:s3creta@servidor:5433/caja", ruta);
            const QByteArray argumentos = lee(falso.dir.path() + "/argumentos");
            QVERIFY(!argumentos.contains("s3creta"));
            QVERIFY(argumentos.contains("--format=custom"));
            QVERIFY(argumentos.contains("--host=servidor --port=5433 --username=tienda --dbname=caja"));
            QCOMPARE(lee(falso.dir.path() + "/clave"), QByteArray("s3creta\n"));
            QCOMPARE(lee(ruta), QByteArray("volcado\n"));
        }
        {
            PgDumpFalso sinPrograma{QByteArray()};
            try {
                CopiaPostgreSQL("postgresql://tienda:s3creta@servidor:5433/caja", ruta);
                QFAIL("sin pg_dump no hay copia");
            } catch (const ErrorBD& e) {
                QCOMPARE(e.Description, QStringLiteral("No se encontró el programa pg_dump, que copia la base de datos "
                                                       "del servidor. Instale el cliente de PostgreSQL y vuelva a "
                                                       "intentarlo."));
            }
            QCOMPARE(lee(ruta), QByteArray("volcado\n"));
        }
    }
};

QTEST_MAIN(TestCopiaSeguridad)
#include "tst_copiaseguridad.moc"
