/*
 * Works the maintenance screens from the keyboard and checks what they show, what the tables hold
 * and which messages came up. A test makes a Tienda first, which provides gConexion and the
 * scripted message boxes, then opens a screen with abre, waits for it with Muestra and sends keys
 * with Tecla and EscribeEn; keys sent before the window is active could be lost. Data rows built
 * from MotoresDePrueba repeat a case per engine. The executable is also the child process of
 * dosCajasAlaVez: main runs tillHija when MANTENIMIENTO_BD is set.
 */
#include "Mantenimiento.h"

#include "core/ListaBuscada.h"
#include "core/Pantallas.h"
#include "masterdata/BuscarDatos.h"
#include "masterdata/BuscarFrm.h"
#include "masterdata/ClientesFrm.h"
#include "masterdata/DependientesFrm.h"
#include "masterdata/FormasPagoFrm.h"
#include "masterdata/LocalidadesFrm.h"
#include "masterdata/ProveedoresFrm.h"
#include "masterdata/ProvinciasFrm.h"
#include "masterdata/TiposIVAFrm.h"
#include "platform/CuentaAparte.h"
#include "platform/LiteralesSQL.h"
#include "testsupport/PlanConsulta.h"
#include "testsupport/PuertaCuenta.h"
#include "testsupport/RatonBarra.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QProcess>
#include <QTemporaryDir>
#include <QDeadlineTimer>
#include <QScopeGuard>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <atomic>
#include <memory>

namespace {
using Valores = QList<QPair<QString, QString>>;

// Each screen by its class (which also links it into the test, so that its
// registration under its name runs), checked against the registered name.
std::unique_ptr<MantenimientoFrm> abre(const QString& pantalla)
{
    // Keyed by the same names the screens register. A new screen has to be added here as well, or
    // abre gives null for it. The lambdas make a new screen at each call; only the map itself is
    // kept.
    static const QMap<QString, std::function<MantenimientoFrm*()>> clases{
        {"FormasPagoFrm", [] { return new FormasPagoFrm; }},   {"LocalidadesFrm", [] { return new LocalidadesFrm; }},
        {"ProvinciasFrm", [] { return new ProvinciasFrm; }},   {"TiposIVAFrm", [] { return new TiposIVAFrm; }},
        {"DependientesFrm", [] { return new DependientesFrm; }}, {"ClientesFrm", [] { return new ClientesFrm; }},
        {"ProveedoresFrm", [] { return new ProveedoresFrm; }},
    };
    // This screen serves only to prove that the name is registered and yields a MantenimientoFrm;
    // it is destroyed on return. The caller gets a second one, made through its class, and owns
    // it.
    std::unique_ptr<QWidget> registrada(CreaPantalla(pantalla));
    if (!qobject_cast<MantenimientoFrm*>(registrada.get()) || !clases.contains(pantalla))
        return nullptr;
    return std::unique_ptr<MantenimientoFrm>(clases[pantalla]());
}
// The lookup goes by object name, so these tests depend on the table being called DBGridDatos;
// findChild gives null for any other name.
QTableView* grid(MantenimientoFrm& w) { return w.findChild<QTableView*>(QStringLiteral("DBGridDatos")); }
// clave is the object name of the action, such as "Editar", "Borrar" or "Grabar".
QAction* boton(MantenimientoFrm& w, const char* clave) { return w.findChild<QAction*>(QLatin1String(clave)); }
// Reads the rows by number, so the current record is not asked to move. nombre has to be a column
// of the set, because its index is converted to size_t and used as it stands.
QStringList columna(const Recordset& rs, const QString& nombre)
{
    QStringList r;
    const int k = rs.IndiceCampo(nombre);
    for (int i = 0; i < rs.RecordCount(); ++i)
        r << rs.Fila(i)[size_t(k)].toString();
    return r;
}
// extra holds more column names and valores their values, both beginning with a comma, as in ",
// LOCALIDAD" and ", 'Reus'". Apostrophes in nombre are doubled here; those in valores must come
// already doubled.
void clerk(const QString& codigo, const QString& nombre, const QString& extra = QString(), const QString& valores = QString())
{
    // The five texts go in with a single arg() call, which replaces all the marks in one pass. A
    // name with a percent sign, such as "100% natural", is therefore not searched for marks again.
    Tienda::ejecuta(QStringLiteral("insert into DEPENDIENTES (COD_DEPENDIENTE, NOMBRE, FECHA_ALTA, BAJA%3) values (%1, '%2', %4, 'N'%5)")
                        .arg(codigo, QString(nombre).replace(QLatin1Char('\''), QLatin1String("''")), extra,
                             gConexion->dialecto().Fecha(QDate(2026, 1, 2)), valores));
}
}

class TestMantenimiento : public QObject {
    Q_OBJECT

    static void motores()
    {
        // Shared by the _data functions in which nothing varies but the engine.
        QTest::addColumn<QString>("motor");
        FilasPorMotor();
    }

private slots:
    // When this check fails Qt Test runs none of the tests, which spares a long list of failures
    // that all come from libraries not loaded.
    void initTestCase() { QVERIFY(CargaBibliotecas()); }

    // Each screen from the keyboard: N, the boxes typed, Enter stores the
    // row as typed and shows it alone, in browse state.
    void altaConTeclas_data()
    {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<QString>("pantalla");
        QTest::addColumn<Valores>("valores");
        QTest::addColumn<QString>("consulta");
        QTest::addColumn<QStringList>("esperado");
        for (const QString& m : MotoresDePrueba()) {
            const QByteArray p = m.toLatin1() + ": ";
            // The shop starts with payment methods 1 and 2, so the code proposed is 3 and the
            // query leaves out the two it began with.
            QTest::newRow(p + "payment method") << m << "FormasPagoFrm" << Valores{{"DESCRIPCION", "Tarjeta d'Or"}}
                << "select COD_FORMA_PAGO, DESCRIPCION from FORMAS_PAGO where COD_FORMA_PAGO > 2" << QStringList{"3", "Tarjeta d'Or"};
            // The rates are typed as percentages, with a decimal comma, and read back times 100,
            // so that 0.5 becomes the whole number 50 and survives the rounding of doubles in the
            // test.
            QTest::newRow(p + "VAT type") << m << "TiposIVAFrm"
                << Valores{{"DESCRIPCION", "Súper reducido"}, {"IVA", "4"}, {"RE", "0,5"}}
                << "select COD_IVA, DESCRIPCION, IVA * 100, RE * 100 from TIPOS_IVA" << QStringList{"1", "Súper reducido", "400", "50"};
            QTest::newRow(p + "town") << m << "LocalidadesFrm" << Valores{{"LOCALIDAD", "l'Hospitalet de Llobregat"}}
                << "select LOCALIDAD from LOCALIDADES" << QStringList{"l'Hospitalet de Llobregat"};
            // The e-mail is typed in capitals and expected in small letters. The code is 2 because
            // clerk 1 exists from the start, and the CIF left blank reads back as an empty text.
            QTest::newRow(p + "clerk") << m << "DependientesFrm"
                << Valores{{"NOMBRE", "Muñoz O'Neill"}, {"MAIL", "ANA@EJEMPLO.ES"}, {"COD_POSTAL", "08001"}}
                << "select COD_DEPENDIENTE, NOMBRE, MAIL, COD_POSTAL, CIF, BAJA from DEPENDIENTES where COD_DEPENDIENTE > 1"
                << QStringList{"2", "Muñoz O'Neill", "ana@ejemplo.es", "08001", "", "N"};
            QTest::newRow(p + "province") << m << "ProvinciasFrm" << Valores{{"PROVINCIA", "A Coruña"}}
                << "select PROVINCIA from PROVINCIAS" << QStringList{"A Coruña"};
            const QString largo = QString("L'100% a_b ñ ").repeated(200).left(2000);
            // The comments are 13 characters repeated 200 times and cut from 2,600 to the column's
            // 2,000, with an apostrophe, a percent sign, an underscore and an accented letter
            // among them. The date 7/3/26 is read day first, as 7 March 2026.
            QTest::newRow(p + "customer") << m << "ClientesFrm"
                << Valores{{"APELLIDOS", "MUÑOZ d'Ors"}, {"CIF", "B'12"}, {"COMENTARIOS", largo}, {"FECHA_ALTA", "7/3/26"}}
                << "select COD_CLIENTE, APELLIDOS, CIF, COMENTARIOS, FECHA_ALTA, NOMBRE from CLIENTES where COD_CLIENTE > 1"
                << QStringList{"2", "MUÑOZ d'Ors", "B'12", largo, "2026-03-07", ""};
            // The table of suppliers starts empty, so the first code proposed is 1. BAJA is not
            // typed: a new row is stored with "N".
            QTest::newRow(p + "supplier") << m << "ProveedoresFrm"
                << Valores{{"RAZON_SOCIAL", "Distribuciones L'Hospitalet"}, {"CIF", "A1"}}
                << "select COD_PROVEEDOR, RAZON_SOCIAL, CIF, BAJA from PROVEEDORES" << QStringList{"1", "Distribuciones L'Hospitalet", "A1", "N"};
        }
    }
    void altaConTeclas()
    {
        QFETCH(QString, motor);
        QFETCH(QString, pantalla);
        QFETCH(Valores, valores);
        QFETCH(QString, consulta);
        QFETCH(QStringList, esperado);
        Tienda t(motor);
        auto w = abre(pantalla);
        QVERIFY(w);
        QVERIFY(Muestra(*w));
        Tecla(*w, Qt::Key_N);
        QVERIFY(w->blnInsertando);
        QCOMPARE(Estado(*w), QString(" Insertando un registro"));
        // The order of the list is the order of typing. Moving on to the next box leaves the one
        // before, which is when its own rule runs; the last box is still in focus when Return is
        // pressed.
        for (const auto& [columna, texto] : valores)
            EscribeEn(*w, columna, texto);
        Tecla(*w, Qt::Key_Return);
        // On failure the texts of the messages are printed, which tells at once why the save was
        // refused.
        QVERIFY2(t.guion.textos.isEmpty(), qPrintable(t.guion.textos.join('|')));
        QVERIFY(!w->blnInsertando);
        // The list is reduced to the stored row: FORMAS_PAGO holds three rows by now, and the line
        // still says 1 of 1.
        QCOMPARE(Estado(*w), QString(" Registro: 1 de 1"));

        Recordset rs(consulta, *gConexion);
        QCOMPARE(rs.RecordCount(), 1);
        QStringList leido;
        for (int i = 0; i < rs.FieldCount(); ++i) {
            const QVariant v = rs.Campo(i);
            // Brings the engines' types to one text. Doubles are rounded, dates written in ISO
            // form, and a text beginning with "20" is cut to ten characters, in case a date comes
            // as text with its time behind. left(-1) keeps the whole of any other text.
            leido << (v.typeId() == QMetaType::Double ? QString::number(qRound(v.toDouble()))
                      : v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime ? v.toDate().toString(Qt::ISODate)
                                                                                                : v.toString().left(v.toString().startsWith("20") ? 10 : -1));
        }
        QCOMPARE(leido, esperado);
    }

    // Tab walks a new row's controls in the screen's order: who, where, how
    // to reach them, comments, then the dates, the withdrawal and "N".
    void ordenDeTabulacion_data()
    {
        QTest::addColumn<QString>("pantalla");
        QTest::addColumn<QStringList>("orden");
        // The six contact boxes that customers, suppliers and clerks have in the same order. The
        // clerk's screen goes straight from them to the e-mail, without fax or comments.
        const QStringList contacto{"DIRECCION", "LOCALIDAD", "COD_POSTAL", "PROVINCIA", "TLFN1", "TLFN2"};
        QTest::newRow("customer") << "ClientesFrm"
            << (QStringList{"COD_CLIENTE", "APELLIDOS", "NOMBRE", "CIF"} + contacto
                + QStringList{"FAX", "MAIL", "COMENTARIOS", "FECHA_ALTA", "BAJA", "BtnCmb"});
        QTest::newRow("supplier") << "ProveedoresFrm"
            << (QStringList{"COD_PROVEEDOR", "RAZON_SOCIAL", "CIF"} + contacto
                + QStringList{"FAX", "MAIL", "COMENTARIOS", "FECHA_ALTA", "BAJA", "BtnCmb"});
        QTest::newRow("clerk") << "DependientesFrm"
            << (QStringList{"COD_DEPENDIENTE", "NOMBRE", "CIF"} + contacto + QStringList{"MAIL", "FECHA_ALTA", "BAJA", "BtnCmb"});
    }
    void ordenDeTabulacion()
    {
        QFETCH(QString, pantalla);
        QFETCH(QStringList, orden);
        Tienda t("sqlite");
        auto w = abre(pantalla);
        QVERIFY(w);
        QVERIFY(Muestra(*w));
        Tecla(*w, Qt::Key_N);
        // The walk needs a known start: after N the focus is in the key box.
        QCOMPARE(QApplication::focusWidget(), w->control(orden.first()));
        QStringList recorrido{orden.first()};
        for (int i = 1; i < orden.size(); ++i) {
            Tecla(*w, Qt::Key_Tab);
            QWidget* foco = QApplication::focusWidget();
            QVERIFY(foco);
            // A box tells its column through the Tag property. The "N" button stands for no
            // column, so it is recorded by its object name.
            recorrido << (foco->objectName() == "BtnCmb" ? foco->objectName() : foco->property("Tag").toString());
        }
        // The two lists are compared only at the end, so that a failure is about the order as a
        // whole and not about a single step.
        QCOMPARE(recorrido, orden);
        QVERIFY2(t.guion.textos.isEmpty(), qPrintable(t.guion.textos.join('|')));

        // One caption serves both telephones: its name before the first box,
        // its dashes between the two.
        const auto rotulo = [&](const char* columna) {
            // A label knows the control it names, its buddy, but a control does not know its
            // label; hence the search through the labels. "(ninguna)" makes a box without a
            // caption fail the comparison with a readable text.
            for (QLabel* l : w->findChildren<QLabel*>())
                if (l->buddy() == w->control(QString::fromLatin1(columna)))
                    return l->text();
            return QStringLiteral("(ninguna)");
        };
        QCOMPARE(rotulo("TLFN1"), QStringLiteral("Teléfonos"));
        QCOMPARE(rotulo("TLFN2"), QStringLiteral("------"));
    }

    // Comments take several lines, are held to the column's 2,000
    // characters, and come back as stored.
    void comentariosEnVariasLineas_data() { motores(); }
    void comentariosEnVariasLineas()
    {
        QFETCH(QString, motor);
        Tienda t(motor);
        // The test needs a customer of its own because customer 1, the counter customer, cannot be
        // edited.
        Tienda::ejecuta(QStringLiteral("insert into CLIENTES (COD_CLIENTE, APELLIDOS, CIF, FECHA_ALTA, BAJA) values (2, 'Ruiz', 'B1', %1, 'N')")
                            .arg(gConexion->dialecto().Fecha(QDate(2026, 1, 2))));
        ClientesFrm w;
        QVERIFY(Muestra(w));
        auto* comentarios = qobject_cast<QPlainTextEdit*>(w.control("COMENTARIOS"));
        QVERIFY(comentarios);
        // While browsing, the box must not take typing; whether it is read-only or disabled makes
        // no difference here.
        QVERIFY(comentarios->isReadOnly() || !comentarios->isEnabled());
        // The search leaves customer 2 as the only row, so the E pressed in guarda edits that one.
        w.AplicaBusqueda("where COD_CLIENTE = 2");
        // Edits the current customer, types texto over the comments, adds linea2 after it and
        // saves. The first part arrives as keys and the second as inserted text, so both ways into
        // the box are covered.
        const auto guarda = [&](const QString& texto, const QString& linea2) {
            Tecla(w, Qt::Key_E);
            EscribeEn(w, "COMENTARIOS", texto);
            // Enter saves the row, so a second line comes in as pasted.
            comentarios->insertPlainText(linea2);
            Tecla(w, Qt::Key_Return);
            QVERIFY2(t.guion.textos.isEmpty(), qPrintable(t.guion.textos.join('|')));
        };
        guarda("Paga al mes", "\nSin factura");
        QCOMPARE(Tienda::valor("select COMENTARIOS from CLIENTES where COD_CLIENTE = 2").toString(), QString("Paga al mes\nSin factura"));
        // The search reads the row from the database again, so the box is compared with what was
        // stored and not with what was left in it.
        w.AplicaBusqueda("where COD_CLIENTE = 2");
        QCOMPARE(comentarios->toPlainText(), QString("Paga al mes\nSin factura"));
        // Held to 2,000 characters, typed or pasted.
        guarda(QString("x").repeated(1999), "yz");
        // 1,999 characters and "yz" would make 2,001: the "y" takes the last place and the "z" is
        // dropped, without a message.
        QCOMPARE(Tienda::valor("select COMENTARIOS from CLIENTES where COD_CLIENTE = 2").toString(), QString("x").repeated(1999) + "y");
    }

