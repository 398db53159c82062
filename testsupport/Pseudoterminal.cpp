/*
 * Plays the device on a serial port: the program writes to the slave by its name, and lee collects
 * the bytes from the master.
 */
#include "Pseudoterminal.h"

#include <QTest>
#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

Pseudoterminal::Pseudoterminal()
{
    m_maestro = posix_openpt(O_RDWR | O_NOCTTY);
    if (m_maestro < 0 || grantpt(m_maestro) != 0 || unlockpt(m_maestro) != 0)
        return;
    esclavo = QString::fromLocal8Bit(ptsname(m_maestro));
    // Raw mode on the slave side so that bytes pass untouched (no CR/LF
    // translation, no echo).
    const int fd = ::open(ptsname(m_maestro), O_RDWR | O_NOCTTY);
    termios t{};
    tcgetattr(fd, &t);
    cfmakeraw(&t);
    tcsetattr(fd, TCSANOW, &t);
    ::close(fd);
    // Without this a read with nothing waiting would block, and lee could never give up.
    fcntl(m_maestro, F_SETFL, fcntl(m_maestro, F_GETFL) | O_NONBLOCK);
}

Pseudoterminal::~Pseudoterminal()
{
    if (m_maestro >= 0)
        ::close(m_maestro);
}

QByteArray Pseudoterminal::lee(int esperados)
{
    QByteArray r;
    // Up to 200 empty reads of 10 ms each make the two seconds; whatever has come by then is
    // returned, even if short.
    for (int intentos = 0; m_maestro >= 0 && r.size() < esperados && intentos < 200; ++intentos) {
        char buf[256];
        const ssize_t n = ::read(m_maestro, buf, sizeof buf);
        if (n > 0)
            r.append(buf, n);
        else
            QTest::qWait(10);
    }
    return r;
}
