/*
 * Exercises the data functions under the sale screen directly, with no window: line amounts,
 * article codes, ticket creation, stock moves, ticket lines and the clearing of unfinished
 * tickets. Tienda supplies a database of its own on gConexion, so it must exist before the first
 * call that touches the tables. The functions report a failure by returning false and showing a
 * message, which GuionMensajes collects; the tests then read the tables to see that nothing was
 * left half done. Lines need their ticket, so CreaTicket comes before GrabaLinea, and BorraLinea
 * undoes what GrabaLinea did.
 */
#include "Venta.h"

#include "core/GeneralMod.h"
#include "platform/AvisoEspera.h"
#include "sales/BDMod.h"
#include "sales/LineasMod.h"
#include "sales/TicketsMod.h"

namespace {

// Builds a line of ticket 1 of 2026. ImportesDeLinea looks up the VAT type in the database, so a
// Tienda must be open, and a type with no row throws ErrorBD. The line carries no ORDEN:
// GrabaLinea gives it one.
LineaTicket linea(const QString& codigo, int cantidad, double precio = 10, double dto = 0, int codIva = 1)
{
    LineaTicket l;
    l.anho = QStringLiteral("2026");
    l.numTicket = 1;
    l.codArticulo = codigo;
    l.descripcion = QStringLiteral("Línea de ") + codigo;
    l.cantidad = cantidad;
    l.dto = dto;
    l.importes = ImportesDeLinea(codIva, Importe::DeDouble(precio), dto);
    return l;
}

// Rounded to the cent so that an amount read as a double compares equal to the literal, whatever
// the engine returns.
double importe(const QString& sql)
{
    return Redondea(Tienda::valor(sql).toDouble(), 2);
}

// The first ten characters are the date as yyyy-mm-dd, without any time. A null column gives an
// empty string. The code goes into the SQL as it comes, so the caller doubles its apostrophes:
// D'OR is passed as D''OR.
QString fechaDe(const QString& columna, const QString& codigo)
{
    const QVariant v = Tienda::valor(QStringLiteral("select %1 from ARTICULOS where COD_ARTICULO = '%2'").arg(columna, codigo));
    return v.isNull() ? QString() : v.toString().left(10);
}

} // namespace

