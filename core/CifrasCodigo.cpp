/*
 * Measures codes as decimal text and words the refusal.
 */
#include "core/CifrasCodigo.h"

// A minus sign counts too: -100000 takes seven.
bool CodigoCabe(qint64 codigo, int cifras) { return QString::number(codigo).size() <= cifras; }

QString SiguienteCodigoNoCabe(qint64 codigo, int cifras, const QString& casilla)
{
    // One arg() call keeps any %1 within casilla literal.
    return QStringLiteral("El siguiente código sería el %1, que tiene más de %2 cifras y no cabe en la casilla «%3».")
        .arg(QString::number(codigo), QString::number(cifras), casilla);
}
