#include "Dialecto.h"
#include "Importe.h"
#include "LiteralesSQL.h"

#include <algorithm>

#include <QRegularExpression>

namespace {
const char* const kIcu = "COLLATE \"und-x-icu\"";
}

QString Dialecto::Fecha(const QDate& fecha) const
{
    const QString texto = fecha.toString(QStringLiteral("yyyy-MM-dd"));
    return m_motor == Motor::SQLite ? QStringLiteral("'%1'").arg(texto) : QStringLiteral("DATE '%1'").arg(texto);
}

QString Dialecto::FechaHora(const QDateTime& momento) const
{
    const QString texto = momento.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return m_motor == Motor::SQLite ? QStringLiteral("'%1'").arg(texto) : QStringLiteral("TIMESTAMP '%1'").arg(texto);
}

QString Dialecto::Anho(const QString& expr) const
{
    return m_motor == Motor::SQLite ? QStringLiteral("CAST(strftime('%Y', %1) AS INTEGER)").arg(expr)
                                    : QStringLiteral("CAST(EXTRACT(YEAR FROM %1) AS INTEGER)").arg(expr);
}

QString Dialecto::SoloFecha(const QString& expr) const
{
    return m_motor == Motor::SQLite ? QStringLiteral("date(%1)").arg(expr) : QStringLiteral("CAST(%1 AS DATE)").arg(expr);
}

QString Dialecto::EntreDias(const QString& expr, const QDate& desde, const QDate& hasta) const
{
    QString rango = QStringLiteral("%1 >= %2").arg(expr, Fecha(desde));
    // The day after 31/12/9999 has a five-digit year, which SQLite compares
    // as text before every other date: such a range has no upper end.
    if (const QDate siguiente = hasta.addDays(1); siguiente.year() <= 9999)
        rango += QStringLiteral(" and %1 < %2").arg(expr, Fecha(siguiente));
    return rango;
}

QString Dialecto::Mayusculas(const QString& expr) const
{
    return m_motor == Motor::SQLite ? QStringLiteral("MAYUS(%1)").arg(expr)
                                    : QStringLiteral("upper(CAST(%1 AS TEXT) %2)").arg(expr, QLatin1String(kIcu));
}

QString Dialecto::ComoSinMayusculas(const QString& expr, const QString& patronLiteral) const
{
    return QStringLiteral("%1 LIKE %2").arg(Mayusculas(expr), Mayusculas(patronLiteral));
}

QString Dialecto::IgualSinMayusculas(const QString& expr, const QString& literal) const
{
    // The folded texts first, so that an index on the folded column finds
    // the few candidates; the capitals then keep "Álvarez" apart from
    // "Alvarez", as a comparison that ignores only case does.
    return QStringLiteral("(%1 = %2 AND %3 = %4)").arg(Pliega(expr), Pliega(literal), Mayusculas(expr), Mayusculas(literal));
}

QString Dialecto::Pliega(const QString& expr) const
{
    if (m_motor == Motor::SQLite)
        return QStringLiteral("PLIEGA(%1)").arg(expr);
    return QStringLiteral("translate(%1, 'ÁÀÂÄÉÈÊËÍÌÎÏÓÒÔÖÚÙÛÜ', 'AAAAEEEEIIIIOOOOUUUU')").arg(Mayusculas(expr));
}

namespace {
// The typed text inside a LIKE pattern: "%" and "_" match themselves.
QString textoEnPatron(const QString& texto)
{
    QString patron = texto;
    patron.replace(QLatin1Char('\\'), QLatin1String("\\\\"))
        .replace(QLatin1Char('%'), QLatin1String("\\%"))
        .replace(QLatin1Char('_'), QLatin1String("\\_"))
        .replace(QLatin1Char('\''), QLatin1String("''"));
    return patron;
}
}

QString Dialecto::ContieneSinMayusculas(const QString& expr, const QString& texto) const
{
    return QStringLiteral("%1 LIKE %2 ESCAPE '\\'").arg(Pliega(expr), Pliega(QStringLiteral("'%%1%'").arg(textoEnPatron(texto))));
}

