/*
 * Drives the controller from outside, as a screen and its user would: each test opens a
 * PantallaPrueba over a small database, sends keys to the focused widget and compares boxes,
 * buttons, flags, label and table contents. The controller is created once from its plugin and
 * shared, while environment, message script, database and tables are made anew for each test. The
 * message script records texts, titles and buttons, so an empty list also proves that nothing was
 * reported. Tests with rows per engine run on the engine that the row's tag names.
 */
#include "PantallaPrueba.h"
#include "Plugins.h"

#include "platform/Dialecto.h"
#include "platform/Mensajes.h"
#include "testsupport/Entorno.h"

#include <QDialog>
#include <QTest>

// The maintenance-screen controller, created by class name from its plugin
// and driving a screen built to the contract, through real keys.
class TestTeln : public QObject {
    Q_OBJECT

    std::unique_ptr<QObject> dueno;
    // The interface of the object that dueno owns, valid as long as dueno is. One serves all tests
    // because the controller keeps no data between calls.
    ClsTeln* teln = nullptr;
    std::unique_ptr<EntornoPrueba> entorno;
    std::unique_ptr<BaseDatosPrueba> bd;
    std::unique_ptr<GuionMensajes> guion;
    // Declared last so that it is destroyed first, while the connection it points to still exists.
    std::unique_ptr<PantallaPrueba> pantalla;

    Conexion& con() { return bd->conexion(); }

    void creaTablas()
    {
        // The dialect supplies the column types, so the same statements create the tables on
        // SQLite and PostgreSQL.
        const Dialecto& d = con().dialecto();
        con().Execute(QStringLiteral("CREATE TABLE LOCALIDADES (LOCALIDAD %1 NOT NULL, CONSTRAINT \"PK_LOCALIDADES\" PRIMARY KEY (LOCALIDAD))")
                          .arg(d.TipoTexto(40)));
        // Numbered markers can repeat: %2 gives its type to NOMBRE, LOCALIDAD and NOTAS alike. The
        // foreign key is what later makes the database refuse to delete a town in use.
        con().Execute(QStringLiteral("CREATE TABLE CLIENTES (COD_CLIENTE %1 NOT NULL, NOMBRE %2, LOCALIDAD %2, BAJA %3, TIPO %3, NOTAS %2, "
                                     "CONSTRAINT \"PK_CLIENTES\" PRIMARY KEY (COD_CLIENTE), "
                                     "CONSTRAINT \"FK_CLIENTES__LOCALIDADES\" FOREIGN KEY (LOCALIDAD) REFERENCES LOCALIDADES (LOCALIDAD))")
                          .arg(d.TipoEntero(), d.TipoTexto(40), d.TipoTexto(1)));
        // Two names differ only in having one or two apostrophes. A delete that quoted the key
        // wrongly would fail or take the other row.
        for (const char* l : {"BURGOS", "L'HOSPITALET", "L''HOSPITALET", "SORIA"})
            con().Execute(QStringLiteral("INSERT INTO LOCALIDADES VALUES (%1)").arg(LiteralSQL(QString::fromUtf8(l))));
        // The three rows cover the cases of each control: 1 has every value, 2 has nulls and a
        // lower-case 's', and 3 has nulls in BAJA and TIPO.
        con().Execute(QStringLiteral("INSERT INTO CLIENTES VALUES (1, 'Ana', 'BURGOS', 'S', 'P', 'nota uno')"));
        con().Execute(QStringLiteral("INSERT INTO CLIENTES VALUES (2, 'Bea', NULL, 's', 'E', NULL)"));
        con().Execute(QStringLiteral("INSERT INTO CLIENTES VALUES (3, 'Carlos', 'SORIA', NULL, NULL, 'nota tres')"));
    }

    // A screen over LOCALIDADES alone: one text key, no other box bound.
    static DisenoPantalla disenoLocalidades()
    {
        // Clearing the name column leaves out TxtOb(1). The other cleared columns give empty Tags,
        // so those controls exist but are not bound.
        DisenoPantalla d;
        d.tabla = QStringLiteral("LOCALIDADES");
        d.clave = QStringLiteral("LOCALIDAD");
        // A text key has to be written into the delete statement as a quoted literal; this flag is
        // handed to BorrarForm.
        d.claveNumerica = false;
        d.nombre.clear();
        d.notas.clear();
        d.localidad.clear();
        d.baja.clear();
        d.tipo.clear();
        return d;
    }

