#include "core/EsquemaVersion.h"

#include "platform/LiteralesSQL.h"

namespace {

bool existeTabla(Conexion& c)
{
    return c.Tablas().contains(QLatin1String(TablaVersionEsquema));
}

} // namespace

QString LeeVersionEsquema(Conexion& c)
{
    if (!existeTabla(c))
        return {};
    const auto r = c.Consulta(QStringLiteral("select VERSION from %1 where ID = 1").arg(QLatin1String(TablaVersionEsquema)));
    if (r.filas.empty() || r.filas[0][0].isNull())
        return {};
    return r.filas[0][0].toString();
}

void GrabaVersionEsquema(Conexion& c, const QString& version)
{
    const Dialecto& d = c.dialecto();
    const QString tabla = QLatin1String(TablaVersionEsquema);
    if (!existeTabla(c)) {
        // ID is always 1, so the table can never hold two records. Another
        // till starting at the same time may make it first.
        c.Execute(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (ID %2 NOT NULL, VERSION %3 NOT NULL, "
                                 "CONSTRAINT \"PK_%1\" PRIMARY KEY (ID), "
                                 "CONSTRAINT \"CK_%1_UNA_FILA\" CHECK (ID = 1))")
                      .arg(tabla, d.TipoEntero(), d.TipoTexto(20)));
    }
    const QString valor = LiteralSQL(version);
    const QString actualiza = QStringLiteral("UPDATE %1 SET VERSION = %2 WHERE ID = 1").arg(tabla, valor);
    if (c.Execute(actualiza) > 0)
        return;
    try {
        c.Execute(QStringLiteral("INSERT INTO %1 (ID, VERSION) VALUES (1, %2)").arg(tabla, valor));
    } catch (const ErrorBD&) {
        // Another till inserted the row meanwhile: this one updates it.
        if (c.Execute(actualiza) == 0)
            throw;
    }
}
