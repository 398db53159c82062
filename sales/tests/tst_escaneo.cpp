// A barcode scanner at the counter: a scan is the code's characters and
// Enter with no pause between them, a person a lone key or keys typed by
// hand. Every article scanned is rung up once, whatever box, question,
// notice, checkout or total window is up when it is scanned. The questions
// here are real message boxes, answered by a cashier at the keyboard.
#include "CobroPrueba.h"

#include "core/Escaneo.h"
#include "platform/AvisoEspera.h"
#include "platform/Conexion.h"
#include "sales/ArticulosBuscarFrm.h"
#include "sales/BDMod.h"
#include "sales/BuscarDNIFrm.h"
#include "sales/DisplayFrm.h"
#include "sales/VentasCobrarNuevoCliFrm.h"
#include "sales/VentasCobrarFrm.h"
#include "sales/VentasFrm.h"
#include "testsupport/Escaner.h"
#include "testsupport/Teclado.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMap>
#include <QMessageBox>
#include <QPointer>
#include <QTableView>
#include <QScopeGuard>
#include <QTimer>

namespace {

const QString kStockMinimo =
    QStringLiteral("Ha alcanzado el stock mínimo para este artículo. Recuerde pedir más cantidad a su proveedor.");
const QString kSinStock = QStringLiteral("No dispone de tanto stock para ese artículo. ¿Seguro que la cantidad es correcta?");
const QString kYaGrabado = QStringLiteral("El artículo ya está grabado en el ticket actual. ¿Desea añadir la cantidad al total?");
const QString kReparacion = QStringLiteral(
    "ATENCIÓN: Se ha encontrado un ticket sin cerrar que va a ser reparado, posiblemente debido a una terminación "
    "anormal del programa. Recuerde salir correctamente de esta pantalla presionando la tecla ESC para que esto no "
    "ocurra de nuevo.");
const QString kCobro = QStringLiteral("[cobro]");
const QString kTotal = QStringLiteral("[total]");
const QString kDNI = QStringLiteral("[dni]");
const QString kNuevoCliente = QStringLiteral("[nuevo cliente]");
const QString kBuscar = QStringLiteral("[buscar]");
// A code with the letters a message box takes as its buttons' keys (&Sí, &No).
const QString kLetras = QStringLiteral("SN12N");

// Article n's barcode, thirteen digits.
QString ean(int n)
{
    return QStringLiteral("84100010000%1").arg(n, 2, 10, QLatin1Char('0'));
}

// A scan into the widget that has the keyboard, once the program has
// given it to one after a window closed.
void escanea(const QString& codigo)
{
    QVERIFY2(QTest::qWaitFor([] { return foco() != nullptr; }), "ninguna caja tiene el teclado");
    Escanea(foco(), codigo);
}


// What a cashier does at every window that comes up in front of the sale
// screen: the scans planned for it, each of which must leave it up, then a
// person's answer. Message boxes are real ones.
class Cajero : public QObject {
public:
    struct Turno {
        QStringList escaneos;
        int respuesta = vbOK; // vbNo: the No button; otherwise Enter
        std::function<void()> antes; // what else happens while it is up
    };

    explicit Cajero(QWidget* venta)
        : m_venta(venta)
    {
        InstalaRespuestas(nullptr);
        connect(&m_reloj, &QTimer::timeout, this, &Cajero::mira);
        m_reloj.start(5);
    }

    void planea(const QString& ventana, const QStringList& escaneos, int respuesta = vbOK, std::function<void()> antes = {})
    {
        m_plan.append({ventana, Turno{escaneos, respuesta, std::move(antes)}});
    }

    QStringList vistas;  // each window, in order: a box's text, kCobro, kTotal
    QStringList fallos;  // what went wrong at them
    // How the scans of a turn are made: the test clock's scanner into the
    // window's focused control, unless a scanner of its own is given.
    std::function<void(const QString&)> escaner;

private:
    static QString nombre(QWidget* m)
    {
        if (auto* caja = qobject_cast<QMessageBox*>(m))
            return caja->text();
        if (qobject_cast<VentasCobrarFrm*>(m))
            return kCobro;
        if (qobject_cast<DisplayFrm*>(m))
            return kTotal;
        if (qobject_cast<BuscarDNIFrm*>(m))
            return kDNI;
        if (qobject_cast<VentasCobrarNuevoCliFrm*>(m))
            return kNuevoCliente;
        if (qobject_cast<ArticulosBuscarFrm*>(m))
            return kBuscar;
        return QString();
    }

    void mira()
    {
        QWidget* m = QApplication::activeModalWidget();
        if (!m || m == m_venta || !m->isVisible() || m->property("atendida").toBool())
            return;
        const QString visto = nombre(m);
        if (visto.isEmpty())
            return;
        m->setProperty("atendida", true);
        vistas << visto;
        Turno t;
        if (!m_plan.isEmpty()) {
            const auto [esperada, turno] = m_plan.takeFirst();
            if (esperada != visto)
                fallos << QStringLiteral("se esperaba «%1» y vino «%2»").arg(esperada, visto);
            t = turno;
        }
        if (t.antes)
            t.antes();
        QWidget* teclado = m->focusWidget() ? m->focusWidget() : m;
        for (const QString& codigo : t.escaneos) {
            if (escaner)
                escaner(codigo);
            else
                Escanea(teclado, codigo);
            if (!m->isVisible()) {
                fallos << QStringLiteral("%1 respondida por el escaneo %2").arg(visto, codigo);
                return;
            }
        }
        PausaDeMano(); // the person's hand comes after
        // Answered from a timer of its own: what the answer opens (the total
        // window after the checkout) is then seen by this one.
        QTimer::singleShot(0, this, [m = QPointer<QWidget>(m), respuesta = t.respuesta] {
            if (m && m->isVisible())
                responde(m, respuesta);
        });
    }

