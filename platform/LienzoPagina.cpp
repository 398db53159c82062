/*
 * Draws pages laid out in centimetres on three kinds of target: a QPrinter (paper or a PDF file),
 * a recording of strokes kept in memory, and a painter lent by the caller. On the printer the
 * first drawing starts the job, each position is turned into device pixels, and Termina or Cancela
 * closes it for good; problems are left as text in m_error. The page format has to be set before
 * the job starts. Printer and lent painter share the helpers for text in a width, lines and boxes,
 * so both draw them alike. NuevoLienzoPagina hands out the printer canvas unless a factory was
 * installed.
 */
#include "LienzoPagina.h"

#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPen>
#include <QPicture>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>
#include <dlfcn.h>

namespace {

constexpr double CmPorPulgada = 2.54;

// The size goes in points, so Qt resolves it against the device the font is used on: the same
// letter comes out equally large on paper at any resolution.
QFont fuenteQt(const FuentePagina& f)
{
    QFont r(f.nombre);
    r.setPointSizeF(f.puntos);
    r.setBold(f.negrita);
    r.setItalic(f.cursiva);
    r.setUnderline(f.subrayado);
    return r;
}

// The PDF writer reports no failed write (a full disk): a file that was
// written to its end finishes with its end-of-file mark.
bool PdfCompleto(const QString& archivo)
{
    // The mark takes five characters and at most a line end follows it, so the last 16 bytes are
    // enough. The size check keeps the seek from going before the start of a very short file.
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly) || f.size() < 16 || !f.seek(f.size() - 16))
        return false;
    return f.read(16).contains("%%EOF");
}

// Built on first use and returned by reference, so that InstalaFabricaLienzo can replace what
// NuevoLienzoPagina reads. It is empty until then.
FabricaLienzo& fabrica()
{
    static FabricaLienzo f;
    return f;
}

} // namespace

// ---- Printer and PDF -------------------------------------------------------

LienzoImpresora::LienzoImpresora()
{
    // Without any printer QPrinter would quietly turn into a PDF writer with no file.
    if (!QPrinterInfo::defaultPrinter().isNull() || !QPrinterInfo::availablePrinters().isEmpty())
        m_impresora = std::make_unique<QPrinter>(QPrinter::HighResolution);
    // The job goes out on the queue's own paper: left at the locale's A4, a
    // receipt queue shrinks the whole page onto its narrow roll.
    const QPrinterInfo predeterminada = QPrinterInfo::defaultPrinter();
    // With printers installed but none marked as default, the QPrinter keeps the queue and paper
    // it chose itself.
    if (m_impresora && !predeterminada.isNull()) {
        // The queue is named before its paper is set, so the size applies to that queue.
        m_impresora->setPrinterName(predeterminada.printerName());
        const QPageSize papel = predeterminada.defaultPageSize();
        if (papel.isValid())
            m_impresora->setPageSize(papel);
    }
}

// Needs no installed printer. The file is opened when the painter begins, so a path that cannot be
// written shows up at the first drawing, not here.
LienzoImpresora::LienzoImpresora(const QString& archivoPdf)
    : m_impresora(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    m_impresora->setOutputFormat(QPrinter::PdfFormat);
    m_impresora->setOutputFileName(archivoPdf);
}

// A job still open is finished here, but its error dies with the object: a caller who must know
// the outcome calls Termina first and reads the error.
LienzoImpresora::~LienzoImpresora()
{
    Termina();
}

// Called at the head of each drawing method. m_iniciado is set only once the painter has begun, so
// a failed start is tried again by the next drawing, while a job ended or cancelled refuses from
// then on.
bool LienzoImpresora::empieza()
{
    if (m_iniciado)
        return !m_terminado;
    if (!m_impresora) {
        m_error = QStringLiteral("No hay ninguna impresora instalada.");
        return false;
    }
    m_pintor = std::make_unique<QPainter>();
    if (!m_pintor->begin(m_impresora.get())) {
        m_pintor.reset();
        // An empty output file name is what tells a paper job from a PDF; Termina relies on the
        // same test.
        m_error = m_impresora->outputFileName().isEmpty()
            ? QStringLiteral("No se pudo empezar a imprimir en la impresora %1.").arg(m_impresora->printerName())
            : QStringLiteral("No se pudo escribir el archivo %1.").arg(m_impresora->outputFileName());
        return false;
    }
    m_iniciado = true;
    return true;
}

