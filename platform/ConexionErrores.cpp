// Engine errors told in the program's words: the common conditions of both
// engines, a duplicate key, a broken reference, a text the engine cannot
// take, and a session lost in the middle of an action.
#include "Conexion.h"
#include "ConexionInterna.h"
#include "LiteralesSQL.h"

#include <QRegularExpression>
#include <QSqlError>
#include <sqlite3.h>

namespace {

QString textoDuplicado(const QString& tabla, const QString& restriccion)
{
    return QStringLiteral("Clave duplicada (%1): ya existe una fila con esos datos en la tabla %2.")
        .arg(restriccion.startsWith(QLatin1String("PK_")) ? restriccion : QStringLiteral("PK_") + tabla, tabla);
}

} // namespace

// Whether a server error is the session's end rather than the statement's:
// connection errors (08...), a server shut down or restarted (57P...), and
// a session the server ended for sitting idle in a transaction (25P03).
bool codigoDePerdida(const QString& nativo)
{
    return nativo.startsWith(QLatin1String("08")) || nativo.startsWith(QLatin1String("57P"))
        || nativo == QLatin1String("25P03");
}

const QString kOcupada = QStringLiteral(
    "La base de datos está ocupada por otro puesto: no se ha grabado nada. Espere unos segundos y repita la operación.");

// What the common conditions of the engines mean for the cashier, in a
// sentence that says what to do; the engine's own text goes to the details,
// for support. Empty for any other error, whose text is shown as it stands.
QString explicaCondicion(Motor motor, const QString& nativo)
{
    enum Condicion { Ninguna, SoloLectura, DiscoLleno, Ocupada, Perdida, NoAbre };
    Condicion c = Ninguna;
    if (motor == Motor::SQLite) {
        switch (nativo.toInt() & 0xFF) {
        case SQLITE_READONLY: c = SoloLectura; break;
        case SQLITE_FULL: c = DiscoLleno; break;
        case SQLITE_BUSY:
        case SQLITE_LOCKED: c = Ocupada; break;
        case SQLITE_CANTOPEN: c = NoAbre; break;
        default: break;
        }
    } else if (nativo == QLatin1String("25006")) {
        c = SoloLectura;
    } else if (nativo.startsWith(QLatin1String("53"))) {
        c = nativo == QLatin1String("53300") ? Ocupada : DiscoLleno;
    } else if (nativo == QLatin1String("55P03") || nativo == QLatin1String("40P01") || nativo == QLatin1String("40001")) {
        c = Ocupada;
    } else if (codigoDePerdida(nativo)) {
        c = Perdida;
    }
    switch (c) {
    case SoloLectura:
        return QStringLiteral("La base de datos solo se puede leer: no se ha grabado nada. Compruebe que el archivo de la "
                              "base de datos y su carpeta permiten escribir a este usuario, o avise a quien administra el servidor.");
    case DiscoLleno:
        return QStringLiteral("El disco de la base de datos está lleno: no se ha grabado nada. Libere espacio en el disco y "
                              "repita la operación.");
    case Ocupada:
        return kOcupada;
    case Perdida:
        return QStringLiteral("Se ha perdido la conexión con el servidor de la base de datos. Compruebe que el servidor y la "
                              "red funcionan y repita la operación.");
    case NoAbre:
        return QStringLiteral("No se puede abrir el archivo de la base de datos. Compruebe que existe y que este usuario "
                              "puede leerlo y escribirlo.");
    case Ninguna: break;
    }
    return {};
}

// A number beyond its column and a statement the engine cannot read, which a
// typed value brings about, told in the program's words. SQLite gives both
// the generic error code, so its own text says which it is.
QString explicaValorOSintaxis(Motor motor, const QString& nativo, const QString& texto)
{
    bool desborde = false;
    bool sintaxis = false;
    if (motor == Motor::SQLite) {
        if ((nativo.toInt() & 0xFF) == SQLITE_ERROR) {
            desborde = texto.contains(QLatin1String("integer overflow"));
            sintaxis = texto.contains(QLatin1String("syntax error")) || texto.contains(QLatin1String("unrecognized token"));
        }
    } else {
        desborde = nativo == QLatin1String("22003");
        sintaxis = nativo == QLatin1String("42601");
    }
    if (desborde)
        return QStringLiteral("Un número es demasiado grande para el dato de la base de datos que lo guarda o con el que "
                              "se compara: no se ha hecho nada. Escriba un número menor y repita la operación.");
    if (sintaxis)
        return QStringLiteral("La base de datos no ha podido leer la instrucción, que lleva algún carácter que no admite "
                              "(como los que puede dejar un texto pegado): no se ha hecho nada. Revise el texto escrito y "
                              "repita la operación.");
    return {};
}

// The engine's text and its code, as support reads them.
QString detalleMotor(const QString& nativo, const QString& texto)
{
    const QString t = texto.trimmed();
    return nativo.isEmpty() || t.contains(nativo) ? t : t + QStringLiteral(" [") + nativo + QLatin1Char(']');
}

ErrorBD conExplicacion(Motor motor, const QString& nativo, const QString& texto, long numero)
{
    QString explicacion = explicaCondicion(motor, nativo);
    if (explicacion.isEmpty())
        explicacion = explicaValorOSintaxis(motor, nativo, texto);
    if (explicacion.isEmpty())
        return ErrorBD(numero, texto);
    return ErrorBD(numero, explicacion, detalleMotor(nativo, texto));
}

