#pragma once
#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

// "Coeficiente": this machine's sale coefficient (the percentage added to a
// purchase price to propose a sale price) and whether the proposal is
// rounded to whole units. Both live in the settings store and take effect
// in memory at once.
class ArticulosCoefFrm : public QDialog {
    Q_OBJECT
public:
    explicit ArticulosCoefFrm(QWidget* parent = nullptr);

    // Stores both values and closes; false (nothing stored, the dialog
    // stays) for a text that is not a number, which start-up could not read.
    Q_INVOKABLE bool BtnAceptar_Click();

protected:
    void showEvent(QShowEvent* evento) override;

private:
    QLineEdit* TxtOb;
    QCheckBox* ChkRedondeo;
    QPushButton* BtnAceptar;
    QPushButton* BtnCancelar;
    bool m_cargado = false;
};
