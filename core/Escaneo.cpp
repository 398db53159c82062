#include "core/Escaneo.h"

#include "core/EscaneoDestinos.h"
#include "core/EscaneoJuicio.h"
#include "core/EscaneoTeclas.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QList>
#include <QMessageBox>
#include <QPointer>
#include <QScopedValueRollback>
#include <QTimer>

#include <memory>
#include <optional>
#include <utility>

namespace {

const char* const kSinCodigos = "nadieTecleaCodigos";

// The keys as they come: the run under way in one control, the characters
// held where they would act, and the run's end by Enter judged
// (core/EscaneoJuicio) and handed to the screens (core/EscaneoDestinos).
class LectorEscaneos : public QObject {
public:
    static LectorEscaneos& instancia()
    {
        static auto* lector = new LectorEscaneos;
        return *lector;
    }

    DestinosEscaneo& destinos() { return m_destinos; }
    void fijaReloj(std::function<qint64()> reloj) { m_relojFijo = std::move(reloj); }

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
        case QEvent::Show:
            if (objeto->isWidgetType())
                m_destinos.mostrada(static_cast<QWidget*>(objeto));
            return false;
        default:
            return false;
        }
    }

private:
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
        int tecla = 0;      // 0: an input method's text
        bool abajo = false; // its key not let go yet
        EstadoCaja antes;
        std::optional<Retenida> retenida;
    };

    LectorEscaneos()
    {
        m_reloj.start();
        m_silencio.setSingleShot(true);
        connect(&m_silencio, &QTimer::timeout, this, &LectorEscaneos::silencio);
        connect(qApp, &QApplication::focusChanged, this,
                [this](QWidget*, QWidget* ahora) { m_destinos.focoCambiado(ahora); });
        if (QWidget* foco = QApplication::focusWidget())
            m_destinos.focoCambiado(foco);
        qApp->installEventFilter(this);
    }

    qint64 ahora() const { return m_relojFijo ? m_relojFijo() : m_reloj.elapsed(); }
    Momento momento(const QKeyEvent* tecla) const { return {tecla->timestamp(), ahora()}; }

    bool pulsada(QObject* objeto, QKeyEvent* tecla)
    {
        auto* w = qobject_cast<QWidget*>(objeto);
        if (!w)
            return false; // the window's own copy of the key; its widget gets it next
        m_destinos.teclaEn(w);
        // A key a control did not take goes on to its parent: seen once.
        if (tecla == m_ultimoEvento && m_ultimoReceptor && w != m_ultimoReceptor && w->isAncestorOf(m_ultimoReceptor)
            && tecla->key() == m_ultimaTecla && tecla->text() == m_ultimoTexto)
            return false;
        m_ultimoEvento = tecla;
        m_ultimoReceptor = w;
        m_ultimaTecla = tecla->key();
        m_ultimoTexto = tecla->text();
        m_ultimaMarca = tecla->timestamp();
        if (EsModificador(tecla->key()))
            return false; // the Shift a scanner holds for a capital letter

        if (w != m_receptor && !(m_tramo.isEmpty() && w == m_receptorCabeza))
            termina(); // another control: a run of its own
        if (mantenida(tecla)) {
            termina(); // a key held down is a person's
            return false;
        }
        m_bajadas.insert(tecla->key(), momento(tecla));
        if (const QString texto = CaracterDe(tecla); !texto.isEmpty())
            return anade(w, texto, momento(tecla), tecla->key(), tecla);
        if (EsIntro(tecla) && intro(w, momento(tecla)))
            return true;
        termina(); // a person's key: what was held of the run acts first, in order
        return false;
    }

    // A key held down repeats a desktop's delay after it went down (some
    // hundreds of ms: longer than kSilencioMs). The X client library also marks as repeated a key let
    // go and pressed again a few milliseconds later, as a fast scanner types
    // "00" or a loaded one lets a key go late: that is a new press, not a
    // hold. A loaded desktop may deliver a repeat unmarked: it joins the
    // run, and what the run holds tells the person's keys from a scan
    // behind them.
    bool mantenida(const QKeyEvent* tecla) const
    {
        if (!tecla->isAutoRepeat())
            return false;
        const auto bajada = m_bajadas.constFind(tecla->key());
        return bajada == m_bajadas.constEnd() || Entre(*bajada, momento(tecla)) > kSilencioMs;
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
        anade(w, ComoTecleado(evento->commitString()), m, 0, nullptr);
    }

    // A character typed into `w`. True when it is held.
    bool anade(QWidget* w, const QString& texto, const Momento& m, int tecla, const QKeyEvent* evento)
    {
        // What came before a pause no scanner makes while typing, or before
        // a key still held down, is a person's.
        if (!m_tramo.isEmpty() && Entre(m_tramo.last().momento, m) > paronQueCorta())
            cortaPorParon();
        for (qsizetype i = m_tramo.size() - 1; i >= 0; --i)
            if (m_tramo.at(i).abajo) {
                parte(i + 1);
                break;
            }
        if (m_tramo.isEmpty()) {
            m_receptor = w;
            m_caja = CajaDeTexto(w);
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
        m_cabeza.clear();
    }

    // A pause cut the run: what came before it has acted as a person's, but
    // a loaded machine or a scanner can stall that long inside a code. It is
    // kept, for up to kParonMaximoMs, as the head such a stall leaves; the
    // run closed by Enter is judged with it (head and tail together may be
    // the code).
    void cortaPorParon()
    {
        QList<Caracter> cabeza = m_tramo;
        parte(m_tramo.size());
        for (Caracter& c : cabeza)
            c.retenida.reset(); // they have acted
        if (!cabezaUnida(m_receptor, cabeza.first().momento))
            m_cabeza.clear();
        m_cabeza += cabeza;
        m_receptorCabeza = m_receptor;
    }

    // The pause after which the run's keys are a person's. Held keys that
    // came at a scanner's pace, two or more, are no hand's at a message box
    // or the total window: they wait out a scanner's longest stall, rather
    // than act and close what they were typed into before the code's tail.
    qint64 paronQueCorta() const
    {
        if (m_tramo.size() < 2 || !m_tramo.first().retenida)
            return kSilencioMs;
        for (qsizetype i = 1; i < m_tramo.size(); ++i)
            if (Entre(m_tramo.at(i - 1).momento, m_tramo.at(i).momento) > kPausaLentaMs)
                return kSilencioMs;
        return kParonMaximoMs;
    }

    // Whether the head kept belongs with a run typed into `w` from `m`.
    bool cabezaUnida(const QWidget* w, const Momento& m) const
    {
        return !m_cabeza.isEmpty() && w && w == m_receptorCabeza
               && Entre(m_cabeza.last().momento, m) <= kParonMaximoMs;
    }

    // No key for a while: held characters are a person's. Measured on the
    // scan clock, which a test may hold still.
    void silencio()
    {
        if (m_tramo.isEmpty())
            return;
        const qint64 callado = ahora() - m_tramo.last().momento.reloj;
        if (callado < paronQueCorta()) {
            m_silencio.start(int(paronQueCorta() - callado));
            return;
        }
        cortaPorParon();
        m_receptor = nullptr;
        m_caja = nullptr;
    }

    // Where no one types a code.
    static bool sinCodigos(const QWidget* w)
    {
        const QWidget* ventana = w->window();
        return qobject_cast<const QMessageBox*>(ventana) || ventana->property(kSinCodigos).toBool();
    }

    static QString texto(const QList<Caracter>& caracteres)
    {
        QString r;
        for (const Caracter& c : caracteres)
            r += c.texto;
        return r;
    }
    QString codigo() const { return texto(m_tramo); }

    // The catalogue asked once a code while one Enter is judged: the run,
    // its head and its tail may hold the same code.
    static std::function<bool(const QString&)> unaVezCadaCodigo(std::function<bool(const QString&)> esCodigo)
    {
        if (!esCodigo)
            return nullptr;
        return [esCodigo = std::move(esCodigo), vistos = std::make_shared<QHash<QString, bool>>()](const QString& codigo) {
            const auto visto = vistos->constFind(codigo);
            return visto != vistos->constEnd() ? *visto : *vistos->insert(codigo, esCodigo(codigo));
        };
    }

    static std::optional<qsizetype> juzga(const QList<Caracter>& tramo, const Momento& intro, const LugarTramo& lugar)
    {
        QStringList caracteres;
        QList<Momento> momentos;
        for (const Caracter& c : tramo) {
            caracteres << c.texto;
            momentos << c.momento;
        }
        return InicioEscaneo(caracteres, momentos, intro, lugar);
    }

    // Enter in `w`. True when it closed a scan that was taken.
    bool intro(QWidget* w, const Momento& m)
    {
        if (!m_tramo.isEmpty() && w != m_receptor)
            return false;
        // The head a stall left, when it belongs here, is judged with the run.
        const QList<Caracter> cabeza =
            cabezaUnida(w, m_tramo.isEmpty() ? m : m_tramo.first().momento) ? m_cabeza : QList<Caracter>();
        m_cabeza.clear();
        QLineEdit* caja = CajaDeTexto(w);
        const LugarTramo lugar{caja ? caja->maxLength() : -1, sinCodigos(w), unaVezCadaCodigo(m_destinos.esCodigo())};
        const auto inicio = juzga(cabeza + m_tramo, m, lugar);
        if (!inicio)
            return false;
        const bool enCaja = qobject_cast<QMessageBox*>(w->window());
        if (!m_destinos.tomaEscaneos() && !enCaja)
            return false; // typed, as any code is
        QPointer<QWidget> receptor = w;
        if (*inicio < cabeza.size()) {
            // The code began before the stall: its head, typed into the box
            // or acted as a person's, is the scan's again.
            m_tramo = cabeza.mid(*inicio) + m_tramo;
            m_receptor = w;
            m_caja = caja;
        } else {
            parte(*inicio - cabeza.size()); // the person's keys before the code stay, or act, as typed
        }
        if (!receptor || m_tramo.isEmpty())
            return true;
        const QString leido = codigo();
        descartaTramo();
        if (m_destinos.tomaEscaneos())
            m_destinos.entrega(leido, receptor);
        else
            QApplication::beep(); // never the box's answer
        return true;
    }

    // The run is a scan: none of its characters acts, none stays in its box.
    void descartaTramo()
    {
        m_silencio.stop();
        if (m_caja && !m_tramo.isEmpty()) {
            const EstadoCaja& e = m_tramo.first().antes;
            m_caja->setText(e.texto);
            if (e.largoSeleccion > 0)
                m_caja->setSelection(e.inicioSeleccion, e.largoSeleccion);
            else
                m_caja->setCursorPosition(e.cursor);
        }
        m_tramo.clear();
        m_receptor = nullptr;
        m_caja = nullptr;
    }

    // Where a typed character acts at once (a message box's letter or Space,
    // a list, the total window's any key) and a scan must not reach: its
    // characters wait to be seen as a person's.
    bool retieneCaracteres(QWidget* w) const
    {
        if (EscribeTexto(w))
            return false;
        return m_destinos.delanteDeLaPantalla(w) || qobject_cast<QMessageBox*>(w->window());
    }

    DestinosEscaneo m_destinos;
    QElapsedTimer m_reloj;
    std::function<qint64()> m_relojFijo; // a test's clock, instead of m_reloj
    const QEvent* m_ultimoEvento = nullptr;
    QPointer<QWidget> m_ultimoReceptor;
    int m_ultimaTecla = 0;
    QString m_ultimoTexto;
    quint64 m_ultimaMarca = 0;
    QHash<int, Momento> m_bajadas; // each key's last press that was not a hold

    QList<Caracter> m_tramo;      // the run under way, from where a scan may start
    QList<Caracter> m_cabeza;     // what came before the last pause that cut it
    QPointer<QWidget> m_receptorCabeza;
    QPointer<QWidget> m_receptor; // the control it is typed into
    QPointer<QLineEdit> m_caja;   // that control's box, if it is one

    QTimer m_silencio;
    bool m_reenviando = false;
};

} // namespace

void InstalaEscaneo()
{
    LectorEscaneos::instancia();
}

void RecibeEscaneos(QWidget* pantalla, std::function<void(const QString& codigo)> accion,
                    std::function<bool(const QString& codigo)> esCodigo)
{
    LectorEscaneos::instancia().destinos().recibe(pantalla, std::move(accion), std::move(esCodigo));
}

void SueltaEscaneos(QWidget* pantalla)
{
    LectorEscaneos::instancia().destinos().suelta(pantalla);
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
    return LectorEscaneos::instancia().destinos().retenidos(pantalla);
}
