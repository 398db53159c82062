#pragma once
#include <QDialog>

// The control's About box: its name and version.
class AcercaDeVarbex : public QDialog {
    Q_OBJECT
public:
    explicit AcercaDeVarbex(QWidget* parent = nullptr);
};