    // A screen over CLIENTES (or as designed), shown and active.
    PantallaPrueba& abre(const DisenoPantalla& diseno = DisenoPantalla(), const QString& sql = QString())
    {
        pantalla = std::make_unique<PantallaPrueba>(teln, con(), diseno);
        // The list is filled before Abre, since the first refresh already has to select BURGOS in
        // it.
        pantalla->localidad->addItems({QStringLiteral("BURGOS"), QStringLiteral("SORIA")});
        pantalla->show();
        // Keys and focus need an active window. The QTest check macros use a bare return, which
        // does not compile in a function that returns a value, so failure ends the run here.
        if (!QTest::qWaitForWindowActive(pantalla.get()))
            qFatal("la pantalla no se activa");
        // Sorted by key unless the test gives its own query, so the record positions are known
        // beforehand.
        pantalla->Abre(sql.isEmpty() ? QStringLiteral("select * from %1 order by %2").arg(diseno.tabla, diseno.clave) : sql);
        return *pantalla;
    }

    void tecla(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        // Sends the key where a real keyboard would. After a change of state that may be another
        // widget, so the focus is asked for each time.
        QWidget* foco = QApplication::focusWidget();
        QTest::keyClick(foco ? foco : pantalla.get(), k, m);
    }

    static QStringList botonesActivos(const PantallaPrueba& p)
    {
        // Lists the toolbar in its own order and then the navigation buttons; the expected lists
        // must keep that order.
        QStringList r;
        for (QAction* a : p.barra->actions())
            if (a->isEnabled())
                r << a->objectName();
        for (int i = 0; i < 4; ++i)
            if (p.btnDatos[i]->isEnabled())
                r << QStringLiteral("BtnDatos%1").arg(i);
        return r;
    }

    static const QStringList& juegoConsulta()
    {
        // Browse state: 10 of the 12 buttons, all but Grabar and Anular.
        static const QStringList r{QStringLiteral("Cerrar"), QStringLiteral("Nuevo"), QStringLiteral("Editar"),
                                   QStringLiteral("Borrar"), QStringLiteral("Buscar"), QStringLiteral("Imprimir"),
                                   QStringLiteral("BtnDatos0"), QStringLiteral("BtnDatos1"), QStringLiteral("BtnDatos2"),
                                   QStringLiteral("BtnDatos3")};
        return r;
    }
    static const QStringList& juegoEdicion()
    {
        // Insert and edit state: exactly the two buttons missing from the browse set.
        static const QStringList r{QStringLiteral("Grabar"), QStringLiteral("Anular")};
        return r;
    }

private slots:
    void initTestCase()
    {
        // Shows the folder searched when the plugin cannot be created, the likeliest cause being a
        // wrong folder.
        teln = CreaDeBiblioteca<ClsTeln>(QStringLiteral("Teln.ClsTeln"), dueno);
        QVERIFY2(teln, qPrintable(CarpetaBibliotecas()));
    }

    void init()
    {
        // The environment comes first because the database is created in its folder.
        entorno = std::make_unique<EntornoPrueba>();
        guion = std::make_unique<GuionMensajes>();
        // Rows named after an engine run on it; the other tests on SQLite.
        const bool pg = QTest::currentDataTag() && qstrcmp(QTest::currentDataTag(), "postgresql") == 0;
        // The tag is that of the data row about to run and is null for tests without rows, which
        // then take SQLite.
        bd = std::make_unique<BaseDatosPrueba>(pg ? QStringLiteral("postgresql") : QStringLiteral("sqlite"), entorno->carpeta());
        creaTablas();
    }

    void cleanup()
    {
        // Reverse order of creation: the screen uses the connection, and the database lies in the
        // environment's folder.
        pantalla.reset();
        guion.reset();
        bd.reset();
        entorno.reset();
    }

    void creacionPorNombreDeClase()
    {
        std::unique_ptr<QObject> otro;
        QVERIFY(CreaDeBiblioteca<ClsTeln>(QStringLiteral("teln.clsteln"), otro)); // class names ignore case
        QVERIFY(otro.get() != dueno.get());                                        // a new object each time

        std::unique_ptr<QObject> ninguno;
        // An unknown class gives null and a single message that names it, rather than an
        // exception.
        QVERIFY(!CreaDeBiblioteca<ClsTeln>(QStringLiteral("Teln.NoExiste"), ninguno));
        QCOMPARE(guion->textos.size(), 1);
        QVERIFY2(guion->textos[0].contains(QLatin1String("Teln.NoExiste")), qPrintable(guion->textos[0]));

        // The same operations can be called by name.
        PantallaPrueba& p = abre();
        // The argument type must be spelled QObject* as in the declaration, although a derived
        // pointer is passed; Qt compares type names.
        QVERIFY(QMetaObject::invokeMethod(dueno.get(), "NuevoForm", Q_ARG(QObject*, &p)));
        QVERIFY(p.blnInsertando);
        QCOMPARE(p.estado->text(), QStringLiteral(" Insertando un registro"));
    }

