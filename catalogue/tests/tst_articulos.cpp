#include "masterdata/tests/Mantenimiento.h"

#include "catalogue/ArticulosDatos.h"
#include "catalogue/PreciosMod.h"
#include "sales/BDMod.h"
#include "catalogue/ArticulosFrm.h"
#include "catalogue/EntradaArticulosFrm.h"
#include "core/ListaBuscada.h"
#include "core/Pantallas.h"
#include "platform/Regional.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolBar>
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
void proveedor(int codigo, const QString& nombre)
{
    Tienda::ejecuta(QStringLiteral("insert into PROVEEDORES (COD_PROVEEDOR, RAZON_SOCIAL, CIF, FECHA_ALTA, BAJA) values (%1, '%2', 'B%1', %3, 'N')")
                        .arg(codigo)
                        .arg(nombre, gConexion->dialecto().Fecha(QDate(2026, 1, 1))));
}
void tiposIva()
{
    Tienda::ejecuta("insert into TIPOS_IVA (COD_IVA, DESCRIPCION, IVA, RE) values (1, 'IVA estándar (16%)', 16, 0)");
    Tienda::ejecuta("insert into TIPOS_IVA (COD_IVA, DESCRIPCION, IVA, RE) values (2, 'Reducido', 10, 1.4)");
}
}

