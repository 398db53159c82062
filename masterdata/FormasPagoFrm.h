#pragma once
#include "masterdata/MantenimientoFrm.h"

// The payment methods; methods 1 and 2 are built in and stay as they are.
class FormasPagoFrm : public MantenimientoFrm {
    Q_OBJECT
public:
    explicit FormasPagoFrm(QWidget* parent = nullptr);
};
