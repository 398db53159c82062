#pragma once
#include "catalogue/PantallaProcesoPrecios.h"

class QLineEdit;
class QPushButton;

// "Modificación General de Precios": raises or lowers the sale price of a
// group of articles, or of all, by one percentage.
class ArticulosPreciosFrm : public PantallaProcesoPrecios {
    Q_OBJECT
public:
    explicit ArticulosPreciosFrm(QWidget* parent = nullptr);

    // The run with the sign "+" (true) or "-".
    Q_INVOKABLE void ModificaPrecios(bool aumento);

private:
    QLineEdit* TxtCtd;
    QPushButton* BtnDismin;
    QPushButton* BtnAumen;
};
