// The sale screen and checkout as a cashier sees them: the grid and the total
// use the window they are given, the line just rung up is the selected one,
// and every amount reads in the regional form whatever the separators.
#include "CobroPrueba.h"

#include "platform/Formato.h"
#include "sales/DisplayFrm.h"
#include "sales/VentasCobrarFrm.h"
#include "sales/VentasFrm.h"
#include "testsupport/Teclado.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QTableView>

namespace {

// Rings up a line the way a cashier does: code, Enter, quantity, Enter.
void anota(const QString& codigo, const QString& cantidad)
{
    QTest::keyClicks(foco(), codigo);
    pulsa(Qt::Key_Return);
    QTest::keyClicks(foco(), cantidad);
    pulsa(Qt::Key_Return);
}

QTableView* grid(VentasFrm& w) { return w.findChild<QTableView*>("DBGridDatos"); }
QLabel* total(VentasFrm& w) { return w.findChild<QLabel*>("LblTotal"); }
QString codigoActual(VentasFrm& w)
{
    return grid(w)->model()->data(grid(w)->model()->index(grid(w)->currentIndex().row(), 0)).toString();
}

std::unique_ptr<VentasFrm> abreVenta(const QSize& medida)
{
    auto w = std::make_unique<VentasFrm>();
    w->resize(medida);
    w->show();
    if (!QTest::qWaitForWindowActive(w.get()))
        qWarning("sin ventana activa");
    QCoreApplication::processEvents();
    return w;
}

// An amount as the regional formatter writes it: read back and written
// again it does not change ("0.00" beside "22,87" fails here).
bool esImporteRegional(const QString& texto)
{
    double valor = 0;
    return LeeNumero(texto, &valor) && texto == Formato::Numero(valor, QStringLiteral("#,##0.00"));
}

} // namespace

