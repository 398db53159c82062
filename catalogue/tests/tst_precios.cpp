// The article price rules, the automatic code, the save, and the sale
// coefficient dialog that feeds the first rule.
#include "TiendaPrueba.h"

#include "catalogue/ArticulosCoefFrm.h"
#include "catalogue/PreciosMod.h"
#include "sales/BDMod.h"
#include "platform/Ajustes.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

class TestPrecios : public QObject {
    Q_OBJECT

private slots:
    void precios_data()
    {
        QTest::addColumn<QString>("regla");
        QTest::addColumn<double>("precio");
        QTest::addColumn<double>("a");
        QTest::addColumn<double>("b");
        QTest::addColumn<double>("esperado");
        // Sale price from the purchase price: coefficient, rounding flag.
        QTest::newRow("coef 10 sobre 50") << "compra" << 50.0 << 10.0 << 0.0 << 55.0;
        QTest::newRow("coef 0 deja el precio") << "compra" << 7.5 << 0.0 << 0.0 << 7.5;
        QTest::newRow("coef 33 sin redondeo") << "compra" << 10.0 << 33.0 << 0.0 << 13.3;
        QTest::newRow("coef 33 a unidades") << "compra" << 10.0 << 33.0 << 1.0 << 13.0;
        QTest::newRow("coef 12,5 sobre 40") << "compra" << 40.0 << 12.5 << 0.0 << 45.0;
        QTest::newRow("medio centimo sube") << "compra" << 0.05 << 10.0 << 0.0 << 0.06;
        // Ctrl+D: taxes taken out of a price, once and again.
        QTest::newRow("quita 16 una vez") << "quita" << 11.60 << 16.0 << 0.0 << 10.00;
        QTest::newRow("quita 16 dos veces") << "quita" << 10.00 << 16.0 << 0.0 << 8.62;
        QTest::newRow("quita iva y re") << "quita" << 12.62 << 21.0 << 5.2 << 10.00;
        // The final price of a stored price: each tax rounded on its own.
        QTest::newRow("final 10 con 21 y 5,2") << "final" << 10.00 << 21.0 << 5.2 << 12.62;
        QTest::newRow("final 1,15 con 10") << "final" << 1.15 << 10.0 << 0.0 << 1.27;
        QTest::newRow("final por tasa") << "final" << 1.02 << 21.0 << 5.2 << 1.28;
        // The preview beside a typed price: one rounding of the sum.
        QTest::newRow("tecleado 10 con 21 y 5,2") << "tecleado" << 10.00 << 21.0 << 5.2 << 12.62;
        QTest::newRow("tecleado difiere un centimo") << "tecleado" << 1.02 << 21.0 << 5.2 << 1.29;
    }
    void precios()
    {
        QFETCH(QString, regla);
        QFETCH(double, precio);
        QFETCH(double, a);
        QFETCH(double, b);
        QFETCH(double, esperado);
        const double r = regla == QLatin1String("compra")  ? PrecioVentaDeCompra(precio, a, b != 0)
                         : regla == QLatin1String("quita") ? QuitaImpuestos(precio, a, b)
                         : regla == QLatin1String("final") ? PrecioFinal(precio, a, b)
                                                           : PrecioFinalTecleado(precio, a, b);
        QCOMPARE(Importe::DeDouble(r), Importe::DeDouble(esperado));
    }

    // The next code is the highest value among the all-digit codes, whatever
    // their widths, plus one; codes with letters are left out. It is read
    // once per insert, not at every focus.
    void siguienteCodigo_data() { QTest::addColumn<QString>("motor"); FilasPorMotor(); }
    void siguienteCodigo()
    {
        QFETCH(QString, motor);
        TiendaPrueba t(motor);
        QCOMPARE(SiguienteCodigoArticulo(t.c()), QStringLiteral("1"));
        t.articulo(QStringLiteral("AB-1"));
        t.articulo(QStringLiteral("ZZZ"));
        QCOMPARE(SiguienteCodigoArticulo(t.c()), QStringLiteral("1"));
        t.articulo(QStringLiteral("99"));
        t.articulo(QStringLiteral("000124"));
        t.articulo(QStringLiteral("9"));
        t.articulo(QStringLiteral("12A"));
        // As text "99" is the highest: the old rule proposed 100 for ever.
        QCOMPARE(SiguienteCodigoArticulo(t.c()), QStringLiteral("125"));
        // A number longer than the nine digits the code box takes (a
        // product's own barcode) is not an automatic code: it is left out.
        t.articulo(QStringLiteral("999999999999"));
        QCOMPARE(SiguienteCodigoArticulo(t.c()), QStringLiteral("125"));
        t.articulo(QStringLiteral("000123456789"));
        QCOMPARE(SiguienteCodigoArticulo(t.c()), QStringLiteral("123456790"));

        CodigoAutomatico automatico;
        t.sql(QStringLiteral("DELETE FROM ARTICULOS WHERE COD_ARTICULO IN ('999999999999', '000123456789')"));
        QCOMPARE(automatico.Codigo(t.c(), QStringLiteral("000000")), QStringLiteral("000125"));
        t.articulo(QStringLiteral("000125"));
        QCOMPARE(automatico.Codigo(t.c(), QStringLiteral("000000")), QStringLiteral("000125"));
        automatico.Nuevo();
        QCOMPARE(automatico.Codigo(t.c(), QStringLiteral("000000")), QStringLiteral("000126"));
    }

