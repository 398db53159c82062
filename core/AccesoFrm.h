#pragma once
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// The password prompt. Its caller sets gstrClaveComparar, shows it modally,
// reads gblnClaveCorrecta and then sets it back to false.
class AccesoFrm : public QDialog {
    Q_OBJECT
public:
    explicit AccesoFrm(QWidget* parent = nullptr);

    // "&Aceptar": accepts the typed text when it equals gstrClaveComparar
    // exactly; otherwise says so and lets the user try again.
    Q_INVOKABLE void BtnAceptar_Click();
    // "&Cancelar" (and Esc, and the close box): a refusal.
    Q_INVOKABLE void BtnCancel_Click();

    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;

private:
    QLabel* Label1;
    QLineEdit* TxtClave;
    QPushButton* BtnAceptar;
    QPushButton* BtnCancel;
};

// True when the user may go on: at once when the installation has no
// password (gstrPalabraClave ""), otherwise when the user typed it in the
// password dialog. False when the user cancelled or closed the dialog.
bool PideClave();
