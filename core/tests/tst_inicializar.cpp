#include "core/ConfiguracionAplicacion.h"
#include "core/Esquema.h"
#include "core/InicializarFrm.h"
#include "platform/Recordset.h"
#include "testsupport/Entorno.h"
#include "testsupport/PuenteCortable.h"

#include <QCheckBox>
#include <QApplication>
#include <QComboBox>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>

namespace {
// The order matters: kSembrado and the expected lists in the deletion tests are matched to it by
// position, and one test reads index 8 as CLIENTES. Moving or adding a table means changing those
// lists too.
const QStringList kTablas{"FACTURAS", "TICKETS_ARTICULOS_B", "TICKETS_ARTICULOS", "TICKETS_B", "TICKETS", "CIERRE_CAJA",
                          "ARTICULOS", "PROVEEDORES", "CLIENTES", "APERTURA", "IMPRESION_COD_BARRA", "TIPOS_IVA"};

// Rows per table of the seeded database, in the order of kTablas.
const QList<int> kSembrado{1, 1, 1, 1, 2, 1, 3, 1, 2, 1, 1, 2};

// Counts through gConexion, which must already be open. The condition is pasted in as raw SQL
// after "where"; left empty, the whole table is counted.
int cuenta(const QString& tabla, const QString& condicion = QString())
{
    Recordset rs(QStringLiteral("select count(*) as N from ") + tabla
                     + (condicion.isEmpty() ? QString() : QStringLiteral(" where ") + condicion),
                 *gConexion);
    return rs.Campo(QStringLiteral("N")).toInt();
}

// Takes a snapshot of the row counts in kTablas order, so that one comparison with kSembrado shows
// that no listed table gained or lost rows.
QList<int> cuentas()
{
    QList<int> r;
    for (const QString& t : kTablas)
        r << cuenta(t);
    return r;
}

// Fills the tables parents first, VAT types and suppliers before the articles that name them. The
// three articles differ so that the resets have something to count: A1 has stock 5 and a last sale
// date, A2 is marked BAJA with stock 0 and VAT type 2, and A3 has stock -2. Only client 2 is
// inserted here, yet kSembrado expects two, because client 1 is already there once the schema has
// been created.
void siembra(Conexion& c)
{
    const Dialecto& d = c.dialecto();
    // Date literals are written by the connection's dialect, so the same statements serve the
    // different engines.
    const QString hoy = d.Fecha(QDate(2026, 3, 2));
    const QString ahora = d.FechaHora(QDateTime(QDate(2026, 3, 2), QTime(10, 0)));
    const QStringList sql{
        "INSERT INTO TIPOS_IVA (COD_IVA, DESCRIPCION, IVA, RE) VALUES (1, 'General 21', 21, 5.2)",
        "INSERT INTO TIPOS_IVA (COD_IVA, DESCRIPCION, IVA, RE) VALUES (2, 'Reducido 10', 10, 1.4)",
        "INSERT INTO PROVEEDORES (COD_PROVEEDOR, RAZON_SOCIAL, CIF, FECHA_ALTA, BAJA) VALUES (1, 'Mayorista', 'B1', %1, 'N')",
        "INSERT INTO CLIENTES (COD_CLIENTE, APELLIDOS, NOMBRE, CIF, FECHA_ALTA, BAJA) VALUES (2, 'Pérez', 'Ana', 'X', %1, 'N')",
        "INSERT INTO ARTICULOS (COD_ARTICULO, DESCRIPCION, PRECIO_VENTA, DTO, STOCK, STOCK_MIN, COD_IVA, COD_PROVEEDOR, BAJA, FECHA_ALTA, FECHA_ULTIMA_VENTA) "
        "VALUES ('A1', 'Pan', 1, 0, 5, 0, 1, 1, 'N', %1, %1)",
        "INSERT INTO ARTICULOS (COD_ARTICULO, DESCRIPCION, PRECIO_VENTA, DTO, STOCK, STOCK_MIN, COD_IVA, BAJA, FECHA_ALTA, FECHA_BAJA) "
        "VALUES ('A2', 'Leche', 1, 0, 0, 0, 2, 'S', %1, %1)",
        "INSERT INTO ARTICULOS (COD_ARTICULO, DESCRIPCION, PRECIO_VENTA, DTO, STOCK, STOCK_MIN, COD_IVA, BAJA, FECHA_ALTA) "
        "VALUES ('A3', 'Sal', 1, 0, -2, 0, 1, 'N', %1)",
        "INSERT INTO TICKETS VALUES (2026, 1, 1, %2, 'Ticket Nº: 1', 0, 1, 2, 10, 10, 0, 'C', 'P')",
        "INSERT INTO TICKETS VALUES (2026, 1, 2, %2, 'Ticket Nº: 2', 0, 1, 1, 5, 5, 0, 'C', 'C')",
        "INSERT INTO TICKETS_ARTICULOS VALUES (2026, 1, 1, 'A1', 'Pan', 10, 1, 0.21, 0, 0, 1.21, 1, 21, 0)",
        "INSERT INTO TICKETS_B VALUES (2026, 1, 1, %2, 'Ticket Nº: 1', 0, 1, 1, 3, 3, 0, 'C', 'P')",
        "INSERT INTO TICKETS_ARTICULOS_B VALUES (2026, 1, 1, 'A3', 'Sal', 3, 1, 0.21, 0, 0, 1.21, 1)",
        "INSERT INTO FACTURAS VALUES (2026, 1, 'A', %1, 1, 1)",
        "INSERT INTO CIERRE_CAJA VALUES (1, %2, 1, 'Efectivo', 0, 15, 0, 15, 15)",
        "INSERT INTO APERTURA VALUES (1, 50)",
        "INSERT INTO IMPRESION_COD_BARRA VALUES ('A1', 3)",
    };
    // Plain replacement ties each value to its own marker. QString::arg fills the lowest marker
    // present, so in a row holding only %2, such as those of TICKETS, it would put the date where
    // the timestamp belongs.
    for (const QString& s : sql)
        c.Execute(QString(s).replace(QStringLiteral("%1"), hoy).replace(QStringLiteral("%2"), ahora));
}
}

