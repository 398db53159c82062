#pragma once
#include "settings/ExportarDatos.h"

#include <QList>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// Writes chosen columns of ARTICULOS, PROVEEDORES or CLIENTES, filtered and
// sorted, to the table's ".txt" file in the program folder. A child window of
// the main window; it stays open after an export.
class ExportarFrm : public QWidget {
    Q_OBJECT
public:
    explicit ExportarFrm(QWidget* parent = nullptr);

    Q_INVOKABLE void CmbTabla_Click();
    Q_INVOKABLE void CmbCampos_Click();
    Q_INVOKABLE void BtnCampos_Click(int indice);
    Q_INVOKABLE void BtnExportar_Click();
    Q_INVOKABLE void BtnCerrar_Click();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void filtraValor();
    bool validaFecha();
    const ColumnaExportacion* columnaCondicion() const;

    QLabel* Label1;
    QComboBox* CmbTabla;
    QGroupBox* FraCampos;
    QListWidget* LstCampos1;
    QListWidget* LstCampos2;
    QComboBox* CmbOrden;
    QGroupBox* FraCond;
    QComboBox* CmbCampos;
    QComboBox* CmbOpt;
    QLineEdit* TxtOb;
    QListWidget* LstCond;
    QList<QPushButton*> BtnCampos;
    QComboBox* CmbSep;
    QCheckBox* ChkCabecera;
    QPushButton* BtnExportar;
    QPushButton* BtnCerrar;

    // The chosen table's columns (what the hidden type list held) and the
    // conditions, each beside its line in LstCond.
    QList<ColumnaExportacion> m_columnas;
    QList<CondicionExportacion> m_condiciones;
    bool m_validando = false; // the refusal of a date is on screen
};
