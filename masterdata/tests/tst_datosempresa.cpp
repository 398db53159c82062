/*
 * Drives the company-details dialog with keys and clicks and checks what ends up in DATOS_EMPRESA.
 * A BaseAjustes comes first in each test, since the dialog reads the table in its constructor; the
 * dialog is then shown and waited for, because keys need an active window. Boxes are addressed by
 * an index that is also the column's position in kSelect. Messages are collected in b.guion, where
 * the tests tell a quiet save from a refused one. Tests with a motor column run per engine, the
 * rest on SQLite.
 */
#include "testsupport/Teclado.h"
#include "masterdata/DatosEmpresaFrm.h"
#include "settings/tests/BaseAjustes.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {
// For example 0 is NOMBRE, 5 COD_POSTAL, 7 TLFN and 9 EMAIL.
QLineEdit* caja(const QWidget* w, int i)
{
    return Control<QLineEdit>(w, "Txts", i);
}


// The order of the columns is part of the tests: they compare f[i] with what went into box i, so a
// column moved here breaks them.
const QString kSelect = QStringLiteral("select NOMBRE, DESCRIPCION, CIF, DIRECCION, LOCALIDAD, COD_POSTAL, PROVINCIA, "
                                       "TLFN, FAX, EMAIL, WEB from DATOS_EMPRESA");
}

class TestDatosEmpresa : public QObject {
    Q_OBJECT

private slots:
    // The option is a global that outlives a test. ordenDelFocoYPalabraDelCIF leaves it at "NIF",
    // and a later dialog would take that word for its caption.
    void init() { gstrOpcionCIF.clear(); }

    void tablaVaciaInsertaUnaFilaTalComoSeEscribe_data()
    {
        QTest::addColumn<QString>("motor");
        FilasPorMotor();
    }
    void tablaVaciaInsertaUnaFilaTalComoSeEscribe()
    {
        QFETCH(QString, motor);
        BaseAjustes b(motor);
        DatosEmpresaFrm frm;
        frm.show();
        QVERIFY(QTest::qWaitForWindowActive(&frm));
        for (int i = 0; i < NumCamposEmpresa; ++i)
            QVERIFY(caja(&frm, i)->text().isEmpty());

        // Apostrophes and full-length texts go in as typed.
        const QString descripcion = QString(QStringLiteral("L'abc ")).repeated(16).left(100);
        escribe(caja(&frm, 0), QStringLiteral("Ferretería O'Neill"));
        escribe(caja(&frm, 1), descripcion);
        escribe(caja(&frm, 3), QStringLiteral("C/ d'Amunt, 5"));
        escribe(caja(&frm, 5), QStringLiteral("08001"));
        escribe(caja(&frm, 9), QStringLiteral("o'neill@ejemplo.es"));
        QTest::keyClick(caja(&frm, 9), Qt::Key_Return); // Enter stores and closes
        QCOMPARE(frm.result(), int(QDialog::Accepted));
        QVERIFY(b.guion.textos.isEmpty());

        const auto filas = b.filas(kSelect);
        QCOMPARE(filas.size(), 1);
        const QVariantList& f = filas[0];
        QCOMPARE(f[0].toString(), QStringLiteral("Ferretería O'Neill"));
        QCOMPARE(f[1].toString(), descripcion);
        QCOMPARE(f[3].toString(), QStringLiteral("C/ d'Amunt, 5"));
        QCOMPARE(f[5].toString(), QStringLiteral("08001"));
        QCOMPARE(f[9].toString(), QStringLiteral("o'neill@ejemplo.es"));
        // These are the boxes nobody typed in: an untouched one is stored as Null, not as an empty
        // text.
        for (int i : {2, 4, 6, 7, 8, 10})
            QVERIFY2(f[i].isNull(), qPrintable(ColumnasEmpresa().at(i)));

        // Read back on the next opening exactly as stored.
        DatosEmpresaFrm otra;
        // This second dialog is not shown: its constructor alone has filled the boxes.
        QCOMPARE(caja(&otra, 0)->text(), QStringLiteral("Ferretería O'Neill"));
        QCOMPARE(caja(&otra, 1)->text(), descripcion);
    }

