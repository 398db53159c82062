#pragma once
#include <QString>
#include <functional>
#include <memory>

// A notice shown while the program waits for something only another till
// can end: the text in a small window over the active one, with the
// hourglass, from construction until the object goes. Keys and clicks wait
// meanwhile; the window repaints while Espera runs. The wait has a bound
// (Vencida), past which the waiting code gives up and tells the user, who
// may try again: another machine's work that hangs must not hold a till
// without end.
class AvisoEspera {
public:
    // The bound: long enough for the longest work of another till that is
    // going well (a price run over a large catalogue), short enough for a
    // customer at the till.
    static constexpr int PlazoMs = 30000;

    // How the window is painted: by handling the events that come meanwhile
    // (all but keys and clicks), or, where nothing else may run (inside a
    // call of the database engine's), by painting its own pixels alone over
    // the active window, without anything of that window being painted.
    enum Eventos { AtiendeEventos, SinAtenderEventos };

    explicit AvisoEspera(const QString& texto, Eventos eventos = AtiendeEventos);
    ~AvisoEspera();
    AvisoEspera(const AvisoEspera&) = delete;
    AvisoEspera& operator=(const AvisoEspera&) = delete;

    // Lets `ms` milliseconds go by, repainting.
    void Espera(int ms);
    // Whether the wait has lasted its bound.
    bool Vencida() const;
    // Whether a notice is up anywhere: the code that shows it is in the
    // middle of its work, although events go on being handled meanwhile.
    static bool EnCurso();

private:
    struct Ventana;
    std::unique_ptr<Ventana> m_ventana;
    qint64 m_inicio;
};

// A replacement for the window, told the text when a notice is shown, and
// a bound of `plazoMs` instead of PlazoMs when given (tests). Cleared with
// nullptr.
void InstalaAvisoEspera(std::function<void(const QString& texto)> aviso, int plazoMs = 0);