// At 600 dpi, 2.54 cm give 600 pixels. It uses the printer unchecked, so callers first pass
// through empieza() or test m_impresora.
double LienzoImpresora::pixeles(double cm) const
{
    return cm / CmPorPulgada * m_impresora->resolution();
}

// Texts of a job taller than the page go on over the following pages.
bool LienzoImpresora::ajustaPagina(double yCm, double altoCm)
{
    // With 29.7 cm of printable height and the origin at 0, a text at 29.5 that is 0.5 high would
    // end at 30.0, so it opens a page. A piece already at the top of its page stays there even if
    // it is taller than the page, as a new one would not help.
    const double altoPagina = AreaImprimibleCm().height();
    if (yCm - m_origenPagina + altoCm <= altoPagina || yCm - m_origenPagina <= 0)
        return true;
    if (!m_impresora->newPage()) {
        m_error = QStringLiteral("La impresora no admitió una página nueva.");
        return false;
    }
    // The caller's y keeps growing down the whole job. With the origin now at 29.5, that text is
    // drawn at 0 and one at 30.0 lands 0.5 cm down.
    m_origenPagina = yCm;
    return true;
}

// Only remembered, and applied to the painter at each text, since there may be no painter yet.
void LienzoImpresora::Fuente(const FuentePagina& fuente)
{
    m_fuente = fuente;
}

bool LienzoImpresora::Texto(double xCm, double yCm, const QString& texto)
{
    if (!empieza())
        return false;
    // The font goes in before the metrics are taken, because they describe the painter's current
    // font.
    m_pintor->setFont(fuenteQt(m_fuente));
    const QFontMetricsF medidas = m_pintor->fontMetrics();
    if (!ajustaPagina(yCm, medidas.height() / m_impresora->resolution() * CmPorPulgada))
        return false;
    // Qt places this text by its baseline; adding the ascent makes yCm the top of the line.
    m_pintor->drawText(QPointF(pixeles(xCm), pixeles(yCm - m_origenPagina) + medidas.ascent()), texto);
    return true;
}

bool LienzoImpresora::Imagen(double xCm, double yCm, double anchoCm, double altoCm, const QImage& imagen)
{
    if (!empieza())
        return false;
    if (!ajustaPagina(yCm, altoCm))
        return false;
    // Keeps a PDF from storing the image with lossy JPEG compression, which would blur fine edges.
    m_pintor->setRenderHint(QPainter::LosslessImageRendering);
    m_pintor->drawImage(QRectF(pixeles(xCm), pixeles(yCm - m_origenPagina), pixeles(anchoCm), pixeles(altoCm)), imagen);
    return true;
}

// As the first call of a job it starts the job and then leaves its first page blank.
bool LienzoImpresora::NuevaPagina()
{
    if (!empieza())
        return false;
    if (!m_impresora->newPage()) {
        m_error = QStringLiteral("La impresora no admitió una página nueva.");
        return false;
    }
    // After a break the caller asks for, y counts from the top of the new page, unlike the
    // automatic break, where it runs on.
    m_origenPagina = 0;
    return true;
}

void LienzoImpresora::Termina()
{
    // Nothing drawn means no job to close, and a second call, such as the destructor's, does
    // nothing.
    if (!m_iniciado || m_terminado)
        return;
    m_terminado = true;
    // Ending the painter writes the end of the PDF or hands over the job, so both checks below
    // must come after it.
    const bool acabado = m_pintor->end();
    if (!m_impresora->outputFileName().isEmpty()) {
        if (!acabado || !PdfCompleto(m_impresora->outputFileName()))
            m_error = QStringLiteral("No se pudo escribir el archivo %1.").arg(m_impresora->outputFileName());
        return;
    }
    // The print system's answer to the job just handed over, which the
    // painter does not pass on: a queue that refuses it must not lose it
    // in silence.
    const QString rechazo = RechazoUltimoTrabajo();
    if (!acabado || !rechazo.isEmpty())
        m_error = QStringLiteral("La impresora %1 no aceptó el trabajo de impresión: %2")
                      .arg(m_impresora->printerName(), rechazo.isEmpty() ? QStringLiteral("error desconocido") : rechazo);
}

