// Tills in processes of their own invoice sales while another cancels the
// last invoice again and again, on one database.
#include "sales/tests/CobroPrueba.h"

#include <QMap>
#include <QProcess>
#include <QTemporaryDir>

class TestAnulacionConcurrente : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(CargaBibliotecasCobro()); }

    // At the end each year and series runs 1..N with no gap and no repeat,
    // every cancelled invoice is the one its till was given for that very
    // ticket, and every invoice no one cancelled is still there.
    void facturaYAnula_data()
    {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<int>("cajas");
        QTest::addColumn<int>("ventas");
        for (const QString& m : MotoresDePrueba())
            QTest::newRow(qPrintable(m)) << m << (m == QLatin1String("postgresql") ? 8 : 2) << 40;
    }
    void facturaYAnula()
    {
        QFETCH(QString, motor);
        QFETCH(int, cajas);
        QFETCH(int, ventas);
        TiendaCobro t(motor);
        QTemporaryDir dir;
        const QString fin = dir.filePath("fin");
        Hijo anulador(QStringLiteral("anula_hijo"), {t.bd.origen(), fin});
        std::vector<std::unique_ptr<Hijo>> tills;
        for (int caja = 1; caja <= cajas; ++caja)
            tills.push_back(std::make_unique<Hijo>(QStringLiteral("factura_hijo"),
                                                   QStringList{t.bd.origen(), QString::number(caja), QString::number(ventas)}));
        // (series, number) given to each (till, ticket).
        QMap<QPair<int, int>, QPair<QString, int>> dadas;
        for (int caja = 1; caja <= cajas; ++caja) {
            QProcess& p = tills[size_t(caja - 1)]->proceso;
            QVERIFY(p.waitForFinished(180000));
            QVERIFY2(p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0, p.readAllStandardError().constData());
            const QStringList numeros = QString::fromLatin1(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
            QCOMPARE(numeros.size(), ventas);
            for (int n = 1; n <= ventas; ++n)
                dadas[{caja, n}] = {n % 4 == 0 ? QStringLiteral("B") : QStringLiteral("A"), numeros[n - 1].toInt()};
        }
        QFile marca(fin);
        QVERIFY(marca.open(QIODevice::WriteOnly));
        marca.close();
        QVERIFY(anulador.proceso.waitForFinished(60000));
        QVERIFY2(anulador.proceso.exitStatus() == QProcess::NormalExit && anulador.proceso.exitCode() == 0,
                 anulador.proceso.readAllStandardError().constData());
        const QStringList anuladas = QString::fromLatin1(anulador.proceso.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        QVERIFY(!anuladas.isEmpty());
        qInfo("%lld invoices cancelled while %d tills invoiced", qlonglong(anuladas.size()), cajas);

        QSet<QPair<int, int>> sinFactura;
        for (const QString& linea : anuladas) {
            const QStringList c = linea.split(' ');
            QCOMPARE(c.size(), 4);
            const QPair<int, int> ticket{c[2].toInt(), c[3].toInt()};
            QVERIFY2(dadas.contains(ticket), qPrintable(linea));
            QCOMPARE(dadas[ticket].first, c[0]);
            QCOMPARE(dadas[ticket].second, c[1].toInt()); // the very invoice that till was given
            QVERIFY2(!sinFactura.contains(ticket), qPrintable(linea));
            sinFactura.insert(ticket);
        }
        // Every ticket that was not cancelled still has its invoice, and no other.
        for (auto it = dadas.constBegin(); it != dadas.constEnd(); ++it) {
            const int filas = Tienda::cuenta("FACTURAS", QStringLiteral("ANHO = 2026 and NUM_CAJA = %1 and NUM_TICKET = %2")
                                                             .arg(it.key().first)
                                                             .arg(it.key().second));
            QCOMPARE(filas, sinFactura.contains(it.key()) ? 0 : 1);
        }
        for (const char* serie : {"A", "B"}) {
            const QString donde = QStringLiteral("ANHO = 2026 and SERIE = '%1'").arg(QLatin1String(serie));
            const int n = Tienda::cuenta("FACTURAS", donde);
            QCOMPARE(Tienda::valor("select count(distinct NUM_FACTURA) from FACTURAS where " + donde).toInt(), n);
            if (n > 0) {
                QCOMPARE(Tienda::valor("select min(NUM_FACTURA) from FACTURAS where " + donde).toInt(), 1);
                QCOMPARE(Tienda::valor("select max(NUM_FACTURA) from FACTURAS where " + donde).toInt(), n);
            }
        }
    }
};

QTEST_MAIN(TestAnulacionConcurrente)
#include "tst_anulacion_concurrente.moc"
