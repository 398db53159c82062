#pragma once
// The shared state of the program: the one connection, the program folder,
// this till, and every setting read once at start-up (CargaParametros*).
// Screens read the fields directly.
#include "platform/Conexion.h"

#include <QString>
#include <array>
#include <memory>

extern std::unique_ptr<Conexion> gConexion;
extern QString gstrRuta;                 // program folder, ending in "/"
extern QString gstrDependienteActual;    // current clerk
extern QString gstrPalabraClave;         // program password in clear; "" = none
extern QString gstrClaveComparar;        // the password prompt's expected text
extern bool gblnClaveCorrecta;           // the password prompt's result

// Application settings (PARAMETROS and two per-user values).
extern bool gblnOpcionImprimir;
extern int gintMaxRows;
extern bool gblnImprimirTickets;
extern bool gblnMostrarTotal;
extern bool gblnImprimirCopiaTicket;
extern bool gblnDtoTicket;
extern bool gblnSeparacionArt;
extern bool gblnPreguntaImprimirTicket;
extern bool gblnPrecioModificable;
extern bool gblnArqueoCiego;
extern bool gblnAnularTickets;
extern bool gblnAvisarStock;
extern bool gblnPrecioCodBarras;
extern bool gblnCodArtAuto;
extern QString gstrFormatoArt;
extern int gintCantidadVentaDefecto;
extern QString gstrFormaPagoDefecto;
extern QString gstrDependienteDefecto;
extern QString gstrClienteDefecto;
extern int gintLineasParaCorte;
extern QString gstrFraseFinal;
extern QString gstrFraseFinal2;
extern QString gstrOpcionIVA;
extern QString gstrOpcionCIF;
extern QString gstrOpcionTicket;
extern bool gblnIVADesglosado;
extern QString gstrFrasePieFactura;
extern bool gblnPieFactura;
extern bool gblnLogoFactura;
extern bool gblnAccesoArticulos;
extern bool gblnAccesoClientes;
extern bool gblnAccesoProveedores;
extern bool gblnAccesoExportar;
extern bool gblnAccesoInformes;
extern bool gblnAccesoVerTickets;
extern bool gblnAccesoEntradaMercancia;
extern bool gblnAccesoVentas;
extern bool gblnAccesoCaja;
extern bool gblnAccesoVerCajas;
extern bool gblnAccesoSoloVentas;
extern bool gblnAccesoAnularFacturas;

// Machine and hardware settings (per-user values and PARAMETROS_HARD).
extern double gsngCoefVenta;
extern bool gblnCoefVentaRedondeo;
extern int gbytNumCaja;
extern QString gstrPuertoImpresion;
extern QString gstrParametrosPuertoImpresion;
extern QString gstrPuertoCajon;
extern QString gstrParametrosPuertoCajon;
extern std::array<QString, 6> gstrCodigosCajon; // indices 1 to 5
extern int gintTamanoFuenteUSB;

// Puts every field back to its start value (False, 0, ""); tests use it.
void ReiniciaConfiguracion();
