#pragma once
// The application settings of the whole installation (the one row of
// PARAMETROS) and the two ticket options of this machine (settings store
// values DtoTicket and SeparacionArt): their checks and their storing.
#include <QString>
#include <array>

class Conexion;

// What the settings screen holds when "&Grabar" is pressed, as typed.
struct ValoresParametros {
    QString palabraClave;  // in clear
    QString repeticion;    // the password typed again
    QString maxRows;
    QString cantidadVenta;
    QString dependiente;   // codes; "" = none
    QString formaPago;
    QString cliente;
    QString formatoArt;
    QString lineasCorte;
    QString fraseFinal;
    QString fraseFinal2;
    QString opcionIVA;
    QString opcionCIF;
    QString opcionTicket;
    std::array<QString, 4> papel; // rows, columns, width, height (regional decimals)
    bool imprimirTickets = false;
    bool mostrarTotal = false;
    bool copiaTicket = false;
    bool ivaDesglosado = false;
    bool precioCodBarras = false;
    // Option pairs: true when the first button ("Preguntar" / "Si") is selected.
    bool preguntaImprimir = false;
    bool precioModificable = false;
    bool arqueoCiego = false;
    bool anularTickets = false;
    bool avisarStock = false;
    bool codArtAuto = false;
    // ACCESO_* in the order of ColumnasAcceso().
    std::array<bool, 12> acceso{};
    bool dtoTicket = false;
    bool separacionArt = false;
};

// ACCESO_ARTICULOS ... ACCESO_ANULAR_FACTURAS, in the order of the check boxes.
const std::array<const char*, 12>& ColumnasAcceso();

// The first failed check's message, in the order the screen tests them, or
// "" when every check passes.
QString CompruebaParametros(const ValoresParametros& v);

// The note shown on every save while automatic article codes are on.
QString NotaCodigosAutonumericos();

// The one statement: an insert when the table was empty at load, otherwise
// an update of every row. Texts go in exactly as typed, the password
// scrambled. The invoice settings' columns are left alone, except that a new
// row gets PIE_FACTURA and LOGO_FACTURA 'N' (FRASE_PIE_FACTURA stays Null). Throws ErrorBD when a value cannot be written (a number that is
// not one, a password that cannot be scrambled).
QString SentenciaParametros(const ValoresParametros& v, bool insertar);

// Writes the row (inserted when the table has none now, otherwise every row
// set) and the two values of the settings store, then sets
// gblnDtoTicket and gblnSeparacionArt. When the store cannot be written the
// row is not written either. Throws ErrorBD.
void GrabaParametros(Conexion& conexion, const ValoresParametros& v);
