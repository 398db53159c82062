// Cancelling the last invoice: the list, the question, the cancelling of the
// first row under the numbering lock, and its refusal when the row is no
// longer the last invoice.
#include "DocumentoPrueba.h"

#include "invoices/FacturasAnularFrm.h"
#include "invoices/InfFacturaFrm.h"
#include "sales/BDFacturas.h"
#include "testsupport/PuenteCortable.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableView>

namespace {

// Invoices 1 to 7 of series A at this till this year (tickets 11 to 17), one
// of last year and one of series B.
struct TiendaAnular : TiendaCobro {
    explicit TiendaAnular(const QString& motor)
        : TiendaCobro(motor)
    {
        for (int n = 1; n <= 7; ++n) {
            TicketVendido(2026, 1, 10 + n, 2, 1, {{"A", "Lápiz", n, 1.00, 0.21, 0, 1.21}});
            FacturaDe(2026, n, "A", 1, 10 + n);
        }
        TicketVendido(2025, 1, 90, 2, 1, {}, QDate(2025, 12, 30));
        FacturaDe(2025, 40, "A", 1, 90, QDate(2025, 12, 30));
        TicketVendido(2026, 1, 30, 3, 1, {});
        FacturaDe(2026, 1, "B", 1, 30);
    }
};

QList<qint64> numeros(const FacturasAnularFrm& f)
{
    QList<qint64> r;
    for (int i = 0; i < f.lista().RecordCount(); ++i)
        r << f.lista().Fila(i)[0].toLongLong();
    return r;
}

} // namespace

