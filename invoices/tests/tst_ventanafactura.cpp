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
};

QTEST_MAIN(TestVentanaFactura)
#include "tst_ventanafactura.moc"
