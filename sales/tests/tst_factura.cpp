#include "CobroPrueba.h"

#include "sales/BDFacturas.h"

#include <QProcess>

namespace {

void vendido(int numero, int anho = 2026)
{
    Tienda::ticket(anho, numero, QStringLiteral("Ticket Nº: %1").arg(numero));
}

QString crea(int numero, const char* serie, const QDate& fecha = QDate(2026, 3, 10), const char* anho = "2026")
{
    return CreaFactura(QLatin1String(anho), QLatin1String(serie), fecha, numero);
}

// An invoice row put in directly, as another till or an old invoice left it.
void factura(int numero, const char* serie, int ticket, int caja = 1)
{
    gConexion->Execute(QStringLiteral("INSERT INTO FACTURAS (ANHO, NUM_FACTURA, SERIE, FECHA_FACTURA, NUM_CAJA, NUM_TICKET) "
                                      "VALUES (2026, %1, '%2', %3, %4, %5)")
                           .arg(numero)
                           .arg(QLatin1String(serie), gConexion->dialecto().Fecha(QDate(2026, 3, 1)))
                           .arg(caja)
                           .arg(ticket));
}

} // namespace

class TestFactura : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(CargaBibliotecasCobro()); }

    // Numbers run per year and series, shared by every till; the newest
    // number deleted is given again.
    void numeracion_data() { QTest::addColumn<QString>("motor"); FilasPorMotor(); }
    void numeracion()
    {
        QFETCH(QString, motor);
        TiendaCobro t(motor);
        GuionMensajes guion;
        for (int n = 1; n <= 5; ++n)
            vendido(n);
        QCOMPARE(crea(1, "A"), QString("1"));
        QCOMPARE(Tienda::cuenta("FACTURAS", "ANHO = 2026 and NUM_FACTURA = 1 and SERIE = 'A' and NUM_CAJA = 1 and NUM_TICKET = 1"), 1);
        QCOMPARE(Tienda::valor("select FECHA_FACTURA from FACTURAS").toString().left(10), QString("2026-03-10"));
        gConexion->Execute("DELETE FROM FACTURAS");
        // Till 2 invoiced up to 56 in series A; till 1 follows on.
        gbytNumCaja = 2;
        vendido(9);
        gbytNumCaja = 1;
        factura(56, "A", 9, 2);
        QCOMPARE(crea(2, "A"), QString("57"));
        QCOMPARE(crea(3, "B"), QString("1")); // series B counts on its own
        QCOMPARE(AnulaFactura("2026", 57, "A"), true);
        QCOMPARE(crea(4, "A"), QString("57"));
        // A number that is no longer the newest leaves its gap.
        QCOMPARE(AnulaFactura("2026", 56, "A"), true);
        QCOMPARE(crea(5, "A"), QString("58"));
        QCOMPARE(AnulaFactura("2026", 999, "A"), true); // no such invoice: still true
        QVERIFY2(guion.textos.isEmpty(), qPrintable(guion.textos.join(" | ")));
    }

    // A ticket invoiced once, only in its own year; no sound number, no invoice.
    void rechazos_data() { QTest::addColumn<QString>("motor"); FilasPorMotor(); }
    void rechazos()
    {
        QFETCH(QString, motor);
        TiendaCobro t(motor);
        GuionMensajes guion;
        vendido(1);
        vendido(2);
        vendido(7, 2025);
        QCOMPARE(crea(1, "A"), QString("1"));
        QCOMPARE(crea(1, "B"), QString("Error"));
        QTRY_COMPARE(guion.textos, QStringList{"Este ticket ya ha sido facturado con fecha 10/03/2026 y nº de factura 1 serie A"});
        QCOMPARE(CreaFactura("2025", "A", QDate(2026, 3, 10), 7), QString());
        QCOMPARE(guion.textos.size(), 2);
        QCOMPARE(guion.textos[1], QString("Este ticket pertenece al año 2025 y no puede ser facturado en el año 2026"));
        QCOMPARE(Tienda::cuenta("FACTURAS"), 1);

        // The next number cannot be had: nothing is stored, never an invoice 0.
        gbytNumCaja = 9;
        vendido(1000000);
        gbytNumCaja = 1;
        factura(2147483647, "A", 1000000, 9);
        QCOMPARE(crea(2, "A"), QString());
        QTRY_COMPARE(guion.textos.size(), 3);
        QVERIFY(guion.textos[2].startsWith("Error intentando calcular el siguiente código"));
        QCOMPARE(Tienda::cuenta("FACTURAS", "NUM_TICKET = 2"), 0);
        QCOMPARE(Tienda::cuenta("FACTURAS", "NUM_FACTURA = 0"), 0);
    }

    // A database error is reported once and answers the empty text or false.
    void errores_data() { QTest::addColumn<QString>("motor"); FilasPorMotor(); }
    void errores()
    {
        QFETCH(QString, motor);
        TiendaCobro t(motor);
        GuionMensajes guion;
        vendido(1);
        gConexion->Execute("DROP TABLE FACTURAS");
        QCOMPARE(crea(1, "A"), QString());
        QCOMPARE(AnulaFactura("2026", 1, "A"), false);
        QCOMPARE(guion.textos.size(), 2);
        QVERIFY(guion.textos[0].startsWith("Se produjo un error intentando crear una factura: "));
        QVERIFY(guion.textos[1].startsWith("Se produjo un error intentando anular una factura: "));
    }

    // Tills in processes of their own invoice at once on one database: the
    // numbers of each year and series run 1..N with no gap and no repeat,
    // and every sold ticket has exactly one invoice.
    void concurrencia_data()
    {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<int>("cajas");
        QTest::addColumn<int>("ventas"); // per till
        for (const QString& m : MotoresDePrueba())
            QTest::newRow(qPrintable(m)) << m << 8 << (m == QLatin1String("postgresql") ? 125 : 25);
    }
    void concurrencia()
    {
        QFETCH(QString, motor);
        QFETCH(int, cajas);
        QFETCH(int, ventas);
        TiendaCobro t(motor);
        std::vector<std::unique_ptr<Hijo>> tills;
        for (int caja = 1; caja <= cajas; ++caja)
            tills.push_back(std::make_unique<Hijo>(QStringLiteral("factura_hijo"),
                                                   QStringList{t.bd.origen(), QString::number(caja), QString::number(ventas)}));
        for (auto& h : tills) {
            QVERIFY(h->proceso.waitForFinished(120000));
            QVERIFY2(h->proceso.exitStatus() == QProcess::NormalExit && h->proceso.exitCode() == 0,
                     h->proceso.readAllStandardError().constData());
        }
        const int total = cajas * ventas;
        QCOMPARE(Tienda::cuenta("TICKETS", "DESCRIPCION like 'Ticket%'"), total);
        QCOMPARE(Tienda::cuenta("FACTURAS"), total);
        for (const char* serie : {"A", "B"}) {
            const QString donde = QStringLiteral("ANHO = 2026 and SERIE = '%1'").arg(QLatin1String(serie));
            const int n = Tienda::cuenta("FACTURAS", donde);
            const int deB = cajas * (ventas / 4);
            QCOMPARE(n, serie == QByteArray("B") ? deB : total - deB);
            QCOMPARE(Tienda::valor("select min(NUM_FACTURA) from FACTURAS where " + donde).toInt(), 1);
            QCOMPARE(Tienda::valor("select max(NUM_FACTURA) from FACTURAS where " + donde).toInt(), n);
            QCOMPARE(Tienda::valor("select count(distinct NUM_FACTURA) from FACTURAS where " + donde).toInt(), n);
        }
        QCOMPARE(Tienda::valor("select count(*) from (select distinct ANHO, NUM_CAJA, NUM_TICKET from FACTURAS) x").toInt(), total);
        QCOMPARE(Tienda::cuenta("FACTURAS F", "not exists (select 1 from TICKETS T where T.ANHO = F.ANHO and T.NUM_CAJA = F.NUM_CAJA "
                                              "and T.NUM_TICKET = F.NUM_TICKET and T.DESCRIPCION like 'Ticket%')"),
                 0);
    }
};

QTEST_MAIN(TestFactura)
#include "tst_factura.moc"
