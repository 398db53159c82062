/*
 * Checks DebePedirClave, which takes a menu, an entry's index and the settings, and answers
 * whether that entry asks. The data function builds a table with one row per entry, and the test
 * function runs once for each row: first with default settings, then with each setting switched on
 * alone. A setting missing from a row's list must leave the entry silent, so an entry that asks
 * too often fails as surely as one that never asks. Combinations of settings are not tried.
 */
#include "core/Accesos.h"

#include <QTest>

namespace {
// The order must match the pointers in solo(), where a name's position picks the field: "caja" is
// at 5 here and &a.caja is campos[5]. A name added only here would index past the end of that
// array.
const QStringList kAjustes{"articulos", "clientes", "proveedores", "ventas", "entradaMercancia", "caja",
                           "anularFacturas", "verTickets", "verCajas", "exportar", "informes", "soloVentas"};

AjustesAcceso solo(const QString& ajuste)
{
    AjustesAcceso a;
    bool* campos[] = {&a.articulos, &a.clientes, &a.proveedores, &a.ventas, &a.entradaMercancia, &a.caja,
                      &a.anularFacturas, &a.verTickets, &a.verCajas, &a.exportar, &a.informes, &a.soloVentas};
    const int i = int(kAjustes.indexOf(ajuste));
    // indexOf gives -1 for a name not in the list; the settings then go back untouched.
    if (i >= 0)
        *campos[i] = true;
    return a;
}
}

// Lets a Menu travel inside a QVariant, which addColumn<Menu> and QFETCH need. It has to stand at
// global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Menu)

class TestMenuAccesos : public QObject {
    Q_OBJECT
private slots:
    // Each entry with the settings that make it ask; "siempre" asks whatever
    // the settings say, an empty list never asks.
    void puertaDeCadaEntrada_data()
    {
        // Each row below streams its values in this column order and with these exact types, hence
        // the int() casts on the enum entries.
        QTest::addColumn<Menu>("menu");
        QTest::addColumn<int>("indice");
        QTest::addColumn<QStringList>("preguntanCon");
        // A marker, not a setting: it must never match a name in kAjustes.
        const QStringList siempre{"siempre"};
        const QStringList nunca;
        // Adds soloVentas to a copy of the list: y({"articulos"}) gives articulos and soloVentas,
        // y({}) gives soloVentas alone.
        const auto y = [](QStringList l) { return l << QStringLiteral("soloVentas"); };
        QTest::newRow("Datos de la Empresa") << Menu::Aplicacion << int(EntradaAplicacion::Datos) << siempre;
        QTest::newRow("Configuración Aplicación") << Menu::Aplicacion << int(EntradaAplicacion::Config) << siempre;
        QTest::newRow("Config. Impresora") << Menu::Aplicacion << int(EntradaAplicacion::Config2) << siempre;
        QTest::newRow("Configurar Impresora Informes") << Menu::Aplicacion << int(EntradaAplicacion::Impresora) << nunca;
        QTest::newRow("Configurar Facturas") << Menu::Aplicacion << int(EntradaAplicacion::Facturas) << nunca;
        QTest::newRow("Abrir Cajón") << Menu::Aplicacion << int(EntradaAplicacion::AbrirCajon) << nunca;
        QTest::newRow("Salir") << Menu::Aplicacion << int(EntradaAplicacion::Salir) << nunca;
        QTest::newRow("Articulos") << Menu::Datos << 0 << y({"articulos"});
        QTest::newRow("Clientes") << Menu::Datos << 5 << y({"clientes"});
        QTest::newRow("Proveedores") << Menu::Datos << 7 << y({"proveedores"});
        QTest::newRow("Dependientes") << Menu::Datos << 10 << y({});
        QTest::newRow("Formas de Pago") << Menu::Datos << 15 << y({});
        QTest::newRow("Localidades") << Menu::Datos << 20 << y({});
        QTest::newRow("Provincias") << Menu::Datos << 25 << y({});
        QTest::newRow("Tipos IVA") << Menu::Datos << 30 << y({});
        QTest::newRow("Modificar Precios Venta") << Menu::Datos << 40 << y({"articulos"});
        QTest::newRow("Modificar IVA de Precios") << Menu::Datos << 45 << y({"articulos"});
        QTest::newRow("Baja por Stock Cero") << Menu::Datos << 50 << y({"articulos"});
        // Either setting is enough by itself, since the test never turns on both together.
        QTest::newRow("Borrar Datos") << Menu::Datos << 60 << y({"articulos", "ventas"});
        QTest::newRow("Apertura de Caja") << Menu::Movimientos << 0 << nunca;
        QTest::newRow("Entrada de Mercancía") << Menu::Movimientos << 5 << y({"entradaMercancia"});
        // Written without y(): soloVentas alone must not make this entry ask.
        QTest::newRow("Ventas") << Menu::Movimientos << 10 << QStringList{"ventas"};
        QTest::newRow("Cierre de Caja") << Menu::Movimientos << 15 << y({"caja"});
        QTest::newRow("Anular Ultima Factura") << Menu::Movimientos << 20 << y({"anularFacturas"});
        QTest::newRow("Tickets Antiguos") << Menu::Informes << 10 << y({"verTickets"});
        QTest::newRow("Tickets de un Artículo") << Menu::Informes << 15 << y({"verTickets"});
        QTest::newRow("Ver Cierres de Caja") << Menu::Informes << 20 << y({"verCajas"});
        QTest::newRow("Buscar Facturas") << Menu::Informes << 25 << y({"verTickets"});
        QTest::newRow("Códigos de Barras") << Menu::Otros << 0 << y({});
        QTest::newRow("Importar") << Menu::Otros << 20 << y({"exportar"});
        QTest::newRow("Exportar") << Menu::Otros << 25 << y({"exportar"});
        for (int i : {0, 5, 10, 15, 17, 18, 25})
            QTest::addRow("Listados %d", i) << Menu::Listados << i << y({"informes"});
        QTest::newRow("Copia") << Menu::Copia << 0 << nunca;
        for (int i : {0, 1, 2, 4})
            QTest::addRow("Ventana %d", i) << Menu::Ventana << i << nunca;
        QTest::newRow("Ayuda") << Menu::Ayuda << 0 << nunca;
        QTest::newRow("Acerca de") << Menu::Ayuda << 10 << nunca;
    }
    void puertaDeCadaEntrada()
    {
        QFETCH(Menu, menu);
        QFETCH(int, indice);
        QFETCH(QStringList, preguntanCon);
        const bool siempre = preguntanCon.contains(QStringLiteral("siempre"));
        // With default settings only the "siempre" rows may ask.
        QCOMPARE(DebePedirClave(menu, indice, AjustesAcceso{}), siempre);
        // For "Borrar Datos" the answer must be true with articulos, ventas and soloVentas, and
        // false with the other nine. The setting's name goes into the failure message, as the
        // row's name does not tell which one failed.
        for (const QString& ajuste : kAjustes)
            QVERIFY2(DebePedirClave(menu, indice, solo(ajuste)) == (siempre || preguntanCon.contains(ajuste)),
                     qPrintable(ajuste));
    }
};

// No application object is created; the test makes no widgets and needs no event loop.
QTEST_APPLESS_MAIN(TestMenuAccesos)
#include "tst_menu_accesos.moc"