    static void responde(QWidget* m, int respuesta)
    {
        if (auto* c = qobject_cast<VentasCobrarFrm*>(m)) {
            // The amount as offered, Enter to Aceptar and Enter on it.
            c->TxtOb[0]->setFocus();
            QTest::keyClick(c->TxtOb[0], Qt::Key_Return);
            QTest::keyClick(c->focusWidget(), Qt::Key_Return);
            return;
        }
        if (respuesta == vbCancel) {
            QTest::keyClick(m->focusWidget() ? m->focusWidget() : m, Qt::Key_Escape);
            return;
        }
        if (auto* caja = qobject_cast<QMessageBox*>(m); caja && respuesta == vbNo) {
            for (QAbstractButton* b : caja->buttons())
                if (b->text() == QLatin1String("&No"))
                    b->click();
            return;
        }
        QTest::keyClick(m->focusWidget() ? m->focusWidget() : m, Qt::Key_Return);
    }

    QWidget* m_venta;
    QList<QPair<QString, Turno>> m_plan;
    QTimer m_reloj;
};

// Keys for codigoOCantidad: a person's, then a scanner's, each stamped.
struct Pulsaciones {
    QString nombre;
    int caja;        // where the caret is: 3 Cantidad, 1 Precio
    QString persona; // typed by hand first, 150 ms a key
    int antes;       // from the person's last key to the code's first
    QString codigo;  // at a scanner's pace, then Enter; none: the person's Enter
    int paso = 0;
    QMap<int, int> paradas; // after key n (from 0; the last: before Enter), this long
    int soltadaTarde = -1;  // the key let go late, 4 ms before the next went down
    int tarde = 50;
};
QList<Pulsaciones> pulsaciones()
{
    QList<Pulsaciones> r;
    const QList<Pulsaciones> escaneos{
        {"004321 a 30 ms, 56/244/64 ms tras las teclas 1/2/5", 0, {}, 0, "004321", 30, {{0, 56}, {1, 244}, {4, 64}}},
        {"006789 a 0 ms, 67/216/58 ms tras las teclas 1/2/4", 0, {}, 0, "006789", 0, {{0, 67}, {1, 216}, {3, 58}}},
        {"007890 a 20 ms, 250/55 ms tras las teclas 3/5, Intro a 70", 0, {}, 0, "007890", 20, {{2, 250}, {4, 55}, {5, 70}}},
        {"001234 a 10 ms, 200/65 ms tras las teclas 2/4, Intro a 60", 0, {}, 0, "001234", 10, {{1, 200}, {3, 65}, {5, 60}}},
        {"005678 a 4 ms, la primera tecla soltada 50 ms tarde", 0, {}, 0, "005678", 4, {}, 0, 50},
    };
    for (const auto& [caja, donde] : {std::pair{3, "en Cantidad"}, std::pair{1, "en Precio"}})
        for (Pulsaciones p : escaneos) {
            p.nombre += QLatin1Char(' ') + QLatin1String(donde);
            p.caja = caja;
            r << p;
        }
    for (const QString& cantidad : {QStringLiteral("10"), QStringLiteral("20"), QStringLiteral("3")})
        for (int antes : {200, 600}) {
            for (const QString& codigo : {QStringLiteral("036000291452"), QStringLiteral("1234566"), QStringLiteral("1234")})
                r << Pulsaciones{QStringLiteral("cantidad %1 y %2 ms después %3 a 3 ms").arg(cantidad).arg(antes).arg(codigo),
                                 3, cantidad, antes, codigo, 3};
            r << Pulsaciones{QStringLiteral("cantidad %1 y %2 ms después 004000, su primera tecla soltada 150 ms tarde")
                                 .arg(cantidad)
                                 .arg(antes),
                             3, cantidad, antes, QStringLiteral("004000"), 0, {}, 0, 150};
        }
    for (const QString& cantidad : {QStringLiteral("12"), QStringLiteral("1234")})
        r << Pulsaciones{QStringLiteral("cantidad %1 a mano").arg(cantidad), 3, cantidad, 200, {}};
    return r;
}
} // namespace

class TestEscaneo : public QObject {
    Q_OBJECT

    std::unique_ptr<VentasFrm> abre()
    {
        auto w = std::make_unique<VentasFrm>();
        w->show();
        QApplication::setActiveWindow(w.get());
        if (!QTest::qWaitForWindowActive(w.get()))
            qWarning("sin ventana activa");
        QCoreApplication::processEvents();
        return w;
    }

    // Until every scan held has been rung up, nothing is in front of the
    // screen and the keyboard is back.
    static bool quieta(VentasFrm& w)
    {
        QTest::qWait(1);
        return EscaneosRetenidos(&w) == 0 && !QApplication::activeModalWidget() && foco();
    }

    static QString lineas(const QString& donde = QStringLiteral("1 = 1")) { return LineasGrabadas(donde); }

    // The entry rung up by the person: Enter along the chain until it is empty.
    static void anotaPersona(VentasFrm& w)
    {
        for (int i = 0; i < 5 && !caja(w, 0)->text().isEmpty(); ++i) {
            PausaDeMano();
            pulsa(Qt::Key_Return);
        }
    }

private slots:
    void initTestCase()
    {
        QVERIFY(CargaBibliotecasCobro());
        UsaRelojEscaner();
    }
    void cleanup() { InstalaRespuestas(nullptr); }