// Fixture whose members are rebuilt for each data row, so that a deletion in one case can't be
// seen by the next.
class TestInicializar : public QObject {
    Q_OBJECT
    std::unique_ptr<EntornoPrueba> entorno;
    // Declared so that the screen, which comes last, is destroyed before the database, and the
    // database before its environment.
    std::unique_ptr<BaseDatosPrueba> bd;
    std::unique_ptr<InicializarFrm> frm;

    // The check boxes share the object name "Chk" and are told apart by their Index property: 0
    // articles, 1 clients, 2 suppliers, 3 sales, 4 invoices. Gives null when no box has the index
    // asked for.
    QCheckBox* casilla(int i)
    {
        for (auto* c : frm->findChildren<QCheckBox*>(QStringLiteral("Chk")))
            if (c->property("Index").toInt() == i)
                return c;
        return nullptr;
    }
    // Walks the indexes upwards, so expected lists must be in ascending order whatever order the
    // boxes were pressed in.
    QList<int> marcadas()
    {
        QList<int> r;
        for (int i = 0; i < 5; ++i)
            if (casilla(i)->isChecked())
                r << i;
        return r;
    }
    // Space toggles the box, so pressing one that another box has already ticked unticks it. The
    // refused selections are built that way.
    void pulsaCasilla(int i)
    {
        casilla(i)->setFocus();
        QTest::keyClick(casilla(i), Qt::Key_Space);
    }
    // A button pressed from the keyboard: focus, then Space.
    void pulsa(const char* nombre)
    {
        auto* b = frm->findChild<QPushButton*>(QLatin1String(nombre));
        b->setFocus();
        QTest::keyClick(b, Qt::Key_Space);
    }
    // Waits for the window to be active, since keyboard focus, on which the key presses rely,
    // needs an active window. The database must be ready beforehand: the VAT combo boxes show its
    // data as soon as the screen is open.
    void abre()
    {
        frm = std::make_unique<InicializarFrm>();
        frm->show();
        QVERIFY(QTest::qWaitForWindowActive(frm.get()));
    }
    // The schema is created over the connection that bd owns, and gConexion is then opened as a
    // second one to the same database. The seeding goes through gConexion, so it also shows that
    // this connection works before the screen uses it.
    void preparaBase(const QString& motor)
    {
        bd = std::make_unique<BaseDatosPrueba>(motor, entorno->carpeta());
        CreaEsquema(bd->conexion());
        gConexion = std::make_unique<Conexion>();
        gConexion->Open(bd->origen());
        siembra(*gConexion);
    }
    // The screen on a seeded database of the engine given, with the
    // check boxes given ticked by the space bar.
    void abreConCasillas(const QString& motor, const QList<int>& casillas)
    {
        preparaBase(motor);
        abre();
        for (int i : casillas)
            pulsaCasilla(i);
    }

private slots:
    // QTest runs this before each data row, so the configuration and the environment start afresh
    // for every engine and case.
    void init()
    {
        ReiniciaConfiguracion();
        entorno = std::make_unique<EntornoPrueba>();
    }
    // Takes things down in the reverse order of their building: the screen uses the connection,
    // the connection needs the database, and the database was made in the environment's folder.
    void cleanup()
    {
        frm.reset();
        gConexion.reset();
        bd.reset();
        entorno.reset();
    }

