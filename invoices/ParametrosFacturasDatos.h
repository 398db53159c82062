#pragma once
// The three invoice settings of PARAMETROS: the footer phrase, whether it
// is printed, and whether "Logo.bmp" stands in place of the shop's data.
#include <QString>

// The longest phrase, in characters, as the column holds it.
constexpr qsizetype LongitudFrasePie = 255;

struct ParametrosFacturas {
    QString frase;
    bool incluirFrase = false;
    bool logo = false;
};

// The first row's values (Null phrase as empty, 'S' alone is true). Throws
// ErrorBD; a table without rows gives the defaults.
ParametrosFacturas LeeParametrosFacturas();
// Stores them in every row, the phrase as typed up to its first
// LongitudFrasePie characters (Null when empty). False when there was no row
// to change. Throws ErrorBD.
bool GrabaParametrosFacturas(const ParametrosFacturas& p);
// The same values into the settings held in memory, for the next invoice.
void AplicaParametrosFacturas(const ParametrosFacturas& p);
