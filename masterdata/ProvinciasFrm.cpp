#include "masterdata/ProvinciasFrm.h"

#include "core/Pantallas.h"
#include "masterdata/CamposMantenimiento.h"

REGISTRA_PANTALLA(ProvinciasFrm, [] { return new ProvinciasFrm; });

namespace {
DisenoMantenimiento disenoProvincias()
{
    DisenoMantenimiento d;
    d.pantalla = QStringLiteral("ProvinciasFrm");
    d.tabla = QStringLiteral("PROVINCIAS");
    d.campos = {Obligatorio(0, QStringLiteral("PROVINCIA"), QStringLiteral("Provincia"), 30)};
    d.columnas = {{QStringLiteral("Provincia"), QStringLiteral("PROVINCIA")}};
    // Every province is listed, always by name.
    d.ordenFijo = QStringLiteral("PROVINCIA");
    d.limitaFilas = false;
    d.ordenable = false;
    d.exigeClave = true;
    d.faltanDatos = QStringLiteral(" está vacío. Los únicos campos que pueden quedar vacíos son los de color azul.");
    d.claveRepetidaSinIcono = true;
    d.soloInserta = true;
    return d;
}
}

ProvinciasFrm::ProvinciasFrm(QWidget* parent) : MantenimientoFrm(disenoProvincias(), parent) {}
