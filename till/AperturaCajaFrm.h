#pragma once
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// The till's opening float: shows the stored amount and replaces it.
class AperturaCajaFrm : public QDialog {
    Q_OBJECT
public:
    explicit AperturaCajaFrm(QWidget* parent = nullptr);

    Q_INVOKABLE void BtnAceptar_Click();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void carga();

    QLabel* LblOb;
    QLineEdit* TxtOb;
    QPushButton* BtnAceptar;
    QPushButton* BtnCancel;
};
