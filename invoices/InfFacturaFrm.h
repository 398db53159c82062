#pragma once
#include "invoices/reports/FacturaRpt.h"

#include <QWidget>
#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class VisorInforme;

// "Impresión de Factura": one stored invoice as a document, full or half
// page, titled invoice or delivery note. Callers fill TxtNumFac, TxtAnho and
// CmbSerie and click BtnRefrescar.
class InfFacturaFrm : public QWidget {
    Q_OBJECT
public:
    explicit InfFacturaFrm(QWidget* parent = nullptr);

    // When set, a refresh prints the document instead of showing it.
    bool mblnImprimir = false;

    Q_INVOKABLE void BtnRefrescar_Click();
    VisorInforme* visor() const { return CRViewer1; }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

private:
    void carga();
    // The document of that invoice in the viewer, or the message saying why
    // not; `avisar` tells when the invoice is another till's.
    void muestra(const QString& numeroTexto, const QString& anhoTexto, const QString& serie, bool avisar = true);
    // The document shown, again, with the layout and title the boxes now ask for.
    void redibuja();

    QLineEdit* TxtNumFac;
    QLineEdit* TxtAnho;
    QComboBox* CmbSerie;
    QCheckBox* ChkCorto;
    QCheckBox* ChkAlbaran;
    QPushButton* BtnRefrescar;
    QPushButton* BtnSalir;
    VisorInforme* CRViewer1;
    std::shared_ptr<FacturaRpt> m_rptFactura;
    std::shared_ptr<FacturaRpt> m_rptCorta;
    // The invoice of the document shown (no number: none shown yet).
    QString m_numeroMostrado, m_anhoMostrado, m_serieMostrada;
};