QString Dialecto::EmpiezaSinMayusculas(const QString& expr, const QString& texto) const
{
    const QString empieza = QStringLiteral("%1 LIKE %2 ESCAPE '\\'").arg(Pliega(expr), Pliega(QStringLiteral("'%1%'").arg(textoEnPatron(texto))));
    // Beside it, the same names as a range of the order that ignores case,
    // so that an index kept in that order is read from the text on, not
    // whole: in lower case without accents the text sorts before every
    // name it begins, and (ending in a letter or a digit) the text with
    // that character raised sorts after them.
    static const QString con = QStringLiteral("áàâäéèêëíìîïóòôöúùûü");
    static const QString sin = QStringLiteral("aaaaeeeeiiiioooouuuu");
    QString desde = texto.toLower();
    for (QChar& c : desde)
        if (const int i = con.indexOf(c); i >= 0)
            c = sin[i];
    const QString orden = OrdenSinMayusculas(expr);
    QString r = QStringLiteral("%1 >= %2").arg(orden, LiteralSQL(desde));
    const QChar ultima = desde.isEmpty() ? QChar() : desde.back();
    if ((ultima >= QLatin1Char('a') && ultima < QLatin1Char('z')) || (ultima >= QLatin1Char('0') && ultima < QLatin1Char('9'))) {
        QString hasta = desde;
        hasta.back() = QChar(ultima.unicode() + 1);
        r += QStringLiteral(" AND %1 < %2").arg(orden, LiteralSQL(hasta));
    }
    return QStringLiteral("(%1 AND %2)").arg(r, empieza);
}

QString Dialecto::SoloDigitos(const QString& expr) const
{
    return m_motor == Motor::SQLite ? QStringLiteral("(%1 <> '' AND %1 NOT GLOB '*[^0-9]*')").arg(expr)
                                    : QStringLiteral("(%1 ~ '^[0-9]+$')").arg(expr);
}

QString Dialecto::OrdenSinMayusculas(const QString& expr) const
{
    return m_motor == Motor::SQLite ? QStringLiteral("%1 COLLATE ES").arg(expr)
                                    : QStringLiteral("%1 %2").arg(expr, QLatin1String(kIcu));
}

QString Dialecto::OrdenNulosPrimero(const QString& termino, bool descendente) const
{
    // SQLite already puts Null first going up and last going down; saying
    // nothing there keeps every index usable for the order.
    if (m_motor == Motor::SQLite)
        return descendente ? termino + QStringLiteral(" DESC") : termino;
    return termino + (descendente ? QStringLiteral(" DESC NULLS LAST") : QStringLiteral(" NULLS FIRST"));
}

QString Dialecto::PrefijoEntre(const QString& expr, const QString& desde, const QString& hasta) const
{
    const int largo = int(desde.toUcs4().size());
    return QStringLiteral("%1 Between %2 and %3").arg(PrefijoTexto(expr, largo), LiteralSQL(desde), LiteralSQL(hasta));
}

QString Dialecto::PrefijoTexto(const QString& expr, int largo) const
{
    return m_motor == Motor::SQLite ? QStringLiteral("substr(%1, 1, %2)").arg(expr).arg(largo)
                                    : QStringLiteral("(substr(%1, 1, %2) COLLATE \"C\")").arg(expr).arg(largo);
}

QString Dialecto::Redondea(const QString& expr, int decimales) const
{
    // The server computes in exact decimals and its round() goes half away
    // from zero; the file database computes in binary doubles as the program
    // does, so it rounds through the program's own function, which reads the
    // decimal back from the double and rounds it once: the server's cents.
    return (m_motor == Motor::SQLite ? QStringLiteral("REDONDEA(%1, %2)") : QStringLiteral("round(%1, %2)"))
        .arg(expr, QString::number(decimales));
}

