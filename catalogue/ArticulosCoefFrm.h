#pragma once
#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

// "Coeficiente": this machine's sale coefficient (the percentage added to a
// purchase price to propose a sale price) and whether the proposal is rounded
// to whole units. Stored in the settings and changed in memory at once.
class ArticulosCoefFrm : public QDialog {
    Q_OBJECT
public:
    explicit ArticulosCoefFrm(QWidget* parent = nullptr);

    // Stores both values and closes; a text that is not a number is refused
    // and nothing is stored, so start-up always reads back what was kept.
    Q_INVOKABLE void BtnAceptar_Click();

private:
    QLineEdit* TxtOb;
    QCheckBox* ChkRedondeo;
    QPushButton* BtnAceptar;
    QPushButton* BtnCancelar;
};
