#pragma once
// The code types the engine knows, numbered without gaps, and their encoding
// through zint. Nothing here draws.
#include "BarcodeParams.h"

#include <QString>
#include <vector>

struct TipoCodigo {
    const char* nombre;     // at most 11 characters
    int requeridos;         // data characters required (0: any number)
    bool tieneControl;      // the type carries a check digit
    int anchoNominal;       // 0.01 mm, 0 none
    int altoNominal;
    int margenIzquierdo;    // quiet zones, in modules
    int margenDerecho;
    bool dosAnchos;         // bars of two widths only, so BarRatio applies
};

// The type, or nullptr when there is no such number.
const TipoCodigo* TipoPorNumero(int tipo);
int NumeroDeTipos();

// What zint made of a text: the modules of the symbol's one row, the text to
// print under it, and zint's status (warnings 1 to 4 are not failures).
struct Codificacion {
    int estado = 0;             // 0, or zint's error number (5 and up); 2: no such type
    QString error;              // zint's text for a failure
    std::vector<bool> modulos;  // true: dark
    QString texto;              // the human-readable line
};

// Encodes the parameters' text as their code type asks, check digit rules
// included.
Codificacion Codifica(const BarcodeParams& p);
