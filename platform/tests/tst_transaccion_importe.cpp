// The transaction guard on both engines, and the amount type's rounding and
// reading.
#include "platform/Importe.h"
#include "platform/Regional.h"
#include "platform/Transaccion.h"
#include "testsupport/Entorno.h"

#include "platform/Formato.h"

#include <QTest>
#include <cmath>
#include <random>
#include <stdexcept>

// Checks the transaction guard and the amount type, comparing the program's rounding with the
// database engines' and with exact integer arithmetic. Each test slot that has a twin ending in
// _data runs once per row of that twin; the tests that need a database take the engine's name from
// there and build a database of their own. The price tests work out each result three ways:
// through Importe, through an SQL expression made by Dialecto, and through the private integer
// functions at the end of the class, which serve as the reference. Those functions are themselves
// checked against cents written by hand before the long loops rely on them. Amounts travel as
// whole ten-thousandths and rates as ten-thousandths of a percent, so the reference never touches
// binary fractions.
class TstTransaccionImporte : public QObject {
    Q_OBJECT
private slots:
    void guardaDeshaceLoNoConfirmado_data()
    {
        // The column has to be declared before any row is added, and its name and type must match
        // the QFETCH in the test.
        QTest::addColumn<QString>("motor");
        FilasPorMotor();
    }
    void guardaDeshaceLoNoConfirmado()
    {
        QFETCH(QString, motor);
        // The database is built in this object's folder, so the environment is declared first and,
        // by reverse order of destruction, goes last.
        EntornoPrueba entorno;
        BaseDatosPrueba bd(motor, entorno.carpeta());
        QVERIFY(bd.valida());
        Conexion& c = bd.conexion();
        c.Execute(QStringLiteral("create table T (N integer)"));
        // Counts through the same connection that inserts, which would see its own uncommitted
        // rows: a zero therefore means the insert was really undone, not just hidden from another
        // session.
        auto cuenta = [&c] { return c.Consulta(QStringLiteral("select count(*) from T")).filas[0][0].toInt(); };

        // An early return leaves nothing.
        [&c] {
            // The guard's life ends with the lambda, so its destructor has run before the count
            // below.
            Transaccion t(c);
            c.Execute(QStringLiteral("insert into T values (1)"));
            return;
        }();
        QCOMPARE(cuenta(), 0);
        // The row being gone is not enough: the transaction itself must be closed too, or the next
        // guard would be refused as a nested one.
        QVERIFY(!c.EnTransaccion());

        // An exception leaves nothing, and the connection takes a new one.
        try {
            // Unwinding destroys the guard before the handler is entered, so the rollback is
            // complete by the time the exception has been caught.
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
            // The second guard fails in its constructor, so no destructor runs for it and it
            // cannot roll back the transaction that belongs to t.
            QVERIFY_THROWS_EXCEPTION(ErrorBD, Transaccion{c});
            // Confirmed before the scope closes, so the destructor has nothing left to undo. The
            // count is then 1, the row with 3, as rows 1 and 2 were undone above.
            t.Confirma();
        }
        QCOMPARE(cuenta(), 1);
    }

