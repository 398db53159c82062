/*
 * Registers the supplier screen and hands the common maintenance screen a design for PROVEEDORES,
 * keyed by COD_PROVEEDOR; nothing is overridden here, so browsing, editing and saving are the base
 * class's.
 */
#include "masterdata/ProveedoresFrm.h"

#include "core/Pantallas.h"
#include "masterdata/DisenoTerceros.h"

REGISTRA_PANTALLA(ProveedoresFrm, [] { return new ProveedoresFrm; });

namespace {
DisenoMantenimiento disenoProveedores()
{
    return DisenoTercero({QStringLiteral("ProveedoresFrm"), QStringLiteral("PROVEEDORES"), QStringLiteral("COD_PROVEEDOR"),
                          QStringLiteral("RAZON_SOCIAL"), QStringLiteral("Razón Social"),
                          QStringLiteral("Esa RAZÓN SOCIAL ya existe."), 80, false});
}
}

ProveedoresFrm::ProveedoresFrm(QWidget* parent) : MantenimientoFrm(disenoProveedores(), parent) {}
