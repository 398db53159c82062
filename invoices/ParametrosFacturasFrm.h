#pragma once
#include <QDialog>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QWidget;

// "Configuración de las Facturas": the footer phrase, whether it prints and
// whether the logo replaces the shop's data. Saving also puts the values in
// memory, so the next invoice shown uses them.
class ParametrosFacturasFrm : public QDialog {
    Q_OBJECT
public:
    explicit ParametrosFacturasFrm(QWidget* parent = nullptr);

    Q_INVOKABLE void BtnGrabar_Click();
    Q_INVOKABLE void ChkLogo_Click();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void carga();

    QPlainTextEdit* Txts0;
    QCheckBox* ChkIncluir;
    QCheckBox* ChkLogo;
    QPushButton* BtnGrabar;
    QPushButton* BtnSalir;
    QWidget* m_notas;
};
