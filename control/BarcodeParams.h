#pragma once
// The record that the barcode control and its engine exchange: the symbol's
// parameters going in, the status coming out, and, from BarInfo, what a code
// type needs. 192 bytes of 32-bit little-endian fields; the offsets are fixed
// because stored files and callers address the fields by position.
#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
struct BarcodeParams {
    std::int32_t tipo = 0;            // +0x00 code type number
    char nombre[12] = {};             // +0x04 info: the type's name, zero-terminated
    std::int32_t mostrarTexto = 0;    // +0x10 ShowText
    std::int32_t autoParidad = 0;     // +0x14 AutoParity: the engine adds the check digit
    std::int32_t orientacion = 0;     // +0x18 0 normal, 1 left, 2 right
    std::int32_t mostrarControl = 0;  // +0x1C ShowCheckDigit
    std::int32_t tamanoNominal = 0;   // +0x20 NominalSize
    std::int32_t reduccion = 0;       // +0x24 LineReduce, percent of the narrow bar
    std::int32_t borde = 0;           // +0x28 BorderSize (points) / 2
    std::uint32_t colorTinta = 0;     // +0x2C ForeColor, as stored (OLE colour)
    std::uint32_t colorFondo = 0;     // +0x30 BackColor, as stored
    std::int32_t estado = 0;          // +0x34 0 in; above 0 out: failed
    char texto[48] = {};              // +0x38 Caption, zero-terminated
    std::int32_t requeridos = 0;      // +0x68 info: data characters required
    std::int32_t tieneControl = 0;    // +0x6C info: nonzero when the type has a check digit
    std::int32_t reservado70 = 0;     // +0x70
    std::int32_t anchoNominal = 0;    // +0x74 info: nominal width, 0.01 mm (0 none)
    std::int32_t altoNominal = 0;     // +0x78 info: nominal height, 0.01 mm (0 none)
    std::int32_t adicionales = 0;     // +0x7C info: further characters required
    std::int32_t indicadores = 0;     // +0x80 flags, below
    std::int32_t separacionTexto = 0; // +0x84 TextGap, points
    char reservado88[52] = {};        // +0x88 .. +0xBB
    std::int32_t espaciado = 0;       // +0xBC CharSpacing + 256 x BarRatio + 65536 x Xunit
};
#pragma pack(pop)

// Flags at +0x80.
enum IndicadorCodigo : std::int32_t {
    MargenesLibres = 0x01, // LightMargins: quiet zones and their marks
    Portadoras = 0x02,     // Bearers: horizontal bars above and below
    Transparente = 0x04,   // no background
    IndicadorExtra1 = 0x10,
    IndicadorExtra2 = 0x20,
};

static_assert(sizeof(BarcodeParams) == 192);
static_assert(offsetof(BarcodeParams, tipo) == 0x00);
static_assert(offsetof(BarcodeParams, nombre) == 0x04);
static_assert(offsetof(BarcodeParams, mostrarTexto) == 0x10);
static_assert(offsetof(BarcodeParams, autoParidad) == 0x14);
static_assert(offsetof(BarcodeParams, orientacion) == 0x18);
static_assert(offsetof(BarcodeParams, mostrarControl) == 0x1C);
static_assert(offsetof(BarcodeParams, tamanoNominal) == 0x20);
static_assert(offsetof(BarcodeParams, reduccion) == 0x24);
static_assert(offsetof(BarcodeParams, borde) == 0x28);
static_assert(offsetof(BarcodeParams, colorTinta) == 0x2C);
static_assert(offsetof(BarcodeParams, colorFondo) == 0x30);
static_assert(offsetof(BarcodeParams, estado) == 0x34);
static_assert(offsetof(BarcodeParams, texto) == 0x38);
static_assert(offsetof(BarcodeParams, requeridos) == 0x68);
static_assert(offsetof(BarcodeParams, tieneControl) == 0x6C);
static_assert(offsetof(BarcodeParams, anchoNominal) == 0x74);
static_assert(offsetof(BarcodeParams, altoNominal) == 0x78);
static_assert(offsetof(BarcodeParams, adicionales) == 0x7C);
static_assert(offsetof(BarcodeParams, indicadores) == 0x80);
static_assert(offsetof(BarcodeParams, separacionTexto) == 0x84);
static_assert(offsetof(BarcodeParams, espaciado) == 0xBC);

// The engine's rectangle, in 0.02 mm.
struct RectCodigo {
    std::int32_t izquierda = 0;
    std::int32_t arriba = 0;
    std::int32_t derecha = 0;
    std::int32_t abajo = 0;
};
