// The two ticket browsers: what each lists, the rules that enable invoicing
// and modifying for each kind of ticket (applied from the first row of a
// load on), and the actions on the database as it is when pressed.
#include "sales/tests/CobroPrueba.h"

#include "core/InicioMDIFrm.h"
#include "core/Pantallas.h"
#include "sales/ArticulosBuscarFrm.h"
#include "sales/VentasFrm.h"
#include "testsupport/PlanConsulta.h"
#include "testsupport/Teclado.h"
#include "testsupport/ProgramaPrueba.h"
#include "testsupport/PuertaCuenta.h"
#include "till/TicketsVerDatos.h"
#include "till/TicketsFrm.h"
#include "till/TicketsPorArticuloFrm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The sale screen as the browsers open it: it notes the ticket it was given.
class VentaFalsa : public QDialog {
public:
    static inline QStringList abiertas;
protected:
    void showEvent(QShowEvent* e) override
    {
        QDialog::showEvent(e);
        abiertas << property("mEstrAnhoTicket").toString() + '/' + property("mEstrNumTicket").toString();
        QTimer::singleShot(0, this, &QDialog::accept);
    }
};

void ponTicket(int anho, int numero, const char* estado, const char* tipo, int mes)
{
    TiendaCobro::ticket(anho, numero, QStringLiteral("Ticket Nº: %1").arg(numero));
    gConexion->Execute(QStringLiteral("UPDATE TICKETS SET ESTADO = '%1', TIPO = '%2', TOTAL_TICKET = 2.42, FECHA = %3 "
                                      "WHERE ANHO = %4 AND NUM_TICKET = %5")
                           .arg(QLatin1String(estado), QLatin1String(tipo))
                           .arg(gConexion->dialecto().FechaHora(QDateTime(QDate(anho, mes, 5), QTime(12, 0))))
                           .arg(anho)
                           .arg(numero));
}

// This till's tickets, one of each kind: 2026 #1 closed, #2 pending, #3 an
// expense, #4 pending and invoiced; 2025 #2 pending (the same number as a
// ticket of this year); and another till's ticket.
void tickets()
{
    ponTicket(2026, 1, "C", "C", 2);
    TiendaCobro::linea(2026, 1, QStringLiteral("A"), 1, 1);
    ponTicket(2026, 2, "P", "C", 3);
    TiendaCobro::linea(2026, 2, QStringLiteral("A"), 2, 1);
    TiendaCobro::linea(2026, 2, QStringLiteral("B"), 5, 2);
    ponTicket(2026, 3, "P", "P", 3);
    ponTicket(2026, 4, "P", "C", 3);
    TiendaCobro::linea(2026, 4, QStringLiteral("A"), 1, 1);
    gConexion->Execute(QStringLiteral("INSERT INTO FACTURAS (ANHO, NUM_FACTURA, SERIE, FECHA_FACTURA, NUM_CAJA, NUM_TICKET) "
                                      "VALUES (2026, 1, 'B', %1, 1, 4)")
                           .arg(gConexion->dialecto().Fecha(QDate(2026, 3, 5))));
    ponTicket(2025, 2, "P", "C", 11);
    TiendaCobro::linea(2025, 2, QStringLiteral("A"), 3, 1);
    gbytNumCaja = 2;
    ponTicket(2026, 9, "P", "C", 3);
    TiendaCobro::linea(2026, 9, QStringLiteral("A"), 1, 1);
    gbytNumCaja = 1;
}

QStringList listados(const TicketsFrm& w)
{
    QStringList r;
    const Recordset& rs = w.lista();
    for (int i = 0; rs.IsOpen() && i < rs.RecordCount(); ++i)
        r << rs.Fila(i)[7].toString() + '/' + rs.Fila(i)[0].toString() + ':'
             + (rs.Fila(i)[4].isNull() ? QString() : QString::number(rs.Fila(i)[4].toInt()));
    return r;
}

// Moves the grid to the listed ticket, as a click on its row does.
bool eligeFila(TicketsFrm& w, int anho, int numero)
{
    const Recordset& rs = w.lista();
    for (int i = 0; rs.IsOpen() && i < rs.RecordCount(); ++i)
        if (rs.Fila(i)[7].toInt() == anho && rs.Fila(i)[0].toInt() == numero) {
            w.DBGridDatos->setCurrentIndex(w.DBGridDatos->model()->index(i, 0));
            return rs.AbsolutePosition() == i + 1;
        }
    return false;
}

} // namespace

