#include "platform/AvisoEspera.h"
#include "platform/Conexion.h"
#include "platform/LiteralesSQL.h"
#include "platform/Recordset.h"
#include "platform/Transaccion.h"
#include "platform/Dialecto.h"
#include "platform/Mensajes.h"
#include "platform/MensajesAplazados.h"
#include "platform/VersionServidor.h"
#include "testsupport/Entorno.h"
#include "testsupport/PuenteCortable.h"
#include "testsupport/SesionCortada.h"

#include <QCollator>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QSqlError>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <QUrl>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <future>
#include <mutex>
#include <thread>

class TestConexion : public QObject {
    Q_OBJECT

    std::unique_ptr<EntornoPrueba> entorno;
    std::unique_ptr<BaseDatosPrueba> bd;

    void creaTablas(Conexion& c)
    {
        const Dialecto& d = c.dialecto();
        c.Execute(QStringLiteral("CREATE TABLE CLIENTES (COD_CLIENTE %1 NOT NULL, NOMBRE %2, "
                                 "CONSTRAINT \"PK_CLIENTES\" PRIMARY KEY (COD_CLIENTE))")
                      .arg(d.TipoEntero(), d.TipoTexto(40)));
        c.Execute(QStringLiteral("CREATE TABLE TICKETS (NUM_TICKET %1 NOT NULL, COD_CLIENTE %1 NOT NULL, FECHA %2, TOTAL %3, "
                                 "CONSTRAINT \"PK_TICKETS\" PRIMARY KEY (NUM_TICKET), "
                                 "CONSTRAINT \"FK_TICKETS__CLIENTES\" FOREIGN KEY (COD_CLIENTE) REFERENCES CLIENTES (COD_CLIENTE))")
                      .arg(d.TipoEntero(), d.TipoFecha(), d.TipoMoneda()));
        c.Execute(QStringLiteral("INSERT INTO CLIENTES VALUES (1, 'MUÑOZ')"));
        c.Execute(QStringLiteral("INSERT INTO CLIENTES VALUES (2, 'Álvarez')"));
        c.Execute(QStringLiteral("INSERT INTO TICKETS VALUES (1, 1, %1, 12.5)").arg(d.FechaHora(QDateTime(QDate(2026, 3, 7), QTime(14, 5)))));
    }

    // A ticket's lines and invoice: a table pointed at by two others, and
    // one that points at two.
    void creaLineas(Conexion& c)
    {
        const Dialecto& d = c.dialecto();
        c.Execute(QStringLiteral("CREATE TABLE ARTICULOS (COD_ARTICULO %1 NOT NULL, CONSTRAINT \"PK_ARTICULOS\" PRIMARY KEY (COD_ARTICULO))")
                      .arg(d.TipoTexto(20)));
        c.Execute(QStringLiteral("CREATE TABLE LINEAS (NUM_TICKET %1 NOT NULL, NUM_LINEA %1 NOT NULL, COD_ARTICULO %2 NOT NULL, "
                                 "CONSTRAINT \"PK_LINEAS\" PRIMARY KEY (NUM_TICKET, NUM_LINEA), "
                                 "CONSTRAINT \"FK_LINEAS__TICKETS\" FOREIGN KEY (NUM_TICKET) REFERENCES TICKETS (NUM_TICKET), "
                                 "CONSTRAINT \"FK_LINEAS__ARTICULOS\" FOREIGN KEY (COD_ARTICULO) REFERENCES ARTICULOS (COD_ARTICULO))")
                      .arg(d.TipoEntero(), d.TipoTexto(20)));
        c.Execute(QStringLiteral("CREATE INDEX IX_LINEAS_ARTICULO ON LINEAS (COD_ARTICULO)"));
        c.Execute(QStringLiteral("CREATE TABLE FACTURAS (NUM_FACTURA %1 NOT NULL, NUM_TICKET %1 NOT NULL, "
                                 "CONSTRAINT \"PK_FACTURAS\" PRIMARY KEY (NUM_FACTURA), "
                                 "CONSTRAINT \"FK_FACTURAS__TICKETS\" FOREIGN KEY (NUM_TICKET) REFERENCES TICKETS (NUM_TICKET))")
                      .arg(d.TipoEntero()));
        c.Execute(QStringLiteral("CREATE INDEX IX_FACTURAS_TICKET ON FACTURAS (NUM_TICKET)"));
    }

    // The program's sessions on the test database end, as in a server
    // restart; with `admite` false no new one is let in until it is set true.
    struct Servidor {
        Conexion admin;
        QString base;
        explicit Servidor(const QString& origen) : base(QUrl(origen).path().mid(1))
        {
            admin.Open(qEnvironmentVariable("TORVANELA_TEST_PG"));
        }
        ~Servidor()
        {
            try {
                admite(true);
            } catch (const ErrorBD&) {
            }
        }
        void admite(bool si)
        {
            admin.Execute(QStringLiteral("ALTER DATABASE %1 ALLOW_CONNECTIONS %2").arg(base, si ? "true" : "false"));
        }
        void corta()
        {
            const QString suyas = QStringLiteral("from pg_stat_activity where datname = %1").arg(LiteralSQL(base));
            admin.Consulta(QStringLiteral("select pg_terminate_backend(pid) ") + suyas);
            QTRY_COMPARE(admin.Consulta(QStringLiteral("select count(*) ") + suyas).filas[0][0].toInt(), 0);
        }
        // Rows of CLIENTES, read by a session of its own.
        int clientes()
        {
            admite(true);
            QUrl url(qEnvironmentVariable("TORVANELA_TEST_PG"));
            url.setPath(QLatin1Char('/') + base);
            Conexion otra;
            otra.Open(url.toString());
            return otra.Consulta(QStringLiteral("select count(*) from CLIENTES")).filas[0][0].toInt();
        }
    };

private slots:
    void init()
    {
        QFETCH(QString, motor);
        entorno = std::make_unique<EntornoPrueba>();
        bd = std::make_unique<BaseDatosPrueba>(motor, entorno->carpeta());
        creaTablas(bd->conexion());
    }
    void cleanup()
    {
        bd.reset();
        entorno.reset();
    }

    // A server session that ends under the program (a server restart, an
    // administrator) is opened anew: a statement outside a transaction runs
    // once on the new session; one inside a transaction, or its COMMIT, is
    // reported and nothing of the transaction is kept; the next action works.
    // The session's own locks are put back through the reconnection hook.
    void recuperaLaConexionPerdida_data()
    {
        QTest::addColumn<QString>("motor");
        FilasPorMotor();
    }
    void recuperaLaConexionPerdida()
    {
        QFETCH(QString, motor);
        if (motor == QLatin1String("sqlite"))
            return; // only a server session can be lost
        Conexion& c = bd->conexion();
        Conexion admin;
        admin.Open(bd->origen());
        const auto corta = [&] {
            QVERIFY(CortaSesion(c, admin));
        };
        const auto clientes = [&] {
            return admin.Consulta(QStringLiteral("select count(*) from CLIENTES")).filas[0][0].toInt();
        };
        int reconexiones = 0;
        c.AlReconectar([&](Conexion&) { ++reconexiones; });

        corta();
        QCOMPARE(c.Execute(QStringLiteral("INSERT INTO CLIENTES VALUES (3, 'C')")), 1);
        QCOMPARE(reconexiones, 1);
        QCOMPARE(clientes(), 3);
        corta();
        QCOMPARE(Recordset(QStringLiteral("select NOMBRE from CLIENTES where COD_CLIENTE = 3"), c).Campo(0).toString(),
                 QStringLiteral("C"));

        for (const bool enElCommit : {false, true}) {
            c.BeginTrans();
            c.Execute(QStringLiteral("INSERT INTO CLIENTES VALUES (4, 'D')"));
            corta();
            try {
                if (enElCommit)
                    c.CommitTrans();
                else
                    c.Execute(QStringLiteral("INSERT INTO CLIENTES VALUES (5, 'E')"));
                QFAIL("a statement on a lost transaction was reported as done");
            } catch (const ErrorBD& e) {
                QVERIFY2(e.Description.contains(QStringLiteral("La operación en curso no se ha grabado: repítala.")),
                         qPrintable(e.Description));
            }
            QVERIFY(!c.EnTransaccion());
            c.Deshaz(); // what a caller does on the error: harmless now
            QCOMPARE(clientes(), 3);
        }
        QCOMPARE(reconexiones, 4);
        // The action repeated goes through, once.
        c.BeginTrans();
        c.Execute(QStringLiteral("INSERT INTO CLIENTES VALUES (4, 'D')"));
        c.CommitTrans();
        QCOMPARE(clientes(), 4);

        // A session lost while its rows are being walked is reported, not
        // read again from the start: the walker takes no row twice.
        {
            const QString pid = c.Consulta(QStringLiteral("select pg_backend_pid()")).filas[0][0].toString();
            QSet<qint64> vistos;
            bool repetida = false;
            try {
                c.Recorre(QStringLiteral("select i from generate_series(1, 5000000) as s(i)"), [&](std::vector<QVariant>& fila) {
                    if (vistos.isEmpty())
                        admin.Consulta(QStringLiteral("select pg_terminate_backend(%1)").arg(pid));
                    const qint64 i = fila.at(0).toLongLong();
                    repetida = repetida || vistos.contains(i);
                    vistos.insert(i);
                    return true;
                });
                QFAIL("a walk cut short by a lost session was reported as whole");
            } catch (const ErrorBD& e) {
                QVERIFY2(e.Description.contains(QStringLiteral("Se ha perdido la conexión")), qPrintable(e.Description));
            }
            QVERIFY(!repetida);
            QVERIFY(vistos.size() < 5000000);
            QCOMPARE(reconexiones, 5);
            QCOMPARE(clientes(), 4);
            QCOMPARE(c.Consulta(QStringLiteral("select count(*) from CLIENTES")).filas[0][0].toInt(), 4);
        }

        // A connection closed on purpose stays closed.
        c.Close();
        QVERIFY_THROWS_EXCEPTION(ErrorBD, c.Execute(QStringLiteral("select 1")));
    }