    // Scans in a row, at the default settings and with prices changeable:
    // each scan that lands in Cantidad, Dto, Desc or Precio rings up the line
    // standing in the entry as it stands (a quantity typed by hand kept) and
    // takes its code as the next article; three scans and the cashier's
    // Enter give three lines.
    void escaneosSeguidos_data() { FilasPorMotorYCaso("modificable", "precio fijo", "precio modificable"); }
    void escaneosSeguidos()
    {
        QFETCH(QString, motor);
        QFETCH(bool, modificable);
        Tienda t(motor);
        GuionMensajes guion;
        gblnPrecioModificable = modificable;
        for (int i = 1; i <= 4; ++i)
            t.articulo(ean(i), QStringLiteral("Artículo %1").arg(i), i, 50);
        auto w = abre();

        escanea(ean(1));
        QCOMPARE(foco(), modificable ? w->findChild<QLineEdit*>("TxtDescripcion") : caja(*w, 3));
        escanea(ean(2));
        QCOMPARE(caja(*w, 0)->text(), ean(2));
        QCOMPARE(w->findChild<QLineEdit*>("TxtDescripcion")->text(), QStringLiteral("Artículo 2"));
        // The scan's digits are in no box: the price and quantity are the article's.
        QCOMPARE(caja(*w, 1)->text(), QStringLiteral("2,00"));
        QCOMPARE(caja(*w, 3)->text(), QStringLiteral("1"));
        // A quantity typed by hand, then a scan from whichever box: that line goes as typed.
        caja(*w, 3)->setFocus();
        TecleaAMano(foco(), QStringLiteral("3"));
        if (modificable)
            caja(*w, 2)->setFocus(); // Dto
        escanea(ean(3));
        if (modificable)
            caja(*w, 1)->setFocus(); // Precio
        escanea(ean(4));
        anotaPersona(*w);
        QVERIFY2(guion.textos.isEmpty(), qPrintable(guion.textos.join(" | ")));
        QCOMPARE(lineas(), QStringLiteral("1:%1x1 1:%2x3 1:%3x1 1:%4x1").arg(ean(1), ean(2), ean(3), ean(4)));
        QCOMPARE(Tienda::valor(QStringLiteral("select DESCRIPCION from TICKETS_ARTICULOS where COD_ARTICULO = '%1'").arg(ean(2))).toString(),
                 QStringLiteral("Artículo 2"));
        QCOMPARE(Tienda::stock(ean(2)), 47);
        QCOMPARE(foco(), caja(*w, 0));
    }

    // No question or notice is answered by a scan: neither its characters nor
    // its Enter reach the box, which waits for the cashier; every scan made
    // while it is up is rung up after it, in order, each as a fresh entry
    // (never with the quantity of a line refused before it).
    void escaneosDuranteLasPreguntas_data() { QTest::addColumn<QString>("motor"); FilasPorMotor(); }
    void escaneosDuranteLasPreguntas()
    {
        QFETCH(QString, motor);
        Tienda t(motor);
        gblnAvisarStock = true;
        t.articulo(ean(1), QStringLiteral("Uno"), 1, 1);        // one in stock
        t.articulo(ean(2), QStringLiteral("Dos"), 1, 50);
        t.articulo(ean(3), QStringLiteral("Tres"), 1, 50);
        t.articulo(ean(4), QStringLiteral("Cuatro"), 1, 5, 4); // at its minimum once one is sold
        t.articulo(ean(5), QStringLiteral("Cinco"), 1, 50);
        t.articulo(ean(6), QStringLiteral("Seis"), 1, 50);
        t.articulo(kLetras, QStringLiteral("Letras"), 1, 50);
        auto w = abre();
        Cajero cajero(w.get());
        cajero.planea(kSinStock, {ean(2), ean(3)}, vbNo);
        cajero.planea(kYaGrabado, {kLetras, QStringLiteral(" ") + ean(5)}, vbNo);
        cajero.planea(kStockMinimo, {ean(3), ean(2)}, vbOK);
        cajero.planea(kStockMinimo, {}, vbOK);
        cajero.planea(kYaGrabado, {}, vbYes);
        cajero.planea(kYaGrabado, {}, vbNo);

        // Two of article 1 with one in stock: the question waits for the
        // person's No; 2 and 3, scanned meanwhile, come after it, one each.
        escanea(ean(1));
        caja(*w, 3)->selectAll();
        TecleaAMano(foco(), QStringLiteral("2"));
        pulsa(Qt::Key_Return);
        QTRY_VERIFY(quieta(*w));
        QVERIFY2(cajero.fallos.isEmpty(), qPrintable(cajero.fallos.join(" | ")));
        QCOMPARE(cajero.vistas, QStringList{kSinStock});
        QCOMPARE(lineas(), QStringLiteral("1:%1x1").arg(ean(2)));
        QCOMPARE(caja(*w, 0)->text(), ean(3));
        QCOMPARE(caja(*w, 3)->text(), QStringLiteral("1"));
        // 2 again, asked about as 6 is scanned: No; letters that name the
        // box's buttons and a code with a blank, scanned meanwhile, follow.
        escanea(ean(2));
        escanea(ean(6));
        QTRY_VERIFY(quieta(*w));
        // 4 reaches its minimum: its notice, with two scans while it is up;
        // 1 reaches its own, and 3 is on the ticket already (Sí).
        escanea(ean(4));
        escanea(ean(1));
        QTRY_VERIFY(quieta(*w));
        // The person rings up 2, on the ticket already: No.
        PausaDeMano();
        pulsa(Qt::Key_Return);
        QTRY_VERIFY(quieta(*w));

        QVERIFY2(cajero.fallos.isEmpty(), qPrintable(cajero.fallos.join(" | ")));
        QCOMPARE(cajero.vistas, (QStringList{kSinStock, kYaGrabado, kStockMinimo, kStockMinimo, kYaGrabado, kYaGrabado}));
        QCOMPARE(lineas(), QStringLiteral("1:%1x1 1:%2x2 1:%3x1 1:%4x1 1:%5x1 1:%6x1 1:%7x1")
                               .arg(ean(2), ean(3), ean(6), kLetras, ean(5), ean(4), ean(1)));
        QCOMPARE(Tienda::stock(ean(1)), 0);
        QCOMPARE(Tienda::stock(ean(4)), 4);
        QCOMPARE(caja(*w, 0)->text(), ean(2));
    }

    // Blanks around a scanned code are no part of it, and an article that is
    // not there is named by its code.
    void blancosYCodigoDesconocido_data() { QTest::addColumn<QString>("motor"); FilasPorMotor(); }
    void blancosYCodigoDesconocido()
    {
        QFETCH(QString, motor);
        Tienda t(motor);
        GuionMensajes guion;
        t.articulo(ean(1), QStringLiteral("Uno"), 1, 50);
        auto w = abre();
        escanea(QStringLiteral(" ") + ean(1) + QStringLiteral("  "));
        QCOMPARE(caja(*w, 0)->text(), ean(1));
        QCOMPARE(foco(), caja(*w, 3));
        escanea(QStringLiteral(" 8410009999999"));
        QCOMPARE(guion.textos, QStringList{QStringLiteral("Este artículo no existe.\nCódigo: «8410009999999»")});
        QCOMPARE(lineas(), QStringLiteral("1:%1x1").arg(ean(1)));
        // Typed by hand with a blank, the same.
        caja(*w, 0)->clear();
        TecleaAMano(foco(), ean(1) + QStringLiteral(" "));
        pulsa(Qt::Key_Return);
        QCOMPARE(caja(*w, 0)->text(), ean(1));
        QCOMPARE(guion.textos.size(), 1);
    }

