#pragma once
#include "masterdata/MantenimientoFrm.h"

// The province names the party screens offer, kept by name alone.
class ProvinciasFrm : public MantenimientoFrm {
    Q_OBJECT
public:
    explicit ProvinciasFrm(QWidget* parent = nullptr);
};
