/*
 * Shows a report while its pages are still being laid out. Muestra gets the first page ready and
 * starts m_turno; each siguienteTurno then lays out pages for a slice of time and arms the timer
 * again, until the report is complete, fails or is cancelled. m_pagina is the page shown and
 * m_paginas how many are ready, both 0 with nothing to show. actualiza refreshes the bar and makes
 * the sheet drop its image, which ImagenPagina draws anew at the next paint; actualizaBarra alone
 * serves when the page shown stays as it is. Printer and PDF output share imprimeEn.
 */
#include "VisorInforme.h"

#include "Formato.h"
#include "Mensajes.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// 96 dpi over 2.54 cm, about 37.8 pixels: an A4 sheet 21 cm wide takes 793 at 100 %.
constexpr double PixelesPorCmPantalla = 96.0 / 2.54;
// How often a turn looks again for rows the engine is still working out.
constexpr int kEsperaServidorMs = 20;
}

// The sheet of paper on screen: draws its one page when it is painted, and
// keeps that image until the page or the zoom changes.
class PaginaVisor : public QWidget {
public:
    explicit PaginaVisor(VisorInforme* visor)
        : QWidget(visor)
        , m_visor(visor)
    {
        // Qt then skips erasing the background, so paintEvent has to cover the whole sheet.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    void Ajusta(QSizeF papelMm, double escala)
    {
        m_escala = escala;
        // Dropped even when size and zoom are the same, because a change of page comes through
        // here too.
        m_imagen = QImage();
        // Rounded exactly as in ImagenPagina, so that the image fills the widget with no uncovered
        // edge.
        setFixedSize(int(papelMm.width() / 10 * escala), int(papelMm.height() / 10 * escala));
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        if (m_visor->PaginaActual() < 1) {
            p.fillRect(rect(), palette().window());
            return;
        }
        // Scrolling and uncovering the window reuse the image; the page is drawn only after Ajusta
        // has dropped it.
        if (m_imagen.isNull())
            m_imagen = m_visor->ImagenPagina(m_visor->PaginaActual(), m_escala);
        p.drawImage(0, 0, m_imagen);
    }

private:
    VisorInforme* m_visor;
    double m_escala = PixelesPorCmPantalla;
    QImage m_imagen;
};

VisorInforme::VisorInforme(QWidget* parent)
    : QWidget(parent)
{
    auto* barra = new QHBoxLayout;
    barra->setContentsMargins(2, 2, 2, 2);
    const auto boton = [this, barra](const QString& texto, const QString& ayuda) {
        auto* b = new QToolButton(this);
        b->setText(texto);
        b->setToolTip(ayuda);
        barra->addWidget(b);
        return b;
    };
    m_primera = boton(QStringLiteral("|<"), QStringLiteral("Primera página"));
    m_anterior = boton(QStringLiteral("<"), QStringLiteral("Página anterior"));
    m_lblPagina = new QLabel(this);
    m_lblPagina->setObjectName(QStringLiteral("LblPagina"));
    // Room for a four-digit page from the start, so that the buttons do not shift as the number
    // grows.
    m_lblPagina->setMinimumWidth(m_lblPagina->fontMetrics().horizontalAdvance(QStringLiteral("Página 0000 de …")) + 8);
    m_lblPagina->setAlignment(Qt::AlignCenter);
    barra->addWidget(m_lblPagina);
    m_siguiente = boton(QStringLiteral(">"), QStringLiteral("Página siguiente"));
    m_ultima = boton(QStringLiteral(">|"), QStringLiteral("Última página"));
    m_cmbZoom = new QComboBox(this);
    for (int z : {50, 75, 100, 125, 150, 200})
        m_cmbZoom->addItem(QStringLiteral("%1 %").arg(z), z);
    m_cmbZoom->setCurrentIndex(2);
    barra->addWidget(m_cmbZoom);
    m_imprimir = boton(QStringLiteral("Imprimir"), QStringLiteral("Imprimir el informe"));
    m_pdf = boton(QStringLiteral("PDF"), QStringLiteral("Guardar el informe como PDF"));
    m_lblProgreso = new QLabel(this);
    m_lblProgreso->setObjectName(QStringLiteral("LblProgreso"));
    barra->addWidget(m_lblProgreso);
    m_cancelar = boton(QStringLiteral("Cancelar"), QStringLiteral("Dejar de preparar las páginas que faltan"));
    m_cancelar->setObjectName(QStringLiteral("BtnCancelarPaginas"));
    barra->addStretch();
    m_turno = new QTimer(this);
    // Each turn decides whether another follows, so turns never pile up.
    m_turno->setSingleShot(true);
    m_turno->setInterval(0);
    connect(m_turno, &QTimer::timeout, this, &VisorInforme::siguienteTurno);
    connect(m_cancelar, &QToolButton::clicked, this, &VisorInforme::Cancela);

    m_area = new QScrollArea(this);
    m_area->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_area->setBackgroundRole(QPalette::Dark);
    m_hoja = new PaginaVisor(this);
    m_area->setWidget(m_hoja);

    auto* capas = new QVBoxLayout(this);
    capas->setContentsMargins(0, 0, 0, 0);
    capas->setSpacing(0);
    capas->addLayout(barra);
    capas->addWidget(m_area, 1);

    connect(m_primera, &QToolButton::clicked, this, [this] { IrAPagina(1); });
    connect(m_anterior, &QToolButton::clicked, this, [this] { IrAPagina(m_pagina - 1); });
    connect(m_siguiente, &QToolButton::clicked, this, [this] { IrAPagina(m_pagina + 1); });
    connect(m_ultima, &QToolButton::clicked, this, [this] { IrAPagina(m_paginas); });
    // `activated` comes only from the user's choice, so the setCurrentIndex in setZoom does not
    // call back here.
    connect(m_cmbZoom, &QComboBox::activated, this, [this](int i) { setZoom(m_cmbZoom->itemData(i).toInt()); });
    connect(m_imprimir, &QToolButton::clicked, this, [this] { Imprime(); });
    connect(m_pdf, &QToolButton::clicked, this, [this] {
        const QString archivo = QFileDialog::getSaveFileName(this, QStringLiteral("Guardar como PDF"), QString(),
                                                             QStringLiteral("PDF (*.pdf)"));
        // "ventas" is saved as "ventas.pdf", while "VENTAS.PDF" stays as typed.
        if (!archivo.isEmpty())
            GuardaPdf(archivo.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive) ? archivo : archivo + QStringLiteral(".pdf"));
    });
    // Comes last because it touches the buttons, the labels and the sheet, which must all exist.
    actualiza();
}

