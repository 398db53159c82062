#include "core/Pantalla.h"

#include "core/Escaneo.h"
#include "core/GeneralPantallas.h"

#include <QApplication>
#include <QEvent>
#include <QHash>
#include <QLayout>
#include <QList>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace {

bool puedeTomarTeclado(const QWidget* w, const QWidget* pantalla)
{
    return w->isEnabled() && w->isVisibleTo(pantalla) && (w->focusPolicy() & Qt::TabFocus);
}

} // namespace

void TomaElTeclado(QWidget* pantalla)
{
    if (QWidget* propio = pantalla->focusWidget(); propio && propio != pantalla && puedeTomarTeclado(propio, pantalla))
        return;
    for (QWidget* w = pantalla->nextInFocusChain(); w && w != pantalla; w = w->nextInFocusChain()) {
        if (pantalla->isAncestorOf(w) && puedeTomarTeclado(w, pantalla)) {
            w->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

namespace {

class PrimeraVez : public QObject {
public:
    PrimeraVez(QWidget* pantalla, std::function<void()> accion, bool centrar)
        : QObject(pantalla), m_accion(std::move(accion)), m_centrar(centrar)
    {
        pantalla->installEventFilter(this);
    }

    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (evento->type() == QEvent::Show && objeto == parent()) {
            objeto->removeEventFilter(this);
            QPointer<QWidget> pantalla = static_cast<QWidget*>(objeto);
            if (m_accion)
                m_accion();
            if (pantalla)
                TomaElTeclado(pantalla);
            // Placed once loaded: what the load put in the boxes may have
            // made the screen grow.
            if (m_centrar && pantalla && pantalla->isVisible()) {
                if (pantalla->layout())
                    pantalla->layout()->activate();
                CentraForm(pantalla, VentanaPrincipal());
            }
            deleteLater();
        }
        return false;
    }

private:
    std::function<void()> m_accion;
    bool m_centrar;
};

} // namespace

namespace {

// A modal window (a screen run with exec, a message box) gives the keyboard
// back, when it closes, to the window that was active when it opened:
// whether that window gets it again is never left to the window manager.
class DevuelveTeclado : public QObject {
public:
    static void instala()
    {
        if (!unico) {
            unico = new DevuelveTeclado;
            qApp->installEventFilter(unico);
        }
    }
    static bool enCurso() { return unico && unico->m_enCurso > 0; }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (evento->type() != QEvent::Show && evento->type() != QEvent::Hide && evento->type() != QEvent::WindowActivate)
            return false;
        auto* w = qobject_cast<QWidget*>(objeto);
        if (!w || !w->isWindow())
            return false;
        if (evento->type() == QEvent::WindowActivate) {
            m_activas.removeIf([w](const QPointer<QWidget>& v) { return !v || v == w; });
            m_activas.append(w);
            return false;
        }
        m_mostradas.removeIf([w](const Mostrada& m) { return !m.ventana || m.ventana == w; });
        if (evento->type() == QEvent::Show)
            m_mostradas.append({w, ++m_serie});
        if (w->windowModality() == Qt::NonModal)
            return false;
        if (evento->type() == QEvent::Show) {
            // Between one modal window closing and the keyboard coming back
            // no window is active: the last one still shown that was is the origin.
            QWidget* origen = QApplication::activeWindow();
            for (qsizetype i = m_activas.size() - 1; !origen && i >= 0; --i)
                if (m_activas[i] && m_activas[i] != w && m_activas[i]->isVisible())
                    origen = m_activas[i];
            if (origen && origen != w)
                m_origen.insert(w, origen);
            return false;
        }
        const QPointer<QWidget> origen = m_origen.take(w);
        if (origen)
            devuelve(origen, w, m_serie, 0);
        return false;
    }

private:
    // The window that closes may still count as in front of the origin while
    // its closing runs (an activation asked for then is lost), and the
    // platform or the window manager may move the activation once more as
    // it goes: the origin is given the keyboard from the loop, and again
    // for a short while whenever it has lost it. Another modal window in
    // front of the origin gives the keyboard back itself when it closes, and
    // a window shown once it had closed (`cierre`) keeps the keyboard it took.
    void devuelve(const QPointer<QWidget>& origen, const QPointer<QWidget>& cerrada, quint64 cierre, int intento)
    {
        constexpr int kIntentos = 15;
        if (!origen || !origen->isVisible() || origen->isMinimized() || intento > kIntentos) {
            if (intento > 0)
                --m_enCurso;
            return;
        }
        if (intento == 0)
            ++m_enCurso;
        QTimer::singleShot(intento == 0 ? 0 : 20, this,
                           [this, origen, cerrada, cierre, intento] { devuelve(origen, cerrada, cierre, intento + 1); });
        QWidget* modal = QApplication::activeModalWidget();
        if (intento == 0 || (modal && modal == cerrada) || modal != modalDe(origen))
            return;
        for (const Mostrada& m : m_mostradas)
            if (m.ventana && m.serie > cierre && m.ventana != origen && m.ventana->isVisible()
                && m.ventana->windowType() != Qt::ToolTip && m.ventana->windowType() != Qt::Popup)
                return;
        if (!origen->isActiveWindow()) {
            origen->raise();
            origen->activateWindow();
        }
        if (QWidget* foco = origen->focusWidget(); foco && foco != origen) {
            if (QApplication::focusWidget() != foco)
                foco->setFocus(Qt::ActiveWindowFocusReason);
        } else {
            TomaElTeclado(origen);
        }
    }
    // The modal window that the origin is, if any: nothing may be in front of it.
    static QWidget* modalDe(QWidget* origen)
    {
        return origen->windowModality() == Qt::NonModal ? nullptr : origen;
    }

    QHash<QWidget*, QPointer<QWidget>> m_origen;
    QList<QPointer<QWidget>> m_activas; // windows in the order they were last active
    struct Mostrada {
        QPointer<QWidget> ventana;
        quint64 serie; // the order it was shown in
    };
    QList<Mostrada> m_mostradas; // the windows shown and not hidden since
    quint64 m_serie = 0;
    int m_enCurso = 0; // origins still being given the keyboard back
    static inline DevuelveTeclado* unico = nullptr;
};

void instalaReglasComunes()
{
    DevuelveTeclado::instala();
    InstalaEscaneo();
}

} // namespace

bool TecladoPorDevolver() { return DevuelveTeclado::enCurso(); }

void instalaTeclaPrevia(QWidget* pantalla)
{
    instalaReglasComunes();
    pantalla->installEventFilter(pantalla);
    for (QWidget* w : pantalla->findChildren<QWidget*>())
        w->installEventFilter(pantalla);
}

void alMostrarPorPrimeraVez(QWidget* pantalla, std::function<void()> accion, bool centrar)
{
    instalaReglasComunes();
    new PrimeraVez(pantalla, std::move(accion), centrar);
}

bool CierraPantalla(QWidget* pantalla)
{
    if (!pantalla)
        return false;
    if (auto* marco = qobject_cast<QMdiSubWindow*>(pantalla->parentWidget()))
        return marco->close();
    return pantalla->close();
}
