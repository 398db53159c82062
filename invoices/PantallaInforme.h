#pragma once
// The frame every report screen shares: the order buttons and options in
// "Ordenado por", the screen's own filters, optionally the two date boxes,
// "&Refrescar Datos" and "&Cerrar", and the viewer below. A screen adds its
// buttons and filters, and says its query, its report and what it changes
// in the report; the frame checks the dates, runs the query, hands the rows
// to the report and shows it, and reports a failure keeping the last report.
#include "platform/Informe.h"

#include <QDate>
#include <QList>
#include <QWidget>
#include <memory>

class QCheckBox;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QRadioButton;
class VisorInforme;

class PantallaInforme : public QWidget {
    Q_OBJECT
public:
    Q_INVOKABLE void BtnRefrescar_Click();
    VisorInforme* visor() const { return CRViewer1; }
    const QString& consultaActual() const { return mstrSQL; }

protected:
    // `paginaAyuda` is the help page of F1; `conFechas` adds the two date
    // boxes ("Desde Fecha", "Hasta Fecha").
    PantallaInforme(const QString& nombre, const QString& titulo, int paginaAyuda, bool conFechas, QWidget* parent);

    // Building the screen.
    QRadioButton* AnadeOrden(const QString& texto);
    QCheckBox* AnadeOpcion(const QString& texto, const QString& ayuda);
    // A label and a box (or any control) in the filter area, at a row and
    // column pair of the grid.
    QLineEdit* AnadeCaja(const QString& etiqueta, const QString& nombre, int indice, int longitud, int fila, int columna,
                         bool obligatoria);
    QGridLayout* filtros() const { return m_filtros; }
    int orden() const; // the button pressed, 0 first
    QDate desde() const { return m_desde; }
    QDate hasta() const { return m_hasta; }

    // What each screen says.
    virtual bool compruebaFiltros() { return true; } // false stops, after telling the user
    virtual QString consulta() = 0;                 // may throw ErrorBD
    virtual std::shared_ptr<Informe> creaInforme() = 0;
    virtual void ajustaInforme(Informe& rpt) { Q_UNUSED(rpt); }

    bool eventFilter(QObject* objeto, QEvent* evento) override;
    // A date box checked as on leaving it; false (told, focus kept) when wrong.
    bool validaFecha(QLineEdit* caja);
    // The text of "entre las fechas X  y  Y".
    QString textoFechas() const;

    QString mstrSQL;
    std::shared_ptr<Informe> mrptInforme;
    QList<QLineEdit*> m_fechas; // the date boxes "TxtGrupo", when the screen has them

private:
    QGroupBox* FrmOrden;
    QHBoxLayout* m_orden;
    QGridLayout* m_opciones;
    QList<QRadioButton*> OptOrden;
    QGridLayout* m_filtros;
    QPushButton* BtnRefrescar;
    QPushButton* BtnSalir;
    VisorInforme* CRViewer1;
    int m_paginaAyuda;
    QDate m_desde, m_hasta;
    bool m_validando = false;
};