    // A server that cannot be reached for a while (restarted, refusing new
    // sessions) leaves the program's connection trying again at each action,
    // however many tries fail: once the server is back the next action opens a
    // new session and goes through, whichever way it reaches the database.
    void reconectaCuandoVuelveElServidor_data()
    {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<QString>("accion");
        for (const QString& m : MotoresDePrueba())
            if (m != QLatin1String("sqlite")) // only a server session can be lost
                for (const char* a : {"escribe", "enlaza", "lee", "transacción", "sesión propia"})
                    QTest::newRow(qPrintable(m + QLatin1Char(' ') + QString::fromUtf8(a))) << m << QString::fromUtf8(a);
        if (MotoresDePrueba().size() == 1)
            QTest::newRow("sqlite") << QStringLiteral("sqlite") << QString();
    }
    void reconectaCuandoVuelveElServidor()
    {
        QFETCH(QString, accion);
        if (accion.isEmpty())
            QSKIP("only a server session can be lost");
        Conexion& c = bd->conexion();
        Servidor servidor(bd->origen());
        int vez = 0;
        const auto actua = [&] {
            const QString nombre = QStringLiteral("N%1").arg(++vez);
            const QString sql = QStringLiteral("UPDATE CLIENTES SET NOMBRE = '%1' WHERE COD_CLIENTE = 2").arg(nombre);
            if (accion == QLatin1String("escribe")) {
                QCOMPARE(c.Execute(sql), 1);
            } else if (accion == QLatin1String("enlaza")) {
                QCOMPARE(c.Execute(QStringLiteral("UPDATE CLIENTES SET NOMBRE = ? WHERE COD_CLIENTE = 2"), {nombre}), 1);
            } else if (accion == QLatin1String("lee")) {
                QCOMPARE(Recordset(QStringLiteral("select count(*) from CLIENTES"), c).Campo(0).toInt(), 2);
            } else if (accion == QLatin1String("transacción")) {
                Transaccion t(c);
                QCOMPARE(c.Execute(sql), 1);
                t.Confirma();
            } else {
                const QString cuenta = QStringLiteral("select count(*) from CLIENTES");
                QSqlQuery q(c.Sesion());
                if (!q.exec(cuenta))
                    throw c.TraduceError(q.lastError(), cuenta);
                QVERIFY(q.next());
                QCOMPARE(q.value(0).toInt(), 2);
            }
        };
        actua();
        servidor.corta();
        servidor.admite(false);
        for (int intento = 0; intento < 3; ++intento) {
            try {
                actua();
                QFAIL("an action went through with the server refusing sessions");
            } catch (const ErrorBD& e) {
                QVERIFY2(e.Description.startsWith(QStringLiteral("Se ha perdido la conexión con el servidor de la base de datos")),
                         qPrintable(e.Description));
                QVERIFY2(!e.Detalle.isEmpty() && !e.Description.contains(e.Detalle), qPrintable(e.Detalle));
            }
        }
        QCOMPARE(c.State(), int(Conexion::Abierta)); // not closed: each action tries again
        servidor.admite(true);
        actua();
        actua();
        QCOMPARE(c.State(), int(Conexion::Abierta));
    }

    // A transaction lost with its session takes what it wrote with it. Until
    // the code that began it ends it, nothing more is run on the connection,
    // so that the rest of that work is never written on its own in autocommit
    // on the new session; the commit says nothing was kept. Then the next
    // action works, whether the server came back at once or later.
    void transaccionPerdidaNoSigueSinElla_data()
    {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<bool>("tardaEnVolver");
        for (const QString& m : MotoresDePrueba())
            if (m != QLatin1String("sqlite"))
                for (const bool tarda : {false, true})
                    QTest::newRow(qPrintable(m + (tarda ? " servidor tarda" : " servidor vuelve"))) << m << tarda;
        if (MotoresDePrueba().size() == 1)
            QTest::newRow("sqlite") << QStringLiteral("sqlite") << false;
    }
    void transaccionPerdidaNoSigueSinElla()
    {
        QFETCH(QString, motor);
        QFETCH(bool, tardaEnVolver);
        if (motor == QLatin1String("sqlite"))
            QSKIP("only a server session can be lost");
        Conexion& c = bd->conexion();
        Servidor servidor(bd->origen());
        const QString transaccionPerdida = QStringLiteral("La operación en curso se perdió con la conexión");
        const auto rechaza = [&](const std::function<void()>& hacer, const QString& empieza) {
            try {
                hacer();
                QFAIL("a statement ran after its transaction was lost");
            } catch (const ErrorBD& e) {
                QVERIFY2(e.Description.startsWith(empieza), qPrintable(e.Description));
            }
        };
        for (const bool confirma : {false, true}) {
            {
                Transaccion t(c);
                c.Execute(QStringLiteral("INSERT INTO CLIENTES VALUES (10, 'A')"));
                servidor.corta();
                if (tardaEnVolver)
                    servidor.admite(false);
                rechaza([&] { c.Execute(QStringLiteral("INSERT INTO CLIENTES VALUES (11, 'B')")); },
                        QStringLiteral("Se ha perdido la conexión con el servidor"));
                servidor.admite(true);
                // What a caller might go on with after catching that.
                rechaza([&] { c.Execute(QStringLiteral("INSERT INTO CLIENTES VALUES (12, 'C')")); }, transaccionPerdida);
                rechaza([&] { c.Execute(QStringLiteral("INSERT INTO CLIENTES VALUES (?, ?)"), {13, QStringLiteral("D")}); },
                        transaccionPerdida);
                rechaza([&] { c.Consulta(QStringLiteral("select count(*) from CLIENTES")); }, transaccionPerdida);
                rechaza([&] { c.Sesion(); }, transaccionPerdida);
                rechaza([&] { c.BeginTrans(); }, transaccionPerdida);
                QCOMPARE(servidor.clientes(), 2);
                if (confirma)
                    rechaza([&] { t.Confirma(); }, transaccionPerdida);
            }
            QCOMPARE(servidor.clientes(), 2);
            QCOMPARE(c.Execute(QStringLiteral("UPDATE CLIENTES SET NOMBRE = 'Otro' WHERE COD_CLIENTE = 2")), 1);
            Transaccion t(c);
            c.Execute(QStringLiteral("INSERT INTO CLIENTES VALUES (14, 'E')"));
            t.Confirma();
            QCOMPARE(servidor.clientes(), 3);
            c.Execute(QStringLiteral("DELETE FROM CLIENTES WHERE COD_CLIENTE = 14"));
        }
    }

    // A database that cannot be opened is told in Spanish; what the engine
    // said goes to the details.
    void sinConexionLoDiceEnEspanol_data()
    {
        QTest::addColumn<QString>("motor");
        FilasPorMotor();
    }
    void sinConexionLoDiceEnEspanol()
    {
        QFETCH(QString, motor);
        const QString origen = motor == QLatin1String("sqlite")
            ? entorno->carpeta() + QStringLiteral("no/existe/Torvanela.mdb")
            : QStringLiteral("postgresql://postgres@127.0.0.1:1/ninguna");
        Conexion c;
        try {
            c.Open(origen);
            QFAIL("a database that is not there was opened");
        } catch (const ErrorBD& e) {
            QVERIFY2(e.Description.startsWith(QStringLiteral("No se puede ")), qPrintable(e.Description));
            QVERIFY2(!e.Detalle.isEmpty() && !e.Description.contains(e.Detalle), qPrintable(e.Detalle));
        }
        QVERIFY_THROWS_EXCEPTION(ErrorBD, c.Execute(QStringLiteral("select 1")));
    }

