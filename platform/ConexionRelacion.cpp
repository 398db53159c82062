// Which reference a write broke: the server names it; SQLite does not, and
// the rows the write touched are read by their key to find it.
#include "Conexion.h"
#include "ConexionInterna.h"
#include "LiteralesSQL.h"

#include <QRegularExpression>
#include <QSqlQuery>

#include <optional>

Destino destinoDe(const QString& sql)
{
    static const QRegularExpression re(
        QStringLiteral(R"re(^\s*(INSERT\s+INTO|UPDATE|DELETE\s+FROM)\s+"?(\w+)"?)re"),
        QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(sql);
    if (!m.hasMatch())
        return {};
    return {m.captured(1).section(QLatin1Char(' '), 0, 0).simplified().toUpper(), m.captured(2).toUpper()};
}

QString textoRelacion(const QString& restriccion, bool faltaPadre, const QString& tabla)
{
    if (faltaPadre)
        return QStringLiteral("No existe el registro padre que pide la relación (%1) en la tabla %2.")
            .arg(restriccion, tabla);
    return QStringLiteral("La fila tiene registros hijo por la relación (%1) de la tabla %2.")
        .arg(restriccion, tabla);
}

namespace {

// A declared reference: the child table's columns and the parent's they
// point at, as the file's schema states them.
struct Referencia {
    QString hija, padre; // as stored
    int id = 0;          // its number among the child's references
    QStringList columnas, columnasPadre;
    bool faltaPadre = false; // the write's table is the child: what it wrote points at nothing
};

QString nombreSQL(const QString& nombre)
{
    return QLatin1Char('"') + QString(nombre).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

// The text with what lies inside parentheses, literals and comments
// blanked, and each quoted name made a run of q, at the same places: what is
// left is the statement's own level. Its comments are blanked in `sql` too.
// Nothing when a literal or comment is left open.
std::optional<QString> nivelSuperior(QString& sql)
{
    QString r = sql;
    int nivel = 0;
    for (qsizetype i = 0; i < r.size(); ++i) {
        const QChar c = sql[i];
        QChar cierre;
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`'))
            cierre = c;
        else if (c == QLatin1Char('['))
            cierre = QLatin1Char(']');
        if (!cierre.isNull()) {
            const qsizetype fin = sql.indexOf(cierre, i + 1);
            if (fin < 0)
                return std::nullopt;
            for (qsizetype k = i; k <= fin; ++k)
                r[k] = QLatin1Char(c == QLatin1Char('\'') || nivel > 0 ? ' ' : 'q');
            i = fin; // a doubled quote opens the next literal or name at once
            continue;
        }
        if (sql.mid(i, 2) == QLatin1String("--") || sql.mid(i, 2) == QLatin1String("/*")) {
            const bool linea = sql[i + 1] == QLatin1Char('-');
            qsizetype fin = linea ? sql.indexOf(QLatin1Char('\n'), i) : sql.indexOf(QLatin1String("*/"), i + 2);
            if (fin < 0 && !linea)
                return std::nullopt;
            fin = fin < 0 ? sql.size() - 1 : linea ? fin : fin + 1;
            for (qsizetype k = i; k <= fin; ++k)
                r[k] = sql[k] = QLatin1Char(' ');
            i = fin;
            continue;
        }
        if (c == QLatin1Char(')'))
            --nivel;
        if (nivel > 0)
            r[i] = QLatin1Char(' ');
        if (c == QLatin1Char('('))
            ++nivel;
    }
    if (nivel != 0)
        return std::nullopt;
    return r;
}

QString columnaDe(QString texto)
{
    return texto.trimmed().remove(QLatin1Char('"')).remove(QLatin1Char('`')).remove(QLatin1Char('[')).remove(QLatin1Char(']')).toUpper();
}

// What a write says of the rows it touches, read from its text: the rows
// by their condition, and the values it puts in them. Nothing when its
// shape is not the plain one (a FROM, a RETURNING, an upsert, a limit).
struct Partes {
    QString donde;          // the condition (DELETE, UPDATE), empty for every row
    QStringList columnas;   // the columns it sets (UPDATE) or gives (INSERT, empty: all in order)
    QStringList valores;    // UPDATE: the expression set in each
    QString filas;          // INSERT: its VALUES or SELECT
};

std::optional<Partes> partesDe(const QString& sentencia, const QString& operacion)
{
    QString sql = sentencia.trimmed();
    const std::optional<QString> enNivel = nivelSuperior(sql);
    if (!enNivel)
        return std::nullopt;
    while (sql.endsWith(QLatin1Char(';')) || sql.endsWith(QLatin1Char(' ')))
        sql.chop(1);
    const QString nivel = enNivel->left(sql.size());
    static const QRegularExpression cabeza(
        QStringLiteral(R"re(^\s*(INSERT\s+INTO|UPDATE|DELETE\s+FROM)\s+"?\w+"?\s*)re"), QRegularExpression::CaseInsensitiveOption);
    const auto m = cabeza.match(nivel);
    if (!m.hasMatch())
        return std::nullopt;
    const qsizetype resto = m.capturedEnd();
    const QString nivelResto = nivel.mid(resto);
    static const QRegularExpression extra(QStringLiteral(R"(\b(FROM|RETURNING|ORDER|LIMIT)\b)"),
                                          QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression donde(QStringLiteral(R"(^(.*?)\bWHERE\b)"),
                                          QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    Partes p;
    const auto dondeM = donde.match(nivelResto);
    const qsizetype finCabeza = dondeM.hasMatch() ? resto + dondeM.capturedEnd(1) : sql.size();
    if (dondeM.hasMatch())
        p.donde = sql.mid(resto + dondeM.capturedEnd()).trimmed();

    if (operacion == QLatin1String("DELETE")) {
        // Nothing between the table and its condition (an alias, an index named).
        if (extra.match(nivelResto).hasMatch() || !nivel.mid(resto, finCabeza - resto).trimmed().isEmpty())
            return std::nullopt;
        return p;
    }
    if (operacion == QLatin1String("UPDATE")) {
        static const QRegularExpression set(QStringLiteral(R"(^SET\b)"), QRegularExpression::CaseInsensitiveOption);
        const auto s = set.match(nivelResto);
        if (!s.hasMatch() || extra.match(nivelResto).hasMatch())
            return std::nullopt;
        // Each "COLUMN = expression", split at the commas of this level.
        qsizetype desde = resto + s.capturedEnd();
        for (;;) {
            qsizetype coma = nivel.indexOf(QLatin1Char(','), desde);
            if (coma < 0 || coma > finCabeza)
                coma = finCabeza;
            const qsizetype igual = nivel.indexOf(QLatin1Char('='), desde);
            if (igual < 0 || igual > coma)
                return std::nullopt;
            const QString columna = sql.mid(desde, igual - desde);
            if (columna.contains(QLatin1Char('(')))
                return std::nullopt; // a row of columns set at once
            p.columnas << columnaDe(columna);
            p.valores << sql.mid(igual + 1, coma - igual - 1).trimmed();
            if (coma == finCabeza)
                break;
            desde = coma + 1;
        }
        return p;
    }
    // INSERT: the columns given, then its rows.
    if (dondeM.hasMatch())
        p.donde.clear(); // a WHERE of its SELECT
    qsizetype filas = resto;
    if (nivelResto.startsWith(QLatin1Char('('))) {
        const qsizetype cierre = nivel.indexOf(QLatin1Char(')'), resto);
        for (const QString& col : sql.mid(resto + 1, cierre - resto - 1).split(QLatin1Char(',')))
            p.columnas << columnaDe(col);
        filas = cierre + 1;
    }
    static const QRegularExpression filasM(QStringLiteral(R"(^\s*(VALUES|SELECT|WITH)\b)"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression extraInsert(QStringLiteral(R"(\bON\s+CONFLICT\b|\bRETURNING\b)"),
                                                QRegularExpression::CaseInsensitiveOption);
    if (!filasM.match(nivel.mid(filas)).hasMatch() || extraInsert.match(nivel.mid(filas)).hasMatch())
        return std::nullopt;
    p.filas = sql.mid(filas).trimmed();
    return p;
}

// The reading that finds a row the write broke the reference in, when the
// write is given back (its rows read by their key, the reference's columns
// matched through their index); empty when the write's parts are not known.
QString lecturaDe(const Referencia& r, const QString& tabla, const Partes& p, const QStringList& columnasTabla)
{
    const QString condicion = p.donde.isEmpty() ? QStringLiteral("1") : QStringLiteral("(%1)").arg(p.donde);
    if (!r.faltaPadre) {
        // Rows of the table (deleted, or their key changed) that a child row points at.
        QStringList une;
        for (int i = 0; i < r.columnas.size(); ++i)
            une << QStringLiteral("torvanela_h.%1 = %2.%3").arg(nombreSQL(r.columnas[i]), nombreSQL(tabla), nombreSQL(r.columnasPadre[i]));
        return QStringLiteral("select 1 from %1 where %2 and exists (select 1 from %3 as torvanela_h where %4) limit 1")
            .arg(nombreSQL(tabla), condicion, nombreSQL(r.hija), une.join(QLatin1String(" and ")));
    }
    // The values written in the reference's columns that no parent row has.
    QStringList valores;
    if (!p.filas.isEmpty()) {
        const QStringList dadas = p.columnas.isEmpty() ? columnasTabla : p.columnas;
        for (const QString& c : r.columnas) {
            const qsizetype i = dadas.indexOf(c.toUpper());
            if (i < 0)
                return {}; // a column left to its default
            valores << QStringLiteral("torvanela_%1").arg(i);
        }
        QStringList nombres;
        for (qsizetype i = 0; i < dadas.size(); ++i)
            nombres << QStringLiteral("torvanela_%1").arg(i);
        QStringList nulos, une;
        for (int i = 0; i < valores.size(); ++i) {
            nulos << valores[i] + QStringLiteral(" is not null");
            une << QStringLiteral("%1 = torvanela_n.%2").arg(nombreSQL(r.columnasPadre[i]), valores[i]);
        }
        return QStringLiteral("with torvanela_n(%1) as (%2) select 1 from torvanela_n where %3 and not exists "
                              "(select 1 from %4 where %5) limit 1")
            .arg(nombres.join(QLatin1String(", ")), p.filas, nulos.join(QLatin1String(" and ")), nombreSQL(r.padre),
                 une.join(QLatin1String(" and ")));
    }
    // UPDATE: each column's new value, worked out on the row it is set in.
    QStringList nuevos, nulos, une;
    for (int i = 0; i < r.columnas.size(); ++i) {
        const qsizetype k = p.columnas.indexOf(r.columnas[i].toUpper());
        const QString nombre = QStringLiteral("torvanela_") + QString::number(i);
        nuevos << (k < 0 ? nombreSQL(r.columnas[i]) : QLatin1Char('(') + p.valores[k] + QLatin1Char(')')) + QStringLiteral(" as ") + nombre;
        nulos << nombre + QStringLiteral(" is not null");
        une << QStringLiteral("%1 = torvanela_n.%2").arg(nombreSQL(r.columnasPadre[i]), nombre);
    }
    return QStringLiteral("select 1 from (select %1 from %2 where %3) as torvanela_n where %4 and not exists "
                          "(select 1 from %5 where %6) limit 1")
        .arg(nuevos.join(QLatin1String(", ")), nombreSQL(tabla), condicion, nulos.join(QLatin1String(" and ")),
             nombreSQL(r.padre), une.join(QLatin1String(" and ")));
}

bool tocaAlguna(const QStringList& columnas, const QStringList& dadas)
{
    for (const QString& c : columnas)
        if (dadas.contains(c.toUpper()))
            return true;
    return false;
}

// When the write's parts cannot be read: it is run again under a savepoint
// with its references checked only at the end, the tables concerned are
// checked (only those: the whole file would be held while every reference
// of every table is checked), and it is all undone.
const Referencia* buscaRota(QSqlDatabase db, const QString& sql, const std::vector<const Referencia*>& candidatas)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SAVEPOINT torvanela_fk")))
        return nullptr;
    q.exec(QStringLiteral("PRAGMA defer_foreign_keys=ON"));
    const Referencia* rota = nullptr;
    if (q.exec(sql)) {
        QStringList vistas;
        for (const Referencia* c : candidatas) {
            if (rota || vistas.contains(c->hija))
                continue;
            vistas << c->hija;
            QSqlQuery v(db);
            v.setForwardOnly(true);
            if (v.exec(QStringLiteral("PRAGMA foreign_key_check(%1)").arg(nombreSQL(c->hija))))
                while (!rota && v.next())
                    for (const Referencia* k : candidatas)
                        if (k->hija.compare(v.value(0).toString(), Qt::CaseInsensitive) == 0 && k->id == v.value(3).toInt()) {
                            rota = k;
                            break;
                        }
        }
    }
    q.exec(QStringLiteral("ROLLBACK TO torvanela_fk"));
    q.exec(QStringLiteral("RELEASE torvanela_fk"));
    q.exec(QStringLiteral("PRAGMA defer_foreign_keys=OFF"));
    return rota;
}

} // namespace

QString Conexion::describeFkSQLite(const QString& sql)
{
    // SQLite does not say which reference failed. The references the write
    // may have broken are known from the schema: a child's own when it
    // writes values, those of the tables that point at it when it deletes or
    // changes a key. One is the answer; of several, each is asked by a read
    // of the rows the write touched. A read holds no lock on the file (its
    // journal is a write-ahead log), so other tills write meanwhile: the
    // refusal holds the file as long as the refused write did. Only a write
    // whose parts cannot be read is done again to find it.
    const Destino destino = destinoDe(sql);
    if (destino.operacion.isEmpty())
        return {};
    QSqlDatabase db = baseDatos();
    QSqlQuery q(db);
    q.setForwardOnly(true);

    const std::optional<Partes> partes = partesDe(sql, destino.operacion);
    if (!q.exec(QStringLiteral("select m.name, f.id, f.\"table\", f.\"from\", f.\"to\" from sqlite_master m "
                               "join pragma_foreign_key_list(m.name) f where m.type = 'table' order by m.name, f.id, f.seq")))
        return {};
    std::vector<Referencia> todas;
    while (q.next()) {
        const QString hija = q.value(0).toString();
        const int id = q.value(1).toInt();
        if (todas.empty() || todas.back().hija != hija || todas.back().id != id)
            todas.push_back({hija, q.value(2).toString(), id, {}, {}});
        todas.back().columnas << q.value(3).toString();
        todas.back().columnasPadre << q.value(4).toString();
    }
    // Those the write may have broken, the write's own first (its values
    // point at nothing), then those of the rows pointing at the ones it
    // deleted or whose key it changed.
    std::vector<Referencia> candidatas, hijas;
    QString tabla; // the write's table as stored
    const QStringList dadas = partes ? partes->columnas : QStringList();
    for (Referencia& r : todas) {
        if (r.columnasPadre.contains(QString())) {
            // A reference to the parent's key names no columns.
            r.columnasPadre.clear();
            if (q.exec(QStringLiteral("select name from pragma_table_info(%1) where pk > 0 order by pk").arg(LiteralSQL(r.padre))))
                while (q.next())
                    r.columnasPadre << q.value(0).toString();
            if (r.columnasPadre.size() != r.columnas.size())
                continue;
        }
        if (r.hija.toUpper() == destino.tabla) {
            tabla = r.hija;
            if (destino.operacion != QLatin1String("DELETE") && (dadas.isEmpty() || tocaAlguna(r.columnas, dadas))) {
                r.faltaPadre = true;
                candidatas.push_back(r);
                r.faltaPadre = false;
            }
        }
        if (r.padre.toUpper() == destino.tabla) {
            if (tabla.isEmpty())
                tabla = r.padre;
            if (destino.operacion == QLatin1String("DELETE")
                || (destino.operacion == QLatin1String("UPDATE") && (!partes || tocaAlguna(r.columnasPadre, dadas))))
                hijas.push_back(r);
        }
    }
    candidatas.insert(candidatas.end(), hijas.begin(), hijas.end());
    if (candidatas.empty())
        return {};

    const Referencia* elegida = candidatas.size() == 1 ? &candidatas.front() : nullptr;
    std::vector<const Referencia*> sinLeer;
    if (!elegida) {
        QStringList columnasTabla;
        if (partes && !partes->filas.isEmpty() && partes->columnas.isEmpty()
            && q.exec(QStringLiteral("select upper(name) from pragma_table_info(%1) order by cid").arg(LiteralSQL(tabla))))
            while (q.next())
                columnasTabla << q.value(0).toString();
        for (const Referencia& r : candidatas) {
            const QString lectura = partes ? lecturaDe(r, tabla, *partes, columnasTabla) : QString();
            if (lectura.isEmpty() || !q.exec(lectura)) {
                sinLeer.push_back(&r);
                continue;
            }
            if (q.next()) {
                elegida = &r;
                break;
            }
        }
        q.finish();
    }
    if (!elegida && !sinLeer.empty())
        elegida = buscaRota(db, sql, sinLeer);
    if (!elegida)
        return {};

    // The reference's declared name, in its table's DDL.
    QString ddl;
    if (q.exec(QStringLiteral("select sql from sqlite_master where type = 'table' and name = %1").arg(LiteralSQL(elegida->hija)))
        && q.next())
        ddl = q.value(0).toString();
    static const QRegularExpression reFk(
        QStringLiteral(R"re(CONSTRAINT\s+"?(\w+)"?\s+FOREIGN\s+KEY\s*\(([^)]*)\)\s*REFERENCES\s+"?(\w+)"?)re"),
        QRegularExpression::CaseInsensitiveOption);
    QStringList columnas;
    for (const QString& c : elegida->columnas)
        columnas << c.toUpper();
    QString restriccion;
    for (auto it = reFk.globalMatch(ddl); it.hasNext();) {
        const auto m = it.next();
        QStringList cols;
        for (const QString& c : m.captured(2).split(QLatin1Char(',')))
            cols << columnaDe(c);
        if (m.captured(3).toUpper() == elegida->padre.toUpper() && cols == columnas) {
            restriccion = m.captured(1);
            break;
        }
    }
    if (restriccion.isEmpty())
        restriccion = QStringLiteral("FK_%1__%2").arg(elegida->hija.toUpper(), elegida->padre.toUpper());
    return textoRelacion(restriccion, elegida->faltaPadre, elegida->hija.toUpper());
}

