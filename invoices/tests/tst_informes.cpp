// The report screens, from a small seeded shop, read on the recording of
// what their reports draw.
#include "DocumentoPrueba.h"

#include "invoices/InformesFrm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>

namespace {

// Tickets of this till around New Year, numbered 7 in both years, an expense
// and a ticket without lines; articles with and without purchase price.
struct TiendaInformes : TiendaCobro {
    // The base shop brings articles A and B; C and D are inserted first because the price updates
    // after them match on the article code and would touch no row otherwise.
    explicit TiendaInformes(const QString& motor)
        : TiendaCobro(motor)
    {
        articulo("C", "Cuaderno", 3, 10);
        articulo("D", "Regla", 1, -2);
        // A costs 0.5, D costs 0, C costs 2 and B is left without a purchase price. The reports
        // treat "none" and 0 differently, so both cases must stay in the seed.
        gConexion->Execute("UPDATE ARTICULOS SET PRECIO_COMPRA = 0.5 WHERE COD_ARTICULO = 'A'");
        gConexion->Execute("UPDATE ARTICULOS SET PRECIO_COMPRA = 0 WHERE COD_ARTICULO = 'D'");
        gConexion->Execute("UPDATE ARTICULOS SET PRECIO_COMPRA = 2 WHERE COD_ARTICULO = 'C'");
        // Two units at 1,21 with tax make a ticket of 2,42. Its number, 7, comes again in 2026, so
        // a report grouping by number alone would merge the two.
        TicketVendido(2025, 1, 7, 2, 1, {{"A", "Lápiz", 2, 1, 0.21, 0, 1.21}}, QDate(2025, 12, 30));
        TicketVendido(2026, 1, 7, 3, 3, {{"B", "Goma", 1, 2, 0.42, 0, 2.42}, {"A", "Lápiz", 1, 1, 0.21, 0, 1.21},
                                           {"C", "Cuaderno", 1, 3, 0.63, 0, 3.63}, {"D", "Regla", 2, 1, 0.21, 0, 1.21}},
                      QDate(2026, 1, 2));
        // Moves this one ticket to ANA; the year in the condition leaves the 7 of 2025 with LUIS,
        // who also keeps the expense and the return.
        gConexion->Execute("UPDATE TICKETS SET COD_DEPENDIENTE = 5 WHERE ANHO = 2026 AND NUM_TICKET = 7");
        TicketVendido(2026, 1, 8, 1, 1, {}, QDate(2026, 1, 3));
        // A ticket without lines turned into an expense: stored as a positive 5, drawn by the
        // sales reports as -5,00.
        gConexion->Execute("UPDATE TICKETS SET TIPO = 'P', TOTAL_TICKET = 5, DESCRIPCION = 'Gasto' WHERE ANHO = 2026 AND NUM_TICKET = 8");
        // Returns the single Cuaderno sold in ticket 7, so that article nets to 0 units while this
        // ticket totals -3,63.
        TicketVendido(2026, 1, 9, 1, 1, {{"C", "Cuaderno", -1, 3, 0.63, 0, 3.63}}, QDate(2026, 1, 4));
        // Sold at till 2 on a day inside the range: its 50 units would upset each total if a
        // report forgot to filter by till.
        TicketVendido(2026, 2, 1, 1, 1, {{"A", "Lápiz", 50, 1, 0.21, 0, 1.21}}, QDate(2026, 1, 2));
        gConexion->Execute("INSERT INTO PROVEEDORES (COD_PROVEEDOR, RAZON_SOCIAL, CIF, LOCALIDAD, FECHA_ALTA, BAJA) "
                           "VALUES (4, 'Papeles del Norte SL', 'B-123456789012', 'BILBAO', '2026-01-01', 'N')");
        // C is the only article with a supplier, which the supplier order in ordenConVacios relies
        // on.
        gConexion->Execute("UPDATE ARTICULOS SET COD_PROVEEDOR = 4 WHERE COD_ARTICULO = 'C'");
    }
};

// Types the range, runs the refresh handler directly and returns the texts then on view, which are
// those of the earlier report if the refresh was refused. A null `desde` leaves the boxes as they
// are, for screens whose boxes hold codes; an empty "" is not null and does get typed, which is
// how ventasErrores blanks a date.
template <class Pantalla>
QStringList refresca(Pantalla& f, const QString& desde = "28/12/2025", const QString& hasta = "05/01/2026")
{
    // Both boxes share one object name, so they are told apart by child order: first the start,
    // then the end.
    const auto cajas = f.template findChildren<QLineEdit*>("TxtGrupo");
    if (cajas.size() == 2 && !desde.isNull()) {
        cajas[0]->setText(desde);
        cajas[1]->setText(hasta);
    }
    f.BtnRefrescar_Click();
    return TextosGrabados(GrabaVisor(f.visor()));
}

// Picks the sort order whose "Index" property equals `boton`. Checking a button in code emits no
// clicked signal, so the choice shows only at the next refresh; an index that no button has leaves
// the selection alone.
void pulsa(QWidget& f, int boton)
{
    for (QRadioButton* b : f.findChildren<QRadioButton*>("OptOrden"))
        if (b->property("Index").toInt() == boton)
            b->setChecked(true);
}

// The texts after `desde` up to `hasta` (exclusive), the first time it appears.
QStringList tramo(const QStringList& t, const QString& desde, const QString& hasta)
{
    // With texts a, X, b, Y the stretch from X to Y has i = 1 and j = 3, giving mid(2, 1), just b.
    // A missing start gives an empty list, a missing end runs to the last text.
    const int i = t.indexOf(desde);
    const int j = t.indexOf(hasta, i + 1);
    return i < 0 ? QStringList() : t.mid(i + 1, (j < 0 ? t.size() : j) - i - 1);
}

// The texts drawn wider than their field, as the recording measures them.
QStringList desbordados(const GrabacionPagina& g)
{
    QStringList r;
    // Built without a recording to write to, since it serves only as a ruler.
    LienzoGrabacion medida;
    for (const auto& t : g.trazos) {
        // Only texts drawn into a given width have a field to overflow.
        if (t.clase != GrabacionPagina::Trazo::Clase::TextoEnAncho)
            continue;
        // The font must be set before measuring, as each stroke may have its own and the width
        // depends on it.
        medida.Fuente(t.fuente);
        // The small margin keeps a text that fills its field exactly from failing on
        // floating-point rounding.
        if (medida.AnchoTextoCm(t.texto) > t.ancho + 1e-9)
            r << t.texto;
    }
    return r;
}

} // namespace

