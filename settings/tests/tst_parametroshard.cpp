/*
 * Drives the hardware settings form with simulated keys and clicks, then reads back the
 * PARAMETROS_HARD rows, the NumCaja setting and the recorded messages to see what a save really
 * stored. A form test sets up its database and settings first, since the form is filled from them,
 * and only then builds and shows the form and acts on it. Two tests skip the form and call the
 * checking and saving functions with values directly. Several tests run once for each database
 * engine, the others on SQLite alone.
 */
#include "core/AyudaFrm.h"
#include "platform/Ajustes.h"
#include "settings/ParametrosHardDatos.h"
#include "settings/ParametrosHardFrm.h"
#include "settings/tests/BaseAjustes.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {
// Txts positions used throughout: 0 is the printer parameter, 1 the drawer parameter, 3 to 7 the
// five drawer codes, 8 onwards the display codes and 13 the till number. Port lists count apart: 0
// printer, 1 drawer, 2 display.
QLineEdit* caja(const QWidget* w, int i) { return Control<QLineEdit>(w, "Txts", i); }
QComboBox* lista(const QWidget* w, int i) { return Control<QComboBox>(w, "CmbPuerto", i); }
QLabel* etiqueta(const QWidget* w, int i) { return Control<QLabel>(w, "Lbls", i); }


// Picks an item of a pick-only list with the arrow keys, as the user does.
void elige(QComboBox* c, const QString& texto)
{
    c->setFocus();
    QTest::keyClick(c, Qt::Key_Home);
    for (int i = 0; i < c->count() && c->currentText() != texto; ++i)
        QTest::keyClick(c, Qt::Key_Down);
    QCOMPARE(c->currentText(), texto);
}

// The tests index rows by this column order: 0 till, 1 and 2 printer, 3 and 4 drawer, 5 and 6
// display, 7 to 11 drawer codes, 12 to 16 display codes. Moving a column here means changing those
// indexes.
const QString kFila = QStringLiteral(
    "select NUM_CAJA, PUERTO_IMPRESION, PARAMETROS_PUERTO_IMPRESION, PUERTO_CAJON, PARAMETROS_PUERTO_CAJON, "
    "PUERTO_DISPLAY, PARAMETROS_PUERTO_DISPLAY, CAJON_1, CAJON_2, CAJON_3, CAJON_4, CAJON_5, DISPLAY_1, DISPLAY_2, "
    "DISPLAY_3, DISPLAY_4, DISPLAY_5 from PARAMETROS_HARD");

// Reads the till number from the settings store, which is separate from the NUM_CAJA column. It
// compares equal to an empty QString while nothing has been saved there.
QString numCaja()
{
    return GetSetting(QStringLiteral("Config"), QStringLiteral("NumCaja"));
}
}

