/*
 * Tests the combo, list, next-number and lookup methods of two plugin objects against real tables,
 * with one run per engine name in the "motor" data column. The plugin objects are created once and
 * shared by all tests, while the environment, the database and the message recorder are rebuilt
 * for each data row, so rows inserted by one run don't reach the next. A test inserts rows with
 * plain SQL, calls a method, then compares its return value and the contents of the widgets. The
 * recorder in guion gives the second half of the verdict: successful calls must leave it empty,
 * and failures that the library reports itself must leave one message there.
 */
#include "Plugins.h"

#include "libs/zelk2/ClsCombos.h"
#include "libs/zelk2/ClsGen2.h"
#include "platform/Conexion.h"
#include "platform/LiteralesSQL.h"
#include "platform/Recordset.h"
#include "testsupport/Entorno.h"

#include <QComboBox>
#include <QListWidget>
#include <QSignalSpy>
#include <QTest>

// List filling, the next-number rule and the existence test, created by class
// name from the Zelk2 plugin, on every engine.
class TestZelk2 : public QObject {
    Q_OBJECT

    std::unique_ptr<QObject> duenoCombos, duenoGen2;
    // Plain pointers that are never deleted here; the unique_ptr handed to CreaDeBiblioteca along
    // with each class name is what must outlive their use.
    ClsCombos* combos = nullptr;
    ClsGen2* gen2 = nullptr;
    // Declared in this order because bd works in the folder of entorno: members are destroyed last
    // to first, so the database goes before its folder even without cleanup().
    std::unique_ptr<EntornoPrueba> entorno;
    std::unique_ptr<BaseDatosPrueba> bd;
    std::unique_ptr<GuionMensajes> guion;

    // Dereferences bd unchecked, so it may be called only between init() and cleanup().
    Conexion& con() { return bd->conexion(); }

    // Runs the text exactly as given. A value with an apostrophe has to be quoted by the caller,
    // either by doubling it by hand or with LiteralSQL.
    void crea(const QString& sql) { con().Execute(sql); }

    // Column types are asked of the dialect, so the same statements serve every engine. NOMBRE and
    // DESCRIPCION carry no NOT NULL because later tests store Nulls in them.
    void creaTablas()
    {
        const Dialecto& d = con().dialecto();
        crea(QStringLiteral("CREATE TABLE LOCALIDADES (LOCALIDAD %1 NOT NULL, CONSTRAINT \"PK_LOCALIDADES\" PRIMARY KEY (LOCALIDAD))").arg(d.TipoTexto(40)));
        crea(QStringLiteral("CREATE TABLE DEPENDIENTES (COD_DEPENDIENTE %1 NOT NULL, NOMBRE %2, "
                            "CONSTRAINT \"PK_DEPENDIENTES\" PRIMARY KEY (COD_DEPENDIENTE))").arg(d.TipoEntero(), d.TipoTexto(40)));
        // QString::arg replaces every occurrence of the marker, so one argument types both
        // columns; the TICKETS statement fills three in the same way.
        crea(QStringLiteral("CREATE TABLE ARTICULOS (COD_ARTICULO %1 NOT NULL, DESCRIPCION %1, "
                            "CONSTRAINT \"PK_ARTICULOS\" PRIMARY KEY (COD_ARTICULO))").arg(d.TipoTexto(20)));
        crea(QStringLiteral("CREATE TABLE TICKETS (ANHO %1 NOT NULL, NUM_CAJA %1 NOT NULL, NUM_TICKET %1 NOT NULL, "
                            "CONSTRAINT \"PK_TICKETS\" PRIMARY KEY (ANHO, NUM_CAJA, NUM_TICKET))").arg(d.TipoEntero()));
    }

    // Returns the texts in index order, so one comparison checks content, count and sorting. A
    // null QString equals an empty one, so Null items can be compared with QString().
    QStringList elementos(const QComboBox& c)
    {
        QStringList r;
        for (int i = 0; i < c.count(); ++i)
            r << c.itemText(i);
        return r;
    }

private slots:
    // Qt Test runs this once before everything else and skips all the tests if it fails, so the
    // tests use both pointers without checking them.
    void initTestCase()
    {
        combos = CreaDeBiblioteca<ClsCombos>(QStringLiteral("Zelk2.ClsCombos"), duenoCombos);
        gen2 = CreaDeBiblioteca<ClsGen2>(QStringLiteral("Zelk2.ClsGen2"), duenoGen2);
        QVERIFY(combos);
        QVERIFY(gen2);
    }

