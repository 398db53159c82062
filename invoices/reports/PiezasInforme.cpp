/*
 * Turns edges, fonts and columns into report objects. Each helper computes width as right minus
 * left, takes the height from the font size and passes both to the Informe, which returns the
 * object for further settings. Formula and Suma build on Campo with column -1 and then say where
 * the value comes from. PiePagina assembles a footer from the same helpers.
 */
#include "invoices/reports/PiezasInforme.h"

#include "platform/Formato.h"
#include "platform/Importe.h"
#include "platform/Reloj.h"

namespace PiezasInforme {

namespace {
// A point is 20 twips and a quarter more leaves room for the line: 9 points give 225, 18 give 450.
// Fractions are cut off.
int altoDe(const FuentePagina& f) { return int(f.puntos * 20 * 1.25); }
}

FuentePagina Arial(double puntos, bool negrita)
{
    FuentePagina f;
    f.puntos = puntos;
    f.negrita = negrita;
    return f;
}

ObjetoInforme& Texto(Informe& rpt, SeccionInforme& s, const QString& nombre, const QString& texto, int izquierda, int derecha,
                     int y, const FuentePagina& fuente, A alineacion)
{
    return rpt.AnadeTexto(s, nombre, texto, izquierda, y, derecha - izquierda, altoDe(fuente), fuente, alineacion);
}

ObjetoInforme& Campo(Informe& rpt, SeccionInforme& s, const QString& nombre, int columna, int izquierda, int derecha, int y,
                     const FuentePagina& fuente, const QString& formato, std::optional<A> alineacion)
{
    return rpt.AnadeCampo(s, nombre, columna, izquierda, y, derecha - izquierda, altoDe(fuente), fuente, formato, alineacion);
}

ObjetoInforme& Formula(Informe& rpt, SeccionInforme& s, const QString& nombre, FormulaInforme formula, int izquierda, int derecha,
                       int y, const FuentePagina& fuente, const QString& formato)
{
    // Column -1 because the value comes from the formula set below, not from a column of the row.
    ObjetoInforme& o = Campo(rpt, s, nombre, -1, izquierda, derecha, y, fuente, formato);
    o.formula = std::move(formula);
    return o;
}

ObjetoInforme& Suma(Informe& rpt, SeccionInforme& s, const QString& nombre, int suma, int izquierda, int derecha, int y,
                    const FuentePagina& fuente, const QString& formato)
{
    ObjetoInforme& o = Campo(rpt, s, nombre, -1, izquierda, derecha, y, fuente, formato, A::Derecha);
    // The index AnadeSuma returned, so the sum has to be registered before its field.
    o.suma = suma;
    return o;
}

void PiePagina(Informe& rpt, SeccionInforme& s, int y, double puntos, int xFecha, int xPagina, int xBarra, int xTotal)
{
    const FuentePagina f = Arial(puntos);
    // Today's date goes in as fixed text when the report is built.
    if (xFecha >= 0)
        Texto(rpt, s, QStringLiteral("FechaImpresion"), Formato::Fecha(Reloj::Hoy()), xFecha, xFecha + 1500, y, f);
    // Right-aligned and ending 57 twips before the slash, while the page count starts left-aligned
    // after it, so both numbers stay close to the slash whatever their digits.
    Campo(rpt, s, QStringLiteral("NumeroPagina"), -1, xPagina, xBarra - 57, y, f, QString(), A::Derecha).especial =
        ObjetoInforme::Especial::NumeroPagina;
    Texto(rpt, s, QStringLiteral("Barra"), QStringLiteral("/"), xBarra, xBarra + 114, y, f);
    Campo(rpt, s, QStringLiteral("TotalPaginas"), -1, xTotal, xTotal + 600, y, f, QString(), A::Izquierda).especial =
        ObjetoInforme::Especial::TotalPaginas;
}

QVariant Centimos(const QVariant& v)
{
    // Null stays Null, so a missing amount is not turned into zero.
    if (v.isNull())
        return QVariant();
    // The rounding happens in Importe, before the value becomes a double.
    return Importe::DeColumna(v).Redondea(2).aDouble();
}

} // namespace PiezasInforme