    // The engine's conditions a cashier can meet, told in Spanish with what to
    // do, the engine's own text kept apart for the details; a NUL pasted into a
    // text is refused before it reaches the engine.
    void condicionesDelMotorEnEspanol_data()
    {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<QString>("prepara");
        QTest::addColumn<QString>("sentencia");
        QTest::addColumn<QString>("empieza");
        const QString soloLectura = QStringLiteral("La base de datos solo se puede leer: no se ha grabado nada.");
        const QString control = QStringLiteral("El texto escrito contiene un carácter de control invisible");
        const QString nul = QStringLiteral("INSERT INTO CLIENTES VALUES (9, 'a") + QChar(0) + QStringLiteral("b')");
        for (const QString& m : MotoresDePrueba()) {
            const bool lite = m == QLatin1String("sqlite");
            QTest::newRow(qPrintable(m + " NUL pegado")) << m << QString() << nul << control;
            QTest::newRow(qPrintable(m + " NUL al buscar")) << m << QString()
                << (QStringLiteral("select * from CLIENTES where NOMBRE = 'a") + QChar(0) + QStringLiteral("'")) << control;
            QTest::newRow(qPrintable(m + " solo lectura"))
                << m << (lite ? QStringLiteral("PRAGMA query_only=ON") : QStringLiteral("SET default_transaction_read_only = on"))
                << QStringLiteral("INSERT INTO CLIENTES VALUES (9, 'x')") << soloLectura;
            if (lite)
                QTest::newRow(qPrintable(m + " disco lleno"))
                    << m << QStringLiteral("PRAGMA max_page_count=1")
                    << QStringLiteral("INSERT INTO CLIENTES VALUES (9, '%1')").arg(QString(5000, QLatin1Char('x')))
                    << QStringLiteral("El disco de la base de datos está lleno");
            else
                QTest::newRow(qPrintable(m + " ocupada"))
                    << m << QStringLiteral("SET lock_timeout = '50ms'")
                    << QStringLiteral("UPDATE CLIENTES SET NOMBRE = 'y' WHERE COD_CLIENTE = 1")
                    << QStringLiteral("La base de datos está ocupada por otro puesto");
        }
    }
    void condicionesDelMotorEnEspanol()
    {
        QFETCH(QString, motor);
        QFETCH(QString, prepara);
        QFETCH(QString, sentencia);
        QFETCH(QString, empieza);
        Conexion& c = bd->conexion();
        Conexion otra; // holds the row a busy case waits for
        if (empieza.startsWith(QStringLiteral("La base de datos está ocupada"))) {
            otra.Open(bd->origen());
            otra.BeginTrans();
            otra.Execute(QStringLiteral("UPDATE CLIENTES SET NOMBRE = 'z' WHERE COD_CLIENTE = 1"));
        }
        if (!prepara.isEmpty())
            c.Execute(prepara);
        try {
            c.Execute(sentencia);
            QFAIL("the statement went through");
        } catch (const ErrorBD& e) {
            QVERIFY2(e.Description.startsWith(empieza), qPrintable(e.Description));
            QVERIFY2(!e.Description.contains(QChar(0)), "the text was cut short");
            // The engine's words, only in the details.
            const bool llegaAlMotor = !sentencia.contains(QChar(0));
            QCOMPARE(e.Detalle.isEmpty(), !llegaAlMotor);
            QVERIFY2(!llegaAlMotor || !e.Description.contains(e.Detalle.left(12)), qPrintable(e.Description));
            QVERIFY2(e.Description.endsWith(QLatin1Char('.')), qPrintable(e.Description));
        }
        otra.Deshaz();
    }

    // What a typed value can bring about reaches the user in the program's
    // words on both engines: a NUL in a bound value is refused before the
    // engine (nothing stored), a number beyond its column and a statement the
    // engine cannot read get a sentence of their own.
    void valoresQueElMotorNoAdmite_data()
    {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<QString>("sentencia");
        QTest::addColumn<QVariantList>("valores");
        QTest::addColumn<QString>("empieza");
        const QString control = QStringLiteral("El texto escrito contiene un carácter de control invisible");
        const QString grande = QStringLiteral("Un número es demasiado grande");
        const QString ilegible = QStringLiteral("La base de datos no ha podido leer la instrucción");
        const QString inserta = QStringLiteral("INSERT INTO CLIENTES VALUES (?, ?)");
        for (const QString& m : MotoresDePrueba()) {
            const bool lite = m == QLatin1String("sqlite");
            QTest::newRow(qPrintable(m + " NUL enlazado")) << m << inserta
                << QVariantList{9, QStringLiteral("a") + QChar(0) + QStringLiteral("b")} << control;
            QTest::newRow(qPrintable(m + " NUL al final")) << m << QStringLiteral("UPDATE CLIENTES SET NOMBRE = ?")
                << QVariantList{QStringLiteral("x") + QChar(0)} << control;
            // SQLite keeps any whole number in its column: its overflow is that of a sum.
            QTest::newRow(qPrintable(m + " número fuera de rango"))
                << m
                << (lite ? QStringLiteral("INSERT INTO CLIENTES SELECT sum(N), 'x' FROM "
                                          "(SELECT 9223372036854775807 AS N UNION ALL SELECT 1)")
                         : QStringLiteral("INSERT INTO CLIENTES VALUES (99999999999, 'x')"))
                << QVariantList{} << grande;
            if (!lite)
                QTest::newRow(qPrintable(m + " fuera de rango enlazado"))
                    << m << QStringLiteral("UPDATE CLIENTES SET COD_CLIENTE = COD_CLIENTE + ? WHERE COD_CLIENTE = 2")
                    << QVariantList{qlonglong(3000000000)} << grande;
            QTest::newRow(qPrintable(m + " sintaxis")) << m << QStringLiteral("INSERT INTO CLIENTES VALUES (9, 'a)")
                                                       << QVariantList{} << ilegible;
        }
    }
    void valoresQueElMotorNoAdmite()
    {
        QFETCH(QString, sentencia);
        QFETCH(QVariantList, valores);
        QFETCH(QString, empieza);
        Conexion& c = bd->conexion();
        const auto clientes = [&c] {
            return c.Consulta(QStringLiteral("SELECT COD_CLIENTE, NOMBRE FROM CLIENTES ORDER BY 1")).filas;
        };
        const auto antes = clientes();
        try {
            if (valores.isEmpty())
                c.Execute(sentencia);
            else
                c.Execute(sentencia, valores);
            QFAIL("the statement went through");
        } catch (const ErrorBD& e) {
            QVERIFY2(e.Description.startsWith(empieza), qPrintable(e.Description));
            QVERIFY2(!e.Description.contains(QChar(0)), "the text was cut short");
            QCOMPARE(clientes(), antes);
        }
        // The connection goes on working.
        c.Execute(QStringLiteral("UPDATE CLIENTES SET NOMBRE = ? WHERE COD_CLIENTE = 1"), {QStringLiteral("Otro")});
        QCOMPARE(c.Consulta(QStringLiteral("SELECT NOMBRE FROM CLIENTES WHERE COD_CLIENTE = 1")).filas[0][0].toString(),
                 QStringLiteral("Otro"));
    }

    // A till whose statement waits for a row another till holds in a long
    // transaction is told after a short wait, in Spanish, instead of
    // freezing; nothing of its own is lost: once the other ends, the same
    // statement goes through. The other till lets go by itself after half a
    // minute, so that a wait without end shows here as a failure.
    void esperaCortaPorUnBloqueo_data()
    {
        QTest::addColumn<QString>("motor");
        FilasPorMotor();
    }
    void esperaCortaPorUnBloqueo()
    {
        const QString origen = bd->origen();
        std::mutex m;
        std::condition_variable cv;
        bool tomada = false, suelta = false;
        std::thread otra([&] {
            Conexion c;
            c.Open(origen);
            c.BeginTrans();
            c.Execute(QStringLiteral("UPDATE CLIENTES SET NOMBRE = 'z' WHERE COD_CLIENTE = 1"));
            std::unique_lock<std::mutex> l(m);
            tomada = true;
            cv.notify_all();
            cv.wait_for(l, std::chrono::seconds(30), [&] { return suelta; });
            c.Deshaz();
        });
        {
            std::unique_lock<std::mutex> l(m);
            cv.wait(l, [&] { return tomada; });
        }
        Conexion& c = bd->conexion();
        QString error, detalle;
        try {
            c.BeginTrans(); // on the file database, this is what waits
            c.Execute(QStringLiteral("UPDATE CLIENTES SET NOMBRE = 'y' WHERE COD_CLIENTE = 1"));
        } catch (const ErrorBD& e) {
            error = e.Description;
            detalle = e.Detalle;
        }
        c.Deshaz();
        {
            std::lock_guard<std::mutex> l(m);
            suelta = true;
        }
        cv.notify_all();
        otra.join();
        QCOMPARE(error, QStringLiteral("La base de datos está ocupada por otro puesto: no se ha grabado nada. "
                                       "Espere unos segundos y repita la operación."));
        QVERIFY2(detalle.contains(QLatin1String(bd->conexion().dialecto().motor() == Motor::SQLite ? "database is locked"
                                                                                                    : "lock timeout")),
                 qPrintable(detalle));
        c.Execute(QStringLiteral("UPDATE CLIENTES SET NOMBRE = 'y' WHERE COD_CLIENTE = 1"));
        Recordset rs(QStringLiteral("select NOMBRE from CLIENTES where COD_CLIENTE = 1"), c);
        QCOMPARE(rs.Campo(0).toString(), QStringLiteral("y"));
    }

