// Printing stored tickets and closings: what reaches the ticket printer's file,
// what is drawn on the page, and how failures are told.
#include "CajaPrueba.h"

#include "platform/LienzoPagina.h"
#include "core/ImpresionMod.h"

#include <QProcess>
#include <QStandardPaths>

namespace {

// The same shop heading opens the ticket tests here. When no ticket is found it is also the whole
// of what the printer's file may hold.
const QStringList Empresa = EmpresaEjemplo(QStringLiteral("PAPELERÍA EL SOL"));

// An article row fills 40 columns: 26 for the code with its prefix, 4 for the quantity, 2 blanks
// and 8 for the price. fila("A1", "2", "12,10") gives "ART. A1" padded to 26, "   2", two blanks
// and "   12,10". Padding does not cut, so a longer code would push the amounts to the right.
QString fila(const QString& cod, const QString& cant, const QString& precio)
{
    return (QStringLiteral("ART. ") + cod).leftJustified(26) + cant.rightJustified(4) + QStringLiteral("  ") + precio.rightJustified(8);
}

} // namespace

// QtTest runs init, the test and cleanup once per data row, so every test gets a new till on the
// engine that the row names. The tests store a sale through the fixture, print it by the program's
// own functions and compare either the bytes in the printer's file or the texts recorded on a
// canvas. Since init fetches the column "motor", a new test needs a _data function that fills it.
class TestImpresion : public QObject {
    Q_OBJECT
    std::unique_ptr<CajaPrueba> caja;

    // Ticket 57: rung up LIBRO first, printed in the order of the descriptions.
    void venta()
    {
        caja->empresa();
        caja->articulo(QStringLiteral("B22"), QStringLiteral("LIBRO"), 2);
        caja->articulo(QStringLiteral("A1"), QStringLiteral("CUADERNO"), 1);
        // The total has to agree with the two lines below: 2 x 12,10 + 20,80 = 45,00. The 50
        // handed over then gives the change of 5,00 that the tests expect.
        caja->ticket(1, 57, 1, 45, "C", "P", 50);
        // Amounts are per unit: net, tax and total. The tax is 4 % here (0,80 of 20) and 21 % in
        // the next line (2,10 of 10), so the ticket needs a row for each rate.
        caja->linea(57, QStringLiteral("B22"), QStringLiteral("LIBRO"), 1, 20, 0.8, 20.8);
        caja->linea(57, QStringLiteral("A1"), QStringLiteral("CUADERNO"), 2, 10, 2.1, 12.1);
    }

private slots:
    void init()
    {
        // The row's data is already set when init runs, so it can be fetched here as well as in
        // the test itself.
        QFETCH(QString, motor);
        caja = std::make_unique<CajaPrueba>(motor);
    }
    void cleanup()
    {
        // Cleanup also runs after a failed check. The canvas factory has to go each time, because
        // ticketEnPagina installs one that refers to a local variable of that test, which no
        // longer exists by now.
        caja.reset();
        InstalaFabricaLienzo(nullptr);
    }

    void ticketEnArchivoDeTexto_data() { QTest::addColumn<QString>("motor"); FilasPorMotor(); }
    void ticketEnArchivoDeTexto()
    {
        venta();
        GuionMensajes guion;
        ImprimeTicket(QStringLiteral("2026"), 57, false);
        QCOMPARE(guion.textos, QStringList());
        // A1 comes before B22 although it was stored second, since CUADERNO sorts before LIBRO.
        // The row of two units shows the unit price, 12,10, and gets a "Total art." row with 2 x
        // 12,10 = 24,20; the single book gets none. The tax rows add up units as well: 2 x 10 =
        // 20,00 of base and 2 x 2,10 = 4,20 of tax.
        const QStringList esperado = Empresa + CabeceraTicket57 + QStringList{
            "Articulo/Descripcion       Ctd   Importe",
            fila("A1", "2", "12,10"),
            "                    Total art.     24,20",
            "     CUADERNO",
            "",
            fila("B22", "1", "20,80"),
            "     LIBRO",
            "",
            "                               ---------",
            "    Base     20,00    21% IVA:      4,20",
            "    Base     20,00     4% IVA:      0,80",
            "         Total (IVA incluido):     45,00",
            "",
            "Entregado: 50,00  --  Cambio: 5,00",
            "Forma de Pago: Efectivo",
            "",
            "Le atendio: ANA",
        };
        QCOMPARE(caja->impreso(), LineasImpresora(esperado, 3));

        // The file holds the last document only.
        ImprimeTicket(QStringLiteral("2026"), 57, true);
        // If the second printing were added to the file rather than replacing it, the heading of
        // ticket 57 would be found twice.
        const QByteArray regalo = caja->impreso();
        QVERIFY(regalo.contains("Total:    REGALO"));
        QCOMPARE(regalo.count("Factura Simplificada 57"), 1);
    }

