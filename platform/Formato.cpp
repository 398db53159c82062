/*
 * Turns numbers, dates and times into text by mask, and reads typed numbers and dates back.
 * Formatea picks the path by the value's type and, for a text, by the mask as well; numbers end in
 * Numero, dates and times in formateaMomento. Numero splits the mask with leeMascara, has
 * DecimalRedondeado round on decimal digits, and only then pads, groups and puts in the separators
 * from Regional. LeeNumero reads those same separators, so a number held as text can go through it
 * and on to Numero.
 */
#include "Formato.h"
#include "Regional.h"

#include <QRegularExpression>

#include <cmath>

namespace {

// ASCII digits only; QChar::isDigit also accepts the digits of other scripts.
bool esDigito(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// Adds one to a string of decimal digits ("199" -> "200", "" -> "1").
QString masUno(QString digitos)
{
    int i = int(digitos.size()) - 1;
    while (i >= 0 && digitos[i] == QLatin1Char('9'))
        digitos[i--] = QLatin1Char('0');
    if (i < 0)
        return QLatin1Char('1') + digitos;
    digitos[i] = QChar(digitos[i].unicode() + 1);
    return digitos;
}

// A number mask split into what the formatting needs.
struct MascaraNumero {
    QString prefijo, sufijo;
    int minEnteros = 0;  // '0's of the whole part
    bool miles = false;  // ',' in the whole part
    bool punto = false;  // the decimal separator is shown
    int minDecimales = 0;
    int maxDecimales = 0;
};

// The body runs from the first to the last of the four symbols; other characters caught inside it
// are not copied to the result. "#,##0.00" gives minEnteros 1, miles, punto and two decimals, both
// required.
MascaraNumero leeMascara(const QString& mascara)
{
    static const QString simbolos = QStringLiteral("0#.,");
    MascaraNumero m;
    int ini = -1, fin = -1;
    for (int i = 0; i < mascara.size(); ++i) {
        if (simbolos.contains(mascara[i])) {
            if (ini < 0)
                ini = i;
            fin = i;
        }
    }
    // With no symbol the whole mask is the prefix, and Numero still writes the value after it,
    // rounded to a whole number.
    if (ini < 0) {
        m.prefijo = mascara;
        return m;
    }
    m.prefijo = mascara.left(ini);
    m.sufijo = mascara.mid(fin + 1);
    const QString cuerpo = mascara.mid(ini, fin - ini + 1);
    const qsizetype p = cuerpo.indexOf(QLatin1Char('.'));
    const QString entero = p < 0 ? cuerpo : cuerpo.left(p);
    m.minEnteros = int(entero.count(QLatin1Char('0')));
    m.miles = entero.contains(QLatin1Char(','));
    if (p >= 0) {
        m.punto = true;
        const QString decimal = cuerpo.mid(p + 1);
        m.minDecimales = int(decimal.count(QLatin1Char('0')));
        m.maxDecimales = m.minDecimales + int(decimal.count(QLatin1Char('#')));
    }
    return m;
}

// Takes digits without a sign. A separator goes in wherever a multiple of three digits remains:
// "1234567" is cut with 6 and with 3 left, and i > 0 keeps one from leading "123456".
QString agrupa(const QString& entero, QChar separador)
{
    QString r;
    const int n = int(entero.size());
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            r += separador;
        r += entero[i];
    }
    return r;
}

// The shortest text of the value (15 significant digits), regional separator.
QString numeroGeneral(double valor)
{
    if (!std::isfinite(valor))
        return QString();
    // Negative zero is replaced first, or it would show as "-0".
    QString t = QString::number(valor == 0 ? 0.0 : valor, 'g', 15);
    if (t.contains(QLatin1Char('e'))) // written out in full as the other masks do
        t = QString::number(valor, 'f', std::max(0, 14 - int(std::floor(std::log10(std::fabs(valor))))));
    // Zeros are cut only after a point; in a whole number such as "100" they are part of the
    // value.
    if (t.contains(QLatin1Char('.'))) {
        while (t.endsWith(QLatin1Char('0')))
            t.chop(1);
        if (t.endsWith(QLatin1Char('.')))
            t.chop(1);
    }
    return t.replace(QLatin1Char('.'), Regional::SeparadorDecimal());
}

// One of these letters anywhere in the mask is enough. Formatea asks this only for texts, whose
// type doesn't tell a date from a number.
bool esMascaraFecha(const QString& mascara)
{
    if (mascara.compare(QLatin1String("Short Date"), Qt::CaseInsensitive) == 0)
        return true;
    for (QChar c : mascara) {
        switch (c.toLower().unicode()) {
        case 'd': case 'm': case 'y': case 'h': case 'n': case 's': return true;
        default: break;
        }
    }
    return false;
}

QString dosCifras(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

// Date and time masks in the classic notation; "m" after an hour means minutes.
QString formateaMomento(const QDate& fecha, const QTime& hora, const QString& mascara)
{
    if (mascara.compare(QLatin1String("Short Date"), Qt::CaseInsensitive) == 0)
        return fecha.toString(Regional::FormatoFechaCorta());
    QString r;
    // Set by an hour and cleared by the minutes that use it, so in "hh:mm dd/mm" the first "mm" is
    // minutes and the second the month. Literals, days and seconds in between leave it set.
    bool trasHora = false;
    const QString m = mascara.toLower();
    for (int i = 0; i < m.size();) {
        // The longer token must be tried before its shorter form, or "yyyy" would be read as "yy"
        // twice and "dd" as two single days.
        const auto empieza = [&](const char* t) { return m.mid(i).startsWith(QLatin1String(t)); };
        if (empieza("yyyy")) {
            r += QStringLiteral("%1").arg(fecha.year(), 4, 10, QLatin1Char('0'));
            i += 4;
        } else if (empieza("yy")) {
            r += dosCifras(fecha.year() % 100);
            i += 2;
        } else if (empieza("dd")) {
            r += dosCifras(fecha.day());
            i += 2;
        } else if (empieza("d")) {
            r += QString::number(fecha.day());
            i += 1;
        } else if (empieza("hh")) {
            r += dosCifras(hora.hour());
            trasHora = true;
            i += 2;
        } else if (empieza("h")) {
            r += QString::number(hora.hour());
            trasHora = true;
            i += 1;
        } else if (empieza("nn") || (trasHora && empieza("mm"))) {
            r += dosCifras(hora.minute());
            trasHora = false;
            i += 2;
        } else if (empieza("n") || (trasHora && empieza("m"))) {
            r += QString::number(hora.minute());
            trasHora = false;
            i += 1;
        } else if (empieza("mm")) {
            r += dosCifras(fecha.month());
            i += 2;
        } else if (empieza("m")) {
            r += QString::number(fecha.month());
            i += 1;
        } else if (empieza("ss")) {
            r += dosCifras(hora.second());
            i += 2;
        } else if (empieza("s")) {
            r += QString::number(hora.second());
            i += 1;
        } else {
            // Copied from the mask as given, since m is in lower case. A lone "y" also ends here,
            // as no branch takes it.
            r += mascara[i];
            i += 1;
        }
    }
    return r;
}

// Dates kept as ISO text (SQLite) or as they come from the server.
QDateTime leeMomentoIso(const QString& texto)
{
    // Each form is tried only if those before it failed; a date alone becomes that day at
    // midnight.
    const QString t = texto.trimmed();
    QDateTime dt = QDateTime::fromString(t, Qt::ISODateWithMs);
    if (!dt.isValid())
        dt = QDateTime::fromString(t, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!dt.isValid())
        dt = QDateTime::fromString(t, QStringLiteral("yyyy-MM-dd HH:mm"));
    if (!dt.isValid()) {
        const QDate d = QDate::fromString(t, Qt::ISODate);
        if (d.isValid())
            dt = QDateTime(d, QTime(0, 0));
    }
    return dt;
}

} // namespace

namespace Formato {

// Works on the digits of the text, not on the double, whose binary value may lie just under a
// half. For 2.345 and 2 decimals: the digits are 2345 and zeros, exponente is 0, conservadas is 3,
// "234" is kept, the next digit 5 raises it to "235", and the result is "2.35".
QString DecimalRedondeado(double valor, int decimales)
{
    if (!std::isfinite(valor))
        return QString();
    decimales = std::max(decimales, 0);
    // 15 significant digits: "d.dddddddddddddde±x".
    const QString e = QString::number(std::fabs(valor), 'e', 14);
    const qsizetype posE = e.indexOf(QLatin1Char('e'));
    const QString cifras = e.left(1) + e.mid(2, posE - 2);
    const int exponente = e.mid(posE + 1).toInt();

    // The digit i weighs 10^(exponente - i); those down to 10^-decimales stay.
    const int conservadas = exponente + decimales + 1;
    QString escalado; // the value times 10^decimales, as whole digits
    // Below zero even the first digit weighs less than a tenth of the last decimal kept, so it
    // can't round up: 0.04 to no decimals is 0.
    if (valor == 0 || conservadas < 0) {
        escalado = QStringLiteral("0");
    } else if (conservadas >= cifras.size()) {
        escalado = cifras + QString(conservadas - cifras.size(), QLatin1Char('0'));
    } else {
        // With conservadas 0 nothing is kept but the first digit still decides: 0.5 to no decimals
        // turns "" into "1", and 0.4 leaves it empty, which counts as zero below.
        escalado = cifras.left(conservadas);
        if (cifras[conservadas] >= QLatin1Char('5'))
            escalado = masUno(escalado);
    }
    while (escalado.size() > 1 && escalado.startsWith(QLatin1Char('0')))
        escalado.remove(0, 1);
    const bool cero = escalado == QLatin1String("0") || escalado.isEmpty();
    // Leaves at least one whole digit to split off: 0.05 with 2 decimals is "5" here and becomes
    // "005", then "0.05".
    if (escalado.size() < decimales + 1)
        escalado = QString(decimales + 1 - escalado.size(), QLatin1Char('0')) + escalado;

    // No sign on a value that rounds to zero: -0.004 with 2 decimals is "0.00". The split counts
    // from the right, so a carry needs no care: 9.995 gives "1000", then "10.00".
    QString r = (valor < 0 && !cero) ? QStringLiteral("-") : QString();
    r += escalado.left(escalado.size() - decimales);
    if (decimales > 0)
        r += QLatin1Char('.') + escalado.right(decimales);
    return r;
}

// Rounds to the most decimals the mask allows, then drops the zeros it doesn't require. With
// "#.##", 0.5 is rounded to "0.50", loses the last zero and then its whole "0", and shows as the
// separator and "5".
QString Numero(double valor, const QString& mascara)
{
    if (mascara.isEmpty())
        return numeroGeneral(valor);
    if (!std::isfinite(valor))
        return QString();
    const MascaraNumero m = leeMascara(mascara);
    const QString exacto = DecimalRedondeado(valor, m.maxDecimales);
    const bool negativo = exacto.startsWith(QLatin1Char('-'));
    const QString sinSigno = negativo ? exacto.mid(1) : exacto;
    const qsizetype p = sinSigno.indexOf(QLatin1Char('.'));
    QString entero = p < 0 ? sinSigno : sinSigno.left(p);
    QString decimal = p < 0 ? QString() : sinSigno.mid(p + 1);
    while (decimal.size() > m.minDecimales && decimal.endsWith(QLatin1Char('0')))
        decimal.chop(1);
    if (entero == QLatin1String("0") && m.minEnteros == 0)
        entero.clear();
    if (entero.size() < m.minEnteros)
        entero = QString(m.minEnteros - entero.size(), QLatin1Char('0')) + entero;
    // Grouping comes after padding so that the added zeros are grouped too: 12 under "0,000" is
    // "0012", then "0.012" with a point for thousands.
    if (m.miles)
        entero = agrupa(entero, Regional::SeparadorMiles());

    // The sign goes before the prefix, not next to the digits.
    QString r = negativo ? QStringLiteral("-") : QString();
    r += m.prefijo + entero;
    if (m.punto)
        r += Regional::SeparadorDecimal() + decimal;
    return r + m.sufijo;
}

QString Fecha(const QDate& fecha, const QString& mascara)
{
    if (!fecha.isValid())
        return QString();
    return formateaMomento(fecha, QTime(0, 0), mascara);
}

QString Hora(const QTime& hora, const QString& mascara)
{
    if (!hora.isValid())
        return QString();
    // A time alone needs some day to go with it; date tokens in the mask would print this one.
    return formateaMomento(QDate(1899, 12, 30), hora, mascara);
}

QString FechaHora(const QDateTime& momento, const QString& mascara)
{
    if (!momento.isValid())
        return QString();
    return formateaMomento(momento.date(), momento.time(), mascara);
}

QString Formatea(const QVariant& valor, const QString& mascara)
{
    if (!valor.isValid() || valor.isNull())
        return QString();
    switch (valor.typeId()) {
    case QMetaType::QDate: return Fecha(valor.toDate(), mascara);
    case QMetaType::QTime: return Hora(valor.toTime(), mascara);
    case QMetaType::QDateTime: return FechaHora(valor.toDateTime(), mascara);
    case QMetaType::QString:
    case QMetaType::QByteArray: {
        const QString texto = valor.toString();
        if (texto.isEmpty())
            return QString();
        // The mask decides how the text is read. What can't be read comes back as it was: with "."
        // for thousands, "1234.5" is no number and stays "1234.5".
        if (esMascaraFecha(mascara)) {
            const QDateTime dt = leeMomentoIso(texto);
            return dt.isValid() ? FechaHora(dt, mascara) : texto;
        }
        double numero = 0;
        return LeeNumero(texto, &numero) ? Numero(numero, mascara) : texto;
    }
    default: break;
    }
    bool ok = false;
    const double numero = valor.toDouble(&ok);
    return ok ? Numero(numero, mascara) : valor.toString();
}

} // namespace Formato

// Scans once from left to right: sign, whole part, fraction. "1.234,5" under the default
// separators collects "1234" and "5" and converts "1234.5".
bool LeeNumero(const QString& texto, double* valor)
{
    const QString t = texto.trimmed();
    const QChar decimal = Regional::SeparadorDecimal();
    const QChar miles = Regional::SeparadorMiles();
    int i = 0;
    bool negativo = false;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+')))
        negativo = t[i++] == QLatin1Char('-');

    QString entero;
    int grupo = 0;      // digits since the last thousands separator
    bool agrupado = false;
    for (; i < t.size(); ++i) {
        // If both separators were the same character it would be read as the decimal one.
        if (esDigito(t[i])) {
            entero += t[i];
            ++grupo;
        } else if (t[i] == miles && miles != decimal) {
            // 1 to 3 digits before the first separator, exactly 3 between two.
            if (grupo == 0 || grupo > 3 || (agrupado && grupo != 3))
                return false;
            agrupado = true;
            grupo = 0;
        } else {
            break;
        }
    }
    // The loop checks a group only when a separator follows it, so the last one is checked here:
    // "1.23" is refused.
    if (agrupado && grupo != 3)
        return false;

    QString fraccion;
    if (i < t.size() && t[i] == decimal) {
        for (++i; i < t.size() && esDigito(t[i]); ++i)
            fraccion += t[i];
    }
    // Anything left over refuses the text, such as an exponent or a second decimal separator. One
    // side may be empty (",5" or "5,"), but not both.
    if (i != t.size() || (entero.isEmpty() && fraccion.isEmpty()))
        return false;

    bool ok = false;
    const double v = QString(QLatin1String(negativo ? "-" : "") + (entero.isEmpty() ? QStringLiteral("0") : entero)
                             + QLatin1Char('.') + (fraccion.isEmpty() ? QStringLiteral("0") : fraccion))
                         .toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return false;
    // valor may be null when only the check is wanted; "-0" is stored as plain zero.
    if (valor)
        *valor = v == 0 ? 0.0 : v;
    return true;
}

std::optional<QDate> LeeFechaTecleada(const QString& texto)
{
    // The \2 demands the same separator both times, and the year has two or four digits, never
    // three.
    static const QRegularExpression forma(QStringLiteral("^\\s*(\\d{1,2})([/.-])(\\d{1,2})\\2(\\d{2}|\\d{4})\\s*$"));
    const auto m = forma.match(texto);
    if (!m.hasMatch())
        return std::nullopt;
    int anho = m.captured(4).toInt();
    if (m.captured(4).size() == 2)
        anho += anho < 30 ? 2000 : 1900;
    // QDate takes year, month, day, the reverse of the typed order. It also checks the calendar:
    // 31/2/2026 matches the pattern but is refused below.
    const QDate fecha(anho, m.captured(3).toInt(), m.captured(1).toInt());
    if (!fecha.isValid())
        return std::nullopt;
    return fecha;
}
