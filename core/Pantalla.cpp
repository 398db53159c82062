#include "core/Pantalla.h"

#include "core/GeneralPantallas.h"

#include <QEvent>
#include <QWidget>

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
            auto* pantalla = static_cast<QWidget*>(objeto);
            if (m_centrar)
                CentraForm(pantalla, VentanaPrincipal());
            if (m_accion)
                m_accion();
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
