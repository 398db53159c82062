#include "platform/FuncionesSQLite.h"
#include "platform/Reloj.h"
#include "settings/CopiaSeguridadDatos.h"
#include "settings/CopiaSeguridadFrm.h"
#include "settings/tests/BaseAjustes.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <sqlite3.h>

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
            QVERIFY2(e.Description.startsWith("No se pudo copiar la base de datos: "), qPrintable(e.Description));
        }
        QCOMPARE(lee(ruta), QByteArray("copia buena de esta mañana"));
        QVERIFY(temporales(casa.carpeta()).isEmpty());

        // Through the screen, to a folder that does not exist.
        Reloj::Fija(QDateTime(QDate(2025, 3, 7), QTime(10, 0)));
        qputenv("HOME", QFile::encodeName(casa.carpeta() + "no/existe"));
        CopiaSeguridadFrm frm;
        frm.BtnGrabar_Click();
        QCOMPARE(b.guion.textos.size(), 1);
        QVERIFY2(b.guion.textos[0].startsWith("Se produjo un error: No se pudo copiar la base de datos: "),
                 qPrintable(b.guion.textos[0]));
        QCOMPARE(b.guion.titulos[0], QStringLiteral("Error con la Base de Datos"));
        QCOMPARE(gConexion->State(), int(Conexion::Abierta));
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

        // pg_dump fails: its own words reach the user and the copy stays.
        const QByteArray antes = lee(frm.rutaCopia());
        QUrl malo(b.bd->origen());
        malo.setPath("/no_existe_esta_base");
        try {
            CopiaPostgreSQL(malo.toString(), frm.rutaCopia());
            QFAIL("una base que no existe no se copia");
        } catch (const ErrorBD& e) {
            QVERIFY2(e.Description.startsWith("pg_dump no pudo copiar la base de datos: "), qPrintable(e.Description));
            QVERIFY2(e.Description.contains("no_existe_esta_base"), qPrintable(e.Description));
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
                QVERIFY2(e.Description.startsWith("No se encontró el programa pg_dump"), qPrintable(e.Description));
            }
            QCOMPARE(lee(ruta), QByteArray("volcado\n"));
        }
    }
};

QTEST_MAIN(TestCopiaSeguridad)
#include "tst_copiaseguridad.moc"