// The abort goes before the painter's end, which is what would hand the job over. With m_terminado
// set, later drawings are refused and the destructor does not finish the job again.
void LienzoImpresora::Cancela()
{
    if (!m_iniciado || m_terminado)
        return;
    m_terminado = true;
    m_impresora->abort();
    m_pintor->end();
}

// ---- Recording -------------------------------------------------------------

LienzoGrabacion::LienzoGrabacion(GrabacionPagina* destino)
    : m_g(destino ? destino : &m_propia)
{
}

// Termina writes to the recording, so one supplied by the caller must outlive this canvas.
LienzoGrabacion::~LienzoGrabacion()
{
    Termina();
}

// Every stroke passes through here and gets the current page and font, whatever it carried before.
bool LienzoGrabacion::anota(GrabacionPagina::Trazo t)
{
    if (m_terminado) {
        m_error = QStringLiteral("El trabajo de impresión ya terminó.");
        return false;
    }
    // A way to imitate a failing printer: with fallaEnTrazo at 3, three strokes are kept and the
    // fourth is refused. Refused strokes are not stored, so the count stays put and the following
    // ones fail too. A negative value turns this off.
    if (m_g->fallaEnTrazo >= 0 && int(m_g->trazos.size()) >= m_g->fallaEnTrazo) {
        m_error = QStringLiteral("La impresora no responde.");
        return false;
    }
    m_g->iniciado = true;
    t.pagina = m_pagina;
    t.fuente = m_fuente;
    m_g->trazos.push_back(std::move(t));
    return true;
}

bool LienzoGrabacion::Texto(double xCm, double yCm, const QString& texto)
{
    GrabacionPagina::Trazo t;
    t.x = xCm;
    t.y = yCm;
    t.texto = texto;
    return anota(std::move(t));
}

// Only the place and size are kept; the image itself is dropped.
bool LienzoGrabacion::Imagen(double xCm, double yCm, double anchoCm, double altoCm, const QImage&)
{
    GrabacionPagina::Trazo t;
    t.x = xCm;
    t.y = yCm;
    t.ancho = anchoCm;
    t.alto = altoCm;
    t.clase = GrabacionPagina::Trazo::Clase::Imagen;
    return anota(std::move(t));
}

bool LienzoGrabacion::NuevaPagina()
{
    if (m_terminado)
        return false;
    // A page break alone counts as a start, so a job of blank pages is also counted by Termina.
    m_g->iniciado = true;
    ++m_pagina;
    return true;
}

// m_terminado belongs to this canvas but the count to the recording, so canvases sharing one
// destination add up there.
void LienzoGrabacion::Termina()
{
    if (!m_g->iniciado || m_terminado)
        return;
    m_terminado = true;
    ++m_g->terminaciones;
}

// Leaves the strokes already recorded and does not add to terminaciones.
void LienzoGrabacion::Cancela()
{
    if (!m_g->iniciado || m_terminado)
        return;
    m_terminado = true;
    m_g->cancelado = true;
}

// ---- The canvas the program prints on ---------------------------------------

std::unique_ptr<LienzoPagina> NuevoLienzoPagina()
{
    // The factory is consulted at each call, so installing an empty one brings the printer canvas
    // back.
    if (fabrica())
        return fabrica()();
    return std::make_unique<LienzoImpresora>();
}

void InstalaFabricaLienzo(FabricaLienzo f)
{
    fabrica() = std::move(f);
}

// ---- Vector pictures --------------------------------------------------------

