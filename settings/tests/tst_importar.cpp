/*
 * Checks the import of separated text files into the shop's tables, from the raw bytes up to the
 * screen. Some tests give bytes or single lines to the decoder, the splitter and the line checker
 * and compare what comes back; others run whole imports against the database that a local
 * BaseAjustes sets up, and others drive ImportarFrm with keys and buttons and read its messages.
 * The slots with parameters take their rows from the slot of the same name ending in _data.
 * BaseAjustes has to be built before gConexion is used or a screen is created. The list of fields
 * gives the meaning of each position in a line, so its order must match the text.
 */
#include "platform/Regional.h"
#include "platform/Transaccion.h"
#include "settings/ExportarDatos.h"
#include "settings/FicheroTraspaso.h"
#include "settings/ImportarDatos.h"
#include "core/Pantallas.h"
#include "settings/ImportarFrm.h"
#include "settings/tests/BaseAjustes.h"
#include "testsupport/PuenteCortable.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTest>

namespace {

// Picks the fields in the order of columnas, not in the table's own order, because the position in
// the result is the position of the field in each line. A name that the table does not offer is
// skipped without a word, and lines written for the full list would then fail on their count of
// fields.
QList<CampoImportacion> camposClientes(const QStringList& columnas)
{
    QList<CampoImportacion> todos = CamposImportables(QStringLiteral("CLIENTES"), QString());
    QList<CampoImportacion> r;
    for (const QString& c : columnas)
        for (const CampoImportacion& campo : todos)
            if (campo.columna == c)
                r << campo;
    return r;
}

// The order in which the customer lines of these tests are written: in
// "10;García;Ana;B1;01/02/2024" the code comes first and the date last. Changing it means
// rewriting those lines.
const QStringList kColumnasCliente{"COD_CLIENTE", "APELLIDOS", "NOMBRE", "CIF", "FECHA_ALTA"};

// Writes the bytes as given: without the Text flag no line end is translated, so the tests decide
// between CR LF, LF or none. The file is closed when f goes out of scope, so its content is on
// disk before the import opens it. A failed QVERIFY here leaves only this helper; the calling test
// goes on, already marked as failed.
void escribeFichero(const QString& ruta, const QByteArray& bytes)
{
    QFile f(ruta);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// The customers other than the built-in counter customer, as "code|surname|name|cif".
QStringList clientes(BaseAjustes& b)
{
    QStringList r;
    // Customer 1 is left out because it is there before any import. The order by code makes the
    // result comparable whatever the order of insertion.
    for (const auto& f : b.filas(QStringLiteral(
             "select COD_CLIENTE, APELLIDOS, NOMBRE, CIF from CLIENTES where COD_CLIENTE <> 1 order by COD_CLIENTE"))) {
        QStringList partes;
        for (const QVariant& v : f)
            partes << (v.isNull() ? QStringLiteral("<null>") : v.toString());
        // Null is written as "<null>" so that a name stored as Null can be told from one stored as
        // an empty text, which would leave nothing between the bars.
        r << partes.join(QLatin1Char('|'));
    }
    return r;
}

// Shortens the lookup of a screen's control by name. Numbered controls such as BtnCampos and Opt
// need their index; the others are asked for with the default -1.
template <class T>
T* control(const QWidget* w, const char* nombre, int indice = -1) { return Control<T>(w, nombre, indice); }

// Chooses a table and includes every field, as the user does with the keys.
void preparaPantalla(ImportarFrm& frm, const QString& tabla, const QString& separador)
{
    // The steps depend on each other: the table is chosen first, then button 0 includes all of its
    // fields, and the separator is typed last. Callers that want fewer fields remove them
    // afterwards.
    auto* cmb = control<QComboBox>(&frm, "CmbTabla");
    cmb->setFocus();
    // The search only moves down, so the table must stand at or below the entry that is current
    // when the helper starts.
    while (cmb->currentText() != tabla) {
        const int antes = cmb->currentIndex();
        QTest::keyClick(cmb, Qt::Key_Down);
        // At the end of the list the key no longer moves the index. Without this check a table
        // that is not offered would keep the loop running for ever.
        QVERIFY(cmb->currentIndex() != antes);
    }
    Pulsa(control<QPushButton>(&frm, "BtnCampos", 0));
    auto* sep = control<QComboBox>(&frm, "CmbSep");
    sep->setFocus();
    // The old separator is selected and deleted before typing, otherwise the new one would be
    // added to the text already in the box.
    sep->lineEdit()->selectAll();
    QTest::keyClick(sep, Qt::Key_Delete);
    Teclea(sep, separador);
}

} // namespace

// Qt Test runs the private slots as tests, in the order they are declared. Each slot with
// parameters runs once for each row of its _data slot, and builds its own BaseAjustes where it
// needs a database, so rows do not hand objects to one another.
class TestImportar : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the other slots, so all of them work with the same separators and not with
    // those of the machine.
    void initTestCase() { Regional::FijaSeparadores(QLatin1Char(','), QLatin1Char('.')); }

