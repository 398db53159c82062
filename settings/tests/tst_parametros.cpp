/*
 * Exercises the settings screen and the code beneath it that checks and stores values in table
 * PARAMETROS. The tests work at three depths: CompruebaParametros on a plain ValoresParametros,
 * SentenciaParametros and GrabaParametros for the stored form, and ParametrosFrm driven by key
 * presses and clicks. A test that needs a database builds a BaseAjustes first; it gives the
 * connection, and its guion.textos collects the messages shown. The form loads in its constructor,
 * so rows, settings and globals must be in place before it is built. Messages from loading are
 * cleared before a save, so that what remains belongs to the save alone.
 */
#include "core/AyudaFrm.h"
#include "core/ClaveMod.h"
#include "core/ListaBuscada.h"
#include "platform/Ajustes.h"
#include "platform/Regional.h"
#include "settings/ParametrosDatos.h"
#include "settings/ParametrosFrm.h"
#include "settings/tests/BaseAjustes.h"
#include "testsupport/Teclado.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {
// The tests reach these boxes by index: 0 password, 1 its repeat, 2 maximum of records, 3 sale
// quantity, 4 clerk code, 5 payment code, 6 customer code, 7 code format, 9 closing phrase.
// Renumbering them in the form breaks most tests here.
QLineEdit* txts(const QWidget* w, int i) { return Control<QLineEdit>(w, "Txts", i); }
// The index is the same as in ValoresParametros::papel: 0 rows, 1 columns, 2 width, 3 height.
QLineEdit* eti(const QWidget* w, int i) { return Control<QLineEdit>(w, "TxtEti", i); }
// These buttons work in yes/no pairs where the tests use them: 0 and 1 decide whether to ask
// before printing a ticket, 8 and 9 whether codes are automatic.
QRadioButton* opt(const QWidget* w, int i) { return Control<QRadioButton>(w, "Opt", i); }
// The default index of -1 is for a check box that stands alone; ChkRest passes a real index, 0 to
// 11.
QCheckBox* chk(const QWidget* w, const char* nombre, int i = -1) { return Control<QCheckBox>(w, nombre, i); }
QComboBox* cmb(const QWidget* w, const char* nombre) { return Control<QComboBox>(w, nombre); }


// Values that pass every check.
ValoresParametros validos()
{
    // Tests change one or two fields of this set, so a message can only come from what they
    // changed. Fields not set here keep the defaults of the struct.
    ValoresParametros v;
    v.maxRows = QStringLiteral("0");
    v.cantidadVenta = QStringLiteral("1");
    v.lineasCorte = QStringLiteral("8");
    // Rows, columns, width and height, in that order. The first two must be whole and above zero;
    // the last two are centimetres and may have decimals.
    v.papel = {QStringLiteral("11"), QStringLiteral("4"), QStringLiteral("4"), QStringLiteral("2")};
    // While this is true the format below is checked and must be made of zeros; when false the
    // format is ignored.
    v.codArtAuto = true;
    v.formatoArt = QStringLiteral("000000");
    return v;
}

// The tests read these columns by position, for instance 0 the password, 6 the CIF word, 8 the
// width and 13 the cash access. A column added anywhere but at the end shifts those numbers.
const QString kCampos = QStringLiteral(
    "select PALABRA_CLAVE, MAXROWS, FORMATO_ART, FRASE_FINAL, FRASE_FINAL_2, OPCION_IVA, OPCION_CIF, OPCION_TICKET, "
    "PAPEL_ANCHO, DEPENDIENTE_DEFECTO, CLIENTE_DEFECTO, COD_ART_AUTO, ARQUEO_CIEGO, ACCESO_CAJA, FRASE_PIE_FACTURA, "
    "AVISAR_STOCK from PARAMETROS");

