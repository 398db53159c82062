/*
 * Takes the shared name-list design for the towns table, changes one tool tip and leaves the rest
 * of the screen's work to MantenimientoFrm.
 */
#include "masterdata/LocalidadesFrm.h"

#include "core/Pantallas.h"
#include "masterdata/CamposMantenimiento.h"

REGISTRA_PANTALLA(LocalidadesFrm, [] { return new LocalidadesFrm; });

namespace {
DisenoMantenimiento disenoLocalidades()
{
    DisenoMantenimiento d = DisenoListaNombres(QStringLiteral("LocalidadesFrm"), QStringLiteral("LOCALIDADES"), QStringLiteral("LOCALIDAD"),
                                               QStringLiteral("Localidad"), 40);
    // A text here replaces the tip construye gave the button.
    d.ayudaImprimir = QStringLiteral("Imprime la selección actual");
    return d;
}
}

LocalidadesFrm::LocalidadesFrm(QWidget* parent) : MantenimientoFrm(disenoLocalidades(), parent) {}
