/*
 * Puts together the piece of SQL that filters by one column: the joining word, a space and a
 * comparison. Whatever depends on the database engine is asked of the Dialecto.
 */
#include "masterdata/BuscarDatos.h"

#include "platform/LiteralesSQL.h"

#include <QStringList>

bool EsCampoFecha(const QString& columna)
{
    return columna.left(5).toUpper() == QLatin1String("FECHA");
}

QString CondicionTexto(const QString& y, const QString& columna, const QString& valor, ComparaTexto comparacion,
                       const Dialecto& d)
{
    const QString literal = LiteralSQL(valor);
    QString condicion;
    switch (comparacion) {
    case ComparaTexto::Contiene: condicion = d.ContieneSinMayusculas(columna, valor); break;
    // Both sides are folded alike, or equal texts would differ by case. The quoted literal is
    // folded here, while ContieneSinMayusculas receives the raw value.
    case ComparaTexto::Igual: condicion = QStringLiteral("%1 = %2").arg(d.Pliega(columna), d.Pliega(literal)); break;
    case ComparaTexto::Distinto: condicion = QStringLiteral("%1 <> %2").arg(d.Pliega(columna), d.Pliega(literal)); break;
    }
    return y + QLatin1Char(' ') + condicion;
}

QString CondicionFecha(const QString& y, const QString& columna, const QString& operador, const QDate& fecha,
                       const Dialecto& d)
{
    static const QStringList operadores{"<", "<=", "=", ">=", ">", "<>"};
    // An operator outside the six becomes "=", so no other text reaches the SQL.
    const QString op = operadores.contains(operador) ? operador : QStringLiteral("=");
    return QStringLiteral("%1 %2 %3 %4").arg(y, d.SoloFecha(columna), op, d.Fecha(fecha));
}
