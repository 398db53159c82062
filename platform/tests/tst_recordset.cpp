#include "platform/Conexion.h"
#include "platform/ModeloRecordset.h"
#include "platform/Recordset.h"
#include "testsupport/Entorno.h"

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
        modelo->EnlazaGrid(&grid);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        QCOMPARE(modelo->rowCount(), kFilas);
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
};

QTEST_MAIN(TestRecordset)
#include "tst_recordset.moc"
