// The transaction guard on both engines, and the amount type's rounding and
// reading.
#include "platform/Importe.h"
#include "platform/Regional.h"
#include "platform/Transaccion.h"
#include "testsupport/Entorno.h"

#include "platform/Formato.h"

#include <QTest>
#include <random>
#include <stdexcept>

class TstTransaccionImporte : public QObject {
    Q_OBJECT
private slots:
    void guardaDeshaceLoNoConfirmado_data()
    {
        QTest::addColumn<QString>("motor");
        FilasPorMotor();
    }
    void guardaDeshaceLoNoConfirmado()
    {
        QFETCH(QString, motor);
        EntornoPrueba entorno;
        BaseDatosPrueba bd(motor, entorno.carpeta());
        QVERIFY(bd.valida());
        Conexion& c = bd.conexion();
        c.Execute(QStringLiteral("create table T (N integer)"));
        auto cuenta = [&c] { return c.Consulta(QStringLiteral("select count(*) from T")).filas[0][0].toInt(); };

        // An early return leaves nothing.
        [&c] {
            Transaccion t(c);
            c.Execute(QStringLiteral("insert into T values (1)"));
            return;
        }();
        QCOMPARE(cuenta(), 0);
        QVERIFY(!c.EnTransaccion());

        // An exception leaves nothing, and the connection takes a new one.
        try {
            Transaccion t(c);
            c.Execute(QStringLiteral("insert into T values (2)"));
            throw std::runtime_error("fallo");
        } catch (const std::runtime_error&) {
        }
        QCOMPARE(cuenta(), 0);

        // Guards do not nest; the outer one is untouched by the refusal.
        {
            Transaccion t(c);
            c.Execute(QStringLiteral("insert into T values (3)"));
            QVERIFY_THROWS_EXCEPTION(ErrorBD, Transaccion{c});
            t.Confirma();
        }
        QCOMPARE(cuenta(), 1);
    }

