#include "platform/Conexion.h"
#include "platform/LiteralesSQL.h"
#include "platform/ModeloRecordset.h"
#include "platform/Recordset.h"
#include "platform/RejillaRecordset.h"
#include "testsupport/Entorno.h"
#include "testsupport/Escucha.h"
#include "testsupport/PlanConsulta.h"
#include "testsupport/PuertaCuenta.h"
#include "testsupport/RatonBarra.h"
#include "testsupport/SesionCortada.h"

#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QRegularExpression>
#include <QRandomGenerator>
#include <QSet>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

// A recordset over a table larger than the blocks it holds: it must count
// truly, walk in the query's order, keep few rows, and find its row again
// after a requery, on both engines.
class TestRecordset : public QObject {
    Q_OBJECT

    std::unique_ptr<EntornoPrueba> entorno;
    std::unique_ptr<BaseDatosPrueba> bd;
    static constexpr int kFilas = 1234;

    static QString nombreDe(int i) { return QStringLiteral("N'%1").arg(kFilas - i, 5, 10, QLatin1Char('0')); }

    // Another till: a connection of its own to the same database.
    std::unique_ptr<Conexion> otra;
    Conexion& otraCaja()
    {
        if (!otra) {
            otra = std::make_unique<Conexion>();
            otra->Open(bd->origen());
        }
        return *otra;
    }
    QSet<int> ids(const QString& donde = QString())
    {
        QSet<int> r;
        for (const auto& f : bd->conexion().Consulta(QStringLiteral("select ID from T ") + donde).filas)
            r.insert(f[0].toInt());
        return r;
    }
    // Every row there from start to end handed over once, none twice.
    static void unaVezCadaUna(const QList<int>& vistos, const QSet<int>& siempre, const QSet<int>& alguna)
    {
        QSet<int> unicos;
        for (int id : vistos) {
            QVERIFY2(!unicos.contains(id), qPrintable(QStringLiteral("ID %1 shown twice").arg(id)));
            QVERIFY2(alguna.contains(id), qPrintable(QStringLiteral("ID %1 never stored").arg(id)));
            unicos.insert(id);
        }
        for (int id : siempre)
            QVERIFY2(unicos.contains(id), qPrintable(QStringLiteral("ID %1 never shown").arg(id)));
    }

    // A row's values for the table K, drawn from few values so that ties
    // are many: texts with accents and case, Nulls, amounts beyond a
    // double's digits, moments to the millisecond.
    static QString valoresK(QRandomGenerator& azar, int id)
    {
        static const QStringList nombres{QStringLiteral("ana"), QStringLiteral("Ana"), QStringLiteral("ÁNGEL"), QStringLiteral("álvaro"),
                                         QStringLiteral("Muñoz"), QStringLiteral("MUÑOZ"), QStringLiteral("muñoz"), QStringLiteral("o'neil"),
                                         QStringLiteral("Zoe"), QStringLiteral("éster"), QString()};
        const QDateTime base(QDate(2026, 3, 7), QTime(14, 5));
        const QString nombre = nombres[int(azar.bounded(nombres.size()))];
        const int grupo = int(azar.bounded(5));
        const int p = int(azar.bounded(6));
        const QString precio = p == 0 ? QStringLiteral("999999999999999.9999")
                             : p == 1 ? QStringLiteral("999999999999999.9998")
                                      : QString::number(p * 1.25, 'f', 2);
        const QString fecha = base.addMSecs(qint64(azar.bounded(400)) * 7).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
        return QStringLiteral("(%1, %2, %3, %4, '%5')")
            .arg(id)
            .arg(nombre.isNull() ? QStringLiteral("Null") : TextoSQL(nombre), grupo == 0 ? QStringLiteral("Null") : QString::number(grupo),
                 precio, fecha);
    }
    // The table K with its rows 1..filas.
    void creaK(int filas, QRandomGenerator& azar)
    {
        Conexion& c = bd->conexion();
        const Dialecto& d = c.dialecto();
        c.Execute(QStringLiteral("CREATE TABLE K (ID %1 NOT NULL PRIMARY KEY, NOMBRE %2, GRUPO %1, PRECIO %3, FECHA %4)")
                      .arg(d.TipoEntero(), d.TipoTexto(20), d.TipoMoneda(), d.TipoFecha()));
        c.BeginTrans();
        for (int desde = 1; desde <= filas; desde += 1000) {
            QStringList todas;
            for (int id = desde; id < desde + 1000 && id <= filas; ++id)
                todas << valoresK(azar, id);
            c.Execute(QStringLiteral("INSERT INTO K VALUES ") + todas.join(QLatin1Char(',')));
        }
        c.CommitTrans();
    }

    // The orders a list over K is read in by key, one of each kind.
    static std::vector<std::pair<const char*, const char*>> ordenesK()
    {
        return {{"text", "NOMBRE"},
                {"text ignoring case, descending", "%SIN_MAYUSCULAS% desc"},
                {"Nulls first, two terms", "GRUPO, NOMBRE desc"},
                {"Nulls last", "GRUPO desc nulls last"},
                {"amount beyond a double", "PRECIO desc"},
                {"milliseconds", "FECHA"},
                {"the key alone", "ID desc"}};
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
        c.BeginTrans();
        // Names run against the ids, so that an order by name is not the
        // order rows are stored in.
        for (int desde = 1; desde <= kFilas; desde += 200) {
            QStringList valores;
            for (int i = desde; i < desde + 200 && i <= kFilas; ++i)
                valores << QStringLiteral("(%1, '%2')").arg(i).arg(nombreDe(i).replace(QLatin1String("'"), QLatin1String("''")));
            c.Execute(QStringLiteral("INSERT INTO T VALUES ") + valores.join(QLatin1Char(',')));
        }
        c.CommitTrans();
    }
    void cleanup()
    {
        otra.reset();
        bd.reset();
        entorno.reset();
    }

    void recorreEnOrdenConPocasFilas_data()
    {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("maximo");
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("primerId");
        QTest::addColumn<int>("ultimoId");
        for (const QString& m : MotoresDePrueba()) {
            const QByteArray p = m.toLatin1() + ": ";
            QTest::newRow(p + "by name") << m << "select * from T order by NOMBRE" << 0 << kFilas << kFilas << 1;
            QTest::newRow(p + "by id desc;") << m << "select ID, NOMBRE from T order by ID desc ; " << 0 << kFilas << kFilas << 1;
            QTest::newRow(p + "max records") << m << "select * from T order by ID" << 250 << 250 << 1 << 250;
            QTest::newRow(p + "own limit") << m << "select * from T order by ID limit 150 offset 10" << 0 << 150 << 11 << 160;
            QTest::newRow(p + "where with paren and quote") << m << "select * from T where (NOMBRE like 'N''0%') order by NOMBRE desc" << 0 << kFilas << 1 << kFilas;
            QTest::newRow(p + "one block") << m << "select * from T where ID <= 7 order by ID" << 0 << 7 << 1 << 7;
            QTest::newRow(p + "none") << m << "select * from T where ID < 0" << 0 << 0 << 0 << 0;
            QTest::newRow(p + "ending in a comment") << m << "select * from T order by ID -- by code" << 0 << kFilas << 1 << kFilas;
        }
    }
    void recorreEnOrdenConPocasFilas()
    {
        QFETCH(QString, sql);
        QFETCH(int, maximo);
        QFETCH(int, total);
        QFETCH(int, primerId);
        QFETCH(int, ultimoId);
        Recordset rs;
        rs.MaxRecords = maximo;
        rs.Open(sql, bd->conexion());
        QCOMPARE(rs.RecordCount(), total);
        QCOMPARE(rs.FieldCount(), 2);
        if (total == 0) {
            QVERIFY(rs.Bof() && rs.Eof());
            return;
        }
        QCOMPARE(rs.Campo(QStringLiteral("id")).toInt(), primerId);
        rs.MoveLast();
        QCOMPARE(rs.AbsolutePosition(), total);
        QCOMPARE(rs.Campo(QStringLiteral("ID")).toInt(), ultimoId);
        // Walking back to the start sees every row once, in order.
        int vistas = 0;
        QVariant anterior;
        for (rs.MoveLast(); !rs.Bof(); rs.MovePrevious()) {
            const QVariant id = rs.Campo(0);
            QVERIFY(id != anterior);
            anterior = id;
            ++vistas;
        }
        QCOMPARE(vistas, total);
        QCOMPARE(anterior.toInt(), primerId);
        QVERIFY(rs.MaximoFilasRetenidas() <= Recordset::FilasPorBloque * Recordset::BloquesRetenidos);
    }

