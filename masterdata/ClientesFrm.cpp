/*
 * Describes the customers screen as data and leaves the work to MantenimientoFrm. The design comes
 * from DisenoTercero and is completed here with the protection of the first customer.
 */
#include "masterdata/ClientesFrm.h"

#include "core/Pantallas.h"
#include "masterdata/DisenoTerceros.h"

REGISTRA_PANTALLA(ClientesFrm, [] { return new ClientesFrm; });

namespace {
DisenoMantenimiento disenoClientes()
{
    DisenoMantenimiento d = DisenoTercero({QStringLiteral("ClientesFrm"), QStringLiteral("CLIENTES"), QStringLiteral("COD_CLIENTE"),
                                           QStringLiteral("APELLIDOS"), QStringLiteral("Apellidos/RS"),
                                           QStringLiteral("Ese APELLIDO/RS ya existe."), 60, true});
    // The limit is inclusive, so 1 covers customer 1. The two texts below are for a refused change
    // and a refused deletion.
    d.protegidasHasta = 1;
    d.noSePuedeEditar = QStringLiteral("Este cliente no se puede cambiar ya que es necesario para el funcionamiento del programa.");
    d.noSePuedeBorrar = QStringLiteral("Este cliente no se puede borrar ya que es necesario para el funcionamiento del programa.");
    return d;
}
}

ClientesFrm::ClientesFrm(QWidget* parent) : MantenimientoFrm(disenoClientes(), parent) {}
