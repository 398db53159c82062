/*
 * Checks that numbers and dates are written by mask, and that typed ones are read back, under the
 * separators held in Regional and not under Qt's locale. Those separators are shared by the whole
 * process: the tests that vary them set them before the call, and cleanup puts the Spanish ones
 * back after each row, which the other tests rely on. Most cases are rows of a _data slot, run one
 * by one by the slot of the same name. The rounding rows fix one rule: halves move away from zero,
 * judged on the decimal digits a person would write.
 */
#include "platform/Formato.h"
#include "platform/Regional.h"

#include <QLocale>
#include <QTest>

#include <limits>

namespace {
// "," means the Spanish conventions (1.234,50), "." the other way round.
void fijaSeparadores(const QString& decimal)
{
    // Both separators are set in one call, so decimal and thousands never end up as the same
    // character.
    if (decimal == QLatin1String("."))
        Regional::FijaSeparadores(QLatin1Char('.'), QLatin1Char(','));
    else
        Regional::FijaSeparadores(QLatin1Char(','), QLatin1Char('.'));
}
}

class TestFormato : public QObject {
    Q_OBJECT

private slots:
    // Runs even after a failed row, so a row that uses "." cannot change the result of a later
    // test that expects "1.234,50".
    void cleanup() { fijaSeparadores(QStringLiteral(",")); }

    void numeros_data()
    {
        QTest::addColumn<double>("valor");
        QTest::addColumn<QString>("mascara");
        // The decimal separator in force for the row; fijaSeparadores derives the thousands one
        // from it.
        QTest::addColumn<QString>("decimal");
        QTest::addColumn<QString>("esperado");
        const QString es = QStringLiteral(",");
        QTest::newRow("agrupado") << 1234.5 << "#,##0.00" << es << "1.234,50";
        QTest::newRow("agrupado, millones negativos") << -1234567.891 << "#,##0.00" << es << "-1.234.567,89";
        QTest::newRow("agrupado, cero") << 0.0 << "#,##0.00" << es << "0,00";
        QTest::newRow("agrupado, menos de mil") << 999.994 << "#,##0.00" << es << "999,99";
        // Rounding has to come before grouping: 999.995 has three integer digits, but the carry
        // makes it 1000.00, which needs a thousands separator.
        QTest::newRow("agrupado, el redondeo cruza el millar") << 999.995 << "#,##0.00" << es << "1.000,00";
        QTest::newRow("quince cifras") << 123456789012.345 << "#,##0.00" << es << "123.456.789.012,35";
        QTest::newRow("medio hacia arriba") << 2.345 << "0.00" << es << "2,35";
        // The double nearest to 1.005 lies slightly below it, so rounding the binary value would
        // give 1,00. The half has to be seen in the decimal digits.
        QTest::newRow("1,005 no se queda en 1,00") << 1.005 << "0.00" << es << "1,01";
        // 0.125 is exact in binary, so this row tells rounding halves up from rounding them to
        // even, which would give 0,12.
        QTest::newRow("0,125") << 0.125 << "0.00" << es << "0,13";
        QTest::newRow("medio negativo, lejos de cero") << -2.345 << "0.00" << es << "-2,35";
        // The sign is decided after rounding: -0.001 becomes zero at two decimals, and "-0,00"
        // must not appear.
        QTest::newRow("casi cero negativo sin signo") << -0.001 << "0.00" << es << "0,00";
        QTest::newRow("entero agrupado") << 1234.5 << "#,##0" << es << "1.235";
        QTest::newRow("sin decimales") << 2.5 << "0" << es << "3";
        // The dot of the mask writes the separator even when no decimal digit follows it.
        QTest::newRow("mascara 0. deja la coma") << 2.5 << "0." << es << "3,";
        QTest::newRow("una decima") << 12.75 << "0.0" << es << "12,8";
        QTest::newRow("ceros a la izquierda") << 42.0 << "000000" << es << "000042";
        QTest::newRow("mil con #,###") << 1000.0 << "#,###" << es << "1.000";
        // A # before the dot shows no digit for a zero integer part, so 0.5 gives ",50" where a 0
        // in the mask would give "0,50".
        QTest::newRow("medio con #.00") << 0.5 << "#.00" << es << ",50";
        QTest::newRow("signo con ##") << -1.0 << "##" << es << "-1";
        QTest::newRow("cero con # no muestra nada") << 0.0 << "#" << es << "";
        // A # after the dot is an upper limit: 10.5 would be 10,50 at two places, and the final
        // zero is dropped.
        QTest::newRow("decimales opcionales") << 10.5 << "0.##" << es << "10,5";
        QTest::newRow("forma más corta, entero") << 4.0 << "" << es << "4";
        QTest::newRow("decimales opcionales, redondeo") << 2.345 << "0.##" << es << "2,35";
        QTest::newRow("sin mascara, forma corta") << 10.5 << "" << es << "10,5";
        QTest::newRow("sin mascara, entero") << 21.0 << "" << es << "21";
        // This sum is stored as 0.30000000000000004, so the form without a mask must use fewer
        // digits than an exact round trip needs.
        QTest::newRow("sin mascara, ruido binario") << 0.1 + 0.2 << "" << es << "0,3";
        // In a mask the comma always means grouping and the dot the decimals; only the output
        // follows the configured separators.
        QTest::newRow("punto decimal") << 1234.5 << "#,##0.00" << "." << "1,234.50";
        QTest::newRow("punto decimal, 0.00") << -3.0 << "0.00" << "." << "-3.00";
    }
    void numeros()
    {
        QFETCH(double, valor);
        QFETCH(QString, mascara);
        QFETCH(QString, decimal);
        QFETCH(QString, esperado);
        fijaSeparadores(decimal);
        QCOMPARE(Formato::Numero(valor, mascara), esperado);
    }