// Each test builds its own shop before touching gConexion or opening a screen, so it may alter the
// seed freely. GuionMensajes gathers the messages shown, and an empty list of texts means that no
// screen complained. Most tests run once per engine, through the rows of their _data slot.
class TestInformes : public QObject {
    Q_OBJECT

private slots:
    // A failure here makes Qt Test skip all the tests of the class, which could not open a shop
    // without these libraries.
    void initTestCase() { QVERIFY(CargaBibliotecasCobro()); }

    // A range across New Year keeps the tickets of both years, each number
    // its own group; the expense counts negated; lines still count with
    // their section hidden; each order keeps a ticket's rows together.
    void ventas_data()
    {
        // Values are streamed into a row in the order the columns are added, and QFETCH finds them
        // by these names and types.
        QTest::addColumn<QString>("motor");
        QTest::addColumn<int>("boton");
        QTest::addColumn<bool>("sinArticulos");
        QTest::addColumn<QStringList>("tickets"); // ticket descriptions in order
        for (const QString& m : MotoresDePrueba()) {
            QTest::newRow(qPrintable(m + " numero")) << m << 0 << false
                                                      << QStringList{"Ticket Nº: 7", "Ticket Nº: 7", "Gasto", "Ticket Nº: 9"};
            QTest::newRow(qPrintable(m + " cliente")) << m << 1 << true
                                                       << QStringList{"Ticket Nº: 7", "Ticket Nº: 7", "Gasto", "Ticket Nº: 9"};
            // The 2026 ticket 7 was sold with payment 3 and the other three with 1, so it moves
            // from second place to last.
            QTest::newRow(qPrintable(m + " forma de pago")) << m << 2 << false
                                                             << QStringList{"Ticket Nº: 7", "Gasto", "Ticket Nº: 9", "Ticket Nº: 7"};
        }
    }
    void ventas()
    {
        QFETCH(QString, motor);
        QFETCH(int, boton);
        QFETCH(bool, sinArticulos);
        QFETCH(QStringList, tickets);
        TiendaInformes t(motor);
        GuionMensajes guion;
        InfVentasFrm f;
        // The order and the tick must be set before the refresh, which is when the report is
        // built.
        pulsa(f, boton);
        f.findChild<QCheckBox*>("ChkCorto")->setChecked(sinArticulos);
        const QStringList textos = refresca(f);
        QVERIFY2(guion.textos.isEmpty(), qPrintable(guion.textos.join(" | ")));
        QStringList vistos;
        // Repeats are kept on purpose: tickets 7 of both years must give two headings, and merging
        // them would leave three entries instead of four.
        for (const QString& s : textos)
            if (s.startsWith("Ticket Nº") || s == "Gasto")
                vistos << s;
        QCOMPARE(vistos, tickets);
        QVERIFY(textos.contains("entre las fechas 28/12/2025  y  05/01/2026"));
        QCOMPARE(textos.contains("Lápiz"), !sinArticulos);
        QVERIFY(textos.contains("-5,00"));
        // 2 + 4 lines + (-1); 2,42 + 2,42 + 1,21 + 3,63 + 2,42 - 3,63 - 5,00.
        QCOMPARE(tramo(textos, "CTD TOTAL", "IMPORTE TOTAL"), QStringList{"6"});
        // Other texts may follow the amount before the print date, so only the first one is
        // compared.
        QCOMPARE(tramo(textos, "IMPORTE TOTAL", "FechaImpresion").first(), QString("3,47"));
        // One line from each ticket 7 makes two; the sale at till 2 would be a third.
        QVERIFY(!textos.contains("Lápiz") || textos.count("Lápiz") == 2); // till 2's sale is not here
    }

