#pragma once
#include "core/TextoImpresion.h"

#include <QDialog>
#include <QList>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// The till closing: this till's pending tickets summed per payment method,
// the amount counted typed per method in the Caja column, and on
// confirmation the closing written and its report printed.
class CierreCajaFrm : public QDialog {
    Q_OBJECT
public:
    enum Columna { ColCod, ColFormaPago, ColApertura, ColCobros, ColPagos, ColTotal, ColCaja, NumColumnas };

    explicit CierreCajaFrm(QWidget* parent = nullptr);

    // Asks, writes the closing, prints its report and closes the screen (also F12).
    Q_INVOKABLE void BtnAceptar_Click();

    // The rows as loaded, with the counts committed so far.
    const std::vector<FilaCierre>& filas() const { return m_filas; }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;

private:
    void construye();
    void carga();
    void recargaConservandoRecuento();
    void llenaGrid();
    void ponTotales();
    void arqueoCiego();
    void colocaTotales();
    void entraCelda(int fila);
    void teclaEnGrid(const QString& texto);
    void muestraEditor();
    void confirmaEditor();
    void cancelaEditor();

    QTableWidget* Flx;
    QLineEdit* TxtValor;
    QLabel* LblTotales;
    QList<QLabel*> LblTotal;
    QWidget* m_barraTotales;
    QPushButton* BtnAceptar;
    QPushButton* BtnCancelar;

    std::vector<FilaCierre> m_filas;
    int m_filaDejada = -1; // grid row last left; -1 when none
    bool m_activado = false;
};
