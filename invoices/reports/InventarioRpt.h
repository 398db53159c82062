#pragma once
// The inventory, A4 portrait, over the rows of ConsultaInventario: prices,
// margin, stock and the stock's value at purchase price, with totals.
#include "platform/Informe.h"

class InventarioRpt : public Informe {
public:
    InventarioRpt();
};
