// What tickets and closing reports say, line for line and byte for byte.
#include "CajaPrueba.h"

#include "core/DesgloseIVA.h"
#include "platform/Regional.h"
#include "testsupport/Entorno.h"
#include "core/TextoImpresion.h"

#include <QTest>
#include <algorithm>
#include <numeric>

namespace {

// All the shop's data but its web address, so the ticket's heading has an e-mail line and no web
// line.
DatosEmpresa empresa()
{
    DatosEmpresa e;
    e.nombre = QStringLiteral("PAPELERIA EL SOL");
    e.direccion = QStringLiteral("C/ Mayor, 1");
    e.localidad = QStringLiteral("Villanueva");
    e.codPostal = QStringLiteral("28001");
    e.provincia = QStringLiteral("Madrid");
    e.cif = QStringLiteral("B12345678");
    e.tlfn = QStringLiteral("912345678");
    e.email = QStringLiteral("sol@example.com");
    return e;
}

// Amounts are for one unit, and the printed totals multiply them by the quantity. Neither the VAT
// rate nor the surcharge is set, so the line looks like one stored before rates were kept: its
// rate has to be worked out from tax and net. Tests that need a kept rate set it afterwards.
LineaImpresa linea(const char* cod, const char* desc, qint64 cant, double importe, double iva, double total, double dto = 0)
{
    LineaImpresa l;
    l.codArticulo = QString::fromUtf8(cod);
    l.descripcion = QString::fromUtf8(desc);
    l.cantidad = cant;
    l.importe = Importe::DeDouble(importe);
    l.importeIva = Importe::DeDouble(iva);
    l.importeTotal = Importe::DeDouble(total);
    l.dto = dto;
    return l;
}

// A sale of two articles at 21 % and 4 %, paid 50,00 in cash.
DatosTicket venta()
{
    DatosTicket d;
    d.empresa = empresa();
    CabeceraTicket c;
    c.fecha = QDateTime(QDate(2026, 3, 7), QTime(14, 5, 9));
    // 2 x 12,10 + 20,80 = 45,00. The total is given and not added up from the lines, so a test
    // that changes the lines has to change this too.
    c.totalTicket = Importe::DeDouble(45);
    c.pagado = Importe::DeDouble(50);
    c.dependiente = QStringLiteral("ANA");
    c.formaPago = QStringLiteral("Efectivo");
    d.cabecera = c;
    d.lineas = {linea("A1", "CUADERNO", 2, 10, 2.1, 12.1), linea("B22", "LIBRO", 1, 20, 0.8, 20.8)};
    return d;
}

// Everything but the closing phrase keeps its default. The tests count on those defaults: VAT
// included in the total, the word "IVA", a blank row after each article, no discount column and no
// second phrase.
AjustesTicket ajustes()
{
    AjustesTicket a;
    a.fraseFinal = QStringLiteral("Gracias por su visita");
    return a;
}

// Twelve lines: seven for the shop, counting the hyphens and the blank after them, and five for
// the ticket. Positions such as 12 or 23 in the tests below are counted from this.
const QStringList Cabecera = EmpresaEjemplo(QStringLiteral("PAPELERIA EL SOL")) + CabeceraTicket57;

// The foot of venta(), from the blank line under the total. The change of 5,00 holds for a total
// of 45,00 only, so a test with another total replaces that line.
const QStringList Pie{
    "",
    "Entregado: 50,00  --  Cambio: 5,00",
    "Forma de Pago: Efectivo",
    "",
    "Le atendio: ANA",
    "",
    "Gracias por su visita",
};

} // namespace

// These tests need no database: they fill the structures by hand, pass them to the functions that
// build the text or the page, and compare the rows that come back. A document that cannot be
// completed returns the lines that did fit together with an error, so the tests look at both. The
// text form is a list of lines, while the page form gives each text a row number and leaves blank
// rows out.
class TestTextoImpresion : public QObject {
    Q_OBJECT
    std::unique_ptr<EntornoPrueba> entorno;

private slots:
    void init()
    {
        entorno = std::make_unique<EntornoPrueba>();
        // The tickets print their date in this format, so it is fixed here and the expected
        // "07/03/2026" does not depend on the machine.
        QVERIFY(Regional::GuardaFormatoFechaCorta(QStringLiteral("dd/MM/yyyy")));
    }
    void cleanup() { entorno.reset(); }

