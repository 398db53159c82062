// The article look-up on a shop's display (1024×768, set by the test's
// environment): as wide as the display allows, every description whole, and
// every column, the last one too, reachable by the scroll bar when the type
// is too large for them all.
#include "testsupport/Teclado.h"
#include "Venta.h"

#include "sales/ArticulosBuscarFrm.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QLineEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>

class TestArticulosBuscarAncho : public QObject {
    Q_OBJECT

    // The look-up listing every article of a catalogue whose descriptions
    // take their whole 50 characters, as the cashier opens it.
    static void lista(ArticulosBuscarFrm& d)
    {
        d.show();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        QTest::keyClick(d.focusWidget(), Qt::Key_Return);
        QCoreApplication::processEvents();
    }

private slots:
    void initTestCase() { QVERIFY(CargaBibliotecaCodigos()); }

    void descripcionesEnteras_data()
    {
        QTest::addColumn<double>("escala"); // the type, against the desktop's
        QTest::newRow("letra del escritorio") << 1.0;
        QTest::newRow("letra grande") << 1.6;
    }
    void descripcionesEnteras()
    {
        QFETCH(double, escala);
        QCOMPARE(QGuiApplication::primaryScreen()->availableGeometry().size(), QSize(1024, 768));
        Tienda t(QStringLiteral("sqlite"));
        GuionMensajes guion;
        const QStringList descripciones{
            QStringLiteral("Leche entera UHT 1 litro brik pack de 6 unidades"),
            QStringLiteral("GALLETAS MARÍA INTEGRALES SIN AZÚCAR AÑADIDO 800 G"),
            QStringLiteral("Aceite de oliva virgen extra Picual botella 750 ml"),
        };
        for (int i = 0; i < descripciones.size(); ++i) {
            QVERIFY(descripciones[i].size() >= 48 && descripciones[i].size() <= 50);
            t.articulo(QStringLiteral("841000100012%1").arg(i), descripciones[i], 99999.99, 123456, 1000, 3, 12.5);
        }
        ArticulosBuscarFrm d;
        QFont letra = d.font();
        letra.setPointSizeF(letra.pointSizeF() * escala);
        d.setFont(letra);
        lista(d);
        QTableView* grid = d.findChild<QTableView*>(QStringLiteral("DBGridDatos"));
        QAbstractItemModel* m = grid->model();
        QCOMPARE(m->rowCount(), descripciones.size());

        // As wide as the display, and inside it.
        const QRect zona = d.screen()->availableGeometry();
        QVERIFY2(d.frameGeometry().width() >= zona.width() - 2 && zona.contains(d.frameGeometry()),
                 qPrintable(QStringLiteral("el diálogo ocupa %1 de %2 píxeles (en %3, %4)")
                                .arg(d.frameGeometry().width()).arg(zona.width()).arg(d.frameGeometry().x()).arg(d.frameGeometry().y())));
        // Every description and every figure whole.
        for (int fila = 0; fila < m->rowCount(); ++fila)
            for (int columna = 0; columna < m->columnCount(); ++columna) {
                const QModelIndex i = m->index(fila, columna);
                QVERIFY2(grid->columnWidth(columna) >= grid->sizeHintForIndex(i).width(),
                         qPrintable(QStringLiteral("\"%1\" no cabe en %2 píxeles").arg(i.data().toString()).arg(grid->columnWidth(columna))));
            }
        // The last column (IVA) is reached: in view, or by the scroll bar.
        QHeaderView* cabecera = grid->horizontalHeader();
        const int total = cabecera->length();
        QScrollBar* barra = grid->horizontalScrollBar();
        if (escala == 1.0)
            QVERIFY2(total <= grid->viewport()->width(),
                     qPrintable(QStringLiteral("%1 píxeles de columnas en %2").arg(total).arg(grid->viewport()->width())));
        if (total > grid->viewport()->width()) {
            QTRY_VERIFY(barra->isVisible());
            barra->setValue(barra->maximum());
            QCoreApplication::processEvents();
            const int ultima = m->columnCount() - 1;
            QVERIFY(cabecera->sectionViewportPosition(ultima) >= 0);
            QVERIFY(cabecera->sectionViewportPosition(ultima) + cabecera->sectionSize(ultima) <= grid->viewport()->width());
        }
        QVERIFY(guion.textos.isEmpty());
    }
};

QTEST_MAIN(TestArticulosBuscarAncho)
#include "tst_articulosbuscar_ancho.moc"
