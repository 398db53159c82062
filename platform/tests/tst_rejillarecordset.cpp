#include "platform/Conexion.h"
#include "platform/ModeloRecordset.h"
#include "platform/Recordset.h"
#include "platform/RejillaRecordset.h"
#include "testsupport/Entorno.h"
#include "testsupport/PuertaCuenta.h"
#include "testsupport/RatonBarra.h"

#include <QHeaderView>
#include <QProxyStyle>
#include <QScreen>
#include <QSqlDriver>
#include <QScrollBar>
#include <QSet>
#include <QSignalSpy>
#include <QStyleFactory>
#include <QTest>
#include <QThreadPool>
#include <QWheelEvent>
#include <future>
#include <sqlite3.h>
#include <thread>

namespace {
// A desktop style that scrolls item views a pixel at a time, as several do.
class EstiloPorPixeles : public QProxyStyle {
public:
    EstiloPorPixeles() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}
    int styleHint(StyleHint pista, const QStyleOption* opcion, const QWidget* widget, QStyleHintReturn* vuelta) const override
    {
        if (pista == SH_ItemView_ScrollMode)
            return QAbstractItemView::ScrollPerPixel;
        return QProxyStyle::styleHint(pista, opcion, widget, vuelta);
    }
};
}

// The grid of a long list reaches every row of the list, in order, by the
// keys, the wheel, its one scroll bar and the recordset's own moves, on both
// engines.
class TestRejillaRecordset : public QObject {
    Q_OBJECT

    std::unique_ptr<EntornoPrueba> entorno;
    std::unique_ptr<BaseDatosPrueba> bd;
    std::unique_ptr<QStyle> estilo; // the grid's, when the test gives it one
    static constexpr int kFilas = 1000;

    std::unique_ptr<Recordset> rs;
    std::unique_ptr<RejillaRecordset> grid;
    ModeloRecordset* modelo = nullptr;
    QList<int> enOrden; // the IDs in the list's order

    // The table grown to `filas` rows in one statement.
    void llenaHasta(int filas)
    {
        bd->conexion().Execute(QStringLiteral("INSERT INTO T (ID, NOMBRE) WITH RECURSIVE n(i) AS (SELECT %1 UNION ALL SELECT i + 1 FROM n "
                                              "WHERE i < %2) SELECT i, 'M' || i FROM n")
                                   .arg(kFilas + 1)
                                   .arg(filas));
    }

    void abre()
    {
        rs = std::make_unique<Recordset>();
        rs->ClaveFilas = QStringList{QStringLiteral("ID")};
        rs->Open(QStringLiteral("select ID, NOMBRE from T order by NOMBRE, ID"), bd->conexion());
        enOrden.clear();
        for (const auto& f : bd->conexion().Consulta(QStringLiteral("select ID from T order by NOMBRE, ID")).filas)
            enOrden << f[0].toInt();
        grid = std::make_unique<RejillaRecordset>();
        grid->resize(400, 300);
        if (estilo)
            grid->setStyle(estilo.get());
        modelo = new ModeloRecordset(rs.get(), grid.get());
        modelo->EnlazaGrid(grid.get());
        grid->show();
        QVERIFY(QTest::qWaitForWindowExposed(grid.get()));
        esperaLaCuenta();
    }
    // The count known, and taken by the grid.
    void esperaLaCuenta()
    {
        QTRY_VERIFY(rs->CuentaConocida());
        QTRY_COMPARE(modelo->rowCount(), rs->RecordCount());
        QCoreApplication::processEvents();
    }
    int idActual() const { return modelo->data(grid->currentIndex().siblingAtColumn(0), Qt::EditRole).toInt(); }
    int posicionActual() const { return grid->currentIndex().row(); }
    int idArriba() const { return modelo->data(grid->indexAt(QPoint(1, 1)).siblingAtColumn(0), Qt::EditRole).toInt(); }
    // The grid's current row is the recordset's, and shows that row.
    void alaPar(int posicion)
    {
        QVERIFY(grid->currentIndex().isValid());
        QCOMPARE(posicionActual(), posicion);
        QCOMPARE(rs->AbsolutePosition(), posicion + 1);
        QCOMPARE(idActual(), enOrden.at(posicion));
        QCOMPARE(rs->Campo(QStringLiteral("ID")).toInt(), enOrden.at(posicion));
        QVERIFY(grid->viewport()->rect().intersects(grid->visualRect(grid->currentIndex())));
    }

