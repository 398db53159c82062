/*
 * Annuls the previous ticket by pressing F7 on the real sale screen, then checks the window title,
 * the messages and the tables. A test seeds its tickets first and opens the screen afterwards,
 * because on opening the screen takes the next free number and writes a placeholder row for it.
 * GuionMensajes stands in for the message boxes: it records their texts and gives the scripted
 * answers, and a question with no scripted answer goes ahead as a yes. Where a step fails, the
 * checks look for the tables exactly as they were before the key.
 */
#include "CobroPrueba.h"

#include "sales/AnulaTicketMod.h"
#include "sales/VentasFrm.h"

#include <QLabel>
#include <QLineEdit>

namespace {

const QString kPregunta = QStringLiteral("¿Seguro que desea anular el último ticket realizado?");
const QString kNoHay = QStringLiteral("No se ha encontrado ningún Ticket anterior al actual desde el último Cierre de Caja.");

QString titulo(int numero)
{
    return QStringLiteral("Ventas  --  Año actual: 2026  --  Ticket actual: %1").arg(numero);
}

// With no number both key fields stay empty and the screen starts a new ticket; with one, it opens
// that ticket of 2026 to modify it. The fields are filled before show() so that the window has
// them when it opens.
std::unique_ptr<VentasFrm> abre(const QString& numero = QString())
{
    auto w = std::make_unique<VentasFrm>();
    w->mEstrAnhoTicket = numero.isEmpty() ? QString() : QStringLiteral("2026");
    w->mEstrNumTicket = numero;
    w->show();
    if (!QTest::qWaitForWindowActive(w.get()))
        qWarning("sin ventana activa");
    QCoreApplication::processEvents();
    return w;
}

// The key goes to the widget that has the focus, as from a keyboard, so the test also covers its
// way from there up to the window.
void pulsaF7() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_F7); }

// What makes the row an expense is TIPO 'P', set afterwards because the ticket is first written as
// an ordinary one.
void gasto(int numero)
{
    Tienda::ticket(2026, numero, QStringLiteral("Gasto: bolsas"));
    gConexion->Execute(QStringLiteral("UPDATE TICKETS SET TIPO = 'P' WHERE NUM_TICKET = %1").arg(numero));
}

// Lines take ORDEN 1, 2, 3... as listed. Tienda::linea moves the stock too: two units of A take it
// from 10 to 8, and a negative quantity adds to it.
void venta(int numero, const QList<QPair<const char*, int>>& lineas)
{
    Tienda::ticket(2026, numero, QStringLiteral("Ticket Nº: %1").arg(numero));
    int orden = 0;
    for (const auto& [codigo, cantidad] : lineas)
        Tienda::linea(2026, numero, QLatin1String(codigo), cantidad, ++orden);
}

// A voucher sale takes three numbers in a row and only the first has lines: with 5, the sale is 5,
// the correction 6 and the voucher 7.
void valeDto(int numero, const QList<QPair<const char*, int>>& lineas)
{
    venta(numero, lineas);
    Tienda::ticket(2026, numero + 1, QStringLiteral("Corrección Caja por Vale Dto"));
    Tienda::ticket(2026, numero + 2, QStringLiteral("Vale de Compra"));
}

// The invoice points to its ticket by year, till and number, so the ticket must belong to till 1.
// The date is written by the connection's dialect because the engines differ in its syntax.
void factura(int numero, int ticket)
{
    gConexion->Execute(QStringLiteral("INSERT INTO FACTURAS (ANHO, NUM_FACTURA, SERIE, FECHA_FACTURA, NUM_CAJA, NUM_TICKET) "
                                      "VALUES (2026, %1, 'A', %2, 1, %3)")
                           .arg(numero)
                           .arg(gConexion->dialecto().Fecha(QDate(2026, 3, 1)))
                           .arg(ticket));
}

// Tickets 1 to n already taken by a till closing.
void cerrados(int n)
{
    for (int i = 1; i <= n; ++i)
        Tienda::ticket(2026, i, QStringLiteral("Ticket Nº: %1").arg(i));
    // This touches each ticket numbered up to n, so later sales must be seeded with higher numbers
    // to stay open.
    gConexion->Execute(QStringLiteral("UPDATE TICKETS SET ESTADO = 'C' WHERE NUM_TICKET <= %1").arg(n));
}

// Counts the screen's own placeholder as well, once a window has been opened.
int tickets() { return Tienda::cuenta(QStringLiteral("TICKETS")); }

} // namespace

