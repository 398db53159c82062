#include "masterdata/LocalidadesFrm.h"

#include "core/Pantallas.h"
#include "masterdata/CamposMantenimiento.h"

REGISTRA_PANTALLA(LocalidadesFrm, [] { return new LocalidadesFrm; });

namespace {
DisenoMantenimiento disenoLocalidades()
{
    DisenoMantenimiento d;
    d.pantalla = QStringLiteral("LocalidadesFrm");
    d.tabla = QStringLiteral("LOCALIDADES");
    d.campos = {Obligatorio(0, QStringLiteral("LOCALIDAD"), QStringLiteral("Localidad"), 40)};
    d.columnas = {{QStringLiteral("Localidad"), QStringLiteral("LOCALIDAD")}};
    // Every town is listed, always by name.
    d.ordenFijo = QStringLiteral("LOCALIDAD");
    d.limitaFilas = false;
    d.ordenable = false;
    d.exigeClave = true;
    d.faltanDatos = QStringLiteral(" está vacío. Los únicos campos que pueden quedar vacíos son los de color azul.");
    d.claveRepetidaSinIcono = true;
    d.soloInserta = true;
    d.ayudaImprimir = QStringLiteral("Imprime la selección actual");
    return d;
}
}

LocalidadesFrm::LocalidadesFrm(QWidget* parent) : MantenimientoFrm(disenoLocalidades(), parent) {}