    void laMarcaSobreviveAlRequery_data()
    {
        QTest::addColumn<QString>("motor");
        FilasPorMotor();
    }
    void laMarcaSobreviveAlRequery()
    {
        Conexion& c = bd->conexion();
        Recordset rs(QStringLiteral("select * from T order by NOMBRE"), c);
        rs.Move(900); // far from the first block
        const Recordset::Marca marca = rs.Bookmark();
        const int id = rs.Campo(QStringLiteral("ID")).toInt();
        // Rows before it go: the same row is now at another place.
        c.Execute(QStringLiteral("DELETE FROM T WHERE ID > %1").arg(kFilas - 30));
        rs.Requery();
        QCOMPARE(rs.RecordCount(), kFilas - 30);
        QCOMPARE(rs.Campo(QStringLiteral("ID")).toInt(), id);
        QCOMPARE(rs.AbsolutePosition(), 901 - 30);

        // A bookmark far away is found through the rest of the rows.
        rs.MoveFirst();
        QVERIFY(rs.SetBookmark(marca));
        QCOMPARE(rs.Campo(QStringLiteral("ID")).toInt(), id);
        // The key column finds a row the same way.
        QCOMPARE(rs.BuscaFila(0, QVariant(5)) + 1, kFilas - 30 - 5 + 1);
        QCOMPARE(rs.BuscaFila(0, QVariant(kFilas)), -1);

        // The row itself gone: the requery falls back to the first row.
        c.Execute(QStringLiteral("DELETE FROM T WHERE ID = %1").arg(id));
        rs.Requery();
        QCOMPARE(rs.AbsolutePosition(), 1);
        QVERIFY(!rs.SetBookmark(marca));
    }

    // Reading by the sort key gives the rows of the whole query, in its
    // order, whichever way it is walked or jumped, with ties and Nulls in
    // the order.
    void porClaveComoLaConsultaEntera_data()
    {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<QString>("orden");
        for (const QString& m : MotoresDePrueba()) {
            const QByteArray p = m.toLatin1() + ": ";
            QTest::newRow(p + "ties and Nulls") << m << "NOMBRE";
            QTest::newRow(p + "descending") << m << "K.NOMBRE desc";
            QTest::newRow(p + "two terms, key inside") << m << "GRUPO desc, ID, NOMBRE";
            QTest::newRow(p + "ignoring case") << m << "%SIN_MAYUSCULAS%, GRUPO";
            QTest::newRow(p + "Nulls last") << m << "GRUPO nulls last, NOMBRE desc nulls first";
            QTest::newRow(p + "an expression: by position") << m << "ID * 2 desc";
        }
    }
    void porClaveComoLaConsultaEntera()
    {
        try {
            porClaveComoLaConsultaEntera_();
        } catch (const ErrorBD& e) {
            QFAIL(qPrintable(e.Description));
        }
    }

public:
    void porClaveComoLaConsultaEntera_()
    {
        QFETCH(QString, orden);
        Conexion& c = bd->conexion();
        c.Execute(QStringLiteral("CREATE TABLE K (ID %1 NOT NULL PRIMARY KEY, NOMBRE %2, GRUPO %1)")
                      .arg(c.dialecto().TipoEntero(), c.dialecto().TipoTexto(20)));
        const QStringList nombres{QStringLiteral("ana"), QStringLiteral("Ana"), QStringLiteral("BETO"), QString(),
                                  QStringLiteral("Muñoz"), QStringLiteral("MUÑOZ"), QStringLiteral("o'neil")};
        QStringList valores;
        for (int i = 1; i <= 437; ++i)
            valores << QStringLiteral("(%1, %2, %3)").arg(i).arg(TextoSQL(nombres[(i * 5) % nombres.size()]),
                                                           i % 4 == 0 ? QStringLiteral("Null") : QString::number(i % 3));
        c.Execute(QStringLiteral("INSERT INTO K VALUES ") + valores.join(QLatin1Char(',')));
        orden.replace(QLatin1String("%SIN_MAYUSCULAS%"), c.dialecto().OrdenSinMayusculas(QStringLiteral("NOMBRE")));
        const QString sql = QStringLiteral("select K.ID, K.NOMBRE, K.GRUPO from K where ID <> 13 order by ") + orden;
        const QString cerrada = orden.contains(QLatin1String("ID")) ? sql : sql + QStringLiteral(", ID");
        const auto entera = c.Consulta(cerrada).filas;
        const int total = int(entera.size());

        Recordset rs;
        rs.ClaveFilas = QStringList{QStringLiteral("ID")};
        rs.Open(cerrada, c);
        QCOMPARE(rs.LeePorClave(), !orden.contains(QLatin1Char('*')));
        QVERIFY(!rs.CuentaConocida());
        int i = 0;
        for (; !rs.Eof(); rs.MoveNext(), ++i)
            QCOMPARE(rs.Fila(i), entera[size_t(i)]);
        QCOMPARE(i, total);
        QVERIFY(rs.CuentaConocida()); // the walk found the end without counting

        // Backward from the last row, read from the end: before the count
        // its place is a guess, mended as the walk meets the first rows.
        Recordset atras;
        atras.ClaveFilas = QStringList{QStringLiteral("id")};
        atras.Open(sql, c);
        atras.MoveLast();
        QCOMPARE(atras.CuentaConocida(), !atras.LeePorClave());
        for (i = total - 1; !atras.Bof(); atras.MovePrevious(), --i)
            QCOMPARE(atras.Fila(atras.AbsolutePosition() - 1), entera[size_t(i)]);
        QCOMPARE(i, -1);
        QCOMPARE(atras.RecordCount(), total);
        // Counted first, the last row is in its place at once.
        Recordset contado;
        contado.ClaveFilas = QStringList{QStringLiteral("id")};
        contado.Open(sql, c);
        QCOMPARE(contado.RecordCount(), total);
        contado.MoveLast();
        QCOMPARE(contado.AbsolutePosition(), total);
        for (i = total - 1; !contado.Bof(); contado.MovePrevious(), --i)
            QCOMPARE(contado.Fila(i), entera[size_t(i)]);
        QCOMPARE(i, -1);

        // Jumps into the middle, both ways from what is held.
        Recordset saltos;
        saltos.ClaveFilas = QStringList{QStringLiteral("ID")};
        saltos.Open(sql, c);
        for (int p : {250, 249, 420, 101, 0, 435, 199, 300, 1})
            QCOMPARE(saltos.Fila(p), entera[size_t(p)]);
        QCOMPARE(saltos.RecordCount(), total);

        // A row limit: the last row is the limit's, not the query's.
        Recordset limitado;
        limitado.ClaveFilas = QStringList{QStringLiteral("ID")};
        limitado.MaxRecords = 250;
        limitado.Open(sql, c);
        limitado.MoveLast();
        QCOMPARE(limitado.AbsolutePosition(), 250);
        QCOMPARE(limitado.Fila(249), entera[249]);
        QCOMPARE(limitado.Fila(150), entera[150]);
    }

private slots:
    // Rows stored or deleted while the list is walked: what comes after the
    // rows read is read after the last of them, so nothing is seen twice
    // and no row still there is missed.
    void porClaveConFilasCambiadasEntretanto_data()
    {
        QTest::addColumn<QString>("motor");
        FilasPorMotor();
    }
    void porClaveConFilasCambiadasEntretanto()
    {
        Conexion& c = bd->conexion();
        Recordset rs;
        rs.ClaveFilas = QStringList{QStringLiteral("ID")};
        rs.Open(QStringLiteral("select ID, NOMBRE from T order by NOMBRE"), c);
        QVERIFY(rs.LeePorClave());
        rs.Move(150);
        // Before the rows read, and among the rows still to read.
        c.Execute(QStringLiteral("INSERT INTO T VALUES (5000, 'A'), (5001, 'N''00500x'), (5002, 'N''00500x')"));
        c.Execute(QStringLiteral("DELETE FROM T WHERE ID IN (%1, %2)").arg(kFilas - 700).arg(kFilas - 900));
        QStringList vistos;
        for (rs.Move(0); !rs.Eof(); rs.MoveNext())
            vistos << rs.Campo(QStringLiteral("NOMBRE")).toString() + QLatin1Char('/') + rs.Campo(QStringLiteral("ID")).toString();
        QStringList esperados;
        for (const auto& f : c.Consulta(QStringLiteral("select ID, NOMBRE from T order by NOMBRE, ID")).filas)
            if (f[0].toInt() != 5000)
                esperados << f[1].toString() + QLatin1Char('/') + f[0].toString();
        // Only the row stored before the rows read is not seen.
        QCOMPARE(vistos.size(), esperados.size());
        QCOMPARE(vistos, esperados);
    }