    // Dates checked before any query; a database error keeps the last report.
    void ventasErrores()
    {
        TiendaInformes t("sqlite");
        GuionMensajes guion;
        InfVentasFrm f;
        // A good report from a narrower range, holding only the 2025 ticket, is the reference that
        // the four failed refreshes below must leave untouched.
        const QStringList antes = refresca(f, "20/12/2025", "31/12/2025");
        QCOMPARE(antes.count("Ticket Nº: 7"), 1);
        refresca(f, "", "31/12/2025");
        // 31 February has the right shape but does not exist, so checking the format alone would
        // let it through.
        refresca(f, "01/12/2025", "31/02/2026");
        refresca(f, "1.12.25", "x");
        // With the table gone, the next refresh has valid dates and fails in the query itself,
        // reaching the database error path.
        gConexion->Execute("DROP TABLE TICKETS_ARTICULOS");
        refresca(f);
        QCOMPARE(guion.textos.mid(0, 3), (QStringList{"Introduzca las dos fechas para la búsqueda.", "Fecha incorrecta.", "Fecha incorrecta."}));
        // One message per failed refresh: three about dates and a fourth known by its title.
        QCOMPARE(guion.textos.size(), 4);
        QCOMPARE(guion.titulos[3], QString("Error con la Base de Datos"));
        QCOMPARE(TextosGrabados(GrabaVisor(f.visor())), antes);
        // The box rewrites a short date on leaving it, and refuses a wrong one.
        auto* caja = f.findChildren<QLineEdit*>("TxtGrupo")[0];
        caja->setText("3/1/26");
        f.show();
        // Focus events are delivered only in an active window; without this wait the box would
        // never notice being left.
        QVERIFY(QTest::qWaitForWindowActive(&f));
        caja->setFocus();
        // Taking the focus away is what triggers the rewrite: 3/1/26 gains its zeros and its
        // century.
        f.findChild<QPushButton*>("BtnRefrescar")->setFocus();
        QCOMPARE(caja->text(), QString("03/01/2026"));
    }