QString Dialecto::RedondeaPor(const QString& expr, const Factor& f, int decimales) const
{
    // The file database works in binary doubles: its REDONDEA takes the
    // amount and the fraction's two whole numbers and works in integers.
    if (m_motor == Motor::SQLite)
        return QStringLiteral("REDONDEA(%1, %2, %3, %4)").arg(expr).arg(f.numerador).arg(f.denominador).arg(decimales);
    // The server multiplies decimals exactly; its quotient keeps as many
    // decimals as the larger scale of its two terms, so a divisor written
    // with twenty leaves it under 10^-20 from the exact value, where one
    // that is not a half lies at least 1 / (10^4 * divisor) from it (10^-14
    // for a rate under a million percent).
    return QStringLiteral("round(CAST(%1 AS NUMERIC) * %2 / %3.00000000000000000000, %4)")
        .arg(expr)
        .arg(f.numerador)
        .arg(f.denominador)
        .arg(decimales);
}

QString Dialecto::PorIndice(const QString& indice) const
{
    return m_motor == Motor::SQLite ? QStringLiteral(" INDEXED BY \"%1\"").arg(indice) : QString();
}

namespace {
QString claveLimpia(const QString& clave)
{
    QString limpia = clave;
    limpia.remove(QRegularExpression(QStringLiteral("[^A-Za-z0-9/_]")));
    return limpia;
}
}

QString Dialecto::BloqueoTransaccion(const QString& clave) const
{
    // SQLite: Conexion::BeginTrans begins IMMEDIATE, which holds the
    // database's one write lock until the end.
    if (m_motor == Motor::SQLite)
        return QString();
    return QStringLiteral("SELECT pg_advisory_xact_lock(hashtext('%1'))").arg(claveLimpia(clave));
}

QString Dialecto::BloqueoCompartido(const QString& clave) const
{
    if (m_motor == Motor::SQLite)
        return QString();
    return QStringLiteral("SELECT pg_try_advisory_xact_lock_shared(hashtext('%1'))").arg(claveLimpia(clave));
}

QString Dialecto::ConsultaReglasEscritura(const QString& tabla) const
{
    if (m_motor == Motor::SQLite)
        return QStringLiteral("select 1 from sqlite_master where tbl_name = %1 collate nocase "
                              "and (type = 'trigger' or (type = 'table' and upper(sql) like '%CHECK%')) limit 1")
            .arg(LiteralSQL(tabla));
    return QStringLiteral("select 1 from pg_trigger where tgrelid = to_regclass(%1) and not tgisinternal "
                          "union all select 1 from pg_constraint where conrelid = to_regclass(%1) and contype = 'c' limit 1")
        .arg(LiteralSQL(tabla));
}

QString Dialecto::TipoEntero() const { return QStringLiteral("INTEGER"); }
QString Dialecto::TipoMoneda() const { return QStringLiteral("NUMERIC(19,4)"); }
QString Dialecto::TipoNumero() const
{
    return m_motor == Motor::SQLite ? QStringLiteral("REAL") : QStringLiteral("DOUBLE PRECISION");
}
QString Dialecto::TipoTexto(int ancho) const { return QStringLiteral("VARCHAR(%1)").arg(ancho); }
QString Dialecto::TipoTextoLargo() const { return QStringLiteral("VARCHAR(2000)"); }
QString Dialecto::TipoFecha() const
{
    // SQLite keeps dates as ISO text so that they order and compare.
    return m_motor == Motor::SQLite ? QStringLiteral("TEXT") : QStringLiteral("TIMESTAMP");
}

QString Dialecto::AlterColumnaTipo(const QString& tabla, const QString& columna, const QString& tipo) const
{
    // SQLite does not enforce declared widths, so widening a text column
    // needs no change there.
    if (m_motor == Motor::SQLite)
        return QString();
    return QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 TYPE %3").arg(tabla, columna, tipo);
}

QString Dialecto::AnadeColumna(const QString& tabla, const QString& columna, const QString& tipo) const
{
    return m_motor == Motor::SQLite ? QStringLiteral("alter table %1  add %2 %3").arg(tabla, columna, tipo)
                                    : QStringLiteral("alter table %1  add column if not exists %2 %3").arg(tabla, columna, tipo);
}

QString Dialecto::EsperaBloqueoBreve(int ms) const
{
    return m_motor == Motor::SQLite ? QString() : QStringLiteral("select set_config('lock_timeout', '%1', true)").arg(ms);
}