VisorInforme::~VisorInforme() = default;

void VisorInforme::setInforme(std::shared_ptr<Informe> informe)
{
    // A turn still pending for the old report must not run on the new one, which waits for
    // Muestra.
    m_turno->stop();
    m_informe = std::move(informe);
    m_pagina = 0;
    m_paginas = 0;
    m_cancelado = false;
    actualiza();
}

bool VisorInforme::Muestra()
{
    if (!m_informe)
        return false;
    m_turno->stop();
    m_cancelado = false;
    m_pagina = 0;
    m_paginas = 0;
    // The first page; with every row in hand, as many more as one turn
    // allows, so that a short report is whole at once. A report still
    // reading its query shows page 1 alone: the rest of its rows are read
    // in the turns that follow.
    if (!m_informe->Avanza(1) || (!m_informe->Leyendo() && !colocaTurno())) {
        avisaFallo();
        m_paginas = 0;
        actualiza();
        return false;
    }
    m_pagina = 1;
    m_paginas = m_informe->PaginasColocadas();
    actualiza();
    // From here the event loop drives the layout, and the first page can be seen and used
    // meanwhile.
    if (!m_informe->Completo())
        m_turno->start(0);
    return true;
}

bool VisorInforme::Preparando() const
{
    // Between turns the timer stays armed as long as layout goes on, so it serves as the state.
    return m_turno->isActive();
}

