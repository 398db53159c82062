/*
 * Builds one UPDATE that sets an article's BAJA flag and FECHA_BAJA together, so that the flag and
 * its date cannot disagree.
 */
#include "catalogue/ArticulosDatos.h"

#include "platform/LiteralesSQL.h"

QString SentenciaBaja(const QString& codigo, bool baja, const QDate& hoy, const Dialecto& dialecto)
{
    return QStringLiteral("update ARTICULOS set BAJA = %1, FECHA_BAJA = %2 where COD_ARTICULO = %3")
        .arg(baja ? QStringLiteral("'S'") : QStringLiteral("'N'"), baja ? dialecto.Fecha(hoy) : QStringLiteral("Null"),
             LiteralSQL(codigo));
}