    // Every line is 40 columns where the layout says so. Lines at one rate
    // state it in the total (its tax over its net, snapped to a half); lines
    // at several get a line per rate with its base and tax, and the total
    // then names no rate.
    void totalesSegunTiposDeIva_data()
    {
        QTest::addColumn<bool>("mezcla");
        QTest::addColumn<bool>("desglose");
        QTest::addColumn<QString>("palabra");
        QTest::addColumn<QStringList>("totales");
        // Both lines are at 21 % here: tax 2 x 2,10 + 4,20 = 8,40 over a net of 40,00. The total
        // is 2 x 12,10 + 24,20 = 48,40.
        QTest::newRow("un tipo, iva incluido") << false << false << "IVA" << QStringList{
            "                               ---------",
            "     Total (21% IVA incluido):     48,40",
        };
        QTest::newRow("un tipo, iva desglosado") << false << true << "IVA" << QStringList{
            "                               ---------",
            "                Total sin IVA:     40,00",
            "                Total 21% IVA:      8,40",
            "                Total factura:     48,40",
        };
        // The higher rate comes first. The two bases and two taxes add up to the total: 20,00 +
        // 4,20 + 20,00 + 0,80 = 45,00.
        QTest::newRow("dos tipos, iva incluido") << true << false << "IVA" << QStringList{
            "                               ---------",
            "    Base     20,00    21% IVA:      4,20",
            "    Base     20,00     4% IVA:      0,80",
            "         Total (IVA incluido):     45,00",
        };
        // With the breakdown on, the net total stands above the rate rows, and the last row is
        // called "Total factura".
        QTest::newRow("dos tipos, iva desglosado") << true << true << "IVA" << QStringList{
            "                               ---------",
            "                Total sin IVA:     40,00",
            "    Base     20,00    21% IVA:      4,20",
            "    Base     20,00     4% IVA:      0,80",
            "                Total factura:     45,00",
        };
        // The longer word takes up the blanks on its left. The colon stays in column 30 and the
        // amounts stay in theirs, so every row is still 40 wide.
        QTest::newRow("dos tipos, palabra larga") << true << false << "I.V.A." << QStringList{
            "                               ---------",
            "    Base     20,00 21% I.V.A.:      4,20",
            "    Base     20,00  4% I.V.A.:      0,80",
            "      Total (I.V.A. incluido):     45,00",
        };
    }
    void totalesSegunTiposDeIva()
    {
        QFETCH(bool, mezcla);
        QFETCH(bool, desglose);
        QFETCH(QString, palabra);
        QFETCH(QStringList, totales);
        AjustesTicket a = ajustes();
        a.ivaDesglosado = desglose;
        a.opcionIVA = palabra;
        DatosTicket d = venta();
        // Gives the book 21 % as well: 4,20 of tax on 20. The total becomes 48,40, and the change
        // further down 50,00 - 48,40 = 1,60.
        if (!mezcla) {
            d.lineas[1] = linea("B22", "LIBRO", 1, 20, 4.2, 24.2);
            d.cabecera->totalTicket = Importe::DeDouble(48.4);
        }
        const DocumentoTexto doc = TextoTicket(d, 57, false, a);
        QCOMPARE(doc.error, QString());
        const QStringList esperado = Cabecera + QStringList{
            "Articulo/Descripcion       Ctd   Importe",
            "ART. A1                      2     12,10",
            "                    Total art.     24,20",
            "     CUADERNO",
            "",
            mezcla ? "ART. B22                     1     20,80" : "ART. B22                     1     24,20",
            "     LIBRO",
            "",
        } + totales;
        // Compared in two parts, the body up to the totals and then the foot, because the foot
        // differs between the rows only in its change.
        QCOMPARE(doc.textos().mid(0, esperado.size()), esperado);
        QCOMPARE(doc.textos().mid(esperado.size()), Pie.mid(0, 1) + QStringList{mezcla ? Pie[1] : "Entregado: 50,00  --  Cambio: 1,60"} + Pie.mid(2));
    }

    // A line's rate is the one it keeps. A line stored before lines kept one
    // (and not given its article's) takes the shop's VAT rate that gives its
    // stored tax, or else the whole percentage that does (1,50 at 21 %
    // stores 0,32, not the 21,33 % its ratio says); one too small to tell
    // takes a rate another line is known to have, or else the one nearest its
    // own ratio. The same in any order. The shop's rates: 21, 10, 5 and 4.
    void tasaDeCadaLinea_data()
    {
        QTest::addColumn<QList<double>>("lineas"); // quantity, unit net, unit tax, kept rate (-1: none), in fours
        QTest::addColumn<QStringList>("tramos");   // rate:base:tax
        // 21 % of 1,50 is 0,315, stored as 0,32. Taken by its ratio the line would form a rate of
        // its own; taken at 21 it joins the other: 1,50 + 3,00 = 4,50 and 0,32 + 0,63 = 0,95.
        QTest::newRow("redondeo de la linea") << QList<double>{1, 1.5, 0.32, -1, 1, 3, 0.63, -1}
                                              << QStringList{"21:4,50:0,95"};
        // A tax of 0,01 on 0,10 fits many rates. The other line, 0,10 on 2,00, can be told as 5 %,
        // so the small one joins it and makes 2,10 and 0,11.
        QTest::newRow("linea ambigua toma el tipo conocido") << QList<double>{1, 0.1, 0.01, -1, 1, 2, 0.1, -1}
                                                            << QStringList{"5:2,10:0,11"};
        // 18 % is not among the shop's rates, but it gives both stored taxes: 1,80 on 10 and
        // 0,279, rounded to 0,28, on 1,55. The whole percentage is therefore accepted.
        QTest::newRow("tipo de otros tiempos") << QList<double>{1, 10, 1.8, -1, 1, 1.55, 0.28, -1}
                                               << QStringList{"18:11,55:2,08"};
        // 1,05 on 10 is 10,5 %, which no shop rate and no whole percentage gives. The half is kept
        // rather than rounded to 10 or 11.
        QTest::newRow("medio punto") << QList<double>{1, 10, 1.05, -1, 1, 10, 2.1, -1}
                                     << QStringList{"21:10,00:2,10", "10,5:10,00:1,05"};
        // A line of 0,00 tells nothing about its rate and adds no row of its own.
        QTest::newRow("linea sin importe") << QList<double>{1, 0, 0, -1, 1, 10, 1, -1} << QStringList{"10:10,00:1,00"};
        // Net and tax are both negative, so the ratio is still 21 %. The refund keeps its sign and
        // its own row and is not set off against the other rate. Order goes by rate, not by
        // amount.
        QTest::newRow("devolucion") << QList<double>{1, -10, -2.1, -1, 1, 5, 0.5, -1}
                                    << QStringList{"21:-10,00:-2,10", "10:5,00:0,50"};
        // Twenty sweets at 10 % (0,04 net, 0,00 tax) beside a drink at 21 %.
        QTest::newRow("golosinas con su tipo") << QList<double>{20, 0.04, 0, 10, 1, 1, 0.21, 21}
                                               << QStringList{"21:1,00:0,21", "10:0,80:0,00"};
        // Both lines store 0,01 of tax, and the ratio of the first would be 7,7 %. The rates they
        // keep decide, without any working out.
        QTest::newRow("aceite y bolsa con su tipo") << QList<double>{1, 0.13, 0.01, 10, 1, 0.2, 0.01, 5}
                                                    << QStringList{"10:0,13:0,01", "5:0,20:0,01"};
        // Neither tells the other: each the shop's rate nearest its own ratio.
        QTest::newRow("aceite y bolsa antiguos") << QList<double>{1, 0.13, 0.01, -1, 1, 0.2, 0.01, -1}
                                                 << QStringList{"10:0,13:0,01", "5:0,20:0,01"};
        // A 0,35 bread roll at 4 % (0,01 of tax, which 3 % would also give)
        // beside lines at 21 and 10: 4, a rate the shop has.
        QTest::newRow("pan al 4") << QList<double>{1, 0.35, 0.01, -1, 1, 10, 2.1, -1, 1, 5, 0.5, -1}
                                  << QStringList{"21:10,00:2,10", "10:5,00:0,50", "4:0,35:0,01"};
        // A kept rate counts as known. The old line of 0,04 with no tax could be at 10 %, since
        // 0,004 rounds to 0,00, so it joins the kept line: 1,04 of base and 0,10 of tax.
        QTest::newRow("linea antigua junto a una guardada") << QList<double>{1, 1, 0.1, 10, 1, 0.04, 0, -1}
                                                            << QStringList{"10:1,04:0,10"};
    }
    void tasaDeCadaLinea()
    {
        QFETCH(QList<double>, lineas);
        QFETCH(QStringList, tramos);
        std::vector<LineaIVA> v;
        // Four numbers make one line. The last of them is -1 when the line keeps no rate, and
        // tasaIVA then stays empty, which is not the same as a kept rate of 0.
        for (qsizetype i = 0; i + 3 < lineas.size(); i += 4) {
            LineaIVA l{qint64(lineas[i]), Importe::DeDouble(lineas[i + 1]), Importe::DeDouble(lineas[i + 2]), {}, {}, {}};
            if (lineas[i + 3] >= 0)
                l.tasaIVA = Importe::DeDouble(lineas[i + 3]);
            v.push_back(l);
        }
        // Rates use the same two-decimal type as amounts, so 21 % is written as 2100 hundredths.
        const std::vector<Importe> tasasTienda{Importe::DeCentimos(2100), Importe::DeCentimos(1000), Importe::DeCentimos(500),
                                               Importe::DeCentimos(400)};
        std::vector<size_t> orden(v.size());
        // Positions are permuted instead of the lines, so lines need no order of their own.
        // next_permutation visits every order only if it starts from the sorted one, which iota
        // provides. Three lines give six runs.
        std::iota(orden.begin(), orden.end(), size_t(0));
        do {
            std::vector<LineaIVA> enOrden;
            for (size_t i : orden)
                enOrden.push_back(v[i]);
            QStringList r;
            // Writes each rate as rate:base:tax, so that one comparison covers the values, the
            // number of rates and their order.
            for (const TramoIVA& t : DesgloseIVA(enOrden, tasasTienda))
                r << TextoTasa(t.tasa) + ':' + t.base.Formatea() + ':' + t.iva.Formatea();
            QCOMPARE(r, tramos);
        } while (std::next_permutation(orden.begin(), orden.end()));
    }

