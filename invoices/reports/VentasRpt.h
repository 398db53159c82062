#pragma once
// The sales listing (VentasRpt) and the sales per clerk (VentaComercialRpt),
// A4 landscape, over the rows of ConsultaVentas: one ticket line per ticket
// (grouped by year and number, in arrival order) with its article lines
// below; expense tickets count negated. The per-clerk listing groups the
// tickets by clerk first, with each clerk's total.
#include "platform/Informe.h"

class VentasRpt : public Informe {
public:
    VentasRpt() : VentasRpt(false) {}

protected:
    explicit VentasRpt(bool porDependiente);
};

class VentaComercialRpt : public VentasRpt {
public:
    VentaComercialRpt() : VentasRpt(true) {}
};
