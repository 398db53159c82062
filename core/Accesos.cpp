/*
 * Decides which menu entries ask for the password. One function gathers the global gblnAcceso*
 * flags into a struct, and the other answers from that struct alone, so the same menu, index and
 * settings give the same answer whatever the globals hold by then.
 */
#include "core/Accesos.h"
#include "core/ConfiguracionAplicacion.h"

// Returns a copy, so later changes to the globals don't reach a struct already handed out. A field
// not assigned here would keep its default of false.
AjustesAcceso AjustesAccesoActuales()
{
    AjustesAcceso a;
    a.articulos = gblnAccesoArticulos;
    a.clientes = gblnAccesoClientes;
    a.proveedores = gblnAccesoProveedores;
    a.ventas = gblnAccesoVentas;
    a.entradaMercancia = gblnAccesoEntradaMercancia;
    a.caja = gblnAccesoCaja;
    a.anularFacturas = gblnAccesoAnularFacturas;
    a.verTickets = gblnAccesoVerTickets;
    a.verCajas = gblnAccesoVerCajas;
    a.exportar = gblnAccesoExportar;
    a.informes = gblnAccesoInformes;
    a.soloVentas = gblnAccesoSoloVentas;
    return a;
}

bool DebePedirClave(Menu menu, int indice, const AjustesAcceso& a)
{
    // "Only selling stays free": every guarded entry also asks under
    // ACCESO_SOLOVENTAS, except the sale screen itself.
    const bool solo = a.soloVentas;
    // An index has meaning only within its menu: 20 depends on solo alone under Datos, on
    // anularFacturas or solo under Movimientos, and on verCajas or solo under Informes. An index
    // that an inner switch doesn't list opens without asking, so a new guarded entry needs its own
    // case.
    switch (menu) {
    case Menu::Aplicacion:
        switch (indice) {
        case EntradaAplicacion::Datos:
        case EntradaAplicacion::Config:
        case EntradaAplicacion::Config2:
            return true; // the settings and the shop's data always ask
        default:
            return false;
        }
    case Menu::Datos:
        switch (indice) {
        case 0: case 40: case 45: case 50: return a.articulos || solo;
        case 5: return a.clientes || solo;
        case 7: return a.proveedores || solo;
        case 10: case 15: case 20: case 25: case 30: return solo;
        // Either of two settings guards this entry: with only ventas on, 60 asks while 0 doesn't.
        case 60: return a.articulos || a.ventas || solo;
        default: return false;
        }
    case Menu::Movimientos:
        switch (indice) {
        case 5: return a.entradaMercancia || solo;
        // solo is left out on purpose: with soloVentas alone on, this entry stays free while 5, 15
        // and 20 ask.
        case 10: return a.ventas;
        case 15: return a.caja || solo;
        case 20: return a.anularFacturas || solo;
        default: return false; // 0: the till's opening float never asks
        }
    case Menu::Informes:
        switch (indice) {
        case 10: case 15: case 25: return a.verTickets || solo;
        case 20: return a.verCajas || solo;
        default: return false;
        }
    case Menu::Otros:
        switch (indice) {
        case 0: return solo;
        case 20: case 25: return a.exportar || solo;
        default: return false;
        }
    case Menu::Listados:
        return a.informes || solo;
    case Menu::Copia:
    case Menu::Ventana:
    case Menu::Ayuda:
        return false;
    }
    // Reached only if menu holds a value outside the enumeration, since each Menu value returns
    // above.
    return false;
}
