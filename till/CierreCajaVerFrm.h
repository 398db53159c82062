#pragma once
#include "core/ListaConCodigo.h"
#include "core/PantallaLista.h"

#include <QList>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "Cierres de Caja": this till's stored closings between two days, optionally
// of one payment method, with the sums of the rows listed; any closing can be
// printed again as it was stored. It writes nothing.
class CierreCajaVerFrm : public PantallaLista {
    Q_OBJECT
public:
    explicit CierreCajaVerFrm(QWidget* parent = nullptr);

    // "&Buscar": both dates filled, the list is searched again.
    Q_INVOKABLE void BtnAceptar_Click();
    // "&Imprimir  (F12)" and a double click: the current row's closing, whole.
    Q_INVOKABLE void BtnImprimir_Click();
    // The list for the dates and method in the boxes; nothing when a date is missing.
    void CargaCierres();

    QList<QLineEdit*> TxtOb; // 0 from, 1 to
    QLineEdit* TxtPres;      // payment method code
    QComboBox* CmbFPago;
    QComboBox* CmbCodFPago;
    QList<QLabel*> LblTotal;  // Apertura, Cobros, Pagos, Total, Caja, Descuadre
    QPushButton* BtnAceptar;
    QPushButton* BtnImprimir;

private:
    void carga();
    bool validaFecha(int indice);
    void ponSumas(const QStringList& sumas);

    ListaConCodigo mFormaPago;
};
