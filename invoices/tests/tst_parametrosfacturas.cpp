// The invoice settings: what is stored, what goes into memory, and what is
// told, on both engines.
#include "DocumentoPrueba.h"

#include "invoices/ParametrosFacturasDatos.h"
#include "invoices/ParametrosFacturasFrm.h"
#include "testsupport/ProgramaPrueba.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

QVariant columna(const char* nombre)
{
    return Tienda::valor(QStringLiteral("select %1 from PARAMETROS").arg(QLatin1String(nombre)));
}

void escribe(ParametrosFacturasFrm& f, const QString& frase, bool incluir, bool logo)
{
    f.findChild<QPlainTextEdit*>("Txts")->setPlainText(frase);
    f.findChild<QCheckBox*>("ChkIncluir")->setChecked(incluir);
    if (f.findChild<QCheckBox*>("ChkLogo")->isChecked() != logo)
        f.findChild<QCheckBox*>("ChkLogo")->click();
}

} // namespace

class TestParametrosFacturas : public QObject {
    Q_OBJECT

private slots:
    // A phrase with apostrophes is stored and kept in memory exactly; an
    // empty one is stored as Null; the flags as 'S' and 'N'.
    void graba_data()
    {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<QString>("frase");
        QTest::addColumn<bool>("incluir");
        QTest::addColumn<bool>("logo");
        for (const QString& m : MotoresDePrueba()) {
            QTest::newRow(qPrintable(m + " apostrofo")) << m << QString("Gracias por su visita, d'Artagnan's ''shop''") << true << false;
            QTest::newRow(qPrintable(m + " vacia")) << m << QString() << false << true;
            QTest::newRow(qPrintable(m + " larga")) << m << QString(255, QChar(u'ñ')) << true << true;
            QTest::newRow(qPrintable(m + " emojis")) << m << QString::fromUtf8("😀").repeated(255) << true << false;
        }
    }
    void graba()
    {
        QFETCH(QString, motor);
        QFETCH(QString, frase);
        QFETCH(bool, incluir);
        QFETCH(bool, logo);
        Tienda t(motor);
        LlenaParametros(*gConexion, {{"FRASE_PIE_FACTURA", "'Antes'"}, {"PIE_FACTURA", "'N'"}, {"LOGO_FACTURA", "'S'"}});
        GuionMensajes guion;
        ParametrosFacturasFrm f;
        QCOMPARE(f.findChild<QPlainTextEdit*>("Txts")->toPlainText(), QString("Antes"));
        QVERIFY(f.findChild<QCheckBox*>("ChkLogo")->isChecked());
        escribe(f, frase, incluir, logo);
        f.findChild<QPushButton*>("BtnGrabar")->click();
        QCOMPARE(guion.textos, QStringList{"Datos actualizados y disponibles para su uso."});
        QCOMPARE(guion.titulos, QStringList{"Configuración de Facturas"});
        QCOMPARE(f.result(), int(QDialog::Accepted));
        QCOMPARE(columna("FRASE_PIE_FACTURA").isNull(), frase.isEmpty());
        if (!frase.isEmpty())
            QCOMPARE(columna("FRASE_PIE_FACTURA").toString(), frase);
        QCOMPARE(columna("PIE_FACTURA").toString(), QString(incluir ? "S" : "N"));
        QCOMPARE(columna("LOGO_FACTURA").toString(), QString(logo ? "S" : "N"));
        QCOMPARE(gstrFrasePieFactura, frase);
        QCOMPARE(gblnPieFactura, incluir);
        QCOMPARE(gblnLogoFactura, logo);
    }

    // A phrase longer than the column is cut to its characters, a character
    // outside the first 65,536 counting once and never split: what is
    // stored, what is kept in memory and what the box shows agree.
    void cortaPorCaracteres_data() { QTest::addColumn<QString>("motor"); FilasPorMotor(); }
    void cortaPorCaracteres()
    {
        QFETCH(QString, motor);
        Tienda t(motor);
        LlenaParametros(*gConexion, {{"FRASE_PIE_FACTURA", "'Antes'"}});
        GuionMensajes guion;
        ParametrosFacturasFrm f;
        const QString emoji = QString::fromUtf8("😀");
        const QString cabe = QString(200, QLatin1Char('a')) + emoji.repeated(55);
        escribe(f, cabe + emoji + QStringLiteral("bc"), true, false);
        QCOMPARE(f.findChild<QPlainTextEdit*>("Txts")->toPlainText(), cabe);
        f.findChild<QPushButton*>("BtnGrabar")->click();
        QCOMPARE(guion.textos, QStringList{"Datos actualizados y disponibles para su uso."});
        QCOMPARE(columna("FRASE_PIE_FACTURA").toString(), cabe);
        QCOMPARE(gstrFrasePieFactura, cabe);
    }