class TestBDMod : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(CargaBibliotecaCodigos()); }

    void importes_data()
    {
        QTest::addColumn<double>("precio");
        QTest::addColumn<double>("dto");
        QTest::addColumn<double>("iva");
        QTest::addColumn<double>("re");
        QTest::addColumn<QList<double>>("esperado"); // IMPORTE, IMPORTE_IVA, IMPORTE_RE, IMPORTE_TOTAL
        // 10,00 less 10 % is 9,00; 21 % of that is 1,89; 5,2 % is 0,468, kept as 0,47. The total
        // adds the rounded parts: 9,00 + 1,89 + 0,47 = 11,36.
        QTest::newRow("dto 10, IVA 21, RE 5,2") << 10.0 << 10.0 << 21.0 << 5.2 << QList<double>{9.0, 1.89, 0.47, 11.36};
        QTest::newRow("0,99 al 21") << 0.99 << 0.0 << 21.0 << 0.0 << QList<double>{0.99, 0.21, 0.0, 1.20};
        // Single precision lost the cent here.
        QTest::newRow("1,15 al 10") << 1.15 << 0.0 << 10.0 << 0.0 << QList<double>{1.15, 0.12, 0.0, 1.27};
        // The discount is 0,045 and rounds up to 0,05, which leaves 0,40. The VAT is 0,084, kept
        // as 0,08.
        QTest::newRow("descuento de medio céntimo") << 0.45 << 10.0 << 21.0 << 0.0 << QList<double>{0.40, 0.08, 0.0, 0.48};
        // A full discount has to end in exact zeros, taxes included.
        QTest::newRow("descuento total") << 3.0 << 100.0 << 21.0 << 5.2 << QList<double>{0.0, 0.0, 0.0, 0.0};
        // Exactly: 10 % of 0,0495 is 0,00495, which is 0,00 to the cent.
        QTest::newRow("medio centimo por debajo") << 0.0495 << 10.0 << 10.0 << 0.0 << QList<double>{0.05, 0.01, 0.0, 0.06};
    }
    void importes()
    {
        QFETCH(double, precio);
        QFETCH(double, dto);
        QFETCH(double, iva);
        QFETCH(double, re);
        QFETCH(QList<double>, esperado);
        // The order of rounding matters: the discount first, then the base, then each tax on the
        // rounded base. In the last row 0,0495 becomes a base of 0,05, whose 10 % is 0,005 and
        // rounds to 0,01; taken on 0,0495 the tax would be 0,00.
        const ImportesLinea r = CalculaImportesLinea(Importe::DeDouble(precio), dto, iva, re);
        QCOMPARE((QList<double>{r.importe.aDouble(), r.importeIVA.aDouble(), r.importeRE.aDouble(), r.importeTotal.aDouble()}),
                 esperado);
    }

    void formatoCodigo_data()
    {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("mascara");
        QTest::addColumn<QString>("esperado");
        // Only a numeric code shorter than the mask is padded, with zeros up to the mask's length.
        // A longer code is not cut, and one with letters or with an empty mask comes back as it
        // was.
        QTest::newRow("rellena") << "42" << "000000" << "000042";
        QTest::newRow("más largo") << "1234567" << "000000" << "1234567";
        QTest::newRow("no es número") << "A42" << "000000" << "A42";
        QTest::newRow("sin máscara") << "42" << "" << "42";
    }
    void formatoCodigo()
    {
        QFETCH(QString, codigo);
        QFETCH(QString, mascara);
        QFETCH(QString, esperado);
        QCOMPARE(FormateaCodigoArticulo(codigo, mascara), esperado);
    }

    void creaTicket_data() { QTest::addColumn<QString>("motor"); FilasPorMotor(); }
    void creaTicket()
    {
        QFETCH(QString, motor);
        Tienda t(motor);
        GuionMensajes guion;
        // The till is part of the ticket's key, and 3 shows that it is taken from this global.
        gbytNumCaja = 3;
        // A day other than the 2026-03-10 the shop otherwise runs on, so FECHA can only match if
        // it is read from Reloj.
        Reloj::Fija(QDateTime(QDate(2026, 12, 10), QTime(18, 45)));
        QVERIFY(CreaTicket(QStringLiteral("2026"), 17));
        // One count checks the whole new row: a single column with another value makes it 0.
        QCOMPARE(Tienda::cuenta("TICKETS",
                                QStringLiteral("ANHO = 2026 and NUM_CAJA = 3 and NUM_TICKET = 17 and FECHA = %1 "
                                               "and DESCRIPCION = 'EN GENERACION' and COD_DEPENDIENTE = 0 and COD_FORMA_PAGO = 1 "
                                               "and COD_CLIENTE = 1 and TOTAL_TICKET = 0 and PAGADO = 0 and VALE_DTO = 0 "
                                               "and TIPO = 'C' and ESTADO = 'P'")
                                    .arg(gConexion->dialecto().Fecha(QDate(2026, 12, 10)))),
                 1);
        QVERIFY(guion.textos.isEmpty());

        // Another machine with the same till number took it first.
        QVERIFY(!CreaTicket(QStringLiteral("2026"), 17));
        QCOMPARE(guion.textos.size(), 1);
        QVERIFY(guion.textos[0].startsWith("Se produjo un error intentando crear un ticket: "));
        // The same ending is expected on both engines, so the duplicate key must not show up in
        // each engine's own words.
        QVERIFY(guion.textos[0].endsWith("Ese dato ya existe."));
    }

    void actualizaStock_data()
    {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<int>("stock");
        QTest::addColumn<int>("minimo");
        QTest::addColumn<int>("cantidad");
        QTest::addColumn<int>("final");
        QTest::addColumn<bool>("fechaMinimo");
        QTest::addColumn<bool>("fechaCero");
        for (const QString& m : MotoresDePrueba()) {
            const QByteArray p = m.toLatin1() + ": ";
            // The quantity is a signed change: 10 - 7 = 3. The minimum's date is set when the
            // result is at or below the minimum, not only when it goes under it.
            QTest::newRow(p + "al mínimo") << m << 10 << 3 << -7 << 3 << true << false;
            // 2 - 5 = -3. Stock may go negative, and this one result sets both dates.
            QTest::newRow(p + "bajo cero") << m << 2 << 3 << -5 << -3 << true << true;
            QTest::newRow(p + "sube") << m << 10 << 3 << 4 << 14 << false << false;
            // Nothing moves, yet both dates are set: they depend on the level the stock ends at,
            // not on whether it changed.
            QTest::newRow(p + "nada en cero") << m << 0 << 2 << 0 << 0 << true << true;
            // 3 + 1 = 4 equals the minimum, so the date is set even though the stock went up.
            QTest::newRow(p + "devolución al mínimo") << m << 3 << 4 << 1 << 4 << true << false;
        }
    }
    void actualizaStock()
    {
        QFETCH(QString, motor);
        QFETCH(int, stock);
        QFETCH(int, minimo);
        QFETCH(int, cantidad);
        QFETCH(int, final);
        QFETCH(bool, fechaMinimo);
        QFETCH(bool, fechaCero);
        Tienda t(motor);
        GuionMensajes guion;
        // The apostrophe checks that ActualizaStock takes the code as it is and quotes it itself.
        t.articulo("D'OR", "Dorado", 1, stock, minimo);
        QVERIFY(ActualizaStock("D'OR", cantidad));
        QCOMPARE(Tienda::stock("D'OR"), final);
        QCOMPARE(fechaDe("FECHA_ULTIMO_STOCK_MIN", "D''OR"), fechaMinimo ? QString("2026-03-10") : QString());
        QCOMPARE(fechaDe("FECHA_ULTIMO_STOCK_0", "D''OR"), fechaCero ? QString("2026-03-10") : QString());
        QVERIFY(guion.textos.isEmpty());
    }

    void actualizaStockSinArticulo_data() { QTest::addColumn<QString>("motor"); FilasPorMotor(); }
    void actualizaStockSinArticulo()
    {
        QFETCH(QString, motor);
        Tienda t(motor);
        GuionMensajes guion;
        // An update that finds no article counts as a failure, so a line for an unknown code
        // cannot pass without its stock move.
        QVERIFY(!ActualizaStock("NO-EXISTE", -1));
        QCOMPARE(guion.textos.size(), 1);
        QVERIFY(guion.textos[0].startsWith("Se produjo un error intentando actualizar el stock: "));
    }

    void compruebaArticulo_data() { QTest::addColumn<QString>("motor"); FilasPorMotor(); }
    void compruebaArticulo()
    {
        QFETCH(QString, motor);
        Tienda t(motor);
        GuionMensajes guion;
        t.articulo("A1", "Café", 1, 5);
        t.articulo("B1", "Baja", 1, 5, 0, 1, 0, "S");
        // The text stands for what the caller already had: a refused code must leave it alone, and
        // only an accepted one replaces it.
        QString descripcion = "sin tocar";
        QVERIFY(!CompruebaArticulo("X", descripcion));
        QVERIFY(!CompruebaArticulo("B1", descripcion));
        QCOMPARE(descripcion, QString("sin tocar"));
        QVERIFY(CompruebaArticulo("A1", descripcion));
        QCOMPARE(descripcion, QString("Café"));
        QCOMPARE(guion.textos, (QStringList{"Este artículo no existe.\nCódigo: «X»", "Ese artículo está dado de Baja."}));
        // An unknown code gets a warning icon, a withdrawn article just a notice.
        QCOMPARE(guion.botones, (QList<int>{vbOKOnly | vbExclamation, vbInformation}));
    }

    // Lines: their amounts to the cent, their order, the repeated article,
    // the stock, the last-sale date, and the total of the ticket.
    void grabaLinea_data() { QTest::addColumn<QString>("motor"); FilasPorMotor(); }
    void grabaLinea()
    {
        QFETCH(QString, motor);
        Tienda t(motor);
        GuionMensajes guion;
        t.articulo("A1", "Uno", 10, 20);
        t.articulo("B'2", "Dos", 0.99, 20, 0, 2);
        QVERIFY(CreaTicket("2026", 1));
        // The amounts stored are those of one unit; the quantity stays apart and only TotalTicket
        // multiplies by it.
        QVERIFY(GrabaLinea(linea("A1", 2, 10, 10), false));
        QVERIFY(GrabaLinea(linea("B'2", 3, 0.99, 0, 2), false));
        // The same article again: the quantity grows, the rest is kept.
        QVERIFY(GrabaLinea(linea("A1", 3, 50, 0), true));

        const QString a1 = "TICKETS_ARTICULOS where COD_ARTICULO = 'A1'";
        // 2 + 3 = 5. The second call carried a price of 50 and no discount, but with true only its
        // quantity is used, so the checks below still expect the amounts of the first.
        QCOMPARE(Tienda::valor("select CANTIDAD from " + a1).toInt(), 5);
        QCOMPARE(Tienda::valor("select ORDEN from " + a1).toInt(), 1);
        QCOMPARE(Tienda::valor("select ORDEN from TICKETS_ARTICULOS where COD_ARTICULO = 'B''2'").toInt(), 2);
        QCOMPARE(importe("select IMPORTE from " + a1), 9.0);
        QCOMPARE(importe("select IMPORTE_IVA from " + a1), 1.89);
        QCOMPARE(importe("select IMPORTE_RE from " + a1), 0.47);
        QCOMPARE(importe("select DTO from " + a1), 10.0);
        QCOMPARE(importe("select IMPORTE_TOTAL from " + a1), 11.36);
        QCOMPARE(Tienda::valor("select DESCRIPCION from " + a1).toString(), QString("Línea de A1"));
        // Each line keeps the percentages of its VAT type as it was sold.
        QCOMPARE(importe("select PORCENTAJE_IVA from " + a1), 21.0);
        QCOMPARE(importe("select PORCENTAJE_RE from " + a1), 5.2);
        QCOMPARE(importe("select PORCENTAJE_IVA from TICKETS_ARTICULOS where COD_ARTICULO = 'B''2'"), 21.0);
        QCOMPARE(importe("select PORCENTAJE_RE from TICKETS_ARTICULOS where COD_ARTICULO = 'B''2'"), 0.0);
        // A null read as a number also gives 0, so the check above cannot tell them apart. This
        // one makes sure that a real zero was stored.
        QVERIFY(!Tienda::valor("select PORCENTAJE_RE from TICKETS_ARTICULOS where COD_ARTICULO = 'B''2'").isNull());
        // 20 - 2 - 3 = 15: the repeated article moves the stock by what was added, not by the new
        // total.
        QCOMPARE(Tienda::stock("A1"), 15);
        QCOMPARE(Tienda::stock("B'2"), 17);
        QCOMPARE(fechaDe("FECHA_ULTIMA_VENTA", "A1"), QString("2026-03-10"));
        // 5 x 11,36 + 3 x 1,20
        QCOMPARE(TotalTicket("2026", 1), std::optional<Importe>(Importe::DeCentimos(6040)));
        // A ticket with no lines has no total at all, which is not the same as a total of zero.
        QCOMPARE(TotalTicket("2026", 2), std::optional<Importe>());
        QVERIFY(guion.textos.isEmpty());

        // A return puts the stock back; removing a line gives its quantity back.
        QVERIFY(BorraLinea("2026", 1, "A1", 5));
        QCOMPARE(Tienda::stock("A1"), 20);
        // Removed again from a list not yet read again: already gone, no stock.
        QVERIFY(!BorraLinea("2026", 1, "A1", 5));
        // BorraLinea trusts the quantity it is given, so it must move the stock only when it
        // really deleted a line; otherwise the second call would leave 25.
        QCOMPARE(Tienda::stock("A1"), 20);
        QVERIFY(GrabaLinea(linea("A1", -2), false));
        QCOMPARE(Tienda::stock("A1"), 22);
        // B'2 still holds ORDEN 2, so the new line gets the highest in use plus one. The 1 that
        // was freed is not given out again.
        QCOMPARE(Tienda::valor("select ORDEN from " + a1).toInt(), 3);
        QVERIFY(BorraLinea("2026", 1, "A1", -2));
        // Removing a return works the other way round: the two units it had brought in go out
        // again, from 22 to 20.
        QCOMPARE(Tienda::stock("A1"), 20);
        QCOMPARE(Tienda::cuenta("TICKETS_ARTICULOS"), 1);
    }

    // A line never stays without its stock move, nor with a made-up order.
    void grabaLineaFallida_data() { QTest::addColumn<QString>("motor"); FilasPorMotor(); }
    void grabaLineaFallida()
    {
        QFETCH(QString, motor);
        Tienda t(motor);
        GuionMensajes guion;
        t.articulo("A1", "Uno", 10, 20);
        t.articulo("X", "Bloqueado", 10, 20);
        QVERIFY(CreaTicket("2026", 1));
        Tienda::bloqueaStock(motor, "X");

        QVERIFY(!GrabaLinea(linea("X", 2), false));
        // The line is written in the same transaction as the stock move, so the failed move takes
        // the line away with it.
        QCOMPARE(Tienda::cuenta("TICKETS_ARTICULOS"), 0);
        // QTRY waits for the message, so it may arrive a little after the call has returned.
        QTRY_COMPARE(guion.textos.size(), 1);
        QVERIFY(guion.textos[0].startsWith("Se produjo un error intentando actualizar el stock: "));
        // A transaction left open would take in whatever the program wrote next.
        QVERIFY(!gConexion->EnTransaccion());

        // The next ORDEN cannot be had: the line is not written with 0.
        Tienda::linea(2026, 1, "A1", 1, 2147483647);
        // The line just added has 2147483647 as its ORDEN, the largest 32-bit integer, so the next
        // one does not fit. The earlier message is cleared so that only the new one is counted.
        guion.textos.clear();
        t.articulo("C", "Tres", 1, 9);
        QVERIFY(!GrabaLinea(linea("C", 2), false));
        QCOMPARE(Tienda::cuenta("TICKETS_ARTICULOS", "COD_ARTICULO = 'C'"), 0);
        QCOMPARE(Tienda::stock("C"), 9);
        QCOMPARE(guion.textos.size(), 1);
        QVERIFY(guion.textos[0].startsWith("Error intentando calcular el siguiente código"));

        // A VAT type without a row fails before anything is written.
        QVERIFY_THROWS_EXCEPTION(ErrorBD, ImportesDeLinea(99, Importe::DeCentimos(100), 0));
    }

    // A line that cannot be deleted stays on the ticket, its stock as it was,
    // and the cashier is told why.
    void quitaLineaFallida_data() { QTest::addColumn<QString>("motor"); FilasPorMotor(); }
    void quitaLineaFallida()
    {
        QFETCH(QString, motor);
        Tienda t(motor);
        GuionMensajes guion;
        t.articulo("A1", "Uno", 10, 20);
        QVERIFY(CreaTicket("2026", 1));
        QVERIFY(GrabaLinea(linea("A1", 2), false));
        // From here on the engine itself rejects each DELETE on this table with the given text,
        // which must reach the cashier inside the message.
        fallaAlEscribir(*gConexion, motor, QStringLiteral("TICKETS_ARTICULOS"), QStringLiteral("DELETE"),
                        QStringLiteral("linea bloqueada"), QString());

        QVERIFY(!BorraLinea("2026", 1, "A1", 2));
        QCOMPARE(Tienda::cuenta("TICKETS_ARTICULOS"), 1);
        // 20 - 2 = 18. Had the units gone back without the delete, this would read 20.
        QCOMPARE(Tienda::stock("A1"), 18);
        QTRY_COMPARE(guion.textos.size(), 1);
        QVERIFY2(guion.textos[0].startsWith("Se produjo un error intentando quitar la línea: ")
                     && guion.textos[0].contains("linea bloqueada"),
                 qPrintable(guion.textos[0]));
        QVERIFY(!gConexion->EnTransaccion());
    }

    // Opening's repair and leaving's clearing: all lines back to stock in one
    // transaction, or nothing at all.
    void eliminaDatos_data() { QTest::addColumn<QString>("motor"); FilasPorMotor(); }
    void eliminaDatos()
    {
        QFETCH(QString, motor);
        Tienda t(motor);
        GuionMensajes guion;
        for (const char* c : {"A", "B", "X"})
            t.articulo(c, c, 1, 10);
        Tienda::ticket(2025, 40);
        Tienda::linea(2025, 40, "A", 2, 1);
        Tienda::ticket(2026, 3);
        Tienda::linea(2026, 3, "A", 1, 1);
        Tienda::linea(2026, 3, "B", 4, 2);
        Tienda::ticket(2026, 2, "Ticket Nº: 2");
        Tienda::linea(2026, 2, "B", 1, 1);

        // The last ticket is looked for in the given year only. Unfinished ones of other years
        // come apart in anteriores; ticket 2 is in neither, as it is an older, finished sale.
        const EstadoCaja estado = LeeEstadoCaja("2026");
        QCOMPARE(estado.ultimo, std::optional<qint32>(3));
        QVERIFY(estado.ultimoEnGeneracion);
        QCOMPARE(estado.anteriores.size(), 1);
        QCOMPARE(estado.anteriores[0].anho, QString("2025"));
        QCOMPARE(estado.anteriores[0].numero, 40);

        // The two lists are treated differently: the tickets of the first lose their lines but
        // keep their row, so the screen can go on using 2026/3, while those of the second are
        // deleted whole.
        QVERIFY(EliminaDatosTickets({{"2026", 3}}, estado.anteriores));
        // Seeding left A at 10 - 2 - 1 = 7; the lines of both tickets bring it back to 10.
        QCOMPARE(Tienda::stock("A"), 10);
        QCOMPARE(Tienda::stock("B"), 9); // the sale of ticket 2 stays
        QCOMPARE(Tienda::cuenta("TICKETS", "ANHO = 2025"), 0);
        QCOMPARE(Tienda::cuenta("TICKETS", "ANHO = 2026"), 2);
        QCOMPARE(Tienda::cuenta("TICKETS_ARTICULOS"), 1);
        QVERIFY(guion.textos.isEmpty());

        // One removal fails: every line stays where it was.
        Tienda::linea(2026, 3, "A", 1, 1);
        Tienda::linea(2026, 3, "X", 1, 2);
        Tienda::bloqueaStock(motor, "X");
        QVERIFY(!EliminaDatosTickets({{"2026", 3}}));
        QCOMPARE(Tienda::cuenta("TICKETS_ARTICULOS", "NUM_TICKET = 3"), 2);
        // One unit of A is still on the ticket. If it went back before X failed, the rollback has
        // to undo that.
        QCOMPARE(Tienda::stock("A"), 9);
        QCOMPARE(guion.textos.last(), QString("Un error impidió eliminar los datos del ticket: "));
    }

    // A stock move that meets a price run waits for it, saying so, and no
    // longer than the notice's bound: a run that hangs on another machine
    // (its program stopped, its machine cut off) fails the line, telling the
    // cashier to try again, with nothing of it written; once the run has
    // ended the same line goes through.
    void esperaAlCambioDePrecios_data() { FilaDelServidor(); }
    void esperaAlCambioDePrecios()
    {
        QFETCH(QString, motor);
        Tienda t(motor);
        GuionMensajes guion;
        t.articulo("A", "Agua", 10, 10, 0, 2);
        QVERIFY(CreaTicket("2026", 1));
        // The lock must belong to another connection, because gConexion would not wait for its
        // own.
        Conexion cambio; // a price run on another machine that never ends
        cambio.Open(t.bd.origen());
        cambio.BeginTrans();
        // The lock is tied to the transaction opened just above, so it lasts until that one ends.
        cambio.Consulta(cambio.dialecto().BloqueoTransaccion(ClaveCambioPrecios));
        QStringList avisos;
        InstalaAvisoEspera([&avisos](const QString& texto) { avisos << texto; }, 300);
        // The result is kept and checked only after the observer is removed. The observer holds a
        // reference to avisos, and a failed check would leave the function with it still
        // installed.
        const bool grabada = GrabaLinea(linea("A", 2), false);
        InstalaAvisoEspera(nullptr);
        QVERIFY(!grabada);
        QCOMPARE(avisos, QStringList{QStringLiteral("Esperando a que termine el cambio de precios…")});
        QTRY_COMPARE(guion.textos.size(), 1);
        QVERIFY2(guion.textos[0].startsWith("Se produjo un error intentando actualizar el stock: ")
                     && guion.textos[0].contains("Espere a que termine el cambio de precios y repita la operación."),
                 qPrintable(guion.textos[0]));
        QCOMPARE(Tienda::cuenta("TICKETS_ARTICULOS"), 0);
        QCOMPARE(Tienda::stock("A"), 10);
        QVERIFY(!gConexion->EnTransaccion());

        // Ending the transaction releases the lock, and the same line can then be written.
        cambio.RollbackTrans();
        QVERIFY(GrabaLinea(linea("A", 2), false));
        QCOMPARE(Tienda::stock("A"), 8);
        // Still the one message of the failed attempt: the second adds none.
        QCOMPARE(guion.textos.size(), 1);
    }
};

// These tests open no windows, so the application object without a GUI is enough and no display is
// needed.
QTEST_GUILESS_MAIN(TestBDMod)
#include "tst_bdmod.moc"