    void unaRejillaLeeSoloLoQueMuestra_data()
    {
        QTest::addColumn<QString>("motor");
        FilasPorMotor();
    }
    void unaRejillaLeeSoloLoQueMuestra()
    {
        Recordset rs(QStringLiteral("select ID, NOMBRE from T order by NOMBRE"), bd->conexion());
        QTableView grid;
        grid.resize(400, 300);
        auto* modelo = new ModeloRecordset(&rs, &grid);
        // The first page is there before the rows are counted; the count
        // follows once the grid is shown.
        QVERIFY(!rs.CuentaConocida());
        QCOMPARE(modelo->rowCount(), Recordset::FilasPorBloque);
        QSignalSpy llegada(modelo, &ModeloRecordset::CuentaLlegada);
        modelo->EnlazaGrid(&grid);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        QTRY_COMPARE(modelo->rowCount(), kFilas);
        QVERIFY(!llegada.isEmpty());
        QCOMPARE(modelo->data(modelo->index(0, 1)).toString(), nombreDe(kFilas));
        // The grid jumps to the end with the recordset, reading the last rows only.
        rs.MoveLast();
        QCOMPARE(grid.currentIndex().row(), kFilas - 1);
        QCOMPARE(modelo->data(modelo->index(kFilas - 1, 0)).toInt(), 1);
        QVERIFY(rs.MaximoFilasRetenidas() <= Recordset::FilasPorBloque * Recordset::BloquesRetenidos);
        // The recordset follows the grid.
        grid.setCurrentIndex(modelo->index(10, 0));
        QCOMPARE(rs.AbsolutePosition(), 11);
        QCOMPARE(rs.Campo(QStringLiteral("NOMBRE")).toString(), nombreDe(kFilas - 10));
    }

    // The grid's count is taken on another connection in a worker thread:
    // the user-interface thread goes on meanwhile, and a count that comes
    // back after the rows were reopened, requeried or closed is dropped, not
    // shown for rows it did not count.
    void laCuentaDeFondoSoloValeParaSuApertura_data()
    {
        QTest::addColumn<QString>("motor");
        FilasPorMotor();
    }
    void laCuentaDeFondoSoloValeParaSuApertura()
    {
        Conexion& c = bd->conexion();
        PuertaCuenta puerta;
        Recordset rs;
        rs.ClaveFilas = QStringList{QStringLiteral("ID")};
        rs.Open(QStringLiteral("select ID, NOMBRE from T where ID <= 500 order by NOMBRE"), c);
        QLabel estado;
        auto* modelo = new ModeloRecordset(&rs, &estado);
        QSignalSpy llegada(modelo, &ModeloRecordset::CuentaLlegada);
        modelo->MuestraRegistro(&estado);
        QTRY_COMPARE(puerta.Llegadas(), 1);
        // While the count is held, the events go on being served here.
        bool servido = false;
        QMetaObject::invokeMethod(modelo, [&servido] { servido = true; }, Qt::QueuedConnection);
        QCoreApplication::processEvents();
        QVERIFY(servido);
        QVERIFY(!rs.CuentaConocida());
        QCOMPARE(estado.text(), QStringLiteral(" Registro: 1 de …"));

        // Requeried while the first count is held: that count, whatever it
        // finds, belongs to the rows before.
        c.Execute(QStringLiteral("DELETE FROM T WHERE ID <= 100"));
        rs.Requery();
        QTRY_COMPARE(puerta.Llegadas(), 2);
        puerta.Abre(1);
        QTRY_COMPARE(QThreadPool::globalInstance()->activeThreadCount(), 1);
        QCoreApplication::processEvents();
        QVERIFY(!rs.CuentaConocida());
        QVERIFY(llegada.isEmpty());
        // The second one is this open's.
        modelo->MuestraRegistro(&estado);
        puerta.Abre(2);
        QTRY_COMPARE(estado.text(), QStringLiteral(" Registro: 1 de 400"));
        QCOMPARE(rs.RecordCount(), 400);
        QCOMPARE(modelo->rowCount(), 400);
        QCOMPARE(llegada.size(), 1);
        QVERIFY(!puerta.EnHiloPrincipal());

        // Reopened over other rows, then closed, with a count in flight each time.
        rs.Open(QStringLiteral("select ID, NOMBRE from T order by NOMBRE"), c);
        QTRY_COMPARE(puerta.Llegadas(), 3);
        rs.Open(QStringLiteral("select ID, NOMBRE from T where ID > 1000 order by NOMBRE"), c);
        QTRY_COMPARE(puerta.Llegadas(), 4);
        puerta.Abre(3);
        QTRY_COMPARE(QThreadPool::globalInstance()->activeThreadCount(), 1);
        QCoreApplication::processEvents();
        QVERIFY(!rs.CuentaConocida());
        rs.Close();
        puerta.Abre(4);
        QTRY_COMPARE(QThreadPool::globalInstance()->activeThreadCount(), 0);
        QCoreApplication::processEvents();
        QVERIFY(!rs.IsOpen());
        QCOMPARE(modelo->rowCount(), 0);

        // Asked for while the count is held, the count is taken at once here.
        rs.Open(QStringLiteral("select ID, NOMBRE from T order by NOMBRE"), c);
        QTRY_COMPARE(puerta.Llegadas(), 5);
        QCOMPARE(rs.RecordCount(), kFilas - 100);
        QTRY_COMPARE(modelo->rowCount(), kFilas - 100); // the model takes it after, queued
        puerta.Abre(5);
        QTRY_COMPARE(QThreadPool::globalInstance()->activeThreadCount(), 0);
        QCoreApplication::processEvents();
        QCOMPARE(rs.RecordCount(), kFilas - 100);

        // The grid and its rows gone while their count is in flight.
        {
            auto propio = std::make_unique<Recordset>();
            propio->Open(QStringLiteral("select ID, NOMBRE from T order by ID"), c);
            auto suyo = std::make_unique<ModeloRecordset>(propio.get());
            QTRY_COMPARE(puerta.Llegadas(), 6);
            propio.reset();
            suyo.reset();
        }
        {
            auto propio = std::make_unique<Recordset>();
            propio->Open(QStringLiteral("select ID, NOMBRE from T order by ID"), c);
            auto suyo = std::make_unique<ModeloRecordset>(propio.get());
            QTRY_COMPARE(puerta.Llegadas(), 7);
            suyo.reset();
            propio.reset();
        }
        puerta.Abre(7);
        QTRY_COMPARE(QThreadPool::globalInstance()->activeThreadCount(), 0);
        QCoreApplication::processEvents();
    }

