#include "core/CompruebaVersion.h"
#include "core/ConfiguracionAplicacion.h"
#include "core/DesgloseIVA.h"
#include "core/Esquema.h"
#include "core/EsquemaVersion.h"
#include "platform/Ajustes.h"
#include "platform/AvisoEspera.h"
#include "platform/Importe.h"
#include "platform/Recordset.h"
#include "platform/Transaccion.h"
#include "testsupport/Entorno.h"
#include "testsupport/Escucha.h"

#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDriver>
#include <QTest>
#include <QTimer>
#include <QThread>
#include <atomic>
#include <future>
#include <sqlite3.h>
#include <thread>

namespace {

// Columns that each step of the version list added to PARAMETROS.
const QStringList kColumnasDesde11{"PRECIO_COD_BARRAS", "OPCION_IVA", "ACCESO_ARTICULOS", "ACCESO_CLIENTES",
                                   "ACCESO_EXPORTAR", "ACCESO_INFORMES", "ACCESO_VER_TICKETS",
                                   "ACCESO_ENTRADA_MERCANCIA", "ACCESO_VENTAS", "ACCESO_CAJA", "ACCESO_VER_CAJAS",
                                   "FRASE_PIE_FACTURA", "PIE_FACTURA", "LOGO_FACTURA", "ACCESO_PROVEEDORES",
                                   "ACCESO_SOLOVENTAS", "MOSTRAR_TOTAL", "ACCESO_ANULAR_FACTURAS"};
const QStringList kColumnasDesde19{"OPCION_TICKET", "IMPRIMIR_COPIA_TICKET", "OPCION_CIF", "FRASE_FINAL_2",
                                   "IVA_DESGLOSADO"};

// What the updater writes into a settings row it has just given a column.
const QList<QPair<QString, QString>> kValoresIniciales{
    {"PRECIO_COD_BARRAS", "N"}, {"OPCION_IVA", "IVA"}, {"ACCESO_ARTICULOS", "N"}, {"ACCESO_CLIENTES", "N"},
    {"ACCESO_EXPORTAR", "N"}, {"ACCESO_INFORMES", "N"}, {"ACCESO_VER_TICKETS", "N"},
    {"ACCESO_ENTRADA_MERCANCIA", "N"}, {"ACCESO_VENTAS", "N"}, {"ACCESO_CAJA", "N"}, {"ACCESO_VER_CAJAS", "N"},
    {"PIE_FACTURA", "N"}, {"LOGO_FACTURA", "N"}, {"ACCESO_PROVEEDORES", "N"}, {"ACCESO_SOLOVENTAS", "N"},
    {"MOSTRAR_TOTAL", "N"}, {"ACCESO_ANULAR_FACTURAS", "N"}, {"OPCION_TICKET", "Factura Simplificada"},
    {"IMPRIMIR_COPIA_TICKET", "N"}, {"OPCION_CIF", "CIF"}, {"IVA_DESGLOSADO", "N"}};

const char* const kTextoFallo1 =
    "Se produjo un error intentando actualizar la Base de Datos a una versión más reciente. El error fue: ";
const char* const kTextoFallo2 =
    "Guarde la siguiente información para comunicársela a su distribuidor: La última consulta ejecutada fue: ";
const char* const kTextoFallo3 = "No se ha podido actualizar la base de datos del programa y por ello es posible que "
                                 "alguna de las nuevas opciones no estén disponibles.";

QString valor(Conexion& c, const QString& sql)
{
    const auto r = c.Consulta(sql);
    return r.filas.empty() ? QStringLiteral("(sin filas)") : r.filas[0][0].toString();
}

void quitaColumnas(Conexion& c, const QString& tabla, const QStringList& columnas)
{
    // SQLite drops no column an index names.
    if (tabla == QLatin1String("TICKETS_ARTICULOS"))
        c.Execute(QStringLiteral("DROP INDEX IF EXISTS \"%1\"").arg(QLatin1String(IndiceLineasSinTasa)));
    for (const QString& col : columnas)
        c.Execute(QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(tabla, col));
}

// The narrower tax-id columns of the versions before 1.9.1 (where the engine
// keeps a declared width).
void estrechaCif(Conexion& c)
{
    for (const char* t : {"DATOS_EMPRESA", "CLIENTES", "PROVEEDORES", "DEPENDIENTES"}) {
        const QString sql = c.dialecto().AlterColumnaTipo(QLatin1String(t), "CIF", c.dialecto().TipoTexto(10));
        if (!sql.isEmpty())
            c.Execute(sql);
    }
}

// FACTURAS as version 1.3 made it and the update to 1.7 left it when it could not
// change the key: SERIE added, key still (ANHO, NUM_FACTURA), no reference.
void facturasDelPaso13(Conexion& c)
{
    const Dialecto& d = c.dialecto();
    c.Execute("DROP TABLE FACTURAS");
    c.Execute(QStringLiteral("create table FACTURAS (ANHO %1 not null, NUM_FACTURA %1 not null, "
                             "FECHA_FACTURA %2 not null, NUM_CAJA %1 not null, NUM_TICKET %1 not null, "
                             "constraint \"PK_FACTURAS\" primary key (ANHO,NUM_FACTURA))")
                  .arg(d.TipoEntero(), d.TipoFecha()));
    c.Execute(QStringLiteral("alter table FACTURAS add SERIE %1").arg(d.TipoTexto(1)));
    c.Execute(QStringLiteral("insert into FACTURAS (ANHO, NUM_FACTURA, FECHA_FACTURA, NUM_CAJA, NUM_TICKET, SERIE) "
                             "values (2026, 1, %1, 1, 1, 'A')").arg(d.Fecha(QDate(2026, 3, 7))));
}

// A database of version 1.0: no invoices, no billing-mode-B tables, none
// of the later settings, narrow tax ids; one settings row.
void baseVersion10(Conexion& c)
{
    CreaEsquema(c);
    c.Execute(QStringLiteral("DROP TABLE %1").arg(QLatin1String(TablaVersionEsquema)));
    for (const char* t : {"FACTURAS", "TICKETS_ARTICULOS_B", "TICKETS_B"})
        c.Execute(QStringLiteral("DROP TABLE %1").arg(QLatin1String(t)));
    quitaColumnas(c, "PARAMETROS", kColumnasDesde11 + kColumnasDesde19);
    estrechaCif(c);
    c.Execute("INSERT INTO PARAMETROS (MAXROWS, IMPRIMIR_TICKETS) VALUES (100, 'S')");
}

// A database of version 1.8.2 whose invoice key dates from version 1.3, with
// settings the shop has changed since.
void baseVersion182(Conexion& c)
{
    CreaEsquema(c);
    c.Execute(QStringLiteral("DROP TABLE %1").arg(QLatin1String(TablaVersionEsquema)));
    quitaColumnas(c, "PARAMETROS", kColumnasDesde19);
    estrechaCif(c);
    facturasDelPaso13(c);
    c.Execute("INSERT INTO PARAMETROS (ACCESO_ARTICULOS, OPCION_IVA, PIE_FACTURA) VALUES ('S', 'IGIC', 'S')");
}

// A database the earlier program brought to 1.9.4 without recording it in
// the database: every column there, the shop's own settings, and FACTURAS
// still keyed as version 1.3 made it.
void baseAntigua194(Conexion& c)
{
    CreaEsquema(c);
    c.Execute(QStringLiteral("DROP TABLE %1").arg(QLatin1String(TablaVersionEsquema)));
    facturasDelPaso13(c);
    c.Execute("INSERT INTO PARAMETROS (ACCESO_ARTICULOS, OPCION_IVA, OPCION_TICKET, OPCION_CIF, IVA_DESGLOSADO) "
              "VALUES ('S', 'IGIC', 'Ticket', 'NIF', 'S')");
}

QString insertaTicket(const Dialecto& d, int numero)
{
    return QStringLiteral("insert into TICKETS (ANHO, NUM_CAJA, NUM_TICKET, FECHA, DESCRIPCION, COD_DEPENDIENTE, COD_FORMA_PAGO,"
                          " COD_CLIENTE, TOTAL_TICKET, PAGADO, VALE_DTO, TIPO, ESTADO)"
                          " values (2026, 1, %1, %2, 'Ticket', 0, 1, 1, 0, 0, 0, 'C', 'P')")
        .arg(numero)
        .arg(d.Fecha(QDate(2026, 3, 7)));
}

QString insertaFactura(const Dialecto& d, int numero, const QString& serie, int ticket)
{
    return QStringLiteral("insert into FACTURAS (ANHO, NUM_FACTURA, SERIE, FECHA_FACTURA, NUM_CAJA, NUM_TICKET) "
                          "values (2026, %1, '%2', %3, 1, %4)")
        .arg(numero).arg(serie, d.Fecha(QDate(2026, 3, 7))).arg(ticket);
}

// The shop's VAT types (general 21 %, reduced 10 % with a surcharge of
// 1,4 %, super-reduced 4 %) and articles of each: chewing gum and a pen at
// 21, sweets and a drink at 10, a bread roll at 4.
void tiposYArticulos(Conexion& c)
{
    c.Execute("INSERT INTO TIPOS_IVA (COD_IVA, DESCRIPCION, IVA, RE) VALUES (1, 'General', 21, 0)");
    c.Execute("INSERT INTO TIPOS_IVA (COD_IVA, DESCRIPCION, IVA, RE) VALUES (2, 'Reducido', 10, 1.4)");
    c.Execute("INSERT INTO TIPOS_IVA (COD_IVA, DESCRIPCION, IVA, RE) VALUES (3, 'Superreducido', 4, 0)");
    const QString alta = c.dialecto().Fecha(QDate(2026, 1, 1));
    for (const auto& [codigo, tipo] : std::vector<std::pair<QString, int>>{
             {"CHICLE", 1}, {"X", 1}, {"GOLOSINA", 2}, {"REFRESCO", 2}, {"PAN", 3}})
        c.Execute(QStringLiteral("INSERT INTO ARTICULOS (COD_ARTICULO, DESCRIPCION, PRECIO_VENTA, DTO, STOCK, STOCK_MIN, "
                                 "COD_IVA, FECHA_ALTA) VALUES ('%1', '%1', 1, 0, 5, 0, %2, %3)").arg(codigo).arg(tipo).arg(alta));
}

// The shop's schema as the version before lines kept their rates left it
// (no rate columns on the lines), with its VAT types and articles.
void tiendaDeVersionAnterior(Conexion& c)
{
    CreaEsquema(c);
    quitaColumnas(c, "TICKETS_ARTICULOS", {ColumnaPorcentajeIVA, ColumnaPorcentajeRE});
    tiposYArticulos(c);
}

// A sale line as a till of the version before lines kept their rates
// writes it: no percentage.
QString lineaSinTasa(int ticket, const QString& articulo, qint64 cantidad, const QString& importe, const QString& iva,
                     const QString& re = QStringLiteral("0"))
{
    return QStringLiteral("insert into TICKETS_ARTICULOS (ANHO, NUM_CAJA, NUM_TICKET, COD_ARTICULO, DESCRIPCION, CANTIDAD, "
                          "IMPORTE, IMPORTE_IVA, IMPORTE_RE, DTO, IMPORTE_TOTAL, ORDEN) "
                          "values (2026, 1, %1, '%2', '%2', %3, %4, %5, %6, 0, %4 + %5 + %6, 1)")
        .arg(ticket).arg(articulo).arg(cantidad).arg(importe, iva, re);
}

// `tickets` tickets of till `caja`'s year `anho`, four lines each as a till
// of the version before lines kept their rates wrote them: gum, a bread
// roll and sweets at their article's rates, and the pen at the 18 % of
// other times, which no rate of its type fits.
void historiaSinTasas(Conexion& c, int anho, int caja, int tickets)
{
    const QString serie = QStringLiteral("WITH RECURSIVE S(N) AS (SELECT 1 UNION ALL SELECT N + 1 FROM S WHERE N < %1) ").arg(tickets);
    c.Execute(serie + QStringLiteral("insert into TICKETS (ANHO, NUM_CAJA, NUM_TICKET, FECHA, DESCRIPCION, COD_DEPENDIENTE, "
                                     "COD_FORMA_PAGO, COD_CLIENTE, TOTAL_TICKET, PAGADO, VALE_DTO, TIPO, ESTADO) "
                                     "select %1, %2, N, %3, 'Ticket', 0, 1, 1, 0, 0, 0, 'C', 'P' from S")
                          .arg(anho).arg(caja).arg(c.dialecto().Fecha(QDate(anho, 3, 7))));
    c.Execute(serie + QStringLiteral("insert into TICKETS_ARTICULOS (ANHO, NUM_CAJA, NUM_TICKET, COD_ARTICULO, DESCRIPCION, CANTIDAD, "
                                     "IMPORTE, IMPORTE_IVA, IMPORTE_RE, DTO, IMPORTE_TOTAL, ORDEN) "
                                     "select %1, %2, N, L.C, L.C, 1, 1, L.V, 0, 0, 1 + L.V, L.O from S, "
                                     "(select 'CHICLE' as C, 0.21 as V, 1 as O union all select 'PAN', 0.04, 2 "
                                     "union all select 'GOLOSINA', 0.10, 3 union all select 'X', 0.18, 4) L")
                          .arg(anho).arg(caja));
}

// Notes when this till's connection, on SQLite, begins a write: while
// another till holds the database's write lock it waits there.
class EscrituraSQLite {
public:
    explicit EscrituraSQLite(Conexion& programa)
    {
        if (programa.dialecto().motor() != Motor::SQLite)
            return;
        const QVariant h = programa.baseDatos().driver()->handle();
        QVERIFY(h.isValid() && qstrcmp(h.typeName(), "sqlite3*") == 0);
        m_db = *static_cast<sqlite3* const*>(h.data());
        sqlite3_trace_v2(m_db, SQLITE_TRACE_STMT, &EscrituraSQLite::traza, this);
    }
    ~EscrituraSQLite()
    {
        if (m_db)
            sqlite3_trace_v2(m_db, 0, nullptr, nullptr);
    }
    std::atomic<bool> empezada{false};

private:
    static int traza(unsigned, void* yo, void*, void* sql)
    {
        if (qstrnicmp(static_cast<const char*>(sql), "BEGIN IMMEDIATE", 15) == 0)
            static_cast<EscrituraSQLite*>(yo)->empezada = true;
        return 0;
    }
    sqlite3* m_db = nullptr;
};

// Waits until this till waits for the lock on the table that `c` holds:
// on the server a session queued for the table, on SQLite the write this
// till began (`escritura`). Throws when none came to wait.
void esperaQueAlguienEspere(Conexion& c, const QString& tabla, const EscrituraSQLite* escritura = nullptr)
{
    const QString espera = QStringLiteral("select count(*) from pg_locks l join pg_class t on t.oid = l.relation "
                                          "where not l.granted and t.relname = '%1'").arg(tabla.toLower());
    const bool servidor = c.dialecto().motor() == Motor::PostgreSQL;
    for (const QDeadlineTimer limite(30000); !limite.hasExpired(); QThread::msleep(5))
        if (servidor ? c.Consulta(espera).filas[0][0].toInt() > 0 : escritura && escritura->empezada)
            return;
    throw ErrorBD(-1, QStringLiteral("Nadie esperó al bloqueo de %1.").arg(tabla));
}

// Tables, columns and settings row, to see that a run changed nothing.
QStringList foto(Conexion& c)
{
    QStringList r;
    QStringList tablas = c.Tablas();
    tablas.sort();
    for (const QString& t : tablas) {
        QStringList cols = c.Columnas(t);
        cols.sort();
        r << t + QLatin1Char(':') + cols.join(QLatin1Char(','));
    }
    for (const auto& fila : c.Consulta("select * from PARAMETROS").filas)
        for (const QVariant& v : fila)
            r << v.toString();
    for (const auto& fila : c.Consulta("select ANHO, NUM_FACTURA, SERIE from FACTURAS order by 1, 2, 3").filas)
        r << fila[0].toString() + QLatin1Char('/') + fila[1].toString() + fila[2].toString();
    return r;
}

} // namespace