    // What each screen refuses: empty required boxes by their caption, built-in rows, reserved keys.
    void rechazos_data()
    {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<QString>("pantalla");
        QTest::addColumn<Valores>("valores");
        QTest::addColumn<QString>("mensaje");
        for (const QString& m : MotoresDePrueba()) {
            const QByteArray p = m.toLatin1() + ": ";
            // The end that most of the refusals share; each row puts the caption of the box in
            // front.
            const QString amarillo = " está vacío. Ningún campo amarillo puede quedar vacío.";
            // Nothing is typed. The key box already holds the code proposed, so the first empty
            // required box is the description.
            QTest::newRow(p + "payment method") << m << "FormasPagoFrm" << Valores{} << "El campo Descripción" + amarillo;
            // The town is the key of its own table, and this screen words its refusal in another
            // way.
            QTest::newRow(p + "town") << m << "LocalidadesFrm" << Valores{}
                << "El campo Localidad está vacío. Los únicos campos que pueden quedar vacíos son los de color azul.";
            // The description and the surcharge are filled, so the rate is the one box left to
            // name. Its caption is made from the tax's name, here IVA.
            QTest::newRow(p + "VAT rate") << m << "TiposIVAFrm" << Valores{{"DESCRIPCION", "x"}, {"RE", "1"}} << "El campo % IVA" + amarillo;
            QTest::newRow(p + "clerk name") << m << "DependientesFrm" << Valores{} << "El campo Nombre" + amarillo;
            // A new clerk starts with a date already in the box. The empty text makes EscribeEn
            // press Delete over it and type nothing, which is how the box gets emptied.
            QTest::newRow(p + "clerk date") << m << "DependientesFrm" << Valores{{"NOMBRE", "Ana"}, {"FECHA_ALTA", ""}} << "El campo Fecha Alta" + amarillo;
            // A new row's key box emptied by hand: no row under no key.
            QTest::newRow(p + "payment method key") << m << "FormasPagoFrm" << Valores{{"COD_FORMA_PAGO", ""}, {"DESCRIPCION", "Tarjeta"}}
                << "El campo Código" + amarillo;
            QTest::newRow(p + "customer key") << m << "ClientesFrm"
                << Valores{{"COD_CLIENTE", ""}, {"APELLIDOS", "Ruiz"}, {"CIF", "B9"}} << "El campo Código" + amarillo;
        }
    }
    void rechazos()
    {
        QFETCH(QString, motor);
        QFETCH(QString, pantalla);
        QFETCH(Valores, valores);
        QFETCH(QString, mensaje);
        Tienda t(motor);
        auto w = abre(pantalla);
        QVERIFY(Muestra(*w));
        // Some of the tables start with rows in them, so the check is that the number of rows has
        // not changed, not that it is zero.
        const int antes = t.cuenta(w->diseno().tabla);
        Tecla(*w, Qt::Key_N);
        for (const auto& [columna, texto] : valores)
            EscribeEn(*w, columna, texto);
        Tecla(*w, Qt::Key_Return);
        // The whole list is compared: one message, and no second one from another box that is also
        // empty.
        QCOMPARE(t.guion.textos, QStringList{mensaje});
        QCOMPARE(t.guion.titulos.value(0), QString("Faltan datos"));
        // A refusal leaves the screen inserting, so the user can fill the box and try again.
        // Escape, further down, is what ends the insert.
        QVERIFY(w->blnInsertando);
        QCOMPARE(t.cuenta(w->diseno().tabla), antes);
        Tecla(*w, Qt::Key_Escape);
        QVERIFY(!w->blnInsertando);
    }

    void filasProtegidas_data() { motores(); }
    void filasProtegidas()
    {
        QFETCH(QString, motor);
        Tienda t(motor);
        // A third method, the only one of the three that the program does not need for itself.
        t.ejecuta("insert into FORMAS_PAGO (COD_FORMA_PAGO, DESCRIPCION) values (3, 'Tarjeta')");
        auto w = abre("FormasPagoFrm");
        QVERIFY(Muestra(*w));
        grid(*w)->setFocus();
        // The first row is current, a built-in one. No answer is scripted for B, because the
        // refusal comes before any question whether to delete.
        for (int tecla : {Qt::Key_E, Qt::Key_B}) {
            Tecla(*w, tecla);
            QVERIFY(!w->blnModificando);
        }
        QCOMPARE(t.guion.textos,
                 (QStringList{"Esta forma de pago no se puede cambiar ya que es necesaria para el funcionamiento del programa.",
                              "Esta forma de pago no se puede borrar ya que es necesaria para el funcionamiento del programa."}));
        QCOMPARE(t.cuenta("FORMAS_PAGO"), 3);
        // Goes to method 3, where the same E that was refused above is accepted.
        Tecla(*w, Qt::Key_End);
        QCOMPARE(Estado(*w), QString(" Registro: 3 de 3"));
        Tecla(*w, Qt::Key_E);
        QVERIFY(w->blnModificando);
        EscribeEn(*w, "DESCRIPCION", "Tarjeta d'Or");
        Tecla(*w, Qt::Key_Return);
        QCOMPARE(t.valor("select DESCRIPCION from FORMAS_PAGO where COD_FORMA_PAGO = 3").toString(), QString("Tarjeta d'Or"));
        // After an edit the whole list stays, with the row in its place; only a new row is shown
        // alone.
        QCOMPARE(Estado(*w), QString(" Registro: 3 de 3"));

        // Customer 1 is the counter customer.
        t.guion.textos.clear();
        auto c = abre("ClientesFrm");
        QVERIFY(Muestra(*c));
        Tecla(*c, Qt::Key_E);
        Tecla(*c, Qt::Key_B);
        QVERIFY(!c->blnModificando);
        QCOMPARE(t.guion.textos,
                 (QStringList{"Este cliente no se puede cambiar ya que es necesario para el funcionamiento del programa.",
                              "Este cliente no se puede borrar ya que es necesario para el funcionamiento del programa."}));

        // Clerk 0 is never listed, and 0 (or 00, which is clerk 0) is no new code.
        auto d = abre("DependientesFrm");
        QVERIFY(Muestra(*d));
        // Only clerk 1 is listed, although the check of "00" below finds clerk 0 in the table.
        QCOMPARE(columna(d->recordset(), "COD_DEPENDIENTE"), QStringList{"1"});
        t.guion.textos.clear();
        // Two different checks answer. "0" is refused by name as a reserved key, while "00" gets
        // past that one and is found to exist already, as the number 0.
        for (const QString& clave : {QStringLiteral("0"), QStringLiteral("00")}) {
            Tecla(*d, Qt::Key_N);
            EscribeEn(*d, "COD_DEPENDIENTE", clave);
            Tecla(*d, Qt::Key_Tab);
            // The focus is handed back to the box through the event loop, after Tab has returned,
            // so the comparison is retried until it comes true.
            QTRY_COMPARE(QApplication::focusWidget(), d->caja("COD_DEPENDIENTE"));
            Tecla(*d, Qt::Key_Escape);
        }
        QCOMPARE(t.guion.textos, (QStringList{"No se puede emplear la clave 0.", "Ese código ya existe."}));
    }

    // The duplicate checks quote what they look for: a name with an
    // apostrophe is found, in any case.
    void duplicadosConApostrofo_data() { motores(); }
    void duplicadosConApostrofo()
    {
        QFETCH(QString, motor);
        Tienda t(motor);
        // In SQL an apostrophe inside a text is written twice, so the name stored is L'Hospitalet.
        t.ejecuta("insert into LOCALIDADES (LOCALIDAD) values ('L''Hospitalet')");
        clerk("5", "Ana", ", CIF, MAIL", ", 'B''12', 'o''neill@x.es'");
        auto w = abre("LocalidadesFrm");
        QVERIFY(Muestra(*w));
        Tecla(*w, Qt::Key_N);
        Escribe("l'hospitalet");
        // With one box on the screen Tab has no other box to go to, so taking the focus away
        // stands for leaving it and sets off the check for duplicates.
        w->caja("LOCALIDAD")->clearFocus(); // leaving the only box
        QTRY_COMPARE(QApplication::focusWidget(), w->caja("LOCALIDAD"));
        QCOMPARE(t.guion.textos, QStringList{"Ese código ya existe."});
        Tecla(*w, Qt::Key_Escape);

        t.guion.textos.clear();
        auto d = abre("DependientesFrm");
        QVERIFY(Muestra(*d));
        Tecla(*d, Qt::Key_N);
        // The check of a box runs when the focus goes to the next one: typing the MAIL brings the
        // warning about the CIF, and typing the NOMBRE the one about the MAIL. That is why the two
        // messages come in this order.
        EscribeEn(*d, "CIF", "b'12");
        EscribeEn(*d, "MAIL", "O'NEILL@X.ES");
        EscribeEn(*d, "NOMBRE", "Otra");
        QCOMPARE(t.guion.textos, (QStringList{"Ese CIF ya existe.", "Ese e-mail ya existe."}));
        // The e-mail was put into small letters when its box was left.
        QCOMPARE(d->caja("MAIL")->text(), QString("o'neill@x.es"));
    }

    // The find dialog's conditions: text ignoring case and accents, "%" and
    // "_" as themselves, dates by their day.
    void condicionesDeBusqueda_data()
    {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<QString>("columna");
        QTest::addColumn<QString>("valor");
        // 0, 1 and 2 are cast to ComparaTexto, for contains, equal and distinct. 3 marks the rows
        // that test a date; in those, valor holds the operator and the date is fixed in the test.
        QTest::addColumn<int>("comparacion");
        QTest::addColumn<QStringList>("esperado");
        for (const QString& m : MotoresDePrueba()) {
            const QByteArray p = m.toLatin1() + ": ";
            QTest::newRow(p + "contains, any case") << m << "NOMBRE" << "muñoz" << 0 << QStringList{"2", "3"};
            // The capitals and the missing accent are both ignored: ALVAREZ finds "Álvarez".
            QTest::newRow(p + "contains, no accents") << m << "NOMBRE" << "ALVAREZ" << 0 << QStringList{"4"};
            QTest::newRow(p + "contains %") << m << "NOMBRE" << "0%" << 0 << QStringList{"5"};
            // Clerk 7 is "axb", which an underscore taken as a wildcard would find as well.
            QTest::newRow(p + "contains _") << m << "NOMBRE" << "a_b" << 0 << QStringList{"6"};
            QTest::newRow(p + "contains apostrophe") << m << "NOMBRE" << "o'n" << 0 << QStringList{"8"};
            QTest::newRow(p + "equal") << m << "NOMBRE" << "MUÑOZ" << 1 << QStringList{"2", "3"};
            // Clerk 1 is in the answer because the shop starts with it.
            QTest::newRow(p + "distinct") << m << "NOMBRE" << "muñoz" << 2 << QStringList{"1", "4", "5", "6", "7", "8"};
            QTest::newRow(p + "number as text") << m << "COD_DEPENDIENTE" << "7" << 1 << QStringList{"7"};
            // The date compared is 5 March 2026. Clerk 7 has that day, clerk 8 has 1 April and the
            // others 2 January, so two remain.
            QTest::newRow(p + "date >=") << m << "FECHA_ALTA" << ">=" << 3 << QStringList{"7", "8"};
            // Clerk 7 is stored with 09:00 as its time. It is found by equality with the day
            // alone, which a plain comparison of the two values would miss.
            QTest::newRow(p + "date =") << m << "FECHA_ALTA" << "=" << 3 << QStringList{"7"};
        }
    }
    void condicionesDeBusqueda()
    {
        QFETCH(QString, motor);
        QFETCH(QString, columna);
        QFETCH(QString, valor);
        QFETCH(int, comparacion);
        QFETCH(QStringList, esperado);
        Tienda t(motor);
        clerk("2", "MUÑOZ");
        clerk("3", "Muñoz");
        clerk("4", "Álvarez");
        clerk("5", "100% natural");
        clerk("6", "a_b");
        clerk("7", "axb");
        clerk("8", "O'Neill");
        const Dialecto& d = gConexion->dialecto();
        // Clerk 1 comes with the shop, so its date is set here to keep the date rows from
        // depending on it.
        t.ejecuta(QStringLiteral("update DEPENDIENTES set FECHA_ALTA = %1 where COD_DEPENDIENTE = 1").arg(d.Fecha(QDate(2026, 1, 2))));
        t.ejecuta(QStringLiteral("update DEPENDIENTES set FECHA_ALTA = %1 where COD_DEPENDIENTE = 7").arg(d.FechaHora(QDateTime(QDate(2026, 3, 5), QTime(9, 0)))));
        t.ejecuta(QStringLiteral("update DEPENDIENTES set FECHA_ALTA = %1 where COD_DEPENDIENTE = 8").arg(d.Fecha(QDate(2026, 4, 1))));
        // The condition is built by the same functions the find dialog uses, which keeps this test
        // free of the dialog and its keys. It begins with "and" because the query already has a
        // where.
        const QString condicion = comparacion == 3
            ? CondicionFecha("and", columna, valor, QDate(2026, 3, 5), d)
            : CondicionTexto("and", columna, valor, ComparaTexto(comparacion), d);
        // A condition the engine cannot read raises ErrorBD. It is caught so that the failure
        // shows the SQL that was built.
        try {
            Recordset rs(QStringLiteral("select COD_DEPENDIENTE from DEPENDIENTES where COD_DEPENDIENTE > 0 %1 order by COD_DEPENDIENTE").arg(condicion), *gConexion);
            QCOMPARE(columna_(rs), esperado);
        } catch (const ErrorBD& e) {
            QFAIL(qPrintable(condicion + ": " + e.Description));
        }
    }

    // "Igual" on the tax id or the name finds it folded, through an index on
    // the folded text, on the customers and the suppliers: the screen's
    // order by name would otherwise fold every row's until its page filled.
    void buscarIgualPorSuIndice_data()
    {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<QString>("pantalla");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("indice");
        for (const QString& m : MotoresDePrueba()) {
            // The last column is the index that has to appear in the plan, one for each table and
            // field.
            QTest::newRow(qPrintable(m + " clientes, CIF")) << m << "ClientesFrm" << "CIF" << "IX_CLIENTES_CIF";
            QTest::newRow(qPrintable(m + " clientes, apellidos")) << m << "ClientesFrm" << "APELLIDOS" << "IX_CLIENTES_APELLIDOS";
            QTest::newRow(qPrintable(m + " proveedores, CIF")) << m << "ProveedoresFrm" << "CIF" << "IX_PROVEEDORES_CIF";
            QTest::newRow(qPrintable(m + " proveedores, nombre")) << m << "ProveedoresFrm" << "RAZON_SOCIAL" << "IX_PROVEEDORES_RAZON_SOCIAL";
        }
    }
    void buscarIgualPorSuIndice()
    {
        QFETCH(QString, motor);
        QFETCH(QString, pantalla);
        QFETCH(QString, campo);
        QFETCH(QString, indice);
        Tienda t(motor);
        const bool clientes = pantalla == QLatin1String("ClientesFrm");
        const QString fecha = gConexion->dialecto().Fecha(QDate(2026, 1, 2));
        // The same texts as tax ids and as names.
        const QStringList textos{"B12345678", "b12345679", "Á-1", "X1"};
        // Codes start at 2 because customer 1 exists. The mark %3 stands twice in the statement,
        // so that one text goes into the name and into the tax id and either field can be searched
        // with the same values.
        for (int i = 0; i < textos.size(); ++i)
            t.ejecuta(QStringLiteral("insert into %1 values (%2, '%3', '%3', %4, 'N')")
                          .arg(clientes ? "CLIENTES (COD_CLIENTE, APELLIDOS, CIF, FECHA_ALTA, BAJA)"
                                        : "PROVEEDORES (COD_PROVEEDOR, RAZON_SOCIAL, CIF, FECHA_ALTA, BAJA)")
                          .arg(i + 2)
                          .arg(textos[i], fecha));
        auto w = abre(pantalla);
        QVERIFY(Muestra(*w));
        const Dialecto& d = gConexion->dialecto();
        // Each value differs from the stored text by its capitals or by its accent, and has to
        // bring back that one row: "a-1" finds "Á-1", and "b12345678" does not bring in its
        // neighbour ending in 9.
        for (const auto& [valor, hallado] : {std::pair<QString, QString>{"b12345678", "B12345678"}, {"B12345679", "b12345679"}, {"a-1", "Á-1"}}) {
            w->AplicaBusqueda(CondicionTexto("where", campo, valor, ComparaTexto::Igual, d));
            QCOMPARE(columna(w->recordset(), campo), QStringList{hallado});
        }
        // sqlActual is the statement of the last search, with the screen's order by name in it.
        // The plan is therefore that of the real list and not of a simplified query.
        const QString plan = PlanConsulta(*gConexion, w->sqlActual());
        QVERIFY2(plan.contains(indice), qPrintable(plan));
        QVERIFY(t.guion.textos.isEmpty());
    }

