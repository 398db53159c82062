/*
 * Checks the key filters of text boxes and the helpers around them. Filters are exercised twice:
 * by typing into real QLineEdit widgets, and by calling the same rules as plain functions on one
 * character. The other slots cover selecting text on focus, finding and clearing boxes that share
 * an object name and differ by an Index property, numeric checks, regional formats and bank check
 * digits. A _data slot supplies the rows that the slot of the same name reads with QFETCH. The
 * regional separators and the clock are shared state, so init and cleanup reset them around each
 * row.
 */
#include "core/FiltrosTeclado.h"
#include "platform/Regional.h"
#include "platform/Reloj.h"
#include "testsupport/Entorno.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

// QTest stores row values as metatypes, so the enum has to be one before it can be a column type
// and be read back with QFETCH.
Q_DECLARE_METATYPE(Filtro)

namespace {
// A screen with a control array TxtOb of the given indices and texts, and a
// box of another name that must never be looked at.
struct PantallaArray {
    // Parent of the layout and of each box, so destroying it frees them all; pointers taken from
    // the struct are valid only while it lives.
    QWidget pantalla;
    QLineEdit* otra;
    PantallaArray(const QList<int>& indices, const QStringList& textos)
    {
        auto* capa = new QVBoxLayout(&pantalla);
        for (qsizetype i = 0; i < indices.size(); ++i) {
            // value(i) gives an empty string past the end of the list, so fewer texts than indices
            // simply leaves the last boxes empty.
            auto* caja = new QLineEdit(textos.value(i), &pantalla);
            // The boxes have the same object name on purpose: only the Index property tells one
            // from another.
            caja->setObjectName(QStringLiteral("TxtOb"));
            caja->setProperty("Index", indices[i]);
            capa->addWidget(caja);
        }
        otra = new QLineEdit(&pantalla);
        otra->setObjectName(QStringLiteral("TxtPres"));
        // Index 0 also occurs in the TxtOb arrays of some tests, so a search that looked at the
        // index and not the name would pick this box up.
        otra->setProperty("Index", 0);
        capa->addWidget(otra);
    }
};
}

class TestFiltrosTeclado : public QObject {
    Q_OBJECT

    std::unique_ptr<EntornoPrueba> entorno;

private slots:
    void init()
    {
        // QTest calls init before each data row, not once per slot, so no row inherits the
        // environment of the one before.
        entorno = std::make_unique<EntornoPrueba>();
        Regional::FijaSeparadores(QLatin1Char(','), QLatin1Char('.'));
    }
    void cleanup()
    {
        // Undoes what filtrosSobreTeclasReales and separadorDecimalPunto change, even when a
        // failed check ended the slot early.
        Regional::FijaSeparadores(QLatin1Char(','), QLatin1Char('.'));
        // configuracionRegional sets the clock to a given moment; passing a null QDateTime keeps
        // that moment from staying set for later rows.
        Reloj::Fija(QDateTime());
        entorno.reset();
    }