    void aperturaMuestraLaPrimeraFila()
    {
        PantallaPrueba& p = abre();
        // Nothing was pressed: binding the grid in Abre announced row 1, and the controller filled
        // the boxes from it.
        QCOMPARE(p.clave->text(), QStringLiteral("1"));
        QCOMPARE(p.nombre->text(), QStringLiteral("Ana"));
        QCOMPARE(p.notas->text(), QStringLiteral("nota uno"));
        QCOMPARE(p.localidad->currentText(), QStringLiteral("BURGOS"));
        QVERIFY(p.baja->isChecked());
        QVERIFY(p.tipoP->isChecked());
        QVERIFY(!p.tipoE->isChecked());
        QCOMPARE(p.estado->text(), QStringLiteral(" Registro: 1 de 3"));
        // Compares the whole set, so a button wrongly left enabled fails as well as a missing one.
        QCOMPARE(botonesActivos(p), juegoConsulta());
        QVERIFY(p.grid->isEnabled());
        QVERIFY(p.grid->hasFocus());
        // The box without a Tag is locked too: locking goes by control, not by binding.
        for (QWidget* w : std::initializer_list<QWidget*>{p.clave, p.nombre, p.notas, p.libre, p.localidad, p.baja, p.tipoP})
            QVERIFY(!w->isEnabled());
        QVERIFY(!p.blnInsertando && !p.blnModificando);
        // The mark of the shown row is stored in the screen as soon as the row appears; later
        // refreshes use it to come back.
        QVERIFY(p.Marca.isValid());
    }

    // Nulls, 's' and an empty Tag; a control that does not bind leaves the others be.
    void refrescoDeCamposPorTipoDeControl()
    {
        PantallaPrueba& p = abre();
        // With no Tag there is no column to read, so a refresh must leave this text alone.
        p.libre->setText(QStringLiteral("se queda"));
        tecla(Qt::Key_Down);
        QCOMPARE(p.clave->text(), QStringLiteral("2"));
        QCOMPARE(p.notas->text(), QString());         // Null text
        QCOMPARE(p.localidad->currentIndex(), -1);    // Null combo
        QVERIFY(!p.baja->isChecked());                // "s" is not "S"
        QVERIFY(p.tipoE->isChecked());
        QVERIFY(!p.tipoP->isChecked());
        QCOMPARE(p.libre->text(), QStringLiteral("se queda"));
        tecla(Qt::Key_Down);
        // Row 3 has null in BAJA and TIPO. Both options must end unchecked, although E was checked
        // on row 2 and a group of radio buttons resists being left empty.
        QVERIFY(!p.baja->isChecked()); // Null
        QVERIFY(!p.tipoE->isChecked() && !p.tipoP->isChecked());
        QCOMPARE(p.localidad->currentText(), QStringLiteral("SORIA"));
        QVERIFY(guion->textos.isEmpty());

        // A Tag that names no column: one message per refresh, the rest still filled.
        p.notas->setProperty("Tag", QStringLiteral("NO_EXISTE"));
        // Moves from row 3 to row 1, which causes exactly one refresh with the wrong Tag.
        tecla(Qt::Key_Home);
        QCOMPARE(guion->textos.size(), 1);
        QVERIFY2(guion->textos[0].startsWith(QLatin1String("Error en el TAG del campo 'TxtPres(0)' valor -> NO_EXISTE: ")),
                 qPrintable(guion->textos[0]));
        QCOMPARE(guion->titulos[0], QString::fromUtf8(TituloPrograma)); // never the library's name
        QCOMPARE(p.nombre->text(), QStringLiteral("Ana"));
        QCOMPARE(p.estado->text(), QStringLiteral(" Registro: 1 de 3"));

        // A value the drop-down list does not hold leaves it unselected, and says so.
        guion->textos.clear();
        // The good Tag is restored so that the only message to come is the one about the combo.
        p.notas->setProperty("Tag", QStringLiteral("NOTAS"));
        p.localidad->clear();
        p.localidad->addItem(QStringLiteral("SORIA"));
        // Row 3 is SORIA, the one entry left in the list, so it is selected at index 0. Going Home
        // then shows a missing BURGOS, and the old selection must not remain.
        tecla(Qt::Key_End);
        QCOMPARE(p.localidad->currentIndex(), 0);
        tecla(Qt::Key_Home);
        QCOMPARE(p.localidad->currentIndex(), -1);
        QCOMPARE(guion->textos.size(), 1);
        QVERIFY2(guion->textos[0].startsWith(QLatin1String("Error en un campo (CmbLocalidad valor -> BURGOS): ")), qPrintable(guion->textos[0]));
    }

