/*
 * Drives two small sales windows and the checkout through real widget events, then checks what
 * they show and hand back. The total window and the picker are tested alone, with captions and
 * lists set directly by the test. The last test opens the checkout over a test shop and reaches
 * the picker through F9, so it covers the path from stored customers to the fields the choice
 * fills. Slots ending in _data supply the rows for the slot of the same name, which runs once per
 * row.
 */
#include "CobroPrueba.h"

#include "sales/BuscarDNIFrm.h"
#include "sales/DisplayFrm.h"
#include "sales/VentasCobrarFrm.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

class TestCobroVentanas : public QObject {
    Q_OBJECT

private slots:
    // A failure here makes Qt Test skip every test in the class.
    void initTestCase() { QVERIFY(CargaBibliotecasCobro()); }

    // Only a key that types a character closes the total window, which
    // shows the captions exactly as the caller set them.
    void total_data()
    {
        // QFETCH looks columns up by this name and type, so both must match in total().
        QTest::addColumn<int>("tecla");
        QTest::addColumn<bool>("cierra");
        QTest::newRow("F1") << int(Qt::Key_F1) << false;
        QTest::newRow("flecha") << int(Qt::Key_Down) << false;
        QTest::newRow("Mayúsculas") << int(Qt::Key_Shift) << false;
        QTest::newRow("Intro") << int(Qt::Key_Return) << true;
        QTest::newRow("Esc") << int(Qt::Key_Escape) << true;
        QTest::newRow("espacio") << int(Qt::Key_Space) << true;
        QTest::newRow("letra") << int(Qt::Key_A) << true;
        // Backspace, like Enter and Esc, carries a control character as its text, so it counts as
        // typing; arrows, Shift and F1 carry none.
        QTest::newRow("retroceso") << int(Qt::Key_Backspace) << true;
    }
    void total()
    {
        QFETCH(int, tecla);
        QFETCH(bool, cierra);
        DisplayFrm d;
        d.LblTotal->setText(QStringLiteral("1.234,50"));
        d.LblCambio->setText(QStringLiteral("texto cualquiera"));
        d.show();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        QVERIFY(d.isMaximized());
        QCOMPARE(d.windowTitle(), QString("Total del Ticket"));
        QCOMPARE(d.LblTotal->text(), QString("1.234,50"));
        QCOMPARE(d.LblCambio->text(), QString("texto cualquiera"));
        // The block stays centred: the total's left is the title's.
        QCOMPARE(d.LblTotal->x(), d.findChildren<QLabel*>("LblTitulo")[0]->x());
        // Positions mean something only once the window is shown and laid out, hence the wait
        // above.
        QVERIFY(d.LblTotal->y() < d.height() / 2 && d.LblCambio->y() > d.height() / 2);
        QTest::keyClick(&d, Qt::Key(tecla));
        QCOMPARE(d.isVisible(), !cierra);
    }

    // The picker returns the position chosen in either list, -1 otherwise.
    void picker_data()
    {
        QTest::addColumn<int>("eleccion"); // -1 none
        QTest::addColumn<bool>("enNombres");
        QTest::addColumn<int>("como");     // 0 Aceptar, 1 Enter, 2 Cancelar, 3 Esc, 4 close button
        QTest::addColumn<int>("resultado");
        QTest::newRow("segundo nombre, Aceptar") << 1 << true << 0 << 1;
        QTest::newRow("tercer DNI, Intro") << 2 << false << 1 << 2;
        QTest::newRow("nada elegido") << -1 << false << 0 << -1;
        QTest::newRow("Cancelar") << 1 << true << 2 << -1;
        QTest::newRow("Esc") << 1 << false << 3 << -1;
        QTest::newRow("cerrar la ventana") << 1 << false << 4 << -1;
    }
    void picker()
    {
        QFETCH(int, eleccion);
        QFETCH(bool, enNombres);
        QFETCH(int, como);
        QFETCH(int, resultado);
        BuscarDNIFrm p;
        // With three entries, 7 is neither a valid position nor -1, so a way out that forgot to
        // set the result would show up.
        p.mSintIndex = 7;
        p.LlenaListas({"111A", "222B", "333C"}, {"UNO", "DOS", "TRES"});
        // A combo box filled from empty selects its first entry by itself; without this reset,
        // Aceptar with nothing chosen would return 0, the first customer.
        QCOMPARE(p.CmbDNI->currentIndex(), -1);
        p.show();
        QVERIFY(QTest::qWaitForWindowActive(&p));
        if (eleccion >= 0) {
            (enNombres ? p.CmbCli : p.CmbDNI)->setCurrentIndex(eleccion);
            // The lists are parallel: choosing in one must move the other to the same position.
            QCOMPARE(p.CmbDNI->currentIndex(), eleccion);
            QCOMPARE(p.CmbCli->currentIndex(), eleccion);
        }
        switch (como) {
        case 0: p.BtnAceptar->click(); break;
        // The key goes to the combo box, not to a button, so it must get through to the dialog
        // from where the focus would be.
        case 1: QTest::keyClick(p.CmbDNI, Qt::Key_Return); break;
        case 2: p.BtnCancelar->click(); break;
        case 3: QTest::keyClick(p.CmbDNI, Qt::Key_Escape); break;
        default: p.close(); break;
        }
        QVERIFY(!p.isVisible());
        // The cancelling rows have entry 1 selected, yet must give -1: the selection counts only
        // when accepted.
        QCOMPARE(int(p.mSintIndex), resultado);
    }

