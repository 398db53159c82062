// The invoice document and the delivery note, from seeded tickets, read on
// the recording of what their report draws.
#include "DocumentoPrueba.h"

#include "core/ImpresionMod.h"
#include "invoices/InfAlbaranFrm.h"
#include "invoices/InfFacturaFrm.h"
#include "platform/Ajustes.h"
#include "sales/LineasMod.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QPushButton>

namespace {

// Fills the boxes and clicks the refresh button, as the sale screen does.
template <class Pantalla>
void pide(Pantalla& f, const QString& numero, const QString& anho, const QString& serie = QString())
{
    f.template findChild<QLineEdit*>("TxtNumFac")->setText(numero);
    f.template findChild<QLineEdit*>("TxtAnho")->setText(anho);
    if (auto* cmb = f.template findChild<QComboBox*>("CmbSerie"))
        cmb->setCurrentIndex(cmb->findText(serie.isEmpty() ? QStringLiteral("A") : serie));
    f.template findChild<QPushButton*>("BtnRefrescar")->click();
}

// A shop with two invoiced tickets of this till and one of till 2.
struct TiendaFacturas : TiendaCobro {
    explicit TiendaFacturas(const QString& motor)
        : TiendaCobro(motor)
    {
        gstrOpcionIVA = QStringLiteral("I.V.A.");
        articulo(QStringLiteral("C"), QStringLiteral("Regalo"), 0, 10);
        gConexion->Execute("INSERT INTO DATOS_EMPRESA (NOMBRE, DIRECCION, COD_POSTAL, LOCALIDAD, PROVINCIA, CIF) "
                           "VALUES ('Papelería Sol', 'Mayor 1', '28001', 'MADRID', 'MADRID', 'B12345678')");
        // Lines at 21 % and 10 %, no surcharge, listed by description.
        TicketVendido(2026, 1, 25, 2, 3,
                      {{"A", "Lápiz", 3, 1.50, 0.32, 0, 1.82}, {"B", "Goma", 1, 10.00, 1.00, 0, 11.00}});
        FacturaDe(2026, 7, "A", 1, 25);
        // With surcharge, invoiced as a rectifying invoice from till 2.
        TicketVendido(2026, 2, 4, 3, 1, {{"A", "Lápiz", 1, 10.00, 2.10, 0.52, 12.62}});
        FacturaDe(2026, 7, "B", 2, 4, QDate(2026, 3, 11));
        // Nothing to pay: the caption falls back to the tax word.
        TicketVendido(2026, 1, 26, 1, 1, {{"C", "Regalo", 2, 0, 0, 0, 0}});
        FacturaDe(2026, 8, "A", 1, 26);
    }
};

} // namespace

