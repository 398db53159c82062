// The closings browser: the days it lists whatever the time, the method
// filter and the sums, the checks of its boxes, and the reprint of a stored
// closing as it was printed at the closing.
#include "sales/tests/CobroPrueba.h"

#include "core/GeneralMod.h"
#include "till/CierreCajaDatos.h"
#include "till/CierreCajaVerFrm.h"
#include "core/DatosImpresion.h"
#include "core/ImpresionMod.h"
#include "core/TextoImpresion.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>

namespace {

void cierre(int caja, const QDateTime& fecha, int formaPago, const char* nombre, double total, double contado)
{
    gConexion->Execute(QStringLiteral("INSERT INTO CIERRE_CAJA (NUM_CAJA, FECHA, COD_FORMA_PAGO, DESCRIPCION, APERTURA, COBROS, "
                                      "PAGOS, TOTAL, CAJA) VALUES (%1, %2, %3, '%4', 0, %5, 0, %5, %6)")
                           .arg(caja)
                           .arg(gConexion->dialecto().FechaHora(fecha))
                           .arg(formaPago)
                           .arg(QString::fromUtf8(nombre))
                           .arg(QString::number(total, 'f', 2), QString::number(contado, 'f', 2)));
}

QDateTime momento(int dia, int hora, int minuto) { return QDateTime(QDate(2026, 3, dia), QTime(hora, minuto)); }

QStringList sumas(const CierreCajaVerFrm& w)
{
    QStringList r;
    for (QLabel* l : w.LblTotal)
        r << l->text();
    return r;
}

QStringList fechas(const CierreCajaVerFrm& w)
{
    QStringList r;
    const Recordset& rs = w.lista();
    for (int i = 0; rs.IsOpen() && i < rs.RecordCount(); ++i)
        r << LeeMomento(rs.Fila(i)[0]).toString(QStringLiteral("dd HH:mm")) + QLatin1Char(' ') + rs.Fila(i)[1].toString();
    return r;
}

} // namespace

class TestCierreCajaVer : public QObject {
    Q_OBJECT

    std::unique_ptr<TiendaCobro> tienda;
    std::unique_ptr<GuionMensajes> guion;

    // Closings of till 1 on the 9th, at midnight and at 23:59 on the 10th and
    // on the 11th, and one of till 2 on the 10th.
    void cierres()
    {
        cierre(1, momento(9, 21, 30), 1, "CONTADO", 100, 95);
        cierre(1, momento(9, 21, 30), 3, "Tarjeta", 40, 40);
        cierre(1, momento(10, 0, 0), 1, "CONTADO", 10, 12.5);
        cierre(1, momento(10, 23, 59), 3, "Tarjeta", 1234.5, 1234.5);
        cierre(1, momento(11, 8, 0), 1, "CONTADO", 7, 7);
        cierre(2, momento(10, 12, 0), 1, "CONTADO", 500, 500);
    }

    std::unique_ptr<CierreCajaVerFrm> abre()
    {
        auto w = std::make_unique<CierreCajaVerFrm>();
        w->show();
        QApplication::setActiveWindow(w.get());
        if (!QTest::qWaitForWindowActive(w.get()))
            qWarning("sin ventana activa");
        QCoreApplication::processEvents();
        return w;
    }

private slots:
    void initTestCase() { QVERIFY(CargaBibliotecasCobro()); }
    void init()
    {
        QFETCH(QString, motor);
        tienda = std::make_unique<TiendaCobro>(motor);
        guion = std::make_unique<GuionMensajes>();
    }
    void cleanup()
    {
        guion.reset();
        tienda.reset();
    }