    // The last row asked for just as the count, ended in the background,
    // waits to land: the rows the recordset reads until it has landed.
    void ultimaAlLlegarLaCuenta(QTableView& vista, Recordset& r, quint64& leidas)
    {
        PuertaCuenta puerta;
        r.ClaveFilas = QStringList{QStringLiteral("ID")};
        r.Open(QStringLiteral("select ID, NOMBRE from T order by NOMBRE, ID"), bd->conexion());
        vista.resize(400, 300);
        (new ModeloRecordset(&r, &vista))->EnlazaGrid(&vista);
        vista.show();
        QVERIFY(QTest::qWaitForWindowExposed(&vista));
        QTRY_COMPARE(puerta.Llegadas(), 1);
        QCoreApplication::processEvents();
        puerta.Abre(1);
        QThreadPool::globalInstance()->waitForDone();
        const quint64 antes = Conexion::FilasLeidas();
        r.MoveLast();
        QTRY_VERIFY(r.CuentaConocida());
        QCoreApplication::processEvents();
        leidas = Conexion::FilasLeidas() - antes;
        QCOMPARE(r.AbsolutePosition(), kFilas);
        QCOMPARE(vista.currentIndex().row(), kFilas - 1);
    }

    // Ctrl+End and Ctrl+Home take the grid and its bar to the list's ends.
    void aLosExtremos(const QScrollBar* barra)
    {
        QTest::keyClick(grid.get(), Qt::Key_End, Qt::ControlModifier);
        alaPar(kFilas - 1);
        QCOMPARE(barra->value(), barra->maximum());
        QTest::keyClick(grid.get(), Qt::Key_Home, Qt::ControlModifier);
        alaPar(0);
        QCOMPARE(barra->value(), 0);
    }

private slots:
    void init()
    {
        QFETCH(QString, motor);
        entorno = std::make_unique<EntornoPrueba>();
        bd = std::make_unique<BaseDatosPrueba>(motor, entorno->carpeta());
        Conexion& c = bd->conexion();
        c.Execute(QStringLiteral("CREATE TABLE T (ID %1 NOT NULL PRIMARY KEY, NOMBRE %2)")
                      .arg(c.dialecto().TipoEntero(), c.dialecto().TipoTexto(20)));
        QStringList valores;
        // Names repeat and run against the ids: the order is not the ids'.
        for (int i = 1; i <= kFilas; ++i)
            valores << QStringLiteral("(%1, 'N%2')").arg(i).arg((kFilas - i) / 3, 4, 10, QLatin1Char('0'));
        c.Execute(QStringLiteral("INSERT INTO T VALUES ") + valores.join(QLatin1Char(',')));
    }
    void cleanup()
    {
        grid.reset();
        estilo.reset();
        rs.reset();
        bd.reset();
        entorno.reset();
    }

    void unaBarraParaTodaLaLista_data()
    {
        QTest::addColumn<QString>("motor");
        FilasPorMotor();
    }
    void unaBarraParaTodaLaLista()
    {
        abre();
        // Told of every row, each as high as the others; the bar on top at
        // the grid's edge is the view's own, over the whole list.
        QCOMPARE(grid->verticalHeader()->count(), kFilas);
        QCOMPARE(grid->verticalHeader()->sectionResizeMode(0), QHeaderView::Fixed);
        QScrollBar* barra = RatonBarra::BarraArriba(*grid);
        QCOMPARE(barra, grid->verticalScrollBar());
        alaPar(0);
        aLosExtremos(barra);
    }

