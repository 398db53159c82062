// The import and the backup under processes that are killed or that keep
// writing: nothing half-done may ever be seen.
#include "settings/CopiaSeguridadDatos.h"
#include "platform/Transaccion.h"
#include "settings/FicheroTraspaso.h"
#include "settings/tests/BaseAjustes.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <csignal>
#include <memory>

namespace {

// A child started with its arguments, running once it has said "empieza".
std::unique_ptr<QProcess> arranca(const QStringList& argumentos)
{
    // Waits for the child's first line, so the callers' delays count from its own word and not
    // from the process start. Returns null when it could not start, ended early or said something
    // else; callers must check before use.
    auto p = std::make_unique<QProcess>();
    p->setProgram(QStringLiteral(HIJO_TRASPASO));
    p->setArguments(argumentos);
    p->start();
    if (!p->waitForStarted())
        return nullptr;
    // canReadLine needs a complete line, so a half-received one keeps the loop going. The 100 ms
    // slices let the state be looked at again, and a child that dies in silence ends the wait.
    while (!p->canReadLine() && p->state() == QProcess::Running)
        p->waitForReadyRead(100);
    if (!p->readLine().startsWith("empieza"))
        return nullptr;
    return p;
}

// SIGKILL leaves the child no chance to roll back or tidy up. Waiting for its end ensures that
// whatever is read next is what a dead process left.
void mata(QProcess& p)
{
    ::kill(pid_t(p.processId()), SIGKILL);
    p.waitForFinished();
}

// Every row of the three master tables, as text.
QStringList maestros(Conexion& c)
{
    QStringList r;
    for (const char* sql : {"select * from ARTICULOS order by COD_ARTICULO", "select * from PROVEEDORES order by COD_PROVEEDOR",
                            "select * from CLIENTES order by COD_CLIENTE"})
        for (const auto& fila : c.Consulta(QString::fromLatin1(sql)).filas) {
            // Null gets its own mark so that it differs from empty text: "P1|<null>" against
            // "P1|". The "order by" clauses keep two snapshots comparable row by row.
            QStringList v;
            for (const QVariant& x : fila)
                v << (x.isNull() ? QStringLiteral("<null>") : x.toString());
            r << v.join(QLatin1Char('|'));
        }
    return r;
}

void articulosDePrueba(Conexion& c, int stock)
{
    c.Execute("insert into TIPOS_IVA (COD_IVA, DESCRIPCION, IVA, RE) values (1, 'General', 21, 5.2)");
    for (int i = 0; i <= 5; ++i)
        c.Execute(QStringLiteral("insert into ARTICULOS (COD_ARTICULO, DESCRIPCION, PRECIO_VENTA, DTO, STOCK, STOCK_MIN, "
                                 "COD_IVA, FECHA_ALTA) values ('P%1', 'Prueba', 1, 0, %2, 0, 1, %3)")
                      .arg(i)
                      .arg(stock)
                      .arg(c.dialecto().Fecha(QDate(2025, 1, 1))));
}

// A copy holds whole sales only: each ticket has the lines its description
// counts, and the stock taken equals the quantities sold. Returns the tickets.
int compruebaVentasEnteras(Conexion& c, int stock)
{
    // Lists the tickets whose count is off: one described as "L3" with only two lines in the copy
    // is compared with "L2" and returned.
    const auto rotos = c.Consulta(QStringLiteral(
        "select t.NUM_CAJA, t.NUM_TICKET from TICKETS t where t.DESCRIPCION <> 'L' || (select count(*) from "
        "TICKETS_ARTICULOS l where l.ANHO = t.ANHO and l.NUM_CAJA = t.NUM_CAJA and l.NUM_TICKET = t.NUM_TICKET)"));
    if (!rotos.filas.empty())
        return -1;
    // The first query starts from the tickets and cannot see a line whose ticket did not make it
    // into the copy; this one starts from the lines.
    const auto huerfanas = c.Consulta(QStringLiteral(
        "select count(*) from TICKETS_ARTICULOS l where not exists (select 1 from TICKETS t where t.ANHO = l.ANHO and "
        "t.NUM_CAJA = l.NUM_CAJA and t.NUM_TICKET = l.NUM_TICKET)"));
    if (huerfanas.filas[0][0].toInt() != 0)
        return -2;
    // With a stock of 10 and two articles down to 8 and 5, the first figure is 2 + 5 = 7 and must
    // equal the sum of CANTIDAD. coalesce turns the null sum of an empty table into 0.
    const auto cuentas = c.Consulta(QStringLiteral(
        "select (select coalesce(sum(%1 - STOCK), 0) from ARTICULOS), (select coalesce(sum(CANTIDAD), 0) from "
        "TICKETS_ARTICULOS), (select count(*) from TICKETS)").arg(stock));
    if (cuentas.filas[0][0].toLongLong() != cuentas.filas[0][1].toLongLong())
        return -3;
    // Zero is a valid result, a sound copy with no sales yet; the failures above are negative so
    // that they cannot be taken for a count.
    return cuentas.filas[0][2].toInt();
}

} // namespace