    void ignoraElLocaleDelSistema()
    {
        // Qt's Spanish locale would write 1234,50 and the C locale 1,234.50.
        for (const QLocale& locale : {QLocale(QLocale::Spanish, QLocale::Spain), QLocale::c(), QLocale(QLocale::English)}) {
            // The default locale is changed on purpose before each pass; the expected text stays
            // the same in all three.
            QLocale::setDefault(locale);
            QCOMPARE(Formato::Numero(1234.5, QStringLiteral("#,##0.00")), QStringLiteral("1.234,50"));
            double v = 0;
            QVERIFY(LeeNumero(QStringLiteral("1.234,5"), &v));
            QCOMPARE(v, 1234.5);
        }
        // The default locale belongs to the whole process, so it is set to C for the tests that
        // follow.
        QLocale::setDefault(QLocale::c());
    }

    void decimalExacto_data()
    {
        QTest::addColumn<double>("valor");
        QTest::addColumn<int>("decimales");
        QTest::addColumn<QString>("esperado");
        // The expected texts have a dot although the Spanish separators are in force: this
        // function ignores them. Here the carry runs through every nine and adds a digit, from
        // 99.995 to 100.00.
        QTest::newRow("acarreo hasta las centenas") << 99.995 << 2 << "100.00";
        QTest::newRow("medio centimo") << 0.005 << 2 << "0.01";
        QTest::newRow("medio centimo negativo") << -0.005 << 2 << "-0.01";
        QTest::newRow("por debajo del medio") << 0.0049 << 2 << "0.00";
        // Such a small value is usually printed as 5e-07, so the exponent has to be resolved
        // before the decimals are cut.
        QTest::newRow("muy pequeno") << 5e-7 << 2 << "0.00";
        // Beyond the range of a 64-bit integer the result must still be plain digits, with no
        // exponent and no overflow.
        QTest::newRow("muy grande") << 1e20 << 2 << "100000000000000000000.00";
        QTest::newRow("cero decimales") << 2.5 << 0 << "3";
        // A negative count is taken as 0, giving 8; rounding to tens would give 10.
        QTest::newRow("decimales negativos como cero") << 7.5 << -1 << "8";
        // Infinity and NaN have no decimal digits, so they give an empty text.
        QTest::newRow("no finito") << std::numeric_limits<double>::infinity() << 2 << "";
        QTest::newRow("no es un numero") << std::numeric_limits<double>::quiet_NaN() << 2 << "";
    }
    void decimalExacto()
    {
        QFETCH(double, valor);
        QFETCH(int, decimales);
        QFETCH(QString, esperado);
        QCOMPARE(Formato::DecimalRedondeado(valor, decimales), esperado);
    }

