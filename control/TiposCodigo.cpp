#include "TiposCodigo.h"

#include <zint.h>

#include <cstring>
#include <memory>

namespace {

// Nominal sizes are the standard ones at the 0.33 mm module, quiet zones included.
const TipoCodigo kTipos[] = {
    {"EAN-13", 13, true, 3729, 2593, 11, 7, false},
    {"EAN-8", 8, true, 2673, 2131, 7, 7, false},
    {"UPC-A", 12, true, 3729, 2591, 9, 9, false},
    {"UPC-E", 8, true, 2211, 2591, 9, 7, false},
    {"ITF", 0, false, 0, 0, 10, 10, true},
    {"ITF-14", 14, true, 0, 0, 10, 10, true},
    {"Codabar", 0, false, 0, 0, 10, 10, true},
    {"Code 93", 0, false, 0, 0, 10, 10, false},
    {"Code 39", 0, false, 0, 0, 10, 10, true},
    {"Code 39 Ext", 0, false, 0, 0, 10, 10, true},
    {"Code 128", 0, false, 0, 0, 10, 10, false},
    {"GS1-128", 0, false, 0, 0, 10, 10, false},
};

enum Tipo { EAN13, EAN8, UPCA, UPCE, ITF, ITF14, Codabar, Code93, Code39, Code39Ext, Code128, GS1_128 };

struct BorraSimbolo {
    void operator()(zint_symbol* s) const { ZBarcode_Delete(s); }
};
using Simbolo = std::unique_ptr<zint_symbol, BorraSimbolo>;

struct Peticion {
    int simbologia;
    int opcion2 = 0;
    int modoEntrada = DATA_MODE;
};

// zint's symbology and options for a type; the check digit is the engine's
// to add (AutoParity) or the caller's to give, which zint then verifies.
Peticion peticion(int tipo, bool autoParidad)
{
    switch (tipo) {
    case EAN13: case EAN8: return {autoParidad ? BARCODE_EANX : BARCODE_EANX_CHK};
    case UPCA: return {autoParidad ? BARCODE_UPCA : BARCODE_UPCA_CHK};
    case UPCE: return {autoParidad ? BARCODE_UPCE : BARCODE_UPCE_CHK};
    case ITF: return {BARCODE_C25INTER, autoParidad ? 1 : 0};
    case ITF14: return {BARCODE_ITF14};
    case Codabar: return {BARCODE_CODABAR, autoParidad ? 1 : 0};
    case Code93: return {BARCODE_CODE93};
    case Code39: return {BARCODE_CODE39, autoParidad ? 1 : 0};
    case Code39Ext: return {BARCODE_EXCODE39, autoParidad ? 1 : 0};
    case Code128: return {BARCODE_CODE128}; // the text as Latin-1 bytes
    default: return {BARCODE_GS1_128, 0, GS1_MODE};
    }
}

struct Resultado {
    int estado = 0;
    QString error;
    Simbolo simbolo;
};

Resultado encode(const Peticion& p, const QByteArray& datos)
{
    Resultado r;
    r.simbolo.reset(ZBarcode_Create());
    if (!r.simbolo) {
        r.estado = ZINT_ERROR_MEMORY;
        return r;
    }
    zint_symbol* s = r.simbolo.get();
    s->symbology = p.simbologia;
    s->option_2 = p.opcion2;
    s->input_mode = p.modoEntrada;
    const int resultado = ZBarcode_Encode(s, reinterpret_cast<const unsigned char*>(datos.constData()), int(datos.size()));
    if (resultado >= ZINT_ERROR) {
        r.estado = resultado;
        r.error = QString::fromUtf8(s->errtxt);
    }
    return r;
}

Codificacion falla(int estado, const QString& error)
{
    Codificacion c;
    c.estado = estado;
    c.error = error;
    return c;
}

bool soloDigitos(const QByteArray& d)
{
    for (char ch : d)
        if (ch < '0' || ch > '9')
            return false;
    return true;
}

} // namespace

const TipoCodigo* TipoPorNumero(int tipo)
{
    return tipo >= 0 && tipo < NumeroDeTipos() ? &kTipos[tipo] : nullptr;
}

int NumeroDeTipos()
{
    return int(std::size(kTipos));
}

Codificacion Codifica(const BarcodeParams& p)
{
    if (!TipoPorNumero(p.tipo))
        return falla(2, QStringLiteral("No such code type"));
    bool autoParidad = p.autoParidad != 0;
    QByteArray datos(p.texto, int(strnlen(p.texto, sizeof p.texto)));

    // The EAN and UPC lengths are the type's: zint alone would take a short
    // text for the other length of the family, and a full EAN-8 code for the
    // data of an EAN-13. A code of the full length carries its check digit,
    // which is verified; an empty one is no code, not a row of zeros.
    const int tipo = p.tipo;
    if (tipo == EAN13 || tipo == EAN8) {
        const int completo = kTipos[tipo].requeridos;
        if (datos.size() > completo)
            return falla(ZINT_ERROR_TOO_LONG, QStringLiteral("Input too long (%1 character maximum)").arg(completo));
        if (datos.size() == completo)
            autoParidad = false;
        if (!datos.isEmpty() && soloDigitos(datos))
            datos = datos.rightJustified(autoParidad ? completo - 1 : completo, '0');
    }
    // ITF-14 with its check digit given: zint takes the 13 data digits only,
    // so the given digit is compared with the one zint computes.
    QByteArray controlDado;
    if (tipo == ITF14 && datos.size() == 14) {
        controlDado = datos.right(1);
        datos.chop(1);
    } else if (tipo == ITF14 && !autoParidad) {
        return falla(ZINT_ERROR_TOO_LONG, QStringLiteral("ITF-14 needs 14 digits, its check digit included"));
    }

    const Peticion pet = peticion(tipo, autoParidad);
    Resultado r = encode(pet, datos);
    if (r.estado)
        return falla(r.estado, r.error);
    const zint_symbol* s = r.simbolo.get();

    Codificacion c;
    c.texto = QString::fromUtf8(reinterpret_cast<const char*>(s->text));
    if (!controlDado.isEmpty() && !c.texto.endsWith(QLatin1String(controlDado)))
        return falla(ZINT_ERROR_INVALID_CHECK, QStringLiteral("Invalid check digit '%1'").arg(QLatin1String(controlDado)));
    c.modulos.resize(size_t(std::max(0, s->width)));
    for (int x = 0; x < s->width; ++x)
        c.modulos[size_t(x)] = (s->encoded_data[0][x >> 3] >> (x & 7)) & 1;

    // A check character the engine added is printed only when ShowCheckDigit
    // asks for it: the text without it is the same data encoded without it.
    if (pet.opcion2 == 1 && !p.mostrarControl) {
        Peticion sin = pet;
        sin.opcion2 = 0;
        const Resultado r2 = encode(sin, datos);
        if (!r2.estado)
            c.texto = QString::fromUtf8(reinterpret_cast<const char*>(r2.simbolo->text));
    }
    return c;
}
