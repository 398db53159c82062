#pragma once
// Objects placed by their left and right edges in twips, as the report
// layouts are drawn, and the page footer the listings share.
#include "platform/Informe.h"

namespace PiezasInforme {
using A = LienzoPagina::Alineacion;

FuentePagina Arial(double puntos, bool negrita = false);
ObjetoInforme& Texto(Informe& rpt, SeccionInforme& s, const QString& nombre, const QString& texto, int izquierda, int derecha,
                     int y, const FuentePagina& fuente, A alineacion = A::Izquierda);
ObjetoInforme& Campo(Informe& rpt, SeccionInforme& s, const QString& nombre, int columna, int izquierda, int derecha, int y,
                     const FuentePagina& fuente, const QString& formato = QString(), std::optional<A> alineacion = std::nullopt);
// A field worked out from the row.
ObjetoInforme& Formula(Informe& rpt, SeccionInforme& s, const QString& nombre, FormulaInforme formula, int izquierda, int derecha,
                       int y, const FuentePagina& fuente, const QString& formato = QString());
// A field that prints a sum.
ObjetoInforme& Suma(Informe& rpt, SeccionInforme& s, const QString& nombre, int suma, int izquierda, int derecha, int y,
                    const FuentePagina& fuente, const QString& formato);
// The print date at `xFecha` (none when negative), then page number, "/"
// and page count.
void PiePagina(Informe& rpt, SeccionInforme& s, int y, double puntos, int xFecha, int xPagina, int xBarra, int xTotal);

// An amount column read exactly: the value rounded to the cent, or Null.
QVariant Centimos(const QVariant& v);
}