    // A cashier scans twenty articles at scanner speed through every
    // question, notice, checkout and total window of two sales: the twenty
    // lines are there, each once, whatever was up when each was scanned.
    void veinteArticulos_data() { escaneosSeguidos_data(); }
    void veinteArticulos()
    {
        QFETCH(QString, motor);
        QFETCH(bool, modificable);
        TiendaCobro t(motor);
        gblnPrecioModificable = modificable;
        gblnAvisarStock = true;
        gblnMostrarTotal = true;
        for (int i = 1; i <= 20; ++i)
            t.articulo(ean(i), QStringLiteral("Artículo %1").arg(i), i, 50);
        gConexion->Execute(QStringLiteral("update ARTICULOS set STOCK = 2, STOCK_MIN = 1 where COD_ARTICULO = '%1'").arg(ean(5)));
        gConexion->Execute(QStringLiteral("update ARTICULOS set STOCK = 0 where COD_ARTICULO = '%1'").arg(ean(8)));
        gConexion->Execute(QStringLiteral("update ARTICULOS set STOCK = 1 where COD_ARTICULO = '%1'").arg(ean(12)));
        auto w = abre();
        Cajero cajero(w.get());
        cajero.planea(kStockMinimo, {ean(7), ean(8)}, vbOK);  // 5 reaches its minimum
        cajero.planea(kSinStock, {ean(10), ean(11)}, vbYes);  // 8 has none: sold all the same
        cajero.planea(kStockMinimo, {}, vbOK);                // 12 sells its last one
        cajero.planea(kYaGrabado, {ean(15)}, vbNo);           // 3 scanned twice by mistake
        cajero.planea(kCobro, {ean(16), ean(17)}, vbOK);
        cajero.planea(kTotal, {ean(18)}, vbOK);
        cajero.planea(kCobro, {}, vbOK);
        cajero.planea(kTotal, {}, vbOK);

        for (const QList<int>& tanda : QList<QList<int>>{{1, 2, 3, 4, 5, 6}, {9}, {12, 13, 3, 14}}) {
            for (int i : tanda)
                escanea(ean(i));
            QTRY_VERIFY(quieta(*w));
        }
        anotaPersona(*w);
        pulsa(Qt::Key_F5);
        QTRY_VERIFY(quieta(*w));
        for (int i : {19, 20})
            escanea(ean(i));
        QTRY_VERIFY(quieta(*w));
        anotaPersona(*w);
        pulsa(Qt::Key_F5);
        QTRY_VERIFY(quieta(*w));

        QVERIFY2(cajero.fallos.isEmpty(), qPrintable(cajero.fallos.join(" | ")));
        QCOMPARE(cajero.vistas, (QStringList{kStockMinimo, kSinStock, kStockMinimo, kYaGrabado, kCobro, kTotal, kCobro, kTotal}));
        QStringList esperadas;
        for (int i = 1; i <= 20; ++i)
            esperadas << QStringLiteral("%1:%2x1").arg(i <= 15 ? 1 : 2).arg(ean(i));
        QStringList halladas = lineas().split(QLatin1Char(' '));
        halladas.sort();
        QCOMPARE(halladas, esperadas);
        QCOMPARE(Tienda::cuenta("TICKETS", "DESCRIPCION like 'Ticket%'"), 2);
        QCOMPARE(Tienda::stock(ean(8)), -1);
        QCOMPARE(Tienda::stock(ean(20)), 49);
        QCOMPARE(w->windowTitle(), QStringLiteral("Ventas  --  Año actual: 2026  --  Ticket actual: 3"));
    }

