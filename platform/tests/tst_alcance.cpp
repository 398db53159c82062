// What a statement leaves behind is told by its own verbs, whatever its
// literals, quoted names and comments say; what cannot be told is a write.
#include "platform/ConexionInterna.h"
#include "platform/Dialecto.h"
#include "platform/Importe.h"

#include <QTest>

// Feeds SQL texts, handwritten or built by the PostgreSQL and SQLite dialects, to alcanceDe and
// checks the scope it answers: session only, data, or not allowed in a transaction. The data
// function fills a table of named rows, and Qt Test runs the check once for each. No database is
// opened: statements are only classified, never run. Rows often come in contrasting pairs, such as
// a quoted column against a quoted function call, so a change that loosens one side shows up on
// the other. The metatype declaration lets an Alcance travel as a column of that table.
Q_DECLARE_METATYPE(Alcance)

class TestAlcance : public QObject {
    Q_OBJECT

private slots:
    void alcanceDeLaSentencia_data()
    {
        // Column names and types must match the QFETCH lines of the check, and their order must
        // match what fila streams.
        QTest::addColumn<QString>("sql");
        QTest::addColumn<Alcance>("alcance");
        const auto fila = [](const char* nombre, const QString& sql, Alcance a) { QTest::newRow(nombre) << sql << a; };
        const Dialecto pg(Motor::PostgreSQL);
        const Dialecto lite(Motor::SQLite);
        // A plain read expects Sesion, the same answer as a SET or a lock: neither changes stored
        // data.
        const Alcance lee = Alcance::Sesion;
        const Alcance escribe = Alcance::Datos;

        // Reads whose literals, names or comments hold a write's words.
        fila("búsqueda del servidor", QStringLiteral("select COD_CLIENTE from CLIENTES where ")
             + pg.ContieneSinMayusculas(QStringLiteral("NOMBRE"), QStringLiteral("update")), lee);
        // The dialect builds this condition, so the row also depends on alcanceDe knowing whatever
        // functions that SQL calls.
        fila("búsqueda del archivo", QStringLiteral("select COD_CLIENTE from CLIENTES where ")
             + lite.EmpiezaSinMayusculas(QStringLiteral("NOMBRE"), QStringLiteral("insert into")), lee);
        fila("comilla doblada", QStringLiteral("select 1 from T where A = 'O''Brien; delete from T'"), lee);
        // The backslash keeps the quote inside the E'' literal. Taken as its end, the rest would
        // read as a second statement, update T.
        fila("escapes del servidor", QStringLiteral("select E'it\\'s; update T set A = 1'"), lee);
        // Only $x$ closes what $x$ opened: the apostrophe and the $$ in between are plain text,
        // and $$insert$$ is a second literal.
        fila("texto entre dólares", QStringLiteral("select $x$ it's $$ delete $x$, $$insert$$"), lee);
        fila("nombre entre comillas", QStringLiteral("select \"UPDATE\", \"INTO\" from T"), lee);
        fila("comentarios", QStringLiteral("select 1 -- update T\n/* delete from T; */ from T"), lee);
        fila("paréntesis y blancos delante", QStringLiteral("\n\t ((select 1) union (select 2))"), lee);
        fila("varias lecturas", QStringLiteral("select 'update'; select 2"), lee);
        fila("with que lee", QStringLiteral("with t(n) as (select 1) select n from t"), lee);
        // Y(A) and C(A, B) look like calls to unknown functions, but they name the WITH's tables
        // and columns; min(A) is the real call.
        fila("with de varias tablas con columnas",
             QStringLiteral("with recursive Y(A) as (select min(A) from T), C(A, B) as (select A, 1 from Y) select A, B from C"), lee);
        fila("clave primaria del servidor", pg.ConsultaClavePrimaria(QStringLiteral("CLIENTES")), lee);
        fila("precio redondeado", QStringLiteral("select ") + pg.RedondeaPor(QStringLiteral("PRECIO"), Factor{21, 100}, 2)
             + QStringLiteral(" from ARTICULOS"), lee);
        fila("explain", QStringLiteral("explain (costs off) select 1"), lee);
        fila("with dentro de una lectura", QStringLiteral("select * from (with t(n) as (select 1) select n from t) s"), lee);
        // The program's own reads: each function they call is known.
        fila("reglas de escritura del servidor", pg.ConsultaReglasEscritura(QStringLiteral("ARTICULOS")), lee);
        fila("índices del servidor", pg.ConsultaIndices(), lee);
        fila("clave compartida", pg.BloqueoCompartido(QStringLiteral("precios")), lee);
        fila("caja suelta", pg.SueltaCajaEnSesion(3), lee);
        fila("lugar de cada rechazo", QStringLiteral("select COD_ARTICULO, LUGAR from (select COD_ARTICULO, "
                                                     "row_number() over (order by COD_ARTICULO) as LUGAR from ARTICULOS) S "
                                                     "where LUGAR > 1"), lee);

        // What leaves only the session's settings and locks behind.
        fila("begin", QStringLiteral("BEGIN"), lee);
        fila("show", QStringLiteral("SHOW datestyle"), lee);
        fila("set", QStringLiteral("SET lock_timeout = 0"), lee);
        fila("bloqueo de la caja", pg.TomaCajaEnSesion(3), lee);
        fila("bloqueo de la transacción", pg.BloqueoTransaccion(QStringLiteral("precios")), lee);
        fila("espera breve", pg.EsperaBloqueoBreve(100), lee);

        // A write after one that only touches the session.
        fila("set y update", QStringLiteral("SET lock_timeout = 0; UPDATE T SET A = 1"), escribe);
        fila("begin e insert", QStringLiteral("BEGIN; INSERT INTO T VALUES (1)"), escribe);
        // No blank follows the semicolon, so the semicolon alone must separate the statements; the
        // widest scope found is the answer.
        fila("show y delete", QStringLiteral("SHOW datestyle;delete from T"), escribe);
        // A read that writes.
        fila("with que cambia", QStringLiteral("with c as (update T set A = 1 returning A) select * from c"), escribe);
        // INTO makes the select create the table NUEVA.
        fila("select into", QStringLiteral("select A into NUEVA from T"), escribe);
        fila("nextval", QStringLiteral("select nextval('contador')"), escribe);
        fila("función propia", QStringLiteral("select anota_venta(1, 'x') from T"), escribe);
        // Quotes do not stop a name followed by a parenthesis from being a call, unlike the quoted
        // columns "UPDATE" and "INTO" above.
        fila("función entre comillas", QStringLiteral("select \"nextval\"('contador')"), escribe);
        // A function's rows with their columns named: a call, not a WITH's table.
        fila("función con sus columnas", QStringLiteral("select * from crea_filas(2) as (A integer, B text)"), escribe);
        fila("función con sus columnas tras otra tabla",
             QStringLiteral("select * from T, crea_filas(2) AS (A int)"), escribe);
        // Once the WITH's list has ended, a name before "as (" is no longer one of its tables,
        // even after a comma.
        fila("función con sus columnas tras un with",
             QStringLiteral("with a(x) as (select 1), b(y) as (select x from a) select * from b, crea_filas(2) as (z int)"),
             escribe);
        // ANALYZE really runs the delete, while the plain explain above only plans its select.
        fila("explain analyze", QStringLiteral("explain analyze delete from T"), escribe);
        // Not to be told: a literal or comment left open, comments nested.
        fila("literal abierto", QStringLiteral("select 'abc"), escribe);
        fila("comentario abierto", QStringLiteral("select 1 /* abc"), escribe);
        fila("comentarios anidados", QStringLiteral("select /* a /* b */ update T set A = 1 */ 1"), escribe);
        // With no verb at all the answer is still a write, not a read.
        fila("nada", QStringLiteral("  ;  "), escribe);

        // Never inside a transaction, whatever its literals say.
        fila("índice concurrente", QStringLiteral("create index concurrently I on T (A)"), Alcance::SinTransaccion);
        fila("vacuum", QStringLiteral("VACUUM"), Alcance::SinTransaccion);
        fila("vacuum en un literal", QStringLiteral("select 'vacuum concurrently'"), lee);
    }
    void alcanceDeLaSentencia()
    {
        QFETCH(QString, sql);
        QFETCH(Alcance, alcance);
        // Compared as whole numbers, so a mismatch prints both values beside the row's name.
        QCOMPARE(int(alcanceDe(sql)), int(alcance));
    }
};

QTEST_GUILESS_MAIN(TestAlcance)
#include "tst_alcance.moc"
