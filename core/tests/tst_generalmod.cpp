/*
 * Checks the application's general helpers: SQL literals, right-aligned text, reports of database
 * errors, rounding and percentages, tax rate lookups, grid setup and window placement. Error tests
 * leave an error pending or make a real statement fail, call a reporter, and compare the message
 * boxes that a GuionMensajes object recorded meanwhile. Slots that need a database run once for
 * each engine row added by FilasPorMotor. Grid and window tests show real widgets and measure the
 * result. The pending error and the regional separators are shared state, which cleanup resets
 * after each row.
 */
#include "core/ConfiguracionAplicacion.h"
#include "core/GeneralMod.h"
#include "platform/ErrorBD.h"
#include "platform/Formato.h"
#include "platform/Regional.h"
#include "testsupport/Entorno.h"

#include <QAbstractTableModel>
#include <QComboBox>
#include <QDialog>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QScrollBar>
#include <QSqlQueryModel>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

namespace {
// Title expected on the boxes that report database errors, as opposed to file errors and
// message-only calls.
const QString TituloBD = QStringLiteral("Error con la Base de Datos");

// The horizontal alignment the grid's delegate gives a column's cells.
Qt::Alignment alineacionDe(QTableView& grid, int columna)
{
    // initStyleOption is protected in QStyledItemDelegate; the using declaration makes it public
    // so the test can ask for the style without painting.
    struct Lector : QStyledItemDelegate {
        using QStyledItemDelegate::initStyleOption;
    };
    // A column without a styled delegate yields an empty alignment, which matches none of the
    // expected values and so fails the comparison.
    auto* delegado = qobject_cast<QStyledItemDelegate*>(grid.itemDelegateForColumn(columna));
    if (!delegado)
        return {};
    QStyleOptionViewItem opcion;
    static_cast<Lector*>(delegado)->initStyleOption(&opcion, grid.model()->index(0, columna));
    // The vertical bits are masked out so the result can be compared with a plain AlignRight,
    // AlignLeft or AlignHCenter.
    return opcion.displayAlignment & Qt::AlignHorizontal_Mask;
}

// Exact comparison: the rounded value must be the double nearest the decimal.
void comparaExacto(double obtenido, double esperado)
{
    // Seventeen significant digits are enough to tell any two doubles apart, so the message shows
    // a difference in the last bit. A failure here returns from this helper only, but QTest still
    // marks the test as failed.
    QVERIFY2(obtenido == esperado, qPrintable(QStringLiteral("%1 != %2").arg(obtenido, 0, 'g', 17).arg(esperado, 0, 'g', 17)));
}
}

// No environment is shared between slots. Those that need a database create an EntornoPrueba and
// then a BaseDatosPrueba as locals, so the database object is destroyed before the environment
// whose folder it uses.
class TestGeneralMod : public QObject {
    Q_OBJECT

    void preparaDescripcion(long numero, const QString& descripcion) { Err::Set(numero, descripcion); }

    // A main window of the size given around an MDI area, shown.
    static QMdiArea* muestraConArea(QMainWindow& principal, const QSize& tamano)
    {
        // Created without a parent because setCentralWidget hands it to the main window; the
        // returned pointer is valid as long as principal lives.
        auto* area = new QMdiArea;
        principal.setCentralWidget(area);
        principal.resize(tamano);
        // Showing is asynchronous, so callers still wait for exposure before they measure
        // anything.
        principal.show();
        return area;
    }

private slots:
    void cleanup()
    {
        // The reporters leave the error pending, so without this one row's error would be seen by
        // the next.
        Err::Clear();
        Regional::FijaSeparadores(QLatin1Char(','), QLatin1Char('.'));
    }

    // ---- literals ----

    void importeSQL_data()
    {
        QTest::addColumn<QString>("importe");
        QTest::addColumn<QString>("decimal");
        QTest::addColumn<QString>("esperado");
        const QString es = QStringLiteral(",");
        QTest::newRow("coma decimal") << "12,5" << es << "12.50";
        QTest::newRow("negativo entero") << "-3" << es << "-3.00";
        // The grouping point is dropped and the decimals are filled up to two: "1.234,5" becomes
        // 1234.50.
        QTest::newRow("con miles") << "1.234,5" << es << "1234.50";
        QTest::newRow("redondea medio centimo") << "2,345" << es << "2.35";
        // The double nearest to 1.005 lies slightly below it, so multiplying by 100 and rounding
        // would give 1.00. The expected 1.01 requires rounding the decimal value that was written.
        QTest::newRow("1,005") << "1,005" << es << "1.01";
        QTest::newRow("punto decimal") << "12.5" << "." << "12.50";
        // A paste or a stray key: nothing of it reaches SQL, the statement fails.
        QTest::newRow("vacio") << "" << es << "";
        QTest::newRow("separador solo") << "," << es << "";
        QTest::newRow("letras") << "abc" << es << "";
        QTest::newRow("inyeccion") << "1); DELETE FROM TICKETS; --" << es << "";
        // Under a decimal comma the point is the grouping mark. This text is refused as a whole
        // instead of being read as 125 or 12.50.
        QTest::newRow("punto bajo coma decimal") << "12.5" << es << "";
    }
    void importeSQL()
    {
        QFETCH(QString, importe);
        QFETCH(QString, decimal);
        QFETCH(QString, esperado);
        // Only the row with a decimal point departs from the comma setting, and cleanup restores
        // it afterwards.
        if (decimal == QLatin1String("."))
            Regional::FijaSeparadores(QLatin1Char('.'), QLatin1Char(','));
        QCOMPARE(ImporteSQL(importe), esperado);
    }

    void importeSQLDeNumeros()
    {
        QCOMPARE(ImporteSQL(1.005), QStringLiteral("1.01"));
        // The amount rounds to zero and must lose its sign as well: "0.00", not "-0.00".
        QCOMPARE(ImporteSQL(-0.001), QStringLiteral("0.00"));
        // The literal has neither grouping marks nor an exponent, whatever the size of the amount.
        QCOMPARE(ImporteSQL(1234567.5), QStringLiteral("1234567.50"));
        QCOMPARE(ImporteSQL(5), QStringLiteral("5.00"));
    }

    void comillaSQL()
    {
        // Only the inner quotes are doubled; the surrounding ones are not added, so the caller
        // writes them.
        QCOMPARE(ComillaSQL(QStringLiteral("O'Neil")), QStringLiteral("O''Neil"));
        // Quotes that already come in a pair are doubled again, two becoming four. The function
        // cannot tell escaped text from raw text, so it must be applied once.
        QCOMPARE(ComillaSQL(QStringLiteral("''")), QStringLiteral("''''"));
        QCOMPARE(ComillaSQL(QStringLiteral("Muñoz")), QStringLiteral("Muñoz"));
    }

