#pragma once
#include <QDialog>
#include <QStringList>

class QComboBox;
class QPushButton;

// The customer picker by tax id: the tax ids and, beside them, the names of
// the same customers in the same order. The caller fills both lists, shows
// the picker modally and reads mSintIndex: the position chosen, counted from
// 0, or -1 when nothing was chosen or the picker was cancelled or closed.
class BuscarDNIFrm : public QDialog {
    Q_OBJECT
    Q_PROPERTY(int mSintIndex MEMBER mSintIndex)
public:
    explicit BuscarDNIFrm(QWidget* parent = nullptr);

    // Fills both lists, entry i of one belonging to entry i of the other;
    // nothing is chosen.
    void LlenaListas(const QStringList& dnis, const QStringList& nombres);

    int mSintIndex = -1;

    QComboBox* CmbDNI;
    QComboBox* CmbCli;
    QPushButton* BtnAceptar;
    QPushButton* BtnCancelar;

    Q_INVOKABLE void BtnAceptar_Click();

public slots:
    // Cancelar, Esc and the window's close button.
    void reject() override;
};