    // Walked up from the end (MovePrevious, as Page Up and the arrows do)
    // while another till stores and deletes rows: every row read before the
    // ones held, never the block just walked again.
    void haciaAtrasMientrasOtraCajaEscribe_data()
    {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<bool>("contado");
        for (const QString& m : MotoresDePrueba()) {
            QTest::newRow(qPrintable(m + QStringLiteral(": counted"))) << m << true;
            QTest::newRow(qPrintable(m + QStringLiteral(": not counted"))) << m << false;
        }
    }
    void haciaAtrasMientrasOtraCajaEscribe()
    {
        QFETCH(bool, contado);
        const QSet<int> antes = ids();
        Recordset rs;
        rs.ClaveFilas = QStringList{QStringLiteral("ID")};
        rs.Open(QStringLiteral("select ID, NOMBRE from T order by NOMBRE"), bd->conexion());
        if (contado)
            rs.RecordCount();
        QSet<int> borrados, nuevos;
        int siguiente = 10000, movimientos = 0;
        QList<int> vistos;
        for (rs.MoveLast(); !rs.Bof(); rs.MovePrevious()) {
            vistos << rs.Campo(0).toInt();
            if (++movimientos % 90 != 0)
                continue;
            // Six rows spread over the order, four gone from all over it.
            QStringList valores;
            for (int k = 0; k < 6; ++k, ++siguiente) {
                valores << QStringLiteral("(%1, 'N''%2x')").arg(siguiente).arg((siguiente * 7919) % kFilas, 5, 10, QLatin1Char('0'));
                nuevos.insert(siguiente);
            }
            otraCaja().Execute(QStringLiteral("INSERT INTO T VALUES ") + valores.join(QLatin1Char(',')));
            for (int k = 0; k < 4; ++k) {
                const int id = 1 + (movimientos * 37 + k * 311) % kFilas;
                if (!borrados.contains(id))
                    otraCaja().Execute(QStringLiteral("DELETE FROM T WHERE ID = %1").arg(id));
                borrados.insert(id);
            }
        }
        unaVezCadaUna(vistos, antes - borrados, antes + nuevos);
    }

    // The current row at an end of a list counted; another till stores
    // rows beyond that end, a few or more than a block. The moves to that
    // end reach them: MoveFirst the new first row, MovePrevious at the
    // first row the row just before it, MoveLast the new last row, MoveNext
    // at the last row the row just after it; and the list ends where the
    // rows end.
    void losExtremosSeLeenAlIrAEllos_data()
    {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<QString>("movimiento");
        QTest::addColumn<int>("nuevas");
        for (const QString& m : MotoresDePrueba())
            for (const char* movimiento : {"MoveFirst", "MovePrevious", "MoveLast", "MoveNext"})
                for (int nuevas : {12, 250})
                    QTest::addRow("%s: %s, %d stored", qPrintable(m), movimiento, nuevas) << m << QString::fromLatin1(movimiento) << nuevas;
    }
    void losExtremosSeLeenAlIrAEllos()
    {
        QFETCH(QString, movimiento);
        QFETCH(int, nuevas);
        Recordset rs;
        rs.ClaveFilas = QStringList{QStringLiteral("ID")};
        rs.Open(QStringLiteral("select ID, NOMBRE from T order by NOMBRE"), bd->conexion());
        QCOMPARE(rs.RecordCount(), kFilas);
        const bool alFinal = movimiento == QLatin1String("MoveLast") || movimiento == QLatin1String("MoveNext");
        if (alFinal)
            rs.MoveLast();
        QStringList valores;
        for (int k = 1; k <= nuevas; ++k)
            valores << QStringLiteral("(%1, '%2%3')").arg(20000 + k).arg(alFinal ? 'Z' : 'A').arg(k, 4, 10, QLatin1Char('0'));
        otraCaja().Execute(QStringLiteral("INSERT INTO T VALUES ") + valores.join(QLatin1Char(',')));
        QList<int> enOrden;
        for (const auto& f : bd->conexion().Consulta(QStringLiteral("select ID from T order by NOMBRE")).filas)
            enOrden << f[0].toInt();

        const int esperada = movimiento == QLatin1String("MoveFirst")    ? 0
                           : movimiento == QLatin1String("MovePrevious") ? nuevas - 1
                           : movimiento == QLatin1String("MoveLast")     ? kFilas + nuevas - 1
                                                                         : kFilas;
        if (movimiento == QLatin1String("MoveFirst"))
            rs.MoveFirst();
        else if (movimiento == QLatin1String("MovePrevious"))
            rs.MovePrevious();
        else if (movimiento == QLatin1String("MoveLast"))
            rs.MoveLast();
        else
            rs.MoveNext();
        QVERIFY(!rs.Bof() && !rs.Eof());
        QCOMPARE(rs.AbsolutePosition(), esperada + 1);
        QCOMPARE(rs.Campo(0).toInt(), enOrden.at(esperada));
        // The rows around it, each at its place.
        for (int i = std::max(0, esperada - 5); i < std::min(int(enOrden.size()), esperada + 5); ++i)
            QCOMPARE(rs.Fila(i)[0].toInt(), enOrden.at(i));
        rs.MoveLast();
        QCOMPARE(rs.AbsolutePosition(), int(enOrden.size()));
        QCOMPARE(rs.Campo(0).toInt(), enOrden.last());
    }