    // Opening lists yesterday and today whatever the time; other tills and
    // days stay out. A method filter narrows list and sums alike.
    void lista_data() { QTest::addColumn<QString>("motor"); FilasPorMotor(); }
    void lista()
    {
        cierres();
        auto w = abre();
        QCOMPARE(w->TxtOb[0]->text(), QString("09/03/2026"));
        QCOMPARE(w->TxtOb[1]->text(), QString("10/03/2026"));
        QCOMPARE(fechas(*w), (QStringList{"09 21:30 CONTADO", "09 21:30 Tarjeta", "10 00:00 CONTADO", "10 23:59 Tarjeta"}));
        QCOMPARE(sumas(*w), (QStringList{"0,00", "1.384,50", "0,00", "1.384,50", "1.382,00", "-2,50"}));
        QCOMPARE(w->lista().Campo(QStringLiteral("DESCUADRE")).toDouble(), -5.0); // CAJA - TOTAL

        w->TxtPres->setText(QStringLiteral("3"));
        w->BtnAceptar_Click();
        QCOMPARE(fechas(*w), (QStringList{"09 21:30 Tarjeta", "10 23:59 Tarjeta"}));
        QCOMPARE(sumas(*w), (QStringList{"0,00", "1.274,50", "0,00", "1.274,50", "1.274,50", "0,00"}));

        // "Until the last day there is" lists every closing from the first date.
        w->TxtPres->clear();
        w->TxtOb[0]->setText(QStringLiteral("10/3/2026"));
        w->TxtOb[1]->setText(QStringLiteral("31/12/9999"));
        w->BtnAceptar_Click();
        QCOMPARE(fechas(*w), (QStringList{"10 00:00 CONTADO", "10 23:59 Tarjeta", "11 08:00 CONTADO"}));
        QCOMPARE(sumas(*w)[3], QString("1.251,50"));

        // Dates pasted with "-" or "." between the parts are read as typed ones.
        w->TxtOb[0]->setText(QStringLiteral("10-3-26"));
        w->TxtOb[1]->setText(QStringLiteral("10.3.2026"));
        w->BtnAceptar_Click();
        QCOMPARE(fechas(*w), (QStringList{"10 00:00 CONTADO", "10 23:59 Tarjeta"}));

        w->TxtOb[0]->setText(QStringLiteral("1/1/2026"));
        w->TxtOb[1]->setText(QStringLiteral("2/1/2026"));
        w->BtnAceptar_Click();
        QVERIFY(fechas(*w).isEmpty());
        QCOMPARE(sumas(*w), QStringList(6, QStringLiteral("0,00")));
        QVERIFY(guion->textos.isEmpty());
    }

    // Each sum stands under the column it sums, at the first size and once
    // the window is widened and the columns are resized.
    void sumasBajoSusColumnas_data() { QTest::addColumn<QString>("motor"); FilasPorMotor(); }
    void sumasBajoSusColumnas()
    {
        cierres();
        auto w = abre();
        const auto revisa = [&](const char* cuando) {
            QCoreApplication::processEvents();
            QHeaderView* cabecera = w->DBGridDatos->horizontalHeader();
            for (int i = 0; i < w->LblTotal.size(); ++i) {
                const int columna = i + 2;
                const int izquierda = w->DBGridDatos->viewport()->mapToGlobal(QPoint(cabecera->sectionViewportPosition(columna), 0)).x();
                const QLabel* l = w->LblTotal[i];
                QVERIFY2(l->isVisible(), cuando);
                const int desde = l->mapToGlobal(QPoint(0, 0)).x();
                QVERIFY2(desde == izquierda && l->width() == cabecera->sectionSize(columna),
                         qPrintable(QStringLiteral("%1: suma %2 en %3+%4, columna \"%5\" en %6+%7")
                                        .arg(QLatin1String(cuando)).arg(i).arg(desde).arg(l->width())
                                        .arg(w->DBGridDatos->model()->headerData(columna, Qt::Horizontal).toString())
                                        .arg(izquierda).arg(cabecera->sectionSize(columna))));
            }
        };
        revisa("al abrir");
        w->resize(w->width() + 200, w->height());
        w->DBGridDatos->setColumnWidth(0, w->DBGridDatos->columnWidth(0) + 37);
        revisa("tras cambiar de medida");
    }

