#include "core/EscaneoDestinos.h"

#include "core/ConfiguracionAplicacion.h"
#include "platform/AvisoEspera.h"
#include "platform/Conexion.h"

#include <QApplication>
#include <QMessageBox>
#include <QThread>

#include <utility>

DestinosEscaneo::DestinosEscaneo()
{
    m_entrega.setSingleShot(true);
    connect(&m_entrega, &QTimer::timeout, this, &DestinosEscaneo::entregaRetenidos);
}

void DestinosEscaneo::recibe(QWidget* pantalla, std::function<void(const QString&)> accion,
                             std::function<bool(const QString&)> esCodigo)
{
    suelta(pantalla);
    // Made, then run with its own loop (exec) or shown in the caller's.
    m_destinos.append({pantalla, std::move(accion), std::move(esCodigo), {}, QThread::currentThread()->loopLevel() + 1});
    if (QWidget* foco = QApplication::focusWidget())
        focoCambiado(foco);
}

void DestinosEscaneo::suelta(QWidget* pantalla)
{
    m_destinos.removeIf([pantalla](const Destino& d) { return !d.pantalla || d.pantalla == pantalla; });
}

int DestinosEscaneo::retenidos(QWidget* pantalla) const
{
    for (const Destino& d : m_destinos)
        if (d.pantalla == pantalla)
            return int(d.cola.size());
    return 0;
}

void DestinosEscaneo::teclaEn(const QWidget* w)
{
    for (Destino& d : m_destinos)
        if (d.pantalla && dentro(d, w)) {
            d.nivel = QThread::currentThread()->loopLevel();
            d.abriendo = false;
        }
}

// The keyboard moved: into a screen that takes scans, into a window in
// front of it, or elsewhere.
void DestinosEscaneo::focoCambiado(QWidget* ahora)
{
    if (!ahora)
        return; // the program lost the keyboard; where it comes back decides
    for (Destino& d : m_destinos)
        if (d.pantalla && dentro(d, ahora)) {
            m_enUso = d.pantalla;
            d.abriendo = false;
            return;
        }
    if (m_enUso && !delante(ahora->window(), m_enUso))
        m_enUso = nullptr;
}

void DestinosEscaneo::mostrada(const QWidget* w)
{
    for (Destino& d : m_destinos)
        if (d.pantalla == w) {
            m_enUso = d.pantalla;
            d.abriendo = true;
        }
}

// The screen that takes scans now: the one of them that last had the
// keyboard (or was last shown), while only windows in front of it have had
// it since.
DestinosEscaneo::Destino* DestinosEscaneo::destino()
{
    return const_cast<Destino*>(std::as_const(*this).destino());
}

const DestinosEscaneo::Destino* DestinosEscaneo::destino() const
{
    for (const Destino& d : m_destinos)
        if (d.pantalla && d.pantalla == m_enUso && d.pantalla->isVisible())
            return &d;
    return nullptr;
}

bool DestinosEscaneo::dentro(const Destino& d, const QWidget* w)
{
    return w == d.pantalla || d.pantalla->isAncestorOf(w);
}

// A window opened over `pantalla` while it works: modal (a dialog, a
// question), a list's popup, a message box, or one it owns.
bool DestinosEscaneo::delante(const QWidget* ventana, const QWidget* pantalla)
{
    if (ventana->windowModality() != Qt::NonModal || ventana->windowType() == Qt::Popup
        || qobject_cast<const QMessageBox*>(ventana))
        return true;
    for (const QWidget* p = ventana->parentWidget(); p; p = p->parentWidget())
        if (p == pantalla || p == pantalla->window())
            return true;
    return false;
}

bool DestinosEscaneo::delanteDeLaPantalla(const QWidget* w) const
{
    const Destino* d = destino();
    return d && !dentro(*d, w);
}

std::function<bool(const QString&)> DestinosEscaneo::esCodigo() const
{
    const Destino* d = destino();
    return d ? d->esCodigo : nullptr;
}

bool DestinosEscaneo::tomaEscaneos() const
{
    return destino() != nullptr;
}

// Idle: back in its own loop, not inside its own code (its opening, a wait
// notice, a transaction: a question asked there would wait with the locks
// held).
bool DestinosEscaneo::ociosa(const Destino& d)
{
    return !d.ocupada && !d.abriendo && QThread::currentThread()->loopLevel() <= d.nivel && !AvisoEspera::EnCurso()
           && !(gConexion && gConexion->EnTransaccion());
}

void DestinosEscaneo::entrega(const QString& leido, const QWidget* w)
{
    Destino* d = destino();
    if (!d)
        return;
    if (dentro(*d, w) && d->cola.isEmpty() && ociosa(*d)) {
        entregaA(*d, leido);
        return;
    }
    d->cola.append(leido);
    m_entrega.start(0);
}

void DestinosEscaneo::entregaA(Destino& d, const QString& leido)
{
    QPointer<QWidget> pantalla = d.pantalla;
    const auto accion = d.accion; // the screen may let go of its scans meanwhile
    d.ocupada = true;
    accion(leido);
    for (Destino& e : m_destinos)
        if (e.pantalla == pantalla)
            e.ocupada = false;
}

// The screen is free to take a held scan: nothing in front of it.
bool DestinosEscaneo::libre(const Destino& d)
{
    if (!d.pantalla || !d.pantalla->isVisible())
        return false;
    QWidget* ventana = d.pantalla->window();
    QWidget* modal = QApplication::activeModalWidget();
    QWidget* activa = QApplication::activeWindow();
    return (!modal || modal == ventana) && !QApplication::activePopupWidget() && (!activa || activa == ventana);
}

void DestinosEscaneo::entregaRetenidos()
{
    Destino* d = destino();
    if (!d || d->cola.isEmpty())
        return;
    if (!libre(*d) || !ociosa(*d)) {
        m_entrega.start(20); // once what is in front of it has gone and its work is done
        return;
    }
    entregaA(*d, d->cola.takeFirst());
    if (Destino* siguiente = destino(); siguiente && !siguiente->cola.isEmpty())
        m_entrega.start(0);
}
