#pragma once
#include "catalogue/PreciosMod.h"
#include "masterdata/MantenimientoFrm.h"
#include "platform/Importe.h"

#include <functional>

class ListaBuscada;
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
    QPushButton* BtnEntrada = nullptr;

    // Prints one label; the reason on failure, empty when printed. The
    // program's single-label printing unless a test puts another.
    std::function<QString(const QString& codigo, const QString& descripcion, const Importe& precio)> mImprimeEtiqueta;

    // The label of the article shown: its stored code, description and
    // final price. A failure is reported and the screen stays as it was.
    void ImprimeCodBarrasArticulo();
    // Goods receipt, with the code of the code box typed into it.
    void AbreEntrada();

protected:
    void Nuevo() override;
    void Editar() override;
    void Grabar() override;
    bool CompruebaRegistro() override;
    void PreparaRegistro(RegistroMantenimiento& registro, QStringList& ademas) override;
    void Anular() override;
    void CambiaFila() override;
    bool PulsaTecla(int tecla, Qt::KeyboardModifiers modificadores) override;
    bool Valida(QLineEdit* caja) override;
    bool ClaveAutomatica() const override;
    QString NuevaClave() override;
    void BotonPropio(const QString& clave) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void llenaListas();
    void muestraProveedor();
    void eligeIVA();
    void quitaImpuestos();
    void muestraFinal(double importe);
    void muestraFinalTecleo();
    double precioVenta(bool* hay = nullptr) const;
    void activaImprimirCB();
    void muestraAyudaIVA(bool ayuda);
    void poneVenta(const QString& precio);

    QComboBox* CmbCodIVA = nullptr;
    QComboBox* CmbCodProv = nullptr;
    ListaBuscada* mProveedores = nullptr;
    QList<QLabel*> LblDato;
    QPushButton* BtnCoef = nullptr;
    QAction* ImprimirCB = nullptr;
    QAction* SepImprCB = nullptr;
    QList<QLabel*> LblAyuda; // Label1..Label4, read while the grid is hidden
    double mIVA = 0;
    double mRE = 0;
    bool mblnCtrlDPulsado = false;
    CodigoAutomatico mCodigoAutomatico; // the automatic code of this insert, once read
};