    // A ticket at one rate states the rate its lines keep, not their tax
    // over their net: one line of 0,10 at 21 % stores 0,02 of tax (20 %),
    // ten of 0,04 store 0,01 each (25 %).
    void unTipoDiceElSuyo_data()
    {
        QTest::addColumn<qint64>("cantidad");
        QTest::addColumn<double>("neto");
        QTest::addColumn<double>("iva");
        QTest::addColumn<QString>("total");
        // The stored tax gives 0,02 / 0,10 = 20 % in this row and 0,01 / 0,04 = 25 % in the next.
        // Both have to print 21, the rate the line keeps.
        QTest::newRow("una linea de 0,10") << qint64(1) << 0.10 << 0.02 << "0,12";
        QTest::newRow("diez lineas de 0,04") << qint64(10) << 0.04 << 0.01 << "0,50";
    }
    void unTipoDiceElSuyo()
    {
        QFETCH(qint64, cantidad);
        QFETCH(double, neto);
        QFETCH(double, iva);
        QFETCH(QString, total);
        DatosTicket d = venta();
        d.lineas = {linea("G", "GOLOSINA", cantidad, neto, iva, neto + iva)};
        d.lineas[0].tasaIva = Importe::DeCentimos(2100);
        // The total is written with a decimal comma, as it is printed, so the same text serves as
        // input here and as expected output below.
        d.cabecera->totalTicket = Importe::Lee(total).value();
        AjustesTicket a = ajustes();
        const QStringList incluido = TextoTicket(d, 57, false, a).textos();
        QVERIFY2(incluido.contains(QStringLiteral("     Total (21% IVA incluido): ") + total.rightJustified(9)),
                 qPrintable(incluido.join(QLatin1Char('|'))));
        a.ivaDesglosado = true;
        // The breakdown prints the tax as stored, times the quantity: 10 x 0,01 = 0,10, not 21 %
        // of 0,40. QString::number writes a decimal point whatever the locale, hence the change to
        // a comma.
        QVERIFY(TextoTicket(d, 57, false, a).textos().contains(QStringLiteral("                Total 21% IVA: ") + QString::number(iva * cantidad, 'f', 2).replace('.', ',').rightJustified(9)));
        QVERIFY(PaginaTicket(d, 57, false, a, 0).error.isEmpty());
    }