    void filaPresenteSeActualizaEnTodasLasFilas_data()
    {
        QTest::addColumn<QString>("motor");
        FilasPorMotor();
    }
    void filaPresenteSeActualizaEnTodasLasFilas()
    {
        QFETCH(QString, motor);
        BaseAjustes b(motor);
        b.c().Execute(QStringLiteral("insert into DATOS_EMPRESA (NOMBRE, TLFN) values ('Primera', '900100200')"));
        // The dialog shows only the first row, but its save updates without choosing one, so this
        // second row is there to show that both take the new values.
        b.c().Execute(QStringLiteral("insert into DATOS_EMPRESA (NOMBRE, TLFN) values ('Segunda', '900300400')"));
        DatosEmpresaFrm frm;
        frm.show();
        QVERIFY(QTest::qWaitForWindowActive(&frm));
        QCOMPARE(caja(&frm, 0)->text(), QStringLiteral("Primera"));
        QCOMPARE(caja(&frm, 7)->text(), QStringLiteral("900100200"));
        escribe(caja(&frm, 7), QString());   // an emptied telephone is stored as Null
        escribe(caja(&frm, 0), QString());   // an emptied name as the empty text
        Pulsa(Control<QPushButton>(&frm, "BtnAceptar"));
        QCOMPARE(frm.result(), int(QDialog::Accepted));
        const auto filas = b.filas(QStringLiteral("select NOMBRE, TLFN from DATOS_EMPRESA"));
        QCOMPARE(filas.size(), 2);
        for (const QVariantList& f : filas) {
            // A Null would also read as an empty QString, so only isNull tells the two apart.
            QVERIFY(!f[0].isNull());
            QCOMPARE(f[0].toString(), QString());
            QVERIFY(f[1].isNull());
        }
    }

    void escSaleSinGuardar()
    {
        BaseAjustes b(QStringLiteral("sqlite"));
        DatosEmpresaFrm frm;
        frm.show();
        QVERIFY(QTest::qWaitForWindowActive(&frm));
        escribe(caja(&frm, 0), QStringLiteral("No se guarda"));
        QTest::keyClick(caja(&frm, 0), Qt::Key_Escape);
        // Rejected is 0, which is also the result of a dialog not closed yet; the check that it is
        // hidden is what proves that Escape closed it.
        QCOMPARE(frm.result(), int(QDialog::Rejected));
        QVERIFY(!frm.isVisible());
        QVERIFY(b.filas(kSelect).isEmpty());
    }

    void codigoPostalSoloAdmiteCifras()
    {
        BaseAjustes b(QStringLiteral("sqlite"));
        DatosEmpresaFrm frm;
        frm.show();
        QVERIFY(QTest::qWaitForWindowActive(&frm));
        QLineEdit* cp = caja(&frm, 5);
        cp->setFocus();
        // The box drops the "a", the "-" and the "b" as they come, so 2, 8 and 0 remain.
        QTest::keyClicks(cp, QStringLiteral("2a8-0b"));
        QCOMPARE(cp->text(), QStringLiteral("280"));
        QTest::keyClick(cp, Qt::Key_Backspace);
        // Backspace left "28", so of these six digits only 0, 1 and 2 fit.
        QTest::keyClicks(cp, QStringLiteral("012345"));
        QCOMPARE(cp->text(), QStringLiteral("28012")); // five characters at most
        QCOMPARE(cp->maxLength(), 5);
        // Other boxes take every key.
        escribe(caja(&frm, 8), QStringLiteral("+34 (91) x"));
        QCOMPARE(caja(&frm, 8)->text(), QStringLiteral("+34 (91) x"));
    }