    // The thumb dragged with the mouse takes the list where it is let go,
    // the first time after the list is loaded, reopened or read again:
    // the middle, the end, back to the top.
    void elPulgarLlevaDondeSeSuelta_data()
    {
        QTest::addColumn<QString>("motor");
        FilasPorMotor();
    }
    void elPulgarLlevaDondeSeSuelta()
    {
        constexpr int filas = 20000;
        llenaHasta(filas);
        abre();
        QCOMPARE(enOrden.size(), filas);
        grid->resize(800, 500);
        QCoreApplication::processEvents();
        const auto arrastres = [&](const char* cuando) {
            for (double fraccion : {0.5, 1.0, 0.0}) {
                QScrollBar* barra = RatonBarra::BarraArriba(*grid);
                QVERIFY2(barra, cuando);
                RatonBarra::ArrastraPulgar(*barra, fraccion);
                QCoreApplication::processEvents();
                // What the user sees: the row at the top, and where the thumb lies.
                const int arriba = int(enOrden.indexOf(idArriba()));
                const int ultima = int(enOrden.indexOf(modelo->data(grid->indexAt(QPoint(1, grid->viewport()->height() - 2)), Qt::EditRole).toInt()));
                const int alaVista = ultima - arriba + 1;
                const QString que = QStringLiteral("%1, thumb let go at %2: rows %3 to %4 shown").arg(QLatin1String(cuando)).arg(fraccion).arg(arriba).arg(ultima);
                if (fraccion == 0.0) {
                    QVERIFY2(arriba == 0, qPrintable(que));
                } else if (fraccion == 1.0) {
                    QVERIFY2(ultima == filas - 1, qPrintable(que));
                } else {
                    // Within the rows a pixel of the groove stands for.
                    const int porPixel = filas / std::max(1, RatonBarra::Parte(*barra, QStyle::SC_ScrollBarGroove).height()) + 1;
                    QVERIFY2(std::abs(arriba - int(fraccion * (filas - alaVista))) <= 2 * porPixel, qPrintable(que));
                }
                const QRect pulgar = RatonBarra::Parte(*barra, QStyle::SC_ScrollBarSlider);
                const QRect surco = RatonBarra::Parte(*barra, QStyle::SC_ScrollBarGroove);
                const double enSurco = double(pulgar.top() - surco.top()) / std::max(1, surco.height() - pulgar.height());
                QVERIFY2(std::abs(enSurco - fraccion) < 0.02, qPrintable(que + QStringLiteral(", thumb at %1").arg(enSurco)));
            }
        };
        arrastres("loaded");
        if (QTest::currentTestFailed())
            return;
        rs->Open(rs->Source(), bd->conexion());
        esperaLaCuenta();
        arrastres("reopened");
        if (QTest::currentTestFailed())
            return;
        rs->Requery();
        esperaLaCuenta();
        arrastres("read again");
    }

    // Every row in turn, one key at a time or a page at a time, both ways.
    void lasTeclasRecorrenLaListaEntera_data()
    {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<int>("tecla");
        for (const QString& motor : MotoresDePrueba()) {
            QTest::addRow("%s abajo", qPrintable(motor)) << motor << int(Qt::Key_Down);
            QTest::addRow("%s página abajo", qPrintable(motor)) << motor << int(Qt::Key_PageDown);
            QTest::addRow("%s arriba", qPrintable(motor)) << motor << int(Qt::Key_Up);
            QTest::addRow("%s página arriba", qPrintable(motor)) << motor << int(Qt::Key_PageUp);
        }
    }
    void lasTeclasRecorrenLaListaEntera()
    {
        QFETCH(int, tecla);
        abre();
        const bool haciaArriba = tecla == Qt::Key_Up || tecla == Qt::Key_PageUp;
        if (haciaArriba)
            QTest::keyClick(grid.get(), Qt::Key_End, Qt::ControlModifier);
        const int fin = haciaArriba ? 0 : kFilas - 1;
        int anterior = posicionActual();
        int pasos = 0;
        while (posicionActual() != fin && pasos++ < kFilas) {
            QTest::keyClick(grid.get(), Qt::Key(tecla));
            QCoreApplication::processEvents();
            const int ahora = posicionActual();
            QVERIFY2(haciaArriba ? ahora < anterior : ahora > anterior, qPrintable(QStringLiteral("%1 → %2").arg(anterior).arg(ahora)));
            if (tecla == Qt::Key_Down || tecla == Qt::Key_Up)
                QCOMPARE(std::abs(ahora - anterior), 1);
            alaPar(ahora);
            anterior = ahora;
        }
        QCOMPARE(posicionActual(), fin);
    }