class TestCompruebaVersion : public QObject {
    Q_OBJECT

    std::unique_ptr<EntornoPrueba> entorno;
    std::unique_ptr<BaseDatosPrueba> bd;
    std::unique_ptr<GuionMensajes> guion;

    // This till's connection, as start-up leaves it.
    void abreConexion()
    {
        gConexion = std::make_unique<Conexion>();
        gConexion->Open(bd->origen());
    }

    void compruebaVersion194(Conexion& c)
    {
        QCOMPARE(GetSetting("Config", "Version"), QStringLiteral("1.9.4"));
        QCOMPARE(LeeVersionEsquema(c), QStringLiteral("1.9.4"));
    }

    // Invoices are keyed by year, number and series.
    void compruebaClaveFacturas(Conexion& c)
    {
        const auto clave = c.Consulta(c.dialecto().ConsultaClavePrimaria("FACTURAS"));
        QStringList columnas;
        for (const auto& f : clave.filas)
            columnas << f[0].toString();
        QCOMPARE(columnas, (QStringList{"ANHO", "NUM_FACTURA", "SERIE"}));
        c.Execute(insertaFactura(c.dialecto(), 1, "B", 2));
        QCOMPARE(valor(c, "select count(*) from FACTURAS where ANHO = 2026 and NUM_FACTURA = 1"), QStringLiteral("2"));
    }

private slots:
    void init()
    {
        QFETCH(QString, motor);
        entorno = std::make_unique<EntornoPrueba>();
        bd = std::make_unique<BaseDatosPrueba>(motor, entorno->carpeta());
        guion = std::make_unique<GuionMensajes>();
        gstrRuta = entorno->carpeta();
    }
    void cleanup()
    {
        gConexion.reset();
        guion.reset();
        bd.reset();
        entorno.reset();
        gstrRuta.clear();
    }