    // A day of a shop's takings: every sum and every amount in the list
    // reads whole in its column, each sum apart from the next by at least a
    // blank, zero as "0,00".
    void sumasLegibles_data() { QTest::addColumn<QString>("motor"); FilasPorMotor(); }
    void sumasLegibles()
    {
        gConexion->Execute(QStringLiteral("INSERT INTO CIERRE_CAJA (NUM_CAJA, FECHA, COD_FORMA_PAGO, DESCRIPCION, APERTURA, COBROS, "
                                          "PAGOS, TOTAL, CAJA) VALUES (1, %1, 1, 'CONTADO', 3450, 5182.19, 0, 8632.19, 3450)")
                               .arg(gConexion->dialecto().FechaHora(momento(10, 21, 30))));
        cierre(1, momento(10, 21, 30), 3, "Tarjeta", 1234.5, 1234.5);
        auto w = abre();
        QCoreApplication::processEvents();
        QCOMPARE(sumas(*w), (QStringList{"3.450,00", "6.416,69", "0,00", "9.866,69", "4.684,50", "-5.182,19"}));
        QTableView* grid = w->DBGridDatos;
        for (int fila = 0; fila < grid->model()->rowCount(); ++fila)
            for (int columna = 2; columna < 8; ++columna) {
                const QModelIndex i = grid->model()->index(fila, columna);
                QVERIFY2(grid->sizeHintForIndex(i).width() <= grid->columnWidth(columna),
                         qPrintable(QStringLiteral("%1 en %2 px").arg(i.data().toString()).arg(grid->columnWidth(columna))));
            }
        QCOMPARE(grid->model()->index(0, 4).data(Qt::EditRole).toDouble(), 0.0);
        QCOMPARE(static_cast<QStyledItemDelegate*>(grid->itemDelegateForColumn(4))->displayText(0.0, QLocale()), QString("0,00"));
        // Where each sum's text is drawn, right-aligned in its label.
        int finAnterior = -100000;
        for (QLabel* l : w->LblTotal) {
            QVERIFY2(l->isVisible(), qPrintable(l->text()));
            const QFontMetrics fm = l->fontMetrics();
            const QRect dentro = l->contentsRect();
            const int ancho = fm.horizontalAdvance(l->text());
            QVERIFY2(ancho <= dentro.width(), qPrintable(QStringLiteral("%1 en %2 px").arg(l->text()).arg(dentro.width())));
            const int inicio = l->mapToGlobal(QPoint(dentro.right() + 1 - ancho, 0)).x();
            QVERIFY2(inicio - finAnterior >= fm.horizontalAdvance(QLatin1Char(' ')),
                     qPrintable(QStringLiteral("%1 empieza en %2, la suma anterior acaba en %3").arg(l->text()).arg(inicio).arg(finAnterior)));
            finAnterior = inicio + ancho;
        }
    }