class TestTickets : public QObject {
    Q_OBJECT

    std::unique_ptr<TiendaCobro> tienda;
    std::unique_ptr<GuionMensajes> guion;

    InicioMDIFrm* principal() { return qobject_cast<InicioMDIFrm*>(VentanaPrincipal()); }

    std::unique_ptr<TicketsFrm> abre(bool porArticulo, const QString& filtro)
    {
        std::unique_ptr<TicketsFrm> w(porArticulo ? new TicketsPorArticuloFrm : new TicketsFrm);
        w->show();
        QApplication::setActiveWindow(w.get());
        if (!QTest::qWaitForWindowActive(w.get()))
            qWarning("sin ventana activa");
        QCoreApplication::processEvents();
        if (!filtro.isEmpty()) {
            w->TxtOb[0]->setFocus();
            w->TxtOb[0]->selectAll();
            QTest::keyClicks(w->TxtOb[0], filtro);
            QTest::keyClick(w->TxtOb[0], Qt::Key_Return);
        }
        return w;
    }

private slots:
    void initTestCase() { QVERIFY(CargaBibliotecasCobro()); }
    void init()
    {
        QFETCH(QString, motor);
        ArrancaTiendaCobro(motor, tienda, guion);
        RegistraPantalla(QStringLiteral("InfFacturaFrm"), [] { return new FacturaFalsa; });
        RegistraPantalla(QStringLiteral("VentasFrm"), [] { return new VentaFalsa; });
        FacturaFalsa::vistas.clear();
        VentaFalsa::abiertas.clear();
        tickets();
    }
    void cleanup()
    {
        QuitaPantalla(QStringLiteral("InfFacturaFrm"));
        QuitaPantalla(QStringLiteral("VentasFrm"));
        delete VentanaPrincipal();
        gConexion.reset();
        Sistema::LiberaInstanciaUnica();
        guion.reset();
        tienda.reset();
        gstrPalabraClave.clear();
    }

    // What each browser lists: the date browser one year from a date on,
    // lowest first, with the lines' quantity; the article browser that
    // article's quantity, every year, latest first, at most the count.
    void listas_data() { QTest::addColumn<QString>("motor"); FilasPorMotor(); }
    void listas()
    {
        auto fecha = abre(false, QString());
        QCOMPARE(fecha->TxtOb[0]->text(), QString("10/03/2026"));
        QVERIFY(listados(*fecha).isEmpty()); // nothing sold from today on
        QVERIFY(!fecha->BtnFactura->isEnabled());
        QVERIFY(!fecha->BtnModificar->isEnabled());
        fecha->BtnAceptar_Click();
        QCOMPARE(guion->textos, QStringList{"No ha seleccionado ningún Ticket."});
        fecha->TxtOb[0]->setFocus();
        fecha->TxtOb[0]->selectAll();
        QTest::keyClicks(fecha->TxtOb[0], "1.1.26");
        QTest::keyClick(fecha->TxtOb[0], Qt::Key_Return);
        QCOMPARE(fecha->TxtOb[0]->text(), QString("01/01/2026"));
        QCOMPARE(QApplication::focusWidget(), fecha->DBGridDatos);
        QCOMPARE(listados(*fecha), (QStringList{"2026/1:1", "2026/2:7", "2026/3:", "2026/4:1"}));
        // An emptied box keeps the list and what the buttons act on; a new
        // reading (after Modificar) lists from the last date again.
        fecha->TxtOb[0]->clear();
        fecha->DBGridDatos->setFocus();
        QCOMPARE(listados(*fecha).size(), 4);
        ponTicket(2026, 5, "P", "C", 3);
        fecha->CargaLista();
        QCOMPARE(listados(*fecha).size(), 5);

        auto articulo = abre(true, QString());
        QVERIFY(listados(*articulo).isEmpty());
        articulo->TxtOb[0]->setFocus();
        QTest::keyClicks(articulo->TxtOb[0], "A");
        QTest::keyClick(articulo->TxtOb[0], Qt::Key_Return);
        QCOMPARE(listados(*articulo), (QStringList{"2026/4:1", "2026/2:2", "2026/1:1", "2025/2:3"}));
        // The last three are this year's: last year's ticket 2 is older than
        // this year's ticket 1 although its number is higher.
        articulo->TxtOb[1]->setText(QStringLiteral("3"));
        articulo->CargaLista();
        QCOMPARE(listados(*articulo), (QStringList{"2026/4:1", "2026/2:2", "2026/1:1"}));
        articulo->TxtOb[1]->clear();
        articulo->TxtOb[0]->setText(QStringLiteral("D'O"));
        articulo->CargaLista(); // an apostrophe is searched, not a fault
        QVERIFY(listados(*articulo).isEmpty());
        QCOMPARE(guion->textos.size(), 1);
    }

