#pragma once
// Shared procedures every screen calls, in two halves: core/GeneralDatos.h
// needs no widget (SQL literals, amounts, percentages, look-ups, the database
// error reporters) and is what data code includes; core/GeneralPantallas.h
// holds the screens' own (grids, centring, combos). This header brings both.
#include "core/GeneralDatos.h"
#include "core/GeneralPantallas.h"