    void baseNuevaNoCambia_data()
    {
        QTest::addColumn<QString>("motor");
        FilasPorMotor();
    }
    void baseNuevaNoCambia()
    {
        Conexion& c = bd->conexion();
        CreaEsquema(c);
        c.Execute("INSERT INTO PARAMETROS (ACCESO_ARTICULOS, OPCION_IVA, OPCION_TICKET) VALUES ('S', 'IGIC', 'Ticket')");
        const QStringList antes = foto(c);
        abreConexion();

        CompruebaVersion(); // the new installation's first start
        QCOMPARE(guion->textos, QStringList());
        QCOMPARE(foto(c), antes);
        compruebaVersion194(c);

        CompruebaVersion(); // and any later one
        QCOMPARE(guion->textos, QStringList());
        QCOMPARE(foto(c), antes);
    }

    void desdeLaVersion10_data()
    {
        QTest::addColumn<QString>("motor");
        FilasPorMotor();
    }
    void desdeLaVersion10()
    {
        Conexion& c = bd->conexion();
        baseVersion10(c);
        abreConexion();

        CompruebaVersion(); // no Version on this machine: "1.0"
        QCOMPARE(guion->textos, QStringList());
        compruebaVersion194(c);

        // The same tables and columns as a database made new.
        QFETCH(QString, motor);
        BaseDatosPrueba referencia(motor, entorno->carpeta(), "Referencia.mdb");
        CreaEsquema(referencia.conexion());
        QStringList tablas = referencia.conexion().Tablas();
        tablas.sort();
        QStringList actuales = c.Tablas();
        actuales.sort();
        QCOMPARE(actuales, tablas);
        for (const QString& t : tablas) {
            QStringList esperadas = referencia.conexion().Columnas(t);
            QStringList columnas = c.Columnas(t);
            esperadas.sort();
            columnas.sort();
            QCOMPARE(columnas, esperadas);
        }

        for (const auto& [columna, inicial] : kValoresIniciales)
            QCOMPARE(valor(c, "select " + columna + " from PARAMETROS"), inicial);
        QCOMPARE(valor(c, "select MAXROWS from PARAMETROS"), QStringLiteral("100"));

        // The tax ids take 15 characters; the invoices get their series.
        c.Execute("UPDATE CLIENTES SET CIF = '123456789012345' WHERE COD_CLIENTE = 1");
        c.Execute(insertaFactura(c.dialecto(), 1, "A", 1));
        compruebaClaveFacturas(c);
    }

    void desdeLaVersion182_data()
    {
        QTest::addColumn<QString>("motor");
        FilasPorMotor();
    }
    void desdeLaVersion182()
    {
        Conexion& c = bd->conexion();
        baseVersion182(c);
        SaveSetting("Config", "Version", "1.8.2");
        abreConexion();

        CompruebaVersion();
        QCOMPARE(guion->textos, QStringList());
        compruebaVersion194(c);

        // Only the steps after 1.8.2 ran: the shop's own settings stay.
        QCOMPARE(valor(c, "select ACCESO_ARTICULOS from PARAMETROS"), QStringLiteral("S"));
        QCOMPARE(valor(c, "select OPCION_IVA from PARAMETROS"), QStringLiteral("IGIC"));
        QCOMPARE(valor(c, "select PIE_FACTURA from PARAMETROS"), QStringLiteral("S"));
        QCOMPARE(valor(c, "select OPCION_TICKET from PARAMETROS"), QStringLiteral("Factura Simplificada"));
        QCOMPARE(valor(c, "select OPCION_CIF from PARAMETROS"), QStringLiteral("CIF"));
        QCOMPARE(valor(c, "select IMPRIMIR_COPIA_TICKET from PARAMETROS"), QStringLiteral("N"));
        QCOMPARE(valor(c, "select IVA_DESGLOSADO from PARAMETROS"), QStringLiteral("N"));
        QVERIFY(c.Columnas("PARAMETROS").contains("FRASE_FINAL_2"));

        // The key that version 1.3 gave FACTURAS now holds the series, and the
        // invoice already there kept its row.
        compruebaClaveFacturas(c);
        QCOMPARE(valor(c, "select SERIE from FACTURAS where NUM_TICKET = 1"), QStringLiteral("A"));
    }

    void otraCajaNoRepitePasos_data()
    {
        QTest::addColumn<QString>("motor");
        FilasPorMotor();
    }
    void otraCajaNoRepitePasos()
    {
        Conexion& c = bd->conexion();
        baseVersion10(c);
        abreConexion();
        CompruebaVersion(); // till 1 brings it up to date
        QCOMPARE(guion->textos, QStringList());

        // The shop changes its settings and makes a rectifying invoice.
        c.Execute("UPDATE PARAMETROS SET ACCESO_ARTICULOS = 'S', OPCION_IVA = 'IGIC', OPCION_TICKET = 'Ticket', "
                  "OPCION_CIF = 'NIF', IVA_DESGLOSADO = 'S'");
        c.Execute(insertaFactura(c.dialecto(), 1, "A", 1));
        c.Execute(insertaFactura(c.dialecto(), 1, "B", 2));
        const QStringList antes = foto(c);

        // Till 2 starts with no record of its own.
        SaveSetting("Config", "Version", "1.0");
        CompruebaVersion();
        QCOMPARE(guion->textos, QStringList());
        QCOMPARE(foto(c), antes);
        compruebaVersion194(c);
    }

    void baseAntiguaSinRegistro_data()
    {
        QTest::addColumn<QString>("motor");
        FilasPorMotor();
    }
    void baseAntiguaSinRegistro()
    {
        // Brought to 1.9.4 before the version was kept in the database: a
        // till that says 1.0 runs every step again, and none of them undoes
        // what the shop set.
        Conexion& c = bd->conexion();
        baseAntigua194(c);
        abreConexion();
        CompruebaVersion();
        QCOMPARE(guion->textos, QStringList());
        QCOMPARE(valor(c, "select ACCESO_ARTICULOS || OPCION_IVA || OPCION_TICKET || OPCION_CIF || IVA_DESGLOSADO "
                          "from PARAMETROS"),
                 QStringLiteral("SIGICTicketNIFS"));
        compruebaVersion194(c);
        compruebaClaveFacturas(c);
        QCOMPARE(valor(c, "select SERIE from FACTURAS where NUM_TICKET = 1"), QStringLiteral("A"));
    }

