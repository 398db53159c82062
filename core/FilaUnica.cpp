/*
 * Loads a one-row table into a map and builds, without running it, the statement that writes it
 * back. SinFilaUnica answers what insertar needs, and EnteroSQL makes number literals for the
 * list.
 */
#include "core/FilaUnica.h"

#include "platform/Conexion.h"
#include "platform/LiteralesSQL.h"
#include "platform/Recordset.h"

#include <limits>

std::optional<QVariantMap> LeeFilaUnica(Conexion& conexion, const QString& tabla)
{
    Recordset rs(QStringLiteral("select * from ") + tabla, conexion);
    if (rs.Eof())
        return std::nullopt;
    QVariantMap fila;
    for (int i = 0; i < rs.FieldCount(); ++i)
        fila.insert(rs.Campos().at(i).toUpper(), rs.Campo(i));
    return fila;
}

bool SinFilaUnica(Conexion& conexion, const QString& tabla)
{
    // count(*) gives one row even for an empty table, so Campo(0) can be read without asking Eof
    // first.
    return Recordset(QStringLiteral("select count(*) from ") + tabla, conexion).Campo(0).toLongLong() == 0;
}

QString SentenciaFilaUnica(const QString& tabla, const QStringList& columnas, const QStringList& literales, bool insertar)
{
    Q_ASSERT(columnas.size() == literales.size());
    if (insertar)
        return QStringLiteral("insert into %1 (%2) values (%3)").arg(tabla, columnas.join(QLatin1Char(',')), literales.join(QLatin1Char(',')));
    QStringList asignaciones;
    for (qsizetype i = 0; i < columnas.size(); ++i)
        asignaciones << columnas.at(i) + QLatin1Char('=') + literales.at(i);
    return QStringLiteral("update %1 set %2").arg(tabla, asignaciones.join(QStringLiteral(", ")));
}

QString EnteroSQL(const QString& texto, const QString& campo)
{
    const QString t = texto.trimmed();
    // Blanks alone do not count as empty: they trim to nothing, leave ok false and throw.
    if (texto.isEmpty())
        return QStringLiteral("Null");
    bool ok = !t.isEmpty();
    for (QChar c : t)
        ok = ok && c >= u'0' && c <= u'9';
    const qlonglong valor = ok ? t.toLongLong(&ok) : 0;
    // 2147483647 passes and 2147483648 throws; a number too long for 64 bits clears ok and throws
    // too.
    if (!ok || valor > std::numeric_limits<qint32>::max())
        throw ErrorBD(13, QStringLiteral("No coinciden los tipos (%1: \"%2\")").arg(campo, texto));
    return QString::number(valor);
}
