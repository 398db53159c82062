#include "Venta.h"

#include "platform/ModeloRecordset.h"
#include "sales/ArticulosBuscarFrm.h"

#include <QLineEdit>
#include <QScrollBar>
#include <QTableView>

// The article look-up over a large catalogue lists every match with its true
// count but reads and holds only the rows it shows, on both engines.
class TestArticulosBuscarBloques : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(CargaBibliotecaCodigos()); }

    void listaGrandeLeidaPorBloques_data()
    {
        QTest::addColumn<QString>("motor");
        FilasPorMotor();
    }
    void listaGrandeLeidaPorBloques()
    {
        QFETCH(QString, motor);
        Tienda t(motor);
        constexpr int kArticulos = 5000;
        gConexion->BeginTrans();
        for (int desde = 1; desde <= kArticulos; desde += 500) {
            QStringList filas;
            for (int i = desde; i < desde + 500; ++i)
                filas << QStringLiteral("('%1', 'Artículo %1', 1, 0, 5, 0, 1, 'N', %2)")
                             .arg(i, 5, 10, QLatin1Char('0'))
                             .arg(gConexion->dialecto().Fecha(QDate(2026, 1, 1)));
            gConexion->Execute(QStringLiteral("INSERT INTO ARTICULOS (COD_ARTICULO, DESCRIPCION, PRECIO_VENTA, DTO, STOCK, "
                                              "STOCK_MIN, COD_IVA, BAJA, FECHA_ALTA) VALUES ") + filas.join(','));
        }
        gConexion->CommitTrans();

        ArticulosBuscarFrm d;
        d.show();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        QTest::keyClick(d.focusWidget(), Qt::Key_Return); // an empty search lists everything
        auto* grid = d.findChild<QTableView*>("DBGridDatos");
        auto* modelo = qobject_cast<ModeloRecordset*>(grid->model());
        QVERIFY(modelo && modelo->recordset());
        // The first page shows at once; the count follows it.
        QTRY_VERIFY(modelo->recordset()->CuentaConocida());
        QTRY_COMPARE(modelo->rowCount(), kArticulos);
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(grid->currentIndex().row(), kArticulos - 1);
        QVERIFY(modelo->recordset()->MaximoFilasRetenidas() <= Recordset::FilasPorBloque * Recordset::BloquesRetenidos);
        // The bar taken to the top, far from the marked article: Esc still
        // takes that one, and an arrow goes on from it.
        grid->verticalScrollBar()->setValue(0);
        QCoreApplication::processEvents();
        auto* caja = d.findChild<QLineEdit*>("TxtOb");
        caja->setFocus();
        QTest::keyClick(caja, Qt::Key_Up);
        QCOMPARE(grid->currentIndex().row(), kArticulos - 2);
        grid->verticalScrollBar()->setValue(0);
        QCoreApplication::processEvents();
        QTest::keyClick(caja, Qt::Key_Escape);
        QCOMPARE(d.mstrArt, QString("04999"));
    }
};

QTEST_MAIN(TestArticulosBuscarBloques)
#include "tst_articulosbuscar_bloques.moc"
