#pragma once
#include "invoices/reports/FacturaRpt.h"

#include <QWidget>
#include <memory>

class QLineEdit;
class QPushButton;
class VisorInforme;

// "Impresión de Ticket como Albarán": one ticket of this till on the
// full-page invoice layout, titled as a delivery note, invoiced or not.
// Callers fill TxtNumFac (the ticket) and TxtAnho and click BtnRefrescar.
class InfAlbaranFrm : public QWidget {
    Q_OBJECT
public:
    explicit InfAlbaranFrm(QWidget* parent = nullptr);

    bool mblnImprimir = false;

    Q_INVOKABLE void BtnRefrescar_Click();
    VisorInforme* visor() const { return CRViewer1; }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    QLineEdit* TxtNumFac;
    QLineEdit* TxtAnho;
    QPushButton* BtnRefrescar;
    QPushButton* BtnSalir;
    VisorInforme* CRViewer1;
    std::shared_ptr<FacturaRpt> m_rpt;
};