    // After a checkout the sale window is active again and Artículo has the
    // caret, even when the window manager gave the activation elsewhere as
    // the dialogs closed: the next scan is rung up.
    void tecladoTrasElCobro_data() { QTest::addColumn<QString>("motor"); FilasPorMotor(); }
    void tecladoTrasElCobro()
    {
        QFETCH(QString, motor);
        TiendaCobro t(motor);
        gblnMostrarTotal = true;
        t.articulo(ean(1), QStringLiteral("Uno"), 1, 50);
        t.articulo(ean(2), QStringLiteral("Dos"), 1, 50);
        auto w = abre();
        QWidget otra; // where a window manager may leave the activation
        otra.setWindowTitle(QStringLiteral("otra"));
        Cajero cajero(w.get());
        cajero.planea(kCobro, {}, vbOK);
        cajero.planea(kTotal, {}, vbOK, [&] {
            otra.show();
            otra.activateWindow();
            QTRY_VERIFY(otra.isActiveWindow());
        });
        escanea(ean(1));
        pulsa(Qt::Key_Return);
        pulsa(Qt::Key_F5);
        QTRY_VERIFY(w->isActiveWindow());
        QCOMPARE(QApplication::focusWidget(), caja(*w, 0));
        escanea(ean(2));
        QCOMPARE(caja(*w, 0)->text(), ean(2));
        QVERIFY2(cajero.fallos.isEmpty(), qPrintable(cajero.fallos.join(" | ")));
        QCOMPARE(cajero.vistas, (QStringList{kCobro, kTotal}));
    }
    // A scanner at any pace, stalled or in lumps on a loaded machine, its
    // keys stamped by the keyboard: every article is rung up once, whether
    // scanned into Artículo, into Cantidad or Precio (where a code never
    // becomes a quantity or a price), into a notice, into the amount tendered
    // or into the total window; no amount is stored that was not typed as
    // one. A stall anywhere in a code, before its Enter included, longer
    // than a person's pause between two keys, never cuts it in two.
    void escanerConMarcas_data()
    {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<int>("paso");
        QTest::addColumn<int>("paronEn");
        QTest::addColumn<int>("paron");
        QTest::addColumn<int>("tanda");
        struct Caso {
            QString nombre;
            int paso, paronEn, paron, tanda;
        };
        QList<Caso> casos{
            {"0 ms", 0, -1, 0, 0},
            {"15 ms", 15, -1, 0, 0},
            {"30 ms con paron de 135 ms", 30, 6, 135, 0},
            {"0 ms con paron de 250 ms", 0, 6, 250, 0},
            {"60 ms", 60, -1, 0, 0},
            {"60 ms con paron de 100 ms", 60, 6, 100, 0},
            {"120 ms", 120, -1, 0, 0},
            {"3 ms en dos tandas a 70 ms", 3, -1, 0, 70},
        };
        // Stalls over a person's pause, early in the code and before its Enter.
        for (int paso : {0, 60})
            for (int paron : {200, 250, 290})
                for (int tecla : {2, 3, 6, 13})
                    casos.append({QStringLiteral("%1 ms con paron de %2 ms tras la tecla %3").arg(paso).arg(paron).arg(tecla),
                                  paso, tecla - 1, paron, 0});
        // A stall on top of a slow scanner's own pace: a pause past the
        // silence that lets held keys act, which only what is typed tells.
        for (int paron : {250, 290})
            for (int tecla : {2, 3, 6, 13})
                casos.append({QStringLiteral("60 ms con paron de 60 + %1 ms tras la tecla %2").arg(paron).arg(tecla), 60,
                              tecla - 1, 60 + paron, 0});
        for (const QString& m : MotoresDePrueba())
            for (const Caso& c : casos)
                QTest::newRow(qPrintable(m + QLatin1Char(' ') + c.nombre)) << m << c.paso << c.paronEn << c.paron << c.tanda;
    }
    void escanerConMarcas()
    {
        QFETCH(QString, motor);
        QFETCH(int, paso);
        QFETCH(int, paronEn);
        QFETCH(int, paron);
        QFETCH(int, tanda);
        TiendaCobro t(motor);
        gblnAvisarStock = true;
        gblnMostrarTotal = true;
        gblnPrecioModificable = true;
        const QString cero = QStringLiteral("0041234000015"); // a code whose first six keys read as a quantity
        t.articulo(ean(1), QStringLiteral("Uno"), 1, 50);
        t.articulo(cero, QStringLiteral("Cero"), 2, 2, 1); // at its minimum once one is sold
        for (int i = 3; i <= 7; ++i)
            t.articulo(ean(i), QStringLiteral("Artículo %1").arg(i), i, 50);
        auto w = abre();
        EscanerConMarcas escaner{paso, paronEn, paron, 1000000, tanda > 0 ? 5 : -1, tanda};
        Cajero cajero(w.get());
        cajero.escaner = [&escaner](const QString& codigo) { escaner(codigo); };
        cajero.planea(kStockMinimo, {ean(3), ean(4)}, vbOK);
        cajero.planea(kCobro, {ean(5)}, vbOK);
        cajero.planea(kTotal, {ean(6)}, vbOK);

        escaner(ean(1));
        QCOMPARE(caja(*w, 0)->text(), ean(1));
        caja(*w, 3)->setFocus();
        caja(*w, 3)->selectAll();
        escaner(cero); // into Cantidad
        QCOMPARE(caja(*w, 0)->text(), cero);
        QCOMPARE(caja(*w, 3)->text(), QStringLiteral("1"));
        anotaPersona(*w); // its notice, scanned into
        QTRY_VERIFY(quieta(*w));
        QCOMPARE(caja(*w, 0)->text(), ean(4));
        caja(*w, 1)->setFocus();
        caja(*w, 1)->selectAll();
        escaner(ean(7)); // into Precio
        QCOMPARE(caja(*w, 0)->text(), ean(7));
        QCOMPARE(caja(*w, 1)->text(), QStringLiteral("7,00"));
        anotaPersona(*w);
        pulsa(Qt::Key_F5); // the checkout and the total window, scanned into
        QTRY_VERIFY(quieta(*w));
        anotaPersona(*w);
        pulsa(Qt::Key_F5);
        QTRY_VERIFY(quieta(*w));

        QVERIFY2(cajero.fallos.isEmpty(), qPrintable(cajero.fallos.join(" | ")));
        QCOMPARE(cajero.vistas, (QStringList{kStockMinimo, kCobro, kTotal, kCobro, kTotal}));
        QCOMPARE(lineas(), QStringLiteral("1:%1x1 1:%2x1 1:%3x1 1:%4x1 1:%5x1 2:%6x1 2:%7x1")
                               .arg(ean(1), cero, ean(3), ean(4), ean(7), ean(5), ean(6)));
        // Each line at its article's own price.
        QCOMPARE(Tienda::cuenta(QStringLiteral("TICKETS_ARTICULOS l, ARTICULOS a"),
                                QStringLiteral("a.COD_ARTICULO = l.COD_ARTICULO and l.IMPORTE <> a.PRECIO_VENTA")),
                 0);
        for (int ticket : {1, 2})
            QCOMPARE(Tienda::valor(QStringLiteral("select PAGADO - TOTAL_TICKET from TICKETS where NUM_TICKET = %1").arg(ticket)).toDouble(), 0.0);
    }