    // Runs before every data row. The order matters: the database needs the folder of entorno, and
    // creaTablas() needs the open connection. A new guion starts with no messages, which lets
    // tests compare exact message counts.
    void init()
    {
        // Reads the data row of the test about to run, so each test added here needs a _data
        // function with a "motor" column, even if its body never fetches it.
        QFETCH(QString, motor);
        entorno = std::make_unique<EntornoPrueba>();
        guion = std::make_unique<GuionMensajes>();
        bd = std::make_unique<BaseDatosPrueba>(motor, entorno->carpeta());
        creaTablas();
    }

    // Runs after each data row, also when a check has failed. The database is released before the
    // environment that provides its folder.
    void cleanup()
    {
        guion.reset();
        bd.reset();
        entorno.reset();
    }

    // The column has to be declared before FilasPorMotor() adds rows to it, and its name must
    // match the QFETCH in init().
    void nuevoCodigo_data()
    {
        QTest::addColumn<QString>("motor");
        FilasPorMotor();
    }
    void nuevoCodigo()
    {
        // An empty table has no highest code to add one to; numbering then starts at 1.
        QCOMPARE(gen2->NuevoCodigo(con(), QStringLiteral("COD_DEPENDIENTE"), QStringLiteral("DEPENDIENTES")), 1);
        // Leaves 3 to 6 free: the result must be 7 + 1 = 8, not 3.
        for (int c : {1, 2, 7})
            crea(QStringLiteral("INSERT INTO DEPENDIENTES VALUES (%1, 'X')").arg(c));
        QCOMPARE(gen2->NuevoCodigo(con(), QStringLiteral("COD_DEPENDIENTE"), QStringLiteral("DEPENDIENTES")), 8); // gaps not reused

        // Per till and year.
        crea(QStringLiteral("INSERT INTO TICKETS VALUES (2026, 1, 41)"));
        // This row and the next are decoys with higher numbers. Ignoring the till would give 91
        // and ignoring the year 301, while the right answer for till 1 in 2026 is 41 + 1 = 42.
        crea(QStringLiteral("INSERT INTO TICKETS VALUES (2026, 2, 90)"));
        crea(QStringLiteral("INSERT INTO TICKETS VALUES (2025, 1, 300)"));
        QCOMPARE(gen2->NuevoCodigo(con(), QStringLiteral("NUM_TICKET"), QStringLiteral("TICKETS"),
                                   QStringLiteral("ANHO = 2026 and NUM_CAJA = 1")), 42);
        // No ticket matches 2027, so the restricted set is empty and counting starts again at 1,
        // though the table has rows.
        QCOMPARE(gen2->NuevoCodigo(con(), QStringLiteral("NUM_TICKET"), QStringLiteral("TICKETS"),
                                   QStringLiteral("ANHO = 2027 and NUM_CAJA = 1")), 1);

        // Article codes are text, formatted with leading zeros.
        crea(QStringLiteral("INSERT INTO ARTICULOS VALUES ('000124', 'A')"));
        // Inserted after the higher code, so the last row written is not the one that counts.
        // '000124' is read as 124 and gives 125 as a number; putting the zeros back is left to the
        // caller.
        crea(QStringLiteral("INSERT INTO ARTICULOS VALUES ('000009', 'B')"));
        QCOMPARE(gen2->NuevoCodigo(con(), QStringLiteral("COD_ARTICULO"), QStringLiteral("ARTICULOS")), 125);
        QVERIFY(guion->textos.isEmpty());
    }

