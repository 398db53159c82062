// The classes the library Zelk2 makes, by the names the program creates them with.
#include "libs/zelk2/ClsCombosImpl.h"
#include "libs/zelk2/ClsGen2Impl.h"
#include "platform/Objetos.h"

REGISTRA_OBJETO(ClsCombosImpl, "Zelk2.ClsCombos")
REGISTRA_OBJETO(ClsGen2Impl, "Zelk2.ClsGen2")