    // The article browser reads the article's own lines of this till in
    // their latest-first order through their index, so that an article sold
    // a few times does not make it walk the till's whole history; with no
    // count as well.
    void porArticuloDesdeSusLineas_data() { QTest::addColumn<QString>("motor"); FilasPorMotor(); }
    void porArticuloDesdeSusLineas()
    {
        for (const std::optional<int> cuantos : {std::optional<int>(10), std::optional<int>()}) {
            FiltroTickets f;
            f.numCaja = 1;
            f.porArticulo = true;
            f.articulo = QStringLiteral("A");
            f.cuantos = cuantos;
            const QString plan = PlanConsulta(*gConexion, SqlTickets(gConexion->dialecto(), f));
            // The lines are the outer step: the tickets are read after them.
            const qsizetype lineas = plan.indexOf("IX_TICKETS_ARTICULOS_ARTICULO_CAJA");
            const qsizetype tickets = plan.indexOf(QRegularExpression("SEARCH T | on tickets t"));
            QVERIFY2(lineas >= 0 && tickets > lineas, qPrintable(plan));
            QVERIFY2(!plan.contains("TEMP B-TREE") && !plan.contains("Sort"), qPrintable(plan));
        }
    }

    // The browser by date walks the till's year in number order, where its
    // first page is, whatever date it starts from: not every ticket since the
    // date sorted first (SQLite; the server plans from its statistics).
    void porFechaEnSuOrden_data()
    {
        QTest::addColumn<QString>("motor");
        QTest::newRow("sqlite") << QStringLiteral("sqlite");
    }
    void porFechaEnSuOrden()
    {
        for (const QDate desde : {QDate(2026, 1, 1), QDate(2026, 3, 10)}) {
            FiltroTickets f;
            f.numCaja = 1;
            f.desde = desde;
            const QString plan = PlanConsulta(*gConexion, SqlTickets(gConexion->dialecto(), f));
            QVERIFY2(plan.contains(QLatin1String(IndiceTicketsPorNumero)), qPrintable(plan));
            QVERIFY2(!plan.contains("TEMP B-TREE"), qPrintable(plan));
        }
    }

    // F3 in the article browser: the look-up's choice goes into the article
    // box, and Enter there lists its tickets.
    void buscaArticulo_data() { QTest::addColumn<QString>("motor"); FilasPorMotor(); }
    void buscaArticulo()
    {
        auto w = abre(true, QString());
        AlAbrirModal([](QWidget* m) {
            QVERIFY(qobject_cast<ArticulosBuscarFrm*>(m));
            QTest::keyClicks(QApplication::focusWidget(), "A");
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        });
        QTest::keyClick(w->TxtOb[1], Qt::Key_F3);
        QCOMPARE(w->TxtOb[0]->text(), QString("A"));
        QCOMPARE(w->focusWidget(), w->TxtOb[0]);
        QApplication::setActiveWindow(w.get());
        QTest::keyClick(w->TxtOb[0], Qt::Key_Return);
        QCOMPARE(listados(*w).size(), 4);
    }