bool LienzoPagina::Dibujo(double xCm, double yCm, double anchoCm, double altoCm, const QPicture& dibujo)
{
    // The fallback turns the picture into an image at 600 dpi, about 236 pixels per centimetre: 10
    // cm become 2362 pixels. At four bytes a pixel, a full A4 sheet takes some 139 MB. The minimum
    // of 1 avoids a null image, which cannot be painted on.
    constexpr double PuntosPorCm = 600 / CmPorPulgada;
    const QRect origen = dibujo.boundingRect();
    QImage imagen(qMax(1, qRound(anchoCm * PuntosPorCm)), qMax(1, qRound(altoCm * PuntosPorCm)), QImage::Format_ARGB32_Premultiplied);
    imagen.fill(Qt::transparent);
    // An empty picture would divide by zero below; it goes on as a transparent image. The inner
    // block also ends the painter before the image is used.
    if (!origen.isEmpty()) {
        QPainter pintor(&imagen);
        pintor.scale(double(imagen.width()) / origen.width() * dibujo.logicalDpiX() / imagen.logicalDpiX(),
                     double(imagen.height()) / origen.height() * dibujo.logicalDpiY() / imagen.logicalDpiY());
        pintor.translate(-origen.topLeft());
        pintor.drawPicture(0, 0, dibujo);
    }
    return Imagen(xCm, yCm, anchoCm, altoCm, imagen);
}

// Plays the picture's own strokes on the printer instead of an image of them, so they keep the
// printer's full sharpness.
bool LienzoImpresora::Dibujo(double xCm, double yCm, double anchoCm, double altoCm, const QPicture& dibujo)
{
    if (!empieza())
        return false;
    if (!ajustaPagina(yCm, altoCm))
        return false;
    const QRect origen = dibujo.boundingRect();
    // Counts as drawn, though the page break above may already have happened.
    if (origen.isEmpty())
        return true;
    // Saved and restored so that the shift and scale do not reach the drawings that follow.
    m_pintor->save();
    m_pintor->translate(pixeles(xCm), pixeles(yCm - m_origenPagina));
    // Playing a picture scales it by the device's resolution over the
    // picture's; the rectangle given is already in device pixels.
    const double dpiX = double(dibujo.logicalDpiX()) / m_impresora->logicalDpiX();
    const double dpiY = double(dibujo.logicalDpiY()) / m_impresora->logicalDpiY();
    // A picture 200 units wide at 96 dpi, to fill 1200 pixels at 600 dpi, gets 1200 / 200 * 96 /
    // 600 = 0.96; playing it multiplies by 6.25, which makes 6 pixels a unit and 1200 in all.
    m_pintor->scale(pixeles(anchoCm) / origen.width() * dpiX, pixeles(altoCm) / origen.height() * dpiY);
    m_pintor->translate(-origen.topLeft());
    m_pintor->drawPicture(0, 0, dibujo);
    m_pintor->restore();
    return true;
}

bool LienzoGrabacion::Dibujo(double xCm, double yCm, double anchoCm, double altoCm, const QPicture&)
{
    GrabacionPagina::Trazo t;
    t.x = xCm;
    t.y = yCm;
    t.ancho = anchoCm;
    t.alto = altoCm;
    t.vectorial = true;
    return anota(std::move(t));
}

// ---- The print system's last answer ----------------------------------------

QString RechazoUltimoTrabajo()
{
    // The print system's library is the one Qt's print support has already
    // loaded; it keeps the last answer of this thread.
    using Codigo = int (*)();
    using Texto = const char* (*)();
    // RTLD_NOLOAD only finds a copy already in the process and never loads one. The result of the
    // first call is kept, null included.
    static void* const biblioteca = ::dlopen("libcups.so.2", RTLD_LAZY | RTLD_NOLOAD);
    if (!biblioteca)
        return {};
    static const auto ultimoError = reinterpret_cast<Codigo>(::dlsym(biblioteca, "cupsLastError"));
    static const auto ultimoTexto = reinterpret_cast<Texto>(::dlsym(biblioteca, "cupsLastErrorString"));
    if (!ultimoError || !ultimoTexto)
        return {};
    // An empty result means no refusal, and also that the library or its functions were not found;
    // Termina treats them alike. A code such as 0x0406, not found, returns the library's own text.
    const int codigo = ultimoError();
    if (codigo < 0x0400) // the successful answers
        return {};
    return QString::fromUtf8(ultimoTexto());
}

