// A query's rows read on demand on a connection of their own give the
// values the program's connection reads: types, Nulls, amounts and dates.
#include "platform/Conexion.h"
#include "platform/LecturaDiferida.h"
#include "testsupport/Entorno.h"

#include <QSqlDatabase>
#include <QTest>

// Builds a three-row table on the engine the data row names, then runs three queries twice:
// through Recorre on the program's connection, and through LecturaDiferida opened from the
// database's origin. Both results are gathered whole and compared cell by cell. After each query
// the number of Qt connection names must be back where it started.
class TestLecturaDiferida : public QObject {
    Q_OBJECT

private slots:
    void mismosValoresQueRecorre_data()
    {
        QTest::addColumn<QString>("motor");
        FilasPorMotor();
    }
    void mismosValoresQueRecorre()
    {
        QFETCH(QString, motor);
        EntornoPrueba entorno;
        BaseDatosPrueba bd(motor, entorno.carpeta());
        Conexion& c = bd.conexion();
        const Dialecto& d = c.dialecto();
        c.Execute(QStringLiteral("CREATE TABLE T (ID %1 NOT NULL PRIMARY KEY, N %2, M %3, F %4, X %5)")
                      .arg(d.TipoEntero(), d.TipoTexto(20), d.TipoMoneda(), d.TipoFecha(), d.TipoNumero()));
        // Row 2 is Null in all but its key; row 3 has a negative amount and a date with no time of
        // day.
        c.Execute(QStringLiteral("INSERT INTO T VALUES (1, 'Muñoz', 12.34, %1, 0.5), (2, NULL, NULL, NULL, NULL), "
                                 "(3, '', -0.01, %2, 3)")
                      .arg(d.FechaHora(QDateTime(QDate(2026, 3, 7), QTime(14, 5))), d.Fecha(QDate(2025, 12, 31))));
        // A type the server's rows are not read directly in goes through Qt's driver.
        const QString otroTipo = motor == QLatin1String("sqlite") ? QStringLiteral("x'00ff'") : QStringLiteral("cast(ID as oid) as O");
        // Grouping by the key keeps one row per ID, so X * 3 gives 1.5, Null and 9. The last query
        // matches no row: its first Siguiente must already return false.
        const QStringList consultas{
            QStringLiteral("select * from T order by ID"),
            QStringLiteral("select ID, sum(M), count(*), X * 3, %1 from T group by ID, X order by ID").arg(otroTipo),
            QStringLiteral("select * from T where ID < 0"),
        };
        // Taken once bd is open, so its connection is already in the baseline.
        const int conexiones = int(QSqlDatabase::connectionNames().size());
        for (const QString& sql : consultas) try {
            std::vector<std::vector<QVariant>> esperadas, leidas;
            c.Recorre(sql, [&esperadas](std::vector<QVariant>& f) {
                esperadas.push_back(f);
                return true;
            });
            LecturaDiferida lectura(bd.origen(), sql);
            std::vector<QVariant> fila;
            while (lectura.Siguiente(fila))
                leidas.push_back(fila);
            // Checked while lectura is still in scope: reaching the end of the rows must close it,
            // not its destructor.
            QVERIFY(!lectura.Abierta());
            QCOMPARE(int(QSqlDatabase::connectionNames().size()), conexiones);
            // A failed QCOMPARE returns from the test, so the indexing below stays within both
            // results.
            QCOMPARE(leidas.size(), esperadas.size());
            for (size_t i = 0; i < leidas.size(); ++i) {
                QCOMPARE(leidas[i].size(), esperadas[i].size());
                for (size_t j = 0; j < leidas[i].size(); ++j) {
                    const QVariant &a = leidas[i][j], &b = esperadas[i][j];
                    // QVariant equality converts between numeric types, so 3 equals 3.0; only the
                    // type check tells them apart.
                    QCOMPARE(a.typeId(), b.typeId());
                    QCOMPARE(a.isNull(), b.isNull());
                    QCOMPARE(a, b);
                }
            }
        } catch (const ErrorBD& e) {
            QFAIL(qPrintable(sql + QStringLiteral(": ") + e.Description));
        }
    }
};

QTEST_MAIN(TestLecturaDiferida)
#include "tst_lecturadiferida.moc"
