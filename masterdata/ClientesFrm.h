#pragma once
#include "masterdata/MantenimientoFrm.h"

// The customers. Customer 1, the counter customer every new ticket carries,
// is neither changed nor deleted here.
class ClientesFrm : public MantenimientoFrm {
    Q_OBJECT
public:
    explicit ClientesFrm(QWidget* parent = nullptr);
};