    // Keys on a loaded machine: a code stretched by stalls and pauses, a key
    // let go late, a quantity typed by hand just before a scan, or alone.
    // Where the keys' timing tells, it decides; where it cannot, what was
    // typed does. The article waiting in the entry is stored once, with its
    // own price and its quantity (the one typed, if any), and the code is the
    // next entry, rung up once: a code never becomes a quantity or a price,
    // and a quantity keeps every digit typed.
    void codigoOCantidad_data()
    {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<int>("caso");
        const QList<Pulsaciones> casos = pulsaciones();
        for (const QString& m : MotoresDePrueba())
            for (int i = 0; i < casos.size(); ++i)
                QTest::newRow(qPrintable(m + QLatin1Char(' ') + casos[i].nombre)) << m << i;
    }
    void codigoOCantidad()
    {
        QFETCH(QString, motor);
        QFETCH(int, caso);
        const Pulsaciones p = pulsaciones().at(caso);
        Tienda t(motor);
        GuionMensajes guion;
        gblnPrecioModificable = true;
        const QString arroz = ean(1);
        t.articulo(arroz, QStringLiteral("Arroz"), 1.25, 100000);
        for (const char* codigo : {"004321", "006789", "007890", "001234", "005678", "004000", "036000291452", "1234566", "1234", "31234"})
            t.articulo(QString::fromLatin1(codigo), QStringLiteral("Código %1").arg(codigo), 7, 50);
        auto w = abre();
        EscanerConMarcas escaner;
        escaner(arroz);
        QCOMPARE(caja(*w, 0)->text(), arroz);
        caja(*w, p.caja)->setFocus();
        caja(*w, p.caja)->selectAll();

        quint64 marca = escaner.marca + 1000;
        const auto tecla = [&marca](QEvent::Type tipo, QChar c, int despues, bool repetida = false) {
            marca += despues;
            TeclaConMarca(tipo, c == QLatin1Char('\r') ? int(Qt::Key_Return) : TeclaDe(c), QString(c), marca, repetida);
        };
        for (QChar c : p.persona) { // each key let go 40 ms after it went down
            tecla(QEvent::KeyPress, c, c == p.persona.front() ? 0 : 110);
            tecla(QEvent::KeyRelease, c, 40);
        }
        const QString codigo = p.codigo.isEmpty() ? QStringLiteral("\r") : p.codigo + QLatin1Char('\r');
        int despues = p.antes - 40;
        for (qsizetype i = 0; i < codigo.size(); ++i) {
            const int paso = i == p.soltadaTarde ? p.tarde + 4 : p.paradas.value(int(i), p.paso);
            // The X client library marks as a repeat a key let go and pressed
            // again a few milliseconds later (both events).
            const bool otraIgual = paso < 10 && i + 1 < codigo.size() && codigo.at(i + 1) == codigo.at(i);
            const bool repetida = i > 0 && (i - 1 == p.soltadaTarde || (despues < 10 && codigo.at(i - 1) == codigo.at(i)));
            tecla(QEvent::KeyPress, codigo.at(i), despues, repetida);
            tecla(QEvent::KeyRelease, codigo.at(i), i == p.soltadaTarde ? p.tarde : 0, otraIgual || i == p.soltadaTarde);
            despues = i == p.soltadaTarde ? 4 : paso;
        }
        QTRY_VERIFY(quieta(*w));
        const QString cantidad = p.persona.isEmpty() ? QStringLiteral("1") : p.persona;
        if (!p.codigo.isEmpty()) {
            QCOMPARE(caja(*w, 0)->text(), p.codigo);
            QCOMPARE(lineas(), QStringLiteral("1:%1x%2").arg(arroz, cantidad));
        }
        anotaPersona(*w);
        QVERIFY2(guion.textos.isEmpty(), qPrintable(guion.textos.join(" | ")));
        QCOMPARE(lineas(), QStringLiteral("1:%1x%2").arg(arroz, cantidad) + (p.codigo.isEmpty() ? QString() : QStringLiteral(" 1:%1x1").arg(p.codigo)));
        QCOMPARE(Tienda::valor(QStringLiteral("select IMPORTE from TICKETS_ARTICULOS where COD_ARTICULO = '%1'").arg(arroz)).toDouble(), 1.25);
    }

