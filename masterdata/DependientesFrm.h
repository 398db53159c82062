#pragma once
#include "masterdata/MantenimientoFrm.h"

// The shop's clerks. Clerk 0, the clerk of a ticket still being rung up, is
// never shown here and never taken as a new code.
class DependientesFrm : public MantenimientoFrm {
    Q_OBJECT
public:
    explicit DependientesFrm(QWidget* parent = nullptr);
};