    // Ticking a box ticks the tables that refer to it; unticking leaves the
    // others alone.
    void casillasArrastranSusDependientes_data()
    {
        QTest::addColumn<int>("marcada");
        QTest::addColumn<QList<int>>("resultado");
        QTest::newRow("Artículos") << 0 << QList<int>{0, 3, 4};
        QTest::newRow("Clientes") << 1 << QList<int>{1, 3, 4};
        // The dependency runs through several steps: suppliers bring in articles, articles bring
        // in sales, and sales bring in invoices, so pressing 2 ends with 0, 2, 3 and 4 ticked.
        // Clients stay out of it.
        QTest::newRow("Proveedores") << 2 << QList<int>{0, 2, 3, 4};
        QTest::newRow("Ventas") << 3 << QList<int>{3, 4};
        QTest::newRow("Facturas") << 4 << QList<int>{4};
    }
    void casillasArrastranSusDependientes()
    {
        QFETCH(int, marcada);
        QFETCH(QList<int>, resultado);
        preparaBase(QStringLiteral("sqlite"));
        abre();
        QCOMPARE(marcadas(), QList<int>());
        pulsaCasilla(marcada);
        QCOMPARE(marcadas(), resultado);
        pulsaCasilla(marcada);
        // The second press takes away only the box pressed: for suppliers {0, 2, 3, 4} becomes {0,
        // 3, 4}.
        resultado.removeOne(marcada);
        QCOMPARE(marcadas(), resultado);
    }

    // A selection that the database's references would not let through is
    // refused before anything is deleted.
    void seleccionesRechazadas_data()
    {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<QList<int>>("pulsaciones");
        QTest::addColumn<QString>("mensaje");
        for (const QString& m : MotoresDePrueba()) {
            QTest::addRow("%s nada", qPrintable(m)) << m << QList<int>{} << "No ha seleccionado nada para borrar.";
            // The second press undoes a box that the first one ticked. Here 0 ticks 0, 3 and 4,
            // then 3 is unticked, leaving articles and invoices without the sales between them.
            QTest::addRow("%s artículos sin ventas", qPrintable(m)) << m << QList<int>{0, 3}
                << "Si quiere borrar los Artículos necesitará también borrar las Ventas, ya que contienen información relacionada.";
            QTest::addRow("%s clientes sin ventas", qPrintable(m)) << m << QList<int>{1, 3}
                << "Si quiere borrar los Clientes necesitará también borrar las Ventas, ya que contienen información relacionada.";
            QTest::addRow("%s proveedores sin artículos", qPrintable(m)) << m << QList<int>{2, 0}
                << "Si quiere borrar los Proveedores necesitará también borrar los Artículos, ya que contienen información relacionada.";
            QTest::addRow("%s ventas sin facturas", qPrintable(m)) << m << QList<int>{3, 4}
                << "Si quiere borrar las Ventas necesitará también borrar las Facturas, ya que contienen información relacionada.";
        }
    }
    void seleccionesRechazadas()
    {
        QFETCH(QString, motor);
        QFETCH(QList<int>, pulsaciones);
        QFETCH(QString, mensaje);
        abreConCasillas(motor, pulsaciones);
        GuionMensajes guion;
        pulsa("BtnGrabar");
        // The whole list is compared, so the refusal must be the only message: no confirmation
        // question may come before or after it.
        QCOMPARE(guion.textos, QStringList{mensaje});
        QCOMPARE(guion.botones[0], int(vbInformation));
        QCOMPARE(cuentas(), kSembrado);
        QVERIFY(frm->isVisible());
    }

