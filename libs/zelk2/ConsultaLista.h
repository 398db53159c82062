#pragma once
// The one query of every filler, with its rows in the order asked for.
#include "platform/Recordset.h"

#include <vector>

class Conexion;

struct ConsultaLista {
    Recordset rs;
    std::vector<int> orden; // row numbers in the order the items go in

    // "select distinct <columnas>  from <tabla> [where <restriccion>] order by <campoOrden>".
    // When the order column is among the columns and holds text, its values
    // are put in order without regard to case (Nulls stay where the database
    // put them). Throws ErrorBD.
    ConsultaLista(Conexion& conexion, const QString& columnas, const QString& tabla, const QString& restriccion,
                  const QString& campoOrden);
    const QVariant& Valor(int fila, int columna) const { return rs.Fila(fila)[size_t(columna)]; }
};

// A value as an item's text (Null as "").
QString TextoElemento(const QVariant& valor);
// A value as ItemData: a 32-bit whole number; throws ErrorBD otherwise.
qint32 DatoElemento(const QVariant& valor);