    // A database already at this version whose lines predate their kept
    // percentages: the next start adds both columns to the sale lines, every
    // line keeps its amounts (and takes its article's rates), the lines of billing mode B
    // are left alone, and a later start has nothing more to do.
    void lineasGuardanSusTasas_data()
    {
        QTest::addColumn<QString>("motor");
        FilasPorMotor();
    }
    void lineasGuardanSusTasas()
    {
        Conexion& c = bd->conexion();
        CreaEsquema(c);
        quitaColumnas(c, "TICKETS_ARTICULOS", {ColumnaPorcentajeIVA, ColumnaPorcentajeRE});
        const QString alta = c.dialecto().Fecha(QDate(2026, 1, 1));
        c.Execute("INSERT INTO TIPOS_IVA (COD_IVA, DESCRIPCION, IVA, RE) VALUES (1, 'General', 21, 5.2)");
        c.Execute(QStringLiteral("INSERT INTO ARTICULOS (COD_ARTICULO, DESCRIPCION, PRECIO_VENTA, DTO, STOCK, STOCK_MIN, "
                                 "COD_IVA, FECHA_ALTA) VALUES ('A', 'Lápiz', 10, 0, 5, 0, 1, %1)").arg(alta));
        for (const char* t : {"TICKETS", "TICKETS_B"})
            c.Execute(QStringLiteral("INSERT INTO %1 (ANHO, NUM_CAJA, NUM_TICKET, FECHA, DESCRIPCION, COD_DEPENDIENTE, "
                                     "COD_FORMA_PAGO, COD_CLIENTE, TOTAL_TICKET, PAGADO, VALE_DTO, TIPO, ESTADO) "
                                     "VALUES (2026, 1, 7, %2, 'Ticket', 0, 1, 1, 24.2, 24.2, 0, 'C', 'P')").arg(QLatin1String(t), alta));
        for (const char* t : {"TICKETS_ARTICULOS", "TICKETS_ARTICULOS_B"})
            c.Execute(QStringLiteral("INSERT INTO %1 (ANHO, NUM_CAJA, NUM_TICKET, COD_ARTICULO, DESCRIPCION, CANTIDAD, "
                                     "IMPORTE, IMPORTE_IVA, IMPORTE_RE, DTO, IMPORTE_TOTAL, ORDEN) "
                                     "VALUES (2026, 1, 7, 'A', 'Lápiz', 2, 10, 2.1, 0.52, 0, 12.62, 1)").arg(QLatin1String(t)));
        const auto filas = [&c](const char* tabla) {
            QStringList r;
            for (const auto& f : c.Consulta(QStringLiteral("select CANTIDAD, IMPORTE, IMPORTE_IVA, IMPORTE_RE, IMPORTE_TOTAL from %1")
                                                .arg(QLatin1String(tabla))).filas)
                for (const QVariant& v : f)
                    r << QString::number(Importe::DeColumna(v).aDouble());
            return r;
        };
        const QStringList lineas = filas("TICKETS_ARTICULOS");
        const QStringList columnasB = c.Columnas("TICKETS_ARTICULOS_B");
        QCOMPARE(LeeVersionEsquema(c), QStringLiteral("1.9.4"));
        abreConexion();

        CompruebaVersion();
        QCOMPARE(guion->textos, QStringList());
        QVERIFY(c.Columnas("TICKETS_ARTICULOS").contains(QLatin1String(ColumnaPorcentajeIVA)));
        QVERIFY(c.Columnas("TICKETS_ARTICULOS").contains(QLatin1String(ColumnaPorcentajeRE)));
        QCOMPARE(filas("TICKETS_ARTICULOS"), lineas);
        // Its tax and surcharge are what its article's type gives: it takes those rates.
        QCOMPARE(Importe::DeColumna(c.Consulta("select PORCENTAJE_IVA from TICKETS_ARTICULOS").filas[0][0]), Importe::DeCentimos(2100));
        QCOMPARE(Importe::DeColumna(c.Consulta("select PORCENTAJE_RE from TICKETS_ARTICULOS").filas[0][0]), Importe::DeDouble(5.2));
        QCOMPARE(c.Columnas("TICKETS_ARTICULOS_B"), columnasB);
        QCOMPARE(filas("TICKETS_ARTICULOS_B"), lineas);
        compruebaVersion194(c);

        // The columns take what a sale writes; a later start leaves them be.
        c.Execute("UPDATE TICKETS_ARTICULOS SET PORCENTAJE_IVA = 21, PORCENTAJE_RE = 5.2");
        QCOMPARE(Importe::DeColumna(c.Consulta("select PORCENTAJE_RE from TICKETS_ARTICULOS").filas[0][0]), Importe::DeDouble(5.2));
        const QStringList antes = foto(c);
        CompruebaVersion();
        QCOMPARE(guion->textos, QStringList());
        QCOMPARE(foto(c), antes);
    }

    // Lines of the version before lines kept their rates take, once, the
    // rates of their article's VAT type where their tax and surcharge are
    // what those give: the ticket reprints at the rates it was printed at
    // (a 0,35 bread roll at 4 %, not 3 %; twenty sweets at 10 %, not 0 %),
    // and stays so when the article changes type later. A line its article's
    // rate does not explain keeps none, and is told among the shop's rates.
    // Lines a till of that version writes later are given theirs at the next
    // start. Walked a batch at a time, whatever the batch.
    void lineasAntiguasTomanElTipoDeSuArticulo_data()
    {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<int>("lote");
        for (const char* m : {"sqlite", "postgresql"}) {
            if (QLatin1String(m) == QLatin1String("postgresql") && qEnvironmentVariableIsEmpty("TORVANELA_TEST_PG"))
                continue;
            QTest::newRow(qPrintable(QStringLiteral("%1 de una vez").arg(QLatin1String(m)))) << QString::fromLatin1(m) << 0;
            QTest::newRow(qPrintable(QStringLiteral("%1 de dos en dos").arg(QLatin1String(m)))) << QString::fromLatin1(m) << 2;
        }
    }
    void lineasAntiguasTomanElTipoDeSuArticulo()
    {
        QFETCH(int, lote);
        Conexion& c = bd->conexion();
        tiendaDeVersionAnterior(c);
        for (int n : {1, 2, 3})
            c.Execute(insertaTicket(c.dialecto(), n));
        // Ticket 1: gum and a pen at 21 %, a drink at 10 % with its 1,4 %
        // surcharge, a bread roll at 4 %.
        c.Execute(lineaSinTasa(1, "CHICLE", 60, "0.05", "0.01"));
        c.Execute(lineaSinTasa(1, "REFRESCO", 2, "2.50", "0.25", "0.04"));
        c.Execute(lineaSinTasa(1, "PAN", 1, "0.35", "0.01"));
        c.Execute(lineaSinTasa(1, "X", 1, "2.20", "0.46"));
        // Ticket 2: twenty sweets at 10 %, beside a line at 21 %.
        c.Execute(lineaSinTasa(2, "GOLOSINA", 20, "0.04", "0"));
        c.Execute(lineaSinTasa(2, "CHICLE", 1, "1", "0.21"));
        // Ticket 3: the pen sold at the 18 % of other times; its type is 21 %.
        c.Execute(lineaSinTasa(3, "X", 1, "10", "1.80"));
        abreConexion();
        if (lote > 0) {
            for (const char* columna : {ColumnaPorcentajeIVA, ColumnaPorcentajeRE})
                c.Execute(c.dialecto().AnadeColumna("TICKETS_ARTICULOS", QLatin1String(columna), c.dialecto().TipoMoneda()));
            CompletaTasasLineas(c, lote);
        } else {
            CompruebaVersion();
        }
        QCOMPARE(guion->textos, QStringList());

        const auto tasas = [&c](int ticket) {
            QStringList r;
            for (const auto& f : c.Consulta(QStringLiteral("select COD_ARTICULO, PORCENTAJE_IVA, PORCENTAJE_RE from TICKETS_ARTICULOS "
                                                           "where NUM_TICKET = %1 order by COD_ARTICULO").arg(ticket)).filas)
                r << f[0].toString() + QLatin1Char(':') + (f[1].isNull() ? QStringLiteral("-") : TextoTasa(Importe::DeColumna(f[1])))
                         + QLatin1Char('/') + (f[2].isNull() ? QStringLiteral("-") : TextoTasa(Importe::DeColumna(f[2])));
            return r;
        };
        QCOMPARE(tasas(1), (QStringList{"CHICLE:21/0", "PAN:4/0", "REFRESCO:10/1,4", "X:21/0"}));
        QCOMPARE(tasas(2), (QStringList{"CHICLE:21/0", "GOLOSINA:10/1,4"}));
        QCOMPARE(tasas(3), (QStringList{"X:-/-"}));

        const auto desglose = [&c](int ticket) {
            std::vector<LineaIVA> lineas;
            Recordset rs(QStringLiteral("select * from TICKETS_ARTICULOS where NUM_TICKET = %1").arg(ticket), c);
            for (; !rs.Eof(); rs.MoveNext())
                lineas.push_back({rs.Campo(QStringLiteral("CANTIDAD")).toLongLong(), Importe::DeColumna(rs.Campo(QStringLiteral("IMPORTE"))),
                                  Importe::DeColumna(rs.Campo(QStringLiteral("IMPORTE_IVA"))),
                                  Importe::DeColumna(rs.Campo(QStringLiteral("IMPORTE_RE"))),
                                  TasaGuardada(rs, QLatin1String(ColumnaPorcentajeIVA)), TasaGuardada(rs, QLatin1String(ColumnaPorcentajeRE))});
            QStringList r;
            for (const TramoIVA& t : DesgloseIVA(lineas, LeeTasasIVA(c)))
                r << TextoTasa(t.tasa) + QLatin1Char(':') + t.base.Formatea() + QLatin1Char(':') + t.iva.Formatea();
            return r;
        };
        const QStringList ticket1{"21:5,20:1,06", "10:5,00:0,50", "4:0,35:0,01"};
        QCOMPARE(desglose(1), ticket1);
        QCOMPARE(desglose(2), (QStringList{"21:1,00:0,21", "10:0,80:0,00"}));
        QCOMPARE(desglose(3), (QStringList{"18:10,00:1,80"}));

        // The articles change type: what was printed stays.
        c.Execute("update ARTICULOS set COD_IVA = 3");
        QCOMPARE(desglose(1), ticket1);

        // A till still on the earlier version sells on; the next start
        // gives the line its rate.
        c.Execute(lineaSinTasa(3, "PAN", 2, "1", "0.04"));
        CompruebaVersion();
        QCOMPARE(guion->textos, QStringList());
        QCOMPARE(tasas(3), (QStringList{"PAN:4/0", "X:-/-"}));
    }