    // A till that finds the file held by another till waits for it, and
    // says so once the wait passes a second: a short hold passes in
    // silence. The notice goes with the wait, and the statement goes through.
    void esperaLargaLoDice_data()
    {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<int>("retenidaMs");
        QTest::addColumn<bool>("avisa");
        QTest::newRow("sqlite breve") << QStringLiteral("sqlite") << 300 << false;
        QTest::newRow("sqlite larga") << QStringLiteral("sqlite") << 1500 << true;
    }
    void esperaLargaLoDice()
    {
        QFETCH(int, retenidaMs);
        QFETCH(bool, avisa);
        QStringList avisos;
        InstalaAvisoEspera([&](const QString& texto) { avisos << texto; });
        const auto quita = qScopeGuard([] { InstalaAvisoEspera(nullptr); });
        const QString origen = bd->origen();
        std::promise<void> tomada;
        std::thread otra([&] {
            Conexion c;
            c.Open(origen);
            c.BeginTrans(); // holds the file
            c.Execute(QStringLiteral("INSERT INTO CLIENTES VALUES (9, 'Otro puesto')"));
            tomada.set_value();
            std::this_thread::sleep_for(std::chrono::milliseconds(retenidaMs));
            c.CommitTrans();
        });
        tomada.get_future().wait();
        Conexion& c = bd->conexion();
        QString error;
        bool avisoTrasGrabar = true;
        try {
            c.Execute(QStringLiteral("UPDATE CLIENTES SET NOMBRE = 'y' WHERE COD_CLIENTE = 1"));
            avisoTrasGrabar = AvisoEspera::EnCurso();
        } catch (const ErrorBD& e) {
            error = e.Description;
        }
        otra.join();
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(avisos, avisa ? QStringList{QStringLiteral("Esperando a que otro puesto termine de grabar…")} : QStringList{});
        QVERIFY(!avisoTrasGrabar);
        QCOMPARE(c.Consulta(QStringLiteral("select count(*) from CLIENTES")).filas[0][0].toInt(), 3);
    }

    // On the file database, the order that ignores case puts plain letters,
    // digits and spaces where the Spanish collator does, shortcut or not;
    // mixed with accented names.
    void ordenSinMayusculasComoElColador_data()
    {
        QTest::addColumn<QString>("motor");
        FilasPorMotor();
    }
    void ordenSinMayusculasComoElColador()
    {
        QFETCH(QString, motor);
        if (motor != QLatin1String("sqlite"))
            return; // the server orders with its own collation
        Conexion& c = bd->conexion();
        QStringList nombres{QStringLiteral("Ñu"), QStringLiteral("nube"), QStringLiteral("Óscar"), QStringLiteral("oso")};
        const QString alfabeto = QStringLiteral("aAbBmMnNzZ019 ");
        quint32 semilla = 7;
        for (int i = 0; i < 300; ++i) {
            QString t;
            const int largo = 1 + int(semilla % 6);
            for (int k = 0; k < largo; ++k) {
                semilla = semilla * 1103515245u + 12345u;
                t += alfabeto[int((semilla >> 16) % quint32(alfabeto.size()))];
            }
            nombres << t;
        }
        c.Execute(QStringLiteral("DELETE FROM TICKETS"));
        c.Execute(QStringLiteral("DELETE FROM CLIENTES"));
        for (int i = 0; i < nombres.size(); ++i)
            c.Execute(QStringLiteral("INSERT INTO CLIENTES VALUES (%1, '%2')").arg(i).arg(nombres[i]));
        QStringList leidos;
        for (Recordset rs(QStringLiteral("select NOMBRE from CLIENTES order by %1").arg(c.dialecto().OrdenSinMayusculas("NOMBRE")), c);
             !rs.Eof(); rs.MoveNext())
            leidos << rs.Campo(0).toString().toUpper();
        QCollator colador{QLocale(QLocale::Spanish, QLocale::Spain)};
        colador.setCaseSensitivity(Qt::CaseInsensitive);
        std::stable_sort(nombres.begin(), nombres.end(), [&](const QString& a, const QString& b) {
            const int r = colador.compare(a, b);
            return r != 0 ? r < 0 : a.toUpper() < b.toUpper();
        });
        for (QString& n : nombres)
            n = n.toUpper();
        QCOMPARE(leidos, nombres);
    }

    void erroresDeRestricciones_data()
    {
        QTest::addColumn<QString>("motor");
        FilasPorMotor();
    }
    void erroresDeRestricciones()
    {
        Conexion& c = bd->conexion();
        const auto descripcion = [&](const QString& sql) {
            try {
                c.Execute(sql);
            } catch (const ErrorBD& e) {
                return e.Description;
            }
            return QString();
        };
        const QString duplicado = descripcion(QStringLiteral("INSERT INTO CLIENTES VALUES (1, 'X')"));
        QVERIFY2(duplicado.contains(QLatin1String("PK_CLIENTES")), qPrintable(duplicado));

        const QString padre = descripcion(QStringLiteral("INSERT INTO TICKETS VALUES (2, 99, NULL, 1)"));
        QVERIFY2(padre.contains(QLatin1String("FK_TICKETS__CLIENTES)")) && padre.contains(QLatin1String("padre")),
                 qPrintable(padre));
        QVERIFY(!padre.contains(QLatin1String("PK_")));

        const QString padreUpdate = descripcion(QStringLiteral("UPDATE TICKETS SET COD_CLIENTE = 77"));
        QVERIFY2(padreUpdate.contains(QLatin1String("padre")), qPrintable(padreUpdate));

        const QString hijo = descripcion(QStringLiteral("DELETE FROM CLIENTES WHERE COD_CLIENTE = 1"));
        QVERIFY2(hijo.contains(QLatin1String("FK_TICKETS__CLIENTES)")) && hijo.contains(QLatin1String("hijo")),
                 qPrintable(hijo));

        // Nothing of the failed statements stayed behind.
        Recordset rs(QStringLiteral("select count(*) as N from TICKETS"), c);
        QCOMPARE(rs.Campo(QStringLiteral("n")).toInt(), 1);

        // Of several references a write may break, the one it broke: ticket
        // 1 has lines and no invoice, ticket 2 an invoice and no lines.
        creaLineas(c);
        c.Execute(QStringLiteral("INSERT INTO TICKETS VALUES (2, 2, NULL, 1)"));
        c.Execute(QStringLiteral("INSERT INTO ARTICULOS VALUES ('A')"));
        c.Execute(QStringLiteral("INSERT INTO LINEAS VALUES (1, 1, 'A')"));
        c.Execute(QStringLiteral("INSERT INTO FACTURAS VALUES (1, 2)"));
        const auto padreDe = [](const char* fk, const char* tabla) {
            return QStringLiteral("No existe el registro padre que pide la relación (%1) en la tabla %2.")
                .arg(QLatin1String(fk), QLatin1String(tabla));
        };
        const auto hijoDe = [](const char* fk, const char* tabla) {
            return QStringLiteral("La fila tiene registros hijo por la relación (%1) de la tabla %2.")
                .arg(QLatin1String(fk), QLatin1String(tabla));
        };
        const std::pair<QString, QString> casos[] = {
            {QStringLiteral("DELETE FROM TICKETS WHERE NUM_TICKET = 1"), hijoDe("FK_LINEAS__TICKETS", "LINEAS")},
            {QStringLiteral("delete from \"tickets\" where \"num_ticket\" in (select 2) ;"), hijoDe("FK_FACTURAS__TICKETS", "FACTURAS")},
            {QStringLiteral("DELETE FROM TICKETS WHERE NUM_TICKET = 1 -- la 2 no"), hijoDe("FK_LINEAS__TICKETS", "LINEAS")},
            {QStringLiteral("DELETE FROM TICKETS AS T WHERE T.NUM_TICKET = 2"), hijoDe("FK_FACTURAS__TICKETS", "FACTURAS")},
            {QStringLiteral("DELETE FROM ARTICULOS WHERE COD_ARTICULO = 'A'"), hijoDe("FK_LINEAS__ARTICULOS", "LINEAS")},
            {QStringLiteral("UPDATE TICKETS SET TOTAL = 2, NUM_TICKET = 50 WHERE NUM_TICKET = 2"), hijoDe("FK_FACTURAS__TICKETS", "FACTURAS")},
            {QStringLiteral("UPDATE TICKETS SET COD_CLIENTE = 77, NUM_TICKET = 1 WHERE NUM_TICKET = 1"),
             padreDe("FK_TICKETS__CLIENTES", "TICKETS")},
            {QStringLiteral("INSERT INTO LINEAS VALUES (1, 2, 'NO')"), padreDe("FK_LINEAS__ARTICULOS", "LINEAS")},
            {QStringLiteral("INSERT INTO LINEAS (COD_ARTICULO, NUM_LINEA, NUM_TICKET) VALUES ('A', 3, 99)"),
             padreDe("FK_LINEAS__TICKETS", "LINEAS")},
            {QStringLiteral("INSERT INTO LINEAS (NUM_TICKET, NUM_LINEA, COD_ARTICULO) select NUM_TICKET, 7, 'X, y' from TICKETS"),
             padreDe("FK_LINEAS__ARTICULOS", "LINEAS")},
            {QStringLiteral("UPDATE LINEAS SET COD_ARTICULO = 'A', NUM_TICKET = NUM_TICKET + 98 WHERE NUM_LINEA = 1"),
             padreDe("FK_LINEAS__TICKETS", "LINEAS")},
            {QStringLiteral("UPDATE LINEAS SET NUM_TICKET = 2, COD_ARTICULO = upper('a') || 'b'"), padreDe("FK_LINEAS__ARTICULOS", "LINEAS")},
        };
        for (const auto& [sql, texto] : casos)
            QCOMPARE(descripcion(sql), texto);
        QCOMPARE(c.Consulta(QStringLiteral("select count(*) from LINEAS")).filas[0][0].toInt(), 1);
    }