// Each test starts HIJO_TRASPASO in one role (importa, ventas or copia), kills it or works
// alongside it, and then inspects the data from this process over its own connection.
class TestTraspasoFiabilidad : public QObject {
    Q_OBJECT

private slots:
    // A child importing a large file is killed at several moments: the
    // master tables are exactly as before, whatever the error mode.
    void importacionMatada_data()
    {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<int>("modo");
        for (const QString& m : MotoresDePrueba())
            for (int modo = 0; modo < 3; ++modo)
                QTest::newRow(qPrintable(QStringLiteral("%1 modo %2").arg(m).arg(modo))) << m << modo;
        if (qEnvironmentVariableIsEmpty("TORVANELA_TEST_PG") && !qEnvironmentVariableIsEmpty("CI"))
            QTest::qFail("CI sin servidor PostgreSQL: falta TORVANELA_TEST_PG", __FILE__, __LINE__);
    }
    void importacionMatada()
    {
        QFETCH(QString, motor);
        QFETCH(int, modo);
        BaseAjustes b(motor);
        articulosDePrueba(b.c(), 10);
        b.c().Execute("insert into PROVEEDORES (COD_PROVEEDOR, RAZON_SOCIAL, CIF, FECHA_ALTA) values (1, 'Uno', 'B1', "
                      + b.c().dialecto().Fecha(QDate(2025, 1, 1)) + ")");
        const QStringList antes = maestros(b.c());

        // Valid lines, with one repeated key far down for the modes that keep going.
        const int lineas = 60000;
        QByteArray texto;
        for (int i = 1; i <= lineas; ++i)
            texto += QStringLiteral("%1;Artículo %2;1.5;2.25;0;5;1;1;07/03/2025\r\n")
                         .arg(i == 40000 ? QStringLiteral("P1") : QStringLiteral("A%1").arg(i))
                         .arg(i)
                         .toUtf8();
        const QString ruta = FicheroTraspaso(b.entorno.carpeta(), "ARTICULOS");
        QFile f(ruta);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(texto);
        f.close();

        for (int espera : {0, 60, 250}) {
            auto hijo = arranca({"importa", b.bd->origen(), ruta, QString::number(modo)});
            QVERIFY(hijo);
            QThread::msleep(espera);
            // A child that had already finished would leave nothing to interrupt, and the
            // comparison below would say nothing about a kill.
            QVERIFY2(hijo->state() == QProcess::Running, "la importación acabó antes de matarla");
            mata(*hijo);
            QCOMPARE(maestros(b.c()), antes);
        }
    }

