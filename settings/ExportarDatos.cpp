#include "settings/ExportarDatos.h"

#include "core/Esquema.h"
#include "platform/ErrorFichero.h"
#include "platform/Formato.h"
#include "platform/LiteralesSQL.h"
#include "platform/Regional.h"

#include <QLocale>
#include <QSaveFile>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cerrno>
#include <cmath>
#include <limits>
#include <vector>

namespace {

const QString kEntero = QStringLiteral("Numeric.Int");
const QString kDecimal = QStringLiteral("Numeric.Dec");
const QString kFecha = QStringLiteral("Date");
const QString kTexto = QStringLiteral("String");
const QString kDesconocido = QStringLiteral("Unknown");

QString tipoDeCampo(const QString& tabla, const QSqlField& campo)
{
    switch (DescribeColumna(tabla, campo.name()).clase) {
    case ClaseColumna::Entera: return kEntero;
    case ClaseColumna::Decimal: return kDecimal;
    case ClaseColumna::Fecha: return kFecha;
    case ClaseColumna::Texto: return kTexto;
    case ClaseColumna::Desconocida: break;
    }
    switch (campo.metaType().id()) {
    case QMetaType::Short: case QMetaType::Int: case QMetaType::LongLong: case QMetaType::UChar:
    case QMetaType::UShort: case QMetaType::UInt: case QMetaType::ULongLong:
        return kEntero;
    case QMetaType::Float: case QMetaType::Double: return kDecimal;
    case QMetaType::QDate: case QMetaType::QDateTime: return kFecha;
    case QMetaType::QString: return kTexto;
    default: return kDesconocido;
    }
}

// A date column's value as a moment: PostgreSQL gives a date or a timestamp,
// SQLite the ISO text it keeps.
QDateTime momento(const QVariant& v)
{
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().startOfDay();
    QString s = v.toString().trimmed();
    if (s.size() == 10)
        return QDate::fromString(s, Qt::ISODate).startOfDay();
    s.replace(QLatin1Char(' '), QLatin1Char('T'));
    return QDateTime::fromString(s, Qt::ISODate);
}

enum class Clase { Entero, Decimal, Fecha, Otra };

Clase claseDe(const QString& tipo)
{
    if (tipo == kEntero)
        return Clase::Entero;
    if (tipo == kDecimal)
        return Clase::Decimal;
    return tipo == kFecha ? Clase::Fecha : Clase::Otra;
}

void anadeCifras(QString& r, int n, int cifras)
{
    const QString t = QString::number(n);
    for (qsizetype i = t.size(); i < cifras; ++i)
        r += QLatin1Char('0');
    r += t;
}

// Amounts keep four decimals at most; no zeros after the last digit.
void anadeDecimal(QString& r, const QVariant& valor, QChar coma)
{
    // A whole number (as SQLite keeps 10.00) is written as it is.
    if (valor.typeId() == QMetaType::LongLong && std::abs(valor.toLongLong()) < 1000000000000000LL) {
        r += QString::number(valor.toLongLong());
        return;
    }
    const double v = valor.toDouble();
    // With four decimals at most, as every amount, the value is its whole
    // number of ten-thousandths; anything else is rounded digit by digit.
    const double escalado = v * 10000;
    if (std::isfinite(v) && std::abs(v) < 1e10 && std::abs(escalado - std::round(escalado)) < 1e-6) {
        const qint64 n = std::llround(escalado);
        const qint64 absoluto = n < 0 ? -n : n;
        if (n < 0)
            r += QLatin1Char('-');
        r += QString::number(absoluto / 10000);
        int decimales = int(absoluto % 10000);
        if (decimales != 0) {
            int cifras = 4;
            for (; decimales % 10 == 0; decimales /= 10)
                --cifras;
            r += coma;
            anadeCifras(r, decimales, cifras);
        }
        return;
    }
    QString texto = Formato::DecimalRedondeado(v, 4);
    if (texto.contains(QLatin1Char('.'))) {
        while (texto.endsWith(QLatin1Char('0')))
            texto.chop(1);
        if (texto.endsWith(QLatin1Char('.')))
            texto.chop(1);
    }
    r += texto.replace(QLatin1Char('.'), coma);
}

// Day first, as the import reads it back; the time only when it is not midnight.
void anadeFecha(QString& r, const QVariant& valor)
{
    QDate dia;
    QTime hora(0, 0);
    if (valor.typeId() == QMetaType::QDate) {
        dia = valor.toDate();
    } else if (valor.typeId() == QMetaType::QString) {
        // The ISO text SQLite keeps, read without a trip through the time zone.
        const QString s = valor.toString().trimmed();
        dia = QDate::fromString(s.left(10), Qt::ISODate);
        if (s.size() > 10) {
            hora = s.size() > 11 && (s[10] == QLatin1Char(' ') || s[10] == QLatin1Char('T'))
                       ? QTime::fromString(s.mid(11), Qt::ISODateWithMs)
                       : QTime();
            if (!hora.isValid())
                dia = QDate();
        }
    }
    if (!dia.isValid()) {
        const QDateTime m = momento(valor);
        if (!m.isValid()) {
            r += valor.toString();
            return;
        }
        dia = m.date();
        hora = m.time();
    }
    anadeCifras(r, dia.day(), 2);
    r += QLatin1Char('/');
    anadeCifras(r, dia.month(), 2);
    r += QLatin1Char('/');
    anadeCifras(r, dia.year(), 4);
    if (hora != QTime(0, 0)) {
        r += QLatin1Char(' ');
        anadeCifras(r, hora.hour(), 2);
        r += QLatin1Char(':');
        anadeCifras(r, hora.minute(), 2);
        r += QLatin1Char(':');
        anadeCifras(r, hora.second(), 2);
    }
}

void anadeValor(QString& r, const QVariant& valor, Clase clase, QChar coma)
{
    if (valor.isNull())
        return;
    switch (clase) {
    case Clase::Entero: r += QString::number(valor.toLongLong()); break;
    case Clase::Decimal: anadeDecimal(r, valor, coma); break;
    case Clase::Fecha: anadeFecha(r, valor); break;
    case Clase::Otra: r += valor.toString(); break;
    }
}

// A condition's value as it stands in the query: a date by the dialect, a
// number in its shortest exact form, a text through the literal builder.
QString literalCondicion(const QVariant& valor, const Dialecto& d)
{
    switch (valor.typeId()) {
    case QMetaType::QDate: return d.Fecha(valor.toDate());
    case QMetaType::LongLong: return QString::number(valor.toLongLong());
    case QMetaType::Double: return QString::number(valor.toDouble(), 'g', QLocale::FloatingPointShortest);
    default: return LiteralSQL(valor.toString());
    }
}

} // namespace

