#pragma once
#include "masterdata/MantenimientoFrm.h"

// The VAT types and their rates.
class TiposIVAFrm : public MantenimientoFrm {
    Q_OBJECT
public:
    explicit TiposIVAFrm(QWidget* parent = nullptr);
};
