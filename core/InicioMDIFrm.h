#pragma once
#include <QMainWindow>

class QMdiArea;

// The program's main window: child screens live in its MDI area.
class InicioMDIFrm : public QMainWindow {
    Q_OBJECT
public:
    explicit InicioMDIFrm(QWidget* parent = nullptr);
    QMdiArea* areaMDI() const { return m_area; }

protected:
    void closeEvent(QCloseEvent* evento) override;

private:
    QMdiArea* m_area;
};
