// The invoice register: its filters, its boxes and its messages.
#include "DocumentoPrueba.h"

#include "core/Esquema.h"
#include "core/ListaBuscada.h"
#include "invoices/FacturasDatos.h"
#include "invoices/FacturasFrm.h"
#include "testsupport/Teclado.h"
#include "invoices/InfFacturaFrm.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>

namespace {

// Invoices of this till in March and one of till 2; ticket 12 has no lines.
struct TiendaRegistro : TiendaCobro {
    explicit TiendaRegistro(const QString& motor)
        : TiendaCobro(motor)
    {
        TicketVendido(2026, 1, 11, 2, 1, {{"A", "Lápiz", 2, 1, 0.21, 0, 1.21}, {"B", "Goma", 5, 2, 0.42, 0, 2.42}});
        FacturaDe(2026, 1, "A", 1, 11, QDate(2026, 3, 1));
        TicketVendido(2026, 1, 12, 3, 1, {});
        FacturaDe(2026, 2, "A", 1, 12, QDate(2026, 3, 5));
        TicketVendido(2026, 1, 13, 2, 1, {{"B", "Goma", 1, 2, 0.42, 0, 2.42}});
        FacturaDe(2026, 3, "A", 1, 13, QDate(2026, 3, 9));
        TicketVendido(2026, 1, 14, 3, 1, {{"A", "Lápiz", 4, 1, 0.21, 0, 1.21}});
        FacturaDe(2026, 1, "B", 1, 14, QDate(2026, 3, 9));
        TicketVendido(2026, 2, 15, 2, 1, {{"A", "Lápiz", 1, 1, 0.21, 0, 1.21}});
        FacturaDe(2026, 4, "A", 2, 15, QDate(2026, 3, 9));
    }
};

void busca(FacturasFrm& f, const QString& desde, const QString& hasta, const QString& articulo = {}, const QString& cliente = {},
           const QString& serie = "A")
{
    const auto cajas = f.findChildren<QLineEdit*>("TxtOb");
    const auto caja = [&](int i) {
        for (QLineEdit* c : cajas)
            if (c->property("Index").toInt() == i)
                return c;
        return static_cast<QLineEdit*>(nullptr);
    };
    caja(0)->setText(desde);
    caja(1)->setText(hasta);
    caja(2)->setText(articulo);
    caja(3)->setText(cliente);
    auto* cmb = f.findChild<QComboBox*>("CmbSerie");
    cmb->setCurrentIndex(cmb->findText(serie));
    f.findChild<QPushButton*>("BtnAceptar")->click();
}

// "number:quantity" per row, in the order listed.
QStringList filas(const FacturasFrm& f)
{
    QStringList r;
    for (int i = 0; i < f.resultado().RecordCount(); ++i)
        r << f.resultado().Fila(i)[0].toString() + ':'
                 + (f.resultado().Fila(i)[5].isNull() ? QString() : f.resultado().Fila(i)[5].toString());
    return r;
}

} // namespace

