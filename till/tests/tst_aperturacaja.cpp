// The opening float screen: the till's row made on first opening, the float
// replaced with Enter, and what is refused before anything is written.
#include "testsupport/Teclado.h"
#include "CajaPrueba.h"

#include "till/AperturaCajaFrm.h"
#include "core/DatosImpresion.h"

#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>

// Each test runs once per row of its _data function, and init() reads the engine from that row, so
// a new test needs a _data function with a "motor" column. The fixture is rebuilt for each row, so
// no float carries over.
class TestAperturaCaja : public QObject {
    Q_OBJECT
    std::unique_ptr<CajaPrueba> caja;

    // Reads the table directly, so the checks see what was written and not what the screen shows.
    QVariant apertura() { return caja->valor(QStringLiteral("select APERTURA from APERTURA where NUM_CAJA = 1")); }

    // Opens the screen, types into the amount box and presses the key.
    void escribeYPulsa(AperturaCajaFrm& w, const QString& texto, Qt::Key tecla)
    {
        // The window must be active before keys are sent, or focus may be elsewhere. A QVERIFY
        // that fails here leaves this helper alone; the calling test goes on. Below, `caja` is the
        // amount box and hides the member of that name.
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        auto* caja = w.findChild<QLineEdit*>(QStringLiteral("TxtOb"));
        escribe(caja, texto);
        QTest::keyClick(caja, tecla);
    }

private slots:
    void init()
    {
        QFETCH(QString, motor);
        caja = std::make_unique<CajaPrueba>(motor);
    }
    // Qt Test calls this after a failed row too, so the globals are restored in either case.
    void cleanup() { caja.reset(); }

    // The till's row is there as soon as the screen opens, cancelled or not.
    void primeraAperturaCreaLaFila_data() { QTest::addColumn<QString>("motor"); FilasPorMotor(); }
    void primeraAperturaCreaLaFila()
    {
        GuionMensajes guion;
        {
            // The constructor alone makes the row: the two checks below run before the window is
            // shown. The box is empty this first time, although the row already holds 0.
            AperturaCajaFrm w;
            QCOMPARE(w.findChild<QLineEdit*>(QStringLiteral("TxtOb"))->text(), QString());
            QCOMPARE(Importe::DeColumna(apertura()).aDouble(), 0.0);
            escribeYPulsa(w, QStringLiteral("25"), Qt::Key_Escape);
            QCOMPARE(w.result(), int(QDialog::Rejected));
        }
        // The 25 typed before Esc was not stored.
        QCOMPARE(Importe::DeColumna(apertura()).aDouble(), 0.0);
        // Opened again it shows the stored float: 0 as "0".
        AperturaCajaFrm w;
        QCOMPARE(w.findChild<QLineEdit*>(QStringLiteral("TxtOb"))->text(), QStringLiteral("0"));
        // The second opening found the first one's row and added no other.
        QCOMPARE(caja->cuenta(QStringLiteral("select count(*) from APERTURA")), 1);
        QVERIFY(guion.textos.isEmpty());
    }

    void floatTecleado_data()
    {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<QString>("tecleado");
        QTest::addColumn<double>("guardado");
        QTest::addColumn<QString>("mostrado");
        for (const QString& m : MotoresDePrueba()) {
            QTest::newRow(qPrintable(m + QStringLiteral(" entero"))) << m << "150" << 150.0 << "150";
            // A typed point and a typed comma both mark decimals, while the screen shows a comma:
            // "12.5" is stored as 12.5 and comes back as "12,5".
            QTest::newRow(qPrintable(m + QStringLiteral(" con punto"))) << m << "12.5" << 12.5 << "12,5";
            QTest::newRow(qPrintable(m + QStringLiteral(" con coma"))) << m << "0,75" << 0.75 << "0,75";
        }
    }
    void floatTecleado()
    {
        QFETCH(QString, tecleado);
        QFETCH(double, guardado);
        QFETCH(QString, mostrado);
        // A row with another amount exists beforehand, so the test covers replacing a float; the
        // first-opening test covers creating one.
        caja->apertura(1, 30);
        GuionMensajes guion;
        {
            AperturaCajaFrm w;
            QCOMPARE(w.findChild<QLineEdit*>(QStringLiteral("TxtOb"))->text(), QStringLiteral("30"));
            escribeYPulsa(w, tecleado, Qt::Key_Return);
            QCOMPARE(w.result(), int(QDialog::Accepted));
        }
        QVERIFY(guion.textos.isEmpty());
        QCOMPARE(Importe::DeColumna(apertura()).aDouble(), guardado);
        // A second screen reads the stored amount afresh, which shows how it is displayed: "150"
        // without decimals.
        AperturaCajaFrm w;
        QCOMPARE(w.findChild<QLineEdit*>(QStringLiteral("TxtOb"))->text(), mostrado);
    }

    // An empty box, a lone separator and a negative amount (the key filter
    // lets no sign through, but a paste does) are refused with a message and
    // the stored float stays; the screen stays open.
    void rechazosSinEscribir_data()
    {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<QString>("tecleado");
        // Chooses the way in: false types the text through the key filter, true pastes it past the
        // filter.
        QTest::addColumn<bool>("pegado");
        QTest::addColumn<QString>("mensaje");
        for (const QString& m : MotoresDePrueba()) {
            QTest::newRow(qPrintable(m + QStringLiteral(" vacío"))) << m << "" << false << "No puede quedar ningún campo vacío.";
            QTest::newRow(qPrintable(m + QStringLiteral(" separador"))) << m << "," << false << "La cantidad introducida no es válida.";
            QTest::newRow(qPrintable(m + QStringLiteral(" negativo pegado"))) << m << "-50" << true << "La cantidad introducida no es válida.";
            QTest::newRow(qPrintable(m + QStringLiteral(" texto pegado"))) << m << "1e3" << true << "La cantidad introducida no es válida.";
        }
    }
    void rechazosSinEscribir()
    {
        QFETCH(QString, tecleado);
        QFETCH(bool, pegado);
        QFETCH(QString, mensaje);
        caja->apertura(1, 30);
        GuionMensajes guion;
        AperturaCajaFrm w;
        if (pegado) {
            w.show();
            QVERIFY(QTest::qWaitForWindowActive(&w));
            auto* txt = w.findChild<QLineEdit*>(QStringLiteral("TxtOb"));
            QApplication::clipboard()->setText(tecleado);
            // The box opens with "30" in it; selecting it makes the paste replace that text
            // instead of adding to it.
            txt->selectAll();
            QTest::keyClick(txt, Qt::Key_V, Qt::ControlModifier);
            // Confirms that the paste arrived whole. Otherwise the refusal checked below could be
            // about some other text.
            QCOMPARE(txt->text(), tecleado);
            QTest::keyClick(txt, Qt::Key_Return);
        } else {
            escribeYPulsa(w, tecleado, Qt::Key_Return);
        }
        // Comparing the whole list also proves that the refusal is told once, with no second
        // message.
        QCOMPARE(guion.textos, QStringList{mensaje});
        QCOMPARE(guion.botones.value(0), int(vbInformation));
        QVERIFY(w.isVisible());
        // Still the 30 inserted at the start: the refusal came before any write.
        QCOMPARE(Importe::DeColumna(apertura()).aDouble(), 30.0);
    }
};

// Supplies a main() with the QApplication that widgets and the clipboard need. The .moc include
// after it is required because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestAperturaCaja)
#include "tst_aperturacaja.moc"
