#pragma once
#include <QDialog>
#include <QList>
#include <QVariantMap>
#include <optional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
struct ValoresParametros;

// The settings of the whole installation (PARAMETROS) and two ticket options
// of this machine. Modal; "&Grabar" checks, stores and asks for a restart;
// "&Salir" (Esc) leaves without storing.
class ParametrosFrm : public QDialog {
    Q_OBJECT
public:
    explicit ParametrosFrm(QWidget* parent = nullptr);

    Q_INVOKABLE void BtnGrabar_Click();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void creaControles();
    void colocaControles();
    void conecta();
    void llenaListas();
    void carga();
    void cargaPorDefecto();
    void cargaFila(const QVariantMap& fila);
    void seleccionaNombre(int par, const QString& nombre);
    void seleccionaCodigo(int par);
    void nombreElegido(int par);
    void buscaCodigo(int par, const QString& codigo);
    bool validaCodigo(int par);
    void claveCambiada();
    void autonumericoCambiado();
    void formatoCambiado();
    void imprimirCambiado();
    void eligeOpcion(int par, std::optional<bool> primera);
    ValoresParametros valores() const;

    QList<QLineEdit*> Txts;     // 0 to 13
    QList<QLabel*> Lbls;
    QList<QLineEdit*> TxtEti;   // 0 to 3
    QList<QLabel*> LblEti;
    QList<QCheckBox*> ChkRest;  // 0 to 11
    QList<QRadioButton*> Opt;   // 0 to 11, in pairs
    QList<QButtonGroup*> m_pares;
    QList<QGroupBox*> Fra;      // 0 to 5
    QList<QLabel*> LblFra;
    QGroupBox* FraRest;
    QGroupBox* FraEti;
    QCheckBox* ChkTick;
    QCheckBox* ChkDisplay;
    QCheckBox* ChkCopia;
    QCheckBox* ChkIVADesglosado;
    QCheckBox* ChkPrecio;
    QCheckBox* ChkDto;
    QCheckBox* ChkSeparacion;
    // Clerk, payment method and customer: the code box, the hidden list of
    // codes and the list of names, the same index meaning the same row.
    QList<QComboBox*> m_nombres;
    QList<QComboBox*> m_codigos;
    QPushButton* BtnGrabar;
    QPushButton* BtnSalir;
};
