#pragma once
// The screens that take scans, and the scans held for them while another
// window is in front: which screen takes a scan now, and when it is handed
// over. The rule is stated at the head of core/Escaneo.h.
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <functional>

class DestinosEscaneo : public QObject {
public:
    DestinosEscaneo();

    void recibe(QWidget* pantalla, std::function<void(const QString&)> accion, std::function<bool(const QString&)> esCodigo);
    void suelta(QWidget* pantalla);
    int retenidos(QWidget* pantalla) const;

    // A key reached `w`: the loop a screen's own keys arrive at.
    void teclaEn(const QWidget* w);
    // The keyboard moved to `ahora`.
    void focoCambiado(QWidget* ahora);
    // `w` is being shown: a screen that takes scans takes them from now,
    // before it has the keyboard (a notice its opening shows is in front of
    // it), and is handed them once it has had it (its opening done).
    void mostrada(const QWidget* w);

    // Whether a character typed into `w` must wait to be known as a person's:
    // `w` is in a window in front of the screen taking scans.
    bool delanteDeLaPantalla(const QWidget* w) const;
    // The catalogue of the screen taking scans now; none when there is none.
    std::function<bool(const QString&)> esCodigo() const;

    // Whether a screen takes scans now.
    bool tomaEscaneos() const;
    // A scan ended in `w`, for the screen taking scans: handed over now when
    // it was typed into that screen and the screen is idle, else held.
    void entrega(const QString& leido, const QWidget* w);

private:
    struct Destino {
        QPointer<QWidget> pantalla;
        std::function<void(const QString&)> accion;
        std::function<bool(const QString&)> esCodigo;
        QStringList cola; // the scans held, in order
        // The depth of event loops the screen's own keys arrive at: a held
        // scan is handed over only there, never from the loop of a window
        // in front of it (its code below that window has not finished).
        int nivel;
        bool ocupada = false;  // in the code that takes a scan
        bool abriendo = false; // shown, and no key nor the keyboard reached it yet
    };

    Destino* destino();
    const Destino* destino() const;
    static bool dentro(const Destino& d, const QWidget* w);
    static bool delante(const QWidget* ventana, const QWidget* pantalla);
    static bool ociosa(const Destino& d);
    static bool libre(const Destino& d);
    void entregaA(Destino& d, const QString& leido);
    void entregaRetenidos();

    QList<Destino> m_destinos;
    QPointer<QWidget> m_enUso; // the screen taking scans now
    QTimer m_entrega;
};