bool VisorInforme::colocaTurno()
{
    QElapsedTimer reloj;
    reloj.start();
    // The clock is looked at after each step, so a turn that is not waiting for rows always
    // advances by one and may overrun: with a limit of 50 ms and steps of 30, it does two and ends
    // at 60.
    do {
        if (m_informe->Esperando())
            break; // the next turn looks again, so that the screen answers meanwhile
        if (!m_informe->Avanza(1))
            return false;
    } while (!m_informe->Completo() && reloj.elapsed() < m_turnoMs);
    // Reached also when the loop stops to wait for rows, so the pages of this turn are counted.
    m_paginas = m_informe->PaginasColocadas();
    return true;
}

void VisorInforme::siguienteTurno()
{
    if (!m_informe || m_cancelado)
        return;
    if (!colocaTurno()) {
        // The pages laid out stay; the rest is not coming.
        m_cancelado = true;
        actualiza();
        // Comes after the state is settled and the bar refreshed, since a message box can run an
        // event loop of its own.
        avisaFallo();
        return;
    }
    if (m_informe->Completo())
        actualiza(); // the page shown takes the page count now known
    else {
        actualizaBarra();
        // While rows are awaited, a pause keeps the timer from spinning; otherwise 0 lets pending
        // events through and goes straight on.
        m_turno->start(m_informe->Esperando() ? kEsperaServidorMs : 0);
    }
}

void VisorInforme::avisaFallo()
{
    // A database error goes to the handler when one is set; any other failure, or one without a
    // handler, is told in a box.
    if (const ErrorBD* e = m_informe->ErrorLectura(); e && m_avisoErrorBD)
        m_avisoErrorBD(*e);
    else
        MsgBox(m_informe->Error(), vbExclamation);
}

void VisorInforme::Cancela()
{
    // With no turn pending there is nothing to stop, and a finished report must not be marked as
    // cancelled.
    if (!m_turno->isActive())
        return;
    m_turno->stop();
    m_cancelado = true;
    m_informe->DejaDeLeer();
    actualizaBarra();
}

void VisorInforme::IrAPagina(int pagina)
{
    // Also protects the clamp below, whose result is undefined when the upper limit is under the
    // lower.
    if (m_paginas < 1)
        return;
    // The limit is the pages ready so far: with 12 laid out of a longer report, asking for 40
    // shows 12.
    m_pagina = std::clamp(pagina, 1, m_paginas);
    actualiza();
}

void VisorInforme::setZoom(int porcentaje)
{
    m_zoom = std::clamp(porcentaje, 10, 400);
    // A zoom the list does not hold (the page's width) joins it in its place,
    // so that the list always says the zoom shown.
    int i = m_cmbZoom->findData(m_zoom);
    if (i < 0) {
        i = 0;
        // Keeps the list in ascending order: 87 passes 50 and 75, stops at 100 and goes in at
        // index 2.
        while (i < m_cmbZoom->count() && m_cmbZoom->itemData(i).toInt() < m_zoom)
            ++i;
        m_cmbZoom->insertItem(i, QStringLiteral("%1 %").arg(m_zoom), m_zoom);
    }
    m_cmbZoom->setCurrentIndex(i);
    actualiza();
}

void VisorInforme::AjustaAlAncho(int maximo)
{
    // Without a report, an A4 sheet is assumed.
    const QSizeF papel = m_informe ? m_informe->papelMm : QSizeF(210, 297);
    const double anchoAlCien = papel.width() / 10 * PixelesPorCmPantalla;
    // The page is taller than the view: its vertical bar takes its width.
    const int disponible = m_area->width() - 2 * m_area->frameWidth() - m_area->verticalScrollBar()->sizeHint().width();
    // A view not yet laid out, or narrower than its scroll bar, gives no usable width; the zoom is
    // left alone.
    if (anchoAlCien <= 0 || disponible <= 0)
        return;
    // Rounded down so that the page does not exceed the width: 900 pixels for an A4 sheet of 793.7
    // give 113 %, or 100 if `maximo` is 100. setZoom still raises anything under 10.
    setZoom(std::min(maximo, int(100 * disponible / anchoAlCien)));
}

