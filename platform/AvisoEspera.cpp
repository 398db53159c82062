#include "AvisoEspera.h"

#include "Sistema.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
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
    CursorEspera cursor;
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
    QLabel& l = m_ventana->etiqueta;
    l.setText(texto);
    l.setWindowTitle(QApplication::applicationDisplayName());
    l.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    l.setMargin(24);
    l.setAlignment(Qt::AlignCenter);
    l.adjustSize();
    if (QWidget* activa = QApplication::activeWindow())
        l.move(activa->geometry().center() - l.rect().center());
    l.show();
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