    // A shop with many customers: a position beyond the first 32,767 comes
    // back as chosen, neither lost nor taken for another customer's.
    void pickerMuchosClientes()
    {
        QStringList dnis;
        QStringList nombres;
        for (int i = 0; i < 70000; ++i) {
            dnis << QString::number(i);
            nombres << QStringLiteral("CLIENTE %1").arg(i);
        }
        BuscarDNIFrm p;
        p.LlenaListas(dnis, nombres);
        // In 16 bits 40000 would turn into -25536, which looks like no choice, and 65540 into 4,
        // another customer's position.
        for (int eleccion : {40000, 65540}) {
            p.CmbCli->setCurrentIndex(eleccion);
            p.BtnAceptar->click();
            QCOMPARE(p.mSintIndex, eleccion);
        }
    }

    // F9 in checkout hands every tax id and its customer to the picker; the
    // choice selects that customer.
    void porDNI_data() { QTest::addColumn<QString>("motor"); FilasPorMotor(); }
    void porDNI()
    {
        QFETCH(QString, motor);
        // Declared before the checkout so that it is destroyed after it.
        TiendaCobro t(motor);
        GuionMensajes guion;
        const auto cobro = AbreCobro(false, QStringLiteral("5,00"), 1);
        VentasCobrarFrm& c = *cobro;
        QVERIFY(QTest::qWaitForWindowActive(&c));
        QStringList vistos;
        // Set up before F9 is pressed, because the key press returns only once the picker has
        // closed.
        AlAbrirModal([&](QWidget* m) {
            auto* p = qobject_cast<BuscarDNIFrm*>(m);
            QVERIFY(p);
            for (int i = 0; i < p->CmbDNI->count(); ++i)
                vistos << p->CmbDNI->itemText(i) + '=' + p->CmbCli->itemText(i);
            // Looked up by text, so the test doesn't depend on the order in which customers are
            // listed.
            p->CmbDNI->setCurrentIndex(p->CmbDNI->findText(QStringLiteral("22222222B")));
            p->BtnAceptar->click();
        });
        QTest::keyClick(c.TxtOb[0], Qt::Key_F9);
        QCOMPARE(vistos.size(), 3);
        // The apostrophe checks that a quote in a name survives the trip from the database.
        QVERIFY(vistos.contains("22222222B=O'NEILL Ana"));
        QVERIFY(vistos.contains("11111111A=GARCÍA Pepe"));
        QCOMPARE(c.TxtOb[3]->text(), QString("3"));
        QCOMPARE(c.CmbCli->currentText(), QString("O'NEILL Ana"));
        // Cancelar in the picker changes nothing.
        AlAbrirModal([](QWidget* m) { static_cast<QDialog*>(m)->reject(); });
        // The closed picker had taken the activation; the checkout gets it back before the next
        // key.
        QApplication::setActiveWindow(&c);
        QTest::keyClick(c.TxtOb[0], Qt::Key_F9);
        // The -1 from a cancelled picker must not be used as a position, so the earlier customer
        // stays.
        QCOMPARE(c.TxtOb[3]->text(), QString("3"));
        QVERIFY(guion.textos.isEmpty());
    }
};

QTEST_MAIN(TestCobroVentanas)
#include "tst_cobro_ventanas.moc"