    // The rules as a table of ticket kinds, for both screens, applied to the
    // first row of a load as well as on a row change.
    void reglas_data()
    {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<bool>("porArticulo");
        QTest::addColumn<int>("anho");
        QTest::addColumn<int>("numero");
        QTest::addColumn<bool>("factura");
        QTest::addColumn<bool>("modificar");
        struct Caso {
            const char* nombre;
            int anho, numero;
            bool factura, modificar;
        };
        const Caso casos[] = {
            {"cerrado", 2026, 1, true, false},   {"pendiente", 2026, 2, true, true},
            {"gasto", 2026, 3, false, false},    {"facturado", 2026, 4, false, true},
            {"año anterior", 2025, 2, false, false},
        };
        for (const QString& m : MotoresDePrueba())
            for (bool porArticulo : {false, true})
                for (const Caso& c : casos) {
                    if (porArticulo && c.numero == 3)
                        continue; // an expense holds no article
                    QTest::newRow(qPrintable(m + (porArticulo ? " artículo " : " fecha ") + c.nombre))
                        << m << porArticulo << c.anho << c.numero << c.factura << c.modificar;
                }
    }
    void reglas()
    {
        QFETCH(bool, porArticulo);
        QFETCH(int, anho);
        QFETCH(int, numero);
        QFETCH(bool, factura);
        QFETCH(bool, modificar);
        auto w = abre(porArticulo, porArticulo ? QStringLiteral("A") : QStringLiteral("01/01/%1").arg(anho));
        // The first row right after the load, with no row change.
        const Recordset& rs = w->lista();
        QVERIFY(rs.RecordCount() > 0 && rs.AbsolutePosition() == 1);
        const bool primera = rs.Campo(QStringLiteral("ANHO")).toInt() == anho && rs.Campo(QStringLiteral("NUM_TICKET")).toInt() == numero;
        if (!primera)
            QVERIFY(eligeFila(*w, anho, numero));
        QCOMPARE(w->BtnFactura->isEnabled(), factura);
        QCOMPARE(w->BtnModificar->isEnabled(), modificar);
        QVERIFY(guion->textos.isEmpty());
    }

    // Enter on a row reprints it, as a gift ticket when ticked.
    void reimprime_data() { QTest::addColumn<QString>("motor"); FilasPorMotor(); }
    void reimprime()
    {
        auto w = abre(false, QStringLiteral("01/01/2026"));
        QVERIFY(eligeFila(*w, 2026, 3)); // an expense reprints too
        QTest::keyClick(w->DBGridDatos, Qt::Key_Return);
        QVERIFY(TiendaCobro::impreso().contains("2,42"));
        QVERIFY(eligeFila(*w, 2026, 2));
        w->ChkRegalo->setChecked(true);
        QTest::keyClick(w->DBGridDatos, Qt::Key_Return);
        QVERIFY(TiendaCobro::impreso().contains("REGALO"));
        QVERIFY(!TiendaCobro::impreso().contains("2,42"));
        QVERIFY(guion->textos.isEmpty());
    }

    // Invoices in series A and B open the invoice window on them; a refused
    // invoice opens nothing.
    void factura_data() { FilasPorMotorYCaso("abono", "A", "B"); }
    void factura()
    {
        QFETCH(bool, abono);
        auto w = abre(false, QStringLiteral("01/01/2026"));
        QVERIFY(eligeFila(*w, 2026, 2));
        w->ChkAbono->setChecked(abono);
        w->BtnFactura->click();
        const QString numero = abono ? QStringLiteral("2") : QStringLiteral("1");
        QCOMPARE(FacturaFalsa::vistas, QStringList{numero + (abono ? " 2026 B" : " 2026 A")});
        QVERIFY(!w->BtnFactura->isEnabled());
        QCOMPARE(Tienda::cuenta("FACTURAS", "NUM_TICKET = 2"), 1);
        w->BtnFactura_Click(); // already invoiced: told, and no window with "Error"
        QCOMPARE(guion->textos.size(), 1);
        QVERIFY(guion->textos[0].startsWith("Este ticket ya ha sido facturado con fecha "));
        QCOMPARE(FacturaFalsa::vistas.size(), 1);
    }

    // Modificar asks for the password, hands the sale screen the ticket's
    // year and number and reads the list again; a ticket closed since the
    // list was read is refused.
    void modifica_data() { QTest::addColumn<QString>("motor"); FilasPorMotor(); }
    void modifica()
    {
        gstrPalabraClave = QStringLiteral("Clave1");
        auto w = abre(true, QStringLiteral("A"));
        QVERIFY(eligeFila(*w, 2026, 2));
        AlAbrirModal([](QWidget* m) {
            auto* caja = m->findChild<QLineEdit*>(QStringLiteral("TxtClave"));
            QVERIFY(caja);
            QTest::keyClick(caja, Qt::Key_Escape);
        });
        w->BtnModificar->click();
        QVERIFY(VentaFalsa::abiertas.isEmpty());

        AlAbrirModal([](QWidget* m) {
            auto* caja = m->findChild<QLineEdit*>(QStringLiteral("TxtClave"));
            QVERIFY(caja);
            QTest::keyClicks(caja, "Clave1");
            QTest::keyClick(caja, Qt::Key_Return);
        });
        w->BtnModificar->click();
        QCOMPARE(VentaFalsa::abiertas, QStringList{"2026/2"});
        QCOMPARE(w->lista().AbsolutePosition(), 1); // read again

        gstrPalabraClave.clear();
        QVERIFY(eligeFila(*w, 2026, 2));
        QVERIFY(w->BtnModificar->isEnabled());
        gConexion->Execute(QStringLiteral("UPDATE TICKETS SET ESTADO = 'C' WHERE NUM_CAJA = 1"));
        w->BtnModificar_Click();
        QCOMPARE(VentaFalsa::abiertas.size(), 1);
        QCOMPARE(guion->textos.size(), 1);
        QVERIFY(guion->textos[0].startsWith("Ese ticket ya no se puede modificar"));
        QVERIFY(!w->BtnModificar->isEnabled()); // the list was read again
    }