    // The warnings for a repeated name, tax id or e-mail as a customer or a
    // supplier is typed ignore case, accented capitals included ("Muñoz"
    // finds "MUÑOZ"), though not accents; and the comparison is made through
    // the index on the folded column, never by reading the whole table.
    void avisoDeRepetidoPorSuIndice_data()
    {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<QString>("pantalla");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("indice");
        QTest::addColumn<QString>("guardado");
        QTest::addColumn<QString>("tecleado");
        QTest::addColumn<QString>("aviso");
        for (const QString& m : MotoresDePrueba()) {
            // Takes plain literals and turns them from UTF-8, so the rows below can be written in
            // one line each. An empty aviso means that no warning is expected.
            const auto fila = [&](const char* nombre, const char* pantalla, const char* campo, const char* indice, const char* guardado,
                                  const char* tecleado, const char* aviso) {
                QTest::newRow(qPrintable(m + ": " + nombre)) << m << pantalla << campo << indice << QString::fromUtf8(guardado)
                                                             << QString::fromUtf8(tecleado) << QString::fromUtf8(aviso);
            };
            fila("surname, other case", "ClientesFrm", "APELLIDOS", "IX_CLIENTES_APELLIDOS", "MUÑOZ", "Muñoz", "Ese APELLIDO/RS ya existe.");
            fila("surname, accented capital", "ClientesFrm", "APELLIDOS", "IX_CLIENTES_APELLIDOS", "álvarez", "ÁLVAREZ", "Ese APELLIDO/RS ya existe.");
            // "Alvarez" and "Álvarez" are two names for this warning, though the find dialog takes
            // them for the same one.
            fila("surname, another accent", "ClientesFrm", "APELLIDOS", "IX_CLIENTES_APELLIDOS", "Álvarez", "Alvarez", "");
            fila("customer's tax id", "ClientesFrm", "CIF", "IX_CLIENTES_CIF", "b-12ñ", "B-12Ñ", "Ese C.I.F. ya existe.");
            fila("customer's e-mail", "ClientesFrm", "MAIL", "IX_CLIENTES_MAIL", "MUÑOZ@EJEMPLO.ES", "Muñoz@ejemplo.es", "Ese e-mail ya existe.");
            fila("company name", "ProveedoresFrm", "RAZON_SOCIAL", "IX_PROVEEDORES_RAZON_SOCIAL", "Ñandú S.L.", "ÑANDÚ s.l.", "Esa RAZÓN SOCIAL ya existe.");
            fila("supplier's tax id", "ProveedoresFrm", "CIF", "IX_PROVEEDORES_CIF", "a-1", "A-1", "Ese C.I.F. ya existe.");
            fila("supplier's e-mail", "ProveedoresFrm", "MAIL", "IX_PROVEEDORES_MAIL", "PEDIDOS@ÑANDÚ.ES", "pedidos@ñandú.es", "Ese e-mail ya existe.");
            fila("supplier's e-mail, none", "ProveedoresFrm", "MAIL", "IX_PROVEEDORES_MAIL", "PEDIDOS@ÑANDÚ.ES", "pedidos@nandu.es", "");
        }
    }
    void avisoDeRepetidoPorSuIndice()
    {
        QFETCH(QString, motor);
        QFETCH(QString, pantalla);
        QFETCH(QString, campo);
        QFETCH(QString, indice);
        QFETCH(QString, guardado);
        QFETCH(QString, tecleado);
        QFETCH(QString, aviso);
        Tienda t(motor);
        const bool clientes = pantalla == QLatin1String("ClientesFrm");
        const QString tabla = clientes ? "CLIENTES" : "PROVEEDORES";
        const QString nombre = clientes ? "APELLIDOS" : "RAZON_SOCIAL";
        // The fields not under test get harmless values, so that a warning can come only from
        // campo. The stored text then replaces the value of that field.
        QMap<QString, QString> valores{{nombre, "Otro"}, {"CIF", "X9"}, {"MAIL", "otro@ejemplo.es"}};
        valores[campo] = guardado;
        // LiteralSQL quotes the texts, so the statement holds whatever the row brings.
        t.ejecuta(QStringLiteral("insert into %1 (%2, %3, CIF, MAIL, FECHA_ALTA, BAJA) values (5, %4, %5, %6, %7, 'N')")
                      .arg(tabla, clientes ? "COD_CLIENTE" : "COD_PROVEEDOR", nombre, LiteralSQL(valores[nombre]),
                           LiteralSQL(valores["CIF"]), LiteralSQL(valores["MAIL"]), gConexion->dialecto().Fecha(QDate(2026, 1, 2))));
        auto w = abre(pantalla);
        QVERIFY(Muestra(*w));
        Tecla(*w, Qt::Key_N);
        EscribeEn(*w, campo, tecleado);
        EscribeEn(*w, "DIRECCION", "Calle Mayor 1"); // leaving the box
        // Exactly one warning, or none for a name that differs by an accent.
        QCOMPARE(t.guion.textos, aviso.isEmpty() ? QStringList() : QStringList{aviso});
        Tecla(*w, Qt::Key_Escape);

        // The plan is asked for a query that makes the dialect's comparison without regard to
        // capitals on the same column and with the same text as typed.
        const QString comparacion = QStringLiteral("select %1 from %2 where %3")
                                        .arg(campo, tabla, gConexion->dialecto().IgualSinMayusculas(campo, LiteralSQL(tecleado)));
        const QString plan = PlanConsulta(*gConexion, comparacion);
        // A table read whole shows as "SCAN" and its name in SQLite and as "Seq Scan" in
        // PostgreSQL. Both are excluded, since a plan could name the index and still read the
        // table elsewhere.
        QVERIFY2(plan.contains(indice) && !plan.contains("SCAN " + tabla) && !plan.contains("Seq Scan"), qPrintable(plan));
    }

    // A code kept as text (a town, an article) already used, in other
    // capitals, is found as the code box is left, through the index on the
    // folded code.
    void claveDeTextoPorSuIndice_data() { motores(); }
    void claveDeTextoPorSuIndice()
    {
        QFETCH(QString, motor);
        Tienda t(motor);
        t.ejecuta("insert into LOCALIDADES (LOCALIDAD) values ('ÁVILA')");
        auto w = abre("LocalidadesFrm");
        QVERIFY(Muestra(*w));
        Tecla(*w, Qt::Key_N);
        Escribe("ávila");
        // As with any key box, the check runs when the box loses the focus, and the box gets it
        // back when the code is refused.
        w->caja("LOCALIDAD")->clearFocus(); // leaving the only box
        QTRY_COMPARE(QApplication::focusWidget(), w->caja("LOCALIDAD"));
        QCOMPARE(t.guion.textos, QStringList{"Ese código ya existe."});
        Tecla(*w, Qt::Key_Escape);

        const Dialecto& d = gConexion->dialecto();
        // The article code has no screen among those opened here, so for it only the plan is
        // checked, with the same search.
        for (const auto& [tabla, columna, indice] : {std::tuple<QString, QString, QString>{"LOCALIDADES", "LOCALIDAD", "IX_LOCALIDADES_LOCALIDAD"},
                                                     {"ARTICULOS", "COD_ARTICULO", "IX_ARTICULOS_CODIGO"}}) {
            const QString plan = PlanConsulta(*gConexion, QStringLiteral("select %1 from %2 where %3")
                                                              .arg(columna, tabla, d.IgualSinMayusculas(columna, "'ávila'")));
            QVERIFY2(plan.contains(indice) && !plan.contains("SCAN " + tabla) && !plan.contains("Seq Scan"), qPrintable(plan));
        }
    }

    // The find dialog from the keyboard; Cancelar lists everything again.
    void buscarConTeclas_data() { motores(); }
    void buscarConTeclas()
    {
        QFETCH(QString, motor);
        Tienda t(motor);
        clerk("2", "Muñoz");
        clerk("3", "Pérez");
        auto w = abre("DependientesFrm");
        QVERIFY(Muestra(*w));
        // Works the dialog once it is up; whatever happens, it is left closed
        // so that the screen's exec() returns.
        const auto enDialogo = [](std::function<void(QWidget*)> haz) {
            // Pressing U does not return while the dialog is open, so the work has to be queued
            // beforehand: the timer fires inside the dialog's own event loop. haz is copied into
            // the lambda because the parameter is gone by the time it runs.
            QTimer::singleShot(0, [haz] {
                QWidget* dialogo = QApplication::activeModalWidget();
                if (!dialogo)
                    return;
                // Keys are sent only to an active dialog. If it does not become active they are
                // skipped, and the dialog is still closed below.
                if (QTest::qWaitForWindowActive(dialogo))
                    haz(dialogo);
                if (dialogo->isVisible())
                    dialogo->close();
            });
        };
        // Chooses the name as the column, types part of it and accepts, all with keys.
        enDialogo([](QWidget* dialogo) {
            auto* campos = dialogo->findChild<QComboBox*>("CmbNombre");
            auto* dato = dialogo->findChild<QLineEdit*>("TxtDato");
            QTest::keyClick(campos, Qt::Key_Down); // "Código"
            QTest::keyClick(campos, Qt::Key_Down); // "Nombre"
            dato->setFocus();
            // keyClick takes plain characters, so the letters are sent as key events that carry
            // their text, "ñ" included.
            for (QChar ch : QStringLiteral("muñ"))
                QTest::sendKeyEvent(QTest::Click, dato, Qt::Key_unknown, QString(ch), Qt::NoModifier);
            QTest::keyClick(dato, Qt::Key_Return);
        });
        Tecla(*w, Qt::Key_U);
        QCOMPARE(columna(w->recordset(), "NOMBRE"), QStringList{"Muñoz"});
        QCOMPARE(Estado(*w), QString(" Registro: 1 de 1"));

        // The dialog had the activation until it closed. The screen needs it back before the next
        // key, or U would reach no one.
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        // Escape in the text box is Cancelar. It drops the search made before, so the three clerks
        // are listed again.
        enDialogo([](QWidget* dialogo) { QTest::keyClick(dialogo->findChild<QLineEdit*>("TxtDato"), Qt::Key_Escape); });
        Tecla(*w, Qt::Key_U);
        QCOMPARE(columna(w->recordset(), "COD_DEPENDIENTE"), (QStringList{"1", "2", "3"}));
        QVERIFY(t.guion.textos.isEmpty());
    }

    // The find dialog on its own: one column is chosen at once, a date
    // column swaps the options, both entries are required, Cancelar gives "".
    void dialogoDeBusqueda()
    {
        Tienda t(QStringLiteral("sqlite"));
        auto l = abre("LocalidadesFrm");
        QVERIFY(Muestra(*l));
        {
            // Shown with show() and not with exec(), so the test keeps control and can call the
            // buttons itself. The block ends this dialog before the next screen is opened.
            BuscarFrm b(l.get());
            // The dialog offers the columns of this grid, so it is set before the dialog is shown.
            b.mDBGrid = grid(*l);
            b.show();
            QVERIFY(QTest::qWaitForWindowActive(&b));
            QCOMPARE(b.findChild<QComboBox*>("CmbNombre")->currentText(), QString("Localidad"));
            QCOMPARE(b.focusWidget(), b.findChild<QLineEdit*>("TxtDato"));
            // With no text yet, accepting only brings the message; the same dialog is then filled
            // in and accepted.
            b.BtnAceptar_Click();
            QCOMPARE(t.guion.textos, QStringList{"Rellene todos los campos"});
            QTest::keyClicks(b.findChild<QLineEdit*>("TxtDato"), "o'neill");
            QTest::keyClick(b.findChild<QLineEdit*>("TxtDato"), Qt::Key_Return);
            // What is typed in small letters gives the same condition as capitals: the text is
            // folded before it goes into the SQL. Its apostrophe is doubled there, as the next
            // check shows.
            QCOMPARE(b.mSqlFinal, CondicionTexto("where", "LOCALIDAD", "O'NEILL", ComparaTexto::Contiene, gConexion->dialecto()));
            QVERIFY(b.mSqlFinal.contains("'%O''NEILL%'"));
        }
        auto d = abre("DependientesFrm");
        QVERIFY(Muestra(*d));
        BuscarFrm b(d.get());
        b.mDBGrid = grid(*d);
        // For a list that already has a where, the condition has to go on with "and". The towns'
        // dialog above was left as it was, and its condition began with "where".
        b.mAnd = "and";
        b.show();
        QVERIFY(QTest::qWaitForWindowActive(&b));
        auto* campos = b.findChild<QComboBox*>("CmbNombre");
        QCOMPARE(campos->count(), 8);
        // FraOp is the group of options for text comparisons, in view as long as no date column is
        // chosen.
        QVERIFY(b.findChild<QWidget*>("FraOp")->isVisible());
        b.BtnCancelar_Click();
        QCOMPARE(b.mSqlFinal, QString());
    }

    // The row limit of the settings applies where the screen takes it; the
    // towns and provinces list every row.
    void limiteDeFilas_data()
    {
        QTest::addColumn<QString>("pantalla");
        // Each table gets three rows, so 2 means that the limit was applied and 3 that the screen
        // takes no notice of it.
        QTest::addColumn<int>("filas");
        QTest::newRow("payment methods") << "FormasPagoFrm" << 2;
        QTest::newRow("clerks") << "DependientesFrm" << 2;
        QTest::newRow("towns") << "LocalidadesFrm" << 3;
        QTest::newRow("provinces") << "ProvinciasFrm" << 3;
    }
    void limiteDeFilas()
    {
        QFETCH(QString, pantalla);
        QFETCH(int, filas);
        Tienda t(QStringLiteral("sqlite"));
        // Set after the Tienda, whose constructor resets the configuration, and before the screen
        // opens and reads its list.
        gintMaxRows = 2;
        t.ejecuta("insert into FORMAS_PAGO (COD_FORMA_PAGO, DESCRIPCION) values (3, 'T')");
        // With clerk 1, which the shop has already, these make three; the payment methods reach
        // three in the same way.
        clerk("2", "B");
        clerk("3", "C");
        for (const char* n : {"A", "B", "C"}) {
            t.ejecuta(QStringLiteral("insert into LOCALIDADES (LOCALIDAD) values ('%1')").arg(QLatin1String(n)));
            t.ejecuta(QStringLiteral("insert into PROVINCIAS (PROVINCIA) values ('%1')").arg(QLatin1String(n)));
        }
        auto w = abre(pantalla);
        QVERIFY(Muestra(*w));
        QCOMPARE(w->recordset().RecordCount(), filas);
        QCOMPARE(Estado(*w), QStringLiteral(" Registro: 1 de %1").arg(filas));
    }

    // A list longer than a page shows its first page before it is counted;
    // the status line tells what it knows and takes the count when it comes
    // from another connection, the screen answering meanwhile. The last row
    // is the last by name, read from the end.
    void laCuentaLlegaDespuesDeLaPrimeraPagina_data() { motores(); }
    void laCuentaLlegaDespuesDeLaPrimeraPagina()
    {
        QFETCH(QString, motor);
        Tienda t(motor);
        // With 0 the list is not cut: the 250 customers added here and VARIOS make 251.
        gintMaxRows = 0;
        QStringList filas;
        // i % 7 gives only seven surnames, so many customers share one and the order among them
        // rests on something more than the name.
        for (int i = 2; i <= 251; ++i)
            filas << QStringLiteral("(%1, 'APELLIDO %2', 'B%1', '2026-01-01', 'N')").arg(i).arg(i % 7);
        t.ejecuta("insert into CLIENTES (COD_CLIENTE, APELLIDOS, CIF, FECHA_ALTA, BAJA) values " + filas.join(','));
        // Holds the counts back until they are let through with Abre. It has to exist before the
        // screen, because opening the screen already starts a count.
        PuertaCuenta puerta;
        auto w = abre("ClientesFrm");
        QVERIFY(Muestra(*w));
        // The first page is on show although the number of rows is not known yet.
        QVERIFY(!w->recordset().CuentaConocida());
        QCOMPARE(Estado(*w), QString(" Registro: 1 de …"));
        // The count has started and is waiting at the gate. The keys that follow show that the
        // screen answers in the meantime, with "…" in place of the total.
        QTRY_COMPARE(puerta.Llegadas(), 1);
        QTest::keyClick(grid(*w), Qt::Key_Down);
        QCOMPARE(Estado(*w), QString(" Registro: 2 de …"));
        QTest::keyClick(grid(*w), Qt::Key_Up);
        QCoreApplication::processEvents();
        QCOMPARE(Estado(*w), QString(" Registro: 1 de …"));
        // Lets the one waiting count go on; the status line then takes the total by itself,
        // without a key.
        puerta.Abre(1);
        QTRY_COMPARE(Estado(*w), QString(" Registro: 1 de 251"));
        // The count must not have run on the thread that draws the screen, or the screen would
        // have stood still during it.
        QVERIFY(!puerta.EnHiloPrincipal());
        QCOMPARE(grid(*w)->model()->rowCount(), 251);
        w->BtnDatos_Click(3);
        QCOMPARE(Estado(*w), QString(" Registro: 251 de 251"));
        QCOMPARE(w->recordset().Campo("COD_CLIENTE").toInt(), 1); // "VARIOS", after every "APELLIDO n"
        // One row back from the last. The last surname before VARIOS is "APELLIDO 6", and 251 is
        // the highest code that has it, as 251 % 7 is 6.
        w->BtnDatos_Click(1);
        QCOMPARE(w->recordset().Campo("COD_CLIENTE").toInt(), 251);
    }

