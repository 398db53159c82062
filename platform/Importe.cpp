#include "platform/Importe.h"

#include "platform/Formato.h"

#include <algorithm>
#include <cmath>

namespace {

// "-12.3456" (plain digits and a point, at most four decimals) in
// ten-thousandths; nothing when the text is not of that form or too large.
std::optional<qint64> diezmilesimasDeTexto(const QString& texto)
{
    QString t = texto.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool negativo = false;
    if (t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+'))) {
        negativo = t.startsWith(QLatin1Char('-'));
        t.remove(0, 1);
    }
    const qsizetype punto = t.indexOf(QLatin1Char('.'));
    QString entera = punto < 0 ? t : t.left(punto);
    QString decimales = punto < 0 ? QString() : t.mid(punto + 1);
    if (decimales.size() > 4 || entera.size() > 14 || (entera.isEmpty() && decimales.isEmpty()))
        return std::nullopt;
    decimales = decimales.leftJustified(4, QLatin1Char('0'));
    for (const QString& parte : {entera, decimales})
        for (QChar c : parte)
            if (!c.isDigit() || c.unicode() > '9')
                return std::nullopt;
    const qint64 d = (entera.isEmpty() ? 0 : entera.toLongLong()) * 10000 + decimales.toLongLong();
    return negativo ? -d : d;
}

} // namespace

Importe Importe::DeDouble(double valor)
{
    if (!std::isfinite(valor))
        return {};
    // Reports turn every value of every row into an amount, so the common
    // case skips the text. Below 1e9 the value scaled to ten-thousandths is
    // off its 15-digit decimal by less than 0.06, so unless it lies near
    // a half the nearest whole number is what the text gives; near a half
    // (and above 1e9) the text decides.
    if (std::fabs(valor) < 1e9) {
        const double escalado = std::fabs(valor) * 10000.0;
        const double entero = std::floor(escalado);
        const double resto = escalado - entero;
        if (std::fabs(resto - 0.5) > 0.1) {
            const qint64 d = qint64(entero) + (resto > 0.5 ? 1 : 0);
            return DeDiezmilesimas(valor < 0 ? -d : d);
        }
    }
    return DeDiezmilesimas(diezmilesimasDeTexto(Formato::DecimalRedondeado(valor, 4)).value_or(0));
}

std::optional<Importe> Importe::Lee(const QString& texto)
{
    double v = 0;
    if (!LeeNumero(texto, &v) || std::fabs(v) >= 1e14)
        return std::nullopt;
    return DeDouble(v);
}

Importe Importe::DeColumna(const QVariant& valor)
{
    if (valor.isNull() || !valor.isValid())
        return {};
    bool ok = false;
    const double v = valor.toDouble(&ok);
    return ok ? DeDouble(v) : Importe();
}

Importe Importe::Redondea(int decimales) const
{
    decimales = qBound(0, decimales, 4);
    qint64 paso = 1;
    for (int i = decimales; i < 4; ++i)
        paso *= 10;
    const qint64 resto = m_d % paso;
    qint64 base = m_d - resto;
    if (2 * std::llabs(resto) >= paso)
        base += m_d < 0 ? -paso : paso;
    return DeDiezmilesimas(base);
}

QString Importe::Formatea(const QString& mascara) const
{
    return Formato::Numero(aDouble(), mascara);
}

QString Importe::SQL() const
{
    const qint64 absoluto = m_d < 0 ? -m_d : m_d;
    QString decimales = QStringLiteral("%1").arg(absoluto % 10000, 4, 10, QLatin1Char('0'));
    if (decimales.endsWith(QLatin1String("00")))
        decimales.chop(2);
    return QStringLiteral("%1%2.%3").arg(m_d < 0 ? QStringLiteral("-") : QString()).arg(absoluto / 10000).arg(decimales);
}

Importe Importe::operator*(double factor) const
{
    return DeDouble(aDouble() * factor);
}

Importe Importe::Porcentaje(double tasa, int decimales) const
{
    // A rate in ten-thousandths of a percent: 10^6 of them to the unit.
    return Por({DeDouble(tasa).m_d, 1000000}, decimales);
}

Factor Factor::MasPorcentaje(double tasa)
{
    return {1000000 + Importe::DeDouble(tasa).diezmilesimas(), 1000000};
}

Factor Factor::SinPorcentaje(double tasa)
{
    const qint64 base = 1000000 + Importe::DeDouble(tasa).diezmilesimas();
    if (base == 0)
        return {};
    return base < 0 ? Factor{-1000000, -base} : Factor{1000000, base};
}

Importe Importe::Por(Factor f, int decimales) const
{
    decimales = qBound(0, decimales, 4);
    __int128 paso = f.denominador;
    for (int i = decimales; i < 4; ++i)
        paso *= 10;
    // Quotient and remainder, not (2a + b) / 2b: twice the product may not
    // fit in 128 bits.
    const __int128 producto = __int128(m_d) * f.numerador;
    const __int128 absoluto = producto < 0 ? -producto : producto;
    __int128 pasos = absoluto / paso;
    if (2 * (absoluto % paso) >= paso)
        ++pasos;
    for (int i = decimales; i < 4; ++i)
        pasos *= 10;
    return DeDiezmilesimas(qint64(producto < 0 ? -pasos : pasos));
}

double RedondeaImporte(double valor, int decimales)
{
    if (!std::isfinite(valor))
        return valor;
    decimales = std::max(decimales, 0);
    // A whole table's prices go through here (REDONDEA): unless the value
    // lies near a half of its last decimal, the nearest whole number of the
    // scaled value is what the text gives: reading the decimal back moves
    // the scaled value by less than a millionth (and five parts in 10^15 of
    // it), inside the margin.
    if (decimales <= 4) {
        static constexpr double escalas[] = {1, 10, 100, 1000, 10000};
        const double escala = escalas[decimales];
        const double escalado = std::fabs(valor) * escala;
        const double entero = std::floor(escalado);
        const double resto = escalado - entero;
        if (escalado < 1e11 && std::fabs(resto - 0.5) > 1e-9 * escalado + 1e-6) {
            const double r = (entero + (resto > 0.5 ? 1 : 0)) / escala;
            return (valor < 0 ? -r : r) + 0.0; // + 0.0: no negative zero
        }
    }
    // Near a half: the decimal the value stands for, read from its text at
    // ten decimals (an amount of four times a rate of four has no more), or
    // at 15 significant digits where those are fewer, then rounded once.
    // Ten decimals, not the value's own 15 digits: a difference carries the
    // binary noise of what it was taken from (0,65 - 0,585 is held as
    // 0,06499999999999995, a half read as less).
    const QString cientifico = QString::number(std::fabs(valor), 'e', 14);
    const int exponente = cientifico.mid(cientifico.indexOf(QLatin1Char('e')) + 1).toInt();
    double v = valor;
    if (const int corte = std::min(10, 14 - exponente); corte > decimales)
        v = Formato::DecimalRedondeado(valor, corte).toDouble();
    const QString texto = Formato::DecimalRedondeado(v, decimales);
    return texto.isEmpty() ? valor : texto.toDouble() + 0.0;
}