    // Years of lines, many of which no rate of their article's type fits:
    // the first start walks them once; a later start does not walk them
    // again, only the last ticket walked (a till of the earlier version may
    // have been adding to it) and the tickets such a till sold since, which
    // take their rates.
    void arranqueSiguienteNoRecorreLasLineasYaVistas_data()
    {
        QTest::addColumn<QString>("motor");
        FilasPorMotor();
    }
    void arranqueSiguienteNoRecorreLasLineasYaVistas()
    {
        Conexion& c = bd->conexion();
        tiendaDeVersionAnterior(c);
        // The pen at the 18 % of other times in every ticket, beside gum that fits.
        for (int n = 1; n <= 30; ++n) {
            c.Execute(insertaTicket(c.dialecto(), n));
            c.Execute(lineaSinTasa(n, "X", 1, "10", "1.80"));
            c.Execute(lineaSinTasa(n, "CHICLE", 1, "1", "0.21"));
        }
        abreConexion();
        QVERIFY(CompruebaVersion());
        QCOMPARE(valor(c, "select count(*) from TICKETS_ARTICULOS where PORCENTAJE_IVA is null"), QStringLiteral("30"));

        // A ticket's worth of lines a batch, so that a walk over every ticket
        // would show as one statement each.
        Escucha escucha(*bd);
        const auto recorridos = [&escucha] {
            const QStringList s = escucha.Sentencias().filter(
                QRegularExpression(QStringLiteral("^\\s*update TICKETS_ARTICULOS"), QRegularExpression::CaseInsensitiveOption));
            escucha.Olvida();
            return s.size();
        };
        escucha.Olvida();
        CompletaTasasLineas(escucha.conexion, 4);
        QCOMPARE(recorridos(), 1);

        // A till of the earlier version goes on selling: a line more on the
        // last ticket, and a new ticket.
        c.Execute(lineaSinTasa(30, "PAN", 1, "1", "0.04"));
        c.Execute(insertaTicket(c.dialecto(), 31));
        c.Execute(lineaSinTasa(31, "GOLOSINA", 1, "1", "0.10", "0.01"));
        c.Execute(lineaSinTasa(31, "X", 1, "10", "1.80"));
        CompletaTasasLineas(escucha.conexion, 4);
        QCOMPARE(recorridos(), 2);
        const auto tasas = [&c](int ticket) {
            QStringList r;
            for (const auto& f : c.Consulta(QStringLiteral("select COD_ARTICULO, PORCENTAJE_IVA from TICKETS_ARTICULOS "
                                                           "where NUM_TICKET = %1 order by COD_ARTICULO").arg(ticket)).filas)
                r << f[0].toString() + QLatin1Char(':') + (f[1].isNull() ? QStringLiteral("-") : TextoTasa(Importe::DeColumna(f[1])));
            return r;
        };
        QCOMPARE(tasas(30), (QStringList{"CHICLE:21", "PAN:4", "X:-"}));
        QCOMPARE(tasas(31), (QStringList{"GOLOSINA:10", "X:-"}));

        // And the whole check of a later start reads no old ticket either.
        escucha.Olvida();
        CompletaTasasLineas(escucha.conexion, 4);
        QCOMPARE(recorridos(), 1);
        QCOMPARE(guion->textos, QStringList());
    }

    // Till 2's ticket `n`, with one line of its rates: what another till
    // sells while a start walks the old lines.
    static void vendeTicketDeOtraCaja(Conexion& caja, int n)
    {
        caja.Execute(QStringLiteral("insert into TICKETS (ANHO, NUM_CAJA, NUM_TICKET, FECHA, DESCRIPCION, COD_DEPENDIENTE, "
                                    "COD_FORMA_PAGO, COD_CLIENTE, TOTAL_TICKET, PAGADO, VALE_DTO, TIPO, ESTADO) "
                                    "values (2026, 2, %1, %2, 'Ticket', 0, 1, 1, 1.21, 1.21, 0, 'C', 'P')")
                         .arg(n)
                         .arg(caja.dialecto().Fecha(QDate(2026, 3, 7))));
        caja.Execute(QStringLiteral("insert into TICKETS_ARTICULOS (ANHO, NUM_CAJA, NUM_TICKET, COD_ARTICULO, DESCRIPCION, "
                                    "CANTIDAD, IMPORTE, IMPORTE_IVA, IMPORTE_RE, DTO, IMPORTE_TOTAL, ORDEN, PORCENTAJE_IVA, "
                                    "PORCENTAJE_RE) values (2026, 2, %1, 'CHICLE', 'CHICLE', 1, 1, 0.21, 0, 0, 1.21, 1, 21, 0)")
                         .arg(n));
    }

