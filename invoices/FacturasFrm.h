#pragma once
#include "platform/Recordset.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class ArticulosBuscarFrm;
class ListaBuscada;
class ModeloRecordset;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTableView;

// "Facturas emitidas": this till's invoices of a series between two dates,
// optionally with an article or of a customer, newest number first; opens
// one in the invoice window.
class FacturasFrm : public QWidget {
    Q_OBJECT
public:
    explicit FacturasFrm(QWidget* parent = nullptr);

    Q_INVOKABLE void BtnAceptar_Click();
    Q_INVOKABLE void BtnFactura_Click();
    // Checks box `indice` as on leaving it; false (told, focus kept) when wrong.
    Q_INVOKABLE bool TxtOb_Validate(int indice);
    Q_INVOKABLE void CmbCli_Click(int indice);
    void BuscaArticuloF3();
    const Recordset& resultado() const { return m_rs; }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void CargaFacturas();

    QList<QLineEdit*> TxtOb;
    QComboBox* CmbCli;
    QComboBox* CmbCodCli;
    ListaBuscada* mClientes;
    QComboBox* CmbSerie;
    QTableView* DBGridDatos;
    ModeloRecordset* m_modelo;
    QPushButton* BtnAceptar;
    QPushButton* BtnFactura;
    QPushButton* BtnCerrar;
    Recordset m_rs;
    QString m_serieBuscada;
    QPointer<ArticulosBuscarFrm> mBuscar;
    bool m_validando = false;
};
