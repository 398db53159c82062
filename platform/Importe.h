#pragma once
#include <QString>
#include <QVariant>
#include <QtGlobal>
#include <compare>
#include <optional>

// An amount of money held exactly, in ten-thousandths of the unit in a 64-bit
// integer (the columns keep four decimals). Amounts cross from screens to
// data code as this type, never as their display text. Rounding is half away
// from zero, the way every ticket, closing and invoice rounds.
class Importe {
public:
    constexpr Importe() = default;

    static constexpr Importe DeDiezmilesimas(qint64 d) { Importe i; i.m_d = d; return i; }
    static constexpr Importe DeCentimos(qint64 c) { return DeDiezmilesimas(c * 100); }
    // The value rounded to four decimals through its decimal text of 15
    // significant digits, so 2.345 stays 2.345 and 0.1 + 0.2 is 0.3.
    static Importe DeDouble(double valor);
    // A text typed in the regional form ("1.234,50", "-3", "12,5"); nothing
    // for a text that is not a number or lies beyond what the type holds.
    static std::optional<Importe> Lee(const QString& texto);
    // A value read from a column (Null is 0); an SQLite value kept in binary
    // is read through its decimal text.
    static Importe DeColumna(const QVariant& valor);

    constexpr qint64 diezmilesimas() const { return m_d; }
    double aDouble() const { return double(m_d) / 10000.0; }
    constexpr bool esCero() const { return m_d == 0; }

    // Rounded half away from zero to `decimales` (0 to 4) decimals.
    Importe Redondea(int decimales = 2) const;

    // Through the one formatter (platform/Formato), "#,##0.00" by default.
    QString Formatea(const QString& mascara = QStringLiteral("#,##0.00")) const;
    // The SQL literal: digits, a point and two decimals ("-1234.50"), four
    // when the amount has more.
    QString SQL() const;

    constexpr Importe operator-() const { return DeDiezmilesimas(-m_d); }
    constexpr Importe operator+(Importe o) const { return DeDiezmilesimas(m_d + o.m_d); }
    constexpr Importe operator-(Importe o) const { return DeDiezmilesimas(m_d - o.m_d); }
    constexpr Importe& operator+=(Importe o) { m_d += o.m_d; return *this; }
    constexpr Importe& operator-=(Importe o) { m_d -= o.m_d; return *this; }
    constexpr Importe operator*(qint64 n) const { return DeDiezmilesimas(m_d * n); }
    // The amount times a factor (a rate, a coefficient), to four decimals.
    Importe operator*(double factor) const;
    // `tasa` percent of the amount (a rate of at most four decimals, 21 or
    // 5.2), worked out exactly and rounded half away from zero to
    // `decimales`: 10 % of 0,0495 is 0,00 to the cent, never 0,01 by way
    // of 0,0050.
    Importe Porcentaje(double tasa, int decimales = 2) const;
    constexpr auto operator<=>(const Importe&) const = default;

private:
    qint64 m_d = 0;
};

// The program's one rounding of a value worked out in binary (a price plus or
// minus a percentage of it, a rate taken out of a final price), half away
// from zero to `decimales`, as the program and the file database's REDONDEA
// both round. The binary value stands for a decimal worked out from amounts
// and rates of a few decimals (101,83495 for 1,5 % on 100,33, held as
// 101.83494999999999); its text at ten decimals, or at 15 significant digits
// where those are fewer, gives that decimal back, and it is rounded once:
// 101,83, as the server works it out in exact decimals. 0,65 less 90 % is
// 0,07; 2,34499999 is 2,34. Exact for an amount of four decimals times a
// rate of four below 100.000, of two decimals below 10.000.000.
double RedondeaImporte(double valor, int decimales);
