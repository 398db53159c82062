/*
 * Gives a test surroundings of its own: scripted answers for message and input boxes, a temporary
 * folder with environment variables and settings paths pointing into it, and a new database on
 * SQLite or PostgreSQL. TORVANELA_TEST_PG decides whether the row functions offer the server to
 * QtTest, and is also the URL the server databases are created and dropped through. GuionMensajes
 * doubles as a check, since its destructor fails the running test when a box was shown with a
 * transaction open.
 */
#include "Entorno.h"
#include "platform/MensajesAplazados.h"

#include <QDir>
#include <QSettings>
#include <QTest>
#include <QUrl>
#include <QUuid>

GuionMensajes::GuionMensajes()
{
    MensajesEnTransaccion();
    // Both answerers write into this object through `this`, so they must not stay installed after
    // it is gone; the destructor takes them out.
    InstalaRespuestas(
        [this](const QString& texto, int b, const QString& titulo) {
            textos << texto;
            botones << b;
            titulos << titulo;
            detalles << DetallesMsgBox();
            // With no planned answer the low three bits, which tell the button set, pick the
            // reply; the icon bits are masked off first so that they cannot spoil the comparison.
            return m_respuestas.isEmpty() ? ((b & 0x7) == vbYesNo || (b & 0x7) == vbYesNoCancel ? vbYes
                                             : (b & 0x7) == vbAbortRetryIgnore ? vbAbort
                                             : (b & 0x7) == vbRetryCancel ? vbRetry : vbOK)
                                          : m_respuestas.takeFirst();
        },
        [this](const QString& texto, const QString&, const QString& defecto) {
            preguntas << texto;
            return m_entradas.isEmpty() ? defecto : m_entradas.takeFirst();
        });
}

GuionMensajes::~GuionMensajes()
{
    // A box kept while a transaction was open is shown from the event loop:
    // answered here, not by the next test's answerer (or by none, which
    // would wait on a real box).
    if (HayMensajesAplazados())
        QTest::qWaitFor([] { return !HayMensajesAplazados(); });
    InstalaRespuestas(nullptr, nullptr);
    // A box asked with a transaction open holds other tills for as long as
    // the user takes: every test that answers boxes fails on one.
    const QStringList enTransaccion = MensajesEnTransaccion();
    // Outside a test function there is nothing to fail, and a test that has already failed keeps
    // its first, more telling message.
    if (!enTransaccion.isEmpty() && QTest::currentTestFunction() && !QTest::currentTestFailed())
        QTest::qFail(qPrintable(QStringLiteral("Mensaje mostrado con una transacción abierta: ") + enTransaccion.join(QStringLiteral(" | "))),
                     __FILE__, __LINE__);
}

EntornoPrueba::EntornoPrueba()
{
    const QString base = m_dir.path();
    QDir().mkpath(base + QStringLiteral("/programa"));
    QDir().mkpath(base + QStringLiteral("/ajustes"));
    QDir().mkpath(base + QStringLiteral("/run"));
    // The XDG rules want the runtime directory open to its owner alone (0700).
    QFile::Permissions p = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    QFile::setPermissions(base + QStringLiteral("/run"), p);
    qputenv("TORVANELA_PROGRAMA", QFile::encodeName(carpeta()));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(base + QStringLiteral("/run")));
    qputenv("TORVANELA_REGIONAL_COMUN", QFile::encodeName(base + QStringLiteral("/ajustes/comun/Regional.ini")));
    // QSettings objects that already exist keep their old path, so this has to run before the
    // program opens its settings.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, base + QStringLiteral("/ajustes"));
    QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope, base + QStringLiteral("/ajustes/sistema"));
}

EntornoPrueba::~EntornoPrueba() = default;

QString EntornoPrueba::carpeta() const
{
    return m_dir.path() + QStringLiteral("/programa/");
}

QStringList MotoresDePrueba()
{
    QStringList motores{QStringLiteral("sqlite")};
    if (!qEnvironmentVariableIsEmpty("TORVANELA_TEST_PG"))
        motores << QStringLiteral("postgresql");
    return motores;
}

void FilasPorMotor()
{
    // The failure is recorded without leaving the function, so the SQLite row is still added
    // below.
    if (qEnvironmentVariableIsEmpty("TORVANELA_TEST_PG") && !qEnvironmentVariableIsEmpty("CI"))
        QTest::qFail("CI sin servidor PostgreSQL: falta TORVANELA_TEST_PG", __FILE__, __LINE__);
    for (const QString& m : MotoresDePrueba())
        QTest::newRow(qPrintable(m)) << m;
}