    void nuevoCodigoConError_data()
    {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<QString>("tabla");
        QTest::addColumn<QString>("restriccion");
        // Two failures per engine. Values must be streamed in the order the columns were added,
        // and the empty restriction means none is applied.
        for (const QString& m : MotoresDePrueba()) {
            QTest::addRow("%s, tabla inexistente", qPrintable(m)) << m << QStringLiteral("NO_EXISTE") << QString();
            // The comparison has no right-hand side, so the table exists but the engine rejects
            // the statement.
            QTest::addRow("%s, restricción mal escrita", qPrintable(m)) << m << QStringLiteral("DEPENDIENTES") << QStringLiteral("COD_DEPENDIENTE >");
        }
    }
    // The error does not reach the caller as an exception: it becomes a message plus the return
    // value 0, which differs from the 1 of an empty table.
    void nuevoCodigoConError()
    {
        QFETCH(QString, tabla);
        QFETCH(QString, restriccion);
        QCOMPARE(gen2->NuevoCodigo(con(), QStringLiteral("COD_DEPENDIENTE"), tabla, restriccion), 0);
        // Must precede the indexed reads below: a failed QCOMPARE leaves the function, so
        // textos[0] is not touched when the list is empty.
        QCOMPARE(guion->textos.size(), 1);
        // Only the fixed start is compared, because what follows can vary with the engine.
        QVERIFY2(guion->textos[0].startsWith(QStringLiteral("Error intentando calcular el siguiente código: ")), qPrintable(guion->textos[0]));
        QCOMPARE(guion->titulos[0], QString::fromUtf8(TituloPrograma)); // never the library's name
        QCOMPARE(guion->botones[0], int(vbOKOnly));
    }

    void busca_data()
    {
        QTest::addColumn<QString>("motor");
        FilasPorMotor();
    }
    void busca()
    {
        // The doubled apostrophe is SQL quoting; the stored value is L'HOSPITALET.
        crea(QStringLiteral("INSERT INTO LOCALIDADES VALUES ('L''HOSPITALET')"));
        crea(QStringLiteral("INSERT INTO LOCALIDADES VALUES ('MUÑOZ')"));
        crea(QStringLiteral("INSERT INTO DEPENDIENTES VALUES (1, 'Ana')"));
        crea(QStringLiteral("INSERT INTO DEPENDIENTES VALUES (2, 'Ana')"));
        const QString loc = QStringLiteral("LOCALIDAD"), locs = QStringLiteral("LOCALIDADES");
        // The value as typed: an apostrophe, and case, do not matter.
        QVERIFY(gen2->Busca(con(), QStringLiteral("L'Hospitalet"), loc, locs));
        QVERIFY(gen2->Busca(con(), QStringLiteral("muñoz"), loc, locs));
        // The start of a stored value is not enough: Busca compares whole values, unlike
        // BuscaCombos.
        QVERIFY(!gen2->Busca(con(), QStringLiteral("L'"), loc, locs));
        // The whole string must be looked up as one value. Pasted between quotes unchanged, it
        // would make the condition true for every row.
        QVERIFY(!gen2->Busca(con(), QStringLiteral("x' or '1'='1"), loc, locs));
        // Numbers, and a restriction so that a record does not find itself.
        const QString cod = QStringLiteral("COD_DEPENDIENTE"), deps = QStringLiteral("DEPENDIENTES");
        // The last argument says the column is numeric; the value itself is still passed as text.
        QVERIFY(gen2->Busca(con(), QStringLiteral("2"), cod, deps, true));
        QVERIFY(!gen2->Busca(con(), QStringLiteral("3"), cod, deps, true));
        QVERIFY(gen2->Busca(con(), QStringLiteral("Ana"), QStringLiteral("NOMBRE"), deps, false)); // two rows: still True
        // Row 1 is excluded, so the match has to come from row 2. Once that is deleted below, the
        // same restriction leaves nothing to find.
        QVERIFY(gen2->Busca(con(), QStringLiteral("ana"), QStringLiteral("NOMBRE"), deps, false, QStringLiteral("COD_DEPENDIENTE <> 1")));
        crea(QStringLiteral("DELETE FROM DEPENDIENTES WHERE COD_DEPENDIENTE = 2"));
        QVERIFY(!gen2->Busca(con(), QStringLiteral("Ana"), QStringLiteral("NOMBRE"), deps, false, QStringLiteral("COD_DEPENDIENTE <> 1")));
        QVERIFY2(guion->textos.isEmpty(), qPrintable(guion->textos.join(QLatin1Char('|'))));
    }