    void leeCodificacionesYFinesDeLinea_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lineas");
        const QByteArray muñoz = QStringLiteral("Muñoz;Ñandú").toUtf8();
        QTest::newRow("utf8 con CR LF") << (muñoz + "\r\nb\r\n") << QStringList{"Muñoz;Ñandú", "b"};
        // The three bytes of the UTF-8 mark must vanish: left in, they would become part of the
        // first field of the first line.
        QTest::newRow("utf8 con marca") << (QByteArray("\xEF\xBB\xBF") + muñoz + "\n") << QStringList{"Muñoz;Ñandú"};
        // The bytes F1 and 80 do not form valid UTF-8 here, so the text has to be read as
        // windows-1252, where they are ñ and €. The last literal is split before the "a" because
        // that letter would otherwise be read as one more digit of the hexadecimal escape.
        QTest::newRow("windows-1252") << QByteArray("Mu\xF1oz;\x80 5\r\nPe\xF1" "a") << QStringList{"Muñoz;€ 5", "Peña"};
        QTest::newRow("LF y CR sueltos") << QByteArray("a\nb\rc") << QStringList{"a", "b", "c"};
        QTest::newRow("última sin fin") << QByteArray("a\r\nb") << QStringList{"a", "b"};
        // Four line ends give four lines: a blank line is kept, so that line numbers still match
        // the file, and the last end closes its line without opening another.
        QTest::newRow("líneas en blanco") << QByteArray("a\r\n\r\nb\r\n\r\n") << QStringList{"a", "", "b", ""};
        QTest::newRow("sólo un fin") << QByteArray("\r\n") << QStringList{""};
        // No bytes give no lines at all, unlike the row above, where a single line end already
        // makes one blank line.
        QTest::newRow("vacío") << QByteArray() << QStringList{};
    }
    void leeCodificacionesYFinesDeLinea()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lineas);
        // Decoding comes first and splitting second, so the splitter works on characters and never
        // sees the encoding.
        QCOMPARE(LineasTraspaso(DecodificaTraspaso(bytes)), lineas);
    }

    // The menus reach both transfer screens by name; each opens as a child
    // window and Esc closes its frame with it.
    void seAbrenComoHijasYEscLasCierra_data()
    {
        QTest::addColumn<QString>("pantalla");
        QTest::newRow("importar") << "ImportarFrm";
        QTest::newRow("exportar") << "ExportarFrm";
    }
    void seAbrenComoHijasYEscLasCierra()
    {
        QFETCH(QString, pantalla);
        BaseAjustes b(QStringLiteral("sqlite"));
        // A third screen is only checked for being registered; the two of the data rows are also
        // created and closed.
        QVERIFY(PantallaRegistrada("CopiaSeguridadFrm"));
        QMdiArea area;
        QWidget* w = CreaPantalla(pantalla);
        QVERIFY(w);
        QMdiSubWindow* marco = area.addSubWindow(w);
        // Closing the frame must destroy it, and the screen with it as its child. The QPointer
        // turns null at that moment, which is what the last check waits for.
        marco->setAttribute(Qt::WA_DeleteOnClose);
        QPointer<QMdiSubWindow> vigia(marco);
        area.show();
        marco->show();
        // Focus set inside a window takes effect only when that window is active, so the test
        // waits before it moves the focus to the table box.
        QVERIFY(QTest::qWaitForWindowActive(&area));
        QCOMPARE(w->windowTitle(), pantalla == "ImportarFrm" ? QStringLiteral("Importar Datos") : QStringLiteral("Exportar Datos"));
        w->findChild<QComboBox*>("CmbTabla")->setFocus();
        // Esc is sent to the combo box and not to the frame: the key has to work from the control
        // where the user is, through to the window around it.
        QTest::keyClick(w->findChild<QComboBox*>("CmbTabla"), Qt::Key_Escape);
        // Destruction on close is left to the event loop, so the pointer is not null as soon as
        // the key returns; the macro keeps handling events until it is or the time runs out.
        QTRY_VERIFY(vigia.isNull());
    }

    // Only the exact word "Tab" stands for the tab character; any other text, "tab" included, is
    // used as it is and may have several characters. The width check at the end counts characters,
    // not bytes: twenty ñ take forty bytes in UTF-8 and still fit in a column of 20.
    void separadores()
    {
        QCOMPARE(SeparadorTraspaso(QStringLiteral("Tab")), QStringLiteral("\t"));
        QCOMPARE(SeparadorTraspaso(QStringLiteral("tab")), QStringLiteral("tab"));
        QCOMPARE(SeparadorTraspaso(QStringLiteral("::")), QStringLiteral("::"));
        const auto campos = camposClientes({"COD_CLIENTE", "APELLIDOS", "CIF", "FECHA_ALTA"});
        // With "::" as separator the single colon in "a:b" belongs to the text, so the line has
        // the four fields expected.
        QVERIFY(CompruebaLinea("CLIENTES", campos, "1::a:b::c::01/01/2024", "::").valida());
        QVERIFY(CompruebaLinea("CLIENTES", campos, "1\ta\tc\t01/01/2024", "\t").valida());
        // The three letters "tab" do not occur in the line, so it stays in one piece and has one
        // field where four are expected.
        QVERIFY(!CompruebaLinea("CLIENTES", campos, "1\ta\tc\t01/01/2024", "tab").valida());
        // A text at its column's width, accented, passes the width check (the
        // line then misses the required description).
        QCOMPARE(CompruebaLinea("ARTICULOS", CamposImportables("ARTICULOS", {}).mid(0, 1), QString(20, QChar(0xF1)), ";")
                     .campo,
                 QStringLiteral("DESCRIPCION"));
    }

    // Each row breaks one rule and gives the exact message and the column blamed. The column is
    // empty when the count of fields is wrong, because then no single field can be blamed.
    void compruebaLineasMalFormadas_data()
    {
        QTest::addColumn<QString>("tabla");
        QTest::addColumn<QStringList>("columnas");
        QTest::addColumn<QString>("linea");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("error");
        const QStringList art{"COD_ARTICULO", "DESCRIPCION", "PRECIO_VENTA", "STOCK", "FECHA_ALTA"};
        QTest::newRow("pocos campos") << "ARTICULOS" << art << "A1;Tornillo;1.5;3" << ""
                                      << "La línea tiene 4 campos y se esperaban 5.";
        QTest::newRow("demasiados") << "ARTICULOS" << art << "A1;Tornillo;1.5;3;01/01/2024;x" << ""
                                    << "La línea tiene 6 campos y se esperaban 5.";
        // Splitting an empty text gives one empty field, hence the 1 in the message.
        QTest::newRow("línea en blanco") << "ARTICULOS" << art << "" << ""
                                         << "La línea tiene 1 campos y se esperaban 5.";
        QTest::newRow("número vacío") << "ARTICULOS" << art << "A1;Tornillo;;3;01/01/2024" << "PRECIO_VENTA"
                                      << "El campo PRECIO_VENTA está vacío y debe llevar un número.";
        // Commas are taken as decimal points here, so "1,5,2" would have two of them; it is
        // refused instead of being read as a number with thousands.
        QTest::newRow("dos comas") << "ARTICULOS" << art << "A1;Tornillo;1,5,2;3;01/01/2024" << "PRECIO_VENTA"
                                   << "El campo PRECIO_VENTA debe llevar un número, con punto o coma para los decimales "
                                      "y sin separador de miles, y lleva «1,5,2».";
        QTest::newRow("entero vacío") << "ARTICULOS" << art << "A1;Tornillo;1.5;;01/01/2024" << "STOCK"
                                      << "El campo STOCK está vacío y debe llevar un número.";
        QTest::newRow("NUL en un texto") << "ARTICULOS" << art << QStringLiteral("A1;Torni") + QChar(0) + "llo;1;3;01/01/2024"
                                         << "DESCRIPCION"
                                         << "El campo DESCRIPCION lleva un carácter de control invisible, que no se puede "
                                            "guardar.";
        // The control character is looked for before the number is read, so the message speaks of
        // it and not of a bad number.
        QTest::newRow("NUL en un número") << "ARTICULOS" << art << QStringLiteral("A1;Tornillo;1") + QChar(0) + ";3;01/01/2024"
                                          << "PRECIO_VENTA"
                                          << "El campo PRECIO_VENTA lleva un carácter de control invisible, que no se "
                                             "puede guardar.";
        QTest::newRow("entero con decimales") << "ARTICULOS" << art << "A1;Tornillo;1.5;3.5;01/01/2024" << "STOCK"
                                              << "El campo STOCK debe llevar un número entero y lleva «3.5».";
        // Eleven digits do not fit in a 32-bit integer, whose highest value is 2147483647. The
        // message is the same as for a number with decimals.
        QTest::newRow("entero enorme") << "ARTICULOS" << art << "A1;Tornillo;1.5;99999999999;01/01/2024" << "STOCK"
                                       << "El campo STOCK debe llevar un número entero y lleva «99999999999».";
        QTest::newRow("fecha imposible") << "ARTICULOS" << art << "A1;Tornillo;1.5;3;31/02/2024" << "FECHA_ALTA"
                                         << "El campo FECHA_ALTA debe llevar una fecha (día/mes/año) y lleva «31/02/2024».";
        QTest::newRow("fecha al revés") << "ARTICULOS" << art << "A1;Tornillo;1.5;3;2024-01-31" << "FECHA_ALTA"
                                        << "El campo FECHA_ALTA debe llevar una fecha (día/mes/año) y lleva «2024-01-31».";
        QTest::newRow("texto largo") << "ARTICULOS" << art << QString(21, 'X') + ";T;1;3;01/01/2024" << "COD_ARTICULO"
                                     << "El texto del campo COD_ARTICULO tiene 21 caracteres y el campo admite 20.";
        QTest::newRow("obligatorio vacío") << "ARTICULOS" << art << "A1;;1;3;01/01/2024" << "DESCRIPCION"
                                           << "El campo DESCRIPCION no puede quedar vacío.";
        // The five fields are all correct, yet the line is refused because DTO is not among the
        // columns. The rows above leave DTO out as well and are blamed on their own field, so this
        // check comes after those of the fields present.
        QTest::newRow("falta obligatorio") << "ARTICULOS" << art << "A1;Tornillo;1.5;3;01/01/2024" << "DTO"
                                           << "Falta en el fichero el campo DTO, que no puede quedar vacío.";
        QTest::newRow("cif largo") << "CLIENTES" << QStringList{"COD_CLIENTE", "APELLIDOS", "CIF", "FECHA_ALTA"}
                                   << "7;Pérez;1234567890123456;01/01/2024" << "CIF"
                                   << "El texto del campo CIF tiene 16 caracteres y el campo admite 15.";
        // 1000043 has seven digits, one more than the box holds, though it would fit in an
        // integer.
        QTest::newRow("código de cliente largo") << "CLIENTES" << QStringList{"COD_CLIENTE", "APELLIDOS", "CIF", "FECHA_ALTA"}
                                                 << "1000043;Pérez;B1;01/01/2024" << "COD_CLIENTE"
                                                 << "El código «1000043» del campo COD_CLIENTE tiene más de 6 cifras y no cabe "
                                                    "en la casilla «Código» de la pantalla.";
        // Leading zeros do not count: "0001000043" is ten characters long but stands for 1000043,
        // and the seven digits of that number are what the message shows and counts.
        QTest::newRow("código de proveedor largo, con ceros") << "PROVEEDORES"
                                                              << QStringList{"COD_PROVEEDOR", "RAZON_SOCIAL", "CIF", "FECHA_ALTA"}
                                                              << "0001000043;Pérez;B1;01/01/2024" << "COD_PROVEEDOR"
                                                              << "El código «1000043» del campo COD_PROVEEDOR tiene más de 6 "
                                                                 "cifras y no cabe en la casilla «Código» de la pantalla.";
    }
    void compruebaLineasMalFormadas()
    {
        QFETCH(QString, tabla);
        QFETCH(QStringList, columnas);
        QFETCH(QString, linea);
        QFETCH(QString, campo);
        QFETCH(QString, error);
        // The fields are collected in the order of columnas, since each one is matched with the
        // piece of the line at the same position.
        QList<CampoImportacion> campos;
        for (const QString& c : columnas)
            for (const CampoImportacion& x : CamposImportables(tabla, QString()))
                if (x.columna == c)
                    campos << x;
        const LineaComprobada r = CompruebaLinea(tabla, campos, linea, QStringLiteral(";"));
        QCOMPARE(r.error, error);
        QCOMPARE(r.campo, campo);
        // A refused line gives back no values at all, not even those of the fields that were right
        // before the error.
        QVERIFY(r.valores.isEmpty());
    }

    // A comma is a decimal point where the file's separator is not a comma,
    // and an empty number is Null where its column takes Null.
    void numerosComoLosEscribeLaExportacion_data()
    {
        QTest::addColumn<QString>("linea");
        QTest::addColumn<QString>("separador");
        QTest::addColumn<QVariantList>("valores");
        // A QVariant without a value stands for the Null that the checker must give for an empty
        // number.
        const QVariant nulo;
        QTest::newRow("coma") << "7,25;12,5;" << ";" << QVariantList{"7.25", "12.5", nulo};
        QTest::newRow("punto") << "7.25|-12.5|3" << "|" << QVariantList{"7.25", "-12.5", qlonglong(3)};
        QTest::newRow("vacíos") << "	12	" << "	" << QVariantList{nulo, "12", nulo};
        // Blanks around a number are dropped, and a field of nothing but blanks counts as empty
        // and becomes Null.
        QTest::newRow("entre blancos") << " 7,5 ; 1 ;  " << ";" << QVariantList{"7.5", "1", nulo};
    }
    void numerosComoLosEscribeLaExportacion()
    {
        QFETCH(QString, linea);
        QFETCH(QString, separador);
        QFETCH(QVariantList, valores);
        // The positions used here rest on the order in which CamposImportables gives the columns
        // of ARTICULOS; a new column in the middle would shift them.
        const QList<CampoImportacion> todos = CamposImportables("ARTICULOS", {});
        const QList<CampoImportacion> campos{todos[2], todos[3], todos[7]}; // PRECIO_COMPRA, PRECIO_VENTA, COD_PROVEEDOR
        QList<CampoImportacion> completos = campos;
        // The other seven columns are added after the three under test, because a line without a
        // required column is refused whatever its numbers are like.
        for (const int i : {0, 1, 4, 5, 6, 8, 9})
            completos << todos[i];
        // Begins with a separator because linea ends in its third field. The seven pieces follow
        // the order of the loop above: code A1, description T, discount 0, stock 1, minimum stock
        // 0, VAT type 1 and the date, which makes ten fields in all.
        const QString resto = separador + QStringLiteral("A1") + separador + QStringLiteral("T") + separador + "0"
                              + separador + "1" + separador + "0" + separador + "1" + separador + "01/01/2024";
        const LineaComprobada r = CompruebaLinea("ARTICULOS", completos, linea + resto, separador);
        QVERIFY2(r.valida(), qPrintable(r.error));
        const QVariantList tres = r.valores.mid(0, 3);
        for (int i = 0; i < 3; ++i) {
            // Null is compared apart, since its text is empty and would look like an empty string.
            // Other values are compared as text, so the type inside the QVariant does not matter.
            QCOMPARE(tres[i].isNull(), valores[i].isNull());
            if (!valores[i].isNull())
                QCOMPARE(tres[i].toString(), valores[i].toString());
        }
    }

    // A shop reads back its own export: decimals with the regional comma, an
    // article without purchase price or supplier, on both engines.
    void leeSuPropiaExportacion_data()
    {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<QString>("separador");
        // Every engine is paired with each of the three separators, and the row's name carries
        // both so that a failure tells them apart.
        for (const QString& m : MotoresDePrueba())
            for (const char* sep : {";", "Tab", "|"})
                QTest::newRow(qPrintable(m + QLatin1Char(' ') + QLatin1String(sep))) << m << QString::fromLatin1(sep);
    }
    void leeSuPropiaExportacion()
    {
        QFETCH(QString, motor);
        QFETCH(QString, separador);
        BaseAjustes b(motor);
        Conexion& c = b.c();
        const Dialecto& d = c.dialecto();
        // The VAT type has to exist before the articles, which refer to it by foreign key.
        c.Execute("insert into TIPOS_IVA (COD_IVA, DESCRIPCION, IVA, RE) values (1, 'General', 21, 5.2)");
        c.Execute("insert into PROVEEDORES (COD_PROVEEDOR, RAZON_SOCIAL, CIF, FECHA_ALTA) values (4, 'Ferrer', 'B1', "
                  + d.Fecha(QDate(2024, 1, 2)) + ")");
        const QString ins = QStringLiteral("insert into ARTICULOS (COD_ARTICULO, DESCRIPCION, PRECIO_COMPRA, PRECIO_VENTA, "
                                           "DTO, STOCK, STOCK_MIN, COD_PROVEEDOR, COD_IVA, FECHA_ALTA) values ");
        c.Execute(ins + "('A1', 'Tornillo', 7.25, 12.5, 2.5, 10, 1, 4, 1, " + d.Fecha(QDate(2025, 3, 7)) + ")");
        // This article covers what a file can only show as an empty field, a purchase price and a
        // supplier that are Null, and a negative stock besides.
        c.Execute(ins + "('A2', 'Clavo', Null, 4, 0, -3, 0, Null, 1, " + d.Fecha(QDate(2025, 3, 8)) + ")");
        // Four decimals, a price below one and accented capitals must all survive the way out and
        // back.
        c.Execute(ins + "('A3', 'Ñandú', 1000.1234, 0.05, 0, 0, 0, 4, 1, " + d.Fecha(QDate(2024, 12, 31)) + ")");
        const QString todo = QStringLiteral("select COD_ARTICULO, DESCRIPCION, PRECIO_COMPRA, PRECIO_VENTA, DTO, STOCK, "
                                            "STOCK_MIN, COD_PROVEEDOR, COD_IVA, FECHA_ALTA from ARTICULOS order by 1");
        const auto antes = b.filas(todo);

        const QList<CampoImportacion> campos = CamposImportables("ARTICULOS", {});
        PeticionExportacion p{"ARTICULOS", {}, {}, "COD_ARTICULO", SeparadorTraspaso(separador), false};
        // The export takes its columns from the same list the import will use, so the order in the
        // file and the order of reading cannot differ.
        for (const CampoImportacion& campo : campos)
            p.columnas << campo.columna;
        const QString ruta = FicheroTraspaso(b.entorno.carpeta(), "ARTICULOS");
        QCOMPARE(Exporta(c, p, ruta), 3);
        // The table is emptied so that the rows compared at the end can only come from the file.
        // Otherwise the import would also meet its own keys already stored.
        c.Execute("delete from ARTICULOS");
        const auto r = ImportaFichero(c, ruta, "ARTICULOS", campos, SeparadorTraspaso(separador),
                                      ModoErrorImportacion::Cancelar);
        // The list is expected to be empty, so value(0) is used: it gives a default element where
        // an index would run out of range.
        QVERIFY2(r.fallos.isEmpty(), qPrintable(r.fallos.value(0).error.Description));
        QCOMPARE(r.insertadas, 3);
        QCOMPARE(b.filas(todo), antes);
    }

    // A NUL in a line is refused with the line and the field named, on both
    // engines: nothing of it is stored, and the other lines go in.
    void lineaConNul_data()
    {
        QTest::addColumn<QString>("motor");
        FilasPorMotor();
    }
    void lineaConNul()
    {
        QFETCH(QString, motor);
        BaseAjustes b(motor);
        const QStringList lineas{"10;García;Ana;B1;01/02/2024", QStringLiteral("11;Gar") + QChar(0) + "cía;X;B2;01/02/2024",
                                 QStringLiteral("12;Muñoz;Eva;B3") + QChar(0) + ";01/02/2024"};
        const auto r = ImportaLineas(*gConexion, "CLIENTES", camposClientes(kColumnasCliente), lineas, ";",
                                     ModoErrorImportacion::Descartar);
        QCOMPARE(clientes(b), QStringList{"10|García|Ana|B1"});
        QCOMPARE(r.fallos.size(), 2);
        QCOMPARE(r.fallos[0].linea, 2);
        QCOMPARE(r.fallos[1].linea, 3);
        const QString mensaje = MensajeFalloImportacion(r.fallos[0]);
        QVERIFY2(mensaje.startsWith(QStringLiteral("Error en la línea 2 del fichero: El campo APELLIDOS lleva un carácter "
                                                   "de control invisible")),
                 qPrintable(mensaje));
        // The message shows the NUL as the visible symbol U+2400. The character itself could cut
        // the text short or leave the user nothing to see.
        QVERIFY2(mensaje.endsWith(QStringLiteral("La línea es: 11;Gar\u2400cía;X;B2;01/02/2024\r\n")), qPrintable(mensaje));
        QVERIFY2(r.fallos[1].error.Description.startsWith(QStringLiteral("El campo CIF lleva")),
                 qPrintable(r.fallos[1].error.Description));
    }

    // A file that does not open says why in Spanish, and nothing is stored.
    void ficheroQueNoSeAbre_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QString>("motivo");
        // %1 stands for the test's folder, known only at run time, and already includes the final
        // slash.
        QTest::newRow("sin carpeta") << "sin carpeta" << "la carpeta %1no_hay no existe.";
        QTest::newRow("no es carpeta") << "no es carpeta" << "%1un_fichero no es una carpeta, sino un fichero.";
        QTest::newRow("sin fichero") << "sin fichero" << "el fichero no existe en la carpeta %1vacia.";
        QTest::newRow("es carpeta") << "es carpeta" << "ese nombre es el de una carpeta, no el de un fichero.";
    }
    void ficheroQueNoSeAbre()
    {
        QFETCH(QString, caso);
        QFETCH(QString, motivo);
        BaseAjustes b(QStringLiteral("sqlite"));
        const QString carpeta = b.entorno.carpeta();
        // Sets up the four cases at once: a plain file where a folder is expected, an empty
        // folder, and a folder that bears the name of the data file. The folder no_hay is left
        // uncreated on purpose.
        escribeFichero(carpeta + "un_fichero", "x");
        QVERIFY(QDir(carpeta).mkpath("vacia"));
        QVERIFY(QDir(carpeta).mkpath("carpeta/ARTICULOS.txt"));
        const QMap<QString, QString> rutas{{"sin carpeta", carpeta + "no_hay/ARTICULOS.txt"},
                                           {"no es carpeta", carpeta + "un_fichero/ARTICULOS.txt"},
                                           {"sin fichero", carpeta + "vacia/ARTICULOS.txt"},
                                           {"es carpeta", carpeta + "carpeta/ARTICULOS.txt"}};
        const QString ruta = rutas[caso];
        try {
            ImportaFichero(b.c(), ruta, "ARTICULOS", CamposImportables("ARTICULOS", {}), ";", ModoErrorImportacion::Cancelar);
            // Reached only when no exception was thrown, which would otherwise let the test pass
            // without checking anything.
            QFAIL("the file opened");
        } catch (const ErrorBD& e) {
            QCOMPARE(e.Number, ErrorFicheroNoEncontrado);
            // cleanPath drops the final slash, so one is added again before turning the path into
            // the form of the platform. The path after "No se puede abrir el fichero" is expected
            // as it was passed in.
            const QString carpetaNativa = QDir::toNativeSeparators(QDir::cleanPath(carpeta) + QLatin1Char('/'));
            // replace changes the string it works on, hence the copy of motivo. It also leaves a
            // reason without %1 as it is, as in the last row, where arg would warn of a missing
            // place marker.
            QCOMPARE(e.Description, QStringLiteral("No se puede abrir el fichero %1: ").arg(ruta) + QString(motivo).replace(QStringLiteral("%1"), carpetaNativa));
        }
    }

    // A customer's code longer than the screen's "Código" box is refused
    // where it enters, naming it; the longest the box holds goes in.
    void codigoMasLargoQueSuCasilla_data()
    {
        QTest::addColumn<QString>("motor");
        FilasPorMotor();
    }
    void codigoMasLargoQueSuCasilla()
    {
        QFETCH(QString, motor);
        BaseAjustes b(motor);
        // 999999 is the highest number of six digits and goes in; 1000043 has seven and is
        // refused. Bad lines are skipped in this mode, so one run shows both sides of the limit.
        const QStringList lineas{"999999;García;Ana;B1;01/02/2024", "1000043;Largo;Eva;B2;01/02/2024"};
        const ResultadoImportacion r = ImportaLineas(*gConexion, "CLIENTES", camposClientes(kColumnasCliente), lineas, ";",
                                                     ModoErrorImportacion::Descartar);
        QCOMPARE(clientes(b), QStringList{"999999|García|Ana|B1"});
        QCOMPARE(r.fallos.size(), 1);
        QCOMPARE(r.fallos[0].linea, 2);
        QVERIFY2(r.fallos[0].error.Description.contains("«1000043»"), qPrintable(r.fallos[0].error.Description));
    }

    void tresModos_data()
    {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<int>("modo");
        QTest::addColumn<QStringList>("guardados");
        QTest::addColumn<QList<int>>("lineasFallidas");
        for (const QString& m : MotoresDePrueba()) {
            QTest::newRow(qPrintable(m + " cancelar")) << m << 0 << QStringList{} << QList<int>{2};
            QTest::newRow(qPrintable(m + " dejar")) << m << 1 << QStringList{"10|García|Ana|B1"} << QList<int>{2};
            // With mode 2 both bad lines are reported and the three good ones stay. The empty name
            // of customer 12 is stored as Null.
            QTest::newRow(qPrintable(m + " descartar"))
                << m << 2 << QStringList{"10|García|Ana|B1", "12|Muñoz|<null>|B3", "13|Pérez|Eva|B5"} << QList<int>{2, 4};
        }
        // On a CI machine the lack of a PostgreSQL server counts as a failure, so that a run that
        // tried fewer engines cannot pass for a full one.
        if (qEnvironmentVariableIsEmpty("TORVANELA_TEST_PG") && !qEnvironmentVariableIsEmpty("CI"))
            QTest::qFail("CI sin servidor PostgreSQL: falta TORVANELA_TEST_PG", __FILE__, __LINE__);
    }
    void tresModos()
    {
        QFETCH(QString, motor);
        QFETCH(int, modo);
        QFETCH(QStringList, guardados);
        QFETCH(QList<int>, lineasFallidas);
        BaseAjustes b(motor);
        // Line 2 repeats the key of line 1 (the database refuses it); line 4
        // has an impossible date (our own check refuses it).
        const QStringList lineas{"10;García;Ana;B1;01/02/2024", "10;Otro;X;B2;01/02/2024", "12;Muñoz;;B3;02/02/2024",
                                 "14;Mal;Y;B4;31/02/2024", "13;Pérez;Eva;B5;04/02/2024"};
        // The number of the row is turned straight into the enum, so the rows depend on its
        // values: 0 cancels, 1 keeps what came before the error and 2 skips.
        const ResultadoImportacion r = ImportaLineas(*gConexion, "CLIENTES", camposClientes(kColumnasCliente), lineas,
                                                     ";", ModoErrorImportacion(modo));
        QCOMPARE(clientes(b), guardados);
        QCOMPARE(r.insertadas, int(guardados.size()));
        QList<int> fallidas;
        for (const auto& f : r.fallos)
            fallidas << f.linea;
        QCOMPARE(fallidas, lineasFallidas);
        QVERIFY2(r.fallos[0].error.Description.contains("PK_"), qPrintable(r.fallos[0].error.Description));
        QCOMPARE(r.fallos[0].texto, lineas[1]);
        // In every mode the import must close the transaction it opened, also when it ends on an
        // error; one left open would take in whatever ran next on the connection.
        QVERIFY(!gConexion->EnTransaccion());
    }

    // Lines are tried in blocks; a failure deep in a block must keep exactly
    // the lines before it and, when skipping, every other line.
    void fallosDentroDeBloquesGrandes_data()
    {
        QTest::addColumn<QString>("motor");
        FilasPorMotor();
    }
    void fallosDentroDeBloquesGrandes()
    {
        QFETCH(QString, motor);
        BaseAjustes b(motor);
        QStringList lineas;
        for (int i = 1; i <= 600; ++i)
            lineas << QStringLiteral("%1;C%1;;X;01/01/2024").arg(i == 300 || i == 520 ? 1 : i + 100); // 1 is the counter customer
        const auto campos = camposClientes(kColumnasCliente);
        ResultadoImportacion r = ImportaLineas(*gConexion, "CLIENTES", campos, lineas, ";", ModoErrorImportacion::Descartar);
        // 600 lines less the two repeated ones. The count in the table is one higher because of
        // customer 1.
        QCOMPARE(r.insertadas, 598);
        QCOMPARE(r.fallos.size(), 2);
        QCOMPARE(r.fallos[0].linea, 300);
        QCOMPARE(r.fallos[1].linea, 520);
        QCOMPARE(b.filas("select count(*) from CLIENTES")[0][0].toInt(), 1 + 598);

        gConexion->Execute("delete from CLIENTES where COD_CLIENTE <> 1");
        r = ImportaLineas(*gConexion, "CLIENTES", campos, lineas, ";", ModoErrorImportacion::DejarHastaError);
        QCOMPARE(r.insertadas, 299);
        QCOMPARE(b.filas("select count(*), max(COD_CLIENTE) from CLIENTES where COD_CLIENTE <> 1")[0],
                 (QVariantList{299, 399}));
    }

    // A broken reference is named by the error reader on both engines, and
    // reading it leaves the run's transaction sound for the next failure.
    void referenciasRotasAlDescartar_data()
    {
        QTest::addColumn<QString>("motor");
        FilasPorMotor();
    }
    void referenciasRotasAlDescartar()
    {
        QFETCH(QString, motor);
        BaseAjustes b(motor);
        // Only VAT type 1 exists, so A2 with type 9 and A4 with type 8 have no parent row while
        // the other three lines are correct.
        b.c().Execute("insert into TIPOS_IVA (COD_IVA, DESCRIPCION, IVA, RE) values (1, 'General', 21, 5.2)");
        QList<CampoImportacion> campos = CamposImportables("ARTICULOS", {});
        // The supplier takes Null, so its column can be left out. The lines have nine fields, in
        // the order of the remaining list.
        campos.removeAt(7); // COD_PROVEEDOR
        const QStringList lineas{"A1;Uno;1;2;0;5;1;1;01/01/2025", "A2;Dos;1;2;0;5;1;9;01/01/2025",
                                 "A3;Tres;1;2;0;5;1;1;01/01/2025", "A4;Cuatro;1;2;0;5;1;8;01/01/2025",
                                 "A5;Cinco;1;2;0;5;1;1;01/01/2025"};
        const auto r = ImportaLineas(b.c(), "ARTICULOS", campos, lineas, ";", ModoErrorImportacion::Descartar);
        QCOMPARE(r.insertadas, 3);
        QCOMPARE(r.fallos.size(), 2);
        for (const FalloImportacion& f : r.fallos)
            QVERIFY2(f.error.Description.contains("FK_ARTICULOS__TIPOS_IVA") && f.error.Description.contains("padre"),
                     qPrintable(f.error.Description));
        QCOMPARE(b.filas("select COD_ARTICULO from ARTICULOS order by 1"),
                 (QList<QVariantList>{{"A1"}, {"A3"}, {"A5"}}));
        // The connection goes on working inside a transaction of its own.
        Transaccion t(b.c());
        // On PostgreSQL a failed statement spoils the whole transaction unless it is fenced off,
        // for example by a savepoint. The update that follows the failed one therefore shows that
        // the error was contained and that the first update was not lost.
        b.c().Execute("update ARTICULOS set STOCK = 6 where COD_ARTICULO = 'A1'");
        QVERIFY_THROWS_EXCEPTION(ErrorBD, b.c().Execute("update ARTICULOS set COD_IVA = 7"));
        b.c().Execute("update ARTICULOS set STOCK = 7 where COD_ARTICULO = 'A3'");
        t.Confirma();
        // 6 for A1, 7 for A3 and the 5 that A5 brought from its line make 18. With either update
        // lost the sum would be lower.
        QCOMPARE(b.filas("select sum(STOCK) from ARTICULOS")[0][0].toInt(), 18);
    }

    // Texts go in as bound values: an apostrophe neither breaks the insert
    // nor turns two apostrophes into Null; accents and the separator-free
    // pieces stay exactly as in the file.
    void apostrofesYAcentosIntactos_data()
    {
        QTest::addColumn<QString>("motor");
        FilasPorMotor();
    }
    void apostrofesYAcentosIntactos()
    {
        QFETCH(QString, motor);
        BaseAjustes b(motor);
        // The second line has blanks around its code and its date, which are dropped, and a name
        // made of two blanks, which is text and stays. Its date is written with a single digit for
        // day and month.
        const QStringList lineas{"20;O'Neil;D''Arcy;'';07/03/2025", " 21 ;Muñoz Ibáñez;  ;Ç€; 7/3/2025 "};
        const auto r = ImportaLineas(*gConexion, "CLIENTES", camposClientes(kColumnasCliente), lineas, ";",
                                     ModoErrorImportacion::Cancelar);
        QVERIFY(r.fallos.isEmpty());
        QCOMPARE(clientes(b), (QStringList{"20|O'Neil|D''Arcy|''", "21|Muñoz Ibáñez|  |Ç€"}));
        // Both ways of writing the date, 07/03/2025 and 7/3/2025, must have been stored as the
        // same day, so the count is 2.
        const auto fechas = b.filas(QStringLiteral("select count(*) from CLIENTES where FECHA_ALTA = %1")
                                        .arg(gConexion->dialecto().Fecha(QDate(2025, 3, 7))));
        QCOMPARE(fechas[0][0].toInt(), 2);
    }

    // The import's COMMIT cut after it reached the server (or before), the
    // server out of reach for a moment: asked again once it is back, a
    // stored import is told as completed and one not stored as not done.
    void respuestaPerdida_data() { FilasDeConfirmacionCortada(); }
    void respuestaPerdida()
    {
        QFETCH(QString, motor);
        QFETCH(bool, llega);
        BaseAjustes b(motor);
        // The screen looks for the file in this global folder, so it is set before the form is
        // built and used again below to write the file.
        gstrRuta = b.entorno.carpeta();
        PuenteCortable puente(b.bd->origen());
        // The global connection is opened again through the relay, so that the screen's own COMMIT
        // passes through it and can be cut.
        gConexion->Open(puente.origen());
        ImportarFrm frm;
        frm.show();
        QVERIFY(QTest::qWaitForWindowActive(&frm));
        preparaPantalla(frm, QStringLiteral("PROVEEDORES"), QStringLiteral("|"));
        auto* incluidos = control<QListWidget>(&frm, "LstCampos2");
        // Row 3 is always the first field beyond the three wanted, and removing it moves the next
        // one up, so the loop ends with code, name and tax id.
        while (incluidos->count() > 3) {
            incluidos->setCurrentRow(3);
            Pulsa(control<QPushButton>(&frm, "BtnCampos", 2));
        }
        auto* posibles = control<QListWidget>(&frm, "LstCampos1");
        // The nine fields removed fill rows 0 to 8 of the other list and the date of entry is the
        // last of them. It is required, so it goes back in, and lands at the end as the fourth
        // field.
        posibles->setCurrentRow(8);
        Pulsa(control<QPushButton>(&frm, "BtnCampos", 1));
        QCOMPARE(incluidos->item(3)->text(), QStringLiteral("FECHA_ALTA"));
        escribeFichero(FicheroTraspaso(gstrRuta, "PROVEEDORES"), QByteArray("5|Uno|B-1|01/01/2024\r\n6|Dos|B-2|02/01/2024"));

        RespuestasConServidorDeVuelta respuestas(puente);
        const QStringList& textos = respuestas.textos;
        // The cut is armed only now, so that it meets the COMMIT of the import and no earlier one.
        // New connections are refused from the next line on, which keeps the server out of reach
        // once the session is cut.
        puente.Arma(llega ? PuenteCortable::Corte::TrasConfirmar : PuenteCortable::Corte::AntesDeConfirmar);
        puente.Admite(false);
        Pulsa(control<QPushButton>(&frm, "BtnImportar"));
        QTRY_VERIFY(puente.Cortado()); // the relay lets the server finish with the cut session
        puente.Admite(true);

        // Three messages are due: the question before starting, the one about the lost answer, and
        // the outcome found once the server could be asked.
        QCOMPARE(textos.size(), 3);
        QCOMPARE(textos[0], QStringLiteral("¿Seguro que desea comenzar la importación?"));
        QVERIFY2(textos[1].contains(RespuestasConServidorDeVuelta::kPregunta), qPrintable(textos[1]));
        if (llega)
            QCOMPARE(textos[2], QStringLiteral("Proceso de importación completado."));
        else
            QVERIFY2(textos[2].contains(QStringLiteral("no llegó a grabarse: repítala")), qPrintable(textos[2]));
        // The table must agree with what the user was told: both lines if the COMMIT arrived, none
        // if it did not.
        QCOMPARE(b.filas("select count(*) from PROVEEDORES")[0][0].toInt(), llega ? 2 : 0);
        // puente is a local and goes away at the end of the test, so the connection that runs
        // through it is closed while it still exists.
        gConexion->Close();
    }

    // The tax id is offered under the shop's word and stored in CIF; the
    // screen runs the import with the keys and answers with its messages.
    void pantallaPalabraDelCifYMensajes_data()
    {
        QTest::addColumn<QString>("motor");
        FilasPorMotor();
    }
    void pantallaPalabraDelCifYMensajes()
    {
        QFETCH(QString, motor);
        BaseAjustes b(motor);
        gstrRuta = b.entorno.carpeta();
        // Set before the form is built, so that its list of fields can show this word in place of
        // the column name CIF.
        gstrOpcionCIF = QStringLiteral("NIF");
        ImportarFrm frm;
        frm.show();
        QVERIFY(QTest::qWaitForWindowActive(&frm));
        QVERIFY(control<QLabel>(&frm, "Label1")->text().contains(gstrRuta));
        preparaPantalla(frm, QStringLiteral("PROVEEDORES"), QStringLiteral("|"));
        auto* incluidos = control<QListWidget>(&frm, "LstCampos2");
        QCOMPARE(incluidos->count(), 12);
        QCOMPARE(incluidos->item(2)->text(), QStringLiteral("NIF"));
        // Keep only the first three fields: code, name and tax id.
        while (incluidos->count() > 3) {
            incluidos->setCurrentRow(3);
            Pulsa(control<QPushButton>(&frm, "BtnCampos", 2));
        }
        QCOMPARE(control<QListWidget>(&frm, "LstCampos1")->item(8)->text(), QStringLiteral("FECHA_ALTA"));
        // FECHA_ALTA is required, so the file must hold it: put it back.
        auto* posibles = control<QListWidget>(&frm, "LstCampos1");
        posibles->setCurrentRow(8);
        Pulsa(control<QPushButton>(&frm, "BtnCampos", 1));
        // A field put back goes to the end of the list, so the lines of the file must be code,
        // name, tax id and date.
        QCOMPARE(incluidos->item(3)->text(), QStringLiteral("FECHA_ALTA"));

        const QString ruta = FicheroTraspaso(gstrRuta, "PROVEEDORES");
        // Written as UTF-8, with a good first line and a second one whose day is 99; the same file
        // serves the cancelling run and the skipping one.
        escribeFichero(ruta, QStringLiteral("5|Café L'Àngel|B-1|01/01/2024\r\n6|Dos|B-2|99/01/2024").toUtf8());
        // The answer is set before the press, because the question comes up while the button is
        // still being handled.
        b.guion.Responde(vbYes);
        Pulsa(control<QPushButton>(&frm, "BtnImportar"));
        QCOMPARE(b.guion.textos.size(), 2);
        QCOMPARE(b.guion.textos[0], QStringLiteral("¿Seguro que desea comenzar la importación?"));
        // The second button is the default one, so pressing Enter without reading answers No.
        QCOMPARE(b.guion.botones[0], vbYesNo | vbQuestion | vbDefaultButton2);
        QCOMPARE(b.guion.textos[1], QStringLiteral("Error en la línea 2 del fichero: El campo FECHA_ALTA debe llevar una "
                                                   "fecha (día/mes/año) y lleva «99/01/2024».\r\n\r\nLa línea es: "
                                                   "6|Dos|B-2|99/01/2024\r\n"));
        QCOMPARE(b.filas("select count(*) from PROVEEDORES")[0][0].toInt(), 0); // first mode: nothing kept

        // Option 2 skips bad lines. The file has not changed, but now the first line is kept and
        // there is a third message, the completion, after the question and the error.
        control<QRadioButton>(&frm, "Opt", 2)->click();
        // The recorded messages are cleared before each run, so that index 0 is again the question
        // and index 1 the first message after it.
        b.guion.textos.clear();
        Pulsa(control<QPushButton>(&frm, "BtnImportar"));
        QCOMPARE(b.guion.textos.size(), 3);
        QCOMPARE(b.guion.textos[2], QStringLiteral("Proceso de importación completado."));
        QCOMPARE(b.filas("select COD_PROVEEDOR, RAZON_SOCIAL, CIF from PROVEEDORES"),
                 (QList<QVariantList>{{5, QStringLiteral("Café L'Àngel"), QStringLiteral("B-1")}}));

        // Again: the key is repeated now, and the error reader says so.
        b.guion.textos.clear();
        Pulsa(control<QPushButton>(&frm, "BtnImportar"));
        QVERIFY2(b.guion.textos[1].startsWith("Error en la línea 1 del fichero: "), qPrintable(b.guion.textos[1]));
        QVERIFY2(b.guion.textos[1].endsWith("Ese dato ya existe."), qPrintable(b.guion.textos[1]));

        // An empty file, whatever the mode, says so and goes back to the first option.
        escribeFichero(ruta, QByteArray());
        b.guion.textos.clear();
        Pulsa(control<QPushButton>(&frm, "BtnImportar"));
        QCOMPARE(b.guion.textos.value(1), QStringLiteral("El archivo no contiene ningún dato.\r\n\r\n"));
        // Option 2 had been chosen, so finding option 0 checked shows that the screen itself put
        // it back.
        QVERIFY(control<QRadioButton>(&frm, "Opt", 0)->isChecked());

        // A missing file: its error, nothing else.
        QFile::remove(ruta);
        // The two messages expected here are the question and the error: neither an empty-file
        // notice nor a completion may follow.
        b.guion.textos.clear();
        Pulsa(control<QPushButton>(&frm, "BtnImportar"));
        QCOMPARE(b.guion.textos.size(), 2);
        QVERIFY2(b.guion.textos[1].startsWith("No se puede abrir el fichero " + ruta), qPrintable(b.guion.textos[1]));

        // No answer, no run; no fields, nothing to import.
        b.guion.textos.clear();
        // After a No the question is the only message.
        b.guion.Responde(vbNo);
        Pulsa(control<QPushButton>(&frm, "BtnImportar"));
        QCOMPARE(b.guion.textos.size(), 1);
        // Button 3 takes out all the fields, and with none left the button that removes one has to
        // be disabled. The import then complains about the missing fields in its second message,
        // after the question.
        Pulsa(control<QPushButton>(&frm, "BtnCampos", 3));
        QVERIFY(!control<QPushButton>(&frm, "BtnCampos", 2)->isEnabled());
        b.guion.textos.clear();
        Pulsa(control<QPushButton>(&frm, "BtnImportar"));
        QCOMPARE(b.guion.textos.value(1), QStringLiteral("No ha seleccionado ningún campo para incluir en el fichero."));

        // F1 points to the explanation in the program folder.
        b.guion.textos.clear();
        control<QComboBox>(&frm, "CmbSep")->setFocus();
        // The key goes to whichever widget holds the focus, as a real key press would, and the
        // help must be the only message.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
        QCOMPARE(b.guion.textos, QStringList{"Para obtener una explicación detallada de la importación de datos, consulte "
                                             "el archivo 'Importación de Datos.txt' que encontrará en el directorio de la "
                                             "aplicación."});
    }
};

// Makes the main function, with the application object that widgets need, and runs the slots. The
// moc output is included below because the Q_OBJECT class is declared in a .cpp file and not in a
// header.
QTEST_MAIN(TestImportar)
#include "tst_importar.moc"