    // An expense has no lines: the ticket prints to its end with a rate of 0.
    void ticketDeGastoCompleto_data() { QTest::addColumn<QString>("motor"); FilasPorMotor(); }
    void ticketDeGastoCompleto()
    {
        caja->ticket(1, 60, 3, 12.5, "P");
        GuionMensajes guion;
        ImprimeTicket(QStringLiteral("2026"), 60, false);
        QCOMPARE(guion.textos, QStringList());
        const QByteArray t = caja->impreso();
        // An ordinary line ends in CR CR LF, but the payment line checked next ends in CR LF. The
        // last check covers the attendant's line and the three empty tear-off lines after it.
        QVERIFY(t.contains("      Total (0% IVA incluido):     12,50\r\r\n"));
        QVERIFY(t.contains("Forma de Pago: Tarjeta\r\n"));
        QVERIFY(t.endsWith("Le atendio: ANA\r\r\n\r\r\n\r\r\n\r\r\n"));
    }

    // A ticket of another till, or one that does not exist, stops after the
    // shop's data; an output that cannot be opened prints nothing. Each is
    // told once and the caller goes on.
    void fallosQueSeComunican_data() { QTest::addColumn<QString>("motor"); FilasPorMotor(); }
    void fallosQueSeComunican()
    {
        venta();
        // Ticket 57 was stored for till 1. Looking it up as till 2 finds nothing, so only the
        // shop's lines come out, with no tear-off lines because the document is not whole.
        gbytNumCaja = 2;
        {
            GuionMensajes guion;
            ImprimeTicket(QStringLiteral("2026"), 57, false);
            QCOMPARE(guion.textos.size(), 1);
            QVERIFY(guion.textos[0].startsWith(QLatin1String("Se produjo un error: ")));
            QCOMPARE(guion.titulos[0], QStringLiteral("Error con la Base de Datos"));
            QCOMPARE(caja->impreso(), LineasImpresora(Empresa, 0));
        }
        gbytNumCaja = 1;
        {
            GuionMensajes guion;
            // A year that is not a plain number has to end in one message and a normal return.
            // What the file holds is not looked at in this case.
            ImprimeTicket(QStringLiteral("2026 or 1=1"), 57, false);
            QCOMPARE(guion.textos.size(), 1);
        }
        // The folder does not exist, so opening the output fails before anything can be written.
        gstrPuertoImpresion = caja->entorno.carpeta() + QStringLiteral("no/existe/Impresion.txt");
        {
            GuionMensajes guion;
            ImprimeTicket(QStringLiteral("2026"), 57, false);
            QCOMPARE(guion.textos.size(), 1);
            QVERIFY(guion.textos[0].startsWith(QLatin1String("Se produjo un error: ")));
        }
        // Each failure above was told and then cleared; an error number left behind would make
        // later code believe that its own work had failed.
        QCOMPARE(Err::Number(), 0L);
    }