    // The count taken at open no longer right: a row stored that sorts last,
    // or one deleted, before the end is asked for; rows deleted before the
    // walk from the start; rows stored and deleted all along a walk to the
    // end. Every row there throughout shows once, and the walk ends where
    // the rows end.
    void laCuentaViejaNoAcotaElRecorrido_data()
    {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<QString>("caso");
        QTest::addColumn<int>("filas");
        for (const QString& m : MotoresDePrueba())
            for (int filas : {250, kFilas}) {
                const QString p = m + QStringLiteral(": %1 rows, ").arg(filas);
                for (const char* caso : {"one stored last, end", "one deleted, end", "30 deleted, from the start",
                                         "stored and deleted while walking"})
                    QTest::newRow(qPrintable(p + QLatin1String(caso))) << m << QString::fromLatin1(caso) << filas;
            }
    }
    void laCuentaViejaNoAcotaElRecorrido()
    {
        QFETCH(QString, caso);
        QFETCH(int, filas);
        Conexion& c = bd->conexion();
        c.Execute(QStringLiteral("DELETE FROM T WHERE ID > %1").arg(filas));
        const QSet<int> antes = ids();
        Recordset rs;
        rs.ClaveFilas = QStringList{QStringLiteral("ID")};
        rs.Open(QStringLiteral("select ID, NOMBRE from T order by NOMBRE"), c);
        QCOMPARE(rs.RecordCount(), filas);
        QSet<int> borrados, nuevos;
        QList<int> vistos;
        if (caso.startsWith(QLatin1String("one"))) {
            if (caso.startsWith(QLatin1String("one stored"))) {
                otraCaja().Execute(QStringLiteral("INSERT INTO T VALUES (9000, 'Z')"));
                nuevos.insert(9000);
            } else {
                otraCaja().Execute(QStringLiteral("DELETE FROM T WHERE ID = %1").arg(filas / 2));
                borrados.insert(filas / 2);
            }
            // Ctrl+End, then up to the first row.
            for (rs.MoveLast(); !rs.Bof(); rs.MovePrevious())
                vistos << rs.Campo(0).toInt();
            if (nuevos.contains(9000))
                QCOMPARE(vistos.first(), 9000);
        } else if (caso.startsWith(QLatin1String("30"))) {
            for (int id = 3; id <= filas; id += filas / 30)
                borrados.insert(id);
            for (int id : borrados)
                otraCaja().Execute(QStringLiteral("DELETE FROM T WHERE ID = %1").arg(id));
            for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
                vistos << rs.Campo(0).toInt();
            // The walk ends where the rows end, not where the count said.
            QCOMPARE(rs.RecordCount(), int(vistos.size()));
        } else {
            // A page of 30 rows at a time; every tenth page another till
            // stores two rows and deletes one.
            int paginas = 0, siguiente = 10000;
            for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
                vistos << rs.Campo(0).toInt();
                if (vistos.size() % 30 != 0 || ++paginas % 10 != 0)
                    continue;
                for (int k = 0; k < 2; ++k, ++siguiente) {
                    otraCaja().Execute(QStringLiteral("INSERT INTO T VALUES (%1, 'N''%2y')")
                                           .arg(siguiente).arg((siguiente * 131) % (kFilas + 50), 5, 10, QLatin1Char('0')));
                    nuevos.insert(siguiente);
                }
                const int id = 1 + (paginas * 53) % filas;
                otraCaja().Execute(QStringLiteral("DELETE FROM T WHERE ID = %1").arg(id));
                borrados.insert(id);
            }
        }
        unaVezCadaUna(vistos, antes - borrados, antes + nuevos);
    }

    // After a row is edited (its sort value too) or deleted, it is found by
    // its key, in its new place, without walking the list.
    void laMarcaEsLaClave_data()
    {
        QTest::addColumn<QString>("motor");
        FilasPorMotor();
    }
    void laMarcaEsLaClave()
    {
        Conexion& c = bd->conexion();
        Recordset rs;
        rs.ClaveFilas = QStringList{QStringLiteral("ID")};
        rs.Open(QStringLiteral("select ID, NOMBRE from T order by NOMBRE"), c);
        rs.Move(900);
        const int id = rs.Campo(0).toInt();
        const Recordset::Marca marca = rs.Bookmark();
        QCOMPARE(marca, Recordset::Marca{QVariant(id)});
        // Renamed to sort among the first rows.
        c.Execute(QStringLiteral("UPDATE T SET NOMBRE = 'N''00010a' WHERE ID = %1").arg(id));
        rs.Requery();
        QCOMPARE(rs.Campo(0).toInt(), id);
        QCOMPARE(rs.Campo(1).toString(), QStringLiteral("N'00010a"));
        QCOMPARE(rs.AbsolutePosition(), 12);
        QVERIFY(!rs.CuentaConocida()); // found without counting every row
        // Far from the rows held, a row is found by its key too.
        rs.Requery();
        rs.Move(5);
        QCOMPARE(rs.BuscaFila(0, QVariant(3)), kFilas - 3);
        QVERIFY(rs.SetBookmark(Recordset::Marca{QVariant(500)}));
        QCOMPARE(rs.Campo(1).toString(), nombreDe(500));
        QCOMPARE(rs.AbsolutePosition(), kFilas - 500 + 2); // the row renamed now sorts before it
        // The rows around it are read next to it.
        rs.MovePrevious();
        QCOMPARE(rs.Campo(0).toInt(), 501);
        rs.MoveNext();
        rs.MoveNext();
        QCOMPARE(rs.Campo(0).toInt(), 499);
        QVERIFY(rs.MaximoFilasRetenidas() < kFilas / 2);
        // Deleted: not found.
        c.Execute(QStringLiteral("DELETE FROM T WHERE ID = 700"));
        rs.Requery();
        QVERIFY(!rs.SetBookmark(Recordset::Marca{QVariant(700)}));
        QCOMPARE(rs.BuscaFila(0, QVariant(700)), -1);
    }

    // The last row asked for before the count lands is read at once from the
    // end; its place follows with the count.
    void laUltimaAntesDeLaCuenta_data()
    {
        QTest::addColumn<QString>("motor");
        FilasPorMotor();
    }
    void laUltimaAntesDeLaCuenta()
    {
        PuertaCuenta puerta;
        Recordset rs;
        rs.ClaveFilas = QStringList{QStringLiteral("ID")};
        rs.Open(QStringLiteral("select ID, NOMBRE from T order by NOMBRE"), bd->conexion());
        QTableView grid;
        grid.resize(400, 300);
        auto* modelo = new ModeloRecordset(&rs, &grid);
        modelo->EnlazaGrid(&grid);
        QLabel estado;
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        QTRY_COMPARE(puerta.Llegadas(), 1);
        rs.MoveLast();
        QVERIFY(!rs.CuentaConocida());
        QCOMPARE(rs.Campo(0).toInt(), 1);
        QCOMPARE(modelo->data(grid.currentIndex().siblingAtColumn(0)).toInt(), 1);
        modelo->MuestraRegistro(&estado);
        QCOMPARE(estado.text(), QStringLiteral(" Registro: … de …"));
        // Walked up before the count: the rows come in order.
        rs.MovePrevious();
        QCOMPARE(rs.Campo(0).toInt(), 2);
        rs.MoveNext();
        puerta.Abre(1);
        QTRY_COMPARE(estado.text(), QStringLiteral(" Registro: %1 de %1").arg(kFilas));
        QCOMPARE(grid.currentIndex().row(), kFilas - 1);
        QCOMPARE(modelo->rowCount(), kFilas);
        QCOMPARE(modelo->data(modelo->index(kFilas - 2, 0)).toInt(), 2);
        QCOMPARE(modelo->data(modelo->index(0, 0)).toInt(), kFilas);
    }

    // An order by an amount of more digits than a double holds, and by a
    // moment to the millisecond: every row shows once either way.
    void clavesExactas_data()
    {
        QTest::addColumn<QString>("motor");
        FilasPorMotor();
    }
    void clavesExactas()
    {
        Conexion& c = bd->conexion();
        const Dialecto& d = c.dialecto();
        c.Execute(QStringLiteral("CREATE TABLE P (ID %1 NOT NULL PRIMARY KEY, PRECIO %2, FECHA %3)")
                      .arg(d.TipoEntero(), d.TipoMoneda(), d.TipoFecha()));
        QStringList valores;
        const QDateTime base(QDate(2026, 3, 7), QTime(14, 5));
        for (int i = 1; i <= 1500; ++i) {
            const QString precio = i % 15 == 0 ? QStringLiteral("999999999999999.9999")
                                 : i % 15 == 1 ? QStringLiteral("123456789012345.6789")
                                               : QString::number(i * 1.5, 'f', 2);
            // Ten rows a second, a tenth of a second apart.
            const QString fecha = base.addMSecs((i * 7 % 1500) * 100).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
            valores << QStringLiteral("(%1, %2, '%3')").arg(i).arg(precio, fecha);
        }
        c.Execute(QStringLiteral("INSERT INTO P VALUES ") + valores.join(QLatin1Char(',')));
        if (d.motor() == Motor::PostgreSQL) {
            const auto r = c.Consulta(QStringLiteral("select PRECIO from P where ID = 15"));
            QCOMPARE(r.filas[0][0].toString(), QStringLiteral("999999999999999.9999"));
        }
        QSet<int> todas;
        for (int i = 1; i <= 1500; ++i)
            todas.insert(i);
        for (const QString& orden : {QStringLiteral("PRECIO desc"), QStringLiteral("FECHA")}) {
            Recordset rs;
            rs.ClaveFilas = QStringList{QStringLiteral("ID")};
            rs.Open(QStringLiteral("select ID, PRECIO, FECHA from P order by ") + orden, c);
            QVERIFY(rs.LeePorClave());
            QList<int> adelante, atras;
            for (; !rs.Eof(); rs.MoveNext())
                adelante << rs.Campo(0).toInt();
            unaVezCadaUna(adelante, todas, todas);
            for (rs.MoveLast(); !rs.Bof(); rs.MovePrevious())
                atras << rs.Campo(0).toInt();
            unaVezCadaUna(atras, todas, todas);
        }
    }

    // The grid the screens use, about 37 rows in view, paged from one end
    // of a list read by key to the other, by the keys or by clicks in its
    // bar beside the thumb, while three other tills each store, delete and
    // re-sort rows between two of the user's moves: every row none of them
    // touched is on screen at some point, never twice on one settled
    // screen, in any order the list is read by key.
    void rejillaPaginadaMientrasEscribenOtras_data()
    {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<QString>("orden");
        QTest::addColumn<QString>("como");
        for (const QString& m : MotoresDePrueba())
            for (const auto& [nombre, orden] : ordenesK())
                for (const char* como : {"Page Up from the end", "the bar above the thumb from the end", "Page Down from the start"})
                    QTest::newRow(qPrintable(m + QStringLiteral(": ") + QLatin1String(nombre) + QStringLiteral(", ") + QLatin1String(como)))
                        << m << QString::fromLatin1(orden) << QString::fromLatin1(como);
    }
    void rejillaPaginadaMientrasEscribenOtras()
    {
        try {
            rejillaPaginadaMientrasEscribenOtras_();
        } catch (const ErrorBD& e) {
            QFAIL(qPrintable(e.Description));
        }
    }