// ---- Report drawing ----------------------------------------------------------

namespace {

Qt::Alignment alineacionQt(LienzoPagina::Alineacion a)
{
    switch (a) {
    case LienzoPagina::Alineacion::Centro: return Qt::AlignHCenter;
    case LienzoPagina::Alineacion::Derecha: return Qt::AlignRight;
    default: return Qt::AlignLeft;
    }
}

// One drawing of a text in a width on any painter, `escala` pixels to the
// centimetre; the painter's font is already set. The box is as tall as the
// font's line, and nothing is drawn outside its sides.
void pintaTextoEnAncho(QPainter& p, double escala, double xCm, double yCm, double anchoCm,
                       LienzoPagina::Alineacion a, const QString& texto)
{
    // The clip is this box alone while the text is drawn; restoring gives back the painter's
    // earlier clip. The text takes whatever pen the painter has.
    const QFontMetricsF medidas = p.fontMetrics();
    const QRectF caja(xCm * escala, yCm * escala, anchoCm * escala, medidas.height());
    p.save();
    p.setClipRect(caja);
    p.drawText(caja, int(alineacionQt(a) | Qt::AlignTop | Qt::TextSingleLine), texto);
    p.restore();
}

// What fits `anchoCm` on a device of `pixelesPorCm`, cut by Qt at a whole
// character.
QString recorta(const QFontMetricsF& medidas, double pixelesPorCm, const QString& texto, double anchoCm)
{
    // Both widths are compared in device pixels: 5 cm at 1200 dpi are about 2362. The ellipsis
    // that replaces the cut end counts within that width.
    const double ancho = anchoCm * pixelesPorCm;
    return medidas.horizontalAdvance(texto) <= ancho ? texto : medidas.elidedText(texto, Qt::ElideRight, ancho);
}

// The device recordings measure on: paper at 1200 dpi.
const QImage& papelReferencia()
{
    // One pixel is enough, as font metrics need only the resolution. Measuring here gives
    // recordings widths that do not depend on the printer or screen.
    static const QImage papel = [] {
        QImage i(1, 1, QImage::Format_Mono);
        i.setDotsPerMeterX(qRound(1200 / 0.0254));
        i.setDotsPerMeterY(qRound(1200 / 0.0254));
        return i;
    }();
    return papel;
}

void pintaLinea(QPainter& p, double escala, double x1, double y1, double x2, double y2)
{
    // The stroke is 0.2 mm wide but at least one pixel: about 9.4 pixels at 1200 dpi, while the
    // 0.76 of a 96 dpi screen is raised to 1.
    p.setPen(QPen(Qt::black, std::max(1.0, escala * 0.02)));
    p.drawLine(QPointF(x1 * escala, y1 * escala), QPointF(x2 * escala, y2 * escala));
}

void pintaCaja(QPainter& p, double escala, double x, double y, double ancho, double alto)
{
    p.setPen(QPen(Qt::black, std::max(1.0, escala * 0.02)));
    // Without this the painter's current brush would fill the box and cover what lies under it.
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(x * escala, y * escala, ancho * escala, alto * escala));
}

} // namespace

// Measures arrive in millimetres, while all drawing is in centimetres.
bool LienzoPagina::FormatoPagina(const QSizeF& papelMm, const QMarginsF& margenesMm)
{
    if (Iniciado())
        return false;
    m_papelMm = papelMm;
    m_margenesMm = margenesMm;
    return true;
}

// Zero here stands for a canvas that cannot measure, and for the same reason TextoQueCabe returns
// the text uncut.
double LienzoPagina::AnchoTextoCm(const QString&) const
{
    return 0;
}

QString LienzoPagina::TextoQueCabe(const QString& texto, double) const
{
    return texto;
}