class TestFacturasAnular : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(CargaBibliotecasCobro()); }

    // The five newest of this till, year and series, newest first; No keeps
    // everything; Yes cancels the first row only, keeps its ticket and
    // brings the sixth newest into the list; the number is given again.
    void anula_data() { QTest::addColumn<QString>("motor"); FilasPorMotor(); }
    void anula()
    {
        QFETCH(QString, motor);
        TiendaAnular t(motor);
        GuionMensajes guion;
        FacturasAnularFrm f;
        QCOMPARE(numeros(f), (QList<qint64>{7, 6, 5, 4, 3}));
        QCOMPARE(f.lista().Fila(0)[4].toString(), QString("GARCÍA Pepe"));
        QCOMPARE(f.lista().Fila(0)[5].toInt(), 7);

        guion.Responde(vbNo);
        f.findChild<QPushButton*>("BtnAceptar")->click();
        QCOMPARE(guion.textos, QStringList{"¿Seguro que desea anular la última factura de esta lista?"});
        QVERIFY(guion.botones[0] & vbDefaultButton2);
        QCOMPARE(Tienda::cuenta("FACTURAS"), 9);

        guion.Responde(vbYes);
        f.findChild<QPushButton*>("BtnAceptar")->click();
        QCOMPARE(guion.textos.size(), 2);
        QCOMPARE(Tienda::cuenta("FACTURAS", "ANHO = 2026 and SERIE = 'A' and NUM_FACTURA = 7"), 0);
        QCOMPARE(Tienda::cuenta("FACTURAS"), 8);
        QCOMPARE(Tienda::cuenta("TICKETS", "NUM_TICKET = 17"), 1);
        QCOMPARE(Tienda::cuenta("TICKETS_ARTICULOS", "NUM_TICKET = 17"), 1);
        QCOMPARE(numeros(f), (QList<qint64>{6, 5, 4, 3, 2}));
        QCOMPARE(CreaFactura("2026", "A", QDate(2026, 3, 10), 17), QString("7"));

        // Series B reloads at once; an empty series cancels nothing.
        f.findChild<QComboBox*>("CmbSerie")->setCurrentIndex(1);
        QCOMPARE(numeros(f), (QList<qint64>{1}));
        gConexion->Execute("DELETE FROM FACTURAS WHERE SERIE = 'B'");
        f.CargaUltimasFacturas();
        guion.textos.clear();
        f.BtnAceptar_Click();
        f.BtnFactura_Click();
        QCOMPARE(guion.textos, (QStringList{"No hay datos.", "No ha seleccionado ninguna Factura."}));
    }

    // After "Anular Última" and after a change of series the list is read
    // again: its columns stay as the first reading showed them, the same
    // captions, the ticket's description and the year hidden, Cliente in view.
    void columnasTrasLeerDeNuevo_data() { QTest::addColumn<QString>("motor"); FilasPorMotor(); }
    void columnasTrasLeerDeNuevo()
    {
        QFETCH(QString, motor);
        TiendaAnular t(motor);
        GuionMensajes guion;
        FacturasAnularFrm f;
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QCoreApplication::processEvents();
        auto* grid = f.findChild<QTableView*>("DBGridDatos");
        const auto columnas = [grid] {
            QStringList r;
            QHeaderView* cabecera = grid->horizontalHeader();
            for (int v = 0; v < cabecera->count(); ++v) {
                const int c = cabecera->logicalIndex(v);
                if (cabecera->isSectionHidden(c))
                    continue;
                const bool aLaVista = cabecera->sectionViewportPosition(c) + cabecera->sectionSize(c) <= grid->viewport()->width();
                r << grid->model()->headerData(c, Qt::Horizontal).toString() + (aLaVista ? "" : " (fuera de la vista)");
            }
            return r;
        };
        const QStringList primeras{"Factura", "Ticket", "Fecha", "Cliente", "Ctd", "Importe"};
        QCOMPARE(columnas(), primeras);

        guion.Responde(vbYes);
        f.BtnAceptar_Click();
        QCoreApplication::processEvents();
        QCOMPARE(numeros(f), (QList<qint64>{6, 5, 4, 3, 2}));
        QCOMPARE(columnas(), primeras);

        f.findChild<QComboBox*>("CmbSerie")->setCurrentIndex(1);
        QCoreApplication::processEvents();
        QCOMPARE(columnas(), primeras);
    }

    // Between reading the list and the answer, another till invoiced (so the
    // first row is no longer the last), or the number went to another
    // ticket: nothing is deleted, the user is told, the list reloads.
    void yaNoEsLaUltima_data()
    {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<int>("caso");
        for (const QString& m : MotoresDePrueba()) {
            QTest::newRow(qPrintable(m + " otra caja")) << m << 0;
            QTest::newRow(qPrintable(m + " otro ticket")) << m << 1;
        }
    }
    void yaNoEsLaUltima()
    {
        QFETCH(QString, motor);
        QFETCH(int, caso);
        TiendaAnular t(motor);
        GuionMensajes guion;
        FacturasAnularFrm f;
        QCOMPARE(numeros(f).first(), 7);
        if (caso == 0) {
            TicketVendido(2026, 2, 5, 2, 1, {});
            FacturaDe(2026, 8, "A", 2, 5);
        } else {
            gConexion->Execute("DELETE FROM FACTURAS WHERE ANHO = 2026 AND SERIE = 'A' AND NUM_FACTURA = 7");
            TicketVendido(2026, 1, 50, 2, 1, {});
            FacturaDe(2026, 7, "A", 1, 50);
        }
        const int antes = Tienda::cuenta("FACTURAS");
        guion.Responde(vbYes);
        f.BtnAceptar_Click();
        QCOMPARE(guion.textos.size(), 2);
        QCOMPARE(guion.textos[1], QString("La factura nº 7 serie A ya no es la última factura: se ha hecho otra después o ya se anuló. "
                                          "No se ha anulado nada."));
        QCOMPARE(Tienda::cuenta("FACTURAS"), antes);
        QCOMPARE(f.lista().Fila(0)[1].toInt(), caso == 0 ? 17 : 50);
    }

    // The cancelling's COMMIT cut after it reached the server (or before),
    // the server out of reach for a moment: asked again once it is back, a
    // stored cancelling is taken as done (the list reloads without it) and
    // one not stored is told as not done.
    void respuestaPerdida_data() { FilasDeConfirmacionCortada(); }
    void respuestaPerdida()
    {
        QFETCH(QString, motor);
        QFETCH(bool, llega);
        TiendaAnular t(motor);
        PuenteCortable puente(t.bd.origen());
        gConexion->Open(puente.origen());
        RespuestasConServidorDeVuelta respuestas(puente);
        const QStringList& textos = respuestas.textos;
        FacturasAnularFrm f;
        QCOMPARE(numeros(f).first(), 7);
        puente.Arma(llega ? PuenteCortable::Corte::TrasConfirmar : PuenteCortable::Corte::AntesDeConfirmar);
        puente.Admite(false);
        f.findChild<QPushButton*>("BtnAceptar")->click();
        QTRY_VERIFY(puente.Cortado()); // the relay lets the server finish with the cut session
        puente.Admite(true);

        QCOMPARE(textos.size(), llega ? 2 : 3);
        QVERIFY2(textos[1].contains(RespuestasConServidorDeVuelta::kPregunta), qPrintable(textos[1]));
        QCOMPARE(Tienda::cuenta("FACTURAS", "ANHO = 2026 and SERIE = 'A' and NUM_FACTURA = 7"), llega ? 0 : 1);
        if (llega) {
            QCOMPARE(numeros(f), (QList<qint64>{6, 5, 4, 3, 2}));
        } else {
            QVERIFY2(textos[2].contains(QStringLiteral("no llegó a grabarse: repítala")), qPrintable(textos[2]));
            QCOMPARE(numeros(f).first(), 7);
        }
        gConexion->Close();
    }

    // Keyboard only: Enter on a focused "&Anular Última" asks, and Enter on
    // the question (No by default) cancels nothing.
    void teclado()
    {
        TiendaAnular t("sqlite");
        GuionMensajes guion;
        FacturasAnularFrm f;
        f.show();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        auto* anular = f.findChild<QPushButton*>("BtnAceptar");
        anular->setFocus();
        guion.Responde(vbNo);
        QTest::keyClick(anular, Qt::Key_Return);
        QCOMPARE(guion.textos, QStringList{"¿Seguro que desea anular la última factura de esta lista?"});
        QCOMPARE(Tienda::cuenta("FACTURAS"), 9);
    }

    // "&Ver Factura" opens the current row in the invoice window; a list
    // that cannot be read is reported, not shown empty.
    void verFacturaYErrores()
    {
        TiendaAnular t("sqlite");
        GuionMensajes guion;
        FacturasAnularFrm f;
        f.findChild<QPushButton*>("BtnFactura")->click();
        InfFacturaFrm* doc = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<InfFacturaFrm*>(w))
                doc = d;
        QVERIFY(doc);
        QVERIFY(TextosGrabados(GrabaVisor(doc->visor())).contains("7"));
        doc->close();
        QVERIFY(guion.textos.isEmpty());

        gConexion->Execute("DROP TABLE FACTURAS");
        f.CargaUltimasFacturas();
        QCOMPARE(guion.textos.size(), 1);
        QVERIFY(guion.textos[0].startsWith("No se pudo leer la lista de facturas: "));
    }
};

QTEST_MAIN(TestFacturasAnular)
#include "tst_facturasanular.moc"