    // Lines with a surcharge: under each rate's tax its surcharge, with the
    // percentage its lines keep, so that bases, taxes and surcharges add up
    // to the total; on the text ticket and on the page alike.
    void recargoPorTipo_data()
    {
        QTest::addColumn<bool>("mezcla");
        QTest::addColumn<bool>("desglose");
        QTest::addColumn<bool>("guardadas"); // the lines keep their percentages
        QTest::addColumn<QStringList>("totales");
        // The first article has 2 x 0,52 = 1,04 of surcharge and the second 0,10. Everything adds
        // up: 40,00 of bases, 5,00 of tax and 1,14 of surcharge make 46,14.
        QTest::newRow("dos tipos") << true << false << true << QStringList{
            "                               ---------",
            "    Base     20,00    21% IVA:      4,20",
            "                      5,2% RE:      1,04",
            "    Base     20,00     4% IVA:      0,80",
            "                      0,5% RE:      0,10",
            "         Total (IVA incluido):     46,14",
        };
        QTest::newRow("dos tipos, desglosado") << true << true << true << QStringList{
            "                               ---------",
            "                Total sin IVA:     40,00",
            "    Base     20,00    21% IVA:      4,20",
            "                      5,2% RE:      1,04",
            "    Base     20,00     4% IVA:      0,80",
            "                      0,5% RE:      0,10",
            "                Total factura:     46,14",
        };
        // Old lines keep no percentages. The VAT rate can still be worked out from the tax, but
        // the surcharge row then shows its amount without a percentage.
        QTest::newRow("dos tipos, lineas antiguas") << true << false << false << QStringList{
            "                               ---------",
            "    Base     20,00    21% IVA:      4,20",
            "                           RE:      1,04",
            "    Base     20,00     4% IVA:      0,80",
            "                           RE:      0,10",
            "         Total (IVA incluido):     46,14",
        };
        // With one rate there is no row with a base: tax and surcharge each get a "Total" row
        // under the net. 20,00 + 4,20 + 1,04 = 25,24.
        QTest::newRow("un tipo, desglosado") << false << true << true << QStringList{
            "                               ---------",
            "                Total sin IVA:     20,00",
            "                Total 21% IVA:      4,20",
            "                Total 5,2% RE:      1,04",
            "                Total factura:     25,24",
        };
        // With one rate and VAT included there are no rows for the parts, and the surcharge is
        // contained in the total without being named.
        QTest::newRow("un tipo, iva incluido") << false << false << true << QStringList{
            "                               ---------",
            "     Total (21% IVA incluido):     25,24",
        };
    }
    void recargoPorTipo()
    {
        QFETCH(bool, mezcla);
        QFETCH(bool, desglose);
        QFETCH(bool, guardadas);
        QFETCH(QStringList, totales);
        DatosTicket d = venta();
        // The surcharge is per unit, like the other amounts: 5,2 % of 10 is 0,52. The unit total
        // has to include it, 12,10 + 0,52 = 12,62, or the rows would not add up to the ticket's
        // total.
        d.lineas[0].importeRe = Importe::DeDouble(0.52);
        d.lineas[0].importeTotal = Importe::DeDouble(12.62);
        d.lineas[1].importeRe = Importe::DeDouble(0.1);
        d.lineas[1].importeTotal = Importe::DeDouble(20.9);
        if (guardadas) {
            d.lineas[0].tasaIva = Importe::DeDouble(21);
            d.lineas[0].tasaRe = Importe::DeDouble(5.2);
            d.lineas[1].tasaIva = Importe::DeDouble(4);
            d.lineas[1].tasaRe = Importe::DeDouble(0.5);
        }
        // Leaves only the article at 21 %, so the total set below drops to 2 x 12,62 = 25,24.
        if (!mezcla)
            d.lineas.pop_back();
        d.cabecera->totalTicket = Importe::DeDouble(mezcla ? 46.14 : 25.24);
        d.cabecera->pagado = Importe::DeDouble(50);
        AjustesTicket a = ajustes();
        a.ivaDesglosado = desglose;
        const DocumentoTexto doc = TextoTicket(d, 57, false, a);
        QCOMPARE(doc.error, QString());
        // The block starts at the row with nine hyphens. The shop's rule has forty, so it cannot
        // be taken for it.
        const qsizetype desde = doc.textos().indexOf(totales.first());
        QVERIFY(desde > 0);
        QCOMPARE(doc.textos().mid(desde, totales.size()), totales);
        // One blank line lies between the totals and the payment. The change is 50,00 - 46,14 =
        // 3,86, or 50,00 - 25,24 = 24,76 with one article.
        QCOMPARE(doc.textos().at(desde + totales.size() + 1), QStringLiteral("Entregado: 50,00  --  Cambio: ") + (mezcla ? "3,86" : "24,76"));
        // Rows with columns may not pass 40. Those that start with five blanks are let through
        // because descriptions are printed with that indent and may be longer.
        for (const QString& t : doc.textos())
            QVERIFY2(t.size() <= 40 || t.startsWith(QLatin1String("     ")), qPrintable(t));

        // The page: the same lines from the hyphen row on, the payment rows below them.
        const DocumentoPagina p = PaginaTicket(d, 57, false, a, 0);
        QCOMPARE(p.error, QString());
        QMap<int, QString> filas;
        for (const FilaPagina& f : p.filas)
            filas[f.fila] = f.texto;
        // Finds the row number by its text. On the page the block's place depends on the articles
        // above it, so the rows that follow are counted from here.
        const int s = filas.key(totales.first());
        for (qsizetype i = 0; i < totales.size(); ++i)
            QCOMPARE(filas.value(s + int(i)), totales[i]);
        QVERIFY(filas.value(s + int(totales.size()) + 1).startsWith(QLatin1String("Entregado: ")));
    }

    // The discount column replaces the "ART. " prefix and the indent of the description. Without
    // separation the blank line after each article goes as well, so two articles take five lines.
    void descuentoPorLineaYSinSeparacion()
    {
        DatosTicket d = venta();
        d.lineas[0].dto = 10;
        d.lineas[1].dto = 5;
        AjustesTicket a = ajustes();
        a.dtoTicket = true;
        a.separacionArt = false;
        // Twelve lines of heading come first, so position 12 is the row of column titles. The
        // printed price is the stored 12,10; the discount is shown but not taken off again.
        const QStringList textos = TextoTicket(d, 57, false, a).textos();
        QCOMPARE(textos.mid(12, 6), (QStringList{
            "Articulo/Descripcion  Dto  Ctd   Importe",
            "A1                    10%    2     12,10",
            "                    Total art.     24,20",
            "CUADERNO",
            "B22                    5%    1     20,80",
            "LIBRO",
        }));
        // A discount with decimals does not fit its two columns: the ticket stops before that line.
        d.lineas[1].dto = 7.5;
        const DocumentoTexto corto = TextoTicket(d, 57, false, a);
        QVERIFY(!corto.error.isEmpty());
        // The first article stands complete, down to its description. Nothing of the second was
        // added, because its row has to be formed whole or not at all.
        QCOMPARE(corto.textos().last(), QStringLiteral("CUADERNO"));
    }

