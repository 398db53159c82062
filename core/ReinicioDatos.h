#pragma once
// What the data reset empties and resets: the tables behind each check box,
// which boxes a ticked box brings along, the checks before deleting, and the
// four article resets. No widgets here.
#include <QString>
#include <QStringList>
#include <array>

class Conexion;

// The check boxes, by their index on the screen.
enum CasillaReinicio : int { CasArticulos = 0, CasClientes = 1, CasProveedores = 2, CasVentas = 3, CasFacturas = 4 };
using SeleccionReinicio = std::array<bool, 5>;

// The boxes that ticking `casilla` ticks too: the tables that refer to its
// table, so that the selection can be deleted.
QList<int> CasillasArrastradas(int casilla);

// "" when the selection can be deleted; otherwise the message that refuses it.
QString CompruebaSeleccion(const SeleccionReinicio& s);

// The delete statements of a selection, in the order they must run:
// invoices, sales (both billing modes and the till closings), articles,
// suppliers, customers (the counter customer 1 stays).
QStringList SentenciasBorrado(const SeleccionReinicio& s);

// Runs those statements in one transaction: a failure part way deletes
// nothing, rather than leaving, say, the invoices gone and their tickets
// kept. Throws ErrorBD.
void BorraSeleccion(Conexion& c, const SeleccionReinicio& s);

// The article resets: the question asked first and the clause of
// "update ARTICULOS set <clausula>".
struct ReinicioArticulos {
    QString pregunta;
    QString clausula;
};
ReinicioArticulos ReinicioStocks();
ReinicioArticulos ReinicioEstadisticas();
ReinicioArticulos ReinicioBajas();
// codIva must be a VAT code read from TIPOS_IVA (a whole number).
ReinicioArticulos ReinicioIVA(const QString& descripcionIva, int codIva);

// Runs "update ARTICULOS set " + clausula; returns the rows changed. Throws ErrorBD.
int ReiniciaArticulos(Conexion& c, const QString& clausula);
