// What a statement run on its own leaves behind, told from its text.
#include "Conexion.h"
#include "ConexionInterna.h"

#include <QRegularExpression>
#include <QStringList>

Alcance alcanceDe(const QString& sql)
{
    static const QRegularExpression primera(QStringLiteral(R"(^\s*(\w+))"));
    static const QRegularExpression cambia(
        QStringLiteral(R"(\b(INSERT|UPDATE|DELETE|MERGE|INTO|NEXTVAL|SETVAL|ANALYZE)\b)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression fuera(
        QStringLiteral(R"(^\s*(VACUUM|CREATE\s+DATABASE|DROP\s+DATABASE|ALTER\s+SYSTEM|REINDEX\s+DATABASE)\b|\bCONCURRENTLY\b)"),
        QRegularExpression::CaseInsensitiveOption);
    const QString verbo = primera.match(sql).captured(1).toUpper();
    static const QStringList soloSesion{QStringLiteral("BEGIN"), QStringLiteral("START"), QStringLiteral("ROLLBACK"),
                                        QStringLiteral("SET"), QStringLiteral("RESET"), QStringLiteral("SHOW")};
    if (soloSesion.contains(verbo))
        return Alcance::Sesion;
    static const QStringList lecturas{QStringLiteral("SELECT"), QStringLiteral("WITH"), QStringLiteral("VALUES"),
                                      QStringLiteral("TABLE"), QStringLiteral("EXPLAIN")};
    if (lecturas.contains(verbo) && !cambia.match(sql).hasMatch())
        return Alcance::Sesion;
    return fuera.match(sql).hasMatch() ? Alcance::SinTransaccion : Alcance::Datos;
}

Alcance alcanceSinTransaccion(const Conexion& c, const QString& sql)
{
    if (c.EnTransaccion() || c.dialecto().motor() != Motor::PostgreSQL)
        return Alcance::Sesion;
    return alcanceDe(sql);
}