    void fechas_data()
    {
        QTest::addColumn<QDateTime>("momento");
        QTest::addColumn<QString>("mascara");
        QTest::addColumn<QString>("esperado");
        // Day, month, hour, minute and second are different single digits, so a swapped field or a
        // lost leading zero shows in the result.
        const QDateTime m(QDate(2026, 3, 7), QTime(9, 5, 4));
        QTest::newRow("fecha corta") << m << "dd/mm/yyyy" << "07/03/2026";
        QTest::newRow("hora y minutos") << m << "hh:nn" << "09:05";
        // The meaning of mm depends on what precedes it: after hh it gives minute 05, while in a
        // date it gives month 03.
        QTest::newRow("mm tras la hora son minutos") << m << "hh:mm" << "09:05";
        QTest::newRow("fecha y hora") << m << "dd/mm/yyyy hh:nn:ss" << "07/03/2026 09:05:04";
        QTest::newRow("nombre de copia") << m << "ddmmyy" << "070326";
        QTest::newRow("sin ceros") << m << "d/m/yy" << "7/3/26";
    }
    void fechas()
    {
        QFETCH(QDateTime, momento);
        QFETCH(QString, mascara);
        QFETCH(QString, esperado);
        QCOMPARE(Formato::FechaHora(momento, mascara), esperado);
        // Formatea has to recognise a date and time by its type and give the same text as
        // FechaHora.
        QCOMPARE(Formato::Formatea(momento, mascara), esperado);
    }

    void formateaValores_data()
    {
        QTest::addColumn<QVariant>("valor");
        QTest::addColumn<QString>("mascara");
        QTest::addColumn<QString>("esperado");
        // Text is first read with the regional separators, so 1.234,5 becomes 1234.5 and is then
        // written with two decimals.
        QTest::newRow("texto regional") << QVariant(QStringLiteral("1.234,5")) << "#,##0.00" << "1.234,50";
        QTest::newRow("codigo con ceros") << QVariant(QStringLiteral("42")) << "000000" << "000042";
        // Text that cannot be read as a number passes through unchanged, so codes with letters
        // survive a numeric mask.
        QTest::newRow("codigo que no es numero") << QVariant(QStringLiteral("AB-7")) << "000000" << "AB-7";
        QTest::newRow("texto vacio") << QVariant(QString()) << "0.00" << "";
        // Null and empty values give an empty text, not 0,00, which keeps "no value" apart from
        // zero.
        QTest::newRow("nulo") << QVariant() << "#,##0.00" << "";
        QTest::newRow("entero") << QVariant(5) << "0.00" << "5,00";
        QTest::newRow("doble") << QVariant(1234.5) << "#,##0.00" << "1.234,50";
        QTest::newRow("fecha") << QVariant(QDate(2026, 12, 10)) << "dd/mm/yyyy" << "10/12/2026";
        // A date mask makes the text be tried as an ISO date; text that is not one, as in the last
        // row, comes back as it was.
        QTest::newRow("fecha ISO en texto") << QVariant(QStringLiteral("2026-03-07 14:05:00")) << "dd/mm/yyyy" << "07/03/2026";
        QTest::newRow("hora de una fecha ISO") << QVariant(QStringLiteral("2026-03-07 14:05:00")) << "hh:nn" << "14:05";
        QTest::newRow("texto que no es fecha") << QVariant(QStringLiteral("mañana")) << "dd/mm/yyyy" << "mañana";
    }
    void formateaValores()
    {
        QFETCH(QVariant, valor);
        QFETCH(QString, mascara);
        QFETCH(QString, esperado);
        QCOMPARE(Formato::Formatea(valor, mascara), esperado);
    }