class TestParametrosHard : public QObject {
    Q_OBJECT

private slots:
    // Qt Test pairs this slot with the test of the same name without "_data" and runs that test
    // once for each row added here. The column name must match the QFETCH variable.
    void tablaVaciaProponeYGuardaUnaFila_data()
    {
        QTest::addColumn<QString>("motor");
        FilasPorMotor();
    }
    void tablaVaciaProponeYGuardaUnaFila()
    {
        QFETCH(QString, motor);
        // Declared before the form, so it is destroyed after it and the database outlives the
        // window that uses it.
        BaseAjustes b(motor);
        // A value that must not be picked up: with no row in the table the form proposes 1, and
        // the save then replaces this 5 with 1.
        SaveSetting(QStringLiteral("Config"), QStringLiteral("NumCaja"), QStringLiteral("5"));
        ParametrosHardFrm frm;
        frm.show();
        QVERIFY(QTest::qWaitForWindowActive(&frm));
        QCOMPARE(lista(&frm, 0)->currentText(), QStringLiteral("COM2"));
        QCOMPARE(etiqueta(&frm, 0)->text(), QStringLiteral("Parámetros del puerto COM"));
        QCOMPARE(caja(&frm, 0)->text(), QStringLiteral("9600,N,8,1"));
        QCOMPARE(lista(&frm, 1)->currentText(), QStringLiteral("Sin Cajón"));
        // With "Sin Cajón" chosen, the drawer's parameter box and its five code boxes are hidden.
        // Their values are still there and are expected in the saved row below.
        for (int i = 1; i <= 7; ++i)
            QVERIFY2(!caja(&frm, i)->isVisible(), qPrintable(QString::number(i)));
        QVERIFY(!etiqueta(&frm, 3)->isVisible());
        QVERIFY(!lista(&frm, 2)->isVisible());
        QCOMPARE(caja(&frm, 13)->text(), QStringLiteral("1")); // the settings store is not read for a new row

        QTest::keyClick(caja(&frm, 13), Qt::Key_Return); // Enter saves
        QCOMPARE(frm.result(), int(QDialog::Accepted));
        // Comparing the whole list, not just one entry, also fails the test if the load or the
        // save shows an extra message.
        QCOMPARE(b.guion.textos, QStringList{QStringLiteral("Datos actualizados. Reinicie la aplicación para que los cambios surtan efecto.")});
        QCOMPARE(b.guion.titulos, QStringList{QStringLiteral("Configuración de la Aplicación")});
        const auto filas = b.filas(kFila);
        QCOMPARE(filas.size(), 1);
        const QVariantList& f = filas[0];
        QCOMPARE(f[0].toInt(), 1);
        const QStringList esperado{"COM2", "9600,N,8,1", QStringLiteral("Sin Cajón"), "9600,N,8,1", "Sin Display",
                                   "9600,N,8,1", "27", "112", "0", "128", "128"};
        // esperado starts at the printer port, so entry i belongs to column i + 1: entry 0,
        // "COM2", is f[1], and entry 6, "27", is f[7], the first drawer code.
        for (int i = 0; i < esperado.size(); ++i)
            QCOMPARE(f[i + 1].toString(), esperado[i]);
        // The display codes have no default, and empty boxes are stored as Null, not as empty
        // text.
        for (int i = 12; i <= 16; ++i)
            QVERIFY(f[i].isNull());
        QCOMPARE(numCaja(), QStringLiteral("1"));
    }

    void filaGuardadaSeMuestraYSeActualizaEnTodas_data()
    {
        QTest::addColumn<QString>("motor");
        FilasPorMotor();
    }
    void filaGuardadaSeMuestraYSeActualizaEnTodas()
    {
        QFETCH(QString, motor);
        BaseAjustes b(motor);
        // Two rows with the same till number that differ only in the printer parameter, 9 and 11.
        // The form must show the first, and the save must bring both to the same values.
        for (const char* tamano : {"9", "11"})
            b.c().Execute(QStringLiteral("insert into PARAMETROS_HARD (NUM_CAJA, PUERTO_IMPRESION, PARAMETROS_PUERTO_IMPRESION, "
                                         "PUERTO_CAJON, PUERTO_DISPLAY, CAJON_1) values (1, 'USB', '%1', 'Impresora', "
                                         "'Sin Display', '27')").arg(QLatin1String(tamano)));
        // Once a row exists the till box is filled from this setting, so it shows 4 although the
        // row's NUM_CAJA is 1.
        SaveSetting(QStringLiteral("Config"), QStringLiteral("NumCaja"), QStringLiteral("4"));
        ParametrosHardFrm frm;
        frm.show();
        QVERIFY(QTest::qWaitForWindowActive(&frm));
        QVERIFY(b.guion.textos.isEmpty());
        // The stored parameter replaces the default the port rule put there.
        QCOMPARE(lista(&frm, 0)->currentText(), QStringLiteral("USB"));
        QCOMPARE(etiqueta(&frm, 0)->text(), QStringLiteral("Tamaño de la fuente de letra"));
        QCOMPARE(caja(&frm, 0)->text(), QStringLiteral("9"));
        // "Impresora": the codes without the drawer's own port parameters.
        QVERIFY(!caja(&frm, 1)->isVisible());
        QVERIFY(caja(&frm, 3)->isVisible() && etiqueta(&frm, 3)->isVisible());
        QCOMPARE(caja(&frm, 13)->text(), QStringLiteral("4"));

        // The till number goes to the settings store as typed; the table keeps 1.
        escribe(caja(&frm, 13), QStringLiteral("07"));
        // A file name with an apostrophe is stored as typed.
        elige(lista(&frm, 0), QStringLiteral("Archivo Texto"));
        // Choosing the port fills in its own default over the 9 that was loaded, so the parameter
        // has to be typed after the port is chosen.
        QCOMPARE(caja(&frm, 0)->text(), QStringLiteral("Impresion.txt"));
        escribe(caja(&frm, 0), QStringLiteral("tique's.txt"));
        elige(lista(&frm, 1), QStringLiteral("Sin Cajón")); // hidden codes are still saved
        QVERIFY(!caja(&frm, 3)->isVisible());
        Pulsa(Control<QPushButton>(&frm, "BtnGrabar"));
        QCOMPARE(frm.result(), int(QDialog::Accepted));
        QCOMPARE(numCaja(), QStringLiteral("07"));
        const auto filas = b.filas(kFila);
        QCOMPARE(filas.size(), 2);
        for (const QVariantList& f : filas) {
            QCOMPARE(f[0].toInt(), 1);
            QCOMPARE(f[1].toString(), QStringLiteral("Archivo Texto"));
            QCOMPARE(f[2].toString(), QStringLiteral("tique's.txt"));
            QCOMPARE(f[3].toString(), QStringLiteral("Sin Cajón"));
            // The inserted rows gave no drawer parameter. It was loaded as empty and goes back as
            // Null, so hiding the drawer boxes does not bring in a default.
            QVERIFY(f[4].isNull());
            QCOMPARE(f[7].toString(), QStringLiteral("27"));
        }
    }

