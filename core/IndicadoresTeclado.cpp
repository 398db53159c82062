#include "core/IndicadoresTeclado.h"

#include <QApplication>
#include <QWidget>
#include <QKeyEvent>

namespace {
constexpr quint32 kLockMask = 0x02; // X11 LockMask: Caps Lock
constexpr quint32 kMod2Mask = 0x10; // X11 Mod2Mask: Num Lock on usual keymaps
}

EstadoTeclado ActualizaEstadoTeclado(EstadoTeclado e, int tecla, quint32 modificadoresNativos, bool hayEstadoNativo)
{
    if (hayEstadoNativo) {
        e.mayus = modificadoresNativos & kLockMask;
        e.num = modificadoresNativos & kMod2Mask;
        // The mask is the state before this key: a lock key turns it over.
        if (tecla == Qt::Key_CapsLock)
            e.mayus = !e.mayus;
        if (tecla == Qt::Key_NumLock)
            e.num = !e.num;
    }
    if (tecla == Qt::Key_Insert)
        e.ins = !e.ins;
    return e;
}

IndicadoresTeclado::IndicadoresTeclado(QObject* parent)
    : QObject(parent)
    , m_nativo(QGuiApplication::platformName() == QLatin1String("xcb"))
{
    if (qApp)
        qApp->installEventFilter(this);
}

IndicadoresTeclado::~IndicadoresTeclado()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

bool IndicadoresTeclado::eventFilter(QObject* objeto, QEvent* evento)
{
    // Every event of the application passes here: anything but a key press
    // is let go at once.
    if (evento->type() != QEvent::KeyPress)
        return false;
    // A key passes the application's filters once for its window, once for
    // the focus widget and again for each parent it propagates to: look at
    // it once, where it is delivered.
    const auto* w = qobject_cast<QWidget*>(objeto);
    const QWidget* foco = QApplication::focusWidget();
    if (!w || !(w == foco || (!foco && w->isWindow())))
        return false;
    const auto* k = static_cast<QKeyEvent*>(evento);
    if (k->isAutoRepeat())
        return false;
    const EstadoTeclado nuevo = ActualizaEstadoTeclado(m_estado, k->key(), k->nativeModifiers(), m_nativo);
    if (!(nuevo == m_estado)) {
        m_estado = nuevo;
        emit cambiado(m_estado);
    }
    return false;
}