    void leeNumero_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("decimal");
        QTest::addColumn<bool>("esNumero");
        QTest::addColumn<double>("valor");
        const QString es = QStringLiteral(",");
        QTest::newRow("coma decimal") << "12,5" << es << true << 12.5;
        QTest::newRow("miles y decimales") << "1.234,50" << es << true << 1234.5;
        QTest::newRow("millones") << "12.345.678" << es << true << 12345678.0;
        QTest::newRow("negativo") << "-3" << es << true << -3.0;
        QTest::newRow("con signo mas") << "+4" << es << true << 4.0;
        QTest::newRow("blancos alrededor") << " 7 " << es << true << 7.0;
        // Digits may be missing on one side of the decimal separator, but not on both: "," alone
        // is refused below.
        QTest::newRow("sin parte entera") << ",5" << es << true << 0.5;
        QTest::newRow("coma final") << "5," << es << true << 5.0;
        // With a decimal comma the dot can only separate thousands, and "5" is not a group of
        // three, so the text is refused instead of being read as 125.
        QTest::newRow("punto como decimal") << "12.5" << es << false << 0.0;
        // Once a thousands separator appears, the first group may have at most three digits; 1234
        // has four.
        QTest::newRow("miles mal puestos") << "1234.567" << es << false << 0.0;
        QTest::newRow("grupo corto") << "1.23,4" << es << false << 0.0;
        QTest::newRow("dos comas") << "1,2,3" << es << false << 0.0;
        QTest::newRow("vacio") << "" << es << false << 0.0;
        QTest::newRow("solo separador") << "," << es << false << 0.0;
        QTest::newRow("solo signo") << "-" << es << false << 0.0;
        QTest::newRow("letras") << "abc" << es << false << 0.0;
        QTest::newRow("exponente") << "1e3" << es << false << 0.0;
        // The whole text has to be a number; a valid start followed by anything else is refused.
        QTest::newRow("pegado con SQL") << "1); DROP TABLE X" << es << false << 0.0;
        QTest::newRow("punto decimal") << "12.5" << "." << true << 12.5;
        QTest::newRow("punto decimal con miles") << "1,234.5" << "." << true << 1234.5;
        QTest::newRow("coma con punto decimal") << "12,5" << "." << false << 0.0;
    }
    void leeNumero()
    {
        QFETCH(QString, texto);
        QFETCH(QString, decimal);
        QFETCH(bool, esNumero);
        QFETCH(double, valor);
        fijaSeparadores(decimal);
        double leido = -999;
        QCOMPARE(LeeNumero(texto, &leido), esNumero);
        // A refused text must leave the caller's variable untouched, which the -999 set beforehand
        // shows.
        QCOMPARE(leido, esNumero ? valor : -999.0);
    }

    // Every box a date is typed into reads it this way: "/", "." or "-"
    // between the parts, one of them throughout.
    void leeFechaTecleada_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QDate>("fecha");
        QTest::newRow("completa") << "07/03/2026" << QDate(2026, 3, 7);
        QTest::newRow("corta") << "7/3/26" << QDate(2026, 3, 7);
        QTest::newRow("guiones") << "8-3-26" << QDate(2026, 3, 8);
        QTest::newRow("puntos") << "8.3.26" << QDate(2026, 3, 8);
        QTest::newRow("blancos alrededor") << " 8/3/2026 " << QDate(2026, 3, 8);
        // Two-digit years turn at 30: 29 is read as 2029 and 30 as 1930.
        QTest::newRow("año 29") << "1/1/29" << QDate(2029, 1, 1);
        QTest::newRow("año 30") << "1/1/30" << QDate(1930, 1, 1);
        // An invalid QDate in this column means that the text must be refused.
        QTest::newRow("separadores mezclados") << "8/3-26" << QDate();
        QTest::newRow("30 de febrero") << "30/02/2026" << QDate();
        QTest::newRow("mes 13") << "01/13/2026" << QDate();
        // A year has two or four digits; 202 is refused, not completed.
        QTest::newRow("año de tres cifras") << "1/1/202" << QDate();
        QTest::newRow("sin año") << "07/03" << QDate();
        QTest::newRow("vacía") << "" << QDate();
    }
    void leeFechaTecleada()
    {
        QFETCH(QString, texto);
        QFETCH(QDate, fecha);
        // The empty optional becomes an invalid QDate, which equals the one in the rows, so one
        // comparison covers both outcomes.
        QCOMPARE(LeeFechaTecleada(texto).value_or(QDate()), fecha);
    }
};

QTEST_MAIN(TestFormato)
#include "tst_formato.moc"