    // What each selection empties; APERTURA, the label queue and the VAT
    // types always stay.
    // Each selection is asked about first, naming what goes, No the
    // default; a Yes empties it.
    void borradoDeSelecciones_data()
    {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<QList<int>>("pulsaciones");
        QTest::addColumn<QString>("nombradas");
        QTest::addColumn<QList<int>>("quedan");
        const QString ventas = QStringLiteral("las Ventas (tickets, sus líneas y los cierres de caja)");
        for (const QString& m : MotoresDePrueba()) {
            // The expected counts follow kTablas. Ticking suppliers brings in articles, sales and
            // invoices, so the first eight tables end at 0 while both clients remain.
            QTest::addRow("%s proveedores", qPrintable(m)) << m << QList<int>{2}
                << "las Facturas, " + ventas + ", los Artículos y los Proveedores" << QList<int>{0, 0, 0, 0, 0, 0, 0, 0, 2, 1, 1, 2};
            // CLIENTES, at position 8, ends at 1 and not 0, because client 1 survives; the three
            // articles and the supplier are untouched.
            QTest::addRow("%s clientes", qPrintable(m)) << m << QList<int>{1}
                << "las Facturas, " + ventas + " y los Clientes (menos el cliente 1)" << QList<int>{0, 0, 0, 0, 0, 0, 3, 1, 1, 1, 1, 2};
            QTest::addRow("%s facturas", qPrintable(m)) << m << QList<int>{4} << "las Facturas"
                << QList<int>{0, 1, 1, 1, 2, 1, 3, 1, 2, 1, 1, 2};
            QTest::addRow("%s ventas", qPrintable(m)) << m << QList<int>{3} << "las Facturas y " + ventas
                << QList<int>{0, 0, 0, 0, 0, 0, 3, 1, 2, 1, 1, 2};
        }
    }
    void borradoDeSelecciones()
    {
        QFETCH(QString, motor);
        QFETCH(QList<int>, pulsaciones);
        QFETCH(QString, nombradas);
        QFETCH(QList<int>, quedan);
        abreConCasillas(motor, pulsaciones);
        GuionMensajes guion;
        pulsa("BtnGrabar");
        QCOMPARE(guion.textos, (QStringList{QStringLiteral("¿Seguro que desea borrar por completo %1? Se borrarán todos sus datos "
                                                           "y no se podrán recuperar.").arg(nombradas),
                                            QStringLiteral("Proceso terminado.")}));
        QCOMPARE(guion.botones[0], int(vbYesNo | vbExclamation | vbDefaultButton2));
        QCOMPARE(cuentas(), quedan);
        // A count of 1 doesn't tell which client was kept, so the row is looked up by its code.
        if (quedan[8] == 1)
            QCOMPARE(cuenta(QStringLiteral("CLIENTES"), QStringLiteral("COD_CLIENTE = 1")), 1);
        QVERIFY(!frm->isVisible());
        QCOMPARE(frm->result(), int(QDialog::Accepted));
    }

    // The question is a real message box whose Enter answers No, so that
    // a slip through the menu and the screen (Enter, Space, Alt+B, Enter)
    // empties nothing; answering No keeps the screen open to choose again.
    void unDescuidoNoBorraNada_data()
    {
        QTest::addColumn<QString>("motor");
        FilasPorMotor();
    }
    void unDescuidoNoBorraNada()
    {
        QFETCH(QString, motor);
        abreConCasillas(motor, {0, 1, 2});
        QString vista;
        QTimer respuesta;
        // A message box run modally holds up the code that opened it, so the answer has to come
        // from a timer firing inside the box's own event loop. Ticks before the box appears do
        // nothing, and once its text has been noted no further box is answered.
        connect(&respuesta, &QTimer::timeout, this, [&vista] {
            auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!caja || !vista.isEmpty())
                return;
            vista = caja->text();
            QTest::keyClick(caja, Qt::Key_Return);
        });
        respuesta.start(10);
        // The shortcut is sent to whatever has the focus, here the last box ticked, as it would be
        // for someone typing.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_B, Qt::AltModifier);
        QTRY_VERIFY(!vista.isEmpty());
        QTRY_VERIFY(!QApplication::activeModalWidget());
        respuesta.stop();
        QVERIFY2(vista.startsWith(QStringLiteral("¿Seguro que desea borrar por completo las Facturas")), qPrintable(vista));
        QCOMPARE(cuentas(), kSembrado);
        QVERIFY(frm->isVisible());