// A sheet of 210 x 297 mm with margins of 10 gives 190 x 277 mm, that is 19 x 27.7 cm.
QSizeF LienzoPagina::AreaImprimibleCm() const
{
    return QSizeF(m_papelMm.width() - m_margenesMm.left() - m_margenesMm.right(),
                  m_papelMm.height() - m_margenesMm.top() - m_margenesMm.bottom())
        / 10;
}

QSizeF LienzoImpresora::AreaImprimibleCm() const
{
    if (!m_impresora)
        return LienzoPagina::AreaImprimibleCm();
    // Taken from the layout the printer really holds, which may differ from the measures asked
    // for.
    return QSizeF(m_impresora->pageLayout().paintRectPixels(m_impresora->resolution()).size())
        / double(m_impresora->resolution()) * CmPorPulgada;
}

bool LienzoImpresora::FormatoPagina(const QSizeF& papelMm, const QMarginsF& margenesMm)
{
    // The base goes first: it refuses a job already started, and it keeps the measures that
    // AreaImprimibleCm uses when there is no printer.
    if (!LienzoPagina::FormatoPagina(papelMm, margenesMm))
        return false;
    if (!m_impresora)
        return true; // said when the first drawing finds no printer
    // A paper size is named upright; a wider page is that paper turned.
    const bool apaisado = papelMm.width() > papelMm.height();
    // A page of 297 x 210 is passed as 210 x 297 in landscape; passing the wide size with
    // landscape would turn it twice.
    const QPageSize papel(apaisado ? papelMm.transposed() : papelMm, QPageSize::Millimeter);
    const QPageLayout::Orientation orientacion = apaisado ? QPageLayout::Landscape : QPageLayout::Portrait;
    const QPageLayout formato(papel, orientacion, margenesMm, QPageLayout::Millimeter);
    if (!m_impresora->setPageLayout(formato)) {
        m_error = QStringLiteral("La impresora no admite el tamaño de papel del informe.");
        return false;
    }
    return true;
}

// Unlike Texto, this never opens a page nor subtracts m_origenPagina: yCm counts from the top of
// the current page, and the caller breaks pages with NuevaPagina. Linea and Caja work the same
// way.
bool LienzoImpresora::TextoEnAncho(double xCm, double yCm, double anchoCm, Alineacion alineacion, const QString& texto)
{
    if (!empieza())
        return false;
    m_pintor->setFont(fuenteQt(m_fuente));
    pintaTextoEnAncho(*m_pintor, pixeles(1), xCm, yCm, anchoCm, alineacion, texto);
    return true;
}

// Measures on the printer without starting the job, so a text can be measured before the page
// format is set.
double LienzoImpresora::AnchoTextoCm(const QString& texto) const
{
    if (!m_impresora)
        return 0;
    return QFontMetricsF(fuenteQt(m_fuente), m_impresora.get()).horizontalAdvance(texto) / pixeles(1);
}

QString LienzoImpresora::TextoQueCabe(const QString& texto, double anchoCm) const
{
    if (!m_impresora)
        return texto;
    return recorta(QFontMetricsF(fuenteQt(m_fuente), m_impresora.get()), pixeles(1), texto, anchoCm);
}

bool LienzoImpresora::Linea(double x1Cm, double y1Cm, double x2Cm, double y2Cm)
{
    if (!empieza())
        return false;
    pintaLinea(*m_pintor, pixeles(1), x1Cm, y1Cm, x2Cm, y2Cm);
    return true;
}

bool LienzoImpresora::Caja(double xCm, double yCm, double anchoCm, double altoCm)
{
    if (!empieza())
        return false;
    pintaCaja(*m_pintor, pixeles(1), xCm, yCm, anchoCm, altoCm);
    return true;
}

// Keeps the whole text even where a printer would clip it at the width.
bool LienzoGrabacion::TextoEnAncho(double xCm, double yCm, double anchoCm, Alineacion alineacion, const QString& texto)
{
    GrabacionPagina::Trazo t;
    t.x = xCm;
    t.y = yCm;
    t.ancho = anchoCm;
    t.texto = texto;
    t.clase = GrabacionPagina::Trazo::Clase::TextoEnAncho;
    t.alineacion = alineacion;
    return anota(std::move(t));
}

