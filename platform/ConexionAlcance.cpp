// What a statement run on its own leaves behind, told from its text: by
// each statement's own verb, with literals, quoted names and comments left
// out, so that a typed text inside a search never makes it a write. What
// cannot be told is taken for a write.
#include "Conexion.h"
#include "ConexionInterna.h"

#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <optional>

namespace {

bool letraDeNombre(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

// The text with each literal made a bare 0, each quoted name a bare q and
// each comment a space; nothing when a literal or comment is left open, or
// a comment opens inside another (the engines read that differently).
std::optional<QString> sinLiterales(const QString& sql)
{
    QString r;
    r.reserve(sql.size());
    const qsizetype n = sql.size();
    qsizetype i = 0;
    const auto en = [&](qsizetype k) { return k < n ? sql[k] : QChar(); };
    while (i < n) {
        const QChar c = sql[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // E'...' on the server takes backslash escapes.
            const bool escapes = c == QLatin1Char('\'') && i > 0 && sql[i - 1].toUpper() == QLatin1Char('E')
                && (i < 2 || !letraDeNombre(sql[i - 2]));
            qsizetype k = i + 1;
            for (;; ++k) {
                if (k >= n)
                    return std::nullopt;
                if (escapes && sql[k] == QLatin1Char('\\')) {
                    ++k;
                    continue;
                }
                if (sql[k] == c) {
                    if (en(k + 1) == c) {
                        ++k;
                        continue;
                    }
                    break;
                }
            }
            r += c == QLatin1Char('"') ? QStringLiteral(" q ") : QStringLiteral(" 0 ");
            i = k + 1;
        } else if (c == QLatin1Char('-') && en(i + 1) == QLatin1Char('-')) {
            while (i < n && sql[i] != QLatin1Char('\n'))
                ++i;
            r += QLatin1Char(' ');
        } else if (c == QLatin1Char('/') && en(i + 1) == QLatin1Char('*')) {
            const qsizetype fin = sql.indexOf(QLatin1String("*/"), i + 2);
            if (fin < 0 || sql.mid(i + 2, fin - i - 2).contains(QLatin1String("/*")))
                return std::nullopt;
            r += QLatin1Char(' ');
            i = fin + 2;
        } else if (c == QLatin1Char('$') && (i == 0 || !letraDeNombre(sql[i - 1])) && !en(i + 1).isDigit()) {
            // A dollar-quoted text: $$...$$ or $marca$...$marca$.
            qsizetype k = i + 1;
            while (k < n && letraDeNombre(sql[k]) && sql[k] != QLatin1Char('$'))
                ++k;
            if (en(k) != QLatin1Char('$'))
                return std::nullopt;
            const QString marca = sql.mid(i, k - i + 1);
            const qsizetype fin = sql.indexOf(marca, k + 1);
            if (fin < 0)
                return std::nullopt;
            r += QStringLiteral(" 0 ");
            i = fin + marca.size();
        } else {
            r += c;
            ++i;
        }
    }
    return r;
}

// Words that open a parenthesis without calling anything: clauses,
// operators, and types with their length.
const QSet<QString>& palabrasAntesDeParentesis()
{
    static const QSet<QString> s{
        QStringLiteral("ALL"), QStringLiteral("AND"), QStringLiteral("ANY"), QStringLiteral("ARRAY"), QStringLiteral("AS"),
        QStringLiteral("BETWEEN"), QStringLiteral("BY"), QStringLiteral("CASE"), QStringLiteral("CHAR"),
        QStringLiteral("CHARACTER"), QStringLiteral("DECIMAL"), QStringLiteral("DISTINCT"), QStringLiteral("ELSE"),
        QStringLiteral("EXCEPT"), QStringLiteral("EXISTS"), QStringLiteral("FILTER"), QStringLiteral("FROM"),
        QStringLiteral("GROUP"), QStringLiteral("HAVING"), QStringLiteral("ILIKE"), QStringLiteral("IN"),
        QStringLiteral("INTERSECT"), QStringLiteral("IS"), QStringLiteral("JOIN"), QStringLiteral("LATERAL"),
        QStringLiteral("LIKE"), QStringLiteral("LIMIT"), QStringLiteral("MATERIALIZED"), QStringLiteral("NOT"),
        QStringLiteral("NUMERIC"), QStringLiteral("OFFSET"), QStringLiteral("ON"), QStringLiteral("OR"),
        QStringLiteral("OVER"), QStringLiteral("ROW"), QStringLiteral("SELECT"), QStringLiteral("SOME"),
        QStringLiteral("THEN"), QStringLiteral("UNION"), QStringLiteral("USING"), QStringLiteral("VALUES"),
        QStringLiteral("VARCHAR"), QStringLiteral("VARYING"), QStringLiteral("WHEN"), QStringLiteral("WHERE"),
    };
    return s;
}

// Functions that leave nothing past the session: they read, or set the
// session's own settings and locks (which the reconnection puts back).
// Any other function called, the engine's or one of a database's own, may
// write, and its statement is taken for a write.
const QSet<QString>& funcionesDeSesion()
{
    static const QSet<QString> s{
        // the engines' own that the program's reads use
        QStringLiteral("ABS"), QStringLiteral("AVG"), QStringLiteral("CAST"), QStringLiteral("COALESCE"),
        QStringLiteral("COUNT"), QStringLiteral("CURRENT_DATABASE"), QStringLiteral("CURRENT_SCHEMA"),
        QStringLiteral("CURRENT_SETTING"), QStringLiteral("DATE"), QStringLiteral("EXTRACT"),
        QStringLiteral("GENERATE_SERIES"), QStringLiteral("HASHTEXT"), QStringLiteral("IFNULL"), QStringLiteral("LENGTH"),
        QStringLiteral("LOWER"), QStringLiteral("LPAD"), QStringLiteral("LTRIM"), QStringLiteral("MAX"),
        QStringLiteral("MIN"), QStringLiteral("NULLIF"), QStringLiteral("PG_BACKEND_PID"),
        QStringLiteral("PG_CURRENT_XACT_ID_IF_ASSIGNED"), QStringLiteral("PG_SLEEP"), QStringLiteral("PG_XACT_STATUS"),
        QStringLiteral("PRAGMA_TABLE_INFO"), QStringLiteral("PRINTF"), QStringLiteral("REPLACE"), QStringLiteral("ROUND"),
        QStringLiteral("ROW_NUMBER"), QStringLiteral("RTRIM"), QStringLiteral("STRFTIME"), QStringLiteral("SUBSTR"),
        QStringLiteral("SUBSTRING"), QStringLiteral("SUM"), QStringLiteral("TO_CHAR"), QStringLiteral("TO_REGCLASS"),
        QStringLiteral("TRANSLATE"), QStringLiteral("TRIM"), QStringLiteral("UNNEST"), QStringLiteral("UPPER"),
        // the program's own on the file database
        QStringLiteral("MAYUS"), QStringLiteral("PLIEGA"), QStringLiteral("REDONDEA"),
        // the session's settings and locks
        QStringLiteral("SET_CONFIG"), QStringLiteral("PG_ADVISORY_LOCK"), QStringLiteral("PG_ADVISORY_LOCK_SHARED"),
        QStringLiteral("PG_TRY_ADVISORY_LOCK"), QStringLiteral("PG_TRY_ADVISORY_LOCK_SHARED"),
        QStringLiteral("PG_ADVISORY_XACT_LOCK"), QStringLiteral("PG_ADVISORY_XACT_LOCK_SHARED"),
        QStringLiteral("PG_TRY_ADVISORY_XACT_LOCK"), QStringLiteral("PG_TRY_ADVISORY_XACT_LOCK_SHARED"),
        QStringLiteral("PG_ADVISORY_UNLOCK"), QStringLiteral("PG_ADVISORY_UNLOCK_SHARED"),
        QStringLiteral("PG_ADVISORY_UNLOCK_ALL"),
    };
    return s;
}

// The text with the column lists of a WITH's tables blanked out: "C(A, B)"
// in "WITH C(A, B) AS (" names columns and calls nothing. Only the tables a
// WITH defines, one after another with commas between them, are taken: the
// same shape elsewhere, "f(1) AS (A int)" after FROM, is a function's call
// with the names and types of what it returns.
QString sinColumnasDeWith(QString s)
{
    static const QRegularExpression with(QStringLiteral(R"(\bWITH(\s+RECURSIVE)?\b)"),
                                         QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression tabla(
        QStringLiteral(R"(\s*[A-Za-z_][\w$]*\s*(\(\s*[A-Za-z_][\w$]*(\s*,\s*[A-Za-z_][\w$]*)*\s*\))?\s*AS\b\s*((NOT\s+)?MATERIALIZED\b\s*)?\()"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression coma(QStringLiteral(R"(\s*,)"));
    for (auto it = with.globalMatch(s); it.hasNext();) {
        qsizetype desde = it.next().capturedEnd();
        for (;;) {
            const auto m = tabla.match(s, desde, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
            if (!m.hasMatch())
                break;
            if (m.capturedLength(1) > 0)
                s.replace(m.capturedStart(1), m.capturedLength(1), QString(m.capturedLength(1), QLatin1Char(' ')));
            // Past the table's own parenthesis, to a comma and the next one.
            qsizetype i = m.capturedEnd();
            for (int nivel = 1; i < s.size() && nivel > 0; ++i)
                nivel += s[i] == QLatin1Char('(') ? 1 : s[i] == QLatin1Char(')') ? -1 : 0;
            const auto c = coma.match(s, i, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
            if (!c.hasMatch())
                break;
            desde = c.capturedEnd();
        }
    }
    return s;
}

// Whether a read's text (literals left out) may write all the same: a
// write inside it (a WITH of an UPDATE, SELECT ... INTO a new table, a row
// lock FOR UPDATE) or a call of a function not known to leave nothing.
bool lecturaQueEscribe(const QString& sentencia)
{
    static const QRegularExpression escritura(QStringLiteral(R"(\b(INSERT|UPDATE|DELETE|MERGE|INTO)\b)"),
                                              QRegularExpression::CaseInsensitiveOption);
    if (escritura.match(sentencia).hasMatch())
        return true;
    const QString sinTablas = sinColumnasDeWith(sentencia);
    // A word before "(": a call, unless a clause, a type, or an alias's
    // columns after AS.
    static const QRegularExpression llamada(QStringLiteral(R"((\b\w+\s+)?\b([A-Za-z_][\w$]*)\s*\()"));
    for (auto it = llamada.globalMatch(sinTablas); it.hasNext();) {
        const auto m = it.next();
        const QString nombre = m.captured(2).toUpper();
        const QString antes = m.captured(1).trimmed().toUpper();
        if (palabrasAntesDeParentesis().contains(nombre) || funcionesDeSesion().contains(nombre))
            continue;
        if (antes == QLatin1String("AS"))
            continue;
        return true;
    }
    return false;
}

Alcance alcanceDeUna(QString sentencia)
{
    static const QRegularExpression primera(QStringLiteral(R"(^[\s(]*(\w+))"));
    static const QRegularExpression fuera(
        QStringLiteral(R"(^[\s(]*(VACUUM|CREATE\s+DATABASE|DROP\s+DATABASE|ALTER\s+SYSTEM|REINDEX\s+DATABASE)\b|\bCONCURRENTLY\b)"),
        QRegularExpression::CaseInsensitiveOption);
    // EXPLAIN runs the statement it explains when asked to ANALYZE it: it
    // is told by that statement.
    static const QRegularExpression explica(
        QStringLiteral(R"(^[\s(]*EXPLAIN(\s*\([^)]*\)|\s+(ANALYZE|ANALYSE|VERBOSE)\b)*)"),
        QRegularExpression::CaseInsensitiveOption);
    if (const auto m = explica.match(sentencia); m.hasMatch())
        sentencia = sentencia.mid(m.capturedEnd());
    const QString verbo = primera.match(sentencia).captured(1).toUpper();
    static const QStringList soloSesion{QStringLiteral("BEGIN"), QStringLiteral("START"), QStringLiteral("ROLLBACK"),
                                        QStringLiteral("SET"), QStringLiteral("RESET"), QStringLiteral("SHOW")};
    if (soloSesion.contains(verbo))
        return Alcance::Sesion;
    static const QStringList lecturas{QStringLiteral("SELECT"), QStringLiteral("WITH"), QStringLiteral("VALUES"),
                                      QStringLiteral("TABLE")};
    if (lecturas.contains(verbo) && !lecturaQueEscribe(sentencia))
        return Alcance::Sesion;
    return fuera.match(sentencia).hasMatch() ? Alcance::SinTransaccion : Alcance::Datos;
}

} // namespace

Alcance alcanceDe(const QString& sql)
{
    const std::optional<QString> texto = sinLiterales(sql);
    if (!texto)
        return Alcance::Datos;
    // Several statements in one text leave what the one that leaves most does.
    Alcance r = Alcance::Sesion;
    bool alguna = false;
    for (const QString& sentencia : texto->split(QLatin1Char(';'))) {
        if (sentencia.trimmed().isEmpty())
            continue;
        alguna = true;
        r = std::max(r, alcanceDeUna(sentencia));
    }
    return alguna ? r : Alcance::Datos;
}

Alcance alcanceSinTransaccion(const Conexion& c, const QString& sql)
{
    if (c.EnTransaccion() || c.dialecto().motor() != Motor::PostgreSQL)
        return Alcance::Sesion;
    return alcanceDe(sql);
}
