// One running program per till number: a second program with the same number
// is refused and kept out of the till's screens, another number is free, and a
// killed holder frees its number at once. The holders are real processes: this
// same executable started with TORVANELA_HIJO_CAJA set.
#include "core/ConfiguracionAplicacion.h"
#include "core/ReservaCaja.h"
#include "platform/CandadoCaja.h"
#include "testsupport/Entorno.h"
#include "testsupport/SesionCortada.h"

#include <QApplication>
#include <QProcess>
#include <QTest>

#include <csignal>
#include <cstdio>
#include <iostream>
#include <string>

namespace {

const char* const kVariableHijo = "TORVANELA_HIJO_CAJA";

// The holder: takes the till "<origin>|<number>" names, says "TOMADA" or
// "OCUPADA", and keeps it until its standard input closes or it is killed.
int hijo(const QString& encargo)
{
    const int barra = encargo.lastIndexOf(QLatin1Char('|'));
    Conexion c;
    CandadoCaja candado;
    try {
        c.Open(encargo.left(barra));
        std::printf(candado.Toma(c, encargo.mid(barra + 1).toInt()) ? "TOMADA\n" : "OCUPADA\n");
    } catch (const ErrorBD& e) {
        std::printf("ERROR %s\n", e.Description.toUtf8().constData());
    }
    std::fflush(stdout);
    std::string linea;
    while (std::getline(std::cin, linea)) {
    }
    return 0;
}

class Titular {
public:
    Titular(const QString& origen, int caja)
    {
        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        entorno.insert(QString::fromLatin1(kVariableHijo), origen + QLatin1Char('|') + QString::number(caja));
        m_proceso.setProcessEnvironment(entorno);
        m_proceso.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_proceso.start(QCoreApplication::applicationFilePath(), {});
    }
    ~Titular()
    {
        if (m_proceso.state() != QProcess::NotRunning) {
            m_proceso.kill();
            m_proceso.waitForFinished(5000);
        }
    }
    QString respuesta()
    {
        while (!m_proceso.canReadLine())
            if (!m_proceso.waitForReadyRead(10000))
                return QStringLiteral("SIN RESPUESTA");
        return QString::fromUtf8(m_proceso.readLine()).trimmed();
    }
    void mataSinAviso()
    {
        ::kill(pid_t(m_proceso.processId()), SIGKILL);
        m_proceso.waitForFinished(5000);
    }

private:
    QProcess m_proceso;
};

} // namespace

class TestReservaCaja : public QObject {
    Q_OBJECT
    std::unique_ptr<EntornoPrueba> entorno;
    std::unique_ptr<BaseDatosPrueba> bd;

private slots:
    void init()
    {
        entorno = std::make_unique<EntornoPrueba>();
        QFETCH(QString, motor);
        bd = std::make_unique<BaseDatosPrueba>(motor, entorno->carpeta());
    }
    void cleanup()
    {
        LiberaCaja();
        gConexion.reset();
        bd.reset();
        entorno.reset();
    }

    void unProgramaPorCaja_data() { QTest::addColumn<QString>("motor"); FilasPorMotor(); }
    void unProgramaPorCaja()
    {
        Titular primero(bd->origen(), 3);
        QCOMPARE(primero.respuesta(), QStringLiteral("TOMADA"));
        {
            Titular segundo(bd->origen(), 3);
            QCOMPARE(segundo.respuesta(), QStringLiteral("OCUPADA"));
            Titular otraCaja(bd->origen(), 4);
            QCOMPARE(otraCaja.respuesta(), QStringLiteral("TOMADA"));
        }
        // This program as the second one: refused, and kept out of the till's
        // screens only, each refusal told.
        {
            GuionMensajes guion;
            gConexion = std::make_unique<Conexion>();
            gConexion->Open(bd->origen());
            gbytNumCaja = 3;
            QVERIFY(!ReservaCajaAlArrancar());
            for (const char* pantalla : {"VentasFrm", "CierreCajaFrm", "AperturaCajaFrm"})
                QVERIFY2(!PuedeAbrirPantalla(QLatin1String(pantalla)), pantalla);
            QVERIFY(PuedeAbrirPantalla(QStringLiteral("ArticulosFrm")));
            QCOMPARE(guion.textos, QStringList(4, QStringLiteral("La caja 3 ya está en uso en otro puesto.")));
        }
        // Killed without a chance to clean up: the till is free again at once.
        primero.mataSinAviso();
        CandadoCaja candado;
        QTRY_VERIFY_WITH_TIMEOUT(candado.Toma(*gConexion, 3), 5000);
        Titular tercero(bd->origen(), 3);
        QCOMPARE(tercero.respuesta(), QStringLiteral("OCUPADA"));
        // Given back on leaving: free for the next program.
        candado.Suelta(gConexion.get());
        Titular cuarto(bd->origen(), 3);
        QCOMPARE(cuarto.respuesta(), QStringLiteral("TOMADA"));
    }