    // Modificar while an abnormal end has left a placeholder with a line as
    // the year's last ticket: the sale screen repairs it away (its line back
    // to stock, its row gone) and works on the ticket asked for, in modify
    // mode, where the unit typed goes.
    void modificaConPlaceholderSuelto_data() { FilasPorMotorYCaso("porArticulo", "por fecha", "por artículo"); }
    void modificaConPlaceholderSuelto()
    {
        QFETCH(bool, porArticulo);
        RegistraPantalla(QStringLiteral("VentasFrm"), [] { return new VentasFrm(VentanaPrincipal()); });
        tienda->articulo(QStringLiteral("C"), QStringLiteral("Regla"), 3, 10);
        TiendaCobro::ticket(2026, 5); // left by the crash, with a line
        TiendaCobro::linea(2026, 5, QStringLiteral("B"), 3, 1);
        auto w = abre(porArticulo, porArticulo ? QStringLiteral("A") : QStringLiteral("01/01/2026"));
        QVERIFY(eligeFila(*w, 2026, 2));
        QString titulo, leyenda;
        AlAbrirModal([&](QWidget* m) {
            auto* venta = qobject_cast<VentasFrm*>(m);
            QVERIFY(venta);
            titulo = venta->windowTitle();
            leyenda = venta->findChild<QGroupBox*>(QStringLiteral("FraCab"))->title();
            for (const char* texto : {"C", "1"}) {
                teclea(QLatin1String(texto));
                pulsa(Qt::Key_Return);
            }
            venta->close();
        });
        w->BtnModificar_Click();
        QCOMPARE(titulo, QStringLiteral("Ventas  --  Año actual: 2026  --  Ticket actual: 2"));
        QVERIFY(leyenda.endsWith(QStringLiteral("(Modificando el Ticket)")));
        QCOMPARE(guion->textos.size(), 1);
        QVERIFY(guion->textos[0].startsWith(QStringLiteral("ATENCIÓN: Se ha encontrado un ticket sin cerrar")));
        QCOMPARE(LineasGrabadas(QStringLiteral("ANHO = 2026 and NUM_CAJA = 1")),
                 QStringLiteral("1:Ax1 2:Ax2 2:Bx5 2:Cx1 4:Ax1"));
        QCOMPARE(Tienda::cuenta(QStringLiteral("TICKETS"), QStringLiteral("ANHO = 2026 and NUM_CAJA = 1 and NUM_TICKET = 5")), 0);
        QCOMPARE(Tienda::stock(QStringLiteral("B")), 5);
        QCOMPARE(Tienda::stock(QStringLiteral("C")), 9);
    }

    // A list or invoice test the database refuses is reported; the screen
    // stays usable with both buttons off.
    void errores_data() { QTest::addColumn<QString>("motor"); FilasPorMotor(); }
    void errores()
    {
        auto w = abre(false, QStringLiteral("01/01/2026"));
        gConexion->Execute(QStringLiteral("DROP TABLE FACTURAS"));
        QVERIFY(eligeFila(*w, 2026, 2));
        QCOMPARE(guion->titulos, QStringList{"Error con la Base de Datos"});
        QVERIFY(!w->BtnFactura->isEnabled());
        QVERIFY(w->BtnModificar->isEnabled());
        gConexion->Execute(QStringLiteral("DROP TABLE TICKETS_ARTICULOS"));
        w->CargaLista();
        QCOMPARE(guion->titulos.size(), 2);
        QVERIFY(listados(*w).isEmpty());
        QVERIFY(!w->BtnFactura->isEnabled());
        QVERIFY(!w->BtnModificar->isEnabled());
    }

