#pragma once
// Article statistics, A4 portrait, over the rows of ConsultaEstadisticas:
// cost, sales, units and profit per article, with their totals.
#include "platform/Informe.h"

class StatsRpt : public Informe {
public:
    StatsRpt();
};