    // A person's keys are never a scan nor part of one: a digit held down in
    // Cantidad (the desktop's repeat, marked or not) is a quantity, and so
    // it stays when a scan follows at once; a digit typed just before a scan
    // stays in its box, the quantity of the article waiting; a quantity
    // typed too long for its box is refused, whatever article has those
    // digits for a code; and a code holding the signs a Spanish layout
    // types with dead keys, or an input method composes, reaches the screen
    // whole.
    void teclasDeUnaPersona_data()
    {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<int>("caso");
        const char* casos[] = {"tecla mantenida", "tecla repetida sin marca", "tecla justo antes del escaneo",
                               "tecla muerta", "texto de un método de entrada", "letra compuesta",
                               "tecla 100 ms antes del escaneo", "tecla 140 ms antes del escaneo",
                               "tecla mantenida con repeticiones sin marca y un escaneo detrás",
                               "cantidad de siete cifras a 120 ms"};
        for (const QString& m : MotoresDePrueba())
            for (int i = 0; i < int(std::size(casos)); ++i)
                QTest::newRow(qPrintable(m + QLatin1Char(' ') + QString::fromUtf8(casos[i]))) << m << i;
    }
    void teclasDeUnaPersona()
    {
        QFETCH(QString, motor);
        QFETCH(int, caso);
        Tienda t(motor);
        GuionMensajes guion;
        const QString conSigno = caso == 5 ? QStringLiteral("X^A12345") : QStringLiteral("AB^12345");
        t.articulo(ean(1), QStringLiteral("Uno"), 1, 50);
        t.articulo(ean(2), QStringLiteral("Dos"), 1, 50);
        t.articulo(conSigno, QStringLiteral("Con signo"), 1, 50);
        t.articulo(QStringLiteral("1234567"), QStringLiteral("Siete cifras"), 1, 50);
        auto w = abre();
        EscanerConMarcas escaner;
        escaner(ean(1));
        QCOMPARE(foco(), caja(*w, 3));
        quint64 marca = escaner.marca + 1000;
        const auto tecla = [&marca](QEvent::Type tipo, int k, const QString& texto, int despues, bool repetida = false) {
            marca += despues;
            TeclaConMarca(tipo, k, texto, marca, repetida);
        };
        QString cantidad = QStringLiteral("1");
        QString entrada;
        QString aviso; // what the person is told, where the quantity does not fit
        const auto escaneaTrasLaPersona = [&](const QString& codigo, int despues) {
            for (qsizetype i = 0; i < codigo.size(); ++i) {
                tecla(QEvent::KeyPress, TeclaDe(codigo.at(i)), QString(codigo.at(i)), i == 0 ? despues : 0);
                tecla(QEvent::KeyRelease, TeclaDe(codigo.at(i)), QString(codigo.at(i)), 0);
            }
            tecla(QEvent::KeyPress, Qt::Key_Return, "\r", 0);
            tecla(QEvent::KeyRelease, Qt::Key_Return, "\r", 0);
        };
        switch (caso) {
        case 0:
        case 1: // '2' held: the repeats every 33 ms, then Enter
            tecla(QEvent::KeyPress, Qt::Key_2, "2", 0);
            for (int i = 0; i < 4; ++i) {
                if (caso == 0)
                    tecla(QEvent::KeyRelease, Qt::Key_2, "2", i == 0 ? 500 : 33, true);
                tecla(QEvent::KeyPress, Qt::Key_2, "2", caso == 0 ? 0 : i == 0 ? 500 : 33, caso == 0);
            }
            tecla(QEvent::KeyRelease, Qt::Key_2, "2", 20);
            tecla(QEvent::KeyPress, Qt::Key_Return, "\r", 20);
            tecla(QEvent::KeyRelease, Qt::Key_Return, "\r", 5);
            cantidad = QStringLiteral("22222");
            break;
        case 2: // '3' typed, and 20 ms later a scan while it is still down
            tecla(QEvent::KeyPress, Qt::Key_3, "3", 0);
            for (QChar c : ean(2)) {
                tecla(QEvent::KeyPress, TeclaDe(c), QString(c), c == ean(2).at(0) ? 20 : 3);
                tecla(QEvent::KeyRelease, TeclaDe(c), QString(c), 0);
                if (c == ean(2).at(5))
                    tecla(QEvent::KeyRelease, Qt::Key_3, "3", 0); // its hand lets go meanwhile
            }
            tecla(QEvent::KeyPress, Qt::Key_Return, "\r", 3);
            tecla(QEvent::KeyRelease, Qt::Key_Return, "\r", 0);
            cantidad = QStringLiteral("3");
            entrada = ean(2);
            break;
        case 6:
        case 7: // '4' typed, and 100 or 140 ms later a scan
            tecla(QEvent::KeyPress, Qt::Key_4, "4", 0);
            tecla(QEvent::KeyRelease, Qt::Key_4, "4", 30);
            escaneaTrasLaPersona(ean(2), caso == 6 ? 70 : 110);
            cantidad = QStringLiteral("4");
            entrada = ean(2);
            break;
        case 8: // '2' held, a loaded desktop marking some repeats and not others, then a scan
            tecla(QEvent::KeyPress, Qt::Key_2, "2", 0);
            for (int i = 0; i < 4; ++i) {
                const bool marcada = i % 2 == 0;
                tecla(QEvent::KeyRelease, Qt::Key_2, "2", i == 0 ? 500 : 33, marcada);
                tecla(QEvent::KeyPress, Qt::Key_2, "2", 0, marcada);
            }
            tecla(QEvent::KeyRelease, Qt::Key_2, "2", 20);
            escaneaTrasLaPersona(ean(2), 60);
            cantidad = QStringLiteral("22222");
            entrada = ean(2);
            break;
        case 9: // a quantity one digit longer than its box, at a person's pace
            for (QChar c : QStringLiteral("1234567")) {
                tecla(QEvent::KeyPress, TeclaDe(c), QString(c), 80);
                tecla(QEvent::KeyRelease, TeclaDe(c), QString(c), 40);
            }
            tecla(QEvent::KeyPress, Qt::Key_Return, "\r", 80);
            tecla(QEvent::KeyRelease, Qt::Key_Return, "\r", 20);
            cantidad.clear();
            entrada = ean(1);
            aviso = QStringLiteral("La cantidad debe estar entre");
            break;
        default: // the sign a dead key, an input method's text, or one letter with the next
            for (int i = 0; i < conSigno.size(); ++i) {
                const QChar c = conSigno.at(i);
                if (c == QLatin1Char('^') && caso == 3) {
                    tecla(QEvent::KeyPress, Qt::Key_Dead_Circumflex, QString(), 3);
                    tecla(QEvent::KeyRelease, Qt::Key_Dead_Circumflex, QString(), 0);
                } else if (c == QLatin1Char('^')) {
                    marca += 6; // the dead key and the next go to the method
                    ComponeTexto(caso == 4 ? QStringLiteral("^") : QStringLiteral("Â"));
                    if (caso == 5)
                        ++i;
                } else {
                    tecla(QEvent::KeyPress, TeclaDe(c), QString(c), 3);
                    tecla(QEvent::KeyRelease, TeclaDe(c), QString(c), 0);
                }
            }
            tecla(QEvent::KeyPress, Qt::Key_Return, "\r", 3);
            tecla(QEvent::KeyRelease, Qt::Key_Return, "\r", 0);
            entrada = conSigno;
        }
        QTRY_VERIFY(quieta(*w));
        if (aviso.isEmpty()) {
            QVERIFY2(guion.textos.isEmpty(), qPrintable(guion.textos.join(" | ")));
            QCOMPARE(lineas(), QStringLiteral("1:%1x%2").arg(ean(1), cantidad));
        } else {
            QCOMPARE(guion.textos.size(), 1);
            QVERIFY2(guion.textos[0].startsWith(aviso), qPrintable(guion.textos[0]));
            QCOMPARE(lineas(), QString());
        }
        QCOMPARE(caja(*w, 0)->text(), entrada);
    }

    // A scan made while the notice of a ticket left unclosed is up, as the
    // sale screen opens, is held as at any window in front of it: the
    // notice waits for the cashier, and the article is the first entry.
    void escaneoEnElAvisoDeApertura_data() { QTest::addColumn<QString>("motor"); FilasPorMotor(); }
    void escaneoEnElAvisoDeApertura()
    {
        QFETCH(QString, motor);
        Tienda t(motor);
        t.articulo(ean(1), QStringLiteral("Uno"), 1, 50);
        t.articulo(ean(2), QStringLiteral("Dos"), 1, 50);
        Tienda::ticket(2026, 1); // left by a crash, with a line
        Tienda::linea(2026, 1, ean(2), 1, 1);
        Cajero cajero(nullptr);
        cajero.planea(kReparacion, {ean(1)}, vbOK);
        auto w = abre();
        QTRY_VERIFY(quieta(*w));
        QCOMPARE(caja(*w, 0)->text(), ean(1));
        anotaPersona(*w);

        QVERIFY2(cajero.fallos.isEmpty(), qPrintable(cajero.fallos.join(" | ")));
        QCOMPARE(cajero.vistas, QStringList{kReparacion});
        QCOMPARE(lineas(), QStringLiteral("1:%1x1").arg(ean(1)));
        QCOMPARE(Tienda::stock(ean(2)), 50);
    }