    // The bar and the wheel take the grid anywhere in the list; the keys go
    // on from the row the grid is at, wherever the bar left the rows shown.
    void laBarraYLaRuedaLleganATodaLaLista_data()
    {
        QTest::addColumn<QString>("motor");
        FilasPorMotor();
    }
    void laBarraYLaRuedaLleganATodaLaLista()
    {
        abre();
        QScrollBar* barra = grid->verticalScrollBar();
        for (int valor : {500, 10, barra->maximum(), 937, 0, 250}) {
            barra->setValue(valor);
            QCoreApplication::processEvents();
            QCOMPARE(barra->value(), valor);
            if (valor < barra->maximum())
                QCOMPARE(idArriba(), enOrden.at(valor));
            else // at the end the last row is shown whole at the bottom
                QCOMPARE(modelo->data(grid->indexAt(QPoint(1, grid->viewport()->height() - 2)), Qt::EditRole).toInt(), enOrden.last());
        }
        // Far from the row the grid is at: a key goes on from that row.
        QTest::keyClick(grid.get(), Qt::Key_Down);
        alaPar(1);

        // A row picked where the bar went.
        barra->setValue(700);
        QCoreApplication::processEvents();
        grid->setCurrentIndex(grid->indexAt(QPoint(1, 1)));
        alaPar(700);
        QTest::keyClick(grid.get(), Qt::Key_Down);
        alaPar(701);

        // The wheel, a notch at a time, down past the first few hundred rows.
        barra->setValue(0);
        QCoreApplication::processEvents();
        int antes = 0;
        for (int i = 0; i < 100; ++i) {
            const QPointF punto(grid->viewport()->rect().center());
            QWheelEvent rueda(punto, grid->viewport()->mapToGlobal(punto), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(grid->viewport(), &rueda);
            QCoreApplication::processEvents();
            QVERIFY(barra->value() > antes);
            QCOMPARE(idArriba(), enOrden.at(barra->value()));
            antes = barra->value();
        }
        QVERIFY(antes > 200);
    }

    // The rows the bar took the grid to stay in view, and the grid's row
    // stays the recordset's, when the grid is resized or takes the focus
    // (its window is brought forward): only a key goes back to that row.
    void laBarraQuedaDondeLaDejaron_data()
    {
        QTest::addColumn<QString>("motor");
        FilasPorMotor();
    }
    void laBarraQuedaDondeLaDejaron()
    {
        abre();
        rs->Move(700);
        QCoreApplication::processEvents();
        alaPar(700);
        QScrollBar* barra = grid->verticalScrollBar();
        for (int valor : {0, 400}) {
            barra->setValue(valor);
            QCoreApplication::processEvents();
            const int arriba = idArriba();
            QCOMPARE(arriba, enOrden.at(valor));
            for (const QSize& tam : {QSize(400, 500), QSize(120, 300), QSize(400, 300)}) {
                grid->resize(tam);
                QCoreApplication::processEvents();
                QCOMPARE(idArriba(), arriba);
            }
            for (Qt::FocusReason razon : {Qt::ActiveWindowFocusReason, Qt::TabFocusReason, Qt::MouseFocusReason}) {
                QFocusEvent sale(QEvent::FocusOut, razon);
                QCoreApplication::sendEvent(grid.get(), &sale);
                QFocusEvent entra(QEvent::FocusIn, razon);
                QCoreApplication::sendEvent(grid.get(), &entra);
                QCoreApplication::processEvents();
                QCOMPARE(idArriba(), arriba);
                QCOMPARE(barra->value(), valor);
                QCOMPARE(rs->AbsolutePosition(), 701);
            }
        }
        QTest::keyClick(grid.get(), Qt::Key_Down);
        alaPar(701);
    }

    // Under a style that scrolls item views by pixels the grid still
    // scrolls by rows: its bar's places are rows of the list.
    void unEstiloQueDesplazaPorPixeles_data()
    {
        QTest::addColumn<QString>("motor");
        FilasPorMotor();
    }
    void unEstiloQueDesplazaPorPixeles()
    {
        estilo = std::make_unique<EstiloPorPixeles>();
        abre();
        QScrollBar* barra = grid->verticalScrollBar();
        aLosExtremos(barra);
        if (QTest::currentTestFailed())
            return;
        for (int i = 1; i <= 100; ++i) {
            QTest::keyClick(grid.get(), Qt::Key_Down);
            QCoreApplication::processEvents();
            alaPar(i);
        }
        for (int valor : {500, 10, 937}) {
            barra->setValue(valor);
            QCoreApplication::processEvents();
            QCOMPARE(idArriba(), enOrden.at(valor));
        }
    }

    // The whole list walked one row at a time while another till stores,
    // deletes and re-sorts rows: a row
    // left alone is shown once, a re-sorted one at most once at each place
    // it had, and nothing that was never stored.
    void otraCajaEscribeMientrasSeRecorre_data()
    {
        QTest::addColumn<QString>("motor");
        FilasPorMotor();
    }
    void otraCajaEscribeMientrasSeRecorre()
    {
        abre();
        Conexion otra;
        otra.Open(bd->origen());
        QSet<int> guardadas(enOrden.begin(), enOrden.end()), tocadas;
        QHash<int, int> resorteadas;
        int siguiente = 5000;
        int paso = 0;
        const auto escribe = [&] {
            otra.BeginTrans();
            for (int k = 0; k < 3; ++k, ++siguiente) {
                otra.Execute(QStringLiteral("INSERT INTO T VALUES (%1, 'N%2')").arg(siguiente).arg((siguiente * 7) % 400, 4, 10, QLatin1Char('0')));
                guardadas.insert(siguiente);
            }
            for (int k = 0; k < 3; ++k) {
                const int id = 1 + (paso * 37 + k * 311) % kFilas;
                if (tocadas.contains(id))
                    continue;
                tocadas.insert(id);
                if (k < 2) {
                    otra.Execute(QStringLiteral("DELETE FROM T WHERE ID = %1").arg(id));
                } else {
                    ++resorteadas[id];
                    otra.Execute(QStringLiteral("UPDATE T SET NOMBRE = 'N%1' WHERE ID = %2").arg((id * 13) % 400, 4, 10, QLatin1Char('0')).arg(id));
                }
            }
            otra.CommitTrans();
        };
        QHash<int, int> vistas;
        ++vistas[idActual()];
        for (int anterior = -1; posicionActual() != anterior;) {
            anterior = posicionActual();
            if (++paso % 25 == 0)
                escribe();
            QTest::keyClick(grid.get(), Qt::Key_Down);
            QCoreApplication::processEvents();
            QVERIFY(grid->currentIndex().isValid());
            if (posicionActual() != anterior)
                ++vistas[idActual()];
        }
        QVERIFY2(paso > kFilas, "the walk ended early");
        for (auto v = vistas.cbegin(); v != vistas.cend(); ++v) {
            QVERIFY2(guardadas.contains(v.key()), qPrintable(QStringLiteral("ID %1 never stored").arg(v.key())));
            QVERIFY2(v.value() <= 1 + resorteadas.value(v.key()), qPrintable(QStringLiteral("ID %1 shown %2 times").arg(v.key()).arg(v.value())));
        }
        for (int id : enOrden)
            if (!tocadas.contains(id))
                QVERIFY2(vistas.contains(id), qPrintable(QStringLiteral("ID %1 never shown").arg(id)));
    }

    // The thumb held at the top of a long list while the rows there are
    // read, after another till stored rows before those held: let go, the
    // list shows its first row.
    void elPulgarArribaMuestraLaPrimera_data()
    {
        QTest::addColumn<QString>("motor");
        FilasPorMotor();
    }
    void elPulgarArribaMuestraLaPrimera()
    {
        constexpr int filas = 20000;
        llenaHasta(filas);
        abre();
        // Far from the top, the first rows out of those held: the current
        // row among them, then places further down, the last near the top.
        QScrollBar* barra = grid->verticalScrollBar();
        barra->setValue(10000);
        QCoreApplication::processEvents();
        grid->setCurrentIndex(grid->indexAt(QPoint(1, 1)));
        for (int valor : {2000, 4000, 6000, 8000, 12000, 14000, 16000, 18000, 3000, 5000, 850}) {
            barra->setValue(valor);
            QCoreApplication::processEvents();
        }
        {
            Conexion otra;
            otra.Open(bd->origen());
            otra.Execute(QStringLiteral("INSERT INTO T VALUES (30001, 'A1'), (30002, 'A2')"));
        }
        RatonBarra::ArrastraPulgar(*RatonBarra::BarraArriba(*grid), 0.0, [] {
            for (int i = 0; i < 5; ++i)
                QCoreApplication::processEvents();
        });
        QCoreApplication::processEvents();
        QCOMPARE(barra->value(), 0);
        QCOMPARE(idArriba(), 30001);
    }

    // The current row at an end of the list, another till stores rows
    // beyond it (before the first row, after the last): the keys and the
    // thumb at that end reach them, and the grid's row stays the
    // recordset's.
    void lasFilasGuardadasEnLosExtremosSeAlcanzan_data()
    {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<QString>("accion");
        for (const QString& motor : MotoresDePrueba())
            for (const char* accion : {"Ctrl+Home", "Up", "thumb top", "Ctrl+End", "Down", "thumb bottom"})
                QTest::addRow("%s %s", qPrintable(motor), accion) << motor << QString::fromLatin1(accion);
    }
    void lasFilasGuardadasEnLosExtremosSeAlcanzan()
    {
        QFETCH(QString, accion);
        abre();
        const bool alFinal = accion == QLatin1String("Ctrl+End") || accion == QLatin1String("Down") || accion == QLatin1String("thumb bottom");
        if (alFinal)
            QTest::keyClick(grid.get(), Qt::Key_End, Qt::ControlModifier);
        const int actual = alFinal ? kFilas - 1 : 0;
        alaPar(actual);
        const int idAntes = idActual();
        constexpr int nuevas = 12;
        {
            Conexion otra;
            otra.Open(bd->origen());
            QStringList valores;
            for (int k = 1; k <= nuevas; ++k)
                valores << QStringLiteral("(%1, '%2%3')").arg(5000 + k).arg(alFinal ? 'Z' : 'A').arg(k, 2, 10, QLatin1Char('0'));
            otra.Execute(QStringLiteral("INSERT INTO T VALUES ") + valores.join(QLatin1Char(',')));
        }
        enOrden.clear();
        for (const auto& f : bd->conexion().Consulta(QStringLiteral("select ID from T order by NOMBRE, ID")).filas)
            enOrden << f[0].toInt();
        if (accion.startsWith(QLatin1String("thumb"))) {
            for (double fraccion : {0.5, alFinal ? 1.0 : 0.0}) {
                RatonBarra::ArrastraPulgar(*RatonBarra::BarraArriba(*grid), fraccion);
                for (int i = 0; i < 3; ++i)
                    QCoreApplication::processEvents();
            }
            const int abajo = modelo->data(grid->indexAt(QPoint(1, grid->viewport()->height() - 2)).siblingAtColumn(0), Qt::EditRole).toInt();
            if (alFinal)
                QCOMPARE(abajo, enOrden.last());
            else
                QCOMPARE(idArriba(), enOrden.first());
            // The current row is the one it was, where the rows read put it.
            QCOMPARE(idActual(), idAntes);
            QCOMPARE(rs->Campo(QStringLiteral("ID")).toInt(), idAntes);
            QCOMPARE(rs->AbsolutePosition(), posicionActual() + 1);
            QCOMPARE(posicionActual(), int(enOrden.indexOf(idAntes)));
        } else {
            const QHash<QString, QPair<int, Qt::KeyboardModifiers>> teclas{
                {QStringLiteral("Ctrl+Home"), {Qt::Key_Home, Qt::ControlModifier}}, {QStringLiteral("Up"), {Qt::Key_Up, Qt::NoModifier}},
                {QStringLiteral("Ctrl+End"), {Qt::Key_End, Qt::ControlModifier}}, {QStringLiteral("Down"), {Qt::Key_Down, Qt::NoModifier}}};
            QTest::keyClick(grid.get(), Qt::Key(teclas[accion].first), teclas[accion].second);
            QCoreApplication::processEvents();
            // The list's end, or the row next to the one the grid was at.
            const int esperada = accion == QLatin1String("Ctrl+Home") ? 0
                               : accion == QLatin1String("Ctrl+End")  ? kFilas + nuevas - 1
                               : accion == QLatin1String("Up")        ? nuevas - 1
                                                                      : kFilas;
            alaPar(esperada);
            if (QTest::currentTestFailed())
                return;
        }
        QCoreApplication::processEvents();
        QCOMPARE(modelo->rowCount(), kFilas + nuevas);
        QCOMPARE(rs->RecordCount(), kFilas + nuevas);
    }

    // Another till re-sorts a row held a little above the end of the rows
    // held; the pages read after it show it once, where it now sorts.
    void unaFilaReordenadaSeVeUnaVez_data()
    {
        QTest::addColumn<QString>("motor");
        FilasPorMotor();
    }
    void unaFilaReordenadaSeVeUnaVez()
    {
        abre();
        rs->Move(85);
        QCoreApplication::processEvents();
        alaPar(85);
        const int movida = enOrden.at(96);
        {
            Conexion otra;
            otra.Open(bd->origen());
            const QString tras = otra.Consulta(QStringLiteral("SELECT NOMBRE FROM T WHERE ID = %1").arg(enOrden.at(101))).filas[0][0].toString()
                + QLatin1Char('X');
            otra.Execute(QStringLiteral("UPDATE T SET NOMBRE = '%1' WHERE ID = %2").arg(tras).arg(movida));
        }
        int vecesMovida = 0;
        for (int pagina = 0; pagina < 4; ++pagina) {
            QTest::keyClick(grid.get(), Qt::Key_PageDown);
            for (int i = 0; i < 3; ++i)
                QCoreApplication::processEvents();
            QList<int> vistos;
            for (int y = 1; y < grid->viewport()->height(); y += grid->verticalHeader()->defaultSectionSize()) {
                const QModelIndex i = grid->indexAt(QPoint(1, y));
                if (i.isValid())
                    vistos << modelo->data(i.siblingAtColumn(0), Qt::EditRole).toInt();
            }
            const QSet<int> distintos(vistos.begin(), vistos.end());
            QVERIFY2(distintos.size() == vistos.size(), qPrintable(QStringLiteral("page %1 shows a row twice").arg(pagina)));
            vecesMovida += int(vistos.contains(movida));
        }
        QVERIFY(vecesMovida >= 1);
    }

    // A move of the recordset (a find, a bookmark) far from the rows shown
    // takes the grid there.
    void laRejillaVaDondeVaElRecordset_data()
    {
        QTest::addColumn<QString>("motor");
        FilasPorMotor();
    }
    void laRejillaVaDondeVaElRecordset()
    {
        abre();
        QSignalSpy filas(modelo, &ModeloRecordset::FilaCambiada);
        for (int posicion : {700, 702, 3, 999, 480}) {
            rs->Move(posicion);
            QCoreApplication::processEvents();
            alaPar(posicion);
        }
        QCOMPARE(filas.count(), 5);
        const Recordset::Marca marca = rs->Bookmark();
        rs->MoveFirst();
        QVERIFY(rs->SetBookmark(marca));
        QCoreApplication::processEvents();
        alaPar(480);
    }

    // The last row pressed just as the count lands: the grid shows it,
    // and only the last rows are read for it.
    void elUltimoAlLlegarLaCuenta_data()
    {
        QTest::addColumn<QString>("motor");
        FilasPorMotor();
    }
    void elUltimoAlLlegarLaCuenta()
    {
        quint64 leidas = 0;
        Recordset r;
        RejillaRecordset rejilla;
        ultimaAlLlegarLaCuenta(rejilla, r, leidas);
        QVERIFY2(leidas <= 3 * Recordset::FilasPorBloque, qPrintable(QString::number(leidas)));
        QVERIFY(rejilla.viewport()->rect().intersects(rejilla.visualRect(rejilla.currentIndex())));
    }

    // Another till holds the file past a second while a write waits for it,
    // and the list was scrolled in the same pass: the notice is painted on
    // the window, but nothing of the window reads its rows meanwhile (the
    // engine leaves any use of the connection from inside its wait
    // undefined), and the write goes through once the file is free.
    void elAvisoDeEsperaNoLeeLaLista_data()
    {
        QTest::addColumn<QString>("motor");
        QTest::newRow("sqlite") << QStringLiteral("sqlite");
    }
    void elAvisoDeEsperaNoLeeLaLista()
    {
        Conexion& c = bd->conexion();
        c.Execute(QStringLiteral("CREATE TABLE OTRA (ID INTEGER NOT NULL PRIMARY KEY, N INTEGER)"));
        c.Execute(QStringLiteral("INSERT INTO OTRA VALUES (1, 0)"));
        llenaHasta(20000);
        abre();
        grid->resize(700, 400); // room for the notice inside the window
        grid->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(grid.get()));
        QCoreApplication::processEvents();
        // What the window shows (its backing store, which is the screen here).
        const auto pantalla = [&] { return grid->screen()->grabWindow(grid->winId()).toImage(); };
        const QImage antes = pantalla();

        // Every statement the connection starts while the write is running.
        static const QByteArray escritura = "UPDATE OTRA SET N = 1 WHERE ID = 1";
        struct Traza {
            bool enEscritura = false;
            QStringList dentro;
        } traza;
        sqlite3* h = *static_cast<sqlite3* const*>(c.baseDatos().driver()->handle().data());
        sqlite3_trace_v2(h, SQLITE_TRACE_STMT | SQLITE_TRACE_PROFILE, [](unsigned suceso, void* dato, void* p, void*) {
            auto& t = *static_cast<Traza*>(dato);
            const QByteArray sql = sqlite3_sql(static_cast<sqlite3_stmt*>(p));
            if (sql == escritura)
                t.enEscritura = suceso == SQLITE_TRACE_STMT;
            else if (suceso == SQLITE_TRACE_STMT && t.enEscritura)
                t.dentro << QString::fromUtf8(sql);
            return 0;
        }, &traza);
        const auto sinTraza = qScopeGuard([h] { sqlite3_trace_v2(h, 0, nullptr, nullptr); });

        std::promise<void> tomada;
        std::thread otra([&] {
            Conexion o;
            o.Open(bd->origen());
            o.BeginTrans(); // holds the file
            o.Execute(QStringLiteral("UPDATE OTRA SET N = 2 WHERE ID = 1"));
            tomada.set_value();
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            o.CommitTrans();
        });
        tomada.get_future().wait();
        // Rows never read brought into view, and painted only once events
        // are handled: the write comes first.
        grid->verticalScrollBar()->setValue(12000);
        QString error;
        try {
            c.Execute(QString::fromLatin1(escritura));
        } catch (const ErrorBD& e) {
            error = e.Description;
        }
        const QImage conAviso = pantalla(); // before any event is handled
        otra.join();
        QVERIFY2(traza.dentro.isEmpty(), qPrintable(traza.dentro.join(QLatin1Char('\n'))));
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(c.Consulta(QStringLiteral("select N from OTRA")).filas[0][0].toInt(), 1);
        // The notice was painted, over the middle of the window and nowhere
        // else.
        QCOMPARE(conAviso.size(), antes.size());
        QRect pintado;
        for (int y = 0; y < antes.height(); ++y)
            for (int x = 0; x < antes.width(); ++x)
                if (antes.pixel(x, y) != conAviso.pixel(x, y))
                    pintado |= QRect(x, y, 1, 1);
        QVERIFY(!pintado.isEmpty());
        QVERIFY2(antes.rect().adjusted(50, 50, -50, -50).contains(pintado), qPrintable(QStringLiteral("%1,%2 %3x%4")
                     .arg(pintado.x()).arg(pintado.y()).arg(pintado.width()).arg(pintado.height())));
        QVERIFY(qAbs(pintado.center().x() - antes.rect().center().x()) <= 2);
        // Once events are handled, the list shows the rows scrolled to.
        QCoreApplication::processEvents();
        QCOMPARE(idArriba(), enOrden.at(12000));
    }
};

QTEST_MAIN(TestRejillaRecordset)
#include "tst_rejillarecordset.moc"
