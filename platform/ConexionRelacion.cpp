// Which reference a write broke: the server names it; SQLite does not, and
// the statement is run once more under a savepoint to find it.
#include "Conexion.h"
#include "ConexionInterna.h"
#include "LiteralesSQL.h"

#include <QRegularExpression>
#include <QSqlQuery>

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

QString Conexion::describeFkSQLite(const QString& sql)
{
    // SQLite does not say which reference failed: repeat the statement with
    // the check deferred, ask which rows break a reference, and undo it all.
    const Destino destino = destinoDe(sql);
    QSqlDatabase db = baseDatos();
    QSqlQuery q(db);
    struct Violacion { QString hija, padre; int fk; };
    QList<Violacion> violaciones;
    if (!q.exec(QStringLiteral("SAVEPOINT torvanela_fk")))
        return {};
    q.exec(QStringLiteral("PRAGMA defer_foreign_keys=ON"));
    if (q.exec(sql)) {
        QSqlQuery c(db);
        if (c.exec(QStringLiteral("PRAGMA foreign_key_check")))
            while (c.next())
                violaciones.append({c.value(0).toString().toUpper(), c.value(2).toString().toUpper(), c.value(3).toInt()});
    }
    q.exec(QStringLiteral("ROLLBACK TO torvanela_fk"));
    q.exec(QStringLiteral("RELEASE torvanela_fk"));
    q.exec(QStringLiteral("PRAGMA defer_foreign_keys=OFF"));

    const Violacion* elegida = nullptr;
    bool faltaPadre = false;
    for (const auto& v : violaciones) {
        if (destino.operacion != QLatin1String("DELETE") && v.hija == destino.tabla) {
            elegida = &v;
            faltaPadre = true;
            break;
        }
    }
    if (!elegida)
        for (const auto& v : violaciones)
            if (v.padre == destino.tabla) {
                elegida = &v;
                break;
            }
    if (!elegida)
        return {};

    // The reference's columns, then its declared name in the table's DDL.
    QStringList columnas;
    if (q.exec(QStringLiteral("PRAGMA foreign_key_list(\"%1\")").arg(elegida->hija)))
        while (q.next())
            if (q.value(0).toInt() == elegida->fk)
                columnas << q.value(3).toString().toUpper();
    QString ddl;
    if (q.exec(QStringLiteral("select sql from sqlite_master where type = 'table' and upper(name) = %1").arg(LiteralSQL(elegida->hija)))
        && q.next())
        ddl = q.value(0).toString();
    static const QRegularExpression reFk(
        QStringLiteral(R"re(CONSTRAINT\s+"?(\w+)"?\s+FOREIGN\s+KEY\s*\(([^)]*)\)\s*REFERENCES\s+"?(\w+)"?)re"),
        QRegularExpression::CaseInsensitiveOption);
    QString restriccion;
    for (auto it = reFk.globalMatch(ddl); it.hasNext();) {
        const auto m = it.next();
        QStringList cols;
        for (const QString& c : m.captured(2).split(QLatin1Char(',')))
            cols << c.trimmed().remove(QLatin1Char('"')).toUpper();
        if (m.captured(3).toUpper() == elegida->padre && (columnas.isEmpty() || cols == columnas)) {
            restriccion = m.captured(1);
            break;
        }
    }
    if (restriccion.isEmpty())
        restriccion = QStringLiteral("FK_%1__%2").arg(elegida->hija, elegida->padre);
    return textoRelacion(restriccion, faltaPadre, elegida->hija);
}
