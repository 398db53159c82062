/*
 * Turns the texts of a maintenance screen into SQL and runs it. GrabaRegistro asks
 * SentenciasGrabar for the statements, which passes every value through LiteralCampo, the point
 * where numbers and dates are checked; a value that fails throws before the database is touched.
 * The list then runs in order inside one transaction. SqlMantenimiento stands apart and only
 * assembles the query that fills the grid.
 */
#include "masterdata/MantenimientoDatos.h"

#include "platform/Formato.h"
#include "platform/Importe.h"
#include "platform/LiteralesSQL.h"
#include "platform/Transaccion.h"

#include <QDate>

#include <limits>

// Parsed as 64 bits first, so 2147483648 reads well and is then refused by the range test. An
// empty text, or a number too long even for 64 bits, leaves ok false.
bool EnteroDeColumna(const QString& texto)
{
    bool ok = false;
    const qlonglong n = texto.trimmed().toLongLong(&ok);
    return ok && n >= std::numeric_limits<qint32>::min() && n <= std::numeric_limits<qint32>::max();
}

QString LiteralCampo(const ValorCampo& valor, const Dialecto& dialecto)
{
    const QString texto = valor.texto;
    // Tested before the empty text, which would otherwise turn an unset check box into Null.
    if (valor.tipo == TipoCampo::Casilla)
        return texto == QLatin1String("S") ? QStringLiteral("'S'") : QStringLiteral("'N'");
    if (texto.isEmpty())
        return QStringLiteral("Null");
    switch (valor.tipo) {
    case TipoCampo::Entero:
        if (!EnteroDeColumna(texto))
            throw ErrorBD(13, QStringLiteral("No coinciden los tipos: '%1' no es un número entero entre -2.147.483.648 y 2.147.483.647.").arg(texto));
        // Written from the parsed number, not the typed text: " 007 " goes in as 7.
        return QString::number(texto.trimmed().toLongLong());
    case TipoCampo::Numero: {
        const auto numero = Importe::Lee(texto);
        if (!numero)
            throw ErrorBD(13, QStringLiteral("No coinciden los tipos: '%1' no es un número.").arg(texto));
        return numero->Redondea(2).SQL();
    }
    case TipoCampo::Fecha: {
        // Read as the box's own rule reads it: Enter may save before the
        // box was left and its text rewritten.
        const auto fecha = LeeFechaTecleada(texto);
        if (!fecha)
            throw ErrorBD(13, QStringLiteral("No coinciden los tipos: '%1' no es una fecha.").arg(texto));
        return dialecto.Fecha(*fecha);
    }
    default:
        return LiteralSQL(texto);
    }
}

QStringList SentenciasGrabar(const RegistroMantenimiento& r, const Dialecto& d)
{
    QStringList sentencias;
    const QString clave = LiteralCampo(r.clave, d);
    const QString donde = QStringLiteral(" where %1 = %2").arg(r.clave.columna, clave);
    // The key goes into the insert but never into an update's set list, so an edit cannot renumber
    // a row. Code 3 with description Vale gives "insert into FORMAS_PAGO
    // (COD_FORMA_PAGO,DESCRIPCION) values (3,'Vale')", or on an edit "update FORMAS_PAGO set
    // DESCRIPCION = 'Vale' where COD_FORMA_PAGO = 3".
    if (r.insertando) {
        QStringList columnas{r.clave.columna}, valores{clave};
        for (const ValorCampo& v : r.obligatorios) {
            columnas << v.columna;
            valores << LiteralCampo(v, d);
        }
        sentencias << QStringLiteral("insert into %1 (%2) values (%3)").arg(r.tabla, columnas.join(QLatin1Char(',')),
                                                                             valores.join(QLatin1Char(',')));
    } else if (!r.obligatorios.isEmpty()) {
        QStringList asignaciones;
        for (const ValorCampo& v : r.obligatorios)
            asignaciones << QStringLiteral("%1 = %2").arg(v.columna, LiteralCampo(v, d));
        sentencias << QStringLiteral("update %1 set %2").arg(r.tabla, asignaciones.join(QStringLiteral(", "))) + donde;
    }
    // These find a new row by its key, so they must come after the insert.
    for (const ValorCampo& v : r.opcionales)
        sentencias << QStringLiteral("update %1 set %2 = %3").arg(r.tabla, v.columna, LiteralCampo(v, d)) + donde;
    return sentencias;
}

void GrabaRegistro(Conexion& conexion, const RegistroMantenimiento& registro, const QStringList& ademas)
{
    // Every literal is built before the transaction starts: a value that does
    // not read leaves nothing begun.
    const QStringList sentencias = SentenciasGrabar(registro, conexion.dialecto()) + ademas;
    Transaccion t(conexion);
    for (qsizetype i = 0; i < sentencias.size(); ++i) {
        const int filas = conexion.Execute(sentencias[i]);
        // An edit whose row another till deleted meanwhile changes nothing:
        // said, instead of passing the lost typing off as saved.
        if (i == 0 && !registro.insertando && filas == 0)
            throw ErrorBD(3021, QStringLiteral("Este registro ya no existe: lo ha borrado otro puesto. No se ha grabado nada."));
    }
    // Reached only if no statement threw; leaving earlier destroys t unconfirmed, which undoes the
    // work.
    t.Confirma();
}

// The pieces are joined as they come, so values in them must already be literals. The caller picks
// the link word: with "COD_DEPENDIENTE > 0" as restriction the condition must start with "and",
// with none it must start with "where".
QString SqlMantenimiento(const QString& tabla, const QString& restriccion, const QString& condicion, const QString& orden)
{
    QString sql = QStringLiteral("select * from ") + tabla;
    if (!restriccion.isEmpty())
        sql += QStringLiteral(" where ") + restriccion;
    if (!condicion.isEmpty())
        sql += QLatin1Char(' ') + condicion;
    if (!orden.isEmpty())
        sql += QStringLiteral(" order by ") + orden;
    return sql;
}
