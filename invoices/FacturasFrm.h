#pragma once
#include "core/ListaConCodigo.h"
#include "core/PantallaLista.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class ArticulosBuscarFrm;
class QComboBox;
class QLineEdit;
class QPushButton;

// "Facturas emitidas": this till's invoices of a series between two dates,
// optionally with an article or of a customer, newest number first; opens
// one in the invoice window.
class FacturasFrm : public PantallaLista {
    Q_OBJECT
public:
    explicit FacturasFrm(QWidget* parent = nullptr);

    Q_INVOKABLE void BtnAceptar_Click();
    Q_INVOKABLE void BtnFactura_Click();
    // Checks box `indice` as on leaving it; false (told, focus kept) when wrong.
    Q_INVOKABLE bool TxtOb_Validate(int indice);
    Q_INVOKABLE void CmbCli_Click(int indice);
    void BuscaArticuloF3();
    const Recordset& resultado() const { return lista(); }

private:
    void CargaFacturas();

    QList<QLineEdit*> TxtOb;
    QComboBox* CmbCli;
    QComboBox* CmbCodCli;
    QComboBox* CmbSerie;
    QPushButton* BtnAceptar;
    QPushButton* BtnFactura;
    ListaConCodigo mCliente;
    QString m_serieBuscada;
    QPointer<ArticulosBuscarFrm> mBuscar;
};
