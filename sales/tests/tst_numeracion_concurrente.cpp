// Ticket numbers taken by two writers of one till at once: each new number is
// taken with its placeholder in one step that looks again on a clash, so
// neither writer fails and no number is lost or given twice. The writers are
// this same executable started with TORVANELA_HIJO_NUMEROS set.
#include "Venta.h"

#include "platform/Mensajes.h"
#include "sales/TicketsMod.h"

#include <QProcess>

namespace {

const char* const kVariableHijo = "TORVANELA_HIJO_NUMEROS";
const int kPorHijo = 60;

// One writer: kPorHijo new tickets of till 1, each printed as "N <number>";
// any message box ends it with a failure.
int hijo(const QString& origen)
{
    bool avisado = false;
    InstalaRespuestas([&avisado](const QString& texto, int, const QString&) {
        std::fprintf(stderr, "%s\n", qPrintable(texto));
        avisado = true;
        return int(vbOK);
    });
    if (!CargaBibliotecaCodigos())
        return 2;
    gbytNumCaja = 1;
    Reloj::Fija(QDateTime(QDate(2026, 3, 10), QTime(10, 30)));
    try {
        gConexion = std::make_unique<Conexion>();
        gConexion->Open(origen);
        for (int i = 0; i < kPorHijo; ++i) {
            const qint32 n = CreaSiguienteTicket(QStringLiteral("2026"));
            if (n <= 0 || avisado)
                return 4;
            std::printf("N %d\n", n);
        }
    } catch (const ErrorBD& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.Description));
        return 5;
    }
    std::fflush(stdout);
    gConexion.reset();
    return 0;
}

} // namespace

class TestNumeracionConcurrente : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(CargaBibliotecaCodigos()); }

    void dosEscritoresALaVez_data()
    {
        QTest::addColumn<QString>("motor");
        FilasPorMotor();
    }
    void dosEscritoresALaVez()
    {
        QFETCH(QString, motor);
        Tienda t(motor);
        std::vector<std::unique_ptr<QProcess>> hijos;
        for (int h = 0; h < 2; ++h) {
            auto p = std::make_unique<QProcess>();
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QString::fromLatin1(kVariableHijo), t.bd.origen());
            env.remove(QStringLiteral("TORVANELA_PROGRAMA")); // the writer loads the build's plugin, not this test's folder
            p->setProcessEnvironment(env);
            p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            p->start(QCoreApplication::applicationFilePath(), {});
            hijos.push_back(std::move(p));
        }
        QList<int> numeros;
        for (auto& p : hijos) {
            QVERIFY(p->waitForFinished(60000));
            QCOMPARE(p->exitCode(), 0);
            for (const QByteArray& linea : p->readAllStandardOutput().split('\n'))
                if (linea.startsWith("N "))
                    numeros << linea.mid(2).toInt();
        }
        QCOMPARE(numeros.size(), 2 * kPorHijo);
        std::sort(numeros.begin(), numeros.end());
        for (int i = 0; i < numeros.size(); ++i)
            QCOMPARE(numeros[i], i + 1); // each number once, none skipped
        QCOMPARE(Tienda::cuenta("TICKETS"), 2 * kPorHijo);
    }
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (qEnvironmentVariableIsSet(kVariableHijo))
        return hijo(qEnvironmentVariable(kVariableHijo));
    TestNumeracionConcurrente prueba;
    return QTest::qExec(&prueba, argc, argv);
}

#include "tst_numeracion_concurrente.moc"
