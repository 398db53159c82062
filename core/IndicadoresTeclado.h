#pragma once
// The keyboard states the main window's status bar shows: Num Lock, Caps
// Lock and the insert mode.
//
// Qt has no call that asks for the lock states. On X11 every key event
// carries the modifier state of the server (Caps Lock is LockMask, Num Lock
// conventionally Mod2Mask), so NÚM and MAYÚS are read from each key the
// program receives; on other platforms they stay off. INS is the program's
// own insert mode, switched by the Insert key.
#include <QObject>

struct EstadoTeclado {
    bool num = false;
    bool mayus = false;
    bool ins = false;
    bool operator==(const EstadoTeclado&) const = default;
};

// The state after a key press. `modificadoresNativos` is the X11 state mask
// of the event (taken before the key acted) when `hayEstadoNativo`.
EstadoTeclado ActualizaEstadoTeclado(EstadoTeclado antes, int tecla, quint32 modificadoresNativos, bool hayEstadoNativo);

// Watches every key press of the application and reports changes.
class IndicadoresTeclado : public QObject {
    Q_OBJECT
public:
    explicit IndicadoresTeclado(QObject* parent = nullptr);
    ~IndicadoresTeclado() override;
    EstadoTeclado estado() const { return m_estado; }

signals:
    void cambiado(const EstadoTeclado& estado);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    EstadoTeclado m_estado;
    bool m_nativo = false;
};
