#pragma once
// The opening float of a till: the one APERTURA row of each till.
#include "platform/Importe.h"

#include <optional>

class Conexion;

// The till's float; none when the till has no row yet. Throws ErrorBD.
std::optional<Importe> LeeApertura(Conexion& c, int numCaja);
// The till's row with a float of 0. Throws ErrorBD.
void CreaApertura(Conexion& c, int numCaja);
// Replaces the till's float. Throws ErrorBD.
void GrabaApertura(Conexion& c, int numCaja, const Importe& apertura);
