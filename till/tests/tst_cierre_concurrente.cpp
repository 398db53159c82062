// A closing saved while the same till goes on charging, from another process:
// every ticket charged ends in exactly one closing, and what the closings
// add up to is what the tickets add up to. The charging side is this same
// executable started with TORVANELA_HIJO_COBROS set.
#include "core/ConfiguracionAplicacion.h"
#include "core/Esquema.h"
#include "platform/Recordset.h"
#include "platform/Transaccion.h"
#include "testsupport/Entorno.h"
#include "till/CierreCajaDatos.h"
#include "core/DatosImpresion.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTest>
#include <QThread>

namespace {

const char* const kVariableHijo = "TORVANELA_HIJO_COBROS";
const int kCobros = 100;

// The till charging: tickets 1 to kCobros of till 1, each written and charged
// in its own transaction, as checkout leaves them (pending for the closing).
int hijo(const QString& origen)
{
    try {
        Conexion c;
        c.Open(origen);
        const QString fecha = c.dialecto().FechaHora(QDateTime(QDate(2026, 3, 7), QTime(12, 0)));
        for (int n = 1; n <= kCobros; ++n) {
            Transaccion t(c);
            c.Execute(QStringLiteral("INSERT INTO TICKETS (ANHO, NUM_CAJA, NUM_TICKET, FECHA, DESCRIPCION, COD_DEPENDIENTE, "
                                     "COD_FORMA_PAGO, COD_CLIENTE, TOTAL_TICKET, PAGADO, VALE_DTO, TIPO, ESTADO) "
                                     "VALUES (2026, 1, %1, %2, 'Ticket', 0, %3, 1, %4, %4, 0, 'C', 'P')")
                          .arg(n)
                          .arg(fecha)
                          .arg(n % 3 == 0 ? 3 : 1)
                          .arg(QString::number(1 + n % 7) + QStringLiteral(".25")));
            t.Confirma();
            QThread::msleep(15);
        }
    } catch (const ErrorBD& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.Description));
        return 1;
    }
    return 0;
}

} // namespace

class TestCierreConcurrente : public QObject {
    Q_OBJECT

private slots:
    void cierresMientrasSeCobra_data()
    {
        QTest::addColumn<QString>("motor");
        FilasPorMotor();
    }
    void cierresMientrasSeCobra()
    {
        QFETCH(QString, motor);
        EntornoPrueba entorno;
        BaseDatosPrueba bd(motor, entorno.carpeta());
        Conexion& c = bd.conexion();
        CreaEsquema(c);
        c.Execute(QStringLiteral("INSERT INTO FORMAS_PAGO (COD_FORMA_PAGO, DESCRIPCION) VALUES (3, 'Tarjeta')"));

        QProcess cobros;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kVariableHijo), bd.origen());
        cobros.setProcessEnvironment(env);
        cobros.setProcessChannelMode(QProcess::ForwardedChannels);
        cobros.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(cobros.waitForStarted());

        // Closings one after another while the other side charges; a closing
        // that finds new tickets since it read is told so and read again.
        QDateTime momento(QDate(2026, 3, 7), QTime(13, 0));
        int cierres = 0, releidos = 0;
        const auto cierra = [&] {
            for (;;) {
                const std::vector<FilaCierre> filas = CargaCierre(c, 1);
                if (filas.empty())
                    return;
                QThread::msleep(5); // the cashier looks at the sums
                momento = momento.addSecs(60);
                if (GrabaCierre(c, 1, momento, filas)) {
                    ++cierres;
                    return;
                }
                ++releidos;
            }
        };
        while (cobros.state() != QProcess::NotRunning) {
            cierra();
            cobros.waitForFinished(20);
        }
        QCOMPARE(cobros.exitCode(), 0);
        cierra();

        const auto valor = [&](const QString& sql) {
            Recordset rs(sql, c);
            return Importe::DeColumna(rs.Campo(0)).aDouble();
        };
        QCOMPARE(valor(QStringLiteral("select count(*) from TICKETS where ESTADO = 'P'")), 0.0);
        QCOMPARE(valor(QStringLiteral("select count(*) from TICKETS where ESTADO = 'C'")), double(kCobros));
        const double tickets = valor(QStringLiteral("select sum(TOTAL_TICKET) from TICKETS"));
        const double cerrado = valor(QStringLiteral("select sum(COBROS) from CIERRE_CAJA"));
        QVERIFY2(qAbs(tickets - cerrado) < 0.001, qPrintable(QStringLiteral("%1 / %2").arg(tickets).arg(cerrado)));
        qInfo("%d cierres, %d releídos", cierres, releidos);
        QVERIFY(cierres >= 2);
    }
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsSet(kVariableHijo))
        return hijo(qEnvironmentVariable(kVariableHijo));
    TestCierreConcurrente prueba;
    return QTest::qExec(&prueba, argc, argv);
}

#include "tst_cierre_concurrente.moc"
