#pragma once
// The invoice document: FacturaRpt on a whole A4 page, FacturaCortaRpt on a
// square half page of 150 x 150 mm. Both hold the same objects under the
// same names; the screens fill their texts and hand them the ticket's lines
// as five columns: code, description, quantity, unit price, line amount.
#include "platform/Informe.h"

#include <vector>

// One rate of an invoice whose lines are at several, as its texts print.
struct FilaDesgloseIVA {
    QString rotulo; // "IVA 21 %"
    QString base, iva;
    QString re; // empty: no surcharge at this rate
};

class FacturaRpt : public Informe {
public:
    FacturaRpt() : FacturaRpt(false) {}

    // A row per rate above the totals band, in the columns of its cells:
    // base, rate and tax, surcharge. The band and the footer phrase move
    // down to make room.
    void DesglosaTotales(const std::vector<FilaDesgloseIVA>& filas);

    // The format event of the report header: with the logo setting on, the
    // picture "Logo.bmp" of the program folder goes into PicLogo; a picture
    // that cannot be loaded is told and the report goes on without it.
    void Section1_Format();

protected:
    explicit FacturaRpt(bool corta);
};

class FacturaCortaRpt : public FacturaRpt {
public:
    FacturaCortaRpt() : FacturaRpt(true) {}
};