    void importeRedondeaYLee_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("valido");
        // The unrounded amount as an SQL literal: in these rows it has two decimals when the cents
        // are whole and four otherwise, always with a point.
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("centimos");
        // The text shown to the user: decimal comma, points between thousands, and rounded to the
        // cent, so 2,345 is seen as 2,35.
        QTest::addColumn<QString>("visto");
        QTest::newRow("coma") << "12,5" << true << "12.50" << "12.50" << "12,50";
        QTest::newRow("miles") << "1.234,56" << true << "1234.56" << "1234.56" << "1.234,56";
        QTest::newRow("medio arriba") << "2,345" << true << "2.3450" << "2.35" << "2,35";
        QTest::newRow("medio negativo") << "-2,345" << true << "-2.3450" << "-2.35" << "-2,35";
        // The nearest double to 1.005 lies slightly below it and would round to 1.00; 1.01 comes
        // out only if the text is read as a decimal.
        QTest::newRow("1,005") << "1,005" << true << "1.0050" << "1.01" << "1,01";
        QTest::newRow("cuatro decimales") << "0,1234" << true << "0.1234" << "0.12" << "0,12";
        QTest::newRow("cero") << "0" << true << "0.00" << "0.00" << "0,00";
        // A point is accepted between thousands, as in 1.234,56, but here no group of three digits
        // follows it, so the text is refused rather than read as 125 or 12,5.
        QTest::newRow("punto no es decimal") << "12.5" << false << "" << "" << "";
        QTest::newRow("texto") << "abc" << false << "" << "" << "";
        QTest::newRow("vacío") << "" << false << "" << "" << "";
        QTest::newRow("exponente") << "1e3" << false << "" << "" << "";
        // 10^14 units are 10^18 ten-thousandths, which would still fit in a qint64: the refusal
        // expected here is of a lower limit, not of an integer overflow.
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
        // A refused text gives an empty optional, which must not be dereferenced below; the blank
        // expected columns of those rows are never compared.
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
        // The slow reference: rounds to a text of four decimals and reads it back as whole
        // ten-thousandths. The decimals are taken out before the text is cut at the point.
        const auto porTexto = [](double v) {
            QString t = Formato::DecimalRedondeado(v, 4);
            const qsizetype punto = t.indexOf(QLatin1Char('.'));
            const QString decimales = punto < 0 ? QString() : t.mid(punto + 1);
            if (punto >= 0)
                t.truncate(punto);
            const qint64 entero = t.toLongLong();
            // Padding on the right gives the decimals their weight: "05" becomes "0500", 500
            // ten-thousandths, and no decimals at all become "0000".
            const qint64 d = std::llabs(entero) * 10000 + decimales.leftJustified(4, QLatin1Char('0')).toLongLong();
            // The sign comes from the text because the integer part can lose it: "-0.05" has
            // integer part 0, and only the leading minus turns 500 into -500.
            return t.startsWith(QLatin1Char('-')) ? -d : d;
        };
        // Chosen by hand: both zeros, sums with binary error, halves of a ten-thousandth on both
        // signs, values a hair either side of a half, and sizes up to 10^12.
        std::vector<double> valores = {0.0, -0.0, 0.1 + 0.2, 1.21, 2.345, 1.00005, 1.00015, -1.00005, 0.00005, 12345.67895,
                                       999999999.99995, 1e9 + 0.00005, 1e12 + 0.1234, -7.77775, 1.2345499999, 1.2345500001};
        // A fixed seed makes a failure repeat on the same build. The generator's sequence is set
        // by the C++ standard but the distributions' is not, so another standard library may give
        // other values.
        std::mt19937_64 azar(20261212);
        std::uniform_real_distribution<double> cualquiera(-2e9, 2e9);
        std::uniform_int_distribution<qint64> entero(-20000000000LL, 20000000000LL);
        for (int i = 0; i < 20000; ++i) {
            valores.push_back(cualquiera(azar));
            const qint64 n = entero(azar); // a ten-thousandth, or a half of one, as a column holds it
            valores.push_back(double(n) / 10000.0);
            valores.push_back((double(n) + 0.5) / 10000.0);
            // A price in cents times a rate, multiplied in binary, so the result carries the
            // rounding error that a computed column would bring.
            valores.push_back(double(n) / 100.0 * 1.21);
        }
        // On failure the value is printed with 17 significant digits, enough to rebuild the same
        // double.
        for (double v : valores)
            QVERIFY2(Importe::DeDouble(v).diezmilesimas() == porTexto(v), qPrintable(QString::number(v, 'g', 17)));
    }

    // Amounts compare exactly as integers, where the same sums in doubles would leave a residue.
    void importeAritmetica()
    {
        // 10 % of 1,15 is 0,115, which is 0,12 to the cent, not 0,11.
        QCOMPARE((Importe::DeCentimos(115) * 0.10).Redondea(2), Importe::DeCentimos(12));
        // In doubles 0.1 + 0.2 is not 0.3; as ten-thousandths it is 1000 + 2000 = 3000, so exact
        // equality holds.
        QCOMPARE(Importe::DeDouble(0.1) + Importe::DeDouble(0.2), Importe::DeDouble(0.3));
        QCOMPARE(Importe::DeColumna(QVariant(QStringLiteral("7.005"))).Redondea(2), Importe::DeCentimos(701));
        // A null column counts as zero, not as an error.
        QCOMPARE(Importe::DeColumna(QVariant()), Importe());
        // Rounding to whole units also takes a half away from zero: -2,50 becomes -3,00.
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
        // 1,50 at 21 % is 0,315, an exact half cent, which goes to 0,32; the next row expects the
        // mirror image for the negative amount.
        QTest::newRow("1,50 al 21") << qint64(15000) << 21.0 << 2 << qint64(3200);
        QTest::newRow("negativo") << qint64(-15000) << 21.0 << 2 << qint64(-3200);
        QTest::newRow("5,2 de 9,00") << qint64(90000) << 5.2 << 2 << qint64(4700);
        // 1,2345 at 21 % is 0,259245, kept to four decimals as 0,2592.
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

    // One rounding, half away from zero, of the exact decimal a price run
    // works out, the same in the program (Importe::Por), in a statement of
    // the engine (Dialecto::RedondeaPor) and in exact integers: a price plus
    // or minus a percentage of it, and a final price with one rate turned
    // into the price without another.
    void redondeoUnicoYExacto_data()
    {
        QTest::addColumn<QString>("motor");
        FilasPorMotor();
    }
    void redondeoUnicoYExacto()
    {
        QFETCH(QString, motor);
        EntornoPrueba entorno;
        BaseDatosPrueba bd(motor, entorno.carpeta());
        QVERIFY(bd.valida());
        Conexion& c = bd.conexion();
        const Dialecto& d = c.dialecto();

        // Written as the price runs write them: an amount column times the
        // rate's fraction.
        const auto sqlMas = [&d](const QString& precio, double p) { return d.RedondeaPor(precio, Factor::MasPorcentaje(p), 2); };
        // Two roundings, not one: the price with the old rate goes to the cent, and that is
        // divided by the new rate's factor and rounded again. 116,82 from 4 to 21 % gives
        // 121,4928, then 121,49, then 100,40; without the middle rounding it would be 100,41. The
        // program's version and the integer one must keep the same two steps.
        const auto sqlCambioIVA = [&](const QString& precio, double actual, double nuevo) {
            return d.RedondeaPor(sqlMas(precio, actual), Factor::SinPorcentaje(nuevo), 2);
        };
        const auto programaMas = [](double precio, double p) {
            return Importe::DeDouble(precio).Por(Factor::MasPorcentaje(p)).aDouble();
        };
        const auto programaCambioIVA = [&](double precio, double actual, double nuevo) {
            return Importe::DeDouble(programaMas(precio, actual)).Por(Factor::SinPorcentaje(nuevo)).aDouble();
        };
        c.Execute(QStringLiteral("create table PRECIOS (N %1, PRECIO %2)").arg(d.TipoEntero(), d.TipoMoneda()));
        // Whatever type the engine returns is brought to whole cents first, so the division by 100
        // leaves no remainder.
        const auto leeCentimos = [](const QVariant& v) { return Importe::DeColumna(v).Redondea(2).diezmilesimas() / 100; };

        // A negative new rate is the mark for a plain rise or fall, so these cases cannot express
        // a change to a negative rate.
        struct Caso {
            const char* nombre;
            double precio, actual, nuevo; // nuevo < 0: a rise or fall of `actual` percent
            qint64 centimos;
        };
        // The first case shows why one rounding matters: 101,83495 stopped at four decimals would
        // be 101,8350 and then 101,84, a cent too many.
        const std::vector<Caso> casos = {
            {"1,5 % sobre 100,33 (101,83495)", 100.33, 1.5, -1, 10183},
            {"-0,5 % sobre 101,01 (100,50495)", 101.01, -0.5, -1, 10050},
            {"10 % sobre 100,0045 (110,00495)", 100.0045, 10, -1, 11000},
            {"1,5 % sobre -100,33", -100.33, 1.5, -1, -10183},
            {"1,5 % sobre 100.000,33", 100000.33, 1.5, -1, 10150033},
            {"1,5 % sobre 987.654,33", 987654.33, 1.5, -1, 100246914},
            {"0,65 menos 90 %", 0.65, -90, -1, 7},
            {"72,50 menos 89 %", 72.5, -89, -1, 798},
            {"0,125 mas 0 %", 0.125, 0, -1, 13},
            {"2,345 mas 0 %", 2.345, 0, -1, 235},
            {"1,005 mas 0 %", 1.005, 0, -1, 101},
            {"-2,345 mas 0 %", -2.345, 0, -1, -235},
            // Just under a half, with more than 7 significant digits.
            {"0,0405 % sobre 1,2345 (1,2349999725)", 1.2345, 0.0405, -1, 123},
            {"0,0405 % sobre -1,2345", -1.2345, 0.0405, -1, -123},
            {"21,2121 % sobre 1.000,0033 (1.212,1249999993)", 1000.0033, 21.2121, -1, 121212},
            {"IVA 0 a 21 sobre 121,49", 121.49, 0, 21, 10040},
            {"IVA 4 a 21 sobre 116,82", 116.82, 4, 21, 10040},
            {"IVA 21 a 10 sobre -12,10", -12.10, 21, 10, -1331},
        };
        // A value just under a half must stay down even when the difference is in the eighth
        // decimal. QCOMPARE allows doubles a relative tolerance near 10^-12, far finer than the
        // cent at stake.
        QCOMPARE(RedondeaImporte(2.34499999, 2), 2.34);
        QCOMPARE(RedondeaImporte(-2.34499999, 2), -2.34);
        QCOMPARE(RedondeaImporte(0.0049999999, 2), 0.0);
        QCOMPARE(RedondeaImporte(123456.785, 2), 123456.79);
        for (const Caso& k : casos) {
            const qint64 precio = Importe::DeDouble(k.precio).diezmilesimas();
            const qint64 actual = Importe::DeDouble(k.actual).diezmilesimas();
            // Tests the reference before it is trusted below: 100,33 plus 1,5 % is 1003300 *
            // 1015000 / 10^8 = 10183,495, so 10183 cents.
            const qint64 exacto = k.nuevo < 0 ? exactoMas(precio, actual)
                                              : exactoCambioIVA(precio, actual, Importe::DeDouble(k.nuevo).diezmilesimas());
            QVERIFY2(exacto == k.centimos, k.nombre);
            const double programa = k.nuevo < 0 ? programaMas(k.precio, k.actual) : programaCambioIVA(k.precio, k.actual, k.nuevo);
            QVERIFY2(Importe::DeDouble(programa).diezmilesimas() == k.centimos * 100,
                     qPrintable(QStringLiteral("%1: el programa da %2").arg(QLatin1String(k.nombre)).arg(programa, 0, 'f', 4)));
            // Leaves a single row in the table, so that the first row of the result belongs to
            // this case.
            c.Execute(QStringLiteral("delete from PRECIOS"));
            c.Execute(QStringLiteral("insert into PRECIOS (N, PRECIO) values (1, %1)").arg(Importe::DeDouble(k.precio).SQL()));
            const QString sql = k.nuevo < 0 ? sqlMas(QStringLiteral("PRECIO"), k.actual)
                                            : sqlCambioIVA(QStringLiteral("PRECIO"), k.actual, k.nuevo);
            const QVariant motorDa = c.Consulta(QStringLiteral("select %1 from PRECIOS").arg(sql)).filas[0][0];
            QVERIFY2(leeCentimos(motorDa) == k.centimos,
                     qPrintable(QStringLiteral("%1: la base de datos da %2").arg(QLatin1String(k.nombre), motorDa.toString())));
        }

        // Every price from 0,01 to 999,99, by rises and falls of half a point
        // and rate changes: the engine's statement, the program and exact
        // integers give the same cents.
        c.Execute(QStringLiteral("delete from PRECIOS"));
        // N is the price in cents and the row's key at once: 12345 holds 123,45. The divisor is
        // written 100.0 because 100 would make it an integer division and drop the cents.
        c.Execute(QStringLiteral("with recursive S(N) as (select 1 union all select N + 1 from S where N < 99999) "
                                 "insert into PRECIOS (N, PRECIO) select N, N / 100.0 from S"));
        // Widened because N times a factor above a million, up to about 1.3 * 10^11 here,
        // overflows a 32-bit integer.
        const QString centimos = QStringLiteral("CAST(N AS BIGINT)");
        for (const double p : {0.5, -0.5, 1.5, -1.5, 2.5, -2.5, 7.5, -7.5, 12.5, -12.5, 33.5, -33.5}) {
            // The size of the rate alone; the sign is put back when it is added to or taken from
            // the million. For N = 10033 and 1,5 %, (10033 * 1015000 + 500000) / 1000000 truncates
            // to 10183. Adding half the divisor rounds correctly because all these products are
            // positive.
            const qint64 q = Importe::DeDouble(std::fabs(p)).diezmilesimas();
            // The same exact cents in the statement, in integers.
            const QString exacto = QStringLiteral("((%1 * %2 + 500000) / 1000000)").arg(centimos).arg(1000000 + (p >= 0 ? q : -q));
            // The engine may return an approximate number, so the cents count as equal when the
            // difference is under half a cent. The query returns the number of mismatches and the
            // lowest price that has one.
            const QString sql = QStringLiteral("select count(*), min(N) from PRECIOS where abs(%1 * 100 - %2) >= 0.5")
                                    .arg(sqlMas(QStringLiteral("PRECIO"), p), exacto);
            const auto r = c.Consulta(sql).filas[0];
            QVERIFY2(r[0].toInt() == 0, qPrintable(QStringLiteral("%1 %: %2 precios, el primero %3 céntimos").arg(p).arg(r[0].toInt()).arg(r[1].toString())));
            // n is in cents: times 100 gives the ten-thousandths exactoMas takes, and its result
            // in cents is multiplied by 100 again to compare with the program's.
            for (qint64 n = 1; n <= 99999; ++n) {
                const qint64 programa = Importe::DeDouble(programaMas(double(n) / 100, p)).diezmilesimas();
                if (programa != exactoMas(n * 100, p >= 0 ? q : -q) * 100)
                    QFAIL(qPrintable(QStringLiteral("%1 % sobre %2 céntimos: el programa da %3").arg(p).arg(n).arg(programa)));
            }
        }
        for (const auto& [actual, nuevo] : std::vector<std::pair<int, int>>{{0, 21}, {4, 21}, {10, 21}, {21, 10}}) {
            // The price with the old rate, already rounded to the cent, which stands inside the
            // second division. Whole percents times 10000 give ten-thousandths of a percent.
            const QString f = QStringLiteral("((%1 * %2 + 500000) / 1000000)").arg(centimos).arg(1000000 + actual * 10000);
            // Rounds f * 10^6 / D, D being the new factor, by doubling both terms. For 121,49 from
            // 0 to 21 %: (2 * 12149 * 1000000 + 1210000) / 2420000 truncates to 10040.
            const QString exacto = QStringLiteral("((2 * %1 * 1000000 + %2) / (2 * %2))").arg(f).arg(1000000 + nuevo * 10000);
            const QString sql = QStringLiteral("select count(*), min(N) from PRECIOS where abs(%1 * 100 - %2) >= 0.5")
                                    .arg(sqlCambioIVA(QStringLiteral("PRECIO"), actual, nuevo), exacto);
            const auto r = c.Consulta(sql).filas[0];
            QVERIFY2(r[0].toInt() == 0, qPrintable(QStringLiteral("IVA %1 a %2: %3 precios, el primero %4 céntimos").arg(actual).arg(nuevo).arg(r[0].toInt()).arg(r[1].toString())));
            for (qint64 n = 1; n <= 99999; ++n) {
                const qint64 programa = Importe::DeDouble(programaCambioIVA(double(n) / 100, actual, nuevo)).diezmilesimas();
                if (programa != exactoCambioIVA(n * 100, actual * 10000, nuevo * 10000) * 100)
                    QFAIL(qPrintable(QStringLiteral("IVA %1 a %2 sobre %3 céntimos: el programa da %4").arg(actual).arg(nuevo).arg(n).arg(programa)));
            }
        }
    }

    // Results from 100.000 to 10^9 of four-decimal prices and rates, many
    // a hair either side of a half cent or on it (85.120,9999 plus
    // 21,0001 % is 102.996,4949999999: 102.996,49): what each engine
    // stores and what the program works out are the exact cents.
    void redondeoExactoHastaMilMillones_data()
    {
        QTest::addColumn<QString>("motor");
        FilasPorMotor();
    }
    void redondeoExactoHastaMilMillones()
    {
        QFETCH(QString, motor);
        EntornoPrueba entorno;
        BaseDatosPrueba bd(motor, entorno.carpeta());
        QVERIFY(bd.valida());
        Conexion& c = bd.conexion();
        const Dialecto& d = c.dialecto();

        struct Caso {
            qint64 precio, actual; // ten-thousandths, ten-thousandths of a percent
            qint64 nuevo;          // the VAT change's new rate; below -10^6: a rise or fall of `actual`
            qint64 centimos;
        };
        // Beyond anything a real rate can be here: rates must stay above -1000000, that is -100 %,
        // for the factor to be positive.
        constexpr qint64 kSinCambioIVA = -10000000;
        // The zero is a placeholder for the expected cents, filled in for all cases once the list
        // is complete.
        std::vector<Caso> casos = {{851209999, 210001, kSinCambioIVA, 0}};
        std::mt19937_64 azar(47);
        const auto entre = [&azar](qint64 a, qint64 b) { return std::uniform_int_distribution<qint64>(a, b)(azar); };
        // x^-1 modulo 10^8 for x prime to 10: x^(phi(10^8) - 1), phi(10^8) = 4 * 10^7.
        const auto inverso = [](qint64 x) {
            __int128 b = x % 100000000, r = 1;
            // Squares and multiplies, one turn per bit of the exponent: about 26 turns instead of
            // forty million products. Before each turn, r times b to the power e is still the
            // wanted power, modulo 10^8.
            for (qint64 e = 40000000 - 1; e > 0; e >>= 1) {
                if (e & 1)
                    r = r * b % 100000000;
                b = b * b % 100000000;
            }
            return qint64(r);
        };
        for (int k = 0; k < 40; ++k) {
            // Rates from -90 % to +900 %, prime to 10 once a million is added,
            // so that every remainder of a half cent can be reached.
            qint64 tasa = entre(-900000, 9000000);
            // Stops at a last digit of 1, 3, 7 or 9, three steps away at most. A factor sharing 2
            // or 5 with 10^8 would have no inverse, and the prices built from it would miss the
            // half cent.
            while ((1000000 + tasa) % 2 == 0 || (1000000 + tasa) % 5 == 0)
                ++tasa;
            const qint64 factor = 1000000 + tasa, inv = inverso(factor);
            for (int i = 0; i < 60; ++i) {
                // The result's size, evenly over its digits: 10^5 to 10^9.
                const double resultado = std::pow(10.0, 5.0 + 4.0 * double(entre(0, 1000000)) / 1e6);
                // Works back from the wanted result to the price, in ten-thousandths, that gives
                // it with this factor.
                const qint64 objetivo = qint64(resultado * 1e4 / (double(factor) / 1e6));
                qint64 precio = objetivo;
                if (i % 3 != 0) { // on the half cent, or one part in 10^10 of the unit either side
                    // Price times factor counts units of 10^-10, so a cent is 10^8 of them and a
                    // half cent 5 * 10^7. Multiplying the wanted remainder by the inverse gives
                    // the last eight digits the price needs. In the fixed case, 851209999 *
                    // 1210001 ends in 49999999, one unit under the half.
                    const qint64 resto = qint64(__int128(50000000 + entre(-1, 1) + 100000000) * inv % 100000000);
                    precio = objetivo - objetivo % 100000000 + resto;
                }
                // The sign alternates with i and the distance to the half cent follows i modulo 3,
                // so both signs meet both kinds of price.
                casos.push_back({i % 2 ? -precio : precio, tasa, kSinCambioIVA, 0});
            }
        }
        for (int i = 0; i < 400; ++i) {
            // A VAT change: 100 % freed halves the final price, on the half
            // cent for an odd number of cents.
            const qint64 nuevo = i % 4 == 0 ? 1000000 : entre(0, 1000000);
            casos.push_back({entre(1000000000LL, 8000000000000LL), entre(0, 1000000), nuevo, 0});
        }
        for (Caso& k : casos)
            k.centimos = k.nuevo < -1000000 ? exactoMas(k.precio, k.actual) : exactoCambioIVA(k.precio, k.actual, k.nuevo);
        // Ties the reference to a figure known by hand, since the other expected values here come
        // from the reference itself.
        QCOMPARE(casos[0].centimos, 10299649);

        c.Execute(QStringLiteral("create table PRECIOS (N %1, PRECIO %2)").arg(d.TipoEntero(), d.TipoMoneda()));
        c.Execute(QStringLiteral("create table NUEVOS (N %1, PRECIO %2)").arg(d.TipoEntero(), d.TipoMoneda()));
        c.BeginTrans();
        for (size_t n = 0; n < casos.size(); ++n) {
            const Caso& k = casos[n];
            // N is the case's position in the vector, used to find it again when the results are
            // read. The price goes in as a decimal literal made from the integer, without passing
            // through a double.
            c.Execute(QStringLiteral("insert into PRECIOS (N, PRECIO) values (%1, %2)").arg(n).arg(Importe::DeDiezmilesimas(k.precio).SQL()));
            const auto tasa = [](qint64 t) { return double(t) / 10000; };
            const QString nuevo = k.nuevo < -1000000
                                      ? d.RedondeaPor(QStringLiteral("PRECIO"), Factor::MasPorcentaje(tasa(k.actual)), 2)
                                      : d.RedondeaPor(d.RedondeaPor(QStringLiteral("PRECIO"), Factor::MasPorcentaje(tasa(k.actual)), 2),
                                                      Factor::SinPorcentaje(tasa(k.nuevo)), 2);
            // The engine computes from the stored column and stores the result in a money column,
            // so the comparison covers the column's own precision as well as the expression.
            c.Execute(QStringLiteral("insert into NUEVOS (N, PRECIO) select N, %1 from PRECIOS where N = %2").arg(nuevo).arg(n));
        }
        c.CommitTrans();

        int fallos = 0;
        QStringList primeros;
        // Counts every mismatch but describes the first five. A case can count twice, once for the
        // engine and once for the program.
        const auto falla = [&](const Caso& k, const QString& quien, qint64 da) {
            if (fallos++ < 5)
                primeros << QStringLiteral("%1 %2 %3: %4 da %5, exacto %6")
                                .arg(Importe::DeDiezmilesimas(k.precio).SQL())
                                .arg(k.actual)
                                .arg(k.nuevo)
                                .arg(quien)
                                .arg(da)
                                .arg(k.centimos);
        };
        const auto filas = c.Consulta(QStringLiteral("select N, PRECIO from NUEVOS order by N")).filas;
        // The loop goes over the rows returned, so a missing row would otherwise pass unnoticed.
        QCOMPARE(filas.size(), casos.size());
        for (const auto& fila : filas) {
            const Caso& k = casos[size_t(fila[0].toLongLong())];
            const Importe guardado = Importe::DeColumna(fila[1]);
            // Compared without rounding first: a stored value with anything left below the cent is
            // a failure too.
            if (guardado.diezmilesimas() != k.centimos * 100)
                falla(k, motor, guardado.diezmilesimas() / 100);
            // Both steps stay in Importe, with no double in between, unlike the helpers of the
            // previous test.
            Importe programa = Importe::DeDiezmilesimas(k.precio).Por(Factor::MasPorcentaje(double(k.actual) / 10000));
            if (k.nuevo >= -1000000)
                programa = programa.Por(Factor::SinPorcentaje(double(k.nuevo) / 10000));
            if (programa.diezmilesimas() != k.centimos * 100)
                falla(k, QStringLiteral("el programa"), programa.diezmilesimas() / 100);
        }
        QVERIFY2(fallos == 0, qPrintable(QStringLiteral("%1 de %2: %3").arg(fallos).arg(casos.size()).arg(primeros.join(QStringLiteral("; ")))));
    }

private:
    // Exact, in whole cents: ten-thousandths and ten-thousandths of a percent.
    static qint64 exactoMas(qint64 precio, qint64 p) { return redondeaCociente(__int128(precio) * (1000000 + p), 100000000); }
    static qint64 exactoCambioIVA(qint64 precio, qint64 actual, qint64 nuevo)
    {
        // The price with the old rate is rounded to cents first, then divided by the new factor;
        // the 10000 on both sides cancels out. With 1.6 * 10^11 cents the numerator reaches 1.6 *
        // 10^21, past 64 bits, hence the 128-bit type.
        return redondeaCociente(__int128(exactoMas(precio, actual)) * 1000000 * 10000, __int128(1000000 + nuevo) * 10000);
    }
    // num / den in whole cents, rounded half away from zero (den > 0).
    static qint64 redondeaCociente(__int128 num, __int128 den)
    {
        // Works on the magnitude, because integer division truncates towards zero and adding a
        // half to a negative number would round it the wrong way.
        const __int128 a = num < 0 ? -num : num;
        // Adds a half and truncates, with both terms doubled so that an odd divisor keeps its
        // half. 115 / 10 gives 240 / 20 = 12, and 114 / 10 gives 238 / 20 = 11.
        const __int128 q = (2 * a + den) / (2 * den);
        return qint64(num < 0 ? -q : q);
    }
};

// Supplies main, which runs the slots; the moc file is included after the class because Q_OBJECT
// is used in a source file, not in a header.
QTEST_MAIN(TstTransaccionImporte)
#include "tst_transaccion_importe.moc"
