// The sale screen killed at several points (between lines, inside a line's
// transaction) and started again: every committed line is still there until
// the next opening repairs it away with its stock given back, a line caught
// half-written leaves no trace, the stock always equals the starting stock
// minus the lines that remain, and the ticket number is used again.
#include "Venta.h"

#include <QProcess>
#include <QThread>

namespace {

const int kInicial = 50;

// The build's program folder, where the next-number library lives; read
// before a test points the variable at its own folder.
QString carpetaBibliotecas()
{
    static const QString carpeta = [] {
        const QString c = qEnvironmentVariable("TORVANELA_PROGRAMA");
        return c.isEmpty() ? CarpetaProgramaCompilada() : c;
    }();
    return carpeta;
}

class Hijo {
public:
    explicit Hijo(const QString& origen)
    {
        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        entorno.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        entorno.insert(QStringLiteral("TORVANELA_PROGRAMA"), carpetaBibliotecas());
        m_proceso.setProcessEnvironment(entorno);
        m_proceso.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_proceso.start(QCoreApplication::applicationDirPath() + QStringLiteral("/ventas_hijo"), {origen});
    }
    ~Hijo() { mata(); }

    void envia(const QString& orden)
    {
        m_proceso.write((orden + QLatin1Char('\n')).toUtf8());
        m_proceso.waitForBytesWritten();
    }

    // The next line beginning with `prefijo`; the messages met on the way are kept.
    QString espera(const QString& prefijo)
    {
        for (int vueltas = 0; vueltas < 600; ++vueltas) {
            while (m_proceso.canReadLine()) {
                const QString linea = QString::fromUtf8(m_proceso.readLine()).trimmed();
                if (linea.startsWith(QLatin1String("MSG ")))
                    mensajes << linea.mid(4);
                if (linea.startsWith(prefijo))
                    return linea.mid(prefijo.size()).trimmed();
            }
            if (m_proceso.state() == QProcess::NotRunning)
                break;
            m_proceso.waitForReadyRead(100);
        }
        return QStringLiteral("<nada>");
    }

    // Waits for the program to end by itself.
    bool acaba() { return m_proceso.waitForFinished(30000); }

    void mata()
    {
        if (m_proceso.state() != QProcess::NotRunning) {
            m_proceso.kill(); // SIGKILL: no clean-up of any kind
            m_proceso.waitForFinished();
        }
    }

    QStringList mensajes;

private:
    QProcess m_proceso;
};

// Other sessions of this database still busy or inside a transaction (a
// killed client's session ends when the server notices it is gone).
int otrasSesiones()
{
    return Tienda::valor(QStringLiteral("select count(*) from pg_stat_activity where datname = current_database() "
                                        "and pid <> pg_backend_pid() and state <> 'idle'")).toInt();
}

} // namespace

class TestVentasCaida : public QObject {
    Q_OBJECT

    // Stock equals the starting stock minus what the lines still hold.
    static void cuadra(const QStringList& articulos)
    {
        for (const QString& a : articulos) {
            const int vendido = Tienda::valor(
                QStringLiteral("select COALESCE(SUM(CANTIDAD), 0) from TICKETS_ARTICULOS where COD_ARTICULO = '%1'").arg(a)).toInt();
            QCOMPARE(Tienda::stock(a) + vendido, kInicial);
        }
    }

private slots:
    void initTestCase() { carpetaBibliotecas(); }

    void caidas_data() { QTest::addColumn<QString>("motor"); FilasPorMotor(); }
    void caidas()
    {
        QFETCH(QString, motor);
        Tienda t(motor);
        const QStringList articulos{"A", "B", "C"};
        for (const QString& a : articulos)
            t.articulo(a, a, 2, kInicial);
        const QString sinCerrar = QStringLiteral("ATENCIÓN: Se ha encontrado un ticket sin cerrar");

        // Killed between lines.
        {
            Hijo hijo(t.bd.origen());
            QCOMPARE(hijo.espera("ABIERTO"), QString("1"));
            for (const char* orden : {"L A 2", "L B 3", "L A 1"}) {
                hijo.envia(orden);
                QCOMPARE(hijo.espera("OK"), QString());
            }
            hijo.mata();
        }
        QCOMPARE(Tienda::valor("select CANTIDAD from TICKETS_ARTICULOS where COD_ARTICULO = 'A'").toInt(), 3);
        QCOMPARE(Tienda::valor("select CANTIDAD from TICKETS_ARTICULOS where COD_ARTICULO = 'B'").toInt(), 3);
        cuadra(articulos);

        // Started again: repaired, the same number; then killed inside a line's transaction.
        {
            Hijo hijo(t.bd.origen());
            QCOMPARE(hijo.espera("ABIERTO"), QString("1"));
            QCOMPARE(hijo.mensajes.size(), 1);
            QVERIFY(hijo.mensajes[0].startsWith(sinCerrar));
            QCOMPARE(Tienda::cuenta("TICKETS_ARTICULOS"), 0);
            cuadra(articulos);

            hijo.envia("L C 5");
            QCOMPARE(hijo.espera("OK"), QString());
            if (motor == QLatin1String("sqlite")) {
                hijo.envia("P B 2");
                QCOMPARE(hijo.espera("DENTRO"), QString());
                hijo.mata();
            } else {
                // Another till holds the article's row: the line waits inside its transaction.
                Conexion otra;
                otra.Open(t.bd.origen());
                otra.BeginTrans();
                otra.Consulta(QStringLiteral("select STOCK from ARTICULOS where COD_ARTICULO = 'B' for no key update"));
                hijo.envia("L B 2");
                bool esperando = false;
                for (int i = 0; i < 400 && !esperando; ++i) {
                    esperando = Tienda::valor("select count(*) from pg_stat_activity where datname = current_database() "
                                              "and wait_event_type = 'Lock'").toInt() > 0;
                    if (!esperando)
                        QThread::msleep(25);
                }
                QVERIFY(esperando);
                hijo.mata();
                otra.RollbackTrans();
                otra.Close();
                for (int i = 0; i < 400 && otrasSesiones() > 0; ++i)
                    QThread::msleep(25);
                QCOMPARE(otrasSesiones(), 0);
            }
        }
        QCOMPARE(Tienda::cuenta("TICKETS_ARTICULOS"), 1);
        QCOMPARE(Tienda::stock("B"), kInicial);
        QCOMPARE(Tienda::stock("C"), kInicial - 5);
        cuadra(articulos);

        // Started again: repaired once more; leaving normally frees the number.
        {
            Hijo hijo(t.bd.origen());
            QCOMPARE(hijo.espera("ABIERTO"), QString("1"));
            QCOMPARE(hijo.mensajes.size(), 1);
            QCOMPARE(Tienda::cuenta("TICKETS_ARTICULOS"), 0);
            cuadra(articulos);
            hijo.envia("L A 1");
            QCOMPARE(hijo.espera("OK"), QString());
            hijo.envia("S");
            QCOMPARE(hijo.espera("MSG"), QString("No ha grabado el ticket actual. Si sale perderá los datos. ¿Seguro que desea salir?"));
            QVERIFY(hijo.acaba());
        }
        QCOMPARE(Tienda::cuenta("TICKETS"), 0);
        QCOMPARE(Tienda::cuenta("TICKETS_ARTICULOS"), 0);
        cuadra(articulos);
        for (const QString& a : articulos)
            QCOMPARE(Tienda::stock(a), kInicial);
    }
};

QTEST_GUILESS_MAIN(TestVentasCaida)
#include "tst_ventas_caida.moc"