QList<ColumnaExportacion> ColumnasExportables(Conexion& c, const QString& tabla)
{
    const QString sql = QStringLiteral("select * from %1 LIMIT 1").arg(tabla);
    QSqlQuery q(c.baseDatos());
    q.setForwardOnly(true);
    if (!q.exec(sql))
        throw c.TraduceError(q.lastError(), sql);
    QList<ColumnaExportacion> r;
    if (!q.next())
        return r;
    const QSqlRecord registro = q.record();
    for (int i = 0; i < registro.count(); ++i) {
        const QSqlField campo = registro.field(i);
        r << ColumnaExportacion{campo.name().toUpper(), tipoDeCampo(tabla, campo)};
    }
    return r;
}

QStringList OperadoresCondicion()
{
    return {QStringLiteral("="), QStringLiteral("<>"), QStringLiteral(">"),
            QStringLiteral("<"), QStringLiteral(">="), QStringLiteral("<=")};
}

std::optional<CondicionExportacion> CreaCondicion(const ColumnaExportacion& columna, const QString& operador,
                                                  const QString& valor, QString* error)
{
    CondicionExportacion r{columna.nombre, operador, columna.tipo, {}, {}};
    QString literal = valor;
    // Checked here, as the column holds it, so that the engine never answers
    // in its own words (or, on SQLite, silently matches nothing).
    if (valor.contains(QChar(0))) {
        *error = QStringLiteral("El valor del campo %1 lleva un carácter de control invisible (como los que puede dejar "
                                "un texto pegado), que no se puede usar. Bórrelo y escriba el valor de nuevo.")
                     .arg(columna.nombre);
        return std::nullopt;
    }
    if (columna.tipo == kEntero) {
        bool ok = false;
        const qlonglong n = valor.trimmed().toLongLong(&ok);
        if (!ok) {
            *error = QStringLiteral("El valor «%1» no es un número entero.").arg(valor);
            return std::nullopt;
        }
        if (n < std::numeric_limits<qint32>::min() || n > std::numeric_limits<qint32>::max()) {
            *error = QStringLiteral("El valor «%1» no cabe en el campo %2, que admite números enteros de "
                                    "%3 a %4.")
                         .arg(valor, columna.nombre, QString::number(std::numeric_limits<qint32>::min()),
                              QString::number(std::numeric_limits<qint32>::max()));
            return std::nullopt;
        }
        r.valor = n;
    } else if (columna.tipo == kDecimal) {
        double n = 0;
        if (!LeeNumero(valor, &n)) {
            *error = QStringLiteral("El valor «%1» no es un número.").arg(valor);
            return std::nullopt;
        }
        if (!std::isfinite(n) || std::abs(n) >= 1e15) {
            *error = QStringLiteral("El valor «%1» no cabe en el campo %2.").arg(valor, columna.nombre);
            return std::nullopt;
        }
        r.valor = n;
    } else if (columna.tipo == kFecha) {
        // Read as every date box of the program reads it: a two-digit year too.
        const QDate fecha = LeeFechaTecleada(valor).value_or(QDate());
        if (!fecha.isValid()) {
            *error = QStringLiteral("Esa fecha no es válida.");
            return std::nullopt;
        }
        r.valor = fecha;
        literal = QLatin1Char('#') + Formato::Fecha(fecha, QStringLiteral("dd/mm/yyyy")) + QLatin1Char('#');
    } else {
        r.valor = valor;
        if (columna.tipo == kTexto)
            literal = QLatin1Char('\'') + valor + QLatin1Char('\'');
    }
    r.texto = QStringLiteral("%1 %2 %3").arg(columna.nombre, operador, literal);
    return r;
}