class TestAnula : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(CargaBibliotecasCobro()); }

    void clases_data()
    {
        // TIPO 'P' decides before the description is looked at. For the other type, the word
        // "Ticket" with its capital makes a sale, and a description without it counts as a
        // voucher.
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("descripcion");
        QTest::addColumn<int>("clase");
        QTest::newRow("gasto") << "P" << "Gasto: luz" << int(ClaseTicket::Gasto);
        QTest::newRow("gasto que nombra un ticket") << "P" << "Gasto: Ticket perdido" << int(ClaseTicket::Gasto);
        QTest::newRow("venta") << "C" << "Ticket Nº: 5" << int(ClaseTicket::Venta);
        QTest::newRow("vale") << "C" << "Vale de Compra" << int(ClaseTicket::Vale);
        QTest::newRow("'ticket' en minúsculas no es venta") << "C" << "ticket" << int(ClaseTicket::Vale);
    }
    void clases()
    {
        QFETCH(QString, tipo);
        QFETCH(QString, descripcion);
        QFETCH(int, clase);
        QCOMPARE(int(ClasificaTicket(tipo, descripcion)), clase);
    }

    // Each kind of previous ticket goes whole, its stock comes back and the
    // screen takes its number again; F7 once more annuls the one before.
    void anula_data()
    {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<QString>("clase");
        for (const QString& m : MotoresDePrueba())
            for (const char* c : {"gasto", "venta", "vale"})
                QTest::newRow(qPrintable(m + QLatin1Char(' ') + QLatin1String(c))) << m << QString::fromLatin1(c);
    }
    void anula()
    {
        QFETCH(QString, motor);
        QFETCH(QString, clase);
        TiendaCobro t(motor);
        GuionMensajes guion;
        t.articulo("C", "Regla", 1, 10);
        cerrados(3);
        // Ticket 4 is the only open one before the case under test. It takes C from 10 to 9; the
        // returned unit in ticket 5 brings it to 10, and annulling 5 must leave 9 again.
        venta(4, {{"C", 1}});
        int primero = 5;
        if (clase == QLatin1String("gasto"))
            gasto(5);
        else if (clase == QLatin1String("venta"))
            venta(5, {{"A", 2}, {"B", 3}, {"C", -1}}); // a returned line took its unit back in
        else
            valeDto(5, {{"A", 2}, {"B", 3}, {"C", -1}});
        // The voucher set fills 5, 6 and 7, so the screen opens on 8; a single ticket leaves it on
        // 6.
        const int actual = clase == QLatin1String("vale") ? 8 : 6;
        auto w = abre();
        QCOMPARE(w->windowTitle(), titulo(actual));
        pulsaF7();
        QCOMPARE(guion.textos, QStringList{kPregunta});
        QCOMPARE(w->windowTitle(), titulo(primero));
        // The one row left from 5 on is the placeholder, now under the number that was freed.
        QCOMPARE(Tienda::cuenta("TICKETS", "NUM_TICKET >= 5"), 1);
        QCOMPARE(TiendaCobro::columna(5, "DESCRIPCION").toString(), QString("EN GENERACION"));
        QCOMPARE(Tienda::cuenta("TICKETS_ARTICULOS", "NUM_TICKET >= 5"), 0);
        QCOMPARE(Tienda::stock("A"), 10);
        QCOMPARE(Tienda::stock("B"), 10);
        QCOMPARE(Tienda::stock("C"), 9); // ticket 4 still holds its unit
        pulsaF7();
        QCOMPARE(w->windowTitle(), titulo(4));
        QCOMPARE(Tienda::stock("C"), 10);
        // Three closed tickets and the placeholder, which has moved down to 4.
        QCOMPARE(tickets(), 4);
        pulsaF7(); // ticket 3 has been through a till closing
        QCOMPARE(guion.textos.last(), kNoHay);
        QCOMPARE(w->windowTitle(), titulo(4));
    }

    // What stops F7, and the answers that keep everything as it was.
    void rechazos_data() { QTest::addColumn<QString>("motor"); FilasPorMotor(); }
    void rechazos()
    {
        QFETCH(QString, motor);
        TiendaCobro t(motor);
        GuionMensajes guion;
        Tienda::ticket(2026, 3, QStringLiteral("Ticket Nº: 3"));
        gConexion->Execute("UPDATE TICKETS SET ESTADO = 'C' WHERE NUM_TICKET = 3");
        venta(4, {{"A", 1}});
        {
            // The setting is looked at on each F7, so it can be switched while the same window
            // stays open.
            gblnAnularTickets = false;
            auto w = abre();
            pulsaF7();
            // takeLast removes the text just checked, which is what lets the modify-mode step
            // below expect an empty list.
            QCOMPARE(guion.textos.takeLast(), QString("La aplicación está configurada para no poder anular Tickets."));
            gblnAnularTickets = true;
            guion.Responde(vbNo);
            pulsaF7();
            QCOMPARE(guion.textos.takeLast(), kPregunta);
            QCOMPARE(w->windowTitle(), titulo(5));
            // The line goes straight into the table, so the screen has to read its lines again
            // before it knows the ticket has begun.
            Tienda::linea(2026, 5, "B", 1, 1);
            w->RefrescaLineas(true);
            pulsaF7();
            QCOMPARE(guion.textos.takeLast(), QString("No puede anular el ticket anterior si ya a comenzado el ticket actual."));
            gConexion->Execute("DELETE FROM TICKETS_ARTICULOS WHERE NUM_TICKET = 5");
            w->RefrescaLineas(true);
        }
        // Tickets 3 and 4 and the placeholder 5, which outlives the window here and is deleted
        // next so that 4 is the last ticket.
        QCOMPARE(tickets(), 3);
        gConexion->Execute("DELETE FROM TICKETS WHERE NUM_TICKET = 5");
        {
            // Modify mode: F7 does nothing at all.
            auto w = abre(QStringLiteral("4"));
            pulsaF7();
            QVERIFY(guion.textos.isEmpty());
        }
        // A ticket taken by a till closing cannot be annulled, nor one before the first.
        QVERIFY(!AnulaTicketAnterior("2026", 4));
        QVERIFY(!AnulaTicketAnterior("2026", 1));
        QCOMPARE(guion.textos, (QStringList{kNoHay, kNoHay}));
        QCOMPARE(tickets(), 2);
    }

    // An invoiced ticket is annulled only after a question, and its invoice
    // goes in the same transaction; a voucher set's invoice is its first ticket's.
    void facturado_data()
    {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<bool>("vale");
        QTest::addColumn<int>("respuesta");
        for (const QString& m : MotoresDePrueba())
            for (bool vale : {false, true}) {
                const QString n = m + (vale ? QStringLiteral(" vale") : QStringLiteral(" venta"));
                QTest::newRow(qPrintable(n + " sí")) << m << vale << int(vbYes);
                QTest::newRow(qPrintable(n + " no")) << m << vale << int(vbNo);
            }
    }
    void facturado()
    {
        QFETCH(QString, motor);
        QFETCH(bool, vale);
        QFETCH(int, respuesta);
        TiendaCobro t(motor);
        GuionMensajes guion;
        cerrados(4);
        if (vale)
            valeDto(5, {{"A", 2}});
        else
            venta(5, {{"A", 2}});
        factura(12, 5);
        // Counted before the screen opens, hence the extra one expected after a "no": 7 tickets of
        // a voucher set become 8 with the placeholder.
        const int antes = tickets();
        auto w = abre();
        const int actual = vale ? 8 : 6;
        // Answers are used in the order given: the first is for the usual question, the second for
        // the one about the invoice.
        guion.Responde(vbYes);
        guion.Responde(respuesta);
        pulsaF7();
        QCOMPARE(guion.textos.size(), 2);
        QCOMPARE(guion.textos[1], QString("ATENCIÓN: Ese ticket está facturado con el Nº de factura 12.\r\n"
                                          "¿Seguro que desea anularlo (la factura se borrará)?"));
        if (respuesta == vbNo) {
            QCOMPARE(Tienda::cuenta("FACTURAS"), 1);
            QCOMPARE(tickets(), antes + 1);
            QCOMPARE(Tienda::stock("A"), 8);
            QCOMPARE(w->windowTitle(), titulo(actual));
        } else {
            QCOMPARE(Tienda::cuenta("FACTURAS"), 0);
            // The four closed tickets and the placeholder, which takes number 5 whether one ticket
            // or three were annulled.
            QCOMPARE(tickets(), 5);
            QCOMPARE(Tienda::stock("A"), 10);
            QCOMPARE(w->windowTitle(), titulo(5));
        }
    }

    // A failure inside the annulment undoes all of it, the invoice included.
    void fallo_data() { QTest::addColumn<QString>("motor"); FilasPorMotor(); }
    void fallo()
    {
        QFETCH(QString, motor);
        TiendaCobro t(motor);
        GuionMensajes guion;
        venta(5, {{"A", 2}, {"B", 1}});
        factura(3, 5);
        // The block comes after the sale is seeded, since writing its lines moves the stock of B
        // too.
        Tienda::bloqueaStock(motor, "B");
        auto w = abre();
        pulsaF7();
        // Two questions, the usual one and the invoice's, then two errors: the stock failure
        // itself and the annulment's own message.
        QCOMPARE(guion.textos.size(), 4);
        QVERIFY(guion.textos[2].startsWith("Se produjo un error intentando actualizar el stock: "));
        QVERIFY(guion.textos[3].startsWith("Un error impidió anular el ticket: "));
        QCOMPARE(Tienda::cuenta("FACTURAS"), 1);
        QCOMPARE(Tienda::cuenta("TICKETS_ARTICULOS", "NUM_TICKET = 5"), 2);
        // A can be moved, yet it must still read 8: if its units had gone back before B failed,
        // the rollback takes them out again.
        QCOMPARE(Tienda::stock("A"), 8);
        QCOMPARE(tickets(), 2);
        QCOMPARE(w->windowTitle(), titulo(6));
    }
};

QTEST_MAIN(TestAnula)
#include "tst_anula.moc"
