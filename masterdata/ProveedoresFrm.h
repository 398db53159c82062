#pragma once
#include "masterdata/MantenimientoFrm.h"

// The suppliers; none is built in.
class ProveedoresFrm : public MantenimientoFrm {
    Q_OBJECT
public:
    explicit ProveedoresFrm(QWidget* parent = nullptr);
};
