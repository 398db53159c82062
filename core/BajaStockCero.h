#pragma once
// The zero-stock write-off of the Datos menu.
#include <QDate>

class Conexion;

inline const char* const PreguntaBajaStockCero =
    "Esta acción marcará como baja todos los artículos con Stock 0 o inferior. ¿Seguro que desea realizar la acción?";

// Marks as withdrawn, dated `hoy`, every active article whose stock is 0 or
// less; articles already withdrawn keep their date. Returns how many rows
// changed. Throws ErrorBD.
int DaBajaStockCero(Conexion& c, const QDate& hoy);
