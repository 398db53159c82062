#include "VisorInforme.h"

#include "Mensajes.h"

#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
constexpr double PixelesPorCmPantalla = 96.0 / 2.54;
}

// The sheet of paper on screen: draws its one page when it is painted, and
// keeps that image until the page or the zoom changes.
class PaginaVisor : public QWidget {
public:
    explicit PaginaVisor(VisorInforme* visor)
        : QWidget(visor)
        , m_visor(visor)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    void Ajusta(QSizeF papelMm, double escala)
    {
        m_escala = escala;
        m_imagen = QImage();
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
    m_lblPagina->setMinimumWidth(m_lblPagina->fontMetrics().horizontalAdvance(QStringLiteral("0000 / 0000")) + 8);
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
    barra->addStretch();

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
    connect(m_cmbZoom, &QComboBox::activated, this, [this](int i) { setZoom(m_cmbZoom->itemData(i).toInt()); });
    connect(m_imprimir, &QToolButton::clicked, this, [this] { Imprime(); });
    connect(m_pdf, &QToolButton::clicked, this, [this] {
        const QString archivo = QFileDialog::getSaveFileName(this, QStringLiteral("Guardar como PDF"), QString(),
                                                             QStringLiteral("PDF (*.pdf)"));
        if (!archivo.isEmpty())
            GuardaPdf(archivo.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive) ? archivo : archivo + QStringLiteral(".pdf"));
    });
    actualiza();
}

VisorInforme::~VisorInforme() = default;

void VisorInforme::setInforme(std::shared_ptr<Informe> informe)
{
    m_informe = std::move(informe);
    m_pagina = 0;
    m_paginas = 0;
    actualiza();
}

bool VisorInforme::Muestra()
{
    if (!m_informe)
        return false;
    m_paginas = m_informe->Paginas();
    if (m_paginas < 1) {
        MsgBox(m_informe->Error(), vbExclamation);
        m_pagina = 0;
        actualiza();
        return false;
    }
    m_pagina = 1;
    actualiza();
    return true;
}

void VisorInforme::IrAPagina(int pagina)
{
    if (m_paginas < 1)
        return;
    m_pagina = std::clamp(pagina, 1, m_paginas);
    actualiza();
}

void VisorInforme::setZoom(int porcentaje)
{
    m_zoom = std::clamp(porcentaje, 10, 400);
    const int i = m_cmbZoom->findData(m_zoom);
    if (i >= 0)
        m_cmbZoom->setCurrentIndex(i);
    actualiza();
}

void VisorInforme::actualiza()
{
    const bool hay = m_informe && m_paginas > 0;
    m_primera->setEnabled(hay && m_pagina > 1);
    m_anterior->setEnabled(hay && m_pagina > 1);
    m_siguiente->setEnabled(hay && m_pagina < m_paginas);
    m_ultima->setEnabled(hay && m_pagina < m_paginas);
    m_imprimir->setEnabled(hay);
    m_pdf->setEnabled(hay);
    m_lblPagina->setText(hay ? QStringLiteral("%1 / %2").arg(m_pagina).arg(m_paginas) : QString());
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
    imagen.setDotsPerMeterY(int(pixelesPorCm * 100));
    imagen.fill(Qt::white);
    QPainter p(&imagen);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.translate(m_informe->margenesMm.left() / 10 * pixelesPorCm, m_informe->margenesMm.top() / 10 * pixelesPorCm);
    LienzoPintor lienzo(p, pixelesPorCm);
    m_informe->DibujaPagina(pagina, lienzo);
    return imagen;
}

bool VisorInforme::imprimeEn(LienzoPagina& lienzo)
{
    if (!m_informe)
        return false;
    if (!m_informe->Imprime(lienzo)) {
        MsgBox(m_informe->Error(), vbExclamation);
        return false;
    }
    return true;
}

bool VisorInforme::Imprime()
{
    std::unique_ptr<LienzoPagina> lienzo = NuevoLienzoPagina();
    return imprimeEn(*lienzo);
}

bool VisorInforme::GuardaPdf(const QString& archivo)
{
    LienzoImpresora lienzo(archivo);
    return imprimeEn(lienzo);
}
