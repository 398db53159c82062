// The placeholder row a new ticket takes its number with: written once
// whatever becomes of the server's answer, so that no number is taken twice
// nor skipped; and placeholders left stray at the end of the year's numbers
// folded into the one the next opening uses again.
#include "Venta.h"

#include "sales/TicketsMod.h"
#include "sales/VentasFrm.h"
#include "testsupport/PuenteCortable.h"

#include <QCoreApplication>

class TestTicketEnGeneracion : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(CargaBibliotecaCodigos()); }

    // The placeholder's INSERT with its answer lost: stored once or not at
    // all, and the cashier told which (or that it is not known). A number
    // not stored is handed out again; one stored is the till's last, which
    // the next opening uses again.
    void placeholderConRespuestaPerdida_data() { FilasDeEscrituraCortada({QStringLiteral("insert into TICKETS")}); }
    void placeholderConRespuestaPerdida()
    {
        QFETCH(QString, motor);
        QFETCH(QString, en);
        QFETCH(bool, llega);
        QFETCH(bool, vuelve);
        QFETCH(bool, guardada);
        QFETCH(QString, dicho);
        Tienda t(motor);
        Tienda::ticket(2026, 41, QStringLiteral("Ticket Nº: 41"));
        PuenteCortable puente(t.bd.origen());
        gConexion->Open(puente.origen());
        GuionMensajes guion;
        puente.Arma(llega ? PuenteCortable::Corte::TrasConfirmar : PuenteCortable::Corte::AntesDeConfirmar, en);
        puente.Admite(vuelve);
        const qint32 numero = CreaSiguienteTicket(QStringLiteral("2026"));
        QTRY_VERIFY(puente.Cortado());
        puente.Admite(true);
        if (dicho.isEmpty()) {
            QCOMPARE(numero, 42);
            QVERIFY2(guion.textos.isEmpty(), qPrintable(guion.textos.join(" | ")));
        } else {
            QCOMPARE(numero, 0);
            QCOMPARE(guion.textos.size(), 1);
            QVERIFY2(guion.textos[0].startsWith(QStringLiteral("Se produjo un error intentando crear un ticket: "))
                         && guion.textos[0].contains(dicho),
                     qPrintable(guion.textos[0]));
        }
        Conexion& otra = t.bd.conexion();
        const auto filas = [&](const QString& condicion) {
            return otra.Consulta(QStringLiteral("select count(*) from TICKETS where ANHO = 2026 and ") + condicion).filas[0][0].toInt();
        };
        QTRY_COMPARE(filas(QStringLiteral("DESCRIPCION = 'EN GENERACION'")), guardada ? 1 : 0);
        QCOMPARE(filas(QStringLiteral("NUM_TICKET = 42")), guardada ? 1 : 0);
        if (guardada) {
            const EstadoCaja estado = LeeEstadoCaja(QStringLiteral("2026"));
            QCOMPARE(estado.ultimo.value_or(0), 42);
            QVERIFY(estado.ultimoEnGeneracion);
        } else {
            QCOMPARE(CreaSiguienteTicket(QStringLiteral("2026")), 42);
        }
        QCOMPARE(filas(QStringLiteral("NUM_TICKET > 42")), 0);
    }

    // Placeholders that end the year's numbers in a run (one left stray
    // under the last by an earlier fault, the last with a line rung up before
    // a crash): the opening goes on with the lowest of them, and the rest go
    // with their lines given back to stock, leaving no number unsold between
    // two sold ones. A stray one below a sold ticket stays: removing it would
    // leave that hole.
    void placeholdersSueltosAlAbrir_data() { QTest::addColumn<QString>("motor"); FilasPorMotor(); }
    void placeholdersSueltosAlAbrir()
    {
        QFETCH(QString, motor);
        Tienda t(motor);
        GuionMensajes guion;
        t.articulo(QStringLiteral("A"), QStringLiteral("Agua"), 1, 10);
        Tienda::ticket(2026, 40);
        Tienda::ticket(2026, 41, QStringLiteral("Ticket Nº: 41"));
        Tienda::ticket(2026, 42);
        Tienda::ticket(2026, 43);
        Tienda::ticket(2026, 44);
        Tienda::linea(2026, 44, QStringLiteral("A"), 3, 1);

        auto w = std::make_unique<VentasFrm>();
        w->show();
        QCoreApplication::processEvents();
        QVERIFY(w->TicketAbierto());
        QCOMPARE(w->windowTitle(), QStringLiteral("Ventas  --  Año actual: 2026  --  Ticket actual: 42"));
        QCOMPARE(guion.textos.size(), 1);
        QVERIFY(guion.textos[0].startsWith(QStringLiteral("ATENCIÓN: Se ha encontrado un ticket sin cerrar")));
        QStringList quedan;
        for (Recordset rs(QStringLiteral("select NUM_TICKET, DESCRIPCION from TICKETS where ANHO = 2026 order by NUM_TICKET"),
                          *gConexion);
             !rs.Eof(); rs.MoveNext())
            quedan << rs.Campo(0).toString() + QLatin1Char(' ') + rs.Campo(1).toString();
        QCOMPARE(quedan, (QStringList{QStringLiteral("40 EN GENERACION"), QStringLiteral("41 Ticket Nº: 41"),
                                      QStringLiteral("42 EN GENERACION")}));
        QCOMPARE(Tienda::cuenta(QStringLiteral("TICKETS_ARTICULOS")), 0);
        QCOMPARE(Tienda::stock(QStringLiteral("A")), 10);
        w.reset();
    }
};

QTEST_MAIN(TestTicketEnGeneracion)
#include "tst_ticket_en_generacion.moc"