// Typed text reaches SQL inside quotes, where a NUL (one a paste can bring)
// cuts the statement short and the engine answers in its own words. Other
// control codes are left to the statement: the stored form of the password
// holds some, and the printers drop them.
bool tieneControl(const QString& sql)
{
    return sql.contains(QChar(0));
}

const QString kTextoConControl = QStringLiteral(
    "El texto escrito contiene un carácter de control invisible (como los que puede dejar un texto pegado), que no se "
    "puede guardar. Bórrelo, escriba el texto de nuevo y repita la operación.");

// The same for a value bound to a statement: it never passes through the
// statement's text, and each engine takes a NUL in its own wrong way.
bool valorConNul(const QVariant& valor)
{
    return valor.typeId() == QMetaType::QString && valor.toString().contains(QChar(0));
}

// A session lost in the middle of an action: it is back, the action is not.
ErrorBD perdidaEnCurso(const QSqlError& error)
{
    return ErrorBD(3704, QStringLiteral("Se ha perdido la conexión con el servidor de la base de datos y se ha vuelto a "
                                        "conectar. La operación en curso no se ha grabado: repítala."),
                   detalleMotor(error.nativeErrorCode(), error.text()));
}

// A write whose answer was lost with the session, and what became of it
// could not be asked: the server may have stored it or not.
const QString kIncierta = QStringLiteral("Se ha perdido la conexión con el servidor de la base de datos justo al grabar, y no "
                                         "se ha podido saber si la operación en curso quedó grabada. Compruebe los datos "
                                         "antes de repetirla.");

ErrorBD resultadoIncierto(const QSqlError& error)
{
    return ErrorBD(3704, kIncierta, detalleMotor(error.nativeErrorCode(), error.text()));
}

ErrorBD Conexion::TraduceError(const QSqlError& error, const QString& sql)
{
    if (seHaPerdido(error)) {
        marcaPerdida();
        return ErrorBD(3704, explicaCondicion(Motor::PostgreSQL, QStringLiteral("08006")),
                       detalleMotor(error.nativeErrorCode(), error.text()));
    }
    const bool punto = m_puntoAbierto;
    ErrorBD e = traduce(error, sql);
    m_puntoAbierto = punto;
    return e;
}

bool Conexion::EsOcupada(const ErrorBD& e) { return e.Description == kOcupada; }

bool Conexion::EsIncierta(const ErrorBD& e) { return e.Description == kIncierta; }

ErrorBD Conexion::traduce(const QSqlError& error, const QString& sql)
{
    const QString nativo = error.nativeErrorCode();
    const QString texto = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    const Destino destino = destinoDe(sql);

    if (m_dialecto.motor() == Motor::SQLite) {
        const int codigo = nativo.toInt();
        if (codigo == SQLITE_CONSTRAINT_UNIQUE || codigo == SQLITE_CONSTRAINT_PRIMARYKEY) {
            // "UNIQUE constraint failed: TABLA.COL, ..."
            QString tabla = texto.section(QLatin1String(": "), 1).section(QLatin1Char('.'), 0, 0).toUpper();
            if (tabla.isEmpty())
                tabla = destino.tabla;
            return ErrorBD(-2147467259, textoDuplicado(tabla, QString()));
        }
        if (codigo == SQLITE_CONSTRAINT_FOREIGNKEY) {
            const QString descripcion = describeFkSQLite(sql);
            return ErrorBD(-2147467259, descripcion.isEmpty() ? texto : descripcion);
        }
        return conExplicacion(Motor::SQLite, nativo, texto, codigo ? codigo : -1);
    }

    // PostgreSQL: the SQLSTATE says what failed, whatever the server's language.
    static const QRegularExpression reNombre(QStringLiteral("\"([^\"]+)\""));
    QStringList nombres;
    for (auto it = reNombre.globalMatch(texto); it.hasNext();)
        nombres << it.next().captured(1);
    if (nativo == QLatin1String("23505")) {
        const QString restriccion = nombres.size() > 0 ? nombres[0] : QString();
        QString tabla = destino.tabla;
        if (restriccion.startsWith(QLatin1String("PK_")))
            tabla = restriccion.mid(3);
        return ErrorBD(-2147467259, textoDuplicado(tabla.toUpper(), restriccion));
    }
    if (nativo == QLatin1String("23503")) {
        QString restriccion;
        for (const QString& n : nombres)
            if (n.startsWith(QLatin1String("FK_")))
                restriccion = n;
        QString hija;
        if (!restriccion.isEmpty()) {
            try {
                const auto r = Consulta(QStringLiteral(
                    "select upper(conrelid::regclass::text) from pg_constraint where conname = %1").arg(LiteralSQL(restriccion)));
                if (!r.filas.empty())
                    hija = r.filas[0][0].toString().remove(QLatin1Char('"'));
            } catch (const ErrorBD&) {
            }
        }
        const bool faltaPadre = destino.operacion != QLatin1String("DELETE") && hija == destino.tabla;
        return ErrorBD(-2147467259, textoRelacion(restriccion, faltaPadre, hija.isEmpty() ? destino.tabla : hija));
    }
    return conExplicacion(Motor::PostgreSQL, nativo, texto, nativo.isEmpty() ? -1 : -2147467259);
}
