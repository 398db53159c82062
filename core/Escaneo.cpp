#include "core/Escaneo.h"

#include "core/ConfiguracionAplicacion.h"
#include "platform/AvisoEspera.h"
#include "platform/Conexion.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QHash>
#include <QInputMethodEvent>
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

#include <algorithm>
#include <optional>
#include <utility>

namespace {

const char* const kSinCodigos = "nadieTecleaCodigos";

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

// The character of a dead key, which under a Spanish layout a scanner types
// for these signs of a code.
QString caracterMuerto(int tecla)
{
    switch (tecla) {
    case Qt::Key_Dead_Circumflex: return QStringLiteral("^");
    case Qt::Key_Dead_Grave: return QStringLiteral("`");
    case Qt::Key_Dead_Acute: return QStringLiteral("´");
    case Qt::Key_Dead_Diaeresis: return QStringLiteral("¨");
    case Qt::Key_Dead_Tilde: return QStringLiteral("~");
    default: return {};
    }
}

// The character a key types, a blank included: what a scanner sends for a
// code. Empty for any other key.
QString caracterDe(const QKeyEvent* tecla)
{
    if (tecla->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return {};
    if (const QString muerto = caracterMuerto(tecla->key()); !muerto.isEmpty())
        return muerto;
    const QString texto = tecla->text();
    return !texto.isEmpty() && (texto.at(0).isPrint() || texto.at(0) == QLatin1Char(' ')) ? texto : QString();
}

// The spacing sign of a dead key's combining mark, or empty.
QString signoDe(QChar marca)
{
    switch (marca.unicode()) {
    case 0x0300: return QStringLiteral("`");
    case 0x0301: return QStringLiteral("´");
    case 0x0302: return QStringLiteral("^");
    case 0x0308: return QStringLiteral("¨");
    default: return {};
    }
}

// An input method's text as the keys that made it were typed: a dead key
// and the next one make one letter (^ and A, Â; ^ and 1, ¹), which a code
// never holds.
QString comoTecleado(const QString& compuesto)
{
    static const QString superindices = QStringLiteral("⁰¹²³⁴⁵⁶⁷⁸⁹");
    QString r;
    for (QChar c : compuesto) {
        const QString partes = c.decompositionTag() == QChar::Canonical ? c.decomposition() : QString();
        if (const qsizetype cifra = superindices.indexOf(c); cifra >= 0)
            r += QLatin1Char('^') + QString::number(cifra);
        else if (partes.size() == 2 && !signoDe(partes.at(1)).isEmpty())
            r += signoDe(partes.at(1)) + partes.at(0);
        else
            r += c;
    }
    return r;
}

bool esIntro(const QKeyEvent* tecla)
{
    return (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter)
           && !(tecla->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

bool soloCifras(const QString& texto)
{
    return std::all_of(texto.begin(), texto.end(), [](QChar c) { return c.isDigit(); });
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
        if (m_reenviando)
            return false;
        switch (evento->type()) {
        case QEvent::KeyPress:
            return pulsada(objeto, static_cast<QKeyEvent*>(evento));
        case QEvent::KeyRelease:
            soltada(static_cast<QKeyEvent*>(evento));
            return false;
        case QEvent::InputMethod:
            textoDeMetodo(objeto, static_cast<QInputMethodEvent*>(evento));
            return false;
        default:
            return false;
        }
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
    // When a key came: the keyboard's stamp (0 when it carries none) and
    // the clock when it was read.
    struct Momento {
        quint64 marca = 0;
        qint64 reloj = 0;
    };
    // A character the control would act on at once, kept until it is known
    // to be a person's.
    struct Retenida {
        QPointer<QWidget> receptor;
        int tecla;
        Qt::KeyboardModifiers modificadores;
        QString texto;
    };
    // What a box held before a character went in.
    struct EstadoCaja {
        QString texto;
        int cursor = 0;
        int inicioSeleccion = -1;
        int largoSeleccion = 0;
    };
    struct Caracter {
        QString texto; // as the scanner typed it
        Momento momento;
        int tecla = 0;        // 0: an input method's text
        bool abajo = false;   // its key not let go yet
        EstadoCaja antes;
        std::optional<Retenida> retenida;
    };

    LectorEscaneos()
    {
        m_reloj.start();
        m_silencio.setSingleShot(true);
        connect(&m_silencio, &QTimer::timeout, this, &LectorEscaneos::silencio);
        m_entrega.setSingleShot(true);
        connect(&m_entrega, &QTimer::timeout, this, &LectorEscaneos::entregaRetenidos);
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* ahora) { focoCambiado(ahora); });
        if (QWidget* foco = QApplication::focusWidget())
            focoCambiado(foco);
        qApp->installEventFilter(this);
    }

    qint64 ahora() const { return m_relojFijo ? m_relojFijo() : m_reloj.elapsed(); }
    Momento momento(const QKeyEvent* tecla) const { return {tecla->timestamp(), ahora()}; }

    // Milliseconds from one key to a later one: by the keyboard's clock when
    // both carry it (a busy program reads a person's keys late, never closer
    // together, and a scanner's keys queued in lumps as close as they were
    // typed), else by when they were read.
    static qint64 entre(const Momento& a, const Momento& b)
    {
        if (a.marca != 0 && b.marca != 0)
            return qint64(quint32(b.marca - a.marca));
        return b.reloj - a.reloj;
    }

    bool pulsada(QObject* objeto, QKeyEvent* tecla)
    {
        auto* w = qobject_cast<QWidget*>(objeto);
        if (!w)
            return false; // the window's own copy of the key; its widget gets it next
        for (Destino& d : m_destinos)
            if (d.pantalla && dentro(d, w))
                d.nivel = QThread::currentThread()->loopLevel();
        // A key a control did not take goes on to its parent: seen once.
        if (tecla == m_ultimoEvento && m_ultimoReceptor && w != m_ultimoReceptor && w->isAncestorOf(m_ultimoReceptor)
            && tecla->key() == m_ultimaTecla && tecla->text() == m_ultimoTexto)
            return false;
        m_ultimoEvento = tecla;
        m_ultimoReceptor = w;
        m_ultimaTecla = tecla->key();
        m_ultimoTexto = tecla->text();
        m_ultimaMarca = tecla->timestamp();
        if (esModificador(tecla->key()))
            return false; // the Shift a scanner holds for a capital letter

        if (w != m_receptor)
            termina(); // another control: a run of its own
        if (mantenida(tecla)) {
            termina(); // a key held down is a person's
            return false;
        }
        m_bajadas.insert(tecla->key(), momento(tecla));
        if (const QString texto = caracterDe(tecla); !texto.isEmpty())
            return anade(w, texto, momento(tecla), tecla->key(), tecla);
        if (esIntro(tecla) && intro(w, momento(tecla)))
            return true;
        termina(); // a person's key: what was held of the run acts first, in order
        return false;
    }

    // A key held down repeats a desktop's delay after it went down (some
    // hundreds of ms). The X client library also marks as repeated a key let
    // go and pressed again within the same millisecond, as a fast scanner
    // types "00": that is a new press, not a hold.
    bool mantenida(const QKeyEvent* tecla) const
    {
        if (!tecla->isAutoRepeat())
            return false;
        const auto bajada = m_bajadas.constFind(tecla->key());
        return bajada == m_bajadas.constEnd() || entre(*bajada, momento(tecla)) > kPausaEscaneoMs;
    }

    void soltada(const QKeyEvent* tecla)
    {
        if (mantenida(tecla))
            return;
        for (auto c = m_tramo.rbegin(); c != m_tramo.rend(); ++c)
            if (c->abajo && c->tecla == tecla->key()) {
                c->abajo = false;
                return;
            }
    }

    // Text an input method composed (a dead key and the next) into a box.
    void textoDeMetodo(QObject* objeto, const QInputMethodEvent* evento)
    {
        auto* w = qobject_cast<QWidget*>(objeto);
        if (!w || evento->commitString().isEmpty())
            return;
        if (w != m_receptor)
            termina();
        // It comes with the key that completed it, which the method took.
        const Momento m{m_tramo.isEmpty() ? m_ultimaMarca : m_tramo.last().momento.marca, ahora()};
        anade(w, comoTecleado(evento->commitString()), m, 0, nullptr);
    }

    // A character typed into `w`. True when it is held.
    bool anade(QWidget* w, const QString& texto, const Momento& m, int tecla, const QKeyEvent* evento)
    {
        // What came before a pause, or before a key still held down, is a person's.
        if (!m_tramo.isEmpty() && entre(m_tramo.last().momento, m) > paronAdmitido())
            parte(m_tramo.size());
        for (qsizetype i = m_tramo.size() - 1; i >= 0; --i)
            if (m_tramo.at(i).abajo) {
                parte(i + 1);
                break;
            }
        if (m_tramo.isEmpty()) {
            m_receptor = w;
            m_caja = cajaDeTexto(w);
        }
        Caracter c{texto, m, tecla, evento != nullptr, estadoCaja(), std::nullopt};
        const bool retener = evento && retieneCaracteres(w);
        if (retener)
            c.retenida = Retenida{w, evento->key(), evento->modifiers(), evento->text()};
        m_tramo.append(std::move(c));
        if (retener)
            m_silencio.start(kSilencioMs);
        return retener;
    }

    EstadoCaja estadoCaja() const
    {
        EstadoCaja e;
        if (m_caja) {
            e.texto = m_caja->text();
            e.cursor = m_caja->cursorPosition();
            e.inicioSeleccion = m_caja->selectionStart();
            e.largoSeleccion = int(m_caja->selectedText().size());
        }
        return e;
    }

    // The first `n` characters of the run were a person's: those held act
    // now, in order, and the run goes on without them.
    void parte(qsizetype n)
    {
        const QList<Caracter> persona = m_tramo.first(n);
        m_tramo.remove(0, n);
        QScopedValueRollback<bool> guarda(m_reenviando, true);
        for (const Caracter& c : persona) {
            if (!c.retenida || !c.retenida->receptor)
                continue;
            const Retenida& r = *c.retenida;
            QKeyEvent pulsada(QEvent::KeyPress, r.tecla, r.modificadores, r.texto);
            QCoreApplication::sendEvent(r.receptor, &pulsada);
            if (!r.receptor)
                continue;
            QKeyEvent soltada(QEvent::KeyRelease, r.tecla, r.modificadores, r.texto);
            QCoreApplication::sendEvent(r.receptor, &soltada);
        }
    }

    // The run ends as a person's.
    void termina()
    {
        m_silencio.stop();
        parte(m_tramo.size());
        m_receptor = nullptr;
        m_caja = nullptr;
    }

    // No key for a while: held characters are a person's. Measured on the
    // scan clock, which a test may hold still.
    void silencio()
    {
        if (m_tramo.isEmpty())
            return;
        const qint64 callado = ahora() - m_tramo.last().momento.reloj;
        if (callado < kSilencioMs) {
            m_silencio.start(int(kSilencioMs - callado));
            return;
        }
        termina();
    }

    // The longest pause the run goes on across. Once it holds
    // kCaracteresEscaneo characters at a scanner's pace no hand typed it,
    // so a longer stall (a loaded machine) does not cut the code in two.
    qint64 paronAdmitido() const
    {
        if (m_tramo.size() < kCaracteresEscaneo)
            return kParonMs;
        return mediana(pausas()) <= kPausaEscaneoMs ? kSilencioMs : kParonMs;
    }

    // The pauses between the run's characters.
    QList<qint64> pausas() const
    {
        QList<qint64> r;
        for (qsizetype i = 1; i < m_tramo.size(); ++i)
            r << entre(m_tramo.at(i - 1).momento, m_tramo.at(i).momento);
        return r;
    }

    static qint64 mediana(QList<qint64> pausas)
    {
        std::sort(pausas.begin(), pausas.end());
        return pausas.at(pausas.size() / 2);
    }

    QString codigo() const
    {
        QString r;
        for (const Caracter& c : m_tramo)
            r += c.texto;
        return r;
    }

    // Where no one types a code.
    static bool sinCodigos(const QWidget* w)
    {
        const QWidget* ventana = w->window();
        return qobject_cast<const QMessageBox*>(ventana) || ventana->property(kSinCodigos).toBool();
    }

    // Whether the run, closed by Enter at `m`, is a scan.
    bool esEscaneo(const QWidget* w, const Momento& m) const
    {
        const qint64 ritmo = mediana(pausas() << entre(m_tramo.last().momento, m));
        const qsizetype teclas = m_tramo.size();
        if (teclas >= kCaracteresEscaneo && ritmo <= kPausaEscaneoMs)
            return true;
        if (teclas >= kCaracteresCodigo && ritmo <= kPausaLentaMs)
            return true;
        const QString leido = codigo();
        if (m_caja && teclas >= kCaracteresEscaneo && leido.size() > m_caja->maxLength())
            return true;
        return leido.size() >= kCaracteresCodigo && soloCifras(leido) && sinCodigos(w);
    }

    // Enter in `w`. True when it closed a scan that was taken.
    bool intro(QWidget* w, const Momento& m)
    {
        if (m_tramo.isEmpty() || w != m_receptor || entre(m_tramo.last().momento, m) > paronAdmitido() || !esEscaneo(w, m))
            return false;
        return entrega(codigo(), w);
    }

    void devuelveCaja()
    {
        if (!m_caja || m_tramo.isEmpty())
            return;
        const EstadoCaja& e = m_tramo.first().antes;
        m_caja->setText(e.texto);
        if (e.largoSeleccion > 0)
            m_caja->setSelection(e.inicioSeleccion, e.largoSeleccion);
        else
            m_caja->setCursorPosition(e.cursor);
    }

    // The run is a scan: none of its characters acts, none stays in its box.
    void descartaTramo()
    {
        m_silencio.stop();
        devuelveCaja();
        m_tramo.clear();
        m_receptor = nullptr;
        m_caja = nullptr;
    }

    // The screen that takes scans now: the one of them that last had the
    // keyboard, while only windows in front of it have had it since.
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

    // A window opened over `pantalla` while it works: modal (a dialog, a
    // question), a list's popup, a message box, or one it owns.
    static bool delante(const QWidget* ventana, const QWidget* pantalla)
    {
        if (ventana->windowModality() != Qt::NonModal || ventana->windowType() == Qt::Popup
            || qobject_cast<const QMessageBox*>(ventana))
            return true;
        for (const QWidget* p = ventana->parentWidget(); p; p = p->parentWidget())
            if (p == pantalla || p == pantalla->window())
                return true;
        return false;
    }

    // The keyboard moved: into a screen that takes scans, into a window in
    // front of it, or elsewhere.
    void focoCambiado(QWidget* ahora)
    {
        if (!ahora)
            return; // the program lost the keyboard; where it comes back decides
        for (const Destino& d : m_destinos)
            if (d.pantalla && dentro(d, ahora)) {
                m_enUso = d.pantalla;
                return;
            }
        if (m_enUso && !delante(ahora->window(), m_enUso))
            m_enUso = nullptr;
    }

    // Where a typed character acts at once (a message box's letter or Space,
    // a list, the total window's any key) and a scan must not reach: its
    // characters wait to be seen as a person's.
    bool retieneCaracteres(QWidget* w)
    {
        if (escribeTexto(w))
            return false;
        const Destino* d = destino();
        return (d && !dentro(*d, w)) || qobject_cast<QMessageBox*>(w->window());
    }

    // Idle: back in its own loop, not inside its own code (a wait notice, a
    // transaction: a question asked there would wait with the locks held).
    static bool ociosa(const Destino& d)
    {
        return !d.ocupada && QThread::currentThread()->loopLevel() <= d.nivel && !AvisoEspera::EnCurso()
               && !(gConexion && gConexion->EnTransaccion());
    }

    // A scan ended in `w`. True when it was taken (its Enter then goes no further).
    bool entrega(const QString& leido, QWidget* w)
    {
        Destino* d = destino();
        if (!d) {
            if (!qobject_cast<QMessageBox*>(w->window()))
                return false; // typed, as any code is
            descartaTramo();
            QApplication::beep(); // never the box's answer
            return true;
        }
        descartaTramo();
        if (dentro(*d, w) && d->cola.isEmpty() && ociosa(*d)) {
            entregaA(*d, leido);
            return true;
        }
        d->cola.append(leido);
        m_entrega.start(0);
        return true;
    }

    void entregaA(Destino& d, const QString& leido)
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
    static bool libre(const Destino& d)
    {
        if (!d.pantalla || !d.pantalla->isVisible())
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
        if (!libre(*d) || !ociosa(*d)) {
            m_entrega.start(20); // once what is in front of it has gone and its work is done
            return;
        }
        entregaA(*d, d->cola.takeFirst());
        if (Destino* siguiente = destino(); siguiente && !siguiente->cola.isEmpty())
            m_entrega.start(0);
    }

    QList<Destino> m_destinos;
    QPointer<QWidget> m_enUso; // the screen taking scans now
    QElapsedTimer m_reloj;
    std::function<qint64()> m_relojFijo; // a test's clock, instead of m_reloj
    const QEvent* m_ultimoEvento = nullptr;
    QPointer<QWidget> m_ultimoReceptor;
    int m_ultimaTecla = 0;
    QString m_ultimoTexto;
    quint64 m_ultimaMarca = 0;
    QHash<int, Momento> m_bajadas; // each key's last press that was not a hold

    QList<Caracter> m_tramo;      // the run under way, from where a scan may start
    QPointer<QWidget> m_receptor; // the control it is typed into
    QPointer<QLineEdit> m_caja;   // that control's box, if it is one

    QTimer m_silencio;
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

void NadieTecleaCodigos(QWidget* ventana)
{
    ventana->setProperty(kSinCodigos, true);
}

int EscaneosRetenidos(QWidget* pantalla)
{
    return LectorEscaneos::instancia().retenidos(pantalla);
}