    // A gift ticket leaves the price column empty, and drops the "Total art." row even for two
    // units, since any amount would give the price away. The total says REGALO, and the row with
    // the money handed over and the change is gone. The payment method stays.
    void ticketRegaloSinPreciosNiEntrega()
    {
        const QStringList esperado = Cabecera + QStringList{
            "Articulo/Descripcion       Ctd   Importe",
            "ART. A1                      2  ",
            "     CUADERNO",
            "",
            "ART. B22                     1  ",
            "     LIBRO",
            "",
            "                               ---------",
            "                        Total:    REGALO",
            "",
            "Forma de Pago: Efectivo",
            "",
            "Le atendio: ANA",
            "",
            "Gracias por su visita",
        };
        QCOMPARE(TextoTicket(venta(), 57, true, ajustes()).textos(), esperado);
    }

    // A pay-out has no lines and so no net amount: the rate is 0 and the
    // ticket prints to its end.
    void ticketDeGastoSinBaseImponible()
    {
        // With neither shop nor lines, the ticket starts at its number and the hyphens follow the
        // column titles directly.
        DatosTicket d = venta();
        d.empresa.reset();
        d.lineas.clear();
        d.cabecera->totalTicket = Importe::DeDouble(12.5);
        d.cabecera->pagado = Importe::DeDouble(12.5);
        AjustesTicket a = ajustes();
        a.fraseFinal.clear();
        // Only the second phrase is set. It comes right under the attendant, without the blank
        // line that goes before the first phrase.
        a.fraseFinal2 = QStringLiteral("IVA incluido");
        const DocumentoTexto doc = TextoTicket(d, 58, false, a);
        QCOMPARE(doc.error, QString());
        QCOMPARE(doc.textos(), (QStringList{
            "Factura Simplificada 58",
            " ",
            "07/03/2026 14:05:09 - Albaran: 158",
            "Caja: 01",
            " ",
            "Articulo/Descripcion       Ctd   Importe",
            "                               ---------",
            "      Total (0% IVA incluido):     12,50",
            "",
            "Entregado: 12,50  --  Cambio: 0,00",
            "Forma de Pago: Efectivo",
            "",
            "Le atendio: ANA",
            "IVA incluido",
        }));
        // The breakdown has nothing to add up, so net and tax are 0,00 while the total is still
        // the ticket's own 12,50. The rate is shown as 0, and no division by the net may stop the
        // ticket.
        a.ivaDesglosado = true;
        const QStringList desglose = TextoTicket(d, 58, false, a).textos();
        QCOMPARE(desglose.mid(7, 3), (QStringList{
            "                Total sin IVA:      0,00",
            "                 Total 0% IVA:      0,00",
            "                Total factura:     12,50",
        }));
    }

    // The widest values each field holds, and the first ones that do not fit,
    // which stop the ticket after the last line that did.
    void importesEnElAnchoDeSusColumnas_data()
    {
        QTest::addColumn<qint64>("cantidad");
        QTest::addColumn<double>("precio");
        // For a ticket that stops, this is its last line. For one that fits, it is just a line
        // that has to be present.
        QTest::addColumn<QString>("ultima");
        // 10 x 9.999,99 = 99.999,90 fills the nine columns of the line total, and the price fills
        // its eight.
        QTest::newRow("caben") << qint64(10) << 9999.99 << "                    Total art. 99.999,90";
        QTest::newRow("precio negativo cabe") << qint64(1) << -999.99 << "     GRANDE";
        // The minus sign takes a column too: -999 uses all four of the quantity.
        QTest::newRow("cantidad negativa cabe") << qint64(-999) << 1.0 << "                    Total art.   -999,00";
        // 10.000,00 needs nine characters and the price has eight, so the article row is not
        // written and the ticket ends at the column titles. The next row does the same with a
        // quantity of five digits.
        QTest::newRow("precio de 10.000") << qint64(1) << 10000.0 << "Articulo/Descripcion       Ctd   Importe";
        QTest::newRow("cantidad de 10000") << qint64(10000) << 1.0 << "Articulo/Descripcion       Ctd   Importe";
        // Quantity and price fit, so the article row stands. The line total, 11 x 9.999,99 =
        // 109.999,89, needs ten characters where there are nine, and the ticket stops there.
        QTest::newRow("total de linea de 100.000") << qint64(11) << 9999.99 << "ART. X                      11  9.999,99";
    }
    void importesEnElAnchoDeSusColumnas()
    {
        QFETCH(qint64, cantidad);
        QFETCH(double, precio);
        QFETCH(QString, ultima);
        DatosTicket d = venta();
        d.lineas = {linea("X", "GRANDE", cantidad, precio, 0, precio)};
        // A ticket total of 0 always fits its column, so any stop comes from the article's own
        // amounts.
        d.cabecera->totalTicket = Importe::DeDouble(0);
        d.cabecera->pagado = Importe::DeDouble(0);
        AjustesTicket a = ajustes();
        a.separacionArt = false;
        const DocumentoTexto doc = TextoTicket(d, 57, false, a);
        const qsizetype i = doc.textos().indexOf(ultima);
        QVERIFY2(i >= 0, qPrintable(doc.textos().join(QLatin1Char('|'))));
        // The row's name decides what is expected: "cabe" in it means that everything fits. A new
        // row has to be named accordingly.
        const bool cabe = QByteArray(QTest::currentDataTag()).contains("cabe");
        QCOMPARE(doc.error.isEmpty(), cabe);
        if (!cabe)
            QCOMPARE(doc.textos().size(), i + 1);
        for (const QString& t : doc.textos())
            QVERIFY2(t.size() <= 40 || t.startsWith(QLatin1String("     ")), qPrintable(t));
    }

