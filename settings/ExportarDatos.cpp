#include "settings/ExportarDatos.h"

#include "core/Esquema.h"
#include "platform/ErrorFichero.h"
#include "platform/Formato.h"
#include "platform/LiteralesSQL.h"
#include "platform/Regional.h"
#include "settings/FicheroTraspaso.h"

#include <QLocale>
#include <QRegularExpression>
#include <QSaveFile>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace {

const QString kEntero = QStringLiteral("Numeric.Int");
const QString kDecimal = QStringLiteral("Numeric.Dec");
const QString kFecha = QStringLiteral("Date");
const QString kTexto = QStringLiteral("String");
const QString kDesconocido = QStringLiteral("Unknown");

// A column's type name from the schema or, for a column the schema does not
// know, from the value the engine gave for it.
QString tipoDeCampo(const QString& tabla, const QString& columna, const QVariant& valor)
{
    switch (DescribeColumna(tabla, columna).clase) {
    case ClaseColumna::Entera: return kEntero;
    case ClaseColumna::Decimal: return kDecimal;
    case ClaseColumna::Fecha: return kFecha;
    case ClaseColumna::Texto: return kTexto;
    case ClaseColumna::Desconocida: break;
    }
    switch (valor.typeId()) {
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

// How a column's values are written. An amount is kept to four decimals;
// any other decimal number keeps every digit the database holds.
enum class Clase { Entero, Importe, Decimal, Fecha, Otra };

Clase claseDe(const QString& tipo, bool importe)
{
    if (tipo == kEntero)
        return Clase::Entero;
    if (tipo == kDecimal)
        return importe ? Clase::Importe : Clase::Decimal;
    return tipo == kFecha ? Clase::Fecha : Clase::Otra;
}

// The digits of `n`, with zeros in front up to `cifras`, and its sign.
void anadeCifras(QString& r, qlonglong n, int cifras = 1)
{
    char16_t cifra[24];
    int i = 24;
    qulonglong u = n < 0 ? 0 - qulonglong(n) : qulonglong(n);
    do {
        cifra[--i] = char16_t(u'0' + u % 10);
        u /= 10;
    } while (u != 0 || 24 - i < cifras);
    if (n < 0)
        cifra[--i] = u'-';
    r.append(QStringView(cifra + i, 24 - i));
}

int dosCifras(const QChar* c)
{
    return (c[0].unicode() - u'0') * 10 + (c[1].unicode() - u'0');
}

bool sonCifras(const QChar* c, int n)
{
    for (int i = 0; i < n; ++i)
        if (c[i].unicode() < u'0' || c[i].unicode() > u'9')
            return false;
    return true;
}

// The ISO text of a date, "yyyy-MM-dd" with " HH:mm:ss" or "THH:mm:ss" and
// perhaps ".zzz", or none (as SQLite keeps it, as the server is asked for
// it), written day first without a trip through QDate's parser, which costs
// more than the engine's own read of the row: false (nothing written) for
// any other form, which the general path takes.
bool anadeFechaISO(QString& r, const QString& s)
{
    const qsizetype n = s.size();
    if (n != 10 && n != 19 && n != 23)
        return false;
    const QChar* c = s.constData();
    if (!sonCifras(c, 4) || c[4] != u'-' || !sonCifras(c + 5, 2) || c[7] != u'-' || !sonCifras(c + 8, 2))
        return false;
    const int anho = dosCifras(c) * 100 + dosCifras(c + 2);
    if (!QDate::isValid(anho, dosCifras(c + 5), dosCifras(c + 8)))
        return false;
    if (n > 10
        && ((c[10] != u' ' && c[10] != u'T') || !sonCifras(c + 11, 2) || c[13] != u':' || !sonCifras(c + 14, 2)
            || c[16] != u':' || !sonCifras(c + 17, 2) || dosCifras(c + 11) > 23 || dosCifras(c + 14) > 59
            || dosCifras(c + 17) > 59))
        return false;
    if (n == 23 && (c[19] != u'.' || !sonCifras(c + 20, 3)))
        return false;
    // The time is written, to the second, unless it is midnight exactly.
    bool conHora = false;
    for (qsizetype i = 11; i < n; ++i)
        conHora = conHora || (c[i] != u'0' && c[i] != u':' && c[i] != u'.');
    const char16_t fecha[19] = {c[8].unicode(),  c[9].unicode(),  u'/', c[5].unicode(),  c[6].unicode(),
                                u'/',            c[0].unicode(),  c[1].unicode(),        c[2].unicode(),
                                c[3].unicode(),  u' ',            c[11].unicode(),       c[12].unicode(),
                                u':',            c[14].unicode(), c[15].unicode(),       u':',
                                c[17].unicode(), c[18].unicode()};
    r.append(QStringView(fecha, conHora ? 19 : 10));
    return true;
}

// An amount's plain text with at most four decimals ("12.5000", "-3",
// "13.0": what both engines give for the stored amounts), written with
// `coma` and without zeros after its last digit: false (nothing written)
// for any other form, which the general path rounds.
bool anadeImporteLlano(QString& r, const QString& s, QChar coma)
{
    const QChar* c = s.constData();
    const qsizetype n = s.size();
    qsizetype i = n > 0 && c[0] == u'-' ? 1 : 0;
    const qsizetype inicio = i;
    while (i < n && c[i].unicode() >= u'0' && c[i].unicode() <= u'9')
        ++i;
    const qsizetype finEntero = i;
    // No digits, or zeros in front, go the general way.
    if (finEntero == inicio || (c[inicio] == u'0' && finEntero - inicio > 1))
        return false;
    qsizetype fin = finEntero;
    if (i < n) {
        if (c[i] != u'.' || n - i - 1 < 1 || n - i - 1 > 4 || !sonCifras(c + i + 1, int(n - i - 1)))
            return false;
        fin = n;
        while (c[fin - 1] == u'0')
            --fin;
        if (fin == finEntero + 1)
            fin = finEntero;
    }
    // "-0" is written "0" by the general path.
    if (inicio == 1 && fin == finEntero && finEntero - inicio == 1 && c[1] == u'0')
        return false;
    const qsizetype desde = r.size();
    r.append(QStringView(c, fin));
    if (fin > finEntero)
        r[desde + finEntero] = coma;
    return true;
}

// A number's digits as plain decimal text with a point: the database's own
// text as it is (PostgreSQL's NUMERIC, exact however long), a whole number as
// its digits, a floating value by the fewest digits that read back as that
// very value. Empty when the value is no number.
QString decimalLlano(const QVariant& valor)
{
    static const QRegularExpression llano(QStringLiteral("^-?[0-9]+(\\.[0-9]+)?$"));
    double v = 0;
    bool ok = true;
    switch (valor.typeId()) {
    case QMetaType::LongLong: case QMetaType::Int: case QMetaType::ULongLong: case QMetaType::UInt:
        return valor.toString();
    case QMetaType::QString: {
        const QString s = valor.toString().trimmed();
        if (llano.match(s).hasMatch())
            return s;
        v = s.toDouble(&ok); // the engine's exponent form
        break;
    }
    default: v = valor.toDouble(&ok); break;
    }
    if (!ok || !std::isfinite(v))
        return {};
    return v == 0 ? QStringLiteral("0") : QString::number(v, 'f', QLocale::FloatingPointShortest);
}

// Plain decimal text rounded to four decimals, half away from zero, digit by
// digit (no trip through a double), without zeros after the last digit.
QString aCuatroDecimales(const QString& texto)
{
    const bool negativo = texto.startsWith(QLatin1Char('-'));
    const QString sinSigno = negativo ? texto.mid(1) : texto;
    const qsizetype punto = sinSigno.indexOf(QLatin1Char('.'));
    QString entero = punto < 0 ? sinSigno : sinSigno.left(punto);
    QString decimales = punto < 0 ? QString() : sinSigno.mid(punto + 1);
    const bool sube = decimales.size() > 4 && decimales[4] >= QLatin1Char('5');
    decimales = decimales.left(4).leftJustified(4, QLatin1Char('0'));
    QString cifras = entero + decimales;
    for (qsizetype i = cifras.size() - 1; sube; --i) {
        if (i < 0) {
            cifras.prepend(QLatin1Char('1'));
            break;
        }
        const bool lleva = cifras[i] == QLatin1Char('9');
        cifras[i] = lleva ? QLatin1Char('0') : QChar(cifras[i].unicode() + 1);
        if (!lleva)
            break;
    }
    entero = cifras.left(cifras.size() - 4);
    decimales = cifras.right(4);
    while (decimales.endsWith(QLatin1Char('0')))
        decimales.chop(1);
    while (entero.size() > 1 && entero.startsWith(QLatin1Char('0')))
        entero.remove(0, 1);
    QString r = entero;
    if (!decimales.isEmpty())
        r += QLatin1Char('.') + decimales;
    if (negativo && r != QLatin1String("0"))
        r.prepend(QLatin1Char('-'));
    return r;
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

// Appends a value as the file holds it. True when what was appended is made
// only of the characters its kind writes (digits, a sign, the decimal mark, a
// date's "/", blank and ":"); false when it may hold anything (a text, or a
// value that is not of its column's kind), which is then checked whole.
bool anadeValor(QString& r, const QVariant& valor, Clase clase, QChar coma)
{
    if (valor.isNull())
        return true;
    switch (clase) {
    case Clase::Entero: anadeCifras(r, valor.toLongLong()); return true;
    case Clase::Importe:
    case Clase::Decimal: {
        const int tipo = valor.typeId();
        if (tipo == QMetaType::QString && clase == Clase::Importe && anadeImporteLlano(r, valor.toString(), coma))
            return true;
        if (tipo == QMetaType::Double && clase == Clase::Decimal) {
            // A whole value is its digits, as its shortest form would write it.
            const double v = valor.toDouble();
            if (std::trunc(v) == v && std::abs(v) < 1e15) {
                anadeCifras(r, qlonglong(v));
                return true;
            }
        }
        QString t = decimalLlano(valor);
        if (t.isEmpty()) {
            r += valor.toString();
            return false;
        }
        if (clase == Clase::Importe)
            t = aCuatroDecimales(t);
        t.replace(QLatin1Char('.'), coma);
        r += t;
        return true;
    }
    case Clase::Fecha: {
        if (valor.typeId() == QMetaType::QString && anadeFechaISO(r, valor.toString()))
            return true;
        const qsizetype desde = r.size();
        anadeFecha(r, valor);
        // What is no date is written as it stands.
        for (qsizetype i = desde; i < r.size(); ++i)
            if (!r[i].isDigit() && r[i] != u'/' && r[i] != u' ' && r[i] != u':')
                return false;
        return true;
    }
    case Clase::Otra: r += valor.toString(); return false;
    }
    return false;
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
    // Through the connection, which opens a lost session anew.
    const Conexion::Resultado fila = c.Consulta(QStringLiteral("select * from %1 LIMIT 1").arg(tabla), 1);
    QList<ColumnaExportacion> r;
    if (fila.filas.empty())
        return r;
    for (qsizetype i = 0; i < fila.campos.size(); ++i) {
        const QString nombre = fila.campos[i].toUpper();
        r << ColumnaExportacion{nombre, tipoDeCampo(tabla, nombre, fila.filas[0][size_t(i)])};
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

namespace {

bool incluida(const QStringList& columnas, const QString& columna)
{
    return columnas.contains(columna, Qt::CaseInsensitive);
}

} // namespace

QString ConsultaExportacion(const PeticionExportacion& p, const Dialecto& d)
{
    QStringList lista;
    for (const QString& col : p.columnas) {
        const DescripcionColumna descripcion = DescribeColumna(p.tabla, col);
        if (descripcion.importe)
            lista << QStringLiteral("CAST(%1 AS TEXT)").arg(col);
        // The server's moment as ISO text, whatever its date style: read as
        // it is written, without a trip through the time zone row by row.
        else if (descripcion.clase == ClaseColumna::Fecha && d.motor() != Motor::SQLite)
            lista << QStringLiteral("to_char(%1, 'YYYY-MM-DD HH24:MI:SS.MS')").arg(col);
        else
            lista << col;
    }
    const QString clave = ClaveTraspaso(p.tabla);
    if (!clave.isEmpty() && !incluida(p.columnas, clave))
        lista << clave;
    QString sql = QStringLiteral("select %1 from %2").arg(lista.join(QLatin1Char(',')), p.tabla);
    for (qsizetype i = 0; i < p.condiciones.size(); ++i) {
        const CondicionExportacion& k = p.condiciones[i];
        sql += (i == 0 ? QStringLiteral(" where ") : QStringLiteral(" and "))
               + QStringLiteral("%1 %2 %3").arg(k.columna, k.operador, literalCondicion(k.valor, d));
    }
    // The table's column, not the text the list reads it as: on the server
    // an amount's text takes the column's name and would sort as text.
    if (!p.orden.isEmpty())
        sql += QStringLiteral(" order by %1.%2").arg(p.tabla, p.orden);
    return sql;
}

QChar MarcaDecimalExportada(const QString& separador)
{
    const QChar regional = Regional::SeparadorDecimal();
    if (!separador.contains(regional))
        return regional;
    return regional == QLatin1Char(',') ? QLatin1Char('.') : QLatin1Char(',');
}

QString ValorExportado(const QVariant& valor, const QString& tipo, bool importe, QChar marca)
{
    QString r;
    anadeValor(r, valor, claseDe(tipo, importe), marca);
    return r;
}

namespace {

// Why a value would not read back as it stands, with what to do, or nothing:
// a line break would end the line, the separator would split the value.
QString motivoIlegible(QStringView texto, const QString& separador)
{
    if (texto.contains(QLatin1Char('\n')) || texto.contains(QLatin1Char('\r')))
        return QStringLiteral("lleva un salto de línea, que partiría la fila en dos al leer el fichero. Corrija ese "
                              "dato y repita la exportación.");
    if (texto.contains(separador))
        return QStringLiteral("lleva el separador «%1», que partiría el campo en dos al leer el fichero. Elija otro "
                              "separador, o corrija ese dato, y repita la exportación.")
            .arg(separador == QLatin1String("\t") ? QStringLiteral("Tab") : separador);
    return {};
}

} // namespace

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
        clases.push_back(claseDe(tipos.value(col.toUpper(), kDesconocido), DescribeColumna(p.tabla, col).importe));
    const QChar marca = MarcaDecimalExportada(p.separador);
    // Whether the separator could stand inside a value of each column's kind
    // (a "/" in a date, a "-" in a number): only then is such a value searched.
    std::vector<bool> separadorPosible;
    for (const Clase clase : clases) {
        const QString escribe = clase == Clase::Fecha ? QStringLiteral("0123456789/ :")
                                : clase == Clase::Otra ? QString()
                                                       : QStringLiteral("0123456789-") + marca;
        bool posible = true;
        for (const QChar ch : p.separador)
            posible = posible && escribe.contains(ch);
        separadorPosible.push_back(posible || clase == Clase::Otra);
    }
    const QString clave = ClaveTraspaso(p.tabla);
    // Where the row's key stands: among the columns, or after them.
    qsizetype posicionClave = 0;
    while (posicionClave < p.columnas.size() && p.columnas[posicionClave].compare(clave, Qt::CaseInsensitive) != 0)
        ++posicionClave;

    // The file is made once the query gives its first row (or its end), so
    // that a query the engine refuses leaves an earlier file as it was; it
    // replaces that file only once it is whole. A write that the disk takes
    // only in part (a full disk) ends the export there: nothing replaced.
    QSaveFile fichero(ruta);
    bool abierto = false;
    int codigoSistema = 0;
    bool escritoEntero = true;
    QString ilegible; // why a row's value would not read back
    QString texto;    // the lines not yet written, in blocks of about a megabyte
    texto.reserve((1 << 19) + (1 << 12));
    const auto escribe = [&] {
        const QByteArray bytes = texto.toUtf8();
        texto.resize(0);
        errno = 0;
        if (fichero.write(bytes) == bytes.size())
            return true;
        codigoSistema = errno;
        escritoEntero = false;
        return false;
    };
    const auto abre = [&] {
        abierto = true;
        if (!fichero.open(QIODevice::WriteOnly)) {
            codigoSistema = errno;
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
            const qsizetype desde = texto.size();
            // A value of its column's kind is looked at only when the
            // separator is made of characters that kind writes.
            if (anadeValor(texto, fila[i], clases[i], marca) && !separadorPosible[i])
                continue;
            const QString motivo = motivoIlegible(QStringView(texto).mid(desde), p.separador);
            if (!motivo.isEmpty()) {
                ilegible = QStringLiteral("No se ha exportado nada: en la tabla %1, el campo %2 de la fila de %3 %4 %5")
                               .arg(p.tabla, p.columnas[qsizetype(i)], clave,
                                    fila[size_t(posicionClave)].toString(), motivo);
                return false;
            }
        }
        texto += QLatin1String("\r\n");
        if (texto.size() >= (1 << 19) && !escribe())
            return false;
        ++filas;
        return true;
    });
    if (!ilegible.isEmpty())
        throw ErrorBD(ErrorValorNoExportable, ilegible);
    if ((!abierto && !abre()) || !fichero.isOpen())
        throw ErrorBD(75, QStringLiteral("No se puede crear el fichero %1: %2")
                              .arg(ruta, MotivoErrorFichero(ruta, true, codigoSistema, fichero.errorString())),
                      fichero.errorString());
    if (!escritoEntero || !escribe() || !fichero.commit()) {
        if (escritoEntero)
            codigoSistema = errno;
        // A write the disk took only in part leaves Qt without an error of
        // its own: the system's reason stands for it.
        const QString sistema = fichero.error() == QFileDevice::NoError && codigoSistema != 0
                                    ? QString::fromLocal8Bit(std::strerror(codigoSistema))
                                    : fichero.errorString();
        throw ErrorBD(75, QStringLiteral("No se pudo escribir el fichero %1: %2")
                              .arg(ruta, MotivoErrorFichero(ruta, true, codigoSistema, sistema)),
                      sistema);
    }
    return filas;
}
