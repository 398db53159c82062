// The captions every report prints in capitals are capitals throughout,
// accented letters included ("ARTÍCULO", never "ARTíCULO"): each report is
// laid out without rows and its first page read from the drawing.
#include "invoices/reports/ClientesRpt.h"
#include "invoices/reports/FacturaRpt.h"
#include "invoices/reports/InventarioRpt.h"
#include "invoices/reports/StatsRpt.h"
#include "invoices/reports/VentasRpt.h"
#include "platform/LienzoPagina.h"
#include "testsupport/Entorno.h"

#include <QTest>
#include <functional>
#include <memory>

// Lets QVariant carry the factories, which a test column requires; it must precede their first use
// as a column type.
Q_DECLARE_METATYPE(std::function<Informe*()>)

class TestInformesCabeceras : public QObject {
    Q_OBJECT

private slots:
    // Rows hold factories, not reports, so each report is created inside its test, once the
    // environment exists. The lambdas are wrapped explicitly because a streamed value must have
    // exactly the column's type.
    void mayusculas_data()
    {
        QTest::addColumn<std::function<Informe*()>>("crea");
        QTest::newRow("ventas") << std::function<Informe*()>([] { return new VentasRpt; });
        QTest::newRow("ventas por dependiente") << std::function<Informe*()>([] { return new VentaComercialRpt; });
        QTest::newRow("estadística") << std::function<Informe*()>([] { return new StatsRpt; });
        QTest::newRow("inventario") << std::function<Informe*()>([] { return new InventarioRpt; });
        QTest::newRow("clientes") << std::function<Informe*()>([] { return new ClientesRpt; });
        QTest::newRow("factura") << std::function<Informe*()>([] { return new FacturaRpt; });
        QTest::newRow("factura corta") << std::function<Informe*()>([] { return new FacturaCortaRpt; });
    }
    void mayusculas()
    {
        QFETCH(std::function<Informe*()>, crea);
        EntornoPrueba entorno;
        GuionMensajes guion;
        // The factory hands over a raw pointer; this owner frees the report even when a check
        // returns early.
        std::unique_ptr<Informe> informe(crea());
        // The row source says "no more" at once, so only fixed captions get drawn.
        QVERIFY(informe->Datos([](FilaInforme&) { return false; }));
        GrabacionPagina g;
        LienzoGrabacion lienzo(&g);
        QVERIFY2(informe->DibujaPagina(1, lienzo), qPrintable(informe->Error()));
        QStringList capitales, mal;
        for (const GrabacionPagina::Trazo& t : g.trazos) {
            // A caption in capitals: two letters or more, none of them a
            // small ASCII letter.
            int letras = 0;
            // Only a to z count as small here. "ARTíCULO" therefore still passes for a caption and
            // is caught below, while "Total" is skipped as ordinary text.
            bool minuscula = false;
            for (QChar c : t.texto) {
                letras += c.isLetter() ? 1 : 0;
                minuscula = minuscula || (c >= u'a' && c <= u'z');
            }
            if (letras < 2 || minuscula)
                continue;
            capitales << t.texto;
            // toUpper also raises accented letters, so "ARTíCULO" differs from its result and is
            // reported.
            if (t.texto != t.texto.toUpper())
                mal << t.texto;
        }
        // Without captions the list of wrong ones would be empty too, and the test would prove
        // nothing.
        QVERIFY2(!capitales.isEmpty(), "ningún rótulo en mayúsculas");
        QVERIFY2(mal.isEmpty(), qPrintable(mal.join(QStringLiteral(", "))));
    }
};

QTEST_MAIN(TestInformesCabeceras)
#include "tst_informes_cabeceras.moc"