    void totalDelTicketEnNueveColumnas()
    {
        DatosTicket d = venta();
        // 99.999,99 is exactly nine characters. One cent more makes ten, and the ticket then stops
        // after the rate rows, which were already written.
        d.cabecera->totalTicket = Importe::DeDouble(99999.99);
        QCOMPARE(TextoTicket(d, 57, false, ajustes()).textos().at(23),
                 QStringLiteral("         Total (IVA incluido): 99.999,99"));
        d.cabecera->totalTicket = Importe::DeDouble(100000);
        const DocumentoTexto doc = TextoTicket(d, 57, false, ajustes());
        QVERIFY(!doc.error.isEmpty());
        QCOMPARE(doc.textos().last(), QStringLiteral("    Base     20,00     4% IVA:      0,80"));
        // A tax word too long for the total line stops there as well, on a
        // ticket at one rate and on a ticket at several.
        AjustesTicket a = ajustes();
        // "Total (21% IMPUESTOS incluido):" has 31 characters, one more than the 30 columns in
        // front of the amount.
        a.opcionIVA = QStringLiteral("IMPUESTOS");
        d = venta();
        d.lineas.pop_back();
        QVERIFY(!TextoTicket(d, 57, false, a).error.isEmpty());
        // At several rates the total names no rate, and this word would leave it 29 characters.
        // The rows with the bases have less room for the word, so the ticket stops at the first of
        // them and the hyphens stay last.
        a.opcionIVA = QStringLiteral("IMPUESTOSVA");
        const DocumentoTexto varios = TextoTicket(venta(), 57, false, a);
        QVERIFY(!varios.error.isEmpty());
        QCOMPARE(varios.textos().last(), QString(31, QLatin1Char(' ')) + QString(9, QLatin1Char('-')));
    }

    void sinDatosDeEmpresaNiCorreoNiWeb()
    {
        DatosTicket d = venta();
        // The web address takes the line where the e-mail was, and the rule of hyphens follows as
        // before.
        d.empresa->email.reset();
        d.empresa->web = QStringLiteral("www.sol.es");
        QCOMPARE(TextoTicket(d, 57, false, ajustes()).textos().mid(3, 3),
                 (QStringList{"CIF  : B12345678     TLFN : 912345678", "Web: www.sol.es",
                              "----------------------------------------"}));
        d.empresa.reset();
        QCOMPARE(TextoTicket(d, 57, false, ajustes()).textos().first(), QStringLiteral("Factura Simplificada 57"));
    }

    // An empty heading stands for a ticket that was not found. The shop's seven lines were written
    // before that is noticed, so they stay and the error is set.
    void ticketQueNoExisteSeQuedaEnLaEmpresa()
    {
        DatosTicket d = venta();
        d.cabecera.reset();
        const DocumentoTexto doc = TextoTicket(d, 57, false, ajustes());
        QVERIFY(!doc.error.isEmpty());
        QCOMPARE(doc.textos(), Cabecera.mid(0, 7));
    }

    // CR CR LF after every line but the payment method's (CR LF), Windows-1252
    // letters, and the tear-off lines only after a whole document.
    void bytesParaLaImpresora()
    {
        DocumentoTexto doc;
        // The flag marks the line that ends in CR LF. An empty text is still a line and gets its
        // ending.
        doc.lineas = {{QStringLiteral("Año"), false}, {QStringLiteral("Forma de Pago: Tarjeta"), true}, {QString(), false}};
        // The letter ñ is one byte, F1, in Windows-1252; in UTF-8 it would be two. After the
        // payment line come the document's own empty line and the two tear-off lines.
        QCOMPARE(BytesImpresora(doc, 2),
                 QByteArray("A\xF1o\r\r\nForma de Pago: Tarjeta\r\n\r\r\n\r\r\n\r\r\n"));
        doc.error = QStringLiteral("no cabe");
        // With an error set the two tear-off lines are left out, although they are asked for, and
        // the lines already formed still go out.
        QCOMPARE(BytesImpresora(doc, 2), QByteArray("A\xF1o\r\r\nForma de Pago: Tarjeta\r\n\r\r\n"));
        QCOMPARE(BytesImpresora(doc, 0).right(3), QByteArray("\r\r\n"));
    }

    // Control characters stored in any text the ticket or the closing prints
    // (ESC p opens the drawer) reach the printer as spaces, in their place.
    void controlesComoEspacios_data()
    {
        QTest::addColumn<QString>("campo");
        for (const char* c : {"descripcion", "nombre", "direccion", "frase", "frase2", "formaPago", "dependiente", "cierre"})
            QTest::newRow(c) << QString::fromLatin1(c);
    }
    void controlesComoEspacios()
    {
        QFETCH(QString, campo);
        // Covers each kind of control: ESC, NUL, BEL, 9B from the upper range and DEL. Every one
        // becomes one space, so the text keeps its length: the four between p and Z give four
        // spaces. NUL is among them because it must not cut the text short.
        const QString malo = QStringLiteral("A") + QChar(27) + QStringLiteral("p") + QChar(0) + QChar(7) + QChar(0x9B)
            + QChar(0x7F) + QStringLiteral("Z");
        const QString limpio = QStringLiteral("A p    Z");
        DatosTicket d = venta();
        AjustesTicket a = ajustes();
        std::vector<FilaCierre> filas(1);
        filas[0] = FilaDeCierre(1, QStringLiteral("Efectivo"), 0, 1, 0, 1, 1);
        // One field is spoilt in each run, so a failure names the field that lets control
        // characters through.
        if (campo == QLatin1String("descripcion")) d.lineas[0].descripcion = malo;
        if (campo == QLatin1String("nombre")) d.empresa->nombre = malo;
        if (campo == QLatin1String("direccion")) d.empresa->direccion = malo;
        if (campo == QLatin1String("frase")) a.fraseFinal = malo;
        if (campo == QLatin1String("frase2")) a.fraseFinal2 = malo;
        if (campo == QLatin1String("formaPago")) d.cabecera->formaPago = malo;
        if (campo == QLatin1String("dependiente")) d.cabecera->dependiente = malo;
        if (campo == QLatin1String("cierre")) filas[0].descripcion = malo;
        const DocumentoTexto doc = campo == QLatin1String("cierre")
            ? TextoCierreCaja(empresa(), QStringLiteral("07/03/2026 21:30:00"), filas, a)
            : TextoTicket(d, 57, false, a);
        QVERIFY2(doc.textos().join(QLatin1Char('|')).contains(limpio), qPrintable(doc.textos().join(QLatin1Char('|'))));
        const QByteArray bytes = BytesImpresora(doc, 0);
        // The cast to uchar matters: where char is signed, letters such as Ñ are negative and
        // would fail the comparison with 0x20.
        for (char b : bytes)
            QVERIFY2(uchar(b) >= 0x20 || b == '\r' || b == '\n', qPrintable(QString::number(uchar(b))));
        // The check above lets 9B pass because it is greater than 0x20, so it is looked for by
        // itself.
        QVERIFY(!bytes.contains('\x9B'));
        // The closing's page takes neither shop nor settings, so just its rows can carry the
        // spoilt text.
        const DocumentoPagina pagina = campo == QLatin1String("cierre")
            ? PaginaCierreCaja(QStringLiteral("07/03/2026 21:30:00"), filas, 0)
            : PaginaTicket(d, 57, false, a, 0);
        for (const auto& f : pagina.filas)
            QVERIFY(!f.texto.contains(QChar(27)));
    }

