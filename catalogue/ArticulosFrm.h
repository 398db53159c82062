#pragma once
#include "catalogue/PreciosMod.h"
#include "masterdata/MantenimientoFrm.h"

class QComboBox;
class QLabel;
class QPushButton;

// The catalogue: the articles with their prices, VAT type, stock, supplier,
// delisting and dates, on the maintenance screen. The sale price can be
// proposed from the purchase price (the sale coefficient) or freed of its
// taxes (Ctrl+D in the VAT list); the final price is shown beside it.
class ArticulosFrm : public MantenimientoFrm {
    Q_OBJECT
public:
    explicit ArticulosFrm(QWidget* parent = nullptr);

    QComboBox* CmbIVA = nullptr;
    QComboBox* CmbProv = nullptr;
    QLabel* LblPFinal = nullptr;

protected:
    void Nuevo() override;
    void Editar() override;
    void Grabar() override;
    void Anular() override;
    void CambiaFila() override;
    bool PulsaTecla(int tecla, Qt::KeyboardModifiers modificadores) override;
    bool Valida(QLineEdit* caja) override;
    bool ClaveAutomatica() const override;
    QString NuevaClave() override;

private:
    void llenaListas();
    void eligeIVA();
    void quitaImpuestos();
    void muestraFinal(double importe);
    void muestraFinalTecleo();
    double precioVenta(bool* hay = nullptr) const;

    QComboBox* CmbCodIVA = nullptr;
    QComboBox* CmbCodProv = nullptr;
    QList<QLabel*> LblDato;
    QPushButton* BtnCoef = nullptr;
    double mIVA = 0;
    double mRE = 0;
    bool mblnCtrlDPulsado = false;
    CodigoAutomatico mCodigoAutomatico; // the automatic code of this insert, once read
};
