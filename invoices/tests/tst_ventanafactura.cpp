// The invoice window inside the main window: the register and the
// cancelling screen show each invoice in the one window already open.
#include "DocumentoPrueba.h"

#include "core/InicioMDIFrm.h"
#include "invoices/InfFacturaFrm.h"
#include "sales/MuestraFactura.h"
#include "testsupport/ProgramaPrueba.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollArea>
#include <QScrollBar>

// The main window of a 1280×800 display over a shop with one invoiced
// ticket (invoice A 1 of 2026); null when the window never showed.
static InicioMDIFrm* VentanaConUnaFactura(TiendaCobro& t)
{
    LlenaParametros(*gConexion);
    LlenaParametrosHard(*gConexion);
    ArrancaVentanaPrincipal("sqlite", t.bd.origen());
    TiendaCobro::Ajusta();
    TicketVendido(2026, 1, 1, 2, 1, {{"A", "Lápiz", 1, 1, 0.21, 0, 1.21}});
    FacturaDe(2026, 1, "A", 1, 1);
    auto* principal = qobject_cast<InicioMDIFrm*>(VentanaPrincipal());
    principal->resize(1280, 800);
    principal->show();
    return QTest::qWaitForWindowExposed(principal) ? principal : nullptr;
}

class TestVentanaFactura : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(CargaBibliotecasCobro()); }

    void unaSolaVentana()
    {
        TiendaCobro t("sqlite");
        GuionMensajes guion;
        LlenaParametros(*gConexion);
        LlenaParametrosHard(*gConexion);
        ArrancaVentanaPrincipal("sqlite", t.bd.origen());
        TiendaCobro::Ajusta();
        Reloj::Fija(QDateTime(QDate(2026, 3, 10), QTime(10, 30)));
        TicketVendido(2026, 1, 1, 2, 1, {{"A", "Lápiz", 1, 1, 0.21, 0, 1.21}});
        FacturaDe(2026, 1, "A", 1, 1);
        TicketVendido(2026, 1, 2, 3, 1, {{"B", "Goma", 1, 2, 0.42, 0, 2.42}});
        FacturaDe(2026, 2, "A", 1, 2);
        auto* area = qobject_cast<InicioMDIFrm*>(VentanaPrincipal())->areaMDI();

        auto* primera = qobject_cast<InfFacturaFrm*>(MuestraFactura("1", "2026", "A"));
        QVERIFY(primera);
        primera->findChild<QCheckBox*>("ChkAlbaran")->setChecked(true);
        auto* segunda = qobject_cast<InfFacturaFrm*>(MuestraFactura("2", "2026", "A"));
        QCOMPARE(segunda, primera);
        int facturas = 0;
        for (QMdiSubWindow* marco : area->subWindowList())
            facturas += qobject_cast<InfFacturaFrm*>(marco->widget()) ? 1 : 0;
        QCOMPARE(facturas, 1);
        QCOMPARE(segunda->findChild<QLineEdit*>("TxtNumFac")->text(), QString("2"));
        const QStringList textos = TextosGrabados(GrabaVisor(segunda->visor()));
        QVERIFY(textos.contains("O'NEILL Ana"));
        QVERIFY(textos.contains("Albarán"));
        QVERIFY2(guion.textos.isEmpty(), qPrintable(guion.textos.join(" | ")));

        delete VentanaPrincipal();
        gConexion.reset();
        Sistema::LiberaInstanciaUnica();
    }

    // The window opens as tall as the main window's area lets it, so the
    // document is not half hidden; ticking "Media página" or "Mostrar
    // Albarán" redraws the document at once, and unticking brings it back.
    void altaYRedibujaAlMarcar()
    {
        TiendaCobro t("sqlite");
        GuionMensajes guion;
        auto* principal = VentanaConUnaFactura(t);
        QVERIFY(principal);
        auto* area = principal->areaMDI();

        auto* f = qobject_cast<InfFacturaFrm*>(MuestraFactura("1", "2026", "A"));
        QVERIFY(f);
        auto* marco = qobject_cast<QMdiSubWindow*>(f->parentWidget());
        QVERIFY(marco);
        QTRY_COMPARE(marco->height(), area->viewport()->height());
        QVERIFY(QRect(QPoint(0, 0), area->viewport()->size()).contains(marco->geometry()));
        QCOMPARE(f->visor()->informe()->papelMm, QSizeF(210, 297));

        auto* corto = f->findChild<QCheckBox*>("ChkCorto");
        QTest::mouseClick(corto, Qt::LeftButton, {}, QPoint(8, corto->height() / 2));
        QVERIFY(corto->isChecked());
        QCOMPARE(f->visor()->informe()->papelMm, QSizeF(150, 150));
        auto* albaran = f->findChild<QCheckBox*>("ChkAlbaran");
        QTest::mouseClick(albaran, Qt::LeftButton, {}, QPoint(8, albaran->height() / 2));
        QVERIFY(TextosGrabados(GrabaVisor(f->visor())).contains("Albarán"));
        QCOMPARE(f->visor()->informe()->papelMm, QSizeF(150, 150));
        QTest::mouseClick(albaran, Qt::LeftButton, {}, QPoint(8, albaran->height() / 2));
        QTest::mouseClick(corto, Qt::LeftButton, {}, QPoint(8, corto->height() / 2));
        QCOMPARE(f->visor()->informe()->papelMm, QSizeF(210, 297));
        QVERIFY(!TextosGrabados(GrabaVisor(f->visor())).contains("Albarán"));

        // The number typed since is not what the boxes redraw: the document shown is.
        f->findChild<QLineEdit*>("TxtNumFac")->setText("5");
        QTest::mouseClick(albaran, Qt::LeftButton, {}, QPoint(8, albaran->height() / 2));
        QVERIFY(TextosGrabados(GrabaVisor(f->visor())).contains("Albarán"));
        QVERIFY2(guion.textos.isEmpty(), qPrintable(guion.textos.join(" | ")));

        delete VentanaPrincipal();
        gConexion.reset();
        Sistema::LiberaInstanciaUnica();
    }

    // In the main window of a 1280×800 display the invoice's page is shown
    // whole across, its IMPORTE column in sight without scrolling sideways.
    void paginaEnteraAlAncho()
    {
        TiendaCobro t("sqlite");
        GuionMensajes guion;
        auto* principal = VentanaConUnaFactura(t);
        QVERIFY(principal);
        auto* f = qobject_cast<InfFacturaFrm*>(MuestraFactura("1", "2026", "A"));
        QVERIFY(f);
        QCoreApplication::processEvents();
        auto* vista = f->visor()->findChild<QScrollArea*>();
        QVERIFY(vista && vista->widget());
        QVERIFY2(vista->widget()->width() <= vista->viewport()->width(),
                 qPrintable(QStringLiteral("la página mide %1 y se ven %2").arg(vista->widget()->width()).arg(vista->viewport()->width())));
        QCOMPARE(vista->horizontalScrollBar()->maximum(), 0);
        QVERIFY(f->visor()->zoom() <= 100);
        QVERIFY(TextosGrabados(GrabaVisor(f->visor())).contains("IMPORTE"));
        QVERIFY2(guion.textos.isEmpty(), qPrintable(guion.textos.join(" | ")));

        delete VentanaPrincipal();
        gConexion.reset();
        Sistema::LiberaInstanciaUnica();
    }
};

QTEST_MAIN(TestVentanaFactura)
#include "tst_ventanafactura.moc"
