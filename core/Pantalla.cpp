#include "core/Pantalla.h"

#include "core/GeneralPantallas.h"

#include <QEvent>
#include <QLayout>
#include <QMdiSubWindow>
#include <QPointer>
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

void instalaTeclaPrevia(QWidget* pantalla)
{
    pantalla->installEventFilter(pantalla);
    for (QWidget* w : pantalla->findChildren<QWidget*>())
        w->installEventFilter(pantalla);
}

void alMostrarPorPrimeraVez(QWidget* pantalla, std::function<void()> accion, bool centrar)
{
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