    // A to date of 31/12/9999 keeps every ticket from the from date on, on
    // both engines; Enter in a date box refreshes, Enter on a focused
    // "&Cerrar" closes the window.
    void fechaExtremaYTeclado_data() { QTest::addColumn<QString>("motor"); FilasPorMotor(); }
    void fechaExtremaYTeclado()
    {
        QFETCH(QString, motor);
        TiendaInformes t(motor);
        GuionMensajes guion;
        // Created on the heap because closing deletes it; a local object would be destroyed twice.
        // The QPointer turns null when that happens.
        auto* f = new InfVentasFrm;
        f->setAttribute(Qt::WA_DeleteOnClose);
        QPointer<InfVentasFrm> vivo(f);
        f->show();
        QVERIFY(QTest::qWaitForWindowActive(f));
        const auto cajas = f->findChildren<QLineEdit*>("TxtGrupo");
        cajas[0]->setText("01/01/2026");
        // The last date with a four-digit year: the day after it already needs five digits, so an
        // upper bound reckoned as "next day" would leave the usual format.
        cajas[1]->setText("31/12/9999");
        cajas[1]->setFocus();
        // Nothing here calls the refresh handler, so the tickets found below prove that the key
        // did it.
        QTest::keyClick(cajas[1], Qt::Key_Return);
        QVERIFY2(guion.textos.isEmpty(), qPrintable(guion.textos.join(" | ")));
        QStringList vistos;
        for (const QString& s : TextosGrabados(GrabaVisor(f->visor())))
            if (s.startsWith("Ticket Nº") || s == "Gasto")
                vistos << s;
        // The start date drops the 2025 ticket 7, leaving a single one.
        QCOMPARE(vistos, (QStringList{"Ticket Nº: 7", "Gasto", "Ticket Nº: 9"}));
        auto* cerrar = f->findChild<QPushButton*>("BtnSalir");
        cerrar->setFocus();
        QTest::keyClick(cerrar, Qt::Key_Return);
        // Deletion on close is deferred to the event loop, so the check must keep processing
        // events until the pointer clears.
        QTRY_VERIFY(vivo.isNull());
    }

    // Clerks in name order, each with its total; the clerk and minimum filters.
    void ventasDependiente_data() { QTest::addColumn<QString>("motor"); FilasPorMotor(); }
    void ventasDependiente()
    {
        QFETCH(QString, motor);
        TiendaInformes t(motor);
        GuionMensajes guion;
        InfVentasComercialFrm f;
        // Button 1 is the order by clerk name. ANA has code 5 and LUIS 3, so an order by code
        // would put them the other way round.
        pulsa(f, 1);
        QStringList textos = refresca(f);
        QCOMPARE(textos.indexOf("ANA") < textos.indexOf("LUIS"), true);
        // Also proves that ANA is there: without her the stretch would be empty and the count 0.
        QCOMPARE(tramo(textos, "ANA", "LUIS").filter("TOTAL DEPENDIENTE").size(), 1);
        QVERIFY(textos.contains("9,68"));  // ANA: 2,42 + 1,21 + 3,63 + 2,42
        QVERIFY(textos.contains("-6,21")); // LUIS: 2,42 - 3,63 - 5,00
        // 9,68 - 6,21 gives the same 3,47 as the plain sales report, since both cover the same
        // tickets.
        QCOMPARE(tramo(textos, "IMPORTE TOTAL", "FechaImpresion").first(), QString("3,47"));

        auto cajas = f.findChildren<QLineEdit*>("TxtPres");
        // The boxes are told apart by their "Index", 0 for the minimum and 1 for the clerk, so
        // their creation order does not matter.
        QLineEdit* minimo = cajas[0]->property("Index").toInt() == 0 ? cajas[0] : cajas[1];
        QLineEdit* dependiente = minimo == cajas[0] ? cajas[1] : cajas[0];
        // No clerk has code 77: validation returns false, empties the box and leaves the one
        // message expected at the end.
        dependiente->setText("77");
        QVERIFY(!f.TxtPres_Validate(1));
        QCOMPARE(dependiente->text(), QString());
        auto* nombres = f.findChild<QComboBox*>("CmbDep");
        QCOMPARE(nombres->findText("LUIS") >= 0 && nombres->count() == 2, true); // clerk 0 is not offered
        // The handler gets the row of the list, not the clerk code, and writes the code, 3, into
        // the box.
        f.CmbDep_Click(nombres->findText("LUIS"));
        QCOMPARE(dependiente->text(), QString("3"));
        // Of the tickets of LUIS, 2,42 falls short and -3,63 is not taken by its size. The expense
        // passes on its stored 5, though it is drawn as -5,00.
        minimo->setText("3");
        f.findChild<QCheckBox*>("ChkCorto2")->setChecked(true);
        textos = refresca(f);
        QVERIFY(!textos.contains("ANA"));
        QVERIFY(!textos.contains("Ticket Nº: 7")); // ticket lines hidden
        QCOMPARE(tramo(textos, "IMPORTE TOTAL", "FechaImpresion").first(), QString("-5,00")); // the expense alone reaches 3
        QCOMPARE(guion.textos, QStringList{"No se encontró el código."});
    }