class TestPantallasVenta : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(CargaBibliotecasCobro()); }

    // At the first size and on a 1280×800 desktop: the grid spans the
    // window, its columns fill the grid with the description taking the
    // rest, a 20-character code shows whole, and the total is larger on the
    // larger window.
    void medidas()
    {
        TiendaCobro t(QStringLiteral("sqlite"));
        GuionMensajes guion;
        const QString codigo = QStringLiteral("MW345678901234567890");
        t.articulo(codigo, QStringLiteral("Descripción de veintidós"), 1, 10);
        qreal puntosAntes = 0;
        for (const QSize& medida : {QSize(680, 480), QSize(1280, 800)}) {
            auto w = abreVenta(medida);
            QCOMPARE(w->size(), medida);
            anota(codigo, QStringLiteral("1"));
            QTableView* g = grid(*w);
            const int margenes = w->layout()->contentsMargins().left() + w->layout()->contentsMargins().right();
            QCOMPARE(g->width(), w->width() - margenes);
            QHeaderView* cabecera = g->horizontalHeader();
            QCOMPARE(cabecera->length(), g->viewport()->width());
            int otras = 0;
            for (int c = 0; c < cabecera->count(); ++c)
                if (c != 1)
                    otras = qMax(otras, cabecera->sectionSize(c));
            QVERIFY2(cabecera->sectionSize(1) > otras, "the description is the widest column");

            QLineEdit* codigoCaja = caja(*w, 0);
            codigoCaja->setText(codigo);
            const QMargins m = codigoCaja->textMargins();
            QVERIFY(codigoCaja->fontMetrics().horizontalAdvance(codigo) + 4
                    <= codigoCaja->contentsRect().width() - m.left() - m.right());

            QVERIFY(total(*w)->minimumSizeHint().width() <= total(*w)->width());
            QVERIFY(total(*w)->font().pointSizeF() > puntosAntes);
            puntosAntes = total(*w)->font().pointSizeF();
        }
    }

    // The selected row follows the line just rung up, also when the line is
    // one already on the ticket whose quantity grows.
    void filaSeleccionada()
    {
        TiendaCobro t(QStringLiteral("sqlite"));
        GuionMensajes guion;
        guion.Responde(vbYes); // add to the line already there
        auto w = abreVenta(QSize(680, 480));
        anota(QStringLiteral("A"), QStringLiteral("1"));
        QCOMPARE(codigoActual(*w), QString("A"));
        anota(QStringLiteral("B"), QStringLiteral("1"));
        QCOMPARE(codigoActual(*w), QString("B"));
        anota(QStringLiteral("A"), QStringLiteral("2"));
        QCOMPARE(grid(*w)->model()->rowCount(), 2);
        QCOMPARE(codigoActual(*w), QString("A"));
        QVERIFY(grid(*w)->selectionModel()->isRowSelected(grid(*w)->currentIndex().row(), QModelIndex()));
    }

    // Every amount of the sale screen and of checkout, the ones shown before
    // any line included, is in the regional form, and the amount tendered
    // checkout fills in reads back as the total.
    void importesRegionales_data()
    {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<QChar>("decimal");
        QTest::addColumn<QChar>("miles");
        for (const QString& motor : MotoresDePrueba()) {
            QTest::newRow(qPrintable(motor + QStringLiteral(" coma"))) << motor << QChar(',') << QChar('.');
            QTest::newRow(qPrintable(motor + QStringLiteral(" punto"))) << motor << QChar('.') << QChar(',');
        }
    }
    void importesRegionales()
    {
        QFETCH(QString, motor);
        QFETCH(QChar, decimal);
        QFETCH(QChar, miles);
        TiendaCobro t(motor);
        GuionMensajes guion;
        Regional::FijaSeparadores(decimal, miles);
        t.articulo(QStringLiteral("C"), QStringLiteral("Cafetera"), 1234.5, 10);
        double esperado = 0;

        auto w = abreVenta(QSize(680, 480));
        QVERIFY2(esImporteRegional(total(*w)->text()), qPrintable(total(*w)->text()));
        QTest::keyClicks(foco(), QStringLiteral("C"));
        pulsa(Qt::Key_Return);
        QVERIFY2(esImporteRegional(caja(*w, 1)->text()), qPrintable(caja(*w, 1)->text()));
        QTest::keyClicks(foco(), QStringLiteral("2"));
        pulsa(Qt::Key_Return);
        QVERIFY2(esImporteRegional(total(*w)->text()), qPrintable(total(*w)->text()));
        QVERIFY(LeeNumero(total(*w)->text(), &esperado));
        QVERIFY(esperado > 2469); // two at 1.234,5 plus their taxes
        for (int columna : {2, 5}) { // price and line total
            auto* delegado = qobject_cast<QStyledItemDelegate*>(grid(*w)->itemDelegateForColumn(columna));
            const QString celda = delegado->displayText(grid(*w)->model()->index(0, columna).data(Qt::EditRole), QLocale());
            QVERIFY2(esImporteRegional(celda), qPrintable(celda));
        }

        for (bool vale : {false, true}) {
            VentasCobrarFrm cobro;
            cobro.mblnValeDto = vale;
            cobro.mstrAnho = QStringLiteral("2026");
            cobro.mlngNumTic = 1;
            cobro.mstrTotalVenta = total(*w)->text();
            cobro.show();
            QVERIFY(QTest::qWaitForWindowExposed(&cobro));
            for (QLabel* l : {cobro.LblTotal, cobro.LblCambio, cobro.LblTotal2})
                QVERIFY2(esImporteRegional(l->text()), qPrintable(l->objectName() + ": " + l->text()));
            for (int i : {0, 4})
                QVERIFY2(esImporteRegional(cobro.TxtOb[i]->text()), qPrintable(cobro.TxtOb[i]->text()));
            double entregado = 0;
            QVERIFY(LeeNumero(cobro.ImporteEntregado(), &entregado));
            QCOMPARE(entregado, esperado);
            cobro.hide();
        }

        // A total handed over in another form is shown in the regional one.
        VentasCobrarFrm cobro;
        cobro.mstrAnho = QStringLiteral("2026");
        cobro.mlngNumTic = 1;
        cobro.mstrTotalVenta = QStringLiteral("1234") + decimal + QStringLiteral("5");
        cobro.show();
        QVERIFY(QTest::qWaitForWindowExposed(&cobro));
        const QString regional = QStringLiteral("1") + miles + QStringLiteral("234") + decimal + QStringLiteral("50");
        QCOMPARE(cobro.LblTotal->text(), regional);
        QCOMPARE(cobro.ImporteEntregado(), regional);
    }

    // The total window on screens from small to large: heading, total and
    // change show whole, and the total is never in smaller type than its heading.
    void ventanaTotal_data()
    {
        QTest::addColumn<QSize>("medida");
        QTest::newRow("320x240") << QSize(320, 240);
        QTest::newRow("640x480") << QSize(640, 480);
        QTest::newRow("1280x800") << QSize(1280, 800);
        QTest::newRow("1920x1080") << QSize(1920, 1080);
    }
    void ventanaTotal()
    {
        QFETCH(QSize, medida);
        Regional::FijaSeparadores(QLatin1Char(','), QLatin1Char('.'));
        DisplayFrm d;
        d.LblTotal->setText(Formato::Numero(99999999.99, QStringLiteral("#,##0.00")));
        d.LblCambio->setText(Formato::Numero(9999999.99, QStringLiteral("#,##0.00")));
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        d.setWindowState(Qt::WindowNoState);
        d.resize(medida);
        QCoreApplication::processEvents();
        QCOMPARE(d.size(), medida);
        const QList<QLabel*> titulos = d.findChildren<QLabel*>("LblTitulo");
        for (QLabel* l : titulos + QList<QLabel*>{d.LblTotal, d.LblCambio}) {
            const QRect enVentana(l->mapTo(&d, QPoint()), l->size());
            QVERIFY2(l->minimumSizeHint().width() <= l->width() && d.rect().contains(enVentana), qPrintable(l->text()));
        }
        QVERIFY(d.LblTotal->font().pointSizeF() >= titulos[0]->font().pointSizeF());
        QVERIFY(d.LblCambio->font().pointSizeF() >= titulos[1]->font().pointSizeF());
    }
};

QTEST_MAIN(TestPantallasVenta)
#include "tst_pantallas_venta.moc"