public:
    void rejillaPaginadaMientrasEscribenOtras_()
    {
        QFETCH(QString, orden);
        QFETCH(QString, como);
        Conexion& c = bd->conexion();
        const Dialecto& d = c.dialecto();
        QRandomGenerator azar(41);
        constexpr int filas = 1000;
        creaK(filas, azar);
        const auto valores = [&](int id) { return valoresK(azar, id); };
        orden.replace(QLatin1String("%SIN_MAYUSCULAS%"), d.OrdenSinMayusculas(QStringLiteral("NOMBRE")));

        std::vector<std::unique_ptr<Conexion>> cajas;
        for (int k = 0; k < 3; ++k) {
            cajas.push_back(std::make_unique<Conexion>());
            cajas.back()->Open(bd->origen());
        }
        std::vector<int> vivas;
        for (int id = 1; id <= filas; ++id)
            vivas.push_back(id);
        const QSet<int> antes(vivas.begin(), vivas.end());
        QSet<int> tocadas;
        int siguiente = 100000;
        // One till's turn: five rows stored, three deleted, three re-sorted.
        const auto escribe = [&](Conexion& caja) {
            caja.BeginTrans();
            QStringList nuevos;
            for (int k = 0; k < 5; ++k, ++siguiente) {
                nuevos << valores(siguiente);
                vivas.push_back(siguiente);
            }
            caja.Execute(QStringLiteral("INSERT INTO K VALUES ") + nuevos.join(QLatin1Char(',')));
            for (int k = 0; k < 6; ++k) {
                const auto cual = vivas.begin() + long(azar.bounded(quint32(vivas.size())));
                const int id = *cual;
                tocadas.insert(id);
                if (k < 3) {
                    caja.Execute(QStringLiteral("DELETE FROM K WHERE ID = %1").arg(id));
                    vivas.erase(cual);
                } else {
                    const QStringList v = valores(id).mid(1).chopped(1).split(QStringLiteral(", "));
                    caja.Execute(QStringLiteral("UPDATE K SET NOMBRE = %1, GRUPO = %2, PRECIO = %3, FECHA = %4 WHERE ID = %5")
                                     .arg(v[1], v[2], v[3], v[4]).arg(id));
                }
            }
            caja.CommitTrans();
        };

        Recordset rs;
        rs.ClaveFilas = QStringList{QStringLiteral("ID")};
        rs.Open(QStringLiteral("select ID, NOMBRE, GRUPO, PRECIO, FECHA from K order by ") + orden, c);
        QVERIFY(rs.LeePorClave());
        RejillaRecordset grid;
        grid.verticalHeader()->setDefaultSectionSize(20);
        auto* modelo = new ModeloRecordset(&rs, &grid);
        modelo->EnlazaGrid(&grid);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        grid.resize(500, 37 * 20 + grid.horizontalHeader()->height() + 2 * grid.frameWidth());
        QTRY_VERIFY(rs.CuentaConocida());
        QTRY_COMPARE(modelo->rowCount(), filas);
        QCOMPARE(grid.rowAt(grid.viewport()->height() - 1) - grid.rowAt(0) + 1, 37);

        // The IDs on screen once the grid has settled: painted, the rows'
        // moves taken, painted again, until nothing changes.
        const auto enPantalla = [&] {
            QList<int> ids, previas{-1};
            for (int vuelta = 0; vuelta < 20 && ids != previas; ++vuelta) {
                previas = ids;
                grid.viewport()->repaint();
                QCoreApplication::processEvents();
                ids.clear();
                const int ultima = grid.rowAt(grid.viewport()->height() - 1);
                for (int f = grid.rowAt(0); f >= 0 && f <= (ultima < 0 ? modelo->rowCount() - 1 : ultima); ++f)
                    ids << modelo->data(modelo->index(f, 0), Qt::EditRole).toInt();
            }
            return ids;
        };
        const bool desdeElFinal = !como.startsWith(QLatin1String("Page Down"));
        const bool conBarra = como.contains(QLatin1String("bar"));
        grid.setFocus();
        QTest::keyClick(&grid, desdeElFinal ? Qt::Key_End : Qt::Key_Home, Qt::ControlModifier);
        QSet<int> vistas;
        QStringList dobles;
        QScrollBar* barra = grid.verticalScrollBar();
        // Each move goes on from the screen before: the row at its edge the
        // move leaves from is on the new screen or right beside it, never
        // pulled back towards the end the walk left.
        const auto idEn = [&](int fila) {
            return fila >= 0 && fila < modelo->rowCount() ? modelo->data(modelo->index(fila, 0), Qt::EditRole).toInt() : -1;
        };
        QStringList saltos;
        bool llega = false;
        int borde = -1;
        for (int paso = 0; paso <= 4 * filas / 37; ++paso) {
            const QList<int> ids = enPantalla();
            if (ids.isEmpty())
                break;
            const QSet<int> unicas(ids.begin(), ids.end());
            // (a row re-sorted meanwhile may show at its old and its new place)
            for (int id : unicas)
                if (ids.count(id) > 1 && !tocadas.contains(id))
                    dobles << QStringLiteral("ID %1 on screen %2").arg(id).arg(paso);
            const int junto = desdeElFinal ? idEn(grid.rowAt(0) + int(ids.size())) : idEn(grid.rowAt(0) - 1);
            if (borde >= 0 && !tocadas.contains(borde) && !unicas.contains(borde) && junto != borde)
                saltos << QStringLiteral("screen %1 (rows from %2)").arg(paso).arg(grid.rowAt(0));
            vistas.unite(unicas);
            borde = desdeElFinal ? ids.first() : ids.last();
            if ((llega = desdeElFinal ? barra->value() == 0 : barra->value() == barra->maximum()))
                break;
            for (auto& caja : cajas)
                escribe(*caja);
            if (conBarra)
                RatonBarra::ClickJuntoAlPulgar(*barra, true);
            else
                QTest::keyClick(&grid, desdeElFinal ? Qt::Key_PageUp : Qt::Key_PageDown);
        }
        QStringList nunca;
        for (int id : antes - tocadas)
            if (!vistas.contains(id))
                nunca << QString::number(id);
        QVERIFY2(llega && saltos.isEmpty() && nunca.isEmpty() && dobles.isEmpty(),
                 qPrintable(QStringLiteral("%1not on from the screen before: %2; never shown: %3 (%4); twice: %5")
                                .arg(llega ? QString() : QStringLiteral("the far end not reached; "))
                                .arg(saltos.join(QStringLiteral(", ")))
                                .arg(nunca.size())
                                .arg(nunca.join(QLatin1Char(' ')), dobles.join(QStringLiteral(", ")))));
    }

