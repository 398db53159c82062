// Orders over keys that may be empty and code ranges by prefix give the same
// rows in the same order on every engine; a table's own write rules are told
// on each.
#include "platform/Conexion.h"
#include "testsupport/Entorno.h"

#include <QTest>

class TestDialectoOrden : public QObject {
    Q_OBJECT

    std::unique_ptr<EntornoPrueba> entorno;
    std::unique_ptr<BaseDatosPrueba> bd;

    QStringList codigos(const QString& sql)
    {
        QStringList r;
        for (const auto& f : bd->conexion().Consulta(sql).filas)
            r << f[0].toString();
        return r;
    }

private slots:
    void init()
    {
        QFETCH(QString, motor);
        entorno = std::make_unique<EntornoPrueba>();
        bd = std::make_unique<BaseDatosPrueba>(motor, entorno->carpeta());
        QVERIFY(bd->valida());
        Conexion& c = bd->conexion();
        const Dialecto& d = c.dialecto();
        c.Execute(QStringLiteral("CREATE TABLE ARTICULOS (COD_ARTICULO %1 NOT NULL, LOCALIDAD %1, "
                                 "CONSTRAINT \"PK_ARTICULOS\" PRIMARY KEY (COD_ARTICULO))")
                      .arg(d.TipoTexto(20)));
        // An emoji is one character to both engines and two UTF-16 units.
        const QStringList filas = {QStringLiteral("('A1', 'Madrid')"),        QStringLiteral("('B2', NULL)"),
                                   QStringLiteral("('C3', 'bilbao')"),        QStringLiteral("('D4', NULL)"),
                                   QString::fromUtf8("('\xF0\x9F\x98\x80" "1', 'Ávila')"),
                                   QString::fromUtf8("('\xF0\x9F\x98\x80" "2X', 'Zamora')"),
                                   QString::fromUtf8("('\xF0\x9F\x98\x80" "3', 'León')")};
        for (const QString& f : filas)
            c.Execute(QStringLiteral("INSERT INTO ARTICULOS (COD_ARTICULO, LOCALIDAD) VALUES ") + f);
    }
    void cleanup()
    {
        bd.reset();
        entorno.reset();
    }

    // Empty keys first going up and last going down, with and without the
    // order that ignores case; the code closes ties.
    void nulosPrimero_data()
    {
        QTest::addColumn<QString>("motor");
        FilasPorMotor();
    }
    void nulosPrimero()
    {
        const Dialecto& d = bd->conexion().dialecto();
        const QString e = QString::fromUtf8("\xF0\x9F\x98\x80");
        const QString sql = QStringLiteral("select COD_ARTICULO from ARTICULOS order by %1, COD_ARTICULO");
        QCOMPARE(codigos(sql.arg(d.OrdenNulosPrimero(d.OrdenSinMayusculas(QStringLiteral("LOCALIDAD"))))),
                 (QStringList{"B2", "D4", e + "1", "C3", e + "3", "A1", e + "2X"}));
        QCOMPARE(codigos(sql.arg(d.OrdenNulosPrimero(d.OrdenSinMayusculas(QStringLiteral("LOCALIDAD")), true))),
                 (QStringList{e + "2X", "A1", e + "3", "C3", e + "1", "B2", "D4"}));
        QCOMPARE(codigos(sql.arg(d.OrdenNulosPrimero(QStringLiteral("LOCALIDAD")))).mid(0, 2), (QStringList{"B2", "D4"}));
    }

    // The prefix is as long as the first code in characters: "😀2X" starts
    // with "😀2", so it lies between "😀1" and "😀2".
    void prefijoConCaracterFueraDelPlanoBasico_data()
    {
        QTest::addColumn<QString>("motor");
        FilasPorMotor();
    }
    void prefijoConCaracterFueraDelPlanoBasico()
    {
        const Dialecto& d = bd->conexion().dialecto();
        const QString e = QString::fromUtf8("\xF0\x9F\x98\x80");
        const QString sql = QStringLiteral("select COD_ARTICULO from ARTICULOS where %1 order by COD_ARTICULO");
        QCOMPARE(codigos(sql.arg(d.PrefijoEntre(QStringLiteral("COD_ARTICULO"), e + "1", e + "2"))), (QStringList{e + "1", e + "2X"}));
        QCOMPARE(codigos(sql.arg(d.PrefijoEntre(QStringLiteral("COD_ARTICULO"), "B", "C"))), (QStringList{"B2", "C3"}));
        // Quoted here: an apostrophe is a character like any other.
        QCOMPARE(codigos(sql.arg(d.PrefijoEntre(QStringLiteral("COD_ARTICULO"), "'", "'"))), QStringList());
    }

    // A trigger or a check on the table is a rule of its own; the key, the
    // columns' types and another table's rules are not.
    void reglasEscritura_data()
    {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<QString>("regla"); // what is added before asking about ARTICULOS
        QTest::addColumn<bool>("hay");
        for (const QString& m : MotoresDePrueba()) {
            QTest::newRow(qPrintable(m + " ninguna")) << m << "" << false;
            QTest::newRow(qPrintable(m + " disparador")) << m << "ARTICULOS" << true;
            QTest::newRow(qPrintable(m + " disparador de otra tabla")) << m << "OTRA" << false;
            QTest::newRow(qPrintable(m + " restriccion")) << m << "CHECK" << true;
        }
    }
    void reglasEscritura()
    {
        QFETCH(QString, motor);
        QFETCH(QString, regla);
        QFETCH(bool, hay);
        Conexion& c = bd->conexion();
        QString tabla = QStringLiteral("ARTICULOS");
        c.Execute(QStringLiteral("CREATE TABLE OTRA (N INTEGER)"));
        if (regla == QLatin1String("CHECK")) {
            tabla = QStringLiteral("CONREGLA");
            c.Execute(QStringLiteral("CREATE TABLE CONREGLA (N INTEGER CHECK (N > 0))"));
        } else if (!regla.isEmpty()) {
            fallaAlEscribir(c, motor, regla, QStringLiteral("UPDATE"), QStringLiteral("no"));
        }
        QCOMPARE(!c.Consulta(c.dialecto().ConsultaReglasEscritura(tabla)).filas.empty(), hay);
    }
};

QTEST_MAIN(TestDialectoOrden)
#include "tst_dialecto_orden.moc"