QString Dialecto::ConsultaClavePrimaria(const QString& tabla) const
{
    if (m_motor == Motor::SQLite)
        return QStringLiteral("select upper(name) as COLUMNA, '' as RESTRICCION from pragma_table_info(%1) "
                              "where pk > 0 order by pk").arg(LiteralSQL(tabla));
    return QStringLiteral("select upper(a.attname) as COLUMNA, c.conname as RESTRICCION "
                          "from pg_constraint c "
                          "join pg_class t on t.oid = c.conrelid "
                          "join pg_namespace n on n.oid = t.relnamespace "
                          "cross join lateral unnest(c.conkey) with ordinality as k(num, orden) "
                          "join pg_attribute a on a.attrelid = t.oid and a.attnum = k.num "
                          "where c.contype = 'p' and n.nspname = current_schema() and upper(t.relname) = %1 "
                          "order by k.orden").arg(LiteralSQL(tabla.toUpper()));
}

QString Dialecto::ConsultaIndices() const
{
    if (m_motor == Motor::SQLite)
        return QStringLiteral("select name as NOMBRE from sqlite_master where type = 'index'");
    // pg_class straight: the pg_indexes view takes three times as long. An
    // index left unfinished by a build that failed is not counted (it serves
    // no statement); one another session is building now is.
    return QStringLiteral("select c.relname as NOMBRE from pg_class c join pg_index i on i.indexrelid = c.oid "
                          "where c.relkind = 'i' and c.relnamespace = current_schema()::regnamespace "
                          "and (i.indisvalid or c.oid in (select index_relid from pg_stat_progress_create_index))");
}

QStringList Dialecto::CreaIndiceSinBloquear(const QString& crear, const QString& nombre) const
{
    if (m_motor == Motor::SQLite)
        return {crear};
    QString concurrente = crear;
    concurrente.replace(QStringLiteral("INDEX IF NOT EXISTS"), QStringLiteral("INDEX CONCURRENTLY IF NOT EXISTS"));
    return {BorraIndiceSinBloquear(nombre), concurrente};
}

QString Dialecto::BorraIndiceSinBloquear(const QString& nombre) const
{
    return m_motor == Motor::SQLite ? QStringLiteral("DROP INDEX IF EXISTS \"%1\"").arg(nombre)
                                    : QStringLiteral("DROP INDEX CONCURRENTLY IF EXISTS \"%1\"").arg(nombre);
}

QStringList Dialecto::CambiaClavePrimaria(const QString& tabla, const QString& claveActual, const QString& nombre,
                                          const QString& clave, const QString& columnas, const QString& copia) const
{
    if (m_motor == Motor::PostgreSQL) {
        QStringList r;
        if (!claveActual.isEmpty())
            r << QStringLiteral("ALTER TABLE %1 DROP CONSTRAINT \"%2\"").arg(tabla, claveActual);
        r << QStringLiteral("ALTER TABLE %1 ADD CONSTRAINT \"%2\" PRIMARY KEY (%3)").arg(tabla, nombre, clave);
        return r;
    }
    // SQLite cannot alter a key: build the new table, carry the rows over and
    // put it in the old one's place.
    const QString nueva = tabla + QStringLiteral("_RECONSTRUIDA");
    return {
        QStringLiteral("CREATE TABLE %1 (%2, CONSTRAINT \"%3\" PRIMARY KEY (%4))").arg(nueva, columnas, nombre, clave),
        QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3").arg(nueva, copia, tabla),
        QStringLiteral("DROP TABLE %1").arg(tabla),
        QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(nueva, tabla),
    };
}

namespace {
// The first key of the server's two-key session locks: the class "till number".
const int kClaseBloqueoCaja = 7310;
} // namespace

QString Dialecto::TomaCajaEnSesion(int numCaja) const
{
    return m_motor == Motor::PostgreSQL
        ? QStringLiteral("select pg_try_advisory_lock(%1, %2)").arg(kClaseBloqueoCaja).arg(numCaja)
        : QString();
}

QString Dialecto::SueltaCajaEnSesion(int numCaja) const
{
    return m_motor == Motor::PostgreSQL
        ? QStringLiteral("select pg_advisory_unlock(%1, %2)").arg(kClaseBloqueoCaja).arg(numCaja)
        : QString();
}