private slots:
    // A jump far from the rows held (the grid's thumb dragged to the middle
    // of a long list, or near its end) finds the row next to the place by
    // skipping through the order's columns and the key alone, and reads the
    // rows around it by key: the engine never reads and throws away the
    // whole rows before them. The rows read are those a whole read in the
    // order has there, in every order read by key, whether or not another
    // till stored, deleted and re-sorted rows since the list was counted.
    void saltoLejosSinLeerLasFilasSaltadas_data()
    {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<QString>("orden");
        QTest::addColumn<bool>("escriben");
        for (const QString& m : MotoresDePrueba())
            for (const auto& [nombre, orden] : ordenesK())
                for (bool escriben : {false, true})
                    QTest::newRow(qPrintable(m + QStringLiteral(": ") + QLatin1String(nombre) + (escriben ? QStringLiteral(", another till writes") : QString())))
                        << m << QString::fromLatin1(orden) << escriben;
    }
    void saltoLejosSinLeerLasFilasSaltadas()
    {
        try {
            saltoLejosSinLeerLasFilasSaltadas_();
        } catch (const ErrorBD& e) {
            QFAIL(qPrintable(e.Description));
        }
    }

public:
    void saltoLejosSinLeerLasFilasSaltadas_()
    {
        QFETCH(QString, orden);
        QFETCH(bool, escriben);
        Conexion& c = bd->conexion();
        QRandomGenerator azar(43);
        constexpr int filas = 3000;
        creaK(filas, azar);
        orden.replace(QLatin1String("%SIN_MAYUSCULAS%"), c.dialecto().OrdenSinMayusculas(QStringLiteral("NOMBRE")));
        const QString sql = QStringLiteral("select ID, NOMBRE, GRUPO, PRECIO, FECHA from K order by ") + orden;
        const QString cerrada = orden.contains(QLatin1String("ID")) ? sql : sql + QStringLiteral(", ID");

        Escucha escucha(*bd);
        Recordset rs;
        rs.ClaveFilas = QStringList{QStringLiteral("ID")};
        rs.Open(sql, escucha.conexion);
        QVERIFY(rs.LeePorClave());
        QCOMPARE(rs.RecordCount(), filas);
        Recordset limitado;
        limitado.ClaveFilas = QStringList{QStringLiteral("ID")};
        limitado.MaxRecords = 2500;
        limitado.Open(sql, escucha.conexion);
        if (escriben) {
            // Five rows stored, three deleted, three re-sorted, all over the order.
            Conexion& caja = otraCaja();
            caja.BeginTrans();
            QStringList nuevas;
            for (int id = 10001; id <= 10005; ++id)
                nuevas << valoresK(azar, id);
            caja.Execute(QStringLiteral("INSERT INTO K VALUES ") + nuevas.join(QLatin1Char(',')));
            caja.Execute(QStringLiteral("DELETE FROM K WHERE ID IN (7, 1499, 2718)"));
            for (int id : {3, 1500, 2701}) {
                const QStringList v = valoresK(azar, id).mid(1).chopped(1).split(QStringLiteral(", "));
                caja.Execute(QStringLiteral("UPDATE K SET NOMBRE = %1, GRUPO = %2, PRECIO = %3, FECHA = %4 WHERE ID = %5")
                                 .arg(v[1], v[2], v[3], v[4]).arg(id));
            }
            caja.CommitTrans();
        }
        const auto entera = c.Consulta(cerrada).filas;
        // Read from the end by the count taken before, the rows are where
        // that count puts them.
        const int cambio = int(entera.size()) - filas;

        escucha.Olvida();
        struct Salto {
            Recordset* rs;
            int fila;
            int desfase;
        };
        // The middle, from the start; near the end, from the end as
        // counted; near a row limit, from the start.
        for (const Salto& s : {Salto{&rs, filas / 2, 0}, Salto{&rs, filas - 300, cambio}, Salto{&limitado, 2450, 0}}) {
            s.rs->Fila(s.fila);
            for (int i = s.fila - Recordset::FilasPorBloque; i < std::min(s.fila + Recordset::FilasPorBloque, s.rs->FilasConocidas()); ++i)
                QVERIFY2(s.rs->Fila(i) == entera[size_t(i + s.desfase)],
                         qPrintable(QStringLiteral("jump to %1: row %2 is ID %3, not ID %4")
                                        .arg(s.fila).arg(i).arg(s.rs->Fila(i)[0].toInt()).arg(entera[size_t(i + s.desfase)][0].toInt())));
        }
        QCOMPARE(limitado.FilasConocidas(), 2500);
        // Whatever skipped rows selected the order's columns and the key alone.
        static const QRegularExpression salto(QStringLiteral("\\boffset\\b"), QRegularExpression::CaseInsensitiveOption);
        int saltos = 0;
        for (const QString& sentencia : escucha.Sentencias())
            if (salto.match(sentencia).hasMatch()) {
                ++saltos;
                QVERIFY2(!sentencia.simplified().startsWith(QLatin1String("select * "), Qt::CaseInsensitive), qPrintable(sentencia));
            }
        QCOMPARE(saltos, 3);
    }