    void nuevoYAnularConTeclas()
    {
        PantallaPrueba& p = abre();
        auto* dialogo = new QDialog(&p); // a dialog the screen owns is not the screen
        auto* ajena = new QLineEdit(dialogo);
        ajena->setText(QStringLiteral("ajena"));
        ajena->setEnabled(false);
        // Leaves record 1 first, so that the return after cancelling can be told from a plain jump
        // to the first row.
        tecla(Qt::Key_Down);
        tecla(Qt::Key_N);
        QCOMPARE(p.acciones, QStringList{QStringLiteral("Nuevo")}); // through the screen's own handler
        // The dialog's box is a descendant of the screen but belongs to another window, so it is
        // neither cleared nor enabled.
        QCOMPARE(ajena->text(), QStringLiteral("ajena"));
        QVERIFY(!ajena->isEnabled());
        QVERIFY(p.blnInsertando && !p.blnModificando);
        QCOMPARE(p.estado->text(), QStringLiteral(" Insertando un registro"));
        QCOMPARE(botonesActivos(p), juegoEdicion());
        QVERIFY(!p.grid->isEnabled());
        QVERIFY(p.clave->hasFocus());
        // An insert empties and enables every box, even the one with no Tag that refreshes leave
        // alone.
        for (QLineEdit* t : {p.clave, p.nombre, p.notas, p.libre}) {
            QVERIFY(t->isEnabled());
            QCOMPARE(t->text(), QString());
        }
        QCOMPARE(p.localidad->currentIndex(), -1);
        QVERIFY(!p.baja->isChecked());

        // Letters in insert state go to the box, not to the controller.
        QTest::keyClicks(p.clave, QStringLiteral("NEB"));
        // In the browse state these letters would press Nuevo, Editar and Borrar. Here the
        // controller declines them and the event filter passes them on to the box.
        QCOMPARE(p.clave->text(), QStringLiteral("NEB"));
        QCOMPARE(p.acciones.size(), 1);

        // The meaning of Esc depends on the state: it presses Anular during an insert or edit and
        // closes the screen when browsing.
        tecla(Qt::Key_Escape);
        QCOMPARE(p.acciones.last(), QStringLiteral("Anular"));
        QVERIFY(!p.blnInsertando && !p.blnModificando);
        // The text typed into the key box is gone, replaced by the values of the remembered
        // record.
        QCOMPARE(p.clave->text(), QStringLiteral("2")); // the record shown before the insert
        QCOMPARE(p.nombre->text(), QStringLiteral("Bea"));
        QCOMPARE(p.estado->text(), QStringLiteral(" Registro: 2 de 3"));
        QCOMPARE(botonesActivos(p), juegoConsulta());
        QVERIFY(p.grid->isEnabled());
        QVERIFY(!p.clave->isEnabled());
    }

    void editarGrabarYVolverAlRegistro_data()
    {
        QTest::addColumn<QString>("motor");
        // Adds rows tagged by engine; init reads the tag before the test body runs and creates the
        // matching database.
        FilasPorMotor();
    }
    void editarGrabarYVolverAlRegistro()
    {
        PantallaPrueba& p = abre();
        tecla(Qt::Key_Down);
        // Shift is held to show that an upper-case E works like a lower-case one.
        tecla(Qt::Key_E, Qt::ShiftModifier);
        QVERIFY(p.blnModificando && !p.blnInsertando);
        QCOMPARE(p.estado->text(), QStringLiteral(" Modificando el registro"));
        // The key identifies the record to be updated, so it stays locked during an edit and the
        // focus goes to the next box that is enabled.
        QVERIFY(!p.clave->isEnabled());
        QVERIFY(p.nombre->isEnabled() && p.nombre->hasFocus());
        QVERIFY(!p.grid->isEnabled());
        QCOMPARE(botonesActivos(p), juegoEdicion());

        // Typing replaces the selection; otherwise the new text would be added to "Bea".
        p.nombre->selectAll();
        QTest::keyClicks(p.nombre, QStringLiteral("Beatriz"));
        // Enter presses Grabar through the screen's handler, which runs the update and then asks
        // for the refresh checked below.
        tecla(Qt::Key_Return);
        QCOMPARE(p.acciones, (QStringList{QStringLiteral("Editar"), QStringLiteral("Grabar")}));
        // Back on the same record although its values changed, in browse state.
        QVERIFY(!p.blnModificando && !p.blnInsertando);
        QCOMPARE(p.clave->text(), QStringLiteral("2"));
        QCOMPARE(p.nombre->text(), QStringLiteral("Beatriz"));
        QCOMPARE(p.estado->text(), QStringLiteral(" Registro: 2 de 3"));
        // Position and boxes are checked separately: the recordset could be back on row 2 with the
        // old text still showing, or the other way round.
        QCOMPARE(p.rs.AbsolutePosition(), 2);
        QCOMPARE(botonesActivos(p), juegoConsulta());
        QVERIFY(!p.nombre->isEnabled());
    }