        GuionMensajes guion;
        guion.Responde(vbNo);
        pulsa("BtnGrabar");
        // A single text means the question was asked and no closing message followed the No.
        QCOMPARE(guion.textos.size(), 1);
        QCOMPARE(cuentas(), kSembrado);
        QVERIFY(frm->isVisible());
    }

    // A failure part way deletes nothing: no invoices gone with their
    // tickets kept.
    void errorAMitadNoBorraNada_data()
    {
        QTest::addColumn<QString>("motor");
        FilasPorMotor();
    }
    void errorAMitadNoBorraNada()
    {
        QFETCH(QString, motor);
        // The failure is planted after the seeding and before the screen opens, so only the
        // deletion under test can run into it.
        preparaBase(motor);
        // The till closings are the last of the sales to go.
        fallaAlEscribir(*gConexion, motor, QStringLiteral("CIERRE_CAJA"), QStringLiteral("DELETE"), QStringLiteral("disco lleno"));
        abre();
        pulsaCasilla(3);
        GuionMensajes guion;
        pulsa("BtnGrabar");
        // The first text is the confirmation and the second the error. Since the closings go last,
        // the invoices and tickets had already been deleted when it struck, and the counts match
        // the seed only if those deletions are rolled back.
        QCOMPARE(guion.textos.size(), 2);
        QVERIFY2(guion.textos[1].startsWith(QStringLiteral("Se produjo un error: ")), qPrintable(guion.textos[1]));
        QCOMPARE(guion.titulos[1], QStringLiteral("Error con la Base de Datos"));
        QCOMPARE(cuentas(), kSembrado);
        QVERIFY(frm->isVisible());
    }

    void reiniciosDeArticulos_data()
    {
        QTest::addColumn<QString>("motor");
        FilasPorMotor();
    }
    void reiniciosDeArticulos()
    {
        QFETCH(QString, motor);
        preparaBase(motor);
        abre();
        auto* cmbIva = frm->findChild<QComboBox*>(QStringLiteral("CmbIVA"));
        auto* cmbCod = frm->findChild<QComboBox*>(QStringLiteral("CmbCodIVA"));
        QCOMPARE(cmbIva->currentText(), QStringLiteral("General 21"));
        QCOMPARE(cmbCod->currentText(), QStringLiteral("1"));

        // One script records the whole test, so the indexes below run on: 0 and 1 for the first
        // BAJA reset, 2 and 3 for its repeat, 4 and 5 for the VAT change, 6 for the refused stock
        // reset, 7 and 8 for the accepted one.
        GuionMensajes guion;
        pulsa("BtnBajas");
        QCOMPARE(guion.textos.value(0), QStringLiteral("¿Seguro que desea quitar la BAJA de todos los artículos?"));
        QCOMPARE(guion.botones.value(0), int(vbYesNo | vbExclamation | vbDefaultButton2));
        QCOMPARE(guion.textos.value(1), QStringLiteral("Proceso terminado. 1 registros afectados."));
        // A2 is the one seeded article with BAJA set, hence 1 affected the first time and 0 on the
        // repeat.
        QCOMPARE(cuenta(QStringLiteral("ARTICULOS"), QStringLiteral("BAJA = 'S' or FECHA_BAJA is not null")), 0);
        pulsa("BtnBajas");
        QCOMPARE(guion.textos.value(3), QStringLiteral("Proceso terminado. 0 registros afectados."));

        // The VAT change counts only articles of another type.
        cmbIva->setFocus();
        // Moving the description combo must carry the code combo with it, from 1 to 2, since the
        // two show the same VAT type.
        QTest::keyClick(cmbIva, Qt::Key_Down);
        QCOMPARE(cmbCod->currentText(), QStringLiteral("2"));
        pulsa("BtnIVA");
        QCOMPARE(guion.textos.value(4),
                 QStringLiteral("¿Seguro que desea cambiar el IVA de todos los artículos? Se le pondrá a todos los artículos el IVA "
                                "'Reducido 10' y, los que no lo tuvieran ya, verán alterado su PVP"));
        // A1 and A3 change from type 1 to 2. A2 already had type 2, so 2 rows are affected though
        // all 3 end with it.
        QCOMPARE(guion.textos.value(5), QStringLiteral("Proceso terminado. 2 registros afectados."));
        QCOMPARE(cuenta(QStringLiteral("ARTICULOS"), QStringLiteral("COD_IVA = 2")), 3);

        // No changes nothing and says nothing more.
        guion.Responde(vbNo);
        pulsa("BtnStocks");
        QCOMPARE(guion.textos.size(), 7);
        // A2 was seeded with stock 0, so 1 is the untouched figure.
        QCOMPARE(cuenta(QStringLiteral("ARTICULOS"), QStringLiteral("STOCK = 0")), 1);

        // The scripted No served for one question only, so this press is answered Yes. Unlike the
        // VAT change, the stock reset counts all 3 articles, A2 included, though its stock was
        // already 0.
        pulsa("BtnStocks");
        QCOMPARE(guion.textos.value(8), QStringLiteral("Proceso terminado. 3 registros afectados."));
        QCOMPARE(cuenta(QStringLiteral("ARTICULOS"), QStringLiteral("STOCK = 0")), 3);

        pulsa("BtnStats");
        QCOMPARE(cuenta(QStringLiteral("ARTICULOS"), QStringLiteral("FECHA_ULTIMA_VENTA is not null")), 0);
        QVERIFY(frm->isVisible());
    }

    // The commit of a deletion, or of a reset of every article, cut after
    // it reached the server (or before), the server out of reach for a
    // moment: asked again once it is back, a stored one is told as done and
    // one not stored as not done; never the error alone over work done.
    void respuestaPerdida_data()
    {
        QTest::addColumn<QString>("boton");
        QTest::addColumn<bool>("llega");
        // The relay needs a server to stand in front of, so without one no rows are added.
        if (!HayServidorDePrueba())
            return;
        for (const char* boton : {"BtnGrabar", "BtnStocks"})
            for (bool llega : {true, false})
                QTest::addRow("%s %s", boton, llega ? "llega" : "no llega") << QString::fromLatin1(boton) << llega;
    }
    void respuestaPerdida()
    {
        QFETCH(QString, boton);
        QFETCH(bool, llega);
        const bool borrado = boton == QLatin1String("BtnGrabar");
        abreConCasillas(QStringLiteral("postgresql"), borrado ? QList<int>{4} : QList<int>{});
        // The screen was opened over the direct connection; reopening gConexion through the relay
        // makes what the button does next pass through it, where the commit can be cut.
        PuenteCortable puente(bd->origen());
        gConexion->Open(puente.origen());
        RespuestasConServidorDeVuelta respuestas(puente);
        const QStringList& textos = respuestas.textos;
        puente.Arma(llega ? PuenteCortable::Corte::TrasConfirmar : PuenteCortable::Corte::AntesDeConfirmar);
        // New connections are refused as well, so the screen can't simply reconnect and has to ask
        // about the outcome once the server is back.
        puente.Admite(false);
        pulsa(qPrintable(boton));
        QTRY_VERIFY(puente.Cortado()); // the relay lets the server finish with the cut session
        puente.Admite(true);

        // The three texts are the confirmation, the question about the lost server and the
        // outcome.
        QCOMPARE(textos.size(), 3);
        QVERIFY2(textos[1].contains(RespuestasConServidorDeVuelta::kPregunta), qPrintable(textos[1]));
        if (llega)
            QCOMPARE(textos[2], QStringLiteral("Proceso terminado."));
        else
            QVERIFY2(textos[2].contains(QStringLiteral("no llegó a grabarse: repítala")), qPrintable(textos[2]));
        // The data must agree with what was told. A stored deletion leaves 0 invoices and a lost
        // one leaves 1; a stored stock reset leaves 3 articles at 0 and a lost one leaves just A2.
        if (borrado)
            QCOMPARE(cuenta(QStringLiteral("FACTURAS")), llega ? 0 : 1);
        else
            QCOMPARE(cuenta(QStringLiteral("ARTICULOS"), QStringLiteral("STOCK = 0")), llega ? 3 : 1);
        // Only a deletion that was stored closes the screen; a reset, or a deletion that was lost,
        // leaves it open.
        QCOMPARE(frm->isVisible(), !(borrado && llega));
        // The relay is local and goes away when this function returns, before cleanup drops
        // gConexion, so the connection running through it is closed first.
        gConexion->Close();
    }
};

// Supplies a main with a QApplication, which the widgets need. The moc output is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestInicializar)
#include "tst_inicializar.moc"