    void buscaConError_data()
    {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("tabla");
        QTest::addColumn<bool>("numerico");
        for (const QString& m : MotoresDePrueba()) {
            QTest::addRow("%s, tabla inexistente", qPrintable(m)) << m << QStringLiteral("1") << QStringLiteral("NO_EXISTE") << true;
            QTest::addRow("%s, número que no lo es", qPrintable(m)) << m << QStringLiteral("1 or 1=1") << QStringLiteral("DEPENDIENTES") << true;
        }
    }
    // False alone could also mean "not found"; the single message is what tells a failure apart.
    void buscaConError()
    {
        QFETCH(QString, valor);
        QFETCH(QString, tabla);
        QFETCH(bool, numerico);
        // With this row present, running "1 or 1=1" as a condition would find something, so False
        // shows the value was refused as a number.
        crea(QStringLiteral("INSERT INTO DEPENDIENTES VALUES (1, 'Ana')"));
        QVERIFY(!gen2->Busca(con(), valor, QStringLiteral("COD_DEPENDIENTE"), tabla, numerico));
        QCOMPARE(guion->textos.size(), 1);
        QVERIFY2(guion->textos[0].startsWith(QStringLiteral("Error en búsqueda: ")), qPrintable(guion->textos[0]));
        QCOMPARE(guion->titulos[0], QString::fromUtf8(TituloPrograma)); // never the library's name
    }

    void construyeCadena_data()
    {
        QTest::addColumn<QString>("motor");
        FilasPorMotor();
    }
    void construyeCadena()
    {
        // LiteralSQL supplies the surrounding quotes as well, so %1 stands bare in the statement.
        for (const char* a : {"A", "B", "O'NEIL"})
            crea(QStringLiteral("INSERT INTO ARTICULOS VALUES (%1, NULL)").arg(LiteralSQL(QString::fromUtf8(a))));
        for (int c : {1, 2, 3})
            crea(QStringLiteral("INSERT INTO DEPENDIENTES VALUES (%1, NULL)").arg(c));
        // Builds the list from a new recordset, after moving saltar rows forward, to show that
        // ConstruyeCadena starts at the current row and not at the first.
        const auto lista = [&](const QString& sql, const QString& campo, bool numerico, bool sinParentesis, int saltar = 0) {
            Recordset rs(sql, con());
            for (int i = 0; i < saltar; ++i)
                rs.MoveNext();
            const QString r = gen2->ConstruyeCadena(rs, campo, numerico, sinParentesis);
            // QCOMPARE contains a bare return and can't be used in a lambda that returns a string.
            // A recordset not read to its end therefore yields a text that makes the caller's
            // comparison fail.
            return rs.Eof() ? r : QStringLiteral("no acabó en EOF");
        };
        // The order by is needed: the list follows the order of the recordset, and the expected
        // strings are exact.
        const QString deps = QStringLiteral("select COD_DEPENDIENTE from DEPENDIENTES order by COD_DEPENDIENTE");
        const QString arts = QStringLiteral("select COD_ARTICULO from ARTICULOS order by COD_ARTICULO");
        const QString cod = QStringLiteral("COD_DEPENDIENTE"), art = QStringLiteral("COD_ARTICULO");
        QCOMPARE(lista(deps, cod, true, false), QStringLiteral("(1,2,3)"));
        QCOMPARE(lista(deps, cod, true, true), QStringLiteral("1,2,3"));
        // Skipping two of the rows 1, 2, 3 leaves only the last, still in parentheses.
        QCOMPARE(lista(deps, cod, true, false, 2), QStringLiteral("(3)"));
        QCOMPARE(lista(arts, art, false, false), QStringLiteral("('A','B','O''NEIL')"));
        QCOMPARE(lista(arts, art, false, true, 1), QStringLiteral("'B','O''NEIL'"));
        // The list goes straight into SQL.
        Recordset dentro(QStringLiteral("select COD_ARTICULO from ARTICULOS where COD_ARTICULO in %1").arg(lista(arts, art, false, false)), con());
        // All three rows come back, O'NEIL included, so the doubled apostrophe is read again as
        // the stored value.
        QCOMPARE(dentro.RecordCount(), 3);

        // Moves one step past the last row. With no current row the method throws instead of
        // returning an empty list, and it shows no message.
        Recordset alFinal(deps, con());
        alFinal.MoveLast();
        alFinal.MoveNext();
        QVERIFY_THROWS_EXCEPTION(ErrorBD, gen2->ConstruyeCadena(alFinal, cod, true));
        QVERIFY(guion->textos.isEmpty());
    }

