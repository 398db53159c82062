#pragma once
#include <QByteArray>
#include <QString>
#include <initializer_list>

// A pseudo-terminal pair: the slave side stands in for a serial port, the
// master side reads what was written to it. `esclavo` stays empty when the
// system gives no pair.
class Pseudoterminal {
public:
    Pseudoterminal();
    ~Pseudoterminal();
    Pseudoterminal(const Pseudoterminal&) = delete;
    Pseudoterminal& operator=(const Pseudoterminal&) = delete;

    // What reached the device, waiting up to about two seconds for the
    // expected number of bytes.
    QByteArray lee(int esperados);

    QString esclavo;

private:
    int m_maestro = -1;
};

// A byte string from its codes, as device commands are written down.
inline QByteArray Bytes(std::initializer_list<int> codigos)
{
    QByteArray r;
    for (int c : codigos)
        r.append(char(c));
    return r;
}