bool HayServidorDePrueba()
{
    if (MotoresDePrueba().contains(QStringLiteral("postgresql")))
        return true;
    if (!qEnvironmentVariableIsEmpty("CI"))
        QTest::qFail("CI sin servidor PostgreSQL: falta TORVANELA_TEST_PG", __FILE__, __LINE__);
    else
        // A function left with no data row at all makes QtTest abort the whole program.
        QTest::qSkip("sin servidor PostgreSQL", __FILE__, __LINE__);
    return false;
}

void FilaDelServidor()
{
    QTest::addColumn<QString>("motor");
    if (HayServidorDePrueba())
        QTest::newRow("postgresql") << QStringLiteral("postgresql");
}

void FilasPorMotorYCaso(const char* caso, const char* sin, const char* con)
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<bool>(caso);
    for (const QString& m : MotoresDePrueba()) {
        QTest::newRow(qPrintable(m + QLatin1Char(' ') + QString::fromUtf8(sin))) << m << false;
        QTest::newRow(qPrintable(m + QLatin1Char(' ') + QString::fromUtf8(con))) << m << true;
    }
}

BaseDatosPrueba::BaseDatosPrueba(const QString& motor, const QString& carpeta, const QString& archivo)
{
    if (motor == QLatin1String("sqlite")) {
        m_origen = carpeta + archivo;
        // A file left by an earlier object with the same name would bring its tables along.
        QFile::remove(m_origen);
    } else {
        const QString servidor = qEnvironmentVariable("TORVANELA_TEST_PG");
        // Id128 gives 32 hexadecimal digits without braces or hyphens. With the letter in front
        // the name needs no quotes in SQL, and it is lower case already, so the server's folding
        // leaves it equal to the one in the URL.
        m_nombrePg = QStringLiteral("t_") + QUuid::createUuid().toString(QUuid::Id128);
        Conexion admin;
        admin.Open(servidor);
        admin.Execute(QStringLiteral("CREATE DATABASE %1").arg(m_nombrePg));
        admin.Close();
        // Only the path changes: user, host, port and options stay those of the server's URL.
        QUrl url(servidor);
        url.setPath(QLatin1Char('/') + m_nombrePg);
        m_origen = url.toString();
    }
    m_conexion = std::make_unique<Conexion>();
    m_conexion->Open(m_origen);
}

BaseDatosPrueba::~BaseDatosPrueba()
{
    // This object's own session closes before the drop; FORCE ends those that others still hold on
    // the database.
    m_conexion.reset();
    if (!m_nombrePg.isEmpty()) {
        // An exception leaving a destructor would end the program, so a failed drop is passed
        // over.
        try {
            Conexion admin;
            admin.Open(qEnvironmentVariable("TORVANELA_TEST_PG"));
            admin.Execute(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_nombrePg));
        } catch (const ErrorBD&) {
        }
    }
}

void fallaAlEscribir(Conexion& c, const QString& motor, const QString& tabla, const QString& suceso,
                     const QString& mensaje, const QString& cuando)
{
    // The name comes from the table alone (STOCK gives falla_stock), so a table takes one such
    // trigger at a time.
    const QString nombre = QStringLiteral("falla_") + tabla.toLower();
    if (motor == QLatin1String("sqlite")) {
        // ABORT undoes the failing statement but leaves the transaction open. The message and the
        // condition go into the SQL as they are, so the caller writes them as SQL text.
        c.Execute(QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 %4 BEGIN SELECT RAISE(ABORT, '%5'); END")
                      .arg(nombre, suceso, tabla, cuando.isEmpty() ? QString() : QStringLiteral("WHEN ") + cuando, mensaje));
    } else {
        c.Execute(QStringLiteral("CREATE FUNCTION %1() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION '%2'; END $$ "
                                 "LANGUAGE plpgsql").arg(nombre, mensaje));
        // PostgreSQL wants the condition in parentheses, and FOR EACH ROW is what lets it look at
        // OLD and NEW. Here the exception leaves the whole transaction refused until it is rolled
        // back.
        c.Execute(QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 FOR EACH ROW %4 EXECUTE FUNCTION %1()")
                      .arg(nombre, suceso, tabla, cuando.isEmpty() ? QString() : QStringLiteral("WHEN (%1)").arg(cuando)));
    }
}
