#pragma once
#include <QList>
#include <QWidget>

class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

// Loads ARTICULOS.txt, PROVEEDORES.txt or CLIENTES.txt from the program
// folder into its table: the user picks the fields the file holds, in file
// order, the separator and what a failing line does. A child window of the
// main window; it stays open after a run.
class ImportarFrm : public QWidget {
    Q_OBJECT
public:
    explicit ImportarFrm(QWidget* parent = nullptr);

    Q_INVOKABLE void CmbTabla_Click();
    Q_INVOKABLE void BtnCampos_Click(int indice);
    Q_INVOKABLE void BtnImportar_Click();
    Q_INVOKABLE void BtnCerrar_Click();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    QLabel* Label1;
    QComboBox* CmbTabla;
    QGroupBox* FraCampos;
    QListWidget* LstCampos1;
    QListWidget* LstCampos2;
    QList<QPushButton*> BtnCampos;
    QComboBox* CmbSep;
    QGroupBox* Fra;
    QList<QRadioButton*> Opt;
    QPushButton* BtnImportar;
    QPushButton* BtnCerrar;
};
