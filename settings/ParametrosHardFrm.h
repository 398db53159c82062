#pragma once
#include <QDialog>
#include <QList>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
struct ValoresParametrosHard;

// This machine's point-of-sale hardware: till number, ticket printer, cash
// drawer (and a customer display that is stored but not offered). Modal;
// "&Grabar" (Enter) stores and asks for a restart, "&Salir" (Esc) leaves.
class ParametrosHardFrm : public QDialog {
    Q_OBJECT
public:
    explicit ParametrosHardFrm(QWidget* parent = nullptr);

    Q_INVOKABLE void BtnGrabar_Click();
    // The port rule of list `indice`, run whenever its selection changes.
    Q_INVOKABLE void CmbPuerto_Click(int indice);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void carga();
    void muestra(const ValoresParametrosHard& v);
    ValoresParametrosHard valores() const;

    QList<QLineEdit*> Txts;   // 0 to 13
    QList<QComboBox*> CmbPuerto;
    QList<QLabel*> Lbl;       // captions of the lists
    QList<QLabel*> Lbls;      // captions of the parameter boxes
    QPushButton* BtnGrabar;
    QPushButton* BtnSalir;
};
