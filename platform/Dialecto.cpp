#include "Dialecto.h"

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
    return QStringLiteral("%1 = %2").arg(Mayusculas(expr), Mayusculas(literal));
}

QString Dialecto::OrdenSinMayusculas(const QString& expr) const
{
    return m_motor == Motor::SQLite ? QStringLiteral("%1 COLLATE ES").arg(expr)
                                    : QStringLiteral("%1 %2").arg(expr, QLatin1String(kIcu));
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