    void ajustaDerecha_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("esImporte");
        QTest::addColumn<int>("ancho");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("texto") << "abcde" << false << 8 << "   abcde";
        // The amount is formatted first and padded afterwards: "1.234,50" has 8 characters, so a
        // width of 10 adds 2 blanks.
        QTest::newRow("importe agrupado") << "1234,5" << true << 10 << "  1.234,50";
        QTest::newRow("importe negativo") << "-3" << true << 9 << "    -3,00";
        QTest::newRow("ancho justo") << "abc" << false << 3 << "abc";
        // Text longer than the width is returned whole. Columns may shift, but no character is
        // lost.
        QTest::newRow("mas largo que el ancho") << "demasiado" << false << 4 << "demasiado";
        // The same holds for amounts: "1.234.567,89" takes 12 characters and is not cut to 5.
        QTest::newRow("importe mas largo") << "1234567,891" << true << 5 << "1.234.567,89";
        // A text that cannot be read as a number is padded as it stands, even when an amount was
        // announced.
        QTest::newRow("importe que no es numero") << "abc" << true << 6 << "   abc";
        QTest::newRow("vacio") << "" << false << 3 << "   ";
        QTest::newRow("ancho cero") << "x" << false << 0 << "x";
    }
    void ajustaDerecha()
    {
        QFETCH(QString, texto);
        QFETCH(bool, esImporte);
        QFETCH(int, ancho);
        QFETCH(QString, esperado);
        QCOMPARE(AjustaDerecha(texto, esImporte, ancho), esperado);
        double importe = 0;
        // The overload that takes a number must give the same text. Rows whose text does not
        // parse, such as "abc", have no number to pass and are skipped.
        if (esImporte && LeeNumero(texto, &importe))
            QCOMPARE(AjustaDerecha(importe, ancho), esperado);
    }

    // ---- error reporters ----

    void muestraErrorBD_data()
    {
        QTest::addColumn<QString>("descripcion");
        QTest::addColumn<bool>("soloMensaje");
        // In and out: it goes in as the opening text and comes back with the explanation appended,
        // as the next column expects.
        QTest::addColumn<QString>("mensaje");
        QTest::addColumn<QString>("ampliado");
        QTest::addColumn<int>("botones");
        QTest::addColumn<QString>("titulo");
        const int info = vbOKOnly | vbInformation;
        // The engine's description is classified by its words: a constraint name starting with FK_
        // plus "padre" means a missing parent, and "hijo" means existing children.
        const QString padre = QStringLiteral("No existe el registro padre que pide la relación (FK_TICKETS__CLIENTES) en la tabla TICKETS.");
        const QString hijo = QStringLiteral("La fila tiene registros hijo por la relación (FK_TICKETS__CLIENTES) de la tabla CLIENTES.");
        QTest::newRow("clave duplicada") << "Clave duplicada (PK_CLIENTES)." << false << "" << "Ese dato ya existe." << info << TituloBD;
        // PK_ is looked for first, so a description that also names a foreign key is still
        // reported as a duplicate.
        QTest::newRow("PK gana a FK") << "PK_X y (FK_A__B) padre" << false << "" << "Ese dato ya existe." << info << TituloBD;
        // For a missing parent the table shown is the part of the constraint name after the double
        // underscore: FK_TICKETS__CLIENTES gives CLIENTES.
        QTest::newRow("falta el padre") << padre << false << ""
                                        << "No se encontró el dato original en una tabla padre (CLIENTES)" << info << TituloBD;
        // For existing children the name starts right after FK_, so both tables appear:
        // TICKETS__CLIENTES. HayErrorBD shortens the same name differently.
        QTest::newRow("tiene hijos: nombre desde FK_") << hijo << false << ""
            << "No se puede borrar el dato porque se está empleando en la Base de Datos (TICKETS__CLIENTES)" << info << TituloBD;
        // Without a double underscore this reporter does not treat the name as a relation and
        // shows the description unchanged.
        QTest::newRow("FK sin __ es un error corriente") << "FK_X padre" << false << "" << "FK_X padre" << info << TituloBD;
        // The name normally ends at the closing parenthesis; when there is none it runs to the end
        // of the description.
        QTest::newRow("sin parentesis final") << "padre FK_A__B" << false << ""
                                              << "No se encontró el dato original en una tabla padre (B)" << info << TituloBD;
        // A parenthesis that closes before FK_ is not the end of the name, so the search for it
        // has to start after the name begins.
        QTest::newRow("parentesis antes del nombre") << "x) hijo FK_A__B" << false << ""
            << "No se puede borrar el dato porque se está empleando en la Base de Datos (A__B)" << info << TituloBD;
        QTest::newRow("texto introductorio") << "disco lleno" << false << "Al borrar: " << "Al borrar: disco lleno" << info << TituloBD;
        // In message-only mode the box carries just the text, with a plain OK button and the
        // application title in place of the information icon and the database title.
        QTest::newRow("solo mensaje") << "disco lleno" << true << "Se produjo un error intentando crear un ticket: disco lleno"
                                      << "Se produjo un error intentando crear un ticket: disco lleno" << int(vbOKOnly) << "Torvanela";
        QTest::newRow("solo mensaje con duplicado") << "(PK_TICKETS)" << true << "Al crear: " << "Al crear: Ese dato ya existe."
                                                    << int(vbOKOnly) << "Torvanela";
    }
    void muestraErrorBD()
    {
        QFETCH(QString, descripcion);
        QFETCH(bool, soloMensaje);
        QFETCH(QString, mensaje);
        QFETCH(QString, ampliado);
        QFETCH(int, botones);
        QFETCH(QString, titulo);
        preparaDescripcion(-2147467259, descripcion);
        // Must exist before the reporter is called, since it is what records the boxes.
        GuionMensajes guion;
        MuestraErrorBD(soloMensaje, mensaje);
        QCOMPARE(mensaje, ampliado);
        // The general opening is added only to the box. The string returned in mensaje never
        // carries it, so a caller can reuse that text.
        QCOMPARE(guion.textos, QStringList{soloMensaje ? ampliado : QStringLiteral("Se produjo un error: ") + ampliado});
        QCOMPARE(guion.botones, QList<int>{botones});
        QCOMPARE(guion.titulos, QStringList{titulo});
        QCOMPARE(Err::Description(), descripcion); // still pending
    }

    void hayErrorBD_data()
    {
        QTest::addColumn<long>("numero");
        QTest::addColumn<QString>("descripcion");
        QTest::addColumn<bool>("silencioso");
        QTest::addColumn<bool>("resultado");
        QTest::addColumn<QString>("texto"); // "" = no box
        QTest::addColumn<int>("botones");
        QTest::addColumn<QString>("titulo");
        const int info = vbOKOnly | vbInformation;
        const QString abre = QStringLiteral("Se ha producido un error: ");
        QTest::newRow("sin error") << 0L << "" << false << false << "" << 0 << "";
        // The number alone decides whether there is an error; a description left over with number
        // 0 is ignored.
        QTest::newRow("numero 0 con texto") << 0L << "PK_X" << false << false << "" << 0 << "";
        // Silent mode suppresses the box but not the answer, so the caller still learns that there
        // was an error.
        QTest::newRow("silencioso") << -1L << "PK_X" << true << true << "" << 0 << "";
        // Numbers 53 and 71 are reported as file errors, with their own title and no information
        // icon.
        QTest::newRow("fichero no encontrado") << 53L << "No se encontró el archivo" << false << true
                                               << abre + "No se encontró el archivo" << int(vbOKOnly) << "Error de Lectura de Fichero";
        QTest::newRow("disco no preparado") << 71L << "Disco no preparado" << false << true << abre + "Disco no preparado"
                                            << int(vbOKOnly) << "Error de Lectura de Fichero";
        QTest::newRow("duplicado") << -2147467259L << "Clave (PK_CLIENTES) y FK_ padre" << false << true
                                   << abre + "Ese dato ya existe." << info << TituloBD;
        QTest::newRow("falta el padre") << -2147467259L << "registro padre (FK_TICKETS__CLIENTES) en TICKETS" << false << true
                                        << abre + "No se encontró el dato original en una tabla padre (CLIENTES)" << info << TituloBD;
        // Here only the part after the double underscore is shown, CLIENTES, where MuestraErrorBD
        // shows TICKETS__CLIENTES for the same constraint.
        QTest::newRow("tiene hijos: nombre desde __") << -2147467259L << "registros hijo (FK_TICKETS__CLIENTES) de CLIENTES" << false << true
            << abre + "No se puede borrar el dato porque se está empleando en la Base de Datos (CLIENTES)" << info << TituloBD;
        // With no double underscore the name is taken from after FK_, giving TICKETS, so this case
        // is still explained as a relation error; MuestraErrorBD shows such a description
        // unchanged.
        QTest::newRow("FK sin __") << -2147467259L << "padre (FK_TICKETS) roto" << false << true
                                   << abre + "No se encontró el dato original en una tabla padre (TICKETS)" << info << TituloBD;
        QTest::newRow("FK sin __ ni parentesis") << -2147467259L << "hijo FK_TICKETS" << false << true
            << abre + "No se puede borrar el dato porque se está empleando en la Base de Datos (TICKETS)" << info << TituloBD;
        // A description that fits no known pattern gets a different opening sentence and is shown
        // as it came.
        QTest::newRow("otro error") << -1L << "sintaxis" << false << true << "Se produjo un error: sintaxis" << info << TituloBD;
    }
    void hayErrorBD()
    {
        QFETCH(long, numero);
        QFETCH(QString, descripcion);
        QFETCH(bool, silencioso);
        QFETCH(bool, resultado);
        QFETCH(QString, texto);
        QFETCH(int, botones);
        QFETCH(QString, titulo);
        preparaDescripcion(numero, descripcion);
        GuionMensajes guion;
        QCOMPARE(HayErrorBD(silencioso), resultado);
        // An empty expected text stands for no box at all, so the buttons and title of those rows
        // are not compared.
        if (texto.isEmpty()) {
            QVERIFY(guion.textos.isEmpty());
        } else {
            QCOMPARE(guion.textos, QStringList{texto});
            QCOMPARE(guion.botones, QList<int>{botones});
            QCOMPARE(guion.titulos, QStringList{titulo});
        }
        // Asking does not consume the error: the number is still pending, and clearing it is up to
        // the caller.
        QCOMPARE(Err::Number(), numero);
    }

    void erroresRealesDeLaBase_data()
    {
        QTest::addColumn<QString>("motor");
        // Adds one row per engine to the column just declared, so the column has to come first.
        FilasPorMotor();
    }
    void erroresRealesDeLaBase()
    {
        QFETCH(QString, motor);
        EntornoPrueba entorno;
        BaseDatosPrueba bd(motor, entorno.carpeta());
        QVERIFY(bd.valida());
        Conexion& c = bd.conexion();
        const Dialecto& d = c.dialecto();
        // The constraint names matter, because the reporters work from the PK_ and FK_ names in
        // the engine's message. They are quoted so that an engine that folds unquoted names keeps
        // the capitals.
        c.Execute(QStringLiteral("CREATE TABLE FORMAS_PAGO (COD_FORMA_PAGO %1 NOT NULL, DESCRIPCION %2, "
                                 "CONSTRAINT \"PK_FORMAS_PAGO\" PRIMARY KEY (COD_FORMA_PAGO))")
                      .arg(d.TipoEntero(), d.TipoTexto(30)));
        c.Execute(QStringLiteral("CREATE TABLE CIERRE_CAJA (NUM_CIERRE %1 NOT NULL, COD_FORMA_PAGO %1 NOT NULL, "
                                 "CONSTRAINT \"PK_CIERRE_CAJA\" PRIMARY KEY (NUM_CIERRE), "
                                 "CONSTRAINT \"FK_CIERRE_CAJA__FORMAS_PAGO\" FOREIGN KEY (COD_FORMA_PAGO) "
                                 "REFERENCES FORMAS_PAGO (COD_FORMA_PAGO))")
                      .arg(d.TipoEntero()));
        // The parent row goes in before the child that refers to it, or the foreign key would
        // refuse the second insert.
        c.Execute(QStringLiteral("INSERT INTO FORMAS_PAGO VALUES (1, 'Contado')"));
        c.Execute(QStringLiteral("INSERT INTO CIERRE_CAJA VALUES (1, 1)"));

        // The statement to run, the box text expected from HayErrorBD, and the message expected
        // from MuestraErrorBD without its general opening.
        struct Caso {
            QString sql, hay, muestra;
        };
        const QString abre = QStringLiteral("Se ha producido un error: ");
        // One statement for each kind of violation: a repeated primary key, a child that refers to
        // the missing parent 9, and the deletion of parent 1 while a child uses it. In the last
        // one the two reporters name the relation differently.
        const QList<Caso> casos = {
            {QStringLiteral("INSERT INTO FORMAS_PAGO VALUES (1, 'Otra')"), abre + QStringLiteral("Ese dato ya existe."),
             QStringLiteral("Ese dato ya existe.")},
            {QStringLiteral("INSERT INTO CIERRE_CAJA VALUES (2, 9)"),
             abre + QStringLiteral("No se encontró el dato original en una tabla padre (FORMAS_PAGO)"),
             QStringLiteral("No se encontró el dato original en una tabla padre (FORMAS_PAGO)")},
            {QStringLiteral("DELETE FROM FORMAS_PAGO WHERE COD_FORMA_PAGO = 1"),
             abre + QStringLiteral("No se puede borrar el dato porque se está empleando en la Base de Datos (FORMAS_PAGO)"),
             QStringLiteral("No se puede borrar el dato porque se está empleando en la Base de Datos (CIERRE_CAJA__FORMAS_PAGO)")},
        };
        for (const Caso& caso : casos) {
            // The run-then-decide style: the statement fails, the error waits.
            GuionMensajes guion;
            // An engine may refuse further statements in a transaction after one has failed, so
            // the failure is enclosed and rolled back. The seeded rows stay as they were for the
            // next case.
            c.BeginTrans();
            // The non-throwing call signals failure with -1 and leaves the error pending, which is
            // where HayErrorBD finds it.
            QCOMPARE(c.EjecutaSinError(caso.sql), -1);
            QVERIFY(HayErrorBD(false));
            c.RollbackTrans();
            // Otherwise the handler path below could pass on the error left by this first half.
            Err::Clear();

            // The handler style: the caught error becomes the pending one.
            QString mensaje;
            try {
                c.Execute(caso.sql);
                // Reached only if the statement succeeds; the test must not go on as if an error
                // had been caught.
                QFAIL(qPrintable(QStringLiteral("no falló: ") + caso.sql));
            } catch (const ErrorBD& e) {
                Err::Set(e);
                MuestraErrorBD(false, mensaje);
            }
            Err::Clear();
            QCOMPARE(mensaje, caso.muestra);
            // One recorder covers both halves, so the list proves the order of the boxes and that
            // each reporter showed exactly one.
            QCOMPARE(guion.textos, (QStringList{caso.hay, QStringLiteral("Se produjo un error: ") + caso.muestra}));
            QCOMPARE(guion.titulos, (QStringList{TituloBD, TituloBD}));
        }
    }

    // An engine's condition reaches the user as the program's sentence, through
    // every reporter; the engine's own words wait in the box's details.
    void condicionDelMotorEnLosDetalles_data()
    {
        QTest::addColumn<QString>("motor");
        FilasPorMotor();
    }
    void condicionDelMotorEnLosDetalles()
    {
        QFETCH(QString, motor);
        EntornoPrueba entorno;
        BaseDatosPrueba bd(motor, entorno.carpeta());
        QVERIFY(bd.valida());
        Conexion& c = bd.conexion();
        c.Execute(QStringLiteral("CREATE TABLE FORMAS_PAGO (COD_FORMA_PAGO %1 NOT NULL, DESCRIPCION %2)")
                      .arg(c.dialecto().TipoEntero(), c.dialecto().TipoTexto(30)));
        // Each engine has its own switch for refusing writes. It is thrown after the table exists,
        // since creating the table is itself a write.
        c.Execute(motor == QLatin1String("sqlite") ? QStringLiteral("PRAGMA query_only=ON")
                                                   : QStringLiteral("SET default_transaction_read_only = on"));
        const QString inserta = QStringLiteral("INSERT INTO FORMAS_PAGO VALUES (1, 'Contado')");
        const QString frase = QStringLiteral("La base de datos solo se puede leer: no se ha grabado nada.");
        // A fragment of the engine's own wording. It must be absent from the text the user reads
        // and present in the details.
        const QString delMotor = motor == QLatin1String("sqlite") ? QStringLiteral("readonly") : QStringLiteral("read-only");

        GuionMensajes guion;
        QCOMPARE(c.EjecutaSinError(inserta), -1);
        // HayErrorBD must leave the error pending, because MuestraErrorBD reports the same one on
        // the next line.
        QVERIFY(HayErrorBD(false));
        MuestraErrorBD(false);
        Err::Clear();
        try {
            // The same statement again through the throwing call, for the reporters that take the
            // exception itself rather than the pending error.
            c.Execute(inserta);
            QFAIL("the write went through");
        } catch (const ErrorBD& e) {
            AvisaErrorBD(e);
            MuestraErrorCapturado(e);
            MuestraErrorCapturado(QStringLiteral("Al grabar: "), e);
        }
        // Two boxes from the pending error and three from the caught exception. Checking both
        // sizes first also keeps the loop's indexing within bounds.
        QCOMPARE(guion.textos.size(), 5);
        QCOMPARE(guion.detalles.size(), 5);
        for (int i = 0; i < guion.textos.size(); ++i) {
            // The openings differ from one reporter to another, so only the shared sentence and
            // the final full stop are required.
            QVERIFY2(guion.textos[i].contains(frase) && guion.textos[i].endsWith(QLatin1Char('.')), qPrintable(guion.textos[i]));
            QVERIFY2(!guion.textos[i].contains(delMotor), qPrintable(guion.textos[i]));
            QVERIFY2(guion.detalles[i].contains(delMotor), qPrintable(guion.detalles[i]));
        }
    }

    // ---- amounts ----

    void redondea_data()
    {
        QTest::addColumn<double>("valor");
        QTest::addColumn<int>("decimales");
        QTest::addColumn<double>("esperado");
        QTest::newRow("2,345") << 2.345 << 2 << 2.35;
        QTest::newRow("1,005") << 1.005 << 2 << 1.01;
        // 0.125 is exact in binary, so this is a true tie: halves go away from zero and give 0.13,
        // where rounding to even would give 0.12.
        QTest::newRow("0,125") << 0.125 << 2 << 0.13;
        // Negative amounts mirror positive ones, so a refund cancels the matching charge to the
        // cent.
        QTest::newRow("-2,345") << -2.345 << 2 << -2.35;
        QTest::newRow("2,5 a unidades") << 2.5 << 0 << 3.0;
        QTest::newRow("-2,5 a unidades") << -2.5 << 0 << -3.0;
        QTest::newRow("0,005") << 0.005 << 2 << 0.01;
        QTest::newRow("-0,005") << -0.005 << 2 << -0.01;
        QTest::newRow("entero") << 2.0 << 2 << 2.0;
        // The computed tax is 0.115 in decimal, a tie that floating point may land just below; it
        // must still reach 0.12.
        QTest::newRow("IVA 10 % de 1,15") << 1.15 * 10 / 100 << 2 << 0.12;
        QTest::newRow("IVA 21 % de 9,95") << 9.95 * 21 / 100 << 2 << 2.09;
        QTest::newRow("siete cifras") << 1234567.895 << 2 << 1234567.9;
        // 0.1 + 0.2 is not the double written as 0.3. Rounding must return that very double, not
        // merely something near it.
        QTest::newRow("suma con ruido") << 0.1 + 0.2 << 2 << 0.3;
        QTest::newRow("negativo a cero") << -0.004 << 2 << 0.0;
    }
    void redondea()
    {
        QFETCH(double, valor);
        QFETCH(int, decimales);
        QFETCH(double, esperado);
        const double r = Redondea(valor, decimales);
        comparaExacto(r, esperado);
        // The comparison above cannot see this, because -0.0 == 0.0 is true. The second condition
        // lets ordinary negative results through.
        QVERIFY(!std::signbit(r) || r != 0); // never a negative zero
    }

    void redondeaMedio_data()
    {
        QTest::addColumn<double>("valor");
        QTest::addColumn<double>("esperado");
        QTest::newRow("3,95 se lee 4,0") << 3.95 << 4.0;
        QTest::newRow("4,45") << 4.45 << 4.5;
        // The result is not simply the nearest half: 12.7 goes down to 12.0 although 12.5 is
        // closer, while 10.6 gives 10.5 and 7.4 gives 7.5.
        QTest::newRow("12,7 baja a 12") << 12.7 << 12.0;
        // Negative values follow the same steps with the sign kept: -0.4 gives -0.5 as 0.4 would
        // give 0.5, and -12.7 gives -12.0.
        QTest::newRow("-0,4") << -0.4 << -0.5;
        QTest::newRow("15,96") << 15.96 << 16.0;
        QTest::newRow("4,0") << 4.0 << 4.0;
        QTest::newRow("0,45") << 0.45 << 0.5;
        QTest::newRow("7,4") << 7.4 << 7.5;
        QTest::newRow("10,6") << 10.6 << 10.5;
        QTest::newRow("-12,7") << -12.7 << -12.0;
    }
    void redondeaMedio()
    {
        QFETCH(double, valor);
        QFETCH(double, esperado);
        comparaExacto(RedondeaMedio(valor), esperado);
    }

    void porcentajes_data()
    {
        QTest::addColumn<QString>("operacion");
        // For the two Aplica functions a is the amount and b the percentage; for CalculaPorcentaje
        // a is the part and b the total.
        QTest::addColumn<double>("a");
        QTest::addColumn<double>("b");
        // Read by the two Aplica functions only; in the CalculaPorcentaje rows the value has no
        // effect.
        QTest::addColumn<bool>("sumar");
        QTest::addColumn<bool>("redondear");
        QTest::addColumn<double>("esperado");
        const QString aplica = QStringLiteral("AplicaPorcentaje");
        const QString incluido = QStringLiteral("AplicaPorcentajeIncluido");
        const QString calcula = QStringLiteral("CalculaPorcentaje");
        // 1.15 plus 10 % is 1.265, a tie at the third decimal that rounds up to 1.27.
        QTest::newRow("suma 10 % a 1,15") << aplica << 1.15 << 10.0 << true << true << 1.27;
        QTest::newRow("resta 21 % a 100") << aplica << 100.0 << 21.0 << false << true << 79.0;
        QTest::newRow("suma sin redondear") << aplica << 10.0 << 21.0 << true << false << 12.1;
        // The 116 already contains the 16 %, so removing it means dividing by 1.16, which gives
        // 100; subtracting 16 % of 116 would give 97.44.
        QTest::newRow("quita el 16 % incluido") << incluido << 116.0 << 16.0 << false << true << 100.0;
        // The added tax is worked out on the net price: 116 holds a net 100 and a tax of 16, and
        // adding 16 gives 132 rather than 134.56.
        QTest::newRow("anade el 16 % incluido") << incluido << 116.0 << 16.0 << true << true << 132.0;
        QTest::newRow("quita el 21 % incluido") << incluido << 12.1 << 21.0 << false << true << 10.0;
        // With -100 % the factor 1 + p/100 is zero and cannot divide, so the price comes back
        // unchanged.
        QTest::newRow("-100 % deja el precio") << incluido << 10.0 << -100.0 << false << true << 10.0;
        QTest::newRow("1,6 de 10 ajustado") << calcula << 1.6 << 10.0 << false << true << 16.0;
        QTest::newRow("1,6 de 10 sin ajustar") << calcula << 1.6 << 10.0 << false << false << 16.0;
        QTest::newRow("0,56 de 14 ajustado") << calcula << 0.56 << 14.0 << false << true << 4.0;
        // 2.1 of 20 is 10.5 %, which the adjustment to halves keeps instead of rounding to a whole
        // number.
        QTest::newRow("2,1 de 20 a medio") << calcula << 2.1 << 20.0 << false << true << 10.5;
        // A percentage of a zero total is defined as 0, so callers need no check of their own
        // before dividing.
        QTest::newRow("total cero") << calcula << 5.0 << 0.0 << false << true << 0.0;
    }
    void porcentajes()
    {
        QFETCH(QString, operacion);
        QFETCH(double, a);
        QFETCH(double, b);
        QFETCH(bool, sumar);
        QFETCH(bool, redondear);
        QFETCH(double, esperado);
        const double r = operacion == QLatin1String("AplicaPorcentaje")         ? AplicaPorcentaje(a, b, sumar, redondear)
                         : operacion == QLatin1String("AplicaPorcentajeIncluido") ? AplicaPorcentajeIncluido(a, b, sumar, redondear)
                                                                                  : CalculaPorcentaje(a, b, redondear);
        comparaExacto(r, esperado);
    }

    // ---- reading the database ----

    void buscaTasas_data()
    {
        QTest::addColumn<QString>("motor");
        FilasPorMotor();
    }
    void buscaTasas()
    {
        QFETCH(QString, motor);
        EntornoPrueba entorno;
        BaseDatosPrueba bd(motor, entorno.carpeta());
        const Dialecto& d = bd.conexion().dialecto();
        bd.conexion().Execute(QStringLiteral("CREATE TABLE TIPOS_IVA (COD_IVA %1 NOT NULL PRIMARY KEY, DESCRIPCION %2, IVA %3, RE %3)")
                                  .arg(d.TipoEntero(), d.TipoTexto(30), d.TipoNumero()));
        bd.conexion().Execute(QStringLiteral("INSERT INTO TIPOS_IVA VALUES (1, 'General', 21, 5.2)"));
        // The row exists but its rates are NULL, which is a different case from a code that is not
        // in the table.
        bd.conexion().Execute(QStringLiteral("INSERT INTO TIPOS_IVA VALUES (2, 'Sin valor', NULL, NULL)"));
        // The lookups take a code and no connection, so the global one is opened here on the same
        // database as bd.
        gConexion = std::make_unique<Conexion>();
        gConexion->Open(bd.origen());

        GuionMensajes guion;
        comparaExacto(BuscaIVA(QStringLiteral("1")), 21.0);
        comparaExacto(BuscaRE(QStringLiteral("1")), 5.2);
        QVERIFY(guion.textos.isEmpty());

        // An unknown code is not an exception: the result is 0 and the user gets one notice per
        // lookup.
        comparaExacto(BuscaIVA(QStringLiteral("9")), 0.0);
        comparaExacto(BuscaRE(QStringLiteral("9")), 0.0);
        QCOMPARE(guion.textos, (QStringList{QStringLiteral("No se ha encontrado el IVA"), QStringLiteral("No se ha encontrado el RE")}));
        QCOMPARE(guion.botones, (QList<int>{vbOKOnly | vbInformation, vbOKOnly | vbInformation}));

        // Not a code, or no rate: the caller's error, and nothing reaches SQL.
        QVERIFY_THROWS_EXCEPTION(ErrorBD, BuscaIVA(QString()));
        // The code must be refused before any statement is built. Pasted into a condition, this
        // text would match each row of the table.
        QVERIFY_THROWS_EXCEPTION(ErrorBD, BuscaIVA(QStringLiteral("1 or 1=1")));
        // Code 2 exists with a NULL rate. That throws instead of counting as 0, so a missing rate
        // cannot pass for an exempt one.
        QVERIFY_THROWS_EXCEPTION(ErrorBD, BuscaRE(QStringLiteral("2")));
        // Still the two notices from code 9: the calls that throw show no box themselves.
        QCOMPARE(guion.textos.size(), 2);
        // The global outlives this slot, so it is closed here, before bd and the environment's
        // folder are destroyed.
        gConexion.reset();
    }

    // ---- screens ----

    void configuraGrid_data()
    {
        QTest::addColumn<QString>("motor");
        FilasPorMotor();
    }
    void configuraGrid()
    {
        QFETCH(QString, motor);
        EntornoPrueba entorno;
        BaseDatosPrueba bd(motor, entorno.carpeta());
        const QStringList campos{QStringLiteral("NUM_TICKET"), QStringLiteral("COD_ARTICULO"), QStringLiteral("CANTIDAD"),
                                 QStringLiteral("IMPORTE_TOTAL"), QStringLiteral("PRECIO_VENTA"), QStringLiteral("TOTAL_TICKET"),
                                 QStringLiteral("FECHA"), QStringLiteral("FECHA_ALTA"), QStringLiteral("DESCRIPCION"),
                                 QStringLiteral("STOCK"), QStringLiteral("DTO"), QStringLiteral("IVA"), QStringLiteral("NUMERO")};
        // Matches campos position by position. NUM_TICKET goes right but NUMERO stays left, and so
        // do STOCK, DTO and IVA: the field's name decides, not whether its content is a number.
        const QList<Qt::Alignment> alineaciones{Qt::AlignRight, Qt::AlignRight, Qt::AlignRight, Qt::AlignRight, Qt::AlignRight,
                                                Qt::AlignRight, Qt::AlignHCenter, Qt::AlignHCenter, Qt::AlignLeft, Qt::AlignLeft,
                                                Qt::AlignLeft, Qt::AlignLeft, Qt::AlignLeft};
        QStringList columnas;
        for (const QString& c : campos)
            columnas << QStringLiteral("1 as %1").arg(c);
        QSqlQueryModel modelo;
        // Selecting constants under aliases gives a result with these field names without creating
        // a table.
        modelo.setQuery(QStringLiteral("select %1").arg(columnas.join(QStringLiteral(", "))), bd.conexion().baseDatos());
        // A failed query would leave a model with no columns; stopping here gives a clearer
        // failure than the alignment checks.
        QCOMPARE(modelo.columnCount(), campos.size());
        // With the captions replaced, the right alignments can come only from the field names of
        // the query itself.
        for (int i = 0; i < campos.size(); ++i) // captions are not what counts
            modelo.setHeaderData(i, Qt::Horizontal, QStringLiteral("Columna %1").arg(i));

        QTableView grid;
        grid.setModel(&modelo);
        ConfiguraGrid(&grid, false);
        for (int i = 0; i < campos.size(); ++i)
            QCOMPARE(alineacionDe(grid, i), alineaciones[i]);
        QCOMPARE(grid.editTriggers(), QAbstractItemView::NoEditTriggers);
        QCOMPARE(grid.selectionBehavior(), QAbstractItemView::SelectRows);
        QCOMPARE(grid.horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
        QCOMPARE(grid.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);

        // A second call on the same grid is allowed, and true as its last argument switches row
        // selection off.
        ConfiguraGrid(&grid, true);
        QCOMPARE(grid.selectionMode(), QAbstractItemView::NoSelection);
    }

    void configuraGridSinConsulta()
    {
        // A model of our own names its fields in the header's user role; an
        // alias such as P.VENTA stays left-aligned.
        QStandardItemModel modelo(1, 3);
        // The caption says "Precio", which no longer resembles the field; the name in Qt::UserRole
        // on the next line is the one that must count.
        modelo.setHeaderData(0, Qt::Horizontal, QStringLiteral("Precio"));
        modelo.setHeaderData(0, Qt::Horizontal, QStringLiteral("PRECIO_VENTA"), Qt::UserRole);
        modelo.setHeaderData(1, Qt::Horizontal, QStringLiteral("P.VENTA"));
        // No user role here, so the caption itself serves as the field name and the column is
        // centred as a date.
        modelo.setHeaderData(2, Qt::Horizontal, QStringLiteral("FECHA"));
        QTableView grid;
        grid.setModel(&modelo);
        ConfiguraGrid(&grid, false);
        const QList<Qt::Alignment> esperadas{Qt::AlignRight, Qt::AlignLeft, Qt::AlignHCenter};
        for (int i = 0; i < 3; ++i)
            QCOMPARE(alineacionDe(grid, i), esperadas[i]);
    }

    void centraFormSobreLaVentana()
    {
        QWidget padre;
        padre.setGeometry(40, 30, 648, 460);
        padre.show();
        // The frame is known only once the window is on screen, and the expected positions are
        // computed from it.
        QVERIFY(QTest::qWaitForWindowExposed(&padre));
        const QRect marco = padre.frameGeometry();

        QDialog dialogo;
        dialogo.resize(200, 140);
        // Ignoring frames, the offsets are (648 - 200) / 2 - 6 = 218 and (460 - 140) / 2 = 160, so
        // the dialog starts at 258, 190.
        CentraForm(&dialogo, &padre);
        const QSize propio = dialogo.frameGeometry().size();
        // 100 twips (6 pixels) left of the exact centre, vertically centred.
        QCOMPARE(dialogo.pos(), marco.topLeft() + QPoint((marco.width() - propio.width()) / 2 - 6,
                                                         (marco.height() - propio.height()) / 2));
        CentraFormArriba(&dialogo, &padre);
        QCOMPARE(dialogo.pos(), marco.topLeft() + QPoint((marco.width() - propio.width()) / 2 - 6, 0));

        const QRect pantalla = dialogo.screen()->geometry();
        // With no parent the whole display is the reference, and the 6 pixel shift to the left is
        // not applied.
        CentraForm(&dialogo, nullptr);
        QCOMPARE(dialogo.pos(), pantalla.topLeft() + QPoint((pantalla.width() - propio.width()) / 2,
                                                            (pantalla.height() - propio.height()) / 2));
        CentraFormArriba(&dialogo, nullptr);
        QCOMPARE(dialogo.pos(), pantalla.topLeft() + QPoint((pantalla.width() - propio.width()) / 2, 0));
    }

    void ventanaMasAnchaQueSuPadreNoSaleDeLaPantalla()
    {
        // The main window at the display's corner and a wider dialog over it:
        // centring would put the dialog's left edge off the display.
        QWidget padre;
        padre.setGeometry(0, 0, 300, 200);
        padre.show();
        QVERIFY(QTest::qWaitForWindowExposed(&padre));
        QDialog dialogo;
        // Ignoring frames, centring would give x = (300 - 500) / 2 - 6 = -106 and y = (200 - 300)
        // / 2 = -50, both outside the display, so the position is held at the edge of the
        // available area.
        dialogo.resize(500, 300);
        CentraForm(&dialogo, &padre);
        const QRect visible = padre.screen()->availableGeometry();
        QCOMPARE(dialogo.pos().x(), visible.left());
        QCOMPARE(dialogo.pos().y(), visible.top());

        QMainWindow principal;
        QMdiArea* area = muestraConArea(principal, QSize(400, 300));
        QVERIFY(QTest::qWaitForWindowExposed(&principal));
        auto* hija = new QWidget;
        QMdiSubWindow* sub = area->addSubWindow(hija);
        // As wide as the area, so the centred offset is 0 and the 6 pixel shift alone would push
        // the window to -6. It has to stop at 0.
        sub->resize(area->viewport()->width(), 100);
        sub->show();
        CentraFormArriba(hija, &principal);
        QCOMPARE(sub->pos(), QPoint(0, 0));
    }

    void centraFormEnElAreaDeLaVentanaPrincipal()
    {
        QMainWindow principal;
        QMdiArea* area = muestraConArea(principal, QSize(900, 700));
        QVERIFY(QTest::qWaitForWindowExposed(&principal));

        auto* hija = new QWidget;
        hija->resize(300, 200);
        // addSubWindow wraps the widget in a frame window and takes ownership. The centring
        // functions receive the inner widget, yet it is the wrapper that has to move.
        QMdiSubWindow* sub = area->addSubWindow(hija);
        sub->show();
        // A child window is placed in the coordinates of the area's viewport, so the main window's
        // own position and frame play no part.
        const QSize fuera = area->viewport()->size();
        CentraFormArriba(hija, &principal);
        QCOMPARE(sub->pos(), QPoint((fuera.width() - sub->width()) / 2 - 6, 0));
        CentraForm(hija, &principal);
        QCOMPARE(sub->pos(), QPoint((fuera.width() - sub->width()) / 2 - 6, (fuera.height() - sub->height()) / 2));
    }

    // A screen larger than where it opens is made to fit: a child window in
    // the main window's area, any other window in the display's available
    // area, frame and all.
    void pantallaMayorQueSuZonaSeEncoge()
    {
        QMainWindow principal;
        QMdiArea* area = muestraConArea(principal, QSize(500, 400));
        QVERIFY(QTest::qWaitForWindowExposed(&principal));
        auto* hija = new QWidget;
        hija->resize(1043, 900);
        QMdiSubWindow* sub = area->addSubWindow(hija);
        sub->show();
        CentraFormArriba(hija, &principal);
        // Starts at 0, 0 because the subwindow's geometry is relative to the viewport and not to
        // the screen.
        const QRect dentro(QPoint(0, 0), area->viewport()->size());
        QVERIFY2(dentro.contains(sub->geometry()), qPrintable(QStringLiteral("%1x%2").arg(sub->width()).arg(sub->height())));

        const QRect visible = principal.screen()->availableGeometry();
        QDialog dialogo;
        // Larger than the available area in both directions, so moving it cannot be enough and it
        // has to shrink.
        dialogo.resize(visible.width() + 200, visible.height() + 100);
        dialogo.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialogo));
        CentraForm(&dialogo, &principal);
        // Compared with its frame, since a title bar outside the available area would leave the
        // user unable to drag the window.
        QVERIFY(visible.contains(dialogo.frameGeometry()));
    }

    // Placed before it is shown, a screen is placed again once its layout
    // has given it its size: centred on what it measures when shown.
    void centraConLaMedidaDelLayout()
    {
        const QRect visible = QGuiApplication::primaryScreen()->availableGeometry();
        QDialog dialogo;
        auto* capa = new QVBoxLayout(&dialogo);
        auto* ancha = new QWidget;
        // Forces the layout to widen the dialog on showing. On a display 800 wide, a dialog
        // centred as 100 wide starts at 350; once it grows to at least 600 it would end beyond
        // 950.
        ancha->setMinimumSize(visible.width() * 3 / 4, 100);
        capa->addWidget(ancha);
        dialogo.resize(100, 100);
        // Called before showing, when the dialog still measures 100 by 100. The right position
        // depends on the helper placing it again when it is shown.
        CentraForm(&dialogo, nullptr); // as a screen's constructor does
        dialogo.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialogo));
        const QRect marco = dialogo.frameGeometry();
        QVERIFY(visible.contains(marco));
        // One pixel of tolerance, because halving an odd difference in width cannot be exact.
        QVERIFY2(qAbs(marco.center().x() - visible.center().x()) <= 1,
                 qPrintable(QStringLiteral("%1 de ancho en x=%2").arg(marco.width()).arg(marco.x())));
    }

    // Rows one line high, long text ended rather than wrapped; each column
    // as wide as its caption and its cells in view, a code whole. A grid too
    // narrow for them scrolls across, the text cut to a sensible width; a
    // wide one shows every cell whole and gives what is left to the text
    // column, not to the last one.
    void configuraGridUnaLineaYCodigosEnteros_data()
    {
        QTest::addColumn<int>("ancho");
        QTest::newRow("estrecha") << 300;
        QTest::newRow("ancha") << 900;
    }
    void configuraGridUnaLineaYCodigosEnteros()
    {
        QFETCH(int, ancho);
        QStandardItemModel modelo(3, 3);
        const QStringList campos{QStringLiteral("COD_ARTICULO"), QStringLiteral("DESCRIPCION"), QStringLiteral("STOCK")};
        for (int c = 0; c < 3; ++c) {
            // The captions are cut to four letters, so the columns are recognised by the full name
            // in the user role, and a width taken from the caption alone would be too small for
            // the codes.
            modelo.setHeaderData(c, Qt::Horizontal, campos[c].left(4));
            modelo.setHeaderData(c, Qt::Horizontal, campos[c], Qt::UserRole);
        }
        // The longest code is in the second row, so measuring only the first row would cut it.
        const QStringList codigos{QStringLiteral("8410001000123"), QStringLiteral("84123456789012345678"), QStringLiteral("1")};
        for (int f = 0; f < 3; ++f) {
            modelo.setData(modelo.index(f, 0), codigos[f]);
            modelo.setData(modelo.index(f, 1), QStringLiteral("PAPEL HIGIÉNICO DOBLE CAPA EXTRA SUAVE PAQUETE DE DOCE ROLLOS"));
            // Gives 0, 123456 and 246912; the last is the widest and is used below to judge this
            // column's width.
            modelo.setData(modelo.index(f, 2), 123456 * f);
        }
        QTableView grid;
        grid.setModel(&modelo);
        grid.resize(ancho, 200);
        grid.setColumnWidth(0, 30); // a designed width too narrow for the codes
        ConfiguraGrid(&grid, false);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        // Lets the layout and resize events that showing leaves queued be handled before the
        // columns are measured.
        QCoreApplication::processEvents();

        QVERIFY(!grid.wordWrap());
        QCOMPARE(grid.textElideMode(), Qt::ElideRight);
        // A cell fits when the width its delegate asks for is no more than the column's, so
        // nothing is replaced by an ellipsis.
        const auto cabe = [&](int f, int c) { return grid.sizeHintForIndex(modelo.index(f, c)).width() <= grid.columnWidth(c); };
        for (int f = 0; f < 3; ++f) {
            // Less than two text lines high proves that the long description was not wrapped.
            QVERIFY(grid.rowHeight(f) < 2 * grid.fontMetrics().height());
            QVERIFY2(cabe(f, 0), qPrintable(QStringLiteral("%1 en %2 px").arg(codigos[f]).arg(grid.columnWidth(0))));
            QVERIFY(cabe(f, 2));
        }
        int suma = 0;
        for (int c = 0; c < 3; ++c)
            suma += grid.columnWidth(c);
        if (ancho < 400) {
            QVERIFY(!cabe(0, 1));
            QVERIFY(suma > grid.viewport()->width());
            // The scroll bar may appear only after further layout events, so the check is retried
            // for a while.
            QTRY_VERIFY(grid.horizontalScrollBar()->isVisible());
            QVERIFY(grid.horizontalScrollBar()->maximum() > 0);
        } else {
            QVERIFY(cabe(0, 1));
            // An exact match: the columns fill the viewport with neither a gap nor a scroll range.
            QCOMPARE(suma, grid.viewport()->width());
            QVERIFY(!grid.horizontalHeader()->stretchLastSection());
            // Shows that the spare width did not go to the last column, which stays under twice
            // the width of its longest number.
            QVERIFY(grid.columnWidth(2) < grid.fontMetrics().horizontalAdvance(QStringLiteral("246912")) * 2);
        }

        // A column widened by hand keeps its width when the grid sizes its columns again.
        QHeaderView* cabecera = grid.horizontalHeader();
        // The last pixel of the first section, where the header takes a press as the start of a
        // resize and not as a click.
        const int borde = cabecera->sectionViewportPosition(0) + cabecera->sectionSize(0) - 1;
        const int deseado = grid.columnWidth(0) + 40;
        // Real mouse events are used because a width set by code would not show that a drag by the
        // user is what gets remembered.
        QTest::mousePress(cabecera->viewport(), Qt::LeftButton, {}, QPoint(borde, cabecera->height() / 2));
        QTest::mouseMove(cabecera->viewport(), QPoint(borde + 40, cabecera->height() / 2));
        QTest::mouseRelease(cabecera->viewport(), Qt::LeftButton, {}, QPoint(borde + 40, cabecera->height() / 2));
        QCOMPARE(grid.columnWidth(0), deseado);
        // Changing the grid's size makes it distribute the width again, and the hand-set column
        // must be left out of that.
        grid.resize(grid.width() + 60, grid.height());
        QCoreApplication::processEvents();
        QCOMPARE(grid.columnWidth(0), deseado);
    }

    // Sizing the columns reads the rows in view, never a long list whole.
    void configuraGridLeeSoloLoQueSeVe()
    {
        struct Lista : QAbstractTableModel {
            // Highest row whose text was requested. It is mutable because data() is const, and it
            // starts at -1 so that row 0 counts as a read.
            mutable int filaMayor = -1;
            int rowCount(const QModelIndex& = {}) const override { return 1000000; }
            int columnCount(const QModelIndex& = {}) const override { return 2; }
            QVariant data(const QModelIndex& i, int rol) const override
            {
                // Only the roles that carry cell text are recorded; questions about fonts or
                // colours do not count.
                if (rol == Qt::DisplayRole || rol == Qt::EditRole)
                    filaMayor = qMax(filaMayor, i.row());
                return rol == Qt::DisplayRole ? QVariant(QStringLiteral("Fila %1").arg(i.row())) : QVariant();
            }
        } lista;
        // Declared after the model, so the view is destroyed first and never refers to a model
        // that is gone.
        QTableView grid;
        grid.setModel(&lista);
        grid.resize(400, 300);
        ConfiguraGrid(&grid, false);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        QCoreApplication::processEvents();
        // A grid 300 pixels high shows far fewer rows than this. The margin allows some reading
        // ahead but not a pass over the million rows.
        QVERIFY2(lista.filaMayor < 200, qPrintable(QString::number(lista.filaMayor)));
        // Reading few rows must not mean skipping the measurement: the visible text still has to
        // fit.
        QVERIFY(grid.columnWidth(1) >= grid.sizeHintForIndex(lista.index(0, 1)).width());
    }
};

// Creates the QApplication that the widgets, screens and message boxes need, then runs the slots.
QTEST_MAIN(TestGeneralMod)
#include "tst_generalmod.moc"
