#include "masterdata/tests/Mantenimiento.h"

#include "catalogue/ArticulosDatos.h"
#include "catalogue/PreciosMod.h"
#include "sales/BDMod.h"
#include "catalogue/ArticulosFrm.h"
#include "core/Pantallas.h"
#include "platform/Regional.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QStyledItemDelegate>
#include <QTableView>

namespace {
void articulo(const QString& codigo, const QString& baja = QStringLiteral("N"))
{
    Tienda::ejecuta(QStringLiteral("insert into ARTICULOS (COD_ARTICULO, DESCRIPCION, PRECIO_VENTA, DTO, STOCK, STOCK_MIN, COD_IVA, BAJA, FECHA_ALTA) "
                                   "values ('%1', 'x', 11.6, 0, 0, 0, 1, '%2', %3)")
                        .arg(QString(codigo).replace('\'', "''"), baja, gConexion->dialecto().Fecha(QDate(2026, 1, 1))));
}
void tiposIva()
{
    Tienda::ejecuta("insert into TIPOS_IVA (COD_IVA, DESCRIPCION, IVA, RE) values (1, 'IVA estándar (16%)', 16, 0)");
    Tienda::ejecuta("insert into TIPOS_IVA (COD_IVA, DESCRIPCION, IVA, RE) values (2, 'Reducido', 10, 1.4)");
}
}

class TestArticulos : public QObject {
    Q_OBJECT

    static void motores()
    {
        QTest::addColumn<QString>("motor");
        FilasPorMotor();
    }

private slots:
    void initTestCase() { QVERIFY(CargaBibliotecas()); }
    void init()
    {
        Regional::FijaSeparadores(QLatin1Char(','), QLatin1Char('.'));
        gsngCoefVenta = 0;
        gblnCoefVentaRedondeo = false;
    }

    // The price rules, exact to the cent.
    void reglasDePrecio_data()
    {
        QTest::addColumn<QString>("regla");
        QTest::addColumn<double>("precio");
        QTest::addColumn<double>("a");
        QTest::addColumn<double>("b");
        QTest::addColumn<double>("esperado");
        QTest::newRow("coefficient 10 on 50") << "compra" << 50.0 << 10.0 << 0.0 << 55.0;
        QTest::newRow("coefficient 12.5 on 40") << "compra" << 40.0 << 12.5 << 0.0 << 45.0;
        QTest::newRow("coefficient 0 keeps the price") << "compra" << 7.5 << 0.0 << 0.0 << 7.5;
        QTest::newRow("coefficient 33 on 10, cents") << "compra" << 10.0 << 33.0 << 0.0 << 13.3;
        QTest::newRow("coefficient 33 on 10, rounded") << "compraRedondeo" << 10.0 << 33.0 << 0.0 << 13.0;
        QTest::newRow("Ctrl+D once") << "sinImpuestos" << 11.6 << 16.0 << 0.0 << 10.0;
        QTest::newRow("Ctrl+D twice") << "sinImpuestos" << 10.0 << 16.0 << 0.0 << 8.62;
        QTest::newRow("final of a row, each tax to the cent") << "fila" << 1.15 << 10.0 << 0.0 << 1.27;
        QTest::newRow("final of a row with surcharge") << "fila" << 10.0 << 21.0 << 5.2 << 12.62;
        QTest::newRow("final while typing") << "tecleo" << 10.0 << 21.0 << 5.2 << 12.62;
        QTest::newRow("final while typing, sum rounded") << "tecleo" << 0.15 << 21.0 << 5.2 << 0.19;
        QTest::newRow("final of a row, per tax") << "fila" << 0.15 << 21.0 << 5.2 << 0.19;
    }
    void reglasDePrecio()
    {
        QFETCH(QString, regla);
        QFETCH(double, precio);
        QFETCH(double, a);
        QFETCH(double, b);
        QFETCH(double, esperado);
        const double r = regla == "compra" ? PrecioVentaDeCompra(precio, a, false)
                       : regla == "compraRedondeo" ? PrecioVentaDeCompra(precio, a, true)
                       : regla == "sinImpuestos" ? QuitaImpuestos(precio, a, b)
                       : regla == "fila" ? PrecioFinal(precio, a, b)
                                         : PrecioFinalTecleado(precio, a, b);
        QCOMPARE(QString::number(r, 'f', 2), QString::number(esperado, 'f', 2));
    }

    void codigos_data() { motores(); }
    void codigos()
    {
        QFETCH(QString, motor);
        QCOMPARE(FormateaCodigoArticulo("45", "000000"), QString("000045"));
        QCOMPARE(FormateaCodigoArticulo("0045", "000000"), QString("000045"));
        QCOMPARE(FormateaCodigoArticulo("AB-1", "000000"), QString("AB-1"));
        QCOMPARE(FormateaCodigoArticulo("45", ""), QString("45"));
        Tienda t(motor);
        tiposIva();
        QCOMPARE(SiguienteCodigoArticulo(*gConexion), QStringLiteral("1"));
        // Codes of other widths and forms do not get in the way.
        for (const char* c : {"9", "000124", "AB-1", "99X", "L'1"})
            articulo(QLatin1String(c));
        QCOMPARE(SiguienteCodigoArticulo(*gConexion), QStringLiteral("125"));
    }

