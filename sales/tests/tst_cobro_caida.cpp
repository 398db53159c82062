#include "CobroPrueba.h"

#include "sales/VentasFrm.h"

namespace {

QString titulo(int numero)
{
    return QStringLiteral("Ventas  --  Año actual: 2026  --  Ticket actual: %1").arg(numero);
}

} // namespace

// A checkout killed outright (SIGKILL) just before and just after its commit.
// Opening the sale screen again finds the sale either stored whole, and moves
// on past the voucher set, or not stored at all, and repairs the ticket: its
// lines go back to stock and its number is used again. Never half of it.
class TestCobroCaida : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(CargaBibliotecasCobro()); }

    void caida_data() { FilasPorMotorYCaso("confirmado", "antes de confirmar", "tras confirmar"); }
    void caida()
    {
        QFETCH(QString, motor);
        QFETCH(bool, confirmado);
        TiendaCobro t(motor);
        GuionMensajes guion;
        const QString fallo = MataEnFase(QStringLiteral("cobro_hijo"), t.bd.origen(), confirmado);
        QVERIFY2(fallo.isEmpty(), qPrintable(fallo));

        VentasFrm w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        if (confirmado) {
            QVERIFY(guion.textos.isEmpty());
            QCOMPARE(w.windowTitle(), titulo(4));
            QCOMPARE(TiendaCobro::columna(1, "DESCRIPCION").toString(), QString("Ticket Nº: 1"));
            QCOMPARE(TiendaCobro::importe(1, "VALE_DTO"), 5.0);
            QCOMPARE(TiendaCobro::importe(2, "TOTAL_TICKET"), -5.0);
            QCOMPARE(TiendaCobro::columna(3, "DESCRIPCION").toString(), QString("Vale de Compra"));
            QCOMPARE(Tienda::cuenta("TICKETS_ARTICULOS", "NUM_TICKET = 1"), 2);
            QCOMPARE(Tienda::stock("A"), 8);
            QCOMPARE(Tienda::stock("B"), 7);
        } else {
            QCOMPARE(guion.textos.size(), 1);
            QVERIFY(guion.textos[0].startsWith("ATENCIÓN: Se ha encontrado un ticket sin cerrar"));
            QCOMPARE(w.windowTitle(), titulo(1));
            QCOMPARE(TiendaCobro::columna(1, "DESCRIPCION").toString(), QString("EN GENERACION"));
            QCOMPARE(Tienda::cuenta("TICKETS", "NUM_TICKET > 1"), 0);
            QCOMPARE(Tienda::cuenta("TICKETS_ARTICULOS"), 0);
            QCOMPARE(Tienda::stock("A"), 10);
            QCOMPARE(Tienda::stock("B"), 10);
        }
        QCOMPARE(Tienda::cuenta("TICKETS", "DESCRIPCION = 'Ticket Nº: 1'") + Tienda::cuenta("TICKETS", "NUM_TICKET IN (2, 3)"),
                 confirmado ? 3 : 0);
    }
};

QTEST_MAIN(TestCobroCaida)
#include "tst_cobro_caida.moc"
