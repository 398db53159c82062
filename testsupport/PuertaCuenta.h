#pragma once
#include "platform/CuentaAparte.h"

#include <QDeadlineTimer>
#include <QThread>
#include <QThreadPool>
#include <atomic>

// Holds the counts taken in the background at a gate: each count, as it
// reaches the worker, takes the next number (1, 2, ...) and waits there until
// Abre lets that many through. So a test can see what a screen does while
// its count is in flight and choose when each count ends. On leaving, every
// count is let through and waited for.
class PuertaCuenta {
public:
    PuertaCuenta()
    {
        AntesDeContarAparte([this](const QString&) {
            if (QThread::currentThread() == m_hiloPrincipal)
                m_enHiloPrincipal = true;
            const int numero = ++m_llegadas;
            // A broken test must not hang the run: the gate gives way at last.
            const QDeadlineTimer limite(30000);
            while (m_abiertas < numero && !limite.hasExpired())
                QThread::msleep(2);
        });
    }
    ~PuertaCuenta()
    {
        m_abiertas = 1 << 30;
        QThreadPool::globalInstance()->waitForDone();
        AntesDeContarAparte({});
    }
    PuertaCuenta(const PuertaCuenta&) = delete;
    PuertaCuenta& operator=(const PuertaCuenta&) = delete;

    // The counts that have reached the gate so far.
    int Llegadas() const { return m_llegadas; }
    // Lets the first `cuantas` counts through.
    void Abre(int cuantas) { m_abiertas = cuantas; }
    // Whether any count ran in the thread that made the gate.
    bool EnHiloPrincipal() const { return m_enHiloPrincipal; }

private:
    QThread* m_hiloPrincipal = QThread::currentThread();
    std::atomic<int> m_llegadas{0};
    std::atomic<int> m_abiertas{0};
    std::atomic<bool> m_enHiloPrincipal{false};
};
