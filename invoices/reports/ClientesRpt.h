#pragma once
// The listing of customers (or, with a few objects changed, of suppliers),
// A4 landscape, over the rows of ConsultaTerceros.
#include "platform/Informe.h"

class ClientesRpt : public Informe {
public:
    ClientesRpt();
};