    void enterEnConsultaNoHaceNada()
    {
        PantallaPrueba& p = abre();
        // Enter stands for Grabar, which is disabled while browsing, so nothing is logged and the
        // screen stays open.
        tecla(Qt::Key_Return);
        QVERIFY(p.acciones.isEmpty());
        QVERIFY(p.isVisible());
    }

    void navegacionConTeclas_data()
    {
        // The three lists run in parallel, one entry per key press. The screen starts at record 1
        // of 3.
        QTest::addColumn<QList<int>>("teclas");     // Qt keys, pressed in turn
        QTest::addColumn<QList<int>>("mods");       // their modifiers
        QTest::addColumn<QList<int>>("posiciones"); // the record shown after each
        const int ctrl = int(Qt::ControlModifier);
        const int ctrlShift = int(Qt::ControlModifier | Qt::ShiftModifier);
        // From 1, Down gives 2 and then 3; another Down and a Page Down stay at 3 instead of
        // running off the end.
        QTest::newRow("abajo una a una, sin pasar del último")
            << QList<int>{Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_PageDown} << QList<int>{0, 0, 0, 0} << QList<int>{2, 3, 3, 3};
        // End gives 3, Up 2, Page Up 1, and the last Up stays at 1. The page keys move one record,
        // like the arrows.
        QTest::newRow("arriba sin pasar del primero")
            << QList<int>{Qt::Key_End, Qt::Key_Up, Qt::Key_PageUp, Qt::Key_Up} << QList<int>{0, 0, 0, 0} << QList<int>{3, 2, 1, 1};
        // Ctrl+Down jumps from 1 to 3, plain Down stays there, Ctrl+Up jumps to 1 and plain Down
        // steps to 2.
        QTest::newRow("Ctrl lleva a los extremos")
            << QList<int>{Qt::Key_Down, Qt::Key_Down, Qt::Key_Up, Qt::Key_Down} << QList<int>{ctrl, 0, ctrl, 0} << QList<int>{3, 3, 1, 2};
        // From 3, Ctrl+Shift+Up must give 2. If the Ctrl bit alone were tested it would jump to 1.
        QTest::newRow("Ctrl+Mayús no es Ctrl solo")
            << QList<int>{Qt::Key_End, Qt::Key_Up, Qt::Key_PageDown} << QList<int>{0, ctrlShift, ctrlShift} << QList<int>{3, 2, 3};
        QTest::newRow("Inicio y Fin")
            << QList<int>{Qt::Key_End, Qt::Key_Home, Qt::Key_PageDown, Qt::Key_PageUp} << QList<int>{0, 0, ctrl, ctrl} << QList<int>{3, 1, 3, 1};
    }
    void navegacionConTeclas()
    {
        QFETCH(QList<int>, teclas);
        QFETCH(QList<int>, mods);
        QFETCH(QList<int>, posiciones);
        PantallaPrueba& p = abre();
        // After each key the recordset, the grid, the key box and the label must agree. Grid rows
        // count from 0, hence the minus one, and the customer codes are 1 to 3, so each code
        // equals its position.
        for (int i = 0; i < teclas.size(); ++i) {
            tecla(Qt::Key(teclas[i]), Qt::KeyboardModifiers::fromInt(mods[i]));
            QCOMPARE(p.rs.AbsolutePosition(), posiciones[i]);
            QCOMPARE(p.grid->currentIndex().row(), posiciones[i] - 1);
            QCOMPARE(p.clave->text(), QString::number(posiciones[i]));
            QCOMPARE(p.estado->text(), QStringLiteral(" Registro: %1 de 3").arg(posiciones[i]));
        }
        // Reaching either end is ordinary and must not raise a message.
        QVERIFY(guion->textos.isEmpty());
    }