// The column of the grid's model that shows a field.
static int columnaDeCampo(QTableView* grid, const QString& campo)
{
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        if (grid->model()->headerData(c, Qt::Horizontal, Qt::UserRole).toString().compare(campo, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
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
        // Codes of other widths and forms do not get in the way, nor a
        // product's own barcode kept as its code (more digits than the box
        // takes while it proposes a code).
        for (const char* c : {"9", "000124", "AB-1", "99X", "L'1", "8412345678905"})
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

    // An edit that leaves the stock as shown does not write it back: units
    // sold at another till (or booked through "E.M.") while the row was being
    // edited stay counted. A stock typed over is stored as typed.
    void edicionConservaElStock_data() { motores(); }
    void edicionConservaElStock()
    {
        QFETCH(QString, motor);
        Tienda t(motor);
        tiposIva();
        articulo("A1");
        Tienda::ejecuta("update ARTICULOS set STOCK = 10");
        ArticulosFrm w;
        QVERIFY(Muestra(w));
        const auto stock = [] { return Tienda::valor("select STOCK from ARTICULOS").toInt(); };

        Tecla(w, Qt::Key_E);
        QCOMPARE(w.caja("STOCK")->text(), QString("10"));
        EscribeEn(w, "DESCRIPCION", "Tuerca");
        Tienda::ejecuta("update ARTICULOS set STOCK = STOCK - 3"); // a sale elsewhere
        Tecla(w, Qt::Key_Return);
        QVERIFY2(t.guion.textos.isEmpty(), qPrintable(t.guion.textos.join('|')));
        QCOMPARE(Tienda::valor("select DESCRIPCION from ARTICULOS").toString(), QString("Tuerca"));
        QCOMPARE(stock(), 7);
        QCOMPARE(w.caja("STOCK")->text(), QString("7"));

        Tecla(w, Qt::Key_E);
        EscribeEn(w, "STOCK", "25");
        Tienda::ejecuta("update ARTICULOS set STOCK = STOCK - 1");
        Tecla(w, Qt::Key_Return);
        QVERIFY2(t.guion.textos.isEmpty(), qPrintable(t.guion.textos.join('|')));
        QCOMPARE(stock(), 25);
    }

    // Another till's price run (+10 %) commits while an article is being
    // edited, and meanwhile a receipt elsewhere gives it a purchase price and
    // its VAT type is changed. The save writes the prices and the VAT type
    // only when they were typed over or worked out by a rule of the screen:
    // one left as shown does not undo the other work; one typed, even the
    // price shown, is stored as typed.
    void edicionConservaElPrecioDeOtraCaja_data()
    {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<QString>("accion");
        QTest::addColumn<QString>("precio");
        QTest::addColumn<int>("iva");
        QTest::addColumn<QString>("compra");
        for (const QString& m : MotoresDePrueba()) {
            const QByteArray p = m.toLatin1() + ": ";
            QTest::newRow(p + "left as shown") << m << "" << "11.00" << 2 << "4.00";
            QTest::newRow(p + "price typed over") << m << "precio 12,5" << "12.50" << 2 << "4.00";
            QTest::newRow(p + "price shown typed again") << m << "precio 10" << "10.00" << 2 << "4.00";
            QTest::newRow(p + "price from the purchase price") << m << "compra 9" << "9.00" << 2 << "9.00";
            QTest::newRow(p + "taxes taken out (Ctrl+D)") << m << "ctrl+d" << "8.62" << 2 << "4.00";
            QTest::newRow(p + "VAT type chosen") << m << "iva" << "11.00" << 3 << "4.00";
        }
    }
    void edicionConservaElPrecioDeOtraCaja()
    {
        QFETCH(QString, motor);
        QFETCH(QString, accion);
        QFETCH(QString, precio);
        QFETCH(int, iva);
        QFETCH(QString, compra);
        Tienda t(motor);
        tiposIva();
        Tienda::ejecuta("insert into TIPOS_IVA (COD_IVA, DESCRIPCION, IVA, RE) values (3, 'Superreducido', 4, 0.5)");
        for (const char* codigo : {"A1", "A2", "A3"})
            articulo(codigo);
        Tienda::ejecuta("update ARTICULOS set PRECIO_VENTA = 10");
        ArticulosFrm w;
        QVERIFY(Muestra(w));
        QCOMPARE(w.caja("COD_ARTICULO")->text(), QString("A1"));

        Tecla(w, Qt::Key_E);
        QVERIFY(w.blnModificando);
        EscribeEn(w, "DESCRIPCION", "Tuerca");
        const QString valor = accion.section(' ', 1);
        if (accion.startsWith("precio")) {
            EscribeEn(w, "PRECIO_VENTA", valor);
        } else if (accion.startsWith("compra")) {
            EscribeEn(w, "PRECIO_COMPRA", valor);
        } else if (accion == "ctrl+d") {
            w.CmbIVA->setFocus(Qt::MouseFocusReason);
            Tecla(w, Qt::Key_D, Qt::ControlModifier);
        } else if (accion == "iva") {
            w.CmbIVA->setFocus(Qt::MouseFocusReason);
            w.CmbIVA->setCurrentIndex(w.CmbIVA->findText("Superreducido"));
        }
        // Meanwhile, at other tills: the price run, a receipt and a change of VAT type.
        t.bd.conexion().Execute("update ARTICULOS set PRECIO_VENTA = round(PRECIO_VENTA * 1.1, 2)");
        t.bd.conexion().Execute("update ARTICULOS set PRECIO_COMPRA = 4 where COD_ARTICULO = 'A1'");
        t.bd.conexion().Execute("update ARTICULOS set COD_IVA = 2 where COD_ARTICULO = 'A1'");
        Tecla(w, Qt::Key_Return);
        QVERIFY2(t.guion.textos.isEmpty(), qPrintable(t.guion.textos.join('|')));
        QVERIFY(!w.blnModificando);

        Recordset rs("select DESCRIPCION, PRECIO_COMPRA, PRECIO_VENTA, COD_IVA from ARTICULOS where COD_ARTICULO = 'A1'", *gConexion);
        QCOMPARE(rs.Campo("DESCRIPCION").toString(), QString("Tuerca"));
        QCOMPARE(Importe::DeColumna(rs.Campo("PRECIO_VENTA")).SQL(), precio);
        QCOMPARE(rs.Campo("COD_IVA").toInt(), iva);
        QCOMPARE(Importe::DeColumna(rs.Campo("PRECIO_COMPRA")).SQL(), compra);
        QCOMPARE(Tienda::cuenta("ARTICULOS", "PRECIO_VENTA = 11 and COD_ARTICULO <> 'A1'"), 2);
    }

    // A discount above 100% would sell the article below zero at the till:
    // the save refuses it; 100% itself is kept.
    void descuentoMayorDelCien_data()
    {
        QTest::addColumn<QString>("dto");
        QTest::addColumn<bool>("grabado");
        QTest::newRow("150") << "150" << false;
        QTest::newRow("100,5") << "100,5" << false;
        QTest::newRow("100") << "100" << true;
    }
    void descuentoMayorDelCien()
    {
        QFETCH(QString, dto);
        QFETCH(bool, grabado);
        Tienda t("sqlite");
        tiposIva();
        ArticulosFrm w;
        QVERIFY(Muestra(w));
        Tecla(w, Qt::Key_N);
        EscribeEn(w, "COD_ARTICULO", "D1");
        EscribeEn(w, "DESCRIPCION", "Saco");
        EscribeEn(w, "DTO", dto);
        Tecla(w, Qt::Key_Return);
        QCOMPARE(t.cuenta("ARTICULOS"), grabado ? 1 : 0);
        QCOMPARE(t.guion.textos, grabado ? QStringList() : QStringList{"El descuento no puede ser mayor del 100%."});
        QCOMPARE(w.blnInsertando, !grabado);
        if (!grabado)
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.caja("DTO")));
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

    // Another till takes the code proposed while this insert is open: the
    // save is refused, and the code box proposes the next free code again
    // instead of the taken one for the rest of the insert.
    void codigoAutomaticoTomadoPorOtraCaja_data() { motores(); }
    void codigoAutomaticoTomadoPorOtraCaja()
    {
        QFETCH(QString, motor);
        Tienda t(motor);
        tiposIva();
        articulo("000124");
        gblnCodArtAuto = true;
        gstrFormatoArt = "000000";
        ArticulosFrm w;
        QVERIFY(Muestra(w));
        Tecla(w, Qt::Key_N);
        QCOMPARE(w.caja("COD_ARTICULO")->text(), QString("000125"));
        EscribeEn(w, "DESCRIPCION", "x");
        articulo("000125"); // saved at another till meanwhile
        Tecla(w, Qt::Key_Return);
        QCOMPARE(t.guion.textos.size(), 1);
        QVERIFY(w.blnInsertando);
        w.caja("COD_ARTICULO")->setFocus(Qt::MouseFocusReason);
        QCOMPARE(w.caja("COD_ARTICULO")->text(), QString("000126"));
        EscribeEn(w, "DESCRIPCION", "y");
        articulo("000126");
        QCOMPARE(t.guion.textos.size(), 1);
        w.caja("COD_ARTICULO")->setFocus(Qt::MouseFocusReason);
        EscribeEn(w, "DESCRIPCION", "y"); // leaving the box finds the code taken
        QCOMPARE(t.guion.textos.size(), 2);
        QCOMPARE(t.guion.textos.last(), QString("Ese código ya existe."));
        w.caja("DESCRIPCION")->setFocus(Qt::MouseFocusReason);
        w.caja("COD_ARTICULO")->setFocus(Qt::MouseFocusReason);
        QCOMPARE(w.caja("COD_ARTICULO")->text(), QString("000127"));
        EscribeEn(w, "DESCRIPCION", "z");
        Tecla(w, Qt::Key_Return);
        QCOMPARE(t.guion.textos.size(), 2);
        QCOMPARE(t.cuenta("ARTICULOS", "COD_ARTICULO = '000127' and DESCRIPCION = 'z'"), 1);
    }

    // The list's columns: the code left and the delisting centred as the
    // screen sets them, the VAT code right by its field name, the prices right.
    void alineacionDeLaLista_data() { motores(); }
    void alineacionDeLaLista()
    {
        QFETCH(QString, motor);
        Tienda t(motor);
        tiposIva();
        articulo(QStringLiteral("A1"));
        ArticulosFrm w;
        QVERIFY(Muestra(w));
        auto* grid = w.findChild<QTableView*>("DBGridDatos");
        // initStyleOption is where a delegate puts the alignment it draws with.
        struct Delegado : QStyledItemDelegate {
            using QStyledItemDelegate::initStyleOption;
        };
        const auto alineacion = [grid](const char* campo) {
            const int col = columnaDeCampo(grid, QLatin1String(campo));
            QStyleOptionViewItem o;
            static_cast<Delegado*>(static_cast<QStyledItemDelegate*>(grid->itemDelegateForColumn(col)))
                ->initStyleOption(&o, grid->model()->index(0, col));
            return o.displayAlignment & Qt::AlignHorizontal_Mask;
        };
        QCOMPARE(alineacion("COD_ARTICULO"), Qt::Alignment(Qt::AlignLeft));
        QCOMPARE(alineacion("BAJA"), Qt::Alignment(Qt::AlignHCenter));
        QCOMPARE(alineacion("COD_IVA"), Qt::Alignment(Qt::AlignRight));
        QCOMPARE(alineacion("PRECIO_VENTA"), Qt::Alignment(Qt::AlignRight));
        QCOMPARE(alineacion("DESCRIPCION"), Qt::Alignment(Qt::AlignLeft));
    }

    // "Impr.CB." prints the stored row's label at its final price; a failure
    // is reported and the screen stays. The button follows the current row.
    void etiqueta_data() { motores(); }
    void etiqueta()
    {
        QFETCH(QString, motor);
        Tienda t(motor);
        tiposIva();
        Tienda::ejecuta("insert into TIPOS_IVA (COD_IVA, DESCRIPCION, IVA, RE) values (3, 'General', 21, 5.2)");
        gblnOpcionImprimir = true;
        ArticulosFrm w;
        struct Impresa {
            QString codigo, descripcion;
            Importe precio;
        };
        QList<Impresa> impresas;
        QString fallo;
        w.mImprimeEtiqueta = [&](const QString& c, const QString& d, const Importe& p) {
            impresas << Impresa{c, d, p};
            return fallo;
        };
        QVERIFY(Muestra(w));
        auto* barra = w.findChild<QToolBar*>("BarMenu");
        QAction* imprimirCB = barra->findChild<QAction*>("ImprimirCB");
        QVERIFY(imprimirCB && imprimirCB->isVisible());
        QCOMPARE(imprimirCB->text(), QString("Impr.CB."));
        QVERIFY(barra->findChild<QAction*>("SepImprCB")->isVisible());
        QVERIFY(!imprimirCB->isEnabled()); // an empty table
        const auto pulsa = [&] { QTest::mouseClick(barra->widgetForAction(imprimirCB), Qt::LeftButton); };

        articulo("000045");
        Tienda::ejecuta("update ARTICULOS set PRECIO_VENTA = 10, COD_IVA = 3, DESCRIPCION = 'Lápiz d''Or'");
        Tecla(w, Qt::Key_N);
        QVERIFY(!imprimirCB->isEnabled());
        Tecla(w, Qt::Key_Escape);
        w.AplicaBusqueda(QString());
        QCOMPARE(Estado(w), QString(" Registro: 1 de 1"));
        QVERIFY(imprimirCB->isEnabled());
        // While typing a new price the label still shows the stored one.
        pulsa();
        QCOMPARE(impresas.size(), 1);
        QCOMPARE(impresas[0].codigo, QString("000045"));
        QCOMPARE(impresas[0].descripcion, QString("Lápiz d'Or"));
        QCOMPARE(impresas[0].precio.Formatea(), Importe::DeCentimos(1262).Formatea());
        QVERIFY(t.guion.textos.isEmpty());

        fallo = QStringLiteral("No hay ninguna impresora instalada.");
        pulsa();
        QCOMPARE(t.guion.textos, QStringList{"Se produjo un error: No hay ninguna impresora instalada."});
        QVERIFY(w.isVisible());
        QCOMPARE(Estado(w), QString(" Registro: 1 de 1"));
        QVERIFY(!w.blnInsertando && !w.blnModificando);

        // A search that finds nothing leaves it disabled.
        w.AplicaBusqueda(QStringLiteral("where COD_ARTICULO = 'no'"));
        QVERIFY(!imprimirCB->isEnabled());
    }

    // Without the print option the toolbar ends "Buscar", "Impr.CB.".
    void sinOpcionImprimir()
    {
        Tienda t("sqlite");
        gblnOpcionImprimir = false;
        ArticulosFrm w;
        QVERIFY(Muestra(w));
        auto* barra = w.findChild<QToolBar*>("BarMenu");
        QVERIFY(!barra->findChild<QAction*>("Imprimir")->isVisible());
        QVERIFY(!barra->findChild<QAction*>("SepImprCB")->isVisible());
        QVERIFY(barra->findChild<QAction*>("ImprimirCB")->isVisible());
    }

    // Choosing the VAT type shows the help in the grid's place; leaving the
    // list shows the grid again.
    void ayudaDelIVA()
    {
        Tienda t("sqlite");
        tiposIva();
        ArticulosFrm w;
        QVERIFY(Muestra(w));
        auto* grid = w.findChild<QTableView*>("DBGridDatos");
        auto* ayuda = w.findChild<QLabel*>("Label4");
        QVERIFY(ayuda && ayuda->text().contains("CTRL+D"));
        QVERIFY(w.findChild<QLabel*>("Label2")->text().contains("\"IVA estándar (16%)\""));
        QVERIFY(grid->isVisible() && !ayuda->isVisible());
        Tecla(w, Qt::Key_N);
        EscribeEn(w, "DTO", "0");
        Tecla(w, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.CmbIVA));
        QVERIFY(!grid->isVisible());
        for (int i = 1; i <= 4; ++i)
            QVERIFY(w.findChild<QLabel*>(QString("Label%1").arg(i))->isVisible());
        Tecla(w, Qt::Key_Tab);
        QVERIFY(grid->isVisible() && !ayuda->isVisible());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.caja("STOCK")));
    }

    // The supplier list shows the supplier whose code the supplier box
    // holds, in browse and while editing; a code typed shows its name, a
    // name found by typing writes its code. The list is never filled with
    // every supplier: it holds the row's supplier, or what typing found.
    void proveedorSigueAlCodigo_data() { motores(); }
    void proveedorSigueAlCodigo()
    {
        QFETCH(QString, motor);
        Tienda t(motor);
        tiposIva();
        proveedor(1, QStringLiteral("Suministros Ñandú"));
        proveedor(2, QStringLiteral("Acme"));
        for (int i = 0; i < 30; ++i)
            proveedor(10 + i, QStringLiteral("Proveedor %1").arg(i, 2, 10, QLatin1Char('0')));
        articulo("A1");
        articulo("A2");
        Tienda::ejecuta("update ARTICULOS set COD_PROVEEDOR = 1 where COD_ARTICULO = 'A1'");
        Tienda::ejecuta("update ARTICULOS set COD_PROVEEDOR = 2 where COD_ARTICULO = 'A2'");
        ArticulosFrm w;
        QVERIFY(Muestra(w));
        auto* codigos = w.findChild<QComboBox*>("CmbCodProv");
        QCOMPARE(w.caja("COD_PROVEEDOR")->text(), QString("1"));
        QCOMPARE(w.CmbProv->currentText(), QString("Suministros Ñandú"));
        QCOMPARE(codigos->currentText(), QString("1"));
        QVERIFY(w.CmbProv->count() <= 1);
        Tecla(w, Qt::Key_Down);
        QCOMPARE(w.caja("COD_PROVEEDOR")->text(), QString("2"));
        QCOMPARE(w.CmbProv->currentText(), QString("Acme"));
        Tecla(w, Qt::Key_E);
        QVERIFY(w.blnModificando);
        QCOMPARE(w.CmbProv->currentText(), QString("Acme"));

        // A code typed shows its name on leaving the box (to the list, next).
        EscribeEn(w, "COD_PROVEEDOR", "1");
        Tecla(w, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.CmbProv));
        QCOMPARE(w.CmbProv->currentText(), QString("Suministros Ñandú"));
        // Typing a name finds a few at a time, ignoring case and accents.
        w.CmbProv->lineEdit()->selectAll();
        Escribe("PROV");
        QCOMPARE(w.CmbProv->count(), ListaBuscada::kFilas);
        w.CmbProv->lineEdit()->selectAll();
        Escribe("suministros ñ");
        QCOMPARE(w.CmbProv->count(), 1);
        Tecla(w, Qt::Key_Down);
        Tecla(w, Qt::Key_Return);
        QCOMPARE(w.caja("COD_PROVEEDOR")->text(), QString("1"));
        QCOMPARE(codigos->currentText(), QString("1"));
        Tecla(w, Qt::Key_Return);
        QVERIFY2(t.guion.textos.isEmpty(), qPrintable(t.guion.textos.join('|')));
        QCOMPARE(Tienda::valor("select COD_PROVEEDOR from ARTICULOS where COD_ARTICULO = 'A2'").toInt(), 1);
        QCOMPARE(w.CmbProv->currentText(), QString("Suministros Ñandú"));

        // A name picked writes its code; an emptied code box empties the list.
        Tecla(w, Qt::Key_E);
        w.CmbProv->setFocus(Qt::MouseFocusReason);
        w.CmbProv->lineEdit()->selectAll();
        Escribe("acm");
        Tecla(w, Qt::Key_Down);
        Tecla(w, Qt::Key_Return);
        QCOMPARE(w.caja("COD_PROVEEDOR")->text(), QString("2"));
        Tecla(w, Qt::Key_Return);
        QCOMPARE(Tienda::valor("select COD_PROVEEDOR from ARTICULOS where COD_ARTICULO = 'A2'").toInt(), 2);
        Tecla(w, Qt::Key_E);
        EscribeEn(w, "COD_PROVEEDOR", "");
        Tecla(w, Qt::Key_Tab);
        QCOMPARE(w.CmbProv->currentText(), QString());
        Tecla(w, Qt::Key_Return);
        QVERIFY2(t.guion.textos.isEmpty(), qPrintable(t.guion.textos.join('|')));
        QVERIFY(Tienda::valor("select COD_PROVEEDOR from ARTICULOS where COD_ARTICULO = 'A2'").isNull());
    }

    // Enter saves an article in the steps of every master screen: the box
    // being typed in is checked first, in its own words, and nothing is
    // written; a number the column cannot hold is refused by its box.
    void enterAplicaLaReglaDeLaCaja_data()
    {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<QString>("columna");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("mensaje");
        const QString grande = "El campo Proveedor debe ser un número entero entre -2.147.483.648 y 2.147.483.647.";
        for (const QString& m : MotoresDePrueba()) {
            const QByteArray p = m.toLatin1() + ": ";
            QTest::newRow(p + "date that does not exist") << m << "FECHA_ALTA" << "31/02/2026" << "Esa fecha no es válida.";
            QTest::newRow(p + "unknown supplier") << m << "COD_PROVEEDOR" << "77" << "No se encontró el código.";
            QTest::newRow(p + "supplier of 12 digits") << m << "COD_PROVEEDOR" << "123456789012" << grande;
            QTest::newRow(p + "supplier past 32 bits") << m << "COD_PROVEEDOR" << "2147483648" << grande;
            QTest::newRow(p + "known supplier") << m << "COD_PROVEEDOR" << "1" << QString();
        }
    }
    void enterAplicaLaReglaDeLaCaja()
    {
        QFETCH(QString, motor);
        QFETCH(QString, columna);
        QFETCH(QString, texto);
        QFETCH(QString, mensaje);
        Tienda t(motor);
        tiposIva();
        proveedor(1, QStringLiteral("Acme"));
        ArticulosFrm w;
        QVERIFY(Muestra(w));
        Tecla(w, Qt::Key_N);
        EscribeEn(w, "COD_ARTICULO", "E1");
        EscribeEn(w, "DESCRIPCION", "Saco");
        EscribeEn(w, columna, texto);
        QWidget* ultima = QApplication::focusWidget();
        Tecla(w, Qt::Key_Return);
        if (mensaje.isEmpty()) {
            QVERIFY2(t.guion.textos.isEmpty(), qPrintable(t.guion.textos.join('|')));
            QCOMPARE(Tienda::valor("select COD_PROVEEDOR from ARTICULOS where COD_ARTICULO = 'E1'").toString(), texto);
            QCOMPARE(w.CmbProv->currentText(), QString("Acme"));
            return;
        }
        QCOMPARE(t.guion.textos, QStringList{mensaje});
        QVERIFY(w.blnInsertando);
        QCOMPARE(QApplication::focusWidget(), ultima);
        QCOMPARE(t.cuenta("ARTICULOS"), 0);
        QVERIFY(!gConexion->EnTransaccion());
        // Leaving the box says the same.
        if (columna == "COD_PROVEEDOR" && !texto.isEmpty()) {
            EscribeEn(w, columna, texto);
            Tecla(w, Qt::Key_Tab);
            QCOMPARE(t.guion.textos, (QStringList{mensaje, mensaje}));
        }
    }

    // "E.M." types the code shown into goods receipt, which looks it up only
    // when the box is confirmed; in an insert it passes the code being typed.
    void entradaDeMercancia()
    {
        Tienda t("sqlite");
        tiposIva();
        articulo("000045");
        ArticulosFrm w;
        QVERIFY(Muestra(w));
        auto* boton = w.findChild<QPushButton*>("BtnEntrada");
        QCOMPARE(boton->text(), QString("E.M."));
        const auto entrada = [] {
            for (QWidget* v : QApplication::topLevelWidgets())
                if (auto* e = qobject_cast<EntradaArticulosFrm*>(v))
                    return QPointer<EntradaArticulosFrm>(e);
            return QPointer<EntradaArticulosFrm>();
        };
        const auto codigoEn = [](EntradaArticulosFrm* e) {
            for (QLineEdit* c : e->findChildren<QLineEdit*>("TxtOb"))
                if (c->property("Index").toInt() == 0)
                    return c->text();
            return QString("?");
        };
        QTest::mouseClick(boton, Qt::LeftButton);
        QPointer<EntradaArticulosFrm> e = entrada();
        QVERIFY(e && e->isVisible());
        QCOMPARE(codigoEn(e), QString("000045"));
        // The open receipt is reused, not opened twice.
        QTest::mouseClick(boton, Qt::LeftButton);
        int abiertas = 0;
        for (QWidget* v : QApplication::topLevelWidgets())
            abiertas += qobject_cast<EntradaArticulosFrm*>(v) && v->isVisible();
        QCOMPARE(abiertas, 1);
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        Tecla(w, Qt::Key_N);
        EscribeEn(w, "COD_ARTICULO", "77");
        QTest::mouseClick(boton, Qt::LeftButton);
        QCOMPARE(codigoEn(e), QString("77"));
        delete e.data();
        QVERIFY(t.guion.textos.isEmpty());
    }

    // The grid's Dto reads as a shop writes a discount: "0", "10", "12,5",
    // never with a decimal comma left hanging.
    void dtoEnLaRejilla_data() { motores(); }
    void dtoEnLaRejilla()
    {
        QFETCH(QString, motor);
        Tienda t(motor);
        tiposIva();
        const QList<QPair<const char*, const char*>> casos{{"0", "0"}, {"10", "10"}, {"12.5", "12,5"}, {"7.25", "7,25"}};
        for (int i = 0; i < casos.size(); ++i)
            Tienda::ejecuta(QStringLiteral("insert into ARTICULOS (COD_ARTICULO, DESCRIPCION, PRECIO_VENTA, DTO, STOCK, STOCK_MIN, "
                                           "COD_IVA, BAJA, FECHA_ALTA) values ('D%1', 'x', 1, %2, 0, 0, 1, 'N', %3)")
                                .arg(i)
                                .arg(QString::fromLatin1(casos[i].first), gConexion->dialecto().Fecha(QDate(2026, 1, 1))));
        ArticulosFrm w;
        QVERIFY(Muestra(w));
        auto* grid = w.findChild<QTableView*>("DBGridDatos");
        const int columna = columnaDeCampo(grid, "DTO");
        auto* delegado = qobject_cast<QStyledItemDelegate*>(grid->itemDelegateForColumn(columna));
        QVERIFY(delegado);
        const int codigo = columnaDeCampo(grid, "COD_ARTICULO");
        for (int fila = 0; fila < grid->model()->rowCount(); ++fila) {
            const int caso = grid->model()->index(fila, codigo).data().toString().mid(1).toInt();
            QCOMPARE(delegado->displayText(grid->model()->index(fila, columna).data(Qt::EditRole), QLocale()),
                     QString::fromLatin1(casos[caso].second));
        }
    }
};

QTEST_MAIN(TestArticulos)
#include "tst_articulos.moc"
