#pragma once
#include <QDialog>

class QTabWidget;

// The program's help: the whole user guide on 18 pages of the tab control
// `Tab`. A screen opens its own page with F1 through MuestraAyuda.
class AyudaFrm : public QDialog {
    Q_OBJECT
public:
    enum { NumeroPaginas = 18 };
    explicit AyudaFrm(QWidget* parent = nullptr);

    // The page shown (0 to 17), the tab control's own index.
    int pagina() const;
    void setPagina(int pagina);

protected:
    void showEvent(QShowEvent* e) override;

private:
    QTabWidget* Tab;
    bool m_colocada = false;
};

// Shows the help modally on `pagina` (0 to 17) and returns when the user
// closes it. The one line a screen's F1 needs.
void MuestraAyuda(int pagina);