    // A customer saved far down a list not counted yet shows at once where
    // it was; its place and the count are told as they come from another
    // connection, together, whichever comes first. One whose new name moves
    // it down the list goes to its place then, with the rows read around it;
    // edited again meanwhile, its boxes keep what is being typed.
    void grabadaLejosSeVeEnSeguida_data()
    {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<QString>("apellidos");
        QTest::addColumn<int>("lugar");
        // Tells which of the two held answers is let go first: the place of the row, or the count
        // of the list.
        QTest::addColumn<bool>("lugarPrimero");
        QTest::addColumn<bool>("editaOtraVez");
        for (const QString& m : MotoresDePrueba()) {
            // Codes begin at 2, so customer 1001 is the 1000th by name. A save that leaves the
            // name alone keeps that place.
            QTest::newRow(qPrintable(m + ": same name, place first")) << m << QString() << 1000 << true << false;
            QTest::newRow(qPrintable(m + ": same name, count first")) << m << QString() << 1000 << false << false;
            // "APELLIDO 1400X" sorts just after "APELLIDO 1400". That one was the 1399th and moves
            // up to 1398 when customer 1001 leaves its place, so the renamed customer becomes the
            // 1399th.
            QTest::newRow(qPrintable(m + ": moved down, place first")) << m << "APELLIDO 1400X" << 1399 << true << false;
            QTest::newRow(qPrintable(m + ": moved down, count first")) << m << "APELLIDO 1400X" << 1399 << false << false;
            QTest::newRow(qPrintable(m + ": moved down, edited again")) << m << "APELLIDO 1400X" << 1399 << true << true;
        }
    }
    void grabadaLejosSeVeEnSeguida()
    {
        QFETCH(QString, motor);
        QFETCH(QString, apellidos);
        QFETCH(int, lugar);
        QFETCH(bool, lugarPrimero);
        QFETCH(bool, editaOtraVez);
        Tienda t(motor);
        gintMaxRows = 0;
        QStringList filas;
        // The number is padded to four digits so that the order of the texts is the order of the
        // codes. With VARIOS at the end the list has 1,501 rows.
        for (int i = 2; i <= 1501; ++i)
            filas << QStringLiteral("(%1, 'APELLIDO %2', 'B%1', '2026-01-01', 'N')").arg(i).arg(i, 4, 10, QLatin1Char('0'));
        t.ejecuta("insert into CLIENTES (COD_CLIENTE, APELLIDOS, CIF, FECHA_ALTA, BAJA) values " + filas.join(','));
        auto w = abre("ClientesFrm");
        QVERIFY(Muestra(*w));
        // Waits for the count made at opening, so that the only counts held back further down are
        // those the save sets off.
        QTRY_COMPARE(Estado(*w), QString(" Registro: 1 de 1501"));
        QTableView* g = grid(*w);
        // Rows of the grid are numbered from 0, so 999 is the 1000th.
        g->setCurrentIndex(g->model()->index(999, 1));
        QCOMPARE(w->recordset().Campo("COD_CLIENTE").toInt(), 1001);
        QCOMPARE(Estado(*w), QString(" Registro: 1000 de 1501"));

        // From here on the counts wait: the rows before the saved customer
        // (the one statement naming its name) and the rows of the list.
        const QString nombre = apellidos.isEmpty() ? QString("APELLIDO 1001") : apellidos;
        // Atomic because the hook reads and writes them on the threads that count while the test
        // does so on its own.
        std::atomic<bool> dejaLugar{false}, dejaCuenta{false};
        std::atomic<int> lugares{0}, cuentas{0};
        // Runs before each count made apart and keeps it waiting until its flag is set. The
        // statement that contains the customer's name is the one that looks for its place; any
        // other is taken for the count of the list. After 30 seconds it lets go by itself, so a
        // failed test cannot hang for ever.
        AntesDeContarAparte([&](const QString& sql) {
            const bool deLugar = sql.contains(LiteralSQL(nombre));
            ++(deLugar ? lugares : cuentas);
            const QDeadlineTimer limite(30000);
            while (!(deLugar ? dejaLugar : dejaCuenta) && !limite.hasExpired())
                QThread::msleep(2);
        });
        // Runs on every way out, a failed check included. The flags are set first so that the
        // waiting counts can end, then the pool is waited for, and only then is the hook removed:
        // it refers to variables of this function, which must outlive the counts.
        const auto fin = qScopeGuard([&] {
            dejaLugar = dejaCuenta = true;
            QThreadPool::globalInstance()->waitForDone();
            AntesDeContarAparte({});
        });
        Tecla(*w, Qt::Key_E);
        if (apellidos.isEmpty())
            EscribeEn(*w, "DIRECCION", "Calle Nueva 2");
        else
            EscribeEn(*w, "APELLIDOS", apellidos);
        Tecla(*w, Qt::Key_Return);
        QVERIFY(!w->blnModificando);
        // Both answers are held, yet the saved customer is already current, with its boxes filled,
        // in the row where it was.
        QCOMPARE(w->recordset().Campo("COD_CLIENTE").toInt(), 1001);
        QCOMPARE(w->caja("COD_CLIENTE")->text(), QString("1001"));
        QCOMPARE(w->caja("APELLIDOS")->text(), nombre);
        QCOMPARE(g->currentIndex().row(), 999);
        // Neither the place nor the total is known at this moment, and the line says so instead of
        // repeating the old numbers.
        QCOMPARE(Estado(*w), QString(" Registro: … de …"));
        // Both counts have started and are waiting, so from here the test alone decides which one
        // arrives first.
        QTRY_COMPARE(lugares.load(), 1);
        QTRY_COMPARE(cuentas.load(), 1);

        // Reads the surname from the model, which is what the user sees, by a row number that
        // starts at 0.
        const auto apellidosEn = [&](int fila) {
            return g->model()->index(fila, w->recordset().IndiceCampo("APELLIDOS")).data().toString();
        };
        // The customer is opened again while its place is still unknown, and a text is left
        // half-way in a box.
        if (editaOtraVez) {
            Tecla(*w, Qt::Key_E);
            EscribeEn(*w, "DIRECCION", "Calle Tecleada");
        }
        // The first to come waits for the other: the place and the count are
        // told together.
        (lugarPrimero ? dejaLugar : dejaCuenta) = true;
        // Waits for the first answer to be kept in reserve. The other conditions end the wait
        // early if the row moves or the status line changes ahead of time, and the checks below
        // then fail at once instead of after a timeout. While editing, the line shows something
        // else and is left out.
        QTRY_VERIFY(w->recordset().MitadEnEspera() || g->currentIndex().row() != 999
                    || (!editaOtraVez && Estado(*w) != QString(" Registro: … de …")));
        QCOMPARE(g->currentIndex().row(), 999);
        if (!editaOtraVez)
            QCOMPARE(Estado(*w), QString(" Registro: … de …"));
        (lugarPrimero ? dejaCuenta : dejaLugar) = true;
        if (editaOtraVez) {
            // The row moves to its place under the open edit. The boxes are not filled again, or
            // the address being typed would be lost.
            QTRY_COMPARE(g->currentIndex().row(), lugar - 1);
            QVERIFY(w->blnModificando);
            QCOMPARE(w->caja("DIRECCION")->text(), QString("Calle Tecleada"));
            QCOMPARE(w->caja("APELLIDOS")->text(), nombre);
            // Giving up the edit brings back the stored address, which is empty: the earlier save
            // had changed only the surname.
            Tecla(*w, Qt::Key_Escape);
            QVERIFY(!w->blnModificando);
            QCOMPARE(w->caja("DIRECCION")->text(), QString());
        }
        QTRY_COMPARE(Estado(*w), QStringLiteral(" Registro: %1 de 1501").arg(lugar));
        QCOMPARE(g->currentIndex().row(), lugar - 1);
        QCOMPARE(w->recordset().Campo("COD_CLIENTE").toInt(), 1001);
        QCOMPARE(g->model()->rowCount(), 1501);
        QCOMPARE(apellidosEn(lugar - 1), nombre);
        // Its neighbours, and the rows where it was, in their places.
        QCOMPARE(apellidosEn(lugar - 2), apellidos.isEmpty() ? QString("APELLIDO 1000") : QString("APELLIDO 1400"));
        QCOMPARE(apellidosEn(lugar), apellidos.isEmpty() ? QString("APELLIDO 1002") : QString("APELLIDO 1401"));
        // Rows before the old place do not move. At index 999 stands customer 1001, or 1002, which
        // has moved up one after it left. VARIOS closes the list at index 1500, as the number of
        // rows is the same.
        QCOMPARE(apellidosEn(998), QString("APELLIDO 1000"));
        QCOMPARE(apellidosEn(999), apellidos.isEmpty() ? QString("APELLIDO 1001") : QString("APELLIDO 1002"));
        QCOMPARE(apellidosEn(1500), QString("VARIOS"));
        QVERIFY(t.guion.textos.isEmpty());
    }

    // A long list: the user stands on a customer near the end, drags the
    // thumb through the list to its middle (the rows of that customer long
    // out of sight), another till stores customers after it meanwhile, and
    // the user drags back to the end. The highlighted row, the current
    // record and the boxes stay one customer: a click on the highlighted
    // row shows it, and Editar and Grabar store that customer.
    void laFilaMarcadaEsLaQueSeGraba_data() { motores(); }
    void laFilaMarcadaEsLaQueSeGraba()
    {
        QFETCH(QString, motor);
        Tienda t(motor);
        gintMaxRows = 0;
        constexpr int filas = 100000;
        // The database makes the rows itself, which is much quicker than sending them. Adding
        // 1,000,000 gives the numbers seven digits, from 1000002 to 1100001, so they sort as text
        // in the order of the codes.
        t.ejecuta(QStringLiteral("insert into CLIENTES (COD_CLIENTE, APELLIDOS, CIF, FECHA_ALTA, BAJA) "
                                 "with recursive n(i) as (select 2 union all select i + 1 from n where i < %1) "
                                 "select i, 'APELLIDO ' || (i + 1000000), 'B' || i, '2026-01-01', 'N' from n")
                      .arg(filas + 1));
        auto w = abre("ClientesFrm");
        QVERIFY(Muestra(*w));
        // Counting this many rows may take longer than the usual wait, so it gets 20 seconds.
        QTRY_COMPARE_WITH_TIMEOUT(Estado(*w), QStringLiteral(" Registro: 1 de %1").arg(filas + 1), 20000);
        QTableView* g = grid(*w);
        const int codigo = w->recordset().IndiceCampo("COD_CLIENTE");
        // The code in the highlighted row, taken from the grid. The test compares it with the same
        // code in the current record and in the box, which are three separate places that could
        // drift apart.
        const auto marcada = [&] { return g->model()->index(g->currentIndex().row(), codigo).data(Qt::EditRole).toInt(); };
        // Drags the thumb to a fraction of its way, from 0.0 at the top to 1.0 at the bottom, and
        // lets the pending events run so that the grid reads the rows it now shows. A QVERIFY in
        // here leaves the lambda, not the test.
        const auto arrastra = [&](double fraccion) {
            QScrollBar* barra = RatonBarra::BarraArriba(*g);
            QVERIFY(barra);
            RatonBarra::ArrastraPulgar(*barra, fraccion);
            QCoreApplication::processEvents();
        };
        // Clicks in the middle of a rectangle given in coordinates of the viewport, which is the
        // widget that receives the mouse in a table.
        const auto pulsa = [&](const QRect& fila) {
            QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, fila.center());
            QCoreApplication::processEvents();
        };

        arrastra(1.0);
        // Picks whatever customer is half-way down the visible rows, so the test does not depend
        // on the height of the window.
        pulsa(g->visualRect(g->indexAt(QPoint(1, g->viewport()->height() / 2))));
        const int elegido = w->caja("COD_CLIENTE")->text().toInt();
        // The codes end at 100001, so anything above 99900 means that the drag did reach the end
        // of the list.
        QVERIFY(elegido > filas - 100);
        QCOMPARE(marcada(), elegido);

        // To the middle a stop at a time, as a drag reads the rows it passes.
        for (int paso = 19; paso >= 10; --paso)
            arrastra(paso / 20.0);
        {
            // A second connection to the same database is what another till has. The block closes
            // it before the user goes on.
            Conexion otra;
            otra.Open(t.bd.origen());
            // Three lots of 50, with codes from 200000 to 200149. Their surnames sort after the
            // existing ones and before VARIOS, so the list grows near the end, where the chosen
            // customer is.
            for (int tanda = 0; tanda < 3; ++tanda)
                otra.Execute(QStringLiteral("insert into CLIENTES (COD_CLIENTE, APELLIDOS, CIF, FECHA_ALTA, BAJA) "
                                            "with recursive n(i) as (select %1 union all select i + 1 from n where i < %2) "
                                            "select i, 'APELLIDO ' || (i + 1000000), 'B' || i, '2026-01-01', 'N' from n")
                                 .arg(200000 + tanda * 50)
                                 .arg(200049 + tanda * 50));
        }
        // Back down from 0.6 to 1.0 in five stops.
        for (int paso = 12; paso <= 20; paso += 2)
            arrastra(paso / 20.0);
        // The rows around the customer are read again as the drag goes on, so box and grid are
        // given time to agree.
        QTRY_COMPARE(w->caja("COD_CLIENTE")->text().toInt(), marcada());
        QCOMPARE(w->recordset().Campo("COD_CLIENTE").toInt(), marcada());
        QVERIFY(g->viewport()->rect().intersects(g->visualRect(g->currentIndex())));

