#pragma once
#include <QDialog>
#include <QList>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;

// A new customer created in the middle of a checkout. "C&rear" stores the
// customer under a fresh code and sets mblnNuevo; the caller then reads the
// code, surname and first name from TxtOb(0), TxtOb(1) and TxtPres(3).
// "&Cancelar", Esc and the window's close button leave mblnNuevo false.
class VentasCobrarNuevoCliFrm : public QDialog {
    Q_OBJECT
    Q_PROPERTY(bool mblnNuevo MEMBER mblnNuevo)
public:
    explicit VentasCobrarNuevoCliFrm(QWidget* parent = nullptr);

    bool mblnNuevo = false;

    QString Codigo() const;
    QString Apellidos() const;
    QString Nombre() const;

    Q_INVOKABLE void BtnAceptar_Click();
    // "N" beside the town list: adds a town.
    Q_INVOKABLE void BtnCmb_Click(int Index);

    QList<QLineEdit*> TxtOb;   // 0 code, 1 surname, 2 tax id, 3 registration date
    QList<QWidget*> TxtPres;   // 0 comments, 1 address, 2 post code, 3 first name, 4-5 phones, 6 fax, 7 e-mail
    QList<QLabel*> LblOb;
    QComboBox* CmbLocalidad;
    QComboBox* CmbProvincia;
    QPushButton* BtnAceptar;
    QPushButton* BtnCancelar;
    QPushButton* BtnCmb0;

public slots:
    void reject() override;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void Carga();
    void MuestraCodigo();
    void ponCodigo(qint32 codigo);
    bool Valida(QWidget* caja);
    QString textoPres(int indice) const;

    QList<QLabel*> Lbls;
    bool mblnCargado = false;
    bool mblnValidando = false;
};
