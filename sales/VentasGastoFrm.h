#pragma once
#include "core/ListaConCodigo.h"

#include <QDialog>
#include <QList>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "Generar Gasto": money paid out of the till. The sale screen sets mstrAnho
// and mlngNumTic (its current ticket, an empty placeholder), shows the dialog
// modally and reads Resultado(): empty when cancelled (Cancelar, Esc, the
// window's close button), otherwise the amount as shown, which means the
// ticket has become the pay-out and the sale screen must move on. Once the
// row is written the dialog ends as accepted whatever happens to the printing.
class VentasGastoFrm : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString mstrAnho MEMBER mstrAnho)
    Q_PROPERTY(qint32 mlngNumTic MEMBER mlngNumTic)
public:
    explicit VentasGastoFrm(QWidget* parent = nullptr);

    QString mstrAnho;
    qint32 mlngNumTic = 0;

    QString Resultado() const;

    // Checks, writes the pay-out, prints it and closes the dialog.
    Q_INVOKABLE void BtnAceptar_Click();

    QList<QLineEdit*> TxtOb; // 0 amount, 1 clerk, 2 payment method, 3 customer, 4 description
    QComboBox* CmbDep;
    QComboBox* CmbFPago;
    QComboBox* CmbCli;
    QComboBox* CmbCodDep;
    QComboBox* CmbCodFPago;
    QComboBox* CmbCodCli;
    QGroupBox* FraOp;
    QPushButton* BtnAceptar;
    QPushButton* BtnCancelar;

public slots:
    // Cancelar, Esc and the window's close button: nothing is written.
    void reject() override;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void Carga();
    void FormateaImporte();
    bool Intro(QObject* objeto);
    void Imprime();

    ListaConCodigo mListas[4]; // 1 clerk, 2 payment method, 3 customer
    QComboBox* mNombres[4] = {};
    bool mblnValidando = false;
};