    // A program that holds its number opens the till's screens.
    void conLaCajaAbreSusPantallas_data() { QTest::addColumn<QString>("motor"); FilasPorMotor(); }
    void conLaCajaAbreSusPantallas()
    {
        GuionMensajes guion;
        gConexion = std::make_unique<Conexion>();
        gConexion->Open(bd->origen());
        gbytNumCaja = 5;
        QVERIFY(ReservaCajaAlArrancar());
        QVERIFY(PuedeAbrirPantalla(QStringLiteral("VentasFrm")));
        QVERIFY(guion.textos.isEmpty());
        Titular otro(bd->origen(), 5);
        QCOMPARE(otro.respuesta(), QStringLiteral("OCUPADA"));
        QFETCH(QString, motor);
        if (motor != QLatin1String("postgresql"))
            return;
        // The server session lost and opened anew: the till is held again.
        Conexion admin;
        admin.Open(bd->origen());
        QVERIFY(CortaSesion(*gConexion, admin));
        gConexion->Execute(QStringLiteral("select 1"));
        Titular tras(bd->origen(), 5);
        QCOMPARE(tras.respuesta(), QStringLiteral("OCUPADA"));
    }

    // The server session lost while another program starts with the same
    // number and takes it: this one no longer holds the till, so the statement
    // that found the loss is not run and the till's screens stay shut, each
    // refusal told. (A file lock outlives no session, so only the server's.)
    void otroPuestoLaTomaDuranteLaPerdida_data()
    {
        QTest::addColumn<QString>("motor");
        if (!MotoresDePrueba().contains(QLatin1String("postgresql")))
            QSKIP("Sin servidor PostgreSQL (TORVANELA_TEST_PG): solo el servidor pierde la sesión así.");
        QTest::newRow("postgresql") << QStringLiteral("postgresql");
    }
    void otroPuestoLaTomaDuranteLaPerdida()
    {
        GuionMensajes guion;
        gConexion = std::make_unique<Conexion>();
        gConexion->Open(bd->origen());
        gbytNumCaja = 6;
        QVERIFY(ReservaCajaAlArrancar());
        Conexion admin;
        admin.Open(bd->origen());
        QVERIFY(CortaSesion(*gConexion, admin));
        Titular otro(bd->origen(), 6);
        QCOMPARE(otro.respuesta(), QStringLiteral("TOMADA"));

        admin.Execute(QStringLiteral("create table MARCA (N integer)"));
        try {
            gConexion->Execute(QStringLiteral("insert into MARCA (N) values (1)"));
            QFAIL("the insert ran on a till another program holds");
        } catch (const ErrorBD& e) {
            QVERIFY2(e.Description.startsWith(QStringLiteral("La caja 6 ya está en uso en otro puesto.")), qPrintable(e.Description));
        }
        QCOMPARE(admin.Consulta(QStringLiteral("select count(*) from MARCA")).filas[0][0].toInt(), 0);
        QVERIFY(!PuedeAbrirPantalla(QStringLiteral("VentasFrm")));
        QCOMPARE(guion.textos, QStringList{QStringLiteral("La caja 6 ya está en uso en otro puesto.")});
        // The connection itself is back: the rest of the program goes on.
        QVERIFY(PuedeAbrirPantalla(QStringLiteral("ArticulosFrm")));
        QCOMPARE(gConexion->Consulta(QStringLiteral("select count(*) from MARCA")).filas[0][0].toInt(), 0);
    }
};

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsSet(kVariableHijo)) {
        QCoreApplication app(argc, argv);
        return hijo(qEnvironmentVariable(kVariableHijo));
    }
    QApplication app(argc, argv);
    TestReservaCaja prueba;
    return QTest::qExec(&prueba, argc, argv);
}

#include "tst_reservacaja.moc"
