#pragma once
// The program's three support objects: the maintenance-screen controller and
// the two helpers of the libraries Teln and Zelk2. Each is created from its
// plugin in the program folder on first use and kept until the program ends.
//
//     gclsTeln->NuevoForm(this);
//     if (gclsGen2->Busca(*gConexion, texto, "LOCALIDAD", "LOCALIDADES")) ...
//
// When a library is missing the user has been told so by CreaObjeto; the
// accessors then give nullptr, and using gclsX throws ErrorBD 429 (the object
// cannot be created), so a screen's own error handling sees it.
#include "libs/teln/ClsTeln.h"
#include "libs/zelk2/ClsCombos.h"
#include "libs/zelk2/ClsGen2.h"

ClsTeln* Teln();
ClsCombos* Combos();
ClsGen2* Gen2();

template <class Interfaz, Interfaz* (*Crea)()>
struct ObjetoSoporte {
    Interfaz* operator->() const;
    Interfaz& operator*() const { return *operator->(); }
    explicit operator bool() const { return Crea() != nullptr; }
};

extern const ObjetoSoporte<ClsTeln, Teln> gclsTeln;
extern const ObjetoSoporte<ClsCombos, Combos> gclsCombos;
extern const ObjetoSoporte<ClsGen2, Gen2> gclsGen2;