    // On the file, a write refused by a reference holds the file no longer
    // than the write itself: telling which reference refused it reads the
    // rows by their key and checks no whole table, so another till writing
    // meanwhile is not refused. At a million lines, checking them all took
    // most of a second here; the other till is given a quarter of one, far
    // more than a refused delete by its key holds the file.
    void relacionRotaSinRetenerElFichero_data()
    {
        QTest::addColumn<QString>("motor");
        QTest::newRow("sqlite") << QStringLiteral("sqlite");
    }
    void relacionRotaSinRetenerElFichero()
    {
        Conexion& c = bd->conexion();
        creaLineas(c);
        c.BeginTrans();
        c.Execute(QStringLiteral("INSERT INTO ARTICULOS WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 1000) "
                                 "SELECT 'A' || I FROM N"));
        c.Execute(QStringLiteral("INSERT INTO TICKETS WITH RECURSIVE N(I) AS (SELECT 2 UNION ALL SELECT I + 1 FROM N WHERE I < 200001) "
                                 "SELECT I, 1, NULL, 1 FROM N"));
        c.Execute(QStringLiteral("INSERT INTO LINEAS WITH RECURSIVE N(I) AS (SELECT 0 UNION ALL SELECT I + 1 FROM N WHERE I < 999999) "
                                 "SELECT I / 5 + 1, I % 5, 'A' || (I % 1000 + 1) FROM N"));
        c.Execute(QStringLiteral("INSERT INTO FACTURAS VALUES (1, 200001)"));
        c.CommitTrans();

        QStringList avisos;
        InstalaAvisoEspera([&](const QString& texto) { avisos << texto; });
        const auto quita = qScopeGuard([] { InstalaAvisoEspera(nullptr); });
        const QString origen = bd->origen();
        std::atomic<bool> basta = false;
        std::promise<void> primera;
        QString rechazo;
        int grabadas = 0;
        std::thread otra([&] {
            {
                QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("otro_puesto"));
                db.setDatabaseName(origen);
                db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=250"));
                db.open();
                QSqlQuery q(db);
                while (!basta && rechazo.isEmpty()) {
                    if (!q.exec(QStringLiteral("INSERT INTO CLIENTES VALUES (%1, 'Otro puesto')").arg(100 + grabadas)))
                        rechazo = q.lastError().text();
                    else if (++grabadas == 1)
                        primera.set_value();
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                }
                if (grabadas == 0)
                    primera.set_value();
            }
            QSqlDatabase::removeDatabase(QStringLiteral("otro_puesto"));
        });
        primera.get_future().wait();
        QString ticket, articulo, clave;
        try {
            c.Execute(QStringLiteral("DELETE FROM TICKETS WHERE NUM_TICKET = 100000"));
        } catch (const ErrorBD& e) {
            ticket = e.Description;
        }
        try {
            c.Execute(QStringLiteral("DELETE FROM ARTICULOS WHERE COD_ARTICULO = 'A7'"));
        } catch (const ErrorBD& e) {
            articulo = e.Description;
        }
        try {
            c.Execute(QStringLiteral("UPDATE TICKETS SET NUM_TICKET = 0 WHERE NUM_TICKET = 200000"));
        } catch (const ErrorBD& e) {
            clave = e.Description;
        }
        basta = true;
        otra.join();
        QVERIFY2(rechazo.isEmpty(), qPrintable(rechazo));
        QVERIFY(grabadas > 0);
        QCOMPARE(ticket, QStringLiteral("La fila tiene registros hijo por la relación (FK_LINEAS__TICKETS) de la tabla LINEAS."));
        QCOMPARE(articulo, QStringLiteral("La fila tiene registros hijo por la relación (FK_LINEAS__ARTICULOS) de la tabla LINEAS."));
        QCOMPARE(clave, QStringLiteral("La fila tiene registros hijo por la relación (FK_LINEAS__TICKETS) de la tabla LINEAS."));
    }

    void transaccionSigueUsableTrasUnFallo_data()
    {
        QTest::addColumn<QString>("motor");
        FilasPorMotor();
    }
    void transaccionSigueUsableTrasUnFallo()
    {
        Conexion& c = bd->conexion();
        c.BeginTrans();
        QVERIFY_THROWS_EXCEPTION(ErrorBD, c.BeginTrans()); // never nested
        QCOMPARE(c.EjecutaSinError(QStringLiteral("INSERT INTO CLIENTES VALUES (1, 'X')")), -1);
        QVERIFY(Err::Description().contains(QLatin1String("PK_")));
        QCOMPARE(c.Execute(QStringLiteral("INSERT INTO CLIENTES VALUES (3, 'Y')")), 1);
        c.CommitTrans();
        Err::Clear();

        // Statements before and after a failure all stay in the transaction.
        c.BeginTrans();
        c.Execute(QStringLiteral("INSERT INTO CLIENTES VALUES (10, 'A')"));
        c.Execute(QStringLiteral("INSERT INTO CLIENTES VALUES (11, 'B')"));
        QVERIFY(c.Consulta(QStringLiteral("select * from CLIENTES where COD_CLIENTE >= 10")).filas.size() == 2);
        QCOMPARE(c.EjecutaSinError(QStringLiteral("INSERT INTO TICKETS VALUES (9, 99, NULL, 1)")), -1);
        QCOMPARE(c.Execute(QStringLiteral("INSERT INTO CLIENTES VALUES (12, 'C')")), 1);
        c.CommitTrans();
        Err::Clear();
        QCOMPARE(c.Consulta(QStringLiteral("select * from CLIENTES where COD_CLIENTE >= 10")).filas.size(), size_t(3));
        c.Execute(QStringLiteral("DELETE FROM CLIENTES WHERE COD_CLIENTE >= 10"));

        c.BeginTrans();
        c.Execute(QStringLiteral("INSERT INTO CLIENTES VALUES (4, 'Z')"));
        c.RollbackTrans();
        Recordset rs(QStringLiteral("select COD_CLIENTE from CLIENTES order by COD_CLIENTE"), c);
        QCOMPARE(rs.RecordCount(), 3);
        QCOMPARE(c.Execute(QStringLiteral("UPDATE CLIENTES SET NOMBRE = 'W' WHERE COD_CLIENTE >= 2")), 2);
    }

    void comparacionSinMayusculas_data()
    {
        QTest::addColumn<QString>("motor");
        FilasPorMotor();
    }
    void comparacionSinMayusculas()
    {
        Conexion& c = bd->conexion();
        const Dialecto& d = c.dialecto();
        Recordset igual(QStringLiteral("select COD_CLIENTE from CLIENTES where %1").arg(d.IgualSinMayusculas("NOMBRE", "'muñoz'")), c);
        QCOMPARE(igual.RecordCount(), 1);
        Recordset como(QStringLiteral("select COD_CLIENTE from CLIENTES where %1").arg(d.ComoSinMayusculas("NOMBRE", "'%uñ%'")), c);
        QCOMPARE(como.RecordCount(), 1);
        Recordset acento(QStringLiteral("select COD_CLIENTE from CLIENTES where %1").arg(d.ComoSinMayusculas("NOMBRE", "'álv%'")), c);
        QCOMPARE(acento.RecordCount(), 1);
        Recordset orden(QStringLiteral("select NOMBRE from CLIENTES order by %1").arg(d.OrdenSinMayusculas("NOMBRE")), c);
        QCOMPARE(orden.Campo(QStringLiteral("NOMBRE")).toString(), QStringLiteral("Álvarez"));
    }

    void fechasYAnhos_data()
    {
        QTest::addColumn<QString>("motor");
        FilasPorMotor();
    }
    void fechasYAnhos()
    {
        Conexion& c = bd->conexion();
        const Dialecto& d = c.dialecto();
        Recordset rs(QStringLiteral("select %1 as ANHO, NUM_TICKET from TICKETS where %2 = %3")
                         .arg(d.Anho("FECHA"), d.SoloFecha("FECHA"), d.Fecha(QDate(2026, 3, 7))), c);
        QCOMPARE(rs.RecordCount(), 1);
        QCOMPARE(rs.Campo(QStringLiteral("anho")).toInt(), 2026);
    }

    void recorridoYMarcas_data()
    {
        QTest::addColumn<QString>("motor");
        FilasPorMotor();
    }
    void recorridoYMarcas()
    {
        Conexion& c = bd->conexion();
        Recordset rs(QStringLiteral("select COD_CLIENTE, NOMBRE from CLIENTES order by COD_CLIENTE"), c);
        QVERIFY(!rs.Bof() && !rs.Eof());
        rs.MoveLast();
        QCOMPARE(rs.AbsolutePosition(), 2);
        const auto marca = rs.Bookmark();
        rs.MoveNext();
        QVERIFY(rs.Eof());
        QVERIFY_THROWS_EXCEPTION(ErrorBD, rs.Campo(0));
        rs.MoveFirst();
        rs.MovePrevious();
        QVERIFY(rs.Bof());
        QVERIFY(rs.SetBookmark(marca));
        c.Execute(QStringLiteral("INSERT INTO CLIENTES VALUES (0, 'Primero')"));
        rs.Requery();
        QCOMPARE(rs.RecordCount(), 3);
        QCOMPARE(rs.Campo(QStringLiteral("cod_cliente")).toInt(), 2); // the bookmarked row, now third
        QVERIFY_THROWS_EXCEPTION(ErrorBD, rs.Campo(QStringLiteral("NO_EXISTE")));
    }

    // Walking a query's rows one by one, or reading them as a whole result,
    // gives each value exactly as the driver does (type, null, value), dates
    // that repeat from row to row included; the walk stops when asked, a
    // failing query is an ErrorBD, and the connection goes on working after
    // both.
    void recorreDaLasFilasDeConsulta_data()
    {
        QTest::addColumn<QString>("motor");
        FilasPorMotor();
    }
    void recorreDaLasFilasDeConsulta()
    {
        QFETCH(QString, motor);
        Conexion& c = bd->conexion();
        const Dialecto& d = c.dialecto();
        for (int i = 2; i <= 6; ++i)
            c.Execute(QStringLiteral("INSERT INTO TICKETS VALUES (%1, 1, %2, %3)")
                          .arg(i)
                          .arg(d.FechaHora(QDateTime(QDate(2026, 3, 7 + i / 3), QTime(14, 5, i / 3))))
                          .arg(i == 4 ? QStringLiteral("NULL") : QStringLiteral("-%1.0149").arg(i)));
        c.Execute(QStringLiteral("INSERT INTO CLIENTES VALUES (3, NULL)"));
        const QString sql = QStringLiteral(
            "select C.COD_CLIENTE, C.NOMBRE, T.NUM_TICKET, T.FECHA, T.TOTAL, T.TOTAL * 2 As DOBLE, Round(T.TOTAL, 2) As REDONDO,"
            " '' As VACIO, NULL As NADA, C.COD_CLIENTE * 10000000000 As GRANDE, 0.5 As MEDIO"
            " from CLIENTES C left join TICKETS T on T.COD_CLIENTE = C.COD_CLIENTE order by C.COD_CLIENTE, T.NUM_TICKET");
        // On the server, what Qt's driver itself gives, every value of
        // every row; on SQLite, whose rows the program reads through the
        // engine's own library either way, a whole result.
        std::vector<std::vector<QVariant>> esperadas;
        if (motor == QLatin1String("sqlite")) {
            esperadas = c.Consulta(sql).filas;
        } else {
            QSqlQuery q(c.baseDatos());
            QVERIFY(q.exec(sql));
            while (q.next()) {
                esperadas.emplace_back();
                for (int i = 0; i < q.record().count(); ++i)
                    esperadas.back().push_back(q.value(i));
            }
        }
        QCOMPARE(esperadas.size(), size_t(8));
        const auto comoResultado = c.Consulta(sql);
        QCOMPARE(comoResultado.campos.size(), 11);
        QCOMPARE(comoResultado.campos.at(5).toUpper(), QStringLiteral("DOBLE"));
        std::vector<std::vector<QVariant>> leidas;
        c.Recorre(sql, [&leidas](std::vector<QVariant>& fila) {
            leidas.push_back(std::move(fila)); // taken: the next row comes whole all the same
            return true;
        });
        QVERIFY(comoResultado.filas == leidas);
        QCOMPARE(leidas.size(), esperadas.size());
        for (size_t f = 0; f < leidas.size(); ++f) {
            QCOMPARE(leidas[f].size(), esperadas[f].size());
            for (size_t i = 0; i < leidas[f].size(); ++i) {
                const QVariant& a = leidas[f][i];
                const QVariant& b = esperadas[f][i];
                QVERIFY2(a.typeId() == b.typeId() && a.isNull() == b.isNull() && a == b,
                         qPrintable(QStringLiteral("fila %1, columna %2: %3 (%4) en vez de %5 (%6)")
                                        .arg(f).arg(i).arg(a.toString(), a.typeName() ? a.typeName() : "-", b.toString(),
                                                            b.typeName() ? b.typeName() : "-")));
            }
        }
        int vistas = 0;
        c.Recorre(sql, [&vistas](std::vector<QVariant>&) { return ++vistas < 3; });
        QCOMPARE(vistas, 3);
        QVERIFY_THROWS_EXCEPTION(ErrorBD, c.Recorre(QStringLiteral("select * from NO_EXISTE"), [](std::vector<QVariant>&) { return true; }));
        c.BeginTrans();
        c.Recorre(sql, [](std::vector<QVariant>&) { return false; });
        QVERIFY_THROWS_EXCEPTION(ErrorBD, c.Recorre(QStringLiteral("select * from NO_EXISTE"), [](std::vector<QVariant>&) { return true; }));
        // A statement that gives no rows, read as a result: done, and empty.
        const auto sinFilas = c.Consulta(QStringLiteral("UPDATE CLIENTES SET NOMBRE = 'SIGUE' WHERE COD_CLIENTE = 3"));
        QVERIFY(sinFilas.filas.empty());
        c.CommitTrans();
        QCOMPARE(c.Consulta(QStringLiteral("select NOMBRE from CLIENTES where COD_CLIENTE = 3")).filas.at(0).at(0).toString(),
                 QStringLiteral("SIGUE"));
    }

    // A COMMIT whose answer never comes back is told as it went on the
    // server, never as a guess: the connection cut just after the COMMIT
    // reached the server leaves the transaction committed and the commit
    // returns as done (repeating it would write it twice); cut just before,
    // nothing is kept and the error asks to repeat. Writes made with
    // prepared statements on the session are followed as well. The
    // connection goes on on a new session either way. A server that cannot
    // be asked (no new session let in) leaves the outcome unknown, and the
    // error says so instead of asking to repeat.
    void confirmacionSinRespuesta_data()
    {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<bool>("llega");     // the COMMIT reaches the server
        QTest::addColumn<bool>("preparada"); // the write is a prepared statement on the session
        QTest::addColumn<bool>("vuelve");    // a new session is let in at once
        if (!HayServidorDePrueba())
            return; // only a server\'s answer can be lost
        for (const bool llega : {true, false})
            for (const bool preparada : {false, true})
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(llega ? "llega" : "no llega", preparada ? "preparada" : "texto")))
                    << QStringLiteral("postgresql") << llega << preparada << true;
        QTest::newRow("llega sin servidor") << QStringLiteral("postgresql") << true << false << false;
    }
    void confirmacionSinRespuesta()
    {
        QFETCH(bool, llega);
        QFETCH(bool, preparada);
        QFETCH(bool, vuelve);
        Servidor servidor(bd->origen());
        PuenteCortable puente(bd->origen());
        Conexion c;
        c.Open(puente.origen());
        const auto clientes = [&] {
            return bd->conexion().Consulta(QStringLiteral("select count(*) from CLIENTES")).filas[0][0].toInt();
        };
        {
            Transaccion t(c);
            if (preparada) {
                QSqlQuery q(c.Sesion());
                QVERIFY(q.prepare(QStringLiteral("INSERT INTO CLIENTES VALUES (?, ?)")));
                q.addBindValue(3);
                q.addBindValue(QStringLiteral("C"));
                QVERIFY(q.exec());
            } else {
                c.Execute(QStringLiteral("INSERT INTO CLIENTES VALUES (3, 'C')"));
            }
            puente.Arma(llega ? PuenteCortable::Corte::TrasConfirmar : PuenteCortable::Corte::AntesDeConfirmar);
            if (!vuelve)
                servidor.admite(false);
            try {
                t.Confirma();
                QVERIFY2(llega && vuelve, "a transaction rolled back, or not known, was told as committed");
            } catch (const ErrorBD& e) {
                QVERIFY2(!llega || !vuelve, qPrintable(e.Description));
                QVERIFY2(e.Description.contains(vuelve ? QStringLiteral("La operación en curso no se ha grabado: repítala.")
                                                       : QStringLiteral("no se ha podido saber si la operación en curso quedó "
                                                                        "grabada. Compruebe los datos antes de repetirla.")),
                         qPrintable(e.Description));
            }
            servidor.admite(true);
        }
        QTRY_VERIFY(puente.Cortado()); // the relay lets the server finish with the cut session
        QVERIFY(!c.EnTransaccion());
        QCOMPARE(clientes(), llega ? 3 : 2);
        QCOMPARE(c.Execute(QStringLiteral("UPDATE CLIENTES SET NOMBRE = 'Otro' WHERE COD_CLIENTE = 1")), 1);
        QCOMPARE(c.Consulta(QStringLiteral("select count(*) from CLIENTES")).filas[0][0].toInt(), llega ? 3 : 2);
    }

    // A write sent outside a transaction whose answer is lost is never sent
    // again: it runs in a transaction of its own, and what the user is told
    // is what the database holds. Cut after the write reached the server (it
    // is undone with its session), at its COMMIT (after it arrived: kept and
    // told as done; before: not kept), and with the server gone after it
    // (told as unknown when it may have been kept). A queue without a key,
    // as the label queue is: a write sent twice would stand twice.
    void escrituraSueltaConRespuestaPerdida_data()
    {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<QString>("via");     // Execute, or a reader (a write that returns rows)
        QTest::addColumn<QString>("en");      // the message the relay cuts at
        QTest::addColumn<bool>("llega");      // that message reaches the server
        QTest::addColumn<bool>("vuelve");     // a new session is let in
        QTest::addColumn<int>("filas");       // rows stored
        QTest::addColumn<QString>("dicho");   // what the error says; empty when none
        if (!HayServidorDePrueba())
            return; // only a server's answer can be lost
        const QString repita = QStringLiteral("La operación en curso no se ha grabado: repítala.");
        const QString sinSaber = QStringLiteral("no se ha podido saber si la operación en curso quedó grabada");
        const QString sinServidor = QStringLiteral("todavía no se puede recuperar");
        for (const char* via : {"Execute", "Consulta"}) {
            const auto fila = [&](const char* nombre) {
                return &(QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(via, nombre))) << QStringLiteral("postgresql")
                                                                                               << QString::fromLatin1(via));
            };
            *fila("escrita sin respuesta") << QStringLiteral("insert into COLA") << true << true << 0 << repita;
            *fila("confirmada sin respuesta") << QStringLiteral("COMMIT") << true << true << 1 << QString();
            *fila("confirmación sin llegar") << QStringLiteral("COMMIT") << false << true << 0 << repita;
            *fila("confirmada, servidor ido") << QStringLiteral("COMMIT") << true << false << 1 << sinSaber;
            *fila("escrita, servidor ido") << QStringLiteral("insert into COLA") << true << false << 0 << sinServidor;
        }
    }
    void escrituraSueltaConRespuestaPerdida()
    {
        QFETCH(QString, via);
        QFETCH(QString, en);
        QFETCH(bool, llega);
        QFETCH(bool, vuelve);
        QFETCH(int, filas);
        QFETCH(QString, dicho);
        bd->conexion().Execute(QStringLiteral("CREATE TABLE COLA (COD varchar(20), CANTIDAD integer)"));
        PuenteCortable puente(bd->origen());
        Conexion c;
        c.Open(puente.origen());
        const QString inserta = QStringLiteral("insert into COLA (COD, CANTIDAD) select 'A' || COD_CLIENTE, 3 from CLIENTES"
                                               " where COD_CLIENTE = 1");
        puente.Arma(llega ? PuenteCortable::Corte::TrasConfirmar : PuenteCortable::Corte::AntesDeConfirmar, en);
        puente.Admite(vuelve);
        try {
            if (via == QLatin1String("Execute"))
                QCOMPARE(c.Execute(inserta), 1);
            else
                QCOMPARE(c.Consulta(inserta + QStringLiteral(" returning CANTIDAD")).filas.size(), size_t(1));
            QVERIFY2(dicho.isEmpty(), "a write lost, or not known, was told as done");
        } catch (const ErrorBD& e) {
            QVERIFY2(!dicho.isEmpty() && e.Description.contains(dicho), qPrintable(e.Description));
        }
        QTRY_VERIFY(puente.Cortado()); // the relay lets the server finish with the cut session
        puente.Admite(true);
        QVERIFY(!c.EnTransaccion());
        const auto guardadas = [&](Conexion& con) {
            return con.Consulta(QStringLiteral("select count(*) from COLA")).filas[0][0].toInt();
        };
        QTRY_COMPARE(guardadas(bd->conexion()), filas);
        QCOMPARE(guardadas(c), filas); // and the connection goes on
    }

    // A statement that cannot run in a transaction has no id its fate can be
    // asked by: with its answer lost it may have been done, and it is told
    // as not known, whether or not the server lets the program in again.
    void sentenciaSinTransaccionConRespuestaPerdida_data()
    {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<bool>("vuelve"); // a new session is let in
        if (!HayServidorDePrueba())
            return; // only a server's answer can be lost
        QTest::newRow("servidor de vuelta") << QStringLiteral("postgresql") << true;
        QTest::newRow("servidor ido") << QStringLiteral("postgresql") << false;
    }
    void sentenciaSinTransaccionConRespuestaPerdida()
    {
        QFETCH(bool, vuelve);
        PuenteCortable puente(bd->origen());
        Conexion c;
        c.Open(puente.origen());
        puente.Arma(PuenteCortable::Corte::TrasConfirmar, QStringLiteral("concurrently"));
        puente.Admite(vuelve);
        try {
            c.Execute(QStringLiteral("create index concurrently I_CLIENTES_NOMBRE on CLIENTES (NOMBRE)"));
            QFAIL("a statement whose answer was lost was told as done");
        } catch (const ErrorBD& e) {
            QVERIFY2(Conexion::EsIncierta(e), qPrintable(e.Description));
        }
        QTRY_VERIFY(puente.Cortado());
        puente.Admite(true);
        QCOMPARE(c.Consulta(QStringLiteral("select count(*) from CLIENTES")).filas[0][0].toInt(), 2); // and it goes on
    }

    // A search whose typed text holds a write's word is a read: sent alone,
    // with no transaction around it, and with its answer lost it is run
    // again on the new session without a word.
    void busquedaConPalabraDeEscritura_data() { FilaDelServidor(); }
    void busquedaConPalabraDeEscritura()
    {
        bd->conexion().Execute(QStringLiteral("INSERT INTO CLIENTES VALUES (3, 'Update y Cía')"));
        PuenteCortable puente(bd->origen());
        Conexion c;
        c.Open(puente.origen());
        const QString busca = QStringLiteral("select COD_CLIENTE from CLIENTES where ")
            + c.dialecto().ContieneSinMayusculas(QStringLiteral("NOMBRE"), QStringLiteral("update"));
        const auto encuentra = [&] {
            const auto r = c.Consulta(busca);
            return r.filas.size() == 1 && r.filas[0][0].toInt() == 3;
        };
        puente.OlvidaSentencias();
        QVERIFY(encuentra());
        QCOMPARE(puente.Sentencias(), QStringList{busca});

        puente.Arma(PuenteCortable::Corte::TrasConfirmar, QStringLiteral("update"));
        try {
            QVERIFY(encuentra());
        } catch (const ErrorBD& e) {
            QFAIL(qPrintable(e.Description));
        }
        QVERIFY(puente.Cortado());
        const QStringList enviadas = puente.Sentencias();
        QCOMPARE(enviadas.count(busca), 3);
        QVERIFY2(enviadas.filter(QRegularExpression(QStringLiteral("^\\s*(BEGIN|COMMIT|SAVEPOINT)"),
                                                    QRegularExpression::CaseInsensitiveOption)).isEmpty(),
                 qPrintable(enviadas.join(QLatin1Char('\n'))));
    }

    // A transaction whose one write is a read calling a function that writes:
    // its COMMIT cut off before it reaches the server is never told as done.
    void lecturaQueEscribeConConfirmacionCortada_data() { FilaDelServidor(); }
    void lecturaQueEscribeConConfirmacionCortada()
    {
        Conexion& admin = bd->conexion();
        admin.Execute(QStringLiteral("CREATE TABLE COLA (COD varchar(20))"));
        admin.Execute(QStringLiteral("CREATE FUNCTION ANOTA(c varchar) RETURNS integer AS $$ "
                                     "INSERT INTO COLA VALUES (c) RETURNING 1 $$ LANGUAGE sql"));
        PuenteCortable puente(bd->origen());
        Conexion c;
        c.Open(puente.origen());
        {
            Transaccion t(c);
            QCOMPARE(c.Consulta(QStringLiteral("select ANOTA('A')")).filas.size(), size_t(1));
            puente.Arma(PuenteCortable::Corte::AntesDeConfirmar);
            try {
                t.Confirma();
                QFAIL("a transaction rolled back was told as committed");
            } catch (const ErrorBD& e) {
                QVERIFY2(e.Description.contains(QStringLiteral("La operación en curso no se ha grabado: repítala.")),
                         qPrintable(e.Description));
            }
        }
        QTRY_VERIFY(puente.Cortado());
        QCOMPARE(admin.Consulta(QStringLiteral("select count(*) from COLA")).filas[0][0].toInt(), 0);
    }

    // A server too old to be asked what became of a COMMIT whose answer was
    // lost is refused on opening, in Spanish, naming the version needed.
    void servidorAntiguoRechazado_data() { FilaDelServidor(); }
    void servidorAntiguoRechazado()
    {
        const auto finge = qScopeGuard([] { VersionServidor::Finge(0); });
        Conexion c;
        VersionServidor::Finge(120017);
        try {
            c.Open(bd->origen());
            QFAIL("a server older than 13 was taken");
        } catch (const ErrorBD& e) {
            QVERIFY2(e.Description.contains(QStringLiteral("PostgreSQL 12")) && e.Description.contains(QStringLiteral("versión 13 o posterior")),
                     qPrintable(e.Description));
        }
        QCOMPARE(c.State(), int(Conexion::Cerrada));
        VersionServidor::Finge(130000);
        c.Open(bd->origen());
        QCOMPARE(c.Consulta(QStringLiteral("select count(*) from CLIENTES")).filas[0][0].toInt(), 2);
    }

    // A box kept while a guard lives is shown from the event loop, never
    // from the guard's destructor: not while an exception thrown through the
    // guard unwinds (a modal loop there runs the screen's timers, and
    // anything they throw ends the program), and it is not lost either.
    void mensajeAplazadoTrasUnaExcepcion_data()
    {
        QTest::addColumn<QString>("motor");
        FilasPorMotor();
    }
    void mensajeAplazadoTrasUnaExcepcion()
    {
        Conexion& c = bd->conexion();
        QStringList vistos;
        int desenrollando = 0;
        InstalaRespuestas([&](const QString& texto, int, const QString&) {
            vistos << texto;
            desenrollando += std::uncaught_exceptions();
            return int(vbOK);
        });
        const auto quita = qScopeGuard([] { InstalaRespuestas(nullptr); });
        try {
            Transaccion t(c);
            c.Execute(QStringLiteral("INSERT INTO CLIENTES VALUES (3, 'C')"));
            MsgBox(QStringLiteral("guardado"));
            throw ErrorBD(-1, QStringLiteral("fallo"));
        } catch (const ErrorBD&) {
            QVERIFY(vistos.isEmpty());
        }
        QCOMPARE(desenrollando, 0);
        QTRY_COMPARE(vistos, QStringList{QStringLiteral("guardado")});
        QCOMPARE(desenrollando, 0);
        QCOMPARE(c.Consulta(QStringLiteral("select count(*) from CLIENTES")).filas[0][0].toInt(), 2);
        // Kept past the guard and followed by a box of its own: in order.
        vistos.clear();
        {
            Transaccion t(c);
            MsgBox(QStringLiteral("primero"));
        }
        MsgBox(QStringLiteral("después"));
        QCOMPARE(vistos, QStringList({QStringLiteral("primero"), QStringLiteral("después")}));
        QVERIFY(!HayMensajesAplazados());
    }

    // No box waits on the user while a transaction guard lives, holding its
    // locks for as long: one that only tells is shown once the guard has
    // gone, in order and with its details; a question asked meanwhile is
    // noted as a fault, which the test answerer turns into a failure.
    void mensajesTrasLaTransaccion_data()
    {
        QTest::addColumn<QString>("motor");
        FilasPorMotor();
    }
    void mensajesTrasLaTransaccion()
    {
        Conexion& c = bd->conexion();
        QStringList vistos;
        InstalaRespuestas([&](const QString& texto, int, const QString&) {
            vistos << texto + (c.EnTransaccion() ? QStringLiteral(" (en transacción)") : QString()) + DetallesMsgBox();
            return int(vbYes);
        });
        MensajesEnTransaccion();
        for (const bool confirma : {true, false}) {
            vistos.clear();
            {
                Transaccion t(c);
                MsgBox(QStringLiteral("uno"));
                MsgBox(QStringLiteral("dos"), vbExclamation, QString(), QStringLiteral(" [detalle]"));
                QVERIFY(vistos.isEmpty());
                if (confirma)
                    t.Confirma();
                QVERIFY(vistos.isEmpty());
            }
            QVERIFY(vistos.isEmpty()); // never from the guard's destructor
            QTRY_COMPARE(vistos, QStringList({QStringLiteral("uno"), QStringLiteral("dos [detalle]")}));
        }
        QVERIFY(MensajesEnTransaccion().isEmpty());
        {
            Transaccion t(c);
            QCOMPARE(MsgBox(QStringLiteral("¿Sigue?"), vbYesNo), int(vbYes));
        }
        QCOMPARE(MensajesEnTransaccion(), QStringList{QStringLiteral("¿Sigue?")});
        InstalaRespuestas(nullptr);
    }

    // The server ends a session of the program left idle inside one of its
    // transactions (a program that hangs) and finds out one whose machine
    // stops answering, instead of letting its locks hold the other tills:
    // the settings are in force from the session's start (the idle bound in
    // each transaction the program begins, not in a report's read apart),
    // after a reconnection too, and a transaction left idle past its bound
    // is ended with its locks, the program told that nothing of it was kept.
    void sesionQueElServidorTermina_data() { FilaDelServidor(); }
    void sesionQueElServidorTermina()
    {
        Conexion& c = bd->conexion();
        const auto ajustes = [&c] {
            QStringList r;
            for (const char* nombre : {"idle_in_transaction_session_timeout", "tcp_keepalives_idle", "tcp_keepalives_interval",
                                       "tcp_keepalives_count", "tcp_user_timeout"})
                r << c.Consulta(QStringLiteral("select current_setting('%1')").arg(QLatin1String(nombre))).filas[0][0].toString();
            return r.join(QLatin1Char(' '));
        };
        const auto enTransaccion = [&](bool instantanea) {
            Transaccion t(c, instantanea);
            return ajustes();
        };
        const QString fuera = QStringLiteral("0 30 10 3 60000");
        const QString dentro = QStringLiteral("1min 30 10 3 60000");
        QCOMPARE(ajustes(), fuera);
        QCOMPARE(enTransaccion(false), dentro);
        QCOMPARE(enTransaccion(true), dentro);
        QCOMPARE(ajustes(), fuera);

        const QString clave = c.dialecto().BloqueoTransaccion(QStringLiteral("PRUEBA"));
        c.BeginTrans();
        c.Execute(QStringLiteral("set local idle_in_transaction_session_timeout = '200ms'")); // not to wait a minute
        c.Consulta(clave);
        c.Execute(QStringLiteral("INSERT INTO CLIENTES VALUES (3, 'C')"));
        const QString sesion = c.Consulta(QStringLiteral("select pg_backend_pid()")).filas[0][0].toString();
        Conexion otra;
        otra.Open(bd->origen());
        // Until the server has ended the idle session.
        const QString viva = QStringLiteral("select count(*) from pg_stat_activity where pid = %1").arg(sesion);
        QTRY_VERIFY_WITH_TIMEOUT(otra.Consulta(viva).filas[0][0].toInt() == 0, 30000);
        otra.BeginTrans();
        otra.Execute(QStringLiteral("set local lock_timeout = '2s'"));
        otra.Consulta(clave); // the idle session's key was let go
        otra.RollbackTrans();
        try {
            c.Execute(QStringLiteral("INSERT INTO CLIENTES VALUES (4, 'D')"));
            QFAIL("a transaction the server ended went on");
        } catch (const ErrorBD& e) {
            QVERIFY2(e.Description.contains(QStringLiteral("no se ha grabado")), qPrintable(e.Description));
        }
        c.Deshaz();
        QCOMPARE(otra.Consulta(QStringLiteral("select count(*) from CLIENTES")).filas[0][0].toInt(), 2);
        QCOMPARE(ajustes(), fuera);
        QCOMPARE(enTransaccion(false), dentro);
    }
};

QTEST_MAIN(TestConexion)
#include "tst_conexion.moc"
