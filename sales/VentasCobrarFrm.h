#pragma once
#include "core/ListaConCodigo.h"

#include <QDialog>
#include <QList>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// Checkout of the ticket being rung up. The sale screen sets the inputs
// (mblnValeDto, mstrAnho, mlngNumTic, mstrTotalVenta, mblnModificando), shows
// the dialog modally, reads the results and deletes it:
// - ImporteEntregado(): empty when the checkout was cancelled (Cancelar, Esc,
//   the window's close button); otherwise the amount tendered "#,##0.00";
// - Cambio(): the change as shown;
// - FacturaPedida(), Abono(): the invoice choices;
// - mstrNumFactura: the invoice made, "" when none.
// Aceptar stores the sale (and a voucher set) in one transaction; once that
// is committed the checkout is accepted whatever happens to the drawer, the
// printing, the total window or the invoice.
class VentasCobrarFrm : public QDialog {
    Q_OBJECT
    Q_PROPERTY(bool mblnValeDto MEMBER mblnValeDto)
    Q_PROPERTY(QString mstrAnho MEMBER mstrAnho)
    Q_PROPERTY(qint32 mlngNumTic MEMBER mlngNumTic)
    Q_PROPERTY(QString mstrNumFactura MEMBER mstrNumFactura)
public:
    explicit VentasCobrarFrm(QWidget* parent = nullptr);

    bool mblnValeDto = false;   // a discount-voucher sale
    QString mstrAnho;           // the ticket's year
    qint32 mlngNumTic = 0;      // the ticket's number
    QString mstrNumFactura;     // out: the invoice made
    QString mstrTotalVenta;     // the sale screen's total, as it shows it
    bool mblnModificando = false; // the sale screen is modifying a sold ticket

    QString ImporteEntregado() const;
    QString Cambio() const;
    bool FacturaPedida() const;
    bool Abono() const;

    Q_INVOKABLE void BtnAceptar_Click();
    Q_INVOKABLE void BtnNuevo_Click();
    // F9: the customer picker by tax id.
    void BuscaPorDNI();
    // The customer of `codigo` chosen, as if typed in its box.
    void muestraCliente(const QString& codigo);

    QList<QLineEdit*> TxtOb; // 0 tendered, 1 clerk, 2 payment method, 3 customer, 4 voucher
    QComboBox* CmbDep;
    QComboBox* CmbFPago;
    QComboBox* CmbCli;
    QComboBox* CmbCodDep;
    QComboBox* CmbCodFPago;
    QComboBox* CmbCodCli;
    QLabel* LblTotal;
    QLabel* LblCambio;
    QLabel* LblTotal2;
    QGroupBox* FraOp;
    QCheckBox* ChkFactura;
    QCheckBox* ChkAbono;
    QCheckBox* ChkRegalo;
    QPushButton* BtnNuevo;
    QPushButton* BtnAceptar;
    QPushButton* BtnCancelar;

public slots:
    // Cancelar, Esc and the window's close button: nothing is stored.
    void reject() override;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void Carga();
    void LlenaListas();
    bool ValidaCodigo(int indice);
    void FormateaImporte(QLineEdit* caja);
    void CambiaEntregado();
    void CambiaVale();
    bool Tecla(QObject* objeto, class QKeyEvent* tecla);
    bool Intro(QObject* objeto);
    void TrasGrabar();
    void Imprime(bool regalo);
    void MuestraTotal();

    QList<QLabel*> LblOb;
    QList<QLabel*> Lbls;
    ListaConCodigo mListas[4]; // 1 clerk, 2 payment method, 3 customer
    QComboBox* mNombres[4] = {};
    bool mblnValidando = false;
};
