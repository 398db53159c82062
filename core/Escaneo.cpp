#include "core/Escaneo.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QList>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScopedValueRollback>
#include <QTextEdit>
#include <QThread>
#include <QTimer>

#include <utility>

namespace {

const char* const kRetiene = "retieneEscaneos";

// A box a typed character goes into (and out of which a scan's characters
// are taken back); in any other control a character acts.
QLineEdit* cajaDeTexto(QWidget* w)
{
    if (auto* l = qobject_cast<QLineEdit*>(w))
        return l;
    if (auto* c = qobject_cast<QComboBox*>(w); c && c->isEditable())
        return c->lineEdit();
    return nullptr;
}

bool escribeTexto(QWidget* w)
{
    return cajaDeTexto(w) || qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QPlainTextEdit*>(w)
           || qobject_cast<QTextEdit*>(w);
}

bool esModificador(int tecla)
{
    switch (tecla) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
        return true;
    default:
        return false;
    }
}

// A character typed, a blank included: what a scanner sends for a code.
bool tecleaCaracter(const QKeyEvent* tecla)
{
    if (tecla->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString texto = tecla->text();
    return !texto.isEmpty() && (texto.at(0).isPrint() || texto.at(0) == QLatin1Char(' '));
}

bool esIntro(const QKeyEvent* tecla)
{
    return (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter)
           && !(tecla->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

class LectorEscaneos : public QObject {
public:
    static LectorEscaneos& instancia()
    {
        static auto* lector = new LectorEscaneos;
        return *lector;
    }

    void recibe(QWidget* pantalla, std::function<void(const QString&)> accion)
    {
        suelta(pantalla);
        // Made, then run with its own loop (exec) or shown in the caller's.
        m_destinos.append({pantalla, std::move(accion), {}, QThread::currentThread()->loopLevel() + 1, false});
        if (QWidget* foco = QApplication::focusWidget())
            focoCambiado(foco);
    }

    void suelta(QWidget* pantalla)
    {
        m_destinos.removeIf([pantalla](const Destino& d) { return !d.pantalla || d.pantalla == pantalla; });
    }

    void fijaReloj(std::function<qint64()> reloj) { m_relojFijo = std::move(reloj); }

    int retenidos(QWidget* pantalla) const
    {
        for (const Destino& d : m_destinos)
            if (d.pantalla == pantalla)
                return int(d.cola.size());
        return 0;
    }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (m_reenviando || evento->type() != QEvent::KeyPress)
            return false;
        auto* w = qobject_cast<QWidget*>(objeto);
        if (!w)
            return false; // the window's own copy of the key; its widget gets it next
        const auto* tecla = static_cast<QKeyEvent*>(evento);
        for (Destino& d : m_destinos)
            if (d.pantalla && dentro(d, w))
                d.nivel = QThread::currentThread()->loopLevel();
        // A key a control did not take goes on to its parent: seen once.
        if (evento == m_ultimoEvento && m_ultimoReceptor && w != m_ultimoReceptor && w->isAncestorOf(m_ultimoReceptor)
            && tecla->key() == m_ultimaTecla && tecla->text() == m_ultimoTexto)
            return false;
        m_ultimoEvento = evento;
        m_ultimoReceptor = w;
        m_ultimaTecla = tecla->key();
        m_ultimoTexto = tecla->text();
        if (esModificador(tecla->key()))
            return false; // the Shift a scanner holds for a capital letter

        const bool seguida = !m_rafaga.isEmpty() && intervalo(tecla) <= kPausaEscaneoMs && w->window() == m_ventana;
        marcaTiempo(tecla);
        if (tecleaCaracter(tecla)) {
            if (!seguida) {
                sueltaRetenidas();
                empiezaRafaga(w);
            }
            m_rafaga += tecla->text();
            if (!retieneCaracteres(w))
                return false;
            m_retenidas.append({w, tecla->key(), tecla->modifiers(), tecla->text()});
            m_sueltaRetenidas.start(kPausaEscaneoMs + 10);
            return true;
        }
        if (esIntro(tecla) && seguida && m_rafaga.size() >= kCaracteresEscaneo) {
            const QString codigo = std::exchange(m_rafaga, QString());
            m_sueltaRetenidas.stop();
            return entrega(codigo, w);
        }
        // A person's key: what was held of a burst acts first, in order.
        sueltaRetenidas();
        m_rafaga.clear();
        return false;
    }

private:
    struct Destino {
        QPointer<QWidget> pantalla;
        std::function<void(const QString&)> accion;
        QStringList cola; // the scans held, in order
        // The depth of event loops the screen's own keys arrive at: a held
        // scan is handed over only there, never from the loop of a window
        // in front of it (its code below that window has not finished).
        int nivel;
        bool ocupada;
    };
    struct Retenida {
        QPointer<QWidget> receptor;
        int tecla;
        Qt::KeyboardModifiers modificadores;
        QString texto;
    };

    LectorEscaneos()
    {
        m_reloj.start();
        m_sueltaRetenidas.setSingleShot(true);
        connect(&m_sueltaRetenidas, &QTimer::timeout, this, [this] {
            sueltaRetenidas();
            m_rafaga.clear();
        });
        m_entrega.setSingleShot(true);
        connect(&m_entrega, &QTimer::timeout, this, &LectorEscaneos::entregaRetenidos);
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* ahora) { focoCambiado(ahora); });
        if (QWidget* foco = QApplication::focusWidget())
            focoCambiado(foco);
        qApp->installEventFilter(this);
    }

    // Milliseconds since the key before: by the keyboard's own clock when
    // both keys carry it (a busy program then reads a person's keys late,
    // never closer together), else by the time they are read.
    qint64 intervalo(const QKeyEvent* tecla) const
    {
        if (tecla->timestamp() != 0 && m_ultimaMarca != 0)
            return qint64(quint32(tecla->timestamp() - m_ultimaMarca));
        return ahora() - m_ultimoReloj;
    }
    void marcaTiempo(const QKeyEvent* tecla)
    {
        m_ultimaMarca = tecla->timestamp();
        m_ultimoReloj = ahora();
    }
    qint64 ahora() const { return m_relojFijo ? m_relojFijo() : m_reloj.elapsed(); }


    // A burst starts in `w`: what its box holds now is what it gets back if
    // the burst turns out to be a scan.
    void empiezaRafaga(QWidget* w)
    {
        m_rafaga.clear();
        m_ventana = w->window();
        m_caja = cajaDeTexto(w);
        if (m_caja) {
            m_textoAntes = m_caja->text();
            m_cursorAntes = m_caja->cursorPosition();
            m_seleccionAntes = m_caja->selectionStart();
            m_largoSeleccionAntes = int(m_caja->selectedText().size());
        }
    }

    void devuelveCaja()
    {
        if (!m_caja)
            return;
        m_caja->setText(m_textoAntes);
        if (m_largoSeleccionAntes > 0)
            m_caja->setSelection(m_seleccionAntes, m_largoSeleccionAntes);
        else
            m_caja->setCursorPosition(m_cursorAntes);
    }

    // The screen that takes scans now: the one of them that last had the
    // keyboard, while only its own questions and dialogs have had it since.
    Destino* destino()
    {
        for (Destino& d : m_destinos)
            if (d.pantalla && d.pantalla == m_enUso && d.pantalla->isVisible())
                return &d;
        return nullptr;
    }

    static bool dentro(const Destino& d, const QWidget* w)
    {
        return w == d.pantalla || d.pantalla->isAncestorOf(w);
    }

    // The keyboard moved: into a screen that takes scans, into a window in
    // front of it (a modal dialog, a message box), or elsewhere.
    void focoCambiado(QWidget* ahora)
    {
        if (!ahora)
            return; // the program lost the keyboard; where it comes back decides
        for (const Destino& d : m_destinos)
            if (d.pantalla && dentro(d, ahora)) {
                m_enUso = d.pantalla;
                return;
            }
        QWidget* ventana = ahora->window();
        if (ventana->windowModality() == Qt::NonModal && !qobject_cast<QMessageBox*>(ventana))
            m_enUso = nullptr;
    }

    // A window in front of the screen that takes scans which a scan must
    // never reach: a message box, or one marked so (RetieneEscaneos).
    static bool retiene(const QWidget* ventana)
    {
        return qobject_cast<const QMessageBox*>(ventana) || ventana->property(kRetiene).toBool();
    }

    // Where a typed character acts at once (a message box's letter or Space,
    // the total window's any key) and a scan must not reach: its characters
    // wait to be seen as a person's.
    bool retieneCaracteres(QWidget* w)
    {
        if (escribeTexto(w))
            return false;
        const Destino* d = destino();
        return (d && !dentro(*d, w) && retiene(w->window())) || qobject_cast<QMessageBox*>(w->window());
    }

    // A scan ended in `w`. True when it was taken (its Enter then goes no further).
    bool entrega(const QString& codigo, QWidget* w)
    {
        Destino* d = destino();
        const bool propia = d && dentro(*d, w);
        if (!propia && !(d && retiene(w->window()))) {
            if (!qobject_cast<QMessageBox*>(w->window())) {
                sueltaRetenidas(); // typed, as any code is
                return false;
            }
            m_retenidas.clear();
            QApplication::beep(); // never the box's answer
            return true;
        }
        m_retenidas.clear(); // they were the scan's
        devuelveCaja();
        m_caja = nullptr;
        if (propia && d->cola.isEmpty() && !d->ocupada) {
            entregaA(*d, codigo);
            return true;
        }
        d->cola.append(codigo);
        m_entrega.start(0);
        return true;
    }

    void entregaA(Destino& d, const QString& codigo)
    {
        QPointer<QWidget> pantalla = d.pantalla;
        const auto accion = d.accion; // the screen may let go of its scans meanwhile
        d.ocupada = true;
        accion(codigo);
        for (Destino& e : m_destinos)
            if (e.pantalla == pantalla)
                e.ocupada = false;
    }

    // The screen is free to take a held scan: nothing in front of it.
    static bool libre(const Destino& d)
    {
        if (d.ocupada || !d.pantalla || !d.pantalla->isVisible())
            return false;
        QWidget* ventana = d.pantalla->window();
        QWidget* modal = QApplication::activeModalWidget();
        QWidget* activa = QApplication::activeWindow();
        return (!modal || modal == ventana) && !QApplication::activePopupWidget() && (!activa || activa == ventana);
    }

    void entregaRetenidos()
    {
        Destino* d = destino();
        if (!d || d->cola.isEmpty())
            return;
        if (!libre(*d) || QThread::currentThread()->loopLevel() > d->nivel) {
            m_entrega.start(20); // once what is in front of it has gone
            return;
        }
        entregaA(*d, d->cola.takeFirst());
        if (Destino* siguiente = destino(); siguiente && !siguiente->cola.isEmpty())
            m_entrega.start(0);
    }

    // The characters held turned out to be a person's: they act now, in order.
    void sueltaRetenidas()
    {
        m_sueltaRetenidas.stop();
        const QList<Retenida> lista = std::exchange(m_retenidas, {});
        QScopedValueRollback<bool> guarda(m_reenviando, true);
        for (const Retenida& r : lista) {
            if (!r.receptor)
                continue;
            QKeyEvent pulsada(QEvent::KeyPress, r.tecla, r.modificadores, r.texto);
            QCoreApplication::sendEvent(r.receptor, &pulsada);
            if (!r.receptor)
                continue;
            QKeyEvent soltada(QEvent::KeyRelease, r.tecla, r.modificadores, r.texto);
            QCoreApplication::sendEvent(r.receptor, &soltada);
        }
    }

    QList<Destino> m_destinos;
    QPointer<QWidget> m_enUso; // the screen taking scans now
    QElapsedTimer m_reloj;
    std::function<qint64()> m_relojFijo; // a test's clock, instead of m_reloj
    qint64 m_ultimoReloj = 0;
    quint64 m_ultimaMarca = 0;
    const QEvent* m_ultimoEvento = nullptr;
    QPointer<QWidget> m_ultimoReceptor;
    int m_ultimaTecla = 0;
    QString m_ultimoTexto;

    QString m_rafaga;            // the characters of the burst under way
    QPointer<QWidget> m_ventana; // the window it is typed in
    QPointer<QLineEdit> m_caja;  // the box it is typed into, if any
    QString m_textoAntes;
    int m_cursorAntes = 0;
    int m_seleccionAntes = -1;
    int m_largoSeleccionAntes = 0;

    QList<Retenida> m_retenidas;
    QTimer m_sueltaRetenidas;
    QTimer m_entrega;
    bool m_reenviando = false;
};

} // namespace

void InstalaEscaneo()
{
    LectorEscaneos::instancia();
}

void RecibeEscaneos(QWidget* pantalla, std::function<void(const QString& codigo)> accion)
{
    LectorEscaneos::instancia().recibe(pantalla, std::move(accion));
}

void SueltaEscaneos(QWidget* pantalla)
{
    LectorEscaneos::instancia().suelta(pantalla);
}

void FijaRelojEscaneo(std::function<qint64()> reloj)
{
    LectorEscaneos::instancia().fijaReloj(std::move(reloj));
}

void RetieneEscaneos(QWidget* ventana)
{
    ventana->setProperty(kRetiene, true);
}

int EscaneosRetenidos(QWidget* pantalla)
{
    return LectorEscaneos::instancia().retenidos(pantalla);
}