    // Follows the printer parameter through port changes: LPT1 empties and hides it, USB proposes
    // 7, a COM port proposes 9600,N,8,1.
    void reglaDeLosPuertos()
    {
        BaseAjustes b(QStringLiteral("sqlite"));
        ParametrosHardFrm frm;
        frm.show();
        QVERIFY(QTest::qWaitForWindowActive(&frm));
        elige(lista(&frm, 0), QStringLiteral("LPT1"));
        QVERIFY(!caja(&frm, 0)->isVisible() && !etiqueta(&frm, 0)->isVisible());
        QCOMPARE(caja(&frm, 0)->text(), QString());
        elige(lista(&frm, 0), QStringLiteral("USB"));
        QCOMPARE(caja(&frm, 0)->text(), QStringLiteral("7"));
        QVERIFY(caja(&frm, 0)->isVisible());
        elige(lista(&frm, 0), QStringLiteral("COM4"));
        QCOMPARE(caja(&frm, 0)->text(), QStringLiteral("9600,N,8,1"));
        elige(lista(&frm, 1), QStringLiteral("COM3"));
        QVERIFY(caja(&frm, 1)->isVisible() && etiqueta(&frm, 1)->isVisible() && caja(&frm, 7)->isVisible());
        // Going back to LPT1 just before saving shows that the text proposed for COM4 is not left
        // behind in the hidden box and stored.
        elige(lista(&frm, 0), QStringLiteral("LPT1"));
        Pulsa(Control<QPushButton>(&frm, "BtnGrabar"));
        const auto filas = b.filas(QStringLiteral("select PUERTO_IMPRESION, PARAMETROS_PUERTO_IMPRESION, PUERTO_CAJON from PARAMETROS_HARD"));
        QCOMPARE(filas.size(), 1);
        QCOMPARE(filas[0][0].toString(), QStringLiteral("LPT1"));
        QVERIFY(filas[0][1].isNull()); // hidden and emptied
        QCOMPARE(filas[0][2].toString(), QStringLiteral("COM3"));
    }