    // The boxes checked on leaving them, typed with keys.
    void cajas_data() { QTest::addColumn<QString>("motor"); FilasPorMotor(); }
    void cajas()
    {
        cierres();
        auto w = abre();
        w->TxtOb[0]->setFocus();
        w->TxtOb[0]->selectAll();
        QTest::keyClicks(w->TxtOb[0], "10-3-26");
        QTest::keyClick(w->TxtOb[0], Qt::Key_Return);
        QCOMPARE(w->TxtOb[0]->text(), QString("10/03/2026"));
        QCOMPARE(QApplication::focusWidget(), w->TxtOb[1]);
        w->TxtOb[1]->selectAll();
        QTest::keyClicks(w->TxtOb[1], "31/02/2026");
        QTest::keyClick(w->TxtOb[1], Qt::Key_Return);
        QCOMPARE(guion->textos, QStringList{"Esa fecha no es válida."});
        QCOMPARE(QApplication::focusWidget(), w->TxtOb[1]);
        w->TxtOb[1]->selectAll();
        QTest::keyClicks(w->TxtOb[1], "11/3/2026");
        QTest::keyClick(w->TxtOb[1], Qt::Key_Return); // the list follows the last date
        QCOMPARE(fechas(*w), (QStringList{"10 00:00 CONTADO", "10 23:59 Tarjeta", "11 08:00 CONTADO"}));

        w->TxtPres->setFocus();
        QTest::keyClicks(w->TxtPres, "9");
        w->TxtOb[0]->setFocus();
        QCOMPARE(guion->textos.last(), QString("No se encontró el código."));
        QVERIFY(w->TxtPres->text().isEmpty());
        QCOMPARE(w->CmbFPago->currentIndex(), -1);
        w->CmbFPago->setCurrentIndex(w->CmbCodFPago->findText("3"));
        QCOMPARE(w->TxtPres->text(), QString("3"));

        w->TxtOb[0]->clear();
        w->BtnAceptar_Click();
        QCOMPARE(guion->textos.last(), QString("Seleccione las fechas."));
    }

    // A list the database refuses is reported; the screen stays usable.
    void errorDeLista_data() { QTest::addColumn<QString>("motor"); FilasPorMotor(); }
    void errorDeLista()
    {
        auto w = abre();
        gConexion->Execute(QStringLiteral("DROP TABLE CIERRE_CAJA"));
        w->BtnAceptar_Click();
        QCOMPARE(guion->titulos, QStringList{"Error con la Base de Datos"});
        QVERIFY(!w->lista().IsOpen());
        QCOMPARE(sumas(*w), QStringList(6, QStringLiteral("0,00")));
        w->BtnImprimir_Click(); // nothing to print, nothing said
        QCOMPARE(guion->textos.size(), 1);
    }

    // A closing printed again after more sales and a renamed method prints
    // what was stored, the whole closing whatever the filter: the same text
    // as the print made at the closing.
    void reimprime_data() { QTest::addColumn<QString>("motor"); FilasPorMotor(); }
    void reimprime()
    {
        TiendaCobro::ticket(2026, 1, QStringLiteral("Ticket Nº: 1"));
        gConexion->Execute(QStringLiteral("UPDATE TICKETS SET TOTAL_TICKET = 12.5 WHERE NUM_TICKET = 1"));
        TiendaCobro::ticket(2026, 2, QStringLiteral("Gasto: Taxi"));
        gConexion->Execute(QStringLiteral("UPDATE TICKETS SET TOTAL_TICKET = 3, TIPO = 'P', COD_FORMA_PAGO = 3 WHERE NUM_TICKET = 2"));
        const QDateTime alCierre(QDate(2026, 3, 10), QTime(9, 15));
        auto filas = CargaCierre(*gConexion, 1);
        QCOMPARE(filas.size(), size_t(2));
        GrabaCierre(*gConexion, 1, alCierre, filas);
        ImprimeCierreCaja(TextoFechaCierre(alCierre));
        const QString original = TiendaCobro::impreso();
        QVERIFY(original.contains("Tarjeta"));

        TiendaCobro::ticket(2026, 3, QStringLiteral("Ticket Nº: 3"));
        gConexion->Execute(QStringLiteral("UPDATE FORMAS_PAGO SET DESCRIPCION = 'Visa' WHERE COD_FORMA_PAGO = 3"));
        QFile::remove(TiendaCobro::archivoTicket());

        auto w = abre();
        w->TxtPres->setText(QStringLiteral("1"));
        w->BtnAceptar_Click();
        QCOMPARE(w->lista().RecordCount(), 1);
        QTest::keyClick(w->DBGridDatos, Qt::Key_F12);
        QCOMPARE(TiendaCobro::impreso(), original);
        QVERIFY(guion->textos.isEmpty());
    }
};

QTEST_MAIN(TestCierreCajaVer)
#include "tst_cierrecajaver.moc"