    // A phrase carrying a NUL (a paste can bring one) is refused before the
    // engine, on both, and what was stored stays.
    void fraseConNul_data() { QTest::addColumn<QString>("motor"); FilasPorMotor(); }
    void fraseConNul()
    {
        QFETCH(QString, motor);
        Tienda t(motor);
        LlenaParametros(*gConexion, {{"FRASE_PIE_FACTURA", "'Antes'"}, {"PIE_FACTURA", "'S'"}});
        try {
            GrabaParametrosFacturas({QStringLiteral("Gracias") + QChar(0) + QStringLiteral("adiós"), false, true});
            QFAIL("the phrase was stored");
        } catch (const ErrorBD& e) {
            QVERIFY2(e.Description.startsWith("El texto escrito contiene un carácter de control invisible"),
                     qPrintable(e.Description));
        }
        QCOMPARE(columna("FRASE_PIE_FACTURA").toString(), QString("Antes"));
        QCOMPARE(columna("PIE_FACTURA").toString(), QString("S"));
    }

    // A failed save is told, leaves memory as it was and keeps the screen
    // open; so does a table with no row to change, which is never reported
    // as saved. "&Salir" changes nothing.
    void noGraba_data() { QTest::addColumn<QString>("motor"); FilasPorMotor(); }
    void noGraba()
    {
        QFETCH(QString, motor);
        Tienda t(motor);
        LlenaParametros(*gConexion, {{"FRASE_PIE_FACTURA", "'Antes'"}, {"PIE_FACTURA", "'S'"}});
        gstrFrasePieFactura = "Antes";
        gblnPieFactura = true;
        GuionMensajes guion;
        {
            ParametrosFacturasFrm f;
            escribe(f, "Nueva", false, true);
            f.findChild<QPushButton*>("BtnSalir")->click();
            QCOMPARE(f.result(), int(QDialog::Rejected));
        }
        QCOMPARE(columna("FRASE_PIE_FACTURA").toString(), QString("Antes"));

        gConexion->Execute("DELETE FROM PARAMETROS");
        {
            ParametrosFacturasFrm f;
            escribe(f, "Nueva", false, true);
            f.BtnGrabar_Click();
            QCOMPARE(guion.textos.size(), 1);
            QVERIFY(guion.textos[0] != "Datos actualizados y disponibles para su uso.");
            QCOMPARE(f.result(), 0);
        }
        QCOMPARE(gstrFrasePieFactura, QString("Antes"));

        LlenaParametros(*gConexion, {{"FRASE_PIE_FACTURA", "'Antes'"}});
        ParametrosFacturasFrm f;
        gConexion->Execute("ALTER TABLE PARAMETROS RENAME TO PARAMETROS_X");
        escribe(f, "Nueva", false, true);
        f.BtnGrabar_Click();
        QCOMPARE(guion.textos.size(), 2);
        QCOMPARE(guion.titulos.last(), QString("Error con la Base de Datos"));
        QCOMPARE(f.result(), 0);
        QCOMPARE(gstrFrasePieFactura, QString("Antes"));
        QCOMPARE(gblnPieFactura, true);
        QCOMPARE(gblnLogoFactura, false);
    }

    // Keyboard only: Tab to "&Salir" and Enter leaves without saving;
    // Enter on "&Grabar" (the default button) saves.
    void teclado()
    {
        Tienda t("sqlite");
        LlenaParametros(*gConexion, {{"FRASE_PIE_FACTURA", "'Antes'"}, {"PIE_FACTURA", "'S'"}});
        gstrFrasePieFactura = "Antes";
        GuionMensajes guion;
        {
            ParametrosFacturasFrm f;
            f.show();
            QVERIFY(QTest::qWaitForWindowActive(&f));
            escribe(f, "Nueva", false, false);
            auto* salir = f.findChild<QPushButton*>("BtnSalir");
            salir->setFocus();
            QTest::keyClick(salir, Qt::Key_Return);
            QCOMPARE(f.result(), int(QDialog::Rejected));
            QVERIFY(guion.textos.isEmpty());
        }
        QCOMPARE(columna("FRASE_PIE_FACTURA").toString(), QString("Antes"));
        QCOMPARE(gstrFrasePieFactura, QString("Antes"));
        ParametrosFacturasFrm f;
        f.show();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        escribe(f, "Nueva", false, false);
        auto* incluir = f.findChild<QCheckBox*>("ChkIncluir");
        incluir->setFocus();
        QTest::keyClick(incluir, Qt::Key_Return);
        QCOMPARE(f.result(), int(QDialog::Accepted));
        QCOMPARE(columna("FRASE_PIE_FACTURA").toString(), QString("Nueva"));
    }

    // The notes on the logo show, and the window grows, while the logo is
    // ticked; nothing is saved by ticking.
    void notasDelLogo()
    {
        Tienda t("sqlite");
        LlenaParametros(*gConexion, {{"LOGO_FACTURA", "'S'"}});
        GuionMensajes guion;
        ParametrosFacturasFrm f;
        f.show();
        const QList<QLabel*> notas = f.findChildren<QLabel*>("LblTexto");
        QCOMPARE(notas.size(), 7);
        QVERIFY(notas[0]->isVisible());
        const int alto = f.height();
        f.findChild<QCheckBox*>("ChkLogo")->click();
        QVERIFY(!notas[0]->isVisible());
        QVERIFY(f.height() < alto);
        f.findChild<QCheckBox*>("ChkLogo")->click();
        QVERIFY(notas[0]->isVisible());
        QCOMPARE(f.height(), alto);
        QCOMPARE(columna("LOGO_FACTURA").toString(), QString("S"));
        QVERIFY(guion.textos.isEmpty());
    }
};

QTEST_MAIN(TestParametrosFacturas)
#include "tst_parametrosfacturas.moc"