// Only the start of the note, so it is compared with startsWith. It appears before the save when
// automatic codes are on.
const QString kNota = QStringLiteral("Ha seleccionado usted el uso de códigos autonuméricos.");
// The full text of the success message. Tests look for it as the last message, because the note
// about automatic codes may come before it.
const QString kHecho = QStringLiteral("Datos actualizados. Reinicie la aplicación para que los cambios surtan efecto.");
}

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// one it is named after. Q_OBJECT inside a .cpp is why the moc output is included at the bottom.
class TestParametros : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the tests; if it fails, Qt Test runs none of them.
    void initTestCase() { QVERIFY(PreparaListas()); }
    // Runs before each test and each data row, so a changed separator cannot leak into the next
    // one. Sizes such as "4,85" depend on the decimal comma.
    void init() { Regional::FijaSeparadores(QLatin1Char(','), QLatin1Char('.')); }

    // Here campo is a tag that the test turns into a field, and an empty mensaje means the values
    // pass. Rows with two faults fix which check comes first.
    void comprobacionesEnSuOrden_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("mensaje");
        const QString clave = QStringLiteral("La palabra clave no coincide con la repetición.");
        const QString papel = QStringLiteral("Los campos de Tipo de Papel no pueden quedar vacíos.");
        const QString cero = QStringLiteral("Filas y columnas no pueden ser 0.");
        QTest::newRow("clave sin repetir") << "clave" << "Secreto" << clave;
        // The test pairs this "x" with the password "X", so the comparison must respect case.
        QTest::newRow("repetición en otra caja de letra") << "repeticion" << "x" << clave;
        // Both the password and the maximum are wrong here, and only the password message may come
        // back.
        QTest::newRow("clave y máximo vacío: solo la clave") << "clave+max" << "abc" << clave;
        // The tag clave+rep puts the same text in both boxes, so the comparison passes and the
        // check of the characters is reached.
        QTest::newRow("clave no admitida") << "clave+rep" << QStringLiteral("ħola") << QString::fromUtf8(MensajeClaveNoAdmitida);
        // Each of these was stored and then could not be read at the next start.
        QTest::newRow("clave con NUL pegado") << "clave+rep" << (QStringLiteral("ab") + QChar(0) + QStringLiteral("c"))
                                              << QString::fromUtf8(MensajeClaveNoAdmitida);
        QTest::newRow("clave con tabulador") << "clave+rep" << QStringLiteral("a\tb") << QString::fromUtf8(MensajeClaveNoAdmitida);
        QTest::newRow("clave con salto de línea") << "clave+rep" << QStringLiteral("ab\n") << QString::fromUtf8(MensajeClaveNoAdmitida);
        QTest::newRow("máximo vacío") << "maxRows" << "" << QStringLiteral("El campo 'Nº máximo de registros' no puede quedar vacío.");
        QTest::newRow("cantidad vacía") << "cantidad" << "" << QStringLiteral("El campo 'Cantidad Venta por defecto' no puede quedar vacío.");
        QTest::newRow("líneas vacías") << "lineas" << "" << QStringLiteral("El campo 'Líneas a añadir para corte del ticket' no puede quedar vacío.");
        QTest::newRow("filas vacías") << "papel0" << "" << papel;
        QTest::newRow("alto vacío") << "papel3" << "" << papel;
        // A number box holding what is not a number says which box and why.
        QTest::newRow("máximo con letras") << "maxRows" << "1O0" << QStringLiteral("El campo 'Nº máximo de registros' debe ser un número entero escrito solo con cifras (no \"1O0\").");
        QTest::newRow("cantidad negativa") << "cantidad" << "-1" << QStringLiteral("El campo 'Cantidad Venta por defecto' debe ser un número entero escrito solo con cifras (no \"-1\").");
        // Only digits, yet refused: 99999999999 is beyond the 2147483647 that a 32-bit integer
        // holds, so the check must convert the text and not just look at its characters.
        QTest::newRow("líneas enormes") << "lineas" << "99999999999" << QStringLiteral("El campo 'Líneas a añadir para corte del ticket' debe ser un número entero escrito solo con cifras (no \"99999999999\").");
        // Rows must be whole, while a height of "2,75" is accepted further down.
        QTest::newRow("filas decimales") << "papel0" << "2,5" << QStringLiteral("El campo 'Filas del Tipo de Papel' debe ser un número entero escrito solo con cifras (no \"2,5\").");
        QTest::newRow("ancho con letras") << "papel2" << "dos" << QStringLiteral("El campo 'Ancho del Tipo de Papel' debe ser una medida en centímetros, como 2,50 (no \"dos\").");
        QTest::newRow("ancho negativo pegado") << "papel2" << "-4" << QStringLiteral("El campo 'Ancho del Tipo de Papel' debe ser una medida en centímetros, como 2,50 (no \"-4\").");
        QTest::newRow("alto negativo pegado") << "papel3" << "-0,5" << QStringLiteral("El campo 'Alto del Tipo de Papel' debe ser una medida en centímetros, como 2,50 (no \"-0,5\").");
        QTest::newRow("formato con otras cifras pegadas") << "formato" << "000500" << QStringLiteral("El campo 'Formato' solo admite ceros, uno por cada cifra del código (no \"000500\").");
        QTest::newRow("formato con letras pegadas") << "formato" << "00x" << QStringLiteral("El campo 'Formato' solo admite ceros, uno por cada cifra del código (no \"00x\").");
        // An empty format passes here only because the tag also turns automatic codes off.
        QTest::newRow("sin códigos automáticos el formato no cuenta") << "sinAuto" << "" << QString();
        QTest::newRow("alto decimal vale") << "papel3" << "2,75" << QString();
        QTest::newRow("filas 0") << "papel0" << "0" << cero;
        // "00" is refused like "0", so the zero check goes by the value and not by the text.
        QTest::newRow("filas 00") << "papel0" << "00" << cero;
        QTest::newRow("columnas 0") << "papel1" << "0" << cero;
        // The zero check covers rows and columns only; a width of 0 passes.
        QTest::newRow("ancho 0 vale") << "papel2" << "0" << QString();
        // A quote is a valid password character, so storing it has to cope with it.
        QTest::newRow("clave repetida igual") << "clave+rep" << "O'k" << QString();
        QTest::newRow("todo bien") << "" << "" << QString();
    }
    void comprobacionesEnSuOrden()
    {
        QFETCH(QString, campo);
        QFETCH(QString, valor);
        QFETCH(QString, mensaje);
        ValoresParametros v = validos();
        if (campo == QLatin1String("clave"))
            v.palabraClave = valor;
        else if (campo == QLatin1String("repeticion"))
            v.palabraClave = QStringLiteral("X"), v.repeticion = valor;
        else if (campo == QLatin1String("clave+max"))
            v.palabraClave = valor, v.maxRows.clear();
        else if (campo == QLatin1String("clave+rep"))
            v.palabraClave = valor, v.repeticion = valor;
        else if (campo == QLatin1String("maxRows"))
            v.maxRows = valor;
        else if (campo == QLatin1String("cantidad"))
            v.cantidadVenta = valor;
        else if (campo == QLatin1String("lineas"))
            v.lineasCorte = valor;
        else if (campo == QLatin1String("formato"))
            v.formatoArt = valor;
        else if (campo == QLatin1String("sinAuto"))
            v.codArtAuto = false, v.formatoArt = valor;
        else if (campo.startsWith(QLatin1String("papel")))
            v.papel[size_t(campo.back().digitValue())] = valor;
        QCOMPARE(CompruebaParametros(v), mensaje);
    }

    void sentenciaGuardaLosTextosTalCual_data()
    {
        QTest::addColumn<QString>("motor");
        // The motor column has to be declared before this call, which fills it with the engines to
        // test.
        FilasPorMotor();
    }
    void sentenciaGuardaLosTextosTalCual()
    {
        QFETCH(QString, motor);
        BaseAjustes b(motor);
        ValoresParametros v = validos();
        v.palabraClave = v.repeticion = QStringLiteral("O'Neill'12"); // ten characters
        // The phrase has 16 characters, so 16 copies make 256 and the cut leaves 255, the most
        // that box 9 accepts. The quotes would end an SQL text early if they were not escaped.
        v.fraseFinal = QString(QStringLiteral("Vuelva 'pronto' ")).repeated(16).left(255);
        // The spaces at both ends must come back too; a trim on the way in or out would fail the
        // comparison.
        v.fraseFinal2 = QStringLiteral("  it's ");
        v.opcionIVA = QStringLiteral("I'G'I'C'");
        v.opcionCIF = QStringLiteral("N'IF");
        // Two characters repeated 20 times fill the 40 that box 11 allows, half of them quotes, so
        // escaping must not count against the length of the column.
        v.opcionTicket = QString(QStringLiteral("d'")).repeated(20);
        v.formatoArt = QStringLiteral("000000000");
        // The text has a decimal comma and the column must hold the number 4.5, so the conversion
        // has to follow the separators set in init().
        v.papel[2] = QStringLiteral("4,5");
        v.dependiente = QStringLiteral("3");
        v.arqueoCiego = true;
        // Entry 7 of the access list is the one stored in ACCESO_CAJA, read back below as "S".
        v.acceso[7] = true;
        v.dtoTicket = true;
        GrabaParametros(b.c(), v);

        auto filas = b.filas(kCampos);
        QCOMPARE(filas.size(), 1);
        QVariantList f = filas[0];
        // TransformaClave(true, ...) gives the text the column holds and TransformaClave(false,
        // ...) turns it back. Both results are dereferenced, so they must hold a value for this
        // password.
        QCOMPARE(f[0].toString(), *TransformaClave(true, v.palabraClave));
        QCOMPARE(*TransformaClave(false, f[0].toString()), v.palabraClave);
        QCOMPARE(f[1].toInt(), 0);
        QCOMPARE(f[2].toString(), v.formatoArt);
        QCOMPARE(f[3].toString(), v.fraseFinal);
        QCOMPARE(f[4].toString(), v.fraseFinal2);
        QCOMPARE(f[5].toString(), v.opcionIVA);
        QCOMPARE(f[6].toString(), v.opcionCIF);
        QCOMPARE(f[7].toString(), v.opcionTicket);
        QCOMPARE(f[8].toDouble(), 4.5);
        QCOMPARE(f[9].toInt(), 3);
        // No customer was set, and an empty code is stored as Null rather than as 0.
        QVERIFY(f[10].isNull());
        QCOMPARE(f[11].toString(), QStringLiteral("S"));
        QCOMPARE(f[12].toString(), QStringLiteral("S"));
        QCOMPARE(f[13].toString(), QStringLiteral("S"));
        // The two machine options are kept outside PARAMETROS: GrabaParametros writes them as "1"
        // or "0" under Config and also updates the globals, so the running program sees them at
        // once.
        QCOMPARE(GetSetting(QStringLiteral("Config"), QStringLiteral("DtoTicket")), QStringLiteral("1"));
        QCOMPARE(GetSetting(QStringLiteral("Config"), QStringLiteral("SeparacionArt")), QStringLiteral("0"));
        QVERIFY(gblnDtoTicket);
        QVERIFY(!gblnSeparacionArt);

        // A new row starts the invoice flags as "no", so that no start reports them.
        QCOMPARE(b.filas(QStringLiteral("select PIE_FACTURA, LOGO_FACTURA from PARAMETROS")),
                 (QList<QVariantList>{{QStringLiteral("N"), QStringLiteral("N")}}));

        // Update: every row takes the values; the invoice settings are left alone.
        b.c().Execute(QStringLiteral("update PARAMETROS set FRASE_PIE_FACTURA = 'Pie', PIE_FACTURA = 'S'"));
        // The table now has two rows, which lets the next save show that an update reaches both
        // and inserts no third.
        b.c().Execute(QStringLiteral("insert into PARAMETROS (MAXROWS) values (9)"));
        // The empty password and the empty second phrase must replace the earlier texts with Null,
        // not leave them as they were.
        v.palabraClave = v.repeticion = QString();
        v.fraseFinal2.clear();
        v.maxRows = QStringLiteral("250");
        GrabaParametros(b.c(), v);
        filas = b.filas(kCampos);
        QCOMPARE(filas.size(), 2);
        for (const QVariantList& g : filas) {
            QVERIFY(g[0].isNull());
            QCOMPARE(g[1].toInt(), 250);
            QCOMPARE(g[3].toString(), v.fraseFinal);
            QVERIFY(g[4].isNull());
        }
        // Only the first row was given PIE_FACTURA 'S', so exactly one row must match, with its
        // footer untouched by the save.
        QCOMPARE(b.filas(QStringLiteral("select FRASE_PIE_FACTURA from PARAMETROS where PIE_FACTURA = 'S'")),
                 (QList<QVariantList>{{QStringLiteral("Pie")}}));
    }

    void numeroQueNoLoEsNoLlegaALaSentencia()
    {
        ValoresParametros v = validos();
        v.maxRows = QStringLiteral("1 or 1=1"); // a paste bypasses the key filter
        // No database is opened: the exception must come while the statement is being built,
        // before there is anything to run. The second argument is true here and false below, so
        // both forms of the statement are covered.
        QVERIFY_THROWS_EXCEPTION(ErrorBD, SentenciaParametros(v, true));
        v = validos();
        // Two points make this no number at all, so it must be refused whatever the separator is.
        v.papel[2] = QStringLiteral("4.5.1");
        QVERIFY_THROWS_EXCEPTION(ErrorBD, SentenciaParametros(v, false));
    }

    void pantallaMuestraLoGuardadoYLoVuelveAGuardarIgual_data()
    {
        QTest::addColumn<QString>("motor");
        FilasPorMotor();
    }
    void pantallaMuestraLoGuardadoYLoVuelveAGuardarIgual()
    {
        QFETCH(QString, motor);
        BaseAjustes b(motor);
        ValoresParametros v = validos();
        v.palabraClave = v.repeticion = QStringLiteral("Cl'ave");
        // Four characters repeated 64 times make 256, cut to the 255 the box can show, so that a
        // load and save at full length loses nothing.
        v.fraseFinal = QString(QStringLiteral("a'b ")).repeated(64).left(255);
        v.opcionIVA = QStringLiteral("IG'IC");
        v.opcionTicket = QStringLiteral("Ticket 'simple'");
        v.formaPago = QStringLiteral("2");
        v.papel[2] = QStringLiteral("4,85");
        v.imprimirTickets = true;
        GrabaParametros(b.c(), v);
        // Taken before the form opens, to be compared with the table after a save in which nothing
        // was edited.
        const auto antes = b.filas(kCampos);

        ParametrosFrm frm;
        frm.show();
        // Focus and key events need an active window, so the tests that press keys wait for it
        // first.
        QVERIFY(QTest::qWaitForWindowActive(&frm));
        // A complete row must load without a message; if one appears, its text is printed as the
        // failure.
        QVERIFY2(b.guion.textos.isEmpty(), qPrintable(b.guion.textos.join('|')));
        // The password is shown as it was typed, so the form has undone the stored transformation.
        QCOMPARE(txts(&frm, 0)->text(), QStringLiteral("Cl'ave"));
        QCOMPARE(txts(&frm, 1)->text(), QStringLiteral("Cl'ave"));
        QVERIFY(!txts(&frm, 1)->isEnabled()); // opens only when the password is retyped
        QCOMPARE(txts(&frm, 9)->text(), v.fraseFinal);
        QCOMPARE(txts(&frm, 10)->text(), QStringLiteral("IG'IC"));
        QCOMPARE(txts(&frm, 13)->text(), QStringLiteral("CIF")); // Null shows the default word
        QCOMPARE(txts(&frm, 11)->text(), QStringLiteral("Ticket 'simple'"));
        // The stored payment code "2" selects the entry with that code, and the list shows its
        // name.
        QCOMPARE(cmb(&frm, "CmbFPago")->currentText(), QStringLiteral("Vale de Compra"));
        QCOMPARE(eti(&frm, 2)->text(), QStringLiteral("4,85"));
        QVERIFY(opt(&frm, 8)->isChecked());

        Pulsa(Control<QPushButton>(&frm, "BtnGrabar"));
        QCOMPARE(frm.result(), int(QDialog::Accepted));
        // Two messages are expected because automatic codes are on: the note first, then the
        // success text.
        QCOMPARE(b.guion.textos.size(), 2);
        QVERIFY(b.guion.textos[0].startsWith(kNota));
        QCOMPARE(b.guion.textos[1], kHecho);
        QCOMPARE(b.guion.titulos[1], QStringLiteral("Configuración de la Aplicación"));
        auto despues = b.filas(kCampos);
        QCOMPARE(despues[0][6].toString(), QStringLiteral("CIF")); // a Null word came back as its default
        // The CIF word is the one accepted difference. Putting the old Null back lets a single
        // comparison cover the other columns.
        despues[0][6] = antes[0][6];
        QCOMPARE(despues, antes);
    }

    void tablaVaciaProponeSusValores_data()
    {
        QTest::addColumn<bool>("conNombres");
        QTest::newRow("con TIENDA, CONTADO y VARIOS") << true;
        QTest::newRow("sin ellos") << false;
    }
    void tablaVaciaProponeSusValores()
    {
        QFETCH(bool, conNombres);
        BaseAjustes b(QStringLiteral("sqlite"));
        // The stored option says yes while the global in memory says no; the last checks of this
        // test tell which of the two the form reads.
        SaveSetting(QStringLiteral("Config"), QStringLiteral("DtoTicket"), QStringLiteral("1"));
        // The built-in rows carry the default names; give them others so that
        // each case decides which names exist.
        b.c().Execute(QStringLiteral("update DEPENDIENTES set NOMBRE = 'CAJA' where COD_DEPENDIENTE = 1"));
        b.c().Execute(QStringLiteral("update FORMAS_PAGO set DESCRIPCION = 'Efectivo' where COD_FORMA_PAGO = 1"));
        b.c().Execute(QStringLiteral("update CLIENTES set APELLIDOS = 'MOSTRADOR' where COD_CLIENTE = 1"));
        if (conNombres) {
            // The dialect writes the date, since its literal form depends on the engine.
            const QString hoy = b.c().dialecto().Fecha(QDate(2024, 1, 2));
            b.c().Execute(QStringLiteral("insert into DEPENDIENTES (COD_DEPENDIENTE, NOMBRE, FECHA_ALTA, BAJA) values (3, 'TIENDA', %1, 'N')").arg(hoy));
            b.c().Execute(QStringLiteral("insert into FORMAS_PAGO (COD_FORMA_PAGO, DESCRIPCION) values (5, 'CONTADO')"));
            b.c().Execute(QStringLiteral("insert into CLIENTES (COD_CLIENTE, APELLIDOS, CIF, FECHA_ALTA, BAJA) values (7, 'VARIOS', '', %1, 'N')").arg(hoy));
        }
        // The form is not shown in this test; construction alone fills the controls.
        ParametrosFrm frm;
        if (conNombres) {
            QVERIFY2(b.guion.textos.isEmpty(), qPrintable(b.guion.textos.join('|')));
            // The proposed code is looked up by name: TIENDA was inserted with code 3, so 3
            // appears and not the usual 1.
            QCOMPARE(txts(&frm, 4)->text(), QStringLiteral("3"));
            QCOMPARE(cmb(&frm, "CmbDep")->currentText(), QStringLiteral("TIENDA"));
            QCOMPARE(txts(&frm, 5)->text(), QStringLiteral("5"));
            QCOMPARE(txts(&frm, 6)->text(), QStringLiteral("7"));
            // The trailing space belongs to the entry: surname and first name are joined with a
            // space, and this customer has no first name.
            QCOMPARE(cmb(&frm, "CmbCli")->currentText(), QStringLiteral("VARIOS "));
        } else {
            // Each missing name is reported; the code stays "1" and nothing is selected.
            QCOMPARE(b.guion.textos.size(), 3);
            for (const QString& t : b.guion.textos)
                QVERIFY(t.startsWith(QStringLiteral("Se produjo un error: ")));
            // The clerk is looked up before the payment form and the customer, so its message
            // comes first.
            QVERIFY(b.guion.textos[0].contains(QStringLiteral("TIENDA")));
            for (int i = 4; i <= 6; ++i)
                QCOMPARE(txts(&frm, i)->text(), QStringLiteral("1"));
            QCOMPARE(cmb(&frm, "CmbDep")->currentIndex(), -1);
            QCOMPARE(cmb(&frm, "CmbFPago")->currentIndex(), -1);
        }
        QCOMPARE(txts(&frm, 0)->text(), QString());
        // With no stored password the repeat box starts open; with one it starts closed until the
        // password is typed again.
        QVERIFY(txts(&frm, 1)->isEnabled());
        QCOMPARE(txts(&frm, 2)->text(), QStringLiteral("0"));
        QCOMPARE(txts(&frm, 3)->text(), QStringLiteral("1"));
        QCOMPARE(txts(&frm, 7)->text(), QStringLiteral("000000"));
        QCOMPARE(txts(&frm, 8)->text(), QStringLiteral("8"));
        // The ten leading spaces are part of the proposed phrase.
        QCOMPARE(txts(&frm, 9)->text(), QStringLiteral("          Gracias por su visita"));
        QCOMPARE(txts(&frm, 10)->text(), QStringLiteral("IVA"));
        QCOMPARE(txts(&frm, 11)->text(), QStringLiteral("Factura Simplificada"));
        QCOMPARE(txts(&frm, 12)->text(), QString());
        QCOMPARE(txts(&frm, 13)->text(), QStringLiteral("CIF"));
        const char* papel[] = {"11", "4", "4", "2"};
        for (int i = 0; i < 4; ++i)
            QCOMPARE(eti(&frm, i)->text(), QLatin1String(papel[i]));
        QVERIFY(chk(&frm, "ChkTick")->isChecked() && chk(&frm, "ChkDisplay")->isChecked());
        QVERIFY(!chk(&frm, "ChkCopia")->isChecked() && !chk(&frm, "ChkPrecio")->isChecked());
        QVERIFY(!chk(&frm, "ChkIVADesglosado")->isChecked());
        // Six buttons share one check, so the index is printed to show which one failed. Button 1
        // means not asking before printing, and 8 means automatic codes.
        for (int i : {1, 3, 5, 6, 8, 10})
            QVERIFY2(opt(&frm, i)->isChecked(), qPrintable(QString::number(i)));
        // The ask pair is usable because ticket printing is ticked by default; unticking it locks
        // the pair.
        QVERIFY(opt(&frm, 0)->isEnabled());
        for (int i = 0; i < 12; ++i)
            QVERIFY(!chk(&frm, "ChkRest", i)->isChecked());
        // The machine's options follow the program's memory, not the store (a first start).
        QVERIFY(!chk(&frm, "ChkDto")->isChecked());
        QVERIFY(!chk(&frm, "ChkSeparacion")->isChecked());
    }

    // With many customers none is read at opening: the stored default shows
    // alone; the one picked by part of its name (any case, accents or not)
    // or typed by code is the default stored.
    void clientePorDefectoBuscado_data()
    {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<bool>("porCodigo");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("codigo");
        for (const QString& m : MotoresDePrueba()) {
            // Row names must differ between engines, so each starts with the name of its engine.
            const QByteArray p = m.toLatin1() + ": ";
            QTest::newRow(p + "nombre") << m << false << "álvarez ROS" << 90;
            QTest::newRow(p + "sin acento") << m << false << "alvarez" << 90;
            QTest::newRow(p + "código") << m << true << "91" << 91;
        }
    }
    void clientePorDefectoBuscado()
    {
        QFETCH(QString, motor);
        QFETCH(bool, porCodigo);
        QFETCH(QString, texto);
        QFETCH(int, codigo);
        BaseAjustes b(motor);
        ValoresParametros v = validos();
        v.cliente = QStringLiteral("1");
        GrabaParametros(b.c(), v);
        b.c().Execute(QStringLiteral("update CLIENTES set APELLIDOS = 'MOSTRADOR' where COD_CLIENTE = 1"));
        const QString alta = b.c().dialecto().Fecha(QDate(2024, 1, 2));
        // The first arg() replaces %1 and the three-argument call then fills %2, %3 and %4 in one
        // pass.
        const QString sql = QStringLiteral("insert into CLIENTES (COD_CLIENTE, APELLIDOS, NOMBRE, CIF, FECHA_ALTA, BAJA) "
                                           "values (%1, '%2', '%3', '', %4, 'N')");
        // Codes 100 to 129 share one surname and leave 90 and 91 free for the customers the test
        // picks.
        for (int i = 0; i < 30; ++i)
            b.c().Execute(sql.arg(100 + i).arg(QStringLiteral("ALONSO"), QString::number(i), alta));
        b.c().Execute(sql.arg(90).arg(QStringLiteral("ÁLVAREZ"), QStringLiteral("Rosa"), alta));
        b.c().Execute(sql.arg(91).arg(QStringLiteral("MUÑOZ"), QStringLiteral("Íñigo"), alta));
        ParametrosFrm frm;
        frm.show();
        QVERIFY(QTest::qWaitForWindowActive(&frm));
        QComboBox* nombres = cmb(&frm, "CmbCli");
        QCOMPARE(nombres->count(), 1);
        QCOMPARE(nombres->currentText(), QStringLiteral("MOSTRADOR "));
        if (porCodigo) {
            escribe(txts(&frm, 6), texto);
            // Leaving the box is what makes a typed code be looked up, so the Tab is needed before
            // the save.
            QTest::keyClick(txts(&frm, 6), Qt::Key_Tab);
        } else {
            // Thirty ALONSO rows match "al", and so does ÁLVAREZ when accents are ignored, but the
            // list must stop at kFilas. The longer text then narrows it: "álvarez ROS" runs from
            // the surname into the first name Rosa.
            eligeEnLista(nombres, "al");
            QCOMPARE(nombres->count(), ListaBuscada::kFilas);
            eligeEnLista(nombres, texto);
        }
        QCOMPARE(txts(&frm, 6)->text(), QString::number(codigo));
        b.guion.textos.clear();
        Pulsa(Control<QPushButton>(&frm, "BtnGrabar"));
        QVERIFY2(!b.guion.textos.isEmpty() && b.guion.textos.last() == kHecho, qPrintable(b.guion.textos.join('|')));
        QCOMPARE(b.filas(QStringLiteral("select CLIENTE_DEFECTO from PARAMETROS"))[0][0].toInt(), codigo);
    }

    // Direct SQL puts in values the form has to survive: Nulls, a letter that is neither S nor N,
    // and a clerk that does not exist. Loading must report what it cannot use, and saving must
    // leave proper values.
    void filaGuardadaConValoresRaros()
    {
        BaseAjustes b(QStringLiteral("sqlite"));
        GrabaParametros(b.c(), validos());
        b.c().Execute(QStringLiteral("update PARAMETROS set OPCION_CIF = Null, OPCION_IVA = 'IGIC', COD_ART_AUTO = 'N', "
                                     "FORMATO_ART = '0000', IMPRIMIR_TICKETS = 'N', PREGUNTA_IMPRIMIR_TICKET = 'S', "
                                     "ARQUEO_CIEGO = 'X', AVISAR_STOCK = Null, PAPEL_ANCHO = Null, DEPENDIENTE_DEFECTO = 99"));
        // Set before the form is built, because the form takes this box from the global while
        // loading.
        gblnDtoTicket = true;
        ParametrosFrm frm;
        // The clerk that does not exist, the Null size and the Null option, in load order.
        QCOMPARE(b.guion.textos.size(), 3);
        QVERIFY(b.guion.textos[0].contains(QStringLiteral("99")));
        QVERIFY(b.guion.textos[1].contains(QStringLiteral("PAPEL_ANCHO")));
        QVERIFY(b.guion.textos[2].contains(QStringLiteral("AVISAR_STOCK")));
        QCOMPARE(txts(&frm, 10)->text(), QStringLiteral("IGIC"));
        QCOMPARE(txts(&frm, 13)->text(), QStringLiteral("CIF"));
        QVERIFY(opt(&frm, 9)->isChecked());
        // With automatic codes off the stored "0000" is not shown; the box is emptied and locked.
        QCOMPARE(txts(&frm, 7)->text(), QString());
        QVERIFY(!txts(&frm, 7)->isEnabled());
        // The stored "S" still marks the button although printing is off. The pair is only locked,
        // so the choice survives the save.
        QVERIFY(opt(&frm, 0)->isChecked());
        QVERIFY(!opt(&frm, 0)->isEnabled() && !opt(&frm, 1)->isEnabled());
        // The "X" and the Null leave their two pairs with no button chosen. The save then writes
        // "N" for both.
        QVERIFY(!opt(&frm, 4)->isChecked() && !opt(&frm, 5)->isChecked());
        QVERIFY(!opt(&frm, 10)->isChecked() && !opt(&frm, 11)->isChecked());
        QCOMPARE(eti(&frm, 2)->text(), QStringLiteral("4,85")); // the design's value
        QCOMPARE(cmb(&frm, "CmbDep")->currentIndex(), -1);
        QVERIFY(chk(&frm, "ChkDto")->isChecked());

        b.guion.textos.clear();
        // The slot is called directly, as the form was not shown and there is no button to click
        // on screen.
        frm.BtnGrabar_Click();
        QCOMPARE(b.guion.textos, QStringList{kHecho}); // no note: automatic codes are off
        const auto f = b.filas(QStringLiteral("select ARQUEO_CIEGO, AVISAR_STOCK, PREGUNTA_IMPRIMIR_TICKET, FORMATO_ART, PAPEL_ANCHO from PARAMETROS"))[0];
        QCOMPARE(f[0].toString(), QStringLiteral("N"));
        QCOMPARE(f[1].toString(), QStringLiteral("N"));
        QCOMPARE(f[2].toString(), QStringLiteral("S")); // kept while disabled
        // The box was empty because automatic codes are off, so the save replaces the earlier
        // "0000" with Null.
        QVERIFY(f[3].isNull());
        QCOMPARE(f[4].toDouble(), 4.85);
    }

    // A paste passes no key filter: what the boxes would refuse as keys is
    // refused at the save, and nothing is stored.
    void pegadoQueLasTeclasNoAdmitenNoSeGuarda_data()
    {
        QTest::addColumn<QString>("caja");
        QTest::addColumn<QString>("pegado");
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("formato") << "Txts7" << "12" << QStringLiteral("El campo 'Formato' solo admite ceros, uno por cada cifra del código (no \"12\").");
        QTest::newRow("ancho") << "TxtEti2" << "-4" << QStringLiteral("El campo 'Ancho del Tipo de Papel' debe ser una medida en centímetros, como 2,50 (no \"-4\").");
    }
    void pegadoQueLasTeclasNoAdmitenNoSeGuarda()
    {
        QFETCH(QString, caja);
        QFETCH(QString, pegado);
        QFETCH(QString, mensaje);
        BaseAjustes b(QStringLiteral("sqlite"));
        ParametrosFrm frm;
        frm.show();
        QVERIFY(QTest::qWaitForWindowActive(&frm));
        // The last character of the name is the index, so this scheme reaches boxes 0 to 9 only.
        QLineEdit* destino = caja.startsWith(QLatin1String("TxtEti")) ? eti(&frm, caja.back().digitValue())
                                                                      : txts(&frm, caja.back().digitValue());
        destino->setFocus();
        // Selecting everything first makes the paste replace the text instead of adding to it.
        QTest::keyClick(destino, Qt::Key_A, Qt::ControlModifier);
        QApplication::clipboard()->setText(pegado);
        QTest::keyClick(destino, Qt::Key_V, Qt::ControlModifier);
        // The paste must get into the box whole; otherwise the refusal below would prove nothing
        // about the save.
        QCOMPARE(destino->text(), pegado);
        b.guion.textos.clear();
        Pulsa(Control<QPushButton>(&frm, "BtnGrabar"));
        // A single message, without the note about automatic codes although they are on: the
        // checks run before the note.
        QCOMPARE(b.guion.textos, QStringList{mensaje});
        QVERIFY(frm.isVisible());
        QVERIFY(b.filas(QStringLiteral("select * from PARAMETROS")).isEmpty());
    }

    // One form serves the whole test, so each block starts from what the previous one left and
    // their order matters.
    void reglasDeLosControlesConTeclas()
    {
        BaseAjustes b(QStringLiteral("sqlite"));
        ParametrosFrm frm;
        frm.show();
        QVERIFY(QTest::qWaitForWindowActive(&frm));

        // The format takes zeros only, silently, and never empties while "Si" is chosen.
        QLineEdit* formato = txts(&frm, 7);
        formato->setFocus();
        QTest::keyClick(formato, Qt::Key_End);
        // Of these three keys only the zero gets in, so six zeros become seven.
        QTest::keyClicks(formato, QStringLiteral("5a0"));
        QCOMPARE(formato->text(), QStringLiteral("0000000"));
        // Ten presses on seven zeros would empty the box, but the last zero stays.
        for (int i = 0; i < 10; ++i)
            QTest::keyClick(formato, Qt::Key_Backspace);
        QCOMPARE(formato->text(), QStringLiteral("0"));
        Pulsa(opt(&frm, 9));
        QVERIFY(opt(&frm, 9)->isChecked());
        QCOMPARE(formato->text(), QString());
        QVERIFY(!formato->isEnabled());
        // Going back to "Si" puts in a single zero, not the six it had at opening, so the format
        // is valid again at once.
        Pulsa(opt(&frm, 8));
        QCOMPARE(formato->text(), QStringLiteral("0"));
        QVERIFY(formato->isEnabled());

        // Unticking the printing keeps the ask pair's choice but locks it.
        Pulsa(chk(&frm, "ChkTick"));
        QVERIFY(!chk(&frm, "ChkTick")->isChecked());
        QVERIFY(!opt(&frm, 0)->isEnabled() && !opt(&frm, 1)->isEnabled());
        QVERIFY(opt(&frm, 1)->isChecked());

        // A code that does not exist: told, emptied, and the focus stays.
        QLineEdit* dependiente = txts(&frm, 4);
        escribe(dependiente, QStringLiteral("99"));
        QTest::keyClick(dependiente, Qt::Key_Tab);
        // Lets events queued while leaving the box run before the focus is read.
        QCoreApplication::processEvents();
        QCOMPARE(b.guion.textos.last(), QStringLiteral("No se encontró el código."));
        QCOMPARE(dependiente->text(), QString());
        QCOMPARE(QApplication::focusWidget(), dependiente);
        QCOMPARE(cmb(&frm, "CmbDep")->currentIndex(), -1);

        // A code that exists shows its name when the box is left.
        QLineEdit* forma = txts(&frm, 5);
        escribe(forma, QStringLiteral("2"));
        QTest::keyClick(forma, Qt::Key_Tab);
        QCOMPARE(cmb(&frm, "CmbFPago")->currentText(), QStringLiteral("Vale de Compra"));
        // Choosing a name writes its code.
        QComboBox* formas = cmb(&frm, "CmbFPago");
        formas->setFocus();
        // Home selects the first entry, which here is CONTADO with code 1.
        QTest::keyClick(formas, Qt::Key_Home);
        QCOMPARE(formas->currentText(), QStringLiteral("CONTADO"));
        QCOMPARE(forma->text(), QStringLiteral("1"));

        // Digits only where numbers go.
        escribe(txts(&frm, 2), QStringLiteral("1x2-3"));
        // The letter and the minus are dropped without a message, and typing goes on: "1x2-3"
        // gives 123.
        QCOMPARE(txts(&frm, 2)->text(), QStringLiteral("123"));

        // Label sizes: "." becomes the decimal comma, a second one is refused.
        escribe(eti(&frm, 2), QStringLiteral("4.5"));
        QCOMPARE(eti(&frm, 2)->text(), QStringLiteral("4,5"));
        QTest::keyClicks(eti(&frm, 2), QStringLiteral(",."));
        QCOMPARE(eti(&frm, 2)->text(), QStringLiteral("4,5"));

        // The password: a key opens the repeat box; an emptied password empties it.
        escribe(txts(&frm, 0), QStringLiteral("Nueva"));
        QVERIFY(txts(&frm, 1)->isEnabled());
        escribe(txts(&frm, 1), QStringLiteral("Nueva"));
        // An old repeat left behind would no longer match the empty password and would block the
        // save.
        escribe(txts(&frm, 0), QString());
        QCOMPARE(txts(&frm, 1)->text(), QString());
        QVERIFY(txts(&frm, 1)->isEnabled());
    }

    void claveMalRepetidaNoGuardaNada()
    {
        BaseAjustes b(QStringLiteral("sqlite"));
        ParametrosFrm frm;
        frm.show();
        QVERIFY(QTest::qWaitForWindowActive(&frm));
        b.guion.textos.clear();
        // The two differ only in the case of the first letter. The maximum is emptied as well, so
        // one message shows that checking stops at the first fault.
        escribe(txts(&frm, 0), QStringLiteral("Clave"));
        escribe(txts(&frm, 1), QStringLiteral("clave"));
        escribe(txts(&frm, 2), QString());
        Pulsa(Control<QPushButton>(&frm, "BtnGrabar"));
        QCOMPARE(b.guion.textos, QStringList{QStringLiteral("La palabra clave no coincide con la repetición.")});
        QVERIFY(frm.isVisible());
        QVERIFY(b.filas(QStringLiteral("select * from PARAMETROS")).isEmpty());
    }

    void fallidoAvisaDosVecesYQuedaAbierta()
    {
        BaseAjustes b(QStringLiteral("sqlite"));
        // The save names this column, so without it the statement fails in the database after the
        // values have passed their checks.
        b.c().Execute(QStringLiteral("alter table PARAMETROS drop column OPCION_TICKET"));
        ParametrosFrm frm;
        frm.show();
        QVERIFY(QTest::qWaitForWindowActive(&frm));
        b.guion.textos.clear();
        // Changes a machine option, so that the checks at the end can show it was not kept when
        // the database save failed.
        Pulsa(chk(&frm, "ChkDto"));
        Pulsa(Control<QPushButton>(&frm, "BtnGrabar"));
        // In order: the note on automatic codes, the error itself, and the hint that program and
        // database versions may differ.
        QCOMPARE(b.guion.textos.size(), 3);
        QVERIFY(b.guion.textos[0].startsWith(kNota));
        QVERIFY(b.guion.textos[1].startsWith(QStringLiteral("Se produjo un error: ")));
        QCOMPARE(b.guion.textos[2], QStringLiteral("Este error es posible que sea debido a que la versión de su programa y de su base de datos no sean la misma. Consulte con su distribuidor."));
        QVERIFY(frm.isVisible());
        // An empty text means the key was not written, so the settings must wait until the
        // database save has worked.
        QCOMPARE(GetSetting(QStringLiteral("Config"), QStringLiteral("DtoTicket")), QString());
        QVERIFY(!gblnDtoTicket);
    }

    // Between the load and the save another till may save the first row (two
    // first starts at once), or the row may go: the save still leaves exactly
    // one row, the one on the screen, and never says it saved when it set nothing.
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
            GrabaParametros(b.c(), validos());
        ParametrosFrm frm;
        frm.show();
        QVERIFY(QTest::qWaitForWindowActive(&frm));
        // The form has already loaded, so what it saw is now wrong: it found a row that is gone,
        // or none where there is one. The save must insert in the first case and update in the
        // second.
        b.c().Execute(habiaFila ? QStringLiteral("delete from PARAMETROS")
                                : QStringLiteral("insert into PARAMETROS (MAXROWS) values (9)"));
        escribe(txts(&frm, 2), QStringLiteral("250"));
        b.guion.textos.clear();
        Pulsa(Control<QPushButton>(&frm, "BtnGrabar"));
        QCOMPARE(frm.result(), int(QDialog::Accepted));
        QCOMPARE(b.guion.textos.last(), kHecho);
        const auto filas = b.filas(QStringLiteral("select MAXROWS, PAPEL_FILAS from PARAMETROS"));
        QCOMPARE(filas.size(), 1);
        QCOMPARE(filas[0][0].toInt(), 250);
        // The other till's row had only MAXROWS, so 11 here shows that the values on the screen
        // were written in full and not just the 250.
        QCOMPARE(filas[0][1].toInt(), 11);
    }

    void f1AbreSuAyudaYEscSaleSinGuardar()
    {
        BaseAjustes b(QStringLiteral("sqlite"));
        ParametrosFrm frm;
        frm.show();
        QVERIFY(QTest::qWaitForWindowActive(&frm));
        QList<int> paginas;
        ConductorModales conductor;
        // Registered before F1 is pressed, because a modal dialog holds up the key press until it
        // closes. The handler notes the page and rejects the dialog so the test can go on.
        conductor.al(QStringLiteral("AyudaFrm"), [&](QDialog* d) {
            paginas << qobject_cast<AyudaFrm*>(d)->pagina();
            d->reject();
        });
        QTest::keyClick(txts(&frm, 9), Qt::Key_F1);
        QTest::keyClick(chk(&frm, "ChkRest", 3), Qt::Key_F1);
        // Two different controls lead to the same page, so the help belongs to the form and not to
        // the box with the focus.
        QCOMPARE(paginas, (QList<int>{10, 10}));
        // Leaves an unsaved edit, so that Esc has something to discard.
        escribe(txts(&frm, 9), QStringLiteral("Otra frase"));
        QTest::keyClick(txts(&frm, 9), Qt::Key_Escape);
        QCOMPARE(frm.result(), int(QDialog::Rejected));
        QVERIFY(b.filas(QStringLiteral("select * from PARAMETROS")).isEmpty());
    }

    void ayudasYLongitudes()
    {
        BaseAjustes b(QStringLiteral("sqlite"));
        ParametrosFrm frm;
        QCOMPARE(frm.windowTitle(), QStringLiteral("Configuración de la Aplicación  --  F1 = Ayuda -- Cursor sobre opción para mostrar info"));
        QCOMPARE(txts(&frm, 3)->toolTip(), QStringLiteral("En la pantalla de Ventas, la cantidad que se muestra por defecto"));
        QCOMPARE(chk(&frm, "ChkRest", 10)->toolTip(), QStringLiteral("Marque la casilla si desea que se permita el acceso única y exclusivamente a esta pantalla"));
        // Listed by box index. Tests that store texts of full length use these same limits: 10 for
        // the password, 9 for the format, 255 for the phrase and 40 for the ticket title.
        const int largos[] = {10, 10, 6, 2, 12, 12, 12, 9, 2, 255, 8, 40, 255, 8};
        for (int i = 0; i < 14; ++i)
            QCOMPARE(txts(&frm, i)->maxLength(), largos[i]);
        QCOMPARE(txts(&frm, 0)->echoMode(), QLineEdit::Password);
        // The form is not shown here, so isVisible() would be false for any control. isVisibleTo()
        // tells whether this one would appear once the form does.
        QVERIFY(!cmb(&frm, "CmbCodDep")->isVisibleTo(&frm));
    }
};

// Creates the application object that widgets need and runs the class above. The moc include has
// to come after the class it describes.
QTEST_MAIN(TestParametros)
#include "tst_parametros.moc"
