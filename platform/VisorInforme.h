#pragma once
// The report viewer a report screen holds below its filters: one page shown
// at a time, drawn when it is shown (never every page up front), with page
// buttons, zoom, print and save as PDF. The first page shows as soon as it
// is laid out; the rest is laid out behind it in short turns of the event
// loop, with a progress line the user can cancel.
#include "Informe.h"

#include <QWidget>
#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QScrollArea;
class QTimer;
class QToolButton;
class PaginaVisor;

class VisorInforme : public QWidget {
    Q_OBJECT
public:
    explicit VisorInforme(QWidget* parent = nullptr);
    ~VisorInforme() override;

    // The report shown from now on; the viewer shares it with the screen.
    void setInforme(std::shared_ptr<Informe> informe);
    std::shared_ptr<Informe> informe() const { return m_informe; }
    // Shows the first page. False, with the reason told, when the report
    // could not be laid out.
    bool Muestra();
    // Every page on the default printer, or into a PDF file. False, after
    // telling the user, when it failed.
    bool Imprime();
    bool GuardaPdf(const QString& archivo);

    int PaginaActual() const { return m_pagina; }
    // Pages laid out so far; all of them once Completo().
    int Paginas() const { return m_paginas; }
    bool Completo() const { return m_informe && m_informe->Completo(); }
    // Whether the rest of the pages is still being laid out.
    bool Preparando() const;
    // Stops laying out the rest: the pages laid out stay to be seen. A
    // report whose rows were all read still prints every page; one reading
    // a query stops reading it and closes its connection, and printing it
    // then says to ask for it again.
    void Cancela();
    // Who tells the user of a database error met reading the report's rows
    // while its pages are laid out (by default, its text in a message box).
    void setAvisoErrorBD(std::function<void(const ErrorBD&)> aviso) { m_avisoErrorBD = std::move(aviso); }
    // How long each turn of laying out may take before the screen answers
    // again, in milliseconds (at least one page a turn).
    void setTurno(int ms) { m_turnoMs = ms; }
    void IrAPagina(int pagina);
    // Pixels per centimetre at 100 %, and the zoom in percent.
    void setZoom(int porcentaje);
    int zoom() const { return m_zoom; }
    // The zoom at which the page's whole width fits the viewer as it is now
    // (its last column in sight without scrolling sideways), at most
    // `maximo` percent.
    void AjustaAlAncho(int maximo = 100);
    // The page as it is shown: the image the viewer draws.
    QImage ImagenPagina(int pagina, double pixelesPorCm) const;

private:
    void actualiza();
    void actualizaBarra();
    bool imprimeEn(LienzoPagina& lienzo);
    // One turn of laying out; false after telling the user it failed.
    bool colocaTurno();
    void siguienteTurno();
    void avisaFallo();

    std::shared_ptr<Informe> m_informe;
    int m_pagina = 0;
    int m_paginas = 0;
    int m_zoom = 100;
    QToolButton* m_primera;
    QToolButton* m_anterior;
    QToolButton* m_siguiente;
    QToolButton* m_ultima;
    QLabel* m_lblPagina;
    QLabel* m_lblProgreso;
    QToolButton* m_cancelar;
    QTimer* m_turno;
    int m_turnoMs = 40;
    bool m_cancelado = false;
    std::function<void(const ErrorBD&)> m_avisoErrorBD;
    QComboBox* m_cmbZoom;
    QToolButton* m_imprimir;
    QToolButton* m_pdf;
    QScrollArea* m_area;
    PaginaVisor* m_hoja;
};