    void comprobaciones_data()
    {
        // Despite its name, this column holds the text put in whichever field indice selects, not
        // only the till number. An empty mensaje means the value must be accepted.
        QTest::addColumn<QString>("caja");
        QTest::addColumn<int>("indice");
        QTest::addColumn<QString>("mensaje");
        const QString bytes = QStringLiteral("Los códigos de apertura del cajón deben ser números del 0 al 255 (cada uno se envía como un carácter).");
        QTest::newRow("caja vacía") << "" << 13 << QStringLiteral("Seleccione el Nº de Caja (terminal) de este puesto");
        // Every one of these used to be saved and become till 1 or 0 at start-up.
        const QString caja = QStringLiteral("El Nº de Caja debe ser un número entero de 0 a 99, escrito solo con cifras.");
        // Read as UTF-8 because one value uses Arabic-Indic digits. Those count as digits in
        // Unicode, so a check that accepts any Unicode digit would let them through.
        for (const char* malo : {"-0", "-1", "+3", "1e3", "300", "100", " 5", "5 ", "x", "0x1", "1,5", "١٢", "\t"})
            QTest::newRow(qPrintable(QStringLiteral("caja [%1]").arg(QString::fromUtf8(malo)))) << QString::fromUtf8(malo) << 13 << caja;
        for (const char* bueno : {"0", "1", "07", "99"})
            QTest::newRow(qPrintable(QStringLiteral("caja %1 vale").arg(QLatin1String(bueno)))) << QString::fromLatin1(bueno) << 13 << QString();
        // 255 is the last drawer code accepted and 256 the first refused. An empty code passes,
        // and display codes are not held to this range, as the 999 row shows.
        QTest::newRow("código 256") << "256" << 3 << bytes;
        QTest::newRow("código 999 en el quinto") << "999" << 7 << bytes;
        QTest::newRow("código pegado") << "1a" << 5 << bytes;
        QTest::newRow("código 255") << "255" << 4 << QString();
        QTest::newRow("código vacío") << "" << 6 << QString();
        QTest::newRow("display 999 no se envía") << "999" << 8 << QString();
        QTest::newRow("impresora sin elegir") << "" << IndiceListaPuerto(0)
                                              << QStringLiteral("Seleccione en la lista dónde está la impresora de tickets.");
        QTest::newRow("cajón sin elegir") << "" << IndiceListaPuerto(1)
                                          << QStringLiteral("Seleccione en la lista dónde está el cajón (o \"Sin Cajón\").");
        QTest::newRow("display sin elegir vale: no se muestra") << "" << IndiceListaPuerto(2) << QString();
    }
    void comprobaciones()
    {
        QFETCH(QString, caja);
        QFETCH(int, indice);
        QFETCH(QString, mensaje);
        // Starts from values that pass every check and changes one field, so a message can only
        // come from that field.
        ValoresParametrosHard v = ParametrosHardPorDefecto();
        if (indice == 13)
            v.numCaja = caja;
        else if (indice >= IndiceListaPuerto(0))
            v.puertos[size_t(indice - IndiceListaPuerto(0))] = caja;
        else
            v.txts[size_t(indice)] = caja;
        // -1 matches no field, so a check that returns a message without setting the index fails
        // the comparison below.
        int enFallo = -1;
        QCOMPARE(CompruebaParametrosHard(v, &enFallo), mensaje);
        if (!mensaje.isEmpty())
            QCOMPARE(enFallo, indice);
    }

    // A stored port the list does not hold is told at load and shows no
    // choice; saving then asks for one instead of storing no printer or
    // drawer, and the stored row stays as it was until one is chosen.
    void puertoGuardadoFueraDeLaListaNoSeBorra()
    {
        BaseAjustes b(QStringLiteral("sqlite"));
        // Neither value can be shown: COM5 is not in the printer list, and the drawer port is
        // Null.
        b.c().Execute(QStringLiteral("insert into PARAMETROS_HARD (NUM_CAJA, PUERTO_IMPRESION, PUERTO_CAJON, PUERTO_DISPLAY) "
                                     "values (1, 'COM5', Null, 'Sin Display')"));
        const auto antes = b.filas(kFila);
        ParametrosHardFrm frm;
        frm.show();
        QVERIFY(QTest::qWaitForWindowActive(&frm));
        QCOMPARE(b.guion.textos.size(), 2); // one for each list that could not show its value
        // Drops the two load messages, so that entry 0 is the first refused save and entry 1 the
        // second.
        b.guion.textos.clear();
        QTest::keyClick(caja(&frm, 13), Qt::Key_Return);
        QCOMPARE(b.guion.textos, QStringList{QStringLiteral("Seleccione en la lista dónde está la impresora de tickets.")});
        QCOMPARE(QApplication::focusWidget(), lista(&frm, 0));
        elige(lista(&frm, 0), QStringLiteral("COM4"));
        QTest::keyClick(caja(&frm, 13), Qt::Key_Return);
        // The printer now passes, so the same key reaches the drawer check. value(1) gives an
        // empty string if no second message came, which fails the comparison instead of reading
        // past the end of the list.
        QCOMPARE(b.guion.textos.value(1), QStringLiteral("Seleccione en la lista dónde está el cajón (o \"Sin Cajón\")."));
        QCOMPARE(QApplication::focusWidget(), lista(&frm, 1));
        // Taken after two refused saves, with COM4 already chosen on screen: the row must still
        // hold COM5 and Null.
        QCOMPARE(b.filas(kFila), antes);
        elige(lista(&frm, 1), QStringLiteral("Sin Cajón"));
        QTest::keyClick(caja(&frm, 13), Qt::Key_Return);
        QCOMPARE(frm.result(), int(QDialog::Accepted));
        const auto f = b.filas(kFila)[0];
        QCOMPARE(f[1].toString(), QStringLiteral("COM4"));
        QCOMPARE(f[3].toString(), QStringLiteral("Sin Cajón"));
    }

