#include "CobroPrueba.h"

#include "sales/VentasFrm.h"
#include "till/CierreCajaDatos.h"

// An expense killed outright (SIGKILL) just before and just after its commit.
// The row is then either still the placeholder, which the sale screen's next
// opening repairs and uses again, or the whole expense, which that opening
// leaves alone and the next closing counts under the payments of its method.
class TestGastoCaida : public QObject {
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
        const QString fallo = MataEnFase(QStringLiteral("gasto_hijo"), t.bd.origen(), confirmado);
        QVERIFY2(fallo.isEmpty(), qPrintable(fallo));

        {
            VentasFrm w;
            w.show();
            QVERIFY(QTest::qWaitForWindowActive(&w));
            QCOMPARE(w.mlngNumTic, confirmado ? 2 : 1);
            QCOMPARE(guion.textos.size(), confirmado ? 0 : 1);
            QCOMPARE(TiendaCobro::columna(1, "DESCRIPCION").toString(),
                     confirmado ? QString("Gasto: Taxi") : QString("EN GENERACION"));
            w.reject(); // leaving frees the screen's own placeholder
        }
        const auto filas = CargaCierre(*gConexion, 1);
        QCOMPARE(filas.size(), size_t(confirmado ? 1 : 0));
        if (confirmado) {
            QCOMPARE(filas[0].codFormaPago, 1);
            QCOMPARE(filas[0].pagos.aDouble(), 12.5);
            QCOMPARE(filas[0].total.aDouble(), -12.5);
        }
    }
};

QTEST_MAIN(TestGastoCaida)
#include "tst_gasto_caida.moc"