    // Per article across New Year: units netting to zero and articles
    // without purchase price; the exclusion tick; price 0.
    void estadisticas_data() { QTest::addColumn<QString>("motor"); FilasPorMotor(); }
    void estadisticas()
    {
        QFETCH(QString, motor);
        TiendaInformes t(motor);
        GuionMensajes guion;
        InfStatsFrm f;
        // A row reads cost, sales, units and profit: for Lápiz 3 x 0,50 = 1,50, 3 x 1,21 = 3,63,
        // and 2,13 left over. Goma has no purchase price, so its cost and profit are not drawn at
        // all, while Regla, bought at 0, prints 0,00 and keeps its whole sale as profit.
        QStringList textos = refresca(f);
        // By description: Goma, Lápiz, Regla; Cuaderno nets to zero.
        QCOMPARE(tramo(textos, "RENTABIL.", "Total de artículos entre las fechas"),
                 (QStringList{"B", "Goma", "2,42", "1", "A", "Lápiz", "1,50", "3,63", "3", "2,13", "D", "Regla", "0,00", "2,42", "2", "2,42"}));
        // Sales are 2,42 + 3,63 + 2,42 = 8,47, but the profit is only 2,13 + 2,42 = 4,55: Goma
        // adds to sales and units, never to profit.
        QCOMPARE(tramo(textos, "Total de artículos entre las fechas", "1").mid(0, 4), (QStringList{"1,50", "8,47", "6", "4,55"}));
        // The tick removes articles whose purchase price is missing; Regla stays, because 0 counts
        // as a price.
        f.findChild<QCheckBox*>("ChkCompra")->setChecked(true);
        pulsa(f, 1);
        textos = refresca(f);
        QVERIFY(!textos.contains("Goma"));
        QVERIFY(textos.indexOf("Regla") < textos.indexOf("Lápiz")); // fewest units first
        QVERIFY(guion.textos.isEmpty());
    }

