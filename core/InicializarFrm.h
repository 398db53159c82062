#pragma once
#include <QDialog>
#include <QList>

class QCheckBox;
class QComboBox;
class QPushButton;
struct ReinicioArticulos;

// The data reset: empties the chosen tables and resets article data for all
// articles at once. Statements run one by one, without a transaction.
class InicializarFrm : public QDialog {
    Q_OBJECT
public:
    explicit InicializarFrm(QWidget* parent = nullptr);

    // "&Borrar": checks the selection and deletes it.
    Q_INVOKABLE void BtnGrabar_Click();
    Q_INVOKABLE void BtnStocks_Click();
    Q_INVOKABLE void BtnStats_Click();
    Q_INVOKABLE void BtnBajas_Click();
    Q_INVOKABLE void BtnIVA_Click();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void casillaCambiada(int indice, bool marcada);
    void reinicia(const ReinicioArticulos& r);
    void llenaTiposIVA();

    QList<QCheckBox*> Chk; // by index: Artículos, Clientes, Proveedores, Ventas, Facturas
    QPushButton* BtnGrabar;
    QPushButton* BtnSalir;
    QPushButton* BtnStocks;
    QPushButton* BtnStats;
    QPushButton* BtnBajas;
    QPushButton* BtnIVA;
    QComboBox* CmbIVA;
    QComboBox* CmbCodIVA;
};
