#pragma once
// Which menu entries ask for the program password before they open, as the
// ACCESO_* settings choose. Pure decisions: the caller asks (PideClave) when
// DebePedirClave says so. With no password set PideClave lets everyone
// through, so the settings only matter once a password exists.

enum class Menu { Aplicacion, Datos, Movimientos, Informes, Otros, Listados, Copia, Ventana, Ayuda };

// The entries of the Aplicación menu have no index of their own; these
// numbers stand for them.
namespace EntradaAplicacion {
enum : int { Datos = 0, Config = 1, Config2 = 2, Impresora = 3, Facturas = 4, AbrirCajon = 5, Salir = 6 };
}

// The ACCESO_* settings (PARAMETROS columns of the same names).
struct AjustesAcceso {
    bool articulos = false;
    bool clientes = false;
    bool proveedores = false;
    bool ventas = false;
    bool entradaMercancia = false;
    bool caja = false;
    bool anularFacturas = false;
    bool verTickets = false;
    bool verCajas = false;
    bool exportar = false;
    bool informes = false;
    bool soloVentas = false;
};

// The settings as start-up loaded them.
AjustesAcceso AjustesAccesoActuales();

// True when the entry `indice` of `menu` must ask for the password first.
// The Listados menu asks once for all its entries, whatever the index.
bool DebePedirClave(Menu menu, int indice, const AjustesAcceso& a);
