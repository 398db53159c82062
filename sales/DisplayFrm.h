#pragma once
#include <QDialog>

class QLabel;

// The total window: the ticket total and the change in large type over the
// whole screen, so that the customer can read them, until a key that types a
// character is pressed. The caller sets both captions, then shows it modally.
class DisplayFrm : public QDialog {
    Q_OBJECT
public:
    explicit DisplayFrm(QWidget* parent = nullptr);

    QLabel* LblTotal;
    QLabel* LblCambio;

protected:
    void keyPressEvent(QKeyEvent* evento) override;
    bool event(QEvent* evento) override;

private:
    void Coloca();

    QLabel* LblTitulo0;
    QLabel* LblTitulo1;
    QLabel* LblTecla;
};