    void importeRedondeaYLee_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("valido");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("centimos");
        QTest::addColumn<QString>("visto");
        QTest::newRow("coma") << "12,5" << true << "12.50" << "12.50" << "12,50";
        QTest::newRow("miles") << "1.234,56" << true << "1234.56" << "1234.56" << "1.234,56";
        QTest::newRow("medio arriba") << "2,345" << true << "2.3450" << "2.35" << "2,35";
        QTest::newRow("medio negativo") << "-2,345" << true << "-2.3450" << "-2.35" << "-2,35";
        QTest::newRow("1,005") << "1,005" << true << "1.0050" << "1.01" << "1,01";
        QTest::newRow("cuatro decimales") << "0,1234" << true << "0.1234" << "0.12" << "0,12";
        QTest::newRow("cero") << "0" << true << "0.00" << "0.00" << "0,00";
        QTest::newRow("punto no es decimal") << "12.5" << false << "" << "" << "";
        QTest::newRow("texto") << "abc" << false << "" << "" << "";
        QTest::newRow("vacío") << "" << false << "" << "" << "";
        QTest::newRow("exponente") << "1e3" << false << "" << "" << "";
        QTest::newRow("enorme") << "100.000.000.000.000" << false << "" << "" << "";
    }
    void importeRedondeaYLee()
    {
        QFETCH(QString, texto);
        QFETCH(bool, valido);
        QFETCH(QString, sql);
        QFETCH(QString, centimos);
        QFETCH(QString, visto);
        const auto i = Importe::Lee(texto);
        QCOMPARE(i.has_value(), valido);
        if (!valido)
            return;
        QCOMPARE(i->SQL(), sql);
        QCOMPARE(i->Redondea(2).SQL(), centimos);
        QCOMPARE(i->Formatea(), visto);
    }

    // Amounts made from binary values, as reports make them for every row,
    // round exactly as the value's 15-digit decimal text does: near a half
    // of a ten-thousandth, on both sides of zero, and past the short way.
    void importeDeDoubleComoSuTexto()
    {
        const auto porTexto = [](double v) {
            QString t = Formato::DecimalRedondeado(v, 4);
            const qsizetype punto = t.indexOf(QLatin1Char('.'));
            const QString decimales = punto < 0 ? QString() : t.mid(punto + 1);
            if (punto >= 0)
                t.truncate(punto);
            const qint64 entero = t.toLongLong();
            const qint64 d = std::llabs(entero) * 10000 + decimales.leftJustified(4, QLatin1Char('0')).toLongLong();
            return t.startsWith(QLatin1Char('-')) ? -d : d;
        };
        std::vector<double> valores = {0.0, -0.0, 0.1 + 0.2, 1.21, 2.345, 1.00005, 1.00015, -1.00005, 0.00005, 12345.67895,
                                       999999999.99995, 1e9 + 0.00005, 1e12 + 0.1234, -7.77775, 1.2345499999, 1.2345500001};
        std::mt19937_64 azar(20261212);
        std::uniform_real_distribution<double> cualquiera(-2e9, 2e9);
        std::uniform_int_distribution<qint64> entero(-20000000000LL, 20000000000LL);
        for (int i = 0; i < 20000; ++i) {
            valores.push_back(cualquiera(azar));
            const qint64 n = entero(azar); // a ten-thousandth, or a half of one, as a column holds it
            valores.push_back(double(n) / 10000.0);
            valores.push_back((double(n) + 0.5) / 10000.0);
            valores.push_back(double(n) / 100.0 * 1.21);
        }
        for (double v : valores)
            QVERIFY2(Importe::DeDouble(v).diezmilesimas() == porTexto(v), qPrintable(QString::number(v, 'g', 17)));
    }

    void importeAritmetica()
    {
        // 10 % of 1,15 is 0,115, which is 0,12 to the cent, not 0,11.
        QCOMPARE((Importe::DeCentimos(115) * 0.10).Redondea(2), Importe::DeCentimos(12));
        QCOMPARE(Importe::DeDouble(0.1) + Importe::DeDouble(0.2), Importe::DeDouble(0.3));
        QCOMPARE(Importe::DeColumna(QVariant(QStringLiteral("7.005"))).Redondea(2), Importe::DeCentimos(701));
        QCOMPARE(Importe::DeColumna(QVariant()), Importe());
        QCOMPARE(Importe::DeCentimos(-250).Redondea(0), Importe::DeCentimos(-300));
        QVERIFY(Importe::DeCentimos(1) > Importe());
    }

    // A percentage worked out exactly, rounded once: no stop at four decimals
    // on the way (10 % of 0,0495 is 0,00495: 0,00, where 0,0050 would give 0,01).
    void importePorcentaje_data()
    {
        QTest::addColumn<qint64>("diezmilesimas");
        QTest::addColumn<double>("tasa");
        QTest::addColumn<int>("decimales");
        QTest::addColumn<qint64>("esperado"); // ten-thousandths
        QTest::newRow("1,15 al 10") << qint64(11500) << 10.0 << 2 << qint64(1200);
        QTest::newRow("0,0495 al 10") << qint64(495) << 10.0 << 2 << qint64(0);
        QTest::newRow("1,50 al 21") << qint64(15000) << 21.0 << 2 << qint64(3200);
        QTest::newRow("negativo") << qint64(-15000) << 21.0 << 2 << qint64(-3200);
        QTest::newRow("5,2 de 9,00") << qint64(90000) << 5.2 << 2 << qint64(4700);
        QTest::newRow("a cuatro decimales") << qint64(12345) << 21.0 << 4 << qint64(2592);
        QTest::newRow("100 %") << qint64(30000) << 100.0 << 2 << qint64(30000);
    }
    void importePorcentaje()
    {
        QFETCH(qint64, diezmilesimas);
        QFETCH(double, tasa);
        QFETCH(int, decimales);
        QFETCH(qint64, esperado);
        QCOMPARE(Importe::DeDiezmilesimas(diezmilesimas).Porcentaje(tasa, decimales).diezmilesimas(), esperado);
    }
};

QTEST_MAIN(TstTransaccionImporte)
#include "tst_transaccion_importe.moc"
