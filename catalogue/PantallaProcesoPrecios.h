#pragma once
// What the two price-run screens share: the choice of articles (a group of
// code prefixes or all), the progress line, "&Salir", and the run itself,
// during which the screen takes no input and cannot be closed.
#include "catalogue/ProcesoPrecios.h"

#include <QList>
#include <QWidget>

class QBoxLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class PantallaProcesoPrecios : public QWidget {
    Q_OBJECT
public:
    // The last run's result (tests).
    ResultadoProceso mResultado;
    bool EnMarcha() const { return m_enMarcha; }

    Q_INVOKABLE void BtnSalir_Click();

protected:
    // `explicacion` is the instructions label; the screen adds its own
    // controls to zonaPropia() between it and the progress line.
    PantallaProcesoPrecios(const QString& titulo, QWidget* parent);
    QBoxLayout* zonaPropia() const { return m_zona; }
    void ponExplicacion(const QList<QLabel*>& textos);
    // A box for a percentage or a rate: five characters at most, right
    // aligned, on the pale yellow of typed data, taking a decimal number.
    static QLineEdit* creaCajaCifra(const QString& texto = QString());
    // The widget that Enter in "Hasta Grupo" moves to.
    void ponSiguienteTrasGrupo(QWidget* w) { m_trasGrupo = w; }

    // The selection condition (after its own messages), the question, then
    // the run with `cambio`. Nothing happens while a run is under way.
    void lanza(const QString& pregunta, const CambioPrecio& cambio);

    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

    QList<QRadioButton*> Opt;
    QGroupBox* FraGrupo;
    QList<QLineEdit*> TxtOb; // 1 and 2: the group's ends (index 0 unused)
    QLabel* LblMsg;
    QPushButton* BtnSalir;

private:
    void Opt_Click(int indice);
    void enMarcha(bool si);

    QBoxLayout* m_zona;
    QBoxLayout* m_explicacion;
    QWidget* m_trasGrupo = nullptr;
    bool m_enMarcha = false;
};