    // Rows of the page ticket: two articles, the first of 3 units, with a
    // blank row between articles and none before the hyphens.
    void filasDelTicketEnPagina()
    {
        DatosTicket d = venta();
        d.lineas = {linea("A", "ARTICULO A", 3, 1, 0.21, 1.21), linea("B", "ARTICULO B", 1, 1, 0.21, 1.21)};
        // 3 x 1,21 + 1,21 = 4,84.
        d.cabecera->totalTicket = Importe::DeDouble(4.84);
        AjustesTicket a = ajustes();
        const DocumentoPagina p = PaginaTicket(d, 57, false, a, 2);
        QCOMPARE(p.error, QString());
        QMap<int, QString> filas;
        for (const FilaPagina& f : p.filas) {
            // Tested before the row is stored, since the map would silently keep the later of two
            // texts.
            QVERIFY2(!filas.contains(f.fila), "two texts on one row");
            filas[f.fila] = f.texto;
            // The heading font goes by row number, up to row 5. Row 5 itself has no text, which
            // leaves a gap between the shop and the ticket.
            QCOMPARE(f.cabecera, f.fila <= 5);
        }
        // The missing numbers are the blank rows. Row 17 parts the two articles, and nothing parts
        // the last one from the hyphens on 20. Row 29 is kept for the second phrase, which is not
        // set here, so the two tear-off rows are 30 and 31.
        QCOMPARE(filas.keys(), (QList<int>{0, 1, 2, 3, 4, 6, 8, 10, 11, 13, 14, 15, 16, 18, 19, 20, 21, 23, 24, 26, 28, 30, 31}));
        QCOMPARE(filas[13], QStringLiteral("Articulo/Descripcion       Ctd   Importe"));
        QCOMPARE(filas[14], QStringLiteral("ART. A                       3      1,21"));
        QCOMPARE(filas[15], QStringLiteral("                    Total art.      3,63"));
        QCOMPARE(filas[19], QStringLiteral("     ARTICULO B"));
        QCOMPARE(filas[20], QStringLiteral("                               ---------"));
        QCOMPARE(filas[21], QStringLiteral("     Total (21% IVA incluido):      4,84"));
        QCOMPARE(filas[23], QStringLiteral("Entregado: 50,00  --  Cambio: 45,16"));
        QCOMPARE(filas[24], QStringLiteral("Forma de Pago: Efectivo"));
        QCOMPARE(filas[26], QStringLiteral("Le atendio: ANA"));
        QCOMPARE(filas[28], QStringLiteral("Gracias por su visita"));
        // A tear-off row holds one space rather than nothing, so that there is a text to draw and
        // the page reaches down to it.
        QCOMPARE(filas[30], QStringLiteral(" "));
        QCOMPARE(filas[31], QStringLiteral(" "));
    }

    void filasDelTicketEnPaginaSegunAjustes_data()
    {
        QTest::addColumn<bool>("regalo");
        QTest::addColumn<bool>("desglose");
        QTest::addColumn<QList<int>>("esperadas"); // rows from S on
        // S is the hyphen row; D = 2 moves the payment rows down with the breakdown.
        QTest::newRow("desglose") << false << true << QList<int>{0, 1, 2, 3, 5, 6, 8, 11};
        // A gift has no row for the money handed over, but its place, S + 3, stays empty and the
        // rows below do not move up. A breakdown is ignored on a gift, so the next case expects
        // the same rows.
        QTest::newRow("regalo") << true << false << QList<int>{0, 1, 4, 6, 9};
        QTest::newRow("regalo con desglose") << true << true << QList<int>{0, 1, 4, 6, 9};
    }
    void filasDelTicketEnPaginaSegunAjustes()
    {
        QFETCH(bool, regalo);
        QFETCH(bool, desglose);
        QFETCH(QList<int>, esperadas);
        DatosTicket d = venta();
        d.empresa.reset();
        // One article of one unit takes rows 14 and 15, so the hyphens fall on row 16, the S that
        // is subtracted below.
        d.lineas = {linea("A", "ARTICULO A", 1, 1, 0.21, 1.21)};
        AjustesTicket a = ajustes();
        a.ivaDesglosado = desglose;
        a.separacionArt = false;
        a.fraseFinal.clear();
        a.fraseFinal2 = QStringLiteral("Segunda");
        const DocumentoPagina p = PaginaTicket(d, 57, regalo, a, 0);
        QList<int> filas;
        for (const FilaPagina& f : p.filas)
            filas << f.fila;
        // Without the shop's row the hyphens still stand on row 6.
        QCOMPARE(filas.first(), 6);
        QList<int> desdeS;
        for (int f : filas)
            if (f >= 16)
                desdeS << f - 16;
        QCOMPARE(desdeS, esperadas);
        // The second phrase keeps its place at S + 9, or S + 11 with the breakdown, although the
        // first phrase is empty.
        QCOMPARE(p.filas.back().texto, QStringLiteral("Segunda"));
    }

