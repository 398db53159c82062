/*
 * Checks ModeloRecordset against a four-row SQLite table that is built anew for every test. One
 * test covers the text of single values; the others bind a real grid and move either side,
 * counting FilaCambiada signals to see that each change of row is told once.
 */
#include "platform/ModeloRecordset.h"
#include "platform/Regional.h"
#include "testsupport/Entorno.h"

#include <QSignalSpy>
#include <QTest>

// The grid over a recordset: what a value shows as, and the grid and the
// recordset keeping the same current row.
class TestModeloRecordset : public QObject {
    Q_OBJECT

    std::unique_ptr<EntornoPrueba> entorno;
    // Lives in the folder of entorno, so it is created after it and released before it.
    std::unique_ptr<BaseDatosPrueba> bd;

private slots:
    void init()
    {
        entorno = std::make_unique<EntornoPrueba>();
        // Fixes the date format, so the expected texts do not depend on the machine.
        Regional::GuardaFormatoFechaCorta(QStringLiteral("dd/MM/yyyy"));
        bd = std::make_unique<BaseDatosPrueba>(QStringLiteral("sqlite"), entorno->carpeta());
        bd->conexion().Execute(QStringLiteral("CREATE TABLE T (N INTEGER, NOMBRE VARCHAR(10))"));
        for (int i = 1; i <= 4; ++i)
            bd->conexion().Execute(QStringLiteral("INSERT INTO T VALUES (%1, 'f%1')").arg(i));
    }
    void cleanup()
    {
        bd.reset();
        entorno.reset();
    }

    void textoDeUnValor_data()
    {
        QTest::addColumn<QVariant>("valor");
        QTest::addColumn<QString>("texto");
        // A null that still has a type, as opposed to an invalid QVariant; it shows as empty text.
        QTest::newRow("Null") << QVariant(QMetaType(QMetaType::QString)) << QString();
        QTest::newRow("fecha ISO de SQLite") << QVariant(QStringLiteral("2026-03-07")) << QStringLiteral("07/03/2026");
        QTest::newRow("fecha y hora ISO") << QVariant(QStringLiteral("2026-03-07 14:05:00")) << QStringLiteral("07/03/2026 14:05:00");
        QTest::newRow("medianoche: solo la fecha") << QVariant(QStringLiteral("2026-03-07 00:00:00")) << QStringLiteral("07/03/2026");
        QTest::newRow("fecha de PostgreSQL") << QVariant(QDate(2026, 12, 31)) << QStringLiteral("31/12/2026");
        // Starts like an ISO date but has month 13 and a trailing letter, so it must come out
        // unchanged.
        QTest::newRow("texto que no es fecha") << QVariant(QStringLiteral("2026-13-99x")) << QStringLiteral("2026-13-99x");
        QTest::newRow("decimal") << QVariant(12.5) << QStringLiteral("12,5");
        QTest::newRow("entero") << QVariant(21.0) << QStringLiteral("21");
        // The usual short form of this number would be 1e-05.
        QTest::newRow("muy pequeño, sin exponente") << QVariant(0.00001) << QStringLiteral("0,00001");
    }
    void textoDeUnValor()
    {
        QFETCH(QVariant, valor);
        QFETCH(QString, texto);
        QCOMPARE(ModeloRecordset::TextoValor(valor, QLatin1Char(',')), texto);
    }

    void gridYRecordsetVanALaPar()
    {
        Recordset rs(QStringLiteral("select * from T order by N"), bd->conexion());
        QTableView grid;
        auto* modelo = new ModeloRecordset(&rs, &grid);
        // Watches from before the binding, so the signal sent by EnlazaGrid is counted too.
        QSignalSpy filas(modelo, &ModeloRecordset::FilaCambiada);
        modelo->EnlazaGrid(&grid);
        QCOMPARE(filas.count(), 1); // binding shows the current row
        QCOMPARE(grid.currentIndex().row(), 0);
        QCOMPARE(modelo->rowCount(), 4);
        QCOMPARE(modelo->headerData(1, Qt::Horizontal).toString().toUpper(), QStringLiteral("NOMBRE"));

        rs.MoveLast(); // the grid follows the recordset
        QCOMPARE(grid.currentIndex().row(), 3);
        QCOMPARE(filas.count(), 2);
        // Going past the end sends no signal, and coming back to row 4, where the grid already is,
        // sends none either, so the count stays at 2.
        rs.MoveNext(); // EOF: the grid stays
        rs.MoveLast();
        QCOMPARE(filas.count(), 2);

        grid.setCurrentIndex(modelo->index(1, 0)); // the recordset follows the grid
        QCOMPARE(rs.AbsolutePosition(), 2);
        QCOMPARE(filas.count(), 3);

        // A requery tells once, at the row it ends on.
        bd->conexion().Execute(QStringLiteral("INSERT INTO T VALUES (0, 'f0')"));
        // The new row sorts first, so the current record, N = 2, moves from position 2 to 3. The
        // requery keeps to the record, not to the position, and adds a single signal: 3 becomes 4.
        rs.Requery();
        QCOMPARE(modelo->rowCount(), 5);
        QCOMPARE(rs.AbsolutePosition(), 3);
        QCOMPARE(grid.currentIndex().row(), 2);
        QCOMPARE(filas.count(), 4);

        // The same recordset opened with another query; the model must drop its five rows and show
        // only N = 4.
        rs.Open(QStringLiteral("select * from T where N > 3"), bd->conexion());
        QCOMPARE(modelo->rowCount(), 1);
        QCOMPARE(modelo->data(modelo->index(0, 1)).toString(), QStringLiteral("f4"));
    }

    void elRecordsetPuedeIrseAntes()
    {
        QTableView grid;
        {
            // Ends with the inner block while the model, owned by the grid, lives on.
            Recordset rs(QStringLiteral("select * from T"), bd->conexion());
            (new ModeloRecordset(&rs, &grid))->EnlazaGrid(&grid);
        }
        auto* modelo = static_cast<ModeloRecordset*>(grid.model());
        QCOMPARE(modelo->recordset(), nullptr);
        QCOMPARE(modelo->rowCount(), 0);
        // Showing the grid makes it ask the model for its contents, which would reach the
        // destroyed recordset if the model still held it.
        grid.show(); // nothing reads the gone recordset
    }
};

// The class with Q_OBJECT is defined in this source file, so its generated moc code has to be
// included after it.
QTEST_MAIN(TestModeloRecordset)
#include "tst_modelorecordset.moc"