    void lasTeclasRespetanLosBotones()
    {
        PantallaPrueba& p = abre();
        p.boton(QStringLiteral("Nuevo"))->setEnabled(false);
        // Button 2 is "next", the one that the Down key stands for.
        p.btnDatos[2]->setEnabled(false);
        tecla(Qt::Key_N);
        tecla(Qt::Key_Down); // the grid may still take it; the controller does not
        QVERIFY(!p.blnInsertando);
        QVERIFY(p.acciones.isEmpty());
        // Looks at the handler's log, not at the current row, because the grid can move by itself.
        QVERIFY(p.navegaciones.isEmpty());

        p.boton(QStringLiteral("Nuevo"))->setEnabled(true);
        // Once enabled the button answers again, and holding Ctrl does not change what a letter
        // does.
        tecla(Qt::Key_N, Qt::ControlModifier);
        QVERIFY(p.blnInsertando);
        QCOMPARE(p.acciones, QStringList{QStringLiteral("Nuevo")});

        // In insert state Enter saves only while "Grabar" is enabled.
        p.boton(QStringLiteral("Grabar"))->setEnabled(false);
        // The action count stays at 1, the earlier Nuevo, so Enter did not reach the handler.
        tecla(Qt::Key_Return);
        QCOMPARE(p.acciones.size(), 1);

        // Buscar and Borrar keys reach the screen's handler; U has no action of its own here.
        tecla(Qt::Key_Escape);
        // U is a second key for Buscar. The Esc before it was needed because letters act only in
        // the browse state.
        tecla(Qt::Key_U);
        QCOMPARE(p.acciones.last(), QStringLiteral("Buscar"));
    }

    void cerrarConEscOCSinPasarPorLaBarra_data()
    {
        QTest::addColumn<int>("teclaCerrar");
        // Both keys close a browsing screen, so each runs through the same steps.
        QTest::newRow("Esc") << int(Qt::Key_Escape);
        QTest::newRow("C") << int(Qt::Key_C);
    }
    void cerrarConEscOCSinPasarPorLaBarra()
    {
        QFETCH(int, teclaCerrar);
        PantallaPrueba& p = abre();
        // The keys obey the button even though they do not press it: while Cerrar is disabled the
        // screen must stay open.
        p.boton(QStringLiteral("Cerrar"))->setEnabled(false);
        tecla(Qt::Key(teclaCerrar));
        QVERIFY(p.isVisible());
        p.boton(QStringLiteral("Cerrar"))->setEnabled(true);
        // Alt is held here and makes no difference either.
        tecla(Qt::Key(teclaCerrar), Qt::AltModifier);
        QVERIFY(!p.isVisible());
        // Nothing in the log: the controller closed the screen itself instead of calling
        // barMenu_ButtonClick.
        QVERIFY(p.acciones.isEmpty());
    }

    void pantallaSinNavegacionNoSeMueve()
    {
        // The base class, which lacks BtnDatos_Click.
        auto p = std::make_unique<PantallaSinNavegacion>(teln, con());
        p->localidad->addItems({QStringLiteral("BURGOS"), QStringLiteral("SORIA")});
        // A focused grid would move on End and Down by itself and take the recordset along, hiding
        // what the controller does.
        p->grid->hide(); // the keys reach the screen alone
        p->show();
        QVERIFY(QTest::qWaitForWindowActive(p.get()));
        p->Abre(QStringLiteral("select * from CLIENTES order by COD_CLIENTE"));
        const auto pulsa = [&](Qt::Key k) {
            QWidget* foco = QApplication::focusWidget();
            QTest::keyClick(foco ? foco : p.get(), k);
        };
        pulsa(Qt::Key_End);
        pulsa(Qt::Key_Down);
        // The buttons exist and the recordset has further rows, yet without the handler the
        // position stays at 1.
        QCOMPARE(p->rs.AbsolutePosition(), 1);
        pulsa(Qt::Key_N);
        QVERIFY(p->blnInsertando); // the other keys still work
        // The absent handler is taken as a screen without navigation and raises no message.
        QVERIFY2(guion->textos.isEmpty(), qPrintable(guion->textos.join(QLatin1Char('|'))));
    }

    void recordsetVacio()
    {
        // No customer has a code above 99, so the recordset opens with Bof and Eof both true and
        // only buttons that need no record are enabled.
        PantallaPrueba& p = abre(DisenoPantalla(), QStringLiteral("select * from CLIENTES where COD_CLIENTE > 99"));
        QCOMPARE(botonesActivos(p), (QStringList{QStringLiteral("Cerrar"), QStringLiteral("Nuevo"), QStringLiteral("Buscar"),
                                                 QStringLiteral("Imprimir")}));
        QCOMPARE(p.estado->text(), QString()); // untouched
        // These are keys for moving, editing and deleting, whose buttons are all disabled here, so
        // none may reach a handler.
        for (Qt::Key k : {Qt::Key_Home, Qt::Key_End, Qt::Key_Down, Qt::Key_Up, Qt::Key_E, Qt::Key_B})
            tecla(k);
        QVERIFY(p.navegaciones.isEmpty());
        QVERIFY(p.acciones.isEmpty());

        // Cancelling an insert on an empty recordset shows the empty screen.
        tecla(Qt::Key_N);
        QTest::keyClicks(p.clave, QStringLiteral("7"));
        // There is no remembered record to return to. Unlike the opening, the cancel does write
        // the label and also clears the typed 7.
        tecla(Qt::Key_Escape);
        QCOMPARE(p.estado->text(), QStringLiteral(" No hay datos"));
        QCOMPARE(p.clave->text(), QString());
        QVERIFY(!p.blnInsertando);
    }