        // The click falls on the row already highlighted. It must show that same customer even if
        // its number in the list has changed since.
        pulsa(g->visualRect(g->currentIndex()));
        // From here the customer highlighted on the screen is the measure: it is the one that the
        // box, the current record and the save have to agree on.
        const int enPantalla = marcada();
        QCOMPARE(w->caja("COD_CLIENTE")->text().toInt(), enPantalla);
        QCOMPARE(w->recordset().Campo("COD_CLIENTE").toInt(), enPantalla);
        Tecla(*w, Qt::Key_E);
        QVERIFY(w->blnModificando);
        EscribeEn(*w, "DIRECCION", "Calle Marcada 1");
        Tecla(*w, Qt::Key_Return);
        QVERIFY2(t.guion.textos.isEmpty(), qPrintable(t.guion.textos.join('|')));
        QVERIFY(!w->blnModificando);
        // Only one customer can carry this address, so looking for it tells which row the save
        // wrote; the count after it shows that no other was touched.
        QCOMPARE(t.valor("select COD_CLIENTE from CLIENTES where DIRECCION = 'Calle Marcada 1'").toInt(), enPantalla);
        QCOMPARE(t.cuenta("CLIENTES", "DIRECCION = 'Calle Marcada 1'"), 1);
        QCOMPARE(marcada(), enPantalla);
    }

    // The customer list with the current customer at one end: another till
    // stores customers beyond it (before the first, after the last). The
    // screen's keys and the thumb at that end reach them; the highlighted
    // row, the current record and the boxes stay one customer, and an edit
    // stores the customer shown.
    void losExtremosSeLeenOtraVez_data()
    {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<QString>("accion");
        // Three ways to reach each end: the key that jumps to it, the arrow from the row beside
        // it, and the thumb.
        for (const QString& m : MotoresDePrueba())
            for (const char* accion : {"Ctrl+Home", "Up", "thumb top", "Ctrl+End", "Down", "thumb bottom"})
                QTest::addRow("%s: %s", qPrintable(m), accion) << m << QString::fromLatin1(accion);
    }
    void losExtremosSeLeenOtraVez()
    {
        QFETCH(QString, motor);
        QFETCH(QString, accion);
        Tienda t(motor);
        gintMaxRows = 0;
        // Customers 2 to 300 and VARIOS, the last in the list.
        constexpr int filas = 300;
        // The codes from 2 to 300 are 299 customers, and VARIOS makes 300.
        t.ejecuta(QStringLiteral("insert into CLIENTES (COD_CLIENTE, APELLIDOS, CIF, FECHA_ALTA, BAJA) "
                                 "with recursive n(i) as (select 2 union all select i + 1 from n where i < %1) "
                                 "select i, 'APELLIDO ' || (i + 1000000), 'B' || i, '2026-01-01', 'N' from n")
                      .arg(filas));
        auto w = abre("ClientesFrm");
        QVERIFY(Muestra(*w));
        QTRY_COMPARE(Estado(*w), QStringLiteral(" Registro: 1 de %1").arg(filas));
        QTableView* g = grid(*w);
        const int codigo = w->recordset().IndiceCampo("COD_CLIENTE");
        // Gives the code shown in a row of the grid; marcada and a1aVista ask it for the
        // highlighted row and for the row at a given height of the viewport.
        const auto enFila = [&](int fila) { return g->model()->index(fila, codigo).data(Qt::EditRole).toInt(); };
        const auto marcada = [&] { return enFila(g->currentIndex().row()); };
        const auto a1aVista = [&](int y) { return enFila(g->indexAt(QPoint(1, y)).row()); };
        // Says which end the action goes to; the start position, the new names and the expected
        // values all follow from it.
        const bool alFinal = accion == "Ctrl+End" || accion == "Down" || accion == "thumb bottom";
        if (alFinal) {
            // For the actions at the bottom the current customer has to be the last one before the
            // other till stores more after it. At the top nothing is needed, since a list opens on
            // its first row.
            Tecla(*w, Qt::Key_End, Qt::ControlModifier);
            QCOMPARE(Estado(*w), QStringLiteral(" Registro: %1 de %1").arg(filas));
        }
        const int antes = w->caja("COD_CLIENTE")->text().toInt();
        QCOMPARE(marcada(), antes);

        constexpr int nuevas = 12;
        {
            Conexion otra;
            otra.Open(t.bd.origen());
            // The codes run from 1001 to 1012. "AAA" puts them before every "APELLIDO" and "ZZZ"
            // after VARIOS, so they fall outside the list as the screen knew it.
            otra.Execute(QStringLiteral("insert into CLIENTES (COD_CLIENTE, APELLIDOS, CIF, FECHA_ALTA, BAJA) "
                                        "with recursive n(i) as (select 1001 union all select i + 1 from n where i < %1) "
                                        "select i, '%2 ' || i, 'B' || i, '2026-01-01', 'N' from n")
                             .arg(1000 + nuevas)
                             .arg(alFinal ? "ZZZ" : "AAA"));
        }
        const int total = filas + nuevas;
        int esperado = 0; // the customer the screen shows after
        if (accion.startsWith("thumb")) {
            // The thumb already stands at the end, so it is taken to the middle first; coming back
            // is what makes a drag of it.
            for (double fraccion : {0.5, alFinal ? 1.0 : 0.0}) {
                RatonBarra::ArrastraPulgar(*RatonBarra::BarraArriba(*g), fraccion);
                QCoreApplication::processEvents();
            }
            // That end of the list is shown; the customer is the one it was.
            QCOMPARE(a1aVista(alFinal ? g->viewport()->height() - 2 : 1), alFinal ? 1000 + nuevas : 1001);
            // Dragging only looks at the list. It does not choose, so the current customer is the
            // same as before.
            QTRY_COMPARE(w->caja("COD_CLIENTE")->text().toInt(), antes);
            QCOMPARE(marcada(), antes);
            QCOMPARE(w->recordset().Campo("COD_CLIENTE").toInt(), antes);
            // Its number is up to date, though. At the top the 12 new ones now come before it,
            // which makes it 13 of 312; at the bottom VARIOS is still the 300th, but of 312.
            QCOMPARE(Estado(*w), QStringLiteral(" Registro: %1 de %2").arg(alFinal ? filas : nuevas + 1).arg(total));
            // The customer at that end, picked.
            const QModelIndex extremo = g->indexAt(QPoint(1, alFinal ? g->viewport()->height() - 2 : 1));
            // Only a click on the row makes that customer the current one.
            QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(extremo).center());
            QCoreApplication::processEvents();
            esperado = alFinal ? 1000 + nuevas : 1001;
            QCOMPARE(Estado(*w), QStringLiteral(" Registro: %1 de %2").arg(alFinal ? total : 1).arg(total));
        } else {
            const bool ctrl = accion.startsWith("Ctrl");
            Tecla(*w, accion == "Ctrl+Home" ? Qt::Key_Home : accion == "Ctrl+End" ? Qt::Key_End : accion == "Up" ? Qt::Key_Up : Qt::Key_Down,
                  ctrl ? Qt::ControlModifier : Qt::NoModifier);
            QCoreApplication::processEvents();
            // The list's end, or the customer next to the one shown.
            const int lugar = accion == "Ctrl+Home" ? 1 : accion == "Ctrl+End" ? total : accion == "Up" ? nuevas : filas + 1;
            // Ctrl+Home finds 1001 at place 1 and Ctrl+End 1012 at place 312. Up goes one step
            // back from the old first row, to 1012 at place 12, and Down one step on from VARIOS,
            // to 1001 at place 301.
            esperado = accion == "Ctrl+Home" || accion == "Down" ? 1001 : 1000 + nuevas;
            QCOMPARE(Estado(*w), QStringLiteral(" Registro: %1 de %2").arg(lugar).arg(total));
            QCOMPARE(g->currentIndex().row(), lugar - 1);
        }
        QCOMPARE(w->caja("COD_CLIENTE")->text().toInt(), esperado);
        QCOMPARE(marcada(), esperado);
        QCOMPARE(w->recordset().Campo("COD_CLIENTE").toInt(), esperado);
        // The current row also has to be in view: the keys scroll the list to it.
        QVERIFY(g->viewport()->rect().intersects(g->visualRect(g->currentIndex())));

        // An edit is the last proof: the save must go to the customer shown, though the rows were
        // numbered otherwise when the screen first read them.
        Tecla(*w, Qt::Key_E);
        QVERIFY(w->blnModificando);
        EscribeEn(*w, "DIRECCION", "Calle del Extremo 1");
        Tecla(*w, Qt::Key_Return);
        QVERIFY2(t.guion.textos.isEmpty(), qPrintable(t.guion.textos.join('|')));
        QVERIFY(!w->blnModificando);
        QCOMPARE(t.valor("select COD_CLIENTE from CLIENTES where DIRECCION = 'Calle del Extremo 1'").toInt(), esperado);
        QCOMPARE(t.cuenta("CLIENTES", "DIRECCION = 'Calle del Extremo 1'"), 1);
        QCOMPARE(marcada(), esperado);
    }

    // A search the database refuses is reported, and the list stays.
    void busquedaRechazadaConservaLaLista_data() { motores(); }
    void busquedaRechazadaConservaLaLista()
    {
        QFETCH(QString, motor);
        Tienda t(motor);
        t.ejecuta("insert into FORMAS_PAGO (COD_FORMA_PAGO, DESCRIPCION) values (3, 'Tarjeta')");
        auto w = abre("FormasPagoFrm");
        QVERIFY(Muestra(*w));
        // Moves off the first row, so that the "2 de 3" at the end shows that the position is kept
        // along with the list.
        Tecla(*w, Qt::Key_Down);
        // A column that does not exist makes either engine refuse the statement.
        w->AplicaBusqueda("where NO_HAY_TAL = 1");
        QCOMPARE(t.guion.textos.size(), 1);
        QVERIFY2(t.guion.textos[0].startsWith("Se produjo un error: "), qPrintable(t.guion.textos[0]));
        // The rows read before the failed search are still there: a list is only given up once the
        // new one has been read.
        QCOMPARE(w->recordset().RecordCount(), 3);
        QCOMPARE(Estado(*w), QString(" Registro: 2 de 3"));
    }

    // A header click sorts, a second one descending; a search in force is dropped.
    void ordenPorCabecera_data() { motores(); }
    void ordenPorCabecera()
    {
        QFETCH(QString, motor);
        Tienda t(motor);
        t.ejecuta("insert into FORMAS_PAGO (COD_FORMA_PAGO, DESCRIPCION) values (3, 'bizum')");
        auto w = abre("FormasPagoFrm");
        QVERIFY(Muestra(*w));
        // A search is in force first, so that the three rows after the click show that sorting has
        // dropped it.
        w->AplicaBusqueda("where COD_FORMA_PAGO > 2");
        QCOMPARE(w->recordset().RecordCount(), 1);
        QHeaderView* cabecera = grid(*w)->horizontalHeader();
        const int seccion = w->recordset().IndiceCampo("DESCRIPCION");
        // The signal is sent directly, which spares finding the heading with the mouse. The
        // section is the number of the column in the record set.
        emit cabecera->sectionClicked(seccion);
        // Capitals do not count in the order. By character codes "bizum" would come last, after
        // both names that begin with a capital.
        QCOMPARE(columna(w->recordset(), "DESCRIPCION"), (QStringList{"bizum", "CONTADO", "Vale de Compra"}));
        emit cabecera->sectionClicked(seccion);
        QCOMPARE(columna(w->recordset(), "DESCRIPCION"), (QStringList{"Vale de Compra", "CONTADO", "bizum"}));
        // Towns keep their order.
        t.ejecuta("insert into LOCALIDADES (LOCALIDAD) values ('b')");
        t.ejecuta("insert into LOCALIDADES (LOCALIDAD) values ('A')");
        auto l = abre("LocalidadesFrm");
        QVERIFY(Muestra(*l));
        QHeaderView* cl = grid(*l)->horizontalHeader();
        // Two clicks, which on another screen would leave the list descending; here A and b stay
        // as they were.
        emit cl->sectionClicked(0);
        emit cl->sectionClicked(0);
        QCOMPARE(columna(l->recordset(), "LOCALIDAD"), (QStringList{"A", "b"}));
    }

    // Rows without a town come first going up and last going down, on
    // every engine.
    void ordenConVacios_data() { motores(); }
    void ordenConVacios()
    {
        QFETCH(QString, motor);
        Tienda t(motor);
        t.ejecuta("insert into LOCALIDADES (LOCALIDAD) values ('Reus')");
        t.ejecuta("insert into LOCALIDADES (LOCALIDAD) values ('ávila')");
        // Ana has "Reus", Eva "ávila" and Bea no town. The accent must not send "ávila" behind
        // "Reus".
        clerk("2", "Ana", ", LOCALIDAD", ", 'Reus'");
        clerk("3", "Bea");
        clerk("4", "Eva", ", LOCALIDAD", ", 'ávila'");
        auto w = abre("DependientesFrm");
        QVERIFY(Muestra(*w));
        QHeaderView* cabecera = grid(*w)->horizontalHeader();
        const int seccion = w->recordset().IndiceCampo("LOCALIDAD");
        QVERIFY(seccion >= 0);
        emit cabecera->sectionClicked(seccion);
        const QStringList nombres = columna(w->recordset(), "NOMBRE");
        // Only the order among these three is checked, because clerk 1, who is in the shop from
        // the start, is in the list too.
        QVERIFY2(nombres.indexOf("Bea") < nombres.indexOf("Eva") && nombres.indexOf("Eva") < nombres.indexOf("Ana"),
                 qPrintable(nombres.join(", ")));
        emit cabecera->sectionClicked(seccion);
        const QStringList bajando = columna(w->recordset(), "NOMBRE");
        // Exactly the reverse, with the empty town at the end. Engines differ by themselves in
        // where they put Null, so this holds only if the statement says it.
        QVERIFY2(bajando.indexOf("Ana") < bajando.indexOf("Eva") && bajando.indexOf("Eva") < bajando.indexOf("Bea"),
                 qPrintable(bajando.join(", ")));
        QVERIFY(t.guion.textos.isEmpty());
    }

    // The customers by name, empty first names first, and the suppliers by
    // name come whole from an index in their order: a page far down the
    // list is walked to through it, never sorted.
    void ordenDeLaListaPorSuIndice_data()
    {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<QString>("pantalla");
        QTest::addColumn<QString>("indice");
        for (const QString& m : MotoresDePrueba()) {
            QTest::newRow(qPrintable(m + ": customers")) << m << "ClientesFrm" << "IX_CLIENTES_ORDEN_NOMBRE";
            QTest::newRow(qPrintable(m + ": suppliers")) << m << "ProveedoresFrm" << "IX_PROVEEDORES_NOMBRE";
        }
    }
    void ordenDeLaListaPorSuIndice()
    {
        QFETCH(QString, motor);
        QFETCH(QString, pantalla);
        QFETCH(QString, indice);
        Tienda t(motor);
        auto w = abre(pantalla);
        QVERIFY(Muestra(*w));
        // The statement is the screen's own; a page far down is then asked of it. Only its plan is
        // wanted, so it does not matter that the table has no 5,000 rows.
        const QString sql = w->sqlActual() + " limit 100 offset 5000";
        const QString plan = PlanConsulta(*gConexion, sql);
        // A sort shows as "Sort" in a PostgreSQL plan and as a "TEMP B-TREE" in one of SQLite.
        // With either of them the index named would not be giving the order.
        QVERIFY2(plan.contains(indice) && !plan.contains("Sort") && !plan.contains("TEMP B-TREE"), qPrintable(sql + ": " + plan));
    }

    // A delete of a row still referenced is refused with the relation named; nothing goes.
    void borradoConReferencias_data() { motores(); }
    void borradoConReferencias()
    {
        QFETCH(QString, motor);
        Tienda t(motor);
        t.ejecuta("insert into TIPOS_IVA (COD_IVA, DESCRIPCION, IVA, RE) values (1, 'General', 21, 5.2)");
        // An article with VAT type 1, which is what ties the type to another table.
        t.ejecuta(QStringLiteral("insert into ARTICULOS (COD_ARTICULO, DESCRIPCION, PRECIO_VENTA, DTO, STOCK, STOCK_MIN, COD_IVA, BAJA, FECHA_ALTA) "
                                 "values ('A', 'a', 1, 0, 0, 0, 1, 'N', %1)").arg(gConexion->dialecto().Fecha(QDate(2026, 1, 1))));
        t.ejecuta("insert into LOCALIDADES (LOCALIDAD) values ('Reus')");
        clerk("2", "Ana", ", LOCALIDAD", ", 'Reus'");
        auto w = abre("TiposIVAFrm");
        QVERIFY(Muestra(*w));
        // The answer is scripted before the key that brings up the question. Messages are counted
        // with it: the first is the question and the second the error.
        t.guion.Responde(vbYes);
        Tecla(*w, Qt::Key_B);
        QCOMPARE(t.guion.textos.size(), 2);
        // The text has to name the relation and say that it is a child row that stands in the way,
        // so the user knows what to look for.
        QVERIFY2(t.guion.textos[1].startsWith("Se produjo un error: ") && t.guion.textos[1].contains("hijo")
                     && t.guion.textos[1].contains("FK_ARTICULOS__TIPOS_IVA"),
                 qPrintable(t.guion.textos[1]));
        QCOMPARE(t.cuenta("TIPOS_IVA"), 1);
        // The refused row is still listed and current.
        QCOMPARE(Estado(*w), QString(" Registro: 1 de 1"));

        // A supplier of an article stays.
        t.ejecuta(QStringLiteral("insert into PROVEEDORES (COD_PROVEEDOR, RAZON_SOCIAL, CIF, FECHA_ALTA, BAJA) values (4, 'P', 'X', %1, 'N')")
                      .arg(gConexion->dialecto().Fecha(QDate(2026, 1, 1))));
        // Until now the article had no supplier; from here supplier 4 is referenced and cannot go.
        t.ejecuta("update ARTICULOS set COD_PROVEEDOR = 4");
        auto p = abre("ProveedoresFrm");
        QVERIFY(Muestra(*p));
        // The messages of the first part are dropped because the checks below go by position.
        t.guion.textos.clear();
        t.guion.Responde(vbYes);
        Tecla(*p, Qt::Key_B);
        QCOMPARE(t.guion.textos.size(), 2);
        QVERIFY2(t.guion.textos[1].contains("FK_ARTICULOS__PROVEEDORES") && t.guion.textos[1].contains("hijo"), qPrintable(t.guion.textos[1]));
        QCOMPARE(t.cuenta("PROVEEDORES"), 1);

        // A town is copied as text: it goes though a clerk names it.
        auto l = abre("LocalidadesFrm");
        QVERIFY(Muestra(*l));
        t.guion.Responde(vbYes);
        Tecla(*l, Qt::Key_B);
        // No relation joins the two tables, so the name the clerk carries does not hold the town
        // back.
        QCOMPARE(t.cuenta("LOCALIDADES"), 0);
        QCOMPARE(Estado(*l), QString(" No hay datos"));
        QVERIFY(!boton(*l, "Editar")->isEnabled());
    }

    // The provinces: E on an empty list does nothing; the last one deleted
    // leaves " No hay datos" and nothing to edit or delete.
    void provinciasEstados_data() { motores(); }
    void provinciasEstados()
    {
        QFETCH(QString, motor);
        Tienda t(motor);
        auto w = abre("ProvinciasFrm");
        QVERIFY(Muestra(*w));
        QCOMPARE(Estado(*w), QString(" No hay datos"));
        // With no row there is nothing to edit: the key must not open an edit on empty boxes.
        Tecla(*w, Qt::Key_E);
        QVERIFY(!w->blnModificando && !w->blnInsertando);
        Tecla(*w, Qt::Key_N);
        // No box is chosen here, because N leaves the focus in the only one.
        Escribe("Lleida");
        Tecla(*w, Qt::Key_Return);
        QCOMPARE(Estado(*w), QString(" Registro: 1 de 1"));
        // Browsing again, the box is closed to typing.
        QVERIFY(!w->caja("PROVINCIA")->isEnabled());
        Tecla(*w, Qt::Key_E);
        QVERIFY(w->blnModificando);
        Tecla(*w, Qt::Key_Return); // nothing to write: back to browsing
        QVERIFY(!w->blnModificando);
        // The answer waits for the one question that follows; the E presses before and after it
        // ask nothing.
        t.guion.Responde(vbYes);
        Tecla(*w, Qt::Key_B);
        QCOMPARE(t.cuenta("PROVINCIAS"), 0);
        QCOMPARE(Estado(*w), QString(" No hay datos"));
        QVERIFY(!boton(*w, "Editar")->isEnabled() && !boton(*w, "Borrar")->isEnabled());
        Tecla(*w, Qt::Key_E);
        QVERIFY(!w->blnModificando);
        // The whole run leaves one message, the question before the delete. The edit saved without
        // changes and the E on the empty list said nothing.
        QCOMPARE(t.guion.textos, QStringList{"¿Está seguro de que desea borrar este Registro?"});

        // The province shown deleted: the screen falls back to the first row.
        t.ejecuta("insert into PROVINCIAS (PROVINCIA) values ('Álava')");
        t.ejecuta("insert into PROVINCIAS (PROVINCIA) values ('Zamora')");
        // The rows went in behind the screen's back, so the list has to be read again; an empty
        // condition means all of it.
        w->AplicaBusqueda(QString());
        Tecla(*w, Qt::Key_End);
        QCOMPARE(w->caja("PROVINCIA")->text(), QString("Zamora"));
        t.guion.Responde(vbYes);
        Tecla(*w, Qt::Key_B);
        QCOMPARE(Estado(*w), QString(" Registro: 1 de 1"));
        // Zamora was the last of two. With it gone the screen stands on the one left and its box
        // shows that name.
        QCOMPARE(w->caja("PROVINCIA")->text(), QString("Álava"));
        // Only the second question was added.
        QCOMPARE(t.guion.textos.size(), 2);
    }

    // "Editar" stays enabled while a new province is typed: pressing it
    // leaves the insert as it was, and Grabar stores the name.
    void provinciasEditarAlInsertar_data() { motores(); }
    void provinciasEditarAlInsertar()
    {
        QFETCH(QString, motor);
        Tienda t(motor);
        t.ejecuta("insert into PROVINCIAS (PROVINCIA) values ('BARCELONA')");
        auto w = abre("ProvinciasFrm");
        QVERIFY(Muestra(*w));
        Tecla(*w, Qt::Key_N);
        Escribe("Zamora");
        // trigger() does nothing on a disabled action, so this press counts only because the
        // button is enabled during the insert.
        boton(*w, "Editar")->trigger();
        QVERIFY(w->blnInsertando);
        QVERIFY(!w->blnModificando);
        QCOMPARE(Estado(*w), QString(" Insertando un registro"));
        QVERIFY(w->caja("PROVINCIA")->isEnabled());
        // The save is the proof that the insert was left whole: one row with the name typed before
        // the press.
        boton(*w, "Grabar")->trigger();
        QVERIFY2(t.guion.textos.isEmpty(), qPrintable(t.guion.textos.join('|')));
        QCOMPARE(t.cuenta("PROVINCIAS", "PROVINCIA = 'Zamora'"), 1);
        QVERIFY(!w->blnInsertando);
    }

    // Customers, clerks and payment methods named by a ticket stay.
    void borradoConTicket_data()
    {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<QString>("pantalla");
        QTest::addColumn<QString>("relacion");
        for (const QString& m : MotoresDePrueba()) {
            const QByteArray p = m.toLatin1() + ": ";
            QTest::newRow(p + "customer") << m << "ClientesFrm" << "FK_TICKETS__CLIENTES";
            QTest::newRow(p + "clerk") << m << "DependientesFrm" << "FK_TICKETS__DEPENDIENTES";
            QTest::newRow(p + "payment method") << m << "FormasPagoFrm" << "FK_TICKETS__FORMAS_PAGO";
        }
    }
    void borradoConTicket()
    {
        QFETCH(QString, motor);
        QFETCH(QString, pantalla);
        QFETCH(QString, relacion);
        Tienda t(motor);
        const QString hoy = gConexion->dialecto().Fecha(QDate(2026, 3, 10));
        // "ZZ" sorts after VARIOS, so this customer is the last of the list and End reaches it.
        t.ejecuta(QStringLiteral("insert into CLIENTES (COD_CLIENTE, APELLIDOS, CIF, FECHA_ALTA, BAJA) values (2, 'ZZ', 'B2', %1, 'N')").arg(hoy));
        clerk("2", "Ana");
        t.ejecuta("insert into FORMAS_PAGO (COD_FORMA_PAGO, DESCRIPCION) values (3, 'Tarjeta')");
        // One ticket names clerk 2, payment method 3 and customer 2, so the same data serve the
        // three screens.
        t.ejecuta(QStringLiteral("insert into TICKETS (ANHO, NUM_CAJA, NUM_TICKET, FECHA, DESCRIPCION, COD_DEPENDIENTE, COD_FORMA_PAGO, "
                                 "COD_CLIENTE, TOTAL_TICKET, PAGADO, VALE_DTO, TIPO, ESTADO) values (2026, 1, 1, %1, 'X', 2, 3, 2, 0, 0, 0, 'C', 'P')")
                      .arg(hoy));
        auto w = abre(pantalla);
        QVERIFY(Muestra(*w));
        Tecla(*w, Qt::Key_End); // the row the ticket names is the last one
        // Status line and row count are kept to show that the refused delete changed neither,
        // whatever the number is on each screen.
        const QString antes = Estado(*w);
        const int filas = t.cuenta(w->diseno().tabla);
        t.guion.Responde(vbYes);
        Tecla(*w, Qt::Key_B);
        // The question, answered with yes, and then the error.
        QCOMPARE(t.guion.textos.size(), 2);
        QVERIFY2(t.guion.textos[1].startsWith("Se produjo un error: ") && t.guion.textos[1].contains(relacion)
                     && t.guion.textos[1].contains("hijo"),
                 qPrintable(t.guion.textos[1]));
        QCOMPARE(t.cuenta(w->diseno().tabla), filas);
        QCOMPARE(Estado(*w), antes);
    }

    // A save is all or nothing: a statement failing midway leaves none of it,
    // and the typing stays.
    void grabacionTodoONada_data() { motores(); }
    void grabacionTodoONada()
    {
        QFETCH(QString, motor);
        Tienda t(motor);
        if (motor == QLatin1String("sqlite")) {
            // The trigger fails on an update of MAIL only. The insert of the new row goes through
            // first, so the failure comes when part of the save is already done.
            t.ejecuta("create trigger T_FALLA before update of MAIL on DEPENDIENTES begin select raise(abort, 'fallo de prueba'); end");
        } else {
            // In PostgreSQL a trigger has to call a function, hence the two statements.
            t.ejecuta("create function falla_prueba() returns trigger as $$ begin raise exception 'fallo de prueba'; end $$ language plpgsql");
            t.ejecuta("create trigger T_FALLA before update of MAIL on DEPENDIENTES for each row execute function falla_prueba()");
        }
        auto w = abre("DependientesFrm");
        QVERIFY(Muestra(*w));
        Tecla(*w, Qt::Key_N);
        EscribeEn(*w, "NOMBRE", "Ana");
        EscribeEn(*w, "CIF", "B1");
        EscribeEn(*w, "MAIL", "ana@x.es");
        Tecla(*w, Qt::Key_Return);
        QCOMPARE(t.guion.textos.size(), 1);
        QVERIFY2(t.guion.textos[0].contains("fallo de prueba"), qPrintable(t.guion.textos[0]));
        // The clerk inserted before the failure is gone again: insert and update belong to one
        // transaction.
        QCOMPARE(t.cuenta("DEPENDIENTES", "NOMBRE = 'Ana'"), 0);
        QVERIFY(w->blnInsertando);
        QCOMPARE(w->caja("NOMBRE")->text(), QString("Ana"));
        // A transaction left open would swallow whatever is done next on the shared connection.
        QVERIFY(!gConexion->EnTransaccion());
    }

    // Enter saves from the box being typed in: its rule holds as if it had
    // been left. A date that does not exist or a repeated key is refused in
    // the screen's own words, nothing written; a real one is stored.
    void enterAplicaLaReglaDeLaCaja_data()
    {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<QString>("pantalla");
        QTest::addColumn<Valores>("valores");
        QTest::addColumn<QString>("mensaje");
        QTest::addColumn<QString>("guardada");
        for (const QString& m : MotoresDePrueba()) {
            const QByteArray p = m.toLatin1() + ": ";
            // February with 31 days, 29 February in a year that has none, a day 0 and a month 13.
            for (const char* fecha : {"31/02/2026", "29/02/2027", "0/1/2026", "1/13/26"})
                QTest::newRow(p + fecha) << m << "DependientesFrm" << Valores{{"NOMBRE", "Ana"}, {"FECHA_ALTA", fecha}}
                    << "Esa fecha no es válida." << QString();
            // 2028 is a leap year, so this one exists. It is typed short and stored in full.
            QTest::newRow(p + "leap day") << m << "DependientesFrm" << Valores{{"NOMBRE", "Ana"}, {"FECHA_ALTA", "29/2/28"}}
                << QString() << "2028-02-29";
            // Putting the e-mail into small letters is the rule of its box, and it has to run
            // although the box is not left before Enter.
            QTest::newRow(p + "e-mail") << m << "DependientesFrm" << Valores{{"NOMBRE", "Ana"}, {"MAIL", "ANA@EJEMPLO.ES"}}
                << QString() << "ana@ejemplo.es";
            // The BAJA entry has no text because it stands for ticking the box. The date of
            // withdrawal is typed after it, last of all, so that Enter comes from there.
            QTest::newRow(p + "withdrawal") << m << "ClientesFrm"
                << Valores{{"APELLIDOS", "Ruiz"}, {"CIF", "B9"}, {"FECHA_ALTA", "1/1/26"}, {"BAJA", ""}, {"FECHA_BAJA", "30/02/2026"}}
                << "Esa fecha no es válida." << QString();
            // The description comes first so that the key box is the one in focus when Enter is
            // pressed. Code 2 is one of the built-in methods.
            QTest::newRow(p + "repeated key") << m << "FormasPagoFrm" << Valores{{"DESCRIPCION", "Tarjeta"}, {"COD_FORMA_PAGO", "2"}}
                << "Ese código ya existe." << QString();
        }
    }
    void enterAplicaLaReglaDeLaCaja()
    {
        QFETCH(QString, motor);
        QFETCH(QString, pantalla);
        QFETCH(Valores, valores);
        QFETCH(QString, mensaje);
        QFETCH(QString, guardada);
        Tienda t(motor);
        auto w = abre(pantalla);
        QVERIFY(Muestra(*w));
        const int antes = t.cuenta(w->diseno().tabla);
        Tecla(*w, Qt::Key_N);
        for (const auto& [columna, texto] : valores) {
            // BAJA is a tick box and takes no text, so it is set directly.
            if (columna == QLatin1String("BAJA"))
                w->casilla(columna)->setChecked(true);
            else
                EscribeEn(*w, columna, texto);
        }
        // Remembered to check that a refusal leaves the user in the box to be corrected.
        QWidget* ultima = QApplication::focusWidget();
        Tecla(*w, Qt::Key_Return);
        if (mensaje.isEmpty()) {
            QVERIFY2(t.guion.textos.isEmpty(), qPrintable(t.guion.textos.join('|')));
            Recordset rs("select FECHA_ALTA, MAIL from DEPENDIENTES where NOMBRE = 'Ana'", *gConexion);
            QVERIFY(!rs.Eof());
            // guardada is a date in one row and an e-mail in another, so it is enough that either
            // column matches.
            QVERIFY2(rs.Campo(0).toDate().toString(Qt::ISODate) == guardada || rs.Campo(1).toString() == guardada,
                     qPrintable(rs.Campo(0).toString() + " " + rs.Campo(1).toString()));
            return;
        }
        QCOMPARE(t.guion.textos, QStringList{mensaje});
        QVERIFY(w->blnInsertando);
        // The focus did not move on: the save stopped at the rule of the box.
        QCOMPARE(QApplication::focusWidget(), ultima);
        QCOMPARE(t.cuenta(w->diseno().tabla), antes);
        QVERIFY(!gConexion->EnTransaccion());
    }

    // A date pasted with "-" between the parts is read as a typed one: left,
    // the box shows it in full; saved, it is stored.
    void fechaPegadaConGuiones_data() { motores(); }
    void fechaPegadaConGuiones()
    {
        QFETCH(QString, motor);
        Tienda t(motor);
        auto w = abre("DependientesFrm");
        QVERIFY(Muestra(*w));
        Tecla(*w, Qt::Key_N);
        EscribeEn(*w, "NOMBRE", "Ana");
        auto* fecha = qobject_cast<QLineEdit*>(w->control("FECHA_ALTA"));
        QVERIFY(fecha);
        fecha->setFocus(Qt::MouseFocusReason);
        // The text goes in whole, as a paste would, so the filter for typed keys has no part in
        // it.
        fecha->setText(QStringLiteral("8-3-26"));
        // Going to another box is what makes the date box read its text and write it out again.
        w->control("NOMBRE")->setFocus(Qt::MouseFocusReason);
        QCoreApplication::processEvents();
        // Read day first and with a year of two figures, 8-3-26 is 8 March 2026, shown in the
        // short date format that Tienda sets.
        QCOMPARE(fecha->text(), QString("08/03/2026"));
        Tecla(*w, Qt::Key_Return);
        QVERIFY2(t.guion.textos.isEmpty(), qPrintable(t.guion.textos.join('|')));
        Recordset rs("select FECHA_ALTA from DEPENDIENTES where NOMBRE = 'Ana'", *gConexion);
        QVERIFY(!rs.Eof());
        QCOMPARE(rs.Campo(0).toDate(), QDate(2026, 3, 8));
    }

    // Another till deletes the row being edited: the save says so instead of
    // passing for done, writes nothing and keeps the typing.
    void edicionDeFilaBorrada_data()
    {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<QString>("pantalla");
        QTest::addColumn<QString>("alta");
        QTest::addColumn<QString>("columna");
        for (const QString& m : MotoresDePrueba()) {
            const QByteArray p = m.toLatin1() + ": ";
            // "Zurita" sorts after VARIOS, which makes customer 5 the last row; the VAT type is
            // the only one in its table. End reaches either.
            QTest::newRow(p + "customer") << m << "ClientesFrm"
                << "insert into CLIENTES (COD_CLIENTE, APELLIDOS, CIF, FECHA_ALTA, BAJA) values (5, 'Zurita', 'B5', %1, 'N')" << "DIRECCION";
            QTest::newRow(p + "VAT type") << m << "TiposIVAFrm"
                << "insert into TIPOS_IVA (COD_IVA, DESCRIPCION, IVA, RE) values (5, 'Zurita', 21, 5.2)" << "DESCRIPCION";
        }
    }
    void edicionDeFilaBorrada()
    {
        QFETCH(QString, motor);
        QFETCH(QString, pantalla);
        QFETCH(QString, alta);
        QFETCH(QString, columna);
        Tienda t(motor);
        t.ejecuta(alta.arg(gConexion->dialecto().Fecha(QDate(2026, 1, 2))));
        auto w = abre(pantalla);
        QVERIFY(Muestra(*w));
        Tecla(*w, Qt::Key_End);
        QCOMPARE(w->caja(w->diseno().clave().columna)->text(), QString("5"));
        Tecla(*w, Qt::Key_E);
        QVERIFY(w->blnModificando);
        {
            Conexion otra;
            otra.Open(t.bd.origen());
            // The row goes after the edit has begun, so the screen holds data of a row that is no
            // longer there.
            otra.Execute(QStringLiteral("delete from %1 where %2 = 5").arg(w->diseno().tabla, w->diseno().clave().columna));
        }
        EscribeEn(*w, columna, "Calle Nueva");
        Tecla(*w, Qt::Key_Return);
        QCOMPARE(t.guion.textos.size(), 1);
        // An update that finds no row is no error for the database. The screen has to notice by
        // itself that nothing was written.
        QVERIFY2(t.guion.textos[0].contains("ya no existe"), qPrintable(t.guion.textos[0]));
        QVERIFY(w->blnModificando);
        QCOMPARE(w->caja(columna)->text(), QString("Calle Nueva"));
        QCOMPARE(t.cuenta(w->diseno().tabla, w->diseno().clave().columna + " = 5"), 0);
        // The refused save must leave no transaction behind, nor have inserted the row again, as
        // the count before shows.
        QVERIFY(!gConexion->EnTransaccion());
        Tecla(*w, Qt::Key_Escape);
        QVERIFY(!w->blnModificando);
    }

    // A customer whose code is longer than the "Código" box (stored before
    // such codes were refused) shows it cut, as another customer's code:
    // Grabar updates, and Borrar deletes, the customer read, never that one.
    void codigoLargoEsLaFilaLeida_data() { motores(); }
    void codigoLargoEsLaFilaLeida()
    {
        QFETCH(QString, motor);
        Tienda t(motor);
        // The first six figures of 1000043 are 100004, the code of the other customer. What the
        // box shows is thus a valid code, but of someone else.
        for (const auto& [codigo, nombre] : {std::pair{"100004", "Abad"}, std::pair{"1000043", "Zurita"}})
            t.ejecuta(QStringLiteral("insert into CLIENTES (COD_CLIENTE, APELLIDOS, CIF, FECHA_ALTA, BAJA) values (%1, '%2', 'B%1', %3, 'N')")
                          .arg(QLatin1String(codigo), QLatin1String(nombre), gConexion->dialecto().Fecha(QDate(2026, 1, 2))));
        auto w = abre("ClientesFrm");
        QVERIFY(Muestra(*w));
        Tecla(*w, Qt::Key_End);
        QCOMPARE(w->recordset().Campo("COD_CLIENTE").toInt(), 1000043);
        QCOMPARE(w->caja("COD_CLIENTE")->maxLength(), 6);
        QCOMPARE(w->caja("COD_CLIENTE")->text(), QString("100004"));

        Tecla(*w, Qt::Key_E);
        QVERIFY(w->blnModificando);
        EscribeEn(*w, "APELLIDOS", "Zurita Largo");
        EscribeEn(*w, "DIRECCION", "Calle Larga");
        // The update has to take its key from the record that was read. Taken from the box, it
        // would rename Abad.
        Tecla(*w, Qt::Key_Return);
        QVERIFY2(t.guion.textos.isEmpty(), qPrintable(t.guion.textos.join('|')));
        QVERIFY(!w->blnModificando);
        Recordset largo("select APELLIDOS, DIRECCION from CLIENTES where COD_CLIENTE = 1000043", *gConexion);
        QCOMPARE(largo.Campo("APELLIDOS").toString(), QString("Zurita Largo"));
        QCOMPARE(largo.Campo("DIRECCION").toString(), QString("Calle Larga"));
        // The customer whose code the box showed is untouched.
        Recordset corto("select APELLIDOS, DIRECCION from CLIENTES where COD_CLIENTE = 100004", *gConexion);
        QCOMPARE(corto.Campo("APELLIDOS").toString(), QString("Abad"));
        QVERIFY(corto.Campo("DIRECCION").isNull());

        QCOMPARE(w->recordset().Campo("COD_CLIENTE").toInt(), 1000043);
        t.guion.Responde(vbYes);
        // The same holds for the delete, which is confirmed with yes and must find 1000043.
        Tecla(*w, Qt::Key_B);
        QCOMPARE(t.guion.textos.size(), 1); // the question only
        QCOMPARE(t.cuenta("CLIENTES", "COD_CLIENTE = 1000043"), 0);
        QCOMPARE(t.cuenta("CLIENTES", "COD_CLIENTE = 100004"), 1);
    }

    // A numbering past what the key box shows proposes no code, and says
    // which one it would be, once an insert; a code typed is the user's.
    void numeracionMasAllaDeLaCasilla_data()
    {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<QString>("pantalla");
        QTest::addColumn<QString>("alta");
        QTest::addColumn<QString>("mensaje");
        for (const QString& m : MotoresDePrueba()) {
            const QByteArray p = m.toLatin1() + ": ";
            // One more than 999999 is 1000000, with seven figures, and the box holds six.
            QTest::newRow(p + "customer") << m << "ClientesFrm"
                << "insert into CLIENTES (COD_CLIENTE, APELLIDOS, CIF, FECHA_ALTA, BAJA) values (999999, 'Último', 'B9', %1, 'N')"
                << "El siguiente código sería el 1000000, que tiene más de 6 cifras y no cabe en la casilla «Código». "
                   "Escriba a mano un código libre de 6 cifras como máximo.";
            QTest::newRow(p + "supplier") << m << "ProveedoresFrm"
                << "insert into PROVEEDORES (COD_PROVEEDOR, RAZON_SOCIAL, CIF, FECHA_ALTA, BAJA) values (999999, 'Último', 'B9', %1, 'N')"
                << "El siguiente código sería el 1000000, que tiene más de 6 cifras y no cabe en la casilla «Código». "
                   "Escriba a mano un código libre de 6 cifras como máximo.";
            // This box holds two figures, so the numbering runs out at 99.
            QTest::newRow(p + "payment method") << m << "FormasPagoFrm"
                << "insert into FORMAS_PAGO (COD_FORMA_PAGO, DESCRIPCION) values (99, 'Último')"
                << "El siguiente código sería el 100, que tiene más de 2 cifras y no cabe en la casilla «Código». "
                   "Escriba a mano un código libre de 2 cifras como máximo.";
        }
    }
    void numeracionMasAllaDeLaCasilla()
    {
        QFETCH(QString, motor);
        QFETCH(QString, pantalla);
        QFETCH(QString, alta);
        QFETCH(QString, mensaje);
        Tienda t(motor);
        // The payment method has no date in its statement, so arg() is called only where there is
        // a mark to fill.
        t.ejecuta(alta.contains("%1") ? alta.arg(gConexion->dialecto().Fecha(QDate(2026, 1, 2))) : alta);
        auto w = abre(pantalla);
        QVERIFY(Muestra(*w));
        const QString clave = w->diseno().clave().columna;
        Tecla(*w, Qt::Key_N);
        QVERIFY(w->blnInsertando);
        QCOMPARE(t.guion.textos, QStringList{mensaje});
        // The box is left empty. A code cut to what fits would be another row's.
        QCOMPARE(w->caja(clave)->text(), QString());

        EscribeEn(*w, clave, "7");
        Tecla(*w, Qt::Key_Tab);
        QVERIFY(QApplication::focusWidget() != w->caja(clave));
        // Back in the key box the typed code is cleared for a new proposal. There is still none to
        // make, and the message is not repeated within the same insert.
        w->caja(clave)->setFocus(Qt::BacktabFocusReason);
        QCOMPARE(t.guion.textos.size(), 1);
        QCOMPARE(w->caja(clave)->text(), QString());
        Tecla(*w, Qt::Key_Escape);
        QVERIFY(!w->blnInsertando);
    }

    // Another till stores a customer under the code this one proposed: the
    // save is refused as a duplicate, nothing half-written, the typing kept.
    void mismoCodigoEnDosCajas_data() { motores(); }
    void mismoCodigoEnDosCajas()
    {
        QFETCH(QString, motor);
        Tienda t(motor);
        auto w = abre("ClientesFrm");
        QVERIFY(Muestra(*w));
        Tecla(*w, Qt::Key_N);
        // The code is proposed when the insert begins, one above the highest in use, and nothing
        // reserves it until the save.
        QCOMPARE(w->caja("COD_CLIENTE")->text(), QString("2"));
        EscribeEn(*w, "APELLIDOS", "Segunda caja");
        EscribeEn(*w, "CIF", "B2");
        EscribeEn(*w, "DIRECCION", "C/ Mayor 1");
        {
            // The other till stores code 2 while this one is still typing.
            Conexion otra;
            otra.Open(t.bd.origen());
            otra.Execute(QStringLiteral("insert into CLIENTES (COD_CLIENTE, APELLIDOS, CIF, FECHA_ALTA, BAJA) values (2, 'Primera caja', 'B1', %1, 'N')")
                             .arg(otra.dialecto().Fecha(QDate(2026, 3, 10))));
        }
        Tecla(*w, Qt::Key_Return);
        QCOMPARE(t.guion.textos.size(), 1);
        // The duplicate only shows when the database refuses the row, and the user has to read it
        // as an ordinary message.
        QVERIFY2(t.guion.textos[0].contains("Ese dato ya existe."), qPrintable(t.guion.textos[0]));
        QVERIFY(w->blnInsertando);
        QCOMPARE(w->caja("APELLIDOS")->text(), QString("Segunda caja"));
        QCOMPARE(t.valor("select APELLIDOS from CLIENTES where COD_CLIENTE = 2").toString(), QString("Primera caja"));
        // Only this screen typed an address, so any row that has one would be a piece of the
        // refused save.
        QCOMPARE(t.valor("select count(*) from CLIENTES where DIRECCION is not null").toInt(), 0);
    }

    // Two tills, each a process of its own, save new customers at once
    // under the same proposed code: one is stored, the other is told and
    // keeps its typing; nothing is half-written.
    void dosCajasAlaVez()
    {
        // SQLite has no server to share, and the test is about two processes on one; without
        // PostgreSQL it is skipped and not counted as passed.
        if (!MotoresDePrueba().contains(QStringLiteral("postgresql")))
            QSKIP("Needs the PostgreSQL server (TORVANELA_TEST_PG).");
        Tienda t(QStringLiteral("postgresql"));
        QTemporaryDir carpeta;
        // The file does not exist yet. Both children wait for it to appear, which lets them save
        // at nearly the same moment.
        const QString salida = carpeta.filePath(QStringLiteral("adelante"));
        QList<QProcess*> cajas;
        for (const QString& nombre : {QStringLiteral("Caja uno"), QStringLiteral("Caja dos")}) {
            // The processes get this object as parent, so they are still deleted with it if a
            // check fails before the end of the function.
            auto* p = new QProcess(this);
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            // This variable makes main turn the same executable into a till; the other two tell it
            // which file to wait for and what name to type.
            env.insert("MANTENIMIENTO_BD", t.bd.origen());
            env.insert("MANTENIMIENTO_SALIDA", salida);
            env.insert("MANTENIMIENTO_NOMBRE", nombre);
            // The libraries come from the build's program folder, not the test's own.
            env.insert("TORVANELA_PROGRAMA", QDir(QCoreApplication::applicationDirPath() + "/../programa").absolutePath() + "/");
            p->setProcessEnvironment(env);
            p->start(QCoreApplication::applicationFilePath(), {});
            cajas << p;
        }
        for (QProcess* p : cajas) {
            // Both children must have typed their customer before either may save. The line read
            // back shows that the two proposed the same code.
            QVERIFY(p->waitForReadyRead(30000));
            QCOMPARE(QString::fromUtf8(p->readLine()).trimmed(), QString("LISTO 2")); // both proposed code 2
        }
        // Opening it for writing creates the file, which is the signal to start.
        QFile(salida).open(QIODevice::WriteOnly);
        QStringList finales;
        int avisados = 0;
        for (QProcess* p : cajas) {
            QVERIFY(p->waitForFinished(30000));
            QCOMPARE(p->exitCode(), 0);
            const QString texto = QString::fromUtf8(p->readAll());
            // The last line a child prints is its outcome; the messages it got come before.
            finales << texto.trimmed().split('\n').last();
            if (texto.contains("Ese dato ya existe."))
                ++avisados;
        }
        // Either till may win, so the outcomes are sorted before they are compared.
        finales.sort();
        QCOMPARE(finales, (QStringList{"GUARDADO", "INSERTANDO"}));
        QCOMPARE(avisados, 1);
        // VARIOS and the one customer stored.
        QCOMPARE(t.cuenta("CLIENTES"), 2);
        // The stored row is whole, and is the one of the till that stored it.
        QCOMPARE(t.valor("select APELLIDOS from CLIENTES where COD_CLIENTE = 2").toString(),
                 t.valor("select DIRECCION from CLIENTES where COD_CLIENTE = 2").toString());
        qDeleteAll(cajas);
    }

    // The "N" button adds a town in capitals and chooses it as typed.
    void botonNuevaLocalidad_data() { motores(); }
    void botonNuevaLocalidad()
    {
        QFETCH(QString, motor);
        Tienda t(motor);
        auto w = abre("DependientesFrm");
        QVERIFY(Muestra(*w));
        auto* n = w->findChild<QPushButton*>("BtnCmb");
        // While browsing the button is off: there is no row being typed that could take the town.
        QVERIFY(!n->isEnabled());
        Tecla(*w, Qt::Key_N);
        QVERIFY(n->isEnabled());
        // This Escribe belongs to the scripted messages and prepares the answer to the question
        // the button asks; it sends no keys, unlike the function of the same name.
        t.guion.Escribe("l'Hospitalet");
        QTest::mouseClick(n, Qt::LeftButton);
        QCOMPARE(t.guion.preguntas, QStringList{"¿Nombre del elemento a añadir?"});
        // The list of towns keeps the name in capitals, while the clerk keeps it as it was typed,
        // here and in the saved row.
        QCOMPARE(t.valor("select LOCALIDAD from LOCALIDADES").toString(), QString("L'HOSPITALET"));
        QCOMPARE(w->combo("LOCALIDAD")->currentText(), QString("l'Hospitalet"));
        EscribeEn(*w, "NOMBRE", "Ana");
        Tecla(*w, Qt::Key_Return);
        QVERIFY(!n->isEnabled());
        QCOMPARE(t.valor("select LOCALIDAD from DEPENDIENTES where NOMBRE = 'Ana'").toString(), QString("l'Hospitalet"));
    }

    // A name typed into the "N" box longer than the column is held to its 40
    // characters on both engines, in the town list and in the clerk saved;
    // blanks alone add nothing.
    void nuevaLocalidadLarga_data() { motores(); }
    void nuevaLocalidadLarga()
    {
        QFETCH(QString, motor);
        Tienda t(motor);
        auto w = abre("DependientesFrm");
        QVERIFY(Muestra(*w));
        Tecla(*w, Qt::Key_N);
        auto* n = w->findChild<QPushButton*>("BtnCmb");
        // Three blanks are no name, and the table of towns must stay empty.
        t.guion.Escribe("   ");
        QTest::mouseClick(n, Qt::LeftButton);
        QCOMPARE(t.cuenta("LOCALIDADES"), 0);
        // The name has 48 characters. Cut to 40 it ends with "Guadiana", and that is what the town
        // table, the list and the clerk must show.
        const QString largo = "Villanueva de la Serena del Río Guadiana y Zújar";
        t.guion.Escribe(largo);
        QTest::mouseClick(n, Qt::LeftButton);
        QVERIFY2(t.guion.textos.isEmpty(), qPrintable(t.guion.textos.join('|')));
        // PostgreSQL refuses a text longer than its column and SQLite stores it, so the cut has to
        // be made before the statement is sent.
        QCOMPARE(t.valor("select LOCALIDAD from LOCALIDADES").toString(), largo.left(40).toUpper());
        QCOMPARE(w->combo("LOCALIDAD")->currentText(), largo.left(40));
        EscribeEn(*w, "NOMBRE", "Ana");
        Tecla(*w, Qt::Key_Return);
        QVERIFY2(t.guion.textos.isEmpty(), qPrintable(t.guion.textos.join('|')));
        QCOMPARE(t.valor("select LOCALIDAD from DEPENDIENTES where NOMBRE = 'Ana'").toString(), largo.left(40));
    }

    // A customer whose town and province are no longer in the lists (deleted
    // on their own screens since): editing another box keeps both; emptying
    // the list by a double click on its caption, or choosing another name,
    // still writes what the user did.
    void nombreFueraDeLaLista_data()
    {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<QString>("accion");
        QTest::addColumn<QString>("provincia");
        for (const QString& m : MotoresDePrueba()) {
            const QByteArray p = m.toLatin1() + ": ";
            QTest::newRow(p + "kept") << m << "" << "Girona";
            QTest::newRow(p + "emptied") << m << "vacia" << "";
            QTest::newRow(p + "chosen") << m << "elige" << "BARCELONA";
        }
    }
    void nombreFueraDeLaLista()
    {
        QFETCH(QString, motor);
        QFETCH(QString, accion);
        QFETCH(QString, provincia);
        Tienda t(motor);
        t.ejecuta("insert into PROVINCIAS (PROVINCIA) values ('BARCELONA')");
        // Reus and Girona are stored with the customer but are in neither list, as if they had
        // been deleted there.
        t.ejecuta(QStringLiteral("insert into CLIENTES (COD_CLIENTE, APELLIDOS, CIF, FECHA_ALTA, BAJA, LOCALIDAD, PROVINCIA) "
                                 "values (5, 'Zurita', 'B5', %1, 'N', 'Reus', 'Girona')")
                      .arg(gConexion->dialecto().Fecha(QDate(2026, 1, 2))));
        auto w = abre("ClientesFrm");
        QVERIFY(Muestra(*w));
        Tecla(*w, Qt::Key_End);
        QCOMPARE(w->caja("COD_CLIENTE")->text(), QString("5"));
        Tecla(*w, Qt::Key_E);
        QVERIFY(w->blnModificando);
        QComboBox* lista = w->combo("PROVINCIA");
        if (accion == "vacia") {
            // The double click goes to the caption that has this list as its buddy, since several
            // labels share the name "Lbls".
            for (QLabel* l : w->findChildren<QLabel*>("Lbls"))
                if (l->buddy() == lista)
                    QTest::mouseDClick(l, Qt::LeftButton);
        } else if (accion == "elige") {
            // Typed, and taken by leaving the list, as a drop-down list
            // chooses by its first letters.
            lista->setFocus(Qt::MouseFocusReason);
            lista->lineEdit()->selectAll();
            // One letter is enough: leaving the list completes it to BARCELONA, the only name in
            // it.
            Escribe("b");
        }
        // Changes another box in every case, so there is something to save, and takes the focus
        // out of the list so that what was typed there is settled.
        EscribeEn(*w, "DIRECCION", "Calle Nueva");
        QCOMPARE(lista->currentText(), accion == "vacia" ? QString() : provincia);
        QCOMPARE(w->combo("LOCALIDAD")->currentText(), QString("Reus"));
        Tecla(*w, Qt::Key_Return);
        // The names the lists lack show as stored, without a word.
        QVERIFY2(t.guion.textos.isEmpty(), qPrintable(t.guion.textos.join('|')));
        QCOMPARE(w->combo("LOCALIDAD")->currentText(), QString("Reus"));
        QVERIFY(!w->blnModificando);
        QCOMPARE(t.valor("select DIRECCION from CLIENTES where COD_CLIENTE = 5").toString(), QString("Calle Nueva"));
        QCOMPARE(t.valor("select LOCALIDAD from CLIENTES where COD_CLIENTE = 5").toString(), QString("Reus"));
        QCOMPARE(t.valor("select PROVINCIA from CLIENTES where COD_CLIENTE = 5").toString(), provincia);
        // An emptied list is stored as Null. The text compared before would have been empty in
        // both cases.
        QCOMPARE(t.cuenta("CLIENTES", provincia.isEmpty() ? "COD_CLIENTE = 5 and PROVINCIA is null" : "COD_CLIENTE = 5"), 1);
    }

    // Browsing a customer or supplier whose town and province are not in
    // their lists shows both as stored, with no message; a row without them
    // shows the lists empty.
    void localidadFueraDeLaListaAlRecorrer_data()
    {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<QString>("pantalla");
        for (const QString& m : MotoresDePrueba()) {
            const QByteArray p = m.toLatin1() + ": ";
            QTest::newRow(p + "customer") << m << "ClientesFrm";
            QTest::newRow(p + "supplier") << m << "ProveedoresFrm";
        }
    }
    void localidadFueraDeLaListaAlRecorrer()
    {
        QFETCH(QString, motor);
        QFETCH(QString, pantalla);
        Tienda t(motor);
        t.ejecuta("insert into LOCALIDADES (LOCALIDAD) values ('Reus')");
        auto w = abre(pantalla);
        // The names of the table, its key and its name column come from the layout of the screen,
        // so one statement serves both. The code stands twice in it, as the key and inside the tax
        // id.
        const QString alta = QStringLiteral("insert into %1 (%2, %3, CIF, FECHA_ALTA, BAJA, LOCALIDAD, PROVINCIA) values (%4, %5, 'B%4', %6, 'N', %7, %8)")
                                 .arg(w->diseno().tabla, w->diseno().clave().columna, w->diseno().campos[1].columna);
        const QString fecha = gConexion->dialecto().Fecha(QDate(2026, 1, 2));
        // Zurita sorts last and Yuste just before, also after VARIOS, so End and Up go to these
        // two.
        t.ejecuta(alta.arg("7", "'Zurita'", fecha, "'A Coruña'", "'Girona'"));
        t.ejecuta(alta.arg("6", "'Yuste'", fecha, "Null", "Null"));
        QVERIFY(Muestra(*w));
        // Two rounds, so that the lists go from names to empty and back: a text left over from the
        // row before would show.
        for (int vuelta = 0; vuelta < 2; ++vuelta) {
            Tecla(*w, Qt::Key_End);
            QCOMPARE(w->caja(w->diseno().clave().columna)->text(), QString("7"));
            QCOMPARE(w->combo("LOCALIDAD")->currentText(), QString("A Coruña"));
            QCOMPARE(w->combo("PROVINCIA")->currentText(), QString("Girona"));
            Tecla(*w, Qt::Key_Up);
            QCOMPARE(w->caja(w->diseno().clave().columna)->text(), QString("6"));
            QCOMPARE(w->combo("LOCALIDAD")->currentText(), QString());
            QCOMPARE(w->combo("PROVINCIA")->currentText(), QString());
        }
        Tecla(*w, Qt::Key_End);
        // An edit of another box must write back the town that the list does not have, and not
        // lose it.
        Tecla(*w, Qt::Key_E);
        EscribeEn(*w, "DIRECCION", "Calle Nueva");
        Tecla(*w, Qt::Key_Return);
        QVERIFY2(t.guion.textos.isEmpty(), qPrintable(t.guion.textos.join('|')));
        QCOMPARE(t.valor(QStringLiteral("select LOCALIDAD from %1 where %2 = 7").arg(w->diseno().tabla, w->diseno().clave().columna)).toString(),
                 QString("A Coruña"));
        QCOMPARE(w->combo("LOCALIDAD")->currentText(), QString("A Coruña"));
    }

    // The town list is not filled with every town: it finds the towns
    // whose name begins with what is typed, ignoring case and accents, a
    // few at a time; the arrows and Enter pick one, leaving the list takes
    // the first found, and a name no town begins with is not kept.
    void localidadesAlTeclear_data()
    {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<QString>("pantalla");
        QTest::addColumn<QString>("tecleado");
        QTest::addColumn<QList<int>>("teclas");
        QTest::addColumn<QString>("guardada");
        // Leaving the list with Tab, without choosing anything.
        const QList<int> sale{Qt::Key_Tab};
        for (const QString& m : MotoresDePrueba()) {
            const QByteArray p = m.toLatin1() + ": ";
            QTest::newRow(p + "first picked") << m << "ClientesFrm" << "ávi" << QList<int>{Qt::Key_Down, Qt::Key_Return} << "Ávila";
            // "AVI" finds Ávila and AVILÉS in that order, so the second press of Down reaches
            // AVILÉS.
            QTest::newRow(p + "second picked") << m << "ProveedoresFrm" << "AVI" << QList<int>{Qt::Key_Down, Qt::Key_Down, Qt::Key_Return}
                                               << "AVILÉS";
            QTest::newRow(p + "whole name, left") << m << "ClientesFrm" << "aviles" << sale << "AVILÉS";
            QTest::newRow(p + "first letters, left") << m << "DependientesFrm" << "Al" << sale << "Alcalá";
            QTest::newRow(p + "no such town") << m << "ClientesFrm" << "Xàtiva" << sale << "";
            // No keys in between: Enter is pressed with the name still in the box, which takes the
            // longer path at the end of the test.
            QTest::newRow(p + "no such town, Enter") << m << "ProveedoresFrm" << "Xàtiva" << QList<int>{} << "";
        }
    }
    void localidadesAlTeclear()
    {
        QFETCH(QString, motor);
        QFETCH(QString, pantalla);
        QFETCH(QString, tecleado);
        QFETCH(QList<int>, teclas);
        QFETCH(QString, guardada);
        Tienda t(motor);
        for (const char* l : {"Ávila", "AVILÉS", "Alcalá"})
            t.ejecuta(QStringLiteral("insert into LOCALIDADES (LOCALIDAD) values ('%1')").arg(QString::fromUtf8(l)));
        // Sixty towns that begin alike, far more than the list reads at once.
        for (int i = 0; i < 60; ++i)
            t.ejecuta(QStringLiteral("insert into LOCALIDADES (LOCALIDAD) values ('Villa %1')").arg(i, 2, 10, QLatin1Char('0')));
        auto w = abre(pantalla);
        QVERIFY(Muestra(*w));
        QComboBox* lista = w->combo("LOCALIDAD");
        QCOMPARE(lista->count(), 0); // nothing read at opening
        Tecla(*w, Qt::Key_N);
        // Field 1 is the name in all three layouts, and the test finds the saved row by it.
        EscribeEn(*w, w->diseno().campos[1].columna, "Ana");
        if (w->control("CIF"))
            EscribeEn(*w, "CIF", "B1");
        // Many towns begin alike: only the first few are read.
        lista->setFocus(Qt::MouseFocusReason);
        Escribe("vIlLa");
        QCOMPARE(lista->count(), ListaBuscada::kFilas);
        QCOMPARE(lista->itemText(0), QString("Villa 00"));
        // The box keeps what was typed, capitals and all; the names found are offered and not
        // written over it.
        QCOMPARE(lista->currentText(), QString("vIlLa"));
        lista->lineEdit()->selectAll();
        Escribe(tecleado);
        // The search starts afresh with each text: at most Ávila and AVILÉS begin alike, and no
        // "Villa" may be left from before.
        QVERIFY(lista->count() <= 2);
        // While the suggestions are open Tecla sends the keys to them, so a Return in this list
        // only picks a name. The Return after the loop is the one that saves.
        for (int tecla : teclas)
            Tecla(*w, tecla);
        Tecla(*w, Qt::Key_Return);
        if (teclas.isEmpty() && guardada.isEmpty()) {
            // Saved straight from the box: the name no town begins with is
            // told, and the save waits until the box shows what it stores.
            QCOMPARE(t.guion.textos, QStringList{"«" + tecleado + "» no está en la lista."});
            QVERIFY(w->blnInsertando);
            QCOMPARE(lista->currentText(), QString());
            t.guion.textos.clear();
            Tecla(*w, Qt::Key_Return);
        }
        QVERIFY2(t.guion.textos.isEmpty(), qPrintable(t.guion.textos.join('|')));
        QVERIFY(!w->blnInsertando);
        const QVariant localidad = t.valor(QStringLiteral("select LOCALIDAD from %1 where %2 = 'Ana'").arg(w->diseno().tabla, w->diseno().campos[1].columna));
        // With no town found the column is stored as Null and not as an empty text.
        QCOMPARE(localidad.isNull(), guardada.isEmpty());
        QCOMPARE(localidad.toString(), guardada);
        QCOMPARE(lista->currentText(), guardada);
    }

    // A town typed and saved at once is the town typed: blanks around it
    // dropped, the whole name before the longer ones it begins; a name
    // typed in part is shown whole before it is stored. A long name chosen
    // reads from its first letter, and the names offered show whole.
    void localidadTecleadaEntera_data()
    {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<QString>("tecleado");
        QTest::addColumn<QString>("guardada");
        // True where the first Enter only completes the name in the box and a second one is needed
        // to store it.
        QTest::addColumn<bool>("vistaAntes"); // the first save only shows the name
        for (const QString& m : MotoresDePrueba()) {
            const QByteArray p = m.toLatin1() + ": ";
            // "Villanueva de la Serena" begins with the same letters and was stored first; the
            // name typed whole has to win.
            QTest::newRow(p + "whole name") << m << "Villanueva" << "Villanueva" << false;
            QTest::newRow(p + "other case") << m << "villanueva" << "Villanueva" << false;
            QTest::newRow(p + "trailing blank") << m << "Madrid " << "Madrid" << false;
            QTest::newRow(p + "leading blank") << m << " madrid" << "Madrid" << false;
            // Not the name of any town, but the beginning of one. It is completed for the user to
            // see before it is written.
            QTest::newRow(p + "in part") << m << "Villanueva de" << "Villanueva de la Serena" << true;
        }
    }
    void localidadTecleadaEntera()
    {
        QFETCH(QString, motor);
        QFETCH(QString, tecleado);
        QFETCH(QString, guardada);
        QFETCH(bool, vistaAntes);
        Tienda t(motor);
        const QString larga = QStringLiteral("San Bartolomé de Pinares del Valle Alto");
        for (const QString& l : {QStringLiteral("Villanueva de la Serena"), QStringLiteral("Villanueva"), QStringLiteral("Madrid"), larga})
            t.ejecuta(QStringLiteral("insert into LOCALIDADES (LOCALIDAD) values ('%1')").arg(l));
        auto w = abre(QStringLiteral("ClientesFrm"));
        QVERIFY(Muestra(*w));
        QComboBox* lista = w->combo("LOCALIDAD");
        Tecla(*w, Qt::Key_N);
        EscribeEn(*w, "APELLIDOS", "Ana");
        EscribeEn(*w, "CIF", "B1");
        lista->setFocus(Qt::MouseFocusReason);
        Escribe(tecleado);
        // With the suggestions open the Return would go to them. Hidden, it goes to the box, as
        // when someone types and saves at once.
        if (QWidget* sugerencias = QApplication::activePopupWidget())
            sugerencias->hide();
        Tecla(*w, Qt::Key_Return);
        if (vistaAntes) {
            QVERIFY(w->blnInsertando);
            QCOMPARE(lista->currentText(), guardada);
            // Nothing has been stored yet; the name completed in the box is what the second Return
            // saves.
            QCOMPARE(t.valor("select count(*) from CLIENTES where APELLIDOS = 'Ana'").toInt(), 0);
            Tecla(*w, Qt::Key_Return);
        }
        QVERIFY2(t.guion.textos.isEmpty(), qPrintable(t.guion.textos.join('|')));
        QVERIFY(!w->blnInsertando);
        QCOMPARE(t.valor("select LOCALIDAD from CLIENTES where APELLIDOS = 'Ana'").toString(), guardada);
        QCOMPARE(lista->currentText(), guardada);

        // A long name offered and chosen: the list as wide as the name, the
        // box showing its beginning once left.
        Tecla(*w, Qt::Key_N);
        EscribeEn(*w, "APELLIDOS", "Eva");
        lista->setFocus(Qt::MouseFocusReason);
        Escribe("san b");
        // The list of suggestions is the popup window itself, so its width can be measured
        // directly.
        auto* sugerencias = qobject_cast<QAbstractItemView*>(QApplication::activePopupWidget());
        QVERIFY(sugerencias);
        // The width is compared with that of the name in the list's own font, so the check holds
        // whatever font the machine has.
        QVERIFY2(sugerencias->width() >= sugerencias->fontMetrics().horizontalAdvance(larga),
                 qPrintable(QStringLiteral("%1 < %2").arg(sugerencias->width()).arg(sugerencias->fontMetrics().horizontalAdvance(larga))));
        QVERIFY(sugerencias->width() > lista->width());
        Tecla(*w, Qt::Key_Down);
        Tecla(*w, Qt::Key_Return);
        QCOMPARE(lista->currentText(), larga);
        // Moving to this box is what leaves the town list.
        EscribeEn(*w, "CIF", "B2");
        // With the cursor at the start the box shows the beginning of a name that does not fit in
        // it.
        QCOMPARE(lista->lineEdit()->cursorPosition(), 0);
    }

