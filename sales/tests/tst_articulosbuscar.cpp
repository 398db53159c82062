/*
 * Searches for articles in the look-up dialog by keyboard and mouse, and checks the codes it lists
 * and the one it leaves in mstrArt. A test fills the shop's catalogue, shows the dialog and waits
 * for it to be active, because most keys are sent to whichever widget has the focus. Return runs
 * the search of the focused box and fills the grid, from whose model the codes are read back. The
 * picking test shows one dialog object several times, since what is kept or emptied between
 * showings is part of what it checks.
 */
#include "testsupport/Teclado.h"
#include "Venta.h"

#include "sales/ArticulosBuscarFrm.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QTableView>

namespace {

// Both search boxes are called TxtOb and differ only in their Index property: 0 searches by code,
// 1 by description. An index with no box gives nullptr.
QLineEdit* caja(ArticulosBuscarFrm& d, int indice)
{
    for (QLineEdit* c : d.findChildren<QLineEdit*>("TxtOb"))
        if (c->property("Index").toInt() == indice)
            return c;
    return nullptr;
}
QTableView* lista(ArticulosBuscarFrm& d) { return d.findChild<QTableView*>("DBGridDatos"); }
// Column 0 holds the code. Rows are taken in the model's order, so comparing the list checks the
// sorting too.
QStringList codigos(ArticulosBuscarFrm& d)
{
    QStringList r;
    QAbstractItemModel* m = lista(d)->model();
    for (int i = 0; i < m->rowCount(); ++i)
        r << m->data(m->index(i, 0)).toString();
    return r;
}
// Types the text key by key; letters beyond ASCII go as the key's text.
void pulsa(ArticulosBuscarFrm& d, Qt::Key tecla) { QTest::keyClick(d.focusWidget(), tecla); }

// False when the window does not become active in time; without that the dialog may have no focus
// widget for pulsa to send keys to.
bool muestra(ArticulosBuscarFrm& d)
{
    d.show();
    return QTest::qWaitForWindowActive(&d);
}

} // namespace

class TestArticulosBuscar : public QObject {
    Q_OBJECT

    static void catalogo(Tienda& t)
    {
        // The three codes hold "12" at the end, at the start and in the middle, so a search for it
        // shows that the text may stand anywhere.
        t.articulo("000012", "Tornillo", 1, 5);
        t.articulo("120", "Tuerca", 1, 5);
        t.articulo("A12B", "Arandela", 1, 5);
        t.articulo("999", "CAFÉ MOLIDO", 1, 5);
        t.articulo("998", "café en grano", 1, 5);
        // The final "S" marks the article as withdrawn: it is listed only with the ChkBaja box
        // ticked.
        t.articulo("997", "Té d'Ávila", 1, 5, 0, 1, 0, "S");
        t.articulo("500", "Azul claro", 1, 5);
        // Texts holding what LIKE would take as wildcards or as its escape.
        t.articulo("P1", "50% DTO", 1, 5);
        // Were % a wildcard, "50%" would find this article as well as P1; in the same way "a_b"
        // would find Q2.
        t.articulo("P2", "5000 DTO", 1, 5);
        t.articulo("Q1", "A_B", 1, 5);
        t.articulo("Q2", "AXB", 1, 5);
        t.articulo("R1", "C\\D", 1, 5);
    }

private slots:
    void initTestCase() { QVERIFY(CargaBibliotecaCodigos()); }

    // What a search lists and in which order, on both engines.
    void busqueda_data()
    {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<int>("indice");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("bajas");
        QTest::addColumn<QStringList>("esperado");
        for (const QString& m : MotoresDePrueba()) {
            const QByteArray p = m.toLatin1() + ": ";
            // Codes are sorted as text, not as numbers, which is why "000012" comes first and the
            // letters follow the digits.
            QTest::newRow(p + "todo") << m << 0 << "" << false << QStringList{"000012", "120", "500", "998", "999", "A12B", "P1", "P2", "Q1", "Q2", "R1"};
            QTest::newRow(p + "todo con bajas") << m << 0 << "" << true << QStringList{"000012", "120", "500", "997", "998", "999", "A12B", "P1", "P2", "Q1", "Q2", "R1"};
            QTest::newRow(p + "código 12") << m << 0 << "12" << false << QStringList{"000012", "120", "A12B"};
            QTest::newRow(p + "código en minúsculas") << m << 0 << "a12" << false << QStringList{"A12B"};
            QTest::newRow(p + "café halla CAFÉ") << m << 1 << "café" << false << QStringList{"998", "999"};
            QTest::newRow(p + "CAFÉ halla café") << m << 1 << "CAFÉ" << false << QStringList{"998", "999"};
            QTest::newRow(p + "apóstrofo y acento, de baja") << m << 1 << "D'Á" << true << QStringList{"997"};
            QTest::newRow(p + "de baja no sale") << m << 1 << "d'á" << false << QStringList{};
            // What the cashier types is looked for as it stands.
            QTest::newRow(p + "tanto por ciento") << m << 1 << "50%" << false << QStringList{"P1"};
            QTest::newRow(p + "solo %") << m << 1 << "%" << false << QStringList{"P1"};
            QTest::newRow(p + "subrayado") << m << 1 << "a_b" << false << QStringList{"Q1"};
            QTest::newRow(p + "barra inversa") << m << 1 << "\\" << false << QStringList{"R1"};
            // No code holds "1%" as written. As a wildcard search it would return 000012, 120 and
            // A12B.
            QTest::newRow(p + "código con %") << m << 0 << "1%" << false << QStringList{};
        }
    }
    void busqueda()
    {
        QFETCH(QString, motor);
        QFETCH(int, indice);
        QFETCH(QString, texto);
        QFETCH(bool, bajas);
        QFETCH(QStringList, esperado);
        Tienda t(motor);
        GuionMensajes guion;
        catalogo(t);
        ArticulosBuscarFrm d;
        QVERIFY(muestra(d));
        // Opening the dialog lists nothing; a search has to be asked for, even an empty one.
        QVERIFY(codigos(d).isEmpty());
        d.findChild<QCheckBox*>("ChkBaja")->setChecked(bajas);
        // The focus decides which box Return searches by, so it is set before typing.
        caja(d, indice)->setFocus();
        Teclea(caja(d, indice), texto);
        pulsa(d, Qt::Key_Return);
        QCOMPARE(codigos(d), esperado);
        QVERIFY(guion.textos.isEmpty());
        // After a search the text stays selected, so the next thing typed replaces it.
        if (!texto.isEmpty())
            QCOMPARE(caja(d, indice)->selectedText(), texto);
    }

