#pragma once
// The one query of every filler, with its rows in the order asked for.
#include "platform/Conexion.h"

#include <vector>

struct ConsultaLista {
    // Read whole: every row becomes an item, and the sort below reaches the
    // rows in any order.
    Conexion::Resultado filas;
    std::vector<int> orden; // row numbers in the order the items go in

    // "select distinct <columnas>  from <tabla> [where <restriccion>] order by <campoOrden>",
    // or, with a limit, "select <columnas> ... limit <limite>" (rows of a key
    // are distinct already, and the order may be an expression). When the order column is among the
    // columns and holds text, its values are put in order without regard to
    // case (Nulls stay where the database put them). Throws ErrorBD.
    ConsultaLista(Conexion& conexion, const QString& columnas, const QString& tabla, const QString& restriccion,
                  const QString& campoOrden, int limite = 0);
    const QVariant& Valor(int fila, int columna) const { return filas.filas[size_t(fila)][size_t(columna)]; }
    int Filas() const { return int(filas.filas.size()); }
};

// A value as an item's text (Null as "").
QString TextoElemento(const QVariant& valor);
// A value as ItemData: a 32-bit whole number; throws ErrorBD otherwise.
qint32 DatoElemento(const QVariant& valor);
