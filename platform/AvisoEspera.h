#pragma once
#include <QString>
#include <functional>
#include <memory>

// A notice shown while the program waits for something only another till
// can end: the text in a small window over the active one, with the
// hourglass, from construction until the object goes. Keys and clicks wait
// meanwhile; the window repaints while Espera runs.
class AvisoEspera {
public:
    explicit AvisoEspera(const QString& texto);
    ~AvisoEspera();
    AvisoEspera(const AvisoEspera&) = delete;
    AvisoEspera& operator=(const AvisoEspera&) = delete;

    // Lets `ms` milliseconds go by, repainting.
    void Espera(int ms);

private:
    struct Ventana;
    std::unique_ptr<Ventana> m_ventana;
};

// A replacement for the window, told the text when a notice is shown
// (tests). Cleared with nullptr.
void InstalaAvisoEspera(std::function<void(const QString& texto)> aviso);
