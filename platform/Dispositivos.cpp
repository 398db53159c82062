/*
 * Turns port names into device paths and sends bytes unchanged to printers, serial ports or plain
 * files. EscribeDispositivo resolves the name, parses the serial settings before it opens
 * anything, sets the line on the descriptor it then writes to, and closes it. PruebaPuertoSerie
 * goes through QSerialPort instead and sends no data. Both answer false on failure and put a
 * Spanish reason in *error when the caller gave one; no state is kept between calls.
 */
#include "Dispositivos.h"
#include "Ajustes.h"

#include <QFile>
#include <QRegularExpression>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace {
const QString kSeccion = QStringLiteral("Dispositivos");

QString textoError(int numero)
{
    return QString::fromLocal8Bit(strerror(numero));
}

// B0 marks a rate outside this table. The caller must refuse it before using it, since B0 set on a
// terminal means hanging up the line.
speed_t velocidad(qint32 baudios)
{
    switch (baudios) {
    case 300: return B300;
    case 600: return B600;
    case 1200: return B1200;
    case 2400: return B2400;
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    default: return B0;
    }
}

// Puts the serial settings on an open device, raw (no translation of the
// bytes). Set on the descriptor the bytes go through, so nothing puts the old
// settings back before they are written.
QString ajustaSerie(int fd, const Dispositivos::ParametrosSerie& p)
{
    termios t{};
    if (::tcgetattr(fd, &t) != 0)
        return textoError(errno);
    ::cfmakeraw(&t);
    const speed_t v = velocidad(p.baudios);
    if (v == B0)
        return QStringLiteral("velocidad de %1 baudios no admitida").arg(p.baudios);
    ::cfsetispeed(&t, v);
    ::cfsetospeed(&t, v);
    // The settings text names no flow control, so none: a hardware flow
    // control left on by another program would hold the bytes back from a
    // printer that does not drive CTS.
    t.c_cflag &= ~tcflag_t(CSIZE | PARENB | PARODD | CSTOPB | CMSPAR | CRTSCTS);
    // CLOCAL ignores the modem control lines, so output does not depend on a carrier; CREAD
    // enables the receiver.
    t.c_cflag |= CLOCAL | CREAD;
    switch (p.bitsDatos) {
    case QSerialPort::Data5: t.c_cflag |= CS5; break;
    case QSerialPort::Data6: t.c_cflag |= CS6; break;
    case QSerialPort::Data7: t.c_cflag |= CS7; break;
    default: t.c_cflag |= CS8; break;
    }
    switch (p.paridad) {
    case QSerialPort::EvenParity: t.c_cflag |= PARENB; break;
    case QSerialPort::OddParity: t.c_cflag |= PARENB | PARODD; break;
    // CMSPAR makes the parity bit constant: with PARODD it is 1 (mark), without it 0 (space).
    case QSerialPort::MarkParity: t.c_cflag |= PARENB | PARODD | CMSPAR; break;
    case QSerialPort::SpaceParity: t.c_cflag |= PARENB | CMSPAR; break;
    default: break;
    }
    // 1.5 stop bits exist only with 5 data bits, where the line takes two.
    if (p.bitsParada != QSerialPort::OneStop)
        t.c_cflag |= CSTOPB;
    if (::tcsetattr(fd, TCSANOW, &t) != 0)
        return textoError(errno);
    // An empty text means success; the caller tests for that.
    return {};
}
}