    void borrar_data()
    {
        QTest::addColumn<QString>("motor");
        FilasPorMotor();
    }
    void borrar()
    {
        PantallaPrueba& p = abre();
        // Deletes from the middle row, so that a following row exists to take its place.
        tecla(Qt::Key_Down);

        // No (the default) deletes nothing.
        guion->Responde(vbNo);
        tecla(Qt::Key_B);
        QCOMPARE(guion->textos, QStringList{QStringLiteral("¿Está seguro de que desea borrar este Registro?")});
        QCOMPARE(guion->titulos[0], QStringLiteral("Borrar datos"));
        // The second button, No, is the default, so a careless Enter deletes nothing.
        QCOMPARE(guion->botones[0], vbYesNo | vbQuestion | vbDefaultButton2);
        // Counts through a recordset of its own, so the result comes from the table and not from
        // what the screen has in memory.
        QCOMPARE(Recordset(QStringLiteral("select * from CLIENTES"), con()).RecordCount(), 3);

        // Yes: the row goes and the screen shows the one now in its place.
        tecla(Qt::Key_B);
        QCOMPARE(guion->textos.size(), 2);
        QCOMPARE(Recordset(QStringLiteral("select * from CLIENTES where COD_CLIENTE = 2"), con()).RecordCount(), 0);
        // With record 2 gone, record 3 moves up to position 2, now the last of two. The old
        // bookmark no longer exists, so the position decides.
        QCOMPARE(p.clave->text(), QStringLiteral("3"));
        QCOMPARE(p.estado->text(), QStringLiteral(" Registro: 2 de 2"));
        QCOMPARE(p.grid->currentIndex().row(), 1);

        // The last row: the screen moves back to the new last one.
        tecla(Qt::Key_B);
        // Record 3 was at position 2 and only one row is left, so the screen falls back to
        // position 1.
        QCOMPARE(p.clave->text(), QStringLiteral("1"));
        QCOMPARE(p.estado->text(), QStringLiteral(" Registro: 1 de 1"));

        // The only row: every box empty and " No hay datos".
        tecla(Qt::Key_B);
        // With the last row gone, no position is left to fall back to and the empty state is
        // shown.
        QCOMPARE(p.rs.RecordCount(), 0);
        QCOMPARE(p.estado->text(), QStringLiteral(" No hay datos"));
        QCOMPARE(p.clave->text(), QString());
        QCOMPARE(p.nombre->text(), QString());
        QVERIFY(!p.baja->isChecked());
        // Four questions, one answered No and three Yes, and no error message among them.
        QCOMPARE(guion->textos.size(), 4);
    }

    void borrarClaveDeTextoConApostrofo_data()
    {
        QTest::addColumn<QString>("motor");
        FilasPorMotor();
    }
    void borrarClaveDeTextoConApostrofo()
    {
        PantallaPrueba& p = abre(disenoLocalidades());
        // Engines may sort apostrophes differently, so the row is searched for. Three steps are
        // enough to reach any of the four rows.
        for (int i = 0; i < 3 && p.clave->text() != QLatin1String("L'HOSPITALET"); ++i)
            tecla(Qt::Key_Down);
        QCOMPARE(p.clave->text(), QStringLiteral("L'HOSPITALET"));
        tecla(Qt::Key_B);
        // A second message would mean that the database refused the statement.
        QCOMPARE(guion->textos.size(), 1); // the question only
        QStringList quedan;
        for (Recordset r(QStringLiteral("select LOCALIDAD from LOCALIDADES order by LOCALIDAD"), con()); !r.Eof(); r.MoveNext())
            quedan << r.Campo(QStringLiteral("LOCALIDAD")).toString();
        // Sorted again here, because the order given by the engine depends on its collation.
        quedan.sort();
        // The name with two apostrophes must survive: it is the row that an already doubled
        // literal, quoted wrongly, would hit.
        QCOMPARE(quedan, (QStringList{QStringLiteral("BURGOS"), QStringLiteral("L''HOSPITALET"), QStringLiteral("SORIA")}));
        QCOMPARE(p.rs.RecordCount(), 3);
        QVERIFY(p.clave->text() != QLatin1String("L'HOSPITALET"));
    }