class TestFacturas : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(CargaBibliotecasCobro()); }

    // Dates (both ends included), series, article and customer, on this
    // till only, the highest number first; the quantity counts the lines
    // taken into account, empty for a ticket without lines.
    void filtros_data()
    {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<QString>("desde");
        QTest::addColumn<QString>("hasta");
        QTest::addColumn<QString>("articulo");
        QTest::addColumn<QString>("cliente");
        QTest::addColumn<QString>("serie");
        QTest::addColumn<QStringList>("esperado");
        for (const QString& m : MotoresDePrueba()) {
            const auto fila = [&m](const char* nombre) { return &QTest::newRow(qPrintable(m + ' ' + nombre)); };
            *fila("todo marzo") << m << "01/03/2026" << "31/03/2026" << "" << "" << "A" << QStringList{"3:1", "2:", "1:7"};
            *fila("extremos") << m << "05/03/2026" << "09/03/2026" << "" << "" << "A" << QStringList{"3:1", "2:"};
            *fila("al reves") << m << "09/03/2026" << "05/03/2026" << "" << "" << "A" << QStringList{};
            *fila("articulo") << m << "01/03/2026" << "31/03/2026" << "B" << "" << "A" << QStringList{"3:1", "1:5"};
            *fila("cliente") << m << "01/03/2026" << "31/03/2026" << "" << "3" << "A" << QStringList{"2:"};
            *fila("serie B") << m << "1.3.2026" << "31-3-26" << "" << "" << "B" << QStringList{"1:4"};
            // The last day there is: the day after it is no date the engines share.
            *fila("hasta 31/12/9999") << m << "01/03/2026" << "31/12/9999" << "" << "" << "A" << QStringList{"3:1", "2:", "1:7"};
            *fila("apostrofo") << m << "01/03/2026" << "31/03/2026" << "O'X" << "" << "A" << QStringList{};
        }
    }
    void filtros()
    {
        QFETCH(QString, motor);
        QFETCH(QString, desde);
        QFETCH(QString, hasta);
        QFETCH(QString, articulo);
        QFETCH(QString, cliente);
        QFETCH(QString, serie);
        QFETCH(QStringList, esperado);
        TiendaRegistro t(motor);
        GuionMensajes guion;
        FacturasFrm f;
        busca(f, desde, hasta, articulo, cliente, serie);
        QVERIFY2(guion.textos.isEmpty(), qPrintable(guion.textos.join(" | ")));
        QCOMPARE(filas(f), esperado);
    }

    // On SQLite the register walks the invoices in their number order, so
    // that its first page never waits for every invoice of the dates to be
    // read and sorted (without statistics SQLite would take the dates' index,
    // or the till's tickets).
    void registroEnOrdenDeNumero()
    {
        TiendaRegistro t(QStringLiteral("sqlite"));
        for (const auto& [articulo, cliente] : {std::pair<QString, QString>{}, {QStringLiteral("B"), QStringLiteral("3")}}) {
            QStringList plan;
            const QString sql = ConsultaRegistroFacturas(QDate(2026, 1, 1), QDate(2026, 12, 31), QStringLiteral("A"), articulo, cliente);
            for (const auto& paso : gConexion->Consulta(QStringLiteral("EXPLAIN QUERY PLAN ") + sql).filas)
                plan << paso[3].toString();
            const QByteArray texto = plan.join(QStringLiteral(" | ")).toUtf8();
            QVERIFY2(plan.filter(QStringLiteral("TEMP B-TREE")).isEmpty(), texto);
            const QRegularExpression porNumero(QStringLiteral("^(SCAN|SEARCH) F USING INDEX %1 ").arg(QLatin1String(IndiceFacturasPorNumero)));
            QVERIFY2(!plan.filter(porNumero).isEmpty(), texto);
        }
    }

    // With many customers none is read at opening; the customer picked by
    // part of its name, or typed by code, is the one searched.
    void clienteBuscado_data() { QTest::addColumn<QString>("motor"); FilasPorMotor(); }
    void clienteBuscado()
    {
        QFETCH(QString, motor);
        TiendaRegistro t(motor);
        TiendaCobro::muchosClientes();
        GuionMensajes guion;
        FacturasFrm f;
        f.show();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        auto* nombres = f.findChild<QComboBox*>("CmbCli");
        QCOMPARE(nombres->count(), 0);
        eligeEnLista(nombres, "GARCÍ");
        QCOMPARE(nombres->count(), ListaBuscada::kFilas);
        eligeEnLista(nombres, "o'NEI");
        QCOMPARE(nombres->currentText(), QString("O'NEILL Ana"));
        busca(f, "01/03/2026", "31/03/2026", "", f.findChildren<QLineEdit*>("TxtOb")[3]->text());
        QCOMPARE(filas(f), QStringList{"2:"});
        auto* caja = f.findChildren<QLineEdit*>("TxtOb")[3];
        caja->setText("2");
        QVERIFY(f.TxtOb_Validate(3));
        QCOMPARE(nombres->currentText(), QString("GARCÍA Pepe"));
        busca(f, "01/03/2026", "31/03/2026", "", "2");
        QCOMPARE(filas(f), (QStringList{"3:1", "1:7"}));
        QVERIFY2(guion.textos.isEmpty(), qPrintable(guion.textos.join(" | ")));
    }

    // Keyboard only: the from date, Enter, the to date, Enter (to "&Buscar"),
    // Enter again searches; on the grid Enter opens the invoice; Tab to
    // "&Cerrar" and Enter closes.
    void teclado()
    {
        TiendaRegistro t("sqlite");
        GuionMensajes guion;
        auto* f = new FacturasFrm;
        f->setAttribute(Qt::WA_DeleteOnClose);
        QPointer<FacturasFrm> vivo(f);
        f->show();
        QVERIFY(QTest::qWaitForWindowActive(f));
        const auto cajas = f->findChildren<QLineEdit*>("TxtOb");
        cajas[0]->clear();
        cajas[1]->clear();
        cajas[0]->setFocus();
        QTest::keyClicks(cajas[0], "1.3.2026");
        QTest::keyClick(cajas[0], Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), cajas[1]);
        QTest::keyClicks(cajas[1], "31/03/26");
        QTest::keyClick(cajas[1], Qt::Key_Return);
        auto* buscar = f->findChild<QPushButton*>("BtnAceptar");
        QCOMPARE(QApplication::focusWidget(), buscar);
        QTest::keyClick(buscar, Qt::Key_Return);
        QCOMPARE(filas(*f), (QStringList{"3:1", "2:", "1:7"}));
        QVERIFY(guion.textos.isEmpty());

        auto* cerrar = f->findChild<QPushButton*>("BtnCerrar");
        cerrar->setFocus();
        QTest::keyClick(cerrar, Qt::Key_Return);
        QTRY_VERIFY(vivo.isNull());
    }

    // Opening: yesterday and today, an empty grid; the boxes' checks; the
    // messages; a search that fails keeps the previous result; a row opens
    // with the series it was searched with.
    void pantalla()
    {
        TiendaRegistro t("sqlite");
        GuionMensajes guion;
        FacturasFrm f;
        const auto cajas = f.findChildren<QLineEdit*>("TxtOb");
        QCOMPARE(cajas[0]->text(), QString("09/03/2026"));
        QCOMPARE(cajas[1]->text(), QString("10/03/2026"));
        QVERIFY(!f.resultado().IsOpen());
        f.BtnFactura_Click();
        cajas[0]->setText("1.2.2024");
        QVERIFY(f.TxtOb_Validate(0));
        QCOMPARE(cajas[0]->text(), QString("01/02/2024"));
        cajas[0]->setText("31/02/2024");
        QVERIFY(!f.TxtOb_Validate(0));
        cajas[3]->setText("77");
        QVERIFY(!f.TxtOb_Validate(3));
        QCOMPARE(cajas[3]->text(), QString());
        auto* nombres = f.findChild<QComboBox*>("CmbCli");
        QVERIFY(nombres->count() == 0); // no customer read at opening
        f.show();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        eligeEnLista(nombres, "o'neill a");
        QCOMPARE(cajas[3]->text(), QString("3"));
        cajas[3]->setText("2");
        QVERIFY(f.TxtOb_Validate(3));
        QCOMPARE(nombres->currentText(), QString("GARCÍA Pepe"));
        busca(f, "", "31/03/2026");
        QCOMPARE(guion.textos, (QStringList{"No ha seleccionado ninguna Factura.", "Esa fecha no es válida.", "No se encontró el código.",
                                            "Seleccione al menos las fechas."}));

        busca(f, "01/03/2026", "31/03/2026");
        QCOMPARE(filas(f), (QStringList{"3:1", "2:", "1:7"}));
        f.findChild<QComboBox*>("CmbSerie")->setCurrentIndex(1); // not searched again
        f.BtnFactura_Click();
        InfFacturaFrm* doc = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<InfFacturaFrm*>(w))
                doc = d;
        QVERIFY(doc);
        QCOMPARE(doc->findChild<QComboBox*>("CmbSerie")->currentText(), QString("A"));
        QCOMPARE(doc->findChild<QLineEdit*>("TxtNumFac")->text(), QString("3"));
        doc->close();

        guion.textos.clear();
        gConexion->Execute("DROP TABLE FACTURAS");
        busca(f, "01/03/2026", "31/03/2026");
        QCOMPARE(guion.textos.size(), 1);
        QVERIFY(guion.textos[0].startsWith("No se pudieron buscar las facturas: "));
        QCOMPARE(filas(f).size(), 3);
    }
};

QTEST_MAIN(TestFacturas)
#include "tst_facturas.moc"