private:
    // In condicionesDeBusqueda a local variable called columna hides the function of that name, so
    // this one, with its underscore, calls it there. It reads the first field of the set.
    static QStringList columna_(const Recordset& rs) { return columna(rs, rs.Campos().value(0)); }
};

namespace {
// One till of the two-till test: the customers screen on the database named
// by the environment, a new customer typed, then saved when the start file
// appears. Prints "LISTO <code>" once typed and then every message it got.
int tillHija()
{
    // Comes first so that messages are collected and none waits for a click that nobody will make.
    // The exit code is 2 if the libraries do not load, 3 if the window does not become active and
    // 0 once the save was tried, whatever came of it.
    GuionMensajes guion;
    if (!CargaBibliotecas())
        return 2;
    // The connection has to be in place before the screen is made, since the screen works through
    // gConexion.
    gConexion = std::make_unique<Conexion>();
    gConexion->Open(qEnvironmentVariable("MANTENIMIENTO_BD"));
    const QString salida = qEnvironmentVariable("MANTENIMIENTO_SALIDA");
    int codigo = 3;
    {
        // The screen lives in a block of its own, so that it is gone before the connection is
        // closed below.
        ClientesFrm w;
        if (!Muestra(w))
            return 3;
        Tecla(w, Qt::Key_N);
        EscribeEn(w, "APELLIDOS", qEnvironmentVariable("MANTENIMIENTO_NOMBRE"));
        EscribeEn(w, "CIF", "B1");
        // The same name goes into the surname and the address, so the parent can tell from the
        // stored row that both parts come from one till.
        EscribeEn(w, "DIRECCION", qEnvironmentVariable("MANTENIMIENTO_NOMBRE"));
        std::printf("LISTO %s\n", qPrintable(w.caja("COD_CLIENTE")->text()));
        // Output to a pipe is held in a buffer. Without the flush the parent would wait for this
        // line while the child waits for the parent's file.
        std::fflush(stdout);
        // Looks for the file every five milliseconds; qWait keeps the events of the window running
        // meanwhile.
        while (!QFile::exists(salida))
            QTest::qWait(5);
        Tecla(w, Qt::Key_Return);
        for (const QString& texto : guion.textos)
            std::printf("MENSAJE %s\n", qPrintable(texto));
        // Printed last, because the parent takes the last line as the outcome. A refused save
        // shows as a screen still inserting with its surname intact; anything else counts as
        // stored.
        std::printf(w.blnInsertando && w.caja("APELLIDOS")->text() == qEnvironmentVariable("MANTENIMIENTO_NOMBRE") ? "INSERTANDO\n" : "GUARDADO\n");
        codigo = 0;
    }
    gConexion.reset();
    return codigo;
}
}

// Written out in place of the QTEST_MAIN macro because the program has two roles. Both need the
// QApplication, so it is made before the choice.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (qEnvironmentVariableIsSet("MANTENIMIENTO_BD"))
        return tillHija();
    TestMantenimiento prueba;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&prueba, argc, argv);
}
#include "tst_mantenimiento.moc"