    // Prices, margin, stock value; the code range and its checks; the year
    // labels the report only.
    void inventario_data() { QTest::addColumn<QString>("motor"); FilasPorMotor(); }
    void inventario()
    {
        QFETCH(QString, motor);
        TiendaInformes t(motor);
        GuionMensajes guion;
        InfInventarioFrm f;
        // The null range keeps dates out of boxes that hold article codes here. Margin is taken
        // over the purchase price: Cuaderno (3 - 2) / 2 = 50,00, Lápiz 100,00. Regla, bought at 0,
        // shows 0,00 where the division has no result.
        QStringList textos = refresca(f, QString());
        QVERIFY(textos.contains("para el Año 2026"));
        // By description: Cuaderno, Goma, Lápiz, Regla.
        QCOMPARE(tramo(textos, "VALOR", "Valoración de Uds x Precio de Compra"),
                 (QStringList{"C", "Cuaderno", "Papeles del Norte SL", "2,00", "3,00", "50,00", "10", "20,00",
                              "B", "Goma", "2,00", "10",
                              "A", "Lápiz", "0,50", "1,00", "100,00", "10", "5,00",
                              "D", "Regla", "0,00", "1,00", "0,00", "-2", "0,00"}));
        // 20,00 + 5,00 + 0,00 = 25,00. Units are 10 + 10 + 10 - 2 = 28: Goma counts without adding
        // value and negative stock subtracts.
        QCOMPARE(tramo(textos, "Valoración de Uds x Precio de Compra", "FechaImpresion").mid(0, 3), (QStringList{"25,00", "Total Uds:", "28"}));
        auto cajas = f.findChildren<QLineEdit*>("TxtGrupo");
        cajas[0]->setText("A");
        // One character against two: the refresh is refused with the first message expected below.
        cajas[1]->setText("BB");
        refresca(f, QString());
        cajas[1]->setText("B");
        textos = refresca(f, QString());
        QVERIFY(textos.contains("Goma") && textos.contains("Lápiz") && !textos.contains("Regla"));
        // A lone quote would end an SQL literal early if pasted in as it is. It must act as an
        // ordinary code that matches nothing, and without any message.
        cajas[0]->setText("'");
        cajas[1]->setText("'");
        textos = refresca(f, QString());
        QVERIFY(!textos.contains("Goma"));
        f.findChild<QLineEdit*>("TxtAnho")->clear();
        refresca(f, QString());
        QCOMPARE(guion.textos, (QStringList{"El código de los artículos debe tener la misma longitud.",
                                            "Introduzca el año de realización del Inventario."}));
    }

    // Data as long as the columns hold, in every report: each drawn text
    // stays inside its field, a long one ending in "…"; the tax id shows
    // whole in smaller type.
    void datosLargosEnSuCampo_data() { QTest::addColumn<QString>("motor"); FilasPorMotor(); }
    void datosLargosEnSuCampo()
    {
        QFETCH(QString, motor);
        TiendaInformes t(motor);
        const QString ciudad = QString::fromUtf8("Torrejón de Ardoz");
        // Twenty characters of code and fifty wide letters of description, for the reports that
        // list articles.
        t.articulo("84100010001234567WWW", QString(50, QChar('W')), 1, 5);
        gConexion->Execute("INSERT INTO PROVEEDORES (COD_PROVEEDOR, RAZON_SOCIAL, CIF, DIRECCION, LOCALIDAD, PROVINCIA, TLFN1, FECHA_ALTA, BAJA) "
                           "VALUES (5, '" + QString(80, QChar('M')) + "', 'B-123456789012', '" + QString(80, QChar('W'))
                           + "', '" + ciudad + "', 'MADRID WWWWWWWWWWWWWWWWWWWWWWW', '912345678901234', '2026-01-01', 'N')");
        // Ties the long supplier to the long article, so the inventory has to draw both in one
        // row.
        gConexion->Execute("UPDATE ARTICULOS SET COD_PROVEEDOR = 5 WHERE COD_ARTICULO = '84100010001234567WWW'");
        gConexion->Execute("UPDATE CLIENTES SET APELLIDOS = '" + QString(60, QChar('W')) + "', NOMBRE = '" + QString(30, QChar('W'))
                           + "', LOCALIDAD = '" + ciudad + "', DIRECCION = '" + QString(80, QChar('W')) + "' WHERE COD_CLIENTE = 2");
        gConexion->Execute("UPDATE DEPENDIENTES SET NOMBRE = '" + QString(30, QChar('W')) + "' WHERE COD_DEPENDIENTE = 3");
        // Dated on the last day of the range, and made out to the client and clerk just
        // lengthened, so the sales reports meet all the long names at once.
        TicketVendido(2026, 1, 10, 2, 3, {{"84100010001234567WWW", "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW", 1, 1, 0.21, 0, 1.21}},
                      QDate(2026, 1, 5));
        GuionMensajes guion;
        InfVentasFrm ventas;
        InfVentasComercialFrm dependientes;
        InfStatsFrm estadisticas;
        InfInventarioFrm inventario;
        InfClientesFrm clientes;
        InfProveedoresFrm proveedores;
        // The screens are of different classes, so they are run through their common base.
        for (PantallaInforme* f : std::initializer_list<PantallaInforme*>{&ventas, &dependientes, &estadisticas, &inventario, &clientes,
                                                                          &proveedores}) {
            // Two boxes called TxtGrupo do not mean dates: on the inventory and client screens
            // they hold codes, and a date typed there would filter out the rows.
            if (const auto fechas = f->findChildren<QLineEdit*>("TxtGrupo"); fechas.size() == 2 && f != &inventario && f != &clientes
                && f != &proveedores) {
                fechas[0]->setText("28/12/2025");
                fechas[1]->setText("05/01/2026");
            }
            f->BtnRefrescar_Click();
            const GrabacionPagina g = GrabaVisor(f->visor());
            // An empty drawing has no overflowing text either and would pass the next check for
            // nothing.
            QVERIFY2(!g.trazos.empty(), qPrintable(f->objectName()));
            QVERIFY2(desbordados(g).isEmpty(), qPrintable(f->objectName() + ": " + desbordados(g).join(" | ")));
            const QStringList textos = TextosGrabados(g);
            // At least one text must really have been cut; otherwise the long data never reached
            // the report.
            QVERIFY2(!textos.filter(QRegularExpression("^W+…$")).isEmpty(), qPrintable(f->objectName()));
            if (f == &proveedores) {
                QVERIFY(textos.contains(ciudad));
                // Finding the stroke by its full text shows that the tax id was not cut; its size,
                // under 8 points, shows that it was shrunk to fit.
                const auto cif = std::find_if(g.trazos.begin(), g.trazos.end(), [](const auto& tr) { return tr.texto == "B-123456789012"; });
                QVERIFY(cif != g.trazos.end());
                QVERIFY(cif->fuente.puntos < 8);
            }
        }
        QVERIFY(guion.textos.isEmpty());
    }

