#include "AvisoEspera.h"

#include "Sistema.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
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
    QPointer<QLabel> etiqueta; // the window it lies on may go first
    CursorEspera cursor;
    ~Ventana() { delete etiqueta; }
};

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
    QWidget* activa = QApplication::activeWindow();
    // Where no event may be handled, a window of its own is never painted
    // (the desktop has to show it first, which is an event): the notice
    // lies inside the active window, which is on screen and paints at once.
    const bool dentro = eventos == SinAtenderEventos && activa;
    m_ventana->etiqueta = new QLabel(dentro ? activa : nullptr);
    QLabel& l = *m_ventana->etiqueta;
    l.setText(texto);
    l.setMargin(24);
    l.setAlignment(Qt::AlignCenter);
    if (dentro) {
        l.setFrameStyle(QFrame::Box | QFrame::Raised);
        l.setAutoFillBackground(true);
    } else {
        l.setWindowTitle(QApplication::applicationDisplayName());
        l.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    }
    l.adjustSize();
    if (dentro)
        l.move(activa->rect().center() - l.rect().center());
    else if (activa)
        l.move(activa->geometry().center() - l.rect().center());
    l.show();
    l.raise();
    if (eventos == AtiendeEventos)
        Espera(0);
    else
        l.repaint();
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