    // The page ticket: rows 0.4 cm apart, the shop's rows in the heading font,
    // one job ended once, also when the printer stops half-way.
    void ticketEnPagina_data() { QTest::addColumn<QString>("motor"); FilasPorMotor(); }
    void ticketEnPagina()
    {
        venta();
        GrabacionPagina g;
        {
            // The canvas writes into g through a pointer, so g is declared outside the block and
            // outlives it. The count of endings is read after the canvas is destroyed, so a second
            // ending made by its destruction would show up too.
            LienzoGrabacion lienzo(&g);
            GuionMensajes guion;
            ImprimeTicketUSB(lienzo, QStringLiteral("2026"), 57, false);
            QCOMPARE(guion.textos, QStringList());
        }
        QCOMPARE(g.terminaciones, 1);
        QMap<int, GrabacionPagina::Trazo> filas;
        for (const auto& t : g.trazos) {
            const int n = qRound(t.y / 0.4);
            // qFuzzyCompare does not work when one side is 0, and row 0 has y = 0. Adding 1 to
            // both sides avoids that. The check also proves that each text sits on a whole
            // multiple of 0,4 cm, so the rounded row number loses nothing.
            QVERIFY(qFuzzyCompare(t.y + 1, n * 0.4 + 1));
            QCOMPARE(t.x, 0.0);
            filas[n] = t;
        }
        const FuentePagina cabecera{QStringLiteral("Arial"), 8, true, true, false};
        const FuentePagina cuerpo{QStringLiteral("Courier New"), 7, false, false, false};
        QCOMPARE(filas[0].texto, QStringLiteral("PAPELERÍA EL SOL"));
        QCOMPARE(filas[0].fuente, cabecera);
        QCOMPARE(filas[4].fuente, cabecera);
        QCOMPARE(filas[6].fuente, cuerpo);
        // The ticket's texts keep fixed rows: column titles on 13, the first article from 14. Two
        // units take rows 14 to 16, 17 is blank, the book takes 18 and 19, and the hyphens follow
        // on 20 with no blank row before them.
        QCOMPARE(filas[14].texto, fila("A1", "2", "12,10"));
        QCOMPARE(filas[14].fuente, cuerpo);
        QCOMPARE(filas[20].texto, QStringLiteral("                               ---------"));
        // Lines at two rates: a row for each, and the rows below move down by them.
        QCOMPARE(filas[21].texto, QStringLiteral("    Base     20,00    21% IVA:      4,20"));
        QCOMPARE(filas[22].texto, QStringLiteral("    Base     20,00     4% IVA:      0,80"));
        QCOMPARE(filas[23].texto, QStringLiteral("         Total (IVA incluido):     45,00"));
        QCOMPARE(filas[25].texto, QStringLiteral("Entregado: 50,00  --  Cambio: 5,00"));
        QCOMPARE(filas[26].texto, QStringLiteral("Forma de Pago: Efectivo"));
        // The hyphens are on row 20 and the last closing phrase has its place 9 rows below. Two
        // rates add 2 rows and the tear-off takes 3, so the last text is on row 34.
        QCOMPARE(filas.lastKey(), 20 + 9 + 2 + 3);

        // Through the program's own canvas, with the printer failing at the fourth text.
        GrabacionPagina fallida;
        // Texts count from 0, so 3 lets three through and fails the fourth. That is why exactly
        // three are recorded below.
        fallida.fallaEnTrazo = 3;
        // The printing function without a canvas argument asks this factory for one. The lambda
        // holds a reference to fallida, so it may be used only while this test runs; cleanup
        // removes it.
        InstalaFabricaLienzo([&fallida] { return std::make_unique<LienzoGrabacion>(&fallida); });
        GuionMensajes guion;
        ImprimeTicketUSB(QStringLiteral("2026"), 57, false);
        QCOMPARE(fallida.trazos.size(), size_t(3));
        QCOMPARE(fallida.terminaciones, 1);
        QCOMPARE(guion.textos.size(), 1);
        QVERIFY(!guion.textos[0].isEmpty());
        // A printing matter, told as one.
        QCOMPARE(guion.titulos[0], QStringLiteral("Error de impresión"));
    }