private slots:
    // Rows read by key next to a row far down the list (after a jump, a
    // page down or up from it) are read from that row through the order's
    // index, whichever end of the order the engine puts Nulls at, when the
    // column holds none: never by walking the index from its start and
    // filtering out every row before. The jump finds that row through the
    // index alone.
    void juntoAUnaFilaLejanaPorElIndice_data()
    {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<QString>("orden");
        for (const QString& m : MotoresDePrueba())
            for (const char* orden : {"NOMBRE", "NOMBRE desc"})
                QTest::newRow(qPrintable(m + QStringLiteral(": ") + QLatin1String(orden))) << m << QString::fromLatin1(orden);
    }
    void juntoAUnaFilaLejanaPorElIndice()
    {
        QFETCH(QString, orden);
        Conexion& c = bd->conexion();
        // The order's index: the key closes it going up.
        c.Execute(QStringLiteral("CREATE INDEX IX_T_NOMBRE ON T (%1, ID)").arg(orden));
        Escucha escucha(*bd);
        Recordset rs;
        rs.ClaveFilas = QStringList{QStringLiteral("ID")};
        rs.Open(QStringLiteral("select ID, NOMBRE from T order by ") + orden, escucha.conexion);
        QCOMPARE(rs.RecordCount(), kFilas);
        escucha.Olvida();
        for (int fila : {1000, 700, 1100, 1200, 300, 450}) {
            rs.Move(fila);
            QCOMPARE(rs.Campo(QStringLiteral("NOMBRE")).toString(), nombreDe(orden.endsWith(QLatin1String("desc")) ? fila + 1 : kFilas - fila));
        }
        // The skip to the far row walks the index alone, in its order.
        int leidas = 0, saltos = 0;
        for (const QString& sentencia : escucha.Sentencias()) {
            const QString plan = PlanConsulta(c, sentencia);
            if (sentencia.contains(QLatin1String(" offset "))) {
                ++saltos;
                static const QRegularExpression soloElIndice(QStringLiteral("SCAN [^|]*COVERING INDEX IX_T_NOMBRE|Index Only Scan[^|]* using ix_t_nombre"));
                QVERIFY2(soloElIndice.match(plan).hasMatch() && !plan.contains(QLatin1String("TEMP B-TREE")) && !plan.contains(QLatin1String("Sort")),
                         qPrintable(sentencia + QStringLiteral("\n") + plan));
            }
            if (!sentencia.contains(QLatin1String("\nwhere ")))
                continue;
            ++leidas;
            static const QRegularExpression porElIndice(QStringLiteral("SEARCH [^|]*IX_T_NOMBRE \\(NOMBRE[<>]|Index Cond: [^|]*nombre"));
            QVERIFY2(porElIndice.match(plan).hasMatch(), qPrintable(sentencia + QStringLiteral("\n") + plan));
        }
        QVERIFY(leidas > 0 && saltos > 0);
    }

private slots:
    // A statement that has run is never run again to be read another way:
    // a function of no result (taking a lock, say) runs once.
    void unaSentenciaCorreUnaVez_data() { FilaDelServidor(); }
    void unaSentenciaCorreUnaVez()
    {
        QFETCH(QString, motor);
        Conexion& c = bd->conexion();
        c.Execute(QStringLiteral("CREATE TABLE VECES (N INTEGER)"));
        c.Execute(QStringLiteral("CREATE FUNCTION anota() RETURNS void AS $$ INSERT INTO VECES VALUES (1) $$ LANGUAGE sql"));
        c.BeginTrans();
        const auto r = c.Consulta(QStringLiteral("select anota(), pg_advisory_xact_lock(7), 'x'::name as NOMBRE, '{1,2}'::int[] as LISTA"));
        c.CommitTrans();
        QCOMPARE(r.filas.size(), size_t(1));
        QVERIFY(r.filas[0][0].isNull());
        QVERIFY(r.filas[0][1].isNull());
        QCOMPARE(r.filas[0][2].toString(), QStringLiteral("x"));
        QCOMPARE(r.filas[0][3].toString(), QStringLiteral("{1,2}"));
        QCOMPARE(c.Consulta(QStringLiteral("select count(*) from VECES")).filas[0][0].toInt(), 1);
    }

    // A list opened in a transaction whose session is lost reports it: it
    // does not read on through a new session outside the transaction.
    void laSesionPerdidaNoSeCalla_data() { FilaDelServidor(); }
    void laSesionPerdidaNoSeCalla()
    {
        QFETCH(QString, motor);
        Conexion& c = bd->conexion();
        c.BeginTrans();
        c.Execute(QStringLiteral("DELETE FROM T WHERE ID <= 10"));
        QVERIFY(CortaSesion(c, otraCaja()));
        Recordset rs;
        rs.ClaveFilas = QStringList{QStringLiteral("ID")};
        QVERIFY_THROWS_EXCEPTION(ErrorBD, rs.Open(QStringLiteral("select ID, NOMBRE from T order by NOMBRE"), c));
        QVERIFY(!rs.IsOpen());
        c.Deshaz();
        QCOMPARE(ids().size(), kFilas);
        // Not read by key: an order the outer statement cannot take.
        rs.Open(QStringLiteral("select ID as CODIGO, NOMBRE from T order by ID"), c);
        QVERIFY(!rs.LeePorClave());
    }

    // Inside a transaction of the program's connection no other connection
    // sees its rows: the count is taken on the program's connection.
    void enUnaTransaccionCuentaSuConexion_data()
    {
        QTest::addColumn<QString>("motor");
        FilasPorMotor();
    }
    void enUnaTransaccionCuentaSuConexion()
    {
        Conexion& c = bd->conexion();
        PuertaCuenta puerta;
        c.BeginTrans();
        c.Execute(QStringLiteral("DELETE FROM T WHERE ID <= 34"));
        Recordset rs(QStringLiteral("select ID, NOMBRE from T order by NOMBRE"), c);
        ModeloRecordset modelo(&rs);
        QTRY_VERIFY(rs.CuentaConocida());
        QCOMPARE(rs.RecordCount(), kFilas - 34);
        QCOMPARE(puerta.Llegadas(), 0);
        c.RollbackTrans();
    }
};

QTEST_MAIN(TestRecordset)
#include "tst_recordset.moc"