    // A first start with a long walk says so, and gives way between its
    // batches: another till sells meanwhile (each time the notice is
    // repainted, which is when the start holds nothing) and is never refused.
    void otraCajaVendeDuranteElPrimerArranque_data()
    {
        QTest::addColumn<QString>("motor");
        FilasPorMotor();
    }
    void otraCajaVendeDuranteElPrimerArranque()
    {
        Conexion& c = bd->conexion();
        tiendaDeVersionAnterior(c);
        // Years of tickets: the first and the last of a long numbering.
        for (int n : {1, 40000}) {
            c.Execute(insertaTicket(c.dialecto(), n));
            c.Execute(lineaSinTasa(n, "CHICLE", 1, "1", "0.21"));
        }
        abreConexion();
        QStringList avisos;
        InstalaAvisoEspera([&avisos](const QString& texto) { avisos << texto; });

        Conexion otra;
        otra.Open(bd->origen());
        int vendidos = 0;
        QStringList rechazos;
        QTimer venta;
        venta.setInterval(0);
        connect(&venta, &QTimer::timeout, [&] {
            const int n = vendidos + 1;
            try {
                Transaccion t(otra);
                vendeTicketDeOtraCaja(otra, n);
                t.Confirma();
                vendidos = n;
            } catch (const ErrorBD& e) {
                rechazos << e.Description;
            }
        });
        venta.start();
        const bool alDia = CompruebaVersion();
        venta.stop();
        InstalaAvisoEspera(nullptr);

        QVERIFY(alDia);
        QVERIFY2(rechazos.isEmpty(), qPrintable(rechazos.join(QLatin1Char('|'))));
        QVERIFY(vendidos > 0);
        QCOMPARE(valor(c, "select count(*) from TICKETS_ARTICULOS where NUM_CAJA = 2"), QString::number(vendidos));
        QVERIFY2(avisos.filter(QStringLiteral("tipos de IVA y recargo")).size() == 1, qPrintable(avisos.join(QLatin1Char('|'))));
        QCOMPARE(valor(c, "select count(*) from TICKETS_ARTICULOS where PORCENTAJE_IVA is null"), QStringLiteral("0"));
        QCOMPARE(guion->textos, QStringList());
    }

    // A first start over a long history of lines without their rates, on
    // the file, where each of its writes holds the whole database: another
    // till selling all along gets its turn between the start's writes and
    // is never refused. It gives up here after two seconds' wait (the
    // program waits five): the walk alone, its batches back to back, holds
    // the file longer. The index build, which holds the file while it runs,
    // is told as doing so.
    void otraCajaVendeDuranteUnRecorridoLargo_data()
    {
        QTest::addColumn<QString>("motor");
        QTest::newRow("sqlite") << QStringLiteral("sqlite");
    }
    void otraCajaVendeDuranteUnRecorridoLargo()
    {
        Conexion& c = bd->conexion();
        tiendaDeVersionAnterior(c);
        historiaSinTasas(c, 2025, 1, 300000);
        // The columns are there (the other till writes them), its old lines without rates.
        for (const char* columna : {ColumnaPorcentajeIVA, ColumnaPorcentajeRE})
            c.Execute(c.dialecto().AnadeColumna("TICKETS_ARTICULOS", QLatin1String(columna), c.dialecto().TipoMoneda()));
        abreConexion();
        QStringList avisos;
        InstalaAvisoEspera([&avisos](const QString& texto) { avisos << texto; });

        std::atomic<bool> fin{false};
        std::atomic<int> vendidos{0};
        QStringList rechazos;
        std::promise<void> abierta;
        std::thread otraCaja([&] {
            Conexion caja;
            caja.Open(bd->origen());
            sqlite3_busy_timeout(*static_cast<sqlite3* const*>(caja.baseDatos().driver()->handle().data()), 2000);
            abierta.set_value();
            for (int n = 1; !fin; ++n) {
                try {
                    vendeTicketDeOtraCaja(caja, n);
                    ++vendidos;
                } catch (const ErrorBD& e) {
                    rechazos << e.Description;
                }
                QThread::msleep(20);
            }
        });
        abierta.get_future().wait();
        const bool alDia = CompruebaVersion();
        fin = true;
        otraCaja.join();
        InstalaAvisoEspera(nullptr);

        QVERIFY(alDia);
        QVERIFY2(rechazos.isEmpty(), qPrintable(QStringLiteral("%1 rechazadas de %2: %3")
                                                    .arg(rechazos.size()).arg(rechazos.size() + vendidos).arg(rechazos.value(0))));
        QCOMPARE(valor(c, "select count(*) from TICKETS_ARTICULOS where PORCENTAJE_IVA is null"), QStringLiteral("300000"));
        QVERIFY2(avisos.contains(QStringLiteral("Actualizando la base de datos: creando los índices que necesita esta versión del "
                                                 "programa. Puede tardar unos minutos, y mientras tanto los demás puestos no podrán "
                                                 "grabar ventas.")),
                 qPrintable(avisos.join(QLatin1Char('|'))));
        QCOMPARE(guion->textos, QStringList());
    }

    // Two tills starting together walk the same lines: what one recorded
    // as walked, the other, further behind, never moves back.
    void dosArranquesNoRetrasanLoRevisado_data()
    {
        QTest::addColumn<QString>("motor");
        FilasPorMotor();
    }
    void dosArranquesNoRetrasanLoRevisado()
    {
        Conexion& c = bd->conexion();
        tiendaDeVersionAnterior(c);
        for (int n : {1, 40000}) {
            c.Execute(insertaTicket(c.dialecto(), n));
            c.Execute(lineaSinTasa(n, "X", 1, "10", "1.80"));
        }
        abreConexion();
        InstalaAvisoEspera([](const QString&) {});
        // While this start walks, the other records a ticket sold since.
        QTimer::singleShot(0, [&c] {
            c.Execute(QStringLiteral("insert into LINEAS_SIN_TASA_REVISADAS (ANHO, NUM_CAJA, NUM_TICKET) values (2026, 1, 40001) "
                                     "on conflict (ANHO, NUM_CAJA) do update set NUM_TICKET = 40001"));
        });
        CompruebaVersion();
        InstalaAvisoEspera(nullptr);
        QCOMPARE(valor(c, "select NUM_TICKET from LINEAS_SIN_TASA_REVISADAS where ANHO = 2026 and NUM_CAJA = 1"),
                 QStringLiteral("40001"));
        QCOMPARE(guion->textos, QStringList());
    }

    // A later start over several tills' years of lines no rate fits walks
    // the last ticket of each again, all in one transaction.
    void arranqueSiguienteDeVariasCajasEnUnaTransaccion_data()
    {
        QTest::addColumn<QString>("motor");
        FilasPorMotor();
    }
    void arranqueSiguienteDeVariasCajasEnUnaTransaccion()
    {
        Conexion& c = bd->conexion();
        tiendaDeVersionAnterior(c);
        for (int anho : {2024, 2025})
            for (int caja : {1, 2, 3})
                historiaSinTasas(c, anho, caja, 10);
        abreConexion();
        QVERIFY(CompruebaVersion());
        QCOMPARE(valor(c, "select count(*) from TICKETS_ARTICULOS where PORCENTAJE_IVA is null"), QStringLiteral("60"));

        Escucha escucha(*bd);
        escucha.Olvida();
        CompletaTasasLineas(escucha.conexion);
        const QStringList s = escucha.Sentencias();
        const auto cuantas = [&s](const char* patron) {
            return s.filter(QRegularExpression(QLatin1String(patron), QRegularExpression::CaseInsensitiveOption)).size();
        };
        QCOMPARE(cuantas("^\\s*update TICKETS_ARTICULOS"), 6);
        QCOMPARE(cuantas("^\\s*commit"), 1);
        QCOMPARE(valor(c, "select count(*) from TICKETS_ARTICULOS where PORCENTAJE_IVA is null"), QStringLiteral("60"));
    }

    // A start cut off between adding a settings column and giving it its
    // first value left the column Null. Where the database records the
    // steps it finished, the next start runs that step again and gives the
    // Nulls their value; where it does not (the step may have run long ago,
    // and the shop emptied the box since), the column keeps what it has.
    void pasoCortadoDaSuValorALaColumna_data()
    {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<bool>("pasosEnBase");
        for (const QString& m : MotoresDePrueba()) {
            QTest::newRow(qPrintable(m + " pasos en la base")) << m << true;
            QTest::newRow(qPrintable(m + " sin registro")) << m << false;
        }
    }
    void pasoCortadoDaSuValorALaColumna()
    {
        QFETCH(bool, pasosEnBase);
        Conexion& c = bd->conexion();
        baseVersion182(c);
        c.Execute(c.dialecto().AnadeColumna("PARAMETROS", "OPCION_TICKET", c.dialecto().TipoTexto(40)));
        if (pasosEnBase)
            GrabaVersionEsquema(c, "1.8.3");
        else
            SaveSetting("Config", "Version", "1.8.3");
        abreConexion();
        CompruebaVersion();
        QCOMPARE(guion->textos, QStringList());
        QCOMPARE(valor(c, "select OPCION_TICKET from PARAMETROS"), pasosEnBase ? QStringLiteral("Factura Simplificada") : QString());
        QCOMPARE(valor(c, "select OPCION_CIF from PARAMETROS"), QStringLiteral("CIF"));
        QCOMPARE(valor(c, "select OPCION_IVA from PARAMETROS"), QStringLiteral("IGIC"));
        compruebaVersion194(c);
    }