    void borrarLoQueLaBaseRechaza_data()
    {
        QTest::addColumn<QString>("motor");
        FilasPorMotor();
    }
    void borrarLoQueLaBaseRechaza()
    {
        // A town still used by a customer.
        PantallaPrueba& p = abre(disenoLocalidades());
        // The first row is BURGOS, which customer 1 refers to, so the foreign key blocks the
        // delete.
        tecla(Qt::Key_B);
        // The question and then the error. The failure is shown to the user and does not leave the
        // controller as an exception.
        QCOMPARE(guion->textos.size(), 2);
        QVERIFY2(guion->textos[1].startsWith(QLatin1String("Se produjo un error: ")) && guion->textos[1].contains(QLatin1String("hijo")),
                 qPrintable(guion->textos[1]));
        QCOMPARE(guion->titulos[1], QString::fromUtf8(TituloPrograma)); // never the library's name
        // All four towns are still there and the screen stays on the row it could not delete.
        QCOMPARE(Recordset(QStringLiteral("select * from LOCALIDADES"), con()).RecordCount(), 4);
        QCOMPARE(p.clave->text(), QStringLiteral("BURGOS"));
    }

    // The row shown goes, by its key as read, whatever the key box holds: a
    // long code its box shows cut names another row, and a text that is no
    // key reaches no statement.
    void borrarLaFilaLeida_data()
    {
        QTest::addColumn<QString>("caja");
        // Customer 1 is the current record while the box says 2; customer 1 must be the one to go.
        QTest::newRow("another row's key") << QStringLiteral("2");
        // Put into a statement as it stands, this text would match every row.
        QTest::newRow("no number") << QStringLiteral("1 or 1=1");
    }
    void borrarLaFilaLeida()
    {
        QFETCH(QString, caja);
        PantallaPrueba& p = abre();
        // Changes only the box; the recordset stays on record 1.
        p.clave->setText(caja);
        tecla(Qt::Key_B);
        QCOMPARE(guion->textos.size(), 1); // the question only
        QStringList quedan;
        for (Recordset r(QStringLiteral("select COD_CLIENTE from CLIENTES order by COD_CLIENTE"), con()); !r.Eof(); r.MoveNext())
            quedan << r.Campo(QStringLiteral("COD_CLIENTE")).toString();
        // The same result for both rows of data, since the box has no say in what is deleted.
        QCOMPARE(quedan, (QStringList{QStringLiteral("2"), QStringLiteral("3")}));
    }

    void movimientosDeUnRecordsetCerrado()
    {
        // Never opened, so every move fails. Each one reports its own text and returns normally
        // instead of throwing.
        Recordset cerrado;
        teln->MuevePrimero(cerrado);
        teln->MueveAnterior(cerrado);
        teln->MueveSiguiente(cerrado);
        teln->MueveUltimo(cerrado);
        QCOMPARE(guion->textos, (QStringList{QStringLiteral("Imposible moverse al primer registro"),
                                             QStringLiteral("Imposible moverse al anterior registro"),
                                             QStringLiteral("Imposible moverse al siguiente registro"),
                                             QStringLiteral("Imposible moverse al último registro")}));
        QCOMPARE(guion->titulos.value(3), QString::fromUtf8(TituloPrograma)); // never the library's name
    }

    void unaPantallaQueNoCumpleElContrato()
    {
        // A bare widget with no flags, toolbar or named controls.
        QWidget cualquiera;
        // Starting an insert needs the flags, so their absence is an error for the caller to
        // handle.
        QVERIFY_THROWS_EXCEPTION(ErrorBD, teln->NuevoForm(&cualquiera));
        // Keys and row changes are treated more mildly: the key is left to the widget, and the
        // refreshes below end without a message.
        QVERIFY(!teln->PulsaTeclaForm(&cualquiera, Qt::Key_N, 0)); // ignored
        Recordset rs;
        teln->CambiaFilaForm(&cualquiera, rs); // ends silently
        teln->RecuperaMarcaForm(&cualquiera, rs);
        QVERIFY(guion->textos.isEmpty());
    }

    void configurarControlesSegunLasBanderas()
    {
        PantallaPrueba& p = abre();
        // The flags are set by hand, without EditarForm or NuevoForm, so only
        // ConfiguraControlesForm is under test.
        p.blnModificando = true;
        teln->ConfiguraControlesForm(&p, true);
        QVERIFY(!p.clave->isEnabled());
        QVERIFY(!p.grid->isEnabled());
        p.blnModificando = false;
        p.blnInsertando = true;
        // The key box opens only for an insert, as the key of an existing record is not edited.
        // The grid stays locked so the current row cannot change meanwhile.
        teln->ConfiguraControlesForm(&p, false);
        QVERIFY(p.clave->isEnabled());
        QVERIFY(!p.grid->isEnabled());
        p.blnInsertando = false;
        teln->ConfiguraControlesForm(&p, false);
        // With neither flag set the grid is usable again, even though read-only mode was not asked
        // for.
        QVERIFY(p.grid->isEnabled());
    }
};

QTEST_MAIN(TestTeln)
#include "tst_teln.moc"
