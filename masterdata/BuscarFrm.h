#pragma once
// "Búsqueda de un Registro": the modal find dialog of the maintenance screens.
// It offers the columns of the caller's grid and hands back one condition in
// mSqlFinal ("" after Cancelar, which the callers read as "list everything").
#include <QDialog>
#include <QList>
#include <QString>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;

class BuscarFrm : public QDialog {
    Q_OBJECT
public:
    explicit BuscarFrm(QWidget* parent = nullptr);

    QTableView* mDBGrid = nullptr; // in: its visible columns are the fields offered
    QString mAnd = QStringLiteral("where");
    QString mSqlFinal;             // out

    // Fills the lists from mDBGrid (run when the dialog is shown).
    void Carga();
    Q_INVOKABLE void BtnAceptar_Click();
    Q_INVOKABLE void BtnCancelar_Click();

protected:
    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void reject() override;

private:
    void CmbNombre_Click();
    bool campoFecha() const;
    bool validaDato();

    QComboBox* CmbNombre;
    QComboBox* CmbCampo;
    QLineEdit* TxtDato;
    QGroupBox* FraOp;
    QGroupBox* FraOpciones;
    QList<QRadioButton*> Opt2;
    QList<QRadioButton*> Opt;
    QPushButton* BtnAceptar;
    QPushButton* BtnCancelar;
    QString mOperador = QStringLiteral("=");
    bool m_cargado = false;
};
