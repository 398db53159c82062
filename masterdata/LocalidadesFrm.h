#pragma once
#include "masterdata/MantenimientoFrm.h"

// The towns the party screens offer, kept by name alone.
class LocalidadesFrm : public MantenimientoFrm {
    Q_OBJECT
public:
    explicit LocalidadesFrm(QWidget* parent = nullptr);
};
