#pragma once
// The hardware settings: the one row of PARAMETROS_HARD, shared by every
// till, and this machine's till number (settings store value NumCaja).
#include <QString>
#include <QStringList>
#include <array>

class Conexion;

// What the hardware screen holds when "&Grabar" is pressed, as typed.
struct ValoresParametrosHard {
    QString numCaja;                 // Txts(13)
    std::array<QString, 3> puertos;  // printer, drawer, display
    std::array<QString, 13> txts;    // Txts(0) to Txts(12)
};

// The columns of Txts(0) to Txts(12), and of the three port lists.
const QStringList& ColumnasTxtsHard();
const QStringList& ColumnasPuertosHard();

// The values of a new installation.
ValoresParametrosHard ParametrosHardPorDefecto();

// The first failed check's message, or "" when the values can be stored;
// `indice` tells the box (Txts index) at fault, or IndiceListaPuerto(n) for
// the port list n.
constexpr int IndiceListaPuerto(int lista) { return 14 + lista; }
QString CompruebaParametrosHard(const ValoresParametrosHard& v, int* indice = nullptr);

// The insert (NUM_CAJA 1) or the update of every row (NUM_CAJA = 1); every
// other value as a text literal exactly as typed, Null when empty.
QString SentenciaParametrosHard(const ValoresParametrosHard& v, bool insertar);

// Writes the row (inserted when the table has none now, otherwise every row
// set) and NumCaja (as typed). When the settings store cannot be
// written the row is not written either. Throws ErrorBD.
void GrabaParametrosHard(Conexion& conexion, const ValoresParametrosHard& v);