QString ConsultaExportacion(const PeticionExportacion& p, const Dialecto& d)
{
    QString sql = QStringLiteral("select %1 from %2").arg(p.columnas.join(QLatin1Char(',')), p.tabla);
    for (qsizetype i = 0; i < p.condiciones.size(); ++i) {
        const CondicionExportacion& k = p.condiciones[i];
        sql += (i == 0 ? QStringLiteral(" where ") : QStringLiteral(" and "))
               + QStringLiteral("%1 %2 %3").arg(k.columna, k.operador, literalCondicion(k.valor, d));
    }
    if (!p.orden.isEmpty())
        sql += QStringLiteral(" order by ") + p.orden;
    return sql;
}

QString ValorExportado(const QVariant& valor, const QString& tipo)
{
    QString r;
    anadeValor(r, valor, claseDe(tipo), Regional::SeparadorDecimal());
    return r;
}

int Exporta(Conexion& c, const PeticionExportacion& p, const QString& ruta)
{
    QMap<QString, QString> tipos;
    for (const ColumnaExportacion& col : ColumnasExportables(c, p.tabla))
        tipos.insert(col.nombre, col.tipo);
    QVariantList valores;
    for (const CondicionExportacion& k : p.condiciones)
        valores << k.valor;
    Conexion::CompruebaValores(valores);
    std::vector<Clase> clases;
    for (const QString& col : p.columnas)
        clases.push_back(claseDe(tipos.value(col.toUpper(), kDesconocido)));
    const QChar coma = Regional::SeparadorDecimal();

    // The file is made once the query gives its first row (or its end), so
    // that a query the engine refuses leaves an earlier file as it was; it
    // replaces that file only once it is whole.
    QSaveFile fichero(ruta);
    bool abierto = false;
    int codigoApertura = 0;
    QString texto; // the lines not yet written, in blocks of about a megabyte
    const auto abre = [&] {
        abierto = true;
        if (!fichero.open(QIODevice::WriteOnly)) {
            codigoApertura = errno;
            return false;
        }
        if (p.cabecera)
            texto += p.columnas.join(p.separador) + QLatin1String("\r\n");
        return true;
    };
    int filas = 0;
    c.Recorre(ConsultaExportacion(p, c.dialecto()), [&](std::vector<QVariant>& fila) {
        if (!abierto && !abre())
            return false;
        for (size_t i = 0; i < clases.size(); ++i) {
            if (i > 0)
                texto += p.separador;
            anadeValor(texto, fila[i], clases[i], coma);
        }
        texto += QLatin1String("\r\n");
        if (texto.size() >= (1 << 19)) {
            fichero.write(texto.toUtf8());
            texto.resize(0);
        }
        ++filas;
        return true;
    });
    if ((!abierto && !abre()) || !fichero.isOpen())
        throw ErrorBD(75, QStringLiteral("No se puede crear el fichero %1: %2")
                              .arg(ruta, MotivoErrorFichero(ruta, true, codigoApertura, fichero.errorString())));
    fichero.write(texto.toUtf8());
    if (!fichero.commit()) {
        const int codigo = errno;
        throw ErrorBD(75, QStringLiteral("No se pudo escribir el fichero %1: %2")
                              .arg(ruta, MotivoErrorFichero(ruta, true, codigo, fichero.errorString())));
    }
    return filas;
}