    void informeDeCierre_data() { QTest::addColumn<QString>("motor"); FilasPorMotor(); }
    void informeDeCierre()
    {
        const QString momento = caja->d().FechaHora(QDateTime(QDate(2026, 3, 7), QTime(21, 30)));
        // Tarjeta goes in before Efectivo, so the expected order cannot come from the order of
        // insertion. The third row has the same moment but belongs to till 2 and has to stay out
        // of the report. For Efectivo the figures agree: 100 + 250,50 - 50,50 = 300.
        for (const char* fila : {"(1, %1, 3, 'Tarjeta', 0, 100, 0, 100, 100.5)",
                                 "(1, %1, 1, 'Efectivo', 100, 250.5, 50.5, 300, 295)",
                                 "(2, %1, 1, 'Efectivo', 0, 1, 0, 1, 1)"})
            caja->sql((QByteArray("INSERT INTO CIERRE_CAJA (NUM_CAJA, FECHA, COD_FORMA_PAGO, DESCRIPCION, APERTURA, COBROS, "
                                  "PAGOS, TOTAL, CAJA) VALUES ") + fila).constData(), momento);
        GuionMensajes guion;
        ImprimeCierreCaja(QStringLiteral("07/03/2026 21:30:00"));
        QCOMPARE(guion.textos, QStringList());
        // No shop was stored in this test, so the report begins with its title.
        QCOMPARE(caja->impreso(), LineasImpresora(QStringList{
            " Cierre de Caja -- 07/03/2026 21:30:00",
            "----------------------------------------",
        } + BloquesCierreEjemplo, 3));

        GrabacionPagina g;
        {
            LienzoGrabacion lienzo(&g);
            ImprimeCierreCajaUSB(lienzo, QStringLiteral("07/03/2026 21:30:00"));
        }
        QCOMPARE(g.terminaciones, 1);
        QCOMPARE(g.trazos.front().texto, QStringLiteral(" Cierre de Caja -- 07/03/2026 21:30:00"));
        QCOMPARE(g.trazos.front().fuente.nombre, QStringLiteral("Arial"));
        QCOMPARE(g.trazos[2].texto, QStringLiteral("Efectivo"));
        // Title on row 0, hyphens on row 1, first block on row 2: 2 x 0,4 = 0,8 cm.
        QVERIFY(qFuzzyCompare(g.trazos[2].y, 0.8));
        QCOMPARE(g.trazos.back().texto, QStringLiteral(" "));
        // Row 16 stays empty; the three tear-off rows follow.
        QVERIFY(qFuzzyCompare(g.trazos.back().y, (16 + 3) * 0.4));

        // A moment with no closing: told, nothing printed.
        const QByteArray antes = caja->impreso();
        ImprimeCierreCaja(QStringLiteral("08/03/2026 10:00:00"));
        // The same recorder has been listening since the first report, so a list of exactly one
        // text also shows that the page report told nothing.
        QCOMPARE(guion.textos, QStringList{"No se encontró el Cierre de Caja de fecha 08/03/2026 10:00:00"});
        QCOMPARE(guion.botones[0], int(vbInformation));
        QCOMPARE(caja->impreso(), antes);
    }

    // A real PDF through the printer back end: one page that reads as the ticket.
    void ticketEnPdf_data()
    {
        QTest::addColumn<QString>("motor");
        // A single engine is enough for the PDF, but the column has to be there because init
        // fetches it.
        QTest::newRow("sqlite") << QStringLiteral("sqlite");
    }
    void ticketEnPdf()
    {
        venta();
        const QString pdf = caja->entorno.carpeta() + QStringLiteral("ticket.pdf");
        {
            // The block ends the canvas before the file is opened for reading, so the PDF is
            // complete by then.
            LienzoImpresora lienzo(pdf);
            GuionMensajes guion;
            ImprimeTicketUSB(lienzo, QStringLiteral("2026"), 57, false);
            QCOMPARE(guion.textos, QStringList());
        }
        QFile f(pdf);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.readAll().startsWith("%PDF"));
        const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        QVERIFY2(!pdftotext.isEmpty(), "pdftotext (poppler-utils) is needed to read the PDF back");
        QProcess p;
        // The option -layout keeps the texts in their columns, and "-" sends the result to
        // standard output, where it is read below.
        p.start(pdftotext, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        QVERIFY(p.waitForFinished());
        const QString texto = QString::fromUtf8(p.readAllStandardOutput());
        QVERIFY2(texto.contains(QLatin1String("Forma de Pago: Efectivo")), qPrintable(texto));
        QVERIFY2(texto.contains(QStringLiteral("PAPELERÍA EL SOL")), qPrintable(texto));
        QVERIFY(texto.contains(QLatin1String("Total art.")));
        // "Arial" and "Courier New" are drawn with their metric twins.
        QProcess fuentes;
        // pdffonts lists the fonts inside the PDF. The twins have the same letter widths as the
        // fonts asked for, so the columns stay aligned; the check depends on the machine having
        // them.
        fuentes.start(QStandardPaths::findExecutable(QStringLiteral("pdffonts")), {pdf});
        QVERIFY(fuentes.waitForFinished());
        const QString lista = QString::fromUtf8(fuentes.readAllStandardOutput());
        QVERIFY2(lista.contains(QLatin1String("LiberationSans-BoldItalic")) && lista.contains(QLatin1String("LiberationMono")),
                 qPrintable(lista));
    }
};

QTEST_MAIN(TestImpresion)
#include "tst_impresion.moc"
