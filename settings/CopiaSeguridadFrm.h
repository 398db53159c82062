#pragma once
#include <QDialog>
#include <QList>

class QLabel;
class QPushButton;

// Today's copy of the database into the user's home folder, with notes on
// keeping copies safe. Modal; "&Realiza Copia" (Enter) copies, "&Salir"
// (Esc) closes. The name is fixed when the screen opens.
class CopiaSeguridadFrm : public QDialog {
    Q_OBJECT
public:
    explicit CopiaSeguridadFrm(QWidget* parent = nullptr);

    Q_INVOKABLE void BtnGrabar_Click();
    QString rutaCopia() const { return m_carpeta + m_nombre; }

private:
    QList<QLabel*> LblTexto;
    QLabel* LblNombre;
    QPushButton* BtnGrabar;
    QPushButton* BtnSalir;
    QString m_carpeta;
    QString m_nombre;
};
