// The writes the program sends outside a transaction (a town added from a
// list, a till's opening amount, withdrawing articles out of stock, a VAT
// type given to every article, an unsold ticket given back, one label
// queued), each with the server's answer lost: stored once or not at all,
// and the user told which, or that it is not known; never stored twice, and
// never stored and told to repeat.
#include "catalogue/EtiquetasDatos.h"
#include "core/BajaStockCero.h"
#include "core/LocalidadesDatos.h"
#include "core/ReinicioDatos.h"
#include "sales/TicketsMod.h"
#include "testsupport/BaseProgramaPrueba.h"
#include "testsupport/PuenteCortable.h"
#include "till/AperturaDatos.h"

#include <QTest>

#include <algorithm>
#include <functional>

namespace {

// A write, how it is made, and what tells whether it was stored.
struct Escritura {
    QString marca; // a text of its statement, where the relay cuts
    std::function<void()> hace;
    QString cuenta; // a count that is 1 once it is stored, 0 before
};

const QList<Escritura>& escrituras()
{
    static const QList<Escritura> lista{
        {QStringLiteral("insert into LOCALIDADES"), [] { AnadeLocalidad(QStringLiteral("Soria")); },
         QStringLiteral("select count(*) from LOCALIDADES where LOCALIDAD = 'SORIA'")},
        {QStringLiteral("insert into APERTURA"), [] { CreaApertura(*gConexion, 3); },
         QStringLiteral("select count(*) from APERTURA where NUM_CAJA = 3")},
        {QStringLiteral("update APERTURA"), [] { GrabaApertura(*gConexion, 1, Importe::DeDouble(25)); },
         QStringLiteral("select count(*) from APERTURA where NUM_CAJA = 1 and APERTURA = 25")},
        {QStringLiteral("set BAJA = 'S'"), [] { DaBajaStockCero(*gConexion, QDate(2026, 3, 10)); },
         QStringLiteral("select count(*) from ARTICULOS where BAJA = 'S'")},
        {QStringLiteral("update ARTICULOS set COD_IVA"), [] { ReiniciaArticulos(*gConexion, ReinicioIVA(QStringLiteral("Reducido"), 2).clausula); },
         QStringLiteral("select count(*) from ARTICULOS where COD_IVA = 2")},
        {QStringLiteral("delete from TICKETS"), [] { BorraTicket(QStringLiteral("2026"), 5); },
         QStringLiteral("select 1 - count(*) from TICKETS where NUM_TICKET = 5")},
        {QStringLiteral("CANTIDAD) values"), [] { AnadeEtiqueta(*gConexion, QStringLiteral("A"), 1); },
         QStringLiteral("select count(*) from IMPRESION_COD_BARRA")},
    };
    return lista;
}

} // namespace

class TestEscriturasSueltas : public QObject {
    Q_OBJECT

private slots:
    void respuestaPerdida_data()
    {
        QStringList marcas;
        for (const Escritura& e : escrituras())
            marcas << e.marca;
        FilasDeEscrituraCortada(marcas);
    }
    void respuestaPerdida()
    {
        QFETCH(QString, motor);
        QFETCH(QString, escritura);
        QFETCH(QString, en);
        QFETCH(bool, llega);
        QFETCH(bool, vuelve);
        QFETCH(bool, guardada);
        QFETCH(QString, dicho);
        const Escritura& e = *std::find_if(escrituras().begin(), escrituras().end(),
                                           [&](const Escritura& x) { return x.marca == escritura; });
        gbytNumCaja = 1;
        BaseProgramaPrueba p(motor);
        Conexion& otra = p.bd.conexion();
        const QString dia = otra.dialecto().Fecha(QDate(2026, 3, 10));
        for (const char* sql : {
                 "INSERT INTO TIPOS_IVA (COD_IVA, DESCRIPCION, IVA, RE) VALUES (1, 'General', 21, 5.2)",
                 "INSERT INTO TIPOS_IVA (COD_IVA, DESCRIPCION, IVA, RE) VALUES (2, 'Reducido', 10, 0)",
                 "INSERT INTO ARTICULOS (COD_ARTICULO, DESCRIPCION, PRECIO_VENTA, PRECIO_COMPRA, DTO, STOCK, STOCK_MIN, "
                 "COD_IVA, BAJA, FECHA_ALTA) VALUES ('A', 'Agua', 1, 1, 0, 0, 0, 1, 'N', %1)",
                 "INSERT INTO APERTURA (NUM_CAJA, APERTURA) VALUES (1, 0)",
                 "INSERT INTO TICKETS (ANHO, NUM_CAJA, NUM_TICKET, FECHA, DESCRIPCION, COD_DEPENDIENTE, COD_FORMA_PAGO, "
                 "COD_CLIENTE, TOTAL_TICKET, PAGADO, VALE_DTO, TIPO, ESTADO) "
                 "VALUES (2026, 1, 5, %1, 'EN GENERACION', 0, 1, 1, 0, 0, 0, 'C', 'P')",
             })
            otra.Execute(QString::fromUtf8(sql).replace(QLatin1String("%1"), dia));
        const auto guardadas = [&] { return otra.Consulta(e.cuenta).filas[0][0].toInt(); };
        QCOMPARE(guardadas(), 0);

        PuenteCortable puente(p.bd.origen());
        gConexion->Open(puente.origen());
        GuionMensajes guion;
        puente.Arma(llega ? PuenteCortable::Corte::TrasConfirmar : PuenteCortable::Corte::AntesDeConfirmar, en);
        puente.Admite(vuelve);
        QStringList dichos;
        try {
            e.hace();
        } catch (const ErrorBD& error) {
            dichos << error.Description;
        }
        dichos << guion.textos;
        QTRY_VERIFY(puente.Cortado());
        puente.Admite(true);
        if (dicho.isEmpty()) {
            QVERIFY2(dichos.isEmpty(), qPrintable(dichos.join(" | ")));
        } else {
            QCOMPARE(dichos.size(), 1);
            QVERIFY2(dichos[0].contains(dicho), qPrintable(dichos[0]));
        }
        QTRY_COMPARE(guardadas(), guardada ? 1 : 0);
    }
};

QTEST_MAIN(TestEscriturasSueltas)
#include "tst_escrituras_sueltas.moc"
