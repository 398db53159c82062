#pragma once
#include "core/PantallaLista.h"

class QComboBox;
class QPushButton;

// "Anular Última Factura Realizada": the five newest invoices of this till,
// this year and the chosen series; cancels the newest, or opens one.
class FacturasAnularFrm : public PantallaLista {
    Q_OBJECT
public:
    explicit FacturasAnularFrm(QWidget* parent = nullptr);

    Q_INVOKABLE void BtnAceptar_Click();
    Q_INVOKABLE void BtnFactura_Click();
    Q_INVOKABLE void CargaUltimasFacturas();

private:
    QComboBox* CmbSerie;
    QPushButton* BtnAceptar;
    QPushButton* BtnFactura;
};