    void llenaComboSimple_data()
    {
        QTest::addColumn<QString>("motor");
        FilasPorMotor();
    }
    void llenaComboSimple()
    {
        const QString t = QStringLiteral("LOCALIDADES"), c = QStringLiteral("LOCALIDAD");
        QComboBox combo;
        combo.addItem(QStringLiteral("viejo"));
        // False reports that no row was found, yet the old item must be gone all the same.
        QVERIFY(!combos->LlenaComboSimple(con(), &combo, t, c)); // no row
        QCOMPARE(combo.count(), 0);

        crea(QStringLiteral("INSERT INTO LOCALIDADES VALUES ('SORIA')"));
        QVERIFY(combos->LlenaComboSimple(con(), &combo, t, c));
        QCOMPARE(combo.currentIndex(), 0); // a lone choice is taken
        QVERIFY(combos->LlenaComboSimple(con(), &combo, t, c, QString(), true));
        QCOMPARE(combo.currentIndex(), -1); // unless kept manual

        for (const char* l : {"burgos", "Ávila", "Zamora"})
            crea(QStringLiteral("INSERT INTO LOCALIDADES VALUES ('%1')").arg(QString::fromUtf8(l)));
        QVERIFY(combos->LlenaComboSimple(con(), &combo, t, c));
        // Accents and case are ignored in sorting. By character code the order would be SORIA,
        // Zamora, burgos, Ávila.
        QCOMPARE(elementos(combo), (QStringList{QStringLiteral("Ávila"), QStringLiteral("burgos"), QStringLiteral("SORIA"), QStringLiteral("Zamora")}));
        QCOMPARE(combo.currentIndex(), -1);
        // The restriction leaves three of the four rows. The final true selects the first item,
        // where the call before it left several choices unselected.
        QVERIFY(combos->LlenaComboSimple(con(), &combo, t, c, QStringLiteral("LOCALIDAD <> 'SORIA'"), false, QString(), true));
        QCOMPARE(combo.count(), 3);
        QCOMPARE(combo.currentIndex(), 0);

        // A Null is one empty item; an editable combo loses its typed text.
        crea(QStringLiteral("INSERT INTO DEPENDIENTES VALUES (1, NULL)"));
        crea(QStringLiteral("INSERT INTO DEPENDIENTES VALUES (2, 'Ana')"));
        crea(QStringLiteral("INSERT INTO DEPENDIENTES VALUES (3, NULL)"));
        QComboBox editable;
        editable.setEditable(true);
        editable.setEditText(QStringLiteral("escrito"));
        QVERIFY(combos->LlenaComboSimple(con(), &editable, QStringLiteral("DEPENDIENTES"), QStringLiteral("NOMBRE")));
        // Three rows give two items because the repeated Null is listed once. The next check asks
        // only whether the empty item is there, since engines differ on where Nulls sort.
        QCOMPARE(editable.count(), 2);
        QVERIFY(elementos(editable).contains(QString()));
        QCOMPARE(editable.currentText(), QString());

        // A failure reaches the caller; the combo was already emptied.
        QVERIFY_THROWS_EXCEPTION(ErrorBD, combos->LlenaComboSimple(con(), &combo, QStringLiteral("NO_EXISTE"), c));
        QCOMPARE(combo.count(), 0);
        QVERIFY(guion->textos.isEmpty());
    }