    void versionAnteriorDesconocida_data()
    {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<QString>("registrada");
        if (qEnvironmentVariableIsEmpty("TORVANELA_TEST_PG") && !qEnvironmentVariableIsEmpty("CI"))
            QFAIL("CI sin servidor PostgreSQL: falta TORVANELA_TEST_PG");
        for (const QString& motor : MotoresDePrueba())
            for (const char* v : {"2.0", "1.9.0", "1.9.4 "})
                QTest::newRow(qPrintable(motor + QStringLiteral(" '") + v + QLatin1Char('\''))) << motor << v;
    }
    void versionAnteriorDesconocida()
    {
        QFETCH(QString, registrada);
        Conexion& c = bd->conexion();
        baseVersion182(c);
        SaveSetting("Config", "Version", registrada);
        abreConexion();
        CompruebaVersion();
        QCOMPARE(guion->textos, QStringList());
        QVERIFY(!c.Columnas("PARAMETROS").contains("OPCION_TICKET")); // no step ran
        compruebaVersion194(c);
    }

    void desdeUnaRutaDeRed_data()
    {
        QTest::addColumn<QString>("motor");
        FilasPorMotor();
    }
    void desdeUnaRutaDeRed()
    {
        Conexion& c = bd->conexion();
        baseVersion10(c);
        SaveSetting("Config", "Version", "1.0");
        gstrRuta = QStringLiteral("//servidor/tienda/");
        abreConexion();
        CompruebaVersion();
        QCOMPARE(guion->textos, QStringList());
        QCOMPARE(GetSetting("Config", "Version"), QStringLiteral("1.0"));
        QVERIFY(!c.Tablas().contains("FACTURAS"));
        QVERIFY(!c.Tablas().contains(QLatin1String(TablaVersionEsquema)));

        // But for the columns a sale line writes, without which it cannot sell.
        quitaColumnas(c, "TICKETS_ARTICULOS", {ColumnaPorcentajeIVA, ColumnaPorcentajeRE});
        CompruebaVersion();
        QCOMPARE(guion->textos, QStringList());
        QVERIFY(c.Columnas("TICKETS_ARTICULOS").contains(QLatin1String(ColumnaPorcentajeIVA)));
        QVERIFY(c.Columnas("TICKETS_ARTICULOS").contains(QLatin1String(ColumnaPorcentajeRE)));
        QCOMPARE(GetSetting("Config", "Version"), QStringLiteral("1.0"));
        QVERIFY(!c.Tablas().contains("FACTURAS"));
    }

    void unaSentenciaFallidaNoDetieneElPaso_data()
    {
        QTest::addColumn<QString>("motor");
        FilasPorMotor();
    }
    void unaSentenciaFallidaNoDetieneElPaso()
    {
        Conexion& c = bd->conexion();
        baseVersion182(c);
        // Without PARAMETROS every statement on it fails; the others still run.
        c.Execute("DROP TABLE PARAMETROS");
        SaveSetting("Config", "Version", "1.8.2");
        abreConexion();
        CompruebaVersion();

        // Three boxes for each of the five settings columns that could not
        // be added (the updates of those columns do not run).
        QCOMPARE(guion->textos.size(), 15);
        const QStringList columnas{"OPCION_TICKET", "IMPRIMIR_COPIA_TICKET", "OPCION_CIF", "FRASE_FINAL_2",
                                   "IVA_DESGLOSADO"};
        for (int i = 0; i < 5; ++i) {
            QVERIFY2(guion->textos[3 * i].startsWith(QString::fromUtf8(kTextoFallo1)), qPrintable(guion->textos[3 * i]));
            QVERIFY2(guion->textos[3 * i + 1].startsWith(QString::fromUtf8(kTextoFallo2)
                                                         + c.dialecto().AnadeColumna("PARAMETROS", columnas[i], QString())),
                     qPrintable(guion->textos[3 * i + 1]));
            QCOMPARE(guion->textos[3 * i + 2], QString::fromUtf8(kTextoFallo3));
        }
        for (int i = 0; i < guion->textos.size(); ++i) {
            QCOMPARE(guion->botones[i], int(vbOKOnly));
            QCOMPARE(guion->titulos[i], QStringLiteral("Torvanela"));
        }
        QCOMPARE(Err::Number(), 0L);

        // The widening of the tax ids, after the failed statements of its
        // step, ran; and the version reached is recorded.
        c.Execute("UPDATE CLIENTES SET CIF = '123456789012345' WHERE COD_CLIENTE = 1");
        compruebaVersion194(c);
    }

    void soloSeCreanLosIndicesQueFaltan_data()
    {
        QTest::addColumn<QString>("motor");
        FilasPorMotor();
    }
    void soloSeCreanLosIndicesQueFaltan()
    {
        QFETCH(QString, motor);
        Conexion& c = bd->conexion();
        CreaEsquema(c);
        // A database from before the index of a till's tickets by date, with
        // the index of an article's lines that a later one replaced.
        c.Execute(QStringLiteral("DROP INDEX \"IX_TICKETS_CAJA_FECHA\""));
        c.Execute(QStringLiteral("CREATE INDEX \"IX_TICKETS_ARTICULOS_ARTICULO\" ON TICKETS_ARTICULOS (COD_ARTICULO)"));
        abreConexion();

        // On the server another till is writing an invoice meanwhile, its
        // transaction holding FACTURAS, whose indexes are all there. It looks
        // for anyone queued for that table's lock, and lets them through.
        std::atomic<bool> fin{false};
        std::atomic<bool> esperaron{false};
        std::promise<void> escribiendo;
        std::thread otraCaja;
        if (motor == QLatin1String("postgresql")) {
            otraCaja = std::thread([&] {
                Conexion otra;
                otra.Open(bd->origen());
                otra.BeginTrans();
                otra.Execute(QStringLiteral("LOCK TABLE FACTURAS IN ROW EXCLUSIVE MODE"));
                escribiendo.set_value();
                const QString enCola = QStringLiteral(
                    "select count(*) from pg_locks l join pg_class t on t.oid = l.relation "
                    "where not l.granted and t.relname = 'facturas' "
                    "and l.database = (select oid from pg_database where datname = current_database())");
                // An index built concurrently waits, before it ends, for the
                // transactions older than it: this one ends then, as a sale's
                // would, holding nobody.
                const QString esperanAEsta = QStringLiteral("select count(*) from pg_locks where not granted and locktype = 'virtualxid'");
                while (!fin && !esperaron) {
                    if (valor(otra, enCola) != QLatin1String("0"))
                        esperaron = true;
                    else if (valor(otra, esperanAEsta) != QLatin1String("0"))
                        break;
                    else
                        QThread::msleep(5);
                }
                otra.RollbackTrans();
            });
            escribiendo.get_future().wait();
        }
        CompruebaVersion();
        fin = true;
        if (otraCaja.joinable())
            otraCaja.join();

        QVERIFY2(!esperaron, "el arranque esperó al bloqueo de FACTURAS de otra caja");
        QCOMPARE(guion->textos, QStringList());
        QSet<QString> hay;
        for (const auto& fila : c.Consulta(c.dialecto().ConsultaIndices()).filas)
            hay.insert(fila[0].toString().toUpper());
        for (const QString& sql : IndicesEsquema(c.dialecto())) {
            const QString nombre = sql.section(QLatin1Char('"'), 1, 1);
            QVERIFY2(hay.contains(nombre), qPrintable(nombre));
        }
        QVERIFY(!hay.contains(QStringLiteral("IX_TICKETS_ARTICULOS_ARTICULO")));
    }