double LienzoGrabacion::AnchoTextoCm(const QString& texto) const
{
    // The divisor is the resolution of papelReferencia in pixels per centimetre; the two must
    // change together, here and in TextoQueCabe.
    return QFontMetricsF(fuenteQt(m_fuente), &papelReferencia()).horizontalAdvance(texto) / (1200 / CmPorPulgada);
}

QString LienzoGrabacion::TextoQueCabe(const QString& texto, double anchoCm) const
{
    return recorta(QFontMetricsF(fuenteQt(m_fuente), &papelReferencia()), 1200 / CmPorPulgada, texto, anchoCm);
}

bool LienzoGrabacion::Linea(double x1Cm, double y1Cm, double x2Cm, double y2Cm)
{
    GrabacionPagina::Trazo t;
    t.x = x1Cm;
    t.y = y1Cm;
    // The end is kept as a signed distance from the start: a line from x 5 to x 1 is stored with a
    // width of -4.
    t.ancho = x2Cm - x1Cm;
    t.alto = y2Cm - y1Cm;
    t.clase = GrabacionPagina::Trazo::Clase::Linea;
    return anota(std::move(t));
}

bool LienzoGrabacion::Caja(double xCm, double yCm, double anchoCm, double altoCm)
{
    GrabacionPagina::Trazo t;
    t.x = xCm;
    t.y = yCm;
    t.ancho = anchoCm;
    t.alto = altoCm;
    t.clase = GrabacionPagina::Trazo::Clase::Caja;
    return anota(std::move(t));
}

// The painter is borrowed: it must outlive this canvas and be active while drawing. The scale must
// not be zero, since measuring divides by it. Letters follow the device's resolution and positions
// follow pixelesPorCm, so they keep their proportion when both agree, as 96 dpi does with about
// 37.8.
LienzoPintor::LienzoPintor(QPainter& pintor, double pixelesPorCm)
    : m_pintor(pintor)
    , m_escala(pixelesPorCm)
{
}

bool LienzoPintor::Texto(double xCm, double yCm, const QString& texto)
{
    // The font stays set on the caller's painter afterwards, as do the pen and brush of Linea and
    // Caja.
    m_pintor.setFont(fuenteQt(m_fuente));
    m_pintor.drawText(QPointF(xCm * m_escala, yCm * m_escala + m_pintor.fontMetrics().ascent()), texto);
    return true;
}

bool LienzoPintor::Imagen(double xCm, double yCm, double anchoCm, double altoCm, const QImage& imagen)
{
    m_pintor.drawImage(QRectF(xCm * m_escala, yCm * m_escala, anchoCm * m_escala, altoCm * m_escala), imagen);
    return true;
}

bool LienzoPintor::TextoEnAncho(double xCm, double yCm, double anchoCm, Alineacion alineacion, const QString& texto)
{
    m_pintor.setFont(fuenteQt(m_fuente));
    pintaTextoEnAncho(m_pintor, m_escala, xCm, yCm, anchoCm, alineacion, texto);
    return true;
}

double LienzoPintor::AnchoTextoCm(const QString& texto) const
{
    // Measured on the painter's own device, so the width matches what Texto will draw there.
    return QFontMetricsF(fuenteQt(m_fuente), m_pintor.device()).horizontalAdvance(texto) / m_escala;
}

QString LienzoPintor::TextoQueCabe(const QString& texto, double anchoCm) const
{
    return recorta(QFontMetricsF(fuenteQt(m_fuente), m_pintor.device()), m_escala, texto, anchoCm);
}

bool LienzoPintor::Linea(double x1Cm, double y1Cm, double x2Cm, double y2Cm)
{
    pintaLinea(m_pintor, m_escala, x1Cm, y1Cm, x2Cm, y2Cm);
    return true;
}

bool LienzoPintor::Caja(double xCm, double yCm, double anchoCm, double altoCm)
{
    pintaCaja(m_pintor, m_escala, xCm, yCm, anchoCm, altoCm);
    return true;
}