    // A new article from the keyboard: the sale price from the purchase
    // price, the first VAT type, apostrophes, the delisting on edit.
    void altaYBaja_data() { motores(); }
    void altaYBaja()
    {
        QFETCH(QString, motor);
        Tienda t(motor);
        tiposIva();
        gsngCoefVenta = 10;
        ArticulosFrm w;
        QVERIFY(Muestra(w));
        QCOMPARE(Estado(w), QString(" No hay datos"));
        Tecla(w, Qt::Key_N);
        QCOMPARE(w.caja("STOCK")->text(), QString("0"));
        QCOMPARE(w.CmbIVA->currentIndex(), 0);
        EscribeEn(w, "COD_ARTICULO", "A'1");
        EscribeEn(w, "DESCRIPCION", "Tornillo d'Or");
        EscribeEn(w, "PRECIO_COMPRA", "50");
        EscribeEn(w, "STOCK", "7");
        QCOMPARE(w.caja("PRECIO_VENTA")->text(), QString("55"));
        Tecla(w, Qt::Key_Return);
        QVERIFY2(t.guion.textos.isEmpty(), qPrintable(t.guion.textos.join('|')));
        QCOMPARE(Estado(w), QString(" Registro: 1 de 1"));
        QCOMPARE(w.LblPFinal->text(), QString("PVP Final: 63,80"));
        // The grid shows the price in the regional form, with its cents.
        auto* grid = w.findChild<QTableView*>("DBGridDatos");
        const int columna = w.recordset().IndiceCampo("PRECIO_VENTA");
        QCOMPARE(qobject_cast<QStyledItemDelegate*>(grid->itemDelegateForColumn(columna))->displayText(grid->model()->index(0, columna).data(Qt::EditRole), QLocale()),
                 QString("55,00"));
        Recordset rs("select DESCRIPCION, PRECIO_COMPRA, PRECIO_VENTA, STOCK, COD_IVA, BAJA, FECHA_BAJA from ARTICULOS where COD_ARTICULO = 'A''1'", *gConexion);
        QCOMPARE(rs.RecordCount(), 1);
        QCOMPARE(rs.Campo("DESCRIPCION").toString(), QString("Tornillo d'Or"));
        QCOMPARE(rs.Campo("PRECIO_VENTA").toDouble(), 55.0);
        QCOMPARE(rs.Campo("STOCK").toInt(), 7);
        QCOMPARE(rs.Campo("COD_IVA").toInt(), 1);
        QCOMPARE(rs.Campo("BAJA").toString(), QString("N"));

        // Delisting on edit writes today's date; undoing it clears the date;
        // a save that leaves it alone writes no delisting.
        for (bool baja : {true, false}) {
            Tecla(w, Qt::Key_E);
            w.casilla("BAJA")->setChecked(baja);
            EscribeEn(w, "PRECIO_COMPRA", "");
            Tecla(w, Qt::Key_Return);
            QVERIFY2(t.guion.textos.isEmpty(), qPrintable(t.guion.textos.join('|')));
            Recordset b("select BAJA, FECHA_BAJA, PRECIO_COMPRA from ARTICULOS", *gConexion);
            QCOMPARE(b.Campo("BAJA").toString(), QString(baja ? "S" : "N"));
            QCOMPARE(b.Campo("FECHA_BAJA").isNull(), !baja);
            QVERIFY(b.Campo("PRECIO_COMPRA").isNull());
        }
    }

    // Ctrl+D in the VAT list takes the taxes out of the sale price; a second
    // one warns first. The code is required.
    void ctrlDYCodigoVacio_data() { motores(); }
    void ctrlDYCodigoVacio()
    {
        QFETCH(QString, motor);
        Tienda t(motor);
        tiposIva();
        ArticulosFrm w;
        QVERIFY(Muestra(w));
        Tecla(w, Qt::Key_N);
        EscribeEn(w, "DESCRIPCION", "Pala");
        EscribeEn(w, "PRECIO_VENTA", "");
        w.CmbIVA->setFocus();
        Tecla(w, Qt::Key_D, Qt::ControlModifier);
        QCOMPARE(t.guion.textos, QStringList{"No hay ningún precio en la casilla del precio de venta."});
        EscribeEn(w, "PRECIO_VENTA", "11,60");
        w.CmbIVA->setFocus();
        Tecla(w, Qt::Key_D, Qt::ControlModifier);
        QCOMPARE(w.caja("PRECIO_VENTA")->text(), QString("10,00"));
        Tecla(w, Qt::Key_D, Qt::ControlModifier);
        QCOMPARE(w.caja("PRECIO_VENTA")->text(), QString("8,62"));
        QCOMPARE(t.guion.textos.size(), 2);
        QVERIFY(t.guion.textos[1].startsWith("Atención, ha presionado 2 veces CTRL+D"));
        Tecla(w, Qt::Key_Return);
        QCOMPARE(t.guion.textos.size(), 3);
        QCOMPARE(t.guion.textos[2], QString("El campo Código está vacío. Ningún campo amarillo puede quedar vacío."));
        QCOMPARE(t.cuenta("ARTICULOS"), 0);
        QVERIFY(w.blnInsertando);
    }

    // Automatic codes: the next number after the highest code of digits, in the mask.
    void codigoAutomatico()
    {
        Tienda t("sqlite");
        tiposIva();
        articulo("000124");
        articulo("AB-1");
        gblnCodArtAuto = true;
        gstrFormatoArt = "000000";
        ArticulosFrm w;
        QVERIFY(Muestra(w));
        Tecla(w, Qt::Key_N);
        QCOMPARE(w.caja("COD_ARTICULO")->text(), QString("000125"));
        QCOMPARE(w.caja("COD_ARTICULO")->maxLength(), 9);
        EscribeEn(w, "DESCRIPCION", "x");
        QCOMPARE(w.caja("COD_ARTICULO")->maxLength(), 20);
        Tecla(w, Qt::Key_Return);
        QCOMPARE(t.cuenta("ARTICULOS", "COD_ARTICULO = '000125'"), 1);
        QVERIFY(PantallaRegistrada("ArticulosFrm"));
    }
};

QTEST_MAIN(TestArticulos)
#include "tst_articulos.moc"
