#pragma once
#include "catalogue/PantallaProcesoPrecios.h"

class QLineEdit;
class QPushButton;

// "Cambio de IVA manteniendo precios": recomputes the sale price without VAT
// so that the final price with the new rate equals the one with the current.
class ArticulosPreciosIVAFrm : public PantallaProcesoPrecios {
    Q_OBJECT
public:
    explicit ArticulosPreciosIVAFrm(QWidget* parent = nullptr);

    Q_INVOKABLE void BtnAplicar_Click();

private:
    QList<QLineEdit*> TxtValor; // 0 the current rate, 1 the new one
    QPushButton* BtnAplicar;
};