namespace Dispositivos {

int NumeroPuertoSerie(const QString& puerto)
{
    // One digit from 1 to 9 and nothing more: "com3" gives 3, while "COM10" gives 0 and so counts
    // as a file path in Ruta.
    static const QRegularExpression com(QStringLiteral("^COM([1-9])$"), QRegularExpression::CaseInsensitiveOption);
    const auto m = com.match(puerto);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

QString Ruta(const QString& puerto)
{
    if (puerto.compare(QLatin1String("LPT1"), Qt::CaseInsensitive) == 0)
        return GetSetting(kSeccion, QStringLiteral("LPT1"), QStringLiteral("/dev/lp0"));
    // COM names count from 1 and ttyS devices from 0, so COM3 falls back to /dev/ttyS2.
    if (const int n = NumeroPuertoSerie(puerto))
        return GetSetting(kSeccion, QStringLiteral("COM%1").arg(n), QStringLiteral("/dev/ttyS%1").arg(n - 1));
    return puerto;
}

std::optional<ParametrosSerie> LeeParametrosSerie(const QString& texto)
{
    // Spaces around a field are dropped and the parity letter may be lower case: "9600, e, 7, 2"
    // gives 9600 baud, even parity, 7 data bits and two stop bits.
    const QStringList partes = texto.split(QLatin1Char(','));
    if (partes.size() != 4)
        return std::nullopt;
    ParametrosSerie p;
    bool ok = false;
    // Any positive rate passes here; whether the line can run at it is settled later, by velocidad
    // or by QSerialPort.
    p.baudios = partes[0].trimmed().toInt(&ok);
    if (!ok || p.baudios <= 0)
        return std::nullopt;

    const QString paridad = partes[1].trimmed().toUpper();
    if (paridad == QLatin1String("N")) p.paridad = QSerialPort::NoParity;
    else if (paridad == QLatin1String("E")) p.paridad = QSerialPort::EvenParity;
    else if (paridad == QLatin1String("O")) p.paridad = QSerialPort::OddParity;
    else if (paridad == QLatin1String("M")) p.paridad = QSerialPort::MarkParity;
    else if (paridad == QLatin1String("S")) p.paridad = QSerialPort::SpaceParity;
    else return std::nullopt;

    const int datos = partes[2].trimmed().toInt(&ok);
    if (!ok || datos < 5 || datos > 8)
        return std::nullopt;
    // The cast relies on the range check above: the enumerators have the values 5 to 8.
    p.bitsDatos = QSerialPort::DataBits(datos);

    const QString parada = partes[3].trimmed();
    if (parada == QLatin1String("1")) p.bitsParada = QSerialPort::OneStop;
    else if (parada == QLatin1String("1.5") || parada == QLatin1String("1,5")) p.bitsParada = QSerialPort::OneAndHalfStop;
    else if (parada == QLatin1String("2")) p.bitsParada = QSerialPort::TwoStop;
    else return std::nullopt;
    return p;
}

bool PruebaPuertoSerie(int numPuerto, const QString& configuracion, QString* error)
{
    const auto falla = [&](const QString& motivo) {
        if (error)
            *error = motivo;
        return false;
    };
    // The range NumeroPuertoSerie knows; with 10, Ruta would hand back "COM10" itself instead of a
    // device.
    if (numPuerto < 1 || numPuerto > 9)
        return falla(QStringLiteral("Número de puerto no válido: %1").arg(numPuerto));
    const auto parametros = LeeParametrosSerie(configuracion);
    if (!parametros)
        return falla(QStringLiteral("Configuración de puerto no válida: «%1»").arg(configuracion));

    QSerialPort puerto;
    puerto.setPortName(Ruta(QStringLiteral("COM%1").arg(numPuerto)));
    if (!puerto.open(QIODevice::ReadWrite))
        return falla(QStringLiteral("No se pudo abrir el puerto COM%1 (%2): %3")
                         .arg(numPuerto).arg(puerto.portName(), puerto.errorString()));
    // The chain stops at the first setting refused, so the error text read next belongs to that
    // one.
    const bool ajustado = puerto.setBaudRate(parametros->baudios) && puerto.setParity(parametros->paridad)
        && puerto.setDataBits(parametros->bitsDatos) && puerto.setStopBits(parametros->bitsParada);
    // Taken before close(), because closing a QIODevice can reset its error text.
    const QString motivo = puerto.errorString();
    puerto.close();
    if (!ajustado)
        return falla(QStringLiteral("No se pudo configurar el puerto COM%1 con «%2»: %3").arg(numPuerto).arg(configuracion, motivo));
    return true;
}

} // namespace Dispositivos

bool EscribeDispositivo(const QString& puerto, const QByteArray& datos, QString* error, const QString& configuracion)
{
    const QString ruta = Dispositivos::Ruta(puerto);
    const auto falla = [&](const QString& motivo) {
        if (error)
            *error = motivo;
        return false;
    };
    if (ruta.isEmpty())
        return falla(QStringLiteral("No se ha indicado ningún puerto ni archivo de salida."));
    std::optional<Dispositivos::ParametrosSerie> serie;
    // Settings count only for a COMn name; for LPT1 or a path they are ignored, even malformed.
    // Parsing them before the open means that a bad text leaves the device untouched.
    if (Dispositivos::NumeroPuertoSerie(puerto) && !configuracion.isEmpty()) {
        serie = Dispositivos::LeeParametrosSerie(configuracion);
        if (!serie)
            return falla(QStringLiteral("Configuración de puerto no válida para %1: «%2»").arg(puerto, configuracion));
    }

    // A serial device must not wait for a carrier to open nor become our
    // controlling terminal; a file is created or emptied.
    const QByteArray nombre = QFile::encodeName(ruta);
    // O_CLOEXEC keeps the descriptor out of programs this one starts, and the process's umask
    // narrows 0666 when a file is created.
    const int fd = ::open(nombre.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NOCTTY | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0)
        return falla(QStringLiteral("No se pudo abrir «%1»: %2").arg(ruta, textoError(errno)));
    // Non-blocking mode served only for the open. Back in blocking mode, a write waits for a slow
    // device instead of failing with EAGAIN.
    const int banderas = ::fcntl(fd, F_GETFL);
    if (banderas >= 0)
        ::fcntl(fd, F_SETFL, banderas & ~O_NONBLOCK);
    if (serie) {
        const QString motivo = ajustaSerie(fd, *serie);
        if (!motivo.isEmpty()) {
            ::close(fd);
            return falla(QStringLiteral("No se pudo configurar el puerto %1 con «%2»: %3").arg(puerto, configuracion, motivo));
        }
    }

    QString motivo;
    qsizetype escrito = 0;
    // A write may take fewer bytes than asked: if the first call takes 400 of 1000, the next
    // starts at offset 400 with 600 left. Empty data skips the loop, yet a file has still been
    // created or emptied.
    while (escrito < datos.size()) {
        const ssize_t n = ::write(fd, datos.constData() + escrito, size_t(datos.size() - escrito));
        if (n < 0) {
            // A signal came before any byte was taken, so the same stretch is tried again.
            if (errno == EINTR)
                continue;
            motivo = QStringLiteral("No se pudo escribir en «%1»: %2").arg(ruta, textoError(errno));
            break;
        }
        escrito += n;
    }
    // close() stands first in the condition so that it runs after a failed write too. Its own
    // error is reported only when there is no earlier one, so the caller reads the first cause.
    if (::close(fd) != 0 && motivo.isEmpty())
        motivo = QStringLiteral("No se pudo cerrar «%1»: %2").arg(ruta, textoError(errno));
    if (!motivo.isEmpty())
        return falla(motivo);
    return true;
}