    // Real keys typed into a real box, one filter at a time.
    void filtrosSobreTeclasReales_data()
    {
        QTest::addColumn<Filtro>("filtro");
        QTest::addColumn<QString>("decimal");   // regional decimal separator
        QTest::addColumn<QString>("inicial");   // text already in the box, all selected
        QTest::addColumn<QString>("teclas");
        QTest::addColumn<QString>("esperado");

        const QString coma = QStringLiteral(","), punto = QStringLiteral(".");
        QTest::newRow("fecha con puntos") << Filtro::Fecha << coma << QString() << "10.12.2026" << "10/12/2026";
        QTest::newRow("fecha con guiones") << Filtro::Fecha << coma << QString() << "10-12-2026" << "10/12/2026";
        // Rejected keys are dropped one by one and typing goes on: from "1a0 /x1" the a, the blank
        // and the x vanish, which leaves 1, 0, / and 1.
        QTest::newRow("fecha rechaza letras y blancos") << Filtro::Fecha << coma << QString() << "1a0 /x1" << "10/1";
        QTest::newRow("numero solo cifras") << Filtro::Numero << coma << QString() << "12a-3.4,5 " << "12345";
        // The filter judges single keys, not the whole text, so "12-3-" gets through although it
        // is not an integer; whoever reads the box must still validate it.
        QTest::newRow("entero admite guion en cualquier sitio") << Filtro::Entero << coma << QString() << "12-3-" << "12-3-";
        QTest::newRow("entero rechaza separadores") << Filtro::Entero << coma << QString() << "1.2,3e" << "123";
        QTest::newRow("decimal: punto se vuelve coma") << Filtro::Decimal << coma << QString() << "12.5" << "12,5";
        // The first comma enters and gives "12,5". The next comma and the point are both refused
        // because the text already has a separator, and the 3 then makes "12,53".
        QTest::newRow("decimal: segundo separador rechazado") << Filtro::Decimal << coma << QString() << "12,5,.3" << "12,53";
        QTest::newRow("decimal sin signo") << Filtro::Decimal << coma << QString() << "-1-2" << "12";
        // With a point as regional separator the conversion runs the other way: the comma enters
        // as a point, the typed point is then the second separator and is refused, and 6 completes
        // "12.56".
        QTest::newRow("decimal con punto regional") << Filtro::Decimal << punto << QString() << "12,5.6" << "12.56";
        // Both keys are refused, and a refused key must not delete the selection either, so the
        // selected "7,25" survives whole.
        QTest::newRow("decimal: separador ya en el texto") << Filtro::Decimal << coma << "7,25" << ",." << "7,25";
        // The filter looks at the current text, not the one that would result:
        // with "12,5" selected a "," is still refused; a digit replaces it.
        QTest::newRow("decimal: texto seleccionado") << Filtro::Decimal << coma << "12,5" << ",3.4" << "3,4";
        // A hyphen is accepted after the digits too, as in Filtro::Entero, while the x is dropped.
        QTest::newRow("decimal con signo") << Filtro::DecimalSigno << coma << QString() << "-12.5-x" << "-12,5-";
        QTest::newRow("decimal con signo y punto regional") << Filtro::DecimalSigno << punto << QString() << "-0,5," << "-0.5";
    }
    void filtrosSobreTeclasReales()
    {
        QFETCH(Filtro, filtro);
        QFETCH(QString, decimal);
        QFETCH(QString, inicial);
        QFETCH(QString, teclas);
        QFETCH(QString, esperado);
        // The thousands separator takes whichever of the two marks the decimal one leaves free, so
        // the two never coincide.
        Regional::FijaSeparadores(decimal.at(0), decimal == QLatin1String(",") ? QLatin1Char('.') : QLatin1Char(','));

        QLineEdit caja;
        InstalaFiltro(&caja, filtro);
        caja.setText(inicial); // set by code: not filtered
        caja.show();
        // Without an active window the box might not have the focus, and the result would depend
        // on the desktop.
        QVERIFY(QTest::qWaitForWindowActive(&caja));
        // Selecting everything makes the first accepted key replace the initial text, which is
        // what the rows with a non-empty start rely on.
        caja.selectAll();
        QTest::keyClicks(&caja, teclas);
        QCOMPARE(caja.text(), esperado);
    }