    void unaComprobacionFallidaNoGuardaNada()
    {
        BaseAjustes b(QStringLiteral("sqlite"));
        ParametrosHardFrm frm;
        frm.show();
        QVERIFY(QTest::qWaitForWindowActive(&frm));
        // The till box takes two digits at most, and nothing else.
        escribe(caja(&frm, 13), QStringLiteral("1x234"));
        QCOMPARE(caja(&frm, 13)->text(), QStringLiteral("12"));
        // "Impresora" makes the drawer code boxes visible, so the second one can be typed in and
        // later take the focus when its value is refused.
        elige(lista(&frm, 1), QStringLiteral("Impresora"));
        escribe(caja(&frm, 4), QStringLiteral("300"));
        QTest::keyClick(caja(&frm, 4), Qt::Key_Return);
        QCOMPARE(b.guion.textos.size(), 1);
        QVERIFY(b.guion.textos[0].startsWith(QStringLiteral("Los códigos de apertura del cajón")));
        QVERIFY(frm.isVisible());
        QCOMPARE(QApplication::focusWidget(), caja(&frm, 4));
        escribe(caja(&frm, 13), QString());
        Pulsa(Control<QPushButton>(&frm, "BtnGrabar"));
        QCOMPARE(b.guion.textos.value(1), QStringLiteral("Seleccione el Nº de Caja (terminal) de este puesto"));
        // A refused save must leave both places untouched: no row in the table and no till number
        // in the settings store.
        QVERIFY(b.filas(kFila).isEmpty());
        QCOMPARE(numCaja(), QString());
    }

    void sentenciaEnAmbosMotores_data()
    {
        QTest::addColumn<QString>("motor");
        FilasPorMotor();
    }
    void sentenciaEnAmbosMotores()
    {
        // Every text literal keeps apostrophes and full-length values exactly.
        QFETCH(QString, motor);
        BaseAjustes b(motor);
        ValoresParametrosHard v = ParametrosHardPorDefecto();
        v.txts[0] = QStringLiteral("a'b''c'd'e'f'g'h'i'j"); // 20 characters
        v.txts[8] = QStringLiteral("1'2");
        v.numCaja = QStringLiteral("2");
        // The table is empty, so this first call has to insert and the second has to update. A
        // single row at the end proves the second did not add another.
        GrabaParametrosHard(b.c(), v);
        v.txts[1] = QStringLiteral("'");
        GrabaParametrosHard(b.c(), v);
        const auto filas = b.filas(kFila);
        QCOMPARE(filas.size(), 1);
        QCOMPARE(filas[0][2].toString(), v.txts[0]);
        QCOMPARE(filas[0][4].toString(), QStringLiteral("'"));
        QCOMPARE(filas[0][12].toString(), QStringLiteral("1'2"));
        QCOMPARE(numCaja(), QStringLiteral("2"));
    }

