#pragma once
#include "platform/Recordset.h"

#include <QWidget>

class QComboBox;
class QPushButton;
class QTableView;
class ModeloRecordset;

// "Anular Última Factura Realizada": the five newest invoices of this till,
// this year and the chosen series; cancels the newest, or opens one.
class FacturasAnularFrm : public QWidget {
    Q_OBJECT
public:
    explicit FacturasAnularFrm(QWidget* parent = nullptr);

    Q_INVOKABLE void BtnAceptar_Click();
    Q_INVOKABLE void BtnFactura_Click();
    Q_INVOKABLE void CargaUltimasFacturas();
    const Recordset& lista() const { return m_rs; }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    Recordset m_rs;
    QComboBox* CmbSerie;
    QTableView* DBGridDatos;
    ModeloRecordset* m_modelo;
    QPushButton* BtnAceptar;
    QPushButton* BtnFactura;
    QPushButton* BtnCerrar;
};
