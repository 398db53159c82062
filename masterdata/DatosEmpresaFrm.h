#pragma once
#include "masterdata/DatosEmpresaDatos.h"

#include <QDialog>
#include <QList>

class QLabel;
class QLineEdit;
class QPushButton;

// The shop's own data, one row of DATOS_EMPRESA, edited in a small modal
// dialog. "&Aceptar" (Enter) stores and closes; "&Salir" (Esc) closes.
class DatosEmpresaFrm : public QDialog {
    Q_OBJECT
public:
    explicit DatosEmpresaFrm(QWidget* parent = nullptr);

    Q_INVOKABLE void BtnAceptar_Click();

private:
    void carga();
    CamposEmpresa campos() const;

    QList<QLineEdit*> Txts;
    QList<QLabel*> Lbls;
    QPushButton* BtnAceptar;
    QPushButton* BtnSalir;
};
