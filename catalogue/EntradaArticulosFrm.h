#pragma once
#include "platform/Importe.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

// "Entrada de Artículos": books goods that arrive, one article at a time,
// and remembers the last entry to undo it (F7) or print its labels (F8).
class EntradaArticulosFrm : public QWidget {
    Q_OBJECT
public:
    explicit EntradaArticulosFrm(QWidget* parent = nullptr);
    ~EntradaArticulosFrm() override;

    // The pause after each label (milliseconds); tests set 0.
    int mPausaEtiquetaMs = 500;
    // Prints one label; the reason on failure, empty when printed. The
    // program's single-label printing unless a test puts another.
    std::function<QString(const QString& codigo, const QString& descripcion, const Importe& precio)> mImprimeEtiqueta;
    // True while F8's labels are being printed.
    bool ImprimiendoEtiquetas() const;

    // The code box checked as on Enter or on leaving it; false when refused.
    Q_INVOKABLE bool CompruebaCodigo();
    Q_INVOKABLE void GrabaEntrada();
    Q_INVOKABLE void AnulaUltimaEntrada();
    Q_INVOKABLE void ImprimeEtiquetas();
    Q_INVOKABLE void BuscaArticulo();
    Q_INVOKABLE void AbreArticulos();
    // The code written by the article screen's "E.M." button.
    Q_INVOKABLE void PonCodigo(const QString& codigo);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void carga();
    bool cargaArticulo(const QString& codigo);
    void limpiaCamposEntrada();
    void ponFinal(double importe);
    void previewTecleado();
    void CmbIVA_Click();
    void siguienteEtiqueta();
    void escaneado(const QString& codigo);
    QStringList estadoEntrada() const;

    QList<QLineEdit*> TxtOb; // 0 code, 1 new purchase price, 2 new sale price, 3 quantity
    QPushButton* BtnGrabar;
    QLineEdit* TxtDescripcion;
    QLineEdit* TxtStock;
    QLineEdit* TxtPCompra;
    QLineEdit* TxtPVP;
    QLabel* LblPFinal;
    QComboBox* CmbIVA;
    QComboBox* CmbCodIVA;
    QList<QLabel*> LblUltima;

    double msngIVA = 0;
    double msngRE = 0;
    Importe msngPVPUltima;
    bool mblnValidando = false;
    QString mCodigoCargado; // the code whose article the boxes show
    QStringList mEntradaRechazada; // the entry as it was last refused

    // The labels of an F8 still to print.
    QTimer* mTemporizador;
    int mEtiquetasPendientes = 0;
    QString mCodEtiqueta;
    QString mDescEtiqueta;
    Importe mPrecioEtiqueta;
};