    // A window opened from the sale screen or the checkout never takes a
    // scan: not the tax-id look-up, the new-customer window, the customer
    // list's popup or the article look-up with the caret in its grid. The
    // scan is the next article once the window has gone.
    void ventanasDelante_data()
    {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<QString>("ventana");
        for (const QString& m : MotoresDePrueba())
            for (const QString& v : {kDNI, kNuevoCliente, QStringLiteral("[lista de clientes]"), kBuscar})
                QTest::newRow(qPrintable(m + QLatin1Char(' ') + v)) << m << v;
    }
    void ventanasDelante()
    {
        QFETCH(QString, motor);
        QFETCH(QString, ventana);
        TiendaCobro t(motor);
        gblnMostrarTotal = false;
        t.articulo(ean(1), QStringLiteral("Uno"), 1, 50);
        t.articulo(ean(2), QStringLiteral("Dos"), 1, 50);
        auto w = abre();
        EscanerConMarcas escaner{60};
        Cajero cajero(w.get());
        cajero.escaner = [&escaner](const QString& codigo) { escaner(codigo); };
        escaner(ean(1));
        anotaPersona(*w);
        const bool enCobro = ventana != kBuscar;
        QWidget* cobro = nullptr;
        if (!enCobro) {
            cajero.planea(kBuscar, {ean(2)}, vbCancel, [] {
                QApplication::activeModalWidget()->findChild<QTableView*>(QStringLiteral("DBGridDatos"))->setFocus();
            });
            PausaDeMano();
            pulsa(Qt::Key_F3);
        } else {
            // The window opened from the checkout, scanned into while it is
            // up and then closed by the cashier's Esc.
            const auto escaneaDentro = [&] {
                QWidget* v = QApplication::activeModalWidget();
                if (ventana != QStringLiteral("[lista de clientes]")) {
                    QVERIFY(v && v != cobro);
                    QVERIFY(QTest::qWaitFor([v] { return v->focusWidget() != nullptr; }));
                } else {
                    QVERIFY(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }));
                    v = QApplication::activePopupWidget();
                }
                escaner(ean(2));
                QVERIFY2(v->isVisible(), "la ventana respondida por el escaneo");
                PausaDeMano();
                QTest::keyClick(TieneElTeclado(), Qt::Key_Escape);
            };
            cajero.planea(kCobro, {}, vbOK, [&] {
                cobro = QApplication::activeModalWidget();
                if (ventana == QStringLiteral("[lista de clientes]")) {
                    qobject_cast<VentasCobrarFrm*>(cobro)->CmbCli->showPopup();
                    escaneaDentro();
                    return;
                }
                QTimer::singleShot(0, escaneaDentro); // once it is up: it runs its own loop
                QTest::keyClick(cobro->focusWidget(), ventana == kDNI ? Qt::Key_F9 : Qt::Key_N,
                                ventana == kDNI ? Qt::NoModifier : Qt::ControlModifier);
            });
            PausaDeMano();
            pulsa(Qt::Key_F5);
        }
        QTRY_VERIFY(quieta(*w));
        QCOMPARE(caja(*w, 0)->text(), ean(2));
        anotaPersona(*w);

        QVERIFY2(cajero.fallos.isEmpty(), qPrintable(cajero.fallos.join(" | ")));
        QCOMPARE(lineas(), QStringLiteral("1:%1x1 %2:%3x1").arg(ean(1)).arg(enCobro ? 2 : 1).arg(ean(2)));
        if (enCobro)
            QCOMPARE(Tienda::valor(QStringLiteral("select COD_CLIENTE from TICKETS where NUM_TICKET = 1")).toString(),
                     gstrClienteDefecto);
    }

    // A scan held while a question is up is not handed over while the line
    // asked about waits, inside its transaction, for a price run on another
    // till: it comes once that line is stored, with no question asked meanwhile.
    void esperaAlCambioDePrecios_data() { FilaDelServidor(); }
    void esperaAlCambioDePrecios()
    {
        QFETCH(QString, motor);
        Tienda t(motor);
        gblnAvisarStock = true;
        t.articulo(ean(1), QStringLiteral("Uno"), 1, 2, 1); // at its minimum once one is sold
        t.articulo(ean(2), QStringLiteral("Dos"), 1, 50);
        t.articulo(ean(3), QStringLiteral("Tres"), 1, 50);
        auto w = abre();
        Cajero cajero(w.get());
        cajero.planea(kStockMinimo, {ean(2), ean(3)}, vbOK);
        escanea(ean(1));
        Conexion cambio; // a price run on another till, ended a while after the line meets it
        cambio.Open(t.bd.origen());
        cambio.BeginTrans();
        cambio.Consulta(cambio.dialecto().BloqueoTransaccion(ClaveCambioPrecios));
        QStringList avisos;
        InstalaAvisoEspera([&](const QString& texto) {
            avisos << texto;
            QTimer::singleShot(300, [&cambio] { cambio.RollbackTrans(); });
        });
        const auto quita = qScopeGuard([] { InstalaAvisoEspera(nullptr); });
        anotaPersona(*w);
        QTRY_VERIFY(quieta(*w));
        anotaPersona(*w);

        QVERIFY2(cajero.fallos.isEmpty(), qPrintable(cajero.fallos.join(" | ")));
        QCOMPARE(cajero.vistas, QStringList{kStockMinimo});
        QCOMPARE(avisos, QStringList{QStringLiteral("Esperando a que termine el cambio de precios…")});
        QCOMPARE(lineas(), QStringLiteral("1:%1x1 1:%2x1 1:%3x1").arg(ean(1), ean(2), ean(3)));
        QVERIFY(!gConexion->EnTransaccion());
    }
};

QTEST_MAIN(TestEscaneo)
#include "tst_escaneo.moc"
