// The classes the library Teln makes, by the names the program creates them with.
#include "libs/teln/ClsTelnImpl.h"
#include "platform/Objetos.h"

REGISTRA_OBJETO(ClsTelnImpl, "Teln.ClsTeln")