    void ordenDelFocoYPalabraDelCIF()
    {
        BaseAjustes b(QStringLiteral("sqlite"));
        {
            // The caption is taken when the dialog is built. The block ends this first one before
            // the option changes, and the new word is looked for in the second.
            DatosEmpresaFrm frm;
            QCOMPARE(Control<QLabel>(&frm, "Lbls", 2)->text(), QStringLiteral("CIF"));
        }
        gstrOpcionCIF = QStringLiteral("NIF");
        DatosEmpresaFrm frm;
        QCOMPARE(Control<QLabel>(&frm, "Lbls", 2)->text(), QStringLiteral("NIF"));
        frm.show();
        QVERIFY(QTest::qWaitForWindowActive(&frm));
        // Town, then province, then the postcode beside it.
        caja(&frm, 4)->setFocus();
        QTest::keyClick(caja(&frm, 4), Qt::Key_Tab);
        // The tab chain departs from the index order here: 4, 6, 5, 7.
        QCOMPARE(QApplication::focusWidget(), caja(&frm, 6));
        QTest::keyClick(caja(&frm, 6), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), caja(&frm, 5));
        QTest::keyClick(caja(&frm, 5), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), caja(&frm, 7));
    }

    // A NUL pasted into a box is refused in Spanish, with no statement text
    // and nothing stored; the screen keeps what was typed.
    void nulPegadoSeRechazaEnEspanol_data()
    {
        QTest::addColumn<QString>("motor");
        FilasPorMotor();
    }
    void nulPegadoSeRechazaEnEspanol()
    {
        QFETCH(QString, motor);
        BaseAjustes b(motor);
        b.c().Execute(QStringLiteral("insert into DATOS_EMPRESA (NOMBRE) values ('Tienda')"));
        DatosEmpresaFrm frm;
        frm.show();
        QVERIFY(QTest::qWaitForWindowActive(&frm));
        const QString pegado = QStringLiteral("a") + QChar(0) + QStringLiteral("b");
        // setText puts the whole text in at once, as a paste does, with no key events.
        caja(&frm, 0)->setText(pegado);
        Pulsa(Control<QPushButton>(&frm, "BtnAceptar"));
        QCOMPARE(b.guion.textos.size(), 1);
        QVERIFY2(b.guion.textos[0].contains(QStringLiteral("El texto escrito contiene un carácter de control invisible")),
                 qPrintable(b.guion.textos[0]));
        // The first two words come from the engines' own errors for a text cut short by the NUL,
        // the third from the statement; none of them may reach the user.
        for (const char* motorTexto : {"unrecognized", "unterminated", "update DATOS_EMPRESA"})
            QVERIFY(!b.guion.textos[0].contains(QLatin1String(motorTexto)));
        QVERIFY(frm.isVisible());
        // value(0) gives an empty item when there is no row, so a lost row fails the comparison
        // instead of reading past the end.
        QCOMPARE(b.filas(QStringLiteral("select NOMBRE from DATOS_EMPRESA")).value(0).value(0).toString(), QStringLiteral("Tienda"));
    }

    void errorDeBaseDeDatosSeAvisaYLaPantallaSigueAbierta_data()
    {
        QTest::addColumn<QString>("motor");
        FilasPorMotor();
    }
    void errorDeBaseDeDatosSeAvisaYLaPantallaSigueAbierta()
    {
        QFETCH(QString, motor);
        BaseAjustes b(motor);
        // Without the table both the read in the constructor and the save fail, and each reports
        // once: one message after construction, two after Enter.
        b.c().Execute(QStringLiteral("drop table DATOS_EMPRESA"));
        DatosEmpresaFrm frm;
        QCOMPARE(b.guion.textos.size(), 1);
        QVERIFY(b.guion.textos[0].startsWith(QStringLiteral("Se produjo un error: ")));
        QCOMPARE(b.guion.titulos[0], QStringLiteral("Error con la Base de Datos"));
        frm.show();
        QVERIFY(QTest::qWaitForWindowActive(&frm));
        escribe(caja(&frm, 0), QStringLiteral("Tienda"));
        QTest::keyClick(caja(&frm, 0), Qt::Key_Return);
        QCOMPARE(b.guion.textos.size(), 2);
        QVERIFY(b.guion.textos[1].startsWith(QStringLiteral("Se produjo un error: ")));
        QVERIFY(frm.isVisible());
        QCOMPARE(caja(&frm, 0)->text(), QStringLiteral("Tienda"));
    }

    // Between the load and the save another till may save the first row, or
    // the row may go: the save still leaves exactly one row, the one typed,
    // and never says it saved when it set nothing.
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
            b.c().Execute(QStringLiteral("insert into DATOS_EMPRESA (NOMBRE) values ('Antes')"));
        DatosEmpresaFrm frm;
        frm.show();
        QVERIFY(QTest::qWaitForWindowActive(&frm));
        // With a row read at the start, the other till deletes it, and an update alone would touch
        // nothing. Without one, it inserts "Otro puesto", and an insert alone would leave two
        // rows.
        b.c().Execute(habiaFila ? QStringLiteral("delete from DATOS_EMPRESA")
                                : QStringLiteral("insert into DATOS_EMPRESA (NOMBRE) values ('Otro puesto')"));
        escribe(caja(&frm, 0), QStringLiteral("Mía"));
        Pulsa(Control<QPushButton>(&frm, "BtnAceptar"));
        QCOMPARE(frm.result(), int(QDialog::Accepted));
        QCOMPARE(b.filas(QStringLiteral("select NOMBRE from DATOS_EMPRESA")), (QList<QVariantList>{{QStringLiteral("Mía")}}));
    }

    void despuesDeUnaCargaFallidaNoSeDuplicaLaFila()
    {
        // A load that failed does not know whether the row exists: the save looks again.
        BaseAjustes b(QStringLiteral("sqlite"));
        // The rename makes the constructor's read fail. The table then comes back with one row in
        // it, so a save that took the failed read for an empty table would insert a second.
        b.c().Execute(QStringLiteral("alter table DATOS_EMPRESA rename to DE"));
        DatosEmpresaFrm frm;
        QCOMPARE(b.guion.textos.size(), 1);
        b.c().Execute(QStringLiteral("alter table DE rename to DATOS_EMPRESA"));
        b.c().Execute(QStringLiteral("insert into DATOS_EMPRESA (NOMBRE) values ('Antes')"));
        frm.show();
        QVERIFY(QTest::qWaitForWindowActive(&frm));
        escribe(caja(&frm, 0), QStringLiteral("Después"));
        frm.BtnAceptar_Click();
        QCOMPARE(b.filas(QStringLiteral("select NOMBRE from DATOS_EMPRESA")),
                 (QList<QVariantList>{{QStringLiteral("Después")}}));
    }
};

// Makes the QApplication the widgets need. The .moc is included below because the Q_OBJECT class
// is declared in a .cpp.
QTEST_MAIN(TestDatosEmpresa)
#include "tst_datosempresa.moc"
