#pragma once
#include <QString>
#include <QVariant>
#include <QtGlobal>
#include <compare>
#include <optional>

// A factor held as a fraction of whole numbers, so that an amount times it
// is worked out exactly and rounded once, the same in the program
// (Importe::Por), in the file database (REDONDEA with four arguments) and on
// the server (NUMERIC): Dialecto::RedondeaPor writes it into a statement.
// Rates are read to four decimals (ten-thousandths of a percent). Exact on
// the server for any amount; in the file database, whose columns hold
// binary doubles, for an amount below 10^11, whose four decimals the double
// still tells apart.
struct Factor {
    qint64 numerador = 1;
    qint64 denominador = 1; // above zero

    // 1 + tasa / 100: the amount plus `tasa` percent of it; a negative rate
    // takes it off (P - P * (t / 100) is P * (1 - t / 100)).
    static Factor MasPorcentaje(double tasa);
    // 100 / (100 + tasa): the amount freed of the `tasa` percent it includes
    // (F - F * N / (N + 100)). A rate of -100, which leaves nothing to work
    // it out from, leaves the amount as it is.
    static Factor SinPorcentaje(double tasa);
};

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
    // The amount times `f`, worked out exactly and rounded once half away
    // from zero to `decimales` (0 to 4). Exact for every amount the type
    // holds and every factor of two whole numbers that fit in 64 bits, as
    // long as the result fits in the type (below 9,2 * 10^14): the product
    // is held in 128 bits. A price of 85.120,9999 plus 21,0001 % is
    // 102.996,4949999999: 102.996,49.
    Importe Por(Factor f, int decimales = 2) const;
    constexpr auto operator<=>(const Importe&) const = default;

private:
    qint64 m_d = 0;
};

// The program's rounding of a value already worked out in binary (a
// report's sum, a rate checked against a line's amounts), half away from
// zero to `decimales`, as the file database's REDONDEA with two arguments
// rounds. The binary value stands for a decimal; its text at ten decimals,
// or at 15 significant digits where those are fewer, gives that decimal
// back, and it is rounded once: 101,83495 for 1,5 % on 100,33, held as
// 101.83494999999999, gives 101,83; 0,65 less 90 % is 0,07; 2,34499999 is
// 2,34. That finds the decimal only while the value, and the amounts it was
// worked out from, stay below 10.000 (ten decimals and at most fifteen
// significant digits, the binary error well under the last one): swept
// over millions of four-decimal and two-decimal prices and four-decimal
// rates a hair from a half cent, none was off below 10.000, a few dozen in
// a million from 10.000 to 100.000 and four in ten above it, where a value
// a hair under a half is read as the half (102.996,4949999999 as
// 102.996,495). Where the inputs are known decimals, as in the price runs,
// work with them exactly instead (Importe::Por, Dialecto::RedondeaPor).
double RedondeaImporte(double valor, int decimales);
