#pragma once

class QThread;

// What the first screen needs and no step of start-up before it does, read
// on a thread of its own from construction while start-up opens the database
// and loads the settings; the thread is waited for when the object goes. The
// system's font list takes about as long to read as those steps take, and the
// first screen then finds it ready or waits only for what is left.
// Needs the QApplication, and must go before it.
class PrecargaArranque {
public:
    PrecargaArranque();
    ~PrecargaArranque();
    PrecargaArranque(const PrecargaArranque&) = delete;
    PrecargaArranque& operator=(const PrecargaArranque&) = delete;

private:
    QThread* m_hilo;
};