    // Rows whose sort key is empty come first on every engine: articles
    // without a supplier, parties without a town.
    void ordenConVacios_data() { QTest::addColumn<QString>("motor"); FilasPorMotor(); }
    void ordenConVacios()
    {
        QFETCH(QString, motor);
        TiendaInformes t(motor);
        // Leaves client 3, O'NEILL, with a town that starts with an accented letter; GARCÍA has
        // none and must still come first.
        gConexion->Execute("UPDATE CLIENTES SET LOCALIDAD = 'ÁVILA' WHERE COD_CLIENTE = 3");
        gConexion->Execute("INSERT INTO PROVEEDORES (COD_PROVEEDOR, RAZON_SOCIAL, CIF, FECHA_ALTA, BAJA) VALUES (6, 'Sin Pueblo SA', 'B-6', '2026-01-01', 'N')");
        GuionMensajes guion;
        InfInventarioFrm inventario;
        pulsa(inventario, 3);
        QStringList textos = refresca(inventario, QString());
        const QStringList codigos = {"A", "B", "C", "D"};
        QStringList vistos;
        // Keeps only the codes of the rows, which is enough to read their order.
        for (const QString& s : tramo(textos, "VALOR", "Valoración de Uds x Precio de Compra"))
            if (codigos.contains(s))
                vistos << s;
        // The three articles without supplier tie and follow their codes; by description Goma (B)
        // would go before Lápiz (A).
        QCOMPARE(vistos, (QStringList{"A", "B", "D", "C"}));

        InfClientesFrm clientes;
        pulsa(clientes, 2);
        textos = refresca(clientes, QString());
        // indexOf gives -1 for a missing text, which would satisfy the comparison below, so
        // presence is checked first.
        QVERIFY(textos.indexOf("GARCÍA") >= 0);
        QVERIFY(textos.indexOf("GARCÍA") < textos.indexOf("O'NEILL"));
        InfProveedoresFrm proveedores;
        pulsa(proveedores, 2);
        textos = refresca(proveedores, QString());
        QVERIFY(textos.indexOf("Sin Pueblo SA") >= 0);
        QVERIFY(textos.indexOf("Sin Pueblo SA") < textos.indexOf("Papeles del Norte SL"));
        QVERIFY(guion.textos.isEmpty());
    }