    // Copies taken while two tills ring up sales: each copy is a sound
    // database holding whole sales only.
    void copiasMientrasSeVende_data()
    {
        QTest::addColumn<QString>("motor");
        FilasPorMotor();
    }
    void copiasMientrasSeVende()
    {
        QFETCH(QString, motor);
        BaseAjustes b(motor);
        const int stock = 1000000;
        articulosDePrueba(b.c(), stock);
        // Declared after b, so that on an early return from a failed check the tills are
        // destroyed, and with that killed, before b is.
        std::vector<std::unique_ptr<QProcess>> tiendas;
        for (int caja : {1, 2}) {
            tiendas.push_back(arranca({"ventas", b.bd->origen(), QString::number(caja)}));
            QVERIFY(tiendas.back());
        }
        QTemporaryDir destino;
        int ultimas = 0;
        for (int i = 0; i < 3; ++i) {
            QThread::msleep(150);
            const QString copia = destino.path() + QStringLiteral("/copia%1").arg(i);
            if (motor == QLatin1String("sqlite")) {
                CopiaSQLite(b.bd->origen(), copia);
                Conexion leida;
                leida.Open(copia);
                QCOMPARE(leida.Consulta("PRAGMA integrity_check").filas[0][0].toString(), QStringLiteral("ok"));
                ultimas = compruebaVentasEnteras(leida, stock);
            } else {
                CopiaPostgreSQL(b.bd->origen(), copia);
                QProcess lista;
                lista.start("pg_restore", {"--list", copia});
                QVERIFY(lista.waitForFinished());
                QCOMPARE(lista.exitCode(), 0);
                // Restored into a second database, so the counts come from the archive and not
                // from the one still being sold on.
                BaseDatosPrueba restaurada(motor, b.entorno.carpeta());
                QProcess restaura;
                restaura.start("pg_restore", {"--no-owner", "--exit-on-error", "--dbname=" + restaurada.origen(), copia});
                QVERIFY(restaura.waitForFinished(60000));
                QVERIFY2(restaura.exitCode() == 0, restaura.readAllStandardError().constData());
                ultimas = compruebaVentasEnteras(restaurada.conexion(), stock);
            }
            QVERIFY2(ultimas >= 0, qPrintable(QStringLiteral("copia %1: %2").arg(i).arg(ultimas)));
        }
        for (auto& t : tiendas) {
            // A till that had stopped would mean copies taken with fewer writers than intended, so
            // it counts as a failure.
            QVERIFY2(t->state() == QProcess::Running, t->readAllStandardError().constData());
            mata(*t);
        }
        QVERIFY2(ultimas > 0, "las tiendas no llegaron a vender");
    }

    // A copy killed at any moment leaves under the copy's name either the
    // earlier copy or a whole new one, never part of one; the next copy
    // clears what the killed ones left.
    void copiaMatada()
    {
        BaseAjustes b(QStringLiteral("sqlite"));
        articulosDePrueba(b.c(), 10);
        // One transaction for the 60000 filler rows, which give the copy enough work to be caught
        // in the middle.
        Transaccion t(b.c());
        const QString largo(200, QLatin1Char('x'));
        for (int i = 0; i < 40000; ++i)
            b.c().Execute(QStringLiteral("insert into LOCALIDADES (LOCALIDAD) values ('%1%2')").arg(i).arg(largo.left(30)));
        for (int i = 0; i < 20000; ++i)
            b.c().Execute(QStringLiteral("insert into IMPRESION_COD_BARRA (COD_ARTICULO, CANTIDAD) values ('%1', %2)")
                              .arg(QString::number(i) + largo.left(15))
                              .arg(i));
        // The child reads through its own connection and would not see these rows before the
        // commit.
        t.Confirma();
        QTemporaryDir carpeta;
        const QString destino = carpeta.path() + "/Torvanela070325.mdb";
        QFile anterior(destino);
        QVERIFY(anterior.open(QIODevice::WriteOnly));
        anterior.write("copia de esta mañana");
        anterior.close();
        int matadas = 0;
        for (int espera : {0, 1, 3, 10, 30}) {
            auto hijo = arranca({"copia", b.bd->origen(), destino});
            QVERIFY(hijo);
            QThread::msleep(espera);
            // Either outcome is accepted. Once a round completes its copy, later rounds find that
            // one under the name instead of the text.
            if (hijo->state() == QProcess::Running) {
                mata(*hijo);
                ++matadas;
            } else {
                hijo->waitForFinished();
            }
            QFile f(destino);
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QByteArray cabeza = f.read(16);
            f.close();
            // Exactly 16 bytes, ending before the "ñ", so the comparison does not depend on how
            // that letter is encoded.
            if (cabeza == "copia de esta ma")
                continue;
            // The length is given because the header's sixteenth byte is the zero that would
            // otherwise end the literal.
            QCOMPARE(cabeza, QByteArray("SQLite format 3\0", 16));
            Conexion leida;
            leida.Open(destino);
            QCOMPARE(leida.Consulta("PRAGMA integrity_check").filas[0][0].toString(), QStringLiteral("ok"));
            QCOMPARE(leida.Consulta("select count(*) from LOCALIDADES").filas[0][0].toInt(), 40000);
        }
        qInfo("copias matadas a medias: %d de 5", matadas);
        CopiaSQLite(b.bd->origen(), destino);
        // QDir::Hidden is needed for leftovers with a hidden name to be listed too.
        QCOMPARE(QDir(carpeta.path()).entryList({QLatin1String(PrefijoTemporalCopia) + "*"}, QDir::Files | QDir::Hidden),
                 QStringList());
    }
};

QTEST_MAIN(TestTraspasoFiabilidad)
#include "tst_traspaso_fiabilidad.moc"
