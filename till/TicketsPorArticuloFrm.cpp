/*
 * Selects the shared screen's article mode by passing true to its constructor.
 */
#include "till/TicketsPorArticuloFrm.h"

#include "core/Pantallas.h"

REGISTRA_PANTALLA(TicketsPorArticuloFrm, [] { return new TicketsPorArticuloFrm; });

TicketsPorArticuloFrm::TicketsPorArticuloFrm(QWidget* parent)
    : TicketsFrm(true, parent)
{
}