    void fallidoNoCambiaNada()
    {
        BaseAjustes b(QStringLiteral("sqlite"));
        // Without this column the row cannot be written, which forces a database error rather than
        // a failed check of the values.
        b.c().Execute(QStringLiteral("alter table PARAMETROS_HARD drop column DISPLAY_5"));
        ParametrosHardFrm frm;
        frm.show();
        QVERIFY(QTest::qWaitForWindowActive(&frm));
        Pulsa(Control<QPushButton>(&frm, "BtnGrabar"));
        QCOMPARE(b.guion.textos.size(), 1);
        QVERIFY(b.guion.textos[0].startsWith(QStringLiteral("Se produjo un error: ")));
        QVERIFY(frm.isVisible());
        // The till number lives outside the database, so it must not be left changed when the
        // table could not be written.
        QCOMPARE(numCaja(), QString());
    }

    // Between the load and the save another till may save the first row, or
    // the row may go: the save still leaves exactly one row, the one on the
    // screen, and never says it saved when it set nothing.
    void otroPuestoCambiaLaTablaMientrasSeEdita_data()
    {
        FilasPorMotorYCaso("habiaFila", "otro puesto guarda la primera fila", "la fila desaparece");
    }
    void otroPuestoCambiaLaTablaMientrasSeEdita()
    {
        QFETCH(QString, motor);
        QFETCH(bool, habiaFila);
        BaseAjustes b(motor);
        if (habiaFila)
            b.c().Execute(QStringLiteral("insert into PARAMETROS_HARD (NUM_CAJA, PUERTO_IMPRESION, PUERTO_CAJON) values (1, 'LPT1', 'Sin Cajón')"));
        ParametrosHardFrm frm;
        frm.show();
        QVERIFY(QTest::qWaitForWindowActive(&frm));
        // Runs after the form has loaded, so what the form found no longer holds. With habiaFila
        // the row it read is gone and the save must insert. Without it a row has appeared and the
        // save must replace its COM4 instead of adding a second row.
        b.c().Execute(habiaFila ? QStringLiteral("delete from PARAMETROS_HARD")
                                : QStringLiteral("insert into PARAMETROS_HARD (NUM_CAJA, PUERTO_IMPRESION) values (1, 'COM4')"));
        elige(lista(&frm, 0), QStringLiteral("USB"));
        QTest::keyClick(caja(&frm, 13), Qt::Key_Return);
        QCOMPARE(frm.result(), int(QDialog::Accepted));
        // The 7 is the parameter proposed on choosing USB. One row with these values is required
        // in both cases.
        QCOMPARE(b.filas(QStringLiteral("select PUERTO_IMPRESION, PARAMETROS_PUERTO_IMPRESION from PARAMETROS_HARD")),
                 (QList<QVariantList>{{QStringLiteral("USB"), QStringLiteral("7")}}));
    }

    void f1AbreSuAyudaYEscSaleSinGuardar()
    {
        BaseAjustes b(QStringLiteral("sqlite"));
        ParametrosHardFrm frm;
        frm.show();
        QVERIFY(QTest::qWaitForWindowActive(&frm));
        int pagina = -1;
        ConductorModales conductor;
        // Set before F1 is pressed, because a modal dialog holds up the key click until it closes.
        // The handler notes the page and closes the help so the test can go on.
        conductor.al(QStringLiteral("AyudaFrm"), [&](QDialog* d) {
            pagina = qobject_cast<AyudaFrm*>(d)->pagina();
            d->reject();
        });
        QTest::keyClick(caja(&frm, 13), Qt::Key_F1);
        QTest::keyClick(lista(&frm, 0), Qt::Key_F1);
        QCOMPARE(conductor.abiertos, (QStringList{"AyudaFrm", "AyudaFrm"}));
        QCOMPARE(pagina, 16);
        // Leaves an unsaved change on screen, so Escape has something to discard: neither the
        // table nor the settings store may receive the 9.
        escribe(caja(&frm, 13), QStringLiteral("9"));
        QTest::keyClick(caja(&frm, 13), Qt::Key_Escape);
        QCOMPARE(frm.result(), int(QDialog::Rejected));
        QVERIFY(b.filas(kFila).isEmpty());
        QCOMPARE(numCaja(), QString());
    }
};

// Supplies main() with the QApplication that widgets need. The .moc include after it is required
// because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestParametrosHard)
#include "tst_parametroshard.moc"