    // Picking: Esc or a double click takes the current row; the code picked
    // stays across showings; moving stops at both ends.
    void eleccion_data() { QTest::addColumn<QString>("motor"); FilasPorMotor(); }
    void eleccion()
    {
        QFETCH(QString, motor);
        Tienda t(motor);
        GuionMensajes guion;
        catalogo(t);
        ArticulosBuscarFrm d;
        QVERIFY(muestra(d));
        pulsa(d, Qt::Key_Escape); // an empty list picks nothing
        QVERIFY(!d.isVisible());
        QCOMPARE(d.mstrArt, QString());

        QVERIFY(muestra(d));
        // This lists 000012, 120 and A12B as rows 0 to 2, with row 0 current. Up stays on 0, five
        // times Down stops at 2, and one Up goes back to row 1, which is the 120 that Esc picks.
        QTest::keyClicks(caja(d, 0), "12");
        pulsa(d, Qt::Key_Return);
        pulsa(d, Qt::Key_Up);
        QCOMPARE(lista(d)->currentIndex().row(), 0);
        for (int i = 0; i < 5; ++i)
            pulsa(d, Qt::Key_Down);
        QCOMPARE(lista(d)->currentIndex().row(), 2);
        pulsa(d, Qt::Key_Up);
        pulsa(d, Qt::Key_Escape);
        QCOMPARE(d.mstrArt, QString("120"));

        // A new showing starts empty and keeps the last code picked.
        QVERIFY(muestra(d));
        QVERIFY(caja(d, 0)->text().isEmpty());
        QVERIFY(codigos(d).isEmpty());
        pulsa(d, Qt::Key_Escape);
        QCOMPARE(d.mstrArt, QString("120"));

        QVERIFY(muestra(d));
        caja(d, 1)->setFocus();
        QTest::keyClicks(caja(d, 1), "azul");
        pulsa(d, Qt::Key_Return);
        // Entering the code box empties the description box, and the other way round.
        caja(d, 0)->setFocus();
        QVERIFY(caja(d, 1)->text().isEmpty());
        // No Return follows, so the grid still shows the result of "azul" although both boxes have
        // changed since.
        QTest::keyClicks(caja(d, 0), "9");
        caja(d, 1)->setFocus();
        QVERIFY(caja(d, 0)->text().isEmpty());
        QCOMPARE(codigos(d), QStringList{"500"});
        // The cell clicked is the description, yet the code of its row is what must be picked.
        // visualRect gives viewport coordinates, so the mouse events go to the viewport.
        const QRect celda = lista(d)->visualRect(lista(d)->model()->index(0, 1));
        QTest::mousePress(lista(d)->viewport(), Qt::LeftButton, Qt::NoModifier, celda.center());
        QTest::mouseRelease(lista(d)->viewport(), Qt::LeftButton, Qt::NoModifier, celda.center());
        QTest::mouseDClick(lista(d)->viewport(), Qt::LeftButton, Qt::NoModifier, celda.center());
        QVERIFY(!d.isVisible());
        QCOMPARE(d.mstrArt, QString("500"));

        // The close button picks nothing.
        QVERIFY(muestra(d));
        QTest::keyClicks(caja(d, 0), "12");
        pulsa(d, Qt::Key_Return);
        d.close();
        // The search had made 000012 current; leaving by close() must not take it.
        QCOMPARE(d.mstrArt, QString("500"));
    }

    void codigosAutomaticos_data() { QTest::addColumn<QString>("motor"); FilasPorMotor(); }
    void codigosAutomaticos()
    {
        QFETCH(QString, motor);
        Tienda t(motor);
        // Set before the dialog is built. With automatic codes the code box drops anything but
        // digits, so "1a2" leaves "12", while the description box still takes letters.
        gblnCodArtAuto = true;
        ArticulosBuscarFrm d;
        QVERIFY(muestra(d));
        QTest::keyClicks(caja(d, 0), "1a2");
        QCOMPARE(caja(d, 0)->text(), QString("12"));
        QTest::keyClicks(caja(d, 1), "a2");
        QCOMPARE(caja(d, 1)->text(), QString("a2"));
    }
};

QTEST_MAIN(TestArticulosBuscar)
#include "tst_articulosbuscar.moc"