class TestInfFactura : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(CargaBibliotecasCobro()); }

    // The document of an invoice: customer, issuer, numbers band, lines by
    // description with the unit price and the line amount, totals from the
    // rounded lines, the blended VAT rate, no surcharge cell.
    void documento_data() { QTest::addColumn<QString>("motor"); FilasPorMotor(); }
    void documento()
    {
        QFETCH(QString, motor);
        TiendaFacturas t(motor);
        GuionMensajes guion;
        InfFacturaFrm f;
        pide(f, "007", "2026");
        QVERIFY2(guion.textos.isEmpty(), qPrintable(guion.textos.join(" | ")));
        const QStringList textos = TextosGrabados(GrabaVisor(f.visor()));
        for (const char* esperado : {"Factura", "Emisor:", "Papelería Sol", "Mayor 1", "28001 MADRID", "CIF: B12345678",
                                     "GARCÍA Pepe", "CIF: 11111111A", "007", "10/03/2026", "125", "2", "Tarjeta",
                                     "14,50", "1,96", "16,46", "1 / 1"})
            QVERIFY2(textos.contains(QString::fromUtf8(esperado)) || textos.join(' ').contains(QString::fromUtf8(esperado)),
                     qPrintable(QString::fromUtf8(esperado) + " in " + textos.join(" | ")));
        // Lines: Goma before Lápiz; 3 x 1,50 prints 1,50 and 4,50.
        const int goma = textos.indexOf("Goma"), lapiz = textos.indexOf("Lápiz");
        QVERIFY(goma >= 0 && lapiz > goma);
        QCOMPARE(textos.mid(lapiz - 1, 5), (QStringList{"A", "Lápiz", "3", "1,50", "4,50"}));
        QVERIFY(!textos.contains("RE"));
    }

    // Lines at several rates: no blended rate anywhere, a row per rate with
    // its base, rate, tax and surcharge above the totals band, in the
    // columns of its cells, on the full page and on the half page; the band
    // keeps the sums under the tax word. One rate prints as it always has.
    void desgloseDeIva_data() { FilasPorMotorYCaso("corta", "pagina completa", "media pagina"); }
    void desgloseDeIva()
    {
        QFETCH(QString, motor);
        QFETCH(bool, corta);
        TiendaFacturas t(motor);
        gConexion->Execute("INSERT INTO TIPOS_IVA (COD_IVA, DESCRIPCION, IVA, RE) VALUES (7, 'Reducido', 10, 1.4)");
        TicketVendido(2026, 1, 27, 2, 3, {{"A", "Lápiz", 1, 10.00, 2.10, 0.52, 12.62}, {"B", "Goma", 2, 5.00, 0.50, 0.07, 5.57}});
        FacturaDe(2026, 9, "A", 1, 27);
        GuionMensajes guion;
        InfFacturaFrm f;
        f.findChild<QCheckBox*>("ChkCorto")->setChecked(corta);
        pide(f, "9", "2026");
        QVERIFY2(guion.textos.isEmpty(), qPrintable(guion.textos.join(" | ")));
        const GrabacionPagina g = GrabaVisor(f.visor());
        QCOMPARE(f.visor()->Paginas(), 1);
        const auto trazo = [&g](const QString& texto) {
            return std::find_if(g.trazos.begin(), g.trazos.end(), [&](const auto& tr) { return tr.texto == texto; });
        };
        const auto enFila = [&g](double y) {
            std::vector<GrabacionPagina::Trazo> r;
            for (const auto& tr : g.trazos)
                if (tr.clase == GrabacionPagina::Trazo::Clase::TextoEnAncho && qAbs(tr.y - y) < 1e-6)
                    r.push_back(tr);
            std::sort(r.begin(), r.end(), [](const auto& a, const auto& b) { return a.x < b.x; });
            QStringList textos;
            for (const auto& tr : r)
                textos << tr.texto;
            return textos;
        };
        const auto banda = std::find_if(g.trazos.rbegin(), g.trazos.rend(),
                                        [](const auto& tr) { return tr.clase == GrabacionPagina::Trazo::Clase::Caja; });
        QVERIFY(banda != g.trazos.rend());
        const auto tipo21 = trazo("IVA 21 %"), tipo10 = trazo("IVA 10 %");
        QVERIFY(tipo21 != g.trazos.end() && tipo10 != g.trazos.end());
        QCOMPARE(enFila(tipo21->y), (QStringList{"Base", "10,00", "IVA 21 %", "2,10", "RE", "0,52"}));
        QCOMPARE(enFila(tipo10->y), (QStringList{"Base", "10,00", "IVA 10 %", "1,00", "RE", "0,14"}));
        QVERIFY(tipo21->y < tipo10->y);
        QVERIFY(tipo10->y + tipo10->alto <= banda->y + 1e-6);
        const auto total = trazo("Total Factura");
        QCOMPARE(enFila(total->y), (QStringList{"Total ", "20,00", "I.V.A.", "3,10", "RE", "0,66", "Total Factura", "23,76"}));
        QVERIFY(total->y > banda->y);
        // Every text of a row stands inside the band's width.
        for (const auto& tr : g.trazos)
            if (qAbs(tr.y - tipo21->y) < 1e-6 && tr.clase == GrabacionPagina::Trazo::Clase::TextoEnAncho)
                QVERIFY2(tr.x >= banda->x && tr.x + tr.ancho <= banda->x + banda->ancho + 1e-6, qPrintable(tr.texto));
        for (const auto& tr : g.trazos)
            QVERIFY2(!tr.texto.contains(QLatin1String("IVA 1")) || tr.texto == "IVA 10 %", qPrintable(tr.texto));

        // One rate, with its surcharge: the band alone, as before.
        pide(f, "7", "2026", "B");
        const QStringList uno = TextosGrabados(GrabaVisor(f.visor()));
        QVERIFY(uno.contains("IVA 21 %"));
        QVERIFY(!uno.contains("Base"));
    }

    // One sale rung up at the counter, its ticket and its invoice: both state
    // the rates its lines were sold at, whatever the amounts' ratios say,
    // whichever order each document reads the lines in, and still after the
    // shop replaces 5 % by 4 % in its VAT types.
    void ticketYFacturaConLasTasasDeLaVenta_data()
    {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<QStringList>("venta");  // code:quantity
        QTest::addColumn<QStringList>("ticket"); // the ticket's totals below the hyphens
        QTest::addColumn<QStringList>("tasas");  // the invoice's rate captions
        for (const QString& m : MotoresDePrueba()) {
            const auto fila = [&m](const char* caso) -> QTestData& { return QTest::newRow(qPrintable(m + QLatin1Char(' ') + QLatin1String(caso))) << m; };
            // Listed by description on the ticket (Aceite first), by code on the invoice (Bolsa first).
            fila("aceite y bolsa") << QStringList{"Z1:1", "Y1:1"}
                                   << QStringList{"    Base      0,13    10% IVA:      0,01", "    Base      0,20     5% IVA:      0,01",
                                                  "         Total (IVA incluido):      0,35"}
                                   << QStringList{"IVA 10 %", "IVA 5 %"};
            // Twenty sweets at 10 % (0,04 net, no tax to the cent) beside a drink at 21 %.
            fila("golosinas y bebida") << QStringList{"GOL:20", "BEB:1"}
                                       << QStringList{"    Base      1,00    21% IVA:      0,21", "    Base      0,80    10% IVA:      0,00",
                                                      "         Total (IVA incluido):      2,01"}
                                       << QStringList{"IVA 21 %", "IVA 10 %"};
            // A surcharge under its rate's tax: bases, taxes and surcharge add up to the total.
            fila("con recargo") << QStringList{"LAP:2", "Z1:1"}
                                << QStringList{"    Base      2,00    21% IVA:      0,42", "                      5,2% RE:      0,10",
                                               "    Base      0,13    10% IVA:      0,01", "         Total (IVA incluido):      2,66"}
                                << QStringList{"IVA 21 %", "IVA 10 %"};
            fila("una linea de 0,10") << QStringList{"DIE:1"} << QStringList{"     Total (21% IVA incluido):      0,12"}
                                      << QStringList{"IVA 21 %"};
            fila("diez de 0,04") << QStringList{"CUA:10"} << QStringList{"     Total (21% IVA incluido):      0,50"}
                                 << QStringList{"IVA 21 %"};
        }
    }
    void ticketYFacturaConLasTasasDeLaVenta()
    {
        QFETCH(QString, motor);
        QFETCH(QStringList, venta);
        QFETCH(QStringList, ticket);
        QFETCH(QStringList, tasas);
        TiendaFacturas t(motor);
        gstrOpcionIVA = QStringLiteral("IVA");
        gConexion->Execute("INSERT INTO TIPOS_IVA (COD_IVA, DESCRIPCION, IVA, RE) VALUES (4, 'Superreducido', 5, 0)");
        gConexion->Execute("INSERT INTO TIPOS_IVA (COD_IVA, DESCRIPCION, IVA, RE) VALUES (5, 'Mínimo', 4, 0)");
        struct Articulo { const char* codigo; const char* descripcion; double precio; int codIva; };
        const Articulo articulos[] = {{"Z1", "Aceite", 0.13, 3}, {"Y1", "Bolsa", 0.20, 4}, {"GOL", "Golosina", 0.04, 3},
                                      {"BEB", "Bebida", 1.00, 2}, {"DIE", "Chicle", 0.10, 2}, {"CUA", "Caramelo", 0.04, 2},
                                      {"LAP", "Lapicero", 1.00, 1}};
        for (const Articulo& a : articulos)
            t.articulo(QLatin1String(a.codigo), QString::fromUtf8(a.descripcion), a.precio, 100, 0, a.codIva);
        TicketVendido(2026, 1, 40, 2, 3, {});
        for (const QString& v : venta) {
            const Articulo& a = *std::find_if(std::begin(articulos), std::end(articulos),
                                              [&](const Articulo& x) { return v.section(':', 0, 0) == QLatin1String(x.codigo); });
            LineaTicket l;
            l.anho = QStringLiteral("2026");
            l.numTicket = 40;
            l.codArticulo = QLatin1String(a.codigo);
            l.descripcion = QString::fromUtf8(a.descripcion);
            l.cantidad = v.section(':', 1).toInt();
            l.importes = ImportesDeLinea(a.codIva, Importe::DeDouble(a.precio), 0);
            QVERIFY(GrabaLinea(l, false));
        }
        gConexion->Execute(QStringLiteral("UPDATE TICKETS SET TOTAL_TICKET = %1 WHERE NUM_TICKET = 40")
                               .arg(TotalTicket(QStringLiteral("2026"), 40)->SQL()));
        FacturaDe(2026, 20, "A", 1, 40);

        for (const char* cuando : {"al vender", "con el 5 % cambiado por el 4 %"}) {
            GuionMensajes guion;
            ImprimeTicket(QStringLiteral("2026"), 40, false);
            const QStringList impreso = TiendaCobro::impreso().split(QStringLiteral("\r\r\n"));
            const qsizetype guiones = impreso.indexOf(QString(31, QLatin1Char(' ')) + QString(9, QLatin1Char('-')));
            QVERIFY2(guiones > 0, cuando);
            QCOMPARE(impreso.mid(guiones + 1, ticket.size()), ticket);

            InfFacturaFrm f;
            pide(f, "20", "2026");
            QStringList rotulos;
            for (const QString& texto : TextosGrabados(GrabaVisor(f.visor())))
                if (QRegularExpression(QStringLiteral("^IVA [0-9]")).match(texto).hasMatch())
                    rotulos << texto;
            QCOMPARE(rotulos, tasas);
            QVERIFY2(guion.textos.isEmpty(), qPrintable(guion.textos.join(" | ")));
            gConexion->Execute("UPDATE TIPOS_IVA SET IVA = 4 WHERE IVA = 5");
        }
    }

    // The other cases of one screen refreshed again and again: another
    // till's warning, series B, the delivery-note title, the surcharge, a
    // ticket worth nothing, the footer on and off, and the messages.
    void variantes_data() { QTest::addColumn<QString>("motor"); FilasPorMotor(); }
    void variantes()
    {
        QFETCH(QString, motor);
        TiendaFacturas t(motor);
        GuionMensajes guion;
        InfFacturaFrm f;

        gblnPieFactura = true;
        gstrFrasePieFactura = QStringLiteral("Gracias por su visita");
        f.findChild<QCheckBox*>("ChkAlbaran")->setChecked(true);
        pide(f, "7", "2026", "B");
        QCOMPARE(guion.textos, QStringList{"Mensaje de aviso:\nLa factura existe, pero fue creada desde la caja nº 2 y este puesto "
                                           "tiene el nº de caja 1"});
        QStringList textos = TextosGrabados(GrabaVisor(f.visor()));
        for (const char* esperado : {"Albarán", "7B", "11/03/2026", "24", "O'NEILL Ana", "RE", "0,52", "12,62", "IVA 21 %",
                                     "Gracias por su visita", "Nº de Factura"})
            QVERIFY2(textos.contains(QString::fromUtf8(esperado)), qPrintable(QString::fromUtf8(esperado) + " in " + textos.join(" | ")));

        // Unticking the title redraws the same invoice without warning again.
        f.findChild<QCheckBox*>("ChkAlbaran")->setChecked(false);
        QCOMPARE(guion.textos.size(), 1);
        textos = TextosGrabados(GrabaVisor(f.visor()));
        QVERIFY(textos.contains("7B"));
        QVERIFY(!textos.contains("Albarán"));

        gblnPieFactura = false;
        pide(f, "8", "2026");
        textos = TextosGrabados(GrabaVisor(f.visor()));
        QVERIFY(textos.contains("Factura"));
        QVERIFY(textos.contains("I.V.A."));
        QVERIFY(!textos.contains("Gracias por su visita"));

        // Messages leave the document shown.
        guion.textos.clear();
        pide(f, "", "2026");
        pide(f, "99", "2026");
        QCOMPARE(guion.textos, (QStringList{"Escriba un nº de factura y un año.",
                                            "No se encontró el número de Factura 99 serie A para el año 2026."}));
        QVERIFY(TextosGrabados(GrabaVisor(f.visor())).contains("I.V.A."));

        // A database error is told, and the screen stays usable.
        gConexion->Execute("DROP TABLE FACTURAS");
        guion.textos.clear();
        pide(f, "7", "2026");
        QCOMPARE(guion.textos.size(), 1);
        QVERIFY(TextosGrabados(GrabaVisor(f.visor())).contains("I.V.A."));
    }

    // The logo in the issuer's place: present, it is drawn stretched to its
    // frame; missing, the message comes once per refresh and the issuer area
    // stays blank. With the logo off and no shop row, the placeholders print.
    void logotipo_data() { QTest::addColumn<QString>("motor"); FilasPorMotor(); }
    void logotipo()
    {
        QFETCH(QString, motor);
        TiendaFacturas t(motor);
        gstrRuta = t.entorno.carpeta();
        GuionMensajes guion;
        InfFacturaFrm f;
        gblnLogoFactura = true;
        pide(f, "7", "2026");
        QCOMPARE(guion.textos.size(), 1);
        QVERIFY(guion.textos[0].startsWith("No se encontró el archivo 'Logo.bmp' en " + gstrRuta + "\nHa configurado"));
        QVERIFY(guion.textos[0].endsWith("cree un archivo con su logo llamado 'Logo.bmp'"));
        GrabacionPagina g = GrabaVisor(f.visor());
        QCOMPARE(guion.textos.size(), 1); // drawing the pages again tells nothing more
        QVERIFY(!TextosGrabados(g).contains("Emisor:"));
        QVERIFY(!TextosGrabados(g).contains("Papelería Sol"));
        QVERIFY(std::none_of(g.trazos.begin(), g.trazos.end(), [](const auto& tr) { return tr.clase == GrabacionPagina::Trazo::Clase::Imagen; }));

        QImage logo(40, 20, QImage::Format_RGB32);
        logo.fill(Qt::blue);
        QVERIFY(logo.save(gstrRuta + "Logo.bmp", "BMP"));
        pide(f, "7", "2026");
        QCOMPARE(guion.textos.size(), 1);
        g = GrabaVisor(f.visor());
        const auto imagen = std::find_if(g.trazos.begin(), g.trazos.end(), [](const auto& tr) { return tr.clase == GrabacionPagina::Trazo::Clase::Imagen; });
        QVERIFY(imagen != g.trazos.end());
        QCOMPARE(imagen->x, 57 / 567.0);
        QCOMPARE(imagen->ancho, 5016 / 567.0);
        QCOMPARE(imagen->alto, 1710 / 567.0);

        gblnLogoFactura = false;
        gConexion->Execute("DELETE FROM DATOS_EMPRESA");
        pide(f, "7", "2026");
        QCOMPARE(TextosGrabados(GrabaVisor(f.visor())).count("Proveedor"), 5);
    }

    // The half page: its paper and its left-aligned party lines in 8 point;
    // the choice is kept when the screen closes and comes back when it opens.
    void mediaPagina_data() { QTest::addColumn<QString>("motor"); FilasPorMotor(); }
    void mediaPagina()
    {
        QFETCH(QString, motor);
        TiendaFacturas t(motor);
        GuionMensajes guion;
        {
            InfFacturaFrm f;
            QVERIFY(!f.findChild<QCheckBox*>("ChkCorto")->isChecked());
            f.findChild<QCheckBox*>("ChkCorto")->setChecked(true);
            pide(f, "7", "2026");
            QCOMPARE(f.visor()->informe()->papelMm, QSizeF(150, 150));
            const GrabacionPagina g = GrabaVisor(f.visor());
            const auto cli = std::find_if(g.trazos.begin(), g.trazos.end(), [](const auto& tr) { return tr.texto == "GARCÍA Pepe"; });
            QVERIFY(cli != g.trazos.end());
            QCOMPARE(cli->alineacion, LienzoPagina::Alineacion::Izquierda);
            QCOMPARE(cli->fuente.puntos, 8.0);
            f.close();
        }
        QCOMPARE(GetSetting("Config", "FacturasCortas"), QString("1"));
        InfFacturaFrm otra;
        QVERIFY(otra.findChild<QCheckBox*>("ChkCorto")->isChecked());
        QCOMPARE(otra.findChild<QLineEdit*>("TxtAnho")->text(), QString("2026"));
    }

    // The delivery note: this till's ticket, whether invoiced or not, with
    // no invoice number, the ticket's date and the tax word alone.
    void albaran_data() { QTest::addColumn<QString>("motor"); FilasPorMotor(); }
    void albaran()
    {
        QFETCH(QString, motor);
        TiendaFacturas t(motor);
        GuionMensajes guion;
        TicketVendido(2026, 1, 30, 2, 1, {{"A", "Lápiz", 2, 1.00, 0.21, 0, 1.21}}, QDate(2026, 2, 14));
        InfAlbaranFrm f;
        pide(f, "30", "2026");
        QVERIFY2(guion.textos.isEmpty(), qPrintable(guion.textos.join(" | ")));
        const QStringList textos = TextosGrabados(GrabaVisor(f.visor()));
        for (const char* esperado : {"Albarán", "Fecha Albarán", "14/02/2026", "130", "I.V.A.", "2,00", "0,42", "2,42"})
            QVERIFY2(textos.contains(QString::fromUtf8(esperado)), qPrintable(QString::fromUtf8(esperado) + " in " + textos.join(" | ")));
        QVERIFY(!textos.contains("Nº de Factura"));
        QVERIFY(!textos.contains("NumeroFactura"));
        // Another till's ticket is not found here.
        pide(f, "4", "2026");
        pide(f, "", "2026");
        QCOMPARE(guion.textos, (QStringList{"No se encontró el número de Ticket 4 para el año 2026 y la caja nº 1.",
                                            "Escriba un nº de ticket y un año."}));
    }

    // Keyboard only: Enter in the number box refreshes; Enter on a focused
    // "&Cerrar" closes the window rather than refreshing it.
    void teclado()
    {
        TiendaFacturas t("sqlite");
        GuionMensajes guion;
        auto* f = new InfFacturaFrm;
        f->setAttribute(Qt::WA_DeleteOnClose);
        QPointer<InfFacturaFrm> vivo(f);
        f->show();
        QVERIFY(QTest::qWaitForWindowActive(f));
        auto* numero = f->findChild<QLineEdit*>("TxtNumFac");
        numero->setFocus();
        QTest::keyClicks(numero, "7");
        QTest::keyClick(numero, Qt::Key_Return);
        QVERIFY(TextosGrabados(GrabaVisor(f->visor())).contains("125"));
        auto* cerrar = f->findChild<QPushButton*>("BtnSalir");
        cerrar->setFocus();
        QTest::keyClick(cerrar, Qt::Key_Return);
        QTRY_VERIFY(vivo.isNull());
        QVERIFY(guion.textos.isEmpty());
    }

    // Enough lines for three pages: captions on each, totals once at the end.
    void variasPaginas()
    {
        TiendaFacturas t("sqlite");
        GuionMensajes guion;
        for (int i = 1; i <= 150; ++i) {
            t.articulo(QStringLiteral("X%1").arg(i), QStringLiteral("Z"), 1, 10);
            gConexion->Execute(QStringLiteral("INSERT INTO TICKETS_ARTICULOS (ANHO, NUM_CAJA, NUM_TICKET, COD_ARTICULO, DESCRIPCION, "
                                              "CANTIDAD, IMPORTE, IMPORTE_IVA, IMPORTE_RE, DTO, IMPORTE_TOTAL, ORDEN) "
                                              "VALUES (2026, 1, 25, 'X%1', 'Z%2', 1, 1, 0.21, 0, 0, 1.21, %1)")
                                   .arg(i)
                                   .arg(i, 3, 10, QLatin1Char('0')));
        }
        InfFacturaFrm f;
        pide(f, "7", "2026");
        QCOMPARE(f.visor()->Paginas(), 3);
        const GrabacionPagina g = GrabaVisor(f.visor());
        for (int p = 0; p < 3; ++p) {
            QStringList enPagina;
            for (const auto& tr : g.trazos)
                if (tr.pagina == p)
                    enPagina << tr.texto;
            QCOMPARE(enPagina.count("DESCRIPCIÓN"), 1);
            QCOMPARE(enPagina.count("Emisor:"), p == 0 ? 1 : 0);
            QCOMPARE(enPagina.count("Total Factura"), p == 2 ? 1 : 0);
            QCOMPARE(enPagina.mid(enPagina.size() - 3), (QStringList{QString::number(p + 1), "/", "3"}));
        }
        QCOMPARE(f.visor()->PaginaActual(), 1);
        f.visor()->IrAPagina(3);
        QCOMPARE(f.visor()->PaginaActual(), 3);
        QVERIFY(!f.visor()->ImagenPagina(3, 20).isNull());
    }
};

QTEST_MAIN(TestInfFactura)
#include "tst_inffactura.moc"
