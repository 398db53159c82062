#pragma once
#include <QDialog>

class QLabel;
class QPushButton;

// The set-up program's one window: shows whether the short-date format is
// right and, on request, writes the right one and offers to start the
// program again.
class ConfigFrm : public QDialog {
    Q_OBJECT
public:
    explicit ConfigFrm(QWidget* parent = nullptr);

    // Shows the sample date in the current format and the tick or the warning.
    Q_INVOKABLE void CompruebaFormato();
    // "Configurar": writes the format, reports the outcome, offers the restart.
    Q_INVOKABLE void Configura();
    // "Cancelar": asks first only when the format is still wrong.
    Q_INVOKABLE void Cancela();

protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void OfreceReinicio(const QString& texto, int icono);

    QLabel* LblTitulo;
    QLabel* LblFecha1;
    QLabel* LblFecha3;
    QLabel* ImgOk;
    QLabel* ImgNo;
    QLabel* Label7;
    QPushButton* BtnAceptar;
    QPushButton* BtnCancelar;
};