    // Blocks in the order given, the difference as TOTAL - CAJA.
    void informeDeCierreEnTexto()
    {
        std::vector<FilaCierre> filas(2);
        // Opening 100 + takings 250,50 - payments 50,50 = 300. The drawer holds 295, so the
        // difference is 5,00; for the card it is 100 - 100,50 = -0,50.
        filas[0] = FilaDeCierre(1, QStringLiteral("Efectivo"), 100, 250.5, 50.5, 300, 295);
        filas[1] = FilaDeCierre(3, QStringLiteral("Tarjeta"), 0, 100, 0, 100, 100.5);
        const DocumentoTexto doc = TextoCierreCaja(empresa(), QStringLiteral("07/03/2026 21:30:00"), filas, ajustes());
        QCOMPARE(doc.error, QString());
        // The closing's heading has no e-mail line, although the shop has an address set. The
        // ticket prints it.
        QCOMPARE(doc.textos(), (QStringList{
            "PAPELERIA EL SOL",
            "C/ Mayor, 1",
            "Villanueva - 28001 - Madrid",
            "CIF  : B12345678     TLFN : 912345678",
            "----------------------------------------",
            " ",
            " Cierre de Caja -- 07/03/2026 21:30:00",
            "----------------------------------------",
        } + BloquesCierreEjemplo));
        // 100.000,00 is too wide for its column. Without a shop the report has 2 title lines, a
        // whole block of 7 and then the 5 lines of the second block that come before its amounts.
        filas[1].caja = Importe::DeDouble(100000);
        const DocumentoTexto largo = TextoCierreCaja(std::nullopt, QStringLiteral("07/03/2026 21:30:00"), filas, ajustes());
        QVERIFY(!largo.error.isEmpty());
        // The second block stops at its amounts line: its first five lines stand.
        QCOMPARE(largo.textos().size(), 2 + 7 + 5);
    }

    void informeDeCierreEnPagina()
    {
        std::vector<FilaCierre> filas(2);
        filas[0] = FilaDeCierre(1, QStringLiteral("Efectivo"), 0, 10, 0, 10, 10);
        filas[1] = FilaDeCierre(2, QStringLiteral("Vale"), 0, 5, 0, 5, 5);
        // Each block takes seven rows, the last of them hyphens: 2 to 8 and 9 to 15.
        const DocumentoPagina p = PaginaCierreCaja(QStringLiteral("07/03/2026 21:30:00"), filas, 8);
        QCOMPARE(p.error, QString());
        QMap<int, FilaPagina> f;
        for (const FilaPagina& x : p.filas)
            f[x.fila] = x;
        QCOMPARE(f[0].texto, QStringLiteral(" Cierre de Caja -- 07/03/2026 21:30:00"));
        QVERIFY(f[0].cabecera);
        QCOMPARE(f[1].texto, QString(40, QLatin1Char('-')));
        QCOMPARE(f[2].texto, QStringLiteral("Efectivo"));
        // Rows 5 and 12 are the same blank place inside each block, the fourth of seven. Row 16
        // keeps the tear-off apart from the last block.
        QVERIFY(!f.contains(5) && !f.contains(12) && !f.contains(16));
        QCOMPARE(f[8].texto, QString(40, QLatin1Char('-')));
        QCOMPARE(f[9].texto, QStringLiteral("Vale"));
        QCOMPARE(f[15].texto, QString(40, QLatin1Char('-')));
        // The eight tear-off rows asked for begin on 17 and end on 24.
        QCOMPARE(f.keys().mid(f.size() - 8), (QList<int>{17, 18, 19, 20, 21, 22, 23, 24}));
        QCOMPARE(f.last().texto, QStringLiteral(" "));
    }

    void fechaDeCierreIdaYVuelta()
    {
        const QDateTime momento(QDate(2026, 3, 7), QTime(9, 5, 41));
        const QString texto = TextoFechaCierre(momento);
        // The seconds are dropped, not rounded: 09:05:41 is written as 09:05:00. Reading the text
        // back therefore gives the whole minute and not the original moment.
        QCOMPARE(texto, QStringLiteral("07/03/2026 09:05:00"));
        QCOMPARE(LeeFechaCierre(texto), QDateTime(QDate(2026, 3, 7), QTime(9, 5)));
        QVERIFY(!LeeFechaCierre(QStringLiteral("ayer")).isValid());

        // A two-digit year is this century's, or the last one's when it would be far ahead.
        Regional::GuardaFormatoFechaCorta(QStringLiteral("d/M/yy"));
        // The century is chosen by comparison with today, so the clock is fixed in 2026 and the
        // expected years do not change with the day of the run.
        Reloj::Fija(QDateTime(QDate(2026, 3, 7), QTime(12, 0)));
        QCOMPARE(LeeFechaCierre(QStringLiteral("29/2/28 9:05:00")), QDateTime(QDate(2028, 2, 29), QTime(9, 5)));
        // 2099 would be far ahead of the fixed 2026, so 99 is read as 1999, while 28, two years
        // ahead, stays in this century.
        QCOMPARE(LeeFechaCierre(QStringLiteral("31/12/99 23:59:00")), QDateTime(QDate(1999, 12, 31), QTime(23, 59)));
        // A day that does not exist gives an invalid moment and does not run over into March.
        QVERIFY(!LeeFechaCierre(QStringLiteral("31/2/26 9:05:00")).isValid());
        // The hour Madrid skipped on 17 April 1926 is an ordinary hour of 2026.
        const QByteArray zona = qgetenv("TZ");
        qputenv("TZ", "Europe/Madrid");
        // Reading "26" as 1926 first and adding a century later would pass through the skipped
        // hour and could come out an hour off.
        const QDateTime tarde = LeeFechaCierre(QStringLiteral("17/4/26 23:30:00"));
        // The zone is put back before the comparison, because a failed check leaves the method at
        // once. A null value means that TZ was not set at all, which is different from being set
        // to nothing.
        zona.isNull() ? qunsetenv("TZ") : qputenv("TZ", zona);
        QCOMPARE(tarde, QDateTime(QDate(2026, 4, 17), QTime(23, 30)));
        Reloj::Fija(QDateTime());
        Regional::GuardaFormatoFechaCorta(QStringLiteral("dd/MM/yyyy"));
    }
};

// The class is declared in a source file, so the .moc below has to be included after it; it holds
// the code that lets QtTest find and call the private slots.
QTEST_MAIN(TestTextoImpresion)
#include "tst_textoimpresion.moc"