    void llenaCombos_data()
    {
        QTest::addColumn<QString>("motor");
        FilasPorMotor();
    }
    void llenaCombos()
    {
        // Only the first pair spells out its type; the braces after it take the same one. Code 0
        // is there to be filtered out by the first call and to appear in the second.
        for (auto [c, n] : {std::pair{0, "Sin dependiente"}, {1, "carmen"}, {2, "Bea"}, {3, "Álvaro"}})
            crea(QStringLiteral("INSERT INTO DEPENDIENTES VALUES (%1, '%2')").arg(c).arg(QString::fromUtf8(n)));
        QComboBox codigos, nombres;
        // Has to be a variable and start empty: the method picks the description field as the
        // order and stores that choice here.
        QString orden;
        QVERIFY(combos->LlenaCombos(con(), &codigos, &nombres, QStringLiteral("DEPENDIENTES"), QStringLiteral("COD_DEPENDIENTE"),
                                    QStringLiteral("NOMBRE"), orden, QStringLiteral("COD_DEPENDIENTE > 0")));
        QCOMPARE(orden, QStringLiteral("NOMBRE")); // written back
        QCOMPARE(elementos(nombres), (QStringList{QStringLiteral("Álvaro"), QStringLiteral("Bea"), QStringLiteral("carmen")}));
        // Codes follow the order of the names, so one index means the same row in both combos:
        // Álvaro and 3 are both at 0.
        QCOMPARE(elementos(codigos), (QStringList{QStringLiteral("3"), QStringLiteral("2"), QStringLiteral("1")}));
        QCOMPARE(codigos.currentIndex(), -1);
        QCOMPARE(nombres.currentIndex(), -1);

        QVERIFY(combos->LlenaCombos(con(), &codigos, &nombres, QStringLiteral("DEPENDIENTES"), QStringLiteral("COD_DEPENDIENTE"),
                                    QStringLiteral("NOMBRE"), QStringLiteral("COD_DEPENDIENTE")));
        // Without the restriction, row 0 is included, and the items of the previous fill are
        // replaced rather than added to.
        QCOMPARE(elementos(codigos), (QStringList{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
        QCOMPARE(nombres.itemText(1), QStringLiteral("carmen"));

        // A Null code fails after the rows before it went in.
        crea(QStringLiteral("CREATE TABLE PARES (COD %1, NOMBRE %2)").arg(con().dialecto().TipoEntero(), con().dialecto().TipoTexto(10)));
        // PARES has no key and no NOT NULL, which is what allows a row without a code.
        crea(QStringLiteral("INSERT INTO PARES VALUES (1, 'a')"));
        crea(QStringLiteral("INSERT INTO PARES VALUES (NULL, 'b')"));
        crea(QStringLiteral("INSERT INTO PARES VALUES (2, NULL)"));
        QVERIFY_THROWS_EXCEPTION(ErrorBD, combos->LlenaCombos(con(), &codigos, &nombres, QStringLiteral("PARES"), QStringLiteral("COD"),
                                                              QStringLiteral("NOMBRE"), QStringLiteral("NOMBRE"), QStringLiteral("NOMBRE IS NOT NULL")));
        // Sorted by name, (1, 'a') is added before (NULL, 'b') throws. That item stays, so a
        // caller that catches the error may hold a partly filled combo.
        QCOMPARE(codigos.count(), 1);
        QVERIFY(combos->LlenaCombos(con(), &codigos, &nombres, QStringLiteral("PARES"), QStringLiteral("COD"), QStringLiteral("NOMBRE"),
                                    QStringLiteral("COD"), QStringLiteral("COD = 2")));
        QCOMPARE(elementos(nombres), QStringList{QString()}); // a Null description is an empty item
        QVERIFY(guion->textos.isEmpty());
    }

    void llenaComboYBuscaEnLista_data()
    {
        QTest::addColumn<QString>("motor");
        FilasPorMotor();
    }
    void llenaComboYBuscaEnLista()
    {
        QComboBox combo;
        QVERIFY(combos->LlenaCombo(con(), &combo, QStringLiteral("DEPENDIENTES"), QStringLiteral("COD_DEPENDIENTE"), QStringLiteral("NOMBRE")));
        QCOMPARE(combo.count(), 0); // True even without rows
        // -1 is the answer for an empty combo as well as for a code that isn't in it.
        QCOMPARE(combos->BuscaEnLista(&combo, 1), -1);

        for (auto [c, n] : {std::pair{7, "Bea"}, {4, "Ana"}, {9, "Bea"}})
            crea(QStringLiteral("INSERT INTO DEPENDIENTES VALUES (%1, '%2')").arg(c).arg(QLatin1String(n)));
        // Created just before the second fill so that it counts only that one. A non-editable
        // QComboBox normally selects its first item when it gets one, which would emit this
        // signal.
        QSignalSpy cambios(&combo, &QComboBox::currentIndexChanged);
        QVERIFY(combos->LlenaCombo(con(), &combo, QStringLiteral("DEPENDIENTES"), QStringLiteral("COD_DEPENDIENTE"), QStringLiteral("NOMBRE")));
        QCOMPARE(combo.count(), 3);
        QCOMPARE(combo.itemText(0), QStringLiteral("Ana"));
        QCOMPARE(combo.itemData(0).toInt(), 4);
        QCOMPARE(combo.currentIndex(), -1);
        QCOMPARE(cambios.count(), 0); // filling fires no change of selection
        // Both rows named Bea tie in the name order, so code 9 may be at index 1 or 2; the
        // expected index is worked out from the combo itself.
        QCOMPARE(combos->BuscaEnLista(&combo, 9), combo.itemData(1).toInt() == 9 ? 1 : 2);
        QCOMPARE(combos->BuscaEnLista(&combo, 5), -1);
        combo.setItemData(2, combo.itemData(1)); // two items with one code: the lower index
        QCOMPARE(combos->BuscaEnLista(&combo, combo.itemData(1).toInt()), 1);

        // A code that is not a whole number cannot be kept with its item.
        QVERIFY_THROWS_EXCEPTION(ErrorBD, combos->LlenaCombo(con(), &combo, QStringLiteral("DEPENDIENTES"), QStringLiteral("NOMBRE"),
                                                             QStringLiteral("COD_DEPENDIENTE")));
        // The three earlier items are gone, and none replaces them because no name can be read as
        // a number.
        QCOMPARE(combo.count(), 0);
    }

    void llenaListaSimple_data()
    {
        QTest::addColumn<QString>("motor");
        FilasPorMotor();
    }
    void llenaListaSimple()
    {
        QListWidget lista;
        lista.addItem(QStringLiteral("viejo"));
        // The final true puts an empty item in the list, the only one here because the table has
        // no rows; "viejo" is cleared first.
        combos->LlenaListaSimple(con(), &lista, QStringLiteral("LOCALIDADES"), QStringLiteral("LOCALIDAD"), QString(), true);
        QCOMPARE(lista.count(), 1);
        QCOMPARE(lista.item(0)->text(), QString());
        crea(QStringLiteral("INSERT INTO LOCALIDADES VALUES ('SORIA')"));
        crea(QStringLiteral("INSERT INTO LOCALIDADES VALUES ('BURGOS')"));
        combos->LlenaListaSimple(con(), &lista, QStringLiteral("LOCALIDADES"), QStringLiteral("LOCALIDAD"));
        QCOMPARE(lista.count(), 2);
        // SORIA was inserted first, so this position shows that the list is sorted.
        QCOMPARE(lista.item(0)->text(), QStringLiteral("BURGOS"));
        QCOMPARE(lista.currentRow(), -1);
    }

    // A list over a table that grows holds only the first rows whose name
    // begins with the text typed, ignoring case and accents, in name order,
    // each code beside its name; what is typed stays in the box.
    void buscaCombos_data()
    {
        QTest::addColumn<QString>("motor");
        FilasPorMotor();
    }
    void buscaCombos()
    {
        // The names are chosen in near pairs: the first two differ from each other in accent and
        // case, and "500 Ofertas" would also match "50%" if the sign worked as a wildcard.
        const char* const nombres[] = {"Álvarez e Hijos", "ALVARO SL", "alba", "Beta", "50% Descuentos", "500 Ofertas", "Muñoz"};
        // Codes run from 1 in array order, and the expected codes in casos rely on it: Muñoz is
        // seventh, so its code is 7. New names belong at the end.
        int codigo = 0;
        for (const char* n : nombres)
            crea(QStringLiteral("INSERT INTO DEPENDIENTES VALUES (%1, %2)").arg(++codigo).arg(LiteralSQL(QString::fromUtf8(n))));
        // Thirty rows exceed the default limit of 20. The two-digit padding makes name order equal
        // number order, with codes 100 to 129.
        for (int i = 0; i < 30; ++i)
            crea(QStringLiteral("INSERT INTO DEPENDIENTES VALUES (%1, 'Zapatería %2')").arg(100 + i).arg(i, 2, 10, QLatin1Char('0')));

        QComboBox codigos, datos;
        datos.setEditable(true);
        // Puts the text in the box before searching, as typing would, so the checks can tell
        // whether refilling the combo disturbed it.
        const auto busca = [&](const QString& texto, int maximo = 20) {
            datos.setEditText(texto);
            return combos->BuscaCombos(con(), &codigos, &datos, QStringLiteral("DEPENDIENTES"), QStringLiteral("COD_DEPENDIENTE"),
                                       QStringLiteral("NOMBRE"), texto, maximo);
        };
        // The expected names and codes run in parallel: position i in both belongs to the same
        // row.
        struct Caso {
            const char* texto;
            QStringList nombres;
            QStringList codigos;
        };
        const Caso casos[] = {
            {"alv", {"Álvarez e Hijos", "ALVARO SL"}, {"1", "2"}},
            {"ÁLVA", {"Álvarez e Hijos", "ALVARO SL"}, {"1", "2"}},
            {"AlVaRe", {"Álvarez e Hijos"}, {"1"}},
            {"al", {"alba", "Álvarez e Hijos", "ALVARO SL"}, {"3", "1", "2"}},
            {"muñ", {"Muñoz"}, {"7"}},
            {"muñoz", {"Muñoz"}, {"7"}}, // a whole name, in other capitals
            {"ÁLBA", {"alba"}, {"3"}},   // a whole name, with an accent it lacks
            {"50%", {"50% Descuentos"}, {"5"}}, // "%" is the text itself
            {"z'", {}, {}},
            {"nadie", {}, {}},
        };
        for (const Caso& c : casos) {
            const QString texto = QString::fromUtf8(c.texto);
            // The return value is the number of rows listed. The cast is there because QCOMPARE
            // wants both sides of the same type.
            QCOMPARE(busca(texto), int(c.nombres.size()));
            QCOMPARE(elementos(datos), c.nombres);
            QCOMPARE(elementos(codigos), c.codigos);
            // Nothing gets selected even when the text is a complete name, since selecting an item
            // would replace what was typed.
            QCOMPARE(datos.currentIndex(), -1);
            QCOMPARE(datos.currentText(), texto);
        }
        // Never more rows than asked, the first in name order.
        QCOMPARE(busca(QStringLiteral("zap")), 20);
        QCOMPARE(datos.itemText(0), QStringLiteral("Zapatería 00"));
        QCOMPARE(datos.itemText(19), QStringLiteral("Zapatería 19"));
        // Item 19 is name 19, whose code is 100 + 19, so both lists were cut at the same row.
        QCOMPARE(codigos.itemText(19), QStringLiteral("119"));
        QCOMPARE(busca(QStringLiteral("zap"), 5), 5);
        // Names alone, for a list of names that are their own key.
        QComboBox localidades;
        crea(QStringLiteral("INSERT INTO LOCALIDADES VALUES ('A Coruña')"));
        crea(QStringLiteral("INSERT INTO LOCALIDADES VALUES ('ÁVILA')"));
        // With no code combo, the code field is left empty too. Typing "a" finds both places, the
        // accented one included.
        QCOMPARE(combos->BuscaCombos(con(), nullptr, &localidades, QStringLiteral("LOCALIDADES"), QString(),
                                     QStringLiteral("LOCALIDAD"), QStringLiteral("a"), 20),
                 2);
        QCOMPARE(elementos(localidades), (QStringList{QStringLiteral("A Coruña"), QStringLiteral("ÁVILA")}));
        QVERIFY(guion->textos.isEmpty());
    }
};

// Supplies main() with the application object that the widgets need. The moc include after it is
// required because a Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(TestZelk2)
#include "tst_zelk2.moc"