    // A code range holding a character outside the basic plane (an emoji)
    // compares as many characters as the codes have.
    void inventarioConEmoji_data() { QTest::addColumn<QString>("motor"); FilasPorMotor(); }
    void inventarioConEmoji()
    {
        QFETCH(QString, motor);
        TiendaInformes t(motor);
        // One character to the reader, but two UTF-16 units in a QString: this plus "1" has size()
        // 3 and only two characters.
        const QString e = QString::fromUtf8("\xF0\x9F\x98\x80");
        t.articulo(e + "1", "Primero", 1, 1);
        // Longer than the end of the range, yet inside it: only its first two characters are
        // compared, and they equal that end.
        t.articulo(e + "2X", "Segundo", 1, 1);
        t.articulo(e + "3", "Tercero", 1, 1);
        GuionMensajes guion;
        InfInventarioFrm f;
        auto cajas = f.findChildren<QLineEdit*>("TxtGrupo");
        cajas[0]->setText(e + "1");
        cajas[1]->setText(e + "2");
        const QStringList textos = refresca(f, QString());
        QVERIFY(textos.contains("Primero") && textos.contains("Segundo"));
        QVERIFY(!textos.contains("Tercero") && !textos.contains("Goma"));
        // Two codes of two characters each have the same length.
        cajas[1]->setText("AB");
        // By size() the ends would measure 3 and 2 and be refused; counted in characters both are
        // 2, so no message may appear.
        refresca(f, QString());
        QVERIFY2(guion.textos.isEmpty(), qPrintable(guion.textos.join(" | ")));
    }

    // One definition for both listings; the supplier run changes its title,
    // hides the name column and widens the trade name; the tax id is headed
    // with the shop's word and shown whole.
    void terceros_data() { QTest::addColumn<QString>("motor"); FilasPorMotor(); }
    void terceros()
    {
        QFETCH(QString, motor);
        TiendaInformes t(motor);
        // Set before any report is drawn, as the heading of the tax id column is taken from it.
        gstrOpcionCIF = "NIF";
        GuionMensajes guion;
        InfClientesFrm clientes;
        pulsa(clientes, 1);
        QStringList textos = refresca(clientes, QString());
        QVERIFY(textos.contains("Listado de Clientes"));
        QVERIFY(textos.contains("NIF"));
        QVERIFY(textos.contains("NOMBRE"));
        QVERIFY(textos.indexOf("GARCÍA") < textos.indexOf("O'NEILL"));
        auto cajas = clientes.findChildren<QLineEdit*>("TxtGrupo");
        // The same code at both ends keeps exactly that client, so both limits are inclusive.
        cajas[0]->setText("2");
        cajas[1]->setText("2");
        textos = refresca(clientes, QString());
        QVERIFY(textos.contains("GARCÍA") && !textos.contains("O'NEILL"));

        InfProveedoresFrm proveedores;
        // The comma runs the refresh before the recording is taken. The whole recording is kept
        // because the width of a stroke is needed below, not just its text.
        const GrabacionPagina g = (proveedores.BtnRefrescar_Click(), GrabaVisor(proveedores.visor()));
        textos = TextosGrabados(g);
        QVERIFY(textos.contains("Listado de Proveedores"));
        QVERIFY(textos.contains("RAZÓN SOCIAL"));
        QVERIFY(!textos.contains("NOMBRE"));
        QVERIFY(textos.contains("B-123456789012"));
        const auto razon = std::find_if(g.trazos.begin(), g.trazos.end(), [](const auto& tr) { return tr.texto == "Papeles del Norte SL"; });
        QVERIFY(razon != g.trazos.end());
        // About 8,24 cm, the widened column. The divisor is written 567.0 because an integer
        // division would give 8.
        QCOMPARE(razon->ancho, 4674 / 567.0);
        // The supplier's registration date is printed whole, year included.
        QVERIFY2(textos.contains("01/01/2026"), qPrintable(textos.filter("01/01/").join(" | ")));
        QVERIFY(guion.textos.isEmpty());
    }
};

// Supplies a main with a QApplication, which widgets need; the moc output is included below
// because the Q_OBJECT class lives in this source file.
QTEST_MAIN(TestInformes)
#include "tst_informes.moc"