    void teclasDeControlPasanPorElFiltro()
    {
        QWidget ventana;
        auto* caja = new QLineEdit(&ventana);
        // Gives Tab somewhere to go, so the last check can see that the filter let it through.
        auto* siguiente = new QLineEdit(&ventana);
        auto* capa = new QVBoxLayout(&ventana);
        capa->addWidget(caja);
        capa->addWidget(siguiente);
        InstalaFiltro(caja, Filtro::Numero);
        QSignalSpy intro(caja, &QLineEdit::returnPressed);
        ventana.show();
        QVERIFY(QTest::qWaitForWindowActive(&ventana));
        caja->setFocus();

        QTest::keyClicks(caja, QStringLiteral("123"));
        QTest::keyClick(caja, Qt::Key_Backspace);
        QCOMPARE(caja->text(), QStringLiteral("12"));
        // Home puts the cursor before "12", so the 9 lands in front and gives "912". Left then
        // steps back over the 9 and Delete removes it, leaving "12".
        QTest::keyClick(caja, Qt::Key_Home);
        QTest::keyClick(caja, Qt::Key_9);
        QCOMPARE(caja->text(), QStringLiteral("912"));
        QTest::keyClick(caja, Qt::Key_Left);
        QTest::keyClick(caja, Qt::Key_Delete);
        QCOMPARE(caja->text(), QStringLiteral("12"));
        // The letter A would be refused by the numeric filter; with Control it is the select-all
        // shortcut and has to reach the box.
        QTest::keyClick(caja, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(caja->selectedText(), QStringLiteral("12"));
        QTest::keyClick(caja, Qt::Key_Return);
        QCOMPARE(intro.count(), 1);
        QTest::keyClick(caja, Qt::Key_Tab);
        QVERIFY(siguiente->hasFocus());
    }

    // The functions keep the procedure's own contract: the key to let
    // through, or code 0 when it is refused.
    void filtrosComoFunciones()
    {
        QCOMPARE(TeclaFecha(QLatin1Char('.')), QChar(u'/'));
        // Backspace reaches the function as a control character and must come back unchanged, or a
        // filtered box could not be corrected.
        QCOMPARE(TeclaFecha(QChar(u'\b')), QChar(u'\b'));
        QVERIFY(TeclaFecha(QLatin1Char('a')).isNull());
        // U+0663 is a digit for QChar::isDigit, so a filter built on that call would fail here.
        QVERIFY(TeclaNumero(QChar(u'٣')).isNull()); // only the digits 0-9
        QCOMPARE(TeclaEntero(QLatin1Char('-')), QChar(u'-'));
        // The second argument is the text already in the box. "12" has no separator, so the point
        // is turned into the regional comma; "1,2" has one, so the same key is refused.
        QCOMPARE(TeclaDecimal(QLatin1Char('.'), QStringLiteral("12")), QChar(u','));
        QVERIFY(TeclaDecimal(QLatin1Char('.'), QStringLiteral("1,2")).isNull());
        QVERIFY(TeclaDecimal(QLatin1Char('-'), QString()).isNull());
        QCOMPARE(TeclaDecimalSigno(QLatin1Char('-'), QStringLiteral("-")), QChar(u'-'));
    }

    void seleccionaTodoAlRecibirElFoco()
    {
        QWidget ventana;
        auto* primera = new QLineEdit(&ventana);
        auto* caja = new QLineEdit(QStringLiteral("12,50"), &ventana);
        auto* capa = new QVBoxLayout(&ventana);
        capa->addWidget(primera);
        capa->addWidget(caja);
        InstalaSeleccionaTexto(caja);
        InstalaFiltro(caja, Filtro::Decimal);
        ventana.show();
        QVERIFY(QTest::qWaitForWindowActive(&ventana));

        primera->setFocus();
        // Clears the selection while the focus is elsewhere, so the selection checked next can
        // only come from the focus change.
        caja->deselect();
        // QLineEdit selects its text by itself when Tab brings the focus, but not for
        // OtherFocusReason, so this is the path that depends on the installed helper.
        caja->setFocus(Qt::OtherFocusReason); // as a screen moves the focus by code
        QCOMPARE(caja->selectedText(), QStringLiteral("12,50"));
        QTest::keyClicks(caja, QStringLiteral("7"));
        QCOMPARE(caja->text(), QStringLiteral("7"));

        caja->setText(QStringLiteral("8,25"));
        primera->setFocus();
        QTest::keyClick(primera, Qt::Key_Tab);
        QVERIFY(caja->hasFocus());
        QCOMPARE(caja->selectedText(), QStringLiteral("8,25"));
    }

    void seleccionaTextoEnOtrosControles()
    {
        QComboBox combo;
        // Only an editable combo box has a line edit; without this, lineEdit() would be null
        // below.
        combo.setEditable(true);
        combo.setCurrentText(QStringLiteral("Muñoz"));
        SeleccionaTexto(&combo);
        QCOMPARE(combo.lineEdit()->selectedText(), QStringLiteral("Muñoz"));
    }

    void hayCampoVacio_data()
    {
        QTest::addColumn<QList<int>>("indices");
        QTest::addColumn<QStringList>("textos");
        QTest::addColumn<int>("desde");
        QTest::addColumn<int>("hasta");
        QTest::addColumn<bool>("vacio");
        // The index of the first empty box, or one past the last index examined when none is
        // empty.
        QTest::addColumn<int>("indice");

        const QList<int> cero{0, 1, 2};
        const QStringList aVacioVacio{QStringLiteral("A"), QString(), QString()};
        // Boxes 1 and 2 are both empty; the lower index is the one reported.
        QTest::newRow("todo el array") << cero << aVacioVacio << 0 << 0 << true << 1;
        QTest::newRow("desde 2 hasta el final") << cero << aVacioVacio << 2 << 0 << true << 2;
        QTest::newRow("desde el principio hasta 0 es todo") << cero << QStringList{"A", "B", ""} << 0 << 0 << true << 2;
        QTest::newRow("lleno: uno pasado el final") << cero << QStringList{"A", "B", "C"} << 0 << 0 << false << 3;
        QTest::newRow("blancos no son vacio") << cero << QStringList{"A", " ", "C"} << 0 << 0 << false << 3;
        // Box 0 is empty but lies outside 1 to 2, so the answer is false and the index is 2 + 1 =
        // 3.
        QTest::newRow("rango que deja fuera el vacio") << cero << QStringList{"", "B", "C"} << 1 << 2 << false << 3;
        // The range holds no box, so the answer is false even though the three are empty, and the
        // index is 2.
        QTest::newRow("desde mayor que hasta") << cero << QStringList{"", "", ""} << 2 << 1 << false << 2;
        // Arrays that do not start at 0: a bound of 0 is their lowest index.
        const QList<int> uno{1, 2, 3};
        QTest::newRow("base 1, hasta el indice 2") << uno << QStringList{"", "B", ""} << 0 << 2 << true << 1;
        // An upper bound of 0 means up to the last box: box 2 holds "B", so the search goes on to
        // box 3.
        QTest::newRow("base 1, desde 2") << uno << QStringList{"", "B", ""} << 2 << 0 << true << 3;
        QTest::newRow("base 1, lleno") << uno << QStringList{"A", "B", "C"} << 0 << 0 << false << 4;
    }
    void hayCampoVacio()
    {
        QFETCH(QList<int>, indices);
        QFETCH(QStringList, textos);
        QFETCH(int, desde);
        QFETCH(int, hasta);
        QFETCH(bool, vacio);
        QFETCH(int, indice);

        PantallaArray p(indices, textos); // the other box TxtPres(0) is empty
        // A value that no row expects, so a call that leaves the output untouched fails the
        // comparison.
        int encontrado = -99;
        QCOMPARE(HayCampoVacio(&p.pantalla, QStringLiteral("TxtOb"), encontrado, desde, hasta), vacio);
        QCOMPARE(encontrado, indice);
    }

    void limpiaCamposVaciaSoloSuArray()
    {
        PantallaArray p({0, 1, 2}, {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
        p.otra->setText(QStringLiteral("queda"));
        LimpiaCampos(&p.pantalla, QStringLiteral("TxtOb"));
        const ArrayControles cajas = ControlesDeArray(&p.pantalla, QStringLiteral("TxtOb"));
        // Checked before the loop, since an empty list would let the loop pass without comparing
        // anything.
        QCOMPARE(cajas.size(), 3);
        for (QWidget* caja : cajas)
            QCOMPARE(TextoControl(caja), QString());
        QCOMPARE(p.otra->text(), QStringLiteral("queda"));
        int indice = -1;
        // This overload takes the collected boxes directly and no bounds; with the three cleared,
        // the first index is reported.
        QVERIFY(HayCampoVacio(cajas, indice));
        QCOMPARE(indice, 0);
    }

    void esNumerico_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("admitePunto");
        QTest::addColumn<bool>("esperado");
        // An empty text counts as numeric, so a true result does not mean there is a number to
        // convert.
        QTest::newRow("vacio") << QString() << false << true;
        QTest::newRow("cifras") << "0123456789" << false << true;
        QTest::newRow("punto sin admitir") << "1.5" << false << false;
        QTest::newRow("punto admitido") << "1.5" << true << true;
        // The flag only adds the point to the allowed characters; how many there are or where they
        // stand is not checked.
        QTest::newRow("varios puntos admitidos") << "1..5." << true << true;
        // The comma is refused even though it is the regional decimal separator at this moment.
        QTest::newRow("coma") << "1,5" << true << false;
        QTest::newRow("signo") << "-15" << true << false;
        QTest::newRow("blanco") << "1 5" << false << false;
    }
    void esNumerico()
    {
        QFETCH(QString, texto);
        QFETCH(bool, admitePunto);
        QFETCH(bool, esperado);
        QCOMPARE(EsNumerico(texto, admitePunto), esperado);
    }

    void separadorDecimalPunto()
    {
        QVERIFY(!SeparadorDecimalPunto());
        Regional::FijaSeparadores(QLatin1Char('.'), QLatin1Char(','));
        QVERIFY(SeparadorDecimalPunto());
    }

    void configuracionRegional_data()
    {
        QTest::addColumn<QString>("formato");
        QTest::addColumn<bool>("correcta");
        QTest::newRow("dd/MM/yyyy") << "dd/MM/yyyy" << true;
        QTest::newRow("d/M/yyyy") << "d/M/yyyy" << true;
        // The separator does not matter; what the accepted rows share is a numeric day, then a
        // numeric month, then a four-digit year.
        QTest::newRow("dd.MM.yyyy") << "dd.MM.yyyy" << true;
        QTest::newRow("dd/MM/yy") << "dd/MM/yy" << false;
        QTest::newRow("d/M/yy") << "d/M/yy" << false;
        QTest::newRow("yyyy-MM-dd") << "yyyy-MM-dd" << false;
        QTest::newRow("solo el año corto") << "yy" << false;
        // What a C locale gives: the year ends it, but the month is a name.
        QTest::newRow("d MMM yyyy") << "d MMM yyyy" << false;
        QTest::newRow("dd-MMM-yyyy") << "dd-MMM-yyyy" << false;
        QTest::newRow("dddd d/M/yyyy") << "dddd d/M/yyyy" << false;
        QTest::newRow("mes primero") << "M/d/yyyy" << false;
    }
    void configuracionRegional()
    {
        QFETCH(QString, formato);
        QFETCH(bool, correcta);
        // Day and month differ on this date, so the order shows in the text: 10/12/2026 with the
        // day first, 12/10/2026 with the month first.
        Reloj::Fija(QDateTime(QDate(2026, 12, 10), QTime(9, 0)));
        QVERIFY(Regional::GuardaFormatoFechaCorta(formato));
        QCOMPARE(Regional::FormatoFechaCorta(), formato);
        QCOMPARE(ConfiguracionRegionalCorrecta(), correcta);
    }

    // Check digits worked by hand with the weights 4,8,5,10,9,7,3,6 (bank and
    // branch) and 1,2,4,8,5,10,9,7,3,6 (account); digit = 11 - sum mod 11,
    // 11 giving 0 and 10 giving 1.
    void digitosControlCuenta_data()
    {
        QTest::addColumn<QString>("cuenta");
        QTest::addColumn<QString>("digitos");
        // 2,1,0,0,0,4,1,8: 8+8+28+3+48 = 95, 95 mod 11 = 7 -> 4.
        // 0200051332: 4+50+9+21+9+12 = 105, 105 mod 11 = 6 -> 5.
        QTest::newRow("cuenta real") << "21000418450200051332" << "45";
        // 0,0,4,9,1,5,0,0: 20+90+9+35 = 154 = 14*11 -> 0.
        // 1234567892: 1+4+12+32+25+60+63+56+27+12 = 292, mod 11 = 6 -> 5.
        QTest::newRow("suma multiplo de 11 da 0") << "00491500051234567892" << "05";
        // 3,0,...: 3*4 = 12, mod 11 = 1 -> 10 -> 1.  1000000000: 1 -> 10 -> 1.
        QTest::newRow("diez da 1") << "30000000001000000000" << "11";
        // Both sums are 0, and 11 - 0 = 11 gives 0 for each digit.
        QTest::newRow("todo ceros") << "00000000000000000000" << "00";
        // Positions 9 and 10 hold the check digits themselves. They are computed and not compared,
        // so even letters there leave the result at "45".
        QTest::newRow("digitos 9 y 10 no se leen") << "21000418XX0200051332" << "45";
        QTest::newRow("lo que pasa del 20 no se lee") << "21000418450200051332ABC" << "45";
        // Nineteen characters: too short gives an empty string, not a partial result.
        QTest::newRow("corta") << "2100041845020005133" << "";
        QTest::newRow("letra en la oficina") << "2100041A450200051332" << "";
        QTest::newRow("letra en la cuenta") << "210004184502000513X2" << "";
        QTest::newRow("blanco en la cuenta") << "2100041845 200051332" << "";
    }
    void digitosControlCuenta()
    {
        QFETCH(QString, cuenta);
        QFETCH(QString, digitos);
        QCOMPARE(DigitosControlCuenta(cuenta), digitos);
    }
};

// Supplies a main with a QApplication, which the widgets need. The moc output is included after it
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestFiltrosTeclado)
#include "tst_filtrosteclado.moc"
