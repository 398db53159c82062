#include "AvisoEspera.h"

#include "Sistema.h"

#include <QApplication>
#include <QBackingStore>
#include <QElapsedTimer>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QThread>

namespace {
std::function<void(const QString&)> g_aviso;
int g_plazoMs = 0;
int g_enCurso = 0; // notices up

qint64 ahoraMs()
{
    static QElapsedTimer reloj = [] {
        QElapsedTimer r;
        r.start();
        return r;
    }();
    return reloj.elapsed();
}
}

struct AvisoEspera::Ventana {
    QLabel etiqueta;
    // Where the notice was painted over another window without being one
    // of its widgets (which may go first): it is painted anew there once
    // the notice goes.
    QPointer<QWidget> sobre;
    QRect zona;
    CursorEspera cursor;
    ~Ventana()
    {
        if (sobre)
            sobre->update(zona);
    }
};

namespace {
// Puts the label's own pixels on the window at `zona`, and nothing else:
// the window's widgets, whose pending regions a repaint would paint, may
// read what they show from where the program is waiting.
void pintaSobre(QLabel& etiqueta, QWidget& ventana, const QRect& zona)
{
    QBackingStore* almacen = ventana.backingStore();
    const QRect dentro = zona & ventana.rect();
    if (!almacen || !ventana.windowHandle() || dentro.isEmpty())
        return;
    almacen->beginPaint(dentro);
    {
        QPainter pintor(almacen->paintDevice());
        pintor.setClipRect(dentro);
        etiqueta.render(&pintor, zona.topLeft());
    }
    almacen->endPaint();
    almacen->flush(dentro, ventana.windowHandle());
}
}

void InstalaAvisoEspera(std::function<void(const QString& texto)> aviso, int plazoMs)
{
    g_aviso = std::move(aviso);
    g_plazoMs = g_aviso ? plazoMs : 0;
}

AvisoEspera::AvisoEspera(const QString& texto, Eventos eventos)
    : m_inicio(ahoraMs())
{
    ++g_enCurso;
    if (g_aviso) {
        g_aviso(texto);
        return;
    }
    m_ventana = std::make_unique<Ventana>();
    QLabel& l = m_ventana->etiqueta;
    l.setText(texto);
    l.setMargin(24);
    l.setAlignment(Qt::AlignCenter);
    QWidget* activa = QApplication::activeWindow();
    // Where no event may be handled, a window of its own is never painted
    // (the desktop has to show it first, which is an event): the notice is
    // painted over the active window, which is on screen, in its font and
    // colours (with no window active, the hourglass alone tells the wait).
    if (eventos == SinAtenderEventos) {
        if (!activa)
            return;
        l.setFont(activa->font());
        l.setPalette(activa->palette());
        l.setFrameStyle(QFrame::Box | QFrame::Raised);
        l.setAutoFillBackground(true);
        l.adjustSize();
        m_ventana->sobre = activa;
        m_ventana->zona = QRect(activa->rect().center() - l.rect().center(), l.size());
        pintaSobre(l, *activa, m_ventana->zona);
        return;
    }
    l.setWindowTitle(QApplication::applicationDisplayName());
    l.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    l.adjustSize();
    if (activa)
        l.move(activa->geometry().center() - l.rect().center());
    l.show();
    l.raise();
    Espera(0);
}

AvisoEspera::~AvisoEspera()
{
    --g_enCurso;
}

bool AvisoEspera::EnCurso()
{
    return g_enCurso > 0;
}

bool AvisoEspera::Vencida() const
{
    return ahoraMs() - m_inicio >= (g_plazoMs > 0 ? g_plazoMs : PlazoMs);
}

void AvisoEspera::Espera(int ms)
{
    QElapsedTimer reloj;
    reloj.start();
    do {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        if (reloj.elapsed() < ms)
            QThread::msleep(std::min<qint64>(50, ms - reloj.elapsed()));
    } while (reloj.elapsed() < ms);
}