    // On the server a missing index is built concurrently: another till goes
    // on writing tickets while the tickets' index is built (the build waits
    // for the transaction that till had open to end, and holds nobody); and
    // what a failed concurrent build left behind (an unfinished index of the
    // same name, which serves no statement) is dropped and built again.
    void indicesSinDetenerLasCajas_data()
    {
        QTest::addColumn<QString>("motor");
        FilasPorMotor();
    }
    void indicesSinDetenerLasCajas()
    {
        QFETCH(QString, motor);
        Conexion& c = bd->conexion();
        const Dialecto& d = c.dialecto();
        const bool servidor = motor == QLatin1String("postgresql");
        CreaEsquema(c);
        c.Execute(QStringLiteral("DROP INDEX \"IX_TICKETS_CAJA_FECHA\""));
        const QString valido = QStringLiteral("select i.indisvalid from pg_index i join pg_class x on x.oid = i.indexrelid "
                                              "where x.relname = 'UQ_FACTURAS_TICKET'");
        if (servidor) {
            // Two invoices of one ticket make the concurrent build of the
            // unique index fail half-way.
            c.Execute(QStringLiteral("DROP INDEX \"UQ_FACTURAS_TICKET\""));
            c.Execute(insertaTicket(d, 2));
            c.Execute(insertaFactura(d, 1, "A", 2));
            c.Execute(insertaFactura(d, 2, "B", 2));
            QVERIFY(c.EjecutaSinError(QStringLiteral("CREATE UNIQUE INDEX CONCURRENTLY \"UQ_FACTURAS_TICKET\" ON FACTURAS (ANHO, NUM_CAJA, NUM_TICKET)")) < 0);
            Err::Clear();
            c.Execute(QStringLiteral("delete from FACTURAS where NUM_FACTURA = 2"));
            QCOMPARE(valor(c, valido), QStringLiteral("false"));
        }
        abreConexion();

        std::atomic<bool> escrito{false};
        QString fallo;
        std::promise<void> abierta;
        std::thread otraCaja;
        if (servidor) {
            otraCaja = std::thread([&] {
                bool avisada = false;
                try {
                    Conexion larga;
                    larga.Open(bd->origen());
                    larga.BeginTrans();
                    larga.Execute(insertaTicket(larga.dialecto(), 10));
                    abierta.set_value();
                    avisada = true;
                    // Until the start is building the index, or queued for
                    // the table behind this transaction.
                    const QString construyendo = QStringLiteral(
                        "select count(*) from pg_locks l left join pg_class t on t.oid = l.relation "
                        "where not l.granted and (l.locktype = 'virtualxid' or t.relname = 'tickets')");
                    for (int i = 0; i < 4000 && valor(larga, construyendo) == QLatin1String("0"); ++i)
                        QThread::msleep(5);
                    // A sale of another till meanwhile, which must not wait.
                    Conexion caja;
                    caja.Open(bd->origen());
                    caja.Execute(QStringLiteral("SET lock_timeout = '1s'"));
                    caja.Execute(insertaTicket(caja.dialecto(), 11));
                    escrito = true;
                    larga.RollbackTrans();
                } catch (const ErrorBD& e) {
                    fallo = e.Description;
                }
                if (!avisada)
                    abierta.set_value();
            });
            abierta.get_future().wait();
        }
        CompruebaVersion();
        if (otraCaja.joinable())
            otraCaja.join();

        if (servidor) {
            QVERIFY2(escrito, qPrintable(fallo));
            QCOMPARE(valor(c, valido), QStringLiteral("true"));
        }
        QCOMPARE(guion->textos, QStringList());
        QSet<QString> hay;
        for (const auto& fila : c.Consulta(d.ConsultaIndices()).filas)
            hay.insert(fila[0].toString().toUpper());
        for (const QString& sql : IndicesEsquema(d)) {
            const QString nombre = sql.section(QLatin1Char('"'), 1, 1);
            QVERIFY2(hay.contains(nombre), qPrintable(nombre));
        }
    }
    // Two tills starting together on a database that lacks the columns of
    // the sale lines: the other adds them while this one, having read them
    // as missing, is about to. Its change then finds them there and says
    // nothing, on the server and on the file alike.
    void dosCajasAnadenLaMismaColumna_data()
    {
        QTest::addColumn<QString>("motor");
        FilasPorMotor();
    }
    void dosCajasAnadenLaMismaColumna()
    {
        Conexion& c = bd->conexion();
        CreaEsquema(c);
        quitaColumnas(c, "TICKETS_ARTICULOS", {ColumnaPorcentajeIVA, ColumnaPorcentajeRE});
        abreConexion();
        const EscrituraSQLite escritura(*gConexion);
        std::promise<void> empezada;
        QString fallo;
        std::thread otraCaja([&] {
            bool avisada = false;
            try {
                Conexion otra;
                otra.Open(bd->origen());
                otra.BeginTrans();
                for (const char* columna : {ColumnaPorcentajeIVA, ColumnaPorcentajeRE})
                    otra.Execute(otra.dialecto().AnadeColumna("TICKETS_ARTICULOS", QLatin1String(columna), otra.dialecto().TipoMoneda()));
                empezada.set_value();
                avisada = true;
                esperaQueAlguienEspere(otra, "TICKETS_ARTICULOS", &escritura);
                QThread::msleep(1000);
                otra.CommitTrans();
            } catch (const ErrorBD& e) {
                fallo = e.Description;
            }
            if (!avisada)
                empezada.set_value();
        });
        empezada.get_future().wait();
        CompruebaVersion();
        otraCaja.join();
        QVERIFY2(fallo.isEmpty(), qPrintable(fallo));
        QCOMPARE(guion->textos, QStringList());
        QVERIFY(c.Columnas("TICKETS_ARTICULOS").contains(QLatin1String(ColumnaPorcentajeIVA)));
        QVERIFY(c.Columnas("TICKETS_ARTICULOS").contains(QLatin1String(ColumnaPorcentajeRE)));
        compruebaVersion194(c);
    }

    // A report of the back office reads the sale lines for longer than a
    // lock is waited for while this till starts and must add their columns:
    // the change waits for it in short tries, and meanwhile another till
    // (one of the earlier version, which writes no percentages) sells
    // without waiting behind the queued change. When the report ends the
    // columns are added, without a word to the cashier.
    void cambioQueEsperaNoDetieneLasCajas_data()
    {
        QTest::addColumn<QString>("motor");
        FilaDelServidor();
    }
    void cambioQueEsperaNoDetieneLasCajas()
    {
        Conexion& c = bd->conexion();
        tiendaDeVersionAnterior(c);
        c.Execute(insertaTicket(c.dialecto(), 1));
        abreConexion();
        std::promise<void> leyendo;
        std::atomic<bool> vendido{false};
        QString fallo;
        std::thread informe([&] {
            bool avisado = false;
            try {
                Conexion larga;
                larga.Open(bd->origen());
                larga.BeginTrans();
                larga.Consulta("select count(*) from TICKETS_ARTICULOS");
                leyendo.set_value();
                avisado = true;
                esperaQueAlguienEspere(larga, "TICKETS_ARTICULOS");
                Conexion caja;
                caja.Open(bd->origen());
                caja.Execute(QStringLiteral("SET lock_timeout = '2s'"));
                caja.Execute(lineaSinTasa(1, "X", 1, "1", "0.21"));
                vendido = true;
                QThread::msleep(Conexion::EsperaBloqueoMs + 2000);
                larga.RollbackTrans();
            } catch (const ErrorBD& e) {
                fallo = e.Description;
            }
            if (!avisado)
                leyendo.set_value();
        });
        leyendo.get_future().wait();
        CompruebaVersion();
        informe.join();
        QVERIFY2(vendido, qPrintable(fallo));
        QCOMPARE(guion->textos, QStringList());
        QVERIFY(c.Columnas("TICKETS_ARTICULOS").contains(QLatin1String(ColumnaPorcentajeIVA)));
        QVERIFY(c.Columnas("TICKETS_ARTICULOS").contains(QLatin1String(ColumnaPorcentajeRE)));
    }
};

QTEST_MAIN(TestCompruebaVersion)
#include "tst_compruebaversion.moc"