    // Ctrl+End typed in the date browser before its count lands ends on the
    // year's last ticket, not on the last of the rows read so far.
    void finAntesDeLaCuenta_data() { QTest::addColumn<QString>("motor"); FilasPorMotor(); }
    void finAntesDeLaCuenta()
    {
        gConexion->Execute(QStringLiteral("INSERT INTO TICKETS (ANHO, NUM_CAJA, NUM_TICKET, FECHA, DESCRIPCION, COD_DEPENDIENTE, "
                                          "COD_FORMA_PAGO, COD_CLIENTE, TOTAL_TICKET, PAGADO, VALE_DTO, TIPO, ESTADO) "
                                          "WITH RECURSIVE n(i) AS (SELECT 10 UNION ALL SELECT i + 1 FROM n WHERE i < 400) "
                                          "SELECT 2026, 1, i, %1, 'T', 0, 1, 1, 0, 0, 0, 'C', 'C' FROM n")
                               .arg(gConexion->dialecto().Fecha(QDate(2026, 3, 5))));
        PuertaCuenta puerta;
        auto w = abre(false, QString());
        QCoreApplication::processEvents();
        const int antes = puerta.Llegadas();
        puerta.Abre(antes);
        w->TxtOb[0]->setFocus();
        w->TxtOb[0]->selectAll();
        QTest::keyClicks(w->TxtOb[0], "1.1.26");
        QTest::keyClick(w->TxtOb[0], Qt::Key_Return);
        QTRY_VERIFY(puerta.Llegadas() > antes);
        QTest::qWait(100);
        QVERIFY(!w->lista().CuentaConocida());
        QTest::keyClick(w->DBGridDatos, Qt::Key_End, Qt::ControlModifier);
        puerta.Abre(puerta.Llegadas());
        QTRY_VERIFY(w->lista().CuentaConocida());
        QCoreApplication::processEvents();
        const int ultima = w->lista().RecordCount() - 1;
        QCOMPARE(ultima, 4 + 391 - 1);
        QCOMPARE(w->DBGridDatos->currentIndex().row(), ultima);
        QCOMPARE(w->lista().AbsolutePosition(), ultima + 1);
        QCOMPARE(w->lista().Campo(QStringLiteral("NUM_TICKET")).toInt(), 400);
        QVERIFY(w->DBGridDatos->viewport()->rect().intersects(w->DBGridDatos->visualRect(w->DBGridDatos->currentIndex())));
    }

    // Two tills selling and invoicing their earlier tickets from their
    // browsers at the same time: series A numbers without gap or repeat,
    // one invoice for each ticket.
    void dosCajas_data() { QTest::addColumn<QString>("motor"); FilasPorMotor(); }
    void dosCajas()
    {
        const int ventas = 15;
        std::vector<std::unique_ptr<Hijo>> cajas;
        for (int caja : {3, 4})
            cajas.push_back(std::make_unique<Hijo>(QStringLiteral("tickets_hijo"),
                                                   QStringList{tienda->bd.origen(), QString::number(caja), QString::number(ventas)}));
        for (auto& h : cajas) {
            QVERIFY(h->proceso.waitForFinished(120000));
            QVERIFY2(h->proceso.exitStatus() == QProcess::NormalExit && h->proceso.exitCode() == 0,
                     (QByteArray::number(h->proceso.exitCode()) + ' ' + h->proceso.readAllStandardError()).constData());
        }
        const QString donde = QStringLiteral("SERIE = 'A' and NUM_CAJA in (3, 4)");
        QCOMPARE(Tienda::cuenta("FACTURAS", donde), 2 * ventas);
        QCOMPARE(Tienda::valor("select min(NUM_FACTURA) from FACTURAS where " + donde).toInt(), 1);
        QCOMPARE(Tienda::valor("select max(NUM_FACTURA) from FACTURAS where " + donde).toInt(), 2 * ventas);
        QCOMPARE(Tienda::valor("select count(distinct NUM_FACTURA) from FACTURAS where " + donde).toInt(), 2 * ventas);
        QCOMPARE(Tienda::valor("select count(*) from (select distinct NUM_CAJA, NUM_TICKET from FACTURAS where " + donde + ") x").toInt(),
                 2 * ventas);
    }
};

QTEST_MAIN(TestTickets)
#include "tst_tickets.moc"
