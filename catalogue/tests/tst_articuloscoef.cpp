/*
 * Qt Test drives the sale coefficient dialog through its own widgets, with simulated keys and
 * clicks. One test accepts a value and checks it twice, as text under "Config" in the settings and
 * as a number in the globals. The other tries a refused value and then cancels, expecting both
 * copies to stay as they were.
 */
#include "catalogue/ArticulosCoefFrm.h"
#include "core/CargaParametros.h"
#include "core/ConfiguracionAplicacion.h"
#include "platform/Ajustes.h"
#include "platform/Regional.h"
#include "testsupport/Entorno.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

// The sale coefficient: what is stored, what start-up reads back, and what
// is refused.
class TestArticulosCoef : public QObject {
    Q_OBJECT

    static QLineEdit* caja(ArticulosCoefFrm& d) { return d.findChild<QLineEdit*>("TxtOb"); }

private slots:
    // Runs before each data row as well as each test function, because the tests change global
    // variables.
    void init() { ReiniciaConfiguracion(); }

    void aceptar_data()
    {
        QTest::addColumn<QString>("tecleado");
        QTest::addColumn<bool>("redondeo");
        QTest::addColumn<QString>("guardado");
        QTest::addColumn<double>("enMemoria");
        QTest::newRow("whole") << "10" << false << "10" << 10.0;
        QTest::newRow("regional comma, rounded") << "12,5" << true << "12,5" << 12.5;
        // The stored text carries the regional comma while memory holds a plain double: "12.5"
        // typed gives "12,5" and 12.5.
        QTest::newRow("point typed as the regional mark") << "12.5" << false << "12,5" << 12.5;
        QTest::newRow("empty is 0") << "" << false << "0" << 0.0;
    }
    void aceptar()
    {
        QFETCH(QString, tecleado);
        QFETCH(bool, redondeo);
        QFETCH(QString, guardado);
        QFETCH(double, enMemoria);
        EntornoPrueba entorno;
        GuionMensajes guion;
        // Fixed here so that the expected "12,5" does not depend on the machine's locale.
        Regional::FijaSeparadores(QLatin1Char(','), QLatin1Char('.'));
        ArticulosCoefFrm d;
        d.show();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        caja(d)->setFocus();
        // The box is emptied explicitly because the "empty" row types no keys, so any initial text
        // would otherwise remain.
        caja(d)->selectAll();
        QTest::keyClick(caja(d), Qt::Key_Delete);
        QTest::keyClicks(caja(d), tecleado);
        QTest::keyClick(caja(d), Qt::Key_Return); // Enter stores nothing
        QVERIFY(d.isVisible());
        d.findChild<QCheckBox*>("ChkRedondeo")->setChecked(redondeo);
        QTest::mouseClick(d.findChild<QPushButton*>("BtnAceptar"), Qt::LeftButton);
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(GetSetting("Config", "CoefVenta"), guardado);
        QCOMPARE(GetSetting("Config", "CoefVentaRedondeo"), QString(redondeo ? "1" : "0"));
        QCOMPARE(gsngCoefVenta, enMemoria);
        QCOMPARE(gblnCoefVentaRedondeo, redondeo);
    }

    // A lone decimal mark gets through the key filter but is no number: the
    // dialog stays and nothing is stored, so start-up never meets it.
    void noNumeroYCancelar()
    {
        EntornoPrueba entorno;
        Regional::FijaSeparadores(QLatin1Char(','), QLatin1Char('.'));
        // Setting and global both start at 7, so a change to either one shows up below.
        SaveSetting("Config", "CoefVenta", "7");
        gsngCoefVenta = 7;
        ArticulosCoefFrm d;
        d.show();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        QCOMPARE(caja(d)->text(), QString("7"));
        caja(d)->selectAll();
        QTest::keyClicks(caja(d), ",");
        GuionMensajes guion;
        d.BtnAceptar_Click();
        QVERIFY(d.isVisible());
        QCOMPARE(GetSetting("Config", "CoefVenta"), QString("7"));
        // Ticked before Escape so that cancelling has a pending change to discard.
        d.findChild<QCheckBox*>("ChkRedondeo")->setChecked(true);
        QTest::keyClick(caja(d), Qt::Key_Escape);
        QCOMPARE(d.result(), int(QDialog::Rejected));
        QCOMPARE(gsngCoefVenta, 7.0);
        QVERIFY(!gblnCoefVentaRedondeo);
        QCOMPARE(GetSetting("Config", "CoefVentaRedondeo", "0"), QString("0"));
    }
};

// Supplies a main() with the QApplication that widgets need.
QTEST_MAIN(TestArticulosCoef)
#include "tst_articuloscoef.moc"
