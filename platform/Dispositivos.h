#pragma once
#include <QByteArray>
#include <QSerialPort>
#include <QString>
#include <optional>

// The till's output devices. A port name of the hardware settings ("LPT1",
// "COM1" to "COM9") stands for a device file, which section "Dispositivos"
// of the settings store can change (keys "LPT1", "COM1", ...; defaults
// /dev/lp0 and /dev/ttyS0 upwards). Any other name is a file path.
namespace Dispositivos {

// The device file or path that a port name stands for.
QString Ruta(const QString& puerto);

// The number n of a serial port name "COMn" (1 to 9), or 0 for any other name.
int NumeroPuertoSerie(const QString& puerto);

// Serial settings in the form "9600,N,8,1": baud rate, parity (N, E, O, M, S),
// data bits (5 to 8) and stop bits (1, 1.5 or 2).
struct ParametrosSerie {
    qint32 baudios = 9600;
    QSerialPort::Parity paridad = QSerialPort::NoParity;
    QSerialPort::DataBits bitsDatos = QSerialPort::Data8;
    QSerialPort::StopBits bitsParada = QSerialPort::OneStop;
};
std::optional<ParametrosSerie> LeeParametrosSerie(const QString& texto);

// Opens the serial port "COMn" with the given settings and closes it again.
// False, with the reason in *error, when the number, the settings or the port
// are not usable.
bool PruebaPuertoSerie(int numPuerto, const QString& configuracion, QString* error = nullptr);

} // namespace Dispositivos

// Writes the bytes as they are to the device or file that the port name stands
// for: a serial port "COMn" is first set to `configuracion` ("9600,N,8,1";
// when empty it keeps its current settings), another device gets them as it
// is, a file is created or emptied first. The output is always closed before
// returning. False, with a Spanish reason in *error, when it could not be
// set, opened or written.
bool EscribeDispositivo(const QString& puerto, const QByteArray& datos, QString* error = nullptr,
                        const QString& configuracion = QString());