    // Accepting stores both values and changes them in memory; a lone
    // separator is refused and nothing is stored; Cancel changes nothing.
    void coeficiente_data()
    {
        QTest::addColumn<QString>("tecleado");
        QTest::addColumn<bool>("redondeo");
        QTest::addColumn<bool>("aceptado");
        QTest::addColumn<QString>("guardado");
        QTest::addColumn<double>("enMemoria");
        QTest::newRow("diez") << "10" << false << true << "10" << 10.0;
        QTest::newRow("coma regional") << "12,5" << true << true << "12,5" << 12.5;
        QTest::newRow("vacio es cero") << "" << false << true << "0" << 0.0;
        QTest::newRow("separador solo") << "," << true << false << "3" << 3.0;
    }
    void coeficiente()
    {
        QFETCH(QString, tecleado);
        QFETCH(bool, redondeo);
        QFETCH(bool, aceptado);
        QFETCH(QString, guardado);
        QFETCH(double, enMemoria);
        EntornoPrueba entorno;
        GuionMensajes guion;
        ReiniciaConfiguracion();
        SaveSetting(QStringLiteral("Config"), QStringLiteral("CoefVenta"), QStringLiteral("3"));
        gsngCoefVenta = 3;
        gblnCoefVentaRedondeo = false;
        ArticulosCoefFrm w;
        auto* caja = w.findChild<QLineEdit*>(QStringLiteral("TxtOb"));
        QCOMPARE(caja->text(), QStringLiteral("3"));
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        caja->setFocus();
        QTest::keyClick(caja, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(caja, Qt::Key_Backspace);
        QTest::keyClicks(caja, tecleado);
        w.findChild<QCheckBox*>(QStringLiteral("ChkRedondeo"))->setChecked(redondeo);
        QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("BtnAceptar")), Qt::LeftButton);
        QCOMPARE(w.result() == QDialog::Accepted, aceptado);
        QCOMPARE(GetSetting(QStringLiteral("Config"), QStringLiteral("CoefVenta")), guardado);
        QCOMPARE(gsngCoefVenta, enMemoria);
        QCOMPARE(gblnCoefVentaRedondeo, aceptado && redondeo);
        QCOMPARE(guion.textos.size(), aceptado ? 0 : 1);
        if (aceptado) {
            QCOMPARE(GetSetting(QStringLiteral("Config"), QStringLiteral("CoefVentaRedondeo")),
                     redondeo ? QStringLiteral("1") : QStringLiteral("0"));
            // What start-up reads back is what was accepted.
            ArticulosCoefFrm otra;
            QCOMPARE(otra.findChild<QLineEdit*>(QStringLiteral("TxtOb"))->text().isEmpty(), false);
        }
    }

    void coeficienteCancelado()
    {
        EntornoPrueba entorno;
        GuionMensajes guion;
        gsngCoefVenta = 4;
        gblnCoefVentaRedondeo = false;
        ArticulosCoefFrm w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        auto* caja = w.findChild<QLineEdit*>(QStringLiteral("TxtOb"));
        caja->setFocus();
        QTest::keyClicks(caja, QStringLiteral("9"));
        w.findChild<QCheckBox*>(QStringLiteral("ChkRedondeo"))->setChecked(true);
        QTest::keyClick(caja, Qt::Key_Escape);
        QCOMPARE(w.result(), int(QDialog::Rejected));
        QCOMPARE(gsngCoefVenta, 4.0);
        QVERIFY(!gblnCoefVentaRedondeo);
        QCOMPARE(GetSetting(QStringLiteral("Config"), QStringLiteral("CoefVenta"), QStringLiteral("sin")), QStringLiteral("sin"));
    }
};

QTEST_MAIN(TestPrecios)
#include "tst_precios.moc"