void VisorInforme::actualizaBarra()
{
    const bool hay = m_informe && m_paginas > 0;
    const bool completo = hay && m_informe->Completo();
    m_primera->setEnabled(hay && m_pagina > 1);
    m_anterior->setEnabled(hay && m_pagina > 1);
    // Moves only as far as the pages ready; actualizaBarra runs again after each turn, so the
    // button comes alive as more arrive.
    m_siguiente->setEnabled(hay && m_pagina < m_paginas);
    m_ultima->setEnabled(hay && m_pagina < m_paginas);
    m_imprimir->setEnabled(hay);
    m_pdf->setEnabled(hay);
    // The total appears only when the report is complete, since until then m_paginas is not the
    // final count.
    if (!hay)
        m_lblPagina->clear();
    else if (completo)
        m_lblPagina->setText(QStringLiteral("%1 / %2").arg(m_pagina).arg(m_paginas));
    else
        m_lblPagina->setText(QStringLiteral("Página %1 de …").arg(m_pagina));
    const QString paginas = Formato::Formatea(m_paginas, QStringLiteral("#,##0"));
    if (hay && !completo && m_cancelado)
        m_lblProgreso->setText(QStringLiteral("Preparación detenida: %1 páginas preparadas.").arg(paginas));
    else if (hay && !completo)
        m_lblProgreso->setText(QStringLiteral("Preparando páginas: %1…").arg(paginas));
    else
        m_lblProgreso->clear();
    m_lblProgreso->setVisible(hay && !completo);
    m_cancelar->setVisible(hay && !completo && !m_cancelado);
}

void VisorInforme::actualiza()
{
    actualizaBarra();
    // At 150 % the scale is about 56.7 pixels per centimetre.
    m_hoja->Ajusta(m_informe ? m_informe->papelMm : QSizeF(210, 297), PixelesPorCmPantalla * m_zoom / 100.0);
}

QImage VisorInforme::ImagenPagina(int pagina, double pixelesPorCm) const
{
    if (!m_informe)
        return {};
    const QSizeF papel = m_informe->papelMm;
    QImage imagen(int(papel.width() / 10 * pixelesPorCm), int(papel.height() / 10 * pixelesPorCm), QImage::Format_RGB32);
    // Type sizes in points scale with the page.
    imagen.setDotsPerMeterX(int(pixelesPorCm * 100));
    // Per metre, so 100 times the scale: 3779 at 100 %, about 96 dpi, and 7559 at 200 %, about
    // 192.
    imagen.setDotsPerMeterY(int(pixelesPorCm * 100));
    imagen.fill(Qt::white);
    QPainter p(&imagen);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // Puts the origin at the corner of the margins, so the page is drawn relative to them: a left
    // margin of 20 mm moves it 75.6 pixels at 100 %.
    p.translate(m_informe->margenesMm.left() / 10 * pixelesPorCm, m_informe->margenesMm.top() / 10 * pixelesPorCm);
    LienzoPintor lienzo(p, pixelesPorCm);
    m_informe->DibujaPagina(pagina, lienzo);
    return imagen;
}

bool VisorInforme::imprimeEn(LienzoPagina& lienzo)
{
    if (!m_informe)
        return false;
    const bool impreso = m_informe->Imprime(lienzo);
    // Printing lays out every page, even after the preparation was stopped.
    if (m_informe->Completo()) {
        // Nothing is left for the turns to do. This happens before a failure is told, so the bar
        // shows the full count even when the output itself failed.
        m_turno->stop();
        m_paginas = m_informe->PaginasColocadas();
        actualiza();
    }
    if (!impreso) {
        avisaFallo();
        return false;
    }
    return true;
}

bool VisorInforme::Imprime()
{
    // The canvas is owned here and lives until printing has ended.
    std::unique_ptr<LienzoPagina> lienzo = NuevoLienzoPagina();
    return imprimeEn(*lienzo);
}

bool VisorInforme::GuardaPdf(const QString& archivo)
{
    LienzoImpresora lienzo(archivo);
    return imprimeEn(lienzo);
}
